#pragma once
// One cart line of the sale screen: one number at one amount for every
// chosen draw. Immutable once made; never merged with another line.

#include "servidor/Peticion.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct CartItem {
    int numeroJugado = 0;          // 0..99
    QString simbolo;               // its word, or "Símbolo"
    double montoPorSorteo = 0;     // lempiras per draw
    QList<qint64> sorteoIds;       // the chosen draws, in choosing order
    QStringList sorteoLabels;      // their labels; shown, never sent

    // The amount per draw times the number of draws.
    double valor() const { return montoPorSorteo * sorteoIds.size(); }

    // One element of "cart_items": "numero_jugado", "simbolo",
    // "monto_por_sorteo" (always with a decimal point), "sorteo_ids".
    servidor::Json toJson() const {
        servidor::Json j = servidor::Json::object();
        j["numero_jugado"] = numeroJugado;
        j["simbolo"] = simbolo.toStdString();
        j["monto_por_sorteo"] = montoPorSorteo;
        servidor::Json ids = servidor::Json::array();
        for (qint64 id : sorteoIds)
            ids.push_back(id);
        j["sorteo_ids"] = std::move(ids);
        return j;
    }
};

// The prize table of a sale: amount to prize, whole lempiras, ordered by amount.
using ConfiguracionPremios = QMap<int, int>;
