#pragma once
// The savings of one independent vendor for one year: the records the
// server generated at his box openings, the withdrawals, and their summary.
// An authorised user withdraws, corrects or deletes a record; anyone prints
// the history. Its back arrow answers true when a change was stored while
// it was open, so the opener reloads.

#include "ahorros/PiezasAhorro.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QPointer>

#include <optional>

class Escritura;

class QComboBox;
class QDialog;
class QPushButton;
class QScrollArea;

namespace ahorros {

// The three sums of the two histories, in whole cents.
struct ResumenAhorro {
    std::int64_t totalAhorrado = 0;
    std::int64_t totalRetirado = 0;
    std::int64_t saldoDisponible = 0;
};
// Every record counts with its full value. An amount that is not a number
// (or a numeric text) raises.
ResumenAhorro calcularResumen(const servidor::Json &generacion, const servidor::Json &retiros);

}  // namespace ahorros

class AhorroIndependienteDetalleScreen : public Pantalla {
    Q_OBJECT
public:
    AhorroIndependienteDetalleScreen(const UserModel &user, qint64 idusuario, const QString &vendedor,
                                     double ahorroSemanal, int anio, QWidget *parent = nullptr);

    const servidor::Json &historialGeneracion() const { return generacion_; }
    const servidor::Json &historialRetiros() const { return retiros_; }
    const std::optional<ahorros::ResumenAhorro> &resumen() const { return resumen_; }
    int anioSeleccionado() const { return anio_; }
    bool cargando() const { return cargando_; }
    bool puedeGestionar() const;
    // The floating "Retirar Ahorro" shows.
    bool ofreceRetiro() const;
    // A write succeeded (or may have) while the screen was open.
    bool huboCambios() const { return cambios_; }
    QVariant resultadoAlVolver() const override;

    QCoro::Task<> _cargarDatos();
    void seleccionarAnio(int anio);
    QCoro::Task<> _mostrarDialogoRetiro();
    QCoro::Task<> _editarMontoAhorro(servidor::Json registro);
    QCoro::Task<> _confirmarEliminacionHistorial(servidor::Json registro);
    // The history voucher of the records shown.
    QCoro::Task<> _mostrarPreviewVoucher();

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _actualizar();
    QWidget *_buildCuerpo();
    void _trasEscritura(const servidor::Json &r, const QString &exito, const QString &falla);
    // The dialog's buttons held while its write runs.
    void _prepararEscritura(QDialog *d);
    QCoro::Task<bool> _enviarRetiro(QPointer<QDialog> d, ahorros::PedidoRetiro pedido);
    QCoro::Task<bool> _enviarMonto(QPointer<QDialog> d, qint64 historialId, double monto);
    QCoro::Task<bool> _enviarEliminacion(QPointer<QDialog> d, qint64 historialId);

    UserModel user_;
    qint64 idusuario_;
    QString vendedor_;
    double ahorroSemanal_;
    int anio_;
    servidor::Json generacion_ = servidor::Json::array();
    servidor::Json retiros_ = servidor::Json::array();
    std::optional<ahorros::ResumenAhorro> resumen_;
    int anioResumen_ = 0;
    bool cargando_ = false;
    bool cambios_ = false;
    quint64 carga_ = 0;

    QScrollArea *contenido_ = nullptr;
    QPushButton *retirar_ = nullptr;
    Escritura *escritura_ = nullptr;  // withdrawal and record changes
    Escritura *seleccion_ = nullptr;  // holds the year picker meanwhile
};
