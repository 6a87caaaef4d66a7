// The update client (feed reading, version order, the foreground check
// against the stand-in server) and the preferences store.
#include "Apoyo.h"

#include "platform/Actualizador.h"
#include "platform/Preferencias.h"
#include "shell/Configuracion.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

using namespace apoyo;

namespace {

// Wraps the items in an RSS channel that declares the sparkle namespace, so the version tags in
// the items belong to it.
QByteArray feed(const QString &items) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
                           "<channel><title>Quimora</title>")
            + items + QStringLiteral("</channel></rss>"))
        .toUtf8();
}

// An item whose version is a sparkle:version attribute on the enclosure, with a fixed download
// link unless one is passed.
QString itemAtributo(const QString &version, const QString &url = QStringLiteral("https://example.test/q.exe")) {
    return QStringLiteral("<item><title>Versión %1</title><enclosure url=\"%2\" sparkle:version=\"%1\" "
                          "type=\"application/octet-stream\"/></item>")
        .arg(version, url);
}

// An item whose version is a sparkle:version element, with a download link built from the version.
QString itemElemento(const QString &version) {
    return QStringLiteral("<item><title>Versión %1</title><sparkle:version>%1</sparkle:version>"
                          "<enclosure url=\"https://example.test/%1.exe\"/></item>")
        .arg(version);
}

// Reuses the JSON answer builder for status and body, then sets the content type.
Respuesta rss(int estado, const std::string &tipo, const std::string &cuerpo) {
    Respuesta r = Respuesta::json(cuerpo, estado);
    r.tipoContenido = tipo;
    return r;
}

// Receives the links the program hands to the browser.
class Navegante : public QObject {
    Q_OBJECT
public:
    // The links opened, in order; each case clears them before it checks.
    QList<QUrl> abiertos;
public slots:
    // Registered by name as the URL handler, so it must stay a slot with this signature.
    void abrir(const QUrl &u) { abiertos.append(u); }
};

}  // namespace

// The newest version across items wins, compared by number, so 1.45.10 beats 1.45.9. Within one
// item the element beats the attribute, and items with no version in the sparkle namespace are
// skipped. Only XML that fails to parse is not legible; an empty channel is legible with no
// version.
TEST(Appcast, ReadsTheNewestItemWhereverItsVersionIsWritten) {
    struct Caso {
        const char *nombre;
        QByteArray xml;
        bool legible;
        QString version;  // empty: no item with a version
        // Empty when the case's download link is not checked.
        QString descarga = QString();
    };
    const Caso casos[] = {
        {"atributo del enclosure", feed(itemAtributo("1.46.0")), true, "1.46.0", "https://example.test/q.exe"},
        {"elemento propio", feed(itemElemento("1.47.2")), true, "1.47.2", "https://example.test/1.47.2.exe"},
        {"la mas nueva gana", feed(itemAtributo("1.46.0") + itemElemento("1.50.1") + itemAtributo("1.9.9")), true,
         "1.50.1", "https://example.test/1.50.1.exe"},
        {"10 es mayor que 9", feed(itemAtributo("1.45.9") + itemAtributo("1.45.10")), true, "1.45.10"},
        {"elemento antes que atributo",
         feed(QStringLiteral("<item><sparkle:version>2.0</sparkle:version>"
                             "<enclosure url=\"https://e.test/a\" sparkle:version=\"1.0\"/></item>")),
         true, "2.0"},
        {"item sin version se ignora",
         feed(QStringLiteral("<item><enclosure url=\"https://e.test/a\"/></item>") + itemAtributo("1.2")), true, "1.2"},
        {"version de otro espacio de nombres no cuenta",
         feed(QStringLiteral("<item><version>9.9</version><enclosure url=\"https://e.test/a\"/></item>")), true, ""},
        {"canal vacio", feed(QString()), true, ""},
        {"xml roto", QByteArray("<rss><channel><item><title>1.2</item></channel>"), false, ""},
        {"no es xml", QByteArray("<html>404</htm>"), false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const LecturaAppcast l = leerAppcast(c.xml);
        EXPECT_EQ(l.legible, c.legible);
        EXPECT_EQ(l.ultima.has_value(), !c.version.isEmpty());
        if (l.ultima) {
            EXPECT_EQ(l.ultima->version, c.version);
            if (!c.descarga.isEmpty()) {
                EXPECT_EQ(l.ultima->descarga, QUrl(c.descarga));
            }
        }
    }
}

// Missing parts count as zero (1.45 equals 1.45.0), and a text suffix is ignored (1.46.0-beta
// equals 1.46.0). Surrounding spaces are ignored, and the empty string equals 0. Each pair is
// checked both ways, so the sign must flip.
TEST(Appcast, VersionsCompareNumericallyPartByPart) {
    struct Caso {
        const char *a, *b;
        int esperado;
    };
    const Caso casos[] = {
        {"1.45.8", "1.45.8", 0}, {"1.45.9", "1.45.8", 1},  {"1.45.10", "1.45.9", 1}, {"1.9", "1.10", -1},
        {"2.0", "1.99.99", 1},   {"1.45", "1.45.0", 0},    {"1.45.8.1", "1.45.8", 1}, {"1.46.0-beta", "1.46.0", 0},
        {" 1.46 ", "1.45", 1},   {"", "0", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compararVersiones(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.esperado);
        EXPECT_EQ(compararVersiones(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.esperado);
    }
}

// Only http and https links are accepted; a file, script, relative or empty link is refused.
TEST(Appcast, OnlyWebLinksGoToTheBrowser) {
    struct Caso {
        const char *enlace;
        bool valido;
    };
    const Caso casos[] = {
        {"https://example.test/Quimora-1.46.0.exe", true}, {"http://10.0.0.5/q.exe", true},
        {"file:///C:/Windows/System32/cmd.exe", false},     {"javascript:alert(1)", false},
        {"q.exe", false},                                   {"", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.enlace);
        EXPECT_EQ(enlaceDescargaValido(QUrl(QString::fromLatin1(c.enlace))), c.valido);
    }
}

// Points the configuration at the test folder so the feed address comes from there. It sends https
// and file links to the Navegante instead of a browser, and shows the window the message boxes
// belong to. TearDown undoes each step.
class Actualizacion : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegante, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &navegante, "abrir");
        ventana.show();
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Configuracion::fijarArchivo(QString());
        ConServidor::TearDown();
    }
    // Polls up to 5 s for a visible message box under the window; null if none shows.
    QMessageBox *esperarCaja() {
        QMessageBox *caja = nullptr;
        const bool vista = QTest::qWaitFor(
            [&] {
                caja = ventana.findChild<QMessageBox *>();
                return caja && caja->isVisible();
            },
            5000);
        return vista ? caja : nullptr;
    }
    // The box's button with exactly this text, or null.
    QPushButton *boton(QMessageBox *caja, const QString &texto) {
        for (QAbstractButton *b : caja->buttons())
            if (b->text() == texto)
                return qobject_cast<QPushButton *>(b);
        return nullptr;
    }

    Navegante navegante;
    QWidget ventana;
};

// comprobarAhora returns a task while its box is found and clicked, so the event loop keeps
// running during the check. A newer version offers a download, and Descargar opens the link only
// when it is a web link. The same version or an empty channel reports the running 1.45.8; a broken
// channel and a 404 each have their own text.
TEST_F(Actualizacion, ForegroundCheckShowsItsDialogWithoutBlockingTheLoop) {
    struct Caso {
        const char *nombre;
        Respuesta respuesta;
        QString titulo;
        QString fragmento;
        QString boton;
        QList<QUrl> abiertos;
    };
    const QString ultima = QStringLiteral("Ya tienes la versión más reciente (1.45.8).");
    const Caso casos[] = {
        {"nueva, descargar", rss(200, "application/rss+xml", feed(itemAtributo("1.46.0")).toStdString()),
         "Actualización disponible", "1.46.0", "Descargar", {QUrl("https://example.test/q.exe")}},
        {"nueva, mas tarde", rss(200, "application/rss+xml", feed(itemAtributo("1.46.0")).toStdString()),
         "Actualización disponible", "1.46.0", "Más tarde", {}},
        {"enlace local nunca se abre",
         rss(200, "application/rss+xml", feed(itemAtributo("1.46.0", "file:///tmp/q.exe")).toStdString()),
         "Actualización disponible", "1.46.0", "Descargar", {}},
        {"misma version", rss(200, "application/rss+xml", feed(itemAtributo("1.45.8")).toStdString()),
         "Buscar actualizaciones", ultima, "OK", {}},
        {"canal vacio", rss(200, "application/rss+xml", feed(QString()).toStdString()), "Buscar actualizaciones",
         ultima, "OK", {}},
        {"canal roto", rss(200, "application/rss+xml", "<rss><channel>"), "Buscar actualizaciones",
         "El canal de actualizaciones no se pudo leer.", "OK", {}},
        {"no encontrado", rss(404, "text/html", "no"), "Buscar actualizaciones",
         "No se pudo leer el canal de actualizaciones: el servidor respondió 404.", "OK", {}},
    };
    Actualizador &a = Actualizador::instancia();
    a.setFeedUrl(Configuracion::direccionFeed());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->responder("/quimora/updates/appcast.xml", c.respuesta);
        navegante.abiertos.clear();
        auto tarea = a.comprobarAhora(&ventana);
        QMessageBox *caja = esperarCaja();
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->windowTitle(), c.titulo);
        EXPECT_TRUE(caja->text().contains(c.fragmento)) << caja->text().toStdString();
        // When no button carries the expected text, the box's Ok button is clicked instead.
        QPushButton *b = boton(caja, c.boton);
        if (!b)
            b = qobject_cast<QPushButton *>(caja->button(QMessageBox::Ok));
        ASSERT_NE(b, nullptr);
        b->click();
        // The task is awaited after the click, once its box has been answered.
        esperar(std::move(tarea));
        EXPECT_EQ(navegante.abiertos, c.abiertos);
        // The box must be gone before the next case, or esperarCaja could find the old one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ventana.findChild<QMessageBox *>() == nullptr; }, 2000));
    }
    // One feed request per case, so each check asks the server again.
    EXPECT_EQ(servidor->peticionesA("/quimora/updates/appcast.xml").size(), std::size(casos));

    // No server at all.
    a.setFeedUrl(QStringLiteral("http://127.0.0.1:1/quimora/updates/appcast.xml"));
    // With nothing answering at that address, the check ends in the connection message.
    auto tarea = a.comprobarAhora(&ventana);
    QMessageBox *caja = esperarCaja();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), "No se pudo conectar con el servidor de actualizaciones.");
    caja->button(QMessageBox::Ok)->click();
    esperar(std::move(tarea));
}

// Each kind of value survives into a fresh store. Reading a key as the wrong kind, or reading a
// missing key, gives nullopt. quitar drops one key and vaciar drops all of them, which a new store
// then also sees.
TEST(Preferencias, KeepsTextIntegersAndBooleansAndEmptiesWhole) {
    QTemporaryDir carpeta;
    // The store is pointed at a temporary file and reset to the default at the end.
    Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("p.ini")));
    {
        Preferencias p;
        EXPECT_TRUE(p.escribirTexto(clavesPreferencia::savedUsername, QStringLiteral("maría/ñ")));
        EXPECT_TRUE(p.escribirBooleano(clavesPreferencia::rememberMe, true));
        EXPECT_TRUE(p.escribirEntero(clavesPreferencia::numeroCopiasTicket, 3));
        EXPECT_TRUE(p.escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("EPSON TM-T20 (copia 1)")));
        EXPECT_TRUE(p.escribirTexto(QStringLiteral("suelta"), QStringLiteral("sí")));
    }
    {
        // A fresh store reads what the last one wrote.
        Preferencias p;
        // Five keys, including the loose one outside clavesPreferencia.
        EXPECT_EQ(p.claves().size(), 5);
        EXPECT_EQ(p.texto(clavesPreferencia::savedUsername), QStringLiteral("maría/ñ"));
        EXPECT_EQ(p.booleano(clavesPreferencia::rememberMe), true);
        EXPECT_EQ(p.entero(clavesPreferencia::numeroCopiasTicket), 3);
        EXPECT_EQ(p.texto(clavesPreferencia::impresoraBoletos), QStringLiteral("EPSON TM-T20 (copia 1)"));
        EXPECT_EQ(p.booleano(QStringLiteral("suelta")), std::nullopt);  // a text is not a boolean
        EXPECT_EQ(p.entero(QStringLiteral("suelta")), std::nullopt);
        EXPECT_EQ(p.texto(QStringLiteral("falta")), std::nullopt);
        EXPECT_TRUE(p.quitar(clavesPreferencia::savedUsername));
        EXPECT_EQ(p.texto(clavesPreferencia::savedUsername), std::nullopt);
        EXPECT_TRUE(p.vaciar());
        EXPECT_TRUE(p.claves().isEmpty());
    }
    EXPECT_TRUE(Preferencias().claves().isEmpty());
    Preferencias::fijarArchivo(QString());
}

#include "ActualizadorPreferenciasTest.moc"
