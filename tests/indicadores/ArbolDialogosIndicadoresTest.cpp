// What assistive technology reaches in every dialog of the indicators, opened
// with the sample replies: every control named and in the tree, every text
// read, and every check box doing through its action what a click does.
#include "ApoyoPantallasIndicadores.h"
#include "ArbolDeDialogos.h"

#include "indicadores/HistorialRegistrosScreen.h"
#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/ReporteSemanalScreen.h"
#include "indicadores/UbicacionesConfigScreen.h"

#include <QPixmap>

using namespace apoyo;

namespace {

// Runs each dialog case below as one parameter of a fixture that joins the indicators' screen
// fixture to the dialog-tree checks, so both tests run once per case. Every case opens its dialog
// on a screen it creates with pantalla. SetUp scripts the sample replies once the base set-up is
// done. foto writes a small gray picture into the test's own folder for the image-options case.
class ArbolDialogosIndicadores : public ConArbolDeDialogos<ConPantallasIndicadores, ArbolDialogosIndicadores> {
public:
    // A photograph on disk, as one picked to attach.
    QString foto() const {
        const QString ruta = carpeta.filePath(QStringLiteral("cierre.png"));
        QPixmap cuadro(32, 32);
        cuadro.fill(Qt::gray);
        // The save must succeed, or the path handed to adjuntarImagen names no file.
        EXPECT_TRUE(cuadro.save(ruta));
        return ruta;
    }

protected:
    void SetUp() override {
        ConArbolDeDialogos::SetUp();
        responderConMuestras();
    }
};

TEST_P(ArbolDialogosIndicadores, EveryControlIsNamedAndReachedAndEveryTextRead) { revisarArbol(); }

TEST_P(ArbolDialogosIndicadores, ASwitchToggledThroughItsActionDoesWhatAClickDoes) { revisarInterruptores(); }

ReporteSemanalScreen *reporteSemanal(ArbolDialogosIndicadores &f) {
    return f.pantalla(new ReporteSemanalScreen(usuarioDe("admin", 4)));
}

UbicacionesConfigScreen *pantallaDeUbicaciones(ArbolDialogosIndicadores &f) {
    auto *p = f.pantalla(new UbicacionesConfigScreen);
    // Flags an empty list, which the edit and delete cases below index at 0.
    EXPECT_FALSE(p->ubicaciones().isEmpty());
    return p;
}

const CasoDeDialogo<ArbolDialogosIndicadores> dialogosDeIndicadores[] = {
    {"NuevaUbicacion", [](ArbolDialogosIndicadores &f) { pantallaDeUbicaciones(f)->_abrirDialogo(); }},
    {"EditarUbicacion", [](ArbolDialogosIndicadores &f) {
         auto *p = pantallaDeUbicaciones(f);
         p->_abrirDialogo(p->ubicaciones().at(0));
     }},
    {"EliminarUbicacion", [](ArbolDialogosIndicadores &f) {
         auto *p = pantallaDeUbicaciones(f);
         p->_eliminar(p->ubicaciones().at(0));
     }},
    {"RetiroSaldo", [](ArbolDialogosIndicadores &f) { reporteSemanal(f)->_mostrarDialogRetiro(); }},
    {"EliminarRetiro", [](ArbolDialogosIndicadores &f) {
         // This withdrawal is built here, not read from any reply, and the confirmation dialog is
         // opened for it.
         RetiroSaldo retiro;
         retiro.id = 7;
         retiro.fecha = QStringLiteral("2026-12-12");
         retiro.monto = 20000;
         reporteSemanal(f)->_confirmarEliminarRetiro(retiro);
     }},
    {"FechaDelReporte", [](ArbolDialogosIndicadores &f) { reporteSemanal(f)->_seleccionarFecha(true); }},
    {"OpcionesDeImagen", [](ArbolDialogosIndicadores &f) {
         // The picture is attached first, and only then is the options dialog opened.
         auto *p = f.pantalla(new IngresarRegistroScreen(usuarioDe("administrador", 1)));
         p->adjuntarImagen(f.foto());
         p->_mostrarOpcionesImagen();
     }},
};

// Each entry of the array becomes one instance of both tests, named by nombreDeCaso.
INSTANTIATE_TEST_SUITE_P(Todos, ArbolDialogosIndicadores, ::testing::ValuesIn(dialogosDeIndicadores),
                         nombreDeCaso<ArbolDialogosIndicadores>);

}  // namespace
