/*
 * Reads sold tickets and their lines from a server JSON reply into plain values. Each fromJson
 * passes the value through objeto, then reads every field through the shared reader helpers, so a
 * missing or mistyped required key raises and fails the whole reading. Vendor, point-of-sale and
 * symbol texts go through a TextosRepetidos cache when one is given. A ticket reads its lines with
 * that same cache, so equal texts across all tickets of one reply share one QString.
 */
#include "ventas/BoletoV2.h"

#include "registros/LectorJson.h"
#include "registros/Registros.h"

using namespace lector;
using servidor::Falla;
using servidor::Json;

namespace {

// A JSON number or a numeric text, read through its text form; required.
double decimalRequerido(const Json &o, const char *clave) {
    // Missing, null, boolean, object and array values are all rejected here with a TypeError-style
    // platform failure, so decimalDeTexto only ever sees a number or a text: both 12.5 and "12.5"
    // pass.
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null() || !(it->is_number() || it->is_string()))
        throw Falla::plataforma(QStringLiteral("TypeError: \"%1\" debe ser un número").arg(QLatin1String(clave)));
    return decimalDeTexto(o, clave, {});
}

// Narrows the reader's integer to int for the fields declared as int (line number, draw count,
// state).
int enteroInt(const Json &o, const char *clave) { return static_cast<int>(entero(o, clave)); }

// textoO, through the shared texts when there are any.
QString textoRepetido(const Json &o, const char *clave, const QString &porDefecto, TextosRepetidos *repetidos) {
    // The cache is used only when one is given and the key holds a string; a missing, null or
    // non-string value falls back to textoO with its default.
    if (repetidos) {
        const auto it = o.find(clave);
        if (it != o.end() && it->is_string())
            return repetidos->de(it->get_ref<const std::string &>());
    }
    return textoO(o, clave, porDefecto);
}

}  // namespace

// A hit hands back the stored QString, which Qt shares implicitly instead of converting the bytes
// again.
QString TextosRepetidos::de(const std::string &texto) {
    if (const auto it = vistos_.find(texto); it != vistos_.end())
        return it->second;
    QString nuevo = QString::fromStdString(texto);
    // Once 512 different texts are stored, later new texts are converted on every call but never
    // stored, so the map stops growing at kMaximo.
    if (vistos_.size() < kMaximo)
        vistos_.emplace(texto, nuevo);
    return nuevo;
}

DetalleBoleto DetalleBoleto::fromJson(const Json &j, TextosRepetidos *repetidos) {
    objeto(j);
    DetalleBoleto d;
    d.numeroJugado = enteroInt(j, "numero_jugado");
    d.simbolo = textoRepetido(j, "simbolo", {}, repetidos);
    d.montoPorSorteo = decimalRequerido(j, "monto_por_sorteo");
    d.cantidadSorteos = enteroInt(j, "cantidad_sorteos");
    return d;
}

// Copies the whole ticket, lines included, and changes only the state.
BoletoV2 BoletoV2::conEstado(int nuevo) const {
    BoletoV2 b = *this;
    b.estado = nuevo;
    return b;
}

BoletoV2 BoletoV2::fromJson(const Json &j, TextosRepetidos *repetidos) {
    objeto(j);
    BoletoV2 b;
    b.id = entero(j, "id");
    b.numeroBoleto = texto(j, "numero_boleto");
    b.fecha = fechaDe(j, "fecha");
    b.hora = HorarioSorteo::parseTimeOfDay(texto(j, "hora"));
    b.vendedorId = entero(j, "vendedor_id");
    b.vendedorNombre = textoRepetido(j, "vendedor_nombre", QStringLiteral("Sin nombre"), repetidos);
    b.totalPagado = decimalRequerido(j, "total_pagado");
    b.puntoVentaId = entero(j, "punto_venta_id");
    b.puntoVentaNombre = textoRepetido(j, "punto_venta_nombre", QStringLiteral("Sin nombre"), repetidos);
    b.estado = enteroInt(j, "estado");
    // An absent or null "detalles" leaves the ticket with no lines; any other value must pass
    // lista, and each element is read as a line.
    if (const auto it = j.find("detalles"); it != j.end() && !it->is_null()) {
        const Json &lineas = lista(*it);
        b.detalles.reserve(static_cast<qsizetype>(lineas.size()));  // exactly its lines, no room to grow
        for (const Json &e : lineas)
            b.detalles.append(DetalleBoleto::fromJson(e, repetidos));
    }
    return b;
}
