/*
 * Builds a zero-margin column with a plain-text label above the input and moves the input into it.
 * The input is either added under the label or left for the caller to place through `enFila`.
 */
#include "widgets/CampoEtiquetado.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *campoEtiquetado(const QString &etiqueta, QWidget *entrada, QWidget *padre, const EstiloCampo &estilo,
                         QVBoxLayout **enFila) {
    auto *w = new QWidget(padre);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(estilo.espacio);
    auto *l = new QLabel(etiqueta, w);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(estilo.etiqueta);
    // The buddy lets the label's mnemonic move focus to the input.
    l->setBuddy(entrada);
    entrada->setAccessibleName(etiqueta);
    entrada->setParent(w);
    entrada->setMinimumHeight(estilo.alturaMinima);
    col->addWidget(l);
    if (enFila)
        *enFila = col;
    else
        col->addWidget(entrada);
    return w;
}
