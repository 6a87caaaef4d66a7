#pragma once
// Pictures of what a test shows, for a person to look at: written only when
// QUIMORA_CAPTURAS names a folder.

#include "Apoyo.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace capturas {

inline QString carpeta() {
    const QString c = qEnvironmentVariable("QUIMORA_CAPTURAS");
    if (!c.isEmpty())
        QDir().mkpath(c);
    return c;
}

inline void widget(QWidget *w, const QString &nombre) {
    const QString c = carpeta();
    if (c.isEmpty() || !w)
        return;
    // What the screen has posted (rows to show, deferred deletes) runs first.
    EXPECT_TRUE(apoyo::esperarReposo());
    w->grab().save(c + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

inline void archivo(const QByteArray &datos, const QString &nombre) {
    const QString c = carpeta();
    if (c.isEmpty())
        return;
    QFile f(c + QLatin1Char('/') + nombre);
    if (f.open(QIODevice::WriteOnly))
        f.write(datos);
}

}  // namespace capturas
