/*
 * Form for entering one location's sales figures for one day, with an optional closing photograph.
 * On first show it loads the active locations and preselects one (the user's assigned location,
 * else the one passed in, else the first), then loads that location's record for the chosen day
 * into the fields; picking another location or day loads again. The cash field is kept at sale
 * minus transfer while those are typed. Saving runs through the Escritura helper guardado_, which
 * sends the record and then the photograph; its running state also holds the selection controls
 * through seleccion_. A counter lets only the latest record load touch the fields, and only a full
 * success closes the screen.
 */
#include "indicadores/IngresarRegistroScreen.h"

#include "indicadores/ListaIndicadores.h"
#include "platform/Escritorio.h"
#include "platform/Reloj.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/Familias.h"
#include "widgets/Accesibles.h"
#include "widgets/CampoEtiquetado.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor verde(0x2E, 0x7D, 0x32);

// The text read as a number with "." as decimal point; none when it does not read.
std::optional<double> numero(const QString &texto) {
    bool ok = false;
    // Example: " 12.5 " reads as 12.5 once trimmed; "", "abc" and "12,5" give none.
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A value written by the program, not typed: the input filter does not apply.
void ponerTexto(QLineEdit *campo, const QString &texto) {
    const QValidator *filtro = campo->validator();
    campo->setValidator(nullptr);
    campo->setText(texto);
    campo->setValidator(filtro);
}

QString dosDecimales(double v) { return QString::number(v, 'f', 2); }
// Zero and negative amounts show as an empty field: 0 gives "" and 12.5 gives "12.50".
QString siPositivo(double v) { return v > 0 ? dosDecimales(v) : QString(); }

// The object-name selector keeps the white rounded style on the card alone, not on its child
// widgets. The card's column layout is handed back through cuerpo, and an empty title adds no
// heading.
QFrame *tarjeta(const QString &titulo, QWidget *padre, QVBoxLayout **cuerpo) {
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjetaRegistro"));
    t->setStyleSheet(QStringLiteral("#tarjetaRegistro { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(10);
    if (!titulo.isEmpty()) {
        auto *l = new QLabel(titulo, t);
        l->setTextFormat(Qt::PlainText);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        f.setPointSizeF(f.pointSizeF() * 1.15);
        l->setFont(f);
        col->addWidget(l);
    }
    *cuerpo = col;
    return t;
}

// What a save ended with: the record's reply and, when the record was stored
// with a photograph, the photograph's reply or its failure.
struct GuardadoRegistro {
    servidor::Json respuesta;
    // Set only when the upload returned a reply; empty when the record failed, no image was
    // attached, or the upload threw.
    std::optional<servidor::Json> subida;
    // The upload's error text when it threw; empty otherwise.
    QString fallaSubida;
    // Whether, per servidor::desenlaceIncierto, that thrown error leaves it unknown if the
    // photograph was stored.
    bool subidaIncierta = false;
};

// The record, then its photograph for the same location and day: one write,
// which finishes its upload even when the screen is closed meanwhile.
QCoro::Task<GuardadoRegistro> guardarConImagen(RegistroDiario registro, QString imagen) {
    // Record and path are taken by value, so the coroutine keeps its own copies across both awaits
    // even after the screen is gone.
    GuardadoRegistro g;
    g.respuesta = co_await IndicadoresDataSource::guardarRegistro(registro);
    // A refused record or a missing attachment ends here with the record's reply alone; a throw
    // from guardarRegistro is not caught and reaches the caller.
    if (!servidor::exito(g.respuesta) || imagen.isEmpty())
        co_return g;
    // Upload errors are caught and kept, so a stored record is still reported as stored.
    try {
        g.subida = co_await IndicadoresDataSource::subirImagen(imagen, registro.ubicacionId, registro.fecha);
    } catch (const std::exception &e) {
        g.fallaSubida = servidor::textoDe(e);
        g.subidaIncierta = servidor::desenlaceIncierto(e);
    }
    co_return g;
}

QLabel *lineaError(QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 9pt;"));
    l->hide();
    return l;
}

// Empty text hides the line; any other text shows it.
void fijarError(QLabel *l, const QString &texto) {
    l->setText(texto);
    l->setVisible(!texto.isEmpty());
}

}  // namespace

// Without a date the form opens on today; ubicacionDeRegistro only picks the starting location for
// users without an assigned one.
IngresarRegistroScreen::IngresarRegistroScreen(const UserModel &user, std::optional<QDate> fecha,
                                               std::optional<qint64> ubicacionDeRegistro, QWidget *parent)
    : Pantalla(parent), user_(user), ubicacionDeRegistro_(ubicacionDeRegistro), fecha_(fecha.value_or(reloj::hoy())) {
    setObjectName(QStringLiteral("IngresarRegistroScreen"));
    accesibles::instalar();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Ingresar Registro"), this));

    // Page 0 is the spinner and page 1 the scrolled form; mostrarCargando switches between them.
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, verde, 32), 0, Qt::AlignCenter);
    auto *scroll = new QScrollArea(pila_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(scroll);
    auto *fuera = new QHBoxLayout(contenido);
    fuera->setContentsMargins(16, 16, 16, 16);
    formulario_ = new QWidget(contenido);
    rejilla_ = new QGridLayout(formulario_);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    rejilla_->setSpacing(14);
    fuera->addWidget(formulario_);
    scroll->setWidget(contenido);
    pila_->addWidget(espera);
    pila_->addWidget(scroll);
    pila_->setCurrentIndex(1);
    col->addWidget(pila_, 1);

    // Location and day.
    QVBoxLayout *c = nullptr;
    cardUbicacion_ = tarjeta(QString(), formulario_, &c);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    ubicacion_ = new QComboBox(cardUbicacion_);
    ubicacion_->setPlaceholderText(QStringLiteral("Ubicación"));
    // A user with an assigned location cannot change it.
    ubicacion_->setEnabled(!user_.indUbicacionId);
    errorUbicacion_ = lineaError(cardUbicacion_);
    QVBoxLayout *colUbicacion = nullptr;
    QWidget *campoU = campoEtiquetado(QStringLiteral("Ubicación"), ubicacion_, cardUbicacion_, {}, &colUbicacion);
    colUbicacion->addWidget(ubicacion_);
    colUbicacion->addWidget(errorUbicacion_);
    fila->addWidget(campoU, 1);
    fechaBoton_ = new QToolButton(cardUbicacion_);
    fechaBoton_->setIcon(iconos::icono(QStringLiteral("calendario")));
    fechaBoton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fechaBoton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fechaBoton_->setMinimumHeight(34);
    fechaBoton_->setCursor(Qt::PointingHandCursor);
    fechaBoton_->setStyleSheet(QStringLiteral("QToolButton{background:#F5F5F5; border:1px solid #D0D0D0;"
                                              " border-radius:6px; padding:4px 8px; text-align:left;}"));
    fila->addWidget(campoEtiquetado(QStringLiteral("Fecha"), fechaBoton_, cardUbicacion_), 1, Qt::AlignTop);
    c->addLayout(fila);
    connect(fechaBoton_, &QToolButton::clicked, this, [this] { seleccionarFecha(); });
    // activated is emitted only for the user's own choice, not for setCurrentIndex from code, so
    // filling the list does not start a second load.
    connect(ubicacion_, &QComboBox::activated, this, [this] {
        fijarError(errorUbicacion_, {});
        cargarRegistro(false);
    });

    // Each amount field gets the two-decimal input filter; the field and its column are returned
    // so an error line can sit under it.
    auto campoMonto = [this](QVBoxLayout *col, const QString &etiqueta, const QString &icono) {
        auto *e = new QLineEdit(formulario_);
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        e->setStyleSheet(QStringLiteral("QLineEdit{background:#F5F5F5; border:1px solid #D0D0D0; border-radius:6px; padding:4px;}"));
        FiltroMonto::instalar(e, FiltroMonto::patronDosDecimales(), FiltroMonto::Modo::ConservarInicio);
        accesibles::iconoAlInicio(e, iconos::icono(icono));
        QVBoxLayout *dentro = nullptr;
        col->addWidget(campoEtiquetado(etiqueta, e, formulario_, {}, &dentro));
        dentro->addWidget(e);
        return std::make_pair(e, dentro);
    };
    // The day's sales.
    cardVentas_ = tarjeta(QStringLiteral("Ventas del Día"), formulario_, &c);
    auto [venta, colVenta] = campoMonto(c, QStringLiteral("Venta = Total Caja"), QStringLiteral("caja"));
    venta_ = venta;
    errorVenta_ = lineaError(cardVentas_);
    colVenta->addWidget(errorVenta_);
    transferencia_ = campoMonto(c, QStringLiteral("Transferencia"), QStringLiteral("tendencia")).first;
    efectivo_ = campoMonto(c, QStringLiteral("Efectivo Cajero"), QStringLiteral("dinero")).first;
    c->addStretch(1);
    // Editing the sale clears its "required" error and recomputes cash; editing the transfer only
    // recomputes.
    connect(venta_, &QLineEdit::textChanged, this, [this] {
        fijarError(errorVenta_, {});
        calcularEfectivo();
    });
    connect(transferencia_, &QLineEdit::textChanged, this, [this] { calcularEfectivo(); });

    cardSaldo_ = tarjeta(QStringLiteral("Saldo (opcional)"), formulario_, &c);
    saldo_ = campoMonto(c, QStringLiteral("Saldo Anterior"), QStringLiteral("calculadora")).first;
    c->addStretch(1);

    // The photograph card: the whole card is the button.
    tarjetaImagen_ = new QToolButton(formulario_);
    tarjetaImagen_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tarjetaImagen_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tarjetaImagen_->setMinimumHeight(76);
    tarjetaImagen_->setIconSize(QSize(56, 56));
    tarjetaImagen_->setCursor(Qt::PointingHandCursor);
    connect(tarjetaImagen_, &QToolButton::clicked, this, [this] { _mostrarOpcionesImagen(); });

    guardar_ = new QPushButton(formulario_);
    guardar_->setMinimumHeight(52);
    guardar_->setCursor(Qt::PointingHandCursor);
    guardar_->setStyleSheet(QStringLiteral("QPushButton{background:#2E7D32; color:white; border-radius:10px; font-weight:600;"
                                           " font-size:12pt;} QPushButton:disabled{background:#81A784;}"));
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardar(); });

    fechaBoton_->setText(fecha_.toString(QStringLiteral("dd/MM/yyyy")));
    // recargar gives the helper cargarRegistro(false), the reload that the catch in _guardar
    // relies on after an unknown outcome.
    guardado_ = new Escritura(this);
    guardado_->bloquear({guardar_}).textoOcupado(guardar_, QStringLiteral("Guardando...")).recargar(
        recargaDe(this, &IngresarRegistroScreen::cargarRegistro, false));
    // Not ready until a record load has filled the fields, so blank fields cannot be saved.
    guardado_->setDatosListos(false);
    // A second helper over the location, date and photograph controls; its readiness follows the
    // save below.
    seleccion_ = new Escritura(this);
    seleccion_->bloquear({ubicacion_, fechaBoton_, tarjetaImagen_});
    // While a save runs the selection helper is marked not ready, and the save button drops its
    // icon.
    connect(guardado_, &Escritura::enCursoCambiado, this, [this](bool si) {
        seleccion_->setDatosListos(!si);
        guardar_->setIcon(si ? QIcon() : iconos::icono(QStringLiteral("bandeja"), Qt::white));
    });
    pintarImagen();
    mostrarCargando(false);
    disponer();
}

bool IngresarRegistroScreen::guardando() const { return guardado_->enCurso(); }

// The combo is filled in list order, so its index maps to ubicaciones_ by position; -1 or an index
// out of range gives none.
std::optional<Ubicacion> IngresarRegistroScreen::ubicacionSeleccionada() const {
    const int i = ubicacion_->currentIndex();
    if (i < 0 || i >= ubicaciones_.size())
        return std::nullopt;
    return ubicaciones_[i];
}

// The error text only while shown; empty while hidden.
QString IngresarRegistroScreen::errorVenta() const { return errorVenta_->isHidden() ? QString() : errorVenta_->text(); }
QString IngresarRegistroScreen::errorUbicacion() const {
    return errorUbicacion_->isHidden() ? QString() : errorUbicacion_->text();
}

// Unreadable texts count as 0. Example: sale "1000" and transfer "250.5" give "749.50"; sale "100"
// and transfer "150" give "" because the difference is not positive.
QString IngresarRegistroScreen::efectivoPara(const QString &venta, const QString &transferencia) {
    const double d = numero(venta).value_or(0) - numero(transferencia).value_or(0);
    return d > 0 ? dosDecimales(d) : QString();
}

void IngresarRegistroScreen::calcularEfectivo() {
    const QString nuevo = efectivoPara(venta_->text(), transferencia_->text());
    // Written only when different, so the cash field is left alone when its value would not
    // change; any cash typed by hand is overwritten when sale or transfer changes.
    if (efectivo_->text() != nuevo)
        efectivo_->setText(nuevo);
}

// Clears the four amounts, computed cash included; the attached photograph is kept.
void IngresarRegistroScreen::limpiarCampos() {
    for (QLineEdit *e : {venta_, transferencia_, efectivo_, saldo_})
        e->clear();
}

void IngresarRegistroScreen::mostrarCargando(bool si) {
    cargando_ = si;
    pila_->setCurrentIndex(si ? 0 : 1);
}

// Locations are first loaded when the screen is first shown, not in the constructor.
void IngresarRegistroScreen::alMostrarPrimeraVez() { cargarUbicaciones(); }

QCoro::Task<> IngresarRegistroScreen::cargarUbicaciones() {
    // Saving is held until a record has been loaded for the new selection.
    guardado_->setDatosListos(false);
    mostrarCargando(true);
    // self turns null if the screen is destroyed during the await; nothing after it touches
    // widgets without checking.
    QPointer<IngresarRegistroScreen> self(this);
    QList<Ubicacion> lista;
    QString falla;
    try {
        lista = co_await IndicadoresDataSource::listarUbicaciones(true);
    } catch (const std::exception &e) {
        falla = servidor::textoDe(e);
    }
    if (!self)
        co_return;
    // The list is applied even on failure, when it is empty, so the combo never keeps locations
    // from an earlier load.
    ubicaciones_ = lista;
    ubicacion_->clear();
    for (const Ubicacion &u : std::as_const(ubicaciones_))
        ubicacion_->addItem(u.nombre);
    auto indiceDe = [this](qint64 id) {
        for (int i = 0; i < ubicaciones_.size(); ++i)
            if (ubicaciones_[i].id == id)
                return i;
        return -1;
    };
    // Stays -1 on a failed load, and when a passed-in location is not among the active ones.
    int elegida = -1;
    if (falla.isEmpty()) {
        if (user_.indUbicacionId) {
            // A user with an assigned location records only for it; when it is
            // not among the active ones nothing is selected, so his figures
            // never land on another location's day.
            elegida = indiceDe(*user_.indUbicacionId);
            if (ubicaciones_.isEmpty())
                falla = QStringLiteral("no hay ubicaciones activas");
            else if (elegida < 0)
                falla = QStringLiteral("la ubicación asignada no está activa");
        } else if (ubicacionDeRegistro_) {
            elegida = indiceDe(*ubicacionDeRegistro_);
        } else if (!ubicaciones_.isEmpty()) {
            elegida = 0;
        }
    }
    // An index of -1 leaves the combo blank, which ubicacionSeleccionada reads as no location.
    ubicacion_->setCurrentIndex(elegida);
    mostrarCargando(false);
    // On any failure no record load starts, so saving stays blocked until a location is picked by
    // hand, which a user with an assigned location cannot do.
    if (!falla.isEmpty()) {
        mostrarError(QStringLiteral("Error cargando ubicaciones: ") + falla);
        co_return;
    }
    // primera is true because the spinner was hidden just above and stays hidden for this load.
    cargarRegistro(true);
}

QCoro::Task<> IngresarRegistroScreen::cargarRegistro(bool primera) {
    const std::optional<Ubicacion> u = ubicacionSeleccionada();
    // Each call takes a new number from cargaRegistro_, this early exit included, so an older load
    // still waiting for its reply finds the number moved on and drops its result.
    if (!u) {
        // Nothing to load: the save asks for a location first.
        ++cargaRegistro_;
        guardado_->setDatosListos(true);
        co_return;
    }
    // Only the load started last fills the fields; until it has, the day
    // cannot be saved over (empty fields would replace the stored figures).
    const int carga = ++cargaRegistro_;
    guardado_->setDatosListos(false);
    // Another screen saving this day holds this one's save too.
    guardado_->clave(QStringLiteral("indicadores/registro/%1/%2").arg(u->id).arg(fecha_.toString(Qt::ISODate)));
    // The first load after the locations keeps the form visible; later ones, on a new location or
    // day or a reload after a save, show the spinner.
    if (!primera)
        mostrarCargando(true);
    QPointer<IngresarRegistroScreen> self(this);
    try {
        // The day is sent as yyyy-MM-dd, the same form a saved record carries.
        const std::optional<RegistroDiario> r =
            co_await IndicadoresDataSource::obtenerRegistro(u->id, fecha_.toString(QStringLiteral("yyyy-MM-dd")));
        if (!self || carga != cargaRegistro_)
            co_return;
        // No record that day: empty fields, ready to be saved as new.
        if (!r) {
            limpiarCampos();
        } else {
            // Stored amounts of zero or less come back empty; the saldo, when present, is shown
            // even if zero or negative.
            ponerTexto(venta_, siPositivo(r->ventaTotalCaja));
            ponerTexto(transferencia_, siPositivo(r->transferencia));
            ponerTexto(efectivo_, siPositivo(r->efectivoCajero));
            ponerTexto(saldo_, r->saldoAnterior ? dosDecimales(*r->saldoAnterior) : QString());
        }
        guardado_->setDatosListos(true);
    } catch (const std::exception &e) {
        // A stale load, or one whose screen is gone, ends here without touching the fields or the
        // spinner, which the newer load handles.
        if (!self || carga != cargaRegistro_)
            co_return;
        // An empty form would look like a day without a record.
        limpiarCampos();
        // Readiness stays false after a failed load, so the cleared fields cannot be saved over
        // the stored day until a load succeeds.
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Reached after a current load, successful or not, and hides the spinner in both cases.
    mostrarCargando(false);
}

// Sets the day, updates the button text and loads that day's record.
void IngresarRegistroScreen::elegirFecha(const QDate &dia) {
    fecha_ = dia;
    fechaBoton_->setText(fecha_.toString(QStringLiteral("dd/MM/yyyy")));
    cargarRegistro(false);
}

QCoro::Task<> IngresarRegistroScreen::seleccionarFecha() {
    QPointer<IngresarRegistroScreen> self(this);
    OpcionesFecha op;
    op.inicial = fecha_;
    // The picker runs from a fixed first day up to today, so no future day can be chosen.
    op.primero = QDate(2024, 1, 1);
    op.ultimo = reloj::hoy();
    const std::optional<QDate> dia = co_await ::seleccionarFecha(this, op);
    // Ignored when the picker is cancelled or the screen closed while it was open.
    if (self && dia)
        elegirFecha(*dia);
}

QCoro::Task<> IngresarRegistroScreen::_guardar() {
    // A second click while a save runs does nothing.
    if (guardado_->enCurso())
        co_return;
    const std::optional<Ubicacion> u = ubicacionSeleccionada();
    // Both error lines are set on every attempt, so a fixed field loses its old message.
    fijarError(errorVenta_, venta_->text().isEmpty() ? QStringLiteral("Campo requerido") : QString());
    fijarError(errorUbicacion_, !u ? QStringLiteral("Selecciona ubicación") : QString());
    // Also returns silently while the day's record is still loading or after its load failed.
    if (venta_->text().isEmpty() || !u || !guardado_->datosListos())
        co_return;

    RegistroDiario r;
    r.ubicacionId = u->id;
    r.usuarioId = user_.idusuario;
    r.fecha = fecha_.toString(QStringLiteral("yyyy-MM-dd"));
    // Amounts that do not read count as 0; a blank saldo stays empty and goes out as null.
    r.ventaTotalCaja = numero(venta_->text()).value_or(0);
    r.transferencia = numero(transferencia_->text()).value_or(0);
    r.efectivoCajero = numero(efectivo_->text()).value_or(0);
    // Balance deliveries are never entered here, so this value is 0.
    r.entregasSaldo = 0;
    r.saldoAnterior = numero(saldo_->text());
    // The photograph path is copied now, so changing the attachment during the save does not
    // change what is uploaded.
    const QString imagen = imagen_;

    // The location and day stay as sent until the save ends: its reload and
    // its message are about them.
    std::optional<GuardadoRegistro> g;
    try {
        // An empty result from enviar ends the save without a message.
        g = co_await guardado_->enviar(&guardarConImagen, r, imagen);
        if (!g)
            co_return;
    } catch (const std::exception &e) {
        // An unknown outcome has reloaded the day already.
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e)
                     + (servidor::desenlaceIncierto(e) ? QLatin1Char(' ') + servidor::avisoDesenlaceIncierto() : QString()));
        co_return;
    }
    // Record refused: its error text, plus the uncertainty notice when the reply leaves the
    // outcome unknown, in which case the day is reloaded to show what is stored.
    if (!servidor::exito(g->respuesta)) {
        const bool incierto = servidor::desenlaceIncierto(g->respuesta);
        mostrarError(indicadores::textoError(g->respuesta, QStringLiteral("Error desconocido"))
                     + (incierto ? QLatin1Char(' ') + servidor::avisoDesenlaceIncierto() : QString()));
        if (incierto)
            cargarRegistro(false);
        co_return;
    }
    // The upload threw: the record is kept, and the day is reloaded only when it is unknown
    // whether the photograph arrived.
    if (!g->fallaSubida.isEmpty()) {
        // The record is stored; only the photograph may be missing.
        mostrarError(QStringLiteral("Registro guardado sin imagen: ") + g->fallaSubida
                     + (g->subidaIncierta ? QLatin1Char(' ') + servidor::avisoDesenlaceIncierto() : QString()));
        if (g->subidaIncierta)
            cargarRegistro(false);
        co_return;
    }
    // The upload answered with a failure, so its outcome is known and no reload is needed.
    if (g->subida && !servidor::exito(*g->subida)) {
        mostrarError(QStringLiteral("Registro guardado sin imagen: ")
                     + indicadores::textoError(*g->subida, QStringLiteral("Error desconocido")));
        co_return;
    }
    // Only a stored record whose photograph was also stored, or had none attached, shows success
    // and closes the screen.
    mostrarExito(QStringLiteral("Registro guardado correctamente"), 4000);
    cerrarCon();
}

// An empty path removes the attachment; the file is first read when the card is repainted.
void IngresarRegistroScreen::adjuntarImagen(const QString &ruta) {
    imagen_ = ruta;
    pintarImagen();
}

// Without an attachment a tap goes straight to the file picker; with one, a dialog offers to
// remove or change it.
QCoro::Task<> IngresarRegistroScreen::_mostrarOpcionesImagen() {
    if (imagen_.isEmpty()) {
        co_await seleccionarImagen();
        co_return;
    }
    QPointer<IngresarRegistroScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("OpcionesImagenDialog"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Imagen adjunta"));
    a.cuerpo->addWidget(new QLabel(QStringLiteral("¿Qué deseas hacer con la imagen actual?"), d));
    auto *quitar = botonDialogo(d, QStringLiteral("Quitar"));
    quitar->setStyleSheet(quitar->styleSheet() + QStringLiteral(" QPushButton{color:#D32F2F;}"));
    auto *cambiar = botonDialogo(d, QStringLiteral("Cambiar"));
    a.botones->addWidget(quitar);
    a.botones->addWidget(cambiar);
    // Codes 2 and 3 keep clear of QDialog's own Rejected (0) and Accepted (1).
    enum { Quitar = 2, Cambiar = 3 };
    connect(quitar, &QPushButton::clicked, d, [d] { d->done(Quitar); });
    connect(cambiar, &QPushButton::clicked, d, [d] { d->done(Cambiar); });
    const int r = co_await mostrarDialogo(d);
    if (!self)
        co_return;
    // Closing the dialog any other way leaves the attachment unchanged.
    if (r == Quitar)
        adjuntarImagen(QString());
    else if (r == Cambiar)
        co_await seleccionarImagen();
}

// Only jpg, jpeg and png files are offered; a cancelled pick keeps the current attachment.
QCoro::Task<> IngresarRegistroScreen::seleccionarImagen() {
    QPointer<IngresarRegistroScreen> self(this);
    auto escritorio = ServicioEscritorio::actual();
    QStringList extensiones;
    extensiones << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png");
    const std::optional<QString> ruta =
        co_await escritorio->elegirArchivoAbrir(this, QStringLiteral("Imagen de cierre"), extensiones);
    if (self && ruta)
        adjuntarImagen(*ruta);
}

void IngresarRegistroScreen::pintarImagen() {
    if (imagen_.isEmpty()) {
        tarjetaImagen_->setIcon(iconos::icono(QStringLiteral("imprimir"), QColor(0x75, 0x75, 0x75)));
        tarjetaImagen_->setText(QStringLiteral("Adjuntar imagen de cierre\nCámara o galería (opcional)   ›"));
        tarjetaImagen_->setAccessibleName(QStringLiteral("Adjuntar imagen de cierre"));
        tarjetaImagen_->setAccessibleDescription(QStringLiteral("Cámara o galería (opcional)"));
    } else {
        // autoTransform applies the file's orientation metadata before the thumbnail is cut.
        QImageReader lector(imagen_);
        lector.setAutoTransform(true);
        const QImage img = lector.read();
        // An unreadable file shows a generic badge instead. Otherwise the image is scaled to cover
        // 56 x 56 and its top-left square kept: a 400 x 200 photo becomes 112 x 56 and loses its
        // right half.
        QPixmap miniatura = img.isNull() ? iconos::pixmap(QStringLiteral("insignia"), 56, verde)
                                         : QPixmap::fromImage(img.scaled(56, 56, Qt::KeepAspectRatioByExpanding,
                                                                         Qt::SmoothTransformation)
                                                                  .copy(0, 0, 56, 56));
        tarjetaImagen_->setIcon(QIcon(miniatura));
        tarjetaImagen_->setText(QStringLiteral("Imagen adjuntada  ✓\nToca para cambiar o quitar"));
        tarjetaImagen_->setAccessibleName(QStringLiteral("Imagen adjuntada"));
        tarjetaImagen_->setAccessibleDescription(QStringLiteral("Toca para cambiar o quitar"));
    }
    // The card's text turns green once a photograph is attached.
    tarjetaImagen_->setStyleSheet(QStringLiteral("QToolButton{background:white; border:1px solid #E0E0E0; border-radius:12px;"
                                                 " padding:8px 14px; color:%1;} QToolButton:focus{border-color:#2E7D32;}")
                                      .arg(imagen_.isEmpty() ? QStringLiteral("#212121") : QStringLiteral("#2E7D32")));
    // Label and icon are reset only while no save runs, so the busy text is not overwritten
    // mid-save.
    if (!guardado_->enCurso()) {
        guardar_->setText(QStringLiteral("Guardar Registro"));
        guardar_->setIcon(iconos::icono(QStringLiteral("bandeja"), Qt::white));
    }
}

void IngresarRegistroScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disponer();
}

// Cards are re-placed only when the width crosses 1200, or on the first call while the grid is
// still empty.
void IngresarRegistroScreen::disponer() {
    const bool escritorio = width() > 1200;
    if (escritorio == escritorio_ && rejilla_->count() > 0)
        return;
    escritorio_ = escritorio;
    for (QWidget *w : {cardUbicacion_, cardVentas_, cardSaldo_, static_cast<QWidget *>(tarjetaImagen_),
                       static_cast<QWidget *>(guardar_)})
        rejilla_->removeWidget(w);
    // Wide: location across the top, sales and saldo side by side, then photograph and save button
    // across; the form is capped at 1000 wide.
    if (escritorio) {
        rejilla_->addWidget(cardUbicacion_, 0, 0, 1, 2);
        rejilla_->addWidget(cardVentas_, 1, 0);
        rejilla_->addWidget(cardSaldo_, 1, 1);
        rejilla_->addWidget(tarjetaImagen_, 2, 0, 1, 2);
        rejilla_->addWidget(guardar_, 3, 0, 1, 2);
        rejilla_->setRowStretch(1, 1);
        // Row 5 is empty and takes spare height only on narrow screens, pushing it below the save
        // button; on wide screens row 1 with the two cards takes it.
        rejilla_->setRowStretch(5, 0);
    } else {
        rejilla_->addWidget(cardUbicacion_, 0, 0, 1, 2);
        rejilla_->addWidget(cardVentas_, 1, 0, 1, 2);
        rejilla_->addWidget(cardSaldo_, 2, 0, 1, 2);
        rejilla_->addWidget(tarjetaImagen_, 3, 0, 1, 2);
        rejilla_->addWidget(guardar_, 4, 0, 1, 2);
        // One column at its natural height; the room left stays below.
        rejilla_->setRowStretch(1, 0);
        rejilla_->setRowStretch(5, 1);
    }
    rejilla_->setColumnStretch(0, 1);
    rejilla_->setColumnStretch(1, 1);
    formulario_->setMaximumWidth(escritorio ? 1000 : QWIDGETSIZE_MAX);
}
