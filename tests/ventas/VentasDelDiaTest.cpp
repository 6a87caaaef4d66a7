// The day's sales screen against the stand-in server: who sees what, the
// search, the summary, cancellation and which reply is shown.
#include "Accesibilidad.h"
#include "Apoyo.h"

#include "platform/Reloj.h"
#include "shell/Navegador.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"
#include "widgets/Accesibles.h"
#include "widgets/BarraMensajes.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStackedWidget>

using namespace apoyo;

namespace {

const char *const kPuntos = R"([
  {"id": 1, "nombre": "Central", "codigo": "PV00001", "telefono": "1", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 10, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"},
  {"id": 2, "nombre": "Norte", "codigo": "PV00002", "telefono": "2", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 10, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"}])";
// Tarde is inactive, so the draw filter holds three entries: one ahead of the draws, then Mañana
// and Noche; index 2 is therefore Noche, id 3.
const char *const kHorarios = R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1},
  {"id": 2, "hora": "15:00", "nombre": "Tarde", "activo": 0}, {"id": 3, "hora": "21:00", "nombre": "Noche", "activo": 1}])";
// ana and beto work at Central and caro at Norte; the vendor lists and the reset of a vendor from
// another point of sale are checked against this split.
const char *const kVendedores = R"([{"idusuario": 7, "usuario": "ana", "punto_venta_id": 1},
  {"idusuario": 8, "usuario": "beto", "punto_venta_id": 1}, {"idusuario": 9, "usuario": "caro", "punto_venta_id": 2}])";

// Builds one ticket of the day at Central sold by ana, id 7, with `lineas` identical detail lines
// of 7 on Navaja for L.5 on one draw; estado is passed through as given, and the summary cases
// show 0 is left out of the sales.
std::string boleto(int id, const std::string &numero, double total, int estado, int lineas) {
    Json b = json(R"({"fecha": "2026-12-14", "hora": "10:15", "vendedor_id": 7, "vendedor_nombre": "ana",
                      "punto_venta_id": 1, "punto_venta_nombre": "Central"})");
    b["id"] = id;
    b["numero_boleto"] = numero;
    b["total_pagado"] = total;
    b["estado"] = estado;
    b["detalles"] = Json::array();
    // The detail count is what Números Jugados adds up, so a ticket built with 2 lines counts 2
    // numbers.
    for (int i = 0; i < lineas; ++i)
        b["detalles"].push_back(json(R"({"numero_jugado": 7, "simbolo": "Navaja", "monto_por_sorteo": 5,
                                         "cantidad_sorteos": 1})"));
    return b.dump();
}

std::string lista(std::initializer_list<std::string> boletos) {
    std::string s = "[";
    for (const std::string &b : boletos)
        s += (s.size() > 1 ? "," : "") + b;
    return s + "]";
}

// Builds a user from id, type, point of sale and name; every other field keeps its default.
UserModel usuario(qint64 id, const QString &tipo, qint64 pv, const QString &nombre = QStringLiteral("u")) {
    UserModel u;
    u.idusuario = id;
    u.tipoUsuario = tipo;
    u.puntoVentaId = pv;
    u.usuario = nombre;
    return u;
}

QStringList elementos(QComboBox *c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

}  // namespace

class VentasDelDia : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        // "Today" is the program's day, not the machine's: a run that
        // crosses midnight still asks for the day it expects.
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); });
        // Default replies for the opening loads; a test replaces any of them before calling abrir.
        responderJson("puntos_venta.php", kPuntos);
        responderJson("horarios_sorteo.php", kHorarios);
        responderJson("vendedores.php", kVendedores);
        responderJson("obtener_configuracion_premios_v2.php", R"({"success": true, "configuracion": []})");
        // By default the day holds one sale of L.30 with two lines, the starting figures the
        // failure and role tests read.
        responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 2)}));
    }
    void TearDown() override {
        // Tests that delete the navigator themselves leave nav null, so deleting it here does
        // nothing twice.
        delete nav;
        // An empty function gives the clock back to the machine for later tests.
        reloj::fijar({});
        ConServidor::TearDown();
    }

    // Opens the screen for `u` and waits until its first load has settled.
    VentasDelDiaScreen *abrir(const UserModel &u) {
        // Requests are forgotten first so the counts below cover only this opening.
        servidor->olvidarPeticiones();
        nav = new Navegador;
        nav->resize(1000, 800);
        pantalla = new VentasDelDiaScreen(u);
        nav->apilar(pantalla);
        nav->show();
        // The vendors request marks the start of the initial load; then loading and any pending
        // day's-sales query must end, so a test always reads a settled screen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peticionesA("vendedores.php").size() == 1; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargando() && !pantalla->consultaPendiente(); }));
        EXPECT_TRUE(esperarReposo());  // the prize table too
        return pantalla;
    }
    // The query strings of every day's-sales request since the last reset, in the order sent.
    std::vector<std::string> consultas() const {
        std::vector<std::string> c;
        for (const auto &p : peticionesA("ventas_del_dia.php"))
            c.push_back(p.consulta);
        return c;
    }
    // A read-only filter shows as a label or a line edit, so both are tried; "<ninguno>" marks a
    // missing widget and makes a failed comparison easy to read.
    QString texto(const char *nombre) const {
        if (auto *l = pantalla->findChild<QLabel *>(QString::fromLatin1(nombre)))
            return l->text();
        if (auto *e = pantalla->findChild<QLineEdit *>(QString::fromLatin1(nombre)))
            return e->text();
        return QStringLiteral("<ninguno>");
    }
    // Only a message showing right now counts; a bar that has hidden its text yields an empty
    // string.
    QString mensaje() const { return nav->mensajes()->visibleAhora() ? nav->mensajes()->texto() : QString(); }

    const std::string hoy = "2026-12-14";
    Navegador *nav = nullptr;
    VentasDelDiaScreen *pantalla = nullptr;
};

TEST_F(VentasDelDia, FiltersAndFirstQueryByRole) {
    struct Caso {
        const char *nombre;
        UserModel user;
        std::optional<std::string> consulta;  // none: no day's-sales request
        QString puntoVenta;                   // read-only field text, or "" for the Master's drop-down
        QStringList vendedores;               // drop-down entries; a single entry names the read-only field
    };
    // Every query begins fecha=2026-12-14. The Master (id 1) adds no filter; the other
    // administrator (id 5) adds his point of sale; a vendor adds point and own id. Type "admin" is
    // not "administrador", so id 8 gets vendor rules. Point 99 is not in the list, so no request
    // goes out and the field reads "No asignado".
    const std::vector<Caso> casos = {
        {"Master", usuario(1, "administrador", 1), "", {}, {"Todos los vendedores", "ana", "beto", "caro"}},
        {"administrator", usuario(5, "administrador", 1), "&punto_venta_id=1", "Central",
         {"Todos los vendedores", "ana", "beto"}},
        {"regular vendor", usuario(7, "vendedor", 1), "&punto_venta_id=1&vendedor_id=7", "Central", {"ana"}},
        {"'admin' is a regular vendor here", usuario(8, "admin", 1), "&punto_venta_id=1&vendedor_id=8", "Central",
         {"beto"}},
        {"own record at another point of sale", usuario(9, "vendedor", 1), "&punto_venta_id=1&vendedor_id=9",
         "Central", {"caro"}},
        {"own record missing: still his own id", usuario(20, "vendedor", 1, "zoe"),
         "&punto_venta_id=1&vendedor_id=20", "Central", {"zoe"}},
        {"point of sale not listed", usuario(7, "vendedor", 99), std::nullopt, "No asignado", {"ana"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new navigator and screen for every case, deleted at its end, so no case sees another's
        // filters.
        abrir(c.user);
        if (c.consulta)
            EXPECT_EQ(consultas(), std::vector<std::string>{"fecha=" + hoy + *c.consulta});
        else
            EXPECT_TRUE(consultas().empty());
        auto *comboPv = pantalla->findChild<QComboBox *>(QStringLiteral("filtroPuntoVenta"));
        if (c.puntoVenta.isEmpty()) {
            ASSERT_NE(comboPv, nullptr);
            EXPECT_EQ(elementos(comboPv), QStringList({"Todos los puntos", "Central", "Norte"}));
        } else {
            EXPECT_EQ(comboPv, nullptr);
            EXPECT_EQ(texto("filtroPuntoVenta"), c.puntoVenta);
        }
        // A vendor with a fixed filter gets a read-only field, whose text is compared as a
        // one-entry list; a drop-down always starts on its first entry.
        if (auto *comboV = pantalla->findChild<QComboBox *>(QStringLiteral("filtroVendedor"))) {
            EXPECT_EQ(elementos(comboV), c.vendedores);
            EXPECT_EQ(comboV->currentIndex(), 0);
        } else {
            EXPECT_EQ(QStringList{texto("filtroVendedor")}, c.vendedores);
        }
        // Only active draws are offered.
        EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("filtroSorteo"))->count(), 3);
        delete nav;
        nav = nullptr;
    }
}

TEST_F(VentasDelDia, MasterPointOfSaleChoiceResetsAForeignVendor) {
    abrir(usuario(1, "administrador", 1));
    auto *pv = pantalla->findChild<QComboBox *>(QStringLiteral("filtroPuntoVenta"));
    auto *vendedor = pantalla->findChild<QComboBox *>(QStringLiteral("filtroVendedor"));
    auto *sorteo = pantalla->findChild<QComboBox *>(QStringLiteral("filtroSorteo"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // pick would; the wait then expects exactly `peticiones` day's-sales requests so far.
    const auto elegir = [&](QComboBox *c, int i, size_t peticiones) {
        c->setCurrentIndex(i);
        emit c->activated(i);
        EXPECT_TRUE(QTest::qWaitFor([&] { return consultas().size() == peticiones; }));
    };
    elegir(vendedor, 1, 2);  // ana, of Central
    EXPECT_EQ(consultas().back(), "fecha=" + hoy + "&vendedor_id=7");
    // Norte drops ana, who works at Central: the query carries only punto_venta_id=2 and the
    // vendor list shrinks to caro.
    elegir(pv, 2, 3);        // Norte: ana is not there
    EXPECT_EQ(consultas().back(), "fecha=" + hoy + "&punto_venta_id=2");
    EXPECT_EQ(elementos(vendedor), QStringList({"Todos los vendedores", "caro"}));
    elegir(vendedor, 1, 4);  // caro
    // Every point of sale again: the vendor list is full and caro stays chosen, so the query
    // filters by vendedor_id=9 alone.
    elegir(pv, 0, 5);        // every point of sale again keeps caro
    EXPECT_EQ(elementos(vendedor), QStringList({"Todos los vendedores", "ana", "beto", "caro"}));
    EXPECT_EQ(vendedor->currentText(), "caro");
    EXPECT_EQ(consultas().back(), "fecha=" + hoy + "&vendedor_id=9");
    elegir(sorteo, 2, 6);    // the second active draw, id 3
    // Draw filter and vendor filter go together, horario_id ahead of vendedor_id in the query.
    EXPECT_EQ(consultas().back(), "fecha=" + hoy + "&horario_id=3&vendedor_id=9");
    // A new date sends a new query with the other filters kept; the date field reads
    // day/month/year.
    pantalla->_seleccionarFechaDia(QDate(2026, 1, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return consultas().size() == 7; }));
    EXPECT_EQ(consultas().back(), "fecha=2026-01-02&horario_id=3&vendedor_id=9");
    EXPECT_EQ(texto("filtroFecha"), "02/01/2026");
}

TEST_F(VentasDelDia, SummaryCountsOnlyTicketsThatAreSales) {
    struct Caso {
        const char *nombre;
        std::string respuesta;
        QStringList esperado;  // Total Vendido, Boletos Vendidos, Números Jugados, Promedio por Boleto
        QString vacio;         // the empty card's title, or "" when cards are listed
    };
    // Worked example: tickets of L30 (estado 1), L45 (estado 0) and L25 (estado 2); the L45 one is
    // left out, so the total is L55.00 over 2 tickets, 2 + 1 = 3 numbers, and 55 / 2 gives
    // L.27.50. Total and average differ in prefix and in grouping.
    const std::vector<Caso> casos = {
        {"empty reply", "[]", {"L0.00", "0", "0", "L.0.00"}, "No hay ventas para mostrar"},
        {"a cancelled ticket is not a sale",
         lista({boleto(1, "TKT-1", 30, 1, 2), boleto(2, "TKT-2", 45, 0, 3), boleto(3, "TKT-3", 25, 2, 1)}),
         {"L55.00", "2", "3", "L.27.50"}, ""},
        {"thousands grouped", lista({boleto(1, "TKT-1", 1234.5, 1, 1)}), {"L1,234.50", "1", "1", "L.1234.50"}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responderJson("ventas_del_dia.php", c.respuesta);
        abrir(usuario(1, "administrador", 1));
        EXPECT_EQ(QStringList({texto("totalVendido"), texto("boletosVendidos"), texto("numerosJugados"),
                               texto("promedioBoleto")}),
                  c.esperado);
        if (!c.vacio.isEmpty())
            EXPECT_EQ(texto("vacioTitulo"), c.vacio);
        else
            EXPECT_EQ(pantalla->boletosFiltrados()->rowCount(), pantalla->modelo()->rowCount());
        delete nav;
        nav = nullptr;
    }
}

TEST_F(VentasDelDia, SearchNarrowsTheListButNotTheSummary) {
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 1),
                                               boleto(2, "TKT-20261214-00041", 20, 1, 1),
                                               boleto(3, "TKT-20261214-00140", 10, 1, 1)}));
    abrir(usuario(1, "administrador", 1));
    auto *busqueda = pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"));
    struct Caso {
        QString texto;
        QStringList numeros;
    };
    // The search ignores case and matches anywhere in the number: "40" finds both 00040 and 00140
    // but not 00041; a single blank matches nothing.
    const std::vector<Caso> casos = {
        {"tkt-20261214-00041", {"TKT-20261214-00041"}},
        {"40", {"TKT-20261214-00040", "TKT-20261214-00140"}},
        {"", {"TKT-20261214-00040", "TKT-20261214-00041", "TKT-20261214-00140"}},
        {"999", {}},
        {" ", {}},  // a blank is a search too
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        busqueda->setText(c.texto);
        QStringList vistos;
        for (int i = 0; i < pantalla->boletosFiltrados()->rowCount(); ++i)
            vistos << pantalla->boletosFiltrados()->index(i, 0).data().toString();
        EXPECT_EQ(vistos, c.numeros);
        // Boletos Vendidos stays at 3 whatever the search, since the summary is taken over every
        // loaded ticket.
        EXPECT_EQ(texto("boletosVendidos"), "3");
        if (c.numeros.isEmpty()) {
            EXPECT_EQ(texto("vacioTitulo"), "No se encontraron boletos con ese número");
            EXPECT_EQ(texto("vacioDetalle"), "Intenta con otro número de boleto");
        }
    }
    EXPECT_EQ(consultas().size(), 1u);  // the search is local
}

TEST_F(VentasDelDia, MasterCancelsATicket) {
    struct Caso {
        const char *nombre;
        prueba::Respuesta respuesta;
        QString mensaje;
        bool anulado;
    };
    // On status 500 the message joins a network-error prefix with the exception text that names
    // the status.
    const std::vector<Caso> casos = {
        {"accepted", prueba::Respuesta::json(R"({"success": true, "numero_boleto": "TKT-20261214-00041"})"),
         "Boleto anulado exitosamente", true},
        {"refused", prueba::Respuesta::json(R"({"success": false, "error": "Sorteo ya cerrado"})"), "Sorteo ya cerrado",
         false},
        {"refused without text", prueba::Respuesta::json(R"({"success": false})"), "Error al anular el boleto", false},
        {"status 500", prueba::Respuesta::json("{}", 500), "Error de red: Exception: Error de conexión: 500", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case opens a new screen over two tickets with its own cancellation reply.
        responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 1),
                                                   boleto(2, "TKT-20261214-00041", 20, 1, 2)}));
        responder("anular_boleto.php", c.respuesta);
        abrir(usuario(1, "administrador", 1));
        auto *busqueda = pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"));
        // "41" leaves only TKT-20261214-00041 in view: filtered row 0, which is row 1 of the
        // model.
        busqueda->setText(QStringLiteral("41"));
        const QModelIndex fila = pantalla->boletosFiltrados()->index(0, 0);
        pantalla->lista()->alternar(fila);
        BotonesBoleto *botones = pantalla->lista()->viewport()->findChild<BotonesBoleto *>();
        ASSERT_NE(botones, nullptr);
        ASSERT_NE(botones->anular(), nullptr);
        EXPECT_EQ(botones->anular()->text(), "Anular Boleto");
        botones->anular()->click();
        QDialog *dialogo = nullptr;
        // The confirmation dialog comes up on a later turn, so it is polled for by name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialogo = pantalla->findChild<QDialog *>("confirmacionBoleto")); }));
        dialogo->findChild<QPushButton *>(QStringLiteral("aceptar"))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !mensaje().isEmpty(); }));
        EXPECT_EQ(mensaje(), c.mensaje);
        const auto p = peticionesA("anular_boleto.php");
        ASSERT_EQ(p.size(), 1u);
        // The request names the ticket and the acting user's id, here the Master's 1.
        EXPECT_EQ(json(p[0].cuerpo), json(R"({"numero_boleto": "TKT-20261214-00041", "usuario_id": 1})"));
        // Only model row 1 follows the reply: marked cancelled when accepted, untouched when
        // refused or failed; row 0 never changes.
        EXPECT_EQ(pantalla->modelo()->boleto(1).anulado(), c.anulado);
        EXPECT_FALSE(pantalla->modelo()->boleto(0).anulado());
        // The search still applies and the open card follows the new state.
        // The card's buttons are read again: the list may have made them anew.
        ASSERT_EQ(pantalla->boletosFiltrados()->rowCount(), 1);
        botones = pantalla->lista()->botones(pantalla->boletosFiltrados()->index(0, 0));
        ASSERT_NE(botones, nullptr);
        ASSERT_NE(botones->anular(), nullptr);
        EXPECT_EQ(botones->anular()->text(), c.anulado ? "Boleto Anulado" : "Anular Boleto");
        EXPECT_EQ(botones->anular()->isEnabled(), !c.anulado);
        EXPECT_EQ(consultas().size(), 1u);  // no new day's-sales request
        ASSERT_TRUE(esperarReposo());  // the closed progress dialog goes on a deferred delete
        EXPECT_EQ(pantalla->findChild<QDialog *>(QStringLiteral("dialogoProgreso")), nullptr);
        delete nav;
        nav = nullptr;
    }
}

// The stand-in server's own cancellation reply, as the run script serves it.
TEST_F(VentasDelDia, TheSampleCancellationReplyCancels) {
    // Loads the sample replies; the first ticket listed is then the one opened and cancelled
    // below.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    abrir(usuario(1, "administrador", 1));
    pantalla->lista()->alternar(pantalla->boletosFiltrados()->index(0, 0));
    BotonesBoleto *botones = pantalla->lista()->viewport()->findChild<BotonesBoleto *>();
    ASSERT_NE(botones, nullptr);
    // The open card's buttons are in the tree, named, its figures read.
    EXPECT_EQ(apoyo::faltasDeAccesibilidad(pantalla), QStringList());
    botones->anular()->click();
    QDialog *dialogo = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialogo = pantalla->findChild<QDialog *>("confirmacionBoleto")); }));
    // The question reads whole to assistive technology, its buttons named.
    EXPECT_EQ(apoyo::faltasDeAccesibilidad(dialogo), QStringList());
    dialogo->findChild<QPushButton *>(QStringLiteral("aceptar"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mensaje().isEmpty(); }));
    EXPECT_EQ(mensaje(), "Boleto anulado exitosamente");
    EXPECT_TRUE(pantalla->modelo()->boleto(0).anulado());
}

TEST_F(VentasDelDia, OnlyTheMasterGetsTheCancelButton) {
    // An administrator other than id 1 gets a reprint button but no cancel button; anular()
    // returns null.
    abrir(usuario(5, "administrador", 1));
    pantalla->lista()->alternar(pantalla->boletosFiltrados()->index(0, 0));
    BotonesBoleto *botones = pantalla->lista()->viewport()->findChild<BotonesBoleto *>();
    ASSERT_NE(botones, nullptr);
    EXPECT_EQ(botones->anular(), nullptr);
    EXPECT_EQ(botones->reimprimir()->text(), "Reimprimir Boleto");
}

TEST_F(VentasDelDia, TheLastStartedRequestIsTheOneShown) {
    abrir(usuario(1, "administrador", 1));
    // The slow reply is held while the next request gets the queued TKT-NUEVO list, so the first
    // started is the last to answer.
    auto lenta = retener("ventas_del_dia.php", prueba::Respuesta::json(lista({boleto(5, "TKT-LENTO", 10, 1, 1)})));
    servidor->encolar("/quimora/ventas_del_dia.php", prueba::Respuesta::json(lista({boleto(6, "TKT-NUEVO", 20, 1, 1)})));
    pantalla->_cargarVentas();
    ASSERT_TRUE(esperarRetenidas(*lenta));  // the slow one is on its way first
    pantalla->_cargarVentas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->consultaPendiente(); }));
    // Three requests: the opening load and the two started here.
    EXPECT_EQ(consultas().size(), 3u);
    // Released only after the newer reply has settled; it must leave the list as TKT-NUEVO.
    lenta->abrir();
    ASSERT_TRUE(esperarReposo());  // both replies are in
    // and both are read (off the window's thread) and settled.
    ASSERT_TRUE(QTest::qWaitFor([] { return VentasDelDiaScreen::cargasEnCurso() == 0; }));
    ASSERT_EQ(pantalla->modelo()->rowCount(), 1);
    EXPECT_EQ(pantalla->modelo()->boleto(0).numeroBoleto, "TKT-NUEVO");
}

// The other order: the older reply is read while the newer one is still on
// its way. The older rows never reach the list, not even for a moment; and a
// reply that comes once the screen is closed is read and dropped.
TEST_F(VentasDelDia, AnOvertakenOrOrphanedReplyNeverReachesTheList) {
    abrir(usuario(1, "administrador", 1));
    // Every time new rows replace the model it resets; the count stays 0 while only the overtaken
    // reply has been read.
    QSignalSpy reinicios(pantalla->modelo(), &QAbstractItemModel::modelReset);
    auto vieja = retener("ventas_del_dia.php", prueba::Respuesta::json(lista({boleto(5, "TKT-VIEJO", 10, 1, 1)})));
    pantalla->_cargarVentas();
    ASSERT_TRUE(esperarRetenidas(*vieja));
    auto nueva = retener("ventas_del_dia.php", prueba::Respuesta::json(lista({boleto(6, "TKT-NUEVO", 20, 1, 1)})));
    pantalla->_cargarVentas();
    ASSERT_TRUE(esperarRetenidas(*nueva));
    vieja->abrir();
    // One load still in progress: the older reply has been read and the newer one is still held.
    ASSERT_TRUE(QTest::qWaitFor([] { return VentasDelDiaScreen::cargasEnCurso() == 1; }));
    EXPECT_TRUE(pantalla->consultaPendiente());
    EXPECT_EQ(reinicios.size(), 0);
    // The list still shows the opening load's ticket, not TKT-VIEJO.
    EXPECT_EQ(pantalla->modelo()->boleto(0).numeroBoleto, "TKT-20261214-00040");
    nueva->abrir();
    ASSERT_TRUE(QTest::qWaitFor([] { return VentasDelDiaScreen::cargasEnCurso() == 0; }));
    EXPECT_FALSE(pantalla->consultaPendiente());
    // Exactly one reset, the newer reply's.
    EXPECT_EQ(reinicios.size(), 1);
    ASSERT_EQ(pantalla->modelo()->rowCount(), 1);
    EXPECT_EQ(pantalla->modelo()->boleto(0).numeroBoleto, "TKT-NUEVO");

    auto huerfana = retener("ventas_del_dia.php", prueba::Respuesta::json(lista({boleto(7, "TKT-TARDE", 10, 1, 1)})));
    pantalla->_cargarVentas();
    ASSERT_TRUE(esperarRetenidas(*huerfana));
    // The navigator goes while the third request is held, so its reply lands with no screen; the
    // count returning to zero shows it was read and dropped.
    delete nav;
    nav = nullptr;
    huerfana->abrir();
    EXPECT_TRUE(esperarReposo());
    EXPECT_TRUE(QTest::qWaitFor([] { return VentasDelDiaScreen::cargasEnCurso() == 0; }));
}

TEST_F(VentasDelDia, FailedRequestShowsItsErrorAndKeepsTheFigures) {
    abrir(usuario(1, "administrador", 1));
    EXPECT_EQ(texto("totalVendido"), "L30.00");
    // A 500 with an empty array must show the error, not an empty day.
    responderJson("ventas_del_dia.php", "[]", 500);
    pantalla->_cargarVentas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return texto("errorTexto") == "Exception: Error al obtener ventas del día: 500"; }));
    EXPECT_TRUE(pantalla->findChild<QPushButton *>(QStringLiteral("reintentar"))->isVisible());
    // The figures of the last good load stay after the failure.
    EXPECT_EQ(texto("totalVendido"), "L30.00");
    responderJson("ventas_del_dia.php", "[]");
    // The retry button sends the query again; the empty reply brings the empty card and hides the
    // button.
    pantalla->findChild<QPushButton *>(QStringLiteral("reintentar"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return texto("vacioTitulo") == "No hay ventas para mostrar"
                                             && !pantalla->findChild<QPushButton *>("reintentar")->isVisible(); }));
}

TEST_F(VentasDelDia, FailedInitialLoadStartsNoRequest) {
    // The vendors list fails, so the initial load stops there.
    responderJson("vendedores.php", "[]", 500);
    abrir(usuario(7, "vendedor", 1));
    EXPECT_EQ(mensaje(), "Error al cargar datos iniciales: Exception: Error al obtener vendedores: 500");
    // No day's-sales request goes out after the failed initial load.
    EXPECT_TRUE(consultas().empty());
    // With no data loaded, both filters show their fallback texts and the list its empty card.
    EXPECT_EQ(texto("filtroPuntoVenta"), "No asignado");
    EXPECT_EQ(texto("filtroVendedor"), "Sin vendedor asignado");
    EXPECT_EQ(texto("vacioTitulo"), "No hay ventas para mostrar");
}

TEST(VentasDelDiaTarjeta, CardTexts) {
    BoletoV2 b;
    b.vendedorNombre = QStringLiteral("ana");
    struct Caso {
        int lineas;
        QString subtitulo;
    };
    // Vendor name, a bullet and the line count, singular for 0 and 1 and plural from 2.
    for (const Caso &c : std::vector<Caso>{{0, "ana • 0 número"}, {1, "ana • 1 número"}, {2, "ana • 2 números"}}) {
        b.detalles = QList<DetalleBoleto>(c.lineas);
        EXPECT_EQ(tarjetaBoleto::subtitulo(b), c.subtitulo);
    }
    // A number longer than six characters shows its last four: "TKT-20251002-00092" gives "0092",
    // "ABCDEFG" gives "DEFG"; six or fewer stay whole.
    EXPECT_EQ(tarjetaBoleto::insignia(QStringLiteral("TKT-20251002-00092")), "0092");
    EXPECT_EQ(tarjetaBoleto::insignia(QStringLiteral("ABCDEFG")), "DEFG");
    EXPECT_EQ(tarjetaBoleto::insignia(QStringLiteral("ABCDEF")), "ABCDEF");
    // Amount per draw with two decimals, times the number of draws; "sorteo" for 1, "sorteos" from
    // 2.
    EXPECT_EQ(tarjetaBoleto::detalleLinea({7, {}, 5, 1}), "L.5.00 x 1 sorteo");
    EXPECT_EQ(tarjetaBoleto::detalleLinea({7, {}, 12.5, 2}), "L.12.50 x 2 sorteos");
}

TEST_F(VentasDelDia, FiltersStandInTwoRowsFrom600Pixels) {
    abrir(usuario(1, "administrador", 1));
    auto *filtros = pantalla->findChild<QWidget *>(QStringLiteral("filtros"));
    ASSERT_NE(filtros, nullptr);
    const auto fila = [&](const char *nombre) {
        return pantalla->findChild<QWidget *>(QLatin1String(nombre))->mapTo(filtros, QPoint(0, 0)).y();
    };
    // At 599 pixels each field takes its own row; at 600 they pair up, two to a row.
    for (const auto &[ancho, dosColumnas] : std::vector<std::pair<int, bool>>{{599, false}, {600, true}}) {
        SCOPED_TRACE(ancho);
        // The window width that leaves the card exactly `ancho` pixels: once
        // the last size asked for is applied, correct it by what is missing.
        int ventana = nav->width();
        // A new size is asked for only once the last one took effect, then corrected by the gap: a
        // window of 1000 with a card of 950 that should be 599 is resized to 649.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (filtros->width() == ancho)
                return true;
            if (nav->width() == ventana) {
                ventana += ancho - filtros->width();
                nav->resize(ventana, 800);
            }
            return false;
        }));
        // The card re-places its fields on its resize; the grid lays them out
        // on the layout request that posts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(filtros->width(), ancho);
        // Two to a row means point of sale beside vendor and draw beside date.
        EXPECT_EQ(fila("filtroPuntoVenta") == fila("filtroVendedor"), dosColumnas);
        EXPECT_EQ(fila("filtroSorteo") == fila("filtroFecha"), dosColumnas);
        // Whatever the width, the vendor field stands above the draw field.
        EXPECT_LT(fila("filtroVendedor"), fila("filtroSorteo"));
    }
}

namespace {

// The accessible children of `i`, by name.
QStringList nombresHijos(QAccessibleInterface *i) {
    QStringList n;
    // A null interface gives an empty list; a null child shows as "<nulo>".
    for (int k = 0; i && k < i->childCount(); ++k)
        n << (i->child(k) ? i->child(k)->text(QAccessible::Name) : QStringLiteral("<nulo>"));
    return n;
}

}  // namespace

// A one-ticket day: the opened card stands whole in the list area, so its
// lines and buttons can be scrolled to and reached.
TEST_F(VentasDelDia, AnOpenedCardIsWholeWithOneTicket) {
    // Four lines make the opened card tall enough to need scrolling in a short window.
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 4)}));
    abrir(usuario(1, "administrador", 1));
    VentasDelDiaLista *l = pantalla->lista();
    const int cerrada = l->height();
    const QModelIndex tarjeta = pantalla->boletosFiltrados()->index(0, 0);
    // The click lands 200 pixels right and 30 down from the card's corner, on its head, which
    // opens it.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(tarjeta).topLeft() + QPoint(200, 30));
    // Opened by a click, the card comes whole into sight at once (it fits the window).
    auto *desplazamiento = pantalla->findChild<QScrollArea *>();
    const QRect enVista(l->viewport()->mapTo(desplazamiento->viewport(), l->visualRect(tarjeta).topLeft()),
                        l->visualRect(tarjeta).size());
    // Over 400 pixels tall yet wholly inside the scroll area's viewport.
    EXPECT_GT(enVista.height(), 400);
    EXPECT_TRUE(desplazamiento->viewport()->rect().contains(enVista)) << enVista.y() << " " << enVista.height();
    // Lowered to 500 pixels the window is shorter than the opened card, so its buttons must be
    // scrolled to.
    nav->resize(1000, 500);
    BotonesBoleto *botones = l->botones(tarjeta);
    ASSERT_NE(botones, nullptr);
    // Opened, the list is more than 300 pixels taller than with the card closed.
    EXPECT_GT(l->height(), cerrada + 300);
    auto *area = pantalla->findChild<QStackedWidget *>(QStringLiteral("areaLista"));
    // The list must fill the stacked area exactly before scrolling, else the button positions
    // would still move.
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->height() == l->height() && l->geometry() == area->rect(); }));
    for (QWidget *b : {static_cast<QWidget *>(botones->reimprimir()), static_cast<QWidget *>(botones->anular())}) {
        // Scrolled to, as a user would once the window has settled.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Scrolled again on every poll, since the layout may still be settling after the
            // resize.
            desplazamiento->ensureWidgetVisible(b);
            return b->visibleRegion().boundingRect() == b->rect();
        })) << b->objectName().toStdString();
    }
    // The last line of the card lies inside the list, and the list inside the area.
    const QList<QRect> partes = l->delegado()->partes(l->visualRect(tarjeta), tarjeta);
    EXPECT_LE(partes.last().bottom(), l->viewport()->height());
}

TEST_F(VentasDelDia, ReprintWorksFromTheKeyboard) {
    // A refused reprint reply is enough: only the request going out is checked.
    responderJson("obtener_boleto_completo.php", R"({"success": false, "error": "Boleto no encontrado"})");
    abrir(usuario(7, "vendedor", 1));
    VentasDelDiaLista *l = pantalla->lista();
    l->setFocus();
    // Down gives the list a current row, Return opens that card, and Tab moves focus onto its
    // reprint button.
    QTest::keyClick(l, Qt::Key_Down);
    ASSERT_TRUE(l->currentIndex().isValid());
    QTest::keyClick(l, Qt::Key_Return);
    BotonesBoleto *botones = l->botones(l->currentIndex());
    ASSERT_NE(botones, nullptr);
    QTest::keyClick(l, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), botones->reimprimir());
    QSignalSpy pedidos(l->delegado(), &VentasDelDiaDelegado::reimprimirPedido);
    // Space and Return each press the focused button, each giving one reimprimirPedido.
    for (Qt::Key tecla : {Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(botones->reimprimir(), tecla);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pedidos.isEmpty(); })) << tecla;
        pedidos.clear();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_boleto_completo.php").empty(); }));
    EXPECT_TRUE(esperarReposo());
}

// What assistive technology reads of the cards: each head, the state, the
// toggle and, when open, the rows, the buttons and the lines in screen order.
TEST_F(VentasDelDia, CardsReadAndOpenThroughAccessibility) {
    responderJson("obtener_boleto_completo.php", R"({"success": false, "error": "Boleto no encontrado"})");
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 2),
                                               boleto(2, "TKT-20261214-00041", 5, 0, 1)}));
    abrir(usuario(1, "administrador", 1));
    QAccessibleInterface *l = QAccessible::queryAccessibleInterface(pantalla->lista());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->role(), QAccessible::List);
    const QString hora = tarjetaBoleto::horaLocal(QTime(10, 15));
    // Each card's name joins number, subtitle, ANULADO for the estado 0 ticket, total and hour;
    // the hour is taken from horaLocal so the expected text matches however it is formatted.
    EXPECT_EQ(nombresHijos(l), QStringList({"Boleto #TKT-20261214-00040, ana • 2 números, L.30.00, " + hora,
                                            "Boleto #TKT-20261214-00041, ana • 1 número, ANULADO, L.5.00, " + hora}));
    // The second card, the cancelled one: it can open, starts closed and has no children until
    // toggled.
    QAccessibleInterface *t = l->child(1);
    EXPECT_EQ(t->role(), QAccessible::ListItem);
    EXPECT_EQ(t->parent(), l);
    EXPECT_EQ(l->indexOfChild(t), 1);
    EXPECT_TRUE(t->state().expandable);
    EXPECT_TRUE(t->state().collapsed);
    EXPECT_EQ(t->childCount(), 0);
    ASSERT_NE(t->actionInterface(), nullptr);
    t->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(t->state().expanded);
    EXPECT_FALSE(t->state().collapsed);
    // Opened: three rows, the nameless button group at index 3, the heading and one entry per
    // detail line.
    EXPECT_EQ(nombresHijos(t), QStringList({"Punto de Venta: Central", "Vendedor: ana", "Fecha: 14/12/2026 a las " + hora,
                                            "", "Números Jugados", "07, Símbolo: Navaja, L.5.00 x 1 sorteo, L.5.00"}));
    QAccessibleInterface *grupo = t->child(3);
    EXPECT_EQ(grupo->parent(), t);
    EXPECT_EQ(t->indexOfChild(grupo), 3);
    EXPECT_EQ(nombresHijos(grupo), QStringList({"Reimprimir Boleto", "Boleto Anulado"}));
    // The cancelled ticket's cancel button, "Boleto Anulado", reads as disabled.
    EXPECT_TRUE(grupo->child(1)->state().disabled);
    EXPECT_EQ(t->child(5)->parent(), t);
    EXPECT_EQ(t->indexOfChild(t->child(5)), 5);
    // Parts stand where they are painted, in screen order.
    EXPECT_TRUE(t->rect().contains(t->child(5)->rect()));
    EXPECT_LT(t->child(2)->rect().bottom(), grupo->rect().top());
    EXPECT_LT(grupo->rect().bottom(), t->child(4)->rect().top());
    // Pressing the button through its action starts the reprint.
    QSignalSpy pedidos(pantalla->lista()->delegado(), &VentasDelDiaDelegado::reimprimirPedido);
    grupo->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pedidos.size() == 1; }));
    // The signal carries the ticket's id, 2.
    EXPECT_EQ(pedidos.at(0).at(0).toLongLong(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peticionesA("obtener_boleto_completo.php").empty(); }));
    EXPECT_TRUE(esperarReposo());
    // The toggle closes it again.
    t->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(t->state().collapsed);
    EXPECT_EQ(t->childCount(), 0);
    // The search narrows what is read.
    pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"))->setText(QStringLiteral("41"));
    // With "41" only the second ticket is read as a child of the list.
    EXPECT_EQ(l->childCount(), 1);
    EXPECT_TRUE(l->child(0)->text(QAccessible::Name).startsWith("Boleto #TKT-20261214-00041"));
}

TEST_F(VentasDelDia, SummaryTilesReadTitleAndFigure) {
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 1384.5, 1, 2)}));
    abrir(usuario(1, "administrador", 1));
    QStringList lecturas;
    // Each summary tile reads title and figure as one name and offers no children.
    for (LecturaUnica *c : pantalla->findChildren<LecturaUnica *>()) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(c);
        EXPECT_EQ(i->childCount(), 0);
        lecturas << i->text(QAccessible::Name);
    }
    EXPECT_EQ(lecturas, QStringList({"Total Vendido: L1,384.50", "Boletos Vendidos: 1", "Números Jugados: 2",
                                     "Promedio por Boleto: L.1384.50"}));
}

// The cards read through the list follow the search and a new reply: an
// opened card stays open through the search, a new reply closes every card.
TEST_F(VentasDelDia, CardInterfacesFollowSearchAndReload) {
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-20261214-00040", 30, 1, 2),
                                               boleto(2, "TKT-20261214-00041", 5, 1, 1)}));
    abrir(usuario(1, "administrador", 1));
    QAccessibleInterface *l = QAccessible::queryAccessibleInterface(pantalla->lista());
    // The second card is opened through its toggle action, not a click.
    l->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"))->setText(QStringLiteral("41"));
    ASSERT_EQ(l->childCount(), 1);
    EXPECT_TRUE(l->child(0)->text(QAccessible::Name).startsWith("Boleto #TKT-20261214-00041"));
    EXPECT_EQ(l->child(0)->childCount(), 6);  // rows, buttons, heading, its one line
    // A new reply closes the card even though the search still shows it.
    pantalla->_cargarVentas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla->consultaPendiente(); }));
    ASSERT_EQ(l->childCount(), 1);
    EXPECT_TRUE(l->child(0)->state().collapsed);
    EXPECT_EQ(l->child(0)->childCount(), 0);
}

// A search hides and shows tickets in scattered runs; the list is measured
// again once, an open card keeps its buttons while it is in sight, and the
// list is exactly as tall as its cards.
TEST_F(VentasDelDia, ASearchKeepsOpenCardsAndTheListHeight) {
    // Numbers with A and B alternate, so searching "A" or "B" hides scattered runs of cards.
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-A1", 10, 1, 1), boleto(2, "TKT-B2", 10, 1, 3),
                                                boleto(3, "TKT-A3", 10, 1, 2), boleto(4, "TKT-B4", 10, 1, 1),
                                                boleto(5, "TKT-A5", 10, 1, 4)}));
    abrir(usuario(1, "administrador", 1));
    QSortFilterProxyModel *f = pantalla->boletosFiltrados();
    ASSERT_EQ(f->rowCount(), 5);
    // Only TKT-A3 is opened, so one buttons widget exists at the start.
    pantalla->lista()->alternar(f->index(2, 0));  // TKT-A3
    const auto botones = [&] { return pantalla->lista()->viewport()->findChildren<BotonesBoleto *>().size(); };
    // Sum of the size hints of the rows in view, which the list's height must equal.
    const auto alturaDeTarjetas = [&] {
        int h = 0;
        for (int i = 0; i < f->rowCount(); ++i)
            h += pantalla->lista()->sizeHintForIndex(f->index(i, 0)).height();
        return h;
    };
    EXPECT_EQ(botones(), 1);
    auto *busqueda = pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"));
    struct Paso {
        const char *texto;
        int filas, botones;
    } pasos[] = {{"A", 3, 1}, {"B", 2, 0}, {"", 5, 1}, {"A3", 1, 1}};
    for (const Paso &p : pasos) {
        busqueda->setText(QString::fromLatin1(p.texto));
        // The list is measured again on a later turn, and cards that left
        // sight give up their buttons through deferred deletes.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return f->rowCount() == p.filas && botones() == p.botones
                && pantalla->lista()->height() == alturaDeTarjetas();
        })) << p.texto;
        EXPECT_EQ(f->rowCount(), p.filas) << p.texto;
        EXPECT_EQ(botones(), p.botones) << p.texto;
        EXPECT_EQ(pantalla->lista()->height(), alturaDeTarjetas()) << p.texto;
    }
}

// Cards stand one under the other whatever is open: each where the ones above
// it end, as tall as its own size, found again under the pointer, and a
// click on a head below open cards opens that very card.
TEST_F(VentasDelDia, CardsStandWhereTheCardsAboveEnd) {
    responderJson("ventas_del_dia.php", lista({boleto(1, "TKT-A1", 10, 1, 1), boleto(2, "TKT-B2", 10, 1, 3),
                                                boleto(3, "TKT-A3", 10, 1, 2), boleto(4, "TKT-B4", 10, 1, 1),
                                                boleto(5, "TKT-A5", 10, 1, 4), boleto(6, "TKT-B6", 10, 1, 2)}));
    abrir(usuario(1, "administrador", 1));
    QSortFilterProxyModel *f = pantalla->boletosFiltrados();
    VentasDelDiaLista *l = pantalla->lista();
    auto *busqueda = pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"));
    // Whether a row in view is open, read from the model's expanded role.
    const auto abierta = [&](int fila) { return f->index(fila, 0).data(VentasDelDiaModelo::ExpandidoRol).toBool(); };
    // Each card must start where the one above ends, span the viewport's width with its own
    // size-hint height and be found at three of its points; the list ends exactly at the last
    // card, with nothing just below.
    const auto revisar = [&] {
        int y = 0;
        for (int i = 0; i < f->rowCount(); ++i) {
            SCOPED_TRACE(i);
            const QModelIndex t = f->index(i, 0);
            const QRect r = l->visualRect(t);
            EXPECT_EQ(r, QRect(0, y, l->viewport()->width(), l->sizeHintForIndex(t).height()));
            for (const QPoint &p : {r.topLeft(), r.center(), r.bottomRight()})
                EXPECT_EQ(l->indexAt(p), t);
            y += r.height();
        }
        EXPECT_EQ(l->height(), y);
        EXPECT_FALSE(l->indexAt(QPoint(10, y + 1)).isValid());
    };
    struct Paso {
        const char *nombre;
        const char *busqueda;
        int clic;      // the row whose head is clicked, or -1
        int alternar;  // the row toggled by the list itself, or -1
        // Clicking B6 below two open cards opens B6 itself; "B" then shows B2, B4, B6 with B2 and
        // B6 open; toggling row 0 closes B2; back to all, A5 and B6 stay open.
        std::vector<bool> abiertas;
    } pasos[] = {
        {"all closed", "", -1, -1, {false, false, false, false, false, false}},
        {"one open", "", 1, -1, {false, true, false, false, false, false}},
        {"two open", "", 4, -1, {false, true, false, false, true, false}},
        {"below them", "", 5, -1, {false, true, false, false, true, true}},
        {"searched", "B", -1, -1, {true, false, true}},
        {"closed in the search", "B", -1, 0, {false, false, true}},
        {"back to all", "", -1, -1, {false, false, false, false, true, true}},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nombre);
        busqueda->setText(QString::fromLatin1(p.busqueda));
        if (p.clic >= 0) {
            const QRect r = l->visualRect(f->index(p.clic, 0));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(200, 30));
        }
        if (p.alternar >= 0)
            l->alternar(f->index(p.alternar, 0));
        ASSERT_EQ(f->rowCount(), static_cast<int>(p.abiertas.size()));
        for (int i = 0; i < f->rowCount(); ++i)
            EXPECT_EQ(abierta(i), p.abiertas[static_cast<size_t>(i)]) << i;
        // Heights are checked only once the list has been measured again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return l->height() == l->alturaTotal(); }));
        revisar();
    }
    // The keyboard walks the rows in order, to the last and back to the first.
    l->setFocus();
    l->setCurrentIndex(f->index(0, 0));
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(l->currentIndex().row(), 1);
    QTest::keyClick(l, Qt::Key_End);
    EXPECT_EQ(l->currentIndex().row(), f->rowCount() - 1);
    // Down on the last row stays there, as Up on the first row does below.
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(l->currentIndex().row(), f->rowCount() - 1);
    QTest::keyClick(l, Qt::Key_Home);
    EXPECT_EQ(l->currentIndex().row(), 0);
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(l->currentIndex().row(), 0);
}
