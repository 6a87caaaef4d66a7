/*
 * Works out, from the period's rows given as JSON objects, the figures that the deliveries table,
 * its cards and its dialogs show, with no widget involved. Each amount is read leniently through
 * monto, and wherever amounts are summed, subtracted or compared they go through aCentavos into
 * whole cents; only the result goes back through deCentavos. Row dates and weekdays come from the
 * "fecha" text. Typed amounts are read in two ways: leerTecleado in the delivery dialog, and
 * montos::leerMonto in the pending-amount dialog.
 */
#include "caja/CalculosEntregas.h"

#include "caja/EntregasDatos.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"

#include <cstdint>

namespace entregas {

using montos::aCentavos;
using montos::deCentavos;

// The tests run from the widest width down, and each is strict, so a width of exactly 1440 gives
// a, exactly 1200 gives b and exactly 768 gives c; the argument order a, b, c, d does not follow
// the width order.
double _responsiveValue(int anchoVentana, double a, double b, double c, double d) {
    if (anchoVentana > 1440)
        return d;
    if (anchoVentana > 1200)
        return a;
    if (anchoVentana > 768)
        return b;
    return c;
}

double monto(const Json &fila, const char *clave) { return ahorro::_toDouble(fila, clave); }

namespace {
// Each sum below goes through this, so every row's amount is turned into cents before it is added.
std::int64_t centavos(const Json &fila, const char *clave) { return aCentavos(monto(fila, clave)); }
}  // namespace

QList<Acumulado> acumulados(const QList<Json> &filas) {
    QList<Acumulado> r;
    r.reserve(filas.size());
    std::int64_t suma = 0;
    for (const Json &f : filas) {
        const std::int64_t antes = suma;
        // The sum stays in cents across rows. Example: rows selling 100 with 40 in prizes and then
        // 50 with 80 give 60, which rose, and then 30, which did not.
        suma += centavos(f, "total_vendido") - centavos(f, "total_premios");
        // A row whose prizes equal its sales leaves the sum unchanged and still counts as rising.
        r.append({deCentavos(suma), suma >= antes});
    }
    return r;
}

TotalesPeriodo totalesPeriodo(const QList<Json> &filas) {
    std::int64_t vendido = 0, premios = 0, entregado = 0, deposito = 0, falto = 0, neto = 0;
    for (const Json &f : filas) {
        vendido += centavos(f, "total_vendido");
        premios += centavos(f, "total_premios");
        entregado += centavos(f, "entregado");
        deposito += centavos(f, "total_deposito_premio");
        falto += centavos(f, "falto");
        // Adjustments add and withdrawals subtract, row by row.
        neto += centavos(f, "total_ajustes") - centavos(f, "total_retiros");
    }
    TotalesPeriodo t;
    t.vendido = deCentavos(vendido);
    t.premios = deCentavos(premios);
    t.entregado = deCentavos(entregado);
    t.depositoPremio = deCentavos(deposito);
    t.falto = deCentavos(falto);
    t.netoAcciones = deCentavos(neto);
    // This comes from the cent totals, so it equals the last running balance that acumulados
    // gives.
    t.acumuladoFinal = deCentavos(vendido - premios);
    // Debt and box are running figures in each row, so the last row's value is taken; with no rows
    // both stay 0.
    if (!filas.isEmpty()) {
        t.deudaFinal = monto(filas.last(), "deuda_acumulada");
        t.cajaFinal = monto(filas.last(), "caja_acumulada");
    }
    return t;
}

QDate fecha(const Json &fila) {
    const QString texto = textoDe(fila, "fecha");
    // Only the first 10 characters are read, so a text with a time after the date still gives its
    // date.
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString diaSemana(const QDate &d) {
    // Index 0 is empty because dayOfWeek counts Monday as 1 and Sunday as 7.
    static const char *const dias[] = {"", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO", "DOMINGO"};
    return d.isValid() ? QString::fromUtf8(dias[d.dayOfWeek()]) : QString();
}

QColor _getColorDia(const QString &dia) {
    static const struct {
        const char *dia;
        QRgb color;
    } colores[] = {{"LUNES", 0x1976D2},  {"MARTES", 0x388E3C}, {"MIÉRCOLES", 0x7B1FA2}, {"JUEVES", 0xF57C00},
                   {"VIERNES", 0xD32F2F}, {"SÁBADO", 0x00796B}, {"DOMINGO", 0xC2185B}};
    for (const auto &c : colores)
        if (dia == QString::fromUtf8(c.dia))
            return QColor(c.color);
    return QColor(0x616161);
}

QList<bool> muestraDia(const QList<Json> &filas) {
    QList<bool> r;
    for (int i = 0; i < filas.size(); ++i)
        r.append(i == 0 || textoDe(filas[i], "fecha") != textoDe(filas[i - 1], "fecha"));
    return r;
}

bool esHoy(const Json &fila, const QDate &hoy) {
    const QDate d = fecha(fila);
    return d.isValid() && d == hoy;
}

QString textoDe(const Json &fila, const char *clave, const QString &siNada) {
    // A value that is not an object, a missing key or a null all give siNada; strings come out
    // without quotes, and any other value comes out as its JSON dump, so 12.5 gives "12.5".
    if (!fila.is_object() || !fila.contains(clave) || fila[clave].is_null())
        return siNada;
    const Json &v = fila[clave];
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

QString montoChip(double monto) { return QStringLiteral("L.") + formatearNumero(monto, 0); }

// ---- Delivery of one draw ----

namespace {
// A typed amount as the dialogs read it while it is typed: "5." is 5, ".5"
// is 0.5, a lone point does not read. A sign can only arrive by the paste
// button (an amount due below 0).
std::optional<double> leerTecleado(const QString &texto) {
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}
}  // namespace

double pendienteInicialEntrega(double debe, double entregado) {
    const std::int64_t d = aCentavos(debe), e = aCentavos(entregado);
    // Only a delivered amount above 0 cents is taken off the amount due. Example: due 150 and
    // delivered 100 gives 50; delivered 200 gives 0 through the clamp.
    const std::int64_t p = e > 0 ? d - e : d;
    return deCentavos(std::max<std::int64_t>(p, 0));
}

EstadoEntrega estadoEntrega(const QString &tecleado, double debe) {
    // Text that does not read counts as 0.
    const std::int64_t t = aCentavos(leerTecleado(tecleado).value_or(0));
    const std::int64_t d = aCentavos(debe);
    EstadoEntrega e;
    e.completa = t >= d;
    e.faltante = deCentavos(std::max<std::int64_t>(d - t, 0));
    // The t == 0 check comes first, so with 0 due and nothing typed the result is complete but
    // still asks for an amount.
    if (t == 0)
        e.texto = QStringLiteral("Ingresa el monto a entregar");
    else if (e.completa)
        e.texto = QStringLiteral("Entrega completa de este sorteo ✓");
    else
        e.texto = QStringLiteral("Quedará un faltante de L. ") + formatearNumero(e.faltante) +
                  QStringLiteral(" en este sorteo");
    return e;
}

std::optional<double> montoEntregaFila(const QString &tecleado) {
    const auto m = leerTecleado(tecleado);
    if (!m || aCentavos(*m) < 0)
        return std::nullopt;
    // The amount is rounded once to cents before it is returned.
    return deCentavos(aCentavos(*m));
}

double comisionFila(const Json &fila, double porcentaje, bool cobraComision) {
    // With the switch off, no commission is computed at all.
    if (!cobraComision)
        return 0;
    return comisionSorteo(monto(fila, "total_vendido"), porcentaje);
}

// ---- Pending amounts ----

QString textoTipo(TipoPendiente t) {
    return t == TipoPendiente::Pendiente ? QStringLiteral("PENDIENTE") : QStringLiteral("ABONO");
}

double saldoPendiente(const Json &fila) {
    // Example: pending 100 and payments of 120 give 0, not -20.
    return deCentavos(std::max<std::int64_t>(centavos(fila, "pendiente") - centavos(fila, "total_abonos"), 0));
}

TipoPendiente tipoInicialPendiente(const Json &fila) {
    // Any pending amount other than 0 cents, even a negative one, makes the dialog start on ABONO.
    return centavos(fila, "pendiente") == 0 ? TipoPendiente::Pendiente : TipoPendiente::Abono;
}

std::optional<double> cajaTrasEntrada(TipoPendiente t, const Json &fila, const QString &tecleado) {
    const std::int64_t m = aCentavos(montos::leerMonto(tecleado).value_or(0));
    // Text that does not read counts as 0, and 0 or less gives no figure.
    if (m <= 0)
        return std::nullopt;
    const std::int64_t caja = centavos(fila, "caja_acumulada");
    // PENDIENTE takes the typed amount out of the box and adds the row's current pending back;
    // ABONO adds the payment. Example: box 500, pending 100 and 150 typed gives 450 as PENDIENTE
    // and 650 as ABONO.
    if (t == TipoPendiente::Pendiente)
        return deCentavos(caja - m + centavos(fila, "pendiente"));
    return deCentavos(caja + m);
}

QString rechazoPendiente(TipoPendiente t, const Json &fila, const QString &tecleado) {
    const auto m = montos::leerMonto(tecleado);
    if (!m || aCentavos(*m) <= 0)
        return QStringLiteral("Ingrese un monto válido");
    const double saldo = saldoPendiente(fila);
    // Only ABONO has an upper limit, compared in cents; PENDIENTE accepts any amount above 0.
    if (t == TipoPendiente::Abono && aCentavos(*m) > aCentavos(saldo))
        return QStringLiteral("El abono no puede ser mayor al saldo pendiente (L. ") + formatearNumero(saldo) +
               QStringLiteral(")");
    return {};
}

QString descripcionDeposito(const QString &tecleada) {
    const QString d = tecleada.trimmed();
    return d.isEmpty() ? QStringLiteral("Depósito para premio") : d;
}

}  // namespace entregas
