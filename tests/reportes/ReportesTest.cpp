// The sales report and the numbers sold against their limits: records read
// from replies, request bodies and queries, failure texts, the printable
// document read back page by page, and both screens as users work them.
#include "Accesibilidad.h"
#include "platform/LecturaPdf.h"
#include "reportes/ApoyoReportes.h"
#include "shell/ApoyoPantallas.h"

#include "platform/ImpresionPdf.h"
#include "platform/Reloj.h"
#include "registros/Montos.h"
#include "reportes/DataSourceReportes.h"
#include "reportes/ReportePVScreen.h"
#include "reportes/ReporteVentasPdf.h"
#include "reportes/ReportesScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using namespace apoyo;
using namespace reportes;

namespace {

// Checks that ReporteData::fromJson takes amounts and counts given either as numbers or as numeric
// strings, turns null, missing or unreadable values into zero and a null or missing vendor name
// into "N/A", yet throws on the wrong types it does not tolerate.
TEST(RegistrosReportes, AmountsCountsAndNamesReadLeniently) {
    const ReporteData r = ReporteData::fromJson(json(R"({
        "total_vendido": "1500", "premios_pagados": 250.5, "ganancia_neta": "abc", "premios_pendientes": null,
        "ventas_por_vendedor": [
          {"vendedor": "Ana", "total_ventas": "100.5", "total_boletos": 12},
          {"vendedor": null, "total_ventas": 20, "total_boletos": "12.0"},
          {"total_boletos": 12.0},
          {"vendedor": "Luis", "total_ventas": "x", "total_boletos": 12.5},
          {"vendedor": "Eva", "total_boletos": "doce"}
        ]})"));
    EXPECT_EQ(montoReporte(r.totalVendido), "L.1500.00");
    EXPECT_EQ(montoReporte(r.premiosPagados), "L.250.50");
    // A null pending-prizes amount and the unreadable "abc" net profit on the next line both read
    // as zero, so both print as L.0.00.
    EXPECT_EQ(montoReporte(r.premiosPendientes), "L.0.00");
    EXPECT_EQ(montoReporte(r.gananciaNeta), "L.0.00");
    struct Esperado {
        QString vendedor;
        double ventas;
        qint64 boletos;
    };
    // Traced row by row: the string "12.0" and the number 12.0 both read as 12 tickets, the
    // fractional 12.5 and the word "doce" read as 0, the text "x" as a total reads as 0, and a row
    // with no name reads as "N/A".
    const Esperado e[] = {{"Ana", 100.5, 12}, {"N/A", 20, 12}, {"N/A", 0, 12}, {"Luis", 0, 0}, {"Eva", 0, 0}};
    ASSERT_EQ(r.ventasPorVendedor.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.ventasPorVendedor[i].vendedor, e[i].vendedor) << i;
        EXPECT_DOUBLE_EQ(r.ventasPorVendedor[i].totalVentas, e[i].ventas) << i;
        EXPECT_EQ(r.ventasPorVendedor[i].totalBoletos, e[i].boletos) << i;
    }
    // A reply with no vendor list at all gives an empty list rather than an error.
    EXPECT_TRUE(ReporteData::fromJson(json("{}")).ventasPorVendedor.isEmpty());
    // A null name falls back to "N/A", but a numeric name throws, and so does an object where the
    // list should be.
    EXPECT_THROW(ReporteData::fromJson(json(R"({"ventas_por_vendedor": [{"vendedor": 5}]})")), std::exception);
    EXPECT_THROW(ReporteData::fromJson(json(R"({"ventas_por_vendedor": {}})")), std::exception);

    // Vendedor::fromJson is stricter than the report rows: a missing id reads as 0 and a missing
    // name as "N/A", but an id given as a string throws.
    const reportes::Vendedor sinId = reportes::Vendedor::fromJson(json(R"({"nombre": "Ana"})"));
    EXPECT_EQ(sinId.id, 0);
    EXPECT_EQ(reportes::Vendedor::fromJson(json(R"({"id": 4})")).nombre, "N/A");
    EXPECT_THROW(reportes::Vendedor::fromJson(json(R"({"id": "4"})")), std::exception);

    struct Forma {
        double monto;
        const char *texto;
    };
    // montoReporte always writes two decimals with no thousands separator and puts a minus sign
    // after the "L." prefix, as in "L.-20.00".
    for (const Forma &f : {Forma{1234.5, "L.1234.50"}, Forma{-20, "L.-20.00"}, Forma{1000000, "L.1000000.00"}})
        EXPECT_EQ(montoReporte(f.monto), f.texto);
    // Only exactly one ticket takes the singular; zero takes the plural like any other count.
    EXPECT_EQ(boletosVendidos(1), "1 boleto vendido");
    EXPECT_EQ(boletosVendidos(0), "0 boletos vendidos");
    EXPECT_EQ(boletosVendidos(12), "12 boletos vendidos");
}

// arrastrarFechas returns the new (start, end) pair after one end of the period is picked; when
// the pick would put the start after the end, the other end is moved to the same value, time of
// day included.
TEST(RegistrosReportes, DatesDragEachOtherWhenThePeriodWouldTurn) {
    const QDateTime d1(QDate(2025, 3, 1), QTime(9, 0)), d7(QDate(2025, 3, 7), QTime(9, 0)), d9(QDate(2025, 3, 9), QTime());
    struct Caso {
        bool esDesde;
        QDateTime elegida;
        QDateTime desde, hasta;
    };
    const Caso casos[] = {
        {true, d9, d9, d9},   // a start after the end drags the end
        {false, d1.addDays(-1), d1.addDays(-1), d1.addDays(-1)},  // an end before the start drags the start
        {true, d1.addDays(2), d1.addDays(2), d7},
        {false, d9, d1, d9},
    };
    for (const auto &c : casos) {
        const auto [desde, hasta] = arrastrarFechas(d1, d7, c.esDesde, c.elegida);
        EXPECT_EQ(desde, c.desde);
        EXPECT_EQ(hasta, c.hasta);
    }
}

// Covers LimiteNumero parsing, the daily and total ratios with their percentage text and colours,
// and the day summary over a list of numbers.
TEST(RegistrosReportes, NumbersRowsRatiosColoursAndSummary) {
    const LimiteNumero n = LimiteNumero::fromJson(
        json(R"({"numero": 7, "limite_diario": 10, "vendido_hoy": 8, "limite_venta": 1000, "total_vendido": 600.5, "fecha": "2025-03-07"})"));
    EXPECT_EQ(n.numero, 7);
    // The daily ratio is sold today over the daily limit: 8 / 10 = 0.8.
    EXPECT_DOUBLE_EQ(n.razonDiaria(), 0.8);
    // Unlike the report rows, a number's fields are strict: a sale limit given as a string, a
    // daily limit written as 10.0 and a missing date each make the whole parse throw.
    for (const char *malo : {R"({"numero": 7, "limite_diario": 10, "vendido_hoy": 8, "limite_venta": "1000", "total_vendido": 1, "fecha": ""})",
                             R"({"numero": 7, "limite_diario": 10.0, "vendido_hoy": 8, "limite_venta": 1, "total_vendido": 1, "fecha": ""})",
                             R"({"numero": 7, "limite_diario": 10, "vendido_hoy": 8, "limite_venta": 1, "total_vendido": 1})"})
        EXPECT_THROW(LimiteNumero::fromJson(json(malo)), std::exception) << malo;

    struct Caso {
        qint64 limite, vendido;
        double limiteVenta, totalVendido;
        QString pct;
        QColor diario, total;
    };
    const QColor rojo(0xD3, 0x2F, 0x2F), naranja(0xEF, 0x6C, 0x00), verde(0x38, 0x8E, 0x3C), azul(0x15, 0x65, 0xC0);
    // Traced: 756 / 1000 = 0.756 prints as "76%" and falls in the orange band, while 59.9 / 100 =
    // 0.599 stays just under 0.6, so the total colour is blue; 0.8 and 0.6 exactly already take
    // the higher band; 25 sold against 10 prints as 100% and is red; a zero limit gives a ratio of
    // 0 and the lowest colours.
    const Caso casos[] = {
        {0, 3, 0, 50, "0%", verde, azul},            // no limit: ratio 0, even with sales
        {10, 25, 100, 500, "100%", rojo, rojo},      // past the limit: held at 100%
        {10, 8, 100, 80, "80%", rojo, rojo},         // exactly 0.8
        {10, 6, 100, 60, "60%", naranja, naranja},   // exactly 0.6
        {1000, 756, 100, 59.9, "76%", naranja, azul},
        {10, 5, 100, 10, "50%", verde, azul},
    };
    for (const auto &c : casos) {
        LimiteNumero l;
        l.limiteDiario = c.limite;
        l.vendidoHoy = c.vendido;
        l.limiteVenta = c.limiteVenta;
        l.totalVendido = c.totalVendido;
        EXPECT_EQ(porcentaje(l.razonDiaria()), c.pct) << c.vendido << "/" << c.limite;
        EXPECT_EQ(colorDiario(l.razonDiaria()), c.diario) << c.vendido << "/" << c.limite;
        EXPECT_EQ(colorTotal(l.razonTotal()), c.total) << c.totalVendido << "/" << c.limiteVenta;
    }

    // An empty list gives an average of zero rather than dividing by zero.
    EXPECT_EQ(resumir({}).promedioPorNumero, 0);
    QList<LimiteNumero> tres(3);
    tres[0].vendidoHoy = 5, tres[1].vendidoHoy = 3, tres[2].vendidoHoy = 2;
    tres[0].limiteDiario = 10, tres[2].limiteDiario = 4;
    tres[0].totalVendido = 0.1, tres[1].totalVendido = 0.2, tres[2].totalVendido = 1234.5;
    // Traced: sold today 5 + 3 + 2 = 10, limits 10 + 0 + 4 = 14, average 10 / 3 = 3.33 written
    // "3.3", and the total 0.1 + 0.2 + 1234.5 = 1234.8 is compared in cents (123480) so the
    // floating-point sum still matches.
    const ResumenDia r = resumir(tres);
    EXPECT_EQ(r.totalVendidoHoy, 10);
    EXPECT_EQ(r.limiteDiarioTotal, 14);
    EXPECT_EQ(QString::number(r.promedioPorNumero, 'f', 1), "3.3");
    EXPECT_EQ(montos::aCentavos(r.totalGeneral), 123480);
}

// Only the exact lowercase "administrador", and a user with id 1, count as not regular; a
// capitalised, shortened or space-prefixed type is treated as a regular vendor.
TEST(RegistrosReportes, RegularUserIsEveryoneButMasterAndAdministrador) {
    struct Caso {
        const char *tipo;
        qint64 id;
        bool regular;
    };
    for (const Caso &c : {Caso{"administrador", 9, false}, Caso{"vendedor", 1, false}, Caso{"vendedor", 9, true},
                          Caso{"Administrador", 9, true}, Caso{"admin", 9, true}, Caso{" administrador", 9, true}})
        EXPECT_EQ(esVendedorRegular(usuarioDe(c.tipo, c.id)), c.regular) << c.tipo << " " << c.id;
}

// Runs each test against the fake server, whose canned replies and recorded requests the tests
// read back.
class PeticionesReportes : public ConServidor {};

// Checks the JSON bodies and queries that DataSource builds, and the failure values or texts that
// come back when the server fails or refuses.
TEST_F(PeticionesReportes, BodiesQueriesAndFailureTexts) {
    responderJson("generar_reportes.php", R"({"success": true, "data": {}})");
    esperar(DataSource::generarReporte(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-07"), std::nullopt));
    esperar(DataSource::generarReporte(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-01"), 0));
    const auto p = peticionesA("generar_reportes.php");
    ASSERT_EQ(p.size(), 2u);
    // The keys keep a fixed order, punto_venta_id is always sent as null, and an absent vendor
    // goes as null while vendor 0 is sent as 0.
    EXPECT_EQ(p[0].cuerpo, R"({"fecha_desde":"2025-03-01","fecha_hasta":"2025-03-07","vendedor_id":null,"punto_venta_id":null})");
    EXPECT_EQ(p[1].cuerpo, R"({"fecha_desde":"2025-03-01","fecha_hasta":"2025-03-01","vendedor_id":0,"punto_venta_id":null})");
    EXPECT_EQ(p[0].cabecera("content-type"), "application/json; charset=utf-8");

    // Failures: the report carries "data" null, the vendors an empty list.
    responderJson("generar_reportes.php", "{}", 500);
    responderJson("obtener_vendedores.php", "{}", 500);
    // On a server error these two calls do not fail: each resolves to success false with the error
    // text, and the two differ only in whether "data" is null or an empty list.
    const Json r = esperar(DataSource::generarReporte("a", "b", std::nullopt));
    const Json v = esperar(DataSource::obtenerVendedores());
    EXPECT_EQ(r.dump(), R"({"success":false,"error":"Error de conexión: Exception: Error del servidor: 500","data":null})");
    EXPECT_EQ(v.dump(), R"({"success":false,"error":"Error de conexión: Exception: Error del servidor: 500","data":[]})");

    struct Consulta {
        std::optional<qint64> usuario;
        const char *texto;
    };
    // usuario_id is added to the query only for a nonzero user; both no user and user 0 leave it
    // out.
    for (const Consulta &c : {Consulta{std::nullopt, "punto_venta_id=5&horario_id=2&fecha=2025-03-07"},
                              Consulta{0, "punto_venta_id=5&horario_id=2&fecha=2025-03-07"},
                              Consulta{9, "punto_venta_id=5&horario_id=2&fecha=2025-03-07&usuario_id=9"}}) {
        responderJson("reporte_limites_pv.php", R"({"success": true, "numeros": []})");
        EXPECT_TRUE(esperar(DataSource::obtenerReportePorPV(5, 2, QDate(2025, 3, 7), c.usuario)).isEmpty());
        EXPECT_EQ(peticionesA("reporte_limites_pv.php").back().consulta, c.texto);
    }
    struct Falla {
        Respuesta r;
        QString texto;
    };
    // A bad status names the status code, and a refusal or a null list both give the same
    // not-found text; textoFalla reads back the text the task failed with.
    const Falla fallas[] = {
        {Respuesta::json("{}", 404), QStringLiteral("Exception: Error al obtener el reporte: 404")},
        {Respuesta::json(R"({"success": false, "numeros": []})"),
         QStringLiteral("Exception: No se encontró información para el punto de venta y horario seleccionado")},
        {Respuesta::json(R"({"success": true, "numeros": null})"),
         QStringLiteral("Exception: No se encontró información para el punto de venta y horario seleccionado")},
    };
    for (const auto &f : fallas) {
        responder("reporte_limites_pv.php", f.r);
        EXPECT_EQ(textoFalla(DataSource::obtenerReportePorPV(5, 2, QDate(2025, 3, 7), std::nullopt)), f.texto);
    }
    // One row with a sale limit given as a string fails the whole request; the bad row is not
    // skipped.
    responderJson("reporte_limites_pv.php",
                  R"({"success": true, "numeros": [{"numero": 1, "limite_diario": 1, "vendido_hoy": 1, "limite_venta": "9", "total_vendido": 1, "fecha": ""}]})");
    EXPECT_FALSE(textoFalla(DataSource::obtenerReportePorPV(5, 2, QDate(2025, 3, 7), std::nullopt)).isEmpty());
}

// Builds a report with the given number of vendors, where vendor i sells i * 10.5 across i tickets
// (vendor 1: "Vendedor 0001", 10.5, 1 ticket); the four-digit padding keeps one name from being a
// substring of another, so "Vendedor 0001" never matches inside "Vendedor 0010".
ReporteData reporteDe(int vendedores) {
    ReporteData r;
    r.totalVendido = 1234.5;
    r.gananciaNeta = -150;
    for (int i = 1; i <= vendedores; ++i)
        r.ventasPorVendedor.append({QStringLiteral("Vendedor %1").arg(i, 4, 10, QLatin1Char('0')), i * 10.5, i});
    return r;
}

// Generates a one-vendor report, reads its text back, and checks the page size, the embedded font
// and the empty document properties.
TEST(DocumentoReporte, OnePageReadsBackItsTextsInTheEmbeddedFace) {
    const QByteArray bytes = reporteVentasPdf(reporteDe(1), QDate(2025, 3, 1), QDate(2025, 3, 7));
    EXPECT_TRUE(bytes.contains("NimbusSans")) << "the face travels inside the document";
    lectura_pdf::Pdf leido(bytes);
    {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        QPdfDocument d;
        d.load(&b);
        // The bytes are also loaded into QPdfDocument to check that title, author and subject are
        // all left empty.
        for (auto campo : {QPdfDocument::MetaDataField::Title, QPdfDocument::MetaDataField::Author,
                           QPdfDocument::MetaDataField::Subject})
            EXPECT_TRUE(d.metaData(campo).toString().isEmpty()) << "no document properties";
    }
    ASSERT_TRUE(leido.valido());
    EXPECT_EQ(leido.paginas(), 1);
    // 612 x 792 points is US Letter, 8.5 x 11 inches at 72 points per inch.
    EXPECT_NEAR(leido.tamano().width(), 612, 0.5);
    EXPECT_NEAR(leido.tamano().height(), 792, 0.5);
    const QString t = leido.texto();
    for (const char *s : {"Reporte de Ventas", "Período: 2025-03-01 - 2025-03-07", "RESUMEN FINANCIERO",
                          "Total Vendido: L.1234.50", "Premios Pagados: L.0.00", "Ganancia Neta: L.-150.00",
                          "DETALLE POR VENDEDOR", "Vendedor", "Boletos", "Total Ventas", "Vendedor 0001", "L.10.50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // The document shows the ticket count as a bare number, not with the screen's "boletos
    // vendidos" wording.
    EXPECT_FALSE(t.contains("boleto vendido"));

    // With no vendors the document is still a single page and still draws the table header.
    lectura_pdf::Pdf vacio(reporteVentasPdf(reporteDe(0), QDate(2025, 3, 1), QDate(2025, 3, 1)));
    EXPECT_EQ(vacio.paginas(), 1);
    EXPECT_TRUE(vacio.texto().contains("Total Ventas"));
}

// With 120 vendors the table spans at least three Letter pages; each page repeats the header, and
// only the first page carries the summary.
TEST(DocumentoReporte, ALongTableContinuesOnLetterPagesWithItsHeaderRepeated) {
    const int n = 120;
    lectura_pdf::Pdf leido(reporteVentasPdf(reporteDe(n), QDate(2025, 3, 1), QDate(2025, 3, 7)));
    ASSERT_TRUE(leido.valido());
    ASSERT_GE(leido.paginas(), 3);
    int filas = 0;
    QString anterior;
    for (int p = 0; p < leido.paginas(); ++p) {
        const QString t = leido.texto(p);
        EXPECT_NEAR(leido.tamano(p).height(), 792, 0.5);
        EXPECT_TRUE(t.contains("Total Ventas")) << "header on page " << p + 1;
        EXPECT_EQ(t.contains("RESUMEN FINANCIERO"), p == 0);
        // Each page adds the padded names it contains, so a row dropped at a page's foot lowers
        // the sum and a row drawn on two pages raises it.
        for (int i = 1; i <= n; ++i)
            if (t.contains(QStringLiteral("Vendedor %1").arg(i, 4, 10, QLatin1Char('0'))))
                ++filas;
    }
    EXPECT_EQ(filas, n) << "every vendor once, none lost at a page's foot";
    // The last row sits inside the bottom margin: nothing is drawn below 720 pt.
    const QImage ultima = leido.imagen(leido.paginas() - 2, 72);
    for (int y = 721; y < ultima.height(); ++y)
        for (int x = 0; x < ultima.width(); x += 2)
            ASSERT_EQ(ultima.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

}  // namespace

namespace {

// Stands in for the print service: it stores each document and job name it is given and reports
// success at once.
class ImpresoraFalsa : public ServicioImpresionPdf {
public:
    QList<std::pair<QByteArray, QString>> trabajos;
    QCoro::Task<bool> imprimir(QWidget *, QByteArray pdf, QString nombreTrabajo) override {
        trabajos.append({pdf, nombreTrabajo});
        co_return true;
    }
};

// Fixes the clock to a known day, installs the fake printer, and serves canned vendors, points of
// sale, draws and numbers for the screen tests.
class PantallasReportes : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        reloj::fijar([] { return QDateTime(hoy, QTime(10, 0)); });
        ServicioImpresionPdf::fijar(impresora);
        // The second vendor has no id, so it reads as id 0 and still appears in the filter.
        responderJson("obtener_vendedores.php", R"({"success": true, "data": [{"id": 3, "nombre": "Ana"}, {"nombre": "Sin id"}]})");
        responderJson("puntos_venta.php", R"([
 {"id": 1, "nombre": "Central", "codigo": "PV1", "telefono": "1", "direccion": "d", "encargado": "e", "limite_venta_diario": 1, "fecha_creacion": "2025-01-01 00:00:00"},
 {"id": 2, "nombre": "Norte", "codigo": "PV2", "telefono": "1", "direccion": "d", "encargado": "e", "limite_venta_diario": 1, "fecha_creacion": "2025-01-01 00:00:00"}])");
        // The first draw is inactive and gives its time without seconds; the active one gives
        // seconds, which the screen drops.
        responderJson("horarios_sorteo.php", R"([{"id": 4, "hora": "11:00", "nombre": "Mañana", "activo": 0},
                                                 {"id": 5, "hora": "15:00:00", "nombre": "Tarde", "activo": 1}])");
        responderJson("reporte_limites_pv.php", numeros);
    }
    void TearDown() override {
        // The printer and the clock are reset before the base teardown, the reverse of the order
        // SetUp installed them in.
        ServicioImpresionPdf::fijar(nullptr);
        reloj::fijar({});
        ConNavegador::TearDown();
    }
    // Collects, in findChildren order, the texts of the labels with that object name that are
    // visible under raiz.
    QStringList visibles(QWidget *raiz, const QString &nombre) {
        // Rows added to a shown screen show on a posted event.
        EXPECT_TRUE(esperarReposo());
        QStringList out;
        for (auto *l : raiz->findChildren<QLabel *>(nombre))
            if (l->isVisibleTo(raiz))
                out << l->text();
        return out;
    }
    // The error dialog's text, closing it.
    QString textoDialogoError() {
        // If no dialog appears, a marker text is returned so the caller's comparison fails instead
        // of crashing; clicking OK closes the dialog before the next case.
        QDialog *d = esperarDialogo(QStringLiteral("dialogoError"));
        if (!d)
            return QStringLiteral("<sin diálogo>");
        EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
        const QString t = d->findChild<QLabel *>(QStringLiteral("mensajeError"))->text();
        porNombre<QPushButton>(d, "OK")->click();
        return t;
    }
    // Shows the numbers screen and waits until it has finished its initial loading and its first
    // report request.
    ReportePVScreen *abrirPV(const UserModel &u) {
        auto *p = new ReportePVScreen(u);
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando() && !p->reporteEnCurso() && p->isVisible(); }, 5000));
        EXPECT_TRUE(esperarReposo());
        return p;
    }

    // The program's today while a screen of these tests is open.
    static inline const QDate hoy{2026, 12, 14};
    std::shared_ptr<ImpresoraFalsa> impresora = std::make_shared<ImpresoraFalsa>();
    // Traced, these two numbers give a summary of 8 + 3 = 11 sold, 10 + 0 = 10 in limits, an
    // average of 11 / 2 = 5.5 and a total of 800 + 30.5 = L830.50; number 7 sits at 80% and number
    // 12, with no limit, at 0%.
    std::string numeros = R"({"success": true, "numeros": [
        {"numero": 7, "limite_diario": 10, "vendido_hoy": 8, "limite_venta": 1000, "total_vendido": 800, "fecha": "2025-03-07"},
        {"numero": 12, "limite_diario": 0, "vendido_hoy": 3, "limite_venta": 0, "total_vendido": 30.5, "fecha": "2025-03-07"}]})";
};

// Walks the sales report screen through loading vendors, generating, printing, failed generations,
// a vendor change and a date change.
TEST_F(PantallasReportes, SalesReportGeneratesShowsAndPrintsTheLetterDocument) {
    auto *s = new ReportesScreen();
    mostrar(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->vendedores().size() == 2; }, 5000));
    EXPECT_TRUE(sinNombreAccesible(s).isEmpty()) << sinNombreAccesible(s).join("\n").toStdString();
    auto *combo = porNombre<QComboBox>(s, "Filtrar por vendedor");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Todos los vendedores");
    EXPECT_FALSE(porNombre<QPushButton>(s, "PDF")->isVisibleTo(s));

    responderJson("generar_reportes.php", R"({"success": true, "data": {"total_vendido": "1500", "premios_pagados": 20,
        "ganancia_neta": -20, "ventas_por_vendedor": [{"vendedor": "Ana", "total_ventas": 100, "total_boletos": 1},
        {"vendedor": "Luis", "total_ventas": 5.5, "total_boletos": "12.0"}]}})");
    porNombre<QPushButton>(s, "Generar Reporte")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->reporteVisible() && !s->generando(); }, 5000));
    const QString dia = hoy.toString(QStringLiteral("yyyy-MM-dd"));
    // With no change the period is today to today, taken from the fixed clock, and no vendor is
    // sent.
    EXPECT_EQ(json(peticionesA("generar_reportes.php").at(0).cuerpo).dump(),
              Json({{"fecha_desde", dia.toStdString()}, {"fecha_hasta", dia.toStdString()}, {"vendedor_id", nullptr},
                    {"punto_venta_id", nullptr}})
                  .dump());
    // The string "1500" shows as L.1500.00, the negative profit keeps its sign, and the one amount
    // the reply leaves out shows as L.0.00.
    EXPECT_EQ(visibles(s, "valorCifra"), QStringList({"L.1500.00", "L.20.00", "L.0.00", "L.-20.00"}));
    EXPECT_EQ(visibles(s, "boletosVendedor"), QStringList({"1 boleto vendido", "12 boletos vendidos"}));
    EXPECT_EQ(visibles(s, "montoVendedor"), QStringList({"L.100.00", "L.5.50"}));

    // Printing passes the generated Letter document to the print service under the job name
    // "Document".
    porNombre<QPushButton>(s, "PDF")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return impresora->trabajos.size() == 1; }, 5000));
    EXPECT_EQ(impresora->trabajos[0].second, "Document");
    lectura_pdf::Pdf leido(impresora->trabajos[0].first);
    EXPECT_NEAR(leido.tamano().width(), 612, 0.5);
    EXPECT_TRUE(leido.texto().contains(QStringLiteral("Período: ") + dia + QStringLiteral(" - ") + dia));

    // A failed generation keeps the report; a refusal without text gets the screen's own.
    struct Caso {
        Respuesta r;
        QString texto;
    };
    // A refusal without an error text gets the screen's own text, a refusal with text shows that
    // text, a server error shows DataSource's connection text, and a non-boolean success gets a
    // text whose ending is not checked, hence startsWith.
    const Caso casos[] = {
        {Respuesta::json(R"({"success": false})"), QStringLiteral("Error al generar reporte")},
        {Respuesta::json(R"({"success": false, "error": "Sin datos"})"), QStringLiteral("Sin datos")},
        {Respuesta::json("{}", 500), QStringLiteral("Error de conexión: Exception: Error del servidor: 500")},
        {Respuesta::json(R"({"success": "si"})"), QStringLiteral("No se pudo generar el reporte: ")},
    };
    for (const auto &c : casos) {
        responder("generar_reportes.php", c.r);
        porNombre<QPushButton>(s, "Generar Reporte")->click();
        EXPECT_TRUE(textoDialogoError().startsWith(c.texto)) << c.texto.toStdString();
        EXPECT_TRUE(s->reporteVisible());
        EXPECT_TRUE(porNombre<QPushButton>(s, "PDF")->isVisibleTo(s));
    }

    // Choosing a vendor hides the report until the next generation, which sends its id.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_FALSE(s->reporteVisible());
    EXPECT_FALSE(porNombre<QPushButton>(s, "PDF")->isVisibleTo(s));
    responderJson("generar_reportes.php", R"({"success": true, "data": {"ventas_por_vendedor": []}})");
    porNombre<QPushButton>(s, "Generar Reporte")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->reporteVisible() && !s->generando(); }, 5000));
    EXPECT_EQ(json(peticionesA("generar_reportes.php").back().cuerpo)["vendedor_id"], 0);
    EXPECT_EQ(visibles(s, "sinVentas"), QStringList({"No hay ventas en el período seleccionado"}));
    // A start after the current end drags the end along to tomorrow and hides the report until the
    // next generation.
    s->_aplicarFecha(true, QDateTime(hoy.addDays(1), QTime(9, 0)));
    EXPECT_FALSE(s->reporteVisible());
    EXPECT_EQ(s->hasta().date(), hoy.addDays(1));
}

// A reply held until after a filter change must not show its figures; the next generation must
// show, and print, the new filters.
TEST_F(PantallasReportes, SalesReportDropsTheFiguresOfFiltersChangedWhileItGenerates) {
    auto *s = new ReportesScreen();
    mostrar(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->vendedores().size() == 2; }, 5000));
    auto *combo = porNombre<QComboBox>(s, "Filtrar por vendedor");
    const QString manana = hoy.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const std::function<void()> cambios[] = {
        [&] { s->_aplicarFecha(false, QDateTime(hoy.addDays(1), QTime(0, 0))); },
        [&] {
            combo->setCurrentIndex(1);
            emit combo->activated(1);
        },
    };
    for (const auto &cambiar : cambios) {
        // retener keeps the reply back until abrir is called, so the filter change lands while the
        // request is still pending.
        const auto viejo = retener("generar_reportes.php", Respuesta::json(R"({"success": true, "data": {"total_vendido": 900,
            "ventas_por_vendedor": [{"vendedor": "Viejo", "total_ventas": 900, "total_boletos": 9}]}})"));
        porNombre<QPushButton>(s, "Generar Reporte")->click();
        ASSERT_TRUE(esperarRetenidas(*viejo));
        cambiar();
        viejo->abrir();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->generando(); }, 5000));
        EXPECT_FALSE(s->reporteVisible()) << "the figures of the earlier filters are not shown";
        EXPECT_FALSE(porNombre<QPushButton>(s, "PDF")->isVisibleTo(s));
        EXPECT_TRUE(visibles(s, "nombreVendedor").isEmpty());

        // The next generation shows, and prints, what it asked for.
        responderJson("generar_reportes.php", R"({"success": true, "data": {"total_vendido": 40,
            "ventas_por_vendedor": [{"vendedor": "Nuevo", "total_ventas": 40, "total_boletos": 4}]}})");
        porNombre<QPushButton>(s, "Generar Reporte")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->reporteVisible() && !s->generando(); }, 5000));
        EXPECT_EQ(visibles(s, "nombreVendedor"), QStringList({"Nuevo"}));
        const auto pedido = json(peticionesA("generar_reportes.php").back().cuerpo);
        // The first change set the end to tomorrow, and it stays tomorrow in the second pass, so
        // both passes expect that end date.
        EXPECT_EQ(pedido["fecha_hasta"], manana.toStdString());
        const qsizetype trabajos = impresora->trabajos.size();
        porNombre<QPushButton>(s, "PDF")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return impresora->trabajos.size() == trabajos + 1; }, 5000));
        lectura_pdf::Pdf leido(impresora->trabajos.back().first);
        EXPECT_TRUE(leido.texto().contains(QStringLiteral("Período: ") + hoy.toString(QStringLiteral("yyyy-MM-dd")) +
                                           QStringLiteral(" - ") + manana));
        EXPECT_TRUE(leido.texto().contains(QStringLiteral("Nuevo")));
        EXPECT_FALSE(leido.texto().contains(QStringLiteral("Viejo")));
    }
    // The last change picked index 1, Ana, whose id is 3.
    EXPECT_EQ(json(peticionesA("generar_reportes.php").back().cuerpo)["vendedor_id"], 3);
}

// A server error, a refusal that still carries data, and a list whose id is a string all leave
// only the "all vendors" entry, with nothing shown to the user.
TEST_F(PantallasReportes, AVendorListThatFailsOrCannotBeReadLeavesOnlyAllVendors) {
    for (const auto &r : {Respuesta::json("{}", 500), Respuesta::json(R"({"success": false, "data": [{"id": 1}]})"),
                          Respuesta::json(R"({"success": true, "data": [{"id": "1"}]})")}) {
        responder("obtener_vendedores.php", r);
        const size_t antes = peticionesA("obtener_vendedores.php").size();
        auto *s = new ReportesScreen();
        mostrar(s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return peticionesA("obtener_vendedores.php").size() > antes; }, 5000));
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(porNombre<QComboBox>(s, "Filtrar por vendedor")->count(), 1);
        EXPECT_FALSE(barra()->visibleAhora()) << "nothing is shown to the user";
        // Each screen is closed before the next pass, so only one screen is requesting vendors at
        // a time.
        s->cerrarCon();
    }
}

// An administrator gets an enabled point selector starting on the first point, and the query
// carries no user id.
TEST_F(PantallasReportes, NumbersAdministratorChoosesAnyPointAndSendsNoUser) {
    auto *p = abrirPV(usuarioDe("administrador", 9));
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join("\n").toStdString();
    auto *punto = porNombre<QComboBox>(p, "Punto de Venta");
    EXPECT_TRUE(punto->isEnabled());
    EXPECT_EQ(punto->currentText(), "Central");
    auto *sorteo = porNombre<QComboBox>(p, "Horario de Sorteo");
    EXPECT_EQ(sorteo->count(), 1) << "inactive draws are left out";
    EXPECT_EQ(sorteo->itemText(0), "15:00 - Tarde");
    const std::string dia = hoy.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    EXPECT_EQ(peticionesA("reporte_limites_pv.php").at(0).consulta, "punto_venta_id=1&horario_id=5&fecha=" + dia);
    EXPECT_EQ(visibles(p, "valorResumen"), QStringList({"11", "10", "5.5", "L830.50"}));
    EXPECT_EQ(visibles(p, "porcentaje"), QStringList({"80%", "0%"}));
    // Only number 7, at 80% of its daily limit, carries the warning mark.
    EXPECT_EQ(p->findChildren<QLabel *>("marcaAviso").size(), 1);

    // Only the latest request counts: an earlier reply that lands last is dropped.
    auto lenta = retener("reporte_limites_pv.php", Respuesta::json(R"({"success": true, "numeros": []})"));
    punto->setCurrentIndex(1);
    emit punto->activated(1);
    ASSERT_TRUE(esperarRetenidas(*lenta));
    p->_cargarReporte();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peticionesA("reporte_limites_pv.php").size() == 3 && !p->reporteEnCurso(); }, 5000));
    lenta->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(p->numeros().size(), 2);
    EXPECT_EQ(peticionesA("reporte_limites_pv.php").back().consulta, "punto_venta_id=2&horario_id=5&fecha=" + dia);

    // A failure shows the error card; the summary keeps the last figures.
    responderJson("reporte_limites_pv.php", "{}", 500);
    porNombre<QToolButton>(p, "Actualizar")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->errorReporte().has_value(); }, 5000));
    EXPECT_EQ(*p->errorReporte(), "Exception: Error al obtener el reporte: 500");
    EXPECT_EQ(visibles(p, "textoError"), QStringList({"Exception: Error al obtener el reporte: 500"}));
    EXPECT_EQ(visibles(p, "valorResumen"), QStringList({"11", "10", "5.5", "L830.50"}));
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty());
}

// Each change of day or draw must clear the summary at once, and keep it at zeros while the new
// request is pending, after it fails, and when its reply has no numbers.
TEST_F(PantallasReportes, NumbersSummaryOfAnotherDrawOrDayIsClearedOnTheChange) {
    responderJson("horarios_sorteo.php", R"([{"id": 5, "hora": "15:00:00", "nombre": "Tarde", "activo": 1},
                                             {"id": 6, "hora": "21:00:00", "nombre": "Noche", "activo": 1}])");
    auto *p = abrirPV(usuarioDe("administrador", 9));
    const QStringList llenos{"11", "10", "5.5", "L830.50"};
    const QStringList ceros{"0", "0", "0.0", "L0.00"};
    ASSERT_EQ(visibles(p, "valorResumen"), llenos);
    auto *sorteo = porNombre<QComboBox>(p, "Horario de Sorteo");
    int dia = 0;
    // The day moves one further back on each call, and the draw toggles between indexes 0 and 1,
    // so every call is a real change.
    const std::function<void()> cambios[] = {
        [&] { p->_elegirFecha(hoy.addDays(--dia)); },
        [&] {
            const int otro = 1 - sorteo->currentIndex();
            sorteo->setCurrentIndex(otro);
            emit sorteo->activated(otro);
        },
    };
    for (const auto &cambiar : cambios) {
        // While the new selection loads, and after it failed, the day's
        // summary shows none of the figures of the one before.
        auto lenta = retener("reporte_limites_pv.php", Respuesta::json("{}", 500));
        cambiar();
        ASSERT_TRUE(esperarRetenidas(*lenta));
        // Nothing settles while the reply is held: the summary's labels are
        // read as soon as they show.
        const auto resumen = [&] {
            QStringList out;
            for (auto *l : p->findChildren<QLabel *>("valorResumen"))
                if (l->isVisibleTo(p))
                    out << l->text();
            return out;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return resumen() == ceros; }, 5000)) << resumen().join(' ').toStdString();
        lenta->abrir();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->errorReporte().has_value() && !p->reporteEnCurso(); }, 5000));
        EXPECT_EQ(visibles(p, "valorResumen"), ceros);

        // Back to figures, then a change to a selection that has none.
        responderJson("reporte_limites_pv.php", numeros);
        // Retrying restores the figures so that the next change has something to clear.
        porNombre<QPushButton>(p, "Reintentar")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p->errorReporte() && !p->reporteEnCurso(); }, 5000));
        ASSERT_EQ(visibles(p, "valorResumen"), llenos);
        responderJson("reporte_limites_pv.php", R"({"success": true})");
        cambiar();
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(visibles(p, "valorResumen"), ceros);
        responderJson("reporte_limites_pv.php", numeros);
        porNombre<QToolButton>(p, "Actualizar")->click();
        // Refreshing brings the two numbers back before the next kind of change is tried.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->numeros().size() == 2 && !p->reporteEnCurso(); }, 5000));
    }
}

// A regular user is held to his own point: the selector is disabled and usuario_id is sent; a
// point missing from the list shows an error and sends no request.
TEST_F(PantallasReportes, NumbersRegularUserIsHeldToHisOwnPoint) {
    // A capitalised "Administrador" counts as a regular user, so it is held to a point like a
    // vendor.
    for (const auto &[tipo, pv] : std::vector<std::pair<std::string, qint64>>{{"vendedor", 2}, {"Administrador", 2}, {"vendedor", 8}}) {
        Json j = {{"idusuario", 9}, {"usuario", "ana"}, {"punto_venta_id", pv}, {"punto_venta_nombre", "x"}, {"tipo_usuario", tipo}};
        const size_t antes = peticionesA("reporte_limites_pv.php").size();
        auto *p = abrirPV(UserModel::fromJson(j));
        if (pv == 8) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000));
            EXPECT_EQ(barra()->texto(),
                      "Error al cargar datos iniciales: Exception: El punto de venta 8 del usuario no está en la lista de puntos de venta");
            EXPECT_EQ(visibles(p, "textoSinPunto"), QStringList({"Selecciona un punto de venta"}));
            EXPECT_FALSE(p->puntoElegido().has_value());
            EXPECT_EQ(peticionesA("reporte_limites_pv.php").size(), antes) << "nothing sent";
        } else {
            auto *punto = porNombre<QComboBox>(p, "Punto de Venta");
            EXPECT_FALSE(punto->isEnabled()) << tipo;
            // Point 2 in the canned list is "Norte".
            EXPECT_EQ(punto->currentText(), "Norte");
            EXPECT_TRUE(peticionesA("reporte_limites_pv.php").back().consulta.ends_with("&usuario_id=9")) << tipo;
        }
        p->cerrarCon();
        // The error bar is hidden so the next pass starts with it closed.
        barra()->ocultar();
    }
}

// With no active draw, no numbers request is sent and the summary shows zeros with a no-data text.
TEST_F(PantallasReportes, NumbersWithoutAnActiveDrawSendNothingAndShowZeros) {
    responderJson("horarios_sorteo.php", R"([{"id": 4, "hora": "11:00", "nombre": "Mañana", "activo": 0}])");
    auto *p = abrirPV(usuarioDe("administrador", 1));
    EXPECT_TRUE(peticionesA("reporte_limites_pv.php").empty());
    EXPECT_EQ(visibles(p, "valorResumen"), QStringList({"0", "0", "0.0", "L0.00"}));
    EXPECT_EQ(visibles(p, "textoSinDatos"), QStringList({"No hay datos para mostrar"}));
}

}  // namespace

namespace {

// Loads the sample replies from QUIMORA_MUESTRAS into the fake server in place of canned replies
// set by each test.
class MuestrasReportes : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }
};

// Checks that the sample replies cover the cases the screens handle: independent, blocked and
// inactive points, an inactive draw, at least two vendors, a short and a long report, numbers in
// all three daily colours, and successful point-of-sale writes.
TEST_F(MuestrasReportes, SampleRepliesServeEveryScreenOfPointsOfSaleAndReports) {
    const QList<PuntoVenta> puntos = esperar(DataSource::obtenerPuntosVenta());
    bool independiente = false, bloqueado = false, inactivo = false;
    for (const PuntoVenta &p : puntos) {
        independiente = independiente || p.independiente;
        bloqueado = bloqueado || p.bloqueado;
        inactivo = inactivo || !p.activo;
    }
    EXPECT_TRUE(independiente && bloqueado && inactivo);
    bool sorteoInactivo = false;
    for (const HorarioSorteo &h : esperar(DataSource::obtenerHorariosSorteo()))
        sorteoInactivo = sorteoInactivo || h.activo != 1;
    EXPECT_TRUE(sorteoInactivo);

    const Json vendedores = esperar(DataSource::obtenerVendedores());
    EXPECT_GE(vendedores["data"].size(), 2u);
    const Json corto = esperar(DataSource::generarReporte(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), std::nullopt));
    const Json largo = esperar(DataSource::generarReporte(QStringLiteral("2020-01-01"), QStringLiteral("2026-12-14"), std::nullopt));
    const ReporteData c = ReporteData::fromJson(corto["data"]);
    const ReporteData l = ReporteData::fromJson(largo["data"]);
    EXPECT_LT(c.ventasPorVendedor.size(), 10);
    EXPECT_GE(l.ventasPorVendedor.size(), 40);
    // The long period's report has at least 40 rows and needs more than one page.
    EXPECT_GT(lectura_pdf::Pdf(reporteVentasPdf(l, QDate(2020, 1, 1), QDate(2026, 12, 14))).paginas(), 1);

    QSet<QString> colores;
    for (const LimiteNumero &n : esperar(DataSource::obtenerReportePorPV(1, 1, QDate(2026, 12, 14), std::nullopt)))
        colores.insert(colorDiario(n.razonDiaria()).name());
    EXPECT_EQ(colores.size(), 3) << "numbers across the colour thresholds";

    // Each point-of-sale write is posted with an empty JSON object and must come back as a
    // success.
    for (const char *s : {"crear_punto_venta.php", "editar_punto_venta.php", "eliminar_punto_venta.php"}) {
        const auto r = esperar(servidor::familia::conexionEnvuelta(servidor::Peticion::postJson(QString::fromLatin1(s), Json::object()),
                                                                   servidor::familia::DatoFalla::Ninguno));
        EXPECT_TRUE(servidor::exito(r)) << s;
    }
}

}  // namespace
