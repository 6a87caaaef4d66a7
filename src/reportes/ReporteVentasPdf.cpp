/*
 * Builds the printed sales report as a tree of pdf elements and turns it into PDF bytes.
 * contenidoReporteVentas stacks the title, the period, the four financial figures and the vendor
 * table in one left-aligned column, with bold header cells above one plain row per vendor.
 * reporteVentasPdf passes that tree to the page generator with Letter pages and the face from
 * familiaReporte.
 */
#include "reportes/ReporteVentasPdf.h"

namespace reportes {

using pdf::Elemento;

QString familiaReporte() { return QStringLiteral("Nimbus Sans"); }

Elemento contenidoReporteVentas(const ReporteData &r, const QDate &desde, const QDate &hasta) {
    const pdf::EstiloTexto normal{12, false};
    const pdf::EstiloTexto negrita{12, true};
    const pdf::EstiloTexto titulo{24, true};
    const pdf::EstiloTexto encabezado{18, true};

    QList<QList<Elemento>> filas;
    filas.append({Elemento::texto(QStringLiteral("Vendedor"), negrita), Elemento::texto(QStringLiteral("Boletos"), negrita),
                  Elemento::texto(QStringLiteral("Total Ventas"), negrita)});
    // Room for the header row already appended plus one row per vendor, so three vendors give four
    // rows.
    filas.reserve(r.ventasPorVendedor.size() + 1);
    for (const VentaVendedor &v : r.ventasPorVendedor)
        filas.append({Elemento::texto(v.vendedor, normal), Elemento::texto(QString::number(v.totalBoletos), normal),
                      Elemento::texto(montoReporte(v.totalVentas), normal)});

    return Elemento::columna(
        {
            Elemento::texto(QStringLiteral("Reporte de Ventas"), titulo),
            Elemento::espacio(20),
            Elemento::texto(QStringLiteral("Período: ") + fechaReporte(desde) + QStringLiteral(" - ") + fechaReporte(hasta),
                            normal),
            Elemento::espacio(20),
            Elemento::texto(QStringLiteral("RESUMEN FINANCIERO"), encabezado),
            Elemento::espacio(10),
            Elemento::texto(QStringLiteral("Total Vendido: ") + montoReporte(r.totalVendido), normal),
            Elemento::texto(QStringLiteral("Premios Pagados: ") + montoReporte(r.premiosPagados), normal),
            Elemento::texto(QStringLiteral("Premios Pendientes: ") + montoReporte(r.premiosPendientes), normal),
            Elemento::texto(QStringLiteral("Ganancia Neta: ") + montoReporte(r.gananciaNeta), normal),
            Elemento::espacio(20),
            Elemento::texto(QStringLiteral("DETALLE POR VENDEDOR"), encabezado),
            Elemento::espacio(10),
            Elemento::tabla(filas, 1, 8),
        },
        pdf::Alineacion::izquierda);
}

QByteArray reporteVentasPdf(const ReporteData &reporte, const QDate &desde, const QDate &hasta) {
    // Any exception raised while laying out reaches the caller; the screen's PDF export catches it
    // and only traces it.
    return pdf::generarPaginas(pdf::paginaCarta(), contenidoReporteVentas(reporte, desde, hasta), familiaReporte());
}

}  // namespace reportes
