#pragma once
// The server operations of ticket sales.

#include "servidor/DataSource.h"

namespace DataSource {

// True when the user has an open cash box. Every failure raises
// "Exception: Error: " + the inner failure's text.
QCoro::Task<bool> verificarCajaAbierta(qint64 usuarioId);

}  // namespace DataSource
