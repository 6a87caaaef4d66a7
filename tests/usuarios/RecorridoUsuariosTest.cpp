// A walk from the settings screen through the user screens on the sample
// replies, as an administrator would take it. With QUIMORA_CAPTURAS set to a
// folder it also saves what the screens show, narrow and wide.
#include "ApoyoUsuarios.h"

#include "shell/Rutas.h"
#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioVendedor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace usuarios_prueba;

namespace {

// Replies come from the sample set in QUIMORA_MUESTRAS. When QUIMORA_CAPTURAS is set, the folder
// is created ahead of any shot.
class RecorridoUsuarios : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        carpeta = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (!carpeta.isEmpty())
            QDir().mkpath(carpeta);
    }
    void captura(const QString &nombre, QWidget *w = nullptr) {
        // With no folder set, shots are skipped and the walk runs unchanged.
        if (carpeta.isEmpty())
            return;
        // What the screen posted (new cards showing, layouts) is done before the shot.
        QCoreApplication::sendPostedEvents();
        (w ? w : nav.get())->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // Narrow and wide shots of what shows now; without shots the window
    // keeps its size, so the walk never meets a resize on its way.
    void capturas(const QString &nombre) {
        if (carpeta.isEmpty())
            return;
        const QSize antes = nav->size();
        // The third pair has an empty suffix and restores the earlier size without a shot.
        for (const auto &[sufijo, tamano] : {std::pair{"_estrecha", QSize(460, 1500)}, std::pair{"_ancha", QSize(1100, 1500)},
                                             std::pair{"", antes}}) {
            nav->resize(tamano);
            EXPECT_TRUE(QTest::qWaitFor([&] { return nav->size() == tamano; }, 5000));
            if (*sufijo)
                captura(nombre + QLatin1String(sufijo));
        }
    }
    // Waits up to five seconds for the current screen to be of type P. On timeout the expectation
    // fails and a null pointer is returned.
    template<typename P>
    P *actual() {
        P *p = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (p = qobject_cast<P *>(nav->actual())) != nullptr; }, 5000));
        return p;
    }
    // The button may appear only after the settings screen settles, so the helper polls for it by
    // name. A failed ASSERT here returns only from the helper.
    void abrirDesdeConfiguracion(const QString &boton) {
        QPushButton *b = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (b = porNombre<QPushButton>(nav.get(), boton)) != nullptr; }, 5000));
        b->click();
    }
    // Returns the body of the last request to that script under /quimora/, or an empty string when
    // there was none.
    std::string ultimo(const char *script) const {
        const auto p = servidor->peticionesA(std::string("/quimora/") + script);
        return p.empty() ? std::string() : p.back().cuerpo;
    }
    QString carpeta;
};

}  // namespace

TEST_F(RecorridoUsuarios, AdministratorCreatesFindsAndEditsUsers) {
    mostrar(Rutas::lotterySettingsScreen());

    // A new independent vendor with a commission.
    abrirDesdeConfiguracion(QStringLiteral("Agregar nuevo usuario"));
    auto *crear = actual<CrearUsuarioScreen>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_FALSE(crear->ocupado());
    // Choosing the second point of sale has to bring up the payment section, which the next
    // assertion checks.
    hijo<QComboBox>(crear, "puntoVenta")->setCurrentIndex(1);
    ASSERT_TRUE(crear->pagoVisible());
    hijo<QLineEdit>(crear, "campoUsuario")->setText(QStringLiteral("pedro.norte"));
    hijo<QLineEdit>(crear, "campoClave")->setText(QStringLiteral("clave123"));
    hijo<QLineEdit>(crear, "campoTelefono")->setText(QStringLiteral("9999-1111"));
    hijo<QLineEdit>(crear, "campoComision")->setText(QStringLiteral("12.5"));
    capturas(QStringLiteral("crear"));
    hijo(crear, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    // After a successful create, navigation is back on the settings screen alone.
    EXPECT_EQ(nav->profundidad(), 1);
    // The form-encoded body has to carry the commission payment type, the typed 12.5 and a weekly
    // saving of 0.0.
    EXPECT_NE(ultimo("crear_usuario.php").find("&tipo_pago=comision&porcentaje_comision=12.5&ahorro_semanal=0.0"),
              std::string::npos);

    // Find the independent vendor in the list.
    abrirDesdeConfiguracion(QStringLiteral("Listado de usuarios"));
    auto *lista = actual<ListaUsuariosScreen>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(!lista->cargando() && !lista->usuariosMostrados().isEmpty());
    capturas(QStringLiteral("lista"));
    // The uppercase search still narrows the list to the one user whose update below carries
    // usuario=carlos.norte.
    hijo<QLineEdit>(lista, "buscarUsuario")->setText(QStringLiteral("NORTE"));
    ASSERT_EQ(lista->usuariosMostrados().size(), 1);
    const Usuario carlos = lista->usuariosMostrados().first();
    lista->_navegarAEditarUsuario(carlos);

    // His own prize table and limits, then a new password and another type.
    auto *editar = actual<EditarUsuarioScreen>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(editar->usuarioCargado().has_value());
    SeccionVendedor *s = editar->seccionVendedor();
    ASSERT_TRUE(s->usarLimitesPersonalizados());
    capturas(QStringLiteral("editar"));
    captura(QStringLiteral("vendedor_premios"), s);
    // A multiplier of 75 applied to a bet of 5 gives the premio of 375 that the saved prize body
    // is checked for after both saves.
    hijo<QLineEdit>(s, "multiplicador")->setText(QStringLiteral("75"));
    hijo(s, "aplicarMultiplicador")->click();
    hijo(s, "guardarPremios")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(ultimo("guardar_configuracion_premios_usuario.php").empty());
    s->findChild<QTabWidget *>()->setCurrentIndex(1);
    captura(QStringLiteral("vendedor_limites"), s);
    hijo<QLineEdit>(s, "limiteTodos")->setText(QStringLiteral("600"));
    hijo(s, "aplicarTodos")->click();
    hijo(s, "guardarLimites")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(ultimo("guardar_limites_numeros_usuario.php").empty());
    EXPECT_NE(ultimo("guardar_configuracion_premios_usuario.php").find(R"({"apuesta":5,"premio":375})"), std::string::npos);
    hijo<QCheckBox>(editar, "cambiarClave")->click();
    hijo<QLineEdit>(editar, "campoClave")->setText(QStringLiteral("nueva456"));
    // Switching the type to digitador hides the vendor section, and the update body then carries
    // no payment type.
    hijo<QRadioButton>(editar, "tipo_digitador")->click();
    EXPECT_FALSE(s->isVisibleTo(editar));
    hijo(editar, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(nav->actual(), lista);
    const std::string cuerpo = ultimo("actualizar_usuario.php");
    EXPECT_NE(cuerpo.find("user_id=4&usuario=carlos.norte&"), std::string::npos);
    EXPECT_NE(cuerpo.find("&tipo_usuario=digitador&"), std::string::npos);
    EXPECT_NE(cuerpo.find("&clave=nueva456"), std::string::npos);
    EXPECT_EQ(cuerpo.find("tipo_pago"), std::string::npos);

    // The "admin" user keeps his type when only his phone changes.
    hijo<QLineEdit>(lista, "buscarUsuario")->setText(QStringLiteral("admin"));
    ASSERT_EQ(lista->usuariosMostrados().size(), 1);
    lista->_navegarAEditarUsuario(lista->usuariosMostrados().first());
    editar = actual<EditarUsuarioScreen>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(editar->usuarioCargado().has_value());
    capturas(QStringLiteral("editar_admin"));
    // Only the phone changes, yet the update still sends the admin type and an empty correo field.
    hijo<QLineEdit>(editar, "campoTelefono")->setText(QStringLiteral("9999-2222"));
    hijo(editar, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(nav->actual(), lista);
    EXPECT_NE(ultimo("actualizar_usuario.php").find("user_id=2&usuario=admin&telefono=9999-2222&correo=&tipo_usuario=admin&"),
              std::string::npos);
}
