/*
 * Turns the warehouse's reply objects into plain records and formats and reads quantities. Every
 * reader starts from valor, so an absent key and a JSON null are always handled the same way.
 * Numbers go through lector::textoDeValor and are then parsed, which lets a JSON number and a
 * numeric text both work, with 0 for anything unreadable. Texts are strict and throw a platform
 * Falla, which makes one bad field fail the whole record. Each fromJson calls lector::objeto on
 * its input before it reads any field.
 */
#include "almacen/RegistrosAlmacen.h"

#include "registros/LectorJson.h"
#include "platform/Falla.h"

#include <QLocale>

#include <cmath>

namespace almacen {

namespace {

// Returns null both for a missing key and for an explicit JSON null, so every caller has a single
// "no value" case.
const Json *valor(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// Keys read only to check that they hold a text.
void exigirTexto(const Json &o, const char *clave) { (void)textoEstricto(o, clave); }

}  // namespace

qint64 enteroFlexible(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return 0;
    bool ok = false;
    // The value is parsed as text, so a fractional value such as "12.5" fails to parse and gives 0
    // rather than being truncated.
    const qint64 n = lector::textoDeValor(*v).toLongLong(&ok);
    return ok ? n : 0;
}

double decimalFlexible(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return 0;
    bool ok = false;
    // Surrounding blanks are trimmed before parsing, and isfinite turns texts such as "inf" or
    // "nan" into 0.
    const double n = lector::textoDeValor(*v).trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

QString textoEstricto(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return {};
    // A number, boolean, object or array under a text key throws, and the message quotes the
    // offending value as text.
    if (!v->is_string())
        throw servidor::Falla::plataforma(
            QStringLiteral("TypeError: \"%1\" no es un texto: %2").arg(QLatin1String(clave), lector::textoDeValor(*v)));
    return QString::fromStdString(v->get<std::string>());
}

// On a missing or null key it returns a reference to the caller's vacia, so that object must
// outlive the loop that iterates the result.
const Json &listaDeObjetos(const Json &o, const char *clave, const Json &vacia) {
    const Json *v = valor(o, clave);
    if (!v)
        return vacia;
    // Only the list itself is checked here; each element is checked when its own fromJson runs.
    if (!v->is_array())
        throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"%1\" no es una lista").arg(QLatin1String(clave)));
    return *v;
}

Sucursal Sucursal::fromJson(const Json &j) {
    lector::objeto(j);
    Sucursal s;
    s.id = enteroFlexible(j, "id");
    s.nombre = textoEstricto(j, "nombre");
    s.dbNombre = textoEstricto(j, "db_nombre");
    const Json *a = valor(j, "activo");
    // The flag is true only when the value reads as exactly "1"; a missing key, a null or any
    // other value leaves it false.
    s.activo = a && lector::textoDeValor(*a) == QLatin1String("1");
    return s;
}

InsumoAlmacen InsumoAlmacen::fromJson(const Json &j) {
    lector::objeto(j);
    InsumoAlmacen i;
    i.id = enteroFlexible(j, "id");
    i.nombre = textoEstricto(j, "nombre");
    i.unidad = textoEstricto(j, "unidad");
    i.codigo = textoEstricto(j, "codigo");
    i.disponible = decimalFlexible(j, "disponible");
    i.stockMinimo = decimalFlexible(j, "stock_minimo");
    return i;
}

InsumoSucursal InsumoSucursal::fromJson(const Json &j) {
    lector::objeto(j);
    InsumoSucursal i;
    i.idinvInsumo = enteroFlexible(j, "idinv_insumo");
    i.nombre = textoEstricto(j, "nombre");
    // The unit is not stored, but a non-text value there still makes the record fail.
    exigirTexto(j, "unidad");
    return i;
}

InsumoMapping InsumoMapping::fromJson(const Json &j) {
    lector::objeto(j);
    InsumoMapping m;
    m.id = enteroFlexible(j, "id");
    m.almInsumoId = enteroFlexible(j, "alm_insumo_id");
    m.idinvInsumoLocal = enteroFlexible(j, "idinv_insumo_local");
    m.nombreInsumo = textoEstricto(j, "nombre_insumo");
    m.unidad = textoEstricto(j, "unidad");
    exigirTexto(j, "nombre_sucursal");
    return m;
}

InsumoSucursalStock InsumoSucursalStock::fromJson(const Json &j) {
    lector::objeto(j);
    InsumoSucursalStock i;
    i.nombre = textoEstricto(j, "nombre");
    i.unidad = textoEstricto(j, "unidad");
    i.disponible = decimalFlexible(j, "disponible");
    i.stockMinimo = decimalFlexible(j, "stock_minimo");
    i.categoria = textoEstricto(j, "categoria");
    return i;
}

DetalleDistribucion DetalleDistribucion::fromJson(const Json &j) {
    lector::objeto(j);
    DetalleDistribucion d;
    d.insumo = textoEstricto(j, "insumo");
    d.cantidad = decimalFlexible(j, "cantidad");
    d.unidad = textoEstricto(j, "unidad");
    return d;
}

Distribucion Distribucion::fromJson(const Json &j) {
    lector::objeto(j);
    Distribucion d;
    d.fecha = textoEstricto(j, "fecha");
    d.sucursal = textoEstricto(j, "sucursal");
    d.usuario = textoEstricto(j, "usuario");
    d.notas = textoEstricto(j, "notas");
    exigirTexto(j, "created_at");
    // Kept as a local so the reference that listaDeObjetos may return stays valid for the whole
    // loop.
    const Json vacia = Json::array();
    for (const Json &e : listaDeObjetos(j, "detalles", vacia))
        d.detalles.append(DetalleDistribucion::fromJson(e));
    return d;
}

VentaDia VentaDia::fromJson(const Json &j) {
    lector::objeto(j);
    VentaDia v;
    v.fecha = textoEstricto(j, "fecha");
    v.facturas = enteroFlexible(j, "facturas");
    v.totalVentas = decimalFlexible(j, "total_ventas");
    v.efectivo = decimalFlexible(j, "efectivo");
    v.transferencia = decimalFlexible(j, "transferencia");
    return v;
}

UltimaFactura UltimaFactura::fromJson(const Json &j) {
    lector::objeto(j);
    UltimaFactura f;
    f.numeroFactura = textoEstricto(j, "numeroFactura");
    f.hora = textoEstricto(j, "hora");
    f.total = decimalFlexible(j, "total");
    f.tipopago = textoEstricto(j, "tipopago");
    f.nombre = textoEstricto(j, "nombre");
    return f;
}

VentaHora VentaHora::fromJson(const Json &j) {
    lector::objeto(j);
    VentaHora v;
    v.hora = enteroFlexible(j, "hora");
    v.total = decimalFlexible(j, "total");
    return v;
}

// A minimum of 0 or below means no minimum is set: (0, 0) is not low, while (5, 5) and (3, 5) are.
bool stockBajo(double disponible, double stockMinimo) { return stockMinimo > 0 && disponible <= stockMinimo; }

QString formatoCantidad(double cantidad) {
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Rounds to cents first, so 1234.567 becomes 1234.57 and is shown as "1,234.57".
    const double redondeada = std::round(cantidad * 100.0) / 100.0;
    // Small negatives such as -0.004 round to -0.0, and mapping them to 0.0 keeps a "-0" from
    // appearing.
    QString t = en.toString(redondeada == 0 ? 0.0 : redondeada, 'f', 2);
    // With 'f' and 2 decimals the text always has a point, so this loop stops at it: "100.00"
    // becomes "100." and then "100", and "0.00" becomes "0".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// Applies the same rules as decimalFlexible to typed text, with blanks trimmed and an unreadable
// or non-finite value giving 0.
double leerCantidad(const QString &texto) {
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

}  // namespace almacen
