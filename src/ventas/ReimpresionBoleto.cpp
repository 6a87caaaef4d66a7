#include "ventas/ReimpresionBoleto.h"

#include "registros/LectorJson.h"
#include "servidor/Falla.h"
#include "shell/Constans.h"
#include "ventas/DataSourceVentas.h"
#include "ventas/DataSourceVentasDia.h"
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
        l.numero = textoDe(n, "numero_jugado").rightJustified(2, QLatin1Char('0'));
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

namespace {

// Prints the receipt; reports its own failures and answers whether it failed.
QCoro::Task<bool> imprimirReimpresion(VentasDelDiaScreen *pantalla, DatosReimpresion datos,
                                      ConfiguracionPremios tabla, bool cargada) {
    Q_UNUSED(tabla);
    Q_UNUSED(cargada);
    Q_UNUSED(datos);
    // The receipt printers arrive with the printing layer.
    const QString error = Falla::mensaje(QStringLiteral("La impresión no está disponible en esta versión")).texto();
    trazaConsola(QStringLiteral("❌ Error al reimprimir: ") + error);
    pantalla->mostrarError(QStringLiteral("Error al reimprimir: ") + error, 4000);
    co_return true;
}

// Loads the prize table of the ticket's point of sale and seller, groups the
// lines and prints. A table that fails to load prints every prize as 0: the
// screen's earlier table may belong to another seller.
QCoro::Task<bool> generarReimpresion(QPointer<VentasDelDiaScreen> pantalla, Json boleto, Json numeros,
                                     BoletoV2 tarjeta) {
    const qint64 vendedor = lector::enteroDeTextoSiSePuede(lector::objeto(boleto), "vendedor_id").value_or(0);
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(tarjeta.puntoVentaId, vendedor);
    if (!pantalla)
        co_return true;
    ConfiguracionPremios tabla;
    bool cargada = false;
    if (auto leida = leerConfiguracionPremios(r)) {
        tabla = *leida;
        cargada = true;
        pantalla->guardarConfiguracionPremios(tabla);
    }
    DatosReimpresion datos = DatosReimpresion::leer(boleto, numeros, tarjeta.anulado());
    co_return co_await imprimirReimpresion(pantalla, std::move(datos), std::move(tabla), cargada);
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
        const bool fallo = co_await generarReimpresion(pantalla, boleto, numeros, tarjeta);
        if (pantalla && !fallo)
            pantalla->mostrarExito(QStringLiteral("Boleto reimpreso exitosamente"), 4000);
    } catch (const std::exception &e) {
        DialogoProgreso::cerrar(progreso);
        if (pantalla)
            pantalla->mostrarError(QStringLiteral("Error al reimprimir: ") + servidor::textoDe(e), 4000);
    }
}
