// The dialogs of the street-vendor screens, opened on the sample replies, as
// assistive technology meets them: every control named and reached, every
// figure read, and the vendor's check boxes doing through their
// accessibility action what a click does.
#include "ApoyoAfiliados.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "afiliados/RegistroVentasScreen.h"
#include "comun/RevisionDialogos.h"

#include <QToolButton>

using namespace apoyo;
using namespace afiliados;

namespace {

// Declared ahead of its definition because the alias below names it as a template argument, and
// the fixture then derives from `WithParamInterface` of that same alias.
class ArbolDialogosAfiliados;
using Dialogo = DialogoDeCarpeta<ArbolDialogosAfiliados>;

// Each test parameter is a `Dialogo`, built from a case name and a function that takes this
// fixture and returns the dialog it opened, or `nullptr` when the sample data leave nothing to
// open it on.
class ArbolDialogosAfiliados : public ConAfiliados, public ::testing::WithParamInterface<Dialogo> {
public:
    using ConNavegador::abrirEnLugar;
    // What the coordinators' screen opens for its first vendor, or for none.
    QDialog *enEquipos(const std::function<void(CoordinadoresVendedoresScreen *, const VendedorAfiliado &)> &abrir) {
        // Opens the coordinators' screen in place of the current one. With no vendors loaded it
        // returns `nullptr` before calling `abrir`, so vendor-specific openers never run on an
        // empty team.
        auto *p = abrirEnLugar(new CoordinadoresVendedoresScreen);
        if (p->vendedores().isEmpty())
            return nullptr;
        abrir(p, p->vendedores().first());
        return dialogoAlFrente();
    }
    // What the first sample week's detail opens.
    QDialog *enPlanilla(const std::function<void(DetallePlanillaScreen *)> &abrir) {
        // Builds the detail screen from entry 0 of the sample weekly-sheet listing's `data`, the
        // same reply the sheets screen would receive.
        const Json lista = json(leerMuestra("planillas_crud.php.accion=listar.json"));
        auto *p = abrirEnLugar(new DetallePlanillaScreen(afiliados::PlanillaSemanal::fromJson(lista["data"][0])));
        abrir(p);
        return dialogoAlFrente();
    }
};

// One entry per dialog the street-vendor screens can raise. Openers marked `-> QDialog *` return
// `nullptr` explicitly when their list is empty; the others return whatever `dialogoAlFrente`
// finds.
std::vector<Dialogo> dialogos() {
    using V = const VendedorAfiliado &;
    using E = CoordinadoresVendedoresScreen *;
    return {
        {"Coordinador", [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V) { p->mostrarDialogoCoordinador(); }); }},
        {"EditarCoordinador",
         [](ArbolDialogosAfiliados &f) {
             // The edit and delete coordinator cases ignore the vendor argument and act on the
             // first coordinator of the loaded list.
             return f.enEquipos([](E p, V) { p->mostrarDialogoCoordinador(p->coordinadores().first()); });
         }},
        {"EliminarCoordinador",
         [](ArbolDialogosAfiliados &f) {
             return f.enEquipos([](E p, V) { p->confirmarEliminarCoordinador(p->coordinadores().first()); });
         }},
        {"Vendedor", [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V) { p->mostrarDialogoVendedor(); }); }},
        {"EditarVendedor",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->mostrarDialogoVendedor(v); }); }},
        {"LimitePago",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->mostrarDialogoLimitePago(v); }); }},
        {"CambiarEquipo",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->mostrarDialogoCambiarEquipo(v); }); }},
        {"EliminarVendedor",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->confirmarEliminarVendedor(v); }); }},
        {"OtorgarPrestamo",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->mostrarDialogoOtorgarPrestamo(v); }); }},
        {"PrestamosVendedor",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->verPrestamosPorVendedor(v); }); }},
        {"ActivarVendedor",
         [](ArbolDialogosAfiliados &f) { return f.enEquipos([](E p, V v) { p->confirmarToggleActivo(v); }); }},
        {"RegistroVenta",
         [](ArbolDialogosAfiliados &f) {
             // Opens the sales screen and then its new-sale form, which needs no existing record.
             auto *p = f.abrirEnLugar(new RegistroVentasScreen);
             p->mostrarDialogoRegistroVenta();
             return dialogoAlFrente();
         }},
        {"EditarVenta",
         [](ArbolDialogosAfiliados &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new RegistroVentasScreen);
             // No sales in the samples means there is no record to edit, so the case yields no
             // dialog.
             if (p->ventas().isEmpty())
                 return nullptr;
             p->mostrarDialogoRegistroVenta(p->ventas().first());
             return dialogoAlFrente();
         }},
        {"EliminarVenta",
         [](ArbolDialogosAfiliados &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new RegistroVentasScreen);
             if (p->ventas().isEmpty())
                 return nullptr;
             p->confirmarEliminarVenta(p->ventas().first());
             return dialogoAlFrente();
         }},
        {"GenerarPlanilla",
         [](ArbolDialogosAfiliados &f) {
             auto *p = f.abrirEnLugar(new PlanillasSemanalesScreen);
             p->mostrarDialogoGenerarPlanilla();
             return dialogoAlFrente();
         }},
        {"EliminarPlanilla",
         [](ArbolDialogosAfiliados &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new PlanillasSemanalesScreen);
             // Deleting needs an existing sheet, so an empty list yields no dialog.
             if (p->planillas().isEmpty())
                 return nullptr;
             p->confirmarEliminar(p->planillas().first());
             return dialogoAlFrente();
         }},
        {"CerrarPlanilla",
         [](ArbolDialogosAfiliados &f) { return f.enPlanilla([](DetallePlanillaScreen *p) { p->confirmarCerrarPlanilla(); }); }},
        {"RegistrarEntrega",
         [](ArbolDialogosAfiliados &f) {
             return f.enPlanilla([](DetallePlanillaScreen *p) {
                 // The delivery form is reached the way a user reaches it, through the tool button
                 // named `entrega_0`. When no such button exists nothing is clicked, and the case
                 // returns whatever dialog is on top.
                 if (auto *b = p->findChild<QToolButton *>(QStringLiteral("entrega_0")))
                     b->click();
             });
         }},
        {"RegistrarRecibo",
         [](ArbolDialogosAfiliados &f) {
             return f.enPlanilla([](DetallePlanillaScreen *p) {
                 // Same path as the delivery case, through the button named `recibo_0`.
                 if (auto *b = p->findChild<QToolButton *>(QStringLiteral("recibo_0")))
                     b->click();
             });
         }},
        {"AjusteRetiroSorteo",
         [](ArbolDialogosAfiliados &f) { return f.enPlanilla([](DetallePlanillaScreen *p) { p->mostrarDialogoAjusteRetiro(0); }); }},
        {"AjustesRetirosSorteo",
         [](ArbolDialogosAfiliados &f) { return f.enPlanilla([](DetallePlanillaScreen *p) { p->verAjustesRetirosSorteo(0); }); }},
    };
}

}  // namespace

// Registers the parameterised suite named `Afiliados` over `dialogos()`, with this fixture and the
// navigator widget.
ARBOL_DE_DIALOGOS(Afiliados, ArbolDialogosAfiliados, dialogos, nav.get());
