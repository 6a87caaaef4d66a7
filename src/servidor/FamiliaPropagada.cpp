/*
 * Sends the request, decodes the body by its declared charset and parses it, catching nothing.
 */
#include "servidor/FamiliaPropagada.h"

namespace servidor::familia {

QCoro::Task<Json> propagada(Peticion p) {
    p.decodificacion = Decodificacion::CharsetDeclarado;
    const RespuestaCruda cruda = co_await enviar(std::move(p));
    co_return parsear(decodificar(cruda, Decodificacion::CharsetDeclarado));
}

}  // namespace servidor::familia
