// The writes of ticket sales, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "ventas/ClientesScreen.h"
#include "ventas/MainLotteryScreen.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"
#include "widgets/ConfirmacionDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

UserModel administradorVentas() { return apoyo::usuarioDe("administrador", 1); }

MainLotteryScreen *pantallaVenta(MesaEscrituras &m) { return m.navegador()->findChild<MainLotteryScreen *>(); }

// The sale screen with one line in its cart.
void abrirVentaConLinea(MesaEscrituras &m) {
    // The sale screen goes inside a Pantalla host with a zero-margin vertical layout, and mostrar
    // receives the host; pantallaVenta still finds the screen because findChild searches the whole
    // tree below the navigator.
    auto *anfitrion = new Pantalla;
    auto *col = new QVBoxLayout(anfitrion);
    col->setContentsMargins(0, 0, 0, 0);
    auto *p = new MainLotteryScreen(apoyo::usuarioDe("vendedor", 7), anfitrion);
    // Printing is replaced by a coroutine that finishes at once, so paying never waits on a ticket
    // being printed.
    p->imprimirBoleto = [](QWidget *, ContextoRecibo, QString, QList<CartItem>, servidor::Json) -> QCoro::Task<> {
        co_return;
    };
    col->addWidget(p);
    m.mostrar(anfitrion);
    // The draws and the configuration must both have loaded: _marcarSorteo below takes the first
    // available draw's key, and an empty list would leave nothing to mark.
    ASSERT_TRUE(QTest::qWaitFor([p] {
        const EstadoVenta &e = p->estado();
        return !e._sorteosDisponibles.isEmpty() && e._configuracionCargada;
    }));
    ASSERT_TRUE(apoyo::esperarReposo());
    // The cart line is built through the handlers the screen's own controls call: the first draw
    // marked, the keys C, 2 and 5, an amount of 10, then added. Exactly one line must result, so
    // pagar has something to pay.
    p->_marcarSorteo(p->estado()._sorteosDisponibles.first().uniqueKey, true);
    p->_handleNumberInput(QStringLiteral("C"));
    p->_handleNumberInput(QStringLiteral("2"));
    p->_handleNumberInput(QStringLiteral("5"));
    p->_elegirMonto(10);
    p->_addToCart();
    ASSERT_EQ(p->estado()._cart.size(), 1);
}

// Checkout: the question, then its "Confirmar Pago".
void pagar(MesaEscrituras &m) {
    // The checkout is opened directly and its dialog awaited for up to 2000 ms; when no dialog
    // appears (for instance while a payment already runs) the function returns without sending
    // anything, and the table's count decides.
    pantallaVenta(m)->_showCheckoutDialog();
    QDialog *d = m.esperarDialogo(QStringLiteral("dialogoCheckout"), 2000);
    if (!d)
        return;
    // The button is found by its text, and every button with exactly that text is clicked.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Confirmar Pago"))
            b->click();
}

VentasDelDiaScreen *ventasDelDia(MesaEscrituras &m) { return m.navegador()->findChild<VentasDelDiaScreen *>(); }

// The first ticket's card open, its "Anular Boleto" pressed and confirmed.
void anularPrimero(MesaEscrituras &m) {
    // Row 0 of the filtered list is the ticket acted on; preparar has already opened its card.
    VentasDelDiaScreen *p = ventasDelDia(m);
    ASSERT_NE(p, nullptr);
    const QModelIndex fila = p->boletosFiltrados()->index(0, 0);
    // alternar toggles, so it runs only when no BotonesBoleto shows: calling it unconditionally
    // would close the card that preparar opened.
    if (!p->lista()->viewport()->findChild<BotonesBoleto *>())
        p->lista()->alternar(fila);
    BotonesBoleto *botones = p->lista()->viewport()->findChild<BotonesBoleto *>();
    ASSERT_NE(botones, nullptr);
    // A missing or disabled button ends the attempt without a click, so a repeated route while the
    // write runs sends nothing through this path.
    if (!botones->anular() || !botones->anular()->isEnabled())
        return;
    botones->anular()->click();
    QDialog *dialogo = nullptr;
    // The assignment inside the lambda keeps the dialog it found, so the click after the wait uses
    // the same pointer; after 2000 ms without a visible dialog nothing is confirmed.
    if (QTest::qWaitFor([&] { return (dialogo = p->findChild<QDialog *>(QStringLiteral("confirmacionBoleto"))) && dialogo->isVisible(); }, 2000))
        dialogo->findChild<QPushButton *>(QStringLiteral("aceptar"))->click();
}

// The sale screen of the Master user, with nothing in its cart.
void abrirVentaMaster(MesaEscrituras &m) {
    auto *anfitrion = new Pantalla;
    auto *col = new QVBoxLayout(anfitrion);
    col->setContentsMargins(0, 0, 0, 0);
    // The same host as abrirVentaConLinea, but with the administrator user, no printing replaced
    // and no cart line; only the configuration is awaited, not the draws.
    auto *p = new MainLotteryScreen(apoyo::usuarioDe("administrador", 1), anfitrion);
    col->addWidget(p);
    m.mostrar(anfitrion);
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->estado()._configuracionCargada; }));
    ASSERT_TRUE(apoyo::esperarReposo());
}

// Unlike MesaEscrituras::dialogoVisible, which takes the active modal or the last visible dialog
// of any name, this returns the first visible dialog with the given object name under the
// navigator, or nullptr.
QDialog *dialogoVisible(MesaEscrituras &m, const char *nombre) {
    for (QDialog *d : m.navegador()->findChildren<QDialog *>(QString::fromLatin1(nombre)))
        if (d->isVisible())
            return d;
    return nullptr;
}

// "Anular", the ticket's number and "Anular Boleto": the question that
// follows shows, when the button can be pressed.
void pedirAnulacion(MesaEscrituras &m) {
    auto *anular = m.control<QAbstractButton>(QStringLiteral("Anular"));
    // A hidden or disabled "Anular" ends the request here, which makes this harmless as a repeated
    // route while the write runs.
    if (!anular || !anular->isVisible() || !anular->isEnabled())
        return;
    QTest::mouseClick(anular, Qt::LeftButton);
    QDialog *numero = m.esperarDialogo(QStringLiteral("dialogoNumeroBoleto"), 2000);
    if (!numero)
        return;
    // The number goes into the first QLineEdit found in the dialog.
    numero->findChild<QLineEdit *>()->setText(QStringLiteral("60"));
    botonDe(numero, QStringLiteral("Anular Boleto"))->click();
}

void confirmarAnulacion(MesaEscrituras &m) {
    // Only a visible confirmation dialog is answered, so the same function serves as the row's
    // confirmation and as the second half of its repeated route.
    if (QDialog *d = dialogoVisible(m, "dialogoConfirmarAnulacion"))
        botonDe(d, QStringLiteral("Sí, Anular Boleto"))->click();
}

ClientesScreen *pantallaClientes(MesaEscrituras &m) { return m.navegador()->findChild<ClientesScreen *>(); }

void abrirClientes(MesaEscrituras &m) {
    // The window gets a size of 1100 by 800 before the client screen is shown; the assertion then
    // requires the sample replies to have listed at least one client, which the edit and delete
    // rows act on.
    m.navegador()->resize(1100, 800);
    m.mostrar(new ClientesScreen(administradorVentas()));
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_FALSE(pantallaClientes(m)->clientesMostrados().isEmpty());
}

// Returns nullptr when the button is absent: the confirmar lambdas click it directly, while the
// repeated routes go through clic, which checks.
QPushButton *guardarCliente(MesaEscrituras &m) { return pantallaClientes(m)->findChild<QPushButton *>(QStringLiteral("botonGuardar")); }

void llenarCliente(MesaEscrituras &m) {
    pantallaClientes(m)->findChild<QLineEdit *>(QStringLiteral("campoNombre"))->setText(QStringLiteral("Marta Lagos"));
    pantallaClientes(m)->findChild<QLineEdit *>(QStringLiteral("campoTelefono"))->setText(QStringLiteral("9911-2233"));
}

// The first card's menu entry, as the menu would trigger it, while the
// cards show.
void menuPrimerCliente(MesaEscrituras &m, const char *accion) {
    // Actions are found by object name under the client screen and only the first is triggered;
    // with none found nothing happens.
    const auto acciones = pantallaClientes(m)->findChildren<QAction *>(QString::fromLatin1(accion));
    if (!acciones.isEmpty())
        acciones.first()->trigger();
}

void eliminarPrimerCliente(MesaEscrituras &m) {
    menuPrimerCliente(m, "accionEliminar");
    // qobject_cast yields nullptr when the dialog on top is not a ConfirmacionDialog, and then
    // nothing is confirmed.
    if (auto *d = qobject_cast<ConfirmacionDialog *>(m.dialogoVisible()))
        d->botonConfirmar()->click();
}

// Null and hidden buttons are skipped, so a route that finds no button does nothing.
void clic(QAbstractButton *b) {
    if (b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

std::vector<FilaEscritura> escriturasVentas() {
    // Each row lists in order: the action's name, the write's script, preparar, confirmar, the
    // repeated routes, the scripts reloaded, and the filter for which requests are the write; the
    // sale and Master rows reload nothing, so the second test has no gate to hold for them.
    return {
        FilaEscritura{
            "Venta · Confirmar Pago",
            "crear_boleto.php",
            [](MesaEscrituras &m) { abrirVentaConLinea(m); },
            [](MesaEscrituras &m) { pagar(m); },
            {
                {"Pagar otra vez", [](MesaEscrituras &m) { pagar(m); }},
                {"El pago sin la pregunta", [](MesaEscrituras &m) { pantallaVenta(m)->_processPayment(); }},
            },
            {},
        }.ofrecidaPor({QStringLiteral("Confirmar Pago"), QStringLiteral("Carrito")}),
        FilaEscritura{
            "Ventas del Día · Anular Boleto",
            "anular_boleto.php",
            [](MesaEscrituras &m) {
                m.mostrar(new VentasDelDiaScreen(administradorVentas()));
                // The list must have finished loading, have no query pending and hold at least one
                // ticket, since anularPrimero acts on row 0.
                ASSERT_TRUE(QTest::qWaitFor([&m] {
                    VentasDelDiaScreen *p = ventasDelDia(m);
                    return p && !p->cargando() && !p->consultaPendiente() && p->boletosFiltrados()->rowCount() > 0;
                }));
                ASSERT_TRUE(apoyo::esperarReposo());
                // The first card open: its "Anular Boleto" shows.
                VentasDelDiaScreen *p = ventasDelDia(m);
                // The first card is opened here so that its "Anular Boleto" exists and ofrecida
                // can see it before the confirmation.
                p->lista()->alternar(p->boletosFiltrados()->index(0, 0));
            },
            [](MesaEscrituras &m) { anularPrimero(m); },
            {
                {"Anular otra vez", [](MesaEscrituras &m) { anularPrimero(m); }},
            },
            {"ventas_del_dia.php"},
            // The list of cards opens the card that carries the button.
        }.ofrecidaPor({QStringLiteral("Anular"), QStringLiteral("Anular Boleto"), QStringLiteral("Boletos")}),
        FilaEscritura{
            "Venta · Anular (Master)",
            "anular_boleto.php",
            [](MesaEscrituras &m) {
                abrirVentaMaster(m);
                // The Master screen must show "Anular", and asking must bring up the confirmation
                // dialog, so the row's confirmation only has to answer it.
                ASSERT_NE(m.control<QAbstractButton>(QStringLiteral("Anular")), nullptr);
                pedirAnulacion(m);
                ASSERT_NE(m.esperarDialogo(QStringLiteral("dialogoConfirmarAnulacion")), nullptr);
            },
            confirmarAnulacion,
            {
                {"Anular otra vez",
                 [](MesaEscrituras &m) {
                     // Both steps return quietly when their control or dialog is absent, so while
                     // the write runs this route can send nothing.
                     pedirAnulacion(m);
                     confirmarAnulacion(m);
                 }},
            },
            {},
        }.ofrecidaPor({QStringLiteral("Sí, Anular Boleto"), QStringLiteral("Anular")}),
        FilaEscritura{
            "Clientes · Crear Cliente",
            "clientes.php",
            [](MesaEscrituras &m) {
                abrirClientes(m);
                // The create row is left with name and phone filled; saving is the confirmation.
                llenarCliente(m);
            },
            [](MesaEscrituras &m) { guardarCliente(m)->click(); },
            {
                {"Crear otra vez", [](MesaEscrituras &m) { clic(guardarCliente(m)); }},
                {"Enter en el nombre",
                 [](MesaEscrituras &m) { m.enter(pantallaClientes(m)->findChild<QLineEdit *>(QStringLiteral("campoNombre"))); }},
            },
            {"clientes.php"},
            conAccion("crear"),
        }.ofrecidaPor({QStringLiteral("Crear Cliente")}),
        FilaEscritura{
            "Clientes · Actualizar Cliente",
            "clientes.php",
            [](MesaEscrituras &m) {
                abrirClientes(m);
                // Editing needs an edit action on some card, and triggering it must set
                // clienteEditado; only the phone field is changed afterward.
                ASSERT_FALSE(pantallaClientes(m)->findChildren<QAction *>(QStringLiteral("accionEditar")).isEmpty());
                menuPrimerCliente(m, "accionEditar");
                ASSERT_TRUE(pantallaClientes(m)->clienteEditado().has_value());
                pantallaClientes(m)->findChild<QLineEdit *>(QStringLiteral("campoTelefono"))->setText(QStringLiteral("1111"));
            },
            [](MesaEscrituras &m) { guardarCliente(m)->click(); },
            {
                {"Actualizar otra vez", [](MesaEscrituras &m) { clic(guardarCliente(m)); }},
                {"Cancelar y volver a editar",
                 [](MesaEscrituras &m) {
                     // Cancel, then the first card's edit action again, then save: each click is
                     // skipped when its button does not show.
                     clic(pantallaClientes(m)->findChild<QPushButton *>(QStringLiteral("botonCancelar")));
                     menuPrimerCliente(m, "accionEditar");
                     clic(guardarCliente(m));
                 }},
            },
            {"clientes.php"},
            conAccion("actualizar"),
        }.ofrecidaPor({QStringLiteral("Actualizar Cliente")}),
        FilaEscritura{
            "Clientes · Eliminar",
            "clientes.php",
            abrirClientes,
            [](MesaEscrituras &m) {
                // The delete action is the confirmation here: the row's preparar only opens the
                // screen, and the dialog confirmarEliminacion must appear and be a
                // ConfirmacionDialog before its button is clicked.
                ASSERT_FALSE(pantallaClientes(m)->findChildren<QAction *>(QStringLiteral("accionEliminar")).isEmpty());
                menuPrimerCliente(m, "accionEliminar");
                auto *d = qobject_cast<ConfirmacionDialog *>(m.esperarDialogo(QStringLiteral("confirmarEliminacion")));
                ASSERT_NE(d, nullptr);
                d->botonConfirmar()->click();
            },
            {
                {"Eliminar otra vez desde el menú", eliminarPrimerCliente},
            },
            {"clientes.php"},
            conAccion("eliminar"),
        }.ofrecidaPor({QStringLiteral("Opciones de Ana María Rodríguez")}),
    };
}
