#pragma once
// The dialogs of the day's sales: a progress ring that blocks the window
// until a reply arrives, and the confirmation of an action on one ticket.

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>

// Covers the window while a request runs; neither Escape nor the window's
// close button dismisses it, only cerrar().
class DialogoProgreso : public QDialog {
    Q_OBJECT
public:
    // Opens it window-modal over `padre`'s window.
    static QPointer<DialogoProgreso> abrir(QWidget *padre);
    static void cerrar(QPointer<DialogoProgreso> &d);
    void reject() override {}

private:
    explicit DialogoProgreso(QWidget *padre);
};

struct ContenidoConfirmacion {
    QString titulo;
    QString icono;              // drawn before the title
    QColor colorIcono;
    QList<QPair<QString, bool>> lineas;  // text, bold
    QString aviso;              // the coloured notice box
    QString iconoAviso;
    QColor colorAviso;
    QString textoAceptar;
    QColor colorAceptar;
};

// Answers true only for the accept button; "Cancelar", Escape or closing
// the window answer false.
QCoro::Task<bool> confirmarBoleto(QWidget *padre, ContenidoConfirmacion contenido);
