// The dialogs of the savings and loan screens, opened on the sample replies,
// as assistive technology meets them: every control named and reached,
// every figure read, and the deposit/withdrawal segments doing through
// their accessibility action what a click does.
#include "afiliados/ApoyoAfiliados.h"

#include "ahorros/DialogoRetiroAhorro.h"
#include "ahorros/ReportesPrestamosBase.h"
#include "ahorros/ReportesPrestamosPiezas.h"
#include "ahorros/ReportesPrestamosScreen.h"
#include "comun/RevisionDialogos.h"
#include "shell/Rutas.h"
#include "widgets/Dialogos.h"

#include <QFile>
#include <QToolButton>

using namespace apoyo;

namespace {

// Builds the user from the sample login reply in the QUIMORA_MUESTRAS folder; a failed open is
// reported, but parsing still runs.
UserModel adminDeMuestra() {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/login.php.usuario=admin.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return UserModel::fromJson(Json::parse(f.readAll().toStdString()));
}

// Forward-declared because the Dialogo alias names the fixture before its definition.
class ArbolDialogosAhorros;
using Dialogo = DialogoDeCarpeta<ArbolDialogosAhorros>;

class ArbolDialogosAhorros : public ConAfiliados, public ::testing::WithParamInterface<Dialogo> {
public:
    using ConNavegador::abrirEnLugar;
    // A dialog shown over an empty screen, as the screens that own it show it.
    QDialog *sobrePantalla(const std::function<QDialog *(QWidget *)> &crear) {
        // The empty screen is opened in place first so the dialog gets a parent widget; the method
        // returns null if the UI never settles.
        auto *p = abrirEnLugar(new Pantalla);
        mostrarDialogo(crear(p));
        return esperarReposo() ? dialogoAlFrente() : nullptr;
    }
    // The first loan card's button `boton` on the Master's report.
    QDialog *enPrestamo(QPushButton *(prestamos::TarjetaPrestamo::*boton)() const) {
        auto *s = abrirEnLugar(new ReportesPrestamosScreen(adminDeMuestra()));
        // Returns null if no card appears within 5 s.
        if (!QTest::qWaitFor([&] { return !s->tarjetas().isEmpty() && !s->cargando(); }, 5000))
            return nullptr;
        (s->tarjetas().at(0)->*boton)()->click();
        return dialogoAlFrente();
    }
};

// Each entry pairs a name with a function that reaches its dialog, or returns null when the dialog
// cannot be reached.
std::vector<Dialogo> dialogos() {
    return {
        {"AjusteRetiro",
         [](ArbolDialogosAhorros &f) {
             return f.sobrePantalla([](QWidget *p) {
                 return Rutas::dialogoAjusteRetiro(1, 2, "2026-12-07", "15:00", "Tarde", 1000, p);
             });
         }},
        {"AjusteRetiroIndependiente",
         [](ArbolDialogosAhorros &f) {
             return f.sobrePantalla([](QWidget *p) {
                 return Rutas::dialogoAjusteRetiroIndependiente(30, 2, "2026-12-07", "15:00", "Tarde", 1000, p);
             });
         }},
        {"VerAjustesRetiros",
         [](ArbolDialogosAhorros &f) {
             return f.sobrePantalla([](QWidget *p) {
                 return Rutas::dialogoVerAjustesRetiros(1, 2, "2026-12-07", "15:00", "Tarde", p);
             });
         }},
        {"VerAjustesRetirosIndependiente",
         [](ArbolDialogosAhorros &f) {
             return f.sobrePantalla([](QWidget *p) {
                 return Rutas::dialogoVerAjustesRetirosIndependiente(30, 2, "2026-12-07", "15:00", "Tarde", p);
             });
         }},
        {"RetiroAhorro",
         [](ArbolDialogosAhorros &f) {
             return f.sobrePantalla([](QWidget *p) { return new DialogoRetiroAhorro(30, "María Pérez", 500, 2, p); });
         }},
        {"ConfirmarEntrega",
         [](ArbolDialogosAhorros &f) -> QDialog * {
             // The delivery buttons appear only after loading, so the search repeats for up to 5 s
             // and keeps the last visible button whose accessible name starts with "Entregar
             // ahorros ".
             auto *p = f.abrirEnLugar(Rutas::ahorrosGlobalesScreen(adminDeMuestra()));
             QPushButton *entregar = nullptr;
             const auto hallar = [&] {
                 for (QPushButton *b : p->findChildren<QPushButton *>())
                     if (b->isVisible() && b->accessibleName().startsWith(QStringLiteral("Entregar ahorros ")))
                         entregar = b;
                 return entregar != nullptr;
             };
             if (!QTest::qWaitFor(hallar, 5000))
                 return nullptr;
             entregar->click();
             return dialogoAlFrente();
         }},
        {"AbonoPrestamo", [](ArbolDialogosAhorros &f) { return f.enPrestamo(&prestamos::TarjetaPrestamo::botonAbonar); }},
        {"RestructurarPrestamo",
         [](ArbolDialogosAhorros &f) { return f.enPrestamo(&prestamos::TarjetaPrestamo::botonRestructurar); }},
        {"HistorialPagos", [](ArbolDialogosAhorros &f) { return f.enPrestamo(&prestamos::TarjetaPrestamo::botonHistorial); }},
        {"EditarPago",
         [](ArbolDialogosAhorros &f) -> QDialog * {
             // Reaches the edit dialog through the payment history and returns null if that
             // history has no "Editar pago" button.
             QDialog *h = f.enPrestamo(&prestamos::TarjetaPrestamo::botonHistorial);
             if (!h || !porNombre<QToolButton>(h, QStringLiteral("Editar pago")))
                 return nullptr;
             porNombre<QToolButton>(h, QStringLiteral("Editar pago"))->click();
             return dialogoAlFrente();
         }},
    };
}

}  // namespace

// Registers the suite "Ahorros" over the dialogos() entries, with nav.get() passed along.
ARBOL_DE_DIALOGOS(Ahorros, ArbolDialogosAhorros, dialogos, nav.get());
