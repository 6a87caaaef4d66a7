/*
 * Shows the deposits and withdrawals a vendor recorded on one box opening and lets each one be
 * deleted. A stacked body switches between a spinner, a scrolling list of cards and an empty or
 * error message. _redibujar rebuilds the totals and the cards from acciones_ after every change of
 * data or loading state. cargarMovimientos fills acciones_ from the server, and eliminarMovimiento
 * confirms, deletes through eliminacion_, marks the change and reloads. That Escritura blocks the
 * close controls and every card's delete button while a deletion is pending, and is given
 * cargarMovimientos as its reload.
 */
#include "usuarios/DialogoAccionesPuntoVenta.h"

#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "servidor/Familias.h"
#include "shell/Navegador.h"
#include "usuarios/DataSourceAccionesPV.h"
#include "widgets/BarraMensajes.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using servidor::Json;

namespace {

// Compared exactly: an action of any other type counts toward neither total yet is drawn and
// confirmed as a withdrawal.
const QString kDeposito = QStringLiteral("DEPOSITO");

QString tipoDe(const Json &a) {
    const auto it = a.find("tipo");
    return it != a.end() && it->is_string() ? lector::q(it->get<std::string>()) : QString();
}

// A missing or non-string value gives an empty text, so a numeric "concepto" or "fecha_hora"
// counts as absent.
QString textoDe(const Json &a, const char *clave) {
    const auto it = a.find(clave);
    return it != a.end() && it->is_string() ? lector::q(it->get<std::string>()) : QString();
}

// "dd/MM/yyyy HH:mm" of the registration time; "--" without one; a text
// that is no date and time shows as it came.
QString momento(const Json &a) {
    const QString t = textoDe(a, "fecha_hora").trimmed();
    if (t.isEmpty())
        return QStringLiteral("--");
    QString iso = t;
    // A stamp with a space between date and time becomes ISO by swapping the space for 'T'; forms
    // without and with milliseconds are both tried.
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime d = QDateTime::fromString(iso, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // A text that cannot be parsed is shown as received rather than hidden.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : t;
}

// Adds one summary box to the row with equal stretch and returns its amount label, which
// _redibujar fills and colors.
QLabel *total(QWidget *padre, QHBoxLayout *fila, const QString &caption, const QColor &icono, const QString &nombre) {
    auto *w = new QFrame(padre);
    w->setStyleSheet(QStringLiteral("QFrame { background: #F5F5F5; border-radius: 8px; }"));
    auto *v = new QVBoxLayout(w);
    auto *cab = new QHBoxLayout;
    auto *marca = new QLabel(w);
    marca->setPixmap(iconos::pixmap(QStringLiteral("dinero"), 16, icono));
    cab->addWidget(marca);
    auto *c = new QLabel(caption, w);
    c->setTextFormat(Qt::PlainText);
    c->setStyleSheet(QStringLiteral("color: #616161;"));
    cab->addWidget(c, 1);
    v->addLayout(cab);
    auto *m = new QLabel(w);
    m->setObjectName(nombre);
    m->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    v->addWidget(m);
    fila->addWidget(w, 1);
    return m;
}

}  // namespace

DialogoAccionesPuntoVenta::DialogoAccionesPuntoVenta(qint64 usuarioId, qint64 idApertura, const QString &usuario,
                                                     QWidget *parent)
    : DialogoHistorial(parent), usuarioId_(usuarioId), idApertura_(idApertura) {
    setObjectName(QStringLiteral("dialogoAccionesPuntoVenta"));
    setWindowTitle(QStringLiteral("Acciones del Punto de Venta"));
    // The width is fixed at 600, and the height may grow up to 700 from the initial 560.
    setFixedWidth(600);
    setMaximumHeight(700);
    resize(600, 560);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(10);

    auto *cabecera = new QFrame(this);
    cabecera->setObjectName(QStringLiteral("cabeceraAcciones"));
    cabecera->setStyleSheet(QStringLiteral("#cabeceraAcciones { background: #1565C0; } QLabel { color: white; }"));
    auto *ch = new QHBoxLayout(cabecera);
    auto *icono = new QLabel(cabecera);
    icono->setPixmap(iconos::pixmap(QStringLiteral("dinero"), 28, Qt::white));
    ch->addWidget(icono);
    auto *tc = new QVBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Acciones del Punto de Venta"), cabecera);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    tc->addWidget(titulo);
    auto *nombre = new QLabel(usuario, cabecera);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setObjectName(QStringLiteral("usuarioAcciones"));
    tc->addWidget(nombre);
    ch->addLayout(tc, 1);
    auto *cruz = new QToolButton(cabecera);
    cruz->setText(QStringLiteral("✕"));
    cruz->setAutoRaise(true);
    cruz->setStyleSheet(QStringLiteral("color: white; font-size: 14pt;"));
    cruz->setAccessibleName(QStringLiteral("Cerrar ventana"));
    cruz->setToolTip(QStringLiteral("Cerrar"));
    connect(cruz, &QToolButton::clicked, this, &DialogoAccionesPuntoVenta::reject);
    ch->addWidget(cruz, 0, Qt::AlignTop);
    col->addWidget(cabecera);

    auto *totales = new QHBoxLayout;
    totales->setContentsMargins(16, 0, 16, 0);
    depositos_ = total(this, totales, QStringLiteral("Depósitos"), QColor(0x38, 0x8E, 0x3C), QStringLiteral("totalDepositos"));
    retiros_ = total(this, totales, QStringLiteral("Retiros"), QColor(0xD3, 0x2F, 0x2F), QStringLiteral("totalRetiros"));
    neto_ = total(this, totales, QStringLiteral("Neto"), QColor(0x15, 0x65, 0xC0), QStringLiteral("totalNeto"));
    col->addLayout(totales);

    // Page order matters: index 0 is the spinner, 1 the scrolling list and 2 the empty message,
    // the indices _redibujar switches between.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ev = new QVBoxLayout(espera);
    ev->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    // filas_ lives on the scrolled widget; _redibujar empties and refills it and uses its parent
    // widget as the parent of the cards.
    filas_ = new QVBoxLayout(lista);
    filas_->setContentsMargins(16, 0, 16, 0);
    scroll->setWidget(lista);
    cuerpo_->addWidget(scroll);
    auto *vacio = new QWidget(cuerpo_);
    auto *vv = new QVBoxLayout(vacio);
    vv->addStretch();
    auto *bandeja = new QLabel(vacio);
    bandeja->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 48, QColor(0xBD, 0xBD, 0xBD)));
    vv->addWidget(bandeja, 0, Qt::AlignHCenter);
    vacio_ = new QLabel(vacio);
    vacio_->setTextFormat(Qt::PlainText);
    vacio_->setObjectName(QStringLiteral("vacioAcciones"));
    vacio_->setWordWrap(true);
    vacio_->setAlignment(Qt::AlignCenter);
    vv->addWidget(vacio_);
    vv->addStretch();
    cuerpo_->addWidget(vacio);
    col->addWidget(cuerpo_, 1);

    auto *pie = new QHBoxLayout;
    pie->setContentsMargins(16, 0, 16, 0);
    pie->addStretch();
    auto *cerrar = botonDialogo(this, QStringLiteral("Cerrar"));
    connect(cerrar, &QPushButton::clicked, this, &DialogoAccionesPuntoVenta::reject);
    pie->addWidget(cerrar);
    col->addLayout(pie);
    eliminacion_ = new Escritura(this);
    // Both close controls are blocked while a deletion is pending, and the deletion can reload the
    // list through cargarMovimientos.
    eliminacion_->bloquear({cruz, cerrar}).dialogo(this).recargar(recargaDe(this, &DialogoAccionesPuntoVenta::cargarMovimientos));
    // An initial draw fills the totals and body before any data arrives; the constructor starts no
    // load itself.
    _redibujar();
}


void DialogoAccionesPuntoVenta::_mensaje(const QString &texto, bool error) {
    // Messages appear on the parent window when there is one, otherwise on the dialog.
    QWidget *desde = parentWidget() ? parentWidget() : this;
    if (error)
        ::mostrarError(desde, texto, 4000);
    else
        ::mostrarExito(desde, texto, 4000);
}

QCoro::Task<> DialogoAccionesPuntoVenta::cargarMovimientos() {
    // carga_ counts the loads started; n is this load's ticket, compared after the await.
    const quint64 n = ++carga_;
    cargando_ = true;
    _redibujar();
    QPointer<DialogoAccionesPuntoVenta> self(this);
    const Json r = co_await DataSource::listarAccionesPuntoVenta(usuarioId_, idApertura_);
    // The dialog may have been destroyed during the await, and nothing on it is touched then.
    if (!self)
        co_return;
    // Of two loads, the one started last is the one shown.
    if (n != carga_)
        co_return;
    try {
        if (lector::exito(r)) {
            QList<Json> nuevas;
            const auto d = r.find("data");
            // A missing or null "data" leaves the new list empty, which shows the "no actions"
            // message.
            if (d != r.end() && !d->is_null())
                for (const Json &a : lector::lista(*d))
                    nuevas.append(lector::objeto(a));
            // Elements are read into a new list and only then assigned, so a failure while reading
            // keeps the previous acciones_.
            acciones_ = nuevas;
            cargadoAlgunaVez_ = true;
            errorCarga_.reset();
        } else {
            const QString error = textoDe(r, "error");
            const QString texto = error.isEmpty() ? QStringLiteral("No se pudieron cargar las acciones") : error;
            // The error replaces the body only until one load has succeeded; after that the last
            // good list stays and the error appears only as a message.
            if (!cargadoAlgunaVez_)
                errorCarga_ = texto;
            _mensaje(texto, true);
        }
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error: ") + servidor::textoDe(e);
        if (!cargadoAlgunaVez_)
            errorCarga_ = texto;
        _mensaje(texto, true);
    }
    // Reached on success and on failure alike, so the spinner always gives way to the list or the
    // message.
    cargando_ = false;
    _redibujar();
}

QCoro::Task<> DialogoAccionesPuntoVenta::eliminarMovimiento(Json accion) {
    const bool deposito = tipoDe(accion) == kDeposito;
    const double monto = ahorro::_toDouble(accion, "monto");
    auto *confirmar = new ConfirmacionDialog(
        QStringLiteral("Confirmar eliminación"),
        QStringLiteral("¿Eliminar este ") + (deposito ? QStringLiteral("depósito") : QStringLiteral("retiro")) +
            QStringLiteral(" de L. ") + formatearNumero(monto) + QStringLiteral("?"),
        QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    confirmar->setObjectName(QStringLiteral("confirmarEliminacion"));
    QPointer<ConfirmacionDialog> guardia(confirmar);
    QPointer<DialogoAccionesPuntoVenta> self(this);
    co_await mostrarDialogo(confirmar);
    // The confirmation may be destroyed while shown, so its answer is read only through the guard.
    // Anything but an explicit yes, closing included, cancels.
    if (!self || !guardia || guardia->respuesta() != std::optional<bool>(true))
        co_return;
    qint64 id = 0;
    try {
        // The id is read only after confirming; an action without a usable id shows an error and
        // sends nothing.
        id = lector::entero(accion, "id");
    } catch (const std::exception &e) {
        _mensaje(QStringLiteral("Error: ") + servidor::textoDe(e), true);
        co_return;
    }
    const auto enviada = co_await eliminacion_->enviar(&DataSource::eliminarAccionPuntoVenta, id);
    // An empty result, or a dialog destroyed during the send, ends here without a message of its
    // own.
    if (!enviada || !self)
        co_return;
    const Json &r = *enviada;
    const auto s = r.find("success");
    // A reply without a boolean "success" is reported as such and leaves the list as it is.
    if (s == r.end() || !s->is_boolean()) {
        _mensaje(QStringLiteral("Error: respuesta sin \"success\""), true);
        co_return;
    }
    if (s->get<bool>()) {
        // The change is marked before the reload, and the reload is awaited, so the list is
        // redrawn without the deleted action.
        marcarCambio();
        _mensaje(QStringLiteral("Eliminado exitosamente"), false);
        co_await cargarMovimientos();
        co_return;
    }
    // The text reads "Error: Exception: " followed by the server's error, which may be empty.
    QString texto = QStringLiteral("Error: Exception: ") + textoDe(r, "error");
    if (servidor::desenlaceIncierto(r)) {
        // The deletion may have gone through: the list and the summary are
        // read again (the deletion holds until they are).
        marcarCambio();
        _mensaje(texto + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto(), true);
        co_return;
    }
    _mensaje(texto, true);
}

void DialogoAccionesPuntoVenta::_redibujar() {
    // Totals are summed as integers from montos::aCentavos and converted back only for display, so
    // the sum gathers no floating-point error.
    std::int64_t dep = 0, ret = 0;
    for (const Json &a : acciones_) {
        const QString t = tipoDe(a);
        if (t == kDeposito)
            dep += montos::aCentavos(ahorro::_toDouble(a, "monto"));
        else if (t == QLatin1String("RETIRO"))
            ret += montos::aCentavos(ahorro::_toDouble(a, "monto"));
    }
    depositos_->setText(formatearMonto(montos::deCentavos(dep)));
    depositos_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: #2E7D32;"));
    retiros_->setText(formatearMonto(montos::deCentavos(ret)));
    retiros_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: #C62828;"));
    neto_->setText(formatearMonto(montos::deCentavos(dep - ret)));
    // A zero or positive net is blue and a negative one orange: 100 in deposits and 150 in
    // withdrawals give -50, shown in orange.
    neto_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: %1;")
                             .arg(dep - ret >= 0 ? QStringLiteral("#1565C0") : QStringLiteral("#EF6C00")));

    // All old rows and the stretch added last time are taken out first. Widgets are hidden at once
    // and left to deleteLater, so none is destroyed while an event for it may still be pending;
    // the layout item itself is freed at once.
    while (QLayoutItem *it = filas_->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    // While loading, the list stays empty behind the spinner, and the totals above still reflect
    // the last data.
    if (cargando_) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    if (acciones_.isEmpty()) {
        // With no actions, a first-load error in red takes the place of the gray "no actions"
        // text.
        vacio_->setText(errorCarga_.value_or(QStringLiteral("No hay acciones registradas")));
        vacio_->setStyleSheet(errorCarga_ ? QStringLiteral("color: #C62828;") : QStringLiteral("color: #757575;"));
        cuerpo_->setCurrentIndex(2);
        return;
    }
    QWidget *lista = filas_->parentWidget();
    for (const Json &a : acciones_)
        filas_->addWidget(_buildMovimientoCard(a, lista));
    // A trailing stretch keeps the cards at the top when there are few of them.
    filas_->addStretch();
    cuerpo_->setCurrentIndex(1);
}

QWidget *DialogoAccionesPuntoVenta::_buildMovimientoCard(const Json &accion, QWidget *padre) {
    const bool deposito = tipoDe(accion) == kDeposito;
    const QString color = deposito ? QStringLiteral("#388E3C") : QStringLiteral("#F57C00");
    auto *card = new QFrame(padre);
    card->setObjectName(QStringLiteral("accion"));
    card->setStyleSheet(QStringLiteral("#accion { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *h = new QHBoxLayout(card);
    auto *marca = new QLabel(deposito ? QStringLiteral("↓") : QStringLiteral("↑"), card);
    marca->setFixedSize(34, 34);
    marca->setAlignment(Qt::AlignCenter);
    marca->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 17px; font-weight: bold; font-size: 14pt;").arg(color));
    h->addWidget(marca);
    auto *v = new QVBoxLayout;
    auto *t = new QLabel(deposito ? QStringLiteral("Depósito") : QStringLiteral("Retiro"), card);
    t->setObjectName(QStringLiteral("tipoAccion"));
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(t);
    const QString concepto = textoDe(accion, "concepto");
    if (!concepto.isEmpty()) {
        auto *c = new QLabel(concepto, card);
        c->setTextFormat(Qt::PlainText);
        c->setObjectName(QStringLiteral("conceptoAccion"));
        c->setWordWrap(true);
        v->addWidget(c);
    }
    auto *f = new QLabel(momento(accion), card);
    f->setTextFormat(Qt::PlainText);
    f->setObjectName(QStringLiteral("fechaAccion"));
    f->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    v->addWidget(f);
    h->addLayout(v, 1);
    auto *m = new QLabel(formatearMonto(ahorro::_toDouble(accion, "monto")), card);
    m->setTextFormat(Qt::PlainText);
    m->setObjectName(QStringLiteral("montoAccion"));
    m->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color));
    h->addWidget(m);
    auto *borrar = new QToolButton(card);
    borrar->setIcon(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)));
    borrar->setAutoRaise(true);
    borrar->setToolTip(QStringLiteral("Eliminar"));
    borrar->setAccessibleName(QStringLiteral("Eliminar"));
    // The action is copied into the lambda, so the deletion works from that copy even after the
    // list is redrawn.
    connect(borrar, &QToolButton::clicked, this, [this, accion] { eliminarMovimiento(accion); });
    // Each new delete button joins the blocked set, so it is disabled like the close controls
    // while a deletion is pending.
    eliminacion_->bloquear({borrar});
    h->addWidget(borrar);
    return card;
}
