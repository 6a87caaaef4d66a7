#pragma once
// The tickets sold on one day, narrowed by point of sale, draw and vendor,
// with the day's summary and a search by ticket number. Any ticket can be
// reprinted; the Master user can cancel one.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"
#include "ventas/BoletoV2.h"
#include "ventas/CartItem.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <optional>

class Escritura;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSortFilterProxyModel;
class QStackedWidget;
class FiltroVentas;
class VentasDelDiaDelegado;
class VentasDelDiaLista;
class VentasDelDiaModelo;

class VentasDelDiaScreen : public Pantalla {
    Q_OBJECT
public:
    explicit VentasDelDiaScreen(const UserModel &user, QWidget *parent = nullptr);

    // Roles on this screen: the Master user; an administrator ("administrador"
    // exactly, not the Master user); everyone else is a regular vendor.
    bool esMaster() const { return user_.esMaster(); }
    bool esVendedorRegular() const { return !esMaster() && user_.tipoUsuario != QLatin1String("administrador"); }

    // The last reply's tickets, and those the search leaves in sight.
    const VentasDelDiaModelo *modelo() const { return modelo_; }
    QSortFilterProxyModel *boletosFiltrados() const;
    VentasDelDiaLista *lista() const { return lista_; }
    // The first load runs; a day's-sales request is on its way.
    bool cargando() const { return cargando_; }
    bool consultaPendiente() const { return consultaPendiente_; }
    // Day's-sales loads still going on any screen, those overtaken by a newer
    // load or left by a closed screen included (their rows are still being
    // read off the window's thread): tests wait on it.
    static int cargasEnCurso();

    // The prize table the reprint keeps for later reprints.
    const ConfiguracionPremios &configuracionPremios() const { return configuracionPremios_; }
    bool configuracionCargada() const { return configuracionCargada_; }
    void guardarConfiguracionPremios(const ConfiguracionPremios &tabla);

    QCoro::Task<> _cargarVentas();
    QCoro::Task<> _anularBoleto(BoletoV2 boleto);
    QCoro::Task<> _reimprimirBoleto(BoletoV2 boleto);
    void _seleccionarFechaDia(const QDate &dia);

protected:
    void alMostrarPrimeraVez() override;

private:
    // A ticket's cancellation: the same ticket from the sale screen waits for it.
    Escritura *anulacion_ = nullptr;
    QCoro::Task<> _cargarDatosIniciales();
    QCoro::Task<> _cargarConfiguracionPremios();
    QCoro::Task<> _seleccionarFecha();
    void _filtrarBoletos(const QString &texto);
    void _mostrarError(const QString &texto);

    QWidget *_buildFiltrosResponsive();
    QWidget *_buildEstadisticasResumen();
    QWidget *_buildBuscadorBoleto();
    QWidget *_buildAreaLista();

    void _aplicarDatosIniciales();
    void _elegirPuntoVenta(int indice);
    void _llenarVendedores();
    void _actualizarResumen();
    void _actualizarAreaLista();
    void _verArea(const QRect &area);
    const BoletoV2 *_boletoPorId(qint64 id) const;

    UserModel user_;
    QList<PuntoVenta> puntosVenta_;
    QList<HorarioSorteo> horarios_;
    QList<Vendedor> vendedores_;
    QList<Vendedor> vendedoresFiltrados_;
    std::optional<PuntoVenta> puntoVentaSeleccionado_;
    std::optional<HorarioSorteo> horarioSeleccionado_;
    std::optional<Vendedor> vendedorSeleccionado_;
    QDateTime fechaSeleccionada_;
    bool cargando_ = false;
    ConfiguracionPremios configuracionPremios_;
    bool configuracionCargada_ = false;

    // The displayed day's-sales request: its number, and how it stands.
    int consultaVentas_ = 0;
    bool consultaPendiente_ = false;
    std::optional<QString> errorVentas_;

    VentasDelDiaModelo *modelo_;
    FiltroVentas *filtrados_;
    VentasDelDiaDelegado *delegado_;

    QStackedWidget *cuerpo_ = nullptr;
    QScrollArea *desplazamiento_ = nullptr;
    QComboBox *comboPuntoVenta_ = nullptr;
    QLineEdit *campoPuntoVenta_ = nullptr;
    QComboBox *comboVendedor_ = nullptr;
    QLineEdit *campoVendedor_ = nullptr;
    QComboBox *comboSorteo_ = nullptr;
    QLineEdit *campoFecha_ = nullptr;
    QLineEdit *busqueda_ = nullptr;
    QLabel *totalVendido_ = nullptr;
    QLabel *boletosVendidos_ = nullptr;
    QLabel *numerosJugados_ = nullptr;
    QLabel *promedio_ = nullptr;
    QStackedWidget *areaLista_ = nullptr;
    QWidget *tarjetaVacia_ = nullptr;
    QLabel *vacioTitulo_ = nullptr;
    QLabel *vacioDetalle_ = nullptr;
    QWidget *tarjetaError_ = nullptr;
    QLabel *errorTexto_ = nullptr;
    QWidget *progresoVentas_ = nullptr;
    VentasDelDiaLista *lista_ = nullptr;
};
