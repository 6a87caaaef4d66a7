#pragma once
// Small pieces the sales screens build with.

#include <QString>

class QFrame;
class QVBoxLayout;
class QWidget;

namespace piezasVentas {

// A white card with a thin border and rounded corners.
QFrame *tarjeta(QWidget *padre);
// A column at most `anchoMaximo` wide, centred in `fondo`; answers its layout.
QVBoxLayout *columnaCentrada(QWidget *fondo, int anchoMaximo);
// A page that holds only a centred progress ring named `nombre`.
QWidget *paginaEspera(QWidget *padre, const QString &nombre);

}  // namespace piezasVentas
