// The roads a user takes against the sample replies: a "digitador" from the
// login to a registered sale; the Master from the lottery menu to the teams.
#include "ApoyoAfiliados.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/DialogoRegistroVenta.h"
#include "afiliados/RegistroVentasScreen.h"
#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "shell/QuimoraMenuScreen.h"
#include "shell/Rutas.h"

#include <QComboBox>

using namespace apoyo;

class Recorrido : public ConAfiliados {
protected:
    // Signs in through the Quimora login screen with the given user name and a password that is
    // the same for every user; which screen follows depends on the sample replies for that user.
    void entrar(const QString &usuario) {
        mostrar(Rutas::loginScreen(AppFlavor::quimora));
        porNombre<QLineEdit>(nav->actual(), "Usuario")->setText(usuario);
        porNombre<QLineEdit>(nav->actual(), "Contraseña")->setText("secreto1");
        porNombre<QPushButton>(nav->actual(), "INICIAR SESIÓN")->click();
    }
    // Finds the menu card whose option title matches, but only while the affiliates menu is the
    // current screen. Any other screen, or an unknown title, gives null, and the tests assert
    // against null before they click.
    TarjetaAfiliados *tarjeta(const QString &titulo) {
        auto *m = qobject_cast<VendedoresAmbulantesMenuScreen *>(nav->actual());
        if (!m)
            return nullptr;
        for (auto *t : m->tarjetas())
            if (t->opcion().titulo == titulo)
                return t;
        return nullptr;
    }
};

// A "digitador" lands on the affiliates menu at depth 1, with no lottery menu beneath it, and goes
// on to save one sale.
TEST_F(Recorrido, ADigitadorGoesStraightToTheMenuAndRegistersASale) {
    entrar("digitador");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(nombreDePantalla(nav->actual()), "VendedoresAmbulantesMenuScreen");
    EXPECT_EQ(nav->profundidad(), 1);
    ASSERT_NE(tarjeta("Registro de Ventas"), nullptr);
    QTest::mouseClick(tarjeta("Registro de Ventas"), Qt::LeftButton);
    auto *r = qobject_cast<RegistroVentasScreen *>(nav->actual());
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(!r->ventas().isEmpty() && !r->cargandoVentas());
    porNombre<QPushButton>(r, "Nueva Venta")->click();
    auto *d = qobject_cast<DialogoRegistroVenta *>(esperarDialogo("dialogoRegistroVenta"));
    ASSERT_NE(d, nullptr);
    // This is the third entry of the draw list; the body checked below expects it as schedule id
    // 3.
    d->sorteo()->setCurrentIndex(2);
    escribir(d, "Monto Vendido *", "500");
    pulsar(d, "Registrar");
    EXPECT_TRUE(esperarBarra("Venta registrada correctamente"));
    const auto creadas = cuerpos("ventas_vendedores_crud.php", "crear");
    ASSERT_EQ(creadas.size(), 1u);
    EXPECT_EQ(creadas[0]["horario_sorteo_id"], Json(3));
    // Only the sold amount was typed. With no prizes, the handed-in figure follows what is owed,
    // so 500 sold is sent as 500 handed in.
    EXPECT_EQ(creadas[0]["monto_entregado"], Json(500.0));
}

// The Master lands on the lottery menu and reaches the teams screen through its "Afiliados" entry,
// tapped directly.
TEST_F(Recorrido, TheMasterReachesTheTeamsThroughAfiliados) {
    entrar("admin");
    ASSERT_TRUE(esperarReposo());
    ASSERT_EQ(nombreDePantalla(nav->actual()), "QuimoraMenuScreen");
    static_cast<QuimoraMenuScreen *>(nav->actual())->_handleMenuTap("Afiliados");
    ASSERT_EQ(nombreDePantalla(nav->actual()), "VendedoresAmbulantesMenuScreen");
    ASSERT_NE(tarjeta("Coordinadores y Vendedores"), nullptr);
    QTest::mouseClick(tarjeta("Coordinadores y Vendedores"), Qt::LeftButton);
    auto *c = qobject_cast<CoordinadoresVendedoresScreen *>(nav->actual());
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(c->vendedores().size(), 4);
    // Three screens are stacked: the lottery menu, the affiliates menu and the teams screen.
    EXPECT_EQ(nav->profundidad(), 3);
}
