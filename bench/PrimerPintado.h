#pragma once
// Quits the program right after `ventana` has been painted for the first
// time, so a parent process can time the start-up and read its peak memory.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

class PrimerPintado : public QObject {
public:
    explicit PrimerPintado(QWidget *ventana) : QObject(ventana) {
        // Painting happens on the child widgets too: watch the whole tree.
        ventana->installEventFilter(this);
        for (QWidget *w : ventana->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !visto_) {
            visto_ = true;
            // After this paint has finished.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool visto_ = false;
};
