#pragma once
// The workbook of an independent vendor's deliveries of the period: one
// sheet with the vendor, the period, a line per delivery row with its
// running balance, a totals line and the pay summary. Every cell is text.

#include "caja/EntregasDatos.h"
#include "platform/LibroXlsx.h"
#include "servidor/Peticion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace entregas {

inline const QString kHojaEntregas = QStringLiteral("Entregas Semanales");

// Fills the sheet from the rows (in the order held) and the period's totals.
void llenarHojaEntregas(xlsx::Libro &libro, xlsx::Hoja &hoja, const QList<servidor::Json> &filas,
                        const servidor::Json &totales, const QString &vendedor);

// "Entregas_" + the vendor name (blanks kept; characters a file name cannot
// hold become "_") + "_" + "yyyyMMdd_HHmmss" + ".xlsx".
QString nombreLibroEntregas(const QString &vendedor, const QDateTime &ahora);

// Saves the period's workbook: "No hay datos para exportar" without rows,
// else the save dialog "Guardar reporte de entregas" and the write, each
// outcome in a message bar of the window that shows `desde`.
QCoro::Task<> exportarEntregasAExcel(QWidget *desde, ContextoEntregas contexto);

// "L" directly followed by "#,##0.00", as the sheet writes amounts.
QString montoLibro(double monto);

}  // namespace entregas
