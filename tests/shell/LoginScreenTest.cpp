// The login screen against the stand-in server: form checks, the remembered
// name, the preference clean-up, one request per submission, failure texts
// and where each user lands.
#include "ApoyoPantallas.h"

#include "platform/Preferencias.h"
#include "shell/LoginScreen.h"
#include "shell/QuimoraMenuScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace apoyo;

namespace {

// A seller's login reply. The role test parses it and overwrites tipo_usuario and indicadores per
// case, while the other tests send it unchanged and land on QuimoraMenuScreen.
const char *const respuestaVendedor =
    R"({"idusuario": 7, "usuario": "pedro", "punto_venta_id": 1, "punto_venta_nombre": "Punto Central",
        "tipo_usuario": "vendedor"})";

}  // namespace

class PantallaLogin : public ConNavegador {
protected:
    LoginScreen *abrir(AppFlavor flavor = AppFlavor::quimora) {
        auto *p = new LoginScreen(flavor);
        mostrar(p);
        return p;
    }
    // A fresh login in place of whatever is open; it reads the store anew.
    LoginScreen *reabrir(AppFlavor flavor = AppFlavor::quimora) {
        auto *p = new LoginScreen(flavor);
        reemplazarTodo(p);
        return p;
    }
    // Logs in as "pedro", with "Recordarme" as asked.
    void entrarComoPedro(bool recordar, const QString &clave = QStringLiteral("secreto1")) {
        escribir(QStringLiteral("pedro"), clave);
        recordarme()->setChecked(recordar);
        entrar();
    }
    // Looked up on the screen on top: a replaced login lingers until deleted.
    QLineEdit *usuario() const { return porNombre<QLineEdit>(nav->actual(), QStringLiteral("Usuario")); }
    QLineEdit *clave() const { return porNombre<QLineEdit>(nav->actual(), QStringLiteral("Contraseña")); }
    QCheckBox *recordarme() const { return porNombre<QCheckBox>(nav->actual(), QStringLiteral("Recordarme")); }
    QPushButton *iniciar() const { return porNombre<QPushButton>(nav->actual(), QStringLiteral("INICIAR SESIÓN")); }
    // Error labels are looked up by object name, unlike the fields, which go by accessible name.
    QLabel *error(const char *nombre) const { return nav->actual()->findChild<QLabel *>(QString::fromLatin1(nombre)); }

    void escribir(const QString &u, const QString &c) {
        // Both fields are cleared first because keyClicks appends to what is already there, and
        // the cases reuse one screen.
        usuario()->clear();
        clave()->clear();
        QTest::keyClicks(usuario(), u);
        QTest::keyClicks(clave(), c);
    }
    // Submits and waits until the screen is idle again or has been replaced.
    void entrar() {
        // Waits until the top screen is replaced (a login that routed on) or the old one stops
        // loading (refused or failed). The static_cast requires that the screen on top at the call
        // is a LoginScreen.
        auto *antes = nav->actual();
        iniciar()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return nav->actual() != antes || !static_cast<LoginScreen *>(antes)->cargando();
        }, 10000));
    }
};

TEST_F(PantallaLogin, FormRefusesEmptyAndShortFieldsWithoutSendingAnything) {
    struct Caso {
        QString usuario, clave, errorUsuario, errorClave;
        size_t peticiones;
    };
    // The request counts are running totals, because recorded requests are not cleared between
    // cases. The four refusals send nothing, the six-character password is the first request and
    // the all-blank form the second. Five characters, as in 12345, are below the minimum.
    const Caso casos[] = {
        {"", "secreto1", "Por favor ingresa tu usuario", "", 0},
        {"ana", "", "", "Por favor ingresa tu contraseña", 0},
        {"ana", "12345", "", "La contraseña debe tener al menos 6 caracteres", 0},
        {"", "", "Por favor ingresa tu usuario", "Por favor ingresa tu contraseña", 0},
        // Six characters pass; blanks count as typed.
        {"ana", "123456", "", "", 1},
        {" ", "      ", "", "", 2},
    };
    // A failing reply keeps each accepted form on the login, so the next case still finds the same
    // screen and its fields.
    responderJson("login.php", R"({"error": "Usuario o contraseña incorrectos"})");
    abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.usuario.toStdString() + "/" + c.clave.toStdString());
        escribir(c.usuario, c.clave);
        entrar();
        // A refused form sends nothing: whatever went out has landed by now.
        ASSERT_TRUE(esperarReposo());
        // A hidden label counts as no error, whatever text it still holds.
        EXPECT_EQ(error("errorUsuario")->isVisible() ? error("errorUsuario")->text() : QString(), c.errorUsuario);
        EXPECT_EQ(error("errorClave")->isVisible() ? error("errorClave")->text() : QString(), c.errorClave);
        EXPECT_EQ(peticionesA("login.php").size(), c.peticiones);
    }
}

TEST_F(PantallaLogin, RemembersTheNameOnlyWhenAskedTo) {
    struct Caso {
        std::optional<bool> remember;
        std::optional<QString> guardado;
        QString campo;
        bool marcado;
    };
    // The name comes back only when rememberMe is true and a name is saved. A true flag with no
    // name leaves the box unchecked, and a missing flag counts as not remembering.
    const Caso casos[] = {
        {true, QStringLiteral("maria"), QStringLiteral("maria"), true},
        {false, QStringLiteral("maria"), QString(), false},
        {true, std::nullopt, QString(), false},
        {std::nullopt, QStringLiteral("maria"), QString(), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        {
            Preferencias p;
            p.vaciar();
            if (c.remember)
                p.escribirBooleano(clavesPreferencia::rememberMe, *c.remember);
            if (c.guardado)
                p.escribirTexto(clavesPreferencia::savedUsername, *c.guardado);
        }
        reabrir();
        EXPECT_EQ(usuario()->text(), c.campo);
        EXPECT_EQ(recordarme()->isChecked(), c.marcado);
    }
}

TEST_F(PantallaLogin, SuccessfulLoginStoresTheChoiceAndNeverThePassword) {
    struct Caso {
        bool marcar;
        QString guardadoDespues;
    };
    const Caso casos[] = {
        {false, QStringLiteral("vieja")},  // unticked: the former name stays as it was
        {true, QStringLiteral("pedro")},
    };
    responderJson("login.php", respuestaVendedor);
    responderConMuestras();  // the menu it lands on
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.marcar);
        {
            Preferencias p;
            p.vaciar();
            // The former name is saved with rememberMe off, so the unticked case shows that a
            // successful login leaves the saved name untouched.
            p.escribirTexto(clavesPreferencia::savedUsername, QStringLiteral("vieja"));
            p.escribirBooleano(clavesPreferencia::rememberMe, false);
        }
        reabrir();
        // Standard output is captured over the whole login so the password can be searched for in
        // what was printed; the settings file is then searched byte by byte too.
        testing::internal::CaptureStdout();
        entrarComoPedro(c.marcar, QStringLiteral("ClaveSecreta99"));
        const std::string consola = testing::internal::GetCapturedStdout();
        ASSERT_EQ(nombreDePantalla(nav->actual()), "QuimoraMenuScreen");

        Preferencias p;
        EXPECT_EQ(p.booleano(clavesPreferencia::rememberMe), c.marcar);
        EXPECT_EQ(p.texto(clavesPreferencia::savedUsername), c.guardadoDespues);
        EXPECT_EQ(consola.find("ClaveSecreta99"), std::string::npos);
        QFile archivo(Preferencias::archivo());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        EXPECT_FALSE(archivo.readAll().contains("ClaveSecreta99"));
    }
}

TEST_F(PantallaLogin, AnOverfullPreferenceStoreIsEmptiedBeforeTheNameIsWritten) {
    struct Caso {
        int claves;
        bool vaciado;
    };
    // With ten keys, all are kept and the login adds the name and the remember flag, giving
    // twelve. With eleven, the store is emptied first, leaving only those two.
    const Caso casos[] = {{10, false}, {11, true}};
    responderJson("login.php", respuestaVendedor);
    responderConMuestras();  // the menu it lands on
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.claves);
        {
            Preferencias p;
            p.vaciar();
            p.escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("EPSON TM-T20"));
            p.escribirEntero(clavesPreferencia::numeroCopiasTicket, 2);
            // Starts at 2 because the printer and copy-count keys already make the first two keys.
            for (int i = 2; i < c.claves; ++i)
                p.escribirTexto(QStringLiteral("otra_%1").arg(i), QStringLiteral("x"));
            ASSERT_EQ(p.claves().size(), c.claves);
        }
        reabrir();
        entrarComoPedro(true);

        Preferencias p;
        EXPECT_EQ(p.texto(clavesPreferencia::impresoraBoletos).has_value(), !c.vaciado);
        EXPECT_EQ(p.entero(clavesPreferencia::numeroCopiasTicket).has_value(), !c.vaciado);
        EXPECT_EQ(p.texto(clavesPreferencia::savedUsername), QStringLiteral("pedro"));
        EXPECT_EQ(p.claves().size(), c.vaciado ? 2 : c.claves + 2);
    }
}

TEST_F(PantallaLogin, EnterPressedTwiceQuicklySendsOneRequest) {
    // The first reply waits until every press is in; a second request would
    // get the plain one.
    auto compuerta = retener("login.php", Respuesta::json(respuestaVendedor));
    responderJson("login.php", respuestaVendedor);
    responderConMuestras();  // the menu it lands on
    abrir();
    escribir(QStringLiteral("pedro"), QStringLiteral("secreto1"));
    QTest::keyClick(clave(), Qt::Key_Return);
    QTest::keyClick(clave(), Qt::Key_Return);
    iniciar()->click();
    EXPECT_FALSE(iniciar()->isEnabled());
    // Waits until the held request has reached the server; the button must still be disabled while
    // its reply is held back.
    ASSERT_TRUE(esperarRetenidas(*compuerta));
    EXPECT_FALSE(iniciar()->isEnabled());
    compuerta->abrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == "QuimoraMenuScreen"; }, 10000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("login.php").size(), 1u);
    // Depth 1 shows that the menu replaced the login instead of being stacked on it.
    EXPECT_EQ(nav->profundidad(), 1);
}

TEST_F(PantallaLogin, FailedLoginShowsItsReasonAndStaysIdle) {
    struct Caso {
        Respuesta respuesta;
        QString barra;
    };
    // A null error reads as unknown and status 500 shows its code. A body with no '{' is rejected
    // before parsing, and an object without the user's fields counts as unexpected.
    const Caso casos[] = {
        {Respuesta::json(R"({"error": "Usuario o contraseña incorrectos"})"),
         "Login fallido: Usuario o contraseña incorrectos"},
        {Respuesta::json(R"({"error": null})"), "Login fallido: Error desconocido"},
        {Respuesta::json("{}", 500), "Login fallido: Error HTTP: 500"},
        {Respuesta::json("sin objeto"), "Login fallido: Respuesta inválida del servidor (no se encontró '{')"},
        {Respuesta::json(R"({"usuario": "pedro"})"), "Login fallido: Respuesta inesperada del servidor"},
    };
    auto *login = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.barra.toStdString());
        responder("login.php", c.respuesta);
        // The bar is hidden before each case, so esperarBarra waits for this case's message and
        // not for one still showing from the case before.
        barra()->ocultar();
        escribir(QStringLiteral("pedro"), QStringLiteral("secreto1"));
        entrar();
        EXPECT_TRUE(esperarBarra(c.barra));
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        EXPECT_EQ(barra()->duracion(), 4000);
        EXPECT_EQ(nav->actual(), login);
        EXPECT_FALSE(login->cargando());
        EXPECT_TRUE(iniciar()->isEnabled());
    }
}

TEST_F(PantallaLogin, EachFlavourSendsEachRoleToItsMenu) {
    struct Caso {
        AppFlavor flavor;
        std::string tipo;
        std::string indicadores;
        QString destino;  // empty: refused, stays on the login
        std::optional<AppFlavor> flavorDestino = std::nullopt;
    };
    const AppFlavor q = AppFlavor::quimora, ind = AppFlavor::indicadores;
    responderConMuestras();  // the menus it lands on
    // Roles are matched exactly, so Digitador falls to the lottery menu like vendedor. The
    // indicators flavour lets vendedor in only with indicadores set to SI, and it refuses Admin
    // but takes admin. reportador goes to IndicadoresMenuScreen carrying the flavour it logged in
    // with.
    const Caso casos[] = {
        {q, "digitador", "NO", "VendedoresAmbulantesMenuScreen"},
        {q, "reportador", "NO", "IndicadoresMenuScreen", q},
        {q, "vendedor", "SI", "QuimoraMenuScreen"},
        {q, "administrador", "NO", "QuimoraMenuScreen"},
        {q, "Digitador", "NO", "QuimoraMenuScreen"},  // roles are compared exactly
        {ind, "vendedor", "NO", ""},
        {ind, "Admin", "NO", ""},
        {ind, "vendedor", "SI", "IndicadoresAppMenuScreen"},
        {ind, "admin", "NO", "IndicadoresAppMenuScreen"},
        {ind, "administrador", "NO", "IndicadoresAppMenuScreen"},
        {ind, "reportador", "NO", "IndicadoresMenuScreen", ind},
        {ind, "reportador", "SI", "IndicadoresMenuScreen", ind},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.flavor == q ? "quimora/" : "indicadores/") + c.tipo + "/" + c.indicadores);
        // Emptied in every case, so the closing check on the saved name can only see this login's
        // write.
        Preferencias().vaciar();
        Json j = Json::parse(respuestaVendedor);
        j["tipo_usuario"] = c.tipo;
        j["indicadores"] = c.indicadores;
        responderJson("login.php", j.dump());
        auto *login = reabrir(c.flavor);
        barra()->ocultar();
        entrarComoPedro(true);

        // One screen either way: a route replaces the login, and a refusal leaves the login alone
        // on the stack.
        EXPECT_EQ(nav->profundidad(), 1);
        if (c.destino.isEmpty()) {
            EXPECT_EQ(nav->actual(), login);
            EXPECT_TRUE(esperarBarra(QStringLiteral("No tienes acceso a esta aplicación")));
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
            EXPECT_EQ(barra()->duracion(), 4000);
            EXPECT_TRUE(iniciar()->isEnabled());
        } else {
            EXPECT_EQ(nombreDePantalla(nav->actual()), c.destino);
        }
        if (c.flavorDestino) {
            EXPECT_EQ(nav->actual()->property("flavor").value<AppFlavor>(), *c.flavorDestino);
        }
        // The name is stored before the route is chosen, refused or not.
        EXPECT_EQ(Preferencias().texto(clavesPreferencia::savedUsername), QStringLiteral("pedro"));
    }
}

TEST_F(PantallaLogin, EyeShowsAndHidesThePasswordAndTheHelpLinkPointsToTheAdministrator) {
    abrir();
    // The eye is a QAction found by object name. Each trigger flips the echo mode and swaps the
    // action's text to the opposite choice.
    auto *ojo = nav->findChild<QAction *>(QStringLiteral("verClave"));
    ASSERT_NE(ojo, nullptr);
    EXPECT_EQ(clave()->echoMode(), QLineEdit::Password);
    ojo->trigger();
    EXPECT_EQ(clave()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(ojo->text(), "Ocultar contraseña");
    ojo->trigger();
    EXPECT_EQ(clave()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ojo->text(), "Mostrar contraseña");

    // The help button only shows a message: after the wait for idle, no login request has been
    // recorded.
    porNombre<QPushButton>(nav->actual(), QStringLiteral("¿Olvidaste tu contraseña?"))->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Contacta al administrador del sistema")));
    EXPECT_EQ(barra()->duracion(), 4000);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("login.php").empty());
}
