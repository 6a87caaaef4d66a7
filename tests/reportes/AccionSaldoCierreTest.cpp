// The period both summaries narrow to, the amount an action accepts in both
// action dialogs, and the request keys each summary sends for its period.
#include "Accesibilidad.h"
#include "shell/ApoyoPantallas.h"

#include "reportes/AccionSaldoCierre.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

using namespace apoyo;
using namespace reportes;

namespace {

TEST(AccionSaldoCierre, AmountAcceptanceAsBothDialogsReadIt) {
    struct Caso {
        const char *texto;
        std::optional<double> monto;
    };
    // Accepted texts are trimmed, may start with a dot and must reach one cent; zero, empty or
    // blank text, a lone dot, negatives, thousands separators, exponents and 0.004 all give no
    // amount.
    const Caso casos[] = {
        {"25.5", 25.5}, {"  25.5  ", 25.5}, {"1500", 1500}, {".5", 0.5}, {"0.01", 0.01},
        {"0", std::nullopt}, {"0.00", std::nullopt}, {".", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
        {"-5", std::nullopt}, {"1,000", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
        {"0.004", std::nullopt},  // less than a cent is no amount of money
    };
    // Presence is compared first and the values only when both exist, so a mismatch never
    // dereferences an empty optional.
    for (const Caso &c : casos) {
        const std::optional<double> m = montoAccionValido(QString::fromUtf8(c.texto));
        EXPECT_EQ(m.has_value(), c.monto.has_value()) << c.texto;
        if (m && c.monto) {
            EXPECT_DOUBLE_EQ(*m, *c.monto) << c.texto;
        }
    }
}

// ConNavegador's setup under a name of its own for the dialog tests.
class DialogoAccion : public ConNavegador {};

TEST_F(DialogoAccion, RefusesBadAmountsStaysOpenAndReturnsTrimmedNote) {
    // The screen is shown first so the dialog has a parent window and the message bar has
    // somewhere to appear.
    auto *p = new Pantalla;
    mostrar(p);
    // The same flow runs for a dialog whose kind can be chosen, starting as deposit with an
    // unfiltered amount field, and for one fixed to withdrawal with the filtered field.
    for (bool elegible : {false, true}) {
        DialogoAccionSaldo::Opciones op;
        op.tipoElegible = elegible;
        op.filtrarMonto = !elegible;
        op.titulo = QStringLiteral("Registrar Acción");
        op.nombre = QStringLiteral("Rosa");
        op.tipo = elegible ? kDeposito : kRetiro;
        auto *d = new DialogoAccionSaldo(op, p);
        d->open();
        // Every control of the open dialog must carry an accessible name; the failure message
        // lists those that do not.
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(d->botonRegistrar()->text(), elegible ? "Registrar Depósito" : "Registrar Retiro");
        // Zero is refused: the bar shows the message for 4000 ms and the dialog stays open with
        // "0" still typed.
        d->campoMonto()->setText(QStringLiteral("0"));
        d->botonRegistrar()->click();
        EXPECT_TRUE(esperarBarra(QStringLiteral("Ingrese un monto válido")));
        EXPECT_EQ(barra()->duracion(), 4000);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->campoMonto()->text(), "0");
        if (elegible) {
            // Switching the kind relabels the button to withdrawal; the typed amount is left
            // alone.
            d->elegirTipo(kRetiro);
            EXPECT_EQ(d->botonRegistrar()->text(), "Registrar Retiro");
            EXPECT_EQ(d->campoMonto()->text(), "0") << "changing the kind keeps what was typed";
        }
        d->campoMonto()->setText(QStringLiteral("150.5"));
        // A note of spaces only comes back as empty text after trimming.
        d->campoConcepto()->setText(QStringLiteral("   "));
        d->botonRegistrar()->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(d->monto(), 150.5);
        EXPECT_EQ(d->concepto(), "");
        EXPECT_EQ(d->tipo(), kRetiro);
        // Deleted at the end of each pass, before the next pass builds a new dialog under the same
        // screen.
        delete d;
    }
}

TEST_F(DialogoAccion, PointOfSaleFieldKeepsOnlyATwoDecimalAmountTheOtherTakesAnything) {
    auto *p = new Pantalla;
    mostrar(p);
    struct Caso {
        bool filtrar;
        const char *tecleado;
        const char *queda;
    };
    // With filtering on, "12.345" is cut to two decimals, the letter and the comma are dropped;
    // with it off the comma stays as typed.
    const Caso casos[] = {{true, "12.345", "12.34"}, {true, "1a5", "15"}, {true, "1,000", "1000"}, {false, "1,000", "1,000"}};
    for (const Caso &c : casos) {
        DialogoAccionSaldo::Opciones op;
        op.filtrarMonto = c.filtrar;
        DialogoAccionSaldo d(op, p);
        // keyClicks sends real key events, so the field's input filter runs as it would for a
        // user.
        QTest::keyClicks(d.campoMonto(), QString::fromUtf8(c.tecleado));
        EXPECT_EQ(d.campoMonto()->text(), QString::fromUtf8(c.queda)) << c.tecleado;
    }
}

// The keys that name the period, in the point-of-sale query and in the
// coordinators' body, after the same steps on both screens.
class FiltroPeriodo : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // Both summary endpoints answer with empty data so each screen finishes loading and its
        // requests are recorded.
        responderJson("obtener_resumen_punto_venta.php", R"({"success": true, "data": {"vendedores": []}})");
        responderJson("planillas_crud.php", R"({"success": true, "data": {"grupos": []}})");
    }
    // The period keys of the last request of each summary; "" for a missing key.
    static std::map<std::string, std::string> deConsulta(const PeticionRegistrada &p) {
        // The point-of-sale summary puts its period in the URL query; keys absent there stay out
        // of the map, so an empty map means no period was sent.
        QUrlQuery q(QString::fromStdString(p.consulta));
        std::map<std::string, std::string> out;
        for (const char *k : {"fecha_inicio", "fecha_fin", "sorteo_inicio", "sorteo_fin"})
            if (q.hasQueryItem(QString::fromLatin1(k)))
                out[k] = q.queryItemValue(QString::fromLatin1(k)).toStdString();
        return out;
    }
    static std::map<std::string, std::string> deCuerpo(const PeticionRegistrada &p) {
        // The coordinators' summary sends a JSON body; non-text values are dumped, so draw 2
        // compares as "2" just like the query value.
        const Json j = json(p.cuerpo);
        std::map<std::string, std::string> out;
        for (const char *k : {"fecha_inicio", "fecha_fin", "sorteo_inicio", "sorteo_fin"})
            if (j.contains(k))
                out[k] = j[k].is_string() ? j[k].get<std::string>() : j[k].dump();
        return out;
    }
};

TEST_F(FiltroPeriodo, BothSummariesCarryAllFourKeysOrNoneAndKeepOrResetTheDraws) {
    // An administrator, id 1; the point-of-sale screen is built for point 3, whose id is checked
    // on every request below.
    const UserModel admin = usuarioDe("administrador", 1);
    auto *pv = new ResumenPuntoVentaScreen(admin, 3, QStringLiteral("Centro"));
    mostrar(pv);
    auto *co = new ResumenCoordinadoresScreen(admin);
    mostrar(co);
    // Both first loads must end before the steps, since the first step checks those opening
    // requests unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pv->cargando() && !co->cargando(); }));
    const RangoFechas dic{QDate(2026, 12, 1), QDate(2026, 12, 7)};
    const RangoFechas nov{QDate(2026, 11, 3), QDate(2026, 11, 3)};
    using Claves = std::map<std::string, std::string>;
    const Claves ninguna;
    struct Paso {
        const char *que;
        std::function<void(ResumenPuntoVentaScreen *)> enPV;
        std::function<void(ResumenCoordinadoresScreen *)> enCo;
        Claves pv, coord;
    };
    // A new range with untouched draws sends draws 1 to 3; after clearing, the point-of-sale
    // screen keeps draws 2 to 2 for the next range while the coordinators' screen resets to 1 to
    // 3, and a first draw above the last is sent as chosen.
    const Paso pasos[] = {
        {"first opening", {}, {}, ninguna, ninguna},
        {"a period with untouched draws", [&](auto *s) { s->aplicarRango(dic); }, [&](auto *s) { s->aplicarRango(dic); },
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "1"}, {"sorteo_fin", "3"}},
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "1"}, {"sorteo_fin", "3"}}},
        {"first draw 2", [](auto *s) { s->elegirSorteo(true, 2); }, [](auto *s) { s->elegirSorteo(true, 2); },
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "2"}, {"sorteo_fin", "3"}},
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "2"}, {"sorteo_fin", "3"}}},
        {"last draw 2", [](auto *s) { s->elegirSorteo(false, 2); }, [](auto *s) { s->elegirSorteo(false, 2); },
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "2"}, {"sorteo_fin", "2"}},
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "2"}, {"sorteo_fin", "2"}}},
        {"cleared", [](auto *s) { s->_limpiarRango(); }, [](auto *s) { s->_limpiarFiltro(); }, ninguna, ninguna},
        {"a new period: the point of sale remembers the draws", [&](auto *s) { s->aplicarRango(nov); },
         [&](auto *s) { s->aplicarRango(nov); },
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "2"}, {"sorteo_fin", "2"}},
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "1"}, {"sorteo_fin", "3"}}},
        {"first draw 3", [](auto *s) { s->elegirSorteo(true, 3); }, [](auto *s) { s->elegirSorteo(true, 3); },
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "3"}, {"sorteo_fin", "2"}},
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "3"}, {"sorteo_fin", "3"}}},
        {"first draw after the last is sent as chosen", [](auto *s) { s->elegirSorteo(false, 1); },
         [](auto *s) { s->elegirSorteo(false, 1); },
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "3"}, {"sorteo_fin", "1"}},
         {{"fecha_inicio", "2026-11-03"}, {"fecha_fin", "2026-11-03"}, {"sorteo_inicio", "3"}, {"sorteo_fin", "1"}}},
        {"a new range resets the coordinators' draws only", [&](auto *s) { s->aplicarRango(dic); },
         [&](auto *s) { s->aplicarRango(dic); },
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "3"}, {"sorteo_fin", "1"}},
         {{"fecha_inicio", "2026-12-01"}, {"fecha_fin", "2026-12-07"}, {"sorteo_inicio", "1"}, {"sorteo_fin", "3"}}},
    };
    for (const Paso &p : pasos) {
        // Counts taken before acting let the wait tell this step's request from the previous one.
        const size_t antesPV = peticionesA("obtener_resumen_punto_venta.php").size();
        const size_t antesCo = peticionesA("planillas_crud.php").size();
        // The opening step has no actions and checks the requests the screens made on their own.
        if (p.enPV) {
            p.enPV(pv);
            p.enCo(co);
            // Waits for a new request on each endpoint and both screens idle, so back() below is
            // the request this step caused.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return peticionesA("obtener_resumen_punto_venta.php").size() > antesPV &&
                       peticionesA("planillas_crud.php").size() > antesCo && !pv->cargando() && !co->cargando();
            })) << p.que;
        }
        const PeticionRegistrada ultimaPV = peticionesA("obtener_resumen_punto_venta.php").back();
        const PeticionRegistrada ultimaCo = peticionesA("planillas_crud.php").back();
        EXPECT_EQ(deConsulta(ultimaPV), p.pv) << p.que;
        EXPECT_EQ(deCuerpo(ultimaCo), p.coord) << p.que;
        // The point id goes in every point-of-sale query, with or without a period.
        EXPECT_EQ(QUrlQuery(QString::fromStdString(ultimaPV.consulta)).queryItemValue(QStringLiteral("punto_venta_id")), "3");
        // The dates go as text and the draws as numbers in the coordinators' body, "accion" first.
        const Json cuerpo = json(ultimaCo.cuerpo);
        EXPECT_EQ(cuerpo.begin().key(), "accion");
        EXPECT_EQ(cuerpo["accion"], "obtener_resumen_coordinadores");
        // The kind checks apply only when a period is present, since the opening and cleared steps
        // send no period keys.
        if (cuerpo.contains("sorteo_inicio")) {
            EXPECT_TRUE(cuerpo["sorteo_inicio"].is_number_integer());
            EXPECT_TRUE(cuerpo["fecha_inicio"].is_string());
        }
    }
}

}  // namespace
