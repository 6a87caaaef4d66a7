// One independent vendor's savings against the sample replies.
#include "Accesibilidad.h"
#include "Capturas.h"
#include "ApoyoAhorros.h"
#include "reportes/ApoyoReportes.h"

#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "ahorros/AhorroRegistros.h"
#include "platform/Falla.h"
#include "shell/Rutas.h"
#include "widgets/Dialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace apoyo;
using servidor::Json;

namespace {

// PHP script that serves every savings request of this screen; the request counts and bodies below
// are filtered by it and by the "accion" field.
const char *kScript = "ahorros_crud_independientes.php";

// Each test starts from the sample replies of ConAhorros; replies queued with encolarJson are used
// first, in the order queued.
class DetalleIndependiente : public ConAhorros {
protected:
    // Opened as the savings report opens it.
    AhorroIndependienteDetalleScreen *abrir(const UserModel &u = usuarioDe("admin", 1), int anio = 2026) {
        // The 30 is the vendor id that every request body carries as usuario_id, and 75.5 is shown
        // as "Ahorro semanal: L75.50".
        auto *p = qobject_cast<AhorroIndependienteDetalleScreen *>(
            Rutas::ahorroIndependienteDetalleScreen(u, 30, "Kiosco Río", 75.5, anio));
        EXPECT_NE(p, nullptr);
        // Counted before the screen is shown, so the wait below can only end on the load that
        // showing starts, not on an earlier one.
        const size_t antes = cuantas(kScript, "historial_generacion");
        mostrar(p);
        EXPECT_TRUE(esperarCarga(p, antes));
        return p;
    }
    // Waits until more loads than `antes` have ended.
    bool esperarCarga(AhorroIndependienteDetalleScreen *p, size_t antes) {
        // A sent request is not enough: the load must also have stopped, since its replies arrive
        // asynchronously and the screen fills only after them.
        return QTest::qWaitFor([&] { return cuantas(kScript, "historial_generacion") > antes && !p->cargando(); }, 8000);
    }
    // Texts of all labels with that object name, in child order; an empty name matches every
    // label, which the tests use to search any visible text.
    QStringList textos(QWidget *raiz, const QString &nombre) {
        QStringList out;
        for (QLabel *l : raiz->findChildren<QLabel *>(nombre))
            out << l->text();
        return out;
    }
    QString texto(QWidget *raiz, const QString &nombre) {
        auto *l = raiz->findChild<QLabel *>(nombre);
        // Returns an empty string when no such label exists, so a missing label fails the
        // comparison instead of crashing the test.
        return l ? l->text() : QString();
    }
    QPushButton *botonRetiro(QWidget *p) { return porNombre<QPushButton>(p, "Retirar Ahorro"); }
};

// Parses a sample history from JSON text; the malformed cases below still parse and are rejected
// only by calcularResumen.
Json registrosDe(const char *texto) { return Json::parse(texto); }

}  // namespace

// Sums in cents of both histories, whatever their sign or kind; an amount
// that is not a number fails the whole summary.
TEST(ResumenAhorroIndependiente, SumsFromNumbersAndNumericTexts) {
    // One case per pair of histories, with the expected totals in cents.
    struct Caso {
        const char *generacion, *retiros;
        std::int64_t ahorrado, retirado, saldo;
    } casos[] = {
        {"[]", "[]", 0, 0, 0},
        {R"([{"monto_ahorro": "150.50"}, {"monto_ahorro": 100}])", "[]", 25050, 0, 25050},
        {R"([{"monto_ahorro": 0.1}, {"monto_ahorro": 0.2}])", R"([{"monto": "0.3"}])", 30, 30, 0},
        {R"([{"monto_ahorro": 50}])", R"([{"monto": 80}, {"monto": "-5"}])", 5000, 7500, -2500},
    };
    // In the third case the two generations 0.1 and 0.2 come to exactly 30 cents, equal to the 0.3
    // withdrawn, so the balance is 0. In the fourth, a withdrawal of -5 lowers the total
    // withdrawn: 8000 - 500 = 7500 cents, leaving 5000 - 7500 = -2500.
    for (const auto &c : casos) {
        const auto r = ahorros::calcularResumen(registrosDe(c.generacion), registrosDe(c.retiros));
        EXPECT_EQ(r.totalAhorrado, c.ahorrado) << c.generacion;
        EXPECT_EQ(r.totalRetirado, c.retirado) << c.retiros;
        EXPECT_EQ(r.saldoDisponible, c.saldo) << c.generacion;
    }
    // A missing amount, null, text that is not a number, a boolean and an entry that is not an
    // object each throw servidor::Falla.
    for (const char *malo : {R"([{"id": 1}])", R"([{"monto_ahorro": null}])", R"([{"monto_ahorro": "abc"}])",
                             R"([{"monto_ahorro": true}])", R"([7])"})
        EXPECT_THROW(ahorros::calcularResumen(registrosDe(malo), Json::array()), servidor::Falla) << malo;
}

// The sample figures used here: generations of 100 + 100 + 85.50 = 285.50 and a withdrawal of 60,
// leaving 225.50.
TEST_F(DetalleIndependiente, LoadsBothHistoriesOfTheYearAndSumsThem) {
    auto *p = abrir();
    const auto g = cuerpos(kScript, "historial_generacion");
    const auto r = cuerpos(kScript, "historial_retiros");
    // Opening asks for each history exactly once, both for the vendor and year passed to the
    // route.
    ASSERT_EQ(g.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(g[0].dump(), R"({"accion":"historial_generacion","usuario_id":30,"anio":2026})");
    EXPECT_EQ(r[0].dump(), R"({"accion":"historial_retiros","usuario_id":30,"anio":2026})");
    // Generation is asked first.
    const auto todas = peticionesA(kScript);
    // The first request this script received is the generation history.
    EXPECT_NE(todas.front().cuerpo.find("historial_generacion"), std::string::npos);

    EXPECT_TRUE(textos(p, QString()).contains("Ahorro - Kiosco Río"));
    EXPECT_EQ(texto(p, "Total Ahorrado"), "L. 285.50");
    EXPECT_EQ(texto(p, "Total Retirado"), "L. 60.00");
    EXPECT_EQ(texto(p, "Saldo Disponible"), "L. 225.50");
    EXPECT_EQ(texto(p, "ahorroSemanal"), "Ahorro semanal: L75.50");
    // Periods are listed with the newest week first.
    EXPECT_EQ(textos(p, "periodo"), (QStringList{"01/12 - 07/12/2026", "24/11 - 30/11/2026", "17/11 - 23/11/2026"}));
    EXPECT_EQ(textos(p, "montoGenerado"), (QStringList{"+L100.00", "+L100.00", "+L85.50"}));
    EXPECT_EQ(textos(p, "montoRetiro"), (QStringList{"-L60.00"}));
    EXPECT_TRUE(textos(p, QString()).contains("28/11/2026 09:10"));
    EXPECT_TRUE(textos(p, QString()).contains("Apertura #88"));
    EXPECT_TRUE(textos(p, QString()).contains("Autorizado por: master"));
    ASSERT_NE(botonRetiro(p), nullptr);
    EXPECT_TRUE(botonRetiro(p)->isVisible());
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
    // Nothing has been stored yet, so the screen has no result to hand back.
    EXPECT_FALSE(p->resultadoAlVolver().isValid());
    capturas::widget(nav.get(), "detalle_independiente");
    // A second capture at 460 pixels wide shows the narrow layout.
    nav->resize(460, 900);
    capturas::widget(nav.get(), "detalle_independiente_estrecha");
}

// The back arrow answers nothing until a change is stored.
TEST_F(DetalleIndependiente, BackArrowReportsNothingWithoutChanges) {
    auto *p = abrir();
    // The spy records the value that cerrada carries when the screen closes.
    QSignalSpy cerrada(p, &Pantalla::cerrada);
    porNombre<QToolButton>(p, "Atrás")->click();
    ASSERT_EQ(cerrada.size(), 1);
    EXPECT_FALSE(cerrada[0][0].isValid());
}

// A failed load: red "Error: " + why, both histories empty, the summary of
// the same year kept; a refusal counts as a failure, not as an empty history.
TEST_F(DetalleIndependiente, AFailedLoadEmptiesBothHistories) {
    // Each case queues its replies in order. Requests left without a queued reply get the sample
    // reply, so "generation refused" fails before withdrawals are asked for.
    struct Caso {
        const char *nombre;
        std::vector<std::pair<std::string, int>> respuestas;  // queued in order
        const char *mensaje;
    } casos[] = {
        {"generation refused", {{R"({"success": false, "error": "Sin acceso"})", 200}}, "Error: Sin acceso"},
        {"withdrawals refused",
         {{R"({"success": true, "data": []})", 200}, {R"({"success": false, "error": "Caído"})", 200}},
         "Error: Caído"},
        {"bad status", {{"{}", 500}}, "Error: Error en servidor"},
        {"no success flag", {{R"({"data": []})", 200}}, nullptr},
        {"data not a list", {{R"({"success": true, "data": {}})", 200}}, nullptr},
        {"amount not a number",
         {{R"({"success": true, "data": [{"id": 1, "monto_ahorro": "x"}]})", 200}, {R"({"success": true, "data": []})", 200}},
         nullptr},
    };
    // One screen serves every case; each case reloads the same year, 2026.
    auto *p = abrir();
    for (const auto &c : casos) {
        for (const auto &[cuerpo, estado] : c.respuestas)
            encolarJson(kScript, cuerpo, estado);
        // Hiding the bar first means the wait below can only pass on a message from this load.
        barra()->ocultar();
        const size_t antes = cuantas(kScript, "historial_generacion");
        p->seleccionarAnio(2026);
        ASSERT_TRUE(esperarCarga(p, antes)) << c.nombre;
        EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000)) << c.nombre;
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error) << c.nombre;
        // Cases with no message check only the "Error: " prefix, because the reason text comes
        // from the screen's own parsing.
        if (c.mensaje)
            EXPECT_EQ(barra()->texto(), c.mensaje) << c.nombre;
        else
            EXPECT_TRUE(barra()->texto().startsWith("Error: ")) << c.nombre << barra()->texto().toStdString();
        EXPECT_TRUE(p->historialGeneracion().empty()) << c.nombre;
        EXPECT_TRUE(p->historialRetiros().empty()) << c.nombre;
        ASSERT_TRUE(p->resumen()) << c.nombre;
        // 22550 cents is the 225.50 balance of the sample, kept because the failed load was for
        // the year already shown.
        EXPECT_EQ(p->resumen()->saldoDisponible, 22550) << c.nombre;
        EXPECT_EQ(texto(p, "sinAhorros"), "Sin ahorros registrados en 2026") << c.nombre;
        // Reload the good sample for the next case.
        const size_t n = cuantas(kScript, "historial_generacion");
        p->seleccionarAnio(2026);
        ASSERT_TRUE(esperarCarga(p, n));
    }

    // Failing after a change of year drops the other year's summary.
    encolarJson(kScript, R"({"success": false, "error": "Sin acceso"})");
    const size_t antes = cuantas(kScript, "historial_generacion");
    p->seleccionarAnio(2024);
    ASSERT_TRUE(esperarCarga(p, antes));
    EXPECT_FALSE(p->resumen());
    // With no summary, the balance label is removed, not left showing the 2026 figure.
    EXPECT_EQ(p->findChild<QLabel *>("Saldo Disponible"), nullptr);
}

TEST_F(DetalleIndependiente, AnEarlierYearShowsItsOwnAndOffersNoWithdrawal) {
    // Opened for 2024, so the first generation request already asks for that year.
    auto *p = abrir(usuarioDe("admin", 1), 2024);
    EXPECT_EQ(cuerpos(kScript, "historial_generacion").back()["anio"], Json(2024));
    auto *combo = porNombre<QComboBox>(p, "Año:");
    ASSERT_NE(combo, nullptr);
    QStringList anios;
    for (int i = 0; i < combo->count(); ++i)
        anios << combo->itemText(i);
    // The year list runs from 2026 down to 2022, newest first, whatever year is selected.
    EXPECT_EQ(anios, (QStringList{"2026", "2025", "2024", "2023", "2022"}));
    EXPECT_EQ(combo->currentText(), "2024");
    // Only the current year offers a withdrawal.
    EXPECT_FALSE(p->ofreceRetiro());
    EXPECT_FALSE(botonRetiro(p)->isVisible());

    // Choosing a year in the list loads it.
    encolarJson(kScript, R"({"success": true, "data": []})");
    encolarJson(kScript, R"({"success": true, "data": [{"monto": 10, "fecha": "2023-05-01 08:00:00"}]})");
    const size_t antes = cuantas(kScript, "historial_generacion");
    // Emitting activated directly stands for the user picking 2023 from the list.
    combo->activated(combo->findText("2023"));
    ASSERT_TRUE(esperarCarga(p, antes));
    EXPECT_EQ(cuerpos(kScript, "historial_retiros").back()["anio"], Json(2023));
    EXPECT_EQ(texto(p, "sinAhorros"), "Sin ahorros registrados en 2023");
    EXPECT_EQ(textos(p, "montoRetiro"), (QStringList{"-L10.00"}));
    // No savings and 10.00 withdrawn give a negative balance, shown with its sign.
    EXPECT_EQ(texto(p, "Saldo Disponible"), "L. -10.00");
}

// Of two overlapping loads the one started last is shown.
TEST_F(DetalleIndependiente, TheLastLoadStartedWins) {
    auto *p = abrir();
    // The 2025 reply is held until the 2026 load has ended, and lands last.
    auto lenta = retener(kScript, prueba::Respuesta::json(R"({"success": true, "data": [{"id": 9, "monto_ahorro": 999}]})"));
    const size_t antes = cuantas(kScript, "historial_generacion");
    p->seleccionarAnio(2025);
    ASSERT_TRUE(esperarRetenidas(*lenta));
    p->seleccionarAnio(2026);
    // Two more generation requests, one for 2025 and one for 2026; the 2026 one has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuantas(kScript, "historial_generacion") == antes + 2 && !p->cargando(); }, 8000));
    // Releasing the held 2025 reply must not replace the 2026 data: 999 would have made 99900
    // cents instead of the sample's 28550.
    lenta->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(p->anioSeleccionado(), 2026);
    EXPECT_EQ(p->resumen()->totalAhorrado, 28550);
    // One withdrawal request from opening and one from the 2026 load; the stale 2025 load never
    // went on to ask for withdrawals.
    EXPECT_EQ(cuantas(kScript, "historial_retiros"), 2u);
}

TEST_F(DetalleIndependiente, RolesDecideTheChanges) {
    struct Caso {
        qint64 id;
        const char *tipo;
        bool gestiona;
    } casos[] = {
        {1, "vendedor", true}, {2, "admin", true}, {2, "ADMIN", true}, {2, "Admin", true},
        {2, "administrador", false}, {2, "coordinador", false},
    };
    for (const auto &c : casos) {
        auto *p = abrir(usuarioDe(c.tipo, c.id));
        EXPECT_EQ(p->puedeGestionar(), c.gestiona) << c.tipo;
        EXPECT_EQ(botonRetiro(p)->isVisible(), c.gestiona) << c.tipo;
        EXPECT_EQ(porNombre<QToolButton>(p, "Agregar ahorro") != nullptr, c.gestiona) << c.tipo;
        EXPECT_EQ(porNombre<QToolButton>(p, "Eliminar registro") != nullptr, c.gestiona) << c.tipo;
        // Closed before the next case so that each case finds only its own screen's widgets.
        nav->cerrar(p);
    }
    // A balance of nothing offers no withdrawal, to the Master user neither.
    encolarJson(kScript, R"({"success": true, "data": [{"monto_ahorro": "60.004"}]})");
    // Opened with the default admin user, who otherwise may make a withdrawal.
    auto *p = abrir();
    EXPECT_EQ(p->resumen()->saldoDisponible, 0);
    EXPECT_FALSE(botonRetiro(p)->isVisible());
}

TEST_F(DetalleIndependiente, WithdrawalChecksSendsReloadsAndReportsTheChange) {
    auto *p = abrir(usuarioDe("admin", 2));
    struct Caso {
        const char *monto, *motivo, *mensaje;
    } casos[] = {
        {"", "x", "Ingresa un monto válido"},
        {"0", "x", "Ingresa un monto válido"},
        {"225.51", "x", "El monto excede el saldo disponible"},
        {"225.50", "   ", "Debes especificar el motivo del retiro"},
    };
    botonRetiro(p)->click();
    QDialog *d = esperarDialogo("dialogoRetiroAhorro");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    EXPECT_TRUE(textos(d, "info").contains("Saldo disponible: L. 225.50"));
    capturas::widget(d, "detalle_independiente_retiro");
    for (const auto &c : casos) {
        barra()->ocultar();
        escribir(d, "Monto a Retirar *", c.monto);
        porNombre<QPlainTextEdit>(d, "Motivo del Retiro *")->setPlainText(c.motivo);
        pulsar(d, "Registrar Retiro");
        EXPECT_TRUE(esperarBarra(c.mensaje)) << c.monto;
        // A failed check leaves the dialog open with its fields as typed.
        EXPECT_TRUE(d->isVisible()) << c.monto;
    }
    // No failed check reached the server.
    EXPECT_EQ(cuantas(kScript, "registrar_retiro"), 0u);
    // The amount still holds 225.50 from the last case, exactly the balance, which is allowed.
    porNombre<QPlainTextEdit>(d, "Motivo del Retiro *")->setPlainText("  Medicinas ");
    const size_t antes = cuantas(kScript, "historial_generacion");
    pulsar(d, "Registrar Retiro");
    ASSERT_TRUE(esperarBarra("Retiro registrado"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
    ASSERT_TRUE(esperarCarga(p, antes));
    // The reason is sent trimmed; usuario_id is the vendor's, while admin_id and admin_nombre come
    // from the signed-in user.
    EXPECT_EQ(cuerpos(kScript, "registrar_retiro").back().dump(),
              R"({"accion":"registrar_retiro","usuario_id":30,"monto":225.5,"motivo":"Medicinas","admin_id":2,"admin_nombre":"ana","anio":2026})");

    QSignalSpy cerrada(p, &Pantalla::cerrada);
    porNombre<QToolButton>(p, "Atrás")->click();
    ASSERT_EQ(cerrada.size(), 1);
    // After a stored change, the back arrow hands back true.
    EXPECT_EQ(cerrada[0][0], QVariant(true));
}

TEST_F(DetalleIndependiente, CorrectionAndDeletionOfARecord) {
    auto *p = abrir(usuarioDe("ADMIN", 2));
    porNombre<QToolButton>(p, "Agregar ahorro")->click();
    QDialog *d = esperarDialogo("dialogoEditarAhorro");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    // The dialog edits the newest period of the sample, with its current amount and opening
    // number.
    EXPECT_EQ(textos(d, "info"), (QStringList{"Período: 01/12 - 07/12/2026\nMonto actual: L100.00\nApertura: #88"}));
    EXPECT_TRUE(textos(d, QString()).contains("Esto actualizará el historial de ahorros"));
    EXPECT_EQ(textos(d, "prefijoMonto"), QStringList{"L "});
    capturas::widget(d, "detalle_independiente_editar");
    // Saving with the amount left empty is refused and the dialog stays open.
    pulsar(d, "Guardar");
    EXPECT_TRUE(esperarBarra("Debe ingresar un monto"));
    EXPECT_TRUE(d->isVisible());
    // Zero is accepted as a corrected amount, unlike for a withdrawal.
    escribir(d, "Nuevo monto", "0");
    size_t antes = cuantas(kScript, "historial_generacion");
    pulsar(d, "Guardar");
    ASSERT_TRUE(esperarBarra("Ahorro actualizado correctamente"));
    ASSERT_TRUE(esperarCarga(p, antes));
    EXPECT_EQ(cuerpos(kScript, "actualizar_monto").back().dump(),
              R"({"accion":"actualizar_monto","historial_id":501,"usuario_id":2,"usuario_nombre":"ana","nuevo_monto":0.0})");

    // A refused deletion says why and reloads nothing.
    encolarJson(kScript, R"({"success": false})");
    porNombre<QToolButton>(p, "Eliminar registro")->click();
    d = esperarDialogo("dialogoEliminarAhorro");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textos(d, "info"), (QStringList{"Período: 01/12 - 07/12/2026\nMonto: L100.00\nApertura: #88"}));
    EXPECT_TRUE(textos(d, QString()).contains("Esto actualizará automáticamente el saldo total"));
    antes = cuantas(kScript, "historial_generacion");
    pulsar(d, "Eliminar");
    ASSERT_TRUE(esperarBarra("Error al eliminar"));
    ASSERT_TRUE(esperarReposo());
    // No generation request was made after the refused deletion.
    EXPECT_EQ(cuantas(kScript, "historial_generacion"), antes);

    porNombre<QToolButton>(p, "Eliminar registro")->click();
    d = esperarDialogo("dialogoEliminarAhorro");
    ASSERT_NE(d, nullptr);
    // No reply is queued this time, so the sample reply accepts the deletion.
    pulsar(d, "Eliminar");
    ASSERT_TRUE(esperarBarra("Registro eliminado correctamente"));
    ASSERT_TRUE(esperarCarga(p, antes));
    EXPECT_EQ(cuerpos(kScript, "eliminar_registro_historial").back().dump(),
              R"({"accion":"eliminar_registro_historial","historial_id":501,"usuario_id":2,"usuario_nombre":"ana"})");
    // The stored changes make the screen's result true.
    EXPECT_EQ(p->resultadoAlVolver(), QVariant(true));
}

// The savings report opens the withdrawal dialog through the routes.
TEST_F(DetalleIndependiente, WithdrawalDialogOpensThroughTheRoutes) {
    // A bare Pantalla stands in for the report screen that owns the dialog.
    auto *p = new Pantalla;
    mostrar(p);
    // Arguments give the vendor id, name, amount and the registering user's id, which appear in
    // the request body as vendedor_id and registrado_por.
    QDialog *d = Rutas::dialogoRetiroAhorro(30, "Kiosco Río", 100, 2, p);
    int resultado = -1;
    // The coroutine lambda is started at once and stores the dialog's result when mostrarDialogo
    // ends, so the test can go on while the dialog is open.
    [](QDialog *d, int *r) -> QCoro::Task<> { *r = co_await mostrarDialogo(d); }(d, &resultado);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 3000));
    capturas::widget(d, "dialogo_retiro_ahorro");
    escribir(d, "Monto a Retirar *", "100");
    porNombre<QPlainTextEdit>(d, "Motivo del Retiro *")->setPlainText("Viaje");
    pulsar(d, "Retirar");
    EXPECT_TRUE(QTest::qWaitFor([&] { return resultado == QDialog::Accepted; }, 5000));
    // This dialog posts to its own script, with a body shaped differently from the screen's
    // registrar_retiro.
    EXPECT_EQ(json(peticionesA("retirar_ahorro_vendedor.php").back().cuerpo).dump(),
              R"({"vendedor_id":30,"monto":100.0,"motivo":"Viaje","registrado_por":2})");
}
