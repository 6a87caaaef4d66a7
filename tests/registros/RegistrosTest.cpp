// The shared records: conversions, defaults, failures and the key order of
// what they write back.
#include "registros/Registros.h"
#include "platform/Falla.h"

#include <gtest/gtest.h>

#include <string>

using servidor::Json;

namespace {

// Builds a record from JSON text; answers its toJson text, or "falla" when
// building it fails.
template<typename R>
std::string ida(const std::string &texto) {
    // Parses, builds, writes back and dumps compact text, so each expected string also fixes the
    // key order and the number forms (e.g. 10 written as 10.0).
    try {
        return R::fromJson(Json::parse(texto)).toJson().dump();
    } catch (const servidor::Falla &) {
        // Only servidor::Falla becomes "falla"; any other exception, such as a JSON parse error,
        // escapes and fails the test.
        return "falla";
    }
}

// True only when building the record throws servidor::Falla.
template<typename R>
bool falla(const std::string &texto) {
    try {
        R::fromJson(Json::parse(texto));
    } catch (const servidor::Falla &) {
        return true;
    }
    return false;
}

// The six keys every PuntoVenta case shares; punto appends each case's extra keys after them.
const std::string puntoBase = R"("nombre": "Norte", "codigo": "PV00002", "telefono": "9999", "direccion": "Col. X",
    "encargado": "Eva", "limite_venta_diario": 10)";

std::string punto(const std::string &extra) { return "{" + puntoBase + "," + extra + "}"; }

}  // namespace

// A flag turns on only for JSON true or the number 1: activo 1 and bloqueado true give true, while
// the text "1" and 0 give false, and a missing flag is false. A missing id is written as null. A
// creation date written with a space, with a T or as a date only comes back in ISO form with
// milliseconds. A null telefono, an id or limit given as text, or a missing or unreadable date
// fails.
TEST(PuntoVenta, ReadsAndWritesItsThirteenKeys) {
    struct Caso {
        const char *nombre;
        std::string json;
        std::string toJson;  // "falla" when the record must not build
    } casos[] = {
        {"all keys, flags in every form",
         punto(R"("id": 2, "activo": 1, "bloqueado": true, "independiente": "1", "automatico": 0,
                  "fecha_creacion": "2026-01-05 08:00:00", "fecha_actualizacion": "2026-02-01T10:30:15")"),
         R"({"id":2,"nombre":"Norte","codigo":"PV00002","telefono":"9999","direccion":"Col. X","encargado":"Eva","limite_venta_diario":10.0,"activo":true,"bloqueado":true,"independiente":false,"automatico":false,"fecha_creacion":"2026-01-05T08:00:00.000","fecha_actualizacion":"2026-02-01T10:30:15.000"})"},
        {"no id, no flags, no update date",
         punto(R"("fecha_creacion": "2026-01-05T08:00:00")"),
         R"({"id":null,"nombre":"Norte","codigo":"PV00002","telefono":"9999","direccion":"Col. X","encargado":"Eva","limite_venta_diario":10.0,"activo":false,"bloqueado":false,"independiente":false,"automatico":false,"fecha_creacion":"2026-01-05T08:00:00.000","fecha_actualizacion":null})"},
        {"id null, update date null",
         punto(R"("id": null, "fecha_creacion": "2026-01-05", "fecha_actualizacion": null, "activo": "1")"),
         R"({"id":null,"nombre":"Norte","codigo":"PV00002","telefono":"9999","direccion":"Col. X","encargado":"Eva","limite_venta_diario":10.0,"activo":false,"bloqueado":false,"independiente":false,"automatico":false,"fecha_creacion":"2026-01-05T00:00:00.000","fecha_actualizacion":null})"},
        {"telefono null", R"({"nombre": "N", "codigo": "C", "telefono": null, "direccion": "D", "encargado": "E",
                              "limite_venta_diario": 1, "fecha_creacion": "2026-01-05 08:00:00"})",
         "falla"},
        {"id as text", punto(R"("id": "2", "fecha_creacion": "2026-01-05 08:00:00")"), "falla"},
        {"limit as text", R"({"nombre": "N", "codigo": "C", "telefono": "T", "direccion": "D", "encargado": "E",
                              "limite_venta_diario": "10", "fecha_creacion": "2026-01-05 08:00:00"})",
         "falla"},
        {"creation date missing", punto(R"("id": 2)"), "falla"},
        {"creation date not a date", punto(R"("fecha_creacion": "ayer")"), "falla"},
        {"update date not a date", punto(R"("fecha_creacion": "2026-01-05", "fecha_actualizacion": "x")"), "falla"},
    };
    // The dumped text is compared whole, so a change in toJson's key order or number form breaks
    // these cases.
    for (const auto &c : casos)
        EXPECT_EQ(ida<PuntoVenta>(c.json), c.toJson) << c.nombre;
}

// Fractional seconds are cut to milliseconds (.123456 becomes .123), a Z is kept, an offset is
// moved to UTC (08:00 at +02:00 becomes 06:00Z), and a date alone becomes midnight with no zone.
TEST(PuntoVenta, DatesAcceptTheIsoForms) {
    struct Caso {
        const char *fecha;
        const char *iso;
    } casos[] = {
        {"2026-01-05 08:00:00", "2026-01-05T08:00:00.000"},
        {"2026-01-05T08:00:00.250", "2026-01-05T08:00:00.250"},
        {"2026-01-05 08:00:00.123456", "2026-01-05T08:00:00.123"},
        {"2026-01-05T08:00:00Z", "2026-01-05T08:00:00.000Z"},
        // An offset is the same instant in UTC.
        {"2026-01-05T08:00:00+02:00", "2026-01-05T06:00:00.000Z"},
        {"2026-01-05", "2026-01-05T00:00:00.000"},
    };
    for (const auto &c : casos) {
        // The case's date text is inserted as fecha_creacion after the shared base keys.
        const auto p = PuntoVenta::fromJson(Json::parse(punto(std::string(R"("fecha_creacion": ")") + c.fecha + "\"")));
        EXPECT_EQ(p.toJson()["fecha_creacion"].get<std::string>(), c.iso) << c.fecha;
    }
}

// Hour and minute are required and anything after a second colon is ignored; spaces around the
// parts are allowed. An empty part, non-digits, a missing minute, an empty field between colons or
// hour 25 fails.
TEST(HorarioSorteo, ParsesTheHourAndMinuteOfAText) {
    struct Caso {
        const char *texto;
        const char *hora;  // nullptr: parsing fails
    } casos[] = {
        {"7:05", "07:05"}, {"07:05:30", "07:05"}, {"21:00", "21:00"}, {"0:0", "00:00"}, {"23:59:59.5", "23:59"},
        {"7", nullptr},    {"a:05", nullptr},     {"7:xx", nullptr},  {"", nullptr},    {"25:00", nullptr},
        {" 7 : 05 ", "07:05"}, {"7:", nullptr},   {"7::05", nullptr}, {":05", nullptr},
    };
    for (const auto &c : casos) {
        std::string obtenido;
        try {
            HorarioSorteo h;
            // The parsed value is read back through horaFormateada, so each expectation is the
            // zero-padded text.
            h.hora = HorarioSorteo::parseTimeOfDay(c.texto);
            obtenido = h.horaFormateada().toStdString();
        } catch (const servidor::Falla &) {
            obtenido = "falla";
        }
        // A nullptr expectation means the parse must throw.
        EXPECT_EQ(obtenido, c.hora ? c.hora : "falla") << c.texto;
    }
}

// activo must be a whole number (0 passes, true fails), id must be a number, hora needs a colon
// and nombre is required; the hour is written back zero-padded.
TEST(HorarioSorteo, BuildsFromItsFourKeysAndWritesThemBack) {
    EXPECT_EQ(ida<HorarioSorteo>(R"({"id": 1, "hora": "7:05", "nombre": "Mañana", "activo": 0})"),
              R"({"id":1,"hora":"07:05","nombre":"Mañana","activo":0})");
    const auto h = HorarioSorteo::fromJson(Json::parse(R"({"id": 1, "hora": "7:05:00", "nombre": "Mañana", "activo": 1})"));
    // nombreCompleto joins the name and the padded hour with " - ".
    EXPECT_EQ(h.nombreCompleto(), "Mañana - 07:05");
    for (const char *roto : {R"({"id": "1", "hora": "7:05", "nombre": "M", "activo": 1})",
                             R"({"id": 1, "hora": "7:05", "nombre": "M", "activo": true})",
                             R"({"id": 1, "hora": "705", "nombre": "M", "activo": 1})",
                             R"({"id": 1, "hora": "7:05", "activo": 1})"})
        EXPECT_TRUE(falla<HorarioSorteo>(roto)) << roto;
}

// Missing optional keys take defaults: an empty telefono, no correo, tipo "vendedor" and the
// unassigned point-of-sale name. permisos always holds 11 entries, and "usuarios" stays out even
// when given. Only the exact upper-case "SI" turns a permission on, so "si" leaves almacen off.
TEST(Usuario, DefaultsAndTheElevenPermissions) {
    const auto u = Usuario::fromJson(Json::parse(R"({"idusuario": 9, "usuario": "eva", "punto_venta_id": 3,
        "activo": 1, "ventas_del_dia": "SI", "clientes": "NO", "almacen": "si", "usuarios": "SI"})"));
    EXPECT_EQ(u.telefono, "");
    EXPECT_FALSE(u.correo.has_value());
    EXPECT_EQ(u.tipoUsuario, "vendedor");
    EXPECT_EQ(u.puntoVentaNombre, "Sin asignar");
    ASSERT_EQ(u.permisos.size(), 11);
    EXPECT_FALSE(u.permisos.contains("usuarios"));
    // Every permission except ventas_del_dia must be false, including those absent from the input.
    for (auto it = u.permisos.cbegin(); it != u.permisos.cend(); ++it)
        EXPECT_EQ(it.value(), it.key() == "ventas_del_dia") << it.key().toStdString();
    EXPECT_FALSE(u.porcentajeComision.has_value());
    EXPECT_FALSE(u.salarioFijo.has_value());
    EXPECT_FALSE(u.automatico);
    EXPECT_FALSE(u.indUbicacionId.has_value());
}

// Null texts fall back to the same defaults. Numeric text is accepted for porcentaje_comision and
// ind_ubicacion_id, and non-numeric ahorro text gives no value instead of failing. automatico 1 is
// true, but coordinador "1" stays false.
TEST(Usuario, NumbersFromTextAndTheirFailures) {
    const auto u = Usuario::fromJson(Json::parse(R"({"idusuario": 9, "usuario": "eva", "punto_venta_id": 3,
        "activo": 0, "telefono": null, "correo": "e@x.hn", "tipo_usuario": null, "punto_venta_nombre": null,
        "porcentaje_comision": "12.5", "ahorro_semanal": "abc", "salario_fijo": 5000, "automatico": 1,
        "coordinador": "1", "ind_ubicacion_id": "4", "tipo_pago": null})"));
    EXPECT_EQ(u.telefono, "");
    EXPECT_EQ(u.correo, "e@x.hn");
    EXPECT_EQ(u.tipoUsuario, "vendedor");
    EXPECT_EQ(u.puntoVentaNombre, "Sin asignar");
    EXPECT_EQ(u.porcentajeComision, 12.5);
    EXPECT_FALSE(u.ahorroSemanal.has_value());  // not a number: none
    EXPECT_EQ(u.salarioFijo, 5000.0);
    EXPECT_TRUE(u.automatico);
    EXPECT_FALSE(u.coordinador);
    EXPECT_EQ(u.indUbicacionId, 4);
    const std::string base = R"("idusuario": 9, "usuario": "eva", "punto_venta_id": 3, "activo": 1)";
    // Each of these fails: salario_fijo as text, unlike porcentaje_comision, and tipo_pago or
    // correo given as numbers.
    for (const std::string &extra : {std::string(R"("salario_fijo": "5000")"), std::string(R"("tipo_pago": 2)"),
                                     std::string(R"("correo": 1)")})
        EXPECT_TRUE(falla<Usuario>("{" + base + "," + extra + "}")) << extra;
    // activo as text fails, and a missing punto_venta_id fails.
    EXPECT_TRUE(falla<Usuario>(R"({"idusuario": 9, "usuario": "eva", "punto_venta_id": 3, "activo": "1"})"));
    EXPECT_TRUE(falla<Usuario>(R"({"idusuario": 9, "usuario": "eva", "activo": 1})"));
}

// All three keys are required, and idusuario must be a JSON number, not text.
TEST(Vendedor, ThreeRequiredKeys) {
    const auto v = Vendedor::fromJson(Json::parse(R"({"idusuario": 5, "usuario": "luis", "punto_venta_id": 2})"));
    EXPECT_EQ(v.idusuario, 5);
    EXPECT_EQ(v.usuario, "luis");
    EXPECT_EQ(v.puntoVentaId, 2);
    EXPECT_TRUE(falla<Vendedor>(R"({"idusuario": "5", "usuario": "luis", "punto_venta_id": 2})"));
    EXPECT_TRUE(falla<Vendedor>(R"({"idusuario": 5, "usuario": "luis"})"));
}

// id and activo accept numbers or numeric text and are required. Missing keys take their defaults:
// empty texts, porcentaje_comision 15.0, salario_base 0.0, and null for the count and the dates. A
// null telefono becomes "". Text that is not a number in any numeric key fails, e.g. "5a" as id.
TEST(Coordinador, NumbersFromTextWithTheirDefaults) {
    struct Caso {
        const char *nombre;
        std::string json;
        std::string toJson;
    } casos[] = {
        {"only the required keys", R"({"id": "5", "activo": "1"})",
         R"({"id":5,"nombre":"","telefono":"","porcentaje_comision":15.0,"salario_base":0.0,"total_vendedores":null,"activo":1,"created_at":null,"updated_at":null})"},
        {"every key, numbers as texts",
         R"({"id": 5, "nombre": "Rosa", "telefono": null, "porcentaje_comision": "18.5", "salario_base": 2500,
             "total_vendedores": "12", "activo": 0, "created_at": "2026-01-01 00:00:00", "updated_at": null})",
         R"({"id":5,"nombre":"Rosa","telefono":"","porcentaje_comision":18.5,"salario_base":2500.0,"total_vendedores":12,"activo":0,"created_at":"2026-01-01 00:00:00","updated_at":null})"},
        {"id missing", R"({"activo": 1})", "falla"},
        {"activo missing", R"({"id": 5})", "falla"},
        {"id not a whole number", R"({"id": "5a", "activo": 1})", "falla"},
        {"commission not a number", R"({"id": 5, "activo": 1, "porcentaje_comision": "quince"})", "falla"},
        {"vendor count not a whole number", R"({"id": 5, "activo": 1, "total_vendedores": "doce"})", "falla"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ida<Coordinador>(c.json), c.toJson) << c.nombre;
}

// id, coordinador_id and activo are required and accept whole-number text. A null bloqueado
// becomes 0, limite_pago_minimo defaults to 500.0, and all 17 keys are written in this fixed
// order. A flag like "si" or an empty amount text fails.
TEST(VendedorAfiliado, DefaultsAndTheSeventeenKeysInOrder) {
    struct Caso {
        const char *nombre;
        std::string json;
        std::string toJson;
    } casos[] = {
        {"only the required keys", R"({"id": "8", "coordinador_id": 5, "activo": 1})",
         R"({"id":8,"nombre":"","telefono":"","coordinador_id":5,"coordinador_nombre":null,"es_coordinador":0,"tiene_ahorro":0,"monto_ahorro":0.0,"bloqueado":0,"limite_deuda":0.0,"saldo_actual":0.0,"limite_pago_minimo":500.0,"activo":1,"created_at":null,"updated_at":null,"genera_comision":0,"es_empresa":0})"},
        {"every key, numbers as texts",
         R"({"id": 8, "nombre": "Juan", "telefono": "3333", "coordinador_id": "5", "coordinador_nombre": "Rosa",
             "es_coordinador": "1", "tiene_ahorro": 1, "monto_ahorro": "250.50", "bloqueado": null,
             "limite_deuda": 1000, "saldo_actual": "-35.25", "limite_pago_minimo": "300", "activo": "0",
             "created_at": "c", "updated_at": "u", "genera_comision": "1", "es_empresa": 1})",
         R"({"id":8,"nombre":"Juan","telefono":"3333","coordinador_id":5,"coordinador_nombre":"Rosa","es_coordinador":1,"tiene_ahorro":1,"monto_ahorro":250.5,"bloqueado":0,"limite_deuda":1000.0,"saldo_actual":-35.25,"limite_pago_minimo":300.0,"activo":0,"created_at":"c","updated_at":"u","genera_comision":1,"es_empresa":1})"},
        {"coordinador_id missing", R"({"id": 8, "activo": 1})", "falla"},
        {"a flag that is not a whole number", R"({"id": 8, "coordinador_id": 5, "activo": 1, "bloqueado": "si"})",
         "falla"},
        {"an amount that is not a number", R"({"id": 8, "coordinador_id": 5, "activo": 1, "saldo_actual": ""})",
         "falla"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ida<VendedorAfiliado>(c.json), c.toJson) << c.nombre;
}

// activo must be a JSON boolean; the number 1 or a missing activo fails.
TEST(Cliente, ActiveMustBeABoolean) {
    const std::string base = R"("id": 3, "nombre": "Ana", "identidad": "0801", "telefono": "9999", "correo": "a@x.hn",
        "fecha_registro": "2026-01-05")";
    EXPECT_EQ(ida<Cliente>("{" + base + R"(, "activo": true})"),
              R"({"id":3,"nombre":"Ana","identidad":"0801","telefono":"9999","correo":"a@x.hn","activo":true,"fecha_registro":"2026-01-05"})");
    EXPECT_EQ(ida<Cliente>("{" + base + R"(, "activo": 1})"), "falla");
    EXPECT_EQ(ida<Cliente>("{" + base + "}"), "falla");
}

// numero must be a JSON integer and limite any JSON number, whole or fractional; either one given
// as text fails.
TEST(NumerosLimite, IntegerNumberAndAnyNumericLimit) {
    const auto n = NumerosLimite::fromJson(Json::parse(R"({"numero": 7, "limite": 50})"));
    EXPECT_EQ(n.numero, 7);
    EXPECT_EQ(n.limite, 50.0);
    EXPECT_EQ(NumerosLimite::fromJson(Json::parse(R"({"numero": 0, "limite": 12.5})")).limite, 12.5);
    EXPECT_TRUE(falla<NumerosLimite>(R"({"numero": "7", "limite": 50})"));
    EXPECT_TRUE(falla<NumerosLimite>(R"({"numero": 7, "limite": "50"})"));
}
