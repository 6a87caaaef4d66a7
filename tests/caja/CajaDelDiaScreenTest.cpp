// The day box screen against the stand-in server: who sees and may do what,
// the administrator's pickers, the box that always belongs to the shown
// user, and the screen's arrangement by width.
#include "ApoyoCaja.h"

#include "Accesibilidad.h"
#include "caja/HistorialCierresTab.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

using namespace apoyo;

namespace {

// Copies every item's text in order, so a picker's whole contents compare as one list.
QStringList elementos(QComboBox *c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

}  // namespace

// Every helper these tests call, such as abrir, responderJson, boton, monto and consultasCaja,
// comes from ConCaja.
class CajaDelDia : public ConCaja {};

// A seller gets exactly one box query, for his own id. Points of sale are never requested, there
// is no point picker, and the seller's variant of the closing history tab is present.
TEST_F(CajaDelDia, SellerSeesOnlyHisOwnBox) {
    // One movement amount is text and the other is a number, so the table has to read both types.
    responderJson("resumen_dia.php", cajaAbierta("1000", "2150.5",
                                                 R"([{"hora": "08:00", "tipo_movimiento": "VENTA", "monto": "480", "concepto": "Ventas"},
                                                     {"hora": "09:00", "tipo_movimiento": "RETIRO", "monto": 150, "concepto": "Cambio"}])"));
    abrir(usuarioCaja(7, "vendedor"));
    EXPECT_EQ(consultasCaja(), std::vector<std::string>{"usuario_id=7"});
    EXPECT_TRUE(peticionesA("puntos_venta.php").empty());
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta")), nullptr);
    EXPECT_NE(pantalla->findChild<HistorialCierresTabVendedor *>(), nullptr);
    EXPECT_EQ(etiqueta("estadoCaja"), "ABIERTA");
    EXPECT_EQ(etiqueta("vendedorCaja"), "Vendedor: ana");
    EXPECT_EQ(monto("Vendido"), "L. 1,000.00");
    EXPECT_EQ(monto("Premios"), "L. 300.00");
    // The net balance of 650 is the 1000 sold less the 300 in prizes shown just above.
    EXPECT_EQ(monto("Balance Neto"), "L. 650.00");
    EXPECT_EQ(monto("Monto inicial:"), "L. 500.00");
    EXPECT_EQ(monto("Saldo actual:"), "L. 2,150.50");
    EXPECT_EQ(monto("Hora apertura:"), "08:00:00");
    // The note is shown because a seller may not deposit, withdraw or close, even while his box is
    // open.
    EXPECT_TRUE(pantalla->findChild<QLabel *>(QStringLiteral("notaSoloAdmin"))->isVisible());
    for (const char *b : {"Depositar", "Retirar", "Cerrar Caja"})
        EXPECT_FALSE(boton(b)->isEnabled()) << b;
    for (const char *b : {"Otorgar Préstamo", "Resumen Punto de Venta", "Reporte de ahorros", "Reporte de prestamos"})
        EXPECT_FALSE(boton(b)->isVisible()) << b;
    // Row 0 is the sale and row 1 is the withdrawal. Column 3 holds the amount, and only the sale
    // gets a plus sign. Column 2 holds the concept.
    auto *tabla = pantalla->findChild<QTableWidget *>(QStringLiteral("tablaMovimientos"));
    ASSERT_TRUE(tabla->isVisible());
    ASSERT_EQ(tabla->rowCount(), 2);
    EXPECT_EQ(tabla->item(1, 3)->text(), "L. 150.00");
    EXPECT_EQ(tabla->item(0, 3)->text(), "+L. 480.00");
    EXPECT_EQ(tabla->item(1, 2)->text(), "Cambio");
    // Prints every widget without an accessible name when the check fails.
    EXPECT_TRUE(apoyo::sinNombreAccesible(pantalla).isEmpty()) << apoyo::sinNombreAccesible(pantalla).join("\n").toStdString();
}

TEST_F(CajaDelDia, ActionsFollowRoleBoxAndIndependentMark) {
    struct Caso {
        const char *nombre;
        UserModel user;
        bool abierta;
        bool puntoIndependiente;  // the selected point of sale (administrators) or the seller's own mark
        bool mover, cerrar;
        bool prestamo, resumen, reportes;  // shown; enabled only while the box is open
    };
    // Both a capitalised "Administrador" and user id 1 typed as "digitador" get wider rights than
    // their plain role would give. The fifth argument of usuarioCaja marks an independent seller
    // and the sixth marks a coordinator, and each changes which cards are shown.
    const std::vector<Caso> casos = {
        {"administrator, open box", usuarioCaja(5, "administrador"), true, false, true, true, true, true, true},
        {"administrator, closed box", usuarioCaja(5, "administrador"), false, false, false, false, true, true, true},
        {"administrator, independent point of sale", usuarioCaja(5, "Administrador"), true, true, false, true, true, true, true},
        {"data-entry clerk", usuarioCaja(12, "digitador"), true, false, true, true, false, true, false},
        {"Master typed as data-entry clerk", usuarioCaja(1, "digitador"), true, false, true, true, false, true, true},
        {"coordinator seller", usuarioCaja(7, "vendedor", 1, "ana", false, true), true, false, false, false, false, true, true},
        {"independent seller", usuarioCaja(7, "vendedor", 1, "ana", true), true, true, false, false, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // For administrators the mark comes from the point-of-sale reply. For sellers it comes
        // from the user built in the case, yet the reply is still scripted the same way.
        responderJson("puntos_venta.php", puntosVenta(c.puntoIndependiente));
        responderJson("resumen_dia.php", c.abierta ? cajaAbierta() : kCajaCerrada);
        abrir(c.user);
        // Whatever its source, the independence mark ends up in this one flag.
        EXPECT_EQ(pantalla->_esVendedorIndependiente(), c.puntoIndependiente);
        EXPECT_EQ(boton("Depositar")->isEnabled(), c.mover);
        EXPECT_EQ(boton("Retirar")->isEnabled(), c.mover);
        EXPECT_EQ(boton("Cerrar Caja")->isEnabled(), c.cerrar);
        EXPECT_EQ(boton("Otorgar Préstamo")->isVisible(), c.prestamo);
        // Once a card is shown, whether it is enabled depends only on whether the box is open,
        // never on the role.
        EXPECT_EQ(boton("Otorgar Préstamo")->isEnabled(), c.abierta);
        EXPECT_EQ(boton("Resumen Punto de Venta")->isVisible(), c.resumen);
        EXPECT_EQ(boton("Resumen Punto de Venta")->isEnabled(), c.abierta);
        EXPECT_EQ(boton("Reporte de ahorros")->isVisible(), c.reportes);
        EXPECT_EQ(boton("Reporte de ahorros")->isEnabled(), c.abierta);
        auto *soloIndependientes = pantalla->findChild<QLabel *>(QStringLiteral("textoEntregas"));
        EXPECT_EQ(soloIndependientes->text(), "Este módulo es solo para vendedores independientes");
        // Tab 1 holds the deliveries module. Its notice shows only to users who are not
        // independent.
        EXPECT_EQ(soloIndependientes->isVisibleTo(pantalla->pestanas()->widget(1)), !c.puntoIndependiente);
        // Closes the screen, so the next case opens a fresh one under its own replies.
        cerrar();
    }
}

// The administrator's point is 2, which is "Norte", the second in the list. The screen starts
// there and on the administrator himself, "jefe" with id 5, even though "ana" is listed first.
TEST_F(CajaDelDia, AdministratorStartsOnHisPointAndHimselfThenFollowsThePickers) {
    responderJson("usuarios_por_punto_venta.php", R"([{"id": 7, "usuario": "ana"}, {"id": 5, "usuario": "jefe"}])");
    abrir(usuarioCaja(5, "administrador", 2));
    auto *pv = pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"));
    auto *usuario = pantalla->findChild<QComboBox *>(QStringLiteral("comboUsuario"));
    EXPECT_EQ(elementos(pv), QStringList({"Central", "Norte"}));
    EXPECT_EQ(pv->currentText(), "Norte");
    EXPECT_EQ(peticionesA("usuarios_por_punto_venta.php").at(0).consulta, "punto_venta_id=2");
    EXPECT_EQ(usuario->currentText(), "jefe");
    EXPECT_EQ(consultasCaja(), std::vector<std::string>{"usuario_id=5"});
    EXPECT_NE(pantalla->findChild<HistorialCierresTab *>(), nullptr);

    // Picking a point of sale empties the user picker at once and fills it
    // when its users arrive; the first one is shown.
    auto usuarios = retener("usuarios_por_punto_venta.php",
                            Respuesta::json(R"([{"id": 8, "usuario": "beto"}, {"id": 9, "usuario": "caro"}])"));
    // Picking "Central" requests its users. That reply is held back, so the state in between can
    // be inspected.
    elegir("comboPuntoVenta", 0);
    ASSERT_TRUE(esperarRetenidas(*usuarios));
    // While the users are on their way, the user picker stays empty and the screen reports that it
    // is loading.
    EXPECT_EQ(usuario->count(), 0);
    EXPECT_TRUE(pantalla->cargando());
    // Releasing the reply fills the picker and selects its first user, id 8. Only then is that
    // user's box loaded.
    usuarios->abrir();
    ASSERT_TRUE(esperarCalma());
    EXPECT_EQ(elementos(usuario), QStringList({"beto", "caro"}));
    EXPECT_EQ(usuario->currentText(), "beto");
    EXPECT_EQ(pantalla->usuarioSeleccionadoId(), 8);
    EXPECT_EQ(consultasCaja().back(), "usuario_id=8");
    EXPECT_EQ(etiqueta("vendedorCaja"), "Vendedor: beto");
    elegir("comboUsuario", 1);
    // Three box requests in all: the initial one for id 5, one for id 8 and one for id 9.
    ASSERT_TRUE(esperarPeticiones("resumen_dia.php", 3));
    EXPECT_EQ(consultasCaja().back(), "usuario_id=9");
    ASSERT_TRUE(esperarCalma());
    EXPECT_EQ(etiqueta("vendedorCaja"), "Vendedor: caro");
}

// Point 99 is not in the list, so the screen falls back to the first point and its first user,
// "ana" with id 7.
TEST_F(CajaDelDia, AdministratorNotListedStartsOnTheFirstPointAndUser) {
    abrir(usuarioCaja(5, "administrador", 99));
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"))->currentText(), "Central");
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("comboUsuario"))->currentText(), "ana");
    EXPECT_EQ(consultasCaja(), std::vector<std::string>{"usuario_id=7"});

    // With no points at all, no user is loaded and no box is queried. The selected id stays the
    // administrator's own, 5.
    responderJson("puntos_venta.php", "[]");
    abrir(usuarioCaja(5, "administrador"));
    EXPECT_TRUE(consultasCaja().empty());
    EXPECT_EQ(pantalla->findChild<QComboBox *>(QStringLiteral("comboPuntoVenta"))->count(), 0);
    EXPECT_EQ(pantalla->usuarioSeleccionadoId(), 5);

    // The point request fails with status 500, and the status bar gives the reason.
    responderJson("puntos_venta.php", "{}", 500);
    abrir(usuarioCaja(5, "administrador"));
    EXPECT_TRUE(esperarBarra("Error cargando puntos de venta: Exception: Error al obtener puntos de venta: 500"));
    responderJson("puntos_venta.php", puntosVenta());
    // When the user request fails, no user is selected, so opening the box stays disabled and no
    // box query is sent.
    responderJson("usuarios_por_punto_venta.php", "[]", 503);
    abrir(usuarioCaja(5, "administrador"));
    EXPECT_TRUE(esperarBarra("Error cargando usuarios: Exception: Error al obtener usuarios: 503"));
    EXPECT_EQ(pantalla->usuarioSeleccionadoId(), std::nullopt);
    EXPECT_FALSE(boton("Abrir Caja")->isEnabled());
    EXPECT_TRUE(consultasCaja().empty());
}

TEST_F(CajaDelDia, ALateReplyForTheUserShownBeforeIsDropped) {
    // Ana's reply is held back. The reply queued next, a closed box, answers the following summary
    // request, which is beto's.
    auto deAna = retener("resumen_dia.php", Respuesta::json(cajaAbierta("9999", "9999")));  // ana's box, late
    servidor->encolar("/quimora/resumen_dia.php", Respuesta::json(kCajaCerrada));            // beto's
    // 1250 lies in the desktop band shown by the width test below.
    nav->resize(1250, 900);
    // The screen is created directly, not through abrir, so ana's held reply is already in place
    // before the first load starts.
    pantalla = new CajaDelDiaScreen(usuarioCaja(5, "administrador"));
    mostrar(pantalla);
    ASSERT_TRUE(esperarRetenidas(*deAna));
    // Switching to beto, id 8, while ana's load is still held.
    elegir("comboUsuario", 1);
    // The waiting ends with the load started last, while ana's still runs.
    ASSERT_TRUE(esperarTodoMenos(*deAna));
    // Loading ends with the newest load even though ana's request is still open, so the loading
    // state follows only the latest load.
    EXPECT_FALSE(pantalla->cargando());
    EXPECT_EQ(consultasCaja(), std::vector<std::string>({"usuario_id=7", "usuario_id=8"}));
    EXPECT_EQ(deAna->retenidas(), 1);
    // Ana's reply arrives last. It must leave beto's closed box, his name and the zero figures
    // untouched.
    deAna->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(pantalla->cajaAbierta());
    EXPECT_EQ(etiqueta("estadoCaja"), "CERRADA");
    EXPECT_EQ(etiqueta("vendedorCaja"), "Vendedor: beto");
    EXPECT_EQ(monto("Vendido"), "L. 0.00");
    EXPECT_EQ(monto("Balance Neto"), "L. 0.00");
}

// The back arrow while the draws still load: the screen goes at once, and
// their late reply starts nothing more.
TEST_F(CajaDelDia, LeftWhileItsDrawsLoadItLoadsNothingMore) {
    // The draws reply is held. Clearing the recorded requests leaves only this screen's requests
    // for the checks at the end.
    auto sorteos = retener("horarios_sorteo.php", Respuesta::json(R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1}])"));
    servidor->olvidarPeticiones();
    pantalla = new CajaDelDiaScreen(usuarioCaja(5, "administrador"));
    mostrar(pantalla);
    ASSERT_TRUE(esperarRetenidas(*sorteos));
    auto *atras = porNombre<QToolButton>(pantalla.data(), QStringLiteral("Atrás"));
    ASSERT_NE(atras, nullptr);
    atras->click();
    // The QPointer becomes null once the screen widget has been deleted. That is the sign the
    // screen has really gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla.isNull(); }, 5000));
    // The draws arrive after the screen is gone, and they must not set off the point-of-sale or
    // box requests that would normally follow.
    sorteos->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("puntos_venta.php").empty());
    EXPECT_TRUE(peticionesA("resumen_dia.php").empty());
}

// Switching from an open box to another user's closed box clears the previous figures and
// movements instead of keeping them, and the opening amount field appears.
TEST_F(CajaDelDia, AnotherUsersClosedBoxStartsEmpty) {
    responderJson("resumen_dia.php", cajaAbierta("1000", "100",
                                                 R"([{"hora": "08:00", "tipo_movimiento": "VENTA", "monto": 5, "concepto": "x"}])"));
    abrir(usuarioCaja(5, "administrador"));
    EXPECT_EQ(monto("Vendido"), "L. 1,000.00");
    responderJson("resumen_dia.php", kCajaCerrada);
    elegir("comboUsuario", 1);
    // Two box requests: the first load and the one made after switching user.
    ASSERT_TRUE(esperarPeticiones("resumen_dia.php", 2));
    ASSERT_TRUE(esperarCalma());
    EXPECT_EQ(monto("Vendido"), "L. 0.00");
    EXPECT_EQ(monto("Saldo actual:"), "L. 0.00");
    EXPECT_TRUE(pantalla->movimientos().isEmpty());
    EXPECT_TRUE(pantalla->findChild<QLabel *>(QStringLiteral("sinMovimientos"))->isVisible());
    EXPECT_TRUE(porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->isVisible());
    for (const char *b : {"Depositar", "Retirar", "Cerrar Caja", "Otorgar Préstamo", "Reporte de ahorros"})
        EXPECT_FALSE(boton(b)->isEnabled()) << b;
}

TEST_F(CajaDelDia, APointOfSaleWithoutUsersShowsNobodysBox) {
    abrir(usuarioCaja(5, "administrador"));
    ASSERT_EQ(monto("Vendido"), "L. 1,000.00");
    responderJson("usuarios_por_punto_venta.php", "[]");
    elegir("comboPuntoVenta", 1);
    // Two user requests: the initial one and the one for the point just picked.
    ASSERT_TRUE(esperarPeticiones("usuarios_por_punto_venta.php", 2));
    ASSERT_TRUE(esperarCalma());
    // With nobody to show, no box request follows the switch, so only the first box query exists.
    EXPECT_EQ(consultasCaja().size(), 1u);
    EXPECT_EQ(pantalla->usuarioSeleccionadoId(), std::nullopt);
    EXPECT_EQ(etiqueta("vendedorCaja"), "Vendedor: --");
    EXPECT_EQ(monto("Vendido"), "L. 0.00");
    EXPECT_FALSE(porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->isEnabled());
    EXPECT_FALSE(boton("Abrir Caja")->isEnabled());
    EXPECT_FALSE(boton("Otorgar Préstamo")->isVisible());
    for (const char *b : {"Depositar", "Retirar", "Cerrar Caja", "Resumen Punto de Venta"})
        EXPECT_FALSE(boton(b)->isEnabled()) << b;
    // The refresh button sends nothing either.
    emit pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->clicked();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(consultasCaja().size(), 1u);
}

TEST_F(CajaDelDia, RefusedOrFailedBoxLoadsSayWhyAndKeepTheBox) {
    abrir(usuarioCaja(7, "vendedor"));
    ASSERT_EQ(monto("Vendido"), "L. 1,000.00");
    // A reply that reports failure puts its own error text in the status bar.
    responderJson("resumen_dia.php", R"({"success": false, "error": "Usuario sin caja"})");
    emit pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->clicked();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Usuario sin caja"));
    // An HTTP 500 is reported as a connection error, with the status in the text.
    responderJson("resumen_dia.php", "{}", 500);
    emit pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->clicked();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(esperarBarra("Error de conexión: Exception: Error del servidor: 500"));
    // A successful reply with empty data raises a "Error cargando datos: " message, and the box
    // shown before stays as it was, figures and open state included.
    responderJson("resumen_dia.php", R"({"success": true, "data": {}})");
    emit pantalla->findChild<QToolButton *>(QStringLiteral("refrescar"))->clicked();
    ASSERT_TRUE(esperarCalma());
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith("Error cargando datos: "); }));
    EXPECT_EQ(monto("Vendido"), "L. 1,000.00");
    EXPECT_TRUE(pantalla->cajaAbierta());
}

TEST_F(CajaDelDia, ArrangementAndMovementFormsByWidth) {
    // "AJUSTE" is neither a sale nor a withdrawal, and its amount is 0. The list form below shows
    // it without a sign.
    responderJson("resumen_dia.php", cajaAbierta("1000", "100",
                                                 R"([{"hora": "08:00", "tipo_movimiento": "AJUSTE", "monto": 0, "concepto": "raro"}])"));
    struct Caso {
        int ancho;
        CajaDelDiaScreen::Anchura anchura;
        bool tabla;
    };
    // Each band edge is tested on both sides. Below 600 the screen is Movil and shows a list, from
    // 600 it is Tableta, and from 1200 it is Escritorio. Both of the wider bands use the table.
    for (const Caso &c : {Caso{599, CajaDelDiaScreen::Anchura::Movil, false}, Caso{600, CajaDelDiaScreen::Anchura::Tableta, true},
                          Caso{1199, CajaDelDiaScreen::Anchura::Tableta, true},
                          Caso{1200, CajaDelDiaScreen::Anchura::Escritorio, true}}) {
        SCOPED_TRACE(c.ancho);
        abrir(usuarioCaja(7, "vendedor"), c.ancho);
        // Waits until the requested width is actually applied before the band is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->width() == c.ancho; }));
        EXPECT_EQ(pantalla->anchura(), c.anchura);
        EXPECT_EQ(pantalla->findChild<QTableWidget *>(QStringLiteral("tablaMovimientos"))->isVisible(), c.tabla);
        EXPECT_EQ(pantalla->findChild<QWidget *>(QStringLiteral("listaMovimientos"))->isVisible(), !c.tabla);
        if (!c.tabla) {
            // In the list form each movement is a "movimiento" widget. Its non-empty labels read,
            // in order, the concept, then "hour • type", then the amount.
            auto *fila = pantalla->findChild<QWidget *>(QStringLiteral("movimiento"));
            ASSERT_NE(fila, nullptr);
            QStringList textos;
            for (auto *l : fila->findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    textos << l->text();
            EXPECT_EQ(textos, QStringList({"raro", "08:00 • AJUSTE", "L. 0.00"}));
        }
        cerrar();
    }
}

TEST_F(CajaDelDia, CardsOpenTheirScreensThroughRoutes) {
    // The screens the cards open read the sample replies; the box's own
    // scripted replies still come first.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    abrir(usuarioCaja(5, "administrador"));
    // Index 1 is "Norte". The summary screen below must receive its id, 2, as the puntoVentaId
    // property.
    elegir("comboPuntoVenta", 1);
    ASSERT_TRUE(esperarPeticiones("usuarios_por_punto_venta.php", 2));
    ASSERT_TRUE(esperarCalma());
    // Waits for the user switch to settle and then for every pending load, so the summary opens
    // from a quiet screen.
    ASSERT_TRUE(esperarReposo());
    boton("Resumen Punto de Venta")->click();
    ASSERT_EQ(nombreDePantalla(nav->actual()), "ResumenPuntoVentaScreen");
    EXPECT_EQ(nav->actual()->property("puntoVentaId").toLongLong(), 2);
    const QList<QLabel *> etiquetas = nav->actual()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(etiquetas.cbegin(), etiquetas.cend(), [](QLabel *l) { return l->text() == "Resumen - Norte"; }))
        << "the summary is titled after the point chosen";
    // Each screen is closed once its own loads have settled.
    ASSERT_TRUE(esperarReposo());
    // Closes each screen it pushed, so the next card's screen becomes the current one.
    nav->cerrar(nav->actual());
    boton("Reporte de ahorros")->click();
    EXPECT_EQ(nombreDePantalla(nav->actual()), "ReporteAhorrosScreen");
    ASSERT_TRUE(esperarReposo());
    nav->cerrar(nav->actual());
    boton("Reporte de prestamos")->click();
    EXPECT_EQ(nombreDePantalla(nav->actual()), "ReportesPrestamosIndependientesScreen");
    ASSERT_TRUE(esperarReposo());
    nav->cerrar(nav->actual());
    // An independent point of sale opens with a sales period: cancelling its
    // dialog sends nothing.
    responderJson("resumen_dia.php", kCajaCerrada);
    // The second user's box is closed, so the opening amount field and the open button come into
    // play.
    elegir("comboUsuario", 1);
    ASSERT_TRUE(esperarCalma());
    ASSERT_FALSE(pantalla->cajaAbierta());
    porNombre<QLineEdit>(pantalla.data(), "Monto de Apertura")->setText("100");
    boton("Abrir Caja")->click();
    ASSERT_TRUE(esperarReposo());  // the draws the dialog offers have been read
    // The period dialog is found by its object name. Rejecting it must not send any opening
    // request.
    QPointer<QDialog> periodo = esperarDialogo(QStringLiteral("dialogoPeriodoIndependiente"));
    ASSERT_NE(periodo, nullptr);
    periodo->reject();
    ASSERT_TRUE(esperarFinDialogo(periodo));
    EXPECT_TRUE(peticionesA("aperturar_caja.php").empty());
    EXPECT_TRUE(apoyo::sinNombreAccesible(pantalla).isEmpty()) << apoyo::sinNombreAccesible(pantalla).join("\n").toStdString();
}
