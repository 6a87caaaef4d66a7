/*
 * Records and lists one vendor's sales for one day. The user picks a date, a coordinator and a
 * vendor of that coordinator's team, and the screen shows that vendor's sales for the day as
 * cards, with a day summary. Loads run in a chain: coordinators, then the first coordinator's
 * vendors, then the first vendor's sales and summary. Each load bumps its own counter, so a reply
 * that arrives after a newer load has started is dropped. Creating, editing and deleting a sale go
 * through one Escritura, which blocks the pickers and buttons while the write runs. _actualizar
 * redraws every widget from the state fields, and the width chooses between a side panel of
 * filters and a narrow stack on top.
 */
#include "afiliados/RegistroVentasScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/DialogoRegistroVenta.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/ListaTarjetas.h"
#include "afiliados/PiezasAfiliados.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "widgets/Escritura.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using namespace afiliados;
using servidor::Json;

namespace afiliados {

// Chooses the arrangement from the width with strict thresholds. Above 1200 is desktop, 601 to
// 1200 is tablet, and 600 or less is narrow. So 1200 gives Tableta and 600 gives Estrecha.
DisposicionRegistro disposicionRegistro(int ancho) {
    if (ancho > 1200)
        return DisposicionRegistro::Escritorio;
    if (ancho > 600)
        return DisposicionRegistro::Tableta;
    return DisposicionRegistro::Estrecha;
}

// Turns one sale into a card. The header shows the draw's name with a clock icon. Two lines
// follow, each with two figures, and up to two optional lines come after them. Every shown text is
// also gathered into the card's accessible name.
FilaTarjeta filaVenta(const VentaVendedorAfiliado &v) {
    FilaTarjeta f;
    f.conMenu = true;
    Segmento sorteo{v.sorteoNombre.value_or(QString()), QColor(0x15, 0x65, 0xC0), true, 1.0, QColor(0xE3, 0xF2, 0xFD)};
    sorteo.icono = QStringLiteral("reloj");
    f.cabecera = {sorteo};
    // The owed figure is red only when its amount in cents, as montos::aCentavos gives it, is
    // positive. Zero or less shows grey.
    const QColor debe = montos::aCentavos(v.montoDebe) > 0 ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x9E, 0x9E, 0x9E);
    // Each figure is a label over its amount, on two lines, e.g. "Vendido\n" followed by the
    // formatted amount.
    auto cifra = [](const QString &etiqueta, double monto, const QColor &color) {
        return Segmento{etiqueta + QLatin1Char('\n') + formatCurrency(monto), color, true, 1.05};
    };
    f.lineas.append({{cifra(QStringLiteral("Vendido"), v.montoVendido, QColor(0x38, 0x8E, 0x3C)),
                      cifra(QStringLiteral("Premios"), v.montoPremios, QColor(0xF5, 0x7C, 0x00))},
                     true});
    f.lineas.append({{cifra(QStringLiteral("Entregado"), v.montoEntregado, QColor(0x19, 0x76, 0xD2)),
                      cifra(QStringLiteral("Debe"), v.montoDebe, debe)},
                     true});
    // The same values as plain phrases, in reading order. They are joined with ", " into
    // nombreAccesible below.
    QStringList leido{v.sorteoNombre.value_or(QString()),
                      QStringLiteral("Vendido ") + formatCurrency(v.montoVendido),
                      QStringLiteral("Premios ") + formatCurrency(v.montoPremios),
                      QStringLiteral("Entregado ") + formatCurrency(v.montoEntregado),
                      QStringLiteral("Debe ") + formatCurrency(v.montoDebe)};
    // The overdue-payment line appears only when that amount in cents is positive. Its text also
    // joins the accessible name.
    if (montos::aCentavos(v.pagoSaldoAtrasado) > 0) {
        const QString t = QStringLiteral("Pago saldo atrasado: ") + formatCurrency(v.pagoSaldoAtrasado);
        f.lineas.append({{Segmento{t, QColor(0x6A, 0x1B, 0x9A)}}, false, QColor(0xF3, 0xE5, 0xF5)});
        leido << t;
    }
    // Observations are shown only when present and non-empty. An empty string adds no line.
    if (v.observaciones && !v.observaciones->isEmpty()) {
        f.lineas.append({{Segmento{*v.observaciones, QColor(0x61, 0x61, 0x61)}}, false, QColor(0xF5, 0xF5, 0xF5)});
        leido << *v.observaciones;
    }
    f.nombreAccesible = leido.join(QStringLiteral(", "));
    return f;
}

}  // namespace afiliados

namespace {

// Plain text format, so a title is never read as rich text.
QLabel *tituloSeccion(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    return l;
}

// Both date buttons, wide and narrow, are made here. Their text is set later by _actualizar from
// fecha_.
QPushButton *cajaFecha(QWidget *padre) {
    auto *b = new QPushButton(padre);
    b->setAccessibleName(QStringLiteral("Fecha"));
    b->setIcon(iconos::icono(QStringLiteral("calendario"), QColor(0x19, 0x76, 0xD2)));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; border: 1px solid #BDBDBD;"
                                    " border-radius: 8px; background: white; }"));
    return b;
}

// What a reply's "success" false shows: its "error", else a default.
QString textoFalla(const Json &r, const QString &porDefecto) { return textoRespuesta(r, "error", porDefecto); }

}  // namespace

RegistroVentasScreen::RegistroVentasScreen(QWidget *parent) : Pantalla(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Registro de Ventas"), this));
    cuerpo_ = new QWidget(this);
    cuerpo_->setObjectName(QStringLiteral("cuerpoRegistro"));
    cuerpo_->setStyleSheet(QStringLiteral("#cuerpoRegistro { background: #F5F7FA; }"));
    auto *caja = new QBoxLayout(QBoxLayout::LeftToRight, cuerpo_);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    col->addWidget(cuerpo_, 1);
    // One sale written at a time: while it runs, the pickers (whose vendor
    // and day it is written for) and every button that would start one wait.
    escritura_ = new Escritura(this);
    // The whole body is blocked while a write runs. cargarVentas is handed as the Escritura's
    // reload.
    escritura_->bloquear({cuerpo_}).recargar(recargaDe(this, &RegistroVentasScreen::cargarVentas));

    // Both filter arrangements are built once and live side by side in the box.
    // _actualizarDisposicion shows only one of them at a time.
    panelFiltros_ = _buildPanelFiltros(350);
    filtrosMobile_ = _buildFiltrosMobile();
    divisor_ = new QFrame(cuerpo_);
    divisor_->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    caja->addWidget(panelFiltros_);
    caja->addWidget(filtrosMobile_);
    caja->addWidget(divisor_);
    // The sales panel does not hold the window wide: it must be able to narrow
    // down to the layout for small widths.
    QWidget *ventas = _buildPanelVentas();
    // With an Ignored horizontal policy, the sales panel's preferred width never keeps the window
    // from narrowing.
    ventas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caja->addWidget(ventas, 1);

    // The button is a child of the screen but in no layout. It floats over the body, and
    // _colocarBoton moves it to the bottom-right corner.
    nuevaVenta_ = new QPushButton(afiliados::icono(QStringLiteral("mas"), Qt::white), QStringLiteral("Nueva Venta"), this);
    nuevaVenta_->setAccessibleName(QStringLiteral("Nueva Venta"));
    nuevaVenta_->setCursor(Qt::PointingHandCursor);
    nuevaVenta_->setStyleSheet(QStringLiteral("QPushButton { background: #388E3C; color: white; border: none; border-radius: 22px;"
                                              " padding: 12px 20px; font-weight: bold; }"));
    connect(nuevaVenta_, &QPushButton::clicked, this, [this] { mostrarDialogoRegistroVenta(); });
    // The button lies outside cuerpo_, so it needs its own entry to be blocked during a write.
    escritura_->bloquear({nuevaVenta_});
    // The first paint shows the empty state. Data loading starts only in alMostrarPrimeraVez.
    _actualizar();
}

// A scrolling column of fixed width. _actualizar relies on the order of the stack pages. For the
// coordinator stack, 0 is blank, 1 is progress and 2 is the combo. For the vendor stack, 0 is
// blank, 1 is progress, 2 is the note and 3 is the combo.
QWidget *RegistroVentasScreen::_buildPanelFiltros(int ancho) {
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(ancho);
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("panelFiltros"));
    w->setStyleSheet(QStringLiteral("#panelFiltros { background: white; }"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(8);
    auto *cab = new QLabel(QStringLiteral("Filtros"), w);
    cab->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    v->addWidget(cab);
    v->addSpacing(8);
    v->addWidget(tituloSeccion(QStringLiteral("Fecha"), w));
    fechaAncha_ = cajaFecha(w);
    connect(fechaAncha_, &QPushButton::clicked, this, [this] { _seleccionarFecha(); });
    v->addWidget(fechaAncha_);
    v->addSpacing(8);
    v->addWidget(tituloSeccion(QStringLiteral("Coordinador"), w));
    seccionCoordinador_ = new QStackedWidget(w);
    seccionCoordinador_->addWidget(new QWidget(seccionCoordinador_));
    seccionCoordinador_->addWidget(new Progreso(seccionCoordinador_));
    comboCoordinador_ = new QComboBox(seccionCoordinador_);
    comboCoordinador_->setAccessibleName(QStringLiteral("Coordinador"));
    // activated fires only on a user choice, not on the setCurrentIndex done while the combos are
    // refilled. So a redraw never starts a new selection.
    connect(comboCoordinador_, &QComboBox::activated, this, &RegistroVentasScreen::seleccionarCoordinador);
    seccionCoordinador_->addWidget(comboCoordinador_);
    seccionCoordinador_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(seccionCoordinador_);
    v->addSpacing(8);
    v->addWidget(tituloSeccion(QStringLiteral("Vendedor"), w));
    seccionVendedor_ = new QStackedWidget(w);
    seccionVendedor_->addWidget(new QWidget(seccionVendedor_));
    seccionVendedor_->addWidget(new Progreso(seccionVendedor_));
    notaVendedores_ = new QLabel(seccionVendedor_);
    notaVendedores_->setTextFormat(Qt::PlainText);
    notaVendedores_->setObjectName(QStringLiteral("notaVendedores"));
    notaVendedores_->setWordWrap(true);
    seccionVendedor_->addWidget(notaVendedores_);
    comboVendedor_ = new QComboBox(seccionVendedor_);
    comboVendedor_->setAccessibleName(QStringLiteral("Vendedor"));
    connect(comboVendedor_, &QComboBox::activated, this, &RegistroVentasScreen::seleccionarVendedor);
    seccionVendedor_->addWidget(comboVendedor_);
    seccionVendedor_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(seccionVendedor_);
    v->addSpacing(12);
    // The summary grid is emptied and rebuilt by each _actualizar.
    tarjetaResumen_ = new QFrame(w);
    tarjetaResumen_->setObjectName(QStringLiteral("tarjetaResumen"));
    tarjetaResumen_->setStyleSheet(QStringLiteral("#tarjetaResumen { background: #F1F8E9; border: 1px solid #C5E1A5; border-radius: 10px; }"));
    filasResumen_ = new QGridLayout(tarjetaResumen_);
    v->addWidget(tarjetaResumen_);
    v->addStretch();
    scroll->setWidget(w);
    return scroll;
}

// The narrow arrangement is a row with the date and a refresh button, then two labelled combo
// blocks. _actualizar hides each block until there is something to choose.
QWidget *RegistroVentasScreen::_buildFiltrosMobile() {
    auto *w = new QWidget(cuerpo_);
    w->setObjectName(QStringLiteral("filtrosMobile"));
    w->setStyleSheet(QStringLiteral("#filtrosMobile { background: white; }"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(12, 8, 12, 8);
    auto *fila = new QHBoxLayout;
    fechaEstrecha_ = cajaFecha(w);
    connect(fechaEstrecha_, &QPushButton::clicked, this, [this] { _seleccionarFecha(); });
    fila->addWidget(fechaEstrecha_, 1);
    auto *refrescar = botonActualizar(w, QStringLiteral("Actualizar ventas"));
    connect(refrescar, &QToolButton::clicked, this, [this] { cargarVentas(); });
    fila->addWidget(refrescar);
    v->addLayout(fila);
    // The lambda writes the new combo through the reference it gets. Each label is the buddy of
    // its combo, and the combo takes the label's text as its accessible name.
    auto bloque = [&](const QString &etiqueta, QComboBox *&combo) {
        auto *b = new QWidget(w);
        auto *bl = new QVBoxLayout(b);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        auto *l = new QLabel(etiqueta, b);
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("color: #616161; font-size: 9pt;"));
        combo = new QComboBox(b);
        combo->setAccessibleName(etiqueta);
        l->setBuddy(combo);
        bl->addWidget(l);
        bl->addWidget(combo);
        v->addWidget(b);
        return b;
    };
    bloqueCoordinadorMobile_ = bloque(QStringLiteral("Coordinador"), comboCoordinadorMobile_);
    bloqueVendedorMobile_ = bloque(QStringLiteral("Vendedor"), comboVendedorMobile_);
    connect(comboCoordinadorMobile_, &QComboBox::activated, this, &RegistroVentasScreen::seleccionarCoordinador);
    connect(comboVendedorMobile_, &QComboBox::activated, this, &RegistroVentasScreen::seleccionarVendedor);
    return w;
}

// The right-hand panel is a stack of four pages chosen in _actualizar: 0 asks for a vendor, 1 is
// progress, 2 is the empty or error message, and 3 is the card list.
QWidget *RegistroVentasScreen::_buildPanelVentas() {
    auto *w = new QWidget(cuerpo_);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(12, 12, 12, 12);
    auto *cab = new QHBoxLayout;
    auto *titulos = new QVBoxLayout;
    auto *t = new QLabel(QStringLiteral("Ventas Registradas"), w);
    t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    titulos->addWidget(t);
    fechaVentas_ = new QLabel(w);
    fechaVentas_->setObjectName(QStringLiteral("fechaVentas"));
    fechaVentas_->setStyleSheet(QStringLiteral("color: #616161;"));
    titulos->addWidget(fechaVentas_);
    cab->addLayout(titulos, 1);
    auto *refrescar = botonActualizar(w, QStringLiteral("Actualizar"));
    connect(refrescar, &QToolButton::clicked, this, [this] { cargarVentas(); });
    cab->addWidget(refrescar);
    v->addLayout(cab);
    pilaVentas_ = new QStackedWidget(w);
    auto *selecciona = new QLabel(QStringLiteral("Selecciona un vendedor"), pilaVentas_);
    selecciona->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
    pilaVentas_->addWidget(centrado(selecciona, pilaVentas_));
    pilaVentas_->addWidget(centrado(new Progreso(pilaVentas_), pilaVentas_));
    auto *vacio = new QWidget(pilaVentas_);
    auto *vl = new QVBoxLayout(vacio);
    vl->addStretch();
    auto *icono = new QLabel(vacio);
    icono->setPixmap(iconos::pixmap(QStringLiteral("boleto"), 56, QColor(0xBD, 0xBD, 0xBD)));
    vl->addWidget(icono, 0, Qt::AlignHCenter);
    vacioVentas_ = new QLabel(vacio);
    vacioVentas_->setTextFormat(Qt::PlainText);
    vacioVentas_->setObjectName(QStringLiteral("vacioVentas"));
    vacioVentas_->setWordWrap(true);
    vacioVentas_->setAlignment(Qt::AlignCenter);
    vacioVentas2_ = new QLabel(QStringLiteral("para esta fecha"), vacio);
    vacioVentas2_->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    vl->addWidget(vacioVentas_, 0, Qt::AlignHCenter);
    vl->addWidget(vacioVentas2_, 0, Qt::AlignHCenter);
    vl->addStretch();
    pilaVentas_->addWidget(vacio);
    listaVentas_ = new ListaTarjetas(QStringLiteral("Lista de ventas"), pilaVentas_);
    pilaVentas_->addWidget(listaVentas_);
    connect(listaVentas_, &ListaTarjetas::menuPedido, this, &RegistroVentasScreen::_menuVenta);
    // Activating a card, for example from the keyboard, opens the same menu as a menu request. The
    // menu appears at the centre of that card's row.
    connect(listaVentas_, &ListaTarjetas::activada, this, [this](int fila) {
        const QRect r = listaVentas_->visualRect(listaVentas_->model()->index(fila, 0));
        _menuVenta(fila, listaVentas_->viewport()->mapToGlobal(r.center()));
    });
    v->addWidget(pilaVentas_, 1);
    return w;
}

// All loading waits until the screen is first shown.
void RegistroVentasScreen::alMostrarPrimeraVez() { cargarDatosIniciales(); }

void RegistroVentasScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Only the arrangement follows the width; the lists keep their scroll.
    _actualizarDisposicion();
    _colocarBoton();
}

// Narrow width stacks the filters over the sales and hides the side panel. The 350 given when the
// panel was built is replaced here: 350 on desktop and 300 on tablet.
void RegistroVentasScreen::_actualizarDisposicion() {
    disposicion_ = disposicionRegistro(width());
    const bool estrecha = disposicion_ == DisposicionRegistro::Estrecha;
    auto *caja = static_cast<QBoxLayout *>(cuerpo_->layout());
    caja->setDirection(estrecha ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    panelFiltros_->setVisible(!estrecha);
    panelFiltros_->setFixedWidth(disposicion_ == DisposicionRegistro::Escritorio ? 350 : 300);
    filtrosMobile_->setVisible(estrecha);
    // The divider is one pixel wide as a vertical line between side-by-side panels. It becomes one
    // pixel high as a horizontal line when they are stacked.
    divisor_->setMinimumSize(estrecha ? 0 : 1, estrecha ? 1 : 0);
    divisor_->setMaximumSize(estrecha ? QWIDGETSIZE_MAX : 1, estrecha ? 1 : QWIDGETSIZE_MAX);
}

// The button is shown only once a vendor is chosen, since a sale needs one. It is sized to its
// text, placed 24 px from the right and bottom edges, and raised above its siblings.
void RegistroVentasScreen::_colocarBoton() {
    nuevaVenta_->setVisible(vendedorSel_.has_value());
    nuevaVenta_->adjustSize();
    nuevaVenta_->move(width() - nuevaVenta_->width() - 24, height() - nuevaVenta_->height() - 24);
    nuevaVenta_->raise();
}

// Refills both pairs of combos from the lists. The index stays -1, leaving the combo blank, when
// the selection is not in the list. Only the narrow vendor combo marks blocked vendors, with text
// and icon. Both vendor combos mark vendors who are coordinators.
void RegistroVentasScreen::_rellenarCombos() {
    auto llenarCoordinadores = [this](QComboBox *c) {
        c->clear();
        int actual = -1;
        for (int i = 0; i < coordinadores_.size(); ++i) {
            c->addItem(coordinadores_[i].nombre);
            if (coordinadorSel_ && coordinadorSel_->id == coordinadores_[i].id)
                actual = i;
        }
        c->setCurrentIndex(actual);
    };
    llenarCoordinadores(comboCoordinador_);
    llenarCoordinadores(comboCoordinadorMobile_);
    auto llenarVendedores = [this](QComboBox *c, bool marcarBloqueo) {
        c->clear();
        int actual = -1;
        for (int i = 0; i < vendedores_.size(); ++i) {
            const VendedorAfiliado &v = vendedores_[i];
            QString texto = v.nombre;
            if (marcarBloqueo && v.bloqueado == 1)
                texto += QStringLiteral("  ⛔ BLOQUEADO");
            if (v.esCoordinador == 1)
                texto += QStringLiteral("  · Coordinador");
            if (marcarBloqueo && v.bloqueado == 1)
                c->addItem(afiliados::icono(QStringLiteral("bloqueo"), QColor(0xD3, 0x2F, 0x2F)), texto);
            else
                c->addItem(texto);
            if (vendedorSel_ && vendedorSel_->id == v.id)
                actual = i;
        }
        c->setCurrentIndex(actual);
    };
    llenarVendedores(comboVendedor_, false);
    llenarVendedores(comboVendedorMobile_, true);
}

// Redraws everything from the state fields. Every change of state calls it, including the loads
// before and after each await.
void RegistroVentasScreen::_actualizar() {
    _actualizarDisposicion();

    const QString dia = fecha_.toString(QStringLiteral("dd/MM/yyyy"));
    fechaAncha_->setText(dia + QStringLiteral("   ▾"));
    fechaEstrecha_->setText(dia);
    _rellenarCombos();
    // Loading shows progress. Otherwise a chosen coordinator shows the combo, and with none the
    // page stays blank.
    seccionCoordinador_->setCurrentIndex(cargandoCoordinadores_ ? 1 : coordinadorSel_ ? 2 : 0);
    // For vendors, loading shows progress. An empty list shows a note, which is the stored error
    // in red or a grey "no vendors" line. Otherwise the combo is shown only with a vendor chosen.
    if (cargandoVendedores_) {
        seccionVendedor_->setCurrentIndex(1);
    } else if (vendedores_.isEmpty()) {
        notaVendedores_->setText(errorVendedores_.isEmpty() ? QStringLiteral("No hay vendedores para este coordinador")
                                                            : errorVendedores_);
        notaVendedores_->setStyleSheet(errorVendedores_.isEmpty() ? QStringLiteral("color: #757575;")
                                                                  : QStringLiteral("color: #D32F2F;"));
        seccionVendedor_->setCurrentIndex(2);
    } else {
        seccionVendedor_->setCurrentIndex(vendedorSel_ ? 3 : 0);
    }
    bloqueCoordinadorMobile_->setVisible(coordinadorSel_.has_value());
    bloqueVendedorMobile_->setVisible(vendedorSel_.has_value() && !vendedores_.isEmpty());

    // The day's summary.
    while (QLayoutItem *it = filasResumen_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    tarjetaResumen_->setVisible(resumen_.has_value());
    if (resumen_) {
        auto *t = new QLabel(QStringLiteral("Resumen del Día"), tarjetaResumen_);
        t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
        filasResumen_->addWidget(t, 0, 0, 1, 2);
        int fila = 1;
        auto agregar = [&](const QString &etiqueta, double monto, const QString &estilo = {}) {
            auto *l = new QLabel(etiqueta, tarjetaResumen_);
            l->setTextFormat(Qt::PlainText);
            auto *m = new QLabel(formatCurrency(monto), tarjetaResumen_);
            m->setTextFormat(Qt::PlainText);
            m->setObjectName(QStringLiteral("resumen ") + etiqueta);
            m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setStyleSheet(estilo);
            m->setStyleSheet(estilo);
            filasResumen_->addWidget(l, fila, 0);
            filasResumen_->addWidget(m, fila, 1);
            ++fila;
        };
        agregar(QStringLiteral("Total Vendido"), resumen_->totalVendido);
        agregar(QStringLiteral("Premios"), resumen_->totalPremios);
        agregar(QStringLiteral("Entregado"), resumen_->totalEntregado);
        auto *linea = new QFrame(tarjetaResumen_);
        linea->setFrameShape(QFrame::HLine);
        filasResumen_->addWidget(linea, fila++, 0, 1, 2);
        agregar(QStringLiteral("Debe"), resumen_->totalDebe, QStringLiteral("font-weight: bold; font-size: 12pt;"));
        // The pending balance row appears only when that amount in cents is positive.
        if (montos::aCentavos(resumen_->saldoTotalPendiente) > 0)
            agregar(QStringLiteral("Saldo Pendiente"), resumen_->saldoTotalPendiente,
                    QStringLiteral("font-weight: bold; font-size: 12pt; color: #D32F2F;"));
    }

    // Sales panel.
    fechaVentas_->setText(dia);
    fechaVentas_->setVisible(vendedorSel_.has_value());
    if (!vendedorSel_) {
        pilaVentas_->setCurrentIndex(0);
    } else if (cargandoVentas_) {
        pilaVentas_->setCurrentIndex(1);
    } else if (ventas_.isEmpty()) {
        vacioVentas_->setText(errorVentas_.isEmpty() ? QStringLiteral("No hay ventas registradas") : errorVentas_);
        vacioVentas_->setStyleSheet(errorVentas_.isEmpty() ? QStringLiteral("color: #757575; font-size: 12pt;")
                                                           : QStringLiteral("color: #D32F2F; font-size: 12pt;"));
        vacioVentas2_->setVisible(errorVentas_.isEmpty());
        pilaVentas_->setCurrentIndex(2);
    } else {
        pilaVentas_->setCurrentIndex(3);
    }
    // The card list is rebuilt on every redraw, even while another page of the stack is shown.
    QList<FilaTarjeta> filas;
    for (const VentaVendedorAfiliado &v : ventas_)
        filas.append(filaVenta(v));
    listaVentas_->setFilas(std::move(filas));
    _colocarBoton();
}

// Both requests are started before either is awaited, so coordinators and draw times load
// together.
QCoro::Task<> RegistroVentasScreen::cargarDatosIniciales() {
    auto coordinadores = cargarCoordinadores();
    auto horarios = cargarHorariosSorteo();
    co_await coordinadores;
    co_await horarios;
}

// A reply is ignored if the screen is gone or a newer load has started. On success with no
// coordinator chosen, the first one is picked and its team is loaded. On failure the former list
// stays and an error bar is shown.
QCoro::Task<> RegistroVentasScreen::cargarCoordinadores() {
    const quint64 n = ++cargaCoordinadores_;
    cargandoCoordinadores_ = true;
    _actualizar();
    QPointer<RegistroVentasScreen> self(this);
    auto r = co_await DataSource::listarCoordinadores();
    if (!self || n != cargaCoordinadores_)
        co_return;
    bool cargarEquipo = false;
    if (r.exito()) {
        coordinadores_ = r.datos;
        if (!coordinadores_.isEmpty() && !coordinadorSel_) {
            coordinadorSel_ = coordinadores_.first();
            cargarEquipo = true;
        }
    } else {
        mostrarError(QStringLiteral("Error al cargar coordinadores: ") + textoFalla(r.mapa, QStringLiteral("Error desconocido")));
    }
    cargandoCoordinadores_ = false;
    _actualizar();
    if (cargarEquipo)
        cargarVendedores();
}

// Does nothing until a coordinator is chosen. On success there are three cases. An empty team
// clears the vendor, the sales and their error. With no vendor chosen, the first one is picked and
// its sales load. Otherwise the chosen vendor's copy is refreshed from the matching id, for
// example its blocked flag and balance. If that id is absent, the selection is left as it was.
QCoro::Task<> RegistroVentasScreen::cargarVendedores() {
    if (!coordinadorSel_)
        co_return;
    const quint64 n = ++cargaVendedores_;
    cargandoVendedores_ = true;
    _actualizar();
    QPointer<RegistroVentasScreen> self(this);
    auto r = co_await DataSource::listarVendedoresPorCoordinador(coordinadorSel_->id);
    if (!self || n != cargaVendedores_)
        co_return;
    bool cargar = false;
    if (r.exito()) {
        errorVendedores_.clear();
        vendedores_ = r.datos;
        if (vendedores_.isEmpty()) {
            vendedorSel_.reset();
            ventas_.clear();
            errorVentas_.clear();
        } else if (!vendedorSel_) {
            vendedorSel_ = vendedores_.first();
            cargar = true;
        } else {
            for (const VendedorAfiliado &v : vendedores_)
                if (v.id == vendedorSel_->id)
                    vendedorSel_ = v;
        }
    } else {
        // The error is kept as well as shown, because _actualizar puts it in the vendor note while
        // the list is empty.
        errorVendedores_ = QStringLiteral("Error al cargar vendedores: ") + textoFalla(r.mapa, QStringLiteral("Error desconocido"));
        mostrarError(errorVendedores_);
    }
    cargandoVendedores_ = false;
    _actualizar();
    if (cargar)
        cargarVentas();
}

// The draw times are only stored for the sale dialog, so no redraw follows. A failure keeps the
// former list.
QCoro::Task<> RegistroVentasScreen::cargarHorariosSorteo() {
    const quint64 n = ++cargaHorarios_;
    QPointer<RegistroVentasScreen> self(this);
    auto r = co_await DataSource::listarHorariosSorteo();
    if (!self || n != cargaHorarios_)
        co_return;
    if (r.exito())
        horarios_ = r.datos;
    else
        mostrarError(QStringLiteral("Error al cargar horarios: ") + textoFalla(r.mapa, QStringLiteral("Error desconocido")));
}

// Loads the chosen vendor's sales and then the summary, each for the single day fecha_. The vendor
// id is copied first, so a later change of selection cannot change these requests. cargandoVentas_
// stays true until the summary answers, so the progress page shows across both requests.
QCoro::Task<> RegistroVentasScreen::cargarVentas() {
    if (!vendedorSel_)
        co_return;
    const quint64 n = ++cargaVentas_;
    const qint64 vendedor = vendedorSel_->id;
    cargandoVentas_ = true;
    _actualizar();
    const QString dia = fecha_.toString(QStringLiteral("yyyy-MM-dd"));
    QPointer<RegistroVentasScreen> self(this);
    auto r = co_await DataSource::listarVentasPorVendedor(vendedor, dia, dia);
    // A newer load or a change of coordinator bumps cargaVentas_. This reply is then dropped, and
    // cargandoVentas_ is left to whichever load is now current.
    if (!self || n != cargaVentas_)
        co_return;
    if (r.exito()) {
        ventas_ = r.datos;
        errorVentas_.clear();
    } else {
        errorVentas_ = QStringLiteral("Error al cargar ventas: ") + textoFalla(r.mapa, QStringLiteral("Error desconocido"));
        mostrarError(errorVentas_);
    }
    _actualizar();
    auto s = co_await DataSource::obtenerResumenVendedor(vendedor, dia, dia);
    if (!self || n != cargaVentas_)
        co_return;
    // A failed summary keeps the former resumen_, which may be empty after a change of vendor or
    // date.
    if (s.exito())
        resumen_ = s.datos;
    else
        mostrarError(QStringLiteral("Error al cargar resumen: ") + textoFalla(s.mapa, QStringLiteral("Error desconocido")));
    cargandoVentas_ = false;
    _actualizar();
}

// An index outside the list is ignored. Picking any coordinator, even the same one, clears the
// team and the sales and reloads the team.
void RegistroVentasScreen::seleccionarCoordinador(int indice) {
    if (indice < 0 || indice >= coordinadores_.size())
        return;
    coordinadorSel_ = coordinadores_.at(indice);
    // Nothing of the former team stays on view while the new one loads.
    vendedorSel_.reset();
    vendedores_.clear();
    ventas_.clear();
    resumen_.reset();
    errorVendedores_.clear();
    errorVentas_.clear();
    ++cargaVentas_;  // a sales load still running belongs to the former vendor
    // The flag is cleared here because the load just made stale will return early and never clear
    // it.
    cargandoVentas_ = false;
    _actualizar();
    cargarVendedores();
}

// The shown sales are kept only when the same vendor is picked again. Either way the sales reload.
void RegistroVentasScreen::seleccionarVendedor(int indice) {
    if (indice < 0 || indice >= vendedores_.size())
        return;
    const VendedorAfiliado elegido = vendedores_.at(indice);
    if (!vendedorSel_ || vendedorSel_->id != elegido.id) {
        ventas_.clear();
        resumen_.reset();
        errorVentas_.clear();
    }
    vendedorSel_ = elegido;
    _actualizar();
    cargarVentas();
}

// The date is stored at midnight, and picking the same day again does nothing. A new day clears
// the sales, summary and error before reloading.
void RegistroVentasScreen::cambiarFecha(const QDate &dia) {
    const QDateTime nueva(dia, QTime(0, 0));
    if (nueva == fecha_)
        return;
    fecha_ = nueva;
    ventas_.clear();
    resumen_.reset();
    errorVentas_.clear();
    _actualizar();
    cargarVentas();
}

// Offers days from the start of 2020 up to one year after today. A cancelled picker gives no date,
// and the screen must still exist to apply one.
QCoro::Task<> RegistroVentasScreen::_seleccionarFecha() {
    OpcionesFecha o;
    o.inicial = fecha_.date();
    o.primero = QDate(2020, 1, 1);
    o.ultimo = reloj::hoy().addDays(365);
    QPointer<RegistroVentasScreen> self(this);
    const auto dia = co_await seleccionarFecha(this, o);
    if (self && dia)
        cambiarFecha(*dia);
}

// Applies the vendor's new blocked flag and balance from a write reply. A reply that is not an
// object, lacks either key or cannot be parsed changes nothing. Both the selected copy and the
// list entry with that id are updated, so the combos show the new blocked marking on redraw.
void RegistroVentasScreen::actualizarVendedor(const Json &r, qint64 vendedorId) {
    if (!r.is_object() || !r.contains("bloqueado") || !r.contains("saldo_actual"))
        return;
    const auto bloqueado = lector::enteroDeTextoSiSePuede(r, "bloqueado");
    const auto saldo = lector::decimalDeTextoONulo(r, "saldo_actual");
    if (!bloqueado || !saldo)
        return;
    // The vendor of the write, also when another one was chosen meanwhile.
    if (vendedorSel_ && vendedorSel_->id == vendedorId) {
        vendedorSel_->bloqueado = *bloqueado;
        vendedorSel_->saldoActual = *saldo;
    }
    for (VendedorAfiliado &v : vendedores_) {
        if (v.id == vendedorId) {
            v.bloqueado = *bloqueado;
            v.saldoActual = *saldo;
        }
    }
    _actualizar();
}

// The sale is copied into the actions, so they act on it even if ventas_ reloads while the menu is
// open. WA_DeleteOnClose frees the menu after it closes.
void RegistroVentasScreen::_menuVenta(int fila, const QPoint &donde) {
    if (fila < 0 || fila >= ventas_.size())
        return;
    const VentaVendedorAfiliado v = ventas_.at(fila);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuVenta"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Editar"), this, [this, v] { mostrarDialogoRegistroVenta(v); });
    auto *eliminar = menu->addAction(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)), QStringLiteral("Eliminar"));
    connect(eliminar, &QAction::triggered, this, [this, v] { confirmarEliminarVenta(v); });
    menu->popup(donde);
}

QCoro::Task<> RegistroVentasScreen::confirmarEliminarVenta(VentaVendedorAfiliado venta) {
    // The vendor is fixed before the confirmation is awaited. With no vendor chosen, the sale's
    // own vendor id is used.
    const qint64 vendedor = vendedorSel_ ? vendedorSel_->id : venta.vendedorAfiliadoId;
    QPointer<RegistroVentasScreen> self(this);
    const bool si = co_await confirmarEliminacion(this, QStringLiteral("dialogoEliminarVenta"),
                                                  QStringLiteral("¿Estás seguro de eliminar esta venta del sorteo ")
                                                      + venta.sorteoNombre.value_or(QString()) + QStringLiteral("?"));
    if (!si || !self)
        co_return;
    const auto enviado = co_await escritura_->enviar(&DataSource::eliminarVentaVendedor, venta.id);
    // An empty result ends here with no message.
    if (!enviado)
        co_return;
    const Json r = *enviado;
    if (servidor::exito(r)) {
        mostrarExito(textoRespuesta(r, "message", QStringLiteral("Venta eliminada")));
        actualizarVendedor(r, vendedor);
        cargarVentas();
    } else {
        // A write of unknown outcome has reloaded through its Escritura.
        mostrarError(textoFallaEscritura(r, QStringLiteral("Error desconocido")));
    }
}

// Opens the sale dialog to create a sale, or to edit one when a sale is given. The vendor,
// coordinator and day are fixed at opening, so a change of selection while the dialog is open
// cannot redirect the write.
QCoro::Task<> RegistroVentasScreen::mostrarDialogoRegistroVenta(std::optional<VentaVendedorAfiliado> venta) {
    if (!vendedorSel_) {
        mostrarError(QStringLiteral("Selecciona un vendedor primero"));
        co_return;
    }
    const VendedorAfiliado vendedor = *vendedorSel_;
    const std::optional<Coordinador> coordinador = coordinadorSel_;
    const QString dia = fecha_.toString(QStringLiteral("yyyy-MM-dd"));
    auto *d = new DialogoRegistroVenta(vendedor, horarios_, venta, this);
    QPointer<DialogoRegistroVenta> dialogo(d);
    QPointer<RegistroVentasScreen> self(this);
    // What the dialog holds is read as it closes, before it goes.
    struct Valores {
        EntradaVenta e;
        QString obs;
        std::optional<HorarioSorteo> sorteo;
    };
    // The values sit in shared storage, so the accepted handler can fill them and the coroutine
    // can still read them after the dialog has gone.
    auto v = std::make_shared<Valores>();
    connect(d, &QDialog::accepted, d, [d, v] {
        v->e = d->entrada();
        v->obs = d->observacionesTexto();
        v->sorteo = d->sorteoSeleccionado();
    });
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self)
        co_return;
    std::optional<Json> enviado;
    // An edit sends only the sale's id and figures. A new sale also needs a coordinator and a
    // chosen draw, and is silently not sent without them.
    if (venta) {
        enviado = co_await escritura_->enviar(&DataSource::editarVentaVendedor, venta->id, v->e.vendido, v->e.premios,
                                              v->e.entregado, v->e.abono, v->obs);
    } else {
        if (!coordinador || !v->sorteo)
            co_return;
        enviado = co_await escritura_->enviar(&DataSource::crearVentaVendedor, vendedor.id, coordinador->id, v->sorteo->id,
                                              dia, v->e.vendido, v->e.premios, v->e.entregado, v->e.abono, v->obs);
    }
    if (!enviado)
        co_return;
    const Json r = *enviado;
    if (servidor::exito(r)) {
        mostrarExito(textoRespuesta(r, "message", QStringLiteral("Venta guardada")));
        actualizarVendedor(r, vendedor.id);
        cargarVentas();
    } else {
        // A write of unknown outcome has reloaded through its Escritura.
        mostrarError(textoFallaEscritura(r, QStringLiteral("Error desconocido")));
    }
}
