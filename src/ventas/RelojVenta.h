#pragma once
// The clock the sale screen reads and the one-shot timers it starts: the
// draw timer, the prize table's age, the server-clock offset and the
// auto-submit of the ticket-number dialogs all go through it, so that a test
// can put the screen at any time of day and fire a timer without waiting.

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// A pending one-shot timer; destroying it cancels it.
class TemporizadorVenta {
public:
    virtual ~TemporizadorVenta() = default;
};

class RelojVenta {
public:
    virtual ~RelojVenta() = default;

    // The local time now.
    virtual QDateTime ahora() const = 0;
    // Runs `alVencer` once after `espera`, unless the handle is destroyed first.
    virtual std::unique_ptr<TemporizadorVenta> programar(std::chrono::milliseconds espera,
                                                         std::function<void()> alVencer) = 0;

    // The computer's clock and Qt timers.
    static std::shared_ptr<RelojVenta> sistema();
};
