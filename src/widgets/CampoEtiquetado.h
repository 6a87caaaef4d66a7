#pragma once
// A labelled input: the label above its input, the label as the input's
// buddy and accessible name, so a screen reader says what the field is for.

#include <QString>

class QVBoxLayout;
class QWidget;

struct EstiloCampo {
    QString etiqueta = QStringLiteral("color: #616161; font-size: 9pt;");  // the label's style sheet
    int alturaMinima = 34;  // of the input
    int espacio = 4;        // between label and input
};

// The frame holding both; `entrada` moves into it. When `enFila` is given the
// input is not added: the caller places it (for example beside a prefix) in
// the returned column.
QWidget *campoEtiquetado(const QString &etiqueta, QWidget *entrada, QWidget *padre, const EstiloCampo &estilo = {},
                         QVBoxLayout **enFila = nullptr);
