#pragma once
// "Reportes Tavendra": one branch at a time, today's sales (summary, sales
// by hour, last invoices), the sales of a date range day by day, and the
// branch's own stock with low-stock marking. Each tab loads when it is
// shown; changing the branch clears all three.

#include "almacen/RegistrosAlmacen.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDate>

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace almacen {

// The hour bars: "14h", a track filled by total / the largest total, "L." + total.
class BarrasHora : public QWidget {
    Q_OBJECT
public:
    explicit BarrasHora(QList<VentaHora> horas, QColor acento, QWidget *parent = nullptr);
    // The filled share of each track, in order.
    QList<double> fracciones() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<VentaHora> horas_;
    QColor acento_;
};

// The sums of the four summary cards.
struct Resumen {
    double total = 0, efectivo = 0, transferencia = 0;
    qint64 facturas = 0;
};
// Today's "resumen" of a reply (an empty one when absent).
Resumen resumenDeHoy(const Json &datosHoy);
Resumen sumaDeRango(const QList<VentaDia> &dias);
// The stock the search text keeps: names only, case ignored, reply order.
QList<InsumoSucursalStock> filtrarStock(const QList<InsumoSucursalStock> &stock, const QString &filtro);

}  // namespace almacen

class SucursalReporteScreen : public Pantalla {
    Q_OBJECT
public:
    explicit SucursalReporteScreen(QWidget *parent = nullptr);

    enum Pestana { Hoy = 0, PorFecha = 1, Insumos = 2 };

    bool cargando() const { return cargando_; }
    bool esAnchaAhora() const;
    std::optional<almacen::Sucursal> sucursalSel() const { return sucursalSel_; }
    const std::optional<almacen::Json> &datosHoy() const { return datosHoy_; }
    const QList<almacen::VentaDia> &ventasRango() const { return ventasRango_; }
    const QList<almacen::InsumoSucursalStock> &insumosStock() const { return insumosStock_; }
    QDate desde() const { return desde_; }
    QDate hasta() const { return hasta_; }
    QTabBar *pestanas() const { return tabs_; }
    QComboBox *selectorSucursal() const { return sucursal_; }
    QLineEdit *busqueda() const { return busqueda_; }
    QPushButton *botonDesde() const { return botonDesde_; }
    QPushButton *botonHasta() const { return botonHasta_; }
    QToolButton *accionActualizar() const { return actualizar_; }
    // What each tab shows now: its centred text, or "" while it shows data or loads.
    QString textoDe(Pestana p) const;
    bool cargandoPestana(Pestana p) const;
    QWidget *contenidoHoy() const { return contenidoHoy_; }
    QWidget *contenidoRango() const { return contenidoRango_; }
    QTableView *tablaRango() const { return tablaRango_; }
    QListView *listaRango() const { return listaRango_; }
    QTableView *tablaStock() const { return tablaStock_; }
    QListView *listaStock() const { return listaStock_; }
    QStandardItemModel *modeloStock() const { return modeloStock_; }
    // The summary cards of a tab, as "title: value" in order.
    QStringList tarjetasResumen(Pestana p) const;
    int columnasResumen(Pestana p) const;

    QCoro::Task<> _cargarSucursales();
    void _cargarTab(int indice);
    QCoro::Task<> _cargarHoy();
    QCoro::Task<> _cargarRango();
    QCoro::Task<> _cargarInsumos();
    void _onSucursalChanged(int indice);
    QCoro::Task<> _elegirFecha(bool inicio);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void dibujarHoy();
    void dibujarRango();
    void dibujarInsumos();
    QWidget *tarjetas(const almacen::Resumen &r, QWidget *padre);

    bool cargando_ = true;
    QList<almacen::Sucursal> sucursales_;
    std::optional<almacen::Sucursal> sucursalSel_;
    std::optional<almacen::Json> datosHoy_;
    bool cargandoHoy_ = false, cargandoRango_ = false, cargandoInsumos_ = false;
    int cargaHoy_ = 0, cargaRango_ = 0, cargaInsumos_ = 0;
    QList<almacen::VentaDia> ventasRango_;
    QDate desde_, hasta_;
    QList<almacen::InsumoSucursalStock> insumosStock_;
    bool anchaDibujada_ = false;

    QToolButton *actualizar_;
    QTabBar *tabs_;
    QStackedWidget *cuerpo_, *paginas_;
    QComboBox *sucursal_;
    QStackedWidget *pilaHoy_, *pilaRango_, *pilaInsumos_;
    QLabel *textoHoy_;
    QWidget *contenidoHoy_, *contenidoRango_;
    QVBoxLayout *colHoy_, *colRango_;
    QPushButton *botonDesde_, *botonHasta_;
    QStandardItemModel *modeloRango_, *modeloStock_;
    QTableView *tablaRango_, *tablaStock_;
    QListView *listaRango_, *listaStock_;
    QLineEdit *busqueda_;
    QStackedWidget *vistaStock_;
    QWidget *resumenRango_ = nullptr;
    QWidget *resumenHoy_ = nullptr;
};
