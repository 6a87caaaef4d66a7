// The dialogs of the sales screens, opened on the sample replies, as
// assistive technology meets them: every control named and reached, every
// figure read.
#include "VentaApoyo.h"

#include "comun/RevisionDialogos.h"
#include "ventas/BuscarClienteDialog.h"
#include "ventas/ClientesScreen.h"
#include "ventas/DialogosVenta.h"
#include "ventas/ReglasVenta.h"
#include "widgets/Dialogos.h"

#include <QAction>

using namespace venta_prueba;

namespace {

// The fixture is declared ahead so the Dialogo alias can name it before its definition.
class ArbolDialogosVentas;
using Dialogo = apoyo::DialogoDeCarpeta<ArbolDialogosVentas>;

// Each parameter opens one dialog on this fixture.
class ArbolDialogosVentas : public ConPantallaVenta, public ::testing::WithParamInterface<Dialogo> {
public:
    // The samples are loaded and the master's sale screen is built, so every dialog opens over a
    // live sale screen.
    void SetUp() override {
        ConPantallaVenta::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        crear(master());
    }
    // A dialog shown over the sale screen as the screen shows it.
    QDialog *sobreVenta(QDialog *d) {
        mostrarDialogo(d);
        // The front dialog is returned only once the app is idle, otherwise null.
        return apoyo::esperarReposo() ? apoyo::dialogoAlFrente() : nullptr;
    }
    QDialog *pulsarYEsperar(const QString &boton, const QString &nombreDialogo) {
        pulsar(boton);
        return dialogo(nombreDialogo);
    }
    // Stacks the clients register and waits up to 5000 ms for its delete action. It then triggers
    // the action and returns the dialog in front, or null if the action never appeared.
    QDialog *eliminarCliente() {
        auto *p = new ClientesScreen(master());
        ventana->apilar(p);
        QAction *eliminar = nullptr;
        if (!QTest::qWaitFor([&] { return (eliminar = p->findChild<QAction *>(QStringLiteral("accionEliminar"))); }, 5000))
            return nullptr;
        eliminar->trigger();
        return apoyo::dialogoAlFrente();
    }
    QWidget *principal() const { return ventana.data(); }
};

// Each entry pairs a name with the steps that open its dialog, using fixed sample data such as
// ticket B-0055 for 30 on 2 tickets.
std::vector<Dialogo> dialogos() {
    return {
        {"Repetir", [](ArbolDialogosVentas &f) { return f.pulsarYEsperar(QStringLiteral("Repetir"), QStringLiteral("dialogoNumeroBoleto")); }},
        {"Anular", [](ArbolDialogosVentas &f) { return f.pulsarYEsperar(QStringLiteral("Anular"), QStringLiteral("dialogoNumeroBoleto")); }},
        {"BuscarCliente", [](ArbolDialogosVentas &f) { return f.sobreVenta(new BuscarClienteDialog(master(), f.principal())); }},
        {"VaciarCarrito", [](ArbolDialogosVentas &f) { return f.sobreVenta(dialogoVaciarCarrito(f.principal(), 2, 30)); }},
        {"Checkout", [](ArbolDialogosVentas &f) { return f.sobreVenta(dialogoCheckout(f.principal(), 2, 30)); }},
        {"Rechazo",
         [](ArbolDialogosVentas &f) {
             const venta::Rechazo r = venta::rechazoPara(apoyo::json(R"({"success": false, "error": "Punto de venta cerrado"})"));
             return f.sobreVenta(dialogoRechazo(f.principal(), r));
         }},
        {"ConfirmarDuplicacion",
         [](ArbolDialogosVentas &f) {
             const servidor::Json boleto = apoyo::json(R"({"id": 55, "numero_boleto": "B-0055", "total": 30})");
             return f.sobreVenta(dialogoConfirmarDuplicacion(f.principal(), boleto, 2, {QStringLiteral("11:00 AM")}, 0));
         }},
        {"ConfirmarAnulacion",
         [](ArbolDialogosVentas &f) {
             return f.sobreVenta(dialogoConfirmarAnulacion(f.principal(), QStringLiteral("¿Anular el boleto B-0055?")));
         }},
        {"EliminarCliente", [](ArbolDialogosVentas &f) { return f.eliminarCliente(); }},
    };
}

}  // namespace

ARBOL_DE_DIALOGOS(Ventas, ArbolDialogosVentas, dialogos, principal());
