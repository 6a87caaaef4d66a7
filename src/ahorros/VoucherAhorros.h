#pragma once
// The printed history of a vendor's savings records of one year: a preview,
// the receipt printer's bytes, or an 80 mm PDF when the chosen printer is a
// PDF printer. Coordinated vendors' records carry their week; independent
// vendors' records do not, and their printer is chosen by its own rule.

#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

class Pantalla;
class QDialog;
class QWidget;

namespace ahorros {

struct DatosVoucher {
    enum class Forma { semanal, independiente };
    Forma forma = Forma::semanal;
    QString vendedor;  // as stored
    int anio = 0;
    double ahorroSemanal = 0;
    servidor::Json registros = servidor::Json::array();  // in the server's order
    QDateTime fecha;                                     // of printing
};

// "dd/MM-dd/MM" of a record's "fecha_inicio" and "fecha_fin"; raises when
// either date cannot be read.
QString periodoVoucher(const servidor::Json &registro);
// The receipt line of the record at `posicion` (from 1). Raises when the
// record cannot be read.
QString lineaVoucher(DatosVoucher::Forma forma, int posicion, const servidor::Json &registro);
// The sum of "monto_ahorro" in cents; raises on an amount that is not a number.
std::int64_t totalVoucher(const servidor::Json &registros);
// "Historial_Ahorros_" + the vendor as stored + "_" + the year.
QString trabajoVoucher(const DatosVoucher &d);

QByteArray bytesVoucher(const DatosVoucher &d);
QByteArray pdfVoucher(const DatosVoucher &d);

// The preview dialog (400 by 600); its "Imprimir" accepts it.
QDialog *crearPreviewVoucher(QWidget *padre, const DatosVoucher &d);

// Chooses the printer and prints; raises the failure's text.
enum class VoucherImpreso { recibo, pdf };
QCoro::Task<VoucherImpreso> imprimirVoucher(QWidget *padre, DatosVoucher d);

// The whole flow of a screen's "Imprimir": the preview, then the print,
// reported in the screen's message bar while it is open. Nothing happens
// without records.
QCoro::Task<> mostrarPreviewVoucher(Pantalla *pantalla, DatosVoucher d);

}  // namespace ahorros
