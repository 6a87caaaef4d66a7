/*
 * Builds the loan report's three filter selectors in the base report's column and keeps them in
 * step with the server. On first showing, the coordinator list and the loan list load together.
 * Choosing a coordinator clears the vendor choice, bumps a load counter so late vendor replies are
 * dropped, asks for that coordinator's vendors and reloads the loans. Every selector change ends
 * in cargarPrestamos, which sends coordinator and state to the server and gives the base a vendor
 * predicate. Each combo box is rebuilt from its cached list with its signals blocked during the
 * rebuild.
 */
#include "ahorros/ReportesPrestamosScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "ahorros/DataSourcePrestamos.h"
#include "platform/Falla.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using servidor::Json;

// The filter panel and then a grey divider line are appended to the base's column, in that order.
ReportesPrestamosScreen::ReportesPrestamosScreen(const UserModel &user, QWidget *parent)
    : ReportesPrestamosBase(user, false, QStringLiteral("Reporte de Préstamos"), QStringLiteral("No hay préstamos"),
                            parent) {
    setObjectName(QStringLiteral("ReportesPrestamosScreen"));
    columna()->addWidget(_buildFiltros());
    auto *div = new QFrame(this);
    div->setFrameShape(QFrame::HLine);
    div->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    columna()->addWidget(div);
}

QWidget *ReportesPrestamosScreen::_buildFiltros() {
    QBoxLayout *fila = nullptr;
    QWidget *panel = prestamos::panelFiltros(this, fila);
    coordinador_ = prestamos::selectorFiltro(fila, QStringLiteral("Coordinador"), QStringLiteral("personas"), 1, panel);
    vendedor_ = prestamos::selectorFiltro(fila, QStringLiteral("Vendedor"), QStringLiteral("persona"), 1, panel);
    estado_ = prestamos::selectorFiltro(fila, QStringLiteral("Estado"), QStringLiteral("lista"), 1, panel);
    llenarCoordinadores();
    llenarVendedores();
    prestamos::llenarEstados(estado_);
    connect(coordinador_, &QComboBox::activated, this, &ReportesPrestamosScreen::elegirCoordinador);
    connect(vendedor_, &QComboBox::activated, this, &ReportesPrestamosScreen::elegirVendedor);
    connect(estado_, &QComboBox::activated, this, &ReportesPrestamosScreen::elegirEstado);
    return panel;
}

void ReportesPrestamosScreen::llenarCoordinadores() {
    // Blocking keeps clear() and setCurrentIndex from emitting change signals while the list is
    // rebuilt.
    const QSignalBlocker b(coordinador_);
    coordinador_->clear();
    coordinador_->addItem(QStringLiteral("Todos"));
    int actual = 0;
    for (const Coordinador &c : coordinadores_) {
        coordinador_->addItem(c.nombre);
        if (coordinadorSeleccionado_ && coordinadorSeleccionado_->id == c.id)
            actual = coordinador_->count() - 1;
    }
    coordinador_->setCurrentIndex(actual);
}

void ReportesPrestamosScreen::llenarVendedores() {
    const QSignalBlocker b(vendedor_);
    vendedor_->clear();
    vendedor_->addItem(QStringLiteral("Todos"));
    int actual = 0;
    for (const VendedorAfiliado &v : vendedores_) {
        vendedor_->addItem(v.nombre);
        if (vendedorSeleccionado_ && vendedorSeleccionado_->id == v.id)
            actual = vendedor_->count() - 1;
    }
    vendedor_->setCurrentIndex(actual);
}

// The loading task is started here and not awaited.
void ReportesPrestamosScreen::alMostrarPrimeraVez() { cargarDatosIniciales(); }

// Both tasks are created before either is awaited, so the two requests are in flight together. The
// await order only decides when this task finishes.
QCoro::Task<> ReportesPrestamosScreen::cargarDatosIniciales() {
    auto coordinadores = cargarCoordinadores();
    auto lista = cargarPrestamos();
    co_await coordinadores;
    co_await lista;
}

QCoro::Task<> ReportesPrestamosScreen::cargarCoordinadores() {
    // QPointer notices if the screen is destroyed during the await; after that, nothing on the
    // screen is touched.
    QPointer<ReportesPrestamosScreen> self(this);
    try {
        const auto r = co_await DataSource::listarCoordinadores();
        if (!self)
            co_return;
        // A reply without success leaves the cached list and the selector unchanged and shows no
        // message.
        if (r.exito()) {
            coordinadores_ = r.datos;
            llenarCoordinadores();
        }
    } catch (const std::exception &e) {
        if (self)
            mostrarError(QStringLiteral("Error al cargar coordinadores: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> ReportesPrestamosScreen::cargarVendedores() {
    // Vendors are only listed per coordinator, so with no coordinator chosen nothing is requested.
    if (!coordinadorSeleccionado_)
        co_return;
    QPointer<ReportesPrestamosScreen> self(this);
    // Each call takes a fresh number, and elegirCoordinador also bumps the counter. Choosing A
    // makes the counter 1, and its load takes 2. Choosing B then makes 3 and its load takes 4.
    // When A's reply arrives carrying 2, it no longer matches 4.
    const int numero = ++cargaVendedores_;
    // The id is copied before the await because the selection may change while the request is
    // pending.
    const qint64 coordinadorId = coordinadorSeleccionado_->id;
    try {
        const auto r = co_await DataSource::listarVendedoresPorCoordinador(coordinadorId);
        // A reply for a coordinator no longer chosen is dropped.
        if (!self || numero != cargaVendedores_)
            co_return;
        if (r.exito()) {
            vendedores_ = r.datos;
            llenarVendedores();
        }
    } catch (const std::exception &e) {
        if (self)
            mostrarError(QStringLiteral("Error al cargar vendedores: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> ReportesPrestamosScreen::cargarPrestamos() {
    // With no coordinator the server gets nullopt. The state filter is always sent.
    const std::optional<qint64> coordinadorId =
        coordinadorSeleccionado_ ? std::optional<qint64>(coordinadorSeleccionado_->id) : std::nullopt;
    // The predicate stays empty when no vendor is chosen.
    std::function<bool(const Json &)> delVendedor;
    if (vendedorSeleccionado_) {
        // The server does not filter by vendor: its rows are kept here, an id
        // sent as text matching the same number.
        const QString id = QString::number(vendedorSeleccionado_->id);
        // The id is formatted once; for example, 57 becomes "57".
        delVendedor = [id](const Json &p) { return prestamos::texto(p, "vendedor_afiliado_id") == id; };
    }
    // The request starts here and the base's recibirPrestamos receives the pending task together
    // with the predicate.
    co_await recibirPrestamos(DataSource::listarPrestamosActivos(coordinadorId, estadoFiltro_), std::move(delVendedor));
}

void ReportesPrestamosScreen::elegirCoordinador(int indice) {
    // Index 0, or any index past the list, means no coordinator; index i picks
    // coordinadores_[i-1].
    coordinadorSeleccionado_ = indice > 0 && indice <= coordinadores_.size()
                                   ? std::optional<Coordinador>(coordinadores_.at(indice - 1))
                                   : std::nullopt;
    vendedorSeleccionado_.reset();
    vendedores_.clear();
    ++cargaVendedores_;  // a vendor list still on its way belongs to the former choice
    llenarCoordinadores();
    llenarVendedores();
    // Neither task is awaited, so the vendor request and the loan request run together.
    if (coordinadorSeleccionado_)
        cargarVendedores();
    cargarPrestamos();
}

void ReportesPrestamosScreen::elegirVendedor(int indice) {
    // Same index rule as for coordinators. Only the loans are reloaded, with the new vendor
    // predicate.
    vendedorSeleccionado_ = indice > 0 && indice <= vendedores_.size()
                                ? std::optional<VendedorAfiliado>(vendedores_.at(indice - 1))
                                : std::nullopt;
    llenarVendedores();
    cargarPrestamos();
}

void ReportesPrestamosScreen::elegirEstado(int indice) {
    // The state is taken from the item's data, not its shown text.
    estadoFiltro_ = estado_->itemData(indice).toString();
    // Resets the index, with signals blocked, only when the box shows a different item than the
    // index passed in.
    if (estado_->currentIndex() != indice) {
        const QSignalBlocker b(estado_);
        estado_->setCurrentIndex(indice);
    }
    cargarPrestamos();
}

// The base's payment, restructure, history and payment-edit actions reach the server through these
// forwarders, each returning the DataSource task as is.
QCoro::Task<Json> ReportesPrestamosScreen::pedirAbono(qint64 prestamoId, double monto, QString fecha, QString obs) {
    return DataSource::abonarPrestamo(prestamoId, monto, std::move(fecha), std::move(obs));
}
QCoro::Task<Json> ReportesPrestamosScreen::pedirRestructura(qint64 prestamoId, DataSource::CambiosPrestamo c) {
    return DataSource::restructurarPrestamo(prestamoId, std::move(c));
}
QCoro::Task<Json> ReportesPrestamosScreen::pedirHistorial(qint64 prestamoId) {
    return DataSource::obtenerHistorialPagos(prestamoId);
}
QCoro::Task<Json> ReportesPrestamosScreen::pedirEliminarPago(qint64 pagoId) {
    return DataSource::eliminarPagoPrestamo(pagoId);
}
QCoro::Task<Json> ReportesPrestamosScreen::pedirEditarPago(qint64 pagoId, double monto, QString fecha, QString tipo,
                                                           QString obs) {
    return DataSource::editarPagoPrestamo(pagoId, monto, std::move(fecha), std::move(tipo), std::move(obs));
}
