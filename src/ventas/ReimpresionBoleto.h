#pragma once
// A new print of a ticket sold earlier, started from a card of the day's
// sales: the ticket's stored lines are asked for again, the user confirms,
// the prize table of the ticket's point of sale and seller is loaded, and one
// receipt is printed (ESC/POS on a receipt printer, a 72 mm PDF on a PDF
// printer). It carries the reprint marks and a reprint code in place of the
// ticket number in its QR code and barcode.

#include "ventas/BoletoV2.h"
#include "ventas/CartItem.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class VentasDelDiaScreen;

// The prize table of a prize-table reply: present only when "success" is
// true and every entry holds integer "apuesta" and "premio" (a repeated
// amount keeps its later prize).
std::optional<ConfiguracionPremios> leerConfiguracionPremios(const servidor::Json &respuesta);

// A draw name without its parenthesised parts and the blanks before them:
// "Matutino (11:00)" gives "Matutino".
QString limpiarNombreSorteo(const QString &sorteosNombres);

// The code a reprint carries: "R" + the ticket number kept to ASCII letters,
// digits and "_" (its last 15 characters when more than 20 remain) + "_" +
// the day as yyMMdd. An absent number counts as "SIN-NUMERO".
QString codigoReimpresion(const std::optional<QString> &numeroBoleto, const QDate &dia);

struct LineaReimpresion {
    int numero = 0;     // 0 to 99
    QString simbolo;
    double monto = 0;   // the line's total over all its draws
    std::optional<QString> sorteo;  // the cleaned draw name, when the line names one
};

struct GrupoReimpresion {
    QString nombre;     // the draw name, or "Sin sorteo"
    QList<LineaReimpresion> lineas;
};

// Everything a reprint prints, read from the ticket reply.
struct DatosReimpresion {
    QString numeroBoleto;
    std::optional<QString> numeroOriginal;  // "numero_boleto" when present
    QString fecha;       // as received
    QString vendedor;    // the seller's id filled with "0" to four characters
    qint64 vendedorId = 0;
    double total = 0;
    bool anulado = false;  // the card's ticket is cancelled
    QList<LineaReimpresion> lineas;
    QList<GrupoReimpresion> grupos;  // in order of first occurrence
    bool grupoUnico = false;         // exactly one draw name among the lines that name one
    QStringList sorteos;             // the distinct draw names, in order of first occurrence

    // Raises on content it cannot print: a "numeros" that is not a list, a
    // line amount or total that is not a number.
    static DatosReimpresion leer(const servidor::Json &boleto, const servidor::Json &numeros, bool anulado);
};

// The ESC/POS reprint (one copy, with the beep), printed at `ahora`. The
// prizes come from `tabla` (all 0 when it is not loaded).
QByteArray reimpresionEscPos(const DatosReimpresion &datos, const ConfiguracionPremios &tabla, bool cargada,
                             const QDateTime &ahora);
// The 72 mm PDF reprint, laid out on `hoy`. Raises when it cannot be made.
QByteArray reimpresionPdf(const DatosReimpresion &datos, const ConfiguracionPremios &tabla, bool cargada,
                          const QDate &hoy);
// The print job's name: "Boleto_Reimp_" + the ticket number.
QString trabajoReimpresion(const DatosReimpresion &datos);

// The whole reprint of the card's ticket, on `pantalla`; reports every
// failure on the screen's message bar and never raises.
QCoro::Task<> reimprimirBoleto(VentasDelDiaScreen *pantalla, BoletoV2 boleto);
