/*
 * Builds the independent-vendor loan report on ReportesPrestamosBase. Users who are not
 * coordinators get a panel with a vendor selector and a state selector. The first showing loads
 * the vendor list and the loans together. Choosing in either selector updates
 * `vendedorSeleccionado_` or `estadoFiltro_` and reloads through `cargarPrestamos`, which builds
 * the request from that shared state and hands it to `recibirPrestamos`. The `pedir*` overrides
 * send the base's payment, restructuring and history requests to the independent-vendor calls of
 * `DataSource`.
 */
#include "ahorros/ReportesPrestamosIndependientesScreen.h"

#include "ahorros/DataSourcePrestamos.h"
#include "platform/Falla.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using servidor::Json;

ReportesPrestamosIndependientesScreen::ReportesPrestamosIndependientesScreen(const UserModel &user, QWidget *parent)
    : ReportesPrestamosBase(user, true, QStringLiteral("Préstamos - Vendedores Independientes"),
                            QStringLiteral("No hay préstamos registrados"), parent) {
    setObjectName(QStringLiteral("ReportesPrestamosIndependientesScreen"));
    // Coordinators get no filter panel, so `vendedor_` and `estado_` stay null; `llenarVendedores`
    // returns early for that case.
    if (!esCoordinador()) {
        columna()->addWidget(_buildFiltros());
        auto *div = new QFrame(this);
        div->setFrameShape(QFrame::HLine);
        div->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        columna()->addWidget(div);
    }
}

QWidget *ReportesPrestamosIndependientesScreen::_buildFiltros() {
    QBoxLayout *fila = nullptr;
    QWidget *panel = prestamos::panelFiltros(this, fila);
    vendedor_ = prestamos::selectorFiltro(fila, QStringLiteral("Vendedor"), QStringLiteral("persona"), 2, panel);
    estado_ = prestamos::selectorFiltro(fila, QStringLiteral("Estado"), QStringLiteral("lista"), 1, panel);
    llenarVendedores();
    prestamos::llenarEstados(estado_);
    // `activated` fires only on a user's choice, so the programmatic refills and index changes
    // below do not reload the list.
    connect(vendedor_, &QComboBox::activated, this, &ReportesPrestamosIndependientesScreen::elegirVendedor);
    connect(estado_, &QComboBox::activated, this, &ReportesPrestamosIndependientesScreen::elegirEstado);
    return panel;
}

void ReportesPrestamosIndependientesScreen::llenarVendedores() {
    if (!vendedor_)
        return;
    // Rebuilding with clear and addItem changes the current index several times; the blocker keeps
    // those changes from emitting signals.
    const QSignalBlocker b(vendedor_);
    vendedor_->clear();
    vendedor_->addItem(QStringLiteral("Todos los vendedores"));
    int actual = 0;
    for (const Json &v : vendedores_) {
        vendedor_->addItem(prestamos::texto(v, "usuario"));
        if (vendedorSeleccionado_ && prestamos::texto(*vendedorSeleccionado_, "idusuario") == prestamos::texto(v, "idusuario"))
            actual = vendedor_->count() - 1;
    }
    vendedor_->setCurrentIndex(actual);
}

// The returned task is not awaited; a QCoro task starts running as soon as it is called.
void ReportesPrestamosIndependientesScreen::alMostrarPrimeraVez() { cargarDatosIniciales(); }

QCoro::Task<> ReportesPrestamosIndependientesScreen::cargarDatosIniciales() {
    if (esCoordinador()) {
        co_await cargarPrestamos();
        co_return;
    }
    // Both tasks are started before either is awaited, so the vendor and loan requests are in
    // flight at the same time.
    auto vendedores = cargarVendedores();
    auto lista = cargarPrestamos();
    co_await vendedores;
    co_await lista;
}

QCoro::Task<> ReportesPrestamosIndependientesScreen::cargarVendedores() {
    // Tracks whether the screen is destroyed while the request is pending; after each await,
    // members are used only while `self` is still set.
    QPointer<ReportesPrestamosIndependientesScreen> self(this);
    try {
        const Json r = co_await DataSource::listarVendedoresIndependientes();
        if (!self)
            co_return;
        // A reply that is not a success, or that has no `data` array, leaves the current vendor
        // list and selector as they were, with no message.
        if (servidor::exito(r) && r.contains("data") && r["data"].is_array()) {
            vendedores_.clear();
            for (const Json &v : r["data"])
                vendedores_.append(v);
            llenarVendedores();
        }
    } catch (const std::exception &e) {
        if (self)
            mostrarError(QStringLiteral("Error al cargar vendedores: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> ReportesPrestamosIndependientesScreen::cargarPrestamos() {
    // A coordinator sees only the active loans of his own point of sale.
    const bool coordinador = esCoordinador();
    // Users who are not coordinators send the chosen state code, which is "activo" until they pick
    // another, and no point of sale. The vendor id is sent only when a vendor is selected.
    const QString estado = coordinador ? QStringLiteral("activo") : estadoFiltro_;
    const std::optional<qint64> puntoVenta = coordinador ? std::optional<qint64>(user_.puntoVentaId) : std::nullopt;
    std::optional<qint64> vendedor;
    if (vendedorSeleccionado_)
        vendedor = prestamos::entero(*vendedorSeleccionado_, "idusuario");
    co_await recibirPrestamos(DataSource::listarPrestamosIndependientes(estado, vendedor, puntoVenta));
}

void ReportesPrestamosIndependientesScreen::elegirVendedor(int indice) {
    // Index 0, or an index past the list, clears the selection; for example, index 2 selects
    // `vendedores_[1]`.
    vendedorSeleccionado_ = indice > 0 && indice <= vendedores_.size()
                                ? std::optional<Json>(vendedores_.at(indice - 1))
                                : std::nullopt;
    // The refill shows the new selection; the reload is started without being awaited.
    llenarVendedores();
    cargarPrestamos();
}

void ReportesPrestamosIndependientesScreen::elegirEstado(int indice) {
    // The state code comes from the item data set by `llenarEstados`. The index is also set here,
    // with signals blocked, for calls that do not come from the combo itself.
    estadoFiltro_ = estado_->itemData(indice).toString();
    if (estado_->currentIndex() != indice) {
        const QSignalBlocker b(estado_);
        estado_->setCurrentIndex(indice);
    }
    cargarPrestamos();
}

// Each `pedir*` override passes its arguments unchanged to the matching independent-vendor call of
// `DataSource`.
QCoro::Task<Json> ReportesPrestamosIndependientesScreen::pedirAbono(qint64 prestamoId, double monto, QString fecha,
                                                                    QString obs) {
    return DataSource::abonarPrestamoIndependiente(prestamoId, monto, std::move(fecha), std::move(obs));
}
QCoro::Task<Json> ReportesPrestamosIndependientesScreen::pedirRestructura(qint64 prestamoId,
                                                                          DataSource::CambiosPrestamo c) {
    return DataSource::restructurarPrestamoIndependiente(prestamoId, std::move(c));
}
QCoro::Task<Json> ReportesPrestamosIndependientesScreen::pedirHistorial(qint64 prestamoId) {
    return DataSource::obtenerHistorialPagosIndependiente(prestamoId);
}
QCoro::Task<Json> ReportesPrestamosIndependientesScreen::pedirEliminarPago(qint64 pagoId) {
    return DataSource::eliminarPagoPrestamoIndependiente(pagoId);
}
QCoro::Task<Json> ReportesPrestamosIndependientesScreen::pedirEditarPago(qint64 pagoId, double monto, QString fecha,
                                                                         QString tipo, QString obs) {
    return DataSource::editarPagoPrestamoIndependiente(pagoId, monto, std::move(fecha), std::move(tipo), std::move(obs));
}
