#pragma once
// The closing of a draw: the dialog that shows its figures, the 80 x 150 mm
// closing document of a new closing and of a reprint, and the one clock that
// their times and numbers read.

#include "sorteos/RegistrosSorteo.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <functional>

class QPushButton;

namespace cierre {

// The moment the closing pieces read ("N°", "Hora", "Reimpreso", the
// reprint barcode). Tests fix it; nullptr restores the system clock.
void fijarReloj(std::function<QDateTime()> reloj);
QDateTime ahora();

// "L" + the amount with two decimals, no thousands separator.
QString monto(double valor);

// "CIERRE-" + draw id + "-" + day, month and year without leading zeros or separators.
QString codigoCierre(qint64 sorteoId, const QDate &fecha);
// "REIMP-" + the registration id + "-" + the moment in ms since 1970.
QString codigoReimpresion(qint64 registroId, const QDateTime &momento);

// What a new closing takes from the form once, at its start.
struct FormularioCierre {
    SorteoConfig sorteo;
    QDate fecha;
    QString numeroGanador;  // as typed
    QString numeroExtra;    // as typed
};

QByteArray documentoCierreSorteo(const DatosCierreSorteo &datos, const FormularioCierre &f, const QDateTime &momento);
QByteArray documentoCierreReimpresion(const DatosCierreSorteo &datos, const SorteoRealizado &s,
                                      const QDateTime &momento);

// "Cierre_Sorteo_" + draw name + "_" + number as typed.
QString trabajoCierre(const FormularioCierre &f);
// "Cierre_Reimp_" + draw name + "_" + number as stored.
QString trabajoReimpresion(const SorteoRealizado &s);

}  // namespace cierre

// The figures of a closing with "Cerrar" and "Imprimir". It ends Accepted
// through "Imprimir", Rejected every other way.
class CierreSorteoDialog : public QDialog {
    Q_OBJECT
public:
    CierreSorteoDialog(DatosCierreSorteo datos, QString sorteo, QString numeroGanador, QString numeroExtra,
                       QDate fecha, bool esReimpresion, QWidget *parent = nullptr);

    QPushButton *botonImprimir() const { return imprimir_; }
    QPushButton *botonCerrar() const { return cerrar_; }

private:
    QPushButton *imprimir_;
    QPushButton *cerrar_;
};
