// The monthly report: its default range and range picker, the table read
// from a report with keys missing, the bar chart and the location cards,
// its failures and its two layouts.
#include "ApoyoReportes.h"

#include "indicadores/PiezasReportes.h"
#include "indicadores/ReporteMensualScreen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>

using namespace reportes_prueba;

namespace {

class ReporteMensual : public ConReportes {
protected:
    // The default width of 1250 is above the 1200 threshold, so screens open in the desktop layout
    // unless told otherwise.
    ReporteMensualScreen *abrirMensual(int ancho = 1250) { return abrir(new ReporteMensualScreen, ancho); }
    // Counts the requests to the monthly report since the last olvidarPeticiones.
    size_t cargas() const { return a("reporte_mensual.php").size(); }
    // A missing item reads as an empty string, so whole rows can be compared even where cells were
    // never set.
    static QStringList fila(QTableWidget *t, int i) {
        QStringList f;
        for (int c = 0; c < t->columnCount(); ++c)
            f << (t->item(i, c) ? t->item(i, c)->text() : QString());
        return f;
    }
    static QStringList cabeceras(QTableWidget *t) {
        QStringList f;
        for (int c = 0; c < t->columnCount(); ++c)
            f << t->horizontalHeaderItem(c)->text();
        return f;
    }
    // Null both when there is no chart view and when the chart has no series, because value(0)
    // yields a null pointer on an empty list.
    static QBarSeries *barras(ReporteMensualScreen *p) {
        QChartView *v = p->grafica();
        return v ? qobject_cast<QBarSeries *>(v->chart()->series().value(0)) : nullptr;
    }
};

}  // namespace

// The range is 28 days including today: start = today − 27. For 2026-12-16 that gives 2026-11-19.
// For 2028-03-01 it counts back through 29 February to 2028-02-03. For 2027-01-10 it crosses the
// year to 2026-12-14.
TEST_F(ReporteMensual, DefaultRangeIsTheTwentyEightDaysEndingToday) {
    const std::pair<QDate, const char *> casos[] = {
        {QDate(2026, 12, 16), "fecha_inicio=2026-11-19&fecha_fin=2026-12-16"},
        {QDate(2028, 3, 1), "fecha_inicio=2028-02-03&fecha_fin=2028-03-01"},
        {QDate(2027, 1, 10), "fecha_inicio=2026-12-14&fecha_fin=2027-01-10"},
    };
    for (const auto &[hoy, consulta] : casos) {
        SCOPED_TRACE(consulta);
        fijarHoy(hoy);
        servidor->olvidarPeticiones();
        auto *p = abrirMensual();
        ASSERT_EQ(cargas(), 1u);
        EXPECT_EQ(a("reporte_mensual.php")[0].consulta, consulta);
        EXPECT_EQ(ReporteMensualScreen::rangoLabel(p->rango()),
                  hoy.addDays(-27).toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" – ") +
                      hoy.toString(QStringLiteral("dd/MM/yy")));
        // Replacing the whole stack lets the next case open a fresh screen under its own date.
        nav->reemplazarTodo(new Pantalla);
    }
}

// The table tolerates bad data. "abc" and missing weeks show 0.00, numeric strings like "2000" are
// parsed, a nameless location gets a blank name, and null weeks give zeros. 500.1666 rounds to
// 500.17. TOTALES is all 0.00 because the reply has no totals.
TEST_F(ReporteMensual, TableRowsCaptionsAndMissingKeys) {
    responderA("reporte_mensual.php", R"({
        "ubicaciones": [
            {"nombre": "Centro", "semanas": {"semana1": {"venta_total": "1500.5"}, "semana2": {"venta_total": "abc"},
                                             "semana4": {}}, "total": 1500.5},
            {"semanas": null},
            {"nombre": "Mall", "semanas": {"semana3": {"venta_total": 2000}}, "total": "2000"}
        ],
        "promedios": {"semana1": 500.1666, "total": "1166.83"},
        "semanas_rango": [{"label": "01/12 - 07/12"}, {}]})");
    auto *p = abrirMensual();
    QTableWidget *t = p->tabla();
    ASSERT_NE(t, nullptr);
    // Absent captions fall back to S2 to S4.
    EXPECT_EQ(cabeceras(t), (QStringList{"UBICACIÓN", "01/12 - 07/12", "S2", "S3", "S4", "TOTAL"}));
    ASSERT_EQ(t->rowCount(), 5);
    EXPECT_EQ(fila(t, 0), (QStringList{"Centro", "1,500.50", "0.00", "0.00", "0.00", "1,500.50"}));
    EXPECT_EQ(fila(t, 1), (QStringList{"", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(fila(t, 2), (QStringList{"Mall", "0.00", "0.00", "2,000.00", "0.00", "2,000.00"}));
    EXPECT_EQ(fila(t, 3), (QStringList{"PROMEDIO", "500.17", "0.00", "0.00", "0.00", "1,166.83"}));
    EXPECT_EQ(fila(t, 4), (QStringList{"TOTALES", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    // The total column is blue, and the TOTALES row is bold.
    EXPECT_EQ(t->item(0, 5)->foreground().color(), QColor(0x15, 0x65, 0xC0));
    EXPECT_TRUE(t->item(4, 1)->font().bold());

    // The cards repeat each location's weeks and total.
    const auto cards = p->contenido()->findChildren<QFrame *>(QStringLiteral("tarjetaUbicacion"));
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->findChild<QLabel *>(QStringLiteral("Sem 1"))->text(), QStringLiteral("L 1,500.50"));
    EXPECT_EQ(cards[1]->findChild<QLabel *>(QStringLiteral("Sem 4"))->text(), QStringLiteral("L 0.00"));
    EXPECT_EQ(cards[2]->findChild<QLabel *>(QStringLiteral("Total mes"))->text(), QStringLiteral("L 2,000.00"));
    EXPECT_TRUE(textos(p->contenido()).contains(QStringLiteral("VENTAS TOTALES — 19/11/26 – 16/12/26")));

    // Nothing at all: only the two summary rows, no chart, no cards.
    responderA("reporte_mensual.php", "{}");
    p->botonActualizar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cargas() == 2 && !p->cargando(); }, 5000));
    t = p->tabla();
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(fila(t, 0).first(), QStringLiteral("PROMEDIO"));
    EXPECT_EQ(fila(t, 1).first(), QStringLiteral("TOTALES"));
    EXPECT_EQ(cabeceras(t), (QStringList{"UBICACIÓN", "S1", "S2", "S3", "S4", "TOTAL"}));
    EXPECT_EQ(p->grafica(), nullptr);
    EXPECT_TRUE(p->contenido()->findChildren<QFrame *>(QStringLiteral("tarjetaUbicacion")).isEmpty());
}

// One bar set per week, S1 to S4, in fixed colours. Each set holds one value per location. "10"
// parses, "x" and absent weeks give 0, so only week 1 of the first location carries amounts.
TEST_F(ReporteMensual, BarSetsPerWeekAndCutNamesOnTheAxis) {
    responderA("reporte_mensual.php", R"({"ubicaciones": [
        {"nombre": "Ocho1234", "semanas": {"semana1": {"venta_total": 48700}, "semana2": {"venta_total": "10"},
                                           "semana3": {"venta_total": 3}, "semana4": {"venta_total": "x"}}},
        {"nombre": "Nueve1234"},
        {"nombre": "Nueve1234 B"},
        {}]})");
    auto *p = abrirMensual();
    QBarSeries *s = barras(p);
    ASSERT_NE(s, nullptr);
    const QList<QColor> colores = {QColor(0x15, 0x65, 0xC0), QColor(0xFF, 0x98, 0x00), QColor(0x2E, 0x7D, 0x32),
                                   QColor(0x6A, 0x1B, 0x9A)};
    const QList<QList<double>> alturas = {{48700, 0, 0, 0}, {10, 0, 0, 0}, {3, 0, 0, 0}, {0, 0, 0, 0}};
    ASSERT_EQ(s->count(), 4);
    for (int k = 0; k < 4; ++k) {
        QBarSet *b = s->barSets()[k];
        EXPECT_EQ(b->label(), QStringLiteral("S") + QString::number(k + 1));
        EXPECT_EQ(b->color(), colores[k]);
        ASSERT_EQ(b->count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b->at(i), alturas[k][i]) << k << "," << i;
    }
    // Hovering a bar names the location, the week and the amount, in the week's colour.
    emit s->hovered(true, 0, s->barSets()[2]);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Ocho1234<br>Semana 3<br>L 3.00"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("#2e7d32")));
    emit s->hovered(false, 0, s->barSets()[2]);
    QChart *g = p->grafica()->chart();
    auto *x = qobject_cast<QBarCategoryAxis *>(g->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    QStringList nombres;
    // Category labels may carry markup, so sinMarcas strips it before the names are compared.
    for (const QString &c : x->categories())
        nombres << piezasReportes::sinMarcas(c);
    // Eight characters stay whole; longer names are cut to eight, even where two then read alike.
    EXPECT_EQ(nombres, (QStringList{"Ocho1234", "Nueve123", "Nueve123", ""}));
    auto *y = qobject_cast<QCategoryAxis *>(g->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    // The vertical axis labels in thousands and reaches at least the tallest bar, so 48700 shows
    // up as 49k or 50k.
    EXPECT_TRUE(piezasReportes::etiquetas(y).contains(QStringLiteral("50k")) ||
                piezasReportes::etiquetas(y).contains(QStringLiteral("49k")));
    EXPECT_GE(y->max(), 48700);
}

// The picker offers dates from 2024-01-01 to 2026-12-17 and starts on the default range. A 7-day
// choice is sent as chosen, not stretched to 28 days, yet the table keeps four week columns.
TEST_F(ReporteMensual, RangePickerSendsTheChosenRangeUnchanged) {
    auto *p = abrirMensual();
    p->botonRango()->click();
    QCalendarWidget *desde = esperarCalendario(QStringLiteral("desde"));
    QCalendarWidget *hasta = esperarCalendario(QStringLiteral("hasta"));
    ASSERT_TRUE(desde && hasta);
    QWidget *dlg = desde->window();
    auto *ayuda = dlg->findChild<QLabel *>(QStringLiteral("ayuda"));
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->text(), QStringLiteral("Selecciona 28 días (4 semanas)"));
    EXPECT_EQ(desde->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(hasta->maximumDate(), QDate(2026, 12, 17));
    EXPECT_EQ(desde->selectedDate(), QDate(2026, 11, 19));
    EXPECT_EQ(hasta->selectedDate(), QDate(2026, 12, 16));
    desde->setSelectedDate(QDate(2026, 12, 10));
    hasta->setSelectedDate(QDate(2026, 12, 16));
    // true accepts the dialog and triggers the second load. The later false cancels it, so the
    // count stays at 2 once things settle.
    cerrarDialogoDe(desde, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cargas() == 2 && !p->cargando(); }, 5000));
    EXPECT_EQ(a("reporte_mensual.php")[1].consulta, "fecha_inicio=2026-12-10&fecha_fin=2026-12-16");
    EXPECT_EQ(p->botonRango()->text(), QStringLiteral("10/12/26 – 16/12/26"));
    // Still four week columns.
    EXPECT_EQ(p->tabla()->columnCount(), 6);

    p->botonRango()->click();
    desde = esperarCalendario(QStringLiteral("desde"));
    ASSERT_NE(desde, nullptr);
    cerrarDialogoDe(desde, false);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(cargas(), 2u);
}

// A JSON array where an object is expected counts as a failure. An error bar starting "Error: "
// appears, loading stops and "Sin datos" is shown.
TEST_F(ReporteMensual, FailuresKeepWhatWasShown) {
    // A first load that fails: "Sin datos" and the red bar.
    responderA("reporte_mensual.php", "[1, 2]");
    auto *p = new ReporteMensualScreen;
    mostrar(p);
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(p->cargando());
    EXPECT_TRUE(textos(p).contains(QStringLiteral("Sin datos")));

    // A later failure leaves the last report in place.
    servidor->olvidarPeticiones();
    responderA("reporte_mensual.php", R"({"ubicaciones": [{"nombre": "Centro", "total": 5}]})");
    p->botonActualizar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->tabla() != nullptr && !p->cargando(); }, 5000));
    // Hiding the bar first means the next wait sees only the HTTP 500 failure. After it, the last
    // good table with "Centro" remains.
    barra()->ocultar();
    responderA("reporte_mensual.php", "<html></html>", 500);
    p->botonActualizar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    ASSERT_NE(p->tabla(), nullptr);
    EXPECT_EQ(p->tabla()->item(0, 0)->text(), QStringLiteral("Centro"));
    EXPECT_FALSE(p->cargando());
}

// retener holds the first reply until abrir. The second load is answered and shown first. The late
// "Viejo" reply must then neither replace "Nuevo" nor leave the screen loading.
TEST_F(ReporteMensual, OnlyTheLoadStartedLastIsShown) {
    // The first load is answered only after the second one has been shown.
    auto tarde = retener("reporte_mensual.php", R"({"ubicaciones": [{"nombre": "Viejo"}]})");
    auto *p = new ReporteMensualScreen;
    mostrar(p);
    ASSERT_TRUE(esperarRetenidas(*tarde));
    responderA("reporte_mensual.php", R"({"ubicaciones": [{"nombre": "Nuevo"}]})");
    p->botonActualizar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->tabla() != nullptr; }, 5000));
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    ASSERT_NE(p->tabla(), nullptr);
    EXPECT_EQ(p->tabla()->item(0, 0)->text(), QStringLiteral("Nuevo"));
    EXPECT_FALSE(p->cargando());
}

// At 1201 the refresh button shows and the range button holds exactly the range label. At 1200 the
// button hides and the label only has to start the text. Every control keeps an accessible name in
// both layouts.
TEST_F(ReporteMensual, LayoutSwitchesAbove1200AndEveryControlIsNamed) {
    auto *p = abrirMensual(1201);
    EXPECT_TRUE(p->escritorio());
    EXPECT_TRUE(p->botonActualizar()->isVisible());
    EXPECT_EQ(p->botonRango()->text(), QStringLiteral("19/11/26 – 16/12/26"));
    EXPECT_EQ(apoyo::sinNombreAccesible(nav.get()), QStringList());
    ASSERT_TRUE(redimensionar(nav.get(), 1200, 900));
    EXPECT_FALSE(p->escritorio());
    EXPECT_FALSE(p->botonActualizar()->isVisible());
    EXPECT_TRUE(p->botonRango()->text().startsWith(QStringLiteral("19/11/26 – 16/12/26")));
    EXPECT_EQ(apoyo::sinNombreAccesible(nav.get()), QStringList());
}
