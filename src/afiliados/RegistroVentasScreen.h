#pragma once
// The sales registry: a coordinator, one vendor of the team and a day; that
// vendor's sales of the day as cards with the day's summary; and the
// registration, correction and deletion of sales.

#include "afiliados/RegistrosVentas.h"
#include "platform/Reloj.h"
#include "registros/Registros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>

#include <optional>

class Escritura;

class ListaTarjetas;
class Progreso;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
struct FilaTarjeta;

namespace afiliados {
FilaTarjeta filaVenta(const VentaVendedorAfiliado &v);
enum class DisposicionRegistro { Escritorio, Tableta, Estrecha };
DisposicionRegistro disposicionRegistro(int ancho);
}  // namespace afiliados

class RegistroVentasScreen : public Pantalla {
    Q_OBJECT
public:
    explicit RegistroVentasScreen(QWidget *parent = nullptr);

    const QList<Coordinador> &coordinadores() const { return coordinadores_; }
    const QList<VendedorAfiliado> &vendedores() const { return vendedores_; }
    const QList<HorarioSorteo> &horarios() const { return horarios_; }
    const QList<afiliados::VentaVendedorAfiliado> &ventas() const { return ventas_; }
    const std::optional<Coordinador> &coordinadorSeleccionado() const { return coordinadorSel_; }
    const std::optional<VendedorAfiliado> &vendedorSeleccionado() const { return vendedorSel_; }
    const std::optional<afiliados::ResumenVentas> &resumen() const { return resumen_; }
    QDateTime fechaSeleccionada() const { return fecha_; }
    bool cargandoCoordinadores() const { return cargandoCoordinadores_; }
    bool cargandoVendedores() const { return cargandoVendedores_; }
    bool cargandoVentas() const { return cargandoVentas_; }
    afiliados::DisposicionRegistro disposicion() const { return disposicion_; }
    // The error of the current selection's last failed load, shown in place of
    // the empty text until a load succeeds.
    const QString &errorVendedores() const { return errorVendedores_; }
    const QString &errorVentas() const { return errorVentas_; }

    QCoro::Task<> cargarDatosIniciales();
    QCoro::Task<> cargarCoordinadores();
    QCoro::Task<> cargarVendedores();
    QCoro::Task<> cargarHorariosSorteo();
    QCoro::Task<> cargarVentas();
    QCoro::Task<> _seleccionarFecha();
    QCoro::Task<> confirmarEliminarVenta(afiliados::VentaVendedorAfiliado venta);
    QCoro::Task<> mostrarDialogoRegistroVenta(std::optional<afiliados::VentaVendedorAfiliado> venta = {});

    void seleccionarCoordinador(int indice);
    void seleccionarVendedor(int indice);
    // A day chosen in the picker (the picker's answer).
    void cambiarFecha(const QDate &dia);
    // A write's reply that carries the vendor's new balance and block: the
    // vendor of the write takes both, in place.
    void actualizarVendedor(const servidor::Json &respuesta, qint64 vendedorId);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _actualizar();
    void _actualizarDisposicion();
    void _colocarBoton();
    void _menuVenta(int fila, const QPoint &donde);
    QWidget *_buildPanelFiltros(int ancho);
    QWidget *_buildFiltrosMobile();
    QWidget *_buildPanelVentas();
    void _rellenarCombos();

    QList<Coordinador> coordinadores_;
    QList<VendedorAfiliado> vendedores_;
    QList<HorarioSorteo> horarios_;
    QList<afiliados::VentaVendedorAfiliado> ventas_;
    std::optional<Coordinador> coordinadorSel_;
    std::optional<VendedorAfiliado> vendedorSel_;
    QDateTime fecha_ = reloj::ahora();
    std::optional<afiliados::ResumenVentas> resumen_;
    bool cargandoCoordinadores_ = false;
    bool cargandoVendedores_ = false;
    bool cargandoVentas_ = false;
    QString errorVendedores_;
    QString errorVentas_;
    quint64 cargaCoordinadores_ = 0, cargaVendedores_ = 0, cargaVentas_ = 0, cargaHorarios_ = 0;
    afiliados::DisposicionRegistro disposicion_ = afiliados::DisposicionRegistro::Escritorio;

    // Wide layouts' filter panel.
    QWidget *panelFiltros_ = nullptr;
    QPushButton *fechaAncha_ = nullptr;
    QStackedWidget *seccionCoordinador_ = nullptr;
    QComboBox *comboCoordinador_ = nullptr;
    QStackedWidget *seccionVendedor_ = nullptr;
    QComboBox *comboVendedor_ = nullptr;
    QLabel *notaVendedores_ = nullptr;
    QFrame *tarjetaResumen_ = nullptr;
    QGridLayout *filasResumen_ = nullptr;
    // Narrow layout's compact filters.
    QWidget *filtrosMobile_ = nullptr;
    QPushButton *fechaEstrecha_ = nullptr;
    QWidget *bloqueCoordinadorMobile_ = nullptr;
    QComboBox *comboCoordinadorMobile_ = nullptr;
    QWidget *bloqueVendedorMobile_ = nullptr;
    QComboBox *comboVendedorMobile_ = nullptr;
    QFrame *divisor_ = nullptr;
    // Sales panel.
    QLabel *fechaVentas_ = nullptr;
    QStackedWidget *pilaVentas_ = nullptr;
    QLabel *vacioVentas_ = nullptr;
    QLabel *vacioVentas2_ = nullptr;
    ListaTarjetas *listaVentas_ = nullptr;
    QPushButton *nuevaVenta_ = nullptr;
    QWidget *cuerpo_ = nullptr;
    Escritura *escritura_ = nullptr;  // a sale's creation, edit or deletion
};
