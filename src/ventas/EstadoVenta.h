#pragma once
// The sale screen's state: every field the seller's work and the screen's
// timers read and write, with the values they start with.

#include "registros/Registros.h"
#include "servidor/Peticion.h"
#include "ventas/CartItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One draw open for sale as the server lists it.
struct SorteoDisponible {
    QString uniqueKey;  // "unique_key": how a chosen draw is remembered
    qint64 id = 0;      // "id": sent in "sorteo_ids"
    QString label;      // "label": shown on the checklist, the cart and the receipt

    // Raises when the element is not an object or "id" is not a whole number.
    static SorteoDisponible fromJson(const servidor::Json &j);
};

// The next-draw text of the green bar: waiting, failed (with the failure's
// text) or available.
struct ProximoSorteoTexto {
    enum Estado { Pendiente, Fallo, Listo };
    Estado estado = Pendiente;
    QString texto;
};

struct EstadoVenta {
    std::optional<int> _selectedNumber;       // the number of the next cart line
    double _selectedAmount = 5.0;             // its amount per draw
    int _currentStep = 1;                     // 1 number, 2 amount and draws, 4 cart
    QList<CartItem> _cart;                    // in the order of adding
    bool _isDuplicating = false;
    bool _isCancelling = false;
    std::optional<Cliente> _clienteSeleccionado;
    qint64 _serverTimeOffset = 0;             // ms, server clock minus local clock
    std::optional<QDateTime> _lastServerSync; // local time of the last good sync
    ProximoSorteoTexto _proximoSorteoData;
    ConfiguracionPremios _configuracionPremios;
    bool _configuracionCargada = false;
    std::optional<QDateTime> _configuracionCargadaEn;  // local time of the last good load
    QList<SorteoDisponible> _sorteosDisponibles;       // in the server's order
    QStringList _sorteosSeleccionados;                 // "unique_key"s, in the order of choosing
    QString _numberInput;                              // the digits keyed, at most two

    double cartTotal() const {
        double total = 0.0;
        for (const CartItem &l : _cart)
            total += l.valor();
        return total;
    }

    // The open draw with this key, if any.
    const SorteoDisponible *sorteo(const QString &clave) const {
        for (const SorteoDisponible &s : _sorteosDisponibles)
            if (s.uniqueKey == clave)
                return &s;
        return nullptr;
    }
};

// The amounts offered per draw, in this order.
inline const QList<double> &_availableAmounts() {
    static const QList<double> montos = {5, 10, 15, 20, 25, 30, 40, 50, 100, 500};
    return montos;
}
