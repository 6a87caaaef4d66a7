/*
 * Builds the logged-in user from the login reply and answers module-permission lookups by key
 * string. bandera maps each PermisoModulo key to the matching QString member, and tienePermiso
 * compares that flag with "SI".
 */
#include "registros/UserModel.h"

#include "registros/LectorJson.h"

UserModel UserModel::fromJson(const servidor::Json &j) {
    using namespace lector;
    objeto(j);
    UserModel u;
    u.idusuario = entero(j, "idusuario");
    u.usuario = texto(j, "usuario");
    u.puntoVentaNombre = texto(j, "punto_venta_nombre");
    u.puntoVentaId = entero(j, "punto_venta_id");
    u.tipoUsuario = textoO(j, "tipo_usuario", QStringLiteral("vendedor"));
    // Every module flag missing from the reply falls back to "NO", the same as the member default,
    // so an absent key never grants access.
    const QString no = QStringLiteral("NO");
    u.ventasDelDia = textoO(j, "ventas_del_dia", no);
    u.registrarSorteo = textoO(j, "registrar_sorteo", no);
    u.numerosPopulares = textoO(j, "numeros_populares", no);
    u.reportesPv = textoO(j, "reportes_pv", no);
    u.proximosSorteos = textoO(j, "proximos_sorteos", no);
    u.clientesGanadores = textoO(j, "clientes_ganadores", no);
    u.cajaDelDia = textoO(j, "caja_del_dia", no);
    u.configuracion = textoO(j, "configuracion", no);
    u.usuarios = textoO(j, "usuarios", no);
    u.clientes = textoO(j, "clientes", no);
    u.indicadores = textoO(j, "indicadores", no);
    u.almacen = textoO(j, "almacen", no);
    u.independiente = banderaUnoTrue(j, "independiente");
    u.coordinador = banderaUnoTrue(j, "coordinador");
    u.indUbicacionId = enteroDeTextoSiSePuede(j, "ind_ubicacion_id");
    // Read, checked, and not kept.
    textoONulo(j, "correo");
    textoONulo(j, "caja_general");
    textoONulo(j, "reportes_generales");
    return u;
}

QString UserModel::bandera(const QString &clave) const {
    // A local table of key and pointer-to-member pairs ties each key text to its field. A new
    // module needs a row here as well as a member and a fromJson line.
    const struct {
        const char *clave;
        const QString UserModel::*campo;
    } tabla[] = {
        {PermisoModulo::ventasDelDia, &UserModel::ventasDelDia},
        {PermisoModulo::registrarSorteo, &UserModel::registrarSorteo},
        {PermisoModulo::numerosPopulares, &UserModel::numerosPopulares},
        {PermisoModulo::reportesPv, &UserModel::reportesPv},
        {PermisoModulo::proximosSorteos, &UserModel::proximosSorteos},
        {PermisoModulo::clientesGanadores, &UserModel::clientesGanadores},
        {PermisoModulo::cajaDelDia, &UserModel::cajaDelDia},
        {PermisoModulo::configuracion, &UserModel::configuracion},
        {PermisoModulo::usuarios, &UserModel::usuarios},
        {PermisoModulo::clientes, &UserModel::clientes},
        {PermisoModulo::indicadores, &UserModel::indicadores},
        {PermisoModulo::almacen, &UserModel::almacen},
    };
    // Scans the twelve rows in order and returns the member's stored text as is for the first key
    // equal to clave. Any value other than "SI" therefore denies in tienePermiso.
    for (const auto &fila : tabla)
        if (clave == QLatin1String(fila.clave))
            return this->*fila.campo;
    return QStringLiteral("NO");
}
