// The user list: loading and its failure, the cards, the Master user's
// refusals, the state switch with its confirmation, and when it reloads.
#include "ApoyoUsuarios.h"

#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "usuarios/UsuarioEdicion.h"

#include "comun/Accesibilidad.h"
#include "servidor/Desenlace.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace usuarios_prueba;

namespace {

class ListaUsuarios : public ConUsuarios {
protected:
    // The fixture's list holds four users, and the opening load counts as the first of cargas().
    ListaUsuariosScreen *abrir() {
        auto *p = new ListaUsuariosScreen;
        mostrar(p);
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(!p->cargando() && p->usuariosMostrados().size() == 4);
        return p;
    }
    QWidget *tarjeta(ListaUsuariosScreen *p, qint64 id) { return tarjetaDeUsuario(p, id); }
    // ASSERT_NE in a void helper only returns from the helper when the card is missing; the test
    // itself goes on.
    void pulsar(ListaUsuariosScreen *p, qint64 id, const char *boton) {
        QWidget *t = tarjeta(p, id);
        ASSERT_NE(t, nullptr);
        hijo(t, boton)->click();
    }
    size_t cargas() const { return peticionesA("lista_usuarios.php").size(); }
};

}  // namespace

TEST_F(ListaUsuarios, ShowsCountsCardsAndEveryControlIsNamed) {
    ListaUsuariosScreen *p = abrir();
    // The counters come from the loaded users: 4 in all, 3 active and 1 inactive.
    EXPECT_EQ(hijo<QLabel>(p, "total")->text(), "4");
    EXPECT_EQ(hijo<QLabel>(p, "activos")->text(), "3");
    EXPECT_EQ(hijo<QLabel>(p, "inactivos")->text(), "1");
    EXPECT_EQ(hijo<QLabel>(tarjeta(p, 5), "insigniaTipo")->text(), "DIGITADOR");
    EXPECT_EQ(hijo<QLabel>(tarjeta(p, 5), "insigniaEstado")->text(), "INACTIVO");
    // The switch is named by its action: user 5 is inactive, so it offers activation.
    EXPECT_EQ(hijo(tarjeta(p, 5), "estadoUsuario")->accessibleName(), "Activar usuario");
    EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());

    // Below 600 pixels wide the list turns narrow and the cards are rebuilt, so each card is
    // looked up again. There user 5's badge reads VENDEDOR and the switch shows the text
    // "Desactivar" for user 4.
    nav->resize(599, 800);
    EXPECT_TRUE(QTest::qWaitFor([p] { return p->estrecha(); }, 2000));
    ASSERT_NE(tarjeta(p, 5), nullptr);
    EXPECT_EQ(hijo<QLabel>(tarjeta(p, 5), "insigniaTipo")->text(), "VENDEDOR");
    EXPECT_EQ(hijo<QLabel>(tarjeta(p, 1), "insigniaTipo")->text(), "ADMIN");
    EXPECT_EQ(hijo(tarjeta(p, 4), "estadoUsuario")->text(), "Desactivar");
    EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());

    // The filters narrow the loaded list; the counts stay.
    hijo<QComboBox>(p, "filtroEstado")->setCurrentIndex(2);
    // Filtering narrows the users shown without changing the counters.
    EXPECT_EQ(p->usuariosMostrados().size(), 1);
    EXPECT_EQ(hijo<QLabel>(p, "total")->text(), "4");
}

TEST_F(ListaUsuarios, TheMasterUserCanBeNeitherEditedNorSwitched) {
    ListaUsuariosScreen *p = abrir();
    // Both actions on user 1 end in a bar message: no screen opens, no confirmation dialog appears
    // and no request is made.
    pulsar(p, 1, "editarUsuario");
    EXPECT_TRUE(esperarBarra(QStringLiteral("El usuario Master no se puede editar")));
    EXPECT_EQ(nav->actual(), p);
    pulsar(p, 1, "estadoUsuario");
    EXPECT_TRUE(esperarBarra(QStringLiteral("El usuario Master no se puede desactivar")));
    EXPECT_EQ(nav->findChild<QDialog *>(QStringLiteral("confirmarEstado")), nullptr);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("cambiar_estado_usuario.php").empty());
}

TEST_F(ListaUsuarios, StateSwitchAsksThenSendsAndReloads) {
    ListaUsuariosScreen *p = abrir();
    // User 5 is inactive, so the dialog's title and button say ACTIVAR, and cancelling sends
    // nothing.
    pulsar(p, 5, "estadoUsuario");
    auto *d = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmarEstado")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Confirmar ACTIVAR");
    EXPECT_EQ(d->botonConfirmar()->text(), "ACTIVAR");
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    d->botonCancelar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("cambiar_estado_usuario.php").empty());

    pulsar(p, 4, "estadoUsuario");
    // User 4 is active, so confirming sends nuevo_estado=0, and the reload makes a second load.
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("confirmarEstado"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Estado del usuario actualizado correctamente")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cargas(), 2u);
    ASSERT_EQ(peticionesA("cambiar_estado_usuario.php").size(), 1u);
    EXPECT_EQ(peticionesA("cambiar_estado_usuario.php")[0].cuerpo, "user_id=4&nuevo_estado=0");

    // A refusal shows its text and does not reload.
    responderJson("cambiar_estado_usuario.php", R"({"success": false, "error": "No permitido"})");
    // Waiting for idle before the next click means the refusal reply is the one the switch gets.
    ASSERT_TRUE(esperarReposo());
    pulsar(p, 4, "estadoUsuario");
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("confirmarEstado"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al cambiar estado del usuario: Exception: No permitido")));
    ASSERT_TRUE(esperarReposo());
    // Still two loads: a refused switch does not reload.
    EXPECT_EQ(cargas(), 2u);
}

// The cards are made anew while the question shows (the window narrows, the
// list reloads): the answer still switches the user it was asked about.
TEST_F(ListaUsuarios, TheSwitchQuestionOutlivesTheCardItWasAskedFrom) {
    ListaUsuariosScreen *p = abrir();
    // QPointer lets the test see the old card deleted without touching freed memory.
    QPointer<QWidget> vieja = tarjeta(p, 4);
    ASSERT_FALSE(vieja.isNull());
    pulsar(p, 4, "estadoUsuario");
    ASSERT_NE(esperarDialogo(QStringLiteral("confirmarEstado")), nullptr);
    // Narrowing and an explicit reload both rebuild the cards while the dialog is still open.
    nav->resize(599, 800);
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->estrecha(); }, 2000));
    p->_cargarUsuarios();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vieja.isNull(); }, 5000));
    ASSERT_NE(tarjeta(p, 4), nullptr);

    // The answer still switches user 4 once, though its card was replaced.
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("confirmarEstado"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Estado del usuario actualizado correctamente")));
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(peticionesA("cambiar_estado_usuario.php").size(), 1u);
    EXPECT_EQ(peticionesA("cambiar_estado_usuario.php")[0].cuerpo, "user_id=4&nuevo_estado=0");
}

TEST_F(ListaUsuarios, LoadFailureKeepsWhatWasShownAndTheLastLoadWins) {
    ListaUsuariosScreen *p = abrir();
    // The 500 reply is reported in the bar with its status, and the four users shown before stay.
    responderJson("lista_usuarios.php", "[]", 500);
    p->_cargarUsuarios();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al cargar usuarios: Exception: Error al obtener usuarios: 500")));
    EXPECT_EQ(p->usuariosMostrados().size(), 4);

    // A first load answered after a second one: the second stands.
    auto primera = retener("lista_usuarios.php", prueba::Respuesta::json(usuariosLista));
    // The first load's reply is held and the second is answered with an empty list.
    servidor->encolar("/quimora/lista_usuarios.php", prueba::Respuesta::json("[]"));
    p->_cargarUsuarios();
    ASSERT_TRUE(esperarRetenidas(*primera));
    p->_cargarUsuarios();
    // Three requests in all: the failed one and the two new ones. The second load ends with an
    // empty list.
    ASSERT_TRUE(esperarPeticiones("lista_usuarios.php", 3));
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
    EXPECT_TRUE(p->usuariosMostrados().isEmpty());
    // Releasing the older reply afterwards does not replace the empty list, and the empty-state
    // widget shows.
    primera->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->cargando());
    EXPECT_TRUE(p->usuariosMostrados().isEmpty());
    EXPECT_TRUE(hijo<QWidget>(p, "vacioUsuarios")->isVisible());
}

TEST_F(ListaUsuarios, ReloadsOnlyWhenTheFormsCloseWithAResult) {
    responderUsuario(R"({"idusuario": 4, "usuario": "carlos", "telefono": "4444", "punto_venta_id": 1, "activo": 1, "tipo_usuario": "vendedor"})");
    ListaUsuariosScreen *p = abrir();
    pulsar(p, 4, "editarUsuario");
    auto *e = qobject_cast<EditarUsuarioScreen *>(nav->actual());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(e->usuarioCargado().has_value());
    // Leaving without a result does not reload, so there is still one load.
    e->cerrarCon();  // the back arrow
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cargas(), 1u);

    pulsar(p, 4, "editarUsuario");
    e = qobject_cast<EditarUsuarioScreen *>(nav->actual());
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(e->usuarioCargado().has_value());
    // Saving returns to the list and reloads it, making two loads.
    hijo(e, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(nav->actual() == p && cargas() == 2);

    hijo(p, "crearUsuario")->click();
    auto *c = qobject_cast<CrearUsuarioScreen *>(nav->actual());
    ASSERT_NE(c, nullptr);
    // Cancelling a new user does not reload, while cerrarCon(true) below does, making three.
    hijo(c, "botonCancelar")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cargas(), 2u);
    hijo(p, "crearUsuario")->click();
    c = qobject_cast<CrearUsuarioScreen *>(nav->actual());
    c->cerrarCon(true);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cargas(), 3u);
}

// A save whose reply was lost may have stored the user: leaving the form by
// the back arrow reloads the list as "Cancelar" does.
TEST_F(ListaUsuarios, AfterALostSaveReplyTheBackArrowReloadsTheList) {
    responderUsuario(R"({"idusuario": 4, "usuario": "carlos", "telefono": "4444", "punto_venta_id": 1, "activo": 1, "tipo_usuario": "vendedor"})");
    ListaUsuariosScreen *p = abrir();
    pulsar(p, 4, "editarUsuario");
    auto *e = qobject_cast<EditarUsuarioScreen *>(nav->actual());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(esperarReposo());
    prueba::Respuesta perdida = prueba::Respuesta::json(R"({"success": true})");
    // The reply's body is cut short, so the form cannot tell whether the save was stored.
    perdida.cortarCuerpo = true;
    ASSERT_TRUE(e->usuarioCargado().has_value());
    auto puerta = retener("actualizar_usuario.php", perdida);
    hijo(e, "botonPrincipal")->click();
    ASSERT_TRUE(esperarRetenidas(*puerta));
    // While it runs neither the back arrow nor "Cancelar" leaves the form.
    auto *atras = porNombre<QToolButton>(e, QStringLiteral("Atrás"));
    ASSERT_NE(atras, nullptr);
    // Both exits stay disabled while the save waits for its reply.
    EXPECT_FALSE(atras->isEnabled());
    EXPECT_FALSE(hijo(e, "botonCancelar")->isEnabled());
    puerta->abrir();
    // The uncertain-outcome notice shows, and the form stays open with no reload yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return barra()->texto().contains(servidor::avisoDesenlaceIncierto()); }));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(nav->actual(), e);
    EXPECT_EQ(cargas(), 1u);
    // Leaving by the back arrow now reloads, making two loads.
    atras->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(nav->actual(), p);
    EXPECT_EQ(cargas(), 2u);
}
