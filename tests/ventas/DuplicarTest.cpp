// Repeating a ticket into the cart, cancelling one, and the ticket-number
// dialog that both start with.
#include "VentaApoyo.h"

#include "ventas/BarraVerde.h"
#include "ventas/DialogosVenta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionFrame>

using namespace venta_prueba;
using namespace std::chrono_literals;
using prueba::Respuesta;

// The fixture opens a bare ticket-number dialog driven by the fake clock reloj, outside any sale
// screen.
class NumeroBoleto : public ConPantallaVenta {
protected:
    void SetUp() override {
        ConPantallaVenta::SetUp();
        padre = std::make_unique<QWidget>();
        // The false argument makes the non-cancelling variant. The variant with true is built in
        // TheExampleHintShowsWhole.
        dialogo = new DialogoNumeroBoleto(padre.get(), false, reloj);
        // open() does not block, so each test drives the dialog by keys and clock steps
        // afterwards.
        dialogo->open();
    }
    void escribir(const QString &t) { QTest::keyClicks(dialogo->campo(), t); }
    std::unique_ptr<QWidget> padre;
    // QPointer turns null if the dialog is destroyed, for example together with padre.
    QPointer<DialogoNumeroBoleto> dialogo;
};

// esperaAutoEnvio gets trimmed text. Digits alone wait 1500 ms whatever their padding. Other text
// waits 800 ms once it reaches 15 characters and otherwise never auto-submits, as with
// "TKT-20250917-" at 13. Blank text never auto-submits.
TEST_F(NumeroBoleto, AutoSubmitDelaysAsATable) {
    struct Caso {
        QString texto;
        std::optional<qint64> espera;
    };
    const QList<Caso> casos = {
        {"46", 1500}, {"00046", 1500}, {"  46 ", 1500}, {"TKT-2025", std::nullopt},
        {"TKT-20250917-0", std::nullopt},  // 14 characters
        {"TKT-20250917-00", 800},          // 15
        {"TKT-20250917-", std::nullopt}, {"TKT-20250917-00046", 800}, {"   ", std::nullopt},
    };
    for (const Caso &c : casos) {
        const auto e = venta::esperaAutoEnvio(c.texto.trimmed());
        // Converts the returned duration to its count so it compares with the expected optional
        // milliseconds.
        EXPECT_EQ(e ? std::optional<qint64>(e->count()) : std::nullopt, c.espera) << c.texto.toStdString();
    }
}

TEST_F(NumeroBoleto, TypingRestartsThePauseAndSubmitsOnce) {
    escribir("4");
    // One keystroke schedules exactly one pending 1500 ms wait.
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({1500}));
    reloj->avanzar(1400ms);
    escribir("6");
    // The second keystroke at 1400 ms replaces the old wait with a fresh 1500 instead of adding a
    // second one.
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({1500}));
    reloj->avanzar(1499ms);
    EXPECT_FALSE(dialogo->enviado());
    // 1499 + 1 = 1500 ms after the last key the dialog submits "46" and accepts, and no wait is
    // left.
    reloj->avanzar(1ms);
    EXPECT_EQ(dialogo->enviado(), QString("46"));
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_TRUE(reloj->esperasPendientes().isEmpty());
}

TEST_F(NumeroBoleto, AScannedCodeSubmitsAfterItsLastCharacter) {
    escribir("TKT-20250917-00046");
    // An 18-character scanned code gets the shorter 800 ms wait.
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({800}));
    reloj->avanzar(800ms);
    EXPECT_EQ(dialogo->enviado(), QString("TKT-20250917-00046"));
}

TEST_F(NumeroBoleto, AShortCodeWaitsForEnterOrTheButton) {
    // With an empty field the confirm button is disabled and Return submits nothing.
    EXPECT_FALSE(dialogo->botonConfirmar()->isEnabled());
    QTest::keyClick(dialogo->campo(), Qt::Key_Return);
    EXPECT_FALSE(dialogo->enviado());
    escribir("TKT-2025");
    EXPECT_TRUE(reloj->esperasPendientes().isEmpty());
    // Even an hour later the short code has not auto-submitted; Return is the only way it goes.
    reloj->avanzar(1h);
    EXPECT_FALSE(dialogo->enviado());
    EXPECT_TRUE(dialogo->botonConfirmar()->isEnabled());
    QTest::keyClick(dialogo->campo(), Qt::Key_Return);
    EXPECT_EQ(dialogo->enviado(), QString("TKT-2025"));
}

TEST_F(NumeroBoleto, EscapeBeforeThePauseSendsNothing) {
    escribir("46");
    // Escape rejects the dialog and drops the pending wait, so the clock moving on sends nothing.
    QTest::keyClick(dialogo, Qt::Key_Escape);
    EXPECT_TRUE(reloj->esperasPendientes().isEmpty());
    reloj->avanzar(2s);
    EXPECT_FALSE(dialogo->enviado());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
}

TEST_F(NumeroBoleto, TheExampleHintShowsWhole) {
    // The hint is the seller's only guide to the accepted forms: it must not
    // be cut at the field's end. Both dialogs, each with its own example.
    std::unique_ptr<DialogoNumeroBoleto> anular(new DialogoNumeroBoleto(padre.get(), true, reloj));
    anular->show();
    for (DialogoNumeroBoleto *d : {dialogo.data(), anular.get()}) {
        QLineEdit *campo = d->campo();
        const QString ejemplo = campo->placeholderText();
        // Accepts either dialog's example by its ending, so the check does not depend on which
        // dialog comes first.
        ASSERT_TRUE(ejemplo.endsWith("-00046") || ejemplo.endsWith("-00060")) << ejemplo.toStdString();
        // The text area runs from where the caret stands before the first
        // character to the end of the field's contents, less the 2 pixels
        // the field keeps free on each side.
        campo->setCursorPosition(0);
        // The caret rectangle at position 0 gives the x where the first character starts.
        const int inicio = campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        QStyleOptionFrame marco;
        marco.initFrom(campo);
        marco.rect = campo->rect();
        marco.lineWidth = campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &marco, campo);
        // The contents rectangle comes from the same frame style options the field paints with.
        const int fin = campo->style()->subElementRect(QStyle::SE_LineEditContents, &marco, campo).right() - 2;
        // The hint's advance plus 4 pixels must still end at or before fin.
        EXPECT_LE(inicio + campo->fontMetrics().horizontalAdvance(ejemplo) + 4, fin) << ejemplo.toStdString();
    }
}

class Duplicar : public ConPantallaVenta {
protected:
    void SetUp() override {
        ConPantallaVenta::SetUp();
        // The canned ticket gives its amounts as an integer, a string and a decimal, so the cart
        // lines prove all three forms are read.
        responderJson("obtener_datos_boleto.php", R"({"success": true,
            "boleto": {"numero_boleto": "TKT-20250917-00046", "fecha": "2025-09-17 09:00:00", "total_pagado": 35},
            "numeros": [{"numero_jugado": 7, "monto_por_sorteo": 10},
                        {"numero_jugado": 31, "monto_por_sorteo": "20.00"},
                        {"numero_jugado": 99, "monto_por_sorteo": 5.5}]})");
    }
    // Runs the duplication and answers its confirmation.
    void duplicar(const QString &texto, bool confirmar = true) {
        // Calls the processing step directly with the ticket text, skipping the number dialog.
        pantalla->_procesarDuplicarBoleto(texto);
        // Failures end without a confirmation, so the wait stops on whichever comes first, the
        // flag clearing or the dialog appearing.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !estado()._isDuplicating || hayDialogo("dialogoConfirmarDuplicacion"); }));
        if (hayDialogo("dialogoConfirmarDuplicacion"))
            pulsar(confirmar ? "Confirmar Duplicación" : "Cancelar", dialogo("dialogoConfirmarDuplicacion"));
        // After the answer the flag must clear; a timeout here fails the test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !estado()._isDuplicating; }));
    }
};

TEST_F(Duplicar, FillsTheCartOnTheDrawsChosenNow) {
    crear();
    agregarLinea(1, 5, {"A"});
    // Toggles draw C on, so the duplicate uses A and C as chosen at that moment, not the ticket's
    // original draws.
    pantalla->_alternarSorteo("C");  // chosen now: A, C
    pantalla->_duplicarBoleto();
    QDialog *numero = dialogo("dialogoNumeroBoleto");
    ASSERT_NE(numero, nullptr);
    QTest::keyClicks(numero->findChild<QLineEdit *>(), "46");
    // The 1500 ms pause for a digits-only entry submits "46" without pressing any button.
    reloj->avanzar(1500ms);

    QDialog *d = dialogo("dialogoConfirmarDuplicacion");
    ASSERT_NE(d, nullptr);
    // The flag stays set for the whole time the confirmation is open.
    EXPECT_TRUE(estado()._isDuplicating);
    QStringList textos;
    for (QLabel *l : d->findChildren<QLabel *>())
        textos << l->text();
    EXPECT_TRUE(textos.contains("Boleto a duplicar: TKT-20250917-00046"));
    EXPECT_TRUE(textos.contains("Total original: L.35.00"));
    EXPECT_TRUE(textos.contains("Números: 3"));
    // The warning counts the one existing line, which duplication will replace.
    EXPECT_TRUE(textos.contains("Su carrito actual tiene 1 números. Al duplicar este boleto, se eliminará todo el "
                                "contenido actual del carrito."));
    pulsar("Confirmar Duplicación", d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._isDuplicating; }));

    // The server receives the text as typed ("46"), not the full ticket code.
    EXPECT_EQ(peticionesA("obtener_datos_boleto.php")[0].cuerpo, R"({"numero_boleto":"46"})");
    ASSERT_EQ(estado()._cart.size(), 3);
    const QList<QPair<int, double>> esperadas = {{7, 10}, {31, 20}, {99, 5.5}};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(estado()._cart[i].numeroJugado, esperadas[i].first);
        EXPECT_EQ(estado()._cart[i].montoPorSorteo, esperadas[i].second);
        // Every duplicated line gets draws 1 and 3 with labels Mañana and Noche, from the draws
        // chosen now.
        EXPECT_EQ(estado()._cart[i].sorteoIds, QList<qint64>({1, 3}));
        EXPECT_EQ(estado()._cart[i].sorteoLabels, QStringList({"Mañana", "Noche"}));
    }
    // The line for 99 also carries its symbol.
    EXPECT_EQ(estado()._cart[2].simbolo, "Aretes");
    EXPECT_EQ(mensaje(), "Boleto duplicado exitosamente: 3 números cargados para Mañana, Noche");
    // After a successful duplication the screen is at step 4.
    EXPECT_EQ(estado()._currentStep, 4);
}

TEST_F(Duplicar, FailuresLeaveTheCartAsItWas) {
    struct Caso {
        std::string respuesta;
        int estado;
        QString texto;
        BarraMensajes::Tipo tipo;
    };
    // Rows run in order on one screen with the same single cart line. Each must end with that line
    // untouched and an Error message starting with the given text.
    const QList<Caso> casos = {
        {R"({"success": false, "error": "El boleto 46 no existe"})", 200, "El boleto 46 no existe", BarraMensajes::Error},
        {R"({"success": false})", 200, "Boleto no encontrado", BarraMensajes::Error},
        {"{}", 500, "Error al duplicar boleto: Exception: Error de conexion: Exception: Error del servidor: 500",
         BarraMensajes::Error},
        // A broken line is found before the cart changes.
        {R"({"success": true, "boleto": {}, "numeros": [{"numero_jugado": 7, "monto_por_sorteo": "diez"}]})", 200,
         "Error al duplicar boleto: ", BarraMensajes::Error},
    };
    crear();
    agregarLinea(1, 5, {"A"});
    for (const Caso &c : casos) {
        responder("obtener_datos_boleto.php", Respuesta::json(c.respuesta, c.estado));
        duplicar("46");
        EXPECT_TRUE(mensaje().startsWith(c.texto)) << mensaje().toStdString();
        EXPECT_EQ(tipoMensaje(), c.tipo);
        ASSERT_EQ(estado()._cart.size(), 1);
        EXPECT_EQ(estado()._cart[0].numeroJugado, 1);
    }
}

TEST_F(Duplicar, CancelledConfirmationLeavesTheCart) {
    crear();
    agregarLinea(1, 5, {"A"});
    duplicar("46", false);
    ASSERT_EQ(estado()._cart.size(), 1);
    // Cancelling also leaves the step at 1.
    EXPECT_EQ(estado()._currentStep, 1);
}

TEST_F(Duplicar, NoOpenDrawEvenAfterAReload) {
    responderJson("obtener_sorteos_disponibles.php", R"({"success": true, "sorteos": []})");
    // The test waits for the configuration itself and then for the first empty draw list before
    // duplicating.
    crear(vendedor(), {1024, 768}, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return estado()._configuracionCargada; }));
    ASSERT_TRUE(apoyo::esperarReposo());  // the first, empty list of draws is in
    duplicar("46");
    EXPECT_EQ(mensaje(), "No hay sorteos disponibles en este momento");
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Aviso);
    // Duplication asks for the draw list a second time. Finding it still empty, it warns without
    // touching the cart.
    EXPECT_EQ(peticionesA("obtener_sorteos_disponibles.php").size(), 2u);
    EXPECT_TRUE(estado()._cart.isEmpty());
}

TEST_F(Duplicar, DrawsUnchosenWhileConfirmingStopIt) {
    crear();
    agregarLinea(1, 5, {"A"});
    pantalla->_procesarDuplicarBoleto("46");
    QDialog *d = dialogo("dialogoConfirmarDuplicacion");
    ASSERT_NE(d, nullptr);
    // Unchoosing A, the only draw, while the confirmation is open makes the confirm refuse. Draws
    // are therefore read when confirming, not when the dialog opened.
    pantalla->_alternarSorteo("A");
    pulsar("Confirmar Duplicación", d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._isDuplicating; }));
    EXPECT_EQ(mensaje(), "Debe seleccionar al menos un sorteo antes de duplicar");
    EXPECT_EQ(estado()._cart.size(), 1);
}

class Anular : public ConPantallaVenta {
protected:
    void SetUp() override {
        ConPantallaVenta::SetUp();
        responderJson("anular_boleto.php",
                      R"({"success": true, "numero_boleto": "TKT-20250917-00060", "monto_anulado": "60.00"})");
    }
};

// The seller gets no Anular button at any of the four sizes. Calling _anularBoleto directly opens
// no dialog either.
TEST_F(Anular, OnlyTheMasterUserSeesIt) {
    const QList<QSize> tamanos = {{1024, 768}, {750, 768}, {500, 900}, {1080, 1920}};
    crear(vendedor());
    for (const QSize &t : tamanos) {
        redimensionar(t);
        EXPECT_EQ(boton("Anular"), nullptr) << t.width();
        EXPECT_NE(actual<BarraVerde>(), nullptr);
    }
    pantalla->_anularBoleto();
    EXPECT_FALSE(hayDialogo("dialogoNumeroBoleto"));
    // Deleting the window removes the seller's screen before a Master screen is created in its
    // place.
    delete ventana;
    crear(master());
    for (const QSize &t : tamanos) {
        redimensionar(t);
        EXPECT_NE(boton("Anular"), nullptr) << t.width();
    }
}

TEST_F(Anular, ConfirmedCancellationIsSentAndReported) {
    crear(master());
    agregarLinea(1, 5, {"A"});
    pulsar("Anular");
    QDialog *numero = dialogo("dialogoNumeroBoleto");
    ASSERT_NE(numero, nullptr);
    // The padding around 60 is trimmed, so both the label and the request carry "60".
    QTest::keyClicks(numero->findChild<QLineEdit *>(), " 60 ");
    pulsar("Anular Boleto", numero);
    QDialog *d = dialogo("dialogoConfirmarAnulacion");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(estado()._isCancelling);
    auto *anular = qobject_cast<BotonBarra *>(boton("Anular"));
    ASSERT_NE(anular, nullptr);
    // While confirming, only Anular shows loading and is disabled; Cliente and Repetir stay
    // usable.
    EXPECT_TRUE(anular->cargando());
    EXPECT_FALSE(anular->isEnabled());
    EXPECT_TRUE(boton("Cliente")->isEnabled());
    EXPECT_TRUE(boton("Repetir")->isEnabled());
    bool conNumero = false;
    for (QLabel *l : d->findChildren<QLabel *>())
        conNumero |= l->text() == "Boleto: 60";
    EXPECT_TRUE(conNumero);
    pulsar("Sí, Anular Boleto", d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._isCancelling; }));

    const auto p = peticionesA("anular_boleto.php");
    ASSERT_EQ(p.size(), 1u);
    // The body carries the trimmed number and usuario_id 1 for the Master user.
    EXPECT_EQ(p[0].cuerpo, R"({"numero_boleto":"60","usuario_id":1})");
    EXPECT_EQ(mensaje(), "Boleto TKT-20250917-00060 anulado exitosamente. Monto: L.60.00");
    // A successful cancellation is reported with the Error type, so it shows on red.
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Error);  // on red
    // Cancelling a ticket never touches the current cart.
    EXPECT_EQ(estado()._cart.size(), 1);
    EXPECT_FALSE(anular->cargando());
}

TEST_F(Anular, RefusedOrFailedCancellations) {
    struct Caso {
        std::string respuesta;
        int estado;
        bool confirmar;
        QString texto;
    };
    const QList<Caso> casos = {
        {R"({"success": true})", 200, false, ""},
        {R"({"success": false, "error": "Boleto ya anulado"})", 200, true, "Boleto ya anulado"},
        {R"({"success": false})", 200, true, "Error al anular boleto"},
        {"{}", 500, true, "Error de red: Exception: Error de conexión: 500"},
    };
    crear(master());
    for (const Caso &c : casos) {
        // Clearing recorded requests per row lets the count below cover only this row's call.
        servidor->olvidarPeticiones();
        responder("anular_boleto.php", Respuesta::json(c.respuesta, c.estado));
        pantalla->_procesarAnularBoleto("60");
        QDialog *d = dialogo("dialogoConfirmarAnulacion");
        ASSERT_NE(d, nullptr);
        if (c.confirmar)
            pulsar("Sí, Anular Boleto", d);
        else
            QTest::keyClick(d, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !estado()._isCancelling; }));
        EXPECT_EQ(peticionesA("anular_boleto.php").size(), c.confirmar ? 1u : 0u);
        EXPECT_EQ(mensaje(), c.texto);
        // Hiding the message bar keeps one row's text from passing for the next row's.
        ventana->mensajes()->ocultar();
    }
}
