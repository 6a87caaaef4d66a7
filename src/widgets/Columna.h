#pragma once
// A column of bounded width centred in whatever space its parent gives it.

class QHBoxLayout;
class QWidget;

// A row layout holding `columna` at the full width available up to
// `anchoMaximo`, centred, with the extra space shared on both sides.
QHBoxLayout *filaCentrada(QWidget *columna, int anchoMaximo);

class QFrame;
class QScrollArea;
class QString;

// A scrolling area on the screens' light grey background holding one column
// of at most `anchoMaximo`, centred and with 16 px margins. Answers the
// column, whose layout the caller fills (a QVBoxLayout); `area` receives the
// scrolling area for the caller to place.
QWidget *columnaDesplazable(int anchoMaximo, QScrollArea *&area);

// A white card with a thin grey border and rounded corners.
QFrame *tarjetaBlanca(QWidget *padre, const QString &nombre);
