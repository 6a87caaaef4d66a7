#pragma once
// Small pieces the user screens share: a raised section card with its
// header, a coloured badge, a round initial and an on/off switch row.

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace usuarios {

// A white card with the icon and the bold title in its header row; the
// caller fills the returned column under it.
QVBoxLayout *seccion(QWidget *&tarjeta, const QString &titulo, const QString &icono, QWidget *padre);

// A page with only a centred progress ring.
QWidget *paginaEspera(QWidget *padre);

// A scrolling page added to `pila`: a grey canvas holding `columna` centred
// and at most `ancho` wide.
void paginaDesplazable(QStackedWidget *pila, QWidget *columna, int ancho);

QLabel *insignia(const QString &texto, const QColor &color, QWidget *padre);

// The first letter in capitals ("U" for an empty name) on a circle.
QLabel *avatar(const QString &nombre, const QColor &color, QWidget *padre);

// A switch with its caption and a "Sí"/"No" (or given) subtitle under it.
struct Interruptor {
    QWidget *fila = nullptr;
    QCheckBox *caja = nullptr;
    QLabel *subtitulo = nullptr;
};
Interruptor interruptor(const QString &titulo, QWidget *padre, const QString &textoSi = QStringLiteral("Sí"),
                        const QString &textoNo = QStringLiteral("No"));

// A decoration at the start of a field, drawn inside it (not a button).
void iconoEnCampo(QLineEdit *campo, const QString &icono);

// A line edit's message line under it (red, hidden while empty).
QLabel *lineaError(QWidget *padre);
void fijarError(QLabel *linea, const QString &texto);

}  // namespace usuarios

#include <QIcon>
#include <QPixmap>

namespace usuarios {

// The shared icon set plus the few outlines only these screens draw:
// "telefono", "correo", "escudo", "persona-off", "teclado",
// "porcentaje", "cartera", "bombilla", "ubicacion", "admin", "guardar".
QPixmap pixmapIcono(const QString &nombre, int lado, const QColor &color);
QIcon icono(const QString &nombre, const QColor &color = QColor(0x42, 0x42, 0x42));

}  // namespace usuarios
