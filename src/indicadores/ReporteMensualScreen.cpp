/*
 * Shows the monthly report: sales per location for each of four weeks over rango_, with average
 * and total rows, a grouped bar chart and one card per location. The range button and "Actualizar"
 * lead to _cargarReporte, which fetches the report JSON for rango_ and, for the newest load only,
 * stores it in reporte_ and rebuilds the content through construirContenido. mostrarEstado then
 * picks the stack page: loading, empty or error, or the built content. disponerControles restyles
 * the control panel for the current width class on every resize and state change. The JSON helpers
 * in the anonymous namespace turn missing, null or wrongly typed keys into nullptr, an empty list
 * or 0, so the builders can read nested keys without checking each level.
 */
#include "indicadores/ReporteMensualScreen.h"

#include "indicadores/PiezasReportes.h"
#include "indicadores/IndicadoresDataSource.h"
#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "platform/Falla.h"
#include "widgets/Columna.h"
#include "widgets/Iconos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolTip>

using piezasReportes::etiqueta;
using servidor::Json;

namespace {

const QColor kNaranjaProfundo(0xE6, 0x4A, 0x19);
const QColor kNaranja(0xEF, 0x6C, 0x00);
const QColor kAzul(0x15, 0x65, 0xC0);
const QColor kGris(0x75, 0x75, 0x75);
// Week 1 to 4 in bars, legend and tooltips.
const QColor kSemanas[4] = {QColor(0x15, 0x65, 0xC0), QColor(0xFF, 0x98, 0x00), QColor(0x2E, 0x7D, 0x32),
                            QColor(0x6A, 0x1B, 0x9A)};

// Day text in the yyyy-MM-dd form the report request is sent with.
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A key of an object, or nothing when either is missing or null.
const Json *en(const Json *o, const char *clave) {
    // A null pointer or a non-object gives nullptr, so calls can be nested (as in ventaSemana) and
    // a missing level simply passes nullptr on.
    if (!o || !o->is_object())
        return nullptr;
    const auto it = o->find(clave);
    // A key that is present but holds null is treated the same as a missing key.
    return it == o->end() || it->is_null() ? nullptr : &*it;
}

// A list key read as a list; anything else counts as empty.
const Json &listaDe(const Json &o, const char *clave) {
    // The function-local static gives a lasting empty array, so a reference can still be returned
    // when the key is missing or is not a list.
    static const Json vacia = Json::array();
    const Json *v = en(&o, clave);
    return v && v->is_array() ? *v : vacia;
}

QString textoDe(const Json *v) {
    if (!v)
        return {};
    // A null pointer gives an empty QString; strings are taken as they are; any other value is
    // rendered by lector::textoDeValor.
    return v->is_string() ? QString::fromStdString(v->get<std::string>()) : lector::textoDeValor(*v);
}

// Key of week k in the server objects; for example semana(3) gives "semana3".
std::string semana(int k) { return "semana" + std::to_string(k); }

const Json *ventaSemana(const Json &ubicacion, int k) {
    // Reads ubicacion["semanas"]["semanaK"]["venta_total"]; any missing or null level gives
    // nullptr, which monto later turns into 0.
    return en(en(en(&ubicacion, "semanas"), semana(k).c_str()), "venta_total");
}

}  // namespace

// Both ends are included, so going back 27 days gives 28 days; for example, if hoy is the 28th of
// a month, desde is the 1st.
RangoFechas ReporteMensualScreen::rangoPorDefecto(const QDate &hoy) { return {hoy.addDays(-27), hoy}; }

QString ReporteMensualScreen::rangoLabel(const RangoFechas &r) {
    return r.desde.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" – ") + r.hasta.toString(QStringLiteral("dd/MM/yy"));
}

QString ReporteMensualScreen::tituloSemana(const Json &reporte, int k) {
    const Json &rangos = listaDe(reporte, "semanas_rango");
    // Uses entry k-1 only if the list is long enough; if the list is shorter, or the entry has no
    // non-null "label", the caption falls back to "S" + k, such as "S3".
    if (k - 1 < int(rangos.size())) {
        if (const Json *l = en(&rangos[k - 1], "label"))
            return textoDe(l);
    }
    return QStringLiteral("S") + QString::number(k);
}

double ReporteMensualScreen::monto(const Json *valor) {
    // Objects and arrays count as 0. Strings and numbers are read through their text after
    // trimming, so " 12.5 " gives 12.5 and "abc" gives 0.
    if (!valor || valor->is_object() || valor->is_array())
        return 0;
    bool ok = false;
    const double m = lector::textoDeValor(*valor).trimmed().toDouble(&ok);
    return ok ? m : 0;
}

// Because monto returns 0 for missing or unreadable values, such cells show the formatted 0 rather
// than staying blank.
QString ReporteMensualScreen::_fmt(const Json *valor) { return formatearNumero(monto(valor)); }

// A name of exactly 8 characters is kept whole; "Sucursal Norte" becomes "Sucursal".
QString ReporteMensualScreen::nombreCorto(const QString &nombre) { return nombre.size() > 8 ? nombre.left(8) : nombre; }

// rango_ is set before disponerControles because that method writes the range into the button
// text. No data is requested here; the first load starts in alMostrarPrimeraVez.
ReporteMensualScreen::ReporteMensualScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("ReporteMensualScreen"));
    rango_ = rangoPorDefecto(reloj::hoy());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BarraAplicacion *barra = piezasReportes::barraReporte(this, QStringLiteral("Reporte Mensual"), kNaranjaProfundo);
    col->addWidget(barra);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panelMensual"));
    auto *fila = new QHBoxLayout(panel_);
    botonRango_ = new QPushButton(panel_);
    botonRango_->setAccessibleName(QStringLiteral("Período"));
    botonRango_->setCursor(Qt::PointingHandCursor);
    // The lambdas ignore the returned Task; the coroutine keeps running by itself after the click
    // handler returns.
    connect(botonRango_, &QPushButton::clicked, this, [this] { _seleccionarRango(); });
    actualizar_ = piezasReportes::botonActualizar(panel_, kNaranjaProfundo);
    connect(actualizar_, &QPushButton::clicked, this, [this] { _cargarReporte(); });
    fila->addWidget(botonRango_);
    fila->addWidget(actualizar_);
    fila->addStretch(1);
    col->addWidget(panel_);

    // mostrarEstado uses page 0 of this stack while loading and page 1 when there is no report or
    // content.
    pila_ = piezasReportes::pilaEstados(this, kNaranjaProfundo);
    col->addWidget(pila_, 1);
    disponerControles();
    // With no report yet, this shows page 1.
    mostrarEstado();
}

bool ReporteMensualScreen::escritorio() const { return piezasReportes::esEscritorio(this); }

QTableWidget *ReporteMensualScreen::tabla() const {
    // tabla and grafica return the first matching widget under the current content, or nullptr
    // before any content has been built.
    return contenido_ ? contenido_->findChild<QTableWidget *>() : nullptr;
}

QChartView *ReporteMensualScreen::grafica() const {
    return contenido_ ? contenido_->findChild<QChartView *>() : nullptr;
}

// The first time the screen is shown, the report for the default range is loaded.
void ReporteMensualScreen::alMostrarPrimeraVez() { _cargarReporte(); }

void ReporteMensualScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // The content itself is not rebuilt on resize; only the panel style and the column's maximum
    // width follow the new width class.
    disponerControles();
}

void ReporteMensualScreen::disponerControles() {
    const bool ancho = escritorio();
    // The icon contrasts with its background: deep orange on the white desktop card, white on the
    // orange narrow panel.
    const QIcon calendario = iconos::icono(QStringLiteral("calendario"), ancho ? kNaranjaProfundo : QColor(Qt::white));
    botonRango_->setIcon(calendario);
    if (ancho) {
        // A control card: the outlined range button and "Actualizar".
        panel_->setStyleSheet(QStringLiteral(
            "#panelMensual { background: white; border-bottom: 1px solid #E0E0E0; }"
            "#panelMensual QPushButton[accessibleName=\"Período\"] { border: 1px solid %1; color: %1; border-radius: 6px;"
            " padding: 8px 12px; background: white; }")
                                  .arg(kNaranjaProfundo.name()));
        panel_->layout()->setContentsMargins(24, 12, 24, 12);
        botonRango_->setText(rangoLabel(rango_));
        botonRango_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    } else {
        // An orange panel holding one tappable row with a drop-down mark.
        panel_->setStyleSheet(QStringLiteral(
            "#panelMensual { background: %1; }"
            "#panelMensual QPushButton[accessibleName=\"Período\"] { color: white; background: transparent; border: none;"
            " text-align: left; padding: 8px 4px; font-weight: bold; }")
                                  .arg(kNaranja.name()));
        panel_->layout()->setContentsMargins(16, 4, 16, 4);
        botonRango_->setText(rangoLabel(rango_) + QStringLiteral("   ▾"));
        botonRango_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // "Actualizar" shows only on the desktop; in the narrow layout, choosing a range reloads the
    // report.
    actualizar_->setVisible(ancho);
    // The accessible description holds the plain range, without the drop-down mark added in the
    // narrow layout.
    botonRango_->setAccessibleDescription(rangoLabel(rango_));
    // columna_ exists only after construirContenido. Its maximum width is 1100 on the desktop and
    // unbounded otherwise.
    if (columna_)
        columna_->setMaximumWidth(ancho ? 1100 : QWIDGETSIZE_MAX);
}

void ReporteMensualScreen::mostrarEstado() {
    // Calls disponerControles first so the range button shows a newly chosen rango_.
    disponerControles();
    // Loading takes priority. If the screen has never loaded, page 1 is shown. After a failed
    // reload, reporte_ and contenido_ still hold the earlier result, so the old content is shown
    // again.
    if (cargando_)
        pila_->setCurrentIndex(0);
    else if (!reporte_ || !contenido_)
        pila_->setCurrentIndex(1);
    else
        pila_->setCurrentWidget(contenido_);
}

QCoro::Task<> ReporteMensualScreen::_cargarReporte() {
    // Each load takes a new number. A reply whose number no longer matches cargaActual_ belongs to
    // an older load and is dropped.
    const int carga = ++cargaActual_;
    cargando_ = true;
    mostrarEstado();
    // The QPointer becomes null if the screen is destroyed during the await, and then no member is
    // touched.
    QPointer<ReporteMensualScreen> self(this);
    try {
        Json r = co_await IndicadoresDataSource::reporteMensual(iso(rango_.desde), iso(rango_.hasta));
        // Only the load started last is shown.
        if (!self || carga != cargaActual_)
            co_return;
        reporte_ = std::move(r);
        cargando_ = false;
        construirContenido();
    } catch (const std::exception &e) {
        if (!self || carga != cargaActual_)
            co_return;
        cargando_ = false;
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Reached after a current success or a current failure; stale or orphaned loads have already
    // returned.
    mostrarEstado();
}

QCoro::Task<> ReporteMensualScreen::_seleccionarRango() {
    QPointer<ReporteMensualScreen> self(this);
    OpcionesRango o;
    o.inicial = rango_;
    // The picker runs from a fixed first day up to tomorrow.
    o.primero = QDate(2024, 1, 1);
    o.ultimo = reloj::hoy().addDays(1);
    // The hint asks for 28 days, but the chosen range is used as it is, whatever its length.
    o.ayuda = QStringLiteral("Selecciona 28 días (4 semanas)");
    const auto elegido = co_await seleccionarRangoFechas(this, o);
    if (!self || !elegido)
        co_return;
    rango_ = *elegido;
    // Updates the button right away, before the new report arrives.
    mostrarEstado();
    // Awaiting the load means this task ends only when the new report has been handled.
    co_await _cargarReporte();
}

void ReporteMensualScreen::construirContenido() {
    QScrollArea *area = nullptr;
    // columnaDesplazable returns the column and fills area with its scroll area; the column's
    // width cap follows the current width class.
    columna_ = columnaDesplazable(escritorio() ? 1100 : QWIDGETSIZE_MAX, area);
    auto *l = static_cast<QVBoxLayout *>(columna_->layout());
    l->setSpacing(14);
    l->addWidget(_buildTabla(columna_));
    area->setObjectName(QStringLiteral("contenidoMensual"));
    // The previous content is passed alongside the new area so the stack can swap one for the
    // other; contenido_ is then updated to the area.
    piezasReportes::mostrarContenido(pila_, contenido_, area);
    contenido_ = area;
}

QWidget *ReporteMensualScreen::_buildTabla(QWidget *padre) const {
    // Requires reporte_ to hold a value, since it is dereferenced without a check.
    const Json &r = *reporte_;
    auto *w = new QWidget(padre);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *titulo = etiqueta(QStringLiteral("VENTAS TOTALES — ") + rangoLabel(rango_), w, 12, QFont::Bold, kNaranjaProfundo);
    titulo->setObjectName(QStringLiteral("tituloMensual"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(titulo->styleSheet()
                          + QStringLiteral(" background: #FBE9E7; border: 1px solid #FFAB91; border-radius: 10px; padding: 10px;"));
    col->addWidget(titulo);

    const Json &ubicaciones = listaDe(r, "ubicaciones");
    const int n = int(ubicaciones.size());
    // There are n location rows, then the PROMEDIO row at n and the TOTALES row at n+1. The six
    // columns are name, four weeks and total; with 3 locations the table has 5 rows.
    auto *t = new QTableWidget(n + 2, 6, w);
    t->setAccessibleName(QStringLiteral("Ventas por ubicación y semana"));
    QStringList cabeceras{QStringLiteral("UBICACIÓN")};
    for (int k = 1; k <= 4; ++k)
        cabeceras << tituloSemana(r, k);
    cabeceras << QStringLiteral("TOTAL");
    t->setHorizontalHeaderLabels(cabeceras);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView { background: #FFE0B2; } QHeaderView::section { background: #FFE0B2; font-weight: bold; padding: 6px; border: none;"
                       " border-bottom: 1px solid #FFCC80; }"));
    t->setStyleSheet(QStringLiteral("QTableWidget { background: white; border: 1px solid #E0E0E0; border-radius: 8px;"
                                    " gridline-color: #EEEEEE; }"));
    // Column 0 is aligned left and the amounts right. The default, invalid colours leave the
    // item's foreground or background untouched.
    auto celda = [t](int fila, int columna, const QString &texto, QFont::Weight peso = QFont::Normal, const QColor &color = {},
                     const QColor &fondo = {}) {
        auto *it = new QTableWidgetItem(texto);
        QFont f = t->font();
        f.setWeight(peso);
        it->setFont(f);
        it->setTextAlignment(columna == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
        if (color.isValid())
            it->setForeground(color);
        if (fondo.isValid())
            it->setBackground(fondo);
        t->setItem(fila, columna, it);
    };
    for (int i = 0; i < n; ++i) {
        const Json &u = ubicaciones[i];
        celda(i, 0, textoDe(en(&u, "nombre")), QFont::DemiBold);
        for (int k = 1; k <= 4; ++k)
            celda(i, k, _fmt(ventaSemana(u, k)));
        celda(i, 5, _fmt(en(&u, "total")), QFont::Bold, kAzul);
    }
    const QColor verdeClaro(0xE8, 0xF5, 0xE9);
    const QColor naranjaClaro(0xFF, 0xF3, 0xE0);
    // Either object may be missing; en on a null pointer gives nullptr, so those cells show the
    // formatted 0.
    const Json *promedios = en(&r, "promedios");
    const Json *totales = en(&r, "totales");
    celda(n, 0, QStringLiteral("PROMEDIO"), QFont::Bold, {}, verdeClaro);
    celda(n + 1, 0, QStringLiteral("TOTALES"), QFont::Bold, {}, naranjaClaro);
    for (int k = 1; k <= 4; ++k) {
        celda(n, k, _fmt(en(promedios, semana(k).c_str())), QFont::Normal, {}, verdeClaro);
        celda(n + 1, k, _fmt(en(totales, semana(k).c_str())), QFont::Bold, {}, naranjaClaro);
    }
    celda(n, 5, _fmt(en(promedios, "total")), QFont::Bold, {}, verdeClaro);
    celda(n + 1, 5, _fmt(en(totales, "total")), QFont::Bold, kNaranjaProfundo, naranjaClaro);
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    // Each column is its content width plus 16, but at least 150 for names and 110 for amounts;
    // for example, content of 80 gives 110 and content of 120 gives 136.
    for (int c = 0; c < 6; ++c)
        t->setColumnWidth(c, std::max(t->columnWidth(c) + 16, c == 0 ? 150 : 110));
    // The last column takes what width is left, so the rows fill the card.
    t->horizontalHeader()->setStretchLastSection(true);
    // Every row is at least 30 pixels tall.
    for (int i = 0; i < t->rowCount(); ++i)
        t->setRowHeight(i, std::max(t->rowHeight(i), 30));
    // The table is as tall as its rows and scrolls only sideways.
    int alto = t->horizontalHeader()->height() + 2 * t->frameWidth() + 18;
    for (int i = 0; i < t->rowCount(); ++i)
        alto += t->rowHeight(i);
    t->setFixedHeight(alto);
    col->addWidget(t);

    // With no locations the chart is left out, while the table still shows its two summary rows.
    if (n > 0)
        col->addWidget(_graficaBarras(ubicaciones, w));
    for (int i = 0; i < n; ++i)
        col->addWidget(_buildCardUbicacion(ubicaciones[i], w));
    return w;
}

// Each card shows the four weekly amounts under "Sem k" and the month total. The value labels take
// those texts as object names so they can be found by name.
QWidget *ReporteMensualScreen::_buildCardUbicacion(const Json &u, QWidget *padre) const {
    QFrame *t = tarjetaBlanca(padre, QStringLiteral("tarjetaUbicacion"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 12, 14, 12);
    col->addWidget(etiqueta(textoDe(en(&u, "nombre")), t, 11, QFont::Bold, kNaranja));
    auto *semanas = new QHBoxLayout;
    for (int k = 1; k <= 4; ++k) {
        auto *c = new QVBoxLayout;
        c->addWidget(etiqueta(QStringLiteral("Sem ") + QString::number(k), t, 8, QFont::Normal, kGris), 0, Qt::AlignHCenter);
        QLabel *v = etiqueta(piezasReportes::montoL(monto(ventaSemana(u, k))), t, 9, QFont::Bold);
        v->setObjectName(QStringLiteral("Sem ") + QString::number(k));
        c->addWidget(v, 0, Qt::AlignHCenter);
        semanas->addLayout(c, 1);
    }
    col->addLayout(semanas);
    auto *linea = new QFrame(t);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(linea);
    auto *total = new QHBoxLayout;
    total->addWidget(etiqueta(QStringLiteral("Total mes:"), t, 10, QFont::Bold), 1);
    QLabel *v = etiqueta(piezasReportes::montoL(monto(en(&u, "total"))), t, 10, QFont::Bold, kAzul);
    v->setObjectName(QStringLiteral("Total mes"));
    total->addWidget(v);
    col->addLayout(total);
    return t;
}

QWidget *ReporteMensualScreen::_graficaBarras(const Json &ubicaciones, QWidget *padre) const {
    QFrame *t = tarjetaBlanca(padre, QStringLiteral("tarjetaBarras"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 12, 14, 12);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(etiqueta(QStringLiteral("Ventas por Semana"), t, 11, QFont::Bold), 1);
    for (int k = 1; k <= 4; ++k) {
        auto *cuadro = new QFrame(t);
        cuadro->setFixedSize(10, 10);
        // The legend squares use the same kSemanas colours as the bar sets below.
        cuadro->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 2px;").arg(kSemanas[k - 1].name()));
        cabeza->addWidget(cuadro);
        cabeza->addWidget(etiqueta(QStringLiteral("S") + QString::number(k), t, 9, QFont::Normal));
    }
    col->addLayout(cabeza);

    const int n = int(ubicaciones.size());
    QStringList nombres;
    QChart *g = piezasReportes::graficaLimpia();
    auto *serie = new QBarSeries;
    // Both bounds start at 0, so the value axis always includes zero even when every amount is
    // positive.
    double minimo = 0, maximo = 0;
    for (int k = 1; k <= 4; ++k) {
        // The set label "Sk" is read back in the hover handler to get the week number, so this
        // label and that parsing must change together.
        auto *s = new QBarSet(QStringLiteral("S") + QString::number(k));
        s->setColor(kSemanas[k - 1]);
        // A white outline leaves a small gap between the bars of a group.
        s->setPen(QPen(Qt::white, 3));
        for (int i = 0; i < n; ++i) {
            const double v = monto(ventaSemana(ubicaciones[i], k));
            s->append(v);
            minimo = std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
        serie->append(s);
    }
    g->addSeries(serie);
    auto *ejeX = new QBarCategoryAxis;
    QStringList categorias;
    for (int i = 0; i < n; ++i) {
        QString c = nombreCorto(textoDe(en(&ubicaciones[i], "nombre")));
        // nombres keeps the full names, at the same index as the categories, for the tooltip.
        nombres << textoDe(en(&ubicaciones[i], "nombre"));
        // Categories must be distinct and not empty; invisible marks keep
        // equal names apart and give a location without a name its place.
        while (c.isEmpty() || categorias.contains(c))
            c += QChar(0x200B);
        categorias << c;
    }
    ejeX->append(categorias);
    QFont f = ejeX->labelsFont();
    f.setPointSize(9);
    ejeX->setLabelsFont(f);
    ejeX->setLabelsColor(QColor(0x61, 0x61, 0x61));
    ejeX->setLinePen(QPen(piezasReportes::grisLinea(), 1));
    ejeX->setGridLineVisible(false);
    // The value axis is built from the lowest and highest bar values found above.
    QCategoryAxis *ejeY = piezasReportes::ejeValores(minimo, maximo);
    g->addAxis(ejeX, Qt::AlignBottom);
    g->addAxis(ejeY, Qt::AlignLeft);
    serie->attachAxis(ejeX);
    serie->attachAxis(ejeY);
    QChartView *vista = piezasReportes::vistaGrafica(g, 280 + 36, t);
    // Each group is four bars 10 wide and 3 apart, whatever the width of its category.
    QObject::connect(g, &QChart::plotAreaChanged, serie, [serie, n](const QRectF &area) {
        if (n > 0 && area.width() > 0)
            serie->setBarWidth(std::min(0.9, 4 * 13.0 / (area.width() / n)));
    });
    QObject::connect(serie, &QBarSeries::hovered, vista, [vista, nombres](bool dentro, int i, QBarSet *s) {
        // Leaving a bar, or an index outside the names, hides the tooltip.
        if (!dentro || i < 0 || i >= nombres.size()) {
            QToolTip::hideText();
            return;
        }
        // For example, "S3".mid(1) gives 3.
        const int k = s->label().mid(1).toInt();
        QToolTip::showText(QCursor::pos(),
                           piezasReportes::textoAyuda(s->color(), {nombres[i], QStringLiteral("Semana ") + QString::number(k),
                                                              piezasReportes::montoL(s->at(i))}),
                           vista);
    });
    col->addWidget(vista);
    return t;
}
