#pragma once

#include "widgets/BarraMensajes.h"

#include <QCoreApplication>
#include <QTimer>

namespace apoyo {

// Holds every message of the bar until the test or the screen removes it:
// a message's own timer runs on the wall clock, and on a busy machine it
// could hide the message before the test has looked at it. Lives as long
// as the bar it watches.
class MensajesRetenidos : public QObject {
public:
    explicit MensajesRetenidos(BarraMensajes *barra) : QObject(barra), barra_(barra) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        // A message's timer is a child of its row, and the row one of the bar.
        if (evento->type() == QEvent::Timer && qobject_cast<QTimer *>(objeto) && objeto->parent()
            && objeto->parent()->parent() == barra_)
            return true;
        return QObject::eventFilter(objeto, evento);
    }

private:
    BarraMensajes *barra_;
};

}  // namespace apoyo
