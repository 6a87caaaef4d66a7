#pragma once
// Quits the program right after `ventana` has been painted for the first
// time. When the environment names a file (QUIMORA_BENCH_INFORME), the moment
// of that paint (the monotonic clock, in nanoseconds) and the peak resident
// memory so far (kB) are written to it for the process that started us.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <time.h>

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
            const QString informe = qEnvironmentVariable("QUIMORA_BENCH_INFORME");
            if (!informe.isEmpty()) {
                timespec ahora{};
                clock_gettime(CLOCK_MONOTONIC, &ahora);
                QFile estado(QStringLiteral("/proc/self/status"));
                QByteArray pico;
                if (estado.open(QIODevice::ReadOnly))
                    for (const QByteArray &linea : estado.readAll().split('\n'))
                        if (linea.startsWith("VmHWM:"))
                            pico = linea.mid(6).trimmed().split(' ').value(0);
                QFile salida(informe);
                if (salida.open(QIODevice::WriteOnly))
                    salida.write(QByteArray::number(qint64(ahora.tv_sec) * 1000000000LL + ahora.tv_nsec) + ' ' + pico);
            }
            // After this paint has finished.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool visto_ = false;
};
