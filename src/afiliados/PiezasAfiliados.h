#pragma once
// Small pieces that the street vendors' screens share.

#include <qcoro/qcorotask.h>

#include <QFrame>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

namespace afiliados {

// The dialog "Confirmar eliminación": the text, "Cancelar" and a red
// "Eliminar"; answers true when "Eliminar" was pressed.
QCoro::Task<bool> confirmarEliminacion(QWidget *padre, QString nombreObjeto, QString texto);

// The widget centred in a column that fills the space given.
QWidget *centrado(QWidget *w, QWidget *padre);

// The refresh button of a panel, named for what it reloads.
QToolButton *botonActualizar(QWidget *padre, const QString &nombre);

// A card that opens what it stands for when clicked anywhere on it.
class TarjetaPulsable : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> alPulsar;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

}  // namespace afiliados
