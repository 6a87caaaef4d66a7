// Start-up: the options of the command line, where the server address comes
// from, the update feed and its schedule, and the first screen.
#include "ApoyoPantallas.h"

#include "platform/Actualizador.h"
#include "servidor/DireccionServidor.h"
#include "shell/Configuracion.h"
#include "shell/LoginScreen.h"
#include "shell/MyApp.h"

#include <QSettings>

using namespace apoyo;

// Both the separate and the '=' forms give the address. A trailing --server with nothing after it
// counts as absent. The first argument is skipped even when it reads like an option. An unknown
// option is passed over without taking the next argument as its value.
TEST(OpcionesInicio, ReadsServerAndFlavourFromTheCommandLine) {
    struct Caso {
        QStringList argumentos;
        QString servidor;
        bool indicadores;
    };
    const Caso casos[] = {
        {{"quimora"}, "", false},
        {{"quimora", "--server", "http://10.1.1.1:8080"}, "http://10.1.1.1:8080", false},
        {{"quimora", "--server=https://pos.example.test"}, "https://pos.example.test", false},
        {{"quimora", "--indicadores"}, "", true},
        {{"quimora", "--indicadores", "--server", "http://a.test"}, "http://a.test", true},
        {{"quimora", "--server"}, "", false},           // no value: not given
        {{"--indicadores"}, "", false},                  // the program's own name is never an option
        {{"quimora", "--otra", "--server", "http://b.test"}, "http://b.test", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const OpcionesInicio o = leerOpcionesInicio(c.argumentos);
        EXPECT_EQ(o.servidor, c.servidor);
        EXPECT_EQ(o.indicadores, c.indicadores);
    }
}

class Arranque : public ConServidor {
protected:
    // Points the configuration at a file in the fixture's folder and clears QUIMORA_SERVER_URL, so
    // neither the machine's settings nor its environment reach the cases; TearDown puts the
    // variable back.
    void SetUp() override {
        ConServidor::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        entornoPrevio = qgetenv("QUIMORA_SERVER_URL");
        qunsetenv("QUIMORA_SERVER_URL");
    }
    void TearDown() override {
        // A variable that was set but empty comes back unset, since qgetenv gives the same empty
        // array for an empty variable and a missing one.
        if (entornoPrevio.isEmpty())
            qunsetenv("QUIMORA_SERVER_URL");
        else
            qputenv("QUIMORA_SERVER_URL", entornoPrevio);
        Configuracion::fijarArchivo(QString());
        ConServidor::TearDown();
    }
    void ajuste(const QString &clave, const QString &valor) {
        QSettings s(Configuracion::archivo(), QSettings::IniFormat);
        // An empty value removes the key, so an empty field in a case means the setting is absent
        // rather than set to nothing.
        if (valor.isEmpty())
            s.remove(clave);
        else
            s.setValue(clave, valor);
    }
    QByteArray entornoPrevio;
};

TEST_F(Arranque, ServerAddressComesFromArgumentThenEnvironmentThenSettings) {
    struct Caso {
        QString argumento, entorno, archivo, esperado;
    };
    const QString previo = QStringLiteral("http://previo.test");
    // The argument wins over the environment, which wins over the settings file. With none of them
    // the global address keeps the value set before, and a trailing slash is dropped.
    // resolverServidor both returns the address and makes it the global one.
    const Caso casos[] = {
        {"http://arg.test", "http://env.test", "http://file.test", "http://arg.test"},
        {"", "http://env.test", "http://file.test", "http://env.test"},
        {"", "", "http://file.test", "http://file.test"},
        {"", "", "", previo},                               // nothing given: the address stays
        {"http://arg.test/", "", "", "http://arg.test"},    // no trailing "/"
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        // Reset on every case so the nothing-given case compares against previo and not against
        // what the case before left behind.
        setUrlGlobal(previo);
        if (c.entorno.isEmpty())
            qunsetenv("QUIMORA_SERVER_URL");
        else
            qputenv("QUIMORA_SERVER_URL", c.entorno.toUtf8());
        ajuste(QStringLiteral("servidor/url_global"), c.archivo);
        OpcionesInicio o;
        o.servidor = c.argumento;
        EXPECT_EQ(Configuracion::resolverServidor(o), c.esperado);
        EXPECT_EQ(url_global(), c.esperado);
    }
}

TEST_F(Arranque, FeedHasItsOwnSettingAndDefaultsToTheServerFeed) {
    setUrlGlobal(QStringLiteral("http://pos.test:8080"));
    // With no setting, the feed is the server address with the updates path appended; the setting
    // then replaces it whole.
    EXPECT_EQ(Configuracion::direccionFeed(), "http://pos.test:8080/quimora/updates/appcast.xml");
    ajuste(QStringLiteral("actualizaciones/feed"), QStringLiteral("https://updates.test/appcast.xml"));
    EXPECT_EQ(Configuracion::direccionFeed(), "https://updates.test/appcast.xml");
}

TEST_F(Arranque, StartsOnTheLoginOfItsFlavourWithTheFeedScheduledHourly) {
    struct Caso {
        QStringList extra;
        AppFlavor flavor;
    };
    const Caso casos[] = {{{}, AppFlavor::quimora}, {{"--indicadores"}, AppFlavor::indicadores}};
    const QString base = url_global();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        // Set to another address first, so the check below shows that the --server argument
        // reached the global address during arrancar.
        setUrlGlobal(QStringLiteral("http://otro.test"));
        const auto ventana = arrancar(QStringList{"quimora", "--server", base} + c.extra);
        EXPECT_EQ(url_global(), base);
        EXPECT_EQ(Actualizador::instancia().feedUrl(), base + "/quimora/updates/appcast.xml");
        EXPECT_EQ(Actualizador::instancia().intervalo(), 3600);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        auto *login = qobject_cast<LoginScreen *>(ventana->navegador()->actual());
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->flavor(), c.flavor);
        EXPECT_EQ(ventana->navegador()->profundidad(), 1);

        // The feed keeps its address when the server address changes later.
        setUrlGlobal(QStringLiteral("http://cambiado.test"));
        // The feed was fixed from the address at start-up and does not follow later changes to it.
        EXPECT_EQ(Actualizador::instancia().feedUrl(), base + "/quimora/updates/appcast.xml");
        setUrlGlobal(base);
    }
    // Nothing is asked before the user logs in.
    ASSERT_TRUE(esperarReposo());
    // Waits for anything in flight first, so a request sent by either start-up would already be
    // recorded when the empty check runs.
    EXPECT_TRUE(servidor->peticiones().empty());
}
