// The indicators menus: which options each role gets, where they lead, the
// log-out flavours and the width at which the layout changes.
#include "shell/ApoyoPantallas.h"

#include "Accesibilidad.h"
#include "indicadores/IndicadoresMenuScreen.h"
#include "shell/LoginScreen.h"
#include "shell/Rutas.h"

#include <QToolButton>
#include <QTest>

using namespace apoyo;

namespace {

// Gathers the titles in list order, so comparing against an expected list checks both which
// options appear and the order they appear in.
QStringList titulos(const QList<OpcionMenuIndicadores> &o) {
    QStringList t;
    for (const auto &x : o)
        t << x.titulo;
    return t;
}

// Tests run on a ConNavegador fixture, so each test has a navigator and a sample server, reached
// as nav and servidor.
class MenusIndicadores : public ConNavegador {
protected:
    void TearDown() override {
        // What the opened screens asked for settles before the stand-in is
        // asked what it had no script for.
        if (!HasFailure()) {
            // The wait is skipped after a failure, so a test that has already failed gets no
            // second failure from requests it left pending.
            EXPECT_TRUE(esperarReposo()) << "una petición no terminó";
        }
        ConNavegador::TearDown();
    }
    // Looks a card up by name on the top screen only. Some tests expect nullptr here, so an absent
    // card is a null result rather than an error.
    QToolButton *tarjeta(const QString &nombre) { return porNombre<QToolButton>(nav->actual(), nombre); }
};

}  // namespace

// Role matching is exact and case-sensitive. Only lowercase "admin" and "administrador" add
// "Configurar Ubicaciones", and only lowercase "reportador" gets the reporter's three options.
// Capitalised spellings and other roles fall back to the three reading options.
TEST_F(MenusIndicadores, EachRoleSeesItsOptionsByExactType) {
    struct Caso {
        std::string tipo;
        qint64 id;
        QStringList opciones;
    };
    const QStringList lector = {"Reporte Semanal", "Reporte Mensual", "Historial de Ingresos"};
    const Caso casos[] = {
        {"reportador", 5, {"Ingresar Registro", "Mis Registros", "Cerrar Sesión"}},
        {"admin", 5, lector + QStringList{"Configurar Ubicaciones"}},
        {"administrador", 5, lector + QStringList{"Configurar Ubicaciones"}},
        {"Administrador", 5, lector},
        {"Reportador", 5, lector},
        {"vendedor", 1, lector},  // the Master id gives nothing here
    };
    // Each case builds a fresh quimora-flavoured screen. It checks the titles, one card per
    // option, and that every control has an accessible name. On failure, the unnamed ones are
    // listed one per line.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo + "/" + std::to_string(c.id));
        IndicadoresMenuScreen m(usuarioDe(c.tipo, c.id), AppFlavor::quimora);
        EXPECT_EQ(titulos(m.opciones()), c.opciones);
        ASSERT_EQ(m.tarjetas().size(), c.opciones.size());
        EXPECT_TRUE(sinNombreAccesible(&m).isEmpty()) << sinNombreAccesible(&m).join('\n').toStdString();
    }
}

// The cases show two ways to get entries. Id 1 and the lowercase admin roles get both entries with
// both flags off. Otherwise each entry appears only when its flag is "SI", except that
// "reportador" gets indicators without the flag. Log-out is last in every case.
TEST_F(MenusIndicadores, TheApplicationMenuOffersIndicatorsAndWarehouseByFlagsAndRole) {
    struct Caso {
        std::string tipo;
        qint64 id;
        bool indicadores, almacen;
        QStringList entradas;
    };
    const Caso casos[] = {
        {"vendedor", 1, false, false, {"Indicadores Semanales", "Almacén", "Cerrar Sesión"}},
        {"admin", 5, false, false, {"Indicadores Semanales", "Almacén", "Cerrar Sesión"}},
        {"administrador", 5, false, false, {"Indicadores Semanales", "Almacén", "Cerrar Sesión"}},
        {"vendedor", 5, true, false, {"Indicadores Semanales", "Cerrar Sesión"}},
        {"Administrador", 5, true, false, {"Indicadores Semanales", "Cerrar Sesión"}},
        {"vendedor", 5, false, true, {"Almacén", "Cerrar Sesión"}},
        {"reportador", 5, false, false, {"Indicadores Semanales", "Cerrar Sesión"}},
        {"vendedor", 5, false, false, {"Cerrar Sesión"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo + "/" + std::to_string(c.id));
        UserModel u = usuarioDe(c.tipo, c.id);
        // The flags are the strings "SI"/"NO" on the user model, not booleans.
        u.indicadores = c.indicadores ? QStringLiteral("SI") : QStringLiteral("NO");
        u.almacen = c.almacen ? QStringLiteral("SI") : QStringLiteral("NO");
        IndicadoresAppMenuScreen m(u);
        EXPECT_EQ(titulos(m.entradas()), c.entradas);
        EXPECT_TRUE(sinNombreAccesible(&m).isEmpty()) << sinNombreAccesible(&m).join('\n').toStdString();
    }
}

TEST_F(MenusIndicadores, OptionsOpenTheirScreensOnTopAndBackReturns) {
    // The screens opened load what they show from the sample replies.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    // Vendedor with id 1 gets both entries, per the previous table, so both cards exist here.
    mostrar(Rutas::indicadoresAppMenuScreen(usuarioDe("vendedor", 1)));
    auto *raiz = nav->actual();
    tarjeta(QStringLiteral("Indicadores Semanales"))->click();
    // Depth 2 means the indicators menu was pushed on top of the application menu, not swapped in
    // for it.
    ASSERT_EQ(nav->profundidad(), 2);
    auto *menu = qobject_cast<IndicadoresMenuScreen *>(nav->actual());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->flavor(), AppFlavor::quimora);
    const QStringList destinos = {"ReporteSemanalScreen", "ReporteMensualScreen", "HistorialRegistrosScreen"};
    // The first three cards map, in order, to the three reading screens. Each opens at depth 3,
    // and cerrarCon pops it so the same menu is current again before the next card is clicked.
    for (int i = 0; i < destinos.size(); ++i) {
        menu->tarjetas()[i]->click();
        ASSERT_EQ(nav->profundidad(), 3);
        EXPECT_EQ(nombreDePantalla(nav->actual()), destinos[i]);
        nav->actual()->cerrarCon();
        ASSERT_EQ(nav->actual(), menu);
    }
    // "Atrás" pops the indicators menu back to the application menu, where the warehouse card then
    // opens its own menu.
    porNombre<QAbstractButton>(menu, QStringLiteral("Atrás"))->click();
    EXPECT_EQ(nav->actual(), raiz);
    tarjeta(QStringLiteral("Almacén"))->click();
    EXPECT_EQ(nombreDePantalla(nav->actual()), QStringLiteral("AlmacenMenuScreen"));
}

TEST_F(MenusIndicadores, LogOutLeavesOnlyTheLoginOfTheRightFlavour) {
    struct Caso {
        bool reportador;
        AppFlavor flavor;
    };
    for (const Caso c : {Caso{true, AppFlavor::quimora}, Caso{true, AppFlavor::indicadores}, Caso{false, AppFlavor::quimora}}) {
        SCOPED_TRACE(std::to_string(c.reportador) + "/" + std::to_string(int(c.flavor)));
        // A fresh navigator per case makes the shown menu the root at depth 1. That is why no
        // "Atrás" button is expected.
        nav = std::make_unique<Navegador>();
        nav->resize(1250, 800);
        mostrar(c.reportador ? Rutas::indicadoresMenuScreen(usuarioDe("reportador", 5), c.flavor)
                             : Rutas::indicadoresAppMenuScreen(usuarioDe("admin", 5)));
        EXPECT_EQ(porNombre<QAbstractButton>(nav->actual(), QStringLiteral("Atrás")), nullptr);
        if (!c.reportador)
            tarjeta(QStringLiteral("Indicadores Semanales"))->click();
        // An administrator's indicators menu has no log-out: he goes back first.
        if (!c.reportador) {
            EXPECT_EQ(tarjeta(QStringLiteral("Cerrar Sesión")), nullptr);
            nav->actual()->cerrarCon();
        }
        tarjeta(QStringLiteral("Cerrar Sesión"))->click();
        ASSERT_EQ(nav->profundidad(), 1);
        auto *login = qobject_cast<LoginScreen *>(nav->actual());
        ASSERT_NE(login, nullptr);
        // The reporter's login keeps the flavour his menu was built with. The application menu
        // carries no flavour and always leads to the indicators login.
        EXPECT_EQ(login->flavor(), c.reportador ? c.flavor : AppFlavor::indicadores);
    }
}

// The switch is strictly above 1200: 1200 and 800 are narrow, 1201 is desktop. Desktop cards are a
// fixed 220×160. Narrow cards keep width/height near 1.2 (for example 240×200) within 0.02.
TEST_F(MenusIndicadores, AboveTwelveHundredTheCardsWrapAtTheirOwnSize) {
    for (const auto &[ancho, escritorio] : {std::pair{1200, false}, std::pair{1201, true}, std::pair{800, false}}) {
        SCOPED_TRACE(ancho);
        IndicadoresMenuScreen m(usuarioDe("admin", 5), AppFlavor::quimora);
        m.resize(ancho, 700);
        m.show();
        // Waiting for exposure lets the layout run before escritorio() and the card sizes are
        // read.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        EXPECT_EQ(m.escritorio(), escritorio);
        if (escritorio) {
            EXPECT_EQ(m.tarjetas()[0]->size(), QSize(220, 160));
        } else {
            EXPECT_NEAR(double(m.tarjetas()[0]->width()) / m.tarjetas()[0]->height(), 1.2, 0.02);
        }
    }
}
