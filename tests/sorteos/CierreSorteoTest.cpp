// The closing documents: page size, texts and the barcode a scanner reads.
#include "../platform/LecturaPdf.h"
#include "Apoyo.h"

#include "sorteos/CierreSorteo.h"

using namespace apoyo;

namespace {

// Closing figures for both page tests; ganancia is montoVendido minus montoPremios, 4850.5 - 2800
// = 2050.5, and each shows on the page as L4850.50, L2800.00 and L2050.50.
DatosCierreSorteo datos() {
    DatosCierreSorteo d;
    d.puntoVentaNombre = QStringLiteral("Punto Central");
    d.puntoVentaCodigo = QStringLiteral("PV00001");
    d.puntoVentaDireccion = QStringLiteral("Barrio El Centro");
    d.montoVendido = 4850.5;
    d.montoPremios = 2800;
    d.ganancia = 2050.5;
    d.idApertura = 18;
    return d;
}

// Strips every whitespace character so the checks do not hang on how the PDF text breaks lines or
// spaces words: "CIERRE DE SORTEO" reads "CIERREDESORTEO".
QString sinBlancos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

TEST(CierreSorteo, BarcodeDataJoinsDayMonthAndYearWithoutZeros) {
    // Day, month and year join without padding: 5 March 2026 gives 5, 3 and 2026, so "532026",
    // while 15 December gives "15122026".
    EXPECT_EQ(cierre::codigoCierre(2, QDate(2026, 3, 5)), "CIERRE-2-532026");
    EXPECT_EQ(cierre::codigoCierre(1, QDate(2026, 12, 15)), "CIERRE-1-15122026");
    EXPECT_EQ(cierre::codigoReimpresion(40, QDateTime::fromMSecsSinceEpoch(1765650000123)), "REIMP-40-1765650000123");
    EXPECT_EQ(cierre::monto(1500.5), "L1500.50");
    // Amounts take the L prefix and two decimals, rounding 12345.678 to 12345.68.
    EXPECT_EQ(cierre::monto(12345.678), "L12345.68");
}

TEST(CierreSorteo, NewClosingPageShowsItsFiguresAndScansBack) {
    // The second registrable draw, with 7 and "+1" as its numbers; the barcode below carries 2 and
    // the job name carries Tarde.
    const cierre::FormularioCierre f{sorteosRegistrables().at(1), QDate(2026, 3, 5), QStringLiteral("7"),
                                     QStringLiteral("+1")};
    const QDateTime momento = QDateTime::fromMSecsSinceEpoch(1765650000123);
    lectura_pdf::Pdf pdf(cierre::documentoCierreSorteo(datos(), f, momento));
    ASSERT_TRUE(pdf.valido());
    EXPECT_EQ(pdf.paginas(), 1);
    // At 72 points to the inch, 226.77 by 425.20 points is an 80 by 150 mm page.
    EXPECT_NEAR(pdf.tamano().width(), 226.77, 0.5);
    EXPECT_NEAR(pdf.tamano().height(), 425.20, 0.5);
    const QString texto = sinBlancos(pdf.texto());
    // With blanks gone, the typed 7 reads as "07" followed by the extra "+1".
    for (const QString &t : {QStringLiteral("CIERREDESORTEO"), QStringLiteral("N°:123"),
                             QStringLiteral("Fecha:05/03/2026Hora:") + momento.toString(QStringLiteral("HH:mm")),
                             QStringLiteral("07++1"), QStringLiteral("L4850.50"), QStringLiteral("L2800.00"),
                             QStringLiteral("L2050.50"), QStringLiteral("Saldoencaja:L0.00"),
                             QStringLiteral("Conserveestedocumento"), QStringLiteral("Código:PV00001")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in " << texto.toStdString();
    EXPECT_EQ(cierre::trabajoCierre(f), "Cierre_Sorteo_Tarde_7");
    // Without zbarimg the barcode is not read and the test is skipped, after the text checks above
    // have already run.
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    EXPECT_EQ(lectura_pdf::leerCode128(pdf.imagen(0, 300)), QStringLiteral("CIERRE-2-532026"));
}

TEST(CierreSorteo, ReprintPageCarriesItsMarksAndScansBack) {
    // A draw record in the shape the server sends, registered at 11:08 on 13 December.
    const SorteoRealizado s = SorteoRealizado::fromJson(json(
        R"({"id": 39, "sorteo_id": 1, "numero_ganador": 7, "fecha_sorteo": "2026-12-13", "fecha_registro": "2026-12-13 11:08:02",
            "sorteo_nombre": "Mañana"})"));
    const QDateTime momento(QDate(2026, 12, 14), QTime(9, 30));
    lectura_pdf::Pdf pdf(cierre::documentoCierreReimpresion(datos(), s, momento));
    ASSERT_TRUE(pdf.valido());
    EXPECT_NEAR(pdf.tamano().width(), 226.77, 0.5);
    EXPECT_NEAR(pdf.tamano().height(), 425.20, 0.5);
    const QString texto = sinBlancos(pdf.texto());
    for (const QString &t : {QStringLiteral("***REIMPRESIÓN***"), QStringLiteral("N°:39"),
                             QStringLiteral("Fechaoriginal:13/12/2026"), QStringLiteral("Horaregistro:11:08"),
                             QStringLiteral("Reimpreso:14/12/202609:30"), QStringLiteral("07+Monto"),
                             QStringLiteral("Documentoreimpreso-Conserveeloriginal")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in " << texto.toStdString();
    // The job name takes the draw's name and its winning number.
    EXPECT_EQ(cierre::trabajoReimpresion(s), "Cierre_Reimp_Mañana_7");
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // The reprint barcode carries id 39 and the reprint moment, not the registration time.
    EXPECT_EQ(lectura_pdf::leerCode128(pdf.imagen(0, 300)), cierre::codigoReimpresion(39, momento));
}
