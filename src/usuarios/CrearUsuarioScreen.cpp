/*
 * Loads the choices for a new user and sends the form. On first showing, the screen asks for the
 * points of sale and only then the indicator locations, stopping after each await if the screen
 * was destroyed or closed. The save refuses while busy, checks the form, the chosen point of sale
 * and, for a "reportador", a location. It then sends datos() with the typed password through
 * guardado_ and closes with true once the send reports success.
 */
#include "usuarios/CrearUsuarioScreen.h"

#include "platform/Falla.h"
#include "widgets/Escritura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

CrearUsuarioScreen::CrearUsuarioScreen(QWidget *parent) : FormularioUsuario(false, parent) {
    setObjectName(QStringLiteral("CrearUsuarioScreen"));
}

void CrearUsuarioScreen::alMostrarPrimeraVez() { _cargarPuntosVenta(); }

QCoro::Task<> CrearUsuarioScreen::_cargarPuntosVenta() {
    QPointer<CrearUsuarioScreen> self(this);
    fijarOcupado(true);
    // With points of sale already listed, the form stays visible while busy; only an empty list
    // hides it during the load.
    if (puntosVenta_.isEmpty())
        mostrarFormulario(false);
    try {
        // One after the other: the locations are asked only once the points
        // of sale arrived.
        const QList<PuntoVenta> puntos = co_await DataSource::obtenerPuntosVenta();
        if (!self || !abierta())
            co_return;
        const QList<Ubicacion> ubicaciones = co_await IndicadoresDataSource::listarUbicaciones(true);
        if (!self || !abierta())
            co_return;
        // The first location is preselected, and an empty list leaves none chosen.
        fijarPuntosVenta(puntos, std::nullopt, true);
        fijarUbicaciones(ubicaciones, ubicaciones.isEmpty() ? std::nullopt : std::optional<qint64>(ubicaciones.first().id));
    } catch (const std::exception &e) {
        if (!self || !abierta())
            co_return;
        mostrarError(QStringLiteral("Error al cargar datos: ") + servidor::textoDe(e));
    }
    // Reached after a load and after a caught error alike, so the form returns even when the lists
    // failed to load.
    fijarOcupado(false);
    mostrarFormulario(true);
    actualizarVisibilidad();
}

QCoro::Task<> CrearUsuarioScreen::_crearUsuario() {
    // ocupado() is set both by a load and by a save in progress, so a second click during either
    // sends nothing.
    if (ocupado())
        co_return;
    if (!validar())
        co_return;
    if (!puntoVentaElegido()) {
        mostrarError(QStringLiteral("Selecciona un punto de venta"));
        co_return;
    }
    if (tipo() == QLatin1String("reportador") && ubicacion_->currentIndex() < 0) {
        mostrarError(QStringLiteral("Selecciona una ubicación para el reportador"));
        co_return;
    }
    QPointer<CrearUsuarioScreen> self(this);
    fijarOcupado(true);
    usuarios::DatosUsuario d = datos();
    d.clave = clave_.edicion->text();
    try {
        // Only a send that reports true, with the screen still open, leads to the success message
        // and closing with true.
        const bool enviada = co_await guardado_->enviar(&DataSource::crearUsuario, d);
        if (!enviada || !self || !abierta())
            co_return;
        fijarOcupado(false);
        mostrarExito(QStringLiteral("Usuario creado exitosamente"));
        cerrarCon(true);
        co_return;
    } catch (const std::exception &e) {
        if (!self || !abierta())
            co_return;
        // A caught failure goes to fallaAlGuardar with its prefix, and busy is then cleared so the
        // user can try again.
        fallaAlGuardar(QStringLiteral("Error al crear usuario: "), e);
    }
    fijarOcupado(false);
}
