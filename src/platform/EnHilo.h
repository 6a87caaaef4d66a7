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

template<typename F>
auto enHilo(F funcion) -> QCoro::Task<decltype(funcion())> {
    using R = decltype(funcion());
    struct Salida {
        std::optional<R> valor;
        std::exception_ptr error;
    };
    auto salida = std::make_shared<Salida>();
    QThread *hilo = QThread::create([salida, f = std::move(funcion)]() mutable {
        try {
            salida->valor.emplace(f());
        } catch (...) {
            salida->error = std::current_exception();
        }
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    co_await qCoro(hilo).waitForFinished();
    if (salida->error)
        std::rethrow_exception(salida->error);
    co_return std::move(*salida->valor);
}
