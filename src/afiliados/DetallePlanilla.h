#pragma once
// What the payroll detail computes from the server's figures: each member's
// pay of the week, the balance left after paying everybody, the week's sums
// of the per-draw movements, the arrangement for a width, and the payroll
// workbook. Everything else on the detail is shown as the server sends it.

#include "platform/LibroXlsx.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace afiliados {

enum class DisposicionDetalle { Escritorio, Tableta, Movil };

// A window under 1200 is narrow unless the user chose a view with "Cambiar
// vista"; then the choice decides. A narrow screen gets the mobile
// arrangement; otherwise the body's width: over 1200 the desktop one, over
// 600 the tablet one.
DisposicionDetalle disposicionDetalle(int anchoVentana, int anchoCuerpo, bool vistaElegida, bool vistaMovil);

// The list or object under `clave` of a detail object: absent or null (or a
// detail that is no object) reads empty; a value of another kind raises, or
// reads empty when `tolerante`.
const servidor::Json &listaDe(const servidor::Json &o, const char *clave, bool tolerante = false);
const servidor::Json &objetoDe(const servidor::Json &o, const char *clave, bool tolerante = false);

// One member's pay of the week.
struct PagoDisponible {
    QString nombre;
    double pago = 0;
    double ahorro = 0;
    double abonoPrestamo = 0;
    double abonado = 0;
    bool esCoordinador = false;
};

// A reply of the week's loan payments: the total when "success" is true (an
// absent or null total is 0), otherwise the failure's text.
struct LecturaAbonos {
    std::optional<double> total;
    QString error;
};
LecturaAbonos leerAbonos(const servidor::Json &respuesta);

// The members' pay, or why it could not be worked out.
struct ResultadoPagos {
    QList<PagoDisponible> filas;
    std::optional<QString> falla;  // the loan payments could not be read
};

// The coordinator's row carries "es_coordinador" equal to the number 1.
bool esFilaCoordinador(const servidor::Json &fila);
// A member who earns no commission ("genera_comision" 0) takes no part in
// the pay, unless it is the coordinator.
bool participaEnPago(const servidor::Json &fila);
// Commission, plus the salary for the coordinator, less pending and saving,
// plus what was paid back, less the loan payments; worked out in cents.
double pagoDisponible(const servidor::Json &fila, double salarioCoordinador, double abonosPrestamo);
// The cash at the end of the week less the company's saving and every
// member's pay, saving and loan payments.
double saldoFinalPlanilla(double cajaFinal, double ahorroEmpresa, const QList<PagoDisponible> &filas);

// Asks the week's loan payments of one member; answers the reply map.
using ConsultaAbonos = std::function<QCoro::Task<servidor::Json>(qint64 vendedorId)>;
// The pay of every member who takes part, in the detail's order, asking the
// loan payments one member at a time. A loan reply that fails stops the
// computation with its text, since a pay without it would be overstated.
// A malformed detail raises.
QCoro::Task<ResultadoPagos> calcularPagos(servidor::Json detalle, ConsultaAbonos consulta);

// The week's sums of the draws' "retiros" and "ajustes" (0 without a detail).
double totalRetirosSemana(const servidor::Json &detalle);
double totalAjustesSemana(const servidor::Json &detalle);

// "Planilla_Semana_<semana>_<coordinator>.xlsx", safe as a file name.
QString nombreArchivoPlanilla(qint64 semana, const std::optional<QString> &coordinador);
// Fills the two sheets "Tabla General" and "Planilla Rovedo" from the loaded
// detail; raises when the detail is missing or holds a value of the wrong
// kind.
void llenarLibroPlanilla(xlsx::Libro &libro, const servidor::Json &detalle);

}  // namespace afiliados
