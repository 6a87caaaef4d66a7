#pragma once
// The logged-in user, built once by the login and handed read-only to every
// screen that serves that user.

#include "registros/Json.h"

#include <QString>

#include <optional>

// The module-access flag keys kept in the user record.
namespace PermisoModulo {
inline constexpr const char *ventasDelDia = "ventas_del_dia";
inline constexpr const char *registrarSorteo = "registrar_sorteo";
inline constexpr const char *numerosPopulares = "numeros_populares";
inline constexpr const char *reportesPv = "reportes_pv";
inline constexpr const char *proximosSorteos = "proximos_sorteos";
inline constexpr const char *clientesGanadores = "clientes_ganadores";
inline constexpr const char *cajaDelDia = "caja_del_dia";
inline constexpr const char *configuracion = "configuracion";
inline constexpr const char *usuarios = "usuarios";
inline constexpr const char *clientes = "clientes";
inline constexpr const char *indicadores = "indicadores";
inline constexpr const char *almacen = "almacen";
}  // namespace PermisoModulo

// The user whose id is 1 is the Master user.
inline constexpr qint64 idUsuarioMaster = 1;

struct UserModel {
    qint64 idusuario = 0;
    QString usuario;
    QString puntoVentaNombre;
    qint64 puntoVentaId = 0;
    QString tipoUsuario = QStringLiteral("vendedor");
    QString ventasDelDia = QStringLiteral("NO");
    QString registrarSorteo = QStringLiteral("NO");
    QString numerosPopulares = QStringLiteral("NO");
    QString reportesPv = QStringLiteral("NO");
    QString proximosSorteos = QStringLiteral("NO");
    QString clientesGanadores = QStringLiteral("NO");
    QString cajaDelDia = QStringLiteral("NO");
    QString configuracion = QStringLiteral("NO");
    QString usuarios = QStringLiteral("NO");
    QString clientes = QStringLiteral("NO");
    QString indicadores = QStringLiteral("NO");
    QString almacen = QStringLiteral("NO");
    bool independiente = false;
    bool coordinador = false;
    std::optional<qint64> indUbicacionId;

    // Builds the record from the login reply; raises when a required key is
    // missing or of the wrong kind, so a record is never half built.
    static UserModel fromJson(const servidor::Json &j);

    // The flag of a module key ("ventas_del_dia", ...); "NO" for an unknown key.
    QString bandera(const QString &clave) const;
    // A flag grants its module exactly when it is "SI".
    bool tienePermiso(const QString &clave) const { return bandera(clave) == QLatin1String("SI"); }
    bool esMaster() const { return idusuario == idUsuarioMaster; }
};


// The login result: a user, or an error text (or neither: "error" held null).
struct UserValidationResult {
    std::optional<UserModel> user;
    std::optional<QString> error;
};
