// The withdrawal from an independent vendor's savings.
#include "Accesibilidad.h"
#include "Capturas.h"
#include "Signos.h"
#include "afiliados/ApoyoAfiliados.h"

#include "ahorros/DialogoRetiroAhorro.h"
#include "widgets/Dialogos.h"
#include "widgets/Progreso.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;
using servidor::Json;

namespace {

class RetiroIndependiente : public ConAfiliados {
protected:
    // Opens the dialog for vendor 30, with a chosen balance and registering user 2; the body sent
    // later shows 30 as vendedor_id and 2 as registrado_por.
    DialogoRetiroAhorro *abrir(double saldo = 1234.5) {
        auto *p = new Pantalla;
        mostrar(p);
        auto *d = new DialogoRetiroAhorro(30, "María Pérez", saldo, 2, p);
        // Reset before each open so the waits on Accepted or Rejected see only this dialog's
        // outcome; -1 matches neither.
        resultado = -1;
        // A detached coroutine stores the dialog's result through a pointer to the fixture member,
        // so the fixture must outlive the dialog.
        [](DialogoRetiroAhorro *d, int *r) -> QCoro::Task<> { *r = co_await mostrarDialogo(d); }(d, &resultado);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 3000));
        return d;
    }
    // The amount goes through escribir; the reason is set straight on the text edit.
    void llenar(QDialog *d, const QString &monto, const QString &motivo) {
        escribir(d, "Monto a Retirar *", monto);
        porNombre<QPlainTextEdit>(d, "Motivo del Retiro *")->setPlainText(motivo);
    }
    int resultado = -1;
};

}  // namespace

TEST_F(RetiroIndependiente, ChecksBeforeSending) {
    auto *d = abrir();
    // Every control must carry an accessible name; the list of those without one is printed on
    // failure.
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    // The amount is checked before the reason, so "abc" with an empty reason names the amount.
    // Thousands separators and three decimals are refused. One cent over the balance is refused,
    // with the balance shown in thousands format. A reason of spaces is refused.
    struct Caso {
        const char *monto, *motivo, *mensaje;
    } casos[] = {
        {"", "x", "Ingrese un monto válido"},
        {"0", "x", "Ingrese un monto válido"},
        {"-5", "x", "Ingrese un monto válido"},
        {"1,500.00", "x", "Ingrese un monto válido"},
        {"10.555", "x", "Ingrese un monto válido"},
        {"abc", "", "Ingrese un monto válido"},
        {"1234.51", "x", "Saldo insuficiente. Disponible: L. 1,234.50"},
        {"1234.50", "   ", "Debe especificar el motivo del retiro"},
    };
    for (const auto &c : casos) {
        // Hidden first so esperarBarra waits for this row's message rather than the one left by
        // the row before.
        barra()->ocultar();
        llenar(d, c.monto, c.motivo);
        pulsar(d, "Retirar");
        EXPECT_TRUE(esperarBarra(c.mensaje)) << c.monto;
        // Validation messages are shown, but not with the error kind.
        EXPECT_NE(barra()->tipo(), BarraMensajes::Error) << c.monto;
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_TRUE(peticionesA("retirar_ahorro_vendedor.php").empty());
    // Fills the amount with the balance in two decimals: 1234.5 reads "1234.50".
    porNombre<QToolButton>(d, "Retirar todo")->click();
    EXPECT_EQ(porNombre<QLineEdit>(d, "Monto a Retirar *")->text(), "1234.50");
}

TEST_F(RetiroIndependiente, ARefusalKeepsItOpenAndASuccessClosesWithTrue) {
    auto *d = abrir();
    encolarJson("retirar_ahorro_vendedor.php", "{}", 500);
    // The amount equals the balance, which passes; the spaces around the reason are trimmed in the
    // body sent.
    llenar(d, "1234.5", "  Viaje ");
    pulsar(d, "Retirar");
    EXPECT_TRUE(esperarBarra("Error del servidor: 500"));
    EXPECT_TRUE(d->isVisible());
    // No longer processing after the refusal, so a second attempt can go out.
    EXPECT_FALSE(d->procesando());

    // While on its way neither Escape nor the close button leaves.
    auto enCamino = retener("retirar_ahorro_vendedor.php", prueba::Respuesta::json(R"({"success": true})"));
    pulsar(d, "Retirar");
    ASSERT_TRUE(d->procesando());
    ASSERT_TRUE(esperarRetenidas(*enCamino));
    EXPECT_TRUE(d->procesando());
    // Both ways out are refused while the request is held.
    d->reject();
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    enCamino->abrir();
    EXPECT_TRUE(esperarBarra("Retiro registrado: L. 1,234.50"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resultado == QDialog::Accepted; }, 3000));
    const auto p = peticionesA("retirar_ahorro_vendedor.php");
    // The refused attempt and the accepted one; the second body carries the trimmed reason.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(json(p[1].cuerpo).dump(), R"({"vendedor_id":30,"monto":1234.5,"motivo":"Viaje","registrado_por":2})");
}

TEST_F(RetiroIndependiente, DollarAmountHeadCloseAndARingWhileOnItsWay) {
    auto *d = abrir();
    auto *prefijo = d->findChild<QLabel *>(QStringLiteral("prefijoMonto"));
    ASSERT_NE(prefijo, nullptr);
    // The amount's prefix reads "$ ", while the bar's texts write amounts with "L.".
    EXPECT_EQ(prefijo->text(), "$ ");
    auto *anillo = porNombre<QPushButton>(d, "Retirar")->findChild<Progreso *>();
    ASSERT_NE(anillo, nullptr);
    EXPECT_FALSE(anillo->isVisible());
    auto *cerrar = porNombre<QToolButton>(d, "Cerrar");
    ASSERT_NE(cerrar, nullptr);

    // The ring turns and the head's close waits while the withdrawal is on its way.
    auto enCamino = retener("retirar_ahorro_vendedor.php", prueba::Respuesta::json(R"({"success": true})"));
    llenar(d, "10", "Viaje");
    pulsar(d, "Retirar");
    ASSERT_TRUE(esperarRetenidas(*enCamino));
    EXPECT_TRUE(anillo->isVisible());
    // The head's close is disabled while the request is held, and clicking it leaves the dialog
    // open.
    EXPECT_FALSE(cerrar->isEnabled());
    cerrar->click();
    EXPECT_TRUE(d->isVisible());
    enCamino->abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado == QDialog::Accepted; }, 3000));

    // Opened again, its head's close leaves without sending anything.
    auto *otro = abrir();
    porNombre<QToolButton>(otro, "Cerrar")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return resultado == QDialog::Rejected; }, 3000));
    // Still one request: the second dialog closed without sending.
    EXPECT_EQ(peticionesA("retirar_ahorro_vendedor.php").size(), 1u);
}

// The balance box carries an information sign, the reason a description
// sign and "Retirar" a check; while the withdrawal is on its way the ring
// turns where the check was and the button still reads "Retirar".
TEST_F(RetiroIndependiente, SignsAndARingInPlaceOfTheCheckWhileOnItsWay) {
    auto *d = abrir();
    auto *caja = d->findChild<QFrame *>(QStringLiteral("cajaSaldo"));
    ASSERT_NE(caja, nullptr);
    EXPECT_NE(conIcono(caja, "info"), nullptr);
    auto *motivo = porNombre<QPlainTextEdit>(d, "Motivo del Retiro *");
    QLabel *descripcion = conIcono(d, "reporte");
    ASSERT_NE(descripcion, nullptr);
    // The sign stands at the start of the reason's own row.
    EXPECT_EQ(descripcion->mapTo(d, QPoint()).y(), motivo->mapTo(d, QPoint()).y());
    EXPECT_LT(descripcion->mapTo(d, QPoint()).x(), motivo->mapTo(d, QPoint()).x());
    auto *retirar = porNombre<QPushButton>(d, "Retirar");
    ASSERT_NE(retirar, nullptr);
    EXPECT_TRUE(muestraIcono(retirar, "check", Qt::white));
    auto *anillo = retirar->findChild<Progreso *>();
    ASSERT_NE(anillo, nullptr);
    EXPECT_FALSE(anillo->isVisible());
    capturas::widget(d, "retiro_ahorro");

    auto enCamino = retener("retirar_ahorro_vendedor.php",
                            prueba::Respuesta::json(R"({"success": false, "error": "Saldo cambiado"})"));
    llenar(d, "10", "Viaje");
    pulsar(d, "Retirar");
    ASSERT_TRUE(esperarRetenidas(*enCamino));
    EXPECT_TRUE(anillo->isVisible());
    // The text and accessible name stay "Retirar" while the ring shows.
    EXPECT_EQ(retirar->text(), "Retirar");
    EXPECT_EQ(retirar->accessibleName(), "Retirar");
    EXPECT_TRUE(iconoEnBlanco(retirar));
    // Where the check was: at the text's left, centred in the button's height.
    const QRect r = anillo->geometry();
    EXPECT_TRUE(retirar->rect().contains(r));
    // The ring lies inside the button, in its left half, vertically centred within one pixel.
    EXPECT_LT(r.right(), retirar->width() / 2);
    EXPECT_NEAR(r.center().y(), retirar->rect().center().y(), 1);
    // Looked at while the reply is held: no waiting for the loop to settle.
    if (const QString c = capturas::carpeta(); !c.isEmpty())
        d->grab().save(c + QStringLiteral("/retiro_ahorro_en_camino.png"));

    enCamino->abrir();
    ASSERT_TRUE(esperarBarra("Saldo cambiado"));
    // After the refusal the ring hides, the check returns and the dialog stays open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !anillo->isVisible(); }, 3000));
    EXPECT_EQ(retirar->text(), "Retirar");
    EXPECT_TRUE(muestraIcono(retirar, "check", Qt::white));
    EXPECT_TRUE(d->isVisible());
}
