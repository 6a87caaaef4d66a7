#pragma once
// A sold ticket as the day's sales list it, with its lines. Plain values:
// read from a reply, never written back.

#include "servidor/Peticion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <string>
#include <unordered_map>

// Texts that repeat from ticket to ticket (a vendor's name, the point of
// sale, a symbol), kept once per reading and shared by every ticket that
// carries them: a big day holds thousands of copies of a few names.
class TextosRepetidos {
public:
    QString de(const std::string &texto);

private:
    // Past this many different texts they are not repeating: no more are kept.
    static constexpr size_t kMaximo = 512;
    std::unordered_map<std::string, QString> vistos_;
};

// One line of a ticket: a number played on one or more draws.
struct DetalleBoleto {
    int numeroJugado = 0;
    QString simbolo;
    double montoPorSorteo = 0;
    int cantidadSorteos = 0;

    double total() const { return montoPorSorteo * cantidadSorteos; }

    static DetalleBoleto fromJson(const servidor::Json &j, TextosRepetidos *repetidos = nullptr);
};

struct BoletoV2 {
    // States the server gives a ticket; anything else is neither.
    static constexpr int estadoAnulado = 0;
    static constexpr int estadoActivo = 1;

    qint64 id = 0;             // identifies the ticket in a local list
    QString numeroBoleto;      // "TKT-20251002-00092"
    QDate fecha;
    QTime hora;
    qint64 vendedorId = 0;
    QString vendedorNombre;
    double totalPagado = 0;
    qint64 puntoVentaId = 0;
    QString puntoVentaNombre;
    int estado = estadoActivo;
    QList<DetalleBoleto> detalles;

    bool anulado() const { return estado == estadoAnulado; }
    // The same ticket in another state, every other field (the lines too) unchanged.
    BoletoV2 conEstado(int nuevo) const;

    // Raises when a required key is missing or of another kind, so one broken
    // ticket fails the whole list. Names and symbols go through `repetidos`
    // when given.
    static BoletoV2 fromJson(const servidor::Json &j, TextosRepetidos *repetidos = nullptr);
};
