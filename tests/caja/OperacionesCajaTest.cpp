// What the box's writes send and show: the opening, deposits and
// withdrawals, the close with its count and result, and the loan grant.
#include "ApoyoCaja.h"

#include "Accesibilidad.h"
#include "caja/DialogosCaja.h"
#include "servidor/Desenlace.h"
#include "servidor/Nucleo.h"

#include <QPlainTextEdit>

using namespace apoyo;

// Builds on ConCaja and adds helpers that open the movement dialog and read label texts from
// dialogs.
class OperacionesCaja : public ConCaja {
protected:
    caja::DialogoMovimiento *abrirMovimiento(const char *boton_) {
        boton(boton_)->click();
        // Clicks the named screen button and waits for the dialog named "dialogoMovimiento". The
        // cast gives null if that dialog is some other class.
        return qobject_cast<caja::DialogoMovimiento *>(esperarDialogo(QStringLiteral("dialogoMovimiento")));
    }
    QString textoDe(QWidget *w, const char *nombre) const {
        auto *l = w->findChild<QLabel *>(QString::fromLatin1(nombre));
        // A missing label yields "<ninguna>", so a failed lookup shows up as a wrong text instead
        // of a crash.
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
    QStringList textosDe(QWidget *w) const {
        QStringList t;
        // Keeps only visible, non-empty labels, in findChildren order. That order is the list the
        // result dialogs are compared against.
        for (auto *l : w->findChildren<QLabel *>())
            if (!l->text().isEmpty() && l->isVisible())
                t << l->text();
        return t;
    }
};

TEST_F(OperacionesCaja, SellerOpensHisOwnBox) {
    responderJson("resumen_dia.php", kCajaCerrada);
    responderJson("aperturar_caja.php", R"({"success": false, "error": "Ya existe una caja abierta"})");
    // A seller with id 7 at point of sale 3 opens his own closed box.
    abrir(usuarioCaja(7, "vendedor", 3));
    auto *campo = porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura");
    ASSERT_TRUE(campo->isEnabled());
    // The bar is hidden before each attempt, so every refused text has to raise the message again.
    for (const char *malo : {"", "abc", "-5", "1,000"}) {
        barra()->ocultar();  // each refusal shows its own message
        campo->setText(malo);
        boton("Abrir Caja")->click();
        EXPECT_TRUE(esperarBarra("Ingrese un monto válido")) << malo;
    }
    // No refused text reaches the server.
    EXPECT_TRUE(peticionesA("aperturar_caja.php").empty());

    campo->setText("500");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Ya existe una caja abierta"));
    ASSERT_TRUE(esperarCalma());
    EXPECT_EQ(campo->text(), "500");
    // After the server refuses, the typed "500" stays in the field. The body sends the amount as a
    // decimal together with the seller's own id and point of sale.
    EXPECT_EQ(peticionesA("aperturar_caja.php").at(0).cuerpo, R"({"monto_inicial":500.0,"usuario_id":7,"punto_venta_id":3})");

    responderJson("aperturar_caja.php", R"({"success": true})");
    responderJson("resumen_dia.php", cajaAbierta("0", "500"));
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Caja aperturada exitosamente"));
    // Two box reads: the first load and the reload after the successful open. The refused open
    // caused no reload.
    EXPECT_EQ(consultasCaja().size(), 2u);  // the start and the reload: a refusal reloads nothing
    // A successful open clears the amount field.
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_EQ(etiqueta("estadoCaja"), "ABIERTA");
    EXPECT_EQ(monto("Saldo actual:"), "L. 500.00");
}

TEST_F(OperacionesCaja, AdministratorOpensThePickedUsersBoxAtThePickedPoint) {
    responderJson("resumen_dia.php", kCajaCerrada);
    responderJson("aperturar_caja.php", R"({"success": true})");
    responderJson("usuarios_por_punto_venta.php", R"([{"id": 5, "usuario": "jefe"}, {"id": 8, "usuario": "beto"}])");
    responderJson("puntos_venta.php", puntosVenta(false, false));
    // The administrator, id 5, starts at point of sale 1.
    abrir(usuarioCaja(5, "administrador", 1));
    elegir("comboPuntoVenta", 1);
    // Two user lists: one on the first load and one after the new point of sale is picked.
    ASSERT_TRUE(esperarPeticiones("usuarios_por_punto_venta.php", 2));
    ASSERT_TRUE(esperarCalma());
    // Himself at another point of sale: his own point of sale goes.
    porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->setText("0");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(esperarBarra("Caja aperturada exitosamente")) << barra()->texto().toStdString();
    elegir("comboUsuario", 1);
    // Waits until the user combo's change reaches the screen; the open below depends on that
    // selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->usuarioSeleccionadoId() == 8; }));
    ASSERT_TRUE(esperarCalma());
    porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->setText("250.5");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarPeticiones("aperturar_caja.php", 2));
    const auto ps = peticionesA("aperturar_caja.php");
    EXPECT_EQ(ps[0].cuerpo, R"({"monto_inicial":0.0,"usuario_id":5,"punto_venta_id":1})");
    // The first body sends point 1 although point 2 was picked, because the box being opened is
    // the administrator's own. The picked user 8 gets the picked point 2.
    EXPECT_EQ(ps[1].cuerpo, R"({"monto_inicial":250.5,"usuario_id":8,"punto_venta_id":2})");
}

TEST_F(OperacionesCaja, MovementChecksTextsAndPosting) {
    responderJson("registrar_movimiento.php", R"({"success": true})");
    // usuario_id in the bodies below is 7, the box owner, not the administrator's 5.
    abrir(usuarioCaja(5, "administrador"));  // ana's box, balance 100
    QPointer<caja::DialogoMovimiento> d = abrirMovimiento("Retirar");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Retirar Dinero");
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join("\n").toStdString();
    // Cancelled text comes back, in the other kind too.
    d->monto()->setText("50");
    porNombre<QPushButton>(d, "Cancelar")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }));
    d = abrirMovimiento("Depositar");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Depositar Dinero");
    // Text left in a cancelled dialog is kept and reappears in the other kind of movement.
    EXPECT_EQ(d->monto()->text(), "50");
    EXPECT_EQ(d->botonConfirmar()->text(), "Confirmar Depósito");
    porNombre<QPushButton>(d, "Cancelar")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }));

    d = abrirMovimiento("Retirar");
    for (const char *malo : {"0", "-5", "abc"}) {
        barra()->ocultar();  // each refusal shows its own message
        d->monto()->setText(malo);
        d->botonConfirmar()->click();
        EXPECT_TRUE(esperarBarra("Ingrese un monto válido")) << malo;
    }
    // One cent over the balance of 100 is refused in red. The dialog stays open and nothing is
    // sent.
    d->monto()->setText("100.01");
    d->botonConfirmar()->click();
    EXPECT_TRUE(esperarBarra("Saldo insuficiente. Disponible: L.100.00 - Solicitado: L.100.01"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(peticionesA("registrar_movimiento.php").empty());

    // A withdrawal exactly equal to the balance passes.
    d->monto()->setText("100");
    d->botonConfirmar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Retiro registrado exitosamente"));
    // An empty concept is sent as the default withdrawal text.
    EXPECT_EQ(peticionesA("registrar_movimiento.php").at(0).cuerpo,
              R"({"usuario_id":7,"tipo":"RETIRO","monto":100.0,"concepto":"Retiro de efectivo"})");
    // The first load plus one reload after the successful posting.
    EXPECT_EQ(consultasCaja().size(), 2u);
    EXPECT_TRUE(!d || !d->isVisible());
    // A successful posting empties the kept texts.
    d = abrirMovimiento("Depositar");
    EXPECT_TRUE(d->monto()->text().isEmpty());
    d->monto()->setText("20");
    // A concept of only spaces is sent unchanged, as conceptoMovimiento keeps it.
    d->concepto()->setText("   ");
    d->botonConfirmar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Depósito registrado exitosamente"));
    EXPECT_EQ(peticionesA("registrar_movimiento.php").at(1).cuerpo,
              R"({"usuario_id":7,"tipo":"DEPOSITO","monto":20.0,"concepto":"   "})");
}

TEST_F(OperacionesCaja, ASecondClickWhileAMovementRunsSendsNothing) {
    abrir(usuarioCaja(5, "administrador"));
    // The reply is held, so the posting stays in flight while the second click and the Return key
    // are tried.
    auto movimiento = retener("registrar_movimiento.php", Respuesta::json(R"({"success": true})"));
    QPointer<caja::DialogoMovimiento> d = abrirMovimiento("Depositar");
    ASSERT_NE(d, nullptr);
    d->monto()->setText("30");
    d->botonConfirmar()->click();
    ASSERT_TRUE(esperarRetenidas(*movimiento));
    // The confirm button stays disabled while the posting runs. Neither the mouse click nor Return
    // sends a second request, so exactly one is counted.
    EXPECT_FALSE(d->botonConfirmar()->isEnabled());
    QTest::mouseClick(d->botonConfirmar(), Qt::LeftButton);
    QTest::keyClick(d, Qt::Key_Return);
    movimiento->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Depósito registrado exitosamente"));
    EXPECT_EQ(peticionesA("registrar_movimiento.php").size(), 1u);
}

TEST_F(OperacionesCaja, AFailedMovementKeepsTheDialogAndATimeOutIsCheckedFirst) {
    abrir(usuarioCaja(5, "administrador"));
    responderJson("registrar_movimiento.php", R"({"success": false, "error": "Caja cerrada"})");
    auto *d = abrirMovimiento("Depositar");
    d->monto()->setText("30");
    d->concepto()->setText("Fondo");
    d->botonConfirmar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Caja cerrada"));
    // A refusal keeps the dialog open, enables the button again and keeps the typed concept.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->botonConfirmar()->isEnabled());
    EXPECT_EQ(d->concepto()->text(), "Fondo");

    // A bare status 500 is reported as a connection error carrying the status.
    responderJson("registrar_movimiento.php", "{}", 500);
    d->botonConfirmar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Error de conexión: Exception: Error del servidor: 500"));

    // A time-out may have stored the movement: when the core marks it so, the
    // box is read again before the button comes back, and the text says to check.
    // The reply is held past the posting's limit; the reload runs on its own.
    auto movimiento = retener("registrar_movimiento.php", Respuesta::json(R"({"success": true})"));
    // The number of box reads before the timed-out posting; it tells whether a reload followed.
    const size_t antes = consultasCaja().size();
    // Limits scaled to 1% make the held posting time out. The scale goes back to 1.0 right after
    // the click, so later requests run under normal limits.
    servidor::fijarEscalaDeLimites(0.01);
    d->botonConfirmar()->click();
    servidor::fijarEscalaDeLimites(1.0);
    ASSERT_TRUE(esperarReposo());  // the posting gave up and whatever followed it is done
    ASSERT_TRUE(d->botonConfirmar()->isEnabled());
    const QString texto = barra()->texto();
    EXPECT_TRUE(texto.startsWith("Error de conexión: ")) << texto.toStdString();
    // Both outcomes are accepted, but they must agree: the warning at the end of the text must
    // appear exactly when an extra reload of the box happened.
    const bool avisa = texto.endsWith(servidor::avisoDesenlaceIncierto());
    EXPECT_EQ(consultasCaja().size() > antes, avisa);
    EXPECT_TRUE(d->isVisible());
    // Releases the held reply, so no request is left pending for TearDown.
    movimiento->abrir();
}

TEST_F(OperacionesCaja, CloseSendsTheCountAndShowsTheResult) {
    responderJson("resumen_dia.php", cajaAbierta("1000", "2150.5"));
    abrir(usuarioCaja(5, "administrador"));
    boton("Cerrar Caja")->click();
    QPointer<caja::DialogoCierre> d = qobject_cast<caja::DialogoCierre *>(esperarDialogo(QStringLiteral("dialogoCierre")));
    ASSERT_NE(d, nullptr);
    // The dialog shows the system balance and the sales from the loaded box.
    EXPECT_EQ(cifra(d, "Saldo Sistema:")->text(), "L. 2,150.50");
    EXPECT_EQ(cifra(d, "Ventas:")->text(), "L. 1,000.00");
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join("\n").toStdString();
    // Each invalid count is refused with the dialog still open, and no close is sent.
    for (const char *malo : {"abc", "1,500.00", "-3"}) {
        barra()->ocultar();  // each refusal shows its own message
        d->campoConteo()->setText(malo);
        porNombre<QPushButton>(d, "Confirmar Cierre")->click();
        EXPECT_TRUE(esperarBarra("Ingrese un monto válido")) << malo;
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_TRUE(peticionesA("cerrar_caja.php").empty());

    responderJson("cerrar_caja.php", R"({"success": true, "data": {"diferencia": -25.5, "id_cierre": 77,
        "ahorro": {"ahorro_confirmado": true, "monto_ahorro": 1350, "razon": "Semana completa"}}})");
    responderJson("resumen_dia.php", kCajaCerrada);
    // The count of 2125 against a system balance of 2150.5 matches the server's reported
    // difference of -25.5.
    d->campoConteo()->setText("2125");
    d->campoObservaciones()->setPlainText("uno\ndos");
    porNombre<QPushButton>(d, "Confirmar Cierre")->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    QDialog *r = esperarDialogo(QStringLiteral("dialogoResultadoCierre"));
    ASSERT_NE(r, nullptr);
    // The newline in the observations is escaped in the JSON, and the count is sent as a decimal.
    EXPECT_EQ(peticionesA("cerrar_caja.php").at(0).cuerpo, R"({"usuario_id":7,"observaciones":"uno\ndos","saldo_fisico":2125.0})");
    // "ID Cierre: 77" appears twice in the list, so two visible labels carry it.
    EXPECT_EQ(textosDe(r), QStringList({"Caja Cerrada", "Faltante: L.25.50", "Turno cerrado exitosamente", "ID Cierre: 77",
                                        "Ahorro Confirmado: L. 1,350.00", "Semana completa", "ID Cierre: 77"}));
    // The reload shows the box closed while the same user's figures stay.
    EXPECT_EQ(etiqueta("estadoCaja"), "CERRADA");
    EXPECT_EQ(monto("Vendido"), "L. 1,000.00");
    EXPECT_TRUE(apoyo::sinNombreAccesible(r).isEmpty());
    porNombre<QPushButton>(r, "OK")->click();
}

TEST_F(OperacionesCaja, CloseResultVariantsAndRefusals) {
    struct Caso {
        const char *nombre;
        std::string respuesta;
        QString conteo;
        std::string enviado;
        QStringList textos;  // of the result dialog; empty: a red bar instead
        QString barra;
    };
    const std::vector<Caso> casos = {
        {"exact, no savings", R"({"success": true, "data": {"diferencia": 0, "id_cierre": 5}})", "",
         R"("saldo_fisico":null})", {"Caja Cerrada", "Turno cerrado exitosamente", "ID Cierre: 5", "ID Cierre: 5"}, ""},
        {"surplus as text, savings not generated",
         R"({"success": true, "data": {"diferencia": "1234.5", "id_cierre": 6, "ahorro": {"ahorro_confirmado": 1, "razon": "Sin ventas"}}})",
         "0", R"("saldo_fisico":0.0})",
         {"Caja Cerrada", "Sobrante: L.1,234.50", "Turno cerrado exitosamente", "ID Cierre: 6", "Ahorro No Generado",
          "Sin ventas", "ID Cierre: 6"},
         ""},
        {"refused without a text", R"({"success": false})", "", R"("saldo_fisico":null})", {}, "Error desconocido"},
        {"refused", R"({"success": false, "error": "La caja ya fue cerrada"})", "", R"("saldo_fisico":null})", {},
         "La caja ya fue cerrada"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("resumen_dia.php", cajaAbierta());
        abrir(usuarioCaja(5, "administrador"));
        // Requests are cleared after the screen opens, so the counts below cover only the close.
        servidor->olvidarPeticiones();
        responderJson("cerrar_caja.php", c.respuesta);
        boton("Cerrar Caja")->click();
        QPointer<caja::DialogoCierre> d = qobject_cast<caja::DialogoCierre *>(esperarDialogo(QStringLiteral("dialogoCierre")));
        ASSERT_NE(d, nullptr);
        d->campoConteo()->setText(c.conteo);
        porNombre<QPushButton>(d, "Confirmar Cierre")->click();
        ASSERT_TRUE(esperarFinDialogo(d));
        if (c.textos.isEmpty()) {
            EXPECT_TRUE(esperarBarra(c.barra));
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
            // A refused close triggers no reload of the box.
            EXPECT_TRUE(consultasCaja().empty());
        } else {
            QDialog *r = esperarDialogo(QStringLiteral("dialogoResultadoCierre"));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(textosDe(r), c.textos);
            r->accept();
        }
        // Only the body's ending is compared, since the user id and observations come first.
        EXPECT_TRUE(QString::fromStdString(peticionesA("cerrar_caja.php").at(0).cuerpo).endsWith(QString::fromStdString(c.enviado)));
        // Closes the screen, so each case starts from a fresh one.
        cerrar();
    }
}

// The server closed the box, but its reply cannot be read, or the reload
// after it cannot: the red bar says the close failed with the failure's
// text, no result shows, and the screen keeps what it last loaded.
TEST_F(OperacionesCaja, AClosedBoxWhoseReplyOrReloadCannotBeReadSaysSo) {
    struct Caso {
        const char *nombre;
        std::string cierre, recarga;
        QString barra;
        // The close's reply is unreadable in the first two cases, so no reload is sent. In the
        // third case the reload is sent and it is the part that fails.
        size_t recargas;  // reloads of the box after the close
    };
    const std::vector<Caso> casos = {
        {"data that is not an object", R"({"success": true, "data": [1]})", kCajaCerrada,
         R"(Error cerrando caja: TypeError: "data" no es un objeto)", 0},
        {"savings that are not an object", R"({"success": true, "data": {"diferencia": 0, "ahorro": "sí"}})", kCajaCerrada,
         R"(Error cerrando caja: TypeError: "ahorro" no es un objeto)", 0},
        {"a reload that cannot be read", R"({"success": true, "data": {"diferencia": 0, "id_cierre": 9}})",
         R"({"success": "si"})", R"(Error cerrando caja: TypeError: "success" no es un booleano)", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("resumen_dia.php", cajaAbierta("1000", "2150.5"));
        abrir(usuarioCaja(5, "administrador"));
        barra()->ocultar();
        servidor->olvidarPeticiones();
        responderJson("cerrar_caja.php", c.cierre);
        responderJson("resumen_dia.php", c.recarga);
        boton("Cerrar Caja")->click();
        QPointer<caja::DialogoCierre> d = qobject_cast<caja::DialogoCierre *>(esperarDialogo(QStringLiteral("dialogoCierre")));
        ASSERT_NE(d, nullptr);
        porNombre<QPushButton>(d, "Confirmar Cierre")->click();
        ASSERT_TRUE(esperarBarra(c.barra));
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        // One message: the reload's own failure is the close's.
        EXPECT_EQ(barra()->textos(), QStringList{c.barra});
        EXPECT_EQ(pantalla->findChild<QDialog *>(QStringLiteral("dialogoResultadoCierre")), nullptr);
        EXPECT_EQ(consultasCaja().size(), c.recargas);
        // The screen still shows the box open, with its sales as last loaded.
        EXPECT_EQ(etiqueta("estadoCaja"), "ABIERTA");
        EXPECT_EQ(monto("Vendido"), "L. 1,000.00");
        cerrar();
    }
}

TEST_F(OperacionesCaja, ALoanGrantHoldsItsButtonUntilItEnds) {
    abrir(usuarioCaja(5, "administrador"));
    QPushButton *otorgar = boton("Otorgar Préstamo");
    ASSERT_TRUE(otorgar->isEnabled());
    // The grant's reply is held, so the button can be checked while the grant is still running.
    auto envio = retener("prestamos_independientes_crud.php", Respuesta::json(R"({"success": true, "message": "Préstamo creado"})"));
    otorgar->click();
    QPointer<caja::DialogoPrestamo> d = qobject_cast<caja::DialogoPrestamo *>(esperarDialogo(QStringLiteral("dialogoPrestamo")));
    ASSERT_NE(d, nullptr);
    d->campoTotal()->setText("2000");
    d->campoCuota()->setText("500");
    porNombre<QPushButton>(d, "Otorgar Préstamo")->click();
    // Waits for everything to settle except the held grant.
    ASSERT_TRUE(esperarTodoMenos(*envio));
    // Busy until the grant ends: a second click opens no second dialog.
    EXPECT_FALSE(otorgar->isEnabled());
    QTest::mouseClick(otorgar, Qt::LeftButton);
    int dialogos = 0;
    for (QDialog *x : pantalla->findChildren<QDialog *>(QStringLiteral("dialogoPrestamo")))
        dialogos += x->isVisible();
    // With the button disabled, the click opens no visible loan dialog.
    EXPECT_EQ(dialogos, 0);
    envio->abrir();
    EXPECT_TRUE(esperarBarra("Préstamo creado"));
    // Once the reply arrives, the message shows and the button is enabled again; one request was
    // sent.
    EXPECT_TRUE(otorgar->isEnabled());
    EXPECT_EQ(peticionesA("prestamos_independientes_crud.php").size(), 1u);
}

TEST_F(OperacionesCaja, LoanGrant) {
    responderJson("prestamos_independientes_crud.php", R"({"success": true, "message": "Préstamo creado"})");
    abrir(usuarioCaja(5, "administrador"));
    boton("Otorgar Préstamo")->click();
    QPointer<caja::DialogoPrestamo> d = qobject_cast<caja::DialogoPrestamo *>(esperarDialogo(QStringLiteral("dialogoPrestamo")));
    ASSERT_NE(d, nullptr);
    // The dialog names the box owner, ana, as the vendor.
    EXPECT_EQ(textoDe(d, "vendedorPrestamo"), "Vendedor: ana");
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join("\n").toStdString();
    struct Semanas {
        const char *total, *cuota;
        int semanas;
    };
    // Weeks are rounded up: 2000/600 is 3.33 and gives 4. 495.55/45.05 must give exactly 11
    // despite the decimals. An empty total or a zero instalment gives 0 and hides the weeks line.
    for (const Semanas &s : {Semanas{"2000", "500", 4}, Semanas{"2000", "600", 4}, Semanas{"2000", "2000", 1},
                             Semanas{"495.55", "45.05", 11}, Semanas{"", "500", 0}, Semanas{"2000", "0", 0}}) {
        d->campoTotal()->setText(s.total);
        d->campoCuota()->setText(s.cuota);
        EXPECT_EQ(d->semanas(), s.semanas) << s.total << " / " << s.cuota;
        EXPECT_EQ(d->lineaSemanas()->isVisible(), s.semanas >= 1);
        if (s.semanas >= 1) {
            EXPECT_EQ(d->lineaSemanas()->text(), QStringLiteral("Se pagará en %1 semanas").arg(s.semanas));
        }
    }
    // Typing past the pattern at the end leaves the input as it was.
    d->campoTotal()->setText("12.5");
    // "12.5" already has a point, so another "." is rejected, and so is a letter.
    for (const char *tecla : {".", "a"}) {
        QTest::keyClicks(d->campoTotal(), tecla);
        EXPECT_EQ(d->campoTotal()->text(), "12.5") << tecla;
    }
    // Of "07", only the "0" fits the two decimals, giving "12.50"; the "7" is dropped.
    QTest::keyClicks(d->campoTotal(), "07");
    EXPECT_EQ(d->campoTotal()->text(), "12.50");

    // A zero total is refused as invalid, and an instalment above the total has its own red
    // message. The dialog stays open and nothing is sent.
    d->campoTotal()->setText("0");
    d->campoCuota()->setText("500");
    porNombre<QPushButton>(d, "Otorgar Préstamo")->click();
    EXPECT_TRUE(esperarBarra("Ingresa montos válidos"));
    d->campoTotal()->setText("500");
    d->campoCuota()->setText("1000");
    porNombre<QPushButton>(d, "Otorgar Préstamo")->click();
    EXPECT_TRUE(esperarBarra("La cuota no puede ser mayor al monto total"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(peticionesA("prestamos_independientes_crud.php").empty());

    d->campoTotal()->setText("2000");
    d->campoCuota()->setText("2000");
    // The observations are trimmed in the body. The vendor is the box owner, 7, at point of sale
    // 1.
    d->campoObservaciones()->setPlainText("  para mercadería  ");
    porNombre<QPushButton>(d, "Otorgar Préstamo")->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    EXPECT_TRUE(esperarBarra("Préstamo creado"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
    EXPECT_EQ(peticionesA("prestamos_independientes_crud.php").at(0).cuerpo,
              R"({"accion":"crear","vendedor_id":7,"punto_venta_id":1,"monto_total":2000.0,"monto_cuota_semanal":2000.0,"observaciones":"para mercadería"})");

    // A status 500 closes the dialog and shows "Error en servidor". The new dialog starts with
    // empty observations, as the second body shows.
    responderJson("prestamos_independientes_crud.php", "{}", 500);
    boton("Otorgar Préstamo")->click();
    d = qobject_cast<caja::DialogoPrestamo *>(esperarDialogo(QStringLiteral("dialogoPrestamo")));
    d->campoTotal()->setText("100");
    d->campoCuota()->setText("50");
    porNombre<QPushButton>(d, "Otorgar Préstamo")->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    EXPECT_TRUE(esperarBarra("Error en servidor"));
    EXPECT_TRUE(QString::fromStdString(peticionesA("prestamos_independientes_crud.php").at(1).cuerpo).contains(R"("observaciones":"")"));
}
