/*
 * Drives the warehouse screens end to end through the PantallaAlmacen fixture: distribution,
 * history, mappings, branch report and layout by window width. A test usually loads the sample
 * replies, opens a screen with abrir and waits for its cargando flag to clear. It then acts
 * through the screen's accessors or underscore methods and checks status-bar text, dialogs and the
 * requests captured by a(script). Dialogs are found by object name and closed with hastaQueSeVaya.
 * esperarReposo lets pending replies land before a test asserts that nothing was sent. Late or
 * lost replies are staged with retener, encolar and cortarCuerpo.
 */
#include "Accesibilidad.h"
#include "ApoyoAlmacen.h"

#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/SucursalReporteScreen.h"
#include "registros/Formatos.h"
#include "servidor/Desenlace.h"
#include "widgets/ConfirmacionDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

using namespace almacen;
using namespace almacen_prueba;

namespace {

// ---------- Distribution ----------------------------------------------------

class Distribucion : public PantallaAlmacen {
protected:
    // Loads the sample replies and opens the screen for an administrator with user id 9 at the
    // given width. It waits up to five seconds for the initial load, so tests start with branches
    // and supplies filled in.
    DistribuirScreen *abrirDistribucion(int ancho = 1250) {
        cargarMuestras();
        auto *p = abrir(new DistribuirScreen(usuarioDe("administrador", 9)), ancho);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        return p;
    }
    // Finds the distribution confirmation by object name and clicks confirm or cancel. It returns
    // null when no dialog appeared, so callers can assert on it.
    ConfirmacionDialog *confirmar(bool si) {
        auto *d = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarDistribucion")));
        if (d)
            (si ? d->botonConfirmar() : d->botonCancelar())->click();
        return d;
    }
};

// Covers the guards before sending: an empty selection warns, only quantities above zero count,
// cancelling sends nothing, and no selected branch warns.
TEST_F(Distribucion, SeleccionNegativasYConfirmacion) {
    auto *p = abrirDistribucion();
    // Only active branches, the first one selected.
    EXPECT_EQ(p->selectorSucursal()->count(), 2);
    EXPECT_EQ(p->sucursalSeleccionada()->nombre, QStringLiteral("Tavendra Centro"));
    // The supply list is requested with activos=1, so only active supplies are offered.
    EXPECT_EQ(a("insumos_crud.php").at(0).consulta, "activos=1");

    p->_distribuir();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Agrega al menos un insumo con cantidad > 0")));
    // Of these five entries, only 2.5 and the trimmed 3 parse to a positive amount. 0, -2 and text
    // are ignored, so the counter reads 2 and the second item is supply 4.
    const std::pair<qint64, const char *> cantidades[] = {{1, "2.5"}, {2, "0"}, {3, "-2"}, {4, " 3 "}, {5, "abc"}};
    for (const auto &[id, texto] : cantidades)
        p->cantidad(id)->setText(QString::fromLatin1(texto));
    EXPECT_EQ(p->contador()->text(), QStringLiteral("2 insumo(s) seleccionados"));
    const auto items = p->_itemsSeleccionados();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].almInsumoId, 4);

    // Index 1 selects the second active branch, which the confirmation text must name.
    p->selectorSucursal()->setCurrentIndex(1);
    p->_distribuir();
    auto *d = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarDistribucion")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(textos(d).contains(QStringLiteral("Se enviarán 2 insumo(s) a Tavendra Norte. ¿Confirmar?")));
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty());
    ASSERT_TRUE(hastaQueSeVaya(d, [d] { d->botonCancelar()->click(); }));
    ASSERT_TRUE(esperarReposo());
    // Cancelling the dialog leaves no request to distribuir.php.
    EXPECT_TRUE(a("distribuir.php").empty());

    // Index -1 clears the selection, which stops the send before any dialog appears.
    p->selectorSucursal()->setCurrentIndex(-1);
    p->_distribuir();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Selecciona una sucursal")));
}

// After a confirmed send, the body carries the trimmed notes and the amount as a double. The
// screen then reloads its branches, clears quantities and notes, and returns to the first branch.
TEST_F(Distribucion, ExitoLimpiaYVuelveALaPrimeraSucursal) {
    auto *p = abrirDistribucion();
    p->selectorSucursal()->setCurrentIndex(0);
    p->cantidad(1)->setText(QStringLiteral("3"));
    p->notas()->setPlainText(QStringLiteral("  Pedido  "));
    p->_distribuir();
    ASSERT_NE(confirmar(true), nullptr);
    EXPECT_TRUE(esperarBarra(QStringLiteral("Distribución registrada exitosamente")));
    ASSERT_EQ(a("distribuir.php").size(), 1u);
    EXPECT_EQ(json(a("distribuir.php").at(0).cuerpo),
              json(R"({"sucursal_id":1,"usuario_id":9,"fecha":"2026-12-14","notas":"Pedido","items":[{"alm_insumo_id":1,"cantidad":3.0}]})"));
    // A second sucursales_crud.php request marks the reload that follows a successful send.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando() && a("sucursales_crud.php").size() == 2; }, 5000));
    EXPECT_TRUE(p->cantidad(1)->text().isEmpty());
    EXPECT_TRUE(p->notas()->toPlainText().isEmpty());
    EXPECT_EQ(p->selectorSucursal()->currentIndex(), 0);
}

// A refusal raises an alert whose text is errores joined by newlines, else error, else a fixed
// unknown-error text. An empty errores list gives an empty text. In every case the form keeps its
// branch, quantities and notes.
TEST_F(Distribucion, NegativasDelServidorConservanLoEscrito) {
    struct Caso {
        const char *respuesta;
        const char *mensaje;
    } const casos[] = {
        {R"({"success": false, "errores": ["Sin stock de Azúcar", "Sin mapeo de Café"]})", "Sin stock de Azúcar\nSin mapeo de Café"},
        {R"({"success": false, "errores": []})", ""},
        {R"({"success": false, "error": "Sucursal inactiva"})", "Sucursal inactiva"},
        {R"({"success": 1})", "Error desconocido"},
    };
    auto *p = abrirDistribucion();
    // The same screen serves every row, so each row also proves the previous refusal left the
    // screen able to send again.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        responderA("distribuir.php", c.respuesta);
        p->selectorSucursal()->setCurrentIndex(1);
        p->cantidad(3)->setText(QStringLiteral("6"));
        p->notas()->setPlainText(QStringLiteral("Urgente"));
        p->_distribuir();
        ASSERT_NE(confirmar(true), nullptr);
        QMessageBox *m = esperarAlerta(QStringLiteral("Error en distribución"));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->text(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(apoyo::faltasDeAccesibilidad(m), QStringList());
        ASSERT_TRUE(hastaQueSeVaya(m, [m] { m->done(QMessageBox::Ok); }));
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(p->cantidad(3)->text(), QStringLiteral("6"));
        EXPECT_EQ(p->notas()->toPlainText(), QStringLiteral("Urgente"));
        EXPECT_EQ(p->selectorSucursal()->currentIndex(), 1);
        // enviando must be clear once the alert is gone, or the next row could not send.
        EXPECT_FALSE(p->enviando());
    }
}

TEST_F(Distribucion, UnEnvioFallidoPideRevisarElHistorial) {
    auto *p = abrirDistribucion();
    // cortarCuerpo drops the reply body midway, so the client sees a failure after the request has
    // already gone out.
    Respuesta cortada = Respuesta::json(R"({"success": true})");
    cortada.cortarCuerpo = true;
    servidor->encolar(ruta("distribuir.php"), cortada);
    p->cantidad(2)->setText(QStringLiteral("10"));
    p->_distribuir();
    ASSERT_NE(confirmar(true), nullptr);
    // Waits for the error-prefixed status message that the lost reply produces.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora() && barra()->texto().startsWith(QStringLiteral("Error: ")); }, 5000));
    // A reply lost halfway may have booked it: the sentence to check before
    // repeating ends the message.
    EXPECT_TRUE(barra()->texto().endsWith(QStringLiteral(". Revisa el historial antes de enviar de nuevo.")));
    // Held until the reload it started has answered.
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->enviando(); }));
    // The send button returns and the quantity is kept, so the user can retry after checking.
    EXPECT_TRUE(p->botonDistribuir()->isVisible());
    EXPECT_EQ(p->cantidad(2)->text(), QStringLiteral("10"));
}

// A write whose screen says its own word to check before repeating, its
// reply lost halfway: the message is one warning, ending as the screen's own
// sentence ends, never followed by the general one.
class AvisoPropio;

// Names a screen write, the fixture method that triggers it with a given reply and returns the
// message shown, and the exact text expected.
struct CasoAvisoPropio {
    const char *nombre;
    std::function<QString(AvisoPropio &, Respuesta)> fallar;  // the message shown
    QString esperado;
};

// Parameterized fixture. Each member opens its screen, queues the supplied reply for that screen's
// write and returns the error text the screen shows.
class AvisoPropio : public PantallaAlmacen, public ::testing::WithParamInterface<CasoAvisoPropio> {
public:
    // Sends ten of supply 2 and returns the status-bar text once it starts with the error prefix.
    // If no confirmation appears, it returns a marker text so the comparison fails readably.
    QString distribuir(Respuesta r) {
        cargarMuestras();
        auto *p = abrir(new DistribuirScreen(usuarioDe("administrador", 9)));
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        servidor->encolar(ruta("distribuir.php"), r);
        p->cantidad(2)->setText(QStringLiteral("10"));
        p->_distribuir();
        auto *d = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarDistribucion")));
        if (!d)
            return QStringLiteral("sin confirmación");
        d->botonConfirmar()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora() && barra()->texto().startsWith(QStringLiteral("Error: ")); }, 5000));
        return barra()->texto();
    }
    // Opens the stock-entry dialog for the first supply and enters 3. It returns the dialog's
    // inline error rather than a status-bar message.
    QString entrada(Respuesta r) {
        cargarMuestras();
        auto *p = abrir(new InsumosAlmacenScreen);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        p->_abrirEntrada(p->insumos().at(0));
        auto *d = qobject_cast<EntradaStockDialog *>(esperarDialogo(QStringLiteral("EntradaStockDialog")));
        if (!d)
            return QStringLiteral("sin diálogo");
        // The reply is queued only after the catalogue has loaded, since the entry goes to the
        // same script as that load.
        servidor->encolar(ruta("insumos_crud.php"), r);
        d->cantidad()->setText(QStringLiteral("3"));
        d->agregar()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->error()->isVisible(); }, 5000));
        return d->error()->text();
    }
};

// Both cases get the same truncated reply. The expected text is the shared lost-connection message
// plus only the screen's own sentence.
TEST_P(AvisoPropio, UnSoloAvisoQueTerminaComoElDeLaPantalla) {
    const CasoAvisoPropio &c = GetParam();
    Respuesta r = Respuesta::json(R"({"success": true})");
    r.cortarCuerpo = true;
    EXPECT_EQ(c.fallar(*this, r), c.esperado);
    // Lets follow-up reloads finish so they do not reach the next parameter.
    ASSERT_TRUE(esperarReposo());
}

// The prefix that a lost reply produces for any write. Each screen appends its own sentence after
// a period.
const QString kPerdida = QStringLiteral(
    "Error: ClientException: conexión perdida después de enviar la petición (Transferred a partial file)");

// The name generator uses each case's nombre, so reported test names read as the screen involved.
INSTANTIATE_TEST_SUITE_P(
    Almacen, AvisoPropio,
    ::testing::Values(
        CasoAvisoPropio{"Distribucion", &AvisoPropio::distribuir,
                        kPerdida + QStringLiteral(". Revisa el historial antes de enviar de nuevo.")},
        CasoAvisoPropio{"EntradaDeStock", &AvisoPropio::entrada,
                        kPerdida + QStringLiteral(". Revisa el stock antes de repetir la entrada.")}),
    [](const ::testing::TestParamInfo<CasoAvisoPropio> &i) { return std::string(i.param.nombre); });

// A non-JSON branch list fails the load and shows a retry button. Retrying once the reply is fixed
// fills the selector with the single active branch.
TEST_F(Distribucion, UnaCargaFallidaOfreceReintentar) {
    responderA("sucursales_crud.php", "<html>");
    responderA("insumos_crud.php", "[]");
    auto *p = abrir(new DistribuirScreen(usuarioDe("administrador", 9)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->botonReintentar()->isVisible(); }, 5000));
    EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: ")));
    responderA("sucursales_crud.php", R"([{"id": 1, "nombre": "A", "activo": 1}])");
    p->botonReintentar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    EXPECT_EQ(p->selectorSucursal()->count(), 1);
}

// The picker's range runs from a fixed first day up to today as set by the fixture's clock. The
// chosen date shows on the button as day/month/year.
TEST_F(Distribucion, ElSelectorDeFechaVaDe2024AHoy) {
    auto *p = abrirDistribucion();
    p->botonFecha()->click();
    QCalendarWidget *c = esperarCalendario();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(c->maximumDate(), QDate(2026, 12, 14));
    c->setSelectedDate(QDate(2026, 12, 2));
    // Passing true accepts the selected date, which is what makes the screen's date change.
    cerrarCalendario(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->fecha() == QDate(2026, 12, 2); }, 2000));
    EXPECT_EQ(p->botonFecha()->text(), QStringLiteral("02/12/2026"));
}

// ---------- History --------------------------------------------------------

class Historial : public PantallaAlmacen {};

// The screen opens on the calendar month of its clock. A leap-year February ends on the 29th, a
// common one on the 28th, and a late hour on a month's last day still falls in that month.
TEST_F(Historial, ElMesEnCursoSegunElReloj) {
    const std::pair<QDateTime, const char *> casos[] = {
        {QDateTime(QDate(2028, 2, 10), QTime(9, 0)), "fecha_inicio=2028-02-01&fecha_fin=2028-02-29"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 0)), "fecha_inicio=2026-12-01&fecha_fin=2026-12-31"},
        {QDateTime(QDate(2027, 2, 1), QTime(0, 0)), "fecha_inicio=2027-02-01&fecha_fin=2027-02-28"},
    };
    cargarMuestras();
    for (const auto &[momento, consulta] : casos) {
        SCOPED_TRACE(consulta);
        fijarHoy(momento);
        servidor->olvidarPeticiones();
        auto *p = abrir(new HistorialDistribucionesScreen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
        ASSERT_EQ(a("historial.php").size(), 1u);
        EXPECT_EQ(a("historial.php").at(0).consulta, consulta);
        // Closing the screen lets the next row open a fresh one under a new clock.
        nav->cerrar(p);
    }
}

// Checks the branch filter, which prepends sucursal_id to the query only when a branch is picked,
// and the collapsible distribution cards.
TEST_F(Historial, FiltroDeSucursalYTarjetas) {
    cargarMuestras();
    auto *p = abrir(new HistorialDistribucionesScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    EXPECT_TRUE(apoyo::sinNombreAccesible(p).isEmpty());
    EXPECT_EQ(p->selectorSucursal()->count(), 4);  // "Todas" and the three branches
    const QStringList t = textos(p->listaTarjetas());
    EXPECT_TRUE(t.contains(QStringLiteral("Por: admin • 2 insumo(s)")));
    EXPECT_TRUE(t.contains(QStringLiteral("14/12/2026")));
    // Lines show once the card opens; empty notes have no row.
    auto cabezas = p->listaTarjetas()->findChildren<QToolButton *>(QStringLiteral("cabezaDistribucion"));
    ASSERT_EQ(cabezas.size(), 3);
    cabezas[1]->click();
    QStringList abiertas = textos(p->listaTarjetas());
    // The detail line with its quantity grouped by thousands and its unit appears only after the
    // head is clicked.
    EXPECT_TRUE(abiertas.contains(QStringLiteral("1,500 kg")));
    EXPECT_EQ(p->listaTarjetas()->findChildren<QLabel *>(QStringLiteral("notas")).size(), 2);

    servidor->olvidarPeticiones();
    p->selectorSucursal()->setCurrentIndex(3);
    // Changing the index alone does not reload. The screen reacts to activated, which a user's
    // choice emits, so the test emits it by hand.
    emit p->selectorSucursal()->activated(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("historial.php").size() == 1 && !p->cargando(); }, 5000));
    EXPECT_EQ(a("historial.php").at(0).consulta, "sucursal_id=3&fecha_inicio=2026-12-01&fecha_fin=2026-12-31");
    p->selectorSucursal()->setCurrentIndex(0);
    emit p->selectorSucursal()->activated(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("historial.php").size() == 2; }, 5000));
    EXPECT_EQ(a("historial.php").at(1).consulta, "fecha_inicio=2026-12-01&fecha_fin=2026-12-31");

    // A refusal is shown as an empty period, not as an error.
    responderA("historial.php", R"({"success": false})");
    porNombre<QToolButton>(nav.get(), QStringLiteral("Actualizar"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("historial.php").size() == 3 && !p->cargando(); }, 5000));
    EXPECT_TRUE(textos(p).contains(QStringLiteral("Sin distribuciones en este período")));
}

TEST_F(Historial, ElUltimoDiaElegibleNuncaDejaFueraElMesEnCurso) {
    const std::pair<QDate, QDate> casos[] = {
        {QDate(2026, 12, 14), QDate(2027, 1, 1)},
        {QDate(2027, 1, 1), QDate(2027, 1, 31)},
        {QDate(2028, 2, 3), QDate(2028, 2, 29)},
    };
    for (const auto &[hoy, ultimo] : casos)
        EXPECT_EQ(HistorialDistribucionesScreen::ultimoDiaElegible(hoy), ultimo) << hoy.toString().toStdString();

    cargarMuestras();
    fijarHoy(QDateTime(QDate(2027, 3, 5), QTime(8, 0)));
    auto *p = abrir(new HistorialDistribucionesScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    servidor->olvidarPeticiones();
    // The "to" picker opens capped at and preselecting the current month's last day.
    p->botonHasta()->click();
    QCalendarWidget *c = esperarCalendario();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->maximumDate(), QDate(2027, 3, 31));
    EXPECT_EQ(c->selectedDate(), QDate(2027, 3, 31));
    // Passing false dismisses the picker, so no history request goes out and hasta stays as it
    // was.
    cerrarCalendario(false);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(a("historial.php").empty());
    EXPECT_EQ(p->hasta(), QDate(2027, 3, 31));
}

// ---------- Mappings --------------------------------------------------------

class Mapeos : public PantallaAlmacen {
protected:
    // Loads the sample replies, opens the mappings screen and waits for the branch list before
    // returning.
    MapeosScreen *abrirMapeos() {
        cargarMuestras();
        auto *p = abrir(new MapeosScreen);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        return p;
    }
};

// A branch left behind must not overwrite the screen. Branch 1's replies are held at a gate until
// branch 2 has loaded, then released. The screen must still show branch 2 with its two mappings
// and three supplies.
TEST_F(Mapeos, UnaSucursalDejadaAtrasNoSeMezcla) {
    auto *p = abrirMapeos();
    // With no branch chosen, the new-mapping action is hidden and the right panel asks for a
    // branch.
    EXPECT_FALSE(p->accionNuevo()->isVisible());
    EXPECT_EQ(p->textoPanelDerecho(), QStringLiteral("Selecciona una sucursal"));
    // Branch 1 answers only once branch 2 is shown. Its two loads (the
    // mappings and the branch's own supplies) go out together and may reach
    // the server in either order, so both get one reply that reads as either.
    auto tarde = std::make_shared<prueba::Compuerta>();
    const char *const deLaPrimera =
        R"([{"id": 1, "nombre_insumo": "Tardío", "idinv_insumo": 900, "nombre": "DE LA PRIMERA"}])";
    retener("mappings_crud.php", deLaPrimera, tarde);
    retener("mappings_crud.php", deLaPrimera, tarde);
    p->_seleccionarSucursal(p->sucursales().at(0));
    // While the branch loads, the actions are visible but disabled.
    EXPECT_TRUE(p->accionNuevo()->isVisible());
    EXPECT_FALSE(p->accionNuevo()->isEnabled());
    EXPECT_FALSE(p->accionImportar()->isEnabled());
    // Waits until both held requests are parked at the gate before switching branches.
    ASSERT_TRUE(esperarRetenidas(*tarde, 2));
    p->_seleccionarSucursal(p->sucursales().at(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoMapeos(); }, 5000));
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());  // the late replies have landed
    EXPECT_EQ(p->sucursalSel()->id, 2);
    ASSERT_EQ(p->mapeos().size(), 2);
    EXPECT_EQ(p->mapeos().at(0).nombreInsumo, QStringLiteral("Aceite vegetal"));
    ASSERT_EQ(p->insumosSucursal().size(), 3);

    p->accionNuevo()->click();
    auto *d = qobject_cast<NuevoMapeoDialog *>(esperarDialogo(QStringLiteral("NuevoMapeoDialog")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty());
    EXPECT_EQ(d->insumoSucursal()->accessibleName(), QStringLiteral("Insumo en Tavendra Norte"));
    // One choice alone sends nothing.
    const auto antes = a("mappings_crud.php").size();
    // Choosing only the warehouse supply leaves the dialog open and sends nothing.
    d->insumoAlmacen()->setCurrentIndex(2);
    d->guardar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(a("mappings_crud.php").size(), antes);
    // Once the branch supply is chosen too, saving sends the mapping and closes the dialog. Per
    // the body below, these indices map to supply 3 and local id 131.
    d->insumoSucursal()->setCurrentIndex(2);
    d->guardar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<NuevoMapeoDialog *>(); }, 5000));
    const auto enviadas = a("mappings_crud.php");
    ASSERT_GT(enviadas.size(), antes);
    // at(antes) is the first request after the save, the POST itself. Any later ones are reloads.
    EXPECT_EQ(json(enviadas.at(antes).cuerpo), json(R"({"alm_insumo_id":3,"sucursal_id":2,"idinv_insumo_local":131})"));
}

// Deleting from a row's button sends DELETE with the mapping id and then reloads both lists, so
// three requests in total.
TEST_F(Mapeos, BorrarEImportar) {
    auto *p = abrirMapeos();
    p->_seleccionarSucursal(p->sucursales().at(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoMapeos() && p->mapeos().size() == 2; }, 5000));
    EXPECT_TRUE(apoyo::sinNombreAccesible(p).isEmpty());
    servidor->olvidarPeticiones();
    porNombre<QToolButton>(nav.get(), QStringLiteral("Eliminar Harina de trigo"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("mappings_crud.php").size() == 3; }, 5000));
    EXPECT_EQ(a("mappings_crud.php").at(0).metodo, "DELETE");
    EXPECT_EQ(a("mappings_crud.php").at(0).cuerpo, R"({"id":12})");

    // Cancelling the import sends nothing; confirming imports and reloads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoMapeos(); }, 5000));
    p->accionImportar()->click();
    auto *c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarImportacion")));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(textos(c).contains(QStringLiteral(
        "Esto importará todos los insumos de Tavendra Centro al catálogo maestro y creará mapeos automáticos. ¿Continuar?")));
    ASSERT_TRUE(hastaQueSeVaya(c, [c] { c->botonCancelar()->click(); }));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(a("importar_insumos.php").empty());

    // An empty mapping list shows the empty-state text with its own import button.
    responderA("mappings_crud.php", "[]");
    p->_seleccionarSucursal(p->sucursales().at(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoMapeos(); }, 5000));
    EXPECT_EQ(p->textoPanelDerecho(), QStringLiteral("Sin mapeos. Puedes importar desde la sucursal."));
    p->botonImportarVacio()->click();
    c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("ConfirmarImportacion")));
    ASSERT_NE(c, nullptr);
    // A confirmed import reloads both of the branch's mapping loads, adding two requests to this
    // count.
    const auto cargasAntes = a("mappings_crud.php").size();
    c->botonConfirmar()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Importación completada")));
    EXPECT_EQ(a("importar_insumos.php").at(0).cuerpo, R"({"sucursal_id":1})");
    EXPECT_TRUE(QTest::qWaitFor([&] { return a("mappings_crud.php").size() == cargasAntes + 2 && !p->cargandoMapeos(); }, 5000));
}

// ---------- Branch report ---------------------------------------------------

class Reporte : public PantallaAlmacen {
protected:
    // Also waits for the Hoy tab, which loads as soon as the screen shows it.
    SucursalReporteScreen *abrirReporte(int ancho = 1250) {
        cargarMuestras();
        auto *p = abrir(new SucursalReporteScreen, ancho);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && !p->cargandoPestana(SucursalReporteScreen::Hoy); }, 5000));
        return p;
    }
    // Counts report requests whose query contains tipo= followed by the argument. The match is on
    // a substring, so a shorter prefix would match several kinds.
    size_t cargas(const char *tipo) const {
        size_t n = 0;
        for (const auto &q : a("sucursal_reporte.php"))
            n += q.consulta.find(std::string("tipo=") + tipo) != std::string::npos;
        return n;
    }
};

// Only the visible tab loads, and switching tabs reloads the one shown. Actualizar reloads the
// current tab. A new branch clears every tab's data, then reloads only the shown one.
TEST_F(Reporte, CadaPestanaCargaAlMostrarseYLaSucursalLasVacia) {
    auto *p = abrirReporte();
    EXPECT_TRUE(apoyo::sinNombreAccesible(p).isEmpty());
    EXPECT_EQ(cargas("ventas_hoy"), 1u);
    EXPECT_EQ(cargas("ventas_rango"), 0u);
    EXPECT_EQ(p->tarjetasResumen(SucursalReporteScreen::Hoy),
              (QStringList{"Total del día: L. 15,230.50", "Efectivo: L. 9,870.00", "Transferencia: L. 5,360.50", "Facturas: 87"}));
    const QStringList hoy = textos(p->contenidoHoy());
    EXPECT_TRUE(hoy.contains(QStringLiteral("Cliente")));
    EXPECT_TRUE(hoy.contains(QStringLiteral("F-001-0931 • 13:37 • transferencia")));
    auto *barras = p->contenidoHoy()->findChild<BarrasHora *>();
    ASSERT_NE(barras, nullptr);

    p->pestanas()->setCurrentIndex(SucursalReporteScreen::PorFecha);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoPestana(SucursalReporteScreen::PorFecha) && !p->ventasRango().isEmpty(); }, 5000));
    const auto q = a("sucursal_reporte.php").back();
    EXPECT_EQ(q.consulta, "sucursal_id=1&tipo=ventas_rango&fecha_inicio=2026-12-01&fecha_fin=2026-12-14");
    EXPECT_EQ(p->tarjetasResumen(SucursalReporteScreen::PorFecha),
              (QStringList{"Total del día: L. 62,281.25", "Efectivo: L. 38,981.25", "Transferencia: L. 23,300.00", "Facturas: 355"}));
    p->pestanas()->setCurrentIndex(SucursalReporteScreen::Hoy);
    p->pestanas()->setCurrentIndex(SucursalReporteScreen::PorFecha);
    // Switching away and back triggers one more load each for Hoy and PorFecha, bringing both
    // counts to 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cargas("ventas_rango") == 2 && cargas("ventas_hoy") == 2; }, 5000));
    porNombre<QToolButton>(nav.get(), QStringLiteral("Actualizar"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cargas("ventas_rango") == 3; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoPestana(SucursalReporteScreen::PorFecha); }, 5000));

    // A new branch clears every tab; only the one shown loads.
    emit p->selectorSucursal()->activated(1);
    EXPECT_FALSE(p->datosHoy().has_value());
    EXPECT_TRUE(p->insumosStock().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cargas("ventas_rango") == 4 && !p->cargandoPestana(SucursalReporteScreen::PorFecha); }, 5000));
    // rfind at position 0 checks that the query starts with the second branch's id.
    EXPECT_EQ(a("sucursal_reporte.php").back().consulta.rfind("sucursal_id=2&", 0), 0u);
    EXPECT_EQ(cargas("ventas_hoy"), 2u);
    // The cleared Hoy tab shows the prompt because it has not been shown since the branch changed.
    EXPECT_EQ(p->textoDe(SucursalReporteScreen::Hoy), QStringLiteral("Selecciona una sucursal"));
}

// A success without resumen shows the figures with no message. A refusal shows its error or the
// word Error. A non-object reply shows a type failure. A partial resumen fills the missing amounts
// with zero and hides the hourly chart when no hourly data came.
TEST_F(Reporte, HoySinResumenConNegativaYConFalla) {
    struct Caso {
        const char *respuesta;
        const char *texto;  // "" when the figures show
    } const casos[] = {
        {R"({"success": true})", ""},
        {R"({"success": false, "error": "Base de datos no disponible"})", "Base de datos no disponible"},
        {R"({"success": false})", "Error"},
        {R"([1])", "TypeError: respuesta inesperada (se esperaba un objeto)"},
    };
    auto *p = abrirReporte();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        responderA("sucursal_reporte.php", c.respuesta);
        // _cargarTab reloads the tab even though it is already shown, so each row gets a fresh
        // request.
        p->_cargarTab(SucursalReporteScreen::Hoy);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoPestana(SucursalReporteScreen::Hoy); }, 5000));
        EXPECT_EQ(p->textoDe(SucursalReporteScreen::Hoy), QString::fromUtf8(c.texto));
    }
    responderA("sucursal_reporte.php", R"({"success": true, "resumen": {"facturas": 1234}})");
    p->_cargarTab(SucursalReporteScreen::Hoy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargandoPestana(SucursalReporteScreen::Hoy); }, 5000));
    EXPECT_EQ(p->tarjetasResumen(SucursalReporteScreen::Hoy),
              (QStringList{"Total del día: L. 0.00", "Efectivo: L. 0.00", "Transferencia: L. 0.00", "Facturas: 1234"}));
    EXPECT_TRUE(textos(p->contenidoHoy()).contains(QStringLiteral("Últimas facturas")));
    EXPECT_FALSE(textos(p->contenidoHoy()).contains(QStringLiteral("Ventas por hora")));
}

TEST(ReporteSucursal, BarrasSumasYFiltro) {
    // Builds consecutive hours from 8 onward with the given totals.
    auto horas = [](std::initializer_list<double> totales) {
        QList<VentaHora> l;
        int h = 8;
        for (double t : totales)
            l.append({h++, t});
        return l;
    };
    // Bars are scaled against the largest total, so 200, 100 and 0 give 1, 0.5 and 0. All-zero
    // totals stay at zero, and a negative total shows as 0.
    EXPECT_EQ(BarrasHora(horas({200, 100, 0}), Qt::red).fracciones(), (QList<double>{1.0, 0.5, 0.0}));
    EXPECT_EQ(BarrasHora(horas({0, 0}), Qt::red).fracciones(), (QList<double>{0.0, 0.0}));
    EXPECT_EQ(BarrasHora(horas({-5, 10}), Qt::red).fracciones(), (QList<double>{0.0, 1.0}));

    // sumaDeRango adds each field over the days: 2 and 3 invoices make 5, and totals of 0.1 and
    // 0.2 print as L. 0.30 once formatted to cents.
    const Resumen r = sumaDeRango({{"2026-12-01", 2, 0.1, 0.1, 0}, {"2026-12-02", 3, 0.2, 0.2, 0}});
    EXPECT_EQ(r.facturas, 5);
    EXPECT_EQ(formatearMonto(r.total), QStringLiteral("L. 0.30"));

    const QList<InsumoSucursalStock> stock = {{"Aceite vegetal", "litro", 5, 5, "Cocina"}, {"Harina", "kg", 1, 0, "aceite"}};
    // The match ignores case and looks at the name. The second row holds aceite in another field
    // and is still dropped, and an empty filter keeps every row.
    const auto kept = filtrarStock(stock, QStringLiteral("ACEITE"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].nombre, QStringLiteral("Aceite vegetal"));
    // For a stock row, 5 against 5 is low, while 1 against a minimum of 0 is not.
    EXPECT_TRUE(stockBajo(stock[0]));
    EXPECT_FALSE(stockBajo(stock[1]));
    EXPECT_EQ(filtrarStock(stock, {}).size(), 2);
}

// With no branches, nothing is requested from the report script, even after Actualizar, and each
// tab shows its own empty text.
TEST_F(Reporte, SinSucursalesNadaCarga) {
    responderA("sucursales_crud.php", "[]");
    auto *p = abrir(new SucursalReporteScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
    p->pestanas()->setCurrentIndex(SucursalReporteScreen::Insumos);
    porNombre<QToolButton>(nav.get(), QStringLiteral("Actualizar"))->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(a("sucursal_reporte.php").empty());
    EXPECT_EQ(p->textoDe(SucursalReporteScreen::Hoy), QStringLiteral("Selecciona una sucursal"));
    EXPECT_EQ(p->textoDe(SucursalReporteScreen::PorFecha), QStringLiteral("Sin ventas en este período"));
    EXPECT_EQ(p->textoDe(SucursalReporteScreen::Insumos), QStringLiteral("Sin insumos"));
}

// ---------- Layouts ----------------------------------------------------------

TEST_F(Reporte, DisposicionesSegunElAnchoDeLaVentana) {
    // The breakpoints differ by screen, and each is exclusive of its boundary: the report turns
    // wide above 800 pixels, the other three above 900.
    cargarMuestras();
    struct Caso {
        int ancho;
        bool catalogoTabla, distribucionAncha, filtrosEnFila, reporteAncho;
    } const casos[] = {
        {799, false, false, false, false}, {800, false, false, false, false}, {801, false, false, false, true},
        {900, false, false, false, true},  {901, true, true, true, true},
    };
    // All four screens are stacked in one navigator, so each resize checks every layout at once.
    auto *catalogo = abrir(new InsumosAlmacenScreen);
    auto *distribuir = new DistribuirScreen(usuarioDe("administrador", 1));
    nav->apilar(distribuir);
    auto *historial = new HistorialDistribucionesScreen;
    nav->apilar(historial);
    auto *reporte = new SucursalReporteScreen;
    nav->apilar(reporte);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reporte->cargando() && !reporte->cargandoPestana(SucursalReporteScreen::Hoy); }, 5000));
    reporte->pestanas()->setCurrentIndex(SucursalReporteScreen::Insumos);
    // The stock tab must have data, or neither stock view would have rows to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reporte->insumosStock().isEmpty(); }, 5000));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ancho);
        ASSERT_TRUE(redimensionar(nav.get(), c.ancho, 800));
        EXPECT_EQ(catalogo->muestraTabla(), c.catalogoTabla);
        EXPECT_EQ(distribuir->esAnchaAhora(), c.distribucionAncha);
        EXPECT_EQ(historial->filtrosEnUnaFila(), c.filtrosEnFila);
        EXPECT_EQ(reporte->esAnchaAhora(), c.reporteAncho);
        EXPECT_EQ(reporte->tablaStock()->isVisible(), c.reporteAncho);
        // The report shows exactly one of its stock views: the table when wide, the list
        // otherwise.
        EXPECT_EQ(reporte->listaStock()->isVisible(), !c.reporteAncho);
    }
    // Both views show the one model.
    EXPECT_EQ(reporte->tablaStock()->model(), reporte->listaStock()->model());
    EXPECT_EQ(catalogo->tabla()->model(), catalogo->lista()->model());
}

}  // namespace
