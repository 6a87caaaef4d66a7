#pragma once
// The daily indicators' own group of scripts on the application server, under
// a base address of their own. Failures are not caught here: no status test,
// no time limit; whatever fails (no connection, bad bytes, bad JSON, a value
// of the wrong shape) reaches the calling screen as raised.

#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A sales location of the indicators.
struct Ubicacion {
    qint64 id = 0;
    QString nombre;
    QString descripcion;
    bool activo = false;
    double meta = 0;  // weekly sales goal in lempiras; 0 or less is no goal

    // Whole numbers and amounts read from numbers or numeric texts (0 when
    // they do not read); texts must be strings or absent; "activo" is true
    // only for true, 1 and "1".
    static Ubicacion fromJson(const servidor::Json &j);
};

// One location's figures for one day.
struct RegistroDiario {
    qint64 ubicacionId = 0;
    qint64 usuarioId = 0;
    QString fecha;  // yyyy-MM-dd
    double ventaTotalCaja = 0;
    double transferencia = 0;
    double efectivoCajero = 0;
    double entregasSaldo = 0;
    std::optional<double> inventarioInicio;
    std::optional<double> inventarioFinal;
    std::optional<double> saldoAnterior;
    std::optional<QString> imagenCierre;  // set by the server from the upload

    static RegistroDiario fromJson(const servidor::Json &j);
    // All eleven keys in a fixed order; empty optionals as null.
    servidor::Json toJson() const;
};

// A day's record as the history lists it.
struct RegistroConUsuario {
    QString fecha;
    double ventaTotalCaja = 0;
    double transferencia = 0;
    double efectivoCajero = 0;
    std::optional<QString> imagenCierre;
    QString nombreUsuario;
    QString nombreUbicacion;
    qint64 ubicacionId = 0;  // the day's location, so a correction opens on it

    static RegistroConUsuario fromJson(const servidor::Json &j);
};

// A withdrawal from a location's available balance.
struct RetiroSaldo {
    qint64 id = 0;
    QString fecha;
    double monto = 0;
    QString notas;

    static RetiroSaldo fromJson(const servidor::Json &j);
};

// The weekly report of one location; the server computes every total.
struct ResumenSemanal {
    QString ubicacionNombre;
    QList<RegistroDiario> registros;
    double ventaTotalCaja = 0;
    double transferencia = 0;
    double efectivoCajero = 0;
    double totalRetiros = 0;
    double saldoDisponible = 0;
    double promedioDiario = 0;
    qint64 diasRegistrados = 0;
    double meta = 0;
    double logroPorcentaje = 0;
    QList<RetiroSaldo> retiros;

    static ResumenSemanal fromJson(const servidor::Json &j);
};

namespace IndicadoresDataSource {

// The configuracion.ini key "indicadores/base"; without it the server
// address followed by "/quimora/indicadores".
QString base();

// Every location, or only the active ones, in the reply's order.
QCoro::Task<QList<Ubicacion>> listarUbicaciones(bool soloActivas = false);
// Creates (no id) or edits a location; the reply map.
QCoro::Task<servidor::Json> guardarUbicacion(std::optional<qint64> id, const QString &nombre,
                                             const QString &descripcion, bool activo, double meta);
QCoro::Task<servidor::Json> eliminarUbicacion(qint64 id);

// The location's record of that day, or none.
QCoro::Task<std::optional<RegistroDiario>> obtenerRegistro(qint64 ubicacionId, const QString &fecha);
QCoro::Task<servidor::Json> guardarRegistro(const RegistroDiario &registro);

// Records between two days, optionally of one location and/or one user. A
// reply that is not a list (an error object) gives an empty list.
QCoro::Task<QList<RegistroConUsuario>> listarRegistros(const QString &fechaInicio, const QString &fechaFin,
                                                       std::optional<qint64> ubicacionId,
                                                       std::optional<qint64> usuarioId);

QCoro::Task<ResumenSemanal> reporteSemanal(qint64 ubicacionId, const QString &fechaInicio, const QString &fechaFin);
// The reply object unchanged, its four list and table keys checked.
QCoro::Task<servidor::Json> reporteMensual(const QString &fechaInicio, const QString &fechaFin);

QCoro::Task<servidor::Json> registrarRetiro(qint64 ubicacionId, const QString &fecha, double monto, qint64 usuarioId,
                                            const QString &notas);
QCoro::Task<servidor::Json> eliminarRetiro(qint64 id);

// Sends the closing photograph of a location's day: the fields "ubicacion_id"
// and "fecha", then the file as the part "imagen". The reply is read as
// UTF-8 whatever it declares and must be an object; the status is not read.
// A file that cannot be opened or read fails the call.
QCoro::Task<servidor::Json> subirImagen(const QString &ruta, qint64 ubicacionId, const QString &fecha);

// Where the closing photographs are read from: the configuracion.ini key
// "indicadores/fotos"; without it the server address followed by "/quimora".
QString baseFotos();
// A record's photograph address: that base, "/" and the stored path unchanged.
QString urlFoto(const QString &imagenCierre);
// The photograph's bytes; a status other than 200 or no reply fails.
QCoro::Task<QByteArray> descargarFoto(const QString &imagenCierre);

// The file name as a multipart header carries it: the last segment of the
// path, with '"', CR and LF written as %22, %0D and %0A.
QByteArray nombreArchivoEnParte(const QString &ruta);

}  // namespace IndicadoresDataSource
