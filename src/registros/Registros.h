#pragma once
// Records that several lines of work share, each built from one reply object.

#include "registros/Json.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTime>

#include <optional>

// A point of sale.
struct PuntoVenta {
    std::optional<qint64> id;
    QString nombre;
    QString codigo;
    QString telefono;
    QString direccion;
    QString encargado;
    double limiteVentaDiario = 0;
    bool activo = false;
    bool bloqueado = false;
    bool independiente = false;
    bool automatico = false;
    QDateTime fechaCreacion;
    std::optional<QDateTime> fechaActualizacion;

    static PuntoVenta fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// One daily draw of the schedule.
struct HorarioSorteo {
    qint64 id = 0;
    QTime hora;
    QString nombre;
    qint64 activo = 1;

    static HorarioSorteo fromJson(const servidor::Json &j);
    // "7:05" and "07:05:00" alike; raises without ":" or with a part that is not a number.
    static QTime parseTimeOfDay(const QString &texto);
    QString horaFormateada() const;
    QString nombreCompleto() const;
    servidor::Json toJson() const;
};

// A user as the user administration lists it.
struct Usuario {
    qint64 idusuario = 0;
    QString usuario;
    QString telefono;
    std::optional<QString> correo;
    QString tipoUsuario = QStringLiteral("vendedor");
    qint64 puntoVentaId = 0;
    QString puntoVentaNombre = QStringLiteral("Sin asignar");
    qint64 activo = 1;
    QMap<QString, bool> permisos;  // the eleven module keys, always all present
    std::optional<double> porcentajeComision;
    std::optional<double> ahorroSemanal;
    std::optional<double> salarioFijo;
    bool automatico = false;
    bool coordinador = false;
    std::optional<qint64> indUbicacionId;

    static const QStringList &clavesPermisos();
    static Usuario fromJson(const servidor::Json &j);
};

// A seller of a point of sale, as the day's sales filter lists it.
struct Vendedor {
    qint64 idusuario = 0;
    QString usuario;
    qint64 puntoVentaId = 0;

    static Vendedor fromJson(const servidor::Json &j);
};

// A coordinator of street vendors.
struct Coordinador {
    qint64 id = 0;
    QString nombre;
    QString telefono;
    double porcentajeComision = 15;
    double salarioBase = 0;
    std::optional<qint64> totalVendedores;
    qint64 activo = 1;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static Coordinador fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// A street vendor in a coordinator's team.
struct VendedorAfiliado {
    qint64 id = 0;
    QString nombre;
    QString telefono;
    qint64 coordinadorId = 0;
    std::optional<QString> coordinadorNombre;
    qint64 esCoordinador = 0;
    qint64 tieneAhorro = 0;
    double montoAhorro = 0;
    qint64 bloqueado = 0;
    double limiteDeuda = 0;
    double saldoActual = 0;
    double limitePagoMinimo = 500;
    qint64 activo = 1;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    qint64 generaComision = 0;
    qint64 esEmpresa = 0;

    static VendedorAfiliado fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// A client of a point of sale.
struct Cliente {
    qint64 id = 0;
    QString nombre;
    QString identidad;
    QString telefono;
    QString correo;
    bool activo = true;
    QString fechaRegistro;

    static Cliente fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// The sales limit of one number.
struct NumerosLimite {
    qint64 numero = 0;
    double limite = 0;

    static NumerosLimite fromJson(const servidor::Json &j);
};
