/*
 * Gives the user forms their shared data: the four types with their sent value, label and
 * description, the eleven modules, the payment derived from three numbers, and the field checks.
 * Modules flow from `inicializarModulos`, which switches every one off, through `aplicarPerfil`,
 * which sets them by type, to `mapaBanderas`, which produces the SI/NO flags. The validators
 * return the message to show, or an empty string when the text passes; the amount checks share
 * `previoMonto` for parsing before their own range test.
 */
#include "usuarios/UsuarioTipos.h"

#include "registros/Montos.h"
#include "usuarios/DataSourceUsuarios.h"

namespace usuarios {

// This order is both the order of the choice and the order in which `tipoDeTexto` searches.
const QList<TipoUsuario> &tiposUsuario() {
    static const QList<TipoUsuario> t = {TipoUsuario::vendedor, TipoUsuario::digitador, TipoUsuario::administrador,
                                         TipoUsuario::reportador};
    return t;
}

QString valorTipo(TipoUsuario t) {
    switch (t) {
    case TipoUsuario::vendedor: return QStringLiteral("vendedor");
    case TipoUsuario::digitador: return QStringLiteral("digitador");
    case TipoUsuario::administrador: return QStringLiteral("administrador");
    case TipoUsuario::reportador: return QStringLiteral("reportador");
    }
    // This is reached only for a value outside the four enumerators, and then yields an empty
    // string.
    return {};
}

QString etiquetaTipo(TipoUsuario t) {
    switch (t) {
    case TipoUsuario::vendedor: return QStringLiteral("Vendedor");
    case TipoUsuario::digitador: return QStringLiteral("Digitador");
    case TipoUsuario::administrador: return QStringLiteral("Administrador");
    case TipoUsuario::reportador: return QStringLiteral("Reportador");
    }
    return {};
}

// `estrecha` affects only the digitador's text and `edicion` only the reportador's; the other two
// types ignore both flags.
QString descripcionTipo(TipoUsuario t, bool estrecha, bool edicion) {
    switch (t) {
    case TipoUsuario::vendedor: return QStringLiteral("Acceso básico a ventas");
    case TipoUsuario::digitador:
        return estrecha ? QStringLiteral("Ingresa venta de vendedores") : QStringLiteral("Ingresa ventas de vendedores");
    case TipoUsuario::administrador: return QStringLiteral("Acceso completo al sistema");
    case TipoUsuario::reportador:
        return edicion ? QStringLiteral("Reporta ventas de Tavendra") : QStringLiteral("Ingresa ventas e indicadores");
    }
    return {};
}

// The comparison is exact and case-sensitive against `valorTipo`, so "Vendedor" or " vendedor"
// yields `nullopt`.
std::optional<TipoUsuario> tipoDeTexto(const QString &tipo) {
    for (TipoUsuario t : tiposUsuario())
        if (valorTipo(t) == tipo)
            return t;
    return std::nullopt;
}

// A fresh list is built on each call, so callers can change `habilitado` freely. `clave` is the
// key that `mapaBanderas` sends.
QList<ModuloAcceso> inicializarModulos() {
    return {
        {QStringLiteral("ventas_del_dia"), QStringLiteral("Ventas del Día"), QStringLiteral("Consulta ventas y números vendidos"), QStringLiteral("tendencia"), false},
        {QStringLiteral("registrar_sorteo"), QStringLiteral("Registrar Sorteo"), QStringLiteral("Registra números ganadores y calcula premios"), QStringLiteral("dado"), false},
        {QStringLiteral("numeros_populares"), QStringLiteral("Números Populares"), QStringLiteral("Ver números más jugados y estadísticas"), QStringLiteral("grafica"), false},
        {QStringLiteral("reportes_pv"), QStringLiteral("Reportes"), QStringLiteral("Reportes de ventas y ganancias"), QStringLiteral("reporte"), false},
        {QStringLiteral("proximos_sorteos"), QStringLiteral("Numeros vendidos"), QStringLiteral("Ver cuanto se ha vendido por nro y su limite"), QStringLiteral("reloj"), false},
        {QStringLiteral("clientes_ganadores"), QStringLiteral("Clientes Ganadores"), QStringLiteral("Gestionar pagos de premios"), QStringLiteral("trofeo"), false},
        {QStringLiteral("caja_del_dia"), QStringLiteral("Caja del Día"), QStringLiteral("Control de ingresos y egresos"), QStringLiteral("caja"), false},
        {QStringLiteral("configuracion"), QStringLiteral("Configuración"), QStringLiteral("Horarios de sorteos y configuración general"), QStringLiteral("engrane"), false},
        {QStringLiteral("clientes"), QStringLiteral("Registro de clientes"), QStringLiteral("Registrar datos de clientes fijos"), QStringLiteral("persona"), false},
        {QStringLiteral("indicadores"), QStringLiteral("Indicadores"), QStringLiteral("Reportes semanales de ventas por ubicación"), QStringLiteral("grafica"), false},
        {QStringLiteral("almacen"), QStringLiteral("Almacén"), QStringLiteral("Distribución de insumos Tavendra"), QStringLiteral("bandeja"), false},
    };
}

// Every entry is overwritten, so applying a profile discards earlier manual choices. An
// administrador gets all modules, a vendedor only the two keys shown, and a digitador or
// reportador gets none.
void aplicarPerfil(QList<ModuloAcceso> &modulos, TipoUsuario tipo) {
    for (ModuloAcceso &m : modulos) {
        switch (tipo) {
        case TipoUsuario::administrador: m.habilitado = true; break;
        case TipoUsuario::vendedor:
            m.habilitado = m.clave == QLatin1String("ventas_del_dia") || m.clave == QLatin1String("proximos_sorteos");
            break;
        default: m.habilitado = false;
        }
    }
}

// `QMap` orders by key, so the flags come out alphabetically rather than in module order; if a key
// repeated, the later entry would win.
QMap<QString, QString> mapaBanderas(const QList<ModuloAcceso> &modulos) {
    QMap<QString, QString> m;
    for (const ModuloAcceso &x : modulos)
        m.insert(x.clave, x.habilitado ? QStringLiteral("SI") : QStringLiteral("NO"));
    return m;
}

// Zero or negative amounts leave their optional empty. For example, (10, 0) gives "comision", (0,
// 5000) gives "salario_fijo", (10, 5000) gives "mixto", and (0, 0) also gives "salario_fijo"
// because no commission is set. Savings are copied unchanged.
Pago derivarPago(double comision, double salario, double ahorro) {
    Pago p;
    if (comision > 0)
        p.porcentajeComision = comision;
    if (salario > 0)
        p.salarioFijo = salario;
    p.tipoPago = p.porcentajeComision && p.salarioFijo ? QStringLiteral("mixto")
                 : !p.porcentajeComision             ? QStringLiteral("salario_fijo")
                                                     : QStringLiteral("comision");
    p.ahorroSemanal = ahorro;
    return p;
}

namespace {
const QString requerido = QStringLiteral("Este campo es requerido");

// Empty, not a number, or the number for the range check.
std::optional<QString> previoMonto(const QString &t, double &v) {
    if (t.isEmpty())
        return QStringLiteral("Ingrese 0.00 si no aplica");
    // A stored negative amount reads too, so that its range check speaks.
    const bool negativo = t.trimmed().startsWith(QLatin1Char('-'));
    // The sign is stripped before `leerMonto` and restored after, so "-5" reads as 5 and becomes
    // −5.
    auto n = montos::leerMonto(negativo ? t.trimmed().mid(1) : t);
    if (n && negativo)
        n = -*n;
    if (!n)
        return QStringLiteral("Ingrese un número válido");
    v = *n;
    return std::nullopt;
}
}  // namespace

QString validarNombreUsuario(const QString &t) {
    if (t.isEmpty())
        return requerido;
    // `size()` counts UTF-16 code units, so "ab" fails and "abc" passes.
    return t.size() < 3 ? QStringLiteral("Mínimo 3 caracteres") : QString();
}

QString validarClave(const QString &t) {
    if (t.isEmpty())
        return requerido;
    return t.size() < 6 ? QStringLiteral("Mínimo 6 caracteres") : QString();
}

QString validarRequerido(const QString &t) { return t.isEmpty() ? requerido : QString(); }

QString validarCorreo(const QString &t) {
    // An empty address passes because the field is optional, and any text containing '@', even
    // "a@", passes.
    return !t.isEmpty() && !t.contains(QLatin1Char('@')) ? QStringLiteral("Correo inválido") : QString();
}

QString validarComision(const QString &t) {
    double v = 0;
    if (auto m = previoMonto(t, v))
        return *m;
    // Both bounds are inclusive: "0" and "100" pass, "100.5" and "-1" fail.
    return v < 0 || v > 100 ? QStringLiteral("Debe estar entre 0 y 100") : QString();
}

QString validarMontoNoNegativo(const QString &t) {
    double v = 0;
    if (auto m = previoMonto(t, v))
        return *m;
    return v < 0 ? QStringLiteral("No puede ser negativo") : QString();
}

QString textoMontoGuardado(const std::optional<double> &v, bool conCero) {
    // For example, `nullopt` gives "0.00", 0 without `conCero` gives "0.00", 0 with `conCero`
    // gives `textoDecimal(0)`, and 12.5 gives `textoDecimal(12.5)`.
    if (v && (*v > 0 || conCero))
        return textoDecimal(*v);
    return QStringLiteral("0.00");
}

}  // namespace usuarios
