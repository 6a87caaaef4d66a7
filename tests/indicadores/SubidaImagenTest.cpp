// The closing photograph's upload: the multipart body as it reaches the
// server, the file names its part header carries, and how the reply is read.
#include "ApoyoIndicadores.h"

#include "indicadores/IndicadoresDataSource.h"

#include <QFile>
#include <QSettings>

using namespace apoyo;

namespace {

// The server path the upload posts to, used both to script replies and to read back the requests.
const std::string subida = "/quimora/indicadores/upload_imagen.php";

// Fixture for the upload tests; it writes image files into the test folder and scripts the upload
// reply.
class SubidaImagen : public ConIndicadores {
protected:
    // Writes the bytes to a file of the given name in the test folder and returns its path. A
    // failed open is recorded as a test failure, but the path is still returned.
    QString archivo(const QString &nombre, const QByteArray &bytes) {
        const QString ruta = carpeta.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    // Sets the reply for the upload path.
    void responder(prueba::Respuesta r) { servidor->responder(subida, std::move(r)); }
};

}  // namespace

// Checks the multipart body byte for byte: two text fields first, then the file part.
TEST_F(SubidaImagen, SendsTheTwoFieldsThenTheFileBytesInOrder) {
    // Bytes that a text path would spoil: a NUL, CR LF, high bytes, and a
    // line that looks like a boundary.
    QByteArray bytes("\xFF\xD8\xFF\xE0\0\r\n--x\r\n\x80\xFE", 14);
    // The length 14 is given explicitly because the literal holds a NUL, which would otherwise end
    // the byte array early. The 70000 extra bytes make the file longer than one read of the
    // transfer.
    bytes += QByteArray(70000, 'j');  // longer than one read of the transfer
    const QString ruta = archivo(QStringLiteral("cierre.jpg"), bytes);
    // The reply object is handed back unchanged as the call's result.
    responder(prueba::Respuesta::json(R"({"success":true,"ruta":"uploads/indicadores/3_2026-12-14.jpg"})"));

    // Uploads the file for location 3 and the given day, then waits for the reply.
    const Json r = esperar(IndicadoresDataSource::subirImagen(ruta, 3, QStringLiteral("2026-12-14")));
    EXPECT_EQ(r, json(R"({"success":true,"ruta":"uploads/indicadores/3_2026-12-14.jpg"})"));

    const auto pedidas = servidor->peticionesA(subida);
    ASSERT_EQ(pedidas.size(), 1u);
    const auto &p = pedidas[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.consulta, "");
    // Everything goes in the body, with no query string, as multipart/form-data with a boundary.
    EXPECT_EQ(p.cabecera("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << p.cabecera("Content-Type");
    // Exactly three parts in a fixed order: ubicacion_id, fecha, then the file.
    ASSERT_EQ(p.partes.size(), 3u);
    EXPECT_EQ(p.partes[0].nombre, "ubicacion_id");
    EXPECT_EQ(p.partes[0].contenido, "3");
    EXPECT_EQ(p.partes[0].archivo, "");
    EXPECT_EQ(p.partes[1].nombre, "fecha");
    EXPECT_EQ(p.partes[1].contenido, "2026-12-14");
    EXPECT_EQ(p.partes[2].nombre, "imagen");
    EXPECT_EQ(p.partes[2].archivo, "cierre.jpg");
    // The file part is typed as plain octet-stream, and its content must equal the written bytes.
    EXPECT_EQ(p.partes[2].tipo, "application/octet-stream");
    EXPECT_EQ(p.partes[2].contenido, bytes.toStdString());
}

// Only the file name changes from case to case; the content is always the same "img".
TEST_F(SubidaImagen, TheFileNameReachesThePartHeaderEscaped) {
    responder(prueba::Respuesta::json(R"({"success":true})"));
    // Double quotes and CR LF are percent-encoded in the header name. Spaces, hyphens and
    // non-ASCII letters pass through unchanged.
    const std::pair<const char *, const char *> casos[] = {
        {"cierre.png", "cierre.png"},
        {"foto \"final\".jpg", "foto %22final%22.jpg"},
        {"dos\r\nlineas.jpeg", "dos%0D%0Alineas.jpeg"},
        {"niño 14-12.jpg", "niño 14-12.jpg"},
    };
    for (const auto &[nombre, enCabecera] : casos) {
        SCOPED_TRACE(nombre);
        // Forgetting earlier requests leaves exactly one request to inspect per case.
        servidor->olvidarPeticiones();
        const QString ruta = archivo(QString::fromUtf8(nombre), "img");
        esperar(IndicadoresDataSource::subirImagen(ruta, 1, QStringLiteral("2026-12-01")));
        const auto pedidas = servidor->peticionesA(subida);
        ASSERT_EQ(pedidas.size(), 1u);
        ASSERT_EQ(pedidas[0].partes.size(), 3u);
        // The server sees the name as written in the part header.
        EXPECT_EQ(pedidas[0].partes[2].archivo, enCabecera);
        EXPECT_EQ(pedidas[0].partes[2].contenido, "img");
    }
}

// The reply is always read as UTF-8, and a JSON object is returned whatever the status.
TEST_F(SubidaImagen, TheReplyIsUtf8ObjectWhateverItsStatusOrCharset) {
    const QString ruta = archivo(QStringLiteral("c.jpg"), "x");
    auto subir = [&] { return IndicadoresDataSource::subirImagen(ruta, 3, QStringLiteral("2026-12-14")); };

    // The body is UTF-8 but the header declares iso-8859-1. Reading it as UTF-8 yields "tamaño".
    prueba::Respuesta latin;
    latin.tipoContenido = "text/html; charset=iso-8859-1";
    latin.cuerpo = "{\"success\":false,\"error\":\"tama\xC3\xB1o excedido\"}";
    responder(latin);
    // The error text comes back as the UTF-8 decoded "tamaño excedido".
    EXPECT_EQ(esperar(subir()).value("error", ""), "tamaño excedido");

    // A status of 500 with a JSON object body still returns the object rather than failing.
    responder(prueba::Respuesta::json(R"({"success":false,"error":"x"})", 500));
    EXPECT_EQ(esperar(subir()), json(R"({"success":false,"error":"x"})"));

    // Not an object, not JSON, not UTF-8: each fails the call.
    for (const char *cuerpo : {"[]", "<html>Error</html>", "{\"error\":\"\xF1\"}"}) {
        // An array, HTML, and a string holding a lone byte that is not valid UTF-8: each must fail
        // the call.
        SCOPED_TRACE(cuerpo);
        responder(prueba::Respuesta::json(cuerpo));
        // A non-empty failure text means the call failed.
        EXPECT_NE(textoFalla(subir()), QString());
    }
}

// A file that cannot be opened fails before any request is sent.
TEST_F(SubidaImagen, AFileThatCannotBeOpenedFailsBeforeAnythingIsSent) {
    responder(prueba::Respuesta::json(R"({"success":true})"));
    const QString falla =
        textoFalla(IndicadoresDataSource::subirImagen(carpeta.filePath(QStringLiteral("no-existe.jpg")), 3,
                                                      QStringLiteral("2026-12-14")));
    // The failure text names the missing file.
    EXPECT_TRUE(falla.contains(QStringLiteral("no-existe.jpg"))) << falla.toStdString();
    // The server received no upload request.
    EXPECT_TRUE(servidor->peticionesA(subida).empty());
}

// The photo address depends on the indicadores/fotos setting.
TEST_F(SubidaImagen, PhotographAddressFollowsItsSetting) {
    const QString base = QString::fromStdString(servidor->base());
    // With no setting, the photo address is the server base plus /quimora/ plus the stored
    // relative path.
    EXPECT_EQ(IndicadoresDataSource::urlFoto(QStringLiteral("uploads/indicadores/3_2026-12-14.jpg")),
              base + QStringLiteral("/quimora/uploads/indicadores/3_2026-12-14.jpg"));
    // Writing the setting to the configuration file changes the base used for photo addresses.
    QSettings(Configuracion::archivo(), QSettings::IniFormat)
        .setValue(QStringLiteral("indicadores/fotos"), QStringLiteral("http://fotos.example/q"));
    // With the setting, the path is joined after a slash, and the space is left unencoded.
    EXPECT_EQ(IndicadoresDataSource::urlFoto(QStringLiteral("a b.jpg")), QStringLiteral("http://fotos.example/q/a b.jpg"));
}
