#pragma once
// Texts from the server or a user inside widgets that render a text looking
// like markup as markup, and that cannot be told otherwise.

#include <QString>
#include <QTextDocument>

// A tooltip renders a text that looks like markup; such a text goes in
// escaped, on its own lines, so it shows as written. Any other text goes in
// as it is.
inline QString ayudaLiteral(const QString &texto) {
    if (!Qt::mightBeRichText(texto))
        return texto;
    return QStringLiteral("<p style=\"white-space: pre-wrap;\">") + texto.toHtmlEscaped() + QStringLiteral("</p>");
}
