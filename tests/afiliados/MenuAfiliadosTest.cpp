// The street vendors' menu: options by role, the grid by window width, the
// hover transition, where each option leads and the log-out.
#include "Accesibilidad.h"
#include "ApoyoAfiliados.h"

#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "shell/Rutas.h"

#include <QEnterEvent>
#include <QLabel>
#include <QVariantAnimation>

using namespace apoyo;

namespace {

// Collects the titles in the order `_getMenuOptions` returns them, so comparing the lists checks
// order and repeats as well as membership.
QStringList titulos(const UserModel &u) {
    QStringList t;
    for (const OpcionMenuAfiliados &o : afiliados::_getMenuOptions(u))
        t << o.titulo;
    return t;
}

}  // namespace

TEST(MenuAfiliados, OptionsFollowTheRoleTests) {
    // Expected sequence for user id 1 with the roles "administrador" or "vendedor". Index 6 is
    // "Resumen global", whose colour is checked at the end of this test.
    const QStringList maestro = {"Coordinadores y Vendedores", "Registro de Ventas", "Planillas Semanales", "Ahorro Individual",
                                 "Ahorros Globales", "Reporte de Préstamos", "Resumen global", "Buscar Actualizaciones"};
    // One user per case. `registrarSorteo` chooses whether `usuarioDe` is given the
    // "registrar_sorteo" entry. `opciones` is the exact title sequence expected.
    struct Caso {
        const char *tipo;
        qint64 id;
        bool registrarSorteo;
        QStringList opciones;
    } casos[] = {
        {"digitador", 12, true,
         {"Registro de Ventas", "Planillas Semanales", "Registrar Sorteo", "Caja del dia (independientes)", "Buscar Actualizaciones",
          "Cerrar sesion"}},
        {"digitador", 12, false,
         {"Registro de Ventas", "Planillas Semanales", "Caja del dia (independientes)", "Buscar Actualizaciones", "Cerrar sesion"}},
        {"admin", 5, false, {"Coordinadores y Vendedores", "Registro de Ventas", "Planillas Semanales", "Ahorro Individual"}},
        {"ADMIN", 5, true, {"Coordinadores y Vendedores", "Registro de Ventas", "Planillas Semanales", "Ahorro Individual"}},
        {"administrador", 5, true, {"Registro de Ventas", "Planillas Semanales"}},
        {"Digitador", 12, true, {"Registro de Ventas", "Planillas Semanales"}},
        {"vendedor", 9, false, {"Registro de Ventas", "Planillas Semanales"}},
        {"administrador", 1, true, maestro},
        {"vendedor", 1, false, maestro},
        {"digitador", 1, false,
         {"Coordinadores y Vendedores", "Registro de Ventas", "Planillas Semanales", "Caja del dia (independientes)",
          "Buscar Actualizaciones", "Cerrar sesion", "Ahorro Individual", "Ahorros Globales", "Reporte de Préstamos",
          "Resumen global", "Buscar Actualizaciones"}},
    };
    // The cases show that role text is matched by case: "Digitador" with the flag gets only two
    // entries, while "digitador" gets its full list. The expected list for digitador id 1 holds
    // "Buscar Actualizaciones" twice, so that repeat is fixed by the test as well.
    for (const auto &c : casos) {
        const UserModel u = c.registrarSorteo ? usuarioDe(c.tipo, c.id, {"registrar_sorteo"}) : usuarioDe(c.tipo, c.id);
        // Streams the role and id so a failure names its case.
        EXPECT_EQ(titulos(u), c.opciones) << c.tipo << " " << c.id;
    }
    // The flag counts only as "SI" exactly.
    UserModel u = usuarioDe("digitador", 12);
    // Digitador 12 gets "Registrar Sorteo" when built with the flag. Here the flag is set by hand
    // to lowercase text, and the entry must not appear.
    u.registrarSorteo = QStringLiteral("si");
    EXPECT_FALSE(titulos(u).contains("Registrar Sorteo"));
    // The colour is compared with its alpha of 253 included, not only its RGB.
    EXPECT_EQ(afiliados::_getMenuOptions(usuarioDe("vendedor", 1)).at(6).color, QColor(0x94, 0x94, 0x8B, 253));
}

// Each band edge is tested on both sides. Layout changes above 1600, 1200, 900, 800 and 600. Icon
// and title sizes change only above 1200, 900 and 600. For example, 901 gives icon 30 and title
// 14, while 900 gives 28 and 13.
TEST(MenuAfiliados, GridBandsByWindowWidth) {
    struct Caso {
        int ancho;
        // The four layout values are compared as one value through EXPECT_EQ, so
        // `DisposicionAfiliados` must support `==`.
        DisposicionAfiliados d;
        int icono, titulo;
    } casos[] = {
        {1920, {4, 16, 1.4, 32}, 34, 15}, {1601, {4, 16, 1.4, 32}, 34, 15}, {1600, {3, 16, 1.5, 32}, 34, 15},
        {1201, {3, 16, 1.5, 32}, 34, 15}, {1200, {3, 14, 1.6, 24}, 30, 14}, {901, {3, 14, 1.6, 24}, 30, 14},
        {900, {2, 12, 1.3, 24}, 28, 13},  {801, {2, 12, 1.3, 24}, 28, 13},  {800, {2, 12, 1.3, 20}, 28, 13},
        {601, {2, 12, 1.3, 20}, 28, 13},  {600, {2, 10, 1.1, 16}, 26, 12},  {320, {2, 10, 1.1, 16}, 26, 12},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(disposicionAfiliados(c.ancho), c.d) << c.ancho;
        EXPECT_EQ(medidasTarjetaAfiliados(c.ancho).icono, c.icono) << c.ancho;
        EXPECT_EQ(medidasTarjetaAfiliados(c.ancho).titulo, c.titulo) << c.ancho;
    }
}

// Screen tests get a navigator and a `MensajesRetenidos` built on `barra()` once the base setup
// has run.
class MenuAfiliadosPantalla : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
    }
};

// Before any resize, the shown screen's layout matches the band for a 1250-wide window.
TEST_F(MenuAfiliadosPantalla, TheWindowWidthShapesTheGridAndEveryCardIsNamed) {
    auto *m = new VendedoresAmbulantesMenuScreen(usuarioDe("administrador", 1));
    mostrar(m);
    EXPECT_EQ(m->disposicion(), disposicionAfiliados(1250));
    nav->resize(700, 800);
    // The layout follows the resize through events, so it is polled rather than read at once. A
    // width of 700 falls in the 601–800 band.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->disposicion() == disposicionAfiliados(700); }));
    // Eight cards, one per entry of the full list for administrador id 1.
    ASSERT_EQ(m->tarjetas().size(), 8);
    // On failure, the names of the widgets lacking an accessible name are joined into the message.
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
    QStringList nombres;
    for (auto *t : m->tarjetas())
        nombres << t->accessibleName();
    EXPECT_TRUE(nombres.contains("Resumen global"));
    // The greeting uses the name that `usuarioDe` gives the user.
    EXPECT_EQ(m->findChild<QLabel *>("saludo")->text(), "¡Bienvenido, ana!");
}

TEST_F(MenuAfiliadosPantalla, HoverRunsAQuarterSecondTransitionBothWays) {
    auto *m = new VendedoresAmbulantesMenuScreen(usuarioDe("admin", 5));
    mostrar(m);
    TarjetaAfiliados *t = m->tarjetas().first();
    // The hover transition is looked up as the card's first `QVariantAnimation` child.
    auto *animacion = t->findChild<QVariantAnimation *>();
    ASSERT_NE(animacion, nullptr);
    // The transition is held as soon as it starts and stepped on its own
    // clock, so it is looked at mid-way however busy the machine is.
    const auto pasar = [&](bool encima, double desde) {
        if (encima) {
            // Local, scene and global positions all sit at (20, 20), inside the card.
            QEnterEvent entrar(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QCoreApplication::sendEvent(t, &entrar);
        } else {
            QEvent salir(QEvent::Leave);
            QCoreApplication::sendEvent(t, &salir);
        }
        EXPECT_EQ(t->encima(), encima);
        ASSERT_EQ(animacion->state(), QAbstractAnimation::Running);
        animacion->pause();
        EXPECT_EQ(animacion->duration(), 250);
        EXPECT_EQ(t->avance(), desde);
        animacion->setCurrentTime(100);
        EXPECT_GT(t->avance(), 0.0);
        EXPECT_LT(t->avance(), 1.0);
        animacion->setCurrentTime(249);
        EXPECT_NE(t->avance(), 1.0 - desde);
        animacion->setCurrentTime(250);
        EXPECT_EQ(t->avance(), 1.0 - desde);
        EXPECT_EQ(animacion->state(), QAbstractAnimation::Stopped);
    };
    // The leave run starts from 1.0 because the enter run was taken to its end just before.
    pasar(true, 0.0);
    pasar(false, 1.0);
    // The card shows a pointing-hand cursor.
    EXPECT_EQ(t->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MenuAfiliadosPantalla, EachOptionOpensItsScreenOverTheMenu) {
    // Sample replies are loaded so each screen opened from the menu gets data.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    struct Caso {
        const char *titulo;
        const char *pantalla;
    } casos[] = {
        {"Coordinadores y Vendedores", "CoordinadoresVendedoresScreen"}, {"Registro de Ventas", "RegistroVentasScreen"},
        {"Planillas Semanales", "PlanillasSemananalesScreen"},           {"Ahorro Individual", "AhorroIndividualScreen"},
        {"Ahorros Globales", "AhorrosGlobalesScreen"},                   {"Reporte de Préstamos", "ReportesPrestamosScreen"},
        {"Resumen global", "ResumenCoordinadoresScreen"},
    };
    auto *m = new VendedoresAmbulantesMenuScreen(usuarioDe("administrador", 1));
    mostrar(m);
    for (const auto &c : casos) {
        TarjetaAfiliados *t = nullptr;
        // Finds the card by its option's title. If titles repeated, the last match would win.
        for (auto *x : m->tarjetas())
            if (x->opcion().titulo == QString::fromUtf8(c.titulo))
                t = x;
        ASSERT_NE(t, nullptr) << c.titulo;
        QTest::mouseClick(t, Qt::LeftButton);
        // A depth of 2 means the new screen sits on top of the menu.
        ASSERT_EQ(nav->profundidad(), 2) << c.titulo;
        EXPECT_EQ(nombreDePantalla(nav->actual()), c.pantalla);
        nav->actual()->cerrarCon();
        // Closing completes later, so the test waits until only the menu remains before the next
        // case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav->profundidad() == 1; }));
    }
    // A digitador's own entries.
    auto *d = new VendedoresAmbulantesMenuScreen(usuarioDe("digitador", 12, {"registrar_sorteo"}));
    // Replaces the whole stack, so this menu is the only screen and the depth-1 checks below apply
    // to it.
    nav->reemplazarTodo(d);
    for (const auto &[titulo, pantalla] : {std::pair{"Registrar Sorteo", "RegistrarSorteoScreen"},
                                           std::pair{"Caja del dia (independientes)", "CajaDelDiaScreen"}}) {
        for (const OpcionMenuAfiliados &o : d->opciones())
            if (o.titulo == QLatin1String(titulo))
                d->ejecutar(o);
        EXPECT_EQ(nombreDePantalla(nav->actual()), pantalla);
        nav->actual()->cerrarCon();
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav->profundidad() == 1; }));
    }
}

TEST_F(MenuAfiliadosPantalla, LoggingOutLeavesNoWayBack) {
    // The lottery menu under it loads its own figures.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    // The lottery menu goes at the bottom and the affiliates menu is pushed on it, giving depth 2.
    mostrar(Rutas::quimoraMenuScreen(usuarioDe("digitador", 12)));
    auto *m = new VendedoresAmbulantesMenuScreen(usuarioDe("digitador", 12));
    nav->apilar(m);
    ASSERT_EQ(nav->profundidad(), 2);
    for (const OpcionMenuAfiliados &o : m->opciones())
        if (o.titulo == QLatin1String("Cerrar sesion"))
            m->ejecutar(o);
    // After logging out, the stack holds only the login screen, so neither menu can be reached by
    // going back.
    EXPECT_EQ(nav->profundidad(), 1);
    EXPECT_EQ(nombreDePantalla(nav->actual()), "LoginScreen");
    // The success message is shown for 2000 ms as an `Exito` message.
    EXPECT_TRUE(esperarBarra(QStringLiteral("Sesión cerrada correctamente")));
    EXPECT_EQ(barra()->duracion(), 2000);
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
}
