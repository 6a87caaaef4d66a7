// The user administration requests against the stand-in server: the exact
// form and JSON bodies, reading the records, and every failure text.
#include "Apoyo.h"

#include "servidor/Desenlace.h"
#include "usuarios/DataSourceUsuarios.h"

#include <functional>

using namespace apoyo;

namespace {

// Fixture with only the server, for calling DataSource directly.
class UsuariosDataSource : public ConServidor {};

// Builds a vendor that exercises URL encoding: "peña ñ" must go as pe%C3%B1a+%C3%B1 and the & in
// the password as %26. Every key from Usuario::clavesPermisos starts as NO; ventas_del_dia and
// almacen are then set to SI. Location, payment type, commission and weekly saving are all set, so
// their optional keys appear.
usuarios::DatosUsuario vendedorIndependiente() {
    usuarios::DatosUsuario d;
    d.usuario = QStringLiteral("peña ñ");
    d.clave = QStringLiteral("s3cr&to");
    d.telefono = QStringLiteral("9999-0000");
    d.tipoUsuario = QStringLiteral("vendedor");
    d.puntoVentaId = 2;
    d.automatico = true;
    d.indUbicacionId = 4;
    for (const QString &k : Usuario::clavesPermisos())
        d.permisos.insert(k, QStringLiteral("NO"));
    d.permisos[QStringLiteral("ventas_del_dia")] = QStringLiteral("SI");
    d.permisos[QStringLiteral("almacen")] = QStringLiteral("SI");
    d.tipoPago = QStringLiteral("comision");
    d.porcentajeComision = 15;
    d.ahorroSemanal = 12.5;
    return d;
}

// The permission flags exactly as the form body must carry them, in this order, matching
// vendedorIndependiente's two SI values.
const std::string banderas =
    "usuarios=NO&reportes_pv=NO&ventas_del_dia=SI&registrar_sorteo=NO&numeros_populares=NO&proximos_sorteos=NO"
    "&clientes_ganadores=NO&caja_del_dia=NO&configuracion=NO&caja_general=NO&reportes_generales=NO&clientes=NO"
    "&indicadores=NO&almacen=SI";

}  // namespace

// There is always at least one decimal (15 gives "15.0", 0 gives "0.0"). Otherwise the shortest
// text is used ("0.1", "100.01"), with no exponent even for 1234567.25.
TEST(TextoDecimal, WritesTheShortestTextWithAPoint) {
    const std::vector<std::pair<double, const char *>> casos = {
        {15, "15.0"}, {12.5, "12.5"}, {0, "0.0"}, {3000, "3000.0"}, {0.1, "0.1"}, {100.01, "100.01"}, {1234567.25, "1234567.25"}};
    for (const auto &[v, t] : casos)
        EXPECT_EQ(usuarios::textoDecimal(v), QString::fromLatin1(t)) << v;
}

// Each call must send exactly one POST with a urlencoded UTF-8 form. The body is compared byte for
// byte, so key order matters.
TEST_F(UsuariosDataSource, FormBodiesGoByteForByteInTheirOrder) {
    responderJson("crear_usuario.php", R"({"success": true})");
    responderJson("actualizar_usuario.php", R"({"success": true})");
    responderJson("cambiar_estado_usuario.php", R"({"success": true})");

    usuarios::DatosUsuario sinExtras = vendedorIndependiente();
    sinExtras.indUbicacionId.reset();
    sinExtras.tipoPago.reset();
    sinExtras.porcentajeComision.reset();
    sinExtras.ahorroSemanal.reset();
    sinExtras.clave.clear();
    sinExtras.permisos.remove(QStringLiteral("almacen"));  // a missing flag goes as "NO"
    sinExtras.correo = QStringLiteral("a@b.hn");

    struct Caso {
        const char *nombre;
        std::function<QCoro::Task<>()> llamar;
        const char *script;
        std::string cuerpo;
    };
    // correo goes empty from the default value. automatico true becomes 1 and the default
    // coordinador becomes 0.
    const std::string comunesCrear = "usuario=pe%C3%B1a+%C3%B1&clave=s3cr%26to&telefono=9999-0000&correo=&tipo_usuario=vendedor"
                                     "&punto_venta_id=2&automatico=1&coordinador=0";
    const std::string comunesActualizar = "user_id=9&usuario=pe%C3%B1a+%C3%B1&telefono=9999-0000&correo=&tipo_usuario=vendedor"
                                          "&punto_venta_id=2&automatico=1&coordinador=0";
    std::string banderasSinAlmacen = banderas;
    // 10 is the length of "almacen=SI".
    banderasSinAlmacen.replace(banderasSinAlmacen.find("almacen=SI"), 10, "almacen=NO");
    // Create writes ind_ubicacion_id before the flags and the payment after them. Update writes
    // the password, then the payment, then the location, all after the flags. An empty password on
    // update sends no clave key at all. The commission 15 goes as 15.0, in textoDecimal's form.
    const std::vector<Caso> casos = {
        {"create with location and payment", [] { return DataSource::crearUsuario(vendedorIndependiente()); },
         "crear_usuario.php",
         comunesCrear + "&ind_ubicacion_id=4&" + banderas + "&tipo_pago=comision&porcentaje_comision=15.0&ahorro_semanal=12.5"},
        {"create without optional keys", [&] { auto d = sinExtras; d.clave = QStringLiteral("abcdef"); return DataSource::crearUsuario(d); },
         "crear_usuario.php",
         "usuario=pe%C3%B1a+%C3%B1&clave=abcdef&telefono=9999-0000&correo=a%40b.hn&tipo_usuario=vendedor&punto_venta_id=2"
         "&automatico=1&coordinador=0&" + banderasSinAlmacen},
        {"update: password, payment, location last", [] { return DataSource::actualizarUsuario(9, vendedorIndependiente()); },
         "actualizar_usuario.php",
         comunesActualizar + "&" + banderas
             + "&clave=s3cr%26to&tipo_pago=comision&porcentaje_comision=15.0&ahorro_semanal=12.5&ind_ubicacion_id=4"},
        {"update: empty password sends no key", [&] { return DataSource::actualizarUsuario(9, sinExtras); },
         "actualizar_usuario.php",
         "user_id=9&usuario=pe%C3%B1a+%C3%B1&telefono=9999-0000&correo=a%40b.hn&tipo_usuario=vendedor&punto_venta_id=2"
         "&automatico=1&coordinador=0&" + banderasSinAlmacen},
        {"state", [] { return DataSource::cambiarEstadoUsuario(9, 0); }, "cambiar_estado_usuario.php",
         "user_id=9&nuevo_estado=0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        // An empty failure text means the call did not throw.
        EXPECT_EQ(textoFalla(c.llamar()), "");
        const auto p = peticionesA(c.script);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, "POST");
        EXPECT_EQ(p[0].cabecera("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(p[0].cuerpo, c.cuerpo);
    }
}

TEST_F(UsuariosDataSource, ReadsTheListAndOneUser) {
    // A record without tipo_usuario is still read. The string "SI" reads as a true permission.
    responderJson("lista_usuarios.php", R"([{"idusuario": 1, "usuario": "master", "punto_venta_id": 1, "activo": 1},
        {"idusuario": 7, "usuario": "ana", "punto_venta_id": 2, "activo": 0, "tipo_usuario": "admin", "ventas_del_dia": "SI"}])");
    const QList<Usuario> lista = esperar(DataSource::obtenerUsuarios());
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].tipoUsuario, "admin");
    EXPECT_TRUE(lista[1].permisos.value(QStringLiteral("ventas_del_dia")));
    const auto p = peticionesA("lista_usuarios.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "GET");
    // Even this GET declares a JSON content type.
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");

    responderJson("obtener_usuario.php", R"({"success": true, "usuario": {"idusuario": 7, "usuario": "ana", "punto_venta_id": 2, "activo": 1}})");
    EXPECT_EQ(esperar(DataSource::obtenerUsuarioPorId(7)).usuario, "ana");
    // The user id goes in the query string as user_id.
    EXPECT_EQ(peticionesA("obtener_usuario.php")[0].consulta, "user_id=7");

    // An empty array reads as an empty list, not as a failure.
    responderJson("lista_usuarios.php", "[]");
    EXPECT_TRUE(esperar(DataSource::obtenerUsuarios()).isEmpty());
}

// One table over the five methods: each status and refusal text.
TEST_F(UsuariosDataSource, FailureTextsOfTheFiveMethods) {
    struct Metodo {
        const char *script;
        std::function<QString()> llamar;
        const char *estado;     // prefix before the status code
        const char *porDefecto; // refusal without "error"; null for the list
    };
    const std::vector<Metodo> metodos = {
        {"lista_usuarios.php", [] { return textoFalla(DataSource::obtenerUsuarios()); }, "Error al obtener usuarios: ", nullptr},
        {"obtener_usuario.php", [] { return textoFalla(DataSource::obtenerUsuarioPorId(3)); }, "Error al obtener usuario: ",
         "Usuario no encontrado"},
        {"crear_usuario.php", [] { return textoFalla(DataSource::crearUsuario(vendedorIndependiente())); },
         "Error del servidor: ", "Error al crear usuario"},
        {"actualizar_usuario.php", [] { return textoFalla(DataSource::actualizarUsuario(3, vendedorIndependiente())); },
         "Error del servidor: ", "Error al actualizar usuario"},
        {"cambiar_estado_usuario.php", [] { return textoFalla(DataSource::cambiarEstadoUsuario(3, 1)); },
         "Error del servidor: ", "Error al cambiar estado del usuario"},
    };
    for (const auto &m : metodos) {
        SCOPED_TRACE(m.script);
        responderJson(m.script, R"({"success": true})", 500);
        EXPECT_EQ(m.llamar(), QStringLiteral("Exception: ") + QLatin1String(m.estado) + QStringLiteral("500"));
        // The list call has no refusal text of its own, so only its status case is checked.
        if (!m.porDefecto)
            continue;
        const QString defecto = QStringLiteral("Exception: ") + QString::fromUtf8(m.porDefecto);
        for (const char *cuerpo : {R"({"success": 1})", R"({"success": "true"})", R"({"success": false, "error": null})"}) {
            responderJson(m.script, cuerpo);
            EXPECT_EQ(m.llamar(), defecto) << cuerpo;
        }
        responderJson(m.script, R"({"success": false, "error": "Usuario duplicado"})");
        EXPECT_EQ(m.llamar(), "Exception: Usuario duplicado");
        // Malformed UTF-8 is a failure of its own, whatever the header says.
        auto latina = prueba::Respuesta::json("{\"success\": true, \"x\": \"\xE9\"}");
        latina.tipoContenido = "application/json; charset=iso-8859-1";
        // The body is not valid UTF-8, and the failure names UTF-8 even though the header declares
        // another charset.
        responder(m.script, latina);
        EXPECT_TRUE(m.llamar().contains(QStringLiteral("UTF-8")));
    }
}

TEST_F(UsuariosDataSource, VendorTableAndLimitsBodiesAndResults) {
    responderJson("guardar_configuracion_premios_usuario.php", R"({"success": true})");
    // apuesta and premio are cut to integers: 7.5 goes as 7 and 350.75 as 350.
    EXPECT_TRUE(esperar(DataSource::guardarConfiguracionPremiosUsuario(9, {{7.5, 350.75}, {10, 700}})));
    EXPECT_EQ(peticionesA("guardar_configuracion_premios_usuario.php")[0].cuerpo,
              R"({"usuario_id":9,"configuracion":[{"apuesta":7,"premio":350},{"apuesta":10,"premio":700}]})");

    responderJson("guardar_limites_numeros_usuario.php", R"({"success": true})");
    // Each limit repeats usuario_id and keeps a decimal: 500 goes as 500.0.
    EXPECT_TRUE(esperar(DataSource::guardarLimitesNumerosUsuario(9, {{0, 500}, {1, 12.5}})));
    EXPECT_EQ(peticionesA("guardar_limites_numeros_usuario.php")[0].cuerpo,
              R"({"limites":[{"usuario_id":9,"numero":0,"limite":500.0},{"usuario_id":9,"numero":1,"limite":12.5}]})");

    // A save reads false on a non-boolean success, a bad status, an array or a body that is not
    // JSON.
    for (const auto &[cuerpo, estado] : std::vector<std::pair<const char *, int>>{
             {R"({"success": 1})", 200}, {R"({"success": true})", 500}, {"[]", 200}, {"no json", 200}}) {
        responderJson("guardar_limites_numeros_usuario.php", cuerpo, estado);
        EXPECT_FALSE(esperar(DataSource::guardarLimitesNumerosUsuario(9, {}))) << cuerpo;
    }

    responderJson("obtener_configuracion_premios_usuario.php", R"({"success": true, "tiene_configuracion": false})");
    // The read hands back the server's reply unchanged and sends usuario_id as a JSON body.
    EXPECT_EQ(esperar(DataSource::obtenerConfiguracionPremiosUsuario(9)), json(R"({"success": true, "tiene_configuracion": false})"));
    EXPECT_EQ(peticionesA("obtener_configuracion_premios_usuario.php")[0].cuerpo, R"({"usuario_id":9})");
    responderJson("listar_limites_numeros_usuario.php", "{}", 404);
    // Instead of raising, a bad status is turned into its own refusal, {"success": false, "error":
    // "Error del servidor"}.
    EXPECT_EQ(esperar(DataSource::listarLimitesNumerosUsuario(9)), json(R"({"success": false, "error": "Error del servidor"})"));
    EXPECT_EQ(peticionesA("listar_limites_numeros_usuario.php")[0].cuerpo, R"({"usuario_id":9})");
    // An array reply also turns into a refusal with a non-empty error.
    responderJson("listar_limites_numeros_usuario.php", "[1]");
    const Json r = esperar(DataSource::listarLimitesNumerosUsuario(9));
    EXPECT_FALSE(servidor::exito(r));
    EXPECT_FALSE(r.value("error", std::string()).empty());
}

// A vendor table or limits save whose reply was lost may be stored: it is
// raised, marked, instead of reading as a plain "not stored".
TEST_F(UsuariosDataSource, VendorSavesRaiseWhenTheirOutcomeIsUnknown) {
    for (const char *script : {"guardar_configuracion_premios_usuario.php", "guardar_limites_numeros_usuario.php"}) {
        prueba::Respuesta perdida = prueba::Respuesta::json(R"({"success": true})");
        // cortarCuerpo cuts the reply short, so the client cannot know whether the save was
        // stored.
        perdida.cortarCuerpo = true;
        responder(script, perdida);
    }
    bool marcada = false;
    try {
        esperar(DataSource::guardarConfiguracionPremiosUsuario(9, {{5, 350}}));
    } catch (const std::exception &e) {
        // Only an exception marked by desenlaceIncierto counts. A plain false result or an
        // unmarked exception leaves marcada false.
        marcada = servidor::desenlaceIncierto(e);
    }
    EXPECT_TRUE(marcada);
    marcada = false;
    try {
        esperar(DataSource::guardarLimitesNumerosUsuario(9, {{0, 500}}));
    } catch (const std::exception &e) {
        marcada = servidor::desenlaceIncierto(e);
    }
    EXPECT_TRUE(marcada);
}
