#pragma once
// The numbers sold for one point of sale, one active draw and one day, each
// against its daily limit and its money limit, with the day's summary. A
// regular user sees only his own point of sale.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "reportes/RegistrosReportes.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <optional>

class Progreso;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace reportes {

// Everyone but the Master user and an "administrador" (exactly so written).
bool esVendedorRegular(const UserModel &user);

}  // namespace reportes

class ReportePVScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ReportePVScreen(const UserModel &user, QWidget *parent = nullptr);

    bool esVendedorRegular() const { return reportes::esVendedorRegular(user_); }
    bool cargando() const { return cargando_; }
    const std::optional<PuntoVenta> &puntoElegido() const { return punto_; }
    const std::optional<HorarioSorteo> &sorteoElegido() const { return sorteo_; }
    const QList<reportes::LimiteNumero> &numeros() const { return numeros_; }
    const QList<HorarioSorteo> &sorteos() const { return sorteos_; }
    const QDateTime &fecha() const { return fecha_; }
    // The failure shown in the report area, when the latest finished request failed.
    const std::optional<QString> &errorReporte() const { return error_; }
    bool reporteEnCurso() const { return enCurso_; }

    QCoro::Task<> _cargarReporte();
    void _elegirFecha(const QDate &fecha);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> _cargarDatosIniciales();
    QCoro::Task<> _seleccionarFecha();
    // Another point, draw or day was chosen: the figures on screen belong to
    // the one before, so they go before the new ones load.
    void _cambiarSeleccion();
    void _mostrarError(const QString &texto);
    void _construir();
    void _actualizarArea();
    void _disponerFiltros();
    QWidget *_buildNumeroCard(const reportes::LimiteNumero &n);
    QWidget *_buildProgresoItem(const QString &caption, double valor, double limite, double razon, const QColor &color,
                                bool esDinero, QWidget *padre);
    QWidget *_buildEstadisticasResumen();

    UserModel user_;
    QList<PuntoVenta> puntos_;
    QList<HorarioSorteo> sorteos_;
    std::optional<PuntoVenta> punto_;
    std::optional<HorarioSorteo> sorteo_;
    QDateTime fecha_;
    quint64 pendiente_ = 0;
    bool enCurso_ = false;
    std::optional<QString> error_;
    bool cargando_ = false;
    bool inicial_ = false;  // the first look-ups have ended
    bool cerrada_ = false;
    bool ancha_ = true;
    QList<reportes::LimiteNumero> numeros_;

    QStackedWidget *pila_ = nullptr;
    Progreso *progresoInicial_ = nullptr;
    QWidget *sinPunto_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QGridLayout *rejillaFiltros_ = nullptr;
    QWidget *marcoPunto_ = nullptr;
    QWidget *marcoSorteo_ = nullptr;
    QWidget *marcoFecha_ = nullptr;
    QComboBox *comboPunto_ = nullptr;
    QComboBox *comboSorteo_ = nullptr;
    QPushButton *campoFecha_ = nullptr;
    QVBoxLayout *resumen_ = nullptr;
    QVBoxLayout *area_ = nullptr;
};
