// The sample replies walk the day box as a seller and as an administrator.
#include "ApoyoCaja.h"

#include "caja/DetalleCierreScreen.h"
#include "caja/HistorialCierresTab.h"

#include <QTabWidget>

using namespace apoyo;

class MuestrasCaja : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // Every reply comes from the sample set loaded here, so all counts checked below depend on
        // those samples.
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }
    // The screens are never left with their loads on their way.
    void TearDown() override {
        // The check sits in TearDown, so any test fails if a request is still pending when it
        // ends.
        EXPECT_TRUE(esperarReposo());
        ConNavegador::TearDown();
    }
    CajaDelDiaScreen *abrir(const UserModel &u) {
        auto *p = new CajaDelDiaScreen(u);
        mostrar(p);
        // abrir returns only after the screen's first loads have settled.
        EXPECT_TRUE(esperarReposo());
        EXPECT_FALSE(p->cargando());
        return p;
    }
};

TEST_F(MuestrasCaja, SellerAndAdministratorWalkTheBox) {
    CajaDelDiaScreen *vendedor = abrir(usuarioCaja(7, "vendedor", 1, "vendedor"));
    EXPECT_FALSE(vendedor->cajaAbierta());
    // Tab index 2 holds the closures history. The wait after switching is what lets its load
    // finish before the counts are read.
    vendedor->pestanas()->setCurrentIndex(2);
    auto *propio = vendedor->findChild<HistorialCierresTabVendedor *>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(!propio->cargando() && propio->cierres().size() == 2);
    nav->cerrar(vendedor);

    // Id 1 is an administrator by role. This user's history tab is the all-users
    // HistorialCierresTab, which shows 3 closes against the seller's own 2.
    CajaDelDiaScreen *admin = abrir(usuarioCaja(1, "administrador", 1, "admin"));
    EXPECT_TRUE(admin->cajaAbierta());
    EXPECT_EQ(admin->usuariosPuntoVenta().size(), 3);
    QSet<QString> tipos;
    for (const caja::Movimiento &m : admin->movimientos())
        tipos.insert(m.tipo);
    EXPECT_EQ(tipos, QSet<QString>({"VENTA", "PREMIO", "RETIRO", "DEPOSITO", "AJUSTE"}));
    admin->pestanas()->setCurrentIndex(2);
    auto *todos = admin->findChild<HistorialCierresTab *>();
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(!todos->cargando() && todos->cierres().size() == 3);
    // Opens the detail of close 1042 from the samples; its sheet has 3 rows.
    auto *detalle = new DetalleCierreScreen(1042);
    mostrar(detalle);
    ASSERT_TRUE(esperarReposo());
    ASSERT_FALSE(detalle->cargando());
    EXPECT_EQ(detalle->planilla().size(), 3);
}
