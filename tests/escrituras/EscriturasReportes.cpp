// The writes of the reports, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "reportes/AccionSaldoCierre.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"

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

reportes::DialogoAccionSaldo *dialogoAccion(MesaEscrituras &m) {
    return qobject_cast<reportes::DialogoAccionSaldo *>(m.dialogoVisible());
}

// Types the amount in the action dialog on top and registers it.
void registrarAccion(MesaEscrituras &m) {
    auto *d = qobject_cast<reportes::DialogoAccionSaldo *>(m.esperarDialogo(QStringLiteral("dialogoAccionSaldo")));
    ASSERT_NE(d, nullptr);
    d->campoMonto()->setText(QStringLiteral("100"));
    d->botonRegistrar()->click();
}

// Every way back into the action while it runs: its dialog's button and
// Enter (if it still shows), and the row's button that opens it again.
std::vector<RutaRepetida> rutasAccion(std::function<void(MesaEscrituras &)> reabrir) {
    return {
        {"Registrar otra vez",
         [](MesaEscrituras &m) {
             if (auto *d = dialogoAccion(m))
                 QTest::mouseClick(d->botonRegistrar(), Qt::LeftButton);
         }},
        {"Enter en el monto",
         [](MesaEscrituras &m) {
             if (auto *d = dialogoAccion(m))
                 m.enter(d->campoMonto());
         }},
        {"Abrir la acción de la fila otra vez",
         [reabrir](MesaEscrituras &m) {
             reabrir(m);
             if (dialogoAccion(m))
                 registrarAccion(m);
         }},
    };
}

ResumenPuntoVentaScreen *resumenPv(MesaEscrituras &m) {
    return m.navegador()->findChild<ResumenPuntoVentaScreen *>();
}

ResumenCoordinadoresScreen *resumenCoordinadores(MesaEscrituras &m) {
    return m.navegador()->findChild<ResumenCoordinadoresScreen *>();
}

servidor::Json primerCoordinador(ResumenCoordinadoresScreen *s) {
    return s->grupos().at(0).at("coordinadores").at(0);
}

FilaEscritura accionPuntoVenta() {
    // The row's deposit button, as the table offers it while it shows.
    const auto abrirAccion = [](MesaEscrituras &m) {
        ResumenPuntoVentaScreen *s = resumenPv(m);
        if (!s->cargando())
            s->_mostrarDialogoAccion(reportes::kDeposito, s->vendedores().at(0));
    };
    return {
        "Resumen Punto de Venta · Depósito al saldo de cierre",
        "registrar_accion_punto_venta.php",
        [](MesaEscrituras &m) {
            auto *s = new ResumenPuntoVentaScreen(administrador(), 1, QStringLiteral("Punto Central"));
            m.mostrar(s);
            ASSERT_TRUE(apoyo::esperarReposo());
            ASSERT_FALSE(s->vendedores().isEmpty());
        },
        [abrirAccion](MesaEscrituras &m) {
            abrirAccion(m);
            registrarAccion(m);
        },
        rutasAccion(abrirAccion),
        {"obtener_resumen_punto_venta.php"},
    };
}

FilaEscritura accionCoordinador() {
    const auto abrirAccion = [](MesaEscrituras &m) {
        ResumenCoordinadoresScreen *s = resumenCoordinadores(m);
        if (!s->cargando())
            s->_mostrarDialogoAccion(primerCoordinador(s));
    };
    return {
        "Resumen Coordinadores · Registrar Acción",
        "acciones_resumen_coordinador_crud.php",
        [](MesaEscrituras &m) {
            auto *s = new ResumenCoordinadoresScreen(administrador());
            m.mostrar(s);
            ASSERT_TRUE(apoyo::esperarReposo());
            ASSERT_FALSE(s->grupos().isEmpty());
        },
        [abrirAccion](MesaEscrituras &m) {
            abrirAccion(m);
            registrarAccion(m);
        },
        rutasAccion(abrirAccion),
        {"planillas_crud.php"},
    };
}

}  // namespace

std::vector<FilaEscritura> escriturasReportes() {
    return {
        accionPuntoVenta(),
        accionCoordinador(),
    };
}
