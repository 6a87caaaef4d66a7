#include "ventas/ReciboBoleto.h"

QCoro::Task<> _imprimirBoleto(QWidget *, ContextoRecibo, QString, QList<CartItem>, servidor::Json) {
    // The receipt layouts and printers arrive with the printing layer.
    co_return;
}
