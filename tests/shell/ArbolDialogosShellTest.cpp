// The main menu's dialogs, opened on the sample replies, as assistive
// technology meets them: every control named and reached, every text read.
#include "PantallasDeMuestra.h"

#include "comun/RevisionDialogos.h"
#include "shell/QuimoraMenuScreen.h"
#include "shell/Rutas.h"

#include <QMenu>
#include <QTabBar>
#include <QToolButton>

using namespace apoyo;

namespace {

// Declared ahead because the Dialogo alias names the fixture as its template argument, and the
// fixture itself derives from WithParamInterface<Dialogo>.
class ArbolDialogosShell;
using Dialogo = DialogoDeCarpeta<ArbolDialogosShell>;

class ArbolDialogosShell : public ConPantallasDeMuestra, public ::testing::WithParamInterface<Dialogo> {
public:
    // Scripts the open-box check to answer that no box is open. The CajaNoAbierta case calls it
    // before the menu opens, so the click on the second tab meets that reply.
    void sinCajaAbierta() {
        responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": false})");
    }
    // What the seller's menu opens.
    QDialog *enMenu(const std::function<void(QuimoraMenuScreen *)> &abrirDialogo) {
        auto *p = qobject_cast<QuimoraMenuScreen *>(Rutas::quimoraMenuScreen(usuarioMuestra("vendedor")));
        abrir(p, QSize(1366, 768));
        // Gives no dialog when opening failed fatally or the route built something other than a
        // QuimoraMenuScreen, so abrirDialogo never runs on a null screen.
        if (HasFatalFailure() || !p)
            return nullptr;
        abrirDialogo(p);
        return dialogoAlFrente();
    }
};

std::vector<Dialogo> dialogos() {
    return {
        {"CajaNoAbierta",
         [](ArbolDialogosShell &f) {
             f.sinCajaAbierta();
             return f.enMenu([](QuimoraMenuScreen *p) {
                 QTest::mouseClick(p->pestanas(), Qt::LeftButton, {}, p->pestanas()->tabRect(1).center());
             });
         }},
        {"CerrarSesion",
         [](ArbolDialogosShell &f) {
             return f.enMenu([](QuimoraMenuScreen *p) {
                 // Without an Opciones button nothing is triggered and the case finds no dialog;
                 // otherwise the first action of that button's menu is fired.
                 if (auto *opciones = porNombre<QToolButton>(p, QStringLiteral("Opciones")))
                     opciones->menu()->actions().value(0)->trigger();
             });
         }},
    };
}

}  // namespace

ARBOL_DE_DIALOGOS(Shell, ArbolDialogosShell, dialogos, nav.get());
