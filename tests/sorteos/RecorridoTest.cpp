// A walk through both screens on the sample replies, as a user would take
// it: the samples serve every step. With QUIMORA_CAPTURAS set to a folder
// (and under xvfb-run for real pixels) it also saves what the screens show
// and the printed documents.
#include "ApoyoSorteos.h"

#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace sorteos_prueba;

namespace {

// Serves every step from the sample replies. It saves a PNG or raw bytes only when
// QUIMORA_CAPTURAS names a folder; with it unset, guardar and guardarBytes do nothing.
class Recorrido : public PantallaSorteos {
protected:
    void SetUp() override {
        PantallaSorteos::SetUp();
        // Loads the replies from the folder that QUIMORA_MUESTRAS names, so no step needs its own
        // responderJson.
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        // qEnvironmentVariable returns an empty string when the variable is unset, which turns the
        // captures off.
        carpetaCapturas = qEnvironmentVariable("QUIMORA_CAPTURAS");
        // mkpath creates every missing level of the path and also succeeds when the folder already
        // exists.
        if (!carpetaCapturas.isEmpty())
            QDir().mkpath(carpetaCapturas);
    }
    // The window takes its new size, and its layouts follow, before the
    // next step.
    void redimensionar(int ancho, int alto) {
        // A resize of a shown window may land later, so the wait below holds the next step until
        // the size has actually changed.
        nav->resize(ancho, alto);
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav->size() == QSize(ancho, alto); }));
        // Runs the pending layout requests now, so widgets sit at their new geometry before a
        // capture or the next click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Captures the top-level window of w, so a dialog is saved as its own window and a screen as
    // the whole navigator.
    void guardar(QWidget *w, const QString &nombre) {
        if (carpetaCapturas.isEmpty())
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The capture's name gets the ".png" extension; the folder was created in SetUp.
        w->window()->grab().save(carpetaCapturas + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // Writes the bytes unchanged, for the PDFs and the raw receipt. If the file cannot be opened,
    // nothing is written and nothing is reported.
    void guardarBytes(const QByteArray &b, const QString &nombre) {
        if (carpetaCapturas.isEmpty())
            return;
        QFile f(carpetaCapturas + QLatin1Char('/') + nombre);
        if (f.open(QIODevice::WriteOnly))
            f.write(b);
    }
    // Empty when captures are off; both save helpers check it first.
    QString carpetaCapturas;
};

}  // namespace

// Admin user 1 previews, registers, closes with a print, opens the history, reverts the first row
// and reprints a closing, with captures taken at wide and narrow widths along the way.
TEST_F(Recorrido, AdminRegistersClosesRevertsAndReprints) {
    auto *p = new RegistrarSorteoScreen(usuarioDe("administrador", 1));
    mostrar(p);
    llenarSorteo(p);
    // The samples give this preview three winners; the assertion below fails if they change.
    esperar(p->calcularPremios());
    ASSERT_EQ(p->ganadores().size(), 3);
    guardar(p, QStringLiteral("registrar_ancho"));
    // A narrow size for the capture; the width goes back to 1250 before the next action, so later
    // clicks work on the wide layout.
    redimensionar(700, 900);
    guardar(p, QStringLiteral("registrar_estrecho"));
    redimensionar(1250, 800);
    // Called directly, so no confirmation dialog is opened or answered.
    esperar(p->_procesarSorteo());
    ASSERT_TRUE(p->sorteoRegistrado());
    guardar(p, QStringLiteral("registrado"));

    p->findChild<QPushButton *>(QStringLiteral("realizarCierre"))->click();
    auto *d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
    ASSERT_NE(d, nullptr);
    guardar(d, QStringLiteral("cierre_dialogo"));
    // Printing leaves the dialog, which also books the closing. That booking is the second request
    // to cierre_sorteo.php after the figures.
    d->botonImprimir()->click();
    ASSERT_TRUE(esperarPeticiones("cierre_sorteo.php", 2));
    ASSERT_TRUE(esperarReposo());
    // Exactly one PDF job by now: the closing printout.
    ASSERT_EQ(pdf->trabajos.size(), 1);
    guardarBytes(pdf->trabajos.at(0).pdf, QStringLiteral("cierre.pdf"));

    p->findChild<QTabWidget *>()->setCurrentIndex(1);
    // The history loads only once its tab is shown; this waits up to 5 s for the three sample
    // rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->historial().size() == 3 && !p->cargandoHistorial(); }, 5000));
    guardar(p, QStringLiteral("historial_ancho"));
    redimensionar(560, 900);
    guardar(p, QStringLiteral("historial_estrecho"));
    redimensionar(1250, 800);

    p->findChildren<QPushButton *>(QStringLiteral("revertir")).at(0)->click();
    QDialog *r = esperarDialogo(QStringLiteral("revertirSorteo"));
    ASSERT_NE(r, nullptr);
    guardar(r, QStringLiteral("revertir_dialogo"));
    // The confirm button is found by its text.
    porNombre<QPushButton>(r, QStringLiteral("Sí, Revertir"))->click();
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Sorteo revertido correctamente")));
    // The rows reload after the revert; the reprint is asked of the new ones.
    ASSERT_TRUE(esperarReposo());

    // Index 1 is taken from the rows reloaded after the revert, not from those shown before it.
    p->findChildren<QPushButton *>(QStringLiteral("reimprimirCierre")).at(1)->click();
    auto *re = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
    ASSERT_NE(re, nullptr);
    guardar(re, QStringLiteral("reimprimir_dialogo"));
    re->botonImprimir()->click();
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Cierre reimpreso exitosamente")));
    // The reprint adds the second PDF job; the first is still the closing printout.
    ASSERT_EQ(pdf->trabajos.size(), 2);
    guardarBytes(pdf->trabajos.at(1).pdf, QStringLiteral("cierre_reimpresion.pdf"));
}

// A seller pays two prizes, first to a printer named "POS-80", whose receipt arrives as a raw job,
// then to a PDF printer. An admin then pays one prize: nothing is printed, and the payment is sent
// with omitir_caja set.
TEST_F(Recorrido, SellerAndAdminPayPrizes) {
    // This printer list decides where the first receipt goes: to the raw job list, cruda.
    cruda->lista = {QStringLiteral("POS-80")};
    auto *p = new PagarPremiosScreen(usuarioDe("vendedor", 7));
    mostrar(p);
    // Waits until both pending prizes are shown and loading has stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->pendientes().size() == 2 && !p->cargandoPremios(); }, 5000));
    guardar(p, QStringLiteral("pagar_vendedor_ancho"));
    redimensionar(520, 900);
    guardar(p, QStringLiteral("pagar_vendedor_estrecho"));
    redimensionar(1250, 800);
    p->findChildren<QPushButton *>(QStringLiteral("pagar")).at(0)->click();
    QDialog *d = esperarDialogo(QStringLiteral("confirmarPago"));
    ASSERT_NE(d, nullptr);
    guardar(d, QStringLiteral("pagar_confirmacion"));
    porNombre<QPushButton>(d, QStringLiteral("Confirmar Pago"))->click();
    // This message names the printed receipt and the amount, formatted as L.700.00.
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Recibo impreso - Premio de L.700.00 pagado correctamente")));
    ASSERT_EQ(cruda->trabajos.size(), 1);
    guardarBytes(cruda->trabajos.at(0).datos, QStringLiteral("recibo_premio.bin"));
    // With a PDF printer the receipt goes to the print dialog as a 72 mm page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->pagando(); }, 5000));
    cruda->lista = {QStringLiteral("Microsoft Print to PDF")};
    p->findChildren<QPushButton *>(QStringLiteral("pagar")).at(1)->click();
    porNombre<QPushButton>(esperarDialogo(QStringLiteral("confirmarPago")), QStringLiteral("Confirmar Pago"))->click();
    // With a PDF printer the message leaves out "Recibo impreso".
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Premio de L.1750.00 pagado correctamente")));
    ASSERT_EQ(pdf->trabajos.size(), 1);
    guardarBytes(pdf->trabajos.at(0).pdf, QStringLiteral("recibo_premio.pdf"));
    // Closes the seller's screen before the admin's opens, so the findChildren lookups below only
    // see the admin's buttons.
    nav->cerrar(p);

    auto *a = new PagarPremiosScreen(usuarioDe("administrador", 1));
    mostrar(a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->pendientes().size() == 2 && !a->cargandoPremios(); }, 5000));
    guardar(a, QStringLiteral("pagar_admin_ancho"));
    a->findChildren<QPushButton *>(QStringLiteral("pagar")).at(1)->click();
    porNombre<QPushButton>(esperarDialogo(QStringLiteral("confirmarPago")), QStringLiteral("Confirmar Pago"))->click();
    // The admin's payment is the third request to boleto_pagado.php, after the seller's two; the
    // wait also covers the end of the payment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peticionesA("boleto_pagado.php").size() == 3 && !a->pagando(); }, 5000));
    EXPECT_EQ(cruda->trabajos.size(), 1);  // nothing printed for the administrator
    EXPECT_EQ(pdf->trabajos.size(), 1);
    // Index 2 is the admin's request.
    EXPECT_EQ(json(peticionesA("boleto_pagado.php").at(2).cuerpo)["omitir_caja"], true);
}
