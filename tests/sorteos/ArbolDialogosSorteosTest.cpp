// The dialogs of the draw screens, opened on the sample replies, as
// assistive technology meets them: every control named and reached, every
// figure read.
#include "ApoyoSorteos.h"

#include "comun/RevisionDialogos.h"
#include "sorteos/LotterySettingsDialogos.h"
#include "sorteos/LotterySettingsScreen.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"
#include "widgets/Dialogos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

using namespace sorteos_prueba;

namespace {

// The fixture is declared ahead because its own base names Dialogo, which is built on it.
class ArbolDialogosSorteos;
using Dialogo = DialogoDeCarpeta<ArbolDialogosSorteos>;

// Each parameter is one entry of dialogos(): a name and a function that, given this fixture, opens
// that dialog and answers it, or null when what it waits for never comes.
class ArbolDialogosSorteos : public PantallaSorteos, public ::testing::WithParamInterface<Dialogo> {
public:
    void SetUp() override {
        PantallaSorteos::SetUp();
        // The sample replies are loaded before any screen opens, so each screen's first requests
        // are answered from them.
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }
    using ConNavegador::abrirEnLugar;
    // A dialog the settings screen builds from what it holds, shown over it.
    QDialog *sobreAjustes(const std::function<QDialog *(QWidget *)> &crear) {
        // The screen is the parent handed to crear, so the dialog is built over it.
        auto *p = abrirEnLugar(new LotterySettingsScreen);
        mostrarDialogo(crear(p));
        // Answers the dialog at the front once shown, not the pointer crear returned.
        return dialogoAlFrente();
    }
    // The dialog `dialogo` that the first button `boton` of the draw
    // history tab opens (a wait shows before some).
    QDialog *enHistorial(const char *boton, const char *dialogo) {
        auto *p = abrirEnLugar(new RegistrarSorteoScreen(usuarioDe("administrador", 1)));
        // Tab 1 is the draw history; its buttons may not be there yet, hence the wait below.
        p->findChild<QTabWidget *>()->setCurrentIndex(1);
        // After 5 s with no such button the caller gets null instead of a dialog.
        if (!QTest::qWaitFor([&] { return !p->findChildren<QPushButton *>(QString::fromLatin1(boton)).isEmpty(); }, 5000))
            return nullptr;
        p->findChildren<QPushButton *>(QString::fromLatin1(boton)).first()->click();
        // Waits for the dialog named `dialogo`, a name apart from the button's, as with
        // reimprimirCierre and CierreSorteoDialog.
        return esperarDialogo(QString::fromLatin1(dialogo));
    }
};

std::vector<Dialogo> dialogos() {
    return {
        {"HoraSorteo",
         [](ArbolDialogosSorteos &f) {
             return f.sobreAjustes([](QWidget *p) { return new DialogoHoraSorteo(QTime(11, 0), p); });
         }},
        {"EditarPremio",
         [](ArbolDialogosSorteos &f) {
             return f.sobreAjustes([](QWidget *p) { return new DialogoEditarPremio(5, 375, p); });
         }},
        {"AgregarMonto",
         [](ArbolDialogosSorteos &f) { return f.sobreAjustes([](QWidget *p) { return new DialogoAgregarMonto(p); }); }},
        {"LimitesNumeros",
         [](ArbolDialogosSorteos &f) {
             auto *p = f.abrirEnLugar(new LotterySettingsScreen);
             // This dialog is shown by mostrarDialogoLimites from the screen itself, not through
             // sobreAjustes.
             mostrarDialogoLimites(p);
             return dialogoAlFrente();
         }},
        {"RestablecerAjustes",
         [](ArbolDialogosSorteos &f) {
             auto *p = f.abrirEnLugar(new LotterySettingsScreen);
             // The reset dialog opens from the screen's own button, found by its name.
             porNombre<QToolButton>(p, QStringLiteral("Restablecer configuración"))->click();
             return dialogoAlFrente();
         }},
        {"ConfirmarSorteo",
         [](ArbolDialogosSorteos &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new RegistrarSorteoScreen(usuarioDe("administrador", 1)));
             llenarSorteo(p);
             // esperar runs the prize calculation to its end, so confirmarSorteo is called only
             // after it.
             esperar(p->calcularPremios());
             p->confirmarSorteo();
             return dialogoAlFrente();
         }},
        {"RevertirSorteo", [](ArbolDialogosSorteos &f) { return f.enHistorial("revertir", "revertirSorteo"); }},
        {"ReimprimirCierre", [](ArbolDialogosSorteos &f) { return f.enHistorial("reimprimirCierre", "CierreSorteoDialog"); }},
        {"ConfirmarPago",
         [](ArbolDialogosSorteos &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new PagarPremiosScreen(usuarioDe("vendedor", 7)));
             // The pay buttons are waited for; with none after 5 s null is answered, otherwise the
             // first one is clicked.
             if (!QTest::qWaitFor([&] { return !p->findChildren<QPushButton *>(QStringLiteral("pagar")).isEmpty(); }, 5000))
                 return nullptr;
             p->findChildren<QPushButton *>(QStringLiteral("pagar")).at(0)->click();
             return dialogoAlFrente();
         }},
    };
}

}  // namespace

// Builds the Sorteos suite from this fixture and dialogos(), with the window nav.get() as its last
// argument.
ARBOL_DE_DIALOGOS(Sorteos, ArbolDialogosSorteos, dialogos, nav.get());
