/*
 * Draws the extra outline icons from a table of SVG path strings and hands any other name to
 * iconos::pixmap. Each path is wrapped in a 24 × 24 SVG document with fixed stroke width, caps and
 * joins and the requested colour. QSvgRenderer then renders it onto a transparent pixmap. icono()
 * collects such pixmaps at three sizes into one QIcon.
 */
#include "ventas/VentasDelDiaIconos.h"

#include "widgets/Iconos.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace iconosVentas {

namespace {

// Built once, on first use, and shared by every call; its keys are the names that pixmap() draws
// itself.
const QHash<QString, QString> &propios() {
    static const QHash<QString, QString> t = {
        {QStringLiteral("calendario"), QStringLiteral("M4 6h16v14H4z M4 10h16 M8 3v5 M16 3v5")},
        {QStringLiteral("imprimir"), QStringLiteral("M7 9V3h10v6 M7 17H4v-8h16v8h-3 M7 14h10v7H7z")},
        {QStringLiteral("anular"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M9 9l6 6 M15 9l-6 6")},
        {QStringLiteral("bandeja"), QStringLiteral("M3 13l3-8h12l3 8v6H3z M3 13h5l1 3h6l1-3h5")},
        {QStringLiteral("error"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 7v6 M12 16.5h.01")},
        {QStringLiteral("tienda"), QStringLiteral("M4 10v10h16V10 M3 10l2-6h14l2 6z M10 20v-6h4v6")},
        {QStringLiteral("medalla"), QStringLiteral("M12 21a6 6 0 1 0 0-12a6 6 0 0 0 0 12z M8 10L5 3h4l3 5 M16 10l3-7h-4l-3 5")},
        {QStringLiteral("insignia"), QStringLiteral("M12 3l2.5 2.5H18V9l2.5 3L18 15v3.5h-3.5L12 21l-2.5-2.5H6V15l-2.5-3L6 9V5.5h3.5z M9 12l2 2l4-4")},
        {QStringLiteral("tendencia"), QStringLiteral("M3 17l6-6l4 4l8-8 M15 7h6v6")},
        {QStringLiteral("dinero"), QStringLiteral("M3 6h18v12H3z M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z M6 9v.01 M18 15v.01")},
        {QStringLiteral("calculadora"), QStringLiteral("M6 3h12v18H6z M9 7h6 M9 12h.01 M12 12h.01 M15 12h.01 M9 16h.01 M12 16h.01 M15 16h.01")},
        {QStringLiteral("expandir"), QStringLiteral("M6 9l6 6l6-6")},
        {QStringLiteral("contraer"), QStringLiteral("M6 15l6-6l6 6")},
        {QStringLiteral("vendedor"), QStringLiteral("M12 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M5 21v-2a5 5 0 0 1 5-5h4a5 5 0 0 1 5 5v2")},
    };
    return t;
}

}  // namespace

QPixmap pixmap(const QString &nombre, int lado, const QColor &color) {
    const auto it = propios().find(nombre);
    // Unknown names fall through to the shared set with the same size and colour.
    if (it == propios().end())
        return iconos::pixmap(nombre, lado, color);
    // Drawn at the screen's pixel ratio so the strokes stay sharp.
    const qreal escala = 2.0;
    // The pixmap holds twice the pixels of its logical size: lado 24 gives 48 × 48 pixels that lay
    // out as 24 × 24.
    QPixmap p(QSize(lado, lado) * escala);
    p.setDevicePixelRatio(escala);
    p.fill(Qt::transparent);
    QSvgRenderer dibujo(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='%1' "
                                       "fill='none' stroke='%2' stroke-width='2' stroke-linecap='round' "
                                       "stroke-linejoin='round'/></svg>")
                            .arg(*it, color.name())
                            .toUtf8());
    QPainter pintor(&p);
    // The viewBox scales the 24-unit drawing to lado logical units, so the stroke width of 2 stays
    // in proportion at any size.
    dibujo.render(&pintor, QRectF(0, 0, lado, lado));
    return p;
}

QIcon icono(const QString &nombre, const QColor &color) {
    QIcon i;
    // Three sizes let QIcon pick the nearest one wherever it is drawn.
    for (int lado : {16, 24, 32})
        i.addPixmap(pixmap(nombre, lado, color));
    return i;
}

}  // namespace iconosVentas
