#pragma once
// Where each menu entry and each login route leads. One place to look up
// which screen a name opens.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Configuracion.h"

#include "widgets/Escritura.h"

#include <optional>

class Pantalla;
class QDialog;
class QWidget;

namespace Rutas {

Pantalla *loginScreen(AppFlavor flavor);
Pantalla *quimoraMenuScreen(const UserModel &user);
Pantalla *vendedoresAmbulantesMenuScreen(const UserModel &user);
Pantalla *indicadoresMenuScreen(const UserModel &user, AppFlavor flavor);
Pantalla *indicadoresAppMenuScreen(const UserModel &user);
// The warehouse menu, opened from the indicators application menu.
Pantalla *almacenMenuScreen(const UserModel &user);

Pantalla *ventasDelDiaScreen(const UserModel &user);
Pantalla *registrarSorteoScreen(const UserModel &user);
Pantalla *numerosPopularesScreen(const UserModel &user);
Pantalla *reportesScreen();
Pantalla *reportePVScreen(const UserModel &user);
Pantalla *pagarPremiosScreen(const UserModel &user);
Pantalla *cajaDelDiaScreen(const UserModel &user);
// Opened from the day box.
Pantalla *reporteAhorrosScreen(const UserModel &user);
Pantalla *resumenPuntoVentaScreen(const UserModel &user, qint64 puntoVentaId, const QString &puntoVentaNombre);
Pantalla *reportesPrestamosIndependientesScreen(const UserModel &user);
// One independent vendor's savings of a year, opened from the savings
// report. Its back arrow closes it with true when a change was stored while
// it was open (the report then reloads), with nothing otherwise.
Pantalla *ahorroIndependienteDetalleScreen(const UserModel &user, qint64 idusuario, const QString &vendedor,
                                           double ahorroSemanal, int anio);
// The withdrawal from an independent vendor's savings, to be shown with
// mostrarDialogo; it accepts once the withdrawal is registered.
QDialog *dialogoRetiroAhorro(qint64 idusuario, const QString &vendedor, double saldoDisponible, qint64 registradoPor,
                             QWidget *parent);
Pantalla *lotterySettingsScreen();
Pantalla *clientesScreen(const UserModel &user);
// The points of sale: their list, and the form without a record (a new
// point) or with one (editing it).
Pantalla *listaPuntosVentaScreen();
Pantalla *crearPuntoVentaScreen(std::optional<PuntoVenta> puntoVenta = std::nullopt);

// The screens of the street vendors' menu.
Pantalla *coordinadoresVendedoresScreen();
Pantalla *registroVentasScreen();
Pantalla *planillasSemananalesScreen();
Pantalla *ahorroIndividualScreen(const UserModel &user);
Pantalla *ahorrosGlobalesScreen(const UserModel &user);
Pantalla *reportesPrestamosScreen(const UserModel &user);
Pantalla *resumenCoordinadoresScreen(const UserModel &user);
// The administration of users and points of sale, opened from the settings.
Pantalla *listaUsuariosScreen();
Pantalla *crearUsuarioScreen();

// The sale screen that the lottery menu hosts in its "JUGAR" tab.
QWidget *mainLotteryScreen(const UserModel &user, QWidget *parent);

// The per-draw cash movement dialogs (open them with mostrarDialogo; they
// answer Accepted when the opener must reload the draw's cash): a
// coordinator's draw, from the payroll detail, and an independent vendor's
// draw, from the cash box. `recarga`, the opener's reload of the draw's
// cash, is run by the dialog's write after an unknown outcome, the write
// and its dialog held until it ends; the dialog then answers Rejected.
using Recarga = Escritura::Recarga;
QDialog *dialogoAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, const QString &fecha, const QString &hora,
                             const QString &nombreSorteo, double caja, QWidget *parent, Recarga recarga = {});
QDialog *dialogoVerAjustesRetiros(qint64 coordinadorId, qint64 sorteoId, const QString &fecha, const QString &hora,
                                  const QString &nombreSorteo, QWidget *parent, Recarga recarga = {});
QDialog *dialogoAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId, const QString &fecha,
                                          const QString &sorteoHora, const QString &sorteoNombre,
                                          double cajaAcumulada, QWidget *parent, Recarga recarga = {});
QDialog *dialogoVerAjustesRetirosIndependiente(qint64 vendedorId, qint64 sorteoId, const QString &fecha,
                                               const QString &sorteoHora, const QString &sorteoNombre,
                                               QWidget *parent, Recarga recarga = {});

}  // namespace Rutas
