// The deliveries of an independent vendor's period apart from the screen:
// what each request sends and what its failures answer, and the figures the
// form derives (commission, amount to hand in, period bounds, typed amounts).
#include "Apoyo.h"

#include "caja/EntregasDatos.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"
#include "shell/Configuracion.h"

#include <functional>

using namespace apoyo;

namespace {

// Like the box cases, plus prefijoFalla: the start of the error text for both a refused connection
// and a reply that is not an object.
struct CasoPeticionEntregas {
    const char *nombre;
    std::function<QCoro::Task<Json>()> llamar;
    std::string script;
    std::string metodo;
    std::string consulta;
    std::string cuerpo;
    std::string fallaEstado;   // what a status 500 answers
    std::string prefijoFalla;  // how a refused connection's text begins
};

// Draw data takes (fecha, sorteo, vendedor) but queries vendedor_id, sorteo_id, fecha. Missing
// typed figures go out as null, abono is always the integer 0, and whole amounts such as 100 go
// out as 100.0. Only the period and the delivery write keep the status in their 500 text, and only
// the period uses the connection-error prefix.
std::vector<CasoPeticionEntregas> casosEntregas() {
    return {
        {"period", [] { return DataSource::obtenerEntregasSemana(20); }, "obtener_entregas_semana.php", "GET",
         "vendedor_id=20", "", R"({"success":false,"error":"Error del servidor: 500"})", "Error de conexión: "},
        {"draw data, query in its order", [] { return DataSource::obtenerDatosSorteo("2026-12-14", 2, 20); },
         "obtener_datos_sorteo.php", "GET", "vendedor_id=20&sorteo_id=2&fecha=2026-12-14", "",
         R"({"success":false,"error":"Error del servidor"})", "Error: "},
        {"box balance", [] { return DataSource::obtenerSaldoCajaActual(32); }, "obtener_saldo_caja_actual.php", "GET",
         "vendedor_id=32", "", R"({"success":false,"error":"Error del servidor"})", "Error: "},
        {"automatic delivery: typed figures null, abono 0",
         [] { return DataSource::registrarEntregaDiaria(57, 3, "2024-03-07", 0, std::nullopt, std::nullopt, 100, 3); },
         "registrar_entrega_diaria.php", "POST", "",
         R"({"vendedor_id":57,"sorteo_id":3,"fecha":"2024-03-07","entregado":0.0,"abono":0,"venta_manual":null,)"
         R"("premio_manual":null,"comision_cobrada":100.0,"observaciones":"","registrado_por":3})",
         R"({"success":false,"error":"Error del servidor: 500"})", "Error: "},
        {"manual delivery with zeros", [] { return DataSource::registrarEntregaDiaria(57, 3, "2024-03-07", 650.5, 0.0, 0.0, 0, 3); },
         "registrar_entrega_diaria.php", "POST", "",
         R"({"vendedor_id":57,"sorteo_id":3,"fecha":"2024-03-07","entregado":650.5,"abono":0,"venta_manual":0.0,)"
         R"("premio_manual":0.0,"comision_cobrada":0.0,"observaciones":"","registrado_por":3})",
         R"({"success":false,"error":"Error del servidor: 500"})", "Error: "},
        {"sheet of a period",
         [] { return DataSource::generarPlanillaIndependiente(20, 2, "2026-12-14", "2026-12-20", 1, 3); },
         "generar_planilla_independiente.php", "POST", "",
         R"({"vendedor_id":20,"punto_venta_id":2,"fecha_inicio":"2026-12-14","fecha_fin":"2026-12-20",)"
         R"("sorteo_inicial_id":1,"sorteo_final_id":3})",
         R"({"success":false,"error":"Error del servidor: 500"})", "Error: "},
    };
}

}  // namespace

class EntregasDatos : public ConServidor {};

TEST_F(EntregasDatos, RequestsAndTheirFailures) {
    for (const CasoPeticionEntregas &c : casosEntregas()) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        // Reset on every pass because the previous case ends pointing at a closed port.
        setUrlGlobal(QString::fromStdString(servidor->base()));
        responderJson(c.script, R"({"success": true, "data": {"n": 5.0}})");
        const Json r = esperar(c.llamar());
        // The dumped text also checks that 5.0 stays a float.
        EXPECT_EQ(r.dump(), R"({"success":true,"data":{"n":5.0}})");
        const auto ps = peticionesA(c.script);
        ASSERT_EQ(ps.size(), 1u);
        EXPECT_EQ(ps[0].metodo, c.metodo);
        EXPECT_EQ(ps[0].consulta, c.consulta);
        EXPECT_EQ(ps[0].cuerpo, c.cuerpo);

        responderJson(c.script, "{}", 500);
        EXPECT_EQ(esperar(c.llamar()).dump(), c.fallaEstado);
        // A reply that is not an object fails like a broken connection would.
        responderJson(c.script, "[1]");
        const Json lista = esperar(c.llamar());
        EXPECT_FALSE(lista["success"].get<bool>());
        EXPECT_TRUE(QString::fromStdString(lista["error"].get<std::string>()).startsWith(QString::fromStdString(c.prefijoFalla)));

        // Done last because it leaves the global URL pointing at the closed port.
        setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
        const Json cerrado = esperar(c.llamar());
        EXPECT_FALSE(cerrado["success"].get<bool>());
        EXPECT_TRUE(QString::fromStdString(cerrado["error"].get<std::string>()).startsWith(QString::fromStdString(c.prefijoFalla)));
    }
}

TEST_F(EntregasDatos, TimeLimitsOfTheWrites) {
    // Both writes shown here have 10 s limits, scaled to 0.1 s.
    servidor::fijarEscalaDeLimites(0.01);  // 10 s become 0.1 s
    // Each reply is held until its request's limit has passed.
    auto registro = retener("registrar_entrega_diaria.php", Respuesta::json(R"({"success": true})"));
    // The delivery write times out with a fixed Timeout text, not an "Error: " prefix.
    EXPECT_EQ(esperar(DataSource::registrarEntregaDiaria(1, 1, "2024-03-07", 0, std::nullopt, std::nullopt, 0, 1)).dump(),
              R"({"success":false,"error":"Timeout: El servidor tardó mucho en responder"})");
    registro->abrir();
    auto sorteo = retener("obtener_datos_sorteo.php", Respuesta::json(R"({"success": true})"));
    const Json d = esperar(DataSource::obtenerDatosSorteo("2024-03-07", 1, 1));
    sorteo->abrir();
    // Draw data reports its timeout with the generic "Error: " prefix instead.
    EXPECT_TRUE(QString::fromStdString(d["error"].get<std::string>()).startsWith("Error: "));
    // Restores the full limits for later tests.
    servidor::fijarEscalaDeLimites(1.0);
}

TEST(EntregasModelo, PeriodReplyReading) {
    // leerPeriodo takes the entregas list and the totales object from data.
    const auto p = entregas::leerPeriodo(Json::parse(R"({"success": true, "data": {"entregas": [{"id": 1}, {"id": 2}],
        "totales": {"tipo_pago": "mixto"}}})"));
    ASSERT_EQ(p.entregas.size(), 2);
    EXPECT_EQ(p.entregas[1]["id"], 2);
    EXPECT_EQ(p.totales["tipo_pago"], "mixto");
    // Missing keys inside data give an empty list and an empty object.
    const auto vacio = entregas::leerPeriodo(Json::parse(R"({"success": true, "data": {}})"));
    EXPECT_TRUE(vacio.entregas.isEmpty());
    EXPECT_TRUE(vacio.totales.is_object() && vacio.totales.empty());
    // A missing data key, or entregas that is not a list, throws instead of giving an empty
    // period.
    EXPECT_THROW(entregas::leerPeriodo(Json::parse(R"({"success": true})")), std::exception);
    EXPECT_THROW(entregas::leerPeriodo(Json::parse(R"({"success": true, "data": {"entregas": 5}})")), std::exception);
}

// comisionSorteo rounds base times percent to whole cents: 1100 × 7% = 77.0, 2345.67 × 8.5% =
// 199.38195 → 199.38, and 0.05 × 10% = 0.005 → 0.01, so a half cent rounds up.
TEST(EntregasModelo, CommissionAndAmountDueInWholeCents) {
    struct Caso {
        double base, porcentaje, comision;
    };
    // At full precision these would go out as 77.00000000000001 and 199.38195000000002.
    for (const Caso &c : {Caso{1100, 7, 77.0}, Caso{2345.67, 8.5, 199.38}, Caso{1000, 10, 100.0}, Caso{0.05, 10, 0.01},
                          Caso{1000, 0, 0.0}, Caso{0, 10, 0.0}}) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(Json(entregas::comisionSorteo(c.base, c.porcentaje)).dump(), Json(c.comision).dump());
    }
    // The first argument minus the other two, also in whole cents: 1000 - 200 - 100 = 700.0 and
    // 0.3 - 0.1 - 0 = 0.2. The result may be negative: 0 - 50 - 0 = -50.
    EXPECT_EQ(Json(entregas::debeEntregar(1000, 200, 100)).dump(), "700.0");
    EXPECT_EQ(Json(entregas::debeEntregar(0.3, 0.1, 0)).dump(), "0.2");
    EXPECT_EQ(entregas::debeEntregar(0, 50, 0), -50.0);
}

TEST(EntregasModelo, CommissionConfiguredOnlyForCommissionSchemes) {
    struct Caso {
        const char *totales;
        bool configurada;
    };
    // Configured needs tipo_pago to be exactly "comision" or "mixto" (case matters) and a
    // percentage above 0. The percentage may be a number or a numeric string.
    for (const Caso &c : {Caso{R"({"porcentaje_comision": 10, "tipo_pago": "comision"})", true},
                          Caso{R"({"porcentaje_comision": "7.5", "tipo_pago": "mixto"})", true},
                          Caso{R"({"porcentaje_comision": 10, "tipo_pago": "Comision"})", false},
                          Caso{R"({"porcentaje_comision": 10, "tipo_pago": "salario_fijo"})", false},
                          Caso{R"({"porcentaje_comision": 10})", false},
                          Caso{R"({"porcentaje_comision": 0, "tipo_pago": "comision"})", false},
                          Caso{R"({"porcentaje_comision": "abc", "tipo_pago": "comision"})", false},
                          Caso{R"({})", false}}) {
        SCOPED_TRACE(c.totales);
        EXPECT_EQ(entregas::tieneComisionConfigurada(Json::parse(c.totales)), c.configurada);
    }
}

TEST(EntregasModelo, ExistingDeliveryOfADraw) {
    // The first row matches draw 5 on its day but has commission 0 and delivered "0". The test
    // expects it not to count, while the other two rows, with 12.5 commission or 300 delivered,
    // do.
    const QList<Json> filas = {
        Json::parse(R"({"sorteo_id": "5", "fecha": "2024-03-07", "comision_cobrada": 0, "entregado": "0"})"),
        Json::parse(R"({"sorteo_id": 5, "fecha": "2024-03-08", "comision_cobrada": "12.5", "entregado": 0})"),
        Json::parse(R"({"sorteo_id": 6, "fecha": "2024-03-07", "comision_cobrada": 0, "entregado": 300})"),
    };
    struct Caso {
        qint64 sorteo;
        const char *fecha;
        bool existe;
    };
    for (const Caso &c : {Caso{5, "2024-03-07", false}, Caso{5, "2024-03-08", true}, Caso{6, "2024-03-07", true},
                          Caso{6, "2024-03-08", false}, Caso{7, "2024-03-07", false}}) {
        // A draw matches as number 5 or string "5"; the date must match too.
        SCOPED_TRACE(std::to_string(c.sorteo) + " " + c.fecha);
        EXPECT_EQ(entregas::existeEntregaDelSorteo(filas, c.sorteo, QString::fromLatin1(c.fecha)), c.existe);
    }
}

TEST(EntregasModelo, PeriodBoundsOfTheDatePicker) {
    const QDate miercoles(2026, 12, 16);
    // With no rows the bounds are the Monday-to-Sunday week of the given date. A Sunday belongs to
    // the week that starts six days earlier.
    const auto semana = entregas::limitesPeriodo({}, miercoles);
    EXPECT_EQ(semana.inicio, QDate(2026, 12, 14));
    EXPECT_EQ(semana.fin, QDate(2026, 12, 20));
    const auto domingo = entregas::limitesPeriodo({}, QDate(2026, 12, 20));
    EXPECT_EQ(domingo.inicio, QDate(2026, 12, 14));

    const QList<Json> filas = {Json::parse(R"({"fecha": "2024-03-04"})"), Json::parse(R"({"fecha": "2024-03-06"})"),
                               Json::parse(R"({"fecha": "2024-03-10"})")};
    // With rows, the bounds come from the rows' dates, and acotar clamps a date into them.
    const auto p = entregas::limitesPeriodo(filas, miercoles);
    EXPECT_EQ(p.inicio, QDate(2024, 3, 4));
    EXPECT_EQ(p.fin, QDate(2024, 3, 10));
    EXPECT_EQ(p.acotar(QDate(2024, 3, 15)), QDate(2024, 3, 10));
    EXPECT_EQ(p.acotar(QDate(2024, 3, 1)), QDate(2024, 3, 4));
    EXPECT_EQ(p.acotar(QDate(2024, 3, 6)), QDate(2024, 3, 6));
    // Rows sent out of order never give an end before the start.
    const auto revuelto = entregas::limitesPeriodo({filas[2], filas[0]}, miercoles);
    // The start comes from the first row and the end from the last, raised to the start when it
    // falls earlier.
    EXPECT_EQ(revuelto.inicio, QDate(2024, 3, 10));
    EXPECT_EQ(revuelto.fin, QDate(2024, 3, 10));
}

TEST(EntregasModelo, TypedAmountFilterAndSpanishDates) {
    struct Caso {
        const char *tecleado, *queda;
    };
    // filtrarMonto keeps the leading run of digits with one optional dot and at most two decimals.
    // A sign, comma or letter ends it: "-5" gives "" and "1,5" gives "1".
    for (const Caso &c : {Caso{"12.345", "12.34"}, Caso{"abc", ""}, Caso{"-5", ""}, Caso{"1,5", "1"}, Caso{".", "."},
                          Caso{".5", ".5"}, Caso{"1500.50", "1500.50"}, Caso{"1.2.3", "1.2"}}) {
        SCOPED_TRACE(c.tecleado);
        EXPECT_EQ(entregas::filtrarMonto(QString::fromLatin1(c.tecleado)), QString::fromLatin1(c.queda));
    }
    // The default locale is set to English, yet fechaLarga still gives a Spanish day name with
    // day/month/year, so it does not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(entregas::fechaLarga(QDate(2024, 3, 4)), "lunes, 04/03/2024");
    EXPECT_EQ(entregas::fechaLarga(QDate(2026, 12, 19)), "sábado, 19/12/2026");
}

TEST(EntregasModelo, DrawDataFlagsAndTheAutomaticCommissionSetting) {
    // esAutomatico is true when the flag is missing or null. esManual accepts only JSON true, not
    // 1.
    EXPECT_TRUE(entregas::esAutomatico(Json::parse(R"({})")));
    EXPECT_TRUE(entregas::esAutomatico(Json::parse(R"({"esAutomatico": null})")));
    EXPECT_FALSE(entregas::esAutomatico(Json::parse(R"({"esAutomatico": false})")));
    EXPECT_FALSE(entregas::esManual(Json::parse(R"({"esManual": 1})")));
    EXPECT_TRUE(entregas::esManual(Json::parse(R"({"esManual": true})")));

    // With the list as it stands when the test begins, vendors 32 and 33 charge the commission
    // automatically and 20 does not.
    EXPECT_TRUE(entregas::cobraComisionAutomatica(32));
    EXPECT_TRUE(entregas::cobraComisionAutomatica(33));
    EXPECT_FALSE(entregas::cobraComisionAutomatica(20));

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("configuracion.ini"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The list is comma-separated, and spaces after the commas are accepted.
        f.write("[entregas]\nvendedores_comision_automatica=20, 41\n");
    }
    Configuracion::fijarArchivo(archivo);
    Configuracion::cargarVendedoresComisionAutomatica();
    // The loaded list replaces the earlier one, so 32 no longer qualifies.
    EXPECT_EQ(Configuracion::vendedoresComisionAutomatica(), QList<qint64>({20, 41}));
    EXPECT_TRUE(entregas::cobraComisionAutomatica(20));
    EXPECT_FALSE(entregas::cobraComisionAutomatica(32));
    // Clears the file and restores 32 and 33 so later tests see the list as it was at the start.
    Configuracion::fijarArchivo(QString());
    Configuracion::fijarVendedoresComisionAutomatica({32, 33});
}
