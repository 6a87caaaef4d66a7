// The lottery main menu: which entries each user sees, where they lead, the
// guard of the "JUGAR" tab against the stand-in server, the arrangement by
// window size, the tiles' hover growth and the log-out.
#include "ApoyoPantallas.h"

#include "shell/LoginScreen.h"
#include "shell/QuimoraMenuScreen.h"
#include "widgets/TarjetaMenu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace apoyo;

namespace {

// All twelve flag names the menu can receive; the tests pass some prefix of this array, or all of
// it, to usuarioDe to switch entries on.
const char *const todas[] = {"ventas_del_dia", "registrar_sorteo", "numeros_populares", "reportes_pv",
                             "proximos_sorteos", "clientes_ganadores", "caja_del_dia", "configuracion",
                             "usuarios", "clientes", "indicadores", "almacen"};

// Titles in the order the menu lists its entries, so whole lists can be compared with a single
// EXPECT_EQ.
QStringList titulos(const QList<MenuItem> &items) {
    QStringList t;
    for (const MenuItem &m : items)
        t << m.titulo;
    return t;
}

}  // namespace

// Fixture whose navigator answers requests from the samples. `menu` is a QPointer, so it turns
// null once the menu is deleted, which the late-answer test waits for.
class MenuLoteria : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        responderConMuestras();
    }
    // Pushes a new menu onto the navigator on top of what is open; reabrir instead replaces every
    // open screen.
    QuimoraMenuScreen *abrir(const UserModel &u) {
        menu = new QuimoraMenuScreen(u);
        mostrar(menu);
        return menu;
    }
    // A fresh menu in place of every open screen.
    void reabrir(const UserModel &u) { reemplazarTodo(menu = new QuimoraMenuScreen(u)); }
    // Clicks the centre of the tab at index 1, the tab whose guard against selling these tests
    // check.
    void tocarJugar() { QTest::mouseClick(menu->pestanas(), Qt::LeftButton, {}, menu->pestanas()->tabRect(1).center()); }
    // Only the tiles that are children of the menu at call time; after a rearrangement the result
    // reflects the new layout.
    QList<TarjetaMenu *> tarjetas() const { return menu->findChildren<TarjetaMenu *>(); }

    QPointer<QuimoraMenuScreen> menu;
};

// The cases show that with no flags only the updates entry remains; that seller id 1, lower-case
// "administrador" and "digitador" add "Afiliados" while "Administrador" with a capital does not;
// that the usuarios, indicadores and almacen flags add no entry; and that entries follow a fixed
// order whatever the order of the flags.
TEST_F(MenuLoteria, EntriesFollowFlagsAndRoles) {
    const QString buscar = QStringLiteral("Buscar actualizaciones"), afiliados = QStringLiteral("Afiliados");
    // Ten titles expected with all twelve flags for seller id 7: nine flag entries, no Afiliados,
    // and the updates entry last.
    const QStringList conBanderas = {"Ventas del Día",       "Registrar Sorteo",  "Números Populares", "Reportes",
                                     "Numeros vendidos",     "Clientes Ganadores", "Caja del Día",     "Configuración",
                                     "Registro de clientes", buscar};
    struct Caso {
        const char *nombre;
        UserModel user;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"vendedor sin banderas", usuarioDe("vendedor", 7), {buscar}},
        {"vendedor master", usuarioDe("vendedor", 1), {buscar, afiliados}},
        {"administrador sin banderas", usuarioDe("administrador", 9), {buscar, afiliados}},
        {"digitador", usuarioDe("digitador", 12), {buscar, afiliados}},
        {"Administrador con mayuscula", usuarioDe("Administrador", 9), {buscar}},
        {"usuarios SI no agrega nada", usuarioDe("vendedor", 7, {"usuarios", "indicadores", "almacen"}), {buscar}},
        {"vendedor con todas", usuarioDe("vendedor", 7, {todas[0], todas[1], todas[2], todas[3], todas[4], todas[5],
                                                          todas[6], todas[7], todas[8], todas[9], todas[10], todas[11]}),
         conBanderas},
        {"dos banderas en su orden", usuarioDe("vendedor", 7, {"clientes", "ventas_del_dia"}),
         {"Ventas del Día", "Registro de clientes", buscar}},
    };
    // Each menu is built on the stack without a navigator, so only its entry list is compared.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QuimoraMenuScreen m(c.user);
        EXPECT_EQ(titulos(m.entradas()), c.esperadas);
    }
}

// The tiles must match the entries one to one, and each listed tile must open its screen on top of
// the menu and give it back unchanged once closed.
TEST_F(MenuLoteria, TilesShowTheEntriesAndOpenTheirScreens) {
    struct Caso {
        QString titulo, pantalla;
    };
    const Caso casos[] = {
        {"Ventas del Día", "VentasDelDiaScreen"},         {"Registrar Sorteo", "RegistrarSorteoScreen"},
        {"Números Populares", "NumerosPopularesScreen"},  {"Reportes", "ReportesScreen"},
        {"Numeros vendidos", "ReportePVScreen"},          {"Clientes Ganadores", "PagarPremiosScreen"},
        {"Caja del Día", "CajaDelDiaScreen"},             {"Configuración", "LotterySettingsScreen"},
        {"Registro de clientes", "ClientesScreen"},       {"Afiliados", "VendedoresAmbulantesMenuScreen"},
    };
    // Administrator id 9 with the first ten flags, which include usuarios, a flag that adds no
    // entry.
    abrir(usuarioDe("administrador", 9, {todas[0], todas[1], todas[2], todas[3], todas[4], todas[5], todas[6],
                                         todas[7], todas[8], todas[9]}));
    QStringList enPantalla;
    for (TarjetaMenu *t : tarjetas())
        enPantalla << t->titulo();
    EXPECT_EQ(enPantalla, titulos(menu->entradas()));
    // Eleven: nine flag entries, Afiliados for the administrator and the updates entry, which is
    // the one tile the cases do not click.
    ASSERT_EQ(enPantalla.size(), 11);

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        TarjetaMenu *t = porNombre<TarjetaMenu>(menu, c.titulo);
        ASSERT_NE(t, nullptr);
        // Clicks the centre of the tile's cell; the screen it opens must sit at depth 2 above the
        // menu.
        QTest::mouseClick(t, Qt::LeftButton, {}, t->celda().center().toPoint());
        ASSERT_EQ(nav->profundidad(), 2);
        EXPECT_EQ(nombreDePantalla(nav->actual()), c.pantalla);
        ASSERT_TRUE(esperarReposo());  // a screen goes once its loads have landed
        // After the close, the menu must be back on top with tab 0 and all eleven entries, so each
        // case starts from the same state.
        nav->cerrar(nav->actual());
        EXPECT_EQ(nav->actual(), menu);
        EXPECT_EQ(menu->pestanas()->currentIndex(), 0);
        EXPECT_EQ(menu->entradas().size(), 11);
    }
}

// The box check is answered as open, yet both administrator ids must get the 3000 ms error bar,
// stay on tab 0 and send no check at all.
TEST_F(MenuLoteria, AdministratorMayNotSellAndNothingIsAsked) {
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    for (qint64 id : {9, 1}) {  // the Master user with this role is refused too
        SCOPED_TRACE(id);
        reabrir(usuarioDe("administrador", id));
        // Hides any earlier message so the wait below sees only the refusal from this tap.
        barra()->ocultar();
        tocarJugar();
        EXPECT_TRUE(esperarBarra(QStringLiteral("Solamente usuario vendedor puede vender")));
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        EXPECT_EQ(barra()->duracion(), 3000);
        EXPECT_EQ(menu->pestanas()->currentIndex(), 0);
        EXPECT_EQ(menu->contenidoVisible(), 0);
        EXPECT_FALSE(menu->verificando());
    }
    // Lets any request set going by the taps go out before the requests are counted.
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("verificar_caja_abierta.php").empty());
}

// The gate holds the open-box answer so the state in between can be checked: tab 1 selected,
// content page still 0 and the verifying widget visible.
TEST_F(MenuLoteria, SellerWithOpenBoxSeesTheSaleOnlyOnceTheCheckPasses) {
    auto compuerta = retener("verificar_caja_abierta.php",
                             Respuesta::json(R"({"success": true, "tiene_caja_abierta": true})"));
    abrir(usuarioDe("vendedor", 7));
    tocarJugar();
    ASSERT_TRUE(esperarRetenidas(*compuerta));
    EXPECT_TRUE(menu->verificando());
    EXPECT_EQ(menu->pestanas()->currentIndex(), 1);
    EXPECT_EQ(menu->contenidoVisible(), 0);  // the menu stays until the check passes
    EXPECT_TRUE(menu->findChild<QWidget *>(QStringLiteral("verificandoCaja"))->isVisible());

    // Releasing the answer must switch to content page 1 with the sale screen showing; the single
    // check sent carried usuario_id=7.
    compuerta->abrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->verificando(); }, 5000));
    EXPECT_EQ(menu->contenidoVisible(), 1);
    EXPECT_TRUE(menu->pantallaVenta()->isVisible());
    EXPECT_FALSE(menu->findChild<QWidget *>(QStringLiteral("verificandoCaja"))->isVisible());
    const auto p = peticionesA("verificar_caja_abierta.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].consulta, "usuario_id=7");

    // Back to the menu is immediate and asks nothing.
    QTest::mouseClick(menu->pestanas(), Qt::LeftButton, {}, menu->pestanas()->tabRect(0).center());
    EXPECT_EQ(menu->contenidoVisible(), 0);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("verificar_caja_abierta.php").size(), 1u);
}

// For each button, Escape and close() must both leave the dialog open, and only the chosen button
// decides where the user lands: Entendido on the menu, Abrir Caja on the cash box screen.
TEST_F(MenuLoteria, SellerWithoutOpenBoxGetsADialogThatClosesOnlyByItsButtons) {
    struct Caso {
        QString boton;
        QString pantallaArriba;
    };
    const Caso casos[] = {
        {"Entendido", "QuimoraMenuScreen"},
        {"Abrir Caja", "CajaDelDiaScreen"},
    };
    // The check answers with no open box for both cases, so the tap must fall back to tab 0 while
    // the dialog shows.
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": false})");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.boton.toStdString());
        reabrir(usuarioDe("vendedor", 7));
        tocarJugar();
        QDialog *d = esperarDialogo(QStringLiteral("dialogoCajaNoAbierta"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(menu->pestanas()->currentIndex(), 0);
        EXPECT_EQ(menu->contenidoVisible(), 0);
        EXPECT_FALSE(menu->verificando());
        QStringList textos;
        for (QLabel *l : d->findChildren<QLabel *>())
            textos << l->text();
        EXPECT_TRUE(textos.contains("Caja no abierta"));
        EXPECT_TRUE(textos.contains("Debes abrir caja antes de poder vender boletos."));
        EXPECT_TRUE(textos.contains("Ve al menú \"Caja del Día\" para abrir tu caja del día."));

        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        // Whatever either of them set going has run by now.
        ASSERT_TRUE(esperarReposo());
        ASSERT_TRUE(d->isVisible());

        // porNombre is not checked for null here, so a missing button fails by crashing the test
        // rather than by an assertion.
        porNombre<QPushButton>(d, c.boton)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == c.pantallaArriba; }, 3000));
        EXPECT_EQ(menu->pestanas()->currentIndex(), 0);
        EXPECT_EQ(menu->contenidoVisible(), 0);
    }
}

// A status 500 reply; the bar must show this exact nested message for 3000 ms, and the menu must
// return to tab 0 and stop verifying.
TEST_F(MenuLoteria, FailedBoxCheckShowsTheFailureAndReturnsToTheMenu) {
    responderJson("verificar_caja_abierta.php", "{}", 500);
    abrir(usuarioDe("vendedor", 7));
    tocarJugar();
    EXPECT_TRUE(esperarBarra(
        QStringLiteral("Error al verificar caja: Exception: Error: Exception: Error al verificar caja")));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_EQ(barra()->duracion(), 3000);
    EXPECT_EQ(menu->pestanas()->currentIndex(), 0);
    EXPECT_EQ(menu->contenidoVisible(), 0);
    EXPECT_FALSE(menu->verificando());
}

// For each kind of answer the menu is replaced by a login while its check is held; once the menu
// is deleted, releasing the answer must open no dialog, show no bar and leave the login on top.
TEST_F(MenuLoteria, AnswerArrivingAfterTheMenuClosedTouchesNothing) {
    struct Caso {
        const char *nombre;
        Respuesta respuesta;
    };
    const Caso casos[] = {
        {"sin caja", Respuesta::json(R"({"success": true, "tiene_caja_abierta": false})")},
        {"con caja", Respuesta::json(R"({"success": true, "tiene_caja_abierta": true})")},
        {"falla", Respuesta::json("{}", 500)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reabrir(usuarioDe("vendedor", 7));
        // Only the check's answer comes late: the sale screen's loads land first.
        ASSERT_TRUE(esperarReposo());
        // Held only now, after the reopened menu's own loads have settled.
        auto compuerta = retener("verificar_caja_abierta.php", c.respuesta);
        // Forgets earlier requests so the count of 1 below covers only this tap's check.
        servidor->olvidarPeticiones();
        barra()->ocultar();
        tocarJugar();
        ASSERT_TRUE(esperarRetenidas(*compuerta));
        auto *login = new LoginScreen(AppFlavor::quimora);
        nav->reemplazarTodo(login);
        // The answer is released only after the QPointer reports the menu deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 2000));
        compuerta->abrir();
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(peticionesA("verificar_caja_abierta.php").size(), 1u);
        EXPECT_EQ(nav->actual(), login);
        EXPECT_EQ(nav->findChild<QDialog *>(), nullptr);
        EXPECT_FALSE(barra()->visibleAhora());
    }
}

// The pairs sit on each boundary: up to width 600 the list; up to 700 two columns at 2.0 with the
// 12/12 values; above 700, a height over 1100 gives two at 1.7 whatever the width; otherwise width
// 1600 gives four at 1.6, 1200 four at 2.0, 900 three at 2.1, and below that two at 2.0 with
// 16/16.
TEST(DisposicionMenu, TheSpaceBelowTheTabsChoosesTheArrangement) {
    struct Caso {
        int w, h;
        DisposicionMenu esperada;
    };
    // The default-constructed arrangement is what the list cases must compare equal to.
    const DisposicionMenu lista{};
    const Caso casos[] = {
        {1250, 800, {true, 4, 2.0, 16, 15}},
        {720, 1200, {true, 2, 1.7, 20, 24}},
        {1700, 1200, {true, 2, 1.7, 20, 24}},  // tall wins over wide
        {701, 1101, {true, 2, 1.7, 20, 24}},
        {701, 1100, {true, 2, 2.0, 16, 16}},
        {700, 1200, {true, 2, 2.0, 12, 12}},
        {1600, 900, {true, 4, 1.6, 20, 24}},
        {1599, 900, {true, 4, 2.0, 16, 15}},
        {1200, 700, {true, 4, 2.0, 16, 15}},
        {1199, 700, {true, 3, 2.1, 16, 16}},
        {900, 700, {true, 3, 2.1, 16, 16}},
        {899, 700, {true, 2, 2.0, 16, 16}},
        {601, 700, {true, 2, 2.0, 12, 12}},
        {600, 1200, lista},
        {320, 480, lista},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(elegirDisposicionMenu(c.w, c.h), c.esperada);
    }
}

TEST_F(MenuLoteria, ResizingTheWindowRearrangesTheTiles) {
    // Five flags give six tiles, counting the updates entry.
    abrir(usuarioDe("vendedor", 7, {todas[0], todas[1], todas[2], todas[3], todas[4]}));
    struct Caso {
        int w, h;
        int columnas;  // 0: the list
        double proporcion;
    };
    // The 560 wide case falls under the 600 limit, so it shows the list and has no tiles.
    const Caso casos[] = {{1250, 800, 4, 2.0}, {720, 1200, 2, 1.7}, {560, 900, 0, 0}, {1000, 700, 3, 2.1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        nav->resize(c.w, c.h);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->disposicion().columnas == c.columnas; }, 2000));
        if (c.columnas == 0) {
            EXPECT_TRUE(tarjetas().isEmpty());
            continue;
        }
        const auto t = tarjetas();
        ASSERT_EQ(t.size(), 6);
        // The first row holds `columnas` tiles side by side, each of the ratio
        // asked. The new grid places its tiles once its layout has run.
        const auto enPrimeraFila = [&] {
            // Counts tiles whose top matches the first tile's, which is the first row's length.
            int n = 0;
            for (TarjetaMenu *x : t)
                n += x->y() == t[0]->y();
            return n;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return enPrimeraFila() == c.columnas; }, 2000));
        EXPECT_EQ(enPrimeraFila(), c.columnas);
        const QRectF celda = t[0]->celda();
        // The cell's width over height must be within 0.03 of the ratio asked, for example 2.0 at
        // 1250 by 800.
        EXPECT_NEAR(celda.width() / celda.height(), c.proporcion, 0.03);
        // Every grid case here asks for a ratio above 1.6, so each first tile must be compact.
        EXPECT_EQ(t[0]->compacta(), c.proporcion > 1.6);
    }
}

TEST_F(MenuLoteria, BarAndHeaderGreetTheUserInEitherArrangement) {
    abrir(usuarioDe("vendedor", 7));
    // Only labels visible within the menu count, so a label hidden in the other arrangement does
    // not match.
    auto textos = [&] {
        QStringList t;
        for (QLabel *l : menu->findChildren<QLabel *>())
            if (l->isVisibleTo(menu))
                t << l->text();
        return t;
    };
    struct Caso {
        int w, h;
        QStringList esperados;
    };
    const Caso casos[] = {
        {1250, 800, {"Punto Central", "v1.45.8", "¡Hola, ana!", "Bienvenido al sistema de lotería", "En línea"}},
        {560, 900, {"Punto Central", "v1.45.8", "¡Hola, ana!", "Sistema de Lotería"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.w));
        nav->resize(c.w, c.h);
        // The content is rebuilt in the same call that takes the new arrangement.
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->disposicion().cuadricula == (c.w > 600); }, 2000));
        // The wide case must also show the welcome line and the online state; the narrow list
        // shows the shorter system title instead.
        const QStringList vistos = textos();
        for (const QString &e : c.esperados)
            EXPECT_TRUE(vistos.contains(e)) << e.toStdString() << " in " << vistos.join(" | ").toStdString();
    }
}

TEST_F(MenuLoteria, TileUnderThePointerGrowsAndShrinksBack) {
    // One flag gives two tiles: its entry and the updates entry.
    abrir(usuarioDe("vendedor", 7, {todas[0]}));
    const auto t = tarjetas();
    ASSERT_EQ(t.size(), 2);
    QTest::mouseMove(t[0], t[0]->celda().center().toPoint());
    // The hovered tile must grow to a scale of at least 1.05 while the other stays exactly at 1.0;
    // the 1e-6 allows for rounding in the animation's end value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return t[0]->escala() >= 1.05 - 1e-6; }, 2000));
    EXPECT_DOUBLE_EQ(t[1]->escala(), 1.0);
    QTest::mouseMove(t[1], t[1]->celda().center().toPoint());
    // Moving to the second tile must bring the first back to 1.0 and grow the second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return t[0]->escala() <= 1.0 + 1e-6 && t[1]->escala() >= 1.05 - 1e-6; }, 2000));
}

// Both cases first open the cash box screen over the menu; Cancelar must keep depth 2 with no bar,
// and Cerrar Sesión must leave one lottery login, show the success bar for 2000 ms and delete the
// menu.
TEST_F(MenuLoteria, LogOutReplacesEveryScreenWithALotteryLogin) {
    struct Caso {
        QString boton;
        bool sale;
    };
    const Caso casos[] = {{"Cancelar", false}, {"Cerrar Sesión", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.boton.toStdString());
        reabrir(usuarioDe("vendedor", 7));
        auto *opciones = porNombre<QToolButton>(menu, QStringLiteral("Opciones"));
        ASSERT_NE(opciones, nullptr);
        // The log-out is the first action of the options button's menu; value(0) yields null when
        // that menu has no actions, which the next assertion catches.
        QAction *salir = opciones->menu()->actions().value(0);
        ASSERT_NE(salir, nullptr);
        EXPECT_EQ(salir->text(), "Cerrar Sesión");
        // Opens a screen through the tap handler directly, so the log-out has two screens to
        // remove.
        menu->_handleMenuTap(QStringLiteral("Caja del Día"));  // a screen over the menu goes too
        ASSERT_EQ(nav->profundidad(), 2);
        // The cash box screen goes only once its loads have landed; whatever
        // they show on the bar is not the log-out's.
        ASSERT_TRUE(esperarReposo());
        barra()->ocultar();
        salir->trigger();
        QDialog *d = esperarDialogo(QStringLiteral("dialogoCerrarSesion"));
        ASSERT_NE(d, nullptr);
        QStringList textos;
        for (QLabel *l : d->findChildren<QLabel *>())
            textos << l->text();
        EXPECT_TRUE(textos.contains("¿Estás seguro de que deseas cerrar sesión, ana?"));
        porNombre<QPushButton>(d, c.boton)->click();

        if (c.sale) {
            EXPECT_TRUE(esperarBarra(QStringLiteral("Sesión cerrada correctamente")));
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
            EXPECT_EQ(barra()->duracion(), 2000);
            EXPECT_EQ(nav->profundidad(), 1);
            auto *login = qobject_cast<LoginScreen *>(nav->actual());
            ASSERT_NE(login, nullptr);
            EXPECT_EQ(login->flavor(), AppFlavor::quimora);
            EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 2000));
        } else {
            ASSERT_TRUE(esperarReposo());
            EXPECT_EQ(nav->profundidad(), 2);
            EXPECT_FALSE(barra()->visibleAhora());
        }
    }
}
