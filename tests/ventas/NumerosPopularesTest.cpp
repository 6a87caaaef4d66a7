// The statistics requests and the popular-numbers screen.
#include "Apoyo.h"

#include "shell/Navegador.h"
#include "ventas/DataSourceVentasDia.h"
#include "ventas/NumerosPopularesScreen.h"
#include "widgets/BarraMensajes.h"

#include <QComboBox>
#include <QPushButton>

using namespace apoyo;

namespace {

using Metodo = QCoro::Task<Json> (*)(DataSource::FiltroEstadisticas);

// One row per statistics endpoint: the script, the payload key holding the data, and the
// DataSource call. lista is true when the empty result is a JSON array and false when it is an
// object.
struct Estadistica {
    const char *script;
    const char *clave;
    Metodo metodo;
    bool lista;
};

const std::vector<Estadistica> &estadisticas() {
    // Built once on first use. The failure and payload tests run every row through the same cases.
    static const std::vector<Estadistica> e = {
        {"numeros_populares.php", "numeros", DataSource::obtenerNumerosPopulares, true},
        {"estadisticas_ventas.php", "estadisticas", DataSource::obtenerEstadisticasVentas, true},
        {"historial_ganadores.php", "ganadores", DataSource::obtenerHistorialGanadores, true},
        {"resumen_general.php", "resumen", DataSource::obtenerResumenGeneral, false},
    };
    return e;
}

UserModel usuario(qint64 id, qint64 pv) {
    UserModel u;
    u.idusuario = id;
    u.puntoVentaId = pv;
    // Id 1 gets the administrator role and any other id the seller role. pv is the point of sale
    // that appears in seller filters.
    u.tipoUsuario = id == 1 ? QStringLiteral("administrador") : QStringLiteral("vendedor");
    return u;
}

}  // namespace

class NumerosPopulares : public ConServidor {
protected:
    // Default replies for every script the screen loads, so opening it succeeds. A test replaces
    // one by answering that script again.
    void SetUp() override {
        ConServidor::SetUp();
        responderJson("numeros_populares.php", R"({"success": true, "numeros": [{"numero": 7, "simbolo": "Navaja"}]})");
        responderJson("estadisticas_ventas.php", R"({"success": true, "estadisticas": []})");
        responderJson("historial_ganadores.php", R"({"success": true, "ganadores": []})");
        responderJson("resumen_general.php", R"({"success": true, "resumen": {"total_boletos": 3}})");
        responderJson("puntos_venta.php", "[]");
        responderJson("horarios_sorteo.php", R"([{"id": 2, "hora": "15:00", "nombre": "Tarde", "activo": 1}])");
    }
    void TearDown() override {
        // Deleting nullptr does nothing, so tests that already deleted nav and reset it still tear
        // down.
        delete nav;
        ConServidor::TearDown();
    }
    NumerosPopularesScreen *abrir(const UserModel &u) {
        nav = new Navegador;
        nav->resize(1000, 700);
        pantalla = new NumerosPopularesScreen(u);
        nav->apilar(pantalla);
        nav->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargando(); }));
        return pantalla;
    }
    std::vector<Json> cuerpos(const char *script) const {
        std::vector<Json> c;
        for (const auto &p : peticionesA(script))
            c.push_back(json(p.cuerpo));
        return c;
    }
    QString mensaje() const { return nav->mensajes()->visibleAhora() ? nav->mensajes()->texto() : QString(); }

    Navegador *nav = nullptr;
    NumerosPopularesScreen *pantalla = nullptr;
};

TEST_F(NumerosPopulares, FailuresReadErrorDeRed) {
    struct Caso {
        const char *nombre;
        prueba::Respuesta respuesta;
        QString esperado;  // a prefix when it ends in "…"
    };
    // Every failure arrives wrapped as "Exception: Error de red: " plus the inner text. A 500
    // becomes Error de conexión: 500, and success false passes on the server's error text. A
    // success that is the string "true" rather than boolean true counts as a refusal with Error
    // desconocido.
    const std::vector<Caso> casos = {
        {"status 500", prueba::Respuesta::json("{}", 500), "Exception: Error de red: Exception: Error de conexión: 500"},
        {"refused with text", prueba::Respuesta::json(R"({"success": false, "error": "Periodo inválido"})"),
         "Exception: Error de red: Exception: Periodo inválido"},
        {"refused without text", prueba::Respuesta::json(R"({"success": "true"})"),
         "Exception: Error de red: Exception: Error desconocido"},
        {"not JSON", prueba::Respuesta::json("<html>"), "Exception: Error de red: …"},
        {"payload of another shape", prueba::Respuesta::json(R"({"success": true, "numeros": 5, "estadisticas": 5,
                                                                  "ganadores": 5, "resumen": 5})"),
         "Exception: Error de red: …"},
    };
    for (const Estadistica &e : estadisticas()) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(e.script) + ": " + c.nombre);
            responder(e.script, c.respuesta);
            const QString texto = textoFalla(e.metodo({}));
            // A trailing … marks a prefix check; chopped(1) removes it before comparing.
            if (c.esperado.endsWith(QStringLiteral("…")))
                EXPECT_TRUE(texto.startsWith(c.esperado.chopped(1))) << texto.toStdString();
            else
                EXPECT_EQ(texto, c.esperado);
        }
    }
    // A number entry that is a bare integer instead of an object also fails.
    responderJson("numeros_populares.php", R"({"success": true, "numeros": [1]})");
    EXPECT_TRUE(textoFalla(DataSource::obtenerNumerosPopulares({})).startsWith("Exception: Error de red: "));
}

TEST_F(NumerosPopulares, PayloadAndBodies) {
    for (const Estadistica &e : estadisticas()) {
        SCOPED_TRACE(e.script);
        responderJson(e.script, R"({"success": true})");
        // A missing or null payload key yields an empty array for the list endpoints and an empty
        // object for resumen.
        EXPECT_EQ(esperar(e.metodo({})), e.lista ? Json::array() : Json::object());
        responderJson(e.script, std::string(R"({"success": true, ")") + e.clave + R"(": null})");
        EXPECT_EQ(esperar(e.metodo({})), e.lista ? Json::array() : Json::object());
        esperar(e.metodo({QStringLiteral("año"), 4, 2}));
        const auto p = peticionesA(e.script);
        EXPECT_EQ(p.back().metodo, "POST");
        // rfind at position 0 checks only the prefix, so a charset suffix after the media type
        // still passes.
        EXPECT_EQ(p.back().cabecera("Content-Type").rfind("application/json", 0), 0u);
        // The filter is posted as compact JSON, with the ñ of año as the UTF-8 bytes C3 B1.
        EXPECT_EQ(p.back().cuerpo, "{\"periodo\":\"a\xC3\xB1o\",\"punto_venta_id\":4,\"sorteo_id\":2}");
    }
}

TEST_F(NumerosPopulares, FiltersByRole) {
    abrir(usuario(7, 4));
    // A seller's loads carry periodo hoy and the seller's punto_venta_id. The screen shows no
    // filter boxes and sends no point-of-sale list request.
    EXPECT_EQ(cuerpos("resumen_general.php"), std::vector<Json>{json(R"({"periodo": "hoy", "punto_venta_id": 4})")});
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("filtroPuntoVenta")), nullptr);
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("filtroSorteo")), nullptr);
    EXPECT_TRUE(peticionesA("puntos_venta.php").empty());
    delete nav;
    nav = nullptr;
    servidor->olvidarPeticiones();

    abrir(usuario(1, 4));
    EXPECT_EQ(cuerpos("numeros_populares.php"), std::vector<Json>{json(R"({"periodo": "hoy"})")});
    auto *sorteo = pantalla->findChild<QComboBox *>(QStringLiteral("filtroSorteo"));
    // Item 0 is there before the draws reply; the Tarde draw arrives as item 1, built from hora
    // and nombre.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sorteo->count() == 2; }));
    EXPECT_EQ(sorteo->itemText(1), "15:00 Tarde");
    sorteo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on a user choice, so it is
    // emitted by hand.
    emit sorteo->activated(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargando(); }));
    pantalla->findChild<QPushButton *>(QStringLiteral("periodo_mes"))->click();
    // Three summary loads run: the opening, the draw choice and the month chip. The last carries
    // both period and draw.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cuerpos("resumen_general.php").size() == 3; }));
    EXPECT_EQ(cuerpos("resumen_general.php").back(), json(R"({"periodo": "mes", "sorteo_id": 2})"));
    // The chosen chip again changes nothing.
    pantalla->findChild<QPushButton *>(QStringLiteral("periodo_mes"))->click();
    ASSERT_TRUE(esperarReposo());
    // Clicking the chip already chosen starts no load: there are still three number requests, and
    // the chip stays checked.
    EXPECT_EQ(cuerpos("numeros_populares.php").size(), 3u);
    EXPECT_TRUE(pantalla->findChild<QPushButton *>(QStringLiteral("periodo_mes"))->isChecked());
}

TEST_F(NumerosPopulares, AFailedLoadKeepsTheFiguresAndStopsThere) {
    abrir(usuario(7, 4));
    ASSERT_EQ(pantalla->resumen(), json(R"({"total_boletos": 3})"));
    // The second statistics request now fails, while the summary reply would report 99.
    responderJson("estadisticas_ventas.php", "{}", 500);
    responderJson("resumen_general.php", R"({"success": true, "resumen": {"total_boletos": 99}})");
    pantalla->elegirPeriodo(QStringLiteral("semana"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mensaje().isEmpty(); }));
    EXPECT_EQ(mensaje(), "Error al cargar datos: Exception: Error de red: Exception: Error de conexión: 500");
    EXPECT_FALSE(pantalla->cargando());
    // The failed load changes no figure: the summary keeps 3 even though its reply now says 99.
    EXPECT_EQ(pantalla->resumen(), json(R"({"total_boletos": 3})"));
    EXPECT_EQ(peticionesA("historial_ganadores.php").size(), 1u);  // the later requests were not sent
}

TEST_F(NumerosPopulares, OnlyTheLoadStartedLastShowsItsOutcome) {
    struct Caso {
        const char *nombre;
        prueba::Respuesta primera;  // the reply of the older load, held until the newer one is done
    };
    const std::vector<Caso> casos = {
        {"older figures", prueba::Respuesta::json(R"({"success": true, "numeros": [{"numero": 1}]})")},
        {"older failure", prueba::Respuesta::json("{}", 500)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // retener is set up before encolar. The opening load gets the held reply, and the month
        // load gets the queued one with numero 2.
        auto primera = retener("numeros_populares.php", c.primera);
        servidor->encolar("/quimora/numeros_populares.php",
                          prueba::Respuesta::json(R"({"success": true, "numeros": [{"numero": 2}]})"));
        nav = new Navegador;
        pantalla = new NumerosPopularesScreen(usuario(7, 4));
        nav->apilar(pantalla);
        nav->show();
        ASSERT_TRUE(esperarRetenidas(*primera));
        pantalla->elegirPeriodo(QStringLiteral("mes"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargando(); }));
        EXPECT_EQ(pantalla->numerosPopulares(), json(R"([{"numero": 2}])"));
        // Releasing the older reply, whether figures or failure, changes neither the figures nor
        // the message.
        primera->abrir();
        ASSERT_TRUE(esperarReposo());  // the older reply is in too
        EXPECT_EQ(pantalla->numerosPopulares(), json(R"([{"numero": 2}])"));
        EXPECT_FALSE(pantalla->cargando());
        EXPECT_TRUE(mensaje().isEmpty());
        // Only the month load reached the second script; the released older load sent nothing
        // further.
        EXPECT_EQ(cuerpos("estadisticas_ventas.php"), std::vector<Json>{json(R"({"periodo": "mes", "punto_venta_id": 4})")});
        delete nav;
        nav = nullptr;
        servidor->olvidarPeticiones();
    }
}

TEST(NumerosPopularesTextos, ValuesAsShown) {
    using namespace numerosPopulares;
    // numero pads to two digits, accepts numeric strings and leaves 100 at three digits.
    const std::vector<std::pair<Json, QString>> numeros = {{7, "07"}, {json("\"7\""), "07"}, {42, "42"}, {100, "100"}};
    for (const auto &[v, t] : numeros)
        EXPECT_EQ(numero(v), t);
    const std::vector<std::tuple<Json, int, QString>> montos = {
        {1234.5, 2, "L.1,234.50"}, {1234.5, 0, "L.1,235"}, {Json(), 0, "L.0"}, {json("\"12.5\""), 2, "L.12.50"}};
    for (const auto &[v, d, t] : montos)
        EXPECT_EQ(dinero(v, d), t);
    // fraccion is value over maximum, and 0 when the maximum is 0.
    const std::vector<std::tuple<double, double, double>> barras = {{30, 30, 1.0}, {15, 30, 0.5}, {0, 30, 0.0}, {0, 0, 0.0}};
    for (const auto &[v, m, f] : barras)
        EXPECT_DOUBLE_EQ(fraccion(v, m), f);
    // Two summary columns below 600 wide, three from 600, four from 800, five at 1000.
    const std::vector<std::pair<int, int>> columnas = {{599, 2}, {600, 3}, {799, 3}, {800, 4}, {1000, 5}};
    for (const auto &[ancho, c] : columnas)
        EXPECT_EQ(columnasResumen(ancho), c);
    EXPECT_EQ(texto(json(R"({"numero_mas_jugado": null})"), "numero_mas_jugado", QStringLiteral("--")), "--");
}
