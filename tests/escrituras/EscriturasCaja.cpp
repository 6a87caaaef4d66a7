// The writes of the cash box, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "caja/CajaDelDiaScreen.h"
#include "caja/DialogosCaja.h"

#include <QLineEdit>
#include <QPushButton>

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

// The administrator's own open box at his point, as the sample replies hold it.
void abrirCaja(MesaEscrituras &m) {
    m.mostrar(new CajaDelDiaScreen(administrador()));
    ASSERT_TRUE(apoyo::esperarReposo());
}

caja::DialogoMovimiento *dialogoMovimiento(MesaEscrituras &m) {
    return m.navegador()->findChild<caja::DialogoMovimiento *>(QStringLiteral("dialogoMovimiento"));
}

// Opens the movement dialog by its button and types the amount.
FilaEscritura movimiento(const char *accion, const char *boton) {
    const QString nombre = QString::fromUtf8(boton);
    return {
        std::string("Caja del Día · ") + accion,
        "registrar_movimiento.php",
        [nombre](MesaEscrituras &m) {
            abrirCaja(m);
            m.pulsar(nombre);
            auto *d = dialogoMovimiento(m);
            ASSERT_NE(d, nullptr);
            d->monto()->setText(QStringLiteral("30"));
        },
        [](MesaEscrituras &m) { dialogoMovimiento(m)->botonConfirmar()->click(); },
        {
            {"Confirmar otra vez", [](MesaEscrituras &m) { QTest::mouseClick(dialogoMovimiento(m)->botonConfirmar(), Qt::LeftButton); }},
            {"Enter en el monto", [](MesaEscrituras &m) { m.enter(dialogoMovimiento(m)->monto()); }},
            {"Cancelar, Escape o cerrar, y volver a abrir",
             [nombre](MesaEscrituras &m) {
                 m.pulsar(QStringLiteral("Cancelar"));
                 m.cerrarDialogo();
                 m.pulsar(nombre);
                 if (auto *d = dialogoMovimiento(m)) {
                     d->monto()->setText(QStringLiteral("30"));
                     d->botonConfirmar()->click();
                 }
             }},
            {"El otro movimiento", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Depositar")); m.pulsar(QStringLiteral("Retirar")); }},
        },
        {"resumen_dia.php"},
    };
}

}  // namespace

std::vector<FilaEscritura> escriturasCaja() {
    return {
        movimiento("Depositar", "Depositar"),
        movimiento("Retirar", "Retirar"),
    };
}
