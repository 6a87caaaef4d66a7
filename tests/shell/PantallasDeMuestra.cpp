/*
 * Builds the list of every screen the shared walks open, each as a name and a factory that makes a
 * fresh screen for the sample replies, and provides the fixture that opens them. Most factories go
 * through Rutas with the sample admin user; a few build the screen directly or fill a record by
 * hand. SetUp points the settings at a file in the test's folder, fixes the warehouse clock and
 * answers requests from the samples, and TearDown resets the clock and settings file after the
 * base fixture's teardown. abrir sizes the window, puts one screen in place of all others and
 * waits for its width and its loads. recorrerPestanas then selects every other usable tab in turn
 * and hands each to a callback.
 */
#include "PantallasDeMuestra.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "afiliados/RegistroVentasScreen.h"
#include "afiliados/SemanaVendedor.h"
#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "ahorros/AhorroIndividualScreen.h"
#include "ahorros/AhorrosGlobalesScreen.h"
#include "ahorros/ReportesPrestamosIndependientesScreen.h"
#include "ahorros/ReportesPrestamosScreen.h"
#include "almacen/AlmacenMenuScreen.h"
#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/PiezasAlmacen.h"
#include "almacen/SucursalReporteScreen.h"
#include "almacen/SucursalesScreen.h"
#include "caja/CajaDelDiaScreen.h"
#include "caja/DetalleCierreScreen.h"
#include "indicadores/HistorialRegistrosScreen.h"
#include "indicadores/IndicadoresMenuScreen.h"
#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/ReporteMensualScreen.h"
#include "indicadores/ReporteSemanalScreen.h"
#include "indicadores/UbicacionesConfigScreen.h"
#include "reportes/ReporteAhorrosScreen.h"
#include "reportes/ReportePVScreen.h"
#include "reportes/ReportesScreen.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"
#include "shell/Configuracion.h"
#include "shell/LoginScreen.h"
#include "shell/QuimoraMenuScreen.h"
#include "shell/Rutas.h"
#include "sorteos/LotterySettingsScreen.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"
#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/ListaPuntosVentaScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "ventas/ClientesScreen.h"
#include "ventas/NumerosPopularesScreen.h"
#include "ventas/VentasDelDiaScreen.h"
#include "widgets/Progreso.h"


#include <QTest>

#include <algorithm>

namespace apoyo {

// The sample file name is the fixed prefix, the user name and ".json", so
// usuarioMuestra("vendedor") reads login.php.usuario=vendedor.json and builds the user from its
// JSON.
UserModel usuarioMuestra(const char *nombre) {
    return UserModel::fromJson(json(leerMuestra(std::string("login.php.usuario=") + nombre + ".json")));
}

namespace {

// Parsed on the first call only and kept for the rest of the run; each factory's call receives its
// own copy, because the lambda below returns the user by value.
const UserModel &adminMuestra() {
    static const UserModel u = usuarioMuestra("admin");
    return u;
}

}  // namespace

// Nothing is built here: each factory runs only when a walk calls it, so every call yields a new
// screen, and the walks see the screens in this list's order. The `admin` lambda is captured by
// value by the factories that need the admin user.
std::vector<PantallaMuestra> todasLasPantallas() {
    const auto admin = [] { return adminMuestra(); };
    return {
        // The lottery client.
        {"LoginQuimora", [] { return Rutas::loginScreen(AppFlavor::quimora); }},
        {"LoginIndicadores", [] { return Rutas::loginScreen(AppFlavor::indicadores); }},
        {"MenuQuimora", [admin] { return Rutas::quimoraMenuScreen(admin()); }},
        {"MenuVendedor", [] { return Rutas::quimoraMenuScreen(usuarioMuestra("vendedor")); }},
        {"VentasDelDia", [admin] { return Rutas::ventasDelDiaScreen(admin()); }},
        {"NumerosPopulares", [admin] { return Rutas::numerosPopularesScreen(admin()); }},
        {"Clientes", [admin] { return Rutas::clientesScreen(admin()); }},
        {"RegistrarSorteo", [admin] { return Rutas::registrarSorteoScreen(admin()); }},
        {"PagarPremios", [admin] { return Rutas::pagarPremiosScreen(admin()); }},
        {"Configuracion", [] { return Rutas::lotterySettingsScreen(); }},
        {"CajaDelDia", [admin] { return Rutas::cajaDelDiaScreen(admin()); }},
        {"CajaDelDiaIndependiente", [] { return Rutas::cajaDelDiaScreen(usuarioMuestra("luis")); }},
        {"DetalleCierre", [] { return new DetalleCierreScreen(1042); }},
        {"Reportes", [] { return Rutas::reportesScreen(); }},
        {"ReportePV", [admin] { return Rutas::reportePVScreen(admin()); }},
        {"ResumenPuntoVenta",
         [admin] { return Rutas::resumenPuntoVentaScreen(admin(), 1, QStringLiteral("Punto Central")); }},
        {"ReporteAhorros", [admin] { return Rutas::reporteAhorrosScreen(admin()); }},
        {"ReportesPrestamosIndependientes", [admin] { return Rutas::reportesPrestamosIndependientesScreen(admin()); }},
        {"AhorroIndependienteDetalle",
         [admin] { return Rutas::ahorroIndependienteDetalleScreen(admin(), 21, QStringLiteral("Luis"), 50, 2026); }},
        {"ListaUsuarios", [] { return Rutas::listaUsuariosScreen(); }},
        {"CrearUsuario", [] { return Rutas::crearUsuarioScreen(); }},
        {"ListaPuntosVenta", [] { return Rutas::listaPuntosVentaScreen(); }},
        {"CrearPuntoVenta", [] { return Rutas::crearPuntoVentaScreen(); }},
        // The street vendors.
        {"MenuVendedoresAmbulantes", [admin] { return Rutas::vendedoresAmbulantesMenuScreen(admin()); }},
        {"Coordinadores", [] { return Rutas::coordinadoresVendedoresScreen(); }},
        {"RegistroVentas", [] { return Rutas::registroVentasScreen(); }},
        {"PlanillasSemanales", [] { return Rutas::planillasSemananalesScreen(); }},
        {"DetallePlanilla",
         [] {
             // The screen takes a parsed record rather than an id, so the sample list reply is
             // read and its first planilla under "data" is used.
             const Json lista = json(leerMuestra("planillas_crud.php.accion=listar.json"));
             return new DetallePlanillaScreen(afiliados::PlanillaSemanal::fromJson(lista["data"][0]));
         }},
        {"SemanaVendedor",
         [] {
             // Filled by hand with fixed values, since no sample reply is read for this screen; it
             // is built through afiliados::semanaVendedorScreen rather than Rutas.
             afiliados::SemanaVendedor s;
             s.vendedorId = 11;
             s.nombre = QStringLiteral("José Ramírez");
             s.fechaInicio = QStringLiteral("2026-12-01");
             s.fechaFin = QStringLiteral("2026-12-08");
             s.porcentajeComision = 15;
             s.sorteoInicialId = 2;
             s.sorteoFinalId = 1;
             s.generaComision = 1;
             return afiliados::semanaVendedorScreen(s);
         }},
        {"AhorroIndividual", [admin] { return Rutas::ahorroIndividualScreen(admin()); }},
        {"AhorrosGlobales", [admin] { return Rutas::ahorrosGlobalesScreen(admin()); }},
        {"ReportesPrestamos", [admin] { return Rutas::reportesPrestamosScreen(admin()); }},
        {"ResumenCoordinadores", [admin] { return Rutas::resumenCoordinadoresScreen(admin()); }},
        // The indicators client and the warehouse.
        {"MenuIndicadores", [admin] { return Rutas::indicadoresMenuScreen(admin(), AppFlavor::indicadores); }},
        {"MenuAppIndicadores", [admin] { return Rutas::indicadoresAppMenuScreen(admin()); }},
        {"IngresarRegistro", [admin] { return new IngresarRegistroScreen(admin()); }},
        {"HistorialRegistros", [admin] { return new HistorialRegistrosScreen(admin(), false); }},
        {"HistorialRegistrosReportador", [admin] { return new HistorialRegistrosScreen(admin(), true); }},
        {"ImagenCierre", [] { return new ImagenFullScreen(QStringLiteral("uploads/indicadores/3_2026-12-14.jpg")); }},
        {"ReporteSemanal", [admin] { return new ReporteSemanalScreen(admin()); }},
        {"ReporteMensual", [] { return new ReporteMensualScreen(); }},
        {"Ubicaciones", [] { return new UbicacionesConfigScreen(); }},
        {"MenuAlmacen", [admin] { return Rutas::almacenMenuScreen(admin()); }},
        {"Insumos", [] { return new InsumosAlmacenScreen(); }},
        {"Mapeos", [] { return new MapeosScreen(); }},
        {"Sucursales", [] { return new SucursalesScreen(); }},
        {"Distribuir", [admin] { return new DistribuirScreen(admin()); }},
        {"HistorialDistribuciones", [] { return new HistorialDistribucionesScreen(); }},
        {"SucursalReporte", [] { return new SucursalReporteScreen(); }},
    };
}

}  // namespace apoyo

// The base SetUp runs first, then the settings file is placed in the test folder `carpeta`; the
// samples start answering only after the clock and settings are in place.
void ConPantallasDeMuestra::SetUp() {
    ConNavegador::SetUp();
    Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
    // The warehouse samples are dated around this day.
    almacen::fijarReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); });
    responderConMuestras();
}

// Runs after the base teardown; the empty function and empty path undo the clock and settings file
// fixed in SetUp, so the next test starts without them.
void ConPantallasDeMuestra::TearDown() {
    ConNavegador::TearDown();
    almacen::fijarReloj({});
    Configuracion::fijarArchivo({});
}

// True only when the event loop settles, no visible progress ring remains within 10 seconds, the
// loop settles again and still no ring shows; the second settle and the last check catch a reply
// that lands late and starts another load.
bool ConPantallasDeMuestra::esperarCarga() const {
    const auto sinAnillo = [this] {
        const QList<Progreso *> anillos = nav->findChildren<Progreso *>();
        return std::none_of(anillos.begin(), anillos.end(), [](const Progreso *p) { return p->isVisible(); });
    };
    return apoyo::esperarReposo() && QTest::qWaitFor(sinAnillo, 10000) && apoyo::esperarReposo() && sinAnillo();
}

// The window is resized before the screen goes in. A fatal failure inside reemplazarTodo stops
// here; the width wait allows up to 5 seconds and prints the width reached when it fails.
void ConPantallasDeMuestra::abrir(Pantalla *p, QSize tam) {
    nav->resize(tam);
    reemplazarTodo(p);
    ASSERT_FALSE(HasFatalFailure());
    // The window takes its new size on its own time; the screen is laid
    // out for it once it spans it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->actual()->width() == tam.width(); }, 5000))
        << nav->actual()->width();
    ASSERT_TRUE(esperarCarga());
}

// The visible bars are collected first as guarded pointers, so a bar deleted while another tab
// loads ends its loop through the `b &&` check instead of being used. Tabs that are current,
// disabled or hidden are skipped; for each remaining tab the tab text goes into the trace and the
// callback receives an index suffix, such as "_tab2" for index 2.
void ConPantallasDeMuestra::recorrerPestanas(const std::function<void(const QString &)> &mirar) {
    QList<QPointer<QTabBar>> barras;
    for (QTabBar *b : nav->actual()->findChildren<QTabBar *>())
        if (b->isVisible())
            barras << b;
    for (const QPointer<QTabBar> &b : barras) {
        for (int i = 0; b && i < b->count(); ++i) {
            if (i == b->currentIndex() || !b->isTabEnabled(i) || !b->isTabVisible(i))
                continue;
            const QString pestana = b->tabText(i);
            SCOPED_TRACE(pestana.toStdString());
            b->setCurrentIndex(i);
            ASSERT_TRUE(esperarCarga());
            mirar(QStringLiteral("_tab%1").arg(i));
        }
    }
}
