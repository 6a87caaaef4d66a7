// Turning reply bytes into JSON: strict UTF-8 against the declared character
// set, and replies that break off in transit.
#include "Apoyo.h"

#include "servidor/DataSource.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Familias.h"
#include "servidor/Nucleo.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <any>
#include <atomic>

using namespace apoyo;
using servidor::Peticion;

namespace {

const std::string enie = "\xC3\xB1";           // ñ in UTF-8
const std::string enieLatin1 = "\xF1";         // ñ in ISO-8859-1
const std::string bom = "\xEF\xBB\xBF";
// Wraps a raw byte value as the object {"n": value} without escaping it.
std::string cuerpo(const std::string &valor) { return "{\"n\":\"" + valor + "\"}"; }

// The value of "n", or "falla: " + the failure text.
QString leer(Peticion p) {
    // Any std::exception is turned into text, so both success and failure cases compare as
    // strings.
    try {
        const auto j = esperar(servidor::obtenerJson(std::move(p)));
        return QString::fromStdString(j.at("n").get<std::string>());
    } catch (const std::exception &e) {
        return QStringLiteral("falla: ") + servidor::textoDe(e);
    }
}

}  // namespace

class Decodificacion : public ConServidor {};

// The strict mode, set by .utf8(), always decodes UTF-8 and drops a byte-order mark. The declared
// mode treats application/json without a charset, and charset utf-8 or utf8, as UTF-8, rejects
// bytes above 127 under us-ascii, and reads everything else as Latin-1. That includes a missing
// type, text/html and windows-1252. Parameter names and charset values are matched regardless of
// case, quotes and spaces.
TEST_F(Decodificacion, StrictUtf8AgainstTheDeclaredCharset) {
    // An expectation starting with "falla: " only needs to be a prefix of the failure text.
    const QString falla = QStringLiteral("falla: ");
    struct Caso {
        const char *nombre;
        std::string tipo;  // "" sends no Content-Type
        std::string bytes;
        QString estricto, declarado;
    } casos[] = {
        {"HTML without charset", "text/html", cuerpo(enie), "ñ", "Ã±"},
        {"application/json without charset is UTF-8", "application/json", cuerpo(enie), "ñ", "ñ"},
        {"type in capitals", "APPLICATION/JSON", cuerpo(enie), "ñ", "ñ"},
        {"no Content-Type at all", "", cuerpo(enie), "ñ", "Ã±"},
        {"explicit iso-8859-1 over UTF-8 bytes", "application/json; charset=iso-8859-1", cuerpo(enie), "ñ", "Ã±"},
        {"explicit ISO-8859-1 over a Latin-1 byte", "application/json; charset=ISO-8859-1", cuerpo(enieLatin1),
         falla + "FormatException: secuencia UTF-8 inválida", "ñ"},
        {"quoted UTF-8 charset on HTML", "text/html; charset=\"UTF-8\"", cuerpo(enie), "ñ", "ñ"},
        {"utf8 alias over a Latin-1 byte", "text/plain; Charset = utf8", cuerpo(enieLatin1),
         falla + "FormatException: secuencia UTF-8 inválida", falla + "FormatException: secuencia UTF-8 inválida"},
        {"us-ascii with a byte above 127", "application/json; charset=us-ascii", cuerpo(enie), "ñ",
         falla + "FormatException: byte no ASCII"},
        {"us-ascii with plain text", "application/json; charset=us-ascii", cuerpo("n"), "n", "n"},
        {"a charset outside the three is Latin-1", "application/json; charset=windows-1252", cuerpo(enie), "ñ",
         "Ã±"},
        {"invalid UTF-8 sequence", "application/json", cuerpo("\xC3\x28"),
         falla + "FormatException: secuencia UTF-8 inválida", falla + "FormatException: secuencia UTF-8 inválida"},
        {"UTF-8 byte-order mark", "application/json", bom + cuerpo(enie), "ñ", "ñ"},
        {"byte-order mark read as Latin-1 is not JSON", "text/html", bom + cuerpo(enie), "ñ",
         falla + "FormatException: [json.exception.parse_error"},
    };
    for (const auto &c : casos) {
        Respuesta r = Respuesta::json(c.bytes);
        r.tipoContenido = c.tipo;
        responder("dec.php", r);
        // Failure texts carry further detail after the expected part, so only their beginning is
        // compared.
        const auto comprobar = [&](const QString &obtenido, const QString &esperado, const char *modo) {
            if (esperado.startsWith(falla)) {
                EXPECT_TRUE(obtenido.startsWith(esperado)) << c.nombre << " / " << modo << ": " << obtenido.toStdString();
            } else {
                EXPECT_EQ(obtenido, esperado) << c.nombre << " / " << modo;
            }
        };
        comprobar(leer(Peticion::get("dec.php").utf8()), c.estricto, "strict UTF-8");
        comprobar(leer(Peticion::get("dec.php")), c.declarado, "declared charset");
    }
}

TEST_F(Decodificacion, IntegersAndDecimalsKeepTheirKinds) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Reading it intact shows integers
    // are not parsed through double.
    responderJson("dec.php", R"({"entero": 100, "decimal": 100.0, "grande": 9007199254740993})");
    const auto j = esperar(servidor::obtenerJson(Peticion::get("dec.php")));
    EXPECT_TRUE(j["entero"].is_number_integer());
    EXPECT_TRUE(j["decimal"].is_number_float());
    EXPECT_EQ(j["grande"].get<qint64>(), 9007199254740993LL);
    // Dumping writes 100.0 back as a float, so integers and decimals keep their kinds in both
    // directions.
    EXPECT_EQ(j.dump(), R"({"entero":100,"decimal":100.0,"grande":9007199254740993})");
}

// Replies of megabytes arrive byte for byte, whatever their type and
// whether they were compressed on the way.
TEST_F(Decodificacion, BigRepliesArriveWhole) {
    // Objects, each with a non-ASCII letter, are added until the text reaches a million bytes.
    std::string grande = "[";
    for (int i = 0; grande.size() < 1'000'000; ++i)
        grande += (i ? "," : "") + cuerpo("n" + std::to_string(i) + enie);
    grande += "]";
    struct Caso {
        const char *nombre;
        std::string tipo;
        bool comprimir;
        std::string bytes;
    } casos[] = {
        {"JSON", "application/json; charset=utf-8", false, grande},
        {"no Content-Type", "", false, grande},
        {"compressed", "application/json", true, grande},
        {"just above a small reply", "text/plain", false, std::string(64 * 1024 + 1, 'x')},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Respuesta r = Respuesta::json(c.bytes);
        r.tipoContenido = c.tipo;
        r.comprimir = c.comprimir;
        responder("dec.php", r);
        // Each reply is fetched twice, so a second request for the same registered reply must
        // arrive whole as well.
        for (int vez = 0; vez < 2; ++vez) {
            const servidor::RespuestaCruda recibida = esperar(servidor::enviar(Peticion::get("dec.php")));
            EXPECT_EQ(recibida.estado, 200);
            if (!c.tipo.empty()) {  // (without one, the stand-in's library names its own)
                EXPECT_EQ(recibida.tipoContenido.toStdString(), c.tipo);
            }
            // The size is asserted first so a mismatch stops before a comparison of a megabyte.
            ASSERT_EQ(recibida.cuerpo.size(), static_cast<qsizetype>(c.bytes.size()));
            // The comparison sits inside EXPECT_TRUE so a failure does not print both bodies.
            EXPECT_TRUE(recibida.cuerpo.toStdString() == c.bytes);
        }
    }
}

// A reply can be read where it arrives, off the window's thread; what the
// reading raises is what the request raises.
TEST_F(Decodificacion, AReplyIsReadWhereItArrives) {
    responderJson("dec.php", R"({"n": 1})");
    QThread *ventana = QThread::currentThread();
    // An atomic is used because the reader writes it from a thread other than the test's.
    std::atomic<QThread *> donde{nullptr};
    // The reader's std::any result is kept in the reply's leido field, next to the raw bytes.
    servidor::RespuestaCruda r = esperar(servidor::enviar(Peticion::get("dec.php"), [&](const servidor::RespuestaCruda &c) {
        donde = QThread::currentThread();
        return std::any(c.cuerpo.size());
    }));
    EXPECT_NE(donde.load(), nullptr);
    EXPECT_NE(donde.load(), ventana);
    EXPECT_EQ(std::any_cast<qsizetype>(r.leido), r.cuerpo.size());

    // A Falla thrown by the reader becomes the failure of the whole request, and its text is kept.
    const QString texto = textoFalla(servidor::enviar(Peticion::get("dec.php"), [](const servidor::RespuestaCruda &) -> std::any {
        throw servidor::Falla::mensaje(QStringLiteral("lectura rota"));
    }));
    EXPECT_TRUE(texto.contains(QStringLiteral("lectura rota"))) << texto.toStdString();
}

// A reply announced in full but cut off after half its bytes must fail even
// when the half that arrived happens to be valid JSON.
TEST_F(Decodificacion, AReplyCutOffInTransitIsAFailure) {
    // Only half the announced body is sent, and "[]" plus spaces is valid JSON by itself, so only
    // the length check can catch the cut.
    Respuesta r = Respuesta::json("[]" + std::string(40, ' '));
    r.cortarCuerpo = true;
    responder("puntos_venta.php", r);
    const QString texto = textoFalla(DataSource::obtenerPuntosVenta());
    EXPECT_TRUE(texto.startsWith("ClientException: ")) << texto.toStdString();

    responder("dec.php", r);
    // The crud family turns the same failure into a map whose error text equals the one DataSource
    // raised.
    const auto mapa = esperar(servidor::familia::crud(Peticion::get("dec.php")));
    EXPECT_EQ(mapa["success"], false);
    EXPECT_EQ(QString::fromStdString(mapa["error"].get<std::string>()), texto);
}

TEST_F(Decodificacion, AConnectionClosedWithoutAnyReplyIsAFailure) {
    QTcpServer mudo;
    // Port 0 lets the system choose a free port, read back by serverPort below.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    int cerradas = 0;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        // The loop takes every pending connection, so retried requests are also closed without a
        // reply.
        while (QTcpSocket *s = mudo.nextPendingConnection()) {
            // Read the request, answer nothing, hang up.
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &cerradas] {
                s->readAll();
                s->abort();
                s->deleteLater();
                ++cerradas;
            });
        }
    });
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(mudo.serverPort()));
    const auto mapa = esperar(servidor::familia::http(Peticion::get("dec.php")));
    // At least one connection must have been read and dropped, showing the request did reach the
    // silent server.
    EXPECT_GE(cerradas, 1);
    EXPECT_EQ(mapa["success"], false);
    const QString error = QString::fromStdString(mapa["error"].get<std::string>());
    // The http family puts "Error de conexión: " before the client failure text.
    EXPECT_TRUE(error.startsWith("Error de conexión: ClientException: ")) << error.toStdString();
}
