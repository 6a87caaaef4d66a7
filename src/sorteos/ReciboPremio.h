#pragma once
// The receipt of a paid prize, from the receipt record the server returns:
// ESC/POS bytes for a receipt printer and a 72 mm PDF for a PDF printer.

#include "servidor/Peticion.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ReciboPremio {
    QString numeroRecibo;
    QDateTime fecha;
    QString numeroBoleto;
    QString numeroGanador;
    double montoPagado = 0;
    QString sorteoNombre;

    // Raises when "fecha" is no readable date and time or "monto_pagado" no number.
    static ReciboPremio fromJson(const servidor::Json &recibo);
};

// "L" + two decimals, no point after the "L".
QString montoReciboPremio(double monto);

QByteArray reciboPremioEscPos(const ReciboPremio &r);
QByteArray reciboPremioPdf(const ReciboPremio &r);
