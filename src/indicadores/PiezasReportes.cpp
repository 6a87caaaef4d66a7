/*
 * Free helpers that build the pieces of the report screens: amount and axis-label text, category
 * axes with distinct labels, chart and view setup, the coloured bar, the state stack and small
 * widgets. `ejeValores` combines several of them: it picks round ticks, labels them with `abrevY`
 * through `etiquetar`, and styles the axis with `estilizarEje`. Content shown through
 * `mostrarContenido` lands after the two state pages that `pilaEstados` creates, so that call
 * comes first.
 */
#include "indicadores/PiezasReportes.h"

#include "registros/Formatos.h"
#include "shell/Pantalla.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace piezasReportes {

namespace {
const QChar kMarca(0x200B);  // zero-width space
}

QString montoL(double monto) { return QStringLiteral("L ") + formatearNumero(monto); }

QString abrevY(double valor) {
    // `llround` rounds halves away from zero, so 1500 gives "2k". A value of 999.6 stays below
    // 1000 and gives "1000".
    if (valor >= 1000)
        return QString::number(std::llround(valor / 1000)) + QLatin1Char('k');
    return QString::number(std::llround(valor));
}

// The label is taken by value, so removing the marks changes only the copy.
QString sinMarcas(QString etiqueta) { return etiqueta.remove(kMarca); }

void etiquetar(QCategoryAxis *eje, const QString &etiqueta, double en) {
    QString propia = etiqueta;
    const QStringList ya = eje->categoriesLabels();
    // Each repeat adds one more mark: a third empty label becomes two marks long.
    while (ya.contains(propia))
        propia += kMarca;
    eje->append(propia, en);
}

QStringList etiquetas(QCategoryAxis *eje) {
    QStringList t;
    for (const QString &e : eje->categoriesLabels())
        t << sinMarcas(e);
    return t;
}

QColor grisLinea() { return QColor(0xE0, 0xE0, 0xE0); }

void estilizarEje(QCategoryAxis *eje, int puntos, bool rejilla) {
    QFont f = eje->labelsFont();
    f.setPointSize(puntos);
    eje->setLabelsFont(f);
    eje->setLabelsColor(QColor(0x61, 0x61, 0x61));
    eje->setLinePen(QPen(grisLinea(), 1));
    eje->setGridLineVisible(rejilla);
    eje->setGridLinePen(QPen(grisLinea(), 1));
    eje->setMinorGridLineVisible(false);
    eje->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

QCategoryAxis *ejeValores(double minimo, double maximo) {
    // The negated test also catches NaN bounds. Example: 500 and 500 become 0 to 500, and 0 and 0
    // become 0 to 1.
    if (!(maximo > minimo)) {
        // A flat line still needs a span to be drawn in.
        minimo = std::min(minimo, 0.0);
        maximo = minimo + std::max(1.0, std::abs(maximo));
    }
    // A temporary QValueAxis computes the round range and tick count through `applyNiceNumbers`;
    // only its numbers are kept.
    QValueAxis redondo;
    redondo.setRange(minimo, maximo);
    redondo.setTickCount(6);
    redondo.applyNiceNumbers();
    auto *eje = new QCategoryAxis;
    const double desde = redondo.min();
    const double hasta = redondo.max();
    // At least two marks keep the divisor of the step positive.
    const int marcas = std::max(2, redondo.tickCount());
    eje->setRange(desde, hasta);
    // Each category ends at its tick value, so starting one below `desde` gives the first tick, at
    // `desde`, a category that is not empty.
    eje->setStartValue(desde - 1);
    // Example: for a round range of 0 to 500 with 6 ticks, `paso` is 100 and the labels read 0,
    // 100, 200, 300, 400 and "500".
    const double paso = (hasta - desde) / (marcas - 1);
    for (int i = 0; i < marcas; ++i)
        etiquetar(eje, abrevY(desde + paso * i), desde + paso * i);
    estilizarEje(eje, 10, true);
    return eje;
}

QChart *graficaLimpia() {
    auto *g = new QChart;
    g->legend()->hide();
    g->setBackgroundVisible(false);
    g->setPlotAreaBackgroundVisible(false);
    g->setMargins(QMargins(0, 4, 8, 0));
    g->setBackgroundRoundness(0);
    g->setAnimationOptions(QChart::NoAnimation);
    return g;
}

QChartView *vistaGrafica(QChart *grafica, int alto, QWidget *padre) {
    auto *v = new QChartView(grafica, padre);
    v->setRenderHint(QPainter::Antialiasing);
    v->setFixedHeight(alto);
    v->setFrameShape(QFrame::NoFrame);
    v->setStyleSheet(QStringLiteral("background: transparent;"));
    return v;
}

QString textoAyuda(const QColor &color, const QStringList &lineas) {
    QStringList escapadas;
    // Lines are escaped because the result is rendered as rich text, so a "<" in a name shows as
    // itself.
    for (const QString &l : lineas)
        escapadas << l.toHtmlEscaped();
    return QStringLiteral("<div style='color:%1; font-size:11pt; font-weight:bold; text-align:center;'>%2</div>")
        .arg(color.name(), escapadas.join(QStringLiteral("<br>")));
}

bool esEscritorio(const QWidget *w) {
    const QWidget *ventana = w->window();
    // Measures the top-level window rather than the widget, so every piece of a screen picks the
    // same layout.
    return (ventana ? ventana->width() : w->width()) > 1200;
}

BarraAplicacion *barraReporte(Pantalla *pantalla, const QString &titulo, const QColor &color) {
    auto *barra = new BarraAplicacion(titulo, pantalla);
    // The common bar keeps its own look for its buttons; only its colour
    // changes. A second style sheet on the bar does not take, so the bar's
    // rules move to the screen under a name of its own.
    QString estilo = barra->styleSheet();
    // `replace` returns a reference to `estilo`, so both replacements change it in place. The
    // selector is renamed to match the object name set below.
    estilo.replace(QStringLiteral("#barraAplicacion"), QStringLiteral("#barraReporte"))
        .replace(QStringLiteral("#1565C0"), color.name());
    barra->setStyleSheet(QString());
    barra->setObjectName(QStringLiteral("barraReporte"));
    // The rules are appended, so the screen's earlier rules remain; calling this twice on one
    // screen appends them twice.
    pantalla->setStyleSheet(pantalla->styleSheet() + estilo);
    return barra;
}

QStackedWidget *pilaEstados(QWidget *padre, const QColor &color) {
    auto *pila = new QStackedWidget(padre);
    auto *espera = new QWidget(pila);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color, 32), 0, Qt::AlignCenter);
    auto *sinDatos = new QLabel(QStringLiteral("Sin datos"), pila);
    sinDatos->setAlignment(Qt::AlignCenter);
    // The order fixes the indices that callers select by number: waiting is 0 and empty is 1.
    pila->addWidget(espera);
    pila->addWidget(sinDatos);
    return pila;
}

void mostrarContenido(QStackedWidget *pila, QWidget *viejo, QWidget *nuevo) {
    // The new page is added before the old one leaves. `deleteLater` defers the old widget's
    // deletion until control returns to the event loop.
    pila->addWidget(nuevo);
    if (viejo) {
        pila->removeWidget(viejo);
        viejo->deleteLater();
    }
}

QPushButton *botonActualizar(QWidget *padre, const QColor &color) {
    auto *b = new QPushButton(QStringLiteral("Actualizar"), padre);
    b->setAccessibleName(QStringLiteral("Actualizar"));
    b->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 8px 16px; }")
            .arg(color.name()));
    return b;
}

QLabel *etiqueta(const QString &texto, QWidget *padre, int puntos, QFont::Weight peso, const QColor &color) {
    auto *l = new QLabel(texto, padre);
    // Plain text keeps text that comes from data from ever being read as markup.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    if (puntos > 0)
        f.setPointSize(puntos);
    f.setWeight(peso);
    l->setFont(f);
    // An invalid colour, the default, leaves the inherited colour.
    if (color.isValid())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

}  // namespace piezasReportes
