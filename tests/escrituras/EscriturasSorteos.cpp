// The writes of the draws, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "sorteos/CierreSorteo.h"
#include "sorteos/LotterySettingsDialogos.h"
#include "sorteos/LotterySettingsScreen.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"

#include "servidor/Nucleo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Null when no registration screen is under the navigator. Callers dereference it directly, so the
// screen must already be shown.
RegistrarSorteoScreen *registro(MesaEscrituras &m) { return m.navegador()->findChild<RegistrarSorteoScreen *>(); }

// Finds the button by its object name "registrarSorteo", not by its label.
QPushButton *botonRegistrar(MesaEscrituras &m) {
    return registro(m)->findChild<QPushButton *>(QStringLiteral("registrarSorteo"));
}

// The draw registration open, its first draw chosen, 7 and 1 typed.
RegistrarSorteoScreen *llenarRegistro(MesaEscrituras &m) {
    // The combo's index is set first. Emitting activated(0) afterwards is needed because
    // setCurrentIndex never emits activated, and emits no change at all when the index is already
    // 0.
    m.mostrar(new RegistrarSorteoScreen(apoyo::usuarioDe("administrador", 5)));
    RegistrarSorteoScreen *p = registro(m);
    auto *combo = p->findChild<QComboBox *>(QStringLiteral("comboSorteo"));
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    // Both numbers go in as text in their fields, named "numeroGanador" and "numeroExtra".
    p->findChild<QLineEdit *>(QStringLiteral("numeroGanador"))->setText(QStringLiteral("7"));
    p->findChild<QLineEdit *>(QStringLiteral("numeroExtra"))->setText(QStringLiteral("1"));
    return p;
}

// "Registrar Sorteo" and the question's "Confirmar", when the button can be pressed.
void registrar(MesaEscrituras &m) {
    // If the button is disabled, the click does nothing and no question shows. The wait for
    // "confirmarSorteo" then ends without a dialog after its limit of 1000, and nothing is
    // confirmed.
    QTest::mouseClick(botonRegistrar(m), Qt::LeftButton);
    if (QDialog *d = m.esperarDialogo(QStringLiteral("confirmarSorteo"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Confirmar"))->click();
}

// The first card's "Revertir" and the question's "Sí, Revertir".
void revertir(MesaEscrituras &m) {
    // Presses by visible text; the bench decides which "Revertir" that is. Confirmation happens
    // only if "revertirSorteo" appears within the limit.
    m.pulsar(QStringLiteral("Revertir"));
    if (QDialog *d = m.esperarDialogo(QStringLiteral("revertirSorteo"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Sí, Revertir"))->click();
}

PagarPremiosScreen *premios(MesaEscrituras &m) { return m.navegador()->findChild<PagarPremiosScreen *>(); }

// The first pending line's "PAGAR" and the question's "Confirmar Pago".
void pagarPrimero(MesaEscrituras &m) {
    // Collects every button named "pagar" on the prizes screen. Setup guarantees pending lines, so
    // an empty list fails here instead of crashing on first().
    const auto botones = premios(m)->findChildren<QPushButton *>(QStringLiteral("pagar"));
    ASSERT_FALSE(botones.isEmpty());
    QTest::mouseClick(botones.first(), Qt::LeftButton);
    if (QDialog *d = m.esperarDialogo(QStringLiteral("confirmarPago"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Confirmar Pago"))->click();
}

// Lets whatever a route started settle, but the held write.
bool soloLaRetenida() {
    // Waits until exactly one request is in flight, the held write, using qWaitFor's default
    // timeout. It then delivers posted events so the screen has applied the finished replies
    // before the route goes on. It returns false if the count never settled at one.
    const bool quieto = QTest::qWaitFor([] { return servidor::peticionesEnCurso() == 1; });
    QCoreApplication::sendPostedEvents();
    return quieto;
}

// Scans every closing dialog under the navigator and returns the first visible one, or null.
CierreSorteoDialog *dialogoCierre(MesaEscrituras &m) {
    for (auto *d : m.navegador()->findChildren<CierreSorteoDialog *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// "Realizar Cierre", if it can be pressed, and the closing it shows left by
// "Cerrar", which books it.
void realizarCierre(MesaEscrituras &m) {
    auto *b = registro(m)->findChild<QPushButton *>(QStringLiteral("realizarCierre"));
    // The button is pressed only when enabled. The wait and the dialog check still run, so a
    // closing dialog already showing gets its "Cerrar" either way.
    if (b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
    // A second closing, if the screen allowed one, is only looked for once its reads have
    // finished.
    ASSERT_TRUE(soloLaRetenida());
    if (auto *d = dialogoCierre(m))
        d->botonCerrar()->click();
}

LotterySettingsScreen *ajustes(MesaEscrituras &m) { return m.navegador()->findChild<LotterySettingsScreen *>(); }

void abrirAjustes(MesaEscrituras &m) {
    m.navegador()->resize(1000, 800);
    m.mostrar(new LotterySettingsScreen);
    ASSERT_TRUE(apoyo::esperarReposo());
    // Requires the prizes to have finished loading, because the prize save row writes right after
    // this setup.
    ASSERT_FALSE(ajustes(m)->cargandoPremios());
}

// Accepts null and hidden buttons and does nothing with them. Routes can call it after a dialog
// may have gone away.
void clic(QAbstractButton *b) {
    if (b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

DialogoLimitesNumeros *dialogoLimites(MesaEscrituras &m) {
    for (auto *d : m.navegador()->findChildren<DialogoLimitesNumeros *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// Null when no limits dialog is visible, so the routes pass it through clic. The write itself
// dereferences it.
QPushButton *guardarLimites(MesaEscrituras &m) {
    auto *d = dialogoLimites(m);
    return d ? d->guardar() : nullptr;
}

}  // namespace

std::vector<FilaEscritura> escriturasSorteos() {
    return {
        FilaEscritura{
            "Gestión de Sorteos · Registrar Sorteo",
            "registrar_sorteo.php",
            [](MesaEscrituras &m) {
                RegistrarSorteoScreen *p = llenarRegistro(m);
                // The prizes are calculated and awaited before the write, so registration starts
                // from a finished preview.
                p->calcularPremios();
                ASSERT_TRUE(QTest::qWaitFor([p] { return p->premiosCalculados(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
                // The preview's own word, if any, is not the registration's.
                if (QDialog *d = m.dialogoVisible())
                    d->close();
            },
            [](MesaEscrituras &m) { registrar(m); },
            {
                {"Registrar otra vez", [](MesaEscrituras &m) { registrar(m); }},
                {"Enter en el número ganador",
                 [](MesaEscrituras &m) { m.enter(registro(m)->findChild<QLineEdit *>(QStringLiteral("numeroGanador"))); }},
                {"Otro número mientras registra",
                 [](MesaEscrituras &m) {
                     // While the registration runs, the route only checks that both the
                     // winning-number field and the button are disabled.
                     auto *campo = registro(m)->findChild<QLineEdit *>(QStringLiteral("numeroGanador"));
                     EXPECT_FALSE(campo->isEnabled());
                     EXPECT_FALSE(botonRegistrar(m)->isEnabled());
                 }},
            },
            {"historial_sorteos.php"},
        }.ofrecidaPor({QStringLiteral("Registrar Sorteo (3 ganadores)"), QStringLiteral("Confirmar")}),
        FilaEscritura{
            "Gestión de Sorteos · Revertir",
            "revertir_sorteo.php",
            [](MesaEscrituras &m) {
                m.mostrar(new RegistrarSorteoScreen(apoyo::usuarioDe("administrador", 1)));
                // Index 1 selects the second tab. The wait then needs a non-empty history for the
                // first card's "Revertir".
                registro(m)->findChild<QTabWidget *>(QStringLiteral("pestanasSorteo"))->setCurrentIndex(1);
                ASSERT_TRUE(QTest::qWaitFor([&m] { return !registro(m)->historial().isEmpty(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { revertir(m); },
            {
                {"Revertir otra vez", [](MesaEscrituras &m) { revertir(m); }},
            },
            {"historial_sorteos.php"},
        }.ofrecidaPor({QStringLiteral("Revertir"), QStringLiteral("Sí, Revertir")}),
        FilaEscritura{
            "Pagar Premios · Confirmar Pago",
            "boleto_pagado.php",
            [](MesaEscrituras &m) {
                m.mostrar(new PagarPremiosScreen(apoyo::usuarioDe("administrador", 1)));
                // Waits for both an ended load and at least one pending line, because pagarPrimero
                // asserts it finds a "pagar" button.
                ASSERT_TRUE(QTest::qWaitFor([&m] { return !premios(m)->cargandoPremios() && !premios(m)->pendientes().isEmpty(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { pagarPrimero(m); },
            {
                {"Pagar otra vez", [](MesaEscrituras &m) { pagarPrimero(m); }},
            },
            {"obtener_premios_ganadores.php"},
        }.ofrecidaPor({QStringLiteral("PAGAR"), QStringLiteral("Confirmar Pago")}),
        FilaEscritura{
            "Gestión de Sorteos · Cierre del sorteo · registro en caja",
            "cierre_sorteo.php",
            [](MesaEscrituras &m) {
                RegistrarSorteoScreen *p = llenarRegistro(m);
                ASSERT_TRUE(apoyo::esperarReposo());
                // Unlike the realizarCierre route, setup clicks the button without checking that
                // it is enabled, then waits for the closing dialog.
                QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("realizarCierre")), Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&m] { return dialogoCierre(m) != nullptr; }));
            },
            // Leaving the closing's dialog books it into the cash box.
            [](MesaEscrituras &m) { dialogoCierre(m)->botonCerrar()->click(); },
            {
                {"Realizar Cierre otra vez", realizarCierre},
                {"Registrar Sorteo mientras registra",
                 [](MesaEscrituras &m) { EXPECT_FALSE(botonRegistrar(m)->isEnabled()); }},
            },
            {},
            conAccion("registrar_movimiento_cierre"),
        }.ofrecidaPor({QStringLiteral("Realizar cierre de sorteo"), QStringLiteral("Cerrar")}),
        FilaEscritura{
            "Configuración · Tiempo de cierre · Guardar",
            "actualizar_cierre_ventas.php",
            [](MesaEscrituras &m) {
                abrirAjustes(m);
                // The minutes field takes the value as text before the save is pressed.
                ajustes(m)->campoMinutos()->setText(QStringLiteral("15"));
            },
            [](MesaEscrituras &m) { ajustes(m)->botonGuardarCierre()->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(ajustes(m)->botonGuardarCierre()); }},
                {"Enter en los minutos", [](MesaEscrituras &m) { m.enter(ajustes(m)->campoMinutos()); }},
                {"Escape o cerrar la espera", [](MesaEscrituras &m) {
                     // Tries to close whatever dialog is on top, then presses save again if the
                     // button still shows.
                     m.cerrarDialogo();
                     clic(ajustes(m)->botonGuardarCierre());
                 }},
            },
            {"obtener_cierre_ventas.php"},
        }.ofrecidaPor({QStringLiteral("Guardar Tiempo de Cierre")}),
        FilaEscritura{
            "Configuración · Guardar Configuración de Premios",
            "guardar_configuracion_premios.php",
            abrirAjustes,
            [](MesaEscrituras &m) { ajustes(m)->botonGuardarPremios()->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(ajustes(m)->botonGuardarPremios()); }},
                {"Otro punto de venta",
                 [](MesaEscrituras &m) { EXPECT_FALSE(ajustes(m)->selectorPuntoVenta()->isEnabled()); }},
            },
            {"obtener_configuracion_premios.php"},
        }.ofrecidaPor({QStringLiteral("Guardar Configuración de Premios")}),
        FilaEscritura{
            "Configuración · Límites de números · Guardar",
            "listar_limites.php",
            [](MesaEscrituras &m) {
                abrirAjustes(m);
                // Opens the limits dialog from the settings screen, then waits for it to show and
                // load.
                QTest::mouseClick(ajustes(m)->botonLimites(), Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&m] { return dialogoLimites(m) != nullptr; }));
                ASSERT_TRUE(apoyo::esperarReposo());
                // At least one limit field is needed, because the first field is edited next and
                // pressed Enter on by a route.
                ASSERT_FALSE(dialogoLimites(m)->campos().isEmpty());
                dialogoLimites(m)->campos().first()->setText(QStringLiteral("150"));
            },
            [](MesaEscrituras &m) { guardarLimites(m)->click(); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { clic(guardarLimites(m)); }},
                {"Enter en un límite",
                 [](MesaEscrituras &m) {
                     // Enter goes to the first limit field only while the dialog still shows.
                     if (auto *d = dialogoLimites(m))
                         m.enter(d->campos().first());
                 }},
                {"Cancelar, Escape o cerrar, y volver a abrir",
                 [](MesaEscrituras &m) {
                     // Clicks each visible "Cancelar" in the dialog, then closes the top dialog
                     // through the bench, reopens limits and saves again.
                     if (auto *d = dialogoLimites(m))
                         for (QPushButton *b : d->findChildren<QPushButton *>())
                             if (b->text() == QLatin1String("Cancelar"))
                                 clic(b);
                     m.cerrarDialogo();
                     clic(ajustes(m)->botonLimites());
                     // The reopened dialog's own reads must finish before its save is pressed.
                     // Otherwise the save could meet a dialog still loading.
                     ASSERT_TRUE(soloLaRetenida());
                     clic(guardarLimites(m));
                 }},
                {"Otro punto de venta", [](MesaEscrituras &m) {
                     if (auto *d = dialogoLimites(m)) {
                         // When the dialog still shows, its selector must be disabled during the
                         // save.
                         EXPECT_FALSE(d->selector()->isEnabled());
                     }
                 }},
            },
            {"listar_limites.php"},
            conAccion("guardar"),
        }.ofrecidaPor({QStringLiteral("Guardar")}),
    };
}
