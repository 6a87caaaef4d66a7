// The shared vocabulary of the user forms: stored types, module profiles,
// the payment scheme, the field checks and the list's filters and counts.
#include "Apoyo.h"

#include "usuarios/ListaUsuariosScreen.h"
#include "usuarios/UsuarioTipos.h"
#include "usuarios/UsuarioVendedor.h"

using namespace usuarios;

// The match is exact and case-sensitive. "admin", "Administrador", "VENDEDOR" and the empty text
// all give nullopt.
TEST(TiposUsuario, StoredTextsMapExactlyOrAreKept) {
    const std::vector<std::pair<const char *, std::optional<TipoUsuario>>> casos = {
        {"vendedor", TipoUsuario::vendedor},   {"digitador", TipoUsuario::digitador},
        {"administrador", TipoUsuario::administrador}, {"reportador", TipoUsuario::reportador},
        {"admin", std::nullopt},               {"Administrador", std::nullopt},
        {"", std::nullopt},                    {"VENDEDOR", std::nullopt},
    };
    for (const auto &[texto, tipo] : casos)
        EXPECT_EQ(tipoDeTexto(QString::fromUtf8(texto)), tipo) << texto;
}

// A profile overwrites every one of the 11 modules, so the hand-ticked caja_del_dia is cleared.
// Administrador enables all, vendedor enables only its two, and the other types enable none.
TEST(TiposUsuario, EachTypeReplacesAllElevenModules) {
    const QStringList vendedor = {QStringLiteral("ventas_del_dia"), QStringLiteral("proximos_sorteos")};
    for (TipoUsuario t : tiposUsuario()) {
        QList<ModuloAcceso> m = inicializarModulos();
        ASSERT_EQ(m.size(), 11);
        for (ModuloAcceso &x : m)
            x.habilitado = x.clave == QLatin1String("caja_del_dia");  // ticked by hand
        aplicarPerfil(m, t);
        for (const ModuloAcceso &x : m) {
            const bool esperado = t == TipoUsuario::administrador || (t == TipoUsuario::vendedor && vendedor.contains(x.clave));
            EXPECT_EQ(x.habilitado, esperado) << valorTipo(t).toStdString() << " " << x.clave.toStdString();
        }
    }
}

// The scheme follows what is above zero: only a commission gives comision, only a salary gives
// salario_fijo, and both give mixto. Neither also gives salario_fijo, with both amounts null. The
// weekly saving is passed through, 0 included.
TEST(TiposUsuario, PaymentSchemeFollowsWhatIsAboveZero) {
    struct Caso {
        double comision, salario;
        const char *tipo;
        std::optional<double> c, s;
    };
    const Caso casos[] = {{15, 0, "comision", 15, std::nullopt},
                          {0, 3000, "salario_fijo", std::nullopt, 3000},
                          {10, 2500, "mixto", 10, 2500},
                          {0, 0, "salario_fijo", std::nullopt, std::nullopt}};
    for (const Caso &c : casos) {
        const Pago p = derivarPago(c.comision, c.salario, 300);
        EXPECT_EQ(p.tipoPago, QLatin1String(c.tipo));
        EXPECT_EQ(p.porcentajeComision, c.c);
        EXPECT_EQ(p.salarioFijo, c.s);
        EXPECT_EQ(p.ahorroSemanal, 300);
    }
    EXPECT_EQ(derivarPago(0, 0, 0).ahorroSemanal, 0);
}

// An empty string means the text is accepted. "   " passes as a user name of three characters
// because it is not trimmed, "@" passes as an e-mail, and the commission range 0 to 100 includes
// both ends.
TEST(TiposUsuario, FieldChecks) {
    using Validador = QString (*)(const QString &);
    struct Caso {
        Validador v;
        const char *texto;
        const char *mensaje;
    };
    const Caso casos[] = {
        {validarNombreUsuario, "", "Este campo es requerido"},
        {validarNombreUsuario, "ab", "Mínimo 3 caracteres"},
        {validarNombreUsuario, "   ", ""},
        {validarClave, "", "Este campo es requerido"},
        {validarClave, "12345", "Mínimo 6 caracteres"},
        {validarClave, "123456", ""},
        {validarRequerido, "", "Este campo es requerido"},
        {validarRequerido, "abc", ""},
        {validarCorreo, "", ""},
        {validarCorreo, "ana.hn", "Correo inválido"},
        {validarCorreo, "@", ""},
        {validarComision, "", "Ingrese 0.00 si no aplica"},
        {validarComision, ".", "Ingrese un número válido"},
        {validarComision, "100", ""},
        {validarComision, "0", ""},
        {validarComision, "100.01", "Debe estar entre 0 y 100"},
        {validarComision, "-1", "Debe estar entre 0 y 100"},
        {validarMontoNoNegativo, "", "Ingrese 0.00 si no aplica"},
        {validarMontoNoNegativo, "abc", "Ingrese un número válido"},
        {validarMontoNoNegativo, "-0.5", "No puede ser negativo"},
        {validarMontoNoNegativo, "0.00", ""},
        {validarMontoNoNegativo, "3000", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.v(QString::fromUtf8(c.texto)), QString::fromUtf8(c.mensaje)) << c.texto;
}

// A stored 15 shows "15.0" and 12.5 shows "12.5". A zero shows "0.00" or "0.0" depending on the
// flag, and a missing amount always shows "0.00".
TEST(TiposUsuario, StoredAmountsAsTheFormShowsThem) {
    EXPECT_EQ(textoMontoGuardado(15, false), "15.0");
    EXPECT_EQ(textoMontoGuardado(12.5, false), "12.5");
    EXPECT_EQ(textoMontoGuardado(0, false), "0.00");
    EXPECT_EQ(textoMontoGuardado(std::nullopt, false), "0.00");
    EXPECT_EQ(textoMontoGuardado(0, true), "0.0");
    EXPECT_EQ(textoMontoGuardado(std::nullopt, true), "0.00");
}

// The digitador text is singular, "venta", with the first flag on and plural with the second. The
// reportador text differs between both flags off and both on.
TEST(TiposUsuario, DigitadorDescriptionByWidthAndReportadorByForm) {
    EXPECT_EQ(descripcionTipo(TipoUsuario::digitador, true, false), "Ingresa venta de vendedores");
    EXPECT_EQ(descripcionTipo(TipoUsuario::digitador, false, true), "Ingresa ventas de vendedores");
    EXPECT_EQ(descripcionTipo(TipoUsuario::reportador, false, false), "Ingresa ventas e indicadores");
    EXPECT_EQ(descripcionTipo(TipoUsuario::reportador, true, true), "Reporta ventas de Tavendra");
}

namespace {
// activo is numeric, so the list below can hold a value of 2 that is neither 1 nor 0.
Usuario usuario(qint64 id, const char *nombre, const char *tipo, qint64 activo, const char *telefono = "",
                std::optional<QString> correo = std::nullopt) {
    Usuario u;
    u.idusuario = id;
    u.usuario = QString::fromUtf8(nombre);
    u.tipoUsuario = QString::fromUtf8(tipo);
    u.activo = activo;
    u.telefono = QString::fromUtf8(telefono);
    u.correo = correo;
    return u;
}
}  // namespace

TEST(FiltrosUsuarios, FiltersCombineAndCountsCoverEveryLoadedUser) {
    const QList<Usuario> lista = {
        usuario(1, "master", "administrador", 1, "2222"),
        usuario(2, "ana", "vendedor", 0, "9999-1234", QStringLiteral("Ana.Lopez@Correo.hn")),
        usuario(3, "BETO", "vendedor", 1, "8888"),
        usuario(4, "carla", "digitador", 0, "7777"),
        usuario(5, "dora", "vendedor", 2, "6666"),
    };
    // Of the five users, ids 1 and 3 count as active and ids 2 and 4 as inactive. Id 5, with
    // activo 2, is counted in neither, so the two counts need not add up to the total.
    const Conteo c = contar(lista);
    EXPECT_EQ(c.total, 5);
    EXPECT_EQ(c.activos, 2);
    EXPECT_EQ(c.inactivos, 2);

    struct Caso {
        const char *busqueda, *tipo, *estado;
        QList<qint64> ids;
    };
    // Type and state filters combine with the search, and the list keeps its order. The search
    // ignores case across name, e-mail and phone, but is not trimmed, so " ana" finds nobody.
    const Caso casos[] = {
        {"", "todos", "todos", {1, 2, 3, 4, 5}},
        {"", "vendedor", "inactivo", {2}},
        {"", "todos", "activo", {1, 3}},
        {"", "administrador", "todos", {1}},
        {"beto", "todos", "todos", {3}},
        {"LOPEZ", "todos", "todos", {2}},        // e-mail, case aside
        {"9999-12", "todos", "todos", {2}},      // phone as typed
        {"AN", "vendedor", "todos", {2}},        // name in lower case
        {"zz", "todos", "todos", {}},
        {" ana", "todos", "todos", {}},          // not trimmed
    };
    for (const Caso &k : casos) {
        QList<qint64> ids;
        for (const Usuario &u : filtrarUsuarios(lista, QString::fromUtf8(k.busqueda), QString::fromUtf8(k.tipo),
                                                QString::fromUtf8(k.estado)))
            ids.append(u.idusuario);
        EXPECT_EQ(ids, k.ids) << k.busqueda << "/" << k.tipo << "/" << k.estado;
    }
}

TEST(SeccionVendedorTablas, DefaultTableFractionsAndRepliesInOrder) {
    // The default table for 70 multiplies each bet by 70, so the first bet of 5 gives 350.
    const QList<ParPremio> t = tablaPorDefecto(70);
    QList<double> premios;
    for (const auto &p : t)
        premios.append(p.second);
    EXPECT_EQ(premios, (QList<double>{350, 700, 1050, 1400, 1750, 2100, 2800, 3500, 7000, 35000}));
    EXPECT_EQ(fraccionEnTabla(t), "");
    // Only the first problem is reported: a fractional bet, or a fractional prize together with
    // its bet, both with two decimals.
    EXPECT_EQ(fraccionEnTabla({{5, 350}, {7.5, 350.75}}), "La apuesta L.7.50 tiene decimales; solo se guardan montos enteros");
    EXPECT_EQ(fraccionEnTabla({{10, 700.5}}), "El premio L.700.50 de la apuesta L.10.00 tiene decimales; solo se guardan premios enteros");
    // A prize the sale cannot read back is refused with the editors' own text.
    for (const QList<ParPremio> &mala : {QList<ParPremio>{{5, 350}, {10, -700}}, QList<ParPremio>{{10, 1e19}}})
        EXPECT_EQ(fraccionEnTabla(mala), "El premio debe ser un número entero no negativo");
    // The repeated bet 10 keeps its first position but takes the later prize of 720. Pairs come
    // out in the order each bet first appears.
    const QList<ParPremio> r = paresDeRespuesta(apoyo::json(R"([{"apuesta": 10, "premio": 700}, {"apuesta": 5, "premio": 350.5}, {"apuesta": 10, "premio": 720}])"));
    EXPECT_EQ(r, (QList<ParPremio>{{10, 720}, {5, 350.5}}));
}
