#pragma once
// The deposits and withdrawals registered on one independent vendor's box
// opening, with their totals; an action can be deleted after a confirmation.
// However it is closed, the dialog's result says whether anything was
// deleted (Accepted) or not (Rejected), so its opener knows when to reload.

#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include "widgets/DialogoHistorial.h"

#include <QList>

#include <optional>

class Escritura;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class DialogoAccionesPuntoVenta : public DialogoHistorial {
    Q_OBJECT
public:
    DialogoAccionesPuntoVenta(qint64 usuarioId, qint64 idApertura, const QString &usuario, QWidget *parent = nullptr);

    const QList<servidor::Json> &acciones() const { return acciones_; }
    bool cargando() const { return cargando_; }

    QCoro::Task<> cargarMovimientos();
    QCoro::Task<> eliminarMovimiento(servidor::Json accion);

protected:
    void alAbrir() override { cargarMovimientos(); }

private:
    void _redibujar();
    QWidget *_buildMovimientoCard(const servidor::Json &accion, QWidget *padre);
    void _mensaje(const QString &texto, bool error);

    qint64 usuarioId_;
    qint64 idApertura_;
    QList<servidor::Json> acciones_;
    bool cargando_ = false;
    bool cargadoAlgunaVez_ = false;
    std::optional<QString> errorCarga_;  // shown in the body while no load has succeeded
    quint64 carga_ = 0;
    // A deletion: the dialog stays open until it ends, so that its result
    // tells the opener whether to reload.
    Escritura *eliminacion_ = nullptr;

    QLabel *depositos_ = nullptr;
    QLabel *retiros_ = nullptr;
    QLabel *neto_ = nullptr;
    QStackedWidget *cuerpo_ = nullptr;
    QVBoxLayout *filas_ = nullptr;
    QLabel *vacio_ = nullptr;
};
