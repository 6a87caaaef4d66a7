// The system print service for PDF documents and the system's files and
// links service.
#include "LecturaPdf.h"

#include "Apoyo.h"
#include "platform/DocumentoPdf.h"
#include "platform/Escritorio.h"
#include "platform/ImpresionPdf.h"
#include "platform/Falla.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

using apoyo::esperar;

namespace {

// Builds one column on the roll page: a title with the code, a gap, and a Code 128 barcode of the
// same code; the dialog test expects this page to be 80 mm wide.
QByteArray documento(const QString &codigo) {
    return pdf::generarPdf(pdf::paginaRollo80(),
                           pdf::Elemento::columna({pdf::Elemento::texto(QStringLiteral("BOLETO: ") + codigo, {12, true}),
                                                   pdf::Elemento::espacio(10),
                                                   pdf::Elemento::codigoBarras128(codigo, 30)}));
}

// A document of two pages of different sizes, as another writer makes it.
QByteArray dosPaginas() {
    // Written with QPdfWriter into memory, so the document comes from a writer other than the
    // program's own generator.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter w(&buffer);
    w.setPageSize(QPageSize(QPageSize::A6));
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("uno"));
    // The size changes before newPage, so the first page stays A6 and the second is A5; the size
    // test depends on the two pages differing.
    w.setPageSize(QPageSize(QPageSize::A5));
    w.newPage();
    p.drawText(100, 100, QStringLiteral("dos"));
    p.end();
    return buffer.data();
}

// Answers the visible print dialog among the top-level widgets, or nullptr when none shows; the
// tests use it both to wait for the dialog and to prove that none opened.
QPrintDialog *dialogoAbierto() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QPrintDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

TEST(ImpresionPdf, DialogOpensWithoutBlockingUnderTheJobNameAndTheDocumentsPage) {
    QWidget ventana;
    ventana.show();
    const QByteArray bytes = documento(QStringLiteral("TKT-1"));
    auto servicio = ServicioImpresionPdf::delSistema();

    bool terminado = false;
    bool impreso = true;
    auto tarea = [&]() -> QCoro::Task<> {
        impreso = co_await servicio->imprimir(&ventana, bytes, QStringLiteral("Boleto_TKT-1"));
        terminado = true;
    };
    tarea();  // returns at the dialog: nothing waits in a nested loop
    QPrintDialog *d = nullptr;
    // qWaitFor runs the event loop for up to 10 s; d is assigned inside the predicate, so it
    // points at the dialog afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (d = dialogoAbierto()) != nullptr; }, 10000));
    // terminado is still false while the dialog shows, so imprimir handed control back without
    // finishing and without a nested loop.
    EXPECT_FALSE(terminado);
    EXPECT_EQ(d->printer()->docName(), "Boleto_TKT-1");
    EXPECT_TRUE(d->printer()->fullPage());
    const QSizeF mm = d->printer()->pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 80, 0.3);
    // The expected height is the PDF page height in points times 25.4 / 72; e.g. 720 pt gives 254
    // mm, within 0.3 mm.
    EXPECT_NEAR(mm.height(), lectura_pdf::Pdf(bytes).tamano().height() * 25.4 / 72, 0.3);
    EXPECT_EQ(d->parentWidget(), &ventana);

    // Cancelling must resume the coroutine with false.
    d->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminado; }, 5000));
    EXPECT_FALSE(impreso) << "a cancelled dialog prints nothing";
}

// The window under the dialog is destroyed while it shows: the wait ends,
// printing nothing, once that window is gone.
TEST(ImpresionPdf, AWindowDestroyedUnderTheDialogEndsThePrintAfterItIsGone) {
    // A unique_ptr lets the test destroy the window at a chosen moment; guardia turns null once it
    // is gone and is what imprimir receives.
    auto ventana = std::make_unique<QWidget>();
    ventana->show();
    QPointer<QWidget> guardia(ventana.get());
    const QByteArray bytes = documento(QStringLiteral("TKT-2"));
    auto servicio = ServicioImpresionPdf::delSistema();

    bool terminado = false;
    bool impreso = true;
    bool ventanaViva = true;
    auto tarea = [&]() -> QCoro::Task<> {
        impreso = co_await servicio->imprimir(guardia, bytes, QStringLiteral("Boleto_TKT-2"));
        // Read right after the await resumes: the test requires guardia to be null by then,
        // meaning the window was fully destroyed before imprimir answered.
        ventanaViva = !guardia.isNull();
        terminado = true;
    };
    tarea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogoAbierto() != nullptr; }, 10000));
    // The first test shows that the dialog's parent is the window, so destroying the window here
    // happens while the dialog is still showing.
    ventana.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminado; }, 5000));
    EXPECT_FALSE(impreso);
    EXPECT_FALSE(ventanaViva) << "the wait ended while the window was still being destroyed";
}

TEST(ImpresionPdf, PagesArePrintedAtTheirOwnSizeAndStayReadable) {
    QTemporaryDir dir;
    struct Caso {
        const char *nombre;
        QByteArray pdf;
    };
    // One receipt from the program's generator and the two-size document from QPdfWriter.
    const Caso casos[] = {{"boleto", documento(QStringLiteral("TKT-20250918-00060"))}, {"dos paginas", dosPaginas()}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        lectura_pdf::Pdf original(c.pdf);
        // Output goes to a PDF file in the temporary folder, so the printed pages can be read back
        // and measured.
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(dir.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf")));
        // Both steps are called directly, setup first and then the pages, with no dialog involved.
        prepararImpresoraPdf(impresora, c.pdf, QStringLiteral("Trabajo"));
        imprimirPaginasPdf(impresora, c.pdf);

        QFile salida(impresora.outputFileName());
        ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
        lectura_pdf::Pdf impreso(salida.readAll());
        ASSERT_TRUE(impreso.valido());
        ASSERT_EQ(impreso.paginas(), original.paginas());
        for (int i = 0; i < original.paginas(); ++i) {
            // Each printed page must keep its own source size within 1.5 points, including the A6
            // to A5 change.
            EXPECT_NEAR(impreso.tamano(i).width(), original.tamano(i).width(), 1.5) << i;
            EXPECT_NEAR(impreso.tamano(i).height(), original.tamano(i).height(), 1.5) << i;
        }
    }
    // Only the barcode scan depends on the external scanner; the page checks above have already
    // run when this skips.
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed; the printed barcode was not scanned";
    QFile salida(dir.filePath(QStringLiteral("boleto.pdf")));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    lectura_pdf::Pdf impreso(salida.readAll());
    // The first page rendered at 300 dpi must scan back to exactly the encoded text, so the
    // barcode stays readable after printing.
    EXPECT_EQ(lectura_pdf::leerCode128(impreso.imagen(0, 300)), std::optional<QString>("TKT-20250918-00060"));
}

TEST(ImpresionPdf, UnreadableDocumentRaisesBeforeAnyDialog) {
    QPrinter impresora;
    // Empty bytes and plain text must both throw servidor::Falla with this exact message.
    for (const QByteArray &malo : {QByteArray(), QByteArray("no es un pdf")}) {
        try {
            prepararImpresoraPdf(impresora, malo, QStringLiteral("x"));
            ADD_FAILURE() << "no failure";
        } catch (const servidor::Falla &f) {
            EXPECT_EQ(f.texto(), "Exception: El documento PDF no se pudo leer");
        }
    }
    // No dialog may be visible afterwards: the failure must come from setup, before any dialog
    // opens.
    EXPECT_EQ(dialogoAbierto(), nullptr);
}

// The folder "nueva" does not exist yet, and the second write is shorter than the first; reading
// back only "segunda" shows that the file is replaced, with no tail left over from the first text.
TEST(Escritorio, WritesReplaceTheFileAndCreateItsFolder) {
    QTemporaryDir dir;
    auto escritorio = ServicioEscritorio::delSistema();
    const QString ruta = dir.filePath(QStringLiteral("nueva/Boleto_X.pdf"));
    escritorio->escribirArchivo(ruta, QByteArray("primera version, mas larga"));
    escritorio->escribirArchivo(ruta, QByteArray("segunda"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "segunda");

    // A folder that cannot exist: its parent is a file.
    QFile archivo(dir.filePath(QStringLiteral("soy_archivo")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // Creating the folder must fail because that path is a regular file, and the failure must
    // surface as servidor::Falla.
    EXPECT_THROW(escritorio->escribirArchivo(dir.filePath(QStringLiteral("soy_archivo/x.pdf")), "x"), servidor::Falla);
}

TEST(Escritorio, FoldersAndLinksTheSystemCanServe) {
    auto escritorio = ServicioEscritorio::delSistema();
    // The documents folder must always be answered; the downloads folder may be absent, but when
    // present it must not be empty.
    EXPECT_FALSE(escritorio->carpetaDocumentos().isEmpty());
    const auto descargas = escritorio->carpetaDescargas();
    if (descargas) {
        EXPECT_FALSE(descargas->isEmpty());
    }
    // Each of these must be refused: an unsupported scheme, a local file URL, a script scheme, and
    // text that is not a URL.
    for (const char *url : {"ftp://servidor/x", "file:///etc/passwd", "javascript:alert(1)", "no es url"})
        EXPECT_FALSE(escritorio->puedeAbrirUrl(QUrl(QString::fromLatin1(url)))) << url;
}

}  // namespace
