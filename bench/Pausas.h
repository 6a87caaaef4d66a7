#pragma once
// Measures the longest stretch in which the window's thread handled no
// event, with a timer that asks to run every millisecond.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class Pausas {
public:
    Pausas() {
        temporizador_.setTimerType(Qt::PreciseTimer);
        temporizador_.setInterval(1);
        QObject::connect(&temporizador_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.nsecsElapsed();
            peor_ = std::max(peor_, ahora - anterior_);
            anterior_ = ahora;
        });
        reloj_.start();
        temporizador_.start();
    }
    double peorMs() {
        peor_ = std::max(peor_, reloj_.nsecsElapsed() - anterior_);
        return static_cast<double>(peor_) / 1e6;
    }

private:
    QTimer temporizador_;
    QElapsedTimer reloj_;
    qint64 anterior_ = 0;
    qint64 peor_ = 0;
};
