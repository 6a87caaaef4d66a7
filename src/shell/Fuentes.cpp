#include "shell/Fuentes.h"

#include <QtGlobal>

#ifdef QUIMORA_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

namespace fuentes {

#ifdef QUIMORA_FONTCONFIG
namespace {
// Joined at the latest when the process ends, should start-up stop early.
struct Lectura {
    std::thread hilo;
    ~Lectura() {
        if (hilo.joinable())
            hilo.join();
    }
};
Lectura &lectura() {
    static Lectura l;
    return l;
}
}  // namespace

// Qt reads the same configuration through fontconfig when it first needs a
// font; it then finds it read. Should Qt ask while the reading is under way,
// fontconfig reads it again and keeps one: the same fonts either way.
void adelantarConfiguracion() {
    if (!lectura().hilo.joinable())
        lectura().hilo = std::thread([] { FcInit(); });
}

void esperarConfiguracion() {
    if (lectura().hilo.joinable())
        lectura().hilo.join();
}
#else
void adelantarConfiguracion() {}
void esperarConfiguracion() {}
#endif

}  // namespace fuentes
