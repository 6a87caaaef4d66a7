/*
 * Shows the winning ticket lines within the user's reach, lets the user pay a pending one and
 * prints the seller's receipt. A load runs from `_cargarPuntosVenta` or `_cargarPremios`, and the
 * reply is split into pending and paid lists. `_filtrar` narrows those lists locally, and
 * `_actualizar` redraws the header, selector, tabs and both card columns from that state after
 * every change. A payment goes from `_marcarComoPagado` (cash-box check and confirmation) to
 * `_procesarPago`, which writes through an `Escritura`, then prints via `_generarReciboWindows` or
 * `_generarReciboPDF` and reloads. Each coroutine guards itself with a `QPointer`, since the
 * screen can be destroyed while it awaits.
 */
#include "sorteos/PagarPremiosScreen.h"

#include "platform/ImpresionCruda.h"
#include "platform/ImpresionPdf.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "sorteos/DataSourceSorteos.h"
#include "sorteos/PiezasSorteos.h"
#include "sorteos/ReciboPremio.h"
#include "ventas/SeleccionImpresora.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;
using namespace piezasSorteos;

namespace {

// Accent for pending lines (card border, number disc, amount, pending tab icon); `kVerde` plays
// the same part for paid lines.
const QColor kAmbar(0xFF, 0x8F, 0x00);
const QColor kVerde(0x2E, 0x7D, 0x32);

// Reads a reply field as display text: a string comes back unquoted and any other JSON value as
// its dump, so a number 5 gives "5". A missing or null field gives `porDefecto`.
QString textoDe(const Json &r, const char *clave, const QString &porDefecto) {
    const auto it = r.find(clave);
    if (it == r.end() || it->is_null())
        return porDefecto;
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// Always two decimals, so 150 becomes "150.00" and 12.5 becomes "12.50".
QString dosDecimales(double v) { return QString::number(v, 'f', 2); }

// Plain-text format keeps names and numbers from the server from being read as rich text.
QLabel *gris(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #757575;"));
    return l;
}

QLabel *iconoTexto(const QPixmap &pixmap, QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setPixmap(pixmap);
    return l;
}

// A telephone handset, in the outline style of the shared icons.
QPixmap iconoTelefono() {
    return iconos::pixmapDeTrazo(
        QStringLiteral("M22 16.92v3a2 2 0 0 1-2.18 2 19.79 19.79 0 0 1-8.63-3.07 19.5 19.5 0 0 1-6-6 "
                       "19.79 19.79 0 0 1-3.07-8.67A2 2 0 0 1 4.11 2h3a2 2 0 0 1 2 1.72c.13.96.36 1.9.7 2.81a2 2 0 0 1-.45 "
                       "2.11L8.09 9.91a16 16 0 0 0 6 6l1.27-1.27a2 2 0 0 1 2.11-.45c.91.34 1.85.57 2.81.7A2 2 0 0 1 22 16.92z"),
        14, QColor(0x75, 0x75, 0x75));
}

// Builds one scrollable page and hands back, through `columna`, the layout `_llenarLista` fills
// with cards. The `#listaPremios` selector colours only the inner widget, so the cards keep their
// own white background. Horizontal scrolling is off, so cards follow the page width.
QScrollArea *pagina(QWidget *padre, QVBoxLayout *&columna) {
    auto *area = new QScrollArea(padre);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *c = new QWidget(area);
    c->setObjectName(QStringLiteral("listaPremios"));
    c->setStyleSheet(QStringLiteral("#listaPremios { background: #F5F6FA; }"));
    columna = new QVBoxLayout(c);
    columna->setContentsMargins(0, 8, 0, 8);
    columna->setSpacing(10);
    area->setWidget(c);
    return area;
}

}  // namespace

// For example, 800 gives tableta, 1024 gives escritorio and 599 gives movil.
PagarPremiosScreen::Disposicion PagarPremiosScreen::disposicionPara(int ancho) {
    if (ancho >= 1024)
        return Disposicion::escritorio;
    if (ancho >= 600)
        return Disposicion::tableta;
    return Disposicion::movil;
}

// True for user id 1, a "digitador" or an "administrador". This decides whether the point-of-sale
// selector shows, whether the cash-box check is skipped, which seller id a payment sends and
// whether a receipt is printed.
bool PagarPremiosScreen::_esAdministrador() const {
    return user_.idusuario == 1 || user_.tipoUsuario == QLatin1String("digitador") || _esAdmin();
}

// No data is loaded here; the first load waits for `alMostrarPrimeraVez`. The final `_actualizar`
// call needs every widget it touches already built.
PagarPremiosScreen::PagarPremiosScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("PagarPremiosScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Pagar Premios"), this);
    auto *actualizar = barra->agregarAccion(QString(), QStringLiteral("Actualizar"));
    actualizar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    actualizar->setObjectName(QStringLiteral("actualizar"));
    // Reloads only the prizes; the point-of-sale list is kept as it is.
    connect(actualizar, &QToolButton::clicked, this, [this] { _cargarPremios(); });
    col->addWidget(barra);

    auto *fondo = new QWidget(this);
    fondo->setObjectName(QStringLiteral("fondoPremios"));
    fondo->setStyleSheet(QStringLiteral("#fondoPremios { background: #F5F6FA; }"));
    auto *centrado = new QHBoxLayout(fondo);
    centrado->setContentsMargins(0, 0, 0, 0);
    contenido_ = new QWidget(fondo);
    // The column grows up to its widest and the room beyond it is shared on both sides.
    centrado->addStretch(0);
    centrado->addWidget(contenido_, 1);
    centrado->addStretch(0);
    auto *pila = new QVBoxLayout(contenido_);
    pila->setSpacing(12);
    pila->addWidget(_buildHeader());
    selector_ = _buildPuntoVentaSelector();
    // The selector is built for every role because `_actualizar` always sets its page and combo
    // index; it is only hidden.
    selector_->setVisible(_esAdministrador());
    pila->addWidget(selector_);

    _busquedaController = new QLineEdit(contenido_);
    _busquedaController->setObjectName(QStringLiteral("busquedaPremios"));
    _busquedaController->setPlaceholderText(QStringLiteral("Buscar por número de boleto..."));
    _busquedaController->setAccessibleName(QStringLiteral("Buscar por número de boleto"));
    _busquedaController
        ->addAction(iconos::icono(QStringLiteral("buscar"), QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Buscar"));
    _busquedaController->setMinimumHeight(38);
    _busquedaController->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #BDBDBD; border-radius: 8px; "
                                                       "padding: 6px 8px; background: white; }"));
    // Each keystroke filters the lists already loaded; no request is made.
    connect(_busquedaController, &QLineEdit::textChanged, this, &PagarPremiosScreen::_filtrar);
    pila->addWidget(_busquedaController);

    tabs_ = new QTabBar(contenido_);
    tabs_->setObjectName(QStringLiteral("pestanasPremios"));
    tabs_->setAccessibleName(QStringLiteral("Premios"));
    tabs_->setExpanding(true);
    tabs_->setDocumentMode(true);
    // Tab labels stay empty here; `_actualizar` writes them with their counts.
    tabs_->addTab(iconos::icono(QStringLiteral("reloj"), kAmbar), QString());
    tabs_->addTab(iconos::icono(QStringLiteral("medalla"), kVerde), QString());
    pila->addWidget(tabs_);

    paginas_ = new QStackedWidget(contenido_);
    // The page order must match the tabs: 0 pending, 1 paid and 2 the spinner. `_actualizar` shows
    // page `tabs_->currentIndex()` directly.
    paginas_->addWidget(pagina(paginas_, columnaPendientes_));
    paginas_->addWidget(pagina(paginas_, columnaPagados_));
    auto *espera = new QWidget(paginas_);
    auto *ec = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 36);
    anillo->setAccessibleName(QStringLiteral("Cargando premios"));
    ec->addWidget(anillo, 0, Qt::AlignCenter);
    paginas_->addWidget(espera);
    // This is connected only after `paginas_` exists, because `addTab` above already emits
    // `currentChanged` and `_actualizar` would otherwise reach null widgets.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { _actualizar(); });
    pila->addWidget(paginas_, 1);
    col->addWidget(fondo, 1);
    _actualizar();
}

QWidget *PagarPremiosScreen::_buildHeader() {
    auto *t = new QFrame(contenido_);
    t->setObjectName(QStringLiteral("cabeceraPremios"));
    t->setStyleSheet(QStringLiteral("#cabeceraPremios { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                    "stop:0 #FFA000, stop:1 #F57C00); border-radius: 12px; }"));
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(18, 14, 18, 14);
    auto *icono = new QLabel(t);
    icono->setPixmap(iconos::pixmap(QStringLiteral("dinero"), 40, Qt::white));
    auto *textos = new QVBoxLayout;
    auto *cap = new QLabel(QStringLiteral("PREMIOS PENDIENTES"), t);
    cap->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    total_ = new QLabel(t);
    total_->setObjectName(QStringLiteral("totalPendiente"));
    total_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20pt;"));
    textos->addWidget(cap);
    textos->addWidget(total_);
    insigniaPendientes_ = new QLabel(t);
    insigniaPendientes_->setObjectName(QStringLiteral("insigniaPendientes"));
    insigniaPendientes_->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.25); color: white; "
                                                      "font-weight: bold; border-radius: 10px; padding: 4px 10px;"));
    fila->addWidget(icono);
    fila->addLayout(textos, 1);
    fila->addWidget(insigniaPendientes_);
    return t;
}

// Page 0 is the combo card and page 1 the spinner; `_actualizar` picks one from
// `_cargandoPuntosVenta`. Combo item 0 is "all", so item i > 0 stands for `_puntosVenta[i - 1]`.
QWidget *PagarPremiosScreen::_buildPuntoVentaSelector() {
    pilaSelector_ = new QStackedWidget(contenido_);
    auto *espera = new QWidget(pilaSelector_);
    auto *ec = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 26);
    anillo->setAccessibleName(QStringLiteral("Cargando puntos de venta"));
    ec->addWidget(anillo, 0, Qt::AlignCenter);
    QFrame *t = tarjeta(pilaSelector_, QStringLiteral("selectorPuntoVenta"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 10, 14, 12);
    auto *cab = new QHBoxLayout;
    auto *ic = new QLabel(t);
    ic->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 18, QColor(0x15, 0x65, 0xC0)));
    auto *titulo = new QLabel(QStringLiteral("Punto de Venta"), t);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cab->addWidget(ic);
    cab->addWidget(titulo, 1);
    col->addLayout(cab);
    comboPuntoVenta_ = new QComboBox(t);
    comboPuntoVenta_->setObjectName(QStringLiteral("comboPuntoVenta"));
    comboPuntoVenta_->setAccessibleName(QStringLiteral("Punto de Venta"));
    comboPuntoVenta_->setMinimumHeight(36);
    titulo->setBuddy(comboPuntoVenta_);
    comboPuntoVenta_->addItem(QStringLiteral("📊 Todos los Puntos de Venta"));
    // `activated` fires only on a user's pick, so the `setCurrentIndex` in `_actualizar` does not
    // start another load.
    connect(comboPuntoVenta_, &QComboBox::activated, this, &PagarPremiosScreen::_elegirPuntoVenta);
    col->addWidget(comboPuntoVenta_);
    pilaSelector_->addWidget(t);
    pilaSelector_->addWidget(espera);
    return pilaSelector_;
}

// Administrators load the points of sale first, and that coroutine then starts the prize load
// itself. Other roles go straight to prizes.
void PagarPremiosScreen::alMostrarPrimeraVez() {
    if (_esAdministrador())
        _cargarPuntosVenta();
    else
        _cargarPremios();
}

// For example, a width of 1280 gives escritorio: margins of 24 and the column capped at 1000,
// centred by the stretches. Cards already built keep their sizes until the next `_actualizar`
// rebuilds them with the new `disposicion_`.
void PagarPremiosScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disposicion_ = disposicionPara(e->size().width());
    const int margen = disposicion_ == Disposicion::escritorio ? 24 : disposicion_ == Disposicion::tableta ? 16 : 10;
    contenido_->setMaximumWidth(disposicion_ == Disposicion::escritorio ? 1000 : QWIDGETSIZE_MAX);
    contenido_->layout()->setContentsMargins(margen, margen, margen, margen);
}

void PagarPremiosScreen::_showErrorDialog(const QString &t, const QString &m) { mostrarAlertaError(this, t, m); }

// On success the selection resets to "all" and the combo is rebuilt, followed by a prize load. On
// failure an error is shown and no prize load is started.
QCoro::Task<> PagarPremiosScreen::_cargarPuntosVenta() {
    QPointer<PagarPremiosScreen> yo(this);
    _cargandoPuntosVenta = true;
    _actualizar();
    try {
        const QList<PuntoVenta> lista = co_await DataSource::obtenerPuntosVenta();
        if (!yo)
            co_return;
        _puntosVenta = lista;
        _puntoVentaSeleccionado.reset();
        _cargandoPuntosVenta = false;
        // Clearing drops the "all" item too, so it is added back first to keep index 0 meaning
        // all.
        comboPuntoVenta_->clear();
        comboPuntoVenta_->addItem(QStringLiteral("📊 Todos los Puntos de Venta"));
        for (const PuntoVenta &p : _puntosVenta)
            comboPuntoVenta_->addItem(p.nombre);
        _actualizar();
    } catch (const std::exception &e) {
        if (!yo)
            co_return;
        _cargandoPuntosVenta = false;
        _actualizar();
        _showErrorDialog(QStringLiteral("Error"),
                         QStringLiteral("No se pudieron cargar los puntos de venta: ") + servidor::textoDe(e));
        co_return;
    }
    _cargarPremios();
}

// Index 0 or an index past the list means all points of sale. For example, index 3 selects
// `_puntosVenta[2]`.
void PagarPremiosScreen::_elegirPuntoVenta(int indice) {
    _puntoVentaSeleccionado = indice > 0 && indice - 1 < _puntosVenta.size()
                                  ? std::optional<PuntoVenta>(_puntosVenta.at(indice - 1))
                                  : std::nullopt;
    _cargarPremios();
}

// Master and administrator users send the chosen point of sale, or none for all. Other roles,
// digitador included, are limited to their own point of sale and seller id. The reply must carry a
// boolean "success" and, on success, a "data" list; a wrong shape throws into the catch below.
QCoro::Task<> PagarPremiosScreen::_cargarPremios() {
    QPointer<PagarPremiosScreen> yo(this);
    // Each call takes a new turn number; a reply whose turn is no longer the latest is dropped.
    const int turno = ++consultaPremios_;
    _cargandoPremios = true;
    _actualizar();
    std::optional<qint64> puntoVenta;
    std::optional<qint64> vendedor;
    if (_esMaster() || _esAdmin()) {
        if (_puntoVentaSeleccionado)
            puntoVenta = _puntoVentaSeleccionado->id;
    } else {
        puntoVenta = user_.puntoVentaId;
        vendedor = user_.idusuario;
    }
    try {
        const Json r = co_await DataSource::obtenerPremiosGanadores(puntoVenta, vendedor);
        // Of two loads that overlap, the one started last is shown.
        if (!yo || turno != consultaPremios_)
            co_return;
        lector::objeto(r);
        const auto s = r.find("success");
        if (s == r.end() || !s->is_boolean())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        if (s->get<bool>()) {
            const auto data = r.find("data");
            if (data == r.end())
                throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"data\" no es una lista"));
            QList<PremioGanador> pendientes, pagados;
            for (const Json &e : lector::lista(*data)) {
                const PremioGanador p = PremioGanador::fromJson(e);
                (p.premioPagado ? pagados : pendientes).append(p);
            }
            // The pending total is summed in whole cents and converted back once. For example,
            // three lines of 33.33 add to 9999 cents, which is 99.99.
            std::int64_t centavos = 0;
            for (const PremioGanador &p : pendientes)
                centavos += montos::aCentavos(p.premio);
            _premiosPendientes = pendientes;
            _premiosPagados = pagados;
            // A new load resets the filtered lists to the full lists.
            _pendientesFiltrados = pendientes;
            _pagadosFiltrados = pagados;
            _totalPendiente = montos::deCentavos(centavos);
        } else {
            // A reply with "success" false keeps the previous lists and only reports the server's
            // error text.
            _showErrorDialog(QStringLiteral("Error"), textoDe(r, "error", QStringLiteral("Error al cargar premios")));
        }
    } catch (const std::exception &e) {
        // A failure of a superseded load is dropped silently; the newer load owns the spinner.
        if (!yo || turno != consultaPremios_)
            co_return;
        _showErrorDialog(QStringLiteral("Error"), QStringLiteral("No se pudieron cargar los premios: ") + servidor::textoDe(e));
    }
    // This is reached after a current success, a reported failure or a current exception, so the
    // spinner always clears for the latest load.
    _cargandoPremios = false;
    _actualizar();
}

// The match is a case-insensitive substring of the ticket number: "ab" matches "XAB12", and empty
// text matches every line.
void PagarPremiosScreen::_filtrar(const QString &texto) {
    const QString buscado = texto.toLower();
    const auto pasa = [&buscado](const QList<PremioGanador> &lista) {
        QList<PremioGanador> out;
        for (const PremioGanador &p : lista)
            if (p.numeroBoleto.toLower().contains(buscado))
                out.append(p);
        return out;
    };
    _pendientesFiltrados = pasa(_premiosPendientes);
    _pagadosFiltrados = pasa(_premiosPagados);
    _actualizar();
}

// Rebuilds the view from state alone, so any field change followed by this call is enough. The
// header total and badge count all pending lines, while the tab counts follow the search. For
// example, n = 1 gives "1 pendiente" and n = 3 gives "3 pendientes".
void PagarPremiosScreen::_actualizar() {
    const qsizetype n = _premiosPendientes.size();
    total_->setText(formatCurrency(_totalPendiente));
    insigniaPendientes_->setText(QString::number(n) + QStringLiteral(" pendiente") + (n == 1 ? QString() : QStringLiteral("s")));
    pilaSelector_->setCurrentIndex(_cargandoPuntosVenta ? 1 : 0);
    // The selected point is found again by id after the list reloads; if it is not found, or none
    // is selected, the combo shows "all" (index 0).
    int elegido = 0;
    for (qsizetype i = 0; _puntoVentaSeleccionado && i < _puntosVenta.size(); ++i)
        if (_puntosVenta.at(i).id == _puntoVentaSeleccionado->id)
            elegido = static_cast<int>(i) + 1;
    comboPuntoVenta_->setCurrentIndex(elegido);
    tabs_->setTabText(0, QStringLiteral("Pendientes (%1)").arg(_pendientesFiltrados.size()));
    tabs_->setTabText(1, QStringLiteral("Pagados (%1)").arg(_pagadosFiltrados.size()));
    // Every call rebuilds every card, which is also how the PAGAR buttons pick up a new `pagando_`
    // value.
    _llenarLista(columnaPendientes_, _pendientesFiltrados, true);
    _llenarLista(columnaPagados_, _pagadosFiltrados, false);
    // While prizes load, the spinner page (2) covers both tabs.
    paginas_->setCurrentIndex(_cargandoPremios ? 2 : tabs_->currentIndex());
}

// Empties the column and refills it; an empty list gets a single placeholder instead of cards.
void PagarPremiosScreen::_llenarLista(QVBoxLayout *columna, const QList<PremioGanador> &lista, bool pendiente) {
    while (QLayoutItem *item = columna->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QWidget *padre = columna->parentWidget();
    if (lista.isEmpty()) {
        auto *vacio = new QWidget(padre);
        auto *vc = new QVBoxLayout(vacio);
        vc->setContentsMargins(0, 40, 0, 40);
        auto *ic = new QLabel(vacio);
        ic->setPixmap(iconos::pixmap(pendiente ? QStringLiteral("bandeja") : QStringLiteral("medalla"), 64,
                                     QColor(0xBD, 0xBD, 0xBD)));
        ic->setAlignment(Qt::AlignCenter);
        auto *t = gris(pendiente ? QStringLiteral("No hay premios pendientes") : QStringLiteral("No hay premios pagados"), vacio);
        t->setObjectName(QStringLiteral("sinPremios"));
        t->setAlignment(Qt::AlignCenter);
        vc->addWidget(ic);
        vc->addWidget(t);
        columna->addWidget(vacio);
    }
    for (const PremioGanador &p : lista)
        columna->addWidget(_buildPremioCard(p, pendiente, padre));
    // The trailing stretch keeps a short list pinned to the top of the page.
    columna->addStretch(1);
}

// Builds one card, coloured by state and sized by the current `disposicion_`. It shows the played
// number, seller, draw, ticket, amount, phone and date.
QWidget *PagarPremiosScreen::_buildPremioCard(const PremioGanador &p, bool pendiente, QWidget *padre) {
    const QColor color = pendiente ? kAmbar : kVerde;
    const bool movil = disposicion_ == Disposicion::movil;
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjetaPremio"));
    t->setStyleSheet(QStringLiteral("#tarjetaPremio { background: white; border: 2px solid %1; border-radius: 10px; }")
                         .arg(color.name()));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 12, 14, 10);
    col->setSpacing(6);
    auto *fila = new QHBoxLayout;
    const int lado = movil ? 40 : 50;
    // Pads to two digits: 7 shows as "07", and 123 stays "123".
    auto *disco = new QLabel(QString::number(p.numeroJugado).rightJustified(2, QLatin1Char('0')), t);
    disco->setTextFormat(Qt::PlainText);
    disco->setFixedSize(lado, lado);
    disco->setAlignment(Qt::AlignCenter);
    disco->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: %2pt; "
                                        "border-radius: %3px;")
                             .arg(color.name())
                             .arg(movil ? 12 : 14)
                             .arg(lado / 2));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = new QLabel(p.vendedorNombre, t);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1pt;").arg(movil ? 10 : 11));
    textos->addWidget(nombre);
    // The point-of-sale tag appears only when an administrator views all points at once, where
    // lines from different points mix.
    if (!_puntoVentaSeleccionado && _esAdministrador()) {
        auto *marca = new QFrame(t);
        marca->setObjectName(QStringLiteral("marcaPuntoVenta"));
        marca->setStyleSheet(QStringLiteral("#marcaPuntoVenta { background: #E3F2FD; border-radius: 6px; }"));
        auto *fm = new QHBoxLayout(marca);
        fm->setContentsMargins(6, 1, 6, 1);
        fm->setSpacing(4);
        auto *icono = new QLabel(marca);
        icono->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 12, QColor(0x15, 0x65, 0xC0)));
        auto *etiqueta = new QLabel(p.puntoVentaNombre, marca);
        etiqueta->setTextFormat(Qt::PlainText);
        etiqueta->setObjectName(QStringLiteral("etiquetaPuntoVenta"));
        etiqueta->setStyleSheet(QStringLiteral("color: #1565C0;"));
        fm->addWidget(icono);
        fm->addWidget(etiqueta);
        textos->addWidget(marca, 0, Qt::AlignLeft);
    }
    textos->addWidget(gris(p.simbolo + QStringLiteral(" • ") + p.sorteoNombre, t));
    textos->addWidget(gris(QStringLiteral("Boleto: ") + p.numeroBoleto, t));
    auto *derecha = new QVBoxLayout;
    auto *monto = new QLabel(formatCurrency(p.premio), t);
    monto->setTextFormat(Qt::PlainText);
    monto->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1pt; color: %2;").arg(movil ? 12 : 14).arg(color.name()));
    monto->setAlignment(Qt::AlignRight);
    derecha->addWidget(monto);
    if (pendiente) {
        auto *pagar = botonLleno(QStringLiteral("PAGAR"), "#388E3C", t);
        pagar->setObjectName(QStringLiteral("pagar"));
        pagar->setMinimumHeight(32);
        // One payment at a time: from the tap until its reload, no line can be paid.
        pagar->setEnabled(!pagando_);
        // `p` is captured by value, because the card and its list are rebuilt while the payment is
        // still running.
        connect(pagar, &QPushButton::clicked, this, [this, p] { _marcarComoPagado(p); });
        derecha->addWidget(pagar, 0, Qt::AlignRight);
    } else {
        auto *pagado = pildora(QStringLiteral("PAGADO"), kVerde, t);
        derecha->addWidget(pagado, 0, Qt::AlignRight);
    }
    fila->addWidget(disco);
    fila->addLayout(textos, 1);
    fila->addLayout(derecha);
    col->addLayout(fila);
    auto *pie = new QHBoxLayout;
    pie->addWidget(iconoTexto(iconoTelefono(), t));
    pie->addWidget(gris(p.vendedorTelefono, t));
    pie->addStretch(1);
    pie->addWidget(iconoTexto(iconos::pixmap(QStringLiteral("calendario"), 14, QColor(0x75, 0x75, 0x75)), t));
    pie->addWidget(gris(p.fecha, t));
    col->addLayout(pie);
    return t;
}

// Pays one pending line. Non-administrators need an open cash box first, then every role must
// confirm. `pagando_` is set before the first await, so a second tap returns at once, and
// `terminar` clears it on every path where the screen still exists.
QCoro::Task<> PagarPremiosScreen::_marcarComoPagado(PremioGanador premio) {
    if (pagando_)
        co_return;
    QPointer<PagarPremiosScreen> yo(this);
    pagando_ = true;
    _actualizar();
    // Captures `yo` rather than `this`, so clearing `pagando_` does nothing once the screen is
    // gone.
    const auto terminar = [yo] {
        if (yo) {
            yo->pagando_ = false;
            yo->_actualizar();
        }
    };
    if (!_esAdministrador()) {
        Json r;
        try {
            r = co_await DataSource::verificarCajaAbiertav2(user_.idusuario);
        } catch (const std::exception &e) {
            if (yo)
                _showErrorDialog(QStringLiteral("Error"),
                                 QStringLiteral("No se pudo verificar el estado de la caja: ") + servidor::textoDe(e));
            terminar();
            co_return;
        }
        // If the screen is gone there is nothing to update, so `terminar` is not needed.
        if (!yo)
            co_return;
        const auto abierta = r.is_object() ? r.find("tiene_caja_abierta") : r.end();
        // Only a successful reply whose "tiene_caja_abierta" is the boolean true lets the payment
        // go on. A missing field, a non-boolean value such as the string "true", or false all
        // count as a closed cash box.
        if (!servidor::exito(r) || abierta == r.end() || !abierta->is_boolean() || !abierta->get<bool>()) {
            _showErrorDialog(QStringLiteral("Caja Cerrada"),
                             QStringLiteral("No puedes pagar premios sin una caja abierta.\n\nPor favor, abre una caja primero."));
            terminar();
            co_return;
        }
    }
    // (Made in its own statement: GCC 12 mishandles braced lists inside a co_await expression.)
    Confirmacion pregunta{QStringLiteral("confirmarPago"), QStringLiteral("Confirmar Pago"),
               iconos::pixmap(QStringLiteral("dinero"), 26, QColor(0x38, 0x8E, 0x3C)),
               {QStringLiteral("Boleto: ") + premio.numeroBoleto,
                QStringLiteral("Número: ") + QString::number(premio.numeroJugado).rightJustified(2, QLatin1Char('0')),
                QStringLiteral("Premio: L.") + dosDecimales(premio.premio),
                QStringLiteral("Vendedor: ") + premio.vendedorNombre},
               QStringLiteral("¿Confirmas que se pagó este premio?"), QStringLiteral("Confirmar Pago"), colores::verde};
    const bool si = co_await confirmar(this, std::move(pregunta));
    // A declined dialog, or a screen closed while it was open, skips the payment but still reaches
    // `terminar`.
    if (yo && si)
        co_await _procesarPago(premio);
    terminar();
}

namespace {

// A payment and its receipt record: one write, whose second request goes out
// even when the screen closed while the first ran.
struct PagoPremio {
    // The reply to the payment request. `recibo` stays empty when the payment did not succeed,
    // because the receipt request is then never sent.
    Json pago;
    Json recibo;
    QString fallaRecibo;  // the receipt request raised
};

// The payment's outcome is unknown (the receipt goes out only after a stored one).
bool desenlaceIncierto(const PagoPremio &p) { return servidor::desenlaceIncierto(p.pago); }

// Sends the receipt request only after a successful payment. A receipt exception is kept in
// `fallaRecibo`, so the payment reply still reaches the caller, while an exception from the
// payment request itself propagates.
QCoro::Task<PagoPremio> pagarPremio(qint64 numeroSorteoId, qint64 vendedorId, double monto, bool omitirCaja,
                                    DataSource::SolicitudRecibo solicitud) {
    PagoPremio p;
    p.pago = co_await DataSource::marcarPremioPagado(numeroSorteoId, vendedorId, monto, omitirCaja);
    if (!servidor::exito(p.pago))
        co_return p;
    try {
        p.recibo = co_await DataSource::generarReciboPremioPagado(std::move(solicitud));
    } catch (const std::exception &e) {
        p.fallaRecibo = servidor::textoDe(e);
    }
    co_return p;
}

}  // namespace

// Sends the payment and receipt as one write, then reports the result in three tiers: malformed,
// failed and paid. Only a paid line goes on to receipt warnings or printing, and it is followed by
// a reload.
QCoro::Task<> PagarPremiosScreen::_procesarPago(PremioGanador premio) {
    QPointer<PagarPremiosScreen> yo(this);
    const bool administrador = _esAdministrador();
    DataSource::SolicitudRecibo s;
    s.numeroSorteoId = premio.numeroSorteoId;
    s.numeroBoleto = premio.numeroBoleto;
    s.numeroGanador = premio.numeroJugado;
    s.montoPagado = premio.premio;
    s.vendedorId = premio.vendedorId;
    s.vendedorNombre = premio.vendedorNombre;
    s.pagadoPorId = user_.idusuario;
    s.pagadoPorNombre = user_.usuario;
    s.puntoVentaId = premio.puntoVentaId;
    s.puntoVentaNombre = premio.puntoVentaNombre;
    s.sorteoNombre = premio.sorteoNombre;
    const qint64 sorteo = premio.numeroSorteoId;
    // An administrator pays on behalf of the card's seller and skips the cash box (`omitirCaja`).
    // A seller sends their own id.
    const qint64 vendedor = administrador ? premio.vendedorId : user_.idusuario;
    const double monto = premio.premio;
    if (!pago_) {
        // Created once and reused, with its reload bound to `_cargarPremios`.
        pago_ = new Escritura(this);
        pago_->recargar(recargaDe(this, &PagarPremiosScreen::_cargarPremios));
    }
    // The same line paid from another "Pagar Premios" waits for this one.
    pago_->clave(QStringLiteral("premios/pagar/%1").arg(sorteo));
    const auto hecho = co_await pago_->enviar(&pagarPremio, sorteo, vendedor, monto, administrador, s);
    // An empty result or a destroyed screen ends here with nothing to report.
    if (!hecho || !yo)
        co_return;
    const Json &r = hecho->pago;
    const auto exitoso = r.find("success");
    // Only a "success" that is present but not a boolean lands here; a missing one is left to
    // `servidor::exito` below.
    if (exitoso != r.end() && !exitoso->is_boolean()) {
        // A reply that says neither yes nor no: the lines show how the payment stands.
        _showErrorDialog(QStringLiteral("Error"),
                         QStringLiteral("No se pudo procesar el pago: TypeError: \"success\" no es un booleano"));
        co_await _cargarPremios();
        co_return;
    }
    if (!servidor::exito(r)) {
        QString error = textoDe(r, "error", QStringLiteral("Error al marcar como pagado"));
        const bool incierto = servidor::desenlaceIncierto(r);
        // When the reply marks the outcome as uncertain, the shared notice is appended so the user
        // checks the lines before paying again.
        if (incierto)
            error += QStringLiteral("\n\n") + servidor::avisoDesenlaceIncierto();
        // The payment may have been stored: the lines reload to show how it
        // stands, the payment held until they have.
        _showErrorDialog(QStringLiteral("Error"), error);
        co_return;
    }
    // The payment stands from here on: a later failure is a warning, and the lines reload.
    const QString advertencia = QStringLiteral("Premio pagado correctamente, pero hubo un error al generar el recibo: ");
    // Three cases end in a warning: the receipt request threw, the receipt reply failed, or a
    // seller's reply lacks a "recibo" object. Administrators get no printed receipt.
    try {
        const Json &rr = hecho->recibo;
        if (!hecho->fallaRecibo.isEmpty()) {
            _showErrorDialog(QStringLiteral("Advertencia"), advertencia + hecho->fallaRecibo);
        } else if (!servidor::exito(rr)) {
            _showErrorDialog(QStringLiteral("Advertencia"), advertencia + textoDe(rr, "error", QStringLiteral("null")));
        } else if (!administrador) {
            const auto recibo = rr.find("recibo");
            if (recibo == rr.end() || !recibo->is_object())
                throw servidor::Falla::plataforma(QStringLiteral("TypeError: falta \"recibo\""));
            co_await _generarYMostrarRecibo(*recibo, premio);
        }
    } catch (const std::exception &e) {
        if (yo)
            _showErrorDialog(QStringLiteral("Advertencia"), advertencia + servidor::textoDe(e));
    }
    // The reload runs whether or not the receipt worked, so the paid line moves to the paid tab.
    if (yo)
        co_await _cargarPremios();
}

// Forwards to the printer path, which chooses between raw and PDF printing.
QCoro::Task<> PagarPremiosScreen::_generarYMostrarRecibo(Json recibo, PremioGanador premio) {
    co_await _generarReciboWindows(std::move(recibo), std::move(premio));
}

// After the printer is chosen, a PDF printer goes to `_generarReciboPDF`; any other receives
// ESC/POS bytes through the raw print service. A send that returns false is turned into an
// exception, so every failure ends in the same error banner.
QCoro::Task<> PagarPremiosScreen::_generarReciboWindows(Json recibo, PremioGanador premio) {
    QPointer<PagarPremiosScreen> yo(this);
    try {
        const ImpresoraRecibo impresora = co_await seleccionarImpresoraRecibo();
        trazaConsola(QStringLiteral("🖨️ Impresora: ") + impresora.nombre);
        if (impresora.esPdf) {
            co_await _generarReciboPDF(std::move(recibo), std::move(premio));
            co_return;
        }
        const ReciboPremio r = ReciboPremio::fromJson(recibo);
        // One copy, whatever number of ticket copies is configured.
        const QByteArray bytes = reciboPremioEscPos(r);
        auto servicio = ServicioImpresionCruda::actual();
        if (!co_await servicio->enviar(impresora.nombre, bytes, QStringLiteral("Recibo_") + r.numeroRecibo))
            throw servidor::Falla::mensaje(QStringLiteral("Fallo en copia 1 del recibo"));
        if (yo)
            yo->mostrarExito(QStringLiteral("Recibo impreso - Premio de L.") + dosDecimales(premio.premio)
                                 + QStringLiteral(" pagado correctamente"),
                             3000);
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("❌ Error al imprimir recibo: ") + servidor::textoDe(e));
        if (yo)
            yo->mostrarError(QStringLiteral("Error al imprimir recibo: ") + servidor::textoDe(e), 3000);
    }
}

// The PDF is built before the screen is checked. `yo` is then passed to the print service, and the
// success message shows only if the screen survives the print.
QCoro::Task<> PagarPremiosScreen::_generarReciboPDF(Json recibo, PremioGanador premio) {
    QPointer<PagarPremiosScreen> yo(this);
    const ReciboPremio r = ReciboPremio::fromJson(recibo);
    const QByteArray bytes = reciboPremioPdf(r);
    if (!yo)
        co_return;
    auto servicio = ServicioImpresionPdf::actual();
    co_await servicio->imprimir(yo, bytes, QStringLiteral("recibo_") + r.numeroRecibo + QStringLiteral(".pdf"));
    if (yo)
        yo->mostrarExito(QStringLiteral("Premio de L.") + dosDecimales(premio.premio) + QStringLiteral(" pagado correctamente"),
                         3000);
}
