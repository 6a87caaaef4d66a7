#pragma once
// Small pieces the sales screens build with.

#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace piezasVentas {

// A white card with a thin border and rounded corners.
QFrame *tarjeta(QWidget *padre);
// A column at most `anchoMaximo` wide, centred in `fondo`; answers its layout.
QVBoxLayout *columnaCentrada(QWidget *fondo, int anchoMaximo);
// A label showing `texto` as plain text, styled with `estilo`.
QLabel *etiqueta(const QString &texto, const QString &estilo, QWidget *padre);
// A page that holds only a centred progress ring named `nombre`.
QWidget *paginaEspera(QWidget *padre, const QString &nombre);

}  // namespace piezasVentas
