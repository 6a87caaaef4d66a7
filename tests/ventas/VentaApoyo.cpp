/*
 * Fixture helpers for sale-screen tests. SetUp installs default replies for every endpoint the
 * screen loads and creates a fake clock at the fixed start time. `crear` then builds the screen
 * inside a `Navegador` window on that shared clock and replaces printing with a coroutine that
 * returns at once. The remaining helpers find and press buttons by accessible name, look up
 * top-level dialogs, read the message bar, and drive the screen's handlers to add cart lines.
 * Tests move time on the same clock object the screen schedules against.
 */
#include "VentaApoyo.h"

#include "shell/Pantalla.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace venta_prueba {

UserModel vendedor() {
    UserModel u;
    u.idusuario = 7;
    u.usuario = QStringLiteral("vendedor");
    u.puntoVentaId = 1;
    u.puntoVentaNombre = QStringLiteral("Punto Central");
    return u;
}

// Only the id and user name change, so the point of sale is the same one `vendedor` has.
UserModel master() {
    UserModel u = vendedor();
    u.idusuario = 1;
    u.usuario = QStringLiteral("master");
    return u;
}

QDateTime inicio() { return QDateTime(QDate(2025, 9, 17), QTime(10, 0)); }

// The base setup runs first. Each reply here is a default: tests register the same endpoint again
// to change it, as the clock tests do with the time endpoint.
void ConPantallaVenta::SetUp() {
    ConServidor::SetUp();
    // Each test gets a new clock starting at `inicio`, so no timer carries over between tests.
    reloj = std::make_shared<RelojFalso>(inicio());
    responderJson("obtener_sorteos_disponibles.php", R"({"success": true, "sorteos": [
        {"unique_key": "A", "id": 1, "label": "Mañana"},
        {"unique_key": "B", "id": 2, "label": "Tarde"},
        {"unique_key": "C", "id": 3, "label": "Noche"}]})");
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 350}, {"apuesta": 10, "premio": 700}]})");
    responderJson("proximo_sorteo.php", R"({"success": true, "mensaje": "Próximo sorteo: Tarde"})");
    responderJson("hora_servidor.php", R"({"datetime": "2025-09-17 10:00:00"})");
    responderJson("validar_punto_venta.php", R"({"success": true})");
    responderJson("crear_boleto.php",
                  R"({"success": true, "numero_boleto": "TKT-20250917-00046", "fecha": "2025-09-17 10:05:00"})");
}

// Visible dialogs are hidden before the window is deleted. Events queued by the deletion are
// processed before the base teardown runs.
void ConPantallaVenta::TearDown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w) && w->isVisible())
            w->hide();
    delete ventana;
    QCoreApplication::processEvents();
    ConServidor::TearDown();
}

// The screen sits in a zero-margin column inside a host that is pushed onto the navigator. Each
// call overwrites `ventana` and `pantalla`, so a test that builds twice deletes the window first.
MainLotteryScreen *ConPantallaVenta::crear(const UserModel &u, QSize tam, bool esperar) {
    ventana = new Navegador;
    auto *anfitrion = new Pantalla;
    auto *col = new QVBoxLayout(anfitrion);
    col->setContentsMargins(0, 0, 0, 0);
    pantalla = new MainLotteryScreen(u, anfitrion, reloj);
    pantalla->imprimirBoleto = [](QWidget *, ContextoRecibo, QString, QList<CartItem>, servidor::Json) -> QCoro::Task<> {
        co_return;
    };
    col->addWidget(pantalla);
    ventana->apilar(anfitrion);
    ventana->resize(tam);
    ventana->show();
    if (esperar)
        esperarCargas();
    return pantalla;
}

// Waits for four conditions: draws listed, prize configuration loaded, a server sync recorded, and
// the next-draw text settled. A timeout fails the test but lets it continue.
void ConPantallaVenta::esperarCargas() {
    EXPECT_TRUE(QTest::qWaitFor([this] {
        const EstadoVenta &e = pantalla->estado();
        return !e._sorteosDisponibles.isEmpty() && e._configuracionCargada && e._lastServerSync
            && e._proximoSorteoData.estado != ProximoSorteoTexto::Pendiente;
    }));
}

void ConPantallaVenta::redimensionar(QSize tam) {
    ventana->resize(tam);
    // The window system applies the size; the layouts follow on posted events.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->size() == tam; }));
    // Posted layout events are flushed so child widgets have their new geometry before the test
    // inspects them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ventana->size(), tam);
}

// Visibility is checked against the root, so hidden copies of a button in other layouts are
// skipped. The result is nullptr when no button matches.
QAbstractButton *ConPantallaVenta::boton(const QString &nombre, QWidget *raiz) const {
    QWidget *r = raiz ? raiz : ventana.data();
    for (QAbstractButton *b : r->findChildren<QAbstractButton *>())
        if (b->accessibleName() == nombre && b->isVisibleTo(r))
            return b;
    return nullptr;
}

// A missing button fails the test and reports its name; processing events after the click lets
// queued work run before the caller checks.
void ConPantallaVenta::pulsar(const QString &nombre, QWidget *raiz) {
    QAbstractButton *b = boton(nombre, raiz);
    ASSERT_NE(b, nullptr) << nombre.toStdString();
    b->click();
    QCoreApplication::processEvents();
}

void ConPantallaVenta::teclear(const QStringList &teclas) {
    for (const QString &t : teclas)
        pulsar(t);
}

// Polls the top-level widgets for up to `ms` milliseconds. It returns nullptr if nothing visible
// has that name, or if the match is not a dialog.
QDialog *ConPantallaVenta::dialogo(const QString &nombre, int ms) const {
    QDialog *d = nullptr;
    [[maybe_unused]] const bool hallado = QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == nombre && w->isVisible())
                    return (d = qobject_cast<QDialog *>(w)) != nullptr;
            return false;
        },
        ms);
    return d;
}

bool ConPantallaVenta::hayDialogo(const QString &nombre) const {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nombre && w->isVisible())
            return true;
    return false;
}

// Returns an empty string when the dialog has no title label.
QString ConPantallaVenta::tituloDe(QDialog *d) const {
    auto *l = d->findChild<QLabel *>(QStringLiteral("tituloDialogo"));
    return l ? l->text() : QString();
}

// Returns the message text only while the bar is showing; otherwise it returns an empty string.
QString ConPantallaVenta::mensaje() const {
    return ventana->mensajes()->visibleAhora() ? ventana->mensajes()->texto() : QString();
}

BarraMensajes::Tipo ConPantallaVenta::tipoMensaje() const { return ventana->mensajes()->tipo(); }

// First, every available draw whose selection differs from `sorteos` is toggled, so the chosen set
// matches the request. Then each requested key is toggled off and on again, in the requested
// order.
void ConPantallaVenta::agregarLinea(int numero, double monto, const QStringList &sorteos) {
    for (const SorteoDisponible &s : pantalla->estado()._sorteosDisponibles) {
        const bool elegido = pantalla->estado()._sorteosSeleccionados.contains(s.uniqueKey);
        if (elegido != sorteos.contains(s.uniqueKey))
            pantalla->_alternarSorteo(s.uniqueKey);
    }
    // Keep the asked order of choosing.
    for (const QString &k : sorteos) {
        pantalla->_alternarSorteo(k);
        pantalla->_alternarSorteo(k);
    }
    // The digits always go in as a pair: 42 is entered as 4 then 2, and 7 as 0 then 7.
    pantalla->_handleNumberInput(QStringLiteral("C"));
    pantalla->_handleNumberInput(QString::number(numero / 10));
    pantalla->_handleNumberInput(QString::number(numero % 10));
    pantalla->_elegirMonto(monto);
    pantalla->_addToCart();
}

}  // namespace venta_prueba
