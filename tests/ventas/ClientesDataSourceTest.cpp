// The requests of the clients register against the stand-in server: the
// exact bodies, reading the list, and the texts of every failure.
#include "ClientesApoyo.h"

#include "servidor/DireccionServidor.h"
#include "ventas/DataSourceClientes.h"

#include <functional>

using namespace apoyo;
using namespace clientes_prueba;

namespace {

class ClientesDataSource : public ConServidor {};

// Runs a request method to its end; answers the text it raised, "" when it returned.
using Llamada = std::function<QString()>;

// Stores the coroutine factory rather than one task. The same Llamada can then be run again, and
// each run sends a new request. It also lets methods that return a client list and methods that
// return a Json reply sit in one table.
template<typename T>
Llamada llamada(std::function<QCoro::Task<T>()> f) {
    return [f] { return textoFalla(f()); };
}

struct CasoLlamada {
    const char *nombre;
    Llamada ejecutar;
};

// Built once through a function-local static and reused by every failure test. All four methods
// are sent the same reply, and the tests expect each one to fail with the same wrapped text.
const std::vector<CasoLlamada> &lasCuatro() {
    static const std::vector<CasoLlamada> casos = {
        {"listarClientes", llamada<QList<Cliente>>([] { return DataSource::listarClientes(1, 1, 7); })},
        {"crearCliente", llamada<Json>([] {
             return DataSource::crearCliente(QStringLiteral("Ana"), QString(), QStringLiteral("9999"), QString(), true, 7, 1);
         })},
        {"actualizarCliente", llamada<Json>([] {
             return DataSource::actualizarCliente(11, QStringLiteral("Ana"), QString(), QStringLiteral("9999"), QString(), true);
         })},
        {"eliminarCliente", llamada<Json>([] { return DataSource::eliminarCliente(11); })},
    };
    return casos;
}

}  // namespace

// The whole body is compared as a string, so key order counts. So do null versus a number for
// filtro_activo, false versus true for activo, and the raw UTF-8 of accented names. An empty
// QString has to travel as "" and not as null.
TEST_F(ClientesDataSource, SendsEachOperationWithItsKeysInOrder) {
    struct Caso {
        const char *nombre;
        Llamada ejecutar;
        const char *cuerpo;
    };
    // These list calls use point of sale 3, not the user's default of 1, to show that the argument
    // is sent as given.
    const std::vector<Caso> casos = {
        {"every client", llamada<QList<Cliente>>([] { return DataSource::listarClientes(std::nullopt, 3, 7); }),
         R"({"accion":"listar","filtro_activo":null,"punto_venta_id":3,"user_id":7})"},
        {"active", llamada<QList<Cliente>>([] { return DataSource::listarClientes(1, 3, 7); }),
         R"({"accion":"listar","filtro_activo":1,"punto_venta_id":3,"user_id":7})"},
        {"inactive", llamada<QList<Cliente>>([] { return DataSource::listarClientes(0, 3, 7); }),
         R"({"accion":"listar","filtro_activo":0,"punto_venta_id":3,"user_id":7})"},
        {"create", llamada<Json>([] {
             return DataSource::crearCliente(QStringLiteral("Peña Ñúñez"), QStringLiteral("0801"),
                                             QStringLiteral("9999-0000"), QStringLiteral("p@x.hn"), false, 7, 3);
         }),
         R"({"accion":"crear","nombre":"Peña Ñúñez","identidad":"0801","telefono":"9999-0000","correo":"p@x.hn","activo":false,"user_id":7,"punto_venta_id":3})"},
        {"update", llamada<Json>([] {
             return DataSource::actualizarCliente(11, QStringLiteral("Ana"), QString(), QStringLiteral("9876"),
                                                  QString(), true);
         }),
         R"({"accion":"actualizar","id":11,"nombre":"Ana","identidad":"","telefono":"9876","correo":"","activo":true})"},
        {"delete", llamada<Json>([] { return DataSource::eliminarCliente(11); }), R"({"accion":"eliminar","id":11})"},
    };
    // exitoVacio satisfies both a list read and a change, so every call here returns normally and
    // the expected failure text is "".
    responderJson("clientes.php", exitoVacio);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clearing the log before each call means the size check of 1 covers only this call's
        // request.
        servidor->olvidarPeticiones();
        EXPECT_EQ(c.ejecutar(), "");
        const auto p = peticionesA("clientes.php");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, "POST");
        // Everything travels in the JSON body. The query string stays empty.
        EXPECT_EQ(p[0].consulta, "");
        EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(p[0].cuerpo, c.cuerpo);  // UTF-8 bytes, keys in this order
    }
}

// The six clients include an empty name, empty identities and e-mails, and inactive ones. Each
// read client's toJson must equal its source object at the same index, so nothing may be dropped,
// reordered or replaced by a default.
TEST_F(ClientesDataSource, ListReadsEveryClientInReplyOrder) {
    responderJson("clientes.php", listaClientes);
    const QList<Cliente> lista = esperar(DataSource::listarClientes(std::nullopt, 1, 7));
    ASSERT_EQ(lista.size(), 6);
    const Json esperado = json(listaClientes)["clientes"];
    for (int i = 0; i < lista.size(); ++i)
        EXPECT_EQ(lista[i].toJson(), esperado[size_t(i)]) << i;
}

// A change method hands back the server's JSON as it is. success false does not raise, and the
// unknown key "extra" with its 2.0 must survive, which comparing dump() on both sides checks.
TEST_F(ClientesDataSource, ChangeRepliesComeBackUnchangedEvenWhenRefused) {
    const char *cuerpo = R"({"success":false,"error":"Identidad duplicada","extra":[1,2.0]})";
    responderJson("clientes.php", cuerpo);
    for (const auto &[nombre, f] : std::vector<std::pair<const char *, std::function<QCoro::Task<Json>()>>>{
             {"crear", [] { return DataSource::crearCliente(QStringLiteral("A"), {}, QStringLiteral("1"), {}, true, 7, 1); }},
             {"actualizar", [] { return DataSource::actualizarCliente(1, QStringLiteral("A"), {}, QStringLiteral("1"), {}, true); }},
             {"eliminar", [] { return DataSource::eliminarCliente(1); }}}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(esperar(f()).dump(), json(cuerpo).dump());
    }
}

// Every failure of every method is raised again as "Error de conexión: " + its text.
TEST_F(ClientesDataSource, EveryFailureIsRaisedWrappedInConnectionError) {
    // With prefijo set, only the fixed beginning is checked, because the rest comes from the
    // reading error. The EXPECT_GT below then demands that some detail follows.
    struct Caso {
        const char *nombre;
        prueba::Respuesta respuesta;
        QString esperado;  // the whole text, or its beginning when `prefijo`
        bool prefijo = false;
    };
    // Status 201 with a valid body still fails as a server error. A 2xx status other than 200 is
    // therefore not accepted here.
    const std::vector<Caso> casos = {
        {"status 500", prueba::Respuesta::json("{}", 500),
         "Exception: Error de conexión: Exception: Error del servidor: 500"},
        {"status 201 is not success", prueba::Respuesta::json(exitoVacio, 201),
         "Exception: Error de conexión: Exception: Error del servidor: 201"},
        {"not JSON", prueba::Respuesta::json("<html>fallo</html>"), "Exception: Error de conexión: ", true},
        {"not an object", prueba::Respuesta::json("[1, 2]"), "Exception: Error de conexión: TypeError", true},
    };
    for (const auto &c : casos) {
        // One reply stands for the whole inner loop, so all four methods meet the same failure.
        responder("clientes.php", c.respuesta);
        for (const auto &m : lasCuatro()) {
            SCOPED_TRACE(std::string(c.nombre) + " / " + m.nombre);
            const QString texto = m.ejecutar();
            if (c.prefijo) {
                EXPECT_TRUE(texto.startsWith(c.esperado)) << texto.toStdString();
                EXPECT_GT(texto.size(), c.esperado.size());
            } else {
                EXPECT_EQ(texto, c.esperado);
            }
        }
    }
}

// Nothing listens on port 1 of the loopback address, so every method fails before any reply
// arrives. The fixed prefix is 30 characters long, so a size above 32 demands at least three
// characters of network error text after it.
TEST_F(ClientesDataSource, NoServerIsRaisedWrappedInConnectionError) {
    setUrlGlobal(QStringLiteral("http://127.0.0.1:1"));
    for (const auto &m : lasCuatro()) {
        SCOPED_TRACE(m.nombre);
        const QString texto = m.ejecutar();
        EXPECT_TRUE(texto.startsWith("Exception: Error de conexión: ")) << texto.toStdString();
        EXPECT_GT(texto.size(), 32);
    }
}

// Only the list read inspects the reply's fields. A refusal becomes "Exception: " plus its error,
// and a missing error shows as null. A missing success, success given as 1, or a missing clientes
// array raises a TypeError. The last case shows that a single client with activo 1 fails the whole
// list, even though the first client is well formed.
TEST_F(ClientesDataSource, ListRaisesARefusalOrABrokenReplyWrapped) {
    struct Caso {
        const char *nombre;
        const char *cuerpo;
        QString esperado;
        bool prefijo = false;
    };
    const std::vector<Caso> casos = {
        {"refused", R"({"success": false, "error": "Punto de venta inválido"})",
         "Exception: Error de conexión: Exception: Punto de venta inválido"},
        {"refused without error", R"({"success": false})", "Exception: Error de conexión: Exception: null"},
        {"success missing", R"({"clientes": []})", "Exception: Error de conexión: TypeError", true},
        {"success as 1", R"({"success": 1, "clientes": []})", "Exception: Error de conexión: TypeError", true},
        {"clientes missing", R"({"success": true})", "Exception: Error de conexión: TypeError", true},
        {"one client with activo 1", R"({"success": true, "clientes": [
            {"id": 1, "nombre": "A", "identidad": "", "telefono": "1", "correo": "", "activo": true, "fecha_registro": "x"},
            {"id": 2, "nombre": "B", "identidad": "", "telefono": "2", "correo": "", "activo": 1, "fecha_registro": "x"}]})",
         "Exception: Error de conexión: TypeError", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("clientes.php", c.cuerpo);
        const QString texto = textoFalla(DataSource::listarClientes(1, 1, 7));
        if (c.prefijo)
            EXPECT_TRUE(texto.startsWith(c.esperado)) << texto.toStdString();
        else
            EXPECT_EQ(texto, c.esperado);
    }
}

// The sample replies of the hands-on stand-in server serve every operation.
TEST_F(ClientesDataSource, SampleRepliesServeEveryOperation) {
    // With the sample replies loaded, the all-clients count must equal active plus inactive. Both
    // subsets must be non-empty, so the filter is really exercised in both directions.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    const QList<Cliente> todos = esperar(DataSource::listarClientes(std::nullopt, 1, 7));
    const QList<Cliente> activos = esperar(DataSource::listarClientes(1, 1, 7));
    const QList<Cliente> inactivos = esperar(DataSource::listarClientes(0, 1, 7));
    EXPECT_GT(activos.size(), 0);
    EXPECT_GT(inactivos.size(), 0);
    EXPECT_EQ(todos.size(), activos.size() + inactivos.size());
    for (const Cliente &c : activos)
        EXPECT_TRUE(c.activo) << c.nombre.toStdString();
    for (const Cliente &c : inactivos)
        EXPECT_FALSE(c.activo) << c.nombre.toStdString();
    // For the three change methods only success true is checked, not the rest of the sample reply.
    const std::vector<Json> cambios = {
        esperar(DataSource::crearCliente(QStringLiteral("A"), {}, QStringLiteral("1"), {}, true, 7, 1)),
        esperar(DataSource::actualizarCliente(1, QStringLiteral("A"), {}, QStringLiteral("1"), {}, true)),
        esperar(DataSource::eliminarCliente(1)),
    };
    for (const Json &r : cambios)
        EXPECT_EQ(r["success"], true) << r.dump();
}
