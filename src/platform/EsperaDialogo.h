#pragma once
// Modal dialogs on the one event loop: open the dialog and await its end,
// without a nested event loop.

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QMessageBox>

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
