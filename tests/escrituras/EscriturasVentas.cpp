// The writes of this line of work, for the table of every write.
#include "escrituras/TablaEscrituras.h"

std::vector<FilaEscritura> escriturasVentas() {
    return {};
}
