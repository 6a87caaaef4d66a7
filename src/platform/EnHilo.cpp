#include "platform/EnHilo.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <utility>

namespace {

// The threads started and not yet deleted; each is deleted on the event loop
// once it has finished, which clears its entry.
QList<QPointer<QThread>> &retenidos() {
    static QList<QPointer<QThread>> hilos;
    return hilos;
}

bool esperaPuesta = false;

// Called while the application is destroyed, before the program's statics go.
void esperarRetenidos() {
    esperaPuesta = false;
    const QList<QPointer<QThread>> hilos = std::exchange(retenidos(), {});
    for (const QPointer<QThread> &hilo : hilos)
        if (hilo)
            hilo->wait();
}

}  // namespace

namespace en_hilo {

void retener(QThread *hilo) {
    // Qt forgets the wait once it has run it: an application made after it
    // gets one of its own.
    if (!esperaPuesta) {
        qAddPostRoutine(esperarRetenidos);
        esperaPuesta = true;
    }
    QList<QPointer<QThread>> &hilos = retenidos();
    hilos.removeIf([](const QPointer<QThread> &h) { return h.isNull(); });
    hilos.append(hilo);
}

}  // namespace en_hilo
