#pragma once
// The receipt of a ticket the server has just created.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "ventas/CartItem.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QUrl>

#include <optional>

class QWidget;

// What the receipt reads of the sale screen's state.
struct ContextoRecibo {
    UserModel user;
    ConfiguracionPremios configuracionPremios;
    bool configuracionCargada = false;
    std::optional<Cliente> clienteSeleccionado;
};

// Prints (or shares) the receipt of the ticket `numeroBoleto`: `lineas` are
// the cart lines exactly as sent, `respuesta` the ticket-creation reply.
// Reports its own failures on `pantalla`'s message bar and never raises.
QCoro::Task<> _imprimirBoleto(QWidget *pantalla, ContextoRecibo contexto, QString numeroBoleto,
                              QList<CartItem> lineas, servidor::Json respuesta);

// The prize printed beside a line of amount `monto`: the table's prize for
// the amount truncated to whole lempiras, else the amount times the
// smallest amount's prize per lempira; 0 without a loaded table.
double calcularPremio(double monto, const ConfiguracionPremios &tabla, bool cargada);

// "Sorteo A", "Sorteos A y B", "Sorteos A, B y C", "Sorteos A, B, C..." from
// the draw labels in order of first occurrence (repeats are dropped);
// "Sin sorteos especificados" without any.
QString obtenerSorteosDelBoleto(const QStringList &etiquetas);
// The same over the labels of the cart lines, lines in cart order.
QString obtenerSorteosDelBoleto(const QList<CartItem> &lineas);

// The column heads of the receipt's ticket lines (34 characters).
inline const QString encabezadoLineasRecibo = QStringLiteral("Num  Simbolo      Apuesta   Premio");

// One ticket line under those heads: the number with two digits, the symbol
// padded to 12, the amount and the prize as "L." + whole lempiras, each
// right-aligned in 8 characters. A longer symbol pushes the rest right.
QString lineaRecibo(int numero, const QString &simbolo, double monto, double premio);

// "L." + the amount with `decimales` decimals and no thousands separator.
QString montoRecibo(double monto, int decimales);

// The seller as printed: the id filled with "0" to four digits.
QString vendedorRecibo(qint64 idusuario);

// The ESC/POS bytes of print `copia` of `copias` (the first print has no
// copy banner; only the last beeps).
QByteArray reciboBoletoEscPos(const ContextoRecibo &contexto, const QString &numeroBoleto,
                              const QList<CartItem> &lineas, const servidor::Json &respuesta, int copia, int copias);

// The ticket as an 80 mm PDF document. Raises when it cannot be made.
QByteArray reciboBoletoPdf(const ContextoRecibo &contexto, const QString &numeroBoleto, const QList<CartItem> &lineas,
                           const servidor::Json &respuesta);

// The file name of a saved ticket: "Boleto_" + the number + ".pdf", the
// number cleaned like every proposed file name, so that a server text can
// never name a place outside the chosen folder.
QString nombreArchivoBoleto(const QString &numeroBoleto);

// The messaging link that hands the ticket to the client's phone: the
// phone's digits (with the country code 504 in front when missing) and a
// greeting naming the ticket.
QUrl enlaceMensajeria(const QString &telefono, const QString &numeroBoleto);
