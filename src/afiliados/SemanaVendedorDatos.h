#pragma once
// The figures of one member's payroll week, apart from the screen: the
// draw rows rebuilt from the schedules, the member's sales and the held
// draws; the totals; the pay; the workbook; and the two requests only this
// week asks.

#include "afiliados/RegistrosVentas.h"
#include "afiliados/SemanaVendedor.h"
#include "platform/LibroXlsx.h"
#include "registros/Registros.h"
#include "servidor/Familias.h"

#include <QDate>
#include <QList>

#include <optional>

namespace afiliados {

struct FilaSorteoSemana {
    int jornada = 0;   // 1 for the first row kept
    QString hora;      // "HH:mm"
    QString numero;    // the winning number, "-" when none
    double venta = 0;  // the member's sales of that draw and day
    double premio = 0;
    double falto = 0;  // what he failed to hand in
    double pago = 0;   // what he paid on older debt
};

struct TotalesSemana {
    double venta = 0;
    double premio = 0;
    double falto = 0;
    double pago = 0;
};

// One row per draw of every day from `inicio` to `fin`, the schedules in
// their list order. The first day starts at the position of the first
// draw's id and the last day ends at the position of the last draw's id
// (the first entry with the id), whatever the ids' order. A first or last
// id the list does not hold is placed by `completos`, the whole schedule
// (suspended draws included): the first day starts at the first listed draw
// after it, the last day ends at the last listed draw before it. Raises when
// a first or last day is met and its id is none or in neither list, and when
// a held-draw entry is not an object. Amounts are summed in cents.
QList<FilaSorteoSemana> filasSemana(const QList<HorarioSorteo> &horarios, const QDate &inicio, const QDate &fin,
                                    std::optional<qint64> sorteoInicialId, std::optional<qint64> sorteoFinalId,
                                    const QList<VentaVendedorAfiliado> &ventas, const servidor::Json &sorteosRealizados,
                                    const QList<HorarioSorteo> &completos = {});
TotalesSemana totalesSemana(const QList<FilaSorteoSemana> &filas);

// The held draws of a reply of obtenerSorteosRealizadosSemana: its "data"
// when "success" is true (absent or null: none), an empty list when false;
// raises when "success" is not a boolean or "data" is not a list.
servidor::Json sorteosRealizadosDe(const servidor::Json &respuesta);

// The member's pay of the week. A member who earns no commission
// ("genera_comision" 0) gets a commission of 0; a coordinator with a salary
// has it added.
struct PagoSemana {
    bool conSalario = false;   // a coordinator with a salary
    bool muestraComision = false;  // "genera_comision" is 1
    double comision = 0;
    double pendienteReal = 0;  // shortfall less payments
    double disponible = 0;
};
PagoSemana pagoSemana(const SemanaVendedor &s, const TotalesSemana &t, double abonosPrestamos);

// The member's first active loan, with its payments of the week.
struct PrestamoActivo {
    double montoTotal = 0;
    double saldoPendiente = 0;
    double abonadoSemana = 0;
};
// The first loan whose "estado" is "activo" in a reply of
// listarPrestamosPorVendedor, with its "id"; none when the reply failed or
// has none. Raises on unreadable figures.
std::optional<std::pair<qint64, PrestamoActivo>> primerPrestamoActivo(const servidor::Json &respuesta);

// The loan payments a reply carries; raises the failure with the text the
// week shows when the payments could not be read.
double abonosDe(const servidor::Json &respuesta);
QString textoFallaAbonos(const QString &error);

// "Detalle Vendedor": the head, the draw rows, the totals and the pay block.
void llenarLibroSemana(xlsx::Libro &libro, xlsx::Hoja &hoja, const SemanaVendedor &s,
                       const QList<FilaSorteoSemana> &filas, double abonosPrestamos);
// "Detalle_<name>_yyyyMMdd_HHmmss.xlsx", cleaned for a file name.
QString nombreLibroSemana(const QString &nombre, const QDateTime &ahora);

}  // namespace afiliados

namespace DataSource {

// The draws held between the two days ("obtener_sorteos_realizados_semana.php"):
// a bad status answers {"success": false} alone; other failures carry their text.
QCoro::Task<servidor::RespuestaServidor> obtenerSorteosRealizadosSemana(QString fechaInicio, QString fechaFin);
// One loan's payments between the two days; "total" holds them.
QCoro::Task<servidor::RespuestaServidor> obtenerPagosPrestamoSemana(qint64 prestamoId, QString fechaInicio,
                                                                    QString fechaFin);

}  // namespace DataSource
