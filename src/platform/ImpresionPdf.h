#pragma once
// Printing a PDF document through the system print dialog: the dialog opens
// under a job name, set to the document's own page size, and the document's
// pages go to the printer the user picks.

#include "platform/Intercambiable.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

class ServicioImpresionPdf : public Intercambiable<ServicioImpresionPdf> {
public:
    virtual ~ServicioImpresionPdf() = default;

    // Shows the print dialog over `padre` (window-modal, without blocking
    // the event loop) and prints `pdf` when the user confirms. Answers true
    // when it was printed, false when the dialog was cancelled; raises when
    // the document cannot be read or printed.
    virtual QCoro::Task<bool> imprimir(QWidget *padre, QByteArray pdf,
                                       QString nombreTrabajo = QStringLiteral("Document")) = 0;

    static std::shared_ptr<ServicioImpresionPdf> delSistema();
};

// Prepares `impresora` for the document: its job name, the first page's
// size and no margins, so the page keeps its own format. Raises when `pdf`
// is not a readable document.
void prepararImpresoraPdf(QPrinter &impresora, const QByteArray &pdf, const QString &nombreTrabajo);

// Draws every page of `pdf` on `impresora` at its own size (rendered at up to
// 300 dots per inch). Raises when the document cannot be read or printed.
void imprimirPaginasPdf(QPrinter &impresora, const QByteArray &pdf);
