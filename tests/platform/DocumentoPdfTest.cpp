// PDF documents: page formats, the Roboto letter, the layout of rows,
// columns and boxes as drawn, and Code 128 barcodes that a scanner reads.
#include "LecturaPdf.h"

#include "platform/DocumentoPdf.h"
#include "platform/Falla.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace pdf;

namespace {

// Renders are taken at 144 dpi, so px(82) = 82 × 144 / 72 = 164; the cast truncates, so px(8.5) =
// 17.
constexpr double dpi = 144;  // 2 pixels per point
int px(double puntos) { return static_cast<int>(puntos * dpi / 72.0); }

QColor rojo() { return QColor(0xE5, 0x39, 0x35); }
QColor verde() { return QColor(0x43, 0xA0, 0x47); }
QColor azul() { return QColor(0x1E, 0x88, 0xE5); }

// A filled box of the given natural width (or the whole width) and height.
Elemento bloque(const QColor &color, double ancho, double alto) {
    Marco m;
    m.relleno = color;
    // A width of zero or less asks the box for the whole width its parent gives, while the inner
    // fixed cell gets max(ancho, 0) = 0 and only the spacer's height sizes it.
    m.anchoCompleto = ancho <= 0;
    return Elemento::caja(Elemento::fila({Celda::fija(std::max(ancho, 0.0), Elemento::espacio(alto))}), m);
}

// Colors match when red, green and blue each differ by less than 40, so antialiased or slightly
// shifted renderings still count; a channel off by exactly 40 fails.
bool parecido(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

TEST(DocumentoPdf, PageFormatsHaveTheirSizesAndRollsGrowWithTheContent) {
    struct Caso {
        const char *nombre;
        Pagina pagina;
        double ancho;
        double alto;  // for 100 pt of content
    };
    // Roll heights follow the content: 100 pt plus top and bottom margins, 100 + 16 = 116 for roll
    // 80 and 100 + 8 = 108 for roll 72, while the closing page and Letter keep their fixed
    // heights.
    const Caso casos[] = {
        {"rollo 80", paginaRollo80(), 226.77, 116},
        {"rollo 72", paginaRollo72(), 204.09, 108},
        {"cierre 80 x 150", paginaCierre80x150(), 226.77, 425.20},
        {"carta", paginaCarta(), 612, 792},
    };
    for (const auto &c : casos) {
        lectura_pdf::Pdf leido(generarPdf(c.pagina, Elemento::espacio(100)));
        ASSERT_TRUE(leido.valido()) << c.nombre;
        EXPECT_EQ(leido.paginas(), 1) << c.nombre;
        // The PDF writer keeps page sizes to whole points.
        EXPECT_NEAR(leido.tamano().width(), c.ancho, 0.5) << c.nombre;
        EXPECT_NEAR(leido.tamano().height(), c.alto, 0.5) << c.nombre;
    }
    // Letter's 72 pt margins leave a 612 − 144 = 468 pt text area, which the row and table tests
    // below rely on.
    EXPECT_NEAR(paginaRollo80().margenes.left(), 8, 1e-9);
    EXPECT_NEAR(paginaRollo72().margenes.top(), 4, 1e-9);
    EXPECT_NEAR(paginaCarta().margenes.bottom(), 72, 1e-9);

    // A fixed page keeps its size however tall the content is.
    lectura_pdf::Pdf largo(generarPdf(paginaCierre80x150(), Elemento::espacio(2000)));
    EXPECT_NEAR(largo.tamano().height(), 425.20, 0.5);
}

TEST(DocumentoPdf, TextIsWrittenInTheEmbeddedRobotoAndReadsBack) {
    // The strings carry non-ASCII letters and one bold line at 12 pt, so both the regular and the
    // bold faces must be embedded and the text must read back unchanged.
    const QByteArray bytes = generarPdf(
        paginaRollo80(), Elemento::columna({Elemento::texto(QStringLiteral("¡BUENA SUERTE! Año"), {10, false}),
                                            Elemento::texto(QStringLiteral("TOTAL: L.22.50"), {12, true})}));
    EXPECT_EQ(familiaPredeterminada(), "Roboto");
    EXPECT_TRUE(bytes.contains("Roboto-Regular"));
    EXPECT_TRUE(bytes.contains("Roboto-Bold"));
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "the letters travel inside the document";
    lectura_pdf::Pdf leido(bytes);
    EXPECT_TRUE(leido.texto().contains(QStringLiteral("¡BUENA SUERTE! Año")));
    EXPECT_TRUE(leido.texto().contains(QStringLiteral("TOTAL: L.22.50")));
}

TEST(DocumentoPdf, TextWrapsOnlyWhenItDoesNotFit) {
    const Elemento t = Elemento::texto(QStringLiteral("Sorteos Matutino 11:00, Vespertino 15:00 y Nocturno 21:00"), {9});
    // At 1000 pt the sentence keeps to one line, so its width is the natural width used below.
    const QSizeF suelto = medir(t, 1000);
    // Measuring at exactly the natural width is the boundary case: the text must not wrap there.
    const QSizeF justo = medir(t, suelto.width());
    const QSizeF estrecho = medir(t, suelto.width() / 2);
    EXPECT_GT(suelto.width(), 100);
    EXPECT_DOUBLE_EQ(justo.height(), suelto.height()) << "a text measured to fit stays on one line";
    // Half the width forces at least two lines; the 0.01 allowance absorbs rounding in the summed
    // line heights.
    EXPECT_GE(estrecho.height(), 2 * suelto.height() - 0.01);
    const double una = medir(Elemento::texto(QStringLiteral("A")), 100).height();
    // An explicit newline gives two lines, and the 1.9 to 2.2 range leaves room for line spacing
    // beyond twice one line.
    const double dos = medir(Elemento::texto(QStringLiteral("A\nB")), 100).height();
    EXPECT_GT(dos, 1.9 * una);
    EXPECT_LT(dos, 2.2 * una);
}

TEST(DocumentoPdf, RowsShareWhatFixedAndNaturalCellsLeave) {
    // Text area of the Letter page: 468 pt. Fixed 100, natural 60, then
    // shares 1:2 of the 308 left: 102.67 and 205.33.
    const Elemento fila = Elemento::fila({
        Celda::fija(100, bloque(rojo(), 0, 20)),
        Celda::natural(bloque(verde(), 60, 20)),
        Celda::parte(bloque(azul(), 0, 20), 1),
        Celda::parte(bloque(rojo(), 0, 20), 2),
    });
    lectura_pdf::Pdf leido(generarPdf(paginaCarta(), Elemento::columna({fila})));
    const QImage img = leido.imagen(0, dpi);
    // The row is 20 pt tall from the top margin at 72 pt, so its middle is 82 pt, pixel 164.
    const int y = px(72 + 10);
    const auto en = [&](double x) { return img.pixelColor(px(72 + x), y); };
    // Each cell is probed 2 pt inside its edges: red 0–100, green 100–160, blue 160–262.67, red
    // 262.67–468.
    EXPECT_TRUE(parecido(en(2), rojo()));
    EXPECT_TRUE(parecido(en(98), rojo()));
    EXPECT_TRUE(parecido(en(102), verde()));
    EXPECT_TRUE(parecido(en(158), verde()));
    EXPECT_TRUE(parecido(en(162), azul()));
    EXPECT_TRUE(parecido(en(260), azul()));
    EXPECT_TRUE(parecido(en(266), rojo()));
    EXPECT_TRUE(parecido(en(466), rojo()));
    EXPECT_TRUE(parecido(img.pixelColor(px(72 + 470), y), Qt::white)) << "nothing beyond the text area";
}

TEST(DocumentoPdf, ColumnPlacesChildrenByTheirOwnAlignmentElseItsOwn) {
    // Roll 80: text area from 8 to 218.77 pt; each block is 20 x 10 pt.
    const Elemento col = Elemento::columna({
        bloque(rojo(), 20, 10),
        bloque(verde(), 20, 10).alineado(Alineacion::izquierda),
        bloque(azul(), 20, 10).alineado(Alineacion::derecha),
    });
    lectura_pdf::Pdf leido(generarPdf(paginaRollo80(), col));
    const QImage img = leido.imagen(0, dpi);
    // The page is symmetric, so its centre, 113.39 pt, is also the text area's; the unaligned red
    // block spans about 103.4–123.4, so centre − 15 = 98.4 falls outside it.
    const double centro = 226.77 / 2;
    EXPECT_TRUE(parecido(img.pixelColor(px(centro), px(8 + 5)), rojo()));
    EXPECT_TRUE(parecido(img.pixelColor(px(centro - 15), px(8 + 5)), Qt::white));
    // The green block sits on the second 10 pt band (18–28 pt) against the left edge at 8, so x =
    // 9 is inside and x = 30 is past its 28 pt end.
    EXPECT_TRUE(parecido(img.pixelColor(px(9), px(18 + 5)), verde()));
    EXPECT_TRUE(parecido(img.pixelColor(px(30), px(18 + 5)), Qt::white));
    // The blue block sits on the third band (28–38 pt) against the right edge 218.77, spanning
    // 198.77–218.77.
    EXPECT_TRUE(parecido(img.pixelColor(px(217), px(28 + 5)), azul()));
    EXPECT_TRUE(parecido(img.pixelColor(px(196), px(28 + 5)), Qt::white));
    // Three 10 pt blocks give 30 pt of content, plus 16 pt of roll margins.
    EXPECT_NEAR(leido.tamano().height(), 30 + 16, 0.5);
}

TEST(DocumentoPdf, BoxesDrawBorderFillAndRoundedCornersAroundTheirInnerMargins) {
    Marco m;
    m.borde = 2;
    m.colorBorde = azul();
    m.relleno = verde();
    m.radio = 8;
    m.margenH = 10;
    m.margenV = 6;
    m.anchoCompleto = true;
    const Elemento caja = Elemento::caja(Elemento::espacio(20), m);
    // Height = content 20 + 2 × (inner margin 6 + border 2) = 36.
    EXPECT_DOUBLE_EQ(medir(caja, 200).height(), 20 + 2 * (6 + 2));
    lectura_pdf::Pdf leido(generarPdf(paginaRollo80(), caja));
    const QImage img = leido.imagen(0, dpi);
    // The box spans 8..218.77 x 8..44 pt.
    EXPECT_TRUE(parecido(img.pixelColor(px(100), px(9)), azul())) << "top border";
    EXPECT_TRUE(parecido(img.pixelColor(px(100), px(26)), verde())) << "fill";
    EXPECT_TRUE(parecido(img.pixelColor(px(9), px(26)), azul())) << "left border";
    // The point (8.5, 8.5) lies outside the arc of the 8 pt radius, so the corner leaves it
    // unpainted.
    EXPECT_TRUE(parecido(img.pixelColor(px(8.5), px(8.5)), Qt::white)) << "rounded corner";
    EXPECT_NEAR(leido.tamano().height(), 36 + 16, 0.5);
}

TEST(DocumentoPdf, RuleLiesInTheMiddleOfItsHeight) {
    // The rule is 2 pt thick within a 20 pt height, so its line is centred at 8 + 10 = 18 pt,
    // while 8 + 4 = 12 pt stays white.
    const Elemento col = Elemento::columna({Elemento::regla(2, rojo(), 20), Elemento::espacio(5)});
    lectura_pdf::Pdf leido(generarPdf(paginaRollo80(), col));
    const QImage img = leido.imagen(0, dpi);
    EXPECT_TRUE(parecido(img.pixelColor(px(100), px(8 + 10)), rojo()));
    EXPECT_TRUE(parecido(img.pixelColor(px(100), px(8 + 4)), Qt::white));
    EXPECT_TRUE(parecido(img.pixelColor(px(9), px(8 + 10)), rojo())) << "across the whole width";
    // Rule height 20 plus the 5 pt spacer gives 25 pt, plus 16 pt of margins.
    EXPECT_NEAR(leido.tamano().height(), 25 + 16, 0.5);
}

TEST(DocumentoPdf, Code128BarcodeSpansTheWidthAndScansAsItsData) {
    const QString datos = QStringLiteral("CIERRE-2-1892025");
    lectura_pdf::Pdf leido(generarPdf(paginaCierre80x150(), Elemento::columna({Elemento::codigoBarras128(datos, 25)})));
    const QImage img = leido.imagen(0, 300);
    // 300 dpi gives the scanner enough pixels per bar; the scan row is 12 pt into the 25 pt bar
    // below the 8 pt top margin, 20 × 300 / 72 = 83.
    const int y = static_cast<int>((8 + 12) * 300 / 72.0);
    int izquierda = -1;
    int derecha = -1;
    for (int x = 0; x < img.width(); ++x) {
        // The first and last dark pixels (gray below 128) give the bar's outer edges, which must
        // meet the text area's edges at 8 and 218.77 pt within 1 pt.
        if (qGray(img.pixel(x, y)) < 128) {
            if (izquierda < 0)
                izquierda = x;
            derecha = x;
        }
    }
    EXPECT_NEAR(izquierda * 72.0 / 300, 8, 1);
    EXPECT_NEAR(derecha * 72.0 / 300, 226.77 - 8, 1);
    EXPECT_TRUE(leido.texto().trimmed().isEmpty()) << "no human-readable text";
    // The layout checks above have already run when the scan is skipped for lack of zbarimg.
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed; the barcode was not scanned";
    EXPECT_EQ(lectura_pdf::leerCode128(img), std::optional<QString>(datos));
}

TEST(DocumentoPdf, BarcodeOfDataOutsideCode128Raises) {
    try {
        // The euro sign lies outside the Code 128 character set, so building the barcode must
        // throw servidor::Falla before any PDF is made.
        Elemento::codigoBarras128(QStringLiteral("€"), 30);
        FAIL() << "no failure";
    } catch (const servidor::Falla &f) {
        EXPECT_TRUE(f.texto().startsWith(QStringLiteral("Exception: No se pudo crear el código de barras")));
    }
}

}  // namespace

namespace {

// A table of `n` body rows under a header, each row "Fila i" and "x".
Elemento tablaDe(int n) {
    // The row cells are 12 pt text; the table arguments 1 and 8 are the ones the column-width test
    // below counts as 1 pt of rules and 8 pt of cell margin per side.
    QList<QList<Elemento>> filas{{Elemento::texto(QStringLiteral("Encabezado"), {12, true}), Elemento::texto(QStringLiteral("B"))}};
    for (int i = 1; i <= n; ++i)
        filas.append({Elemento::texto(QStringLiteral("Fila %1").arg(i), {12}), Elemento::texto(QStringLiteral("x"), {12})});
    return Elemento::tabla(filas, 1, 8);
}

}  // namespace

TEST(DocumentoPdf, ContentTallerThanItsPageContinuesOnFurtherPages) {
    struct Caso {
        const char *nombre;
        Elemento contenido;
        int paginas;  // 0: more than one
    };
    // Three 400 pt blocks cannot share Letter's 792 − 144 = 648 pt text height, so each takes its
    // own page, while a single 2000 pt block is not split and stays on one page.
    const Caso casos[] = {
        {"tabla que cabe", Elemento::columna({Elemento::texto(QStringLiteral("Título")), tablaDe(5)}), 1},
        {"tabla larga", Elemento::columna({Elemento::texto(QStringLiteral("Título")), tablaDe(80)}), 0},
        {"bloques", Elemento::columna({Elemento::espacio(400), Elemento::espacio(400), Elemento::espacio(400)}), 3},
        {"un bloque que no se corta", Elemento::espacio(2000), 1},
    };
    for (const auto &c : casos) {
        // Unlike generarPdf, generarPaginas breaks content across pages of the fixed format.
        lectura_pdf::Pdf leido(generarPaginas(paginaCarta(), c.contenido));
        ASSERT_TRUE(leido.valido()) << c.nombre;
        if (c.paginas)
            EXPECT_EQ(leido.paginas(), c.paginas) << c.nombre;
        else
            EXPECT_GT(leido.paginas(), 1) << c.nombre;
        for (int p = 0; p < leido.paginas(); ++p)
            EXPECT_NEAR(leido.tamano(p).height(), 792, 0.5) << c.nombre;
    }

    // Every row once, the header on every page, nothing past the bottom margin.
    lectura_pdf::Pdf leido(generarPaginas(paginaCarta(), Elemento::columna({Elemento::texto(QStringLiteral("Título")), tablaDe(80)})));
    int filas = 0;
    for (int p = 0; p < leido.paginas(); ++p) {
        // Read back without blanks: the reader may break words of this face.
        const QString t = leido.texto(p).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(t.contains("Encabezado")) << p;
        EXPECT_EQ(t.contains(QStringLiteral("Título")), p == 0) << p;
        // The trailing "x" keeps "Fila1x" from matching inside "Fila10x"; a row printed on two
        // pages would push the count past 80.
        for (int i = 1; i <= 80; ++i)
            filas += t.contains(QStringLiteral("Fila%1x").arg(i)) ? 1 : 0;
        // At 72 dpi one pixel is one point; the bottom margin starts at 792 − 72 = 720, and rows
        // from 722 on leave 2 pt of tolerance.
        const QImage img = leido.imagen(p, 72);
        for (int y = 722; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << p << " " << x << "," << y;
    }
    EXPECT_EQ(filas, 80);
}

TEST(DocumentoPdf, TableColumnsShareTheWidthByTheirWidestCellAndAreRuled) {
    // Two columns whose widest cells (with margins) stand 3 to 1.
    const QString ancho = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    // Each column's weight is its widest cell's measured width plus 2 × 8 pt of cell margin.
    const double wa = medir(Elemento::texto(ancho, {12}), 1000).width() + 16;
    const double wb = medir(Elemento::texto(QStringLiteral("MMMMMMMMMM"), {12}), 1000).width() + 16;
    const Elemento t = Elemento::tabla({{Elemento::texto(ancho, {12}), Elemento::texto(QStringLiteral("MMMMMMMMMM"), {12})}}, 1, 8);
    lectura_pdf::Pdf leido(generarPaginas(paginaCarta(), t));
    const QImage img = leido.imagen(0, dpi);
    // The line between the columns stands where the shares put it.
    const double x = 72 + 0.5 + (468 - 1) * wa / (wa + wb);
    const int y = px(72 + 10);
    bool linea = false;
    // A ±2 pixel window tolerates rounding of the rule's position; lightness below 100 counts as a
    // drawn line.
    for (int dx = -2; dx <= 2; ++dx)
        linea = linea || img.pixelColor(px(x) + dx, y).lightness() < 100;
    EXPECT_TRUE(linea) << "rule between the columns at " << x;
    EXPECT_LT(img.pixelColor(px(72.5), y).lightness(), 100) << "left border";
    // The right border's centre is 540 − 0.5 pt; one pixel to the left keeps the probe inside the
    // stroke.
    EXPECT_LT(img.pixelColor(px(540 - 0.5) - 1, y).lightness(), 100) << "right border";
}
