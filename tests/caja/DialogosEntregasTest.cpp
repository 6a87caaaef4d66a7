// The dialogs of a delivery row (amount handed in, pending amount or partial
// payment, prize deposit), the pending-amount request and how each write
// ends for the tab.

#include "Accesibilidad.h"
#include "ApoyoCaja.h"
#include "shell/ApoyoPantallas.h"

#include "caja/DataSourcePendiente.h"
#include "caja/DialogosEntregas.h"
#include "servidor/Desenlace.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace apoyo;
using entregas::FinCambio;
using entregas::TipoPendiente;

namespace {

// Fixture for the pending-amount request and for the write built on it. It talks to the test
// server like the box tests.
class PendienteRequest : public ConServidor {};

// Checks body key order, UTF-8 reading without a charset, status failures, a timeout with an
// uncertain outcome, and a refused connection.
TEST_F(PendienteRequest, BodyInOrderAndEveryFailureAsAMap) {
    responderJson("registrar_pendiente_independiente.php", R"({"success": true})");
    // Arguments go in as (entrega, tipo, vendedor, monto), but the body orders them entrega_id,
    // vendedor_id, monto, tipo, descripcion. The whole 150 goes out as 150.0 and descripcion is
    // sent empty.
    EXPECT_EQ(esperar(DataSource::registrarPendienteIndependiente(41, "ABONO", 20, 150)), json(R"({"success": true})"));
    auto ps = peticionesA("registrar_pendiente_independiente.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].metodo, "POST");
    EXPECT_EQ(ps[0].cabecera("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(ps[0].cuerpo, R"({"entrega_id":41,"vendedor_id":20,"monto":150.0,"tipo":"ABONO","descripcion":""})");

    // The server's text reads as UTF-8 even when its reply declares no charset.
    Respuesta sinCharset = Respuesta::json("{\"success\": false, \"error\": \"Se\xC3\xB1" "al inv\xC3\xA1lida\"}");
    // With text/html and no charset, a reader that fell back to another encoding would change the
    // bytes and fail the comparison below.
    sinCharset.tipoContenido = "text/html";
    responder("registrar_pendiente_independiente.php", sinCharset);
    EXPECT_EQ(esperar(DataSource::registrarPendienteIndependiente(41, "ABONO", 20, 150))["error"],
              "Se\xC3\xB1" "al inv\xC3\xA1lida");

    // Status failures keep the code in the text. Unlike the box requests, their map has only
    // success and error.
    const std::pair<int, const char *> estados[] = {{500, "Error del servidor: 500"}, {404, "Error del servidor: 404"}};
    for (const auto &[estado, texto] : estados) {
        responderJson("registrar_pendiente_independiente.php", "{}", estado);
        const Json r = esperar(DataSource::registrarPendienteIndependiente(41, "PENDIENTE", 20, 0.2));
        EXPECT_EQ(r, (Json{{"success", false}, {"error", texto}}));
        // The server did answer with a status, so the outcome is known and the map is not marked
        // uncertain.
        EXPECT_FALSE(servidor::desenlaceIncierto(r));
    }

    // This request's limit is 10 s; the scale brings it down to 0.1 s.
    servidor::fijarEscalaDeLimites(0.01);  // 10 s become 0.1 s
    // The reply is held until the limit has passed.
    auto pendiente = retener("registrar_pendiente_independiente.php", Respuesta::json(R"({"success": true})"));
    const Json tarde = esperar(DataSource::registrarPendienteIndependiente(41, "ABONO", 20, 1));
    // Restores the normal scale before releasing the reply, so nothing later runs under shortened
    // limits.
    servidor::fijarEscalaDeLimites(1);
    pendiente->abrir();
    EXPECT_FALSE(tarde["success"].get<bool>());
    // A timeout text uses the generic "Error: " prefix here, not the connection-error prefix the
    // box requests use.
    EXPECT_TRUE(QString::fromStdString(tarde["error"].get<std::string>()).startsWith("Error: "));
    // A late answer may have been stored: the map says so to the screen.
    EXPECT_TRUE(servidor::desenlaceIncierto(tarde));

    // Refused connection: also an "Error: " text. Whether this map is marked uncertain is not
    // checked here.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const Json cerrado = esperar(DataSource::registrarPendienteIndependiente(41, "ABONO", 20, 1));
    EXPECT_TRUE(QString::fromStdString(cerrado["error"].get<std::string>()).startsWith("Error: "));
}

// finDeEscritura turns a write's reply map and the caller's texts into what the tab shows:
// message, tone, background and whether to reload.
TEST(FinDeEscritura, SuccessRefusalUnknownOutcomeAndBadReplies) {
    // The texts hold the success message, the success colour, the fallback error text and the rojo
    // flag, which each case below sets to choose the refusal tone.
    caja::TextosEscritura t{QStringLiteral("Abono de L. 5.00 registrado"), QColor(Qt::green), QStringLiteral("Error al procesar"),
                            true};
    Json incierto = json(R"({"success": false, "error": "Error: tiempo agotado 8123"})");
    // Marks the map the same way a timed-out write is marked, so this case needs no real timeout.
    servidor::marcarDesenlaceIncierto(incierto);
    // The expected suffix is the uncertain-outcome warning with one space before it, appended to
    // the server's own error text.
    const QString aviso = QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
    struct Caso {
        const char *nombre;
        Json respuesta;
        bool rojo;
        bool recargar;
        QString mensaje;
        FinCambio::Tono tono;
    };
    // Success reloads and shows the success text. A refusal shows its error or the fallback, does
    // not reload, and has tone Error, or Info when rojo is false. An uncertain outcome reloads
    // even though it failed. A success that is not a JSON boolean, or is missing, gives an "Error:
    // " text.
    const Caso casos[] = {
        {"success", json(R"({"success": true})"), true, true, t.exito, FinCambio::Exito},
        {"refusal with its text", json(R"({"success": false, "error": "Entrega cerrada"})"), true, false,
         QStringLiteral("Entrega cerrada"), FinCambio::Error},
        {"refusal without text", json(R"({"success": false})"), true, false, QStringLiteral("Error al procesar"),
         FinCambio::Error},
        {"refusal in the plain bar", json(R"({"success": false})"), false, false, QStringLiteral("Error al procesar"),
         FinCambio::Info},
        {"unknown outcome reloads and says to check", incierto, true, true,
         QStringLiteral("Error: tiempo agotado 8123") + aviso, FinCambio::Error},
        {"success that is not a boolean", json(R"({"success": 1})"), true, false, {}, FinCambio::Error},
        {"no success at all", json(R"({"data": []})"), true, false, {}, FinCambio::Error},
    };
    for (const Caso &c : casos) {
        // t is shared by all cases, so each case must set rojo itself or it would inherit the
        // previous one.
        t.rojo = c.rojo;
        const FinCambio fin = caja::finDeEscritura(c.respuesta, t);
        EXPECT_EQ(fin.recargar, c.recargar) << c.nombre;
        EXPECT_EQ(fin.tono, c.tono) << c.nombre;
        // An empty expected message leaves the exact text open and requires only the "Error: "
        // prefix.
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(fin.mensaje.startsWith(QStringLiteral("Error: "))) << c.nombre << " " << fin.mensaje.toStdString();
        else
            EXPECT_EQ(fin.mensaje, c.mensaje) << c.nombre;
    }
    // The success background is the colour passed in the texts.
    EXPECT_EQ(caja::finDeEscritura(json(R"({"success": true})"), t).fondo, QColor(Qt::green));
}

// escribirPendiente supplies its own texts: a message by type with the amount in two decimals and
// thousands separators, and a colour per type.
TEST_F(PendienteRequest, WriteEndsWithItsTextsAndNeverSendsARowWithoutAnIntegerId) {
    responderJson("registrar_pendiente_independiente.php", R"({"success": true})");
    FinCambio fin = esperar(caja::escribirPendiente(20, json(R"({"id": 41})"), TipoPendiente::Pendiente, 1234.5));
    EXPECT_TRUE(fin.recargar);
    // 1234.5 is shown as "1,234.50".
    EXPECT_EQ(fin.mensaje, QStringLiteral("Pendiente de L. 1,234.50 registrado"));
    // Pendiente gets this orange; Abono gets the green checked below.
    EXPECT_EQ(fin.fondo, QColor(0xFB, 0x8C, 0x00));
    fin = esperar(caja::escribirPendiente(20, json(R"({"id": 41})"), TipoPendiente::Abono, 0.2));
    EXPECT_EQ(fin.mensaje, QStringLiteral("Abono de L. 0.20 registrado"));
    EXPECT_EQ(fin.fondo, QColor(0x43, 0xA0, 0x47));
    // 0.2 goes out unrounded as 0.2 with tipo ABONO, in the same key order as the direct request.
    EXPECT_EQ(peticionesA("registrar_pendiente_independiente.php").back().cuerpo,
              R"({"entrega_id":41,"vendedor_id":20,"monto":0.2,"tipo":"ABONO","descripcion":""})");

    // A refusal without text falls back to "Error al procesar" with tone Error and no reload, so
    // the write sets rojo.
    responderJson("registrar_pendiente_independiente.php", R"({"success": false})");
    fin = esperar(caja::escribirPendiente(20, json(R"({"id": 41})"), TipoPendiente::Abono, 1));
    EXPECT_FALSE(fin.recargar);
    EXPECT_EQ(fin.mensaje, QStringLiteral("Error al procesar"));
    EXPECT_EQ(fin.tono, FinCambio::Error);

    // Clears the log so the final check proves that nothing was sent.
    servidor->olvidarPeticiones();
    // A row id given as the string "41" is refused before any request, with an "Error: " message.
    fin = esperar(caja::escribirPendiente(20, json(R"({"id": "41"})"), TipoPendiente::Abono, 1));
    EXPECT_FALSE(fin.recargar);
    EXPECT_TRUE(fin.mensaje.startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(peticionesA("registrar_pendiente_independiente.php").empty());
}

// ---- Dialogs ---------------------------------------------------------------

class DialogosFila : public ConNavegador {
protected:
    // Each test gets a shown Pantalla that parents the dialogs built below.
    void SetUp() override {
        ConNavegador::SetUp();
        pantalla = new Pantalla;
        mostrar(pantalla);
    }
    // Selecting all first makes keyClicks replace the text instead of appending. The keys go
    // through the field's input handling the way a user's would.
    void teclear(QLineEdit *e, const QString &t) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    Pantalla *pantalla = nullptr;
};

// "entregado" arrives as the string "300" and still reads as a number. Pending is due minus
// delivered: 500 - 300 = 200, shown in a read-only field.
TEST_F(DialogosFila, RowDeliveryOpensOnWhatWasDeliveredAndFollowsTheTypedAmount) {
    const Json fila = json(R"({"sorteo_nombre": "Tarde", "sorteo_hora": "15:00", "fecha": "2026-12-14",
        "debe_entregar": 500, "entregado": "300", "deuda_acumulada": 120})");
    auto *d = new caja::DialogoRegistrarEntrega(fila, pantalla);
    d->show();
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lineaSorteo"))->text(), QStringLiteral("Tarde · 15:00 · 2026-12-14"));
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("300.00"));
    EXPECT_EQ(d->campoPendiente()->text(), QStringLiteral("200.00"));
    EXPECT_TRUE(d->campoPendiente()->isReadOnly());
    // While something is still owed the status names the shortfall and estadoCompleto is false.
    EXPECT_EQ(d->estado()->text(), QStringLiteral("Quedará un faltante de L. 200.00 en este sorteo"));
    EXPECT_FALSE(d->estadoCompleto());
    EXPECT_EQ(cifra(d, QStringLiteral("Debe Entregar"))->text(), QStringLiteral("L. 500.00"));
    EXPECT_EQ(cifra(d, QStringLiteral("Deuda Acum."))->text(), QStringLiteral("L. 120.00"));
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();

    // Typing the full 500 leaves 0.00 pending and the status complete.
    teclear(d->campoMonto(), QStringLiteral("500"));
    EXPECT_EQ(d->estado()->text(), QStringLiteral("Entrega completa de este sorteo ✓"));
    EXPECT_TRUE(d->estadoCompleto());
    EXPECT_EQ(d->campoPendiente()->text(), QStringLiteral("0.00"));
    // Extra decimals and letters are dropped, keeping 650.12. Pending stays at 0.00 rather than
    // going negative when the amount exceeds what is due.
    teclear(d->campoMonto(), QStringLiteral("650.123abc"));
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("650.12"));  // the leading match stays
    EXPECT_EQ(d->campoPendiente()->text(), QStringLiteral("0.00"));

    QSignalSpy aceptado(d, &QDialog::accepted);
    d->botonRegistrar()->click();
    EXPECT_EQ(aceptado.size(), 1);
    EXPECT_EQ(d->monto(), 650.12);
    delete d;
}

TEST_F(DialogosFila, RowDeliveryRefusesWhatDoesNotReadOrIsNegativeAndKeepsTheDialogOpen) {
    // Due -50 and delivered 0: the field opens empty, not on 0.00, and pending is held at 0.00.
    const Json fila = json(R"({"debe_entregar": -50, "entregado": 0, "deuda_acumulada": 0})");
    auto *d = new caja::DialogoRegistrarEntrega(fila, pantalla);
    d->show();
    EXPECT_EQ(d->campoMonto()->text(), QString());
    EXPECT_EQ(d->campoPendiente()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d->estado()->text(), QStringLiteral("Ingresa el monto a entregar"));
    EXPECT_TRUE(d->estadoCompleto());  // green: nothing is due

    // The amount due is negative: the field, which takes no sign, cannot hold it.
    d->botonPegar()->click();
    EXPECT_FALSE(d->campoMonto()->text().startsWith(QLatin1Char('-')));
    EXPECT_EQ(d->campoPendiente()->text(), QStringLiteral("0.00"));
    QSignalSpy aceptado(d, &QDialog::accepted);
    d->botonRegistrar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Ingrese un monto válido")));
    // The invalid-amount message lasts 4000 ms, and the dialog stays open without accepting.
    EXPECT_EQ(barra()->duracion(), 4000);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(aceptado.size(), 0);

    // A lone dot does not read as a number, so it is refused as well.
    teclear(d->campoMonto(), QStringLiteral("."));
    d->botonRegistrar()->click();
    EXPECT_EQ(aceptado.size(), 0);
    teclear(d->campoMonto(), QStringLiteral("0"));
    d->botonRegistrar()->click();  // 0 is a delivery of nothing, accepted
    EXPECT_EQ(aceptado.size(), 1);
    EXPECT_EQ(d->monto(), 0);
    delete d;
}

TEST_F(DialogosFila, PendingDialogOnAPartlyPaidRowOpensOnPaymentAndCapsIt) {
    // Pending 500 with 200 already paid leaves a 300 balance, which becomes the cap for a payment.
    const Json fila = json(R"({"id": 41, "sorteo_nombre": "Noche", "sorteo_hora": "21:00", "fecha": "2026-12-14",
        "pendiente": 500, "total_abonos": 200, "caja_acumulada": 1000})");
    auto *d = new caja::DialogoPendiente(fila, pantalla);
    d->show();
    EXPECT_EQ(d->tipo(), TipoPendiente::Abono);
    // The payment opens prefilled with the whole pending amount, 500, not the 300 balance, so
    // registering at once is refused.
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("500.00"));
    EXPECT_EQ(d->etiquetaMonto()->text(), QStringLiteral("Monto Abono *"));
    EXPECT_EQ(d->ayuda()->text(), QStringLiteral("Máximo: L. 300.00"));
    EXPECT_EQ(d->botonRegistrar()->text(), QStringLiteral("Registrar Abono"));
    EXPECT_TRUE(d->botonPegar()->isVisible());
    EXPECT_EQ(cifra(d, QStringLiteral("Saldo pendiente"))->text(), QStringLiteral("L. 300.00"));
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();

    QSignalSpy aceptado(d, &QDialog::accepted);
    d->botonRegistrar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("El abono no puede ser mayor al saldo pendiente (L. 300.00)")));
    EXPECT_EQ(aceptado.size(), 0);

    // Paste fills in the 300 balance. The preview adds it to the box: 1000 + 300 = 1,300.00,
    // marked with an up arrow.
    d->botonPegar()->click();
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("300.00"));
    EXPECT_EQ(d->vistaPrevia()->text(), QStringLiteral("↑ Caja quedará en L. 1,300.00"));

    // Switching puts the current pending amount back; switching again empties it.
    d->opcionPendiente()->click();
    EXPECT_EQ(d->tipo(), TipoPendiente::Pendiente);
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("500.00"));
    EXPECT_EQ(d->ayuda()->text(), QStringLiteral("Reemplaza el pendiente actual"));
    // A new pending amount changes the box by the old pending minus the new one: 1000 + (500 -
    // 500) = 1,000.00, marked with a down arrow. The paste button hides.
    EXPECT_EQ(d->vistaPrevia()->text(), QStringLiteral("↓ Caja quedará en L. 1,000.00"));
    EXPECT_FALSE(d->botonPegar()->isVisible());
    d->opcionAbono()->click();
    EXPECT_EQ(d->campoMonto()->text(), QString());
    // Back on a payment the field is empty and the preview is hidden until an amount is entered.
    EXPECT_FALSE(d->vistaPrevia()->isVisible());

    d->botonPegar()->click();
    d->botonRegistrar()->click();
    EXPECT_EQ(aceptado.size(), 1);
    EXPECT_EQ(d->tipo(), TipoPendiente::Abono);
    EXPECT_EQ(d->monto(), 300);
    delete d;
}

TEST_F(DialogosFila, PendingDialogOnAFullyPaidRowAndOnARowWithoutPending) {
    // Fully paid row: the balance is 0, so the paste button is hidden and any payment is over the
    // cap.
    auto *d = new caja::DialogoPendiente(json(R"({"id": 41, "pendiente": 500, "total_abonos": 500, "caja_acumulada": 1000})"),
                                         pantalla);
    d->show();
    EXPECT_EQ(d->tipo(), TipoPendiente::Abono);
    EXPECT_FALSE(d->botonPegar()->isVisible());
    QSignalSpy aceptado(d, &QDialog::accepted);
    QTest::keyClicks(d->campoMonto(), QStringLiteral("1"));
    d->botonRegistrar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("El abono no puede ser mayor al saldo pendiente (L. 0.00)")));
    d->opcionPendiente()->click();
    EXPECT_EQ(d->tipo(), TipoPendiente::Pendiente);
    d->opcionAbono()->click();  // nothing left to pay: it cannot be chosen again
    EXPECT_EQ(d->tipo(), TipoPendiente::Pendiente);
    // The switch to Pendiente refilled the field with the current pending amount, 500.
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("500.00"));
    d->campoMonto()->setText(QStringLiteral("400"));
    // Replacing 500 with 400 gives 1000 + (500 - 400) = 1,100.00.
    EXPECT_EQ(d->vistaPrevia()->text(), QStringLiteral("↓ Caja quedará en L. 1,100.00"));
    d->botonRegistrar()->click();
    EXPECT_EQ(aceptado.size(), 1);
    EXPECT_EQ(d->monto(), 400);
    delete d;

    // A pending amount that does not read as a number opens on Pendiente with an empty field and
    // no preview.
    d = new caja::DialogoPendiente(json(R"({"id": 42, "pendiente": "abc", "caja_acumulada": 1000})"), pantalla);
    d->show();
    EXPECT_EQ(d->tipo(), TipoPendiente::Pendiente);
    EXPECT_EQ(d->campoMonto()->text(), QString());
    EXPECT_EQ(d->etiquetaMonto()->text(), QStringLiteral("Monto Pendiente *"));
    EXPECT_EQ(d->botonRegistrar()->text(), QStringLiteral("Registrar Pendiente"));
    EXPECT_FALSE(d->vistaPrevia()->isVisible());
    QSignalSpy otro(d, &QDialog::accepted);
    d->botonRegistrar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Ingrese un monto válido")));
    EXPECT_EQ(otro.size(), 0);
    delete d;
}

TEST_F(DialogosFila, PrizeDepositRefusesNothingAndTrimsTheDescription) {
    // Here the draw line joins its parts with hyphens, while the delivery dialog uses middle dots.
    const Json fila = json(R"({"sorteo_id": 3, "sorteo_nombre": "Tarde", "sorteo_hora": "15:00", "fecha": "2026-12-14"})");
    auto *d = new caja::DialogoDepositoPremio(fila, pantalla);
    d->show();
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lineaSorteo"))->text(), QStringLiteral("Tarde - 15:00 - 2026-12-14"));
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    QSignalSpy aceptado(d, &QDialog::accepted);
    // Empty, two forms of zero and a lone dot: each is refused without accepting. setText is used,
    // so these values bypass typing.
    for (const char *t : {"", "0", "0.00", "."}) {
        d->campoMonto()->setText(QString::fromLatin1(t));
        d->botonRegistrar()->click();
        EXPECT_EQ(aceptado.size(), 0) << t;
    }
    // Each refusal shows the same message, so one check after the loop is enough.
    EXPECT_TRUE(esperarBarra(QStringLiteral("Ingrese un monto válido")));
    d->campoMonto()->setText(QStringLiteral("250.5"));
    d->campoDescripcion()->setText(QStringLiteral("   "));
    d->botonRegistrar()->click();
    EXPECT_EQ(aceptado.size(), 1);
    EXPECT_EQ(d->monto(), 250.5);
    // A description of only spaces is trimmed to nothing and replaced by the default text.
    EXPECT_EQ(d->descripcion(), QStringLiteral("Depósito para premio"));
    delete d;
}

}  // namespace
