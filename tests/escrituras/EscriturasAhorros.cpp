// The writes of this line of work, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "reportes/ReporteAhorrosScreen.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

UserModel administrador() {
    UserModel u;
    u.idusuario = 5;
    u.usuario = QStringLiteral("ana");
    u.tipoUsuario = QStringLiteral("administrador");
    u.puntoVentaId = 1;
    u.puntoVentaNombre = QStringLiteral("Central");
    return u;
}

// The row's withdrawal button of the first vendor of the sample report.
QToolButton *retirarCarlos(MesaEscrituras &m) {
    for (QToolButton *b : m.navegador()->findChildren<QToolButton *>())
        if (b->accessibleName().startsWith(QStringLiteral("Retirar ahorro Carlos")) && b->isVisible())
            return b;
    return nullptr;
}

QDialog *dialogoRetiro(MesaEscrituras &m) {
    for (QDialog *d : m.navegador()->findChildren<QDialog *>(QStringLiteral("dialogoRetiroAhorro")))
        if (d->isVisible())
            return d;
    return nullptr;
}

void llenarRetiro(QDialog *d) {
    d->findChild<QLineEdit *>()->setText(QStringLiteral("100"));
    d->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Emergencia"));
}

QPushButton *botonDe(QDialog *d, const QString &texto) {
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->accessibleName() == texto || b->text() == texto)
            return b;
    return nullptr;
}

FilaEscritura retiroDelReporte() {
    return {
        "Reporte de Ahorros · Retirar",
        "retirar_ahorro_vendedor.php",
        [](MesaEscrituras &m) {
            m.navegador()->resize(1250, 800);
            m.mostrar(new ReporteAhorrosScreen(administrador()));
            ASSERT_TRUE(apoyo::esperarReposo());
            auto *b = retirarCarlos(m);
            ASSERT_NE(b, nullptr);
            b->click();
            auto *d = dialogoRetiro(m);
            ASSERT_NE(d, nullptr);
            llenarRetiro(d);
        },
        [](MesaEscrituras &m) { botonDe(dialogoRetiro(m), QStringLiteral("Retirar"))->click(); },
        {
            {"Retirar otra vez",
             [](MesaEscrituras &m) {
                 if (auto *d = dialogoRetiro(m))
                     QTest::mouseClick(botonDe(d, QStringLiteral("Retirando…")), Qt::LeftButton);
             }},
            {"Enter en el monto",
             [](MesaEscrituras &m) {
                 if (auto *d = dialogoRetiro(m))
                     m.enter(d->findChild<QLineEdit *>());
             }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [](MesaEscrituras &m) {
                 if (auto *d = dialogoRetiro(m))
                     QTest::mouseClick(botonDe(d, QStringLiteral("Cancelar")), Qt::LeftButton);
                 m.cerrarDialogo();
                 if (auto *b = retirarCarlos(m))
                     QTest::mouseClick(b, Qt::LeftButton);
                 for (QDialog *d : m.navegador()->findChildren<QDialog *>(QStringLiteral("dialogoRetiroAhorro"))) {
                     if (!d->isVisible())
                         continue;
                     llenarRetiro(d);
                     if (auto *r = botonDe(d, QStringLiteral("Retirar")))
                         r->click();
                 }
             }},
        },
        {"obtener_reporte_ahorros_independientes.php"},
    };
}

}  // namespace

std::vector<FilaEscritura> escriturasAhorros() {
    return {
        retiroDelReporte(),
    };
}
