#include "ApoyoAlmacen.h"

#include "almacen/AlmacenMenuScreen.h"
#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/SucursalReporteScreen.h"
#include "almacen/SucursalesScreen.h"
#include "servidor/Desenlace.h"
#include "indicadores/IndicadoresMenuScreen.h"
#include "shell/Rutas.h"

#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

using namespace almacen;
using namespace almacen_prueba;

namespace {

// ---------- Menu -----------------------------------------------------------

class MenuAlmacen : public PantallaAlmacen {};

// The option titles and their order are checked before any reply is loaded. Each option must open
// its screen one level deep, and that screen is closed before the next one opens.
TEST_F(MenuAlmacen, SeisOpcionesQueAbrenSuPantalla) {
    auto *menu = abrir(new AlmacenMenuScreen(usuarioDe("administrador", 4)));
    QStringList titulos;
    for (OpcionCard *c : menu->opciones())
        titulos << c->titulo();
    EXPECT_EQ(titulos, (QStringList{"Insumos", "Distribuir", "Historial", "Sucursales", "Mapeos", "Reportes"}));
    EXPECT_TRUE(apoyo::sinNombreAccesible(nav.get()).isEmpty()) << apoyo::sinNombreAccesible(nav.get()).join('\n').toStdString();

    // Samples are loaded only now, so the screens opened below have data to build their controls
    // from.
    cargarMuestras();
    const std::pair<const char *, const char *> destinos[] = {
        {"Insumos", "InsumosAlmacenScreen"},   {"Distribuir", "DistribuirScreen"}, {"Historial", "HistorialDistribucionesScreen"},
        {"Sucursales", "SucursalesScreen"},    {"Mapeos", "MapeosScreen"},         {"Reportes", "SucursalReporteScreen"},
    };
    for (const auto &[titulo, pantalla] : destinos) {
        SCOPED_TRACE(titulo);
        porNombre<OpcionCard>(nav.get(), QString::fromUtf8(titulo))->click();
        ASSERT_EQ(nav->profundidad(), 2);
        EXPECT_EQ(nombreDePantalla(nav->actual()), QString::fromLatin1(pantalla));
        // Every warehouse screen names its controls, those it builds from its loads too.
        ASSERT_TRUE(esperarReposo());
        EXPECT_TRUE(apoyo::sinNombreAccesible(nav->actual()).isEmpty())
            << apoyo::sinNombreAccesible(nav->actual()).join('\n').toStdString();
        nav->cerrar(nav->actual());
    }
    // An unknown option title navigates nowhere, and the menu stays alone on the stack.
    menu->_navegar(QStringLiteral("Otra"));
    EXPECT_EQ(nav->profundidad(), 1);
}

// Widths map to columns as 320 to 1, 600 to 2, and 900 and 1400 to 3. At every one of these
// widths, the grid stays no wider than 868.
TEST_F(MenuAlmacen, ColumnasSegunElAnchoDeLaVentana) {
    auto *menu = abrir(new AlmacenMenuScreen(usuarioDe("administrador", 4)));
    const std::pair<int, int> casos[] = {{600, 2}, {900, 3}, {1400, 3}, {320, 1}};
    for (const auto &[ancho, columnas] : casos) {
        ASSERT_TRUE(redimensionar(nav.get(), ancho, 800));
        EXPECT_EQ(menu->columnas(), columnas) << ancho;
        EXPECT_LE(menu->anchoRejilla(), 868) << ancho;
    }
}

// Both lower-case admin types see the option whatever their id, while the capitalised type does
// not. A vendor with id 1 sees it. A vendor with id 5 sees it only with the almacen permission.
// The static check and the built menu must agree in every case.
TEST_F(MenuAlmacen, ElMenuDeIndicadoresOfreceAlmacenSoloACiertosUsuarios) {
    struct Caso {
        const char *tipo;
        qint64 id;
        bool almacen;
        bool ve;
    } const casos[] = {
        {"administrador", 5, false, true}, {"admin", 5, false, true},  {"Administrador", 5, false, false},
        {"vendedor", 1, false, true},      {"vendedor", 5, true, true}, {"vendedor", 5, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.id));
        const UserModel u = c.almacen ? usuarioDe(c.tipo, c.id, {"almacen"}) : usuarioDe(c.tipo, c.id);
        EXPECT_EQ(IndicadoresAppMenuScreen::puedeAlmacen(u), c.ve);
        // The menu is built but never shown; the unique_ptr frees it at the end of each iteration.
        std::unique_ptr<Pantalla> p(Rutas::indicadoresAppMenuScreen(u));
        EXPECT_EQ(porNombre<QToolButton>(p.get(), QStringLiteral("Almacén")) != nullptr, c.ve);
    }
    mostrar(Rutas::indicadoresAppMenuScreen(usuarioDe("administrador", 5)));
    porNombre<QToolButton>(nav.get(), QStringLiteral("Almacén"))->click();
    EXPECT_EQ(nombreDePantalla(nav->actual()), QStringLiteral("AlmacenMenuScreen"));
}

// ---------- Catalogue -------------------------------------------------------

class Catalogo : public PantallaAlmacen {
protected:
    // Loads the samples before opening, then waits for the first load, so the model holds all five
    // sample supplies.
    InsumosAlmacenScreen *abrirCatalogo(int ancho = 1250) {
        cargarMuestras();
        auto *p = abrir(new InsumosAlmacenScreen, ancho);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        return p;
    }
    // Reads column 0 of the rows the model holds now, so it reflects the current search filter.
    QStringList nombres(InsumosAlmacenScreen *p) const {
        QStringList n;
        for (int r = 0; r < p->modelo()->rowCount(); ++r)
            n << p->modelo()->item(r, 0)->text();
        return n;
    }
};

// Searching ignores case ("HARINA") and matches the code as well as the name ("caf-"). A trailing
// space is kept, so "trigo " finds nothing where the name ends in trigo. Accents are not folded,
// so "azucar" finds nothing.
TEST_F(Catalogo, BuscaPorNombreOCodigoYMarcaLoBajo) {
    auto *p = abrirCatalogo();
    EXPECT_EQ(p->modelo()->rowCount(), 5);
    const std::pair<const char *, QStringList> busquedas[] = {
        {"", {"Aceite vegetal", "Harina de trigo", "Azúcar", "Vasos desechables", "Café molido"}},
        {"HARINA", {"Harina de trigo"}},
        {"caf-", {"Café molido"}},
        {"aceite ", {"Aceite vegetal"}},
        {"trigo ", {}},
        {"azucar", {}},
    };
    for (const auto &[texto, esperados] : busquedas) {
        p->busqueda()->setText(QString::fromUtf8(texto));
        EXPECT_EQ(nombres(p), esperados) << texto;
    }
    p->busqueda()->clear();
    // Sugar (4 of 5) is low; cups with no minimum are not.
    const QStandardItemModel *m = p->modelo();
    // Row 2 holds 4 against a minimum of 5 and is highlighted. Row 3 has no minimum and is not.
    EXPECT_TRUE(m->item(2, 0)->data(RolResaltado).toBool());
    EXPECT_FALSE(m->item(3, 0)->data(RolResaltado).toBool());
    // Stock shows a thousands separator and one decimal.
    EXPECT_EQ(m->item(1, 3)->text(), QStringLiteral("1,234.5"));
    // An empty code still shows its label in the subtitle.
    EXPECT_EQ(m->item(3, 0)->data(RolSubtitulo).toString(), QStringLiteral("unid • Cód: "));
    EXPECT_EQ(m->item(2, 0)->data(RolDerechaPequena).toString(), QStringLiteral("mín: 5"));
}

TEST_F(Catalogo, EntradaDeStockUnaVezYSoloConCantidadPositiva) {
    auto *p = abrirCatalogo();
    const InsumoAlmacen azucar = p->insumos().at(2);
    p->_abrirEntrada(azucar);
    auto *d = qobject_cast<EntradaStockDialog *>(esperarDialogo(QStringLiteral("EntradaStockDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty());
    EXPECT_EQ(d->cantidad()->accessibleName(), QStringLiteral("Cantidad a agregar (kg)"));
    // Zero, negative, non-numeric and empty quantities are each refused without a request, and the
    // dialog stays open.
    for (const char *malo : {"0", "-2", "abc", ""}) {
        d->cantidad()->setText(QString::fromLatin1(malo));
        d->agregar()->click();
    }
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(a("insumos_crud.php").size() == 1);  // the load only
    EXPECT_TRUE(d->isVisible());

    // The entry's reply is held, so the second press below happens while the first request is
    // still open.
    auto entrada = retener("insumos_crud.php", R"({"success": true})");
    d->cantidad()->setText(QStringLiteral(" 12.5 "));
    d->agregar()->click();
    // The button is disabled while the reply is held, so this press sends nothing. Exactly one
    // POST is counted after the release.
    d->agregar()->click();  // a second press while the first runs
    ASSERT_TRUE(esperarRetenidas(*entrada));
    EXPECT_FALSE(d->agregar()->isEnabled());
    EXPECT_TRUE(d->isVisible());
    entrada->abrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("insumos_crud.php").size() >= 3; }, 5000));
    ASSERT_TRUE(esperarReposo());
    const auto peticiones = a("insumos_crud.php");
    int entradas = 0;
    for (const auto &q : peticiones)
        entradas += q.metodo == "POST";
    EXPECT_EQ(entradas, 1);
    // Index 0 is the catalogue load, so the entry is request 1. Id 3 is the supply at row 2, and
    // the trimmed text " 12.5 " is sent as the number 12.5.
    EXPECT_EQ(json(peticiones.at(1).cuerpo), json(R"({"accion":"entrada","id":3,"cantidad":12.5})"));
    // Closed, and the catalogue loaded again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<EntradaStockDialog *>(); }, 5000));
    // The last request is the reload after the entry.
    EXPECT_EQ(peticiones.back().metodo, "GET");
}

// A cut reply leaves unknown whether the entry was booked. The test expects an error shown in the
// dialog and a reload: load, entry and reload make 3 requests.
TEST_F(Catalogo, UnaEntradaFallidaPideRevisarElStockYRecarga) {
    auto *p = abrirCatalogo();
    p->_abrirEntrada(p->insumos().at(0));
    auto *d = qobject_cast<EntradaStockDialog *>(esperarDialogo(QStringLiteral("EntradaStockDialog")));
    ASSERT_NE(d, nullptr);
    Respuesta cortada = Respuesta::json(R"({"success": true})");
    // The reply body is cut off partway, so reading it fails even though the response claims
    // success.
    cortada.cortarCuerpo = true;
    servidor->encolar(ruta("insumos_crud.php"), cortada);
    d->cantidad()->setText(QStringLiteral("3"));
    d->agregar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->error()->isVisible(); }, 5000));
    EXPECT_TRUE(d->error()->text().startsWith(QStringLiteral("Error: ")));
    // A reply lost halfway may have booked the entry: the sentence to check
    // before repeating ends the message.
    EXPECT_TRUE(d->error()->text().endsWith(QStringLiteral(". Revisa el stock antes de repetir la entrada.")));
    // Offered again once the reload it started has answered.
    EXPECT_TRUE(QTest::qWaitFor([d] { return d->agregar()->isEnabled(); }));
    // The catalogue reloads what the entry may have changed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("insumos_crud.php").size() == 3; }, 5000));
    EXPECT_EQ(a("insumos_crud.php").back().metodo, "GET");
}

// Editing the supply with a minimum of 0 must show "0.0", and a new supply must show "0". The
// refused save keeps the dialog open with its button disabled until the reply comes.
TEST_F(Catalogo, FormularioDeInsumo) {
    auto *p = abrirCatalogo();
    // Editing a supply whose minimum is 0 shows 0.0; a new one shows 0.
    p->_abrirFormulario(p->insumos().at(3));
    auto *d = qobject_cast<FormularioInsumoDialog *>(esperarDialogo(QStringLiteral("FormularioInsumoDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Editar Insumo"));
    EXPECT_EQ(d->stockMinimo()->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty());
    // A refusal keeps the dialog open; the button waits for the reply.
    auto rechazo = retener("insumos_crud.php", R"({"success": false})");
    d->nombre()->setText(QStringLiteral("  Vasos 12 oz "));
    // A minimum that is not a number is sent as 0.0, and the name is sent trimmed.
    d->stockMinimo()->setText(QStringLiteral("x"));
    d->guardar()->click();
    ASSERT_TRUE(esperarRetenidas(*rechazo));
    EXPECT_FALSE(d->guardar()->isEnabled());
    d->guardar()->click();
    rechazo->abrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->guardar()->isEnabled(); }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(d->isVisible());
    // Load plus one PUT: the press made while the button was disabled sent nothing.
    ASSERT_EQ(a("insumos_crud.php").size(), 2u);
    EXPECT_EQ(a("insumos_crud.php").at(1).metodo, "PUT");
    EXPECT_EQ(json(a("insumos_crud.php").at(1).cuerpo),
              json(R"({"id":4,"nombre":"Vasos 12 oz","unidad":"unid","codigo":"","stock_minimo":0.0,"activo":1})"));
    ASSERT_TRUE(hastaQueSeVaya(d, [d] { d->reject(); }));

    p->_abrirFormulario();
    d = qobject_cast<FormularioInsumoDialog *>(esperarDialogo(QStringLiteral("FormularioInsumoDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Nuevo Insumo"));
    EXPECT_EQ(d->stockMinimo()->text(), QStringLiteral("0"));
    d->nombre()->setText(QStringLiteral("Sal"));
    d->guardar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<FormularioInsumoDialog *>(); }, 5000));
    // A new supply adds a POST at index 2 and a reload at index 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("insumos_crud.php").size() == 4; }, 5000));
    EXPECT_EQ(a("insumos_crud.php").at(2).metodo, "POST");
}

// The catalogue is opened without samples, so its only reply is not JSON.
TEST_F(Catalogo, UnaCargaFallidaDejaElIndicadorYActualizarReintenta) {
    responderA("insumos_crud.php", "no es json");
    auto *p = abrir(new InsumosAlmacenScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("insumos_crud.php").size() == 1; }, 5000));
    // The failed load has been read and the indicator stays.
    ASSERT_TRUE(esperarReposo());
    // After reading the bad reply, the screen keeps its loading indicator instead of showing an
    // empty list.
    EXPECT_TRUE(p->cargando());
    responderA("insumos_crud.php", R"([{"id": 1, "nombre": "Sal"}])");
    // Actualizar sends a new load, which now gets a one-supply reply.
    porNombre<QToolButton>(nav.get(), QStringLiteral("Actualizar"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    EXPECT_EQ(p->insumos().size(), 1);
}

// ---------- Branches --------------------------------------------------------

class Sucursales : public PantallaAlmacen {};

// One of the three sample branches is inactive, and the card list shows one Inactiva chip for it.
TEST_F(Sucursales, InactivaConSuChipYGuardadoQueEsperaLaRespuesta) {
    cargarMuestras();
    auto *p = abrir(new SucursalesScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    EXPECT_EQ(p->sucursales().size(), 3);
    const QStringList t = textos(p->listaTarjetas());
    EXPECT_EQ(t.count(QStringLiteral("Inactiva")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("BD: tavendra_3")));

    porNombre<QToolButton>(nav.get(), QStringLiteral("Editar Tavendra Playa"))->click();
    auto *d = qobject_cast<FormularioSucursalDialog *>(esperarDialogo(QStringLiteral("FormularioSucursalDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Editar Sucursal"));
    d->nombre()->setText(QStringLiteral(" Playa "));
    // Earlier requests are forgotten, so the save is at index 0 and the reload at index 1.
    servidor->olvidarPeticiones();
    auto guardado = retener("sucursales_crud.php", R"({"success": true})");
    d->guardar()->click();
    // The second press comes while the save is held, so it finds the button disabled and sends
    // nothing.
    d->guardar()->click();
    // Until the reply comes the dialog stays, and the second press sent nothing.
    ASSERT_TRUE(esperarRetenidas(*guardado));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->guardar()->isEnabled());
    guardado->abrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<FormularioSucursalDialog *>(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("sucursales_crud.php").size() == 2; }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(a("sucursales_crud.php").size(), 2u);
    EXPECT_EQ(a("sucursales_crud.php").at(0).metodo, "PUT");
    // The name is sent trimmed, along with the branch's id, database name and active flag.
    EXPECT_EQ(json(a("sucursales_crud.php").at(0).cuerpo),
              json(R"({"id":3,"nombre":"Playa","db_nombre":"tavendra_3","activo":1})"));
    EXPECT_EQ(a("sucursales_crud.php").at(1).metodo, "GET");
}

}  // namespace
