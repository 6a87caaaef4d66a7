#include "shell/Rutas.h"

#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "afiliados/RegistroVentasScreen.h"
#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "caja/CajaDelDiaScreen.h"
#include "reportes/ReportePVScreen.h"
#include "reportes/ReportesScreen.h"
#include "shell/LoginScreen.h"
#include "shell/PantallaPendiente.h"
#include "shell/QuimoraMenuScreen.h"
#include "sorteos/LotterySettingsScreen.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"
#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/ListaPuntosVentaScreen.h"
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
Pantalla *registrarSorteoScreen(const UserModel &user) { return new RegistrarSorteoScreen(user); }
Pantalla *numerosPopularesScreen(const UserModel &user) { return new NumerosPopularesScreen(user); }
Pantalla *reportesScreen() { return new ReportesScreen(); }
Pantalla *reportePVScreen(const UserModel &user) { return new ReportePVScreen(user); }
Pantalla *pagarPremiosScreen(const UserModel &user) { return new PagarPremiosScreen(user); }
Pantalla *cajaDelDiaScreen(const UserModel &user) { return new CajaDelDiaScreen(user); }
Pantalla *reporteAhorrosScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("ReporteAhorrosScreen"), QStringLiteral("Reporte de Ahorros - Independientes"));
}
Pantalla *resumenPuntoVentaScreen(const UserModel &, qint64 puntoVentaId, const QString &puntoVentaNombre) {
    Pantalla *p = new PantallaPendiente(QStringLiteral("ResumenPuntoVentaScreen"), QStringLiteral("Resumen - ") + puntoVentaNombre);
    // The point of sale it was opened for, readable from outside.
    p->setProperty("puntoVentaId", puntoVentaId);
    p->setProperty("puntoVentaNombre", puntoVentaNombre);
    return p;
}
Pantalla *reportesPrestamosIndependientesScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("ReportesPrestamosIndependientesScreen"),
                                 QStringLiteral("Préstamos - Vendedores Independientes"));
}
Pantalla *lotterySettingsScreen() { return new LotterySettingsScreen; }
Pantalla *clientesScreen(const UserModel &user) { return new ClientesScreen(user); }
Pantalla *listaPuntosVentaScreen() { return new ListaPuntosVentaScreen(); }
Pantalla *crearPuntoVentaScreen(std::optional<PuntoVenta> puntoVenta) { return new CrearPuntoVentaScreen(std::move(puntoVenta)); }

Pantalla *coordinadoresVendedoresScreen() { return new CoordinadoresVendedoresScreen(); }
Pantalla *registroVentasScreen() { return new RegistroVentasScreen(); }
Pantalla *planillasSemananalesScreen() { return new PlanillasSemanalesScreen(); }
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
Pantalla *listaUsuariosScreen() {
    return new PantallaPendiente(QStringLiteral("ListaUsuariosScreen"), QStringLiteral("Gestión de Usuarios"));
}
Pantalla *crearUsuarioScreen() {
    return new PantallaPendiente(QStringLiteral("CrearUsuarioScreen"), QStringLiteral("Crear Usuario"));
}

QWidget *mainLotteryScreen(const UserModel &user, QWidget *parent) { return new MainLotteryScreen(user, parent); }

}  // namespace Rutas
