// What assistive technology reaches on every sales screen and dialog: no
// button, check box or input without a name, in each arrangement and state
// a user meets (cart, drawer, an opened ticket card, dialogs).
#include "Accesibilidad.h"
#include "VentaApoyo.h"

#include "ventas/BuscarClienteDialog.h"
#include "ventas/CajonLateral.h"
#include "ventas/ClientesScreen.h"
#include "ventas/NumerosPopularesScreen.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"

#include <QPushButton>
#include <QSortFilterProxyModel>

#include <functional>

using namespace venta_prueba;

class ArbolAccesible : public ConPantallaVenta {
protected:
    void SetUp() override {
        ConPantallaVenta::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }

    // A screen of the sales subsystem on top of the sale screen's window, once it has loaded.
    template<typename P>
    P *apilar(const UserModel &u) {
        auto *p = new P(u);
        ventana->apilar(p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->isVisible() && !p->cargando(); }));
        return p;
    }

    VentasDelDiaScreen *ventasConTarjetaAbierta(const UserModel &u) {
        auto *v = new VentasDelDiaScreen(u);
        ventana->apilar(v);
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->boletosFiltrados()->rowCount() > 0; }));
        v->lista()->alternar(v->boletosFiltrados()->index(0, 0));
        EXPECT_NE(v->lista()->botones(v->boletosFiltrados()->index(0, 0)), nullptr);
        return v;
    }

    QWidget *todo() const { return ventana.data(); }
};

TEST_F(ArbolAccesible, EveryControlOfEverySalesScreenHasAName) {
    struct Caso {
        const char *nombre;
        UserModel usuario;
        std::function<QWidget *()> preparar;  // answers the root to walk
    };
    const QList<Caso> casos = {
        {"sale screen, wide", master(), [&] { return todo(); }},
        {"sale screen, narrow", vendedor(),
         [&] {
             redimensionar({599, 900});
             return todo();
         }},
        {"sale screen, amounts page", vendedor(),
         [&] {
             redimensionar({599, 900});
             pantalla->_irAPaso(2);
             return todo();
         }},
        {"sale screen with the drawer open", vendedor(),
         [&] {
             redimensionar({1000, 800});
             pantalla->cajon()->abrir();
             return todo();
         }},
        {"sale screen with its cart", vendedor(),
         [&] {
             agregarLinea(5, 10, {"A", "C"});
             pulsar(QStringLiteral("Carrito"));
             return todo();
         }},
        {"repeat dialog", vendedor(),
         [&] {
             pulsar(QStringLiteral("Repetir"));
             return static_cast<QWidget *>(dialogo(QStringLiteral("dialogoNumeroBoleto")));
         }},
        {"cancel dialog", master(),
         [&] {
             pulsar(QStringLiteral("Anular"));
             return static_cast<QWidget *>(dialogo(QStringLiteral("dialogoNumeroBoleto")));
         }},
        {"day's sales with an opened card, Master user", master(),
         [&] {
             ventasConTarjetaAbierta(master());
             return todo();
         }},
        {"day's sales with an opened card, vendor", vendedor(),
         [&] {
             ventasConTarjetaAbierta(vendedor());
             return todo();
         }},
        {"clients register, wide", vendedor(),
         [&] {
             apilar<ClientesScreen>(vendedor());
             return todo();
         }},
        {"clients register, narrow", vendedor(),
         [&] {
             redimensionar({500, 900});
             apilar<ClientesScreen>(vendedor());
             return todo();
         }},
        {"client picker", vendedor(),
         [&] {
             auto *d = new BuscarClienteDialog(vendedor(), ventana);
             d->setAttribute(Qt::WA_DeleteOnClose);
             d->show();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !d->cargando(); }));
             return static_cast<QWidget *>(d);
         }},
        {"popular numbers", master(),
         [&] {
             apilar<NumerosPopularesScreen>(master());
             return todo();
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        crear(c.usuario);
        QWidget *raiz = c.preparar();
        ASSERT_NE(raiz, nullptr);
        // Every load the case started is in, so what it lists is walked too.
        ASSERT_TRUE(apoyo::esperarReposo());
        EXPECT_EQ(apoyo::sinNombreAccesible(raiz), QStringList());
        // A fresh window and server for the next case.
        TearDown();
        SetUp();
    }
}

// The walk reaches into the painted cards: a button of an opened card that
// loses its name is reported.
TEST_F(ArbolAccesible, AButtonWithoutANameIsReported) {
    crear(master());
    auto *v = ventasConTarjetaAbierta(master());
    BotonesBoleto *b = v->lista()->botones(v->boletosFiltrados()->index(0, 0));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(apoyo::sinNombreAccesible(ventana), QStringList());
    b->reimprimir()->setAccessibleName(QString());
    b->reimprimir()->setText(QString());
    const QStringList faltan = apoyo::sinNombreAccesible(ventana);
    ASSERT_EQ(faltan.size(), 1);
    EXPECT_TRUE(faltan.first().contains(QStringLiteral("reimprimir"))) << faltan.first().toStdString();
}
