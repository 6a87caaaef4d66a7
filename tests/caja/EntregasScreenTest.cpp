// The independent vendor's half of the cash box against the stand-in server:
// the box that shows the period's figures, the vendor that never inherits
// another's period, the delivery form's figures and registrations, the
// automatic commission and the opening with a sales period.
#include "ApoyoCaja.h"

#include "Accesibilidad.h"
#include "caja/DialogoPeriodoIndependiente.h"
#include "caja/EntregasTab.h"
#include "caja/TablaEntregas.h"
#include "platform/Reloj.h"
#include "servidor/Nucleo.h"
#include "shell/Configuracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace apoyo;

namespace {

// Balance reply that SetUp installs for every test. The amount arrives as a string, and the first
// test expects it shown as "L. 3,250.75".
const char *const kSaldo = R"({"success": true, "saldo_actual": "3250.75", "es_independiente": true})";

// Wraps a JSON array of rows and a totals object into a period reply. Both arguments are pasted in
// as raw JSON text, so callers must pass valid JSON.
std::string periodo(const std::string &filas, const std::string &totales) {
    return R"({"success": true, "data": {"entregas": )" + filas + R"(, "totales": )" + totales + "}}";
}
// Default period: one row for draw 1 on the test day, whose sale (987) differs from the totals
// (5000). A check on the box's "Vendido" therefore tells which of the two the screen took.
const std::string kPeriodo = periodo(
    R"([{"id": 501, "fecha": "2026-12-14", "sorteo_id": 1, "sorteo_nombre": "Mañana", "total_vendido": "987.00",
         "entregado": 888.3, "comision_cobrada": 98.7, "caja_acumulada": 888.3}])",
    R"({"total_vendido": 5000, "total_premios": "1200.50", "tipo_pago": "comision", "porcentaje_comision": 10,
        "deuda_acumulada": 0})");

// Builds a draw reply. std::to_string prints six decimals, so 1850.5 goes out as 1850.500000.
// debeEntregar is always 0 here, so any other amount due the screen shows is its own computation.
std::string datosSorteo(double vendido, bool automatico = true, double premios = 0) {
    return R"({"success": true, "data": {"totalVendido": )" + std::to_string(vendido) + R"(, "totalPremios": )" +
           std::to_string(premios) + R"(, "debeEntregar": 0, "esAutomatico": )" + (automatico ? "true" : "false") + "}}";
}

// The day the tests run on: Monday 14 December 2026, 08:00.
const QDate kHoy(2026, 12, 14);

}  // namespace

// Each test starts from SetUp's replies and overrides only the scripts it needs, with further
// responderJson or retener calls made before the screen acts.
class Entregas : public ConCaja {
protected:
    void SetUp() override {
        ConCaja::SetUp();
        // Every date the screen sends or shows comes from this fixed clock. That is why queries
        // carry fecha=2026-12-14 and the period range reads 14/12/2026.
        reloj::fijar([] { return QDateTime(kHoy, QTime(8, 0)); });
        // Default successful replies for balance, period, draw and registration. Tests that need
        // failures or other figures replace them before opening the screen.
        responderJson("obtener_saldo_caja_actual.php", kSaldo);
        responderJson("obtener_entregas_semana.php", kPeriodo);
        responderJson("obtener_datos_sorteo.php", datosSorteo(1850.5, true, 400));
        responderJson("registrar_entrega_diaria.php", R"({"success": true})");
    }
    void TearDown() override {
        // Hands the clock an empty function before the base teardown, undoing the fixed time that
        // SetUp set.
        reloj::fijar({});
        ConCaja::TearDown();
    }

    // The scripts asked, in order, without the folder.
    std::vector<std::string> orden() const {
        std::vector<std::string> o;
        for (const auto &p : servidor->peticiones()) {
            const std::string r = p.ruta.substr(p.ruta.rfind('/') + 1);
            // Draw schedules and any script starting with obtener_historial are left out, so the
            // order checks cover only the other scripts. rfind(prefix, 0) == 0 is a starts-with
            // test.
            if (r != "horarios_sorteo.php" && r.rfind("obtener_historial", 0) != 0)
                o.push_back(r);
        }
        return o;
    }
    caja::EntregasTab *tab() const { return pantalla->entregasTab(); }
    QString texto(const char *nombre) const {
        auto *l = tab()->findChild<QLabel *>(QString::fromLatin1(nombre));
        // A missing label yields a placeholder instead of a null dereference, so it shows up as a
        // failed comparison with a readable value.
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
    // An administrator on the independent point of sale "Central" with its
    // user `id`, on the deliveries tab once its loads have settled (but the
    // one a test holds at `retenida`).
    void abrirAdministrador(qint64 id = 7, const std::string &nombre = "ana", const prueba::Compuerta *retenida = nullptr) {
        // The user list puts the chosen vendor first and beto (id 8) second. Tests that switch
        // vendor pick index 1 to reach beto.
        responderJson("puntos_venta.php", puntosVenta(true));
        responderJson("usuarios_por_punto_venta.php", R"([{"id": )" + std::to_string(id) + R"(, "usuario": ")" + nombre +
                                                          R"("}, {"id": 8, "usuario": "beto"}])");
        // Logged in as user 5 with the administrator role. Registration bodies therefore carry
        // registrado_por 5, whichever vendor is chosen.
        abrir(usuarioCaja(5, "administrador"), 1250, retenida);
        // Index 1 is the deliveries tab; index 0 is the day box, as AnAmountOutOfRangeFailsItsLoad
        // uses.
        pantalla->pestanas()->setCurrentIndex(1);
        // With a held reply, the wait stops once everything but that reply is done, so the caller
        // can act while its request is still open. Without one, it waits for full quiet.
        ASSERT_TRUE(retenida ? esperarTodoMenos(*retenida) : esperarReposo());
        ASSERT_FALSE(pantalla->cargando());
        ASSERT_FALSE(pantalla->cargandoEntregas());
    }
    void teclear(const char *campo, const QString &texto) {
        auto *e = tab()->findChild<QLineEdit *>(QString::fromLatin1(campo));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        // Focus plus selectAll makes the typed keys replace whatever the field held, so typing a
        // field twice leaves only the second value. An empty text becomes one Backspace over the
        // selection, which clears the field.
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texto);
    }
};

TEST_F(Entregas, IndependentBoxLoadsBalancePeriodAndDrawInOrder) {
    // A seller, user 7, opens the screen on the box tab; the period is requested with the seller's
    // own id.
    abrir(usuarioCaja(7, "vendedor", 1, "ana", true));
    ASSERT_FALSE(pantalla->cargandoEntregas());
    // Box, balance, period, draw; then the first load of the screen reads the period once more.
    EXPECT_EQ(orden(), (std::vector<std::string>{"resumen_dia.php", "obtener_saldo_caja_actual.php",
                                                 "obtener_entregas_semana.php", "obtener_datos_sorteo.php",
                                                 "obtener_entregas_semana.php"}));
    // The draw query carries the vendor, draw 1 and the fixed day in yyyy-MM-dd form.
    EXPECT_EQ(peticionesA("obtener_datos_sorteo.php").at(0).consulta, "vendedor_id=7&sorteo_id=1&fecha=2026-12-14");
    EXPECT_EQ(peticionesA("obtener_entregas_semana.php").at(0).consulta, "vendedor_id=7");
    // The day box shows the period's sales and prizes and the vendor's balance.
    EXPECT_EQ(monto("Vendido"), "L. 5,000.00");
    EXPECT_EQ(monto("Premios"), "L. 1,200.50");
    EXPECT_EQ(monto("Saldo actual:"), "L. 3,250.75");
    EXPECT_TRUE(pantalla->esIndependiente());
    // Settling on the tab reads the period again; so does the title bar's refresh there.
    servidor->olvidarPeticiones();
    pantalla->pestanas()->setCurrentIndex(1);
    ASSERT_TRUE(esperarReposo());
    ASSERT_FALSE(pantalla->cargandoEntregas());
    EXPECT_EQ(orden(), std::vector<std::string>{"obtener_entregas_semana.php"});
    // The reply is held so the state in the middle of a refresh can be inspected: the rows are
    // emptied and the loading flag stays set while the new period is on its way.
    auto periodoOtraVez = retener("obtener_entregas_semana.php", Respuesta::json(kPeriodo));
    pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->click();
    ASSERT_TRUE(esperarRetenidas(*periodoOtraVez));
    EXPECT_TRUE(pantalla->entregas().isEmpty());
    EXPECT_TRUE(pantalla->cargandoEntregas());
    periodoOtraVez->abrir();
    ASSERT_TRUE(esperarReposo());
    ASSERT_FALSE(pantalla->cargandoEntregas());
    // Two period reads: one from the tab switch above, one from the refresh.
    EXPECT_EQ(orden(), (std::vector<std::string>{"obtener_entregas_semana.php", "obtener_entregas_semana.php"}));
    EXPECT_EQ(pantalla->entregas().size(), 1);
    // A seller sees the form but may not register.
    EXPECT_EQ(texto("rangoPeriodo"), "14/12/2026 - 14/12/2026");
    EXPECT_EQ(texto("sorteosRegistrados"), "1 sorteos registrados");
    EXPECT_EQ(texto("fechaSorteoTexto"), "lunes, 14/12/2026");
    EXPECT_EQ(texto("tituloResumenSorteo"), "Sorteo Mañana - 14/12");
    EXPECT_EQ(cifra(tab(), "Debe Entregar:")->text(), "L. 0.00");
    // For the seller role, the register button and the date picker are disabled and the commission
    // box is hidden; the hint below gives the reason.
    EXPECT_FALSE(tab()->findChild<QPushButton *>(QStringLiteral("registrarEntrega"))->isEnabled());
    EXPECT_FALSE(tab()->findChild<QPushButton *>(QStringLiteral("fechaSorteo"))->isEnabled());
    EXPECT_FALSE(tab()->findChild<QFrame *>(QStringLiteral("cajaComision"))->isVisible());
    EXPECT_EQ(texto("pistaRegistro"), "Solo administradores y digitadores pueden registrar entregas");
    // Every widget on the screen must carry an accessible name; the names that fail are printed
    // otherwise.
    EXPECT_TRUE(apoyo::sinNombreAccesible(pantalla).isEmpty()) << apoyo::sinNombreAccesible(pantalla).join("\n").toStdString();
}

TEST_F(Entregas, AnotherVendorNeverInheritsThePeriodOrALateDrawReply) {
    abrirAdministrador();
    // Ana's row and her 5000 total are in place before the switch, so the later checks show they
    // were dropped.
    ASSERT_EQ(pantalla->entregas().size(), 1);
    EXPECT_EQ(pantalla->datosCaja().totalVendido, 5000.0);
    // Ana's draw data answer late; meanwhile the administrator picks beto,
    // whose period cannot be read and whose draw answers at once.
    auto deAna = retener("obtener_datos_sorteo.php", Respuesta::json(datosSorteo(999)));
    // Selecting draw 0 starts a draw load whose reply for ana, 999 sold, stays held.
    pantalla->_elegirSorteo(0);
    ASSERT_TRUE(esperarRetenidas(*deAna));
    responderJson("obtener_datos_sorteo.php", datosSorteo(111));
    responderJson("obtener_entregas_semana.php", R"({"success": false, "error": "Sin periodo"})");
    // Index 1 switches the vendor to beto. His draw reply (111) and his failing period reply are
    // set just before, so his loads use them.
    elegir("comboUsuario", 1);
    ASSERT_TRUE(esperarTodoMenos(*deAna));
    EXPECT_FALSE(pantalla->cargando());
    // Ana's held reply is released only after beto's loads have settled. The draw data keeps
    // beto's 111, so the reply for the earlier vendor is not applied.
    deAna->abrir();
    ASSERT_TRUE(esperarReposo());  // the late reply has arrived
    EXPECT_EQ(pantalla->datosSorteo()["totalVendido"].get<double>(), 111.0);
    // Beto's period load failed, so rows and totals are empty rather than left over from ana.
    EXPECT_TRUE(pantalla->entregas().isEmpty());
    EXPECT_TRUE(pantalla->totales().empty());
    // Beto's box shows his own figures, not ana's period.
    EXPECT_EQ(pantalla->datosCaja().totalVendido, 1000.0);
    for (const auto &p : peticionesA("obtener_entregas_semana.php"))
        EXPECT_TRUE(p.consulta == "vendedor_id=7" || p.consulta == "vendedor_id=8");
    EXPECT_EQ(peticionesA("obtener_entregas_semana.php").back().consulta, "vendedor_id=8");
}

TEST_F(Entregas, TheBoxTakesTheTotalsOfThePeriodLoadThatOvertookItsOwn) {
    // The box's own period load answers first, but a newer one (the tab's)
    // has overtaken it and is still on its way.
    auto propio = retener("obtener_entregas_semana.php", Respuesta::json(kPeriodo));
    // Two holds on the same script, set up in order: propio takes the box's own load and nuevo
    // takes the tab's later one.
    auto nuevo = retener("obtener_entregas_semana.php", Respuesta::json(kPeriodo));
    servidor->olvidarPeticiones();
    // Built directly rather than through abrir, so the requests after olvidarPeticiones are
    // exactly the new screen's.
    pantalla = new CajaDelDiaScreen(usuarioCaja(7, "vendedor", 1, "ana", true));
    mostrar(pantalla);
    ASSERT_TRUE(esperarTodoMenos(*propio));
    pantalla->pestanas()->setCurrentIndex(1);
    ASSERT_TRUE(esperarRetenidas(*nuevo));
    // The older load answers first while the newer one is still held.
    propio->abrir();
    ASSERT_TRUE(esperarTodoMenos(*nuevo));
    nuevo->abrir();
    ASSERT_TRUE(esperarCalma());
    ASSERT_FALSE(pantalla->cargandoEntregas());
    // After both replies, the box still shows the period totals: 5000 sold and 1200.50 in prizes.
    EXPECT_EQ(pantalla->datosCaja().totalVendido, 5000.0);
    EXPECT_EQ(monto("Vendido"), "L. 5,000.00");
    EXPECT_EQ(monto("Premios"), "L. 1,200.50");
}

TEST_F(Entregas, FormCommissionAndAmountDueInCents) {
    struct Caso {
        const char *porcentaje;
        QString venta, premios;
        bool cobra;
        const char *comision, *debe;
    };
    // Commission is the sale times the percentage, rounded to cents; when charged, the amount due
    // is sale − prizes − commission. So 10% of 1000 is 100, and 1000 − 200 − 100 = 700. 8.5% of
    // 2345.67 is 199.38195, shown as 199.38, and 2345.67 − 45.67 − 199.38 = 2100.62. With 7.5% of
    // 501 = 37.575 → 37.58, the due is 463.42. With the switch off, the commission is still shown
    // but not deducted: 1000 − 200 = 800.
    const std::vector<Caso> casos = {
        {"10", "1000", "200", true, "L. 100.00", "L. 700.00"},
        {"7", "1100", "0", true, "L. 77.00", "L. 1,023.00"},
        {"8.5", "2345.67", "45.67", true, "L. 199.38", "L. 2,100.62"},
        // Half a cent rounds up though 501 * 0.075 falls just short of it.
        {"7.5", "501", "0", true, "L. 37.58", "L. 463.42"},
        {"10", "1000", "200", false, "L. 100.00", "L. 800.00"},
        // An emptied sale deducts no earlier commission.
        {"10", "", "50", true, "L. 0.00", "L. -50.00"},
    };
    // A non-automatic draw reply, so the manual sale and prize fields are shown.
    responderJson("obtener_datos_sorteo.php", datosSorteo(0, false));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porcentaje + std::string(" ") + c.venta.toStdString());
        // The totals carry only the payment type and the percentage, and the period has no rows.
        responderJson("obtener_entregas_semana.php",
                      periodo("[]", std::string(R"({"tipo_pago": "comision", "porcentaje_comision": )") + c.porcentaje + "}"));
        // Each case opens its own screen, and cerrar at the end of the loop closes it before the
        // next case.
        abrirAdministrador();
        ASSERT_TRUE(tab()->findChild<QFrame *>(QStringLiteral("ingresoManual"))->isVisible());
        auto *cobra = tab()->findChild<QCheckBox *>(QStringLiteral("cobraComision"));
        ASSERT_TRUE(cobra->isVisible());
        // The order of switch and amounts does not matter.
        cobra->click();
        // The switch starts off and the click above turns it on. The sale is first typed as 1 and
        // later replaced, so the figures must follow every change of either field or the switch.
        teclear("ventaManual", "1");
        teclear("premiosManual", c.premios);
        teclear("ventaManual", c.venta);
        // A second click turns the switch off again for the case that charges no commission.
        if (!c.cobra)
            cobra->click();
        EXPECT_EQ(texto("montoComision"), c.comision);
        EXPECT_EQ(cifra(tab(), "Debe Entregar:")->text(), c.debe);
        cerrar();
    }
}

TEST_F(Entregas, AHalfCentCommissionIsSentAsShown) {
    // 7.5% of 501.00 is 37.575, exactly half a cent.
    responderJson("obtener_entregas_semana.php", periodo("[]", R"({"tipo_pago": "comision", "porcentaje_comision": 7.5})"));
    responderJson("obtener_datos_sorteo.php", datosSorteo(0, false));
    abrirAdministrador();
    teclear("premiosManual", "0");
    teclear("ventaManual", "501.00");
    // Here the switch is turned on only after both figures are typed.
    tab()->findChild<QCheckBox *>(QStringLiteral("cobraComision"))->click();
    EXPECT_EQ(texto("montoComision"), "L. 37.58");
    EXPECT_EQ(cifra(tab(), "Debe Entregar:")->text(), "L. 463.42");
    servidor->olvidarPeticiones();
    tab()->findChild<QPushButton *>(QStringLiteral("registrarEntrega"))->click();
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(peticionesA("registrar_entrega_diaria.php").size(), 1u);
    // The body carries the displayed, rounded 37.58 as a JSON number, not 37.575.
    EXPECT_EQ(json(peticionesA("registrar_entrega_diaria.php")[0].cuerpo)["comision_cobrada"].dump(), "37.58");
}

// An amount whole cents cannot hold fails the load that carried it with that
// load's message; what the screen showed stays, and no figure made of it shows.
TEST_F(Entregas, AnAmountOutOfRangeFailsItsLoad) {
    struct Caso {
        const char *nombre;
        const char *script;
        int pestana;  // the tab whose refresh loads it again
        std::string respuesta;
        QString mensaje;
    };
    // The three cases are an enormous sale in a period row, an enormous negative a_pagar in the
    // totals, and "inf" as the day box's sales. Each message names the field and the value; the
    // day box's message starts with "Error cargando datos" instead of "Error".
    const Caso casos[] = {
        {"a row of the period", "obtener_entregas_semana.php", 1,
         periodo(R"([{"sorteo_id": 1, "fecha": "2026-12-14", "total_vendido": 1e308, "entregado": 0}])",
                 R"({"tipo_pago": "comision", "porcentaje_comision": 10})"),
         QStringLiteral("Error: RangeError: \"total_vendido\" no cabe en centavos: 1e+308")},
        {"the weekly totals", "obtener_entregas_semana.php", 1,
         periodo("[]", R"({"tipo_pago": "comision", "porcentaje_comision": 10, "a_pagar": "-1e308"})"),
         QStringLiteral("Error: RangeError: \"a_pagar\" no cabe en centavos: -1e+308")},
        {"the day box", "resumen_dia.php", 0, cajaAbierta(R"("inf")"),
         QStringLiteral("Error cargando datos: RangeError: \"total_ventas\" no cabe en centavos: inf")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        abrirAdministrador();
        // The refresh button reloads the script of the tab on show, so each case moves to the tab
        // whose script it breaks.
        pantalla->pestanas()->setCurrentIndex(c.pestana);
        ASSERT_TRUE(esperarCalma());
        // Read before the bad reply is set, to check afterwards that the failed load left the
        // shown sale as it was.
        const QString vendido = monto("Vendido");
        responderJson(c.script, c.respuesta);
        servidor->olvidarPeticiones();
        pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->click();
        // The refresh must have requested the broken script once before calm and the checks are
        // taken.
        ASSERT_TRUE(esperarPeticiones(c.script, 1));
        ASSERT_TRUE(esperarCalma());
        EXPECT_TRUE(esperarBarra(c.mensaje)) << barra()->texto().toStdString();
        if (c.pestana == 1) {
            // A failed period load leaves no rows behind.
            EXPECT_TRUE(pantalla->entregas().isEmpty());
        }
        EXPECT_EQ(monto("Vendido"), vendido);
        // No label anywhere on the screen may contain either text, so no figure derived from the
        // broken amount is displayed.
        for (const QLabel *l : pantalla->findChildren<QLabel *>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("2,233,720")) || l->text().contains(QStringLiteral("e+")))
                << l->text().toStdString();
        cerrar();
        // Restores a good reply for the next case: a reply set with responderJson stays in effect
        // across cerrar and the next abrirAdministrador.
        responderJson(c.script, std::string(c.pestana == 1 ? kPeriodo : cajaAbierta()));
    }
}

TEST_F(Entregas, FormRegistrationsAndTheirBodies) {
    responderJson("obtener_entregas_semana.php",
                  periodo("[]", R"({"tipo_pago": "comision", "porcentaje_comision": 7, "deuda_acumulada": 0.01})"));
    responderJson("obtener_datos_sorteo.php", datosSorteo(0, false));
    abrirAdministrador(57, "vero");
    // The accumulated debt of 0.01 is shown to the cent.
    EXPECT_EQ(texto("montoDeuda"), "L. 0.01");
    auto *registrar = tab()->findChild<QPushButton *>(QStringLiteral("registrarEntrega"));
    ASSERT_TRUE(registrar->isEnabled());
    // Only the sale is typed. Registering then shows the message and sends nothing, because this
    // non-automatic draw needs both figures.
    teclear("ventaManual", "1500.5");
    registrar->click();
    EXPECT_TRUE(esperarBarra("Debe ingresar Venta y Premios manualmente"));
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());

    teclear("premiosManual", "100");
    teclear("ventaManual", "1100");
    // Turns the commission on: 7% of 1100 is 77, the comision_cobrada in the body.
    tab()->findChild<QCheckBox *>(QStringLiteral("cobraComision"))->click();
    servidor->olvidarPeticiones();
    registrar->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Entrega registrada: Mañana - 14/12"));
    ASSERT_EQ(peticionesA("registrar_entrega_diaria.php").size(), 1u);
    // The body names the chosen vendor, 57, and the logged-in administrator, 5, as registrado_por.
    // The typed figures go as doubles, 1100.0 and 100.0.
    EXPECT_EQ(peticionesA("registrar_entrega_diaria.php")[0].cuerpo,
              R"({"vendedor_id":57,"sorteo_id":1,"fecha":"2026-12-14","entregado":0.0,"abono":0,"venta_manual":1100.0,)"
              R"("premio_manual":100.0,"comision_cobrada":77.0,"observaciones":"","registrado_por":5})");
    // The period, then the box (which reads the draw again), then the message.
    EXPECT_EQ(orden(), (std::vector<std::string>{"registrar_entrega_diaria.php", "obtener_entregas_semana.php",
                                                 "resumen_dia.php", "obtener_saldo_caja_actual.php",
                                                 "obtener_datos_sorteo.php"}));
    // A successful registration empties the typed sale.
    EXPECT_TRUE(tab()->ventaManual()->text().isEmpty());

    // An automatic point sends no typed figures, whatever the hidden fields hold;
    // a refusal keeps everything and reloads nothing.
    responderJson("obtener_datos_sorteo.php", datosSorteo(1000));
    // The draw is now automatic with 1000 sold, and reselecting draw 0 reloads its figures.
    pantalla->_elegirSorteo(0);
    ASSERT_TRUE(esperarCalma());
    // Typed straight into the field, which an automatic draw keeps hidden.
    tab()->ventaManual()->setText("55");
    // success false is a refusal: the error bar shows, and the registration is the only request
    // made.
    responderJson("registrar_entrega_diaria.php", R"({"success": false})");
    servidor->olvidarPeticiones();
    registrar->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Error"));
    EXPECT_EQ(orden(), std::vector<std::string>{"registrar_entrega_diaria.php"});
    const Json cuerpo = json(peticionesA("registrar_entrega_diaria.php")[0].cuerpo);
    // Both typed figures go as null, and the commission as 0.0, despite the 55 in the hidden
    // field.
    EXPECT_TRUE(cuerpo["venta_manual"].is_null());
    EXPECT_TRUE(cuerpo["premio_manual"].is_null());
    EXPECT_EQ(cuerpo["comision_cobrada"].get<double>(), 0.0);

    // An HTTP 500 reply shows its own message, with the status.
    responderJson("registrar_entrega_diaria.php", "{}", 500);
    registrar->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Error del servidor: 500"));
    EXPECT_TRUE(apoyo::sinNombreAccesible(pantalla).isEmpty()) << apoyo::sinNombreAccesible(pantalla).join("\n").toStdString();
}

TEST_F(Entregas, AutomaticCommissionOnlyWhenItsConditionsHold) {
    struct Caso {
        const char *nombre;
        bool administrador;
        std::string filas;
        double vendido;
        size_t registros;
    };
    // In these cases, a record is expected only for an administrator on a draw with sales, and
    // only when no row of draw 1 on the test day holds a commission or a delivered amount. The
    // draw id given as the text "1" still matches draw 1. A row dated the 13th does not block the
    // record.
    const std::vector<Caso> casos = {
        {"administrator, no delivery yet", true, "[]", 1000, 1},
        {"the vendor's own login", false, "[]", 1000, 0},
        {"a commission already taken, draw id as text", true,
         R"([{"sorteo_id": "1", "fecha": "2026-12-14", "comision_cobrada": 5, "entregado": 0}])", 1000, 0},
        {"an amount already handed in", true, R"([{"sorteo_id": 1, "fecha": "2026-12-14", "comision_cobrada": 0, "entregado": 20}])",
         1000, 0},
        {"a row of another day", true, R"([{"sorteo_id": 1, "fecha": "2026-12-13", "comision_cobrada": 5, "entregado": 0}])", 1000,
         1},
        {"no sales", true, "[]", 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("obtener_entregas_semana.php",
                      periodo(c.filas, R"({"tipo_pago": "comision", "porcentaje_comision": 10})"));
        responderJson("obtener_datos_sorteo.php", datosSorteo(c.vendido, true, 200));
        if (c.administrador)
            abrirAdministrador(32, "rosa");
        else
            abrir(usuarioCaja(32, "vendedor", 1, "rosa", true));
        // Any automatic record and the reloads after it have settled too.
        ASSERT_TRUE(esperarReposo());
        ASSERT_FALSE(pantalla->cargando() || pantalla->cargandoEntregas());
        // Vendor 32 has the switch on in every case, whether or not a record was made.
        EXPECT_TRUE(pantalla->cobraComision());
        // The screen computes this from the draw's figures: 1000 − 200 − 1000/10 = 700; with no
        // sales, 0 − 200 − 0 = −200.
        EXPECT_EQ(pantalla->datosSorteo()["debeEntregar"].get<double>(), c.vendido - 200 - c.vendido / 10);
        const auto registros = peticionesA("registrar_entrega_diaria.php");
        ASSERT_EQ(registros.size(), c.registros);
        if (c.registros) {
            // The automatic record sends null typed figures and, as commission, 10% of 1000:
            // 100.0.
            EXPECT_EQ(registros[0].cuerpo,
                      R"({"vendedor_id":32,"sorteo_id":1,"fecha":"2026-12-14","entregado":0.0,"abono":0,"venta_manual":null,)"
                      R"("premio_manual":null,"comision_cobrada":100.0,"observaciones":"","registrado_por":5})");
        }
        cerrar();
        // Forgetting requests after each case keeps the record count to that case.
        servidor->olvidarPeticiones();
    }
    // A vendor outside the setting keeps the switch off.
    abrirAdministrador(7, "ana");
    EXPECT_FALSE(pantalla->cobraComision());
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());
}

TEST_F(Entregas, OneAutomaticCommissionInFlightAndNoEndlessRepeat) {
    // A percentage of 0 records a commission of 0, which the reloads would
    // otherwise meet as "no delivery yet" again and again.
    responderJson("obtener_entregas_semana.php", periodo("[]", R"({"tipo_pago": "comision", "porcentaje_comision": 0})"));
    responderJson("obtener_datos_sorteo.php", datosSorteo(1000));
    // The opening's record is held while the draw is loaded twice more.
    auto registro = retener("registrar_entrega_diaria.php", Respuesta::json(R"({"success": true})"));
    // Passing the held reply makes the opening wait for everything but the record, which stays
    // open.
    abrirAdministrador(32, "rosa", registro.get());
    // The draw loads counted so far, so the wait below checks for exactly two more.
    const size_t cargas = peticionesA("obtener_datos_sorteo.php").size();
    pantalla->_cargarDatosSorteo();
    pantalla->_cargarDatosSorteo();
    ASSERT_TRUE(esperarPeticiones("obtener_datos_sorteo.php", cargas + 2));
    // Everything else has settled: only the held record is still on its way.
    ASSERT_TRUE(esperarTodoMenos(*registro));
    // Only one record request reached the server, although the draw was loaded twice more while
    // that record was open.
    EXPECT_EQ(registro->llegadas(), 1);
    // Once it is answered, the reloads that follow it record nothing more.
    registro->abrir();
    ASSERT_TRUE(esperarReposo());
    // Still only one record after it is answered, even though a commission of 0 leaves the period
    // looking as if nothing was charged.
    EXPECT_EQ(peticionesA("registrar_entrega_diaria.php").size(), 1u);
    EXPECT_EQ(json(peticionesA("registrar_entrega_diaria.php")[0].cuerpo)["comision_cobrada"].get<double>(), 0.0);
    // A later load of the same draw records it again.
    pantalla->_cargarDatosSorteo();
    EXPECT_TRUE(esperarPeticiones("registrar_entrega_diaria.php", 2));
}

TEST_F(Entregas, NoAutomaticCommissionWhileThePeriodRowsAreUnknown) {
    // The draw has its record in the period: nothing is due while that is known.
    const std::string conRegistro = periodo(R"([{"sorteo_id": 1, "fecha": "2026-12-14", "comision_cobrada": 5, "entregado": 0}])",
                                            R"({"tipo_pago": "comision", "porcentaje_comision": 10})");
    // The period row for draw 1 on the test day holds a commission of 5, so opening records
    // nothing.
    responderJson("obtener_entregas_semana.php", conRegistro);
    responderJson("obtener_datos_sorteo.php", datosSorteo(1000));
    abrirAdministrador(32, "rosa");
    ASSERT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());

    // The refresh empties the rows; the draw loads while they are on their way.
    auto carga = retener("obtener_entregas_semana.php", Respuesta::json(conRegistro));
    // The refresh clears the rows, then the draw load runs while the held period is still out; no
    // record is made in that gap.
    pantalla->_recargarEntregasSemana();
    pantalla->_cargarDatosSorteo();
    ASSERT_TRUE(esperarTodoMenos(*carga));
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());
    carga->abrir();
    ASSERT_TRUE(esperarReposo());

    // The period's load fails; the next draw load does not take the rows for empty.
    responderJson("obtener_entregas_semana.php", "{}", 500);
    // A failed reload (HTTP 500) leaves the rows unknown, and the next draw load still records
    // nothing.
    pantalla->_recargarEntregasSemana();
    ASSERT_TRUE(esperarReposo());
    pantalla->_cargarDatosSorteo();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());

    // Once the rows are read again without the record, it is recorded.
    responderJson("obtener_entregas_semana.php", periodo("[]", R"({"tipo_pago": "comision", "porcentaje_comision": 10})"));
    // Only a period read successfully without the draw's row lets the next draw load record.
    pantalla->_recargarEntregasSemana();
    ASSERT_TRUE(esperarReposo());
    pantalla->_cargarDatosSorteo();
    EXPECT_TRUE(esperarPeticiones("registrar_entrega_diaria.php", 1));
}

TEST_F(Entregas, TheFormRecordsOnlyOverItsDrawsLoadedFigures) {
    abrirAdministrador();
    QPushButton *registrar = tab()->botonRegistrar();
    ASSERT_TRUE(registrar->isEnabled());
    servidor->olvidarPeticiones();
    // While the draw's figures load, and after their load failed, the button
    // and the form's own call send nothing.
    auto carga = retener("obtener_datos_sorteo.php", Respuesta::json(datosSorteo(1850.5, true, 400)));
    // During the held draw load, the button is disabled, and the direct call to
    // _registrarEntregaDiaria sends nothing, as the final empty check confirms.
    pantalla->_cargarDatosSorteo();
    ASSERT_TRUE(esperarTodoMenos(*carga));
    EXPECT_FALSE(registrar->isEnabled());
    pantalla->_registrarEntregaDiaria();
    carga->abrir();
    ASSERT_TRUE(esperarReposo());
    // Enabled again once the figures have arrived.
    EXPECT_TRUE(registrar->isEnabled());
    responderJson("obtener_datos_sorteo.php", "{}", 500);
    // A failed draw load (HTTP 500) disables the button again, and the direct call after it is
    // refused too.
    pantalla->_cargarDatosSorteo();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(registrar->isEnabled());
    pantalla->_registrarEntregaDiaria();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());
}

TEST_F(Entregas, ADeliveryHoldsThePickersOnItsVendorUntilItHasReloaded) {
    abrirAdministrador();
    auto *puntos = pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"));
    auto *usuarios = pantalla->findChild<QComboBox *>(QStringLiteral("comboUsuario"));
    ASSERT_TRUE(puntos->isEnabled() && usuarios->isEnabled());
    servidor->olvidarPeticiones();
    auto registro = retener("registrar_entrega_diaria.php", Respuesta::json(R"({"success": true})"));
    // While the registration is held, both pickers are disabled, so the vendor cannot change under
    // the pending write.
    tab()->botonRegistrar()->click();
    ASSERT_TRUE(esperarTodoMenos(*registro));
    EXPECT_FALSE(puntos->isEnabled());
    EXPECT_FALSE(usuarios->isEnabled());
    // Set up before the write is released, so the reload that follows the write is held too.
    auto recarga = retener("obtener_entregas_semana.php", Respuesta::json(kPeriodo));
    registro->abrir();
    // Still held while the period of the vendor it was sent for reloads.
    ASSERT_TRUE(esperarTodoMenos(*recarga));
    EXPECT_FALSE(usuarios->isEnabled());
    recarga->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(puntos->isEnabled());
    EXPECT_TRUE(usuarios->isEnabled());
    ASSERT_EQ(peticionesA("registrar_entrega_diaria.php").size(), 1u);
    // That reload was for vendor 7, the vendor the delivery was sent for.
    EXPECT_EQ(peticionesA("obtener_entregas_semana.php").at(0).consulta, "vendedor_id=7");
}

TEST_F(Entregas, AbrirCajaWaitsForItsDrawSchedulesAndOpensOneBox) {
    responderJson("resumen_dia.php", kCajaCerrada);
    responderJson("aperturar_caja.php", R"({"success": true})");
    responderJson("generar_planilla_independiente.php", R"({"success": true, "total_sorteos": 21})");
    // kCajaCerrada leaves the box closed for this seller on point 2.
    abrir(usuarioCaja(20, "vendedor", 2, "luis", true));
    auto *monto = porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura");
    monto->setText("150");
    QPushButton *abrirCaja = boton("Abrir Caja");
    // The schedule reads so far, to check that the click adds exactly one.
    const size_t horarios = peticionesA("horarios_sorteo.php").size();
    auto carga = retener("horarios_sorteo.php", Respuesta::json(R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1}])"));
    abrirCaja->click();
    ASSERT_TRUE(esperarTodoMenos(*carga));
    // A second click or Enter meanwhile opens no second dialog.
    EXPECT_FALSE(abrirCaja->isEnabled());
    QTest::mouseClick(abrirCaja, Qt::LeftButton);
    QTest::keyClick(monto, Qt::Key_Return);
    carga->abrir();
    QPointer<QDialog> d = esperarDialogo("dialogoPeriodoIndependiente");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(esperarReposo());
    // Exactly one more schedule read, from the first click.
    EXPECT_EQ(peticionesA("horarios_sorteo.php").size(), horarios + 1);
    // The button stays disabled while the dialog is open.
    EXPECT_FALSE(abrirCaja->isEnabled());
    d->findChild<QPushButton *>(QStringLiteral("aperturarCaja"))->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    EXPECT_TRUE(esperarBarra("Caja aperturada. Planilla de 21 sorteos generada"));
    int dialogos = 0;
    // Counts the visible dialogs with that name after this one has closed; zero means no second
    // dialog was left open.
    for (QDialog *x : pantalla->findChildren<QDialog *>(QStringLiteral("dialogoPeriodoIndependiente")))
        dialogos += x->isVisible();
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(peticionesA("aperturar_caja.php").size(), 1u);
    EXPECT_EQ(peticionesA("generar_planilla_independiente.php").size(), 1u);
}

TEST_F(Entregas, OpeningWithASalesPeriod) {
    // Four draws, one of them inactive. The dialog offers only the active three, so the start
    // combo holds three entries.
    responderJson("horarios_sorteo.php", R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1},
        {"id": 4, "hora": "18:00", "nombre": "Especial", "activo": 0},
        {"id": 2, "hora": "15:00", "nombre": "Tarde", "activo": 1},
        {"id": 3, "hora": "21:00", "nombre": "Noche", "activo": 1}])");
    responderJson("resumen_dia.php", kCajaCerrada);
    responderJson("aperturar_caja.php", R"({"success": true})");
    responderJson("generar_planilla_independiente.php", R"({"success": true, "total_sorteos": 21})");
    abrirAdministrador(20, "luis");
    pantalla->pestanas()->setCurrentIndex(0);
    auto *monto = porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura");
    // A non-numeric amount is rejected with a message. The 0 typed next is accepted and sent as
    // 0.0.
    monto->setText("abc");
    boton("Abrir Caja")->click();
    EXPECT_TRUE(esperarBarra("Ingrese un monto válido"));

    monto->setText("0");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());  // the draws the dialog offers have been read
    auto *d = static_cast<caja::DialogoPeriodoIndependiente *>(esperarDialogo("dialogoPeriodoIndependiente"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("sorteoInicial"))->count(), 3);
    struct Caso {
        int inicio;
        QDate fin;
        qint64 sorteoFinal;
    };
    // Seven days of three draws give 21. Starting at index 0 fills through the third draw six days
    // later, kHoy + 6, the 20th. Starting at index 1 or 2 pushes the end to kHoy + 7, on draws 1
    // and 2.
    for (const Caso &c : {Caso{1, kHoy.addDays(7), 1}, Caso{2, kHoy.addDays(7), 2}, Caso{0, kHoy.addDays(6), 3}}) {
        d->cambiarSorteoInicial(c.inicio);
        EXPECT_EQ(d->fechaFinal(), c.fin);
        EXPECT_EQ(d->sorteoFinal().id, c.sorteoFinal);
        EXPECT_EQ(d->totalSorteos(), 21);
    }
    // The loop left index 0 selected, so the label shows that case's end date, Sunday the 20th,
    // with its Spanish weekday.
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("fechaFinal"))->text(), "domingo, 20/12/2026");
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("estadoPeriodo"))->text(), "✔ Periodo válido - 21 sorteos");
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("vendedorPeriodo"))->text(), "Vendedor: luis");
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join("\n").toStdString();
    // Moving the start a week on moves the end a week on. The start is then set back to the test
    // day for the body checked below.
    d->cambiarFechaInicial(QDate(2026, 12, 21));
    EXPECT_EQ(d->fechaFinal(), QDate(2026, 12, 27));
    d->cambiarFechaInicial(kHoy);
    servidor->olvidarPeticiones();
    // The box is reported open for the reloads that follow the opening.
    responderJson("resumen_dia.php", cajaAbierta());
    QPointer<QDialog> dialogo(d);
    d->findChild<QPushButton *>(QStringLiteral("aperturarCaja"))->click();
    ASSERT_TRUE(esperarFinDialogo(dialogo));
    EXPECT_TRUE(esperarBarra("Caja aperturada. Planilla de 21 sorteos generada"));
    ASSERT_EQ(peticionesA("aperturar_caja.php").size(), 1u);
    // monto_inicial is 0.0 from the "0" typed. The period body runs from the 14th to the 20th,
    // over draws 1 to 3, as set by the last case.
    EXPECT_EQ(peticionesA("aperturar_caja.php")[0].cuerpo, R"({"monto_inicial":0.0,"usuario_id":20,"punto_venta_id":1})");
    EXPECT_EQ(peticionesA("generar_planilla_independiente.php")[0].cuerpo,
              R"({"vendedor_id":20,"punto_venta_id":1,"fecha_inicio":"2026-12-14","fecha_fin":"2026-12-20",)"
              R"("sorteo_inicial_id":1,"sorteo_final_id":3})");
    // Opening first, then the sheet, then the box reload; the period is the last script read.
    EXPECT_EQ(orden().at(0), "aperturar_caja.php");
    EXPECT_EQ(orden().at(1), "generar_planilla_independiente.php");
    EXPECT_EQ(orden().at(2), "resumen_dia.php");
    EXPECT_EQ(orden().back(), "obtener_entregas_semana.php");
    // A successful opening clears the amount field.
    EXPECT_TRUE(monto->text().isEmpty());
}

TEST_F(Entregas, OpenedBoxWithAFailedSheetShowsTheBoxOpen) {
    responderJson("resumen_dia.php", kCajaCerrada);
    responderJson("aperturar_caja.php", R"({"success": true})");
    // The sheet fails with HTTP 500 after the opening has succeeded.
    responderJson("generar_planilla_independiente.php", "{}", 500);
    abrir(usuarioCaja(20, "vendedor", 2, "luis", true));
    porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->setText("150");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());
    QPointer<QDialog> d = esperarDialogo("dialogoPeriodoIndependiente");
    ASSERT_NE(d, nullptr);
    responderJson("resumen_dia.php", cajaAbierta());
    d->findChild<QPushButton *>(QStringLiteral("aperturarCaja"))->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    // The message wraps the server error and shows as an error, yet the box is shown open.
    EXPECT_TRUE(esperarBarra("Error: Exception: Error del servidor: 500"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_TRUE(esperarCalma());
    EXPECT_TRUE(pantalla->cajaAbierta());
    // The 150 typed goes as 150.0, with this seller's point 2.
    EXPECT_EQ(peticionesA("aperturar_caja.php")[0].cuerpo, R"({"monto_inicial":150.0,"usuario_id":20,"punto_venta_id":2})");

    // A refused opening generates nothing.
    cerrar();
    servidor->olvidarPeticiones();
    responderJson("resumen_dia.php", kCajaCerrada);
    // A refused opening carries the server's error text into the message, and the sheet is never
    // requested.
    responderJson("aperturar_caja.php", R"({"success": false, "error": "Ya tiene caja abierta"})");
    abrir(usuarioCaja(20, "vendedor", 2, "luis", true));
    porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->setText("150");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());
    d = esperarDialogo("dialogoPeriodoIndependiente");
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton *>(QStringLiteral("aperturarCaja"))->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    EXPECT_TRUE(esperarBarra("Error: Exception: Ya tiene caja abierta"));
    EXPECT_TRUE(peticionesA("generar_planilla_independiente.php").empty());
}

TEST_F(Entregas, FormFollowsBoxDrawsRoleAndWidth) {
    struct Caso {
        const char *nombre;
        bool abierta;
        bool conSorteos;
        int ancho;
        bool aLoAncho;        // date and draw side by side
        const char *pista;    // nullptr: no hint
    };
    // A closed box hides the form and shows the notice. An inactive only draw disables the button,
    // hides the draw summary and shows the hint. The 599 and 600 widths bracket the point where
    // date and draw stop sharing a row.
    const std::vector<Caso> casos = {
        {"closed box", false, true, 1280, true, nullptr},
        {"no active draw", true, false, 1280, true, "Seleccione un sorteo primero"},
        {"599 wide", true, true, 599, false, nullptr},
        {"600 wide", true, true, 600, true, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("resumen_dia.php", c.abierta ? cajaAbierta() : kCajaCerrada);
        responderJson("horarios_sorteo.php", c.conSorteos ? R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1}])"
                                                          : R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 0}])");
        responderJson("puntos_venta.php", puntosVenta(true));
        // The second argument of abrir is the window width, which the qWaitFor below waits for.
        abrir(usuarioCaja(5, "administrador"), c.ancho);
        pantalla->pestanas()->setCurrentIndex(1);
        ASSERT_TRUE(esperarReposo());
        ASSERT_FALSE(pantalla->cargando() || pantalla->cargandoEntregas());
        // The window must reach the requested width before the layout is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->width() == c.ancho; }));
        disponerAhora(pantalla);
        auto *aviso = tab()->findChild<QLabel *>(QStringLiteral("avisoCajaCerrada"));
        auto *registrar = tab()->findChild<QPushButton *>(QStringLiteral("registrarEntrega"));
        EXPECT_EQ(aviso->isVisible(), !c.abierta);
        EXPECT_EQ(registrar->isVisible(), c.abierta);
        if (c.abierta) {
            EXPECT_EQ(registrar->isEnabled(), c.conSorteos);
            EXPECT_EQ(tab()->findChild<QFrame *>(QStringLiteral("resumenSorteo"))->isVisible(), c.conSorteos);
            auto *pista = tab()->findChild<QLabel *>(QStringLiteral("pistaRegistro"));
            EXPECT_EQ(pista->isVisible(), c.pista != nullptr);
            if (c.pista) {
                EXPECT_EQ(pista->text(), QString::fromUtf8(c.pista));
            }
            auto *fecha = tab()->findChild<QPushButton *>(QStringLiteral("fechaSorteo"));
            auto *sorteo = tab()->findChild<QComboBox *>(QStringLiteral("comboSorteo"));
            const int yFecha = fecha->mapTo(tab(), QPoint()).y();
            const int ySorteo = sorteo->mapTo(tab(), QPoint()).y();
            // The draw combo starting above the bottom of the date button means both sit on one
            // row; otherwise they are stacked.
            EXPECT_EQ(ySorteo < yFecha + fecha->height(), c.aLoAncho) << yFecha << " " << ySorteo;
        }
        cerrar();
    }
}

TEST_F(Entregas, ARegistrationThatMayHaveBeenStoredReloadsBeforeTheUserRepeatsIt) {
    abrirAdministrador();
    // The write's reply is held past its limit; only the write runs on the
    // shortened limit, the reloads after it on their own.
    auto registro = retener("registrar_entrega_diaria.php", Respuesta::json(R"({"success": true})"));
    servidor->olvidarPeticiones();
    servidor::fijarEscalaDeLimites(0.02);  // 10 s become 0.2 s
    tab()->findChild<QPushButton *>(QStringLiteral("registrarEntrega"))->click();
    // Restored right after the click, so the reloads triggered later run on the normal limit.
    servidor::fijarEscalaDeLimites(1.0);
    ASSERT_TRUE(esperarReposo());  // the write gave up and the reloads after it are done
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return barra()->visibleAhora() && barra()->texto().startsWith("Timeout: El servidor tardó mucho en responder ");
    }, 5000)) << barra()->texto().toStdString();
    // The timed-out write is reported as information, not as an error, and the period and the box
    // are read again afterwards.
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Info);
    // The period and the box were read again after the failed write.
    const auto o = orden();
    ASSERT_GE(o.size(), 3u);
    EXPECT_EQ(o[0], "registrar_entrega_diaria.php");
    EXPECT_EQ(o[1], "obtener_entregas_semana.php");
    EXPECT_EQ(o[2], "resumen_dia.php");
    // Releases the held reply so it does not stay open after the test.
    registro->abrir();
}

TEST_F(Entregas, ARowDeliveryFromTheTableReloadsThePeriodThenTheBox) {
    // One row for draw 1 with 1000 sold, 500 due and nothing delivered, under a 7% commission.
    responderJson("obtener_entregas_semana.php",
                  periodo(R"([{"id": 501, "fecha": "2026-12-14", "sorteo_id": 1, "sorteo_nombre": "Mañana",
                               "sorteo_hora": "11:00", "total_vendido": 1000, "debe_entregar": 500, "entregado": 0}])",
                          R"({"tipo_pago": "comision", "porcentaje_comision": 7})"));
    responderJson("obtener_datos_sorteo.php", datosSorteo(0));
    abrirAdministrador();
    ASSERT_NE(tab()->tabla(), nullptr);
    // The form's switch decides the row's commission.
    tab()->findChild<QCheckBox *>(QStringLiteral("cobraComision"))->click();
    servidor->olvidarPeticiones();
    // Opens the registration dialog for the first period row directly.
    tab()->tabla()->_mostrarDialogoRegistrarEntrega(pantalla->entregas().at(0));
    QPointer<QDialog> d = esperarDialogo(QStringLiteral("dialogoRegistrarEntrega"));
    ASSERT_NE(d, nullptr);
    auto *monto = d->findChild<QLineEdit *>(QStringLiteral("montoEntregado"));
    monto->setText("450");
    porNombre<QPushButton>(d, "Registrar")->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora() && barra()->texto().startsWith("Entrega de L. 450.00"); }));
    ASSERT_FALSE(pantalla->cargandoEntregas() || pantalla->cargando());
    const auto o = orden();
    ASSERT_GE(o.size(), 3u);
    EXPECT_EQ(o[0], "registrar_entrega_diaria.php");
    EXPECT_EQ(o[1], "obtener_entregas_semana.php");
    EXPECT_EQ(o[2], "resumen_dia.php");
    const Json cuerpo = json(peticionesA("registrar_entrega_diaria.php").at(0).cuerpo);
    EXPECT_EQ(cuerpo["entregado"].get<double>(), 450.0);
    // The commission comes from the row's 1000 sold, not from the draw's 0, and is dumped as 70.0.
    EXPECT_EQ(cuerpo["comision_cobrada"].dump(), "70.0");
    EXPECT_EQ(cuerpo["registrado_por"], 5);
}
