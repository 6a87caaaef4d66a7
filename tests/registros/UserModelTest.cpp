// The logged-in user's record: defaults, flags, marks and the required keys.
#include "registros/UserModel.h"
#include "platform/Falla.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using servidor::Json;

namespace {

// The four required keys, plus whatever a case adds or overrides.
Json usuario(const Json &extra = Json::object()) {
    // The base record holds only the four keys the model requires, so every other field shows its
    // default; idusuario 4 keeps esMaster false unless a case overrides it.
    Json j = {{"idusuario", 4}, {"usuario", "ana"}, {"punto_venta_id", 2}, {"punto_venta_nombre", "Centro"}};
    // Each extra key is added or overwrites the base, so a case can null, retype or replace a
    // required key such as idusuario, while erasing one needs a separate step.
    for (const auto &[k, v] : extra.items())
        j[k] = v;
    return j;
}

// Turns a servidor::Falla from fromJson into an empty optional so table cases can assert failure
// with has_value; any other exception still escapes and fails the test.
std::optional<UserModel> construir(const Json &j) {
    try {
        return UserModel::fromJson(j);
    } catch (const servidor::Falla &) {
        return std::nullopt;
    }
}

// The twelve module flag keys; the tests walk this list, so a flag not listed here is never
// checked.
const char *const banderas[] = {"ventas_del_dia", "registrar_sorteo", "numeros_populares", "reportes_pv",
                                "proximos_sorteos", "clientes_ganadores", "caja_del_dia", "configuracion",
                                "usuarios", "clientes", "indicadores", "almacen"};

}  // namespace

TEST(UserModel, AbsentKeysTakeTheirDefaults) {
    const UserModel u = UserModel::fromJson(usuario());
    EXPECT_EQ(u.idusuario, 4);
    EXPECT_EQ(u.usuario, "ana");
    EXPECT_EQ(u.puntoVentaId, 2);
    EXPECT_EQ(u.puntoVentaNombre, "Centro");
    EXPECT_EQ(u.tipoUsuario, "vendedor");
    // Every listed flag defaults to the text "NO", and a "NO" flag grants no permission.
    for (const char *b : banderas) {
        EXPECT_EQ(u.bandera(b), "NO") << b;
        EXPECT_FALSE(u.tienePermiso(b)) << b;
    }
    EXPECT_FALSE(u.independiente);
    EXPECT_FALSE(u.coordinador);
    // An absent ind_ubicacion_id leaves the optional empty rather than zero.
    EXPECT_FALSE(u.indUbicacionId.has_value());
    EXPECT_EQ(UserModel::fromJson(usuario({{"tipo_usuario", nullptr}})).tipoUsuario, "vendedor");
}

TEST(UserModel, EachFlagKeyFillsItsOwnFieldAndGrantsOnlyOnSI) {
    for (const char *b : banderas) {
        // Setting one flag to "SI" must grant that flag alone, which would catch two keys read
        // into the same field.
        const UserModel u = UserModel::fromJson(usuario({{b, "SI"}}));
        for (const char *otra : banderas)
            EXPECT_EQ(u.tienePermiso(otra), std::string(otra) == b) << b << " / " << otra;
    }
    // Lowercase "si" is stored as given, while a null flag falls back to "NO" exactly as an absent
    // one does.
    const UserModel u = UserModel::fromJson(usuario({{"clientes", "si"}, {"almacen", nullptr}}));
    EXPECT_EQ(u.clientes, "si");
    EXPECT_FALSE(u.tienePermiso("clientes"));  // compared exactly
    EXPECT_EQ(u.almacen, "NO");
    EXPECT_EQ(u.bandera("caja_general"), "NO");  // read, not kept
}

TEST(UserModel, MarksAreTrueOnlyForOneOrTrue) {
    // Only the integer 1 and boolean true set a mark; text "1", 0, false, 2, null and the float
    // 1.0 all leave it false, so the check tells JSON number kinds apart.
    struct Caso {
        Json valor;
        bool esperado;
    } casos[] = {{1, true}, {true, true}, {"1", false}, {0, false}, {false, false}, {2, false}, {nullptr, false},
                 {1.0, false}};
    for (const auto &c : casos) {
        for (const char *clave : {"independiente", "coordinador"}) {
            const UserModel u = UserModel::fromJson(usuario({{clave, c.valor}}));
            // One table drives both marks; the ternary reads the field matching the key under
            // test.
            EXPECT_EQ(std::string(clave) == "independiente" ? u.independiente : u.coordinador, c.esperado)
                << clave << " = " << c.valor.dump();
        }
    }
}

TEST(UserModel, LocationIdIsTheValueReadAsAWholeNumber) {
    // Integers and texts holding whole numbers, negatives included, are read; other text, decimals
    // in either form, null and the empty text leave the id empty without failing the record.
    struct Caso {
        Json valor;
        std::optional<qint64> esperado;
    } casos[] = {{7, 7}, {"7", 7}, {"-3", -3}, {"x", std::nullopt}, {"7.5", std::nullopt}, {7.5, std::nullopt},
                 {nullptr, std::nullopt}, {"", std::nullopt}};
    for (const auto &c : casos)
        EXPECT_EQ(UserModel::fromJson(usuario({{"ind_ubicacion_id", c.valor}})).indUbicacionId, c.esperado)
            << c.valor.dump();
}

TEST(UserModel, KeysOfTheWrongKindFailTheWholeRecord) {
    struct Caso {
        const char *nombre;
        // A builder rather than a value because the missing-key cases need statements to erase a
        // key after building.
        std::function<Json()> json;
    } casos[] = {
        {"idusuario as text", [] { return usuario({{"idusuario", "4"}}); }},
        {"idusuario as decimal", [] { return usuario({{"idusuario", 4.0}}); }},
        {"usuario null", [] { return usuario({{"usuario", nullptr}}); }},
        {"punto_venta_nombre missing", [] { Json j = usuario(); j.erase("punto_venta_nombre"); return j; }},
        {"punto_venta_id missing", [] { Json j = usuario(); j.erase("punto_venta_id"); return j; }},
        {"tipo_usuario a number", [] { return usuario({{"tipo_usuario", 3}}); }},
        {"a module flag a number", [] { return usuario({{"caja_del_dia", 1}}); }},
        {"correo not a text", [] { return usuario({{"correo", 5}}); }},
        {"caja_general not a text", [] { return usuario({{"caja_general", true}}); }},
        {"reportes_generales not a text", [] { return usuario({{"reportes_generales", 0}}); }},
        {"a list instead of an object", [] { return Json::array({usuario()}); }},
    };
    // Each case here must throw, unlike the lenient optional keys: a required key of the wrong
    // kind or absent, a role or flag that is not text, a read-but-unkept key that is neither text
    // nor null, or an array at the top.
    for (const auto &c : casos)
        EXPECT_FALSE(construir(c.json()).has_value()) << c.nombre;
    // The keys that are read and not kept pass when they are texts or null.
    EXPECT_TRUE(construir(usuario({{"correo", "a@b.hn"}, {"caja_general", "SI"}, {"reportes_generales", nullptr}}))
                    .has_value());
}

TEST(UserModel, TheMasterUserIsIdOneWhateverTheRole) {
    // Master depends only on idusuario being 1: "vendedor" with id 1 is master, "administrador"
    // with id 2 is not.
    struct Caso {
        qint64 id;
        const char *rol;
        bool master;
    } casos[] = {{1, "vendedor", true}, {1, "administrador", true}, {2, "administrador", false}, {10, "admin", false}};
    for (const auto &c : casos)
        EXPECT_EQ(UserModel::fromJson(usuario({{"idusuario", c.id}, {"tipo_usuario", c.rol}})).esMaster(), c.master)
            << c.id << " " << c.rol;
}
