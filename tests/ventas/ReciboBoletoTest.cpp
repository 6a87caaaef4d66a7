// The ticket receipt: prizes, draws text and lines, the ESC/POS copies, the
// PDF for the print dialog and the share to the client's phone.
#include "../platform/LecturaPdf.h"
#include "Apoyo.h"
#include "EscPosDatos.h"
#include "ReciboFalsos.h"

#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "ventas/ReciboBoleto.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QTimer>

using apoyo::esperar;

namespace {

// ---- pure rules -------------------------------------------------------------

TEST(ReciboReglas, CalcularPremioTakesTheTableOrProratesTheSmallestAmount) {
    // Each case pairs an amount and a table with the expected prize; `cargada` false gives 0 even
    // when the table holds the amount, and an empty table gives 0 too.
    struct Caso {
        const char *nombre;
        double monto;
        ConfiguracionPremios tabla;
        bool cargada;
        double premio;
    };
    // With this table the smallest entry is 5 paying 350, a rate of 70 per unit: 15 and 7.5 are
    // absent, so they prorate to 15 × 70 = 1050 and 7.5 × 70 = 525, while 10.9 is truncated to 10
    // and takes the table's 700.
    const ConfiguracionPremios base{{5, 350}, {10, 700}};
    const Caso casos[] = {
        {"monto en la tabla", 10, base, true, 700},
        {"5 en tres sorteos", 15, base, true, 1050},
        {"10 en dos sorteos con 20 en la tabla", 20, {{5, 350}, {20, 1400}}, true, 1400},
        {"se trunca antes de buscar", 10.9, base, true, 700},
        {"fraccion fuera de la tabla", 7.5, base, true, 525},
        {"cociente decimal", 5, {{3, 100}}, true, 5 * (100.0 / 3)},
        {"tabla no cargada", 10, base, false, 0},
        {"tabla vacia", 10, {}, true, 0},
    };
    // The quotient case checks that the rate is not rounded: 5 with the single entry 3 paying 100
    // gives 5 × 100/3, compared within EXPECT_DOUBLE_EQ's few-ulp tolerance.
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(calcularPremio(c.monto, c.tabla, c.cargada), c.premio) << c.nombre;
}

TEST(ReciboReglas, SorteosDelBoletoNamesDistinctLabelsInOrderOfFirstOccurrence) {
    struct Caso {
        QList<QStringList> etiquetasPorLinea;
        QString texto;
    };
    // An empty cart and a line without labels both give the no-draws text, one distinct label
    // gives the singular form, two or three are joined with commas and "y", and four are cut to
    // the first three followed by "...".
    const Caso casos[] = {
        {{}, QStringLiteral("Sin sorteos especificados")},
        {{{}}, QStringLiteral("Sin sorteos especificados")},
        {{{QStringLiteral("A")}, {QStringLiteral("A")}}, QStringLiteral("Sorteo A")},
        {{{QStringLiteral("B"), QStringLiteral("A")}, {QStringLiteral("A")}}, QStringLiteral("Sorteos B y A")},
        {{{QStringLiteral("A")}, {QStringLiteral("C"), QStringLiteral("B")}}, QStringLiteral("Sorteos A, C y B")},
        {{{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("C"), QStringLiteral("D")}},
         QStringLiteral("Sorteos A, B, C...")},
    };
    for (const auto &c : casos) {
        QList<CartItem> lineas;
        for (const auto &etiquetas : c.etiquetasPorLinea)
            lineas.append({1, QStringLiteral("Pies"), 5, QList<qint64>(etiquetas.size(), 1), etiquetas});
        EXPECT_EQ(obtenerSorteosDelBoleto(lineas), c.texto);
    }
}

TEST(ReciboReglas, LineaReciboKeepsItsColumnsAndLetsLongPartsPushRight) {
    struct Caso {
        int numero;
        QString simbolo;
        double monto;
        double premio;
        QString linea;
    };
    // Traced on the first case: the number is padded to two digits, the symbol fills its column,
    // and amount and prize sit right-aligned behind "L.", 34 characters in all; 2.5 and 1234567.4
    // show as L.3 and L.1234567, and a long symbol or a long prize pushes the rest right instead
    // of being cut.
    const Caso casos[] = {
        {7, QStringLiteral("Navaja"), 10, 700, QStringLiteral("07  Navaja           L.10    L.700")},
        {0, QStringLiteral("Avión"), 5, 0, QStringLiteral("00  Avión             L.5      L.0")},
        {99, QStringLiteral("Embarazada"), 500, 35000, QStringLiteral("99  Embarazada      L.500  L.35000")},
        {12, QStringLiteral("Un símbolo largo"), 5, 350, QStringLiteral("12  Un símbolo largo      L.5    L.350")},
        {3, QStringLiteral("Muerto"), 2.5, 1234567.4, QStringLiteral("03  Muerto            L.3 L.1234567")},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(lineaRecibo(c.numero, c.simbolo, c.monto, c.premio), c.linea);
    }
    // The header is the width reference: a row whose parts fit must have its 34 characters so the
    // columns line up under it.
    EXPECT_EQ(lineaRecibo(7, QStringLiteral("Navaja"), 10, 700).size(), encabezadoLineasRecibo.size());
    EXPECT_EQ(encabezadoLineasRecibo.size(), 34);
}

TEST(ReciboReglas, FileNameReplacesWhatAFileNameCannotHoldInTheNumber) {
    // Slash, backslash, colon and newline each become an underscore while letters, digits, spaces,
    // dots, hyphens and ñ stay, so no path separator survives; an empty number still gives
    // "Boleto_.pdf".
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("TKT-20250918-00060"), QStringLiteral("Boleto_TKT-20250918-00060.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("Boleto_.._.._etc_passwd.pdf")},
        {QStringLiteral("..\\..\\Windows\\x"), QStringLiteral("Boleto_.._.._Windows_x.pdf")},
        {QStringLiteral("C:/TKT 1_a"), QStringLiteral("Boleto_C__TKT 1_a.pdf")},
        {QStringLiteral("TKT-ñ\n1"), QStringLiteral("Boleto_TKT-ñ_1.pdf")},
        {QString(), QStringLiteral("Boleto_.pdf")},
    };
    for (const auto &[numero, nombre] : casos)
        EXPECT_EQ(nombreArchivoBoleto(numero), nombre) << numero.toStdString();
}

TEST(ReciboReglas, MessagingLinkCarriesThePhoneDigitsWithCountryCodeAndTheGreeting) {
    // The greeting is compared in its fully encoded form, with the accented letters
    // percent-encoded as UTF-8.
    const QString saludo = QStringLiteral("&text=Hola!%20Aqu%C3%AD%20est%C3%A1%20tu%20boleto%20TKT-20250918-00060");
    // Non-digits are dropped and 504 is put in front when the digits lack it: "9999-8888" becomes
    // 99998888 and then 50499998888, "50499998888" stays, and "abc" leaves no digits and gives
    // just 504.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("+504 9999-8888"), QStringLiteral("50499998888")},
        {QStringLiteral("9999-8888"), QStringLiteral("50499998888")},
        {QStringLiteral("50499998888"), QStringLiteral("50499998888")},
        {QStringLiteral("(504) 3333 4444"), QStringLiteral("50433334444")},
        {QStringLiteral("abc"), QStringLiteral("504")},
    };
    for (const auto &[telefono, digitos] : casos) {
        const QUrl url = enlaceMensajeria(telefono, QStringLiteral("TKT-20250918-00060"));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded),
                  QStringLiteral("https://web.whatsapp.com/send?phone=") + digitos + saludo)
            << telefono.toStdString();
    }
}

// ---- the whole receipt ------------------------------------------------------

class Recibo : public falsos::ConFalsos {
protected:
    // pantalla is a child of nav, so it goes with nav, and the QPointer turns null when a test
    // deletes it; the sample ticket is fresh for each test, so a test may change its number or
    // client.
    void SetUp() override {
        ConFalsos::SetUp();
        pantalla = new QWidget(&nav);
        muestra = escpos_datos::boletoDeMuestra();
    }

    // The checks after each call rely on esperar having run the printing task to its end, copies,
    // pauses and message included.
    void imprimir() {
        esperar(_imprimirBoleto(pantalla, muestra.contexto, muestra.numero, muestra.lineas, muestra.respuesta));
    }
    // Builds copy k of de from the same inputs, the reference each sent job is compared against.
    QByteArray copia(int k, int de) const {
        return reciboBoletoEscPos(muestra.contexto, muestra.numero, muestra.lineas, muestra.respuesta, k, de);
    }
    void configurar(const QStringList &impresoras, const QString &preferida, std::optional<int> copias = {}) {
        cruda->lista = impresoras;
        Preferencias prefs;
        prefs.escribirTexto(clavesPreferencia::impresoraBoletos, preferida);
        if (copias)
            prefs.escribirEntero(clavesPreferencia::numeroCopiasTicket, *copias);
    }
    // Empty while the message bar is hidden, so an empty string means nothing is being shown.
    QString mensaje() const { return nav.mensajes()->visibleAhora() ? nav.mensajes()->texto() : QString(); }
    BarraMensajes::Tipo tipo() const { return nav.mensajes()->tipo(); }

    Navegador nav;
    QPointer<QWidget> pantalla;
    escpos_datos::BoletoMuestra muestra;
    const QString termica = QStringLiteral("POS-80");
    const QString pdfVirtual = QStringLiteral("Microsoft Print to PDF");
};

// The PDF printer is listed first, yet the preferred receipt printer takes the job; without a
// copies preference one copy is sent, with no banner, ending in the beep sequence followed by the
// cut sequences counted in the next test.
TEST_F(Recibo, WithoutCopiesPreferenceOneCopyWithoutBannerAndWithBeep) {
    configurar({pdfVirtual, termica}, termica);
    imprimir();
    ASSERT_EQ(cruda->trabajos.size(), 1);
    EXPECT_EQ(cruda->trabajos[0].impresora, termica);
    EXPECT_EQ(cruda->trabajos[0].datos, copia(1, 1));
    EXPECT_FALSE(cruda->trabajos[0].datos.contains("COPIA"));
    EXPECT_TRUE(cruda->trabajos[0].datos.endsWith(QByteArray("\x1B\x42\x01\x07\x1D\x56\x01\x1D\x56\x41\x01", 11)));
    EXPECT_EQ(mensaje(), "1 boleto impreso correctamente");
    EXPECT_EQ(tipo(), BarraMensajes::Exito);
    EXPECT_TRUE(pdf->trabajos.isEmpty());
}

// A 20 ms timer counts heartbeats and alEnviar records the count as each copy is handed over; a
// count that rises from one job to the next shows the pause let events run.
TEST_F(Recibo, ThreeCopiesCarryBannersPauseWithoutBlockingAndBeepOnlyAtTheEnd) {
    configurar({termica}, termica, 3);
    int latidos = 0;
    QTimer latido;
    QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
    QList<int> latidosAlEnviar;
    cruda->alEnviar = [&] { latidosAlEnviar << latidos; };
    latido.start(20);
    imprimir();
    latido.stop();

    ASSERT_EQ(cruda->trabajos.size(), 3);
    int pitidos = 0;
    int cortes = 0;
    // Each copy must equal its own expected bytes; over the three, the beep sequence appears once
    // and the cut sequence once per copy.
    for (int k = 1; k <= 3; ++k) {
        const QByteArray &d = cruda->trabajos[k - 1].datos;
        EXPECT_EQ(d, copia(k, 3)) << k;
        pitidos += d.count(QByteArray("\x1B\x42\x01\x07", 4));
        cortes += d.count(QByteArray("\x1D\x56\x01", 3));
    }
    // The first copy has no banner and later ones are numbered from 1, so copy k of 3 shows "COPIA
    // k-1".
    EXPECT_FALSE(cruda->trabajos[0].datos.contains("*** COPIA"));
    EXPECT_TRUE(cruda->trabajos[1].datos.contains("*** COPIA 1 ***"));
    EXPECT_TRUE(cruda->trabajos[2].datos.contains("*** COPIA 2 ***"));
    EXPECT_TRUE(cruda->trabajos[2].datos.contains(QByteArray("\x1B\x42\x01\x07", 4)));
    EXPECT_EQ(pitidos, 1);
    EXPECT_EQ(cortes, 3);
    // The recorded send times must be at least 790 ms apart, which only a pause between copies
    // gives.
    EXPECT_GE(cruda->trabajos[1].ms - cruda->trabajos[0].ms, 790);
    EXPECT_GE(cruda->trabajos[2].ms - cruda->trabajos[1].ms, 790);
    // The pauses must leave the event loop running: the heartbeat beats
    // within each of them, however few turns a loaded machine grants.
    ASSERT_EQ(latidosAlEnviar.size(), 3);
    EXPECT_GT(latidosAlEnviar[1], latidosAlEnviar[0]) << "the first pause blocked the event loop";
    EXPECT_GT(latidosAlEnviar[2], latidosAlEnviar[1]) << "the second pause blocked the event loop";
    EXPECT_EQ(mensaje(), "3 boletos impresos correctamente");
}

// The second reply is a refusal: that job is still recorded, the third is never sent, and the
// error names copy 2.
TEST_F(Recibo, RefusedSecondCopyStopsAndNamesIt) {
    configurar({termica}, termica, 3);
    cruda->respuestas = {true, false, true};
    imprimir();
    EXPECT_EQ(cruda->trabajos.size(), 2);
    EXPECT_EQ(mensaje(), "Error al imprimir: Exception: Fallo en copia 2");
    EXPECT_EQ(tipo(), BarraMensajes::Error);
}

TEST_F(Recibo, PrinterProblemsShowTheirErrorAndPrintNothing) {
    struct Caso {
        const char *nombre;
        QStringList lista;
        std::optional<QString> falla;
        QString mensaje;
    };
    const Caso casos[] = {
        {"sin impresoras", {}, std::nullopt, QStringLiteral("Error al imprimir: Exception: No se encontraron impresoras instaladas")},
        {"lista fallida", {termica}, QStringLiteral("spooler detenido"), QStringLiteral("Error al imprimir: spooler detenido")},
    };
    // Both cases share one fixture, so the checks after the loop show that neither sent a raw or
    // PDF job.
    for (const auto &c : casos) {
        cruda->lista = c.lista;
        cruda->fallaLista = c.falla;
        imprimir();
        EXPECT_EQ(mensaje(), c.mensaje) << c.nombre;
        EXPECT_EQ(tipo(), BarraMensajes::Error) << c.nombre;
    }
    EXPECT_TRUE(cruda->trabajos.isEmpty());
    EXPECT_TRUE(pdf->trabajos.isEmpty());
}

TEST_F(Recibo, ScreenClosedBetweenCopiesStillPrintsThemAndShowsNothing) {
    configurar({termica}, termica, 2);
    // The screen goes once the first copy is handed over, before the pause.
    cruda->alEnviar = [this] {
        if (cruda->trabajos.size() == 1)
            delete pantalla;
    };
    imprimir();
    EXPECT_TRUE(pantalla.isNull());
    // The second copy still goes out, but with the screen gone no message is shown.
    EXPECT_EQ(cruda->trabajos.size(), 2);
    EXPECT_EQ(mensaje(), QString());
}

TEST_F(Recibo, PdfPrinterWithoutClientOpensThePrintDialogWithTheTicket) {
    // With no preferred printer and no receipt printer listed, the PDF route opens one print
    // dialog, the three-copies preference notwithstanding, with pantalla as parent and the job
    // named after the file name without ".pdf".
    configurar({pdfVirtual, QStringLiteral("Fax")}, QString(), 3);
    imprimir();
    EXPECT_TRUE(cruda->trabajos.isEmpty());
    ASSERT_EQ(pdf->trabajos.size(), 1);
    EXPECT_EQ(pdf->trabajos[0].trabajo, "Boleto_TKT-20250918-00060");
    EXPECT_EQ(pdf->trabajos[0].padre, pantalla);
    lectura_pdf::Pdf leido(pdf->trabajos[0].pdf);
    ASSERT_TRUE(leido.valido());
    EXPECT_EQ(leido.paginas(), 1);
    // The PDF's text layer is read back and searched for each part of the receipt, headings and
    // prizes included.
    const QString texto = leido.texto();
    for (const char *parte : {"BOLETO: TKT-20250918-00060", "Fecha: 2025-09-18 10:42:07", "Vendedor: 0027",
                              "VALIDO PARA:", "Sorteos Matutino 11:00 y Vespertino 15:00", "Sorteo(s): Matutino 11:00",
                              "Ratón", "L.700", "L.175", "TOTAL: L.22.50", "¡BUENA SUERTE!", "Conserve este boleto"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
    // Without a client no file is saved, and the dialog's result brings no message.
    EXPECT_TRUE(escritorio->archivos.isEmpty());
    EXPECT_EQ(mensaje(), QString()) << "the dialog's outcome is not announced";
}

TEST_F(Recibo, PdfTicketIsAnEightyMillimetreRollWhoseBarcodeScansAsTheNumber) {
    const QByteArray corto = reciboBoletoPdf(muestra.contexto, muestra.numero, muestra.lineas.mid(0, 1), muestra.respuesta);
    const QByteArray largo = reciboBoletoPdf(muestra.contexto, muestra.numero, muestra.lineas, muestra.respuesta);
    lectura_pdf::Pdf a(corto);
    lectura_pdf::Pdf b(largo);
    ASSERT_TRUE(a.valido() && b.valido());
    // 226.77 points is 80 mm at 72 points per inch (80 / 25.4 × 72); the page's height follows its
    // content, so the full ticket is more than 30 points longer than the one-line one.
    EXPECT_NEAR(a.tamano().width(), 226.77, 0.5);
    EXPECT_GT(b.tamano().height(), a.tamano().height() + 30) << "more lines, a longer roll";
    EXPECT_FALSE(a.texto().contains(QStringLiteral("Sorteo(s):"))) << "a single set of draws has no headings";
    // The barcode check needs the zbarimg tool; without it the test is reported as skipped rather
    // than passed.
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed; the barcode was not scanned";
    // Scanning the full ticket's rendered image must give back exactly the ticket number.
    EXPECT_EQ(lectura_pdf::leerCode128(b.imagen()), std::optional<QString>(muestra.numero));
}

// The longest symbol words must show whole on the printed page: the text
// layer alone would hold them even when the drawing is cut at the cell.
TEST_F(Recibo, PdfTicketShowsLongSymbolWordsWhole) {
    for (const QString &simbolo : {QStringLiteral("Embarazada"), QStringLiteral("Carpintero")}) {
        // Each symbol is put alone on a one-line ticket with a 500 amount and two draws.
        const QList<CartItem> lineas = {{13, simbolo, 500, {1, 2}, {QStringLiteral("Matutino"), QStringLiteral("Noche")}}};
        QBuffer buffer;
        buffer.setData(reciboBoletoPdf(muestra.contexto, muestra.numero, lineas, muestra.respuesta));
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument documento;
        documento.load(&buffer);
        ASSERT_EQ(documento.status(), QPdfDocument::Status::Ready);
        // The symbol's index in the page text locates its last letter, whose selection box gives
        // that letter's place in points.
        const qsizetype i = documento.getAllText(0).text().indexOf(simbolo);
        ASSERT_GE(i, 0);
        // The last letter's box, in points, and the ink inside it.
        const QRectF letra =
            documento.getSelectionAtIndex(0, static_cast<int>(i + simbolo.size() - 1), 1).boundingRectangle();
        ASSERT_FALSE(letra.isEmpty());
        constexpr double dpi = 200;
        // At 200 dpi one point is 200/72 ≈ 2.78 pixels, so the 226.77-point width renders to about
        // 630 pixels.
        const QSize px = (documento.pagePointSize(0) * dpi / 72.0).toSize();
        // The render is painted over a white page so that any transparent pixel counts as white
        // rather than as ink.
        QImage pagina(px, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            QPainter p(&pagina);
            p.drawImage(0, 0, documento.render(0, px));
        }
        // The letter's box is scaled by the same factor and widened to whole pixels; pixels
        // outside the page are skipped and a gray level below 128 counts as ink.
        const QRect caja = QRectF(letra.topLeft() * dpi / 72.0, letra.size() * dpi / 72.0).toAlignedRect();
        int tinta = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x)
                if (pagina.rect().contains(x, y) && qGray(pagina.pixel(x, y)) < 128)
                    ++tinta;
        // More than 10 dark pixels in the box means the last letter was drawn.
        EXPECT_GT(tinta, 10) << simbolo.toStdString() << ": its last letter is not drawn";
    }
}

TEST_F(Recibo, PdfPrinterWithClientPhoneSavesThePdfAndOpensTheMessagingLink) {
    // With the PDF printer and a client phone, the ticket is saved in the downloads folder and the
    // messaging link opened, with no print dialog and no raw job.
    configurar({pdfVirtual}, pdfVirtual);
    muestra.contexto.clienteSeleccionado = Cliente{};
    muestra.contexto.clienteSeleccionado->telefono = QStringLiteral("+504 9999-8888");
    imprimir();

    const QString ruta = QStringLiteral("/descargas/Boleto_TKT-20250918-00060.pdf");
    ASSERT_EQ(escritorio->archivos.keys(), QStringList{ruta});
    EXPECT_TRUE(escritorio->archivos[ruta].startsWith("%PDF"));
    ASSERT_EQ(escritorio->abiertas.size(), 1);
    EXPECT_EQ(escritorio->abiertas[0].toString(QUrl::FullyEncoded),
              "https://web.whatsapp.com/send?phone=50499998888&text=Hola!%20Aqu%C3%AD%20est%C3%A1%20tu%20boleto%20"
              "TKT-20250918-00060");
    EXPECT_EQ(mensaje(), QStringLiteral("WhatsApp Web abierto. PDF guardado en:\n") + ruta);
    EXPECT_EQ(tipo(), BarraMensajes::Exito);
    EXPECT_TRUE(pdf->trabajos.isEmpty());
    EXPECT_TRUE(cruda->trabajos.isEmpty());
}

TEST_F(Recibo, MessagingShareFallsBackAndReportsItsOwnProblems) {
    struct Caso {
        const char *nombre;
        bool hayDescargas;
        bool puedeAbrir;
        std::optional<QString> fallaEscritura;
        QString archivo;  // empty: none saved
        bool enlace;
        QString mensaje;
    };
    // Without a downloads folder the file goes to the documents folder; when no link can be opened
    // the file is still saved but no link or message follows; a failed write shows "Error:" with
    // its text and opens nothing.
    const Caso casos[] = {
        {"sin descargas, documentos", false, true, std::nullopt, QStringLiteral("/documentos/Boleto_X-1.pdf"), true,
         QStringLiteral("WhatsApp Web abierto. PDF guardado en:\n/documentos/Boleto_X-1.pdf")},
        {"sin navegador", true, false, std::nullopt, QStringLiteral("/descargas/Boleto_X-1.pdf"), false, QString()},
        {"escritura fallida", true, true, QStringLiteral("disco lleno"), QString(), false,
         QStringLiteral("Error: disco lleno")},
    };
    configurar({pdfVirtual}, pdfVirtual);
    muestra.numero = QStringLiteral("X-1");
    muestra.contexto.clienteSeleccionado = Cliente{};
    muestra.contexto.clienteSeleccionado->telefono = QStringLiteral("9999-8888");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escritorio = std::make_shared<falsos::Escritorio>();
        ServicioEscritorio::fijar(escritorio);
        if (!c.hayDescargas)
            escritorio->descargas.reset();
        escritorio->puedeAbrir = c.puedeAbrir;
        escritorio->fallaEscritura = c.fallaEscritura;
        nav.mensajes()->ocultar();
        imprimir();
        EXPECT_EQ(escritorio->archivos.keys(), c.archivo.isEmpty() ? QStringList() : QStringList{c.archivo});
        EXPECT_EQ(escritorio->abiertas.size(), c.enlace ? 1 : 0);
        EXPECT_EQ(mensaje(), c.mensaje);
    }
    EXPECT_TRUE(pdf->trabajos.isEmpty());
}

TEST_F(Recibo, SavedFileNameCannotLeaveTheFolder) {
    configurar({pdfVirtual}, pdfVirtual);
    // The separators in the number become underscores, so the saved file lands directly in the
    // downloads folder.
    muestra.numero = QStringLiteral("../../Startup/TKT-1");
    muestra.contexto.clienteSeleccionado = Cliente{};
    muestra.contexto.clienteSeleccionado->telefono = QStringLiteral("99998888");
    imprimir();
    EXPECT_EQ(escritorio->archivos.keys(), QStringList{QStringLiteral("/descargas/Boleto_.._.._Startup_TKT-1.pdf")});
}

TEST_F(Recibo, ReceiptPrinterWithClientPrintsCopiesAndSharesNothing) {
    // The client's phone is used only on the PDF route: the receipt printer prints its one copy
    // and nothing is saved or opened.
    configurar({termica}, termica);
    muestra.contexto.clienteSeleccionado = Cliente{};
    muestra.contexto.clienteSeleccionado->telefono = QStringLiteral("99998888");
    imprimir();
    EXPECT_EQ(cruda->trabajos.size(), 1);
    EXPECT_TRUE(escritorio->archivos.isEmpty());
    EXPECT_TRUE(escritorio->abiertas.isEmpty());
}

TEST_F(Recibo, PdfLayoutFailureShowsTheOrangeMessage) {
    configurar({pdfVirtual}, pdfVirtual);
    // A layout failure is shown as a warning, not an error, and no print dialog opens.
    muestra.numero = QStringLiteral("TKT-€");  // not encodable as Code 128
    imprimir();
    EXPECT_TRUE(mensaje().startsWith(QStringLiteral("Error al procesar boleto: Exception: No se pudo crear el código de barras")))
        << mensaje().toStdString();
    EXPECT_EQ(tipo(), BarraMensajes::Aviso);
    EXPECT_TRUE(pdf->trabajos.isEmpty());
}

}  // namespace
