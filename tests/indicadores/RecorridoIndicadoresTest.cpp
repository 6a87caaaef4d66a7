// A walk through the daily records on the sample replies, as the sample
// reporter and the sample administrator take it from the login. With
// QUIMORA_CAPTURAS set to a folder (and under xvfb-run for real pixels) it
// also saves what the screens show, in both layouts.
#include "ApoyoPantallasIndicadores.h"

#include "indicadores/HistorialRegistrosScreen.h"
#include "indicadores/IndicadoresMenuScreen.h"
#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/UbicacionesConfigScreen.h"
#include "platform/Escritorio.h"
#include "shell/LoginScreen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;

namespace {

// A desktop service whose file picker answers with ruta, whatever the parent, title or filters.
// Writing does nothing, and asking for folders or opening URLs reports none and false.
class EscritorioConFoto : public ServicioEscritorio {
public:
    QString ruta;
    void escribirArchivo(const QString &, const QByteArray &) override {}
    std::optional<QString> carpetaDescargas() override { return std::nullopt; }
    QString carpetaDocumentos() override { return {}; }
    bool puedeAbrirUrl(const QUrl &) override { return false; }
    bool abrirUrl(const QUrl &) override { return false; }
    QCoro::Task<std::optional<QString>> elegirArchivoAbrir(QWidget *, QString, QStringList) override {
        std::optional<QString> elegida = ruta;  // a copy: the member stays for the next pick
        co_return elegida;
    }
};

class RecorridoIndicadores : public ConPantallasIndicadores {
protected:
    // Samples are loaded before any screen asks for them. The service is installed globally and
    // cleared in TearDown. The capture folder is created only when QUIMORA_CAPTURAS is set.
    void SetUp() override {
        ConPantallasIndicadores::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        ServicioEscritorio::fijar(escritorio);
        capturas = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (!capturas.isEmpty())
            QDir().mkpath(capturas);
    }
    void TearDown() override {
        ServicioEscritorio::fijar(nullptr);
        ConPantallasIndicadores::TearDown();
    }
    // Both layouts of what shows now, when captures are asked for, once
    // what the screen was loading (its photographs too) has arrived.
    void guardar(const QString &nombre) {
        // Without a capture folder nothing is waited for or resized, so the walk runs the same
        // with and without captures.
        if (capturas.isEmpty())
            return;
        EXPECT_TRUE(esperarReposo());
        const QSize antes = nav->size();
        // 1300 and 600 sit on either side of the 1200 layout threshold. Each grab is saved as
        // nombre_ancho.png or nombre_estrecho.png, and the previous size is restored afterwards.
        for (const auto &[ancho, sufijo] : {std::pair{1300, "_ancho"}, std::pair{600, "_estrecho"}}) {
            EXPECT_TRUE(redimensionar(nav.get(), ancho, 800));
            nav->grab().save(capturas + QLatin1Char('/') + nombre + QLatin1String(sufijo) + QStringLiteral(".png"));
        }
        EXPECT_TRUE(redimensionar(nav.get(), antes.width(), antes.height()));
    }
    // Logs in through a LoginScreen of the given flavour, with the fields and button found by
    // name. The sample replies decide what the user name leads to.
    void entrar(const char *usuario, AppFlavor flavor) {
        mostrar(new LoginScreen(flavor));
        QTest::keyClicks(porNombre<QLineEdit>(nav.get(), QStringLiteral("Usuario")), QString::fromLatin1(usuario));
        QTest::keyClicks(porNombre<QLineEdit>(nav.get(), QStringLiteral("Contraseña")), QStringLiteral("secreto1"));
        porNombre<QPushButton>(nav.get(), QStringLiteral("INICIAR SESIÓN"))->click();
    }
    // Clicks a card on the top screen by title and returns the new top screen cast to P. The
    // result is null when that screen is not a P, hence the ASSERT_NE calls after it. A missing
    // card is dereferenced, so the title must exist.
    template<typename P>
    P *opcion(const char *titulo) {
        porNombre<QToolButton>(nav->actual(), QString::fromUtf8(titulo))->click();
        return qobject_cast<P *>(nav->actual());
    }
    // Held in a shared_ptr because ServicioEscritorio::fijar takes the same object.
    std::shared_ptr<EscritorioConFoto> escritorio = std::make_shared<EscritorioConFoto>();
    QString capturas;
};

}  // namespace

// Both flavours repeat the same walk on a fresh navigator. Requests are forgotten per round, so
// the upload and POST counts below belong to this round alone.
TEST_F(RecorridoIndicadores, TheReporterEntersADayWithItsPhotographAndCorrectsIt) {
    escritorio->ruta = QStringLiteral(QUIMORA_MUESTRAS) + QStringLiteral("/uploads/indicadores/3_2026-12-14.jpg");
    for (AppFlavor flavor : {AppFlavor::quimora, AppFlavor::indicadores}) {
        SCOPED_TRACE(int(flavor));
        nav = std::make_unique<Navegador>();
        nav->resize(1250, 800);
        servidor->olvidarPeticiones();
        entrar("reportador", flavor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == QStringLiteral("IndicadoresMenuScreen"); }, 10000));

        auto *entrada = opcion<IngresarRegistroScreen>("Ingresar Registro");
        ASSERT_NE(entrada, nullptr);
        // The entry screen pre-fills the sample's 18500.00 and its fixed location "Tavendra Mall",
        // which cannot be changed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return entrada->campoVenta()->text() == QStringLiteral("18500.00"); }, 5000));
        EXPECT_EQ(entrada->ubicacionSeleccionada()->nombre, QStringLiteral("Tavendra Mall"));
        EXPECT_FALSE(entrada->campoUbicacion()->isEnabled());
        // Selecting all first makes the typed amount replace the pre-filled one instead of
        // appending to it.
        entrada->campoVenta()->selectAll();
        QTest::keyClicks(entrada->campoVenta(), QStringLiteral("19250.50"));
        // The image card goes through elegirArchivoAbrir, which answers with escritorio->ruta. The
        // wait ends once that file has been read into the screen.
        entrada->tarjetaImagen()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !entrada->imagen().isEmpty(); }, 3000));
        // Captures are taken only in the quimora round, so each file name is written once.
        if (flavor == AppFlavor::quimora)
            guardar(QStringLiteral("ingresar_registro"));
        entrada->botonGuardar()->click();
        ASSERT_TRUE(esperarMensaje(QStringLiteral("Registro guardado correctamente"))) << mensajes();
        ASSERT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == QStringLiteral("IndicadoresMenuScreen"); }, 3000));
        // Exactly one upload per round. Its third part carries the chosen file's bytes unchanged.
        const auto subidas = pedidas("upload_imagen.php");
        ASSERT_EQ(subidas.size(), 1u);
        QFile f(escritorio->ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(subidas[0].partes.at(2).contenido, f.readAll().toStdString());

        auto *mios = opcion<HistorialRegistrosScreen>("Mis Registros");
        ASSERT_NE(mios, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mios->cargando() && !mios->tarjetas().isEmpty(); }, 5000));
        EXPECT_EQ(mios->nombreUbicacionAsignada(), QStringLiteral("Tavendra Mall"));
        if (flavor == AppFlavor::quimora)
            guardar(QStringLiteral("mis_registros"));
        // The first card reopens the entry screen for 2026-12-14, the date also in the photo's
        // file name. Saving it returns to the list. The two POSTs are the new entry and this
        // correction.
        qobject_cast<QAbstractButton *>(mios->tarjetas()[0])->click();
        auto *correccion = qobject_cast<IngresarRegistroScreen *>(nav->actual());
        ASSERT_NE(correccion, nullptr);
        EXPECT_EQ(correccion->fecha(), QDate(2026, 12, 14));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !correccion->campoVenta()->text().isEmpty(); }, 5000));
        correccion->botonGuardar()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->actual() == mios; }, 5000));
        EXPECT_EQ(pedidas("registros_crud.php", "POST").size(), 2u);
        nav->cerrar(mios);

        // The returned pointer is unused. Log-out must leave only a login, at depth 1, of the same
        // flavour the round started with.
        opcion<Pantalla>("Cerrar Sesión");
        ASSERT_EQ(nav->profundidad(), 1);
        auto *login = qobject_cast<LoginScreen *>(nav->actual());
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->flavor(), flavor);
        // The list's reload after the correction lands before the next round counts requests.
        ASSERT_TRUE(esperarReposo());
    }
}

// In the indicadores flavour the administrator lands on the application menu and must open the
// indicators menu first.
TEST_F(RecorridoIndicadores, TheAdministratorReadsTheHistoryAndKeepsTheLocations) {
    entrar("admin", AppFlavor::indicadores);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nombreDePantalla(nav->actual()) == QStringLiteral("IndicadoresAppMenuScreen"); }, 10000));
    opcion<IndicadoresMenuScreen>("Indicadores Semanales");
    guardar(QStringLiteral("menu_indicadores"));

    auto *historial = opcion<HistorialRegistrosScreen>("Historial de Ingresos");
    ASSERT_NE(historial, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !historial->cargando() && !historial->tarjetas().isEmpty(); }, 5000));
    // The photographs of the cards have arrived.
    ASSERT_TRUE(esperarReposo());
    guardar(QStringLiteral("historial"));
    // The thumbnail inside the first card opens the full-screen image. The wait lasts until its
    // viewer is shown.
    auto *tile = historial->tarjetas()[0]->findChild<QToolButton *>(QStringLiteral("miniatura"));
    ASSERT_NE(tile, nullptr);
    tile->click();
    auto *foto = qobject_cast<ImagenFullScreen *>(nav->actual());
    ASSERT_NE(foto, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foto->visor()->isVisible(); }, 5000));
    guardar(QStringLiteral("imagen_cierre"));
    // Closing the photo and then the history brings the indicators menu back, where the locations
    // card is found.
    nav->cerrar(foto);
    nav->cerrar(historial);

    auto *ubicaciones = opcion<UbicacionesConfigScreen>("Configurar Ubicaciones");
    ASSERT_NE(ubicaciones, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ubicaciones->cargando() && !ubicaciones->ubicaciones().isEmpty(); }, 5000));
    guardar(QStringLiteral("ubicaciones"));
    // Opens the edit dialog for the first loaded location directly. The dialog is then found by
    // its name.
    ubicaciones->_abrirDialogo(ubicaciones->ubicaciones()[0]);
    auto *d = qobject_cast<UbicacionDialog *>(esperarDialogo(QStringLiteral("UbicacionDialog")));
    ASSERT_NE(d, nullptr);
    if (!capturas.isEmpty())
        d->grab().save(capturas + QStringLiteral("/ubicacion_dialogo.png"));
    // Saving without changes reports the location's goal, formatted with thousands separators and
    // two decimals.
    d->guardar()->click();
    ASSERT_TRUE(esperarMensaje(QStringLiteral("Ubicación actualizada — Meta: L 150,000.00"))) << mensajes();
}
