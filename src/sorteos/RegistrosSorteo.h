#pragma once
// The records of the draw registration, the draw history, the draw closing
// and the prize payment, each read from one reply object.

#include "servidor/Peticion.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One of the three fixed draws that the registration offers. `hora` is a
// display text only; the draw's identity towards the server is `id`.
struct SorteoConfig {
    qint64 id = 0;
    QString nombre;
    QString hora;

    QString etiqueta() const { return nombre + QStringLiteral(" ") + hora; }
    bool operator==(const SorteoConfig &) const = default;
};

// Mañana, Tarde and Noche, in this order.
const QList<SorteoConfig> &sorteosRegistrables();

// The symbol words a winner row without one falls back on (six numbers only).
const QMap<int, QString> &simbolosRespaldo();

// A number as two digits ("7" -> "07"); longer texts stay as they are.
QString dosDigitos(const QString &numero);

// One winning ticket line of the winners preview.
struct Ganador {
    QString cliente;         // "vendedor_nombre", else "Cliente N/A"
    qint64 numeroJugado = 0; // required integer
    QString simbolo;         // "simbolo", else the fallback word, else "Sin símbolo"
    double montoPorSorteo = 0;
    double premio = 0;       // "premio_total"
    QString vendedorNombre;  // "vendedor_nombre", else "Vendedor N/A"

    static Ganador fromJson(const servidor::Json &j);
};

// The sum of the lines' prizes, in whole cents.
double totalPremios(const QList<Ganador> &ganadores);

// A registered draw, as the history lists it.
struct SorteoRealizado {
    qint64 id = 0;
    qint64 sorteoId = 0;
    QString numeroGanador;
    std::optional<QString> numeroExtra;
    QDateTime fechaSorteo;
    qint64 totalGanadores = 0;
    QDateTime fechaRegistro;
    std::optional<QString> sorteoNombre;
    std::optional<QString> registradoPor;

    static SorteoRealizado fromJson(const servidor::Json &j);
    // The name, or "Sorteo " + the draw id when the row has none.
    QString titulo() const;
    // "07+1": the number as two digits, "+" and the extra (nothing when none).
    QString insignia() const;
};

// The figures of one draw closing.
struct DatosCierreSorteo {
    QString puntoVentaNombre;
    QString puntoVentaCodigo;
    QString puntoVentaDireccion;
    double montoVendido = 0;
    double montoPremios = 0;
    double ganancia = 0;
    qint64 totalBoletos = 0;
    qint64 totalNumeros = 0;
    qint64 totalGanadores = 0;
    double saldoCaja = 0;
    qint64 idApertura = 0;

    // A new closing, strictly: the point-of-sale texts must be texts and the
    // amounts JSON numbers (0 when absent); raises otherwise.
    static DatosCierreSorteo deCierre(const servidor::Json &respuesta);
    // An earlier closing for its reprint, leniently: missing texts are
    // "N/A", amounts may be numbers or numeric texts (0 when not a number).
    static DatosCierreSorteo deHistorico(const servidor::Json &data);
    servidor::Json toJson() const;
};

// A winning ticket line to pay.
struct PremioGanador {
    qint64 numeroSorteoId = 0;
    QString numeroBoleto;
    qint64 vendedorId = 0;
    QString vendedorNombre = QStringLiteral("Vendedor N/A");
    QString vendedorTelefono = QStringLiteral("0000-0000");
    qint64 numeroJugado = 0;
    QString simbolo = QStringLiteral("Sin símbolo");
    double premio = 0;
    bool premioPagado = false;
    QString sorteoNombre;
    QString fecha;
    qint64 puntoVentaId = 0;
    QString puntoVentaNombre = QStringLiteral("N/A");

    static PremioGanador fromJson(const servidor::Json &j);
};
