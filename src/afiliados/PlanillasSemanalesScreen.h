#pragma once
// The weekly payrolls of one coordinator in one year: listed as cards,
// generated over a 21-draw period and deleted.

#include "afiliados/PlanillaRegistros.h"
#include "registros/PeriodoPlanilla.h"
#include "registros/Registros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QList>

#include <optional>

class Escritura;

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace afiliados {

// "lunes, 06/01/2025".
QString fechaLarga(const QDate &d);
// "Noche - 21:00".
QString nombreSorteo(const HorarioSorteo &h);
QLabel *etiqueta(const QString &texto, QWidget *padre, const char *estilo = nullptr);
// The shortest decimal form with at least one decimal digit: 15 -> "15.0".
QString porcentaje(double p);

// The period chosen in the generation dialog, as the request sends it.
struct SolicitudPlanilla {
    qint64 coordinadorId = 0;
    QString fechaInicio;  // "yyyy-MM-dd"
    QString fechaFin;
    qint64 sorteoInicialId = 0;
    qint64 sorteoFinalId = 0;
};

// "Generar Planilla Semanal": the user picks the start day and draw; the
// end follows by rule, and "Generar" is enabled only for 21 draws.
class DialogoGenerarPlanilla : public QDialog {
    Q_OBJECT
public:
    DialogoGenerarPlanilla(Coordinador coordinador, QList<HorarioSorteo> horarios, QDate hoy, QWidget *parent = nullptr);

    void cambiarFechaInicial(const QDate &dia);
    void cambiarSorteoInicial(int indice);
    QCoro::Task<> elegirFechaInicial();

    const planilla::PeriodoPlanilla &periodo() const { return periodo_; }
    SolicitudPlanilla solicitud() const;
    QPushButton *botonGenerar() const { return generar_; }
    QString textoEstado() const;

private:
    void _actualizar();

    Coordinador coordinador_;
    QList<HorarioSorteo> horarios_;
    QDate fechaInicial_;
    int indiceInicial_ = 0;
    planilla::PeriodoPlanilla periodo_;

    QPushButton *fechaInicialBoton_;
    QComboBox *sorteoInicial_;
    QLabel *fechaFinal_;
    QLabel *sorteoFinal_;
    QLabel *estado_;
    QLabel *total_;
    QPushButton *generar_;
};

}  // namespace afiliados

class PlanillasSemanalesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit PlanillasSemanalesScreen(QWidget *parent = nullptr);

    const QList<Coordinador> &coordinadores() const { return coordinadores_; }
    const QList<afiliados::PlanillaSemanal> &planillas() const { return planillas_; }
    const std::optional<Coordinador> &coordinadorSeleccionado() const { return coordinadorSel_; }
    int anio() const { return anio_; }
    bool cargandoPlanillas() const { return cargandoPlanillas_ > 0; }

    QCoro::Task<> cargarCoordinadores();
    QCoro::Task<> cargarPlanillas();
    // Opens the generation dialog; answers once the generation has been
    // answered (or nothing was sent).
    QCoro::Task<> mostrarDialogoGenerarPlanilla();
    QCoro::Task<> confirmarEliminar(afiliados::PlanillaSemanal planilla);

    void seleccionarCoordinador(int indice);
    void seleccionarAnio(int anio);
    // Opens the payroll's detail over the list.
    void verDetallePlanilla(const afiliados::PlanillaSemanal &planilla);
    // True while the filters sit on top of the list (narrow window).
    bool filtrosArriba() const;
    int anchoFiltros() const;

    // The last generation dialog opened, while it is open.
    afiliados::DialogoGenerarPlanilla *dialogoAbierto() const { return dialogo_; }

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _actualizar();
    void _actualizarDisposicion();
    QWidget *_tarjeta(const afiliados::PlanillaSemanal &p);
    // The bar after a write; the list reloads after success and after an
    // unknown outcome.
    void _trasEscritura(const servidor::Json &r, const QString &exito, const QString &error);

    QList<Coordinador> coordinadores_;
    QList<afiliados::PlanillaSemanal> planillas_;
    std::optional<Coordinador> coordinadorSel_;
    int anio_;
    bool cargandoCoordinadores_ = false;
    int cargandoPlanillas_ = 0;
    quint64 cargaPlanillas_ = 0;
    QPointer<afiliados::DialogoGenerarPlanilla> dialogo_;
    Escritura *escritura_ = nullptr;  // generation and deletion

    QComboBox *coordinador_;
    QLabel *cargandoCoordinadoresEtiqueta_;
    QComboBox *anioCombo_;
    // The narrow arrangement: the same two choices on top of the list.
    QWidget *panelFiltros_;
    QWidget *filtrosArriba_;
    QComboBox *coordinadorArriba_;
    QComboBox *anioArriba_;
    QFrame *divisor_;
    QBoxLayout *cuerpo_;
    QLabel *subtitulo_;
    QStackedWidget *estados_;
    QVBoxLayout *lista_;
};
