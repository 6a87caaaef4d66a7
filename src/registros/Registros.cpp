/*
 * Converts the shared records to and from the server's JSON objects. Each fromJson first passes
 * the object to objeto, then reads every field through a lector helper whose name picks how a
 * missing, null or textual value is treated. Each toJson writes the same keys back, with null for
 * an empty optional. The defaults given to textoO and decimalDeTexto repeat the struct's member
 * initializers, so a record read without those keys matches a default-built one.
 */
#include "registros/Registros.h"

#include "registros/Formatos.h"
#include "registros/LectorJson.h"

using namespace lector;
using servidor::Json;

// Nullable keys go to the optional members: id through enteroONulo and fecha_actualizacion through
// fechaHoraONula. The four flags are read with banderaUnoTrue.
PuntoVenta PuntoVenta::fromJson(const Json &j) {
    objeto(j);
    PuntoVenta p;
    p.id = enteroONulo(j, "id");
    p.nombre = texto(j, "nombre");
    p.codigo = texto(j, "codigo");
    p.telefono = texto(j, "telefono");
    p.direccion = texto(j, "direccion");
    p.encargado = texto(j, "encargado");
    p.limiteVentaDiario = numero(j, "limite_venta_diario");
    p.activo = banderaUnoTrue(j, "activo");
    p.bloqueado = banderaUnoTrue(j, "bloqueado");
    p.independiente = banderaUnoTrue(j, "independiente");
    p.automatico = banderaUnoTrue(j, "automatico");
    p.fechaCreacion = fechaHora(j, "fecha_creacion");
    p.fechaActualizacion = fechaHoraONula(j, "fecha_actualizacion");
    return p;
}

Json PuntoVenta::toJson() const {
    Json j = Json::object();
    // An absent id is written as JSON null, so the key is always present in the output.
    j["id"] = id ? Json(*id) : Json(nullptr);
    j["nombre"] = s(nombre);
    j["codigo"] = s(codigo);
    j["telefono"] = s(telefono);
    j["direccion"] = s(direccion);
    j["encargado"] = s(encargado);
    j["limite_venta_diario"] = limiteVentaDiario;
    j["activo"] = activo;
    j["bloqueado"] = bloqueado;
    j["independiente"] = independiente;
    j["automatico"] = automatico;
    // Dates go out as ISO text from fechaHoraIso, and an unset update date becomes null.
    j["fecha_creacion"] = s(fechaHoraIso(fechaCreacion));
    j["fecha_actualizacion"] = fechaActualizacion ? Json(s(fechaHoraIso(*fechaActualizacion))) : Json(nullptr);
    return j;
}

QTime HorarioSorteo::parseTimeOfDay(const QString &t) {
    // Hours and minutes are the first two of the ':'-separated parts; read
    // in place, as the day's thousands of tickets each carry one.
    const QStringView texto(t);
    // For "07:05:00", dos is 2, resto is "05:00" and otros is 2, so h=7 and m=5. For "7:05", otros
    // is -1 and the whole of resto is the minutes. Any seconds part is never looked at.
    const qsizetype dos = texto.indexOf(QLatin1Char(':'));
    const QStringView resto = dos < 0 ? QStringView() : texto.mid(dos + 1);
    const qsizetype otros = resto.indexOf(QLatin1Char(':'));
    bool okH = false, okM = false;
    // Without a colon both parts default to 0 but okH stays false, so the text is rejected below
    // instead of being read as midnight.
    const int h = dos < 0 ? 0 : texto.left(dos).trimmed().toInt(&okH);
    const int m = dos < 0 ? 0 : (otros < 0 ? resto : resto.left(otros)).trimmed().toInt(&okM);
    // Out-of-range values such as 24:00 or 7:60 fail QTime::isValid and raise the same platform
    // fault as unreadable text, with the given text appended.
    if (!okH || !okM || !QTime::isValid(h, m, 0))
        throw servidor::Falla::plataforma(QStringLiteral("FormatException: hora inválida: ") + t);
    return QTime(h, m);
}

HorarioSorteo HorarioSorteo::fromJson(const Json &j) {
    objeto(j);
    HorarioSorteo h;
    h.id = entero(j, "id");
    // An unreadable hora raises from parseTimeOfDay, so the exception leaves this function before
    // h is returned.
    h.hora = parseTimeOfDay(texto(j, "hora"));
    h.nombre = texto(j, "nombre");
    h.activo = entero(j, "activo");
    return h;
}

QString HorarioSorteo::horaFormateada() const { return formatearHora(hora); }

QString HorarioSorteo::nombreCompleto() const { return nombre + QStringLiteral(" - ") + horaFormateada(); }

Json HorarioSorteo::toJson() const {
    // hora is written back through formatearHora, so a record round-trips only while
    // parseTimeOfDay can read that format.
    return Json{{"id", id}, {"hora", s(horaFormateada())}, {"nombre", s(nombre)}, {"activo", activo}};
}

// Built on the first call and shared afterwards; its eleven keys decide which permisos entries
// every Usuario gets.
const QStringList &Usuario::clavesPermisos() {
    static const QStringList claves = {
        QStringLiteral("ventas_del_dia"),     QStringLiteral("registrar_sorteo"), QStringLiteral("numeros_populares"),
        QStringLiteral("reportes_pv"),        QStringLiteral("proximos_sorteos"), QStringLiteral("clientes_ganadores"),
        QStringLiteral("caja_del_dia"),       QStringLiteral("configuracion"),    QStringLiteral("clientes"),
        QStringLiteral("indicadores"),        QStringLiteral("almacen"),
    };
    return claves;
}

Usuario Usuario::fromJson(const Json &j) {
    objeto(j);
    Usuario u;
    u.idusuario = entero(j, "idusuario");
    u.usuario = texto(j, "usuario");
    u.telefono = textoO(j, "telefono", QString());
    u.correo = textoONulo(j, "correo");
    u.tipoUsuario = textoO(j, "tipo_usuario", QStringLiteral("vendedor"));
    u.puntoVentaId = entero(j, "punto_venta_id");
    u.puntoVentaNombre = textoO(j, "punto_venta_nombre", QStringLiteral("Sin asignar"));
    u.activo = entero(j, "activo");
    // Each key gets an entry, which is true only when the key is present, holds a string and that
    // string is exactly "SI". A missing key, a non-string or "si" all give false.
    for (const QString &clave : clavesPermisos()) {
        const auto it = j.find(s(clave));
        u.permisos[clave] = it != j.end() && it->is_string() && it->get<std::string>() == "SI";
    }
    // The commission and weekly saving come through decimalDeTextoONulo and the fixed salary
    // through numeroONulo, so each may be left unset.
    u.porcentajeComision = decimalDeTextoONulo(j, "porcentaje_comision");
    u.ahorroSemanal = decimalDeTextoONulo(j, "ahorro_semanal");
    u.salarioFijo = numeroONulo(j, "salario_fijo");
    u.automatico = banderaUnoTrue(j, "automatico");
    u.coordinador = banderaUnoTrue(j, "coordinador");
    u.indUbicacionId = enteroDeTextoSiSePuede(j, "ind_ubicacion_id");
    textoONulo(j, "tipo_pago");  // read and checked, not kept
    return u;
}

Vendedor Vendedor::fromJson(const Json &j) {
    objeto(j);
    // Only the three fields this record keeps are read; any other key in the object is ignored.
    return Vendedor{entero(j, "idusuario"), texto(j, "usuario"), entero(j, "punto_venta_id")};
}

Coordinador Coordinador::fromJson(const Json &j) {
    objeto(j);
    Coordinador c;
    c.id = enteroDeTexto(j, "id");
    c.nombre = textoO(j, "nombre", QString());
    c.telefono = textoO(j, "telefono", QString());
    c.porcentajeComision = decimalDeTexto(j, "porcentaje_comision", QStringLiteral("15"));
    c.salarioBase = decimalDeTexto(j, "salario_base", QStringLiteral("0"));
    // total_vendedores may be null, and toJson writes it back as null.
    c.totalVendedores = enteroDeTextoONulo(j, "total_vendedores");
    c.activo = enteroDeTexto(j, "activo");
    c.createdAt = textoONulo(j, "created_at");
    c.updatedAt = textoONulo(j, "updated_at");
    return c;
}

Json Coordinador::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["nombre"] = s(nombre);
    j["telefono"] = s(telefono);
    j["porcentaje_comision"] = porcentajeComision;
    j["salario_base"] = salarioBase;
    j["total_vendedores"] = totalVendedores ? Json(*totalVendedores) : Json(nullptr);
    j["activo"] = activo;
    j["created_at"] = textoONulo(createdAt);
    j["updated_at"] = textoONulo(updatedAt);
    return j;
}

VendedorAfiliado VendedorAfiliado::fromJson(const Json &j) {
    objeto(j);
    // cero is the shared fallback for the flag and amount keys that may be absent;
    // limite_pago_minimo falls back to "500" instead.
    const QString cero = QStringLiteral("0");
    VendedorAfiliado v;
    v.id = enteroDeTexto(j, "id");
    v.nombre = textoO(j, "nombre", QString());
    v.telefono = textoO(j, "telefono", QString());
    v.coordinadorId = enteroDeTexto(j, "coordinador_id");
    v.coordinadorNombre = textoONulo(j, "coordinador_nombre");
    v.esCoordinador = enteroDeTextoO(j, "es_coordinador", cero);
    v.tieneAhorro = enteroDeTextoO(j, "tiene_ahorro", cero);
    v.montoAhorro = decimalDeTexto(j, "monto_ahorro", cero);
    v.bloqueado = enteroDeTextoO(j, "bloqueado", cero);
    v.limiteDeuda = decimalDeTexto(j, "limite_deuda", cero);
    v.saldoActual = decimalDeTexto(j, "saldo_actual", cero);
    v.limitePagoMinimo = decimalDeTexto(j, "limite_pago_minimo", QStringLiteral("500"));
    v.activo = enteroDeTexto(j, "activo");
    v.createdAt = textoONulo(j, "created_at");
    v.updatedAt = textoONulo(j, "updated_at");
    v.generaComision = enteroDeTextoO(j, "genera_comision", cero);
    v.esEmpresa = enteroDeTextoO(j, "es_empresa", cero);
    return v;
}

Json VendedorAfiliado::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["nombre"] = s(nombre);
    j["telefono"] = s(telefono);
    j["coordinador_id"] = coordinadorId;
    // coordinador_nombre, created_at and updated_at go out through the one-argument textoONulo,
    // taking the optional member.
    j["coordinador_nombre"] = textoONulo(coordinadorNombre);
    j["es_coordinador"] = esCoordinador;
    j["tiene_ahorro"] = tieneAhorro;
    j["monto_ahorro"] = montoAhorro;
    j["bloqueado"] = bloqueado;
    j["limite_deuda"] = limiteDeuda;
    j["saldo_actual"] = saldoActual;
    j["limite_pago_minimo"] = limitePagoMinimo;
    j["activo"] = activo;
    j["created_at"] = textoONulo(createdAt);
    j["updated_at"] = textoONulo(updatedAt);
    j["genera_comision"] = generaComision;
    j["es_empresa"] = esEmpresa;
    return j;
}

Cliente Cliente::fromJson(const Json &j) {
    objeto(j);
    Cliente c;
    c.id = entero(j, "id");
    c.nombre = texto(j, "nombre");
    c.identidad = texto(j, "identidad");
    c.telefono = texto(j, "telefono");
    c.correo = texto(j, "correo");
    // activo here is read by booleano into a bool, unlike the integer activo of the other records.
    c.activo = booleano(j, "activo");
    // fecha_registro is kept as the reply's text, not parsed into a date.
    c.fechaRegistro = texto(j, "fecha_registro");
    return c;
}

Json Cliente::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["nombre"] = s(nombre);
    j["identidad"] = s(identidad);
    j["telefono"] = s(telefono);
    j["correo"] = s(correo);
    j["activo"] = activo;
    j["fecha_registro"] = s(fechaRegistro);
    return j;
}

NumerosLimite NumerosLimite::fromJson(const Json &j) {
    objeto(j);
    // lector::numero is qualified because inside this member function the bare name numero would
    // find the data member.
    return NumerosLimite{entero(j, "numero"), lector::numero(j, "limite")};
}
