#include "ventas/ReimpresionBoleto.h"

#include "platform/DocumentoPdf.h"
#include "platform/ImpresionCruda.h"
#include "platform/ImpresionPdf.h"
#include "registros/LectorJson.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "ventas/DataSourceVentas.h"
#include "ventas/DataSourceVentasDia.h"
#include "ventas/GeneradorEscPos.h"
#include "ventas/ReciboBoleto.h"
#include "ventas/SeleccionImpresora.h"
#include "ventas/VentasDelDiaDialogos.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaScreen.h"

#include <QPointer>
#include <QRegularExpression>

using servidor::Falla;
using servidor::Json;

std::optional<ConfiguracionPremios> leerConfiguracionPremios(const Json &r) {
    if (!servidor::exito(r))
        return std::nullopt;
    const auto it = r.find("configuracion");
    if (it == r.end() || !it->is_array())
        return std::nullopt;
    ConfiguracionPremios tabla;
    for (const Json &e : *it) {
        if (!e.is_object())
            return std::nullopt;
        const auto a = e.find("apuesta");
        const auto p = e.find("premio");
        if (a == e.end() || p == e.end() || !a->is_number_integer() || !p->is_number_integer())
            return std::nullopt;
        tabla.insert(a->get<int>(), p->get<int>());
    }
    return tabla;
}

QString limpiarNombreSorteo(const QString &sorteosNombres) {
    static const QRegularExpression parentesis(QStringLiteral("\\s*\\([^)]*\\)"));
    QString limpio = sorteosNombres;
    return limpio.remove(parentesis);
}

QString codigoReimpresion(const std::optional<QString> &numeroBoleto, const QDate &dia) {
    static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9_]"));
    QString limpio = numeroBoleto.value_or(QStringLiteral("SIN-NUMERO"));
    limpio.remove(otros);
    if (limpio.size() > 20)
        limpio = limpio.right(15);
    return QStringLiteral("R") + limpio + QStringLiteral("_") + dia.toString(QStringLiteral("yyMMdd"));
}

namespace {

// The text form of a reply value; "" when absent or null.
QString textoDe(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? QString() : lector::textoDeValor(*it);
}

// A number or a numeric text; anything else cannot be printed.
double decimal(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || !(it->is_number() || it->is_string()))
        throw Falla::plataforma(QStringLiteral("FormatException: \"%1\" no es un número").arg(QLatin1String(clave)));
    return lector::decimalDeTexto(o, clave, {});
}

}  // namespace

DatosReimpresion DatosReimpresion::leer(const Json &boleto, const Json &numeros, bool anulado) {
    lector::objeto(boleto);
    DatosReimpresion d;
    d.anulado = anulado;
    if (const auto it = boleto.find("numero_boleto"); it != boleto.end() && !it->is_null())
        d.numeroOriginal = lector::textoDeValor(*it);
    d.numeroBoleto = d.numeroOriginal.value_or(QString());
    d.fecha = textoDe(boleto, "fecha");
    d.vendedor = textoDe(boleto, "vendedor_id").rightJustified(4, QLatin1Char('0'));
    d.vendedorId = lector::enteroDeTextoSiSePuede(boleto, "vendedor_id").value_or(0);
    d.total = decimal(boleto, "total_pagado");
    for (const Json &n : lector::lista(numeros)) {
        lector::objeto(n);
        LineaReimpresion l;
        l.numero = static_cast<int>(lector::enteroDeTexto(n, "numero_jugado"));
        l.simbolo = textoDe(n, "simbolo");
        l.monto = decimal(n, "monto_total");
        if (const auto s = n.find("sorteos_nombres"); s != n.end() && !s->is_null())
            l.sorteo = limpiarNombreSorteo(lector::textoDeValor(*s));
        d.lineas.append(l);
    }
    for (const LineaReimpresion &l : d.lineas) {
        const QString grupo = l.sorteo.value_or(QStringLiteral("Sin sorteo"));
        auto it = std::find_if(d.grupos.begin(), d.grupos.end(),
                               [&grupo](const GrupoReimpresion &g) { return g.nombre == grupo; });
        if (it == d.grupos.end())
            d.grupos.append({grupo, {l}});
        else
            it->lineas.append(l);
        if (l.sorteo && !d.sorteos.contains(*l.sorteo))
            d.sorteos.append(*l.sorteo);
    }
    d.grupoUnico = d.sorteos.size() == 1;
    return d;
}

QString trabajoReimpresion(const DatosReimpresion &datos) { return QStringLiteral("Boleto_Reimp_") + datos.numeroBoleto; }

QByteArray reimpresionEscPos(const DatosReimpresion &d, const ConfiguracionPremios &tabla, bool cargada,
                             const QDateTime &ahora) {
    const QString codigo = codigoReimpresion(d.numeroOriginal, ahora.date());
    GeneradorEscPos g;
    g.texto(QStringLiteral("*** REIMPRESIÓN ***"), estiloCopia);
    if (d.anulado)
        g.texto(QStringLiteral("ANULADO"), estiloCopia);
    g.avance(1)
        .texto(QStringLiteral("BOLETO"), estiloTitulo)
        .texto(d.numeroBoleto, estiloNegrita)
        .texto(QStringLiteral("Fecha: ") + d.fecha, estiloCentrado)
        .texto(QStringLiteral("Reimp: ") + ahora.toString(QStringLiteral("dd/MM/yy HH:mm")), estiloCentrado)
        .texto(QStringLiteral("Vendedor: ") + d.vendedor, estiloCentrado)
        .avance(1);
    if (!d.lineas.isEmpty())
        g.separador()
            .texto(QStringLiteral("VÁLIDO PARA:"), estiloNegrita)
            .texto(obtenerSorteosDelBoleto(d.sorteos), estiloCentrado)
            .separador()
            .avance(1);
    g.texto(encabezadoLineasRecibo, estiloNegrita).separador();
    const auto linea = [&](const LineaReimpresion &l) {
        g.texto(lineaRecibo(l.numero, l.simbolo, l.monto, calcularPremio(l.monto, tabla, cargada)), estiloCentrado);
    };
    if (d.grupoUnico) {
        for (const LineaReimpresion &l : d.lineas)
            linea(l);
    } else {
        for (const GrupoReimpresion &grupo : d.grupos) {
            g.avance(1).texto(QStringLiteral("Sorteo(s): ") + grupo.nombre, estiloNegrita);
            for (const LineaReimpresion &l : grupo.lineas)
                linea(l);
        }
    }
    g.avance(1)
        .separador()
        .texto(QStringLiteral("TOTAL: ") + montoRecibo(d.total, 2), estiloTitulo)
        .separador()
        .avance(1)
        .texto(QStringLiteral("¡BUENA SUERTE!"), estiloNegrita)
        .texto(QStringLiteral("Boleto reimpreso - Válido con original"), estiloCentrado)
        .avance(1)
        .texto(QStringLiteral("Escanee para verificar:"), estiloCentrado)
        .avance(1)
        .crudo({0x1B, 0x61, 0x01})
        .codigoQr(codigo)
        .crudo({0x1B, 0x61, 0x00})
        .avance(1)
        .texto(codigo, estiloCentrado)
        .avance(2)
        .pitido()
        .corte();
    return g.bytes();
}

namespace {

using pdf::Alineacion;
using pdf::Celda;
using pdf::Elemento;

pdf::EstiloTexto estilo(double tamano, bool negrita = false, const QColor &color = QColor(Qt::black)) {
    return {tamano, negrita, color};
}

// The four columns of the ticket lines, 4 pt apart, each wide enough for
// its head and the longest symbol word at 7 pt, so nothing is cut.
Elemento filaColumnas(const Elemento &numero, const Elemento &simbolo, const Elemento &apuesta, const Elemento &premio) {
    const Elemento hueco = Elemento::espacio(0);
    return Elemento::fila({Celda::fija(14, numero), Celda::fija(4, hueco), Celda::fija(44, simbolo), Celda::fija(4, hueco),
                           Celda::fija(30, apuesta.alineado(Alineacion::derecha)), Celda::fija(4, hueco),
                           Celda::parte(premio.alineado(Alineacion::derecha))});
}

}  // namespace

QByteArray reimpresionPdf(const DatosReimpresion &d, const ConfiguracionPremios &tabla, bool cargada, const QDate &hoy) {
    const QString codigo = codigoReimpresion(d.numeroOriginal, hoy);
    const QColor rojo(0xF4, 0x43, 0x36);
    QList<Elemento> col;
    col << Elemento::texto(QStringLiteral("REIMPRESIÓN"), estilo(8, true, rojo));
    if (d.anulado)
        col << Elemento::texto(QStringLiteral("ANULADO"), estilo(14, true, rojo));
    col << Elemento::espacio(2) << Elemento::regla()
        << Elemento::texto(QStringLiteral("BOLETO: ") + d.numeroBoleto, estilo(11, true))
        << Elemento::fila({Celda::parte(Elemento::texto(QStringLiteral("Fecha: ") + d.fecha, estilo(8))
                                            .alineado(Alineacion::izquierda)),
                           Celda::natural(Elemento::texto(QStringLiteral("Reimp: ") + hoy.toString(QStringLiteral("dd/MM/yy")),
                                                          estilo(7, false, QColor(0x75, 0x75, 0x75))))})
        << Elemento::texto(QStringLiteral("Vendedor: ") + d.vendedor, estilo(8)) << Elemento::espacio(6);
    if (!d.lineas.isEmpty()) {
        pdf::Marco marco;
        marco.borde = 1;
        marco.colorBorde = QColor(0xBD, 0xBD, 0xBD);
        marco.radio = 3;
        marco.margenH = marco.margenV = 4;
        marco.anchoCompleto = true;
        col << Elemento::caja(Elemento::columna({Elemento::texto(QStringLiteral("VALIDO PARA:"), estilo(9, true)),
                                                 Elemento::espacio(2),
                                                 Elemento::texto(obtenerSorteosDelBoleto(d.sorteos), estilo(8))}),
                              marco)
            << Elemento::espacio(6);
    }
    col << Elemento::espacio(3)
        << filaColumnas(Elemento::texto(QStringLiteral("Núm"), estilo(7, true)),
                        Elemento::texto(QStringLiteral("Símbolo"), estilo(7, true)),
                        Elemento::texto(QStringLiteral("Apuesta"), estilo(7, true)),
                        Elemento::texto(QStringLiteral("Premio"), estilo(7, true)))
        << Elemento::espacio(3) << Elemento::regla(1, QColor(0xE0, 0xE0, 0xE0));
    const auto fila = [&](const LineaReimpresion &l) {
        col << filaColumnas(
                   Elemento::texto(QString::number(l.numero).rightJustified(2, QLatin1Char('0')), estilo(8, true)),
                   Elemento::texto(l.simbolo, estilo(7)), Elemento::texto(montoRecibo(l.monto, 0), estilo(7)),
                   Elemento::texto(montoRecibo(calcularPremio(l.monto, tabla, cargada), 0),
                                   estilo(7, true, QColor(0x2E, 0x7D, 0x32))))
            << Elemento::espacio(1);
    };
    if (d.grupoUnico) {
        for (const LineaReimpresion &l : d.lineas)
            fila(l);
    } else {
        pdf::Marco etiqueta;
        etiqueta.relleno = QColor(0xE3, 0xF2, 0xFD);
        etiqueta.radio = 2;
        etiqueta.margenH = 3;
        etiqueta.margenV = 2;
        for (const GrupoReimpresion &grupo : d.grupos) {
            col << Elemento::espacio(3)
                << Elemento::caja(Elemento::texto(QStringLiteral("Sorteo(s): ") + grupo.nombre,
                                                  estilo(7, true, QColor(0x15, 0x65, 0xC0))),
                                  etiqueta)
                       .alineado(Alineacion::izquierda)
                << Elemento::espacio(2);
            for (const LineaReimpresion &l : grupo.lineas)
                fila(l);
        }
    }
    col << Elemento::regla() << Elemento::texto(QStringLiteral("TOTAL: ") + montoRecibo(d.total, 2), estilo(11, true))
        << Elemento::espacio(8) << Elemento::texto(QStringLiteral("¡BUENA SUERTE!"), estilo(9))
        << Elemento::texto(QStringLiteral("Boleto reimpreso - Valido con original"),
                           estilo(7, false, QColor(0x61, 0x61, 0x61)))
        << Elemento::espacio(8) << Elemento::codigoBarras128(codigo, 30) << Elemento::espacio(3)
        << Elemento::texto(codigo, estilo(8));
    return pdf::generarPdf(pdf::paginaRollo72(), Elemento::columna(col));
}

namespace {

// The PDF reprint in the system print dialog. Reports its own failures;
// answers whether it printed.
QCoro::Task<bool> _imprimirReimpresionPDF(QPointer<VentasDelDiaScreen> pantalla, DatosReimpresion datos,
                                          ConfiguracionPremios tabla, bool cargada) {
    try {
        const QByteArray bytes = reimpresionPdf(datos, tabla, cargada, QDate::currentDate());
        if (!pantalla)
            co_return false;
        auto servicio = ServicioImpresionPdf::actual();
        // A cancelled print dialog is no failure, but nothing was printed either.
        co_return co_await servicio->imprimir(pantalla, bytes, trabajoReimpresion(datos));
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al imprimir: ") + servidor::textoDe(e));
        if (pantalla)
            pantalla->mostrarError(QStringLiteral("Error al imprimir: ") + servidor::textoDe(e), 4000);
    }
    co_return false;
}

// The ESC/POS reprint on the chosen receipt printer, or the PDF on a PDF
// printer. Reports its own failures; answers whether it printed.
QCoro::Task<bool> _imprimirReimpresionWindows(QPointer<VentasDelDiaScreen> pantalla, DatosReimpresion datos,
                                              ConfiguracionPremios tabla, bool cargada) {
    try {
        const ImpresoraRecibo impresora = co_await seleccionarImpresoraRecibo();
        // A reprint is always one copy, whatever the copies preference says.
        trazaConsola(QStringLiteral("📋 Copias: 1"));
        if (impresora.esPdf) {
            trazaConsola(QStringLiteral("📄 Generando PDF preview..."));
            co_return co_await _imprimirReimpresionPDF(pantalla, std::move(datos), std::move(tabla), cargada);
        }
        trazaConsola(QStringLiteral("🖨️ Imprimiendo copia 1 de 1..."));
        const QByteArray bytes = reimpresionEscPos(datos, tabla, cargada, QDateTime::currentDateTime());
        auto servicio = ServicioImpresionCruda::actual();
        if (!co_await servicio->enviar(impresora.nombre, bytes, trabajoReimpresion(datos)))
            throw Falla::mensaje(QStringLiteral("Fallo en copia 1"));
        trazaConsola(QStringLiteral("✅ 1 boleto reimpreso"));
        co_return true;
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("❌ Error al reimprimir: ") + servidor::textoDe(e));
        if (pantalla)
            pantalla->mostrarError(QStringLiteral("Error al reimprimir: ") + servidor::textoDe(e), 4000);
    }
    co_return false;
}

// Loads the prize table of the ticket's point of sale and seller, groups the
// lines and prints; answers whether it printed. A table that fails to load
// prints every prize as 0: the screen's earlier table may belong to another
// seller.
QCoro::Task<bool> _generarPDFReimpresion(QPointer<VentasDelDiaScreen> pantalla, Json boleto, Json numeros,
                                         BoletoV2 tarjeta) {
    DatosReimpresion datos = DatosReimpresion::leer(boleto, numeros, tarjeta.anulado());
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(tarjeta.puntoVentaId, datos.vendedorId);
    if (!pantalla)
        co_return false;
    ConfiguracionPremios tabla;
    bool cargada = false;
    if (auto leida = leerConfiguracionPremios(r)) {
        tabla = *leida;
        cargada = true;
        pantalla->guardarConfiguracionPremios(tabla);
    }
    co_return co_await _imprimirReimpresionWindows(pantalla, std::move(datos), std::move(tabla), cargada);
}

}  // namespace

QCoro::Task<> reimprimirBoleto(VentasDelDiaScreen *pantallaCruda, BoletoV2 tarjeta) {
    QPointer<VentasDelDiaScreen> pantalla(pantallaCruda);
    QPointer<DialogoProgreso> progreso = DialogoProgreso::abrir(pantallaCruda);
    try {
        const Json r = co_await DataSource::obtenerDatosBoletoPorNumero(tarjeta.numeroBoleto);
        DialogoProgreso::cerrar(progreso);
        if (!pantalla)
            co_return;
        const auto exito = r.find("success");
        if (exito == r.end() || !exito->is_boolean())
            throw Falla::plataforma(QStringLiteral("TypeError: la respuesta no dice si tuvo éxito"));
        if (!exito->get<bool>()) {
            const auto e = r.find("error");
            pantalla->mostrarError(e != r.end() && e->is_string() ? QString::fromStdString(e->get<std::string>())
                                                                  : QStringLiteral("Error al obtener datos del boleto"),
                                   4000);
            co_return;
        }
        const Json boleto = r.contains("boleto") ? r.at("boleto") : Json();
        const Json numeros = r.contains("numeros") ? r.at("numeros") : Json();
        lector::lista(numeros);

        ContenidoConfirmacion c;
        c.titulo = QStringLiteral("Reimprimir Boleto");
        c.icono = QStringLiteral("imprimir");
        c.colorIcono = QColor(0x19, 0x76, 0xD2);
        c.lineas = {{QStringLiteral("Boleto: ") + tarjeta.numeroBoleto, true},
                    {QStringLiteral("Fecha: ") + tarjeta.fecha.toString(QStringLiteral("dd/MM/yyyy")), false},
                    {QStringLiteral("Total: ") + tarjetaBoleto::monto(tarjeta.totalPagado), false},
                    {QStringLiteral("Números: ") + QString::number(numeros.size()), false}};
        c.aviso = QStringLiteral("Esta será una reimpresión del boleto original");
        c.iconoAviso = QStringLiteral("info");
        c.colorAviso = QColor(0xF5, 0x7C, 0x00);
        c.textoAceptar = QStringLiteral("Reimprimir");
        c.colorAceptar = QColor(0x19, 0x76, 0xD2);
        const bool si = co_await confirmarBoleto(pantalla, c);
        if (!pantalla || !si)
            co_return;
        const bool impreso = co_await _generarPDFReimpresion(pantalla, boleto, numeros, tarjeta);
        if (pantalla && impreso)
            mostrarExito(pantalla, QStringLiteral("Boleto reimpreso exitosamente"), 4000, QColor(0x10, 0xB9, 0x81));
    } catch (const std::exception &e) {
        DialogoProgreso::cerrar(progreso);
        if (pantalla)
            pantalla->mostrarError(QStringLiteral("Error al reimprimir: ") + servidor::textoDe(e), 4000);
    }
}
