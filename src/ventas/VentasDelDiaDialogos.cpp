/*
 * Builds the two dialogs of the day's sales. DialogoProgreso is made only through abrir(), which
 * shows it window-modal without blocking and returns a guarded pointer. The caller later passes
 * that same pointer to cerrar(), which hides and deletes the dialog and nulls the pointer.
 * confirmarBoleto lays out a confirmation from a ContenidoConfirmacion, then suspends on
 * mostrarDialogo until the user answers.
 */
#include "ventas/VentasDelDiaDialogos.h"

#include "widgets/Iconos.h"
#include "widgets/Dialogos.h"
#include "widgets/Progreso.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Frameless with a translucent background, so only the white rounded card holding the ring shows
// over the window.
DialogoProgreso::DialogoProgreso(QWidget *padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("dialogoProgreso"));
    setAccessibleName(QStringLiteral("Cargando"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *col = new QVBoxLayout(this);
    auto *tarjeta = new QFrame(this);
    tarjeta->setObjectName(QStringLiteral("tarjetaProgreso"));
    tarjeta->setStyleSheet(QStringLiteral("#tarjetaProgreso { background: white; border-radius: 12px; }"));
    auto *dentro = new QVBoxLayout(tarjeta);
    dentro->setContentsMargins(24, 24, 24, 24);
    auto *anillo = new Progreso(tarjeta, QColor(0x15, 0x65, 0xC0), 36);
    anillo->setAccessibleName(QStringLiteral("Cargando"));
    dentro->addWidget(anillo, 0, Qt::AlignCenter);
    col->addWidget(tarjeta);
}

QPointer<DialogoProgreso> DialogoProgreso::abrir(QWidget *padre) {
    auto *d = new DialogoProgreso(padre);
    d->setWindowModality(Qt::WindowModal);
    // open() returns at once: the caller goes on with its request while the dialog blocks input to
    // the window.
    d->open();
    return d;
}

// Hiding first releases the window from the modal at once, while deletion waits for the event
// loop. The pointer is cleared even when the dialog is already gone, so a second call does
// nothing.
void DialogoProgreso::cerrar(QPointer<DialogoProgreso> &d) {
    if (d) {
        d->hide();
        d->deleteLater();
    }
    d.clear();
}

QCoro::Task<bool> confirmarBoleto(QWidget *padre, ContenidoConfirmacion c) {
    auto *dialogo = new QDialog(padre);
    dialogo->setWindowTitle(c.titulo);
    dialogo->setObjectName(QStringLiteral("confirmacionBoleto"));
    dialogo->setMinimumWidth(360);
    auto *col = new QVBoxLayout(dialogo);
    col->setSpacing(10);
    col->setContentsMargins(22, 20, 22, 16);

    auto *cabeza = new QHBoxLayout;
    auto *icono = new QLabel(dialogo);
    icono->setPixmap(iconos::pixmap(c.icono, 24, c.colorIcono));
    auto *titulo = new QLabel(c.titulo, dialogo);
    // Every label is plain text, so titles and lines taken from ticket data are never read as rich
    // text.
    titulo->setTextFormat(Qt::PlainText);
    titulo->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 600;"));
    cabeza->addWidget(icono);
    cabeza->addWidget(titulo, 1);
    col->addLayout(cabeza);

    for (const auto &[texto, negrita] : c.lineas) {
        auto *l = new QLabel(texto, dialogo);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (negrita)
            l->setStyleSheet(QStringLiteral("font-weight: 600;"));
        col->addWidget(l);
    }

    auto *aviso = new QFrame(dialogo);
    aviso->setObjectName(QStringLiteral("avisoConfirmacion"));
    // All three notice colours come from colorAviso: much lighter for the background, lighter for
    // the border, darker for the text.
    aviso->setStyleSheet(QStringLiteral("#avisoConfirmacion { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                        "#avisoConfirmacion QLabel { color: %3; }")
                             .arg(c.colorAviso.lighter(185).name(), c.colorAviso.lighter(140).name(),
                                  c.colorAviso.darker(150).name()));
    auto *filaAviso = new QHBoxLayout(aviso);
    filaAviso->setContentsMargins(10, 8, 10, 8);
    auto *iconoAviso = new QLabel(aviso);
    iconoAviso->setPixmap(iconos::pixmap(c.iconoAviso, 18, c.colorAviso.darker(130)));
    auto *textoAviso = new QLabel(c.aviso, aviso);
    textoAviso->setTextFormat(Qt::PlainText);
    textoAviso->setWordWrap(true);
    filaAviso->addWidget(iconoAviso, 0, Qt::AlignTop);
    filaAviso->addWidget(textoAviso, 1);
    col->addSpacing(4);
    col->addWidget(aviso);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), dialogo);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    cancelar->setAccessibleName(QStringLiteral("Cancelar"));
    cancelar->setAutoDefault(false);
    auto *aceptar = new QPushButton(c.textoAceptar, dialogo);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    aceptar->setAccessibleName(c.textoAceptar);
    aceptar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                          " padding: 7px 18px; font-weight: bold; }")
                               .arg(c.colorAceptar.name()));
    botones->addWidget(cancelar);
    botones->addWidget(aceptar);
    col->addSpacing(6);
    col->addLayout(botones);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::accept);
    // Focus starts on Cancelar rather than on the accepting button.
    cancelar->setFocus();

    // Only QDialog::Accepted, which the accept button produces, yields true.
    co_return co_await mostrarDialogo(dialogo) == QDialog::Accepted;
}
