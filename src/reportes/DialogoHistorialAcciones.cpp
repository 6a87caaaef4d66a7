/*
 * Shows the action history of one coordinator payroll in a two-page stack: page 0 is a spinner
 * while loading, and page 1 is a scroll list with the totals box and one card per action. alAbrir
 * starts _cargar, which stores the list and the totals and calls _redibujar. Each card's delete
 * button runs _eliminar, which asks for confirmation, sends through the Escritura, marks a change
 * and loads again. A counter on each load drops the reply of a load that a newer one overtook. A
 * load error is kept for display only until the first successful load; after that, errors only
 * show a message.
 */
#include "reportes/DialogoHistorialAcciones.h"

#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "reportes/DataSourceResumenes.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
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

// Only a string value reads; a missing key or a value of another type gives an empty QString.
QString textoDe(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? lector::q(it->get<std::string>()) : QString();
}

// A missing key gives a default Json, which is null, so the formatter and the sign check get null
// rather than a thrown lookup.
Json valor(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() ? Json() : *it;
}

}  // namespace

DialogoHistorialAcciones::DialogoHistorialAcciones(qint64 coordinadorId, qint64 planillaId, const QString &nombre, Formato fmt,
                                                   QWidget *parent)
    : DialogoHistorial(parent), coordinadorId_(coordinadorId), planillaId_(planillaId), fmt_(std::move(fmt)) {
    setObjectName(QStringLiteral("dialogoHistorialAcciones"));
    setWindowTitle(QStringLiteral("Historial Acciones"));
    resize(520, 560);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 14);
    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(this);
    icono->setPixmap(iconos::pixmap(QStringLiteral("reloj"), 26, QColor(0x6A, 0x1B, 0x9A)));
    cab->addWidget(icono);
    auto *tv = new QVBoxLayout;
    auto *titulo = new QLabel(this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    // The title is elided at 440 pixels, inside the 520-pixel width minus the margins and the
    // icon.
    titulo->setText(titulo->fontMetrics().elidedText(QStringLiteral("Historial Acciones"), Qt::ElideRight, 440));
    tv->addWidget(titulo);
    auto *n = new QLabel(nombre, this);
    n->setTextFormat(Qt::PlainText);
    n->setObjectName(QStringLiteral("nombreHistorial"));
    n->setStyleSheet(QStringLiteral("color: #757575;"));
    tv->addWidget(n);
    cab->addLayout(tv, 1);
    col->addLayout(cab);

    // Index 0 is the spinner page and index 1 the list; _redibujar chooses between them.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ev = new QVBoxLayout(espera);
    ev->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    contenido_ = new QVBoxLayout(lista);
    contenido_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(lista);
    cuerpo_->addWidget(scroll);
    col->addWidget(cuerpo_, 1);

    auto *pie = new QHBoxLayout;
    pie->addStretch();
    auto *cerrar = botonDialogo(this, QStringLiteral("Cerrar"));
    connect(cerrar, &QPushButton::clicked, this, &DialogoHistorialAcciones::reject);
    pie->addWidget(cerrar);
    col->addLayout(pie);
    // A deletion runs once: the list with its delete buttons and the way out
    // wait for it, Escape and the close box included.
    eliminacion_ = new Escritura(this);
    // The key joins both ids: coordinator 7 and payroll 12 give
    // "reportes/coordinador/7/12/accion". The reload it is given is _cargar.
    eliminacion_->bloquear({cuerpo_, cerrar})
        .dialogo(this)
        .clave(QStringLiteral("reportes/coordinador/%1/%2/accion").arg(coordinadorId).arg(planillaId))
        .recargar(recargaDe(this, &DialogoHistorialAcciones::_cargar));
    // cargando_ starts true, so the first drawing shows the spinner until alAbrir's load ends.
    _redibujar();
}


// Messages are shown over the parent when there is one, for 4000 ms.
void DialogoHistorialAcciones::_mensaje(const QString &texto) { ::mostrarError(parentWidget() ? parentWidget() : this, texto, 4000); }

QCoro::Task<> DialogoHistorialAcciones::_cargar() {
    // n marks this load. If loads 1 and 2 both start and reply 1 arrives while carga_ is 2, reply
    // 1 is dropped. An overtaken load also leaves cargando_ for the newer load to clear.
    const quint64 n = ++carga_;
    cargando_ = true;
    _redibujar();
    // The dialog can be destroyed during the await; the guard is checked before any member is
    // touched.
    QPointer<DialogoHistorialAcciones> self(this);
    const Json r = co_await DataSource::listarAccionesResumenCoordinador(coordinadorId_, planillaId_);
    if (!self || n != carga_)
        co_return;
    try {
        if (servidor::exito(r)) {
            QList<Json> nuevas;
            const auto d = r.find("data");
            // A missing or null "data" reads as no actions. Each element passes through
            // lector::objeto, and a throw there reaches the catch below before anything has been
            // assigned, so the previous list and totals stay.
            if (d != r.end() && !d->is_null())
                for (const Json &a : lector::lista(*d))
                    nuevas.append(lector::objeto(a));
            const Json t = valor(r, "totales");
            // Totals that are not an object make each of the three totals null.
            const Json totales = t.is_object() ? t : Json::object();
            // The members change only here, after the whole reply has been read.
            acciones_ = nuevas;
            totalDepositos_ = valor(totales, "total_depositos");
            totalRetiros_ = valor(totales, "total_retiros");
            neto_ = valor(totales, "neto");
            cargadoAlgunaVez_ = true;
            errorCarga_.reset();
        } else {
            const QString error = textoDe(r, "error");
            const QString t = error.isEmpty() ? QStringLiteral("No se pudo cargar el historial") : error;
            // Once a load has succeeded, a later failure keeps the list on screen and only shows a
            // message.
            if (!cargadoAlgunaVez_)
                errorCarga_ = t;
            _mensaje(t);
        }
    } catch (const std::exception &e) {
        const QString t = QStringLiteral("Error: ") + servidor::textoDe(e);
        if (!cargadoAlgunaVez_)
            errorCarga_ = t;
        _mensaje(t);
    }
    // Success, failure and a caught exception all end here, leaving the spinner for the list page.
    cargando_ = false;
    _redibujar();
}

QCoro::Task<> DialogoHistorialAcciones::_eliminar(Json accion) {
    // A second press while a deletion is in flight does nothing.
    if (eliminacion_->enCurso())
        co_return;
    auto *confirmar = new ConfirmacionDialog(QStringLiteral("¿Eliminar movimiento?"), QStringLiteral("Esta acción no se puede deshacer."),
                                             QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    confirmar->setObjectName(QStringLiteral("confirmarEliminacion"));
    // The confirmation or the dialog itself can be gone after the await; both guards are checked.
    QPointer<ConfirmacionDialog> guardia(confirmar);
    QPointer<DialogoHistorialAcciones> self(this);
    co_await mostrarDialogo(confirmar);
    // Only an explicit yes goes on. A confirmation closed without an answer counts as no.
    if (!self || !guardia || guardia->respuesta() != std::optional<bool>(true))
        co_return;
    const auto id = accion.find("id");
    // The id must be a JSON integer; an id written as a string, such as "7", is refused with a
    // message.
    if (id == accion.end() || !id->is_number_integer()) {
        _mensaje(QStringLiteral("Error: la acción no tiene \"id\""));
        co_return;
    }
    const qint64 idAccion = id->get<qint64>();
    const auto respuesta = co_await eliminacion_->enviar(&DataSource::eliminarAccionResumenCoordinador, idAccion);
    // An empty result from the Escritura ends here with no message of its own.
    if (!respuesta)
        co_return;
    const Json &r = *respuesta;
    if (servidor::exito(r)) {
        // marcarCambio makes the dialog's result say something was deleted; then the list is read
        // again.
        marcarCambio();
        co_await _cargar();
        co_return;
    }
    const QString error = textoDe(r, "error");
    const QString t = error.isEmpty() ? QStringLiteral("No se pudo eliminar") : error;
    if (servidor::desenlaceIncierto(r)) {
        // It may have been deleted: the list is read again (the deletion
        // holds until it is) and the summary reloads.
        marcarCambio();
        _mensaje(t + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        co_return;
    }
    // A plain failure only shows its message; the list is not reloaded.
    _mensaje(t);
}

// Each figure's label takes the caption as its object name, so the three totals can be found by
// "Depósitos", "Retiros" and "Neto".
QWidget *DialogoHistorialAcciones::_resumenItem(const QString &caption, const Json &valor, const QString &color, bool bold) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *c = new QLabel(caption, w);
    c->setTextFormat(Qt::PlainText);
    c->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    c->setAlignment(Qt::AlignCenter);
    v->addWidget(c);
    auto *m = new QLabel(fmt_(valor), w);
    m->setTextFormat(Qt::PlainText);
    m->setObjectName(caption);
    m->setAlignment(Qt::AlignCenter);
    m->setStyleSheet(QStringLiteral("color: %1;%2").arg(color, bold ? QStringLiteral(" font-weight: bold;") : QString()));
    v->addWidget(m);
    return w;
}

void DialogoHistorialAcciones::_redibujar() {
    // While loading, the old list is left in place and only the page changes.
    if (cargando_) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    // The previous list is emptied first. Widgets are hidden before deleteLater so they do not
    // stay visible until the deletion runs.
    while (QLayoutItem *it = contenido_->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    QWidget *lista = contenido_->parentWidget();
    auto *caja = new QFrame(lista);
    caja->setObjectName(QStringLiteral("resumenHistorial"));
    caja->setStyleSheet(QStringLiteral("#resumenHistorial { background: #F3E5F5; border-radius: 8px; }"));
    auto *h = new QHBoxLayout(caja);
    // The sign of the net is judged on its value in cents from montos::aCentavos, not on the raw
    // double.
    const bool netoNegativo = montos::aCentavos(ahorro::_toDouble(neto_)) < 0;
    for (QWidget *w : {_resumenItem(QStringLiteral("Depósitos"), totalDepositos_, QStringLiteral("#2E7D32")),
                       _resumenItem(QStringLiteral("Retiros"), totalRetiros_, QStringLiteral("#C62828")),
                       _resumenItem(QStringLiteral("Neto"), neto_, netoNegativo ? QStringLiteral("#C62828") : QStringLiteral("#6A1B9A"), true)}) {
        // The items are built without a parent and adopted by the box here.
        w->setParent(caja);
        h->addWidget(w, 1);
    }
    contenido_->addWidget(caja);
    // An empty list shows the kept load error in red, or else "Sin movimientos registrados" in
    // grey, under the totals.
    if (acciones_.isEmpty()) {
        auto *vacio = new QLabel(errorCarga_.value_or(QStringLiteral("Sin movimientos registrados")), lista);
        vacio->setTextFormat(Qt::PlainText);
        vacio->setObjectName(QStringLiteral("vacioHistorial"));
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setWordWrap(true);
        vacio->setStyleSheet(errorCarga_ ? QStringLiteral("color: #C62828; padding: 24px;") : QStringLiteral("color: #757575; padding: 24px;"));
        contenido_->addWidget(vacio);
    }
    for (const Json &a : acciones_) {
        // Only "DEPOSITO" counts as a deposit. Any other kind, a missing one included, is drawn as
        // a withdrawal.
        const bool deposito = textoDe(a, "tipo") == QLatin1String("DEPOSITO");
        const QString color = deposito ? QStringLiteral("#2E7D32") : QStringLiteral("#C62828");
        auto *card = new QFrame(lista);
        card->setObjectName(QStringLiteral("accion"));
        card->setStyleSheet(QStringLiteral("#accion { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                .arg(deposito ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFEBEE"), color));
        auto *ch = new QHBoxLayout(card);
        auto *flecha = new QLabel(deposito ? QStringLiteral("↓") : QStringLiteral("↑"), card);
        flecha->setStyleSheet(QStringLiteral("color: %1; font-size: 16pt; font-weight: bold;").arg(color));
        ch->addWidget(flecha);
        auto *cv = new QVBoxLayout;
        auto *t = new QLabel(deposito ? QStringLiteral("Depósito") : QStringLiteral("Retiro"), card);
        t->setObjectName(QStringLiteral("tipoAccion"));
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        cv->addWidget(t);
        const QString concepto = textoDe(a, "concepto");
        if (!concepto.isEmpty()) {
            auto *c = new QLabel(concepto, card);
            c->setTextFormat(Qt::PlainText);
            c->setObjectName(QStringLiteral("conceptoAccion"));
            c->setWordWrap(true);
            cv->addWidget(c);
        }
        auto *f = new QLabel(textoDe(a, "fecha_hora"), card);
        f->setTextFormat(Qt::PlainText);
        f->setObjectName(QStringLiteral("fechaAccion"));
        f->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        cv->addWidget(f);
        ch->addLayout(cv, 1);
        auto *m = new QLabel(fmt_(valor(a, "monto")), card);
        m->setTextFormat(Qt::PlainText);
        m->setObjectName(QStringLiteral("montoAccion"));
        m->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color));
        ch->addWidget(m);
        auto *borrar = new QToolButton(card);
        borrar->setIcon(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)));
        borrar->setAutoRaise(true);
        borrar->setToolTip(QStringLiteral("Eliminar"));
        borrar->setAccessibleName(QStringLiteral("Eliminar"));
        // The lambda holds its own copy of the action, so the button still has it after acciones_
        // is replaced.
        connect(borrar, &QToolButton::clicked, this, [this, a] { _eliminar(a); });
        ch->addWidget(borrar);
        contenido_->addWidget(card);
    }
    // The stretch keeps the cards at the top when they are fewer than the height.
    contenido_->addStretch();
    cuerpo_->setCurrentIndex(1);
}
