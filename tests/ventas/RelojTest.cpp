// The server-aligned clock and the draw timer at 11:00, 15:00 and 21:00.
#include "VentaApoyo.h"

#include "ventas/ReglasVenta.h"

#include <QLabel>

using namespace venta_prueba;
using namespace std::chrono_literals;
using prueba::Respuesta;

namespace {
// Builds a local time on a fixed day, day 17 unless `dia` is given; rows whose next draw falls
// past midnight pass 18 to reach the following morning.
QDateTime a(int h, int m, int s = 0, int ms = 0, int dia = 17) { return QDateTime(QDate(2025, 9, dia), QTime(h, m, s, ms)); }
}  // namespace

// An instant exactly on a draw hour counts as already past it: 11:00 maps to 15:00, and 21:00 or
// later maps to 11:00 the next day, while 10:59:59.999 still maps to 11:00.
TEST(RelojReglas, NextDrawTimeAsATable) {
    struct Caso {
        QDateTime ahora;
        QDateTime proxima;
    };
    const QList<Caso> casos = {
        {a(0, 0), a(11, 0)},
        {a(10, 59, 59), a(11, 0)},
        {a(10, 59, 59, 999), a(11, 0)},
        {a(11, 0), a(15, 0)},
        {a(14, 59, 59), a(15, 0)},
        {a(15, 0), a(21, 0)},
        {a(21, 0), a(11, 0, 0, 0, 18)},
        {a(21, 30), a(11, 0, 0, 0, 18)},
        {a(23, 59, 59), a(11, 0, 0, 0, 18)},
    };
    // The ISO text with milliseconds identifies the failing row, since some rows differ only by a
    // millisecond.
    for (const Caso &c : casos)
        EXPECT_EQ(venta::proximaHoraSorteo(c.ahora), c.proxima) << c.ahora.toString(Qt::ISODateWithMs).toStdString();
}

class Reloj : public ConPantallaVenta {
protected:
    // Registers the time endpoint's reply with `hora` placed verbatim in the datetime field, so
    // rows can feed both the space-separated and the T-separated forms.
    void horaServidor(const std::string &hora) {
        responderJson("hora_servidor.php", R"({"datetime": ")" + hora + R"("})");
    }
    // Builds the screen with the local clock at `local` and the server's at `servidor`.
    void empezar(const QDateTime &local, const std::string &servidorHora) {
        reloj->fijar(local);
        horaServidor(servidorHora);
        crear();
        // A pending timer on the fake clock means the screen has finished its first sync and
        // scheduled its first wait.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !reloj->esperasPendientes().isEmpty(); }));
    }
    size_t sincronizaciones() const { return peticionesA("hora_servidor.php").size(); }
};

// The waits are traced from each row: 10:59:59 gives 1000 ms to 11:00; 11:00 gives four hours to
// 15:00; 21:30 gives 13 h 30 min to the next 11:00, (13*60+30)*60*1000 = 48,600,000 ms.
TEST_F(Reloj, FirstScheduleSyncsAndWaitsForTheNextDrawTime) {
    struct Caso {
        QDateTime local;
        std::string servidor;
        qint64 espera;
    };
    const QList<Caso> casos = {
        {a(10, 59, 59), "2025-09-17 10:59:59", 1000},
        {a(11, 0), "2025-09-17T11:00:00", 4 * 3600 * 1000},
        {a(21, 30), "2025-09-17 21:30:00", (13 * 60 + 30) * 60 * 1000LL},
        // The server two minutes ahead: the refresh runs at 10:58 local time.
        {a(10, 0), "2025-09-17 10:02:00", 58 * 60 * 1000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.servidor);
        empezar(c.local, c.servidor);
        EXPECT_EQ(sincronizaciones(), 1u);
        EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({c.espera}));
        // Deleting the window between rows lets the next `empezar` build a fresh screen, and the
        // `QPointer` nulls itself so TearDown's delete does nothing; forgetting requests restarts
        // the sync count at zero.
        delete ventana;
        servidor->olvidarPeticiones();
    }
}

// When the 11:00 timer fires, the screen asks for the next-draw text and the draw list again,
// re-syncs, and schedules the 15:00 draw.
TEST_F(Reloj, AFireRefreshesResyncsAndSchedulesTheNext) {
    empezar(a(10, 59, 59), "2025-09-17 10:59:59");
    ASSERT_EQ(peticionesA("proximo_sorteo.php").size(), 1u);
    ASSERT_EQ(peticionesA("obtener_sorteos_disponibles.php").size(), 1u);
    // The re-sync made when the timer fires reads exactly 11:00, so the following wait comes out
    // at exactly four hours.
    horaServidor("2025-09-17 11:00:00");
    // Held, so the bar is seen waiting however fast the reply could come.
    auto proximo = retener("proximo_sorteo.php", Respuesta::json(R"({"success": true, "mensaje": "Próximo sorteo: Noche"})"));
    responderJson("obtener_sorteos_disponibles.php",
                  R"({"success": true, "sorteos": [{"unique_key": "C", "id": 3, "label": "Noche"}]})");

    // The first timer was set for 1000 ms, so one second is exactly enough to fire it.
    reloj->avanzar(1s);
    EXPECT_EQ(estado()._proximoSorteoData.estado, ProximoSorteoTexto::Pendiente);  // the bar waits again
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reloj->esperasPendientes().isEmpty(); }));
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({4 * 3600 * 1000}));
    EXPECT_EQ(sincronizaciones(), 2u);  // one sync per fire, none more after a good one
    ASSERT_TRUE(apoyo::esperarRetenidas(*proximo));
    EXPECT_EQ(estado()._proximoSorteoData.estado, ProximoSorteoTexto::Pendiente);
    proximo->abrir();
    ASSERT_TRUE(QTest::qWaitFor([this] { return estado()._proximoSorteoData.estado == ProximoSorteoTexto::Listo; }));
    EXPECT_EQ(estado()._proximoSorteoData.texto, "Próximo sorteo: Noche");
    ASSERT_TRUE(QTest::qWaitFor([this] { return estado()._sorteosDisponibles.size() == 1; }));
    // The refreshed list holds only C, and the selection follows it.
    EXPECT_EQ(estado()._sorteosSeleccionados, QStringList({"C"}));
}

// When the realigned clock is still short of 11:00 after the timer fires, the same draw is
// scheduled again for the 500 ms that remain instead of jumping to 15:00.
TEST_F(Reloj, AFireJustBeforeItsDrawTimeRunsOnceMore) {
    empezar(a(10, 59, 59), "2025-09-17 10:59:59");
    horaServidor("2025-09-17 10:59:59.500");  // the re-aligned clock is half a second behind
    reloj->avanzar(1s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reloj->esperasPendientes().isEmpty(); }));
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({500}));
}

// The count is cumulative: moving exactly three hours past the recorded sync adds no request, but
// one millisecond more adds one.
TEST_F(Reloj, ResyncOnlyWhenTheLastGoodSyncIsMoreThanThreeHoursOld) {
    empezar(a(10, 0), "2025-09-17 10:00:00");
    const QDateTime sync = *estado()._lastServerSync;
    const QList<QPair<qint64, size_t>> casos = {{3 * 3600 * 1000LL, 1}, {3 * 3600 * 1000LL + 1, 2}};
    for (const auto &[ms, total] : casos) {
        reloj->fijar(sync.addMSecs(ms));
        // Each row runs the scheduling step directly and waits for it, with only the local clock
        // moved.
        apoyo::esperar(pantalla->scheduleNextSorteoUpdate());
        EXPECT_EQ(sincronizaciones(), total) << ms;
    }
}

// With a 500 reply the offset stays 0 and no sync is recorded, so the wait runs from 14:00 local
// to 15:00, one hour.
TEST_F(Reloj, UnreachableClockFollowsTheLocalOneAndRetriesEachSchedule) {
    responder("hora_servidor.php", Respuesta::json("{}", 500));
    reloj->fijar(a(14, 0));
    // The screen is built without waiting, since `esperarCargas` requires a recorded sync and none
    // ever happens here.
    crear(vendedor(), {1024, 768}, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reloj->esperasPendientes().isEmpty(); }));
    EXPECT_EQ(estado()._serverTimeOffset, 0);
    EXPECT_FALSE(estado()._lastServerSync);
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({3600 * 1000}));

    // A reply with no datetime field is also a failed sync, so the offset stays at 0.
    responderJson("hora_servidor.php", R"({"hora": "sin datetime"})");
    reloj->avanzar(1h);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reloj->esperasPendientes().isEmpty(); }));
    EXPECT_EQ(sincronizaciones(), 3u);  // the fire's sync, then the schedule's, both failed
    // The 15:00 fire schedules 21:00 on the unaligned local clock, six hours later.
    EXPECT_EQ(reloj->esperasPendientes(), QList<qint64>({6 * 3600 * 1000}));
}

// A successful reply with no message still puts the next-draw bar into its failure state.
TEST_F(Reloj, NextDrawTextFailureShowsInEveryBar) {
    responderJson("proximo_sorteo.php", R"({"success": true})");
    struct Caso {
        QSize tam;
        bool texto;  // the desktop bar writes the failure, the others show an icon
    };
    const QList<Caso> casos = {{{1024, 768}, true}, {{750, 768}, false}, {{500, 900}, false}};
    crear();
    const QString falla = "Error: Exception: No se encontró ningún sorteo activo";
    for (const Caso &c : casos) {
        redimensionar(c.tam);
        QWidget *zona = nullptr;
        // Several widgets share the object name, one for each layout; the last one visible to the
        // screen is taken.
        for (QWidget *w : pantalla->findChildren<QWidget *>("proximoSorteo"))
            if (w->isVisibleTo(pantalla))
                zona = w;
        ASSERT_NE(zona, nullptr);
        EXPECT_EQ(zona->accessibleName(), falla);
        bool escrito = false;
        for (QLabel *l : zona->findChildren<QLabel *>())
            escrito |= l->isVisibleTo(zona) && l->text() == falla;
        EXPECT_EQ(escrito, c.texto) << c.tam.width();
    }
}

// Destroying the screen drops its timer handles, which marks their entries dead, so a full day of
// advancing fires nothing and no request reaches the server.
TEST_F(Reloj, NothingRunsAfterTheScreenIsGone) {
    empezar(a(10, 59, 59), "2025-09-17 10:59:59");
    delete ventana;
    EXPECT_TRUE(reloj->esperasPendientes().isEmpty());
    servidor->olvidarPeticiones();
    reloj->avanzar(24h);
    ASSERT_TRUE(apoyo::esperarReposo());
    EXPECT_TRUE(servidor->peticiones().empty());
}
