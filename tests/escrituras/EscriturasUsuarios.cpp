// The writes of users and points of sale, for the table of every write.
#include "escrituras/TablaEscrituras.h"

#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/DialogoAccionesPuntoVenta.h"
#include "usuarios/ListaPuntosVentaScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioVendedor.h"
#include "widgets/ConfirmacionDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The field type defaults to QLineEdit. Callers pass the visible labels, asterisks included, which
// are converted from UTF-8 so accented labels match.
template<typename W = QLineEdit>
W *campo(MesaEscrituras &m, const char *nombre) {
    return apoyo::porNombre<W>(m.navegador(), QString::fromUtf8(nombre));
}

// Confirms the question on top (ConfirmacionDialog) once it shows.
void confirmarPregunta(MesaEscrituras &m, const char *nombre) {
    // A failed ASSERT_NE returns only from this helper. The write then ends with the question left
    // open.
    auto *d = qobject_cast<ConfirmacionDialog *>(m.esperarDialogo(QString::fromLatin1(nombre)));
    ASSERT_NE(d, nullptr);
    d->botonConfirmar()->click();
}

// The first point's entry `accion` in its card menu, as the menu would
// trigger it; false while the list has no cards (it is being read).
bool delMenu(MesaEscrituras &m, const char *accion) {
    // Finds actions by object name anywhere under the navigator and triggers the first one
    // directly, without opening the card menu. It returns false when no card has built its actions
    // yet.
    const auto acciones = m.navegador()->findChildren<QAction *>(QString::fromLatin1(accion));
    if (acciones.isEmpty())
        return false;
    acciones.first()->trigger();
    return true;
}

// The delete write needs a card. When there is none, the write fails here instead of waiting on a
// question that never comes.
void eliminarPrimerPunto(MesaEscrituras &m) { ASSERT_TRUE(delMenu(m, "accionEliminar")); }

// The point's form, when it is the screen on top.
CrearPuntoVentaScreen *formularioPunto(MesaEscrituras &m) {
    // Null whenever the navigator's current screen is something other than the point form.
    return qobject_cast<CrearPuntoVentaScreen *>(m.navegador()->actual());
}

// The button of that name, clicked as a user would if it shows.
void pulsarSiSePuede(MesaEscrituras &m, const char *nombre) {
    // The button is found by the bench by name. A missing or hidden button is skipped, and mouse
    // events leave a disabled one unpressed.
    if (auto *b = m.control<QAbstractButton>(QString::fromUtf8(nombre)); b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

void llenarPunto(MesaEscrituras &m) {
    // All five starred fields are filled. The address is a QPlainTextEdit, hence the template
    // argument.
    campo(m, "Nombre del Punto de Venta *")->setText(QStringLiteral("Lotería Norte"));
    campo(m, "Teléfono *")->setText(QStringLiteral("99887766"));
    campo<QPlainTextEdit>(m, "Dirección *")->setPlainText(QStringLiteral("Calle 1"));
    campo(m, "Nombre del Encargado *")->setText(QStringLiteral("Fabrizel"));
    campo(m, "Límite de Venta Diario *")->setText(QStringLiteral("500"));
}

// Returns the first actions dialog under the navigator whether or not it is visible, so the close
// route can test isVisible separately.
DialogoAccionesPuntoVenta *dialogoAcciones(MesaEscrituras &m) {
    return m.navegador()->findChild<DialogoAccionesPuntoVenta *>();
}

void eliminarPrimeraAccion(MesaEscrituras &m) {
    auto *d = dialogoAcciones(m);
    ASSERT_NE(d, nullptr);
    // The confirmation is a child of this dialog, so it is searched for there by object name. The
    // loop keeps the last visible match.
    m.pulsar(QStringLiteral("Eliminar"));
    // The question is the dialog's own child.
    QDialog *c = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QDialog *x : d->findChildren<QDialog *>(QStringLiteral("confirmarEliminacion")))
            if (x->isVisible())
                c = x;
        return c != nullptr;
    }));
    // Relies on the object named "confirmarEliminacion" being a ConfirmacionDialog; static_cast
    // does not check the type.
    static_cast<ConfirmacionDialog *>(c)->botonConfirmar()->click();
}

QPushButton *botonPrincipal(MesaEscrituras &m) {
    // Finds the main button by the object name "botonPrincipal".
    return m.navegador()->findChild<QPushButton *>(QStringLiteral("botonPrincipal"));
}

// The vendor of the independent point open for editing, what he has stored
// for his own section loaded.
void abrirVendedor(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    auto *e = new EditarUsuarioScreen(4);
    m.mostrar(e);
    // Waits until the user is loaded, then for rest, before requiring the vendor section. The
    // section is only checked after the load.
    ASSERT_TRUE(QTest::qWaitFor([e] { return e->usuarioCargado().has_value(); }));
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_NE(e->seccionVendedor(), nullptr);
}

SeccionVendedor *seccion(MesaEscrituras &m) { return m.navegador()->findChild<SeccionVendedor *>(); }

// The vendor open for editing, on the section's tab that holds the button
// named `boton`.
void abrirVendedorEn(MesaEscrituras &m, const char *boton) {
    abrirVendedor(m);
    // abrirVendedor reports failure only by returning, so this check stops before seccion(m) is
    // used.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto *b = seccion(m)->findChild<QPushButton *>(QString::fromLatin1(boton));
    auto *pestanas = seccion(m)->findChild<QTabWidget *>();
    // On failure the message names the missing button.
    ASSERT_TRUE(b && pestanas) << boton;
    // Selects the tab whose page contains the button, so the button becomes visible before it is
    // pressed.
    for (int i = 0; i < pestanas->count(); ++i)
        if (pestanas->widget(i)->isAncestorOf(b))
            pestanas->setCurrentIndex(i);
}

// The section's button, pressed as a user would if it can be.
void pulsarDeSeccion(MesaEscrituras &m, const char *nombre) {
    // Unlike the other helpers this one uses click() directly, and requires the button to exist.
    auto *b = seccion(m)->findChild<QPushButton *>(QString::fromLatin1(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    b->click();
}

// A save of the vendor's own table: it goes out once, and a lost reply reads
// back what he has stored.
FilaEscritura guardadoDelVendedor(const char *accion, const char *script, const char *boton, const char *nombre) {
    // `accion` only builds the title. `boton` is the object name used by setup, write and route,
    // and `nombre` is the visible label the row is offered under.
    return FilaEscritura{
        std::string("Editar Usuario · ") + accion,
        script,
        [boton](MesaEscrituras &m) { abrirVendedorEn(m, boton); },
        [boton](MesaEscrituras &m) { pulsarDeSeccion(m, boton); },
        {
            {"Guardar otra vez", [boton](MesaEscrituras &m) { pulsarDeSeccion(m, boton); }},
        },
        {"obtener_configuracion_premios_usuario.php", "listar_limites_numeros_usuario.php"},
    }.ofrecidaPor({QString::fromUtf8(nombre)});
}

}  // namespace

// Each call builds the user and point-of-sale rows anew, with the two vendor saves last.
std::vector<FilaEscritura> escriturasUsuarios() {
    return {
        FilaEscritura{
            "Puntos de Venta · Eliminar",
            "eliminar_punto_venta.php",
            [](MesaEscrituras &m) {
                m.mostrar(new ListaPuntosVentaScreen());
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) {
                // Deletes the first point through its menu, then waits for the
                // "confirmarEliminacion" question and confirms it.
                eliminarPrimerPunto(m);
                confirmarPregunta(m, "confirmarEliminacion");
            },
            {
                {"Eliminar otra vez desde el menú",
                 [](MesaEscrituras &m) {
                     // The route ignores whether the menu was available. It confirms only if the
                     // visible dialog is a ConfirmacionDialog.
                     delMenu(m, "accionEliminar");
                     if (auto *d = qobject_cast<ConfirmacionDialog *>(m.dialogoVisible()))
                         d->botonConfirmar()->click();
                 }},
            },
            {"puntos_venta.php"},
        }.ofrecidaPor({QStringLiteral("Eliminar"), QStringLiteral("Opciones de Punto Central")}),
        FilaEscritura{
            "Crear Punto de Venta · Crear Punto de Venta",
            "crear_punto_venta.php",
            [](MesaEscrituras &m) {
                m.mostrar(new ListaPuntosVentaScreen());
                ASSERT_TRUE(apoyo::esperarReposo());
                // "Nuevo Punto" must make the point form the current screen before the fields are
                // filled.
                m.pulsar(QStringLiteral("Nuevo Punto"));
                ASSERT_NE(formularioPunto(m), nullptr);
                llenarPunto(m);
            },
            [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Crear Punto de Venta")); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { pulsarSiSePuede(m, "Crear Punto de Venta"); }},
                {"Cancelar y volver a crear",
                 [](MesaEscrituras &m) {
                     // If the form is still current, the route presses both "Cancelar" and
                     // "Atrás".
                     if (formularioPunto(m)) {
                         m.pulsar(QStringLiteral("Cancelar"));
                         m.pulsar(QStringLiteral("Atrás"));
                     }
                     // Only once the list is back does it start a new form, fill it and create
                     // again.
                     if (qobject_cast<ListaPuntosVentaScreen *>(m.navegador()->actual())) {
                         pulsarSiSePuede(m, "Nuevo Punto");
                         if (formularioPunto(m)) {
                             llenarPunto(m);
                             m.pulsar(QStringLiteral("Crear Punto de Venta"));
                         }
                     }
                 }},
            },
            {"puntos_venta.php"},
        }.ofrecidaPor({QStringLiteral("Crear Punto de Venta"), QStringLiteral("Nuevo Punto")}),
        FilaEscritura{
            "Editar Punto de Venta · Actualizar Punto de Venta",
            "editar_punto_venta.php",
            [](MesaEscrituras &m) {
                m.mostrar(new ListaPuntosVentaScreen());
                ASSERT_TRUE(apoyo::esperarReposo());
                // The menu's edit action needs a card, and must leave the point form on top.
                ASSERT_TRUE(delMenu(m, "accionEditar"));
                ASSERT_NE(formularioPunto(m), nullptr);
                ASSERT_TRUE(apoyo::esperarReposo());
                // The form is filled only after it has settled.
                llenarPunto(m);
            },
            [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Actualizar Punto de Venta")); },
            {
                {"Guardar otra vez", [](MesaEscrituras &m) { pulsarSiSePuede(m, "Actualizar Punto de Venta"); }},
                {"Atrás y volver a editar",
                 [](MesaEscrituras &m) {
                     if (formularioPunto(m))
                         m.pulsar(QStringLiteral("Atrás"));
                     // Returns to the list and reopens the edit without refilling, then presses
                     // update with whatever the form loaded.
                     if (qobject_cast<ListaPuntosVentaScreen *>(m.navegador()->actual()) && delMenu(m, "accionEditar"))
                         m.pulsar(QStringLiteral("Actualizar Punto de Venta"));
                 }},
            },
            {"puntos_venta.php"},
        }.ofrecidaPor({QStringLiteral("Actualizar Punto de Venta"), QStringLiteral("Opciones de Punto Central")}),
        FilaEscritura{
            "Editar Usuario · Actualizar Usuario",
            "actualizar_usuario.php",
            [](MesaEscrituras &m) {
                m.mostrar(new ListaUsuariosScreen);
                ASSERT_TRUE(apoyo::esperarReposo());
                // The first card that is not the Master user's.
                QAbstractButton *editar = nullptr;
                // Takes the first visible card whose "idusuario" property is above 1. A card
                // without the property reads as 0 and is skipped. The `!editar` guard keeps the
                // first match.
                for (QWidget *t : m.navegador()->findChildren<QWidget *>(QStringLiteral("tarjetaLista")))
                    if (!editar && t->isVisible() && t->property("idusuario").toLongLong() > 1)
                        editar = t->findChild<QAbstractButton *>(QStringLiteral("editarUsuario"));
                ASSERT_NE(editar, nullptr);
                editar->click();
                // The edit screen is expected to be current right after the click.
                auto *e = qobject_cast<EditarUsuarioScreen *>(m.navegador()->actual());
                ASSERT_NE(e, nullptr);
                // Waits for the user to load, then for rest, before the update is pressed.
                ASSERT_TRUE(QTest::qWaitFor([e] { return e->usuarioCargado().has_value(); }));
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Actualizar Usuario")); },
            {
                {"Actualizar otra vez", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Actualizar Usuario")); }},
                {"Cancelar o Atrás y volver a editar",
                 [](MesaEscrituras &m) {
                     // After both presses the edit screen must still be the current one.
                     m.pulsar(QStringLiteral("Cancelar"));
                     m.pulsar(QStringLiteral("Atrás"));
                     EXPECT_NE(qobject_cast<EditarUsuarioScreen *>(m.navegador()->actual()), nullptr);
                 }},
            },
            {},
        }.ofrecidaPor({QStringLiteral("Actualizar Usuario")}),
        FilaEscritura{
            "Usuarios · Activar usuario",
            "cambiar_estado_usuario.php",
            [](MesaEscrituras &m) {
                m.mostrar(new ListaUsuariosScreen);
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) {
                // Activates by visible text, then confirms the "confirmarEstado" question.
                m.pulsar(QStringLiteral("Activar usuario"));
                confirmarPregunta(m, "confirmarEstado");
            },
            {
                {"Activar otra vez",
                 [](MesaEscrituras &m) {
                     m.pulsar(QStringLiteral("Activar usuario"));
                     if (auto *d = qobject_cast<ConfirmacionDialog *>(m.dialogoVisible()))
                         d->botonConfirmar()->click();
                 }},
            },
            {"lista_usuarios.php"},
        }.ofrecidaPor({QStringLiteral("Activar usuario")}),
        FilaEscritura{
            "Acciones del punto de venta · Eliminar",
            "eliminar_accion_punto_venta.php",
            [](MesaEscrituras &m) {
                // The dialog is parented to a plain Pantalla shown on the bench, so navigator
                // lookups reach it. open() shows it window-modal.
                auto *p = new Pantalla;
                m.mostrar(p);
                auto *d = new DialogoAccionesPuntoVenta(21, 301, QStringLiteral("Carlos"), p);
                d->open();
                ASSERT_TRUE(apoyo::esperarReposo());
            },
            [](MesaEscrituras &m) { eliminarPrimeraAccion(m); },
            {
                {"Eliminar otra vez", [](MesaEscrituras &m) { pulsarSiSePuede(m, "Eliminar"); }},
                {"Cerrar, Escape o la cruz",
                 [](MesaEscrituras &m) {
                     // Tries the "Cerrar" button, the "Cerrar ventana" button, and closing the top
                     // dialog. The actions dialog must still exist and be visible afterwards.
                     m.pulsar(QStringLiteral("Cerrar"));
                     m.pulsar(QStringLiteral("Cerrar ventana"));
                     m.cerrarDialogo();
                     EXPECT_NE(dialogoAcciones(m), nullptr);
                     EXPECT_TRUE(dialogoAcciones(m)->isVisible());
                 }},
            },
            {"listar_acciones_punto_venta.php"},
        }.ofrecidaPor({QStringLiteral("Eliminar")}),
        FilaEscritura{
            "Crear Usuario · Crear Usuario",
            "crear_usuario.php",
            [](MesaEscrituras &m) {
                m.mostrar(new CrearUsuarioScreen);
                ASSERT_TRUE(apoyo::esperarReposo());
                // A point of sale is chosen before the fields are filled, and then the name,
                // password and phone.
                m.navegador()->findChild<QComboBox *>(QStringLiteral("puntoVenta"))->setCurrentIndex(1);
                campo(m, "Nombre de Usuario*")->setText(QStringLiteral("luis"));
                campo(m, "Contraseña*")->setText(QStringLiteral("123456"));
                campo(m, "Teléfono*")->setText(QStringLiteral("9999"));
            },
            [](MesaEscrituras &m) { botonPrincipal(m)->click(); },
            {
                {"Crear otra vez", [](MesaEscrituras &m) { QTest::mouseClick(botonPrincipal(m), Qt::LeftButton); }},
                {"Enter en la contraseña", [](MesaEscrituras &m) { m.enter(campo(m, "Contraseña*")); }},
                {"Cancelar o Atrás",
                 [](MesaEscrituras &m) {
                     // After "Cancelar" and "Atrás" the create screen must still be the current
                     // one.
                     m.pulsar(QStringLiteral("Cancelar"));
                     m.pulsar(QStringLiteral("Atrás"));
                     EXPECT_NE(qobject_cast<CrearUsuarioScreen *>(m.navegador()->actual()), nullptr);
                 }},
            },
            {},
        }.ofrecidaPor({QStringLiteral("Crear Usuario")}),
        guardadoDelVendedor("Guardar Configuración de Premios del vendedor", "guardar_configuracion_premios_usuario.php",
                            "guardarPremios", "Guardar Configuración de Premios"),
        guardadoDelVendedor("Guardar Límites Personalizados", "guardar_limites_numeros_usuario.php", "guardarLimites",
                            "Guardar Límites Personalizados"),
    };
}
