#pragma once
// "Reporte Mensual": the weekly sales of every location over a range (the
// 28 days that end today at first), as the server groups and sums them: a
// table with the averages and totals, a grouped bar chart and one card per
// location. The screen only lays the figures out.

#include "servidor/Peticion.h"
#include "shell/Pantalla.h"
#include "widgets/SelectorRangoFechas.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QChartView;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

class ReporteMensualScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ReporteMensualScreen(QWidget *parent = nullptr);

    // The 28 days that end on `hoy`.
    static RangoFechas rangoPorDefecto(const QDate &hoy);
    // "dd/MM/yy – dd/MM/yy".
    static QString rangoLabel(const RangoFechas &r);
    // The caption of week k (1 to 4): the server's "label", or "S" + k.
    static QString tituloSemana(const servidor::Json &reporte, int k);
    // An amount of the report (a number or a numeric text); 0 when absent or unreadable.
    static double monto(const servidor::Json *valor);
    // "#,##0.00" of such an amount, without a currency sign.
    static QString _fmt(const servidor::Json *valor);
    // A location name on the chart's axis: its first 8 characters.
    static QString nombreCorto(const QString &nombre);

    bool escritorio() const;
    bool cargando() const { return cargando_; }
    RangoFechas rango() const { return rango_; }
    const std::optional<servidor::Json> &reporte() const { return reporte_; }
    QPushButton *botonRango() const { return botonRango_; }
    QPushButton *botonActualizar() const { return actualizar_; }
    QWidget *contenido() const { return contenido_; }
    QTableWidget *tabla() const;
    QChartView *grafica() const;

    QCoro::Task<> _cargarReporte();
    QCoro::Task<> _seleccionarRango();

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void disponerControles();
    void mostrarEstado();
    void construirContenido();
    QWidget *_buildTabla(QWidget *padre) const;
    QWidget *_graficaBarras(const servidor::Json &ubicaciones, QWidget *padre) const;
    QWidget *_buildCardUbicacion(const servidor::Json &ubicacion, QWidget *padre) const;

    RangoFechas rango_;
    std::optional<servidor::Json> reporte_;
    bool cargando_ = false;
    int cargaActual_ = 0;

    QWidget *panel_;
    QPushButton *botonRango_;
    QPushButton *actualizar_;
    QStackedWidget *pila_;
    QWidget *contenido_ = nullptr;
    QWidget *columna_ = nullptr;
};
