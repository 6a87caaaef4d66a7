/*
 * Builds the day box dialogs: a deposit or withdrawal form, the closing form with the day's
 * summary and an optional cash count, the result shown after a closing, and the loan form. All of
 * them share the frame from armarDialogo and the rows, fields and tinted boxes of piezasCaja.
 * DialogoMovimiento only reports: it emits textosCambiados on each edit and confirmado on a click
 * of its enabled confirm button, and leaves reading and sending to its owner. DialogoCierre and
 * DialogoPrestamo check their own input and accept only when it reads, keeping the values for the
 * caller.
 */
#include "caja/DialogosCaja.h"

#include "caja/PiezasCaja.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "shell/Navegador.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace caja {

namespace {

// The tint's darker shade (QColor::darker with factor 140, brightness divided by 1.4), used for
// icons and text on the tint's pale box.
QColor oscuro(const QColor &c) { return c.darker(140); }

const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kNaranja(0xFB, 0x8C, 0x00);
const QColor kAzul(0x1E, 0x88, 0xE5);
const QColor kIndigo(0x39, 0x49, 0xAB);

// A plain-text, wrapping label that can be selected with the mouse. Texts such as the closing id
// can be copied, and they are never read as markup.
QLabel *textoSeleccionable(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

DialogoMovimiento::DialogoMovimiento(const QString &tipo, const QString &monto, const QString &concepto, bool ancho,
                                     QWidget *padre)
    : QDialog(padre) {
    // Any tipo other than the withdrawal constant builds a deposit dialog.
    const bool retiro = tipo == TipoMovimientoCaja::retiro;
    setObjectName(QStringLiteral("dialogoMovimiento"));
    ArmazonDialogo a = armarDialogo(this, (retiro ? QStringLiteral("Retirar") : QStringLiteral("Depositar"))
                                              + QStringLiteral(" Dinero"));
    // ancho fixes the width at 448 px; otherwise the frame sizes the dialog.
    if (ancho)
        setFixedWidth(448);
    monto_ = new QLineEdit(monto, this);
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    concepto_ = new QLineEdit(concepto, this);
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Monto"), monto_, true));
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Concepto"), concepto_));
    auto *cancelar = cancelar_ = botonDialogo(this, QStringLiteral("Cancelar"));
    confirmar_ = botonDialogo(this, QStringLiteral("Confirmar ") + (retiro ? QStringLiteral("Retiro") : QStringLiteral("Depósito")),
                              retiro ? "#FB8C00" : "#43A047");
    confirmar_->setDefault(true);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(confirmar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Emits only while the button is enabled, so disabling confirmar_ blocks any further
    // confirmations.
    connect(confirmar_, &QPushButton::clicked, this, [this] {
        if (confirmar_->isEnabled())
            emit confirmado();
    });
    // Either field sends both texts, so the owner always receives the pair, whichever one changed.
    const auto avisar = [this] { emit textosCambiados(monto_->text(), concepto_->text()); };
    connect(monto_, &QLineEdit::textChanged, this, avisar);
    connect(concepto_, &QLineEdit::textChanged, this, avisar);
    monto_->setFocus();
}

DialogoCierre::DialogoCierre(const DatosCaja &datos, QWidget *padre) : QDialog(padre) {
    setObjectName(QStringLiteral("dialogoCierre"));
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Cerrar Caja"));
    // The content scrolls when the window is shorter than it.
    auto *desplazamiento = new QScrollArea(this);
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(desplazamiento);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 8, 0);
    auto *resumen = new QLabel(QStringLiteral("Resumen del Día"), contenido);
    resumen->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    col->addWidget(resumen);
    // Each summary row shows one amount of datos in its own colour at 10 pt.
    const auto fila = [&](const QString &etiqueta, double monto, const QColor &color) {
        piezasCaja::filaMonto(col, contenido, etiqueta, color, 10)->setText(formatearMonto(monto));
    };
    fila(QStringLiteral("Ventas:"), datos.totalVendido, kVerde);
    fila(QStringLiteral("Premios:"), datos.totalPremiosPagados, kRojo);
    fila(QStringLiteral("Retiros:"), datos.retirosCaja, kNaranja);
    fila(QStringLiteral("Depósitos:"), datos.depositosCaja, kAzul);
    auto *linea = new QFrame(contenido);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(linea);
    // The system balance stands apart at 13 pt in bold.
    piezasCaja::filaMonto(col, contenido, QStringLiteral("Saldo Sistema:"), kIndigo, 13, true)
        ->setText(formatearMonto(datos.saldoActual));
    conteoCampo_ = new QLineEdit(contenido);
    conteoCampo_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(piezasCaja::campo(contenido, QStringLiteral("Saldo Físico (Opcional)"), conteoCampo_, true,
                                     QStringLiteral("Contar efectivo manualmente")));
    observaciones_ = new QPlainTextEdit(contenido);
    observaciones_->setTabChangesFocus(true);
    // The notes field is three lines high plus 16 px of padding.
    observaciones_->setFixedHeight(observaciones_->fontMetrics().lineSpacing() * 3 + 16);
    col->addWidget(piezasCaja::campo(contenido, QStringLiteral("Observaciones"), observaciones_));
    col->addStretch(1);
    desplazamiento->setWidget(contenido);
    a.cuerpo->addWidget(desplazamiento);
    setMinimumWidth(420);
    resize(440, 520);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *confirmar = botonDialogo(this, QStringLiteral("Confirmar Cierre"), "#E53935");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, [this] {
        const ConteoFisico c = leerConteo(conteoCampo_->text());
        if (!c.valido) {
            // A count that does not read would close the box without it.
            mostrarInfo(this, QStringLiteral("Ingrese un monto válido"));
            return;
        }
        // conteo_ is written only here, just before accept, and only after the count has read.
        conteo_ = c.monto;
        accept();
    });
}

QString DialogoCierre::observaciones() const { return observaciones_->toPlainText(); }

DialogoResultadoCierre::DialogoResultadoCierre(const ResultadoCierre &r, QWidget *padre) : QDialog(padre) {
    setObjectName(QStringLiteral("dialogoResultadoCierre"));
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Caja Cerrada"),
                                    iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::check), 26, kVerde));
    // textoDiferencia gives empty text when there is nothing to show, and then the box is left
    // out. A negative difference is a shortage, shown in red with a falling arrow; otherwise it is
    // green with a rising arrow.
    const QString diferencia = textoDiferencia(r.diferencia);
    if (!diferencia.isEmpty()) {
        const bool faltante = r.diferencia < 0;
        const QColor color = faltante ? kRojo : kVerde;
        QVBoxLayout *c = nullptr;
        auto *caja = piezasCaja::cajaTenida(this, color, &c);
        caja->setObjectName(QStringLiteral("cajaDiferencia"));
        // The box's object name changes, so its style selector is rewritten to match. The tinted
        // style then still applies to it.
        caja->setStyleSheet(caja->styleSheet().replace(QStringLiteral("#cajaTenida"), QStringLiteral("#cajaDiferencia")));
        auto *fila = new QHBoxLayout;
        auto *icono = new QLabel(caja);
        icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(faltante ? piezasCaja::trazos::bajada : piezasCaja::trazos::subida),
                                               22, oscuro(color)));
        auto *t = textoSeleccionable(diferencia, caja);
        t->setObjectName(QStringLiteral("textoDiferencia"));
        t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: %1;").arg(oscuro(color).name()));
        fila->addWidget(icono);
        fila->addWidget(t, 1);
        c->addLayout(fila);
        a.cuerpo->addWidget(caja);
    }
    a.cuerpo->addWidget(textoSeleccionable(QStringLiteral("Turno cerrado exitosamente"), this));
    const auto idCierre = [&] {
        auto *l = textoSeleccionable(QStringLiteral("ID Cierre: ") + r.idCierre, this);
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        a.cuerpo->addWidget(l);
    };
    idCierre();
    // The savings box appears only when the result carries a savings state. Confirmado shows green
    // with the amount; any other state shows orange "Ahorro No Generado". Both cases show r.razon
    // below.
    if (r.ahorro) {
        const bool confirmado = *r.ahorro == ahorro::EstadoAhorro::Confirmado;
        const QColor color = confirmado ? kVerde : kNaranja;
        QVBoxLayout *c = nullptr;
        auto *caja = piezasCaja::cajaTenida(this, color, &c);
        auto *fila = new QHBoxLayout;
        auto *icono = new QLabel(caja);
        icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::alcancia), 22, oscuro(color)));
        auto *t = textoSeleccionable(confirmado ? QStringLiteral("Ahorro Confirmado: L. ") + formatearNumero(r.montoAhorro)
                                                : QStringLiteral("Ahorro No Generado"),
                                     caja);
        t->setObjectName(QStringLiteral("textoAhorro"));
        t->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(oscuro(color).name()));
        fila->addWidget(icono);
        fila->addWidget(t, 1);
        c->addLayout(fila);
        auto *razon = textoSeleccionable(r.razon, caja);
        razon->setObjectName(QStringLiteral("razonAhorro"));
        razon->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        c->addWidget(razon);
        a.cuerpo->addWidget(caja);
    }
    idCierre();
    auto *ok = botonDialogo(this, QStringLiteral("OK"), "#43A047");
    ok->setDefault(true);
    a.botones->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Digits, then an optional point with up to two decimals; the whole group is optional. "1500.50"
// fits the pattern, and so does an empty field.
QString DialogoPrestamo::patronMonto() { return QStringLiteral("^(\\d+\\.?\\d{0,2})?"); }

DialogoPrestamo::DialogoPrestamo(const QString &vendedor, QWidget *padre) : QDialog(padre) {
    setObjectName(QStringLiteral("dialogoPrestamo"));
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Otorgar Préstamo"),
                                    iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::dinero), 26, QColor(0x8E, 0x24, 0xAA)));
    auto *v = textoSeleccionable(QStringLiteral("Vendedor: ") + vendedor, this);
    v->setObjectName(QStringLiteral("vendedorPrestamo"));
    v->setStyleSheet(QStringLiteral("font-weight: bold;"));
    a.cuerpo->addWidget(v);
    total_ = new QLineEdit(this);
    cuota_ = new QLineEdit(this);
    // Both fields get the same filter and recompute the weeks on every edit.
    for (QLineEdit *e : {total_, cuota_}) {
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        FiltroMonto::instalar(e, patronMonto());
        connect(e, &QLineEdit::textChanged, this, &DialogoPrestamo::calcularSemanas);
    }
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Monto Total del Préstamo *"), total_, false,
                                          QStringLiteral("Ejemplo: 2000 o 3000"),
                                          QLatin1String(piezasCaja::trazos::dinero)));
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Cuota Semanal *"), cuota_, false,
                                          QStringLiteral("Ejemplo: 500, 1000 o 1500"),
                                          QLatin1String(piezasCaja::trazos::pago)));
    QVBoxLayout *c = nullptr;
    auto *caja = piezasCaja::cajaTenida(this, kAzul, &c);
    auto *fila = new QHBoxLayout;
    auto *icono = new QLabel(caja);
    icono->setPixmap(iconos::pixmap(QStringLiteral("calendario"), 20, kAzul));
    lineaSemanas_ = textoSeleccionable(QString(), caja);
    lineaSemanas_->setObjectName(QStringLiteral("lineaSemanas"));
    fila->addWidget(icono);
    fila->addWidget(lineaSemanas_, 1);
    c->addLayout(fila);
    // The weeks box stays hidden until calcularSemanas finds at least one week.
    cajaSemanas_ = caja;
    cajaSemanas_->hide();
    a.cuerpo->addWidget(caja);
    observaciones_ = new QPlainTextEdit(this);
    observaciones_->setTabChangesFocus(true);
    observaciones_->setFixedHeight(observaciones_->fontMetrics().lineSpacing() * 2 + 16);
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Observaciones"), observaciones_, false, {},
                                          QLatin1String(piezasCaja::trazos::nota)));
    setMinimumWidth(420);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *otorgar = botonDialogo(this, QStringLiteral("Otorgar Préstamo"), "#8E24AA");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(otorgar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(otorgar, &QPushButton::clicked, this, &DialogoPrestamo::otorgar);
    total_->setFocus();
}

// Text that does not read as an amount counts as 0.
double DialogoPrestamo::total() const { return montos::leerMonto(total_->text()).value_or(0); }
double DialogoPrestamo::cuota() const { return montos::leerMonto(cuota_->text()).value_or(0); }
// Leading and trailing blanks are dropped from the notes.
QString DialogoPrestamo::observaciones() const { return observaciones_->toPlainText().trimmed(); }

void DialogoPrestamo::calcularSemanas() {
    // The weeks line is shown only for a result of one week or more.
    semanas_ = ahorro::calcularSemanas(total(), cuota());
    lineaSemanas_->setText(QStringLiteral("Se pagará en ") + QString::number(semanas_) + QStringLiteral(" semanas"));
    cajaSemanas_->setVisible(semanas_ >= 1);
}

void DialogoPrestamo::otorgar() {
    // The checks compare whole cents, so the rounding of doubles does not decide them. For
    // example, 2000 and 500 become 200000 and 50000, which pass both checks.
    const std::int64_t t = montos::aCentavos(total());
    const std::int64_t c = montos::aCentavos(cuota());
    // Empty, unreadable or zero fields read as 0 and stop here.
    if (t <= 0 || c <= 0) {
        mostrarError(this, QStringLiteral("Ingresa montos válidos"));
        return;
    }
    // A weekly payment equal to the total passes; only a larger one is refused.
    if (c > t) {
        mostrarError(this, QStringLiteral("La cuota no puede ser mayor al monto total"));
        return;
    }
    accept();
}

}  // namespace caja
