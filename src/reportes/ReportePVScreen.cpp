/*
 * Shows, for one point of sale, draw time and date, how much of each number has been sold against
 * its daily and money limits, with a day summary above. On first show it fetches the points of
 * sale and the draw times, picks default choices and loads the report. Changing the point, draw or
 * date clears the figures and loads again. _construir picks the visible page and fills the
 * filters, while _actualizarArea rebuilds the summary and the list from numeros_, error_ and
 * enCurso_. pendiente_ numbers each report request so only the newest reply is applied, and
 * cerrada_ stops replies that arrive after the screen has closed.
 */
#include "reportes/ReportePVScreen.h"
#include "widgets/CampoEtiquetado.h"

#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "reportes/DataSourceReportes.h"
#include "widgets/Columna.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <qcoro/qcorotask.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportes {

// Only user id 1 and users of type "administrador" count as non-regular. Every other user is
// regular: he is tied to his own point, and the report is filtered to his id.
bool esVendedorRegular(const UserModel &user) {
    return !(user.idusuario == 1 || user.tipoUsuario == QLatin1String("administrador"));
}

}  // namespace reportes

namespace {

// Sets cuerpo to the new card's layout through the reference; an empty title adds no heading, as
// the error and no-data cards use.
QFrame *tarjeta(const QString &titulo, QVBoxLayout *&cuerpo, QWidget *padre) {
    auto *f = tarjetaBlanca(padre, QStringLiteral("tarjetaPV"));
    cuerpo = new QVBoxLayout(f);
    cuerpo->setContentsMargins(16, 14, 16, 14);
    cuerpo->setSpacing(10);
    if (!titulo.isEmpty()) {
        auto *t = new QLabel(titulo, f);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #263238;"));
        cuerpo->addWidget(t);
    }
    return f;
}

QWidget *etiquetado(const QString &etiqueta, QWidget *control, QWidget *padre) {
    return campoEtiquetado(etiqueta, control, padre, {QStringLiteral("color: #455A64; font-weight: 600;"), 38, 3});
}

// Each widget is hidden now and deleted later by the event loop, and each layout item is deleted
// at once, until the layout is empty.
void vaciar(QLayout *l) {
    while (l->count()) {
        auto *item = l->takeAt(0);
        if (auto *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// The header of a number card: it opens and closes the card's details.
class CabeceraNumero : public QAbstractButton {
public:
    // Checkable, so each click flips its checked state; _buildNumeroCard ties the toggled signal
    // to the details' visibility.
    explicit CabeceraNumero(QWidget *padre) : QAbstractButton(padre) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    // QAbstractButton has no size of its own, so the hints come from the layout of labels set on
    // it, with 100x56 before one exists.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(100, 56); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(100, 56); }

protected:
    // QAbstractButton leaves painting to the subclass; the labels inside draw the content, so this
    // only adds a dotted outline while the header has keyboard focus.
    void paintEvent(QPaintEvent *) override {
        if (hasFocus()) {
            QPainter p(this);
            p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1, Qt::DotLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

// Money values show with two decimals: 1500 and 2000 give "L1500.00 / L2000.00". Counts are
// truncated toward zero: 12.9 and 20 give "12 / 20".
QString valores(double valor, double limite, bool esDinero) {
    if (esDinero)
        return QStringLiteral("L") + QString::number(valor, 'f', 2) + QStringLiteral(" / L") + QString::number(limite, 'f', 2);
    return QString::number(qint64(valor)) + QStringLiteral(" / ") + QString::number(qint64(limite));
}

}  // namespace

// cerrada_ is set when the screen closes; every coroutine checks it after its awaits so that late
// replies do not rebuild a closed screen.
ReportePVScreen::ReportePVScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("ReportePVScreen"));
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    fecha_ = reloj::ahora();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Reporte por numeros y puntos de venta"), this);
    auto *refrescar = barra->agregarAccion(QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    refrescar->setText(QString());
    refrescar->setToolTip(QStringLiteral("Actualizar"));
    refrescar->setAccessibleName(QStringLiteral("Actualizar"));
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargarReporte(); });
    col->addWidget(barra);

    // The pages are, in order, the spinner, the no-point message and the scrolling report;
    // _construir picks among them.
    pila_ = new QStackedWidget(this);
    pila_->setObjectName(QStringLiteral("pilaPV"));
    pila_->setStyleSheet(QStringLiteral("#pilaPV { background: #F4F6F9; }"));
    col->addWidget(pila_, 1);

    auto *espera = new QWidget;
    auto *ve = new QVBoxLayout(espera);
    progresoInicial_ = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 36);
    ve->addWidget(progresoInicial_, 0, Qt::AlignCenter);
    pila_->addWidget(espera);

    sinPunto_ = new QWidget;
    auto *vs = new QVBoxLayout(sinPunto_);
    vs->addStretch(1);
    auto *tienda = new QLabel(sinPunto_);
    tienda->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 64, QColor(0x9E, 0x9E, 0x9E)));
    vs->addWidget(tienda, 0, Qt::AlignHCenter);
    auto *ts = new QLabel(QStringLiteral("Selecciona un punto de venta"), sinPunto_);
    ts->setObjectName(QStringLiteral("textoSinPunto"));
    ts->setStyleSheet(QStringLiteral("font-size: 13pt; color: #546E7A;"));
    vs->addWidget(ts, 0, Qt::AlignHCenter);
    vs->addStretch(1);
    pila_->addWidget(sinPunto_);

    auto *columna = columnaDesplazable(900, scroll_);
    auto *v = static_cast<QVBoxLayout *>(columna->layout());
    v->setSpacing(14);
    pila_->addWidget(scroll_);

    QVBoxLayout *cf = nullptr;
    v->addWidget(tarjeta(QStringLiteral("Filtros"), cf, columna));
    rejillaFiltros_ = new QGridLayout;
    rejillaFiltros_->setSpacing(12);
    cf->addLayout(rejillaFiltros_);
    comboPunto_ = new QComboBox;
    marcoPunto_ = etiquetado(QStringLiteral("Punto de Venta"), comboPunto_, columna);
    comboSorteo_ = new QComboBox;
    marcoSorteo_ = etiquetado(QStringLiteral("Horario de Sorteo"), comboSorteo_, columna);
    campoFecha_ = new QPushButton(iconos::icono(QStringLiteral("calendario"), QColor(0x15, 0x65, 0xC0)), QString());
    campoFecha_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: 1px solid #BDBDBD;"
                                              " border-radius: 6px; background: white; }"));
    marcoFecha_ = etiquetado(QStringLiteral("Fecha"), campoFecha_, columna);
    // The handlers index puntos_ and sorteos_ with the combo index, so _construir must fill the
    // combos in list order; out-of-range indices are ignored.
    connect(comboPunto_, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= puntos_.size())
            return;
        punto_ = puntos_[i];
        _cambiarSeleccion();
    });
    connect(comboSorteo_, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= sorteos_.size())
            return;
        sorteo_ = sorteos_[i];
        _cambiarSeleccion();
    });
    connect(campoFecha_, &QPushButton::clicked, this, [this] { _seleccionarFecha(); });

    QVBoxLayout *cr = nullptr;
    v->addWidget(tarjeta(QStringLiteral("Resumen del Día"), cr, columna));
    resumen_ = new QVBoxLayout;
    cr->addLayout(resumen_);
    area_ = new QVBoxLayout;
    area_->setSpacing(8);
    v->addLayout(area_);

    // _disponerFiltros places the three labelled fields before the first show; _construir then
    // shows the spinner, because inicial_ is still false.
    _disponerFiltros();
    _construir();
}

void ReportePVScreen::alMostrarPrimeraVez() { _cargarDatosIniciales(); }

void ReportePVScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _disponerFiltros();
}

// Re-lays the filters only when the width crosses 600 pixels; the count() check forces the first
// placement even when ancha_ already matches. Wide: point and draw side by side, with the date
// below on the left. Narrow: one field per row across both columns.
void ReportePVScreen::_disponerFiltros() {
    const bool ancha = width() >= 600;
    if (ancha == ancha_ && rejillaFiltros_->count())
        return;
    ancha_ = ancha;
    // removeWidget keeps the widgets alive; they are added back in their new positions.
    for (QWidget *w : {marcoPunto_, marcoSorteo_, marcoFecha_})
        rejillaFiltros_->removeWidget(w);
    if (ancha_) {
        rejillaFiltros_->addWidget(marcoPunto_, 0, 0);
        rejillaFiltros_->addWidget(marcoSorteo_, 0, 1);
        rejillaFiltros_->addWidget(marcoFecha_, 1, 0);
    } else {
        rejillaFiltros_->addWidget(marcoPunto_, 0, 0, 1, 2);
        rejillaFiltros_->addWidget(marcoSorteo_, 1, 0, 1, 2);
        rejillaFiltros_->addWidget(marcoFecha_, 2, 0, 1, 2);
    }
    rejillaFiltros_->setColumnStretch(0, 1);
    rejillaFiltros_->setColumnStretch(1, 1);
}

void ReportePVScreen::_mostrarError(const QString &texto) { mostrarError(texto); }

// Both requests are created before either is awaited, so neither waits on the other to start. Only
// draws with activo == 1 are kept. A regular user gets his own point or an error, other users get
// the first point, and the first active draw is chosen. Any failure shows the error and leaves the
// screen built without a report.
QCoro::Task<> ReportePVScreen::_cargarDatosIniciales() {
    QPointer<ReportePVScreen> self(this);
    cargando_ = true;
    _construir();
    try {
        auto tareaPuntos = DataSource::obtenerPuntosVenta();
        auto tareaSorteos = DataSource::obtenerHorariosSorteo();
        QList<PuntoVenta> puntos = co_await std::move(tareaPuntos);
        QList<HorarioSorteo> sorteos = co_await std::move(tareaSorteos);
        // Checked only after both awaits; until then no member is touched.
        if (!self || cerrada_)
            co_return;
        puntos_ = std::move(puntos);
        sorteos_.clear();
        for (const HorarioSorteo &h : sorteos)
            if (h.activo == 1)
                sorteos_.append(h);
        if (esVendedorRegular()) {
            // A regular user reports only on his own point of sale; another
            // point's figures would be shown under his name.
            const auto propio = std::find_if(puntos_.cbegin(), puntos_.cend(),
                                             [this](const PuntoVenta &p) { return p.id == user_.puntoVentaId; });
            if (propio == puntos_.cend())
                throw servidor::Falla::mensaje(
                    QStringLiteral("El punto de venta %1 del usuario no está en la lista de puntos de venta")
                        .arg(user_.puntoVentaId));
            punto_ = *propio;
        } else if (!puntos_.isEmpty()) {
            punto_ = puntos_.first();
        }
        if (!sorteos_.isEmpty())
            sorteo_ = sorteos_.first();
    } catch (const std::exception &e) {
        if (!self || cerrada_)
            co_return;
        // inicial_ is set on failure too, so the spinner page is left and whatever was chosen is
        // shown.
        cargando_ = false;
        inicial_ = true;
        _construir();
        _mostrarError(QStringLiteral("Error al cargar datos iniciales: ") + servidor::textoDe(e));
        co_return;
    }
    cargando_ = false;
    inicial_ = true;
    _construir();
    // Without an active draw no report is requested, and the area shows the no-data card.
    if (punto_ && sorteo_)
        co_await _cargarReporte();
}

// Shows the spinner while loading or before the initial data, the no-point page without a point,
// and the report otherwise. The combos are refilled from puntos_ and sorteos_ each time and set to
// the chosen entries; -1 leaves a combo blank when its choice is not in the list.
void ReportePVScreen::_construir() {
    if (cargando_ || !inicial_) {
        pila_->setCurrentIndex(0);
        return;
    }
    if (!punto_) {
        pila_->setCurrentWidget(sinPunto_);
        return;
    }
    pila_->setCurrentWidget(scroll_);
    comboPunto_->clear();
    for (const PuntoVenta &p : puntos_)
        comboPunto_->addItem(p.nombre);
    const auto ip = std::find_if(puntos_.cbegin(), puntos_.cend(), [this](const PuntoVenta &p) { return p.id == punto_->id; });
    comboPunto_->setCurrentIndex(ip == puntos_.cend() ? -1 : int(ip - puntos_.cbegin()));
    // A regular user sees his point but cannot change it; the grey sheet marks the disabled combo.
    comboPunto_->setEnabled(!esVendedorRegular());
    comboPunto_->setStyleSheet(esVendedorRegular() ? QStringLiteral("QComboBox { background: #EEEEEE; color: #616161; }")
                                                   : QString());
    comboSorteo_->clear();
    for (const HorarioSorteo &h : sorteos_)
        comboSorteo_->addItem(formatearHora(h.hora) + QStringLiteral(" - ") + h.nombre);
    const auto is = sorteo_ ? std::find_if(sorteos_.cbegin(), sorteos_.cend(), [this](const HorarioSorteo &h) { return h.id == sorteo_->id; })
                            : sorteos_.cend();
    comboSorteo_->setCurrentIndex(is == sorteos_.cend() ? -1 : int(is - sorteos_.cbegin()));
    campoFecha_->setText(fecha_.date().toString(QStringLiteral("dd/MM/yyyy")));
    _actualizarArea();
}

// The summary is always rebuilt from numeros_, which is cleared on a selection change, so it shows
// zeros while the new report loads. The area shows, in this order of priority, the error card, the
// spinner, the no-data card, or one card per number.
void ReportePVScreen::_actualizarArea() {
    vaciar(resumen_);
    resumen_->addWidget(_buildEstadisticasResumen());
    vaciar(area_);
    // error_ is checked before enCurso_, so while a retry is pending after a failure, the error
    // card stays until the reply replaces or clears error_.
    if (error_) {
        QVBoxLayout *c = nullptr;
        // Built without a parent; area_ reparents the card when it is added.
        auto *card = tarjeta(QString(), c, nullptr);
        card->setObjectName(QStringLiteral("tarjetaPV"));
        auto *icono = new QLabel(card);
        icono->setPixmap(iconos::pixmap(QStringLiteral("error"), 40, QColor(0xD3, 0x2F, 0x2F)));
        c->addWidget(icono, 0, Qt::AlignHCenter);
        auto *t = new QLabel(QStringLiteral("Error al cargar datos"), card);
        t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: #C62828;"));
        c->addWidget(t, 0, Qt::AlignHCenter);
        auto *m = new QLabel(*error_, card);
        m->setTextFormat(Qt::PlainText);
        m->setObjectName(QStringLiteral("textoError"));
        m->setWordWrap(true);
        m->setAlignment(Qt::AlignCenter);
        c->addWidget(m);
        auto *r = new QPushButton(QStringLiteral("Reintentar"), card);
        r->setAccessibleName(QStringLiteral("Reintentar"));
        connect(r, &QPushButton::clicked, this, [this] { _cargarReporte(); });
        c->addWidget(r, 0, Qt::AlignHCenter);
        area_->addWidget(card);
        return;
    }
    if (enCurso_) {
        auto *p = new Progreso(nullptr, QColor(0x15, 0x65, 0xC0), 32);
        p->setObjectName(QStringLiteral("progresoReporte"));
        area_->addWidget(p, 0, Qt::AlignHCenter);
        return;
    }
    if (numeros_.isEmpty()) {
        QVBoxLayout *c = nullptr;
        auto *card = tarjeta(QString(), c, nullptr);
        auto *t = new QLabel(QStringLiteral("No hay datos para mostrar"), card);
        t->setObjectName(QStringLiteral("textoSinDatos"));
        t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: #546E7A;"));
        c->addWidget(t, 0, Qt::AlignHCenter);
        auto *s = new QLabel(QStringLiteral("No se encontraron números con ventas para la fecha seleccionada"), card);
        s->setWordWrap(true);
        s->setAlignment(Qt::AlignCenter);
        s->setStyleSheet(QStringLiteral("color: #78909C;"));
        c->addWidget(s);
        area_->addWidget(card);
        return;
    }
    for (const reportes::LimiteNumero &n : numeros_)
        area_->addWidget(_buildNumeroCard(n));
}

// The four figures go into a 2x2 grid, with index i at row i/2 and column i%2, so "Promedio por
// Número" (i = 2) sits at row 1, column 0. The average is shown with one decimal and the total
// general as currency.
QWidget *ReportePVScreen::_buildEstadisticasResumen() {
    const reportes::ResumenDia r = reportes::resumir(numeros_);
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(10);
    const QList<std::tuple<QString, QString, const char *>> cifras = {
        {QStringLiteral("Total Vendido Hoy"), QString::number(r.totalVendidoHoy), "#1565C0"},
        {QStringLiteral("Límite Diario Total"), QString::number(r.limiteDiarioTotal), "#6A1B9A"},
        {QStringLiteral("Promedio por Número"), QString::number(r.promedioPorNumero, 'f', 1), "#EF6C00"},
        {QStringLiteral("Total General"), formatCurrency(r.totalGeneral), "#2E7D32"},
    };
    for (int i = 0; i < cifras.size(); ++i) {
        const auto &[caption, valor, color] = cifras[i];
        auto *f = new QFrame(w);
        f->setObjectName(QStringLiteral("cifraPV"));
        f->setStyleSheet(QStringLiteral("#cifraPV { border: 1px solid %1; border-radius: 8px; }").arg(QLatin1String(color)));
        auto *v = new QVBoxLayout(f);
        auto *t = new QLabel(caption, f);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(QStringLiteral("color: #546E7A;"));
        auto *val = new QLabel(valor, f);
        val->setTextFormat(Qt::PlainText);
        val->setObjectName(QStringLiteral("valorResumen"));
        val->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: %1;").arg(QLatin1String(color)));
        v->addWidget(t);
        v->addWidget(val);
        g->addWidget(f, i / 2, i % 2);
    }
    return w;
}

// The bar runs from 0 to 1000, so a ratio keeps three decimals: 0.756 fills 756. razon comes from
// razonDiaria or razonTotal, which stay within 0..1, so the value stays in range. The track uses
// the same color at alpha 51 of 255.
QWidget *ReportePVScreen::_buildProgresoItem(const QString &caption, double valor, double limite, double razon,
                                             const QColor &color, bool esDinero, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 4, 0, 4);
    v->setSpacing(4);
    auto *h = new QHBoxLayout;
    auto *marca = new QLabel(w);
    marca->setPixmap(iconos::pixmap(esDinero ? QStringLiteral("dinero") : QStringLiteral("boleto"), 18, color));
    h->addWidget(marca);
    auto *c = new QLabel(caption, w);
    c->setTextFormat(Qt::PlainText);
    c->setStyleSheet(QStringLiteral("font-weight: 600;"));
    h->addWidget(c, 1);
    auto *val = new QLabel(valores(valor, limite, esDinero), w);
    val->setTextFormat(Qt::PlainText);
    val->setObjectName(QStringLiteral("valoresProgreso"));
    val->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    h->addWidget(val);
    v->addLayout(h);
    auto *barra = new QProgressBar(w);
    barra->setRange(0, 1000);
    barra->setValue(int(razon * 1000));
    barra->setTextVisible(false);
    barra->setFixedHeight(8);
    barra->setAccessibleName(caption);
    QColor pista = color;
    pista.setAlphaF(0.2);
    barra->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,51); border: none; border-radius: 4px; }"
                                        "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.name()));
    v->addWidget(barra);
    return w;
}

// Both ratios and their colors are computed once and shared by the header and the two progress
// rows. The badge and percentage use the daily color, and the details stay hidden until the header
// is checked.
QWidget *ReportePVScreen::_buildNumeroCard(const reportes::LimiteNumero &n) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("tarjetaNumero"));
    card->setStyleSheet(QStringLiteral("#tarjetaNumero { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(12, 8, 12, 8);
    const double rd = n.razonDiaria();
    const double rt = n.razonTotal();
    const QColor cd = reportes::colorDiario(rd);
    const QColor ct = reportes::colorTotal(rt);

    auto *cab = new CabeceraNumero(card);
    cab->setObjectName(QStringLiteral("cabeceraNumero"));
    cab->setAccessibleName(QStringLiteral("Número ") + QString::number(n.numero));
    auto *h = new QHBoxLayout(cab);
    h->setContentsMargins(0, 0, 0, 0);
    // Zero-pads to two digits: 7 shows "07", while 123 keeps all three.
    auto *badge = new QLabel(QStringLiteral("%1").arg(n.numero, 2, 10, QLatin1Char('0')), cab);
    badge->setTextFormat(Qt::PlainText);
    badge->setObjectName(QStringLiteral("insigniaNumero"));
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 22px; font-weight: bold; font-size: 12pt;")
                             .arg(cd.name()));
    h->addWidget(badge);
    auto *t = new QVBoxLayout;
    t->setSpacing(0);
    auto *titulo = new QLabel(QStringLiteral("Número ") + QString::number(n.numero), cab);
    titulo->setTextFormat(Qt::PlainText);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #263238;"));
    auto *sub = new QLabel(QStringLiteral("Vendido hoy: %1 / %2").arg(n.vendidoHoy).arg(n.limiteDiario), cab);
    sub->setTextFormat(Qt::PlainText);
    sub->setObjectName(QStringLiteral("vendidoHoy"));
    sub->setStyleSheet(QStringLiteral("color: #607D8B;"));
    t->addWidget(titulo);
    t->addWidget(sub);
    h->addLayout(t, 1);
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(0);
    auto *pct = new QLabel(reportes::porcentaje(rd), cab);
    pct->setTextFormat(Qt::PlainText);
    pct->setObjectName(QStringLiteral("porcentaje"));
    pct->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 12pt;").arg(cd.name()));
    auto *marca = new QLabel(cab);
    // The 0.8 cut matches where colorDiario turns red, so the warning icon and the red color
    // appear together; below it, a check mark is drawn from a stroke path.
    marca->setObjectName(rd >= 0.8 ? QStringLiteral("marcaAviso") : QStringLiteral("marcaBien"));
    marca->setPixmap(rd >= 0.8 ? iconos::pixmap(QStringLiteral("aviso"), 18, cd)
                               : iconos::pixmapDeTrazo(QStringLiteral("M5 12l5 5L20 7"), 18, cd));
    derecha->addWidget(pct, 0, Qt::AlignRight);
    derecha->addWidget(marca, 0, Qt::AlignRight);
    h->addLayout(derecha);
    v->addWidget(cab);

    auto *detalle = new QWidget(card);
    detalle->setObjectName(QStringLiteral("detalleNumero"));
    auto *dv = new QVBoxLayout(detalle);
    dv->setContentsMargins(0, 6, 0, 0);
    dv->addWidget(_buildProgresoItem(QStringLiteral("Ventas del Día"), double(n.vendidoHoy), double(n.limiteDiario), rd, cd,
                                     false, detalle));
    dv->addWidget(_buildProgresoItem(QStringLiteral("Ventas Totales"), n.totalVendido, n.limiteVenta, rt, ct, true, detalle));
    auto *fecha = new QLabel(QStringLiteral("Fecha: ") + n.fecha, detalle);
    fecha->setTextFormat(Qt::PlainText);
    fecha->setStyleSheet(QStringLiteral("color: #78909C;"));
    dv->addWidget(fecha);
    detalle->hide();
    v->addWidget(detalle);
    // detalle is a child of card, so it is deleted with the card when the area is emptied.
    connect(cab, &QAbstractButton::toggled, detalle, &QWidget::setVisible);
    return card;
}

// The time is set to midnight; only the date part is sent with the request.
void ReportePVScreen::_elegirFecha(const QDate &fecha) {
    fecha_ = QDateTime(fecha, QTime(0, 0));
    campoFecha_->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    _cambiarSeleccion();
}

// Old figures and any error are cleared before the reload, so the previous selection's numbers
// never show under the new one.
void ReportePVScreen::_cambiarSeleccion() {
    numeros_.clear();
    error_.reset();
    _cargarReporte();
}

// The picker starts on the chosen date and allows dates up to 365 days ahead; cancelling returns
// an empty optional and changes nothing.
QCoro::Task<> ReportePVScreen::_seleccionarFecha() {
    QPointer<ReportePVScreen> self(this);
    OpcionesFecha op;
    op.inicial = fecha_.date();
    op.primero = QDate(2023, 1, 1);
    op.ultimo = reloj::hoy().addDays(365);
    const auto elegida = co_await seleccionarFecha(this, op);
    if (!self || cerrada_ || !elegida)
        co_return;
    _elegirFecha(*elegida);
}

// Nothing is requested until both a point and a draw are chosen. mia stamps this request; a reply
// is applied, and the spinner turned off, only if no newer request has started, and a failure is
// checked the same way. Regular users send their own id so the server limits the report to them;
// others send none.
QCoro::Task<> ReportePVScreen::_cargarReporte() {
    if (!punto_ || !sorteo_)
        co_return;
    QPointer<ReportePVScreen> self(this);
    const quint64 mia = ++pendiente_;
    enCurso_ = true;
    _actualizarArea();
    const std::optional<qint64> usuario = esVendedorRegular() ? std::optional(user_.idusuario) : std::nullopt;
    try {
        // A point without an id is sent as 0.
        QList<reportes::LimiteNumero> lista =
            co_await DataSource::obtenerReportePorPV(punto_->id.value_or(0), sorteo_->id, fecha_.date(), usuario);
        // Only the latest request decides what the screen shows.
        if (!self || cerrada_ || mia != pendiente_)
            co_return;
        numeros_ = std::move(lista);
        error_.reset();
    } catch (const std::exception &e) {
        if (!self || cerrada_ || mia != pendiente_)
            co_return;
        error_ = servidor::textoDe(e);
    }
    enCurso_ = false;
    _actualizarArea();
}
