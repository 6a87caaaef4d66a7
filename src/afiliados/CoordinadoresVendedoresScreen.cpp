/*
 * Builds the coordinators-and-vendors screen, plus the helpers that turn its records into card
 * rows, menu entries and form checks. All state lives in the screen's members: the loaded
 * coordinators, the selected one, that coordinator's vendors, and the loading and filter flags.
 * Every change to that state ends in _actualizar, which rebuilds both lists, the narrow drop-down,
 * the inactive toggle and the stacked pages from the state alone. cargarCoordinadores and
 * cargarVendedores fetch through DataSource, and each tags its request with a counter so that only
 * the newest reply is applied. A vendor's menu values come from entradasMenuVendedor and are
 * routed through accionVendedor to the dialog methods, while resizeEvent switches between a
 * side-by-side layout and a stacked one.
 */
#include "afiliados/CoordinadoresVendedoresScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/ListaTarjetas.h"
#include "afiliados/PiezasAfiliados.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "platform/Falla.h"
#include "widgets/Escritura.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using servidor::Json;

namespace afiliados {

namespace {
const QColor azul(0x19, 0x76, 0xD2);
const QColor verde(0x38, 0x8E, 0x3C);
const QColor rojo(0xD3, 0x2F, 0x2F);
const QColor naranja(0xF5, 0x7C, 0x00);
const QColor morado(0x7B, 0x1F, 0xA2);
const QColor gris(0x9E, 0x9E, 0x9E);

// An empty name gets "?" so the avatar never shows blank; otherwise only the first character is
// kept, upper-cased.
QString inicial(const QString &nombre) { return nombre.isEmpty() ? QStringLiteral("?") : nombre.left(1).toUpper(); }

}  // namespace

// Uses the shortest text that reads back as the same double, then marks whole numbers with ".0".
QString textoComision(double valor) {
    QString t = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    // Text in exponent form is left as it is, since appending ".0" after an exponent would change
    // how it reads.
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

// Any text that montos::leerMonto cannot read, empty text included, yields porDefecto rather than
// an error.
double leerOPorDefecto(const QString &texto, double porDefecto) { return montos::leerMonto(texto).value_or(porDefecto); }

std::optional<QString> revisarCoordinador(const QString &nombre, const QString &telefono, double comision) {
    if (nombre.trimmed().isEmpty() || telefono.trimmed().isEmpty())
        return QStringLiteral("Todos los campos son requeridos");
    // Bounds in cents, so 20.001 typed nowhere yet 20.00 always passes.
    const auto c = montos::aCentavos(comision);
    // Both ends are inclusive: a commission of exactly 15 or exactly 20 passes, while anything
    // whose cent count falls outside 1500..2000 is refused.
    if (c < 1500 || c > 2000)
        return QStringLiteral("La comisión debe estar entre 15% y 20%");
    return std::nullopt;
}

// The name and phone are checked before the savings amount, so a form missing both gets only the
// "required" message.
std::optional<QString> revisarVendedor(const QString &nombre, const QString &telefono, bool tieneAhorro,
                                       double montoAhorro) {
    if (nombre.trimmed().isEmpty() || telefono.trimmed().isEmpty())
        return QStringLiteral("Todos los campos son requeridos");
    // The savings amount is checked only when savings is ticked; an unticked form passes whatever
    // amount it holds. A ticked form with 0 or a negative amount is refused.
    if (tieneAhorro && montos::aCentavos(montoAhorro) <= 0)
        return QStringLiteral("Ingresa un monto de ahorro válido");
    return std::nullopt;
}

std::optional<QString> revisarPrestamo(double total, double cuota) {
    const auto t = montos::aCentavos(total), c = montos::aCentavos(cuota);
    // The amounts are compared in cents, so a value that rounds to zero cents counts as not valid.
    if (t <= 0 || c <= 0)
        return QStringLiteral("Ingresa montos válidos");
    // An instalment equal to the total passes. For example, total 1000 with instalment 1000 is
    // accepted, while instalment 1000.01 is refused.
    if (c > t)
        return QStringLiteral("La cuota no puede ser mayor al monto total");
    return std::nullopt;
}

// Traced by case: an active plain vendor gets 8 entries (editar through cambiar_equipo, a divider,
// toggle, eliminar). An active coordinator gets 6, with no team change and no toggle. An inactive
// plain vendor gets only the toggle, labelled "Activar vendedor". An inactive coordinator gets an
// empty list, and that empty list is what hides its menu.
QList<QPair<QString, QString>> entradasMenuVendedor(const VendedorAfiliado &v) {
    // Only the value 1 counts as active or as a coordinator; any other value reads as the
    // opposite.
    const bool activo = v.activo == 1;
    const bool coordinador = v.esCoordinador == 1;
    QList<QPair<QString, QString>> e;
    if (activo) {
        e.append({QStringLiteral("editar"), QStringLiteral("Editar")});
        e.append({QStringLiteral("limite_pago"), QStringLiteral("Límite de Pago")});
        e.append({QStringLiteral("otorgar_prestamo"), QStringLiteral("Otorgar Préstamo")});
        e.append({QStringLiteral("ver_prestamos"), QStringLiteral("Ver Préstamos")});
        if (!coordinador)
            e.append({QStringLiteral("cambiar_equipo"), QStringLiteral("Cambiar Equipo")});
        // The divider is added only in the active branch, and that branch always ends with
        // eliminar, so the divider is never the last entry.
        e.append({QStringLiteral("-"), QString()});
    }
    if (!coordinador)
        e.append({QStringLiteral("toggle_activo"), activo ? QStringLiteral("Inactivar vendedor") : QStringLiteral("Activar vendedor")});
    if (activo)
        e.append({QStringLiteral("eliminar"), QStringLiteral("Eliminar")});
    return e;
}

// With no selection every coordinator is returned. Records are matched by id, so a stale copy of
// the selected coordinator still excludes the reloaded one.
QList<Coordinador> destinosCambioEquipo(const QList<Coordinador> &todos, const std::optional<Coordinador> &seleccionado) {
    QList<Coordinador> out;
    for (const Coordinador &c : todos)
        if (!seleccionado || c.id != seleccionado->id)
            out.append(c);
    return out;
}

QString textoCoordinadorConCupo(const Coordinador &c) {
    // A missing vendor count is shown as 0, e.g. "Ana (0/40)".
    return c.nombre + QStringLiteral(" (") + QString::number(c.totalVendedores.value_or(0)) + QStringLiteral("/40)");
}

// Builds one coordinator card: the name header, a phone line, a commission-and-quota line, and a
// salary line. The selected card gets its header flag set to match.
FilaTarjeta filaCoordinador(const Coordinador &c, bool seleccionado) {
    FilaTarjeta f;
    f.avatar = inicial(c.nombre);
    f.colorAvatar = azul;
    f.seleccionada = seleccionado;
    f.conMenu = true;
    f.cabecera = {Segmento{c.nombre, QColor(0x21, 0x21, 0x21), seleccionado, 1.1}};
    Segmento tel{c.telefono, QColor(0x61, 0x61, 0x61)};
    tel.icono = QStringLiteral("telefono");
    f.lineas.append({{tel}});
    const QString comision = QStringLiteral("Comisión: ") + textoComision(c.porcentajeComision) + QStringLiteral("%");
    const QString cupo = QString::number(c.totalVendedores.value_or(0)) + QStringLiteral("/40 vendedores");
    f.lineas.append({{Segmento{comision, QColor(0x2E, 0x7D, 0x32), false, 0.9, QColor(0xE8, 0xF5, 0xE9)},
                      Segmento{cupo, QColor(0x15, 0x65, 0xC0), false, 0.9, QColor(0xBB, 0xDE, 0xFB)}}});
    const QString salario = QStringLiteral("Salario: ") + formatCurrency(c.salarioBase);
    f.lineas.append({{Segmento{salario, QColor(0x2E, 0x7D, 0x32), false, 0.9, QColor(0xE8, 0xF5, 0xE9)}}});
    // The spoken name joins name, commission, quota and salary; the phone is not part of it.
    f.nombreAccesible = c.nombre + QStringLiteral(", ") + comision + QStringLiteral(", ") + cupo + QStringLiteral(", ") + salario;
    return f;
}

// Builds a vendor card. An inactive vendor gets a grey avatar and name, an INACTIVO badge, a grey
// background, a red bar and half opacity, and the financial lines are left out.
FilaTarjeta filaVendedor(const VendedorAfiliado &v) {
    const bool activo = v.activo == 1;
    FilaTarjeta f;
    f.avatar = inicial(v.nombre);
    f.colorAvatar = activo ? verde : gris;
    // The card offers a menu only when entradasMenuVendedor has entries, so an inactive
    // coordinator's card shows none.
    f.conMenu = !entradasMenuVendedor(v).isEmpty();
    f.cabecera = {Segmento{v.nombre, activo ? QColor(0x21, 0x21, 0x21) : gris, true, 1.05}};
    // Collects the spoken name as the card is built: the name, each badge, and every financial
    // line added through the lambda below.
    QStringList leido{v.nombre};
    if (v.esCoordinador == 1) {
        f.cabecera.append(Segmento{QStringLiteral("Coordinador"), Qt::white, true, 0.8, morado});
        leido << QStringLiteral("Coordinador");
    }
    if (!activo) {
        f.cabecera.append(Segmento{QStringLiteral("INACTIVO"), Qt::white, true, 0.8, rojo});
        leido << QStringLiteral("INACTIVO");
        f.fondo = QColor(0xF5, 0xF5, 0xF5);
        f.barra = rojo;
        f.opacidad = 0.5;
    }
    Segmento tel{v.telefono, QColor(0x61, 0x61, 0x61)};
    tel.icono = QStringLiteral("telefono");
    f.lineas.append({{tel}});
    if (activo) {
        // Appends a single-segment line and also adds its text to the spoken name, so the card and
        // its accessible name stay in step.
        auto linea = [&](const QString &t, const QColor &color, bool negrita = false, const QString &icono = {}) {
            Segmento s{t, color, negrita};
            s.icono = icono;
            f.lineas.append({{s}});
            leido << t;
        };
        if (v.tieneAhorro == 1)
            linea(QStringLiteral("Ahorro: L") + QString::number(v.montoAhorro, 'f', 2) + QStringLiteral("/semana"), naranja);
        linea(QStringLiteral("Límite pago mín: ") + formatCurrency(v.limitePagoMinimo), naranja);
        // The blocked line states the same minimum payment limit that the line above shows.
        if (v.bloqueado == 1)
            linea(QStringLiteral("BLOQUEADO: Pago disponible < ") + formatCurrency(v.limitePagoMinimo), rojo, true,
                  QStringLiteral("anular"));
        linea(QStringLiteral("Saldo Pendiente: ") + formatCurrency(v.saldoActual), verde);
    }
    // The phone line is added outside the lambda, so it is not spoken; e.g. an active vendor with
    // no savings reads "name, Límite pago mín: …, Saldo Pendiente: …".
    f.nombreAccesible = leido.join(QStringLiteral(", "));
    return f;
}

}  // namespace afiliados

using namespace afiliados;

namespace {

QLabel *titulo(const QString &t, QWidget *padre, double escala = 1.15) {
    auto *l = new QLabel(t, padre);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    // The scale multiplies the label's own current point size, so the default 1.15 makes titles
    // 15% larger than the inherited font.
    f.setPointSizeF(f.pointSizeF() * escala);
    l->setFont(f);
    return l;
}

QPushButton *botonNuevo(QWidget *padre, const QString &nombreAccesible) {
    auto *b = new QPushButton(afiliados::icono(QStringLiteral("mas"), Qt::white), QStringLiteral("Nuevo"), padre);
    b->setAccessibleName(nombreAccesible);
    b->setCursor(Qt::PointingHandCursor);
    // The disabled style matters for the vendors' button, which _actualizar disables once the team
    // reaches its cap.
    b->setStyleSheet(QStringLiteral("QPushButton { background: #1976D2; color: white; border: none; border-radius: 6px;"
                                    " padding: 6px 12px; font-weight: bold; }"
                                    "QPushButton:disabled { background: #BDBDBD; }"));
    return b;
}

// Returns the empty-state page and sets `texto` to its message label, so the caller can fill in or
// change the message later. The two stretches keep the icon and text centred vertically.
QWidget *vacio(const QString &icono, QLabel *&texto, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->addStretch();
    auto *i = new QLabel(w);
    i->setPixmap(iconos::pixmap(icono, 56, QColor(0xBD, 0xBD, 0xBD)));
    v->addWidget(i, 0, Qt::AlignHCenter);
    texto = new QLabel(w);
    texto->setTextFormat(Qt::PlainText);
    texto->setObjectName(QStringLiteral("textoVacio"));
    texto->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    v->addWidget(texto, 0, Qt::AlignHCenter);
    v->addStretch();
    return w;
}

// A labelled input of a dialog: the label is its buddy and its accessible name.


}  // namespace

CoordinadoresVendedoresScreen::CoordinadoresVendedoresScreen(QWidget *parent) : Pantalla(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Gestión de Coordinadores y Vendedores"), this));
    auto *cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    cuerpo->setStyleSheet(QStringLiteral("#cuerpo { background: #F5F7FA; }"));
    // Kept as a member so _actualizarDisposicion can flip its direction between side by side and
    // stacked.
    cuerpo_ = new QBoxLayout(QBoxLayout::LeftToRight, cuerpo);
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    cuerpo_->setSpacing(0);
    col->addWidget(cuerpo, 1);
    // One change of coordinators or vendors at a time: while it runs, the
    // lists, the pickers and every button that would start one again wait.
    escritura_ = new Escritura(this);
    escritura_->bloquear({cuerpo});

    // Coordinators panel (wide layout).
    panelCoordinadores_ = new QWidget(cuerpo);
    auto *pc = new QVBoxLayout(panelCoordinadores_);
    pc->setContentsMargins(12, 12, 12, 12);
    auto *cabC = new QHBoxLayout;
    cabC->addWidget(titulo(QStringLiteral("Coordinadores"), panelCoordinadores_), 1);
    auto *actualizarC = botonActualizar(panelCoordinadores_, QStringLiteral("Actualizar coordinadores"));
    connect(actualizarC, &QToolButton::clicked, this, [this] { cargarCoordinadores(); });
    cabC->addWidget(actualizarC);
    auto *nuevoC = botonNuevo(panelCoordinadores_, QStringLiteral("Nuevo coordinador"));
    connect(nuevoC, &QPushButton::clicked, this, [this] { mostrarDialogoCoordinador(); });
    cabC->addWidget(nuevoC);
    pc->addLayout(cabC);
    pilaCoordinadores_ = new QStackedWidget(panelCoordinadores_);
    // The page order is relied on by _actualizar: 0 is the progress indicator, 1 is the empty
    // message, 2 is the list.
    pilaCoordinadores_->addWidget(centrado(new Progreso(pilaCoordinadores_), pilaCoordinadores_));
    QLabel *textoVacioC = nullptr;
    pilaCoordinadores_->addWidget(vacio(QStringLiteral("personas"), textoVacioC, pilaCoordinadores_));
    textoVacioC->setText(QStringLiteral("No hay coordinadores registrados"));
    listaCoordinadores_ = new ListaTarjetas(QStringLiteral("Lista de coordinadores"), pilaCoordinadores_);
    pilaCoordinadores_->addWidget(listaCoordinadores_);
    pc->addWidget(pilaCoordinadores_, 1);
    // Row indices match coordinadores_ because _actualizar builds the rows in that list's order.
    connect(listaCoordinadores_, &ListaTarjetas::activada, this,
            [this](int fila) { seleccionarCoordinador(coordinadores_.at(fila)); });
    connect(listaCoordinadores_, &ListaTarjetas::menuPedido, this, &CoordinadoresVendedoresScreen::_menuCoordinador);

    // Narrow layout's top block.
    bloqueEstrecho_ = new QWidget(cuerpo);
    auto *be = new QVBoxLayout(bloqueEstrecho_);
    be->setContentsMargins(12, 8, 12, 8);
    auto *cabE = new QHBoxLayout;
    cabE->addWidget(titulo(QStringLiteral("Coordinador"), bloqueEstrecho_), 1);
    auto *agregar = new QToolButton(bloqueEstrecho_);
    agregar->setIcon(afiliados::icono(QStringLiteral("mas"), QColor(0x19, 0x76, 0xD2)));
    agregar->setAccessibleName(QStringLiteral("Nuevo coordinador"));
    agregar->setToolTip(QStringLiteral("Nuevo coordinador"));
    agregar->setAutoRaise(true);
    connect(agregar, &QToolButton::clicked, this, [this] { mostrarDialogoCoordinador(); });
    cabE->addWidget(agregar);
    be->addLayout(cabE);
    comboCoordinador_ = new QComboBox(bloqueEstrecho_);
    comboCoordinador_->setAccessibleName(QStringLiteral("Coordinador"));
    be->addWidget(comboCoordinador_);
    // activated fires only on a user choice, so the clear and setCurrentIndex calls in _actualizar
    // never start a new selection from here.
    connect(comboCoordinador_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < coordinadores_.size())
            seleccionarCoordinador(coordinadores_.at(i));
    });

    // Its size is set in _actualizarDisposicion, where it becomes a 1-pixel column or row.
    divisor_ = new QFrame(cuerpo);
    divisor_->setStyleSheet(QStringLiteral("background: #E0E0E0;"));

    // Vendors panel (both layouts).
    auto *panelV = new QWidget(cuerpo);
    auto *pv = new QVBoxLayout(panelV);
    pv->setContentsMargins(12, 12, 12, 12);
    auto *cabV = new QHBoxLayout;
    auto *titulosV = new QVBoxLayout;
    titulosV->addWidget(titulo(QStringLiteral("Vendedores Afiliados"), panelV));
    subtituloVendedores_ = new QLabel(panelV);
    subtituloVendedores_->setTextFormat(Qt::PlainText);
    subtituloVendedores_->setStyleSheet(QStringLiteral("color: #616161;"));
    titulosV->addWidget(subtituloVendedores_);
    cabV->addLayout(titulosV, 1);
    // Its text, icon and colour are set in _actualizar from the filter flag and the inactive
    // count.
    interruptorInactivos_ = new QPushButton(panelV);
    interruptorInactivos_->setFlat(true);
    interruptorInactivos_->setCursor(Qt::PointingHandCursor);
    connect(interruptorInactivos_, &QPushButton::clicked, this, &CoordinadoresVendedoresScreen::alternarInactivos);
    cabV->addWidget(interruptorInactivos_);
    auto *actualizarV = botonActualizar(panelV, QStringLiteral("Actualizar vendedores"));
    connect(actualizarV, &QToolButton::clicked, this, [this] { cargarVendedores(); });
    cabV->addWidget(actualizarV);
    nuevoVendedor_ = botonNuevo(panelV, QStringLiteral("Nuevo vendedor"));
    connect(nuevoVendedor_, &QPushButton::clicked, this, [this] { mostrarDialogoVendedor(); });
    cabV->addWidget(nuevoVendedor_);
    pv->addLayout(cabV);
    pilaVendedores_ = new QStackedWidget(panelV);
    // Vendor pages, in the order _actualizar expects: 0 is the "select a coordinator" prompt, 1 is
    // progress, 2 is the empty message, 3 is the list.
    textoVendedores_ = new QLabel(QStringLiteral("Selecciona un coordinador"), pilaVendedores_);
    textoVendedores_->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
    pilaVendedores_->addWidget(centrado(textoVendedores_, pilaVendedores_));
    pilaVendedores_->addWidget(centrado(new Progreso(pilaVendedores_), pilaVendedores_));
    pilaVendedores_->addWidget(vacio(QStringLiteral("personas"), vacioVendedores_, pilaVendedores_));
    listaVendedores_ = new ListaTarjetas(QStringLiteral("Lista de vendedores"), pilaVendedores_);
    pilaVendedores_->addWidget(listaVendedores_);
    pv->addWidget(pilaVendedores_, 1);
    connect(listaVendedores_, &ListaTarjetas::menuPedido, this, &CoordinadoresVendedoresScreen::_menuVendedor);
    // Tapping a vendor card opens the same menu as a menu request, placed at the row's centre.
    // That point is mapped to global coordinates because QMenu::popup takes a screen position.
    connect(listaVendedores_, &ListaTarjetas::activada, this, [this](int fila) {
        const QRect r = listaVendedores_->visualRect(listaVendedores_->model()->index(fila, 0));
        _menuVendedor(fila, listaVendedores_->viewport()->mapToGlobal(r.center()));
    });

    // Neither panel holds the window wide: it must be able to narrow down to
    // the layout for small widths.
    for (QWidget *w : {panelCoordinadores_, panelV})
        w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Both layouts' widgets are always in the box; _actualizarDisposicion only hides one of them.
    // In the wide layout the panels share the width 2:3.
    cuerpo_->addWidget(panelCoordinadores_, 2);
    cuerpo_->addWidget(bloqueEstrecho_);
    cuerpo_->addWidget(divisor_);
    cuerpo_->addWidget(panelV, 3);
    // Sets the initial layout and pages before any load; with no coordinators yet, the empty
    // message shows until the first show starts cargarCoordinadores.
    _actualizarDisposicion();
    _actualizar();
}

// The first fetch waits until the screen is first shown, not until it is built.
void CoordinadoresVendedoresScreen::alMostrarPrimeraVez() { cargarCoordinadores(); }

void CoordinadoresVendedoresScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _actualizarDisposicion();
}

void CoordinadoresVendedoresScreen::_actualizarDisposicion() {
    // 600 pixels and below count as narrow: at 600 the panels stack, at 601 they sit side by side.
    const bool estrecha = width() <= 600;
    estrecha_ = estrecha;
    cuerpo_->setDirection(estrecha ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    panelCoordinadores_->setVisible(!estrecha);
    bloqueEstrecho_->setVisible(estrecha);
    // A thin line across (narrow) or down (wide) between the panels.
    divisor_->setMinimumSize(estrecha ? 0 : 1, estrecha ? 1 : 0);
    divisor_->setMaximumSize(estrecha ? QWIDGETSIZE_MAX : 1, estrecha ? 1 : QWIDGETSIZE_MAX);
}

// Inactive vendors are hidden by default. Any activo value other than 1 counts as inactive, which
// matches the inactive count in _actualizar.
QList<VendedorAfiliado> CoordinadoresVendedoresScreen::vendedoresFiltrados() const {
    if (mostrarInactivos_)
        return vendedores_;
    QList<VendedorAfiliado> out;
    for (const VendedorAfiliado &v : vendedores_)
        if (v.activo == 1)
            out.append(v);
    return out;
}

// Rebuilds every visible part from the members alone, so it can be called after any change and in
// any order. The selection is compared by id because seleccionado_ is a separate copy of the
// record.
void CoordinadoresVendedoresScreen::_actualizar() {
    // Coordinators.
    pilaCoordinadores_->setCurrentIndex(cargandoCoordinadores_ ? 0 : coordinadores_.isEmpty() ? 1 : 2);
    QList<FilaTarjeta> filasC;
    for (const Coordinador &c : coordinadores_)
        filasC.append(filaCoordinador(c, seleccionado_ && seleccionado_->id == c.id));
    listaCoordinadores_->setFilas(std::move(filasC));
    // The drop-down is refilled each time. If the selected id is not among the loaded
    // coordinators, the index stays -1 and the box shows nothing.
    comboCoordinador_->clear();
    int actual = -1;
    for (int i = 0; i < coordinadores_.size(); ++i) {
        comboCoordinador_->addItem(textoCoordinadorConCupo(coordinadores_[i]));
        if (seleccionado_ && seleccionado_->id == coordinadores_[i].id)
            actual = i;
    }
    comboCoordinador_->setCurrentIndex(actual);
    comboCoordinador_->setVisible(seleccionado_.has_value());

    // Vendors.
    subtituloVendedores_->setText(seleccionado_ ? QStringLiteral("Coordinador: ") + seleccionado_->nombre : QString());
    subtituloVendedores_->setVisible(seleccionado_.has_value());
    // Counts inactive vendors over the whole loaded team, not the filtered list, so the toggle can
    // offer "Ver inactivos (3)" while they are hidden.
    int inactivos = 0;
    for (const VendedorAfiliado &v : vendedores_)
        if (v.activo != 1)
            ++inactivos;
    const QString textoInterruptor = mostrarInactivos_ ? QStringLiteral("Ocultar inactivos")
        : inactivos == 0                                ? QStringLiteral("Ver inactivos")
                                                        : QStringLiteral("Ver inactivos (%1)").arg(inactivos);
    interruptorInactivos_->setText(textoInterruptor);
    interruptorInactivos_->setAccessibleName(textoInterruptor);
    interruptorInactivos_->setIcon(iconos::icono(mostrarInactivos_ ? QStringLiteral("ojo-tachado") : QStringLiteral("ojo"),
                                                 mostrarInactivos_ ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x61, 0x61, 0x61)));
    interruptorInactivos_->setStyleSheet(mostrarInactivos_ ? QStringLiteral("color: #D32F2F;") : QString());
    // Uses the selected coordinator's own count from the last coordinator load, not the number of
    // loaded vendors. With 39 the button is enabled; at 40, or with no selection, it is disabled.
    nuevoVendedor_->setEnabled(seleccionado_ && seleccionado_->totalVendedores.value_or(0) < maximoVendedores);
    // Kept as a member because a vendor menu's row index refers to this filtered list, not to
    // vendedores_.
    mostrados_ = vendedoresFiltrados();
    // Order of precedence: no selection shows the prompt even while loading, and loading shows
    // progress even if old rows exist.
    if (!seleccionado_) {
        pilaVendedores_->setCurrentIndex(0);
    } else if (cargandoVendedores_) {
        pilaVendedores_->setCurrentIndex(1);
    } else if (mostrados_.isEmpty()) {
        vacioVendedores_->setText(mostrarInactivos_ ? QStringLiteral("No hay vendedores inactivos")
                                                    : QStringLiteral("No hay vendedores activos"));
        pilaVendedores_->setCurrentIndex(2);
    } else {
        pilaVendedores_->setCurrentIndex(3);
    }
    QList<FilaTarjeta> filasV;
    for (const VendedorAfiliado &v : mostrados_)
        filasV.append(filaVendedor(v));
    listaVendedores_->setFilas(std::move(filasV));
}

// Only flips the local filter; no reload is needed, since vendor loads already include inactive
// vendors.
void CoordinadoresVendedoresScreen::alternarInactivos() {
    mostrarInactivos_ = !mostrarInactivos_;
    _actualizar();
}

// Each call takes a new number. If a second load starts before the first replies (n=1, then n=2),
// the first reply finds the counter at 2 and is dropped, and the loading flag stays set until
// reply 2 arrives. The QPointer check stops a reply from touching a screen that was destroyed
// during the wait.
QCoro::Task<> CoordinadoresVendedoresScreen::cargarCoordinadores() {
    const quint64 n = ++cargaCoordinadores_;
    cargandoCoordinadores_ = true;
    _actualizar();
    QPointer<CoordinadoresVendedoresScreen> self(this);
    auto r = co_await DataSource::listarCoordinadores();
    if (!self || n != cargaCoordinadores_)
        co_return;
    bool cargarEquipo = false;
    if (r.exito()) {
        coordinadores_ = r.datos;
        // The selection is replaced by the reloaded record with the same id; if that id is gone,
        // the old copy stays selected.
        if (seleccionado_) {
            // The selection follows the reloaded record, so the counts read fresh.
            for (const Coordinador &c : coordinadores_)
                if (c.id == seleccionado_->id)
                    seleccionado_ = c;
        } else if (!coordinadores_.isEmpty()) {
            // Only when nothing was selected does the first coordinator get picked; its team is
            // loaded after the flags and pages are updated.
            seleccionado_ = coordinadores_.first();
            cargarEquipo = true;
        }
    } else {
        // On failure the previous coordinators and selection are kept, and only the error is
        // shown.
        mostrarError(textoRespuesta(r.mapa, "error", QStringLiteral("Error al cargar coordinadores")));
    }
    cargandoCoordinadores_ = false;
    _actualizar();
    // Started without being awaited, so this load finishes as soon as the coordinators are
    // applied.
    if (cargarEquipo)
        cargarVendedores();
}

QCoro::Task<> CoordinadoresVendedoresScreen::cargarVendedores() {
    if (!seleccionado_)
        co_return;
    const quint64 n = ++cargaVendedores_;
    // The id is captured before the wait. A selection change meanwhile starts a newer load, and
    // that bumps the counter so this reply is dropped.
    const qint64 id = seleccionado_->id;
    cargandoVendedores_ = true;
    _actualizar();
    QPointer<CoordinadoresVendedoresScreen> self(this);
    // Always asks for inactive vendors too, so the filter can work locally.
    auto r = co_await DataSource::listarVendedoresPorCoordinador(id, true);
    if (!self || n != cargaVendedores_)
        co_return;
    if (r.exito())
        vendedores_ = r.datos;
    else
        mostrarError(textoRespuesta(r.mapa, "error", QStringLiteral("Error al cargar vendedores")));
    cargandoVendedores_ = false;
    _actualizar();
}

void CoordinadoresVendedoresScreen::seleccionarCoordinador(const Coordinador &c) {
    // Another team: what belonged to the former one goes before the load.
    if (!seleccionado_ || seleccionado_->id != c.id)
        vendedores_.clear();
    seleccionado_ = c;
    _actualizar();
    cargarVendedores();
}

// Both tasks are created before either is awaited, so the two requests run at the same time. The
// vendor load uses the selection as it is at this moment, before the coordinator reply can change
// it.
QCoro::Task<> CoordinadoresVendedoresScreen::_recargarAmbos() {
    auto coordinadores = cargarCoordinadores();
    auto vendedores = cargarVendedores();
    co_await std::move(coordinadores);
    co_await std::move(vendedores);
}

// Out-of-range rows are ignored. The coordinator is copied by value so the actions still work if a
// reload replaces coordinadores_ while the menu is open.
void CoordinadoresVendedoresScreen::_menuCoordinador(int fila, const QPoint &donde) {
    if (fila < 0 || fila >= coordinadores_.size())
        return;
    const Coordinador c = coordinadores_.at(fila);
    auto *menu = new QMenu(this);
    // popup does not block, so the menu deletes itself once closed rather than being freed here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Editar"), this, [this, c] { mostrarDialogoCoordinador(c); });
    auto *eliminar = menu->addAction(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)), QStringLiteral("Eliminar"));
    connect(eliminar, &QAction::triggered, this, [this, c] { confirmarEliminarCoordinador(c); });
    menu->popup(donde);
}

// The row index refers to mostrados_, the filtered list the cards were built from; the vendor is
// copied for the same reason as in _menuCoordinador.
void CoordinadoresVendedoresScreen::_menuVendedor(int fila, const QPoint &donde) {
    if (fila < 0 || fila >= mostrados_.size())
        return;
    const VendedorAfiliado v = mostrados_.at(fila);
    const auto entradas = entradasMenuVendedor(v);
    if (entradas.isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuVendedor"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &[valor, etiqueta] : entradas) {
        // The "-" value marks a divider; every other entry becomes an action that carries its
        // value and passes it to accionVendedor.
        if (valor == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(etiqueta);
        a->setData(valor);
        connect(a, &QAction::triggered, this, [this, valor, v] { accionVendedor(valor, v); });
    }
    menu->popup(donde);
}

// Values not listed here do nothing. The tasks started by the dialog methods are not awaited here.
void CoordinadoresVendedoresScreen::accionVendedor(const QString &valor, const VendedorAfiliado &v) {
    if (valor == QLatin1String("editar"))
        mostrarDialogoVendedor(v);
    else if (valor == QLatin1String("limite_pago"))
        mostrarDialogoLimitePago(v);
    else if (valor == QLatin1String("otorgar_prestamo"))
        mostrarDialogoOtorgarPrestamo(v);
    else if (valor == QLatin1String("ver_prestamos"))
        verPrestamosPorVendedor(v);
    else if (valor == QLatin1String("cambiar_equipo"))
        mostrarDialogoCambiarEquipo(v);
    else if (valor == QLatin1String("toggle_activo"))
        confirmarToggleActivo(v);
    else if (valor == QLatin1String("eliminar"))
        confirmarEliminarVendedor(v);
}
