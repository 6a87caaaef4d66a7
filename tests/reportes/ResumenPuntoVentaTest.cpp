// The point-of-sale summary: its query, the signed cells and the formula
// line, the two layouts, registering an action and the history it opens.
#include "Accesibilidad.h"
#include "reportes/ApoyoReportes.h"
#include "shell/ApoyoPantallas.h"

#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "reportes/ResumenPuntoVentaScreen.h"
#include "widgets/Dialogos.h"
#include "usuarios/DialogoAccionesPuntoVenta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QUrlQuery>

using namespace apoyo;
using namespace reportes;

namespace {

// Each amount goes through three formatters that differ only in the sign. montoConSigno puts "+"
// or "-" before "L.", balanceVendedor puts "-" there only for negatives, and formatearMonto keeps
// the minus after "L. ". So -75 reads "-L. 75.00", "-L. 75.00" and "L. -75.00".
TEST(ResumenPuntoVenta, SignedCellsAndFormulaLine) {
    // One amount with the text expected from each formatter. comun is nullptr where formatearMonto
    // is not checked.
    struct Caso {
        double monto;
        const char *conSigno, *balance, *comun;
    };
    // The last row shows that rounding to cents happens before the sign is chosen. That is why
    // -0.001 gets "+" and not "-".
    const Caso casos[] = {
        {500, "+L. 500.00", "L. 500.00", "L. 500.00"},
        {-75, "-L. 75.00", "-L. 75.00", "L. -75.00"},
        {-1234.5, "-L. 1,234.50", "-L. 1,234.50", "L. -1,234.50"},
        {0, "+L. 0.00", "L. 0.00", "L. 0.00"},
        {-0.001, "+L. 0.00", "L. 0.00", nullptr},  // less than a cent counts as 0
    };
    // The streamed amount names the failing row, since all rows share the same three assertions.
    for (const Caso &c : casos) {
        EXPECT_EQ(montoConSigno(c.monto), QString::fromUtf8(c.conSigno)) << c.monto;
        EXPECT_EQ(balanceVendedor(c.monto), QString::fromUtf8(c.balance)) << c.monto;
        if (c.comun) {
            EXPECT_EQ(formatearMonto(c.monto), QString::fromUtf8(c.comun)) << c.monto;
        }
    }
    // The formula line has no space after "L." but keeps the thousands separators and two
    // decimals.
    EXPECT_EQ(lineaFormula(1000, 250, 1250), "L.1,000.00 + L.250.00 = L.1,250.00");
    // The server's three figures as sent, even when they do not add up.
    EXPECT_EQ(lineaFormula(-2500, 12.5, 7), "L.-2,500.00 + L.12.50 = L.7.00");
}

// This is the summary reply every fixture test loads. The first row is all numbers. The second
// sends id_apertura and planilla as text and ahorro as a word. The third has almost nothing. Row
// nets of 500, -75 and 0 decide which history buttons exist. saldo_punto_venta 1000,
// totales.saldo_cierre 250 and balance_semanal 1250 feed the formula line.
const char *kResumen = R"({"success": true, "data": {
 "vendedores": [
  {"usuario": "Carlos", "usuario_id": 21, "id_apertura": 301, "planilla": 4500, "ahorro": 300, "total_entregado": 12500.5,
   "recibido": 11000, "saldo_cierre": 1500.5, "balance": -1234.5, "acciones_pv": 500},
  {"usuario": "Lucía", "usuario_id": 22, "id_apertura": "302", "planilla": "3800.00", "ahorro": "x", "balance": 0, "acciones_pv": "-75"},
  {"usuario": "Marvin", "usuario_id": 23, "id_apertura": 303, "acciones_pv": 0}
 ],
 "totales": {"planilla": 8300, "ahorro": 300, "saldo_cierre": 250, "balance": -1234.5},
 "saldo_punto_venta": 1000, "total_ahorros": 300, "acciones_pv": 0, "balance_semanal": 1250}})";

// Opens the summary screen inside the navigator, with a pinned clock and a canned summary reply.
class PantallaResumenPV : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // The clock is pinned so the date label under test has a known value.
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        // Every screen opened here loads kResumen unless a test registers another reply before
        // calling abrir.
        responderJson("obtener_resumen_punto_venta.php", kResumen);
    }
    void TearDown() override {
        // Passing an empty function pairs with the fijar in SetUp and runs before the base
        // teardown.
        reloj::fijar({});
        ConNavegador::TearDown();
    }
    // The window is resized before the screen is created, so its first layout already sees the
    // width. Point-of-sale 3 is what becomes punto_venta_id=3 in the query. A load that never ends
    // is recorded as a failure, but the screen is still returned.
    ResumenPuntoVentaScreen *abrir(const UserModel &u, int ancho = 1250) {
        nav->resize(ancho, 800);
        auto *s = new ResumenPuntoVentaScreen(u, 3, QStringLiteral("Centro Norte"));
        mostrar(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        return s;
    }
    // Only labels visible relative to w count, so labels of the hidden layout are left out of the
    // comparisons.
    static QStringList textos(QWidget *w, const QString &nombre) {
        QStringList out;
        for (QLabel *l : w->findChildren<QLabel *>(nombre))
            if (l->isVisibleTo(w))
                out << l->text();
        return out;
    }
};

TEST_F(PantallaResumenPV, FirstOpeningAsksLiveFiguresAndShowsSignedCellsAndTodaysDate) {
    auto *s = abrir(usuarioDe("administrador", 1));
    // Opening the screen must send exactly one summary request.
    const auto p = peticionesA("obtener_resumen_punto_venta.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "GET");
    // The query carries only the point-of-sale id and no date.
    EXPECT_EQ(p[0].consulta, "punto_venta_id=3");
    EXPECT_EQ(s->vendedores().size(), 3);
    EXPECT_EQ(textos(s, QStringLiteral("fechaResumen")), QStringList{QStringLiteral("14/12/2026")});
    // The third row has no balance key and reads "L. 0.00", the same as the explicit 0 of the
    // second row.
    EXPECT_EQ(textos(s, QStringLiteral("balanceVendedor")),
              (QStringList{QStringLiteral("-L. 1,234.50"), QStringLiteral("L. 0.00"), QStringLiteral("L. 0.00")}));
    // The totals balance uses formatearMonto's layout, with the minus after "L. ", unlike the
    // vendor cells.
    EXPECT_EQ(textos(s, QStringLiteral("balanceTotales")), QStringList{QStringLiteral("L. -1,234.50")});
    // With a top-level acciones_pv of 0, the totals cell shows "--" rather than an amount.
    EXPECT_EQ(textos(s, QStringLiteral("accionesTotales")), QStringList{QStringLiteral("--")});
    EXPECT_TRUE(textos(s, QStringLiteral("accionesPv")).isEmpty()) << "no card for a net of 0";
    // The figures are saldo_punto_venta 1000 + totales.saldo_cierre 250 = balance_semanal 1250.
    EXPECT_EQ(textos(s, QStringLiteral("formula")), QStringList{QStringLiteral("L.1,000.00 + L.250.00 = L.1,250.00")});
    EXPECT_EQ(textos(s, QStringLiteral("totalAhorro")), QStringList{QStringLiteral("L. 300.00")});
    // A history element only where the net is not 0: +L. 500.00 and -L. 75.00.
    QStringList historial;
    // Buttons are collected in row order. The third row's net is 0, so it adds none.
    for (QToolButton *b : s->findChildren<QToolButton *>(QStringLiteral("historialAcciones")))
        historial << b->text();
    EXPECT_EQ(historial, (QStringList{QStringLiteral("+L. 500.00"), QStringLiteral("-L. 75.00")}));
    // Lucía's opening is a text, not an integer: her history cannot be asked for.
    EXPECT_TRUE(porNombre<QToolButton>(s, QStringLiteral("Ver historial de acciones Carlos"))->isEnabled());
    EXPECT_FALSE(porNombre<QToolButton>(s, QStringLiteral("Ver historial de acciones Lucía"))->isEnabled());
    // Any widget in the navigator without an accessible name fails the test, and the names found
    // are printed.
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join(QLatin1Char('\n')).toStdString();
}

TEST_F(PantallaResumenPV, NarrowWindowShowsVendorCardsFromSevenHundredTheTable) {
    // These two widths sit on either side of the point where the layout switches.
    for (int ancho : {699, 700}) {
        auto *s = abrir(usuarioDe("administrador", 1), ancho);
        // The layout may switch after the screen is shown, so the test waits for tablaAncha before
        // inspecting children.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->tablaAncha() == (ancho >= 700); })) << ancho;
        const QList<QWidget *> hijos = s->findChildren<QWidget *>();
        // The table layout is recognised by any visible child whose "forma" property is "tabla".
        const bool tabla = std::any_of(hijos.cbegin(), hijos.cend(), [s](QWidget *w) {
            return w->isVisibleTo(s) && w->property("forma").toString() == QLatin1String("tabla");
        });
        EXPECT_EQ(tabla, ancho >= 700) << ancho;
        // The cards carry their own buttons, without tooltips.
        QToolButton *dep = porNombre<QToolButton>(s, QStringLiteral("Registrar Depósito Carlos"));
        ASSERT_TRUE(dep);
        // Tooltips exist only in the table layout. At 699 the card buttons have none.
        EXPECT_EQ(dep->toolTip().isEmpty(), ancho < 700) << ancho;
        EXPECT_TRUE(sinNombreAccesible(s).isEmpty()) << sinNombreAccesible(s).join(QLatin1Char('\n')).toStdString();
        // The screen is closed so the next width starts from a fresh one.
        nav->cerrar(s);
    }
}

TEST_F(PantallaResumenPV, CoordinatorTypeOrMarkCannotRegisterButOpensTheHistory) {
    // This is a seller-type user carrying the coordinator flag, as opposed to a user of
    // coordinator type.
    UserModel marcado = usuarioDe("vendedor", 30);
    marcado.coordinador = true;
    struct Caso {
        const char *que;
        UserModel u;
        bool registra;
    };
    const Caso casos[] = {{"type", usuarioDe("coordinador", 31), false}, {"mark", marcado, false},
                          {"administrator", usuarioDe("administrador", 1), true}, {"digitador", usuarioDe("digitador", 12), true}};
    for (const Caso &c : casos) {
        auto *s = abrir(c.u);
        // Either coordinator type or the flag removes the right to register. Administrators and
        // digitadores keep it.
        EXPECT_EQ(s->accionesPermitidas(), c.registra) << c.que;
        EXPECT_EQ(porNombre<QToolButton>(s, QStringLiteral("Registrar Depósito Carlos"))->isEnabled(), c.registra) << c.que;
        EXPECT_EQ(porNombre<QToolButton>(s, QStringLiteral("Registrar Retiro Carlos"))->isEnabled(), c.registra) << c.que;
        // Seeing the history does not depend on that right.
        EXPECT_TRUE(porNombre<QToolButton>(s, QStringLiteral("Ver historial de acciones Carlos"))->isEnabled()) << c.que;
        nav->cerrar(s);
    }
}

TEST_F(PantallaResumenPV, EmptyFailedAndMalformedLoads) {
    struct Caso {
        const char *respuesta;
        int estado;
        const char *mensaje;  // "" for none
    };
    // A nullptr message means the text is checked only for its "Error: " prefix. That is the case
    // where vendedores is an object instead of a list.
    const Caso casos[] = {
        {R"({"success": true, "data": {}})", 200, ""},
        {R"({"success": false, "error": "Punto cerrado"})", 200, "Punto cerrado"},
        {R"({"success": false})", 200, "Error desconocido"},
        {R"({"success": true})", 200, "Error: Exception: respuesta sin \"data\""},
        {R"({"success": "si", "data": {}})", 200, "Error: Exception: respuesta sin \"success\""},
        {R"({"success": true, "data": {"vendedores": {}}})", 200, nullptr},
        {"{}", 500, "Error del servidor: 500"},
    };
    for (const Caso &c : casos) {
        // The reply is replaced before abrir, so the first load of the new screen receives it.
        responderJson("obtener_resumen_punto_venta.php", c.respuesta, c.estado);
        auto *s = abrir(usuarioDe("administrador", 1));
        EXPECT_TRUE(s->vendedores().isEmpty());
        bool vacio = false;
        for (QLabel *l : s->findChildren<QLabel *>())
            vacio |= l->isVisibleTo(s) && l->text() == QLatin1String("No hay vendedores independientes");
        EXPECT_TRUE(vacio) << c.respuesta;
        if (c.mensaje == nullptr)
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora() && barra()->texto().startsWith(QLatin1String("Error: ")); }));
        else if (*c.mensaje)
            EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
        else
            EXPECT_FALSE(barra()->visibleAhora()) << barra()->texto().toStdString();
        // The bar is hidden so the next case cannot pass on a message left over from this one.
        barra()->ocultar();
        nav->cerrar(s);
    }
    // A failed reload keeps what the last good load showed.
    responderJson("obtener_resumen_punto_venta.php", kResumen);
    auto *s = abrir(usuarioDe("administrador", 1));
    // Reloading directly through _cargarResumen lets the test await the failed load itself.
    responderJson("obtener_resumen_punto_venta.php", R"({"success": false, "error": "Sin conexión"})");
    esperar(s->_cargarResumen());
    EXPECT_EQ(s->vendedores().size(), 3);
    EXPECT_TRUE(esperarBarra(QStringLiteral("Sin conexión")));
}

TEST_F(PantallaResumenPV, RegisteringSendsTheBodyReloadsAndReportsAfterTheReload) {
    // The user id 9 is what the body sends as registrado_por.
    auto *s = abrir(usuarioDe("administrador", 9));
    // This is the first row, whose usuario_id 21 becomes vendedor_id.
    const Json carlos = s->vendedores()[0];
    struct Caso {
        QString tipo;
        const char *respuesta;
        int estado;
        const char *mensaje;
        bool recarga;
    };
    const Caso casos[] = {
        {kDeposito, R"({"success": true})", 200, "Depósito registrado", true},
        {kRetiro, R"({"success": true})", 200, "Retiro registrado", true},
        {kDeposito, R"({"success": true, "message": "Guardado"})", 200, "Guardado", true},
        {kRetiro, R"({"success": false, "error": "Saldo insuficiente"})", 200, "Saldo insuficiente", false},
        {kRetiro, R"({"success": false})", 200, "Error al registrar", false},
        {kDeposito, "{}", 503, "Error HTTP 503", false},
    };
    for (const Caso &c : casos) {
        responderJson("registrar_accion_punto_venta.php", c.respuesta, c.estado);
        // Logs are cleared so the counts below see only this case's requests.
        servidor->olvidarPeticiones();
        barra()->ocultar();
        esperar(s->_ejecutarAccion(QStringLiteral(""), c.tipo, carlos, 150));
        // The awaited action includes any reload, so loading has finished by the time it returns.
        EXPECT_FALSE(s->cargando());
        const auto r = peticionesA("registrar_accion_punto_venta.php");
        ASSERT_EQ(r.size(), 1u);
        // The body keeps a fixed key order and writes the amount as 150.0 even though an int was
        // passed.
        EXPECT_EQ(r[0].cuerpo, R"({"punto_venta_id":3,"vendedor_id":21,"tipo":")" + c.tipo.toStdString() +
                                   R"(","monto":150.0,"concepto":"","registrado_por":9})");
        // Only a successful registration triggers a reload. Refusals and HTTP errors leave the
        // figures as they were.
        EXPECT_EQ(peticionesA("obtener_resumen_punto_venta.php").size(), c.recarga ? 1u : 0u) << c.mensaje;
        // A server "message" replaces the default success text. A refusal shows its "error", or
        // "Error al registrar" when there is none.
        EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
    }
    // A row without an integer user id sends nothing.
    servidor->olvidarPeticiones();
    Json sinId = carlos;
    // The id as text makes the row unusable. The action reports an error and sends no request.
    sinId["usuario_id"] = "21";
    esperar(s->_ejecutarAccion(QString(), kDeposito, sinId, 10));
    EXPECT_TRUE(peticionesA("registrar_accion_punto_venta.php").empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith(QLatin1String("Error: ")); }));
}

TEST_F(PantallaResumenPV, RegisterReplyWithoutCharsetReadsAsLatin1) {
    auto *s = abrir(usuarioDe("administrador", 9));
    prueba::Respuesta r;
    r.tipoContenido = "application/json";
    // The message holds one byte that is not valid UTF-8 by itself. The expected accented text
    // shows this reply is read as Latin-1 despite its application/json type.
    r.cuerpo = std::string("{\"success\": true, \"message\": \"Dep\xF3sito guardado\"}");
    responder("registrar_accion_punto_venta.php", r);
    esperar(s->_ejecutarAccion(QString(), kDeposito, s->vendedores()[0], 5));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Depósito guardado"))) << barra()->texto().toStdString();
}

TEST_F(PantallaResumenPV, TheDialogRegistersTheTypedAmountAndTrimmedNote) {
    auto *s = abrir(usuarioDe("administrador", 9));
    responderJson("registrar_accion_punto_venta.php", R"({"success": true})");
    porNombre<QToolButton>(s, QStringLiteral("Registrar Retiro Carlos"))->click();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoAccionSaldo"));
    ASSERT_TRUE(d);
    // Focus may arrive only after the dialog is shown, so it is accepted either at once or after
    // waiting.
    EXPECT_TRUE(porNombre<QLineEdit>(d, QStringLiteral("Monto *"))->hasFocus() ||
                QTest::qWaitFor([&] { return porNombre<QLineEdit>(d, QStringLiteral("Monto *"))->hasFocus(); }));
    // The keys are typed rather than set, so the field's input handling applies. The body still
    // carries 75.5, without the third decimal.
    QTest::keyClicks(porNombre<QLineEdit>(d, QStringLiteral("Monto *")), QStringLiteral("75.505"));
    // The spaces around the note must be gone in the body.
    porNombre<QLineEdit>(d, QStringLiteral("Concepto (opcional)"))->setText(QStringLiteral("  descuento  "));
    porNombre<QPushButton>(d, QStringLiteral("Registrar Retiro"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peticionesA("registrar_accion_punto_venta.php").size() == 1; }));
    const Json b = json(peticionesA("registrar_accion_punto_venta.php")[0].cuerpo);
    // The kind comes from the button that opened the dialog.
    EXPECT_EQ(b["tipo"], "RETIRO");
    EXPECT_DOUBLE_EQ(b["monto"].get<double>(), 75.5);
    EXPECT_EQ(b["concepto"], "descuento");
    EXPECT_TRUE(esperarBarra(QStringLiteral("Retiro registrado")));
}

TEST_F(PantallaResumenPV, HistoryOpensForTheRowAndReloadsOnlyAfterADeletion) {
    // A coordinator cannot register but can still open the history.
    auto *s = abrir(usuarioDe("coordinador", 31));
    responderJson("listar_acciones_punto_venta.php", R"({"success": true, "data": [{"id": 5, "tipo": "DEPOSITO", "monto": 500}]})");
    responderJson("eliminar_accion_punto_venta.php", R"({"success": true})");
    // The first pass closes without deleting, and the second deletes one movement before closing.
    for (bool borrar : {false, true}) {
        servidor->olvidarPeticiones();
        porNombre<QToolButton>(s, QStringLiteral("Ver historial de acciones Carlos"))->click();
        // QPointer turns null if the dialog is deleted on closing, which the wait below relies on.
        QPointer<DialogoAccionesPuntoVenta> d =
            qobject_cast<DialogoAccionesPuntoVenta *>(esperarDialogo(QStringLiteral("dialogoAccionesPuntoVenta")));
        ASSERT_TRUE(d);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->cargando() && d->acciones().size() == 1; }));
        const auto l = peticionesA("listar_acciones_punto_venta.php");
        ASSERT_FALSE(l.empty());
        // The history is asked for by the row's usuario_id and its integer id_apertura.
        EXPECT_EQ(l[0].consulta, "vendedor_id=21&id_apertura=301");
        if (borrar) {
            // lanzar starts the deletion without awaiting it, because it blocks on a confirmation
            // dialog that the test must click.
            const auto fin = lanzar(d->eliminarMovimiento(d->acciones()[0]));
            QDialog *c = esperarDialogoEn(d, QStringLiteral("confirmarEliminacion"));
            ASSERT_TRUE(c);
            porNombre<QPushButton>(c, QStringLiteral("Eliminar"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return *fin; }));
            // cambiado is what the screen checks to decide whether to reload.
            EXPECT_TRUE(d->cambiado());
        }
        // Escape closes it in both cases; only a deletion makes the summary reload.
        QTest::keyClick(d.data(), Qt::Key_Escape);
        // A dialog that was deleted and one that was only hidden both count as closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }));
        // The screen hears of the closing on a posted event; only then may it reload.
        ASSERT_TRUE(esperarReposo());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        // Closing without changes must not reload. Closing after a deletion reloads exactly once.
        EXPECT_EQ(peticionesA("obtener_resumen_punto_venta.php").size(), borrar ? 1u : 0u);
    }
}

}  // namespace
