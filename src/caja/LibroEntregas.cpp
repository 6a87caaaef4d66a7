/*
 * Builds one vendor's deliveries workbook and passes it to the shared Excel save flow.
 * exportarEntregasAExcel routes the flow's messages to the widget and its navigator, proposes a
 * file name, and hands over a builder. When the flow calls the builder, it runs llenarHojaEntregas
 * on the sheet. That function writes the vendor and period header, one row per delivery with its
 * running total, a totals row summed in cents, and a payment summary taken from the period totals.
 */
#include "caja/LibroEntregas.h"
#include "platform/Reloj.h"

#include "caja/CalculosEntregas.h"
#include "platform/GuardarExcel.h"
#include "platform/NombreArchivo.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"

#include <cstdint>

namespace entregas {

using servidor::Json;

// Book amounts are "L" followed by formatearNumero's text, with no space between them.
QString montoLibro(double monto) { return QStringLiteral("L") + formatearNumero(monto); }

// The name follows the pattern Entregas_<vendor>_<yyyyMMdd_HHmmss>.xlsx, so two exports in
// different seconds get different names.
QString nombreLibroEntregas(const QString &vendedor, const QDateTime &ahora) {
    // The name comes from the server: a "/" or ":" in it must not point the
    // save dialog at another folder.
    return QStringLiteral("Entregas_") + nombreArchivoSeguro(vendedor) + QLatin1Char('_') +
           ahora.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".xlsx");
}

void llenarHojaEntregas(xlsx::Libro &libro, xlsx::Hoja &hoja, const QList<Json> &filas, const Json &totales,
                        const QString &vendedor) {
    // Each style is registered once in the book, which returns the index the cells use. Resetting
    // e between styles keeps earlier flags, such as the header's white letters, out of the next
    // style.
    xlsx::Estilo e;
    e.negrita = true;
    e.colorLetra = xlsx::colorArgb(QStringLiteral("FFFFFFFF"));
    e.relleno = xlsx::colorArgb(QStringLiteral("FF2196F3"));
    e.alineacion = xlsx::Alineacion::Centro;
    const int encabezado = libro.estilo(e);
    e = {};
    e.negrita = true;
    e.relleno = xlsx::colorArgb(QStringLiteral("FFFFEB3B"));
    const int total = libro.estilo(e);
    e = {};
    e.negrita = true;
    e.tamanoLetra = 12;
    e.alineacion = xlsx::Alineacion::Izquierda;
    const int etiqueta = libro.estilo(e);
    e = {};
    e.negrita = true;
    e.colorLetra = xlsx::colorArgb(QStringLiteral("FFFFFFFF"));
    e.relleno = xlsx::colorArgb(QStringLiteral("FF4CAF50"));
    const int pago = libro.estilo(e);

    const auto fechaCorta = [](const Json &fila) { return fecha(fila).toString(QStringLiteral("dd/MM/yyyy")); };

    hoja.texto(0, 0, QStringLiteral("Vendedor:"));
    hoja.texto(0, 1, vendedor);
    hoja.texto(1, 0, QStringLiteral("Periodo:"));
    // The period runs from the first row's date to the last row's date, in the order the rows are
    // given; no rows leaves it blank.
    hoja.texto(1, 1, filas.isEmpty() ? QString() : fechaCorta(filas.first()) + QStringLiteral(" - ") + fechaCorta(filas.last()));

    // Twelve column titles go on row 3, leaving row 2 blank under the header lines.
    const char *const titulos[] = {"Jorn.", "Fecha", "Hora", "Num", "Venta", "Premio",
                                   "Saldo", "Acumulado", "Entregó", "Recibió", "Pend.", "Caja"};
    for (int c = 0; c < 12; ++c)
        hoja.texto(3, c, QString::fromUtf8(titulos[c]), encabezado);

    // acumulados returns one running value per row, indexed like filas.
    const QList<Acumulado> acumulado = acumulados(filas);
    // The totals are added in integer cents and converted back once, so summing many doubles does
    // not drift.
    std::int64_t vendido = 0, premios = 0, entregado = 0, recibido = 0;
    // Data starts on row 4, under the titles. After the loop, r points to the row just past the
    // last delivery, which becomes the totals row.
    int r = 4;
    for (int i = 0; i < filas.size(); ++i, ++r) {
        const Json &f = filas[i];
        hoja.texto(r, 0, textoDe(f, "jornada"));
        hoja.texto(r, 1, diaSemana(fecha(f)));
        hoja.texto(r, 2, textoDe(f, "sorteo_hora", QStringLiteral("--")));
        hoja.texto(r, 3, textoDe(f, "numero_ganador", QStringLiteral("--")));
        hoja.texto(r, 4, montoLibro(monto(f, "total_vendido")));
        hoja.texto(r, 5, montoLibro(monto(f, "total_premios")));
        hoja.texto(r, 6, montoLibro(monto(f, "saldo")));
        hoja.texto(r, 7, montoLibro(acumulado[i].valor));
        hoja.texto(r, 8, montoLibro(monto(f, "entregado")));
        hoja.texto(r, 9, montoLibro(monto(f, "total_deposito_premio")));
        hoja.texto(r, 10, montoLibro(monto(f, "pendiente")));
        hoja.texto(r, 11, montoLibro(monto(f, "caja_acumulada")));
        vendido += montos::aCentavos(monto(f, "total_vendido"));
        premios += montos::aCentavos(monto(f, "total_premios"));
        entregado += montos::aCentavos(monto(f, "entregado"));
        recibido += montos::aCentavos(monto(f, "total_deposito_premio"));
    }

    // All twelve cells get the total style first, so the whole row is shaded, including the
    // columns that carry no sum.
    for (int c = 0; c < 12; ++c)
        hoja.texto(r, c, QString(), total);
    hoja.texto(r, 0, QStringLiteral("TOTALES"), total);
    hoja.texto(r, 4, formatearNumero(montos::deCentavos(vendido)), total);
    hoja.texto(r, 5, formatearNumero(montos::deCentavos(premios)), total);
    hoja.texto(r, 8, formatearNumero(montos::deCentavos(entregado)), total);
    hoja.texto(r, 9, formatearNumero(montos::deCentavos(recibido)), total);

    // One blank row separates the totals from the payment summary.
    r += 2;
    const Json tipo = totales.is_object() && totales.contains("tipo_pago") ? totales["tipo_pago"] : Json();
    // Commission is chosen when tipo_pago is missing, null or "comision"; any other value gives
    // the fixed salary. A porcentaje_comision of 7.5 prints "Comisión 7.5%:".
    const bool comision = tipo.is_null() || (tipo.is_string() && tipo.get<std::string>() == "comision");
    if (comision) {
        hoja.texto(r, 0, QStringLiteral("Comisión ") + QString::number(monto(totales, "porcentaje_comision"), 'f', 1) +
                             QStringLiteral("%:"));
        hoja.texto(r, 1, montoLibro(monto(totales, "comision_ganada")));
    } else {
        hoja.texto(r, 0, QStringLiteral("Salario Fijo Semanal:"));
        hoja.texto(r, 1, montoLibro(monto(totales, "salario_fijo")));
    }
    // The debt is the last row's deuda_acumulada, or 0 with no rows. It is shown both as the debt
    // line and as the pending amount.
    const double deuda = filas.isEmpty() ? 0 : monto(filas.last(), "deuda_acumulada");
    hoja.texto(r + 1, 0, QStringLiteral("Menos:"));
    hoja.texto(r + 2, 0, QStringLiteral("  Ahorro Semanal:"));
    hoja.texto(r + 2, 1, montoLibro(monto(totales, "ahorro_semanal")));
    hoja.texto(r + 3, 0, QStringLiteral("  Deuda Acumulada:"));
    hoja.texto(r + 3, 1, montoLibro(deuda));
    hoja.texto(r + 4, 0, QStringLiteral("  Abono:"));
    hoja.texto(r + 4, 1, QStringLiteral("L 0.00"));
    hoja.texto(r + 5, 0, QStringLiteral("Pendiente Real:"), etiqueta);
    hoja.texto(r + 5, 1, formatearNumero(deuda), etiqueta);
    hoja.texto(r + 6, 0, QStringLiteral("Pago Disponible:"), pago);
    hoja.texto(r + 6, 1, formatearNumero(monto(totales, "a_pagar")), pago);

    // The first four columns get their own widths; every other column gets 14.
    const double anchos[] = {25, 12, 10, 8};
    for (int c = 0; c < 12; ++c)
        hoja.anchoColumna(c, c < 4 ? anchos[c] : 14);
}

namespace {
// The builder's type expects a coroutine, so this wraps the synchronous fill. Its arguments are
// taken by value, so they stay alive for as long as the task runs.
QCoro::Task<void> llenarLibro(xlsx::Libro &libro, xlsx::Hoja *hoja, QList<Json> filas, Json totales, QString vendedor) {
    llenarHojaEntregas(libro, *hoja, filas, totales, vendedor);
    co_return;
}
}  // namespace

QCoro::Task<> exportarEntregasAExcel(QWidget *desde, ContextoEntregas contexto) {
    // The callbacks hold a QPointer, so a widget closed during the save is seen as null rather
    // than used.
    const QPointer<QWidget> p = desde;
    // The tab keeps its progress page from before the export to its end.
    excel::Avisos avisos{
        .esperando = [](bool) {},
        .aviso = [p](const QString &t, int ms) { mostrarInfo(p, t, ms); },
        .error = [p](const QString &t) { mostrarError(p, t); },
        .exito = [p](const QString &t, int ms) { mostrarExito(p, t, ms); },
        .exitoConAccion =
            [p](const QString &t, const QString &accion, std::function<void()> alUsar) {
                // The message with an action needs both the widget and its navigator; if either is
                // gone, it is not shown.
                if (Navegador *n = p ? Navegador::de(p) : nullptr)
                    n->mensajes()->mostrarConAccion(t, BarraMensajes::Exito, accion, std::move(alUsar));
            },
    };
    excel::Opciones opciones;
    opciones.titulo = QStringLiteral("Guardar reporte de entregas");
    opciones.nombrePropuesto = nombreLibroEntregas(contexto.vendedor, reloj::ahora());
    opciones.nombreHoja = kHojaEntregas;
    // hayFilas is read before contexto is moved into the builder, and the check captures it by
    // value.
    const bool hayFilas = !contexto.entregas.isEmpty();
    opciones.hayDatos = [hayFilas] { return hayFilas; };
    // (Made in its own statement: GCC 12 mishandles lambdas inside a co_await expression.)
    excel::Constructor construir = [c = std::move(contexto)](xlsx::Libro &libro, xlsx::Hoja *hoja) {
        return llenarLibro(libro, hoja, c.entregas, c.totales, c.vendedor);
    };
    co_await excel::guardarExcel(p, std::move(avisos), std::move(opciones), std::move(construir));
}

}  // namespace entregas
