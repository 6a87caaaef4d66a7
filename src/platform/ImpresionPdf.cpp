#include "platform/ImpresionPdf.h"

#include "platform/EsperaDialogo.h"
#include "platform/Falla.h"

#include <QBuffer>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

constexpr double puntosPorMilimetro = 72.0 / 25.4;

// A page of exactly `puntos`, without margins.
QPageLayout disposicion(const QSizeF &puntos) {
    const QPageSize tamano(puntos / puntosPorMilimetro, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamano, QPageLayout::Portrait, QMarginsF());
}

// A document read from its bytes; the buffer lives as long as the document.
struct PdfLeido {
    QBuffer buffer;
    QPdfDocument documento;

    explicit PdfLeido(const QByteArray &pdf) {
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        documento.load(&buffer);
        if (documento.status() != QPdfDocument::Status::Ready || documento.pageCount() < 1)
            throw servidor::Falla::mensaje(QStringLiteral("El documento PDF no se pudo leer"));
    }
};

class ImpresionPdfDelSistema : public ServicioImpresionPdf {
public:
    QCoro::Task<bool> imprimir(QWidget *padre, QByteArray pdf, QString nombreTrabajo) override {
        auto impresora = std::make_shared<QPrinter>(QPrinter::HighResolution);
        prepararImpresoraPdf(*impresora, pdf, nombreTrabajo);
        QPointer<QPrintDialog> dialogo = new QPrintDialog(impresora.get(), padre);
        dialogo->setWindowTitle(QStringLiteral("Imprimir ") + nombreTrabajo);
        dialogo->setWindowModality(padre ? Qt::WindowModal : Qt::ApplicationModal);
        dialogo->open();
        // A dialog destroyed with its window still ends the wait, once that
        // window is gone: the caller goes on without it.
        const int resultado = co_await esperarFinDialogo(dialogo.data());
        if (dialogo)
            dialogo->deleteLater();
        if (resultado != QDialog::Accepted)
            co_return false;
        imprimirPaginasPdf(*impresora, pdf);
        co_return true;
    }
};

}  // namespace

std::shared_ptr<ServicioImpresionPdf> ServicioImpresionPdf::delSistema() {
    return std::make_shared<ImpresionPdfDelSistema>();
}

void prepararImpresoraPdf(QPrinter &impresora, const QByteArray &pdf, const QString &nombreTrabajo) {
    PdfLeido leido(pdf);
    const QSizeF puntos = leido.documento.pagePointSize(0);
    impresora.setDocName(nombreTrabajo);
    impresora.setPageLayout(disposicion(puntos));
    impresora.setFullPage(true);
}

void imprimirPaginasPdf(QPrinter &impresora, const QByteArray &pdf) {
    PdfLeido leido(pdf);
    // The dialog hands back the queue's default paper (when the queue does not
    // list the document's size) and its margins: the first page asks for its
    // own size, edge to edge, again.
    impresora.setPageLayout(disposicion(leido.documento.pagePointSize(0)));
    impresora.setFullPage(true);
    QPainter p;
    if (!p.begin(&impresora))
        throw servidor::Falla::mensaje(QStringLiteral("No se pudo iniciar la impresión"));
    const double resolucion = impresora.resolution();
    const double render = std::min(resolucion, 300.0);
    for (int i = 0; i < leido.documento.pageCount(); ++i) {
        const QSizeF puntos = leido.documento.pagePointSize(i);
        if (i > 0) {
            // Printers that take a size per page get each page's own.
            impresora.setPageLayout(disposicion(puntos));
            if (!impresora.newPage()) {
                p.end();
                throw servidor::Falla::mensaje(QStringLiteral("No se pudo continuar la impresión"));
            }
        }
        const QSize pixeles = (puntos * render / 72.0).toSize();
        const QImage imagen = leido.documento.render(i, pixeles);
        if (imagen.isNull()) {
            p.end();
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo dibujar la página ") + QString::number(i + 1));
        }
        // Placed at the page's own size, whatever paper the dialog chose.
        p.drawImage(QRectF(QPointF(0, 0), puntos * resolucion / 72.0), imagen);
    }
    if (!p.end())
        throw servidor::Falla::mensaje(QStringLiteral("No se pudo terminar la impresión"));
}
