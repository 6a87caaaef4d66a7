/*
 * Turns the receipt record the server returns into a ReciboPremio and renders it two ways. The
 * ESC/POS path builds the bytes line by line through GeneradorEscPos, and the PDF path stacks
 * pdf::Elemento blocks on a 72 mm roll page. Both show the same fields in the same order: receipt
 * number, date, hour, ticket, winning number, amount, draw name, then the thanks. Both format the
 * amount through montoReciboPremio, so the two copies always agree on it.
 */
#include "sorteos/ReciboPremio.h"

#include "platform/DocumentoPdf.h"
#include "registros/LectorJson.h"
#include "ventas/GeneradorEscPos.h"

using servidor::Json;

ReciboPremio ReciboPremio::fromJson(const Json &j) {
    lector::objeto(j);
    // A missing or null text field becomes an empty string instead of failing. Any other value
    // goes through lector::textoDeValor, so a numeric "numero_boleto" still reads as text.
    const auto valor = [&j](const char *clave) {
        const auto it = j.find(clave);
        return it == j.end() || it->is_null() ? QString() : lector::textoDeValor(*it);
    };
    ReciboPremio r;
    r.numeroRecibo = valor("numero_recibo");
    r.fecha = lector::fechaHora(j, "fecha");
    r.numeroBoleto = valor("numero_boleto");
    r.numeroGanador = valor("numero_ganador");
    r.montoPagado = lector::numero(j, "monto_pagado");
    r.sorteoNombre = valor("sorteo_nombre");
    return r;
}

// No grouping and no rounding beyond two places: 1500 gives "L1500.00" and 2.5 gives "L2.50".
QString montoReciboPremio(double monto) { return QStringLiteral("L") + QString::number(monto, 'f', 2); }

QByteArray reciboPremioEscPos(const ReciboPremio &r) {
    GeneradorEscPos g;
    // Each section is fenced the same way: one blank line, a separator, then another blank line.
    const auto bloque = [&g] { g.avance(1).separador().avance(1); };
    g.texto(QStringLiteral("RECIBO DE PAGO"), estiloTitulo);
    bloque();
    g.texto(QStringLiteral("N°: ") + r.numeroRecibo, estiloNegrita)
        .texto(QStringLiteral("Fecha: ") + r.fecha.toString(QStringLiteral("dd/MM/yyyy")), estiloCentrado)
        .texto(QStringLiteral("Hora: ") + r.fecha.toString(QStringLiteral("HH:mm:ss")), estiloCentrado);
    bloque();
    g.texto(QStringLiteral("DESCRIPCIÓN:"), estiloNegrita)
        .avance(1)
        .texto(QStringLiteral("Pago de boleto N°:"), estiloCentrado)
        .texto(r.numeroBoleto, estiloNegrita)
        .avance(1)
        .texto(QStringLiteral("Número ganador:"), estiloCentrado)
        .texto(r.numeroGanador.rightJustified(2, QLatin1Char('0')), estiloTitulo);
    bloque();
    // The amount gets its own style, kept apart from the title and bold styles.
    g.texto(QStringLiteral("MONTO A PAGAR"), estiloNegrita).texto(montoReciboPremio(r.montoPagado), estiloMonto);
    bloque();
    g.texto(QStringLiteral("Sorteo: ") + r.sorteoNombre, estiloCentrado);
    bloque();
    g.texto(QStringLiteral("¡Gracias!"), estiloTitulo)
        .texto(QStringLiteral("Sistema de Lotería"), estiloCentrado)
        .avance(2)
        .texto(QString(), estiloCentrado)
        // No alignment before the code: the line reset leaves it at the left margin.
        .codigoQr(QStringLiteral("RECIBO-") + r.numeroRecibo)
        .avance(1)
        .pitido()
        .corte();
    return g.bytes();
}

namespace {

using pdf::Alineacion;
using pdf::Celda;
using pdf::Elemento;

// Every PDF text is black; bold only when asked.
pdf::EstiloTexto estilo(double tamano, bool negrita = false) { return {tamano, negrita, QColor(Qt::black)}; }

Elemento divisor(double grosor) { return Elemento::regla(grosor, QColor(Qt::black), 16); }

// The label takes its natural width and the value fills the rest of the row, aligned right; a
// space of 2 above and below separates the rows.
Elemento filaRecibo(const QString &etiqueta, const QString &valor) {
    return Elemento::columna({Elemento::espacio(2),
                              Elemento::fila({Celda::natural(Elemento::texto(etiqueta, estilo(11, true))),
                                              Celda::parte(Elemento::texto(valor, estilo(11)).alineado(Alineacion::derecha))}),
                              Elemento::espacio(2)});
}

}  // namespace

QByteArray reciboPremioPdf(const ReciboPremio &r) {
    QList<Elemento> col;
    // The PDF has no QR code; its receipt and ticket details sit in labelled rows instead of
    // centred lines.
    col << Elemento::texto(QStringLiteral("Recibo de Pago"), estilo(16, true)) << Elemento::espacio(5) << divisor(2)
        << Elemento::espacio(8) << filaRecibo(QStringLiteral("N°:"), r.numeroRecibo)
        << filaRecibo(QStringLiteral("Fecha:"), r.fecha.toString(QStringLiteral("dd/MM/yyyy")))
        << filaRecibo(QStringLiteral("Hora:"), r.fecha.toString(QStringLiteral("HH:mm:ss"))) << Elemento::espacio(8)
        << divisor(1) << Elemento::texto(QStringLiteral("Descripción:"), estilo(11, true)) << Elemento::espacio(5)
        << Elemento::texto(QStringLiteral("Pago de boleto N°: ") + r.numeroBoleto
                               + QStringLiteral(", con el número ganador: ") + r.numeroGanador,
                           estilo(10))
        << Elemento::espacio(8) << divisor(1) << Elemento::espacio(8)
        << Elemento::fila({Celda::natural(Elemento::texto(QStringLiteral("Monto a Pagar:"), estilo(13, true))),
                           Celda::parte(Elemento::texto(montoReciboPremio(r.montoPagado), estilo(13, true))
                                            .alineado(Alineacion::derecha))})
        << Elemento::espacio(12) << divisor(2) << Elemento::espacio(8)
        << filaRecibo(QStringLiteral("Sorteo:"), r.sorteoNombre) << Elemento::espacio(12) << divisor(1)
        << Elemento::espacio(8) << Elemento::texto(QStringLiteral("¡Gracias!"), estilo(12, true)) << Elemento::espacio(5)
        << Elemento::texto(QStringLiteral("Sistema de Lotería"), estilo(9));
    pdf::Marco relleno;
    // Both margins are set in a single chained assignment, 10 on every side.
    relleno.margenH = relleno.margenV = 10;
    relleno.anchoCompleto = true;
    // The whole column goes into one box that spans the page width of the roll page.
    return pdf::generarPdf(pdf::paginaRollo72(), Elemento::caja(Elemento::columna(col), relleno));
}
