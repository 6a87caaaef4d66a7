#pragma once
// Per-draw cash movements: deposits into and withdrawals from the cash of one
// draw on one day, booked for a coordinator's team or for an independent
// vendor. The server keeps them and works them into each draw's cash; the
// client only sends, lists and deletes them. The payroll, the savings and
// the cash box book them alike.

#include "servidor/Familias.h"

#include <QList>
#include <QString>

#include <optional>

namespace ahorros {

// The kinds of movement, compared exactly (case included).
namespace TipoAjusteRetiro {
inline const QString AJUSTE = QStringLiteral("AJUSTE");                    // a deposit
inline const QString RETIRO = QStringLiteral("RETIRO");                    // a withdrawal
inline const QString DEPOSITO_PREMIO = QStringLiteral("DEPOSITO_PREMIO");  // independent vendors only
}  // namespace TipoAjusteRetiro

// One movement of a coordinator's draw. Ids and the amount are read from
// their text form, so "12" and "150.50" are accepted as well as numbers.
struct AjusteRetiro {
    qint64 id = 0;
    qint64 coordinadorId = 0;
    qint64 horarioSorteoId = 0;
    QString fecha;
    QString tipo;
    double monto = 0;
    std::optional<QString> descripcion;
    std::optional<QString> sorteoNombre;
    std::optional<QString> sorteoHora;
    QString createdAt;

    bool esAjuste() const { return tipo == TipoAjusteRetiro::AJUSTE; }
    bool esRetiro() const { return tipo == TipoAjusteRetiro::RETIRO; }
    // Every kind but a deposit reads "Retiro" here.
    QString tipoTexto() const;

    static AjusteRetiro fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// One movement of an independent vendor's draw. Its keys are read strictly
// by JSON kind: an id sent as text does not read.
struct AjusteRetiroIndependiente {
    qint64 id = 0;
    qint64 vendedorId = 0;
    qint64 sorteoId = 0;
    QString fecha;
    QString tipo;
    double monto = 0;
    std::optional<QString> descripcion;
    QString createdAt;

    // A prize deposit is a deposit too.
    bool esAjuste() const { return tipo == TipoAjusteRetiro::AJUSTE || tipo == TipoAjusteRetiro::DEPOSITO_PREMIO; }
    bool esRetiro() const { return tipo == TipoAjusteRetiro::RETIRO; }
    QString tipoTexto() const;

    static AjusteRetiroIndependiente fromJson(const servidor::Json &j);
};

// The movements of a listing reply: nullopt when its "success" is false;
// raises when "success" is not a boolean, "data" is not a list (absent or
// null reads as empty) or an element does not read.
template<typename T>
std::optional<QList<T>> leerMovimientos(const servidor::Json &respuesta);

// The time a movement was registered, "dd/MM/yyyy HH:mm"; the server's text
// as it came when it is not an ISO date and time.
QString fechaHoraMovimiento(const QString &createdAt);

}  // namespace ahorros

namespace DataSource {

// Coordinated movements ("ajustes_retiros_crud.php"); replies as the server
// sent them, failures as {"success": false, "error": "Error en servidor"} or
// the failure's text. No time limit.
QCoro::Task<servidor::RespuestaServidor> listarAjustesRetirosPorSorteo(qint64 coordinadorId, qint64 sorteoId,
                                                                       QString fecha);
// No description goes out as "". The origin says where it was entered.
QCoro::Task<servidor::RespuestaServidor> insertarAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, QString fecha,
                                                              QString tipo, double monto,
                                                              std::optional<QString> descripcion, QString origen);
QCoro::Task<servidor::RespuestaServidor> eliminarAjusteRetiro(qint64 id);

// Independent vendors' movements: one script each, replies read as UTF-8,
// 10 s limit; failures as "Error del servidor" or "Error: " + text.
QCoro::Task<servidor::RespuestaServidor> listarAjustesRetirosIndependientePorSorteo(qint64 vendedorId,
                                                                                    qint64 sorteoId, QString fecha);
// No description goes out as null; a bad status reads "Error del servidor: " + code.
QCoro::Task<servidor::RespuestaServidor> insertarAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId,
                                                                           QString fecha, QString tipo, double monto,
                                                                           std::optional<QString> descripcion);
QCoro::Task<servidor::RespuestaServidor> eliminarAjusteRetiroIndependiente(qint64 id);

}  // namespace DataSource
