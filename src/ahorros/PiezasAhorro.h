#pragma once
// What the savings screens of coordinated and of independent vendors share:
// the authorised roles, how a savings record's period and amounts read, the
// cards, and the dialogs of a withdrawal, a correction and a deletion with
// their checks. Each screen gives the dialogs its own lines.

#include "registros/UserModel.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Escritura;
class QColor;
class QDialog;
class QLabel;
class QPixmap;
class QPushButton;
class QToolButton;
class QWidget;

namespace ahorros {

// The authorised roles: the Master user or a role that, lower-cased, is "admin".
bool esAdmin(const UserModel &u);
bool puedeRetirar(const UserModel &u);

// The period of a weekly record: "dd/MM - dd/MM/yyyy".
QString periodoSemana(const servidor::Json &registro);
// An amount with two decimals and no thousands separator.
QString dosDecimales(double monto);
// A key of a record as text; empty when absent or null.
QString valorTexto(const servidor::Json &registro, const char *clave);

// A white card with an optional bold heading; its layout is a QVBoxLayout.
// With `imprimir`, the heading carries an "Imprimir" button at its right.
QWidget *tarjetaAhorro(const QString &titulo = {}, QPushButton **imprimir = nullptr);

// The vendor's card: initial, name and "Ahorro semanal: L" (that label is
// named "ahorroSemanal").
QWidget *tarjetaVendedor(const QString &nombre, double ahorroSemanal);
// "RESUMEN DE AHORRO" with the three amounts as written; each amount's label
// is named after its row ("Total Ahorrado", "Total Retirado", "Saldo Disponible").
QWidget *tarjetaResumen(const QString &ahorrado, const QString &retirado, const QString &saldo);
// "Sin ahorros registrados en " + the year (label "sinAhorros"), and a note.
QWidget *tarjetaSinAhorros(int anio, const QString &nota = {});
// A savings record's row: icon, period, a grey line under it, the amount
// (label `nombreMonto`) in green, and, with `editar`, the buttons "Agregar
// ahorro" and "Eliminar registro".
void filaRegistro(QWidget *tarjeta, QWidget *icono, const QString &periodo, const QString &debajo, const QString &monto,
                  const QString &nombreMonto, std::function<void()> editar = {}, std::function<void()> eliminar = {});
// A withdrawal's row: icon, date, reason, author and the amount (label
// "montoRetiro") in its colour.
void filaRetiro(QWidget *tarjeta, const QPixmap &icono, const QString &fecha, const QString &motivo,
                const QString &autorizadoPor, const QString &monto, const QString &color);
// A server date-time as "dd/MM/yyyy HH:mm"; the text as it came when unreadable.
QString fechaHoraCorta(const QString &texto);

// The dialogs, built apart so they can be driven alone. Their inputs are
// named after their labels; the confirming button is named "confirmar".
// `lineaSaldo` is the box above the withdrawal's amount, and `iconoMonto`
// sets the money sign at the start of that amount; `info` the lines of the
// record's box; `nota` the line under it.
QDialog *crearDialogoRetiro(QWidget *padre, const QString &lineaSaldo, const QString &ayuda = {},
                            bool iconoMonto = false);
QDialog *crearDialogoEditarAhorro(QWidget *padre, const QStringList &info, const QString &nota);
QDialog *crearDialogoEliminarAhorro(QWidget *padre, const QStringList &info, const QString &nota);

// The pieces of the savings dialogs' frames: the close sign ("Cerrar") of a
// dialog's head; that sign at the right of the title row armarDialogo made,
// rejecting the dialog; the prefix before an amount field ("L ", "$ "),
// named "prefijoMonto"; and the white ring that stands in place of a
// confirming button's icon, turning while its write runs.
QToolButton *botonCerrar(QWidget *padre, const QColor &color);
QToolButton *cerrarEnCabecera(QDialog *dialogo);
QLabel *prefijoMonto(const QString &prefijo, QWidget *padre);
void anilloOcupado(QPushButton *boton, Escritura *escritura);

// The dialog's buttons: the confirming one and "Cancelar".
QPushButton *botonConfirmar(QDialog *dialogo);
QPushButton *botonCancelar(QDialog *dialogo);

// The write a dialog sends once its checks pass, while it stays open: it
// answers true when the dialog may close (the write ended), false to keep
// it open (nothing was sent).
template<typename T>
using EnvioDialogo = std::function<QCoro::Task<bool>(T)>;

// Shows a dialog made above and waits for it. The checks refuse in the red
// bar and keep the dialog open; an accepted dialog answers what was typed,
// a cancelled one nothing. With `enviar`, a confirmation that passes the
// checks sends it and the dialog closes only when it allows.
struct PedidoRetiro {
    double monto = 0;
    QString motivo;
};
// The amount must be above 0 and not above the balance (in cents), the
// reason not blank.
QCoro::Task<std::optional<PedidoRetiro>> pedirRetiro(QDialog *dialogo, double saldoDisponible,
                                                     EnvioDialogo<PedidoRetiro> enviar = {});
// The new amount must be given and read as a number not below 0.
QCoro::Task<std::optional<double>> pedirNuevoMonto(QDialog *dialogo, EnvioDialogo<double> enviar = {});
QCoro::Task<bool> confirmarEliminacion(QDialog *dialogo, EnvioDialogo<bool> enviar = {});

}  // namespace ahorros
