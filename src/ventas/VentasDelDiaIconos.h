#pragma once
// Outline drawings that the day's sales and the statistics screens need
// beyond the shared set: the same 24 x 24 stroke style, tinted at will.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace iconosVentas {

// Names: "calendario", "imprimir", "anular", "bandeja", "error", "tienda",
// "medalla", "insignia", "tendencia", "dinero", "calculadora", "expandir",
// "contraer", "vendedor"; any name of the shared set works too.
QPixmap pixmap(const QString &nombre, int lado, const QColor &color);
QIcon icono(const QString &nombre, const QColor &color = QColor(0x42, 0x42, 0x42));

}  // namespace iconosVentas
