// Every vendor's savings of a year, grouped by coordinator.
#include "Accesibilidad.h"
#include "platform/Reloj.h"
#include "afiliados/ApoyoAfiliados.h"
#include "reportes/ApoyoReportes.h"

#include "ahorros/AhorrosGlobalesScreen.h"
#include "registros/Formatos.h"

#include <QLabel>
#include <QLineEdit>

using namespace apoyo;
using servidor::Json;
using ahorros::AhorroVendedor;

namespace {

// Builds one savings record whose total saved equals its available balance, so each case sets a
// single amount; passing std::nullopt leaves the coordinator name or vendor name absent.
AhorroVendedor registro(qint64 coordinador, std::optional<QString> nombreCoordinador, std::optional<QString> vendedor,
                        double disponible) {
    AhorroVendedor a;
    a.coordinadorId = coordinador;
    a.coordinadorNombre = std::move(nombreCoordinador);
    a.vendedorNombre = std::move(vendedor);
    a.saldoDisponible = disponible;
    a.totalAhorrado = disponible;
    return a;
}

// Pins the clock to 14/12/2026 10:00, so the year the screen loads and later sends on delivery is
// 2026.
class AhorrosGlobales : public ConAfiliados {
protected:
    void SetUp() override {
        ConAfiliados::SetUp();
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    }
    // Clears the clock before the base teardown, the reverse of the order SetUp uses.
    void TearDown() override {
        reloj::fijar({});
        ConAfiliados::TearDown();
    }
};

}  // namespace

// Both coordinator-2 records join one group, and it comes first because coordinator 2 appears
// first. The group is named "Sin coordinador" after its first record, which has no coordinator
// name, even though the third record names Luis. The exact check against 0.3 passes only if the
// sum avoids plain double addition, since 0.1 + 0.2 as doubles is not 0.3; the summary also uses
// the singular "vendedor" for one record.
TEST(AhorrosGlobalesGrupos, GroupsByFirstAppearanceWithCountAndCentSums) {
    const QList<AhorroVendedor> l{registro(2, std::nullopt, "Ana", 0.1), registro(1, "Rosa", "José", 10),
                                  registro(2, "Luis", "Marta", 0.2)};
    const auto g = ahorros::agruparAhorros(l);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].nombre, "Sin coordinador");
    EXPECT_EQ(g[0].registros.size(), 2);
    EXPECT_EQ(g[0].disponible(), 0.3);
    EXPECT_EQ(g[0].resumen(), "2 vendedores • Disponible: " + formatCurrency(0.3));
    EXPECT_EQ(g[1].resumen(), "1 vendedor • Disponible: " + formatCurrency(10));
}

// Both filters match case-insensitive substrings ("RAM" finds Ramírez) but not across accents
// ("martinez" misses Martínez), and a query is not trimmed (" rosa" finds nothing). A record with
// no name never matches a non-empty query, so "a" finds only José Ramírez and Ana, and both
// filters must hold at once.
TEST(AhorrosGlobalesGrupos, SearchTable) {
    const QList<AhorroVendedor> l{registro(1, "Rosa Martínez", "José Ramírez", 1), registro(2, std::nullopt, "Ana", 1),
                                  registro(3, "LUIS", std::nullopt, 1)};
    struct Caso {
        const char *coordinador, *vendedor;
        int cuantos;
    } casos[] = {
        {"", "", 3},       {"ros", "", 1},   {"martínez", "", 1}, {"martinez", "", 0}, {"luis", "", 1},
        {"r", "", 1},      {"", "ana", 1},   {"", "RAM", 1},      {"", "a", 2},        {"rosa", "ana", 0},
        {" rosa", "", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ahorros::filtrarAhorros(l, c.coordinador, c.vendedor).size(), c.cuantos)
            << c.coordinador << "/" << c.vendedor;
}

// Anyone but the Master user: nothing sent, the screen closes with the red message.
TEST_F(AhorrosGlobales, TheGateSendsNothing) {
    // Id 2 here, while the tests where the list loads use id 1.
    auto *p = new AhorrosGlobalesScreen(usuarioDe("admin", 2));
    // The QPointer lets the wait below compare against a screen that may already have been
    // deleted.
    QPointer<AhorrosGlobalesScreen> vivo(p);
    // The plain screen shown first is where navigation goes back to when the gated screen closes.
    mostrar(new Pantalla);
    mostrar(p);
    EXPECT_TRUE(esperarBarra("Solo el usuario Master puede acceder"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->actual() != vivo.data(); }, 3000));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_EQ(barra()->duracion(), 4000);
    // Waiting for idle before counting means a late list request would already have been recorded.
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("ahorros_crud.php", "listar_todos_ahorros"), 0u);
}

TEST_F(AhorrosGlobales, ShowsSearchesAndDelivers) {
    auto *p = new AhorrosGlobalesScreen(usuarioDe("admin", 1));
    mostrar(p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->listaAhorros().size() == 3 && !p->cargando(); }, 8000));
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
    // 4355 is the sum of the two group totals, 3375 + 980.
    EXPECT_EQ(p->findChild<QLabel *>("Disponible")->text(), formatCurrency(4355));
    QStringList resumenes;
    for (auto *l : p->findChildren<QLabel *>("resumenGrupo"))
        resumenes << l->text();
    EXPECT_EQ(resumenes, (QStringList{"2 vendedores • Disponible: " + formatCurrency(3375),
                                      "1 vendedor • Disponible: " + formatCurrency(980)}));

    porNombre<QLineEdit>(p, "Buscar vendedor")->setText("pedro");
    // Searching filters the loaded list locally: one of three records is shown, and the request
    // count below stays at 1.
    EXPECT_EQ(p->ahorrosFiltrados().size(), 1);
    EXPECT_EQ(p->findChild<QLabel *>("mostrando")->text(), "Mostrando 1 de 3 registros");
    EXPECT_EQ(cuantas("ahorros_crud.php", "listar_todos_ahorros"), 1u);

    // Delivery sends only the coordinator and the year, then reloads.
    porNombre<QPushButton>(p, "Entregar ahorros Rosa Martínez")->click();
    QDialog *d = esperarDialogo("confirmarEntrega");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    pulsar(d, "Sí, entregar");
    EXPECT_TRUE(esperarBarra("Ahorros entregados: 2 vendedores"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Info);
    // A successful delivery reloads the list, so the list request count reaches 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuantas("ahorros_crud.php", "listar_todos_ahorros") == 2; }, 5000));
    // The coordinator id comes from the clicked group and the year from the pinned clock, followed
    // by the acting user's id and name.
    EXPECT_EQ(cuerpos("ahorros_crud.php", "entregar_ahorros_coordinador").back().dump(),
              R"({"accion":"entregar_ahorros_coordinador","coordinador_id":1,"anio":2026,"usuario_id":1,"usuario_nombre":"ana"})");
}

// A failed load after a change of year shows no other year's groups.
TEST_F(AhorrosGlobales, AFailedLoadOfAnotherYearEmptiesTheList) {
    auto *p = new AhorrosGlobalesScreen(usuarioDe("admin", 1));
    mostrar(p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->listaAhorros().size() == 3 && !p->cargando(); }, 8000));
    // The queued failure answers only the next request; the fixed sample reply serves the ones
    // after it.
    encolarJson("ahorros_crud.php", R"({"success": false, "message": "x"})");
    p->cargarAhorros();
    ASSERT_TRUE(esperarBarra("Error al cargar ahorros"));
    EXPECT_EQ(p->listaAhorros().size(), 3);  // same year: kept
    encolarJson("ahorros_crud.php", R"({"success": false, "error": "Caído"})");
    // Changing the year starts a load, and here the bar shows the reply's "error" text.
    p->seleccionarAnio(2025);
    ASSERT_TRUE(esperarBarra("Caído"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 3000));
    // After a failed load for another year, both the list and the totals are emptied, so no 2026
    // figures remain under 2025.
    EXPECT_TRUE(p->listaAhorros().isEmpty());
    EXPECT_FALSE(p->totales().has_value());
    EXPECT_EQ(p->findChild<QLabel *>("vacio")->text(), "No hay ahorros registrados en 2025");
}
