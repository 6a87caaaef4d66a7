/*
 * Builds a fixed-width dialog with a centred title, a message, and two buttons spaced by
 * stretches. The buttons are a plain cancel button and a red confirm button. Each click handler
 * runs the caller's action first, then records the answer in `respuesta_` and closes with `done`.
 * A `QPointer` checks the dialog still exists before any member is touched after the action.
 * Closing any other way never sets `respuesta_`, so it stays empty.
 */
#include "widgets/ConfirmacionDialog.h"

#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmacionDialog::ConfirmacionDialog(QString titulo, QString mensaje, QString textoConfirmar, QString textoCancelar,
                                       std::function<void()> alConfirmar, std::function<void()> alCancelar,
                                       QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(titulo);
    setFixedWidth(300);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(14);

    auto *etTitulo = new QLabel(titulo, this);
    etTitulo->setTextFormat(Qt::PlainText);
    etTitulo->setAlignment(Qt::AlignCenter);
    etTitulo->setWordWrap(true);
    QFont f = etTitulo->font();
    // The title is scaled from the label's current font rather than set to a fixed size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setWeight(QFont::DemiBold);
    etTitulo->setFont(f);
    col->addWidget(etTitulo);

    auto *etMensaje = new QLabel(mensaje, this);
    etMensaje->setTextFormat(Qt::PlainText);
    etMensaje->setAlignment(Qt::AlignCenter);
    etMensaje->setWordWrap(true);
    col->addWidget(etMensaje);

    auto *fila = new QHBoxLayout;
    cancelar_ = botonDialogo(this, textoCancelar);
    // Only confirm is filled with red. Cancel gets `botonDialogo`'s plain outlined style.
    confirmar_ = botonDialogo(this, textoConfirmar, colores::rojo);
    // Stretches on both sides and between the buttons spread them evenly across the width.
    fila->addStretch();
    fila->addWidget(cancelar_);
    fila->addStretch();
    fila->addWidget(confirmar_);
    fila->addStretch();
    col->addLayout(fila);

    // Each action runs while the dialog is still open; an action that closes
    // the screen under it (and with it this dialog) is allowed for.
    connect(cancelar_, &QPushButton::clicked, this, [this, alCancelar] {
        QPointer<ConfirmacionDialog> self(this);
        if (alCancelar)
            alCancelar();
        // If the action destroyed the dialog, `respuesta_` and `done` must not be touched.
        if (!self)
            return;
        // The answer is set before `done`, so it can be read as soon as `exec` returns.
        respuesta_ = false;
        done(QDialog::Rejected);
    });
    connect(confirmar_, &QPushButton::clicked, this, [this, alConfirmar] {
        QPointer<ConfirmacionDialog> self(this);
        if (alConfirmar)
            alConfirmar();
        if (!self)
            return;
        respuesta_ = true;
        done(QDialog::Accepted);
    });
}
