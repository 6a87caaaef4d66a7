/*
 * Factory functions that each build one screen or dialog with `new` and return it, so a caller can
 * open a destination by name without including its header. Nothing here keeps a pointer to the
 * object it builds. The four per-draw cash dialogs also go through conRecarga, which gives the
 * caller's reload to the new dialog before it is returned. The result is then ready to be shown.
 */
#include "shell/Rutas.h"

#include "almacen/AlmacenMenuScreen.h"
#include "afiliados/CoordinadoresVendedoresScreen.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "afiliados/RegistroVentasScreen.h"
#include "afiliados/VendedoresAmbulantesMenuScreen.h"
#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "ahorros/AhorroIndividualScreen.h"
#include "ahorros/AhorrosGlobalesScreen.h"
#include "ahorros/DialogoRetiroAhorro.h"
#include "ahorros/DialogosAjustesRetiro.h"
#include "ahorros/ReportesPrestamosIndependientesScreen.h"
#include "ahorros/ReportesPrestamosScreen.h"
#include "caja/CajaDelDiaScreen.h"
#include "indicadores/IndicadoresMenuScreen.h"
#include "reportes/ReportePVScreen.h"
#include "reportes/ReporteAhorrosScreen.h"
#include "reportes/ReportesScreen.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"
#include "shell/LoginScreen.h"
#include "shell/Navegador.h"
#include "shell/QuimoraMenuScreen.h"
#include "sorteos/LotterySettingsScreen.h"
#include "sorteos/PagarPremiosScreen.h"
#include "sorteos/RegistrarSorteoScreen.h"
#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/ListaPuntosVentaScreen.h"
#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "ventas/ClientesScreen.h"
#include "ventas/MainLotteryScreen.h"
#include "ventas/NumerosPopularesScreen.h"
#include "ventas/VentasDelDiaScreen.h"

#include <QLayout>
#include <QPushButton>

namespace Rutas {

Pantalla *loginScreen(AppFlavor flavor) { return new LoginScreen(flavor); }
Pantalla *quimoraMenuScreen(const UserModel &user) { return new QuimoraMenuScreen(user); }

Pantalla *vendedoresAmbulantesMenuScreen(const UserModel &user) { return new VendedoresAmbulantesMenuScreen(user); }
Pantalla *indicadoresMenuScreen(const UserModel &user, AppFlavor flavor) { return new IndicadoresMenuScreen(user, flavor); }
Pantalla *indicadoresAppMenuScreen(const UserModel &user) { return new IndicadoresAppMenuScreen(user); }

Pantalla *almacenMenuScreen(const UserModel &user) { return new AlmacenMenuScreen(user); }

Pantalla *ventasDelDiaScreen(const UserModel &user) { return new VentasDelDiaScreen(user); }
Pantalla *registrarSorteoScreen(const UserModel &user) { return new RegistrarSorteoScreen(user); }
Pantalla *numerosPopularesScreen(const UserModel &user) { return new NumerosPopularesScreen(user); }
Pantalla *reportesScreen() { return new ReportesScreen(); }
Pantalla *reportePVScreen(const UserModel &user) { return new ReportePVScreen(user); }
Pantalla *pagarPremiosScreen(const UserModel &user) { return new PagarPremiosScreen(user); }
Pantalla *cajaDelDiaScreen(const UserModel &user) { return new CajaDelDiaScreen(user); }
Pantalla *reporteAhorrosScreen(const UserModel &user) { return new ReporteAhorrosScreen(user); }
// Both values are set only after the constructor has returned, so the screen cannot read these
// properties while it is being built.
Pantalla *resumenPuntoVentaScreen(const UserModel &user, qint64 puntoVentaId, const QString &puntoVentaNombre) {
    Pantalla *p = new ResumenPuntoVentaScreen(user, puntoVentaId, puntoVentaNombre);
    // The point of sale it was opened for, readable from outside.
    p->setProperty("puntoVentaId", puntoVentaId);
    // The name is stored as a QString inside a QVariant. A reader needs
    // `property("puntoVentaNombre").toString()`.
    p->setProperty("puntoVentaNombre", puntoVentaNombre);
    return p;
}
Pantalla *reportesPrestamosIndependientesScreen(const UserModel &user) {
    return new ReportesPrestamosIndependientesScreen(user);
}
Pantalla *ahorroIndependienteDetalleScreen(const UserModel &user, qint64 idusuario, const QString &vendedor,
                                           double ahorroSemanal, int anio) {
    return new AhorroIndependienteDetalleScreen(user, idusuario, vendedor, ahorroSemanal, anio);
}
// Unlike the per-draw dialogs below, this one takes no Recarga; the parent is handed on to the
// dialog as given.
QDialog *dialogoRetiroAhorro(qint64 idusuario, const QString &vendedor, double saldoDisponible, qint64 registradoPor,
                             QWidget *parent) {
    return new DialogoRetiroAhorro(idusuario, vendedor, saldoDisponible, registradoPor, parent);
}
Pantalla *lotterySettingsScreen() { return new LotterySettingsScreen; }
Pantalla *clientesScreen(const UserModel &user) { return new ClientesScreen(user); }
Pantalla *listaPuntosVentaScreen() { return new ListaPuntosVentaScreen(); }
// The optional comes in by value and is moved on, so this function adds no copy of its own.
// std::nullopt, the default in the header, opens the form for a new point.
Pantalla *crearPuntoVentaScreen(std::optional<PuntoVenta> puntoVenta) { return new CrearPuntoVentaScreen(std::move(puntoVenta)); }

Pantalla *coordinadoresVendedoresScreen() { return new CoordinadoresVendedoresScreen(); }
Pantalla *registroVentasScreen() { return new RegistroVentasScreen(); }
Pantalla *planillasSemananalesScreen() { return new PlanillasSemanalesScreen(); }
Pantalla *ahorroIndividualScreen(const UserModel &user) { return new AhorroIndividualScreen(user); }
Pantalla *ahorrosGlobalesScreen(const UserModel &user) { return new AhorrosGlobalesScreen(user); }
Pantalla *reportesPrestamosScreen(const UserModel &user) { return new ReportesPrestamosScreen(user); }
Pantalla *resumenCoordinadoresScreen(const UserModel &user) { return new ResumenCoordinadoresScreen(user); }
Pantalla *listaUsuariosScreen() { return new ListaUsuariosScreen(); }
Pantalla *crearUsuarioScreen() { return new CrearUsuarioScreen(); }

// This is the one factory that returns a plain QWidget and takes a parent, because the menu hosts
// it inside a tab rather than navigating to it.
QWidget *mainLotteryScreen(const UserModel &user, QWidget *parent) { return new MainLotteryScreen(user, parent); }

namespace {

// D can be any dialog type with a `recargarCon(Recarga)` method that converts to QDialog*. The
// reload is moved into the dialog before the pointer is returned, so the caller gets a dialog that
// is ready to show. An empty Recarga, the header's default `{}`, is passed on unchanged.
template<typename D>
QDialog *conRecarga(D *d, Recarga recarga) {
    d->recargarCon(std::move(recarga));
    return d;
}

}  // namespace

// This one and the next are for a coordinator's draw, with `caja` as the draw's cash. Each builds
// the dialog with the given parent and then attaches the reload.
QDialog *dialogoAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, const QString &fecha, const QString &hora,
                             const QString &nombreSorteo, double caja, QWidget *parent, Recarga recarga) {
    return conRecarga(new ahorros::DialogoAjusteRetiro(coordinadorId, sorteoId, fecha, hora, nombreSorteo, caja, parent),
                      std::move(recarga));
}

QDialog *dialogoVerAjustesRetiros(qint64 coordinadorId, qint64 sorteoId, const QString &fecha, const QString &hora,
                                  const QString &nombreSorteo, QWidget *parent, Recarga recarga) {
    return conRecarga(new ahorros::DialogoVerAjustesRetiros(coordinadorId, sorteoId, fecha, hora, nombreSorteo, parent),
                      std::move(recarga));
}

// This one and the next are for an independent vendor's draw, keyed by vendedorId, with
// `cajaAcumulada` in place of a coordinator's `caja`. The reload is attached the same way.
QDialog *dialogoAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId, const QString &fecha,
                                          const QString &sorteoHora, const QString &sorteoNombre,
                                          double cajaAcumulada, QWidget *parent, Recarga recarga) {
    return conRecarga(new ahorros::DialogoAjusteRetiroIndependiente(vendedorId, sorteoId, fecha, sorteoHora,
                                                                    sorteoNombre, cajaAcumulada, parent),
                      std::move(recarga));
}

QDialog *dialogoVerAjustesRetirosIndependiente(qint64 vendedorId, qint64 sorteoId, const QString &fecha,
                                               const QString &sorteoHora, const QString &sorteoNombre,
                                               QWidget *parent, Recarga recarga) {
    return conRecarga(new ahorros::DialogoVerAjustesRetirosIndependiente(vendedorId, sorteoId, fecha, sorteoHora,
                                                                         sorteoNombre, parent),
                      std::move(recarga));
}

}  // namespace Rutas
