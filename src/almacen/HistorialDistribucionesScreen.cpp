/*
 * Shows the distributions of a chosen period, for every branch or for one, as cards that expand to
 * their notes and lines. The constructor sets the period to the current month and builds the
 * filter bar and a three-page stack: spinner, empty text and scrolling card list. The first
 * showing fetches the branches into the selector and then loads the period. Every change of branch
 * or date, and the refresh action, calls _cargar, which numbers its request so only the newest
 * reply replaces distribuciones_; redibujar then rebuilds the cards from that list. The filter bar
 * is a row in wide windows and a column in narrow ones.
 */
#include "almacen/HistorialDistribucionesScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using namespace almacen;
namespace ds = almacen_datasource;

namespace {

// Width threshold handed to esAncha with the window width; each resize recomputes the filter
// layout against it.
constexpr int kUmbral = 900;

// Day/month/year text shown on the date buttons.
QString dma(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Year-month-day text sent with the history request.
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// One distribution: a header that opens or closes its lines.
class TarjetaDistribucion : public QFrame {
public:
    // The header is a checkable tool button holding a row of icon, branch, date, subtitle and
    // arrow. Checking it shows the detail widget and unchecking hides it, and the detail starts
    // hidden, so every card opens closed.
    TarjetaDistribucion(const Distribucion &d, QWidget *padre) : QFrame(padre) {
        setObjectName(QStringLiteral("tarjetaDistribucion"));
        setStyleSheet(QStringLiteral("#tarjetaDistribucion { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(8, 6, 8, 6);
        auto *cabeza = new QToolButton(this);
        cabeza->setObjectName(QStringLiteral("cabezaDistribucion"));
        cabeza->setToolButtonStyle(Qt::ToolButtonIconOnly);
        cabeza->setAutoRaise(true);
        cabeza->setCheckable(true);
        cabeza->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *fila = new QHBoxLayout(cabeza);
        fila->setContentsMargins(6, 6, 6, 6);
        auto *camion = new QLabel(cabeza);
        camion->setPixmap(icono(QStringLiteral("camion"), 24, color::morado));
        auto *textos = new QVBoxLayout;
        auto *titulo = new QHBoxLayout;
        auto *sucursal = new QLabel(d.sucursal, cabeza);
        // Server text is shown as plain text so markup in a name is not rendered.
        sucursal->setTextFormat(Qt::PlainText);
        QFont b = sucursal->font();
        b.setBold(true);
        sucursal->setFont(b);
        auto *fecha = new QLabel(diaDeFechaHora(d.fecha), cabeza);
        fecha->setTextFormat(Qt::PlainText);
        titulo->addWidget(sucursal, 1);
        titulo->addWidget(fecha);
        // Kept for the accessible description and the subtitulo accessor; the count is the number
        // of lines in the distribution.
        subtitulo_ = QStringLiteral("Por: ") + d.usuario + QStringLiteral(" • ") + QString::number(d.detalles.size())
            + QStringLiteral(" insumo(s)");
        auto *sub = new QLabel(subtitulo_, cabeza);
        sub->setTextFormat(Qt::PlainText);
        sub->setStyleSheet(QStringLiteral("color: #757575;"));
        textos->addLayout(titulo);
        textos->addWidget(sub);
        fila->addWidget(camion);
        fila->addLayout(textos, 1);
        auto *flecha = new QLabel(QStringLiteral("▾"), cabeza);
        fila->addWidget(flecha);
        // Makes the header at least as tall as the row of labels laid out inside it.
        cabeza->setMinimumHeight(fila->sizeHint().height());
        // The button shows no text of its own, so its accessible name and description carry the
        // branch, date and subtitle.
        cabeza->setAccessibleName(d.sucursal + QStringLiteral(", ") + diaDeFechaHora(d.fecha));
        cabeza->setAccessibleDescription(subtitulo_);
        col->addWidget(cabeza);

        detalle_ = new QWidget(this);
        auto *lineas = new QVBoxLayout(detalle_);
        lineas->setContentsMargins(44, 0, 12, 6);
        // The notes row appears only when the distribution has notes.
        if (!d.notas.isEmpty()) {
            auto *filaNotas = new QHBoxLayout;
            auto *signo = new QLabel(detalle_);
            signo->setPixmap(icono(QStringLiteral("notas"), 16, color::gris));
            auto *notas = new QLabel(d.notas, detalle_);
            notas->setTextFormat(Qt::PlainText);
            notas->setObjectName(QStringLiteral("notas"));
            notas->setWordWrap(true);
            notas->setStyleSheet(QStringLiteral("color: #757575;"));
            filaNotas->addWidget(signo);
            filaNotas->addWidget(notas, 1);
            lineas->addLayout(filaNotas);
        }
        for (const DetalleDistribucion &l : d.detalles) {
            auto *filaLinea = new QHBoxLayout;
            auto *signo = new QLabel(detalle_);
            signo->setPixmap(icono(QStringLiteral("insumos"), 16, color::gris));
            auto *insumo = new QLabel(l.insumo, detalle_);
            insumo->setTextFormat(Qt::PlainText);
            auto *cantidad = new QLabel(formatoCantidad(l.cantidad) + QLatin1Char(' ') + l.unidad, detalle_);
            cantidad->setTextFormat(Qt::PlainText);
            cantidad->setObjectName(QStringLiteral("cantidad"));
            QFont fb = cantidad->font();
            fb.setBold(true);
            cantidad->setFont(fb);
            filaLinea->addWidget(signo);
            filaLinea->addWidget(insumo, 1);
            filaLinea->addWidget(cantidad);
            lineas->addLayout(filaLinea);
        }
        detalle_->hide();
        col->addWidget(detalle_);
        connect(cabeza, &QToolButton::toggled, detalle_, &QWidget::setVisible);
    }
    QString subtitulo() const { return subtitulo_; }

private:
    QWidget *detalle_;
    QString subtitulo_;
};

}  // namespace

// Takes the first day of the month, moves one month on, then one day back: for a February day of a
// leap year, the first of February becomes the first of March and then the 29th of February.
QDate HistorialDistribucionesScreen::ultimoDiaDelMes(const QDate &dia) {
    return QDate(dia.year(), dia.month(), 1).addMonths(1).addDays(-1);
}

QDate HistorialDistribucionesScreen::ultimoDiaElegible(const QDate &hoy) {
    return std::max(QDate(2027, 1, 1), ultimoDiaDelMes(hoy));
}

HistorialDistribucionesScreen::HistorialDistribucionesScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("HistorialDistribucionesScreen"));
    // The period starts as the whole current month, from its first day to its last.
    const QDate h = hoy();
    desde_ = QDate(h.year(), h.month(), 1);
    hasta_ = ultimoDiaDelMes(h);

    BarraAplicacion *barra = barraAlmacen(this, QStringLiteral("Historial de Distribuciones"), color::morado);
    connect(accionIcono(barra, QStringLiteral("actualizar"), QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            [this] { _cargar(); });
    QVBoxLayout *col = columnaPantalla(this, barra);

    auto *zonaFiltros = new QWidget(this);
    filtros_ = new QBoxLayout(QBoxLayout::LeftToRight, zonaFiltros);
    filtros_->setContentsMargins(12, 8, 12, 8);
    sucursal_ = new QComboBox(zonaFiltros);
    sucursal_->setPlaceholderText(QStringLiteral("Todas las sucursales"));
    sucursal_->setAccessibleName(QStringLiteral("Sucursal"));
    sucursal_->setFrame(false);
    // Index 0 is the all-branches entry; branch i of sucursales_ sits at index i + 1 once _init
    // adds them.
    sucursal_->addItem(QStringLiteral("Todas"));
    sucursal_->setCurrentIndex(0);
    connect(sucursal_, &QComboBox::activated, this, [this](int i) {
        // Maps the index back to a branch, leaving the filter empty for the all-branches entry or
        // for an index past the list; any choice reloads.
        sucursalFiltro_ = i > 0 && i - 1 < sucursales_.size() ? std::optional<Sucursal>(sucursales_[i - 1]) : std::nullopt;
        _cargar();
    });
    auto *fechas = new QHBoxLayout;
    etDesde_ = new QLabel(zonaFiltros);
    etHasta_ = new QLabel(zonaFiltros);
    // Builds one calendar button; inicio tells _elegirFecha whether it edits the start or the end
    // of the period.
    auto boton = [&](bool inicio) {
        auto *b = new QPushButton(zonaFiltros);
        b->setFlat(true);
        b->setIcon(QIcon(icono(QStringLiteral("calendario"), 18, color::morado)));
        b->setAccessibleName(inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta"));
        connect(b, &QPushButton::clicked, this, [this, inicio] { _elegirFecha(inicio); });
        return b;
    };
    botonDesde_ = boton(true);
    botonHasta_ = boton(false);
    etDesde_->setBuddy(botonDesde_);
    etHasta_->setBuddy(botonHasta_);
    fechas->addWidget(etDesde_);
    fechas->addWidget(botonDesde_);
    fechas->addWidget(etHasta_);
    fechas->addWidget(botonHasta_);
    fechas->addStretch(1);
    filtros_->addWidget(sucursal_, 1);
    filtros_->addLayout(fechas);
    col->addWidget(zonaFiltros);
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(linea);

    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color::morado, 32), 0, Qt::AlignCenter);
    auto *vacia = textoCentrado(QStringLiteral("Sin distribuciones en este período"), pila_);
    auto *scroll = new QScrollArea(pila_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(scroll);
    filas_ = new QVBoxLayout(lista_);
    filas_->setContentsMargins(12, 12, 12, 12);
    filas_->setSpacing(8);
    scroll->setWidget(lista_);
    // redibujar relies on this page order: 0 is the spinner, 1 the empty text, 2 the card list.
    pila_->addWidget(espera);
    pila_->addWidget(vacia);
    pila_->addWidget(scroll);
    col->addWidget(pila_, 1);
    // With cargando_ still true this shows the spinner and writes the dates on the buttons;
    // disponerFiltros then gives the labels their text.
    redibujar();
    disponerFiltros();
}

void HistorialDistribucionesScreen::alMostrarPrimeraVez() { _init(); }

bool HistorialDistribucionesScreen::filtrosEnUnaFila() const { return esAncha(anchoVentana(this), kUmbral); }

// Rechecks the width on each resize so the filter bar switches between row and column.
void HistorialDistribucionesScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disponerFiltros();
}

void HistorialDistribucionesScreen::disponerFiltros() {
    const bool fila = filtrosEnUnaFila();
    // Wide puts the branch selector and the dates side by side, narrow stacks them; the label
    // texts differ only by a trailing space in the stacked form.
    filtros_->setDirection(fila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    etDesde_->setText(fila ? QStringLiteral("Desde:") : QStringLiteral("Desde: "));
    etHasta_->setText(fila ? QStringLiteral("Hasta:") : QStringLiteral("Hasta: "));
}

QCoro::Task<> HistorialDistribucionesScreen::_init() {
    // Guards against the screen being destroyed while the request is awaited.
    QPointer<HistorialDistribucionesScreen> self(this);
    try {
        QList<Sucursal> lista = co_await ds::getSucursales();
        if (!self)
            co_return;
        // Branches are appended after the all-branches entry, in the order the server returns
        // them.
        sucursales_ = std::move(lista);
        for (const Sucursal &s : sucursales_)
            sucursal_->addItem(s.nombre);
    } catch (const std::exception &e) {
        // The indicator stays; the refresh action loads the period.
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
        co_return;
    }
    // Loads the period only once the branch list is in place.
    co_await _cargar();
}

QCoro::Task<> HistorialDistribucionesScreen::_cargar() {
    // cargaActual_ counts the calls; the number taken here is compared after the wait.
    const int carga = ++cargaActual_;
    // Shows the spinner at once; the old cards stay in the list until a reply arrives.
    cargando_ = true;
    redibujar();
    QPointer<HistorialDistribucionesScreen> self(this);
    // No id asks for every branch.
    std::optional<qint64> id;
    if (sucursalFiltro_)
        id = sucursalFiltro_->id;
    try {
        QList<Distribucion> lista = co_await ds::getHistorial(iso(desde_), iso(hasta_), id);
        // A reply of a superseded filter is dropped.
        if (!self || carga != cargaActual_)
            co_return;
        distribuciones_ = std::move(lista);
        cargando_ = false;
        redibujar();
    } catch (const std::exception &e) {
        // On failure cargando_ stays true, so the spinner remains until a later load succeeds.
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
}

void HistorialDistribucionesScreen::redibujar() {
    // The date buttons are refreshed even while loading, so a new date appears before its reply.
    botonDesde_->setText(dma(desde_));
    botonHasta_->setText(dma(hasta_));
    if (cargando_) {
        pila_->setCurrentIndex(0);
        return;
    }
    // Removes every item, the cards and the trailing stretch alike; the stretch has no widget, so
    // deleting its null widget does nothing.
    while (QLayoutItem *it = filas_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    for (const Distribucion &d : distribuciones_)
        filas_->addWidget(new TarjetaDistribucion(d, lista_));
    // A stretch at the end keeps the cards packed at the top.
    filas_->addStretch(1);
    pila_->setCurrentIndex(distribuciones_.isEmpty() ? 1 : 2);
}

QCoro::Task<> HistorialDistribucionesScreen::_elegirFecha(bool inicio) {
    QPointer<HistorialDistribucionesScreen> self(this);
    // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
    OpcionesFecha opciones{inicio ? desde_ : hasta_, QDate(2024, 1, 1), ultimoDiaElegible(hoy()),
                           inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta"),
                           inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta")};
    const auto elegida = co_await seleccionarFecha(this, std::move(opciones));
    // If no date is chosen, or the screen is gone, the period stays as it was.
    if (!self || !elegida)
        co_return;
    (inicio ? desde_ : hasta_) = *elegida;
    redibujar();
    // Reloads with the new period; the task is started without waiting for it.
    _cargar();
}
