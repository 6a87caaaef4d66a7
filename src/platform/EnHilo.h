#pragma once
// Runs a blocking call on a thread of its own and resumes the awaiting
// coroutine on the event loop with its result (or what it raised).

#include <qcoro/qcorotask.h>
#include <qcoro/qcorothread.h>

#include <QThread>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace en_hilo {

template<typename R>
struct Salida {
    std::optional<R> valor;
    std::exception_ptr error;
};

template<typename R>
QCoro::Task<R> esperar(QThread *hilo, std::shared_ptr<Salida<R>> salida) {
    co_await qCoro(hilo).waitForFinished();
    if (salida->error)
        std::rethrow_exception(salida->error);
    co_return std::move(*salida->valor);
}

}  // namespace en_hilo

// Not a coroutine itself: the call moves straight into the thread, and only
// the shared result travels into the coroutine that waits.
template<typename F>
auto enHilo(F funcion) -> QCoro::Task<decltype(funcion())> {
    using R = decltype(funcion());
    auto salida = std::make_shared<en_hilo::Salida<R>>();
    QThread *hilo = QThread::create([salida, f = std::move(funcion)]() mutable {
        try {
            salida->valor.emplace(f());
        } catch (...) {
            salida->error = std::current_exception();
        }
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    return en_hilo::esperar<R>(hilo, std::move(salida));
}
