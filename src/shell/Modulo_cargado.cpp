// The rest of the program is a module beside the executable (found through
// the executable's run path), loaded the first time an entry is needed.
#include "shell/Modulo.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

namespace modulo {

namespace {

constexpr char kModulo[] = "libquimora_pantallas.so";

// Waits for the window's first paint, then loads the module on the next turn
// of the event loop, after that paint has reached the screen. The window's
// own widget may never be painted: its children are watched as well.
class TrasPrimerPintado : public QObject {
public:
    TrasPrimerPintado(QWidget *ventana, std::function<void(const EnlacesModulo &)> listo)
        : QObject(ventana), listo_(std::move(listo)) {
        ventana->installEventFilter(this);
        for (QWidget *w : ventana->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !visto_) {
            visto_ = true;
            // The filters go with this object.
            QTimer::singleShot(0, this, [this] {
                listo_(enlaces());
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void(const EnlacesModulo &)> listo_;
    bool visto_ = false;
};

}  // namespace

const EnlacesModulo &enlaces() {
    static const EnlacesModulo *cargados = [] {
        void *biblioteca = dlopen(kModulo, RTLD_NOW | RTLD_GLOBAL);
        if (!biblioteca)
            qFatal("No se pudo cargar %s: %s", kModulo, dlerror());
        using Entrada = const EnlacesModulo *(*)();
        auto entrada = reinterpret_cast<Entrada>(dlsym(biblioteca, "quimora_enlaces"));
        if (!entrada)
            qFatal("%s no tiene quimora_enlaces: %s", kModulo, dlerror());
        return entrada();
    }();
    return *cargados;
}

void alCargar(QWidget *ventana, std::function<void(const EnlacesModulo &)> listo) {
    new TrasPrimerPintado(ventana, std::move(listo));
}

}  // namespace modulo
