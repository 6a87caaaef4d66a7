#pragma once
// Lets a seller choose one client of their point of sale for the sale in
// progress.

#include "registros/Registros.h"
#include "registros/UserModel.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// Opens the client picker over `padre` and answers the chosen client, or
// nothing when the seller closes it without choosing.
QCoro::Task<std::optional<Cliente>> elegirCliente(QWidget *padre, UserModel user);
