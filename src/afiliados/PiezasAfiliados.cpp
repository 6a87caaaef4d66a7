/*
 * Builds small widgets that the payroll screens reuse: an awaitable delete-confirmation dialog, a
 * column that centres one widget, an icon refresh button, and a frame that runs a callback on a
 * left click. Each piece is created with the parent it is given, and under Qt's parent rules that
 * parent owns it.
 */
#include "afiliados/PiezasAfiliados.h"

#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace afiliados {

QCoro::Task<bool> confirmarEliminacion(QWidget *padre, QString nombreObjeto, QString texto) {
    auto *d = new QDialog(padre);
    d->setObjectName(nombreObjeto);
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Confirmar eliminación"));
    auto *t = new QLabel(texto, d);
    // Plain text, so any markup characters in the message appear as typed instead of being
    // rendered.
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    a.cuerpo->addWidget(t);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *eliminar = botonDialogo(d, QStringLiteral("Eliminar"), colores::rojo);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(eliminar);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(eliminar, &QPushButton::clicked, d, &QDialog::accept);
    // Suspends until the dialog closes. Cancelar rejects and Eliminar accepts, so true comes only
    // from an accepted dialog.
    co_return co_await mostrarDialogo(d) == QDialog::Accepted;
}

QWidget *centrado(QWidget *w, QWidget *padre) {
    auto *c = new QWidget(padre);
    auto *l = new QVBoxLayout(c);
    // The stretches above and below keep w vertically centred at its own height, and the alignment
    // centres it across.
    l->addStretch();
    l->addWidget(w, 0, Qt::AlignHCenter);
    l->addStretch();
    return c;
}

QToolButton *botonActualizar(QWidget *padre, const QString &nombre) {
    auto *b = new QToolButton(padre);
    b->setIcon(iconos::icono(QStringLiteral("actualizar"), QColor(0x19, 0x76, 0xD2)));
    b->setAccessibleName(nombre);
    b->setToolTip(QStringLiteral("Actualizar"));
    b->setAutoRaise(true);
    return b;
}

void TarjetaPulsable::mouseReleaseEvent(QMouseEvent *e) {
    // Runs only when the release lands inside the card, so pressing and then dragging off does
    // nothing. An unset alPulsar is skipped, and the base handler still runs in every case.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar)
        alPulsar();
    QFrame::mouseReleaseEvent(e);
}

}  // namespace afiliados
