#pragma once
// The common frame of the program's own small dialogs, and the modal wait
// they are shown with.

#include "platform/EsperaDialogo.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>

class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frame of a small dialog: a title (with an optional sign before it,
// named "signoDialogo"), the body the caller fills, and a row of buttons at
// the right.
struct ArmazonDialogo {
    QVBoxLayout *cuerpo;
    QHBoxLayout *botones;
};
ArmazonDialogo armarDialogo(QDialog *dialogo, const QString &titulo, const QPixmap &signo = {});

// A dialog button: filled with `fondo` and white text, or, without a
// colour, plain with a thin grey outline. Its text is its accessible name.
QPushButton *botonDialogo(QWidget *padre, const QString &texto, const char *fondo = nullptr, const QIcon &icono = {});

// "Cancelar" and "Aceptar" at the foot of a plain dialog, named for
// assistive tools and wired to reject and accept.
QDialogButtonBox *botonesCancelarAceptar(QDialog *dialogo);
