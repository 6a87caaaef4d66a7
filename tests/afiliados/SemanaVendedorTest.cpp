// One member's payroll week: rows rebuilt from schedules, sales and held
// draws; the pay; the workbook; and the screen with its summary and export.
#include "Accesibilidad.h"
#include "platform/Reloj.h"
#include "afiliados/ApoyoAfiliados.h"
#include "EscritorioGuion.h"
#include "platform/LecturaXlsx.h"

#include "afiliados/SemanaVendedorDatos.h"
#include "afiliados/SemanaVendedorScreen.h"
#include "platform/Escritorio.h"
#include "platform/GuardarExcel.h"
#include "registros/Formatos.h"

#include <QLabel>
#include <QToolButton>

#include <functional>

using namespace apoyo;
using namespace afiliados;
using servidor::Json;

namespace {

// A schedule with only an id and an hour; every other field keeps its default.
HorarioSorteo horario(qint64 id, int hora) {
    HorarioSorteo h;
    h.id = id;
    h.hora = QTime(hora, 0);
    return h;
}

// A sale on a draw and day; montoDebe is read as the row's missing amount, as the expected figures
// below show.
VentaVendedorAfiliado venta(qint64 horario, const char *dia, double vendido, double premio = 0, double debe = 0,
                            double pago = 0) {
    VentaVendedorAfiliado v;
    v.horarioSorteoId = horario;
    v.fechaVenta = QString::fromLatin1(dia);
    v.montoVendido = vendido;
    v.montoPremios = premio;
    v.montoDebe = debe;
    v.pagoSaldoAtrasado = pago;
    return v;
}

// Parses an ISO date; malformed text gives a null QDate.
QDate dia(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), "yyyy-MM-dd"); }

// True only when the call throws servidor::Falla. No throw gives false, and any other exception
// passes through.
bool falla(const std::function<void()> &f) {
    try {
        f();
        return false;
    } catch (const servidor::Falla &) {
        return true;
    }
}

// The week every screen test starts from: member 11, from draw 2 on 2026-12-01 to draw 1 on
// 2026-12-08, 15% commission, with the commission mark set.
SemanaVendedor semanaBase() {
    SemanaVendedor s;
    s.vendedorId = 11;
    s.nombre = "José Ramírez";
    s.fechaInicio = "2026-12-01";
    s.fechaFin = "2026-12-08";
    s.porcentajeComision = 15;
    s.sorteoInicialId = 2;
    s.sorteoFinalId = 1;
    s.generaComision = 1;
    return s;
}

}  // namespace

// Rows run from the first draw's position on the first day to the last draw's position on the last
// day. With three draws a day, 2026-12-01 from 15:00 gives 2 rows, the six days to 12-07 give 18,
// and 12-08 up to 11:00 gives 1, for 21 in all.
TEST(SemanaVendedor, RowsAreCutByPositionInTheScheduleList) {
    const QList<HorarioSorteo> ascendentes = {horario(1, 11), horario(2, 15), horario(3, 21)};
    // Ids out of order: the cut follows the list, not the ids.
    const QList<HorarioSorteo> desordenados = {horario(5, 11), horario(2, 15), horario(9, 21)};
    struct Caso {
        const char *nombre;
        QList<HorarioSorteo> horarios;
        const char *inicio, *fin;
        std::optional<qint64> inicial, final;
        int filas;
        QStringList horas;  // first and last, when rows
    } casos[] = {
        {"a week of 21", ascendentes, "2026-12-01", "2026-12-08", 2, 1, 21, {"15:00", "11:00"}},
        {"ids not ascending", desordenados, "2026-12-01", "2026-12-08", 2, 5, 21, {"15:00", "11:00"}},
        {"one day", desordenados, "2026-12-01", "2026-12-01", 2, 9, 2, {"15:00", "21:00"}},
        {"whole days", ascendentes, "2026-12-01", "2026-12-07", 1, 3, 21, {"11:00", "21:00"}},
        {"end before start", ascendentes, "2026-12-08", "2026-12-01", std::nullopt, std::nullopt, 0, {}},
    };
    // The second case places id 2 at position 1 and id 5 at position 0, the same cut as the first.
    // Whole days from position 0 to 2 over seven days give 7 × 3 = 21, and an end before the start
    // gives no rows. Rows are numbered from 1 in order.
    for (const auto &c : casos) {
        const auto filas = filasSemana(c.horarios, dia(c.inicio), dia(c.fin), c.inicial, c.final, {}, Json::array());
        ASSERT_EQ(filas.size(), c.filas) << c.nombre;
        for (int i = 0; i < filas.size(); ++i)
            EXPECT_EQ(filas[i].jornada, i + 1) << c.nombre;
        if (!c.horas.isEmpty()) {
            EXPECT_EQ(filas.first().hora, c.horas[0]) << c.nombre;
            EXPECT_EQ(filas.last().hora, c.horas[1]) << c.nombre;
        }
    }
    // A first or last id that is none or not in the list fails the load.
    const struct {
        std::optional<qint64> inicial, final;
    } malos[] = {{std::nullopt, 1}, {2, std::nullopt}, {4, 1}, {2, 7}};
    for (const auto &m : malos)
        EXPECT_TRUE(falla([&] {
            filasSemana(ascendentes, dia("2026-12-01"), dia("2026-12-02"), m.inicial, m.final, {}, Json::array());
        }));
}

// A first or last draw missing from the daily list is placed by its hour in the whole schedule,
// while only listed draws become rows.
TEST(SemanaVendedor, AFirstOrLastDrawLeftOutOfTheListIsPlacedByTheWholeSchedule) {
    // The daily list leaves out the suspended 13:00 draw (id 4) that the
    // whole schedule holds between 11:00 and 15:00.
    const QList<HorarioSorteo> lista = {horario(1, 11), horario(2, 15), horario(3, 21)};
    const QList<HorarioSorteo> completos = {horario(1, 11), horario(4, 13), horario(2, 15), horario(3, 21)};
    struct Caso {
        const char *nombre;
        std::optional<qint64> inicial, final;
        QStringList horas;  // every row's hour
    } casos[] = {
        {"starts on it", 4, 3, {"15:00", "21:00", "11:00", "15:00", "21:00"}},
        {"ends on it", 2, 4, {"15:00", "21:00", "11:00"}},
        {"starts and ends on it", 4, 4, {"15:00", "21:00", "11:00"}},
    };
    // Starting at 13:00 on the first day keeps only the listed draws after it (15:00, 21:00), and
    // the second day then runs up to 21:00, for 5 rows. Ending at 13:00 keeps only the second
    // day's draw before it, 11:00.
    for (const auto &c : casos) {
        const auto filas = filasSemana(lista, dia("2025-01-06"), dia("2025-01-07"), c.inicial, c.final, {}, Json::array(),
                                       completos);
        QStringList horas;
        for (const auto &f : filas)
            horas << f.hora;
        EXPECT_EQ(horas, c.horas) << c.nombre;
    }
    // An id that neither list holds still fails the load.
    EXPECT_TRUE(falla([&] {
        filasSemana(lista, dia("2025-01-06"), dia("2025-01-07"), 7, 1, {}, Json::array(), completos);
    }));
}

// The rows here are 12-01 at 11:00 and 15:00, then 12-02 at 11:00 and 15:00.
TEST(SemanaVendedor, SalesAndHeldDrawsMatchByScheduleAndDay) {
    const QList<HorarioSorteo> horarios = {horario(3, 11), horario(1, 15)};
    // The two sales on draw 3 of 12-01 add up: sold 100.10 + 200.20 = 300.30, missing 5 - 30 =
    // -25, payments 1 + 2 = 3. The prize of 20 comes from the first sale alone.
    const QList<VentaVendedorAfiliado> ventas = {
        venta(3, "2026-12-01", 100.10, 20, 5, 1),
        venta(3, "2026-12-01", 200.20, 0, -30, 2),  // same draw and day: added together
        venta(1, "2026-12-02", 50),
        venta(1, "2026-12-03", 999),  // outside the period
        venta(7, "2026-12-01", 999),  // a schedule not in the list
    };
    // A draw id sent as text ("1") still matches. A winning number sent as a JSON number leaves
    // its row at "-", as the third expected row shows. The draw of 12-09 falls outside the period.
    const Json realizados = json(R"([
        {"sorteo_id": 3, "fecha_sorteo": "2026-12-01", "numero_ganador": "07"},
        {"sorteo_id": "1", "fecha_sorteo": "2026-12-01", "numero_ganador": "42"},
        {"sorteo_id": 3, "fecha_sorteo": "2026-12-02", "numero_ganador": 15},
        {"sorteo_id": 1, "fecha_sorteo": "2026-12-09", "numero_ganador": "99"}])");
    // With draw 3 first and draw 1 last over two days, both listed draws are covered on each day.
    const auto filas = filasSemana(horarios, dia("2026-12-01"), dia("2026-12-02"), 3, 1, ventas, realizados);
    ASSERT_EQ(filas.size(), 4);
    const struct {
        const char *numero;
        double venta, premio, falto, pago;
    } esperado[] = {{"07", 300.30, 20, -25, 3}, {"42", 0, 0, 0, 0}, {"-", 0, 0, 0, 0}, {"-", 50, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(filas[i].numero, esperado[i].numero) << i;
        EXPECT_DOUBLE_EQ(filas[i].venta, esperado[i].venta) << i;
        EXPECT_DOUBLE_EQ(filas[i].premio, esperado[i].premio) << i;
        EXPECT_DOUBLE_EQ(filas[i].falto, esperado[i].falto) << i;
        EXPECT_DOUBLE_EQ(filas[i].pago, esperado[i].pago) << i;
    }
    // The totals add the rows: 300.30 + 50 = 350.30 sold, and -25 missing.
    const TotalesSemana t = totalesSemana(filas);
    EXPECT_DOUBLE_EQ(t.venta, 350.30);
    EXPECT_DOUBLE_EQ(t.falto, -25);

    // The held draws of a reply.
    EXPECT_EQ(sorteosRealizadosDe(json(R"({"success": false})")).size(), 0u);
    EXPECT_EQ(sorteosRealizadosDe(json(R"({"success": true, "data": null})")).size(), 0u);
    EXPECT_EQ(sorteosRealizadosDe(json(R"({"success": true, "data": [{"sorteo_id": 1}]})")).size(), 1u);
    for (const char *r : {R"({"data": []})", R"({"success": "true", "data": []})", R"({"success": true, "data": {}})"})
        EXPECT_TRUE(falla([&] { sorteosRealizadosDe(json(r)); })) << r;
    // A held draw that is not an object makes the row builder throw.
    EXPECT_TRUE(falla([&] { filasSemana(horarios, dia("2026-12-01"), dia("2026-12-01"), 3, 1, {}, json("[1]")); }));
}

// Commission is 15% of 10000 = 1500, and the real pending is missing minus payments, 300 - 100 =
// 200, in every case.
TEST(SemanaVendedor, PayOfTheWeek) {
    TotalesSemana t;
    t.venta = 10000;
    t.falto = 300;
    t.pago = 100;
    struct Caso {
        const char *nombre;
        bool coordinador;
        std::optional<double> salario;
        std::optional<qint64> genera;
        double ahorro, abonos;
        double comision, disponible;
        bool conSalario, muestraComision;
    } casos[] = {
        {"vendor", false, std::nullopt, 1, 50, 25, 1500, 1500 - 200 - 50 - 25, false, true},
        {"vendor without commission", false, std::nullopt, 0, 50, 0, 0, -250, false, false},
        {"no mark: commission counted, not shown", false, std::nullopt, std::nullopt, 0, 0, 1500, 1300, false, false},
        {"coordinator with salary", true, 800, 1, 0, 0, 1500, 2100, true, true},
        {"coordinator without salary", true, std::nullopt, 1, 0, 0, 1500, 1300, false, true},
        {"coordinator without commission keeps the salary", true, 800, 0, 0, 100, 0, 500, true, false},
        {"a salary on a vendor's row is ignored", false, 800, 1, 0, 0, 1500, 1300, false, true},
    };
    // Pay is the salary (coordinators only) plus the commission (unless the mark is 0), minus real
    // pending, savings and loan payments. A vendor gets 1500 - 200 - 50 - 25 = 1225, a coordinator
    // with salary 800 + 1500 - 200 = 2100, and one without commission 800 - 200 - 100 = 500. A
    // missing mark counts the commission but does not show it.
    for (const auto &c : casos) {
        SemanaVendedor s = semanaBase();
        s.esCoordinador = c.coordinador;
        s.salarioCoordinador = c.salario;
        s.generaComision = c.genera;
        s.ahorro = c.ahorro;
        const PagoSemana p = pagoSemana(s, t, c.abonos);
        EXPECT_DOUBLE_EQ(p.comision, c.comision) << c.nombre;
        EXPECT_DOUBLE_EQ(p.pendienteReal, 200) << c.nombre;
        EXPECT_DOUBLE_EQ(p.disponible, c.disponible) << c.nombre;
        EXPECT_EQ(p.conSalario, c.conSalario) << c.nombre;
        EXPECT_EQ(p.muestraComision, c.muestraComision) << c.nombre;
    }
}

// The first loan whose state is exactly "activo" is taken. Ids and amounts given as text are read
// as numbers, so "7", "2000.00" and "1500.50" become 7, 2000 and 1500.5, and the later active loan
// 8 is ignored.
TEST(SemanaVendedor, ActiveLoanAndLoanPayments) {
    const auto dos = primerPrestamoActivo(json(R"({"success": true, "data": [
        {"id": "3", "estado": "pagado", "monto_total": 1, "saldo_pendiente": 0},
        {"id": "7", "estado": "activo", "monto_total": "2000.00", "saldo_pendiente": "1500.50"},
        {"id": 8, "estado": "activo", "monto_total": 10, "saldo_pendiente": 10}]})"));
    ASSERT_TRUE(dos.has_value());
    EXPECT_EQ(dos->first, 7);
    EXPECT_DOUBLE_EQ(dos->second.montoTotal, 2000);
    EXPECT_DOUBLE_EQ(dos->second.saldoPendiente, 1500.5);
    // Nothing is found for a refused reply, a state written with another case, or a reply without
    // data.
    for (const char *r : {R"({"success": false, "data": [{"id": 1, "estado": "activo"}]})",
                          R"({"success": true, "data": [{"id": 1, "estado": "Activo"}]})", R"({"success": true})"})
        EXPECT_FALSE(primerPrestamoActivo(json(r)).has_value()) << r;
    // An amount that is not a number throws instead of being read as 0.
    EXPECT_TRUE(falla([] {
        primerPrestamoActivo(json(R"({"success": true, "data": [{"id": 1, "estado": "activo", "monto_total": "x", "saldo_pendiente": 1}]})"));
    }));

    // The week's payments: a failure of any kind is no figure.
    EXPECT_DOUBLE_EQ(abonosDe(json(R"({"success": true, "total": "250.50"})")), 250.5);
    EXPECT_DOUBLE_EQ(abonosDe(json(R"({"success": true, "total": null})")), 0);
    EXPECT_DOUBLE_EQ(abonosDe(json(R"({"success": true})")), 0);
    // A refused reply throws, with the server's error prefixed by the fixed text.
    try {
        abonosDe(json(R"({"success": false, "error": "Error en servidor"})"));
        ADD_FAILURE();
    } catch (const servidor::Falla &e) {
        EXPECT_EQ(e.texto(), "No se pudieron obtener los abonos de préstamos: Error en servidor");
    }
}

// Draw 2 on 12-01 is the first row and draw 1 on 12-08 the 21st, so the two sales land on rows 1
// and 21.
TEST(SemanaVendedor, WorkbookRowsStylesAndName) {
    const QList<HorarioSorteo> horarios = {horario(1, 11), horario(2, 15), horario(3, 21)};
    QList<VentaVendedorAfiliado> ventas = {venta(2, "2026-12-01", 1234.5, 100, -20, 10), venta(1, "2026-12-08", 100)};
    const auto filas = filasSemana(horarios, dia("2026-12-01"), dia("2026-12-08"), 2, 1, ventas, Json::array());
    ASSERT_EQ(filas.size(), 21);
    struct Caso {
        const char *nombre;
        bool coordinador;
        std::optional<double> salario;
        double ahorro, abonos;
        int desplazamiento;  // rows the optional lines add before "Pago Disponible:"
    } casos[] = {
        {"vendor", false, std::nullopt, 0, 0, 0},
        {"coordinator with salary", true, 800, 0, 0, 1},
        {"savings and loan payments", false, std::nullopt, 40, 25, 2},
    };
    // Each case fills a new workbook with one sheet and reads it back from the encoded bytes.
    for (const auto &c : casos) {
        SemanaVendedor s = semanaBase();
        s.esCoordinador = c.coordinador;
        s.salarioCoordinador = c.salario;
        s.ahorro = c.ahorro;
        xlsx::Libro libro;
        xlsx::Hoja &hoja = libro.agregarHoja("Detalle Vendedor");
        llenarLibroSemana(libro, hoja, s, filas, c.abonos);
        const auto leido = lectura_xlsx::leer(libro.codificar());
        ASSERT_TRUE(leido.valido) << c.nombre;
        EXPECT_EQ(leido.hojas, QStringList{"Detalle Vendedor"});
        auto texto = [&](const char *ref) {
            const auto *x = leido.celda(0, ref);
            return x ? x->texto : QStringLiteral("<vacía>");
        };
        // The name and period sit in B1 and B2, and the headers in row 4 with bold text and a
        // fill. The 21 rows fill rows 5 to 25, with amounts stored as text under the "L" prefix.
        EXPECT_EQ(texto("B1"), "José Ramírez");
        EXPECT_EQ(texto("B2"), "01/12/2026 - 08/12/2026");
        EXPECT_EQ(texto("C4"), "Número");
        EXPECT_TRUE(leido.celda(0, "A4")->estilo.negrita);
        EXPECT_EQ(leido.celda(0, "A4")->estilo.relleno, "FF2196F3");
        EXPECT_EQ(leido.celda(0, "G4")->estilo.colorLetra, "FFFFFFFF");
        EXPECT_EQ(texto("A5"), "1");
        EXPECT_EQ(texto("B5"), "15:00");
        EXPECT_EQ(texto("C5"), "-");
        EXPECT_EQ(texto("D5"), "L1,234.50");
        EXPECT_EQ(texto("F5"), "L-20.00");
        EXPECT_EQ(texto("A25"), "21");
        EXPECT_EQ(texto("D25"), "L100.00");
        EXPECT_TRUE(leido.celda(0, "D25")->esTexto);
        // The totals in row 26 have no prefix: 1234.50 + 100 = 1,334.50.
        EXPECT_EQ(texto("A26"), "TOTALES");
        EXPECT_EQ(texto("D26"), "1,334.50");
        EXPECT_EQ(leido.celda(0, "D26")->estilo.relleno, "FFFFEB3B");
        EXPECT_EQ(leido.celda(0, "B26")->estilo.relleno, "FFFFEB3B");
        // A salary line adds one row before the commission.
        const int salario = c.salario ? 1 : 0;
        if (c.salario) {
            EXPECT_EQ(texto("A28"), "Salario Base Semanal:");
            EXPECT_EQ(texto("B28"), "L800.00");
        }
        auto fila = [](const char *col, int n) { return QStringLiteral("%1%2").arg(QLatin1String(col)).arg(n).toLatin1(); };
        // Commission is 15% of 1334.5 = 200.175, shown rounded as L200.18. Pending is the total
        // missing, -20, and the real pending subtracts the 10 paid: -20 - 10 = -30.
        EXPECT_EQ(texto(fila("A", 28 + salario)), "Comisión 15.0%:") << c.nombre;
        EXPECT_EQ(texto(fila("B", 28 + salario)), "L200.18") << c.nombre;
        EXPECT_EQ(texto(fila("A", 29 + salario)), "Menos:");
        EXPECT_EQ(texto(fila("A", 30 + salario)), "  Pendiente:");
        EXPECT_EQ(texto(fila("B", 30 + salario)), "L-20.00");
        EXPECT_EQ(texto(fila("A", 31 + salario)), "  Abono:");
        EXPECT_EQ(texto(fila("A", 32 + salario)), "  Pendiente Real:");
        EXPECT_EQ(texto(fila("B", 32 + salario)), "-30.00");
        EXPECT_TRUE(leido.celda(0, fila("B", 32 + salario))->estilo.negrita);
        EXPECT_EQ(leido.celda(0, fila("A", 32 + salario))->estilo.tamano, 12);
        // Savings and loan-payment lines take rows 33 and 34, which pushes the pay two rows down.
        if (c.ahorro > 0) {
            EXPECT_EQ(texto("A33"), "  Ahorro:");
            EXPECT_EQ(texto("A34"), "  Abono Préstamo:");
            EXPECT_EQ(texto("B34"), "L25.00");
        }
        // The pay line follows one empty row: row 34 for a plain vendor, 35 with a salary, and 36
        // with savings and loan payments.
        const int pago = 34 + c.desplazamiento;
        EXPECT_EQ(texto(fila("A", pago - 1)), "<vacía>") << c.nombre;
        EXPECT_EQ(texto(fila("A", pago)), "Pago Disponible:") << c.nombre;
        // Pay subtracts a negative real pending, so 30 is added; for the plain vendor that is
        // 200.175 + 30 = 230.175.
        const double disponible = (c.salario ? 800 : 0) + 200.175 + 30 - c.ahorro - c.abonos;
        EXPECT_EQ(texto(fila("B", pago)), formatearNumero(disponible)) << c.nombre;
        EXPECT_EQ(leido.celda(0, fila("B", pago))->estilo.relleno, "FF4CAF50");
        // Column widths are within 1 of 25, 20 and 12 for columns A, B and G.
        EXPECT_NEAR(leido.anchos[0].value(0), 25, 1);
        EXPECT_NEAR(leido.anchos[0].value(1), 20, 1);
        EXPECT_NEAR(leido.anchos[0].value(6), 12, 1);
    }
    const QDateTime t(QDate(2026, 12, 9), QTime(14, 5, 7));
    // Each space, slash or colon becomes one underscore, and the time is appended as
    // yyyyMMdd_HHmmss. So two spaces give two underscores, and ": " gives "__".
    EXPECT_EQ(nombreLibroSemana("José  Ramírez", t), "Detalle_José__Ramírez_20261209_140507.xlsx");
    EXPECT_EQ(nombreLibroSemana("A/B: C", t), "Detalle_A_B__C_20261209_140507.xlsx");
}

namespace {

class PantallaSemana : public ConAfiliados {
protected:
    // The scripted desktop is installed and the clock fixed at 2026-12-09 14:05:07, the time the
    // export name carries. TearDown undoes both before the base fixture.
    void SetUp() override {
        ConAfiliados::SetUp();
        ServicioEscritorio::fijar(escritorio);
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 5, 7)); });
    }
    void TearDown() override {
        reloj::fijar({});
        ServicioEscritorio::fijar(nullptr);
        ConAfiliados::TearDown();
    }
    // Builds the week screen through its factory, shows it, and waits until the week and summary
    // loads are done.
    DetalleVendedorSemanalScreen *abrir(SemanaVendedor s = semanaBase()) {
        auto *p = static_cast<DetalleVendedorSemanalScreen *>(semanaVendedorScreen(s));
        mostrar(p);
        // The week, then the summary's loan figures.
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(!p->esperando() && p->isVisible());
        return p;
    }
    // The week's loan payments answer as given, every time.
    void abonos(const char *cuerpo, int estado = 200) {
        servidor->responder("/quimora/prestamos_crud.php", prueba::Respuesta::json(cuerpo, estado));
    }
    // With QUIMORA_CAPTURAS set to a folder (under xvfb-run) the screen is saved.
    void captura(const char *nombre, QWidget *w = nullptr) {
        // Without the variable nothing is saved.
        const QString carpeta = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        QDir().mkpath(carpeta);
        // What the screen posted (layouts, widgets showing) is done before the shot.
        QCoreApplication::sendPostedEvents();
        (w ? w : nav.get())->grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
    }
    // Reads a summary line's text by its object name; a missing label gives an empty text.
    QString valor(QWidget *p, const QString &linea) {
        auto *l = p->findChild<QLabel *>(linea);
        return l ? l->text() : QString();
    }

    // The desktop the screen saves through. The tests set the path its save dialog returns and
    // read back the files, dialogs and opened folders it records.
    std::shared_ptr<EscritorioGuion> escritorio = std::make_shared<EscritorioGuion>();
};

}  // namespace

TEST_F(PantallaSemana, LoadsTheSampleWeekAndItsSummary) {
    // One sale on draw 2 of 12-01: sold 1000, missing 60 and a debt payment of 10.
    encolarJson("ventas_vendedores_crud.php", R"({"success": true, "data": [
        {"id": 1, "vendedor_afiliado_id": 11, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha_venta": "2026-12-01",
         "monto_vendido": "1000.00", "monto_premios": "0", "monto_entregado": "900", "monto_debe": "60", "pago_saldo_atrasado": "10",
         "saldo_pendiente": "0", "activo": 1}]})");
    auto *p = abrir();
    EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
    ASSERT_EQ(p->filas().size(), 21);
    EXPECT_EQ(p->filas()[0].numero, "07");
    EXPECT_EQ(p->filas()[1].numero, "42");  // "sorteo_id" sent as text
    EXPECT_EQ(p->filas()[20].numero, "-");  // not held yet
    EXPECT_DOUBLE_EQ(p->totales()->venta, 1000);
    const auto ps = peticionesA("obtener_sorteos_realizados_semana.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].cuerpo, R"({"fecha_inicio":"2026-12-01","fecha_fin":"2026-12-08"})");

    // The sample's week payments (100) and its first active loan, whose
    // payments of the week are 250: a pay of exactly 0 shows in blue.
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(p->abonos().has_value() && p->prestamo().has_value());
    // Commission is 15% of 1000 = 150, real pending is 60 - 10 = 50 and loan payments are 100, so
    // the pay is 150 - 50 - 100 = 0.
    EXPECT_EQ(valor(p, "Comisión (15.0%)"), "L150.00");
    EXPECT_EQ(valor(p, "Pendiente Real"), "L50.00");
    EXPECT_EQ(valor(p, "Abono Préstamo"), "L100.00");
    EXPECT_EQ(valor(p, "Pago Disponible"), "L0.00");
    EXPECT_TRUE(p->findChild<QLabel *>("Pago Disponible")->styleSheet().contains("#1565C0"));
    EXPECT_EQ(valor(p, "Abonado Esta Semana"), "L250.00");
    EXPECT_EQ(valor(p, "Saldo Pendiente"), "L1,500.00");
    captura("semana_vendedor");
    captura("semana_vendedor_resumen", p->findChild<QWidget *>("resumenPago"));
    const auto pagos = cuerpos("prestamos_crud.php", "obtener_pagos_semana");
    ASSERT_EQ(pagos.size(), 1u);
    // The week's payments are asked for loan 7, the first active one, over the week's period.
    EXPECT_EQ(pagos[0].dump(), R"({"accion":"obtener_pagos_semana","prestamo_id":7,"fecha_inicio":"2026-12-01","fecha_fin":"2026-12-08"})");

    // The switch hides the summary and asks again when it shows it.
    const size_t antes = cuantas("prestamos_crud.php", "listar_por_vendedor");
    porNombre<QToolButton>(p, "Ocultar resumen")->click();
    EXPECT_FALSE(p->resumenVisible());
    EXPECT_FALSE(p->findChild<QWidget *>("resumenPago")->isVisible());
    porNombre<QToolButton>(p, "Mostrar resumen")->click();
    ASSERT_TRUE(esperarReposo());
    // Showing the summary again asks for the loans once more.
    EXPECT_EQ(cuantas("prestamos_crud.php", "listar_por_vendedor"), antes + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->findChild<QWidget *>("resumenPago")->isVisible(); }, 3000));
}

TEST_F(PantallaSemana, AWeekStartingAndEndingOnTheSuspendedDrawShows) {
    // The sample's suspended draw (4) is last in the whole schedule: a period
    // from it on Monday counts 21 draws to it on Saturday.
    SemanaVendedor s = semanaBase();
    s.fechaInicio = "2025-01-06";
    s.fechaFin = "2025-01-11";
    s.sorteoInicialId = 4;
    s.sorteoFinalId = 4;
    auto *p = abrir(s);
    // Monday has no listed draw after it; Tuesday to Saturday show all three.
    ASSERT_EQ(p->filas().size(), 15);
    // Tuesday starts at 11:00 and Saturday ends at its last listed draw, 21:00.
    EXPECT_EQ(p->filas().first().hora, "11:00");
    EXPECT_EQ(p->filas().last().hora, "21:00");
    // The whole schedule is fetched once, from its own endpoint.
    EXPECT_EQ(peticionesA("horarios_sorteo.php").size(), 1u);

    // The whole schedule failing says so, and shows no rows.
    encolarJson("horarios_sorteo.php", "{}", 500);
    // A second screen for the same week meets the failing whole schedule.
    auto *q = abrir(s);
    EXPECT_TRUE(q->filas().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000));
    EXPECT_TRUE(barra()->texto().startsWith("Error al cargar horarios: ")) << barra()->texto().toStdString();
}

TEST_F(PantallaSemana, FailedLoanPaymentsShowNoPayAndStopTheExport) {
    // The loans reply refuses, so the pay cannot be worked out.
    abonos(R"({"success": false, "error": "Error en servidor"})");
    auto *p = abrir();
    ASSERT_EQ(p->filas().size(), 21);
    const QString texto = "No se pudieron obtener los abonos de préstamos: Error en servidor";
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->abonosFalla().isEmpty());
    EXPECT_EQ(p->abonosFalla(), texto);
    EXPECT_EQ(valor(p, "fallaAbonos"), texto);
    // No pay is shown when the loan payments failed, rather than one computed without them.
    EXPECT_EQ(valor(p, "Pago Disponible"), "");
    captura("semana_vendedor_sin_abonos", p->findChild<QWidget *>("resumenPago"));

    // A save path is ready, so the stop comes from the failed payments: no dialog is opened and no
    // file is written.
    escritorio->respuesta = QDir(carpeta.path()).filePath("semana.xlsx");
    esperar(p->exportarAExcel());
    EXPECT_TRUE(esperarBarra("Error al exportar: " + texto));
    EXPECT_TRUE(escritorio->archivos.isEmpty());
    EXPECT_TRUE(escritorio->dialogos.isEmpty());
    EXPECT_FALSE(p->esperando());
}

TEST_F(PantallaSemana, ExportsTheWeekAndOffersItsFolder) {
    // A null total counts as 0 loan payments, so the export can go ahead.
    abonos(R"({"success": true, "total": null})");
    auto *p = abrir();
    // The stand-in hands its answer over; the test keeps its own copy.
    const QString ruta = QDir(carpeta.path()).filePath("semana.xlsx");
    escritorio->respuesta = ruta;
    esperar(p->exportarAExcel());
    EXPECT_TRUE(esperarBarra("Excel guardado en: " + ruta));
    ASSERT_EQ(escritorio->dialogos.size(), 1);
    EXPECT_EQ(escritorio->dialogos[0].titulo, "Guardar reporte de vendedor");
    // The suggested name uses the fixed clock, and the single space in the name gives one
    // underscore.
    EXPECT_EQ(escritorio->dialogos[0].nombre, "Detalle_José_Ramírez_20261209_140507.xlsx");
    EXPECT_EQ(escritorio->dialogos[0].extensiones, QStringList{"xlsx"});
    const auto leido = lectura_xlsx::leer(escritorio->archivos.value(ruta));
    ASSERT_TRUE(leido.valido);
    if (const QString capturas = qEnvironmentVariable("QUIMORA_CAPTURAS"); !capturas.isEmpty()) {
        QFile f(capturas + QStringLiteral("/semana_vendedor.xlsx"));
        if (f.open(QIODevice::WriteOnly))
            f.write(escritorio->archivos.value(ruta));
    }
    // The totals sit at row 26 and the pay at row 34, the layout of a vendor with no salary or
    // savings lines.
    EXPECT_EQ(leido.celda(0, "A26")->texto, "TOTALES");
    EXPECT_EQ(leido.celda(0, "A34")->texto, "Pago Disponible:");
    // The bar stays and opens the folder of the file through the desktop.
    EXPECT_EQ(barra()->duracion(), 0);
    auto *accion = barra()->findChild<QToolButton *>(QStringLiteral("accionMensaje"));
    ASSERT_NE(accion, nullptr);
    accion->click();
    // The folder opened is the saved file's folder.
    EXPECT_EQ(escritorio->carpetasAbiertas, QStringList{carpeta.path()});

    // With no path returned by the save dialog, the bar reports the export as cancelled and no
    // second file is stored.
    escritorio->respuesta.reset();
    esperar(p->exportarAExcel());
    EXPECT_TRUE(esperarBarra("Exportación cancelada"));
    EXPECT_EQ(escritorio->archivos.size(), 1);
}

// Each case changes one thing in the setup or the replies before opening a screen, and its message
// is matched by prefix.
TEST_F(PantallaSemana, LoadFailures) {
    struct Caso {
        const char *nombre;
        std::function<void(SemanaVendedor &)> preparar;
        const char *mensaje;  // a prefix
        int filas;
    } casos[] = {
        {"schedules refused", [this](SemanaVendedor &) {
             encolarJson("horarios_sorteo_list.php", R"({"success": false})"); },
         "Error al cargar horarios", 0},
        {"no first draw", [](SemanaVendedor &s) { s.sorteoInicialId.reset(); }, "Error: Exception: ", 0},
        {"last draw not in the schedules", [](SemanaVendedor &s) { s.sorteoFinalId = 99; },
         "Error: Exception: ", 0},
        {"held draws without a boolean success", [this](SemanaVendedor &) {
             encolarJson("obtener_sorteos_realizados_semana.php", R"({"data": []})"); },
         "Error: ", 0},
        {"sales and held draws failing are silent", [this](SemanaVendedor &) {
             encolarJson("ventas_vendedores_crud.php", "{}", 500);
             encolarJson("obtener_sorteos_realizados_semana.php", "{}", 500); },
         "", 21},
    };
    for (const auto &c : casos) {
        // The bar is hidden first, so a message left by the case before cannot pass for this one.
        barra()->ocultar();
        SemanaVendedor s = semanaBase();
        c.preparar(s);
        auto *p = abrir(s);
        EXPECT_EQ(p->filas().size(), c.filas) << c.nombre;
        // An empty prefix marks the silent case, where all 21 rows load with no numbers and no
        // sales.
        if (*c.mensaje) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000)) << c.nombre;
            EXPECT_TRUE(barra()->texto().startsWith(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
            EXPECT_TRUE(p->findChildren<QLabel *>().size() > 0);
        } else {
            for (const auto &f : p->filas())
                EXPECT_EQ(f.numero, "-");
            EXPECT_DOUBLE_EQ(p->totales()->venta, 0);
        }
        // Nothing to export without rows.
        if (c.filas == 0) {
            esperar(p->exportarAExcel());
            EXPECT_TRUE(esperarBarra("No hay datos para exportar")) << c.nombre;
        }
        // Each screen is closed before the next case opens its own.
        nav->cerrar(p);
    }
}
