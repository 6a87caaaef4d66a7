#pragma once
// The coordinators' weekly payrolls by group: per coordinator what came in
// and went out, balance, cash, payroll, savings, available amount and the
// net of closing-balance actions, the group's totals, and four cards that
// derive the week's closing balance. Deposits and withdrawals are
// registered on a payroll's closing balance and their history opens from
// the line. A period narrows the figures to past days and draws.

#include "reportes/AccionSaldoCierre.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>

class Escritura;
class QComboBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace reportes {

// Every amount of the screen: a number as it is, a text read as a decimal
// number, anything else 0; written "L. #,##0.00".
QString fmtResumen(const servidor::Json &valor);

// The four closing cards of a group, from its totals.
struct CardCierre {
    QString titulo;
    QString caption;
    double valor;
    QColor color;
};
QList<CardCierre> cardsCierre(const servidor::Json &totales);

// "dd/MM - dd/MM" of a payroll line; "--" without a start day; a missing or
// unreadable end day shows as "--".
QString fechasLinea(const servidor::Json &linea);

}  // namespace reportes

class ResumenCoordinadoresScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ResumenCoordinadoresScreen(const UserModel &user, QWidget *parent = nullptr);

    bool cargando() const { return cargando_ > 0; }
    const QList<servidor::Json> &grupos() const { return grupos_; }
    const QStringList &titulos() const { return titulos_; }
    int grupoSeleccionado() const { return seleccionado_; }
    // The group the body shows: the selected one, or the first when a reload
    // brought fewer groups.
    int grupoMostrado() const;
    const reportes::FiltroPeriodoResumen &filtro() const { return periodo_->filtro(); }

    QCoro::Task<> _cargar();
    // The period: a picked range or a clearing sets the draws to 1 and 3.
    QCoro::Task<> _seleccionarRango() { return periodo_->seleccionarRango(); }
    void aplicarRango(const RangoFechas &rango) { periodo_->aplicarRango(rango); }
    void _limpiarFiltro() { periodo_->limpiar(); }
    void elegirSorteo(bool inicio, int sorteo) { periodo_->elegirSorteo(inicio, sorteo); }
    void elegirGrupo(int indice);
    QCoro::Task<> _mostrarDialogoAccion(servidor::Json linea);
    QCoro::Task<> _ejecutarAccion(qint64 coordinadorId, qint64 planillaId, QString tipo, double monto, QString concepto);
    QCoro::Task<> _verHistorialAcciones(servidor::Json linea);

protected:
    void alMostrarPrimeraVez() override;

private:
    void _snack(const QString &texto, const QColor &fondo);
    void _redibujar();
    void _redibujarFiltro();
    QWidget *_buildGrupo(const servidor::Json &grupo, QWidget *padre);
    QWidget *_buildTabla(const servidor::Json &grupo, QWidget *padre);
    QWidget *_buildSaldoCierre(const servidor::Json &totales, QWidget *padre);
    QWidget *_buildCeldaAccionesResumen(const servidor::Json &linea, QWidget *padre);

    UserModel user_;
    reportes::ControlesPeriodo *periodo_ = nullptr;
    QList<servidor::Json> grupos_;
    QStringList titulos_{QStringLiteral("Limón"), QStringLiteral("Iriona")};
    int seleccionado_ = 0;
    Escritura *accion_ = nullptr;  // a deposit or withdrawal on a closing balance
    int cargando_ = 1;
    quint64 carga_ = 0;

    BarraAplicacion *barra_ = nullptr;
    QTabBar *pestanas_ = nullptr;
    QStackedWidget *cuerpo_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};
