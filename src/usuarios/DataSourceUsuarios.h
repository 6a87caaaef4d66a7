#pragma once
// The server operations of user administration: the users themselves (list,
// one by id, create, update, switch active) and a vendor's own prize table
// and per-number limits.

#include "servidor/DataSource.h"

#include <QMap>
#include <QPair>

#include <optional>

namespace usuarios {

// A number as the user forms write it: the shortest decimal text that reads
// back as the same number, always with a point (15 -> "15.0", 12.5 -> "12.5").
QString textoDecimal(double valor);

// What the two user forms send.
struct DatosUsuario {
    QString usuario;
    QString clave;  // the update sends it only when not empty
    QString telefono;
    std::optional<QString> correo;  // none goes as ""
    QString tipoUsuario;
    qint64 puntoVentaId = 0;
    bool automatico = false;
    bool coordinador = false;
    std::optional<qint64> indUbicacionId;
    QMap<QString, QString> permisos;  // module key -> "SI"/"NO"; a missing key goes as "NO"
    std::optional<QString> tipoPago;
    std::optional<double> porcentajeComision;
    std::optional<double> salarioFijo;
    std::optional<double> ahorroSemanal;
};

// The fourteen flags in the order the forms send them.
const QStringList &clavesBanderas();

// The two form bodies, pair by pair in sending order.
servidor::Pares cuerpoCrear(const DatosUsuario &d);
servidor::Pares cuerpoActualizar(qint64 userId, const DatosUsuario &d);

// One bet amount and its prize, in table order.
using ParPremio = QPair<double, double>;

}  // namespace usuarios

namespace DataSource {

// The user methods raise: a bad status as "Exception: <their text>" + code,
// a refusal as "Exception: " + the reply's "error" (or their default text);
// transport, decoding and record failures reach the caller unchanged.
QCoro::Task<QList<Usuario>> obtenerUsuarios();
QCoro::Task<Usuario> obtenerUsuarioPorId(qint64 userId);
QCoro::Task<> crearUsuario(usuarios::DatosUsuario datos);
QCoro::Task<> actualizarUsuario(qint64 userId, usuarios::DatosUsuario datos);
QCoro::Task<> cambiarEstadoUsuario(qint64 userId, int nuevoEstado);

// A vendor's own prize table and limits, read: the reply map as it came
// ("success", "tiene_configuracion", "configuracion" / "limites"). Never
// raise: a bad status gives "Error del servidor", any other failure its text.
QCoro::Task<servidor::RespuestaServidor> obtenerConfiguracionPremiosUsuario(qint64 usuarioId);
QCoro::Task<servidor::RespuestaServidor> listarLimitesNumerosUsuario(qint64 usuarioId);

// Stored: true only when the reply's "success" is true. Amounts and prizes
// travel as whole numbers cut toward zero; limits as decimals, one element
// per entry, each carrying the user id. A failure whose outcome is unknown
// raises (servidor::desenlaceIncierto holds for it).
QCoro::Task<bool> guardarConfiguracionPremiosUsuario(qint64 usuarioId, QList<usuarios::ParPremio> tabla);
QCoro::Task<bool> guardarLimitesNumerosUsuario(qint64 usuarioId, QList<QPair<int, double>> limites);

}  // namespace DataSource
