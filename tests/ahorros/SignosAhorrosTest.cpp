// The signs of the savings dialogs of both savings screens: the correction's
// title and the withdrawal's amount field.
#include "ApoyoAhorros.h"
#include "Capturas.h"
#include "Signos.h"

#include "ahorros/AhorroIndividualScreen.h"
#include "shell/Rutas.h"

#include <QToolButton>

using namespace apoyo;

namespace {

// Uses ConAhorros unchanged.
class SignosAhorros : public ConAhorros {};

}  // namespace

// For each screen, opens the add dialog and the withdrawal dialog, checks their signs, takes a
// capture of each and closes them.
TEST_F(SignosAhorros, CorrectionTitledByAnEditSignAndWithdrawalAmountByMoneyWhereItHasOne) {
    struct Caso {
        const char *pantalla;
        // Builds a new screen on each call.
        std::function<Pantalla *()> crear;
        bool dineroEnMonto;  // the coordinated vendor's withdrawal marks its amount with money
    };
    const std::vector<Caso> casos = {
        {"ahorro_individual", [] { return new AhorroIndividualScreen(usuarioDe("admin", 1)); }, true},
        {"detalle_independiente",
         [] { return Rutas::ahorroIndependienteDetalleScreen(usuarioDe("admin", 1), 30, "Kiosco Río", 75.5, 2026); },
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pantalla);
        Pantalla *p = c.crear();
        mostrar(p);
        // Waits up to 8000 ms for the add button, then for all loads to settle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return porNombre<QToolButton>(p, "Agregar ahorro") != nullptr; }, 8000));
        ASSERT_TRUE(esperarReposo());

        porNombre<QToolButton>(p, "Agregar ahorro")->click();
        // Tracked with QPointer so that isNull shows the dialog was deleted before the next one is
        // looked up.
        QPointer<QDialog> editar = esperarDialogo("dialogoEditarAhorro");
        ASSERT_NE(editar, nullptr);
        auto *signo = editar->findChild<QLabel *>("signoDialogo");
        EXPECT_TRUE(muestraIcono(signo, "editar"));
        // The capture name combines the screen and the dialog, e.g. "ahorro_individual_editar".
        capturas::widget(editar, QStringLiteral("%1_editar").arg(QLatin1String(c.pantalla)));
        editar->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editar.isNull(); }));

        porNombre<QPushButton>(p, "Retirar Ahorro")->click();
        QPointer<QDialog> retiro = esperarDialogo("dialogoRetiroAhorro");
        ASSERT_NE(retiro, nullptr);
        auto *monto = porNombre<QLineEdit>(retiro, "Monto a Retirar *");
        ASSERT_NE(monto, nullptr);
        // The money icon is expected only where dineroEnMonto is set.
        EXPECT_EQ(conIcono(monto, "dinero") != nullptr, c.dineroEnMonto);
        capturas::widget(retiro, QStringLiteral("%1_retiro").arg(QLatin1String(c.pantalla)));
        retiro->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return retiro.isNull(); }));
    }
}
