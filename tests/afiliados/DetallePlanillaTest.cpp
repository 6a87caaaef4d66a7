// The payroll detail: the members' pay and final balance, the arrangement
// for a width, the workbook read back, and the screen against the sample
// replies (loading, reloads, the close and the export).
#include "ApoyoAfiliados.h"
#include "Accesibilidad.h"
#include "EscritorioGuion.h"
#include "Signos.h"
#include "ahorros/Capturas.h"
#include "platform/LecturaXlsx.h"

#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PlanillaDataSource.h"
#include "afiliados/PlanillasSemanalesScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>


using namespace apoyo;
using afiliados::DisposicionDetalle;
using afiliados::PagoDisponible;

namespace {

// Loan payments answered by member id; a missing id answers a failure.
struct AbonosFalsos {
    // Replies by member id, and the ids in the order they were asked.
    std::map<qint64, Json> respuestas;
    std::vector<qint64> pedidos;
    // The returned query captures this, so the struct must outlive every task that uses it.
    afiliados::ConsultaAbonos consulta() {
        return [this](qint64 id) -> QCoro::Task<Json> {
            pedidos.push_back(id);
            const auto it = respuestas.find(id);
            // A member without a stored reply gets the same failure map a 500 would give.
            co_return it != respuestas.end() ? it->second : json(R"({"success": false, "error": "Error en servidor"})");
        };
    }
};

// "extra" is parsed as the member's object, an empty text as {}; the id and name set after it
// overwrite any given there.
Json miembro(qint64 id, const char *nombre, std::string extra) {
    Json m = json(extra.empty() ? "{}" : extra);
    m["vendedor_id"] = id;
    m["nombre"] = nombre;
    return m;
}

}  // namespace

TEST(PagoPlanilla, PayOfEachMemberAndTheFinalBalance) {
    // The worked example: a vendor with commission 1,000, pending 200, saving
    // 50, paid back 30 and loans 100; the coordinator with 500 and the salary.
    Json detalle = json(R"({"totales": {"salario_coordinador": 2000, "ahorro_empresa": 300},
                            "totales_general": {"caja_final": 10000}})");
    // The member with "genera_comision" 0 and no coordinator mark is left out; the coordinator is
    // kept although its flag is also 0.
    detalle["vendedores_planilla"] = Json::array({
        miembro(11, "José", R"({"comision_15": 1000, "pendiente": "200", "ahorro": 50, "abonado": 30})"),
        miembro(10, "Rosa", R"({"es_coordinador": 1, "genera_comision": 0, "comision_15": 500})"),
        miembro(12, "Sin comisión", R"({"genera_comision": 0, "comision_15": 900})"),
        miembro(13, "Sin clave", R"({"comision_15": 100, "pendiente": 300})"),
        miembro(14, "Marca de texto", R"({"es_coordinador": "1", "comision_15": 10})"),
    });
    AbonosFalsos abonos;
    abonos.respuestas[11] = json(R"({"success": true, "total": "100"})");
    // A null total and, for member 13, a missing total both count as no loan payment.
    abonos.respuestas[10] = json(R"({"success": true, "total": null})");
    abonos.respuestas[13] = json(R"({"success": true})");
    abonos.respuestas[14] = json(R"({"success": true, "total": 0})");
    const auto r = esperar(afiliados::calcularPagos(detalle, abonos.consulta()));
    ASSERT_FALSE(r.falla);
    // Member 12 is never asked, because it is not paid.
    EXPECT_EQ(abonos.pedidos, (std::vector<qint64>{11, 10, 13, 14}));  // one at a time, in order
    // The first vendor: 1,000 - 200 pending - 50 saving + 30 paid back - 100 loans = 680. The
    // coordinator: 500 + the salary of 2,000 = 2,500.
    struct Esperado {
        const char *nombre;
        double pago, ahorro, abono;
        bool coordinador;
    } esperados[] = {
        {"José", 680, 50, 100, false},
        {"Rosa", 2500, 0, 0, true},
        {"Sin clave", -200, 0, 0, false},  // pending above commission: negative, still counted
        {"Marca de texto", 10, 0, 0, false},  // only the number 1 marks the coordinator
    };
    // Four rows, in the detail's order, with the excluded member missing.
    ASSERT_EQ(r.filas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto &e = esperados[i];
        EXPECT_EQ(r.filas[i].nombre, QString::fromUtf8(e.nombre));
        EXPECT_DOUBLE_EQ(r.filas[i].pago, e.pago) << e.nombre;
        EXPECT_DOUBLE_EQ(r.filas[i].ahorro, e.ahorro) << e.nombre;
        EXPECT_DOUBLE_EQ(r.filas[i].abonoPrestamo, e.abono) << e.nombre;
        EXPECT_EQ(r.filas[i].esCoordinador, e.coordinador) << e.nombre;
    }
    // 10,000 - 300 - (680 + 2,500 - 200 + 10) - 50 - 100
    EXPECT_DOUBLE_EQ(afiliados::saldoFinalPlanilla(10000, 300, r.filas), 6560);
    // Nobody taken: the cash less the company's saving, even a negative one.
    EXPECT_DOUBLE_EQ(afiliados::saldoFinalPlanilla(10000, -50, {}), 10050);
    // Cents do not drift: 0.1 + 0.2 taken three times from 0.9 leaves 0.
    QList<PagoDisponible> centavos(3);
    // Three rows, each taking 0.1 of pay and 0.2 of saving.
    for (auto &p : centavos)
        p.pago = 0.1, p.ahorro = 0.2;
    // EXPECT_EQ, not a near match: the sum must come out at exactly 0, so the subtraction must not
    // leave a tiny remainder.
    EXPECT_EQ(afiliados::saldoFinalPlanilla(0.9, 0, centavos), 0.0);
}

TEST(PagoPlanilla, AFailedLoanReplyStopsThePayInsteadOfCountingZero) {
    // The middle member's reply is the one that fails in every case.
    const Json detalle = json(R"({"vendedores_planilla": [
        {"vendedor_id": 11, "nombre": "José", "comision_15": 1000},
        {"vendedor_id": 12, "nombre": "Ana", "comision_15": 800},
        {"vendedor_id": 13, "nombre": "Luis", "comision_15": 500}]})");
    struct Caso {
        const char *respuesta;
        const char *error;
    } casos[] = {
        {R"({"success": false, "error": "Error en servidor"})", "Error en servidor"},
        {R"({"success": false, "error": "Connection refused"})", "Connection refused"},
        {R"({"success": false})", "Error desconocido"},
        {R"({"success": "true", "total": 5})", "Error desconocido"},  // only the boolean true counts
    };
    for (const auto &c : casos) {
        AbonosFalsos abonos;
        abonos.respuestas[11] = json(R"({"success": true, "total": 10})");
        // Each case swaps only the reply for member 12.
        abonos.respuestas[12] = json(c.respuesta);
        abonos.respuestas[13] = json(R"({"success": true, "total": 10})");
        const auto r = esperar(afiliados::calcularPagos(detalle, abonos.consulta()));
        ASSERT_TRUE(r.falla) << c.respuesta;
        EXPECT_EQ(*r.falla, QString::fromUtf8(c.error)) << c.respuesta;
        // No row is kept once one reply fails, not even the row already computed for member 11.
        EXPECT_TRUE(r.filas.isEmpty()) << c.respuesta;
        // Asking stops at the failed reply; member 13 is never queried.
        EXPECT_EQ(abonos.pedidos, (std::vector<qint64>{11, 12})) << c.respuesta;
    }
    // A detail whose rows are not objects cannot be paid at all.
    AbonosFalsos abonos;
    // A row that is not an object, or a "vendedores_planilla" that is not a list, throws instead
    // of returning a failure.
    EXPECT_THROW(esperar(afiliados::calcularPagos(json(R"({"vendedores_planilla": [3]})"), abonos.consulta())),
                 std::exception);
    EXPECT_THROW(esperar(afiliados::calcularPagos(json(R"({"vendedores_planilla": {}})"), abonos.consulta())),
                 std::exception);
}

// The window and body widths, whether a view was chosen by a press, and whether that choice is
// mobile; the expected arrangement follows.
TEST(DisposicionPlanilla, ArrangementByWidthAndChosenView) {
    struct Caso {
        int ventana, cuerpo;
        bool elegida, movil;
        DisposicionDetalle esperada;
    } casos[] = {
        {1200, 1200, false, false, DisposicionDetalle::Tableta},     // exactly 1200: not narrow, not over 1200
        {1400, 1201, false, false, DisposicionDetalle::Escritorio},
        {1199, 1199, false, false, DisposicionDetalle::Movil},       // narrow window
        {1000, 1000, true, true, DisposicionDetalle::Movil},         // first press keeps mobile
        {1000, 1000, true, false, DisposicionDetalle::Tableta},      // second press: the body decides
        {590, 590, true, false, DisposicionDetalle::Movil},
        {601, 601, true, false, DisposicionDetalle::Tableta},
        {1600, 1600, true, true, DisposicionDetalle::Movil},         // chosen mobile on a wide window
    };
    // Without a chosen view the widths decide alone; with one, a chosen mobile view always stays
    // mobile, and otherwise a body of 590 gives mobile and one of 601 gives tablet.
    for (const auto &c : casos)
        EXPECT_EQ(afiliados::disposicionDetalle(c.ventana, c.cuerpo, c.elegida, c.movil), c.esperada)
            << c.ventana << " " << c.cuerpo << " " << c.elegida << c.movil;
}

TEST(LibroPlanilla, SheetsRowsKindsAndStylesReadBack) {
    struct Caso {
        int sorteos, miembros;
    } casos[] = {{0, 0}, {21, 5}};
    for (const auto &c : casos) {
        // "total_falto" is a text and must still be written as the number 40.
        Json d = json(R"({"totales_general": {"total_venta": 5000, "total_premios": 700, "total_falto": "40",
                           "saldo_pendiente_final": 15, "caja_final": 3200.5},
                          "totales": {"total_ventas": 5000, "total_comisiones": 750, "total_ahorros": 75,
                           "saldo_celvano": -120.25}})");
        d["sorteos_generales"] = Json::array();
        for (int i = 0; i < c.sorteos; ++i) {
            // "ajustes" is a text, "total_falto" is null and "entrego" is 999, a value that must
            // never reach the sheet.
            Json s = {{"jornada", i + 1}, {"total_venta", 100.5}, {"total_premios", 0}, {"total_entregado", 90},
                      {"total_falto", nullptr}, {"retiros", 10}, {"ajustes", "2.5"}, {"entrego", 999}, {"caja", -5}};
            // The second draw has no hour and the third has no winning number.
            if (i != 1)
                s["hora"] = "11:00";
            if (i != 2)
                s["numero_ganador"] = "07";
            d["sorteos_generales"].push_back(s);
        }
        d["vendedores_planilla"] = Json::array();
        // Members are named M0 to M4, with "suma" 0, 10, 20 and so on.
        for (int i = 0; i < c.miembros; ++i)
            d["vendedores_planilla"].push_back({{"nombre", "M" + std::to_string(i)}, {"suma", 10 * i}, {"comision_15", 1.5}});
        xlsx::Libro libro;
        afiliados::llenarLibroPlanilla(libro, d);
        // The workbook is encoded and read back, so the checks see the file as written, not the
        // in-memory book.
        const auto leido = lectura_xlsx::leer(libro.codificar());
        ASSERT_TRUE(leido.valido);
        ASSERT_EQ(leido.hojas, (QStringList{QStringLiteral("Tabla General"), QStringLiteral("Planilla Rovedo")}));
        const auto celda = [&](int hoja, const QString &ref) { return leido.celda(hoja, ref); };
        // Builds a cell reference, for example ("A", 5) gives "A5".
        const auto fila = [](const char *col, int n) { return QLatin1String(col) + QString::number(n); };

        // "Tabla General": heading, one row per draw, the totals right after.
        ASSERT_TRUE(celda(0, QStringLiteral("M1")));
        EXPECT_EQ(celda(0, QStringLiteral("M1"))->texto, QStringLiteral("Caja"));
        EXPECT_EQ(celda(0, QStringLiteral("A1"))->estilo.relleno, QStringLiteral("FF4CAF50"));
        EXPECT_EQ(celda(0, QStringLiteral("A1"))->estilo.colorLetra, QStringLiteral("FFFFFFFF"));
        EXPECT_TRUE(celda(0, QStringLiteral("A1"))->estilo.negrita);
        // The heading is row 1 and the draws fill rows 2 to sorteos+1, so the totals land at
        // sorteos+2: row 23 for 21 draws.
        const int totales = c.sorteos + 2;
        ASSERT_TRUE(celda(0, fila("A", totales))) << c.sorteos;
        EXPECT_EQ(celda(0, fila("A", totales))->texto, QStringLiteral("TOTALES"));
        EXPECT_EQ(celda(0, fila("A", totales))->estilo.relleno, QStringLiteral("FFFFF9C4"));
        // Columns with no meaningful total write no cell at all.
        for (const char *vacia : {"B", "C", "F", "J"})
            EXPECT_EQ(celda(0, fila(vacia, totales)), nullptr) << vacia;
        EXPECT_EQ(celda(0, fila("G", totales))->numero, 40);
        EXPECT_EQ(celda(0, fila("H", totales))->numero, 0);  // absent
        // K sums "retiros" (10 per draw, so 210 for 21 draws) and L sums the texts "2.5" (52.5).
        EXPECT_DOUBLE_EQ(celda(0, fila("K", totales))->numero, 10.0 * c.sorteos);
        EXPECT_DOUBLE_EQ(celda(0, fila("L", totales))->numero, 2.5 * c.sorteos);
        EXPECT_DOUBLE_EQ(celda(0, fila("M", totales))->numero, 3200.5);
        if (c.sorteos) {
            // "jornada" is written as a number, not as a text.
            EXPECT_FALSE(celda(0, QStringLiteral("A2"))->esTexto);
            EXPECT_EQ(celda(0, QStringLiteral("A2"))->numero, 1);
            // No "hora": an empty text, which the file keeps as no cell at all.
            EXPECT_TRUE(!celda(0, QStringLiteral("B3")) || celda(0, QStringLiteral("B3"))->texto.isEmpty());
            EXPECT_EQ(celda(0, QStringLiteral("C4"))->texto, QStringLiteral("-"));  // no winning number
            EXPECT_EQ(celda(0, QStringLiteral("C2"))->texto, QStringLiteral("07"));
            EXPECT_FALSE(celda(0, QStringLiteral("D2"))->esTexto);
            EXPECT_EQ(celda(0, QStringLiteral("G2"))->numero, 0);               // null
            EXPECT_EQ(celda(0, QStringLiteral("K2"))->numero, 10);              // "retiros", not "entrego"
            EXPECT_EQ(celda(0, QStringLiteral("M2"))->numero, -5);
            // Only the heading and totals rows are filled; data cells have no fill.
            EXPECT_TRUE(celda(0, QStringLiteral("D2"))->estilo.relleno.isEmpty());
        }

        // "Planilla Rovedo": members, an empty row, totals, salary, Celvano.
        EXPECT_EQ(celda(1, QStringLiteral("C1"))->texto, QStringLiteral("Comisión 15%"));
        // Members fill rows 2 to miembros+1 and one empty row follows, so the totals sit at
        // miembros+3: row 8 for 5 members.
        const int t = c.miembros + 3;
        EXPECT_EQ(celda(1, fila("A", t))->texto, QStringLiteral("TOTALES"));
        EXPECT_EQ(celda(1, fila("A", t - 1)), nullptr);
        EXPECT_EQ(celda(1, fila("D", t)), nullptr);
        EXPECT_EQ(celda(1, fila("F", t))->numero, 75);
        EXPECT_EQ(celda(1, fila("A", t + 1))->texto, QStringLiteral("Salario Coordinador:"));
        EXPECT_TRUE(celda(1, fila("A", t + 1))->estilo.negrita);
        // The salary key is absent from "totales", so 0 is written.
        EXPECT_EQ(celda(1, fila("B", t + 1))->numero, 0);  // absent salary, still red
        EXPECT_EQ(celda(1, fila("B", t + 1))->estilo.colorLetra, QStringLiteral("FFD32F2F"));
        EXPECT_EQ(celda(1, fila("A", t + 2)), nullptr);
        EXPECT_EQ(celda(1, fila("A", t + 3))->texto, QStringLiteral("Saldo Celvano:"));
        EXPECT_FALSE(celda(1, fila("A", t + 3))->estilo.negrita);
        EXPECT_EQ(celda(1, fila("B", t + 3))->numero, -120.25);
        EXPECT_TRUE(celda(1, fila("B", t + 3))->estilo.negrita);
        if (c.miembros) {
            // Members start at row 2, so the fifth member, M4, is at row 6.
            EXPECT_EQ(celda(1, QStringLiteral("A6"))->texto, QStringLiteral("M4"));
        }
    }
}

TEST(LibroPlanilla, MalformedDetailFailsAndNamesAreSafe) {
    // A null detail, a draw number that is fractional or a text, an amount text that is not a
    // number, a name that is a number and a sum that is a boolean all throw.
    const char *malos[] = {
        "null",
        R"({"sorteos_generales": [{"jornada": 1.5}]})",
        R"({"sorteos_generales": [{"jornada": "1"}]})",
        R"({"sorteos_generales": [{"jornada": 1, "total_venta": "mucho"}]})",
        R"({"vendedores_planilla": [{"nombre": 7}]})",
        R"({"vendedores_planilla": [{"nombre": "A", "suma": true}]})",
    };
    for (const char *m : malos) {
        xlsx::Libro libro;
        EXPECT_THROW(afiliados::llenarLibroPlanilla(libro, json(m)), std::exception) << m;
    }
    // Spaces, "/" and ":" each become "_" one for one, so ": " gives "__" and a double space stays
    // double; accented letters are kept, and no coordinator means no name suffix.
    struct Caso {
        qint64 semana;
        std::optional<QString> coordinador;
        const char *nombre;
    } casos[] = {
        {49, QStringLiteral("Rosa  Martínez"), "Planilla_Semana_49_Rosa__Martínez.xlsx"},
        {3, QStringLiteral("Team A/B: Norte"), "Planilla_Semana_3_Team_A_B__Norte.xlsx"},
        {7, std::nullopt, "Planilla_Semana_7.xlsx"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(afiliados::nombreArchivoPlanilla(c.semana, c.coordinador), QString::fromUtf8(c.nombre));
}

class DetallePlanilla : public ConAfiliados {
protected:
    void SetUp() override {
        ConAfiliados::SetUp();
        // The scripted desktop is installed before each test, so save dialogs and file writes go
        // to it.
        ServicioEscritorio::fijar(escritorio);
    }
    void TearDown() override {
        // Cleared before the base teardown so that no later test reaches this test's desktop.
        ServicioEscritorio::fijar(nullptr);
        ConAfiliados::TearDown();
    }
    static afiliados::PlanillaSemanal planilla() {
        const Json lista = json(leerMuestra("planillas_crud.php.accion=listar.json"));
        // The first payroll of the sample listing reply; its dates and ids appear in the bodies
        // checked below.
        return afiliados::PlanillaSemanal::fromJson(lista["data"][0]);
    }
    // The default width of 1250 gives the desktop arrangement.
    DetallePlanillaScreen *abrir(int ancho = 1250) {
        nav->resize(ancho, 800);
        auto *p = new DetallePlanillaScreen(planilla());
        mostrar(p);
        // The detail, then each member's loan payments, one after another.
        EXPECT_TRUE(esperarReposo());
        // A loaded detail that is no longer loading and has pay computed: the state every test
        // built on abrir starts from.
        EXPECT_TRUE(p->detalle() && !p->cargando() && p->pagos());
        return p;
    }
    QStringList textos(QWidget *raiz) const {
        // Only labels visible within the given widget are gathered, so hidden sections do not
        // count.
        QStringList t;
        for (auto *l : raiz->findChildren<QLabel *>())
            if (l->isVisibleTo(raiz))
                t << l->text();
        return t;
    }
    QToolButton *accion(DetallePlanillaScreen *p, const QString &nombre) { return porNombre<QToolButton>(p, nombre); }
    // Records the save dialogs, written files and opened folders, and plays back the scripted save
    // path.
    std::shared_ptr<EscritorioGuion> escritorio = std::make_shared<EscritorioGuion>();
};

TEST_F(DetallePlanilla, LoadsTheDetailAndPaysOnceForEachLoad) {
    auto *p = abrir();
    const auto detalle = cuerpos("planillas_crud.php", "obtener_detalle_semanal");
    // One detail request, carrying the coordinator and the payroll's week.
    ASSERT_EQ(detalle.size(), 1u);
    EXPECT_EQ(detalle[0].dump(),
              R"({"accion":"obtener_detalle_semanal","coordinador_id":1,"fecha_inicio":"2026-12-01","fecha_fin":"2026-12-08"})");
    // Three members are paid; the one who earns no commission is left out.
    const auto abonos = cuerpos("prestamos_crud.php", "obtener_pagos_semana_vendedor");
    ASSERT_EQ(abonos.size(), 3u);
    // The second loan request is for member 11, which shows the order the members are asked in.
    EXPECT_EQ(abonos[1].dump(),
              R"({"accion":"obtener_pagos_semana_vendedor","vendedor_id":11,"fecha_inicio":"2026-12-01","fecha_fin":"2026-12-08"})");
    EXPECT_EQ(p->disposicion(), DisposicionDetalle::Escritorio);
    EXPECT_EQ(p->estadoPlanilla(), QStringLiteral("abierta"));
    EXPECT_TRUE(accion(p, QStringLiteral("Cerrar Planilla (confirmar ahorros)"))->isVisible());
    const QStringList t = textos(p);
    EXPECT_TRUE(t.contains(QStringLiteral("ABIERTA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Ahorro Proyectado")));
    EXPECT_TRUE(t.contains(QStringLiteral("COORDINADOR")));
    EXPECT_TRUE(t.contains(QStringLiteral("Comisión 15%")));
    // Four member cards, though only three pay rows exist.
    EXPECT_EQ(p->findChildren<QWidget *>(QStringLiteral("tarjetaMiembro")).size(), 4);
    // Rosa 1,800 + 2,000; José 2,250.08 - 200 - 50 + 30 - 100; Ana 1,470 - 100.
    ASSERT_EQ(p->pagos()->filas.size(), 3);
    // The coordinator is paid first.
    EXPECT_DOUBLE_EQ(p->pagos()->filas[0].pago, 3700);
    EXPECT_DOUBLE_EQ(p->pagos()->filas[1].pago, 1930.08);
    EXPECT_DOUBLE_EQ(p->pagos()->filas[2].pago, 1370);
    EXPECT_EQ(sinNombreAccesible(p), QStringList());

    // Tabs, views and the totals card reuse the rows: no request goes out.
    p->cambiarVista();
    EXPECT_EQ(p->disposicion(), DisposicionDetalle::Movil);
    p->seleccionarPestana(1);
    p->alternarTotales();
    p->cambiarVista();
    nav->resize(900, 800);
    // The resize is handled later, so the test waits until the arrangement switches to tablet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->disposicion() == DisposicionDetalle::Tableta; }));
    ASSERT_TRUE(esperarReposo());
    // Still 3 loan requests: switching tabs, views and the totals card reuses the computed pay.
    EXPECT_EQ(cuerpos("prestamos_crud.php", "obtener_pagos_semana_vendedor").size(), 3u);
    EXPECT_TRUE(p->pagos());
    EXPECT_TRUE(p->findChild<QWidget *>(QStringLiteral("balanceFinal")));
    EXPECT_EQ(sinNombreAccesible(p), QStringList());
    // A reload pays again, and the totals card stays open.
    esperar(p->cargarDetalle());
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(p->pagos().has_value());
    // The reload asks each member's loans once more, 3 + 3 = 6.
    EXPECT_EQ(cuerpos("prestamos_crud.php", "obtener_pagos_semana_vendedor").size(), 6u);
    EXPECT_TRUE(p->totalesAbiertos());
    EXPECT_TRUE(textos(p).contains(QStringLiteral("Saldo en Caja al Cierre")));
}

TEST_F(DetallePlanilla, FailedLoansShowTheirErrorInsteadOfThePay) {
    // The first member's loans succeed and the second gets a 500.
    encolarJson("prestamos_crud.php", R"({"success": true, "total": 0})");
    encolarJson("prestamos_crud.php", "{}", 500);
    auto *p = abrir();
    ASSERT_TRUE(p->pagos()->falla);
    auto *falla = p->findChild<QLabel *>(QStringLiteral("fallaAbonos"));
    ASSERT_NE(falla, nullptr);
    // The failure sentence ends with the error the loan reply gave.
    EXPECT_EQ(falla->text(), QStringLiteral("No se pudieron obtener los abonos de préstamos: Error en servidor"));
    // Without pay neither the consolidated summary nor the final balance is shown, but the section
    // below the totals stays.
    EXPECT_EQ(p->findChild<QWidget *>(QStringLiteral("resumenConsolidado")), nullptr);
    EXPECT_EQ(p->findChild<QWidget *>(QStringLiteral("balanceFinal")), nullptr);
    EXPECT_NE(p->findChild<QWidget *>(QStringLiteral("saldoCelvano")), nullptr);
}

TEST_F(DetallePlanilla, FailedLoadsKeepWhatWasShown) {
    struct Caso {
        const char *cuerpo;
        int estado;
        QString mensaje;
    } casos[] = {
        {"{}", 500, QStringLiteral("Error en servidor")},
        {R"({"success": false, "error": "Planilla no encontrada"})", 200, QStringLiteral("Planilla no encontrada")},
        {R"({"success": "si"})", 200, QStringLiteral("Error: Exception: La respuesta no indica si tuvo éxito")},
    };
    // The first load fails: nothing to show but the sentence.
    encolarJson("planillas_crud.php", "{}", 500);
    nav->resize(1250, 800);
    auto *p = new DetallePlanillaScreen(planilla());
    mostrar(p);
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error en servidor")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->cargando());
    EXPECT_TRUE(textos(p).contains(QStringLiteral("No se pudo cargar el detalle")));
    // Export stays offered even with no detail loaded; that case fails inside exportarAExcel
    // instead.
    EXPECT_TRUE(accion(p, QStringLiteral("Exportar a Excel"))->isVisible());
    // Loaded once, each failed reload keeps the figures.
    esperar(p->cargarDetalle());
    ASSERT_TRUE(p->detalle());
    const Json antes = *p->detalle();
    for (const auto &c : casos) {
        barra()->ocultar();
        encolarJson("planillas_crud.php", c.cuerpo, c.estado);
        esperar(p->cargarDetalle());
        EXPECT_EQ(barra()->texto(), c.mensaje) << c.cuerpo;
        ASSERT_TRUE(p->detalle());
        // A failed reload leaves the shown detail untouched.
        EXPECT_EQ(*p->detalle(), antes);
        EXPECT_FALSE(textos(p).contains(QStringLiteral("No se pudo cargar el detalle")));
    }
}

TEST_F(DetallePlanilla, ClosingOutcomes) {
    auto *p = abrir();
    // Cancel sends nothing.
    p->confirmarCerrarPlanilla();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoCerrarPlanilla"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    pulsar(d, QStringLiteral("Cancelar"));
    ASSERT_TRUE(esperarReposo());
    // Cancelling sends no close request.
    EXPECT_EQ(cuantas("planillas_crud.php", "cerrar_planilla"), 0u);
    EXPECT_FALSE(p->cargando());

    // Close replies that fail and the message start each one must show.
    struct Falla {
        const char *cuerpo;
        int estado;
        QString mensaje;
    } fallas[] = {
        {R"({"success": false, "error": "Ya cerrada"})", 200, QStringLiteral("Ya cerrada")},
        {R"({"success": false})", 200, QStringLiteral("Error al cerrar planilla")},
        {"{}", 503, QStringLiteral("Error de servidor: 503")},
        {R"({"success": "si"})", 200, QStringLiteral("Error: Exception: La respuesta no indica si tuvo éxito")},
        {"[1]", 200, QStringLiteral("Error de conexión: ")},
    };
    for (const auto &f : fallas) {
        barra()->ocultar();
        encolarJson("planillas_crud.php", f.cuerpo, f.estado);
        esperar(p->ejecutarCerrarPlanilla());
        // Only the start is compared, since some messages go on with the thrown text.
        EXPECT_EQ(barra()->texto().left(f.mensaje.size()), f.mensaje) << f.cuerpo;
        // No failure turns the badge to closed.
        EXPECT_EQ(p->estadoPlanilla(), QStringLiteral("abierta")) << f.cuerpo;
        EXPECT_FALSE(p->cargando());
    }
    // The close names only the payroll id.
    EXPECT_EQ(cuerpos("planillas_crud.php", "cerrar_planilla").back().dump(), R"({"accion":"cerrar_planilla","planilla_id":12})");

    // Success: the badge turns at once, the detail reloads, then the result.
    Json cerrado = json(leerMuestra("planillas_crud.php.accion=obtener_detalle_semanal.json"));
    cerrado["data"]["estado_planilla"] = "cerrada";
    const size_t cargas = cuantas("planillas_crud.php", "obtener_detalle_semanal");
    // The close reply is queued first and the reload's second, matching the order the requests go
    // out.
    encolarJson("planillas_crud.php", leerMuestra("planillas_crud.php.accion=cerrar_planilla.json"));
    encolarJson("planillas_crud.php", cerrado.dump());
    // Not awaited: the result dialog opens once the close and its reload are done.
    p->ejecutarCerrarPlanilla();
    d = esperarDialogo(QStringLiteral("dialogoPlanillaCerrada"));
    ASSERT_NE(d, nullptr);
    // A successful close reloads the detail exactly once.
    EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), cargas + 1);
    EXPECT_EQ(p->estadoPlanilla(), QStringLiteral("cerrada"));
    EXPECT_FALSE(accion(p, QStringLiteral("Cerrar Planilla (confirmar ahorros)"))->isVisible());
    EXPECT_TRUE(textos(p).contains(QStringLiteral("CERRADA")));
    EXPECT_TRUE(textos(p).contains(QStringLiteral("Ahorro Confirmado")));
    // Titled by a green check.
    EXPECT_TRUE(muestraIcono(d->findChild<QLabel *>(QStringLiteral("signoDialogo")), "check", QColor(colores::verde)));
    capturas::widget(d, "planilla_cerrada");
    auto *r = static_cast<afiliados::DialogoPlanillaCerrada *>(d);
    // The lines come from the close reply: the count, the savings made with their amounts, and
    // each member without a saving followed by its reason.
    EXPECT_EQ(r->lineas(), (QStringList{QStringLiteral("Planilla cerrada correctamente. Ahorros confirmados: 1"),
                                        QStringLiteral("Ahorros generados:"), QStringLiteral("✅ José Ramírez  L50.00"),
                                        QStringLiteral("Sin ahorro:"), QStringLiteral("❌ Ana López"),
                                        QStringLiteral("   Sin ahorro configurado"), QStringLiteral("❌ Pedro Castillo"),
                                        QStringLiteral("   Comisión insuficiente")}));
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    pulsar(d, QStringLiteral("Entendido"));

    // A bare success still closes; a failed reload keeps "cerrada".
    auto *otra = new DetallePlanillaScreen(planilla());
    mostrar(otra);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(otra->detalle() && !otra->cargando());
    // A success with nothing else, then a reload that fails.
    encolarJson("planillas_crud.php", R"({"success": true})");
    encolarJson("planillas_crud.php", "{}", 500);
    otra->ejecutarCerrarPlanilla();
    d = esperarDialogo(QStringLiteral("dialogoPlanillaCerrada"));
    ASSERT_NE(d, nullptr);
    // With no data in the reply the dialog holds one empty line.
    EXPECT_EQ(static_cast<afiliados::DialogoPlanillaCerrada *>(d)->lineas(), QStringList{QString()});
    EXPECT_EQ(otra->estadoPlanilla(), QStringLiteral("cerrada"));
    // The reload's error is among the messages shown, while the state is still closed.
    EXPECT_TRUE(barra()->textos().contains(QStringLiteral("Error en servidor")));
}

// The lock is offered only over a loaded detail, and not again while the
// close it started runs: a second click would close the payroll twice.
TEST_F(DetallePlanilla, TheLockWaitsForTheDetailAndForItsClose) {
    auto *p = abrir();
    QToolButton *candado = accion(p, QStringLiteral("Cerrar Planilla (confirmar ahorros)"));
    ASSERT_TRUE(candado->isEnabled());

    // A reload running, then failed: nothing to close over.
    auto carga = retener("planillas_crud.php", prueba::Respuesta::json("{}", 500));
    p->cargarDetalle();
    ASSERT_TRUE(esperarRetenidas(*carga));
    // The lock is disabled while the detail reloads.
    EXPECT_FALSE(candado->isEnabled());
    carga->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(candado->isEnabled()) << "the last load failed";
    p->cargarDetalle();
    ASSERT_TRUE(esperarReposo());
    // A successful load offers the lock again.
    ASSERT_TRUE(candado->isEnabled());

    // The close runs: the lock waits, and a second start sends nothing.
    servidor->olvidarPeticiones();
    // The close's reply is held too, so its run can be seen.
    auto cierre = retener("planillas_crud.php", prueba::Respuesta::json(R"({"success": false, "error": "Ya cerrada"})"));
    p->ejecutarCerrarPlanilla();
    ASSERT_TRUE(esperarRetenidas(*cierre));
    EXPECT_FALSE(candado->isEnabled());
    // Neither a click nor a direct call sends anything while the first close runs.
    candado->click();
    p->ejecutarCerrarPlanilla();
    cierre->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("planillas_crud.php", "cerrar_planilla"), 1u);
    // The held failure lets the lock be offered again.
    EXPECT_TRUE(candado->isEnabled());
}

TEST_F(DetallePlanilla, WorkbookExportThroughTheSaveDialog) {
    auto *p = abrir();
    struct Caso {
        std::optional<QString> ruta;
        QString archivo;  // where it is written; empty: nothing
        // No path: cancelled. A path without ".xlsx" gets it added; upper-case ".XLSX" does not
        // count, so ".xlsx" is appended to it as well.
        QString mensaje;
    } casos[] = {
        {std::nullopt, {}, QStringLiteral("Exportación cancelada")},
        {QStringLiteral("/tmp/x/semana"), QStringLiteral("/tmp/x/semana.xlsx"), QStringLiteral("Excel guardado en: /tmp/x/semana.xlsx")},
        {QStringLiteral("/tmp/x/S.XLSX"), QStringLiteral("/tmp/x/S.XLSX.xlsx"), QStringLiteral("Excel guardado en: /tmp/x/S.XLSX.xlsx")},
        {QStringLiteral("/tmp/x/b.xlsx"), QStringLiteral("/tmp/x/b.xlsx"), QStringLiteral("Excel guardado en: /tmp/x/b.xlsx")},
    };
    for (const auto &c : casos) {
        barra()->ocultar();
        escritorio->archivos.clear();
        escritorio->respuesta = c.ruta;
        esperar(p->exportarAExcel());
        EXPECT_EQ(barra()->texto(), c.mensaje);
        // The list is cleared each round, so exactly one file, or none, shows each case's write.
        EXPECT_EQ(escritorio->archivos.keys(), c.archivo.isEmpty() ? QStringList() : QStringList{c.archivo});
        EXPECT_FALSE(p->cargando());
    }
    // The last case's message is a success shown for 3000 ms.
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
    EXPECT_EQ(barra()->duracion(), 3000);
    // Saving opens no folder.
    EXPECT_TRUE(escritorio->carpetasAbiertas.isEmpty());
    ASSERT_FALSE(escritorio->dialogos.isEmpty());
    EXPECT_EQ(escritorio->dialogos.last().titulo, QStringLiteral("Guardar Planilla Excel"));
    // The name suggested follows nombreArchivoPlanilla for week 49, with a single space in the
    // coordinator's name.
    EXPECT_EQ(escritorio->dialogos.last().nombre, QStringLiteral("Planilla_Semana_49_Rosa_Martínez.xlsx"));
    EXPECT_EQ(escritorio->dialogos.last().extensiones, QStringList{QStringLiteral("xlsx")});
    // After the loop only the last case's file remains.
    const auto leido = lectura_xlsx::leer(escritorio->archivos.first());
    ASSERT_TRUE(leido.valido);
    // Totals at row 23, so the sample has 21 draws; its last draw, at row 22, has no winning
    // number.
    EXPECT_EQ(leido.celda(0, QStringLiteral("A23"))->texto, QStringLiteral("TOTALES"));
    EXPECT_EQ(leido.celda(0, QStringLiteral("C22"))->texto, QStringLiteral("-"));
    // Totals at row 7 means four members, and the salary row follows with 2,000.
    EXPECT_EQ(leido.celda(1, QStringLiteral("A7"))->texto, QStringLiteral("TOTALES"));
    EXPECT_EQ(leido.celda(1, QStringLiteral("B8"))->numero, 2000);

    // A write that fails, and a detail that never loaded.
    barra()->ocultar();
    // The next write fails with this reason.
    escritorio->fallaEscritura = QStringLiteral("Permiso denegado");
    esperar(p->exportarAExcel());
    EXPECT_EQ(barra()->texto(), QStringLiteral("Error al exportar: Permiso denegado"));
    escritorio->fallaEscritura.reset();
    encolarJson("planillas_crud.php", "{}", 500);
    // The only detail load fails, so this screen never gets a detail.
    auto *vacia = new DetallePlanillaScreen(planilla());
    mostrar(vacia);
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(vacia->cargando());
    EXPECT_FALSE(vacia->detalle());
    barra()->ocultar();
    const auto dialogos = escritorio->dialogos.size();
    esperar(vacia->exportarAExcel());
    EXPECT_EQ(barra()->texto(), QStringLiteral("Error al exportar: Exception: No hay detalle cargado"));
    // With no detail, no save dialog is opened.
    EXPECT_EQ(escritorio->dialogos.size(), dialogos);
}

TEST_F(DetallePlanilla, ListOpensTheDetailOfTheChosenPayroll) {
    nav->resize(1250, 800);
    auto *lista = new PlanillasSemanalesScreen;
    mostrar(lista);
    ASSERT_TRUE(esperarReposo());
    // The sample listing has two payrolls and has finished loading.
    ASSERT_TRUE(lista->planillas().size() == 2 && !lista->cargandoPlanillas());
    lista->verDetallePlanilla(lista->planillas()[1]);
    auto *detalle = qobject_cast<DetallePlanillaScreen *>(nav->actual());
    ASSERT_NE(detalle, nullptr);
    // The second payroll's id reaches the detail screen, whose sample detail shows it closed.
    EXPECT_EQ(detalle->planilla().id, 11);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(detalle->detalle() && !detalle->cargando());
    EXPECT_EQ(detalle->estadoPlanilla(), QStringLiteral("cerrada"));
}

TEST_F(DetallePlanilla, RegisterDialogRefusesWhatIsNotAnAmountAbove0) {
    auto *p = abrir();
    // Empty, zero, negative, letters, a comma decimal, and 0.001, which is above 0 yet still
    // refused.
    const QStringList malos{QStringLiteral(""), QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("abc"),
                            QStringLiteral("12,5"), QStringLiteral("0.001")};
    p->mostrarDialogoEntregoRecibio(3, QStringLiteral("RETIRO"));
    QDialog *d = esperarDialogo(QStringLiteral("dialogoEntregoRecibio"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    for (const QString &m : malos) {
        barra()->ocultar();
        escribir(d, QStringLiteral("Monto *"), m);
        pulsar(d, QStringLiteral("Registrar Entrega"));
        EXPECT_TRUE(esperarBarra(QStringLiteral("Ingrese un monto válido"))) << m.toStdString();
        // A refusal keeps the dialog open with the typed text unchanged.
        EXPECT_TRUE(d->isVisible()) << m.toStdString();
        EXPECT_EQ(porNombre<QLineEdit>(d, QStringLiteral("Monto *"))->text(), m);
    }
    pulsar(d, QStringLiteral("Cancelar"));
    ASSERT_TRUE(esperarReposo());
    // None of the refused amounts sent an insert.
    EXPECT_EQ(cuantas("ajustes_retiros_crud.php", "insertar"), 0u);
}

TEST_F(DetallePlanilla, BookingSendsTheDrawReloadsThenTells) {
    auto *p = abrir();
    struct Caso {
        int sorteo;
        const char *tipo, *boton, *monto, *descripcion;
        const char *cuerpo;
        QString mensaje;
    } casos[] = {
        {3, "RETIRO", "Registrar Entrega", "150.5", "  pago de premios ",
         R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-02","tipo":"RETIRO","monto":150.5,"descripcion":"pago de premios","origen":"RESERVA"})",
         QStringLiteral("Entrega registrada — caja actualizada")},
        {0, "AJUSTE", "Registrar Recibo", "200", "",
         R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-01","tipo":"AJUSTE","monto":200.0,"descripcion":"","origen":"RESERVA"})",
         QStringLiteral("Recibo registrado — caja actualizada")},
    };
    for (const auto &c : casos) {
        servidor->olvidarPeticiones();
        barra()->ocultar();
        p->mostrarDialogoEntregoRecibio(c.sorteo, QString::fromLatin1(c.tipo));
        QDialog *d = esperarDialogo(QStringLiteral("dialogoEntregoRecibio"));
        ASSERT_NE(d, nullptr);
        escribir(d, QStringLiteral("Monto *"), QString::fromLatin1(c.monto));
        escribir(d, QStringLiteral("Descripción (opcional)"), QString::fromUtf8(c.descripcion));
        pulsar(d, QString::fromLatin1(c.boton));
        EXPECT_TRUE(esperarBarra(c.mensaje)) << c.tipo;
        const auto enviados = cuerpos("ajustes_retiros_crud.php", "insertar");
        ASSERT_EQ(enviados.size(), 1u);
        EXPECT_EQ(enviados[0].dump(), json(c.cuerpo).dump());
        // The detail was reloaded before the message showed.
        EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), 1u);
        EXPECT_FALSE(p->cargando());
    }

    // A refusal keeps the figures and reloads nothing.
    servidor->olvidarPeticiones();
    barra()->ocultar();
    encolarJson("ajustes_retiros_crud.php", R"({"success": false})");
    // Called directly with the second draw of the loaded detail, to meet a refusal.
    esperar(p->ejecutarEntregoRecibio({}, (*p->detalle())["sorteos_generales"][1], QStringLiteral("AJUSTE"), 10));
    EXPECT_EQ(barra()->texto(), QStringLiteral("Error al registrar"));
    ASSERT_TRUE(esperarReposo());
    // A refusal reloads nothing.
    EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), 0u);
    // A draw without an integer id or a text date sends nothing.
    esperar(p->ejecutarEntregoRecibio({}, json(R"({"sorteo_id": "3", "fecha": "2026-12-01"})"), QStringLiteral("AJUSTE"), 10));
    EXPECT_EQ(barra()->texto().left(7), QStringLiteral("Error: "));
    ASSERT_TRUE(esperarReposo());
    // The count is still the one left by the refusal above.
    EXPECT_EQ(cuantas("ajustes_retiros_crud.php", "insertar"), 1u);
    EXPECT_FALSE(p->cargando());
}

TEST_F(DetallePlanilla, DrawDialogsReloadOnlyWhenTheyChangedSomething) {
    auto *p = abrir();
    // The draw with 150 handed over shows its history badge; others only the arrow.
    EXPECT_NE(p->findChild<QToolButton *>(QStringLiteral("historialEntrega_3")), nullptr);
    EXPECT_EQ(p->findChild<QToolButton *>(QStringLiteral("historialEntrega_2")), nullptr);
    ASSERT_NE(p->findChild<QToolButton *>(QStringLiteral("neto_14")), nullptr);
    // Draw 14's net amount shows as -L250.00; draw 13 has no net button.
    EXPECT_EQ(p->findChild<QToolButton *>(QStringLiteral("neto_14"))->text(), QStringLiteral("-L250.00"));
    EXPECT_EQ(p->findChild<QToolButton *>(QStringLiteral("neto_13")), nullptr);

    servidor->olvidarPeticiones();
    // Opening the adjustment dialog and rejecting it triggers no reload.
    p->mostrarDialogoAjusteRetiro(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->dialogoAbierto() && p->dialogoAbierto()->isVisible(); }));
    p->dialogoAbierto()->reject();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), 0u);
    p->verAjustesRetirosSorteo(14);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->dialogoAbierto() && p->dialogoAbierto()->isVisible(); }));
    EXPECT_EQ(sinNombreAccesible(p->dialogoAbierto()), QStringList());
    // The list dialog asks for the draw's movements as it opens; on a busy
    // machine that request may still be on its way when the dialog shows.
    EXPECT_TRUE(esperarPeticiones("ajustes_retiros_crud.php"));
    // Accepting the list dialog reloads the detail once.
    p->dialogoAbierto()->accept();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), 1u);
    const auto listados = peticionesA("ajustes_retiros_crud.php");
    ASSERT_FALSE(listados.empty());
    const Json pedido = json(listados[0].cuerpo);
    // The list request carries the coordinator, that draw's schedule and its date.
    EXPECT_EQ(pedido["coordinador_id"], 1);
    EXPECT_EQ(pedido["horario_sorteo_id"], 1);
    EXPECT_EQ(pedido["fecha"], "2026-12-06");
}

TEST_F(DetallePlanilla, MemberCardsOpenTheirWeek) {
    auto *p = abrir();
    // The button is found by its accessible name.
    auto *ver = porNombre<QToolButton>(p, QStringLiteral("Ver detalle de Rosa Martínez"));
    ASSERT_NE(ver, nullptr);
    ver->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->actual() != p; }));
    EXPECT_EQ(nombreDePantalla(nav->actual()), QStringLiteral("DetalleVendedorSemanalScreen"));
    // Closing the week screen returns to the detail.
    nav->cerrar(nav->actual());
    // A click anywhere on a vendor's card does the same; the detail does not reload after.
    const size_t cargas = cuantas("planillas_crud.php", "obtener_detalle_semanal");
    auto tarjetas = p->findChildren<QWidget *>(QStringLiteral("tarjetaMiembro"));
    ASSERT_EQ(tarjetas.size(), 4);
    // The second card belongs to a vendor; a click away from its buttons still opens that vendor's
    // week.
    QTest::mouseClick(tarjetas[1], Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->actual() != p; }));
    nav->cerrar(nav->actual());
    ASSERT_TRUE(esperarReposo());
    // Coming back from a week screen does not reload the detail.
    EXPECT_EQ(cuantas("planillas_crud.php", "obtener_detalle_semanal"), cargas);
}
