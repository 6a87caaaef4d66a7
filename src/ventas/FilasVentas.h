#pragma once
// A day's tickets ready for the list: the tickets in reply order, each
// number as the search compares it, and the summary of the day.

#include "ventas/BoletoV2.h"

#include <QList>
#include <QString>

// The figures of the summary card. A cancelled ticket is not a sale: only
// tickets whose state is not "cancelled" count.
struct ResumenVentas {
    double totalVendido = 0;
    int boletos = 0;
    int numeros = 0;

    static ResumenVentas de(const QList<BoletoV2> &boletos);
    // "L." + the average with two decimals and no grouping; "L.0.00" without tickets.
    QString promedioTexto() const;
};

// Made where the reply is read, off the window's thread.
struct FilasVentas {
    QList<BoletoV2> boletos;
    // Each number in capitals. A number the server already writes in
    // capitals shares its text here instead of holding a second copy.
    QList<QString> claves;
    ResumenVentas resumen;

    static FilasVentas de(QList<BoletoV2> boletos);
    // The text searched for, in the keys' form.
    static QString clave(const QString &texto) { return texto.toUpper(); }
};
