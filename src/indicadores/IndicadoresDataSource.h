#pragma once
// The daily indicators' own group of scripts on the application server, under
// a base address of their own. Failures are not caught here: no status test,
// no time limit; whatever fails (no connection, bad bytes, bad JSON, a value
// of the wrong shape) reaches the calling screen as raised.

#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

// A sales location of the indicators.
struct Ubicacion {
    qint64 id = 0;
    QString nombre;
    QString descripcion;
    bool activo = false;
    double meta = 0;  // weekly sales goal in lempiras; 0 or less is no goal

    // Whole numbers and amounts read from numbers or numeric texts (0 when
    // they do not read); texts must be strings or absent; "activo" is true
    // only for true, 1 and "1".
    static Ubicacion fromJson(const servidor::Json &j);
};

namespace IndicadoresDataSource {

// The configuracion.ini key "indicadores/base"; without it the server
// address followed by "/quimora/indicadores".
QString base();

// Every location, or only the active ones, in the reply's order.
QCoro::Task<QList<Ubicacion>> listarUbicaciones(bool soloActivas = false);

}  // namespace IndicadoresDataSource
