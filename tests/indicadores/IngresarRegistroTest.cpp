// The daily record entry: the cash rule and the amount filter, which
// location a user starts on, what a load shows, every way a save ends, the
// photograph and a first load overtaken by a newer one.
#include "ApoyoPantallasIndicadores.h"

#include "Accesibilidad.h"
#include "indicadores/IngresarRegistroScreen.h"
#include "platform/Escritorio.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;

namespace {

// Drives IngresarRegistroScreen against the fixture's canned server, then checks its fields,
// enabled states, messages and recorded requests. The Entrada fixture installs a desktop service
// whose open dialog returns a path the test sets. It answers the location list with two active
// locations (ids 1 and 3) and the day's record with "null" by default. It hands a screen over only
// after the location request is answered and loading has stopped. Held replies (retenerInd, a
// Compuerta) keep a request in flight, so a test can look at the busy screen before releasing the
// reply. The two entries mark "activo" as 1 and as true, and the location cases select both ids.
const char *const activas = R"([{"id":1,"nombre":"Batalla","activo":1},{"id":3,"nombre":"Limón","activo":true}])";
// Location 3's stored day, with amounts given as the string "1500.00", the string "200" and the
// number 1250, so both forms must be read. efectivo_cajero is 1250, not 1500 - 200 = 1300, so a
// recomputed cash value would show up in the load test.
const char *const registroLimon =
    R"({"id":9,"ubicacion_id":3,"usuario_id":7,"fecha":"2026-12-14","venta_total_caja":"1500.00","transferencia":"200",)"
    R"("efectivo_cajero":1250,"entregas_saldo":0,"inventario_inicio":null,"inventario_final":null,"saldo_anterior":0,"imagen_cierre":null})";

// The reporting user is id 41, which the save test expects as usuario_id. The argument is its
// assigned location, or none.
UserModel reportador(std::optional<qint64> ubicacion) {
    UserModel u = usuarioDe("reportador", 41);
    u.indUbicacionId = ubicacion;
    return u;
}

// The open dialog answers a chosen path, or none.
class EscritorioElige : public ServicioEscritorio {
public:
    // The path the next open dialog returns; nullopt behaves as a cancelled dialog.
    std::optional<QString> ruta;
    // Counts the dialogs opened, so a test can wait until a click has reached the dialog.
    int veces = 0;
    void escribirArchivo(const QString &, const QByteArray &) override {}
    std::optional<QString> carpetaDescargas() override { return std::nullopt; }
    QString carpetaDocumentos() override { return {}; }
    bool puedeAbrirUrl(const QUrl &) override { return false; }
    bool abrirUrl(const QUrl &) override { return false; }
    // Ignores the parent, title and filters, and answers at once with the current ruta.
    QCoro::Task<std::optional<QString>> elegirArchivoAbrir(QWidget *, QString, QStringList) override {
        ++veces;
        std::optional<QString> elegida = ruta;  // a copy: the member stays for the next pick
        co_return elegida;
    }
};

// Screen fixture: installs its desktop service and default replies, and opens screens in a known
// loaded state.
class Entrada : public ConPantallasIndicadores {
protected:
    // The base SetUp runs first; the defaults set here are then overridden per test where a test
    // calls responderInd again.
    void SetUp() override {
        ConPantallasIndicadores::SetUp();
        ServicioEscritorio::fijar(escritorio);
        responderInd("ubicaciones_crud.php", activas);
        responderInd("registros_crud.php", "null");
    }
    // Unhooks the desktop service before the base teardown, the reverse of SetUp's order.
    void TearDown() override {
        ServicioEscritorio::fijar(nullptr);
        ConPantallasIndicadores::TearDown();
    }
    // Waits for exactly one location request and for loading to stop, within 5 s. The day's GET
    // may still be pending afterwards; abrirListo waits for that too.
    IngresarRegistroScreen *abrir(const UserModel &u, std::optional<QDate> dia = std::nullopt,
                                  std::optional<qint64> deRegistro = std::nullopt) {
        auto *p = new IngresarRegistroScreen(u, dia, deRegistro);
        mostrar(p);
        EXPECT_TRUE(esperarPedidas("ubicaciones_crud.php", 1));
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        return p;
    }
    // Opens on location 3 (the sample reporter's) with its first load done.
    IngresarRegistroScreen *abrirListo() {
        IngresarRegistroScreen *p = abrir(reportador(3));
        EXPECT_TRUE(esperarPedidas("registros_crud.php", 1, "GET"));
        // The day's reply has filled (or emptied) the fields before the test types.
        EXPECT_TRUE(esperarReposo());
        return p;
    }
    // Writes a small real PNG into the fixture's folder. The upload checks compare the sent bytes
    // with this file read back.
    QString foto() {
        const QString ruta = carpeta.filePath(QStringLiteral("cierre.png"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        img.save(ruta);
        return ruta;
    }
    // Shared between the fixture and the installed service, so a test that changes ruta changes
    // what the dialog answers.
    std::shared_ptr<EscritorioElige> escritorio = std::make_shared<EscritorioElige>();
};

}  // namespace

// Cash is sales minus transfer to two decimals, and empty unless the result is above zero. 1500 -
// 200 gives 1300.00, while 100 - 100 and 100 - 200 give "". An empty or unreadable transfer counts
// as zero: 12.5 gives 12.50 and 1500 with "abc" gives 1500.00. Unreadable sales give "". " 10.25 "
// is trimmed, giving 10.00.
TEST(EntradaEfectivo, CashIsSalesLessTransferWhenAboveZero) {
    const std::tuple<const char *, const char *, const char *> casos[] = {
        {"1500", "200", "1300.00"}, {"100", "100", ""},      {"100", "200", ""},     {"", "", ""},
        {"12.5", "", "12.50"},      {"1500", "abc", "1500.00"}, {"abc", "5", ""},   {" 10.25 ", "0.25", "10.00"},
    };
    for (const auto &[venta, transf, efectivo] : casos)
        EXPECT_EQ(IngresarRegistroScreen::efectivoPara(QString::fromLatin1(venta), QString::fromLatin1(transf)),
                  QString::fromLatin1(efectivo))
            << venta << " - " << transf;
}

// The filter keeps only the leading unsigned number with at most two decimals. "12.345" becomes
// 12.34, "1,000" becomes 1, "7.5.1" becomes 7.5, and "-3" or "abc" become empty.
TEST_F(Entrada, AmountFieldsKeepOnlyTheLeadingAmountTyped) {
    IngresarRegistroScreen *p = abrirListo();
    const std::pair<const char *, const char *> casos[] = {
        {"12.345", "12.34"}, {"1,000", "1"}, {"abc", ""}, {"7.5.1", "7.5"}, {"0.5", "0.5"}, {"-3", ""},
    };
    // All four amount fields share the rule; the trace names each field by its accessible name.
    for (QLineEdit *campo : {p->campoVenta(), p->campoTransferencia(), p->campoEfectivo(), p->campoSaldo()}) {
        for (const auto &[tecleado, queda] : casos) {
            SCOPED_TRACE(campo->accessibleName().toStdString() + " " + tecleado);
            campo->clear();
            // The text goes in through insert and is not set directly; the check is on what the
            // field kept.
            campo->insert(QString::fromLatin1(tecleado));
            EXPECT_EQ(campo->text(), QString::fromLatin1(queda));
        }
    }
    // Typing drives the cash field; a value typed into it holds until sales change.
    p->campoVenta()->clear();
    p->campoTransferencia()->clear();
    QTest::keyClicks(p->campoVenta(), QStringLiteral("1500"));
    QTest::keyClicks(p->campoTransferencia(), QStringLiteral("200"));
    // 1500 - 200 fills cash as 1300.00.
    EXPECT_EQ(p->campoEfectivo()->text(), QStringLiteral("1300.00"));
    p->campoEfectivo()->clear();
    // A hand-typed cash value stays as typed while only the cash field changes.
    QTest::keyClicks(p->campoEfectivo(), QStringLiteral("1299"));
    EXPECT_EQ(p->campoEfectivo()->text(), QStringLiteral("1299"));
    // Sales become 15000, so cash is recomputed to 15000 - 200 = 14800.00 and the typed 1299 is
    // lost.
    QTest::keyClicks(p->campoVenta(), QStringLiteral("0"));
    EXPECT_EQ(p->campoEfectivo()->text(), QStringLiteral("14800.00"));
}

TEST_F(Entrada, TheStartingLocationFollowsTheUserAndWhereHeCameFrom) {
    struct Caso {
        const char *nombre;
        std::optional<qint64> asignada;
        std::optional<qint64> deRegistro;
        const char *lista;
        std::optional<qint64> elegida;
        bool habilitada;
        const char *error;  // nullptr: no message
    };
    const char *const vacia = "[]";
    // An assigned active location is selected and the picker locked. With no assignment the first
    // active one (1) is taken and the picker is free. An inactive or missing assignment selects
    // nothing and reports an error. A record's location is used only when no location is assigned
    // and the record's location is active. A failing list reply reports an error but leaves the
    // picker free.
    const Caso casos[] = {
        {"asignada activa", 3, std::nullopt, activas, 3, false, nullptr},
        {"sin asignar", std::nullopt, std::nullopt, activas, 1, true, nullptr},
        {"asignada inactiva", 9, std::nullopt, activas, std::nullopt, false,
         "Error cargando ubicaciones: la ubicación asignada no está activa"},
        {"asignada sin activas", 3, std::nullopt, vacia, std::nullopt, false, "Error cargando ubicaciones: "},
        {"sin asignar y sin activas", std::nullopt, std::nullopt, vacia, std::nullopt, true, nullptr},
        {"desde un registro", std::nullopt, 3, activas, 3, true, nullptr},
        {"desde un registro inactivo", std::nullopt, 9, activas, std::nullopt, true, nullptr},
        {"asignada gana al registro", 1, 3, activas, 1, false, nullptr},
        {"lista que falla", std::nullopt, std::nullopt, "{\"error\":\"x\"}", std::nullopt, true, "Error cargando ubicaciones: "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a fresh 1000x800 navigator and forgets earlier requests, so index 0 and
        // the counts below refer to this case only.
        nav = std::make_unique<Navegador>();
        nav->resize(1000, 800);
        servidor->olvidarPeticiones();
        responderInd("ubicaciones_crud.php", c.lista);
        IngresarRegistroScreen *p = abrir(reportador(c.asignada), std::nullopt, c.deRegistro);
        const auto u = p->ubicacionSeleccionada();
        // Compares ids, so a missing selection must match a case expecting none.
        EXPECT_EQ(u ? std::optional<qint64>(u->id) : std::nullopt, c.elegida);
        EXPECT_EQ(p->campoUbicacion()->isEnabled(), c.habilitada);
        if (c.error)
            EXPECT_TRUE(esperarMensajeQueEmpieza(QString::fromUtf8(c.error))) << mensajes();
        else
            EXPECT_FALSE(barra()->visibleAhora()) << mensajes();
        if (c.elegida) {
            // One GET for the chosen location and the screen's default day, 2026-12-14 here.
            ASSERT_TRUE(esperarPedidas("registros_crud.php", 1, "GET"));
            EXPECT_EQ(pedidas("registros_crud.php")[0].consulta,
                      "ubicacion_id=" + std::to_string(*c.elegida) + "&fecha=2026-12-14");
            // Its reply lands on this case's screen, not in the next case.
            ASSERT_TRUE(esperarReposo());
        } else {
            // No day is loaded, and a save stops at the location check.
            ASSERT_TRUE(esperarReposo());
            EXPECT_TRUE(pedidas("registros_crud.php").empty());
            p->campoVenta()->setText(QStringLiteral("100"));
            // Called directly, because the button may be disabled without a location; the location
            // check must still stop the save.
            p->_guardar();
            EXPECT_EQ(p->errorUbicacion(), QStringLiteral("Selecciona ubicación"));
            ASSERT_TRUE(esperarReposo());
            EXPECT_TRUE(pedidas("registros_crud.php", "POST").empty());
        }
    }
}

TEST_F(Entrada, ALoadedDayShowsStoredValuesAndAFailedOneSaysSo) {
    responderInd("registros_crud.php", registroLimon);
    IngresarRegistroScreen *p = abrir(reportador(3), QDate(2026, 12, 10));
    // The date picker shows the day as dd/MM/yyyy.
    EXPECT_EQ(p->campoFecha()->text(), QStringLiteral("10/12/2026"));
    // The day's GET finishes after cargando turns false, so the test waits for a field to fill.
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->campoVenta()->text().isEmpty(); }, 5000));
    EXPECT_EQ(pedidas("registros_crud.php")[0].consulta, "ubicacion_id=3&fecha=2026-12-10");
    EXPECT_EQ(p->campoVenta()->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(p->campoTransferencia()->text(), QStringLiteral("200.00"));
    EXPECT_EQ(p->campoEfectivo()->text(), QStringLiteral("1250.00"));  // stored, not recomputed
    EXPECT_EQ(p->campoSaldo()->text(), QStringLiteral("0.00"));

    // Zero sales show empty; a failing day empties the fields and says why.
    responderInd("registros_crud.php", R"({"venta_total_caja":0,"transferencia":0,"efectivo_cajero":0,"saldo_anterior":-5})");
    p->elegirFecha(QDate(2026, 12, 11));
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->campoVenta()->text().isEmpty(); }, 5000));
    EXPECT_EQ(p->campoSaldo()->text(), QStringLiteral("-5.00"));
    // An array reply counts as a failed load: it gives an "Error: " message and clears every
    // amount field.
    responderInd("registros_crud.php", "[]");
    // The photograph is attached before the failing load, to show that the load keeps it.
    p->adjuntarImagen(foto());
    p->elegirFecha(QDate(2026, 12, 12));
    ASSERT_TRUE(esperarMensajeQueEmpieza(QStringLiteral("Error: "))) << mensajes();
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 3000));
    for (QLineEdit *e : {p->campoVenta(), p->campoTransferencia(), p->campoEfectivo(), p->campoSaldo()})
        EXPECT_EQ(e->text(), QString());
    EXPECT_FALSE(p->imagen().isEmpty());  // a load never touches the photograph
}

TEST_F(Entrada, EverySaveEndsAsItsRepliesSay) {
    struct Caso {
        const char *nombre;
        bool conFoto;
        // prefijo compares only the start of the message, whose tail comes from the failure;
        // cierra means the screen leaves after the message.
        std::string guardado;  // the reply to the save; "" for a broken reply
        std::string subida;    // the reply to the upload; "" for a broken reply
        const char *mensaje;
        bool prefijo;
        bool cierra;
    };
    const std::string ok = R"({"success":true})";
    // A success value that is not the boolean true counts as a rejection, as 1 for the save and
    // "1" for the upload. A missing error text reads "Error desconocido".
    const Caso casos[] = {
        {"guardado sin foto", false, ok, "", "Registro guardado correctamente", false, true},
        {"rechazado", false, R"({"success":false,"error":"Día cerrado"})", "", "Día cerrado", false, false},
        {"rechazado sin texto", false, R"({"success":false})", "", "Error desconocido", false, false},
        {"success no booleano", false, R"({"success":1,"error":null})", "", "Error desconocido", false, false},
        {"guardado que falla", false, "", "", "Error: ", true, false},
        {"con foto subida", true, ok, ok, "Registro guardado correctamente", false, true},
        {"foto rechazada", true, ok, R"({"success":false,"error":"Archivo muy grande"})",
         "Registro guardado sin imagen: Archivo muy grande", false, false},
        {"foto rechazada sin texto", true, ok, R"({"success":"1"})", "Registro guardado sin imagen: Error desconocido",
         false, false},
        // The record is stored: the failed upload never reads as a failed save.
        {"subida que falla", true, ok, "", "Registro guardado sin imagen: ", true, false},
    };
    const QString archivoFoto = foto();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nav = std::make_unique<Navegador>();
        nav->resize(1000, 800);
        servidor->olvidarPeticiones();
        IngresarRegistroScreen *p = abrirListo();
        QPointer<IngresarRegistroScreen> vivo(p);
        auto respuesta = [](const std::string &cuerpo) {
            // A broken reply is an HTML body with status 500, though it is labelled as JSON.
            return cuerpo.empty() ? prueba::Respuesta::json("<b>Fatal error</b>", 500) : prueba::Respuesta::json(cuerpo);
        };
        const bool guardadoOk = c.guardado == ok;
        // The upload is sent only when a photograph is attached and the save reply was exactly the
        // ok body.
        const bool sube = c.conFoto && guardadoOk;
        // Both replies are held, so the busy button is looked at while each is on its way.
        auto guardado = retenerInd("registros_crud.php", respuesta(c.guardado));
        auto subida = std::make_shared<prueba::Compuerta>();
        // The gate is opened in every case. When no upload is sent, opening it has nothing to
        // release.
        servidor->responder(ruta("upload_imagen.php"), respuesta(c.subida).retenida(subida));
        QTest::keyClicks(p->campoVenta(), QStringLiteral("1500"));
        // 1500 - 200.5 makes the posted cash 1299.5.
        QTest::keyClicks(p->campoTransferencia(), QStringLiteral("200.5"));
        if (c.conFoto)
            p->adjuntarImagen(archivoFoto);
        p->botonGuardar()->click();
        ASSERT_TRUE(esperarRetenidas(*guardado));
        EXPECT_FALSE(p->botonGuardar()->isEnabled());
        EXPECT_EQ(p->botonGuardar()->text(), QStringLiteral("Guardando..."));
        guardado->abrir();
        if (sube) {
            // The record is stored; the button stays busy until the photograph is answered too.
            ASSERT_TRUE(esperarRetenidas(*subida));
            EXPECT_FALSE(p->botonGuardar()->isEnabled());
            EXPECT_EQ(p->botonGuardar()->text(), QStringLiteral("Guardando..."));
            // No message appears while the photograph is pending, so the success text waits for
            // both replies.
            EXPECT_TRUE(barra()->textos().isEmpty()) << mensajes();
        }
        subida->abrir();
        if (c.prefijo)
            ASSERT_TRUE(esperarMensajeQueEmpieza(QString::fromUtf8(c.mensaje))) << mensajes();
        else
            ASSERT_TRUE(esperarMensaje(QString::fromUtf8(c.mensaje))) << mensajes();
        const auto guardados = pedidas("registros_crud.php", "POST");
        ASSERT_EQ(guardados.size(), 1u);
        // Amounts are sent as numbers. The untouched fields go out as 0.0 for entregas_saldo and
        // null for the balance, the inventories and imagen_cierre, with accion "guardar".
        EXPECT_EQ(json(guardados[0].cuerpo),
                  json(R"({"ubicacion_id":3,"usuario_id":41,"fecha":"2026-12-14","venta_total_caja":1500.0,)"
                       R"("transferencia":200.5,"efectivo_cajero":1299.5,"entregas_saldo":0.0,"inventario_inicio":null,)"
                       R"("inventario_final":null,"saldo_anterior":null,"imagen_cierre":null,"accion":"guardar"})"));
        // Quiet first, so the upload count covers every request the save started.
        ASSERT_TRUE(esperarReposo());
        const auto subidas = pedidas("upload_imagen.php");
        ASSERT_EQ(subidas.size(), sube ? 1u : 0u);
        if (!subidas.empty()) {
            // Three multipart parts: location id, day, and the file's bytes.
            ASSERT_EQ(subidas[0].partes.size(), 3u);
            EXPECT_EQ(subidas[0].partes[0].contenido, "3");
            EXPECT_EQ(subidas[0].partes[1].contenido, "2026-12-14");
            QFile f(archivoFoto);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(subidas[0].partes[2].contenido, f.readAll().toStdString());
        }
        if (c.cierra) {
            // After a closing save the screen is gone or no longer current within 3 s, and its
            // message lasts 4000 ms.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo || nav->actual() != p; }, 3000));
            EXPECT_EQ(barra()->duracion(), 4000);
            continue;
        }
        // A screen that stays gets its button back, and keeps the typed sales and the attached
        // photograph for another try.
        ASSERT_TRUE(vivo);
        EXPECT_EQ(nav->actual(), p);
        EXPECT_TRUE(QTest::qWaitFor([p] { return p->botonGuardar()->isEnabled(); }, 3000));
        EXPECT_EQ(p->botonGuardar()->text(), QStringLiteral("Guardar Registro"));
        EXPECT_EQ(p->campoVenta()->text(), QStringLiteral("1500"));
        EXPECT_EQ(p->imagen(), c.conFoto ? archivoFoto : QString());
    }
}

TEST_F(Entrada, AFailedUploadIsRetriedByTheNextSave) {
    IngresarRegistroScreen *p = abrirListo();
    QPointer<IngresarRegistroScreen> vivo(p);
    p->adjuntarImagen(foto());
    p->campoVenta()->setText(QStringLiteral("800"));
    servidor->responder(ruta("registros_crud.php"), prueba::Respuesta::json(R"({"success":true})"));
    // Queued replies are consumed in order: the first upload is rejected with "x", and the second
    // is accepted.
    servidor->encolar(ruta("upload_imagen.php"), prueba::Respuesta::json(R"({"success":false,"error":"x"})"));
    servidor->encolar(ruta("upload_imagen.php"), prueba::Respuesta::json(R"({"success":true})"));
    p->botonGuardar()->click();
    // The save itself succeeded, so the rejection is reported as a stored record without the
    // image.
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Registro guardado sin imagen: x")));
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->botonGuardar()->isEnabled(); }, 3000));
    p->botonGuardar()->click();
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Registro guardado correctamente")));
    // The second save posts the record again and uploads the kept photograph again, then the
    // screen closes.
    EXPECT_EQ(pedidas("registros_crud.php", "POST").size(), 2u);
    EXPECT_EQ(pedidas("upload_imagen.php").size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo || nav->actual() != p; }, 3000));
}

TEST_F(Entrada, ThePhotographCardChoosesChangesAndRemoves) {
    IngresarRegistroScreen *p = abrirListo();
    // Cancelling the file dialog leaves nothing attached.
    p->tarjetaImagen()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return escritorio->veces == 1; }, 2000));
    EXPECT_EQ(p->imagen(), QString());
    EXPECT_EQ(p->tarjetaImagen()->accessibleName(), QStringLiteral("Adjuntar imagen de cierre"));
    escritorio->ruta = foto();
    p->tarjetaImagen()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->imagen() == *escritorio->ruta; }, 2000));
    EXPECT_EQ(p->tarjetaImagen()->accessibleName(), QStringLiteral("Imagen adjuntada"));

    // With a photograph the card asks first: closing the question changes nothing.
    auto opciones = [&] {
        p->tarjetaImagen()->click();
        return esperarDialogo(QStringLiteral("OpcionesImagenDialog"));
    };
    QDialog *d = opciones();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    // Rejecting the dialog keeps the photograph and opens no file dialog, so the count stays at 2.
    ASSERT_TRUE(hastaQueSeVaya(d, [d] { d->reject(); }));
    EXPECT_EQ(p->imagen(), *escritorio->ruta);
    EXPECT_EQ(escritorio->veces, 2);
    // "Cambiar" opens the file dialog again.
    d = opciones();
    ASSERT_NE(d, nullptr);
    // No file is written at this path; the check below is only on the path the screen keeps.
    escritorio->ruta = carpeta.filePath(QStringLiteral("otra.jpg"));
    porNombre<QPushButton>(d, QStringLiteral("Cambiar"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->imagen() == *escritorio->ruta; }, 2000));
    // "Quitar" removes it, and a save then uploads nothing.
    d = opciones();
    ASSERT_NE(d, nullptr);
    porNombre<QPushButton>(d, QStringLiteral("Quitar"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->imagen().isEmpty(); }, 2000));
    // With the photograph removed, the save below sends no upload.
    responderInd("registros_crud.php", R"({"success":true})");
    p->campoVenta()->setText(QStringLiteral("5"));
    p->botonGuardar()->click();
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Registro guardado correctamente")));
    EXPECT_TRUE(pedidas("upload_imagen.php").empty());
}

TEST_F(Entrada, ARequiredSaleIsCheckedOnlyOnSave) {
    IngresarRegistroScreen *p = abrirListo();
    EXPECT_EQ(p->errorVenta(), QString());
    p->botonGuardar()->click();
    // The sales error shows only after a save attempt, and no record is posted.
    EXPECT_EQ(p->errorVenta(), QStringLiteral("Campo requerido"));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(pedidas("registros_crud.php", "POST").empty());
    // A typed 0 counts as entered and clears the error.
    QTest::keyClicks(p->campoVenta(), QStringLiteral("0"));
    EXPECT_EQ(p->errorVenta(), QString());
}

TEST_F(Entrada, AnOvertakenFirstLoadNeverFillsTheFields) {
    UserModel libre = reportador(std::nullopt);
    // The first location's day answers late; the user has moved to Limón meanwhile.
    auto tarde = retenerInd("registros_crud.php", R"({"venta_total_caja":999})");
    encolarInd("registros_crud.php", registroLimon);
    auto *p = new IngresarRegistroScreen(libre);
    mostrar(p);
    ASSERT_TRUE(esperarRetenidas(*tarde));
    // With no assignment, the first active location starts, and its load is the held one.
    ASSERT_EQ(p->ubicacionSeleccionada()->id, 1);
    p->campoUbicacion()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to act as a user's
    // pick.
    emit p->campoUbicacion()->activated(1);
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->campoVenta()->text() == QStringLiteral("1500.00"); }, 3000));
    // The late reply for location 1 arrives after Limón's has filled the fields, and must leave
    // them as they are.
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(p->campoVenta()->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(pedidas("registros_crud.php")[1].consulta, "ubicacion_id=3&fecha=2026-12-14");
}

TEST_F(Entrada, BothLayoutsNameEveryControl) {
    // 1200 px wide still gets the narrow layout; 1201 px gets the desktop one. Both must give
    // every control an accessible name.
    for (const auto &[ancho, escritorioAncho] : {std::pair{1200, false}, std::pair{1201, true}}) {
        SCOPED_TRACE(ancho);
        nav = std::make_unique<Navegador>();
        nav->resize(ancho, 800);
        IngresarRegistroScreen *p = abrirListo();
        EXPECT_EQ(p->escritorio(), escritorioAncho);
        EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
    }
}

// A day whose load failed or still runs is never saved over: the empty
// fields would replace the stored figures. A save holds the location and
// day it was sent for, and a photograph still goes up after the screen is
// left while the record was on its way.
TEST_F(Entrada, ASaveWaitsForItsDayAndFinishesItsPhotographAlone) {
    IngresarRegistroScreen *p = abrirListo();
    responderInd("registros_crud.php", "[]");
    p->elegirFecha(QDate(2026, 12, 12));
    ASSERT_TRUE(esperarMensajeQueEmpieza(QStringLiteral("Error: "))) << mensajes();
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 3000));
    // After the failed load the button is disabled. The direct _guardar below must not post
    // either.
    EXPECT_FALSE(p->botonGuardar()->isEnabled());
    p->campoVenta()->setText(QStringLiteral("100"));
    p->_guardar();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(pedidas("registros_crud.php", "POST").empty());

    // The same day loaded again: the save is offered, and while it runs the
    // pickers stay on what it was sent for.
    responderInd("registros_crud.php", "null");
    auto carga = retenerInd("registros_crud.php", prueba::Respuesta::json("null"));
    p->elegirFecha(QDate(2026, 12, 12));
    ASSERT_TRUE(esperarRetenidas(*carga));
    // Save stays off while the day's load is in flight.
    EXPECT_FALSE(p->botonGuardar()->isEnabled());
    carga->abrir();
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->botonGuardar()->isEnabled(); }, 5000));

    auto guardado = retenerInd("registros_crud.php", prueba::Respuesta::json(R"({"success":true})"));
    auto subida = std::make_shared<prueba::Compuerta>();
    servidor->responder(ruta("upload_imagen.php"), prueba::Respuesta::json(R"({"success":true})").retenida(subida));
    p->campoVenta()->setText(QStringLiteral("100"));
    p->adjuntarImagen(foto());
    p->botonGuardar()->click();
    ASSERT_TRUE(esperarRetenidas(*guardado));
    // While the save is held, the location picker, date and photograph card are locked, so the
    // upload keeps the location and day of the save.
    EXPECT_FALSE(p->campoUbicacion()->isEnabled());
    EXPECT_FALSE(p->campoFecha()->isEnabled());
    EXPECT_FALSE(p->tarjetaImagen()->isEnabled());

    // Left during "Guardando...": the record is stored, then the photograph
    // of that location and day goes up all the same.
    nav.reset();
    guardado->abrir();
    ASSERT_TRUE(esperarRetenidas(*subida));
    subida->abrir();
    ASSERT_TRUE(esperarReposo());
    const auto subidas = pedidas("upload_imagen.php");
    ASSERT_EQ(subidas.size(), 1u);
    ASSERT_EQ(subidas[0].partes.size(), 3u);
    EXPECT_EQ(subidas[0].partes[0].contenido, "3");
    EXPECT_EQ(subidas[0].partes[1].contenido, "2026-12-12");
}
