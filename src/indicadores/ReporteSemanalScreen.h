#pragma once
// "Reporte Semanal": one location's days in a range (the current week at
// first) with the period totals against its goal, a line chart of the daily
// sales and the daily goal, one card per day and the location's cash balance
// with its withdrawals, which may be registered and deleted here.

#include "indicadores/IndicadoresDataSource.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"
#include "widgets/SelectorRangoFechas.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDate>

#include <optional>

class QBoxLayout;
class QChartView;
class Escritura;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class ReporteSemanalScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ReporteSemanalScreen(const UserModel &user, QWidget *parent = nullptr);

    // Monday to Sunday of the week of `hoy`.
    static RangoFechas rangoPorDefecto(const QDate &hoy);
    // After a pick of the first (`inicio`) or the last day: a first day after
    // the last moves the last to six days later, a last day before the first
    // moves the first to six days earlier; days are compared, not times.
    static RangoFechas ajustarRango(const RangoFechas &actual, const QDate &elegido, bool inicio);
    // The pickers end on 1 January 2030, or later when the default range of
    // `hoy` ends later, so that range stays reachable.
    static QDate ultimoDiaElegible(const QDate &hoy);

    // Text and badge colours of an achievement: at least 100 green, at least
    // 70 orange, else red.
    struct ColoresLogro {
        QColor texto;
        QColor fondo;
    };
    static ColoresLogro coloresLogro(double porcentaje);
    // "Lun 14/12" for a day text that reads as a date; the text itself otherwise.
    static QString tituloDia(const QString &fecha);

    bool escritorio() const;
    bool cargando() const { return cargando_; }
    const QList<Ubicacion> &ubicaciones() const { return ubicaciones_; }
    std::optional<Ubicacion> seleccionada() const { return seleccionada_; }
    RangoFechas rango() const { return rango_; }
    const std::optional<ResumenSemanal> &reporte() const { return reporte_; }

    QComboBox *selectorUbicacion() const { return ubicacion_; }
    QPushButton *botonDesde() const { return desde_; }
    QPushButton *botonHasta() const { return hasta_; }
    QPushButton *botonActualizar() const { return actualizar_; }
    // The content shown for the report (null while there is none).
    QWidget *contenido() const { return contenido_; }
    QChartView *grafica() const;

    QCoro::Task<> _cargarUbicaciones();
    QCoro::Task<> _cargarReporte();
    QCoro::Task<> _seleccionarFecha(bool inicio);
    QCoro::Task<> _mostrarDialogRetiro();
    QCoro::Task<> _confirmarEliminarRetiro(RetiroSaldo retiro);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void disponerControles();
    void mostrarEstado();
    void construirContenido();
    QWidget *cabecera(QWidget *padre, bool escritorio) const;
    QFrame *tarjetaResumen(QWidget *padre) const;
    QFrame *tarjetaSaldoCaja(QWidget *padre);
    QWidget *filaRetiro(const RetiroSaldo &r, QWidget *padre);
    QFrame *tarjetaDia(const RegistroDiario &r, QWidget *padre) const;
    QFrame *graficaLineas(QWidget *padre) const;
    void falloEscritura(const std::exception &e);

    UserModel user_;
    QList<Ubicacion> ubicaciones_;
    std::optional<Ubicacion> seleccionada_;
    RangoFechas rango_;
    std::optional<ResumenSemanal> reporte_;
    bool cargando_ = false;
    int cargaActual_ = 0;
    std::optional<bool> escritorioConstruido_;
    std::optional<bool> controlesEscritorio_;

    QWidget *panel_;
    QBoxLayout *controles_;
    QComboBox *ubicacion_;
    QPushButton *desde_, *hasta_, *actualizar_;
    QLabel *flecha_;
    QStackedWidget *pila_;
    QWidget *contenido_ = nullptr;
    // A withdrawal registered or deleted: the report's body (its buttons)
    // is held while either runs or while the report shown is not the loaded
    // one of the selection; the pickers are held while either runs.
    Escritura *retiro_;
    Escritura *eliminacion_;
    Escritura *selectores_;
};
