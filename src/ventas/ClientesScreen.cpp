/*
 * Holds the clients register screen and the helpers it shares with the client picker: a local
 * filter, avatars, person icons with marks, the search box, the empty state, layout emptying and
 * glyph icons. The screen stacks a form panel over a list panel in a centred column, capped in
 * width, inside a scroll area. On first show it loads the points of sale, selects the user's own,
 * then loads that point's clients with the chosen state filter; the search box filters the loaded
 * list locally. Saves and deletes go through Escritura objects that lock controls during the write
 * and reload when the outcome is unknown, and every asynchronous step rechecks that the screen
 * still exists and is open. After any loading flag changes, _actualizarEstado refreshes the
 * button, spinner, form and list.
 */
#include "ventas/ClientesScreen.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "ventas/DataSourceClientes.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/Accesibles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using servidor::Json;

namespace clientes {

// Case-insensitive substring match on name, identity and phone, and on e-mail only when conCorreo;
// "ana" matches "Mariana". Empty text returns the list unchanged.
QList<Cliente> filtrar(const QList<Cliente> &todos, const QString &texto, bool conCorreo) {
    if (texto.isEmpty())
        return todos;
    const QString t = texto.toLower();
    QList<Cliente> out;
    for (const Cliente &c : todos) {
        if (c.nombre.toLower().contains(t) || c.identidad.toLower().contains(t) || c.telefono.toLower().contains(t)
            || (conCorreo && c.correo.toLower().contains(t)))
            out.append(c);
    }
    return out;
}

// An empty name shows "?"; otherwise its first character, upper-cased.
QString inicial(const QString &nombre) { return nombre.isEmpty() ? QStringLiteral("?") : nombre.left(1).toUpper(); }

QLabel *crearAvatar(const QString &nombre, const QColor &color, int lado, QWidget *padre) {
    auto *l = new QLabel(inicial(nombre), padre);
    l->setTextFormat(Qt::PlainText);
    l->setFixedSize(lado, lado);
    l->setAlignment(Qt::AlignCenter);
    // Side 40 gives an 18 px letter and a 20 px radius, so the label is a circle.
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: %2px;"
                                    " border-radius: %3px;")
                         .arg(color.name())
                         .arg(lado * 9 / 20)
                         .arg(lado / 2));
    return l;
}

// Ninguna is the plain icon. The pen is at least 2 px wide: side 24 gives 2, side 56 gives 4.
QPixmap persona(int lado, const QColor &color, Marca marca) {
    if (marca == Marca::Ninguna)
        return iconos::pixmap(QStringLiteral("persona"), lado, color);
    QPixmap px(lado, lado);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, qMax(2, lado / 12), Qt::SolidLine, Qt::RoundCap));
    if (marca == Marca::Mas) {
        // The person is drawn at 7/8 size, lowered by an eighth, to leave room for a plus at the
        // top right.
        p.drawPixmap(0, lado / 8, iconos::pixmap(QStringLiteral("persona"), lado * 7 / 8, color));
        const int c = lado * 13 / 16, r = lado / 7;
        // Side 24 gives c 19 and r 3: a horizontal stroke from x 16 to 22 at y 6 and a vertical
        // one from y 3 to 9 at x 19.
        p.drawLine(c - r, lado / 4, c + r, lado / 4);
        p.drawLine(c, lado / 4 - r, c, lado / 4 + r);
    } else {
        p.drawPixmap(0, 0, iconos::pixmap(QStringLiteral("persona"), lado, color));
        // Tachada strikes the full-size person with a diagonal from one eighth to seven eighths of
        // the side.
        p.drawLine(lado / 8, lado / 8, lado * 7 / 8, lado * 7 / 8);
    }
    return px;
}

QLineEdit *crearBuscador(const QString &pista, int alto, QWidget *padre) {
    auto *e = new QLineEdit(padre);
    e->setObjectName(QStringLiteral("buscar"));
    e->setPlaceholderText(pista);
    // The hint text doubles as the accessible name.
    e->setAccessibleName(pista);
    accesibles::botonLimpiar(e, QStringLiteral("Limpiar búsqueda"));
    e->setMinimumHeight(alto);
    accesibles::iconoAlInicio(e, iconos::icono(QStringLiteral("buscar"), QColor(0x75, 0x75, 0x75)));
    return e;
}

// texto is an out-parameter: callers keep the label so they can change the message later.
QWidget *crearVacio(const QPixmap &icono, QLabel *&texto, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 24, 0, 24);
    v->addStretch(1);
    auto *imagen = new QLabel(w);
    imagen->setPixmap(icono);
    v->addWidget(imagen, 0, Qt::AlignHCenter);
    texto = new QLabel(w);
    texto->setObjectName(QStringLiteral("textoVacio"));
    texto->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
    v->addWidget(texto, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return w;
}

void vaciar(QBoxLayout *filas, int conservar) {
    // Items are taken from the front until conservar remain, so trailing items such as a stretch
    // survive.
    while (filas->count() > conservar) {
        auto *item = filas->takeAt(0);
        if (auto *w = item->widget()) {
            // Hidden and unparented at once, so the widget vanishes now; deleted later because
            // this can run from a signal sent by a widget inside a card being removed.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

QIcon iconoGlifo(const QString &glifo, const QColor &color, bool negrita) {
    QIcon icono;
    // One pixmap per common icon size, each with the glyph at four fifths of the side: 20 px gives
    // a 16 px font.
    for (int lado : {16, 20, 24, 32, 48}) {
        QPixmap px(lado, lado);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f;
        f.setPixelSize(lado * 4 / 5);
        f.setBold(negrita);
        p.setFont(f);
        p.setPen(color);
        p.drawText(px.rect(), Qt::AlignCenter, glifo);
        icono.addPixmap(px);
    }
    return icono;
}

}  // namespace clientes

// Name and phone are required after trimming; e-mail is optional but, when given, must contain
// '@'; identity is never checked. A field without error keeps an empty text.
ErroresCliente validarCliente(const QString &nombre, const QString &telefono, const QString &correo) {
    const QString requerido = QStringLiteral("Este campo es requerido");
    ErroresCliente e;
    if (nombre.trimmed().isEmpty())
        e.nombre = requerido;
    if (telefono.trimmed().isEmpty())
        e.telefono = requerido;
    if (!correo.trimmed().isEmpty() && !correo.contains(QLatin1Char('@')))
        e.correo = QStringLiteral("Ingrese un correo válido");
    return e;
}

namespace {

const QColor verde(0x38, 0x8E, 0x3C);
const QColor gris(0x9E, 0x9E, 0x9E);
const QColor azul(0x15, 0x65, 0xC0);

// An on/off switch: a pill with a knob, green when on.
class Interruptor : public QAbstractButton {
public:
    // Checkable, so a click or the space bar flips it and emits toggled.
    explicit Interruptor(QWidget *padre) : QAbstractButton(padre) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return {48, 28}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        // At 48x28 the track is 42x14, inset 3 px at the sides and 7 px above and below.
        const QRectF pista = QRectF(rect()).adjusted(3, 7, -3, -7);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(0xA5, 0xD6, 0xA7) : QColor(0xBD, 0xBD, 0xBD));
        p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
        // At height 28 the knob is 22 across, at x 3 when off and x 23 when on.
        const qreal d = height() - 6;
        const QRectF perilla(on ? width() - d - 3 : 3, 3, d, d);
        p.setBrush(on ? verde : QColor(0xFA, 0xFA, 0xFA));
        p.setPen(on ? Qt::NoPen : QPen(gris, 1));
        p.drawEllipse(perilla);
        // The widget paints itself, so the focus ring is drawn here as a dotted outline.
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(azul, 1, Qt::DotLine));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
        }
    }
};

// A reply value shown as text, or the default when the key is absent or null.
QString textoDeClave(const Json &r, const char *clave, const QString &porDefecto) {
    const auto it = r.find(clave);
    // Any present, non-null value, of whatever kind, is turned into text by textoDeValor.
    return it == r.end() || it->is_null() ? porDefecto : lector::textoDeValor(*it);
}

QFrame *panel(QWidget *padre) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("panel"));
    f->setStyleSheet(QStringLiteral("#panel { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    return f;
}

QLabel *etiquetaIcono(const QPixmap &px, QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setPixmap(px);
    return l;
}

QString estiloChip(bool elegido, const char *tinte, const char *borde) {
    // The chosen chip takes the given tint and border; the others are white with a grey hover.
    return elegido ? QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 14px;"
                                    " padding: 4px 16px; font-weight: bold; }")
                         .arg(QLatin1String(tinte), QLatin1String(borde))
                   : QStringLiteral("QPushButton { background: white; border: 1px solid #BDBDBD; border-radius: 14px;"
                                    " padding: 4px 16px; } QPushButton:hover { background: #F5F5F5; }");
}

}  // namespace

ClientesScreen::ClientesScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    // Records the close that Pantalla signals.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Gestión de Clientes"), this));

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    col->addWidget(scroll_, 1);

    // The scroll area takes ownership of the canvas.
    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("lienzoClientes"));
    lienzo->setStyleSheet(QStringLiteral("#lienzoClientes { background: #F4F6F9; }"));
    scroll_->setWidget(lienzo);
    auto *centro = new QHBoxLayout(lienzo);
    centro->setContentsMargins(0, 0, 0, 0);
    auto *columna = new QWidget(lienzo);
    columna->setMaximumWidth(1400);
    columna_ = new QVBoxLayout(columna);
    columna_->setSpacing(16);
    columna_->addWidget(_buildFormulario());
    columna_->addWidget(_buildListaClientes());
    columna_->addStretch(1);
    centro->addStretch(1);
    // A stretch of 1000 against 1 on each side gives the column almost all the width up to its
    // 1400 cap, then centres it.
    centro->addWidget(columna, 1000);
    centro->addStretch(1);

    // Order matters: the layout fills the empty field grid first, skipping the list, before the
    // form, chips and state are drawn; _actualizarEstado draws the list last.
    _actualizarDisposicion();
    _actualizarFormulario();
    _actualizarChips();
    _actualizarEstado();
}

ClientesScreen::Campo ClientesScreen::_crearCampo(const QString &etiqueta, const QString &nombreObjeto,
                                                  const QIcon &icono, QWidget *padre) {
    Campo c;
    c.marco = new QWidget(padre);
    auto *v = new QVBoxLayout(c.marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto *et = new QLabel(etiqueta, c.marco);
    et->setTextFormat(Qt::PlainText);
    et->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    c.edicion = new QLineEdit(c.marco);
    c.edicion->setObjectName(nombreObjeto);
    c.edicion->setAccessibleName(etiqueta);
    c.edicion->setMinimumHeight(36);
    accesibles::iconoAlInicio(c.edicion, icono);
    // The label's buddy is the edit, so the label's text reaches the edit for keyboard and
    // assistive use.
    et->setBuddy(c.edicion);
    c.error = new QLabel(c.marco);
    c.error->setTextFormat(Qt::PlainText);
    // The error label's name follows its field, e.g. "campoNombreError".
    c.error->setObjectName(nombreObjeto + QStringLiteral("Error"));
    c.error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 9pt;"));
    c.error->hide();
    v->addWidget(et);
    v->addWidget(c.edicion);
    v->addWidget(c.error);
    return c;
}

QWidget *ClientesScreen::_buildFormulario() {
    // The panel has no parent yet; columna_ takes it when it is added.
    auto *f = panel(nullptr);
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(10);

    auto *cabecera = new QHBoxLayout;
    iconoFormulario_ = new QLabel(f);
    iconoFormulario_->setFixedSize(30, 30);
    tituloFormulario_ = new QLabel(f);
    tituloFormulario_->setObjectName(QStringLiteral("tituloFormulario"));
    tituloFormulario_->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #263238;"));
    cabecera->addWidget(iconoFormulario_);
    cabecera->addWidget(tituloFormulario_, 1);
    v->addLayout(cabecera);
    auto *ayuda = new QLabel(QStringLiteral("Complete la información requerida (* obligatorio)"), f);
    ayuda->setStyleSheet(QStringLiteral("color: #757575;"));
    v->addWidget(ayuda);

    const QColor tinta(0x60, 0x7D, 0x8B);
    // The four fields are made here but placed in rejillaCampos_ by _actualizarDisposicion.
    nombre_ = _crearCampo(QStringLiteral("Nombre Completo *"), QStringLiteral("campoNombre"),
                          iconos::icono(QStringLiteral("persona"), tinta), f);
    identidad_ = _crearCampo(QStringLiteral("Identidad"), QStringLiteral("campoIdentidad"),
                             clientes::iconoGlifo(QStringLiteral("ID"), tinta, true), f);
    telefono_ = _crearCampo(QStringLiteral("Teléfono *"), QStringLiteral("campoTelefono"),
                            clientes::iconoGlifo(QStringLiteral("☎"), tinta), f);
    telefono_.edicion->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    correo_ = _crearCampo(QStringLiteral("Correo Electrónico"), QStringLiteral("campoCorreo"),
                          clientes::iconoGlifo(QStringLiteral("✉"), tinta), f);
    correo_.edicion->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    rejillaCampos_ = new QGridLayout;
    rejillaCampos_->setHorizontalSpacing(16);
    rejillaCampos_->setVerticalSpacing(8);
    v->addLayout(rejillaCampos_);

    // The point of sale normally only shows the user's own; it is not meant
    // to be switched with the pointer, only from the keyboard.
    auto *marcoPv = new QWidget(f);
    auto *vpv = new QVBoxLayout(marcoPv);
    vpv->setContentsMargins(0, 0, 0, 0);
    vpv->setSpacing(3);
    auto *etPv = new QLabel(QStringLiteral("Punto de Venta"), marcoPv);
    etPv->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    puntoVenta_ = new QComboBox(marcoPv);
    puntoVenta_->setObjectName(QStringLiteral("puntoVenta"));
    puntoVenta_->setAccessibleName(QStringLiteral("Punto de Venta"));
    puntoVenta_->setMinimumHeight(36);
    puntoVenta_->setAttribute(Qt::WA_TransparentForMouseEvents);
    puntoVenta_->setStyleSheet(QStringLiteral("QComboBox { background: #F5F5F5; border: 1px solid #D6D6D6; border-radius: 3px;"
                                              " padding: 0 8px; color: #37474F; } QComboBox:focus { border-color: #1565C0; }"
                                              "QComboBox::drop-down { border: none; width: 0px; }"));
    puntoVenta_->setFocusPolicy(Qt::TabFocus);
    etPv->setBuddy(puntoVenta_);
    vpv->addWidget(etPv);
    vpv->addWidget(puntoVenta_);
    v->addWidget(marcoPv);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so selecting
    // programmatically in _cargarPuntosVenta does not reload; an index outside puntosVenta_ is
    // ignored.
    connect(puntoVenta_, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= puntosVenta_.size())
            return;
        seleccionado_ = puntosVenta_[i];
        _cargarClientes();
    });

    auto *caja = new QFrame(f);
    caja->setObjectName(QStringLiteral("cajaEstado"));
    caja->setStyleSheet(QStringLiteral("#cajaEstado { background: #FAFAFA; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *filaEstado = new QHBoxLayout(caja);
    filaEstado->setContentsMargins(12, 8, 12, 8);
    iconoEstado_ = new QLabel(caja);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    auto *etEstado = new QLabel(QStringLiteral("Estado"), caja);
    etEstado->setStyleSheet(QStringLiteral("font-weight: bold;"));
    textoEstado_ = new QLabel(caja);
    textoEstado_->setObjectName(QStringLiteral("textoEstado"));
    textoEstado_->setStyleSheet(QStringLiteral("color: #757575;"));
    textos->addWidget(etEstado);
    textos->addWidget(textoEstado_);
    interruptor_ = new Interruptor(caja);
    interruptor_->setObjectName(QStringLiteral("interruptorEstado"));
    interruptor_->setAccessibleName(QStringLiteral("Estado"));
    etEstado->setBuddy(interruptor_);
    filaEstado->addWidget(iconoEstado_);
    filaEstado->addLayout(textos, 1);
    filaEstado->addWidget(interruptor_);
    v->addWidget(caja);
    // _actualizarFormulario sets the switch with its signals blocked, so only the user's flips
    // reach activo_ here.
    connect(interruptor_, &QAbstractButton::toggled, this, [this](bool on) {
        activo_ = on;
        _actualizarFormulario();
    });

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), f);
    cancelar_->setObjectName(QStringLiteral("botonCancelar"));
    cancelar_->setAccessibleName(QStringLiteral("Cancelar"));
    cancelar_->setMinimumHeight(38);
    cancelar_->setCursor(Qt::PointingHandCursor);
    cancelar_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #BDBDBD; border-radius: 8px; padding: 6px 18px;"
                                            " background: white; } QPushButton:hover { background: #F5F5F5; }"));
    // Cancelar is visible only while a client is being edited; it returns the form to a new,
    // active client.
    connect(cancelar_, &QPushButton::clicked, this, [this] { _limpiarFormulario(); });
    botones->addWidget(cancelar_);

    // The main button shows a progress ring in place of its text while loading.
    auto *marcoGuardar = new QWidget(f);
    marcoGuardar->setMinimumWidth(190);
    marcoGuardar->setFixedHeight(40);
    auto *pila = new QStackedLayout(marcoGuardar);
    // In StackAll mode both widgets stay visible in one cell and the current one, the spinner
    // added first, is raised over the button, whose text is emptied while loading.
    pila->setStackingMode(QStackedLayout::StackAll);
    guardar_ = new QPushButton(marcoGuardar);
    guardar_->setObjectName(QStringLiteral("botonGuardar"));
    guardar_->setCursor(Qt::PointingHandCursor);
    guardar_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold;"
                                           " border-radius: 8px; padding: 6px 18px; }"
                                           "QPushButton:hover { background: #1976D2; }"
                                           "QPushButton:disabled { background: #90CAF9; }"));
    progresoGuardar_ = new Progreso(marcoGuardar, Qt::white, 18);
    progresoGuardar_->setAccessibleName(QStringLiteral("Guardando"));
    pila->addWidget(progresoGuardar_);
    pila->addWidget(guardar_);
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardarCliente(); });
    // While a client is saved its form, its point of sale and the list's
    // actions wait; an unknown outcome reloads the list.
    guardado_ = new Escritura(this);
    // Saving locks save, cancel and the point of sale; deleting locks save and the point of sale.
    // Both reload through _cargarClientes when the outcome is unknown, and each card's menu button
    // is added in _buildClienteCard.
    guardado_->bloquear({guardar_, cancelar_, puntoVenta_}).recargar(recargaDe(this, &ClientesScreen::_cargarClientes));
    eliminacion_ = new Escritura(this);
    eliminacion_->bloquear({guardar_, puntoVenta_}).recargar(recargaDe(this, &ClientesScreen::_cargarClientes));
    botones->addWidget(marcoGuardar);
    v->addLayout(botones);
    return f;
}

QWidget *ClientesScreen::_buildListaClientes() {
    auto *f = panel(nullptr);
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(12);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(etiquetaIcono(iconos::pixmap(QStringLiteral("lista"), 26, azul), f));
    auto *titulo = new QLabel(QStringLiteral("Clientes Registrados"), f);
    titulo->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #263238;"));
    cabecera->addWidget(titulo, 1);
    contador_ = new QLabel(f);
    contador_->setObjectName(QStringLiteral("contador"));
    contador_->setStyleSheet(QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 10px;"
                                            " padding: 3px 10px; font-weight: 600;"));
    cabecera->addWidget(contador_);
    v->addLayout(cabecera);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Captures f and chips by reference; it is only called within this method.
    auto chip = [&](const QString &texto, const QString &nombre, std::optional<int> valor) {
        auto *b = new QPushButton(texto, f);
        b->setObjectName(nombre);
        b->setAccessibleName(texto);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        // Toggled, not clicked, so that the keyboard and assistive technology
        // filter too; either way the chip pressed is the one left checked.
        connect(b, &QPushButton::toggled, this, [this, valor] { _elegirFiltro(valor); });
        chips->addWidget(b);
        return b;
    };
    // Each chip carries its filter value: none for all, 1 for active, 0 for inactive.
    chipTodos_ = chip(QStringLiteral("Todos"), QStringLiteral("chipTodos"), std::nullopt);
    chipActivos_ = chip(QStringLiteral("Activos"), QStringLiteral("chipActivos"), 1);
    chipInactivos_ = chip(QStringLiteral("Inactivos"), QStringLiteral("chipInactivos"), 0);
    chips->addStretch(1);
    v->addLayout(chips);

    buscar_ = clientes::crearBuscador(QStringLiteral("Buscar por nombre, identidad, teléfono o correo..."), 36, f);
    connect(buscar_, &QLineEdit::textChanged, this, [this] { _filtrarClientes(); });
    v->addWidget(buscar_);

    progresoLista_ = new Progreso(f, azul, 30);
    progresoLista_->setObjectName(QStringLiteral("cargandoLista"));
    progresoLista_->setAccessibleName(QStringLiteral("Cargando clientes"));
    progresoLista_->setMinimumHeight(80);
    v->addWidget(progresoLista_);

    vacio_ = clientes::crearVacio(clientes::persona(56, QColor(0xBD, 0xBD, 0xBD)), textoVacio_, f);
    v->addWidget(vacio_);

    tarjetas_ = new QWidget(f);
    filasTarjetas_ = new QVBoxLayout(tarjetas_);
    filasTarjetas_->setContentsMargins(0, 0, 0, 0);
    filasTarjetas_->setSpacing(8);
    v->addWidget(tarjetas_);
    return f;
}

QWidget *ClientesScreen::_buildClienteCard(const Cliente &c) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("tarjetaCliente"));
    card->setProperty("clienteId", c.id);
    card->setStyleSheet(QStringLiteral("#tarjetaCliente { background: white; border: 1px solid #E6E9ED; border-radius: 10px; }"
                                       "#tarjetaCliente:hover { border-color: #90CAF9; }"));
    auto *fila = new QHBoxLayout(card);
    fila->setContentsMargins(12, 10, 6, 10);
    fila->setSpacing(12);
    fila->addWidget(clientes::crearAvatar(c.nombre, c.activo ? verde : gris, 42, card), 0, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    auto *nombre = new QLabel(c.nombre, card);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setObjectName(QStringLiteral("nombreCliente"));
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #263238;"));
    nombre->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titulo->addWidget(nombre);
    auto *insignia = new QLabel(c.activo ? QStringLiteral("ACTIVO") : QStringLiteral("INACTIVO"), card);
    insignia->setObjectName(QStringLiteral("insigniaEstado"));
    insignia->setStyleSheet(c.activo ? QStringLiteral("background: #E8F5E9; color: #2E7D32; border: 1px solid #A5D6A7;"
                                                      " border-radius: 4px; padding: 0 6px; font-size: 8pt; font-weight: bold;")
                                     : QStringLiteral("background: #EEEEEE; color: #616161; border: 1px solid #BDBDBD;"
                                                      " border-radius: 4px; padding: 0 6px; font-size: 8pt; font-weight: bold;"));
    titulo->addWidget(insignia);
    titulo->addStretch(1);
    textos->addLayout(titulo);

    QStringList partes;
    if (!c.identidad.isEmpty())
        partes << QStringLiteral("📋 ") + c.identidad;
    partes << QStringLiteral("📞 ") + c.telefono;
    if (!c.correo.isEmpty())
        partes << QStringLiteral("📧 ") + c.correo;
    // Narrow layouts give each detail its own wrapping line; wide ones join them into one line
    // with a bullet separator.
    const QStringList lineas = estrecha_ ? partes : QStringList{partes.join(QStringLiteral("  •  "))};
    for (const QString &l : lineas) {
        auto *detalle = new QLabel(l, card);
        detalle->setTextFormat(Qt::PlainText);
        detalle->setObjectName(QStringLiteral("detalleCliente"));
        detalle->setStyleSheet(QStringLiteral("color: #616161;"));
        detalle->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detalle->setWordWrap(true);
        textos->addWidget(detalle);
    }
    fila->addLayout(textos, 1);

    auto *opciones = new QToolButton(card);
    opciones->setObjectName(QStringLiteral("menuCliente"));
    opciones->setText(QStringLiteral("⋮"));
    opciones->setAccessibleName(QStringLiteral("Opciones de ") + c.nombre);
    opciones->setToolTip(QStringLiteral("Opciones"));
    opciones->setAutoRaise(true);
    opciones->setPopupMode(QToolButton::InstantPopup);
    opciones->setStyleSheet(QStringLiteral("QToolButton { font-size: 16pt; padding: 2px 8px; border: none; }"
                                           "QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(opciones);
    auto *editar = menu->addAction(clientes::iconoGlifo(QStringLiteral("✎"), QColor(0x42, 0x42, 0x42)), QStringLiteral("Editar"));
    editar->setObjectName(QStringLiteral("accionEditar"));
    auto *eliminar = menu->addAction(clientes::iconoGlifo(QStringLiteral("✖"), QColor(0xD3, 0x2F, 0x2F)), QStringLiteral("Eliminar"));
    eliminar->setObjectName(QStringLiteral("accionEliminar"));
    opciones->setMenu(menu);
    connect(editar, &QAction::triggered, this, [this, c] { _editarCliente(c); });
    // Editing keeps a full copy of the client, while deleting needs only its id.
    const qint64 id = c.id;
    connect(eliminar, &QAction::triggered, this, [this, id] { _eliminarCliente(id); });
    // Both writers also lock this card's menu button; cards are rebuilt on every list refresh, so
    // each new card registers again.
    guardado_->bloquear({opciones});
    eliminacion_->bloquear({opciones});
    fila->addWidget(opciones, 0, Qt::AlignTop);
    return card;
}

// Loading the points of sale leads on to loading the clients.
void ClientesScreen::alMostrarPrimeraVez() { _cargarPuntosVenta(); }

void ClientesScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _actualizarDisposicion();
}

void ClientesScreen::_actualizarDisposicion() {
    // Below 600 px the layout is narrow: at 599 the four fields stack in one column, and at 600
    // they form two rows of two.
    const bool estrecha = width() < 600;
    // An empty grid means the first call; after that, work is done only when the width crosses
    // 600.
    const bool primera = rejillaCampos_->count() == 0;
    if (!primera && estrecha == estrecha_)
        return;
    estrecha_ = estrecha;
    const int margen = estrecha_ ? 16 : 24;
    columna_->setContentsMargins(margen, margen, margen, margen);
    // Removing and re-adding the four frames moves them without recreating them.
    for (const Campo *c : {&nombre_, &identidad_, &telefono_, &correo_})
        rejillaCampos_->removeWidget(c->marco);
    if (estrecha_) {
        rejillaCampos_->addWidget(nombre_.marco, 0, 0, Qt::AlignTop);
        rejillaCampos_->addWidget(identidad_.marco, 1, 0, Qt::AlignTop);
        rejillaCampos_->addWidget(telefono_.marco, 2, 0, Qt::AlignTop);
        rejillaCampos_->addWidget(correo_.marco, 3, 0, Qt::AlignTop);
        // One column gives nothing to column 1; two share the width equally.
        rejillaCampos_->setColumnStretch(1, 0);
    } else {
        rejillaCampos_->addWidget(nombre_.marco, 0, 0, Qt::AlignTop);
        rejillaCampos_->addWidget(identidad_.marco, 0, 1, Qt::AlignTop);
        rejillaCampos_->addWidget(telefono_.marco, 1, 0, Qt::AlignTop);
        rejillaCampos_->addWidget(correo_.marco, 1, 1, Qt::AlignTop);
        rejillaCampos_->setColumnStretch(1, 1);
    }
    rejillaCampos_->setColumnStretch(0, 1);
    if (!primera)
        _actualizarLista();
}

void ClientesScreen::_actualizarFormulario() {
    tituloFormulario_->setText(editado_ ? QStringLiteral("Editar Cliente") : QStringLiteral("Nuevo Cliente"));
    iconoFormulario_->setPixmap(editado_ ? clientes::iconoGlifo(QStringLiteral("✎"), azul).pixmap(28, 28)
                                         : clientes::persona(28, azul, clientes::Marca::Mas));
    cancelar_->setVisible(editado_.has_value());
    const QString textoGuardar = editado_ ? QStringLiteral("Actualizar Cliente") : QStringLiteral("Crear Cliente");
    guardar_->setAccessibleName(textoGuardar);
    // While loading, the button has no text and the spinner alone shows over it; the accessible
    // name keeps the label.
    guardar_->setText(cargando() ? QString() : textoGuardar);
    if (interruptor_->isChecked() != activo_) {
        // Blocked so that syncing the switch does not re-enter the toggled handler.
        const QSignalBlocker bloqueo(interruptor_);
        interruptor_->setChecked(activo_);
    }
    interruptor_->update();
    iconoEstado_->setPixmap(clientes::iconoGlifo(QStringLiteral("✔"), Qt::white, true).pixmap(16, 16));
    iconoEstado_->setFixedSize(26, 26);
    iconoEstado_->setAlignment(Qt::AlignCenter);
    // The badge is green while active and grey while inactive.
    iconoEstado_->setStyleSheet(QStringLiteral("background: %1; border-radius: 13px;").arg((activo_ ? verde : gris).name()));
    textoEstado_->setText(activo_ ? QStringLiteral("Activo") : QStringLiteral("Inactivo"));
}

void ClientesScreen::_actualizarEstado() {
    // Order matters: button and spinner first, then the form, whose button text depends on the
    // loading state, then the list.
    guardar_->setEnabled(!cargando());
    progresoGuardar_->setVisible(cargando());
    _actualizarFormulario();
    _actualizarLista();
}

void ClientesScreen::_actualizarChips() {
    // Blocked so that setChecked does not emit toggled and start another _elegirFiltro and reload.
    const QSignalBlocker bTodos(chipTodos_);
    const QSignalBlocker bActivos(chipActivos_);
    const QSignalBlocker bInactivos(chipInactivos_);
    chipTodos_->setChecked(!filtroEstado_);
    chipActivos_->setChecked(filtroEstado_ == 1);
    chipInactivos_->setChecked(filtroEstado_ == 0);
    chipTodos_->setStyleSheet(estiloChip(!filtroEstado_, "#E3F2FD", "#1565C0"));
    chipActivos_->setStyleSheet(estiloChip(filtroEstado_ == 1, "#E8F5E9", "#388E3C"));
    chipInactivos_->setStyleSheet(estiloChip(filtroEstado_ == 0, "#EEEEEE", "#757575"));
}

void ClientesScreen::_actualizarLista() {
    // Counts the filtered clients, e.g. "3 registros", not all loaded ones.
    contador_->setText(QString::number(mostrados_.size()) + QStringLiteral(" registros"));
    clientes::vaciar(filasTarjetas_);
    const bool cargando = this->cargando();
    progresoLista_->setVisible(cargando);
    // An empty search box means none exist; any text means the filter matched none.
    vacio_->setVisible(!cargando && mostrados_.isEmpty());
    tarjetas_->setVisible(!cargando && !mostrados_.isEmpty());
    textoVacio_->setText(buscar_->text().isEmpty() ? QStringLiteral("No hay clientes registrados")
                                                   : QStringLiteral("No se encontraron clientes"));
    if (cargando)
        return;
    for (const Cliente &c : mostrados_)
        filasTarjetas_->addWidget(_buildClienteCard(c));
}

void ClientesScreen::_mostrarErrores(const ErroresCliente &errores) {
    const QList<QPair<const Campo *, QString>> pares = {
        {&nombre_, errores.nombre}, {&identidad_, QString()}, {&telefono_, errores.telefono}, {&correo_, errores.correo}};
    for (const auto &[campo, texto] : pares) {
        campo->error->setText(texto);
        campo->error->setVisible(!texto.isEmpty());
        campo->edicion->setStyleSheet(texto.isEmpty() ? QString()
                                                      : QStringLiteral("QLineEdit { border: 1px solid #D32F2F; border-radius: 3px; }"));
    }
}

void ClientesScreen::_elegirFiltro(std::optional<int> filtro) {
    filtroEstado_ = filtro;
    // Chips are restyled before the reload starts.
    _actualizarChips();
    _cargarClientes();
}

QCoro::Task<> ClientesScreen::_cargarPuntosVenta() {
    QPointer<ClientesScreen> self(this);
    try {
        QList<PuntoVenta> lista = co_await DataSource::obtenerPuntosVenta();
        if (!self || !self->abierta())
            co_return;
        puntosVenta_ = std::move(lista);
        puntoVenta_->clear();
        for (const PuntoVenta &p : puntosVenta_)
            puntoVenta_->addItem(p.nombre);
        const auto propio = std::find_if(puntosVenta_.cbegin(), puntosVenta_.cend(),
                                         [this](const PuntoVenta &p) { return p.id == user_.puntoVentaId; });
        // When the user's own point is missing, the combo is left blank and the throw reaches the
        // catch below, which shows the message and skips the client load.
        if (propio == puntosVenta_.cend()) {
            puntoVenta_->setCurrentIndex(-1);
            throw servidor::Falla::mensaje(QStringLiteral("el punto de venta %1 no está en la lista").arg(user_.puntoVentaId));
        }
        seleccionado_ = *propio;
        puntoVenta_->setCurrentIndex(int(propio - puntosVenta_.cbegin()));
    } catch (const std::exception &e) {
        if (!self || !self->abierta())
            co_return;
        mostrarError(QStringLiteral("No se pudieron cargar los puntos de venta: ") + servidor::textoDe(e));
        co_return;
    }
    // Clients load only after the own point was selected.
    co_await _cargarClientes();
}

QCoro::Task<> ClientesScreen::_cargarClientes() {
    QPointer<ClientesScreen> self(this);
    // Every call takes a new number, so any load still awaiting becomes stale, including when this
    // call returns early.
    const quint64 carga = ++ultimaCarga_;
    // Without a selected point, or one without an id, no request is made: loading ends and an
    // error tells which case it was.
    if (!seleccionado_ || !seleccionado_->id) {
        cargandoLista_ = false;
        _actualizarEstado();
        mostrarError(QStringLiteral("Error al cargar clientes: ")
                     + (seleccionado_ ? QStringLiteral("el punto de venta seleccionado no tiene id")
                                      : QStringLiteral("no hay un punto de venta seleccionado")));
        co_return;
    }
    cargandoLista_ = true;
    _actualizarEstado();
    try {
        // filtroEstado_ passes through as is: none for all, 1 for active, 0 for inactive.
        QList<Cliente> lista = co_await DataSource::listarClientes(filtroEstado_, *seleccionado_->id, user_.idusuario);
        // Of two overlapping loads, the one started last owns the list.
        if (!self || !self->abierta() || carga != self->ultimaCarga_)
            co_return;
        todos_ = std::move(lista);
        // The current search text is applied again to the fresh list.
        mostrados_ = clientes::filtrar(todos_, buscar_->text(), true);
    } catch (const std::exception &e) {
        if (!self || !self->abierta() || carga != self->ultimaCarga_)
            co_return;
        mostrarError(QStringLiteral("Error al cargar clientes: ") + servidor::textoDe(e));
    }
    cargandoLista_ = false;
    _actualizarEstado();
}

void ClientesScreen::_filtrarClientes() {
    mostrados_ = clientes::filtrar(todos_, buscar_->text(), true);
    _actualizarLista();
}

void ClientesScreen::_editarCliente(const Cliente &c) {
    editado_ = c;
    nombre_.edicion->setText(c.nombre);
    identidad_.edicion->setText(c.identidad);
    telefono_.edicion->setText(c.telefono);
    correo_.edicion->setText(c.correo);
    activo_ = c.activo;
    _mostrarErrores({});
    _actualizarFormulario();
    scroll_->verticalScrollBar()->setValue(0);
    nombre_.edicion->setFocus();
}

void ClientesScreen::_limpiarFormulario() {
    for (const Campo *c : {&nombre_, &identidad_, &telefono_, &correo_})
        c->edicion->clear();
    activo_ = true;
    editado_.reset();
    _mostrarErrores({});
    _actualizarFormulario();
}

QCoro::Task<> ClientesScreen::_guardarCliente() {
    // A second click while a save is running does nothing.
    if (guardando_)
        co_return;
    const ErroresCliente errores =
        validarCliente(nombre_.edicion->text(), telefono_.edicion->text(), correo_.edicion->text());
    // Errors are shown, or cleared, on every attempt before the check.
    _mostrarErrores(errores);
    if (!errores.valido())
        co_return;
    // A new client belongs to the point of sale it is saved under; without a
    // real one it would land under another point of sale.
    if (!editado_ && (!seleccionado_ || !seleccionado_->id)) {
        mostrarError(QStringLiteral("Selecciona un punto de venta antes de guardar el cliente"));
        co_return;
    }
    QPointer<ClientesScreen> self(this);
    guardando_ = true;
    _actualizarEstado();
    // Values are fixed before the await, so edits typed during the send do not change what is
    // sent.
    const QString nombre = nombre_.edicion->text().trimmed();
    const QString identidad = identidad_.edicion->text().trimmed();
    const QString telefono = telefono_.edicion->text().trimmed();
    const QString correo = correo_.edicion->text().trimmed();
    const bool activo = activo_;
    const std::optional<qint64> editado = editado_ ? std::optional<qint64>(editado_->id) : std::nullopt;
    const qint64 usuario = user_.idusuario;
    // An update sends no point of sale, so 0 is only a placeholder here and *seleccionado_ is read
    // only for a new client, which was checked above.
    const qint64 punto = editado ? 0 : *seleccionado_->id;
    try {
        std::optional<Json> enviada;
        if (editado)
            enviada = co_await guardado_->enviar(&DataSource::actualizarCliente, *editado, nombre, identidad, telefono,
                                                 correo, activo);
        else
            enviada = co_await guardado_->enviar(&DataSource::crearCliente, nombre, identidad, telefono, correo, activo,
                                                 usuario, punto);
        if (!self || !self->abierta())
            co_return;
        // When enviar yields no reply, the loading state is released with no message.
        if (!enviada) {
            guardando_ = false;
            _actualizarEstado();
            co_return;
        }
        const Json r = *enviada;
        // On success the form is cleared and the list reloaded before the server's "mensaje", or a
        // default text, is shown; otherwise its "error" text is shown.
        if (lector::booleano(r, "success")) {
            _limpiarFormulario();
            co_await _cargarClientes();
            if (!self || !self->abierta())
                co_return;
            mostrarExito(textoDeClave(r, "mensaje", QStringLiteral("Operación exitosa")));
        } else {
            mostrarError(textoDeClave(r, "error", QStringLiteral("Error desconocido")));
        }
    } catch (const std::exception &e) {
        if (!self || !self->abierta())
            co_return;
        QString texto = QStringLiteral("Error: ") + servidor::textoDe(e);
        // When the outcome is unknown the message adds the notice, and the Escritura reload set up
        // in _buildFormulario applies.
        if (servidor::desenlaceIncierto(e))
            texto += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        mostrarError(texto);
    }
    guardando_ = false;
    _actualizarEstado();
}

QCoro::Task<> ClientesScreen::_eliminarCliente(qint64 id) {
    QPointer<ClientesScreen> self(this);
    auto *dialogo = new ConfirmacionDialog(QStringLiteral("Confirmar eliminación"),
                                           QStringLiteral("¿Está seguro de eliminar este cliente?"),
                                           QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    dialogo->setObjectName(QStringLiteral("confirmarEliminacion"));
    // Nothing is sent unless the seller confirms; a screen closed meanwhile also ends here.
    const int respuesta = co_await mostrarDialogo(dialogo);
    if (!self || !self->abierta() || respuesta != QDialog::Accepted)
        co_return;
    try {
        const auto enviada = co_await eliminacion_->enviar(&DataSource::eliminarCliente, id);
        // No reply, or a screen gone during the send, ends quietly.
        if (!enviada || !self || !self->abierta())
            co_return;
        const Json &r = *enviada;
        // After a success the list reloads before the message, so the deleted card is already gone
        // when it shows.
        if (lector::booleano(r, "success")) {
            co_await _cargarClientes();
            if (!self || !self->abierta())
                co_return;
            mostrarExito(QStringLiteral("Cliente eliminado exitosamente"));
        } else {
            mostrarError(textoDeClave(r, "error", QStringLiteral("Error al eliminar")));
        }
    } catch (const std::exception &e) {
        if (!self || !self->abierta())
            co_return;
        QString texto = QStringLiteral("Error: ") + servidor::textoDe(e);
        if (servidor::desenlaceIncierto(e))
            texto += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        mostrarError(texto);
    }
}
