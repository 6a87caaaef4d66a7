#pragma once
// The failure style of the warehouse and indicators data access: the status
// code is never read, there is no time limit of the method's own (the core's
// inactivity limit still applies), the body is decoded by the charset its
// Content-Type names and parsed as JSON, and every failure (no connection,
// bad bytes, bad JSON) reaches the caller unchanged.

#include "servidor/Nucleo.h"

namespace servidor::familia {

QCoro::Task<Json> propagada(Peticion p);

}  // namespace servidor::familia
