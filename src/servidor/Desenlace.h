#pragma once
// Failures whose outcome is unknown. A write that ends by a time-out, or by
// a connection lost after the request went out, may have been stored by the
// server although the caller saw a failure. A screen that meets one reloads
// what the write changes, as after a success, and tells the user to check
// before repeating it.

#include "servidor/Peticion.h"

#include <QString>

#include <exception>

namespace servidor {

// For the reply maps that the map families answer ({"success": false, ...}).
bool desenlaceIncierto(const Json &respuesta);
// For the failures that the raised families raise.
bool desenlaceIncierto(const std::exception &falla);

// The families mark the failure map they answer for a failure whose outcome
// is unknown. The mark is kept beside the map, not in it, so the map reads
// exactly as before; a copy of the map carries the mark too.
void marcarDesenlaceIncierto(const Json &mapa);

// The sentence a screen adds to its failure message after such a failure.
QString avisoDesenlaceIncierto();

}  // namespace servidor
