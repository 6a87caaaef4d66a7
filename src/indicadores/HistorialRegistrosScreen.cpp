/*
 * Shows the cash-closing records of a date range and location as cards, with a full-screen viewer
 * for a record's photograph. ImagenFullScreen downloads the photograph, decodes it on a worker
 * thread and then shows either VisorImagen, which fits, zooms and pans it, or a failure notice.
 * HistorialRegistrosScreen loads the locations on first show and then the records; every filter
 * change reloads, and a counter decides which load is shown. redibujar replaces the card list in
 * timed batches driven by a single-shot timer, deleting old cards a few at a time. A width above
 * 1200 switches filters and cards to the desktop layout. Reporters are held to their own location
 * and user, and their cards open the record for editing, after which the list reloads.
 */
#include "indicadores/HistorialRegistrosScreen.h"

#include "indicadores/IngresarRegistroScreen.h"
#include "indicadores/ListaIndicadores.h"
#include "indicadores/MiniaturasHistorial.h"
#include "platform/EnHilo.h"
#include "platform/Reloj.h"
#include "platform/Falla.h"
#include "registros/Formatos.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "widgets/Accesibles.h"
#include "widgets/CampoEtiquetado.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"
#include "widgets/TextoLiteral.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QColor naranja(0xEF, 0x6C, 0x00);
const char *const formatoDia = "dd/MM/yyyy";

// Amounts shown on cards are prefixed "L ", with the number formatted by formatearNumero.
QString montoL(double v) { return QStringLiteral("L ") + formatearNumero(v); }

QString diaSemana(const QDate &d) {
    static const char *const nombres[] = {"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the minus one: a Sunday gives 7,
    // index 6, "Dom".
    return QString::fromUtf8(nombres[d.dayOfWeek() - 1]);
}

// A record's day as a card shows it; its text unchanged when it is not a day.
QString diaDeRegistro(const QString &fecha, bool conSemana) {
    // Records carry their day as "yyyy-MM-dd"; anything else fails to parse and is shown as given.
    const QDate d = QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return fecha;
    const QString dia = d.toString(QString::fromLatin1(formatoDia));
    return conSemana ? diaSemana(d) + QStringLiteral("  ") + dia : dia;
}

// The tile of a record without a photograph: a picture, not a button.
QLabel *sinImagen(QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setObjectName(QStringLiteral("sinImagen"));
    // Always 56 square, even on desktop where photograph tiles are 64.
    l->setFixedSize(56, 56);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(iconos::pixmap(QStringLiteral("anular"), 26, QColor(0x9E, 0x9E, 0x9E)));
    l->setToolTip(QStringLiteral("Sin imagen"));
    return l;
}

// Labels inside a button card leave the clicks to it.
void transparente(QWidget *w) {
    // Only direct children are marked; tool buttons, the photograph tiles, keep their clicks so a
    // photograph opens on its own tile rather than the card opening the editor.
    for (QWidget *hijo : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QToolButton *>(hijo))
            hijo->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A figure under its title, read as one text: "Venta: L 1,250.00".
QWidget *chip(const QString &titulo, double valor, QWidget *padre) {
    auto *w = new LecturaUnica(padre);
    auto *c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(1);
    auto *t = new QLabel(titulo, w);
    t->setTextFormat(Qt::PlainText);
    // The "rol" property is what the list's shared style sheet matches; no label carries a sheet
    // of its own.
    t->setProperty("rol", QStringLiteral("tituloCifra"));
    auto *v = new QLabel(montoL(valor), w);
    v->setTextFormat(Qt::PlainText);
    v->setProperty("rol", QStringLiteral("titulo"));
    c->addWidget(t);
    c->addWidget(v);
    return w;
}

// What a record's card shows, in its order, for the card that is one button:
// its labels are drawn inside it and read through it.
QString lecturaDeTarjeta(const RegistroConUsuario &r, bool escritorio) {
    // The spoken text follows the visible layout: desktop includes the weekday and spells out
    // "Efectivo", while mobile adds the edit hint its card shows; parts are joined with ", ".
    const auto figura = [](const QString &titulo, double valor) { return titulo + QStringLiteral(": ") + montoL(valor); };
    QStringList partes{diaDeRegistro(r.fecha, escritorio), r.nombreUbicacion, r.nombreUsuario,
                       figura(QStringLiteral("Venta"), r.ventaTotalCaja),
                       figura(QStringLiteral("Transf."), r.transferencia),
                       figura(escritorio ? QStringLiteral("Efectivo") : QStringLiteral("Efect."), r.efectivoCajero)};
    if (!escritorio)
        partes << QStringLiteral("✎ Toca para editar");
    return partes.join(QStringLiteral(", "));
}

}  // namespace

VisorImagen::VisorImagen(QWidget *parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    // Dragging pans the photograph and wheel zoom is anchored under the mouse; with both scroll
    // bars hidden, dragging is the only way to move around.
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(QStringLiteral("Imagen de cierre"));
}

void VisorImagen::mostrar(const QPixmap &imagen) {
    // Clearing the scene deletes the previous pixmap item before the new one is added and the
    // scene rect is set to its bounds.
    scene()->clear();
    item_ = scene()->addPixmap(imagen);
    item_->setTransformationMode(Qt::SmoothTransformation);
    scene()->setSceneRect(item_->boundingRect());
    ajustar();
}

void VisorImagen::ajustar() {
    if (!item_)
        return;
    // The transform is reset before fitting, so repeated fits do not compound; ajustada_ then lets
    // resizes refit.
    resetTransform();
    fitInView(item_, Qt::KeepAspectRatio);
    ajustada_ = true;
}

// Zoom always scales both axes equally, so the horizontal factor stands for the whole scale.
double VisorImagen::escala() const { return transform().m11(); }

void VisorImagen::zoom(double factor) {
    if (!item_)
        return;
    // From a quarter of the fitted size up to eight times the photograph's own pixels.
    const QRectF r = item_->boundingRect();
    // ajuste is the scale that fits the photograph; max(1.0, ...) keeps an empty image from
    // dividing by zero. A 4000x3000 photograph in an 800x600 view fits at 0.2, so zoom stays
    // within 0.05 to 8.
    const double ajuste = std::min(viewport()->width() / std::max(1.0, r.width()),
                                   viewport()->height() / std::max(1.0, r.height()));
    // The upper bound never falls below the fitted scale: a 10x10 image in that view fits at 60
    // and may range from 15 to 60.
    const double nueva = std::clamp(escala() * factor, ajuste / 4, std::max(8.0, ajuste));
    // scale multiplies the current transform, so the ratio of new to current scale is applied.
    scale(nueva / escala(), nueva / escala());
    // After a manual zoom, resizing no longer refits the photograph.
    ajustada_ = false;
}

void VisorImagen::wheelEvent(QWheelEvent *e) {
    const int pasos = e->angleDelta().y();
    if (pasos == 0)
        return;
    // A usual wheel notch of 120 gives 1.0015^120, about 1.20 larger; a notch back gives about
    // 0.84.
    zoom(std::pow(1.0015, pasos));
    e->accept();
}

void VisorImagen::resizeEvent(QResizeEvent *e) {
    QGraphicsView::resizeEvent(e);
    if (ajustada_)
        ajustar();
}

ImagenFullScreen::ImagenFullScreen(const QString &imagenCierre, QWidget *parent)
    : Pantalla(parent), imagenCierre_(imagenCierre), url_(IndicadoresDataSource::urlFoto(imagenCierre)) {
    setObjectName(QStringLiteral("ImagenFullScreen"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#ImagenFullScreen{background:black;}"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Imagen de cierre"), this);
    barra->setStyleSheet(QStringLiteral("background:black; color:white;"));
    col->addWidget(barra);
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    espera->setStyleSheet(QStringLiteral("background:black;"));
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, Qt::white, 32), 0, Qt::AlignCenter);
    visor_ = new VisorImagen(pila_);
    aviso_ = new QLabel(QStringLiteral("No se pudo cargar la imagen"), pila_);
    aviso_->setAlignment(Qt::AlignCenter);
    aviso_->setStyleSheet(QStringLiteral("background:black; color:white; font-size:12pt;"));
    // The pages in order: the spinner, shown first, then the viewer, then the failure notice.
    pila_->addWidget(espera);
    pila_->addWidget(visor_);
    pila_->addWidget(aviso_);
    col->addWidget(pila_, 1);
}

// The download starts only when the screen is first shown, not when it is built.
void ImagenFullScreen::alMostrarPrimeraVez() { cargar(); }

QCoro::Task<> ImagenFullScreen::cargar() {
    // The screen can be closed during the download or the decoding; self is checked after both
    // awaits before any member is touched.
    QPointer<ImagenFullScreen> self(this);
    QImage foto;
    try {
        const QByteArray bytes = co_await IndicadoresDataSource::descargarFoto(imagenCierre_);
        // At full size, but decoded off the window's thread: a phone's
        // photograph takes longer than a frame.
        auto decodificar = [bytes] { return QImage::fromData(bytes); };
        foto = co_await enHilo(std::move(decodificar));
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    if (foto.isNull()) {
        pila_->setCurrentWidget(aviso_);
        co_return;
    }
    pila_->setCurrentWidget(visor_);
    visor_->mostrar(QPixmap::fromImage(std::move(foto)));
}

HistorialRegistrosScreen::HistorialRegistrosScreen(const UserModel &user, bool esReportador, QWidget *parent)
    : Pantalla(parent), user_(user), esReportador_(esReportador) {
    setObjectName(QStringLiteral("HistorialRegistrosScreen"));
    const QDate hoy = reloj::hoy();
    // The default period is the current month: its first day, then one month on and one day back
    // gives its last day.
    fechaInicio_ = QDate(hoy.year(), hoy.month(), 1);
    fechaFin_ = fechaInicio_.addMonths(1).addDays(-1);
    // The default end is kept so the date pickers can reach at least the current month's last day.
    finPorDefecto_ = fechaFin_;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Historial de Ingresos"), this));

    filtros_ = new QFrame(this);
    filtros_->setObjectName(QStringLiteral("filtrosHistorial"));
    rejillaFiltros_ = new QGridLayout(filtros_);
    if (esReportador_) {
        // Read only: the pin, the name and a lock.
        auto *fija = new QWidget(filtros_);
        auto *ff = new QHBoxLayout(fija);
        ff->setContentsMargins(0, 0, 0, 0);
        ff->setSpacing(6);
        auto *pin = new QLabel(fija);
        pin->setObjectName(QStringLiteral("pinUbicacion"));
        ubicacionFija_ = new QLabel(fija);
        ubicacionFija_->setTextFormat(Qt::PlainText);
        auto *candado = new QLabel(fija);
        candado->setObjectName(QStringLiteral("candadoUbicacion"));
        ff->addWidget(pin);
        ff->addWidget(ubicacionFija_, 1);
        ff->addWidget(candado);
        campoUbicacion_ = campoEtiquetado(QStringLiteral("Mi Ubicación"), fija, filtros_);
    } else {
        filtro_ = new QComboBox(filtros_);
        campoUbicacion_ = campoEtiquetado(QStringLiteral("Ubicación"), filtro_, filtros_);
        // activated fires only on the user's choice, not on the setCurrentIndex calls in
        // pintarFiltros. Item 0 is "Todas las ubicaciones" and maps to no filter; item i maps to
        // ubicaciones_[i - 1], and an index out of range also clears the filter.
        connect(filtro_, &QComboBox::activated, this, [this](int i) {
            elegirUbicacion(i <= 0 || i > ubicaciones_.size() ? std::nullopt
                                                               : std::optional<qint64>(ubicaciones_[i - 1].id));
        });
    }
    auto botonFecha = [this](const QString &etiqueta) {
        auto *b = new QToolButton(filtros_);
        b->setAccessibleName(etiqueta);
        b->setIcon(iconos::icono(QStringLiteral("calendario")));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    desde_ = botonFecha(QStringLiteral("Desde"));
    hasta_ = botonFecha(QStringLiteral("Hasta"));
    connect(desde_, &QToolButton::clicked, this, [this] { seleccionarFecha(true); });
    connect(hasta_, &QToolButton::clicked, this, [this] { seleccionarFecha(false); });
    flecha_ = new QLabel(QStringLiteral("→"), filtros_);
    flecha_->setAlignment(Qt::AlignCenter);
    refrescar_ = new QPushButton(filtros_);
    refrescar_->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    refrescar_->setCursor(Qt::PointingHandCursor);
    refrescar_->setStyleSheet(QStringLiteral("QPushButton{background:#EF6C00; color:white; border-radius:6px; padding:7px 14px;}"));
    // Refreshing reloads with the filters as they stand.
    connect(refrescar_, &QPushButton::clicked, this, [this] { _cargarRegistros(); });
    // Full width up to its maximum, centred beyond it.
    auto *filaFiltros = new QHBoxLayout;
    // Both stretches start at zero weight; once the filters reach their maximum width, the
    // stretches take the remaining room and centre them.
    filaFiltros->addStretch(0);
    filaFiltros->addWidget(filtros_, 1);
    filaFiltros->addStretch(0);
    col->addLayout(filaFiltros);

    // Pages: 0 the spinner, 1 the empty notice, 2 the scrolling list; the screen starts on the
    // notice until the first load.
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, naranja, 32), 0, Qt::AlignCenter);
    auto *vacio = new QLabel(QStringLiteral("No hay registros en este período"), pila_);
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setStyleSheet(QStringLiteral("color:#757575; font-size:11pt;"));
    auto *scroll = new QScrollArea(pila_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(scroll);
    auto *fuera = new QHBoxLayout(contenido);
    fuera->setContentsMargins(12, 12, 12, 12);
    lista_ = new QWidget(contenido);
    // The cards' looks in one sheet: a sheet of its own on each of the cards'
    // hundreds of pieces made building a long list freeze the window.
    lista_->setStyleSheet(QStringLiteral(
        "#tarjetaRegistro{background:white; border:1px solid #E0E0E0; border-radius:10px;}"
        "#tarjetaRegistro:focus{border:2px solid #EF6C00;}"
        "QLabel[rol=\"titulo\"]{font-weight:600;}"
        "QLabel[rol=\"gris\"]{color:#616161;}"
        "QLabel[rol=\"tituloCifra\"]{color:#757575; font-size:8pt;}"
        "QLabel[rol=\"ubicacion\"]{background:#FFF3E0; color:#E65100; border-radius:6px; padding:1px 6px;}"
        "QLabel[rol=\"editar\"]{color:#EF6C00; font-size:9pt;}"
        "QFrame[rol=\"divisor\"]{color:#E0E0E0;}"
        "QToolButton#miniatura{border:none; border-radius:8px; background:#EEEEEE;}"
        "QLabel#sinImagen{background:#EEEEEE; border-radius:8px;}"));
    columnaLista_ = new QVBoxLayout(lista_);
    columnaLista_->setContentsMargins(0, 0, 0, 0);
    // The trailing stretch keeps the cards at the top; each new group is inserted above it.
    columnaLista_->addStretch(1);
    fuera->addWidget(lista_);
    // A timer, not a queued call: what one turn made is shown and painted,
    // and input is handled, before the next turn.
    turno_ = new QTimer(this);
    turno_->setSingleShot(true);
    turno_->setInterval(0);
    connect(turno_, &QTimer::timeout, this, &HistorialRegistrosScreen::alTurno);
    scroll->setWidget(contenido);
    pila_->addWidget(espera);
    pila_->addWidget(vacio);
    pila_->addWidget(scroll);
    pila_->setCurrentIndex(1);
    col->addWidget(pila_, 1);

    // A photograph that does not load shows as none.
    auto sinFoto = [this](QToolButton *tile) {
        QWidget *padre = tile->parentWidget();
        QLabel *nada = sinImagen(padre);
        // The placeholder is made after the card's children were marked, so on reporter cards it
        // is marked here to let clicks reach the card button.
        nada->setAttribute(Qt::WA_TransparentForMouseEvents, esReportador_);
        if (padre->layout())
            delete padre->layout()->replaceWidget(tile, nada);
        tile->deleteLater();
    };
    miniaturas_ = new MiniaturasHistorial(64, sinFoto, this);

    pintarFiltros();
    disponer();
}

// The later of a fixed last day and the current month's last day.
QDate HistorialRegistrosScreen::ultimoDia() const { return std::max(QDate(2030, 1, 1), finPorDefecto_); }

QString HistorialRegistrosScreen::nombreUbicacionAsignada() const {
    // An empty list reads "Cargando...", which also stays shown when the locations failed to load.
    if (ubicaciones_.isEmpty())
        return QStringLiteral("Cargando...");
    if (!user_.indUbicacionId)
        return QStringLiteral("Sin asignar");
    for (const Ubicacion &u : ubicaciones_)
        if (u.id == *user_.indUbicacionId)
            return u.nombre;
    // An assigned location missing from the list is shown by its id.
    return QStringLiteral("Ubicación #") + QString::number(*user_.indUbicacionId);
}

void HistorialRegistrosScreen::alMostrarPrimeraVez() { cargarUbicaciones(); }

// Records load only after the locations, so the filter can name them; a failed location load only
// traces the error and loads no records.
QCoro::Task<> HistorialRegistrosScreen::cargarUbicaciones() {
    QPointer<HistorialRegistrosScreen> self(this);
    try {
        QList<Ubicacion> lista = co_await IndicadoresDataSource::listarUbicaciones();
        if (!self)
            co_return;
        ubicaciones_ = std::move(lista);
    } catch (const std::exception &e) {
        // Nothing shows: the list stays empty until the screen is opened again.
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
        co_return;
    }
    pintarFiltros();
    _cargarRegistros();
}

void HistorialRegistrosScreen::fijarPeriodo(const QDate &inicio, const QDate &fin) {
    fechaInicio_ = inicio;
    fechaFin_ = fin;
    // Every period or location change repaints the filters first, then reloads.
    pintarFiltros();
    _cargarRegistros();
}

void HistorialRegistrosScreen::elegirUbicacion(std::optional<qint64> id) {
    ubicacionFiltro_ = id;
    pintarFiltros();
    _cargarRegistros();
}

QCoro::Task<> HistorialRegistrosScreen::seleccionarFecha(bool inicio) {
    QPointer<HistorialRegistrosScreen> self(this);
    OpcionesFecha op;
    op.inicial = inicio ? fechaInicio_ : fechaFin_;
    // The picker offers days from a fixed first day up to ultimoDia; a cancelled picker returns
    // nothing and leaves the period as it was.
    op.primero = QDate(2024, 1, 1);
    op.ultimo = ultimoDia();
    op.nombre = inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta");
    const std::optional<QDate> dia = co_await ::seleccionarFecha(this, op);
    if (!self || !dia)
        co_return;
    if (inicio)
        fijarPeriodo(*dia, fechaFin_);
    else
        fijarPeriodo(fechaInicio_, *dia);
}

QCoro::Task<> HistorialRegistrosScreen::_cargarRegistros() {
    // Filters stay usable during a load; only the load started last is shown.
    const int carga = ++cargaActual_;
    cargando_ = true;
    // The spinner shows at once, while the filters stay usable.
    pila_->setCurrentIndex(0);
    std::optional<qint64> ubicacion = ubicacionFiltro_;
    std::optional<qint64> usuario;
    // Reporters always get their own location and user, whatever the location filter holds.
    if (esReportador_) {
        ubicacion = user_.indUbicacionId;
        usuario = user_.idusuario;
    }
    const bool vigente = co_await indicadores::cargaVigente(
        this, cargaActual_, carga,
        IndicadoresDataSource::listarRegistros(fechaInicio_.toString(QStringLiteral("yyyy-MM-dd")),
                                               fechaFin_.toString(QStringLiteral("yyyy-MM-dd")), ubicacion, usuario),
        registros_);
    if (!vigente)
        co_return;
    // Only the load that is still current clears the loading flag and redraws; overtaken loads
    // return above without touching the list.
    cargando_ = false;
    redibujar();
}

void HistorialRegistrosScreen::_verImagen(const RegistroConUsuario &r) {
    if (Navegador *n = navegador())
        n->apilar(new ImagenFullScreen(r.imagenCierre.value_or(QString())));
}

void HistorialRegistrosScreen::_abrirEdicion(const RegistroConUsuario &r) {
    const QDate dia = QDate::fromString(r.fecha, QStringLiteral("yyyy-MM-dd"));
    Navegador *n = navegador();
    // A record whose day does not parse, or a screen outside a navigator, opens nothing.
    if (!dia.isValid() || !n)
        return;
    auto *entrada = new IngresarRegistroScreen(user_, dia, r.ubicacionId);
    // However it closes, the list is read again with the same filters. The
    // record's photograph may have been replaced under its name; the others
    // are shown as they were.
    const QString foto = r.imagenCierre.value_or(QString());
    connect(entrada, &Pantalla::cerrada, this, [this, foto] {
        // The edited record's thumbnail is dropped from the cache so a replaced photograph is
        // fetched again.
        miniaturas_->olvidar(foto);
        _cargarRegistros();
    });
    n->apilar(entrada);
}

void HistorialRegistrosScreen::pintarFiltros() {
    if (ubicacionFija_) {
        ubicacionFija_->setText(nombreUbicacionAsignada());
        // The icons are dark on the white desktop card and white on the mobile band.
        const QColor tinta = escritorio_ ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white);
        if (auto *pin = filtros_->findChild<QLabel *>(QStringLiteral("pinUbicacion")))
            pin->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 16, tinta));
        if (auto *candado = filtros_->findChild<QLabel *>(QStringLiteral("candadoUbicacion")))
            candado->setPixmap(iconos::pixmap(QStringLiteral("candado"), 16, tinta));
    } else {
        // The combo is rebuilt on every repaint; a filter whose location is no longer listed falls
        // back to item 0.
        filtro_->clear();
        filtro_->addItem(QStringLiteral("Todas las ubicaciones"));
        int actual = 0;
        for (int i = 0; i < ubicaciones_.size(); ++i) {
            filtro_->addItem(ubicaciones_[i].nombre);
            if (ubicacionFiltro_ && ubicaciones_[i].id == *ubicacionFiltro_)
                actual = i + 1;
        }
        filtro_->setCurrentIndex(actual);
    }
    const QString formato = QString::fromLatin1(formatoDia);
    // On mobile the buttons carry their own "Desde" or "Hasta" line, since the band hides the
    // field captions.
    desde_->setText((escritorio_ ? QString() : QStringLiteral("Desde\n")) + fechaInicio_.toString(formato));
    hasta_->setText((escritorio_ ? QString() : QStringLiteral("Hasta\n")) + fechaFin_.toString(formato));
    // The refresh button also shows how many records are listed.
    refrescar_->setText(QString::number(registros_.size()) + QStringLiteral(" registros"));
    refrescar_->setAccessibleName(refrescar_->text());
}

QWidget *HistorialRegistrosScreen::tileImagen(const RegistroConUsuario &r, QWidget *padre) {
    const int lado = escritorio_ ? 64 : 56;
    // An absent or empty photograph name gets the placeholder instead of a button.
    if (!r.imagenCierre || r.imagenCierre->isEmpty())
        return sinImagen(padre);
    auto *b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("miniatura"));
    b->setFixedSize(lado, lado);
    b->setIconSize(QSize(lado, lado));
    b->setAccessibleName(QStringLiteral("Ver imagen de cierre ") + diaDeRegistro(r.fecha, false));
    b->setToolTip(QStringLiteral("Ver imagen"));
    b->setCursor(Qt::PointingHandCursor);
    // The record is copied into the connection, so the click still works after registros_ is
    // replaced by a reload.
    connect(b, &QToolButton::clicked, this, [this, r] { _verImagen(r); });
    // The tile is handed to the thumbnail loader with the photograph's name, which fills its icon
    // or calls sinFoto on failure.
    miniaturas_->pedir(b, *r.imagenCierre);
    return b;
}

QWidget *HistorialRegistrosScreen::tarjeta(const RegistroConUsuario &r, QWidget *padre) {
    QWidget *t;
    if (esReportador_) {
        // The whole card opens the record for correction. A push button, so
        // that assistive technology reaches the labels and the photograph
        // inside it; it takes the focus from the keyboard alone, as a tool button does.
        auto *b = new QPushButton(padre);
        b->setFocusPolicy(Qt::TabFocus);
        b->setAccessibleName(QStringLiteral("Editar registro ") + diaDeRegistro(r.fecha, false));
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(b, &QPushButton::clicked, this, [this, r] { _abrirEdicion(r); });
        t = b;
    } else {
        t = new QFrame(padre);
    }
    t->setObjectName(QStringLiteral("tarjetaRegistro"));
    auto titulo = [t](const QString &texto) {
        auto *l = new QLabel(texto, t);
        l->setTextFormat(Qt::PlainText);
        l->setProperty("rol", QStringLiteral("titulo"));
        return l;
    };
    auto gris = [t](const QString &texto) {
        auto *l = new QLabel(texto, t);
        l->setTextFormat(Qt::PlainText);
        l->setProperty("rol", QStringLiteral("gris"));
        return l;
    };
    if (escritorio_) {
        auto *fila = new QHBoxLayout(t);
        fila->setContentsMargins(14, 10, 10, 10);
        fila->setSpacing(16);
        auto *izquierda = new QWidget(t);
        // The fixed width lines up the figure columns across all desktop cards.
        izquierda->setFixedWidth(160);
        auto *ci = new QVBoxLayout(izquierda);
        ci->setContentsMargins(0, 0, 0, 0);
        ci->setSpacing(4);
        ci->addWidget(titulo(diaDeRegistro(r.fecha, true)));
        auto *tag = new QLabel(r.nombreUbicacion, izquierda);
        tag->setTextFormat(Qt::PlainText);
        tag->setProperty("rol", QStringLiteral("ubicacion"));
        ci->addWidget(tag, 0, Qt::AlignLeft);
        auto *filaUsuario = new QHBoxLayout;
        filaUsuario->setSpacing(4);
        auto *persona = new QLabel(izquierda);
        persona->setPixmap(iconos::pixmap(QStringLiteral("persona"), 14, QColor(0x75, 0x75, 0x75)));
        auto *usuario = new QLabel(izquierda);
        usuario->setTextFormat(Qt::PlainText);
        usuario->setProperty("rol", QStringLiteral("gris"));
        // Long user names are cut at 140 pixels with an ellipsis; the tooltip shows the whole
        // name.
        usuario->setText(usuario->fontMetrics().elidedText(r.nombreUsuario, Qt::ElideRight, 140));
        usuario->setToolTip(ayudaLiteral(r.nombreUsuario));
        filaUsuario->addWidget(persona);
        filaUsuario->addWidget(usuario, 1);
        ci->addLayout(filaUsuario);
        transparente(izquierda);
        fila->addWidget(izquierda);
        auto *divisor = new QFrame(t);
        divisor->setFrameShape(QFrame::VLine);
        divisor->setProperty("rol", QStringLiteral("divisor"));
        fila->addWidget(divisor);
        fila->addWidget(chip(QStringLiteral("Venta"), r.ventaTotalCaja, t), 1);
        fila->addWidget(chip(QStringLiteral("Transf."), r.transferencia, t), 1);
        fila->addWidget(chip(QStringLiteral("Efectivo"), r.efectivoCajero, t), 1);
        fila->addWidget(tileImagen(r, t));
    } else {
        auto *col = new QVBoxLayout(t);
        col->setContentsMargins(14, 10, 12, 10);
        col->setSpacing(6);
        auto *arriba = new QHBoxLayout;
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(titulo(diaDeRegistro(r.fecha, false)));
        textos->addWidget(gris(r.nombreUbicacion));
        textos->addWidget(gris(r.nombreUsuario));
        arriba->addLayout(textos, 1);
        arriba->addWidget(tileImagen(r, t), 0, Qt::AlignTop);
        col->addLayout(arriba);
        auto *linea = new QFrame(t);
        linea->setFrameShape(QFrame::HLine);
        linea->setProperty("rol", QStringLiteral("divisor"));
        col->addWidget(linea);
        auto *montos = new QHBoxLayout;
        montos->addWidget(chip(QStringLiteral("Venta"), r.ventaTotalCaja, t), 1);
        montos->addWidget(chip(QStringLiteral("Transf."), r.transferencia, t), 1);
        montos->addWidget(chip(QStringLiteral("Efect."), r.efectivoCajero, t), 1);
        col->addLayout(montos);
        if (esReportador_) {
            auto *editar = new QLabel(QStringLiteral("✎ Toca para editar"), t);
            editar->setProperty("rol", QStringLiteral("editar"));
            col->addWidget(editar, 0, Qt::AlignRight);
        }
    }
    if (esReportador_) {
        transparente(t);
        // The button's own size hint does not cover its children's layout, so its minimum height
        // is taken from the layout to keep the contents from being squeezed.
        t->setMinimumHeight(t->layout()->sizeHint().height());
        t->setAccessibleDescription(lecturaDeTarjeta(r, escritorio_));
    }
    return t;
}

void HistorialRegistrosScreen::redibujar() {
    pintarFiltros();
    // The thumbnail loader is told a new list has started, before any new tile asks for a picture.
    tarjetas_.clear();
    miniaturas_->nuevaLista();
    // Dozens of cards take longer than a frame to make or to delete: the
    // old cards are hidden at once and deleted a few at each turn of the
    // event loop; the first screenful of new ones is made at once, the rest
    // a few at each turn, so the window keeps answering meanwhile.
    if (grupo_) {
        // The old group is hidden at once and queued for deletion in batches by alTurno.
        grupo_->hide();
        porSoltar_.append(grupo_);
        grupo_ = nullptr;
    }
    siguiente_ = 0;
    // While loading the spinner shows, and with no records the empty notice does; neither case
    // builds a group.
    if (cargando_ || registros_.isEmpty()) {
        pila_->setCurrentIndex(cargando_ ? 0 : 1);
    } else {
        grupo_ = new QWidget(lista_);
        filas_ = new QVBoxLayout(grupo_);
        filas_->setContentsMargins(0, 0, 0, 0);
        filas_->setSpacing(10);
        // Inserted at the top, above the stretch and above any hidden groups still waiting to be
        // deleted.
        columnaLista_->insertWidget(0, grupo_);
        // Cards are added until their hinted heights pass the list's height: with a height of 700
        // and cards of 120 plus 10 spacing, six are made now and the rest by alTurno.
        for (int alto = 0; siguiente_ < registros_.size() && alto < pila_->height();)
            alto += agregarTarjeta()->sizeHint().height() + filas_->spacing();
        pila_->setCurrentIndex(2);
    }
    // The timer runs while cards remain to be added or old groups remain to be deleted.
    if (cargando() || !porSoltar_.isEmpty())
        turno_->start();
}

bool HistorialRegistrosScreen::cargando() const {
    // Loading also covers the time the cards of a finished load are still being added.
    return cargando_ || (grupo_ && siguiente_ < registros_.size());
}

QWidget *HistorialRegistrosScreen::agregarTarjeta() {
    QWidget *t = tarjeta(registros_[siguiente_++], grupo_);
    filas_->addWidget(t);
    tarjetas_.append(t);
    return t;
}

void HistorialRegistrosScreen::alTurno() {
    // A few milliseconds of work leave the rest of the frame to showing
    // what was made, painting and the person's input.
    constexpr int kMsPorTurno = 2;
    QElapsedTimer reloj;
    reloj.start();
    while (!porSoltar_.isEmpty() && reloj.elapsed() < kMsPorTurno) {
        QWidget *viejo = porSoltar_.first();
        // Deleting a card removes it from the group, so each pass asks for the remaining children
        // again; a group is deleted once it has none left.
        const QList<QWidget *> tarjetas = viejo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (tarjetas.isEmpty()) {
            delete porSoltar_.takeFirst();
            continue;
        }
        for (qsizetype k = 0; k < tarjetas.size() && reloj.elapsed() < kMsPorTurno; ++k)
            delete tarjetas[k];
    }
    // Cards are added in the same time budget after deletions, and wait while a newer load is
    // running.
    while (!cargando_ && grupo_ && siguiente_ < registros_.size() && reloj.elapsed() < kMsPorTurno)
        agregarTarjeta();
    if (cargando() || !porSoltar_.isEmpty())
        turno_->start();
}

void HistorialRegistrosScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // The layout is rebuilt only when the width crosses 1200, not on every resize.
    if ((width() > 1200) != escritorio_)
        disponer();
}

void HistorialRegistrosScreen::disponer() {
    escritorio_ = width() > 1200;
    // The five filter widgets are taken out of the grid and every column's stretch is zeroed
    // before they are placed again for the new layout.
    for (QWidget *w : {campoUbicacion_, static_cast<QWidget *>(desde_), static_cast<QWidget *>(flecha_),
                       static_cast<QWidget *>(hasta_), static_cast<QWidget *>(refrescar_)})
        rejillaFiltros_->removeWidget(w);
    for (int c = 0; c < 5; ++c)
        rejillaFiltros_->setColumnStretch(c, 0);
    if (escritorio_) {
        // One row in a card: location 3 parts, each day 2 parts, then the refresh button.
        filtros_->setStyleSheet(QStringLiteral("#filtrosHistorial{background:white; border:1px solid #E0E0E0;"
                                               " border-radius:10px; margin:12px;}"));
        rejillaFiltros_->setContentsMargins(28, 24, 28, 24);
        rejillaFiltros_->addWidget(campoUbicacion_, 0, 0);
        rejillaFiltros_->addWidget(desde_, 0, 1, Qt::AlignBottom);
        rejillaFiltros_->addWidget(flecha_, 0, 2, Qt::AlignBottom);
        rejillaFiltros_->addWidget(hasta_, 0, 3, Qt::AlignBottom);
        rejillaFiltros_->addWidget(refrescar_, 0, 4, Qt::AlignBottom);
        rejillaFiltros_->setColumnStretch(0, 3);
        rejillaFiltros_->setColumnStretch(1, 2);
        rejillaFiltros_->setColumnStretch(3, 2);
        filtros_->setMaximumWidth(1100);
        // The list is 24 narrower than the filter card, which has a 12 margin on each side in its
        // style sheet.
        lista_->setMaximumWidth(1100 - 24);
        refrescar_->show();
    } else {
        // A band in the bar's colour: the location, then the two days.
        filtros_->setStyleSheet(QStringLiteral("#filtrosHistorial{background:#1565C0;} #filtrosHistorial QLabel{color:white;}"
                                               " #filtrosHistorial QToolButton{background:rgba(255,255,255,40); color:white;"
                                               " border-radius:8px; padding:4px 8px;}"));
        rejillaFiltros_->setContentsMargins(12, 8, 12, 12);
        rejillaFiltros_->addWidget(campoUbicacion_, 0, 0, 1, 3);
        rejillaFiltros_->addWidget(desde_, 1, 0);
        rejillaFiltros_->addWidget(flecha_, 1, 1);
        rejillaFiltros_->addWidget(hasta_, 1, 2);
        rejillaFiltros_->setColumnStretch(0, 1);
        rejillaFiltros_->setColumnStretch(2, 1);
        filtros_->setMaximumWidth(QWIDGETSIZE_MAX);
        lista_->setMaximumWidth(QWIDGETSIZE_MAX);
        refrescar_->hide();
    }
    // The band shows the location alone; the desktop card names its field.
    for (QLabel *l : campoUbicacion_->findChildren<QLabel *>())
        if (l->buddy())
            l->setVisible(escritorio_);
    // The cards are rebuilt because their layout and tile size depend on the width mode.
    redibujar();
}
