/*
 * Turns server reply objects into the draw, history, closing and prize records, and holds the
 * fixed draw list and fallback symbol table that the registration screen reads. Each fromJson or
 * deCierre/deHistorico first checks that it received an object, then reads field by field through
 * the lector helpers, which either raise on a bad required field or fall back to a default for
 * optional ones. The only writer back to JSON is DatosCierreSorteo::toJson, whose keys are the
 * flat names that deHistorico reads.
 */
#include "sorteos/RegistrosSorteo.h"

#include "registros/LectorJson.h"
#include "registros/Montos.h"

using servidor::Json;

const QList<SorteoConfig> &sorteosRegistrables() {
    // A function-local static is built once, on first call, and every caller gets the same list by
    // reference.
    static const QList<SorteoConfig> lista = {
        {1, QStringLiteral("Mañana"), QStringLiteral("11:00 AM")},
        {2, QStringLiteral("Tarde"), QStringLiteral("15:00 PM")},
        {3, QStringLiteral("Noche"), QStringLiteral("21:00 PM")},
    };
    return lista;
}

const QMap<int, QString> &simbolosRespaldo() {
    static const QMap<int, QString> mapa = {
        {7, QStringLiteral("Navaja")}, {12, QStringLiteral("Caballo")}, {23, QStringLiteral("Mono")},
        {55, QStringLiteral("Olas")},  {88, QStringLiteral("Platos")},  {99, QStringLiteral("Aretes")},
    };
    return mapa;
}

// rightJustified only pads and never truncates, so "123" stays "123" and an empty text becomes
// "00".
QString dosDigitos(const QString &numero) { return numero.rightJustified(2, QLatin1Char('0')); }

Ganador Ganador::fromJson(const Json &j) {
    lector::objeto(j);
    Ganador g;
    g.numeroJugado = lector::entero(j, "numero_jugado");
    g.cliente = lector::textoO(j, "vendedor_nombre", QStringLiteral("Cliente N/A"));
    g.vendedorNombre = lector::textoO(j, "vendedor_nombre", QStringLiteral("Vendedor N/A"));
    const auto simbolo = lector::textoONulo(j, "simbolo");
    // A symbol in the reply always wins; only when it is absent or null is the table tried, e.g.
    // 12 gives "Caballo" and 13 gives "Sin símbolo".
    g.simbolo = simbolo ? *simbolo
                        : simbolosRespaldo().value(static_cast<int>(g.numeroJugado), QStringLiteral("Sin símbolo"));
    // A missing or non-numeric amount counts as 0 rather than failing the whole row.
    g.montoPorSorteo = lector::decimalDeTextoONulo(j, "monto_por_sorteo").value_or(0);
    g.premio = lector::decimalDeTextoONulo(j, "premio_total").value_or(0);
    return g;
}

double totalPremios(const QList<Ganador> &ganadores) {
    // Each prize is turned into whole cents before adding, so the running sum is exact integer
    // arithmetic: 0.10 and 0.20 become 10 + 20 = 30 cents, returned as 0.30.
    std::int64_t centavos = 0;
    for (const Ganador &g : ganadores)
        centavos += montos::aCentavos(g.premio);
    return montos::deCentavos(centavos);
}

SorteoRealizado SorteoRealizado::fromJson(const Json &j) {
    lector::objeto(j);
    SorteoRealizado s;
    s.id = lector::entero(j, "id");
    s.sorteoId = lector::entero(j, "sorteo_id");
    const auto n = j.find("numero_ganador");
    s.numeroGanador = n == j.end() ? QStringLiteral("null") : lector::textoDeValor(*n);
    const auto e = j.find("numero_extra");
    // A present but null extra is treated like an absent one, leaving numeroExtra empty so
    // insignia appends nothing after "+".
    if (e != j.end() && !e->is_null())
        s.numeroExtra = lector::textoDeValor(*e);
    s.fechaSorteo = lector::fechaHora(j, "fecha_sorteo");
    s.totalGanadores = lector::enteroONulo(j, "total_ganadores").value_or(0);
    s.fechaRegistro = lector::fechaHora(j, "fecha_registro");
    s.sorteoNombre = lector::textoONulo(j, "sorteo_nombre");
    s.registradoPor = lector::textoONulo(j, "registrado_por");
    return s;
}

QString SorteoRealizado::titulo() const {
    return sorteoNombre ? *sorteoNombre : QStringLiteral("Sorteo ") + QString::number(sorteoId);
}

QString SorteoRealizado::insignia() const {
    return dosDigitos(numeroGanador) + QStringLiteral("+") + numeroExtra.value_or(QString());
}

DatosCierreSorteo DatosCierreSorteo::deCierre(const Json &r) {
    lector::objeto(r);
    DatosCierreSorteo d;
    const auto pv = r.find("punto_venta");
    // Without the nested point-of-sale object a closing cannot be shown, so this raises instead of
    // defaulting.
    if (pv == r.end())
        throw servidor::Falla::plataforma(QStringLiteral("TypeError: falta \"punto_venta\""));
    lector::objeto(*pv);
    d.puntoVentaNombre = lector::texto(*pv, "nombre");
    d.puntoVentaCodigo = lector::texto(*pv, "codigo");
    d.puntoVentaDireccion = lector::texto(*pv, "direccion");
    // numeroONulo accepts only JSON numbers, unlike deHistorico below, which also parses numeric
    // texts.
    d.montoVendido = lector::numeroONulo(r, "monto_vendido").value_or(0);
    d.montoPremios = lector::numeroONulo(r, "monto_premios").value_or(0);
    d.ganancia = lector::numeroONulo(r, "ganancia").value_or(0);
    d.saldoCaja = lector::numeroONulo(r, "saldo_caja").value_or(0);
    d.totalBoletos = lector::enteroONulo(r, "total_boletos").value_or(0);
    d.totalNumeros = lector::enteroONulo(r, "total_numeros").value_or(0);
    d.totalGanadores = lector::enteroONulo(r, "total_ganadores").value_or(0);
    d.idApertura = lector::enteroONulo(r, "id_apertura").value_or(0);
    return d;
}

DatosCierreSorteo DatosCierreSorteo::deHistorico(const Json &j) {
    lector::objeto(j);
    DatosCierreSorteo d;
    const QString na = QStringLiteral("N/A");
    d.puntoVentaNombre = lector::textoO(j, "punto_venta_nombre", na);
    d.puntoVentaCodigo = lector::textoO(j, "punto_venta_codigo", na);
    d.puntoVentaDireccion = lector::textoO(j, "punto_venta_direccion", na);
    d.montoVendido = lector::decimalDeTextoONulo(j, "monto_vendido").value_or(0);
    d.montoPremios = lector::decimalDeTextoONulo(j, "monto_premios").value_or(0);
    d.ganancia = lector::decimalDeTextoONulo(j, "ganancia").value_or(0);
    d.saldoCaja = lector::decimalDeTextoONulo(j, "saldo_caja").value_or(0);
    d.totalBoletos = lector::enteroONulo(j, "total_boletos").value_or(0);
    d.totalNumeros = lector::enteroONulo(j, "total_numeros").value_or(0);
    d.totalGanadores = lector::enteroONulo(j, "total_ganadores").value_or(0);
    // The opening id is not read from the row and stays 0.
    d.idApertura = 0;
    return d;
}

Json DatosCierreSorteo::toJson() const {
    // The keys written here match the ones deHistorico reads, so a closing stored from this object
    // can later be read back for a reprint.
    Json j = Json::object();
    j["punto_venta_nombre"] = puntoVentaNombre.toStdString();
    j["punto_venta_codigo"] = puntoVentaCodigo.toStdString();
    j["punto_venta_direccion"] = puntoVentaDireccion.toStdString();
    j["monto_vendido"] = montoVendido;
    j["monto_premios"] = montoPremios;
    j["ganancia"] = ganancia;
    j["total_boletos"] = totalBoletos;
    j["total_numeros"] = totalNumeros;
    j["total_ganadores"] = totalGanadores;
    j["saldo_caja"] = saldoCaja;
    j["id_apertura"] = idApertura;
    return j;
}

PremioGanador PremioGanador::fromJson(const Json &j) {
    lector::objeto(j);
    PremioGanador p;
    p.numeroSorteoId = lector::enteroONulo(j, "numero_sorteo_id").value_or(0);
    p.numeroBoleto = lector::textoO(j, "numero_boleto", QString());
    p.vendedorId = lector::enteroDeTextoSiSePuede(j, "vendedor_id").value_or(0);
    // The current field value is the default, so an absent name keeps the struct's initial
    // "Vendedor N/A"; the phone, symbol and point-of-sale name below follow the same pattern.
    p.vendedorNombre = lector::textoO(j, "vendedor_nombre", p.vendedorNombre);
    p.vendedorTelefono = lector::textoO(j, "vendedor_telefono", p.vendedorTelefono);
    p.numeroJugado = lector::enteroONulo(j, "numero_jugado").value_or(0);
    p.simbolo = lector::textoO(j, "simbolo", p.simbolo);
    p.premio = lector::decimalDeTextoONulo(j, "premio").value_or(0);
    // Paid exactly when the value is the number 1; "1" and true are not.
    const auto pagado = j.find("premio_pagado");
    p.premioPagado = pagado != j.end() && pagado->is_number() && pagado->get<double>() == 1.0;
    p.sorteoNombre = lector::textoO(j, "sorteo_nombre", QString());
    p.fecha = lector::textoO(j, "fecha", QString());
    p.puntoVentaId = lector::enteroONulo(j, "punto_venta_id").value_or(0);
    p.puntoVentaNombre = lector::textoO(j, "punto_venta_nombre", p.puntoVentaNombre);
    return p;
}
