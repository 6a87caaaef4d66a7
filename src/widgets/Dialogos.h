#pragma once
// Modal dialogs on the one event loop: open the dialog and await its end,
// without a nested event loop; and the common frame of the program's own
// small dialogs.

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// Opens the dialog window-modal and waits until it finishes; answers its
// result code (Rejected when the dialog is destroyed while open, with the
// screen under it). The dialog deletes itself afterwards.
QCoro::Task<int> mostrarDialogo(QDialog *dialogo);

// Waits until the dialog, already open, finishes; answers its result code, or
// Rejected once its destruction while open is over (its parent destroyed
// with it is then gone too). Deletes nothing.
QCoro::Task<int> esperarFinDialogo(QDialog *dialogo);

// A small message box with one "OK" (or the given buttons); answers the
// button pressed.
QCoro::Task<QMessageBox::StandardButton> mostrarMensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
                                                       const QString &texto,
                                                       QMessageBox::StandardButtons botones = QMessageBox::Ok);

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
