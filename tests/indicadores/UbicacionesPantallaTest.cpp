// The locations screen: what a save and a delete send, what they say, the
// refusals and failures, the goal prefill and the width that moves the
// "new" button.
#include "ApoyoPantallasIndicadores.h"

#include "Accesibilidad.h"
#include "indicadores/UbicacionesConfigScreen.h"
#include "widgets/ConfirmacionDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;

namespace {

// The first location is active with goal 15000.5 and a description, and the second is inactive
// with goal 0 and an empty description. The tests open index 0 and 1, and their expected prefills,
// bodies and messages follow from these values.
const char *const dosUbicaciones =
    R"([{"id":1,"nombre":"Batalla","descripcion":"Frente al parque","activo":1,"meta":15000.5},)"
    R"({"id":2,"nombre":"Ruta","descripcion":"","activo":0,"meta":0}])";

class UbicacionesPantalla : public ConPantallasIndicadores {
protected:
    // Sizes the navigator before the screen is built so the layout sees the width. It then waits
    // up to 5 s for loading to end with a non-empty list, so callers may index ubicaciones()[0]
    // and [1]. On a timeout the check fails but the screen is still returned.
    UbicacionesConfigScreen *abrir(int ancho = 1250) {
        nav->resize(ancho, 800);
        auto *p = new UbicacionesConfigScreen;
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && !p->ubicaciones().isEmpty(); }, 5000));
        return p;
    }
    // Null when no dialog with that object name shows or it is not an UbicacionDialog, which is
    // why every caller asserts on the result.
    UbicacionDialog *dialogo() {
        return qobject_cast<UbicacionDialog *>(esperarDialogo(QStringLiteral("UbicacionDialog")));
    }
    void SetUp() override {
        ConPantallasIndicadores::SetUp();
        // A GET lists; a POST answers the write under test.
        servidor->responder(ruta("ubicaciones_crud.php"), prueba::Respuesta::json(dosUbicaciones));
    }
    // The writes (POSTs) sent to the locations script.
    std::vector<PeticionRegistrada> escrituras() const { return pedidas("ubicaciones_crud.php", "POST"); }
};

}  // namespace

// Traced cases: "  Limón  " is trimmed to Limón, and a new location goes out active with goal 0.0.
// An untouched edit prefills 15000.5 as "15000.50", and its message adds the goal as L 15,000.50.
// An emptied goal or "1,000" both go as 0.0, and the message then has no goal. " -20 " goes as
// -20.0.
TEST_F(UbicacionesPantalla, SavesSendWhatWasTypedAndSayWhatHappened) {
    struct Caso {
        const char *nombre;
        int editar;  // -1: create; else the index of the location edited
        std::function<void(UbicacionDialog *)> escribir;
        const char *cuerpo;
        const char *mensaje;
    };
    // The cases share one screen and run in order. Every reload returns the same fixture, so an
    // earlier save does not change what a later case opens.
    const Caso casos[] = {
        {"crear sin meta", -1,
         [](UbicacionDialog *d) { d->nombre()->setText(QStringLiteral("  Limón  ")); },
         R"({"accion":"crear","nombre":"Limón","descripcion":"","activo":true,"meta":0.0})",
         "Ubicación creada correctamente"},
        {"editar sin cambios", 0, [](UbicacionDialog *d) { EXPECT_EQ(d->meta()->text(), QStringLiteral("15000.50")); },
         R"({"accion":"editar","id":1,"nombre":"Batalla","descripcion":"Frente al parque","activo":true,"meta":15000.5})",
         "Ubicación actualizada — Meta: L 15,000.50"},
        {"editar vaciando la meta", 0, [](UbicacionDialog *d) { d->meta()->clear(); },
         R"({"accion":"editar","id":1,"nombre":"Batalla","descripcion":"Frente al parque","activo":true,"meta":0.0})",
         "Ubicación actualizada"},
        {"meta con coma y desactivada", 0,
         [](UbicacionDialog *d) {
             d->meta()->setText(QStringLiteral("1,000"));
             d->activa()->setChecked(false);
         },
         R"({"accion":"editar","id":1,"nombre":"Batalla","descripcion":"Frente al parque","activo":false,"meta":0.0})",
         "Ubicación actualizada"},
        {"inactiva sin meta prellenada", 1,
         [](UbicacionDialog *d) {
             EXPECT_EQ(d->meta()->text(), QString());
             EXPECT_FALSE(d->activa()->isChecked());
             d->meta()->setText(QStringLiteral(" -20 "));
         },
         R"({"accion":"editar","id":2,"nombre":"Ruta","descripcion":"","activo":false,"meta":-20.0})",
         "Ubicación actualizada"},
    };
    UbicacionesConfigScreen *p = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Hides the message bar so a message left by the previous case cannot satisfy this case's
        // wait.
        barra()->ocultar();
        // Clears the recorded requests so the counts of one POST and one reload GET belong to this
        // case only.
        servidor->olvidarPeticiones();
        servidor->encolar(ruta("ubicaciones_crud.php"), prueba::Respuesta::json(R"({"success":true})"));
        if (c.editar < 0)
            p->_abrirDialogo();
        else
            p->_abrirDialogo(p->ubicaciones()[c.editar]);
        UbicacionDialog *d = dialogo();
        ASSERT_NE(d, nullptr);
        // The active checkbox exists only when editing; a creation sends activo true, as the first
        // case's body shows.
        EXPECT_EQ(d->activa() == nullptr, c.editar < 0);
        c.escribir(d);
        d->guardar()->click();
        ASSERT_TRUE(esperarMensaje(QString::fromUtf8(c.mensaje))) << mensajes();
        ASSERT_EQ(escrituras().size(), 1u);
        EXPECT_EQ(json(escrituras()[0].cuerpo), json(c.cuerpo));
        // A success reloads the list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pedidas("ubicaciones_crud.php", "GET").size() == 1; }, 5000));
        // The reload has landed before the next case scripts its write.
        ASSERT_TRUE(esperarReposo());
    }
}

// A name of spaces only counts as blank. The dialog stays open with the goal still typed, and
// nothing is written.
TEST_F(UbicacionesPantalla, ABlankNameKeepsTheDialogAndSendsNothing) {
    abrir();
    // The screen is looked up under the navigator because abrir's pointer is not kept here.
    nav->findChild<UbicacionesConfigScreen *>()->_abrirDialogo();
    UbicacionDialog *d = dialogo();
    ASSERT_NE(d, nullptr);
    d->nombre()->setText(QStringLiteral("   "));
    d->meta()->setText(QStringLiteral("500"));
    d->guardar()->click();
    EXPECT_TRUE(esperarMensaje(QStringLiteral("El nombre es requerido")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->meta()->text(), QStringLiteral("500"));
    // Waiting for idle first lets a late POST show up in the count.
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(escrituras().empty());
}

// Save edits location 0 unchanged; delete removes location 1 after confirming. A refusal with an
// error shows that text. A success that is not literally true (1 for a save, "true" for a delete)
// shows Error or No se pudo eliminar. An HTML 500, or an array where an object is expected, shows
// a message that starts with Error:.
TEST_F(UbicacionesPantalla, RefusalsAndFailuresOfWritesAreShown) {
    struct Caso {
        const char *nombre;
        bool eliminar;
        prueba::Respuesta respuesta;
        const char *mensaje;
        bool prefijo;
    };
    // A 500 with an HTML body: the builder sets status and body, and the content type is then
    // overwritten.
    prueba::Respuesta html = prueba::Respuesta::json("<html>500</html>", 500);
    html.tipoContenido = "text/html";
    const Caso casos[] = {
        {"guardar rechazado", false, prueba::Respuesta::json(R"({"success":false,"error":"Nombre duplicado"})"), "Nombre duplicado", false},
        {"guardar sin error", false, prueba::Respuesta::json(R"({"success":1})"), "Error", false},
        {"guardar falla", false, html, "Error: ", true},
        {"eliminar rechazado", true, prueba::Respuesta::json(R"({"success":false,"error":"Tiene registros"})"), "Tiene registros", false},
        {"eliminar sin error", true, prueba::Respuesta::json(R"({"success":"true"})"), "No se pudo eliminar", false},
        {"eliminar falla", true, prueba::Respuesta::json("[]"), "Error: ", true},
    };
    UbicacionesConfigScreen *p = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        barra()->ocultar();
        servidor->olvidarPeticiones();
        servidor->encolar(ruta("ubicaciones_crud.php"), c.respuesta);
        if (c.eliminar) {
            p->_eliminar(p->ubicaciones()[1]);
            ConfirmacionDialog *conf = nullptr;
            // Delete asks first; the wait gives the confirmation up to 3 s to be visible before it
            // is confirmed.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (conf = nav->findChild<ConfirmacionDialog *>()) && conf->isVisible(); }, 3000));
            conf->botonConfirmar()->click();
        } else {
            p->_abrirDialogo(p->ubicaciones()[0]);
            UbicacionDialog *d = dialogo();
            ASSERT_NE(d, nullptr);
            d->guardar()->click();
        }
        if (c.prefijo)
            EXPECT_TRUE(esperarMensajeQueEmpieza(QString::fromUtf8(c.mensaje))) << mensajes();
        else
            EXPECT_TRUE(esperarMensaje(QString::fromUtf8(c.mensaje))) << mensajes();
        EXPECT_EQ(escrituras().size(), 1u);
        // A refusal or failure does not reload.
        ASSERT_TRUE(esperarReposo());
        EXPECT_TRUE(pedidas("ubicaciones_crud.php", "GET").empty());
    }
}

// Dismissing the confirmation sends nothing. Confirming sends the delete with location 1's id and
// reloads the list, and on success the message bar stays hidden.
TEST_F(UbicacionesPantalla, DeleteSendsOnlyAfterYes) {
    UbicacionesConfigScreen *p = abrir();
    // Dismissed: nothing goes.
    p->_eliminar(p->ubicaciones()[0]);
    ConfirmacionDialog *conf = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (conf = nav->findChild<ConfirmacionDialog *>()) && conf->isVisible(); }, 3000));
    QStringList textos;
    // The question is read from the dialog's labels and must quote the location's name, Batalla.
    for (QLabel *l : conf->findChildren<QLabel *>())
        textos << l->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("¿Eliminar \"Batalla\"? Solo es posible si no tiene registros.")))
        << textos.join('|').toStdString();
    // Rejects and waits until the dialog is gone, so the later search finds the new confirmation
    // rather than this one.
    ASSERT_TRUE(hastaQueSeVaya(conf, [conf] { conf->reject(); }));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(escrituras().empty());

    servidor->encolar(ruta("ubicaciones_crud.php"), prueba::Respuesta::json(R"({"success":true})"));
    servidor->olvidarPeticiones();
    p->_eliminar(p->ubicaciones()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (conf = nav->findChild<ConfirmacionDialog *>()) && conf->isVisible(); }, 3000));
    conf->botonConfirmar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pedidas("ubicaciones_crud.php", "GET").size() == 1; }, 5000));
    ASSERT_EQ(escrituras().size(), 1u);
    EXPECT_EQ(json(escrituras()[0].cuerpo), json(R"({"accion":"eliminar","id":1})"));
    EXPECT_FALSE(barra()->visibleAhora()) << mensajes();
}

// Width 1200 gives the narrow layout and 1201 the desktop one. On desktop the one visible new
// button carries words and the count banner shows. Otherwise the only one is the floating plus and
// there is no banner. The Inactiva tag and accessible names are checked in both.
TEST_F(UbicacionesPantalla, TheWidthChoosesWhereTheNewButtonIsAndEverythingIsNamed) {
    for (const auto &[ancho, escritorio] : {std::pair{1200, false}, std::pair{1201, true}}) {
        SCOPED_TRACE(ancho);
        // A fresh navigator each round drops the previous screen, so its widgets cannot be found
        // and the new width applies from the start.
        nav = std::make_unique<Navegador>();
        UbicacionesConfigScreen *p = abrir(ancho);
        // The list is drawn and what its drawing posted has run.
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(p->escritorio(), escritorio);
        QList<QToolButton *> nuevos;
        for (auto *b : p->findChildren<QToolButton *>())
            if (b->accessibleName() == QStringLiteral("Nueva Ubicación") && b->isVisible())
                nuevos << b;
        ASSERT_EQ(nuevos.size(), 1);
        // The bar's button carries the words; the floating one only the plus.
        EXPECT_EQ(nuevos[0]->text() != QStringLiteral("+"), escritorio);
        bool banner = false;
        for (auto *l : p->findChildren<QLabel *>())
            banner |= l->isVisible() && l->text().contains(QStringLiteral("2 ubicacion(es) registrada(s)"));
        EXPECT_EQ(banner, escritorio);
        bool inactiva = false;
        for (auto *l : p->findChildren<QLabel *>())
            inactiva |= l->text() == QStringLiteral("Inactiva");
        EXPECT_TRUE(inactiva);
        EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
        p->_abrirDialogo(p->ubicaciones()[0]);
        UbicacionDialog *d = dialogo();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
        // The dialog is closed and gone before the next round builds a new navigator.
        ASSERT_TRUE(hastaQueSeVaya(d, [d] { d->reject(); }));
    }
}

// An HTML answer on reload shows an Error: message, ends loading and keeps the two locations
// already shown. An empty array then clears the list and shows the invitation to create.
TEST_F(UbicacionesPantalla, AnEmptyListInvitesToCreateAndAFailedLoadKeepsThePrevious) {
    UbicacionesConfigScreen *p = abrir();
    responderInd("ubicaciones_crud.php", "<html>");
    p->_cargar();
    EXPECT_TRUE(esperarMensajeQueEmpieza(QStringLiteral("Error: ")));
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 3000));
    EXPECT_EQ(p->ubicaciones().size(), 2);
    responderInd("ubicaciones_crud.php", "[]");
    p->_cargar();
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->ubicaciones().isEmpty(); }, 3000));
    bool invita = false;
    for (auto *l : p->findChildren<QLabel *>())
        invita |= l->isVisible() && l->text() == QStringLiteral("No hay ubicaciones. Crea la primera.");
    EXPECT_TRUE(invita);
}
