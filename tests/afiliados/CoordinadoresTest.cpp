// The coordinators and vendors screen with its dialogs.
#include "Accesibilidad.h"
#include "ApoyoAfiliados.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/ListaTarjetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

using namespace apoyo;
using namespace afiliados;

// `revisarCoordinador` yields `nullopt` when it accepts, otherwise the first rejection message.
// The commission bounds are inclusive (15 and 20 pass, 14.99 and 20.01 fail), and whitespace-only
// fields count as empty.
TEST(CoordinadoresReglas, FormChecksInTheirOrder) {
    const QString requeridos = "Todos los campos son requeridos";
    const QString comision = "La comisión debe estar entre 15% y 20%";
    struct Caso {
        const char *nombre, *telefono;
        double comision;
        std::optional<QString> rechazo;
    } coordinadores[] = {
        {"Rosa", "99", 15, std::nullopt}, {"Rosa", "99", 20, std::nullopt}, {"Rosa", "99", 17.5, std::nullopt},
        {"Rosa", "99", 14.99, comision},  {"Rosa", "99", 20.01, comision},  {"  ", "99", 15, requeridos},
        {"Rosa", " ", 15, requeridos},    {"", "", 99, requeridos},  // the required fields come first
    };
    // On failure the name and commission are printed, so the failing row can be told apart.
    for (const auto &c : coordinadores)
        EXPECT_EQ(revisarCoordinador(c.nombre, c.telefono, c.comision), c.rechazo) << c.nombre << c.comision;

    // A savings amount is only checked when the savings switch is on: amount 0 with the switch off
    // passes, and 0.01 with it on passes.
    const QString ahorro = "Ingresa un monto de ahorro válido";
    struct CasoV {
        const char *nombre;
        bool tieneAhorro;
        double monto;
        std::optional<QString> rechazo;
    } vendedores[] = {
        {"José", false, 0, std::nullopt}, {"José", true, 0.01, std::nullopt}, {"José", true, 0, ahorro},
        {" ", true, 0, requeridos},
    };
    for (const auto &c : vendedores)
        EXPECT_EQ(revisarVendedor(c.nombre, "88", c.tieneAhorro, c.monto), c.rechazo) << c.nombre << c.monto;

    // Equal total and instalment (500/500) is accepted. A zero in either field gets the generic
    // message; an instalment above the total gets its own message.
    struct CasoP {
        double total, cuota;
        std::optional<QString> rechazo;
    } prestamos[] = {
        {2000, 500, std::nullopt}, {500, 500, std::nullopt}, {0, 500, "Ingresa montos válidos"},
        {2000, 0, "Ingresa montos válidos"}, {300, 500, "La cuota no puede ser mayor al monto total"},
    };
    for (const auto &c : prestamos)
        EXPECT_EQ(revisarPrestamo(c.total, c.cuota), c.rechazo) << c.total << "/" << c.cuota;

    // Emptied inputs read their defaults.
    EXPECT_EQ(leerOPorDefecto("", 15), 15);
    // Only an empty input falls back to the default; "0" is read as the value zero.
    EXPECT_EQ(leerOPorDefecto("", 500), 500);
    EXPECT_EQ(leerOPorDefecto("0", 500), 0);
}

// `textoComision` always shows one decimal. The quota text counts the team against a cap of 40,
// and an unset count reads as 0.
TEST(CoordinadoresReglas, TextsOfRowsAndMenus) {
    EXPECT_EQ(textoComision(15), "15.0");
    EXPECT_EQ(textoComision(17.5), "17.5");
    Coordinador c;
    c.nombre = "Rosa";
    EXPECT_EQ(textoCoordinadorConCupo(c), "Rosa (0/40)");
    c.totalVendedores = 12;
    EXPECT_EQ(textoCoordinadorConCupo(c), "Rosa (12/40)");
    c.porcentajeComision = 15;
    EXPECT_TRUE(filaCoordinador(c, false).nombreAccesible.contains("Comisión: 15.0%"));

    // Collects each menu entry's key, except that `toggle_activo` is replaced by its label, so the
    // check sees whether the entry reads "Activar" or "Inactivar". The key "-" is a separator.
    auto valores = [](qint64 activo, qint64 esCoordinador) {
        VendedorAfiliado v;
        v.activo = activo;
        v.esCoordinador = esCoordinador;
        QStringList out;
        for (const auto &e : entradasMenuVendedor(v))
            out << (e.first == "toggle_activo" ? e.second : e.first);
        return out;
    };
    // An active plain vendor gets every entry. A vendor who is a coordinator loses team change and
    // the activation toggle; an inactive one keeps only activation; an inactive coordinator gets
    // no menu at all.
    EXPECT_EQ(valores(1, 0), QStringList({"editar", "limite_pago", "otorgar_prestamo", "ver_prestamos", "cambiar_equipo", "-",
                                          "Inactivar vendedor", "eliminar"}));
    EXPECT_EQ(valores(1, 1), QStringList({"editar", "limite_pago", "otorgar_prestamo", "ver_prestamos", "-", "eliminar"}));
    EXPECT_EQ(valores(0, 0), QStringList({"Activar vendedor"}));
    EXPECT_TRUE(valores(0, 1).isEmpty());

    VendedorAfiliado v;
    v.nombre = "José";
    v.tieneAhorro = 1;
    v.montoAhorro = 50;
    v.bloqueado = 1;
    v.limitePagoMinimo = 400;
    // Money shows as L with two decimals, e.g. 50 becomes "L50.00". A blocked vendor also gets the
    // warning built from the minimum payment limit.
    const QString fila = filaVendedor(v).nombreAccesible;
    EXPECT_TRUE(fila.contains("Ahorro: L50.00/semana"));
    EXPECT_TRUE(fila.contains("Límite pago mín: L400.00"));
    EXPECT_TRUE(fila.contains("BLOQUEADO: Pago disponible < L400.00"));
    v.tieneAhorro = 0;
    EXPECT_FALSE(filaVendedor(v).nombreAccesible.contains("Ahorro:"));

    // Move destinations are the other coordinators, matched by id: from {1, 2} with current 1 only
    // id 2 remains, and a lone coordinator leaves none.
    Coordinador a, b;
    a.id = 1;
    b.id = 2;
    EXPECT_EQ(destinosCambioEquipo({a, b}, a).size(), 1);
    EXPECT_EQ(destinosCambioEquipo({a, b}, a).first().id, 2);
    EXPECT_TRUE(destinosCambioEquipo({a}, a).isEmpty());
}

class Coordinadores : public ConAfiliados {
protected:
    // Opens the screen on the sample replies and waits for it to settle. The screen only counts as
    // open when both loaders are idle and the team has vendors; later tests rely on that.
    CoordinadoresVendedoresScreen *abrir() {
        auto *p = new CoordinadoresVendedoresScreen;
        mostrar(p);
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(!p->cargandoCoordinadores() && !p->cargandoVendedores() && !p->vendedores().isEmpty());
        return p;
    }
    // A missing id records a failure but returns a default vendor, so the test goes on and reports
    // more than this one error.
    VendedorAfiliado vendedor(CoordinadoresVendedoresScreen *p, qint64 id) {
        for (const auto &v : p->vendedores())
            if (v.id == id)
                return v;
        ADD_FAILURE() << "no vendor " << id;
        return {};
    }
    // Waits until every request has settled and both loaders are idle after a change.
    bool calma(CoordinadoresVendedoresScreen *p) {
        // Settled requests alone are not enough: a reply can start a further load, so both loading
        // flags are checked too.
        return esperarReposo() && !p->cargandoCoordinadores() && !p->cargandoVendedores();
    }
};

TEST_F(Coordinadores, OpeningSelectsTheFirstCoordinatorAndAsksForItsWholeTeamOnce) {
    auto *p = abrir();
    ASSERT_TRUE(p->coordinadorSeleccionado());
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 1);
    // One `listar` for the whole team with `incluir_inactivos` set. Hiding inactive vendors is
    // therefore done on the client, not by asking again.
    const auto pedidos = cuerpos("vendedores_afiliados_crud.php", "listar");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0]["incluir_inactivos"], Json(true));
    EXPECT_EQ(pedidos[0]["coordinador_id"], Json(1));
    // One inactive of four: the switch counts it, the list hides it.
    auto *interruptor = porNombre<QPushButton>(p, "Ver inactivos (1)");
    ASSERT_NE(interruptor, nullptr);
    EXPECT_EQ(p->vendedoresFiltrados().size(), 3);
    interruptor->click();
    EXPECT_EQ(p->vendedoresFiltrados().size(), 4);
    EXPECT_NE(porNombre<QPushButton>(p, "Ocultar inactivos"), nullptr);
    ASSERT_TRUE(esperarReposo());
    // Still a single `listar` after toggling: showing inactive vendors sends no new request.
    EXPECT_EQ(cuerpos("vendedores_afiliados_crud.php", "listar").size(), 1u);  // a pure view switch
    // `sinNombreAccesible` lists the widgets that lack an accessible name; the message prints them
    // when any remain.
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join('\n').toStdString();
}

// The "new vendor" button is disabled once the selected coordinator has 40 or more vendors (40 and
// 41). At 39, or with no count sent (`null`), it stays enabled.
TEST_F(Coordinadores, NewVendorFollowsTheSelectedCoordinatorsCount) {
    struct Caso {
        const char *total;  // JSON
        bool habilitado;
    } casos[] = {{"40", false}, {"41", false}, {"39", true}, {"null", true}};
    for (const auto &c : casos) {
        // `total_vendedores` is spliced into the JSON as raw text, so "null" arrives as a JSON
        // null rather than a string.
        responderJson("coordinadores_crud.php",
                      std::string(R"({"success": true, "data": [{"id": 1, "nombre": "Rosa", "activo": 1, "total_vendedores": )") + c.total + "}]}");
        auto *p = abrir();
        EXPECT_EQ(porNombre<QPushButton>(p, "Nuevo vendedor")->isEnabled(), c.habilitado) << c.total;
        // Replaces the screen stack, so the next round opens a fresh screen on the new reply.
        nav->reemplazarTodo(new Pantalla);
    }
    // With no coordinators the button stays disabled. The switch shows no count, and the
    // empty-list label explains why the list is blank.
    responderJson("coordinadores_crud.php", R"({"success": true, "data": []})");
    auto *p = new CoordinadoresVendedoresScreen;
    mostrar(p);
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->cargandoCoordinadores());
    EXPECT_FALSE(porNombre<QPushButton>(p, "Nuevo vendedor")->isEnabled());
    EXPECT_NE(porNombre<QPushButton>(p, "Ver inactivos"), nullptr);
    EXPECT_TRUE(p->findChild<QLabel *>("textoVacio")->text() == "No hay coordinadores registrados");
}

// What each successful change reloads; a refusal reloads nothing.
TEST_F(Coordinadores, ReloadsAfterEachChange) {
    auto *p = abrir();
    struct Caso {
        const char *nombre;
        std::function<void(CoordinadoresVendedoresScreen *)> abrirDialogo;
        const char *dialogo;
        std::function<void(Coordinadores *, QDialog *)> confirmar;
        const char *script;
        size_t coordinadores, vendedores;  // reloads after a success
    };
    // Vendor 11 is active and vendor 13 is inactive in the samples; that is why one is inactivated
    // and the other activated below.
    const VendedorAfiliado jose = vendedor(p, 11);
    const VendedorAfiliado pedro = vendedor(p, 13);
    const Coordinador rosa = *p->coordinadorSeleccionado();
    std::vector<Caso> casos = {
        {"coordinator created", [](auto *s) { s->mostrarDialogoCoordinador(); }, "dialogoCoordinador",
         [](auto *t, QDialog *d) {
             t->escribir(d, "Nombre *", "Nuevo");
             t->escribir(d, "Teléfono *", "55");
             t->pulsar(d, "Crear");
         },
         "coordinadores_crud.php", 1, 0},
        {"coordinator edited", [rosa](auto *s) { s->mostrarDialogoCoordinador(rosa); }, "dialogoCoordinador",
         [](auto *t, QDialog *d) { t->pulsar(d, "Guardar"); }, "coordinadores_crud.php", 1, 0},
        {"vendor created", [](auto *s) { s->mostrarDialogoVendedor(); }, "dialogoVendedor",
         [](auto *t, QDialog *d) {
             t->escribir(d, "Nombre *", "Nuevo");
             t->escribir(d, "Teléfono *", "55");
             t->pulsar(d, "Crear");
         },
         "vendedores_afiliados_crud.php", 1, 1},
        {"vendor deleted", [jose](auto *s) { s->confirmarEliminarVendedor(jose); }, "dialogoEliminarVendedor",
         [](auto *t, QDialog *d) { t->pulsar(d, "Eliminar"); }, "vendedores_afiliados_crud.php", 1, 1},
        {"team changed", [jose](auto *s) { s->mostrarDialogoCambiarEquipo(jose); }, "dialogoCambiarEquipo",
         [](auto *t, QDialog *d) {
             // The combo lists only the other coordinators, so index 0 is always a different team.
             d->findChild<QComboBox *>()->setCurrentIndex(0);
             t->pulsar(d, "Mover");
         },
         "ventas_vendedores_crud.php", 1, 1},
        {"payment limit", [jose](auto *s) { s->mostrarDialogoLimitePago(jose); }, "dialogoLimitePago",
         [](auto *t, QDialog *d) { t->pulsar(d, "Guardar"); }, "vendedores_afiliados_crud.php", 0, 1},
        {"vendor inactivated", [jose](auto *s) { s->confirmarToggleActivo(jose); }, "dialogoToggleActivo",
         [](auto *t, QDialog *d) { t->pulsar(d, "Inactivar"); }, "ventas_vendedores_crud.php", 0, 1},
        {"vendor activated", [pedro](auto *s) { s->confirmarToggleActivo(pedro); }, "dialogoToggleActivo",
         [](auto *t, QDialog *d) { t->pulsar(d, "Activar"); }, "ventas_vendedores_crud.php", 0, 1},
        {"loan granted", [jose](auto *s) { s->mostrarDialogoOtorgarPrestamo(jose); }, "dialogoOtorgarPrestamo",
         [](auto *t, QDialog *d) {
             t->escribir(d, "Monto Total del Préstamo *", "2000");
             t->escribir(d, "Cuota Semanal *", "500");
             t->pulsar(d, "Otorgar Préstamo");
         },
         "prestamos_crud.php", 0, 0},
    };
    // Every case runs once against a success reply and once against a refusal. A refusal must
    // reload nothing.
    for (bool exito : {true, false}) {
        for (const Caso &c : casos) {
            ASSERT_TRUE(calma(p));
            // Clears the requests recorded so far, so the reload counts below belong to this case
            // alone.
            servidor->olvidarPeticiones();
            barra()->ocultar();  // the former case's message must not stand for this one's
            // Queues the next reply of the case's script, whatever it is asked, so the confirming
            // request gets it.
            encolarJson(c.script, exito ? R"({"success": true, "message": "Hecho"})" : R"({"success": false, "error": "No se pudo"})");
            c.abrirDialogo(p);
            QDialog *d = esperarDialogo(c.dialogo);
            ASSERT_NE(d, nullptr) << c.nombre;
            EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << c.nombre << sinNombreAccesible(d).join('\n').toStdString();
            c.confirmar(this, d);
            // The payment-limit success shows its own fixed text instead of the server's "Hecho";
            // every other success echoes the server message.
            EXPECT_TRUE(esperarBarra(exito ? (std::string(c.nombre) == "payment limit" ? "Límite de pago actualizado correctamente" : "Hecho")
                                           : "No se pudo"))
                << c.nombre << " " << barra()->texto().toStdString();
            ASSERT_TRUE(calma(p));
            // For example, a created vendor changes the coordinator's count, so it reloads
            // coordinators once and vendors once. A granted loan reloads neither list.
            EXPECT_EQ(cuantas("coordinadores_crud.php", "listar"), exito ? c.coordinadores : 0u) << c.nombre << exito;
            EXPECT_EQ(cuantas("vendedores_afiliados_crud.php", "listar"), exito ? c.vendedores : 0u) << c.nombre << exito;
        }
    }
}

TEST_F(Coordinadores, FormsSendWhatWasTypedAndTheirDefaults) {
    auto *p = abrir();
    p->mostrarDialogoCoordinador();
    QDialog *d = esperarDialogo("dialogoCoordinador");
    ASSERT_NE(d, nullptr);
    // A new coordinator starts with commission 15.
    EXPECT_EQ(porNombre<QLineEdit>(d, "Comisión (%) *")->text(), "15");
    escribir(d, "Nombre *", "  Luis ");
    escribir(d, "Teléfono *", "77");
    // The field's input rules reject both the sign and the letter, so it ends empty; on submit it
    // falls back to 15.
    escribir(d, "Comisión (%) *", "-a");  // neither a sign nor a letter gets in
    EXPECT_EQ(porNombre<QLineEdit>(d, "Comisión (%) *")->text(), "");
    // An emptied salary is sent as 0.0.
    escribir(d, "Salario Base (L)", "");
    pulsar(d, "Crear");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("coordinadores_crud.php", "crear"), 1u);
    auto creados = cuerpos("coordinadores_crud.php", "crear");
    ASSERT_EQ(creados.size(), 1u);
    // The name is trimmed ("  Luis " becomes "Luis") and the numbers go out as doubles. The whole
    // body is compared, key order included.
    EXPECT_EQ(creados[0].dump(), R"({"accion":"crear","nombre":"Luis","telefono":"77","porcentaje_comision":15.0,"salario_base":0.0})");

    // A commission out of bounds keeps the form open with what was typed.
    p->mostrarDialogoCoordinador(p->coordinadores().at(0));
    d = esperarDialogo("dialogoCoordinador");
    // Editing fills the commission through `textoComision`, so 15 reads "15.0".
    EXPECT_EQ(porNombre<QLineEdit>(d, "Comisión (%) *")->text(), "15.0");
    escribir(d, "Comisión (%) *", "20.01");
    pulsar(d, "Guardar");
    EXPECT_TRUE(esperarBarra("La comisión debe estar entre 15% y 20%"));
    // A rejected form stays open and keeps the rejected text, so the user can correct it.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(porNombre<QLineEdit>(d, "Comisión (%) *")->text(), "20.01");
    pulsar(d, "Cancelar");

    // A vendor with the savings switch off sends 0, whatever the hidden input holds.
    p->mostrarDialogoVendedor();
    d = esperarDialogo("dialogoVendedor");
    escribir(d, "Nombre *", "Eva");
    escribir(d, "Teléfono *", "12");
    auto *ahorro = porNombre<QCheckBox>(d, "¿Tiene ahorro?");
    // Turning savings on, typing an amount and turning it off again must still send `tiene_ahorro`
    // 0 and `monto_ahorro` 0.0. `coordinador_id` 1 comes from the selected coordinator.
    ahorro->setChecked(true);
    escribir(d, "Monto de Ahorro Semanal *", "75");
    ahorro->setChecked(false);
    pulsar(d, "Crear");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("vendedores_afiliados_crud.php", "crear"), 1u);
    auto vendedores = cuerpos("vendedores_afiliados_crud.php", "crear");
    ASSERT_EQ(vendedores.size(), 1u);
    EXPECT_EQ(vendedores[0].dump(),
              R"({"accion":"crear","nombre":"Eva","telefono":"12","coordinador_id":1,"tiene_ahorro":0,"monto_ahorro":0.0,"es_empresa":0})");

    // An edit never names a team.
    p->mostrarDialogoVendedor(vendedor(p, 11));
    d = esperarDialogo("dialogoVendedor");
    // Vendor 11 has savings of 50 in the samples, shown with two decimals.
    EXPECT_EQ(porNombre<QLineEdit>(d, "Monto de Ahorro Semanal *")->text(), "50.00");
    pulsar(d, "Guardar");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("vendedores_afiliados_crud.php", "editar"), 1u);
    auto editados = cuerpos("vendedores_afiliados_crud.php", "editar");
    ASSERT_EQ(editados.size(), 1u);
    // The edit body carries no team; moving between teams goes only through the team-change
    // dialog.
    EXPECT_FALSE(editados[0].contains("coordinador_id"));
    EXPECT_EQ(editados[0]["tiene_ahorro"], Json(1));

    // An emptied payment limit sends 500; the clear action only fills the input.
    p->mostrarDialogoLimitePago(vendedor(p, 12));
    d = esperarDialogo("dialogoLimitePago");
    // Vendor 12 is blocked in the samples, so the dialog shows the blocked warning and the balance
    // in red.
    EXPECT_NE(d->findChild<QLabel *>("avisoBloqueado"), nullptr);
    EXPECT_TRUE(d->findChild<QLabel *>("saldoActual")->styleSheet().contains("#D32F2F"));
    // An emptied minimum is sent as 500, the default of `leerOPorDefecto`.
    escribir(d, "Pago Mínimo (L)", "");
    pulsar(d, "Guardar");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("vendedores_afiliados_crud.php", "actualizar_limite_pago"), 1u);
    auto limites = cuerpos("vendedores_afiliados_crud.php", "actualizar_limite_pago");
    ASSERT_EQ(limites.size(), 1u);
    EXPECT_EQ(limites[0]["limite_pago_minimo"], Json(500.0));
}

TEST_F(Coordinadores, LoanDialogShowsTheWeeksAndTheListItsLoans) {
    auto *p = abrir();
    p->mostrarDialogoOtorgarPrestamo(vendedor(p, 11));
    QDialog *d = esperarDialogo("dialogoOtorgarPrestamo");
    ASSERT_NE(d, nullptr);
    // The note stays hidden until both amounts are entered. The weeks are the total over the
    // instalment rounded up: 2000/300 is 6.67, so 7 weeks, and 2000/3000 gives 1.
    auto *nota = d->findChild<QLabel *>("notaSemanas");
    escribir(d, "Monto Total del Préstamo *", "2000");
    EXPECT_TRUE(nota->isHidden());
    escribir(d, "Cuota Semanal *", "300");
    EXPECT_FALSE(nota->isHidden());
    EXPECT_TRUE(nota->text().endsWith("Se pagará en 7 semanas"));
    escribir(d, "Cuota Semanal *", "3000");
    EXPECT_TRUE(nota->text().endsWith("Se pagará en 1 semanas"));
    pulsar(d, "Otorgar Préstamo");
    // 3000 exceeds the 2000 total, so the form refuses. Matching it to 2000 is then accepted.
    EXPECT_TRUE(esperarBarra("La cuota no puede ser mayor al monto total"));
    escribir(d, "Cuota Semanal *", "2000");
    pulsar(d, "Otorgar Préstamo");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(cuantas("prestamos_crud.php", "crear"), 1u);
    // The body names vendor 11 and the selected coordinator 1, and sends empty observations.
    EXPECT_EQ(cuerpos("prestamos_crud.php", "crear")[0].dump(),
              R"({"accion":"crear","vendedor_afiliado_id":11,"coordinador_id":1,"monto_total":2000.0,"monto_cuota_semanal":2000.0,"observaciones":""})");

    p->verPrestamosPorVendedor(vendedor(p, 11));
    d = esperarDialogo("dialogoPrestamos");
    ASSERT_NE(d, nullptr);
    QStringList estados;
    for (auto *l : d->findChildren<QLabel *>("estadoPrestamo"))
        estados << l->text();
    // One status label per sample loan, in the order the reply lists them.
    EXPECT_EQ(estados, QStringList({"ACTIVO", "PAGADO", "REESTRUCTURADO"}));
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    pulsar(d, "Cerrar");

    // A failed load shows a fixed message, not the server's error text.
    encolarJson("prestamos_crud.php", R"({"success": false, "error": "propio del servidor"})");
    p->verPrestamosPorVendedor(vendedor(p, 11));
    EXPECT_TRUE(esperarBarra("Error al cargar préstamos"));
    // An empty list still opens the dialog, with the "no loans" label.
    encolarJson("prestamos_crud.php", R"({"success": true, "data": []})");
    p->verPrestamosPorVendedor(vendedor(p, 11));
    d = esperarDialogo("dialogoPrestamos");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->findChild<QLabel *>("sinPrestamos"), nullptr);
}

TEST_F(Coordinadores, AnotherCoordinatorsTeamNeverShowsTheFormerOne) {
    auto *p = abrir();
    ASSERT_EQ(p->vendedores().size(), 4);
    // The next team's load fails: nothing of the former team stays.
    encolarJson("vendedores_afiliados_crud.php", R"({"success": false, "error": "Sin conexión"})");
    // Switching coordinator clears the former team at once, before any reply arrives. A failed
    // load then leaves it empty, and the new selection stands.
    p->seleccionarCoordinador(p->coordinadores().at(1));
    EXPECT_TRUE(p->vendedores().isEmpty());
    EXPECT_TRUE(esperarBarra("Sin conexión"));
    ASSERT_TRUE(calma(p));
    EXPECT_TRUE(p->vendedores().isEmpty());
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 2);
    // A reload of the same team keeps its list when it fails.
    p->seleccionarCoordinador(p->coordinadores().at(0));
    ASSERT_TRUE(calma(p));
    ASSERT_EQ(p->vendedores().size(), 4);
    // A status 500 reply shows "Error en servidor". Because this reload is for the same team, the
    // four vendors stay.
    encolarJson("vendedores_afiliados_crud.php", "{}", 500);
    p->cargarVendedores();
    EXPECT_TRUE(esperarBarra("Error en servidor"));
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(p->vendedores().size(), 4);
}

TEST_F(Coordinadores, SelectionFollowsTheReloadedRecordAndDeletionClearsIt) {
    auto *p = abrir();
    // The selection is replaced by the reloaded record of the same id, so its new count of 40
    // disables "new vendor".
    responderJson("coordinadores_crud.php",
                  R"({"success": true, "message": "ok", "data": [{"id": 1, "nombre": "Rosa", "activo": 1, "total_vendedores": 40},
                                                                   {"id": 3, "nombre": "Carmen", "activo": 1}]})");
    p->cargarCoordinadores();
    ASSERT_TRUE(calma(p));
    EXPECT_EQ(p->coordinadorSeleccionado()->totalVendedores, 40);
    EXPECT_FALSE(porNombre<QPushButton>(p, "Nuevo vendedor")->isEnabled());

    // Deleting the selected coordinator selects the first remaining one.
    p->confirmarEliminarCoordinador(p->coordinadores().at(0));
    QDialog *d = esperarDialogo("dialogoEliminarCoordinador");
    ASSERT_NE(d, nullptr);
    pulsar(d, "Eliminar");
    EXPECT_TRUE(esperarBarra("ok"));
    ASSERT_TRUE(calma(p));
    // The reply still lists id 1 first, and the first remaining coordinator gets selected, so the
    // id is 1 again.
    EXPECT_EQ(p->coordinadorSeleccionado()->id, 1);  // the server still lists it first

    // Only one coordinator: no team to move to.
    responderJson("coordinadores_crud.php", R"({"success": true, "data": [{"id": 1, "nombre": "Rosa", "activo": 1}]})");
    p->cargarCoordinadores();
    ASSERT_TRUE(calma(p));
    p->mostrarDialogoCambiarEquipo(vendedor(p, 11));
    EXPECT_TRUE(esperarBarra("No hay otros coordinadores disponibles"));
    EXPECT_EQ(nav->findChild<QDialog *>("dialogoCambiarEquipo"), nullptr);
}

TEST_F(Coordinadores, NarrowLayoutShowsTheDropDownInsteadOfRows) {
    auto *p = abrir();
    // At 560 px wide the screen switches to narrow layout, and a coordinator combo replaces the
    // list of coordinator cards.
    nav->resize(560, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->estrecha(); }));
    auto *combo = porNombre<QComboBox>(p, "Coordinador");
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isVisible());
    // Each item reads name (vendors/40). Carmen sends no count, so she shows 0.
    EXPECT_EQ(combo->itemText(0), "Rosa Martínez (4/40)");
    EXPECT_EQ(combo->itemText(2), "Carmen Díaz (0/40)");
    EXPECT_FALSE(p->findChild<ListaTarjetas *>("Lista de coordinadores")->isVisible());
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty());
}

TEST_F(Coordinadores, TheCornerOfAVendorCardOpensItsMenu) {
    auto *p = abrir();
    auto *lista = p->findChild<ListaTarjetas *>("Lista de vendedores");
    ASSERT_NE(lista, nullptr);
    // Row 1 holds José. The card is drawn 6 px inside its row, and `zonaMenu` gives the corner of
    // that card that opens the menu.
    const QRect fila = lista->visualRect(lista->model()->index(1, 0));  // José
    const QRect caja = fila.adjusted(6, 6, -6, -6);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, DelegadoTarjetas::zonaMenu(caja).center());
    QMenu *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = p->findChild<QMenu *>("menuVendedor");
        return menu && menu->isVisible();
    }));
    QStringList textos;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            textos << a->text();
    EXPECT_EQ(textos, QStringList({"Editar", "Límite de Pago", "Otorgar Préstamo", "Ver Préstamos", "Cambiar Equipo",
                                   "Inactivar vendedor", "Eliminar"}));
    // Separators sit between the actions, yet index 1 is still "Límite de Pago", because the only
    // separator comes after "Cambiar Equipo".
    menu->actions().at(1)->trigger();
    EXPECT_NE(esperarDialogo("dialogoLimitePago"), nullptr);
}
