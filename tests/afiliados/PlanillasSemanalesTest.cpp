// The weekly payrolls list: loading, the generation dialog and deletion,
// against the sample replies.
#include "ApoyoAfiliados.h"
#include "platform/Reloj.h"
#include "Accesibilidad.h"

#include "afiliados/PlanillasSemanalesScreen.h"
#include "platform/GuardarExcel.h"
#include "widgets/BarraMensajes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace apoyo;

namespace {

// Builds a JSON array of `n` active schedules with ids from 10 and names S0, S1 and so on. Each
// hour is "0" followed by `i % 10`, so n=2 gives ids 10 and 11 at "00:00:00" and "01:00:00", and
// the hours repeat from i=10 on.
std::string horarios(int n) {
    std::string filas;
    for (int i = 0; i < n; ++i)
        filas += (i ? "," : "") + ("{\"id\": " + std::to_string(10 + i) + ", \"hora\": \"0" + std::to_string(i % 10) +
                                   ":00:00\", \"nombre\": \"S" + std::to_string(i) + "\", \"activo\": 1}");
    return "[" + filas + "]";
}

}  // namespace

// Screen tests run against a fixed clock, Monday 6 January 2025 at 08:30. This fixes the year
// shown and the default start date.
class PlanillasSemanales : public ConAfiliados {
protected:
    void SetUp() override {
        ConAfiliados::SetUp();
        reloj::fijar([] { return QDateTime(QDate(2025, 1, 6), QTime(8, 30)); });
    }
    void TearDown() override {
        // The clock is reset before the base teardown, so later tests see the real time.
        reloj::fijar({});
        ConAfiliados::TearDown();
    }
    // Opens the screen, waits for it to settle, and expects the sample's two payrolls loaded with
    // no load still running.
    PlanillasSemanalesScreen *abrir() {
        auto *p = new PlanillasSemanalesScreen;
        mostrar(p);
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(p->planillas().size() == 2 && !p->cargandoPlanillas());
        return p;
    }
};

TEST_F(PlanillasSemanales, LoadsTheFirstCoordinatorsPayrollsOfTheCurrentYear) {
    auto *p = abrir();
    ASSERT_TRUE(p->coordinadorSeleccionado());
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 1);
    EXPECT_EQ(p->anio(), 2025);
    // `cuerpos` keeps the bodies sent with the given "accion". Only one listing happened on
    // opening.
    const auto listar = cuerpos("planillas_crud.php", "listar");
    ASSERT_EQ(listar.size(), 1u);
    EXPECT_EQ(listar[0].dump(), R"({"accion":"listar","coordinador_id":1,"anio":2025})");
    EXPECT_EQ(p->findChildren<QWidget *>(QStringLiteral("tarjetaPlanilla")).size(), 2);
    const QStringList textos = [&] {
        QStringList t;
        for (auto *l : p->findChildren<QLabel *>())
            t << l->text();
        return t;
    }();
    EXPECT_TRUE(textos.contains(QStringLiteral("🔓 Abierta")));
    EXPECT_TRUE(textos.contains(QStringLiteral("🔒 Cerrada")));
    // The sample payroll has no "total_vendedores", so the card shows 0.
    EXPECT_TRUE(textos.contains(QStringLiteral("👥 0 vendedores")));  // no "total_vendedores"
    EXPECT_TRUE(textos.contains(QStringLiteral("Comisión: 15.0%")));
    EXPECT_EQ(sinNombreAccesible(p), QStringList());

    // Another coordinator: the old list goes at once, then the new one loads.
    encolarJson("planillas_crud.php", R"({"success": false, "error": "sin datos"})");
    // Index 1 selects the coordinator with id 2, as the last listing body shows. The old list is
    // cleared before the queued refusal arrives.
    p->seleccionarCoordinador(1);
    EXPECT_TRUE(p->planillas().isEmpty());
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->cargandoPlanillas());
    // A refused listing leaves the list empty and loading finished.
    EXPECT_TRUE(p->planillas().isEmpty());
    EXPECT_EQ(cuerpos("planillas_crud.php", "listar").back()["coordinador_id"], 2);
}

// Whole percentages keep one decimal ("15.0"), while 12.25 keeps both of its decimals.
TEST_F(PlanillasSemanales, PercentageTextKeepsOneDecimalAtLeast) {
    for (const auto &[valor, texto] : {std::pair{15.0, "15.0"}, {17.5, "17.5"}, {20.0, "20.0"}, {12.25, "12.25"}})
        EXPECT_EQ(afiliados::porcentaje(valor), QString::fromLatin1(texto));
}

TEST_F(PlanillasSemanales, GenerationRefusesBeforeOpening) {
    auto *p = abrir();
    struct Caso {
        const char *nombre;
        std::string respuesta;
        int estado;
        QString mensaje;
    } casos[] = {
        {"no schedules", "[]", 200, QStringLiteral("No hay horarios de sorteo configurados")},
        {"schedules fail", "{}", 500,
         QStringLiteral("Error al cargar horarios: Exception: Error al obtener los horarios: 500")},
    };
    for (const auto &c : casos) {
        // The bar is hidden first so the previous case's message cannot match.
        barra()->ocultar();
        encolarJson("horarios_sorteo.php", c.respuesta, c.estado);
        // Waits for the whole attempt. The schedule error is reported and no dialog is left open.
        esperar(p->mostrarDialogoGenerarPlanilla());
        EXPECT_EQ(barra()->texto(), c.mensaje) << c.nombre;
        EXPECT_EQ(p->dialogoAbierto(), nullptr) << c.nombre;
    }
    // A second screen gets an empty coordinator list, which makes two coordinator requests in all.
    // With no coordinator selected, generation is refused before asking for schedules.
    auto *vacio = new PlanillasSemanalesScreen;
    encolarJson("coordinadores_crud.php", R"({"success": true, "data": []})");
    mostrar(vacio);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("coordinadores_crud.php").size(), 2u);
    barra()->ocultar();
    esperar(vacio->mostrarDialogoGenerarPlanilla());
    EXPECT_EQ(barra()->texto(), QStringLiteral("Selecciona un coordinador primero"));
}

TEST_F(PlanillasSemanales, GenerationSendsThePeriodAndReloadsOnSuccess) {
    auto *p = abrir();
    p->mostrarDialogoGenerarPlanilla();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoGenerarPlanilla"));
    ASSERT_NE(d, nullptr);
    auto *g = p->dialogoAbierto();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    // The start-date button, found by its accessible name, shows the fixed clock's Monday.
    EXPECT_EQ(porNombre<QPushButton>(d, QStringLiteral("Fecha Inicial"))->text(), QStringLiteral("lunes, 06/01/2025"));
    // The default start draw on the sample schedules gives a valid 21-draw period.
    EXPECT_EQ(g->textoEstado(), QStringLiteral("✔ Planilla válida - 21 sorteos"));
    // The rule counts the sample's suspended draw too: from Tarde on Monday
    // the period ends on Saturday 11/01 at Tarde.
    g->cambiarSorteoInicial(1);
    EXPECT_TRUE(g->botonGenerar()->isEnabled());
    // Listings are counted before generating, to check that success triggers exactly one reload.
    const size_t antes = cuantas("planillas_crud.php", "listar");
    g->botonGenerar()->click();
    ASSERT_TRUE(esperarBarra(QStringLiteral("Planilla generada correctamente")));
    const auto generar = cuerpos("planillas_crud.php", "generar");
    ASSERT_EQ(generar.size(), 1u);
    // The start and end draw are the same schedule, id 2, five days apart.
    EXPECT_EQ(generar[0].dump(), R"({"accion":"generar","coordinador_id":1,"fecha_inicio":"2025-01-06",)"
                                 R"("fecha_fin":"2025-01-11","sorteo_inicial_id":2,"sorteo_final_id":2})");
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("planillas_crud.php", "listar"), antes + 1);

    // A refusal shows the server's text and does not reload.
    encolarJson("planillas_crud.php", R"({"success": false})");
    p->mostrarDialogoGenerarPlanilla();
    ASSERT_NE(esperarDialogo(QStringLiteral("dialogoGenerarPlanilla")), nullptr);
    p->dialogoAbierto()->botonGenerar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al generar planilla")));
}

TEST_F(PlanillasSemanales, MoreThan21DrawsADayCannotBeGenerated) {
    auto *p = abrir();
    // With 22 draws a day, starting at index 0 gives 43 draws, as in the period rule's table, so
    // Generate is disabled.
    encolarJson("horarios_sorteo.php", horarios(22));
    p->mostrarDialogoGenerarPlanilla();
    ASSERT_NE(esperarDialogo(QStringLiteral("dialogoGenerarPlanilla")), nullptr);
    auto *g = p->dialogoAbierto();
    EXPECT_EQ(g->textoEstado(), QStringLiteral("⚠ Error: 43 sorteos (debe ser 21)"));
    EXPECT_FALSE(g->botonGenerar()->isEnabled());
    // Starting at index 1 fits all 21 draws in one day. The end date then equals the new start
    // date, 2025-02-01.
    g->cambiarSorteoInicial(1);
    EXPECT_TRUE(g->botonGenerar()->isEnabled());
    g->cambiarFechaInicial(QDate(2025, 2, 1));
    EXPECT_EQ(g->solicitud().fechaFin, QStringLiteral("2025-02-01"));
    // The dialog is dismissed so it does not outlive the test.
    g->reject();
}

TEST_F(PlanillasSemanales, DeletionAsksThenSendsTheIdAndReportsTheOutcome) {
    auto *p = abrir();
    // The first payroll has id 12, as the delete body shows.
    const auto planilla = p->planillas().first();
    p->confirmarEliminar(planilla);
    QDialog *d = esperarDialogo(QStringLiteral("confirmarEliminacion"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    pulsar(d, QStringLiteral("Eliminar"));
    ASSERT_TRUE(esperarBarra(QStringLiteral("Planilla eliminada correctamente")));
    ASSERT_EQ(cuerpos("planillas_crud.php", "eliminar").size(), 1u);
    EXPECT_EQ(cuerpos("planillas_crud.php", "eliminar")[0].dump(), R"({"accion":"eliminar","id":12})");
    ASSERT_TRUE(esperarReposo());
    // Two listings in all: the one on opening and the reload after the deletion.
    ASSERT_TRUE(cuantas("planillas_crud.php", "listar") == 2 && !p->cargandoPlanillas());

    // A refused deletion shows the server's error text as given.
    encolarJson("planillas_crud.php", R"({"success": false, "error": "La planilla está cerrada"})");
    p->confirmarEliminar(planilla);
    d = esperarDialogo(QStringLiteral("confirmarEliminacion"));
    ASSERT_NE(d, nullptr);
    pulsar(d, QStringLiteral("Eliminar"));
    EXPECT_TRUE(esperarBarra(QStringLiteral("La planilla está cerrada")));
}

TEST_F(PlanillasSemanales, FiltersFollowTheWidth) {
    auto *p = abrir();
    struct Caso {
        int ancho;
        bool arriba;
        int filtros;
    } casos[] = {{1300, false, 350}, {1201, false, 350}, {1200, false, 300}, {601, false, 300}, {600, true, 300}, {420, true, 300}};
    for (const auto &c : casos) {
        nav->resize(c.ancho, 700);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->width() == c.ancho; })) << c.ancho;
        EXPECT_EQ(p->filtrosArriba(), c.arriba) << c.ancho;
        // Exactly one pair of choices shows, named for assistive tools.
        int visibles = 0;
        for (auto *combo : p->findChildren<QComboBox *>())
            visibles += combo->isVisibleTo(p) ? 1 : 0;
        EXPECT_EQ(visibles, 2) << c.ancho;
        // The year comes from the fixed clock.
        EXPECT_EQ(porNombre<QComboBox>(p, QStringLiteral("Año"))->currentText(), QStringLiteral("2025"));
        if (!c.arriba) {
            EXPECT_EQ(p->anchoFiltros(), c.filtros) << c.ancho;
        }
        EXPECT_EQ(sinNombreAccesible(p), QStringList()) << c.ancho;
    }
    // A year chosen in the narrow field is the one the wide panel shows.
    nav->resize(500, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->filtrosArriba(); }));
    p->seleccionarAnio(2023);
    nav->resize(1300, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->filtrosArriba(); }));
    for (auto *combo : p->findChildren<QComboBox *>()) {
        if (combo->accessibleName() == QStringLiteral("Año")) {
            EXPECT_EQ(combo->currentText(), QStringLiteral("2023"));
        }
    }
}

TEST_F(PlanillasSemanales, ACardOpensItsPayrollsDetail) {
    auto *p = abrir();
    auto tarjetas = p->findChildren<QWidget *>(QStringLiteral("tarjetaPlanilla"));
    ASSERT_EQ(tarjetas.size(), 2);
    // The click lands at (20, 60) within the second card.
    QTest::mouseClick(tarjetas[1], Qt::LeftButton, {}, QPoint(20, 60));
    // Navigation happens after the click's events are handled, so the test waits until the current
    // screen changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->actual() != p; }));
    EXPECT_EQ(nombreDePantalla(nav->actual()), QStringLiteral("DetallePlanillaScreen"));
}
