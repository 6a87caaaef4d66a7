/*
 * Shows one branch's sales and stock under three tabs: today, a date range, and supplies. The
 * branch list loads on first show; after that the first branch is selected and the current tab
 * loads. Each tab has its own coroutine loader, a generation counter that drops stale replies, a
 * loading flag and a dibujar* function that redraws only from stored data. A redraw switches a
 * three-page stack between a wait indicator, a text and the data. When the window width crosses
 * kUmbral, every tab is redrawn and swaps between a table and card lists.
 */
#include "almacen/SucursalReporteScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "platform/Falla.h"
#include "registros/Formatos.h"
#include "servidor/Familias.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace almacen;
namespace ds = almacen_datasource;

namespace {

// The threshold passed to esAncha together with the window width; crossing it in either direction
// triggers a full redraw.
constexpr int kUmbral = 800;
// These values are the page indices that pilaDeCarga creates, so the two must stay in the same
// order.
enum PaginaCarga { PEspera = 0, PTexto = 1, PDatos = 2 };

// dma formats the dates on the buttons, and iso formats the dates sent with the range request.
QString dma(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Builds a stack whose pages are the wait indicator, texto and datos, in PaginaCarga order; texto
// and datos are reparented into the stack.
QStackedWidget *pilaDeCarga(QWidget *padre, QWidget *texto, QWidget *datos) {
    auto *pila = new QStackedWidget(padre);
    auto *espera = new QWidget(pila);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color::naranja, 30), 0, Qt::AlignCenter);
    pila->addWidget(espera);
    pila->addWidget(texto);
    pila->addWidget(datos);
    return pila;
}

QLabel *encabezado(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}

// Returns the scroll area and hands back its content widget and column through the out-parameters,
// which the draw functions later empty and refill.
QScrollArea *desplazable(QWidget *padre, QWidget **contenido, QVBoxLayout **col) {
    auto *scroll = new QScrollArea(padre);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    *contenido = new QWidget(scroll);
    *col = new QVBoxLayout(*contenido);
    (*col)->setContentsMargins(12, 12, 12, 12);
    (*col)->setSpacing(10);
    scroll->setWidget(*contenido);
    return scroll;
}

// Deletes every widget in the column along with its layout item, stretches included; widgets that
// must survive have to be removed before this call.
void vaciar(QVBoxLayout *col) {
    while (QLayoutItem *it = col->takeAt(0)) {
        delete it->widget();
        delete it;
    }
}

// Builds a right-aligned cell for the numeric table columns, bold when requested.
QStandardItem *numero(const QString &texto, bool negrita = false) {
    auto *i = new QStandardItem(texto);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (negrita) {
        QFont f;
        f.setBold(true);
        i->setFont(f);
    }
    return i;
}

void prepararTabla(QTableView *t) {
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Configures the card-style list that shares a model with a table; the card content comes from the
// Rol* data stored on the first column's items.
void prepararLista(QListView *l) {
    l->setItemDelegate(new DelegadoTarjeta(l));
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setSelectionMode(QAbstractItemView::NoSelection);
    l->setStyleSheet(QStringLiteral("QListView { background: #FAFAFA; border: none; }"));
}

}  // namespace

namespace almacen {

// The minimum height comes from sizeHint after horas_ is set, so every hour row fits.
BarrasHora::BarrasHora(QList<VentaHora> horas, QColor acento, QWidget *parent)
    : QWidget(parent), horas_(std::move(horas)), acento_(acento) {
    setObjectName(QStringLiteral("BarrasHora"));
    setMinimumHeight(sizeHint().height());
}

// Scales each total against the largest one: totals 50, 200 and 100 give 0.25, 1 and 0.5. When no
// total is above 0, every fraction is 0, and the clamp keeps negative totals at 0.
QList<double> BarrasHora::fracciones() const {
    double escala = 0;
    for (const VentaHora &h : horas_)
        escala = std::max(escala, h.total);
    QList<double> out;
    for (const VentaHora &h : horas_)
        out.append(escala > 0 ? std::clamp(h.total / escala, 0.0, 1.0) : 0.0);
    return out;
}

// One row per hour, each as tall as the font plus 10 px, which matches alto in paintEvent.
QSize BarrasHora::sizeHint() const { return {300, int(horas_.size()) * (fontMetrics().height() + 10)}; }

void BarrasHora::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int alto = fm.height() + 10;
    // The hour column is wide enough for "00h" plus 8 px of padding.
    const int anchoHora = fm.horizontalAdvance(QStringLiteral("00h")) + 8;
    // The amount column takes the width of the widest "L." amount, so all amounts right-align in a
    // single column.
    int anchoMonto = 0;
    for (const VentaHora &h : horas_)
        anchoMonto = std::max(anchoMonto, fm.horizontalAdvance(QStringLiteral("L.") + formatoCantidad(h.total)));
    const QList<double> f = fracciones();
    QColor relleno = acento_;
    relleno.setAlphaF(0.7);
    for (int i = 0; i < horas_.size(); ++i) {
        const int y = i * alto;
        p.setPen(QColor(0x42, 0x42, 0x42));
        p.drawText(QRect(0, y, anchoHora, alto), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(horas_[i].hora) + QStringLiteral("h"));
        // The grey track fills the space between the hour column and the amount column, leaving a
        // 12 px gap.
        const QRectF pista(anchoHora, y + 4, width() - anchoHora - anchoMonto - 12, alto - 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawRoundedRect(pista, 4, 4);
        // A fraction of 0 draws only the track, with no filled bar.
        if (f[i] > 0) {
            p.setBrush(relleno);
            p.drawRoundedRect(QRectF(pista.left(), pista.top(), pista.width() * f[i], pista.height()), 4, 4);
        }
        p.setPen(QColor(0x42, 0x42, 0x42));
        p.drawText(QRect(width() - anchoMonto, y, anchoMonto, alto), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("L.") + formatoCantidad(horas_[i].total));
    }
}

// When "resumen" is missing or is not an object, the Resumen is returned as default-constructed;
// otherwise the fields are read leniently, with 0 for unreadable values.
Resumen resumenDeHoy(const Json &datosHoy) {
    Resumen r;
    const auto it = datosHoy.find("resumen");
    if (it == datosHoy.end() || !it->is_object())
        return r;
    r.total = decimalFlexible(*it, "total_ventas");
    r.efectivo = decimalFlexible(*it, "efectivo");
    r.transferencia = decimalFlexible(*it, "transferencia");
    r.facturas = enteroFlexible(*it, "facturas");
    return r;
}

// Adds up each day field by field; an empty list gives a default Resumen.
Resumen sumaDeRango(const QList<VentaDia> &dias) {
    Resumen r;
    for (const VentaDia &d : dias) {
        r.total += d.totalVentas;
        r.efectivo += d.efectivo;
        r.transferencia += d.transferencia;
        r.facturas += d.facturas;
    }
    return r;
}

// Matches a case-insensitive substring of the name, so "har" matches "Harina"; an empty filter
// returns the whole list unchanged.
QList<InsumoSucursalStock> filtrarStock(const QList<InsumoSucursalStock> &stock, const QString &filtro) {
    if (filtro.isEmpty())
        return stock;
    const QString q = filtro.toLower();
    QList<InsumoSucursalStock> out;
    for (const InsumoSucursalStock &s : stock)
        if (s.nombre.toLower().contains(q))
            out.append(s);
    return out;
}

}  // namespace almacen

SucursalReporteScreen::SucursalReporteScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("SucursalReporteScreen"));
    const QDateTime creado = ahora();
    // The default range runs from the first of the current month to today; on the 15th of March it
    // is 1 March to 15 March.
    desde_ = QDate(creado.date().year(), creado.date().month(), 1);
    hasta_ = creado.date();

    BarraAplicacion *barra = barraAlmacen(this, QStringLiteral("Reportes Tavendra"), color::naranja);
    actualizar_ = accionIcono(barra, QStringLiteral("actualizar"), QStringLiteral("Actualizar"));
    // Refresh reloads only the visible tab, and _cargarTab ignores it until a branch is selected.
    connect(actualizar_, &QToolButton::clicked, this, [this] { _cargarTab(tabs_->currentIndex()); });
    QVBoxLayout *col = columnaPantalla(this, barra);
    auto *zonaTabs = new QWidget(this);
    zonaTabs->setObjectName(QStringLiteral("zonaTabs"));
    zonaTabs->setAttribute(Qt::WA_StyledBackground);
    zonaTabs->setStyleSheet(QStringLiteral("#zonaTabs { background: %1; } QTabBar::tab { background: transparent; color: rgba(255, 255, 255, 190); "
                                           "border: none; padding: 8px 18px; } "
                                           "QTabBar::tab:selected { color: white; border-bottom: 3px solid white; font-weight: bold; }")
                                .arg(color::naranja.name()));
    tabs_ = new QTabBar(zonaTabs);
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    tabs_->setAccessibleName(QStringLiteral("Pestañas del reporte"));
    tabs_->addTab(QIcon(icono(QStringLiteral("hoy"), 18, Qt::white)), QStringLiteral("Hoy"));
    tabs_->addTab(QIcon(icono(QStringLiteral("rango"), 18, Qt::white)), QStringLiteral("Por Fecha"));
    tabs_->addTab(QIcon(icono(QStringLiteral("insumos"), 18, Qt::white)), QStringLiteral("Insumos"));
    auto *filaTabs = new QVBoxLayout(zonaTabs);
    filaTabs->setContentsMargins(0, 0, 0, 0);
    filaTabs->addWidget(tabs_);
    col->addWidget(zonaTabs);

    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color::naranja, 32), 0, Qt::AlignCenter);
    auto *datos = new QWidget(cuerpo_);
    auto *colDatos = new QVBoxLayout(datos);
    colDatos->setContentsMargins(0, 0, 0, 0);
    colDatos->setSpacing(0);
    auto *filaSel = new QHBoxLayout;
    filaSel->setContentsMargins(12, 6, 12, 6);
    auto *tienda = new QLabel(datos);
    tienda->setPixmap(icono(QStringLiteral("tienda"), 22, color::naranja));
    sucursal_ = new QComboBox(datos);
    sucursal_->setFrame(false);
    sucursal_->setAccessibleName(QStringLiteral("Sucursal"));
    filaSel->addWidget(tienda);
    filaSel->addWidget(sucursal_, 1);
    colDatos->addLayout(filaSel);
    auto *linea = new QFrame(datos);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    colDatos->addWidget(linea);
    // activated fires only on a user choice, so the setCurrentIndex call in _cargarSucursales does
    // not start a second load.
    connect(sucursal_, &QComboBox::activated, this, [this](int i) { _onSucursalChanged(i); });

    // Pages are added below in tab order (Hoy, rango, insumos), so a tab index is also a page
    // index.
    paginas_ = new QStackedWidget(datos);
    // "Hoy"
    textoHoy_ = textoCentrado(QStringLiteral("Selecciona una sucursal"), paginas_);
    pilaHoy_ = pilaDeCarga(paginas_, textoHoy_, desplazable(paginas_, &contenidoHoy_, &colHoy_));
    // Starts on the "Selecciona una sucursal" text until a reply arrives.
    pilaHoy_->setCurrentIndex(PTexto);
    // "Por Fecha"
    auto *rango = new QWidget(paginas_);
    auto *colR = new QVBoxLayout(rango);
    colR->setContentsMargins(0, 0, 0, 0);
    auto *filaFechas = new QHBoxLayout;
    filaFechas->setContentsMargins(12, 6, 12, 6);
    auto boton = [&](bool inicio) {
        auto *b = new QPushButton(rango);
        b->setFlat(true);
        b->setIcon(QIcon(icono(QStringLiteral("calendario"), 18, color::naranja)));
        b->setAccessibleName(inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta"));
        connect(b, &QPushButton::clicked, this, [this, inicio] { _elegirFecha(inicio); });
        filaFechas->addWidget(b);
        return b;
    };
    botonDesde_ = boton(true);
    botonHasta_ = boton(false);
    filaFechas->addStretch(1);
    colR->addLayout(filaFechas);
    auto *lineaR = new QFrame(rango);
    lineaR->setFrameShape(QFrame::HLine);
    lineaR->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    colR->addWidget(lineaR);
    modeloRango_ = new QStandardItemModel(this);
    // The range table and list have no parent; dibujarRango places only one of them in the scroll
    // column at a time.
    tablaRango_ = new QTableView;
    tablaRango_->setAccessibleName(QStringLiteral("Ventas por día"));
    tablaRango_->setModel(modeloRango_);
    prepararTabla(tablaRango_);
    listaRango_ = new QListView;
    listaRango_->setAccessibleName(QStringLiteral("Ventas por día"));
    listaRango_->setModel(modeloRango_);
    prepararLista(listaRango_);
    pilaRango_ = pilaDeCarga(rango, textoCentrado(QStringLiteral("Sin ventas en este período"), rango),
                             desplazable(rango, &contenidoRango_, &colRango_));
    pilaRango_->setCurrentIndex(PTexto);
    colR->addWidget(pilaRango_, 1);
    // "Insumos"
    auto *insumos = new QWidget(paginas_);
    auto *colI = new QVBoxLayout(insumos);
    colI->setContentsMargins(0, 0, 0, 0);
    busqueda_ = new QLineEdit(insumos);
    busqueda_->setPlaceholderText(QStringLiteral("Buscar insumo..."));
    busqueda_->setAccessibleName(QStringLiteral("Buscar insumo"));
    auto *filaBusqueda = new QHBoxLayout;
    filaBusqueda->setContentsMargins(12, 8, 12, 8);
    auto *lupa = new QLabel(this);
    lupa->setPixmap(icono(QStringLiteral("buscar"), 18, color::gris));
    filaBusqueda->addWidget(lupa);
    filaBusqueda->addWidget(busqueda_);
    colI->addLayout(filaBusqueda);
    // Each keystroke redraws from the stock already loaded; no new request is made.
    connect(busqueda_, &QLineEdit::textChanged, this, [this] { dibujarInsumos(); });
    modeloStock_ = new QStandardItemModel(this);
    vistaStock_ = new QStackedWidget(insumos);
    // Both views live in vistaStock_, and dibujarInsumos chooses which one is current.
    tablaStock_ = new QTableView(vistaStock_);
    tablaStock_->setAccessibleName(QStringLiteral("Insumos de la sucursal"));
    tablaStock_->setModel(modeloStock_);
    prepararTabla(tablaStock_);
    listaStock_ = new QListView(vistaStock_);
    listaStock_->setAccessibleName(QStringLiteral("Insumos de la sucursal"));
    listaStock_->setModel(modeloStock_);
    prepararLista(listaStock_);
    vistaStock_->addWidget(tablaStock_);
    vistaStock_->addWidget(listaStock_);
    pilaInsumos_ = pilaDeCarga(insumos, textoCentrado(QStringLiteral("Sin insumos"), insumos), vistaStock_);
    colI->addWidget(pilaInsumos_, 1);

    paginas_->addWidget(pilaHoy_);
    paginas_->addWidget(rango);
    paginas_->addWidget(insumos);
    colDatos->addWidget(paginas_, 1);
    cuerpo_->addWidget(espera);
    cuerpo_->addWidget(datos);
    col->addWidget(cuerpo_, 1);

    // Each tab change switches the page and, once a branch is selected, reloads that tab every
    // time.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        paginas_->setCurrentIndex(i);
        if (sucursalSel_)
            _cargarTab(i);
    });
    botonDesde_->setText(QStringLiteral("Desde: ") + dma(desde_));
    botonHasta_->setText(QStringLiteral("Hasta: ") + dma(hasta_));
    // Remembers which side of the threshold was drawn, so resizeEvent redraws only when the side
    // changes.
    anchaDibujada_ = esAnchaAhora();
    dibujarRango();
    dibujarInsumos();
}

// The branch list is requested on first show, not in the constructor.
void SucursalReporteScreen::alMostrarPrimeraVez() { _cargarSucursales(); }

bool SucursalReporteScreen::esAnchaAhora() const { return esAncha(anchoVentana(this), kUmbral); }

void SucursalReporteScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Ordinary resizes within the same side return here; crossing the threshold redraws all three
    // tabs, because the cards and views depend on the width.
    if (esAnchaAhora() == anchaDibujada_)
        return;
    anchaDibujada_ = esAnchaAhora();
    dibujarHoy();
    dibujarRango();
    dibujarInsumos();
}

QCoro::Task<> SucursalReporteScreen::_cargarSucursales() {
    // The guard detects whether the screen was destroyed during the await.
    QPointer<SucursalReporteScreen> self(this);
    try {
        QList<Sucursal> lista = co_await ds::getSucursales();
        if (!self)
            co_return;
        sucursales_ = std::move(lista);
    } catch (const std::exception &e) {
        // The indicator stays: no branch is selected, nothing else loads.
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
        co_return;
    }
    // Combo entries are added in the same order as sucursales_, so a combo index is a list index.
    for (const Sucursal &s : sucursales_)
        sucursal_->addItem(s.nombre);
    // With an empty list nothing is selected, but the body below still switches to the data page,
    // which shows the prompt text.
    if (!sucursales_.isEmpty()) {
        sucursalSel_ = sucursales_.first();
        sucursal_->setCurrentIndex(0);
        _cargarTab(Hoy);
    }
    // Index 1 of cuerpo_ is the datos page; index 0 is the initial wait indicator.
    cargando_ = false;
    cuerpo_->setCurrentIndex(1);
}

// The index is compared with Pestana values, which must follow the tab order used when the tabs
// were added.
void SucursalReporteScreen::_cargarTab(int indice) {
    if (!sucursalSel_)
        return;
    if (indice == Hoy)
        _cargarHoy();
    else if (indice == PorFecha)
        _cargarRango();
    else if (indice == Insumos)
        _cargarInsumos();
}

void SucursalReporteScreen::_onSucursalChanged(int indice) {
    // Rejects -1 and out-of-range indices, so sucursales_ is never indexed past its end.
    if (indice < 0 || indice >= sucursales_.size())
        return;
    sucursalSel_ = sucursales_[indice];
    datosHoy_.reset();
    ventasRango_.clear();
    insumosStock_.clear();
    // Loads of the branch left behind are dropped when they land.
    ++cargaHoy_;
    ++cargaRango_;
    ++cargaInsumos_;
    // Clearing the flags makes the redraws below show text pages rather than spinners; the load
    // that follows sets its own flag again.
    cargandoHoy_ = cargandoRango_ = cargandoInsumos_ = false;
    dibujarHoy();
    dibujarRango();
    dibujarInsumos();
    _cargarTab(tabs_->currentIndex());
}

QCoro::Task<> SucursalReporteScreen::_cargarHoy() {
    // Each call takes a new generation number. If load A gets 1 and load B gets 2, A's reply
    // arrives, sees 1 != 2 and is dropped.
    const int carga = ++cargaHoy_;
    cargandoHoy_ = true;
    datosHoy_.reset();
    dibujarHoy();
    QPointer<SucursalReporteScreen> self(this);
    Json r;
    try {
        r = co_await ds::getVentasHoy(sucursalSel_->id);
    } catch (const std::exception &e) {
        // A failure is turned into a reply with success false and an error field, so dibujarHoy
        // shows the message on the text page.
        r = Json{{"success", false}, {"error", servidor::textoDe(e).toStdString()}};
    }
    if (!self || carga != cargaHoy_)
        co_return;
    datosHoy_ = std::move(r);
    cargandoHoy_ = false;
    dibujarHoy();
}

QCoro::Task<> SucursalReporteScreen::_cargarRango() {
    const int carga = ++cargaRango_;
    cargandoRango_ = true;
    ventasRango_.clear();
    dibujarRango();
    QPointer<SucursalReporteScreen> self(this);
    QList<VentaDia> dias;
    try {
        // On failure dias stays empty, the tab shows "Sin ventas en este período", and the error
        // goes only to the console.
        dias = co_await ds::getVentasRango(sucursalSel_->id, iso(desde_), iso(hasta_));
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error ventasRango: ") + servidor::textoDe(e));
    }
    if (!self || carga != cargaRango_)
        co_return;
    ventasRango_ = std::move(dias);
    cargandoRango_ = false;
    dibujarRango();
}

QCoro::Task<> SucursalReporteScreen::_cargarInsumos() {
    const int carga = ++cargaInsumos_;
    cargandoInsumos_ = true;
    insumosStock_.clear();
    dibujarInsumos();
    QPointer<SucursalReporteScreen> self(this);
    QList<InsumoSucursalStock> stock;
    try {
        stock = co_await ds::getInsumosSucursalStock(sucursalSel_->id);
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error insumos: ") + servidor::textoDe(e));
    }
    if (!self || carga != cargaInsumos_)
        co_return;
    insumosStock_ = std::move(stock);
    cargandoInsumos_ = false;
    dibujarInsumos();
}

// Builds the four summary cards: one row of four when wide, a 2×2 grid when narrow. In the narrow
// case the height follows the width: a window width of 424 gives 400 available, then (400 - 10) /
// 2 = 195, and 195 / 1.8 gives a height of 108.
QWidget *SucursalReporteScreen::tarjetas(const Resumen &r, QWidget *padre) {
    auto *caja = new QWidget(padre);
    caja->setObjectName(QStringLiteral("resumen"));
    auto *grid = new QGridLayout(caja);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    struct Stat {
        const char *titulo;
        QString valor;
        const char *icono;
        QColor color;
    };
    const Stat stats[] = {
        {"Total del día", formatearMonto(r.total), "dinero", color::verde},
        {"Efectivo", formatearMonto(r.efectivo), "efectivo", color::azul},
        {"Transferencia", formatearMonto(r.transferencia), "transferencia", color::morado},
        {"Facturas", QString::number(r.facturas), "recibo", color::naranja},
    };
    const bool ancha = esAnchaAhora();
    const int anchoDisponible = std::max(200, anchoVentana(this) - 24);
    for (int i = 0; i < 4; ++i) {
        const Stat &s = stats[i];
        auto *card = new QFrame(caja);
        card->setObjectName(QStringLiteral("statCard"));
        // These properties are read back by tarjetasResumen.
        card->setProperty("titulo", QString::fromUtf8(s.titulo));
        card->setProperty("valor", s.valor);
        card->setStyleSheet(QStringLiteral("#statCard { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
        auto *c = new QVBoxLayout(card);
        auto *signo = new QLabel(card);
        signo->setPixmap(icono(QString::fromLatin1(s.icono), 22, s.color));
        auto *titulo = new QLabel(QString::fromUtf8(s.titulo), card);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
        auto *valor = new QLabel(s.valor, card);
        valor->setTextFormat(Qt::PlainText);
        valor->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: bold;").arg(s.color.name()));
        c->addWidget(signo);
        c->addWidget(titulo);
        c->addWidget(valor);
        if (ancha) {
            grid->addWidget(card, 0, i);
        } else {
            grid->addWidget(card, i / 2, i % 2);
            card->setFixedHeight(int((anchoDisponible - 10) / 2 / 1.8));
        }
    }
    // This property is read back by columnasResumen.
    caja->setProperty("columnas", ancha ? 4 : 2);
    return caja;
}

void SucursalReporteScreen::dibujarHoy() {
    // Cleared first so tarjetasResumen reports nothing while loading or on a text page, and never
    // points at a card that vaciar is about to delete.
    resumenHoy_ = nullptr;
    if (cargandoHoy_) {
        pilaHoy_->setCurrentIndex(PEspera);
        return;
    }
    // No reply yet, either because no branch is chosen or because the data was just cleared for a
    // new branch.
    if (!datosHoy_) {
        textoHoy_->setText(QStringLiteral("Selecciona una sucursal"));
        pilaHoy_->setCurrentIndex(PTexto);
        return;
    }
    const Json &d = *datosHoy_;
    if (!servidor::exito(d)) {
        const auto e = d.find("error");
        // A missing or null error shows "Error", a text is shown as is, and any other value is
        // shown as its JSON dump.
        textoHoy_->setText(e == d.end() || e->is_null() ? QStringLiteral("Error")
                           : e->is_string()             ? QString::fromStdString(e->get<std::string>())
                                                        : QString::fromStdString(e->dump()));
        pilaHoy_->setCurrentIndex(PTexto);
        return;
    }
    QList<VentaHora> horas;
    QList<UltimaFactura> ultimas;
    // A malformed entry, such as a number where a text belongs, makes the whole tab show the error
    // text instead of partial data.
    try {
        const Json vacia = Json::array();
        for (const Json &h : listaDeObjetos(d, "por_hora", vacia))
            horas.append(VentaHora::fromJson(h));
        for (const Json &f : listaDeObjetos(d, "ultimas", vacia))
            ultimas.append(UltimaFactura::fromJson(f));
    } catch (const std::exception &e) {
        textoHoy_->setText(servidor::textoDe(e));
        pilaHoy_->setCurrentIndex(PTexto);
        return;
    }
    // Old content is deleted before the rebuild, which is why resumenHoy_ was cleared at the
    // start.
    vaciar(colHoy_);
    resumenHoy_ = tarjetas(resumenDeHoy(d), contenidoHoy_);
    colHoy_->addWidget(resumenHoy_);
    // The chart appears only when there are hourly rows, but the "Últimas facturas" heading is
    // always added, even with no invoices.
    if (!horas.isEmpty()) {
        colHoy_->addWidget(encabezado(QStringLiteral("Ventas por hora"), contenidoHoy_));
        colHoy_->addWidget(new BarrasHora(horas, color::naranja, contenidoHoy_));
    }
    colHoy_->addWidget(encabezado(QStringLiteral("Últimas facturas"), contenidoHoy_));
    for (const UltimaFactura &f : ultimas) {
        auto *card = new QFrame(contenidoHoy_);
        card->setObjectName(QStringLiteral("cardFactura"));
        card->setStyleSheet(QStringLiteral("#cardFactura { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        auto *h = new QHBoxLayout(card);
        // Any payment type other than "transferencia" gets the cash icon and colour.
        const bool transferencia = f.tipopago == QLatin1String("transferencia");
        auto *signo = new QLabel(card);
        signo->setObjectName(transferencia ? QStringLiteral("signoTransferencia") : QStringLiteral("signoEfectivo"));
        signo->setPixmap(icono(transferencia ? QStringLiteral("transferencia") : QStringLiteral("efectivo"), 24,
                               transferencia ? color::morado : color::azul));
        auto *textos = new QVBoxLayout;
        // An invoice with an empty name is shown as "Cliente".
        auto *titulo = new QLabel(f.nombre.isEmpty() ? QStringLiteral("Cliente") : f.nombre, card);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setObjectName(QStringLiteral("titulo"));
        auto *sub = new QLabel(f.numeroFactura + QStringLiteral(" • ") + f.hora + QStringLiteral(" • ") + f.tipopago, card);
        sub->setTextFormat(Qt::PlainText);
        sub->setStyleSheet(QStringLiteral("color: #757575;"));
        textos->addWidget(titulo);
        textos->addWidget(sub);
        auto *total = new QLabel(formatearMonto(f.total), card);
        total->setTextFormat(Qt::PlainText);
        QFont b = total->font();
        b.setBold(true);
        total->setFont(b);
        h->addWidget(signo);
        h->addLayout(textos, 1);
        h->addWidget(total);
        colHoy_->addWidget(card);
    }
    colHoy_->addStretch(1);
    pilaHoy_->setCurrentIndex(PDatos);
}

void SucursalReporteScreen::dibujarRango() {
    resumenRango_ = nullptr;
    if (cargandoRango_) {
        pilaRango_->setCurrentIndex(PEspera);
        return;
    }
    // An empty list, including one left by a failed load, shows the "Sin ventas" text.
    if (ventasRango_.isEmpty()) {
        pilaRango_->setCurrentIndex(PTexto);
        return;
    }
    // clear also removes the header labels, so they are set again right after.
    modeloRango_->clear();
    modeloRango_->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Facturas"), QStringLiteral("Total"),
                                             QStringLiteral("Efectivo"), QStringLiteral("Transferencia")});
    for (const VentaDia &d : ventasRango_) {
        // The first cell also carries the card roles, because the list view draws each row from
        // that item alone.
        auto *fecha = new QStandardItem(diaDeFechaHora(d.fecha));
        fecha->setData(diaDeFechaHora(d.fecha), RolTitulo);
        fecha->setData(QString::number(d.facturas) + QStringLiteral(" facturas • Ef: L.") + formatoCantidad(d.efectivo)
                           + QStringLiteral(" • Tr: L.") + formatoCantidad(d.transferencia),
                       RolSubtitulo);
        fecha->setData(formatearMonto(d.totalVentas), RolDerecha);
        fecha->setData(color::verde, RolColorDerecha);
        fecha->setData(QStringLiteral("calendario"), RolIcono);
        fecha->setData(color::naranja, RolColorIcono);
        modeloRango_->appendRow({fecha, numero(QString::number(d.facturas)), numero(formatearMonto(d.totalVentas), true),
                                 numero(formatearMonto(d.efectivo)), numero(formatearMonto(d.transferencia))});
    }
    // The views leave the column before they are placed again.
    tablaRango_->setParent(nullptr);
    listaRango_->setParent(nullptr);
    // The views were detached just above; otherwise this call would delete them.
    vaciar(colRango_);
    resumenRango_ = tarjetas(sumaDeRango(ventasRango_), contenidoRango_);
    colRango_->addWidget(resumenRango_);
    // Only the view that matches the current width goes back into the column.
    QAbstractItemView *vista = esAnchaAhora() ? static_cast<QAbstractItemView *>(tablaRango_) : listaRango_;
    vista->setParent(contenidoRango_);
    const int filas = int(ventasRango_.size());
    // The height is set explicitly so the outer scroll area scrolls instead of the view. A table
    // gets its header plus 32 px per row plus 4; a list gets two text lines plus 38 px per row, so
    // 10 rows with a 16 px font come to 700.
    vista->setMinimumHeight(esAnchaAhora() ? tablaRango_->horizontalHeader()->sizeHint().height() + filas * 32 + 4
                                           : filas * (listaRango_->fontMetrics().height() * 2 + 38));
    colRango_->addWidget(vista);
    vista->show();
    colRango_->addStretch(1);
    pilaRango_->setCurrentIndex(PDatos);
}

void SucursalReporteScreen::dibujarInsumos() {
    if (cargandoInsumos_) {
        pilaInsumos_->setCurrentIndex(PEspera);
        return;
    }
    // The search filter is applied at draw time, so a filter that matches nothing shows "Sin
    // insumos" even when stock was loaded.
    const QList<InsumoSucursalStock> mostrados = filtrarStock(insumosStock_, busqueda_->text());
    if (mostrados.isEmpty()) {
        pilaInsumos_->setCurrentIndex(PTexto);
        return;
    }
    modeloStock_->clear();
    modeloStock_->setHorizontalHeaderLabels({QStringLiteral("Insumo"), QStringLiteral("Categoría"), QStringLiteral("Unidad"),
                                             QStringLiteral("Disponible"), QStringLiteral("Mínimo"), QStringLiteral("Estado")});
    for (const InsumoSucursalStock &s : mostrados) {
        // A low item is marked in red: title icon, bold available cell, and a "Bajo" status cell.
        const bool bajo = stockBajo(s);
        auto *nombre = new QStandardItem(s.nombre);
        nombre->setData(s.nombre, RolTitulo);
        nombre->setData(s.unidad + QStringLiteral(" • ") + s.categoria, RolSubtitulo);
        nombre->setData(formatoCantidad(s.disponible), RolDerecha);
        nombre->setData(QStringLiteral("mín: ") + formatoCantidad(s.stockMinimo), RolDerechaPequena);
        nombre->setData(bajo, RolResaltado);
        nombre->setData(QStringLiteral("insumos"), RolIcono);
        nombre->setData(bajo ? color::rojo : color::verde, RolColorIcono);
        auto *disponible = numero(formatoCantidad(s.disponible), bajo);
        if (bajo)
            disponible->setForeground(color::rojo);
        auto *estado = new QStandardItem(bajo ? QStringLiteral("Bajo") : QStringLiteral("OK"));
        estado->setTextAlignment(Qt::AlignCenter);
        estado->setBackground(bajo ? color::rojo : color::verde);
        estado->setForeground(Qt::white);
        modeloStock_->appendRow({nombre, new QStandardItem(s.categoria), new QStandardItem(s.unidad), disponible,
                                 numero(formatoCantidad(s.stockMinimo)), estado});
    }
    // Unlike the range tab, both views stay in their stack and only the current one changes.
    vistaStock_->setCurrentWidget(esAnchaAhora() ? static_cast<QWidget *>(tablaStock_) : listaStock_);
    pilaInsumos_->setCurrentIndex(PDatos);
}

QCoro::Task<> SucursalReporteScreen::_elegirFecha(bool inicio) {
    QPointer<SucursalReporteScreen> self(this);
    // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
    OpcionesFecha opciones{inicio ? desde_ : hasta_, QDate(2024, 1, 1), hoy(),
                           inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta"),
                           inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta")};
    const auto elegida = co_await seleccionarFecha(this, std::move(opciones));
    if (!self || !elegida)
        co_return;
    (inicio ? desde_ : hasta_) = *elegida;
    botonDesde_->setText(QStringLiteral("Desde: ") + dma(desde_));
    botonHasta_->setText(QStringLiteral("Hasta: ") + dma(hasta_));
    // A new date reloads the range only once a branch is selected.
    if (sucursalSel_)
        _cargarRango();
}

QString SucursalReporteScreen::textoDe(Pestana p) const {
    switch (p) {
    // Each case returns the visible message only while that tab's stack is on its text page, and
    // an empty string otherwise.
    case Hoy: return pilaHoy_->currentIndex() == PTexto ? textoHoy_->text() : QString();
    case PorFecha: return pilaRango_->currentIndex() == PTexto ? QStringLiteral("Sin ventas en este período") : QString();
    case Insumos: return pilaInsumos_->currentIndex() == PTexto ? QStringLiteral("Sin insumos") : QString();
    }
    return {};
}

bool SucursalReporteScreen::cargandoPestana(Pestana p) const {
    // Any value other than Hoy or PorFecha reports the supplies flag.
    return p == Hoy ? cargandoHoy_ : p == PorFecha ? cargandoRango_ : cargandoInsumos_;
}

QStringList SucursalReporteScreen::tarjetasResumen(Pestana p) const {
    // The supplies tab has no summary cards, so it always yields an empty list.
    const QWidget *r = p == Hoy ? resumenHoy_ : p == PorFecha ? resumenRango_ : nullptr;
    QStringList out;
    if (!r)
        return out;
    // Each card's title and value are read from the properties tarjetas set, giving lines such as
    // "Facturas: 12".
    for (const QFrame *c : r->findChildren<QFrame *>(QStringLiteral("statCard")))
        out << c->property("titulo").toString() + QStringLiteral(": ") + c->property("valor").toString();
    return out;
}

int SucursalReporteScreen::columnasResumen(Pestana p) const {
    const QWidget *r = p == Hoy ? resumenHoy_ : p == PorFecha ? resumenRango_ : nullptr;
    // Returns 4 or 2 from the last drawn summary, or 0 when none is shown.
    return r ? r->property("columnas").toInt() : 0;
}
