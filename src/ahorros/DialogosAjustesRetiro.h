#pragma once
// The dialogs of per-draw cash movements, for a coordinator's team and for
// an independent vendor: booking one deposit or withdrawal of a draw, and
// listing a draw's movements with their totals and deletion. Each answers
// Accepted only when the opener must reload the draw's cash (the write was
// accepted, or its outcome is unknown and the opener handed over no reload);
// any other close answers Rejected. Open them with mostrarDialogo.

#include "servidor/AjustesRetiro.h"
#include "widgets/Escritura.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QList>

#include <optional>


class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Progreso;

namespace ahorros {

// The entry of one deposit ("AJUSTE") or withdrawal ("RETIRO"); the twins
// differ in the owner, the money format and the request.
class DialogoEntradaAjuste : public QDialog {
    Q_OBJECT
public:
    const QString &tipo() const { return tipo_; }
    bool guardando() const { return guardando_; }
    // Checks the amount, sends the movement and closes on acceptance.
    QCoro::Task<> guardar();
    // The opener's reload of the draw's cash. After an unknown outcome the
    // save runs it and the dialog stays held, as while it saved, until the
    // reload has ended; it then closes Rejected: the opener reloads nothing.
    void recargarCon(Escritura::Recarga recarga);

public slots:
    // While the movement is on its way, and while the reload after an
    // unknown outcome runs, neither the close button nor Escape leaves: the
    // opener would not reload a movement that was stored.
    void reject() override;

protected:
    // `lempiras` writes the cash before; `prefijo` goes before the amount.
    DialogoEntradaAjuste(const QString &hora, const QString &nombreSorteo, double cajaAntes, QString (*lempiras)(double),
                         const QString &prefijo, QWidget *parent);
    virtual QCoro::Task<servidor::Json> enviar(QString tipo, double monto, std::optional<QString> descripcion) = 0;
    // The draw the movement is booked to ("coordinado/1/2/2026-12-01"): the
    // same entry opened again saves nothing while this one saves.
    void fijarClave(const QString &sorteo);

private:
    void _elegirTipo(const QString &tipo);
    void _fijarGuardando(bool si);
    void _fallaCampo(const QString &texto);

    QString tipo_ = TipoAjusteRetiro::AJUSTE;
    bool guardando_ = false;
    bool conRecarga_ = false;  // the opener handed its reload over
    Escritura *escritura_ = nullptr;
    QLabel *flecha_;
    QLabel *titulo_;
    QToolButton *cerrar_;
    QButtonGroup *tipos_;
    QPushButton *deposito_;
    QPushButton *retiro_;
    QLineEdit *monto_;
    QAction *iconoMonto_;
    QLabel *errorMonto_;
    QPlainTextEdit *descripcion_;
    QLabel *contador_;
    QPushButton *cancelar_;
    QPushButton *guardar_;
};

class DialogoAjusteRetiro final : public DialogoEntradaAjuste {
    Q_OBJECT
public:
    DialogoAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, QString fecha, const QString &hora,
                        const QString &nombreSorteo, double caja, QWidget *parent = nullptr);

protected:
    QCoro::Task<servidor::Json> enviar(QString tipo, double monto, std::optional<QString> descripcion) override;

private:
    qint64 coordinadorId_;
    qint64 sorteoId_;
    QString fecha_;
};

class DialogoAjusteRetiroIndependiente final : public DialogoEntradaAjuste {
    Q_OBJECT
public:
    DialogoAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId, QString fecha, const QString &sorteoHora,
                                     const QString &sorteoNombre, double cajaAcumulada, QWidget *parent = nullptr);

protected:
    QCoro::Task<servidor::Json> enviar(QString tipo, double monto, std::optional<QString> descripcion) override;

private:
    qint64 vendedorId_;
    qint64 sorteoId_;
    QString fecha_;
};

// One movement as the list shows it, whichever twin read it.
struct MovimientoSorteo {
    qint64 id = 0;
    QString tipoTexto;
    bool deposito = false;
    bool retiro = false;
    double monto = 0;
    std::optional<QString> descripcion;
    QString createdAt;
};

// Deposits, withdrawals and their difference, summed in cents. A kind that
// is neither counts in no total.
struct TotalesMovimientos {
    double depositos = 0;
    double retiros = 0;
    double neto = 0;
};
TotalesMovimientos totalesMovimientos(const QList<MovimientoSorteo> &lista);

// "Ajustes y Retiros": a draw's movements, loaded once when it first shows.
class DialogoMovimientosSorteo : public QDialog {
    Q_OBJECT
public:
    const QList<MovimientoSorteo> &movimientos() const { return movimientos_; }
    bool cargando() const { return cargando_; }
    QCoro::Task<> cargarMovimientos();
    // Asks first; on acceptance the dialog closes with Accepted.
    QCoro::Task<> eliminarMovimiento(int indice);
    // The opener's reload of the draw's cash, as DialogoEntradaAjuste's.
    void recargarCon(Escritura::Recarga recarga);

public slots:
    // While a deletion is on its way, and while the reload after an unknown
    // outcome runs, the list does not leave: it closes when they end.
    void reject() override;

protected:
    DialogoMovimientosSorteo(const QString &hora, const QString &nombreSorteo, QString (*lempiras)(double),
                             QWidget *parent);
    void showEvent(QShowEvent *e) override;

    virtual QCoro::Task<servidor::Json> listar() = 0;
    // nullopt for a refusal; raises for a reply that does not read.
    virtual std::optional<QList<MovimientoSorteo>> leer(const servidor::Json &respuesta) const = 0;
    virtual QCoro::Task<servidor::Json> borrar(qint64 id) = 0;
    virtual QString pregunta(const MovimientoSorteo &m) const = 0;

private:
    // One key per movement, in every list of this kind.
    QString claveEliminar(qint64 id) const;
    void _mostrar();
    QWidget *_tarjeta(int indice);

    QString (*lempiras_)(double);
    QList<MovimientoSorteo> movimientos_;
    bool cargando_ = false;
    bool cargado_ = false;
    bool eliminando_ = false;
    Escritura::Recarga recarga_;
    Escritura *escritura_ = nullptr;
    quint64 carga_ = 0;
    QToolButton *cerrar_;
    QPushButton *cerrarPie_;
    QLabel *depositos_;
    QLabel *retiros_;
    QLabel *neto_;
    QStackedWidget *cuerpo_;
    QWidget *lista_;
    QVBoxLayout *filas_;
};

class DialogoVerAjustesRetiros final : public DialogoMovimientosSorteo {
    Q_OBJECT
public:
    DialogoVerAjustesRetiros(qint64 coordinadorId, qint64 sorteoId, QString fecha, const QString &hora,
                             const QString &nombreSorteo, QWidget *parent = nullptr);

protected:
    QCoro::Task<servidor::Json> listar() override;
    std::optional<QList<MovimientoSorteo>> leer(const servidor::Json &respuesta) const override;
    QCoro::Task<servidor::Json> borrar(qint64 id) override;
    QString pregunta(const MovimientoSorteo &m) const override;

private:
    qint64 coordinadorId_;
    qint64 sorteoId_;
    QString fecha_;
};

class DialogoVerAjustesRetirosIndependiente final : public DialogoMovimientosSorteo {
    Q_OBJECT
public:
    DialogoVerAjustesRetirosIndependiente(qint64 vendedorId, qint64 sorteoId, QString fecha,
                                          const QString &sorteoHora, const QString &sorteoNombre,
                                          QWidget *parent = nullptr);

protected:
    QCoro::Task<servidor::Json> listar() override;
    std::optional<QList<MovimientoSorteo>> leer(const servidor::Json &respuesta) const override;
    QCoro::Task<servidor::Json> borrar(qint64 id) override;
    QString pregunta(const MovimientoSorteo &m) const override;

private:
    qint64 vendedorId_;
    qint64 sorteoId_;
    QString fecha_;
};

}  // namespace ahorros
