/*
 * Opens one member's week as a PantallaPendiente that shows only the member's name.
 */
#include "afiliados/SemanaVendedor.h"

#include "shell/PantallaPendiente.h"

namespace afiliados {

Pantalla *semanaVendedorScreen(const SemanaVendedor &semana) {
    return new PantallaPendiente(QStringLiteral("DetalleVendedorSemanalScreen"), semana.nombre);
}

}  // namespace afiliados
