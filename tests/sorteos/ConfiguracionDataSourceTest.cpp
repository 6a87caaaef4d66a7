// The requests of the sales settings against the stand-in server: exact
// bodies and headers, how replies are read, and the text of every failure.
#include "ApoyoSorteos.h"

#include "servidor/DireccionServidor.h"
#include "sorteos/DataSourceConfiguracion.h"

#include <functional>

using namespace apoyo;
using DataSource::LimiteNumero;
using DataSource::TablaPremios;

namespace {

class ConfiguracionDataSource : public ConServidor {};

using Llamada = std::function<QString()>;

// Wraps a call whose task yields a value; textoFalla runs it and answers its failure text, which
// the tests take to be empty when it succeeds.
template<typename T>
Llamada llamada(std::function<QCoro::Task<T>()> f) {
    return [f] { return textoFalla(f()); };
}
// The same for a task with no value: it is run with esperar, and a std::exception thrown is read
// through servidor::textoDe; an empty string means success.
Llamada llamadaVacia(std::function<QCoro::Task<>()> f) {
    return [f] {
        try {
            esperar(f());
        } catch (const std::exception &e) {
            return servidor::textoDe(e);
        }
        return QString();
    };
}

}  // namespace

// Each case makes one call and checks that exactly one request reached its script, with the
// method, query, body and Content-Type given.
TEST_F(ConfiguracionDataSource, SendsExactBodiesAndHeaders) {
    struct Caso {
        const char *script;
        Llamada ejecutar;
        const char *metodo;
        const char *consulta;
        const char *cuerpo;  // "" for none
        const char *tipo;    // Content-Type sent, "" for none
    };
    const std::vector<Caso> casos = {
        {"obtener_cierre_ventas.php", llamada<int>([] { return DataSource::obtenerCierreVentas(); }), "GET", "", "", ""},
        {"actualizar_cierre_ventas.php", llamada<bool>([] { return DataSource::actualizarCierreVentas(15); }), "POST", "",
         R"({"time":15})", "application/json; charset=utf-8"},
        {"obtener_configuracion_premios.php",
         llamada<TablaPremios>([] { return DataSource::obtenerConfiguracionPremios(4); }), "GET", "punto_venta_id=4", "", ""},
        {"guardar_configuracion_premios.php", llamada<bool>([] {
             // The prize table goes out in the order given, every amount as a double (5 becomes
             // 5.0), and a negative prize of -5 is sent as it is.
             return DataSource::guardarConfiguracionPremios(3, {{5, 350}, {10, -5}, {35, 2450.5}});
         }),
         "POST", "",
         R"({"punto_venta_id":3,"configuraciones":[{"apuesta":5.0,"premio":350.0},{"apuesta":10.0,"premio":-5.0},{"apuesta":35.0,"premio":2450.5}]})",
         "application/json; charset=utf-8"},
        {"listar_limites.php", llamada<QList<NumerosLimite>>([] { return DataSource::listarLimitesNumeros(2); }), "POST",
         "", R"({"accion":"listar","punto_venta_id":2})", "application/json; charset=utf-8"},
        {"listar_limites.php", llamadaVacia([] {
             // Saving limits goes to the same script as listing them, told apart by "accion"; each
             // limit carries its own punto_venta_id, and an empty list still sends "limites":[].
             return DataSource::guardarLimitesNumeros({LimiteNumero{7, 500, 2}, LimiteNumero{13, 250.5, 2}});
         }),
         "POST", "",
         R"({"accion":"guardar","limites":[{"numero":7,"limite":500.0,"punto_venta_id":2},{"numero":13,"limite":250.5,"punto_venta_id":2}]})",
         "application/json; charset=utf-8"},
        {"listar_limites.php", llamadaVacia([] { return DataSource::guardarLimitesNumeros({}); }), "POST", "",
         R"({"accion":"guardar","limites":[]})", "application/json; charset=utf-8"},
    };
    // Replies are set once before the loop; each case's request is answered by the one for its
    // script.
    responderJson("obtener_cierre_ventas.php", R"({"success": true, "data": {"time": 2}})");
    responderJson("actualizar_cierre_ventas.php", R"({"success": true})");
    responderJson("obtener_configuracion_premios.php", R"({"success": true, "data": []})");
    responderJson("guardar_configuracion_premios.php", R"({"success": true})");
    responderJson("listar_limites.php", R"({"success": true, "limites": []})");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cuerpo);
        // The last three cases share listar_limites.php, so earlier requests are forgotten or the
        // count of one would not hold.
        servidor->olvidarPeticiones();
        EXPECT_EQ(c.ejecutar(), "");
        const auto p = peticionesA(c.script);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, c.metodo);
        EXPECT_EQ(p[0].consulta, c.consulta);
        EXPECT_EQ(p[0].cuerpo, c.cuerpo);
        // A GET like the first case sends no Content-Type, which the empty tipo marks; the
        // header's value is checked only when one is expected.
        EXPECT_EQ(p[0].tieneCabecera("Content-Type"), *c.tipo != '\0');
        if (*c.tipo) {
            EXPECT_EQ(p[0].cabecera("Content-Type"), c.tipo);
        }
    }
}

TEST_F(ConfiguracionDataSource, ReadsRepliesAsTheServerSendsThem) {
    // A cut-off above 60 is taken as it comes.
    responderJson("obtener_cierre_ventas.php", R"({"success": true, "data": {"time": 90}})");
    // 90 comes back unchanged, with no cap to 60.
    EXPECT_EQ(esperar(DataSource::obtenerCierreVentas()), 90);

    // Server order; an amount listed twice keeps its first place and its last prize.
    responderJson("obtener_configuracion_premios.php",
                  R"({"success": true, "data": [{"apuesta": 10, "premio": 700.5}, {"apuesta": 5.0, "premio": 350},
                                                {"apuesta": 10, "premio": 720}]})");
    // The duplicate 10 keeps its first place but ends with its last prize, 720, so the table reads
    // 10 to 720, then 5 to 350.
    const TablaPremios tabla = esperar(DataSource::obtenerConfiguracionPremios(1));
    EXPECT_EQ(tabla, (TablaPremios{{10, 720}, {5, 350}}));

    // Number 0 is a valid entry and 2.5 keeps its fraction.
    responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 7, "limite": 300}, {"numero": 0, "limite": 2.5}]})");
    const QList<NumerosLimite> limites = esperar(DataSource::listarLimitesNumeros(1));
    ASSERT_EQ(limites.size(), 2);
    EXPECT_EQ(limites[0].numero, 7);
    EXPECT_EQ(limites[0].limite, 300.0);
    EXPECT_EQ(limites[1].numero, 0);
    EXPECT_EQ(limites[1].limite, 2.5);

    // Here an answer with success false gives false rather than a failure, for both update calls.
    for (const auto &[respuesta, esperado] : std::vector<std::pair<const char *, bool>>{
             {R"({"success": true})", true}, {R"({"success": false, "message": "no"})", false}}) {
        responderJson("actualizar_cierre_ventas.php", respuesta);
        responderJson("guardar_configuracion_premios.php", respuesta);
        EXPECT_EQ(esperar(DataSource::actualizarCierreVentas(3)), esperado);
        EXPECT_EQ(esperar(DataSource::guardarConfiguracionPremios(1, {{5, 350}})), esperado);
    }
}

// Every failure must read exactly as the text given, from the outer "Exception: " down to the
// server's own message; limits calls use "Error de conexión" where the others use "Error".
TEST_F(ConfiguracionDataSource, EveryFailureReadsAsTheScreensShowIt) {
    const Llamada cierre = llamada<int>([] { return DataSource::obtenerCierreVentas(); });
    const Llamada actualizar = llamada<bool>([] { return DataSource::actualizarCierreVentas(3); });
    const Llamada premios = llamada<TablaPremios>([] { return DataSource::obtenerConfiguracionPremios(1); });
    const Llamada guardarPremios = llamada<bool>([] { return DataSource::guardarConfiguracionPremios(1, {{5, 350}}); });
    const Llamada limites = llamada<QList<NumerosLimite>>([] { return DataSource::listarLimitesNumeros(1); });
    const Llamada guardarLimites = llamadaVacia([] { return DataSource::guardarLimitesNumeros({LimiteNumero{1, 5, 1}}); });
    struct Caso {
        const char *script;
        Llamada ejecutar;
        const char *cuerpo;
        int estado;
        const char *texto;
    };
    // A failing status with an empty object falls back to each call's own fixed message, while
    // success false with status 200 shows the server's message or error.
    const std::vector<Caso> casos = {
        {"obtener_cierre_ventas.php", cierre, "{}", 500, "Exception: Error: Exception: Error al cargar tiempo de cierre"},
        {"obtener_cierre_ventas.php", cierre, R"({"success": false, "message": "Sin configuración"})", 200,
         "Exception: Error: Exception: Sin configuración"},
        {"actualizar_cierre_ventas.php", actualizar, "{}", 404,
         "Exception: Error: Exception: Error al actualizar tiempo de cierre"},
        {"obtener_configuracion_premios.php", premios, "{}", 500,
         "Exception: Error: Exception: Error al cargar configuración de premios"},
        {"obtener_configuracion_premios.php", premios, R"({"success": false, "message": "Punto no existe"})", 200,
         "Exception: Error: Exception: Punto no existe"},
        {"guardar_configuracion_premios.php", guardarPremios, "{}", 500,
         "Exception: Error: Exception: Error al guardar configuración"},
        {"listar_limites.php", limites, "{}", 500, "Exception: Error de conexión: Exception: Error del servidor: 500"},
        {"listar_limites.php", limites, R"({"success": false, "error": "Sin permiso"})", 200,
         "Exception: Error de conexión: Exception: Sin permiso"},
        {"listar_limites.php", guardarLimites, "{}", 503, "Exception: Error de conexión: Exception: Error del servidor: 503"},
        {"listar_limites.php", guardarLimites, R"({"success": false, "error": "No guardado"})", 200,
         "Exception: Error de conexión: Exception: No guardado"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Replaces that script's reply for this case's call.
        responderJson(c.script, c.cuerpo, c.estado);
        EXPECT_EQ(c.ejecutar(), c.texto);
    }

    // Replies of the wrong shape fail inside the family, with its prefix.
    struct Forma {
        const char *script;
        Llamada ejecutar;
        const char *cuerpo;
        const char *prefijo;
    };
    // Values of the wrong JSON type, such as "true" as text, 1 for success, an object where a list
    // goes, or text that is not JSON at all.
    const std::vector<Forma> formas = {
        {"obtener_cierre_ventas.php", cierre, R"({"success": "true", "data": {"time": 2}})", "Exception: Error: "},
        {"obtener_cierre_ventas.php", cierre, R"({"success": true, "data": {"time": "2"}})", "Exception: Error: "},
        {"actualizar_cierre_ventas.php", actualizar, R"({"success": 1})", "Exception: Error: "},
        {"obtener_configuracion_premios.php", premios, R"({"success": true, "data": {}})", "Exception: Error: "},
        {"obtener_configuracion_premios.php", premios, R"({"success": true, "data": [{"apuesta": "5", "premio": 1}]})",
         "Exception: Error: "},
        {"guardar_configuracion_premios.php", guardarPremios, "no json", "Exception: Error: "},
        {"listar_limites.php", limites, R"({"success": true, "limites": [{"numero": "7", "limite": 1}]})",
         "Exception: Error de conexión: "},
    };
    for (const auto &f : formas) {
        SCOPED_TRACE(f.cuerpo);
        responderJson(f.script, f.cuerpo);
        // Only the prefix is fixed for these; the rest of the text is not checked.
        const QString t = f.ejecutar();
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(f.prefijo))) << t.toStdString();
    }

    // No server at all.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(apoyo::puertoCerrado()));
    // The four calls outside the limits family fail with the "Error" prefix, the two limits calls
    // below with "Error de conexión".
    for (const Llamada &l : {cierre, actualizar, premios, guardarPremios})
        EXPECT_TRUE(l().startsWith(QStringLiteral("Exception: Error: ")));
    for (const Llamada &l : {limites, guardarLimites})
        EXPECT_TRUE(l().startsWith(QStringLiteral("Exception: Error de conexión: ")));
}
