// The sale screen's first loads, the reload rules of the open draws and the
// prize table, overlapping loads, and a screen that goes while requests run.
#include "VentaApoyo.h"

#include "shell/Rutas.h"

using namespace venta_prueba;
using namespace std::chrono_literals;
using prueba::Respuesta;

namespace {

// Wraps a comma-joined list of draw objects in a successful reply; sorteos("") yields an empty
// "sorteos" array, which is how the reload cases empty the list.
std::string sorteos(const std::string &lista) { return R"({"success": true, "sorteos": [)" + lista + "]}"; }

// Three draws told apart by unique_key; they are joined with commas into sorteos(...) replies, so
// the same objects serve as both the full list and the shortened ones.
const std::string A = R"({"unique_key": "A", "id": 1, "label": "Mañana"})";
const std::string B = R"({"unique_key": "B", "id": 2, "label": "Tarde"})";
const std::string C = R"({"unique_key": "C", "id": 3, "label": "Noche"})";

}  // namespace

// Adds nothing to ConPantallaVenta: each test builds its screen itself, through crear() or, in the
// first test, through the menu route.
class Venta : public ConPantallaVenta {};

TEST_F(Venta, TheMenuRouteBuildsTheScreenAndItsLoadsStartAtOnce) {
    // Built with a null parent, so the test owns the widget and deletes it itself further down.
    auto *w = Rutas::mainLotteryScreen(vendedor(), nullptr);
    EXPECT_NE(qobject_cast<MainLotteryScreen *>(w), nullptr);
    // Each of the four scripts must have exactly one request; a repeated request to any of them
    // keeps the wait from passing.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return peticionesA("proximo_sorteo.php").size() == 1 && peticionesA("hora_servidor.php").size() == 1
            && peticionesA("obtener_configuracion_premios_v2.php").size() == 1
            && peticionesA("obtener_sorteos_disponibles.php").size() == 1;
    }));
    // The prize-table request carries the point of sale and the seller's id as query parameters,
    // in that order.
    EXPECT_EQ(peticionesA("obtener_configuracion_premios_v2.php")[0].consulta, "punto_venta_id=1&usuario_id=7");
    EXPECT_FALSE(peticionesA("hora_servidor.php")[0].tieneCabecera("content-type"));
    // Deleted while its four requests may still be out, so their replies arrive with no screen to
    // reach.
    delete w;
    EXPECT_TRUE(apoyo::esperarReposo());  // the replies land on a screen that is gone
}

TEST_F(Venta, ReloadsOfTheOpenDrawsKeepTheChoiceValid) {
    struct Caso {
        const char *nombre;
        QStringList antes;  // chosen before the reload
        std::string respuesta;
        QStringList disponibles;
        QStringList despues;
    };
    // Worked example, first case: C then A chosen on the full list, the reply lists A and B, so C
    // is dropped and A stays; in the second only C was chosen, so after dropping it the first
    // listed draw, A, is chosen.
    const QList<Caso> casos = {
        {"a draw no longer listed is dropped", {"C", "A"}, sorteos(A + "," + B), {"A", "B"}, {"A"}},
        {"nothing left chosen: the first listed", {"C"}, sorteos(A + "," + B), {"A", "B"}, {"A"}},
        {"an empty list empties both", {"A"}, sorteos(""), {}, {}},
        {"success false keeps everything", {"B", "C"}, R"({"success": false, "error": "x"})", {"A", "B", "C"},
         {"B", "C"}},
        {"an element that is not an object changes nothing", {"B"}, sorteos(A + ", 5"), {"A", "B", "C"}, {"B"}},
        {"absent sorteos changes nothing", {"B"}, R"({"success": true})", {"A", "B", "C"}, {"B"}},
    };
    crear();
    for (const Caso &c : casos) {
        // Every case starts from the full three-draw list, so the reload under test always changes
        // a known state.
        responderJson("obtener_sorteos_disponibles.php", sorteos(A + "," + B + "," + C));
        apoyo::esperar(pantalla->_cargarSorteosDisponibles());
        // _alternarSorteo toggles, so only keys already chosen are passed here; toggling an
        // unchosen key would select it instead of clearing it.
        for (const QString &k : QStringList{"A", "B", "C"})
            if (estado()._sorteosSeleccionados.contains(k))
                pantalla->_alternarSorteo(k);
        for (const QString &k : c.antes)
            pantalla->_alternarSorteo(k);
        responderJson("obtener_sorteos_disponibles.php", c.respuesta);
        apoyo::esperar(pantalla->_cargarSorteosDisponibles());
        QStringList claves;
        for (const SorteoDisponible &s : estado()._sorteosDisponibles)
            claves << s.uniqueKey;
        EXPECT_EQ(claves, c.disponibles) << c.nombre;
        EXPECT_EQ(estado()._sorteosSeleccionados, c.despues) << c.nombre;
    }
}

TEST_F(Venta, PrizeTableLoads) {
    crear();
    const QDateTime primera = *estado()._configuracionCargadaEn;
    // Moving the clock a minute makes a fresh load's timestamp differ from the first one, so the
    // check below proves the load stamped its own time.
    reloj->avanzar(1min);
    // The amount 10 appears twice: the later prize, 650, replaces 700, and entries come out keyed
    // by amount, giving {{7, 1}, {10, 650}}.
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 10, "premio": 700}, {"apuesta": 7, "premio": 1},
                                                         {"apuesta": 10, "premio": 650}]})");
    apoyo::esperar(pantalla->_cargarConfiguracionPremios());
    EXPECT_EQ(estado()._configuracionPremios, (ConfiguracionPremios{{7, 1}, {10, 650}}));
    EXPECT_EQ(*estado()._configuracionCargadaEn, primera.addSecs(60));

    struct Caso {
        const char *nombre;
        std::string respuesta;
        bool falla;
    };
    const QList<Caso> casos = {
        {"a fractional amount fails the load", R"({"success": true, "configuracion": [{"apuesta": 5.5, "premio": 350}]})", true},
        {"a fractional prize fails the load", R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 1.5}]})", true},
        {"absent configuracion fails the load", R"({"success": true})", true},
        {"success false changes nothing", R"({"success": false})", false},
    };
    for (const Caso &c : casos) {
        // The clock moves on before every case; an unchanged timestamp then shows that neither a
        // failed nor a refused load restamped it.
        reloj->avanzar(1min);
        responderJson("obtener_configuracion_premios_v2.php", c.respuesta);
        // A non-empty failure text means the load failed; success false is not counted as a
        // failure, yet it too leaves table and timestamp as they were.
        EXPECT_EQ(!apoyo::textoFalla(pantalla->_cargarConfiguracionPremios()).isEmpty(), c.falla) << c.nombre;
        EXPECT_EQ(estado()._configuracionPremios, (ConfiguracionPremios{{7, 1}, {10, 650}})) << c.nombre;
        EXPECT_EQ(*estado()._configuracionCargadaEn, primera.addSecs(60)) << c.nombre;
    }
}

TEST_F(Venta, ABrokenFirstPrizeTableShowsNothingAndTheScreenStillSells) {
    // An amount given as a string with no prize makes the very first prize table unreadable.
    responderJson("obtener_configuracion_premios_v2.php", R"({"success": true, "configuracion": [{"apuesta": "5"}]})");
    crear(vendedor(), {1024, 768}, false);
    // The draw list is another first load; once it has arrived the screen has finished starting,
    // and then the broken table's outcome is checked.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._sorteosDisponibles.isEmpty(); }));
    ASSERT_TRUE(apoyo::esperarReposo());  // the broken table has been read too
    EXPECT_FALSE(estado()._configuracionCargada);
    // The broken first table puts up no message, and the screen goes on with the draws it loaded.
    EXPECT_EQ(mensaje(), "");
}

TEST_F(Venta, OfOverlappingLoadsTheOneStartedLastWins) {
    crear();
    // Each time the first load is held until the second has answered; its
    // late reply must change nothing.
    auto primera = retener("obtener_sorteos_disponibles.php", Respuesta::json(sorteos(A)));
    // The held reply answers the first request and the queued one the next, so the first load gets
    // A and the second gets B and C.
    servidor->encolar("/quimora/obtener_sorteos_disponibles.php", Respuesta::json(sorteos(B + "," + C)));
    pantalla->_cargarSorteosDisponibles();
    // The first request must reach the server before the second starts, which fixes which load was
    // started last.
    ASSERT_TRUE(apoyo::esperarRetenidas(*primera));
    apoyo::esperar(pantalla->_cargarSorteosDisponibles());
    // The first reply is released only after the second load has finished; the list staying B, C
    // shows the late reply changed nothing.
    primera->abrir();
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_EQ(estado()._sorteosDisponibles.size(), 2);
    EXPECT_EQ(estado()._sorteosDisponibles[0].uniqueKey, "B");

    // Prize table.
    primera = retener("obtener_configuracion_premios_v2.php",
                      Respuesta::json(R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 1}]})"));
    servidor->encolar("/quimora/obtener_configuracion_premios_v2.php",
                      Respuesta::json(R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 2}]})"));
    pantalla->_cargarConfiguracionPremios();
    ASSERT_TRUE(apoyo::esperarRetenidas(*primera));
    apoyo::esperar(pantalla->_cargarConfiguracionPremios());
    primera->abrir();
    ASSERT_TRUE(apoyo::esperarReposo());
    EXPECT_EQ(estado()._configuracionPremios.value(5), 2);

    // Next-draw text: the draw timer's request replaces the first one.
    primera = retener("proximo_sorteo.php", Respuesta::json(R"({"success": true, "mensaje": "viejo"})"));
    servidor->encolar("/quimora/proximo_sorteo.php", Respuesta::json(R"({"success": true, "mensaje": "nuevo"})"));
    pantalla->_updateProximoSorteo();
    ASSERT_TRUE(apoyo::esperarRetenidas(*primera));
    // Called again while the first request is still held, as the draw timer would; the text
    // becomes Listo with "nuevo" before "viejo" is released.
    pantalla->_updateProximoSorteo();
    ASSERT_TRUE(QTest::qWaitFor([this] { return estado()._proximoSorteoData.estado == ProximoSorteoTexto::Listo; }));
    EXPECT_EQ(estado()._proximoSorteoData.texto, "nuevo");
    primera->abrir();
    ASSERT_TRUE(apoyo::esperarReposo());
    EXPECT_EQ(estado()._proximoSorteoData.texto, "nuevo");
}

TEST_F(Venta, AScreenGoneWhileItsRequestsRunIsNeverTouched) {
    struct Caso {
        const char *nombre;
        std::string script;
        std::function<void(MainLotteryScreen *)> accion;
    };
    const QList<Caso> casos = {
        {"first loads", "obtener_sorteos_disponibles.php", [](MainLotteryScreen *) {}},
        {"checkout", "validar_punto_venta.php", [](MainLotteryScreen *p) { p->_processPayment(); }},
        {"ticket creation", "crear_boleto.php", [](MainLotteryScreen *p) { p->_processPayment(); }},
        {"duplication", "obtener_datos_boleto.php", [](MainLotteryScreen *p) { p->_procesarDuplicarBoleto("46"); }},
        {"clock sync", "hora_servidor.php", [](MainLotteryScreen *p) { p->syncWithServer(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The screen's own clock sync goes to the same script as the one the
        // case starts: both are held.
        const int retenidas = c.script == "hora_servidor.php" ? 2 : 1;
        // One gate holds every queued reply; all are released together once the screen is gone.
        auto compuerta = std::make_shared<prueba::Compuerta>();
        for (int i = 0; i < retenidas; ++i)
            servidor->encolar("/quimora/" + c.script,
                              Respuesta::json(R"({"success": true, "datetime": "2025-09-17 10:00:00", "sorteos": []})")
                                  .retenida(compuerta));
        crear(vendedor(), {1024, 768}, c.script != "obtener_sorteos_disponibles.php" && c.script != "hora_servidor.php");
        if (c.script == "hora_servidor.php") {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._sorteosDisponibles.isEmpty(); }));
        }
        // A cart line on draw A gives the payment actions a sale to work on.
        agregarLinea(7, 10, {"A"});
        c.accion(pantalla);
        // The held request must have reached the server before the screen
        // goes; else it would be recorded after the list is cleared.
        ASSERT_TRUE(apoyo::esperarRetenidas(*compuerta, retenidas));
        // The window, and the screen in it, go while the held requests wait at the server.
        delete ventana;
        // Requests are forgotten before the gate opens, so any crear_boleto.php request seen
        // afterwards could only come from a reply reaching the deleted screen.
        servidor->olvidarPeticiones();
        compuerta->abrir();  // the replies land on a screen that is gone
        ASSERT_TRUE(apoyo::esperarReposo());
        EXPECT_TRUE(peticionesA("crear_boleto.php").empty());
        // SetUp is run again by hand so the next case starts from a fresh fixture within the same
        // test.
        SetUp();
    }
}
