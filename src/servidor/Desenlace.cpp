#include "servidor/Desenlace.h"

#include "servidor/Falla.h"

namespace servidor {

bool desenlaceIncierto(const Json &) { return false; }

bool desenlaceIncierto(const std::exception &falla) { return dynamic_cast<const FallaTiempo *>(&falla) != nullptr; }

QString avisoDesenlaceIncierto() {
    return QStringLiteral("La operación pudo haberse registrado: verifica antes de repetirla.");
}

}  // namespace servidor
