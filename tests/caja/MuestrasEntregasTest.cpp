// The sample replies walk an independent vendor's period: an administrator
// on the independent point of sale, the vendor with the automatic commission
// and the vendor's own read-only view.
#include "ApoyoCaja.h"

#include "Accesibilidad.h"
#include "caja/EntregasTab.h"
#include "caja/TotalesSemanales.h"
#include "platform/Reloj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

using namespace apoyo;

class MuestrasEntregas : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        // A day after the sample period: no delivery of it exists yet.
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 0)); });
    }
    void TearDown() override {
        EXPECT_TRUE(esperarReposo());
        reloj::fijar({});
        ConNavegador::TearDown();
    }
    CajaDelDiaScreen *abrir(const UserModel &u) {
        auto *p = new CajaDelDiaScreen(u);
        mostrar(p);
        EXPECT_TRUE(esperarReposo());
        EXPECT_FALSE(p->cargando());
        return p;
    }
    // Every request has settled and the screen is loading nothing.
    static bool calma(CajaDelDiaScreen *p) {
        return esperarReposo() && !p->cargando() && !p->cargandoEntregas();
    }
    static void elegir(CajaDelDiaScreen *p, const char *combo, int indice) {
        auto *c = p->findChild<QComboBox *>(QString::fromLatin1(combo));
        c->setCurrentIndex(indice);
        emit c->activated(indice);
    }
};

TEST_F(MuestrasEntregas, AdministratorAndVendorWalkThePeriod) {
    CajaDelDiaScreen *admin = abrir(usuarioCaja(1, "administrador", 1, "admin"));
    admin->pestanas()->setCurrentIndex(1);
    elegir(admin, "comboPuntoVenta", 1);  // "Sucursal Norte", independent
    ASSERT_TRUE(calma(admin));
    ASSERT_EQ(admin->usuariosPuntoVenta().size(), 3);
    ASSERT_TRUE(admin->_esVendedorIndependiente());
    EXPECT_EQ(admin->usuarioSeleccionadoId(), 20);
    EXPECT_EQ(admin->entregas().size(), 21);
    EXPECT_EQ(admin->totales()["tipo_pago"], "comision");
    EXPECT_TRUE(admin->esIndependiente());
    EXPECT_EQ(admin->datosCaja().saldoActual, 3250.75);
    EXPECT_TRUE(admin->findChild<QCheckBox *>(QStringLiteral("cobraComision"))->isVisible());
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());

    // The draw "Tarde" is typed by hand at this point of sale.
    admin->_elegirSorteo(1);
    ASSERT_TRUE(calma(admin));
    EXPECT_FALSE(admin->esAutomatico());
    EXPECT_TRUE(admin->findChild<QFrame *>(QStringLiteral("ingresoManual"))->isVisible());

    // Rosa's draws take the commission on their own.
    elegir(admin, "comboUsuario", 2);
    admin->_elegirSorteo(0);
    ASSERT_TRUE(esperarPeticiones("registrar_entrega_diaria.php", 1));
    ASSERT_TRUE(calma(admin));
    EXPECT_EQ(admin->totales()["tipo_pago"], "salario_fijo");
    EXPECT_TRUE(admin->cobraComision());
    EXPECT_TRUE(apoyo::sinNombreAccesible(admin).isEmpty()) << apoyo::sinNombreAccesible(admin).join("\n").toStdString();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("registrar_entrega_diaria.php").size(), 1u);
    nav->cerrar(admin);

    // The vendor himself sees his period and may change nothing.
    servidor->olvidarPeticiones();
    UserModel luis = usuarioCaja(20, "vendedor", 2, "luis", true);
    CajaDelDiaScreen *vendedor = abrir(luis);
    vendedor->pestanas()->setCurrentIndex(1);
    ASSERT_TRUE(calma(vendedor));
    EXPECT_EQ(vendedor->entregas().size(), 21);
    EXPECT_FALSE(vendedor->findChild<QPushButton *>(QStringLiteral("registrarEntrega"))->isEnabled());
    EXPECT_TRUE(peticionesA("registrar_entrega_diaria.php").empty());
}
