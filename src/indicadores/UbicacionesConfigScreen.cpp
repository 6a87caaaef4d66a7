/*
 * Lists the sales locations as cards and lets the user create, edit and delete them through
 * IndicadoresDataSource. _cargar numbers each load, sets cargando_ and redraws, then lets
 * indicadores::cargaVigente fill ubicaciones_ before redibujar rebuilds the cards through
 * indicadores::llenarLista. UbicacionDialog gathers the typed values into a DatosUbicacion and
 * passes them to guardar through a callback. guardar and _eliminar send their writes through the
 * shared Escritura, keyed by location, and reload on success. resizeEvent flips escritorio_ at a
 * width of 1200, which swaps the floating button for the toolbar button and banner and enlarges
 * the cards.
 */
#include "indicadores/UbicacionesConfigScreen.h"

#include "indicadores/ListaIndicadores.h"
#include "registros/Formatos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/Familias.h"
#include "widgets/Accesibles.h"
#include "widgets/CampoEtiquetado.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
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

// acento colours active locations' pins and the goal field's icon; gris takes its place on the
// pins of inactive ones.
const QColor acento(0x45, 0x5A, 0x64);
const QColor gris(0x9E, 0x9E, 0x9E);

// Goal text shared by the cards and the update message: a goal of 1500 gives "Meta: L " followed
// by formatearNumero's text for 1500.
QString meta(double m) { return QStringLiteral("Meta: L ") + formatearNumero(m); }

// The caller's colour rules come first and the shared shape and size are appended; the text is
// always shown as plain text, never as markup.
QLabel *chip(const QString &texto, const char *estilo, QWidget *padre) {
    auto *c = new QLabel(texto, padre);
    c->setTextFormat(Qt::PlainText);
    c->setStyleSheet(QString::fromLatin1(estilo) + QStringLiteral(" border-radius: 9px; padding: 2px 9px; font-size: 9pt;"));
    return c;
}

}  // namespace

// Without a location the dialog creates: its title is "Nueva Ubicación", the fields start empty
// and there is no Activa checkbox. With one, the fields start from its name, description and goal.
UbicacionDialog::UbicacionDialog(std::optional<Ubicacion> ubicacion, Pantalla *pantalla,
                                 std::function<void(const DatosUbicacion &)> alGuardar)
    : QDialog(pantalla), ubicacion_(std::move(ubicacion)), pantalla_(pantalla), alGuardar_(std::move(alGuardar)) {
    setObjectName(QStringLiteral("UbicacionDialog"));
    const ArmazonDialogo a =
        armarDialogo(this, ubicacion_ ? QStringLiteral("Editar Ubicación") : QStringLiteral("Nueva Ubicación"));
    setFixedWidth(400);
    // Adds a labelled line edit to the body; the fields appear in the order of the calls below.
    auto campo = [&](const QString &etiqueta, const QString &valor) {
        auto *e = new QLineEdit(valor, this);
        a.cuerpo->addWidget(campoEtiquetado(etiqueta, e, this));
        return e;
    };
    nombre_ = campo(QStringLiteral("Nombre"), ubicacion_ ? ubicacion_->nombre : QString());
    descripcion_ = campo(QStringLiteral("Descripción (opcional)"), ubicacion_ ? ubicacion_->descripcion : QString());
    // A goal of 0 shows an empty field, and an empty field reads back as 0, so saving without
    // touching it keeps "no goal".
    meta_ = campo(QStringLiteral("Meta semanal (L)"), ubicacion_ ? textoMeta(ubicacion_->meta) : QString());
    accesibles::iconoAlInicio(meta_, iconos::icono(QStringLiteral("insignia"), acento));
    meta_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The checkbox exists only when editing; when creating, activa_ stays null and the save
    // handler treats the location as active.
    if (ubicacion_) {
        activa_ = new QCheckBox(QStringLiteral("Activa"), this);
        activa_->setAccessibleName(QStringLiteral("Activa"));
        activa_->setChecked(ubicacion_->activo);
        a.cuerpo->addWidget(activa_);
    }
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), "#455A64");
    guardar_->setDefault(true);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A name that is blank after trimming shows the error on the screen and leaves the dialog
    // open. Otherwise the dialog is accepted before alGuardar_ is called, so the callback runs
    // with the dialog already closed.
    connect(guardar_, &QPushButton::clicked, this, [this] {
        DatosUbicacion d;
        d.nombre = nombre_->text().trimmed();
        if (d.nombre.isEmpty()) {
            pantalla_->mostrarError(QStringLiteral("El nombre es requerido"));
            return;
        }
        d.descripcion = descripcion_->text().trimmed();
        d.activo = activa_ ? activa_->isChecked() : true;
        // The goal is never rejected: text that does not read as a number is saved as 0, meaning
        // no goal.
        d.meta = leerMeta(meta_->text());
        accept();
        alGuardar_(d);
    });
}

// Two fixed decimals: 1500 gives "1500.00", while zero or a negative goal gives an empty text.
QString UbicacionDialog::textoMeta(double meta) { return meta > 0 ? QString::number(meta, 'f', 2) : QString(); }

double UbicacionDialog::leerMeta(const QString &texto) {
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

UbicacionesConfigScreen::UbicacionesConfigScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("UbicacionesConfigScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Ubicaciones"), this);
    // The refresh action and its standard shortcut start a new load, which takes a new number from
    // cargaActual_.
    auto *actualizar = barra->agregarAccion(QStringLiteral("Actualizar"));
    actualizar->setIcon(iconos::icono(QStringLiteral("actualizar")));
    actualizar->setShortcut(QKeySequence::Refresh);
    connect(actualizar, &QToolButton::clicked, this, [this] { _cargar(); });
    nuevaBarra_ = barra->agregarAccion(QStringLiteral("Nueva Ubicación"));
    nuevaBarra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nuevaBarra_->setText(QStringLiteral("+  Nueva Ubicación"));
    connect(nuevaBarra_, &QToolButton::clicked, this, [this] { _abrirDialogo(); });
    col->addWidget(barra);

    auto *cuerpo = new QWidget(this);
    auto *cc = new QVBoxLayout(cuerpo);
    cc->setContentsMargins(16, 16, 16, 16);
    // The banner and the list: full width up to their maximum, centred beyond it.
    centro_ = new QWidget(cuerpo);
    auto *cv = new QVBoxLayout(centro_);
    cv->setContentsMargins(0, 0, 0, 0);
    auto *filaCentro = new QHBoxLayout;
    filaCentro->addStretch(0);
    filaCentro->addWidget(centro_, 1);
    filaCentro->addStretch(0);
    cc->addLayout(filaCentro, 1);
    banner_ = new QLabel(centro_);
    banner_->setTextFormat(Qt::RichText);
    banner_->setStyleSheet(QStringLiteral("background:#455A64; color:white; border-radius:12px; padding:16px;"));
    cv->addWidget(banner_);

    // Pages are indexed in the order they are added below: 0 is the spinner, 1 the empty-list
    // message, 2 the scrolling card list.
    pila_ = new QStackedWidget(centro_);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, acento, 32), 0, Qt::AlignCenter);
    vacio_ = new QLabel(QStringLiteral("No hay ubicaciones. Crea la primera."), pila_);
    vacio_->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(pila_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(scroll);
    filas_ = new QVBoxLayout(lista_);
    filas_->setContentsMargins(0, 8, 0, 72);
    filas_->setSpacing(8);
    scroll->setWidget(lista_);
    pila_->addWidget(espera);
    pila_->addWidget(vacio_);
    pila_->addWidget(scroll);
    // Starts on the empty-list message; the first load waits until alMostrarPrimeraVez.
    pila_->setCurrentIndex(1);
    cv->addWidget(pila_, 1);
    col->addWidget(cuerpo, 1);

    // The floating button is a direct child of the screen, outside any layout, so resizeEvent
    // places it by hand. Being 56 px square with a 28 px radius makes it round.
    nuevaFlotante_ = new QToolButton(this);
    nuevaFlotante_->setAccessibleName(QStringLiteral("Nueva Ubicación"));
    nuevaFlotante_->setToolTip(QStringLiteral("Nueva Ubicación"));
    nuevaFlotante_->setText(QStringLiteral("+"));
    nuevaFlotante_->setFixedSize(56, 56);
    nuevaFlotante_->setCursor(Qt::PointingHandCursor);
    nuevaFlotante_->setStyleSheet(QStringLiteral("QToolButton{background:#455A64; color:white; border-radius:28px;"
                                                 " font-size:22pt;} QToolButton:focus{border:2px solid #FFB300;}"));
    connect(nuevaFlotante_, &QToolButton::clicked, this, [this] { _abrirDialogo(); });
    escritura_ = new Escritura(this);
    // The two create buttons and the card list go to bloquear, whose result lets recargar be
    // chained; the reload it receives is this screen's _cargar.
    escritura_->bloquear({nuevaBarra_, nuevaFlotante_, lista_}).recargar(recargaDe(this, &UbicacionesConfigScreen::_cargar));
    // escritorio_ starts false, so the narrow layout shows until a resize decides.
    redibujar();
}

void UbicacionesConfigScreen::alMostrarPrimeraVez() { _cargar(); }

void UbicacionesConfigScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Only a width strictly above 1200 px counts as wide: 1201 does, 1200 does not.
    const bool escritorio = width() > 1200;
    // Keeps the floating button 20 px from the bottom-right corner on every resize and raises it
    // above the scroll area. The cards are rebuilt only when the width crosses the threshold.
    nuevaFlotante_->move(width() - nuevaFlotante_->width() - 20, height() - nuevaFlotante_->height() - 20);
    nuevaFlotante_->raise();
    if (escritorio != escritorio_) {
        escritorio_ = escritorio;
        redibujar();
    }
}

// Each call takes a new number from cargaActual_ and passes both the counter and that number to
// cargaVigente, with ubicaciones_ as the destination. When cargaVigente returns false, this call
// stops without clearing cargando_ or redrawing.
QCoro::Task<> UbicacionesConfigScreen::_cargar() {
    const int carga = ++cargaActual_;
    cargando_ = true;
    redibujar();
    if (!co_await indicadores::cargaVigente(this, cargaActual_, carga, IndicadoresDataSource::listarUbicaciones(),
                                            ubicaciones_))
        co_return;
    cargando_ = false;
    redibujar();
}

// The callback holds a QPointer, so a save confirmed after the screen is gone does nothing. The
// captured copy of the location tells guardar whether to create or to update.
void UbicacionesConfigScreen::_abrirDialogo(std::optional<Ubicacion> ubicacion) {
    QPointer<UbicacionesConfigScreen> self(this);
    auto *d = new UbicacionDialog(ubicacion, this, [self, ubicacion](const DatosUbicacion &datos) {
        if (self)
            self->guardar(ubicacion, datos);
    });
    mostrarDialogo(d);
}

// An id means update and no id means create. The key names the location, e.g.
// "indicadores/ubicacion/12" for id 12 or "indicadores/ubicacion/nueva" for a new one.
QCoro::Task<> UbicacionesConfigScreen::guardar(std::optional<Ubicacion> editada, DatosUbicacion datos) {
    std::optional<qint64> id;
    if (editada)
        id = editada->id;
    const QString nombre = datos.nombre;
    const QString descripcion = datos.descripcion;
    const bool activo = datos.activo;
    const double metaSemanal = datos.meta;
    escritura_->clave(QStringLiteral("indicadores/ubicacion/") + (id ? QString::number(*id) : QStringLiteral("nueva")));
    try {
        const auto respuesta = co_await escritura_->enviar(&IndicadoresDataSource::guardarUbicacion, id, nombre,
                                                           descripcion, activo, metaSemanal);
        // An empty answer ends the save with no message and no reload.
        if (!respuesta)
            co_return;
        const servidor::Json &r = *respuesta;
        if (servidor::exito(r)) {
            // Only the update message gets the goal suffix: editing with a goal of 500 gives
            // "Ubicación actualizada — " plus meta(500), while creating always gives the fixed
            // text.
            mostrarExito(!editada ? QStringLiteral("Ubicación creada correctamente")
                                  : QStringLiteral("Ubicación actualizada")
                                        + (datos.meta > 0 ? QStringLiteral(" — ") + meta(datos.meta) : QString()));
            // The reload task is started but not awaited, so guardar finishes while the list
            // loads.
            _cargar();
        } else {
            mostrarError(indicadores::textoError(r, QStringLiteral("Error")));
        }
    } catch (const std::exception &e) {
        fallaEscritura(e);
    }
}

// Both the screen and the dialog are watched through QPointers because either may be destroyed
// while the dialog is awaited. Only an explicit true answer goes on; Cancelar, or closing with no
// answer, stops here.
QCoro::Task<> UbicacionesConfigScreen::_eliminar(Ubicacion u) {
    QPointer<UbicacionesConfigScreen> self(this);
    auto *c = new ConfirmacionDialog(QStringLiteral("Eliminar Ubicación"),
                                     QStringLiteral("¿Eliminar \"%1\"? Solo es posible si no tiene registros.").arg(u.nombre),
                                     QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    QPointer<ConfirmacionDialog> guardia(c);
    co_await mostrarDialogo(c);
    if (!self || !guardia || guardia->respuesta() != std::optional<bool>(true))
        co_return;
    const qint64 id = u.id;
    // Deletes use their own key per id, e.g. "indicadores/ubicacion/eliminar/7", which differs
    // from the save key of the same location.
    escritura_->clave(QStringLiteral("indicadores/ubicacion/eliminar/") + QString::number(id));
    try {
        const auto respuesta = co_await escritura_->enviar(&IndicadoresDataSource::eliminarUbicacion, id);
        if (!respuesta)
            co_return;
        if (servidor::exito(*respuesta))
            _cargar();
        else
            mostrarError(indicadores::textoError(*respuesta, QStringLiteral("No se pudo eliminar")));
    } catch (const std::exception &e) {
        fallaEscritura(e);
    }
}

void UbicacionesConfigScreen::fallaEscritura(const std::exception &e) {
    // When the outcome is uncertain, avisoDesenlaceIncierto is appended after a space; otherwise
    // only the error text is shown.
    if (servidor::desenlaceIncierto(e)) {
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e) + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
    } else {
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
}

// Builds one card, anew on each redibujar, sized by escritorio_. The pin is 48 px with a 26 px
// icon when wide and 40 px with a 22 px icon when narrow; the radius of half the side makes it a
// circle.
QWidget *UbicacionesConfigScreen::tarjeta(const Ubicacion &u, QWidget *padre) {
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjetaUbicacion"));
    t->setStyleSheet(QStringLiteral("#tarjetaUbicacion { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(14, 10, 10, 10);
    fila->setSpacing(12);
    const QColor color = u.activo ? acento : gris;
    auto *pin = new QLabel(t);
    pin->setPixmap(iconos::pixmap(QStringLiteral("tienda"), escritorio_ ? 26 : 22, color));
    pin->setFixedSize(escritorio_ ? 48 : 40, escritorio_ ? 48 : 40);
    pin->setAlignment(Qt::AlignCenter);
    // The pin background is the card colour at alpha 30 of 255, written in #AARRGGBB form.
    pin->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                           .arg(QColor(color.red(), color.green(), color.blue(), 30).name(QColor::HexArgb))
                           .arg(escritorio_ ? 24 : 20));
    fila->addWidget(pin, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *nombre = new QLabel(u.nombre, t);
    nombre->setTextFormat(Qt::PlainText);
    QFont f = nombre->font();
    f.setWeight(QFont::DemiBold);
    f.setPointSizeF(f.pointSizeF() * (escritorio_ ? 1.2 : 1.05));
    nombre->setFont(f);
    textos->addWidget(nombre);
    if (!u.descripcion.isEmpty()) {
        auto *d = new QLabel(u.descripcion, t);
        d->setTextFormat(Qt::PlainText);
        d->setStyleSheet(QStringLiteral("color: #616161;"));
        d->setWordWrap(true);
        textos->addWidget(d);
    }
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // A goal of 0 or less shows nothing. Wide layouts show the goal as a flagged chip, narrow ones
    // as a plain label.
    if (u.meta > 0)
        chips->addWidget(escritorio_ ? chip(QStringLiteral("⚑ ") + meta(u.meta), "background: #E3F2FD; color: #1565C0;", t)
                                     : new QLabel(meta(u.meta), t));
    chips->addWidget(u.activo ? chip(QStringLiteral("Activa"), "background: #E8F5E9; color: #2E7D32;", t)
                              : chip(QStringLiteral("Inactiva"), "background: #EEEEEE; color: #616161;", t));
    chips->addStretch(1);
    textos->addLayout(chips);
    fila->addLayout(textos, 1);

    // The accessible name joins the action and the location name, so each card's buttons can be
    // told apart. Wide layouts give an outlined text button in the action colour; narrow ones give
    // only an auto-raised icon.
    auto boton = [&](const QString &texto, const QString &icono, const QColor &c) {
        auto *b = new QToolButton(t);
        b->setAccessibleName(texto + QLatin1Char(' ') + u.nombre);
        b->setToolTip(texto);
        b->setIcon(iconos::icono(icono, c));
        b->setCursor(Qt::PointingHandCursor);
        if (escritorio_) {
            b->setText(texto);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setStyleSheet(QStringLiteral("QToolButton{border:1px solid %1; border-radius:6px; padding:5px 10px; color:%1;}")
                                 .arg(c.name()));
        } else {
            b->setAutoRaise(true);
        }
        fila->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    // The lambdas capture the location by value, so a click acts on the location as it was when
    // the card was built, even after ubicaciones_ is replaced.
    connect(boton(QStringLiteral("Editar"), QStringLiteral("calculadora"), QColor(0x42, 0x42, 0x42)),
            &QToolButton::clicked, this, [this, u] { _abrirDialogo(u); });
    connect(boton(QStringLiteral("Eliminar"), QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)),
            &QToolButton::clicked, this, [this, u] { _eliminar(u); });
    return t;
}

// Called when each load starts and ends and when escritorio_ changes. It resets visibility, the
// banner count and the width cap, then lets llenarLista rebuild the cards from ubicaciones_.
void UbicacionesConfigScreen::redibujar() {
    nuevaBarra_->setVisible(escritorio_);
    nuevaFlotante_->setVisible(!escritorio_);
    banner_->setVisible(escritorio_);
    banner_->setText(QStringLiteral("<b style='font-size:16pt'>Gestión de Ubicaciones</b><br>%1 ubicacion(es) registrada(s)")
                         .arg(ubicaciones_.size()));
    // The 900 px cap applies in the wide layout; QWIDGETSIZE_MAX lifts it when narrow.
    centro_->setMaximumWidth(escritorio_ ? 900 : QWIDGETSIZE_MAX);
    indicadores::llenarLista(pila_, filas_, cargando_, int(ubicaciones_.size()),
                             [this](int i) { return tarjeta(ubicaciones_[i], lista_); });
}
