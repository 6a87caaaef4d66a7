// The sales registry and its sale dialog.
#include "Accesibilidad.h"
#include "ApoyoAfiliados.h"

#include "afiliados/DialogoRegistroVenta.h"
#include "afiliados/ListaTarjetas.h"
#include "afiliados/RegistroVentasScreen.h"
#include "platform/Reloj.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace apoyo;
using namespace afiliados;

namespace {

// Builds the vendor the dialogs are opened for, always id 11 and "José". bloqueado is the blocked
// flag as a number, and balance and debt limit default to 0.
VendedorAfiliado vendedorDe(qint64 bloqueado, double saldo = 0, double limiteDeuda = 0) {
    VendedorAfiliado v;
    v.id = 11;
    v.nombre = "José";
    v.bloqueado = bloqueado;
    v.saldoActual = saldo;
    v.limiteDeuda = limiteDeuda;
    return v;
}

// Replaces a field's whole text by selecting and deleting it and then typing key by key, so the
// dialog receives the change as typed input, one edit per character.
void teclear(QLineEdit *e, const QString &texto) {
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
}

}  // namespace

// Which figure follows which, as the user types.
TEST(DialogoVenta, CalculatedFiguresFollowTheEditSequence) {
    struct Paso {
        const char *campo;
        const char *texto;
    };
    // Each case types its steps in order into fields found by name, then reads the four figures.
    // Typed fields keep the text as entered ("750"), while derived ones show two decimals. In the
    // second case owed is 1000 - 200 = 800, missing is 800 - 750 = 50 and pending is 50 - 20 paid
    // on debt = 30.
    struct Caso {
        const char *nombre;
        std::vector<Paso> pasos;
        const char *debe, *entregado, *falto, *pendiente;
    } casos[] = {
        {"sold and prizes hand everything in", {{"Monto Vendido *", "1000"}, {"Premios *", "200"}}, "800.00", "800.00", "0.00", "0.00"},
        {"handed in makes the missing follow",
         {{"Monto Vendido *", "1000"}, {"Premios *", "200"}, {"Abono Deuda", "20"}, {"Entregado *", "750"}},
         "800.00", "750", "50.00", "30.00"},
        {"then the missing makes the handed in follow",
         {{"Monto Vendido *", "1000"}, {"Premios *", "200"}, {"Abono Deuda", "20"}, {"Entregado *", "750"}, {"Faltó *", "30"}},
         "800.00", "770.00", "30", "10.00"},
        {"missing above what is owed", {{"Monto Vendido *", "100"}, {"Faltó *", "150"}}, "100.00", "-50.00", "150", "150.00"},
        {"sold changed after the handed in", {{"Monto Vendido *", "100"}, {"Entregado *", "60"}, {"Monto Vendido *", "200"}},
         "200.00", "60", "140.00", "140.00"},
    };
    QWidget padre;
    // Typing 30 as missing in the third case turns handed in into 800 - 30 = 770 and pending into
    // 30 - 20 = 10. Missing 150 on an owed 100 gives handed in -50. In the last case the handed-in
    // 60 stays as typed when sold becomes 200, so missing follows as 200 - 60 = 140.
    for (const auto &c : casos) {
        // A fresh dialog per case, for a vendor who is not blocked, with no draws and no sale to
        // edit, so no figure carries over from the case before.
        DialogoRegistroVenta d(vendedorDe(0), {}, std::nullopt, &padre);
        for (const Paso &p : c.pasos)
            teclear(porNombre<QLineEdit>(&d, p.campo), p.texto);
        EXPECT_EQ(d.debe()->text(), c.debe) << c.nombre;
        EXPECT_EQ(d.entregado()->text(), c.entregado) << c.nombre;
        EXPECT_EQ(d.falto()->text(), c.falto) << c.nombre;
        EXPECT_EQ(d.pendiente()->text(), c.pendiente) << c.nombre;
    }
    // A negative handed-in amount reads red in the summary and still passes the balance check.
    DialogoRegistroVenta d(vendedorDe(0), {}, std::nullopt, &padre);
    // Sold 100 and missing 150 give a handed-in amount of 100 - 150 = -50.
    teclear(d.vendido(), "100");
    teclear(d.falto(), "150");
    EXPECT_TRUE(d.findChild<QLabel *>("resumenEntregado")->styleSheet().contains("#D32F2F"));
    EXPECT_EQ(d.findChild<QLabel *>("resumenEntregado")->text(), "L -50.00");
    EXPECT_TRUE(d.findChild<QLabel *>("resumenFalto")->styleSheet().contains("#D32F2F"));
    // The sold amount is above 0, so that check passes. With no draws in the dialog, the next
    // refusal is the missing draw.
    EXPECT_FALSE(revisarVenta(d.entrada()).rechazo == QString("El monto vendido debe ser mayor a 0"));
    EXPECT_TRUE(revisarVenta(d.entrada()).rechazo == QString("Selecciona un sorteo"));
}

// Passing an existing sale opens the dialog for editing. Its figures are derived at once (owed
// 1000 - 200 = 800, missing 800 - 750 = 50, pending 50 - 20 = 30), there is no draw picker, and
// the save button reads "Guardar".
TEST(DialogoVenta, AnEditOpensWithItsFiguresAndWithoutDraws) {
    VentaVendedorAfiliado v;
    v.montoVendido = 1000;
    v.montoPremios = 200;
    v.montoEntregado = 750;
    v.pagoSaldoAtrasado = 20;
    QWidget padre;
    DialogoRegistroVenta d(vendedorDe(0), {HorarioSorteo{1, QTime(11, 0), "Mañana", 1}}, v, &padre);
    EXPECT_EQ(d.debe()->text(), "800.00");
    EXPECT_EQ(d.falto()->text(), "50.00");
    EXPECT_EQ(d.pendiente()->text(), "30.00");
    EXPECT_EQ(d.sorteo(), nullptr);
    EXPECT_EQ(d.windowTitle(), "Editar Venta");
    EXPECT_NE(porNombre<QPushButton>(&d, "Guardar"), nullptr);
}

// Each pasted text replaces the whole field. At most two decimals survive, a leading sign or point
// leaves nothing, text after the first number is cut off, and a trailing point stays as an
// unfinished number.
TEST(DialogoVenta, AmountsKeepOnlyTheirLeadingNumber) {
    struct Caso {
        const char *pegado;
        const char *queda;
    } casos[] = {{"12.345", "12.34"}, {"-5", ""}, {".5", ""}, {"7a9", "7"}, {"1500", "1500"}, {"3.", "3."}};
    QWidget padre;
    DialogoRegistroVenta d(vendedorDe(0), {}, std::nullopt, &padre);
    for (const auto &c : casos) {
        d.premios()->selectAll();
        d.premios()->insert(c.pegado);
        EXPECT_EQ(d.premios()->text(), c.queda) << c.pegado;
    }
    // An empty amount reads as 0, and a signed summary text reads back as its negative value.
    EXPECT_EQ(_toDouble(""), 0);
    EXPECT_EQ(_toDouble("-50.00"), -50);
}

// Refusals come out in a fixed order, so each case isolates one rule by passing the ones before
// it.
TEST(DialogoVenta, SaveChecksInTheirOrder) {
    const QString inconsistencia = "❌ Inconsistencia en cálculos\n\nLa ecuación debe cumplirse:\nDebe Entregar = Entregado + Faltó\n"
                                   "L800.00 = L700.00 + L50.00";
    const QString bloqueado = "⚠️ VENDEDOR BLOQUEADO\n\nSolo puede registrar pagos de deuda:\n• Venta debe ser L0\n"
                              "• Premios debe ser L0\n• Debe ingresar un pago de deuda mayor a L0";
    struct Caso {
        const char *nombre;
        // The fields in order are sold, prizes, handed in, missing and debt payment. In these
        // cases the last flag marks a blocked vendor, the sixth says a draw is required and the
        // seventh that one is picked.
        EntradaVenta e;
        std::optional<QString> rechazo;
        bool confirmar;
    } casos[] = {
        {"unbalanced", {1000, 200, 700, 50, 0, true, true, false}, inconsistencia, false},
        {"a cent apart passes", {1000, 200, 750, 49.99, 0, true, true, false}, std::nullopt, false},
        {"blocked with a sale", {100, 0, 100, 0, 50, true, true, true}, bloqueado, false},
        {"blocked without a payment", {0, 0, 0, 0, 0, true, true, true}, bloqueado, false},
        {"blocked paying asks first", {0, 0, 0, 0, 50, false, false, true}, std::nullopt, true},
        {"blocked paying, no draw: asked, then refused", {0, 0, 0, 0, 50, true, false, true}, QString("Selecciona un sorteo"), true},
        {"nothing sold comes before the draw", {0, 0, 0, 0, 0, true, false, false}, QString("El monto vendido debe ser mayor a 0"), false},
        {"no draw", {10, 0, 10, 0, 0, true, false, false}, QString("Selecciona un sorteo"), false},
        {"an edit needs no draw", {10, 0, 10, 0, 0, false, false, false}, std::nullopt, false},
    };
    // Owed 1000 - 200 = 800 against 700 + 50 = 750 is refused with both sides in the text, while
    // 750 + 49.99 = 799.99, a cent short, passes. A blocked vendor is refused for any sale or
    // prize, or for no debt payment. A payment alone asks for confirmation, and the confirmation
    // flag stays set even when the missing draw then refuses the save.
    for (const auto &c : casos) {
        const RevisionVenta r = revisarVenta(c.e);
        EXPECT_EQ(r.rechazo, c.rechazo) << c.nombre;
        EXPECT_EQ(r.confirmarPago, c.confirmar) << c.nombre;
    }
    // The balance after is balance minus payment, and the vendor stays blocked only while that
    // stays above the limit. So 600 - 100 = 500 reaches the limit of 500 and unblocks, 600 - 50 =
    // 550 stays blocked, and 600 - 100.01 = 499.99 unblocks.
    struct Pronostico {
        double saldo, abono, limite, despues;
        bool sigue;
    } pronosticos[] = {{600, 100, 500, 500, false}, {600, 50, 500, 550, true}, {600, 100.01, 500, 499.99, false}};
    for (const auto &p : pronosticos) {
        const PronosticoPago r = pronosticarPago(p.saldo, p.abono, p.limite);
        EXPECT_DOUBLE_EQ(r.saldoDespues, p.despues);
        EXPECT_EQ(r.sigueBloqueado, p.sigue) << p.abono;
    }
}

// The clock is fixed at 2026-12-02 10:15 so that "today" in the request bodies is known. TearDown
// clears it before the base fixture tears down.
class RegistroVentas : public ConAfiliados {
protected:
    void SetUp() override {
        ConAfiliados::SetUp();
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 2), QTime(10, 15)); });
    }
    void TearDown() override {
        reloj::fijar({});
        ConAfiliados::TearDown();
    }
    // Shows a new registry screen and waits until its whole chain of loads has settled with sales
    // present.
    RegistroVentasScreen *abrir() {
        auto *p = new RegistroVentasScreen;
        mostrar(p);
        // The draw schedules load beside the chain of selections.
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(!p->ventas().isEmpty() && quieta(p));
        return p;
    }
    // True when no coordinator, vendor or sales load is pending.
    static bool quieta(RegistroVentasScreen *p) {
        return !p->cargandoCoordinadores() && !p->cargandoVendedores() && !p->cargandoVentas();
    }
    // Waits until every request has settled; the screen is idle then.
    bool calma(RegistroVentasScreen *p) { return esperarReposo() && quieta(p); }
    // Today's date in the form the request bodies carry.
    QString hoy() const { return reloj::hoy().toString("yyyy-MM-dd"); }
};

// Opening selects coordinator 1 and vendor 10, asks for active vendors only and for today's sales,
// and makes one request each for schedules, the sales list and the summary.
TEST_F(RegistroVentas, StartChainSelectsTheFirstCoordinatorVendorAndToday) {
    auto *p = abrir();
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 1);
    EXPECT_EQ(p->vendedorSeleccionado()->id, 10);
    EXPECT_EQ(p->horarios().size(), 3);
    EXPECT_EQ(peticionesA("horarios_sorteo_list.php").size(), 1u);
    const auto vendedores = cuerpos("vendedores_afiliados_crud.php", "listar");
    ASSERT_EQ(vendedores.size(), 1u);
    EXPECT_EQ(vendedores[0]["incluir_inactivos"], Json(false));
    const auto ventas = cuerpos("ventas_vendedores_crud.php", "listar_por_vendedor");
    ASSERT_EQ(ventas.size(), 1u);
    EXPECT_EQ(ventas[0]["fecha_inicio"], Json(hoy().toStdString()));
    EXPECT_EQ(ventas[0]["fecha_fin"], Json(hoy().toStdString()));
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "resumen_vendedor"), 1u);
    ASSERT_TRUE(p->resumen());
    EXPECT_EQ(p->resumen()->totalVendido, 1850);
    EXPECT_EQ(p->findChild<QLabel *>("resumen Saldo Pendiente")->text(), "L30.00");
    // The sale cards, in order.
    auto *lista = p->findChild<ListaTarjetas *>("Lista de ventas");
    // The first card carries the debt payment and the note in its accessible name; the second had
    // no payment, so that line is left out.
    ASSERT_EQ(lista->modelo()->filas().size(), 2);
    EXPECT_TRUE(lista->modelo()->fila(0).nombreAccesible.contains("Pago saldo atrasado: L20.00"));
    EXPECT_TRUE(lista->modelo()->fila(0).nombreAccesible.contains("Entregó en dos partes"));
    EXPECT_FALSE(lista->modelo()->fila(1).nombreAccesible.contains("Pago saldo atrasado"));
    EXPECT_TRUE(porNombre<QPushButton>(p, "Nueva Venta")->isVisible());
    // Every widget under the navigator must have an accessible name; a failure lists the ones
    // without.
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
}

// Widths above 1200 are desktop, 601 to 1200 tablet, and 600 and below narrow.
TEST_F(RegistroVentas, LayoutsByWidth) {
    EXPECT_EQ(disposicionRegistro(1201), DisposicionRegistro::Escritorio);
    EXPECT_EQ(disposicionRegistro(1200), DisposicionRegistro::Tableta);
    EXPECT_EQ(disposicionRegistro(601), DisposicionRegistro::Tableta);
    EXPECT_EQ(disposicionRegistro(600), DisposicionRegistro::Estrecha);
    auto *p = abrir();
    nav->resize(560, 800);
    // The layout follows the resize rather than the call itself, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->disposicion() == DisposicionRegistro::Estrecha; }));
    // Only the narrow vendor list marks the blocked vendor.
    QComboBox *estrecho = nullptr;
    // More than one combo carries the accessible name "Vendedor"; the visible one is taken.
    for (auto *c : p->findChildren<QComboBox *>())
        if (c->accessibleName() == "Vendedor" && c->isVisible())
            estrecho = c;
    ASSERT_NE(estrecho, nullptr);
    // In the narrow list, entry 0 names the coordinator and entry 2 is marked as blocked; the
    // summary card is hidden in this layout.
    EXPECT_TRUE(estrecho->itemText(2).contains("BLOQUEADO"));
    EXPECT_TRUE(estrecho->itemText(0).contains("Coordinador"));
    EXPECT_FALSE(p->findChild<QFrame *>("tarjetaResumen")->isVisible());
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
}

TEST_F(RegistroVentas, CreateAndEditSendTheirOwnBodies) {
    auto *p = abrir();
    p->seleccionarVendedor(1);  // José, not blocked
    ASSERT_TRUE(calma(p));
    p->mostrarDialogoRegistroVenta();
    QDialog *d = esperarDialogo("dialogoRegistroVenta");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    auto *dialogo = static_cast<DialogoRegistroVenta *>(d);
    teclear(dialogo->vendido(), "1000");
    teclear(dialogo->premios(), "200");
    teclear(dialogo->entregado(), "750");
    dialogo->observaciones()->setPlainText("   ");
    // Without a draw the save is refused on the bar, and the dialog stays open for another try.
    pulsar(d, "Registrar");
    EXPECT_TRUE(esperarBarra("Selecciona un sorteo"));
    EXPECT_TRUE(d->isVisible());
    dialogo->sorteo()->setCurrentIndex(1);
    // Requests made so far are dropped, so the counts below see only what this save triggers.
    servidor->olvidarPeticiones();
    pulsar(d, "Registrar");
    EXPECT_TRUE(esperarBarra("Venta registrada correctamente"));
    ASSERT_TRUE(calma(p));
    const auto creadas = cuerpos("ventas_vendedores_crud.php", "crear");
    ASSERT_EQ(creadas.size(), 1u);
    // The body is compared as text, so key order and the float form (1000.0) count. The
    // whitespace-only note is sent as empty, and the draw at index 1 goes as schedule id 2.
    EXPECT_EQ(creadas[0].dump(), R"({"accion":"crear","vendedor_afiliado_id":11,"coordinador_id":1,"horario_sorteo_id":2,"fecha_venta":")"
                                     + hoy().toStdString()
                                     + R"(","monto_vendido":1000.0,"monto_premios":200.0,"monto_entregado":750.0,"pago_saldo_atrasado":0.0,"observaciones":""})");
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "listar_por_vendedor"), 1u);  // the sales reload
    EXPECT_EQ(p->vendedorSeleccionado()->saldoActual, 150);                        // the reply's balance, in place

    // Editing the first loaded sale (id 501) and saving it unchanged sends only its id and
    // figures, without vendor, coordinator, draw or date.
    p->mostrarDialogoRegistroVenta(p->ventas().at(0));
    d = esperarDialogo("dialogoRegistroVenta");
    ASSERT_NE(d, nullptr);
    pulsar(d, "Guardar");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("ventas_vendedores_crud.php", "editar"), 1u);
    const Json editada = cuerpos("ventas_vendedores_crud.php", "editar")[0];
    EXPECT_EQ(editada.dump(), R"({"accion":"editar","id":501,"monto_vendido":1000.0,"monto_premios":200.0,"monto_entregado":750.0,"pago_saldo_atrasado":20.0,"observaciones":"Entregó en dos partes"})");
}

// Ana has balance 600 and limit 500, and a payment for her passes through a confirmation step
// before anything is sent.
TEST_F(RegistroVentas, BlockedVendorMayOnlyPayAfterConfirming) {
    auto *p = abrir();
    p->seleccionarVendedor(2);  // Ana: blocked, balance 600, debt limit 500
    ASSERT_TRUE(calma(p));
    p->mostrarDialogoRegistroVenta();
    auto *d = static_cast<DialogoRegistroVenta *>(esperarDialogo("dialogoRegistroVenta"));
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->findChild<QLabel *>("bandaBloqueado"), nullptr);
    teclear(d->vendido(), "100");
    pulsar(d, "Registrar");
    // The expected refusal is built by the same check, with a blocked vendor and a sale, so its
    // text is not copied here.
    EXPECT_TRUE(esperarBarra(revisarVenta({100, 0, 100, 0, 0, true, false, true}).rechazo.value()));
    teclear(d->vendido(), "0");
    teclear(d->abono(), "100");
    // A draw is picked so that the payment reaches the confirmation instead of the draw refusal.
    d->sorteo()->setCurrentIndex(0);
    pulsar(d, "Registrar");
    QDialog *c = esperarDialogo("dialogoConfirmarPago");
    ASSERT_NE(c, nullptr) << barra()->texto().toStdString();
    EXPECT_TRUE(sinNombreAccesible(c).isEmpty());
    // The balance after is 600 - 100 = 500, within the limit of 500, so the note says the vendor
    // unblocks.
    EXPECT_EQ(c->findChild<QLabel *>("saldoDespues")->text(), "Saldo después del pago: L500.00");
    EXPECT_EQ(c->findChild<QLabel *>("notaPago")->text(), "✅ El vendedor se desbloqueará automáticamente");
    // Cancelling closes only the confirmation; the sale dialog stays open and nothing is sent.
    pulsar(c, "Cancelar");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible(); }));
    EXPECT_TRUE(d->isVisible());
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "crear"), 0u);
    // The cancelled confirmation must be gone from the widget tree, or the wait below could return
    // the old dialog instead of the new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<QDialog *>("dialogoConfirmarPago"); }));
    pulsar(d, "Registrar");
    c = esperarDialogo("dialogoConfirmarPago");
    ASSERT_NE(c, nullptr);
    pulsar(c, "Registrar Pago");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("ventas_vendedores_crud.php", "crear"), 1u);
    EXPECT_EQ(cuerpos("ventas_vendedores_crud.php", "crear")[0]["pago_saldo_atrasado"], Json(100.0));
}

// The sample deletion reply carries the vendor's new flag and balance. They are applied on the
// selected vendor as soon as the message shows, before the sales list has reloaded.
TEST_F(RegistroVentas, DeletionUpdatesTheVendorBeforeTheSalesReload) {
    auto *p = abrir();
    p->seleccionarVendedor(2);  // blocked
    ASSERT_TRUE(calma(p));
    ASSERT_EQ(p->vendedorSeleccionado()->bloqueado, 1);
    servidor->olvidarPeticiones();
    p->confirmarEliminarVenta(p->ventas().at(0));
    QDialog *d = esperarDialogo("dialogoEliminarVenta");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    pulsar(d, "Eliminar");
    EXPECT_TRUE(esperarBarra("Venta eliminada correctamente"));
    EXPECT_EQ(p->vendedorSeleccionado()->bloqueado, 0);
    EXPECT_EQ(p->vendedorSeleccionado()->saldoActual, 80);
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(cuerpos("ventas_vendedores_crud.php", "eliminar")[0]["id"], Json(501));
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "listar_por_vendedor"), 1u);

    // Only a reply with both keys changes the vendor.
    encolarJson("ventas_vendedores_crud.php", R"({"success": true, "message": "Hecho", "bloqueado": 1})");
    p->confirmarEliminarVenta(p->ventas().at(0));
    pulsar(esperarDialogo("dialogoEliminarVenta"), "Eliminar");
    EXPECT_TRUE(esperarBarra("Hecho"));
    // With no balance in the reply, the flag 1 is not applied and the vendor stays unblocked.
    EXPECT_EQ(p->vendedorSeleccionado()->bloqueado, 0);
    // A refused deletion shows its error and reloads nothing.
    ASSERT_TRUE(calma(p));
    servidor->olvidarPeticiones();
    encolarJson("ventas_vendedores_crud.php", R"({"success": false, "error": "No se puede"})");
    p->confirmarEliminarVenta(p->ventas().at(0));
    pulsar(esperarDialogo("dialogoEliminarVenta"), "Eliminar");
    EXPECT_TRUE(esperarBarra("No se puede"));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "listar_por_vendedor"), 0u);
}

// A new selection whose load fails shows nothing of the former one, and its error.
TEST_F(RegistroVentas, AFailedLoadForANewSelectionShowsNoOldData) {
    auto *p = abrir();
    ASSERT_FALSE(p->ventas().isEmpty());
    // Two failures are queued for the sales endpoint, one for the list and one for the summary,
    // which both follow the new selection.
    encolarJson("ventas_vendedores_crud.php", "{}", 500);
    encolarJson("ventas_vendedores_crud.php", "{}", 500);
    p->seleccionarVendedor(1);
    // The former sales and summary are cleared right after the call, before any wait.
    EXPECT_TRUE(p->ventas().isEmpty());
    EXPECT_FALSE(p->resumen());
    // Looked for as it shows: the summary's own failure follows it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->textos().contains("Error al cargar ventas: Error en servidor"); }));
    ASSERT_TRUE(calma(p));
    EXPECT_TRUE(p->ventas().isEmpty());
    EXPECT_FALSE(p->resumen());
    // A 500 with an empty body reads as "Error en servidor". The message is kept both on the
    // screen and in the empty-list label.
    EXPECT_EQ(p->errorVentas(), "Error al cargar ventas: Error en servidor");
    EXPECT_EQ(p->findChild<QLabel *>("vacioVentas")->text(), "Error al cargar ventas: Error en servidor");

    // Another day: the same.
    encolarJson("ventas_vendedores_crud.php", "{}", 500);
    // The list fails while the summary succeeds with empty data. A date change then reloads from
    // the samples and clears the error.
    encolarJson("ventas_vendedores_crud.php", R"({"success": true, "data": {}})");
    p->seleccionarVendedor(0);
    ASSERT_TRUE(calma(p));
    ASSERT_TRUE(p->ventas().isEmpty());
    p->cambiarFecha(QDate(2026, 1, 2));
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(cuerpos("ventas_vendedores_crud.php", "listar_por_vendedor").back()["fecha_inicio"], Json("2026-01-02"));
    EXPECT_EQ(p->ventas().size(), 2);  // the samples answer any day
    EXPECT_TRUE(p->errorVentas().isEmpty());

    // Another coordinator whose team fails to load: no vendor, no sales, the error in the panel.
    encolarJson("vendedores_afiliados_crud.php", R"({"success": false, "error": "Sin equipo"})");
    p->seleccionarCoordinador(1);
    // Picking the coordinator clears the vendors, the selected vendor and the sales before the
    // team reply. The refusal then hides the new-sale button, and the dialog is refused on the
    // bar.
    EXPECT_TRUE(p->vendedores().isEmpty());
    EXPECT_FALSE(p->vendedorSeleccionado());
    EXPECT_TRUE(p->ventas().isEmpty());
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(p->findChild<QLabel *>("notaVendedores")->text(), "Error al cargar vendedores: Sin equipo");
    EXPECT_FALSE(porNombre<QPushButton>(p, "Nueva Venta")->isVisible());
    p->mostrarDialogoRegistroVenta();
    EXPECT_TRUE(esperarBarra("Selecciona un vendedor primero"));
}

// After the forget, the first pick of today loads once and the second pick of the same day adds
// nothing.
TEST_F(RegistroVentas, PickingTheSameDayTwiceLoadsOnce) {
    auto *p = abrir();
    servidor->olvidarPeticiones();
    p->cambiarFecha(reloj::hoy());  // the held value carries the time of opening
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "listar_por_vendedor"), 1u);
    p->cambiarFecha(reloj::hoy());
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(cuantas("ventas_vendedores_crud.php", "listar_por_vendedor"), 1u);
}
