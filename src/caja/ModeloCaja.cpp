/*
 * Turns the day box's server replies into plain values, and checks what the user types in the
 * box's dialogs. leerResumenCaja and leerResultadoCierre walk the JSON replies and raise a
 * platform failure when a block they need is missing or is not an object. The other functions give
 * the texts, colours and drawings of movement kinds and closings, and check opening, movement and
 * count amounts through montos::leerMonto. Several checks compare whole cents from
 * montos::aCentavos rather than raw doubles, so the sign or refusal follows the amount as it is
 * written in cents. The functions share no state and need no call order.
 */
#include "caja/ModeloCaja.h"

#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "platform/Falla.h"

#include <QDate>

#include <cmath>

namespace caja {

using ahorro::_toDouble;
using servidor::Falla;

// The type is lowered before comparing, so "Administrador" and "ADMINISTRADOR" both count. The
// Master user is admin whatever its type. Coordinator comes straight from the user's flag, and on
// its own it does not pass puedeGestionarCaja.
RolesCaja RolesCaja::de(const UserModel &user) {
    const QString tipo = user.tipoUsuario.toLower();
    RolesCaja r;
    r.esAdmin = tipo == QLatin1String("administrador") || user.esMaster();
    r.esDigitador = tipo == QLatin1String("digitador");
    r.esCoordinador = user.coordinador;
    return r;
}

double DatosCaja::balanceNeto() const {
    using montos::aCentavos;
    // Each figure becomes cents before the sum, so float noise in one figure cannot carry into the
    // result. Example: vendido 1000, premios 250.50, retiros 100, depósitos 50 gives 100000 -
    // 25050 - 10000 + 5000 = 69950 cents, which is 699.50.
    return montos::deCentavos(aCentavos(totalVendido) - aCentavos(totalPremiosPagados) - aCentavos(retirosCaja)
                              + aCentavos(depositosCaja));
}

namespace {

// The result is a reference into `o`, so it lives only as long as the reply does. A missing key
// and a non-object value both raise the same failure, which names the key.
const Json &objetoEn(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || !it->is_object())
        throw Falla::plataforma(QStringLiteral("TypeError: falta \"%1\" en la respuesta").arg(QLatin1String(clave)));
    return *it;
}

// A value shown as it comes: text as it is, a number in its JSON form, nothing for null.
QString comoViene(const Json &o, const char *clave) {
    // An absent key and a JSON null both give empty text, so callers cannot tell them apart.
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return {};
    return lector::textoDeValor(*it);
}

}  // namespace

// Only "data" and "apertura" are required up front. A closed box returns at once with just the
// vendor set, so its reply needs no "resumen".
ResumenCaja leerResumenCaja(const Json &respuesta, const QString &vendedor) {
    const Json &data = objetoEn(respuesta, "data");
    const Json &apertura = objetoEn(data, "apertura");
    ResumenCaja r;
    r.datos.vendedor = vendedor;
    const auto estado = apertura.find("estado");
    // The match is exact and case-sensitive. A missing estado, a non-text estado, or "Abierta" all
    // read as closed.
    r.abierta = estado != apertura.end() && estado->is_string() && estado->get<std::string>() == "abierta";
    if (!r.abierta)
        return r;
    // "resumen" is required only here, once the box is known to be open.
    const Json &resumen = objetoEn(data, "resumen");
    r.datos.totalVendido = lector::montoOCero(resumen, "total_ventas");
    r.datos.totalPremiosPagados = lector::montoOCero(resumen, "total_premios");
    r.datos.retirosCaja = lector::montoOCero(resumen, "total_retiros");
    r.datos.depositosCaja = lector::montoOCero(resumen, "total_depositos");
    r.datos.saldoActual = lector::montoOCero(apertura, "saldo_actual");
    r.datos.montoInicial = lector::montoOCero(apertura, "montoinicial");
    r.datos.horaApertura = comoViene(apertura, "hora");
    const auto id = apertura.find("idApertura");
    // The id is kept as the raw JSON the server sent, whether number or text. It is null when the
    // key is absent.
    r.datos.idApertura = id == apertura.end() ? Json(nullptr) : *id;
    const auto movs = data.find("movimientos");
    // An absent or null "movimientos" leaves the list empty. Any other value goes to
    // lector::lista, which must read it as a list.
    if (movs != data.end() && !movs->is_null()) {
        for (const Json &m : lector::lista(*movs)) {
            Movimiento mov;
            mov.hora = comoViene(m, "hora");
            mov.tipo = comoViene(m, "tipo_movimiento");
            mov.monto = lector::montoOCero(m, "monto");
            // Withdrawals and prizes are stored negated, so a withdrawal sent as 150 lists as
            // -150. Sales, deposits and unknown kinds keep the sign that came.
            if (mov.tipo == TipoMovimientoCaja::retiro || mov.tipo == TipoMovimientoCaja::premio)
                mov.monto = -mov.monto;
            mov.concepto = comoViene(m, "concepto");
            r.movimientos.append(mov);
        }
    }
    return r;
}

QString textoMontoMovimiento(double monto) {
    // Only positive amounts get a sign. fabs drops the minus of negatives, so -150 and 150 differ
    // only by the "+" on the latter, and 0 shows bare.
    return (monto > 0 ? QStringLiteral("+") : QString()) + formatearMonto(std::fabs(monto));
}

QColor colorTipo(const QString &tipo) {
    if (tipo == TipoMovimientoCaja::venta)
        return QColor(0x43, 0xA0, 0x47);
    if (tipo == TipoMovimientoCaja::premio)
        return QColor(0xE5, 0x39, 0x35);
    if (tipo == TipoMovimientoCaja::retiro)
        return QColor(0xFB, 0x8C, 0x00);
    if (tipo == TipoMovimientoCaja::deposito)
        return QColor(0x1E, 0x88, 0xE5);
    // Any kind outside the four known ones, including an empty one, falls to this last colour.
    return QColor(0x9E, 0x9E, 0x9E);
}

QString trazoTipo(const QString &tipo) {
    if (tipo == TipoMovimientoCaja::venta)  // a sale tag
        return QStringLiteral("M3 12V4h8l10 10l-8 8z M7.5 8.5h.01");
    if (tipo == TipoMovimientoCaja::premio)  // a gift
        return QStringLiteral("M4 10h16v11H4z M3 7h18v3H3z M12 7v14 M12 7c-2-4-6-4-6-1s6 1 6 1 M12 7c2-4 6-4 6-1s-6 1-6 1");
    if (tipo == TipoMovimientoCaja::retiro)  // a circle with a minus
        return QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12h8");
    if (tipo == TipoMovimientoCaja::deposito)  // a circle with a plus
        return QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12h8 M12 8v8");
    return QStringLiteral("M9 9a3 3 0 1 1 4 2.8c-.7.4-1 1-1 1.7V15 M12 18h.01");  // a question mark
}

std::optional<double> montoApertura(const QString &texto) {
    // A typed amount never carries a sign, so a negative one does not read.
    return montos::leerMonto(texto);
}

QString nombreTipo(const QString &tipo) {
    // Every kind other than RETIRO is named "Depósito", sales and prizes included.
    return tipo == TipoMovimientoCaja::retiro ? QStringLiteral("Retiro") : QStringLiteral("Depósito");
}

ChequeoMovimiento chequearMovimiento(const QString &tipo, const QString &textoMonto, double saldoActual) {
    ChequeoMovimiento c;
    const std::optional<double> monto = montos::leerMonto(textoMonto);
    if (!monto || montos::aCentavos(*monto) <= 0) {
        c.error = QStringLiteral("Ingrese un monto válido");
        return c;
    }
    if (tipo == TipoMovimientoCaja::retiro && montos::aCentavos(*monto) > montos::aCentavos(saldoActual)) {
        c.error = QStringLiteral("Saldo insuficiente. Disponible: L.") + formatearNumero(saldoActual)
            + QStringLiteral(" - Solicitado: L.") + formatearNumero(*monto);
        c.rojo = true;
        return c;
    }
    c.monto = monto;
    return c;
}

QString conceptoMovimiento(const QString &tipo, const QString &concepto) {
    // Only a truly empty concept falls back to the default text. A concept of blanks is kept as
    // typed.
    if (!concepto.isEmpty())
        return concepto;
    return nombreTipo(tipo) + QStringLiteral(" de efectivo");
}

// There are three outcomes. Blank text (after trimming) is "no count": valid, with no amount.
// Unreadable text is invalid. Readable text is valid and carries the amount. Only the blank test
// uses the trimmed text; leerMonto gets the text as typed.
ConteoFisico leerConteo(const QString &texto) {
    if (texto.trimmed().isEmpty())
        return {};
    const std::optional<double> monto = montos::leerMonto(texto);
    if (!monto)
        return {false, std::nullopt};
    return {true, monto};
}

ResultadoCierre leerResultadoCierre(const Json &data) {
    ResultadoCierre r;
    // A null data leaves every default in place: difference 0, no close id and no savings.
    if (data.is_null())
        return r;
    // A block of another shape cannot be read as the close's outcome.
    const auto noEsObjeto = [](const char *clave) {
        return Falla::plataforma(QStringLiteral("TypeError: \"%1\" no es un objeto").arg(QLatin1String(clave)));
    };
    if (!data.is_object())
        throw noEsObjeto("data");
    // An "ahorro" that is absent or null is accepted here. Only a present value that is not an
    // object raises.
    if (const auto a = data.find("ahorro"); a != data.end() && !a->is_null() && !a->is_object())
        throw noEsObjeto("ahorro");
    // Figures sent as numeric text read as numbers: the close went through
    // whatever form the server writes them in.
    r.diferencia = _toDouble(data, "diferencia");
    r.idCierre = comoViene(data, "id_cierre");
    // The savings block's amount and reason are read only when estadoCierre answers a state.
    r.ahorro = ahorro::estadoCierre(data);
    if (r.ahorro) {
        const Json &bloque = data["ahorro"];
        r.montoAhorro = _toDouble(bloque, "monto_ahorro");
        r.razon = comoViene(bloque, "razon");
    }
    return r;
}

QString montoPunto(double monto) { return QStringLiteral("L.") + formatearNumero(monto); }

QString montoEspacio(double monto) { return QStringLiteral("L ") + formatearNumero(monto); }

QString textoDiferencia(double diferencia) {
    // The sign is decided in cents, so a difference that converts to 0 cents gives empty text even
    // if the double is not exactly 0.
    const std::int64_t c = montos::aCentavos(diferencia);
    if (c < 0)
        return QStringLiteral("Faltante: ") + montoPunto(std::fabs(diferencia));
    if (c > 0)
        return QStringLiteral("Sobrante: ") + montoPunto(diferencia);
    return {};
}

QString fechaCierre(const Json &fila) {
    const QString t = comoViene(fila, "fecha_cierre");
    // Only the first ten characters are parsed as an ISO date, so any time part after the date is
    // dropped.
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

std::optional<ChipDiferencia> chipDiferencia(const Json &fila) {
    // The number is tested for exactly 0, not in cents. The chip's amount is the absolute value,
    // so -30 gives "Faltante" with 30.
    const double d = _toDouble(fila, "diferencia");
    if (d == 0)
        return std::nullopt;
    ChipDiferencia c;
    c.sobrante = d > 0;
    c.etiqueta = c.sobrante ? QStringLiteral("Sobrante") : QStringLiteral("Faltante");
    c.monto = std::fabs(d);
    return c;
}

bool muestraDiferencia(const Json &cierre) {
    const auto it = cierre.find("diferencia");
    if (it == cierre.end() || it->is_null())
        return false;
    // This looks at the raw value. Only the number 0 hides the difference; any text, even "0",
    // shows it.
    return !(it->is_number() && it->get<double>() == 0);
}

}  // namespace caja
