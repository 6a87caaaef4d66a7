// The prize payment screen: who sees which lines, the payment paths, the
// receipt against a reviewed golden file and its PDF path.
#include "../platform/LecturaPdf.h"
#include "../ventas/EscPosDatos.h"
#include "ApoyoSorteos.h"

#include "platform/Preferencias.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/ReciboPremio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace sorteos_prueba;

namespace {

// Three prize lines, two pending and one already paid, so the totals test can check 700 + 1750 =
// 2450 pending. The fields use mixed types on purpose: a prize as the text "700.00" or as a
// number, and a seller id as the text "12" that must come back as the number 12 in the receipt
// request. The lower-case ticket checks that search ignores case. The paid line has no seller name
// and no point of sale.
const char *const kLineas = R"({"success": true, "data": [
  {"numero_sorteo_id": 501, "numero_boleto": "TKT-A-0012", "vendedor_id": 7, "vendedor_nombre": "vendedor", "numero_jugado": 7,
   "premio": "700.00", "premio_pagado": 0, "sorteo_nombre": "Mañana", "punto_venta_id": 1, "punto_venta_nombre": "Central"},
  {"numero_sorteo_id": 502, "numero_boleto": "tkt-b-0031", "vendedor_id": "12", "vendedor_nombre": "María", "numero_jugado": 55,
   "premio": 1750, "premio_pagado": 0, "sorteo_nombre": "Mañana", "punto_venta_id": 2, "punto_venta_nombre": "Norte"},
  {"numero_sorteo_id": 488, "numero_boleto": "TKT-A-0077", "vendedor_id": 7, "numero_jugado": 23, "premio": 1400,
   "premio_pagado": 1, "sorteo_nombre": "Tarde"}]})";
// The receipt record the server returns. Its amount (350) and winning number (5) differ from the
// paid line, so the PDF test can show that the printed receipt takes its figures from this record
// and not from the line.
const char *const kRecibo = R"({"success": true, "recibo": {"numero_recibo": "REC-000145", "fecha": "2026-12-14 14:05:09",
  "numero_boleto": "TKT-A-0012", "numero_ganador": 5, "monto_pagado": 350, "sorteo_nombre": "Mañana"}})";
// Reads the sample point-of-sale list that ships with the tests. If the file cannot be opened it
// falls back to an empty JSON array, so the screen still loads with an empty selector.
std::string puntosDeMuestra() {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/puntos_venta.php.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("[]");
}

// Fixture for the prize payment screen, built on the shared draw-screen fixture, which supplies
// the fake server, the navigator and the fake printers.
class Pagar : public PantallaSorteos {
protected:
    // Registers both replies before building the screen, because the constructor starts its loads
    // at once. It then waits up to 5 s until the prize request has gone out and loading has ended,
    // so each test starts from a loaded list.
    PagarPremiosScreen *abrir(const UserModel &u) {
        responderJson("obtener_premios_ganadores.php", kLineas);
        responderJson("puntos_venta.php", puntosDeMuestra());
        pantalla = new PagarPremiosScreen(u);
        mostrar(pantalla);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_premios_ganadores.php").empty() && !pantalla->cargandoPremios(); },
                                    5000));
        return pantalla;
    }
    // Each line's pay button has the object name "pagar". Index 0 is ticket 501 (L700) and index 1
    // is ticket 502 (L1750), as the tests that follow use them.
    QList<QPushButton *> botonesPagar() const { return pantalla->findChildren<QPushButton *>(QStringLiteral("pagar")); }
    QDialog *confirmacion() const { return esperarDialogo(QStringLiteral("confirmarPago")); }
    PagarPremiosScreen *pantalla = nullptr;
};

}  // namespace

// For each role, the test checks whether the point-of-sale selector shows, whether the point list
// is fetched, and the exact body of the prize request. Administrative roles send an empty body.
// The others are pinned to their own seller id and point 1. The role check is case-sensitive:
// "Administrador" with a capital letter is treated like a seller.
TEST_F(Pagar, EachRoleAsksForItsOwnLines) {
    struct Caso {
        const char *nombre;
        UserModel user;
        bool selector;
        const char *cuerpo;
    };
    const std::vector<Caso> casos = {
        {"Master", usuarioDe("vendedor", 1), true, "{}"},
        {"administrador", usuarioDe("administrador", 5), true, "{}"},
        {"digitador", usuarioDe("digitador", 6), true, R"({"punto_venta_id":1,"vendedor_id":6})"},
        {"vendedor", usuarioDe("vendedor", 7), false, R"({"punto_venta_id":1,"vendedor_id":7})"},
        {"Administrador (another case)", usuarioDe("Administrador", 8), false, R"({"punto_venta_id":1,"vendedor_id":8})"},
    };
    for (const Caso &c : casos) {
        // Requests are forgotten before each case, so the counts and index 0 below refer only to
        // this case's screen.
        servidor->olvidarPeticiones();
        abrir(c.user);
        EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"))->isVisible(), c.selector) << c.nombre;
        EXPECT_EQ(peticionesA("puntos_venta.php").size(), c.selector ? 1u : 0u) << c.nombre;
        EXPECT_EQ(peticionesA("obtener_premios_ganadores.php").at(0).cuerpo, c.cuerpo) << c.nombre;
        EXPECT_TRUE(sinNombreAccesible(pantalla).isEmpty()) << c.nombre << sinNombreAccesible(pantalla).join(QLatin1Char('\n')).toStdString();
        // The screen is closed before the next role opens a fresh one, so widgets from two screens
        // never mix in the lookups.
        nav->cerrar(pantalla);
    }
}

// Paid and pending lines go to separate tabs. The badge counts all pending lines, while the tab
// titles count only what the search lets through.
TEST_F(Pagar, ListsSplitByPaymentAndTheSearchIgnoresCase) {
    abrir(usuarioDe("administrador", 1));
    EXPECT_EQ(pantalla->pendientes().size(), 2);
    EXPECT_EQ(pantalla->pagados().size(), 1);
    EXPECT_DOUBLE_EQ(pantalla->totalPendiente(), 2450);
    EXPECT_EQ(pantalla->findChild<QLabel *>(QStringLiteral("totalPendiente"))->text(), "L2,450.00");
    EXPECT_EQ(pantalla->findChild<QLabel *>(QStringLiteral("insigniaPendientes"))->text(), "2 pendientes");
    auto *tabs = pantalla->findChild<QTabBar *>();
    EXPECT_EQ(tabs->tabText(0), "Pendientes (2)");
    EXPECT_EQ(tabs->tabText(1), "Pagados (1)");
    // Every point of sale is shown: each line carries its point's tag.
    EXPECT_EQ(pantalla->findChildren<QLabel *>(QStringLiteral("etiquetaPuntoVenta")).size(), 3);

    // "TKT-B" matches "tkt-b-0031" only because the search ignores case. It leaves one pending
    // line and no paid line. The badge stays at 2 because it does not follow the filter.
    porNombre<QLineEdit>(pantalla, QStringLiteral("Buscar por número de boleto"))->setText(QStringLiteral("TKT-B"));
    EXPECT_EQ(pantalla->pendientesFiltrados().size(), 1);
    EXPECT_EQ(pantalla->pagadosFiltrados().size(), 0);
    EXPECT_EQ(tabs->tabText(0), "Pendientes (1)");
    EXPECT_EQ(pantalla->findChild<QLabel *>(QStringLiteral("insigniaPendientes"))->text(), "2 pendientes");

    // A chosen point of sale is sent and the tags go.
    servidor->olvidarPeticiones();
    // The combo index is set, and the handler is also called directly with the same index. The
    // request body that follows carries punto_venta_id 2.
    pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"))->setCurrentIndex(2);
    pantalla->_elegirPuntoVenta(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_premios_ganadores.php").empty() && !pantalla->cargandoPremios(); }, 5000));
    EXPECT_EQ(peticionesA("obtener_premios_ganadores.php").at(0).cuerpo, R"({"punto_venta_id":2})");
    EXPECT_TRUE(pantalla->findChildren<QLabel *>(QStringLiteral("etiquetaPuntoVenta")).isEmpty());

    // A reply with success but no data must raise the load-error alert without clearing the list
    // already on screen.
    responderJson("obtener_premios_ganadores.php", R"({"success": true})");
    esperar(pantalla->_cargarPremios());
    auto *m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->text().startsWith(QStringLiteral("No se pudieron cargar los premios: ")));
    EXPECT_EQ(pantalla->pendientes().size(), 2);  // the earlier lines stay
}

// A seller's payment first asks whether the seller's box is open, passing the user id in the
// query. A closed box stops the flow before any confirmation or payment request, and the pay
// buttons are enabled again.
TEST_F(Pagar, ASellerWithAClosedBoxCannotPay) {
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": false})");
    abrir(usuarioDe("vendedor", 7));
    botonesPagar().at(0)->click();
    auto *m = esperarAlerta(QStringLiteral("Caja Cerrada"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "No puedes pagar premios sin una caja abierta.\n\nPor favor, abre una caja primero.");
    EXPECT_EQ(peticionesA("verificar_caja_abierta.php").at(0).consulta, "usuario_id=7");
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(nav->findChild<QDialog *>(QStringLiteral("confirmarPago")), nullptr);
    EXPECT_TRUE(peticionesA("boleto_pagado.php").empty());
    EXPECT_FALSE(pantalla->pagando());
    EXPECT_TRUE(botonesPagar().at(0)->isEnabled());
}

// A full seller payment: box check, confirmation dialog, payment, receipt record, then ESC/POS
// bytes to the configured raw printer.
TEST_F(Pagar, ASellerPaysAndTheReceiptBytesMatchTheGoldenFile) {
    Preferencias().escribirTexto(QStringLiteral("impresora_boletos"), QStringLiteral("POS-80"));
    Preferencias().escribirEntero(QStringLiteral("numero_copias_ticket"), 5);
    cruda->lista = {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("POS-80")};
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    responderJson("boleto_pagado.php", R"({"success": true})");
    responderJson("generar_recibo.php", kRecibo);
    abrir(usuarioDe("vendedor", 7));
    servidor->olvidarPeticiones();
    // A double tap starts one payment.
    QPushButton *pagar = botonesPagar().at(1);
    pagar->click();
    pagar->click();
    QDialog *d = confirmacion();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(peticionesA("verificar_caja_abierta.php").size(), 1u);
    EXPECT_EQ(nav->findChildren<QDialog *>(QStringLiteral("confirmarPago")).size(), 1);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    QStringList textos;
    for (auto *l : d->findChildren<QLabel *>())
        textos << l->text();
    // The dialog shows the prize with two decimals from the number 1750, and the number that was
    // played on the line.
    EXPECT_TRUE(textos.contains(QStringLiteral("Premio: L.1750.00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Número: 55")));
    EXPECT_TRUE(std::ranges::all_of(botonesPagar(), [](QPushButton *b) { return !b->isEnabled(); }));
    porNombre<QPushButton>(d, QStringLiteral("Confirmar Pago"))->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Recibo impreso - Premio de L.1750.00 pagado correctamente")));
    // A seller pays in their own name (vendedor_id 7), not that of the line's seller, and the box
    // is not skipped.
    EXPECT_EQ(peticionesA("boleto_pagado.php").at(0).cuerpo,
              R"({"numero_sorteo_id":502,"vendedor_id":7,"monto_premio":1750.0,"omitir_caja":false})");
    // The receipt record names the line's seller (12, converted from text) as seller and the
    // current user as the payer, along with the line's point of sale and draw.
    EXPECT_EQ(peticionesA("generar_recibo.php").at(0).cuerpo,
              R"({"numero_sorteo_id":502,"numero_boleto":"tkt-b-0031","numero_ganador":55,"monto_pagado":1750.0,"vendedor_id":12,"vendedor_nombre":"María","pagado_por_id":7,"pagado_por_nombre":"ana","punto_venta_id":2,"punto_venta_nombre":"Norte","sorteo_nombre":"Mañana"})");
    ASSERT_EQ(cruda->trabajos.size(), 1);  // one copy, whatever the copies preference says
    EXPECT_EQ(cruda->trabajos.at(0).impresora, "POS-80");
    const QByteArray bytes = cruda->trabajos.at(0).datos;
    const QByteArray golden = escpos_datos::leerGolden(QStringLiteral("recibo_premio.escpos"));
    // On a mismatch, a readable dump of the actual bytes is written to the temp directory so it
    // can be compared with the golden file by hand.
    if (golden != bytes) {
        QFile f(QDir::temp().filePath(QStringLiteral("recibo_premio.escpos")));
        if (f.open(QIODevice::WriteOnly))
            f.write(escpos_datos::legible(bytes).toLatin1());
    }
    EXPECT_EQ(escpos_datos::legible(bytes), escpos_datos::legible(golden));
    EXPECT_EQ(bytes.count("\x1B\x42"), 1);  // one beep
    // The lines reload after the payment and the buttons come back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->pagando(); }));
    ASSERT_TRUE(esperarReposo());
    // After the payment the list is fetched again exactly once, and the buttons are rebuilt
    // enabled.
    EXPECT_EQ(peticionesA("obtener_premios_ganadores.php").size(), 1u);
    EXPECT_TRUE(botonesPagar().at(0)->isEnabled());
}

// An administrative user pays with the line's seller id and omitir_caja true. No box check is
// made, and neither printer receives a receipt.
TEST_F(Pagar, TheMasterPaysForTheSellerWithoutBoxOrReceipt) {
    cruda->lista = {QStringLiteral("POS-80")};
    responderJson("boleto_pagado.php", R"({"success": true})");
    responderJson("generar_recibo.php", kRecibo);
    abrir(usuarioDe("administrador", 1));
    servidor->olvidarPeticiones();
    botonesPagar().at(1)->click();
    porNombre<QPushButton>(confirmacion(), QStringLiteral("Confirmar Pago"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_premios_ganadores.php").empty() && !pantalla->pagando(); }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("verificar_caja_abierta.php").empty());
    EXPECT_EQ(peticionesA("boleto_pagado.php").at(0).cuerpo,
              R"({"numero_sorteo_id":502,"vendedor_id":12,"monto_premio":1750.0,"omitir_caja":true})");
    EXPECT_TRUE(cruda->trabajos.isEmpty());
    EXPECT_TRUE(pdf->trabajos.isEmpty());
    // No snackbar text at all may appear on this path, including the printed-receipt message.
    EXPECT_TRUE(vistos->textos().isEmpty()) << vistos->textos().join(QLatin1Char('\n')).toStdString();
}

// The cases run in turn on one screen, each with fresh replies for payment and receipt. Plain
// refusals, HTTP errors and a refusal without an error text leave the list as it is. A "success"
// that is not a boolean, or a failure only in the receipt step, reloads the list. A receipt
// failure shows a warning, since the prize is already paid.
TEST_F(Pagar, RefusalsAfterAndBeforeThePayment) {
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    abrir(usuarioDe("vendedor", 7));
    struct Caso {
        const char *nombre;
        const char *pago;
        int estadoPago;
        const char *recibo;
        int estadoRecibo;
        const char *titulo;
        const char *texto;
        bool recarga;
    };
    const std::vector<Caso> casos = {
        {"payment refused", R"({"success": false, "error": "Ya pagado"})", 200, "{}", 200, "Error", "Ya pagado", false},
        {"payment 404", "{}", 404, "{}", 200, "Error", "Error de conexión: Exception: Error del servidor: 404", false},
        {"payment without error", R"({"success": false})", 200, "{}", 200, "Error", "Error al marcar como pagado", false},
        {"payment neither yes nor no", R"({"success": "1"})", 200, "{}", 200, "Error",
         "No se pudo procesar el pago: TypeError: \"success\" no es un booleano", true},
        {"receipt record 500", R"({"success": true})", 200, "{}", 500, "Advertencia",
         "Premio pagado correctamente, pero hubo un error al generar el recibo: Error en servidor", true},
        {"receipt record without recibo", R"({"success": true})", 200, R"({"success": true})", 200, "Advertencia",
         "Premio pagado correctamente, pero hubo un error al generar el recibo: TypeError: falta \"recibo\"", true},
    };
    for (const Caso &c : casos) {
        servidor->olvidarPeticiones();
        responderJson("boleto_pagado.php", c.pago, c.estadoPago);
        responderJson("generar_recibo.php", c.recibo, c.estadoRecibo);
        botonesPagar().at(0)->click();
        porNombre<QPushButton>(confirmacion(), QStringLiteral("Confirmar Pago"))->click();
        auto *m = esperarAlerta(QString::fromUtf8(c.titulo));
        ASSERT_NE(m, nullptr) << c.nombre;
        EXPECT_EQ(m->text(), QString::fromUtf8(c.texto)) << c.nombre;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->pagando(); })) << c.nombre;
        ASSERT_TRUE(esperarReposo()) << c.nombre;
        EXPECT_EQ(peticionesA("obtener_premios_ganadores.php").size(), c.recarga ? 1u : 0u) << c.nombre;
        // Alerts are closed so that the next case's wait does not find this case's alert.
        cerrarAlertas();
    }
    EXPECT_TRUE(cruda->trabajos.isEmpty());
}

// A box check that gets HTTP 500 reports the whole nested exception chain in its alert.
TEST_F(Pagar, BoxCheckFailureIsReportedWithItsWholeText) {
    responderJson("verificar_caja_abierta.php", "{}", 500);
    abrir(usuarioDe("vendedor", 7));
    botonesPagar().at(0)->click();
    auto *m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "No se pudo verificar el estado de la caja: Exception: Error: Exception: Error al verificar caja: 500");
}

// When the only printer is a PDF printer, the receipt goes to the PDF service as a job named after
// the receipt number, and nothing is sent raw. The page width in points is 72 mm × 72 ÷ 25.4 ≈
// 204.09.
TEST_F(Pagar, APdfPrinterGetsThe72mmReceipt) {
    cruda->lista = {QStringLiteral("Microsoft Print to PDF")};
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    responderJson("boleto_pagado.php", R"({"success": true})");
    responderJson("generar_recibo.php", kRecibo);
    abrir(usuarioDe("vendedor", 7));
    botonesPagar().at(0)->click();
    porNombre<QPushButton>(confirmacion(), QStringLiteral("Confirmar Pago"))->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Premio de L.700.00 pagado correctamente")));
    ASSERT_EQ(pdf->trabajos.size(), 1);
    EXPECT_EQ(pdf->trabajos.at(0).trabajo, "recibo_REC-000145.pdf");
    EXPECT_TRUE(cruda->trabajos.isEmpty());
    lectura_pdf::Pdf doc(pdf->trabajos.at(0).pdf);
    ASSERT_TRUE(doc.valido());
    EXPECT_NEAR(doc.tamano().width(), 204.09, 0.5);
    QString texto = doc.texto().simplified();
    // The text comes from the receipt record: its number, amount 350 and winning number 5, with
    // the date reformatted as day/month/year. The snackbar, however, shows the line's own L700.00.
    for (const QString &t : {QStringLiteral("Recibo de Pago"), QStringLiteral("REC-000145"), QStringLiteral("14/12/2026"),
                             QStringLiteral("14:05:09"), QStringLiteral("con el número ganador: 5"),
                             QStringLiteral("L350.00"), QStringLiteral("¡Gracias!")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in " << texto.toStdString();
}

// Print failures after a successful payment show only a snackbar error. The list still reloads,
// because the payment stands. With no printer installed, the error says so. A printer that refuses
// the first job reports that copy 1 failed.
TEST_F(Pagar, ReceiptFailuresLeaveThePaymentStanding) {
    struct Caso {
        const char *nombre;
        QStringList impresoras;
        QList<bool> respuestas;
        const char *recibo;
        const char *barra;
    };
    const std::vector<Caso> casos = {
        {"no printer", {}, {}, kRecibo, "Error al imprimir recibo: Exception: No se encontraron impresoras instaladas"},
        {"refused bytes", {QStringLiteral("POS-80")}, {false}, kRecibo,
         "Error al imprimir recibo: Exception: Fallo en copia 1 del recibo"},
    };
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    responderJson("boleto_pagado.php", R"({"success": true})");
    abrir(usuarioDe("vendedor", 7));
    for (const Caso &c : casos) {
        servidor->olvidarPeticiones();
        cruda->lista = c.impresoras;
        cruda->respuestas = c.respuestas;
        // Jobs from the earlier case are cleared, along with the printer list and its scripted
        // answers.
        cruda->trabajos.clear();
        responderJson("generar_recibo.php", c.recibo);
        botonesPagar().at(0)->click();
        QDialog *d = confirmacion();
        ASSERT_NE(d, nullptr) << c.nombre;
        porNombre<QPushButton>(d, QStringLiteral("Confirmar Pago"))->click();
        EXPECT_TRUE(esperarMensaje(QString::fromUtf8(c.barra)))
            << c.nombre << " " << vistos->textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_premios_ganadores.php").empty() && !pantalla->pagando(); }))
            << c.nombre;
    }
}

// The layout thresholds are 1024 and up for desktop, 600 to 1023 for tablet, and below 600 for
// mobile. Resizing the window to 500 must switch the open screen to the mobile layout.
TEST_F(Pagar, LayoutFollowsTheWindowWidth) {
    using D = PagarPremiosScreen::Disposicion;
    const std::vector<std::pair<int, D>> casos = {
        {1024, D::escritorio}, {1023, D::tableta}, {600, D::tableta}, {599, D::movil}};
    for (const auto &[ancho, d] : casos)
        EXPECT_EQ(PagarPremiosScreen::disposicionPara(ancho), d) << ancho;
    abrir(usuarioDe("vendedor", 7));
    nav->resize(500, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->disposicion() == D::movil; }));
}

#include "../platform/CupsPrivado.h"

// A real private spooler queue, with the test skipped when it cannot start, checks that the
// seller's receipt reaches the queue byte for byte equal to the same golden file. The longer 20 s
// wait allows for the real spooler.
TEST_F(Pagar, ASellersReceiptArrivesUnchangedAtAPrivateCupsQueue) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Recibo-80")));
    ServicioImpresionCruda::fijar(nullptr);  // the system's spooler
    Preferencias().escribirTexto(QStringLiteral("impresora_boletos"), QStringLiteral("Recibo-80"));
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": true})");
    responderJson("boleto_pagado.php", R"({"success": true})");
    responderJson("generar_recibo.php", kRecibo);
    abrir(usuarioDe("vendedor", 7));
    botonesPagar().at(0)->click();
    porNombre<QPushButton>(confirmacion(), QStringLiteral("Confirmar Pago"))->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Recibo impreso - Premio de L.700.00 pagado correctamente"), 20000));
    const QList<QByteArray> recibidos = cupsd.trabajos(1);
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(escpos_datos::legible(recibidos[0]),
              escpos_datos::legible(escpos_datos::leerGolden(QStringLiteral("recibo_premio.escpos"))));
}
