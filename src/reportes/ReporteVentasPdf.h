#pragma once
// The printable sales report: Letter pages with one-inch margins, the title,
// the period, the financial summary and the vendor table, which continues on
// further pages with its header row repeated when it does not fit.

#include "platform/DocumentoPdf.h"
#include "reportes/RegistrosReportes.h"

#include <QByteArray>
#include <QDate>

namespace reportes {

// The face the document is written in: Nimbus Sans, metric-compatible with
// Helvetica, carried by the program's fonts so the PDF embeds it.
QString familiaReporte();

pdf::Elemento contenidoReporteVentas(const ReporteData &reporte, const QDate &desde, const QDate &hasta);
// Raises when the document cannot be made.
QByteArray reporteVentasPdf(const ReporteData &reporte, const QDate &desde, const QDate &hasta);

}  // namespace reportes
