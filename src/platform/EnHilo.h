#pragma once
// Runs a blocking call on a thread of its own and resumes the awaiting
// coroutine on the event loop with its result (or what it raised). A call
// still running when the application goes (a photograph being reduced, a
// ticket on its way to the printer) ends before the program does.

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <QFuture>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>
#include <utility>

namespace en_hilo {

// Keeps `hilo` until the application is destroyed, which waits for it then:
// a thread left running would go on inside a program torn down around it.
void retener(QThread *hilo);

// The outcome travels through a future: awaiting it watches the future,
// which reports its end even when the thread finished before the wait
// began. (Waiting on the thread's own "finished" signal can miss it when
// the call is quick, and the caller then waits forever.)
template<typename R>
QCoro::Task<R> esperar(QFuture<R> futuro) {
    co_return co_await futuro;
}

}  // namespace en_hilo

// Not a coroutine itself: the call moves straight into the thread, and only
// the shared result travels into the coroutine that waits.
template<typename F>
auto enHilo(F funcion) -> QCoro::Task<decltype(funcion())> {
    using R = decltype(funcion());
    auto promesa = std::make_shared<QPromise<R>>();
    QFuture<R> futuro = promesa->future();
    promesa->start();
    QThread *hilo = QThread::create([promesa, f = std::move(funcion)]() mutable {
        try {
            promesa->addResult(f());
        } catch (...) {
            promesa->setException(std::current_exception());
        }
        promesa->finish();
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    en_hilo::retener(hilo);
    hilo->start();
    return en_hilo::esperar<R>(std::move(futuro));
}
