#pragma once
// "Historial de Distribuciones": the distributions of a period, for every
// branch or for one, each as a card that opens onto its lines. Reads only.

#include "almacen/RegistrosAlmacen.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDate>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class HistorialDistribucionesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit HistorialDistribucionesScreen(QWidget *parent = nullptr);

    // The last day a date button offers: 1 January 2027, or the last day of
    // the current month when that is later, so the current month stays choosable.
    static QDate ultimoDiaElegible(const QDate &hoy);
    static QDate ultimoDiaDelMes(const QDate &dia);

    bool cargando() const { return cargando_; }
    bool filtrosEnUnaFila() const;
    QDate desde() const { return desde_; }
    QDate hasta() const { return hasta_; }
    std::optional<almacen::Sucursal> sucursalFiltro() const { return sucursalFiltro_; }
    const QList<almacen::Distribucion> &distribuciones() const { return distribuciones_; }
    QComboBox *selectorSucursal() const { return sucursal_; }
    QPushButton *botonDesde() const { return botonDesde_; }
    QPushButton *botonHasta() const { return botonHasta_; }
    QWidget *listaTarjetas() const { return lista_; }

    QCoro::Task<> _init();
    QCoro::Task<> _cargar();
    QCoro::Task<> _elegirFecha(bool inicio);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void disponerFiltros();
    void redibujar();
    QList<almacen::Sucursal> sucursales_;
    std::optional<almacen::Sucursal> sucursalFiltro_;
    QDate desde_, hasta_;
    QList<almacen::Distribucion> distribuciones_;
    bool cargando_ = true;
    int cargaActual_ = 0;

    QBoxLayout *filtros_;
    QComboBox *sucursal_;
    QLabel *etDesde_, *etHasta_;
    QPushButton *botonDesde_, *botonHasta_;
    QStackedWidget *pila_;
    QWidget *lista_;
    QVBoxLayout *filas_;
};
