// The closings history, a closing's detail and the stand-alone opening dialog.
#include "ApoyoCaja.h"

#include "Accesibilidad.h"
#include "caja/AperturaDeCajaDialog.h"
#include "caja/DetalleCierreScreen.h"
#include "caja/HistorialCierresTab.h"
#include "platform/Reloj.h"
#include "widgets/ConfirmacionDialog.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace apoyo;

namespace {

const char *const kCierres = R"({"success": true, "data": [
  {"idCierre": 42, "fecha_cierre": "2025-03-05", "hora_cierre": "21:30", "nombre_usuario": "ana", "punto_venta": "Central",
   "saldo_sistema": "1234.5", "diferencia": "-40"},
  {"idCierre": 43, "fecha_cierre": "2025-03-04 20:00:00", "nombre_usuario": "beto", "punto_venta": "Norte",
   "saldo_sistema": 10, "diferencia": "0.00"},
  {"idCierre": 44, "fecha_cierre": "2025-03-03", "nombre_usuario": "caro", "saldo_sistema": 5, "diferencia": 12.5}]})";

}  // namespace

// Fixture for the closings-history tab; its helpers record which requests the tab sent and read
// back the cards it built, and they share the `tab` pointer set on opening.
class Historial : public ConCaja {
protected:
    // Opens the cash screen for the user and switches to tab index 2. It then stores the history
    // tab in `tab` and waits for idle. It expects the tab to be visible, no longer loading, and to
    // have sent at least one history request.
    HistorialCierresTab *abrirHistorial(const UserModel &u) {
        abrir(u);
        pantalla->pestanas()->setCurrentIndex(2);
        tab = pantalla->findChild<HistorialCierresTab *>();
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(tab->isVisible() && !tab->cargando() && !consultas().empty());
        return tab;
    }
    // Collects the query strings sent to a script, in request order, so tests can count reloads
    // and compare exact parameters.
    std::vector<std::string> consultas(const std::string &script = "obtener_historial_cierres.php") const {
        std::vector<std::string> c;
        for (const auto &p : peticionesA(script))
            c.push_back(p.consulta);
        return c;
    }
    // Lists the tab's card buttons in child order. The tests rely on that order following the
    // answer's rows, since card 0 opens the closing with id 42.
    QList<QAbstractButton *> tarjetas() const {
        QList<QAbstractButton *> l;
        for (auto *b : tab->findChildren<QAbstractButton *>(QStringLiteral("tarjetaCierre")))
            l << b;
        return l;
    }
    // Gathers the non-empty label texts in child order. A card field with no value drops out of
    // the list instead of leaving a blank entry.
    QStringList textos(QWidget *w) const {
        QStringList t;
        for (auto *l : w->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                t << l->text();
        return t;
    }
    HistorialCierresTab *tab = nullptr;
};

// Each role must read closings from its own script with its own `usuario_id`. Both scripts get the
// same three rows, so only the script and the query differ. The user with id 1 is sent id 0 and is
// the only one whose cards show the point of sale.
TEST_F(Historial, WhoseClosingsEachRoleReads) {
    responderJson("obtener_historial_cierres.php", kCierres);
    responderJson("obtener_historial_cierres_usuario.php", kCierres);
    struct Caso {
        const char *nombre;
        UserModel user;
        std::string script, consulta;
        bool puntoVenta;
    };
    const std::vector<Caso> casos = {
        {"Master", usuarioCaja(1, "administrador"), "obtener_historial_cierres.php", "usuario_id=0", true},
        {"administrator", usuarioCaja(5, "administrador"), "obtener_historial_cierres.php", "usuario_id=5", false},
        {"data-entry clerk", usuarioCaja(12, "digitador"), "obtener_historial_cierres.php", "usuario_id=12", false},
        {"seller", usuarioCaja(7, "vendedor"), "obtener_historial_cierres_usuario.php", "usuario_id=7", false},
    };
    // The cases run in one test, so each pass reopens the screen for its user and closes it at the
    // end, so that no request or card carries over.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.user);
        pantalla->pestanas()->setCurrentIndex(2);
        tab = pantalla->findChild<HistorialCierresTab *>();
        ASSERT_TRUE(esperarReposo());
        // Waiting for a finished load first makes the exact match below mean that exactly one
        // request went to the role's script.
        ASSERT_TRUE(!consultas(c.script).empty() && !tab->cargando());
        EXPECT_EQ(consultas(c.script), std::vector<std::string>{c.consulta});
        ASSERT_EQ(tarjetas().size(), 3);
        EXPECT_EQ(tarjetas()[0]->findChild<QLabel *>(QStringLiteral("puntoVentaCierre")) != nullptr, c.puntoVenta);
        cerrar();
    }
}

// Checks the text of each card, the shortage and surplus chips, and the day filter that adds and
// then drops the `fecha` parameter.
TEST_F(Historial, CardsChipsAndTheDayFilter) {
    responderJson("obtener_historial_cierres.php", kCierres);
    abrirHistorial(usuarioCaja(1, "administrador"));
    const auto cs = tarjetas();
    ASSERT_EQ(cs.size(), 3);
    // The string "1234.5" is shown as "L.1,234.50". A `diferencia` of "-40" gives a "Faltante"
    // chip with the sign dropped, as "L.40.00".
    EXPECT_EQ(textos(cs[0]), QStringList({"05/03/2025", "21:30", "Usuario: ana", "Punto de Venta: Central", "Saldo Final",
                                          "L.1,234.50", "Faltante", "L.40.00"}));
    // A `diferencia` of "0.00" shows no chip. A date carrying a time shows only the day, and with
    // no `hora_cierre` no time label appears.
    EXPECT_EQ(textos(cs[1]), QStringList({"04/03/2025", "Usuario: beto", "Punto de Venta: Norte", "Saldo Final", "L.10.00"}));
    // The first two texts are skipped because the third row has neither a time nor a point of
    // sale. A positive 12.5 becomes a "Sobrante" chip.
    EXPECT_EQ(textos(cs[2]).mid(2), QStringList({"Saldo Final", "L.5.00", "Sobrante", "L.12.50"}));
    EXPECT_TRUE(apoyo::sinNombreAccesible(tab).isEmpty()) << apoyo::sinNombreAccesible(tab).join("\n").toStdString();

    auto *fecha = porNombre<QPushButton>(tab, "Seleccionar Fecha");
    ASSERT_NE(fecha, nullptr);
    EXPECT_FALSE(porNombre<QToolButton>(tab, "Limpiar filtro")->isVisible());
    // Sets the day without the picker. That triggers a second request whose query adds `fecha`,
    // and the button shows the day as dd/MM/yyyy.
    tab->_fijarFecha(QDate(2025, 3, 5));
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(consultas().size() == 2 && !tab->cargando());
    EXPECT_EQ(consultas().back(), "usuario_id=0&fecha=2025-03-05");
    EXPECT_EQ(fecha->text(), "05/03/2025");
    auto *limpiar = porNombre<QToolButton>(tab, "Limpiar filtro");
    ASSERT_TRUE(limpiar->isVisible());
    // Clearing reloads without `fecha`, restores the button's prompt text and hides the clear
    // button again. That makes three requests in all.
    limpiar->click();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(consultas().size() == 3 && !tab->cargando());
    EXPECT_EQ(consultas().back(), "usuario_id=0");
    EXPECT_EQ(fecha->text(), "Seleccionar Fecha");
    EXPECT_FALSE(limpiar->isVisible());

    // A failed load keeps the rows and says why; the title bar's refresh leaves the tab alone.
    responderJson("obtener_historial_cierres.php", R"({"success": false, "error": "Sin permiso"})");
    // The tab's own refresh button gets a failed answer. The server's error text must reach the
    // status bar while the three earlier cards stay.
    porNombre<QToolButton>(tab, "Actualizar")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Sin permiso"));
    EXPECT_EQ(tarjetas().size(), 3);
    const size_t antes = consultas().size();
    // The title bar's refresh is fired by signal. An unchanged request count shows it sends
    // nothing to the history script.
    emit pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->clicked();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(consultas().size(), antes);
}

// A slow answer to an earlier filter must not replace the rows of the filter shown now.
TEST_F(Historial, TheFilterShownIsTheOneLoadedLast) {
    responderJson("obtener_historial_cierres.php", R"({"success": true, "data": []})");
    abrirHistorial(usuarioCaja(5, "administrador"));
    EXPECT_TRUE(tab->findChild<QLabel *>(QStringLiteral("sinCierres"))->isVisible());
    // The day's closings answer late, after the filter was cleared again.
    auto delDia = retener("obtener_historial_cierres.php", Respuesta::json(kCierres));
    servidor->encolar("/quimora/obtener_historial_cierres.php", Respuesta::json(R"({"success": true, "data": []})"));
    tab->_fijarFecha(QDate(2025, 3, 5));
    ASSERT_TRUE(esperarRetenidas(*delDia));
    tab->_fijarFecha(std::nullopt);
    ASSERT_TRUE(esperarTodoMenos(*delDia));
    ASSERT_TRUE(consultas().size() == 3 && !tab->cargando());
    EXPECT_EQ(delDia->retenidas(), 1);
    // Releasing the late dated answer after the cleared load finished must leave the list and
    // cards empty.
    delDia->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(tab->cierres().isEmpty());
    EXPECT_TRUE(tarjetas().isEmpty());
}

// Clicking the first card pushes the detail screen, which asks for `id_cierre=42`. The test then
// checks the figures and rows built from mixed string and number values.
TEST_F(Historial, ACardOpensItsDetail) {
    responderJson("obtener_historial_cierres.php", kCierres);
    // The second planilla row has no draw name and an unreadable sales value. This checks how
    // missing and bad cells are filled.
    responderJson("obtener_detalle_cierre.php", R"({"success": true,
      "cierre": {"fecha_cierre": "2025-03-05", "nombre_usuario": "ana", "hora_cierre": "21:30", "monto_inicial": "500",
        "total_ventas": 1500, "total_premios": 500, "total_depositos": "50", "total_retiros": "300.00",
        "saldo_sistema": 750, "saldo_fisico": 0, "diferencia": -25.5},
      "planilla": [{"sorteo_nombre": "Mañana", "total_vendido": 1500, "total_premios": "80"}, {"total_vendido": "x"}]})");
    abrirHistorial(usuarioCaja(5, "administrador"));
    tarjetas()[0]->click();
    ASSERT_EQ(nombreDePantalla(nav->actual()), "DetalleCierreScreen");
    auto *detalle = static_cast<DetalleCierreScreen *>(nav->actual());
    ASSERT_TRUE(esperarReposo());
    ASSERT_FALSE(detalle->cargando());
    EXPECT_EQ(peticionesA("obtener_detalle_cierre.php").at(0).consulta, "id_cierre=42");
    // Reads a figure by its caption and returns "<ninguna>" when the row is missing, so a failure
    // shows which case occurred.
    const auto valor = [&](const char *nombre) {
        auto *l = cifra(detalle, nombre);
        return l ? l->text() : QStringLiteral("<ninguna>");
    };
    EXPECT_EQ(detalle->findChild<QLabel *>(QStringLiteral("tituloCierre"))->text(), "Cierre: 05/03/2025");
    EXPECT_EQ(valor("Usuario"), "ana");
    // A missing `punto_venta` is shown as "N/A".
    EXPECT_EQ(valor("Punto de Venta"), "N/A");
    EXPECT_EQ(valor("Monto Inicial"), "L. 500.00");
    // Prizes and withdrawals appear negated: 500 becomes "L. -500.00" and "300.00" becomes "L.
    // -300.00".
    EXPECT_EQ(valor("Total Premios"), "L. -500.00");
    EXPECT_EQ(valor("Total Retiros"), "L. -300.00");
    // A numeric `saldo_fisico` of 0 still shows a row. A null one shows none, as the next test's
    // cases show.
    EXPECT_EQ(valor("Saldo Físico"), "L. 0.00");
    EXPECT_EQ(valor("Diferencia"), "L. -25.50");
    auto *tabla = detalle->tabla();
    ASSERT_EQ(tabla->rowCount(), 2);
    // Column 0 numbers the rows from 1 and ignores the data.
    EXPECT_EQ(tabla->item(0, 0)->text(), "1");
    EXPECT_EQ(tabla->item(1, 0)->text(), "2");
    EXPECT_EQ(tabla->item(0, 1)->text(), "Mañana");
    // A missing draw name gives an empty cell, and the unreadable "x" sales value gives "L 0.00".
    EXPECT_EQ(tabla->item(1, 1)->text(), "");
    EXPECT_EQ(tabla->item(0, 2)->text(), "L 1,500.00");
    EXPECT_EQ(tabla->item(0, 3)->text(), "L 80.00");
    EXPECT_EQ(tabla->item(0, 4)->text(), "L 0.00");
    EXPECT_EQ(tabla->item(1, 2)->text(), "L 0.00");
    EXPECT_TRUE(apoyo::sinNombreAccesible(detalle).isEmpty()) << apoyo::sinNombreAccesible(detalle).join("\n").toStdString();
}

// Whether the physical-balance and difference rows appear depends on each value's type and
// content. The test also covers a failed answer and an answer with an empty `cierre`.
TEST_F(Historial, DetailRowsByTheirValues) {
    struct Caso {
        const char *nombre;
        std::string extra;  // keys of "cierre"
        std::optional<QString> fisico, diferencia;
    };
    const std::vector<Caso> casos = {
        {"no count, exact", R"("saldo_fisico": null, "diferencia": 0)", std::nullopt, std::nullopt},
        {"exact as a decimal", R"("diferencia": 0.0)", std::nullopt, std::nullopt},
        {"zero as text shows", R"("diferencia": "0.00")", std::nullopt, QStringLiteral("L. 0.00")},
        {"surplus", R"("saldo_fisico": "120", "diferencia": 12.5)", QStringLiteral("L. 120.00"), QStringLiteral("L. 12.50")},
        {"unreadable", R"("diferencia": "abc")", std::nullopt, QStringLiteral("L. 0.00")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("obtener_detalle_cierre.php",
                      R"({"success": true, "planilla": [], "cierre": {"fecha_cierre": "2025-03-05", )" + c.extra + "}}");
        // The screen is built directly for closing id 1 and shown, without going through a card.
        auto *d = new DetalleCierreScreen(1);
        mostrar(d);
        ASSERT_TRUE(esperarReposo());
        ASSERT_FALSE(d->cargando());
        auto *fisico = cifra(d, "Saldo Físico");
        auto *dif = cifra(d, "Diferencia");
        EXPECT_EQ(fisico ? std::optional<QString>(fisico->text()) : std::nullopt, c.fisico);
        EXPECT_EQ(dif ? std::optional<QString>(dif->text()) : std::nullopt, c.diferencia);
        EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("sinPlanilla"))->isVisible());
        ASSERT_TRUE(esperarReposo());
        // Each case closes its screen so the next one is built fresh with the next queued answer.
        nav->cerrar(d);
    }
    // On failure the server's error goes to the bar. No title label is created and the
    // empty-planilla note is shown.
    responderJson("obtener_detalle_cierre.php", R"({"success": false, "error": "No existe"})");
    auto *d = new DetalleCierreScreen(1);
    mostrar(d);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("No existe"));
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("tituloCierre")), nullptr);
    EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("sinPlanilla"))->isVisible());
    // A successful answer with an empty `cierre` still ends in an "Error: " message in the bar.
    responderJson("obtener_detalle_cierre.php", R"({"success": true, "cierre": {}})");
    auto *d2 = new DetalleCierreScreen(1);
    mostrar(d2);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith("Error: "); }));
}

// `filtrar` takes the previous and the typed text of the amount field. It returns the text to keep
// and `alFinal`, which is true in exactly the two cases that cut digits past two decimals. For
// example, "a1b2" keeps "12", "5,0" keeps "50", "12.3." keeps "12.3", and the trailing dot in "1."
// is kept.
TEST(AperturaDeCaja, AmountInputRules) {
    struct Caso {
        QString previo, nuevo, resultado;
        bool alFinal;
    };
    const std::vector<Caso> casos = {
        {"12.34", "12.345", "12.34", true}, {"12.3", "12.3.", "12.3", false}, {"12", "12a", "12", false},
        {"", "a1b2", "12", false},          {"1", "1.", "1.", false},          {"", "1.239", "1.23", true},
        {"5", "5,0", "50", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.previo + " -> " + c.nuevo).toStdString());
        const auto e = AperturaDeCajaDialog::filtrar(c.previo, c.nuevo);
        EXPECT_EQ(e.texto, c.resultado);
        EXPECT_EQ(e.alFinal, c.alFinal);
    }
}

// The dialog shows the program's today, not the machine's.
class AperturaDialogo : public ConNavegador {
protected:
    // Fixes the program clock so the dialog's date field has a known value that the test can
    // compare. TearDown clears the fixed clock with an empty function before the base teardown
    // runs.
    void SetUp() override {
        ConNavegador::SetUp();
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)); });
    }
    void TearDown() override {
        reloj::fijar({});
        ConNavegador::TearDown();
    }
};

// Confirming passes the typed amount to the callback. The cancel choice of the confirmation and
// the dialog's close button pass nothing.
TEST_F(AperturaDialogo, ConfirmHandsTheAmountAndCloseHandsNothing) {
    std::vector<double> recibidos;
    // Each call makes a new dialog under the navigator and opens it without blocking. It returns a
    // QPointer, so the test can keep using `d` while the pointer stays valid.
    const auto abrirDialogo = [&] {
        auto *d = new AperturaDeCajaDialog([&](double m) { recibidos.push_back(m); }, nav.get());
        d->setObjectName(QStringLiteral("apertura"));
        d->open();
        return QPointer<AperturaDeCajaDialog>(d);
    };
    nav->show();
    auto d = abrirDialogo();
    EXPECT_EQ(d->campoFecha()->text(), "2026-12-14");
    EXPECT_TRUE(d->campoFecha()->isReadOnly());
    EXPECT_EQ(d->campoMonto()->text(), "0.00");
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join("\n").toStdString();
    d->campoMonto()->clear();
    // Typing key by key goes through the same filter: "12.345" stops at "12.34".
    QTest::keyClicks(d->campoMonto(), "12.345");
    EXPECT_EQ(d->campoMonto()->text(), "12.34");

    // "Negativo" keeps the dialog open with its text.
    d->botonGuardar()->click();
    QPointer<ConfirmacionDialog> c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmacionApertura")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Confirmar transacción");
    // Cancelling the confirmation must leave the amount dialog visible with its text and must not
    // call the callback.
    c->botonCancelar()->click();
    ASSERT_TRUE(esperarFinDialogo(c));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(recibidos.empty());

    d->botonGuardar()->click();
    c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmacionApertura")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->botonConfirmar()->text(), "Afirmativo");
    c->botonConfirmar()->click();
    // Confirming accepts and hides the dialog. The callback receives 12.34.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->result() == QDialog::Accepted && !d->isVisible(); }));
    EXPECT_EQ(recibidos, std::vector<double>{12.34});

    // An empty amount hands 0; the close icon hands nothing.
    d = abrirDialogo();
    d->campoMonto()->clear();
    // An empty amount field is confirmed as 0.0.
    d->botonGuardar()->click();
    c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmacionApertura")));
    ASSERT_NE(c, nullptr);
    c->botonConfirmar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(recibidos, std::vector<double>({12.34, 0.0}));
    d = abrirDialogo();
    // The close button rejects the dialog. The callback count stays at two.
    d->botonCerrar()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(recibidos.size(), 2u);
}
