// The keypad's editing rule, the random pick, the amount grid and the draw
// checklist of the sale screen.
#include "VentaApoyo.h"

#include "ventas/PanelesVenta.h"
#include "ventas/ReglasVenta.h"

#include <QAccessible>
#include <QLabel>

#include <functional>

using namespace venta_prueba;
using venta::EntradaNumero;

TEST(Keypad, EditingRuleAsATable) {
    struct Caso {
        const char *nombre;
        QStringList teclas;
        QString digitos;
        std::optional<int> numero;
    };
    // The cases show the rule. Up to two digits build the number, and a third digit starts a new
    // entry holding only itself. ⌫ drops the last digit and the number follows what is left, so 0
    // 7 ⌫ keeps 0 chosen while 4 ⌫ leaves none. C clears, and any other label is ignored.
    const QList<Caso> casos = {
        {"two digits choose the number", {"1", "2"}, "12", 12},
        {"a third digit starts a new entry", {"1", "2", "3"}, "3", 3},
        {"leading zero", {"0", "7"}, "07", 7},
        {"backspace leaves zero chosen", {"0", "7", "⌫"}, "0", 0},
        {"backspace of the last digit clears the number", {"4", "⌫"}, "", std::nullopt},
        {"backspace on an empty entry changes nothing", {"⌫"}, "", std::nullopt},
        {"C clears", {"9", "9", "C"}, "", std::nullopt},
        {"unknown labels change nothing", {"5", "X", ""}, "5", 5},
        {"99 is the top", {"9", "9"}, "99", 99},
    };
    for (const Caso &c : casos) {
        EntradaNumero e;
        for (const QString &t : c.teclas)
            e = venta::aplicarTecla(e, t);
        EXPECT_EQ(e.digitos, c.digitos) << c.nombre;
        EXPECT_EQ(e.numero, c.numero) << c.nombre;
    }
}

TEST(Keypad, RandomPickIsTheClockModulo100) {
    // The result stays in 0..99 even for negative times: -1 gives 99, -200 gives 0, and 1234567
    // gives 67.
    const QList<QPair<qint64, int>> casos = {{0, 0}, {1234567, 67}, {1758117600199LL, 99}, {-1, 99}, {-200, 0}};
    for (const auto &[ms, numero] : casos)
        EXPECT_EQ(venta::numeroAlAzar(ms), numero) << ms;
}

TEST(Keypad, AmountPageColumnsFollowTheWidth) {
    // Two columns up to 600 wide, three up to 1000, four beyond.
    const QList<QPair<int, int>> casos = {{400, 2}, {600, 2}, {601, 3}, {1000, 3}, {1001, 4}};
    for (const auto &[ancho, columnas] : casos)
        EXPECT_EQ(venta::columnasMontos(ancho), columnas) << ancho;
}

class KeypadPantalla : public ConPantallaVenta {
protected:
    // The label pads to two digits and shows 00 both when no number is chosen and when 0 is
    // chosen.
    QString display() const { return pantalla->findChild<QLabel *>(QStringLiteral("pantallaNumero"))->text(); }
};

TEST_F(KeypadPantalla, KeysOnTheScreenEditTheDisplay) {
    crear();
    teclear({"1", "2"});
    EXPECT_EQ(display(), "12");
    // On the screen the third key also starts a new entry, shown padded as 03.
    pulsar("3");
    EXPECT_EQ(display(), "03");
    teclear({"C"});
    EXPECT_EQ(display(), "00");
    EXPECT_FALSE(estado()._selectedNumber);
}

TEST_F(KeypadPantalla, RandomPickKeepsTheKeyedDigits) {
    crear();
    reloj->fijar(QDateTime::fromMSecsSinceEpoch(1758117600173LL));  // ends in 73
    // The keyed 4 stays in the entry after AL AZAR picks 73, so the next digit makes 42 rather
    // than starting over.
    pulsar("4");
    pulsar("AL AZAR");
    EXPECT_EQ(estado()._selectedNumber, 73);
    EXPECT_EQ(display(), "73");
    pulsar("2");
    EXPECT_EQ(estado()._selectedNumber, 42);

    // Backspace on an empty entry keeps a picked number.
    teclear({"C", "AL AZAR", "⌫"});
    // The clock is still fixed, so the second AL AZAR also picked 73, and the ⌫ left it in place.
    EXPECT_EQ(estado()._selectedNumber, 73);
}

TEST_F(KeypadPantalla, ContinueFollowsTheChosenNumberOnTheNumberPage) {
    // At 600 wide the number page shows CONTINUAR. It is enabled only while a number is chosen,
    // and 0 counts as chosen.
    crear(vendedor(), {600, 900});
    QAbstractButton *continuar = boton("CONTINUAR");
    ASSERT_NE(continuar, nullptr);
    EXPECT_FALSE(continuar->isEnabled());
    teclear({"0", "7", "⌫"});
    EXPECT_EQ(display(), "00");
    EXPECT_EQ(estado()._selectedNumber, 0);
    EXPECT_TRUE(continuar->isEnabled());
    pulsar("C");
    EXPECT_FALSE(continuar->isEnabled());
    pulsar("ATRÁS");  // shown enabled, leads nowhere
    EXPECT_EQ(estado()._currentStep, 1);
}

TEST_F(KeypadPantalla, OkWithoutANumberDoesNothingAndOkClearsEvenWhenRefused) {
    crear();
    pulsar("OK");
    EXPECT_EQ(mensaje(), "");
    EXPECT_TRUE(estado()._cart.isEmpty());

    // No draw chosen: the line is refused, the number is cleared all the same.
    pantalla->_alternarSorteo("A");
    ASSERT_TRUE(estado()._sorteosSeleccionados.isEmpty());
    teclear({"2", "5", "OK"});
    EXPECT_EQ(mensaje(), "Debe seleccionar al menos un sorteo");
    EXPECT_TRUE(estado()._cart.isEmpty());
    EXPECT_FALSE(estado()._selectedNumber);
    EXPECT_EQ(estado()._numberInput, "");

    pantalla->_alternarSorteo("B");
    teclear({"2", "5", "OK"});
    ASSERT_EQ(estado()._cart.size(), 1);
    EXPECT_EQ(estado()._cart[0].numeroJugado, 25);
    // Once the line is added the entry is cleared and the label goes back to 00.
    EXPECT_EQ(display(), "00");
}

TEST_F(KeypadPantalla, OkOnTheNumberPageAddsWithoutTheAmountPage) {
    crear(vendedor(), {600, 900});
    // The amount is set directly. The line takes it even though the amount page was never shown,
    // and the screen stays on step 1.
    pantalla->_elegirMonto(20);
    teclear({"8", "OK"});
    ASSERT_EQ(estado()._cart.size(), 1);
    EXPECT_EQ(estado()._cart[0].montoPorSorteo, 20.0);
    EXPECT_EQ(estado()._currentStep, 1);
}

TEST_F(KeypadPantalla, TotalBoxShowsTheLineBeingPrepared) {
    crear();
    pulsar("L.20.00");
    pantalla->_alternarSorteo("B");
    pantalla->_alternarSorteo("C");
    auto *cuenta = pantalla->findChild<QLabel *>(QStringLiteral("cuentaSorteos"));
    auto *total = pantalla->findChild<QLabel *>(QStringLiteral("totalLinea"));
    EXPECT_EQ(cuenta->text(), "3 sorteo(s)");
    // Draw A is ticked at start, so three draws at L.20 each give L.60.00. The marcado property
    // marks the chosen amount button.
    EXPECT_EQ(total->text(), "L.60.00");
    EXPECT_TRUE(boton("L.20.00")->property("marcado").toBool());
    EXPECT_FALSE(boton("L.5.00")->property("marcado").toBool());

    // Adding a line brings the amount back to 5 and keeps the draws.
    teclear({"1", "OK"});
    EXPECT_EQ(estado()._selectedAmount, 5.0);
    EXPECT_TRUE(boton("L.5.00")->property("marcado").toBool());
    EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"A", "B", "C"}));
}

TEST_F(KeypadPantalla, WithoutOpenDrawsThePaneAsksForOne) {
    responderJson("obtener_sorteos_disponibles.php", R"({"success": true, "sorteos": []})");
    // crear's third argument is false here, and the test itself waits for the draws request and
    // for idle before looking.
    crear(vendedor(), {1024, 768}, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !peticionesA("obtener_sorteos_disponibles.php").empty(); }));
    ASSERT_TRUE(apoyo::esperarReposo());
    auto *aviso = [this]() -> QLabel * {
        for (QLabel *l : pantalla->findChildren<QLabel *>())
            if (l->text() == "Debe seleccionar al menos un sorteo")
                return l;
        return nullptr;
    }();
    ASSERT_NE(aviso, nullptr);
    // With no open draw the warning is visible, the count shows 0 draws and the line total is
    // L.0.00.
    EXPECT_TRUE(aviso->isVisibleTo(pantalla));
    EXPECT_EQ(pantalla->findChild<QLabel *>(QStringLiteral("cuentaSorteos"))->text(), "0 sorteo(s)");
    EXPECT_EQ(pantalla->findChild<QLabel *>(QStringLiteral("totalLinea"))->text(), "L.0.00");
}

TEST_F(KeypadPantalla, DrawsKeepTheOrderOfTicking) {
    crear();
    ASSERT_EQ(estado()._sorteosSeleccionados, QStringList({"A"}));  // the first open draw
    pulsar("Mañana");
    EXPECT_TRUE(estado()._sorteosSeleccionados.isEmpty());
    pulsar("Tarde");
    pulsar("Mañana");
    // Draws are kept in the order they were ticked, B before A, not in the order of the boxes.
    EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"B", "A"}));
    pulsar("Tarde");
    EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"A"}));
    EXPECT_TRUE(boton("Mañana")->isChecked());
    EXPECT_FALSE(boton("Tarde")->isChecked());
}

// However a draw's box is toggled, the chosen draws follow the box.
TEST_F(KeypadPantalla, EveryWayOfTogglingADrawBoxChangesTheChosenDraws) {
    // Each way toggles Tarde twice, so the box ends unticked and the next way starts again from A
    // alone.
    const QList<QPair<const char *, std::function<void(QAbstractButton *)>>> maneras = {
        {"click", [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"keyboard",
         [](QAbstractButton *b) {
             b->setFocus();
             QTest::keyClick(b, Qt::Key_Space);
         }},
        {"accessibility action",
         [](QAbstractButton *b) {
             QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
             ASSERT_TRUE(i && i->actionInterface());
             ASSERT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
             // Fails early if the button offers no toggle action. An ASSERT in this lambda only
             // leaves the lambda.
             i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"setChecked", [](QAbstractButton *b) { b->setChecked(!b->isChecked()); }},
    };
    crear();
    ASSERT_EQ(estado()._sorteosSeleccionados, QStringList({"A"}));
    for (const auto &[nombre, alternar] : maneras) {
        alternar(boton("Tarde"));
        EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"A", "B"})) << nombre;
        EXPECT_TRUE(boton("Tarde")->isChecked()) << nombre;
        alternar(boton("Tarde"));
        EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"A"})) << nombre;
        EXPECT_FALSE(boton("Tarde")->isChecked()) << nombre;
    }
}

TEST_F(KeypadPantalla, AmountPageColumnsOnNarrowWindows) {
    // Measured by window width, the grid switches to three columns at 641, not at 601 as
    // columnasMontos does for its own argument.
    const QList<QPair<int, int>> casos = {{640, 2}, {641, 3}, {699, 3}};
    crear(vendedor(), {640, 900});
    pantalla->_irAPaso(2);
    for (const auto &[ancho, columnas] : casos) {
        // The same screen is resized in turn, so the grid must re-lay out after each resize.
        redimensionar({ancho, 900});
        auto *rejilla = pantalla->findChild<RejillaMontos *>();
        ASSERT_NE(rejilla, nullptr);
        EXPECT_EQ(rejilla->columnas(), columnas) << ancho;
    }
}
