// Points of sale as an administrator works them: the request bodies and
// failure texts, the generated code, the form's rules and save paths, the
// list's filters, badges and lines, and deleting from the list.
#include "Accesibilidad.h"
#include "ApoyoUsuarios.h"

#include "servidor/Nucleo.h"
#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/DataSourcePuntosVenta.h"
#include "usuarios/ListaPuntosVentaScreen.h"
#include "usuarios/PuntoVentaReglas.h"
#include "widgets/ConfirmacionDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;

namespace {

const std::string dosPuntos = R"([
 {"id": 1, "nombre": "Central", "codigo": "PV00001", "telefono": "22220001", "direccion": "Centro", "encargado": "Ana",
  "limite_venta_diario": 5000, "activo": 1, "bloqueado": 0, "independiente": 0, "automatico": 0, "fecha_creacion": "2025-03-05 08:00:00"},
 {"id": 2, "nombre": "Norte", "codigo": "PV00002", "telefono": "22220002", "direccion": "Kennedy", "encargado": "José",
  "limite_venta_diario": 2500.5, "activo": 0, "bloqueado": true, "independiente": 1, "automatico": 1, "fecha_creacion": "2025-12-24T09:30:00"}
])";

DataSource::DatosPuntoVenta datos(double limite, bool todos) {
    return {QStringLiteral("Lotería Central"), QStringLiteral("PV12345"), QStringLiteral("99887766"),
            QStringLiteral("Calle 1"), QStringLiteral("Fabrizel"), limite, todos, todos, todos, todos};
}

// Each case serializes a body with `dump()` and compares it with the full expected text, so key
// order, spelling and number format are all pinned. Without an id the body has no "id" key at all.
// With an id, "id" comes first. A limit of 3000 still prints as 3000.0, and the four flags come
// out as JSON booleans.
TEST(PuntoVentaReglas, BodiesKeepTheirKeyOrderBooleansAndDecimalLimit) {
    struct Caso {
        DataSource::DatosPuntoVenta d;
        std::optional<qint64> id;
        const char *esperado;
    };
    const Caso casos[] = {
        {datos(3000, false), std::nullopt,
         R"({"nombre":"Lotería Central","codigo":"PV12345","telefono":"99887766","direccion":"Calle 1","encargado":"Fabrizel",)"
         R"("limite_venta_diario":3000.0,"activo":false,"bloqueado":false,"independiente":false,"automatico":false})"},
        {datos(2500.5, true), 7,
         R"({"id":7,"nombre":"Lotería Central","codigo":"PV12345","telefono":"99887766","direccion":"Calle 1","encargado":"Fabrizel",)"
         R"("limite_venta_diario":2500.5,"activo":true,"bloqueado":true,"independiente":true,"automatico":true})"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DataSource::cuerpoPuntoVenta(c.d, c.id).dump(), c.esperado);
}

// The code is "PV" plus every digit after the eighth. For 1741132800123 (13 digits), dropping
// "17411328" leaves "00123", giving PV00123. A 14-digit value leaves six digits, so the code is
// seven characters after "PV".
TEST(PuntoVentaReglas, CodeIsPvAndTheDigitsAfterTheEighth) {
    EXPECT_EQ(puntos_venta::generarCodigo(1741132800123), "PV00123");
    EXPECT_EQ(puntos_venta::generarCodigo(1741132899999), "PV99999");
    EXPECT_EQ(puntos_venta::generarCodigo(99999999999999), "PV999999");  // past 2286: one digit more
}

// Each row names the rule, the input and the expected message, where an empty message means the
// input passes. Texts are trimmed before checking, so blanks count as empty. The phone rule counts
// digits: "2222-00" has only six. Any limit that does not parse as a number, such as "1.2.3" or
// ".", gets the same text as zero. A limit of 0.5 passes because only values above zero are
// required.
TEST(PuntoVentaReglas, FieldRules) {
    struct Caso {
        const char *regla;
        QString texto;
        QString mensaje;
    };
    const QString mayor = QStringLiteral("Debe ser un valor válido mayor a 0");
    const Caso casos[] = {
        {"nombre", QStringLiteral("   "), QStringLiteral("Nombre es requerido")},
        {"nombre", QStringLiteral(" Central "), {}},
        {"direccion", QString(), QStringLiteral("Dirección es requerido")},
        {"telefono", QStringLiteral(" "), QStringLiteral("Teléfono es requerido")},
        {"telefono", QStringLiteral("1234567"), QStringLiteral("Teléfono debe tener al menos 8 dígitos")},
        {"telefono", QStringLiteral("12345678"), {}},
        {"telefono", QStringLiteral("2222-00"), QStringLiteral("Teléfono debe tener al menos 8 dígitos")},
        {"limite", QString(), QStringLiteral("Límite de venta es requerido")},
        {"limite", QStringLiteral("0"), mayor},
        {"limite", QStringLiteral("0.0"), mayor},
        {"limite", QStringLiteral("1.2.3"), mayor},
        {"limite", QStringLiteral("."), mayor},
        {"limite", QStringLiteral("0.5"), {}},
        {"limite", QStringLiteral(" 5000.0 "), {}},
    };
    for (const auto &c : casos) {
        const std::string r = c.regla;
        // "telefono" and "limite" have their own validators. Every other rule goes to the
        // required-field check, with the label "Nombre" or, for any other rule name, "Dirección",
        // and the message is that label followed by " es requerido".
        const QString m = r == "telefono" ? puntos_venta::validarTelefono(c.texto)
                          : r == "limite" ? puntos_venta::validarLimiteVenta(c.texto)
                                          : puntos_venta::validarRequerido(c.texto, r == "nombre" ? QStringLiteral("Nombre")
                                                                                                  : QStringLiteral("Dirección"));
        EXPECT_EQ(m, c.mensaje) << c.regla << " " << c.texto.toStdString();
    }
}

// Traced from the cases, the six filter fields admit, in order: active, inactive, blocked,
// unblocked, independent and not independent. A point passes only if the field for each of its
// three states is on. The surviving points keep their list order.
TEST(PuntoVentaReglas, FiltersCountAndCardTexts) {
    QList<PuntoVenta> puntos;
    for (const Json &j : json(dosPuntos))
        puntos.append(PuntoVenta::fromJson(j));
    using F = puntos_venta::Filtros;
    struct Caso {
        F filtros;
        QStringList nombres;
    };
    const Caso casos[] = {
        {{true, true, true, true, true, true}, {"Central", "Norte"}},
        {{false, false, true, true, true, true}, {}},
        {{true, false, true, true, true, true}, {"Central"}},
        {{true, true, false, true, true, true}, {"Central"}},
        {{true, true, true, false, true, true}, {"Norte"}},
        {{true, true, true, true, false, true}, {"Central"}},
        {{true, true, true, true, true, false}, {"Norte"}},
        // The inactive, blocked, independent point needs all three of its filters.
        {{false, true, true, false, true, false}, {"Norte"}},
    };
    for (const auto &c : casos) {
        QStringList n;
        for (const PuntoVenta &p : puntos_venta::filtrar(puntos, c.filtros))
            n << p.nombre;
        EXPECT_EQ(n, c.nombres);
    }
    EXPECT_EQ(puntos_venta::contador(3, 10), "3 de 10 registros");
    // The limit always shows one decimal, whether the value is whole (5000) or not (2500.5).
    EXPECT_EQ(puntos_venta::textoLimite(5000), "Límite: $5000.0 L");
    EXPECT_EQ(puntos_venta::textoLimite(2500.5), "Límite: $2500.5 L");
    // The date shows day/month/year with no leading zeros, read from the "2025-03-05 08:00:00"
    // form.
    EXPECT_EQ(puntos_venta::textoCreado(puntos[0].fechaCreacion), "Creado: 5/3/2025");
    // The flag picks the badge order. With false, "Independiente" comes before the state badges;
    // with true, the state badge comes first. The list test shows true is the order used below 600
    // pixels of width. A point that is not independent gets no "Independiente" badge.
    EXPECT_EQ(puntos_venta::insignias(puntos[1], false), QStringList({"Independiente", "INACTIVO", "BLOQUEADO"}));
    EXPECT_EQ(puntos_venta::insignias(puntos[1], true), QStringList({"INACTIVO", "Independiente", "BLOQUEADO"}));
    EXPECT_EQ(puntos_venta::insignias(puntos[0], true), QStringList({"ACTIVO", "DESBLOQUEADO"}));
}

class PuntosVentaPeticiones : public ConServidor {};

// A create call must be a single POST with a UTF-8 JSON content type, and its body must equal
// `cuerpoPuntoVenta` with no id. The parsed reply is handed back unchanged.
TEST_F(PuntosVentaPeticiones, WritesPostJsonAndTurnEveryFailureIntoAConnectionError) {
    responderJson("crear_punto_venta.php", R"({"success": true, "mensaje": "Creado"})");
    const Json ok = esperar(DataSource::crearPuntoVenta(datos(3000, false)));
    EXPECT_EQ(ok.dump(), R"({"success":true,"mensaje":"Creado"})");
    const auto p = peticionesA("crear_punto_venta.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    EXPECT_EQ(p[0].cabecera("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(p[0].cuerpo, DataSource::cuerpoPuntoVenta(datos(3000, false)).dump());

    // `exacto` compares the whole error text; otherwise the text only has to start with `empieza`
    // and carry something after it.
    struct Caso {
        const char *nombre;
        Respuesta r;
        QString empieza;
        bool exacto;
    };
    // The reply that comes too late is held until the call has given up.
    auto tarde = std::make_shared<prueba::Compuerta>();
    // A 500 status yields a fixed chain of messages. A reply that is not JSON, a JSON array
    // instead of an object, and a reply held past the time limit each yield the generic prefix
    // plus some detail.
    const Caso casos[] = {
        {"estado 500", Respuesta::json("{}", 500), QStringLiteral("Error de conexión: Exception: Error del servidor: 500"), true},
        {"no es JSON", Respuesta::json("<html>"), QStringLiteral("Error de conexión: "), false},
        {"lista", Respuesta::json("[1]"), QStringLiteral("Error de conexión: "), false},
        {"tiempo", Respuesta::json(R"({"success": true})").retenida(tarde), QStringLiteral("Error de conexión: "), false},
    };
    for (const auto &c : casos) {
        responder("eliminar_punto_venta.php", c.r);
        // Only the held reply meets a short limit; the others come back in full time.
        servidor::fijarEscalaDeLimites(c.r.compuerta ? 0.02 : 1.0);  // 30 s become 600 ms
        const Json r = esperar(DataSource::eliminarPuntoVenta(9));
        // The default of true makes a reply with no "success" key fail this check.
        EXPECT_EQ(r.value("success", true), false) << c.nombre;
        EXPECT_FALSE(r.contains("data")) << c.nombre;
        const QString error = QString::fromStdString(r.value("error", ""));
        if (c.exacto)
            EXPECT_EQ(error, c.empieza) << c.nombre;
        else
            EXPECT_TRUE(error.startsWith(c.empieza) && error.size() > c.empieza.size()) << c.nombre << " " << error.toStdString();
    }
    // Releasing the held reply only after the call has given up checks that a late reply changes
    // nothing. The four cases must then have made exactly four requests, so a failure is never
    // retried.
    tarde->abrir();
    EXPECT_EQ(peticionesA("eliminar_punto_venta.php").back().cuerpo, R"({"id":9})");
    EXPECT_EQ(peticionesA("eliminar_punto_venta.php").size(), 4u) << "nothing is repeated";
}

class PantallasPuntos : public ConNavegador {
protected:
    // Every list load in these tests gets the two sample points unless a test replaces that reply.
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
        responderJson("puntos_venta.php", dosPuntos);
    }
    CrearPuntoVentaScreen *abrirFormulario(std::optional<PuntoVenta> p = std::nullopt) {
        // The clock lambda reads `reloj` on every call, so a test can change `reloj` and then
        // press "Generar nuevo código" to get a code from the new value.
        auto *f = new CrearPuntoVentaScreen(std::move(p), nullptr, [this] { return reloj; });
        mostrar(f);
        return f;
    }
    // The list is returned only after the event loop is idle and the first load has finished, so
    // tests start from the two loaded points.
    ListaPuntosVentaScreen *abrirLista() {
        auto *l = new ListaPuntosVentaScreen();
        mostrar(l);
        EXPECT_TRUE(esperarReposo());
        EXPECT_FALSE(l->cargando());
        return l;
    }
    template<typename W = QLineEdit>
    W *campo(QWidget *raiz, const QString &nombre) {
        return porNombre<W>(raiz, nombre);
    }
    // Only error labels visible relative to the form count, so hidden labels of the same name are
    // ignored.
    QStringList erroresVisibles(QWidget *raiz) {
        QStringList out;
        for (auto *l : raiz->findChildren<QLabel *>(QStringLiteral("errorCampo")))
            if (l->isVisibleTo(raiz))
                out << l->text();
        return out;
    }
    // The name carries surrounding spaces so the saved body shows trimming. 0.5 is a limit the
    // rules accept.
    void llenar(QWidget *f) {
        campo(f, "Nombre del Punto de Venta *")->setText(QStringLiteral("  Lotería Central "));
        campo(f, "Teléfono *")->setText(QStringLiteral("99887766"));
        campo<QPlainTextEdit>(f, "Dirección *")->setPlainText(QStringLiteral("Calle 1"));
        campo(f, "Nombre del Encargado *")->setText(QStringLiteral("Fabrizel"));
        campo(f, "Límite de Venta Diario *")->setText(QStringLiteral("0.5"));
    }
    static QStringList textos(QWidget *raiz, const QString &nombre) {
        QStringList out;
        for (auto *l : raiz->findChildren<QLabel *>(nombre))
            if (l->isVisibleTo(raiz))
                out << l->text();
        return out;
    }
    // The labels of that name read `esperados` once the list has shown
    // them: cards added to a shown list show on a later turn of the loop.
    static ::testing::AssertionResult muestra(QWidget *raiz, const QString &nombre, const QStringList &esperados) {
        QStringList vistos;
        // The lambda stores the last texts it saw, so a timeout after 5000 ms can report what the
        // list actually showed.
        if (QTest::qWaitFor([&] { return (vistos = textos(raiz, nombre)) == esperados; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "se ven: " << vistos.join(QStringLiteral(" | ")).toStdString();
    }
    // With this value, `generarCodigo` gives PV00123. Tests that change it affect only later code
    // generation.
    qint64 reloj = 1741132800123;
};

TEST_F(PantallasPuntos, FormGeneratesCodeChecksFieldsOnSaveAndFiltersTyping) {
    auto *f = abrirFormulario();
    EXPECT_TRUE(sinNombreAccesible(f).isEmpty()) << sinNombreAccesible(f).join("\n").toStdString();
    EXPECT_EQ(campo(f, "Código *")->text(), "PV00123");
    // 1741132899876 without its first eight digits leaves "99876", giving PV99876.
    reloj = 1741132899876;
    porNombre<QToolButton>(f, "Generar nuevo código")->click();
    EXPECT_EQ(campo(f, "Código *")->text(), "PV99876");

    // Typing: digits only, at most ten, in the phone; digits and "." in the limit.
    QLineEdit *tel = campo(f, "Teléfono *");
    // The letter is dropped and the digits stop at ten, so "12a34567890123" becomes "1234567890".
    QTest::keyClicks(tel, QStringLiteral("12a34567890123"));
    EXPECT_EQ(tel->text(), "1234567890");
    QLineEdit *lim = campo(f, "Límite de Venta Diario *");
    // The comma and the "x" are rejected, leaving "1500.5".
    QTest::keyClicks(lim, QStringLiteral("1,5x00.5"));
    EXPECT_EQ(lim->text(), "1500.5");

    // No message before the save button; every failing field after it.
    campo(f, "Código *")->clear();
    tel->setText(QStringLiteral("1234567"));
    lim->setText(QStringLiteral("0"));
    EXPECT_TRUE(erroresVisibles(f).isEmpty());
    porNombre<QPushButton>(f, "Crear Punto de Venta")->click();
    // The messages follow the form's field order. Name, address and manager were never filled, and
    // the cleared code now fails as well.
    EXPECT_EQ(erroresVisibles(f),
              QStringList({"Nombre es requerido", "Código es requerido", "Teléfono debe tener al menos 8 dígitos",
                           "Dirección es requerido", "Encargado es requerido", "Debe ser un valor válido mayor a 0"}));
    ASSERT_TRUE(esperarReposo());
    // A form that fails its checks sends no create request.
    EXPECT_TRUE(peticionesA("crear_punto_venta.php").empty());
}

// Each case feeds one create reply and opens a new form. The form closes only when "success" is
// the boolean true, and it falls back to a default text when "mensaje" is missing or not a string.
// A "success" of 1 is a refusal. A refusal without a string error shows a text that starts with
// "Error: ".
TEST_F(PantallasPuntos, SaveSucceedsOnSuccessTrueEvenWithoutMessageAndKeepsValuesOnRefusal) {
    struct Caso {
        const char *respuesta;
        QString barra;
        bool cierra;
    };
    const Caso casos[] = {
        {R"({"success": true, "mensaje": "Punto creado con éxito"})", QStringLiteral("Punto creado con éxito"), true},
        {R"({"success": true})", QStringLiteral("Punto de venta creado"), true},
        // A stored point whose reply carries no readable text is still a success.
        {R"({"success": true, "mensaje": 5})", QStringLiteral("Punto de venta creado"), true},
        {R"({"success": true, "mensaje": {"texto": "x"}})", QStringLiteral("Punto de venta creado"), true},
        {R"({"success": false, "error": "Código duplicado"})", QStringLiteral("Código duplicado"), false},
        {R"({"success": 1, "mensaje": "x"})", {}, false},
        {R"({"success": false})", {}, false},
    };
    for (const auto &c : casos) {
        responderJson("crear_punto_venta.php", c.respuesta);
        auto *f = abrirFormulario();
        QVariant resultado;
        bool cerrada = false;
        QObject::connect(f, &Pantalla::cerrada, [&](const QVariant &r) {
            cerrada = true;
            resultado = r;
        });
        llenar(f);
        for (const char *s : {"Independiente?", "Automático?", "Bloqueado"})
            porNombre<QCheckBox>(f, s)->setChecked(true);
        // The server keeps requests from earlier cases, so the count taken here finds this case's
        // body.
        const size_t antes = peticionesA("crear_punto_venta.php").size();
        porNombre<QPushButton>(f, "Crear Punto de Venta")->click();
        ASSERT_TRUE(esperarReposo()) << c.respuesta;
        // Either the form closed, or its save finished and it is no longer marked as saving.
        ASSERT_TRUE(cerrada || !f->guardando()) << c.respuesta;
        ASSERT_TRUE(barra()->visibleAhora()) << c.respuesta;
        const Json cuerpo = json(peticionesA("crear_punto_venta.php").at(antes).cuerpo);
        EXPECT_EQ(cuerpo["nombre"], "Lotería Central");
        // The limit typed as "0.5" is sent as the JSON number 0.5, not as a string.
        EXPECT_EQ(cuerpo["limite_venta_diario"].dump(), "0.5");
        EXPECT_EQ(cuerpo["bloqueado"], true);
        EXPECT_EQ(cerrada, c.cierra) << c.respuesta;
        if (c.cierra) {
            EXPECT_EQ(resultado, QVariant(true));
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
        } else {
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
            // "Estado" was never touched, so it starting checked means a new point defaults to
            // active. All four boxes must survive a refused save.
            for (const char *s : {"Estado", "Independiente?", "Automático?", "Bloqueado"})
                EXPECT_TRUE(porNombre<QCheckBox>(f, s)->isChecked()) << s;
            EXPECT_TRUE(porNombre<QPushButton>(f, "Crear Punto de Venta")->isEnabled());
            // The refused form is closed so the next case opens a fresh one.
            f->cerrarCon();
        }
        if (!c.barra.isEmpty())
            EXPECT_EQ(barra()->texto(), c.barra) << c.respuesta;
        else
            EXPECT_TRUE(barra()->texto().startsWith("Error: ")) << barra()->texto().toStdString();
        barra()->ocultar();
    }
}

// The second sample point is inactive and blocked, so "Estado" starts unchecked and "Bloqueado"
// checked. Its limit of 2500.5 and code PV00002 fill the fields. A new code comes from the fixture
// clock, giving PV00123, and the update body leads with the record's id.
TEST_F(PantallasPuntos, EditingStartsFromTheRecordAndSendsItsIdAndANewCode) {
    const PuntoVenta p = PuntoVenta::fromJson(json(dosPuntos)[1]);
    responderJson("editar_punto_venta.php", R"({"success": true})");
    auto *f = abrirFormulario(p);
    EXPECT_EQ(campo(f, "Límite de Venta Diario *")->text(), "2500.5");
    EXPECT_EQ(campo(f, "Código *")->text(), "PV00002");
    EXPECT_FALSE(porNombre<QCheckBox>(f, "Estado")->isChecked());
    EXPECT_TRUE(porNombre<QCheckBox>(f, "Bloqueado")->isChecked());
    porNombre<QToolButton>(f, "Generar nuevo código")->click();
    porNombre<QPushButton>(f, "Actualizar Punto de Venta")->click();
    ASSERT_TRUE(esperarBarra(QStringLiteral("Punto de venta actualizado")));
    const Json cuerpo = json(peticionesA("editar_punto_venta.php").at(0).cuerpo);
    EXPECT_EQ(cuerpo.begin().key(), "id");
    EXPECT_EQ(cuerpo["id"], 2);
    EXPECT_EQ(cuerpo["codigo"], "PV00123");
    EXPECT_EQ(cuerpo["activo"], false);

    auto *g = abrirFormulario(PuntoVenta::fromJson(json(dosPuntos)[0]));
    // A whole limit of 5000 shows as "5000.0" in the form, as it does on the cards.
    EXPECT_EQ(campo(g, "Límite de Venta Diario *")->text(), "5000.0");
}

TEST_F(PantallasPuntos, ListShowsCountBadgesByWidthAndEmptyStates) {
    auto *l = abrirLista();
    EXPECT_TRUE(sinNombreAccesible(l).isEmpty()) << sinNombreAccesible(l).join("\n").toStdString();
    EXPECT_TRUE(muestra(l, "contadorPuntos", {"2 de 2 registros"}));
    EXPECT_TRUE(muestra(l, "limitePunto", {"Límite: $5000.0 L", "Límite: $2500.5 L"}));
    EXPECT_TRUE(muestra(l, "creadoPunto", {"Creado: 5/3/2025", "Creado: 24/12/2025"}));
    // Below 600 pixels the second point's state badge comes before "Independiente"; at 600 and
    // above the order flips. The first point's two badges stay first either way.
    for (const auto &[ancho, orden] : std::vector<std::pair<int, QStringList>>{
             {599, {"ACTIVO", "DESBLOQUEADO", "INACTIVO", "Independiente", "BLOQUEADO"}},
             {600, {"ACTIVO", "DESBLOQUEADO", "Independiente", "INACTIVO", "BLOQUEADO"}}}) {
        nav->resize(ancho, 700);
        // Badges are checked only once the list has taken the new width.
        ASSERT_TRUE(QTest::qWaitFor([&] { return l->width() == ancho; }, 2000));
        EXPECT_TRUE(muestra(l, "insignia", orden)) << ancho;
    }
    // These two clicks turn off both the active and the inactive filter, so no point can pass.
    porNombre<QPushButton>(l, "Activos")->click();
    porNombre<QPushButton>(l, "Inactivos")->click();
    EXPECT_TRUE(muestra(l, "contadorPuntos", {"0 de 2 registros"}));
    EXPECT_TRUE(muestra(l, "textoVacio", {"No hay puntos de venta que coincidan con los filtros"}));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("puntos_venta.php").size(), 1u) << "filters make no request";

    // The reload fails with a 500 status. The error reaches the message bar, and the two points
    // already shown stay.
    responderJson("puntos_venta.php", "{}", 500);
    porNombre<QToolButton>(l, "Recargar")->click();
    ASSERT_TRUE(esperarBarra(QStringLiteral("Error al cargar puntos de venta: Exception: Error al obtener puntos de venta: 500")));
    EXPECT_EQ(l->puntos().size(), 2) << "a failed load keeps the list";
}

// Each case confirms a deletion of point 2. A refusal shows the server's error, with Error type,
// and reloads nothing. A success shows the server's message or a default, with Aviso type, and
// reloads the list exactly once.
TEST_F(PantallasPuntos, DeletionAsksThenReloadsOnSuccessAndKeepsThePointOnRefusal) {
    auto *l = abrirLista();
    struct Caso {
        const char *respuesta;
        QString barra;
        BarraMensajes::Tipo tipo;
        size_t cargas;  // list loads after the deletion
    };
    const Caso casos[] = {
        {R"({"success": false, "error": "Tiene usuarios"})", QStringLiteral("Tiene usuarios"), BarraMensajes::Error, 0},
        {R"({"success": true, "mensaje": "Eliminado"})", QStringLiteral("Eliminado"), BarraMensajes::Aviso, 1},
        {R"({"success": true})", QStringLiteral("Punto de venta eliminado"), BarraMensajes::Aviso, 1},
    };
    for (const auto &c : casos) {
        responderJson("eliminar_punto_venta.php", c.respuesta);
        const size_t antes = peticionesA("puntos_venta.php").size();
        l->_deletePuntoVenta(2);
        QDialog *d = esperarDialogo(QStringLiteral("confirmarEliminacion"));
        ASSERT_TRUE(d);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        static_cast<ConfirmacionDialog *>(d)->botonConfirmar()->click();
        ASSERT_TRUE(esperarBarra(c.barra)) << c.respuesta;
        EXPECT_EQ(barra()->tipo(), c.tipo);
        ASSERT_TRUE(esperarReposo());
        EXPECT_FALSE(l->cargando());
        EXPECT_EQ(peticionesA("puntos_venta.php").size(), antes + c.cargas) << c.respuesta;
        barra()->ocultar();
    }
    EXPECT_EQ(peticionesA("eliminar_punto_venta.php").back().cuerpo, R"({"id":2})");

    // "Cancelar" sends nothing.
    l->_deletePuntoVenta(2);
    QDialog *d = esperarDialogo(QStringLiteral("confirmarEliminacion"));
    ASSERT_TRUE(d);
    static_cast<ConfirmacionDialog *>(d)->botonCancelar()->click();
    ASSERT_TRUE(esperarReposo());
    // Three confirmed deletions and one cancelled one leave three requests.
    EXPECT_EQ(peticionesA("eliminar_punto_venta.php").size(), 3u);
}

// Cancelling the form opened from "Nuevo Punto" leaves the list with its one initial load. A
// successful save reloads it once and returns navigation to the list.
TEST_F(PantallasPuntos, TheFormOpenedFromTheListReloadsItOnlyAfterASave) {
    auto *l = abrirLista();
    porNombre<QPushButton>(l, "Nuevo Punto")->click();
    auto *f = qobject_cast<CrearPuntoVentaScreen *>(nav->actual());
    ASSERT_TRUE(f);
    porNombre<QPushButton>(f, "Cancelar")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("puntos_venta.php").size(), 1u);

    responderJson("crear_punto_venta.php", R"({"success": true})");
    porNombre<QPushButton>(l, "Nuevo Punto")->click();
    f = qobject_cast<CrearPuntoVentaScreen *>(nav->actual());
    ASSERT_TRUE(f);
    llenar(f);
    porNombre<QPushButton>(f, "Crear Punto de Venta")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("puntos_venta.php").size(), 2u);
    EXPECT_EQ(nav->actual(), l);
}

TEST_F(PantallasPuntos, TheLoadStartedLastDecidesTheListAndACardOpensItsPoint) {
    auto *l = abrirLista();
    // A reload held, then a quick one with one point: the held reply lands last and is dropped.
    auto primera = retener("puntos_venta.php", Respuesta::json(dosPuntos));
    const std::string uno = json(dosPuntos)[1].dump();
    // The next request, the second reload, gets a reply with only the second sample point.
    servidor->encolar("/quimora/puntos_venta.php", Respuesta::json("[" + uno + "]"));
    l->_cargarPuntosVenta();
    // The second reload starts only once the server is holding the first, so the replies arrive in
    // reverse order.
    ASSERT_TRUE(esperarRetenidas(*primera));
    l->_cargarPuntosVenta();
    // Three requests: the initial load plus the two reloads.
    ASSERT_TRUE(esperarPeticiones("puntos_venta.php", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l->cargando(); }, 5000));
    primera->abrir();
    ASSERT_TRUE(esperarReposo());
    // The late reply neither replaces the one-point list nor marks the list as loading again.
    EXPECT_FALSE(l->cargando());
    ASSERT_EQ(l->puntos().size(), 1);
    EXPECT_TRUE(muestra(l, "contadorPuntos", {"1 de 1 registros"}));

    // A click on the card opens the form on that point.
    auto *card = l->findChild<QFrame *>(QStringLiteral("tarjetaPunto"));
    ASSERT_TRUE(card);
    // A click inside the card opens the form in editing mode on the card's point.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    auto *f = qobject_cast<CrearPuntoVentaScreen *>(nav->actual());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->editando());
    EXPECT_EQ(campo(f, "Nombre del Punto de Venta *")->text(), "Norte");
}

}  // namespace
