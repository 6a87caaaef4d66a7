// The writes of the reports, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "reportes/AccionSaldoCierre.h"
#include "reportes/DialogoHistorialAcciones.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "widgets/ConfirmacionDialog.h"

namespace {

// Gives the visible dialog only when it is a DialogoAccionSaldo. qobject_cast yields null for any
// other dialog or for none, so the routes below skip their press once the action dialog has
// closed.
reportes::DialogoAccionSaldo *dialogoAccion(MesaEscrituras &m) {
    return qobject_cast<reportes::DialogoAccionSaldo *>(m.dialogoVisible());
}

// Types the amount in the action dialog on top and registers it.
void registrarAccion(MesaEscrituras &m) {
    // Waits for a dialog with the object name "dialogoAccionSaldo". The cast is null if none shows
    // or it is of another type, and a failed ASSERT_NE returns only from this helper, not from the
    // calling test.
    auto *d = qobject_cast<reportes::DialogoAccionSaldo *>(m.esperarDialogo(QStringLiteral("dialogoAccionSaldo")));
    ASSERT_NE(d, nullptr);
    // The amount goes in as text, so the dialog reads it from its field when the button is
    // clicked.
    d->campoMonto()->setText(QStringLiteral("100"));
    d->botonRegistrar()->click();
}

// Every way back into the action while it runs: its dialog's button and
// Enter (if it still shows), and the row's button that opens it again.
std::vector<RutaRepetida> rutasAccion(std::function<void(MesaEscrituras &)> reabrir) {
    // Each route pairs a name with a step on the bench. The first two act only while the action
    // dialog is still the visible one, and do nothing after it has closed.
    return {
        {"Registrar otra vez",
         [](MesaEscrituras &m) {
             // Presses through mouse events, as a user would, so a button the dialog has disabled
             // takes no press.
             if (auto *d = dialogoAccion(m))
                 QTest::mouseClick(d->botonRegistrar(), Qt::LeftButton);
         }},
        {"Enter en el monto",
         [](MesaEscrituras &m) {
             if (auto *d = dialogoAccion(m))
                 m.enter(d->campoMonto());
         }},
        {"Abrir la acción de la fila otra vez",
         [reabrir](MesaEscrituras &m) {
             // `reabrir` is the row's own opener, which does nothing while the screen is loading.
             // Only if that leaves an action dialog showing is the whole register step run again,
             // including its wait.
             reabrir(m);
             if (dialogoAccion(m))
                 registrarAccion(m);
         }},
    };
}

// findChild gives the first screen of this type under the navigator, or null when none is there.
ResumenPuntoVentaScreen *resumenPv(MesaEscrituras &m) {
    return m.navegador()->findChild<ResumenPuntoVentaScreen *>();
}

// Same lookup as resumenPv, for the coordinators' summary.
ResumenCoordinadoresScreen *resumenCoordinadores(MesaEscrituras &m) {
    return m.navegador()->findChild<ResumenCoordinadoresScreen *>();
}

// The coordinators' summary open with its groups loaded.
void abrirResumenCoordinadores(MesaEscrituras &m) {
    // Waits for rest before checking the groups, so the check sees the loaded data rather than the
    // screen's first empty state.
    m.mostrar(new ResumenCoordinadoresScreen(administrador()));
    ASSERT_TRUE(apoyo::esperarReposo());
    // At least one group is required because primerCoordinador indexes group 0. The coordinators
    // inside that group are not checked here.
    ASSERT_FALSE(resumenCoordinadores(m)->grupos().isEmpty());
}

servidor::Json primerCoordinador(ResumenCoordinadoresScreen *s) {
    // Reads group 0, then its "coordinadores" list, then entry 0. It relies on the caller having
    // loaded the groups.
    return s->grupos().at(0).at("coordinadores").at(0);
}

FilaEscritura accionPuntoVenta() {
    // The row's deposit button, as the table offers it while it shows.
    const auto abrirAccion = [](MesaEscrituras &m) {
        ResumenPuntoVentaScreen *s = resumenPv(m);
        // Opens nothing while the screen reloads, so a route that reopens during the write cannot
        // reach the dialog in that state.
        if (!s->cargando())
            s->_mostrarDialogoAccion(reportes::kDeposito, s->vendedores().at(0));
    };
    // Fields in order: title, the script the write goes to, the setup, the write itself, the
    // repeat routes, and a list of further scripts.
    return FilaEscritura{
        "Resumen Punto de Venta · Depósito al saldo de cierre",
        "registrar_accion_punto_venta.php",
        [](MesaEscrituras &m) {
            auto *s = new ResumenPuntoVentaScreen(administrador(), 1, QStringLiteral("Punto Central"));
            m.mostrar(s);
            ASSERT_TRUE(apoyo::esperarReposo());
            // The opener uses vendedores().at(0), so the setup stops here if the list is empty.
            ASSERT_FALSE(s->vendedores().isEmpty());
        },
        [abrirAccion](MesaEscrituras &m) {
            // The write opens the dialog as the row would and then types and registers the amount.
            abrirAccion(m);
            registrarAccion(m);
        },
        rutasAccion(abrirAccion),
        {"obtener_resumen_punto_venta.php"},
    }.ofrecidaPor({QStringLiteral("Registrar"), QStringLiteral("Registrar Depósito Carlos Mejía")});
}

FilaEscritura accionCoordinador() {
    const auto abrirAccion = [](MesaEscrituras &m) {
        ResumenCoordinadoresScreen *s = resumenCoordinadores(m);
        // Same guard as the deposit opener: nothing opens while cargando() is true.
        if (!s->cargando())
            s->_mostrarDialogoAccion(primerCoordinador(s));
    };
    // Unlike the deposit row, the extra script list here names "planillas_crud.php" rather than
    // the summary's own read.
    return FilaEscritura{
        "Resumen Coordinadores · Registrar Acción",
        "acciones_resumen_coordinador_crud.php",
        [](MesaEscrituras &m) { abrirResumenCoordinadores(m); },
        [abrirAccion](MesaEscrituras &m) {
            abrirAccion(m);
            registrarAccion(m);
        },
        rutasAccion(abrirAccion),
        {"planillas_crud.php"},
    }.ofrecidaPor({QStringLiteral("Registrar"), QStringLiteral("Registrar acción Rosa Martínez")});
}

// Scans every history dialog under the navigator and keeps the first visible one. Hidden ones
// still in the tree are skipped, so null means none is showing.
DialogoHistorialAcciones *historial(MesaEscrituras &m) {
    for (auto *d : m.navegador()->findChildren<DialogoHistorialAcciones *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// The history's first "Eliminar", if it can be pressed, and its question's
// "Eliminar" when one shows.
void eliminarDelHistorial(MesaEscrituras &m) {
    // With no visible history the route has nothing to press and ends quietly.
    DialogoHistorialAcciones *h = historial(m);
    if (!h)
        return;
    QToolButton *borrar = apoyo::porNombre<QToolButton>(h, QStringLiteral("Eliminar"));
    // A missing, hidden or disabled "Eliminar" also ends the route, so a blocked second delete
    // sends nothing.
    if (!borrar || !borrar->isVisible() || !borrar->isEnabled())
        return;
    QTest::mouseClick(borrar, Qt::LeftButton);
    // The confirmation is looked up among the history dialog's own children by its object name.
    // Each visible one is confirmed.
    for (auto *c : h->findChildren<ConfirmacionDialog *>(QStringLiteral("confirmarEliminacion")))
        if (c->isVisible())
            c->botonConfirmar()->click();
}

FilaEscritura eliminarAccionDelHistorial() {
    return FilaEscritura{
        "Resumen Coordinadores · Historial Acciones · Eliminar",
        "acciones_resumen_coordinador_crud.php",
        [](MesaEscrituras &m) {
            abrirResumenCoordinadores(m);
            // abrirResumenCoordinadores reports failure only by returning early. This check stops
            // the setup before it uses a screen with no groups.
            ASSERT_FALSE(m.HasFatalFailure());
            ResumenCoordinadoresScreen *s = resumenCoordinadores(m);
            // Opens the history for the same first coordinator that the action rows use.
            s->_verHistorialAcciones(primerCoordinador(s));
            // Waits for the history to become visible, then for rest, so the "Eliminar" check
            // below sees the loaded rows.
            ASSERT_TRUE(QTest::qWaitFor([&m] { return historial(m) != nullptr; }));
            ASSERT_TRUE(apoyo::esperarReposo());
            // The write clicks this button without a null check, so its presence is required here.
            ASSERT_NE(apoyo::porNombre<QToolButton>(historial(m), QStringLiteral("Eliminar")), nullptr);
        },
        [](MesaEscrituras &m) {
            // Presses the history's first "Eliminar", then waits for the "confirmarEliminacion"
            // question and confirms it.
            QTest::mouseClick(apoyo::porNombre<QToolButton>(historial(m), QStringLiteral("Eliminar")), Qt::LeftButton);
            auto *c = qobject_cast<ConfirmacionDialog *>(m.esperarDialogo(QStringLiteral("confirmarEliminacion")));
            ASSERT_NE(c, nullptr);
            c->botonConfirmar()->click();
        },
        {
            {"Eliminar otra vez", eliminarDelHistorial},
            {"Cerrar, Escape o la cruz",
             [](MesaEscrituras &m) {
                 // Clicks every visible "Cerrar" in the history, then asks the bench to close the
                 // top dialog. The history must still be showing afterwards.
                 if (auto *h = historial(m))
                     for (QPushButton *b : h->findChildren<QPushButton *>())
                         if (b->text() == QLatin1String("Cerrar") && b->isVisible())
                             QTest::mouseClick(b, Qt::LeftButton);
                 m.cerrarDialogo();
                 EXPECT_NE(historial(m), nullptr);
             }},
        },
        {"acciones_resumen_coordinador_crud.php"},
        conAccion("eliminar"),
    }.ofrecidaPor({QStringLiteral("Eliminar")});
}

}  // namespace

// Builds the rows fresh on each call, in this order: deposit, coordinator action, history
// deletion.
std::vector<FilaEscritura> escriturasReportes() {
    return {
        accionPuntoVenta(),
        accionCoordinador(),
        eliminarAccionDelHistorial(),
    };
}
