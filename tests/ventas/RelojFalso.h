#pragma once
// A clock the test sets by hand: its timers fire only when the test moves
// time past them, in the order they fall due.

#include "ventas/RelojVenta.h"

#include <QList>

#include <memory>
#include <vector>

class RelojFalso : public RelojVenta {
public:
    explicit RelojFalso(QDateTime inicio) : ahora_(std::move(inicio)) {}

    QDateTime ahora() const override { return ahora_; }
    std::unique_ptr<TemporizadorVenta> programar(std::chrono::milliseconds espera,
                                                 std::function<void()> alVencer) override;

    void fijar(const QDateTime &t) { ahora_ = t; }
    // Moves time forward, firing every live timer that falls due on the way.
    void avanzar(std::chrono::milliseconds d);

    // The waits of the timers still pending, in the order they were started.
    QList<qint64> esperasPendientes() const;
    qint64 ultimaEspera() const;

private:
    struct Entrada {
        QDateTime vence;
        qint64 espera = 0;
        std::function<void()> alVencer;
        bool viva = true;
    };
    class Manija : public TemporizadorVenta {
    public:
        explicit Manija(std::weak_ptr<Entrada> e) : e_(std::move(e)) {}
        ~Manija() override {
            if (auto e = e_.lock())
                e->viva = false;
        }

    private:
        std::weak_ptr<Entrada> e_;
    };

    QDateTime ahora_;
    std::vector<std::shared_ptr<Entrada>> entradas_;
};

inline std::unique_ptr<TemporizadorVenta> RelojFalso::programar(std::chrono::milliseconds espera,
                                                                std::function<void()> alVencer) {
    auto e = std::make_shared<Entrada>();
    e->vence = ahora_.addMSecs(espera.count());
    e->espera = espera.count();
    e->alVencer = std::move(alVencer);
    entradas_.push_back(e);
    return std::make_unique<Manija>(e);
}

inline void RelojFalso::avanzar(std::chrono::milliseconds d) {
    const QDateTime fin = ahora_.addMSecs(d.count());
    for (;;) {
        std::shared_ptr<Entrada> proxima;
        for (const auto &e : entradas_)
            if (e->viva && e->vence <= fin && (!proxima || e->vence < proxima->vence))
                proxima = e;
        if (!proxima)
            break;
        ahora_ = proxima->vence;
        proxima->viva = false;
        const auto f = proxima->alVencer;  // the callback may drop its own handle
        f();
    }
    ahora_ = fin;
}

inline QList<qint64> RelojFalso::esperasPendientes() const {
    QList<qint64> r;
    for (const auto &e : entradas_)
        if (e->viva)
            r << e->espera;
    return r;
}

inline qint64 RelojFalso::ultimaEspera() const {
    const QList<qint64> r = esperasPendientes();
    return r.isEmpty() ? -1 : r.last();
}
