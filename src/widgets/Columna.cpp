/*
 * Builds centred, width-capped columns and white cards from plain Qt layouts and style sheets.
 */
#include "widgets/Columna.h"

#include <QHBoxLayout>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

QHBoxLayout *filaCentrada(QWidget *columna, int anchoMaximo) {
    columna->setMaximumWidth(anchoMaximo);
    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    // The column takes nearly all the space until it reaches its maximum;
    // past it the two sides share what is left equally.
    fila->addStretch(1);
    // The weights are 1:10000:1, so the column takes almost all the width up to its maximum.
    // Example: with a 600 px maximum in 1000 px, each side stretch gets 200 px.
    fila->addWidget(columna, 10000);
    fila->addStretch(1);
    return fila;
}

QWidget *columnaDesplazable(int anchoMaximo, QScrollArea *&area) {
    area = new QScrollArea;
    // Resizing the canvas to the viewport's width lets the row centre the column within it.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("lienzo"));
    lienzo->setStyleSheet(QStringLiteral("#lienzo { background: #F4F6F9; }"));
    area->setWidget(lienzo);
    auto *columna = new QWidget(lienzo);
    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(16);
    auto *fuera = new QVBoxLayout(lienzo);
    fuera->setContentsMargins(0, 0, 0, 0);
    fuera->addLayout(filaCentrada(columna, anchoMaximo));
    // The trailing stretch keeps the column at the top when its content is shorter than the
    // viewport.
    fuera->addStretch(1);
    return columna;
}

QFrame *tarjetaBlanca(QWidget *padre, const QString &nombre) {
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    // The selector names only this frame, so its children do not inherit the border or the radius.
    f->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }").arg(nombre));
    return f;
}
