// The writes of the warehouse, for the table of every write.
//
// Several warehouse writes post to the same script their screen reloads
// from (the catalogue is read and written at insumos_crud.php): their rows
// name which requests are the write, by its method and a text only its body
// carries.
#include "escrituras/TablaEscrituras.h"

#include "almacen/DistribuirScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/PiezasAlmacen.h"
#include "almacen/SucursalesScreen.h"
#include "servidor/Desenlace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace almacen;

namespace {

// The requests sent with `metodo` whose body carries `marca` ("" for any body).
std::function<bool(const prueba::PeticionRegistrada &)> porMetodo(std::string metodo, std::string marca = {}) {
    // The predicate copies both strings into the lambda, so it stays valid after this call
    // returns. A request matches only when its method equals `metodo` exactly and `marca` occurs
    // anywhere in its body. For example, porMetodo("POST", "\"Sal\"") accepts a POST whose body
    // holds the quoted name and rejects a PUT with the same body.
    return [metodo, marca](const prueba::PeticionRegistrada &p) {
        return p.metodo == metodo && p.cuerpo.find(marca) != std::string::npos;
    };
}

// Returns the first child of type D under the navigator that is currently visible, or nullptr.
// Hidden instances of the same dialog type are skipped, so only a dialog that is on screen counts.
template<typename D>
D *dialogo(MesaEscrituras &m) {
    for (D *d : m.navegador()->findChildren<D *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// Clicks only a button that exists and is visible. This lets a route pass straight in the result
// of a lookup that found nothing, or a button the held write has hidden; the route then sends
// nothing and does not crash.
void clic(QAbstractButton *b) {
    if (b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

// ---- Distribute -------------------------------------------------------------

void prepararDistribucion(MesaEscrituras &m) {
    // Every prepare step sizes the navigator to 1250×800 before showing its screen, so each row
    // starts from the same window size.
    m.navegador()->resize(1250, 800);
    m.mostrar(new DistribuirScreen(administrador()));
    // The ASSERT_* macros return from this void function on failure, so the steps after a failed
    // wait never touch a screen that did not load.
    ASSERT_TRUE(apoyo::esperarReposo());
    auto *p = pantalla<DistribuirScreen>(m);
    ASSERT_NE(p, nullptr);
    // The distribution needs at least one supply listed. Typing 2 into the first supply's quantity
    // gives the Distribuir button something to send.
    ASSERT_FALSE(p->insumos().isEmpty());
    p->cantidad(p->insumos().first().id)->setText(QStringLiteral("2"));
}

void confirmarDistribucion(MesaEscrituras &m) {
    pantalla<DistribuirScreen>(m)->botonDistribuir()->click();
    // Waits for the confirmation dialog by its object name. The final click goes through clic, so
    // a missing or hidden "Distribuir" button sends nothing.
    QDialog *c = m.esperarDialogo(QStringLiteral("ConfirmarDistribucion"));
    ASSERT_NE(c, nullptr);
    clic(botonDe(c, QStringLiteral("Distribuir")));
}

// ---- Mappings -----------------------------------------------------------------

void prepararMapeos(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new MapeosScreen);
    ASSERT_TRUE(apoyo::esperarReposo());
    auto *p = pantalla<MapeosScreen>(m);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->sucursales().isEmpty());
    // Choosing the first branch starts loading its mappings. The second wait and the
    // cargandoMapeos check make sure that load has finished before any import or mapping action
    // runs.
    p->_seleccionarSucursal(p->sucursales().first());
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_FALSE(p->cargandoMapeos());
}

void confirmarImportacion(MesaEscrituras &m) {
    // The import button is clicked only while it is enabled, but the dialog is awaited either way.
    // A disabled button therefore shows up as a failed ASSERT on the missing ConfirmarImportacion
    // dialog.
    QToolButton *importar = pantalla<MapeosScreen>(m)->accionImportar();
    if (importar->isEnabled())
        importar->click();
    QDialog *c = m.esperarDialogo(QStringLiteral("ConfirmarImportacion"));
    ASSERT_NE(c, nullptr);
    clic(botonDe(c, QStringLiteral("Importar")));
}

void abrirNuevoMapeo(MesaEscrituras &m) {
    // Opens "Nuevo Mapeo" and picks index 0 in both combos, so the dialog has a warehouse/branch
    // pair to save. When no dialog shows, the combos are left alone and the caller's ASSERT or
    // clic deals with it.
    clic(pantalla<MapeosScreen>(m)->accionNuevo());
    if (auto *d = dialogo<NuevoMapeoDialog>(m)) {
        d->insumoAlmacen()->setCurrentIndex(0);
        d->insumoSucursal()->setCurrentIndex(0);
    }
}

// ---- Catalogue and branches ---------------------------------------------------------

void prepararCatalogo(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new InsumosAlmacenScreen);
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_FALSE(pantalla<InsumosAlmacenScreen>(m)->insumos().isEmpty());
}

void abrirEntrada(MesaEscrituras &m) {
    auto *p = pantalla<InsumosAlmacenScreen>(m);
    // Opens the stock entry dialog for the first catalogue item and types 12.5 as the quantity.
    // Its request is told apart from the catalogue reloads by the "\"entrada\"" text in the body.
    p->_abrirEntrada(p->insumos().first());
    if (auto *d = dialogo<EntradaStockDialog>(m))
        d->cantidad()->setText(QStringLiteral("12.5"));
}

void abrirNuevoInsumo(MesaEscrituras &m) {
    pantalla<InsumosAlmacenScreen>(m)->_abrirFormulario();
    if (auto *d = dialogo<FormularioInsumoDialog>(m)) {
        d->nombre()->setText(QStringLiteral("Sal"));
        d->unidad()->setText(QStringLiteral("kg"));
    }
}

void prepararSucursales(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new SucursalesScreen);
    ASSERT_TRUE(apoyo::esperarReposo());
}

void abrirNuevaSucursal(MesaEscrituras &m) {
    pantalla<SucursalesScreen>(m)->_abrirFormulario();
    if (auto *d = dialogo<FormularioSucursalDialog>(m)) {
        // "tavendra_4" is the text the new-branch row's predicate requires in the POST body. This
        // keeps requests to sucursales_crud.php that lack it from counting as this write.
        d->nombre()->setText(QStringLiteral("Tavendra Sur"));
        d->dbNombre()->setText(QStringLiteral("tavendra_4"));
    }
}

// Cancelar, Escape and the close box on the dialog, then the same dialog
// opened again (by `abrir`) and confirmed.
RutaRepetida cerrarYReabrir(void (*abrir)(MesaEscrituras &), QPushButton *(*confirmar)(MesaEscrituras &)) {
    // The route presses Cancelar on the visible dialog, then uses cerrarDialogo to take the Escape
    // and close-box paths. It then reopens the dialog with `abrir` and clicks the button
    // `confirmar` returns. Both function pointers are captured by value. Because the last click
    // goes through clic, a dialog that fails to reopen makes the route send nothing.
    return {"Cancelar, Escape o cerrar, y volver a abrir", [abrir, confirmar](MesaEscrituras &m) {
                clic(botonDe(m.dialogoVisible(), QStringLiteral("Cancelar")));
                m.cerrarDialogo();
                abrir(m);
                clic(confirmar(m));
            }};
}

// Each of these four returns the visible dialog's button, or nullptr when that dialog is not
// shown. The rows' confirming steps call ->click() on the result directly and rely on the prepare
// step's ASSERT that the dialog is open.
QPushButton *agregarEntrada(MesaEscrituras &m) {
    auto *d = dialogo<EntradaStockDialog>(m);
    return d ? d->agregar() : nullptr;
}
QPushButton *guardarInsumo(MesaEscrituras &m) {
    auto *d = dialogo<FormularioInsumoDialog>(m);
    return d ? d->guardar() : nullptr;
}
QPushButton *guardarSucursal(MesaEscrituras &m) {
    auto *d = dialogo<FormularioSucursalDialog>(m);
    return d ? d->guardar() : nullptr;
}
QPushButton *guardarMapeo(MesaEscrituras &m) {
    auto *d = dialogo<NuevoMapeoDialog>(m);
    return d ? d->guardar() : nullptr;
}

// The first item's "Editar Insumo", its name changed.
void abrirEdicionInsumo(MesaEscrituras &m) {
    auto *p = pantalla<InsumosAlmacenScreen>(m);
    // Opens the first catalogue item for editing and renames it to "Sal fina". The edit row
    // matches its request only by the PUT method.
    p->_abrirFormulario(p->insumos().first());
    if (auto *d = dialogo<FormularioInsumoDialog>(m))
        d->nombre()->setText(QStringLiteral("Sal fina"));
}

// The first branch's "Editar Sucursal", its database renamed.
void abrirEdicionSucursal(MesaEscrituras &m) {
    auto *p = pantalla<SucursalesScreen>(m);
    // Opens the first branch for editing and changes its database name to "tavendra_9". The row
    // matches any PUT, since a branch edit is sent with that method.
    p->_abrirFormulario(p->sucursales().first());
    if (auto *d = dialogo<FormularioSucursalDialog>(m))
        d->dbNombre()->setText(QStringLiteral("tavendra_9"));
}

}  // namespace

// Each row gives, in order: a title, the script the write posts to, a prepare step, the confirming
// step, the routes that try to send it again, and the scripts the screen reloads from. Rows whose
// write shares its script with a reload add a predicate to pick the write's own requests.
// ofrecidaPor takes the labels of the controls that offer the write, and conAvisoPropio takes a
// row's own message text.
std::vector<FilaEscritura> escriturasAlmacen() {
    return {
        FilaEscritura{
            "Distribuir Insumos · Distribuir",
            "almacen/distribuir.php",
            prepararDistribucion,
            confirmarDistribucion,
            {
                {"Distribuir otra vez",
                 [](MesaEscrituras &m) {
                     // This route clicks Distribuir again and confirms whatever dialog becomes
                     // visible, so a second confirmation would go out if the button still worked.
                     clic(pantalla<DistribuirScreen>(m)->botonDistribuir());
                     if (QDialog *c = m.dialogoVisible())
                         clic(botonDe(c, QStringLiteral("Distribuir")));
                 }},
                {"Otra sucursal",
                 [](MesaEscrituras &m) {
                     // This route only expects the branch selector to be disabled after the write
                     // is confirmed; it sends nothing itself.
                     auto *s = pantalla<DistribuirScreen>(m)->selectorSucursal();
                     EXPECT_FALSE(s->isEnabled());
                 }},
            },
            {"almacen/sucursales_crud.php", "almacen/insumos_crud.php"},
        }.ofrecidaPor({QStringLiteral("Distribuir")})
            .conAvisoPropio(QStringLiteral(". Revisa el historial antes de enviar de nuevo.")),
        FilaEscritura{
            "Mapeos de Insumos · Importar desde sucursal",
            "almacen/importar_insumos.php",
            prepararMapeos,
            confirmarImportacion,
            {
                {"Importar otra vez",
                 [](MesaEscrituras &m) {
                     // This route clicks the import action again and confirms any dialog it opens,
                     // using the same "Importar" label as the first confirmation.
                     clic(pantalla<MapeosScreen>(m)->accionImportar());
                     if (QDialog *c = m.dialogoVisible())
                         clic(botonDe(c, QStringLiteral("Importar")));
                 }},
                {"Importar insumos en el panel vacío",
                 [](MesaEscrituras &m) { clic(pantalla<MapeosScreen>(m)->botonImportarVacio()); }},
            },
            {"almacen/mappings_crud.php"},
        }.ofrecidaPor({QStringLiteral("Importar desde sucursal"), QStringLiteral("Importar")}),
        FilaEscritura{
            "Insumos — Almacén · Entrada de stock · Agregar",
            "almacen/insumos_crud.php",
            [](MesaEscrituras &m) {
                // The ASSERT ends the prepare step when the entry dialog did not open. The
                // confirming step dereferences agregarEntrada without a null check, so this check
                // must come first.
                prepararCatalogo(m);
                abrirEntrada(m);
                ASSERT_NE(dialogo<EntradaStockDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { agregarEntrada(m)->click(); },
            {
                {"Agregar otra vez", [](MesaEscrituras &m) { clic(agregarEntrada(m)); }},
                {"Enter en la cantidad",
                 [](MesaEscrituras &m) {
                     // Pressing Enter in the quantity field is the keyboard path to the same
                     // Agregar write.
                     if (auto *d = dialogo<EntradaStockDialog>(m))
                         m.enter(d->cantidad());
                 }},
                cerrarYReabrir(abrirEntrada, agregarEntrada),
            },
            {"almacen/insumos_crud.php"},
            porMetodo("POST", "\"entrada\""),
        }.ofrecidaPor({QStringLiteral("Agregar")})
            .conAvisoPropio(QStringLiteral(". Revisa el stock antes de repetir la entrada.")),
        FilaEscritura{
            "Insumos — Almacén · Nuevo insumo · Guardar",
            "almacen/insumos_crud.php",
            [](MesaEscrituras &m) {
                // Same order as the entry row: show the catalogue, open the blank form, and assert
                // the form is showing.
                prepararCatalogo(m);
                abrirNuevoInsumo(m);
                ASSERT_NE(dialogo<FormularioInsumoDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { guardarInsumo(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarInsumo(m)); }},
                cerrarYReabrir(abrirNuevoInsumo, guardarInsumo),
            },
            {"almacen/insumos_crud.php"},
            porMetodo("POST", "\"Sal\""),
        }.ofrecidaPor({QStringLiteral("Guardar"), QStringLiteral("Nuevo insumo")}),
        FilaEscritura{
            "Insumos — Almacén · Editar insumo · Guardar",
            "almacen/insumos_crud.php",
            [](MesaEscrituras &m) {
                // Opens the edit form rather than the blank one. Its write is picked out by the
                // PUT method alone.
                prepararCatalogo(m);
                abrirEdicionInsumo(m);
                ASSERT_NE(dialogo<FormularioInsumoDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { guardarInsumo(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarInsumo(m)); }},
                cerrarYReabrir(abrirEdicionInsumo, guardarInsumo),
            },
            {"almacen/insumos_crud.php"},
            porMetodo("PUT"),
        }.ofrecidaPor({QStringLiteral("Guardar"), QStringLiteral("Editar")}),
        FilaEscritura{
            "Sucursales · Nueva sucursal · Guardar",
            "almacen/sucursales_crud.php",
            [](MesaEscrituras &m) {
                // Shows the branch list, opens the blank branch form and asserts it is showing
                // before the confirming step clicks Guardar.
                prepararSucursales(m);
                abrirNuevaSucursal(m);
                ASSERT_NE(dialogo<FormularioSucursalDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { guardarSucursal(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarSucursal(m)); }},
                cerrarYReabrir(abrirNuevaSucursal, guardarSucursal),
            },
            {"almacen/sucursales_crud.php"},
            porMetodo("POST", "tavendra_4"),
        }.ofrecidaPor({QStringLiteral("Guardar"), QStringLiteral("Nueva sucursal")}),
        FilaEscritura{
            "Sucursales · Editar sucursal · Guardar",
            "almacen/sucursales_crud.php",
            [](MesaEscrituras &m) {
                // Opens the first branch for editing; the row is offered under the label "Editar
                // Tavendra Centro".
                prepararSucursales(m);
                abrirEdicionSucursal(m);
                ASSERT_NE(dialogo<FormularioSucursalDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { guardarSucursal(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarSucursal(m)); }},
                cerrarYReabrir(abrirEdicionSucursal, guardarSucursal),
            },
            {"almacen/sucursales_crud.php"},
            porMetodo("PUT"),
        }.ofrecidaPor({QStringLiteral("Guardar"), QStringLiteral("Editar Tavendra Centro")}),
        FilaEscritura{
            "Mapeos de Insumos · Nuevo Mapeo · Guardar",
            "almacen/mappings_crud.php",
            [](MesaEscrituras &m) {
                // Selects the first branch and waits for its mappings, then opens Nuevo Mapeo. The
                // POST is identified by "idinv_insumo_local" in its body, because
                // mappings_crud.php is also where the screen reloads from.
                prepararMapeos(m);
                abrirNuevoMapeo(m);
                ASSERT_NE(dialogo<NuevoMapeoDialog>(m), nullptr);
            },
            [](MesaEscrituras &m) { guardarMapeo(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarMapeo(m)); }},
                cerrarYReabrir(abrirNuevoMapeo, guardarMapeo),
            },
            {"almacen/mappings_crud.php"},
            porMetodo("POST", "idinv_insumo_local"),
        }.ofrecidaPor({QStringLiteral("Guardar"), QStringLiteral("Nuevo Mapeo")}),
        FilaEscritura{
            "Mapeos de Insumos · Eliminar mapeo",
            "almacen/mappings_crud.php",
            prepararMapeos,
            [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Eliminar Aceite vegetal")); },
            {
                {"Eliminar otra vez", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Eliminar Aceite vegetal")); }},
                {"Eliminar otro", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Eliminar Harina de trigo")); }},
            },
            {"almacen/mappings_crud.php"},
            porMetodo("DELETE"),
        }.ofrecidaPor({QStringLiteral("Eliminar Aceite vegetal")}),
    };
}
