#pragma once
// Waiting for the points screen tests assert at: a dialog's
// end, and the window at a new width.

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace apoyo {

// Runs `accion` and waits until `o` is gone. A dialog shown by the program
// is deleted only after the code that awaited it has run, so its deletion is
// the point after which that code's effects (or their absence) are settled.
template<typename F>
[[nodiscard]] bool hastaQueSeVaya(QObject *o, F &&accion, int ms = 5000) {
    QPointer<QObject> vivo(o);
    accion();
    return QTest::qWaitFor([&] { return vivo.isNull(); }, ms);
}

// Resizes the window and delivers what the new width posted (widgets the new
// layout shows or hides, layout requests) before anything is read.
[[nodiscard]] inline bool redimensionar(QWidget *ventana, int ancho, int alto) {
    ventana->resize(ancho, alto);
    // The size a window takes stays within its limits.
    const QSize pedido = QSize(ancho, alto).expandedTo(ventana->minimumSize()).boundedTo(ventana->maximumSize());
    const bool hecho = QTest::qWaitFor([&] { return ventana->size() == pedido; }, 5000);
    QCoreApplication::sendPostedEvents();
    return hecho;
}

}  // namespace apoyo
