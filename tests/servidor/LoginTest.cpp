// The login request: every way its reply turns into a user or an error text.
#include "Apoyo.h"

#include "servidor/DataSource.h"
#include "servidor/DireccionServidor.h"


using namespace apoyo;

namespace {

// The login assertions check `idusuario` 4 and the point-of-sale name "Centro" against this body.
const std::string usuarioValido =
    R"({"idusuario": 4, "usuario": "ana", "punto_venta_id": 2, "punto_venta_nombre": "Centro", "tipo_usuario": "vendedor"})";

}  // namespace

class Login : public ConServidor {};

TEST_F(Login, EveryReplyEndsAsAUserOrAnErrorText) {
    // `Usuario` expects a user, `Exacto` an exact error text, `Prefijo` an error that starts with
    // the given text, and `Ninguno` neither a user nor an error.
    enum Forma { Usuario, Exacto, Prefijo, Ninguno };
    struct Caso {
        const char *nombre;
        int estado;
        std::string tipo;
        std::string cuerpo;
        Forma forma;
        QString error;  // exact text, or its required prefix
    } casos[] = {
        {"status 500", 500, "application/json", usuarioValido, Exacto, "Error HTTP: 500"},
        {"status 201", 201, "application/json", usuarioValido, Exacto, "Error HTTP: 201"},
        {"no '{' at all", 200, "text/html", "Usuario no encontrado", Exacto,
         "Respuesta inválida del servidor (no se encontró '{')"},
        {"warnings before the object", 200, "text/html",
         "<br />\n<b>Warning</b>: Undefined index: x in login.php on line 3<br />\n" + usuarioValido, Usuario, {}},
        {"byte-order mark read as Latin-1", 200, "text/html", "\xEF\xBB\xBF" + usuarioValido, Usuario, {}},
        {"\"error\" with a text wins over everything else", 200, "application/json",
         R"({"idusuario": 4, "error": "Usuario o contraseña incorrectos"})", Exacto,
         "Usuario o contraseña incorrectos"},
        {"\"error\" null gives neither field", 200, "application/json", R"({"error": null})", Ninguno, {}},
        {"\"error\" that is not a text", 200, "application/json", R"({"error": 5})", Prefijo,
         "Error de conexión o decodificación: "},
        {"no \"idusuario\"", 200, "application/json", R"({"success": true, "usuario": "ana"})", Exacto,
         "Respuesta inesperada del servidor"},
        {"\"idusuario\" as text", 200, "application/json",
         R"({"idusuario": "4", "usuario": "ana", "punto_venta_id": 2, "punto_venta_nombre": "Centro"})", Prefijo,
         "Error de conexión o decodificación: "},
        {"\"punto_venta_id\" missing", 200, "application/json",
         R"({"idusuario": 4, "usuario": "ana", "punto_venta_nombre": "Centro"})", Prefijo,
         "Error de conexión o decodificación: "},
        {"\"punto_venta_id\" null", 200, "application/json",
         R"({"idusuario": 4, "usuario": "ana", "punto_venta_id": null, "punto_venta_nombre": "Centro"})", Prefijo,
         "Error de conexión o decodificación: "},
        {"a flag that is not a text", 200, "application/json",
         R"({"idusuario": 4, "usuario": "ana", "punto_venta_id": 2, "punto_venta_nombre": "C", "clientes": 1})",
         Prefijo, "Error de conexión o decodificación: "},
        {"an invalid byte under a declared UTF-8", 200, "application/json; charset=utf-8",
         "{\"idusuario\": 4, \"usuario\": \"\xF1\"}", Prefijo, "Error de conexión o decodificación: "},
    };
    // Each case replaces the login.php reply, including its content type, before the next
    // validation.
    for (const auto &c : casos) {
        Respuesta r = Respuesta::json(c.cuerpo, c.estado);
        r.tipoContenido = c.tipo;
        responder("login.php", r);
        // The user name and password are the same for every case; only the reply differs.
        const UserValidationResult res = esperar(DataSource::validarUsuario("ana", "secreta"));
        switch (c.forma) {
        case Usuario:
            // On failure, the error text is printed so the reason a user was missing is visible.
            ASSERT_TRUE(res.user.has_value()) << c.nombre << ": " << res.error.value_or("").toStdString();
            EXPECT_FALSE(res.error.has_value()) << c.nombre;
            EXPECT_EQ(res.user->idusuario, 4) << c.nombre;
            EXPECT_EQ(res.user->puntoVentaNombre, "Centro") << c.nombre;
            break;
        case Exacto:
            EXPECT_FALSE(res.user.has_value()) << c.nombre;
            EXPECT_EQ(res.error.value_or("<none>"), c.error) << c.nombre;
            break;
        case Prefijo:
            EXPECT_FALSE(res.user.has_value()) << c.nombre;
            // Only the prefix is checked, because the rest of the text depends on the decoder's
            // wording.
            EXPECT_TRUE(res.error.value_or("").startsWith(c.error)) << c.nombre << ": "
                                                                     << res.error.value_or("<none>").toStdString();
            break;
        case Ninguno:
            EXPECT_FALSE(res.user.has_value()) << c.nombre;
            EXPECT_FALSE(res.error.has_value()) << c.nombre;
            break;
        }
    }
}

TEST_F(Login, AParseFailureShowsItsReasonAndTheCutText) {
    responder("login.php", [] {
        // The notice before the first '{' is cut away, and the remaining object is unfinished, so
        // parsing fails on the cut text.
        Respuesta r = Respuesta::json("Notice: sesión\n{\"idusuario\": 4,");
        r.tipoContenido = "text/html; charset=utf-8";
        return r;
    }());
    const auto res = esperar(DataSource::validarUsuario("ana", "x"));
    ASSERT_TRUE(res.error.has_value());
    const QString e = *res.error;
    EXPECT_TRUE(e.startsWith("Error parseando JSON limpio: ")) << e.toStdString();
    // The "Raw:" part holds the text from the first '{' on, without the notice that preceded it.
    EXPECT_TRUE(e.endsWith("\nRaw: {\"idusuario\": 4,")) << e.toStdString();
    // The reason from the parser sits between the two parts.
    EXPECT_GT(e.size(), QString("Error parseando JSON limpio: \nRaw: {\"idusuario\": 4,").size());
    EXPECT_FALSE(res.user.has_value());
}

TEST_F(Login, ARefusedConnectionIsAnErrorTextNotARaise) {
    // A closed port makes the connection fail; the result must carry it as an error text rather
    // than raising.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const auto res = esperar(DataSource::validarUsuario("ana", "x"));
    EXPECT_FALSE(res.user.has_value());
    EXPECT_TRUE(res.error.value_or("").startsWith("Error de conexión o decodificación: ClientException: "))
        << res.error.value_or("<none>").toStdString();
}
