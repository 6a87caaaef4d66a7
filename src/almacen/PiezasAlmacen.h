#pragma once
// What the warehouse screens share: their accent colours, the coloured title
// bar, their icons, the clock that says what day it is, the width test of
// their layouts and the card painter of their lists.

#include "shell/Pantalla.h"

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class Escritura;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace almacen {

namespace color {
inline const QColor azul{0x1E, 0x88, 0xE5};
inline const QColor verde{0x43, 0xA0, 0x47};
inline const QColor morado{0x8E, 0x24, 0xAA};
inline const QColor teal{0x00, 0x89, 0x7B};
inline const QColor azulGris{0x54, 0x6E, 0x7A};
inline const QColor naranja{0xF4, 0x51, 0x1E};
inline const QColor rojo{0xE5, 0x39, 0x35};
inline const QColor gris{0x75, 0x75, 0x75};
}  // namespace color

// Today and now, as the warehouse screens read them; tests set them.
QDateTime ahora();
QDate hoy();
void fijarReloj(std::function<QDateTime()> reloj);  // empty: the system clock

// The wide layout is for windows wider than the threshold; the threshold itself is narrow.
inline bool esAncha(int anchoVentana, int umbral) { return anchoVentana > umbral; }
// The width of the window that shows the widget (the widget's own when it has none).
int anchoVentana(const QWidget *w);

// Icons by name: "insumos", "camion", "historial", "tienda", "enlace", "grafica",
// "mas", "editar", "descargar", "borrar", "actualizar", "buscar", "calendario",
// "hoy", "rango", "notas", "dinero", "efectivo", "transferencia", "recibo", "check".
QPixmap icono(const QString &nombre, int lado, const QColor &color);

// The title bar of a warehouse screen, in its menu option's colour with white text.
BarraAplicacion *barraAlmacen(Pantalla *pantalla, const QString &titulo, const QColor &color);
// An action of the bar drawn as a white icon, named and explained by `nombre`.
QToolButton *accionIcono(BarraAplicacion *barra, const QString &icono, const QString &nombre);

// A date-time text ("2026-12-14 09:12:00", "2026-12-14") as "dd/MM/yyyy";
// the text itself when it is not one.
QString diaDeFechaHora(const QString &texto);

// A screen's column: its title bar on top, no margins; the caller adds the body.
QVBoxLayout *columnaPantalla(Pantalla *pantalla, BarraAplicacion *barra);

// A text input under its label, named by it.
QLineEdit *campoEtiquetado(QVBoxLayout *col, QWidget *padre, const QString &etiqueta, const QString &valor = {});

// The write of a warehouse dialog: its confirm and cancel buttons are held
// while it runs, Escape and the close box do nothing meanwhile, and the same
// write opened again in another dialog (the same `clave`) sends nothing.
Escritura *escrituraDeDialogo(QDialog *dialogo, QPushButton *confirmar, QPushButton *cancelar, const QString &clave);

// A red line under a dialog's fields, hidden until a write fails.
QLabel *lineaError(QVBoxLayout *cuerpo, QWidget *padre);

// A raised failure of a write: written to the console; when the write may
// have been stored, `linea` says so with the check-before-repeating
// sentence. Answers whether the outcome is unknown.
bool avisarFallaEscritura(QLabel *linea, const std::exception &falla);

// A centred text for empty and failed states.
QLabel *textoCentrado(const QString &texto, QWidget *padre);

// Roles that a list row offers to the card painter (on its first column).
enum RolTarjeta {
    RolTitulo = Qt::UserRole + 1,
    RolSubtitulo,
    RolDerecha,         // the large value at the trailing end
    RolDerechaPequena,  // the small line under it
    RolResaltado,       // bool: low stock, shown red
    RolIcono,           // icon name
    RolColorIcono,      // QColor
    RolColorDerecha,    // QColor of the large value (default: red when resaltado, else dark)
};

// Paints a row as a card: icon, title over subtitle, trailing value over a small line.
class DelegadoTarjeta : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &op, const QModelIndex &i) const override;
    QSize sizeHint(const QStyleOptionViewItem &op, const QModelIndex &i) const override;
};

}  // namespace almacen
