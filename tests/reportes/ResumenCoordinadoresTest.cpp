// The coordinators summary and its actions history: request bodies, the
// group tabs and titles, the table's cells, the four closing cards, lines
// without ids, registering an action and the history's server totals.
#include "Accesibilidad.h"
#include "reportes/ApoyoReportes.h"
#include "shell/ApoyoPantallas.h"
#include "widgets/Dialogos.h"

#include "reportes/DataSourceResumenes.h"
#include "reportes/DialogoHistorialAcciones.h"
#include "reportes/ResumenCoordinadoresScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <memory>

using namespace apoyo;
using namespace reportes;

namespace {

TEST(ResumenCoordinadores, FourCardsFromTheGroupTotals) {
    struct Caso {
        const char *totales;
        double balance, saldo, ahorro, disponible;
        bool saldoVerde, disponibleTeal;
    };
    // Each case traces one totals object. In the first, 24000 reserve plus 380 net actions gives a
    // balance of 24380, and minus the 13000 payroll that leaves 11380. Minus the 650 savings, that
    // leaves 10730 available. The input's own "disponible" key does not feed the fourth card.
    // Numeric strings count as numbers, "abc" and absent keys count as zero.
    const Caso casos[] = {
        {R"({"balance_reserva": 24000, "acciones_neto": 380, "total_planilla": 13000, "total_ahorros": 650, "disponible": 1})",
         24380, 11380, 650, 10730, true, true},
        {R"({"balance_reserva": "1000", "acciones_neto": "-200", "total_planilla": 800, "total_ahorros": 0})", 800, 0, 0, 0, true, true},
        {R"({"balance_reserva": 100, "total_planilla": 100, "total_ahorros": 0.01})", 100, 0, 0.01, -0.01, true, false},
        {R"({"balance_reserva": 0.1, "acciones_neto": 0.2, "total_planilla": 0.3, "total_ahorros": "abc"})", 0.3, 0, 0, 0, true, true},
        {R"({"balance_reserva": 50, "total_planilla": 80, "total_ahorros": 5})", 50, -30, 5, -35, false, false},
        {"{}", 0, 0, 0, 0, true, true},
    };
    // The cases are independent: each builds its cards from scratch, and the raw totals text is
    // streamed into every failure message so the failing case can be named.
    for (const Caso &c : casos) {
        const QList<CardCierre> k = cardsCierre(json(c.totales));
        // The size check is fatal because every following index, up to k[3], assumes exactly four
        // cards.
        ASSERT_EQ(k.size(), 4);
        EXPECT_EQ(k[0].titulo, "Balance Actual");
        EXPECT_EQ(k[1].caption, "Balance Actual − Planilla");
        EXPECT_EQ(k[3].titulo, "Disponible Cierre de Semana");
        // In the fourth case 0.1 + 0.2 − 0.3 leaves a residue near 5.5e-17, and EXPECT_DOUBLE_EQ
        // against zero would reject it. The expected zero therefore requires cardsCierre to
        // deliver a card value in which that residue no longer appears.
        EXPECT_DOUBLE_EQ(k[0].valor, c.balance) << c.totales;
        EXPECT_DOUBLE_EQ(k[1].valor, c.saldo) << c.totales;
        EXPECT_DOUBLE_EQ(k[2].valor, c.ahorro) << c.totales;
        EXPECT_DOUBLE_EQ(k[3].valor, c.disponible) << c.totales;
        // The second card is green whenever balance minus payroll is not negative: the second case
        // lands on exactly 0 and stays green, while the fifth case (50 − 80 = −30) turns red.
        EXPECT_EQ(k[1].color, c.saldoVerde ? QColor("#2E7D32") : QColor("#C62828")) << c.totales;
        // The available card switches from teal to red below zero. In the third case, 100 − 100 −
        // 0.01 = −0.01 is enough to turn it red.
        EXPECT_EQ(k[3].color, c.disponibleTeal ? QColor(0x00, 0x89, 0x7B) : QColor("#C62828")) << c.totales;
    }
}

// Amounts get an "L. " prefix, thousands commas and two decimals. A numeric string parses, but
// text, null and booleans all fall back to "L. 0.00". A negative value keeps its minus sign after
// the prefix: −1234.5 shows as "L. -1,234.50".
TEST(ResumenCoordinadores, AmountsAndDatesOfALine) {
    struct Monto {
        const char *valor;
        const char *texto;
    };
    for (const Monto &m : {Monto{"\"1500.50\"", "L. 1,500.50"}, Monto{"\"abc\"", "L. 0.00"}, Monto{"-1234.5", "L. -1,234.50"},
                           Monto{"7", "L. 7.00"}, Monto{"null", "L. 0.00"}, Monto{"true", "L. 0.00"}})
        EXPECT_EQ(fmtResumen(json(m.valor)), QString::fromUtf8(m.texto)) << m.valor;
    struct Fecha {
        const char *linea;
        const char *texto;
    };
    // Only the leading yyyy-mm-dd part of each date is read, so a time after a space or a "T" is
    // ignored, and the day comes before the month. A line with no start date shows a single "--"
    // even when an end date exists. An unreadable start date instead fills just its own slot with
    // "--".
    for (const Fecha &f : {Fecha{R"({"fecha_inicio": "2026-12-08", "fecha_fin": "2026-12-14"})", "08/12 - 14/12"},
                           Fecha{R"({"fecha_inicio": "2026-12-08 00:00:00", "fecha_fin": "2026-12-14T23:59:59"})", "08/12 - 14/12"},
                           Fecha{R"({"fecha_fin": "2026-12-14"})", "--"},
                           Fecha{R"({"fecha_inicio": "2026-12-08"})", "08/12 - --"},
                           Fecha{R"({"fecha_inicio": "ayer", "fecha_fin": "2026-12-14"})", "-- - 14/12"}})
        EXPECT_EQ(fechasLinea(json(f.linea)), QString::fromUtf8(f.texto)) << f.linea;
}

// Reuses the fixture's request recording and canned responses; it adds no state of its own.
class CrudCoordinadores : public ConServidor {};

// All three calls go to one endpoint and are told apart by the "accion" field. A null concepto is
// sent as an empty string, and the integer amount 150 is serialised as 150.0.
TEST_F(CrudCoordinadores, RequestBodiesAndTheirFailures) {
    responderJson("acciones_resumen_coordinador_crud.php", R"({"success": true})");
    esperar(DataSource::registrarAccionResumenCoordinador(1, 12, QStringLiteral("DEPOSITO"), 150, QString(), 9));
    esperar(DataSource::listarAccionesResumenCoordinador(1, 12));
    esperar(DataSource::eliminarAccionResumenCoordinador(71));
    // The shared endpoint response answers all three calls; only the recorded request bodies are
    // checked.
    const auto p = peticionesA("acciones_resumen_coordinador_crud.php");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].cuerpo, R"({"accion":"registrar","coordinador_id":1,"planilla_id":12,"tipo":"DEPOSITO","monto":150.0,"concepto":"","registrado_por":9})");
    EXPECT_EQ(p[1].cuerpo, R"({"accion":"listar","coordinador_id":1,"planilla_id":12})");
    EXPECT_EQ(p[2].cuerpo, R"({"accion":"eliminar","id":71})");
    for (const auto &x : p) {
        EXPECT_EQ(x.metodo, "POST");
        // rfind(..., 0) is a prefix test, so a charset suffix after the media type is still
        // accepted.
        EXPECT_EQ(x.cabecera("content-type").rfind("application/json", 0), 0u);
    }
    // An HTTP 500 status is turned into a failure object with a fixed message rather than the
    // body's content.
    responderJson("planillas_crud.php", "{}", 500);
    EXPECT_EQ(esperar(DataSource::obtenerResumenCoordinadores(std::nullopt)), json(R"({"success": false, "error": "Error en servidor"})"));
    // A reply that parses as JSON but is an array rather than an object is still reported as a
    // failure. The error text is only checked to be non-empty.
    responderJson("acciones_resumen_coordinador_crud.php", "[1]");
    const Json r = esperar(DataSource::listarAccionesResumenCoordinador(1, 2));
    EXPECT_EQ(r["success"], false);
    EXPECT_FALSE(r["error"].get<std::string>().empty());
}

// The name is inserted as a raw JSON fragment, so callers pass it already quoted, or as null. The
// lines and totals default to an empty array and an empty object.
std::string grupo(const char *nombre, const char *lineas = "[]", const char *totales = "{}") {
    return std::string(R"({"nombre": )") + nombre + R"(, "coordinadores": )" + lineas + R"(, "totales": )" + totales + "}";
}

class PantallaCoordinadores : public ConNavegador {
protected:
    // Joins the group objects with commas into the "data.grupos" array of a successful reply. An
    // empty vector produces "grupos": [].
    void responderGrupos(const std::vector<std::string> &grupos) {
        std::string g;
        for (const std::string &x : grupos)
            g += (g.empty() ? "" : ",") + x;
        responderJson("planillas_crud.php", R"({"success": true, "data": {"grupos": [)" + g + "]}}");
    }
    // The screen is created for an administrador with id 1; that id later appears as
    // "registrado_por" in request bodies. The method returns only after the first load has
    // finished, so callers see a settled screen.
    ResumenCoordinadoresScreen *abrir() {
        auto *s = new ResumenCoordinadoresScreen(usuarioDe("administrador", 1));
        mostrar(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        return s;
    }
    // Awaits a full reload, so each step below sees the reply queued just before it.
    void recargar(ResumenCoordinadoresScreen *s) { esperar(s->_cargar()); }
    // Collects the text of descendant labels with the given object name, skipping labels that are
    // hidden. A field that is hidden when empty is therefore missing from the list rather than
    // present as "".
    static QStringList textos(QWidget *w, const QString &nombre) {
        QStringList out;
        for (QLabel *l : w->findChildren<QLabel *>(nombre))
            if (l->isVisibleTo(w))
                out << l->text();
        return out;
    }
    // Looks at every visible label regardless of object name and reports whether any of them shows
    // exactly this text.
    static bool muestra(QWidget *w, const QString &texto) {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && l->text() == texto)
                return true;
        return false;
    }
};

TEST_F(PantallaCoordinadores, TabsTitlesAndTheGroupShownAsGroupsComeAndGo) {
    responderGrupos({grupo("\"Norte\""), grupo("\"Sur\"")});
    auto *s = abrir();
    auto *tabs = s->findChild<QTabBar *>();
    // The assertion message lists every control that lacks an accessible name, one per line.
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join(QLatin1Char('\n')).toStdString();
    struct Paso {
        const char *que;
        std::vector<std::string> grupos;
        int elegir;  // -1: no tap
        bool pestanas;
        QString t0, t1;
        int mostrado;
        QString cabecera;  // "" for no header
    };
    // The steps run in order on one screen, so each inherits the previous tab titles, selection
    // and shown group. The tab bar always keeps two tabs. A title is overwritten only by a
    // non-empty name, and a third group never gets a tab. With one group the bar hides and the
    // group is shown and selected. With none the shown index is −1 and "Sin datos" appears.
    const Paso pasos[] = {
        {"two named groups", {grupo("\"Norte\""), grupo("\"Sur\"")}, -1, true, "Norte", "Sur", 0, "Norte"},
        {"second tab tapped", {grupo("\"Norte\""), grupo("\"Sur\"")}, 1, true, "Norte", "Sur", 1, "Sur"},
        {"names missing keep the titles", {grupo("\"\""), grupo("null")}, -1, true, "Norte", "Sur", 1, ""},
        {"three groups: two tabs", {grupo("\"A\""), grupo("\"B\""), grupo("\"C\"")}, -1, true, "A", "B", 1, "B"},
        {"fewer groups: the first is shown and selected", {grupo("\"Solo\"")}, -1, false, "Solo", "B", 0, "Solo"},
        {"none", {}, -1, false, "Solo", "B", -1, ""},
    };
    for (const Paso &p : pasos) {
        responderGrupos(p.grupos);
        recargar(s);
        // Tapping happens after the reload, so the selection under test is the one made on the
        // freshly loaded groups.
        if (p.elegir >= 0)
            s->elegirGrupo(p.elegir);
        EXPECT_EQ(tabs->isVisibleTo(s), p.pestanas) << p.que;
        EXPECT_EQ(tabs->count(), 2) << p.que;
        EXPECT_EQ(tabs->tabText(0), p.t0) << p.que;
        EXPECT_EQ(tabs->tabText(1), p.t1) << p.que;
        EXPECT_EQ(s->grupoMostrado(), p.mostrado) << p.que;
        // When the shown group has no name the header label is hidden, so no text is collected at
        // all.
        EXPECT_EQ(textos(s, QStringLiteral("nombreGrupo")), p.cabecera.isEmpty() ? QStringList() : QStringList{p.cabecera}) << p.que;
        EXPECT_EQ(muestra(s, QStringLiteral("Sin datos")), p.grupos.empty()) << p.que;
    }
    // A refused load keeps the groups; its error shows in red.
    responderGrupos({grupo("\"Uno\""), grupo("\"Dos\"")});
    recargar(s);
    // A reply with success false is refused: the two groups loaded just before survive, and the
    // server's error text goes to the bar.
    responderJson("planillas_crud.php", R"({"success": false, "error": "Sin permiso"})");
    recargar(s);
    EXPECT_EQ(s->grupos().size(), 2);
    EXPECT_TRUE(esperarBarra(QStringLiteral("Sin permiso")));
    // A successful reply whose data has no "grupos" key empties the screen instead of keeping the
    // old groups.
    responderJson("planillas_crud.php", R"({"success": true, "data": {}})");
    recargar(s);
    EXPECT_TRUE(s->grupos().isEmpty()) << "no \"grupos\" reads as none";
    // A "grupos" value that is an object instead of an array counts as a failure, and the bar text
    // starts with "Error: ".
    responderJson("planillas_crud.php", R"({"success": true, "data": {"grupos": {}}})");
    recargar(s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith(QLatin1String("Error: ")); }));
}

TEST_F(PantallaCoordinadores, LineCellsTotalsAndWhatALineWithoutIdsOffers) {
    // There are five lines. The fourth has no coordinador_id, and the fifth has planilla_id 0 and
    // no acciones_neto. The group totals hold a zero total_retiros and a zero acciones_neto.
    responderGrupos({grupo("\"Limón\"", R"([
        {"coordinador_id": 1, "planilla_id": 12, "nombre": "Rosa", "estado": "abierta", "fecha_inicio": "2026-12-08", "fecha_fin": "2026-12-14",
         "total_retiros": 0, "disponible": "-750.50", "acciones_neto": 500},
        {"coordinador_id": 2, "planilla_id": 13, "nombre": "Juan", "estado": "cerrada", "total_retiros": "1500.5", "acciones_neto": -120},
        {"coordinador_id": 3, "planilla_id": 14, "nombre": "Ana", "acciones_neto": 0},
        {"planilla_id": 15, "nombre": "SinCoord", "acciones_neto": 30},
        {"coordinador_id": 5, "planilla_id": 0, "nombre": "SinPlanilla"}])",
                        R"({"total_retiros": 0, "disponible": 5, "acciones_neto": 0})")});
    auto *s = abrir();
    // Only an "estado" of "cerrada" shows "C". Every other status, including a missing one, shows
    // "A".
    EXPECT_EQ(textos(s, QStringLiteral("estado")), (QStringList{"A", "C", "A", "A", "A"}));
    // The string "-750.50" parses into a negative amount, and every line without "disponible"
    // shows zero.
    EXPECT_EQ(textos(s, QStringLiteral("disponible")),
              (QStringList{"L. -750.50", "L. 0.00", "L. 0.00", "L. 0.00", "L. 0.00"}));
    EXPECT_TRUE(muestra(s, QStringLiteral("08/12 - 14/12")));
    EXPECT_TRUE(muestra(s, QStringLiteral("L. 1,500.50")));
    // In the totals row a zero withdrawal total still prints as an amount, while a zero net
    // actions total shows "--".
    EXPECT_EQ(textos(s, QStringLiteral("totales_total_retiros")), QStringList{"L. 0.00"});
    EXPECT_EQ(textos(s, QStringLiteral("totales_acciones_neto")), QStringList{"--"});
    QStringList chips;
    for (QToolButton *b : s->findChildren<QToolButton *>(QStringLiteral("chipHistorial")))
        chips << b->text();
    // A history chip appears only for a non-zero net actions value: 500, −120 and 30. The zero
    // line and the line without the key get none. The line without a coordinator id still gets its
    // chip.
    EXPECT_EQ(chips, (QStringList{"L. 500.00", "L. -120.00", "L. 30.00"}));
    struct Linea {
        const char *nombre;
        bool accion;
    };
    // Registering an action needs both ids, and a planilla_id of 0 counts as absent. The button
    // itself still exists on every line.
    for (const Linea &l : {Linea{"Rosa", true}, Linea{"Ana", true}, Linea{"SinCoord", false}, Linea{"SinPlanilla", false}}) {
        QToolButton *mas = porNombre<QToolButton>(s, QStringLiteral("Registrar acción ") + QString::fromUtf8(l.nombre));
        ASSERT_TRUE(mas) << l.nombre;
        EXPECT_EQ(mas->isEnabled(), l.accion) << l.nombre;
    }
    // The history button likewise needs the coordinator id, even where the chip is shown.
    EXPECT_FALSE(porNombre<QToolButton>(s, QStringLiteral("Ver historial SinCoord"))->isEnabled());
    EXPECT_TRUE(porNombre<QToolButton>(s, QStringLiteral("Ver historial Rosa"))->isEnabled());
    EXPECT_TRUE(sinNombreAccesible(s).isEmpty()) << sinNombreAccesible(s).join(QLatin1Char('\n')).toStdString();
}

TEST_F(PantallaCoordinadores, RegisteringAnActionAndItsMessages) {
    // A single group holding a single line (coordinator 1, payroll 12), so the only "Registrar
    // acción" button belongs to it.
    responderGrupos({grupo("\"Limón\"", R"([{"coordinador_id": 1, "planilla_id": 12, "nombre": "Rosa", "acciones_neto": 0}])")});
    auto *s = abrir();
    responderJson("acciones_resumen_coordinador_crud.php", R"({"success": true})");
    // The reply is queued before the click, so the dialog's submission is answered at once.
    porNombre<QToolButton>(s, QStringLiteral("Registrar acción Rosa"))->click();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoAccionSaldo"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    porNombre<QPushButton>(d, QStringLiteral("Retiro"))->click();
    // The amount is entered with surrounding spaces; the request below carries 25.5, so the dialog
    // trims the text before parsing it.
    porNombre<QLineEdit>(d, QStringLiteral("Monto *"))->setText(QStringLiteral(" 25.5 "));
    // Forgetting earlier requests here discards the initial load, so the count of summary requests
    // below counts only the reload triggered by the registration.
    servidor->olvidarPeticiones();
    porNombre<QPushButton>(d, QStringLiteral("Registrar Retiro"))->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Retiro registrado — saldo cierre actualizado")));
    const auto r = peticionesA("acciones_resumen_coordinador_crud.php");
    ASSERT_EQ(r.size(), 1u);
    // The type comes from the button chosen in the dialog, and "registrado_por" is the id of the
    // screen's user.
    EXPECT_EQ(r[0].cuerpo, R"({"accion":"registrar","coordinador_id":1,"planilla_id":12,"tipo":"RETIRO","monto":25.5,"concepto":"","registrado_por":1})");
    EXPECT_EQ(peticionesA("planillas_crud.php").size(), 1u);

    struct Caso {
        const char *respuesta;
        int estado;
        const char *mensaje;
        bool recarga;
    };
    // Only success reloads the summary and names the action type in its message. A refusal shows
    // the server's error, or "Error al registrar" when the refusal carries none. A 500 status
    // shows the fixed server message.
    const Caso casos[] = {
        {R"({"success": true})", 200, "Depósito registrado — saldo cierre actualizado", true},
        {R"({"success": false, "error": "Planilla cerrada"})", 200, "Planilla cerrada", false},
        {R"({"success": false})", 200, "Error al registrar", false},
        {"{}", 500, "Error en servidor", false},
    };
    for (const Caso &c : casos) {
        responderJson("acciones_resumen_coordinador_crud.php", c.respuesta, c.estado);
        servidor->olvidarPeticiones();
        // The bar is hidden first so a message left from the previous case cannot satisfy the
        // wait.
        barra()->ocultar();
        // Calls the action path directly with a deposit of 10 and concept "x", bypassing the
        // dialog. The screen must not be left loading whether or not the call succeeded.
        esperar(s->_ejecutarAccion(1, 12, kDeposito, 10, QStringLiteral("x")));
        EXPECT_FALSE(s->cargando());
        EXPECT_EQ(peticionesA("planillas_crud.php").size(), c.recarga ? 1u : 0u) << c.mensaje;
        EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
    }
}

class HistorialCoordinador : public PantallaCoordinadores {
protected:
    // The dialog gets a bare screen as parent and the summary's amount formatter. Its result is
    // written into a fresh shared optional, which lets a test read how it closed after it has
    // gone. The QPointer becomes null if the dialog is deleted.
    QPointer<DialogoHistorialAcciones> abrirHistorial() {
        auto *p = new Pantalla;
        mostrar(p);
        QPointer<DialogoHistorialAcciones> d = new DialogoHistorialAcciones(1, 12, QStringLiteral("Rosa"), fmtResumen, p);
        resultado = std::make_shared<std::optional<int>>();
        // A coroutine lambda with no captures keeps its by-value parameters in its own frame. The
        // dialog pointer and the result holder therefore stay valid after abrirHistorial returns
        // while the coroutine is still suspended.
        auto espera = [](QPointer<DialogoHistorialAcciones> d, std::shared_ptr<std::optional<int>> r) -> QCoro::Task<> {
            *r = co_await mostrarDialogo(d.data());
        };
        // The task is not awaited: it runs until mostrarDialogo suspends, and the wait below then
        // covers the dialog's first list load.
        espera(d, resultado);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d && d->isVisible() && !d->cargando(); }));
        return d;
    }
    // Asks to delete the first row, answers the confirmation and returns
    // once the deletion has run its course.
    void eliminar(DialogoHistorialAcciones *d, bool confirmar) {
        // The deletion is launched without awaiting, because it stops at the confirmation dialog
        // that this helper must answer. The returned flag becomes true once the coroutine has
        // completed.
        const auto fin = lanzar(d->_eliminar(d->acciones()[0]));
        QDialog *c = esperarDialogoEn(d, QStringLiteral("confirmarEliminacion"));
        ASSERT_TRUE(c);
        porNombre<QPushButton>(c, confirmar ? QStringLiteral("Eliminar") : QStringLiteral("Cancelar"))->click();
        // Waiting for the flag covers the server call and the list reload that follows a confirmed
        // deletion, as well as the cancelled path.
        ASSERT_TRUE(QTest::qWaitFor([&] { return *fin; }));
    }
    std::shared_ptr<std::optional<int>> resultado;
};

TEST_F(HistorialCoordinador, ShowsTheServersTotalsNotTheSumOfTheRows) {
    struct Caso {
        const char *respuesta;
        const char *dep, *ret, *neto;
        bool netoRojo;
        int filas;
    };
    // In the first case the single row's 999 differs from the server's 700/200/500, proving the
    // labels show the server totals. Missing totales show zeros, and a negative net turns red.
    // Null data is read as no rows.
    const Caso casos[] = {
        {R"({"success": true, "data": [{"id": 1, "tipo": "DEPOSITO", "monto": 999}], "totales": {"total_depositos": 700, "total_retiros": 200, "neto": 500}})",
         "L. 700.00", "L. 200.00", "L. 500.00", false, 1},
        {R"({"success": true, "data": [{"id": 1, "tipo": "DEPOSITO", "monto": 999}]})", "L. 0.00", "L. 0.00", "L. 0.00", false, 1},
        {R"({"success": true, "data": [], "totales": {"total_depositos": 0, "total_retiros": 50, "neto": -50}})", "L. 0.00",
         "L. 50.00", "L. -50.00", true, 0},
        {R"({"success": true, "data": null, "totales": {"total_depositos": "10.5", "total_retiros": 0, "neto": "10.5"}})", "L. 10.50",
         "L. 0.00", "L. 10.50", false, 0},
    };
    for (const Caso &c : casos) {
        responderJson("acciones_resumen_coordinador_crud.php", c.respuesta);
        auto d = abrirHistorial();
        ASSERT_TRUE(d);
        EXPECT_EQ(textos(d, QStringLiteral("Depósitos")), QStringList{QString::fromUtf8(c.dep)}) << c.respuesta;
        EXPECT_EQ(textos(d, QStringLiteral("Retiros")), QStringList{QString::fromUtf8(c.ret)}) << c.respuesta;
        EXPECT_EQ(textos(d, QStringLiteral("Neto")), QStringList{QString::fromUtf8(c.neto)}) << c.respuesta;
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("Neto"))->styleSheet().contains(QLatin1String("#C62828")), c.netoRojo);
        EXPECT_EQ(d->acciones().size(), c.filas);
        EXPECT_EQ(muestra(d, QStringLiteral("Sin movimientos registrados")), c.filas == 0) << c.respuesta;
        // Rejecting closes each dialog before the next case opens a fresh one against the next
        // queued reply.
        d->reject();
    }
    const auto p = peticionesA("acciones_resumen_coordinador_crud.php");
    // Only the last request is checked; every open issues the same list call for coordinator 1 and
    // payroll 12.
    EXPECT_EQ(p.back().cuerpo, R"({"accion":"listar","coordinador_id":1,"planilla_id":12})");
}

TEST_F(HistorialCoordinador, RowsFailedLoadsDeletionsAndTheResult) {
    // The first row has an unrecognised type, a string amount, an empty concept and a timestamp.
    // The second row has no date at all.
    responderJson("acciones_resumen_coordinador_crud.php",
                  R"({"success": true, "data": [{"id": 71, "tipo": "OTRO", "monto": "5", "concepto": "", "fecha_hora": "2026-12-09 10:20:00"},
                                                {"id": 72, "tipo": "DEPOSITO", "monto": 3, "concepto": "Premios"}], "totales": {}})");
    auto d = abrirHistorial();
    // Any type other than DEPOSITO is labelled "Retiro". An empty concept hides its label, while a
    // missing date still leaves a visible empty label.
    EXPECT_EQ(textos(d, QStringLiteral("tipoAccion")), (QStringList{"Retiro", "Depósito"}));
    EXPECT_EQ(textos(d, QStringLiteral("conceptoAccion")), QStringList{"Premios"});
    EXPECT_EQ(textos(d, QStringLiteral("fechaAccion")), (QStringList{"2026-12-09 10:20:00", ""}));
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    // Cancelled: nothing is sent.
    servidor->olvidarPeticiones();
    // Cancelling the confirmation must send nothing; forgetting earlier requests first isolates
    // that check.
    eliminar(d, false);
    EXPECT_TRUE(peticionesA("acciones_resumen_coordinador_crud.php").empty());
    // Two deletions: still true; the list is read after each.
    eliminar(d, true);
    eliminar(d, true);
    const auto p = peticionesA("acciones_resumen_coordinador_crud.php");
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].cuerpo, R"({"accion":"eliminar","id":71})");
    EXPECT_TRUE(d->cambiado());
    // After at least one deletion the dialog closes as accepted, telling its caller something
    // changed.
    porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado->has_value(); }));
    EXPECT_EQ(**resultado, QDialog::Accepted);

    // A refused deletion changes nothing; Escape hands back false.
    d = abrirHistorial();
    // Only this dialog's first load saw the successful list; from here the deletion, and any
    // reload, gets the refusal.
    responderJson("acciones_resumen_coordinador_crud.php", R"({"success": false, "error": "No se puede"})");
    eliminar(d, true);
    EXPECT_FALSE(d->cambiado());
    EXPECT_EQ(d->acciones().size(), 2);
    EXPECT_TRUE(esperarBarra(QStringLiteral("No se puede")));
    // Escape rejects, and a refused deletion leaves the changed flag false.
    QTest::keyClick(d.data(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado->has_value(); }));
    EXPECT_EQ(**resultado, QDialog::Rejected);

    // A refused first load says why in the red bar and in the body.
    responderJson("acciones_resumen_coordinador_crud.php", R"({"success": false, "error": "Planilla inexistente"})");
    d = abrirHistorial();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Planilla inexistente")));
    // The first-load error text also fills the empty-history body, and the totals fall back to
    // zero.
    EXPECT_EQ(textos(d, QStringLiteral("vacioHistorial")), QStringList{"Planilla inexistente"});
    EXPECT_EQ(textos(d, QStringLiteral("Neto")), QStringList{"L. 0.00"});
    d->reject();
}

TEST_F(HistorialCoordinador, ADeletionGoesOutOnceAndTheDialogStaysUntilItEnds) {
    responderJson("acciones_resumen_coordinador_crud.php",
                  R"({"success": true, "data": [{"id": 71, "tipo": "DEPOSITO", "monto": 5}], "totales": {}})");
    auto d = abrirHistorial();
    servidor->olvidarPeticiones();
    // The deletion reply is held until released, which keeps the dialog in its busy state for the
    // checks that follow.
    auto borrado = retener("acciones_resumen_coordinador_crud.php", Respuesta::json(R"({"success": true})"));
    const auto fin = lanzar(d->_eliminar(d->acciones()[0]));
    QDialog *c = esperarDialogoEn(d, QStringLiteral("confirmarEliminacion"));
    ASSERT_TRUE(c);
    porNombre<QPushButton>(c, QStringLiteral("Eliminar"))->click();
    ASSERT_TRUE(esperarRetenidas(*borrado));
    // Escape, the close box, Cerrar and the rows' delete buttons start nothing.
    QTest::keyClick(d.data(), Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->isEnabled());
    for (QToolButton *b : d->findChildren<QToolButton *>()) {
        if (b->accessibleName() == QLatin1String("Eliminar")) {
            EXPECT_FALSE(b->isEnabled());
        }
    }
    // Asked again meanwhile, it asks for no confirmation and sends nothing.
    const auto otra = lanzar(d->_eliminar(d->acciones()[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *otra; }));
    for (QDialog *x : d->findChildren<QDialog *>(QStringLiteral("confirmarEliminacion"))) {
        EXPECT_FALSE(x->isVisible());
    }
    // Releasing the held reply lets the first deletion finish and its list reload run.
    borrado->abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *fin; }));
    ASSERT_TRUE(esperarReposo());
    const auto p = peticionesA("acciones_resumen_coordinador_crud.php");
    // Exactly two requests confirm that the blocked attempts added none.
    ASSERT_EQ(p.size(), 2u);  // the deletion, then the list read again
    EXPECT_EQ(p[0].cuerpo, R"({"accion":"eliminar","id":71})");
    // Cerrar is enabled again once the deletion and its reload are done.
    EXPECT_TRUE(porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->isEnabled());
    d->reject();
}

TEST_F(PantallaCoordinadores, HistoryChipReloadsTheSummaryOnlyAfterADeletion) {
    responderGrupos({grupo("\"Limón\"", R"([{"coordinador_id": 1, "planilla_id": 12, "nombre": "Rosa", "acciones_neto": 500}])")});
    auto *s = abrir();
    // The list reply is queued once and serves both rounds, including the reload after the
    // deletion.
    responderJson("acciones_resumen_coordinador_crud.php", R"({"success": true, "data": [{"id": 71, "tipo": "DEPOSITO", "monto": 500}]})");
    // The first round closes without deleting and expects no summary reload; the second deletes
    // the row and expects exactly one.
    for (bool borrar : {false, true}) {
        servidor->olvidarPeticiones();
        porNombre<QToolButton>(s, QStringLiteral("Ver historial Rosa"))->click();
        QPointer<DialogoHistorialAcciones> d =
            qobject_cast<DialogoHistorialAcciones *>(esperarDialogo(QStringLiteral("dialogoHistorialAcciones")));
        ASSERT_TRUE(d);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->cargando(); }));
        if (borrar) {
            const auto fin = lanzar(d->_eliminar(d->acciones()[0]));
            QDialog *c = esperarDialogoEn(d, QStringLiteral("confirmarEliminacion"));
            ASSERT_TRUE(c);
            porNombre<QPushButton>(c, QStringLiteral("Eliminar"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return *fin; }));
        }
        porNombre<QPushButton>(d, QStringLiteral("Cerrar"))->click();
        // The dialog may be deleted on closing, hence the null check through the QPointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }));
        // The screen hears of the closing on a posted event; only then may it reload.
        ASSERT_TRUE(esperarReposo());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        // Requests were forgotten at the start of the round, so this count covers only the reload
        // caused by closing the history.
        EXPECT_EQ(peticionesA("planillas_crud.php").size(), borrar ? 1u : 0u);
    }
}

}  // namespace
