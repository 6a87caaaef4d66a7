// The writes of this line of work, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PlanillaRegistros.h"
#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "ahorros/AhorroIndividualScreen.h"
#include "ahorros/AhorrosGlobalesScreen.h"
#include "ahorros/DialogosAjustesRetiro.h"
#include "ahorros/PiezasAhorro.h"
#include "ahorros/ReportesPrestamosDialogos.h"
#include "ahorros/ReportesPrestamosIndependientesScreen.h"
#include "ahorros/ReportesPrestamosPiezas.h"
#include "ahorros/ReportesPrestamosScreen.h"
#include "caja/CajaDelDiaScreen.h"
#include "platform/Reloj.h"
#include "reportes/ReporteAhorrosScreen.h"
#include "shell/Rutas.h"
#include "widgets/ConfirmacionDialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The row's withdrawal button of the first vendor of the sample report.
QToolButton *retirarCarlos(MesaEscrituras &m) {
    // Matches by accessible-name prefix, so the exact suffix after the vendor's name is not
    // checked. Only a visible button counts, and the first such button in findChildren order wins.
    for (QToolButton *b : m.navegador()->findChildren<QToolButton *>())
        if (b->accessibleName().startsWith(QStringLiteral("Retirar ahorro Carlos")) && b->isVisible())
            return b;
    // No visible button for Carlos, for example when the report has not laid out its rows; the
    // setup's ASSERT_NE turns this into a failure.
    return nullptr;
}

// Takes the first visible dialog with the withdrawal's object name. A hidden dialog of that name
// that is still alive is skipped.
QDialog *dialogoRetiro(MesaEscrituras &m) {
    for (QDialog *d : m.navegador()->findChildren<QDialog *>(QStringLiteral("dialogoRetiroAhorro")))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Fills the first line edit and the first plain-text edit the dialog holds. The withdrawal dialog
// is expected to have one of each, since neither lookup is checked before use.
void llenarRetiro(QDialog *d) {
    d->findChild<QLineEdit *>()->setText(QStringLiteral("100"));
    d->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Emergencia"));
}

// The FilaEscritura fields go in this order: a label, the script the write goes to, a setup that
// leaves the dialog filled, the write itself, named variants, the scripts that answer loads (the
// slot escrituraAhorro fills with recargas), and ofrecidaPor with the confirming button and what
// opens it.
FilaEscritura retiroDelReporte() {
    return FilaEscritura{
        "Reporte de Ahorros · Retirar",
        "retirar_ahorro_vendedor.php",
        [](MesaEscrituras &m) {
            m.navegador()->resize(1250, 800);
            m.mostrar(new ReporteAhorrosScreen(administrador()));
            // The report's loads must settle before its row buttons are searched, or retirarCarlos
            // can find nothing.
            ASSERT_TRUE(apoyo::esperarReposo());
            auto *b = retirarCarlos(m);
            ASSERT_NE(b, nullptr);
            // Setup uses click(), so opening the dialog does not depend on a synthetic mouse
            // press. The variants below use mouseClick, as a user would.
            b->click();
            auto *d = dialogoRetiro(m);
            ASSERT_NE(d, nullptr);
            llenarRetiro(d);
        },
        [](MesaEscrituras &m) { botonDe(dialogoRetiro(m), QStringLiteral("Retirar"))->click(); },
        {
            {"Retirar otra vez",
             [](MesaEscrituras &m) {
                 // Acts only while the dialog is still visible. If the first withdrawal closed it,
                 // this variant does nothing.
                 if (auto *d = dialogoRetiro(m))
                     QTest::mouseClick(botonDe(d, QStringLiteral("Retirar")), Qt::LeftButton);
             }},
            {"Enter en el monto",
             [](MesaEscrituras &m) {
                 // Sends Enter to the dialog's first line edit, the amount.
                 if (auto *d = dialogoRetiro(m))
                     m.enter(d->findChild<QLineEdit *>());
             }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [](MesaEscrituras &m) {
                 // Cancels if the dialog is still open, closes whatever dialog remains, then
                 // reopens from Carlos's row.
                 if (auto *d = dialogoRetiro(m))
                     QTest::mouseClick(botonDe(d, QStringLiteral("Cancelar")), Qt::LeftButton);
                 m.cerrarDialogo();
                 if (auto *b = retirarCarlos(m))
                     QTest::mouseClick(b, Qt::LeftButton);
                 // Loops over every visible withdrawal dialog rather than the first one, because a
                 // dialog left open by the write can sit beside the reopened one. Each is filled
                 // and confirmed.
                 for (QDialog *d : m.navegador()->findChildren<QDialog *>(QStringLiteral("dialogoRetiroAhorro"))) {
                     if (!d->isVisible())
                         continue;
                     llenarRetiro(d);
                     // botonDe may find no Retirar button, and that case is skipped.
                     if (auto *r = botonDe(d, QStringLiteral("Retirar")))
                         r->click();
                 }
             }},
        },
        {"obtener_reporte_ahorros_independientes.php"},
    }.ofrecidaPor({QStringLiteral("Retirar"), QStringLiteral("Retirar ahorro Carlos Mejía")});
}


// ---- Savings of a vendor: withdrawal, correction and deletion of a week ----

// The visible dialogs of that object name, the newest last.
QList<QDialog *> dialogosVisibles(MesaEscrituras &m, const QString &nombre) {
    // Keeps findChildren order, which the comment above relies on for "newest last".
    QList<QDialog *> r;
    for (QDialog *d : m.navegador()->findChildren<QDialog *>(nombre))
        if (d->isVisible())
            r.append(d);
    return r;
}

// Picks the last visible dialog of that name, or nullptr if none is visible. Every "dialog on top"
// lookup below goes through this.
QDialog *dialogoVisible(MesaEscrituras &m, const QString &nombre) {
    const auto ds = dialogosVisibles(m, nombre);
    return ds.isEmpty() ? nullptr : ds.last();
}

// A savings screen of vendors: how it opens, loaded, and its script.
struct PantallaAhorro {
    // The row label's prefix; each write appends " · " and its action.
    std::string nombre;
    // The script every write of this screen is sent to.
    std::string script;
    // Shows the screen and waits until it has loaded. It may fail an ASSERT, which only returns
    // from this callable.
    std::function<void(MesaEscrituras &)> abrir;
    // The scripts that answer the screen's loads, passed on as the row's reloads.
    std::vector<std::string> recargas;
    // The "accion" of each write, in the order of dialogosAhorro().
    std::vector<std::string> peticiones;
};

// A write of that screen: the control that opens its dialog, the dialog,
// and what it asks.
struct DialogoAhorro {
    // The row label's suffix and the text streamed with a failed ASSERT.
    std::string accion;
    // Name of the screen control that opens the dialog; it is also passed to ofrecidaPor.
    QString abre;
    // Object name of the dialog, used by every visible-dialog lookup of this write.
    QString dialogo;
    // Fills a freshly opened dialog. It may do nothing.
    std::function<void(QDialog *)> llenar;
    // Text of the confirming button, given to ofrecidaPor together with abre.
    QString confirma;
};

PantallaAhorro ahorroIndividual() {
    return {
        "Ahorro Individual",
        "ahorros_crud.php",
        [](MesaEscrituras &m) {
            // Shown as an "admin" user with id 1.
            auto *p = new AhorroIndividualScreen(apoyo::usuarioDe("admin", 1));
            m.mostrar(p);
            // Waits up to 8000 ms until the savings record has arrived and no load is running.
            ASSERT_TRUE(QTest::qWaitFor([p] { return p->ahorro().has_value() && !p->cargando(); }, 8000));
            ASSERT_TRUE(apoyo::esperarReposo());
        },
        {"ahorros_crud.php"},
        {"registrar_retiro", "actualizar_monto", "eliminar_registro_historial_ahorro"},
    };
}

// The detail screen is built through Rutas, so it comes back as a generic pointer and is cast to
// its type.
PantallaAhorro ahorroIndependiente() {
    return {
        "Ahorro independiente",
        "ahorros_crud_independientes.php",
        [](MesaEscrituras &m) {
            // As the savings report opens it, on the year the withdrawal is booked to.
            auto *p = qobject_cast<AhorroIndependienteDetalleScreen *>(Rutas::ahorroIndependienteDetalleScreen(
                apoyo::usuarioDe("admin", 1), 30, QStringLiteral("Kiosco Río"), 75.5, reloj::hoy().year()));
            // A null result means Rutas returned no AhorroIndependienteDetalleScreen, and the row
            // stops here.
            ASSERT_NE(p, nullptr);
            m.mostrar(p);
            // Only the loading flag is awaited here, unlike ahorroIndividual, which also waits for
            // the record.
            ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 8000));
            ASSERT_TRUE(apoyo::esperarReposo());
        },
        {"ahorros_crud_independientes.php"},
        {"registrar_retiro", "actualizar_monto", "eliminar_registro_historial"},
    };
}

// Three writes: withdrawal, amount change and deletion. Their order must match each
// PantallaAhorro's peticiones, because escriturasAhorros pairs them by index.
std::vector<DialogoAhorro> dialogosAhorro() {
    return {
        {"Retirar Ahorro", QStringLiteral("Retirar Ahorro"), QStringLiteral("dialogoRetiroAhorro"),
         [](QDialog *d) {
             // Fields are found by object name, which here equals their label text. An unfound
             // field is not checked before use.
             d->findChild<QLineEdit *>(QStringLiteral("Monto a Retirar *"))->setText(QStringLiteral("100"));
             d->findChild<QPlainTextEdit *>(QStringLiteral("Motivo del Retiro *"))->setPlainText(QStringLiteral("Emergencia"));
         },
         QStringLiteral("Registrar Retiro")},
        {"Agregar ahorro", QStringLiteral("Agregar ahorro"), QStringLiteral("dialogoEditarAhorro"),
         [](QDialog *d) { d->findChild<QLineEdit *>(QStringLiteral("Nuevo monto"))->setText(QStringLiteral("60")); },
         QStringLiteral("Guardar")},
        {"Eliminar registro", QStringLiteral("Eliminar registro"), QStringLiteral("dialogoEliminarAhorro"),
         [](QDialog *) {}, QStringLiteral("Eliminar")},
    };
}

// Opens the write's dialog from the screen and fills it.
void abrirDialogoAhorro(MesaEscrituras &m, const DialogoAhorro &w) {
    // Clicks only a control that exists, is visible and is enabled. On reopen, a screen whose
    // button has gone therefore opens nothing new.
    if (auto *b = m.control<QAbstractButton>(w.abre); b && b->isVisible() && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
    // Fills every visible dialog of that name, not only the newest, so a leftover dialog gets the
    // same values.
    for (QDialog *d : dialogosVisibles(m, w.dialogo))
        w.llenar(d);
}

// The label joins screen and write, for example "Ahorro Individual · Retirar Ahorro". confirmar is
// shared by two variants, and it captures the write by value so the row outlives the vector it
// came from.
FilaEscritura escrituraAhorro(const PantallaAhorro &p, const DialogoAhorro &w, const std::string &peticion) {
    const auto confirmar = [w](MesaEscrituras &m) {
        // Confirms only while the dialog is still visible.
        if (auto *d = dialogoVisible(m, w.dialogo))
            QTest::mouseClick(ahorros::botonConfirmar(d), Qt::LeftButton);
    };
    return FilaEscritura{
        p.nombre + " · " + w.accion,
        p.script,
        [p, w](MesaEscrituras &m) {
            // p.abrir reports ASSERT failures only inside itself.
            p.abrir(m);
            // Stops the setup if p.abrir's ASSERT failed, since that failure did not return from
            // this lambda.
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            abrirDialogoAhorro(m, w);
            ASSERT_NE(dialogoVisible(m, w.dialogo), nullptr) << w.accion;
        },
        [w](MesaEscrituras &m) { ahorros::botonConfirmar(dialogoVisible(m, w.dialogo))->click(); },
        {
            {"Confirmar otra vez", confirmar},
            {"Enter en el diálogo",
             [w](MesaEscrituras &m) {
                 // The deletion dialog may hold no line edit. Enter then goes to the dialog
                 // itself.
                 if (auto *d = dialogoVisible(m, w.dialogo)) {
                     auto *monto = d->findChild<QLineEdit *>();
                     // The cast gives both ternary branches the common type QWidget *.
                     m.enter(monto ? static_cast<QWidget *>(monto) : d);
                 }
             }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [w, confirmar](MesaEscrituras &m) {
                 // Cancel, close any remaining dialog, reopen through the screen and confirm. When
                 // reopening opens nothing, confirmar finds no dialog and does nothing.
                 if (auto *d = dialogoVisible(m, w.dialogo))
                     QTest::mouseClick(ahorros::botonCancelar(d), Qt::LeftButton);
                 m.cerrarDialogo();
                 abrirDialogoAhorro(m, w);
                 confirmar(m);
             }},
        },
        p.recargas,
        conAccion(peticion),
    }.ofrecidaPor({w.confirma, w.abre});
}

// ---- Ahorros Globales: a coordinator's savings delivered ----

QPushButton *entregarRosa(MesaEscrituras &m) {
    // Found by the button's name on the global savings screen.
    return m.control<QPushButton>(QStringLiteral("Entregar ahorros Rosa Martínez"));
}

// The confirmation is a dialog named "confirmarEntrega". si presses its "Sí, entregar" only while
// it is visible, and it is shared by two variants.
FilaEscritura entregaGlobal() {
    const auto si = [](MesaEscrituras &m) {
        if (auto *d = dialogoVisible(m, QStringLiteral("confirmarEntrega")))
            QTest::mouseClick(botonDe(d, QStringLiteral("Sí, entregar")), Qt::LeftButton);
    };
    return FilaEscritura{
        "Ahorros Globales · Sí, entregar",
        "ahorros_crud.php",
        [](MesaEscrituras &m) {
            auto *p = new AhorrosGlobalesScreen(apoyo::usuarioDe("admin", 1));
            m.mostrar(p);
            // Waits up to 8000 ms for a non-empty list with no load running, so the coordinator's
            // button exists.
            ASSERT_TRUE(QTest::qWaitFor([p] { return !p->listaAhorros().isEmpty() && !p->cargando(); }, 8000));
            ASSERT_TRUE(apoyo::esperarReposo());
            ASSERT_NE(entregarRosa(m), nullptr);
            entregarRosa(m)->click();
            // Waits for the confirmation that the deliver button opens.
            ASSERT_NE(m.esperarDialogo(QStringLiteral("confirmarEntrega")), nullptr);
        },
        [](MesaEscrituras &m) { botonDe(dialogoVisible(m, QStringLiteral("confirmarEntrega")), QStringLiteral("Sí, entregar"))->click(); },
        {
            {"Sí, entregar otra vez", si},
            {"Enter en la confirmación", [](MesaEscrituras &m) { m.enter(dialogoVisible(m, QStringLiteral("confirmarEntrega"))); }},
            {"Cancelar, Escape o cerrar, y volver a entregar",
             [si](MesaEscrituras &m) {
                 // After cancelling and closing, the deliver button is pressed again only if it is
                 // still visible and enabled, since a completed delivery may have removed or
                 // disabled it. si then confirms whatever opened.
                 if (auto *d = dialogoVisible(m, QStringLiteral("confirmarEntrega")))
                     QTest::mouseClick(botonDe(d, QStringLiteral("Cancelar")), Qt::LeftButton);
                 m.cerrarDialogo();
                 if (auto *b = entregarRosa(m); b && b->isVisible() && b->isEnabled())
                     QTest::mouseClick(b, Qt::LeftButton);
                 si(m);
             }},
        },
        {"ahorros_crud.php"},
        conAccion("entregar_ahorros_coordinador"),
    }.ofrecidaPor({QStringLiteral("Sí, entregar"), QStringLiteral("Entregar ahorros Rosa Martínez")});
}

// ---- Reportes de Préstamos, coordinated and independent ----

const char *const kPagosPrestamo = R"({"success": true, "data": [
    {"id": 31, "monto_pago": "100.00", "fecha_pago": "2024-03-05 14:20:00", "tipo_pago": "cuota_semanal", "observaciones": null}]})";

std::string prestamo(int id) {
    return R"({"id": )" + std::to_string(id) + R"(, "vendedor_nombre": "Vendedor )" + std::to_string(id) +
           R"(", "vendedor_afiliado_id": 7, "monto_total": "1000.00", "monto_cuota_semanal": "100.00",
      "monto_pagado": "500.00", "saldo_pendiente": "500.00", "semanas_pagadas": 5, "total_semanas": 10,
      "estado": "activo", "observaciones": "Compra de carreta", "fecha_solicitud": "2025-01-06"})";
}

// A report of loans: which one, its scripts, and each write's request.
struct ReportePrestamos {
    // The row label's prefix.
    std::string nombre;
    // Chooses ReportesPrestamosIndependientesScreen over ReportesPrestamosScreen in the setup.
    bool independiente;
    std::string historial;  // the payments' history
    // The scripts that answer the report's loads.
    std::vector<std::string> recargas;
    // The script and, where it also answers loads, the "accion" of each
    // write, in the order of escriturasPrestamo().
    std::vector<std::pair<std::string, std::string>> peticiones;
};

// The coordinated report sends every write to prestamos_crud.php and tells them apart by "accion".
// Each independent write has its own script and an empty "accion".
std::vector<ReportePrestamos> reportesPrestamos() {
    return {
        {"Reportes de Préstamos",
         false,
         "prestamos_crud.php",
         {"prestamos_crud.php"},
         {{"prestamos_crud.php", "abonar"},
          {"prestamos_crud.php", "restructurar"},
          {"prestamos_crud.php", "editar_pago"},
          {"prestamos_crud.php", "eliminar_pago"}}},
        {"Reportes de Préstamos Independientes",
         true,
         "obtener_historial_pagos_independiente.php",
         {"listar_prestamos_independientes.php"},
         {{"abonar_prestamo_independiente.php", ""},
          {"restructurar_prestamo_independiente.php", ""},
          {"editar_pago_prestamo_independiente.php", ""},
          {"eliminar_pago_prestamo_independiente.php", ""}}},
    };
}

// Both report screens are found through their common base, as the first one under the navigator.
ReportesPrestamosBase *reportePrestamos(MesaEscrituras &m) {
    return m.navegador()->findChild<ReportesPrestamosBase *>();
}

// The first loan's card button, clicked as a user would when it can be.
void pulsarTarjeta(MesaEscrituras &m, QPushButton *(prestamos::TarjetaPrestamo::*boton)() const) {
    // Returns quietly when no report or no card is present, so variants can call it after the
    // screen has changed.
    auto *r = reportePrestamos(m);
    if (!r || r->tarjetas().isEmpty())
        return;
    // Calls the given TarjetaPrestamo getter on the first card to get the button to press.
    QPushButton *b = (r->tarjetas().first()->*boton)();
    if (b && b->isVisible() && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the first loan's payments, answered with one payment.
void abrirHistorial(MesaEscrituras &m, const ReportePrestamos &r) {
    // Queued before the click, so the history load that the click starts gets the single payment
    // with id 31.
    m.servidor->encolar("/quimora/" + r.historial, prueba::Respuesta::json(kPagosPrestamo));
    pulsarTarjeta(m, &prestamos::TarjetaPrestamo::botonHistorial);
    // The history shows once its payments load; a route finds it gone while
    // the write runs, and then the history opens no further.
    if (!QTest::qWaitFor([&] { return dialogoVisible(m, QStringLiteral("dialogoHistorial")) != nullptr; }))
        return;
}

void pulsarEnHistorial(MesaEscrituras &m, const QString &nombre) {
    // Looks only in the newest visible history dialog and presses a tool button found by name.
    if (auto *h = dialogoVisible(m, QStringLiteral("dialogoHistorial")))
        if (auto *b = apoyo::porNombre<QToolButton>(h, nombre))
            QTest::mouseClick(b, Qt::LeftButton);
}

// A write of a loan: how its dialog opens from the report, the dialog and
// its confirming button, and what it asks.
struct EscrituraPrestamo {
    // The row label's suffix and the text of failed ASSERTs.
    std::string accion;
    // Opens the dialog from the report. The edit and delete writes go through the payments'
    // history first.
    std::function<void(MesaEscrituras &, const ReportePrestamos &)> abrir;
    QString dialogo;
    // Returns the dialog's confirming button, or nullptr if the dialog is not of the expected
    // type.
    std::function<QPushButton *(QDialog *)> confirmar;
    // Fills a freshly opened dialog. Three of the four writes fill nothing.
    std::function<void(QDialog *)> llenar;
    std::vector<QString> ofrecen;  // the dialog's confirming button and what opens it
};

std::vector<EscrituraPrestamo> escriturasPrestamo() {
    // Every write but the deletion opens a DialogoEnvio. dynamic_cast yields nullptr for any other
    // dialog, and nullptr is then returned.
    const auto envio = [](QDialog *d) -> QPushButton * {
        auto *e = dynamic_cast<prestamos::DialogoEnvio *>(d);
        return e ? e->botonConfirmar() : nullptr;
    };
    return {
        {"Registrar Abono",
         [](MesaEscrituras &m, const ReportePrestamos &) { pulsarTarjeta(m, &prestamos::TarjetaPrestamo::botonAbonar); },
         QStringLiteral("dialogoAbono"), envio,
         [](QDialog *d) {
             // 100 is the sample loan's weekly fee of 100.00.
             apoyo::porNombre<QLineEdit>(d, QStringLiteral("Monto del Abono *"))->setText(QStringLiteral("100"));
         },
         {QStringLiteral("Registrar Abono"), QStringLiteral("Abonar")}},
        {"Guardar Cambios",
         [](MesaEscrituras &m, const ReportePrestamos &) { pulsarTarjeta(m, &prestamos::TarjetaPrestamo::botonRestructurar); },
         QStringLiteral("dialogoRestructurar"), envio, [](QDialog *) {},
         {QStringLiteral("Guardar Cambios"), QStringLiteral("Restructurar")}},
        {"Guardar pago editado",
         [](MesaEscrituras &m, const ReportePrestamos &r) {
             // The history must be open, with its payment loaded, before its "Editar pago" tool
             // button exists.
             abrirHistorial(m, r);
             pulsarEnHistorial(m, QStringLiteral("Editar pago"));
         },
         QStringLiteral("dialogoEditarPago"), envio, [](QDialog *) {},
         {QStringLiteral("Guardar"), QStringLiteral("Historial")}},
        {"Eliminar pago",
         [](MesaEscrituras &m, const ReportePrestamos &r) {
             abrirHistorial(m, r);
             pulsarEnHistorial(m, QStringLiteral("Eliminar pago"));
         },
         QStringLiteral("confirmarEliminarPago"),
         [](QDialog *d) -> QPushButton * {
             // Deleting a payment asks through a ConfirmacionDialog rather than a DialogoEnvio.
             auto *c = qobject_cast<ConfirmacionDialog *>(d);
             return c ? c->botonConfirmar() : nullptr;
         },
         [](QDialog *) {},
         {QStringLiteral("Eliminar"), QStringLiteral("Historial")}},
    };
}

// Builds one row per report and write. peticion gives the script and, for the coordinated report,
// the "accion".
FilaEscritura escrituraPrestamo(const ReportePrestamos &r, const EscrituraPrestamo &w,
                                const std::pair<std::string, std::string> &peticion) {
    // Opens the dialog again the way the user did, fills it and confirms.
    const auto otraVez = [r, w](MesaEscrituras &m) {
        // Reopens the write from the report, then fills each visible dialog of its name and clicks
        // it only where the confirming button is enabled.
        w.abrir(m, r);
        for (QDialog *d : dialogosVisibles(m, w.dialogo)) {
            w.llenar(d);
            if (QPushButton *b = w.confirmar(d); b && b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
        }
    };
    return FilaEscritura{
        r.nombre + " · " + w.accion,
        peticion.first,
        [r, w](MesaEscrituras &m) {
            // Answers the loads of both report screens, so one setup serves either. The
            // coordinated report gets loan 1, the independent one gets loan 11 with vendor "Iris"
            // (id 20), and the four independent write scripts answer success.
            m.responderJson("coordinadores_crud.php", R"({"success": true, "data": []})");
            m.responderJson("prestamos_crud.php", R"({"success": true, "data": [)" + prestamo(1) + "]}");
            m.responderJson("listar_vendedores_independientes.php",
                            R"({"success": true, "data": [{"idusuario": 20, "usuario": "Iris"}]})");
            m.responderJson("listar_prestamos_independientes.php", R"({"success": true, "data": [)" + prestamo(11) + "]}");
            for (const char *s : {"abonar_prestamo_independiente.php", "restructurar_prestamo_independiente.php",
                                         "editar_pago_prestamo_independiente.php",
                                         "eliminar_pago_prestamo_independiente.php"})
                m.responderJson(s, R"({"success": true})");
            // The Master user: only he restructures and changes payments.
            UserModel u = administrador();
            // These fields are overridden on administrador()'s user before the screen is built.
            u.idusuario = 1;
            u.tipoUsuario = QStringLiteral("admin");
            if (r.independiente)
                m.mostrar(new ReportesPrestamosIndependientesScreen(u));
            else
                m.mostrar(new ReportesPrestamosScreen(u));
            // Waits, with QTest's default timeout, for a report with no load running and at least
            // one card, which pulsarTarjeta needs.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                auto *s = reportePrestamos(m);
                return s && !s->cargando() && !s->tarjetas().isEmpty();
            }));
            ASSERT_TRUE(apoyo::esperarReposo());
            w.abrir(m, r);
            // A payment's edit opens once the history it was chosen in has closed.
            QDialog *d = nullptr;
            // d is assigned inside the predicate, so the dialog found is the one filled next.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (d = dialogoVisible(m, w.dialogo)) != nullptr; })) << w.accion;
            w.llenar(d);
        },
        [w](MesaEscrituras &m) { w.confirmar(dialogoVisible(m, w.dialogo))->click(); },
        {
            {"Confirmar otra vez",
             [w](MesaEscrituras &m) {
                 // Only while the dialog is still open after the first confirmation.
                 if (auto *d = dialogoVisible(m, w.dialogo))
                     QTest::mouseClick(w.confirmar(d), Qt::LeftButton);
             }},
            {"Enter en el diálogo",
             [w](MesaEscrituras &m) {
                 if (auto *d = dialogoVisible(m, w.dialogo)) {
                     auto *campo = d->findChild<QLineEdit *>();
                     // The cast gives both ternary branches the common type QWidget *.
                     m.enter(campo ? static_cast<QWidget *>(campo) : d);
                 }
             }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [w, otraVez](MesaEscrituras &m) {
                 // Presses Cancel only where the dialog has one.
                 if (auto *d = dialogoVisible(m, w.dialogo))
                     if (auto *c = botonDe(d, QStringLiteral("Cancelar")))
                         QTest::mouseClick(c, Qt::LeftButton);
                 m.cerrarDialogo();
                 // Called a second time so a second open dialog gets the same treatment before
                 // otraVez reopens the write from the report.
                 m.cerrarDialogo();
                 otraVez(m);
             }},
        },
        r.recargas,
        peticion.second.empty() ? std::function<bool(const prueba::PeticionRegistrada &)>{} : conAccion(peticion.second),
    }.ofrecidaPor(w.ofrecen);
}


// ---- A draw's deposits and withdrawals, coordinated and independent ----

// A screen that opens a draw's movement dialogs: how it opens, loaded, the
// buttons that open the entry and the list, and each write's request.
struct AperturaMovimientos {
    // The row label's prefix.
    std::string nombre;
    // Shows the screen and waits until it has loaded. Its ASSERT failures stay inside it.
    std::function<void(MesaEscrituras &)> abrir;
    QString agregar;  // the object name of the button that opens the entry
    QString ver;      // ... and of the buttons that open the draw's list
    // Script the entry's save goes to.
    std::string guardar;
    // Script the list's deletion goes to.
    std::string eliminar;
    // Picks the save request. It is empty for the cash-desk opening.
    std::function<bool(const prueba::PeticionRegistrada &)> esGuardar;
    // Picks the deletion request. It is empty for the cash-desk opening.
    std::function<bool(const prueba::PeticionRegistrada &)> esEliminar;
    // The scripts that answer the screen's loads.
    std::vector<std::string> recargas;
    QString nombreAgregar;  // the accessible name of the button that opens the entry
    QString nombreVer;      // ... and of the button that opens the draw's list
    // The same draw's entry and list made anew, as another window of the
    // program would open them: the screen's buttons may be hidden meanwhile.
    std::function<QDialog *(MesaEscrituras &)> otraEntrada;
    std::function<QDialog *(MesaEscrituras &)> otraLista;
};

// Two openings of the same pair of dialogs. Each yields a save row and a delete row in
// escriturasAhorros.
std::vector<AperturaMovimientos> aperturasMovimientos() {
    return {
        {"Detalle de Planilla",
         [](MesaEscrituras &m) {
             // The weekly sheet is built from the first sheet in the sample list.
             const servidor::Json lista = apoyo::json(apoyo::leerMuestra("planillas_crud.php.accion=listar.json"));
             m.navegador()->resize(1250, 800);
             auto *p = new DetallePlanillaScreen(afiliados::PlanillaSemanal::fromJson(lista["data"][0]));
             m.mostrar(p);
             // Waits up to 8000 ms for detail and payments with no load running. The suffixes _0
             // and _14 below are those jornadas' indexes, named "jornada 1" and "jornada 15".
             ASSERT_TRUE(QTest::qWaitFor([p] { return p->detalle() && !p->cargando() && p->pagos(); }, 8000));
             ASSERT_TRUE(apoyo::esperarReposo());
         },
         QStringLiteral("agregarAjuste_0"), QStringLiteral("neto_14"), "ajustes_retiros_crud.php",
         "ajustes_retiros_crud.php", conAccion("insertar"), conAccion("eliminar"), {"planillas_crud.php"},
         QStringLiteral("Agregar ajuste/retiro, jornada 1"), QStringLiteral("Movimientos -L250.00, jornada 15"),
         // The sample detail's jornadas 1 and 15 of coordinator 1.
         [](MesaEscrituras &m) {
             // A fresh entry dialog, parented to the navigator, beside the one the screen opens.
             return Rutas::dialogoAjusteRetiro(1, 2, QStringLiteral("2026-12-01"), QStringLiteral("15:00"),
                                               QStringLiteral("Tarde"), 0, m.navegador());
         },
         [](MesaEscrituras &m) {
             return Rutas::dialogoVerAjustesRetiros(1, 1, QStringLiteral("2026-12-06"), QStringLiteral("11:00"),
                                                    QString::fromUtf8("Mañana"), m.navegador());
         }},
        {"Caja del Día · Entregas",
         [](MesaEscrituras &m) {
             // The second draw carries movements, so its row shows their chip.
             servidor::Json entregas = apoyo::json(apoyo::leerMuestra("obtener_entregas_semana.php.json"));
             // With 200 in the second draw's total, its row shows the chip whose accessible name
             // ends "L.200".
             entregas["data"]["entregas"][1]["total_ajustes"] = 200;
             // Registered before the screen opens, so its first load gets the changed sample.
             m.responderJson("obtener_entregas_semana.php", entregas.dump());
             abrirEntregasIndependiente(m);
         },
         QStringLiteral("agregarAjuste"), QStringLiteral("chipAjustes"), "insertar_ajuste_retiro_independiente.php",
         "eliminar_ajuste_retiro_independiente.php", {}, {}, {"obtener_entregas_semana.php", "resumen_dia.php"},
         QStringLiteral("Agregar depósito/retiro"), QStringLiteral("Ver depósitos y retiros L.200"),
         // The sample period's first and second draws of the vendor shown.
         [](MesaEscrituras &m) {
             // Uses the vendor the cash desk is showing, so the new dialog is for the same vendor.
             const qint64 vendedor = pantalla<CajaDelDiaScreen>(m)->contextoEntregas().vendedorId;
             return Rutas::dialogoAjusteRetiroIndependiente(vendedor, 1, QStringLiteral("2026-12-14"),
                                                            QStringLiteral("11:00:00"), QString::fromUtf8("Mañana"),
                                                            0, m.navegador());
         },
         [](MesaEscrituras &m) {
             const qint64 vendedor = pantalla<CajaDelDiaScreen>(m)->contextoEntregas().vendedorId;
             return Rutas::dialogoVerAjustesRetirosIndependiente(vendedor, 2, QStringLiteral("2026-12-14"),
                                                                 QStringLiteral("15:00:00"), QStringLiteral("Tarde"),
                                                                 m.navegador());
         }},
    };
}

// Clicks the first visible, enabled button of that object name on the
// screen (a button inside a table cell takes no synthetic mouse press).
bool pulsarEnPantalla(MesaEscrituras &m, const QString &nombre) {
    // Returns false when no button of that name is visible and enabled. Setups assert this, and
    // the reopen variants use it as a guard.
    for (QAbstractButton *b : m.navegador()->findChildren<QAbstractButton *>(nombre))
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
    return false;
}

// Matches accessible name or text, and only visible buttons. It returns the first match, so a
// list's first card's "Eliminar" wins.
QAbstractButton *botonEn(QWidget *d, const QString &nombre) {
    for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
        if (b->isVisible() && (b->accessibleName() == nombre || b->text() == nombre))
            return b;
    return nullptr;
}

void clicSiHay(QWidget *d, const QString &nombre) {
    // Tolerates a null dialog and a missing button, so variants may run after the dialog has gone.
    if (QAbstractButton *b = d ? botonEn(d, nombre) : nullptr)
        QTest::mouseClick(b, Qt::LeftButton);
}

// As clicSiHay, for a dialog of its own beside a modal one, which takes no
// synthetic mouse press: a disabled button does nothing.
void pulsarSiSePuede(QWidget *d, const QString &nombre) {
    // click() is not subject to the modal block that stops a synthetic mouse press.
    if (QAbstractButton *b = d ? botonEn(d, nombre) : nullptr)
        b->click();
}

// Object names of the entry, the draw's list and the deletion's question.
const QString kEntrada = QStringLiteral("dialogoAjusteRetiro");
const QString kLista = QStringLiteral("dialogoVerAjustesRetiros");
const QString kConfirmarEliminacion = QStringLiteral("confirmarEliminacionMovimiento");

void llenarEntrada(QDialog *d) {
    // The amount field is found by object name.
    apoyo::porNombre<QLineEdit>(d, QStringLiteral("Monto"))->setText(QStringLiteral("50"));
}

// A deposit and a withdrawal take the same dialog, button and request (only
// the kind sent differs): the deposit's row stands for both.
FilaEscritura guardarMovimiento(const AperturaMovimientos &a) {
    // The label reads, for example, "Detalle de Planilla · Agregar depósito/retiro · Guardar".
    return FilaEscritura{
        a.nombre + " · Agregar depósito/retiro · Guardar",
        a.guardar,
        [a](MesaEscrituras &m) {
            a.abrir(m);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            // Fails the row when no visible, enabled opening button exists.
            ASSERT_TRUE(pulsarEnPantalla(m, a.agregar));
            QDialog *d = nullptr;
            // d is assigned inside the predicate and filled once the entry shows.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (d = dialogoVisible(m, kEntrada)) != nullptr; }));
            llenarEntrada(d);
        },
        [](MesaEscrituras &m) { botonEn(dialogoVisible(m, kEntrada), QStringLiteral("Guardar"))->click(); },
        {
            {"Guardar otra vez", [](MesaEscrituras &m) { clicSiHay(dialogoVisible(m, kEntrada), QStringLiteral("Guardar")); }},
            {"Enter en el monto",
             [](MesaEscrituras &m) {
                 if (QDialog *d = dialogoVisible(m, kEntrada))
                     m.enter(apoyo::porNombre<QLineEdit>(d, QStringLiteral("Monto")));
             }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [a](MesaEscrituras &m) {
                 // Tries Cancel, then Cerrar, since only the buttons present are clicked, then
                 // closes whatever remains.
                 clicSiHay(dialogoVisible(m, kEntrada), QStringLiteral("Cancelar"));
                 clicSiHay(dialogoVisible(m, kEntrada), QStringLiteral("Cerrar"));
                 m.cerrarDialogo();
                 // Counting first lets the wait notice the reopened dialog even when an older one
                 // stays visible.
                 const int antes = dialogosVisibles(m, kEntrada).size();
                 if (pulsarEnPantalla(m, a.agregar))
                     (void)QTest::qWaitFor([&] { return dialogosVisibles(m, kEntrada).size() > antes; });
                 // Fills and saves every visible entry, so an entry left open by the write is sent
                 // again as well.
                 for (QDialog *d : dialogosVisibles(m, kEntrada)) {
                     llenarEntrada(d);
                     clicSiHay(d, QStringLiteral("Guardar"));
                 }
             }},
            {"El mismo sorteo en otro diálogo",
             [a](MesaEscrituras &m) {
                 // The QPointer clears itself if the dialog deletes itself on saving. The delete
                 // at the end then deletes null, which does nothing.
                 QPointer<QDialog> d = a.otraEntrada(m);
                 d->show();
                 llenarEntrada(d);
                 pulsarSiSePuede(d, QStringLiteral("Guardar"));
                 delete d;
             }},
        },
        a.recargas,
        a.esGuardar,
    }.ofrecidaPor({QStringLiteral("Guardar"), a.nombreAgregar});
}

// The list of the draw on top once its movements have loaded.
QDialog *listaCargada(MesaEscrituras &m) {
    // Returns the newest list only once it has finished loading and holds movements; otherwise it
    // returns nullptr.
    auto *d = qobject_cast<ahorros::DialogoMovimientosSorteo *>(dialogoVisible(m, kLista));
    return d && !d->cargando() && !d->movimientos().isEmpty() ? d : nullptr;
}

// Every visible list's first delete button, then the question's Eliminar.
void eliminarPrimero(MesaEscrituras &m) {
    // For each visible list, presses its first "Eliminar", then the "Eliminar" of every visible
    // question.
    for (QDialog *d : dialogosVisibles(m, kLista)) {
        clicSiHay(d, QStringLiteral("Eliminar"));
        for (QDialog *c : dialogosVisibles(m, kConfirmarEliminacion))
            clicSiHay(c, QStringLiteral("Eliminar"));
    }
}

// The label reads, for example, "Caja del Día · Entregas · Ajustes y Retiros · Eliminar".
FilaEscritura eliminarMovimiento(const AperturaMovimientos &a) {
    return FilaEscritura{
        a.nombre + " · Ajustes y Retiros · Eliminar",
        a.eliminar,
        [a](MesaEscrituras &m) {
            a.abrir(m);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_TRUE(pulsarEnPantalla(m, a.ver));
            QDialog *d = nullptr;
            // The list's delete buttons exist only after its movements load.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (d = listaCargada(m)) != nullptr; }));
            clicSiHay(d, QStringLiteral("Eliminar"));
            // The first card's delete opens a question. The row's write is confirming it.
            ASSERT_NE(m.esperarDialogo(kConfirmarEliminacion), nullptr);
        },
        [](MesaEscrituras &m) {
            // The qobject_cast yields nullptr for a question of another type, which ASSERT_NE
            // reports.
            auto *c = qobject_cast<ConfirmacionDialog *>(dialogoVisible(m, kConfirmarEliminacion));
            ASSERT_NE(c, nullptr);
            c->botonConfirmar()->click();
        },
        {
            {"Eliminar otra vez", eliminarPrimero},
            {"Enter en la lista", [](MesaEscrituras &m) { m.enter(dialogoVisible(m, kLista)); }},
            {"Cerrar, Escape o cerrar, y volver a abrir",
             [a](MesaEscrituras &m) {
                 // Closes the list, reopens it, and waits until more lists are visible than before
                 // and the newest has loaded. It then deletes again from every visible list.
                 clicSiHay(dialogoVisible(m, kLista), QStringLiteral("Cerrar"));
                 m.cerrarDialogo();
                 const int antes = dialogosVisibles(m, kLista).size();
                 if (pulsarEnPantalla(m, a.ver))
                     (void)QTest::qWaitFor([&] {
                         return dialogosVisibles(m, kLista).size() > antes && listaCargada(m) != nullptr;
                     });
                 eliminarPrimero(m);
             }},
            {"El mismo movimiento en otra lista",
             [a](MesaEscrituras &m) {
                 // A second list of the same draw, made through Rutas beside the screen's own. The
                 // QPointer lets the final delete do nothing if the list has already gone.
                 QPointer<QDialog> d = a.otraLista(m);
                 d->show();
                 // Its cards show once its movements have loaded.
                 ASSERT_TRUE(QTest::qWaitFor([&] { return botonEn(d, QStringLiteral("Eliminar")) != nullptr; }));
                 pulsarSiSePuede(d, QStringLiteral("Eliminar"));
                 // Each question is held by QPointer, so the wait below sees it become null once
                 // it is destroyed.
                 for (QPointer<QDialog> c : dialogosVisibles(m, kConfirmarEliminacion)) {
                     pulsarSiSePuede(c, QStringLiteral("Eliminar"));
                     // Gone once the list has gone on with the answer.
                     ASSERT_TRUE(QTest::qWaitFor([&] { return !c; }));
                 }
                 delete d;
             }},
        },
        a.recargas,
        a.esEliminar,
    }.ofrecidaPor({QStringLiteral("Eliminar"), a.nombreVer});
}
}  // namespace

// Gathers every row: 2 single ones, 2 screens × 3 dialogs, 2 reports × 4 writes and 2 openings ×
// 2, which is 20. The index i pairs each write with its request, so peticiones must match the
// writes in length and order.
std::vector<FilaEscritura> escriturasAhorros() {
    std::vector<FilaEscritura> filas{retiroDelReporte(), entregaGlobal()};
    for (const PantallaAhorro &p : {ahorroIndividual(), ahorroIndependiente()}) {
        const auto ds = dialogosAhorro();
        for (size_t i = 0; i < ds.size(); ++i)
            filas.push_back(escrituraAhorro(p, ds[i], p.peticiones[i]));
    }
    for (const ReportePrestamos &r : reportesPrestamos()) {
        const auto ws = escriturasPrestamo();
        for (size_t i = 0; i < ws.size(); ++i)
            filas.push_back(escrituraPrestamo(r, ws[i], r.peticiones[i]));
    }
    for (const AperturaMovimientos &a : aperturasMovimientos()) {
        filas.push_back(guardarMovimiento(a));
        filas.push_back(eliminarMovimiento(a));
    }
    return filas;
}
