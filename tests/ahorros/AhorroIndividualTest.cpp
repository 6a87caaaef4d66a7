// The savings of a coordinated vendor against the sample replies.
#include "Accesibilidad.h"
#include "ApoyoAhorros.h"
#include "reportes/ApoyoReportes.h"

#include "ahorros/AhorroIndividualScreen.h"
#include "registros/Formatos.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace apoyo;
using servidor::Json;

namespace {

// The vendor's data is loaded through coordinators_crud and ahorros_crud.php; the fixture's sample
// replies supply one coordinator's vendors and their savings.
class Ahorros : public ConAhorros {
protected:
    AhorroIndividualScreen *abrir(const UserModel &u = usuarioDe("admin", 1)) {
        auto *p = new AhorroIndividualScreen(u);
        mostrar(p);
        // Opening is finished once the vendor's savings have arrived and nothing is still loading.
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->ahorro().has_value() && !p->cargando(); }, 8000));
        return p;
    }
    // Waits for one more load of the vendor's data than `antes`.
    bool esperarCarga(AhorroIndividualScreen *p, size_t antes) {
        // Counts generation history requests, which each reload of the vendor's data sends, and
        // waits until the load has also stopped.
        return QTest::qWaitFor(
            [&] { return cuantas("ahorros_crud.php", "historial_generacion_ahorros") > antes && !p->cargando(); }, 8000);
    }
    QStringList textos(QWidget *raiz, const QString &nombre) {
        QStringList out;
        for (QLabel *l : raiz->findChildren<QLabel *>(nombre))
            out << l->text();
        return out;
    }
    QPushButton *botonRetiro(QWidget *p) { return porNombre<QPushButton>(p, "Retirar Ahorro"); }
};

// Builds a withdrawal with only a reason and an amount, the two fields clasificarRetiro is tested
// on here.
ahorros::RetiroAhorro retiro(const QString &motivo, double monto) {
    ahorros::RetiroAhorro r;
    r.motivo = motivo;
    r.montoRetirado = monto;
    return r;
}

}  // namespace

// Opening walks coordinators, vendors and the first vendor's year.
TEST_F(Ahorros, LoadingChainShowsTheFirstVendorOfTheCurrentYear) {
    auto *p = abrir();
    // The first coordinator, id 1, is chosen automatically, and then his first vendor, id 10.
    ASSERT_TRUE(p->coordinadorSeleccionado());
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 1);
    ASSERT_TRUE(p->vendedorSeleccionado());
    EXPECT_EQ(p->vendedorSeleccionado()->id, 10);
    EXPECT_EQ(cuerpos("ahorros_crud.php", "obtener_ahorro_vendedor").back().dump(),
              R"({"accion":"obtener_ahorro_vendedor","vendedor_afiliado_id":10,"anio":2026})");
    // The generation history is asked for by coordinator as well.
    EXPECT_EQ(cuerpos("ahorros_crud.php", "historial_generacion_ahorros").back()["coordinador_id"], Json(1));
    // The sample balance of 2150 is shown through the same formatCurrency used elsewhere.
    EXPECT_EQ(p->findChild<QLabel *>("Saldo Disponible")->text(), formatCurrency(2150));
    EXPECT_EQ(textos(p, "montoSemana"), (QStringList{"+L50.00", "+L50.00", "+L1250.00"}));
    EXPECT_EQ(textos(p, "montoRetiro"), (QStringList{"-L200.00", "-L100.00"}));
    EXPECT_EQ(p->findChild<QLabel *>("ahorroSemanal")->text(), "Ahorro semanal: L0.00");
    ASSERT_NE(botonRetiro(p), nullptr);
    EXPECT_TRUE(botonRetiro(p)->isVisible());
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();

    // Another vendor: his data, same year.
    size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
    // The index 1 in the vendor list is the vendor with id 11.
    p->seleccionarVendedor(1);
    ASSERT_TRUE(esperarCarga(p, antes));
    EXPECT_EQ(cuerpos("ahorros_crud.php", "historial_retiros").back()["vendedor_afiliado_id"], Json(11));
    // The weekly amount shown follows the vendor selected.
    EXPECT_EQ(p->findChild<QLabel *>("ahorroSemanal")->text(), "Ahorro semanal: L50.00");

    // Another year: the withdrawal is booked to the current year, so it is not offered.
    antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
    p->seleccionarAnio(2024);
    ASSERT_TRUE(esperarCarga(p, antes));
    // The year change asks again for the same vendor's savings, now for 2024.
    EXPECT_EQ(cuerpos("ahorros_crud.php", "obtener_ahorro_vendedor").back()["anio"], Json(2024));
    EXPECT_TRUE(p->ahorro().has_value());
    EXPECT_FALSE(p->ofreceRetiro());
    EXPECT_FALSE(botonRetiro(p)->isVisible());
}

TEST_F(Ahorros, ContentRules) {
    // No savings in the year: the empty card and no withdrawal.
    encolarJson("ahorros_crud.php", R"({"success": true, "data": null})");
    auto *p = new AhorroIndividualScreen(usuarioDe("admin", 1));
    mostrar(p);
    // The empty card and the end of loading are both waited for, since the card appears only after
    // the reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->findChild<QLabel *>("sinAhorros") != nullptr && !p->cargando(); }, 8000));
    EXPECT_EQ(p->findChild<QLabel *>("sinAhorros")->text(), "Sin ahorros registrados en 2026");
    EXPECT_FALSE(p->ofreceRetiro());

    // A balance that reads 0.00 offers no withdrawal.
    Json a = Json::parse(R"({"id": 3, "vendedor_afiliado_id": 10, "coordinador_id": 1, "anio": 2026, "total_ahorrado": 0.1,
                             "monto_retirado": 0.096, "saldo_disponible": 0.004, "activo": 1})");
    encolarJson("ahorros_crud.php", Json{{"success", true}, {"data", a}}.dump());
    const size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
    // cargarAhorro reloads the vendor's data, which the wait sees as one more generation request.
    p->cargarAhorro();
    ASSERT_TRUE(esperarCarga(p, antes));
    ASSERT_TRUE(p->ahorro());
    EXPECT_FALSE(p->ofreceRetiro());
}

TEST_F(Ahorros, NoCoordinatorsLeavesNothingToChoose) {
    encolarJson("coordinadores_crud.php", R"({"success": true, "data": []})");
    auto *p = new AhorroIndividualScreen(usuarioDe("admin", 1));
    mostrar(p);
    // The coordinator list is requested once and returns no coordinators.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cuantas("coordinadores_crud.php", "listar") == 1; }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_NE(p->findChild<QLabel *>("seleccionaVendedor"), nullptr);
    EXPECT_FALSE(porNombre<QComboBox>(p, "Coordinador")->isVisible());
    EXPECT_FALSE(porNombre<QComboBox>(p, "Vendedor")->isVisible());
    // With no vendor to choose, no savings request is ever sent.
    EXPECT_EQ(cuantas("ahorros_crud.php", "obtener_ahorro_vendedor"), 0u);
}

TEST_F(Ahorros, RolesDecideTheChanges) {
    struct Caso {
        qint64 id;
        const char *tipo;
        bool puede;
    } casos[] = {{1, "vendedor", true},  {2, "admin", true},          {2, "ADMIN", true},
                 {2, "Admin", true},     {2, "administrador", false}, {2, "vendedor", false}};
    for (const auto &c : casos) {
        const UserModel u = usuarioDe(c.tipo, c.id);
        // puedeRetirar decides from the user alone, and the screen's offer and its edit buttons
        // follow it.
        EXPECT_EQ(ahorros::puedeRetirar(u), c.puede) << c.tipo;
        auto *p = abrir(u);
        EXPECT_EQ(p->ofreceRetiro(), c.puede) << c.tipo;
        EXPECT_EQ(porNombre<QToolButton>(p, "Agregar ahorro") != nullptr, c.puede) << c.tipo;
        EXPECT_EQ(porNombre<QToolButton>(p, "Eliminar registro") != nullptr, c.puede) << c.tipo;
        nav->cerrar(p);
    }
}

TEST(AhorroIndividual, WithdrawalLinesByReasonAndSign) {
    struct Caso {
        QString motivo;
        double monto;
        ahorros::ClaseRetiro::Tipo tipo;
        const char *color;
        const char *texto;
    } casos[] = {
        {"Emergencia", 100, ahorros::ClaseRetiro::Retiro, "#D32F2F", "-L100.00"},
        {"Emergencia", -10, ahorros::ClaseRetiro::Retiro, "#D32F2F", "+L10.00"},
        {"Emergencia", 0, ahorros::ClaseRetiro::Retiro, "#D32F2F", "-L0.00"},
        {"Semana 3 [AJUSTE MANUAL]", -25, ahorros::ClaseRetiro::AjusteSuma, "#1976D2", "+L25.00"},
        {"Semana 3 [AJUSTE MANUAL]", 25, ahorros::ClaseRetiro::AjusteResta, "#F57C00", "-L25.00"},
        {"[AJUSTE MANUAL", 1234.5, ahorros::ClaseRetiro::AjusteResta, "#F57C00", "-L1234.50"},
    };
    for (const auto &c : casos) {
        const auto k = ahorros::clasificarRetiro(retiro(c.motivo, c.monto));
        EXPECT_EQ(k.tipo, c.tipo) << c.texto;
        EXPECT_EQ(k.color, c.color) << c.texto;
        EXPECT_EQ(k.monto, c.texto);
    }
    // Both dates are shown as day/month, with the year only after the end date.
    EXPECT_EQ(ahorros::periodoSemana(Json{{"fecha_inicio", "2026-03-03"}, {"fecha_fin", "2026-03-09"}}),
              "03/03 - 09/03/2026");
}

TEST_F(Ahorros, WidthOf900IsNarrow) {
    auto *p = abrir();
    // 900 is the widest size still laid out narrow; 901 and 1250 are wide.
    for (auto [ancho, ancha] : {std::pair{901, true}, std::pair{900, false}, std::pair{1250, true}}) {
        // The window is resized by the difference between its width and the screen's, so the
        // screen itself gets exactly the width under test.
        nav->resize(ancho + nav->width() - p->width(), 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->width() == ancho; }, 2000)) << ancho;
        EXPECT_EQ(p->disposicionAncha(), ancha) << ancho;
    }
}

// A refused request after a change empties what it would have replaced and says why.
TEST_F(Ahorros, ARefusalEmptiesWhatItWouldReplace) {
    auto *p = abrir();
    ASSERT_FALSE(p->retiros().isEmpty());
    ASSERT_FALSE(p->historialGeneracion().empty());
    // Three refusals are queued for the savings, withdrawal and generation requests of the next
    // load, in that order.
    encolarJson("ahorros_crud.php", R"({"success": false, "error": "Sin ahorro"})");
    encolarJson("ahorros_crud.php", R"({"success": false, "error": "Sin retiros"})");
    encolarJson("ahorros_crud.php", R"({"success": false, "error": "Sin historial"})");
    const size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
    // Each refusal is said as its request ends; the first may have timed out
    // of the bar by the time the last one ends.
    RegistroMensajes mensajes(barra());
    p->seleccionarAnio(2025);
    ASSERT_TRUE(esperarCarga(p, antes));
    // Each refused part is emptied, not left showing the previous year.
    EXPECT_FALSE(p->ahorro());
    EXPECT_TRUE(p->retiros().isEmpty());
    EXPECT_TRUE(p->historialGeneracion().empty());
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    // The wait lets the posted message events run before the recorded texts are read.
    ASSERT_TRUE(esperarReposo());  // a message shows on a posted event
    EXPECT_TRUE(mensajes.textos().contains("Sin historial")) << mensajes.textos().join('|').toStdString();
    EXPECT_TRUE(mensajes.textos().contains("Sin retiros")) << mensajes.textos().join('|').toStdString();
    // With no withdrawals, no withdrawal line is left on screen.
    EXPECT_EQ(p->findChild<QLabel *>("montoRetiro"), nullptr);
}

TEST_F(Ahorros, WithdrawalDialogChecksThenSendsAndReloads) {
    auto *p = abrir(usuarioDe("admin", 2));
    struct Caso {
        const char *monto;
        const char *motivo;
        // Cases are checked in order; the dialog stays open after each refusal and is reused by
        // the next case.
        const char *error;  // empty: it passes
    } casos[] = {
        {"", "x", "Ingresa un monto válido"},
        {"0", "x", "Ingresa un monto válido"},
        {"2150.01", "x", "El monto excede el saldo disponible"},
        {"2150", "   ", "Debes especificar el motivo del retiro"},
        {"2150", "  Emergencia  ", ""},
    };
    for (const auto &c : casos) {
        barra()->ocultar();
        if (!nav->findChild<QDialog *>("dialogoRetiroAhorro"))
            botonRetiro(p)->click();
        QDialog *d = esperarDialogo("dialogoRetiroAhorro");
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        escribir(d, "Monto a Retirar *", c.monto);
        auto *motivo = porNombre<QPlainTextEdit>(d, "Motivo del Retiro *");
        motivo->setPlainText(c.motivo);
        const size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
        pulsar(d, "Registrar Retiro");
        // A refused case must not close the dialog or send anything.
        if (*c.error) {
            EXPECT_TRUE(esperarBarra(c.error)) << c.error;
            EXPECT_TRUE(d->isVisible());
            continue;
        }
        ASSERT_TRUE(esperarBarra("Retiro registrado correctamente"));
        ASSERT_TRUE(esperarCarga(p, antes));
    }
    EXPECT_EQ(cuerpos("ahorros_crud.php", "registrar_retiro").back().dump(),
              R"({"accion":"registrar_retiro","vendedor_afiliado_id":10,"monto":2150.0,"motivo":"Emergencia","usuario_id":2,"usuario_nombre":"ana","anio":2026})");
}

// The withdrawal checks and books the balance of the vendor and year shown:
// while another vendor's year loads, or after its load failed, it cannot
// be started over the balance still on screen.
TEST_F(Ahorros, WithdrawalWaitsForTheDataOfTheVendorChosen) {
    auto *p = abrir();
    ASSERT_TRUE(botonRetiro(p)->isVisible());
    ASSERT_TRUE(botonRetiro(p)->isEnabled());
    // Holds a failing reply for the next request, so the load of the vendor at index 1 stays open.
    auto carga = retener("ahorros_crud.php", prueba::Respuesta::json(R"({"success": false, "error": "Caído"})"));
    p->seleccionarVendedor(1);
    ASSERT_TRUE(esperarRetenidas(*carga));
    // While the other vendor loads, the button is disabled and calling mostrarDialogoRetiro
    // directly opens nothing.
    EXPECT_FALSE(botonRetiro(p)->isEnabled());
    p->mostrarDialogoRetiro();
    EXPECT_EQ(nav->findChild<QDialog *>("dialogoRetiroAhorro"), nullptr);
    carga->abrir();
    ASSERT_TRUE(esperarReposo());
    // After that load failed, the button is hidden or disabled, and a direct call still opens no
    // dialog.
    EXPECT_FALSE(botonRetiro(p)->isVisible() && botonRetiro(p)->isEnabled());
    p->mostrarDialogoRetiro();
    EXPECT_EQ(nav->findChild<QDialog *>("dialogoRetiroAhorro"), nullptr);
}

TEST_F(Ahorros, CorrectionAndDeletionOfAWeek) {
    auto *p = abrir();
    struct Caso {
        const char *monto;
        const char *error;
    } casos[] = {{"", "Debe ingresar un monto"}, {"0", ""}};
    for (const auto &c : casos) {
        barra()->ocultar();
        if (!nav->findChild<QDialog *>("dialogoEditarAhorro"))
            porNombre<QToolButton>(p, "Agregar ahorro")->click();
        QDialog *d = esperarDialogo("dialogoEditarAhorro");
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        // The dialog edits the newest sample week.
        EXPECT_TRUE(d->findChild<QLabel *>("info")->text().contains("Período: 30/11 - 06/12/2026"));
        auto *prefijo = d->findChild<QLabel *>("prefijoMonto");
        ASSERT_NE(prefijo, nullptr);
        EXPECT_EQ(prefijo->text(), "L ");
        escribir(d, "Nuevo monto", c.monto);
        const size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
        pulsar(d, "Guardar");
        if (*c.error) {
            EXPECT_TRUE(esperarBarra(c.error));
            continue;
        }
        ASSERT_TRUE(esperarBarra("Ahorro actualizado correctamente"));
        ASSERT_TRUE(esperarCarga(p, antes));
    }
    EXPECT_EQ(cuerpos("ahorros_crud.php", "actualizar_monto").back().dump(),
              R"({"accion":"actualizar_monto","historial_id":101,"usuario_id":1,"usuario_nombre":"ana","nuevo_monto":0.0})");

    // A refused deletion says why and reloads nothing.
    encolarJson("ahorros_crud.php", R"({"success": false})");
    porNombre<QToolButton>(p, "Eliminar registro")->click();
    QDialog *d = esperarDialogo("dialogoEliminarAhorro");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    const size_t antes = cuantas("ahorros_crud.php", "historial_generacion_ahorros");
    pulsar(d, "Eliminar");
    ASSERT_TRUE(esperarBarra("Error al eliminar"));
    ASSERT_TRUE(esperarReposo());
    // The refused deletion reloads nothing, yet its request was sent with the week's id.
    EXPECT_EQ(cuantas("ahorros_crud.php", "historial_generacion_ahorros"), antes);
    EXPECT_EQ(cuerpos("ahorros_crud.php", "eliminar_registro_historial_ahorro").back().dump(),
              R"({"accion":"eliminar_registro_historial_ahorro","historial_id":101,"usuario_id":1,"usuario_nombre":"ana"})");
}
