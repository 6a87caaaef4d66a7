#pragma once
// The year's savings of the vendors of independent points of sale, grouped
// by point of sale, with the year's totals. From a row the user opens the
// vendor's savings screen or, unless he is a coordinator, the withdrawal
// dialog; a coordinator sees only his own point of sale.

#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QScrollArea;
class QStackedWidget;

namespace reportes {

// One row of the report, read leniently.
struct FilaAhorro {
    std::optional<qint64> idusuario;  // none when its text is no integer
    QString vendedor;                 // "Sin nombre" when none
    QString puntoVenta;               // "Sin punto" when none
    double semanas = 0;
    double totalAhorrado = 0;
    double promedioSemanal = 0;
    double ahorroSemanal = 0;
    static FilaAhorro fromJson(const servidor::Json &j);
};

struct GrupoPV {
    QString puntoVenta;
    QList<FilaAhorro> filas;
    double total() const;  // summed in whole cents
};

// The current year and the four before it, newest first.
QList<int> aniosReporte(const QDate &hoy);
// The distinct points, ordered by character codes (capitals first, accents after "z").
QStringList puntosDisponibles(const QList<FilaAhorro> &filas);
QList<FilaAhorro> filtrarPorPunto(const QList<FilaAhorro> &filas, const std::optional<QString> &punto);
// Groups in the same order; rows of a group in reply order.
QList<GrupoPV> agruparPorPunto(const QList<FilaAhorro> &filas);
// "1 vendedor", "12 vendedores".
QString cuentaVendedores(qsizetype n);

}  // namespace reportes

class ReporteAhorrosScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ReporteAhorrosScreen(const UserModel &user, QWidget *parent = nullptr);

    bool cargando() const { return cargando_ > 0; }
    const QList<reportes::FilaAhorro> &vendedores() const { return vendedores_; }
    const servidor::Json &totales() const { return totales_; }
    int anioSeleccionado() const { return anio_; }
    const std::optional<QString> &puntoVentaFiltro() const { return filtro_; }
    QList<reportes::FilaAhorro> vendedoresFiltrados() const;
    bool formaAncha() const;

    QCoro::Task<> _cargarReporteAhorros();
    void elegirAnio(int anio);
    void elegirPunto(const std::optional<QString> &punto);
    QCoro::Task<> _abrirDetalleVendedor(reportes::FilaAhorro fila);
    QCoro::Task<> _mostrarDialogoRetiro(reportes::FilaAhorro fila);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _redibujar();
    QWidget *_buildFiltros(QWidget *padre);
    QWidget *_buildTotalesGenerales(QWidget *padre);
    QWidget *_buildTablaAhorros(QWidget *padre);
    QWidget *_buildTablaDesktop(QWidget *padre);
    QWidget *_buildTarjetasAgrupadas(QWidget *padre);

    UserModel user_;
    QList<reportes::FilaAhorro> vendedores_;
    servidor::Json totales_ = servidor::Json::object();
    int anio_;
    std::optional<QString> filtro_;
    int cargando_ = 1;  // the first load starts when the screen shows
    quint64 carga_ = 0;
    bool ancha_ = true;

    QComboBox *anioCombo_ = nullptr;
    QComboBox *puntoCombo_ = nullptr;
    QStackedWidget *cuerpo_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *dinamico_ = nullptr;  // totals and table, rebuilt on every redraw
};
