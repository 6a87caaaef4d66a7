// The writes of this line of work, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/DialogoRegistroVenta.h"
#include "afiliados/ListaTarjetas.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "afiliados/RegistroVentasScreen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// ---- What the rows of these screens share ----

// The newest visible dialog of that object name.
QDialog *dialogoVisible(MesaEscrituras &m, const QString &nombre) {
    // Later matches overwrite earlier ones, so the result is the last visible match in
    // findChildren order, or null when none shows.
    QDialog *ultimo = nullptr;
    for (QDialog *d : m.navegador()->findChildren<QDialog *>(nombre))
        if (d->isVisible())
            ultimo = d;
    return ultimo;
}

// Clicks the dialog's button as a user would, when the dialog shows.
void pulsarEn(MesaEscrituras &m, const QString &dialogo, const QString &boton) {
    // A button that is hidden, or that is not found, takes no click. This is what lets the "press
    // again" repeats do nothing once the dialog has gone.
    if (auto *b = botonDe(dialogoVisible(m, dialogo), boton); b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

// Types into the dialog's field of that accessible name.
void escribir(QDialog *d, const QString &campo, const QString &texto) {
    for (QLineEdit *e : d->findChildren<QLineEdit *>())
        if (e->accessibleName() == campo) {
            // Selecting everything and deleting it empties the field, so the typed keys replace
            // any prefilled text instead of adding to it.
            e->selectAll();
            e->del();
            // Typed key by key as a user would, so the field's validators and text-change signals
            // run as they do in real use.
            QTest::keyClicks(e, texto);
            return;
        }
    // Only the first field with that accessible name is filled. A missing name becomes a test
    // failure, and nothing is typed.
    ADD_FAILURE() << "no field " << campo.toStdString();
}

// Enter in the dialog's first field, or in whatever has the focus once the
// dialog is gone.
void enterEn(MesaEscrituras &m, const QString &dialogo) {
    QDialog *d = dialogoVisible(m, dialogo);
    // When no dialog of that name is visible, d and campo are both null, and m.enter receives
    // null.
    QLineEdit *campo = d ? d->findChild<QLineEdit *>() : nullptr;
    m.enter(campo ? static_cast<QWidget *>(campo) : d);
}

// A click on the menu corner of the card whose spoken text starts with
// `tarjeta`, as a user opens its menu; a list held disabled takes no click.
void abrirMenuDeTarjeta(MesaEscrituras &m, const QString &lista, const QString &tarjeta) {
    ListaTarjetas *l = nullptr;
    for (ListaTarjetas *c : m.navegador()->findChildren<ListaTarjetas *>(lista))
        if (c->isVisible())
            l = c;
    if (!l)
        return;
    for (int i = 0; i < l->modelo()->filas().size(); ++i) {
        // An empty `tarjeta` prefix matches every card, so the sales rows, which pass QString(),
        // take the first card of the list.
        if (!l->modelo()->fila(i).nombreAccesible.startsWith(tarjeta))
            continue;
        // The item's rectangle is shrunk by 6 pixels on each side before
        // DelegadoTarjetas::zonaMenu finds the menu corner within it. The click lands at that
        // zone's centre, in viewport coordinates.
        const QRect caja = l->visualRect(l->model()->index(i, 0)).adjusted(6, 6, -6, -6);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, DelegadoTarjetas::zonaMenu(caja).center());
        // Only the first matching card is clicked, even when several cards share the prefix.
        return;
    }
}

// The entry of the menu that shows, chosen; nothing when no menu shows.
void elegirDelMenu(MesaEscrituras &m, const QString &entrada) {
    for (QMenu *menu : m.navegador()->findChildren<QMenu *>()) {
        if (!menu->isVisible())
            continue;
        for (QAction *a : menu->actions())
            if (a->text() == entrada) {
                // trigger() fires the action without going through the menu's own click handling,
                // so the menu is then closed by hand.
                a->trigger();
                menu->close();
                return;
            }
    }
}

// A write whose dialog closes as it is confirmed: its screen, how the
// dialog opens from the screen, how it is filled and confirmed.
struct DialogoEscritura {
    std::string accion;  // "Coordinadores y Vendedores · Nuevo coordinador"
    std::string script;
    std::string peticion;  // the request's "accion"
    std::function<void(MesaEscrituras &)> abrirPantalla;
    std::function<void(MesaEscrituras &)> abrirDialogo;  // as a user would; nothing when it cannot
    QString dialogo;
    std::function<void(QDialog *)> llenar;
    QString confirma;
    // Scripts handed on to the row's reload list. The loans row leaves it empty because nothing on
    // its screen shows loans.
    std::vector<std::string> recargas;
    QString abre;  // the control that opens the dialog (its list, for a card's menu)
};

// Turns one dialog write into a FilaEscritura row made of these parts: a set-up that leaves the
// dialog open, filled and with its confirm button enabled; the confirming click; three repeat ways
// of confirming again; the reload scripts; and the request filter built by conAccion from the
// action name. ofrecidaPor gets both the confirm button and the control that opens the dialog.
FilaEscritura filaDeDialogo(const DialogoEscritura &w) {
    // Opens the dialog again, fills and confirms it, wherever a user could.
    const auto reabrir = [w](MesaEscrituras &m) {
        // Follows the same path the user takes. When that path can no longer open the dialog,
        // nothing is filled or pressed.
        w.abrirDialogo(m);
        if (QDialog *d = dialogoVisible(m, w.dialogo)) {
            w.llenar(d);
            pulsarEn(m, w.dialogo, w.confirma);
        }
    };
    return FilaEscritura{
        w.accion,
        w.script,
        [w](MesaEscrituras &m) {
            w.abrirPantalla(m);
            // A fatal assertion inside abrirPantalla only returns from that helper, so it is
            // checked here before the dialog is opened.
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_TRUE(apoyo::esperarReposo());
            w.abrirDialogo(m);
            QDialog *d = dialogoVisible(m, w.dialogo);
            // A dialog that is not yet visible once the open call returns is left to
            // m.esperarDialogo to wait for.
            if (!d)
                d = m.esperarDialogo(w.dialogo);
            ASSERT_NE(d, nullptr) << w.accion;
            w.llenar(d);
            ASSERT_NE(botonDe(d, w.confirma), nullptr) << w.confirma.toStdString();
            // A dialog that would refuse the filled values cannot be confirmed, so a disabled
            // confirm button fails the set-up instead of the write.
            ASSERT_TRUE(botonDe(d, w.confirma)->isEnabled()) << w.confirma.toStdString();
        },
        [w](MesaEscrituras &m) { botonDe(dialogoVisible(m, w.dialogo), w.confirma)->click(); },
        {
            {w.confirma.toStdString() + " otra vez", [w](MesaEscrituras &m) { pulsarEn(m, w.dialogo, w.confirma); }},
            {"Enter en el diálogo o donde quede el foco", [w](MesaEscrituras &m) { enterEn(m, w.dialogo); }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [w, reabrir](MesaEscrituras &m) {
                 // Cancel is pressed only when it shows. m.cerrarDialogo then covers a dialog that
                 // is still up, and a fresh opening is filled and confirmed again.
                 pulsarEn(m, w.dialogo, QStringLiteral("Cancelar"));
                 m.cerrarDialogo();
                 reabrir(m);
             }},
        },
        w.recargas,
        conAccion(w.peticion),
    }.ofrecidaPor({w.confirma, w.abre});
}

// ---- Coordinadores y Vendedores ----

void abrirCoordinadores(MesaEscrituras &m) {
    // The screen goes to m.mostrar, then the set-up waits up to 8 seconds for both lists to finish
    // loading with at least one vendor present.
    auto *p = new CoordinadoresVendedoresScreen;
    m.mostrar(p);
    ASSERT_TRUE(QTest::qWaitFor(
        [p] { return !p->cargandoCoordinadores() && !p->cargandoVendedores() && !p->vendedores().isEmpty(); }, 8000));
}

// The inactive vendors show too, for the one that is activated.
void abrirCoordinadoresConInactivos(MesaEscrituras &m) {
    abrirCoordinadores(m);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The name includes the count, so it matches only while the sample loads exactly one inactive
    // vendor.
    m.pulsar(QStringLiteral("Ver inactivos (1)"));
}

// The visible button of that name, clicked when it can be.
void pulsarSiSePuede(MesaEscrituras &m, const QString &nombre) {
    // A button that the write hid or disabled takes no click, so the repeats through reabrir do
    // nothing instead of failing.
    if (auto *b = m.control<QAbstractButton>(nombre); b && b->isVisible() && b->isEnabled())
        QTest::mouseClick(b, Qt::LeftButton);
}

std::function<void(MesaEscrituras &)> desdeElMenu(const QString &lista, const QString &tarjeta, const QString &entrada) {
    // Captured by value, so the returned function keeps its own copies of the three names after
    // the caller's strings are gone.
    return [=](MesaEscrituras &m) {
        abrirMenuDeTarjeta(m, lista, tarjeta);
        elegirDelMenu(m, entrada);
    };
}

// Object names of the two card lists. They are used both to find the list in abrirMenuDeTarjeta
// and as the control that offers each menu write.
const QString kCoordinadores = QStringLiteral("Lista de coordinadores");
const QString kVendedores = QStringLiteral("Lista de vendedores");

// Fills both starred fields. escribir fails the test when a field of that accessible name is
// missing.
void llenarPersona(QDialog *d) {
    escribir(d, QStringLiteral("Nombre *"), QStringLiteral("Marta Ruiz"));
    escribir(d, QStringLiteral("Teléfono *"), QStringLiteral("99887766"));
}

std::vector<DialogoEscritura> escriturasEquipos() {
    const std::string pantalla = "Coordinadores y Vendedores · ";
    const std::string coordinadores = "coordinadores_crud.php";
    const std::string vendedores = "vendedores_afiliados_crud.php";
    const std::string ventas = "ventas_vendedores_crud.php";
    // For dialogs confirmed as they open, with nothing typed.
    const auto nada = [](QDialog *) {};
    // Each row gives, in order: the name, the script, the request's action, the screen opener, the
    // dialog opener, the dialog's object name, the filler, the confirm button, the reload scripts,
    // and the control that opens the dialog.
    return {
        {pantalla + "Nuevo coordinador", coordinadores, "crear", abrirCoordinadores,
         [](MesaEscrituras &m) { pulsarSiSePuede(m, QStringLiteral("Nuevo coordinador")); }, QStringLiteral("dialogoCoordinador"),
         llenarPersona, QStringLiteral("Crear"), {coordinadores}, QStringLiteral("Nuevo coordinador")},
        {pantalla + "Editar coordinador", coordinadores, "editar", abrirCoordinadores,
         desdeElMenu(kCoordinadores, QStringLiteral("Rosa Martínez"), QStringLiteral("Editar")),
         QStringLiteral("dialogoCoordinador"), nada, QStringLiteral("Guardar"), {coordinadores}, kCoordinadores},
        {pantalla + "Eliminar coordinador", coordinadores, "eliminar", abrirCoordinadores,
         desdeElMenu(kCoordinadores, QStringLiteral("Carmen Díaz"), QStringLiteral("Eliminar")),
         QStringLiteral("dialogoEliminarCoordinador"), nada, QStringLiteral("Eliminar"), {coordinadores}, kCoordinadores},
        {pantalla + "Nuevo vendedor", vendedores, "crear", abrirCoordinadores,
         [](MesaEscrituras &m) { pulsarSiSePuede(m, QStringLiteral("Nuevo vendedor")); }, QStringLiteral("dialogoVendedor"),
         llenarPersona, QStringLiteral("Crear"), {coordinadores, vendedores}, QStringLiteral("Nuevo vendedor")},
        {pantalla + "Editar vendedor", vendedores, "editar", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Editar")), QStringLiteral("dialogoVendedor"),
         nada, QStringLiteral("Guardar"), {coordinadores, vendedores}, kVendedores},
        {pantalla + "Eliminar vendedor", vendedores, "eliminar", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Eliminar")),
         QStringLiteral("dialogoEliminarVendedor"), nada, QStringLiteral("Eliminar"), {coordinadores, vendedores}, kVendedores},
        {pantalla + "Límite de Pago", vendedores, "actualizar_limite_pago", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Límite de Pago")),
         QStringLiteral("dialogoLimitePago"), [](QDialog *d) { escribir(d, QStringLiteral("Pago Mínimo (L)"), QStringLiteral("400")); },
         QStringLiteral("Guardar"), {vendedores}, kVendedores},
        {pantalla + "Cambiar Equipo", ventas, "cambiar_coordinador", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Cambiar Equipo")),
         QStringLiteral("dialogoCambiarEquipo"), [](QDialog *d) { d->findChild<QComboBox *>()->setCurrentIndex(0); },
         QStringLiteral("Mover"), {coordinadores, vendedores}, kVendedores},
        {pantalla + "Inactivar vendedor", ventas, "toggle_activo", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Inactivar vendedor")),
         QStringLiteral("dialogoToggleActivo"), nada, QStringLiteral("Inactivar"), {vendedores}, kVendedores},
        {pantalla + "Activar vendedor", ventas, "toggle_activo", abrirCoordinadoresConInactivos,
         desdeElMenu(kVendedores, QStringLiteral("Pedro Castillo"), QStringLiteral("Activar vendedor")),
         QStringLiteral("dialogoToggleActivo"), nada, QStringLiteral("Activar"), {vendedores}, kVendedores},
        // Nothing on this screen shows a vendor's loans (their list is asked
        // for afresh each time it opens), so a lost reply reloads nothing
        // here; it still says to check before granting it again.
        {pantalla + "Otorgar Préstamo", "prestamos_crud.php", "crear", abrirCoordinadores,
         desdeElMenu(kVendedores, QStringLiteral("José Ramírez"), QStringLiteral("Otorgar Préstamo")),
         QStringLiteral("dialogoOtorgarPrestamo"),
         [](QDialog *d) {
             escribir(d, QStringLiteral("Monto Total del Préstamo *"), QStringLiteral("2000"));
             escribir(d, QStringLiteral("Cuota Semanal *"), QStringLiteral("500"));
         },
         QStringLiteral("Otorgar Préstamo"), {}, kVendedores},
    };
}

// ---- Planillas Semanales ----

void abrirPlanillas(MesaEscrituras &m) {
    auto *p = new PlanillasSemanalesScreen;
    m.mostrar(p);
    // Waits until the week list has rows and has stopped loading.
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->planillas().isEmpty() && !p->cargandoPlanillas(); }, 8000));
}

// "Eliminar" of the week's card menu, when its button can be used.
void eliminarSemana49(MesaEscrituras &m) {
    auto *b = m.control<QToolButton>(QStringLiteral("Opciones de la semana 49"));
    // Once the write has removed or disabled the week's button, or the button carries no menu,
    // nothing is triggered, so repeats after a deletion do nothing.
    if (!b || !b->isVisible() || !b->isEnabled() || !b->menu())
        return;
    for (QAction *a : b->menu()->actions())
        if (a->text() == QLatin1String("Eliminar"))
            a->trigger();
}

std::vector<DialogoEscritura> escriturasPlanillas() {
    const std::string planillas = "planillas_crud.php";
    return {
        {"Planillas Semanales · Generar", planillas, "generar", abrirPlanillas,
         [](MesaEscrituras &m) { pulsarSiSePuede(m, QStringLiteral("Nueva Planilla")); }, QStringLiteral("dialogoGenerarPlanilla"),
         [](QDialog *) {}, QStringLiteral("Generar"), {planillas}, QStringLiteral("Nueva Planilla")},
        {"Planillas Semanales · Eliminar", planillas, "eliminar", abrirPlanillas, eliminarSemana49,
         QStringLiteral("confirmarEliminacion"), [](QDialog *) {}, QStringLiteral("Eliminar"), {planillas},
         QStringLiteral("Opciones de la semana 49")},
    };
}

// ---- Registro de Ventas ----

// The screen with José, who is not blocked, chosen.
void abrirRegistroVentas(MesaEscrituras &m) {
    auto *p = new RegistroVentasScreen;
    m.mostrar(p);
    const auto quieta = [p] { return !p->cargandoCoordinadores() && !p->cargandoVendedores() && !p->cargandoVentas(); };
    // More than one vendor is needed because index 1 is chosen next, and the schedules must
    // already be loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quieta() && p->vendedores().size() > 1 && !p->horarios().isEmpty(); }, 8000));
    // Choosing a vendor starts the load of their sales, which is awaited only after the screen
    // settles.
    p->seleccionarVendedor(1);
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return quieta() && !p->ventas().isEmpty(); }, 8000));
}

std::vector<DialogoEscritura> escriturasRegistroVentas() {
    const std::string ventas = "ventas_vendedores_crud.php";
    const QString lista = QStringLiteral("Lista de ventas");
    return {
        {"Registro de Ventas · Nueva Venta", ventas, "crear", abrirRegistroVentas,
         [](MesaEscrituras &m) { pulsarSiSePuede(m, QStringLiteral("Nueva Venta")); }, QStringLiteral("dialogoRegistroVenta"),
         [](QDialog *d) {
             // The dialog found by its object name is taken to be a DialogoRegistroVenta.
             // static_cast does not check this.
             auto *v = static_cast<DialogoRegistroVenta *>(d);
             escribir(d, QStringLiteral("Monto Vendido *"), QStringLiteral("1000"));
             escribir(d, QStringLiteral("Premios *"), QStringLiteral("200"));
             // Index 1 picks an entry other than the first one in the draw box.
             v->sorteo()->setCurrentIndex(1);
         },
         QStringLiteral("Registrar"), {ventas}, QStringLiteral("Nueva Venta")},
        {"Registro de Ventas · Editar", ventas, "editar", abrirRegistroVentas, desdeElMenu(lista, QString(), QStringLiteral("Editar")),
         QStringLiteral("dialogoRegistroVenta"), [](QDialog *) {}, QStringLiteral("Guardar"), {ventas}, lista},
        {"Registro de Ventas · Eliminar", ventas, "eliminar", abrirRegistroVentas,
         desdeElMenu(lista, QString(), QStringLiteral("Eliminar")), QStringLiteral("dialogoEliminarVenta"), [](QDialog *) {},
         QStringLiteral("Eliminar"), {ventas}, lista},
    };
}

// ---- Detalle de Planilla ----

// The open payroll of week 49, opened from its card as a user does.
void abrirDetalle(MesaEscrituras &m) {
    abrirPlanillas(m);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto tarjetas = m.navegador()->findChildren<QWidget *>(QStringLiteral("tarjetaPlanilla"));
    ASSERT_FALSE(tarjetas.isEmpty());
    // The point (20, 60) lies inside the first payroll card, clicked there as a user opens it.
    QTest::mouseClick(tarjetas.first(), Qt::LeftButton, {}, QPoint(20, 60));
    DetallePlanillaScreen *p = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            p = pantalla<DetallePlanillaScreen>(m);
            // The screen is ready once its detail and its payments have arrived and it has stopped
            // loading.
            return p && p->isVisible() && p->detalle() && p->pagos() && !p->cargando();
        },
        8000));
    // The rows below are written for a payroll in the state "abierta". Any other state ends the
    // set-up here.
    ASSERT_EQ(p->estadoPlanilla(), QStringLiteral("abierta"));
}

// The draw's booking button of that kind, clicked when it can be.
std::function<void(MesaEscrituras &)> reservaDelSorteo(const QString &boton) {
    return [boton](MesaEscrituras &m) {
        // Object names such as "entrega_3" or "recibo_0" are shared by several buttons, so the
        // first one that is visible and enabled is clicked.
        for (QToolButton *b : m.navegador()->findChildren<QToolButton *>(boton))
            if (b->isVisible() && b->isEnabled()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
    };
}

std::vector<DialogoEscritura> escriturasDetalle() {
    const std::string planillas = "planillas_crud.php";
    const std::string ajustes = "ajustes_retiros_crud.php";
    // The same decimal amount is typed for both the delivery row and the receipt row.
    const auto monto = [](QDialog *d) { escribir(d, QStringLiteral("Monto *"), QStringLiteral("150.5")); };
    return {
        {"Detalle de Planilla · Cerrar Planilla", planillas, "cerrar_planilla", abrirDetalle,
         [](MesaEscrituras &m) { pulsarSiSePuede(m, QStringLiteral("Cerrar Planilla (confirmar ahorros)")); },
         QStringLiteral("dialogoCerrarPlanilla"), [](QDialog *) {}, QStringLiteral("Cerrar Planilla"), {planillas},
         QStringLiteral("Cerrar Planilla (confirmar ahorros)")},
        {"Detalle de Planilla · Registrar Entrega", ajustes, "insertar", abrirDetalle,
         reservaDelSorteo(QStringLiteral("entrega_3")), QStringLiteral("dialogoEntregoRecibio"), monto,
         QStringLiteral("Registrar Entrega"), {planillas}, QStringLiteral("Registrar Entrega, jornada 4")},
        {"Detalle de Planilla · Registrar Recibo", ajustes, "insertar", abrirDetalle,
         reservaDelSorteo(QStringLiteral("recibo_0")), QStringLiteral("dialogoEntregoRecibio"), monto,
         QStringLiteral("Registrar Recibo"), {planillas}, QStringLiteral("Registrar Recibo, jornada 1")},
    };
}

}  // namespace

std::vector<FilaEscritura> escriturasAfiliados() {
    std::vector<FilaEscritura> filas;
    // Rows are gathered in the order teams, payrolls, sales, then payroll detail, each one
    // converted by filaDeDialogo.
    for (auto lista : {escriturasEquipos, escriturasPlanillas, escriturasRegistroVentas, escriturasDetalle})
        for (const DialogoEscritura &w : lista())
            filas.push_back(filaDeDialogo(w));
    return filas;
}
