// The deliveries workbook read back: cells, text kind, styles, widths, the
// layout for one row and several, the pay line by scheme, the proposed file
// name, and the export against a stand-in desktop.

#include "platform/LecturaXlsx.h"
#include "shell/ApoyoPantallas.h"

#include "caja/LibroEntregas.h"
#include "platform/Escritorio.h"
#include "platform/Reloj.h"

#include <gtest/gtest.h>

using namespace apoyo;

namespace {

// Builds a workbook with one sheet, fills it from a JSON row array, a totals object and the seller
// name, encodes it and parses the bytes back. The tests therefore check the written file, with
// sheet index 0 as the only sheet.
lectura_xlsx::LibroLeido construir(const std::string &filas, const std::string &totales, const QString &vendedor) {
    xlsx::Libro libro;
    auto &hoja = libro.agregarHoja(entregas::kHojaEntregas);
    QList<Json> lista;
    for (const Json &f : json(filas))
        lista.append(f);
    entregas::llenarHojaEntregas(libro, hoja, lista, json(totales), vendedor);
    return lectura_xlsx::leer(libro.codificar());
}

// Returns "<vacía>" for a cell that does not exist, so an expectation failure shows an absent cell
// distinctly.
QString texto(const lectura_xlsx::LibroLeido &l, const QString &ref) {
    const auto *c = l.celda(0, ref);
    return c ? c->texto : QStringLiteral("<vacía>");
}

// Two rows on one date, mixing strings and numbers. The second row has null time, number and
// pending values, plus negative balances.
const std::string kDosFilas = R"([
  {"jornada": 1, "fecha": "2026-12-14", "sorteo_hora": "11:00", "numero_ganador": 7, "total_vendido": 1500.5,
   "total_premios": 200, "saldo": 1300.5, "entregado": 1000, "total_deposito_premio": 0, "pendiente": "50",
   "caja_acumulada": 4000, "deuda_acumulada": 300},
  {"jornada": "2", "fecha": "2026-12-14", "sorteo_hora": null, "numero_ganador": null, "total_vendido": 100,
   "total_premios": 2500, "saldo": -2400, "entregado": 0.1, "total_deposito_premio": 2000.25, "pendiente": null,
   "caja_acumulada": -150.75, "deuda_acumulada": 1234.5}])";

TEST(LibroEntregas, SheetCellsAreTextWithTheirStylesAndWidths) {
    const auto l = construir(kDosFilas,
                             R"({"tipo_pago": "comision", "porcentaje_comision": 7, "comision_ganada": 112.35,
                                 "ahorro_semanal": 50, "a_pagar": -1171.15})",
                             QStringLiteral("Luis Paz"));
    ASSERT_TRUE(l.valido);
    EXPECT_EQ(l.hojas, QStringList{QStringLiteral("Entregas Semanales")});

    // Column H runs a sum of the balance column: 1300.5 on the first row, then 1300.5 + (-2400) =
    // -1099.5. A null `pendiente` shows "L0.00". The totals add the rows, so 1500.5 + 100 gives
    // "1,600.50", written without the "L" prefix. The commission percent keeps one decimal. The
    // debt line shows 1234.5, the second row's `deuda_acumulada`.
    const std::pair<const char *, const char *> celdas[] = {
        {"A1", "Vendedor:"}, {"B1", "Luis Paz"}, {"A2", "Periodo:"}, {"B2", "14/12/2026 - 14/12/2026"},
        {"A4", "Jorn."}, {"B4", "Fecha"}, {"I4", "Entregó"}, {"J4", "Recibió"}, {"K4", "Pend."}, {"L4", "Caja"},
        // both rows of one date show the weekday
        {"A5", "1"}, {"B5", "LUNES"}, {"C5", "11:00"}, {"D5", "7"}, {"E5", "L1,500.50"}, {"F5", "L200.00"},
        {"G5", "L1,300.50"}, {"H5", "L1,300.50"}, {"I5", "L1,000.00"}, {"J5", "L0.00"}, {"K5", "L50.00"}, {"L5", "L4,000.00"},
        {"A6", "2"}, {"B6", "LUNES"}, {"C6", "--"}, {"D6", "--"}, {"G6", "L-2,400.00"}, {"H6", "L-1,099.50"},
        {"I6", "L0.10"}, {"J6", "L2,000.25"}, {"K6", "L0.00"}, {"L6", "L-150.75"},
        {"A7", "TOTALES"}, {"E7", "1,600.50"}, {"F7", "2,700.00"}, {"I7", "1,000.10"}, {"J7", "2,000.25"},
        {"A9", "Comisión 7.0%:"}, {"B9", "L112.35"}, {"A10", "Menos:"}, {"A11", "  Ahorro Semanal:"}, {"B11", "L50.00"},
        {"A12", "  Deuda Acumulada:"}, {"B12", "L1,234.50"}, {"A13", "  Abono:"}, {"B13", "L 0.00"},
        {"A14", "Pendiente Real:"}, {"B14", "1,234.50"}, {"A15", "Pago Disponible:"}, {"B15", "-1,171.15"},
    };
    for (const auto &[ref, valor] : celdas) {
        const auto *c = l.celda(0, QString::fromLatin1(ref));
        ASSERT_TRUE(c) << ref;
        EXPECT_TRUE(c->esTexto) << ref;
        EXPECT_EQ(c->texto, QString::fromUtf8(valor)) << ref;
    }
    // Row 3, row 8 and the value cell of the "Menos:" line are left unwritten, so the reader finds
    // no cell there.
    EXPECT_EQ(l.celda(0, QStringLiteral("A3")), nullptr);
    EXPECT_EQ(l.celda(0, QStringLiteral("A8")), nullptr);
    EXPECT_EQ(l.celda(0, QStringLiteral("B10")), nullptr);

    // The header row is bold, white on blue and centered.
    const auto *encabezado = l.celda(0, QStringLiteral("E4"));
    EXPECT_TRUE(encabezado->estilo.negrita);
    EXPECT_EQ(encabezado->estilo.colorLetra, QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(encabezado->estilo.relleno, QStringLiteral("FF2196F3"));
    EXPECT_EQ(encabezado->estilo.alineacion, QStringLiteral("center"));
    for (const char *ref : {"A7", "B7", "E7", "L7"}) {
        const auto *c = l.celda(0, QString::fromLatin1(ref));
        ASSERT_TRUE(c) << ref;  // every cell of the totals line carries the style, empty ones too
        EXPECT_TRUE(c->estilo.negrita) << ref;
        EXPECT_EQ(c->estilo.relleno, QStringLiteral("FFFFEB3B")) << ref;
    }
    // The "Pendiente Real" line is bold, size 12 and left-aligned in both its cells.
    for (const char *ref : {"A14", "B14"}) {
        const auto *c = l.celda(0, QString::fromLatin1(ref));
        EXPECT_TRUE(c->estilo.negrita);
        EXPECT_EQ(c->estilo.tamano, 12);
        EXPECT_EQ(c->estilo.alineacion, QStringLiteral("left"));
    }
    // The "Pago Disponible" line is bold white text on green in both its cells.
    for (const char *ref : {"A15", "B15"}) {
        const auto *c = l.celda(0, QString::fromLatin1(ref));
        EXPECT_TRUE(c->estilo.negrita);
        EXPECT_EQ(c->estilo.colorLetra, QStringLiteral("FFFFFFFF"));
        EXPECT_EQ(c->estilo.relleno, QStringLiteral("FF4CAF50"));
    }
    // Seller, data, commission and payment-line cells carry no bold and no fill.
    for (const char *ref : {"A1", "E5", "A9", "B13"}) {
        const auto *c = l.celda(0, QString::fromLatin1(ref));
        EXPECT_FALSE(c->estilo.negrita) << ref;
        EXPECT_TRUE(c->estilo.relleno.isEmpty()) << ref;
    }
    // Widths are keyed by zero-based column index. Each one is compared within 0.8 of the listed
    // value.
    const QMap<int, double> anchos{{0, 25}, {1, 12}, {2, 10}, {3, 8}, {4, 14}, {5, 14},
                                   {6, 14}, {7, 14}, {8, 14}, {9, 14}, {10, 14}, {11, 14}};
    for (auto it = anchos.begin(); it != anchos.end(); ++it)
        EXPECT_NEAR(l.anchos[0].value(it.key()), it.value(), 0.8) << "column " << it.key();
}

// With one row, the totals line moves up to row 6, row 7 stays empty and the pay line lands on row
// 8. The pay label depends on `tipo_pago`: absent or null gives a commission line with its percent
// rounded to one decimal (8.26 shows 8.3). "mixto" and "salario_fijo" give the weekly salary, read
// even from a string such as "750.5".
TEST(LibroEntregas, OneRowLayoutAndThePayLineOfEachScheme) {
    const std::string unaFila = R"([{"jornada": 5, "fecha": "2026-12-19", "total_vendido": 10, "deuda_acumulada": 0}])";
    struct Caso {
        const char *totales;
        const char *etiqueta;
        const char *valor;
    };
    const Caso casos[] = {
        {R"({"porcentaje_comision": 8.26, "comision_ganada": 1, "salario_fijo": 900})", "Comisión 8.3%:", "L1.00"},
        {R"({"tipo_pago": null, "porcentaje_comision": 10, "comision_ganada": 2})", "Comisión 10.0%:", "L2.00"},
        {R"({"tipo_pago": "mixto", "porcentaje_comision": 10, "comision_ganada": 2, "salario_fijo": 900})",
         "Salario Fijo Semanal:", "L900.00"},
        {R"({"tipo_pago": "salario_fijo", "salario_fijo": "750.5"})", "Salario Fijo Semanal:", "L750.50"},
    };
    for (const Caso &c : casos) {
        const auto l = construir(unaFila, c.totales, QStringLiteral("ana"));
        EXPECT_EQ(texto(l, QStringLiteral("B2")), QStringLiteral("19/12/2026 - 19/12/2026"));
        EXPECT_EQ(texto(l, QStringLiteral("B5")), QStringLiteral("SÁBADO"));
        EXPECT_EQ(texto(l, QStringLiteral("A6")), QStringLiteral("TOTALES"));
        EXPECT_EQ(l.celda(0, QStringLiteral("A7")), nullptr);
        EXPECT_EQ(texto(l, QStringLiteral("A8")), QString::fromUtf8(c.etiqueta)) << c.totales;
        EXPECT_EQ(texto(l, QStringLiteral("B8")), QString::fromUtf8(c.valor)) << c.totales;
        EXPECT_EQ(texto(l, QStringLiteral("A14")), QStringLiteral("Pago Disponible:"));
        EXPECT_EQ(texto(l, QStringLiteral("B14")), QStringLiteral("0.00"));  // "a_pagar" absent
        // With a zero `deuda_acumulada` this cell reads "0.00".
        EXPECT_EQ(texto(l, QStringLiteral("B13")), QStringLiteral("0.00"));
    }
}

// The name is "Entregas_", the seller, the time as yyyyMMdd_HHmmss and ".xlsx". Doubled spaces
// stay. Slashes and colons become underscores while dots stay, so "../a/b:c" yields ".._a_b_c".
TEST(LibroEntregas, ProposedNameKeepsBlanksButNotWhatLeavesTheFolder) {
    const QDateTime ahora(QDate(2026, 12, 14), QTime(9, 5, 7));
    EXPECT_EQ(entregas::nombreLibroEntregas(QStringLiteral("Luis  Paz"), ahora),
              QStringLiteral("Entregas_Luis  Paz_20261214_090507.xlsx"));
    EXPECT_EQ(entregas::nombreLibroEntregas(QStringLiteral("../a/b:c"), ahora),
              QStringLiteral("Entregas_.._a_b_c_20261214_090507.xlsx"));
}

// A desktop whose save dialog answers what the test scripted.
class EscritorioGuion : public ServicioEscritorio {
public:
    std::optional<QString> respuesta;
    QMap<QString, QByteArray> archivos;
    QStringList titulos, nombres;
    void escribirArchivo(const QString &ruta, const QByteArray &datos) override { archivos[ruta] = datos; }
    std::optional<QString> carpetaDescargas() override { return std::nullopt; }
    QString carpetaDocumentos() override { return QStringLiteral("/documentos"); }
    bool puedeAbrirUrl(const QUrl &) override { return false; }
    bool abrirUrl(const QUrl &) override { return false; }
    QCoro::Task<std::optional<QString>> elegirArchivoGuardar(QWidget *, QString titulo, QString nombre,
                                                            QStringList) override {
        titulos << titulo;
        nombres << nombre;
        co_return respuesta;
    }
    bool abrirCarpeta(const QString &) override { return true; }
};

// Installs the scripted desktop and a fixed clock, so the proposed file name is predictable. It
// shows a screen to act as the export's parent. TearDown undoes both before the base teardown
// runs.
class ExportarEntregas : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        ServicioEscritorio::fijar(escritorio);
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(18, 30, 0)); });
        pantalla = new Pantalla;
        mostrar(pantalla);
    }
    void TearDown() override {
        reloj::fijar({});
        ServicioEscritorio::fijar(nullptr);
        ConNavegador::TearDown();
    }
    std::shared_ptr<EscritorioGuion> escritorio = std::make_shared<EscritorioGuion>();
    Pantalla *pantalla = nullptr;
};

// Three exports run in turn. With no rows, the export only reports that and opens no dialog. With
// rows and no answer, it reports the cancel after asking once, and writes nothing. With a path, it
// writes the workbook there and reports the path.
TEST_F(ExportarEntregas, NothingWithoutRowsCancelAndTheSavedWorkbook) {
    entregas::ContextoEntregas c;
    c.vendedor = QStringLiteral("Luis Paz");
    esperar(entregas::exportarEntregasAExcel(pantalla, c));
    EXPECT_TRUE(esperarBarra(QStringLiteral("No hay datos para exportar")));
    EXPECT_TRUE(escritorio->nombres.isEmpty());

    for (const Json &f : json(kDosFilas))
        c.entregas.append(f);
    esperar(entregas::exportarEntregasAExcel(pantalla, c));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Exportación cancelada")));
    EXPECT_EQ(escritorio->titulos, QStringList{QStringLiteral("Guardar reporte de entregas")});
    EXPECT_EQ(escritorio->nombres, QStringList{QStringLiteral("Entregas_Luis Paz_20261214_183000.xlsx")});
    EXPECT_TRUE(escritorio->archivos.isEmpty());

    escritorio->respuesta = QStringLiteral("/tmp/x/entregas");  // written exactly there, no extension added
    esperar(entregas::exportarEntregasAExcel(pantalla, c));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Excel guardado en: /tmp/x/entregas")));
    ASSERT_TRUE(escritorio->archivos.contains(QStringLiteral("/tmp/x/entregas")));
    // The saved bytes are read back to confirm they hold the same sheet that `construir` produces.
    const auto l = lectura_xlsx::leer(escritorio->archivos.value(QStringLiteral("/tmp/x/entregas")));
    EXPECT_EQ(texto(l, QStringLiteral("B1")), QStringLiteral("Luis Paz"));
    EXPECT_EQ(texto(l, QStringLiteral("A7")), QStringLiteral("TOTALES"));
}

}  // namespace
