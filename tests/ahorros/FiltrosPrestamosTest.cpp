// The loan reports' loads and filters against the stand-in server.
#include "ApoyoPrestamos.h"
#include "Accesibilidad.h"
#include "reportes/ApoyoReportes.h"

#include <set>

using namespace apoyo;

// Uses ConPrestamos unchanged.
class FiltrosPrestamos : public ConPrestamos {};

// Opening issues one list load with the "activo" filter and fetches coordinators. Vendors are not
// fetched until a coordinator is chosen.
TEST_F(FiltrosPrestamos, OpeningLoadsCoordinatorsAndActiveLoans) {
    auto *s = abrirCoordinados();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->coordinadores().size() == 2; }));
    const auto listas = cuerpos("listar_activos");
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_EQ(listas[0].dump(), R"({"accion":"listar_activos","estado_filtro":"activo"})");
    EXPECT_TRUE(peticionesA("vendedores_afiliados_crud.php").empty());
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(s->tarjetas().size(), 4);
    EXPECT_EQ(s->selectorCoordinador()->count(), 3);
    EXPECT_EQ(s->selectorCoordinador()->itemText(0), "Todos");
    // Only the vendor selector's first entry, since no vendors are loaded yet.
    EXPECT_EQ(s->selectorVendedor()->count(), 1);
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
}

TEST_F(FiltrosPrestamos, CoordinatorVendorAndStateFilters) {
    auto *s = abrirCoordinados();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->coordinadores().size() == 2; }));

    // Sends coordinador_id 1 with the list load and fetches that coordinator's vendors.
    s->elegirCoordinador(1);  // Carlos
    ASSERT_TRUE(esperarListas(2));
    EXPECT_EQ(cuerpos("listar_activos").back().dump(),
              R"({"accion":"listar_activos","estado_filtro":"activo","coordinador_id":1})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->vendedores().size() == 2; }));
    EXPECT_EQ(json(peticionesA("vendedores_afiliados_crud.php").back().cuerpo)["coordinador_id"], 1);

    // The vendor is not sent: the reply is filtered here, a text id matching a number.
    s->elegirVendedor(1);  // Siete, id 7
    ASSERT_TRUE(esperarListas(3));
    EXPECT_EQ(cuerpos("listar_activos").back().dump(),
              R"({"accion":"listar_activos","estado_filtro":"activo","coordinador_id":1})");
    // Loan 3 belongs to another vendor and is dropped on the client.
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2, 4}));

    // The state change reloads the list and keeps the vendor filter on the reply.
    s->elegirEstado(2);  // "todos"
    ASSERT_TRUE(esperarListas(4));
    EXPECT_EQ(cuerpos("listar_activos").back()["estado_filtro"], "todos");
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2, 4}));

    // A new coordinator resets the vendor; "Todos" leaves no vendor list.
    s->elegirCoordinador(0);
    EXPECT_FALSE(s->vendedorSeleccionado().has_value());
    EXPECT_TRUE(s->vendedores().empty());
    EXPECT_EQ(s->selectorVendedor()->count(), 1);
    ASSERT_TRUE(esperarListas(5));
    EXPECT_EQ(cuerpos("listar_activos").back().dump(), R"({"accion":"listar_activos","estado_filtro":"todos"})");
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2, 3, 4}));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("vendedores_afiliados_crud.php").size(), 1u);
}

TEST_F(FiltrosPrestamos, TheLaterChoiceWinsOverASlowerLoad) {
    auto *s = abrirCoordinados();
    // The first choice's reply is held until the later one's has been shown.
    auto lenta = retener("prestamos_crud.php", Respuesta::json(listaPrestamos({prestamoJson(90, "7")})));
    s->elegirEstado(1);
    // Waits until the held reply's request has actually arrived.
    ASSERT_TRUE(esperarRetenidas(*lenta));
    responderJson("prestamos_crud.php", listaPrestamos({prestamoJson(91, "7", "pagado")}));
    s->elegirEstado(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids() == std::vector<qint64>{91}; }));
    // The later reply both filled the list and ended loading.
    EXPECT_FALSE(s->cargando());
    lenta->abrir();
    ASSERT_TRUE(esperarReposo());  // the held reply has landed, and is dropped
    EXPECT_EQ(ids(), std::vector<qint64>{91});
    EXPECT_EQ(s->estadoFiltro(), "todos");
}

// A false success shows the server's error, and an HTTP 500 shows "Error en servidor". In both
// cases the cards already shown stay.
TEST_F(FiltrosPrestamos, FailedLoadsKeepTheList) {
    auto *s = abrirCoordinados();
    responderJson("prestamos_crud.php", R"({"success": false, "error": "Sin permiso"})");
    s->elegirEstado(1);
    EXPECT_TRUE(esperarBarra("Sin permiso"));
    responderJson("prestamos_crud.php", "{}", 500);
    s->elegirEstado(2);
    EXPECT_TRUE(esperarBarra("Error en servidor"));
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2, 3, 4}));
}

TEST_F(FiltrosPrestamos, EmptyListsShowTheirText) {
    // The empty reply has to be in place before the screen's first load.
    responderJson("prestamos_crud.php", R"({"success": true, "data": []})");
    // Earlier requests are forgotten, so a single list body belongs to this screen.
    servidor->olvidarPeticiones();
    auto *s = new ReportesPrestamosScreen(usuarioPrestamos(1));
    pantalla = s;
    mostrar(s);
    auto *texto = s->findChild<QLabel *>(QStringLiteral("sinPrestamos"));
    ASSERT_NE(texto, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuerpos("listar_activos").size() == 1 && !s->cargando(); }));
    EXPECT_TRUE(texto->isVisible());
    EXPECT_EQ(texto->text(), "No hay préstamos");
}

// For a coordinator the query is limited to punto_venta_id 3. There is no vendor list or filter
// panel, and cards offer only the history.
TEST_F(FiltrosPrestamos, IndependentReportForACoordinator) {
    auto *s = abrirIndependientes(5, true);
    const auto ps = peticionesA("listar_prestamos_independientes.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].consulta, "estado_filtro=activo&punto_venta_id=3");
    EXPECT_TRUE(peticionesA("listar_vendedores_independientes.php").empty());
    EXPECT_EQ(s->selectorVendedor(), nullptr);
    EXPECT_EQ(s->findChild<QWidget *>(QStringLiteral("panelFiltros")), nullptr);
    for (auto *t : s->tarjetas()) {
        EXPECT_EQ(t->botonAbonar(), nullptr);
        EXPECT_EQ(t->botonRestructurar(), nullptr);
        EXPECT_NE(t->botonHistorial(), nullptr);
    }
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
}

TEST_F(FiltrosPrestamos, IndependentReportForAnyOtherUser) {
    auto *s = abrirIndependientes(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->vendedores().size() == 2; }));
    EXPECT_EQ(peticionesA("listar_vendedores_independientes.php").size(), 1u);
    EXPECT_EQ(peticionesA("listar_prestamos_independientes.php").back().consulta, "estado_filtro=activo");
    EXPECT_EQ(s->selectorVendedor()->itemText(0), "Todos los vendedores");
    EXPECT_EQ(s->selectorVendedor()->itemText(2), "Jorge");

    // Vendor entry 2 is Jorge, sent as vendedor_id 21.
    s->elegirVendedor(2);
    s->elegirEstado(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peticionesA("listar_prestamos_independientes.php").size() == 3 && !s->cargando(); }));
    // Each request travels on a connection of its own, so the two loads may
    // reach the server in either order.
    const auto listas = peticionesA("listar_prestamos_independientes.php");
    EXPECT_EQ((std::set<std::string>{listas[1].consulta, listas[2].consulta}),
              (std::set<std::string>{"estado_filtro=activo&vendedor_id=21", "estado_filtro=pagado&vendedor_id=21"}));
    // The Master pays and restructures here too.
    EXPECT_NE(s->tarjetas().at(0)->botonAbonar(), nullptr);
    EXPECT_NE(s->tarjetas().at(0)->botonRestructurar(), nullptr);
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();

    // The independent report's error text carries the HTTP status, unlike the coordinated one's
    // "Error en servidor".
    responderJson("listar_prestamos_independientes.php", "{}", 503);
    s->elegirEstado(0);
    EXPECT_TRUE(esperarBarra("Error del servidor: 503"));
}
