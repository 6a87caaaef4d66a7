// What assistive technology reaches on the login and the lottery menu: no
// button, check box or input without a name, the selected tab, and the
// tiles in the order they stand on screen.
#include "Accesibilidad.h"
#include "ApoyoPantallas.h"

#include "shell/LoginScreen.h"
#include "shell/QuimoraMenuScreen.h"
#include "widgets/TarjetaMenu.h"

#include <QAccessible>
#include <QLabel>
#include <QTabBar>

#include <functional>

using namespace apoyo;

namespace {

const UserModel conTodo = usuarioDe("vendedor", 7,
                                    {"ventas_del_dia", "registrar_sorteo", "numeros_populares", "reportes_pv",
                                     "proximos_sorteos", "clientes_ganadores", "caja_del_dia", "configuracion",
                                     "clientes"});

// The names of the accessible descendants of `i` whose object is a W, in tree order.
template<typename W>
QStringList enArbol(QAccessibleInterface *i) {
    QStringList n;
    if (!i)
        return n;
    if (qobject_cast<W *>(i->object()))
        n << i->text(QAccessible::Name);
    for (int k = 0; k < i->childCount(); ++k)
        n << enArbol<W>(i->child(k));
    return n;
}

}  // namespace

class ArbolAccesibleShell : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        responderConMuestras();
    }
};

TEST_F(ArbolAccesibleShell, EveryControlOfTheLoginAndTheMenuHasAName) {
    struct Caso {
        const char *nombre;
        std::function<Pantalla *()> crear;
        QSize tam;
    };
    const QList<Caso> casos = {
        {"lottery login", [] { return new LoginScreen(AppFlavor::quimora); }, {1250, 800}},
        {"indicators login", [] { return new LoginScreen(AppFlavor::indicadores); }, {1250, 800}},
        {"login, narrow", [] { return new LoginScreen(AppFlavor::quimora); }, {420, 800}},
        {"menu as a grid", [] { return new QuimoraMenuScreen(conTodo); }, {1250, 800}},
        {"menu as a list", [] { return new QuimoraMenuScreen(conTodo); }, {500, 800}},
        {"menu of the Master user", [] { return new QuimoraMenuScreen(usuarioDe("administrador", 1)); }, {900, 700}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nav->resize(c.tam);
        reemplazarTodo(c.crear());
        // The window takes its new size on its own time; the screen is laid
        // out for it (the menu picks its arrangement) once it spans it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->actual()->width() == c.tam.width(); }, 5000))
            << nav->actual()->width();
        // The tree as it stands once the menu's sale screen has its data.
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());
    }
}

TEST_F(ArbolAccesibleShell, ALoginFieldWithoutANameIsReported) {
    auto *login = new LoginScreen(AppFlavor::quimora);
    mostrar(login);
    ASSERT_EQ(sinNombreAccesible(nav.get()), QStringList());
    // Without its own name and without the label that names it.
    QWidget *usuario = porNombre<QWidget>(login, QStringLiteral("Usuario"));
    usuario->setAccessibleName(QString());
    for (QLabel *l : login->findChildren<QLabel *>())
        if (l->buddy() == usuario)
            l->setBuddy(nullptr);
    const QStringList faltan = sinNombreAccesible(nav.get());
    ASSERT_EQ(faltan.size(), 1);
    EXPECT_TRUE(faltan.first().contains(QStringLiteral("QLineEdit"))) << faltan.first().toStdString();
}

TEST_F(ArbolAccesibleShell, MenuTabsAndTilesReadAsTheyStand) {
    auto *menu = new QuimoraMenuScreen(conTodo);
    mostrar(menu);
    ASSERT_TRUE(esperarReposo());
    QAccessibleInterface *pestanas = QAccessible::queryAccessibleInterface(menu->pestanas());
    ASSERT_EQ(pestanas->role(), QAccessible::PageTabList);
    ASSERT_GE(pestanas->childCount(), 2);
    EXPECT_EQ(pestanas->child(0)->text(QAccessible::Name), "MENÚ");
    EXPECT_TRUE(pestanas->child(0)->state().selected);
    EXPECT_EQ(pestanas->child(1)->text(QAccessible::Name), "JUGAR");
    EXPECT_FALSE(pestanas->child(1)->state().selected);

    QStringList titulos;
    for (const MenuItem &m : menu->entradas())
        titulos << m.titulo;
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(menu);
    ASSERT_EQ(enArbol<TarjetaMenu>(raiz), titulos);
    // A tile under the mouse rises above its neighbours; the tree keeps the screen's order.
    QList<TarjetaMenu *> tarjetas = menu->findChildren<TarjetaMenu *>();
    ASSERT_GT(tarjetas.size(), 2);
    tarjetas.first()->raise();
    EXPECT_EQ(enArbol<TarjetaMenu>(raiz), titulos);
}
