#pragma once
// What the widgets of the deliveries tab are given, and how a write ends.

#include "servidor/Peticion.h"

#include <QColor>
#include <QList>
#include <QString>

namespace entregas {

using servidor::Json;

struct ContextoEntregas {
    QList<Json> entregas;
    Json totales = Json::object();
    qint64 vendedorId = 0;
    qint64 usuarioId = 0;
    bool puedeGestionar = false;
    bool cobraComision = false;
    QString vendedor;
    QString usuarioSeleccionado;
    int anchoVentana = 0;
};

struct FinCambio {
    bool recargar = false;
    QString mensaje;
    enum Tono { Exito, Error, Info } tono = Info;
    QColor fondo;
};

}  // namespace entregas
