// The writes of the draws, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

RegistrarSorteoScreen *registro(MesaEscrituras &m) { return m.navegador()->findChild<RegistrarSorteoScreen *>(); }

QPushButton *botonRegistrar(MesaEscrituras &m) {
    return registro(m)->findChild<QPushButton *>(QStringLiteral("registrarSorteo"));
}

// "Registrar Sorteo" and the question's "Confirmar", when the button can be pressed.
void registrar(MesaEscrituras &m) {
    QTest::mouseClick(botonRegistrar(m), Qt::LeftButton);
    if (QDialog *d = m.esperarDialogo(QStringLiteral("confirmarSorteo"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Confirmar"))->click();
}

// The first card's "Revertir" and the question's "Sí, Revertir".
void revertir(MesaEscrituras &m) {
    m.pulsar(QStringLiteral("Revertir"));
    if (QDialog *d = m.esperarDialogo(QStringLiteral("revertirSorteo"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Sí, Revertir"))->click();
}

PagarPremiosScreen *premios(MesaEscrituras &m) { return m.navegador()->findChild<PagarPremiosScreen *>(); }

// The first pending line's "PAGAR" and the question's "Confirmar Pago".
void pagarPrimero(MesaEscrituras &m) {
    const auto botones = premios(m)->findChildren<QPushButton *>(QStringLiteral("pagar"));
    ASSERT_FALSE(botones.isEmpty());
    QTest::mouseClick(botones.first(), Qt::LeftButton);
    if (QDialog *d = m.esperarDialogo(QStringLiteral("confirmarPago"), 1000))
        apoyo::porNombre<QPushButton>(d, QStringLiteral("Confirmar Pago"))->click();
}

}  // namespace

std::vector<FilaEscritura> escriturasSorteos() {
    return {
        {
            "Gestión de Sorteos · Registrar Sorteo",
            "registrar_sorteo.php",
            [](MesaEscrituras &m) {
                m.mostrar(new RegistrarSorteoScreen(apoyo::usuarioDe("administrador", 5)));
                RegistrarSorteoScreen *p = registro(m);
                auto *combo = p->findChild<QComboBox *>(QStringLiteral("comboSorteo"));
                combo->setCurrentIndex(0);
                emit combo->activated(0);
                p->findChild<QLineEdit *>(QStringLiteral("numeroGanador"))->setText(QStringLiteral("7"));
                p->findChild<QLineEdit *>(QStringLiteral("numeroExtra"))->setText(QStringLiteral("1"));
                p->calcularPremios();
                ASSERT_TRUE(QTest::qWaitFor([p] { return p->premiosCalculados(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
                // The preview's own word, if any, is not the registration's.
                if (QDialog *d = m.dialogoVisible())
                    d->close();
            },
            [](MesaEscrituras &m) { registrar(m); },
            {
                {"Registrar otra vez", [](MesaEscrituras &m) { registrar(m); }},
                {"Enter en el número ganador",
                 [](MesaEscrituras &m) { m.enter(registro(m)->findChild<QLineEdit *>(QStringLiteral("numeroGanador"))); }},
                {"Otro número mientras registra",
                 [](MesaEscrituras &m) {
                     auto *campo = registro(m)->findChild<QLineEdit *>(QStringLiteral("numeroGanador"));
                     EXPECT_FALSE(campo->isEnabled());
                     EXPECT_FALSE(botonRegistrar(m)->isEnabled());
                 }},
            },
            {"historial_sorteos.php"},
        },
        {
            "Gestión de Sorteos · Revertir",
            "revertir_sorteo.php",
            [](MesaEscrituras &m) {
                m.mostrar(new RegistrarSorteoScreen(apoyo::usuarioDe("administrador", 1)));
                registro(m)->findChild<QTabWidget *>(QStringLiteral("pestanasSorteo"))->setCurrentIndex(1);
                ASSERT_TRUE(QTest::qWaitFor([&m] { return !registro(m)->historial().isEmpty(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { revertir(m); },
            {
                {"Revertir otra vez", [](MesaEscrituras &m) { revertir(m); }},
            },
            {"historial_sorteos.php"},
        },
        {
            "Pagar Premios · Confirmar Pago",
            "boleto_pagado.php",
            [](MesaEscrituras &m) {
                m.mostrar(new PagarPremiosScreen(apoyo::usuarioDe("administrador", 1)));
                ASSERT_TRUE(QTest::qWaitFor([&m] { return !premios(m)->cargandoPremios() && !premios(m)->pendientes().isEmpty(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { pagarPrimero(m); },
            {
                {"Pagar otra vez", [](MesaEscrituras &m) { pagarPrimero(m); }},
            },
            {"obtener_premios_ganadores.php"},
        },
    };
}
