#pragma once
// The warehouse's records, each read once from one reply object and never
// changed afterwards, with the warehouse's lenient reading rules: numbers
// from JSON numbers or texts (0 when they do not read), texts strict (a
// number where a text belongs fails the whole request).

#include "servidor/Peticion.h"

#include <QList>
#include <QString>

namespace almacen {

using servidor::Json;

// Reading rules shared by every record.
qint64 enteroFlexible(const Json &o, const char *clave);    // absent, null or not a whole number: 0
double decimalFlexible(const Json &o, const char *clave);   // blanks ignored; unreadable: 0
QString textoEstricto(const Json &o, const char *clave);    // absent or null: ""; another type fails
const Json &listaDeObjetos(const Json &o, const char *clave, const Json &vacia);  // absent or null: empty

struct Sucursal {
    qint64 id = 0;
    QString nombre;
    QString dbNombre;
    bool activo = false;
    static Sucursal fromJson(const Json &j);
    bool operator==(const Sucursal &o) const { return id == o.id; }
};

struct InsumoAlmacen {
    qint64 id = 0;
    QString nombre;
    QString unidad;
    QString codigo;
    double disponible = 0;
    double stockMinimo = 0;
    static InsumoAlmacen fromJson(const Json &j);
    bool operator==(const InsumoAlmacen &o) const { return id == o.id; }
};

struct InsumoSucursal {
    qint64 idinvInsumo = 0;
    QString nombre;
    static InsumoSucursal fromJson(const Json &j);
    bool operator==(const InsumoSucursal &o) const { return idinvInsumo == o.idinvInsumo; }
};

struct InsumoMapping {
    qint64 id = 0;
    qint64 almInsumoId = 0;
    qint64 idinvInsumoLocal = 0;
    QString nombreInsumo;
    QString unidad;
    static InsumoMapping fromJson(const Json &j);
};

struct InsumoSucursalStock {
    QString nombre;
    QString unidad;
    double disponible = 0;
    double stockMinimo = 0;
    QString categoria;
    static InsumoSucursalStock fromJson(const Json &j);
};

struct DetalleDistribucion {
    QString insumo;
    double cantidad = 0;
    QString unidad;
    static DetalleDistribucion fromJson(const Json &j);
};

struct Distribucion {
    QString fecha;
    QString sucursal;
    QString usuario;
    QString notas;
    QList<DetalleDistribucion> detalles;
    static Distribucion fromJson(const Json &j);
};

struct VentaDia {
    QString fecha;
    qint64 facturas = 0;
    double totalVentas = 0;
    double efectivo = 0;
    double transferencia = 0;
    static VentaDia fromJson(const Json &j);
};

struct UltimaFactura {
    QString numeroFactura;
    QString hora;
    double total = 0;
    QString tipopago;
    QString nombre;
    static UltimaFactura fromJson(const Json &j);
};

struct VentaHora {
    qint64 hora = 0;
    double total = 0;
    static VentaHora fromJson(const Json &j);
};

// A supply is low when it has a minimum (above 0) and its stock is at most that minimum.
bool stockBajo(double disponible, double stockMinimo);
inline bool stockBajo(const InsumoAlmacen &i) { return stockBajo(i.disponible, i.stockMinimo); }
inline bool stockBajo(const InsumoSucursalStock &i) { return stockBajo(i.disponible, i.stockMinimo); }

// Quantities as "#,##0.##": thousands grouped with a comma, a decimal point,
// at most two decimals and none for a whole number (1234.5 -> "1,234.5", 2.0 -> "2").
QString formatoCantidad(double cantidad);

// A text typed as a quantity: blanks ignored, anything unreadable counts as 0.
double leerCantidad(const QString &texto);

}  // namespace almacen
