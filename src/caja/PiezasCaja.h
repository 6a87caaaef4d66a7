#pragma once
// The small pieces the cash box builds its cards and dialogs with.

#include <QColor>
#include <QString>

#include <utility>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace piezasCaja {

// A white card with a thin border and rounded corners, and its column.
QFrame *tarjeta(QWidget *padre, QVBoxLayout **columna, int margen = 16);
// A card title row: a drawing and a bold title.
QHBoxLayout *titulo(QWidget *padre, const QString &trazo, const QString &texto, const QColor &color,
                    int lado = 22);
// A label and its value after it, in one row of the column that reads as one
// text, its label then its value as they stand ("Usuario: carlos"); answers
// both, plain text and the value selectable, for the caller to style.
std::pair<QLabel *, QLabel *> filaLeida(QVBoxLayout *columna, QWidget *padre, const QString &etiqueta);
// A label with a bold amount at the right, read as one text ("Vendido:
// L. 2,480.00"); answers the amount label.
QLabel *filaMonto(QVBoxLayout *columna, QWidget *padre, const QString &etiqueta, const QColor &color,
                  int puntos = 11, bool etiquetaNegrita = false);
// A full-width action button in a colour, with a drawing before its label.
QPushButton *botonAccion(QWidget *padre, const QString &texto, const QColor &color, const QString &trazo);
// A labelled input: the label above, the label as the input's name; an
// optional "L. " or drawing before it and a help line under it.
QWidget *campo(QWidget *padre, const QString &etiqueta, QWidget *entrada, bool prefijoMoneda = false,
               const QString &ayuda = {}, const QString &trazo = {});
// A wrapping text with an optional style sheet.
QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &estilo = {});
// A small text in grey.
QLabel *nota(QWidget *padre, const QString &texto, const QColor &color = QColor(0x75, 0x75, 0x75));
// A tinted box with a border at 30 % of its colour, under its object name;
// answers its column.
QFrame *cajaTenida(QWidget *padre, const QColor &color, QVBoxLayout **columna,
                   const QString &nombre = QStringLiteral("cajaTenida"));

// Drawings of the box that the shared icon set does not hold.
namespace trazos {
inline const char *billetera = "M3 7h16a2 2 0 0 1 2 2v10H3z M3 7l12-4v4 M16 13h2";
inline const char *candadoAbierto = "M5 11h14v10H5z M8 11V7a4 4 0 0 1 7.5-2";
inline const char *candado = "M5 11h14v10H5z M8 11V7a4 4 0 0 1 8 0v4";
inline const char *play = "M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M10 8l6 4l-6 4z";
inline const char *rayo = "M13 2L4 14h7l-1 8l9-12h-7z";
inline const char *historial = "M3 12a9 9 0 1 0 3-6.7 M3 4v5h5 M12 7v5l3 3";
inline const char *balanza = "M12 3v18 M5 21h14 M4 8h16 M4 8l-2 6a3 3 0 0 0 5 0z M20 8l-2 6a3 3 0 0 0 5 0z";
inline const char *masCirculo = "M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12h8 M12 8v8";
inline const char *menosCirculo = "M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12h8";
inline const char *cerrar = "M6 6l12 12 M18 6L6 18";
inline const char *dinero = "M3 6h18v12H3z M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z M6 9h.01 M18 15h.01";
inline const char *pago = "M3 6h18v12H3z M3 10h18 M7 15h4";
inline const char *nota = "M5 3h10l4 4v14H5z M8 12h8 M8 16h5";
inline const char *check = "M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12l3 3l5-6";
inline const char *bajada = "M3 7l6 6l4-4l8 8 M21 11v6h-6";
inline const char *subida = "M3 17l6-6l4 4l8-8 M21 13V7h-6";
inline const char *alcancia = "M5 11a7 6 0 0 1 13-2h2v4l-2 1a7 6 0 0 1-3 3v3h-3v-2H9v2H6v-3a7 6 0 0 1-1-6z M9 6a2 2 0 1 1 4 0";
inline const char *guardar = "M5 3h12l3 3v15H5z M8 3v6h8V3 M8 21v-7h8v7";
inline const char *tienda = "M4 9l1-5h14l1 5 M4 9h16v11H4z M9 20v-6h6v6";
inline const char *reporte = "M6 3h9l4 4v14H6z M15 3v4h4 M9 12h7 M9 16h7";
}  // namespace trazos

}  // namespace piezasCaja
