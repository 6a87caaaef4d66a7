/*
 * Runs the user editing screen on top of the shared user form, with the form's editing flag set.
 * The constructor places a hidden vendor section just before the permissions card. On first show,
 * three requests load the points of sale, the user and the locations, and then the form is filled
 * from the user. Each visibility change passes the chosen point of sale to the vendor section and
 * shows the section only when the payment box applies. Saving sends the form's data through the
 * shared writer and closes with true once the save succeeds.
 */
#include "usuarios/UsuarioEdicion.h"

#include "platform/Falla.h"
#include "usuarios/UsuarioPiezas.h"
#include "usuarios/UsuarioVendedor.h"
#include "widgets/Escritura.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace usuarios;

EditarUsuarioScreen::EditarUsuarioScreen(qint64 usuarioId, QWidget *parent)
    : FormularioUsuario(true, parent), usuarioId_(usuarioId) {
    setObjectName(QStringLiteral("EditarUsuarioScreen"));
    // Between "Configuración" and "Permisos de Acceso".
    seccionVendedor_ = new SeccionVendedor(usuarioId_, [this] { return abierta(); });
    columna_->insertWidget(columna_->indexOf(tarjetaPermisos_), seccionVendedor_);
    // Hidden until a visibility change finds that the payment box applies.
    seccionVendedor_->hide();
}

void EditarUsuarioScreen::alMostrarPrimeraVez() { _cargarDatosIniciales(); }

void EditarUsuarioScreen::alCambiarVisibilidad() {
    // Returns early while the vendor section doesn't exist yet.
    if (!seccionVendedor_)
        return;
    const auto pv = puntoVentaElegido();
    // A point of sale without an id, or no point chosen at all, leaves the section with no point.
    seccionVendedor_->fijarPuntoVenta(pv ? pv->id : std::nullopt);
    seccionVendedor_->setVisible(pagoVisible());
}

QCoro::Task<> EditarUsuarioScreen::_cargarDatosIniciales() {
    // Becomes null if the screen is deleted while a request is pending, which the check after the
    // awaits relies on.
    QPointer<EditarUsuarioScreen> self(this);
    fijarOcupado(true);
    mostrarFormulario(false);
    // The three requests run together; the first failure to occur is the one shown.
    struct Falla {
        int orden = 0;
        QString texto;
    };
    // The failure list and the counter sit behind shared pointers so that all three coroutines
    // write to the same objects, each of which outlives this frame's locals.
    auto fallas = std::make_shared<QList<Falla>>();
    auto contador = std::make_shared<int>(0);
    const auto guardarFalla = [fallas, contador](const std::exception &e) {
        // The counter numbers failures in the order they occur, so the first entry is always the
        // earliest failure.
        fallas->append({++*contador, servidor::textoDe(e)});
    };
    auto puntos = std::make_shared<QList<PuntoVenta>>();
    auto usuario = std::make_shared<std::optional<Usuario>>();
    auto ubicaciones = std::make_shared<QList<Ubicacion>>();
    // The lambdas capture nothing and take their targets as parameters, because parameters live in
    // the coroutine frame while the lambda object is a temporary. Each coroutine starts as soon as
    // it is called and runs up to its first suspension, so all three requests are under way before
    // any of them is awaited.
    auto tPuntos = [](auto destino, auto falla) -> QCoro::Task<> {
        try {
            *destino = co_await DataSource::obtenerPuntosVenta();
        } catch (const std::exception &e) {
            falla(e);
        }
    }(puntos, guardarFalla);
    auto tUsuario = [](auto destino, qint64 id, auto falla) -> QCoro::Task<> {
        try {
            *destino = co_await DataSource::obtenerUsuarioPorId(id);
        } catch (const std::exception &e) {
            falla(e);
        }
    }(usuario, usuarioId_, guardarFalla);
    auto tUbicaciones = [](auto destino, auto falla) -> QCoro::Task<> {
        try {
            *destino = co_await IndicadoresDataSource::listarUbicaciones(true);
        } catch (const std::exception &e) {
            falla(e);
        }
    }(ubicaciones, guardarFalla);
    // Awaiting in this fixed order only waits for all three to finish. It doesn't change which
    // failure is shown.
    co_await std::move(tPuntos);
    co_await std::move(tUsuario);
    co_await std::move(tUbicaciones);
    if (!self || !abierta())
        co_return;
    fijarOcupado(false);
    mostrarFormulario(true);
    // On any failure the form shows with the error and stays empty, and usuario_ keeps no value.
    if (!fallas->isEmpty()) {
        mostrarError(QStringLiteral("Error al cargar datos del usuario: ") + fallas->first().texto);
        actualizarVisibilidad();
        co_return;
    }
    ubicaciones_ = *ubicaciones;
    puntosVenta_ = *puntos;
    usuario_ = *usuario;
    _llenar(*usuario_);
    // The saved configuration is loaded only when the payment box applies to the loaded user.
    seccionVendedor_->fijarUsuarioCargado(usuario_->idusuario);
    if (pagoVisible())
        seccionVendedor_->_cargarConfiguracionExistente();
}

// Fills every field from the stored user. Amounts are written through textoMontoGuardado, and only
// the savings amount passes true.
void EditarUsuarioScreen::_llenar(const Usuario &u) {
    barra_->setTitulo(QStringLiteral("Editar Usuario ") + u.usuario);
    nombre_.edicion->setText(u.usuario);
    telefono_.edicion->setText(u.telefono);
    correo_.edicion->setText(u.correo.value_or(QString()));
    comision_.edicion->setText(textoMontoGuardado(u.porcentajeComision, false));
    salario_.edicion->setText(textoMontoGuardado(u.salarioFijo, false));
    ahorro_.edicion->setText(textoMontoGuardado(u.ahorroSemanal, true));
    // A stored type that none of the four names exactly is kept as it is.
    if (!tipoDeTexto(u.tipoUsuario))
        mostrarTipoGuardado(u.tipoUsuario);
    // The type is set directly rather than through a radio, so no module profile overwrites the
    // stored permissions. actualizarVisibilidad then checks the matching radio with its signals
    // blocked.
    tipo_ = u.tipoUsuario;
    fijarUbicaciones(ubicaciones_, u.indUbicacionId);
    // false keeps the user's own point of sale and doesn't default to the first one in the list.
    fijarPuntosVenta(puntosVenta_, u.puntoVentaId, false);
    automatico_->setChecked(u.automatico);
    coordinador_->setChecked(u.coordinador);
    for (ModuloAcceso &m : modulos_)
        m.habilitado = u.permisos.value(m.clave, false);
    pintarModulos();
    // Leaves the password field hidden, so it isn't validated and isn't sent.
    cambiarClave_->setChecked(false);
    actualizarVisibilidad();
}

QCoro::Task<> EditarUsuarioScreen::_actualizarUsuario() {
    // Does nothing while a save is in progress or while any field fails validation.
    if (ocupado() || !validar())
        co_return;
    QPointer<EditarUsuarioScreen> self(this);
    fijarOcupado(true);
    DatosUsuario d = datos();
    // The password is sent only when "Cambiar contraseña" is ticked. Otherwise the data carries no
    // password.
    if (cambiarClave_->isChecked())
        d.clave = clave_.edicion->text();
    try {
        const qint64 usuario = usuarioId_;
        const bool enviada = co_await guardado_->enviar(&DataSource::actualizarUsuario, usuario, d);
        // Stops here if nothing was sent, or if the screen is gone or closed.
        if (!enviada || !self || !abierta())
            co_return;
        fijarOcupado(false);
        mostrarExito(QStringLiteral("Usuario actualizado exitosamente"));
        cerrarCon(true);
        co_return;
    } catch (const std::exception &e) {
        if (!self || !abierta())
            co_return;
        // May mark a possible change, so Cancel then closes with true.
        fallaAlGuardar(QStringLiteral("Error al actualizar usuario: "), e);
    }
    fijarOcupado(false);
}
