#include "shell/Rutas.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/RegistroVentasScreen.h"
#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "shell/LoginScreen.h"
#include "shell/PantallaPendiente.h"
#include "shell/QuimoraMenuScreen.h"
#include "ventas/ClientesScreen.h"
#include "ventas/MainLotteryScreen.h"
#include "ventas/NumerosPopularesScreen.h"
#include "ventas/VentasDelDiaScreen.h"

namespace Rutas {

Pantalla *loginScreen(AppFlavor flavor) { return new LoginScreen(flavor); }
Pantalla *quimoraMenuScreen(const UserModel &user) { return new QuimoraMenuScreen(user); }

Pantalla *vendedoresAmbulantesMenuScreen(const UserModel &user) { return new VendedoresAmbulantesMenuScreen(user); }
Pantalla *indicadoresMenuScreen(const UserModel &, AppFlavor flavor) {
    Pantalla *p = new PantallaPendiente(QStringLiteral("IndicadoresMenuScreen"), QStringLiteral("Indicadores"));
    // The flavour its log-out rebuilds the login with, readable from outside.
    p->setProperty("flavor", QVariant::fromValue(flavor));
    return p;
}
Pantalla *indicadoresAppMenuScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("IndicadoresAppMenuScreen"), QStringLiteral("Indicadores y almacén"));
}

Pantalla *ventasDelDiaScreen(const UserModel &user) { return new VentasDelDiaScreen(user); }
Pantalla *registrarSorteoScreen(const UserModel &) { return new PantallaPendiente(QStringLiteral("RegistrarSorteoScreen"), QStringLiteral("Registrar Sorteo")); }
Pantalla *numerosPopularesScreen(const UserModel &user) { return new NumerosPopularesScreen(user); }
Pantalla *reportesScreen() { return new PantallaPendiente(QStringLiteral("ReportesScreen"), QStringLiteral("Reportes")); }
Pantalla *reportePVScreen(const UserModel &) { return new PantallaPendiente(QStringLiteral("ReportePVScreen"), QStringLiteral("Numeros vendidos")); }
Pantalla *pagarPremiosScreen(const UserModel &) { return new PantallaPendiente(QStringLiteral("PagarPremiosScreen"), QStringLiteral("Clientes Ganadores")); }
Pantalla *cajaDelDiaScreen(const UserModel &) { return new PantallaPendiente(QStringLiteral("CajaDelDiaScreen"), QStringLiteral("Caja del Día")); }
Pantalla *lotterySettingsScreen() { return new PantallaPendiente(QStringLiteral("LotterySettingsScreen"), QStringLiteral("Configuración")); }
Pantalla *clientesScreen(const UserModel &user) { return new ClientesScreen(user); }

Pantalla *coordinadoresVendedoresScreen() { return new CoordinadoresVendedoresScreen(); }
Pantalla *registroVentasScreen() { return new RegistroVentasScreen(); }
Pantalla *planillasSemananalesScreen() {
    return new PantallaPendiente(QStringLiteral("PlanillasSemananalesScreen"), QStringLiteral("Planillas Semanales"));
}
Pantalla *ahorroIndividualScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("AhorroIndividualScreen"), QStringLiteral("Ahorro Individual"));
}
Pantalla *ahorrosGlobalesScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("AhorrosGlobalesScreen"), QStringLiteral("Ahorros Globales"));
}
Pantalla *reportesPrestamosScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("ReportesPrestamosScreen"), QStringLiteral("Reporte de Préstamos"));
}
Pantalla *resumenCoordinadoresScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("ResumenCoordinadoresScreen"), QStringLiteral("Resumen global"));
}

QWidget *mainLotteryScreen(const UserModel &user, QWidget *parent) { return new MainLotteryScreen(user, parent); }

}  // namespace Rutas
