/*
 * Builds the weekly summary card from the period's totals and its delivery rows. calcularPago
 * works out the figures the card adds to the server's: the prize deposits received, summed in
 * whole cents, the loan term, the final box balance, the balance left after the pay, and the
 * formula text. mostrar throws away the previous card and lays out a new one: the totals lines and
 * the debt, then a tinted pay box whose lines depend on the pay scheme, three coloured bands and
 * the formula. The small helpers above it build the lines, chips and bands, so the widget keeps
 * nothing but its layout between calls.
 */
#include "caja/TotalesSemanales.h"

#include "caja/PiezasCaja.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "widgets/Accesibles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using servidor::Json;
using ahorro::_toDouble;

namespace caja {

namespace {

using piezasCaja::etiqueta;

// The colours of amounts and bands, each picked by name below; the pay bands switch between two of
// them by the sign of the amount.
const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kRojo(0xC6, 0x28, 0x28);
const QColor kVerdeAzulado(0x00, 0x79, 0x6B);
const QColor kIndigo(0x30, 0x3F, 0x9F);
const QColor kNaranja(0xF5, 0x7C, 0x00);
const QColor kNaranjaOscuro(0xE6, 0x51, 0x00);
const QColor kMorado(0x7B, 0x1F, 0xA2);
const QColor kAzul(0x19, 0x76, 0xD2);
const QColor kNaranjaProfundo(0xBF, 0x36, 0x0C);

using montos::aCentavos;
using montos::deCentavos;

// One line: the label on the left, the amount on the right in its colour.
QWidget *filaTotal(QWidget *padre, const QString &texto, const QColor &color, double monto, bool negrita = false,
                   QWidget *extra = nullptr) {
    // The line reads as one text: its label, then its amount.
    auto *w = new LecturaUnica(padre);
    auto *f = new QHBoxLayout(w);
    f->setContentsMargins(0, 3, 0, 3);
    // The label turns bold only for emphasised lines such as the card's own debt line.
    f->addWidget(etiqueta(texto, w, negrita ? QStringLiteral("font-weight: bold;") : QString()));
    // An optional widget, such as a state chip, is adopted by the line and placed right after the
    // label, before the stretch that pushes the amount to the right.
    if (extra) {
        extra->setParent(w);
        f->addWidget(extra);
    }
    f->addStretch(1);
    auto *v = etiqueta(formatearMonto(monto), w,
                       QStringLiteral("color: %1; font-weight: %2;").arg(color.name(), negrita ? "bold" : "600"));
    // The amount is named after its label with the leading spaces trimmed, so the card's "Deuda
    // Acumulada" line and the pay box's "  Deuda Acumulada" line carry the same object name.
    v->setObjectName(texto.trimmed());
    f->addWidget(v);
    return w;
}

// A two-state chip: "✅ Confirmado" or "🔶 Proyectado".
QLabel *chip(ahorro::EstadoAhorro estado) {
    // Any state other than Confirmado gets the amber colours of the projected chip.
    const bool si = estado == ahorro::EstadoAhorro::Confirmado;
    auto *l = new QLabel(ahorro::textoChip(estado));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 6px; font-size: 8pt;")
                         .arg(si ? "#E8F5E9" : "#FFF8E1", si ? "#2E7D32" : "#FF8F00"));
    return l;
}

// A line on a coloured band.
QWidget *banda(QWidget *padre, const QString &texto, double monto, const QColor &color) {
    auto *w = new LecturaUnica(padre);
    // The id selector limits the background and rounding to the band itself; the second rule makes
    // both of its labels white and bold.
    w->setObjectName(QStringLiteral("banda"));
    w->setStyleSheet(QStringLiteral("#banda { background: %1; border-radius: 6px; } QLabel { color: white; font-weight: bold; }")
                         .arg(color.name()));
    auto *f = new QHBoxLayout(w);
    f->setContentsMargins(10, 8, 10, 8);
    auto *leyenda = new QLabel(texto, w);
    leyenda->setTextFormat(Qt::PlainText);
    f->addWidget(leyenda);
    f->addStretch(1);
    auto *v = new QLabel(formatearMonto(monto), w);
    v->setTextFormat(Qt::PlainText);
    // The amount label is named after the band's text, so each band's figure can be found by that
    // name.
    v->setObjectName(texto);
    f->addWidget(v);
    return w;
}

}  // namespace

CalculoPago calcularPago(const entregas::TotalesEntregas &totales, const QList<entregas::EntregaDiaria> &entregas) {
    CalculoPago c;
    const auto t = totales.find("tipo_pago");
    // A missing or null "tipo_pago" falls back to the commission scheme, which mostrar treats as
    // its default branch.
    c.tipoPago = t == totales.end() || t->is_null() ? QStringLiteral("comision") : lector::textoDeValor(*t);
    qint64 recibido = 0;
    // Summing cents avoids float drift: deposits of 10.10 and 20.20 add as 1010 + 2020 = 3030
    // cents, giving 30.30 exactly.
    for (const Json &fila : entregas)
        recibido += aCentavos(_toDouble(fila, "total_deposito_premio"));
    c.totalRecibido = deCentavos(recibido);
    // The loan term is the payments actually made once the loan is confirmed for the week, and the
    // projected instalment before that.
    c.prestamo = ahorro::confirmado(totales, "prestamo_confirmado") ? _toDouble(totales, "total_abonos_prestamo")
                                                                     : _toDouble(totales, "cuota_proyectada_prestamo");
    c.aPagar = _toDouble(totales, "a_pagar");
    // The last row carries the running box balance, so its "caja_acumulada" is the period's
    // closing balance; no rows give 0.
    c.saldoCajaFinal = entregas.isEmpty() ? 0.0 : _toDouble(entregas.last(), "caja_acumulada");
    // Worked in cents: a box of 500.00 and a pay of 650.50 give 50000 - 65050 = -15050, that is
    // -150.50.
    c.saldoFinal = deCentavos(aCentavos(c.saldoCajaFinal) - aCentavos(c.aPagar));
    // Only the exact "salario_fijo" scheme starts the formula from the salary; "mixto" and
    // commission start from "comision_disponible".
    c.primerTermino = c.tipoPago == QLatin1String("salario_fijo") ? _toDouble(totales, "salario_fijo")
                                                                   : _toDouble(totales, "comision_disponible");
    // The result after "=" is the server's "a_pagar" as given, not recomputed from the terms shown
    // before it.
    c.formula = QStringLiteral("L. ") + formatearNumero(c.primerTermino) + QStringLiteral(" - L. ") +
                formatearNumero(_toDouble(totales, "ahorro_semanal")) + QStringLiteral(" - L. ") +
                formatearNumero(_toDouble(totales, "deuda_acumulada"));
    // The loan term appears only when it is positive in cents, so a zero or negative loan leaves
    // the formula with three terms.
    if (aCentavos(c.prestamo) > 0)
        c.formula += QStringLiteral(" - L. ") + formatearNumero(c.prestamo);
    c.formula += QStringLiteral(" = L. ") + formatearNumero(c.aPagar);
    return c;
}

TotalesSemanales::TotalesSemanales(QWidget *padre) : QWidget(padre) {
    setObjectName(QStringLiteral("totalesSemanales"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void TotalesSemanales::mostrar(const entregas::ContextoEntregas &ctx) {
    // Every widget of the previous card is scheduled for deletion with deleteLater and its layout
    // item freed, so each call starts from an empty column.
    while (QLayoutItem *item = columna_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const Json &t = ctx.totales;
    // The totals must be a non-empty JSON object; otherwise the widget hides and stays empty until
    // the next call.
    const bool hay = t.is_object() && !t.empty();
    setVisible(hay);
    if (!hay)
        return;
    const CalculoPago c = calcularPago(t, ctx.entregas);

    QVBoxLayout *col = nullptr;
    // tarjeta returns the card and hands back its inner column through col, which the lines below
    // fill.
    auto *tarjeta = piezasCaja::tarjeta(this, &col);
    columna_->addWidget(tarjeta);
    col->addLayout(piezasCaja::titulo(tarjeta, QLatin1String(piezasCaja::trazos::reporte), QStringLiteral("Resumen Semanal"), kAzul));
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Total Vendido"), kVerde, _toDouble(t, "total_vendido")));
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Total Premios"), kRojo, _toDouble(t, "total_premios")));
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Total Recibido"), kVerdeAzulado, c.totalRecibido));
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Total Entregado"), kIndigo, _toDouble(t, "total_entregado")));
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Total Faltó"), kNaranja, _toDouble(t, "total_falto")));
    auto *linea = new QFrame(tarjeta);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(linea);
    // The debt is read once and shown twice: bold among the totals and again as a deduction in the
    // pay box.
    const double deuda = _toDouble(t, "deuda_acumulada");
    col->addWidget(filaTotal(tarjeta, QStringLiteral("Deuda Acumulada"), kNaranjaOscuro, deuda, true));

    // The pay.
    QVBoxLayout *cp = nullptr;
    auto *pago = piezasCaja::cajaTenida(tarjeta, kVerde, &cp, QStringLiteral("calculoPago"));
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(etiqueta(QStringLiteral("Cálculo de Pago"), pago, QStringLiteral("font-weight: bold; font-size: 12pt;")));
    cabeza->addStretch(1);
    auto *quien = etiqueta(ctx.usuarioSeleccionado, pago, QStringLiteral("color: #616161;"));
    quien->setObjectName(QStringLiteral("vendedorPago"));
    cabeza->addWidget(quien);
    cp->addLayout(cabeza);

    const double salario = _toDouble(t, "salario_fijo");
    const double ganada = _toDouble(t, "comision_ganada");
    // The percentage keeps one decimal, so 12.5 reads "Comisión 12.5%".
    const QString lineaComision = QStringLiteral("Comisión ") + QString::number(_toDouble(t, "porcentaje_comision"), 'f', 1) +
                                  QStringLiteral("%");
    // Under "mixto" each part shows only when non-zero in cents; under "salario_fijo" the salary
    // shows only when non-zero; any other scheme always shows the commission line, even at zero.
    if (c.tipoPago == QLatin1String("mixto")) {
        if (aCentavos(salario) != 0)
            cp->addWidget(filaTotal(pago, QStringLiteral("Salario Fijo Semanal"), kVerde, salario));
        if (aCentavos(ganada) != 0)
            cp->addWidget(filaTotal(pago, lineaComision, kVerde, ganada));
    } else if (c.tipoPago == QLatin1String("salario_fijo")) {
        if (aCentavos(salario) != 0)
            cp->addWidget(filaTotal(pago, QStringLiteral("Salario Fijo Semanal"), kVerde, salario));
    } else {
        cp->addWidget(filaTotal(pago, lineaComision, kVerde, ganada));
        const double cobrada = _toDouble(t, "total_comision_cobrada");
        // The note on commission already collected in the draws appears only when that amount is
        // positive.
        if (aCentavos(cobrada) > 0) {
            auto *n = etiqueta(QStringLiteral("Comisión cobrada en sorteos: L. ") + formatearNumero(cobrada), pago,
                               QStringLiteral("color: %1; font-size: 9pt;").arg(kMorado.name()));
            n->setObjectName(QStringLiteral("notaComisionCobrada"));
            cp->addWidget(n);
        }
    }
    cp->addWidget(etiqueta(QStringLiteral("Menos:"), pago, QStringLiteral("color: #757575; font-style: italic; font-size: 9pt;")));
    const ahorro::EstadoAhorro estadoAhorro = ahorro::estadoSemana(t);
    const double ahorroSemanal = _toDouble(t, "ahorro_semanal");
    cp->addWidget(filaTotal(pago, QStringLiteral("  Ahorro Semanal"), QColor(0x42, 0x42, 0x42), ahorroSemanal, false,
                            chip(estadoAhorro)));
    // A zero saving that is not confirmed gets a note saying why: the vendor does not save when
    // there were sales, or saving does not apply without sales.
    if (estadoAhorro != ahorro::EstadoAhorro::Confirmado && aCentavos(ahorroSemanal) == 0) {
        auto *n = etiqueta(_toDouble(t, "total_vendido") > 0 ? QStringLiteral("Vendedor no ahorra")
                                                             : QStringLiteral("Sin ventas registradas - ahorro no aplica"),
                           pago, QStringLiteral("color: #9E9E9E; font-style: italic; font-size: 9pt;"));
        n->setObjectName(QStringLiteral("notaAhorro"));
        cp->addWidget(n);
    }
    cp->addWidget(filaTotal(pago, QStringLiteral("  Deuda Acumulada"), kNaranjaOscuro, deuda));
    if (aCentavos(c.prestamo) > 0)
        cp->addWidget(filaTotal(pago, QStringLiteral("  Abono Préstamo"), kRojo, c.prestamo, false,
                                chip(ahorro::estadoSemana(t, "prestamo_confirmado"))));
    auto *gruesa = new QFrame(pago);
    gruesa->setFixedHeight(3);
    gruesa->setStyleSheet(QStringLiteral("background: #9E9E9E;"));
    cp->addWidget(gruesa);
    // The band turns red when the pay is negative in cents; zero counts as non-negative and stays
    // green.
    cp->addWidget(banda(pago, QStringLiteral("A PAGAR AL VENDEDOR"), c.aPagar, aCentavos(c.aPagar) >= 0 ? kVerde : kRojo));
    cp->addWidget(banda(pago, QStringLiteral("SALDO CAJA FINAL"), c.saldoCajaFinal, kAzul));
    cp->addWidget(banda(pago, QStringLiteral("SALDO FINAL"), c.saldoFinal,
                        aCentavos(c.saldoFinal) >= 0 ? kIndigo : kNaranjaProfundo));
    QVBoxLayout *cf = nullptr;
    auto *formula = piezasCaja::cajaTenida(pago, QColor(0x61, 0x61, 0x61), &cf);
    cf->addWidget(etiqueta(QStringLiteral("Fórmula:"), formula, QStringLiteral("font-weight: bold; font-size: 9pt;")));
    auto *linea2 = etiqueta(c.formula, formula, QStringLiteral("font-family: monospace; font-size: 9pt;"));
    linea2->setObjectName(QStringLiteral("formulaPago"));
    // The formula can be selected with the mouse, so it can be copied.
    linea2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cf->addWidget(linea2);
    cp->addWidget(formula);
    col->addWidget(pago);
}

}  // namespace caja
