#pragma once
// The choice of the receipt printer: the configured one when it is still
// installed, else the first that looks like a receipt printer, else a PDF
// printer, else the first of the list. A PDF printer gets a PDF document
// for the print dialog instead of ESC/POS bytes.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

#include <optional>

struct ImpresoraRecibo {
    QString nombre;
    bool esPdf = false;

    bool operator==(const ImpresoraRecibo &) const = default;
};

// How a PDF printer is recognised.
enum class ReglaPdf {
    // Receipts: a PDF printer is looked for before falling back to the first
    // printer; a printer chosen by a receipt keyword is printed raw.
    recibo,
    // Vouchers: no search for a PDF printer; whichever printer is chosen is
    // a PDF printer when its name contains "pdf".
    porNombre,
    // As porNombre, but only "thermal" or "pos" mark a receipt printer, and
    // an empty list raises "No se encontraron impresoras".
    porNombreTermicaOPos,
};

// The rule over a printer list and the configured name. Raises "No se
// encontraron impresoras instaladas" when the list is empty (see
// porNombreTermicaOPos).
ImpresoraRecibo elegirImpresoraRecibo(const QStringList &impresoras, const std::optional<QString> &configurada,
                                      ReglaPdf regla = ReglaPdf::recibo);

// Reads the preference "impresora_boletos" and the installed printers (both
// anew at every call) and applies the rule. Failures of the printer list
// reach the caller unchanged.
QCoro::Task<ImpresoraRecibo> seleccionarImpresoraRecibo(ReglaPdf regla = ReglaPdf::recibo);
