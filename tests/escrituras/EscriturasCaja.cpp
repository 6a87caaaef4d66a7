// The writes of the cash box, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "caja/CajaDelDiaScreen.h"
#include "caja/DialogosCaja.h"
#include "caja/DialogosEntregas.h"
#include "caja/EntregasTab.h"
#include "caja/TablaEntregas.h"

#include "servidor/Nucleo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <type_traits>

namespace {

// A seller of the independent point of sale whose box is not open.
UserModel vendedorIndependiente() {
    // A user flagged independiente, tied to point of sale 2 ("Sucursal Norte"). The opening row
    // for independent sellers uses this user so that Abrir Caja goes through the period dialog.
    UserModel u;
    u.idusuario = 21;
    u.usuario = QStringLiteral("marta");
    u.tipoUsuario = QStringLiteral("vendedor");
    u.puntoVentaId = 2;
    u.puntoVentaNombre = QStringLiteral("Sucursal Norte");
    u.independiente = true;
    return u;
}

CajaDelDiaScreen *pantallaCaja(MesaEscrituras &m) {
    // Finds the screen by object name anywhere under the navigator, or returns nullptr when it is
    // not shown.
    return m.navegador()->findChild<CajaDelDiaScreen *>(QStringLiteral("CajaDelDiaScreen"));
}

// The administrator's own open box at his point, as the sample replies hold it.
void abrirCaja(MesaEscrituras &m) {
    // Shows the screen as the administrator and waits for its loading to settle. The ASSERT
    // returns from this function on failure, but callers keep running after it returns.
    m.mostrar(new CajaDelDiaScreen(administrador()));
    ASSERT_TRUE(apoyo::esperarReposo());
}

caja::DialogoMovimiento *dialogoMovimiento(MesaEscrituras &m) {
    // Unlike the visibility-checked lookups, this finds the dialog by object name alone, whether
    // or not it is on screen.
    return m.navegador()->findChild<caja::DialogoMovimiento *>(QStringLiteral("dialogoMovimiento"));
}

// Opens the movement dialog by its button and types the amount; the
// dialog's `confirma` sends it.
FilaEscritura movimiento(const char *accion, const char *boton, const char *confirma) {
    // `boton` is both the button pressed to open the dialog and, together with `confirma`, one of
    // the labels given to ofrecidaPor. For example, movimiento("Retirar", "Retirar", "Confirmar
    // Retiro") builds "Caja del Día · Retirar", offered by "Confirmar Retiro" and "Retirar".
    const QString nombre = QString::fromUtf8(boton);
    return FilaEscritura{
        std::string("Caja del Día · ") + accion,
        "registrar_movimiento.php",
        [nombre](MesaEscrituras &m) {
            abrirCaja(m);
            m.pulsar(nombre);
            auto *d = dialogoMovimiento(m);
            ASSERT_NE(d, nullptr);
            // The amount 30 is typed during prepare, so the confirming step only has to click.
            d->monto()->setText(QStringLiteral("30"));
        },
        [](MesaEscrituras &m) { dialogoMovimiento(m)->botonConfirmar()->click(); },
        {
            {"Confirmar otra vez", [](MesaEscrituras &m) { QTest::mouseClick(dialogoMovimiento(m)->botonConfirmar(), Qt::LeftButton); }},
            {"Enter en el monto", [](MesaEscrituras &m) { m.enter(dialogoMovimiento(m)->monto()); }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [nombre](MesaEscrituras &m) {
                 // Cancels and closes the dialog, then reopens it with the same button. It retypes
                 // 30 before confirming, since the reopened dialog is not assumed to keep the
                 // amount. If the dialog does not reopen, nothing is sent.
                 m.pulsar(QStringLiteral("Cancelar"));
                 m.cerrarDialogo();
                 m.pulsar(nombre);
                 if (auto *d = dialogoMovimiento(m)) {
                     d->monto()->setText(QStringLiteral("30"));
                     d->botonConfirmar()->click();
                 }
             }},
            {"El otro movimiento", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Depositar")); m.pulsar(QStringLiteral("Retirar")); }},
        },
        {"resumen_dia.php"},
    }.ofrecidaPor({QString::fromUtf8(confirma), nombre});
}

QLineEdit *montoApertura(MesaEscrituras &m) {
    // Looks up the opening amount field by object name, or returns nullptr when the open form is
    // not shown.
    return m.navegador()->findChild<QLineEdit *>(QStringLiteral("montoApertura"));
}

// Lets whatever a route started settle, but the held write.
bool soloLaRetenida() {
    // Waits until exactly one request is in flight, which is the held write. This means anything
    // else the route started has finished. sendPostedEvents then delivers queued events before the
    // caller looks for a dialog. The result is false if qWaitFor's default timeout passes first.
    const bool quieto = QTest::qWaitFor([] { return servidor::peticionesEnCurso() == 1; });
    QCoreApplication::sendPostedEvents();
    return quieto;
}

// Abrir Caja and Enter in its amount, each followed through its period
// dialog when one shows.
std::vector<RutaRepetida> rutasApertura() {
    // Clicks "aperturarCaja" only when the visible dialog is dialogoPeriodoIndependiente and holds
    // that button. For the administrator's row no such dialog appears, so the helper does nothing
    // there.
    const auto confirmarPeriodo = [](MesaEscrituras &m) {
        if (QDialog *d = m.dialogoVisible(); d && d->objectName() == QLatin1String("dialogoPeriodoIndependiente"))
            if (auto *b = d->findChild<QPushButton *>(QStringLiteral("aperturarCaja")))
                b->click();
    };
    return {
        {"Abrir Caja otra vez",
         [confirmarPeriodo](MesaEscrituras &m) {
             m.pulsar(QStringLiteral("Abrir Caja"));
             // The wait comes before confirmarPeriodo so that a period dialog opened by this press
             // is already on screen when it is checked.
             ASSERT_TRUE(soloLaRetenida());
             confirmarPeriodo(m);
         }},
        {"Enter en el monto",
         [confirmarPeriodo](MesaEscrituras &m) {
             m.enter(montoApertura(m));
             ASSERT_TRUE(soloLaRetenida());
             confirmarPeriodo(m);
         }},
    };
}

FilaEscritura apertura() {
    return FilaEscritura{
        "Caja del Día · Abrir Caja",
        "aperturar_caja.php",
        [](MesaEscrituras &m) {
            // Overrides the resumen_dia.php reply with a closed opening, so the screen shows the
            // opening form instead of the sample's open box. It is set before abrirCaja so the
            // very first load already uses it.
            m.responderJson("resumen_dia.php", R"({"success": true, "data": {"apertura": {"estado": "cerrada"}}})");
            abrirCaja(m);
            montoApertura(m)->setText(QStringLiteral("200"));
        },
        [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Abrir Caja")); },
        rutasApertura(),
        {"resumen_dia.php"},
    }.ofrecidaPor({QStringLiteral("Abrir Caja")});
}

FilaEscritura aperturaConPeriodo() {
    return FilaEscritura{
        "Caja del Día · Abrir Caja con planilla (vendedor independiente)",
        "aperturar_caja.php",
        [](MesaEscrituras &m) {
            // The independent seller's screen is shown with the sample replies as they are; the
            // amount 150 is typed before Abrir Caja is pressed.
            m.mostrar(new CajaDelDiaScreen(vendedorIndependiente()));
            ASSERT_TRUE(apoyo::esperarReposo());
            montoApertura(m)->setText(QStringLiteral("150"));
        },
        [](MesaEscrituras &m) {
            m.pulsar(QStringLiteral("Abrir Caja"));
            // For this seller Abrir Caja only opens the period dialog. The write goes out when
            // "aperturarCaja" inside that dialog is clicked.
            QDialog *d = m.esperarDialogo(QStringLiteral("dialogoPeriodoIndependiente"));
            ASSERT_NE(d, nullptr);
            d->findChild<QPushButton *>(QStringLiteral("aperturarCaja"))->click();
        },
        rutasApertura(),
        {"resumen_dia.php"},
    }.ofrecidaPor({QStringLiteral("Abrir Caja")});
}

FilaEscritura cierre() {
    const auto confirmar = [](MesaEscrituras &m) {
        // Waits for the closing dialog, then presses "Confirmar Cierre"; the ASSERT stops the step
        // when the dialog does not appear.
        QDialog *d = m.esperarDialogo(QStringLiteral("dialogoCierre"));
        ASSERT_NE(d, nullptr);
        m.pulsar(QStringLiteral("Confirmar Cierre"));
    };
    return FilaEscritura{
        "Caja del Día · Cerrar Caja",
        "cerrar_caja.php",
        [](MesaEscrituras &m) { abrirCaja(m); },
        [confirmar](MesaEscrituras &m) {
            m.pulsar(QStringLiteral("Cerrar Caja"));
            confirmar(m);
        },
        {
            {"Cerrar Caja otra vez",
             [](MesaEscrituras &m) {
                 m.pulsar(QStringLiteral("Cerrar Caja"));
                 // The repeat confirms only when the closing dialog opens again, so a disabled
                 // "Cerrar Caja" sends nothing.
                 if (QDialog *d = m.dialogoVisible(); d && d->objectName() == QLatin1String("dialogoCierre"))
                     m.pulsar(QStringLiteral("Confirmar Cierre"));
             }},
        },
        {"resumen_dia.php"},
    }.ofrecidaPor({QStringLiteral("Confirmar Cierre"), QStringLiteral("Cerrar Caja")});
}

// Fills the loan dialog on top and grants it.
void otorgar(MesaEscrituras &m) {
    // qobject_cast yields nullptr when the awaited dialog is not a DialogoPrestamo, and the ASSERT
    // catches that. The total of 2000 and the installment of 500 are typed before granting.
    auto *d = qobject_cast<caja::DialogoPrestamo *>(m.esperarDialogo(QStringLiteral("dialogoPrestamo")));
    ASSERT_NE(d, nullptr);
    d->campoTotal()->setText(QStringLiteral("2000"));
    d->campoCuota()->setText(QStringLiteral("500"));
    // The button is searched only inside the dialog, because the screen itself has a control with
    // the same label "Otorgar Préstamo".
    QPushButton *otorgar = apoyo::porNombre<QPushButton>(d, QStringLiteral("Otorgar Préstamo"));
    ASSERT_NE(otorgar, nullptr);
    otorgar->click();
}

FilaEscritura prestamo() {
    return FilaEscritura{
        "Caja del Día · Otorgar Préstamo",
        "prestamos_independientes_crud.php",
        [](MesaEscrituras &m) { abrirCaja(m); },
        [](MesaEscrituras &m) {
            m.pulsar(QStringLiteral("Otorgar Préstamo"));
            otorgar(m);
        },
        {
            {"Otorgar Préstamo otra vez",
             [](MesaEscrituras &m) {
                 // The repeat fills and grants only when the loan dialog opens again.
                 m.pulsar(QStringLiteral("Otorgar Préstamo"));
                 if (QDialog *d = m.dialogoVisible(); d && d->objectName() == QLatin1String("dialogoPrestamo"))
                     otorgar(m);
             }},
        },
        {"resumen_dia.php"},
    }.ofrecidaPor({QStringLiteral("Otorgar Préstamo")});
}


// The form's button, and every row's dialog of the vendor: each starts a
// write of his deliveries, so none may go out while one runs.
std::vector<RutaRepetida> rutasEntregas() {
    return {
        {"Registrar Entrega del Sorteo otra vez",
         [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Registrar Entrega del Sorteo")); }},
        {"Cancelar, Escape o cerrar el diálogo de la fila", [](MesaEscrituras &m) { m.cerrarDialogo(); }},
    };
}

FilaEscritura entregaFormulario() {
    return FilaEscritura{
        "Caja del Día · Entregas · Registrar Entrega del Sorteo",
        "registrar_entrega_diaria.php",
        [](MesaEscrituras &m) { abrirEntregasIndependiente(m); },
        [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Registrar Entrega del Sorteo")); },
        rutasEntregas(),
        {"obtener_entregas_semana.php", "resumen_dia.php"},
    }.ofrecidaPor({QStringLiteral("Registrar Entrega del Sorteo")});
}

// A row's dialog opened from the table and confirmed with `monto`.
template<typename D>
FilaEscritura dialogoFila(const char *accion, const char *script, const char *dialogo,
                          QCoro::Task<> (caja::TablaEntregas::*abrir)(servidor::Json), const char *monto,
                          std::vector<QString> ofrecen) {
    // The dialog name and the amount are converted once and copied into the [=] lambda, together
    // with the member pointer `abrir`.
    const QString nombre = QString::fromLatin1(dialogo);
    const QString cantidad = QString::fromLatin1(monto);
    return FilaEscritura{
        std::string("Caja del Día · Entregas · ") + accion,
        script,
        [](MesaEscrituras &m) { abrirEntregasIndependiente(m); },
        [=](MesaEscrituras &m) {
            // Calls the table's dialog opener with the second delivery, at(1). The entries must
            // therefore hold at least two rows, while abrirEntregasIndependiente only checks that
            // they are not empty.
            CajaDelDiaScreen *p = pantallaCaja(m);
            (p->entregasTab()->tabla()->*abrir)(p->entregas().at(1));
            auto *d = qobject_cast<D *>(m.esperarDialogo(nombre));
            ASSERT_NE(d, nullptr);
            // Only DialogoPendiente has opcionPendiente. Because of if constexpr, this branch is
            // not instantiated for the other dialog types, so they need no such member.
            if constexpr (std::is_same_v<D, caja::DialogoPendiente>)
                d->opcionPendiente()->click();
            d->campoMonto()->setText(cantidad);
            d->botonRegistrar()->click();
        },
        rutasEntregas(),
        {"obtener_entregas_semana.php", "resumen_dia.php"},
    }.ofrecidaPor(std::move(ofrecen));
}

}  // namespace

// Opens the box, chooses point of sale 1 and waits for it to load. It then switches to tab 1 and
// waits again, and requires the deliveries to be loaded. It is used earlier in this file than it
// is defined, so a declaration of it must be visible from an included header.
void abrirEntregasIndependiente(MesaEscrituras &m) {
    abrirCaja(m);
    CajaDelDiaScreen *p = pantallaCaja(m);
    ASSERT_NE(p, nullptr);
    p->_elegirPuntoVenta(1);
    ASSERT_TRUE(apoyo::esperarReposo());
    p->pestanas()->setCurrentIndex(1);
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_FALSE(p->entregas().isEmpty());
}

// The automatic commission of an independent vendor's draw (a delivery of
// nothing with its commission, registrar_entrega_diaria.php) has no row: no
// control starts it. The screen books it by itself once the draw's sales
// load for a vendor who has no delivery of that draw yet, so there is no
// confirmation to hold nor a button, field or dialog that could send it
// again.
std::vector<FilaEscritura> escriturasCaja() {
    // Eleven rows: two movements, two openings, closing, loan, the form's delivery, and three row
    // dialogs confirmed with amounts 50, 20 and 30.
    return {
        movimiento("Depositar", "Depositar", "Confirmar Depósito"),
        movimiento("Retirar", "Retirar", "Confirmar Retiro"),
        apertura(),
        aperturaConPeriodo(),
        cierre(),
        prestamo(),
        entregaFormulario(),
        dialogoFila<caja::DialogoRegistrarEntrega>("Registrar entrega de la fila", "registrar_entrega_diaria.php",
                                                   "dialogoRegistrarEntrega",
                                                   &caja::TablaEntregas::_mostrarDialogoRegistrarEntrega, "50",
                                                   {QStringLiteral("Registrar"), QStringLiteral("Registrar entrega")}),
        dialogoFila<caja::DialogoPendiente>("Pendiente o abono de la fila", "registrar_pendiente_independiente.php",
                                            "dialogoPendiente", &caja::TablaEntregas::_mostrarDialogoPendiente, "20",
                                            {QStringLiteral("Registrar Pendiente"), QStringLiteral("Registrar Abono"),
                                             QStringLiteral("Agregar pendiente")}),
        dialogoFila<caja::DialogoDepositoPremio>("Depósito de premio de la fila", "insertar_ajuste_retiro_independiente.php",
                                                 "dialogoDepositoPremio", &caja::TablaEntregas::_mostrarDialogoDepositoPremio,
                                                 "30", {QStringLiteral("Registrar"), QStringLiteral("Depósito para premio")}),
    };
}
