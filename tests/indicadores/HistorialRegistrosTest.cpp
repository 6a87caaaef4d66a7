// The records history: what each mode asks for, the default month and the
// pickers' last day, the own location's name, the photographs (tile, full
// page, zoom; fetched once per opening and a few at a time) and the reload
// after a correction.
#include "ApoyoPantallasIndicadores.h"

#include "Accesibilidad.h"
#include "indicadores/HistorialRegistrosScreen.h"
#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/MiniaturasHistorial.h"
#include "servidor/Nucleo.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

using namespace apoyo;

namespace {

const char *const ubicaciones = R"([{"id":1,"nombre":"Batalla","activo":1},{"id":3,"nombre":"Limón","activo":0}])";
// Three records. The first has the photograph that SetUp serves, the second an empty
// imagen_cierre, and the third a date that does not parse ("ayer") and a photograph the server
// lacks. Amounts come as strings and as numbers alike.
const char *const registros =
    R"([{"id":5,"ubicacion_id":3,"fecha":"2026-12-13","venta_total_caja":"1500.5","transferencia":200,)"
    R"("efectivo_cajero":"1300.5","imagen_cierre":"uploads/indicadores/3_2026-12-13.jpg","nombre_usuario":"ana",)"
    R"("nombre_ubicacion":"Limón","created_at":"2026-12-13 18:00:00"},)"
    R"({"id":6,"ubicacion_id":3,"fecha":"2026-12-09","venta_total_caja":0,"transferencia":0,"efectivo_cajero":0,)"
    R"("imagen_cierre":"","nombre_usuario":"ana","nombre_ubicacion":"Limón"},)"
    R"({"id":7,"ubicacion_id":1,"fecha":"ayer","venta_total_caja":1,"imagen_cierre":"uploads/indicadores/falta.jpg",)"
    R"("nombre_usuario":"ana","nombre_ubicacion":"Batalla"}])";
// A photograph's request path is the record's imagen_cierre under /quimora/.
const std::string rutaFoto = "/quimora/uploads/indicadores/3_2026-12-13.jpg";
const std::string rutaSinFoto = "/quimora/uploads/indicadores/falta.jpg";

// Encodes a plainly filled picture of the given size as JPEG bytes, so the tests have real images
// of a known size.
QByteArray jpeg(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return bytes;
}

// A 300 x 200 JPEG reply with an image content type.
prueba::Respuesta respuestaFoto() {
    prueba::Respuesta foto;
    foto.tipoContenido = "image/jpeg";
    foto.cuerpo = jpeg(300, 200).toStdString();
    return foto;
}

// `n` records of one location, each with a photograph of its own.
std::string conFotos(int n) {
    std::string s = "[";
    // Dates run from 2026-12-10 on, and record i's photograph is f<i>.jpg, the path rutaDe(i)
    // gives.
    for (int i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"ubicacion_id":1,"fecha":"2026-12-)"
            + std::to_string(10 + i) + R"(","imagen_cierre":"uploads/indicadores/f)" + std::to_string(i)
            + R"(.jpg","nombre_usuario":"ana","nombre_ubicacion":"Batalla"})";
    return s + "]";
}

std::string rutaDe(int i) { return "/quimora/uploads/indicadores/f" + std::to_string(i) + ".jpg"; }

// The card's tile button, or null when the card shows no tile.
QToolButton *miniatura(QWidget *tarjeta) { return tarjeta->findChild<QToolButton *>(QStringLiteral("miniatura")); }

// A card counts as showing its photograph once its tile has a non-null icon.
bool conFoto(QWidget *tarjeta) {
    QToolButton *t = miniatura(tarjeta);
    return t && !t->icon().isNull();
}

// The user id is always 41, which the reporter queries expect as usuario_id.
UserModel conUbicacion(const std::string &tipo, std::optional<qint64> ubicacion) {
    UserModel u = usuarioDe(tipo, 41);
    u.indUbicacionId = ubicacion;
    return u;
}

class Historial : public ConPantallasIndicadores {
protected:
    void SetUp() override {
        ConPantallasIndicadores::SetUp();
        responderInd("ubicaciones_crud.php", ubicaciones);
        responderInd("listar_registros.php", registros);
        responderInd("registros_crud.php", "null");
        // The first record's photograph answers every request, so repeated fetches can be counted.
        servidor->responder(rutaFoto, respuestaFoto());
        // The third record's photograph is one the server does not have.
        prueba::Respuesta falta = prueba::Respuesta::json("<h1>404 Not Found</h1>", 404);
        falta.tipoContenido = "text/html";
        servidor->responder(rutaSinFoto, falta);
    }
    // Returns only after the list request was sent and loading ended, so the cards exist. ancho
    // picks the layout: the tests use 1300 for wide and 900 for narrow.
    HistorialRegistrosScreen *abrir(const UserModel &u, bool reportador, int ancho = 1000) {
        nav->resize(ancho, 800);
        auto *p = new HistorialRegistrosScreen(u, reportador);
        mostrar(p);
        EXPECT_TRUE(esperarPedidas("listar_registros.php", 1));
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
        return p;
    }
    // The query of the most recent list request.
    std::string ultimaConsulta() const { return pedidas("listar_registros.php").back().consulta; }
    // Each of the `n` records' photographs held at a gate of its own.
    std::vector<std::shared_ptr<prueba::Compuerta>> retenerFotos(int n) {
        // Replaces the list with n records and queues one held reply for each photograph path.
        responderInd("listar_registros.php", conFotos(n));
        std::vector<std::shared_ptr<prueba::Compuerta>> compuertas;
        for (int i = 0; i < n; ++i) {
            compuertas.push_back(std::make_shared<prueba::Compuerta>());
            servidor->encolar(rutaDe(i), respuestaFoto().retenida(compuertas.back()));
        }
        return compuertas;
    }
};

}  // namespace

TEST_F(Historial, EachModeAsksForItsRecords) {
    struct Caso {
        const char *nombre;
        std::string tipo;
        bool reportador;
        std::optional<qint64> ubicacion;
        std::optional<qint64> filtro;  // open mode: the location picked
        std::string consulta;
    };
    const std::string periodo = "fecha_inicio=2026-12-01&fecha_fin=2026-12-31";
    // A reporter's own list carries usuario_id, plus ubicacion_id only when they have a location.
    // The open list ignores the user's location and sends ubicacion_id only after one is picked in
    // the filter.
    const Caso casos[] = {
        {"propios con ubicación", "reportador", true, 3, std::nullopt, "ubicacion_id=3&usuario_id=41&" + periodo},
        {"propios sin ubicación", "reportador", true, std::nullopt, std::nullopt, "usuario_id=41&" + periodo},
        {"abierto, todas", "admin", false, 3, std::nullopt, periodo},
        {"abierto, una", "admin", false, std::nullopt, 3, "ubicacion_id=3&" + periodo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new navigator for each case replaces the previous one and its screens.
        nav = std::make_unique<Navegador>();
        // Clears earlier requests, so index 0 and the last query below belong to this case.
        servidor->olvidarPeticiones();
        HistorialRegistrosScreen *p = abrir(conUbicacion(c.tipo, c.ubicacion), c.reportador);
        EXPECT_EQ(pedidas("ubicaciones_crud.php")[0].consulta, "action=listar");
        if (c.filtro) {
            const int i = p->filtroUbicacion()->findText(QStringLiteral("Limón"));
            p->filtroUbicacion()->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, the signal of a user's pick, so it is
            // emitted here.
            emit p->filtroUbicacion()->activated(i);
            ASSERT_TRUE(esperarPedidas("listar_registros.php", 2));
        }
        EXPECT_EQ(ultimaConsulta(), c.consulta);
        // The reporter's screen has no location filter; the open one has one.
        EXPECT_EQ(p->filtroUbicacion() == nullptr, c.reportador);
        // The photographs this case's list asked for land here, not in the next case.
        ASSERT_TRUE(esperarReposo());
    }
}

TEST_F(Historial, TheDefaultPeriodIsTheCurrentMonthAndThePickersReachItsEnd) {
    struct Caso {
        QDate hoy, inicio, fin, ultimo;
    };
    // The period runs from the first to the last day of today's month, which ends on the 29th in
    // February 2024. The pickers stop at 2030-01-01 unless today's month ends later; for January
    // 2030 they stop on the 31st.
    const Caso casos[] = {
        {{2026, 3, 15}, {2026, 3, 1}, {2026, 3, 31}, {2030, 1, 1}},
        {{2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}, {2030, 1, 1}},
        {{2026, 12, 31}, {2026, 12, 1}, {2026, 12, 31}, {2030, 1, 1}},
        {{2029, 12, 5}, {2029, 12, 1}, {2029, 12, 31}, {2030, 1, 1}},
        {{2030, 1, 20}, {2030, 1, 1}, {2030, 1, 31}, {2030, 1, 31}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.hoy.toString(Qt::ISODate).toStdString());
        fijarHoy(c.hoy);
        // Built on the stack and never shown, because only its dates are read.
        HistorialRegistrosScreen p(usuarioDe("admin", 5), false);
        EXPECT_EQ(p.fechaInicio(), c.inicio);
        EXPECT_EQ(p.fechaFin(), c.fin);
        EXPECT_EQ(p.ultimoDia(), c.ultimo);
    }
}

TEST_F(Historial, TheOwnLocationReadsByItsRule) {
    struct Caso {
        std::optional<qint64> ubicacion;
        const char *lista;
        const char *nombre;
    };
    // A known id shows its name, no location shows Sin asignar, an id missing from the list shows
    // Ubicación #n, and an empty list shows the loading text.
    const Caso casos[] = {
        {3, ubicaciones, "Limón"},
        {std::nullopt, ubicaciones, "Sin asignar"},
        {8, ubicaciones, "Ubicación #8"},
        {3, "[]", "Cargando..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nav = std::make_unique<Navegador>();
        servidor->olvidarPeticiones();
        responderInd("ubicaciones_crud.php", c.lista);
        HistorialRegistrosScreen *p = abrir(conUbicacion("reportador", c.ubicacion), true);
        EXPECT_EQ(p->nombreUbicacionAsignada(), QString::fromUtf8(c.nombre));
        ASSERT_TRUE(esperarReposo());
    }
}

TEST_F(Historial, CardsShowTheirPhotographOrItsAbsence) {
    for (const bool escritorio : {false, true}) {
        SCOPED_TRACE(escritorio);
        nav = std::make_unique<Navegador>();
        servidor->olvidarPeticiones();
        // 900 gives the narrow layout with 56-pixel tiles; 1300 gives the wide one with 64-pixel
        // tiles.
        HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false, escritorio ? 1300 : 900);
        ASSERT_EQ(p->tarjetas().size(), 3);
        // Only the first record's photograph exists; the second has none, the third fails.
        auto *tile = p->tarjetas()[0]->findChild<QToolButton *>(QStringLiteral("miniatura"));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->width(), escritorio ? 64 : 56);
        EXPECT_TRUE(QTest::qWaitFor([tile] { return !tile->icon().isNull(); }, 3000));
        EXPECT_NE(p->tarjetas()[1]->findChild<QLabel *>(QStringLiteral("sinImagen")), nullptr);
        EXPECT_EQ(p->tarjetas()[1]->findChild<QToolButton *>(QStringLiteral("miniatura")), nullptr);
        // The third card's placeholder appears only once its photograph's 404 has come back, so it
        // is waited for.
        EXPECT_TRUE(QTest::qWaitFor(
            [p] { return p->tarjetas()[2]->findChild<QWidget *>(QStringLiteral("sinImagen")) != nullptr; }, 3000));
        QStringList textos;
        for (QLabel *l : p->tarjetas()[0]->findChildren<QLabel *>())
            textos << l->text();
        // The wide layout writes the weekday before the date; 13/12/2026 is a Sunday.
        EXPECT_TRUE(textos.contains(escritorio ? QStringLiteral("Dom  13/12/2026") : QStringLiteral("13/12/2026")))
            << textos.join('|').toStdString();
        // "1500.5" is shown after L with a thousands comma and two decimals.
        EXPECT_TRUE(textos.contains(QStringLiteral("L 1,500.50")));
        EXPECT_TRUE(textos.contains(escritorio ? QStringLiteral("Efectivo") : QStringLiteral("Efect.")));
        QStringList tercera;
        for (QLabel *l : p->tarjetas()[2]->findChildren<QLabel *>())
            tercera << l->text();
        // A date that does not parse is shown as it came.
        EXPECT_TRUE(tercera.contains(QStringLiteral("ayer"))) << tercera.join('|').toStdString();
        // The refresh button carries the record count and is visible only in the wide layout.
        EXPECT_EQ(p->botonRefrescar()->isVisible(), escritorio);
        EXPECT_EQ(p->botonRefrescar()->text(), QStringLiteral("3 registros"));
        EXPECT_TRUE(sinNombreAccesible(p).isEmpty()) << sinNombreAccesible(p).join('\n').toStdString();
        // Lets this pass's photograph requests finish before the next pass clears the log.
        ASSERT_TRUE(esperarReposo());
    }
}

TEST_F(Historial, APhotographOpensFullScreenAndZooms) {
    HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false);
    auto *tile = p->tarjetas()[0]->findChild<QToolButton *>(QStringLiteral("miniatura"));
    ASSERT_NE(tile, nullptr);
    tile->click();
    auto *pagina = qobject_cast<ImagenFullScreen *>(nav->actual());
    ASSERT_NE(pagina, nullptr);
    // The full page loads the photograph from the server's base address plus its path.
    EXPECT_EQ(pagina->url(), QString::fromStdString(servidor->base() + rutaFoto));
    VisorImagen *visor = pagina->visor();
    ASSERT_TRUE(QTest::qWaitFor([visor] { return visor->isVisible() && visor->scene()->items().size() == 1; }, 3000));
    // Fitted whole: the 300 x 200 picture fills the width or the height of the view.
    const double ajuste = visor->escala();
    const QRectF visto = visor->mapToScene(visor->viewport()->rect()).boundingRect();
    EXPECT_TRUE(visto.contains(QRectF(0, 0, 300, 200).adjusted(1, 1, -1, -1)));
    QPoint centro = visor->viewport()->rect().center();
    // A wheel delta of 240, two notches up, at the view's centre zooms in.
    QWheelEvent acercar(centro, visor->viewport()->mapToGlobal(centro), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(visor->viewport(), &acercar);
    EXPECT_GT(visor->escala(), ajuste);
    // Fifty halvings from the zoomed-in scale go well past any floor, so the scale ends on its
    // lower limit.
    for (int i = 0; i < 50; ++i)
        visor->zoom(0.5);
    EXPECT_NEAR(visor->escala(), ajuste / 4, ajuste / 100);  // never smaller than a quarter of the fitted size
    EXPECT_TRUE(sinNombreAccesible(pagina).isEmpty()) << sinNombreAccesible(pagina).join('\n').toStdString();
    // Back returns to the same history screen.
    porNombre<QAbstractButton>(pagina, QStringLiteral("Atrás"))->click();
    EXPECT_EQ(nav->actual(), p);

    // A photograph the server does not have says so.
    nav->apilar(new ImagenFullScreen(QStringLiteral("uploads/indicadores/falta.jpg")));
    auto *otra = qobject_cast<ImagenFullScreen *>(nav->actual());
    // The notice appears only after the 404 reply has come back.
    ASSERT_TRUE(QTest::qWaitFor([otra] { return otra->aviso()->isVisible(); }, 3000));
    EXPECT_EQ(otra->aviso()->text(), QStringLiteral("No se pudo cargar la imagen"));
}

TEST_F(Historial, AnOwnRecordOpensForCorrectionAndTheListReloadsAfter) {
    HistorialRegistrosScreen *p = abrir(conUbicacion("reportador", std::nullopt), true);
    ASSERT_EQ(p->tarjetas().size(), 3);
    // A day that does not read opens nothing.
    qobject_cast<QAbstractButton *>(p->tarjetas()[2])->click();
    EXPECT_EQ(nav->actual(), p);
    // The first card's photograph has arrived before the correction opens, so the one fetch after
    // it belongs to the reload.
    ASSERT_TRUE(QTest::qWaitFor([p] { return conFoto(p->tarjetas()[0]); }, 5000));
    qobject_cast<QAbstractButton *>(p->tarjetas()[0])->click();
    auto *entrada = qobject_cast<IngresarRegistroScreen *>(nav->actual());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->fecha(), QDate(2026, 12, 13));
    // A user without a location starts on the record's, not on the first one.
    ASSERT_TRUE(esperarPedidas("ubicaciones_crud.php", 2));
    ASSERT_TRUE(QTest::qWaitFor([entrada] { return entrada->ubicacionSeleccionada().has_value(); }, 3000));
    EXPECT_EQ(entrada->ubicacionSeleccionada()->id, 3);
    ASSERT_TRUE(esperarPedidas("registros_crud.php", 1));
    // The entry screen loads the clicked record's day at that record's location.
    EXPECT_EQ(pedidas("registros_crud.php")[0].consulta, "ubicacion_id=3&fecha=2026-12-13");
    // antes holds the list requests so far, so going back must add one more load.
    const size_t antes = pedidas("listar_registros.php").size();
    porNombre<QAbstractButton>(entrada, QStringLiteral("Atrás"))->click();
    EXPECT_EQ(nav->actual(), p);
    EXPECT_TRUE(esperarPedidas("listar_registros.php", antes + 1));
    // The reload keeps the reporter's query: no location, the user and December.
    EXPECT_EQ(ultimaConsulta(), "usuario_id=41&fecha_inicio=2026-12-01&fecha_fin=2026-12-31");
    // The corrected record's photograph may have been replaced under its name.
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && conFoto(p->tarjetas()[0]); }, 5000));
    ASSERT_TRUE(esperarReposo());
    // Two requests for one path: the reload fetched the photograph again instead of reusing the
    // one from before the correction.
    EXPECT_EQ(servidor->peticionesA(rutaFoto).size(), 2u);
}

TEST_F(Historial, OnlyTheLatestListLoadIsShownAndAFailureKeepsThePrevious) {
    HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false);
    // The first load is answered only after the second one has been shown.
    auto tarde = retenerInd("listar_registros.php", "[]");
    encolarInd("listar_registros.php", R"([{"fecha":"2026-12-02","nombre_ubicacion":"Batalla"}])");
    p->fijarPeriodo(QDate(2026, 11, 1), QDate(2026, 11, 30));
    ASSERT_TRUE(esperarRetenidas(*tarde));
    p->elegirUbicacion(1);
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->registros().size() == 1; }, 3000));
    // The stale reply arrives last and is dropped, so the one record stays shown.
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->cargando());
    EXPECT_EQ(p->registros().size(), 1);
    EXPECT_EQ(ultimaConsulta(), "ubicacion_id=1&fecha_inicio=2026-11-01&fecha_fin=2026-11-30");

    // A number as a date fails the read, which shows an Error: message while the previous records
    // stay.
    responderInd("listar_registros.php", R"([{"fecha": 5}])");
    p->_cargarRegistros();
    EXPECT_TRUE(esperarMensajeQueEmpieza(QStringLiteral("Error: "))) << mensajes();
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 3000));
    EXPECT_EQ(p->registros().size(), 1);
}

TEST_F(Historial, APhotographIsDownloadedOncePerOpening) {
    // Its reply is held until the list it was asked for has gone.
    auto foto = std::make_shared<prueba::Compuerta>();
    servidor->encolar(rutaFoto, respuestaFoto().retenida(foto));
    HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false, 900);
    // The photograph request stays held at its gate while a location change replaces the list.
    ASSERT_TRUE(esperarRetenidas(*foto));
    p->elegirUbicacion(3);
    ASSERT_TRUE(esperarPedidas("listar_registros.php", 2));
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
    // The reply arrives after its list was replaced, and the new list's first card still shows it.
    foto->abrir();
    ASSERT_TRUE(QTest::qWaitFor([p] { return conFoto(p->tarjetas()[0]); }, 5000));

    // A refresh and a change of layout show it again straight away.
    p->_cargarRegistros();
    ASSERT_TRUE(esperarPedidas("listar_registros.php", 3));
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando(); }, 5000));
    EXPECT_TRUE(conFoto(p->tarjetas()[0]));
    nav->resize(1300, 800);
    // escritorio becomes true once the wider window has been laid out.
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->escritorio(); }, 5000));
    QToolButton *tile = miniatura(p->tarjetas()[0]);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(conFoto(p->tarjetas()[0]));
    // The wide tile draws the already fetched picture at the full 64 pixels.
    EXPECT_EQ(tile->icon().pixmap(64, 64).size(), QSize(64, 64));
    ASSERT_TRUE(esperarReposo());
    // Through the refresh and the relayout, the photograph was asked for only once.
    EXPECT_EQ(servidor->peticionesA(rutaFoto).size(), 1u);

    // A new opening of the screen downloads it again.
    auto *otra = new HistorialRegistrosScreen(usuarioDe("admin", 5), false);
    mostrar(otra);
    ASSERT_TRUE(QTest::qWaitFor([otra] { return !otra->tarjetas().isEmpty() && conFoto(otra->tarjetas()[0]); }, 5000));
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(servidor->peticionesA(rutaFoto).size(), 2u);
}

TEST_F(Historial, OnlyAFewPhotographsAreOnTheirWayAtOnceInTheCardsOrder) {
    // Two more photographs than may be in flight at once, so two of them must wait.
    const int n = MiniaturasHistorial::kEnVuelo + 2;
    const auto fotos = retenerFotos(n);
    HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false);
    ASSERT_EQ(p->tarjetas().size(), n);
    for (int i = 0; i < MiniaturasHistorial::kEnVuelo; ++i)
        ASSERT_TRUE(esperarRetenidas(*fotos[size_t(i)]));
    // Every card asked for its photograph as it was made: the rest wait.
    EXPECT_EQ(servidor::peticionesEnCurso(), MiniaturasHistorial::kEnVuelo);
    // The last two paths have not been requested yet.
    EXPECT_EQ(fotos[size_t(n - 2)]->llegadas(), 0);
    EXPECT_EQ(fotos[size_t(n - 1)]->llegadas(), 0);

    // One arrives: the next card's photograph takes its place, the last still waits.
    fotos[1]->abrir();
    ASSERT_TRUE(QTest::qWaitFor([p] { return conFoto(p->tarjetas()[1]); }, 5000));
    // Opening gate 1 frees a slot, and the next card in order, n-2, takes it.
    ASSERT_TRUE(esperarRetenidas(*fotos[size_t(n - 2)]));
    EXPECT_EQ(servidor::peticionesEnCurso(), MiniaturasHistorial::kEnVuelo);
    EXPECT_EQ(fotos[size_t(n - 1)]->llegadas(), 0);
    // Card 0's gate is still shut, so only card 1's photograph is showing.
    EXPECT_FALSE(conFoto(p->tarjetas()[0]));

    for (const auto &f : fotos)
        f->abrir();
    ASSERT_TRUE(QTest::qWaitFor(
        [p] {
            const QList<QWidget *> tarjetas = p->tarjetas();
            return std::all_of(tarjetas.begin(), tarjetas.end(), conFoto);
        },
        5000));
    ASSERT_TRUE(esperarReposo());
    // Each photograph was fetched exactly once, in spite of the queueing.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(servidor->peticionesA(rutaDe(i)).size(), 1u) << i;
}

TEST_F(Historial, AClosedScreenIsLeftAloneWhenItsPhotographsArrive) {
    const int n = MiniaturasHistorial::kEnVuelo + 2;
    const auto fotos = retenerFotos(n);
    // A QPointer lets the test see the closed screen being deleted.
    QPointer<HistorialRegistrosScreen> p = abrir(usuarioDe("admin", 5), false);
    for (int i = 0; i < MiniaturasHistorial::kEnVuelo; ++i)
        ASSERT_TRUE(esperarRetenidas(*fotos[size_t(i)]));
    nav->cerrar(p);
    ASSERT_TRUE(QTest::qWaitFor([&p] { return p.isNull(); }, 5000));
    // The held replies are released only after the screen is gone.
    for (const auto &f : fotos)
        f->abrir();
    ASSERT_TRUE(esperarReposo());
    // Those still waiting when it closed are never asked for.
    EXPECT_EQ(fotos[size_t(n - 2)]->llegadas(), 0);
    EXPECT_EQ(fotos[size_t(n - 1)]->llegadas(), 0);
}

// A long list fills in over several turns of the event loop. A newer list
// replaces it whole, however far it had got, and the cards of the lists
// replaced are all deleted in the end.
TEST_F(Historial, ALongListFillsInAndANewerOneReplacesItWhole) {
    // Builds n records for one location name, with dates cycling from 10 to 29 December.
    const auto lista = [](int n, const std::string &ubicacion) {
        std::string s = "[";
        for (int i = 0; i < n; ++i)
            s += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"ubicacion_id":1,"fecha":"2026-12-)"
                + std::to_string(10 + i % 20) + R"(","nombre_usuario":"ana","nombre_ubicacion":")" + ubicacion + "\"}";
        return s + "]";
    };
    // Counts the card widgets still alive under the screen, including replaced ones not yet
    // deleted.
    const auto tarjetasVivas = [](QWidget *p) {
        return p->findChildren<QWidget *>(QStringLiteral("tarjetaRegistro")).size();
    };
    const auto deUbicacion = [](QWidget *tarjeta, const QString &ubicacion) {
        const QList<QLabel *> textos = tarjeta->findChildren<QLabel *>();
        return std::any_of(textos.begin(), textos.end(), [&](QLabel *l) { return l->text() == ubicacion; });
    };
    responderInd("listar_registros.php", lista(40, "Batalla"));
    HistorialRegistrosScreen *p = abrir(usuarioDe("admin", 5), false);
    ASSERT_EQ(p->tarjetas().size(), 40);
    // In the records' order, one under the other (once the last ones are laid out).
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->tarjetas().last()->isVisible() && p->tarjetas().last()->y() > 0; }, 5000));
    for (qsizetype i = 1; i < p->tarjetas().size(); ++i)
        ASSERT_LT(p->tarjetas()[i - 1]->y(), p->tarjetas()[i]->y()) << i;

    responderInd("listar_registros.php", lista(40, "Centro"));
    p->_cargarRegistros();
    // Waits only until the second list's data is in, not until all its cards are made.
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->registros().isEmpty() && p->registros()[0].nombreUbicacion == "Centro"; },
                                5000));
    // However many of these cards are made by now, the next list takes their place.
    responderInd("listar_registros.php", lista(25, "Norte"));
    p->_cargarRegistros();
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->registros().size() == 25; }, 5000));
    ASSERT_EQ(p->tarjetas().size(), 25);
    for (QWidget *t : p->tarjetas())
        EXPECT_TRUE(deUbicacion(t, QStringLiteral("Norte")));
    // Cards of the two replaced lists may be deleted after the replacement, hence the wait for the
    // count to reach 25.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tarjetasVivas(p) == 25; }, 5000)) << tarjetasVivas(p);
}

TEST(MiniaturasHistorial, APhotographIsDecodedJustCoveringTheTile) {
    struct Caso {
        QSize foto;
        QSize reducida;
    };
    // The shorter side is scaled to the 64-pixel tile and the other side keeps the ratio: 2000 x
    // 1500 becomes 85 x 64 (2000 * 64 / 1500 = 85.3), and 300 x 200 becomes 96 x 64.
    const Caso casos[] = {
        {{2000, 1500}, {85, 64}},
        {{1500, 2000}, {64, 85}},
        {{300, 200}, {96, 64}},
        {{64, 40}, {64, 40}},  // smaller than the tile: kept as it is
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.foto.width());
        EXPECT_EQ(MiniaturasHistorial::reducir(jpeg(c.foto.width(), c.foto.height()), 64).size(), c.reducida);
    }
    // Bytes that are not an image give a null result.
    EXPECT_TRUE(MiniaturasHistorial::reducir(QByteArray("<h1>404 Not Found</h1>"), 64).isNull());
}
