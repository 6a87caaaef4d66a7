#pragma once
// Which icon a widget shows: the picture it draws, set against the program's
// own icon of that name drawn at the same size. The shape decides; the colour
// is checked only where a test names one.

#include "widgets/Iconos.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace apoyo {

inline QImage forma(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_Alpha8); }

// The picture is the shared icon `nombre`, in `color` when one is given.
inline bool esIcono(const QPixmap &p, const QString &nombre, const QColor &color = {}) {
    if (p.isNull())
        return false;
    const QPixmap esperado = iconos::pixmap(nombre, p.width(), color.isValid() ? color : QColor(Qt::black));
    if (!color.isValid())
        return forma(p) == forma(esperado);
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
           == esperado.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline bool muestraIcono(const QLabel *l, const QString &nombre, const QColor &color = {}) {
    return l && esIcono(l->pixmap(), nombre, color);
}

inline bool muestraIcono(const QAbstractButton *b, const QString &nombre, const QColor &color = {}) {
    return b && esIcono(b->icon().pixmap(b->iconSize()), nombre, color);
}

// The picture of the first label under `raiz` that shows one, or none.
inline QLabel *conIcono(QWidget *raiz, const QString &nombre) {
    for (QLabel *l : raiz->findChildren<QLabel *>())
        if (muestraIcono(l, nombre))
            return l;
    return nullptr;
}

// A button's icon drawn as nothing: every pixel transparent.
inline bool iconoEnBlanco(const QAbstractButton *b) {
    const QImage i = forma(b->icon().pixmap(b->iconSize()));
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (qAlpha(i.pixel(x, y)) != 0)
                return false;
    return true;
}

}  // namespace apoyo
