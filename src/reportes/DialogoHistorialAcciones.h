#pragma once
// The deposits and withdrawals registered on one coordinator's weekly
// payroll, with the server's totals; an action can be deleted after a
// confirmation. However it is closed, the result says whether anything was
// deleted (Accepted) or not (Rejected).

#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include "widgets/DialogoHistorial.h"

#include <QList>

#include <functional>
#include <optional>

class Escritura;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class DialogoHistorialAcciones : public DialogoHistorial {
    Q_OBJECT
public:
    using Formato = std::function<QString(const servidor::Json &)>;
    DialogoHistorialAcciones(qint64 coordinadorId, qint64 planillaId, const QString &nombre, Formato fmt,
                             QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    const QList<servidor::Json> &acciones() const { return acciones_; }

    QCoro::Task<> _cargar();
    QCoro::Task<> _eliminar(servidor::Json accion);

protected:
    void alAbrir() override { _cargar(); }

private:
    void _redibujar();
    QWidget *_resumenItem(const QString &caption, const servidor::Json &valor, const QString &color, bool bold = false);
    void _mensaje(const QString &texto);

    qint64 coordinadorId_;
    qint64 planillaId_;
    Formato fmt_;
    bool cargando_ = true;
    bool cargadoAlgunaVez_ = false;
    std::optional<QString> errorCarga_;
    quint64 carga_ = 0;
    QList<servidor::Json> acciones_;
    servidor::Json totalDepositos_ = 0;
    servidor::Json totalRetiros_ = 0;
    servidor::Json neto_ = 0;

    QStackedWidget *cuerpo_ = nullptr;
    Escritura *eliminacion_ = nullptr;  // the deletion of one action
    QVBoxLayout *contenido_ = nullptr;
};
