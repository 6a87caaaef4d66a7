// The rest of the program is a module beside the executable (found through
// the executable's run path), loaded the first time an entry is needed.
#include "shell/Modulo.h"
#include "widgets/PrimerPintado.h"

#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

namespace modulo {

namespace {

constexpr char kModulo[] = "libquimora_pantallas.so";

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
    // On the next turn of the event loop, after the first paint has reached the screen.
    new PrimerPintado(ventana, [ventana, listo = std::move(listo)] {
        QTimer::singleShot(0, ventana, [listo] { listo(enlaces()); });
    });
}

}  // namespace modulo
