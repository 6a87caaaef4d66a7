// The draw registration screen: the form's rules, the preview, the closing
// with its booking whichever way its dialog is left, and the history.
#include "ApoyoSorteos.h"

#include "platform/Reloj.h"
#include "servidor/Nucleo.h"
#include "sorteos/CierreSorteo.h"
#include "sorteos/RegistrarSorteoScreen.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace sorteos_prueba;

namespace {

// One winning ticket. Its premio_total arrives as the string "700.00", which the screen shows as
// L700.00.
const char *const kUnGanador =
    R"({"success": true, "data": {"boletos_ganadores": [{"numero_jugado": 7, "premio_total": "700.00", "monto_por_sorteo": 10}]}})";
// The closing figures. id_apertura 18 must be copied into the booking, and saldo_caja 900 is shown
// as L900.00.
const char *const kCierre = R"({"success": true, "punto_venta": {"nombre": "Central", "codigo": "PV1", "direccion": "Centro"},
    "monto_vendido": 100.5, "monto_premios": 50, "ganancia": 50.5, "saldo_caja": 900, "total_boletos": 4,
    "total_numeros": 6, "total_ganadores": 1, "id_apertura": 18})";

// The program's "now" for these tests: the screen's dates never depend on
// when the test runs.
const QDateTime kAhora(QDate(2026, 3, 5), QTime(10, 15));
// Every date the tests expect is derived from kHoy. For example, the history's default start is
// kHoy minus 30 days, 2026-02-03.
const QDate kHoy = kAhora.date();

class Registrar : public PantallaSorteos {
protected:
    // Fixes the program's clock before any screen is built, so the screen's first date is already
    // kHoy.
    void SetUp() override {
        PantallaSorteos::SetUp();
        reloj::fijar([] { return kAhora; });
    }
    // Clears both clocks after every test, including the closing clock that only some tests set,
    // so a fixed time does not carry into the next test.
    void TearDown() override {
        PantallaSorteos::TearDown();
        reloj::fijar(nullptr);
        cierre::fijarReloj(nullptr);
    }
    // User 5 by default. The screen is stored in pantalla so that hijo and the other helpers can
    // reach it.
    RegistrarSorteoScreen *abrir(const UserModel &u = usuarioDe("administrador", 5)) {
        auto *p = new RegistrarSorteoScreen(u);
        mostrar(p);
        pantalla = p;
        return p;
    }
    template<typename W>
    W *hijo(const char *nombre) const { return pantalla->findChild<W *>(QString::fromLatin1(nombre)); }
    void elegirSorteo(int i) {
        auto *c = hijo<QComboBox>("comboSorteo");
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // next line emits it by hand to act like a pick.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // setText emits textChanged, so the screen reacts as if the user had typed; the tests use a
    // QSignalBlocker where it must not react.
    void escribir(const char *campo, const QString &texto) { hijo<QLineEdit>(campo)->setText(texto); }
    // Fills the fields in the order a user would: draw, then winning number, then extra number.
    void llenar(int sorteo, const QString &ganador, const QString &extra) {
        elegirSorteo(sorteo);
        escribir("numeroGanador", ganador);
        escribir("numeroExtra", extra);
    }
    QPushButton *registrar() const { return hijo<QPushButton>("registrarSorteo"); }
    QPushButton *calcular() const { return hijo<QPushButton>("calcularPremios"); }
    // Registers the reply and then awaits the preview coroutine directly, so its outcome is
    // settled once this returns.
    void previsualizar(const char *respuesta = kUnGanador) {
        responderJson("ganadores.php", respuesta);
        esperar(pantalla->calcularPremios());
    }
    // Null until abrir runs.
    RegistrarSorteoScreen *pantalla = nullptr;
};

}  // namespace

// The preview and registration buttons follow what the three fields hold. A successful preview
// enables registration, and any later change to the draw, winning number or date drops the winners
// again.
TEST_F(Registrar, FormButtonsFollowTheFieldsAndAPreviewIsForgottenWhenTheInputsChange) {
    abrir();
    EXPECT_FALSE(calcular()->isEnabled());
    EXPECT_FALSE(registrar()->isVisible());
    // The date button starts on today in dd/MM/yyyy form, here 05/03/2026.
    EXPECT_EQ(porNombre<QPushButton>(pantalla, QStringLiteral("Fecha del Sorteo"))->text(), kHoy.toString(QStringLiteral("dd/MM/yyyy")));

    elegirSorteo(1);
    escribir("numeroGanador", QStringLiteral("7"));
    EXPECT_FALSE(calcular()->isEnabled());  // the extra number is still empty
    EXPECT_FALSE(registrar()->isVisible());
    // "+1" counts as a filled extra number and is kept as typed; the closing later shows it as "07
    // + +1".
    escribir("numeroExtra", QStringLiteral("+1"));
    EXPECT_TRUE(calcular()->isEnabled());
    EXPECT_TRUE(registrar()->isVisible());
    // Registration is visible but stays disabled until a preview has run.
    EXPECT_FALSE(registrar()->isEnabled());
    EXPECT_EQ(registrar()->text(), "Registrar Sorteo (Sin ganadores)");

    previsualizar();
    // The typed "7" goes out as the integer 7.
    EXPECT_EQ(cuerpo("ganadores.php")["numero_ganador"], 7);
    EXPECT_TRUE(registrar()->isEnabled());
    EXPECT_EQ(registrar()->text(), "Registrar Sorteo (1 ganadores)");
    EXPECT_EQ(hijo<QLabel>("pildoraGanadores")->text(), "1 ganador");
    EXPECT_EQ(hijo<QLabel>("totalPremios")->text(), "L700.00");
    EXPECT_TRUE(esperarMensaje(QStringLiteral("1 ganador encontrado")));

    // Each change of what was previewed takes the winners and the right to register away.
    const std::vector<std::pair<const char *, std::function<void()>>> cambios = {
        {"winning number", [&] { escribir("numeroGanador", QStringLiteral("8")); }},
        {"draw", [&] { elegirSorteo(2); }},
        {"date", [&] { pantalla->_aplicarFecha(kHoy); }},
    };
    // Each change is tested from a new preview. The date case applies kHoy, which is already the
    // form's date, and still clears the winners.
    for (const auto &[nombre, cambiar] : cambios) {
        previsualizar();
        ASSERT_TRUE(pantalla->premiosCalculados()) << nombre;
        cambiar();
        EXPECT_TRUE(pantalla->ganadores().isEmpty()) << nombre;
        EXPECT_FALSE(pantalla->premiosCalculados()) << nombre;
        EXPECT_FALSE(registrar()->isEnabled()) << nombre;
    }
    // The extra number takes no part in the preview.
    previsualizar();
    escribir("numeroExtra", QStringLiteral("3"));
    EXPECT_TRUE(registrar()->isEnabled());
}

// "-1" and "ab" are refused before any request. "+5" is sent as 5. Each server answer maps to its
// own alert title; a winner whose numero_jugado is a string counts as a connection error.
TEST_F(Registrar, PreviewReadsTheNumberAndReportsEachOutcome) {
    abrir();
    struct Caso {
        const char *ganador;
        const char *respuesta;
        int estado;
        const char *alerta;   // the alert's title, or "" for none
        bool enviado;
    };
    const std::vector<Caso> casos = {
        {"-1", "", 200, "Número inválido", false},
        {"ab", "", 200, "Número inválido", false},
        {"+5", R"({"success": true, "data": {"boletos_ganadores": []}})", 200, "Sin ganadores", true},
        {"5", R"({"success": false, "error": "El sorteo ya se realizó hoy"})", 200, "Sorteo ya realizado", true},
        {"5", R"({"success": false, "error": "otra cosa"})", 200, "Error del servidor", true},
        {"5", "{}", 500, "Error del servidor", true},
        {"5", R"({"success": true, "data": {"boletos_ganadores": [{"numero_jugado": "5"}]}})", 200, "Error de conexión", true},
    };
    for (const Caso &c : casos) {
        // Cleared per case so the count below sees only this case's request.
        servidor->olvidarPeticiones();
        llenar(0, QString::fromLatin1(c.ganador), QStringLiteral("1"));
        responderJson("ganadores.php", c.respuesta, c.estado);
        esperar(pantalla->calcularPremios());
        // The two refused inputs must send nothing, even though a reply was registered for them.
        EXPECT_EQ(peticionesA("ganadores.php").size(), c.enviado ? 1u : 0u) << c.ganador;
        EXPECT_NE(esperarAlerta(QString::fromUtf8(c.alerta)), nullptr) << c.ganador << " " << c.respuesta;
        // Whatever the outcome, the busy flag must be down again.
        EXPECT_FALSE(pantalla->calculando());
        // Closing the alerts keeps the next esperarAlerta from matching the previous case's alert.
        cerrarAlertas();
    }
    llenar(0, QStringLiteral("+5"), QStringLiteral("1"));
    previsualizar(R"({"success": true, "data": {"boletos_ganadores": []}})");
    // Checks the last request, not the first, since the loop's requests are still logged.
    EXPECT_EQ(cuerpo("ganadores.php", peticionesA("ganadores.php").size() - 1)["numero_ganador"], 5);
    auto *m = esperarAlerta(QStringLiteral("Sin ganadores"));
    ASSERT_NE(m, nullptr);
    // The alert pads the number to two digits, turning 5 into "05".
    EXPECT_EQ(m->text(), "No se encontraron números jugados para el 05");
}

// Registers as user 9 and then checks the form's locked state and its reset. Draw index 2 goes out
// as sorteo_id 3 and is shown as "Noche 21:00 PM", and the extra "+1" is sent as 1.
TEST_F(Registrar, RegistrationSendsTheResultAndLocksTheForm) {
    abrir(usuarioDe("administrador", 9));
    llenar(2, QStringLiteral("7"), QStringLiteral("+1"));
    previsualizar();
    responderJson("registrar_sorteo.php", R"({"success": true})");
    esperar(pantalla->_procesarSorteo());
    // An exact body, so key order counts. Only fecha comes from kHoy.
    EXPECT_EQ(peticionesA("registrar_sorteo.php").at(0).cuerpo,
              R"({"sorteo_id":3,"numero_ganador":7,"fecha":")" + kHoy.toString(Qt::ISODate).toStdString()
                  + R"(","numero_extra":1,"usuario_id":9})");
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Sorteo registrado exitosamente")));
    EXPECT_TRUE(pantalla->sorteoRegistrado());
    EXPECT_FALSE(hijo<QLineEdit>("numeroGanador")->isEnabled());
    EXPECT_FALSE(hijo<QComboBox>("comboSorteo")->isEnabled());
    EXPECT_TRUE(hijo<QPushButton>("nuevoSorteo")->isVisible());
    EXPECT_FALSE(calcular()->isVisible());
    // The winning number is shown padded to two digits.
    EXPECT_EQ(hijo<QLabel>("lineaExito")->text(), "Noche 21:00 PM - Número ganador: 07");
    EXPECT_TRUE(hijo<QToolButton>("accionNuevoSorteo")->isVisible());

    // A new draw empties the fields, removes the draw choice (index -1) and forgets the preview.
    hijo<QPushButton>("nuevoSorteo")->click();
    EXPECT_FALSE(pantalla->sorteoRegistrado());
    EXPECT_TRUE(hijo<QLineEdit>("numeroGanador")->text().isEmpty());
    EXPECT_EQ(hijo<QComboBox>("comboSorteo")->currentIndex(), -1);
    EXPECT_FALSE(pantalla->premiosCalculados());
    EXPECT_FALSE(hijo<QToolButton>("accionNuevoSorteo")->isVisible());
}

// The registration is held on the server while the test checks that the form is locked. A number
// set while the request is held does not change the body sent, and the field shows the sent number
// again afterwards. The closing that follows keeps that number.
TEST_F(Registrar, WhileTheRegistrationRunsTheFormHoldsAndItsEndShowsWhatWasSent) {
    abrir(usuarioDe("administrador", 9));
    // The closing dialog reads the time from its own clock, so this fixes it too.
    cierre::fijarReloj([] { return kAhora; });
    llenar(1, QStringLiteral("7"), QStringLiteral("+1"));
    previsualizar();
    auto puerta = retener("registrar_sorteo.php", prueba::Respuesta::json(R"({"success": true})"));
    // Started but not awaited: the coroutine runs until it waits on the held request.
    QCoro::Task<> tarea = pantalla->_procesarSorteo();
    // Ensures the request really is held before the locked state is checked.
    ASSERT_TRUE(esperarRetenidas(*puerta));
    // Nothing that would change or repeat it can be used meanwhile.
    for (const char *nombre : {"registrarSorteo", "calcularPremios", "comboSorteo", "numeroGanador", "numeroExtra",
                               "realizarCierre"})
        EXPECT_FALSE(pantalla->findChild<QWidget *>(QString::fromLatin1(nombre))->isEnabled()) << nombre;
    // The button is disabled, so click does nothing and no confirmation opens.
    registrar()->click();
    EXPECT_EQ(pantalla->findChild<QDialog *>(QStringLiteral("confirmarSorteo")), nullptr);
    // Set by other means than the user: the registration still ends on what it sent.
    {
        // Blocks the field's signals, so the screen is not told about "9"; the body sent must
        // still hold 7.
        const QSignalBlocker b(hijo<QLineEdit>("numeroGanador"));
        escribir("numeroGanador", QStringLiteral("9"));
    }
    puerta->abrir();
    // A Task can only be moved, so it is handed over with std::move.
    esperar(std::move(tarea));
    ASSERT_EQ(peticionesA("registrar_sorteo.php").size(), 1u);
    EXPECT_EQ(cuerpo("registrar_sorteo.php")["numero_ganador"], 7);
    EXPECT_TRUE(pantalla->sorteoRegistrado());
    // Draw index 1 shows as "Tarde 15:00 PM".
    EXPECT_EQ(hijo<QLabel>("lineaExito")->text(), "Tarde 15:00 PM - Número ganador: 07");
    EXPECT_EQ(hijo<QLineEdit>("numeroGanador")->text(), "7");

    // The closing that follows books the registered number.
    responderJson("cierre_sorteo.php", kCierre);
    esperar(pantalla->realizarCierre());
    auto *d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("numeroCierre"))->text(), "07 + +1");
    // Leaving by the close button still books: the figures request plus the booking makes two
    // requests.
    d->botonCerrar()->click();
    EXPECT_TRUE(esperarPeticiones("cierre_sorteo.php", 2));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuerpo("cierre_sorteo.php", 0)["numero_ganador"], 7);
    // The figures request sends the number as an integer and the booking sends it as a string.
    EXPECT_EQ(cuerpo("cierre_sorteo.php", 1)["numero_ganador"], "7");
}

// The confirmation lists the draw, the padded number and the winner count. It shows a total only
// when there are winners. Cancelling sends nothing, and a refused registration shows the server's
// text.
TEST_F(Registrar, TheConfirmationNamesTheResultAndCancelSendsNothing) {
    abrir();
    llenar(0, QStringLiteral("7"), QStringLiteral("1"));
    // No winners: this also raises a "Sin ganadores" alert, which is closed before the dialog is
    // opened.
    previsualizar(R"({"success": true, "data": {"boletos_ganadores": []}})");
    cerrarAlertas();
    registrar()->click();
    QDialog *d = esperarDialogo(QStringLiteral("confirmarSorteo"));
    ASSERT_NE(d, nullptr);
    // The failure message lists every widget the helper reports, so a failing run names them.
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    QStringList textos;
    for (auto *l : d->findChildren<QLabel *>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("Sorteo: Mañana 11:00 AM")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Número ganador: 07")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ganadores encontrados: 0")));
    EXPECT_FALSE(std::ranges::any_of(textos, [](const QString &t) { return t.startsWith(QStringLiteral("Total en premios")); }));
    // The QPointer becomes null once the dialog is destroyed, which is what esperarDestruccion
    // waits for.
    QPointer<QDialog> pregunta(d);
    porNombre<QPushButton>(d, QStringLiteral("Cancelar"))->click();
    ASSERT_TRUE(esperarDestruccion(pregunta));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("registrar_sorteo.php").empty());

    // With one winner the total line appears.
    previsualizar();
    registrar()->click();
    d = esperarDialogo(QStringLiteral("confirmarSorteo"));
    ASSERT_NE(d, nullptr);
    textos.clear();
    for (auto *l : d->findChildren<QLabel *>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("Total en premios: L700.00")));
    responderJson("registrar_sorteo.php", R"({"success": false, "error": "Ya registrado"})");
    porNombre<QPushButton>(d, QStringLiteral("Confirmar"))->click();
    auto *m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    // The alert carries the server's error text as it is.
    EXPECT_EQ(m->text(), "Ya registrado");
    EXPECT_FALSE(pantalla->sorteoRegistrado());
}

// Two values set after the preview: an extra "ab", and a winner "-3" set with the signals blocked.
// The blocker keeps the preview in place, so the check inside _procesarSorteo is what answers.
// Neither case sends a request.
TEST_F(Registrar, RegistrationRefusesWhatItCannotSend) {
    abrir();
    struct Caso {
        const char *ganador;
        const char *extra;
        const char *titulo;
        const char *texto;
    };
    const std::vector<Caso> casos = {
        {"7", "ab", "Error", "No se pudo registrar el sorteo: FormatException: número inválido: \"ab\""},
        {"-3", "1", "Número inválido", "Por favor ingresa un número entre 00 y 99"},
    };
    for (const Caso &c : casos) {
        // Each case starts from valid fields and a new preview.
        llenar(0, QStringLiteral("7"), QStringLiteral("1"));
        previsualizar();
        escribir("numeroExtra", QString::fromLatin1(c.extra));
        {
            const QSignalBlocker b(hijo<QLineEdit>("numeroGanador"));
            escribir("numeroGanador", QString::fromLatin1(c.ganador));
        }
        esperar(pantalla->_procesarSorteo());
        auto *m = esperarAlerta(QString::fromUtf8(c.titulo));
        ASSERT_NE(m, nullptr) << c.titulo;
        EXPECT_EQ(m->text(), QString::fromUtf8(c.texto));
        // Cleared so that the next case's alert is the one found.
        cerrarAlertas();
    }
    ASSERT_TRUE(esperarReposo());
    // Neither refusal reached the server.
    EXPECT_TRUE(peticionesA("registrar_sorteo.php").empty());
}

// An empty form is refused locally with "Datos incompletos". Each server error maps to its title:
// an already closed draw gives "Cierre duplicado", a missing box and an invalid user both give
// "Caja no abierta", anything else gives "Error", and a 500 gives "Error de conexión". A success
// reply whose punto_venta name is a number fails while building the closing.
TEST_F(Registrar, ClosingRefusalsGetTheirOwnDialogs) {
    abrir();
    esperar(pantalla->realizarCierre());
    EXPECT_NE(esperarAlerta(QStringLiteral("Datos incompletos")), nullptr);
    cerrarAlertas();
    llenar(0, QStringLiteral("7"), QStringLiteral("1"));
    struct Caso {
        const char *respuesta;
        int estado;
        const char *titulo;
    };
    const std::vector<Caso> casos = {
        {R"({"success": false, "error": "El sorteo ya fue cerrado"})", 200, "Cierre duplicado"},
        {R"({"success": false, "error": "No hay caja abierta"})", 200, "Caja no abierta"},
        {R"({"success": false, "error": "Usuario inválido"})", 200, "Caja no abierta"},
        {R"({"success": false, "error": "Otra cosa"})", 200, "Error"},
        {R"({"success": false})", 200, "Error"},
        {"{}", 500, "Error de conexión"},
    };
    for (const Caso &c : casos) {
        responderJson("cierre_sorteo.php", c.respuesta, c.estado);
        esperar(pantalla->realizarCierre());
        EXPECT_NE(esperarAlerta(QString::fromUtf8(c.titulo)), nullptr) << c.respuesta;
        // The busy flag must be down after every refusal.
        EXPECT_FALSE(pantalla->calculando());
        cerrarAlertas();
    }
    // nombre is a number where text is expected.
    responderJson("cierre_sorteo.php", R"({"success": true, "punto_venta": {"nombre": 1}})");
    esperar(pantalla->realizarCierre());
    auto *m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->text().startsWith(QStringLiteral("Error al generar cierre: ")));
}

// Each of the four ways out of the dialog books the closing once, with the figures it started
// from. Only Imprimir prints, naming the job from the draw and the number, as in
// "Cierre_Sorteo_Tarde_7".
TEST_F(Registrar, ClosingIsBookedOnceWhicheverWayItsDialogIsLeft) {
    abrir(usuarioDe("administrador", 9));
    cierre::fijarReloj([] { return kAhora; });
    struct Caso {
        const char *salida;
        std::function<void(CierreSorteoDialog *)> salir;
        bool imprime;
    };
    const std::vector<Caso> casos = {
        {"Imprimir", [](CierreSorteoDialog *d) { d->botonImprimir()->click(); }, true},
        {"Cerrar", [](CierreSorteoDialog *d) { d->botonCerrar()->click(); }, false},
        {"Escape", [](CierreSorteoDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"close icon", [](CierreSorteoDialog *d) { d->findChild<QToolButton *>()->click(); }, false},
    };
    for (const Caso &c : casos) {
        // Clears the request log, the PDF jobs and the seen messages, so each exit is judged on
        // its own.
        servidor->olvidarPeticiones();
        pdf->trabajos.clear();
        vistos->olvidar();
        llenar(1, QStringLiteral("7"), QStringLiteral("+1"));
        responderJson("cierre_sorteo.php", kCierre);
        esperar(pantalla->realizarCierre());
        auto *d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
        ASSERT_NE(d, nullptr) << c.salida;
        EXPECT_TRUE(esperarMensaje(QStringLiteral("El cierre fue generado.")));
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("numeroCierre"))->text(), "07 + +1");
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("ganadoresCierre"))->text(), "1 ganador");
        // The label is found by its object name "Saldo en caja:"; it shows saldo_caja 900 as
        // L900.00.
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("Saldo en caja:"))->text(), "L900.00");
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
        // The form changes while the dialog is open; the closing keeps what it started with.
        escribir("numeroGanador", QStringLiteral("9"));
        c.salir(d);
        EXPECT_TRUE(esperarPeticiones("cierre_sorteo.php", 2)) << c.salida;
        // The booking's reply handled: nothing else went out.
        ASSERT_TRUE(esperarReposo()) << c.salida;
        // Exactly two requests, the figures and one booking, after the booking's reply has been
        // handled.
        ASSERT_EQ(peticionesA("cierre_sorteo.php").size(), 2u) << c.salida;
        EXPECT_EQ(cuerpo("cierre_sorteo.php", 0)["numero_ganador"], 7);
        EXPECT_EQ(cuerpo("cierre_sorteo.php", 0)["numero_extra"], 1);
        const Json reserva = cuerpo("cierre_sorteo.php", 1);
        EXPECT_EQ(reserva["accion"], "registrar_movimiento_cierre");
        // The booking carries the number as the string "7", id_apertura 18 from kCierre, and
        // sorteo_id 2 from draw index 1.
        EXPECT_EQ(reserva["numero_ganador"], "7");
        EXPECT_EQ(reserva["id_apertura"], 18);
        EXPECT_EQ(reserva["sorteo_id"], 2);
        EXPECT_EQ(pdf->trabajos.size(), c.imprime ? 1 : 0) << c.salida;
        if (c.imprime) {
            EXPECT_EQ(pdf->trabajos.at(0).trabajo, "Cierre_Sorteo_Tarde_7");
        }
        // Any exit must leave no alert behind.
        EXPECT_TRUE(alertas().isEmpty()) << alertas().join(QLatin1Char(',')).toStdString();
    }
}

// The window goes while the closing's dialog, or the system's print dialog
// over it, is open: the closing is still booked once, with nobody to report to.
TEST_F(Registrar, ClosingIsBookedOnceWhenTheWindowGoesWithItsDialogOpen) {
    // Fixes the closing's clock, and uses the system print service so that printing opens a real
    // QPrintDialog. The window is destroyed once with the closing dialog open and once with the
    // print dialog over it. Each time, the booking must still be sent once, as user 9.
    cierre::fijarReloj([] { return kAhora; });
    // With the system print service, the print path shows a real QPrintDialog.
    ServicioImpresionPdf::fijar(ServicioImpresionPdf::delSistema());
    for (const bool imprimiendo : {false, true}) {
        SCOPED_TRACE(imprimiendo ? "print dialog" : "closing dialog");
        // The previous pass destroyed the navigator, so a new one is built at the usual size.
        if (!nav) {
            nav = std::make_unique<Navegador>();
            nav->resize(1250, 800);
        }
        servidor->olvidarPeticiones();
        abrir(usuarioDe("administrador", 9));
        llenar(1, QStringLiteral("7"), QStringLiteral("1"));
        responderJson("cierre_sorteo.php", kCierre);
        esperar(pantalla->realizarCierre());
        auto *d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
        ASSERT_NE(d, nullptr);
        // Tracks whichever dialog is on top: the closing dialog, or the print dialog once it
        // appears.
        QPointer<QDialog> abierto = d;
        if (imprimiendo) {
            d->botonImprimir()->click();
            // Waits up to 10 s for the print dialog to show under the screen, and switches the
            // tracked pointer to it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (abierto = pantalla->findChild<QPrintDialog *>()) && abierto->isVisible(); },
                                        10000));
        }
        // Destroys the window together with its screen and open dialogs.
        nav.reset();
        // The tracked dialog must be gone, since it belonged to the destroyed window.
        ASSERT_TRUE(abierto.isNull());
        EXPECT_TRUE(esperarPeticiones("cierre_sorteo.php", 2));
        ASSERT_TRUE(esperarReposo());
        ASSERT_EQ(peticionesA("cierre_sorteo.php").size(), 2u);
        const Json reserva = cuerpo("cierre_sorteo.php", 1);
        EXPECT_EQ(reserva["accion"], "registrar_movimiento_cierre");
        EXPECT_EQ(reserva["numero_ganador"], "7");
        EXPECT_EQ(reserva["id_apertura"], 18);
        EXPECT_EQ(reserva["sorteo_id"], 2);
        // The user comes from the screen that was destroyed.
        EXPECT_EQ(reserva["usuario_id"], 9);
    }
}

// With id_apertura 0 no booking is sent, and leaving the dialog gives "Caja no encontrada". A
// booking refused by the server gives "Error" with its text appended.
TEST_F(Registrar, ClosingWithoutAnOpenBoxOrWithAFailedBookingSaysSo) {
    abrir();
    llenar(0, QStringLiteral("7"), QStringLiteral("1"));
    Json sinCaja = json(kCierre);
    // Same figures, but with id_apertura set to 0.
    sinCaja["id_apertura"] = 0;
    responderJson("cierre_sorteo.php", sinCaja.dump());
    esperar(pantalla->realizarCierre());
    QDialog *d = esperarDialogo(QStringLiteral("CierreSorteoDialog"));
    ASSERT_NE(d, nullptr);
    // Leaving the dialog is what starts the booking step.
    d->reject();
    auto *m = esperarAlerta(QStringLiteral("Caja no encontrada"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "No se pudo registrar el movimiento en caja.");
    ASSERT_TRUE(esperarReposo());
    // Only the figures request went out.
    EXPECT_EQ(peticionesA("cierre_sorteo.php").size(), 1u);
    cerrarAlertas();

    // Replies are queued in order on the full path: first the figures, then the refused booking.
    servidor->encolar("/quimora/cierre_sorteo.php", prueba::Respuesta::json(kCierre));
    servidor->encolar("/quimora/cierre_sorteo.php", prueba::Respuesta::json(R"({"success": false, "error": "Caja cerrada"})"));
    esperar(pantalla->realizarCierre());
    d = esperarDialogo(QStringLiteral("CierreSorteoDialog"));
    ASSERT_NE(d, nullptr);
    d->reject();
    m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "No se pudo registrar el movimiento en caja: Caja cerrada");
}

// While the closing request is held, the screen is busy, its button is disabled and the preview
// button reads "Calculando...". A second click sends nothing.
TEST_F(Registrar, ClosingButtonWaitsForItsRequest) {
    abrir();
    llenar(0, QStringLiteral("7"), QStringLiteral("1"));
    auto compuerta = retener("cierre_sorteo.php", prueba::Respuesta::json(R"({"success": false, "error": "x"})"));
    auto *boton = hijo<QPushButton>("realizarCierre");
    boton->click();
    ASSERT_TRUE(esperarRetenidas(*compuerta));
    EXPECT_TRUE(pantalla->calculando());
    EXPECT_FALSE(boton->isEnabled());
    EXPECT_EQ(calcular()->text(), "Calculando...");
    // QAbstractButton::click does nothing on a disabled button, so no second request goes out.
    boton->click();
    compuerta->abrir();
    EXPECT_NE(esperarAlerta(QStringLiteral("Error")), nullptr);
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(pantalla->calculando());
    EXPECT_TRUE(boton->isEnabled());
    // One request despite the two clicks.
    EXPECT_EQ(peticionesA("cierre_sorteo.php").size(), 1u);
}

// The history loads only when its tab is shown, covering the last 30 days. Rows fill in defaults
// for missing fields. Typed search text is sent once after a pause, and user 1 can revert a row,
// which reloads the rows.
TEST_F(Registrar, HistoryLoadsOnItsTabDebouncesTheSearchAndRevertsForTheMasterOnly) {
    // The second row lacks numero_extra, total_ganadores and sorteo_nombre.
    responderJson("historial_sorteos.php", R"({"success": true, "data": [
        {"id": 40, "sorteo_id": 2, "numero_ganador": 23, "numero_extra": 4, "fecha_sorteo": "2026-12-13", "total_ganadores": 1,
         "fecha_registro": "2026-12-13 15:12:40", "sorteo_nombre": "Tarde", "registrado_por": "admin"},
        {"id": 38, "sorteo_id": 3, "numero_ganador": 7, "fecha_sorteo": "2026-12-12", "fecha_registro": "2026-12-12 21:15:00"}]})");
    abrir(usuarioDe("administrador", 1));
    // Opening the screen does not load the history.
    EXPECT_TRUE(peticionesA("historial_sorteos.php").empty());
    pantalla->findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->historial().size() == 2 && !pantalla->cargandoHistorial(); }, 5000));
    const Json primero = cuerpo("historial_sorteos.php");
    EXPECT_EQ(primero["busqueda"], "");
    EXPECT_EQ(primero["fecha_hasta"], kHoy.toString(Qt::ISODate).toStdString());
    // kHoy minus 30 days is 2026-02-03.
    EXPECT_EQ(primero["fecha_desde"], kHoy.addDays(-30).toString(Qt::ISODate).toStdString());
    QStringList insignias, titulos, pildoras;
    for (auto *l : pantalla->findChildren<QLabel *>(QStringLiteral("insigniaSorteo")))
        insignias << l->text();
    for (auto *l : pantalla->findChildren<QLabel *>(QStringLiteral("tituloSorteo")))
        titulos << l->text();
    for (auto *l : pantalla->findChildren<QLabel *>(QStringLiteral("ganadoresSorteo")))
        pildoras << l->text();
    // The number is padded, and a missing extra leaves nothing after the "+".
    EXPECT_EQ(insignias, QStringList({"23+4", "07+"}));
    // With no sorteo_nombre the title comes from sorteo_id.
    EXPECT_EQ(titulos, QStringList({"Tarde", "Sorteo 3"}));
    // A missing total counts as 0; the singular "ganador" is used only for 1.
    EXPECT_EQ(pildoras, QStringList({"1 ganador", "0 ganadores"}));
    EXPECT_EQ(pantalla->findChildren<QPushButton *>(QStringLiteral("revertir")).size(), 2);
    EXPECT_TRUE(sinNombreAccesible(pantalla).isEmpty()) << sinNombreAccesible(pantalla).join(QLatin1Char('\n')).toStdString();

    // Three keystrokes within the pause send one request, after the last;
    // none goes out while the keys are typed.
    servidor->olvidarPeticiones();
    auto *busqueda = hijo<QLineEdit>("busquedaHistorial");
    // Three keys in all; the request waits for the pause after the last one.
    QTest::keyClicks(busqueda, QStringLiteral("23"));
    QTest::keyClick(busqueda, Qt::Key_4);
    // Checked right after typing: nothing has been sent yet.
    EXPECT_EQ(servidor::peticionesEnCurso(), 0);
    ASSERT_TRUE(esperarPeticiones("historial_sorteos.php"));
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(peticionesA("historial_sorteos.php").size(), 1u);
    // One request carrying the whole text "234".
    EXPECT_EQ(cuerpo("historial_sorteos.php")["busqueda"], "234");

    // The revert: confirmed, sent, reported and the rows reloaded.
    servidor->olvidarPeticiones();
    responderJson("revertir_sorteo.php", R"({"success": true})");
    pantalla->findChildren<QPushButton *>(QStringLiteral("revertir")).at(0)->click();
    QDialog *d = esperarDialogo(QStringLiteral("revertirSorteo"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    porNombre<QPushButton>(d, QStringLiteral("Sí, Revertir"))->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Sorteo revertido")));
    // registro_id is the row's id 40, and admin_id is the user's id 1.
    EXPECT_EQ(peticionesA("revertir_sorteo.php").at(0).cuerpo, R"({"registro_id":40,"admin_id":1})");
    // The rows reload once, and that load lands before the next revert.
    ASSERT_TRUE(esperarReposo());
    // Cleared before the revert, so this one request is the reload.
    EXPECT_EQ(peticionesA("historial_sorteos.php").size(), 1u);

    responderJson("revertir_sorteo.php", R"({"success": false})");
    pantalla->findChildren<QPushButton *>(QStringLiteral("revertir")).at(0)->click();
    porNombre<QPushButton>(esperarDialogo(QStringLiteral("revertirSorteo")), QStringLiteral("Sí, Revertir"))->click();
    // A refused revert with no error text still shows this message.
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Error al revertir")));
}

// User 5 is an administrator but sees no revert button; the reprint button is still there.
TEST_F(Registrar, OnlyTheMasterUserSeesRevert) {
    responderJson("historial_sorteos.php", R"({"success": true, "data": [
        {"id": 38, "sorteo_id": 3, "numero_ganador": 7, "fecha_sorteo": "2026-12-12", "fecha_registro": "2026-12-12 21:15:00"}]})");
    abrir(usuarioDe("administrador", 5));
    pantalla->findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->historial().size() == 1; }, 5000));
    EXPECT_TRUE(pantalla->findChildren<QPushButton *>(QStringLiteral("revertir")).isEmpty());
    EXPECT_EQ(pantalla->findChildren<QPushButton *>(QStringLiteral("reimprimirCierre")).size(), 1);
}

// The reprint shows the kept figures: monto_vendido "1500.5" as L1500.50, a missing premios amount
// as L0.00, and a missing extra as "07 + ". Printing books nothing. A cancelled print dialog
// prints nothing and shows no message, and a refused reply shows an error alert.
TEST_F(Registrar, ReprintShowsTheKeptFiguresAndPrintsWithoutBooking) {
    responderJson("historial_sorteos.php", R"({"success": true, "data": [
        {"id": 38, "sorteo_id": 3, "numero_ganador": 7, "fecha_sorteo": "2026-12-12", "fecha_registro": "2026-12-12 21:15:00",
         "sorteo_nombre": "Noche"}]})");
    responderJson("cierre_sorteo.php", R"({"success": true, "data": {"sorteo_nombre": "Noche", "sorteo_hora": "21:00 PM",
        "monto_vendido": "1500.5", "total_ganadores": 1}})");
    abrir(usuarioDe("administrador", 1));
    pantalla->findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->historial().size() == 1; }, 5000));
    pantalla->findChild<QPushButton *>(QStringLiteral("reimprimirCierre"))->click();
    auto *d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Reimprimir Cierre");
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("Monto Vendido:"))->text(), "L1500.50");
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("Monto a Pagar:"))->text(), "L0.00");
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("numeroCierre"))->text(), "07 + ");
    d->botonImprimir()->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Cierre reimpreso exitosamente")));
    ASSERT_EQ(pdf->trabajos.size(), 1);
    EXPECT_EQ(pdf->trabajos.at(0).trabajo, "Cierre_Reimp_Noche_7");
    ASSERT_TRUE(esperarReposo());
    // Only the reprint's own data request went out.
    EXPECT_EQ(peticionesA("cierre_sorteo.php").size(), 1u);  // nothing booked

    // A cancelled print dialog printed nothing, and says nothing of it.
    vistos->olvidar();
    pdf->cancela = true;
    pantalla->findChild<QPushButton *>(QStringLiteral("reimprimirCierre"))->click();
    d = qobject_cast<CierreSorteoDialog *>(esperarDialogo(QStringLiteral("CierreSorteoDialog")));
    ASSERT_NE(d, nullptr);
    d->botonImprimir()->click();
    // pdf->dialogos counts the print dialogs shown; the second one is the cancelled one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdf->dialogos == 2; }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(vistos->buscar(QStringLiteral("Cierre reimpreso exitosamente")), nullptr);
    // Still only the first job.
    EXPECT_EQ(pdf->trabajos.size(), 1);
    // Reset so that the next print is not cancelled.
    pdf->cancela = false;

    responderJson("cierre_sorteo.php", R"({"success": false})");
    pantalla->findChild<QPushButton *>(QStringLiteral("reimprimirCierre"))->click();
    auto *m = esperarAlerta(QStringLiteral("Error"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "No se pudieron obtener los datos");
}

// Each date button opens a calendar with its own range and starting day. The form date allows two
// days back to seven ahead. "Desde:" allows one year back, 31536000 s or 365 days, and starts 30
// days back. "Hasta:" runs from the current start to today.
TEST_F(Registrar, DatePickersOfferTheirWindows) {
    abrir();
    EXPECT_FALSE(hijo<QToolButton>("accionNuevoSorteo")->isVisible());
    const QDate hoy = kHoy;
    struct Caso {
        const char *boton;
        QDate primero, ultimo, inicial;
    };
    const std::vector<Caso> casos = {
        {"Fecha del Sorteo", hoy.addDays(-2), hoy.addDays(7), hoy},
        {"Desde:", kAhora.addSecs(-31536000).date(), hoy, hoy.addDays(-30)},
        {"Hasta:", hoy.addDays(-30), hoy, hoy},
    };
    for (const Caso &c : casos) {
        porNombre<QPushButton>(pantalla, QString::fromUtf8(c.boton))->click();
        QCalendarWidget *cal = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The calendar is looked up under the navigator by the name "calendario".
            cal = nav->findChild<QCalendarWidget *>(QStringLiteral("calendario"));
            return cal && cal->isVisible();
        }, 3000)) << c.boton;
        EXPECT_EQ(cal->minimumDate(), c.primero) << c.boton;
        EXPECT_EQ(cal->maximumDate(), c.ultimo) << c.boton;
        EXPECT_EQ(cal->selectedDate(), c.inicial) << c.boton;
        QPointer<QDialog> ventana(qobject_cast<QDialog *>(cal->window()));
        // Rejecting leaves the dates unchanged; the wait below makes sure the window is gone
        // before the next button is pressed.
        ventana->reject();
        ASSERT_TRUE(esperarDestruccion(ventana)) << c.boton;
    }
    // A different "Desde" day reloads the rows; the same day changes nothing.
    responderJson("historial_sorteos.php", R"({"success": true, "data": []})");
    // A new start day ten days back triggers one reload.
    pantalla->_aplicarFechaDesde(hoy.addDays(-10));
    EXPECT_TRUE(esperarPeticiones("historial_sorteos.php"));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuerpo("historial_sorteos.php")["fecha_desde"], hoy.addDays(-10).toString(Qt::ISODate).toStdString());
    // The same day again sends nothing; the count stays at 1.
    pantalla->_aplicarFechaDesde(hoy.addDays(-10));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("historial_sorteos.php").size(), 1u);
    // A first pick of today still counts as a change of the form date.
    llenar(0, QStringLiteral("7"), QStringLiteral("1"));
    previsualizar();
    // Applying today, the date already set, still drops the preview.
    pantalla->_aplicarFecha(hoy);
    EXPECT_FALSE(pantalla->premiosCalculados());
}

// Widths above 1200 use the desktop layout, 801 to 1200 the tablet layout, and 800 or less the
// mobile layout. The cases sit on both sides of each limit. At 700 the form sits above the
// results; at 1000 they sit side by side.
TEST_F(Registrar, LayoutFollowsTheWindowWidth) {
    using D = RegistrarSorteoScreen::Disposicion;
    const std::vector<std::pair<int, D>> casos = {
        {1400, D::escritorio}, {1201, D::escritorio}, {1200, D::tableta}, {801, D::tableta}, {800, D::movil}, {400, D::movil}};
    for (const auto &[ancho, d] : casos)
        EXPECT_EQ(RegistrarSorteoScreen::disposicionPara(ancho), d) << ancho;
    abrir();
    nav->resize(700, 800);
    // 700 wide falls in the mobile range.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->disposicion() == D::movil; }));
    auto *form = hijo<QWidget>("formularioSorteo");
    auto *res = hijo<QWidget>("resultadosSorteo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->geometry().bottom() < res->geometry().top(); }));
    nav->resize(1000, 800);
    // 1000 wide falls in the tablet range, where the form sits left of the results.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->geometry().right() < res->geometry().left(); }));
    EXPECT_TRUE(sinNombreAccesible(pantalla).isEmpty()) << sinNombreAccesible(pantalla).join(QLatin1Char('\n')).toStdString();
}
