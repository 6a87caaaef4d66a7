// What assistive technology reaches in every dialog of the warehouse, opened
// with the sample replies: every control named and in the tree, every text
// read, and every check box doing through its action what a click does.
#include "ApoyoAlmacen.h"
#include "ArbolDeDialogos.h"

#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/SucursalesScreen.h"

#include <QLineEdit>
#include <QToolButton>

using namespace almacen;
using namespace almacen_prueba;

namespace {

// Runs every dialog case below through the shared dialog-tree checks. SetUp loads the sample
// replies, so each screen a case opens has data to show.
class ArbolDialogosAlmacen : public ConArbolDeDialogos<PantallaAlmacen, ArbolDialogosAlmacen> {
protected:
    void SetUp() override {
        ConArbolDeDialogos::SetUp();
        cargarMuestras();
    }
};

TEST_P(ArbolDialogosAlmacen, EveryControlIsNamedAndReachedAndEveryTextRead) { revisarArbol(); }

TEST_P(ArbolDialogosAlmacen, ASwitchToggledThroughItsActionDoesWhatAClickDoes) { revisarInterruptores(); }

InsumosAlmacenScreen *catalogoDeInsumos(ArbolDialogosAlmacen &f) { return f.pantalla(new InsumosAlmacenScreen); }

// Selects the first sample branch and waits until its mappings have loaded and the "new" action is
// enabled. Without that wait, the cases' clicks could hit a disabled action and open no dialog.
MapeosScreen *mapeosDeLaPrimera(ArbolDialogosAlmacen &f) {
    auto *p = f.pantalla(new MapeosScreen);
    p->_seleccionarSucursal(p->sucursales().at(0));
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargandoMapeos() && p->accionNuevo()->isEnabled(); }, 5000));
    return p;
}

// Each case names the dialog it expects and opens it from a fresh screen. The indexes pick rows of
// the sample replies, so they depend on the sample data.
const CasoDeDialogo<ArbolDialogosAlmacen> dialogosDeAlmacen[] = {
    {"NuevoInsumo", [](ArbolDialogosAlmacen &f) { catalogoDeInsumos(f)->_abrirFormulario(); }},
    {"EditarInsumo", [](ArbolDialogosAlmacen &f) {
         auto *p = catalogoDeInsumos(f);
         p->_abrirFormulario(p->insumos().at(3));
     }},
    {"EntradaStock", [](ArbolDialogosAlmacen &f) {
         auto *p = catalogoDeInsumos(f);
         p->_abrirEntrada(p->insumos().at(2));
     }},
    {"NuevaSucursal", [](ArbolDialogosAlmacen &f) {
         f.pantalla(new SucursalesScreen)->_abrirFormulario();
     }},
    {"EditarSucursal", [](ArbolDialogosAlmacen &f) {
         auto *p = f.pantalla(new SucursalesScreen);
         p->_abrirFormulario(p->sucursales().at(0));
     }},
    {"NuevoMapeo", [](ArbolDialogosAlmacen &f) { mapeosDeLaPrimera(f)->accionNuevo()->click(); }},
    {"ConfirmarImportacion", [](ArbolDialogosAlmacen &f) { mapeosDeLaPrimera(f)->accionImportar()->click(); }},
    {"ConfirmarDistribucion", [](ArbolDialogosAlmacen &f) {
         // A quantity of 2.5 in row 1 gives _distribuir something to confirm, which opens the
         // confirmation dialog.
         auto *p = f.pantalla(new DistribuirScreen(usuarioDe("administrador", 9)));
         p->cantidad(1)->setText(QStringLiteral("2.5"));
         p->_distribuir();
     }},
    {"FechaDeDistribucion", [](ArbolDialogosAlmacen &f) {
         // Opens the date picker that the date-of-distribution case checks.
         f.pantalla(new HistorialDistribucionesScreen)->_elegirFecha(true);
     }},
};

// nombreDeCaso names each instance after its case, so a failure shows which dialog failed.
INSTANTIATE_TEST_SUITE_P(Todos, ArbolDialogosAlmacen, ::testing::ValuesIn(dialogosDeAlmacen),
                         nombreDeCaso<ArbolDialogosAlmacen>);

}  // namespace
