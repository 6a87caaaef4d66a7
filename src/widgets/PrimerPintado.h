#pragma once
// Runs `alPintar` once, during the first paint of `ventana` or of any widget it
// holds (the window's own widget may never be painted, its children are), then
// goes. Header-only: the bare-window benchmark uses it without the program.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

class PrimerPintado : public QObject {
public:
    PrimerPintado(QWidget *ventana, std::function<void()> alPintar)
        : QObject(ventana), alPintar_(std::move(alPintar)) {
        ventana->installEventFilter(this);
        for (QWidget *w : ventana->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && alPintar_) {
            // Emptied first: the call may run the event loop's next turn.
            const std::function<void()> hacer = std::exchange(alPintar_, {});
            hacer();
            // The filters go with this object.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> alPintar_;
};
