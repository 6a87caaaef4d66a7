/*
 * Builds the dialogs behind each loan card (register a payment, restructure a loan, list a loan's
 * payments, edit one payment) plus a read-only date field that asks for a picker. The payment,
 * restructuring and edit dialogs derive from DialogoEnvio: their confirm button runs its checks,
 * if any, then calls confirmado(), and the caller reads the typed values through accessors such as
 * monto(), fechaEnvio() and cambios(). The history dialog is a plain QDialog: it closes with
 * accept() after storing in accion_ and pago_ which payment was picked and whether to edit or
 * delete it. When an eliminar_ callback is set, a confirmed deletion instead runs that callback
 * and leaves the dialog open. The anonymous helpers place each labelled field inside a scroll
 * area.
 */
#include "ahorros/ReportesPrestamosDialogos.h"

#include "ahorros/ReportesPrestamosPiezas.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "widgets/Accesibles.h"
#include "widgets/BarraMensajes.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroDigitos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/SelectorFecha.h"
#include "widgets/TextoLiteral.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;

namespace prestamos {

namespace {

// Display format for the date field only; the dates sent out use yyyy-MM-dd in fechaEnvio().
const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");

// The body of a dialog inside a scroll area, so a small window still reaches
// every field.
QVBoxLayout *cuerpoDesplazable(QDialog *d, QVBoxLayout *cuerpo, int ancho = 0) {
    // The area is added to cuerpo, but callers get back the interior layout, so fields must go
    // into the returned layout to scroll.
    auto *area = new QScrollArea(d);
    // Resizable so the interior follows the area's width instead of keeping its own size hint.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(area);
    auto *v = new QVBoxLayout(interior);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    area->setWidget(interior);
    // An ancho of 0, the default, leaves the area's minimum width alone.
    if (ancho > 0)
        area->setMinimumWidth(ancho);
    cuerpo->addWidget(area);
    return v;
}

// A field under its visible label, the label being its accessible name.
template<typename W>
W *campo(QVBoxLayout *v, QWidget *padre, const QString &etiqueta, const QString &icono = {}) {
    auto *l = new QLabel(etiqueta, padre);
    l->setTextFormat(Qt::PlainText);
    auto *w = new W(padre);
    // The buddy lets the label's mnemonic move focus to the field.
    l->setBuddy(w);
    w->setAccessibleName(etiqueta);
    // Only line edits, CampoFecha included, can take a leading icon; for QComboBox or
    // QPlainTextEdit the icon argument is ignored.
    if constexpr (std::is_same_v<W, QLineEdit> || std::is_base_of_v<QLineEdit, W>) {
        if (!icono.isEmpty())
            accesibles::iconoAlInicio(w, iconos::icono(icono));
    }
    v->addWidget(l);
    v->addWidget(w);
    return w;
}

QPlainTextEdit *campoObservaciones(QVBoxLayout *v, QWidget *padre, const QString &etiqueta) {
    auto *o = campo<QPlainTextEdit>(v, padre, etiqueta);
    // Tab leaves the box instead of inserting a tab character, so keyboard users can go on to the
    // buttons.
    o->setTabChangesFocus(true);
    // Two text lines plus 14 px of frame and margin; with a line spacing of 16 px the box is
    // 16*2+14 = 46 px high.
    o->setFixedHeight(o->fontMetrics().lineSpacing() * 2 + 14);
    return o;
}

// Plain text by default; callers that need bold escape their data first and then switch the
// returned label to rich text.
QLabel *linea(QVBoxLayout *v, QWidget *padre, const QString &texto, const QString &estilo, const QString &nombre = {}) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(estilo);
    l->setWordWrap(true);
    // The object name, when given, lets the label be found with findChild.
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    v->addWidget(l);
    return l;
}

// An unreadable amount becomes 0, which registrar() and guardar() reject because it is not above
// zero cents.
double leerMontoOCero(const QString &t) { return montos::leerMonto(t).value_or(0.0); }

}  // namespace

// One or more digits, an optional dot and up to two decimals, anchored only at the start: "1500.5"
// matches, ".5" does not.
QString patronMontoPrestamo() { return QStringLiteral("^\\d+\\.?\\d{0,2}"); }

// ---- Date field ----------------------------------------------------------------

CampoFecha::CampoFecha(QWidget *parent) : QLineEdit(parent) {
    // Read-only, so the date changes only through fijarFecha and fecha_ always matches the shown
    // text.
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    accesibles::iconoAlInicio(this, iconos::icono(QStringLiteral("calendario")));
}

void CampoFecha::fijarFecha(const QDate &d) {
    // fecha_ is the value read back by fecha(); the text is display only.
    fecha_ = d;
    setText(d.toString(kFormatoDia));
}

void CampoFecha::mouseReleaseEvent(QMouseEvent *e) {
    // The base handler runs first so the normal cursor and selection handling is kept; only a
    // left-button release asks for the picker.
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        emit pedido();
}

void CampoFecha::keyPressEvent(QKeyEvent *e) {
    // Space, Return and Enter open the picker from the keyboard and are consumed; any other key
    // reaches QLineEdit.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit pedido();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- Payment -------------------------------------------------------------------

DialogoAbonoPrestamo::DialogoAbonoPrestamo(const Json &prestamo, bool independiente, Aviso aviso, QWidget *parent)
    : DialogoEnvio(parent), prestamo_(prestamo), independiente_(independiente), aviso_(std::move(aviso)) {
    setObjectName(QStringLiteral("dialogoAbono"));
    const QColor verde(colores::verde);
    // Independent loans get the "Manual" title; both kinds use the same fields.
    auto a = armarDialogo(this, independiente ? QStringLiteral("Registrar Abono Manual") : QStringLiteral("Registrar Abono"),
                          iconos::pixmap(QStringLiteral("dinero"), 24, verde));
    QVBoxLayout *v = cuerpoDesplazable(this, a.cuerpo);
    // The vendor name is HTML-escaped before the label turns rich text, so a name with "<" shows
    // literally instead of as markup.
    linea(v, this, QStringLiteral("Vendedor: <b>%1</b>").arg(texto(prestamo, "vendedor_nombre").toHtmlEscaped()), {})
        ->setTextFormat(Qt::RichText);
    linea(v, this,
          (independiente ? QStringLiteral("Saldo pendiente: ") : QStringLiteral("Saldo: ")) +
              formatCurrency(numero(prestamo, "saldo_pendiente")),
          QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(colores::naranja)), QStringLiteral("saldoAbono"));
    monto_ = campo<QLineEdit>(v, this, QStringLiteral("Monto del Abono *"), QStringLiteral("dinero"));
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Same amount pattern as the edit and restructuring dialogs.
    FiltroMonto::instalar(monto_, patronMontoPrestamo(), FiltroMonto::Modo::ConservarInicio);
    fecha_ = campo<CampoFecha>(v, this, QStringLiteral("Fecha del Abono *"));
    // Starts on today's date.
    fecha_->fijarFecha(reloj::hoy());
    // The returned task is not kept; elegirFecha guards itself with a QPointer across its await.
    connect(fecha_, &CampoFecha::pedido, this, [this] { elegirFecha(); });
    observaciones_ = campoObservaciones(v, this, QStringLiteral("Observaciones"));
    // The "Opcional" hint appears only for independent loans, whose empty remarks are replaced by
    // a default in observacionesEnvio().
    if (independiente)
        linea(v, this, QStringLiteral("Opcional"), QStringLiteral("color: #757575; font-size: 11px;"));

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *registrarB = botonDialogo(this, QStringLiteral("Registrar Abono"), colores::verde);
    cancelar_ = cancelar;
    confirmar_ = registrarB;
    a.botones->addWidget(cancelar);
    a.botones->addWidget(registrarB);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The button goes through registrar()'s checks; confirmado() is reached only if they pass.
    connect(registrarB, &QPushButton::clicked, this, &DialogoAbonoPrestamo::registrar);
    monto_->setFocus();
}

double DialogoAbonoPrestamo::monto() const { return leerMontoOCero(monto_->text()); }

QString DialogoAbonoPrestamo::fechaEnvio() const { return fecha_->fecha().toString(QStringLiteral("yyyy-MM-dd")); }

QString DialogoAbonoPrestamo::observacionesEnvio() const {
    const QString t = observaciones_->toPlainText().trimmed();
    // For independent loans empty remarks are sent as "Abono manual"; otherwise the trimmed text,
    // possibly empty, is sent.
    return independiente_ && t.isEmpty() ? QStringLiteral("Abono manual") : t;
}

void DialogoAbonoPrestamo::registrar() {
    const double m = monto();
    // Comparing whole cents means typing "0" or "0.00" gives 0 and is refused.
    if (montos::aCentavos(m) <= 0) {
        aviso_(QStringLiteral("Ingresa un monto válido"));
        return;
    }
    // Only independent loans cap the payment: with a balance of 250.50, typing 250.51 gives 25051
    // > 25050 cents and is refused.
    if (independiente_ && montos::aCentavos(m) > montos::aCentavos(numero(prestamo_, "saldo_pendiente"))) {
        aviso_(QStringLiteral("El monto no puede ser mayor al saldo pendiente"));
        return;
    }
    confirmado();
}

QCoro::Task<> DialogoAbonoPrestamo::elegirFecha() {
    // The dialog can be closed while the picker is awaited; the QPointer turns null then, so
    // fecha_ is not touched after destruction.
    QPointer<DialogoAbonoPrestamo> self(this);
    OpcionesFecha op;
    op.inicial = fecha_->fecha();
    // The picker is limited to the range from primerDia() to ultimoDia().
    op.primero = primerDia();
    op.ultimo = ultimoDia();
    op.nombre = QStringLiteral("Fecha del Abono");
    const std::optional<QDate> d = co_await seleccionarFecha(this, op);
    // A cancelled picker yields no date and leaves the current one.
    if (self && d)
        fecha_->fijarFecha(*d);
}

// ---- Restructuring -------------------------------------------------------------

DialogoRestructurarPrestamo::DialogoRestructurarPrestamo(const Json &prestamo, QWidget *parent) : DialogoEnvio(parent) {
    setObjectName(QStringLiteral("dialogoRestructurar"));
    // The same deep orange as the "#E64A19" save button below.
    const QColor naranjaProfundo(0xE6, 0x4A, 0x19);
    auto a = armarDialogo(this, QStringLiteral("Restructurar — ") + texto(prestamo, "vendedor_nombre"),
                          iconos::pixmap(QStringLiteral("engrane"), 24, naranjaProfundo));
    // When armarDialogo's title label is found, a long vendor name is elided to 400 px and the
    // full title moves to the tooltip.
    if (auto *t = findChild<QLabel *>(QStringLiteral("tituloDialogo"))) {
        // One line, cut with an ellipsis when the name is long.
        const QString completo = t->text();
        t->setText(t->fontMetrics().elidedText(completo, Qt::ElideRight, 400));
        t->setToolTip(ayudaLiteral(completo));
    }
    // Minimum width 480 keeps the restructuring fields readable.
    QVBoxLayout *v = cuerpoDesplazable(this, a.cuerpo, 480);
    findChild<QScrollArea *>()->setMinimumHeight(520);
    // Must be set before the _buildCampoRestructura calls below, which add their fields to
    // columna_.
    columna_ = v;
    auto *caja = new QLabel(QStringLiteral("Solo admin. Los valores se guardan tal cual los ingreses."), this);
    caja->setWordWrap(true);
    caja->setObjectName(QStringLiteral("avisoRestructura"));
    caja->setStyleSheet(QStringLiteral("background: #FBE9E7; color: #BF360C; border: 1px solid #FFAB91;"
                                       " border-radius: 6px; padding: 8px;"));
    v->addWidget(caja);
    total_ = _buildCampoRestructura(QStringLiteral("Monto Total del Préstamo"), texto(prestamo, "monto_total"));
    cuota_ = _buildCampoRestructura(QStringLiteral("Cuota Semanal"), texto(prestamo, "monto_cuota_semanal"));
    // The week counts pass entero = true and get a digits-only filter; the money fields use the
    // amount pattern.
    semanas_ = _buildCampoRestructura(QStringLiteral("Total de Semanas"), texto(prestamo, "total_semanas"), true);
    auto *div = new QFrame(this);
    div->setFrameShape(QFrame::HLine);
    v->addWidget(div);
    saldo_ = _buildCampoRestructura(QStringLiteral("Saldo Pendiente"), texto(prestamo, "saldo_pendiente"));
    pagado_ = _buildCampoRestructura(QStringLiteral("Monto Pagado"), texto(prestamo, "monto_pagado"));
    pagadas_ = _buildCampoRestructura(QStringLiteral("Semanas Pagadas"), texto(prestamo, "semanas_pagadas"), true);
    observaciones_ = campoObservaciones(v, this, QStringLiteral("Concepto / Observaciones"));
    // Prefilled with the loan's current remarks so saving unchanged keeps them.
    observaciones_->setPlainText(texto(prestamo, "observaciones"));

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *guardar = botonDialogo(this, QStringLiteral("Guardar Cambios"), "#E64A19");
    cancelar_ = cancelar;
    confirmar_ = guardar;
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is checked: the figures are saved as typed.
    connect(guardar, &QPushButton::clicked, this, [this] { confirmado(); });
}

QLineEdit *DialogoRestructurarPrestamo::_buildCampoRestructura(const QString &label, const QString &valor, bool entero) {
    // Uses columna_, so it only works after the constructor has set it.
    auto *e = campo<QLineEdit>(columna_, this, label);
    if (entero) {
        FiltroDigitos::instalar(e);
        e->setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        FiltroMonto::instalar(e, patronMontoPrestamo(), FiltroMonto::Modo::ConservarInicio);
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    // The loan's own figure, passed through the field's filter like typing.
    e->setText(valor);
    if (e->text() != valor) {
        QString t = valor;
        int pos = int(t.size());
        e->validator()->validate(t, pos);
        e->setText(t);
    }
    return e;
}

DataSource::CambiosPrestamo DialogoRestructurarPrestamo::cambios() const {
    // decimal gives no value for unreadable text instead of 0, so an emptied field leaves its
    // change unset.
    const auto decimal = [](const QLineEdit *e) { return montos::leerMonto(e->text()); };
    const auto entero = [](const QLineEdit *e) -> std::optional<qint64> {
        bool ok = false;
        // Trimmed, then parsed whole: "12" gives 12, while "" or "12.5" fail and leave the field
        // unset.
        const qint64 v = e->text().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    };
    DataSource::CambiosPrestamo c;
    c.montoTotal = decimal(total_);
    c.montoCuotaSemanal = decimal(cuota_);
    c.totalSemanas = entero(semanas_);
    c.saldoPendiente = decimal(saldo_);
    c.montoPagado = decimal(pagado_);
    c.semanasPagadas = entero(pagadas_);
    const QString obs = observaciones_->toPlainText().trimmed();
    // Empty remarks leave observaciones unset rather than sending an empty string.
    if (!obs.isEmpty())
        c.observaciones = obs;
    return c;
}

// ---- History -------------------------------------------------------------------

DialogoHistorialPagos::DialogoHistorialPagos(const Json &prestamo, const Json &pagos, bool independiente, bool esMaster,
                                             QWidget *parent)
    : QDialog(parent), independiente_(independiente) {
    setObjectName(QStringLiteral("dialogoHistorial"));
    auto a = armarDialogo(this, QStringLiteral("Historial de Pagos"),
                          iconos::pixmap(QStringLiteral("reloj"), 24, QColor(0x7B, 0x1F, 0xA2)));
    auto *caja = new QWidget(this);
    // A fixed 520x420 box, so the dialog has the same size whatever the number of payments.
    caja->setFixedSize(520, 420);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(0, 0, 0, 0);
    a.cuerpo->addWidget(caja);
    linea(v, caja, QStringLiteral("Vendedor: <b>%1</b>").arg(texto(prestamo, "vendedor_nombre").toHtmlEscaped()), {})
        ->setTextFormat(Qt::RichText);
    linea(v, caja, QStringLiteral("Total pagado: ") + formatCurrency(numero(prestamo, "monto_pagado")),
          QStringLiteral("color: %1; font-weight: 600;").arg(QLatin1String(colores::verde)), QStringLiteral("totalPagado"));
    auto *div = new QFrame(caja);
    div->setFrameShape(QFrame::HLine);
    v->addWidget(div);

    // A non-array reply or an empty list shows the "No hay pagos registrados" label instead of
    // rows.
    if (!pagos.is_array() || pagos.empty()) {
        auto *vacio = new QLabel(QStringLiteral("No hay pagos registrados"), caja);
        vacio->setObjectName(QStringLiteral("sinPagos"));
        vacio->setAlignment(Qt::AlignCenter);
        v->addWidget(vacio, 1);
    } else {
        auto *area = new QScrollArea(caja);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto *lista = new QWidget(area);
        auto *lv = new QVBoxLayout(lista);
        lv->setContentsMargins(0, 0, 6, 0);
        for (const Json &pago : pagos) {
            // Rows without an object or a tipo_pago key give tipoPago a null value.
            const TipoPago tipo = tipoPago(pago.is_object() && pago.contains("tipo_pago") ? pago["tipo_pago"] : Json(),
                                           independiente);
            auto *fila = new QFrame(lista);
            fila->setObjectName(QStringLiteral("filaPago"));
            fila->setStyleSheet(QStringLiteral("#filaPago { border: 1px solid #E0E0E0; border-radius: 6px; background: white; }"));
            auto *h = new QHBoxLayout(fila);
            auto *insignia = new QLabel(fila);
            insignia->setFixedSize(36, 36);
            insignia->setAlignment(Qt::AlignCenter);
            insignia->setPixmap(iconos::pixmap(tipo.icono, 20, tipo.color));
            QColor fondo = tipo.color;
            fondo.setAlphaF(0.15f);
            // Alpha 38 of 255 is about 15%, the same share as setAlphaF(0.15) above; only the RGB
            // of fondo is read.
            insignia->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,38); border-radius: 18px;")
                                        .arg(fondo.red())
                                        .arg(fondo.green())
                                        .arg(fondo.blue()));
            h->addWidget(insignia);
            auto *col = new QVBoxLayout;
            auto *monto = new QLabel(formatCurrency(numero(pago, "monto_pago")), fila);
            monto->setTextFormat(Qt::PlainText);
            monto->setStyleSheet(QStringLiteral("font-weight: bold;"));
            monto->setObjectName(QStringLiteral("montoPago"));
            col->addWidget(monto);
            auto *et = new QLabel(tipo.etiqueta, fila);
            et->setTextFormat(Qt::PlainText);
            et->setObjectName(QStringLiteral("tipoPago"));
            et->setStyleSheet(QStringLiteral("color: %1;").arg(tipo.color.name()));
            col->addWidget(et);
            auto *fe = new QLabel(textoFechaPago(texto(pago, "fecha_pago")), fila);
            fe->setTextFormat(Qt::PlainText);
            fe->setObjectName(QStringLiteral("fechaPago"));
            fe->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
            col->addWidget(fe);
            const QString obs = texto(pago, "observaciones");
            if (!obs.isEmpty()) {
                auto *o = new QLabel(obs, fila);
                o->setTextFormat(Qt::PlainText);
                o->setWordWrap(true);
                o->setStyleSheet(QStringLiteral("color: #757575; font-size: 10px;"));
                col->addWidget(o);
            }
            h->addLayout(col, 1);
            // Only master users get edit and delete buttons; others see at most a note icon.
            if (esMaster) {
                auto *editar = new QToolButton(fila);
                editar->setIcon(iconos::icono(QStringLiteral("lista"), QColor(colores::azul)));
                editar->setToolTip(QStringLiteral("Editar pago"));
                editar->setAccessibleName(QStringLiteral("Editar pago"));
                editar->setAutoRaise(true);
                auto *borrar = new QToolButton(fila);
                borrar->setIcon(iconos::icono(QStringLiteral("anular"), QColor(colores::rojo)));
                borrar->setToolTip(QStringLiteral("Eliminar pago"));
                borrar->setAccessibleName(QStringLiteral("Eliminar pago"));
                borrar->setAutoRaise(true);
                h->addWidget(editar);
                h->addWidget(borrar);
                botones_ << editar << borrar;
                // Only payments whose id reads non-zero get an entry in botonesEliminar_, keyed by
                // that id.
                if (const qint64 id = entero(pago, "id"))
                    botonesEliminar_.insert(id, borrar);
                // Edit closes the history with accept(), leaving Accion::Editar and a copy of the
                // payment for the caller.
                connect(editar, &QToolButton::clicked, this, [this, pago] {
                    accion_ = Accion::Editar;
                    pago_ = pago;
                    accept();
                });
                // Delete does not close at once; it first asks for confirmation in
                // confirmarEliminar.
                connect(borrar, &QToolButton::clicked, this, [this, pago] { confirmarEliminar(pago); });
            } else if (!obs.isEmpty()) {
                // A note sign, not a button: its tooltip is the remark.
                auto *nota = new QLabel(fila);
                nota->setObjectName(QStringLiteral("notaPago"));
                nota->setPixmap(iconos::pixmap(QStringLiteral("info"), 18, QColor(0x9E, 0x9E, 0x9E)));
                nota->setToolTip(ayudaLiteral(obs));
                h->addWidget(nota);
            }
            lv->addWidget(fila);
        }
        lv->addStretch();
        area->setWidget(lista);
        v->addWidget(area, 1);
    }

    auto *cerrar = botonDialogo(this, QStringLiteral("Cerrar"));
    a.botones->addWidget(cerrar);
    botones_ << cerrar;
    // The frame's own minimum width must not cut the fixed box.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

QString DialogoHistorialPagos::preguntaEliminar(const Json &pago, bool independiente) {
    // Builds "¿Eliminar pago de <amount> del <date>?", with the amount from formatCurrency and the
    // date from textoFechaPago.
    QString q = QStringLiteral("¿Eliminar pago de ") + formatCurrency(numero(pago, "monto_pago")) +
                QStringLiteral(" del ") + textoFechaPago(texto(pago, "fecha_pago")) + QStringLiteral("?");
    // Independent loans add a line warning that the loan's balance will change.
    if (independiente)
        q += QStringLiteral("\nEsto ajustará el saldo del préstamo.");
    return q;
}

QCoro::Task<> DialogoHistorialPagos::confirmarEliminar(Json pago) {
    // The history dialog can be closed while the confirmation is shown; the QPointer shows that
    // after the await.
    QPointer<DialogoHistorialPagos> self(this);
    // The deletion starts on the click itself: resumed later, this code
    // could find the first deletion of the payment already ended and send a
    // second one that was confirmed while it ran.
    std::function<void()> alConfirmar;
    // Only with an eliminar_ callback does the confirmation itself run the deletion.
    if (eliminar_)
        alConfirmar = [this, pago] { eliminar_(pago); };
    auto *c = new ConfirmacionDialog(QStringLiteral("Eliminar pago"), preguntaEliminar(pago, independiente_),
                                     QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), std::move(alConfirmar), {},
                                     this);
    c->setObjectName(QStringLiteral("confirmarEliminarPago"));
    QPointer<ConfirmacionDialog> guardia(c);
    std::optional<bool> respuesta;
    // respuesta lives in this coroutine frame and is filled when the confirmation finishes, before
    // the await below resumes.
    connect(c, &QDialog::finished, c, [c, &respuesta] { respuesta = c->respuesta(); });
    co_await mostrarDialogo(c);
    // Nothing more to do if the dialog is gone, the answer was not yes, or the deletion already
    // went to eliminar_.
    if (!self || respuesta != true || eliminar_)
        co_return;
    // Without a callback the dialog closes with Accion::Eliminar and the payment, for the caller
    // to send the deletion.
    accion_ = Accion::Eliminar;
    pago_ = std::move(pago);
    accept();
}

// ---- Payment edit --------------------------------------------------------------

DialogoEditarPago::DialogoEditarPago(const Json &pago, const Json &prestamo, bool independiente, Aviso aviso,
                                     QWidget *parent)
    : DialogoEnvio(parent), aviso_(std::move(aviso)) {
    setObjectName(QStringLiteral("dialogoEditarPago"));
    auto a = armarDialogo(this, QStringLiteral("Editar Pago"),
                          iconos::pixmap(QStringLiteral("lista"), 24, QColor(colores::azul)));
    QVBoxLayout *v = cuerpoDesplazable(this, a.cuerpo);
    linea(v, this, QStringLiteral("Vendedor: <b>%1</b>").arg(texto(prestamo, "vendedor_nombre").toHtmlEscaped()), {})
        ->setTextFormat(Qt::RichText);
    monto_ = campo<QLineEdit>(v, this, QStringLiteral("Monto *"), QStringLiteral("dinero"));
    FiltroMonto::instalar(monto_, patronMontoPrestamo(), FiltroMonto::Modo::ConservarInicio);
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Prefilled with the stored amount as text, so the validator sees the server's own format.
    monto_->setText(texto(pago, "monto_pago"));
    fecha_ = campo<CampoFecha>(v, this, QStringLiteral("Fecha *"));
    // fechaInicialEdicion turns the stored date text into the starting date.
    fecha_->fijarFecha(fechaInicialEdicion(texto(pago, "fecha_pago")));
    connect(fecha_, &CampoFecha::pedido, this, [this] { elegirFecha(); });

    tipo_ = campo<QComboBox>(v, this, QStringLiteral("Tipo de pago"));
    // Independent loans offer three payment kinds, the others two; each item's data is the code
    // that is sent.
    if (independiente) {
        tipo_->addItem(QStringLiteral("Cuota automática"), QStringLiteral("cuota_automatica"));
        tipo_->addItem(QStringLiteral("Abono manual"), QStringLiteral("abono_manual"));
        tipo_->addItem(QStringLiteral("Primer pago"), QStringLiteral("primer_pago"));
    } else {
        tipo_->addItem(QStringLiteral("Cuota semanal"), QStringLiteral("cuota_semanal"));
        tipo_->addItem(QStringLiteral("Abono manual"), QStringLiteral("abono_manual"));
    }
    QString propio = texto(pago, "tipo_pago");
    // A payment without a kind is treated as abono_manual.
    if (propio.isEmpty())
        propio = QStringLiteral("abono_manual");
    int i = tipo_->findData(propio);
    // A kind missing from the list is added at the top and selected, so saving without touching
    // the box sends it unchanged.
    if (i < 0) {
        // The payment's own kind stays shown and is kept unless another is picked.
        const TipoPago conocido = tipoPago(Json(propio.toStdString()), independiente);
        // A kind that tipoPago labels "Abono manual" is shown by its raw code instead, so it
        // cannot be mistaken for the real manual-payment item.
        const bool sinEtiqueta = conocido.etiqueta == QLatin1String("Abono manual");
        tipo_->insertItem(0, sinEtiqueta ? propio : conocido.etiqueta, propio);
        i = 0;
    }
    tipo_->setCurrentIndex(i);
    observaciones_ = campoObservaciones(v, this, QStringLiteral("Observaciones"));
    observaciones_->setPlainText(texto(pago, "observaciones"));

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *guardarB = botonDialogo(this, QStringLiteral("Guardar"), colores::azul);
    cancelar_ = cancelar;
    confirmar_ = guardarB;
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardarB);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardarB, &QPushButton::clicked, this, &DialogoEditarPago::guardar);
}

double DialogoEditarPago::monto() const { return leerMontoOCero(monto_->text()); }
QString DialogoEditarPago::fechaEnvio() const { return fecha_->fecha().toString(QStringLiteral("yyyy-MM-dd")); }
// Sends the selected item's code, not its label.
QString DialogoEditarPago::tipoEnvio() const { return tipo_->currentData().toString(); }
QString DialogoEditarPago::observacionesEnvio() const { return observaciones_->toPlainText().trimmed(); }

void DialogoEditarPago::guardar() {
    // Only a positive amount is required here; unlike the payment dialog, no balance limit is
    // checked.
    if (montos::aCentavos(monto()) <= 0) {
        aviso_(QStringLiteral("Monto inválido"));
        return;
    }
    confirmado();
}

QCoro::Task<> DialogoEditarPago::elegirFecha() {
    // Same QPointer guard as the payment dialog's picker: the dialog may close while the picker is
    // awaited.
    QPointer<DialogoEditarPago> self(this);
    OpcionesFecha op;
    op.inicial = fecha_->fecha();
    op.primero = primerDia();
    op.ultimo = ultimoDia();
    op.nombre = QStringLiteral("Fecha");
    const std::optional<QDate> d = co_await seleccionarFecha(this, op);
    // A cancelled picker leaves the payment's date unchanged.
    if (self && d)
        fecha_->fijarFecha(*d);
}

}  // namespace prestamos
