#pragma once
// The outline icons of the sale screen beyond the shared set: the shared
// names work too ("carrito", "persona", "aviso", "info", "dado", ...).

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace iconosVenta {

// Own names: "cancelar", "copiar", "persona-buscar", "barrer", "cerrar",
// "quitar", "atras", "adelante", "tarjeta", "qr", "tienda", "dinero-tachado",
// "error", "check", "abajo", "balon", "juegos", "ayuda", "play", "control",
// "preguntas", "borrar".
QIcon icono(const QString &nombre, const QColor &color = QColor(0x42, 0x42, 0x42));
QPixmap pixmap(const QString &nombre, int lado, const QColor &color = QColor(0x42, 0x42, 0x42));

}  // namespace iconosVenta
