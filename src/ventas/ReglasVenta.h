#pragma once
// The sale screen's rules that depend on nothing but their inputs: the
// keypad's editing rule, the random pick, the next draw time, the screen's
// arrangement for a window size, the amount grid's columns, the money texts,
// the refusal dialog of the point-of-sale check and the creation failure text.

#include "servidor/Peticion.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace venta {

// What the keypad edits: the digits keyed so far and the chosen number.
struct EntradaNumero {
    QString digitos;                // at most two
    std::optional<int> numero;      // 0..99
    bool operator==(const EntradaNumero &) const = default;
};

// One key of the keypad. "OK" is not handled here: it adds the line and then
// clears the entry (the screen's part).
EntradaNumero aplicarTecla(EntradaNumero e, const QString &tecla);

// "AL AZAR": the local clock's milliseconds since the epoch, modulo 100.
int numeroAlAzar(qint64 msDesdeEpoch);

// The draw times of the day: 11:00, 15:00 and 21:00.
// The first of them strictly after `ahora`, else 11:00 of the next day.
QDateTime proximaHoraSorteo(const QDateTime &ahora);

// The four arrangements of the sale screen.
enum class Disposicion { Carrito, Alta, Ancha, Estrecha };
Disposicion elegirDisposicion(int anchoVentana, int altoVentana, int paso);

// The three forms of the green bar, by the width available to it.
enum class FormaBarra { Escritorio, Tableta, Movil };
FormaBarra elegirFormaBarra(int anchoDisponible);

// The side drawer exists on windows up to 1200 wide; wider ones centre the
// content at most 1400 wide.
inline bool conCajon(int anchoVentana) { return anchoVentana <= 1200; }
inline constexpr int anchoMaximoContenido = 1400;

// Columns of the amount page's grid for the width it is given.
int columnasMontos(int anchoDisponible);

// "L." + the amount with `decimales` decimals, no thousands separator.
QString montoL(double monto, int decimales = 2);

// The number typed into a ticket-number dialog waits this long before it
// submits itself: 1.5 s for an integer, 0.8 s for a long scanned code.
std::optional<std::chrono::milliseconds> esperaAutoEnvio(const QString &textoRecortado);

// The dialog shown when the server refuses the point of sale.
struct Rechazo {
    QString titulo;
    QString mensaje;
    QString icono;
    QString color;
};
Rechazo rechazoPara(const servidor::Json &respuesta);

// The red text of a ticket creation the server refused.
QString mensajeCreacionFallida(const QString &error);

// The text of a key of a reply, as the server wrote it; `porDefecto` when
// absent or null.
QString textoCampo(const servidor::Json &o, const char *clave, const QString &porDefecto = {});

}  // namespace venta
