/*
 * Builds the small widgets the sales screens share: a styled card frame, a column that is centred
 * and capped in width, whose vertical layout the caller fills, and a waiting page that holds a
 * progress ring. Each piece is parented to the widget passed in.
 */
#include "ventas/VentasDelDiaPiezas.h"

#include "widgets/Progreso.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace piezasVentas {

QFrame *tarjeta(QWidget *padre) {
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjeta"));
    t->setStyleSheet(QStringLiteral("QFrame#tarjeta { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    return t;
}

QVBoxLayout *columnaCentrada(QWidget *fondo, int anchoMaximo) {
    auto *centrado = new QHBoxLayout(fondo);
    centrado->setContentsMargins(0, 0, 0, 0);
    auto *columna = new QWidget(fondo);
    columna->setMaximumWidth(anchoMaximo);
    // Stretch 1 gives the column all the spare width, up to anchoMaximo.
    centrado->addWidget(columna, 1);
    return new QVBoxLayout(columna);
}

QWidget *paginaEspera(QWidget *padre, const QString &nombre) {
    auto *pagina = new QWidget(padre);
    auto *col = new QVBoxLayout(pagina);
    auto *anillo = new Progreso(pagina, QColor(0x15, 0x65, 0xC0), 40);
    anillo->setAccessibleName(nombre);
    col->addWidget(anillo, 0, Qt::AlignCenter);
    return pagina;
}

}  // namespace piezasVentas
