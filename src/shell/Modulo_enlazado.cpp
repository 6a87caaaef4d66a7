// Everything is linked in: the entries are at hand from the start.
#include "shell/Modulo.h"

namespace modulo {

const EnlacesModulo *enlaces() { return quimora_enlaces(); }

void alCargar(QWidget *, std::function<void(const EnlacesModulo &)> listo) { listo(*enlaces()); }

}  // namespace modulo
