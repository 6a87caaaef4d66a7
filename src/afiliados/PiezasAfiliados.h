#pragma once
// Small pieces that the street vendors' screens share.

#include <qcoro/qcorotask.h>

#include <QString>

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

}  // namespace afiliados
