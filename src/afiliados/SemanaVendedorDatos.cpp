/*
 * Turns one member's weekly payroll into per-draw rows, totals, pay and a workbook sheet, and
 * reads the server replies they need. filasSemana walks each day over the listed draw schedule and
 * sums the member's sales per draw. totalesSemana adds up the rows, pagoSemana turns the totals
 * into commission, real shortfall and available pay, and llenarLibroSemana writes all of it. Money
 * is added and subtracted as integer cents and turned back into amounts only at the end.
 */
#include "afiliados/SemanaVendedorDatos.h"

#include "afiliados/DetallePlanilla.h"
#include "platform/NombreArchivo.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "registros/PeriodoPlanilla.h"
#include "platform/Falla.h"

using servidor::Falla;
using servidor::Json;
using montos::aCentavos;
using montos::deCentavos;

namespace afiliados {

namespace {

// Position of the period's first or last draw in the schedule list. A draw
// the list does not hold (a suspended one) is placed by the whole schedule:
// the first day starts at the first listed draw after it, the last day ends
// at the last listed draw before it.
int posicionDe(const QList<HorarioSorteo> &horarios, const QList<HorarioSorteo> &completos, std::optional<qint64> id,
               bool inicial) {
    const QString cual = inicial ? QStringLiteral("inicial") : QStringLiteral("final");
    // With no first or last draw there is no bound to place, so the whole week fails instead of
    // guessing one.
    if (!id)
        throw Falla::mensaje(QStringLiteral("La planilla no tiene sorteo %1").arg(cual));
    const int i = planilla::indiceDeSorteo(horarios, *id);
    if (i >= 0)
        return i;
    const int lugar = planilla::indiceDeSorteo(completos, *id);
    if (lugar < 0)
        throw Falla::mensaje(QStringLiteral("El sorteo %1 (%2) no está en los horarios").arg(cual).arg(*id));
    // Example: the whole schedule holds ids 10, 20, 30, 40, and horarios lacks 20, so lugar is 1.
    // Only 10 comes before it, so antes is 1: the start index points at 30 and the end index 0
    // points at 10.
    int antes = 0;  // listed draws that come before it in the whole schedule
    for (const HorarioSorteo &h : horarios) {
        const int k = planilla::indiceDeSorteo(completos, h.id);
        if (k >= 0 && k < lugar)
            ++antes;
    }
    // A missing draw before every listed one gives an end of -1, and one after all of them gives a
    // start of horarios.size(). In both cases that day's loop in filasSemana runs zero times.
    return inicial ? antes : antes - 1;
}

QString numeroGanador(const Json &sorteos, qint64 horarioId, const QString &dia) {
    const QString id = QString::number(horarioId);
    for (const Json &s : sorteos) {
        lector::objeto(s);
        const auto sid = s.find("sorteo_id");
        const auto fecha = s.find("fecha_sorteo");
        if (sid == s.end() || lector::textoDeValor(*sid) != id)
            continue;
        // The date must be a string exactly equal to the day in yyyy-MM-dd, so an entry with a
        // missing or non-string date never matches.
        if (fecha == s.end() || !fecha->is_string() || lector::q(fecha->get<std::string>()) != dia)
            continue;
        const auto n = s.find("numero_ganador");
        // The first entry for this draw and day wins. A missing or non-string winning number shows
        // as "-", the same as finding no entry.
        return n != s.end() && n->is_string() ? lector::q(n->get<std::string>()) : QStringLiteral("-");
    }
    return QStringLiteral("-");
}

}  // namespace

QList<FilaSorteoSemana> filasSemana(const QList<HorarioSorteo> &horarios, const QDate &inicio, const QDate &fin,
                                    std::optional<qint64> sorteoInicialId, std::optional<qint64> sorteoFinalId,
                                    const QList<VentaVendedorAfiliado> &ventas, const Json &sorteosRealizados,
                                    const QList<HorarioSorteo> &completos) {
    lector::lista(sorteosRealizados);
    QList<FilaSorteoSemana> filas;
    for (QDate dia = inicio; dia.isValid() && dia <= fin; dia = dia.addDays(1)) {
        const QString d = dia.toString(QStringLiteral("yyyy-MM-dd"));
        // Only the first day starts at the payroll's first draw, and only the last day stops at
        // its last draw. Days in between take every listed draw, and when inicio equals fin both
        // limits apply to that one day.
        const int desde = dia == inicio ? posicionDe(horarios, completos, sorteoInicialId, true) : 0;
        const int hasta = dia == fin ? posicionDe(horarios, completos, sorteoFinalId, false) : int(horarios.size()) - 1;
        for (int i = desde; i <= hasta; ++i) {
            const HorarioSorteo &h = horarios.at(i);
            std::int64_t venta = 0, premio = 0, falto = 0, pago = 0;
            // Every sale is scanned for each row. A sale on a draw outside the trimmed range lands
            // in no row, and so in no total.
            for (const VentaVendedorAfiliado &v : ventas) {
                if (v.horarioSorteoId != h.id || v.fechaVenta != d)
                    continue;
                // Adds in integer cents, so many additions don't pile up floating-point error.
                venta += aCentavos(v.montoVendido);
                premio += aCentavos(v.montoPremios);
                falto += aCentavos(v.montoDebe);
                pago += aCentavos(v.pagoSaldoAtrasado);
            }
            FilaSorteoSemana f;
            // jornada counts across the whole week, not per day: with three draws a day, the
            // second day's first draw is jornada 4.
            f.jornada = int(filas.size()) + 1;
            f.hora = formatearHora(h.hora);
            f.numero = numeroGanador(sorteosRealizados, h.id, d);
            f.venta = deCentavos(venta);
            f.premio = deCentavos(premio);
            f.falto = deCentavos(falto);
            f.pago = deCentavos(pago);
            filas.append(f);
        }
    }
    return filas;
}

TotalesSemana totalesSemana(const QList<FilaSorteoSemana> &filas) {
    std::int64_t venta = 0, premio = 0, falto = 0, pago = 0;
    for (const FilaSorteoSemana &f : filas) {
        venta += aCentavos(f.venta);
        premio += aCentavos(f.premio);
        falto += aCentavos(f.falto);
        pago += aCentavos(f.pago);
    }
    return {deCentavos(venta), deCentavos(premio), deCentavos(falto), deCentavos(pago)};
}

Json sorteosRealizadosDe(const Json &respuesta) {
    // A failed reply, or one whose data is missing or null, reads as no draws held. Every number
    // then shows "-" and the week does not fail.
    if (!lector::booleano(lector::objeto(respuesta), "success"))
        return Json::array();
    const auto d = respuesta.find("data");
    if (d == respuesta.end() || d->is_null())
        return Json::array();
    return lector::lista(*d);
}

// Example: venta 1000.00 at 10% gives commission 100.00, and falto 300.00 minus pago 50.00 gives
// pendienteReal 250.00. With ahorro 20.00, loan payments of 30.00 and no salary, disponible is
// -200.00, and a negative result is kept.
PagoSemana pagoSemana(const SemanaVendedor &s, const TotalesSemana &t, double abonosPrestamos) {
    PagoSemana p;
    // A salary counts only for a coordinator whose salary is known; a coordinator without one is
    // paid like any member.
    p.conSalario = s.esCoordinador && s.salarioCoordinador.has_value();
    // generaComision has three cases: 1 sets muestraComision, 0 zeroes the commission, and an
    // absent value does neither, so its commission still enters disponible.
    p.muestraComision = s.generaComision == 1;
    const bool sinComision = s.generaComision == 0;
    // Rounded once, from the exact product, half a cent away from zero.
    p.comision = sinComision ? 0 : deCentavos(montos::porcentajeEnCentavos(aCentavos(t.venta), s.porcentajeComision));
    p.pendienteReal = deCentavos(aCentavos(t.falto) - aCentavos(t.pago));
    const std::int64_t salario = p.conSalario ? aCentavos(*s.salarioCoordinador) : 0;
    p.disponible = deCentavos(salario + aCentavos(p.comision) - aCentavos(p.pendienteReal) - aCentavos(s.ahorro) -
                              aCentavos(abonosPrestamos));
    return p;
}

std::optional<std::pair<qint64, PrestamoActivo>> primerPrestamoActivo(const Json &respuesta) {
    if (!servidor::exito(respuesta))
        return std::nullopt;
    const auto d = respuesta.find("data");
    if (d == respuesta.end() || d->is_null())
        return std::nullopt;
    for (const Json &p : lector::lista(*d)) {
        lector::objeto(p);
        const auto estado = p.find("estado");
        // Only an estado that is exactly the string "activo" counts, and the first such loan is
        // returned. Its id and amounts are required, so if that loan is malformed the read fails.
        if (estado == p.end() || !estado->is_string() || estado->get<std::string>() != "activo")
            continue;
        PrestamoActivo a;
        a.montoTotal = lector::decimalDeTextoRequerido(p, "monto_total");
        a.saldoPendiente = lector::decimalDeTextoRequerido(p, "saldo_pendiente");
        return std::make_pair(lector::enteroDeTexto(p, "id"), a);
    }
    return std::nullopt;
}

QString textoFallaAbonos(const QString &error) {
    return QStringLiteral("No se pudieron obtener los abonos de préstamos: ") + error;
}

double abonosDe(const Json &respuesta) {
    const LecturaAbonos l = leerAbonos(respuesta);
    // With no readable total the call raises, and leerAbonos' error is placed after
    // textoFallaAbonos' prefix.
    if (!l.total)
        throw Falla::plataforma(textoFallaAbonos(l.error));
    return *l.total;
}

void llenarLibroSemana(xlsx::Libro &libro, xlsx::Hoja &hoja, const SemanaVendedor &s,
                       const QList<FilaSorteoSemana> &filas, double abonosPrestamos) {
    // Layout: vendor and period go in rows 0 and 1, titles in row 3, and one row per draw from row
    // 4. The TOTALES row follows right after, then a blank row, then the pay lines.
    const int encabezado = libro.estilo({.negrita = true, .colorLetra = 0xFFFFFFFF, .relleno = 0xFF2196F3,
                                         .alineacion = xlsx::Alineacion::Centro});
    const int totales = libro.estilo({.negrita = true, .relleno = 0xFFFFEB3B});
    const int enfasis = libro.estilo({.negrita = true, .tamanoLetra = 12, .alineacion = xlsx::Alineacion::Izquierda});
    const int pago = libro.estilo({.negrita = true, .colorLetra = 0xFFFFFFFF, .relleno = 0xFF4CAF50});
    auto lempiras = [](double v) { return QStringLiteral("L") + formatearNumero(v); };
    // An unreadable date gives an invalid QDate, and so an empty string.
    auto dia = [](const QString &iso) {
        return QDate::fromString(iso, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy"));
    };

    hoja.texto(0, 0, QStringLiteral("Vendedor:"));
    hoja.texto(0, 1, s.nombre);
    hoja.texto(1, 0, QStringLiteral("Periodo:"));
    hoja.texto(1, 1, dia(s.fechaInicio) + QStringLiteral(" - ") + dia(s.fechaFin));
    const QStringList titulos = {QStringLiteral("Jornada"), QStringLiteral("Hora"),  QStringLiteral("Número"),
                                 QStringLiteral("Vendido"), QStringLiteral("Premio"), QStringLiteral("Faltó"),
                                 QStringLiteral("Pagó")};
    for (int c = 0; c < titulos.size(); ++c)
        hoja.texto(3, c, titulos[c], encabezado);
    int fila = 4;
    for (const FilaSorteoSemana &f : filas) {
        hoja.texto(fila, 0, QString::number(f.jornada));
        hoja.texto(fila, 1, f.hora);
        hoja.texto(fila, 2, f.numero.isEmpty() ? QStringLiteral("-") : f.numero);
        hoja.texto(fila, 3, lempiras(f.venta));
        hoja.texto(fila, 4, lempiras(f.premio));
        hoja.texto(fila, 5, lempiras(f.falto));
        hoja.texto(fila, 6, lempiras(f.pago));
        ++fila;
    }
    const TotalesSemana t = totalesSemana(filas);
    hoja.texto(fila, 0, QStringLiteral("TOTALES"), totales);
    hoja.texto(fila, 1, QString(), totales);
    hoja.texto(fila, 2, QString(), totales);
    hoja.texto(fila, 3, formatearNumero(t.venta), totales);
    hoja.texto(fila, 4, formatearNumero(t.premio), totales);
    hoja.texto(fila, 5, formatearNumero(t.falto), totales);
    hoja.texto(fila, 6, formatearNumero(t.pago), totales);
    fila += 2;

    const PagoSemana p = pagoSemana(s, t, abonosPrestamos);
    // Writes a label and value into columns 0 and 1, then advances fila through the reference
    // capture, so the lines stack in call order.
    auto linea = [&](const QString &etiqueta, const QString &valor, int estilo = xlsx::kSinEstilo) {
        hoja.texto(fila, 0, etiqueta, estilo);
        hoja.texto(fila, 1, valor, estilo);
        ++fila;
    };
    if (p.conSalario)
        linea(QStringLiteral("Salario Base Semanal:"), lempiras(*s.salarioCoordinador));
    // The percent shows one decimal, so 7.5 reads "Comisión 7.5%:".
    linea(QStringLiteral("Comisión %1%:").arg(QString::number(s.porcentajeComision, 'f', 1)), lempiras(p.comision));
    linea(QStringLiteral("Menos:"), QString());
    linea(QStringLiteral("  Pendiente:"), lempiras(t.falto));
    linea(QStringLiteral("  Abono:"), lempiras(t.pago));
    linea(QStringLiteral("  Pendiente Real:"), formatearNumero(p.pendienteReal), enfasis);
    // These two lines appear only when positive in cents, while pagoSemana subtracts both
    // regardless.
    if (aCentavos(s.ahorro) > 0)
        linea(QStringLiteral("  Ahorro:"), lempiras(s.ahorro));
    if (aCentavos(abonosPrestamos) > 0)
        linea(QStringLiteral("  Abono Préstamo:"), lempiras(abonosPrestamos));
    ++fila;
    linea(QStringLiteral("Pago Disponible:"), formatearNumero(p.disponible), pago);

    const double anchos[] = {25, 20, 12, 15, 15, 12, 12};
    for (int c = 0; c < 7; ++c)
        hoja.anchoColumna(c, anchos[c]);
}

// The time is written to the second, so two exports of one member within the same second get the
// same name.
QString nombreLibroSemana(const QString &nombre, const QDateTime &ahora) {
    return nombreArchivoSinBlancos(QStringLiteral("Detalle_") + nombre + QStringLiteral("_") +
                                   ahora.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".xlsx"));
}

}  // namespace afiliados

namespace DataSource {

using namespace servidor;

// The parameters are taken by value because the coroutine suspends at co_await, and references to
// the caller's strings could dangle after that.
QCoro::Task<RespuestaServidor> obtenerSorteosRealizadosSemana(QString fechaInicio, QString fechaFin) {
    Json c = Json::object();
    c["fecha_inicio"] = lector::s(fechaInicio);
    c["fecha_fin"] = lector::s(fechaFin);
    familia::OpcionesCrud op;
    // sinErrorEnEstado is set only for this request; the loan request below passes no options.
    op.sinErrorEnEstado = true;
    co_return co_await familia::crud(Peticion::postJson(QStringLiteral("obtener_sorteos_realizados_semana.php"),
                                                        std::move(c)),
                                     soloObjeto, op);
}

QCoro::Task<RespuestaServidor> obtenerPagosPrestamoSemana(qint64 prestamoId, QString fechaInicio, QString fechaFin) {
    Json c = Json::object();
    c["accion"] = "obtener_pagos_semana";
    c["prestamo_id"] = prestamoId;
    c["fecha_inicio"] = lector::s(fechaInicio);
    c["fecha_fin"] = lector::s(fechaFin);
    co_return co_await familia::crud(Peticion::postJson(QStringLiteral("prestamos_crud.php"), std::move(c)),
                                     soloObjeto);
}

}  // namespace DataSource
