/*
 * Turns an icon name into a pixmap or a multi-size icon. Names found in the local table of path
 * strings are drawn from that path with iconos::pixmapDeTrazo, and any other name goes to
 * iconos::pixmap unchanged. icono builds on pixmap, so both functions use the same lookup.
 */
#include "afiliados/IconosAfiliados.h"

#include "widgets/Iconos.h"

#include <QHash>

namespace afiliados {

namespace {
// The table is a function-local static: it is built once on the first call, and every later lookup
// shares it.
const QHash<QString, QString> &trazos() {
    static const QHash<QString, QString> t = {
        {QStringLiteral("mas"), QStringLiteral("M12 5v14 M5 12h14")},
        {QStringLiteral("telefono"),
         QStringLiteral("M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2")},
        {QStringLiteral("portapapeles"), QStringLiteral("M9 4h6v3H9z M7 5H5v16h14V5h-2 M8 11h8 M8 15h6")},
        {QStringLiteral("alcancia"),
         QStringLiteral("M5 11a7 5 0 0 1 13-2h2v4h-2a7 5 0 0 1-3 3v3h-3v-2h-2v2H7v-3a6 5 0 0 1-2-5z M10 7h3")},
        {QStringLiteral("cartera"), QStringLiteral("M3 7h16v12H3z M3 7l12-3v3 M15 12h6v4h-6z")},
        {QStringLiteral("apreton"), QStringLiteral("M2 12l4-4 4 1 3-2 4 2 5 3 M6 8v6l5 4 2-1 2 1 3-3 M11 13l2 2")},
        {QStringLiteral("bloqueo"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M6 6l12 12")},
        {QStringLiteral("terminal"), QStringLiteral("M6 3h12v18H6z M9 6h6v4H9z M9 13h.01 M12 13h.01 M15 13h.01 M9 16h.01 M12 16h.01 M15 16h.01")},
    };
    return t;
}
}  // namespace

QPixmap pixmap(const QString &nombre, int lado, const QColor &color) {
    const auto it = trazos().find(nombre);
    // The name is looked up only in the own table, so an unknown name falls through to the shared
    // set rather than producing an empty pixmap here.
    return it == trazos().end() ? iconos::pixmap(nombre, lado, color) : iconos::pixmapDeTrazo(*it, lado, color);
}

QIcon icono(const QString &nombre, const QColor &color) {
    QIcon i;
    // Adding pixmaps at sides 16, 24, 32 and 48 lets QIcon pick the nearest drawn size for each
    // request instead of scaling a single bitmap.
    for (int lado : {16, 24, 32, 48})
        i.addPixmap(pixmap(nombre, lado, color));
    return i;
}

}  // namespace afiliados
