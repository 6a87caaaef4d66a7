// Every screen, opened with the sample replies at the window sizes our
// points of sale use, shows all it holds: no visible widget sticks out of
// its parent unless a scroll bar of an enclosing scroll area reaches it, and
// no scroll area hides content behind a scroll bar it never shows. Each tab
// of a screen is looked at too. With QUIMORA_CAPTURAS set to a folder (and
// under xvfb-run for real pixels) it also saves what each screen shows.
#include "ApoyoPantallas.h"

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

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <functional>

using namespace apoyo;

namespace {

Json muestraRecorte(const char *archivo) {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/") + QString::fromLatin1(archivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return json(f.readAll().toStdString());
}

// The users of the sample logins: the administrator (every module, point
// of sale 1, whose box the samples hold open) and the independent seller.
UserModel usuarioMuestra(const char *nombre) {
    const std::string archivo = std::string("login.php.usuario=") + nombre + ".json";
    return UserModel::fromJson(muestraRecorte(archivo.c_str()));
}

// A widget as a failure names it: its kind, its names and where it stands.
QString describir(const QWidget *w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QLatin1Char('#') + w->objectName();
    if (!w->accessibleName().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(w->accessibleName());
    else if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(l->text().left(30));
    else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(b->text().left(30));
    const QRect g = w->geometry();
    return d + QStringLiteral(" [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// The user can bring the overflowing side into view with that scroll bar.
bool seAlcanza(const QScrollBar *barra, Qt::ScrollBarPolicy politica) {
    return politica != Qt::ScrollBarAlwaysOff && barra->maximum() > barra->minimum();
}

// What the user cannot see nor scroll to, under `raiz`, one line each.
QStringList recortes(QWidget *raiz) {
    QStringList hallados;
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible())
            continue;
        // Content a scroll area holds beyond a scroll bar it never shows.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum())
                hallados << describir(w) + QStringLiteral(" holds %1 px more to the right and cannot scroll to them")
                                               .arg(area->horizontalScrollBar()->maximum());
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
                hallados << describir(w) + QStringLiteral(" holds %1 more below and cannot scroll to them")
                                               .arg(area->verticalScrollBar()->maximum());
        }
        const QWidget *padre = w->parentWidget();
        const QRect g = w->geometry();
        const QRect dentro = padre->rect();
        // A widget of no size shows nothing to cut.
        if (g.isEmpty() || dentro.contains(g))
            continue;
        const bool fueraX = g.left() < dentro.left() || g.right() > dentro.right();
        const bool fueraY = g.top() < dentro.top() || g.bottom() > dentro.bottom();
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(padre->parentWidget());
            area && area->viewport() == padre
            && (!fueraX || seAlcanza(area->horizontalScrollBar(), area->horizontalScrollBarPolicy()))
            && (!fueraY || seAlcanza(area->verticalScrollBar(), area->verticalScrollBarPolicy())))
            continue;
        hallados << describir(w) + QStringLiteral(" is cut by ") + describir(padre);
    }
    return hallados;
}

struct PantallaRecorte {
    const char *nombre;
    std::function<Pantalla *()> crear;
};
// Failure output names the screen.
void PrintTo(const PantallaRecorte &p, std::ostream *os) { *os << p.nombre; }

const UserModel &adminRecorte() {
    static const UserModel u = usuarioMuestra("admin");
    return u;
}

std::vector<PantallaRecorte> todasLasPantallas() {
    const auto admin = [] { return adminRecorte(); };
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
             const Json lista = muestraRecorte("planillas_crud.php.accion=listar.json");
             return new DetallePlanillaScreen(afiliados::PlanillaSemanal::fromJson(lista["data"][0]));
         }},
        {"SemanaVendedor",
         [] {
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

}  // namespace

class SinRecortes : public ConNavegador, public ::testing::WithParamInterface<PantallaRecorte> {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // No installed setting redirects the indicators or the warehouse.
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        // The warehouse samples are dated around this day.
        almacen::fijarReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); });
        responderConMuestras();
        capturas = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (!capturas.isEmpty())
            QDir().mkpath(capturas);
    }
    void TearDown() override {
        ConNavegador::TearDown();
        almacen::fijarReloj({});
        Configuracion::fijarArchivo({});
    }
    // The screen as it stands once its loads have ended: a reply can land a
    // few turns of the event loop after the last request settled, and what
    // is still loading shows its ring meanwhile.
    [[nodiscard]] bool esperarCarga() const {
        const auto sinAnillo = [this] {
            const QList<Progreso *> anillos = nav->findChildren<Progreso *>();
            return std::none_of(anillos.begin(), anillos.end(), [](const Progreso *p) { return p->isVisible(); });
        };
        return esperarReposo() && QTest::qWaitFor(sinAnillo, 10000) && esperarReposo() && sinAnillo();
    }
    void capturar(const QString &nombre) const {
        if (!capturas.isEmpty())
            nav->grab().save(capturas + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    QString capturas;
};

TEST_P(SinRecortes, EverythingShownCanBeSeenOrScrolledTo) {
    const PantallaRecorte &caso = GetParam();
    for (const QSize tam : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        const QString medida = QStringLiteral("%1x%2").arg(tam.width()).arg(tam.height());
        SCOPED_TRACE(medida.toStdString());
        nav->resize(tam);
        reemplazarTodo(caso.crear());
        ASSERT_FALSE(HasFatalFailure());
        // The window takes its new size on its own time; the screen is laid
        // out for it once it spans it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->actual()->width() == tam.width(); }, 5000))
            << nav->actual()->width();
        ASSERT_TRUE(esperarCarga());
        EXPECT_EQ(recortes(nav.get()), QStringList());
        capturar(QString::fromLatin1(caso.nombre) + QLatin1Char('_') + medida);
        // Each tab as the user would pick it.
        QList<QPointer<QTabBar>> barras;
        for (QTabBar *b : nav->actual()->findChildren<QTabBar *>())
            if (b->isVisible())
                barras << b;
        for (const QPointer<QTabBar> &b : barras) {
            for (int i = 0; b && i < b->count(); ++i) {
                if (i == b->currentIndex() || !b->isTabEnabled(i) || !b->isTabVisible(i))
                    continue;
                SCOPED_TRACE(b->tabText(i).toStdString());
                b->setCurrentIndex(i);
                ASSERT_TRUE(esperarCarga());
                EXPECT_EQ(recortes(nav.get()), QStringList());
                capturar(QString::fromLatin1(caso.nombre) + QLatin1Char('_') + medida + QStringLiteral("_tab%1").arg(i));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Todas, SinRecortes, ::testing::ValuesIn(todasLasPantallas()),
                         [](const ::testing::TestParamInfo<PantallaRecorte> &i) { return std::string(i.param.nombre); });

// The check itself, on small windows that cut (or scroll to) a tall child
// the way a screen could.
TEST(RecortesDetectados, ACutNeedsAScrollBarThatReachesIt) {
    struct Caso {
        const char *nombre;
        std::function<QWidget *(QWidget *)> armar;  // answers the widget that must be reached
        bool cortado;
    };
    const auto alto = [](QWidget *padre) {
        auto *w = new QLabel(QStringLiteral("alto"), padre);
        w->setObjectName(QStringLiteral("alto"));
        w->setFixedSize(200, 400);
        return w;
    };
    const auto enArea = [alto](QWidget *raiz, Qt::ScrollBarPolicy vertical) {
        auto *area = new QScrollArea(raiz);
        area->setGeometry(0, 0, 300, 200);
        area->setVerticalScrollBarPolicy(vertical);
        area->setWidget(alto(nullptr));
        return area->widget();
    };
    const QList<Caso> casos = {
        {"a box smaller than its child", [alto](QWidget *raiz) {
             auto *caja = new QFrame(raiz);
             caja->setGeometry(0, 0, 300, 192);
             return alto(caja);
         }, true},
        {"a scroll area that scrolls to it",
         [enArea](QWidget *raiz) { return enArea(raiz, Qt::ScrollBarAsNeeded); }, false},
        {"a scroll area without its vertical bar",
         [enArea](QWidget *raiz) { return enArea(raiz, Qt::ScrollBarAlwaysOff); }, true},
        {"a box inside a scroll area that scrolls", [enArea](QWidget *raiz) {
             QWidget *contenido = enArea(raiz, Qt::ScrollBarAsNeeded);
             auto *caja = new QFrame(contenido);
             caja->setGeometry(0, 0, 200, 100);
             auto *dentro = new QLabel(QStringLiteral("dentro"), caja);
             dentro->setGeometry(0, 50, 200, 100);
             return static_cast<QWidget *>(dentro);
         }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget raiz;
        raiz.resize(320, 240);
        QWidget *objetivo = c.armar(&raiz);
        raiz.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&raiz));
        // A scroll area learns its range once its content is laid out.
        if (auto *area = raiz.findChild<QScrollArea *>()) {
            ASSERT_TRUE(QTest::qWaitFor([area] { return area->verticalScrollBar()->maximum() > 0; }, 5000));
        }
        ASSERT_TRUE(objetivo->isVisible());
        EXPECT_EQ(!recortes(&raiz).isEmpty(), c.cortado) << recortes(&raiz).join(QLatin1Char('\n')).toStdString();
    }
}
