// The writes of ticket sales, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "ventas/MainLotteryScreen.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"

#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

UserModel administrador() { return apoyo::usuarioDe("administrador", 1); }

MainLotteryScreen *pantallaVenta(MesaEscrituras &m) { return m.navegador()->findChild<MainLotteryScreen *>(); }

// The sale screen with one line in its cart.
void abrirVentaConLinea(MesaEscrituras &m) {
    auto *anfitrion = new Pantalla;
    auto *col = new QVBoxLayout(anfitrion);
    col->setContentsMargins(0, 0, 0, 0);
    auto *p = new MainLotteryScreen(apoyo::usuarioDe("vendedor", 7), anfitrion);
    p->imprimirBoleto = [](QWidget *, ContextoRecibo, QString, QList<CartItem>, servidor::Json) -> QCoro::Task<> {
        co_return;
    };
    col->addWidget(p);
    m.mostrar(anfitrion);
    ASSERT_TRUE(QTest::qWaitFor([p] {
        const EstadoVenta &e = p->estado();
        return !e._sorteosDisponibles.isEmpty() && e._configuracionCargada;
    }));
    ASSERT_TRUE(apoyo::esperarReposo());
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
    pantallaVenta(m)->_showCheckoutDialog();
    QDialog *d = m.esperarDialogo(QStringLiteral("dialogoCheckout"), 2000);
    if (!d)
        return;
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Confirmar Pago"))
            b->click();
}

VentasDelDiaScreen *ventasDelDia(MesaEscrituras &m) { return m.navegador()->findChild<VentasDelDiaScreen *>(); }

// The first ticket's card open, its "Anular Boleto" pressed and confirmed.
void anularPrimero(MesaEscrituras &m) {
    VentasDelDiaScreen *p = ventasDelDia(m);
    ASSERT_NE(p, nullptr);
    const QModelIndex fila = p->boletosFiltrados()->index(0, 0);
    if (!p->lista()->viewport()->findChild<BotonesBoleto *>())
        p->lista()->alternar(fila);
    BotonesBoleto *botones = p->lista()->viewport()->findChild<BotonesBoleto *>();
    ASSERT_NE(botones, nullptr);
    if (!botones->anular() || !botones->anular()->isEnabled())
        return;
    botones->anular()->click();
    QDialog *dialogo = nullptr;
    if (QTest::qWaitFor([&] { return (dialogo = p->findChild<QDialog *>(QStringLiteral("confirmacionBoleto"))) && dialogo->isVisible(); }, 2000))
        dialogo->findChild<QPushButton *>(QStringLiteral("aceptar"))->click();
}

}  // namespace

std::vector<FilaEscritura> escriturasVentas() {
    return {
        {
            "Venta · Confirmar Pago",
            "crear_boleto.php",
            [](MesaEscrituras &m) { abrirVentaConLinea(m); },
            [](MesaEscrituras &m) { pagar(m); },
            {
                {"Pagar otra vez", [](MesaEscrituras &m) { pagar(m); }},
                {"El pago sin la pregunta", [](MesaEscrituras &m) { pantallaVenta(m)->_processPayment(); }},
            },
            {},
        },
        {
            "Ventas del Día · Anular Boleto",
            "anular_boleto.php",
            [](MesaEscrituras &m) {
                m.mostrar(new VentasDelDiaScreen(administrador()));
                ASSERT_TRUE(QTest::qWaitFor([&m] {
                    VentasDelDiaScreen *p = ventasDelDia(m);
                    return p && !p->cargando() && !p->consultaPendiente() && p->boletosFiltrados()->rowCount() > 0;
                }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { anularPrimero(m); },
            {
                {"Anular otra vez", [](MesaEscrituras &m) { anularPrimero(m); }},
            },
            {"ventas_del_dia.php"},
        },
    };
}
