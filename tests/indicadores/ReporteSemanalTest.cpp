// The weekly report: its range rules, what it reads off the report into the
// summary, the day cards and the chart, its loads and failures, and the
// cash balance card with its withdrawals.
#include "ApoyoReportes.h"

#include "indicadores/PiezasReportes.h"
#include "indicadores/ReporteSemanalScreen.h"
#include "servidor/Desenlace.h"
#include "widgets/ConfirmacionDialog.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplineSeries>
#include <QToolButton>
#include <QToolTip>

using namespace reportes_prueba;

namespace {

// Short form so the date tables in the range tests read as one row per case.
QDate d(int y, int m, int dia) { return QDate(y, m, dia); }

// A report with the given days (date text and sales) and goal; the rest as the server sends it.
std::string reporteCon(const std::vector<std::pair<std::string, std::string>> &dias, const std::string &meta,
                       const std::string &logro = "50", const std::string &saldo = "100",
                       const std::string &retiros = "[]") {
    // Builds the report reply as raw JSON text. Each day's sale is pasted in unquoted, so a caller
    // can pass a number, a quoted string such as "\"3000.5\"", or a value out of range such as
    // -1e308.
    std::string registros;
    for (const auto &[fecha, venta] : dias) {
        // A comma goes only between records, so an empty list gives "registros": [], the case for
        // the no-records branch.
        if (!registros.empty())
            registros += ",";
        // Every record has efectivo_cajero 100 and transferencia 0. With a sale of 500 the day's
        // Balance del Día is L 400.00; with a sale of 50 it is L -50.00, as the no-goal test
        // checks.
        registros += R"({"fecha": ")" + fecha + R"(", "venta_total_caja": )" + venta +
                      R"(, "transferencia": 0, "efectivo_cajero": 100, "entregas_saldo": 0})";
    }
    // Only meta, saldo_disponible, logro_porcentaje and retiros vary. The other totals are fixed,
    // and retiros is pasted in as a raw JSON array.
    return R"({"ubicacion_nombre": "Norte", "meta": )" + meta + R"(, "registros": [)" + registros +
           R"(], "totales": {"venta_total_caja": 1, "efectivo_cajero": 2, "total_retiros": 3, "saldo_disponible": )" + saldo +
           R"(, "dias_registrados": 2, "logro_porcentaje": )" + logro + R"(}, "retiros": )" + retiros + "}";
}

// Fixture helpers that reach into the weekly screen's widgets by object name, so each test reads
// the shown text rather than internal state.
class ReporteSemanal : public ConReportes {
protected:
    // Opens the screen for user "admin" with id 4, the usuario_id later seen in the withdrawal
    // body. The default width of 1250 is above the 1200 switch, so the wide layout is used unless
    // a test passes less.
    ReporteSemanalScreen *abrirSemanal(int ancho = 1250) { return abrir(new ReporteSemanalScreen(usuarioDe("admin", 4)), ancho); }
    // Each summary value label is named after its row's caption, so the caption text is the lookup
    // key. The result is null when the row is not built, as with the goal rows when meta is 0.
    QLabel *valor(ReporteSemanalScreen *p, const QString &fila) const {
        return p->contenido()->findChild<QLabel *>(fila);
    }
    // Reads the colour as the first '#' in the stylesheet plus the six hex digits after it. With
    // no '#' it returns an invalid QColor, which compares unequal to every expected colour.
    static QColor colorDe(const QLabel *l) {
        const QString s = l->styleSheet();
        const int i = s.indexOf(QLatin1Char('#'));
        return i < 0 ? QColor() : QColor(s.mid(i, 7));
    }
    // Null when the screen built no chart, which the no-records case relies on.
    QChart *chart(ReporteSemanalScreen *p) const {
        QChartView *v = p->grafica();
        return v ? v->chart() : nullptr;
    }
    // Finds a series by its display name. qobject_cast yields null when that name belongs to a
    // series of another type, so a non-null result also checks the type.
    template<typename S>
    static S *serie(QChart *g, const QString &nombre) {
        for (QAbstractSeries *s : g->series())
            if (s->name() == nombre)
                return qobject_cast<S *>(s);
        return nullptr;
    }
    // Bottom maps to the horizontal axes and any other alignment to the vertical ones. Only the
    // first axis is taken, and it is null unless it is a QCategoryAxis.
    static QCategoryAxis *eje(QChart *g, Qt::Alignment a) {
        const auto ejes = g->axes(a == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
        return ejes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(ejes.first());
    }
    // Opens the withdrawal dialog and answers it.
    QDialog *dialogoRetiro(ReporteSemanalScreen *p) {
        // Calls the screen's slot directly instead of clicking its button, then waits for the
        // dialog by its object name.
        p->_mostrarDialogRetiro();
        return esperarDialogo(QStringLiteral("RetiroSaldoDialog"));
    }
    // ASSERT_NE inside a void helper returns only from this helper; the calling test goes on after
    // recording the failure.
    static void pulsar(QWidget *raiz, const QString &nombre) {
        auto *b = porNombre<QPushButton>(raiz, nombre);
        ASSERT_NE(b, nullptr) << nombre.toStdString();
        b->click();
    }
    // Count of report requests so far. Tests compare it before and after an action to tell whether
    // the screen reloaded.
    size_t reportes() const { return a("reporte_semanal.php").size(); }
};

}  // namespace

// The default range is the Monday-to-Sunday week holding the given day. The last case, 1 January
// 2027, lies in the week from 28 December 2026 to 3 January 2027, so the range crosses the year.
TEST(RangoSemanal, DefaultWeekAndPicksCompareDays) {
    struct Caso {
        QDate hoy, desde, hasta;
    };
    const Caso semanas[] = {
        {d(2026, 12, 14), d(2026, 12, 14), d(2026, 12, 20)},  // Monday: today to next Sunday
        {d(2026, 12, 16), d(2026, 12, 14), d(2026, 12, 20)},
        {d(2026, 12, 20), d(2026, 12, 14), d(2026, 12, 20)},  // Sunday: six days back to today
        {d(2027, 1, 1), d(2026, 12, 28), d(2027, 1, 3)},
    };
    // The streamed day names the failing case.
    for (const Caso &c : semanas)
        EXPECT_EQ(ReporteSemanalScreen::rangoPorDefecto(c.hoy), (RangoFechas{c.desde, c.hasta})) << c.hoy.toString().toStdString();

    // ajustarRango moves only the chosen bound, unless the new day passes the other bound. Then
    // the other bound is set six days away, keeping a seven-day span, as the first two cases show.
    const RangoFechas semana{d(2026, 12, 14), d(2026, 12, 20)};
    struct Eleccion {
        QDate dia;
        bool inicio;
        RangoFechas queda;
    };
    const Eleccion elecciones[] = {
        {d(2026, 12, 21), true, {d(2026, 12, 21), d(2026, 12, 27)}},   // first after the last
        {d(2026, 12, 13), false, {d(2026, 12, 7), d(2026, 12, 13)}},   // last before the first
        {d(2026, 12, 20), true, {d(2026, 12, 20), d(2026, 12, 20)}},   // first on the last day: a one-day range
        {d(2026, 12, 14), false, {d(2026, 12, 14), d(2026, 12, 14)}},  // last on the first day: nothing moves back
        {d(2026, 12, 1), true, {d(2026, 12, 1), d(2026, 12, 20)}},     // a longer range is allowed
        {d(2026, 12, 16), false, {d(2026, 12, 14), d(2026, 12, 16)}},
    };
    for (const Eleccion &e : elecciones)
        EXPECT_EQ(ReporteSemanalScreen::ajustarRango(semana, e.dia, e.inicio), e.queda) << e.dia.toString().toStdString();

    // The pickers reach 1 January 2030, or the default week's Sunday when that is later.
    EXPECT_EQ(ReporteSemanalScreen::ultimoDiaElegible(d(2026, 12, 16)), d(2030, 1, 1));
    // 31 December 2029's default week ends on 6 January 2030. That is later than the fixed 1
    // January 2030 limit, so the later day wins.
    EXPECT_EQ(ReporteSemanalScreen::ultimoDiaElegible(d(2029, 12, 31)), d(2030, 1, 6));
}

// Bands from the cases: 100 and above is verde, 70 up to just under 100 is naranja, below 70 is
// rojo. Zero and negative percentages are rojo too.
TEST(RangoSemanal, AchievementColoursAtTheirBoundaries) {
    const QColor verde(0x2E, 0x7D, 0x32), naranja(0xEF, 0x6C, 0x00), rojo(0xC6, 0x28, 0x28);
    const std::pair<double, QColor> casos[] = {{150, verde}, {100, verde}, {99.99, naranja}, {70, naranja},
                                               {69.99, rojo}, {0, rojo},    {-5, rojo}};
    for (const auto &[p, color] : casos)
        EXPECT_EQ(ReporteSemanalScreen::coloresLogro(p).texto, color) << p;
    // Each band also has a background colour, checked here at one value per band.
    EXPECT_EQ(ReporteSemanalScreen::coloresLogro(100).fondo, QColor(0xC8, 0xE6, 0xC9));
    EXPECT_EQ(ReporteSemanalScreen::coloresLogro(70).fondo, QColor(0xFF, 0xE0, 0xB2));
    EXPECT_EQ(ReporteSemanalScreen::coloresLogro(1).fondo, QColor(0xFF, 0xCD, 0xD2));

    // A date-time still gets its day title, so only the leading date is read. Text that is not a
    // date is returned unchanged, and empty stays empty.
    const std::pair<const char *, const char *> titulos[] = {
        {"2026-12-13", "Dom 13/12"}, {"2026-12-14", "Lun 14/12"}, {"2026-12-19", "Sáb 19/12"},
        {"2026-12-16 08:30:00", "Mié 16/12"}, {"ayer", "ayer"}, {"", ""}};
    for (const auto &[fecha, titulo] : titulos)
        EXPECT_EQ(ReporteSemanalScreen::tituloDia(QString::fromUtf8(fecha)), QString::fromUtf8(titulo));

    // At 1000 and above the value is divided by 1000 and rounded: 12600 gives 13k, 48700 gives
    // 49k. 999.6 is below 1000 before rounding, so it becomes "1000" without the k.
    const std::pair<double, const char *> abreviados[] = {{12600, "13k"}, {1000, "1k"}, {999.6, "1000"},
                                                          {850, "850"},   {0, "0"},     {48700, "49k"}};
    for (const auto &[v, texto] : abreviados)
        EXPECT_EQ(piezasReportes::abrevY(v), QString::fromLatin1(texto)) << v;
}

// Uses the fixture's default replies: the active-locations list, whose first location has id 1,
// and that location's report.
TEST_F(ReporteSemanal, LoadsTheFirstActiveLocationForTheCurrentWeek) {
    auto *p = abrirSemanal();
    // Exactly one location request and one report request are made on opening; neither is
    // repeated.
    ASSERT_EQ(a("ubicaciones_crud.php").size(), 1u);
    EXPECT_EQ(a("ubicaciones_crud.php")[0].consulta, "action=listar_activas");
    ASSERT_EQ(reportes(), 1u);
    // The query carries the first location's id and the default week for the test's day, 14 to 20
    // December 2026.
    EXPECT_EQ(a("reporte_semanal.php")[0].consulta, "ubicacion_id=1&fecha_inicio=2026-12-14&fecha_fin=2026-12-20");
    // The selector holds three entries from the default location reply.
    EXPECT_EQ(p->selectorUbicacion()->count(), 3);
    EXPECT_EQ(p->botonDesde()->text(), QStringLiteral("Desde\n14/12/2026"));

    // The summary, as the server sent it; the goal's rows since it is above 0.
    const std::pair<const char *, const char *> filas[] = {
        {"Venta Total", "L 55,900.75"},     {"Transferencia", "L 9,350.00"}, {"Efectivo Cajero", "L 46,550.75"},
        {"Meta", "L 150,000.00"},           {"Logro", "37.3%"},              {"Promedio Diario", "L 18,633.58"},
        {"Días registrados", "3"},          {"Efectivo acumulado", "L 46,550.75"},
        {"Total retiros", "L 20,000.00"},   {"Saldo disponible", "L 26,550.75"}};
    // Every row must exist and show its figure with the currency prefix and thousands separators.
    for (const auto &[fila, texto] : filas) {
        QLabel *l = valor(p, QString::fromUtf8(fila));
        ASSERT_NE(l, nullptr) << fila;
        EXPECT_EQ(l->text(), QString::fromUtf8(texto)) << fila;
    }
    // A logro of 37.3% is below 70, so the value is drawn in the rojo text colour.
    EXPECT_EQ(colorDe(valor(p, QStringLiteral("Logro"))), QColor(0xC6, 0x28, 0x28));

    // One collapsed card per day, in reply order; a card opens onto its rows.
    const auto cabezas = p->contenido()->findChildren<QToolButton *>(QStringLiteral("cabezaDia"));
    ASSERT_EQ(cabezas.size(), 3);
    EXPECT_EQ(cabezas[0]->accessibleName(), QStringLiteral("Vie 11/12"));
    EXPECT_EQ(cabezas[2]->accessibleDescription(), QStringLiteral("Venta: L 22,150.75"));
    // The detail is a sibling of the header under the same parent and stays hidden until the
    // header is clicked.
    QWidget *detalle = cabezas[2]->parentWidget()->findChild<QWidget *>(QStringLiteral("detalleDia"));
    EXPECT_FALSE(detalle->isVisibleTo(p));
    // Clicking the header toggles its detail open.
    cabezas[2]->click();
    EXPECT_TRUE(detalle->isVisibleTo(p));
    EXPECT_EQ(detalle->findChild<QLabel *>(QStringLiteral("Saldo Anterior"))->text(), QStringLiteral("L 120.50"));
    EXPECT_EQ(detalle->findChild<QLabel *>(QStringLiteral("Balance del Día"))->text(), QStringLiteral("L 4,100.00"));
    // The detail has no Inventario Inicio row.
    EXPECT_EQ(detalle->findChild<QLabel *>(QStringLiteral("Inventario Inicio")), nullptr);
}

TEST_F(ReporteSemanal, ChartSeriesAndAxesComeFromTheRecords) {
    // The second day's date "x" cannot be read, and the third sale arrives as a JSON string. Both
    // still become chart points.
    responderA("reporte_semanal.php",
               reporteCon({{"2026-12-14", "12600"}, {"x", "850"}, {"2026-12-16", "\"3000.5\""}}, "14000", "69.99"));
    auto *p = abrirSemanal();
    QChart *g = chart(p);
    ASSERT_NE(g, nullptr);
    auto *venta = serie<QSplineSeries>(g, QStringLiteral("Venta"));
    ASSERT_NE(venta, nullptr);
    // X is the record's position in the reply (0, 1, 2), not its date, so the unreadable day keeps
    // its slot.
    EXPECT_EQ(venta->points(), (QList<QPointF>{{0, 12600}, {1, 850}, {2, 3000.5}}));
    EXPECT_EQ(venta->pen().color(), QColor(0x15, 0x65, 0xC0));
    EXPECT_DOUBLE_EQ(venta->pen().widthF(), 2.5);
    EXPECT_TRUE(venta->pointsVisible());
    // The area's upper edge follows the sale points, with a nearly transparent fill at about 0.08
    // alpha.
    auto *area = serie<QAreaSeries>(g, QStringLiteral("Área venta"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->upperSeries()->points(), venta->points());
    EXPECT_NEAR(area->brush().color().alphaF(), 0.08, 0.01);
    // The goal line: a seventh of the weekly goal on every day, dashed, no points.
    auto *meta = serie<QLineSeries>(g, QStringLiteral("Meta diaria"));
    // 14000 divided by 7 gives 2000 on every day.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->points(), (QList<QPointF>{{0, 2000}, {1, 2000}, {2, 2000}}));
    EXPECT_EQ(meta->pen().style(), Qt::CustomDashLine);
    EXPECT_DOUBLE_EQ(meta->pen().widthF(), 2);
    EXPECT_FALSE(meta->pointsVisible());
    // The spline is drawn over the area.
    EXPECT_EQ(g->series().last(), venta);

    // The bottom axis spans the record indices 0 to 2, with no vertical grid lines.
    QCategoryAxis *x = eje(g, Qt::AlignBottom);
    ASSERT_NE(x, nullptr);
    // The unreadable day gets an empty axis label, while its card keeps the raw text.
    EXPECT_EQ(piezasReportes::etiquetas(x), (QStringList{"14/12", "", "16/12"}));
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), 2);
    EXPECT_FALSE(x->isGridLineVisible());
    QCategoryAxis *y = eje(g, Qt::AlignLeft);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->isGridLineVisible());
    // Y labels use abrevY, so the first is "0" and every later tick ends in k.
    const QStringList ey = piezasReportes::etiquetas(y);
    EXPECT_EQ(ey.first(), QStringLiteral("0"));
    for (const QString &e : ey.mid(1))
        EXPECT_TRUE(e.endsWith(QLatin1Char('k'))) << e.toStdString();
    // The top of the axis reaches at least the highest sale, 12600.
    EXPECT_GE(y->max(), 12600);

    // Badge in the chart header with the goal, red at 69.99 shown as 70.0%.
    auto *insignia = p->contenido()->findChild<QLabel *>(QStringLiteral("insigniaLogro"));
    // The badge prints one decimal, so 69.99 reads 70.0%. Its colour still comes from the
    // unrounded 69.99, which is below 70, hence rojo.
    ASSERT_NE(insignia, nullptr);
    EXPECT_EQ(insignia->text(), QStringLiteral("Logro: 70.0%"));
    EXPECT_EQ(colorDe(insignia), QColor(0xC6, 0x28, 0x28));
    // Hovering a point shows each series' value at that day, in its colour.
    emit venta->hovered(QPointF(1.2, 900), true);
    // A hover at x 1.2 lands on day 1, so the tooltip shows that day's sale of 850 and the goal of
    // 2000. The spline's colour appears in lowercase hex.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    const QString ayuda = QToolTip::text();
    EXPECT_TRUE(ayuda.contains(QStringLiteral("Venta<br>L 850.00"))) << ayuda.toStdString();
    EXPECT_TRUE(ayuda.contains(QStringLiteral("Meta<br>L 2,000.00"))) << ayuda.toStdString();
    EXPECT_TRUE(ayuda.contains(QStringLiteral("#1565c0")));
    // A hover with the state false hides the tooltip.
    emit meta->hovered(QPointF(1, 2000), false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // The unreadable day keeps its raw text as the card title.
    EXPECT_NE(porNombre<QToolButton>(p->contenido(), QStringLiteral("x")), nullptr);
}

TEST_F(ReporteSemanal, WithoutGoalOrRecordsTheGoalPartsAndChartGo) {
    // No goal: no goal rows, no badge, no goal series; one record spans one point.
    responderA("reporte_semanal.php", reporteCon({{"2026-12-14", "500"}}, "0", "0", "-0.01"));
    // meta "0" removes every goal part: the summary rows, the badge, the legend text and the
    // series. A single record gives a one-label axis.
    auto *p = abrirSemanal();
    EXPECT_EQ(valor(p, QStringLiteral("Meta")), nullptr);
    EXPECT_EQ(valor(p, QStringLiteral("Logro")), nullptr);
    EXPECT_EQ(p->contenido()->findChild<QLabel *>(QStringLiteral("insigniaLogro")), nullptr);
    EXPECT_FALSE(textos(p->contenido()).contains(QStringLiteral("Meta diaria")));
    QChart *g = chart(p);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(serie<QLineSeries>(g, QStringLiteral("Meta diaria")), nullptr);
    EXPECT_EQ(piezasReportes::etiquetas(eje(g, Qt::AlignBottom)), QStringList{"14/12"});
    // A balance one cent below zero is red; the day's own balance too when cash exceeds sales.
    EXPECT_EQ(colorDe(valor(p, QStringLiteral("Saldo disponible"))), QColor(0xD3, 0x2F, 0x2F));
    // The day row exists even while its card is collapsed, so findChild reaches it without a
    // click.
    auto *balance = p->contenido()->findChild<QLabel *>(QStringLiteral("Balance del Día"));
    // 500 in sales minus the fixed 100 in cash gives L 400.00.
    EXPECT_EQ(balance->text(), QStringLiteral("L 400.00"));

    // A zero balance is verde, so only values below zero turn to the red colour.
    responderA("reporte_semanal.php", reporteCon({{"2026-12-14", "50"}}, "0", "0", "0"));
    // Reloads through the slot. The wait needs both a new request and the loading flag cleared,
    // because the reply arrives asynchronously.
    p->_cargarReporte();
    // The count must reach 2 so the checks that follow see the new report, not the first one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 2 && !p->cargando(); }, 5000));
    EXPECT_EQ(colorDe(valor(p, QStringLiteral("Saldo disponible"))), QColor(0x2E, 0x7D, 0x32));
    balance = p->contenido()->findChild<QLabel *>(QStringLiteral("Balance del Día"));
    EXPECT_EQ(balance->text(), QStringLiteral("L -50.00"));
    EXPECT_EQ(colorDe(balance), QColor(0xD3, 0x2F, 0x2F));

    // No records: no chart and the grey sentence; no withdrawals: no caption.
    responderA("reporte_semanal.php", reporteCon({}, "100"));
    // An empty records list drops the chart and shows the grey sentence. The caption for the
    // withdrawals list is also left out, since the retiros list is empty.
    p->_cargarReporte();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 3 && !p->cargando(); }, 5000));
    // grafica() is null when no chart was built.
    EXPECT_EQ(p->grafica(), nullptr);
    const QStringList t = textos(p->contenido());
    EXPECT_TRUE(t.contains(QStringLiteral("No hay registros en este rango de fechas")));
    EXPECT_FALSE(t.contains(QStringLiteral("Retiros registrados")));
}

// Changing either date bound sends a new report request with the adjusted range.
TEST_F(ReporteSemanal, PickingDaysReloadsAndAFailureKeepsTheReport) {
    auto *p = abrirSemanal();
    // The end button opens a calendar that preselects the current end, 20 December.
    p->botonHasta()->click();
    QCalendarWidget *c = esperarCalendario();
    ASSERT_NE(c, nullptr);
    // The calendar's earliest day is 1 January 2024 and its latest is the ultimoDiaElegible value
    // for the test's day.
    EXPECT_EQ(c->minimumDate(), d(2024, 1, 1));
    EXPECT_EQ(c->maximumDate(), d(2030, 1, 1));
    EXPECT_EQ(c->selectedDate(), d(2026, 12, 20));
    // Choosing the range's first day as its end leaves a one-day range from 14 to 14, as
    // ajustarRango gives.
    c->setSelectedDate(d(2026, 12, 14));
    // Accepting the calendar applies the day and triggers the reload.
    cerrarDialogoDe(c, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 2 && !p->cargando(); }, 5000));
    EXPECT_EQ(a("reporte_semanal.php")[1].consulta, "ubicacion_id=1&fecha_inicio=2026-12-14&fecha_fin=2026-12-14");

    // Cancelling changes nothing.
    p->botonDesde()->click();
    c = esperarCalendario();
    ASSERT_NE(c, nullptr);
    // A rejected calendar sends no request.
    cerrarDialogoDe(c, false);
    // The report count stays 2 once everything settles.
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(reportes(), 2u);

    // Another location; then a reply that is not a report keeps the last one with a red bar.
    responderA("reporte_semanal.php", "<html>500</html>", 500);
    // setCurrentIndex alone does not emit activated, so the test emits it to start the load the
    // way a user's pick would.
    p->selectorUbicacion()->setCurrentIndex(2);
    // Index 2 holds the location with id 3, and the range picked earlier is kept in the query.
    emit p->selectorUbicacion()->activated(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: "))) << barra()->texto().toStdString();
    // The third request carries the new location id and the earlier one-day range.
    EXPECT_EQ(a("reporte_semanal.php")[2].consulta, "ubicacion_id=3&fecha_inicio=2026-12-14&fecha_fin=2026-12-14");
    EXPECT_FALSE(p->cargando());
    // After the failure the previous report stays shown and the loading flag is cleared, so the
    // screen is usable again.
    ASSERT_TRUE(p->reporte().has_value());
    EXPECT_EQ(p->reporte()->ubicacionNombre, QStringLiteral("Tavendra Centro"));
    EXPECT_EQ(valor(p, QStringLiteral("Venta Total"))->text(), QStringLiteral("L 55,900.75"));
}

// A figure whole cents cannot hold fails the load like any reply that is not
// a report: the last report stays, and no figure made of it shows.
TEST_F(ReporteSemanal, AFigureOutOfRangeFailsTheLoad) {
    // The first location's report must be shown before any failing load.
    auto *p = abrirSemanal();
    ASSERT_TRUE(p->reporte().has_value());
    // Each reply carries one figure that cannot be held in whole cents, first a sale and then the
    // balance. The bar names the field and the value as read.
    const std::pair<std::string, QString> casos[] = {
        {reporteCon({{"2026-12-14", "-1e308"}}, "1000"),
         QStringLiteral("Error: RangeError: \"venta_total_caja\" no cabe en centavos: -1e+308")},
        {reporteCon({{"2026-12-14", "100"}}, "1000", "50", R"("-inf")"),
         QStringLiteral("Error: RangeError: \"saldo_disponible\" no cabe en centavos: -inf")},
    };
    // Each case selects the next selector index, so every pass triggers its own load.
    int ubicacion = 1;
    for (const auto &[respuesta, mensaje] : casos) {
        SCOPED_TRACE(mensaje.toStdString());
        responderA("reporte_semanal.php", respuesta);
        p->selectorUbicacion()->setCurrentIndex(ubicacion);
        // Emitting activated starts the load, as in the location test above.
        emit p->selectorUbicacion()->activated(ubicacion++);
        EXPECT_TRUE(esperarBarra(mensaje)) << barra()->texto().toStdString();
        EXPECT_FALSE(p->cargando());
        EXPECT_EQ(p->reporte()->ubicacionNombre, QStringLiteral("Tavendra Centro"));
        EXPECT_EQ(valor(p, QStringLiteral("Venta Total"))->text(), QStringLiteral("L 55,900.75"));
        // No label anywhere on the screen may show the text of the rejected figure, in either
        // fragment searched for.
        for (const QLabel *l : p->findChildren<QLabel *>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("2,233,720")) || l->text().contains(QStringLiteral("e+")))
                << l->text().toStdString();
    }
}

TEST_F(ReporteSemanal, OnlyTheLoadStartedLastIsShown) {
    // The first load is answered only after the second one has been shown.
    auto tarde = retener("reporte_semanal.php", reporteCon({{"2026-12-14", "111"}}, "0"));
    // The screen's first report load gets the held reply and stays unanswered.
    auto *p = new ReporteSemanalScreen(usuarioDe("admin", 4));
    mostrar(p);
    // Waits until the held request has reached the server, so the second load is surely the later
    // one.
    ASSERT_TRUE(esperarRetenidas(*tarde));
    // The second load gets a different day, so the final report shows which reply won.
    responderA("reporte_semanal.php", reporteCon({{"2026-12-15", "222"}}, "0"));
    p->botonActualizar()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->reporte().has_value(); }, 5000));
    // Releasing the first reply after the second has been shown must not replace it.
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    // One record dated 15 December means the later load's report is still the one kept.
    ASSERT_EQ(p->reporte()->registros.size(), 1);
    EXPECT_EQ(p->reporte()->registros[0].fecha, QStringLiteral("2026-12-15"));
    EXPECT_FALSE(p->cargando());
}

// An empty list and an error object both leave the screen without a location.
TEST_F(ReporteSemanal, NoActiveLocationLeavesSinDatos) {
    // Two location replies are tried, one per pass of the loop.
    const char *respuestas[] = {"[]", "{\"error\": \"x\"}"};
    for (const char *r : respuestas) {
        SCOPED_TRACE(r);
        responderA("ubicaciones_crud.php", r);
        auto *p = new ReporteSemanalScreen(usuarioDe("admin", 4));
        mostrar(p);
        // Waits for the location request; no report request may follow it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return a("ubicaciones_crud.php").size() == 1; }, 5000));
        ASSERT_TRUE(esperarReposo());
        p->botonActualizar()->click();
        ASSERT_TRUE(esperarReposo());
        // Even a refresh click sends no report request when there is no location.
        EXPECT_EQ(reportes(), 0u);
        EXPECT_TRUE(textos(p).contains(QStringLiteral("Sin datos")));
        EXPECT_FALSE(barra()->visibleAhora());
        // Clears the screen and the request log, so the next pass starts again from zero requests.
        nav->reemplazarTodo(new Pantalla);
        servidor->olvidarPeticiones();
    }
}

// Layout and accessibility at the 1200-pixel switch.
TEST_F(ReporteSemanal, LayoutSwitchesAbove1200AndEveryControlIsNamed) {
    // 1201 is wide and 1200 is narrow, so the switch needs more than 1200. The narrow layout hides
    // the refresh button.
    auto *p = abrirSemanal(1201);
    EXPECT_TRUE(p->escritorio());
    EXPECT_TRUE(p->botonActualizar()->isVisible());
    EXPECT_EQ(apoyo::sinNombreAccesible(nav.get()), QStringList());
    // The narrow layout is checked after resizing the navigation to exactly 1200 by 900.
    ASSERT_TRUE(redimensionar(nav.get(), 1200, 900));
    EXPECT_FALSE(p->escritorio());
    EXPECT_FALSE(p->botonActualizar()->isVisible());
    // The narrow layout still has the chart and the cash card.
    EXPECT_NE(p->grafica(), nullptr);
    EXPECT_NE(porNombre<QPushButton>(p->contenido(), QStringLiteral("Registrar Retiro")), nullptr);
    EXPECT_EQ(apoyo::sinNombreAccesible(nav.get()), QStringList());

    // An empty sinNombreAccesible list means every control in that widget tree has an accessible
    // name, the withdrawal dialog included.
    QDialog *dlg = dialogoRetiro(p);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(apoyo::sinNombreAccesible(dlg), QStringList());
    // Rejecting the dialog must make it go away.
    ASSERT_TRUE(hastaQueSeVaya(dlg, [dlg] { dlg->reject(); }));
}

// The withdrawal dialog checks its amount, picks its day within the range, and then saves and
// reloads.
TEST_F(ReporteSemanal, RegisteringAWithdrawal) {
    auto *p = abrirSemanal();
    QDialog *dlg = dialogoRetiro(p);
    ASSERT_NE(dlg, nullptr);
    auto *fecha = porNombre<QPushButton>(dlg, QStringLiteral("Fecha del retiro"));
    auto *monto = porNombre<QLineEdit>(dlg, QStringLiteral("Monto retirado"));
    auto *notas = porNombre<QLineEdit>(dlg, QStringLiteral("Notas (opcional)"));
    ASSERT_TRUE(fecha && monto && notas);
    // The date starts at today, 16 December 2026.
    EXPECT_EQ(fecha->text(), QStringLiteral("16/12/2026"));

    // Only a number above 0 passes.
    const std::pair<const char *, const char *> refusals[] = {
        {"", "Ingresa el monto"}, {"   ", "Ingresa el monto"}, {"abc", "Monto inválido"},
        {"0", "Monto inválido"},  {"-5", "Monto inválido"},    {"0.001", "Monto inválido"}};
    // Each refused amount keeps the dialog open and sets avisoMonto. Blank and whitespace-only
    // text ask for an amount, while non-numbers, zero, negatives and 0.001 are invalid.
    for (const auto &[texto, aviso] : refusals) {
        monto->setText(QString::fromUtf8(texto));
        pulsar(dlg, QStringLiteral("Guardar"));
        EXPECT_TRUE(dlg->isVisible()) << texto;
        EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("avisoMonto"))->text(), QString::fromUtf8(aviso)) << texto;
    }
    // No refused amount sends a request.
    EXPECT_TRUE(a("retiros_crud.php").empty());

    // The day picker runs from the range's Monday to today.
    fecha->click();
    // The withdrawal calendar opens from the date button.
    QCalendarWidget *c = esperarCalendario();
    ASSERT_NE(c, nullptr);
    // The earliest day is the range's Monday and the latest is today, 16 December.
    EXPECT_EQ(c->minimumDate(), d(2026, 12, 14));
    EXPECT_EQ(c->maximumDate(), d(2026, 12, 16));
    c->setSelectedDate(d(2026, 12, 15));
    cerrarDialogoDe(c, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fecha->text() == QStringLiteral("15/12/2026"); }, 2000));

    // The amount and the notes are trimmed before sending; the amount goes as a JSON number and
    // the date in ISO form.
    monto->setText(QStringLiteral(" 1500.5 "));
    notas->setText(QStringLiteral("  Depósito  "));
    pulsar(dlg, QStringLiteral("Guardar"));
    // A successful save reloads the report once and shows no bar.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 2 && !p->cargando(); }, 5000));
    ASSERT_EQ(a("retiros_crud.php").size(), 1u);
    // The body also carries the location id 1 and the user id 4.
    EXPECT_EQ(json(a("retiros_crud.php")[0].cuerpo).dump(),
              R"({"accion":"guardar","ubicacion_id":1,"fecha":"2026-12-15","monto":1500.5,"usuario_id":4,"notas":"Depósito"})");
    EXPECT_FALSE(barra()->visibleAhora());
}

// Each save reply other than success, with the text shown in the bar.
TEST_F(ReporteSemanal, WithdrawalRefusalsAndFailures) {
    struct Caso {
        const char *respuesta;
        int estado;
        QString mensaje;  // the bar; empty: starts with "Error: "
    };
    // A false success shows the server's error text, even with status 500. A success of 1 or
    // "true" is not accepted as true and gives "Error al guardar". An array or non-JSON body gives
    // a message starting with "Error: ".
    const Caso casos[] = {
        {R"({"success": false, "error": "Saldo insuficiente"})", 500, QStringLiteral("Saldo insuficiente")},
        {R"({"success": 1})", 200, QStringLiteral("Error al guardar")},
        {R"({"success": "true", "error": null})", 200, QStringLiteral("Error al guardar")},
        {"[]", 200, QString()},
        {"no json", 200, QString()},
    };
    auto *p = abrirSemanal();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        // Hides the previous case's bar, so the wait below sees only this case's bar.
        barra()->ocultar();
        responderA("retiros_crud.php", c.respuesta, c.estado);
        // Counts taken first, so each case can check it sent exactly one save and caused no
        // reload.
        const size_t antes = reportes();
        const size_t enviados = a("retiros_crud.php").size();
        QDialog *dlg = dialogoRetiro(p);
        ASSERT_NE(dlg, nullptr);
        porNombre<QLineEdit>(dlg, QStringLiteral("Monto retirado"))->setText(QStringLiteral("10"));
        pulsar(dlg, QStringLiteral("Guardar"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
        // An empty expected message means only the "Error: " prefix is checked.
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: "))) << barra()->texto().toStdString();
        else
            EXPECT_EQ(barra()->texto(), c.mensaje);
        // Each case sends exactly one save request.
        EXPECT_EQ(a("retiros_crud.php").size(), enviados + 1);
        ASSERT_TRUE(esperarReposo());
        // A failed save leaves the report count unchanged, so no reload happened.
        EXPECT_EQ(reportes(), antes);
    }
    // Cancelling sends nothing.
    QDialog *dlg = dialogoRetiro(p);
    // A cancelled dialog adds no save request.
    ASSERT_NE(dlg, nullptr);
    porNombre<QLineEdit>(dlg, QStringLiteral("Monto retirado"))->setText(QStringLiteral("10"));
    ASSERT_TRUE(hastaQueSeVaya(dlg, [dlg] { pulsar(dlg, QStringLiteral("Cancelar")); }));
    ASSERT_TRUE(esperarReposo());
    // The total equals the case count: one save per case and none for the cancel.
    EXPECT_EQ(a("retiros_crud.php").size(), std::size(casos));
}

// Deleting a withdrawal asks first; the reply decides between a reload and the error bar.
TEST_F(ReporteSemanal, DeletingAWithdrawalAsksThenReloadsWhateverTheReply) {
    // The first withdrawal's amount arrives as a string and the second's date is unreadable text,
    // covering both kinds of input in the list.
    responderA("reporte_semanal.php",
               reporteCon({{"2026-12-14", "5"}}, "0", "0", "5",
                          R"([{"id": 9, "fecha": "2026-12-15", "monto": "1234.5", "notas": ""},
                              {"id": 10, "fecha": "ayer", "monto": 1, "notas": "Banco"}])"));
    auto *p = abrirSemanal();
    // Each withdrawal gets one row named filaRetiro, in reply order.
    const auto filas = p->contenido()->findChildren<QWidget *>(QStringLiteral("filaRetiro"));
    ASSERT_EQ(filas.size(), 2);
    // Readable dates show as day/month/two-digit year, and unreadable ones keep their raw text.
    EXPECT_TRUE(textos(filas[0]).contains(QStringLiteral("15/12/26")));
    EXPECT_TRUE(textos(filas[1]).contains(QStringLiteral("ayer")));
    // The amount is printed with a leading "- L" and two decimals, so "1234.5" shows as 1,234.50.
    EXPECT_EQ(filas[0]->findChild<QLabel *>(QStringLiteral("montoRetiro"))->text(), QStringLiteral("- L 1,234.50"));
    EXPECT_TRUE(textos(p->contenido()).contains(QStringLiteral("Retiros registrados")));

    // Answers the question; once it is gone the screen has acted on the answer.
    auto borrar = [&](bool confirmar) {
        // The delete button is found by an accessible name that carries the formatted amount.
        porNombre<QToolButton>(p->contenido(), QStringLiteral("Eliminar retiro de L 1,234.50"))->click();
        auto *c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("EliminarRetiro")));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(textos(c).contains(QStringLiteral("¿Eliminar retiro de L 1,234.50?")));
        EXPECT_EQ(apoyo::sinNombreAccesible(c), QStringList());
        // Waits until the dialog is gone, so the screen has already acted on the answer.
        ASSERT_TRUE(hastaQueSeVaya(c, [&] { (confirmar ? c->botonConfirmar() : c->botonCancelar())->click(); }));
    };
    // Cancelling sends no delete request.
    borrar(false);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(a("retiros_crud.php").empty());

    // A refusal is not shown: the list reloads and tells.
    responderA("retiros_crud.php", R"({"success": false, "error": "No"})");
    // A refusal with success false still reloads the report and shows no bar.
    borrar(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 2 && !p->cargando(); }, 5000));
    ASSERT_EQ(a("retiros_crud.php").size(), 1u);
    // The delete body holds only the action and the withdrawal's id.
    EXPECT_EQ(json(a("retiros_crud.php")[0].cuerpo).dump(), R"({"accion":"eliminar","id":9})");
    EXPECT_FALSE(barra()->visibleAhora());

    // A failed request: the red bar, no reload.
    responderA("retiros_crud.php", "oops");
    // A non-JSON reply shows the "Error: " bar and does not reload.
    borrar(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: ")));
    ASSERT_TRUE(esperarReposo());
    // The report count stays at 2 from the refused deletion, so no reload followed the failure.
    EXPECT_EQ(reportes(), 2u);
}

// When a write's reply is cut off after sending, the screen reloads and asks the user to check.
TEST_F(ReporteSemanal, AWriteCutOffAfterSendingReloadsAndAsksToCheck) {
    auto *p = abrirSemanal();
    // Queues a success reply whose body is cut off, so the write may have been stored although no
    // reply came back.
    auto cortada = [&] {
        prueba::Respuesta r = prueba::Respuesta::json(R"({"success": true})");
        r.cortarCuerpo = true;
        servidor->encolar(ruta("retiros_crud.php"), r);
    };
    // A registration and a deletion whose replies are lost may have been stored.
    cortada();
    // Saving with a cut reply shows an "Error: " bar that ends with the uncertain-outcome notice,
    // and it still reloads the report.
    QDialog *dlg = dialogoRetiro(p);
    ASSERT_NE(dlg, nullptr);
    porNombre<QLineEdit>(dlg, QStringLiteral("Monto retirado"))->setText(QStringLiteral("10"));
    pulsar(dlg, QStringLiteral("Guardar"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    EXPECT_TRUE(barra()->texto().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(barra()->texto().endsWith(servidor::avisoDesenlaceIncierto())) << barra()->texto().toStdString();
    // The reload after an uncertain save brings the report count to 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 2 && !p->cargando(); }, 5000));

    // The save's bar is hidden, so only the deletion's bar can satisfy the next wait.
    barra()->ocultar();
    cortada();
    // The L 20,000.00 withdrawal comes from the fixture's default report. Its uncertain deletion
    // also shows the notice and reloads.
    porNombre<QToolButton>(p->contenido(), QStringLiteral("Eliminar retiro de L 20,000.00"))->click();
    auto *c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("EliminarRetiro")));
    ASSERT_NE(c, nullptr);
    c->botonConfirmar()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000));
    EXPECT_TRUE(barra()->texto().endsWith(servidor::avisoDesenlaceIncierto())) << barra()->texto().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reportes() == 3 && !p->cargando(); }, 5000));
}
