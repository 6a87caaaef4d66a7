// A walk through the warehouse on the sample replies, as a user would take
// it from the indicators login. With QUIMORA_CAPTURAS set to a folder (and
// under xvfb-run for real pixels) it also saves what the screens show.
#include "ApoyoAlmacen.h"

#include "almacen/AlmacenMenuScreen.h"
#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/SucursalReporteScreen.h"
#include "shell/LoginScreen.h"
#include "widgets/ConfirmacionDialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

using namespace almacen;
using namespace almacen_prueba;

namespace {

// Fixture for the walk: it builds on PantallaAlmacen, loads the sample replies, and its helpers
// act on the navigator `nav` and on whichever screen it currently shows.
class RecorridoAlmacen : public PantallaAlmacen {
protected:
    // The base set-up runs before the samples are loaded. The capture folder is read once per
    // test, and an unset or empty variable turns every guardar into a no-op.
    void SetUp() override {
        PantallaAlmacen::SetUp();
        cargarMuestras();
        // mkpath also creates any missing parent folders and does nothing if the folder already
        // exists.
        carpetaCapturas = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (!carpetaCapturas.isEmpty())
            QDir().mkpath(carpetaCapturas);
    }
    // What shows now, once what the screen was loading has arrived and been laid out.
    void guardar(const QString &nombre) {
        if (carpetaCapturas.isEmpty())
            return;
        EXPECT_TRUE(esperarReposo());  // it also runs what the last resize posted
        // grab renders the whole navigator, not just the current screen. For example, "menu_ancho"
        // is saved as <carpeta>/menu_ancho.png.
        nav->grab().save(carpetaCapturas + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // Clicks the OpcionCard whose name is `titulo` and returns the screen now on top, cast to P.
    // qobject_cast yields nullptr if the opened screen is of another type.
    template<typename P>
    P *abrirOpcion(const char *titulo) {
        porNombre<OpcionCard>(nav.get(), QString::fromUtf8(titulo))->click();
        return qobject_cast<P *>(nav->actual());
    }
    // Closes the screen on top. The walk relies on this bringing the menu back so the next
    // abrirOpcion can find its card.
    void atras() { nav->cerrar(nav->actual()); }
    QString carpetaCapturas;
};

// One long test: each section starts from the warehouse menu and ends with atras(), so a failed
// ASSERT stops the rest of the walk.
TEST_F(RecorridoAlmacen, DelLoginDeIndicadoresATodoElAlmacen) {
    // The administrator logs in to the indicators application.
    mostrar(new LoginScreen(AppFlavor::indicadores));
    QTest::keyClicks(porNombre<QLineEdit>(nav.get(), QStringLiteral("Usuario")), QStringLiteral("admin"));
    QTest::keyClicks(porNombre<QLineEdit>(nav.get(), QStringLiteral("Contraseña")), QStringLiteral("secreto1"));
    porNombre<QPushButton>(nav.get(), QStringLiteral("INICIAR SESIÓN"))->click();
    // Login answers through the server asynchronously, so the test waits up to 10 s for the
    // indicators menu instead of checking it right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == QStringLiteral("IndicadoresAppMenuScreen"); }, 10000));
    porNombre<QToolButton>(nav->actual(), QStringLiteral("Almacén"))->click();
    ASSERT_EQ(nombreDePantalla(nav->actual()), QStringLiteral("AlmacenMenuScreen"));
    guardar(QStringLiteral("menu_ancho"));
    // The resize only posts a relayout; guardar's esperarReposo runs it before grabbing. The width
    // goes back to 1250 so later screens open wide.
    nav->resize(600, 800);
    guardar(QStringLiteral("menu_estrecho"));
    nav->resize(1250, 800);

    // A supply is created, edited and restocked.
    auto *insumos = abrirOpcion<InsumosAlmacenScreen>("Insumos");
    // The screen loads its table asynchronously. Clicking before cargando() turns false could find
    // no rows or act on stale ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !insumos->cargando(); }, 5000));
    guardar(QStringLiteral("insumos_tabla"));
    porNombre<QToolButton>(nav.get(), QStringLiteral("Nuevo insumo"))->click();
    auto *nuevo = qobject_cast<FormularioInsumoDialog *>(esperarDialogo(QStringLiteral("FormularioInsumoDialog")));
    ASSERT_NE(nuevo, nullptr);
    nuevo->nombre()->setText(QStringLiteral("Sal"));
    nuevo->guardar()->click();
    // Waits for both the dialog to close and the list to reload, so the "Editar" button below is
    // looked up in the refreshed table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<FormularioInsumoDialog *>() && !insumos->cargando(); }, 5000));
    porNombre<QToolButton>(insumos->tabla(), QStringLiteral("Editar"))->click();
    auto *edicion = qobject_cast<FormularioInsumoDialog *>(esperarDialogo(QStringLiteral("FormularioInsumoDialog")));
    ASSERT_NE(edicion, nullptr);
    edicion->stockMinimo()->setText(QStringLiteral("12"));
    edicion->guardar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<FormularioInsumoDialog *>() && !insumos->cargando(); }, 5000));
    porNombre<QToolButton>(insumos->tabla(), QStringLiteral("Entrada de stock"))->click();
    auto *entrada = qobject_cast<EntradaStockDialog *>(esperarDialogo(QStringLiteral("EntradaStockDialog")));
    ASSERT_NE(entrada, nullptr);
    entrada->cantidad()->setText(QStringLiteral("20"));
    entrada->agregar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<EntradaStockDialog *>(); }, 5000));
    // Collects only the writes to insumos_crud.php, in order. Create (POST), edit (PUT) and stock
    // entry (POST) give POST, PUT, POST; the reloads are GETs and are skipped.
    QStringList metodos;
    for (const auto &q : a("insumos_crud.php"))
        if (q.metodo != "GET")
            metodos << QString::fromStdString(q.metodo);
    EXPECT_EQ(metodos, (QStringList{"POST", "PUT", "POST"}));
    nav->resize(700, 800);
    guardar(QStringLiteral("insumos_lista"));
    nav->resize(1250, 800);
    atras();

    // One distribution is confirmed, one refused with the server's reasons.
    auto *distribuir = abrirOpcion<DistribuirScreen>("Distribuir");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !distribuir->cargando(); }, 5000));
    // Enters 12.5 in the quantity of row 1 of the first branch, which the sample replies accept.
    distribuir->cantidad(1)->setText(QStringLiteral("12.5"));
    guardar(QStringLiteral("distribuir_ancho"));
    nav->resize(700, 900);
    guardar(QStringLiteral("distribuir_estrecho"));
    nav->resize(1250, 800);
    distribuir->botonDistribuir()->click();
    auto *confirmacion = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarDistribucion")));
    ASSERT_NE(confirmacion, nullptr);
    confirmacion->botonConfirmar()->click();
    // The success bar is checked before cargando, since confirming also starts a reload of the
    // screen.
    EXPECT_TRUE(esperarBarra(QStringLiteral("Distribución registrada exitosamente")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !distribuir->cargando(); }, 5000));
    // The second branch with 6 in row 3 is the case the samples refuse.
    distribuir->selectorSucursal()->setCurrentIndex(1);
    distribuir->cantidad(3)->setText(QStringLiteral("6"));
    distribuir->botonDistribuir()->click();
    confirmacion = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarDistribucion")));
    ASSERT_NE(confirmacion, nullptr);
    confirmacion->botonConfirmar()->click();
    QMessageBox *rechazo = esperarAlerta(QStringLiteral("Error en distribución"));
    ASSERT_NE(rechazo, nullptr);
    // A newline in the alert text shows the server's reasons were laid out over more than one
    // line.
    EXPECT_TRUE(rechazo->text().contains(QLatin1Char('\n')));
    guardar(QStringLiteral("distribuir_rechazo"));
    // done(Ok) closes the alert directly so the walk can go on without clicking its button.
    rechazo->done(QMessageBox::Ok);
    atras();

    // The month's history shows its cards.
    auto *historial = abrirOpcion<HistorialDistribucionesScreen>("Historial");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !historial->cargando(); }, 5000));
    // The month's sample history holds three distributions.
    EXPECT_EQ(historial->distribuciones().size(), 3);
    guardar(QStringLiteral("historial"));
    atras();

    // A mapping is created and deleted, and a branch imported.
    auto *mapeos = abrirOpcion<MapeosScreen>("Mapeos");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mapeos->cargando(); }, 5000));
    // Emits clicked for the first branch row, as a click would, without synthesising mouse events.
    emit mapeos->panelSucursales()->clicked(mapeos->panelSucursales()->model()->index(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapeos->sucursalSel() && !mapeos->cargandoMapeos(); }, 5000));
    mapeos->accionNuevo()->click();
    auto *mapeo = qobject_cast<NuevoMapeoDialog *>(esperarDialogo(QStringLiteral("NuevoMapeoDialog")));
    ASSERT_NE(mapeo, nullptr);
    // Index 2 in both pickers chooses the pair the new mapping is created from.
    mapeo->insumoAlmacen()->setCurrentIndex(2);
    mapeo->insumoSucursal()->setCurrentIndex(2);
    mapeo->guardar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<NuevoMapeoDialog *>() && !mapeos->cargandoMapeos(); }, 5000));
    // Delete buttons are named after their mapping, so this one removes the "Aceite vegetal"
    // mapping.
    porNombre<QToolButton>(nav.get(), QStringLiteral("Eliminar Aceite vegetal"))->click();
    // The deletion reloads the mappings; the import waits for that load.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Scans the requests in order; recargado turns true only when a GET comes after a DELETE.
        // For example, GET, POST, GET, DELETE, GET sets borrado at the fourth request and
        // recargado at the fifth.
        bool borrado = false, recargado = false;
        for (const auto &q : a("mappings_crud.php")) {
            recargado = recargado || (borrado && q.metodo == "GET");
            borrado = borrado || q.metodo == "DELETE";
        }
        return recargado && !mapeos->cargandoMapeos() && mapeos->accionImportar()->isEnabled();
    }, 5000));
    mapeos->accionImportar()->click();
    auto *importar = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarImportacion")));
    ASSERT_NE(importar, nullptr);
    importar->botonConfirmar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Importación completada")));
    QStringList escrituras;
    // Writes whose body mentions insumos_sucursal are skipped, leaving only the mapping's own POST
    // and DELETE made in this section.
    for (const auto &q : a("mappings_crud.php"))
        if (q.metodo != "GET" && q.cuerpo.find("insumos_sucursal") == std::string::npos)
            escrituras << QString::fromStdString(q.metodo);
    EXPECT_EQ(escrituras, (QStringList{"POST", "DELETE"}));
    // The import endpoint must be called exactly once for the single confirmation.
    EXPECT_EQ(a("importar_insumos.php").size(), 1u);
    guardar(QStringLiteral("mapeos"));
    atras();

    // The report's three tabs show figures.
    auto *reporte = abrirOpcion<SucursalReporteScreen>("Reportes");
    // The Hoy tab has its own load besides the screen's, so both must finish before its cards are
    // counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reporte->cargando() && !reporte->cargandoPestana(SucursalReporteScreen::Hoy); }, 5000));
    EXPECT_EQ(reporte->tarjetasResumen(SucursalReporteScreen::Hoy).size(), 4);
    guardar(QStringLiteral("reporte_hoy"));
    // Switching tabs starts that tab's load. The wait ends when its data arrives, not on a loading
    // flag.
    reporte->pestanas()->setCurrentIndex(SucursalReporteScreen::PorFecha);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reporte->ventasRango().isEmpty(); }, 5000));
    guardar(QStringLiteral("reporte_fecha"));
    reporte->pestanas()->setCurrentIndex(SucursalReporteScreen::Insumos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reporte->insumosStock().isEmpty(); }, 5000));
    // The sample stock reply fills four rows in the stock model.
    EXPECT_EQ(reporte->modeloStock()->rowCount(), 4);
    guardar(QStringLiteral("reporte_insumos"));
}

}  // namespace
