/*
 * Builds the receipt of a finished sale and sends it to a printer, a PDF print service or a
 * messaging link. armarBoleto works the cart lines into one Boleto: lines grouped by their set of
 * draws, a prize for each line and the total. Two layouts read that Boleto: documentoBoleto for
 * the 80 mm PDF and reciboBoletoEscPos for raw ESC/POS bytes. _imprimirBoleto guards the screen
 * with a QPointer and awaits _imprimirBoletoWindows, which reads the copy count and asks for a
 * printer. A PDF printer gets one PDF, which goes to the client's phone when there is one. Any
 * other printer gets each copy as raw bytes, 800 ms apart. Every failure is logged, and it is
 * shown only while the screen still exists.
 */
#include "ventas/ReciboBoleto.h"

#include "platform/DocumentoPdf.h"
#include "platform/Escritorio.h"
#include "platform/ImpresionCruda.h"
#include "platform/ImpresionPdf.h"
#include "platform/NombreArchivo.h"
#include "platform/Preferencias.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Configuracion.h"
#include "shell/Navegador.h"
#include "ventas/GeneradorEscPos.h"
#include "ventas/SeleccionImpresora.h"

#include <qcoro/qcorotimer.h>

#include <QDir>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// One printed line of the ticket.
struct LineaImpresa {
    // Printed with two digits, so 7 shows as "07" in both layouts.
    int numero = 0;
    QString simbolo;
    double monto = 0;
    double premio = 0;
};

// The lines of one set of draws, in cart order.
struct Grupo {
    // The line's draw labels joined with commas. The match is on the exact text, so labels A,B and
    // B,A make two groups.
    QString clave;
    QList<LineaImpresa> lineas;
};

// What both layouts print, worked out once from the sale.
struct Boleto {
    QString numero;
    QString fecha;
    QString vendedor;
    QString sorteos;
    QList<Grupo> grupos;
    double total = 0;
    // False for an empty cart; both layouts then leave out the "VALIDO PARA" block.
    bool hayLineas = false;
};

// Returns the reply's "fecha" as plain text when it is a string, and as its JSON text otherwise,
// so a number 5 prints as "5". It is empty when the reply is not an object or "fecha" is missing
// or null.
QString textoFecha(const servidor::Json &respuesta) {
    if (!respuesta.is_object())
        return {};
    const auto it = respuesta.find("fecha");
    if (it == respuesta.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Groups keep the order in which they first appear. For example, lines labelled [A], [A,B] and [A]
// give group "A" with two lines, then group "A,B" with one. The total adds every line's valor(),
// whatever its group.
Boleto armarBoleto(const ContextoRecibo &c, const QString &numero, const QList<CartItem> &lineas,
                   const servidor::Json &respuesta) {
    Boleto b;
    b.numero = numero;
    b.fecha = textoFecha(respuesta);
    b.vendedor = vendedorRecibo(c.user.idusuario);
    b.sorteos = obtenerSorteosDelBoleto(lineas);
    b.hayLineas = !lineas.isEmpty();
    for (const CartItem &l : lineas) {
        const double monto = l.valor();
        const QString clave = l.sorteoLabels.join(QLatin1Char(','));
        auto grupo = std::find_if(b.grupos.begin(), b.grupos.end(), [&](const Grupo &g) { return g.clave == clave; });
        if (grupo == b.grupos.end()) {
            b.grupos.append({clave, {}});
            // The group is found again from the end after append, because an iterator taken before
            // the append may no longer be valid.
            grupo = std::prev(b.grupos.end());
        }
        // Each prize is computed from the line's own amount, so the ticket shows no prize for the
        // whole sale.
        grupo->lineas.append({l.numeroJugado, l.simbolo, monto,
                              calcularPremio(monto, c.configuracionPremios, c.configuracionCargada)});
        b.total += monto;
    }
    return b;
}

// A pause that leaves the event loop running. Precise, since a coarse timer
// may fire up to 5 % early. Awaited as a timer, not through its timeout
// signal: a private signal's arguments cannot be taken as a value.
QCoro::Task<> pausa(int ms) {
    QTimer reloj;
    reloj.setTimerType(Qt::PreciseTimer);
    reloj.setSingleShot(true);
    reloj.start(ms);
    // The timer lives in the coroutine frame, so it exists until the await resumes.
    co_await reloj;
}

QString textoFalla(const std::exception &e) { return servidor::textoDe(e); }

// 1 gives "1 boleto impreso"; 3 gives "3 boletos impresos".
QString textoBoletos(int copias) {
    return QString::number(copias) +
           (copias == 1 ? QStringLiteral(" boleto impreso") : QStringLiteral(" boletos impresos"));
}

// ---- PDF layout -------------------------------------------------------------

using pdf::Alineacion;
using pdf::Celda;
using pdf::Elemento;
using pdf::EstiloTexto;

EstiloTexto estilo(double tamano, bool negrita = false, const QColor &color = QColor(Qt::black)) {
    return {tamano, negrita, color};
}

// The symbol's room holds the longest symbol word at 11 pt: a word wider
// than its cell would be cut on paper.
Elemento filaPdf(const LineaImpresa &l) {
    // The number and symbol cells have fixed widths of 30 and 64. The bet and the prize share the
    // rest, right-aligned, in whole lempiras.
    return Elemento::fila({
        Celda::fija(30, Elemento::texto(QString::number(l.numero).rightJustified(2, QLatin1Char('0')),
                                        estilo(11, true))),
        Celda::fija(64, Elemento::texto(l.simbolo, estilo(11))),
        Celda::parte(Elemento::texto(montoRecibo(l.monto, 0), estilo(11)).alineado(Alineacion::derecha)),
        Celda::parte(Elemento::texto(montoRecibo(l.premio, 0), estilo(11, true, QColor(0x2E, 0x7D, 0x32)))
                         .alineado(Alineacion::derecha)),
    });
}

// Lays out, top to bottom: the header, the draws box (only when there are lines), the column
// heads, the groups and the closing block with a barcode of the ticket number.
Elemento documentoBoleto(const Boleto &b) {
    QList<Elemento> col;
    col << Elemento::texto(QStringLiteral("BOLETO: ") + b.numero, estilo(12, true))
        << Elemento::texto(QStringLiteral("Fecha: ") + b.fecha)
        << Elemento::texto(QStringLiteral("Vendedor: ") + b.vendedor) << Elemento::espacio(8);

    if (b.hayLineas) {
        pdf::Marco marco;
        marco.borde = 1;
        marco.colorBorde = QColor(0xBD, 0xBD, 0xBD);
        marco.radio = 4;
        marco.margenH = marco.margenV = 6;
        marco.anchoCompleto = true;
        col << Elemento::caja(Elemento::columna({Elemento::texto(QStringLiteral("VALIDO PARA:"), estilo(10, true)),
                                                 Elemento::espacio(2), Elemento::texto(b.sorteos, estilo(9))}),
                              marco)
            << Elemento::espacio(8);
    }

    col << Elemento::espacio(4)
        << Elemento::fila({
               Celda::fija(25, Elemento::texto(QStringLiteral("Núm"), estilo(10, true))),
               Celda::fija(45, Elemento::texto(QStringLiteral("Símbolo"), estilo(10, true))),
               Celda::parte(Elemento::texto(QStringLiteral("Apuesta"), estilo(10, true)).alineado(Alineacion::derecha)),
               Celda::parte(Elemento::texto(QStringLiteral("Premio"), estilo(10, true)).alineado(Alineacion::derecha)),
           })
        << Elemento::espacio(4) << Elemento::regla(1, QColor(0xE0, 0xE0, 0xE0));

    // With one group the "VALIDO PARA" box already names its draws, so no group label is drawn.
    // With two or more, each group gets a "Sorteo(s):" label with its key.
    const bool unGrupo = b.grupos.size() == 1;
    for (const Grupo &g : b.grupos) {
        if (!unGrupo) {
            pdf::Marco etiqueta;
            etiqueta.relleno = QColor(0xE3, 0xF2, 0xFD);
            etiqueta.radio = 3;
            etiqueta.margenH = 4;
            etiqueta.margenV = 2;
            col << Elemento::espacio(4)
                << Elemento::caja(Elemento::texto(QStringLiteral("Sorteo(s): ") + g.clave,
                                                  estilo(7, true, QColor(0x15, 0x65, 0xC0))),
                                  etiqueta)
                       .alineado(Alineacion::izquierda)
                << Elemento::espacio(2);
        }
        for (const LineaImpresa &l : g.lineas)
            col << filaPdf(l) << Elemento::espacio(1);
    }

    // The total carries two decimals, so 150 prints as "L.150.00", while the lines show whole
    // lempiras.
    col << Elemento::regla(1, QColor(0x9E, 0x9E, 0x9E), 9)
        << Elemento::texto(QStringLiteral("TOTAL: ") + montoRecibo(b.total, 2), estilo(12, true))
        << Elemento::espacio(10) << Elemento::texto(QStringLiteral("¡BUENA SUERTE!"), estilo(10))
        << Elemento::texto(QStringLiteral("Conserve este boleto"), estilo(8)) << Elemento::espacio(10)
        << Elemento::codigoBarras128(b.numero, 30) << Elemento::espacio(3)
        << Elemento::texto(b.numero, estilo(8));
    return Elemento::columna(col);
}

// ---- flows ------------------------------------------------------------------

void _enviarPorWhatsApp(const QPointer<QWidget> &pantalla, const QByteArray &pdfBytes, const QString &numero,
                        const QString &telefono) {
    // The PDF is saved to the downloads folder, or to the documents folder when there is none. The
    // link opens only if the desktop service says it can; otherwise the file stays saved and no
    // message is shown.
    try {
        auto escritorio = ServicioEscritorio::actual();
        const QString carpeta = escritorio->carpetaDescargas().value_or(escritorio->carpetaDocumentos());
        const QString ruta = carpeta + QLatin1Char('/') + nombreArchivoBoleto(numero);
        escritorio->escribirArchivo(ruta, pdfBytes);
        const QUrl enlace = enlaceMensajeria(telefono, numero);
        if (escritorio->puedeAbrirUrl(enlace)) {
            escritorio->abrirUrl(enlace);
            // The QPointer is null once the screen has been destroyed, so messages only go to a
            // screen that still exists.
            if (pantalla)
                mostrarExito(pantalla, QStringLiteral("WhatsApp Web abierto. PDF guardado en:\n") + ruta, 6000);
        }
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al enviar por WhatsApp: ") + textoFalla(e));
        if (pantalla)
            mostrarError(pantalla, QStringLiteral("Error: ") + textoFalla(e));
    }
}

// `contexto` and `boleto` are references held across co_await. They stay valid only because the
// caller awaits this task within its own frame. A client with a phone number gets the PDF shared
// instead of printed. Without a live screen the PDF is dropped.
QCoro::Task<> _imprimirBoletoPDF(QPointer<QWidget> pantalla, const ContextoRecibo &contexto, const Boleto &boleto) {
    try {
        const QByteArray bytes = pdf::generarPdf(pdf::paginaRollo80(), documentoBoleto(boleto));
        const auto &cliente = contexto.clienteSeleccionado;
        if (cliente && !cliente->telefono.isEmpty()) {
            _enviarPorWhatsApp(pantalla, bytes, boleto.numero, cliente->telefono);
            co_return;
        }
        if (!pantalla)
            co_return;
        auto servicio = ServicioImpresionPdf::actual();
        const QString trabajo = QStringLiteral("Boleto_") + boleto.numero;
        co_await servicio->imprimir(pantalla, bytes, trabajo);
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al procesar boleto: ") + textoFalla(e));
        if (pantalla)
            mostrarAviso(pantalla, QStringLiteral("Error al procesar boleto: ") + textoFalla(e));
    }
}

QCoro::Task<> _imprimirBoletoWindows(QPointer<QWidget> pantalla, const ContextoRecibo &contexto,
                                     const QString &numero, const QList<CartItem> &lineas,
                                     const servidor::Json &respuesta) {
    // Built outside the try, so a failure here reaches _imprimirBoleto's handler and shows as a
    // warning, not as a print error.
    const Boleto boleto = armarBoleto(contexto, numero, lineas, respuesta);
    try {
        // The settings write 1 to 5; anything unreadable or below 1 prints one.
        const int copias = std::max(1, Preferencias().entero(clavesPreferencia::numeroCopiasTicket).value_or(1));
        const ImpresoraRecibo impresora = co_await seleccionarImpresoraRecibo();
        trazaConsola(QStringLiteral("📋 Copias: ") + QString::number(copias));
        // A PDF printer makes one document only; the copy count is not used on this path.
        if (impresora.esPdf) {
            trazaConsola(QStringLiteral("📄 Generando PDF preview..."));
            co_await _imprimirBoletoPDF(pantalla, contexto, boleto);
            co_return;
        }
        auto servicio = ServicioImpresionCruda::actual();
        const QString trabajo = QStringLiteral("Boleto_") + numero;
        // Each copy gets its own bytes. With copias = 3, copy 1 has no banner, copy 2 reads "COPIA
        // 1", and copy 3 reads "COPIA 2" and beeps.
        for (int k = 1; k <= copias; ++k) {
            trazaConsola(QStringLiteral("🖨️ Imprimiendo copia %1 de %2...").arg(k).arg(copias));
            const QByteArray bytes = reciboBoletoEscPos(contexto, numero, lineas, respuesta, k, copias);
            const bool aceptado = co_await servicio->enviar(impresora.nombre, bytes, trabajo);
            // A refused copy stops the remaining ones and shows as an error naming that copy.
            if (!aceptado)
                throw servidor::Falla::mensaje(QStringLiteral("Fallo en copia ") + QString::number(k));
            // The pause comes only between copies, never after the last.
            if (k < copias)
                co_await pausa(800);
        }
        trazaConsola(QStringLiteral("✅ ") + textoBoletos(copias));
        if (pantalla)
            mostrarExito(pantalla, textoBoletos(copias) + QStringLiteral(" correctamente"), 2000);
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("❌ Error al imprimir: ") + textoFalla(e));
        if (pantalla)
            mostrarError(pantalla, QStringLiteral("Error al imprimir: ") + textoFalla(e), 3000);
    }
}

}  // namespace

// ---- shared pieces ----------------------------------------------------------

double calcularPremio(double monto, const ConfiguracionPremios &tabla, bool cargada) {
    // Returns 0 when no table is loaded or the table is empty. Otherwise the amount is truncated
    // and looked up: with entries {1: 70, 5: 350}, an amount of 5.9 gives 350. An amount of 3.7
    // has no entry, so it falls back to the first entry's rate, 70 / 1, times the untruncated 3.7,
    // which gives 259.
    if (!cargada || tabla.isEmpty())
        return 0;
    const double truncado = std::trunc(monto);
    // Amounts outside the int range, and NaN, which fails both comparisons, skip the lookup.
    // Casting them would be undefined, so they go straight to the per-lempira rate.
    if (truncado >= std::numeric_limits<int>::min() && truncado <= std::numeric_limits<int>::max()) {
        const auto it = tabla.constFind(static_cast<int>(truncado));
        if (it != tabla.constEnd())
            return it.value();
    }
    const double porLempira = static_cast<double>(tabla.first()) / static_cast<double>(tabla.firstKey());
    return monto * porLempira;
}

// Repeats are dropped while the order of first occurrence is kept. Five distinct labels show only
// the first three, followed by "...".
QString obtenerSorteosDelBoleto(const QStringList &etiquetas) {
    QStringList distintas;
    for (const QString &e : etiquetas)
        if (!distintas.contains(e))
            distintas.append(e);
    switch (distintas.size()) {
    case 0:
        return QStringLiteral("Sin sorteos especificados");
    case 1:
        return QStringLiteral("Sorteo ") + distintas[0];
    case 2:
        return QStringLiteral("Sorteos %1 y %2").arg(distintas[0], distintas[1]);
    case 3:
        return QStringLiteral("Sorteos %1, %2 y %3").arg(distintas[0], distintas[1], distintas[2]);
    default:
        return QStringLiteral("Sorteos %1, %2, %3...").arg(distintas[0], distintas[1], distintas[2]);
    }
}

// Labels from all lines are flattened first, so a draw used in several lines is named once.
QString obtenerSorteosDelBoleto(const QList<CartItem> &lineas) {
    QStringList etiquetas;
    for (const CartItem &l : lineas)
        etiquetas += l.sorteoLabels;
    return obtenerSorteosDelBoleto(etiquetas);
}

// With 0 decimals, 2.5 gives "L.3" and -2.5 gives "L.-3". An amount of -0.4 rounds to negative
// zero and prints as "L.0".
QString montoRecibo(double monto, int decimales) {
    // Halves round away from zero, as amounts are written by hand.
    const double factor = std::pow(10.0, decimales);
    double redondeado = std::round(monto * factor) / factor;
    // Negative zero compares equal to 0.0, so this assignment replaces it with positive zero.
    if (redondeado == 0.0)
        redondeado = 0.0;  // no "-0"
    return QStringLiteral("L.") + QString::number(redondeado, 'f', decimales);
}

// lineaRecibo(7, "Gato", 20, 1400) gives "07", two spaces, "Gato" padded to 12, a space, "
// L.20", a space and "  L.1400". That is 34 characters, the width of encabezadoLineasRecibo.
QString lineaRecibo(int numero, const QString &simbolo, double monto, double premio) {
    return QString::number(numero).rightJustified(2, QLatin1Char('0')) + QStringLiteral("  ") +
           simbolo.leftJustified(12, QLatin1Char(' ')) + QLatin1Char(' ') +
           montoRecibo(monto, 0).rightJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') +
           montoRecibo(premio, 0).rightJustified(8, QLatin1Char(' '));
}

// 7 prints as "0007". Ids of more than four digits are printed whole, because rightJustified does
// not truncate by default.
QString vendedorRecibo(qint64 idusuario) { return QString::number(idusuario).rightJustified(4, QLatin1Char('0')); }

QByteArray reciboBoletoEscPos(const ContextoRecibo &contexto, const QString &numeroBoleto,
                              const QList<CartItem> &lineas, const servidor::Json &respuesta, int copia, int copias) {
    // Each copy rebuilds the Boleto from the same inputs, so every copy shows the same lines and
    // total.
    const Boleto b = armarBoleto(contexto, numeroBoleto, lineas, respuesta);
    GeneradorEscPos g;
    // The banner counts reprints, so the second print is "COPIA 1".
    if (copia > 1)
        g.texto(QStringLiteral("*** COPIA %1 ***").arg(copia - 1), estiloCopia).avance(1);
    g.texto(QStringLiteral("BOLETO"), estiloTitulo)
        .texto(b.numero, estiloNegrita)
        .texto(QStringLiteral("Fecha: ") + b.fecha, estiloCentrado)
        .texto(QStringLiteral("Vendedor: ") + b.vendedor, estiloCentrado)
        .avance(1);
    if (b.hayLineas) {
        g.separador()
            .texto(QStringLiteral("VALIDO PARA:"), estiloNegrita)
            .texto(b.sorteos, estiloCentrado)
            .separador()
            .avance(1);
    }
    g.texto(encabezadoLineasRecibo, estiloNegrita).separador();
    const bool unGrupo = b.grupos.size() == 1;
    for (const Grupo &grupo : b.grupos) {
        if (!unGrupo)
            g.avance(1).texto(QStringLiteral("Sorteo(s): ") + grupo.clave, estiloNegrita);
        for (const LineaImpresa &l : grupo.lineas)
            g.texto(lineaRecibo(l.numero, l.simbolo, l.monto, l.premio), estiloCentrado);
    }
    g.avance(1)
        .separador()
        .texto(QStringLiteral("TOTAL: ") + montoRecibo(b.total, 2), estiloTitulo)
        .separador()
        .avance(1)
        .texto(QStringLiteral("¡BUENA SUERTE!"), estiloNegrita)
        .texto(QStringLiteral("Conserve este boleto"), estiloCentrado)
        .avance(1)
        .texto(QStringLiteral("Escanee para verificar:"), estiloCentrado)
        .avance(1)
        .crudo({0x1B, 0x61, 0x01})
        .codigoQr(b.numero)
        .crudo({0x1B, 0x61, 0x00})
        .avance(1)
        .texto(b.numero, estiloCentrado)
        .avance(2);
    // Only the last copy beeps, but every copy is cut.
    if (copia == copias)
        g.pitido();
    g.corte();
    return g.bytes();
}

QByteArray reciboBoletoPdf(const ContextoRecibo &contexto, const QString &numeroBoleto, const QList<CartItem> &lineas,
                           const servidor::Json &respuesta) {
    // The same layout as the share and print path. Nothing here catches errors, so failures reach
    // the caller.
    return pdf::generarPdf(pdf::paginaRollo80(), documentoBoleto(armarBoleto(contexto, numeroBoleto, lineas, respuesta)));
}

QString nombreArchivoBoleto(const QString &numeroBoleto) {
    return QStringLiteral("Boleto_") + nombreArchivoSeguro(numeroBoleto) + QStringLiteral(".pdf");
}

QUrl enlaceMensajeria(const QString &telefono, const QString &numeroBoleto) {
    // Only digits are kept, so "+504 3333-4444" and "3333-4444" both become "50433334444". An
    // empty phone gives just "504".
    QString digitos;
    for (const QChar c : telefono)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    if (!digitos.startsWith(QLatin1String("504")))
        digitos.prepend(QLatin1String("504"));
    const QString mensaje = QStringLiteral("Hola! Aquí está tu boleto ") + numeroBoleto;

    // The setting names the host; a full address written there is read for
    // its host (and port). The link always goes over HTTPS.
    QString host = Configuracion::hostMensajeria().trimmed();
    // A value written with a scheme keeps only its host and port; the scheme and path are dropped.
    if (host.contains(QLatin1String("://")))
        host = QUrl(host).authority();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);

    // The message is percent-encoded, leaving ! * ' ( ) as they are, and the rest is inserted raw.
    // StrictMode then reads the already encoded bytes as written.
    const QByteArray enlace = "https://" + host.toUtf8() + "/send?phone=" + digitos.toUtf8() +
                              "&text=" + QUrl::toPercentEncoding(mensaje, "!*'()");
    return QUrl::fromEncoded(enlace, QUrl::StrictMode);
}

// Parameters are taken by value so they live in the coroutine frame for the whole print. The inner
// coroutines hold references to them.
QCoro::Task<> _imprimirBoleto(QWidget *pantalla, ContextoRecibo contexto, QString numeroBoleto,
                              QList<CartItem> lineas, servidor::Json respuesta) {
    QPointer<QWidget> guardia(pantalla);
    try {
        co_await _imprimirBoletoWindows(guardia, contexto, numeroBoleto, lineas, respuesta);
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al procesar boleto: ") + textoFalla(e));
        if (guardia)
            mostrarAviso(guardia, QStringLiteral("Error al procesar boleto: ") + textoFalla(e));
    } catch (...) {
        // The sale is already on the server: nothing may escape to the checkout.
        trazaConsola(QStringLiteral("Error al procesar boleto: error desconocido"));
        if (guardia)
            mostrarAviso(guardia, QStringLiteral("Error al procesar boleto: error desconocido"));
    }
}
