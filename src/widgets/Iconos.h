#pragma once
// A small outline icon set drawn from SVG paths, tinted at will.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace iconos {

// Names: "boleto", "persona", "candado", "ojo", "ojo-tachado", "atras", "salir",
// "grafica", "trofeo", "estrella", "reporte", "lista", "premio", "caja",
// "engrane", "personas", "actualizar", "aviso", "info", "carrito", "dado",
// "reloj", "buscar", "calendario", "imprimir", "anular", "bandeja", "error",
// "tienda", "medalla", "insignia", "tendencia", "dinero", "calculadora",
// "expandir", "contraer", "vendedor", "cancelar", "copiar", "persona-buscar",
// "barrer", "cerrar", "quitar", "adelante", "tarjeta", "qr", "dinero-tachado",
// "check", "editar", "abajo", "balon", "juegos", "ayuda", "play", "control",
// "preguntas", "borrar".
QIcon icono(const QString &nombre, const QColor &color = QColor(0x42, 0x42, 0x42));
QPixmap pixmap(const QString &nombre, int lado, const QColor &color = QColor(0x42, 0x42, 0x42));
// Draws any 24 x 24 outline path the same way, for a feature's own icons.
QPixmap pixmapDeTrazo(const QString &trazo, int lado, const QColor &color);

}  // namespace iconos
