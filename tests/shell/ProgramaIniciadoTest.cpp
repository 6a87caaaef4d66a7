// The program as users start it: the built executable, the login's half that
// loads the rest of the program from its own folder, in a process of its own
// (`quimora --server URL`) against the stand-in server with its sample
// replies. The test reads and drives it only through its accessibility tree,
// as assistive technology does, by way of the test bridge that Qt loads from
// QT_PLUGIN_PATH (tools/puente_accesible); the program has nothing for tests.
#include "Apoyo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Everything a start takes is bounded by these; they are far above what a
// sanitized build needs on a busy machine, and are only reached on a fault.
constexpr int kArranqueMs = 60000;
constexpr int kOrdenMs = 30000;

struct Nodo {
    int padre;
    QString rol, nombre, valor;
    bool visible;
};
using Arbol = QList<Nodo>;

bool desciendeDe(const Arbol &arbol, int i, int ancestro) {
    for (int p = arbol[i].padre; p >= 0; p = arbol[p].padre)
        if (p == ancestro)
            return true;
    return false;
}

class ProgramaIniciado : public ::testing::Test {
protected:
    void SetUp() override {
        servidor.cargarMuestras(QUIMORA_MUESTRAS);
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_TRUE(puente.listen(carpeta.filePath(QStringLiteral("puente"))));
    }

    void TearDown() override {
        // A test that failed half way never leaves the program behind.
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(kOrdenMs);
        }
    }

    // Starts the executable at `ruta` as scripts/run.sh does, with its
    // preferences in a fresh folder, and waits until it is connected to the
    // bridge.
    [[nodiscard]] bool iniciar(const QString &ruta) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("QUIMORA_SERVER_URL"));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QUIMORA_PLUGINS_PRUEBA));
        entorno.insert(QStringLiteral("PUENTE_ACCESIBLE"), puente.fullServerName());
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            entorno.insert(QString::fromLatin1(variable), carpeta.filePath(QStringLiteral("casa")));
        programa.setProcessEnvironment(entorno);
        // Its output goes with the test's, for a failure to be read.
        programa.setProcessChannelMode(QProcess::ForwardedChannels);
        programa.start(ruta, {QStringLiteral("--server"), QString::fromStdString(servidor.base())});
        if (!programa.waitForStarted(kOrdenMs))
            return false;
        if (!QTest::qWaitFor([&] { return puente.hasPendingConnections() || !enMarcha(); }, kArranqueMs) ||
            !puente.hasPendingConnections())
            return false;
        conexion = puente.nextPendingConnection();
        return true;
    }

    bool enMarcha() const { return programa.state() == QProcess::Running; }

    // One order to the bridge and its answer; nothing when the program ended
    // or did not answer in time.
    std::optional<QJsonObject> ordenar(const QJsonObject &orden) {
        if (!conexion || !enMarcha())
            return std::nullopt;
        conexion->write(QJsonDocument(orden).toJson(QJsonDocument::Compact) + '\n');
        if (!QTest::qWaitFor([&] { return conexion->canReadLine() || !enMarcha(); }, kOrdenMs) ||
            !conexion->canReadLine())
            return std::nullopt;
        return QJsonDocument::fromJson(conexion->readLine()).object();
    }

    std::optional<Arbol> arbol() {
        const auto respuesta = ordenar({{QStringLiteral("orden"), QStringLiteral("arbol")}});
        if (!respuesta)
            return std::nullopt;
        Arbol nodos;
        for (const QJsonValue &v : respuesta->value(QStringLiteral("nodos")).toArray()) {
            const QJsonObject o = v.toObject();
            nodos.append({o.value(QStringLiteral("padre")).toInt(), o.value(QStringLiteral("rol")).toString(),
                          o.value(QStringLiteral("nombre")).toString(), o.value(QStringLiteral("valor")).toString(),
                          o.value(QStringLiteral("visible")).toBool()});
        }
        return nodos;
    }

    // Reads the tree until `hallar` finds what it looks for in it (an index),
    // for at most `ms`; -1 when it never did. The last tree read stays in
    // `ultimo`.
    int esperarNodo(const std::function<int(const Arbol &)> &hallar, int ms = kArranqueMs) {
        int hallado = -1;
        (void)QTest::qWaitFor([&] {
            const auto leido = arbol();
            if (!leido)
                return true;  // the program ended or stopped answering
            ultimo = *leido;
            hallado = hallar(ultimo);
            return hallado >= 0;
        }, ms);
        return hallado;
    }

    static std::function<int(const Arbol &)> visible(const QString &rol, const QString &nombre) {
        return [rol, nombre](const Arbol &a) {
            for (int i = 0; i < a.size(); ++i)
                if (a[i].visible && a[i].rol == rol && a[i].nombre == nombre)
                    return i;
            return -1;
        };
    }

    bool hecho(const QJsonObject &orden) {
        const auto respuesta = ordenar(orden);
        return respuesta && respuesta->value(QStringLiteral("hecho")).toBool();
    }
    bool escribir(const QString &nombre, const QString &texto) {
        return hecho({{QStringLiteral("orden"), QStringLiteral("escribir")},
                      {QStringLiteral("nombre"), nombre},
                      {QStringLiteral("texto"), texto}});
    }
    bool pulsar(const QString &nombre) {
        return hecho({{QStringLiteral("orden"), QStringLiteral("pulsar")}, {QStringLiteral("nombre"), nombre}});
    }

    QString estado() const {
        return enMarcha() ? QStringLiteral("en marcha")
                          : QStringLiteral("terminó con %1").arg(programa.exitStatus() == QProcess::NormalExit
                                                                      ? QString::number(programa.exitCode())
                                                                      : QStringLiteral("una señal"));
    }

    prueba::ServidorPrueba servidor;
    QTemporaryDir carpeta;
    QLocalServer puente;
    QLocalSocket *conexion = nullptr;
    QProcess programa;
    Arbol ultimo;
};

TEST_F(ProgramaIniciado, ASellerLogsInAndSeesTheMenu) {
    ASSERT_TRUE(iniciar(QStringLiteral(QUIMORA_PROGRAMA))) << estado().toStdString();
    ASSERT_GE(esperarNodo(visible(QStringLiteral("Button"), QStringLiteral("INICIAR SESIÓN"))), 0)
        << "el inicio de sesión no apareció; el programa " << estado().toStdString();

    ASSERT_TRUE(escribir(QStringLiteral("Usuario"), QStringLiteral("vendedor")));
    ASSERT_TRUE(escribir(QStringLiteral("Contraseña"), QStringLiteral("secreta1")));
    ASSERT_TRUE(pulsar(QStringLiteral("INICIAR SESIÓN")));

    // The menu: its tab bar with the menu's tab, the login gone.
    const int menu = esperarNodo([](const Arbol &a) {
        for (int i = 0; i < a.size(); ++i)
            if (a[i].visible && a[i].rol == QLatin1String("PageTab") && a[i].nombre == QStringLiteral("MENÚ") &&
                a[i].padre >= 0 && a[a[i].padre].nombre == QStringLiteral("Pestañas"))
                return i;
        return -1;
    });
    ASSERT_GE(menu, 0) << "el menú no apareció; el programa " << estado().toStdString();
    EXPECT_EQ(visible(QStringLiteral("Button"), QStringLiteral("INICIAR SESIÓN"))(ultimo), -1);
    const auto logins = servidor.peticionesA("/quimora/login.php");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0].cuerpo.find("vendedor"), std::string::npos);
}

// Without its module the program says which file it could not load and why,
// and ends with an error once the message is closed.
TEST_F(ProgramaIniciado, WithoutItsModuleTellsWhichFileAndEndsWithAnError) {
    QDir(carpeta.path()).mkdir(QStringLiteral("sin-modulo"));
    const QString copia = carpeta.filePath(QStringLiteral("sin-modulo/quimora"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUIMORA_PROGRAMA), copia));
    const QString modulo = carpeta.filePath(QStringLiteral("sin-modulo/libquimora_pantallas.so"));
    ASSERT_TRUE(iniciar(copia)) << estado().toStdString();

    const int aviso = esperarNodo([&](const Arbol &a) {
        for (int i = 0; i < a.size(); ++i)
            if (a[i].visible && a[i].nombre.contains(modulo) && a[i].nombre.contains(QStringLiteral("No se pudo cargar")))
                return i;
        return -1;
    });
    ASSERT_GE(aviso, 0) << "no apareció el aviso; el programa " << estado().toStdString();

    // The message's own button closes it: the one in the same window.
    int ventana = aviso;
    while (ultimo[ventana].padre > 0)
        ventana = ultimo[ventana].padre;
    QString boton;
    for (int i = 0; i < ultimo.size() && boton.isEmpty(); ++i)
        if (ultimo[i].visible && ultimo[i].rol == QLatin1String("Button") && desciendeDe(ultimo, i, ventana))
            boton = ultimo[i].nombre;
    ASSERT_FALSE(boton.isEmpty());
    ASSERT_TRUE(pulsar(boton));

    ASSERT_TRUE(programa.waitForFinished(kArranqueMs)) << estado().toStdString();
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 1);
    EXPECT_TRUE(servidor.peticionesA("/quimora/login.php").empty());
}

}  // namespace
