#pragma once
// The receipt of a ticket the server has just created.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "ventas/CartItem.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// What the receipt reads of the sale screen's state.
struct ContextoRecibo {
    UserModel user;
    ConfiguracionPremios configuracionPremios;
    bool configuracionCargada = false;
    std::optional<Cliente> clienteSeleccionado;
};

// Prints (or shares) the receipt of the ticket `numeroBoleto`: `lineas` are
// the cart lines exactly as sent, `respuesta` the ticket-creation reply.
// Reports its own failures on `pantalla`'s message bar and never raises.
QCoro::Task<> _imprimirBoleto(QWidget *pantalla, ContextoRecibo contexto, QString numeroBoleto,
                              QList<CartItem> lineas, servidor::Json respuesta);
