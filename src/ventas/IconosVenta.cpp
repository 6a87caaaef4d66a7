/*
 * Resolves the sale screen's icon names to images. A name found in its own table of 24 x 24
 * outline paths is drawn with iconos::pixmapDeTrazo; any other name goes to the shared
 * iconos::pixmap. The table is built once, on first use, as a function-local static. icono() turns
 * one name into a QIcon holding five rendered sizes, so Qt can use the closest size for each
 * place.
 */
#include "ventas/IconosVenta.h"

#include "widgets/Iconos.h"

#include <QHash>

namespace iconosVenta {

namespace {

// Prepended to several drawings, which therefore share the same circle; its trailing space
// separates it from the path appended after it.
const QString circulo = QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z ");

// 24 x 24 outline drawings, drawn like the shared set.
const QHash<QString, QString> &trazos() {
    // Built on the first call and reused. Own names are looked up first, so a name in this table
    // takes precedence over a shared icon of the same name.
    static const QHash<QString, QString> t = {
        {QStringLiteral("cancelar"), circulo + QStringLiteral("M9 9l6 6 M15 9l-6 6")},
        {QStringLiteral("copiar"), QStringLiteral("M9 9h11v11H9z M5 15H4V4h11v1")},
        {QStringLiteral("persona-buscar"),
         QStringLiteral("M10 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M3 20c0-4 3-6 7-6 M17 20a3 3 0 1 0 0-6a3 3 0 0 0 0 6z "
                        "M19.2 19.2L22 22")},
        {QStringLiteral("barrer"), QStringLiteral("M15 2l-4 9 M6 11h10l2 10H4z M9 15v6 M13 15v6")},
        {QStringLiteral("cerrar"), QStringLiteral("M6 6l12 12 M18 6L6 18")},
        {QStringLiteral("quitar"), circulo + QStringLiteral("M8 12h8")},
        {QStringLiteral("atras"), QStringLiteral("M19 12H5 M11 6l-6 6l6 6")},
        {QStringLiteral("adelante"), QStringLiteral("M5 12h14 M13 6l6 6l-6 6")},
        {QStringLiteral("tarjeta"), QStringLiteral("M3 6h18v12H3z M3 10h18 M7 15h4")},
        {QStringLiteral("qr"), QStringLiteral("M4 4h6v6H4z M14 4h6v6h-6z M4 14h6v6H4z M14 14h2v2h-2z M18 18h2v2h-2z "
                                              "M14 19h2 M19 14v2")},
        {QStringLiteral("tienda"), QStringLiteral("M3 9l2-5h14l2 5 M3 9h18 M5 9v11h14V9 M10 20v-6h4v6")},
        {QStringLiteral("dinero-tachado"),
         QStringLiteral("M3 7h18v10H3z M12 14a2 2 0 1 0 0-4a2 2 0 0 0 0 4z M3 3l18 18")},
        {QStringLiteral("error"), circulo + QStringLiteral("M12 7v6 M12 16h.01")},
        {QStringLiteral("check"), QStringLiteral("M5 12l5 5l9-10")},
        {QStringLiteral("abajo"), QStringLiteral("M12 5v14 M6 13l6 6l6-6")},
        {QStringLiteral("balon"), circulo + QStringLiteral("M12 7l4 3l-1.5 5h-5L8 10z")},
        {QStringLiteral("juegos"), QStringLiteral("M6 12h4 M8 10v4 M15 11h.01 M18 13h.01 "
                                                  "M4 7h16a2 2 0 0 1 2 2v6a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V9a2 2 0 0 1 2-2z")},
        {QStringLiteral("ayuda"), circulo + QStringLiteral("M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.7 M12 17h.01")},
        {QStringLiteral("play"), QStringLiteral("M7 4l13 8l-13 8z")},
        {QStringLiteral("control"), QStringLiteral("M7 8h10a5 5 0 0 1 0 10c-2 0-3-2-5-2s-3 2-5 2A5 5 0 0 1 7 8z "
                                                   "M7 11v4 M5 13h4 M16 12h.01 M18 14h.01")},
        {QStringLiteral("preguntas"), QStringLiteral("M4 4h16v12H8l-4 4z M12 13h.01 "
                                                     "M10 7.5a2 2 0 1 1 2.5 1.9c-.3.2-.5.5-.5.9")},
        {QStringLiteral("borrar"), QStringLiteral("M9 5h11v14H9l-6-7z M12 9l5 6 M17 9l-5 6")},
    };
    return t;
}

}  // namespace

QPixmap pixmap(const QString &nombre, int lado, const QColor &color) {
    const auto it = trazos().constFind(nombre);
    // A name missing from the table, such as the shared "carrito", falls through to iconos::pixmap
    // with the same size and colour.
    return it == trazos().constEnd() ? iconos::pixmap(nombre, lado, color) : iconos::pixmapDeTrazo(*it, lado, color);
}

QIcon icono(const QString &nombre, const QColor &color) {
    QIcon i;
    // Each size is drawn separately instead of scaling one image, so a 24 px request gets a
    // drawing made at 24 px.
    for (int lado : {16, 24, 32, 48, 64})
        i.addPixmap(pixmap(nombre, lado, color));
    return i;
}

}  // namespace iconosVenta
