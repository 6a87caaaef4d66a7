// The history of a vendor's closing-balance actions on one box opening:
// its query, totals, rows, deletions, failed loads and what every way of
// closing it hands back.
#include "Accesibilidad.h"
#include "ApoyoUsuarios.h"
#include "widgets/Dialogos.h"

#include "usuarios/DialogoAccionesPuntoVenta.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace apoyo;

namespace {

// Fixture for the box-opening history dialog. Each test gets a fresh Pantalla that is shown in the
// window. A MensajesRetenidos is built on the message bar, so bar texts stay readable to the
// checks. abrir() reopens the dialog as often as a test needs.
class HistorialPV : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
        pantalla = new Pantalla;
        mostrar(pantalla);
    }
    // Opens the dialog the way the summary does and waits for its first load.
    QPointer<DialogoAccionesPuntoVenta> abrir() {
        // Vendor 21 and opening 301 are the values the list request must carry as
        // vendedor_id=21&id_apertura=301. The QPointer goes null if the dialog is destroyed, which
        // callers check with ASSERT_TRUE(d).
        QPointer<DialogoAccionesPuntoVenta> d = new DialogoAccionesPuntoVenta(21, 301, QStringLiteral("Carlos"), pantalla);
        // Shared with the waiting coroutine, which may end after the test.
        resultado = std::make_shared<std::optional<int>>();
        // The pointer and the shared optional are taken by value, so they live in the coroutine's
        // frame after abrir() returns. The coroutine stays suspended until the dialog closes, then
        // stores the dialog's result code.
        auto espera = [](QPointer<DialogoAccionesPuntoVenta> d, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
            *r = co_await mostrarDialogo(d.data());
        };
        // The task is started and not awaited. resultado is its only way back to the test, and
        // EveryWayOfClosing polls it with has_value().
        espera(d, resultado);
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only return from void
        // functions. Callers guard the returned pointer themselves.
        EXPECT_TRUE(esperarReposo());
        // !cargando() means the first load has ended, so totals, rows or the failure text are
        // already in place.
        EXPECT_TRUE(d && d->isVisible() && !d->cargando());
        return d;
    }
    // Gives an empty string when no label has that object name, so a missing label fails the
    // comparison instead of crashing.
    static QString texto(QWidget *d, const char *nombre) {
        auto *l = d->findChild<QLabel *>(QString::fromLatin1(nombre));
        return l ? l->text() : QString();
    }
    // The row tests compare these lists against the server's row order. They rely on findChildren
    // returning the labels in the order they were created.
    static QStringList textos(QWidget *d, const char *nombre) {
        QStringList out;
        for (QLabel *l : d->findChildren<QLabel *>(QString::fromLatin1(nombre)))
            out << l->text();
        return out;
    }
    // The deletion's question once it shows over the dialog.
    static QDialog *confirmacion(DialogoAccionesPuntoVenta *d) {
        QDialog *c = nullptr;
        // Polls with the event loop running until a visible confirmation shows or the default
        // timeout passes. If several match, the last visible one wins.
        const bool vista = QTest::qWaitFor([&] {
            for (QDialog *x : d->findChildren<QDialog *>(QStringLiteral("confirmarEliminacion")))
                if (x->isVisible())
                    c = x;
            return c != nullptr;
        });
        // nullptr means no question appeared, which the callers turn into an ASSERT failure.
        return vista ? c : nullptr;
    }
    // Deletes `accion`, lets `responder` answer the question, and waits
    // until the deletion has run its course. A `mensaje` is looked for as
    // it shows, while the list may still be read again after it.
    void eliminar(DialogoAccionesPuntoVenta *d, const Json &accion, const std::function<void(QDialog *)> &responder,
                  const QString &mensaje = {}) {
        // The deletion is started first: it runs until its question opens and waits there, which
        // is what lets confirmacion find it. The task is kept and only driven to its end by
        // esperar once responder has answered.
        QCoro::Task<> tarea = d->eliminarMovimiento(accion);
        QDialog *c = confirmacion(d);
        // A fatal failure in a void helper returns from eliminar only, and the calling test goes
        // on.
        ASSERT_NE(c, nullptr);
        responder(c);
        if (!mensaje.isEmpty()) {
            EXPECT_TRUE(esperarBarra(mensaje)) << barra()->texto().toStdString();
        }
        esperar(std::move(tarea));
    }
    // Deletes the first row, answering the confirmation with `boton` (or dismissing it).
    void eliminarPrimera(DialogoAccionesPuntoVenta *d, const char *boton, const QString &mensaje = {}) {
        // A null boton takes the reject path, which is DeletionPaths' "dismissed" case. Otherwise
        // the question's push button with that name is clicked. It always acts on acciones()[0],
        // which is id 41 in the deletion tests.
        eliminar(
            d, d->acciones()[0],
            [boton](QDialog *c) {
                if (boton)
                    porNombre<QPushButton>(c, QString::fromUtf8(boton))->click();
                else
                    c->reject();
            },
            mensaje);
    }
    Pantalla *pantalla = nullptr;
    // Replaced on each abrir(), so it only follows the latest dialog. Earlier coroutines keep
    // their own shared_ptr.
    std::shared_ptr<std::optional<int>> resultado;
};

// Only the exact uppercase tipo "DEPOSITO" or "RETIRO" counts: "deposito", "OTRO" and a missing
// tipo add nothing. A numeric string counts ("150.5" gives 150.50), while a missing or non-numeric
// monto adds zero. Worked case: 500+200 deposited and 300 withdrawn gives a net of 400, shown
// blue. A net of -100 is orange. The net of 0.1+0.2 against 0.3 prints as L. 0.00 and stays blue.
TEST_F(HistorialPV, TotalsCountOnlyTheExactKindsAndNetTakesItsColour) {
    struct Caso {
        const char *data;
        const char *depositos, *retiros, *neto;
        bool netoAzul;
    };
    const Caso casos[] = {
        {"[]", "L. 0.00", "L. 0.00", "L. 0.00", true},
        {R"([{"id":1,"tipo":"DEPOSITO","monto":500},{"id":2,"tipo":"DEPOSITO","monto":200},{"id":3,"tipo":"RETIRO","monto":300}])",
         "L. 700.00", "L. 300.00", "L. 400.00", true},
        {R"([{"id":1,"tipo":"RETIRO","monto":100}])", "L. 0.00", "L. 100.00", "L. -100.00", false},
        {R"([{"id":1,"tipo":"DEPOSITO","monto":"150.5"},{"id":2,"tipo":"DEPOSITO"},{"id":3,"tipo":"DEPOSITO","monto":"x"}])",
         "L. 150.50", "L. 0.00", "L. 150.50", true},
        {R"([{"id":1,"tipo":"OTRO","monto":80},{"id":2,"tipo":"deposito","monto":5},{"id":3,"monto":7}])", "L. 0.00", "L. 0.00",
         "L. 0.00", true},
        {R"([{"id":1,"tipo":"DEPOSITO","monto":0.1},{"id":2,"tipo":"DEPOSITO","monto":0.2},{"id":3,"tipo":"RETIRO","monto":0.3}])",
         "L. 0.30", "L. 0.30", "L. 0.00", true},
    };
    // Every case sets the list reply again and opens a new dialog in the same fixture; reject()
    // closes it before the next one.
    for (const Caso &c : casos) {
        responderJson("listar_acciones_punto_venta.php", std::string(R"({"success": true, "data": )") + c.data + "}");
        auto d = abrir();
        ASSERT_TRUE(d);
        EXPECT_EQ(texto(d, "totalDepositos"), QString::fromUtf8(c.depositos)) << c.data;
        EXPECT_EQ(texto(d, "totalRetiros"), QString::fromUtf8(c.retiros)) << c.data;
        EXPECT_EQ(texto(d, "totalNeto"), QString::fromUtf8(c.neto)) << c.data;
        EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("totalNeto"))->styleSheet().contains(c.netoAzul ? "#1565C0" : "#EF6C00"))
            << c.data;
        d->reject();
    }
    // All cases hit the same script, so the first request stands for them all.
    const auto p = peticionesA("listar_acciones_punto_venta.php");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].consulta, "vendedor_id=21&id_apertura=301");
}

// Only "DEPOSITO" reads as Depósito; any other tipo, "OTRO" included, shows as Retiro. A concept
// label exists only for a non-empty concepto, so there is just one. Both the space and the "T"
// timestamp forms become dd/MM/yyyy HH:mm. A missing time shows "--" and an unparsable one is
// shown as given. Every row shows its amount, even those the totals leave out.
TEST_F(HistorialPV, RowsShowKindNoteAndTimeAndAnEmptyHistorySaysSo) {
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": [
        {"id": 1, "tipo": "DEPOSITO", "monto": 500, "concepto": "Abono", "fecha_hora": "2026-12-10 09:15:00"},
        {"id": 2, "tipo": "RETIRO", "monto": "75.5", "concepto": "", "fecha_hora": "2026-12-11T14:40:00"},
        {"id": 3, "tipo": "OTRO", "monto": 1},
        {"id": 4, "tipo": "RETIRO", "monto": 1, "fecha_hora": "ayer"}]})");
    auto d = abrir();
    ASSERT_TRUE(d);
    EXPECT_EQ(textos(d, "tipoAccion"), (QStringList{"Depósito", "Retiro", "Retiro", "Retiro"}));
    EXPECT_EQ(textos(d, "conceptoAccion"), QStringList{"Abono"});
    EXPECT_EQ(textos(d, "fechaAccion"), (QStringList{"10/12/2026 09:15", "11/12/2026 14:40", "--", "ayer"}));
    EXPECT_EQ(textos(d, "montoAccion"), (QStringList{"L. 500.00", "L. 75.50", "L. 1.00", "L. 1.00"}));
    EXPECT_EQ(texto(d, "usuarioAcciones"), "Carlos");
    // Every control of the filled dialog must carry an accessible name.
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    d->reject();

    // A null data reads as an empty history.
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": null})");
    d = abrir();
    EXPECT_EQ(texto(d, "vacioAcciones"), "No hay acciones registradas");
    d->reject();
}

// Each failed load puts the same text on the bar and in the empty body. An error field is used as
// given. A bad status becomes "Error HTTP 500". A non-boolean success fails with the exception's
// text.
TEST_F(HistorialPV, AFailedLoadIsShownAndAFailedReloadKeepsTheRows) {
    struct Caso {
        const char *respuesta;
        int estado;
        const char *mensaje;
    };
    const Caso casos[] = {
        {R"({"success": false, "error": "Apertura no encontrada"})", 200, "Apertura no encontrada"},
        {"{}", 500, "Error HTTP 500"},
        {R"({"success": 1, "data": []})", 200, "Error: Exception: respuesta sin \"success\""},
    };
    for (const Caso &c : casos) {
        responderJson("listar_acciones_punto_venta.php", c.respuesta, c.estado);
        auto d = abrir();
        EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
        EXPECT_EQ(texto(d, "vacioAcciones"), QString::fromUtf8(c.mensaje)) << "the body says why it is empty";
        d->reject();
        // Hidden so the next case's esperarBarra cannot match this case's message.
        barra()->ocultar();
    }
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": [{"id": 1, "tipo": "RETIRO", "monto": 9}]})");
    auto d = abrir();
    responderJson("listar_acciones_punto_venta.php", R"({"success": false, "error": "Caído"})");
    // A reload that is refused keeps the rows already shown and only reports on the bar.
    esperar(d->cargarMovimientos());
    EXPECT_EQ(d->acciones().size(), 1);
    EXPECT_EQ(textos(d, "tipoAccion"), QStringList{"Retiro"});
    EXPECT_TRUE(esperarBarra(QStringLiteral("Caído")));
    d->reject();
}

// Cancel and dismiss send nothing and show nothing. A refusal or a bad status shows its text
// prefixed by "Error: Exception: ". Only a real deletion marks the dialog as changed and reads the
// list again.
TEST_F(HistorialPV, DeletionPaths) {
    const char *lista = R"({"success": true, "data": [{"id": 41, "tipo": "DEPOSITO", "monto": 1500.5}, {"id": 42, "tipo": "RETIRO", "monto": 3}]})";
    struct Caso {
        const char *que;
        const char *boton;  // nullptr: the confirmation is dismissed
        const char *respuesta;
        int estado;
        bool enviada, cambiado;
        const char *mensaje;  // "" for none
    };
    const Caso casos[] = {
        {"cancelled", "Cancelar", "", 200, false, false, ""},
        {"dismissed", nullptr, "", 200, false, false, ""},
        {"refused", "Eliminar", R"({"success": false, "error": "No existe"})", 200, true, false, "Error: Exception: No existe"},
        {"bad status", "Eliminar", "{}", 500, true, false, "Error: Exception: Error HTTP 500"},
        {"deleted", "Eliminar", R"({"success": true})", 200, true, true, "Eliminado exitosamente"},
    };
    for (const Caso &c : casos) {
        responderJson("listar_acciones_punto_venta.php", lista);
        // No delete reply is set for the cancel and dismiss cases, since those never reach the
        // server.
        if (*c.respuesta)
            responderJson("eliminar_accion_punto_venta.php", c.respuesta, c.estado);
        SCOPED_TRACE(c.que);
        auto d = abrir();
        // The initial load and its bar state are cleared, so the later counts and bar check see
        // only what the deletion caused.
        servidor->olvidarPeticiones();
        barra()->ocultar();
        eliminarPrimera(d, c.boton, QString::fromUtf8(c.mensaje));
        const auto e = peticionesA("eliminar_accion_punto_venta.php");
        EXPECT_EQ(e.size(), c.enviada ? 1u : 0u) << c.que;
        if (!e.empty()) {
            EXPECT_EQ(e[0].metodo, "POST");
            EXPECT_EQ(e[0].cuerpo, R"({"id":41})");
            // rfind at 0 is a prefix test: the header only has to start with application/json, so
            // a charset may follow.
            EXPECT_EQ(e[0].cabecera("content-type").rfind("application/json", 0), 0u);
        }
        EXPECT_EQ(d->cambiado(), c.cambiado) << c.que;
        // Only a confirmed deletion reads the list again.
        EXPECT_EQ(peticionesA("listar_acciones_punto_venta.php").size(), c.cambiado ? 1u : 0u) << c.que;
        // Still two rows, because the reload after a deletion gets the same list back.
        EXPECT_EQ(d->acciones().size(), 2) << c.que;
        if (!*c.mensaje) {
            EXPECT_FALSE(barra()->visibleAhora()) << c.que;
        }
        d->reject();
    }
    // The question names the kind and the amount.
    responderJson("listar_acciones_punto_venta.php", lista);
    auto d = abrir();
    QString pregunta;
    eliminar(d, d->acciones()[0], [&](QDialog *c) {
        for (QLabel *l : c->findChildren<QLabel *>())
            pregunta += l->text() + QLatin1Char('|');
        c->reject();
    });
    EXPECT_TRUE(pregunta.contains(QStringLiteral("Confirmar eliminación"))) << pregunta.toStdString();
    // 1500.5 is written with a thousands separator as L. 1,500.50, and the kind appears in lower
    // case.
    EXPECT_TRUE(pregunta.contains(QStringLiteral("¿Eliminar este depósito de L. 1,500.50?"))) << pregunta.toStdString();
    // An action without an integer id cannot be deleted.
    servidor->olvidarPeticiones();
    // The string id "41" is not an integer. The question still opens and is confirmed, but no
    // request goes out and an "Error: " text shows.
    eliminar(d, json(R"({"id": "41", "tipo": "RETIRO", "monto": 3})"),
             [](QDialog *c) { porNombre<QPushButton>(c, QStringLiteral("Eliminar"))->click(); });
    EXPECT_TRUE(peticionesA("eliminar_accion_punto_venta.php").empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith(QLatin1String("Error: ")); }));
    d->reject();
}

// Four ways of closing, each tried without and then after a successful deletion. The dialog's
// result is Accepted exactly when something was deleted. The reload after a deletion returns the
// same one row, so acciones()[0] is still id 41 for the next round.
TEST_F(HistorialPV, EveryWayOfClosingHandsBackWhetherSomethingWasDeleted) {
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": [{"id": 41, "tipo": "DEPOSITO", "monto": 5}]})");
    responderJson("eliminar_accion_punto_venta.php", R"({"success": true})");
    const std::vector<std::pair<const char *, std::function<void(DialogoAccionesPuntoVenta *)>>> formas = {
        {"Cerrar", [](auto *d) { porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->click(); }},
        {"cross", [](auto *d) { porNombre<QToolButton>(d, QStringLiteral("Cerrar ventana"))->click(); }},
        {"Escape", [](auto *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"window close", [](auto *d) { d->close(); }},
    };
    for (bool borrar : {false, true}) {
        for (const auto &[que, cerrar] : formas) {
            auto d = abrir();
            if (borrar)
                eliminarPrimera(d, "Eliminar");
            cerrar(d);
            ASSERT_TRUE(QTest::qWaitFor([&] { return resultado->has_value(); })) << que;
            EXPECT_EQ(**resultado, borrar ? QDialog::Accepted : QDialog::Rejected) << que << " borrar=" << borrar;
        }
    }
}

// However the user tries to close it while a deletion runs, the dialog stays
// until the deletion ends, so its result tells the opener to reload.
TEST_F(HistorialPV, ADeletionRunningKeepsTheDialogUntilItEnds) {
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": [{"id": 41, "tipo": "DEPOSITO", "monto": 5}]})");
    auto d = abrir();
    // The delete reply is held until puerta->abrir(), which keeps the deletion running while the
    // test tries to close the dialog.
    auto puerta = retener("eliminar_accion_punto_venta.php", prueba::Respuesta::json(R"({"success": true})"));
    QCoro::Task<> tarea = d->eliminarMovimiento(d->acciones()[0]);
    QDialog *c = confirmacion(d);
    ASSERT_NE(c, nullptr);
    porNombre<QPushButton>(c, QStringLiteral("Eliminar"))->click();
    ASSERT_TRUE(esperarRetenidas(*puerta));
    EXPECT_FALSE(porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->isEnabled());
    EXPECT_FALSE(porNombre<QToolButton>(d, QStringLiteral("Cerrar ventana"))->isEnabled());
    // The dialog's own tool button named Eliminar is disabled too, so a second deletion cannot
    // start meanwhile.
    EXPECT_FALSE(porNombre<QToolButton>(d, QStringLiteral("Eliminar"))->isEnabled());
    porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->click();
    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(resultado->has_value());
    puerta->abrir();
    esperar(std::move(tarea));
    // Waits for the reload that follows the deletion before the final close.
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("eliminar_accion_punto_venta.php").size(), 1u);
    porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado->has_value(); }));
    // Accepted, because the held deletion succeeded once released.
    EXPECT_EQ(**resultado, QDialog::Accepted);
}

}  // namespace
