/*
 * Runs a loan screen for independent or coordinated vendors. It shows a stack of three pages:
 * waiting, empty message, and a scrolling list of loan cards. recibirPrestamos awaits a request,
 * filters its rows and passes them to fijarPrestamos, which rebuilds the cards and wires their
 * signals to the payment, restructuring and history flows. Each write dialog gets an Escritura
 * from escrituraDe, keyed by claveDe, which blocks its buttons while the write runs. When a write
 * ends, the dialog is accepted, and concluirEscritura reports the result and reloads through
 * cargarPrestamos. The generation counter and QPointer guards drop answers that arrive after a
 * newer load or after the screen is gone.
 */
#include "ahorros/ReportesPrestamosBase.h"

#include "ahorros/ReportesPrestamosDialogos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/Familias.h"
#include "widgets/Escritura.h"
#include "widgets/Accesibles.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using servidor::Json;
using namespace prestamos;

namespace {

// The values are the stack indexes and follow the order in which the constructor adds the pages.
enum Pagina { kEspera = 0, kVacia = 1, kLista = 2 };

// Falls back to the given text when the key's text is empty.
QString textoDe(const Json &r, const char *clave, const QString &porDefecto) {
    const QString t = prestamos::texto(r, clave);
    return t.isEmpty() ? porDefecto : t;
}

}  // namespace

ReportesPrestamosBase::ReportesPrestamosBase(const UserModel &user, bool independiente, const QString &titulo,
                                             const QString &textoVacio, QWidget *parent)
    : Pantalla(parent), user_(user), independiente_(independiente) {
    accesibles::instalar();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(titulo, this));
    // The second column sits between the bar and the stack; this constructor adds nothing to it.
    columna_ = new QVBoxLayout;
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    col->addLayout(columna_);

    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    auto *ve = new QVBoxLayout(espera);
    ve->addStretch();
    ve->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    ve->addStretch();
    pila_->addWidget(espera);

    auto *vacia = new QWidget(pila_);
    auto *vv = new QVBoxLayout(vacia);
    vv->addStretch();
    // Only the independent variant shows the large report icon above the empty-list text.
    if (independiente) {
        auto *icono = new QLabel(vacia);
        icono->setPixmap(iconos::pixmap(QStringLiteral("reporte"), 72, QColor(0xBD, 0xBD, 0xBD)));
        vv->addWidget(icono, 0, Qt::AlignCenter);
    }
    auto *textoV = new QLabel(textoVacio, vacia);
    textoV->setTextFormat(Qt::PlainText);
    textoV->setObjectName(QStringLiteral("sinPrestamos"));
    textoV->setStyleSheet(QStringLiteral("color: #757575; font-size: 15px;"));
    vv->addWidget(textoV, 0, Qt::AlignCenter);
    vv->addStretch();
    pila_->addWidget(vacia);

    auto *area = new QScrollArea(pila_);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(area);
    lista_->setObjectName(QStringLiteral("listaPrestamos"));
    listaColumna_ = new QVBoxLayout(lista_);
    listaColumna_->setContentsMargins(16, 12, 16, 12);
    listaColumna_->setSpacing(12);
    area->setWidget(lista_);
    pila_->addWidget(area);
    // The screen starts on the empty page until a load begins.
    pila_->setCurrentIndex(kVacia);
    col->addWidget(pila_, 1);
}

QList<TarjetaPrestamo *> ReportesPrestamosBase::tarjetas() const {
    // Only direct children of the list widget are returned, which are exactly the cards
    // fijarPrestamos adds.
    return lista_->findChildren<TarjetaPrestamo *>(Qt::FindDirectChildrenOnly);
}

Vista ReportesPrestamosBase::vista() const {
    Vista v;
    v.independiente = independiente_;
    v.esMaster = user_.esMaster();
    // The card's view gets the screen variant and the user's master and coordinator flags.
    v.esCoordinador = user_.coordinador;
    return v;
}

QCoro::Task<> ReportesPrestamosBase::recibirPrestamos(QCoro::Task<Json> peticion,
                                                     std::function<bool(const Json &)> conservar) {
    QPointer<ReportesPrestamosBase> self(this);
    // Each load takes a new number. If load 1 is still pending when load 2 starts, load 1's answer
    // sees 1 != 2 and is dropped without touching the list or the loading flag, which load 2 then
    // settles.
    const int numero = ++generacion_;
    cargando_ = true;
    actualizarLista();
    try {
        const Json r = co_await std::move(peticion);
        if (!self || numero != generacion_)
            co_return;
        if (servidor::exito(r)) {
            QList<Json> filas;
            // A missing or non-array "data" gives an empty list, so the empty page shows. A
            // `conservar` filter, when given, keeps only the rows it accepts.
            if (r.contains("data") && r["data"].is_array())
                for (const Json &p : r["data"])
                    if (!conservar || conservar(p))
                        filas.append(p);
            fijarPrestamos(std::move(filas));
        } else {
            // On a failed answer the previous cards and rows stay, and only the error is shown.
            mostrarError(prestamos::texto(r, "error"));
        }
    } catch (const std::exception &e) {
        if (!self || numero != generacion_)
            co_return;
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Reached on both success and reported failure, so the waiting page always gives way.
    cargando_ = false;
    actualizarLista();
}

void ReportesPrestamosBase::fijarPrestamos(QList<Json> filas) {
    prestamos_ = std::move(filas);
    // Old cards are deleted first; the loop after that clears whatever items remain in the layout,
    // such as the previous stretch.
    for (TarjetaPrestamo *t : tarjetas())
        delete t;
    while (QLayoutItem *i = listaColumna_->takeAt(0))
        delete i;
    const Vista v = vista();
    for (const Json &p : prestamos_) {
        auto *t = new TarjetaPrestamo(p, v, lista_);
        // Each card's requests route to this screen's flows, and the whole loan object travels
        // with the signal.
        connect(t, &TarjetaPrestamo::historialPedido, this, [this](const Json &p) { verHistorialPagos(p); });
        connect(t, &TarjetaPrestamo::restructurarPedido, this, [this](const Json &p) { mostrarDialogoRestructurar(p); });
        connect(t, &TarjetaPrestamo::abonarPedido, this, [this](const Json &p) { mostrarDialogoAbono(p); });
        listaColumna_->addWidget(t);
    }
    // The trailing stretch keeps the cards packed at the top.
    listaColumna_->addStretch();
    actualizarLista();
}

void ReportesPrestamosBase::actualizarLista() {
    // Loading takes priority, then an empty list, then the cards.
    pila_->setCurrentIndex(cargando_ ? kEspera : prestamos_.isEmpty() ? kVacia : kLista);
}

Escritura *ReportesPrestamosBase::escrituraDe(DialogoEnvio *d, const QString &clave) {
    // The dialog stays until its write ends: its buttons, Enter, Escape and
    // its close box start nothing meanwhile, nor does the same action opened
    // again from the loan's card (one key). An unknown outcome holds it until
    // the list has reloaded.
    auto *e = new Escritura(d);
    // The Escritura is a child of the dialog, so it is destroyed along with the dialog.
    e->bloquear({d->botonConfirmar(), d->botonCancelar()})
        .dialogo(d)
        .clave(clave)
        .recargar(recargaDe(this, &ReportesPrestamosBase::cargarPrestamos));
    return e;
}

QString ReportesPrestamosBase::claveDe(const char *accion, qint64 id) const {
    // The first arg fills %1 and %2 and the second fills %3, so a payment on loan 42 of the
    // coordinated screen is keyed "prestamos/coordinado/abono/42".
    return QStringLiteral("prestamos/%1/%2/%3")
        .arg(independiente_ ? QStringLiteral("independiente") : QStringLiteral("coordinado"), QLatin1String(accion))
        .arg(id);
}

void ReportesPrestamosBase::concluirEscritura(const Json &r, const QString &exito, const QString &errorPorDefecto) {
    if (servidor::exito(r)) {
        mostrarExito(exito);
        // Only a success reloads from here; a plain failure leaves the list as it was.
        cargarPrestamos();
        return;
    }
    const QString error = textoDe(r, "error", errorPorDefecto);
    if (servidor::desenlaceIncierto(r)) {
        // The write may have been stored: it has reloaded the server's
        // figures, as after a success.
        mostrarError(error + QStringLiteral(". ") + servidor::avisoDesenlaceIncierto(), 6000);
        return;
    }
    mostrarError(error);
}

// ---- Payment -------------------------------------------------------------------

QCoro::Task<> ReportesPrestamosBase::mostrarDialogoAbono(Json prestamo) {
    // The dialog reports its own validation errors through this screen's error bar.
    auto *d = new DialogoAbonoPrestamo(prestamo, independiente_, [this](const QString &t) { mostrarError(t); }, this);
    const qint64 id = entero(prestamo, "id");
    Escritura *e = escrituraDe(d, claveDe("abono", id));
    QPointer<DialogoAbonoPrestamo> g(d);
    // The send coroutine is started from the confirmation and not awaited; the QPointer lets it
    // notice a dialog that is already gone.
    d->alConfirmar([this, g, e, id] { _enviarAbono(g, e, id); });
    co_await mostrarDialogo(d);
}

QCoro::Task<> ReportesPrestamosBase::_enviarAbono(QPointer<DialogoAbonoPrestamo> d, Escritura *e, qint64 id) {
    if (!d)
        co_return;
    // The values are read before the await, because the dialog may be destroyed while the write
    // runs.
    const double monto = d->monto();
    const QString fecha = d->fechaEnvio();
    const QString obs = d->observacionesEnvio();
    const auto r = co_await e->enviar(&ReportesPrestamosBase::pedirAbono, this, id, monto, fecha, obs);
    // Without an answer from enviar, the dialog is left as it is and nothing is reported.
    if (!r)
        co_return;
    cerrarTrasEscritura(d);
    // The server's own "message" text is preferred over the default success text.
    concluirEscritura(*r, textoDe(*r, "message", QStringLiteral("Abono registrado exitosamente")),
                      QStringLiteral("Error al registrar abono"));
}

void ReportesPrestamosBase::cerrarTrasEscritura(QDialog *d) {
    // The write ended, however: the dialog leaves and the list tells.
    if (d)
        d->accept();
}

// ---- Restructuring -------------------------------------------------------------

QCoro::Task<> ReportesPrestamosBase::mostrarDialogoRestructurar(Json prestamo) {
    // Only the master user can restructure; for anyone else this returns without opening anything.
    if (!user_.esMaster())
        co_return;
    auto *d = new DialogoRestructurarPrestamo(prestamo, this);
    const qint64 id = entero(prestamo, "id");
    Escritura *e = escrituraDe(d, claveDe("restructura", id));
    QPointer<DialogoRestructurarPrestamo> g(d);
    d->alConfirmar([this, g, e, id] { _enviarRestructura(g, e, id); });
    co_await mostrarDialogo(d);
}

QCoro::Task<> ReportesPrestamosBase::_enviarRestructura(QPointer<DialogoRestructurarPrestamo> d, Escritura *e, qint64 id) {
    if (!d)
        co_return;
    // The changes are copied out before the await, for the same reason as in the payment flow.
    const DataSource::CambiosPrestamo cambios = d->cambios();
    const auto r = co_await e->enviar(&ReportesPrestamosBase::pedirRestructura, this, id, cambios);
    if (!r)
        co_return;
    cerrarTrasEscritura(d);
    concluirEscritura(*r, QStringLiteral("Préstamo restructurado correctamente"), QStringLiteral("Error al restructurar"));
}

// ---- History -------------------------------------------------------------------

QCoro::Task<> ReportesPrestamosBase::verHistorialPagos(Json prestamo) {
    QPointer<ReportesPrestamosBase> self(this);
    // Loading the history uses no Escritura; a failed answer shows a fixed message instead of the
    // server's error text.
    const Json r = co_await pedirHistorial(entero(prestamo, "id"));
    if (!self)
        co_return;
    if (!servidor::exito(r)) {
        mostrarError(QStringLiteral("Error al cargar historial"));
        co_return;
    }
    // A missing "data" gives an empty array, and the history dialog opens with no payments.
    const Json pagos = r.contains("data") ? r["data"] : Json::array();
    auto *d = new DialogoHistorialPagos(prestamo, pagos, independiente_, user_.esMaster(), this);
    // One deletion per payment, under its key: while it runs, that payment's
    // delete button waits here and in any history opened again.
    QHash<qint64, Escritura *> eliminaciones;
    // One Escritura is made per distinct non-zero payment id that has a delete button; repeated
    // ids reuse the first one.
    if (pagos.is_array())
        for (const Json &p : pagos)
            if (const qint64 id = entero(p, "id"); id && d->botonEliminar(id) && !eliminaciones.contains(id))
                eliminaciones.insert(id, &(new Escritura(d))
                                              ->bloquear({d->botonEliminar(id)})
                                              .clave(claveDe("eliminar-pago", id))
                                              .recargar(recargaDe(this, &ReportesPrestamosBase::cargarPrestamos)));
    QPointer<DialogoHistorialPagos> g(d);
    // The handler holds a copy of the table; a payment whose id is not in it is ignored.
    d->alEliminar([this, g, eliminaciones](const Json &pago) {
        if (Escritura *e = eliminaciones.value(entero(pago, "id")))
            _enviarEliminacionPago(g, e, entero(pago, "id"));
    });
    auto accion = DialogoHistorialPagos::Accion::Ninguna;
    Json pago;
    // The choice and the payment are taken only when the dialog is accepted; a rejected history
    // leaves Ninguna, so no edit follows.
    connect(d, &QDialog::accepted, this, [&, d] {
        accion = d->accion();
        pago = d->pago();
    });
    co_await mostrarDialogo(d);
    // The master check is repeated after the dialog because the edit flow only follows for that
    // role.
    if (!self || !user_.esMaster())
        co_return;
    if (accion == DialogoHistorialPagos::Accion::Editar)
        co_await _mostrarDialogoEditarPago(pago, prestamo);
}

QCoro::Task<> ReportesPrestamosBase::_enviarEliminacionPago(QPointer<DialogoHistorialPagos> d, Escritura *e, qint64 id) {
    // A second deletion of the same payment is ignored while the first one is still running.
    if (!d || e->enCurso())
        co_return;
    // The history it was confirmed in stays, all its buttons, Escape and its
    // close box held, until the deletion ends.
    for (QAbstractButton *b : d->botones())
        e->bloquear({b});
    // The history dialog is handed to the Escritura only at this point, because the dialog to hold
    // is only known once a deletion is confirmed.
    e->dialogo(d);
    const auto r = co_await e->enviar(&ReportesPrestamosBase::pedirEliminarPago, this, id);
    if (!r)
        co_return;
    cerrarTrasEscritura(d);
    // After the deletion the history closes and the reloaded list reflects the change.
    concluirEscritura(*r, QStringLiteral("Pago eliminado"), QStringLiteral("Error al eliminar"));
}

QCoro::Task<> ReportesPrestamosBase::_mostrarDialogoEditarPago(Json pago, Json prestamo) {
    // Editing reuses the payment flow's pattern: its own key, an error callback, and a send
    // started from the confirmation.
    auto *d = new DialogoEditarPago(pago, prestamo, independiente_, [this](const QString &t) { mostrarError(t); }, this);
    const qint64 id = entero(pago, "id");
    Escritura *e = escrituraDe(d, claveDe("editar-pago", id));
    QPointer<DialogoEditarPago> g(d);
    d->alConfirmar([this, g, e, id] { _enviarEdicionPago(g, e, id); });
    co_await mostrarDialogo(d);
}

QCoro::Task<> ReportesPrestamosBase::_enviarEdicionPago(QPointer<DialogoEditarPago> d, Escritura *e, qint64 id) {
    if (!d)
        co_return;
    // All four values are read before the await, since the dialog may be destroyed during the
    // write.
    const double monto = d->monto();
    const QString fecha = d->fechaEnvio();
    const QString tipo = d->tipoEnvio();
    const QString obs = d->observacionesEnvio();
    const auto r = co_await e->enviar(&ReportesPrestamosBase::pedirEditarPago, this, id, monto, fecha, tipo, obs);
    if (!r)
        co_return;
    cerrarTrasEscritura(d);
    // The fixed success text is shown even when the server sends a message.
    concluirEscritura(*r, QStringLiteral("Pago actualizado"), QStringLiteral("Error al editar"));
}
