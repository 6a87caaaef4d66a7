#pragma once
// Texts from the server or a user shown as written: on a label told so, and
// inside widgets that render a text looking like markup as markup and cannot
// be told otherwise.

#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace literal {

// A label that shows `texto` as written, never as markup, styled with
// `estilo` when one is given.
inline QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &estilo = {}) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

}  // namespace literal

// A tooltip renders a text that looks like markup; such a text goes in
// escaped, on its own lines, so it shows as written. Any other text goes in
// as it is.
inline QString ayudaLiteral(const QString &texto) {
    if (!Qt::mightBeRichText(texto))
        return texto;
    return QStringLiteral("<p style=\"white-space: pre-wrap;\">") + texto.toHtmlEscaped() + QStringLiteral("</p>");
}
