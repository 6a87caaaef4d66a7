/*
 * Loads one year's savings report of independent vendors, keeps its rows and totals as screen
 * state, and rebuilds the view from that state in _redibujar. The constructor builds a stacked
 * body: page 0 is a spinner, and page 1 is a scrolling column with the filters card and a dynamic
 * area. The first load runs when the screen is first shown. _cargarReporteAhorros counts loads in
 * flight and applies only the newest reply; choosing a year reloads, while choosing a point only
 * refilters locally. Rows open the vendor's detail screen or the withdrawal dialog, and either can
 * lead to a reload when it reports a change.
 */
#include "reportes/ReporteAhorrosScreen.h"

#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "reportes/DataSourceResumenes.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

using servidor::Json;
using namespace reportes;

namespace reportes {

FilaAhorro FilaAhorro::fromJson(const Json &j) {
    FilaAhorro f;
    // idusuario stays empty when the value cannot be read as an integer; every button that needs
    // it is then disabled, and both row actions return early.
    f.idusuario = lector::enteroDeTextoSiSePuede(j, "idusuario");
    // Only an absent key or a JSON null takes the default; any other value is converted by
    // lector::textoDeValor as it is.
    const auto texto = [&](const char *clave, const QString &porDefecto) {
        const auto it = j.find(clave);
        if (it == j.end() || it->is_null())
            return porDefecto;
        return lector::textoDeValor(*it);
    };
    f.vendedor = texto("vendedor", QStringLiteral("Sin nombre"));
    f.puntoVenta = texto("punto_venta", QStringLiteral("Sin punto"));
    // ahorroSemanal is not shown on this screen; it is only passed on to the vendor's detail
    // screen.
    f.semanas = ahorro::_toDouble(j, "semanas_trabajadas");
    f.totalAhorrado = ahorro::_toDouble(j, "total_ahorrado");
    f.promedioSemanal = ahorro::_toDouble(j, "promedio_semanal");
    f.ahorroSemanal = ahorro::_toDouble(j, "ahorro_semanal");
    return f;
}

// Each row is converted to whole cents with montos::aCentavos and added as a 64-bit integer, so
// the sum does not depend on row order and is turned back into money only once.
double GrupoPV::total() const {
    std::int64_t c = 0;
    for (const FilaAhorro &f : filas)
        c += montos::aCentavos(f.totalAhorrado);
    return montos::deCentavos(c);
}

// For a current year Y the list is Y, Y-1, Y-2, Y-3, Y-4; the year combo offers exactly these.
QList<int> aniosReporte(const QDate &hoy) {
    QList<int> out;
    for (int i = 0; i < 5; ++i)
        out.append(hoy.year() - i);
    return out;
}

// Duplicates are dropped with a linear contains, so the cost grows with rows times distinct
// points; rows without a point all share the "Sin punto" name and form one entry sorted among the
// rest.
QStringList puntosDisponibles(const QList<FilaAhorro> &filas) {
    QStringList out;
    for (const FilaAhorro &f : filas)
        if (!out.contains(f.puntoVenta))
            out.append(f.puntoVenta);
    // QString's own order compares UTF-16 code units, not the locale's.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a < b; });
    return out;
}

QList<FilaAhorro> filtrarPorPunto(const QList<FilaAhorro> &filas, const std::optional<QString> &punto) {
    if (!punto)
        return filas;
    QList<FilaAhorro> out;
    for (const FilaAhorro &f : filas)
        if (f.puntoVenta == *punto)
            out.append(f);
    return out;
}

// Because the points come from the same rows, every row falls in exactly one group; each group
// costs a full pass over the rows.
QList<GrupoPV> agruparPorPunto(const QList<FilaAhorro> &filas) {
    QList<GrupoPV> out;
    for (const QString &p : puntosDisponibles(filas))
        out.append(GrupoPV{p, filtrarPorPunto(filas, p)});
    return out;
}

// Only exactly 1 takes the singular, so 0 gives "0 vendedores".
QString cuentaVendedores(qsizetype n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" vendedor") : QStringLiteral(" vendedores"));
}

}  // namespace reportes

namespace {

// Weeks and counts arrive as doubles; qRound64 rounds half away from zero, so 2.5 shows as "3" and
// 2.4 as "2".
QString entero(double v) { return QString::number(qRound64(v)); }

using literal::etiqueta;

// The #tarjeta id selector limits the white card style to the frame itself, so child labels keep
// their own look; a caller may rename the frame and set a new sheet, as the totals card does.
QFrame *tarjeta(QWidget *padre) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("tarjeta"));
    f->setStyleSheet(QStringLiteral("#tarjeta { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    return f;
}

// Used for the numeric columns and the group totals so amounts line up on the right edge.
const Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

// anio_ starts at the current year, the first item of the year combo. cargando_ starts at 1, so
// the _redibujar at the end shows the spinner page instead of an empty table.
ReporteAhorrosScreen::ReporteAhorrosScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), anio_(reloj::hoy().year()) {
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Reporte de Ahorros - Independientes"), this);
    QToolButton *refrescar = barra->agregarAccion(QStringLiteral("Actualizar"), QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    // Reloads the current year and keeps the point filter unless the new rows no longer contain
    // that point.
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargarReporteAhorros(); });
    raiz->addWidget(barra);

    // Page order matters: _redibujar switches by index, 0 for waiting and 1 for the report.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ev = new QVBoxLayout(espera);
    ev->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);
    scroll_ = new QScrollArea(cuerpo_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll_);
    auto *fuera = new QHBoxLayout(pagina);
    fuera->setContentsMargins(16, 12, 16, 16);
    auto *col = new QWidget(pagina);
    col->setMaximumWidth(1200);
    auto *cv = new QVBoxLayout(col);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(14);
    // _buildFiltros creates anioCombo_ and puntoCombo_; it must run before the first _redibujar,
    // which dereferences both.
    cv->addWidget(_buildFiltros(col));
    dinamico_ = new QWidget(col);
    auto *dv = new QVBoxLayout(dinamico_);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(14);
    cv->addWidget(dinamico_);
    cv->addStretch();
    fuera->addWidget(col);
    scroll_->setWidget(pagina);
    cuerpo_->addWidget(scroll_);
    raiz->addWidget(cuerpo_, 1);
    _redibujar();
}

// cargando_ is reset from its initial 1 before loading, because the load adds its own 1; without
// the reset the counter would end at 1 and the spinner would never leave.
void ReporteAhorrosScreen::alMostrarPrimeraVez() {
    cargando_ = 0;
    _cargarReporteAhorros();
}

// The 600-pixel width chooses between the grid table with side-by-side totals and the grouped
// cards with stacked totals.
bool ReporteAhorrosScreen::formaAncha() const { return width() >= 600; }

// Rebuilds only when the width crosses the 600-pixel line, not on every resize; ancha_ starts
// true, so a screen first laid out narrow rebuilds once.
void ReporteAhorrosScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    if (formaAncha() != ancha_) {
        ancha_ = formaAncha();
        _redibujar();
    }
}

QList<FilaAhorro> ReporteAhorrosScreen::vendedoresFiltrados() const { return filtrarPorPunto(vendedores_, filtro_); }

// carga_ numbers each request and cargando_ counts requests still in flight, so the spinner stays
// while any request is pending. The redraw before the await switches to the spinner page but keeps
// the old report widgets.
QCoro::Task<> ReporteAhorrosScreen::_cargarReporteAhorros() {
    const quint64 n = ++carga_;
    ++cargando_;
    _redibujar();
    QPointer<ReporteAhorrosScreen> self(this);
    // A coordinator's request is limited to his own point of sale; any other user asks for all
    // points.
    const std::optional<qint64> punto = user_.coordinador ? std::optional<qint64>(user_.puntoVentaId) : std::nullopt;
    const Json r = co_await DataSource::obtenerReporteAhorrosIndependientes(anio_, punto);
    // If the screen was destroyed during the await, the QPointer is null and no member is touched.
    if (!self)
        co_return;
    --cargando_;
    // Of two loads, the one started last is the one shown.
    if (n != carga_) {
        _redibujar();
        co_return;
    }
    try {
        // Rows and totals are parsed into locals and assigned only after the whole reply has been
        // read, so a thrown error leaves the previous report on screen.
        if (lector::exito(r)) {
            QList<FilaAhorro> filas;
            const auto v = r.find("vendedores");
            // A successful reply without "vendedores" is treated as a failure and reaches the
            // catch below, shown as "Error: " plus its text.
            if (v == r.end())
                throw servidor::Falla::mensaje(QStringLiteral("respuesta sin \"vendedores\""));
            for (const Json &f : lector::lista(*v))
                filas.append(FilaAhorro::fromJson(lector::objeto(f)));
            // Absent or null totals become an empty object, which makes _redibujar leave out the
            // totals card.
            const auto t = r.find("totales");
            Json totales = Json::object();
            if (t != r.end() && !t->is_null())
                totales = lector::objeto(*t);
            vendedores_ = filas;
            totales_ = std::move(totales);
            if (filtro_ && !puntosDisponibles(vendedores_).contains(*filtro_))
                filtro_.reset();
        } else {
            // Only a string "error" field is shown; a missing, non-string or empty one gives the
            // generic message.
            const auto e = r.find("error");
            const QString error = e != r.end() && e->is_string() ? lector::q(e->get<std::string>()) : QString();
            mostrarError(error.isEmpty() ? QStringLiteral("Error cargando datos") : error);
        }
    } catch (const std::exception &e) {
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Reached on success, failure and exception alike, so the spinner gives way once no other load
    // is pending.
    _redibujar();
}

// Points differ from year to year, so the filter is cleared before the new year loads.
void ReporteAhorrosScreen::elegirAnio(int anio) {
    anio_ = anio;
    filtro_.reset();
    _cargarReporteAhorros();
}

// Filtering by point works on the rows already loaded; no request is made.
void ReporteAhorrosScreen::elegirPunto(const std::optional<QString> &punto) {
    filtro_ = punto;
    _redibujar();
}

QWidget *ReporteAhorrosScreen::_buildFiltros(QWidget *padre) {
    auto *f = tarjeta(padre);
    auto *v = new QVBoxLayout(f);
    v->addWidget(etiqueta(QStringLiteral("Filtros"), f, QStringLiteral("font-weight: bold; font-size: 12pt;")));
    auto *h = new QHBoxLayout;
    auto *la = new QLabel(QStringLiteral("Año"), f);
    anioCombo_ = new QComboBox(f);
    anioCombo_->setAccessibleName(QStringLiteral("Año"));
    la->setBuddy(anioCombo_);
    // Each item stores the year as an int in its data, which elegirAnio reads back.
    for (int a : aniosReporte(reloj::hoy()))
        anioCombo_->addItem(QString::number(a), a);
    // Connected to activated, which fires only on a user's choice, so the setCurrentIndex calls in
    // _redibujar do not start another load.
    connect(anioCombo_, &QComboBox::activated, this, [this](int i) { elegirAnio(anioCombo_->itemData(i).toInt()); });
    h->addWidget(la);
    h->addWidget(anioCombo_);
    h->addSpacing(16);
    auto *lp = new QLabel(QStringLiteral("Punto de Venta"), f);
    puntoCombo_ = new QComboBox(f);
    puntoCombo_->setAccessibleName(QStringLiteral("Punto de Venta"));
    puntoCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    puntoCombo_->setMinimumContentsLength(18);
    lp->setBuddy(puntoCombo_);
    connect(puntoCombo_, &QComboBox::activated, this, [this](int i) {
        const QVariant d = puntoCombo_->itemData(i);
        elegirPunto(d.isValid() ? std::optional<QString>(d.toString()) : std::nullopt);
    });
    h->addWidget(lp);
    h->addWidget(puntoCombo_, 1);
    v->addLayout(h);
    return f;
}

// Refreshes both combos on every call. It then either shows the spinner page and keeps the old
// report widgets, or replaces them with new totals and a new table built from vendedores_,
// totales_ and filtro_.
void ReporteAhorrosScreen::_redibujar() {
    anioCombo_->setCurrentIndex(anioCombo_->findData(anio_));
    // The point list is refilled from the current rows each time, so it follows the loaded year.
    puntoCombo_->clear();
    puntoCombo_->addItem(QStringLiteral("Todos"));
    for (const QString &p : puntosDisponibles(vendedores_)) {
        // The visible text is elided to 260 pixels, but the item data and tooltip keep the full
        // name, and the filter compares that full name.
        puntoCombo_->addItem(puntoCombo_->fontMetrics().elidedText(p, Qt::ElideRight, 260), p);
        puntoCombo_->setItemData(puntoCombo_->count() - 1, p, Qt::ToolTipRole);
    }
    puntoCombo_->setCurrentIndex(filtro_ ? std::max(0, puntoCombo_->findData(*filtro_)) : 0);
    if (cargando_ > 0) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    auto *dv = qobject_cast<QVBoxLayout *>(dinamico_->layout());
    // deleteLater defers each deletion to the event loop, so a widget whose signal led here is not
    // destroyed while its handler runs; hide removes it from view meanwhile.
    while (QLayoutItem *it = dv->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    if (!totales_.empty())
        dv->addWidget(_buildTotalesGenerales(dinamico_));
    dv->addWidget(_buildTablaAhorros(dinamico_));
    cuerpo_->setCurrentIndex(1);
}

// Uses the server's totals, but when a point is filtered it recomputes the amount and vendor count
// from the filtered rows, since totales_ does not follow the local filter. Renaming the frame
// replaces the tarjeta style with the teal one, whose QLabel rule turns every label in the card
// white.
QWidget *ReporteAhorrosScreen::_buildTotalesGenerales(QWidget *padre) {
    auto *f = tarjeta(padre);
    f->setObjectName(QStringLiteral("totalesGenerales"));
    f->setStyleSheet(QStringLiteral("#totalesGenerales { background: #00897B; border-radius: 10px; } QLabel { color: white; }"));
    auto *v = new QVBoxLayout(f);
    const QString titulo = filtro_ ? QStringLiteral("Resumen — ") + *filtro_ + QStringLiteral(" (") + QString::number(anio_) + QStringLiteral(")")
                                   : QStringLiteral("Resumen General - ") + QString::number(anio_);
    auto *t = etiqueta(titulo, f, QStringLiteral("font-weight: bold; font-size: 12pt;"));
    t->setObjectName(QStringLiteral("tituloTotales"));
    v->addWidget(t);
    double total = ahorro::_toDouble(totales_, "total_ahorrado");
    double cuantos = ahorro::_toDouble(totales_, "total_vendedores");
    if (filtro_) {
        const QList<FilaAhorro> filas = vendedoresFiltrados();
        total = GrupoPV{*filtro_, filas}.total();
        cuantos = filas.size();
    }
    // Wide screens put the two cards side by side; narrow ones stack them.
    QBoxLayout *fila = formaAncha() ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    auto card = [&](const QString &caption, const QString &valor, const QString &nombre) {
        auto *c = new QFrame(f);
        c->setObjectName(QStringLiteral("cardTotal"));
        c->setStyleSheet(QStringLiteral("#cardTotal { background: rgba(255,255,255,40); border-radius: 8px; }"));
        auto *cv = new QVBoxLayout(c);
        cv->addWidget(etiqueta(caption, c));
        auto *m = etiqueta(valor, c, QStringLiteral("font-weight: bold; font-size: 16pt;"));
        m->setObjectName(nombre);
        cv->addWidget(m);
        fila->addWidget(c, 1);
    };
    card(QStringLiteral("Total Ahorrado"), formatearMonto(total), QStringLiteral("totalAhorrado"));
    card(QStringLiteral("Vendedores"), entero(cuantos), QStringLiteral("totalVendedores"));
    v->addLayout(fila);
    return f;
}

// With no rows, including when a filter matches nothing, shows only a message naming the year;
// otherwise a header with the row count, then the wide grid or the narrow cards.
QWidget *ReporteAhorrosScreen::_buildTablaAhorros(QWidget *padre) {
    auto *f = tarjeta(padre);
    auto *v = new QVBoxLayout(f);
    const QList<FilaAhorro> filas = vendedoresFiltrados();
    if (filas.isEmpty()) {
        auto *vacio = etiqueta(QStringLiteral("No hay datos de ahorros para ") + QString::number(anio_), f,
                               QStringLiteral("color: #757575; padding: 24px;"));
        vacio->setObjectName(QStringLiteral("sinDatos"));
        vacio->setAlignment(Qt::AlignCenter);
        v->addWidget(vacio);
        return f;
    }
    auto *cab = new QHBoxLayout;
    auto *t = etiqueta(filtro_ ? QStringLiteral("Ahorros — ") + *filtro_ : QStringLiteral("Ahorros por Vendedor"), f,
                       QStringLiteral("font-weight: bold; font-size: 12pt;"));
    t->setObjectName(QStringLiteral("tituloTabla"));
    cab->addWidget(t, 1);
    auto *c = etiqueta(cuentaVendedores(filas.size()), f, QStringLiteral("color: #616161;"));
    c->setObjectName(QStringLiteral("cuentaTabla"));
    cab->addWidget(c);
    v->addLayout(cab);
    v->addWidget(formaAncha() ? _buildTablaDesktop(f) : _buildTarjetasAgrupadas(f));
    return f;
}

// Each group gets a header row followed by one row per vendor; the # column counts across all
// groups, so numbering runs 1..N over the whole filtered list.
QWidget *ReporteAhorrosScreen::_buildTablaDesktop(QWidget *padre) {
    auto *marco = new QScrollArea(padre);
    marco->setObjectName(QStringLiteral("tablaAhorros"));
    marco->setFrameShape(QFrame::NoFrame);
    // Vertical scrolling is left to the page's outer scroll area; with the minimum height below,
    // this frame only scrolls sideways when the columns do not fit.
    marco->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    marco->setWidgetResizable(true);
    auto *tabla = new QWidget;
    auto *g = new QGridLayout(tabla);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(4);
    const char *columnas[] = {"#", "Vendedor", "Punto de Venta", "Semanas", "Total Ahorrado", "Promedio Semanal", "Acciones"};
    // 7 matches the length of columnas; columns 3 to 5 hold numbers and are right-aligned like
    // their cells.
    for (int c = 0; c < 7; ++c) {
        auto *l = etiqueta(QString::fromUtf8(columnas[c]), tabla, QStringLiteral("font-weight: bold; color: #616161;"));
        if (c >= 3 && c <= 5)
            l->setAlignment(kDerecha);
        g->addWidget(l, 0, c);
    }
    int r = 1;
    int numero = 0;
    for (const GrupoPV &grupo : agruparPorPunto(vendedoresFiltrados())) {
        // The teal frame spans all seven columns and is added before the group's labels in the
        // same row, so it is painted beneath them as the band's background.
        auto *fondo = new QFrame(tabla);
        fondo->setStyleSheet(QStringLiteral("background: #00897B; border-radius: 4px;"));
        g->addWidget(fondo, r, 0, 1, 7);
        const QString blanco = QStringLiteral("color: white; font-weight: bold; padding: 4px;");
        auto *pv = new QWidget(tabla);
        auto *ph = new QHBoxLayout(pv);
        ph->setContentsMargins(4, 0, 0, 0);
        auto *ic = new QLabel(pv);
        ic->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 16, Qt::white));
        ph->addWidget(ic);
        auto *np = etiqueta(grupo.puntoVenta, pv, blanco);
        np->setObjectName(QStringLiteral("grupoPunto"));
        ph->addWidget(np, 1);
        g->addWidget(pv, r, 1);
        g->addWidget(etiqueta(cuentaVendedores(grupo.filas.size()), tabla, blanco), r, 2);
        auto *suma = etiqueta(formatearMonto(grupo.total()), tabla, blanco);
        suma->setAlignment(kDerecha);
        suma->setObjectName(QStringLiteral("grupoTotal"));
        g->addWidget(suma, r, 4);
        ++r;
        for (const FilaAhorro &fila : grupo.filas) {
            // numero is not reset per group.
            auto *num = etiqueta(QString::number(++numero), tabla);
            num->setObjectName(QStringLiteral("numero"));
            g->addWidget(num, r, 0);
            auto *nombre = new QPushButton(fila.vendedor + QStringLiteral("  ↗"), tabla);
            nombre->setObjectName(QStringLiteral("nombreVendedor"));
            nombre->setFlat(true);
            nombre->setStyleSheet(QStringLiteral("QPushButton { color: #1565C0; text-align: left; border: none; }"));
            nombre->setAccessibleName(fila.vendedor);
            // A row without idusuario keeps its name visible but cannot open anything; both
            // actions check the id again.
            nombre->setEnabled(fila.idusuario.has_value());
            // The row is captured by value because the group list is a temporary that ends with
            // this function.
            connect(nombre, &QPushButton::clicked, this, [this, fila] { _abrirDetalleVendedor(fila); });
            g->addWidget(nombre, r, 1);
            g->addWidget(etiqueta(fila.puntoVenta, tabla), r, 2);
            auto celda = [&](const QString &t, int c, const QString &estilo = {}) {
                auto *l = etiqueta(t, tabla, estilo);
                l->setAlignment(kDerecha);
                g->addWidget(l, r, c);
            };
            celda(entero(fila.semanas), 3);
            celda(formatearMonto(fila.totalAhorrado), 4, QStringLiteral("font-weight: bold;"));
            celda(formatearMonto(fila.promedioSemanal), 5);
            auto *acciones = new QWidget(tabla);
            auto *ah = new QHBoxLayout(acciones);
            ah->setContentsMargins(0, 0, 0, 0);
            auto *ver = new QToolButton(acciones);
            ver->setIcon(iconos::icono(QStringLiteral("ojo"), QColor(0x15, 0x65, 0xC0)));
            ver->setToolTip(QStringLiteral("Ver detalle"));
            ver->setAccessibleName(QStringLiteral("Ver detalle ") + fila.vendedor);
            ver->setAutoRaise(true);
            ver->setEnabled(fila.idusuario.has_value());
            connect(ver, &QToolButton::clicked, this, [this, fila] { _abrirDetalleVendedor(fila); });
            ah->addWidget(ver);
            // Coordinators get no withdrawal button; _mostrarDialogoRetiro also refuses them.
            if (!user_.coordinador) {
                auto *retirar = new QToolButton(acciones);
                retirar->setIcon(iconos::icono(QStringLiteral("dinero"), QColor(0xF5, 0x7C, 0x00)));
                retirar->setToolTip(QStringLiteral("Retirar ahorro"));
                retirar->setAccessibleName(QStringLiteral("Retirar ahorro ") + fila.vendedor);
                retirar->setAutoRaise(true);
                retirar->setEnabled(fila.idusuario.has_value());
                connect(retirar, &QToolButton::clicked, this, [this, fila] { _mostrarDialogoRetiro(fila); });
                ah->addWidget(retirar);
            }
            ah->addStretch();
            g->addWidget(acciones, r, 6);
            ++r;
        }
    }
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 2);
    marco->setWidget(tabla);
    // The frame is made at least as tall as the whole grid plus 20 pixels, so all rows show at
    // once and the outer page does the vertical scrolling.
    marco->setMinimumHeight(tabla->sizeHint().height() + 20);
    return marco;
}

// In the narrow form, each point gets a teal band with its vendor count and total, followed by one
// clickable card per vendor.
QWidget *ReporteAhorrosScreen::_buildTarjetasAgrupadas(QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("tarjetasAhorros"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    for (const GrupoPV &grupo : agruparPorPunto(vendedoresFiltrados())) {
        auto *banda = new QFrame(w);
        banda->setObjectName(QStringLiteral("bandaGrupo"));
        banda->setStyleSheet(QStringLiteral("#bandaGrupo { background: #00897B; border-radius: 6px; } QLabel { color: white; font-weight: bold; }"));
        auto *bh = new QHBoxLayout(banda);
        auto *ic = new QLabel(banda);
        ic->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 16, Qt::white));
        bh->addWidget(ic);
        auto *np = etiqueta(grupo.puntoVenta, banda);
        np->setObjectName(QStringLiteral("grupoPunto"));
        bh->addWidget(np, 1);
        bh->addWidget(etiqueta(cuentaVendedores(grupo.filas.size()), banda));
        auto *suma = etiqueta(formatearMonto(grupo.total()), banda);
        suma->setObjectName(QStringLiteral("grupoTotal"));
        bh->addWidget(suma);
        v->addWidget(banda);
        for (const FilaAhorro &fila : grupo.filas) {
            // The whole card is a QPushButton, so a click anywhere on it opens the detail; it is
            // disabled when the row has no idusuario.
            auto *card = new QPushButton(w);
            card->setObjectName(QStringLiteral("tarjetaVendedor"));
            card->setAccessibleName(fila.vendedor);
            card->setStyleSheet(QStringLiteral("#tarjetaVendedor { background: white; border: 1px solid #E0E0E0; border-radius: 8px; text-align: left; }"));
            card->setEnabled(fila.idusuario.has_value());
            auto *cv = new QVBoxLayout(card);
            auto *cab = new QHBoxLayout;
            auto *pi = new QLabel(card);
            pi->setPixmap(iconos::pixmap(QStringLiteral("persona"), 18, QColor(0x00, 0x89, 0x7B)));
            cab->addWidget(pi);
            cab->addWidget(etiqueta(fila.vendedor, card, QStringLiteral("font-weight: bold;")), 1);
            cab->addWidget(etiqueta(QStringLiteral("›"), card, QStringLiteral("font-size: 16pt; color: #9E9E9E;")));
            cv->addLayout(cab);
            auto linea = [&](const QString &caption, const QString &valor) {
                auto *h = new QHBoxLayout;
                h->addWidget(etiqueta(caption, card, QStringLiteral("color: #757575;")), 1);
                h->addWidget(etiqueta(valor, card, QStringLiteral("font-weight: bold;")));
                cv->addLayout(h);
            };
            linea(QStringLiteral("Semanas Trabajadas"), entero(fila.semanas));
            linea(QStringLiteral("Total Ahorrado"), formatearMonto(fila.totalAhorrado));
            linea(QStringLiteral("Promedio Semanal"), formatearMonto(fila.promedioSemanal));
            // Labels would otherwise take the mouse press, and the button would never see the
            // click.
            for (QLabel *l : card->findChildren<QLabel *>())
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // QPushButton sizes itself from its text and icon, not from a layout set on it; this
            // card has neither, so the layout's height is forced as the minimum.
            card->setMinimumHeight(cv->sizeHint().height());
            connect(card, &QPushButton::clicked, this, [this, fila] { _abrirDetalleVendedor(fila); });
            v->addWidget(card);
        }
    }
    return w;
}

// Does nothing without an idusuario or when no Navegador holds this screen. The detail screen gets
// the row's weekly saving and the selected year; when it closes with a true result, the report
// reloads.
QCoro::Task<> ReporteAhorrosScreen::_abrirDetalleVendedor(FilaAhorro fila) {
    Navegador *n = Navegador::de(this);
    if (!fila.idusuario || !n)
        co_return;
    Pantalla *p = Rutas::ahorroIndependienteDetalleScreen(user_, *fila.idusuario, fila.vendedor, fila.ahorroSemanal, anio_);
    connect(p, &Pantalla::cerrada, this, [this](const QVariant &r) {
        if (r.toBool())
            _cargarReporteAhorros();
    });
    n->apilar(p);
}

// Returns early for coordinators even when called directly, and for rows without idusuario. The
// dialog receives the row's total saved and the acting user's id. Only an accepted dialog reloads,
// and only if the screen still exists after the await.
QCoro::Task<> ReporteAhorrosScreen::_mostrarDialogoRetiro(FilaAhorro fila) {
    if (!fila.idusuario || user_.coordinador)
        co_return;
    QDialog *d = Rutas::dialogoRetiroAhorro(*fila.idusuario, fila.vendedor, fila.totalAhorrado, user_.idusuario, this);
    QPointer<ReporteAhorrosScreen> self(this);
    const int r = co_await mostrarDialogo(d);
    if (self && r == QDialog::Accepted)
        co_await _cargarReporteAhorros();
}
