#pragma once
// The street vendors' own icons, beside the shared set: the names here are
// drawn from this file's paths, any other name from the shared set.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace afiliados {

// Own names: "mas", "telefono", "portapapeles", "alcancia", "cartera", "apreton", "bloqueo", "terminal".
QPixmap pixmap(const QString &nombre, int lado, const QColor &color);
QIcon icono(const QString &nombre, const QColor &color);

}  // namespace afiliados
