#include "ventas/RelojVenta.h"

#include <QTimer>

namespace {

class TemporizadorQt : public TemporizadorVenta {
public:
    TemporizadorQt(std::chrono::milliseconds espera, std::function<void()> alVencer) : timer_(new QTimer) {
        timer_->setSingleShot(true);
        // A coarse timer may drift by 5 % of its interval, which is most of
        // an hour over the 14 hours between the evening and the morning draw.
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [f = std::move(alVencer)] { f(); });
        timer_->start(espera);
    }
    // The handle may go from inside its own callback: the timer stops now
    // and is deleted once that call has returned.
    ~TemporizadorQt() override {
        timer_->stop();
        timer_->deleteLater();
    }

private:
    QTimer *timer_;
};

class RelojSistema : public RelojVenta {
public:
    QDateTime ahora() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<TemporizadorVenta> programar(std::chrono::milliseconds espera,
                                                 std::function<void()> alVencer) override {
        return std::make_unique<TemporizadorQt>(espera, std::move(alVencer));
    }
};

}  // namespace

std::shared_ptr<RelojVenta> RelojVenta::sistema() {
    static const std::shared_ptr<RelojVenta> reloj = std::make_shared<RelojSistema>();
    return reloj;
}
