#pragma once
// Sales statistics of a period as the server computes them: the most played
// numbers, the sales per point of sale, the winning numbers and a summary.
// The Master user narrows them to a point of sale and a draw; everyone else
// sees their own point of sale.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QWidget;

// The texts and shapes the statistics show, apart from the screen.
namespace numerosPopulares {

// The period keys, in the order of their chips, with the chips' labels.
const QList<QPair<QString, QString>> &periodos();
// A reply value as text, filled on the left with "0" to two characters ("7" -> "07").
QString numero(const servidor::Json &v);
// "L." + the amount with the "#,##0.00" (decimales 2) or "#,##0" (0) pattern;
// an absent or non-numeric amount counts 0.
QString dinero(const servidor::Json &v, int decimales);
// The value under `clave` as text; `siFalta` when absent or null.
QString texto(const servidor::Json &o, const char *clave, const QString &siFalta = {});
// How much of a distribution bar is filled: valor / mayor, 0 when the largest is 0.
double fraccion(double valor, double mayor);
// Columns of the summary grid for the width the tab has.
int columnasResumen(int ancho);

}  // namespace numerosPopulares

class NumerosPopularesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit NumerosPopularesScreen(const UserModel &user, QWidget *parent = nullptr);

    bool esMaster() const { return user_.esMaster(); }
    bool cargando() const { return loading_; }
    const QString &periodo() const { return periodo_; }
    std::optional<qint64> puntoVentaSeleccionado() const { return puntoVentaSeleccionado_; }
    std::optional<qint64> sorteoSeleccionado() const { return sorteoSeleccionado_; }
    const servidor::Json &numerosPopulares() const { return numeros_; }
    const servidor::Json &estadisticas() const { return estadisticas_; }
    const servidor::Json &ganadores() const { return ganadores_; }
    const servidor::Json &resumen() const { return resumen_; }

    // Filter changes, as the chips and drop-downs make them.
    void elegirPeriodo(const QString &clave);
    void elegirPuntoVenta(std::optional<qint64> id);
    void elegirSorteo(std::optional<qint64> id);

    QCoro::Task<> _cargarDatos();

protected:
    void alMostrarPrimeraVez() override;

private:
    QCoro::Task<> _cargarSorteos();
    QCoro::Task<> _cargarPuntosVenta();
    QWidget *_buildFiltersSection();
    QPushButton *_buildPeriodChip(const QString &clave, const QString &etiqueta, QWidget *padre);
    void _llenarPuntosVenta();
    void _llenarSorteos();
    void _mostrarFiguras();
    void _construirPopulares();
    void _construirEstadisticas();
    void _construirGanadores();
    void _construirResumen();

    UserModel user_;
    QString periodo_ = QStringLiteral("hoy");
    bool loading_ = true;
    QList<PuntoVenta> puntosVenta_;
    bool loadingPuntosVenta_ = false;
    std::optional<qint64> puntoVentaSeleccionado_;
    std::optional<qint64> sorteoSeleccionado_;
    QList<HorarioSorteo> horarios_;
    servidor::Json numeros_ = servidor::Json::array();
    servidor::Json estadisticas_ = servidor::Json::array();
    servidor::Json ganadores_ = servidor::Json::array();
    servidor::Json resumen_ = servidor::Json::object();
    int cargaActual_ = 0;  // only the load started last may show its outcome

    QList<QPushButton *> chips_;
    QComboBox *comboPuntoVenta_ = nullptr;
    QWidget *esperaPuntosVenta_ = nullptr;
    QComboBox *comboSorteo_ = nullptr;
    QTabBar *pestanas_ = nullptr;
    QStackedWidget *contenido_ = nullptr;  // progress or the tabs
    QStackedWidget *paginas_ = nullptr;
    QList<QScrollArea *> hojas_;  // one per tab, its content rebuilt with the figures
};
