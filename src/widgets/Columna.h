#pragma once
// A column of bounded width centred in whatever space its parent gives it.

class QHBoxLayout;
class QWidget;

// A row layout holding `columna` at the full width available up to
// `anchoMaximo`, centred, with the extra space shared on both sides.
QHBoxLayout *filaCentrada(QWidget *columna, int anchoMaximo);
