#pragma once
// Quits the program right after `ventana` has been painted for the first
// time. When the environment names a file (QUIMORA_BENCH_INFORME), the moment
// of that paint (the monotonic clock, in nanoseconds) and the peak resident
// memory so far (kB) are written to it for the process that started us.

#include "widgets/PrimerPintado.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <time.h>

inline void informarAlPrimerPintado(QWidget *ventana) {
    new PrimerPintado(ventana, [] {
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
    });
}
