#pragma once
// "Caja del Día": the day cash box of one user. A seller sees his own box
// and opens it; an administrator or a data-entry clerk picks a point of sale
// and one of its users, posts deposits and withdrawals into that box and
// closes it with an optional count. The box on screen always belongs to the
// shown user: a reply for a user no longer shown is dropped, and figures of
// one user are never shown under another's name.

#include "caja/EntregasDatos.h"
#include "caja/ModeloCaja.h"
#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>

#include <QSet>

#include <optional>

class QComboBox;
class Escritura;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QBoxLayout;

namespace caja {
class DialogoMovimiento;
class EntregasTab;
}

class CajaDelDiaScreen : public Pantalla {
    Q_OBJECT
public:
    explicit CajaDelDiaScreen(const UserModel &user, QWidget *parent = nullptr);

    // Roles of the logged-in user.
    bool esAdmin() const { return roles_.esAdmin; }
    bool esDigitador() const { return roles_.esDigitador; }
    bool esCoordinador() const { return roles_.esCoordinador; }
    bool puedeGestionarCaja() const { return roles_.puedeGestionarCaja(); }
    bool puedeOperarCaja() const { return puedeGestionarCaja(); }
    bool puedeRegistrarEntregas() const { return puedeGestionarCaja(); }
    // The screen works for an independent vendor: the selected point of
    // sale's mark, else the logged-in user's own.
    bool _esVendedorIndependiente() const;

    // Window width classes: below 600, 600 to below 1200, 1200 or more.
    enum class Anchura { Movil, Tableta, Escritorio };
    Anchura anchura() const { return anchura_; }

    // The state the tab shows.
    bool cargando() const;
    std::optional<qint64> usuarioSeleccionadoId() const { return usuarioSeleccionadoId_; }
    bool cajaAbierta() const { return cajaAbierta_; }
    const caja::DatosCaja &datosCaja() const { return datosCaja_; }
    const QList<caja::Movimiento> &movimientos() const { return movimientos_; }
    const QList<PuntoVenta> &puntosVenta() const { return puntosVenta_; }
    const std::optional<PuntoVenta> &puntoVentaSeleccionado() const { return puntoVentaSeleccionado_; }
    const QList<servidor::Json> &usuariosPuntoVenta() const { return usuariosPuntoVenta_; }
    const std::optional<servidor::Json> &usuarioSeleccionado() const { return usuarioSeleccionado_; }
    const QList<HorarioSorteo> &sorteos() const { return sorteos_; }
    const std::optional<HorarioSorteo> &sorteoSeleccionado() const { return sorteoSeleccionado_; }
    QTabWidget *pestanas() const { return pestanas_; }
    const UserModel &usuario() const { return user_; }

    // The independent vendor's period and the delivery form's draw.
    const QList<entregas::EntregaDiaria> &entregas() const { return entregas_; }
    const entregas::TotalesEntregas &totales() const { return totales_; }
    const entregas::DatosSorteo &datosSorteo() const { return datosSorteo_; }
    bool esAutomatico() const { return esAutomatico_; }
    bool cobraComision() const { return cobraComision_; }
    bool esIndependiente() const { return esIndependiente_; }
    bool cargandoEntregas() const { return cargandoPeriodo_ || escriturasEntregas_ > 0; }
    const QDateTime &fechaSeleccionada() const { return fechaSeleccionada_; }
    caja::EntregasTab *entregasTab() const { return entregasTab_; }
    // What the widgets of the deliveries tab are given.
    entregas::ContextoEntregas contextoEntregas() const;

    QCoro::Task<> _cargarEntregasSemana();
    QCoro::Task<> _recargarEntregasSemana();
    QCoro::Task<> _cargarDatosSorteo();
    // The form, as a user works it.
    void _elegirSorteo(int indice);
    void _elegirFecha(const QDate &dia);
    QCoro::Task<> _elegirFechaConSelector();
    QCoro::Task<> _exportarEntregasAExcel();
    void _cambiarCobraComision(bool valor);
    void _recalcularDebeEntregar();
    double _calcularComisionSorteo() const;
    QCoro::Task<> _registrarEntregaDiaria();
    // A write of the tab's widgets: the busy flag, then the reloads and the message.
    void _iniciarEscrituraEntregas();
    QCoro::Task<> _terminarEscrituraEntregas(entregas::FinCambio fin);
    // Both, with the reloads and no message: a per-draw dialog's change.
    QCoro::Task<> _recargarEntregasTrasDialogo();

    // Loads the shown user's box; a reply that cannot be read is kept in
    // fallaCargaCaja_ and, when `avisarFalla`, shown.
    QCoro::Task<> _cargarDatosCaja(bool avisarFalla = true);
    // The pickers, as a user works them.
    void _elegirPuntoVenta(int indice);
    void _elegirUsuario(int indice);
    QCoro::Task<> _abrirCaja();
    void _mostrarModalTransaccion(const QString &tipo);
    QCoro::Task<> _cerrarCaja();
    QCoro::Task<> _mostrarDialogoOtorgarPrestamoIndependiente();

    // The writes of the screen, for the tests to look at.
    Escritura *escrituraApertura() const { return apertura_; }
    Escritura *escrituraEntrega() const { return entrega_; }

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QCoro::Task<> _inicializarApp();
    QCoro::Task<> _inicializarDatos();
    QCoro::Task<> _cargarSorteosYSeleccionarPrimero();
    QCoro::Task<> _cargarSorteos();
    QCoro::Task<> _cargarPuntosVenta();
    QCoro::Task<> _cargarUsuariosPuntoVenta(qint64 puntoVentaId);
    QCoro::Task<> _abrirCajaNormal();
    QCoro::Task<> _mostrarDialogoAperturaCajaIndependiente();
    QCoro::Task<> _ejecutarAperturaCajaIndependiente(QDate fechaFinal, QDate fechaInicial, HorarioSorteo sorteoFinal,
                                                     HorarioSorteo sorteoInicial, double montoInicial);
    QCoro::Task<> _actualizarSaldoIndependiente();
    void _sincronizarDatosConEntregas();
    QCoro::Task<> _autoRegistrarComision();
    void _limpiarMontosManuales();
    void _alCambiarPestana(int indice);
    QCoro::Task<> _procesarTransaccion(QString tipo, caja::DialogoMovimiento *dialogo);
    QCoro::Task<> _ejecutarCierreCaja(std::optional<double> conteo, QString observaciones);
    void _refrescar();
    // The writes' figures are loaded, as the state now says.
    void _actualizarDatosListos();
    // The text of a failed write; one that may have been stored says to
    // check before repeating it (its write reloaded the box already).
    QString _textoFallaEscritura(const servidor::Json &respuesta);

    // Makes `id` the shown user; a different user starts from an empty box.
    void _fijarUsuarioMostrado(std::optional<qint64> id);
    QString _nombreMostrado() const;
    qint64 _puntoVentaParaEnvio() const;

    QWidget *_buildSelectoresAdmin(QWidget *padre);
    QWidget *_buildHeaderCard(QWidget *padre);
    QWidget *_buildAperturaCard(QWidget *padre);
    QWidget *_buildAccionesCard(QWidget *padre);
    QWidget *_buildResumenCard(QWidget *padre);
    QWidget *_buildBalanceCard(QWidget *padre);
    QWidget *_buildTransactionHistory(QWidget *padre);
    void _colocarTarjetas();
    void _buildTransactionTable();
    void _buildTransactionList();
    void _anchosTabla();
    void _actualizarVista();
    void _actualizarMovimientos();

    UserModel user_;
    caja::RolesCaja roles_;
    Anchura anchura_ = Anchura::Escritorio;

    // The state of the box screen.
    std::optional<qint64> usuarioSeleccionadoId_;
    QList<PuntoVenta> puntosVenta_;
    std::optional<PuntoVenta> puntoVentaSeleccionado_;
    QList<servidor::Json> usuariosPuntoVenta_;
    std::optional<servidor::Json> usuarioSeleccionado_;
    bool cajaAbierta_ = false;
    caja::DatosCaja datosCaja_;
    QList<caja::Movimiento> movimientos_;
    QList<HorarioSorteo> sorteos_;
    std::optional<HorarioSorteo> sorteoSeleccionado_;
    QDateTime fechaSeleccionada_;
    // The independent vendors' period: declared here, filled by its deliveries.
    servidor::Json datosSorteo_ = servidor::Json{{"totalVendido", 0.0}, {"totalPremios", 0.0}, {"debeEntregar", 0.0}};
    bool esAutomatico_ = true;
    bool cobraComision_ = false;
    bool esIndependiente_ = false;
    QList<servidor::Json> entregas_;
    servidor::Json totales_ = servidor::Json::object();
    // What keeps the deliveries tab waiting: the period load started last,
    // and the writes of the tab still running.
    int cargaEntregas_ = 0;
    bool cargandoPeriodo_ = false;
    // The box load started last waits for the period load that overtook its
    // own: the day box takes that one's totals.
    bool cajaEsperaPeriodo_ = false;
    int escriturasEntregas_ = 0;
    // The delivery writes among them: they hold the pickers on their vendor.
    int entregasEnviandose_ = 0;
    // The draw-data load started last keeps the box tab waiting.
    int cargaSorteo_ = 0;
    bool cargandoSorteo_ = false;
    // Automatic commissions on their way, by vendor, draw and day.
    QSet<QString> comisionesEnCurso_;
    // The shown vendor's period rows are the server's, read by the load
    // started last: an automatic commission is only recorded against them.
    bool periodoConocido_ = false;
    // The form's draw figures are those of its vendor, draw and day.
    bool sorteoListo_ = false;
    // An opening is being prepared (its draw schedules load, its period
    // dialog shows): Abrir Caja starts nothing meanwhile.
    bool preparandoApertura_ = false;
    // The texts of the movement dialog outlive it until a posting succeeds.
    QString montoMovimiento_;
    QString conceptoMovimiento_;

    // What keeps the tab waiting: each kind of load by its latest request.
    bool cargandoPuntos_ = false;
    int cargaUsuarios_ = 0;
    bool cargandoUsuarios_ = false;
    int cargaCaja_ = 0;
    bool cargandoCaja_ = false;
    // Why the latest load of the box could not be read; empty when it could.
    QString fallaCargaCaja_;
    bool iniciado_ = false;

    QTabWidget *pestanas_ = nullptr;
    QStackedWidget *cajaActual_ = nullptr;
    QScrollArea *desplazamiento_ = nullptr;
    QWidget *columnaContenido_ = nullptr;
    QVBoxLayout *pila_ = nullptr;
    QGridLayout *rejilla_ = nullptr;
    QWidget *tarjetaApertura_ = nullptr;
    QWidget *tarjetaAcciones_ = nullptr;
    QWidget *tarjetaResumen_ = nullptr;
    QWidget *tarjetaBalance_ = nullptr;
    QBoxLayout *filaSelectores_ = nullptr;
    QComboBox *comboPuntoVenta_ = nullptr;
    QComboBox *comboUsuario_ = nullptr;
    QLabel *tituloCabecera_ = nullptr;
    QLabel *fechaHoy_ = nullptr;
    QLabel *vendedor_ = nullptr;
    QLabel *estado_ = nullptr;
    QLabel *estadoIcono_ = nullptr;
    QStackedWidget *caraApertura_ = nullptr;
    QLabel *horaApertura_ = nullptr;
    QLabel *montoInicial_ = nullptr;
    QLabel *saldoActual_ = nullptr;
    QLineEdit *montoApertura_ = nullptr;
    QPushButton *abrirCaja_ = nullptr;
    QLabel *notaSoloAdmin_ = nullptr;
    QLabel *notaPlanilla_ = nullptr;
    Escritura *movimiento_ = nullptr;  // deposits and withdrawals
    Escritura *apertura_ = nullptr;    // the opening, with or without a sales period
    Escritura *cierre_ = nullptr;
    Escritura *otorgamiento_ = nullptr;  // the loan grant
    Escritura *entrega_ = nullptr;     // the delivery form's record
    Escritura *comision_ = nullptr;    // the automatic commission record
    QPushButton *depositar_ = nullptr;
    QPushButton *retirar_ = nullptr;
    QPushButton *cerrar_ = nullptr;
    QPushButton *prestamo_ = nullptr;
    QPushButton *resumenPv_ = nullptr;
    QLabel *vendido_ = nullptr;
    QLabel *premios_ = nullptr;
    QLabel *retiros_ = nullptr;
    QLabel *depositos_ = nullptr;
    QLabel *balanceNeto_ = nullptr;
    QPushButton *reporteAhorros_ = nullptr;
    QPushButton *reportePrestamos_ = nullptr;
    QStackedWidget *areaMovimientos_ = nullptr;
    QTableWidget *tablaMovimientos_ = nullptr;
    QWidget *listaMovimientos_ = nullptr;
    caja::EntregasTab *entregasTab_ = nullptr;
    QWidget *tarjetaSelectores_ = nullptr;
};
