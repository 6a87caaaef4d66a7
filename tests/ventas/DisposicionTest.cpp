// The sale screen's arrangements and green bar forms by window size.
#include "VentaApoyo.h"

#include "ventas/BarraVerde.h"
#include "ventas/CajonLateral.h"
#include "ventas/PanelCarrito.h"
#include "ventas/PanelesVenta.h"

#include <QMouseEvent>

using namespace venta_prueba;
using venta::Disposicion;
using venta::FormaBarra;

// Table-driven cases for elegirDisposicion: width 700 against 699 splits narrow from wide at
// height 800. At width 700, height 1080 stays wide and 1081 turns tall. Paso 2 makes 600x1200
// tall, while 599x1200 at paso 1 is narrow. Width 2500 at height 3000 is tall and 2600 is wide.
// Paso 4 gives Carrito at both sizes tried.
TEST(Disposicion, ArrangementAndBarFormAsATable) {
    struct Caso {
        int ancho, alto, paso;
        Disposicion disposicion;
    };
    const QList<Caso> casos = {
        {699, 800, 1, Disposicion::Estrecha},   {700, 800, 1, Disposicion::Ancha},
        {1080, 1920, 1, Disposicion::Alta},     {700, 1080, 1, Disposicion::Ancha},
        {700, 1081, 1, Disposicion::Alta},      {600, 1200, 2, Disposicion::Alta},
        {599, 1200, 1, Disposicion::Estrecha},  {2500, 3000, 1, Disposicion::Alta},
        {2600, 3000, 1, Disposicion::Ancha},    {1920, 1080, 1, Disposicion::Ancha},
        {400, 800, 4, Disposicion::Carrito},    {1080, 1920, 4, Disposicion::Carrito},
    };
    // Streaming the size into the failure message names the failing row, since the loop has no
    // other label.
    for (const Caso &c : casos)
        EXPECT_EQ(venta::elegirDisposicion(c.ancho, c.alto, c.paso), c.disposicion) << c.ancho << "x" << c.alto;

    // The bar form depends on width alone. The table pins each edge: 599 is Movil, 600 is
    // Escritorio, 601 to 799 are Tableta and 800 is Escritorio again.
    const QList<QPair<int, FormaBarra>> formas = {
        {599, FormaBarra::Movil},   {600, FormaBarra::Escritorio}, {601, FormaBarra::Tableta},
        {650, FormaBarra::Tableta}, {799, FormaBarra::Tableta},    {800, FormaBarra::Escritorio},
    };
    for (const auto &[ancho, forma] : formas)
        EXPECT_EQ(venta::elegirFormaBarra(ancho), forma) << ancho;
}

class DisposicionPantalla : public ConPantallaVenta {};

// A single screen is created and resized through every row in order. Each row therefore also
// checks that switching from the previous size leaves nothing stale behind.
TEST_F(DisposicionPantalla, WindowSizesAsATable) {
    struct Caso {
        QSize tam;
        Disposicion disposicion;
        FormaBarra forma;
        bool cajon;
    };
    const QList<Caso> casos = {
        {{599, 900}, Disposicion::Estrecha, FormaBarra::Movil, true},
        {{650, 900}, Disposicion::Estrecha, FormaBarra::Tableta, true},
        {{699, 900}, Disposicion::Estrecha, FormaBarra::Tableta, true},
        {{700, 900}, Disposicion::Ancha, FormaBarra::Tableta, true},
        {{750, 800}, Disposicion::Ancha, FormaBarra::Tableta, true},
        {{800, 800}, Disposicion::Ancha, FormaBarra::Escritorio, true},
        {{700, 1080}, Disposicion::Ancha, FormaBarra::Tableta, true},
        {{1080, 1920}, Disposicion::Alta, FormaBarra::Tableta, true},
        {{1200, 800}, Disposicion::Ancha, FormaBarra::Escritorio, true},
        {{1201, 800}, Disposicion::Ancha, FormaBarra::Escritorio, false},
        {{2600, 3000}, Disposicion::Ancha, FormaBarra::Escritorio, false},
    };
    crear();
    for (const Caso &c : casos) {
        // Tags every failing expectation in this iteration with the width, because the rows share
        // one test body.
        SCOPED_TRACE(c.tam.width());
        redimensionar(c.tam);
        EXPECT_EQ(pantalla->disposicion(), c.disposicion);
        BarraVerde *barra = actual<BarraVerde>();
        ASSERT_NE(barra, nullptr);
        // The bar must be visible within the screen in every arrangement, not merely exist.
        EXPECT_TRUE(barra->isVisibleTo(pantalla));
        EXPECT_EQ(barra->forma(), c.forma);
        // In this table the drawer exists up to width 1200 and is gone at 1201 and 2600.
        EXPECT_EQ(pantalla->cajon() != nullptr, c.cajon);
        // Both panes in the wide and tall arrangements, one page in the narrow one.
        const bool dosPaneles = c.disposicion != Disposicion::Estrecha;
        // The number pane exists in every row; only the amounts pane comes and goes with the
        // arrangement.
        EXPECT_NE(actual<PanelNumero>(), nullptr);
        EXPECT_EQ(actual<PanelMontos>() != nullptr, dosPaneles);
    }
}

TEST_F(DisposicionPantalla, WideWindowsCentreTheContentAtMost1400Wide) {
    // At 2000 wide the content frame is capped at 1400 and centred: (2000 - 1400) / 2 = 300 on
    // each side.
    crear(vendedor(), {2000, 900});
    const QWidget *barra = actual<BarraVerde>();
    ASSERT_NE(barra, nullptr);
    // Reaches the frame as the bar's third ancestor, so this line depends on the exact widget
    // nesting around the bar.
    const QWidget *marco = barra->parentWidget()->parentWidget()->parentWidget();
    EXPECT_EQ(marco->width(), 1400);
    EXPECT_EQ(marco->x(), 300);
    redimensionar({1200, 900});
    // Below the cap the frame takes the full window width instead of centring.
    EXPECT_EQ(marco->width(), 1200);
}

TEST_F(DisposicionPantalla, TheAmountPageComesBackWhenNarrowedAgain) {
    crear(vendedor(), {650, 900});
    // Picking number 3 and continuing moves to step 2. In the narrow arrangement that step shows
    // only the amounts page.
    pantalla->_handleNumberInput("3");
    pulsar("CONTINUAR");
    EXPECT_EQ(estado()._currentStep, 2);
    EXPECT_NE(actual<PanelMontos>(), nullptr);
    EXPECT_EQ(actual<PanelNumero>(), nullptr);
    // Widening to 900 shows both panes side by side without leaving step 2.
    redimensionar({900, 900});
    EXPECT_NE(actual<PanelMontos>(), nullptr);
    EXPECT_NE(actual<PanelNumero>(), nullptr);
    // Narrowing again returns to the page for the current step (amounts), not to the number page.
    redimensionar({650, 900});
    EXPECT_EQ(actual<PanelNumero>(), nullptr);
    pulsar("ANTERIOR");
    EXPECT_EQ(estado()._currentStep, 1);
    EXPECT_EQ(estado()._selectedNumber, 3);  // going back keeps the number
}

// The cart button's label depends on the bar form: the full total with decimals, the total without
// decimals, or just the word. The 35 is number 10 at 10 on two draws plus number 5 at 5 on three
// draws: 20 + 15.
TEST_F(DisposicionPantalla, CartButtonCountsLinesAndShowsTheTotalByForm) {
    struct Caso {
        QSize tam;
        QString etiqueta;
    };
    const QList<Caso> casos = {{{1024, 768}, "L.35.00"}, {{500, 900}, "L.35"}, {{750, 768}, "Carrito"}};
    crear();
    // With an empty cart there is no cart button at all.
    EXPECT_EQ(boton("Carrito"), nullptr);
    agregarLinea(10, 10, {"A", "B"});
    auto *icono = actual<BarraVerde>()->findChild<IconoCarrito *>();
    // The icon counts cart lines, not draws: one line on two draws gives 1.
    EXPECT_EQ(icono->cuenta(), 1);
    agregarLinea(5, 5, {"A", "B", "C"});
    for (const Caso &c : casos) {
        redimensionar(c.tam);
        auto *carrito = qobject_cast<BotonBarra *>(boton("Carrito"));
        ASSERT_NE(carrito, nullptr) << c.tam.width();
        EXPECT_EQ(carrito->etiqueta(), c.etiqueta);
        // Every bar form keeps the line count at 2, because resizing rebuilds the bar but not the
        // cart.
        EXPECT_EQ(actual<BarraVerde>()->findChild<IconoCarrito *>()->cuenta(), 2);
    }
    pulsar("Carrito");
    // Pressing the cart button switches the screen to the Carrito arrangement with its own panel.
    EXPECT_EQ(pantalla->disposicion(), Disposicion::Carrito);
    EXPECT_NE(actual<PanelCarrito>(), nullptr);
}

TEST_F(DisposicionPantalla, DrawerOpensByADragFromTheLeftEdgeAndEveryEntryClosesIt) {
    crear(vendedor(), {1000, 800});
    CajonLateral *cajon = pantalla->cajon();
    ASSERT_NE(cajon, nullptr);
    EXPECT_FALSE(cajon->abierto());
    QWidget *borde = pantalla->findChild<QWidget *>("bordeCajon");
    ASSERT_NE(borde, nullptr);
    // The press lands 5 pixels from the left edge of the edge strip. The drag then moves right to
    // x 80 before release.
    QTest::mousePress(borde, Qt::LeftButton, {}, {5, 300});
    // The move event is built by hand so that it carries the held left button in its buttons
    // state.
    QMouseEvent mover(QEvent::MouseMove, QPointF(80, 300), borde->mapToGlobal(QPointF(80, 300)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(borde, &mover);
    QTest::mouseRelease(borde, Qt::LeftButton, {}, {80, 300});
    EXPECT_TRUE(cajon->abierto());
    EXPECT_NE(boton("LOTERÍA", cajon), nullptr);
    // Any drawer entry closes the drawer when pressed; DEPORTES is the one tried here.
    pulsar("DEPORTES", cajon);
    EXPECT_FALSE(cajon->abierto());
}

TEST_F(DisposicionPantalla, EveryFormFitsTheNarrowestWindowItIsChosenFor) {
    // The fullest bars: the Master user's, with a cart and a client with a long name.
    crear(master(), {1280, 800});
    // Replaces the client picker with a coroutine that returns a fixed client at once, so pressing
    // Cliente needs no real dialog.
    pantalla->elegirClienteDialogo = [](QWidget *, UserModel) -> QCoro::Task<std::optional<Cliente>> {
        Cliente c;
        c.nombre = "María de los Ángeles Hernández Castellanos";
        co_return c;
    };
    pulsar("Cliente");
    // Two lines of 500 on three draws give a total of 3000, so the total label takes four digits.
    agregarLinea(7, 500, {"A", "B", "C"});
    agregarLinea(8, 500, {"A", "B", "C"});
    const QList<QPair<QSize, FormaBarra>> casos = {
        {{800, 700}, FormaBarra::Escritorio}, {{700, 700}, FormaBarra::Tableta},
        {{601, 700}, FormaBarra::Tableta},    {{360, 700}, FormaBarra::Movil},
    };
    for (const auto &[tam, forma] : casos) {
        redimensionar(tam);
        BarraVerde *barra = actual<BarraVerde>();
        EXPECT_EQ(barra->forma(), forma) << tam.width();
        // Inside the green band's 20 on each side, or the bar is cut off.
        EXPECT_LE(barra->minimumSizeHint().width() + 40, tam.width()) << tam.width();
    }
}
