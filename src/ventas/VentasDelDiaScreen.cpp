/*
 * Shows one day's ticket sales: filters for point of sale, vendor, draw and date, a four-figure
 * summary, a ticket-number search, and a list area that switches between error, waiting, empty and
 * list pages. On first show it fetches points of sale, draw schedules and vendors together, sets
 * up the filters by the user's role, then loads the day's sales; each filter change reloads them.
 * The rows go into VentasDelDiaModelo, whose summary feeds the tiles and whose proxy feeds the
 * list. The list's delegate asks for reprints and cancellations by ticket id.
 */
#include "ventas/VentasDelDiaScreen.h"

#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "ventas/DataSourceVentas.h"
#include "ventas/DataSourceVentasDia.h"
#include "ventas/ReimpresionBoleto.h"
#include "ventas/VentasDelDiaDialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaPiezas.h"
#include "ventas/VentasDelDiaTarjeta.h"
#include "widgets/Dialogos.h"
#include "widgets/CampoEtiquetado.h"
#include "widgets/SelectorFecha.h"
#include "widgets/Progreso.h"
#include "widgets/Accesibles.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using servidor::Json;

namespace {

// The grey fill is applied only while a line edit's readOnly property is true, so these fields
// look different from the editable ones.
const char *const kEstiloSoloLectura = "QLineEdit[readOnly=\"true\"] { background: #EEEEEE; color: #424242; "
                                       "border: 1px solid #D6D6D6; border-radius: 6px; padding: 6px 8px; }";

using piezasVentas::tarjeta;

// Plain text format keeps a title from being read as rich text.
QLabel *encabezado(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: #212121;"));
    return l;
}

QWidget *campo(const QString &etiqueta, QWidget *entrada, QWidget *padre) {
    return campoEtiquetado(etiqueta, entrada, padre);
}

// TabFocus lets keyboard users reach the value while a mouse click does not focus it.
QLineEdit *soloLectura(QWidget *padre) {
    auto *e = new QLineEdit(padre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::TabFocus);
    e->setStyleSheet(QLatin1String(kEstiloSoloLectura));
    return e;
}

// The filters card: two rows of two fields from 600 px of width on, one
// field under the other below that.
class TarjetaFiltros : public QWidget {
public:
    // The grid is filled only by colocar(true) at the end; the count() check in colocar lets that
    // first call run even though dosColumnas_ already starts true.
    TarjetaFiltros(QWidget *padre, QList<QWidget *> campos) : QWidget(padre), campos_(std::move(campos)) {
        auto *exterior = new QVBoxLayout(this);
        exterior->setContentsMargins(0, 0, 0, 0);
        QFrame *marco = tarjeta(this);
        exterior->addWidget(marco);
        auto *col = new QVBoxLayout(marco);
        col->setContentsMargins(16, 14, 16, 16);
        col->setSpacing(10);
        col->addWidget(encabezado(QStringLiteral("Filtros"), marco));
        rejilla_ = new QGridLayout;
        rejilla_->setHorizontalSpacing(14);
        rejilla_->setVerticalSpacing(10);
        col->addLayout(rejilla_);
        colocar(true);
    }

    bool enDosColumnas() const { return dosColumnas_; }

protected:
    // The new width decides the layout, e.g. 600 gives two columns and 599 gives one; colocar
    // ignores repeats of the current mode.
    void resizeEvent(QResizeEvent *e) override {
        QWidget::resizeEvent(e);
        colocar(e->size().width() >= 600);
    }

private:
    // Every field is taken out and put back in order, so both modes hold the same widgets. With
    // four fields, two columns place i=0..3 at (0,0), (0,1), (1,0), (1,1); one column places them
    // at rows 0..3 of column 0. Column 1 loses its stretch in one-column mode, so it takes no
    // width.
    void colocar(bool dos) {
        if (dos == dosColumnas_ && rejilla_->count() > 0)
            return;
        dosColumnas_ = dos;
        for (QWidget *c : campos_)
            rejilla_->removeWidget(c);
        for (int i = 0; i < campos_.size(); ++i) {
            if (dos)
                rejilla_->addWidget(campos_[i], i / 2, i % 2);
            else
                rejilla_->addWidget(campos_[i], i, 0);
        }
        rejilla_->setColumnStretch(0, 1);
        rejilla_->setColumnStretch(1, dos ? 1 : 0);
    }

    QList<QWidget *> campos_;
    QGridLayout *rejilla_;
    // Starts true to match the first colocar(true) in the constructor.
    bool dosColumnas_ = true;
};

// The read-only date field: a click, Enter or Space opens the picker.
class CampoFecha : public QLineEdit {
public:
    // Opens the picker; while it is empty, clicks and keys behave as in a plain QLineEdit.
    std::function<void()> alPedir;
    using QLineEdit::QLineEdit;

protected:
    // The base handler runs first; the picker then opens on every release, whatever the button.
    void mouseReleaseEvent(QMouseEvent *e) override {
        QLineEdit::mouseReleaseEvent(e);
        if (alPedir)
            alPedir();
    }
    // Return, Enter, Space and F4 open the picker and are not passed on, so they do nothing else
    // in the field.
    void keyPressEvent(QKeyEvent *e) override {
        if (alPedir && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space
                        || e->key() == Qt::Key_F4)) {
            alPedir();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// Builds one summary tile at (fila, columna) and returns its value label. The label's accessible
// name holds the title, and its parent is the LecturaUnica cell; _actualizarResumen relies on both
// when it composes the tile's reading, so the label must stay a direct child of that cell.
QLabel *valorResumen(QGridLayout *rejilla, int fila, int columna, const QString &titulo, const QString &nombre,
                     const QColor &color, const QColor &fondo, QWidget *padre) {
    auto *celda = new LecturaUnica(padre);
    celda->setObjectName(QStringLiteral("celdaResumen"));
    celda->setStyleSheet(QStringLiteral("#celdaResumen { background: %1; border-radius: 8px; }")
                             .arg(fondo.name()));
    auto *col = new QVBoxLayout(celda);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(2);
    auto *t = new QLabel(titulo, celda);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("color: #616161; font-size: 9pt;"));
    auto *v = new QLabel(celda);
    v->setObjectName(nombre);
    v->setAccessibleName(titulo);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: %1;").arg(color.name()));
    col->addWidget(t);
    col->addWidget(v);
    rejilla->addWidget(celda, fila, columna);
    return v;
}

// A card of the list area: an icon, a title, a detail line and maybe a button.
QFrame *tarjetaAviso(QWidget *padre, const QString &icono, const QColor &color, QLabel *&titulo, QLabel *&detalle) {
    auto *t = tarjeta(padre);
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(24, 28, 24, 28);
    col->setSpacing(8);
    auto *i = new QLabel(t);
    i->setPixmap(iconos::pixmap(icono, 48, color));
    i->setAlignment(Qt::AlignCenter);
    titulo = new QLabel(t);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: #424242;"));
    detalle = new QLabel(t);
    detalle->setTextFormat(Qt::PlainText);
    detalle->setAlignment(Qt::AlignCenter);
    detalle->setWordWrap(true);
    detalle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detalle->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(i);
    col->addWidget(titulo);
    col->addWidget(detalle);
    return t;
}

// The entry `indice` of a drop-down whose first entry stands for "all".
template<typename T>
std::optional<T> elegido(const QList<T> &lista, int indice) {
    // Index 0 is the "all" entry and gives nullopt; index n gives lista[n-1]. An index past the
    // list also gives nullopt, e.g. indice 3 with two entries: 2 < 2 fails.
    return indice > 0 && indice - 1 < lista.size() ? std::optional<T>(lista.at(indice - 1)) : std::nullopt;
}

// Being file-wide rather than a member, it can still be decremented after a screen is destroyed
// mid-load.
int cargasVentas = 0;  // day's-sales loads running; window's thread only

// Runs a look-up, noting the text of the first failure in time; the load
// waits for every look-up before it looks at the outcome.
template<typename T>
QCoro::Task<std::optional<T>> anotandoFalla(QCoro::Task<T> tarea, std::shared_ptr<std::optional<QString>> primera) {
    try {
        co_return co_await std::move(tarea);
    } catch (const std::exception &e) {
        if (!*primera)
            *primera = servidor::textoDe(e);
        co_return std::nullopt;
    }
}

}  // namespace

// The model is built first, since the filter proxy and the delegate both take it. The stacked body
// holds the waiting page at index 0 and the scrolled content at index 1. The date starts at the
// current clock time.
VentasDelDiaScreen::VentasDelDiaScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), fechaSeleccionada_(reloj::ahora()) {
    setObjectName(QStringLiteral("VentasDelDiaScreen"));
    modelo_ = new VentasDelDiaModelo(this);
    filtrados_ = new FiltroVentas(modelo_, this);
    delegado_ = new VentasDelDiaDelegado(modelo_, esMaster(), this);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Ventas del Día"), this);
    auto *refrescar = barra->agregarAccion(QString(), QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    refrescar->setObjectName(QStringLiteral("refrescar"));
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargarVentas(); });
    col->addWidget(barra);

    cuerpo_ = new QStackedWidget(this);
    cuerpo_->addWidget(piezasVentas::paginaEspera(cuerpo_, QStringLiteral("Cargando")));

    desplazamiento_ = new QScrollArea(cuerpo_);
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setFrameShape(QFrame::NoFrame);
    // With the bar always shown, the viewport's width does not change when the content grows past
    // the view.
    desplazamiento_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *contenido = new QWidget(desplazamiento_);
    contenido->setObjectName(QStringLiteral("contenidoVentas"));
    contenido->setStyleSheet(QStringLiteral("#contenidoVentas { background: #F5F6FA; }"));
    // The cards stack in a column at most 900 wide, centred in the scrolled content.
    QVBoxLayout *pila = piezasVentas::columnaCentrada(contenido, 900);
    pila->setContentsMargins(16, 16, 16, 16);
    pila->setSpacing(14);
    pila->addWidget(_buildFiltrosResponsive());
    pila->addWidget(_buildEstadisticasResumen());
    pila->addWidget(_buildBuscadorBoleto());
    pila->addWidget(_buildAreaLista());
    pila->addStretch(1);
    desplazamiento_->setWidget(contenido);
    cuerpo_->addWidget(desplazamiento_);
    cuerpo_->setCurrentIndex(1);
    col->addWidget(cuerpo_, 1);

    // The tiles follow the model's ticket changes, and the list area follows every row or layout
    // change of the proxy.
    connect(modelo_, &VentasDelDiaModelo::boletosCambiados, this, [this] { _actualizarResumen(); });
    connect(filtrados_, &QAbstractItemModel::modelReset, this, [this] { _actualizarAreaLista(); });
    connect(filtrados_, &QAbstractItemModel::rowsInserted, this, [this] { _actualizarAreaLista(); });
    connect(filtrados_, &QAbstractItemModel::rowsRemoved, this, [this] { _actualizarAreaLista(); });
    connect(filtrados_, &QAbstractItemModel::layoutChanged, this, [this] { _actualizarAreaLista(); });
    // A ticket id not found in the model is ignored.
    connect(delegado_, &VentasDelDiaDelegado::reimprimirPedido, this, [this](qint64 id) {
        if (const BoletoV2 *b = _boletoPorId(id))
            _reimprimirBoleto(*b);
    });
    connect(delegado_, &VentasDelDiaDelegado::anularPedido, this, [this](qint64 id) {
        if (const BoletoV2 *b = _boletoPorId(id))
            _anularBoleto(*b);
    });
    _actualizarResumen();
    _actualizarAreaLista();
}

QSortFilterProxyModel *VentasDelDiaScreen::boletosFiltrados() const { return filtrados_; }

// A master gets a point-of-sale combo; any other user gets a read-only field with their point. A
// regular vendor gets a read-only vendor field; anyone else gets a vendor combo. Only one pointer
// of each pair is set, and later code checks which one exists.
QWidget *VentasDelDiaScreen::_buildFiltrosResponsive() {
    QWidget *puntoVenta;
    if (esMaster()) {
        comboPuntoVenta_ = new QComboBox(this);
        comboPuntoVenta_->setObjectName(QStringLiteral("filtroPuntoVenta"));
        comboPuntoVenta_->addItem(QStringLiteral("Todos los puntos"));
        // activated fires only on user choice, not on the programmatic clear and refill in
        // _aplicarDatosIniciales.
        connect(comboPuntoVenta_, &QComboBox::activated, this, &VentasDelDiaScreen::_elegirPuntoVenta);
        puntoVenta = comboPuntoVenta_;
    } else {
        campoPuntoVenta_ = soloLectura(this);
        campoPuntoVenta_->setObjectName(QStringLiteral("filtroPuntoVenta"));
        campoPuntoVenta_->setText(QStringLiteral("No asignado"));
        puntoVenta = campoPuntoVenta_;
    }
    QWidget *vendedor;
    if (esVendedorRegular()) {
        campoVendedor_ = soloLectura(this);
        campoVendedor_->setObjectName(QStringLiteral("filtroVendedor"));
        campoVendedor_->setText(QStringLiteral("Sin vendedor asignado"));
        vendedor = campoVendedor_;
    } else {
        comboVendedor_ = new QComboBox(this);
        comboVendedor_->setObjectName(QStringLiteral("filtroVendedor"));
        comboVendedor_->addItem(QStringLiteral("Todos los vendedores"));
        // The combo's entries after "all" mirror vendedoresFiltrados_, so elegido maps the index
        // straight onto that list.
        connect(comboVendedor_, &QComboBox::activated, this, [this](int i) {
            vendedorSeleccionado_ = elegido(vendedoresFiltrados_, i);
            _cargarVentas();
        });
        vendedor = comboVendedor_;
    }
    comboSorteo_ = new QComboBox(this);
    comboSorteo_->setObjectName(QStringLiteral("filtroSorteo"));
    comboSorteo_->addItem(QStringLiteral("Todos los sorteos"));
    connect(comboSorteo_, &QComboBox::activated, this, [this](int i) {
        // horarios_ holds only the active schedules, in the same order as the combo entries.
        horarioSeleccionado_ = elegido(horarios_, i);
        _cargarVentas();
    });
    auto *fecha = new CampoFecha(this);
    fecha->setReadOnly(true);
    fecha->setObjectName(QStringLiteral("filtroFecha"));
    fecha->setCursor(Qt::PointingHandCursor);
    fecha->setText(fechaSeleccionada_.toString(QStringLiteral("dd/MM/yyyy")));
    fecha->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px 8px; "
                                        "background: white; }"));
    auto *elegir = fecha->addAction(iconos::icono(QStringLiteral("calendario"), QColor(0x15, 0x65, 0xC0)),
                                    QLineEdit::TrailingPosition);
    elegir->setText(QStringLiteral("Elegir fecha"));
    elegir->setToolTip(QStringLiteral("Elegir fecha"));
    // A click or key on the field and the trailing calendar icon both open the same picker.
    fecha->alPedir = [this] { _seleccionarFecha(); };
    connect(elegir, &QAction::triggered, this, [this] { _seleccionarFecha(); });
    campoFecha_ = fecha;

    // In two-column mode the order gives point of sale and vendor on the first row, and draw and
    // date on the second.
    auto *t = new TarjetaFiltros(this, {campo(QStringLiteral("Punto de Venta"), puntoVenta, this),
                                        campo(QStringLiteral("Vendedor"), vendedor, this),
                                        campo(QStringLiteral("Sorteo"), comboSorteo_, this),
                                        campo(QStringLiteral("Fecha"), campoFecha_, this)});
    t->setAccessibleName(QStringLiteral("Filtros"));
    t->setObjectName(QStringLiteral("filtros"));
    return t;
}

QWidget *VentasDelDiaScreen::_buildEstadisticasResumen() {
    auto *t = tarjeta(this);
    t->setAccessibleName(QStringLiteral("Resumen de Ventas"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(16, 14, 16, 16);
    col->setSpacing(10);
    col->addWidget(encabezado(QStringLiteral("Resumen de Ventas"), t));
    auto *rejilla = new QGridLayout;
    rejilla->setSpacing(10);
    // A 2×2 grid: total and ticket count on top, numbers played and the average below.
    totalVendido_ = valorResumen(rejilla, 0, 0, QStringLiteral("Total Vendido"), QStringLiteral("totalVendido"),
                                 QColor(0x2E, 0x7D, 0x32), QColor(0xE8, 0xF5, 0xE9), t);
    boletosVendidos_ = valorResumen(rejilla, 0, 1, QStringLiteral("Boletos Vendidos"),
                                    QStringLiteral("boletosVendidos"), QColor(0x15, 0x65, 0xC0), QColor(0xE3, 0xF2, 0xFD), t);
    numerosJugados_ = valorResumen(rejilla, 1, 0, QStringLiteral("Números Jugados"), QStringLiteral("numerosJugados"),
                                   QColor(0xE6, 0x51, 0x00), QColor(0xFF, 0xF3, 0xE0), t);
    promedio_ = valorResumen(rejilla, 1, 1, QStringLiteral("Promedio por Boleto"), QStringLiteral("promedioBoleto"),
                             QColor(0x6A, 0x1B, 0x9A), QColor(0xF3, 0xE5, 0xF5), t);
    col->addLayout(rejilla);
    return t;
}

QWidget *VentasDelDiaScreen::_buildBuscadorBoleto() {
    auto *t = tarjeta(this);
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(16, 12, 16, 14);
    col->setSpacing(6);
    busqueda_ = new QLineEdit(t);
    busqueda_->setObjectName(QStringLiteral("busqueda"));
    busqueda_->setPlaceholderText(QStringLiteral("Ej: TKT-20251002-00092"));
    accesibles::iconoAlInicio(busqueda_, iconos::icono(QStringLiteral("buscar"), QColor(0x75, 0x75, 0x75)));
    accesibles::botonLimpiar(busqueda_, QStringLiteral("Limpiar búsqueda"));
    busqueda_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #BDBDBD; border-radius: 6px; "
                                            "padding: 6px 8px; background: white; }"));
    busqueda_->setMinimumHeight(36);
    // The filter runs on every keystroke, and the list area is re-evaluated each time.
    connect(busqueda_, &QLineEdit::textChanged, this, &VentasDelDiaScreen::_filtrarBoletos);
    col->addWidget(campo(QStringLiteral("Buscar por número de boleto"), busqueda_, t));
    return t;
}

// Four pages share one stack: empty card, error card, progress ring and the list.
// _actualizarAreaLista chooses which one shows and sizes the stack to it.
QWidget *VentasDelDiaScreen::_buildAreaLista() {
    areaLista_ = new QStackedWidget(this);
    areaLista_->setObjectName(QStringLiteral("areaLista"));
    tarjetaVacia_ = tarjetaAviso(areaLista_, QStringLiteral("bandeja"), QColor(0x9E, 0x9E, 0x9E), vacioTitulo_,
                                 vacioDetalle_);
    tarjetaVacia_->setObjectName(QStringLiteral("tarjeta"));
    vacioTitulo_->setObjectName(QStringLiteral("vacioTitulo"));
    vacioDetalle_->setObjectName(QStringLiteral("vacioDetalle"));
    // Filled in by tarjetaAviso through its reference parameter.
    QLabel *errorTitulo = nullptr;
    auto *tError = tarjetaAviso(areaLista_, QStringLiteral("error"), QColor(0xE5, 0x39, 0x35), errorTitulo, errorTexto_);
    errorTitulo->setText(QStringLiteral("Error al cargar ventas"));
    errorTexto_->setObjectName(QStringLiteral("errorTexto"));
    auto *reintentar = new QPushButton(QStringLiteral("Reintentar"), tError);
    reintentar->setObjectName(QStringLiteral("reintentar"));
    reintentar->setAccessibleName(QStringLiteral("Reintentar"));
    reintentar->setStyleSheet(QStringLiteral("QPushButton { background: #1976D2; color: white; border: none; "
                                             "border-radius: 6px; padding: 8px 20px; font-weight: bold; }"));
    // tarjetaAviso gives its card a QVBoxLayout, so this cast holds; the button goes under the
    // detail text.
    static_cast<QVBoxLayout *>(tError->layout())->addWidget(reintentar, 0, Qt::AlignCenter);
    connect(reintentar, &QPushButton::clicked, this, [this] { _cargarVentas(); });
    tarjetaError_ = tError;

    progresoVentas_ = new QWidget(areaLista_);
    auto *progCol = new QVBoxLayout(progresoVentas_);
    progCol->setContentsMargins(0, 30, 0, 30);
    auto *anillo = new Progreso(progresoVentas_, QColor(0x15, 0x65, 0xC0), 32);
    anillo->setAccessibleName(QStringLiteral("Cargando ventas"));
    progCol->addWidget(anillo, 0, Qt::AlignCenter);

    lista_ = new VentasDelDiaLista(delegado_, areaLista_);
    lista_->setObjectName(QStringLiteral("listaBoletos"));
    lista_->setModel(filtrados_);
    connect(lista_, &VentasDelDiaLista::verArea, this, &VentasDelDiaScreen::_verArea);
    // An opened card makes the list taller: the area grows with it, or the
    // card's lower part would be cut off.
    connect(lista_, &VentasDelDiaLista::alturaCambiada, this, &VentasDelDiaScreen::_actualizarAreaLista);

    for (QWidget *w : {static_cast<QWidget *>(tarjetaVacia_), tarjetaError_, progresoVentas_,
                       static_cast<QWidget *>(lista_)})
        areaLista_->addWidget(w);
    return areaLista_;
}

// Both loads are started here and neither is awaited, so they run side by side.
void VentasDelDiaScreen::alMostrarPrimeraVez() {
    _cargarDatosIniciales();
    _cargarConfiguracionPremios();
}

// All three look-ups are created before the first co_await, so they are in flight together;
// awaiting them in order only collects the results. The waiting page stays up until all three are
// back.
QCoro::Task<> VentasDelDiaScreen::_cargarDatosIniciales() {
    QPointer<VentasDelDiaScreen> self(this);
    cargando_ = true;
    cuerpo_->setCurrentIndex(0);
    auto primera = std::make_shared<std::optional<QString>>();
    auto tPuntos = anotandoFalla(DataSource::obtenerPuntosVenta(), primera);
    auto tHorarios = anotandoFalla(DataSource::obtenerHorariosSorteo(), primera);
    auto tVendedores = anotandoFalla(DataSource::obtenerVendedores_v2(), primera);
    auto puntos = co_await std::move(tPuntos);
    auto horarios = co_await std::move(tHorarios);
    auto vendedores = co_await std::move(tVendedores);
    // The screen may have been destroyed while waiting; then no member is touched.
    if (!self)
        co_return;
    cargando_ = false;
    cuerpo_->setCurrentIndex(1);
    // One failure discards all three results: the filters are not filled and no sales load
    // follows. Past this check every optional holds a value.
    if (*primera) {
        _mostrarError(QStringLiteral("Error al cargar datos iniciales: ") + **primera);
        co_return;
    }
    puntosVenta_ = *puntos;
    horarios_.clear();
    // Only schedules with activo == 1 are kept, so the draw combo never lists inactive ones.
    for (const HorarioSorteo &h : *horarios)
        if (h.activo == 1)
            horarios_.append(h);
    vendedores_ = *vendedores;
    _aplicarDatosIniciales();
    co_await _cargarVentas();
}

// A master starts with every vendor and no selection, that is, all points and all vendors. Anyone
// else gets the point whose id equals the user's puntoVentaId, and that point's vendors. If no
// point matches, the selection stays empty and _cargarVentas will not load for that user.
void VentasDelDiaScreen::_aplicarDatosIniciales() {
    if (esMaster()) {
        vendedoresFiltrados_ = vendedores_;
        puntoVentaSeleccionado_.reset();
        vendedorSeleccionado_.reset();
    } else {
        puntoVentaSeleccionado_.reset();
        for (const PuntoVenta &p : puntosVenta_)
            if (p.id && *p.id == user_.puntoVentaId) {
                puntoVentaSeleccionado_ = p;
                break;
            }
        vendedoresFiltrados_.clear();
        for (const Vendedor &v : vendedores_)
            if (v.puntoVentaId == user_.puntoVentaId)
                vendedoresFiltrados_.append(v);
    }
    if (esVendedorRegular()) {
        // A regular vendor sees his own sales only: his record from the
        // vendors of his point of sale, else from every vendor, else one made
        // from his login, so the query always carries his own id.
        const auto propio = [this](const QList<Vendedor> &lista) -> std::optional<Vendedor> {
            for (const Vendedor &v : lista)
                if (v.idusuario == user_.idusuario)
                    return v;
            return std::nullopt;
        };
        vendedorSeleccionado_ = propio(vendedoresFiltrados_);
        if (!vendedorSeleccionado_)
            vendedorSeleccionado_ = propio(vendedores_);
        if (!vendedorSeleccionado_)
            vendedorSeleccionado_ = Vendedor{user_.idusuario, user_.usuario, user_.puntoVentaId};
    }

    if (comboPuntoVenta_) {
        // Signals are blocked while the combos are cleared and refilled, so the rebuild does not
        // act as a choice.
        const QSignalBlocker bloqueo(comboPuntoVenta_);
        comboPuntoVenta_->clear();
        comboPuntoVenta_->addItem(QStringLiteral("Todos los puntos"));
        for (const PuntoVenta &p : puntosVenta_)
            comboPuntoVenta_->addItem(p.nombre);
    }
    if (campoPuntoVenta_)
        campoPuntoVenta_->setText(puntoVentaSeleccionado_ ? puntoVentaSeleccionado_->nombre
                                                          : QStringLiteral("No asignado"));
    if (campoVendedor_)
        campoVendedor_->setText(vendedorSeleccionado_ ? vendedorSeleccionado_->usuario
                                                      : QStringLiteral("Sin vendedor asignado"));
    _llenarVendedores();
    {
        const QSignalBlocker bloqueo(comboSorteo_);
        comboSorteo_->clear();
        comboSorteo_->addItem(QStringLiteral("Todos los sorteos"));
        for (const HorarioSorteo &h : horarios_)
            comboSorteo_->addItem(tarjetaBoleto::horaLocal(h.hora) + QStringLiteral(" - ") + h.nombre);
    }
}

// Does nothing for a regular vendor, who has no combo. It selects the entry of the current vendor:
// e.g. the vendor at position 2 of vendedoresFiltrados_ is entry 3, one place past "all". With no
// selection, or a vendor not in the list, it selects entry 0.
void VentasDelDiaScreen::_llenarVendedores() {
    if (!comboVendedor_)
        return;
    const QSignalBlocker bloqueo(comboVendedor_);
    comboVendedor_->clear();
    comboVendedor_->addItem(QStringLiteral("Todos los vendedores"));
    int actual = 0;
    for (int i = 0; i < vendedoresFiltrados_.size(); ++i) {
        comboVendedor_->addItem(vendedoresFiltrados_[i].usuario);
        if (vendedorSeleccionado_ && vendedorSeleccionado_->idusuario == vendedoresFiltrados_[i].idusuario)
            actual = i + 1;
    }
    comboVendedor_->setCurrentIndex(actual);
}

// "All points" keeps every vendor; a chosen point without an id keeps none. A selected vendor who
// does not belong to the new point is dropped. The vendor combo is then rebuilt before the reload.
void VentasDelDiaScreen::_elegirPuntoVenta(int indice) {
    puntoVentaSeleccionado_ = elegido(puntosVenta_, indice);
    vendedoresFiltrados_.clear();
    for (const Vendedor &v : vendedores_)
        if (!puntoVentaSeleccionado_ || (puntoVentaSeleccionado_->id && v.puntoVentaId == *puntoVentaSeleccionado_->id))
            vendedoresFiltrados_.append(v);
    if (vendedorSeleccionado_) {
        const bool sigue = std::any_of(vendedoresFiltrados_.cbegin(), vendedoresFiltrados_.cend(), [this](const Vendedor &v) {
            return v.idusuario == vendedorSeleccionado_->idusuario;
        });
        if (!sigue)
            vendedorSeleccionado_.reset();
    }
    _llenarVendedores();
    _cargarVentas();
}

int VentasDelDiaScreen::cargasEnCurso() { return cargasVentas; }

// A non-master user without a point returns before any state changes. Each call takes a new
// sequence number, and only the answer whose number is still current is applied. E.g. if call 1
// answers after call 2 has started, 1 != 2 and it is dropped, and the progress page stays until
// call 2 answers. The scope guard keeps the running-load count right on every return path.
QCoro::Task<> VentasDelDiaScreen::_cargarVentas() {
    if (!esMaster() && !puntoVentaSeleccionado_)
        co_return;
    ++cargasVentas;
    const auto cuenta = qScopeGuard([] { --cargasVentas; });
    QPointer<VentasDelDiaScreen> self(this);
    const int numero = ++consultaVentas_;
    consultaPendiente_ = true;
    // consultaPendiente_ is already set, so this shows the progress page unless an earlier error
    // is still recorded.
    _actualizarAreaLista();
    std::optional<qint64> pv;
    if (puntoVentaSeleccionado_ && puntoVentaSeleccionado_->id)
        pv = *puntoVentaSeleccionado_->id;
    std::optional<qint64> horario;
    if (horarioSeleccionado_)
        horario = horarioSeleccionado_->id;
    std::optional<qint64> vendedor;
    if (vendedorSeleccionado_)
        vendedor = vendedorSeleccionado_->idusuario;
    try {
        FilasVentas filas = co_await DataSource::obtenerVentasDelDia(fechaSeleccionada_.date(), pv, horario, vendedor);
        // A destroyed screen or a newer query drops this answer without touching any state.
        if (!self || numero != consultaVentas_)
            co_return;
        consultaPendiente_ = false;
        errorVentas_.reset();
        modelo_->setFilas(std::move(filas));
    } catch (const std::exception &e) {
        if (!self || numero != consultaVentas_)
            co_return;
        consultaPendiente_ = false;
        // The error is kept and takes over the list area; the model keeps its previous rows.
        errorVentas_ = servidor::textoDe(e);
    }
    _actualizarAreaLista();
}

QCoro::Task<> VentasDelDiaScreen::_cargarConfiguracionPremios() {
    QPointer<VentasDelDiaScreen> self(this);
    // 0 stands for no selected point or vendor in the request.
    const qint64 pv = puntoVentaSeleccionado_ && puntoVentaSeleccionado_->id ? *puntoVentaSeleccionado_->id : 0;
    const qint64 usuario = vendedorSeleccionado_ ? vendedorSeleccionado_->idusuario : 0;
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(pv, usuario);
    if (!self)
        co_return;
    // The table is stored only if the reply parses; otherwise any earlier table stays.
    if (auto tabla = leerConfiguracionPremios(r))
        guardarConfiguracionPremios(*tabla);
}

void VentasDelDiaScreen::guardarConfiguracionPremios(const ConfiguracionPremios &tabla) {
    configuracionPremios_ = tabla;
    configuracionCargada_ = true;
}

void VentasDelDiaScreen::_filtrarBoletos(const QString &texto) {
    filtrados_->buscar(texto);
    _actualizarAreaLista();
}

// Dates from 2023-01-01 up to tomorrow by the clock can be picked; a cancelled picker changes
// nothing.
QCoro::Task<> VentasDelDiaScreen::_seleccionarFecha() {
    QPointer<VentasDelDiaScreen> self(this);
    OpcionesFecha opciones;
    opciones.inicial = fechaSeleccionada_.date();
    opciones.primero = QDate(2023, 1, 1);
    opciones.ultimo = reloj::ahora().addSecs(24 * 3600).date();
    const std::optional<QDate> dia = co_await seleccionarFecha(this, opciones);
    if (!self || !dia)
        co_return;
    _seleccionarFechaDia(*dia);
}

void VentasDelDiaScreen::_seleccionarFechaDia(const QDate &dia) {
    // Only the date changes; the time part from construction is kept.
    fechaSeleccionada_ = QDateTime(dia, fechaSeleccionada_.time());
    campoFecha_->setText(fechaSeleccionada_.toString(QStringLiteral("dd/MM/yyyy")));
    _cargarVentas();
}

void VentasDelDiaScreen::_actualizarResumen() {
    const ResumenVentas &r = modelo_->resumen();
    // Each tile reads as its title and its figure together.
    const auto fijar = [](QLabel *valor, const QString &texto) {
        valor->setText(texto);
        static_cast<LecturaUnica *>(valor->parentWidget())
            ->fijarLectura(valor->accessibleName() + QStringLiteral(": ") + texto);
    };
    fijar(totalVendido_, formatCurrency(r.totalVendido));
    fijar(boletosVendidos_, QString::number(r.boletos));
    fijar(numerosJugados_, QString::number(r.numeros));
    fijar(promedio_, r.promedioTexto());
}

// The page is chosen by priority: a recorded error, then a pending query, then an empty proxy,
// then the list. The empty card says whether the search or the filters found nothing. The guard
// covers calls made before the area is built.
void VentasDelDiaScreen::_actualizarAreaLista() {
    if (!areaLista_)
        return;
    QWidget *pagina;
    if (errorVentas_) {
        errorTexto_->setText(*errorVentas_);
        pagina = tarjetaError_;
    } else if (consultaPendiente_) {
        pagina = progresoVentas_;
    } else if (filtrados_->rowCount() == 0) {
        const bool buscando = !busqueda_->text().isEmpty();
        vacioTitulo_->setText(buscando ? QStringLiteral("No se encontraron boletos con ese número")
                                       : QStringLiteral("No hay ventas para mostrar"));
        vacioDetalle_->setText(buscando ? QStringLiteral("Intenta con otro número de boleto")
                                        : QStringLiteral("No se encontraron boletos para los filtros seleccionados"));
        pagina = tarjetaVacia_;
    } else {
        pagina = lista_;
    }
    areaLista_->setCurrentWidget(pagina);
    // The area takes the height of what it shows, not of its tallest page.
    for (int i = 0; i < areaLista_->count(); ++i) {
        QWidget *w = areaLista_->widget(i);
        // Pages that are not shown get an Ignored vertical policy, so their size does not count
        // toward the stack's.
        w->setSizePolicy(QSizePolicy::Preferred, w == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // The list is sized to its full content height and every other page to its size hint, so the
    // column grows with the list.
    areaLista_->setFixedHeight(pagina == lista_ ? lista_->alturaTotal() : pagina->sizeHint().height());
}

// Brings an area given in list coordinates into view. The layouts from the list's parent up to the
// viewport are activated, and a LayoutRequest makes the scroll area update its range before
// mapping. The centre is then kept visible with half the height plus 8 of margin: e.g. an area at
// y 1000 and 200 high asks for y 1100 ± 108.
void VentasDelDiaScreen::_verArea(const QRect &area) {
    if (!desplazamiento_->widget())
        return;
    // The column takes the list's new height at once (a layout change
    // otherwise waits for the event loop), so the area can come into sight.
    for (QWidget *w = areaLista_->parentWidget(); w && w != desplazamiento_->viewport(); w = w->parentWidget())
        if (w->layout())
            w->layout()->activate();
    QEvent pedido(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(desplazamiento_, &pedido);
    const QPoint arriba = lista_->mapTo(desplazamiento_->widget(), area.topLeft());
    const int mitad = area.height() / 2;
    desplazamiento_->ensureVisible(arriba.x(), arriba.y() + mitad, 0, mitad + 8);
}

// Linear search over the model's tickets; the pointer stays valid only until the model changes.
// The callers pass a copy to coroutines that take it by value.
const BoletoV2 *VentasDelDiaScreen::_boletoPorId(qint64 id) const {
    for (const BoletoV2 &b : modelo_->boletos())
        if (b.id == id)
            return &b;
    return nullptr;
}

void VentasDelDiaScreen::_mostrarError(const QString &texto) { mostrarError(texto, 4000); }

// After confirmation the request goes through an Escritura, built once and given _cargarVentas as
// its reload, keyed by the trimmed ticket number. The progress dialog closes whatever the result,
// and an empty result ends quietly. An uncertain outcome shows the error with a notice and leaves
// the row as it is; success marks the row cancelled locally; any other reply shows the server's
// error text or a default message.
QCoro::Task<> VentasDelDiaScreen::_anularBoleto(BoletoV2 boleto) {
    QPointer<VentasDelDiaScreen> self(this);
    ContenidoConfirmacion c;
    c.titulo = QStringLiteral("Anular Boleto");
    c.icono = QStringLiteral("anular");
    c.colorIcono = QColor(0xE5, 0x39, 0x35);
    c.lineas = {{QStringLiteral("¿Estás seguro de anular el boleto?"), false},
                {QStringLiteral("Boleto: ") + boleto.numeroBoleto, true},
                {QStringLiteral("Total: ") + tarjetaBoleto::monto(boleto.totalPagado), true}};
    c.aviso = QStringLiteral("Esta acción no se puede deshacer fácilmente.");
    c.iconoAviso = QStringLiteral("aviso");
    c.colorAviso = QColor(0xE5, 0x39, 0x35);
    c.textoAceptar = QStringLiteral("Anular");
    c.colorAceptar = QColor(0xE5, 0x39, 0x35);
    const bool si = co_await confirmarBoleto(this, c);
    if (!self || !si)
        co_return;
    if (!anulacion_) {
        anulacion_ = new Escritura(this);
        anulacion_->recargar(recargaDe(this, &VentasDelDiaScreen::_cargarVentas));
    }
    anulacion_->clave(QStringLiteral("ventas/anular/") + boleto.numeroBoleto.trimmed());
    QPointer<DialogoProgreso> progreso = DialogoProgreso::abrir(this);
    // Number and user are copied into locals before the request is awaited.
    const QString numero = boleto.numeroBoleto;
    const qint64 usuario = user_.idusuario;
    const auto enviada = co_await anulacion_->enviar(&DataSource::anularBoleto, numero, usuario);
    DialogoProgreso::cerrar(progreso);
    if (!enviada || !self)
        co_return;
    const Json &r = *enviada;
    if (servidor::desenlaceIncierto(r)) {
        // The ticket may be cancelled: the reload shows how it stands.
        const auto e = r.find("error");
        _mostrarError((e != r.end() && e->is_string() ? QString::fromStdString(e->get<std::string>())
                                                      : QStringLiteral("Error al anular el boleto"))
                      + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        co_return;
    }
    if (servidor::exito(r)) {
        modelo_->marcarAnulado(boleto.id);
        // Reapplying the current search refreshes the proxy and the list area after the row
        // changes.
        _filtrarBoletos(busqueda_->text());
        mostrarError(QStringLiteral("Boleto anulado exitosamente"), 4000);
        co_return;
    }
    const auto e = r.find("error");
    _mostrarError(e != r.end() && e->is_string() ? QString::fromStdString(e->get<std::string>())
                                                 : QStringLiteral("Error al anular el boleto"));
}

QCoro::Task<> VentasDelDiaScreen::_reimprimirBoleto(BoletoV2 boleto) {
    co_await reimprimirBoleto(this, std::move(boleto));
}
