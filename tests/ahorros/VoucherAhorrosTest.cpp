// The printed savings history: receipt bytes, lines, printer choice, PDF, and
// the "Imprimir" of both savings screens with stand-in printers.
#include "Accesibilidad.h"
#include "Capturas.h"
#include "ApoyoAhorros.h"
#include "ventas/EscPosDatos.h"
#include "ventas/ReciboFalsos.h"

#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "ahorros/AhorroIndividualScreen.h"
#include "ahorros/AhorroRegistros.h"
#include "ahorros/VoucherAhorros.h"
#include "platform/Preferencias.h"
#include "platform/Falla.h"
#include "shell/Rutas.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

using namespace apoyo;
using ahorros::DatosVoucher;
using servidor::Json;

namespace {

// The same moment the savings fixture uses, so vouchers built here and vouchers built by the
// screens carry one printed date, and the private-queue test can compare the screen's bytes with
// bytesVoucher output.
const QDateTime hoy = hoyAhorros;

// Builds the sample voucher for one form. The weekly records mix number and string weeks and
// amounts, carry a date-time form of the dates and come out of week order (5, 12, 10). The
// independent records carry ids and the amounts 50, "1234.5" and 0.
DatosVoucher datos(DatosVoucher::Forma forma) {
    DatosVoucher d;
    d.forma = forma;
    d.vendedor = QStringLiteral("Kiosco Río");
    d.anio = 2026;
    d.ahorroSemanal = 75.5;
    d.fecha = hoy;
    // Only the weekly form gets week records; every other form takes the independent list.
    if (forma == DatosVoucher::Forma::semanal)
        d.registros = Json::parse(R"([
            {"semana": 5, "fecha_inicio": "2026-03-03", "fecha_fin": "2026-03-09", "monto_ahorro": 150},
            {"semana": "12", "fecha_inicio": "2026-03-17", "fecha_fin": "2026-03-23", "monto_ahorro": "1250"},
            {"semana": 10, "fecha_inicio": "2026-03-10 00:00:00", "fecha_fin": "2026-03-16 23:59:59", "monto_ahorro": "0.50"}])");
    else
        d.registros = Json::parse(R"([
            {"id": 1, "fecha_inicio": "2026-01-06", "fecha_fin": "2026-01-12", "monto_ahorro": 50},
            {"id": 2, "fecha_inicio": "2026-01-13", "fecha_fin": "2026-01-19", "monto_ahorro": "1234.5"},
            {"id": 3, "fecha_inicio": "2026-01-20", "fecha_fin": "2026-01-26", "monto_ahorro": 0}])");
    return d;
}

// Stand-in printers and an empty preference store, for the life of a test.
struct Impresoras {
    Impresoras() {
        Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
        ServicioImpresionCruda::fijar(cruda);
        ServicioImpresionPdf::fijar(pdf);
    }
    ~Impresoras() {
        ServicioImpresionCruda::fijar(nullptr);
        ServicioImpresionPdf::fijar(nullptr);
    }
    // Clears every stored preference first. With nullopt no saved printer remains, and the choice
    // falls back to the installed list alone.
    void preferir(const std::optional<QString> &nombre) {
        Preferencias p;
        p.vaciar();
        if (nombre)
            p.escribirTexto(clavesPreferencia::impresoraBoletos, *nombre);
    }
    // The temporary folder holds the preferences file and is removed along with the object.
    QTemporaryDir carpeta;
    std::shared_ptr<falsos::ImpresoraCruda> cruda = std::make_shared<falsos::ImpresoraCruda>();
    std::shared_ptr<falsos::ImpresoraPdf> pdf = std::make_shared<falsos::ImpresoraPdf>();
};

}  // namespace

// Both golden files are built from this file's datos(), so changing any sample record, the vendor,
// the year or the weekly amount changes the expected bytes. The bytes are compared through
// escpos_datos::legible, so a mismatch is reported as readable text and not as raw bytes.
TEST(VoucherAhorros, ReceiptBytesOfBothFormsMatchTheGoldenFiles) {
    struct Caso {
        DatosVoucher::Forma forma;
        const char *archivo;
    } casos[] = {
        {DatosVoucher::Forma::semanal, "voucher_ahorros_semanal.escpos"},
        {DatosVoucher::Forma::independiente, "voucher_ahorros_independiente.escpos"},
    };
    for (const auto &c : casos) {
        const QByteArray esperado = escpos_datos::leerGolden(QString::fromLatin1(c.archivo));
        // An empty or unreadable golden file stops the test here instead of being compared against
        // nothing.
        ASSERT_FALSE(esperado.isEmpty()) << c.archivo;
        const QByteArray bytes = ahorros::bytesVoucher(datos(c.forma));
        EXPECT_EQ(escpos_datos::legible(bytes).toStdString(), escpos_datos::legible(esperado).toStdString()) << c.archivo;
    }
}

// Each case parses one record and checks the exact line it gives. The position and week fields
// grow for 100 and S1000 instead of being cut. String and number amounts both print after L with
// two decimals ("1234.5" gives L1234.50, "123456.789" gives L123456.79). A negative amount keeps
// its sign, and each date shows only its day and month.
TEST(VoucherAhorros, RecordLinesPadWithoutCutting) {
    struct Caso {
        DatosVoucher::Forma forma;
        int posicion;
        const char *registro;
        const char *linea;
    } casos[] = {
        {DatosVoucher::Forma::independiente, 1,
         R"({"fecha_inicio": "2026-01-06", "fecha_fin": "2026-01-12", "monto_ahorro": 50})", " 1 06/01-12/01       L50.00"},
        {DatosVoucher::Forma::independiente, 10,
         R"({"fecha_inicio": "2026-01-06", "fecha_fin": "2026-01-12", "monto_ahorro": "1234.5"})",
         "10 06/01-12/01      L1234.50"},
        {DatosVoucher::Forma::independiente, 100,
         R"({"fecha_inicio": "2026-12-29", "fecha_fin": "2027-01-04", "monto_ahorro": "123456.789"})",
         "100 29/12-04/01      L123456.79"},
        {DatosVoucher::Forma::semanal, 1,
         R"({"semana": 5, "fecha_inicio": "2026-03-03", "fecha_fin": "2026-03-09", "monto_ahorro": 150})",
         " 1 S5   03/03-09/03   L150.00"},
        {DatosVoucher::Forma::semanal, 10,
         R"({"semana": "52", "fecha_inicio": "2026-12-21", "fecha_fin": "2026-12-27", "monto_ahorro": 1250})",
         "10 S52  21/12-27/12   L1250.00"},
        {DatosVoucher::Forma::semanal, 100,
         R"({"semana": 1000, "fecha_inicio": "2026-12-21", "fecha_fin": "2026-12-27", "monto_ahorro": -5})",
         "100 S1000 21/12-27/12    L-5.00"},
    };
    // lineaVoucher takes the form and position directly, so these lines do not depend on how
    // bytesVoucher numbers the records.
    for (const auto &c : casos) {
        const QString l = ahorros::lineaVoucher(c.forma, c.posicion, Json::parse(c.registro));
        EXPECT_EQ(l.toStdString(), c.linea) << c.registro;
    }
    // Usual widths: 27 and 29 characters; one more for a four-digit amount.
    EXPECT_EQ(ahorros::lineaVoucher(DatosVoucher::Forma::independiente, 1, datos(DatosVoucher::Forma::independiente).registros[0]).size(), 27);
    EXPECT_EQ(ahorros::lineaVoucher(DatosVoucher::Forma::semanal, 1, datos(DatosVoucher::Forma::semanal).registros[0]).size(), 29);
    // Weekly record 1 has the amount "1250". L1250.00 is one character longer than record 0's
    // L150.00, so this line grows from 29 to 30 characters.
    EXPECT_EQ(ahorros::lineaVoucher(DatosVoucher::Forma::semanal, 2, datos(DatosVoucher::Forma::semanal).registros[1]).size(), 30);

    // These records have a non-numeric amount, no amount at all, and a start date not written as
    // year-month-day. Each must throw servidor::Falla rather than produce a line.
    for (const char *malo : {R"({"fecha_inicio": "2026-01-06", "fecha_fin": "2026-01-12", "monto_ahorro": "x"})",
                             R"({"fecha_inicio": "2026-01-06", "fecha_fin": "2026-01-12"})",
                             R"({"fecha_inicio": "06/01/2026", "fecha_fin": "2026-01-12", "monto_ahorro": 1})"})
        EXPECT_THROW(ahorros::lineaVoucher(DatosVoucher::Forma::independiente, 1, Json::parse(malo)), servidor::Falla) << malo;
    // Cents: 0.1 + 0.2 is 0.30.
    EXPECT_EQ(ahorros::totalVoucher(Json::parse(R"([{"monto_ahorro": 0.1}, {"monto_ahorro": "0.2"}])")), 30);
}

// Printer choice of each form, through the whole print.
TEST(VoucherAhorros, PrinterChoiceOfEachFormAndWhatIsPrinted) {
    // One PDF printer name, used in several cases to test the PDF path and its position in the
    // list.
    const QString pdf = QStringLiteral("Microsoft Print to PDF");
    struct Caso {
        const char *nombre;
        DatosVoucher::Forma forma;
        std::optional<QString> preferida;
        QStringList lista;
        QString cruda;  // the raw job's printer; empty: none
        bool esPdf;
        QString falla;
    };
    using F = DatosVoucher::Forma;
    // The independent form uses the saved printer only when it is installed. Otherwise it takes a
    // name containing pos or thermal (in any case), then the first listed name. A name containing
    // pdf sends the job to the PDF path, even when it also contains pos. The weekly form prefers
    // other receipt names over a name the independent form would fall back to, puts a non-PDF name
    // before a PDF one, and reports no printers with a longer message.
    const Caso casos[] = {
        {"saved and installed, no keyword", F::independiente, QStringLiteral("Oficina"), {QStringLiteral("POS-80"), QStringLiteral("Oficina")},
         QStringLiteral("Oficina"), false, {}},
        {"pdf first, pos second", F::independiente, std::nullopt, {pdf, QStringLiteral("EPSON pos")}, QStringLiteral("EPSON pos"), false, {}},
        {"a single PDF in capitals", F::independiente, std::nullopt, {QStringLiteral("CUTE PDF")}, {}, true, {}},
        {"saved gone, no receipt printer", F::independiente, QStringLiteral("Vieja"), {QStringLiteral("Fax"), QStringLiteral("HP")},
         QStringLiteral("Fax"), false, {}},
        {"only thermal or pos count", F::independiente, std::nullopt,
         {QStringLiteral("Fax"), QStringLiteral("CUSTOM TG2480"), QStringLiteral("XP Thermal")}, QStringLiteral("XP Thermal"), false, {}},
        {"pos printer named pdf", F::independiente, std::nullopt, {QStringLiteral("Fax"), QStringLiteral("POS PDF")}, {}, true, {}},
        {"no printers", F::independiente, std::nullopt, {}, {}, false, QStringLiteral("Exception: No se encontraron impresoras")},
        {"weekly: receipt keywords", F::semanal, std::nullopt,
         {QStringLiteral("Fax"), QStringLiteral("CUSTOM TG2480"), QStringLiteral("XP Thermal")}, QStringLiteral("CUSTOM TG2480"), false, {}},
        {"weekly: office before PDF", F::semanal, std::nullopt, {QStringLiteral("Oficina"), pdf}, QStringLiteral("Oficina"), false, {}},
        {"weekly: only a PDF", F::semanal, std::nullopt, {pdf}, {}, true, {}},
        {"weekly: saved gone", F::semanal, QStringLiteral("Vieja"), {QStringLiteral("Fax"), QStringLiteral("Epson P3L")},
         QStringLiteral("Epson P3L"), false, {}},
        {"weekly: no printers", F::semanal, std::nullopt, {}, {}, false,
         QStringLiteral("Exception: No se encontraron impresoras instaladas")},
    };
    // A fresh Impresoras for each case, so preferences and job lists start empty. It is destroyed
    // at the end of each iteration, after a continue as well.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Impresoras imp;
        imp.preferir(c.preferida);
        imp.cruda->lista = c.lista;
        QWidget padre;
        // A non-empty falla means the print must fail with exactly this text and send no raw job.
        if (!c.falla.isEmpty()) {
            EXPECT_EQ(textoFalla(ahorros::imprimirVoucher(&padre, datos(c.forma))), c.falla);
            EXPECT_TRUE(imp.cruda->trabajos.isEmpty());
            continue;
        }
        const auto r = esperar(ahorros::imprimirVoucher(&padre, datos(c.forma)));
        EXPECT_EQ(r == ahorros::VoucherImpreso::pdf, c.esPdf);
        if (c.esPdf) {
            EXPECT_TRUE(imp.cruda->trabajos.isEmpty());
            ASSERT_EQ(imp.pdf->trabajos.size(), 1);
            // The job name is Historial_Ahorros_, then the vendor, an underscore and the year, all
            // taken from datos().
            EXPECT_EQ(imp.pdf->trabajos[0].trabajo, "Historial_Ahorros_Kiosco Río_2026");
            EXPECT_TRUE(imp.pdf->trabajos[0].pdf.startsWith("%PDF"));
            // The parent widget handed to imprimirVoucher reaches the PDF job unchanged.
            EXPECT_EQ(imp.pdf->trabajos[0].padre.data(), &padre);
        } else {
            EXPECT_TRUE(imp.pdf->trabajos.isEmpty());
            ASSERT_EQ(imp.cruda->trabajos.size(), 1);
            EXPECT_EQ(imp.cruda->trabajos[0].impresora, c.cruda);
            // The raw job carries exactly the bytes of bytesVoucher, so choosing a printer never
            // changes the content.
            EXPECT_EQ(imp.cruda->trabajos[0].datos, ahorros::bytesVoucher(datos(c.forma)));
        }
    }
    // A refused job and an unreadable record fail; the latter before any byte goes.
    Impresoras imp;
    // One installed receipt printer whose only answer is a refusal, so the first job sent is
    // rejected.
    imp.cruda->lista = {QStringLiteral("POS-80")};
    imp.cruda->respuestas = {false};
    // A null parent is accepted; the refusal surfaces as the failure text.
    EXPECT_EQ(textoFalla(ahorros::imprimirVoucher(nullptr, datos(F::independiente))), "Exception: Fallo al imprimir");
    // Record 1 gets an unreadable amount, so building the voucher fails with a FormatException.
    DatosVoucher malo = datos(F::independiente);
    malo.registros[1]["monto_ahorro"] = "n/d";
    EXPECT_TRUE(textoFalla(ahorros::imprimirVoucher(nullptr, malo)).startsWith("FormatException"));
    // Only the refused job from before is recorded, so the bad record reached no printer.
    EXPECT_EQ(imp.cruda->trabajos.size(), 1);
}

namespace {

class ImprimirDesdePantalla : public ConAhorros {
protected:
    void SetUp() override {
        ConAhorros::SetUp();
        imp = std::make_unique<Impresoras>();
    }
    void TearDown() override {
        imp.reset();
        ConAhorros::TearDown();
    }
    // Opens the independent detail screen through Rutas with the same vendor name, weekly amount
    // and year as datos(). It waits up to 8 seconds for the summary to arrive and loading to end,
    // because the Imprimir button depends on the loaded records.
    AhorroIndependienteDetalleScreen *abrirDetalle(const UserModel &u = usuarioDe("vendedor", 5)) {
        auto *p = static_cast<AhorroIndependienteDetalleScreen *>(
            Rutas::ahorroIndependienteDetalleScreen(u, 30, "Kiosco Río", 75.5, 2026));
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->resumen().has_value() && !p->cargando(); }, 8000));
        return p;
    }
    // Clicks the screen's Imprimir button and waits for the preview dialog. When the button is
    // missing, it records a failure and returns nullptr, so callers ASSERT on the result.
    QDialog *abrirPreview(QWidget *p) {
        auto *b = porNombre<QPushButton>(p, "Imprimir");
        EXPECT_NE(b, nullptr);
        if (!b)
            return nullptr;
        b->click();
        return esperarDialogo("previewVoucher");
    }
    std::unique_ptr<Impresoras> imp;
};

}  // namespace

// Fax and POS-80 are installed with no saved choice, so the print must go to the name containing
// pos.
TEST_F(ImprimirDesdePantalla, IndependentDetailPrintsItsRecordsAfterThePreview) {
    imp->cruda->lista = {QStringLiteral("Fax"), QStringLiteral("POS-80")};
    auto *p = abrirDetalle();
    QDialog *d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    // The preview opens at a fixed 400 by 600 size.
    EXPECT_EQ(d->size(), QSize(400, 600));
    EXPECT_EQ(d->findChild<QLabel *>("totalAhorrado")->text(), "L285.50");
    QStringList montos;
    for (auto *l : d->findChildren<QLabel *>("montoVoucher"))
        montos << l->text();
    // The preview's total is the sum of these amounts: 100.00 + 100.00 + 85.50 = 285.50.
    EXPECT_EQ(montos, (QStringList{"L100.00", "L100.00", "L85.50"}));
    capturas::widget(d, "preview_voucher_independiente");

    // Cancelling prints nothing.
    pulsar(d, "Cancelar");
    // Waits until the cancelled preview has gone before checking that nothing was printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nav->findChild<QDialog *>("previewVoucher"); }, 3000));
    EXPECT_TRUE(imp->cruda->trabajos.isEmpty());

    // After a cancel, the preview can be opened again and prints.
    d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    pulsar(d, "Imprimir");
    ASSERT_TRUE(esperarBarra("Voucher impreso correctamente"));
    ASSERT_EQ(imp->cruda->trabajos.size(), 1);
    EXPECT_EQ(imp->cruda->trabajos[0].impresora, "POS-80");
    const QString texto = escpos_datos::legible(imp->cruda->trabajos[0].datos);
    // The third loaded record appears with position 3 and its day/month period in the bytes sent
    // to the printer.
    EXPECT_TRUE(texto.contains(" 3 17/11-23/11       L85.50")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("L285.50"));
    EXPECT_TRUE(texto.contains("Fecha: 14/12/2026 10:00"));

    // A failure reads in red after "Error al imprimir: ".
    imp->cruda->lista.clear();
    // With no printers left, the next print fails with the same "no printers" text imprimirVoucher
    // gives directly.
    d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    pulsar(d, "Imprimir");
    ASSERT_TRUE(esperarBarra("Error al imprimir: Exception: No se encontraron impresoras"));
    // The failure is shown as an error-type message, not as a success.
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
}

// The only installed printer has pdf in its name, so the print takes the PDF path and reports
// "generado" rather than "impreso".
TEST_F(ImprimirDesdePantalla, PdfPathReportsWhenTheDialogCloses) {
    imp->cruda->lista = {QStringLiteral("Guardar como PDF")};
    auto *p = abrirDetalle();
    QDialog *d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    pulsar(d, "Imprimir");
    ASSERT_TRUE(esperarBarra("Voucher generado correctamente"));
    ASSERT_EQ(imp->pdf->trabajos.size(), 1);
    EXPECT_EQ(imp->pdf->trabajos[0].trabajo, "Historial_Ahorros_Kiosco Río_2026");
    EXPECT_TRUE(imp->cruda->trabajos.isEmpty());
    capturas::archivo(imp->pdf->trabajos[0].pdf, "voucher_independiente.pdf");
    // The weekly PDF is built directly from datos(), not through a screen, and stored alongside
    // the screen's independent PDF.
    capturas::archivo(ahorros::pdfVoucher(datos(DatosVoucher::Forma::semanal)), "voucher_semanal.pdf");
}

// An empty data list leaves the detail screen with no Imprimir button, and it shows the sinAhorros
// label instead.
TEST_F(ImprimirDesdePantalla, NoRecordsNoPrintButton) {
    encolarJson("ahorros_crud_independientes.php", R"({"success": true, "data": []})");
    auto *p = abrirDetalle();
    EXPECT_EQ(porNombre<QPushButton>(p, "Imprimir"), nullptr);
    EXPECT_NE(p->findChild<QLabel *>("sinAhorros"), nullptr);
}

// The weekly screen sends its job to the office printer named before the PDF one, as the "weekly:
// office before PDF" case does.
TEST_F(ImprimirDesdePantalla, WeeklyRecordsOfACoordinatedVendorPrintWithTheirWeek) {
    imp->cruda->lista = {QStringLiteral("Oficina"), QStringLiteral("Microsoft Print to PDF")};
    auto *p = new AhorroIndividualScreen(usuarioDe("vendedor", 5));
    mostrar(p);
    // Waits for the loaded history before opening the preview, since the voucher's records come
    // from historialGeneracion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->historialGeneracion().empty() && !p->cargando(); }, 8000));
    capturas::widget(nav.get(), "ahorro_individual");
    QDialog *d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
    EXPECT_EQ(d->findChild<QLabel *>("totalAhorrado")->text(), "L1350.00");
    capturas::widget(d, "preview_voucher_semanal");
    pulsar(d, "Imprimir");
    ASSERT_TRUE(esperarBarra("Voucher impreso correctamente"));
    ASSERT_EQ(imp->cruda->trabajos.size(), 1);
    EXPECT_EQ(imp->cruda->trabajos[0].impresora, "Oficina");
    const QString texto = escpos_datos::legible(imp->cruda->trabajos[0].datos);
    // Records are numbered in the order the screen hands them over; the week number follows the S.
    EXPECT_TRUE(texto.contains(" 1 S49  30/11-06/12    L50.00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(" 3 S47  16/11-22/11   L1250.00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("#  Per\\xC3\\xADodo         Monto"));
}

#include "../platform/CupsPrivado.h"

// Through the system's spooler to a private queue: the independent voucher
// arrives as its golden bytes, the weekly one as built.
TEST_F(ImprimirDesdePantalla, BothVouchersArriveUnchangedAtAPrivateCupsQueue) {
    // Starts a private print spooler. INICIAR_CUPS_O_SALTAR skips the test when the spooler cannot
    // start.
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Recibo-80")));
    ServicioImpresionCruda::fijar(nullptr);
    // Saves the new queue as the preferred printer, so the choice picks it over any other
    // installed printer.
    Preferencias().escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("Recibo-80"));

    // The server returns exactly datos()'s independent records, and the detail screen is opened
    // with datos()'s vendor, amount and year. So the bytes that reach the queue must equal the
    // independent golden file.
    encolarJson("ahorros_crud_independientes.php",
                Json{{"success", true}, {"data", datos(DatosVoucher::Forma::independiente).registros}}.dump());
    auto *p = abrirDetalle(usuarioDe("admin", 1));
    QDialog *d = abrirPreview(p);
    ASSERT_NE(d, nullptr);
    pulsar(d, "Imprimir");
    EXPECT_TRUE(esperarBarra("Voucher impreso correctamente", 20000));
    QList<QByteArray> recibidos = cupsd.trabajos(1);
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(escpos_datos::legible(recibidos[0]),
              escpos_datos::legible(escpos_datos::leerGolden(QStringLiteral("voucher_ahorros_independiente.escpos"))));
    nav->cerrar(p);

    // The weekly screen loads its own records, so its expected bytes are built from what the
    // screen shows, not from datos().
    auto *s = new AhorroIndividualScreen(usuarioDe("admin", 1));
    mostrar(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->historialGeneracion().empty() && !s->cargando(); }, 8000));
    d = abrirPreview(s);
    ASSERT_NE(d, nullptr);
    pulsar(d, "Imprimir");
    EXPECT_TRUE(esperarBarra("Voucher impreso correctamente", 20000));
    recibidos = cupsd.trabajos(2);
    ASSERT_EQ(recibidos.size(), 2);
    // Rebuilt from the selected vendor's name and amount and the loaded history, with the shared
    // date, to match what the screen printed.
    DatosVoucher semanal;
    semanal.vendedor = s->vendedorSeleccionado()->nombre;
    semanal.anio = 2026;
    semanal.ahorroSemanal = s->vendedorSeleccionado()->montoAhorro;
    semanal.registros = s->historialGeneracion();
    semanal.fecha = hoy;
    // The second job at the queue is compared with bytesVoucher of that rebuilt data.
    EXPECT_EQ(escpos_datos::legible(recibidos[1]), escpos_datos::legible(ahorros::bytesVoucher(semanal)));
}
