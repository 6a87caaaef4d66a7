/*
 * Derives from the server's weekly payroll detail the figures that do not arrive ready-made: each
 * member's pay, the balance left after paying everyone, and the week's sums of the per-draw
 * withdrawals and adjustments. Every money sum here is done on whole cents from montos and turned
 * back into a double only at the end. calcularPagos walks the member rows in the detail's order
 * and awaits the injected ConsultaAbonos for each member in turn, stopping at the first failed
 * reply. llenarLibroPlanilla writes the same detail into two workbook sheets. listaDe and objetoDe
 * are the shared readers that turn absent keys into empty values.
 */
#include "afiliados/DetallePlanilla.h"

#include "platform/NombreArchivo.h"
#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Familias.h"

using ahorro::_toDouble;
using servidor::Json;

namespace afiliados {

namespace {

// Shorthand for montos::aCentavos, so the pay and balance formulas below add and subtract integers
// instead of accumulating double error.
std::int64_t c(double v) { return montos::aCentavos(v); }

}  // namespace

// The empty array is a function-local static, so a reference to it can be returned and stays
// valid. A non-object detail has no usable find and is treated like an absent key. A found value
// is handed to lector::lista unless `tolerante` already turned a non-array into empty. Either way
// the result can alias `o`, so `o` must outlive the reference.
const Json &listaDe(const Json &o, const char *clave, bool tolerante) {
    static const Json vacia = Json::array();
    const auto it = o.is_object() ? o.find(clave) : o.end();
    if (it == o.end() || it->is_null() || (tolerante && !it->is_array()))
        return vacia;
    return lector::lista(*it);
}

// Same rules as listaDe, for objects: the static empty object stands in for an absent or null key,
// or for a non-object when `tolerante`.
const Json &objetoDe(const Json &o, const char *clave, bool tolerante) {
    static const Json vacio = Json::object();
    const auto it = o.is_object() ? o.find(clave) : o.end();
    if (it == o.end() || it->is_null() || (tolerante && !it->is_object()))
        return vacio;
    return lector::objeto(*it);
}

// Examples with no chosen view: window 1000 gives Movil whatever the body; window 1400 with body
// 900 gives Tableta; body 1300 gives Escritorio. The comparisons are strict, so a body of exactly
// 1200 is Tableta and exactly 600 is Movil. Once a view is chosen, a window of 1000 with body 1300
// and vistaMovil false still gives Escritorio.
DisposicionDetalle disposicionDetalle(int anchoVentana, int anchoCuerpo, bool vistaElegida, bool vistaMovil) {
    const bool estrecha = vistaElegida ? vistaMovil : anchoVentana < 1200;
    if (estrecha)
        return DisposicionDetalle::Movil;
    if (anchoCuerpo > 1200)
        return DisposicionDetalle::Escritorio;
    if (anchoCuerpo > 600)
        return DisposicionDetalle::Tableta;
    return DisposicionDetalle::Movil;
}

LecturaAbonos leerAbonos(const Json &r) {
    LecturaAbonos l;
    // Only a successful reply fills `total`, so the caller can test the optional alone to tell
    // success from failure.
    if (servidor::exito(r)) {
        l.total = _toDouble(r, "total");
        return l;
    }
    // A refusal and a failed request read alike: the payments are unknown.
    const auto it = r.is_object() ? r.find("error") : r.end();
    // A missing, non-string or empty "error" falls back to the fixed text, so a failure always
    // carries some message.
    l.error = it != r.end() && it->is_string() && !it->get<std::string>().empty()
                  ? lector::q(it->get<std::string>())
                  : QStringLiteral("Error desconocido");
    return l;
}

bool esFilaCoordinador(const Json &fila) {
    const auto it = fila.find("es_coordinador");
    // Read as a double, so both 1 and 1.0 mark the coordinator; the string "1" or the boolean true
    // do not.
    return it != fila.end() && it->is_number() && it->get<double>() == 1;
}

// Only a numeric 0 in "genera_comision" excludes a member. An absent key, or a value that is not a
// number, still takes part. The coordinator is checked first and always takes part.
bool participaEnPago(const Json &fila) {
    if (esFilaCoordinador(fila))
        return true;
    const auto it = fila.find("genera_comision");
    return it == fila.end() || !it->is_number() || it->get<double>() != 0;
}

// Worked example for a coordinator: comision_15 150.25, salary 500, pendiente 20, ahorro 10,
// abonado 5, loan payments 30. That gives 15025 + 50000 − 2000 − 1000 + 500 − 3000 = 59525 cents,
// returned as 595.25.
double pagoDisponible(const Json &fila, double salario, double abonos) {
    std::int64_t p = c(_toDouble(fila, "comision_15"));
    if (esFilaCoordinador(fila))
        p += c(salario);
    p = p - c(_toDouble(fila, "pendiente")) - c(_toDouble(fila, "ahorro")) + c(_toDouble(fila, "abonado")) - c(abonos);
    return montos::deCentavos(p);
}

// Example: caja 1000, company saving 100, one row with pago 300, ahorro 20 and abonoPrestamo 50.
// That is 100000 − 10000 − 30000 − 2000 − 5000 = 53000 cents, so 530.00. A row's `abonado` plays
// no part here.
double saldoFinalPlanilla(double caja, double ahorroEmpresa, const QList<PagoDisponible> &filas) {
    std::int64_t s = c(caja) - c(ahorroEmpresa);
    for (const auto &f : filas)
        s = s - c(f.pago) - c(f.ahorro) - c(f.abonoPrestamo);
    return montos::deCentavos(s);
}

// The detail and the query are taken by value, so the coroutine keeps its own copies across each
// suspension while the caller's detail may be replaced.
QCoro::Task<ResultadoPagos> calcularPagos(Json detalle, ConsultaAbonos consulta) {
    ResultadoPagos r;
    const double salario = _toDouble(objetoDe(detalle, "totales"), "salario_coordinador");
    // Copied out of the detail, so the rows being walked do not depend on the lifetime of the
    // returned reference.
    const Json filas = listaDe(detalle, "vendedores_planilla");
    for (const Json &fila : filas) {
        // Called only for its check of the row's kind; the returned reference is not used.
        lector::objeto(fila);
        if (!participaEnPago(fila))
            continue;
        PagoDisponible p;
        p.nombre = lector::textoO(fila, "nombre", QString());
        p.esCoordinador = esFilaCoordinador(fila);
        p.ahorro = _toDouble(fila, "ahorro");
        p.abonado = _toDouble(fila, "abonado");
        const auto id = fila.find("vendedor_id");
        // Only an integer "vendedor_id" triggers a loan query. A row without one is still paid,
        // with abonoPrestamo left at 0.
        if (id != fila.end() && id->is_number_integer()) {
            const LecturaAbonos l = leerAbonos(co_await consulta(id->get<qint64>()));
            // The first failed reply discards the rows gathered so far, so the caller gets either
            // every row or none, plus the failure text.
            if (!l.total) {
                r.falla = l.error;
                r.filas.clear();
                co_return r;
            }
            p.abonoPrestamo = *l.total;
        }
        p.pago = pagoDisponible(fila, salario, p.abonoPrestamo);
        r.filas.append(p);
    }
    co_return r;
}

// Each draw's "retiros" is added in cents; an absent list sums to 0.
double totalRetirosSemana(const Json &detalle) {
    std::int64_t s = 0;
    for (const Json &d : listaDe(detalle, "sorteos_generales"))
        s += c(_toDouble(d, "retiros"));
    return montos::deCentavos(s);
}

// Same walk as totalRetirosSemana, over "ajustes".
double totalAjustesSemana(const Json &detalle) {
    std::int64_t s = 0;
    for (const Json &d : listaDe(detalle, "sorteos_generales"))
        s += c(_toDouble(d, "ajustes"));
    return montos::deCentavos(s);
}

// Example: week 12 and coordinator "Norte" build "Planilla_Semana_12_Norte.xlsx". An absent or
// empty name gives "Planilla_Semana_12.xlsx". The whole name then passes through
// nombreArchivoSinBlancos.
QString nombreArchivoPlanilla(qint64 semana, const std::optional<QString> &coordinador) {
    QString n = QStringLiteral("Planilla_Semana_") + QString::number(semana);
    if (coordinador && !coordinador->isEmpty())
        n += QLatin1Char('_') + *coordinador;
    return nombreArchivoSinBlancos(n + QStringLiteral(".xlsx"));
}

namespace {

// An amount of the workbook: a number, or a text that reads as one; absent
// or null is 0; anything else is a fault of the detail.
double cifra(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return 0;
    if (it->is_number())
        return it->get<double>();
    bool ok = false;
    const double v = it->is_string() ? lector::q(it->get<std::string>()).trimmed().toDouble(&ok) : 0;
    if (!ok)
        throw servidor::Falla::mensaje(QStringLiteral("El valor de \"%1\" no es un número").arg(QLatin1String(clave)));
    return v;
}

// Unlike a plain text read, an absent or null key gives `porDefecto` instead of failing; any other
// value goes to lector::texto.
QString textoO(const Json &o, const char *clave, const QString &porDefecto) {
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return porDefecto;
    return lector::texto(o, clave);
}

}  // namespace

void llenarLibroPlanilla(xlsx::Libro &libro, const Json &detalle) {
    if (!detalle.is_object())
        throw servidor::Falla::mensaje(QStringLiteral("No hay detalle cargado"));
    // Each style is registered once on the workbook, and its returned index is what the cells
    // refer to.
    xlsx::Estilo e;
    e.negrita = true;
    e.colorLetra = xlsx::colorArgb(QStringLiteral("#FFFFFF"));
    e.relleno = xlsx::colorArgb(QStringLiteral("#4CAF50"));
    const int encabezado = libro.estilo(e);
    // The style is reset between registrations; otherwise the header's white letters and fill
    // would carry over into the totals style.
    e = {};
    e.negrita = true;
    e.relleno = xlsx::colorArgb(QStringLiteral("#FFF9C4"));
    const int totales = libro.estilo(e);
    e = {};
    e.negrita = true;
    e.colorLetra = xlsx::colorArgb(QStringLiteral("#D32F2F"));
    const int salario = libro.estilo(e);
    e = {};
    e.negrita = true;
    const int negrita = libro.estilo(e);

    // Writes the titles across row 0 in the header style; data rows start at row 1.
    const auto cabecera = [encabezado](xlsx::Hoja &h, const QStringList &titulos) {
        for (int i = 0; i < titulos.size(); ++i)
            h.texto(0, i, titulos[i], encabezado);
    };

    xlsx::Hoja &general = libro.agregarHoja(QStringLiteral("Tabla General"));
    cabecera(general, {QStringLiteral("Jornada"), QStringLiteral("Hora"), QStringLiteral("Número"),
                       QStringLiteral("Venta"), QStringLiteral("Premio"), QStringLiteral("Entregado"),
                       QStringLiteral("Faltó"), QStringLiteral("Pagó"), QStringLiteral("Pendiente"),
                       QStringLiteral("Saldo"), QStringLiteral("Entregó"), QStringLiteral("Recibió"),
                       QStringLiteral("Caja")});
    const Json &sorteos = listaDe(detalle, "sorteos_generales");
    int fila = 1;
    // `fila` ends one past the last draw, so the totals row sits directly under the data.
    for (const Json &s : sorteos) {
        lector::objeto(s);
        general.numero(fila, 0, double(lector::entero(s, "jornada")));
        general.texto(fila, 1, textoO(s, "hora", QString()));
        general.texto(fila, 2, textoO(s, "numero_ganador", QStringLiteral("-")));
        // The ten keys fill columns 3 to 12 in the same order as the titles from "Venta" to
        // "Caja".
        const char *claves[] = {"total_venta", "total_premios", "total_entregado", "total_falto", "total_pago",
                                "saldo_pendiente", "saldo", "retiros", "ajustes", "caja"};
        for (int i = 0; i < 10; ++i)
            general.numero(fila, 3 + i, cifra(s, claves[i]));
        ++fila;
    }
    // The totals row leaves columns 1, 2, 5 and 9 empty. Columns 10 and 11 come from the per-draw
    // sums rather than from "totales_general".
    const Json &tg = objetoDe(detalle, "totales_general");
    general.texto(fila, 0, QStringLiteral("TOTALES"), totales);
    general.numero(fila, 3, cifra(tg, "total_venta"), totales);
    general.numero(fila, 4, cifra(tg, "total_premios"), totales);
    general.numero(fila, 6, cifra(tg, "total_falto"), totales);
    general.numero(fila, 7, cifra(tg, "total_pago"), totales);
    general.numero(fila, 8, cifra(tg, "saldo_pendiente_final"), totales);
    general.numero(fila, 10, totalRetirosSemana(detalle), totales);
    general.numero(fila, 11, totalAjustesSemana(detalle), totales);
    general.numero(fila, 12, cifra(tg, "caja_final"), totales);

    xlsx::Hoja &rovedo = libro.agregarHoja(QStringLiteral("Planilla Rovedo"));
    cabecera(rovedo, {QStringLiteral("Nombre"), QStringLiteral("Suma"), QStringLiteral("Comisión 15%"),
                      QStringLiteral("Pendiente"), QStringLiteral("Viejo"), QStringLiteral("Ahorro")});
    fila = 1;
    // The member sheet lists every row in the detail, including members who take no part in the
    // pay.
    for (const Json &m : listaDe(detalle, "vendedores_planilla")) {
        lector::objeto(m);
        rovedo.texto(fila, 0, lector::texto(m, "nombre"));
        const char *claves[] = {"suma", "comision_15", "pendiente", "viejo", "ahorro"};
        for (int i = 0; i < 5; ++i)
            rovedo.numero(fila, 1 + i, cifra(m, claves[i]));
        ++fila;
    }
    const Json &t = objetoDe(detalle, "totales");
    ++fila;  // an empty row before the totals
    rovedo.texto(fila, 0, QStringLiteral("TOTALES"), totales);
    rovedo.numero(fila, 1, cifra(t, "total_ventas"), totales);
    rovedo.numero(fila, 2, cifra(t, "total_comisiones"), totales);
    rovedo.numero(fila, 5, cifra(t, "total_ahorros"), totales);
    ++fila;
    rovedo.texto(fila, 0, QStringLiteral("Salario Coordinador:"), negrita);
    rovedo.numero(fila, 1, cifra(t, "salario_coordinador"), salario);
    // Skips one blank row before the last line.
    fila += 2;
    rovedo.texto(fila, 0, QStringLiteral("Saldo Celvano:"));
    rovedo.numero(fila, 1, cifra(t, "saldo_celvano"), negrita);
}

}  // namespace afiliados
