#include "widgets/Columna.h"

#include <QHBoxLayout>
#include <QWidget>

QHBoxLayout *filaCentrada(QWidget *columna, int anchoMaximo) {
    columna->setMaximumWidth(anchoMaximo);
    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    // The column takes nearly all the space until it reaches its maximum;
    // past it the two sides share what is left equally.
    fila->addStretch(1);
    fila->addWidget(columna, 10000);
    fila->addStretch(1);
    return fila;
}
