// What the day box reads, checks and writes, apart from its widgets.
#include "Apoyo.h"

#include "caja/ModeloCaja.h"
#include "registros/Formatos.h"

using namespace apoyo;
using namespace caja;

namespace {

// Builds a user with only the id, the type and the coordinator flag set, and every other UserModel
// field left at its default, so each case below changes only what the roles read.
UserModel usuario(qint64 id, const QString &tipo, bool coordinador = false) {
    UserModel u;
    u.idusuario = id;
    u.tipoUsuario = tipo;
    u.coordinador = coordinador;
    return u;
}

}  // namespace

// The rows show that the type match ignores case but must be the whole word: "admin" is not an
// administrator. Id 1 counts as administrator whatever its type, and it still keeps esDigitador
// when its type says so.
TEST(ModeloCaja, RolesIgnoreCaseAndTheMasterIsAdmin) {
    struct Caso {
        UserModel user;
        bool admin, digitador, gestiona;
    };
    // Each row gives the user, then the expected esAdmin, esDigitador and puedeGestionarCaja. In
    // every row here gestiona is true exactly when admin or digitador is.
    const std::vector<Caso> casos = {
        {usuario(5, "administrador"), true, false, true},
        {usuario(5, "Administrador"), true, false, true},
        {usuario(5, "ADMINISTRADOR"), true, false, true},
        {usuario(5, "admin"), false, false, false},
        {usuario(5, "Digitador"), false, true, true},
        {usuario(5, "vendedor"), false, false, false},
        {usuario(1, "vendedor"), true, false, true},
        {usuario(1, "digitador"), true, true, true},
    };
    for (const Caso &c : casos) {
        // The trace adds the id as well as the type, because "vendedor" appears in two rows with
        // different outcomes.
        SCOPED_TRACE(c.user.tipoUsuario.toStdString() + " " + std::to_string(c.user.idusuario));
        const RolesCaja r = RolesCaja::de(c.user);
        EXPECT_EQ(r.esAdmin, c.admin);
        EXPECT_EQ(r.esDigitador, c.digitador);
        EXPECT_EQ(r.puedeGestionarCaja(), c.gestiona);
    }
    // The coordinator flag reaches esCoordinador even for a plain "vendedor", which otherwise has
    // no role.
    EXPECT_TRUE(RolesCaja::de(usuario(5, "vendedor", true)).esCoordinador);
}

TEST(ModeloCaja, DayBoxReadsTextAndNumbersAndNegatesOutflows) {
    // Figures come both as JSON numbers and as text. A total that is unreadable text ("x") must
    // read as 0 instead of failing the whole reply.
    const Json r = json(R"({"success": true, "data": {
        "apertura": {"estado": "abierta", "saldo_actual": "2150.50", "montoinicial": 500, "hora": "07:58", "idApertura": "315"},
        "resumen": {"total_ventas": "1500.50", "total_retiros": 100, "total_depositos": "x"},
        "movimientos": [
          {"hora": "08:00", "tipo_movimiento": "RETIRO", "monto": 200, "concepto": "a"},
          {"hora": "09:00", "tipo_movimiento": "PREMIO", "monto": "80", "concepto": "b"},
          {"tipo_movimiento": "VENTA", "monto": "30.5"},
          {"tipo_movimiento": "DEPOSITO", "monto": "abc"},
          {"tipo_movimiento": "OTRO", "monto": -3}]}})");
    const ResumenCaja c = leerResumenCaja(r, QStringLiteral("ana"));
    ASSERT_TRUE(c.abierta);
    EXPECT_DOUBLE_EQ(c.datos.totalVendido, 1500.5);
    // The reply has no prize total, so totalPremiosPagados keeps its default of 0.
    EXPECT_DOUBLE_EQ(c.datos.totalPremiosPagados, 0);
    EXPECT_DOUBLE_EQ(c.datos.retirosCaja, 100);
    EXPECT_DOUBLE_EQ(c.datos.depositosCaja, 0);
    EXPECT_DOUBLE_EQ(c.datos.saldoActual, 2150.5);
    EXPECT_DOUBLE_EQ(c.datos.montoInicial, 500);
    EXPECT_EQ(c.datos.horaApertura, QStringLiteral("07:58"));
    EXPECT_EQ(c.datos.vendedor, "ana");
    // idApertura is kept as the raw Json text "315" and is not turned into a number.
    EXPECT_EQ(c.datos.idApertura, Json("315"));
    // Expected amounts in reply order: RETIRO 200 and PREMIO "80" become negative, VENTA "30.5"
    // stays positive, the unreadable "abc" becomes 0, and OTRO keeps the -3 it was given.
    const std::vector<double> montos = {-200, -80, 30.5, 0, -3};
    ASSERT_EQ(c.movimientos.size(), qsizetype(montos.size()));
    for (size_t i = 0; i < montos.size(); ++i)
        EXPECT_DOUBLE_EQ(c.movimientos[qsizetype(i)].monto, montos[i]) << i;
    // A movement with no "hora" key gets an empty time.
    EXPECT_EQ(c.movimientos[2].hora, "");
    EXPECT_EQ(c.movimientos[0].concepto, "a");
}

TEST(ModeloCaja, OnlyExactlyAbiertaIsOpenAndShapesAreChecked) {
    // Only the exact lowercase text "abierta" counts as open. Other capitalisations, "cerrada", a
    // number and null all read as closed. A closed box returns no movements even though these
    // replies have no resumen or movimientos keys.
    for (const char *estado : {R"("Abierta")", R"("ABIERTA")", R"("cerrada")", "1", "null"}) {
        SCOPED_TRACE(estado);
        const Json r = json(std::string(R"({"success": true, "data": {"apertura": {"estado": )") + estado + "}}}");
        const ResumenCaja c = leerResumenCaja(r, QStringLiteral("ana"));
        EXPECT_FALSE(c.abierta);
        EXPECT_TRUE(c.movimientos.isEmpty());
    }
    // Once the box is open, its parts are required: a missing data, apertura, resumen or
    // movimientos key throws, and so does movimientos that is not a list. Nothing falls back to a
    // default.
    for (const char *roto : {R"({"success": true})", R"({"success": true, "data": {}})",
                             R"({"success": true, "data": {"apertura": {"estado": "abierta"}}})",
                             R"({"success": true, "data": {"apertura": {"estado": "abierta"}, "resumen": {}, "movimientos": 3}})"}) {
        SCOPED_TRACE(roto);
        EXPECT_THROW(leerResumenCaja(json(roto), QString()), std::exception);
    }
}

TEST(ModeloCaja, NetBalanceLeavesOutOpeningAndBalance) {
    DatosCaja d;
    d.totalVendido = 1000;
    d.totalPremiosPagados = 300;
    d.retirosCaja = 100;
    d.depositosCaja = 50;
    d.montoInicial = 500;
    d.saldoActual = 9999;
    // balanceNeto is sales minus prizes minus withdrawals plus deposits: 1000 − 300 − 100 + 50 =
    // 650. The opening amount of 500 and the balance of 9999 are not used.
    EXPECT_DOUBLE_EQ(d.balanceNeto(), 650);
    // Starts again from a default DatosCaja, so only the three fields set below are nonzero.
    d = DatosCaja{};
    d.totalVendido = 0.3;
    d.totalPremiosPagados = 0.1;
    d.retirosCaja = 0.2;
    // In binary floating point, 0.3 − 0.1 − 0.2 comes out as a tiny negative number, not zero. The
    // formatted text must still read "L. 0.00", with no minus sign.
    EXPECT_EQ(formatearMonto(d.balanceNeto()), "L. 0.00");
}

TEST(ModeloCaja, MovementChecks) {
    struct Caso {
        QString tipo;
        QString monto;
        double saldo;
        std::optional<double> enviado;
        QString error;
        bool rojo = false;
    };
    const QString invalido = QStringLiteral("Ingrese un monto válido");
    // Each row gives the type, the typed text, the balance, the amount that would be sent (nullopt
    // when refused), the error text and whether it shows in red. A withdrawal equal to the balance
    // passes, and one cent over is refused with both figures. Deposits ignore the balance.
    // Surrounding spaces are trimmed. Zero, negatives, thousands commas, exponent notation,
    // Infinity and nan all get the same invalid-amount message.
    const std::vector<Caso> casos = {
        {"RETIRO", "100", 100, 100, ""},
        {"RETIRO", "100.01", 100, std::nullopt, "Saldo insuficiente. Disponible: L.100.00 - Solicitado: L.100.01", true},
        {"RETIRO", "1500", 1234.5, std::nullopt, "Saldo insuficiente. Disponible: L.1,234.50 - Solicitado: L.1,500.00", true},
        {"DEPOSITO", "99999", 0, 99999, ""},
        {"DEPOSITO", " 50.5 ", 0, 50.5, ""},
        {"DEPOSITO", "0", 0, std::nullopt, invalido},
        {"DEPOSITO", "-5", 100, std::nullopt, invalido},
        {"RETIRO", "abc", 100, std::nullopt, invalido},
        {"DEPOSITO", "", 100, std::nullopt, invalido},
        {"DEPOSITO", "1,500.00", 100, std::nullopt, invalido},
        {"DEPOSITO", "1e3", 100, std::nullopt, invalido},
        {"DEPOSITO", "Infinity", 100, std::nullopt, invalido},
        {"DEPOSITO", "nan", 100, std::nullopt, invalido},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.monto).toStdString());
        const ChequeoMovimiento r = chequearMovimiento(c.tipo, c.monto, c.saldo);
        EXPECT_EQ(r.monto, c.enviado);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.rojo, c.rojo);
    }
    // An empty concept falls back to a default for each type. A concept made only of spaces is
    // kept as it is and is not treated as empty.
    EXPECT_EQ(conceptoMovimiento("RETIRO", ""), "Retiro de efectivo");
    EXPECT_EQ(conceptoMovimiento("DEPOSITO", ""), "Depósito de efectivo");
    EXPECT_EQ(conceptoMovimiento("RETIRO", "   "), "   ");
    EXPECT_EQ(conceptoMovimiento("DEPOSITO", "Fondo"), "Fondo");
}

TEST(ModeloCaja, MovementTextsAndColours) {
    // Positive amounts get a leading "+", negative ones lose their sign, and zero has neither.
    // Thousands are separated by commas.
    EXPECT_EQ(textoMontoMovimiento(150), "+L. 150.00");
    EXPECT_EQ(textoMontoMovimiento(-150), "L. 150.00");
    EXPECT_EQ(textoMontoMovimiento(0), "L. 0.00");
    EXPECT_EQ(textoMontoMovimiento(1234.5), "+L. 1,234.50");
    EXPECT_EQ(colorTipo("VENTA"), QColor(0x43, 0xA0, 0x47));
    EXPECT_EQ(colorTipo("RETIRO"), QColor(0xFB, 0x8C, 0x00));
    EXPECT_EQ(colorTipo("AJUSTE"), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_NE(trazoTipo("AJUSTE"), trazoTipo("DEPOSITO"));
}

TEST(ModeloCaja, OpeningAndCountReading) {
    // montoApertura takes plain non-negative decimal text, 0 included. Empty text, letters, a
    // minus sign, a thousands comma and an exponent all give nullopt.
    EXPECT_EQ(montoApertura("500"), 500.0);
    EXPECT_EQ(montoApertura("0"), 0.0);
    for (const char *t : {"", "abc", "-1", "1,000", "1e2"})
        EXPECT_EQ(montoApertura(t), std::nullopt) << t;
    struct Caso {
        QString texto;
        bool valido;
        std::optional<double> monto;
    };
    // leerConteo treats blank text differently from montoApertura: empty or all-space text is
    // valid and carries no amount. Unreadable, comma-separated or negative text is invalid.
    const std::vector<Caso> casos = {{"", true, std::nullopt}, {"   ", true, std::nullopt}, {"0", true, 0.0},
                                     {"1500.25", true, 1500.25}, {"abc", false, std::nullopt},
                                     {"1,500.00", false, std::nullopt}, {"-20", false, std::nullopt}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const ConteoFisico r = leerConteo(c.texto);
        EXPECT_EQ(r.valido, c.valido);
        EXPECT_EQ(r.monto, c.monto);
    }
}

TEST(ModeloCaja, CloseResultVariants) {
    struct Caso {
        const char *data;
        QString diferencia;
        std::optional<ahorro::EstadoAhorro> ahorro;
        double montoAhorro;
        QString razon;
        QString id;
    };
    // The difference may be a number or text. Zero or a missing value gives no text, a negative
    // one reads "Faltante" and a positive one "Sobrante", both with the absolute value.
    // ahorro_confirmado must be exactly true to count as Confirmado; 1 gives NoGenerado with an
    // amount of 0. A null ahorro gives no state. id_cierre becomes text whether it came as a
    // number or a string, and is empty when missing.
    const std::vector<Caso> casos = {
        {R"({"diferencia": 0, "id_cierre": 10})", "", std::nullopt, 0, "", "10"},
        {R"({"id_cierre": "A-1"})", "", std::nullopt, 0, "", "A-1"},
        {R"({"diferencia": -25.5, "id_cierre": 11})", "Faltante: L.25.50", std::nullopt, 0, "", "11"},
        {R"({"diferencia": 1234.5})", "Sobrante: L.1,234.50", std::nullopt, 0, "", ""},
        {R"({"diferencia": "-10.00"})", "Faltante: L.10.00", std::nullopt, 0, "", ""},
        {R"({"ahorro": {"ahorro_confirmado": true, "monto_ahorro": 350, "razon": "ok"}})", "", ahorro::EstadoAhorro::Confirmado,
         350, "ok", ""},
        {R"({"ahorro": {"ahorro_confirmado": 1, "razon": "sin ventas"}})", "", ahorro::EstadoAhorro::NoGenerado, 0,
         "sin ventas", ""},
        {R"({"ahorro": null})", "", std::nullopt, 0, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data);
        const ResultadoCierre r = leerResultadoCierre(json(c.data));
        EXPECT_EQ(textoDiferencia(r.diferencia), c.diferencia);
        EXPECT_EQ(r.ahorro, c.ahorro);
        EXPECT_DOUBLE_EQ(r.montoAhorro, c.montoAhorro);
        EXPECT_EQ(r.razon, c.razon);
        EXPECT_EQ(r.idCierre, c.id);
    }
}

TEST(ModeloCaja, HistoryChipsAndDetailDifferenceRule) {
    struct Caso {
        const char *diferencia;
        std::optional<QString> chip;  // label and amount
        bool filaDetalle;
    };
    // The chip and the detail row follow different rules. Numeric zeros and null show neither. The
    // text "0.00" and unreadable text show no chip but still show the detail row. Any nonzero
    // amount, given as a number or as text, shows both.
    const std::vector<Caso> casos = {
        {"0", std::nullopt, false},
        {"0.0", std::nullopt, false},
        {R"("0.00")", std::nullopt, true},
        {R"("abc")", std::nullopt, true},
        {"null", std::nullopt, false},
        {"-40", QStringLiteral("Faltante L.40.00"), true},
        {R"("-40")", QStringLiteral("Faltante L.40.00"), true},
        {"12.5", QStringLiteral("Sobrante L.12.50"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.diferencia);
        const Json fila = json(std::string(R"({"diferencia": )") + c.diferencia + "}");
        const auto chip = chipDiferencia(fila);
        // The chip's label is joined to montoPunto's "L.x.xx" form of the amount before comparing.
        EXPECT_EQ(chip ? std::optional<QString>(chip->etiqueta + " " + montoPunto(chip->monto)) : std::nullopt, c.chip);
        EXPECT_EQ(muestraDiferencia(fila), c.filaDetalle);
    }
    // A row with no diferencia key shows no detail row.
    EXPECT_FALSE(muestraDiferencia(json("{}")));
    // fechaCierre turns "YYYY-MM-DD" into DD/MM/YYYY and drops any time part. Text it cannot read
    // is returned unchanged.
    EXPECT_EQ(fechaCierre(json(R"({"fecha_cierre": "2025-03-05"})")), "05/03/2025");
    EXPECT_EQ(fechaCierre(json(R"({"fecha_cierre": "2025-03-05 21:40:00"})")), "05/03/2025");
    EXPECT_EQ(fechaCierre(json(R"({"fecha_cierre": "ayer"})")), "ayer");
    // montoEspacio writes "L " with a space. montoPunto writes "L." and formatearMonto writes "L.
    // ".
    EXPECT_EQ(montoEspacio(1500), "L 1,500.00");
}
