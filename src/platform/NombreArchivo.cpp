/*
 * Turns arbitrary text into a proposed file name by replacing, one character at a time, each
 * forbidden or control character with an underscore.
 */
#include "platform/NombreArchivo.h"

QString nombreArchivoSeguro(const QString &nombre) {
    static const QString prohibidos = QStringLiteral("\\/:*?\"<>|");
    QString limpio;
    limpio.reserve(nombre.size());
    for (const QChar c : nombre) {
        // The category check also catches the C1 control range, beyond the ASCII controls and DEL.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
        limpio.append(control || prohibidos.contains(c) ? QLatin1Char('_') : c);
    }
    return limpio;
}

QString nombreArchivoSinBlancos(const QString &nombre) {
    QString s = nombre;
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    return nombreArchivoSeguro(s);
}
