// The loan reports on the sample replies that scripts/run.sh serves: the
// Master's coordinated report and a coordinator's independent report.
#include "ApoyoPrestamos.h"

#include <QFile>

using namespace apoyo;

namespace {

// Loads the sample replies from the QUIMORA_MUESTRAS directory before each test.
class MuestrasPrestamos : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }
    // A QPointer reads null once the screen is deleted.
    QPointer<ReportesPrestamosBase> pantalla;
};

// Builds a user from a saved login reply. A file that will not open fails the test through the
// EXPECT.
UserModel usuarioDeMuestra(const char *archivo) {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/") + QLatin1String(archivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return UserModel::fromJson(Json::parse(f.readAll().toStdString()));
}

}  // namespace

TEST_F(MuestrasPrestamos, MasterWalksTheCoordinatedReport) {
    const UserModel master = usuarioDeMuestra("login.php.usuario=admin.json");
    ASSERT_TRUE(master.esMaster());
    auto *s = new ReportesPrestamosScreen(master);
    pantalla = s;
    mostrar(s);
    // The sample data yields three cards and three coordinators.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->tarjetas().size() == 3 && s->coordinadores().size() == 3; }));
    s->elegirCoordinador(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->vendedores().isEmpty() && !s->cargando(); }));
    s->tarjetas().at(0)->botonHistorial()->click();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoHistorial"));
    ASSERT_NE(d, nullptr);
    // The first card's sample history has three payments.
    EXPECT_EQ(d->findChildren<QLabel *>(QStringLiteral("montoPago")).size(), 3);
    d->reject();
}

TEST_F(MuestrasPrestamos, CoordinatorSeesTheActiveLoansOfHisPointOfSale) {
    const UserModel coordinador = usuarioDeMuestra("login.php.usuario=coordinador.json");
    ASSERT_TRUE(coordinador.coordinador);
    auto *s = new ReportesPrestamosIndependientesScreen(coordinador);
    pantalla = s;
    mostrar(s);
    // The sample gives one active loan for this coordinator, which has no pay button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->tarjetas().size() == 1; }));
    EXPECT_EQ(s->tarjetas().at(0)->botonAbonar(), nullptr);
    s->tarjetas().at(0)->botonHistorial()->click();
    QDialog *d = esperarDialogo(QStringLiteral("dialogoHistorial"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChildren<QLabel *>(QStringLiteral("montoPago")).size(), 4);
    d->reject();
}
