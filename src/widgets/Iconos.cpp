/*
 * Turns named 24 x 24 outline paths into pixmaps and icons. Each path is wrapped in a one-path SVG
 * whose stroke is the requested colour, and QSvgRenderer draws that SVG scaled onto a transparent
 * square. pixmap and pixmapDeTrazo parse and draw anew on every call, while icono gives QIcon an
 * engine that parses once and keeps each size and mode it has drawn. A name missing from the table
 * yields an empty path.
 */
#include "widgets/Iconos.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace iconos {

namespace {

// 24 x 24 outline drawings: stroke only, round joins.
const QHash<QString, QString> &trazos() {
    // Built once, on the first call, and shared by every later lookup; the keys are the names
    // listed in the header.
    static const QHash<QString, QString> t = {
        {QStringLiteral("boleto"), QStringLiteral("M3 7h18v3a2 2 0 0 0 0 4v3H3v-3a2 2 0 0 0 0-4z M14 7v10")},
        {QStringLiteral("persona"), QStringLiteral("M12 12a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M4 21c0-4 4-6 8-6s8 2 8 6")},
        {QStringLiteral("candado"), QStringLiteral("M5 11h14v10H5z M8 11V7a4 4 0 0 1 8 0v4")},
        {QStringLiteral("ojo"), QStringLiteral("M2 12s4-7 10-7s10 7 10 7s-4 7-10 7S2 12 2 12z M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z")},
        {QStringLiteral("ojo-tachado"), QStringLiteral("M2 12s4-7 10-7s10 7 10 7s-4 7-10 7S2 12 2 12z M3 3l18 18")},
        {QStringLiteral("atras"), QStringLiteral("M19 12H5 M11 6l-6 6l6 6")},
        {QStringLiteral("salir"), QStringLiteral("M10 4H5v16h5 M15 8l4 4l-4 4 M19 12H9")},
        {QStringLiteral("grafica"), QStringLiteral("M4 20V4 M4 20h16 M8 16v-4 M12 16V8 M16 16v-6")},
        {QStringLiteral("trofeo"), QStringLiteral("M8 4h8v5a4 4 0 0 1-8 0z M8 6H5a3 3 0 0 0 3 4 M16 6h3a3 3 0 0 1-3 4 M12 13v4 M8 20h8")},
        {QStringLiteral("estrella"), QStringLiteral("M12 3l2.8 5.8l6.2.9l-4.5 4.4l1 6.2L12 17.3l-5.5 3l1-6.2L3 9.7l6.2-.9z")},
        {QStringLiteral("reporte"), QStringLiteral("M6 3h9l4 4v14H6z M15 3v4h4 M9 12h7 M9 16h7")},
        {QStringLiteral("lista"), QStringLiteral("M8 6h12 M8 12h12 M8 18h12 M4 6h.01 M4 12h.01 M4 18h.01")},
        {QStringLiteral("premio"), QStringLiteral("M12 14a5 5 0 1 0 0-10a5 5 0 0 0 0 10z M9 13l-2 8l5-3l5 3l-2-8")},
        {QStringLiteral("caja"), QStringLiteral("M3 8h18v12H3z M3 8l3-4h12l3 4 M9 13h6")},
        {QStringLiteral("engrane"), QStringLiteral("M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z M12 2v3 M12 19v3 M2 12h3 M19 12h3 M5 5l2 2 M17 17l2 2 M5 19l2-2 M17 7l2-2")},
        {QStringLiteral("personas"), QStringLiteral("M9 11a3 3 0 1 0 0-6a3 3 0 0 0 0 6z M3 20c0-3 3-5 6-5s6 2 6 5 M17 11a3 3 0 1 0 0-6 M17 15c2 0 4 2 4 5")},
        {QStringLiteral("actualizar"), QStringLiteral("M20 12a8 8 0 1 1-3-6.2 M20 4v5h-5")},
        {QStringLiteral("aviso"), QStringLiteral("M12 3l10 18H2z M12 10v5 M12 18h.01")},
        {QStringLiteral("info"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 11v6 M12 7h.01")},
        {QStringLiteral("carrito"), QStringLiteral("M3 4h2l3 11h10l2-8H7 M9 20h.01 M17 20h.01")},
        {QStringLiteral("dado"), QStringLiteral("M4 4h16v16H4z M8 8h.01 M16 8h.01 M12 12h.01 M8 16h.01 M16 16h.01")},
        {QStringLiteral("reloj"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 7v5l3 3")},
        {QStringLiteral("buscar"), QStringLiteral("M11 18a7 7 0 1 0 0-14a7 7 0 0 0 0 14z M16 16l5 5")},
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
        {QStringLiteral("cancelar"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z ") + QStringLiteral("M9 9l6 6 M15 9l-6 6")},
        {QStringLiteral("copiar"), QStringLiteral("M9 9h11v11H9z M5 15H4V4h11v1")},
        {QStringLiteral("persona-buscar"),
         QStringLiteral("M10 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M3 20c0-4 3-6 7-6 M17 20a3 3 0 1 0 0-6a3 3 0 0 0 0 6z "
                        "M19.2 19.2L22 22")},
        {QStringLiteral("barrer"), QStringLiteral("M15 2l-4 9 M6 11h10l2 10H4z M9 15v6 M13 15v6")},
        {QStringLiteral("cerrar"), QStringLiteral("M6 6l12 12 M18 6L6 18")},
        {QStringLiteral("quitar"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z ") + QStringLiteral("M8 12h8")},
        {QStringLiteral("adelante"), QStringLiteral("M5 12h14 M13 6l6 6l-6 6")},
        {QStringLiteral("tarjeta"), QStringLiteral("M3 6h18v12H3z M3 10h18 M7 15h4")},
        {QStringLiteral("qr"), QStringLiteral("M4 4h6v6H4z M14 4h6v6h-6z M4 14h6v6H4z M14 14h2v2h-2z M18 18h2v2h-2z "
                                              "M14 19h2 M19 14v2")},
        {QStringLiteral("dinero-tachado"),
         QStringLiteral("M3 7h18v10H3z M12 14a2 2 0 1 0 0-4a2 2 0 0 0 0 4z M3 3l18 18")},
        {QStringLiteral("check"), QStringLiteral("M5 12l5 5l9-10")},
        {QStringLiteral("editar"), QStringLiteral("M4 20h4L19 9l-4-4L4 16z M14 6l4 4")},
        {QStringLiteral("abajo"), QStringLiteral("M12 5v14 M6 13l6 6l6-6")},
        {QStringLiteral("balon"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z ") + QStringLiteral("M12 7l4 3l-1.5 5h-5L8 10z")},
        {QStringLiteral("juegos"), QStringLiteral("M6 12h4 M8 10v4 M15 11h.01 M18 13h.01 "
                                                  "M4 7h16a2 2 0 0 1 2 2v6a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V9a2 2 0 0 1 2-2z")},
        {QStringLiteral("ayuda"), QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z ") + QStringLiteral("M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.7 M12 17h.01")},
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
    // value() answers an empty QString for a name not in the table, so the SVG gets an empty path.
    return pixmapDeTrazo(trazos().value(nombre), lado, color);
}

namespace {

// Two-argument arg fills %1 and %2 in one pass, so the path itself is not scanned for markers.
// color.name() is "#rrggbb", so the colour's alpha never reaches the stroke; the stroke is 2 units
// of the 24-unit viewBox.
QByteArray svgDeTrazo(const QString &trazo, const QColor &color) {
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                          "<path d='%1' fill='none' stroke='%2' stroke-width='2' "
                          "stroke-linecap='round' stroke-linejoin='round'/></svg>")
        .arg(trazo, color.name())
        .toUtf8();
}

// render(QPainter*) stretches the viewBox over the whole pixmap: at 48 x 48 each unit is 2 pixels,
// so the stroke is 4 pixels wide. The transparent fill keeps everything outside the stroke clear.
QPixmap dibujar(QSvgRenderer &r, const QSize &tamano) {
    QPixmap p(tamano);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    r.render(&pintor);
    return p;
}

// Draws the outline at the size asked for, when it is first asked for: a
// window builds dozens of icons, most shown at one size and some never.
class MotorDeTrazo : public QIconEngine {
public:
    MotorDeTrazo(QString trazo, QColor color) : trazo_(std::move(trazo)), color_(color) {}

    // Answers a null pixmap for an empty size, otherwise the cached drawing for this size and
    // mode, drawing and caching it on a miss. The icon state is not part of the key, so On and Off
    // look alike.
    QPixmap pixmap(const QSize &tamano, QIcon::Mode modo, QIcon::State) override {
        if (tamano.isEmpty())
            return {};
        // Width in the high 32 bits, height from bit 8, mode in the low byte: 24 x 24 Disabled (1)
        // gives 24·2^32 + 24·256 + 1 = 24·2^32 + 6145.
        const quint64 clave = (quint64(tamano.width()) << 32) | (quint64(tamano.height()) << 8) | quint64(modo);
        if (const auto it = hechos_.constFind(clave); it != hechos_.constEnd())
            return *it;
        // Parsed once per engine, on its first miss, and reused for every later size.
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(svgDeTrazo(trazo_, color_));
        QPixmap p = dibujar(*renderer_, tamano);
        // Disabled, Active and Selected drawings come from the style, which derives them from the
        // Normal drawing with the application palette, so they follow the style rather than the
        // chosen colour.
        if (modo != QIcon::Normal) {
            QStyleOption opcion;
            opcion.palette = QApplication::palette();
            p = QApplication::style()->generatedIconPixmap(modo, p, &opcion);
        }
        // Entries are never removed; the cache grows by one per distinct size and mode asked for.
        hechos_.insert(clave, p);
        return p;
    }
    void paint(QPainter *pintor, const QRect &rect, QIcon::Mode modo, QIcon::State estado) override {
        // Works in device pixels: on a ratio-2 screen a 16 x 16 rect asks for a 32 x 32 pixmap,
        // and setting the ratio draws it back into 16 logical pixels. A painter with no device
        // counts as ratio 1.
        const qreal escala = pintor->device() ? pintor->device()->devicePixelRatioF() : 1.0;
        QPixmap p = pixmap(rect.size() * escala, modo, estado);
        p.setDevicePixelRatio(escala);
        pintor->drawPixmap(rect, p);
    }
    QSize actualSize(const QSize &tamano, QIcon::Mode, QIcon::State) override {
        // Always square on the smaller side: 32 x 20 answers 20 x 20.
        const int lado = std::min(tamano.width(), tamano.height());
        return {lado, lado};
    }
    // The sizes these icons were always offered at.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }
    // The copy starts with no renderer and an empty cache; both are rebuilt when it is first
    // drawn.
    QIconEngine *clone() const override { return new MotorDeTrazo(trazo_, color_); }
    QString key() const override { return QStringLiteral("iconos::trazo"); }

private:
    QString trazo_;
    QColor color_;
    // Null until the first drawing.
    std::unique_ptr<QSvgRenderer> renderer_;
    // Finished pixmaps under the key built in pixmap().
    QHash<quint64, QPixmap> hechos_;
};

}  // namespace

// Parses and draws on each call and keeps nothing, for paths outside the table.
QPixmap pixmapDeTrazo(const QString &trazo, int lado, const QColor &color) {
    QSvgRenderer r(svgDeTrazo(trazo, color));
    return dibujar(r, QSize(lado, lado));
}

QIcon icono(const QString &nombre, const QColor &color) {
    // QIcon owns the engine; nothing is drawn until the icon is first asked for a pixmap or
    // painted.
    return QIcon(new MotorDeTrazo(trazos().value(nombre), color));
}

}  // namespace iconos
