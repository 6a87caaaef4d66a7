#include "shell/Rutas.h"

#include "shell/LoginScreen.h"
#include "shell/PantallaPendiente.h"
#include "shell/QuimoraMenuScreen.h"
#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "ventas/ClientesScreen.h"
#include "ventas/MainLotteryScreen.h"
#include "ventas/NumerosPopularesScreen.h"
#include "ventas/VentasDelDiaScreen.h"

namespace Rutas {

Pantalla *loginScreen(AppFlavor flavor) { return new LoginScreen(flavor); }
Pantalla *quimoraMenuScreen(const UserModel &user) { return new QuimoraMenuScreen(user); }

Pantalla *vendedoresAmbulantesMenuScreen(const UserModel &) {
    return new PantallaPendiente(QStringLiteral("VendedoresAmbulantesMenuScreen"), QStringLiteral("Vendedores ambulantes"));
}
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
Pantalla *listaUsuariosScreen() { return new ListaUsuariosScreen(); }
Pantalla *crearUsuarioScreen() { return new CrearUsuarioScreen(); }

QWidget *mainLotteryScreen(const UserModel &user, QWidget *parent) { return new MainLotteryScreen(user, parent); }

}  // namespace Rutas
