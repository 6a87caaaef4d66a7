#pragma once
// The deliveries of an independent vendor's sales period: the server's rows
// and totals of the period, the figures of one draw for the delivery form,
// the commission of a draw and the amount to hand in, and the requests that
// read and write them. Rows and totals are kept as the maps received; every
// amount in them is read leniently (ahorro::_toDouble), once the load has
// refused any out of range (lector::exigirMontos).

#include "servidor/DataSource.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace DataSource {

// The period of the vendor: {"success", "data": {"entregas": [...], "totales": {...}}}.
// A bad status gives "Error del servidor: " + code; any other failure
// "Error de conexión: " + its text. Never raises.
QCoro::Task<servidor::RespuestaServidor> obtenerEntregasSemana(qint64 vendedorId);
// The figures of one draw of the vendor on a day "yyyy-MM-dd" (10 s). A bad
// status gives "Error del servidor"; any other failure "Error: " + its text.
QCoro::Task<servidor::RespuestaServidor> obtenerDatosSorteo(QString fecha, qint64 sorteoId, qint64 vendedorId);
// The vendor's current box balance, "saldo_actual" and "es_independiente" at
// the top of the reply (10 s); failures as obtenerDatosSorteo.
QCoro::Task<servidor::RespuestaServidor> obtenerSaldoCajaActual(qint64 vendedorId);
// Records one delivery of a draw (10 s). Typed sales and prizes travel as
// null when the figures come from the server's own sales. A bad status gives
// "Error del servidor: " + code, the time limit "Timeout: El servidor tardó
// mucho en responder", any other failure "Error: " + its text.
QCoro::Task<servidor::RespuestaServidor> registrarEntregaDiaria(qint64 vendedorId, qint64 sorteoId, QString fecha,
                                                                double entregado, std::optional<double> ventaManual,
                                                                std::optional<double> premioManual,
                                                                double comisionCobrada, qint64 registradoPor);
// Generates the vendor's sheet of a period of draws (15 s); dates "yyyy-MM-dd".
// A bad status gives "Error del servidor: " + code, any other failure "Error: " + its text.
QCoro::Task<servidor::RespuestaServidor> generarPlanillaIndependiente(qint64 vendedorId, qint64 puntoVentaId,
                                                                      QString fechaInicio, QString fechaFin,
                                                                      qint64 sorteoInicialId, qint64 sorteoFinalId);

}  // namespace DataSource

namespace entregas {

using servidor::Json;

// One delivery account of one draw of the period, as the server sent it
// ("id", "fecha", "sorteo_id", "sorteo_nombre", "sorteo_hora", "jornada",
// "numero_ganador", "total_vendido", "total_premios", "saldo", "debe_entregar",
// "entregado", "falto", "comision_cobrada", "pendiente", "total_abonos",
// "total_ajustes", "total_retiros", "total_deposito_premio",
// "deuda_acumulada", "caja_acumulada").
using EntregaDiaria = Json;
// The totals and pay figures of the period (an empty object when none came).
using TotalesEntregas = Json;
// The figures of the form's draw: "totalVendido", "totalPremios",
// "debeEntregar", and from the server "esAutomatico" and "esManual".
using DatosSorteo = Json;

struct PeriodoEntregas {
    QList<EntregaDiaria> entregas;  // in the server's order: the order of the draws
    TotalesEntregas totales = Json::object();
};

// The rows and totals of a successful period reply; absent lists and totals
// read empty. Raises when the reply has no "data" object, its "entregas"
// is not a list, or a row or the totals carry a figure whole cents cannot hold.
PeriodoEntregas leerPeriodo(const Json &respuesta);

// The form's draw figures before any load: every amount 0.0.
DatosSorteo datosSorteoIniciales();
// "esAutomatico" of the draw data: absent or null count as true.
bool esAutomatico(const DatosSorteo &datos);
// "esManual" is the JSON true.
bool esManual(const DatosSorteo &datos);

// The commission of a draw, worked out in whole cents and rounded once, half
// away from zero (montos::porcentajeEnCentavos), so that what the form shows
// is what goes to the server.
double comisionSorteo(double base, double porcentaje);
// What the vendor hands in: sales less prizes less the commission, in cents.
double debeEntregar(double venta, double premios, double comision);

// The vendor earns a commission per draw: a percentage above 0 with the
// scheme "comision" or "mixto" written exactly so.
bool tieneComisionConfigurada(const TotalesEntregas &totales);

// A delivery of this draw and day already exists with a commission or an
// amount handed in above 0. Draw ids compare as texts (5 and "5" match).
bool existeEntregaDelSorteo(const QList<EntregaDiaria> &entregas, qint64 sorteoId, const QString &fecha);

// The days the form's date may take: from the first row's "fecha" to the
// last row's; without rows the current week, Monday to Sunday. A range
// whose end would come before its start shrinks to its start.
struct LimitesPeriodo {
    QDate inicio;
    QDate fin;
    QDate acotar(const QDate &d) const;
};
LimitesPeriodo limitesPeriodo(const QList<EntregaDiaria> &entregas, const QDate &hoy);

// "lunes, 04/03/2024": the weekday in full, in Spanish whatever the system's language.
QString fechaLarga(const QDate &d);
// A typed amount as the delivery form keeps it: the longest leading part
// made of digits, at most one point and at most two decimals.
QString filtrarMonto(const QString &texto);

// What the widgets of the deliveries tab are given on every rebuild.
struct ContextoEntregas {
    QList<EntregaDiaria> entregas;         // the period's rows, in the server's order
    TotalesEntregas totales = Json::object();
    qint64 vendedorId = 0;                 // the shown user: "vendedor_id" of every write
    qint64 usuarioId = 0;                  // the logged-in user: "registrado_por"
    bool puedeGestionar = false;           // administrator or data-entry clerk
    bool cobraComision = false;            // the form's commission switch
    QString vendedor;                      // the day box's vendor name
    QString usuarioSeleccionado;           // "usuario" of the picked user; empty when none
    int anchoVentana = 0;                  // the screen's width in logical pixels
};

// How a write of the tab ended, for the tab to finish it: after a success,
// or a failure whose outcome is unknown, the period and then the box are
// reloaded before the message shows; any other failure reloads nothing.
struct FinCambio {
    bool recargar = false;
    QString mensaje;                       // empty: no message
    enum Tono { Exito, Error, Info } tono = Info;
    QColor fondo;                          // a shade of its own for the bar; invalid: the tone's
};

// The vendors whose every draw load takes the commission and records it.
bool cobraComisionAutomatica(qint64 vendedorId);
// The key of the writes of a vendor's deliveries (the form's record, a
// row's dialogs, the automatic commission): one runs at a time.
QString claveEscrituraEntregas(qint64 vendedorId);

}  // namespace entregas
