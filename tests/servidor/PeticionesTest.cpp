// What goes on the wire: the address rule, both query styles, and the exact
// headers and body bytes of every request style.
#include "Apoyo.h"

#include "servidor/DataSource.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"

#include <functional>

using namespace apoyo;
using servidor::Pares;
using servidor::Peticion;

TEST(Direccion, ScriptAndQueryFollowTheServerAddress) {
    // The global address is saved here and restored at the end, so later tests see the original
    // server.
    const QString antes = url_global();
    struct Caso {
        const char *base, *script, *consulta, *esperada;
    } casos[] = {
        {"http://192.168.1.20:8080", "crear_boleto.php", "", "http://192.168.1.20:8080/quimora/crear_boleto.php"},
        {"https://srv.example.hn", "ventas.php", "usuario_id=7&fecha=2026-03-01",
         "https://srv.example.hn/quimora/ventas.php?usuario_id=7&fecha=2026-03-01"},
        // A trailing "/" in the setting does not double the separator.
        {"http://srv.example.hn/", "login.php", "", "http://srv.example.hn/quimora/login.php"},
    };
    for (const auto &c : casos) {
        setUrlGlobal(QString::fromUtf8(c.base));
        // The script goes under a "/quimora/" segment after the base, and "?" plus the query is
        // added only when the query is non-empty.
        EXPECT_EQ(servidor::urlEndpoint(QString::fromUtf8(c.script), QString::fromUtf8(c.consulta)).toString(),
                  QString::fromUtf8(c.esperada))
            << c.base;
    }
    setUrlGlobal(antes);
}

class Peticiones : public ConServidor {};

// Each row sends one request and states the exact bytes the server must see.
TEST_F(Peticiones, EachStyleSendsItsExactHeadersAndBody) {
    struct Caso {
        const char *nombre;
        std::function<Peticion()> peticion;
        const char *metodo;
        const char *consulta;
        // This field lets a row require that the header is absent, not merely that it has some
        // value.
        const char *tipoContenido;  // nullptr: no Content-Type header at all
        const char *cuerpo;
    } casos[] = {
        {"GET without parameters has no '?'", [] { return Peticion::get("uno.php"); }, "GET", "", nullptr, ""},
        {"GET with the JSON content type", [] { return Peticion::get("uno.php").tipoJson(); }, "GET", "",
         "application/json", ""},
        {"ConsultaConcatenada in the given order, values as they are",
         [] {
             // Pairs are joined with "&" in the order given, and values are not escaped.
             return Peticion::get("uno.php", {{"usuario_id", "12"}, {"anio", "2026"}, {"fecha", "2026-03-01"}});
         },
         "GET", "usuario_id=12&anio=2026&fecha=2026-03-01", nullptr, ""},
        {"ConsultaConcatenada leaves an absent optional date out entirely",
         [] { return Peticion::get("uno.php", {{"usuario_id", "12"}}).opcional("fecha", std::nullopt); }, "GET",
         "usuario_id=12", nullptr, ""},
        {"an optional key with a value is appended",
         [] { return Peticion::get("uno.php", {{"usuario_id", "12"}}).opcional("fecha", QString("2026-03-01")); },
         "GET", "usuario_id=12&fecha=2026-03-01", nullptr, ""},
        {"ConsultaCodificada: blank as '+', everything else percent-escaped UTF-8",
         [] {
             // "é" becomes its two UTF-8 bytes, %C3%A9, and the blank becomes "+". Reserved
             // characters such as + & = / ? % are escaped, while the unreserved -._~ pass
             // unchanged.
             return Peticion::getCodificada("uno.php", {{"nombre", "José Peña"}, {"q", "a+b&c=d/e?f%"}, {"x", "-._~"}});
         },
         "GET", "nombre=Jos%C3%A9+Pe%C3%B1a&q=a%2Bb%26c%3Dd%2Fe%3Ff%25&x=-._~", nullptr, ""},
        {"ConsultaCodificada leaves an absent optional key out",
         [] {
             return Peticion::getCodificada("uno.php", {{"vendedor_id", "3"}}).opcional("estado", std::nullopt);
         },
         "GET", "vendedor_id=3", nullptr, ""},
        {"PeticionJson keeps key order, kinds and UTF-8",
         [] {
             // The expected body depends on keys keeping insertion order, 100.0 staying "100.0"
             // apart from the integer 5, and "ñ" staying raw UTF-8.
             servidor::Json cuerpo = servidor::Json::object();
             cuerpo["accion"] = "crear";
             cuerpo["monto"] = 100.0;
             cuerpo["cantidad"] = 5;
             cuerpo["activo"] = true;
             cuerpo["nota"] = nullptr;
             cuerpo["nombre"] = "Peña";
             cuerpo["ids"] = {3, 1, 2};
             return Peticion::postJson("uno.php", cuerpo);
         },
         "POST", "", "application/json; charset=utf-8",
         R"({"accion":"crear","monto":100.0,"cantidad":5,"activo":true,"nota":null,"nombre":"Peña","ids":[3,1,2]})"},
        {"PeticionFormulario: every value a text, encoded like a query",
         [] {
             // An empty value still goes out as "correo=", not dropped.
             return Peticion::postFormulario(
                 "uno.php", {{"usuario", "José Peña"}, {"activo", "1"}, {"ventas_del_dia", "SI"}, {"correo", ""}});
         },
         "POST", "", "application/x-www-form-urlencoded; charset=utf-8",
         "usuario=Jos%C3%A9+Pe%C3%B1a&activo=1&ventas_del_dia=SI&correo="},
        {"a POST with the JSON content type and no body", [] { return Peticion::postSinCuerpo("uno.php").tipoJson(); },
         "POST", "", "application/json", ""},
    };
    for (const auto &c : casos) {
        // Recorded requests are cleared so each row sees only its own request.
        servidor->olvidarPeticiones();
        responderJson("uno.php", "{}");
        // The reply is ignored; only what the server received is checked.
        esperar(servidor::enviar(c.peticion()));
        const auto p = peticionesA("uno.php");
        ASSERT_EQ(p.size(), 1u) << c.nombre;
        EXPECT_EQ(p[0].metodo, c.metodo) << c.nombre;
        EXPECT_EQ(p[0].consulta, c.consulta) << c.nombre;
        // Presence is checked on its own so that a nullptr row fails if any Content-Type is sent.
        EXPECT_EQ(p[0].tieneCabecera("Content-Type"), c.tipoContenido != nullptr) << c.nombre;
        if (c.tipoContenido) {
            EXPECT_EQ(p[0].cabecera("Content-Type"), c.tipoContenido) << c.nombre;
        }
        EXPECT_EQ(p[0].cuerpo, c.cuerpo) << c.nombre;
    }
}

TEST_F(Peticiones, ExtraHeadersGoOutBesideTheStyleHeader) {
    responderJson("uno.php", "{}");
    // The extra header is added alongside the style's Content-Type rather than replacing it.
    esperar(servidor::enviar(
        Peticion::postJson("uno.php", servidor::Json{{"a", 1}}).conCabecera("Accept", "application/json")));
    const auto p = peticionesA("uno.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].cabecera("Accept"), "application/json");
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(Peticiones, LoginSendsItsOwnHeadersAndTheCredentialsUntrimmed) {
    responderJson("login.php", R"({"error": "Clave incorrecta"})");
    // Leading and trailing blanks and non-ASCII letters must reach the server exactly as given,
    // with no trimming.
    esperar(DataSource::validarUsuario(QStringLiteral(" ana "), QStringLiteral("cláve ñ ")));
    const auto p = peticionesA("login.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    // Login spells its content type without a blank and with "UTF-8", unlike postJson's value.
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(p[0].cabecera("Charset"), "utf-8");
    // Exactly one entry under the lowercase name means no second Content-Type was added beside
    // login's own.
    EXPECT_EQ(p[0].cabeceras.count("content-type"), 1u);
    EXPECT_EQ(p[0].cuerpo, R"({"usuario":" ana ","clave":"cláve ñ "})");
}

TEST_F(Peticiones, ChangingTheServerAddressMovesEveryRequest) {
    prueba::ServidorPrueba otro;
    otro.responder("/quimora/puntos_venta.php", Respuesta::json("[]"));
    // Pointing the global address at the second server is enough to reroute the lookup.
    setUrlGlobal(QString::fromStdString(otro.base()));
    EXPECT_TRUE(esperar(DataSource::obtenerPuntosVenta()).isEmpty());
    EXPECT_EQ(otro.peticionesA("/quimora/puntos_venta.php").size(), 1u);
    // The fixture's own server must see nothing once the address has moved.
    EXPECT_TRUE(peticionesA("puntos_venta.php").empty());
}
