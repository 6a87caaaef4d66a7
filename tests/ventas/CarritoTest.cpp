// Cart lines, the cart panel and the checkout against the stand-in server.
#include "VentaApoyo.h"

#include "servidor/DireccionServidor.h"
#include "ventas/BarraVerde.h"
#include "ventas/PanelCarrito.h"

#include <QLabel>
#include <QScrollArea>

using namespace venta_prueba;
using prueba::Respuesta;

namespace {

struct Entrega {
    int veces = 0;
    QString numero;
    QList<CartItem> lineas;
    servidor::Json respuesta;
    ContextoRecibo contexto;
    // A value of -1 means the receipt was never reached.
    qsizetype carritoAlImprimir = -1;
    QString mensajeAlImprimir;
};

}  // namespace

class Carrito : public ConPantallaVenta {
protected:
    // Records what the checkout hands to the receipt.
    void observarEntrega() {
        // The receipt hook is replaced with a recorder. It notes the cart size and the message at
        // the moment of printing, which tells what the checkout did before handing over.
        pantalla->imprimirBoleto = [this](QWidget *, ContextoRecibo c, QString numero, QList<CartItem> lineas,
                                          servidor::Json r) -> QCoro::Task<> {
            ++entrega.veces;
            entrega.numero = numero;
            entrega.lineas = lineas;
            entrega.respuesta = r;
            entrega.contexto = c;
            entrega.carritoAlImprimir = pantalla->estado()._cart.size();
            entrega.mensajeAlImprimir = mensaje();
            co_return;
        };
    }
    // Runs the checkout to its end (no dialog expected on the way).
    void pagar() {
        // The checkout runs to its end here. barreraAbierta() must then be false, so nothing is
        // left blocking the screen.
        apoyo::esperar(pantalla->_processPayment());
        EXPECT_FALSE(barreraAbierta());
    }
    Entrega entrega;
};

TEST_F(Carrito, AddingRefusesWithoutNumberOrDraw) {
    crear();
    pantalla->_addToCart();
    EXPECT_EQ(mensaje(), "Debe seleccionar un número");
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Error);
    pantalla->_handleNumberInput("5");
    // Toggling A leaves no draw chosen here, so the second refusal concerns the draws.
    pantalla->_alternarSorteo("A");
    pantalla->_addToCart();
    EXPECT_EQ(mensaje(), "Debe seleccionar al menos un sorteo");
    EXPECT_TRUE(estado()._cart.isEmpty());
    // A refused line keeps the number typed so far.
    EXPECT_EQ(estado()._selectedNumber, 5);  // a refused line keeps the entry
}

TEST_F(Carrito, LinesAreNeverMergedAndTheTotalAddsTheirValues) {
    crear();
    pulsar("L.100.00");
    agregarLinea(5, 10, {"C", "A"});
    EXPECT_EQ(mensaje(), "Agregado al carrito exitosamente!");
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Exito);
    // An identical second line is kept as a separate line, so the cart holds two.
    agregarLinea(5, 10, {"C", "A"});
    ASSERT_EQ(estado()._cart.size(), 2);
    const CartItem &l = estado()._cart[0];
    EXPECT_EQ(l.numeroJugado, 5);
    EXPECT_EQ(l.simbolo, "Embarazada");
    // The ids and labels follow the order the draws were chosen, C then A, not the order of their
    // ids.
    EXPECT_EQ(l.sorteoIds, QList<qint64>({3, 1}));
    EXPECT_EQ(l.sorteoLabels, QStringList({"Noche", "Mañana"}));
    // The value is 10 per draw times 2 draws, which is 20. Two such lines give the total of 40.
    EXPECT_EQ(l.valor(), 20.0);
    EXPECT_EQ(pantalla->cartTotal(), 40.0);
    // After adding, the amount reads 5 rather than the line's 10. The chosen draws stay, and the
    // screen returns to step 1.
    EXPECT_EQ(estado()._selectedAmount, 5.0);
    EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"C", "A"}));
    EXPECT_EQ(estado()._currentStep, 1);

    pantalla->_irAPaso(4);
    EXPECT_EQ(pantalla->findChild<QLabel *>("totalCarrito")->text(), "L.40.00");
    EXPECT_EQ(pantalla->findChild<QLabel *>("cuentaCarrito")->text(), "2 números");
}

TEST_F(Carrito, RemovingALineTakesOnlyThatOne) {
    crear();
    agregarLinea(7, 10, {"A"});
    agregarLinea(7, 10, {"A"});
    agregarLinea(8, 5, {"A"});
    pantalla->_irAPaso(4);
    QList<QAbstractButton *> quitar;
    // Only visible buttons count, because hidden panels may hold buttons with the same name. The
    // number in the name is padded to two digits.
    for (QAbstractButton *b : pantalla->findChildren<QAbstractButton *>())
        if (b->accessibleName() == "Quitar 07" && b->isVisibleTo(pantalla))
            quitar << b;
    ASSERT_EQ(quitar.size(), 2);
    quitar[1]->click();
    // Removal is not immediate, so the test waits for the cart to shrink.
    ASSERT_TRUE(QTest::qWaitFor([this] { return estado()._cart.size() == 2; }));
    EXPECT_EQ(estado()._cart[0].numeroJugado, 7);
    EXPECT_EQ(estado()._cart[1].numeroJugado, 8);
}

TEST_F(Carrito, PanelControlsFollowTheCart) {
    crear();
    pantalla->_irAPaso(4);
    EXPECT_EQ(boton("Vaciar"), nullptr);
    EXPECT_FALSE(boton("PROCEDER AL PAGO")->isEnabled());
    const auto vacio = [this] {
        for (QLabel *l : pantalla->findChildren<QLabel *>())
            if (l->text() == "Tu carrito está vacío" && l->isVisibleTo(pantalla))
                return true;
        return false;
    };
    EXPECT_TRUE(vacio());
    for (int i = 0; i < 10; ++i)
        agregarLinea(i, 5, {"A"});
    // Adding a line returns to step 1, so the panel is reopened to show the new lines.
    pantalla->_irAPaso(4);
    EXPECT_FALSE(vacio());
    // The jump-to-end hint appears only above ten lines; the eleventh brings it.
    EXPECT_EQ(boton("Ir al final"), nullptr);  // ten lines: no hint
    EXPECT_TRUE(boton("PROCEDER AL PAGO")->isEnabled());
    agregarLinea(10, 5, {"A"});
    pantalla->_irAPaso(4);
    EXPECT_NE(boton("Ir al final"), nullptr);

    // Back to the keypad: the cart stays, the entry is cleared.
    pantalla->_handleNumberInput("4");
    // Going back to the keypad keeps the cart but clears the number being typed.
    pulsar("CONTINUAR COMPRA");
    EXPECT_EQ(estado()._currentStep, 1);
    EXPECT_EQ(estado()._cart.size(), 11);
    EXPECT_FALSE(estado()._selectedNumber);
}

TEST_F(Carrito, EmptyingAsksFirst) {
    crear();
    agregarLinea(7, 10, {"A", "B"});
    pantalla->_irAPaso(4);
    pulsar("Vaciar");
    QDialog *d = dialogo("dialogoVaciarCarrito");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(tituloDe(d), "Vaciar Carrito");
    // Cancelling the confirmation leaves the cart untouched.
    pulsar("Cancelar", d);
    EXPECT_EQ(estado()._cart.size(), 1);

    pulsar("Vaciar");
    d = dialogo("dialogoVaciarCarrito");
    bool hallado = false;
    for (QLabel *l : d->findChildren<QLabel *>())
        hallado |= l->text() == "¿Está seguro que desea eliminar todos los 1 números del carrito?";
    EXPECT_TRUE(hallado);
    pulsar("Sí, Vaciar", d);
    EXPECT_TRUE(estado()._cart.isEmpty());
    EXPECT_EQ(mensaje(), "Carrito vaciado exitosamente");
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Aviso);
    EXPECT_EQ(estado()._currentStep, 4);  // the panel stays on the empty cart
}

TEST_F(Carrito, TicketBodyIsSentByteForByte) {
    crear();
    observarEntrega();
    agregarLinea(5, 5, {"C", "B"});
    agregarLinea(19, 100, {"A"});
    pagar();
    const auto p = peticionesA("crear_boleto.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    // The keys come in a fixed order, and amounts are written with ".0". The draw ids follow the
    // order they were chosen.
    EXPECT_EQ(p[0].cuerpo, R"({"vendedor_id":7,"cart_items":[)"
                           R"({"numero_jugado":5,"simbolo":"Embarazada","monto_por_sorteo":5.0,"sorteo_ids":[3,2]},)"
                           R"({"numero_jugado":19,"simbolo":"Escuela","monto_por_sorteo":100.0,"sorteo_ids":[1]}],)"
                           R"("punto_venta_id":1})");
    // The point of sale is validated with its id in the query before this ticket is created.
    ASSERT_EQ(peticionesA("validar_punto_venta.php").size(), 1u);
    EXPECT_EQ(peticionesA("validar_punto_venta.php")[0].consulta, "punto_venta_id=1");
}

TEST_F(Carrito, ThroughTheButtonsACreatedTicketGoesToTheReceipt) {
    crear();
    observarEntrega();
    pantalla->_elegirMonto(10);
    agregarLinea(7, 10, {"A", "B"});
    agregarLinea(31, 20, {"B"});
    const QList<CartItem> enviado = estado()._cart;
    pulsar("Carrito");
    ASSERT_EQ(estado()._currentStep, 4);
    pulsar("PROCEDER AL PAGO");
    QDialog *d = dialogo("dialogoCheckout");
    ASSERT_NE(d, nullptr);
    pulsar("Confirmar Pago", d);
    // The wait also needs the "Agregado" message to be replaced, so the success message is in
    // place before the checks.
    ASSERT_TRUE(QTest::qWaitFor([this] { return entrega.veces == 1 && !mensaje().startsWith("Agregado"); }));

    EXPECT_EQ(entrega.numero, "TKT-20250917-00046");
    // The cart is emptied before the receipt starts, so the receipt works from its own copy of the
    // lines.
    EXPECT_EQ(entrega.carritoAlImprimir, 0);  // emptied before the receipt starts
    ASSERT_EQ(entrega.lineas.size(), enviado.size());
    for (qsizetype i = 0; i < enviado.size(); ++i) {
        EXPECT_EQ(entrega.lineas[i].numeroJugado, enviado[i].numeroJugado);
        EXPECT_EQ(entrega.lineas[i].sorteoLabels, enviado[i].sorteoLabels);
        EXPECT_EQ(entrega.lineas[i].montoPorSorteo, enviado[i].montoPorSorteo);
    }
    EXPECT_EQ(entrega.respuesta["fecha"], "2025-09-17 10:05:00");
    EXPECT_EQ(entrega.contexto.user.idusuario, 7);
    EXPECT_TRUE(entrega.contexto.configuracionCargada);
    // The receipt gets the loaded prize table, in which a bet of 10 pays 700.
    EXPECT_EQ(entrega.contexto.configuracionPremios.value(10), 700);
    EXPECT_EQ(mensaje(), "Boleto TKT-20250917-00046 creado exitosamente!");
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Exito);
    EXPECT_EQ(estado()._currentStep, 1);
    EXPECT_FALSE(barreraAbierta());
}

TEST_F(Carrito, RefusalsOfThePointOfSaleKeepTheCart) {
    struct Caso {
        const char *respuesta;
        int estado;
        QString titulo;
        QString texto;
    };
    // BLOQUEADO ignores the server's text. LIMITE_EXCEDIDO writes 1500 and 2000 as L.1,500.00 and
    // L.2,000.00. An unknown or missing tipo, or a 500 status, falls back to "No se puede vender".
    const QList<Caso> casos = {
        {R"({"success": false, "tipo": "INACTIVO", "error": "El punto de venta está inactivo"})", 200,
         "Punto de venta inactivo", "El punto de venta está inactivo"},
        {R"({"success": false, "tipo": "BLOQUEADO", "error": "otra cosa"})", 200, "Punto de venta bloqueado",
         "El punto de venta está temporalmente bloqueado para ventas"},
        {R"({"success": false, "tipo": "LIMITE_EXCEDIDO", "error": "x", "vendido_hoy": 1500, "limite_diario": 2000})", 200,
         "Límite de ventas alcanzado",
         "Has alcanzado el límite de ventas diario permitido\n\nVendido hoy: L.1,500.00\nLímite diario: L.2,000.00"},
        {R"({"success": false, "tipo": "OTRO", "error": "Fuera de horario"})", 200, "No se puede vender", "Fuera de horario"},
        {R"({"success": false, "error": "Sin tipo"})", 200, "No se puede vender", "Sin tipo"},
        {R"({})", 500, "No se puede vender", "Error de conexión: Exception: Error del servidor: 500"},
    };
    crear();
    agregarLinea(7, 10, {"A"});
    for (const Caso &c : casos) {
        responderJson("validar_punto_venta.php", c.respuesta, c.estado);
        // This is not awaited, because the checkout waits on the refusal dialog until "Entendido"
        // is pressed.
        pantalla->_processPayment();
        QDialog *d = dialogo("dialogoRechazo");
        ASSERT_NE(d, nullptr) << c.titulo.toStdString();
        EXPECT_FALSE(barreraAbierta());
        EXPECT_EQ(tituloDe(d), c.titulo);
        EXPECT_EQ(d->findChild<QLabel *>("mensajeRechazo")->text(), c.texto);
        pulsar("Entendido", d);
        ASSERT_TRUE(apoyo::esperarReposo());
        EXPECT_FALSE(hayDialogo("dialogoRechazo"));
        EXPECT_EQ(estado()._cart.size(), 1) << c.titulo.toStdString();
    }
    // No refusal reaches ticket creation.
    EXPECT_TRUE(peticionesA("crear_boleto.php").empty());
}

TEST_F(Carrito, CreationFailuresKeepTheCart) {
    struct Caso {
        std::string respuesta;
        int estado;
        QString texto;
        int ms;
    };
    const QList<Caso> casos = {
        {R"({"success": false, "error": "Los siguientes números ya alcanzaron su límite diario: 07, 13"})", 200,
         "No se pudo crear el boleto. Los siguientes números ya alcanzaron su límite diario:\n07, 13", 5000},
        {R"({"success": false, "error": "Sorteo cerrado"})", 200, "Sorteo cerrado", 5000},
        {"{}", 500, "Error de conexión: 500", 5000},
        {"no es json", 200, "Error de red: ", 5000},
    };
    crear();
    agregarLinea(7, 10, {"A"});
    pantalla->_irAPaso(4);
    for (const Caso &c : casos) {
        responder("crear_boleto.php", Respuesta::json(c.respuesta, c.estado));
        apoyo::esperar(pantalla->_processPayment());
        // Only the start of each message is checked.
        EXPECT_TRUE(mensaje().startsWith(c.texto)) << mensaje().toStdString();
        EXPECT_EQ(tipoMensaje(), BarraMensajes::Error);
        EXPECT_EQ(estado()._cart.size(), 1);
        // A failed creation keeps the cart and stays on the cart panel.
        EXPECT_EQ(estado()._currentStep, 4);
        EXPECT_FALSE(barreraAbierta());
    }
}

TEST_F(Carrito, PrizeTableFreshForExactly15Minutes) {
    crear();
    observarEntrega();
    ASSERT_EQ(peticionesA("obtener_configuracion_premios_v2.php").size(), 1u);
    // At 900 seconds the table counts as fresh and is not reloaded. At 901 it counts as stale and
    // is loaded a second time.
    const QList<QPair<qint64, size_t>> casos = {{900, 1}, {901, 2}};  // seconds after the load, loads then
    for (const auto &[segundos, cargas] : casos) {
        // The clock is reset to the moment the table was last loaded, so each round measures from
        // that load.
        reloj->fijar(*estado()._configuracionCargadaEn);
        reloj->avanzar(std::chrono::seconds(segundos));
        agregarLinea(7, 10, {"A"});
        pagar();
        EXPECT_EQ(peticionesA("obtener_configuracion_premios_v2.php").size(), cargas) << segundos;
    }
    // Both payments reach the receipt, whether or not the table was reloaded first.
    EXPECT_EQ(entrega.veces, 2);
}

TEST_F(Carrito, BrokenPrizeTableAtCheckoutIsReportedAndKeepsTheCart) {
    crear();
    agregarLinea(7, 10, {"A"});
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 5.5, "premio": 350}]})");
    // Moving 16 minutes past the load makes the table stale, so checkout reloads it and gets this
    // reply.
    reloj->avanzar(std::chrono::minutes(16));
    pagar();
    EXPECT_TRUE(mensaje().startsWith("Error de red: ")) << mensaje().toStdString();
    EXPECT_EQ(estado()._cart.size(), 1);
    // Checkout stops before validating the point of sale when the table cannot be read.
    EXPECT_TRUE(peticionesA("validar_punto_venta.php").empty());
    EXPECT_EQ(estado()._configuracionPremios.value(10), 700);  // the earlier table stays
}

TEST_F(Carrito, UnreachableServerAtCheckoutKeepsTheCart) {
    crear();
    agregarLinea(7, 10, {"A"});
    // Nobody listens there.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(apoyo::puertoCerrado()));
    // This is not awaited, because the connection failure opens a dialog that waits for
    // "Entendido".
    pantalla->_processPayment();
    QDialog *d = dialogo("dialogoRechazo");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(tituloDe(d), "No se puede vender");
    EXPECT_TRUE(d->findChild<QLabel *>("mensajeRechazo")->text().startsWith("Error de conexión: "));
    pulsar("Entendido", d);
    EXPECT_EQ(estado()._cart.size(), 1);
}

TEST_F(Carrito, AttachedClientIsShownStaysForLaterTicketsAndCanBeDetached) {
    crear();
    observarEntrega();
    std::optional<Cliente> elegido;
    // elegido is captured by reference, so each press of "Cliente" returns whatever it holds at
    // that moment.
    pantalla->elegirClienteDialogo = [&elegido](QWidget *, UserModel) -> QCoro::Task<std::optional<Cliente>> {
        co_return elegido;
    };
    auto chip = [this] { return actual<ChipCliente>(); };
    EXPECT_FALSE(chip()->isVisibleTo(pantalla));

    Cliente ana;
    ana.nombre = "Ana Pérez";
    ana.telefono = "99887766";
    elegido = ana;
    pulsar("Cliente");
    EXPECT_EQ(mensaje(), "Cliente seleccionado: Ana Pérez");
    EXPECT_TRUE(chip()->isVisibleTo(pantalla));
    EXPECT_EQ(chip()->nombre(), "Cliente: Ana Pérez");

    // A picker closed without a choice keeps the client.
    elegido.reset();
    // This time the picker returns nothing, and the client chosen before stays attached.
    pulsar("Cliente");
    ASSERT_TRUE(estado()._clienteSeleccionado);

    // Both sales carry the same client, so a checkout does not detach it.
    for (int venta = 0; venta < 2; ++venta) {
        agregarLinea(7, 10, {"A"});
        pagar();
        ASSERT_TRUE(entrega.contexto.clienteSeleccionado);
        EXPECT_EQ(entrega.contexto.clienteSeleccionado->telefono, "99887766");
    }
    EXPECT_TRUE(chip()->isVisibleTo(pantalla));

    pantalla->_irAPaso(4);  // the cart panel shows it too
    EXPECT_EQ(actual<PanelCarrito>()->findChild<ChipCliente *>()->nombre(), "Cliente: Ana Pérez");
    pulsar("Quitar cliente");
    EXPECT_FALSE(estado()._clienteSeleccionado);
    // Going back to step 1 so the next line is added from the keypad.
    pantalla->_irAPaso(1);
    agregarLinea(7, 10, {"A"});
    pagar();
    // Once detached, the client no longer reaches the receipt.
    EXPECT_FALSE(entrega.contexto.clienteSeleccionado);
    EXPECT_FALSE(chip()->isVisibleTo(pantalla));
}
