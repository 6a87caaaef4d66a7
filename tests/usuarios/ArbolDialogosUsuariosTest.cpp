// The dialogs of the user and point-of-sale screens as assistive technology
// meets them: every control named and reached, every figure read. The
// editing form's switches, the vendor's own prize table and limits among
// them, do through their accessibility action what a click does.
#include "ApoyoUsuarios.h"

#include "comun/RevisionDialogos.h"
#include "usuarios/DialogoAccionesPuntoVenta.h"
#include "usuarios/ListaPuntosVentaScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioVendedor.h"
#include "widgets/Dialogos.h"

#include <QAction>
#include <QComboBox>

using namespace usuarios_prueba;

namespace {

class ConDialogosUsuarios : public ConUsuarios {
public:
    using ConNavegador::abrirEnLugar;
    // The editing form of the independent point's vendor, with a prize
    // table and limits of the vendor's own.
    EditarUsuarioScreen *abrirEdicion() {
        responderUsuario(vendedorNorte);
        responderJson("obtener_configuracion_premios_usuario.php",
                      R"({"success": true, "tiene_configuracion": true, "configuracion": [{"apuesta": 5, "premio": 375}]})");
        responderJson("listar_limites_numeros_usuario.php",
                      R"({"success": true, "tiene_configuracion": true, "limites": [{"numero": 7, "limite": 100.5}]})");
        responderJson("obtener_configuracion_premios_v2.php", R"({"success": true})");
        responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 13, "limite": 50}]})");
        return abrirEnLugar(new EditarUsuarioScreen(4));
    }
    // What the first button `boton` of the vendor's section opens.
    QDialog *enSeccionVendedor(const char *boton) {
        SeccionVendedor *s = abrirEdicion()->seccionVendedor();
        if (!s || !hijo(s, boton))
            return nullptr;
        hijo(s, boton)->click();
        return dialogoAlFrente();
    }
    // `boton` of the card that stands for `id` in the user list.
    QDialog *pulsarEnTarjeta(qint64 id, const char *boton) {
        QWidget *tarjeta = tarjetaDeUsuario(abrirEnLugar(new ListaUsuariosScreen), id);
        if (!tarjeta)
            return nullptr;
        hijo(tarjeta, boton)->click();
        return dialogoAlFrente();
    }
    QDialog *historialPV() {
        responderJson("listar_acciones_punto_venta.php",
                      R"({"success": true, "data": [{"id": 41, "tipo": "DEPOSITO", "monto": 1500.5, "nota": "Caja chica"}]})");
        auto *p = abrirEnLugar(new Pantalla);
        auto *d = new DialogoAccionesPuntoVenta(21, 301, QStringLiteral("Carlos"), p);
        mostrarDialogo(d);
        return esperarReposo() ? dialogoAlFrente() : nullptr;
    }
};

using Dialogo = DialogoDeCarpeta<ConDialogosUsuarios>;

class ArbolDialogosUsuarios : public ConDialogosUsuarios, public ::testing::WithParamInterface<Dialogo> {};

std::vector<Dialogo> dialogos() {
    return {
        {"ConfirmarEstado", [](ConDialogosUsuarios &f) { return f.pulsarEnTarjeta(5, "estadoUsuario"); }},
        {"EliminarPuntoVenta",
         [](ConDialogosUsuarios &f) -> QDialog * {
             auto *p = f.abrirEnLugar(new ListaPuntosVentaScreen);
             QAction *eliminar = nullptr;
             if (!QTest::qWaitFor([&] { return (eliminar = p->findChild<QAction *>(QStringLiteral("accionEliminar"))); }, 5000))
                 return nullptr;
             eliminar->trigger();
             return dialogoAlFrente();
         }},
        {"HistorialPuntoVenta", [](ConDialogosUsuarios &f) { return f.historialPV(); }},
        {"EliminarMovimientoPuntoVenta",
         [](ConDialogosUsuarios &f) -> QDialog * {
             auto *d = qobject_cast<DialogoAccionesPuntoVenta *>(f.historialPV());
             if (!d || d->acciones().empty())
                 return nullptr;
             d->eliminarMovimiento(d->acciones()[0]);
             return dialogoAlFrente();
         }},
        {"EditarPremio", [](ConDialogosUsuarios &f) { return f.enSeccionVendedor("editarPremio"); }},
        {"CopiarPremios", [](ConDialogosUsuarios &f) { return f.enSeccionVendedor("copiarPremios"); }},
        {"CopiarLimites", [](ConDialogosUsuarios &f) { return f.enSeccionVendedor("copiarLimites"); }},
    };
}

}  // namespace

ARBOL_DE_DIALOGOS(Usuarios, ArbolDialogosUsuarios, dialogos, nav.get());

// The editing form's switches (the password's, the user's, and the vendor's
// own prize table and limits) through their action and by a click.
class SwitchesDeEdicion : public ConDialogosUsuarios {};

TEST_F(SwitchesDeEdicion, ASwitchToggledThroughItsActionDoesWhatAClickDoes) {
    compararInterruptores([this] { return abrirEdicion(); }, *servidor, nav.get());
}
