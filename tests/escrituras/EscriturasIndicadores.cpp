// The writes of the daily indicators, for the table of every write. Those
// that post to the script their screen reloads from name which requests are
// the write, by a text only its body carries.
#include "escrituras/TablaEscrituras.h"

#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/ReporteSemanalScreen.h"
#include "indicadores/UbicacionesConfigScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The POST requests whose body carries `marca`.
std::function<bool(const prueba::PeticionRegistrada &)> posteaCon(std::string marca) {
    // Like a method filter fixed to POST. Each row that posts to the script its screen reloads
    // from passes the quoted action name, e.g. "\"crear\"".
    return [marca](const prueba::PeticionRegistrada &p) {
        return p.metodo == "POST" && p.cuerpo.find(marca) != std::string::npos;
    };
}

void clic(QAbstractButton *b) {
    // Clicks only a button that exists and is visible, so a route that finds no button simply
    // sends nothing.
    if (b && b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

// The first button whose accessible name starts with `inicio`.
QAbstractButton *botonQueEmpieza(MesaEscrituras &m, const QString &inicio) {
    // Scans every button under the navigator in findChildren order and returns the first visible
    // one with the prefix. For example, "Eliminar retiro de " matches "Eliminar retiro de L
    // 20,000.00".
    for (QAbstractButton *b : m.navegador()->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->accessibleName().startsWith(inicio))
            return b;
    return nullptr;
}

// ---- Weekly report withdrawals ------------------------------------------------

void prepararSemanal(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new ReporteSemanalScreen(administrador()));
    ASSERT_TRUE(apoyo::esperarReposo());
    // A non-null contenido means the report has loaded, so its withdrawal buttons exist.
    ASSERT_NE(pantalla<ReporteSemanalScreen>(m)->contenido(), nullptr);
}

// "Registrar Retiro", an amount, "Guardar".
void registrarRetiro(MesaEscrituras &m) {
    // Returns quietly when the visible dialog is not RetiroSaldoDialog, so as a repeat route it
    // sends nothing if the button no longer opens the dialog. Every line edit named "Monto
    // retirado" gets 500.
    clic(m.control<QPushButton>(QStringLiteral("Registrar Retiro")));
    QDialog *d = m.dialogoVisible();
    if (!d || d->objectName() != QLatin1String("RetiroSaldoDialog"))
        return;
    for (QLineEdit *e : d->findChildren<QLineEdit *>())
        if (e->accessibleName() == QLatin1String("Monto retirado"))
            e->setText(QStringLiteral("500"));
    clic(botonDe(d, QStringLiteral("Guardar")));
}

void eliminarRetiro(MesaEscrituras &m) {
    // Confirms only inside the dialog named "EliminarRetiro", so some other dialog on screen is
    // never confirmed by accident.
    clic(botonQueEmpieza(m, QStringLiteral("Eliminar retiro de ")));
    QDialog *d = m.dialogoVisible();
    if (d && d->objectName() == QLatin1String("EliminarRetiro"))
        clic(botonDe(d, QStringLiteral("Eliminar")));
}

// ---- Daily record --------------------------------------------------------------

void prepararRegistro(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new IngresarRegistroScreen(administrador()));
    ASSERT_TRUE(apoyo::esperarReposo());
    auto *p = pantalla<IngresarRegistroScreen>(m);
    ASSERT_NE(p, nullptr);
    // A location must already be selected for the record to be saved; 1500 is typed as the sale.
    ASSERT_TRUE(p->ubicacionSeleccionada().has_value());
    p->campoVenta()->setText(QStringLiteral("1500"));
}

// ---- Locations ---------------------------------------------------------------------

void prepararUbicaciones(MesaEscrituras &m) {
    m.navegador()->resize(1250, 800);
    m.mostrar(new UbicacionesConfigScreen);
    ASSERT_TRUE(apoyo::esperarReposo());
    ASSERT_FALSE(pantalla<UbicacionesConfigScreen>(m)->ubicaciones().isEmpty());
}

UbicacionDialog *dialogoUbicacion(MesaEscrituras &m) {
    // Returns the first visible location dialog, or nullptr when none is on screen.
    for (auto *d : m.navegador()->findChildren<UbicacionDialog *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

void nuevaUbicacion(MesaEscrituras &m) {
    // Opens the dialog for a new location, names it "Tavendra Sur" and saves. The body then
    // carries "\"crear\"".
    pantalla<UbicacionesConfigScreen>(m)->_abrirDialogo();
    if (auto *d = dialogoUbicacion(m)) {
        d->nombre()->setText(QStringLiteral("Tavendra Sur"));
        clic(d->guardar());
    }
}

// The first location's "Editar", its name changed, and "Guardar".
void editarUbicacion(MesaEscrituras &m) {
    // Finds the edit button by its accessible-name prefix and renames the location to "Tavendra
    // Norte II" before saving.
    clic(botonQueEmpieza(m, QStringLiteral("Editar Tavendra Norte")));
    if (auto *d = dialogoUbicacion(m)) {
        d->nombre()->setText(QStringLiteral("Tavendra Norte II"));
        clic(d->guardar());
    }
}

void eliminarUbicacion(MesaEscrituras &m) {
    clic(botonQueEmpieza(m, QStringLiteral("Eliminar Tavendra Norte")));
    // Unlike eliminarRetiro, this confirms "Eliminar" in whatever dialog is visible, without
    // checking its name.
    QDialog *d = m.dialogoVisible();
    if (d)
        clic(botonDe(d, QStringLiteral("Eliminar")));
}

}  // namespace

// registros_crud.php and ubicaciones_crud.php are both written and reloaded, so those rows pick
// their write by the POST body's quoted action. The "Otro día" route only expects the date field
// to be disabled.
std::vector<FilaEscritura> escriturasIndicadores() {
    return {
        FilaEscritura{
            "Reporte Semanal · Registrar Retiro",
            "indicadores/retiros_crud.php",
            prepararSemanal,
            registrarRetiro,
            {
                {"Registrar Retiro otra vez", registrarRetiro},
                {"Eliminar un retiro", eliminarRetiro},
            },
            {"indicadores/reporte_semanal.php"},
        }.ofrecidaPor({QStringLiteral("Registrar Retiro"), QStringLiteral("Guardar")}),
        FilaEscritura{
            "Reporte Semanal · Eliminar retiro",
            "indicadores/retiros_crud.php",
            prepararSemanal,
            eliminarRetiro,
            {
                {"Eliminar otra vez", eliminarRetiro},
                {"Registrar Retiro", registrarRetiro},
            },
            {"indicadores/reporte_semanal.php"},
        }.ofrecidaPor({QStringLiteral("Eliminar retiro de L 20,000.00"), QStringLiteral("Eliminar")}),
        FilaEscritura{
            "Ingresar Registro · Guardar Registro",
            "indicadores/registros_crud.php",
            prepararRegistro,
            [](MesaEscrituras &m) { pantalla<IngresarRegistroScreen>(m)->botonGuardar()->click(); },
            {
                {"Guardar otra vez",
                 [](MesaEscrituras &m) { clic(pantalla<IngresarRegistroScreen>(m)->botonGuardar()); }},
                {"Otro día",
                 [](MesaEscrituras &m) { EXPECT_FALSE(pantalla<IngresarRegistroScreen>(m)->campoFecha()->isEnabled()); }},
            },
            {"indicadores/registros_crud.php"},
            posteaCon("\"guardar\""),
        }.ofrecidaPor({QStringLiteral("Guardar Registro")}),
        FilaEscritura{
            "Ubicaciones · Nueva Ubicación · Guardar",
            "indicadores/ubicaciones_crud.php",
            prepararUbicaciones,
            nuevaUbicacion,
            {
                {"Nueva Ubicación otra vez", nuevaUbicacion},
                {"Nueva Ubicación en la barra", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Nueva Ubicación")); }},
            },
            {"indicadores/ubicaciones_crud.php"},
            posteaCon("\"crear\""),
        }.ofrecidaPor({QStringLiteral("Nueva Ubicación"), QStringLiteral("Guardar")}),
        FilaEscritura{
            "Ubicaciones · Editar · Guardar",
            "indicadores/ubicaciones_crud.php",
            prepararUbicaciones,
            editarUbicacion,
            {
                {"Editar otra vez", editarUbicacion},
                {"Nueva Ubicación en la barra", [](MesaEscrituras &m) { m.pulsar(QStringLiteral("Nueva Ubicación")); }},
            },
            {"indicadores/ubicaciones_crud.php"},
            posteaCon("\"editar\""),
        }.ofrecidaPor({QStringLiteral("Editar Tavendra Norte"), QStringLiteral("Guardar")}),
        FilaEscritura{
            "Ubicaciones · Eliminar",
            "indicadores/ubicaciones_crud.php",
            prepararUbicaciones,
            eliminarUbicacion,
            {
                {"Eliminar otra vez", eliminarUbicacion},
            },
            {"indicadores/ubicaciones_crud.php"},
            posteaCon("\"eliminar\""),
        }.ofrecidaPor({QStringLiteral("Eliminar Tavendra Norte"), QStringLiteral("Eliminar")}),
    };
}
