#include "ventas/BuscarClienteDialog.h"

QCoro::Task<std::optional<Cliente>> elegirCliente(QWidget *, UserModel) {
    // The picker arrives with the clients register.
    co_return std::nullopt;
}
