/*
 * Screen that creates a new point of sale or edits an existing one: it builds a header card, a
 * grid of six labelled fields with error lines, four switch rows and Cancel/Save buttons.
 * editando_ is fixed at construction from whether a point was passed, and it picks the titles, the
 * initial data (loaded fields or a fresh generated code) and which DataSource call the save uses.
 * The grid is laid out again only when the width crosses 600 px. Saving validates all fields,
 * sends through an Escritura that blocks the buttons and back arrow, and reads the reply: a
 * success or an uncertain outcome closes the screen, and a plain failure re-enables it for another
 * try.
 */
#include "usuarios/CrearPuntoVentaScreen.h"

#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "usuarios/DataSourcePuntosVenta.h"
#include "widgets/Columna.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;

namespace {

const QColor verde(0x38, 0x8E, 0x3C);
const QColor gris(0x9E, 0x9E, 0x9E);
const QColor morado(0x7B, 0x1F, 0xA2);
const QColor rojo(0xD3, 0x2F, 0x2F);
const QColor azul(0x15, 0x65, 0xC0);

// A switch drawn as a pill, tinted, with its knob left (off) or right (on).
QPixmap pildora(bool encendida, const QColor &color) {
    // The pixmap is 30×18 and the pill track 28×12 starting at y 3; the 8 px knob sits at x 4 when
    // off or x 16 when on, in both cases centred vertically at y 5–13.
    QPixmap px(30, 18);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1, 3, 28, 12), 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(encendida ? 16 : 4, 5, 8, 8));
    return px;
}

// A padlock, closed or open.
QPixmap candado(bool cerrado, const QColor &color) {
    // The closed lock comes from the named icon set; the open one is drawn from a stroke path
    // whose shackle stops short of the body on the right.
    if (cerrado)
        return iconos::pixmap(QStringLiteral("candado"), 22, color);
    return iconos::pixmapDeTrazo(QStringLiteral("M7 11V7a5 5 0 0 1 9.9-1M5 11h14v10H5z"), 22, color);
}

// A reply's text, or the default when it is absent or not a text: a stored
// point is a success whatever else the reply carries.
QString textoO(const Json &r, const char *clave, const QString &porDefecto) {
    const auto it = r.find(clave);
    // Only a string value reaches lector::texto, so a number or null under the key gives the
    // default instead of raising inside the save's try block.
    return it == r.end() || !it->is_string() ? porDefecto : lector::texto(r, clave);
}

}  // namespace

CrearPuntoVentaScreen::CrearPuntoVentaScreen(std::optional<PuntoVenta> puntoVenta, QWidget *parent,
                                             puntos_venta::RelojMs reloj)
    : Pantalla(parent), registro_(std::move(puntoVenta)), editando_(registro_.has_value()), reloj_(std::move(reloj)) {
    setObjectName(QStringLiteral("CrearPuntoVentaScreen"));
    // The save checks this flag after its await so a reply arriving after the screen was closed
    // touches nothing.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    if (registro_)
        id_ = registro_->id;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(editando_ ? QStringLiteral("Editar Punto de Venta")
                                                 : QStringLiteral("Crear Punto de Venta"),
                                       this));
    QScrollArea *scroll = nullptr;
    auto *contenido = columnaDesplazable(1000, scroll);
    col->addWidget(scroll, 1);
    // The cast assumes columnaDesplazable gave the content a QVBoxLayout; every card and button
    // row below is appended to it in this order.
    auto *v = static_cast<QVBoxLayout *>(contenido->layout());

    // Header card.
    auto *cabecera = tarjetaBlanca(contenido, QStringLiteral("cabeceraPunto"));
    auto *hc = new QHBoxLayout(cabecera);
    hc->setContentsMargins(20, 16, 20, 16);
    auto *icono = new QLabel(cabecera);
    icono->setPixmap(editando_ ? iconos::pixmapDeTrazo(QStringLiteral("M4 20h4L19 9l-4-4L4 16zM14 6l4 4"), 36, azul)
                               : iconos::pixmap(QStringLiteral("tienda"), 36, azul));
    hc->addWidget(icono);
    auto *tc = new QVBoxLayout;
    auto *titulo = new QLabel(editando_ ? QStringLiteral("Editar Punto de Venta") : QStringLiteral("Nuevo Punto de Venta"),
                              cabecera);
    titulo->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #263238;"));
    auto *sub = new QLabel(editando_ ? QStringLiteral("Modifique la información necesaria")
                                     : QStringLiteral("Complete la información requerida"),
                           cabecera);
    sub->setStyleSheet(QStringLiteral("color: #616161;"));
    tc->addWidget(titulo);
    tc->addWidget(sub);
    hc->addLayout(tc, 1);
    v->addWidget(cabecera);

    // Fields card.
    auto *campos = tarjetaBlanca(contenido, QStringLiteral("camposPunto"));
    auto *vc = new QVBoxLayout(campos);
    vc->setContentsMargins(20, 20, 20, 20);
    rejilla_ = new QGridLayout;
    rejilla_->setHorizontalSpacing(16);
    rejilla_->setVerticalSpacing(12);
    vc->addLayout(rejilla_);

    nombre_ = new QLineEdit(campos);
    nombre_->setPlaceholderText(QStringLiteral("Ej: Lotería Central"));
    cNombre_ = _campo(QStringLiteral("Nombre del Punto de Venta *"), nombre_);

    codigo_ = new QLineEdit(campos);
    codigo_->setPlaceholderText(QStringLiteral("PV001"));
    auto *filaCodigo = new QWidget(campos);
    auto *hcod = new QHBoxLayout(filaCodigo);
    hcod->setContentsMargins(0, 0, 0, 0);
    hcod->addWidget(codigo_, 1);
    generar_ = new QToolButton(filaCodigo);
    generar_->setIcon(iconos::icono(QStringLiteral("actualizar"), azul));
    generar_->setToolTip(QStringLiteral("Generar nuevo código"));
    generar_->setAccessibleName(QStringLiteral("Generar nuevo código"));
    generar_->setAutoRaise(true);
    hcod->addWidget(generar_);
    // Regenerating replaces whatever code was typed with one derived from the screen's clock.
    connect(generar_, &QToolButton::clicked, this, [this] { _generateCode(); });
    cCodigo_ = _campo(QStringLiteral("Código *"), filaCodigo);
    codigo_->setAccessibleName(QStringLiteral("Código *"));
    codigo_->setMinimumHeight(36);

    telefono_ = new QLineEdit(campos);
    telefono_->setPlaceholderText(QStringLiteral("3001234567"));
    telefono_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The validator stops non-digits and an 11th digit at typing time; an empty or short number
    // still reaches validarTelefono at save.
    telefono_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), telefono_));
    cTelefono_ = _campo(QStringLiteral("Teléfono *"), telefono_);

    direccion_ = new QPlainTextEdit(campos);
    direccion_->setPlaceholderText(QStringLiteral("Calle 123 #45-67, Barrio Centro"));
    direccion_->setTabChangesFocus(true);
    direccion_->setFixedHeight(direccion_->fontMetrics().lineSpacing() * 2 + 16);
    cDireccion_ = _campo(QStringLiteral("Dirección *"), direccion_);

    encargado_ = new QLineEdit(campos);
    encargado_->setPlaceholderText(QStringLiteral("Fabrizel"));
    cEncargado_ = _campo(QStringLiteral("Nombre del Encargado *"), encargado_);

    limite_ = new QLineEdit(campos);
    limite_->setPlaceholderText(QStringLiteral("1000000"));
    limite_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Any mix of digits and dots is accepted while typing, e.g. "1.2.3"; montos::leerMonto
    // interprets the text only at save.
    limite_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), limite_));
    {
        // The currency word stands inside the field, at its right end.
        auto *h = new QHBoxLayout(limite_);
        // A layout installed on the line edit itself places the label over the field's right edge,
        // and the text margin reserves the label's width plus 10 px so typed digits never run
        // under it.
        h->setContentsMargins(0, 0, 8, 0);
        h->addStretch(1);
        auto *cop = new QLabel(QStringLiteral("COP"), limite_);
        cop->setStyleSheet(QStringLiteral("color: #757575;"));
        h->addWidget(cop);
        limite_->setTextMargins(0, 0, cop->sizeHint().width() + 10, 0);
    }
    cLimite_ = _campo(QStringLiteral("Límite de Venta Diario *"), limite_);

    // The switch block is built without a parent and is placed in the grid only by
    // _actualizarDisposicion; setParent here keeps it owned and hidden-free until then.
    estados_ = _buildEstadoField();
    estados_->setParent(campos);

    v->addWidget(campos);

    // Buttons.
    auto *botones = new QHBoxLayout;
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), contenido);
    cancelar_->setAccessibleName(QStringLiteral("Cancelar"));
    cancelar_->setMinimumHeight(44);
    const QString textoGuardar = editando_ ? QStringLiteral("Actualizar Punto de Venta") : QStringLiteral("Crear Punto de Venta");
    guardar_ = new QPushButton(textoGuardar, contenido);
    guardar_->setObjectName(QStringLiteral("guardarPunto"));
    guardar_->setAccessibleName(textoGuardar);
    guardar_->setMinimumHeight(44);
    guardar_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold;"
                                           " border-radius: 8px; } QPushButton:disabled { background: #90A4AE; }"));
    // The spinner lives inside the Save button; _actualizarGuardando empties the button text so
    // the spinner shows alone while saving.
    auto *hg = new QHBoxLayout(guardar_);
    hg->setContentsMargins(0, 0, 0, 0);
    progreso_ = new Progreso(guardar_, Qt::white, 20);
    hg->addWidget(progreso_, 0, Qt::AlignCenter);
    progreso_->hide();
    botones->addWidget(cancelar_, 1);
    botones->addWidget(guardar_, 2);
    v->addLayout(botones);
    connect(cancelar_, &QPushButton::clicked, this, [this] { cerrarCon(); });
    connect(guardar_, &QPushButton::clicked, this, [this] { _savePointOfSale(); });
    // While the save runs the screen stays: neither its buttons nor the back
    // arrow leave it or save again, so its end reaches the list.
    guardado_ = new Escritura(this);
    guardado_->bloquear({guardar_, cancelar_});
    // The back arrow is recognised only by its accessible name "Atrás", so a button named
    // otherwise in the bar stays unblocked during a save.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->accessibleName() == QStringLiteral("Atrás"))
            guardado_->bloquear({b});

    // Loading checks the boxes, which emits toggled only for boxes whose state changes; the
    // explicit refresh after it paints the rows that stayed unchecked, e.g. all three of
    // Independiente, Automático and Bloqueado on a new point.
    if (editando_)
        _cargarDatosEdicion();
    else
        _generateCode();
    _actualizarInterruptores();
    _actualizarDisposicion();
}

CrearPuntoVentaScreen::Campo CrearPuntoVentaScreen::_campo(const QString &etiqueta, QWidget *entrada) {
    Campo c;
    // The frame takes the input's current parent and then adopts the input, so the input ends up
    // inside the labelled frame wherever it was created.
    c.marco = new QWidget(entrada->parentWidget());
    auto *v = new QVBoxLayout(c.marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto *et = new QLabel(etiqueta, c.marco);
    et->setTextFormat(Qt::PlainText);
    et->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    v->addWidget(et);
    entrada->setParent(c.marco);
    entrada->setAccessibleName(etiqueta);
    // An input that already has a minimum height keeps it, and any other gets 36 px; the code row
    // passes its container, so codigo_'s own name and height are set after this call.
    entrada->setMinimumHeight(entrada->minimumHeight() > 0 ? entrada->minimumHeight() : 36);
    v->addWidget(entrada);
    // Only line edits become the label's buddy; the address box and the code row container get
    // none.
    if (auto *e = qobject_cast<QLineEdit *>(entrada))
        et->setBuddy(e);
    c.error = new QLabel(c.marco);
    c.error->setTextFormat(Qt::PlainText);
    c.error->setObjectName(QStringLiteral("errorCampo"));
    c.error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 9pt;"));
    c.error->hide();
    v->addWidget(c.error);
    return c;
}

CrearPuntoVentaScreen::Interruptor CrearPuntoVentaScreen::_interruptor(QVBoxLayout *col, const QString &titulo) {
    Interruptor s;
    // The frame has no parent here; adding it to col, which is already installed on the state
    // widget, reparents it there.
    auto *marco = new QFrame;
    marco->setObjectName(QStringLiteral("filaEstado"));
    marco->setStyleSheet(QStringLiteral("#filaEstado { border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *h = new QHBoxLayout(marco);
    h->setContentsMargins(12, 8, 12, 8);
    s.icono = new QLabel(marco);
    s.icono->setFixedWidth(30);
    s.icono->setAlignment(Qt::AlignCenter);
    h->addWidget(s.icono);
    auto *t = new QVBoxLayout;
    t->setSpacing(0);
    auto *et = new QLabel(titulo, marco);
    et->setTextFormat(Qt::PlainText);
    et->setStyleSheet(QStringLiteral("font-weight: 600; color: #263238;"));
    s.subtitulo = new QLabel(marco);
    s.subtitulo->setStyleSheet(QStringLiteral("color: #616161;"));
    t->addWidget(et);
    t->addWidget(s.subtitulo);
    h->addLayout(t, 1);
    s.caja = new QCheckBox(marco);
    s.caja->setAccessibleName(titulo);
    et->setBuddy(s.caja);
    h->addWidget(s.caja);
    // Any single toggle repaints all four rows, which keeps every icon and subtitle in step with
    // its box.
    connect(s.caja, &QCheckBox::toggled, this, [this] { _actualizarInterruptores(); });
    col->addWidget(marco);
    return s;
}

QWidget *CrearPuntoVentaScreen::_buildEstadoField() {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    activo_ = _interruptor(col, QStringLiteral("Estado"));
    independiente_ = _interruptor(col, QStringLiteral("Independiente?"));
    automatico_ = _interruptor(col, QStringLiteral("Automático?"));
    bloqueado_ = _interruptor(col, QStringLiteral("Bloqueado"));
    // A new point starts active; on edit the loaded value overrides this.
    activo_.caja->setChecked(true);
    return w;
}

void CrearPuntoVentaScreen::_actualizarInterruptores() {
    const bool a = activo_.caja->isChecked();
    activo_.subtitulo->setText(a ? QStringLiteral("Activo") : QStringLiteral("Inactivo"));
    activo_.icono->setPixmap(pildora(a, a ? verde : gris));
    const bool i = independiente_.caja->isChecked();
    independiente_.subtitulo->setText(i ? QStringLiteral("Sí") : QStringLiteral("No"));
    independiente_.icono->setPixmap(pildora(i, i ? verde : gris));
    const bool m = automatico_.caja->isChecked();
    automatico_.subtitulo->setText(m ? QStringLiteral("Sí") : QStringLiteral("No"));
    automatico_.icono->setPixmap(pildora(m, m ? morado : gris));
    const bool b = bloqueado_.caja->isChecked();
    bloqueado_.subtitulo->setText(b ? QStringLiteral("No puede vender") : QStringLiteral("Puede vender"));
    // Blocked shows the closed red lock and unblocked the open green one, so red always means the
    // point cannot sell.
    bloqueado_.icono->setPixmap(candado(b, b ? rojo : verde));
}

// The code text depends only on the clock value passed in, so the constructor's RelojMs decides
// what codes appear.
void CrearPuntoVentaScreen::_generateCode() { codigo_->setText(puntos_venta::generarCodigo(reloj_())); }

// Called only when editando_ is true, so registro_ is known to hold a value here.
void CrearPuntoVentaScreen::_cargarDatosEdicion() {
    nombre_->setText(registro_->nombre);
    codigo_->setText(registro_->codigo);
    telefono_->setText(registro_->telefono);
    direccion_->setPlainText(registro_->direccion);
    encargado_->setText(registro_->encargado);
    limite_->setText(puntos_venta::textoDecimal(registro_->limiteVentaDiario));
    activo_.caja->setChecked(registro_->activo);
    independiente_.caja->setChecked(registro_->independiente);
    automatico_.caja->setChecked(registro_->automatico);
    bloqueado_.caja->setChecked(registro_->bloqueado);
}

void CrearPuntoVentaScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _actualizarDisposicion();
}

void CrearPuntoVentaScreen::_actualizarDisposicion() {
    // The grid is rebuilt only on the first call or when crossing the boundary: going from 601 to
    // 650 px does nothing, and from 601 to 600 rebuilds.
    const bool estrecha = width() <= 600;
    if (dispuesta_ && estrecha == estrecha_)
        return;
    dispuesta_ = true;
    estrecha_ = estrecha;
    // Every item is removed and the stretches cleared first so that no widget is left in its old
    // cell when the other arrangement is added.
    for (const Campo *c : {&cNombre_, &cCodigo_, &cTelefono_, &cDireccion_, &cEncargado_, &cLimite_})
        rejilla_->removeWidget(c->marco);
    rejilla_->removeWidget(estados_);
    for (int c = 0; c < 6; ++c)
        rejilla_->setColumnStretch(c, 0);
    if (estrecha_) {
        int f = 0;
        for (const Campo *c : {&cNombre_, &cCodigo_, &cTelefono_, &cDireccion_, &cEncargado_, &cLimite_})
            rejilla_->addWidget(c->marco, f++, 0, 1, 6, Qt::AlignTop);
        rejilla_->addWidget(estados_, f, 0, 1, 6);
    } else {
        // On a six-column grid: name 4 and code 2 share row 0, phone and limit 3 each on row 1,
        // then the address across row 2, the manager on 4 columns of row 3 and the switches across
        // row 4.
        rejilla_->addWidget(cNombre_.marco, 0, 0, 1, 4, Qt::AlignTop);
        rejilla_->addWidget(cCodigo_.marco, 0, 4, 1, 2, Qt::AlignTop);
        rejilla_->addWidget(cTelefono_.marco, 1, 0, 1, 3, Qt::AlignTop);
        rejilla_->addWidget(cLimite_.marco, 1, 3, 1, 3, Qt::AlignTop);
        rejilla_->addWidget(cDireccion_.marco, 2, 0, 1, 6, Qt::AlignTop);
        rejilla_->addWidget(cEncargado_.marco, 3, 0, 1, 4, Qt::AlignTop);
        rejilla_->addWidget(estados_, 4, 0, 1, 6);
    }
    // Equal stretch makes spans proportional, so the name takes about four sixths of the width and
    // the code two sixths.
    for (int c = 0; c < 6; ++c)
        rejilla_->setColumnStretch(c, 1);
}

bool CrearPuntoVentaScreen::_validar() {
    // Every rule runs on every call, so all failing fields show their messages at once; an empty
    // message means the field passed.
    const QList<QPair<const Campo *, QString>> reglas = {
        {&cNombre_, puntos_venta::validarRequerido(nombre_->text(), QStringLiteral("Nombre"))},
        {&cCodigo_, puntos_venta::validarRequerido(codigo_->text(), QStringLiteral("Código"))},
        {&cTelefono_, puntos_venta::validarTelefono(telefono_->text())},
        {&cDireccion_, puntos_venta::validarRequerido(direccion_->toPlainText(), QStringLiteral("Dirección"))},
        {&cEncargado_, puntos_venta::validarRequerido(encargado_->text(), QStringLiteral("Encargado"))},
        {&cLimite_, puntos_venta::validarLimiteVenta(limite_->text())},
    };
    bool valido = true;
    for (const auto &[campo, mensaje] : reglas) {
        campo->error->setText(mensaje);
        campo->error->setVisible(!mensaje.isEmpty());
        // The flag is combined after setText, so later fields still get their error line shown or
        // cleared after an earlier one fails.
        valido = valido && mensaje.isEmpty();
    }
    return valido;
}

void CrearPuntoVentaScreen::_actualizarGuardando() {
    guardar_->setEnabled(!guardando_);
    cancelar_->setEnabled(!guardando_);
    // The real label is restored from the accessible name, which the constructor set to the create
    // or update text.
    guardar_->setText(guardando_ ? QString() : guardar_->accessibleName());
    progreso_->setVisible(guardando_);
}

QCoro::Task<> CrearPuntoVentaScreen::_savePointOfSale() {
    // guardando_ stops a second click from starting a parallel save, and an invalid form never
    // sets it.
    if (guardando_ || !_validar())
        co_return;
    // The screen may be destroyed while the request is awaited; the QPointer becomes null then and
    // is checked before any member is used.
    QPointer<CrearPuntoVentaScreen> self(this);
    guardando_ = true;
    _actualizarGuardando();
    DataSource::DatosPuntoVenta d;
    d.nombre = nombre_->text().trimmed();
    d.codigo = codigo_->text().trimmed();
    d.telefono = telefono_->text().trimmed();
    d.direccion = direccion_->toPlainText().trimmed();
    d.encargado = encargado_->text().trimmed();
    // Validation has already run, so a text leerMonto cannot read falls back to 0 rather than
    // raising.
    d.limiteVentaDiario = montos::leerMonto(limite_->text()).value_or(0);
    d.activo = activo_.caja->isChecked();
    d.independiente = independiente_.caja->isChecked();
    d.automatico = automatico_.caja->isChecked();
    d.bloqueado = bloqueado_.caja->isChecked();
    // Mode and id are copied before the await so the request and the success message use the
    // values from when the save began.
    const bool edicion = editando_;
    const qint64 id = id_.value_or(0);
    std::optional<Json> enviada;
    if (edicion)
        enviada = co_await guardado_->enviar(&DataSource::editarPuntoVenta, id, d);
    else
        enviada = co_await guardado_->enviar(&DataSource::crearPuntoVenta, d);
    // When nothing comes back, or the screen is gone or closed, the task ends here without
    // touching any widget.
    if (!enviada || !self || cerrada_)
        co_return;
    const Json r = *enviada;
    try {
        if (lector::booleano(r, "success")) {
            // A stored point is a success even when the server says nothing more.
            mostrarExito(textoO(r, "mensaje", edicion ? QStringLiteral("Punto de venta actualizado")
                                                      : QStringLiteral("Punto de venta creado")));
            // Closing with true on success, as on the uncertain path, is what lets the caller
            // reload its list.
            cerrarCon(true);
            co_return;
        }
        // The error text is read strictly; a reply with neither success nor an error text raises
        // and is shown through the catch below.
        const QString error = lector::texto(r, "error");
        if (servidor::desenlaceIncierto(r)) {
            // The point may be stored: leaving lets the list reload instead of
            // inviting a second, duplicate save.
            mostrarError(error + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
            cerrarCon(true);
            co_return;
        }
        mostrarError(error);
    } catch (const std::exception &e) {
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Reached only after a plain failure or a read error, so the buttons are re-enabled and the
    // form can be corrected and saved again.
    guardando_ = false;
    _actualizarGuardando();
}
