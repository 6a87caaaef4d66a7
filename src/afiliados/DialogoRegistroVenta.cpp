/*
 * Enters or edits one seller's sale for a draw. The dialog holds the sold, prizes, delivered,
 * short and debt-payment amounts, works out the read-only owed and pending figures as the user
 * types, and paints a summary of them. revisarVenta checks the figures against the balance
 * equation and the blocked-seller rules, and pronosticarPago predicts the balance after a debt
 * payment. guardar reads the fields through entrada and runs the check. It shows the rejection, or
 * for a blocked seller first asks for confirmation, and accepts the dialog only when nothing is
 * rejected; the figures stay readable through the dialog's accessors.
 */
#include "afiliados/DialogoRegistroVenta.h"

#include "registros/Montos.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace afiliados {

// Two fixed decimals, with a tiny negative such as -0.001 printed as "0.00" instead of "-0.00", so
// the fields and summary never show a signed zero.
QString dosDecimales(double v) {
    QString t = QString::number(v, 'f', 2);
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    return t;
}

double _toDouble(const QString &texto) {
    // The derived figures may be negative ("-50.00"), so a sign reads too.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // Anything that does not parse, and infinities or NaN, count as 0, so an empty or half-typed
    // field such as "" or "." adds nothing to the sums.
    return ok && std::isfinite(v) ? v : 0;
}

RevisionVenta revisarVenta(const EntradaVenta &e) {
    RevisionVenta r;
    using montos::aCentavos;
    // Works in montos::aCentavos units so that floating-point residue does not break the equation.
    // For example, sold 100, prizes 20, delivered 70 and short 10 give 10000 - 2000 - 7000 - 1000
    // = 0.
    const auto diferencia = aCentavos(e.vendido) - aCentavos(e.premios) - aCentavos(e.entregado) - aCentavos(e.falto);
    // A gap of one unit either way is still accepted; anything larger rejects the sale and quotes
    // both sides of Debe Entregar = Entregado + Faltó.
    if (std::llabs(diferencia) > 1) {
        r.rechazo = QStringLiteral("❌ Inconsistencia en cálculos\n\nLa ecuación debe cumplirse:\nDebe Entregar = Entregado + Faltó\nL")
            + dosDecimales(e.vendido - e.premios) + QStringLiteral(" = L") + dosDecimales(e.entregado) + QStringLiteral(" + L")
            + dosDecimales(e.falto);
        return r;
    }
    // A seller is blocked only when bloqueado is exactly 1 (see entrada). Such a seller may record
    // only a debt payment: sold and prizes must both be zero and the payment above zero. For
    // example, sold 0, prizes 0 and payment 150 pass to the confirmation step.
    if (e.bloqueado) {
        if (aCentavos(e.vendido) > 0 || aCentavos(e.premios) > 0 || aCentavos(e.abono) <= 0) {
            r.rechazo = QStringLiteral("⚠️ VENDEDOR BLOQUEADO\n\nSolo puede registrar pagos de deuda:\n• Venta debe ser L0\n"
                                       "• Premios debe ser L0\n• Debe ingresar un pago de deuda mayor a L0");
            return r;
        }
        // Setting this sends guardar through the payment confirmation before any later rejection
        // is shown.
        r.confirmarPago = true;
    } else if (aCentavos(e.vendido) <= 0) {
        r.rechazo = QStringLiteral("El monto vendido debe ser mayor a 0");
        return r;
    }
    // Checked last and without returning early, so a blocked seller's new entry can carry both
    // confirmarPago and this rejection. guardar then shows the rejection only after the
    // confirmation has been accepted.
    if (e.nueva && !e.sorteoElegido)
        r.rechazo = QStringLiteral("Selecciona un sorteo");
    return r;
}

PronosticoPago pronosticarPago(double saldoActual, double abono, double limiteDeuda) {
    const auto despues = montos::aCentavos(saldoActual) - montos::aCentavos(abono);
    // Still blocked when the balance after the payment stays above the debt limit. For example, a
    // balance of 500, a payment of 200 and a limit of 250 leave 300, which is above 250, so the
    // seller stays blocked.
    return {montos::deCentavos(despues), despues > montos::aCentavos(limiteDeuda)};
}

}  // namespace afiliados

using namespace afiliados;

namespace {

// Anchored only at the start: one or more digits, an optional point and up to two decimals, so no
// sign is allowed in a typed amount.
const QString patronMonto = QStringLiteral("^\\d+\\.?\\d{0,2}");

// Returns the same field, so it can wrap monto() directly. Without focus, eventFilter's select-all
// and the edit flags never apply to it.
QLineEdit *soloLectura(QLineEdit *e, const char *tinte) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(QLatin1String(tinte)));
    return e;
}

}  // namespace

DialogoRegistroVenta::DialogoRegistroVenta(const VendedorAfiliado &vendedor, const QList<HorarioSorteo> &horarios,
                                           std::optional<VentaVendedorAfiliado> venta, QWidget *parent)
    : QDialog(parent), vendedor_(vendedor), horarios_(horarios), nueva_(!venta) {
    setObjectName(QStringLiteral("dialogoRegistroVenta"));
    const ArmazonDialogo a = armarDialogo(this, nueva_ ? QStringLiteral("Registrar Venta") : QStringLiteral("Editar Venta"));
    const QWidget *ventana = parent ? parent->window() : nullptr;
    const int anchoVentana = ventana ? ventana->width() : 800;
    // The form is 500 wide in windows wider than 600, otherwise the window width less 48 but at
    // least 280. For example, a 400-wide window gives 352, and the dialog is pinned at 400. With
    // no parent the width is taken as 800.
    const int ancho = anchoVentana > 600 ? 500 : qMax(280, anchoVentana - 48);
    setMinimumWidth(ancho + 48);
    setMaximumWidth(ancho + 48);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget;
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // Only a new sale picks its draw; an edited sale keeps its own, so sorteo_ stays null and
    // sorteoSeleccionado returns nothing.
    if (nueva_) {
        auto *etiqueta = new QLabel(QStringLiteral("Sorteo *"), contenido);
        sorteo_ = new QComboBox(contenido);
        sorteo_->setAccessibleName(QStringLiteral("Sorteo *"));
        etiqueta->setBuddy(sorteo_);
        for (const HorarioSorteo &h : horarios_)
            sorteo_->addItem(h.nombreCompleto());
        sorteo_->setPlaceholderText(QStringLiteral("Selecciona un sorteo"));
        // No draw is preselected, so the placeholder shows and revisarVenta rejects until the user
        // picks one.
        sorteo_->setCurrentIndex(-1);
        col->addWidget(etiqueta);
        col->addWidget(sorteo_);
    }
    if (vendedor_.bloqueado == 1) {
        // Only the heading is markup. The balance and message text are HTML-escaped and then get
        // their line breaks as <br>, so the rich-text label shows them literally.
        auto *banda = new QLabel(QStringLiteral("⛔ <b>⚠️ VENDEDOR BLOQUEADO POR DEUDA</b><br>")
                                     + (QStringLiteral("Saldo actual: L") + dosDecimales(vendedor_.saldoActual)
                                        + QStringLiteral("\nSolo puede registrar pagos de deuda.\nVenta y Premios deben ser L0."))
                                           .toHtmlEscaped()
                                           .replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                                 contenido);
        banda->setObjectName(QStringLiteral("bandaBloqueado"));
        banda->setWordWrap(true);
        banda->setStyleSheet(QStringLiteral("background: #FFEBEE; color: #B71C1C; border: 1px solid #D32F2F; border-radius: 8px; padding: 10px;"));
        col->addWidget(banda);
    }

    const QString inicial = QStringLiteral("0.00");
    auto *rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(12);
    rejilla->setVerticalSpacing(6);
    // Each field gets its label from its accessible name as a buddy, and gets a grey hint line
    // below only when its "pista" property is non-empty.
    auto poner = [&](QLineEdit *e, int fila, int columna) {
        auto *caja = new QVBoxLayout;
        caja->setSpacing(2);
        auto *l = new QLabel(e->accessibleName(), contenido);
        l->setTextFormat(Qt::PlainText);
        l->setBuddy(e);
        caja->addWidget(l);
        caja->addWidget(e);
        if (!e->property("pista").toString().isEmpty()) {
            auto *p = new QLabel(e->property("pista").toString(), contenido);
            p->setTextFormat(Qt::PlainText);
            p->setStyleSheet(QStringLiteral("color: #757575; font-size: 8pt;"));
            caja->addWidget(p);
        }
        rejilla->addLayout(caja, fila, columna);
    };
    vendido_ = monto(QStringLiteral("Monto Vendido *"), venta ? dosDecimales(venta->montoVendido) : inicial);
    premios_ = monto(QStringLiteral("Premios *"), venta ? dosDecimales(venta->montoPremios) : inicial);
    debe_ = soloLectura(monto(QStringLiteral("Debe Entregar"),
                              venta ? dosDecimales(venta->montoVendido - venta->montoPremios) : inicial),
                        "#E3F2FD");
    entregado_ = monto(QStringLiteral("Entregado *"), venta ? dosDecimales(venta->montoEntregado) : inicial);
    // When editing, the short amount is derived from the stored figures rather than stored itself:
    // sold - prizes - delivered. The pending balance below subtracts the stored debt payment from
    // that.
    falto_ = monto(QStringLiteral("Faltó *"),
                   venta ? dosDecimales(venta->montoVendido - venta->montoPremios - venta->montoEntregado) : inicial,
                   QStringLiteral("Lo que no entregó"));
    abono_ = monto(QStringLiteral("Abono Deuda"), venta ? dosDecimales(venta->pagoSaldoAtrasado) : inicial,
                   QStringLiteral("Deuda normal"));
    pendiente_ = soloLectura(
        monto(QStringLiteral("Saldo Pendiente Total"),
              venta ? dosDecimales(venta->montoVendido - venta->montoPremios - venta->montoEntregado - venta->pagoSaldoAtrasado)
                    : inicial),
        "#FFF3E0");
    // The two derived read-only fields lose the amount validator because their values may be
    // negative, which patronMonto would not accept.
    for (QLineEdit *e : {debe_, pendiente_})
        e->setValidator(nullptr);
    poner(vendido_, 0, 0);
    poner(premios_, 0, 1);
    poner(debe_, 1, 0);
    poner(entregado_, 1, 1);
    poner(falto_, 2, 0);
    poner(abono_, 2, 1);
    poner(pendiente_, 3, 0);
    col->addLayout(rejilla);

    auto *resumen = new QFrame(contenido);
    resumen->setObjectName(QStringLiteral("resumenCalculado"));
    resumen->setStyleSheet(QStringLiteral("#resumenCalculado { background: #FAFAFA; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *rc = new QGridLayout(resumen);
    auto *tituloResumen = new QLabel(QStringLiteral("📊 Resumen Calculado:"), resumen);
    tituloResumen->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rc->addWidget(tituloResumen, 0, 0, 1, 2);
    auto filaResumen = [&](int fila, const QString &texto) {
        rc->addWidget(new QLabel(texto, resumen), fila, 0);
        auto *v = new QLabel(resumen);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        rc->addWidget(v, fila, 1);
        return v;
    };
    resumenDebe_ = filaResumen(1, QStringLiteral("Debe Entregar:"));
    resumenEntregado_ = filaResumen(2, QStringLiteral("Entregado:"));
    resumenFalto_ = filaResumen(3, QStringLiteral("Faltó:"));
    resumenDebe_->setObjectName(QStringLiteral("resumenDebe"));
    resumenEntregado_->setObjectName(QStringLiteral("resumenEntregado"));
    resumenFalto_->setObjectName(QStringLiteral("resumenFalto"));
    col->addWidget(resumen);

    auto *etiquetaObs = new QLabel(QStringLiteral("Observaciones"), contenido);
    observaciones_ = new QPlainTextEdit(contenido);
    observaciones_->setAccessibleName(QStringLiteral("Observaciones"));
    observaciones_->setTabChangesFocus(true);
    observaciones_->setFixedHeight(observaciones_->fontMetrics().lineSpacing() * 2 + 16);
    observaciones_->setPlainText(venta ? venta->observaciones.value_or(QString()) : QString());
    etiquetaObs->setBuddy(observaciones_);
    col->addWidget(etiquetaObs);
    col->addWidget(observaciones_);
    scroll->setWidget(contenido);
    a.cuerpo->addWidget(scroll, 1);
    const int altoVentana = ventana ? ventana->height() : 800;
    // The scroll area asks for the form's full height, capped at the window height less 220 but
    // never below 240. For example, a 600-high window caps at 380, so a 500-high form scrolls.
    scroll->setMinimumHeight(qMin(contenido->sizeHint().height() + 4, qMax(240, altoVentana - 220)));

    // Sentences capitalised as they are typed.
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = observaciones_->toPlainText();
        QString c = t;
        bool inicio = true;
        // Uppercases the first letter at the start and after '.', '!', '?' or a newline. Any other
        // non-space character, such as a digit, ends the sentence start, so "3 apples" keeps a
        // lowercase a.
        for (int i = 0; i < c.size(); ++i) {
            if (inicio && c[i].isLetter()) {
                c[i] = c[i].toUpper();
                inicio = false;
            } else if (c[i] == QLatin1Char('.') || c[i] == QLatin1Char('!') || c[i] == QLatin1Char('?') || c[i] == QLatin1Char('\n')) {
                inicio = true;
            } else if (!c[i].isSpace()) {
                inicio = false;
            }
        }
        // Text is rewritten only when it changed. The blocker stops setPlainText from re-entering
        // this slot, and the cursor is put back because setPlainText moves it; QChar::toUpper
        // keeps the length, so the old position is still valid.
        if (c != t) {
            QTextCursor cursor = observaciones_->textCursor();
            const int pos = cursor.position();
            const QSignalBlocker b(observaciones_);
            observaciones_->setPlainText(c);
            cursor = observaciones_->textCursor();
            cursor.setPosition(pos);
            observaciones_->setTextCursor(cursor);
        }
    });

    // textEdited fires only on user typing, not on setText, so the figures written by
    // _calcularMontos do not trigger another recalculation.
    for (QLineEdit *e : {vendido_, premios_, abono_})
        connect(e, &QLineEdit::textEdited, this, [this] { _calcularMontos(); });
    // Delivered and short are a pair: whichever the user touched last is kept, and the other is
    // derived from it in _calcularMontos.
    connect(entregado_, &QLineEdit::textEdited, this, [this] {
        editandoEntregado_ = true;
        editandoFalto_ = false;
        _calcularMontos();
    });
    connect(falto_, &QLineEdit::textEdited, this, [this] {
        editandoFalto_ = true;
        editandoEntregado_ = false;
        _calcularMontos();
    });

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(this, nueva_ ? QStringLiteral("Registrar") : QStringLiteral("Guardar"), "#388E3C");
    ok->setObjectName(QStringLiteral("guardarVenta"));
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] { guardar(); });
    _actualizarResumen();
}

QLineEdit *DialogoRegistroVenta::monto(const QString &etiqueta, const QString &texto, const QString &pista) {
    auto *e = new QLineEdit(texto, this);
    e->setObjectName(etiqueta);
    e->setAccessibleName(etiqueta);
    e->setProperty("pista", pista);
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    e->setMinimumHeight(32);
    FiltroMonto::instalar(e, patronMonto, FiltroMonto::Modo::ConservarInicio);
    e->installEventFilter(this);
    return e;
}

bool DialogoRegistroVenta::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::FocusIn) {
        auto *campo = qobject_cast<QLineEdit *>(o);
        // Read-only fields are skipped. Focusing a field counts as choosing it for the
        // delivered/short pair even before anything is typed.
        if (campo && !campo->isReadOnly()) {
            if (campo == entregado_) {
                editandoEntregado_ = true;
                editandoFalto_ = false;
            } else if (campo == falto_) {
                editandoFalto_ = true;
                editandoEntregado_ = false;
            }
            // After the click that gave the focus, so that typing replaces the text.
            QTimer::singleShot(0, campo, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(o, e);
}

namespace {
// A derived figure written into an amount field: it may be negative, which
// the field's filter would cut, so the filter stands aside while it is set.
void fijarCifra(QLineEdit *e, double v) {
    const QValidator *filtro = e->validator();
    e->setValidator(nullptr);
    e->setText(dosDecimales(v));
    e->setValidator(filtro);
}
}  // namespace

void DialogoRegistroVenta::_calcularMontos() {
    // Debe Entregar is always sold minus prizes. Its field has no validator, so a plain setText
    // can show a negative value.
    const double debe = _toDouble(vendido_->text()) - _toDouble(premios_->text());
    debe_->setText(dosDecimales(debe));
    double falto = _toDouble(falto_->text());
    // By default, and whenever the user last worked in short, delivered follows short. For
    // example, sold 100, prizes 20 and short 10 give debe 80 and delivered 70.
    if (!editandoEntregado_)
        fijarCifra(entregado_, debe - falto);
    const double entregado = _toDouble(entregado_->text());
    // When the user last worked in delivered, short follows instead: delivered 75 with debe 80
    // gives short 5. It is read back from the field, so the pending figure uses the same
    // two-decimal value that is shown.
    if (editandoEntregado_ && !editandoFalto_) {
        falto = debe - entregado;
        fijarCifra(falto_, falto);
        falto = _toDouble(falto_->text());
    }
    // Pending balance is short less the debt payment: short 5 and payment 5 leave 0.00, and a
    // larger payment goes negative.
    pendiente_->setText(dosDecimales(falto - _toDouble(abono_->text())));
    _actualizarResumen();
}

void DialogoRegistroVenta::_actualizarResumen() {
    auto pintar = [](QLabel *l, const QLineEdit *e, bool rojoSiNegativo, const char *color) {
        const bool negativo = _toDouble(e->text()) < 0;
        l->setText(QStringLiteral("L ") + e->text());
        // Owed and delivered turn red when negative. Short works the other way round: red normally
        // and green when negative, that is, when more was handed over than owed.
        const char *c = rojoSiNegativo ? (negativo ? "#D32F2F" : color) : (negativo ? "#388E3C" : color);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(QLatin1String(c)));
    };
    pintar(resumenDebe_, debe_, true, "#1976D2");
    pintar(resumenEntregado_, entregado_, true, "#388E3C");
    pintar(resumenFalto_, falto_, false, "#D32F2F");
}

std::optional<HorarioSorteo> DialogoRegistroVenta::sorteoSeleccionado() const {
    // Bounds-checked because the index is -1 before any choice and the combo is null when editing
    // an existing sale.
    if (!sorteo_ || sorteo_->currentIndex() < 0 || sorteo_->currentIndex() >= horarios_.size())
        return std::nullopt;
    return horarios_.at(sorteo_->currentIndex());
}

EntradaVenta DialogoRegistroVenta::entrada() const {
    EntradaVenta e;
    e.vendido = _toDouble(vendido_->text());
    e.premios = _toDouble(premios_->text());
    e.entregado = _toDouble(entregado_->text());
    e.falto = _toDouble(falto_->text());
    e.abono = _toDouble(abono_->text());
    e.nueva = nueva_;
    e.sorteoElegido = sorteoSeleccionado().has_value();
    // Only the exact value 1 blocks, matching the banner shown in the constructor.
    e.bloqueado = vendedor_.bloqueado == 1;
    return e;
}

QString DialogoRegistroVenta::observacionesTexto() const { return observaciones_->toPlainText().trimmed(); }

QCoro::Task<> DialogoRegistroVenta::guardar() {
    // guardando_ is set only while the payment confirmation is open, so a second click on the save
    // button then does nothing instead of opening another confirmation.
    if (guardando_)
        co_return;
    const EntradaVenta e = entrada();
    const RevisionVenta r = revisarVenta(e);
    // Errors are shown over the dialog's parent.
    const QWidget *pantalla = parentWidget();
    // A plain rejection with no confirmation pending stops here and leaves the dialog open for
    // corrections.
    if (r.rechazo && !r.confirmarPago) {
        mostrarError(pantalla, *r.rechazo);
        co_return;
    }
    if (r.confirmarPago) {
        auto *c = new QDialog(this);
        c->setObjectName(QStringLiteral("dialogoConfirmarPago"));
        const ArmazonDialogo a = armarDialogo(c, QStringLiteral("⚠️ Confirmar Pago"));
        auto *nombre = new QLabel(QStringLiteral("Vendedor: ") + vendedor_.nombre, c);
        nombre->setTextFormat(Qt::PlainText);
        nombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
        a.cuerpo->addWidget(nombre);
        auto *saldo = new QLabel(QStringLiteral("Saldo actual: L") + dosDecimales(vendedor_.saldoActual), c);
        saldo->setTextFormat(Qt::PlainText);
        saldo->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        a.cuerpo->addWidget(saldo);
        auto *pago = new QLabel(QStringLiteral("Pago a registrar: L") + dosDecimales(e.abono), c);
        pago->setTextFormat(Qt::PlainText);
        pago->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
        a.cuerpo->addWidget(pago);
        // The colour and note preview whether this payment would bring the balance down to the
        // debt limit.
        const PronosticoPago p = pronosticarPago(vendedor_.saldoActual, e.abono, vendedor_.limiteDeuda);
        auto *despues = new QLabel(QStringLiteral("Saldo después del pago: L") + dosDecimales(p.saldoDespues), c);
        despues->setTextFormat(Qt::PlainText);
        despues->setObjectName(QStringLiteral("saldoDespues"));
        despues->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(p.sigueBloqueado ? QStringLiteral("#D32F2F") : QStringLiteral("#388E3C")));
        a.cuerpo->addWidget(despues);
        auto *nota = new QLabel(p.sigueBloqueado ? QStringLiteral("⚠️ El vendedor seguirá bloqueado después del pago")
                                                 : QStringLiteral("✅ El vendedor se desbloqueará automáticamente"),
                                c);
        nota->setObjectName(QStringLiteral("notaPago"));
        a.cuerpo->addWidget(nota);
        auto *no = botonDialogo(c, QStringLiteral("Cancelar"));
        auto *si = botonDialogo(c, QStringLiteral("Registrar Pago"), colores::verde);
        a.botones->addWidget(no);
        a.botones->addWidget(si);
        connect(no, &QPushButton::clicked, c, &QDialog::reject);
        connect(si, &QPushButton::clicked, c, &QDialog::accept);
        guardando_ = true;
        // The dialog may be destroyed while the confirmation is awaited. The guard returns before
        // any member is touched in that case.
        QPointer<DialogoRegistroVenta> self(this);
        const int respuesta = co_await mostrarDialogo(c);
        if (!self)
            co_return;
        guardando_ = false;
        if (respuesta != QDialog::Accepted)
            co_return;
        // A rejection raised alongside the confirmation, such as a missing draw on a new entry, is
        // reported only after the payment is confirmed, and the dialog stays open.
        if (r.rechazo) {
            mostrarError(pantalla, *r.rechazo);
            co_return;
        }
    }
    accept();
}
