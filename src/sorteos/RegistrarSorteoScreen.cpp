/*
 * A screen with two tabs for the lottery draws. Registrar picks a date, a draw and the winning
 * number, asks the server for the winners, registers the result and runs the draw's closing.
 * Historial lists registered draws in a date window, with search, revert and reprint. The form
 * lives in a few fields (_sorteoSeleccionado, _premiosCalculados, _calculando, _sorteoRegistrado)
 * that _actualizarEstado turns into enabled, visible and labelled widgets, so each handler changes
 * them and then calls it. Every awaited call keeps a QPointer to the screen and stops when the
 * screen is gone, and history loads count turns so that only the newest one is shown.
 */
#include "sorteos/RegistrarSorteoScreen.h"
#include "widgets/CampoEtiquetado.h"

#include "platform/ImpresionPdf.h"
#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "sorteos/DataSourceSorteos.h"
#include "sorteos/PiezasSorteos.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;
using namespace piezasSorteos;

namespace {

const QColor kVerde(0x2E, 0x7D, 0x32);
// The background of both tab pages and of the history list.
const char *const kFondo = "#F5F6FA";

// Missing or null gives porDefecto. A string comes out without quotes; any other JSON value comes
// out as its dump, e.g. 42 becomes "42".
QString textoDe(const Json &r, const char *clave, const QString &porDefecto) {
    const auto it = r.find(clave);
    if (it == r.end() || it->is_null())
        return porDefecto;
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

QLabel *titulo(const QString &texto, QWidget *padre, double puntos = 13) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    // puntos is pasted in through arg, so the default 13 gives "font-size: 13pt".
    l->setStyleSheet(QStringLiteral("font-size: %1pt; font-weight: bold; color: #212121;").arg(puntos));
    return l;
}

QLabel *gris(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #757575;"));
    l->setWordWrap(true);
    return l;
}

// A labelled input: the label above it and its name for assistive technology.
QWidget *campo(const QString &etiqueta, QWidget *entrada, QWidget *padre) {
    return campoEtiquetado(etiqueta, entrada, padre,
                           {QStringLiteral("color: #616161; font-weight: bold;"), 38, 4});
}

// Set on the whole screen at construction, so every line edit and combo box in both tabs picks it
// up; the button rules reach only buttons named "selectorFecha".
const char *const kEstiloEntrada =
    "QLineEdit, QComboBox, QPushButton#selectorFecha { border: 1px solid #BDBDBD; border-radius: 6px; "
    "padding: 6px 8px; background: white; text-align: left; }"
    "QLineEdit:disabled, QComboBox:disabled, QPushButton#selectorFecha:disabled { background: #EEEEEE; color: #9E9E9E; }";

// Made with no text: _actualizarEstado or _actualizarHistorial writes the date on it.
QPushButton *selectorFecha(QWidget *padre) {
    auto *b = new QPushButton(padre);
    b->setObjectName(QStringLiteral("selectorFecha"));
    b->setIcon(iconos::icono(QStringLiteral("calendario"), QColor(0x15, 0x65, 0xC0)));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A dialog that a click beside it or Escape cannot close.
class DialogoEspera : public QDialog {
public:
    explicit DialogoEspera(QWidget *padre) : QDialog(padre) {
        setObjectName(QStringLiteral("esperaReimpresion"));
        setWindowTitle(QStringLiteral("Cargando"));
        auto *col = new QVBoxLayout(this);
        auto *anillo = new Progreso(this, QColor(0x15, 0x65, 0xC0), 36);
        anillo->setAccessibleName(QStringLiteral("Cargando"));
        col->addWidget(anillo, 0, Qt::AlignCenter);
    }
    // reject is what Escape and the close button reach, so overriding it with nothing keeps the
    // dialog up until terminar.
    void reject() override {}
    // Goes round the empty reject by calling done directly; with WA_DeleteOnClose set by its
    // opener, this also closes and deletes it.
    void terminar() { QDialog::done(QDialog::Accepted); }
};

}  // namespace

// Widths above 1200 are escritorio, 801 to 1200 tableta, and 800 or less movil; e.g. 1200 gives
// tableta and 800 gives movil.
RegistrarSorteoScreen::Disposicion RegistrarSorteoScreen::disposicionPara(int ancho) {
    if (ancho > 1200)
        return Disposicion::escritorio;
    if (ancho > 800)
        return Disposicion::tableta;
    return Disposicion::movil;
}

RegistrarSorteoScreen::RegistrarSorteoScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("RegistrarSorteoScreen"));
    // The draw date and the history window come from one reading of the clock, so they agree.
    const QDateTime ahora = reloj::ahora();
    _fechaSeleccionada = ahora;
    // 2592000 seconds is 30 days, so the history opens on the last 30 days up to now.
    _fechaDesde = ahora.addSecs(-2592000);
    _fechaHasta = ahora;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Gestión de Sorteos"), this);
    accionNuevo_ = barra->agregarAccion(QString(), QStringLiteral("Nuevo Sorteo"));
    accionNuevo_->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    accionNuevo_->setObjectName(QStringLiteral("accionNuevoSorteo"));
    // Does the same as the form's "Nuevo Sorteo" button; _actualizarEstado shows it only after a
    // registration and only on the first tab.
    connect(accionNuevo_, &QToolButton::clicked, this, [this] { _limpiarFormulario(); });
    col->addWidget(barra);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pestanasSorteo"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(_buildRegistrarTab(), iconos::icono(QStringLiteral("trofeo"), kVerde), QStringLiteral("Registrar"));
    // The history must stay the second tab: the handler below tests index 1 to load it.
    tabs_->addTab(_buildHistorialTab(), iconos::icono(QStringLiteral("lista"), kVerde), QStringLiteral("Historial"));
    tabs_->setAccessibleName(QStringLiteral("Gestión de Sorteos"));
    // The history loads each time its tab becomes the selected one.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            _cargarHistorialSorteos();
        // Run on every switch because accionNuevo_ is shown only while tab 0 is current.
        _actualizarEstado();
    });
    col->addWidget(tabs_, 1);
    setStyleSheet(QLatin1String(kEstiloEntrada));
    // While the registration runs nothing of the form it was sent from
    // changes, and neither it nor the closing start again.
    registro_ = new Escritura(this);
    registro_->clave(QStringLiteral("sorteos/registrar"))
        .bloquear({botonRegistrar_, botonCalcular_, botonFecha_, comboSorteo_, _numeroGanadorController,
                   _numeroExtraController, botonCierre_, botonNuevo_, accionNuevo_})
        .recargar(recargaDe(this, &RegistrarSorteoScreen::_cargarHistorialSorteos));
    movimiento_ = new Escritura(this);
    // While the closing's booking is out, only the closing and register buttons are locked.
    movimiento_->clave(QStringLiteral("sorteos/cierre/movimiento")).bloquear({botonCierre_, botonRegistrar_});
    reversion_ = new Escritura(this);
    // A revert reloads the history through the same loader as a registration.
    reversion_->clave(QStringLiteral("sorteos/revertir")).recargar(recargaDe(this, &RegistrarSorteoScreen::_cargarHistorialSorteos));
    // First paint: the form's date and buttons, then the date buttons and the empty history page.
    _actualizarEstado();
    _actualizarHistorial();
}

QWidget *RegistrarSorteoScreen::_buildRegistrarTab() {
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *fondo = new QWidget(area);
    fondo->setObjectName(QStringLiteral("fondoRegistrar"));
    fondo->setStyleSheet(QStringLiteral("#fondoRegistrar { background: %1; }").arg(QLatin1String(kFondo)));
    auto *centrado = new QHBoxLayout(fondo);
    centrado->setContentsMargins(16, 16, 16, 16);
    auto *contenido = new QWidget(fondo);
    // Caps the content at 1400 wide so the cards do not stretch across very wide windows.
    contenido->setMaximumWidth(1400);
    centrado->addWidget(contenido, 1);
    auto *pila = new QVBoxLayout(contenido);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(16);
    pila->addWidget(_buildSuccessCard());
    // Its direction and stretches change with the width in _aplicarDisposicion; it starts side by
    // side.
    columnas_ = new QBoxLayout(QBoxLayout::LeftToRight);
    columnas_->setSpacing(16);
    formulario_ = _buildFormulario();
    resultados_ = _buildResultados();
    columnas_->addWidget(formulario_, 1, Qt::AlignTop);
    // Stretch 1 against 2 gives the form a third of the row and the results two thirds.
    columnas_->addWidget(resultados_, 2, Qt::AlignTop);
    pila->addLayout(columnas_);
    // The trailing stretch keeps the cards at the top when the page is taller than its content.
    pila->addStretch(1);
    area->setWidget(fondo);
    return area;
}

QWidget *RegistrarSorteoScreen::_buildSuccessCard() {
    auto *t = new QFrame(this);
    t->setObjectName(QStringLiteral("tarjetaExito"));
    t->setStyleSheet(QStringLiteral("#tarjetaExito { background: #E8F5E9; border: 1px solid #81C784; border-radius: 10px; }"));
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(16, 12, 16, 12);
    auto *icono = new QLabel(t);
    icono->setPixmap(iconos::pixmap(QStringLiteral("medalla"), 36, kVerde));
    auto *textos = new QVBoxLayout;
    auto *tt = titulo(QStringLiteral("Sorteo Registrado Exitosamente"), t);
    tt->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #2E7D32;"));
    lineaExito_ = new QLabel(t);
    lineaExito_->setTextFormat(Qt::PlainText);
    lineaExito_->setObjectName(QStringLiteral("lineaExito"));
    textos->addWidget(tt);
    textos->addWidget(lineaExito_);
    fila->addWidget(icono);
    fila->addLayout(textos, 1);
    // Kept so _actualizarEstado can show it only after a registration.
    tarjetaExito_ = t;
    return t;
}

QWidget *RegistrarSorteoScreen::_buildFormulario() {
    QFrame *t = tarjeta(this, QStringLiteral("formularioSorteo"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(18, 16, 18, 18);
    col->setSpacing(12);
    col->addWidget(titulo(QStringLiteral("Configurar Sorteo"), t));

    botonFecha_ = selectorFecha(t);
    connect(botonFecha_, &QPushButton::clicked, this, [this] { _seleccionarFecha(); });
    col->addWidget(campo(QStringLiteral("Fecha del Sorteo"), botonFecha_, t));

    comboSorteo_ = new QComboBox(t);
    comboSorteo_->setObjectName(QStringLiteral("comboSorteo"));
    comboSorteo_->setPlaceholderText(QStringLiteral("Selecciona un sorteo"));
    // The combo rows follow sorteosRegistrables() in order, and the activated handler indexes the
    // same list with the row number, so the two must stay aligned.
    for (const SorteoConfig &s : sorteosRegistrables())
        comboSorteo_->addItem(s.nombre + QStringLiteral(" - ") + s.hora);
    // Index -1 leaves nothing chosen and shows the placeholder.
    comboSorteo_->setCurrentIndex(-1);
    // activated fires only on a user's choice, not on setCurrentIndex, so resetting the combo in
    // _limpiarFormulario does not come back here.
    connect(comboSorteo_, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= sorteosRegistrables().size())
            return;
        const SorteoConfig elegido = sorteosRegistrables().at(i);
        // Picking the same draw again keeps the preview; only a different configuration, by
        // SorteoConfig's ==, drops it.
        const bool cambia = !_sorteoSeleccionado || !(*_sorteoSeleccionado == elegido);
        _sorteoSeleccionado = elegido;
        if (cambia)
            _olvidarPreview();
        _actualizarEstado();
    });
    col->addWidget(campo(QStringLiteral("Seleccionar Sorteo"), comboSorteo_, t));

    _numeroGanadorController = new QLineEdit(t);
    _numeroGanadorController->setObjectName(QStringLiteral("numeroGanador"));
    _numeroGanadorController->setPlaceholderText(QStringLiteral("Ej: 55"));
    // Two characters at most; the input-method hint does not stop letters from a keyboard, so
    // leerEntero and the 0 to 99 check still decide.
    _numeroGanadorController->setMaxLength(2);
    _numeroGanadorController->setInputMethodHints(Qt::ImhDigitsOnly);
    // Another number is another preview: the winners shown and the right to register go.
    connect(_numeroGanadorController, &QLineEdit::textChanged, this, [this] {
        _olvidarPreview();
        _actualizarEstado();
    });
    col->addWidget(campo(QStringLiteral("Número Ganador"), _numeroGanadorController, t));

    _numeroExtraController = new QLineEdit(t);
    _numeroExtraController->setObjectName(QStringLiteral("numeroExtra"));
    _numeroExtraController->setPlaceholderText(QStringLiteral("Ej: +1"));
    // Three characters leave room for a sign, e.g. "+1" or "-12".
    _numeroExtraController->setMaxLength(3);
    _numeroExtraController->setInputMethodHints(Qt::ImhDigitsOnly);
    // The extra number only counts toward a complete form; changing it keeps the winners already
    // calculated.
    connect(_numeroExtraController, &QLineEdit::textChanged, this, [this] { _actualizarEstado(); });
    col->addWidget(campo(QStringLiteral("Número extra"), _numeroExtraController, t));

    botonCalcular_ = botonLleno(QStringLiteral("Calcular Premios"), "#1976D2", t);
    botonCalcular_->setObjectName(QStringLiteral("calcularPremios"));
    botonCalcular_->setIcon(iconos::icono(QStringLiteral("calculadora"), Qt::white));
    connect(botonCalcular_, &QPushButton::clicked, this, [this] { calcularPremios(); });
    // Its text comes from _actualizarEstado, which counts the winners found.
    botonRegistrar_ = botonLleno(QString(), "#388E3C", t);
    botonRegistrar_->setObjectName(QStringLiteral("registrarSorteo"));
    connect(botonRegistrar_, &QPushButton::clicked, this, [this] { confirmarSorteo(); });
    botonNuevo_ = botonLleno(QStringLiteral("Nuevo Sorteo"), "#F57C00", t);
    botonNuevo_->setObjectName(QStringLiteral("nuevoSorteo"));
    connect(botonNuevo_, &QPushButton::clicked, this, [this] { _limpiarFormulario(); });
    col->addSpacing(4);
    col->addWidget(botonCalcular_);
    col->addWidget(botonRegistrar_);
    col->addWidget(botonNuevo_);
    return t;
}

QWidget *RegistrarSorteoScreen::_buildResultados() {
    QFrame *t = tarjeta(this, QStringLiteral("resultadosSorteo"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(18, 16, 18, 18);
    col->setSpacing(12);
    auto *cab = new QHBoxLayout;
    cab->addWidget(titulo(QStringLiteral("Ganadores Encontrados"), t), 1);
    pildoraGanadores_ = pildora(QString(), QColor(0x38, 0x8E, 0x3C), t);
    pildoraGanadores_->setObjectName(QStringLiteral("pildoraGanadores"));
    cab->addWidget(pildoraGanadores_);
    col->addLayout(cab);

    cajaTotal_ = new QFrame(t);
    cajaTotal_->setObjectName(QStringLiteral("cajaTotal"));
    cajaTotal_->setStyleSheet(QStringLiteral("#cajaTotal { background: #E8F5E9; border-radius: 8px; }"));
    auto *ft = new QHBoxLayout(cajaTotal_);
    ft->setContentsMargins(14, 10, 14, 10);
    ft->addWidget(new QLabel(QStringLiteral("Total en Premios:"), cajaTotal_), 1);
    totalPremios_ = new QLabel(cajaTotal_);
    totalPremios_->setObjectName(QStringLiteral("totalPremios"));
    totalPremios_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: #2E7D32;"));
    ft->addWidget(totalPremios_);
    col->addWidget(cajaTotal_);

    listaGanadores_ = new QWidget(t);
    columnaGanadores_ = new QVBoxLayout(listaGanadores_);
    columnaGanadores_->setContentsMargins(0, 0, 0, 0);
    columnaGanadores_->setSpacing(8);
    col->addWidget(listaGanadores_);

    sinResultados_ = new QWidget(t);
    sinResultados_->setObjectName(QStringLiteral("sinResultados"));
    auto *sc = new QVBoxLayout(sinResultados_);
    sc->setContentsMargins(0, 24, 0, 24);
    auto *icono = new QLabel(sinResultados_);
    icono->setPixmap(iconos::pixmap(QStringLiteral("buscar"), 64, QColor(0xBD, 0xBD, 0xBD)));
    icono->setAlignment(Qt::AlignCenter);
    auto *st = titulo(QStringLiteral("Sin resultados"), sinResultados_, 12);
    st->setAlignment(Qt::AlignCenter);
    auto *sd = gris(QStringLiteral("Selecciona un sorteo y número ganador para ver los resultados"), sinResultados_);
    sd->setAlignment(Qt::AlignCenter);
    sc->addWidget(icono);
    sc->addWidget(st);
    sc->addWidget(sd);
    col->addWidget(sinResultados_);

    botonCierre_ = botonLleno(QStringLiteral("Realizar cierre de sorteo"), "#6A1B9A", t);
    botonCierre_->setObjectName(QStringLiteral("realizarCierre"));
    // A fixed width keeps the closing button narrow and centred in every layout.
    botonCierre_->setFixedWidth(220);
    connect(botonCierre_, &QPushButton::clicked, this, [this] { realizarCierre(); });
    col->addWidget(botonCierre_, 0, Qt::AlignCenter);
    return t;
}

QWidget *RegistrarSorteoScreen::_buildGanadorCard(const Ganador &g, QWidget *padre) {
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjetaGanador"));
    t->setStyleSheet(QStringLiteral("#tarjetaGanador { background: #FAFAFA; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(4);
    auto *fila = new QHBoxLayout;
    // The number is padded to two digits, so 5 shows as "05"; a radius of half its 44 size makes
    // the label a circle.
    auto *disco = new QLabel(QString::number(g.numeroJugado).rightJustified(2, QLatin1Char('0')), t);
    disco->setTextFormat(Qt::PlainText);
    disco->setFixedSize(44, 44);
    disco->setAlignment(Qt::AlignCenter);
    disco->setStyleSheet(QStringLiteral("background: #FFB300; color: white; font-weight: bold; font-size: 13pt; "
                                        "border-radius: 22px;"));
    auto *textos = new QVBoxLayout;
    auto *nombre = new QLabel(g.cliente, t);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    textos->addWidget(nombre);
    // The line reads as symbol, a bullet, then the amount per draw, e.g. "L.10.00 por sorteo".
    textos->addWidget(gris(g.simbolo + QStringLiteral(" • L.") + QString::number(g.montoPorSorteo, 'f', 2)
                               + QStringLiteral(" por sorteo"),
                           t));
    auto *premio = new QVBoxLayout;
    auto *monto = new QLabel(formatCurrency(g.premio), t);
    monto->setTextFormat(Qt::PlainText);
    monto->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: #2E7D32;"));
    monto->setAlignment(Qt::AlignRight);
    auto *cap = gris(QStringLiteral("Premio"), t);
    cap->setAlignment(Qt::AlignRight);
    premio->addWidget(monto);
    premio->addWidget(cap);
    fila->addWidget(disco);
    fila->addLayout(textos, 1);
    fila->addLayout(premio);
    col->addLayout(fila);
    auto *vendido = new QHBoxLayout;
    vendido->addStretch(1);
    auto *ic = new QLabel(t);
    ic->setPixmap(iconos::pixmap(QStringLiteral("vendedor"), 14, QColor(0x75, 0x75, 0x75)));
    vendido->addWidget(ic);
    auto *por = gris(QStringLiteral("Vendido por: ") + g.vendedorNombre, t);
    por->setWordWrap(false);
    vendido->addWidget(por);
    col->addLayout(vendido);
    return t;
}

void RegistrarSorteoScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Each resize recomputes the layout from the new width.
    _aplicarDisposicion(e->size().width());
}

void RegistrarSorteoScreen::_aplicarDisposicion(int ancho) {
    disposicion_ = disposicionPara(ancho);
    // Only movil stacks the form above the results, with no stretch; the other two keep them side
    // by side at 1 to 2.
    const bool lado = disposicion_ != Disposicion::movil;
    columnas_->setDirection(lado ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    columnas_->setStretch(0, lado ? 1 : 0);
    columnas_->setStretch(1, lado ? 2 : 0);
}

// Dropping the winners also drops the flag that enables registration, so a changed form must be
// calculated again before it can be registered.
void RegistrarSorteoScreen::_olvidarPreview() {
    _ganadores.clear();
    _premiosCalculados = false;
    _actualizarResultados();
}

// A form is complete when a draw is chosen and both numbers are filled. Example: draw set, "55"
// and "+1" typed, not yet calculated: "Calcular Premios" is enabled, while "Registrar Sorteo (Sin
// ganadores)" is shown but disabled until a calculation succeeds.
void RegistrarSorteoScreen::_actualizarEstado() {
    const bool registrado = _sorteoRegistrado;
    const bool completo = _sorteoSeleccionado && !_numeroGanadorController->text().isEmpty()
                          && !_numeroExtraController->text().isEmpty();
    botonFecha_->setText(_fechaSeleccionada.toString(QStringLiteral("dd/MM/yyyy")));
    botonFecha_->setEnabled(!registrado);
    comboSorteo_->setEnabled(!registrado);
    _numeroGanadorController->setEnabled(!registrado);
    _numeroExtraController->setEnabled(!registrado);
    botonNuevo_->setVisible(registrado);
    botonCalcular_->setVisible(!registrado);
    // Disabled while any request that sets _calculando is out, so a second press cannot start
    // another.
    botonCalcular_->setEnabled(completo && !_calculando);
    botonCalcular_->setText(_calculando ? QStringLiteral("Calculando...") : QStringLiteral("Calcular Premios"));
    botonCalcular_->setAccessibleName(botonCalcular_->text());
    // Hidden during a calculation and after a registration, when "Nuevo Sorteo" takes its place.
    botonRegistrar_->setVisible(!registrado && completo && !_calculando);
    const QString registrar = _ganadores.isEmpty()
                                  ? QStringLiteral("Registrar Sorteo (Sin ganadores)")
                                  : QStringLiteral("Registrar Sorteo (%1 ganadores)").arg(_ganadores.size());
    botonRegistrar_->setText(registrar);
    botonRegistrar_->setAccessibleName(registrar);
    botonRegistrar_->setEnabled(_premiosCalculados);
    // A closing request at a time: a second press would close and book twice.
    botonCierre_->setEnabled(!_calculando);
    tarjetaExito_->setVisible(registrado);
    // The success line names the registered number, not whatever the field holds now.
    if (registrado && _sorteoSeleccionado)
        lineaExito_->setText(_sorteoSeleccionado->etiqueta() + QStringLiteral(" - Número ganador: ")
                             + dosDigitos(numeroRegistrado_));
    // The tabs_ check makes the call harmless before the tab widget exists.
    accionNuevo_->setVisible(registrado && tabs_ && tabs_->currentIndex() == 0);
}

void RegistrarSorteoScreen::_actualizarResultados() {
    // takeAt(0) until it returns null empties the column; the cards are deleted later from the
    // event loop and each layout item is freed at once.
    while (QLayoutItem *item = columnaGanadores_->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const qsizetype n = _ganadores.size();
    pildoraGanadores_->setVisible(n > 0);
    // One winner reads "1 ganador", any other count gets the plural, e.g. "3 ganadores".
    pildoraGanadores_->setText(QString::number(n) + QStringLiteral(" ganador") + (n == 1 ? QString() : QStringLiteral("es")));
    cajaTotal_->setVisible(n > 0);
    totalPremios_->setText(formatCurrency(totalPremios(_ganadores)));
    for (const Ganador &g : _ganadores)
        columnaGanadores_->addWidget(_buildGanadorCard(g, listaGanadores_));
    listaGanadores_->setVisible(n > 0);
    // The "Sin resultados" block takes the place of the list whenever no winner is held.
    sinResultados_->setVisible(n == 0);
}

void RegistrarSorteoScreen::_showErrorDialog(const QString &t, const QString &m) { mostrarAlertaError(this, t, m); }
void RegistrarSorteoScreen::_showInfoDialog(const QString &t, const QString &m) { mostrarAlertaInfo(this, t, m); }

void RegistrarSorteoScreen::_limpiarFormulario() {
    _sorteoSeleccionado.reset();
    // Clearing the combo does not emit activated, so the draw stays unset.
    comboSorteo_->setCurrentIndex(-1);
    {
        // The blockers keep each clear from firing textChanged and running the preview reset and
        // the state update once per field; the calls below do each once.
        const QSignalBlocker b1(_numeroGanadorController), b2(_numeroExtraController);
        _numeroGanadorController->clear();
        _numeroExtraController->clear();
    }
    // Cleared before _actualizarEstado so the fields unlock and "Calcular Premios" comes back.
    _sorteoRegistrado = false;
    _olvidarPreview();
    _actualizarEstado();
}

QCoro::Task<> RegistrarSorteoScreen::_seleccionarFecha() {
    // A registered draw keeps its date.
    if (_sorteoRegistrado)
        co_return;
    QPointer<RegistrarSorteoScreen> yo(this);
    const QDate hoy = reloj::hoy();
    // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
    OpcionesFecha opciones{_fechaSeleccionada.date(), hoy.addDays(-2), hoy.addDays(7), QStringLiteral("Fecha del Sorteo"),
                           QStringLiteral("Fecha del Sorteo")};
    const auto dia = co_await seleccionarFecha(this, std::move(opciones));
    // dia is empty when the picker is cancelled, and the screen may be gone by the time it
    // returns.
    if (yo && dia)
        _aplicarFecha(*dia);
}

void RegistrarSorteoScreen::_aplicarFecha(const QDate &dia) {
    // The chosen day is kept at midnight; picking the current date again keeps the preview.
    const QDateTime nueva(dia, QTime(0, 0));
    if (nueva == _fechaSeleccionada)
        return;
    _fechaSeleccionada = nueva;
    _olvidarPreview();
    _actualizarEstado();
}

QCoro::Task<> RegistrarSorteoScreen::calcularPremios() {
    // A second press while a calculation is out, or an incomplete form, returns at once.
    if (!_sorteoSeleccionado || _numeroGanadorController->text().isEmpty() || _numeroExtraController->text().isEmpty()
        || _calculando)
        co_return;
    QPointer<RegistrarSorteoScreen> yo(this);
    // Set and the old winners cleared before the number is checked, so the button reads
    // "Calculando..." and stale cards vanish at once.
    _calculando = true;
    _ganadores.clear();
    _actualizarResultados();
    _actualizarEstado();
    const auto numero = leerEntero(_numeroGanadorController->text());
    // The field holds two characters, so "-1" is the one way a parsed number falls outside the
    // range: it passes the pattern and fails here.
    if (!numero || *numero < 0 || *numero > 99) {
        _showErrorDialog(QStringLiteral("Número inválido"), QStringLiteral("Por favor ingresa un número entre 00 y 99"));
        _calculando = false;
        _actualizarEstado();
        co_return;
    }
    // The draw is copied before the wait; its id goes to the server and later edits of the form do
    // not change it.
    const SorteoConfig sorteo = *_sorteoSeleccionado;
    const Json r = co_await DataSource::calcularPremios(sorteo.id, *numero,
                                                        _fechaSeleccionada.toString(QStringLiteral("yyyy-MM-dd")));
    if (!yo)
        co_return;
    // Cleared before the reply is read, so each exit below ends with the button enabled again.
    _calculando = false;
    try {
        const auto s = r.find("success");
        // A reply without a boolean "success" is treated as a failure and lands in the catch
        // below.
        if (s == r.end() || !s->is_boolean())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        if (s->get<bool>()) {
            QList<Ganador> lista;
            const auto data = r.find("data");
            // A missing "data", or a missing or null "boletos_ganadores", leaves the list empty;
            // that still counts as a calculation, so a draw can be registered with no winners.
            if (data != r.end() && data->is_object()) {
                const auto filas = data->find("boletos_ganadores");
                if (filas != data->end() && !filas->is_null())
                    for (const Json &f : lector::lista(*filas))
                        lista.append(Ganador::fromJson(f));
            }
            // Assigned only once every row has read, so a failing row never leaves a partial list
            // behind.
            _ganadores = lista;
            _premiosCalculados = true;
            _actualizarResultados();
            _actualizarEstado();
            const qsizetype n = lista.size();
            if (n > 0)
                mostrarExito(QString::number(n) + QStringLiteral(" ganador") + (n == 1 ? QString() : QStringLiteral("es"))
                                 + QStringLiteral(" encontrado") + (n == 1 ? QString() : QStringLiteral("s")),
                             2000);
            else
                _showInfoDialog(QStringLiteral("Sin ganadores"),
                                QStringLiteral("No se encontraron números jugados para el ")
                                    + QString::number(*numero).rightJustified(2, QLatin1Char('0')));
            co_return;
        }
        // An unsuccessful reply whose error mentions "ya se realizó" is shown as information
        // rather than as a server error.
        const QString error = textoDe(r, "error", QStringLiteral("Error desconocido"));
        if (error.contains(QStringLiteral("ya se realizó")))
            _showInfoDialog(QStringLiteral("Sorteo ya realizado"), error);
        else
            _showErrorDialog(QStringLiteral("Error del servidor"), error);
    } catch (const std::exception &e) {
        // Any failure while reading the reply also drops the winners shown.
        _ganadores.clear();
        _actualizarResultados();
        _showErrorDialog(QStringLiteral("Error de conexión"),
                         QStringLiteral("No se pudo conectar con el servidor. Verifica tu conexión a internet.\n\nError: ")
                             + servidor::textoDe(e));
    }
    _actualizarEstado();
}

QCoro::Task<> RegistrarSorteoScreen::confirmarSorteo() {
    // Reachable only after a calculation has succeeded for the form as it stands.
    if (!_sorteoSeleccionado || !_premiosCalculados)
        co_return;
    QPointer<RegistrarSorteoScreen> yo(this);
    QStringList lineas = {QStringLiteral("Sorteo: ") + _sorteoSeleccionado->etiqueta(),
                          QStringLiteral("Número ganador: ") + dosDigitos(_numeroGanadorController->text()),
                          QStringLiteral("Ganadores encontrados: ") + QString::number(_ganadores.size())};
    // The total is shown only when there are winners to pay.
    if (!_ganadores.isEmpty())
        lineas << QStringLiteral("Total en premios: ") + formatCurrency(totalPremios(_ganadores));
    // (Made in its own statement: GCC 12 mishandles braced lists inside a co_await expression.)
    Confirmacion pregunta{QStringLiteral("confirmarSorteo"), QStringLiteral("Confirmar Sorteo"),
               iconos::pixmap(QStringLiteral("aviso"), 26, QColor(0xF5, 0x7C, 0x00)), lineas,
               QStringLiteral("¿Confirmas el registro de este sorteo?"), QStringLiteral("Confirmar"), colores::verde};
    const bool si = co_await confirmar(this, std::move(pregunta));
    // The screen may be gone when the dialog ends; a "Cancelar" answer registers nothing.
    if (yo && si)
        co_await _procesarSorteo();
}

QCoro::Task<> RegistrarSorteoScreen::_procesarSorteo() {
    if (!_sorteoSeleccionado)
        co_return;
    QPointer<RegistrarSorteoScreen> yo(this);
    // Both texts are read once; every check, the request and the registered record below use these
    // copies.
    const QString textoGanador = _numeroGanadorController->text();
    const QString textoExtra = _numeroExtraController->text();
    const auto numero = leerEntero(textoGanador);
    const auto extra = leerEntero(textoExtra);
    // The number may have been edited since the preview: the same range rule holds.
    if (numero && (*numero < 0 || *numero > 99)) {
        _showErrorDialog(QStringLiteral("Número inválido"), QStringLiteral("Por favor ingresa un número entre 00 y 99"));
        co_return;
    }
    if (!numero || !extra) {
        // The text names the field that failed, the winning number first, e.g. extra "x" gives
        // FormatException: número inválido: "x".
        _showErrorDialog(QStringLiteral("Error"), QStringLiteral("No se pudo registrar el sorteo: ")
                                                      + textoNumeroInvalido(!numero ? textoGanador : textoExtra));
        co_return;
    }
    const SorteoConfig sorteo = *_sorteoSeleccionado;
    const QString fecha = _fechaSeleccionada.toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 ganador = *numero;
    const qint64 numeroExtra = *extra;
    // The user id goes out with the draw's id, the winning number, the date and the extra number.
    const qint64 usuario = user_.idusuario;
    const auto enviada = co_await registro_->enviar(&DataSource::registrarSorteo, sorteo.id, ganador, fecha, numeroExtra,
                                                   usuario);
    // An empty result ends here with no message; so does a screen that is gone.
    if (!enviada || !yo)
        co_return;
    const Json &r = *enviada;
    if (servidor::exito(r)) {
        // The form shows what was registered, whatever it was set to meanwhile.
        numeroRegistrado_ = textoGanador;
        extraRegistrado_ = textoExtra;
        _sorteoSeleccionado = sorteo;
        {
            // Without the blockers, setText would fire textChanged and drop the preview just
            // registered.
            const QSignalBlocker b1(_numeroGanadorController), b2(_numeroExtraController);
            _numeroGanadorController->setText(textoGanador);
            _numeroExtraController->setText(textoExtra);
        }
        // Registered: the fields lock and "Calcular Premios" gives way to "Nuevo Sorteo".
        _sorteoRegistrado = true;
        _actualizarEstado();
        mostrarExito(textoDe(r, "message", QStringLiteral("Sorteo registrado exitosamente")), 3000);
        co_return;
    }
    QString error = textoDe(r, "error", QStringLiteral("Error desconocido"));
    // When the outcome is uncertain, the error is followed by servidor's notice about it.
    if (servidor::desenlaceIncierto(r))
        error += QStringLiteral("\n\n") + servidor::avisoDesenlaceIncierto();
    _showErrorDialog(QStringLiteral("Error"), error);
}

QCoro::Task<> RegistrarSorteoScreen::realizarCierre() {
    // An incomplete form gets a dialog here; a closing already out returns without one.
    if (!_sorteoSeleccionado || _numeroGanadorController->text().isEmpty() || _numeroExtraController->text().isEmpty()) {
        _showErrorDialog(QStringLiteral("Datos incompletos"),
                         QStringLiteral("Por favor completa los campos: hora de sorteo ,numero ganador y extra para continuar."));
        co_return;
    }
    if (_calculando)
        co_return;
    QPointer<RegistrarSorteoScreen> yo(this);
    // The closing keeps what the form held when it started, for its dialog,
    // document, job name and booking alike.
    const cierre::FormularioCierre f{*_sorteoSeleccionado, _fechaSeleccionada.date(),
                                     _sorteoRegistrado ? numeroRegistrado_ : _numeroGanadorController->text(),
                                     _sorteoRegistrado ? extraRegistrado_ : _numeroExtraController->text()};
    // These are the numbers frozen in f, so after a registration they are the registered ones, not
    // the current fields.
    const auto numero = leerEntero(f.numeroGanador);
    const auto extra = leerEntero(f.numeroExtra);
    if (!numero || !extra) {
        // A number that does not read is reported under the connection error's title, with the
        // format text.
        _showErrorDialog(QStringLiteral("Error de conexión"),
                         QStringLiteral("No se pudo conectar con el servidor.\n\nError: ")
                             + textoNumeroInvalido(!numero ? f.numeroGanador : f.numeroExtra));
        co_return;
    }
    // The same flag as the calculation, so "Calcular Premios" and the closing stay disabled until
    // the closing data arrives.
    _calculando = true;
    _actualizarEstado();
    Json r;
    try {
        // The date, extra number, winning number, point of sale, draw id and user id go out in
        // that order.
        r = co_await DataSource::obtenerDatosCierreSorteo(_fechaSeleccionada.toString(QStringLiteral("yyyy-MM-dd")),
                                                          *extra, *numero, user_.puntoVentaId, f.sorteo.id,
                                                          user_.idusuario);
    } catch (const std::exception &e) {
        // The screen may be gone when the request fails; nothing of it is touched then.
        if (!yo)
            co_return;
        _calculando = false;
        _actualizarEstado();
        QString texto = QStringLiteral("No se pudo conectar con el servidor.\n\nError: ") + servidor::textoDe(e);
        // An uncertain outcome adds the server's notice to the message.
        if (servidor::desenlaceIncierto(e))
            texto += QStringLiteral("\n\n") + servidor::avisoDesenlaceIncierto();
        _showErrorDialog(QStringLiteral("Error de conexión"), texto);
        co_return;
    }
    if (!yo)
        co_return;
    _calculando = false;
    _actualizarEstado();
    if (servidor::exito(r)) {
        // The reply and the frozen form go to the closing dialog, which also books the closing.
        _mostrarCierreSorteo(r, f);
        co_return;
    }
    const QString error = textoDe(r, "error", QStringLiteral("Error desconocido"));
    const QString sinCaja = QStringLiteral("No se encontró una caja abierta para este usuario. Por favor abre la caja "
                                           "antes de realizar el cierre.");
    // The error text picks the dialog: "ya fue cerrado" means a duplicate closing, while "caja
    // abierta" or "Usuario inválido" means no open cash box; any other error is shown as sent.
    if (error.contains(QStringLiteral("ya fue cerrado")))
        _showErrorDialog(QStringLiteral("Cierre duplicado"),
                         QStringLiteral("Este sorteo ya fue cerrado anteriormente para este punto de venta."));
    else if (error.contains(QStringLiteral("caja abierta")) || error.contains(QStringLiteral("Usuario inválido")))
        _showErrorDialog(QStringLiteral("Caja no abierta"), sinCaja);
    else
        _showErrorDialog(QStringLiteral("Error"), error);
}

namespace {

// The closing's booking when its screen closed while the closing dialog
// showed: it still goes out, with no one left to report to.
QCoro::Task<> reservarMovimientoCierre(DatosCierreSorteo datos, cierre::FormularioCierre f, qint64 usuario) {
    // With no cash box opening to book against, nothing is sent.
    if (datos.idApertura < 1)
        co_return;
    // A failure is dropped silently.
    try {
        co_await DataSource::registrarMovimientoCierreSorteo(datos.idApertura, datos.montoVendido, datos.montoPremios,
                                                             datos.ganancia, f.numeroGanador, f.sorteo.id, usuario);
    } catch (const std::exception &) {
    }
}

}  // namespace

QCoro::Task<> RegistrarSorteoScreen::_mostrarCierreSorteo(Json respuesta, cierre::FormularioCierre f) {
    QPointer<RegistrarSorteoScreen> yo(this);
    // Read before any wait: once the screen is gone, user_ can no longer be read, and the booking
    // still needs the id.
    const qint64 usuario = user_.idusuario;
    DatosCierreSorteo datos;
    try {
        // A reply that does not read as closing data stops here with a dialog; nothing is shown
        // and nothing is booked.
        datos = DatosCierreSorteo::deCierre(respuesta);
    } catch (const std::exception &e) {
        _showErrorDialog(QStringLiteral("Error"), QStringLiteral("Error al generar cierre: ") + servidor::textoDe(e));
        co_return;
    }
    auto *d = new CierreSorteoDialog(datos, f.sorteo.etiqueta(), dosDigitos(f.numeroGanador), f.numeroExtra, f.fecha,
                                     false, this);
    // The toast shows as the dialog opens.
    mostrarExito(QStringLiteral("El cierre fue generado."), 3000);
    const int res = co_await mostrarDialogo(d);
    // "Imprimir" books after the print dialog; every other way out books at once.
    if (res == QDialog::Accepted && yo) {
        try {
            // The document takes the time when printing starts, not when the closing was fetched.
            const QByteArray bytes = cierre::documentoCierreSorteo(datos, f, cierre::ahora());
            auto servicio = ServicioImpresionPdf::actual();
            co_await servicio->imprimir(yo, bytes, cierre::trabajoCierre(f));
        } catch (const std::exception &e) {
            if (yo)
                yo->mostrarAviso(QStringLiteral("Error al imprimir: ") + servidor::textoDe(e), 4000);
        }
    }
    // Booking goes through the screen when it is still there, so failures are reported; otherwise
    // through reservarMovimientoCierre, with the id copied above.
    if (yo)
        co_await yo->_registrarMovimiento(datos, f);
    else
        co_await reservarMovimientoCierre(datos, f, usuario);
}

QCoro::Task<> RegistrarSorteoScreen::_registrarMovimiento(DatosCierreSorteo datos, cierre::FormularioCierre f) {
    // The screen may be gone by the reply: the booking still goes out, only its report needs the screen.
    QPointer<RegistrarSorteoScreen> yo(this);
    // Copied before the wait so the request never reads user_ after the screen is gone.
    const qint64 usuario = user_.idusuario;
    // With no cash box opening there is nothing to book against: a dialog, and no request.
    if (datos.idApertura < 1) {
        _showErrorDialog(QStringLiteral("Caja no encontrada"), QStringLiteral("No se pudo registrar el movimiento en caja."));
        co_return;
    }
    // Each value goes to enviar as a plain copy, so the request does not depend on datos or f once
    // it is sent.
    const qint64 apertura = datos.idApertura;
    const double vendido = datos.montoVendido;
    const double premios = datos.montoPremios;
    const double ganancia = datos.ganancia;
    const QString numero = f.numeroGanador;
    const qint64 sorteo = f.sorteo.id;
    QString error;
    try {
        const auto r = co_await movimiento_->enviar(&DataSource::registrarMovimientoCierreSorteo, apertura, vendido,
                                                    premios, ganancia, numero, sorteo, usuario);
        // An empty result, or a successful one, ends with no message; only a failure is reported.
        if (!r || servidor::exito(*r))
            co_return;
        error = textoDe(*r, "error", QStringLiteral("Error desconocido"));
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
        if (servidor::desenlaceIncierto(e))
            error += QStringLiteral("\n\n") + servidor::avisoDesenlaceIncierto();
    }
    // The failure is reported only while the screen still exists.
    if (yo)
        yo->_showErrorDialog(QStringLiteral("Error"), QStringLiteral("No se pudo registrar el movimiento en caja: ") + error);
}

// ---- Historial ----

QWidget *RegistrarSorteoScreen::_buildHistorialTab() {
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("fondoHistorial"));
    pagina->setStyleSheet(QStringLiteral("#fondoHistorial { background: %1; }").arg(QLatin1String(kFondo)));
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);

    QFrame *filtros = tarjeta(pagina, QStringLiteral("filtrosHistorial"));
    auto *fc = new QVBoxLayout(filtros);
    fc->setContentsMargins(16, 14, 16, 14);
    fc->setSpacing(10);
    _busquedaController = new QLineEdit(filtros);
    _busquedaController->setObjectName(QStringLiteral("busquedaHistorial"));
    _busquedaController->setPlaceholderText(QStringLiteral("Buscar por número ganador..."));
    _busquedaController->setAccessibleName(QStringLiteral("Buscar por número ganador"));
    _busquedaController
        ->addAction(iconos::icono(QStringLiteral("buscar"), QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Buscar"));
    _busquedaController->setClearButtonEnabled(true);
    _busquedaController->setMinimumHeight(38);
    // The line edit's own clear button action is looked up by its object name; if it is not found,
    // no handler is hooked and its label stays as it is.
    if (auto *limpiar = _busquedaController->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"))) {
        limpiar->setText(QStringLiteral("Limpiar búsqueda"));
        // Emptied by its button: the rows reload at once, not after the pause.
        connect(limpiar, &QAction::triggered, this, [this] {
            // Bumping the turn makes any timer already set by typing find a stale turn, so that
            // timer does not load a second time.
            ++pausaBusqueda_;
            _cargarHistorialSorteos();
        });
    }
    // textEdited fires only on the user's edits, so text set from code starts no search.
    connect(_busquedaController, &QLineEdit::textEdited, this, &RegistrarSorteoScreen::_buscarConPausa);
    fc->addWidget(_busquedaController);

    auto *fechas = new QHBoxLayout;
    fechas->setSpacing(12);
    botonDesde_ = selectorFecha(filtros);
    botonHasta_ = selectorFecha(filtros);
    connect(botonDesde_, &QPushButton::clicked, this, [this] { _seleccionarFechaDesde(); });
    connect(botonHasta_, &QPushButton::clicked, this, [this] { _seleccionarFechaHasta(); });
    auto *cDesde = campo(QStringLiteral("Desde:"), botonDesde_, filtros);
    auto *cHasta = campo(QStringLiteral("Hasta:"), botonHasta_, filtros);
    fechas->addWidget(cDesde, 1);
    fechas->addWidget(cHasta, 1);
    fc->addLayout(fechas);
    auto *filtrar = botonLleno(QStringLiteral("Filtrar"), "#1976D2", filtros);
    filtrar->setObjectName(QStringLiteral("filtrar"));
    connect(filtrar, &QPushButton::clicked, this, [this] { _cargarHistorialSorteos(); });
    fc->addWidget(filtrar);
    col->addWidget(filtros);

    // The page order matters: 0 loading, 1 empty, 2 list; _actualizarHistorial chooses among them
    // by these indexes.
    areaHistorial_ = new QStackedWidget(pagina);
    auto *cargando = new QWidget(areaHistorial_);
    auto *cc = new QVBoxLayout(cargando);
    cc->addStretch(1);
    auto *anillo = new Progreso(cargando, QColor(0x15, 0x65, 0xC0), 36);
    anillo->setAccessibleName(QStringLiteral("Cargando historial..."));
    cc->addWidget(anillo, 0, Qt::AlignCenter);
    auto *ct = gris(QStringLiteral("Cargando historial..."), cargando);
    ct->setAlignment(Qt::AlignCenter);
    cc->addWidget(ct);
    cc->addStretch(1);
    auto *vacio = new QWidget(areaHistorial_);
    vacio->setObjectName(QStringLiteral("historialVacio"));
    auto *vc = new QVBoxLayout(vacio);
    vc->addStretch(1);
    auto *vi = new QLabel(vacio);
    vi->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 64, QColor(0xBD, 0xBD, 0xBD)));
    vi->setAlignment(Qt::AlignCenter);
    auto *vt = titulo(QStringLiteral("Sin sorteos registrados"), vacio, 12);
    vt->setAlignment(Qt::AlignCenter);
    auto *vd = gris(QStringLiteral("No se encontraron sorteos en el rango de fechas seleccionado"), vacio);
    vd->setAlignment(Qt::AlignCenter);
    vc->addWidget(vi);
    vc->addWidget(vt);
    vc->addWidget(vd);
    vc->addStretch(1);
    auto *lista = new QScrollArea(areaHistorial_);
    lista->setObjectName(QStringLiteral("listaHistorial"));
    lista->setWidgetResizable(true);
    lista->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(lista);
    contenido->setObjectName(QStringLiteral("contenidoHistorial"));
    contenido->setStyleSheet(QStringLiteral("#contenidoHistorial { background: %1; }").arg(QLatin1String(kFondo)));
    columnaHistorial_ = new QVBoxLayout(contenido);
    columnaHistorial_->setContentsMargins(0, 0, 0, 0);
    columnaHistorial_->setSpacing(10);
    // This stretch stays the last item: the rows are removed and inserted ahead of it, keeping the
    // cards at the top.
    columnaHistorial_->addStretch(1);
    lista->setWidget(contenido);
    areaHistorial_->addWidget(cargando);
    areaHistorial_->addWidget(vacio);
    areaHistorial_->addWidget(lista);
    col->addWidget(areaHistorial_, 1);
    return pagina;
}

void RegistrarSorteoScreen::_buscarConPausa(const QString &texto) {
    // Each keystroke takes a new turn. Example: keystrokes at 0, 200 and 400 ms get turns 1, 2 and
    // 3; only the timer of turn 3, firing at 900 ms, still matches, so one load runs.
    const int turno = ++pausaBusqueda_;
    QPointer<RegistrarSorteoScreen> yo(this);
    // A burst of typing loads once, half a second after its last keystroke.
    QTimer::singleShot(500, this, [this, yo, turno, texto] {
        // The field must still hold the text that was typed, so a timer whose text has since
        // changed does nothing.
        if (yo && turno == pausaBusqueda_ && _busquedaController->text() == texto)
            _cargarHistorialSorteos();
    });
}

QCoro::Task<> RegistrarSorteoScreen::_seleccionarFechaDesde() {
    QPointer<RegistrarSorteoScreen> yo(this);
    const QDateTime ahora = reloj::ahora();
    const QDate hoy = ahora.date();
    // 31536000 seconds is 365 days, so the start can be set up to about a year back and no later
    // than today.
    const QDateTime inicio = ahora.addSecs(-31536000);
    OpcionesFecha opciones{_fechaDesde.date(), inicio.date(), hoy, QStringLiteral("Desde"), QStringLiteral("Desde")};
    const auto dia = co_await seleccionarFecha(this, std::move(opciones));
    if (yo && dia)
        _aplicarFechaDesde(*dia);
}

QCoro::Task<> RegistrarSorteoScreen::_seleccionarFechaHasta() {
    QPointer<RegistrarSorteoScreen> yo(this);
    const QDate hoy = reloj::hoy();
    // A window whose start lies after today opens on today.
    OpcionesFecha opciones{_fechaHasta.date(), _fechaDesde.date(), hoy, QStringLiteral("Hasta"), QStringLiteral("Hasta")};
    const auto dia = co_await seleccionarFecha(this, std::move(opciones));
    if (yo && dia)
        _aplicarFechaHasta(*dia);
}

void RegistrarSorteoScreen::_aplicarFechaDesde(const QDate &dia) {
    const QDateTime nueva(dia, QTime(0, 0));
    // The same date again neither redraws nor reloads.
    if (nueva == _fechaDesde)
        return;
    _fechaDesde = nueva;
    // The date buttons are redrawn before the load starts.
    _actualizarHistorial();
    _cargarHistorialSorteos();
}

void RegistrarSorteoScreen::_aplicarFechaHasta(const QDate &dia) {
    const QDateTime nueva(dia, QTime(0, 0));
    if (nueva == _fechaHasta)
        return;
    _fechaHasta = nueva;
    _actualizarHistorial();
    _cargarHistorialSorteos();
}

QCoro::Task<> RegistrarSorteoScreen::_cargarHistorialSorteos() {
    QPointer<RegistrarSorteoScreen> yo(this);
    // The turn is taken before the wait; a newer load makes this one stale.
    const int turno = ++consultaHistorial_;
    _cargandoHistorial = true;
    _actualizarHistorial();
    // The search text and the date window are read when the request leaves; later edits need a new
    // load.
    const Json r = co_await DataSource::obtenerHistorialSorteos(_busquedaController->text(),
                                                                _fechaDesde.toString(QStringLiteral("yyyy-MM-dd")),
                                                                _fechaHasta.toString(QStringLiteral("yyyy-MM-dd")));
    // Of two loads that overlap, the one started last is shown.
    if (!yo || turno != consultaHistorial_)
        co_return;
    try {
        const auto s = r.find("success");
        if (s == r.end() || !s->is_boolean())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        if (s->get<bool>()) {
            QList<SorteoRealizado> filas;
            const auto data = r.find("data");
            // A missing or null "data" gives no rows, and the empty page is shown.
            if (data != r.end() && !data->is_null())
                for (const Json &f : lector::lista(*data))
                    filas.append(SorteoRealizado::fromJson(f));
            _historialSorteos = filas;
        } else {
            // On a failed reply, and in the catch below, the rows from the last good load stay.
            _showErrorDialog(QStringLiteral("Error"), textoDe(r, "error", QStringLiteral("Error al cargar historial")));
        }
    } catch (const std::exception &e) {
        _showErrorDialog(QStringLiteral("Error"), QStringLiteral("No se pudo cargar el historial: ") + servidor::textoDe(e));
    }
    // Only the load whose turn is current reaches here, so a stale load never hides the loading
    // page of the newest one.
    _cargandoHistorial = false;
    _actualizarHistorial();
}

void RegistrarSorteoScreen::_actualizarHistorial() {
    botonDesde_->setText(_fechaDesde.toString(QStringLiteral("dd/MM/yyyy")));
    botonHasta_->setText(_fechaHasta.toString(QStringLiteral("dd/MM/yyyy")));
    // Everything but the final stretch is removed; the cards are deleted later from the event
    // loop.
    while (columnaHistorial_->count() > 1) {
        QLayoutItem *item = columnaHistorial_->takeAt(0);
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QWidget *contenido = columnaHistorial_->parentWidget();
    for (qsizetype i = 0; i < _historialSorteos.size(); ++i)
        columnaHistorial_->insertWidget(static_cast<int>(i), _buildHistorialCard(_historialSorteos.at(i), contenido));
    // Loading shows the spinner page; otherwise no rows show the empty page, and any rows show the
    // list.
    areaHistorial_->setCurrentIndex(_cargandoHistorial ? 0 : _historialSorteos.isEmpty() ? 1 : 2);
}

QWidget *RegistrarSorteoScreen::_buildHistorialCard(const SorteoRealizado &s, QWidget *padre) {
    QFrame *t = tarjeta(padre, QStringLiteral("tarjetaHistorial"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    auto *fila = new QHBoxLayout;
    auto *insignia = new QLabel(s.insignia(), t);
    insignia->setTextFormat(Qt::PlainText);
    insignia->setObjectName(QStringLiteral("insigniaSorteo"));
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setMinimumSize(56, 56);
    insignia->setStyleSheet(QStringLiteral("background: #FFB300; color: white; font-weight: bold; font-size: 12pt; "
                                           "border-radius: 28px; padding: 4px;"));
    auto *textos = new QVBoxLayout;
    auto *nombre = new QLabel(s.titulo(), t);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setObjectName(QStringLiteral("tituloSorteo"));
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    textos->addWidget(nombre);
    textos->addWidget(gris(s.fechaSorteo.toString(QStringLiteral("dd/MM/yyyy")), t));
    auto *derecha = new QVBoxLayout;
    auto *p = pildora(QString::number(s.totalGanadores) + QStringLiteral(" ganador")
                          + (s.totalGanadores == 1 ? QString() : QStringLiteral("es")),
                      QColor(0x38, 0x8E, 0x3C), t);
    p->setObjectName(QStringLiteral("ganadoresSorteo"));
    derecha->addWidget(p, 0, Qt::AlignRight);
    // Only the hour and minute of the registration are shown, since the date line above already
    // gives the draw's day.
    auto *reg = gris(QStringLiteral("Registrado: ") + s.fechaRegistro.toString(QStringLiteral("HH:mm")), t);
    reg->setAlignment(Qt::AlignRight);
    derecha->addWidget(reg);
    fila->addWidget(insignia);
    fila->addLayout(textos, 1);
    fila->addLayout(derecha);
    col->addLayout(fila);
    // The "Registrado por" line appears only when the row carries a name.
    if (s.registradoPor) {
        auto *por = new QHBoxLayout;
        auto *ic = new QLabel(t);
        ic->setPixmap(iconos::pixmap(QStringLiteral("persona"), 14, QColor(0x75, 0x75, 0x75)));
        por->addWidget(ic);
        por->addWidget(gris(QStringLiteral("Registrado por: ") + *s.registradoPor, t), 1);
        col->addLayout(por);
    }
    auto *botones = new QHBoxLayout;
    // Only a master user gets the revert button.
    if (user_.esMaster()) {
        auto *revertir = new QPushButton(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)),
                                         QStringLiteral("Revertir"), t);
        revertir->setObjectName(QStringLiteral("revertir"));
        revertir->setAccessibleName(QStringLiteral("Revertir"));
        revertir->setStyleSheet(QStringLiteral("QPushButton { color: #D32F2F; border: 1px solid #D32F2F; border-radius: 6px;"
                                               " padding: 6px 12px; background: white; }"));
        // The lambda keeps its own copy of the row, so it stays valid after the list reloads.
        connect(revertir, &QPushButton::clicked, this, [this, s] { _confirmarRevertirSorteo(s); });
        // Each card's revert button joins the revert's lock list, so one revert at a time locks
        // all of them.
        reversion_->bloquear({revertir});
        botones->addWidget(revertir, 1);
    }
    auto *reimprimir = new QPushButton(iconos::icono(QStringLiteral("imprimir"), Qt::white),
                                       QStringLiteral("Reimprimir Cierre"), t);
    reimprimir->setObjectName(QStringLiteral("reimprimirCierre"));
    reimprimir->setAccessibleName(QStringLiteral("Reimprimir Cierre"));
    reimprimir->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #388E3C; border: none; "
                                             "border-radius: 6px; padding: 6px 12px; }"));
    connect(reimprimir, &QPushButton::clicked, this, [this, s] { _reimprimirSorteo(s); });
    botones->addWidget(reimprimir, 1);
    col->addLayout(botones);
    return t;
}

QCoro::Task<> RegistrarSorteoScreen::_confirmarRevertirSorteo(SorteoRealizado s) {
    QPointer<RegistrarSorteoScreen> yo(this);
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("revertirSorteo"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Revertir Sorteo"),
                                          iconos::pixmap(QStringLiteral("aviso"), 26, QColor(0xD3, 0x2F, 0x2F)));
    auto *pregunta = new QLabel(QStringLiteral("¿Revertir el sorteo ") + s.titulo() + QStringLiteral(" del ")
                                    + s.fechaSorteo.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("?"),
                                d);
    pregunta->setTextFormat(Qt::PlainText);
    pregunta->setWordWrap(true);
    a.cuerpo->addWidget(pregunta);
    auto *caja = new QFrame(d);
    caja->setObjectName(QStringLiteral("cajaRevertir"));
    caja->setStyleSheet(QStringLiteral("#cajaRevertir { background: #FFEBEE; border-radius: 6px; }"));
    auto *cc = new QVBoxLayout(caja);
    auto *num = new QLabel(QStringLiteral("Número registrado: ") + dosDigitos(s.numeroGanador), caja);
    num->setTextFormat(Qt::PlainText);
    num->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *aviso = new QLabel(QStringLiteral("Esto desmarcará todos los ganadores y permitirá registrar el número correcto."), caja);
    aviso->setWordWrap(true);
    cc->addWidget(num);
    cc->addWidget(aviso);
    a.cuerpo->addWidget(caja);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *si = botonDialogo(d, QStringLiteral("Sí, Revertir"), colores::rojo);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    connect(si, &QPushButton::clicked, d, &QDialog::accept);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(si);
    const int res = co_await mostrarDialogo(d);
    // Cancelled, or the screen gone: nothing is sent.
    if (!yo || res != QDialog::Accepted)
        co_return;
    const qint64 admin = user_.idusuario;
    const qint64 registro = s.id;
    // The admin's id and the registered draw's id go out; an empty result below ends with no
    // message.
    const auto enviada = co_await reversion_->enviar(&DataSource::revertirSorteo, admin, registro);
    if (!enviada || !yo)
        co_return;
    const Json &r = *enviada;
    const auto ok = r.find("success");
    // Only a boolean true counts as reverted; a missing or non-boolean "success" goes to the error
    // path.
    if (ok != r.end() && ok->is_boolean() && ok->get<bool>()) {
        mostrarExito(textoDe(r, "message", QStringLiteral("Sorteo revertido")));
        // Reloading shows the reverted draw gone from the list, or the rows as they now stand.
        _cargarHistorialSorteos();
        co_return;
    }
    QString error = textoDe(r, "error", QStringLiteral("Error al revertir"));
    if (servidor::desenlaceIncierto(r)) {
        // The revert may have gone through: the rows show how it stands.
        error += QStringLiteral(" ") + servidor::avisoDesenlaceIncierto();
    }
    // The failure shows as a toast rather than as a dialog.
    mostrarError(error);
}

QCoro::Task<> RegistrarSorteoScreen::_reimprimirSorteo(SorteoRealizado s) {
    QPointer<RegistrarSorteoScreen> yo(this);
    // Held through a QPointer because the dialog deletes itself on close and can also go with the
    // screen during the wait.
    QPointer<DialogoEspera> espera = new DialogoEspera(this);
    espera->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality blocks this window while loading; open() returns at once, so the request
    // starts with the dialog up.
    espera->setWindowModality(Qt::WindowModal);
    espera->open();
    const Json r = co_await DataSource::obtenerCierreSorteoHistorico(s.id);
    // Closed before the screen is checked, so the waiting dialog never outlives the request.
    if (espera)
        espera->terminar();
    if (!yo)
        co_return;
    DatosCierreSorteo datos;
    QString etiqueta;
    try {
        const auto ok = r.find("success");
        if (ok == r.end() || !ok->is_boolean())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        if (!ok->get<bool>()) {
            _showErrorDialog(QStringLiteral("Error"), textoDe(r, "error", QStringLiteral("No se pudieron obtener los datos")));
            co_return;
        }
        const auto data = r.find("data");
        // A successful reply without "data" is an error, reported as a reprint failure.
        if (data == r.end())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: falta \"data\""));
        datos = DatosCierreSorteo::deHistorico(*data);
        // A reply without the draw's name or hour falls back on the row's title.
        etiqueta = lector::textoO(*data, "sorteo_nombre", s.titulo()) + QStringLiteral(" ")
                   + lector::textoO(*data, "sorteo_hora", QString());
    } catch (const std::exception &e) {
        _showErrorDialog(QStringLiteral("Error"), QStringLiteral("Error al reimprimir: ") + servidor::textoDe(e));
        co_return;
    }
    // When the hour is empty, trimming drops the trailing space, e.g. "Diaria " becomes "Diaria".
    auto *d = new CierreSorteoDialog(datos, etiqueta.trimmed(), dosDigitos(s.numeroGanador),
                                     s.numeroExtra.value_or(QString()), s.fechaSorteo.date(), true, this);
    const int res = co_await mostrarDialogo(d);
    // Only an accepted dialog goes on to print.
    if (!yo || res != QDialog::Accepted)
        co_return;
    try {
        // The reprint has its own document and job name, stamped with the current time.
        const QByteArray bytes = cierre::documentoCierreReimpresion(datos, s, cierre::ahora());
        auto servicio = ServicioImpresionPdf::actual();
        const bool impreso = co_await servicio->imprimir(yo, bytes, cierre::trabajoReimpresion(s));
        // A cancelled print dialog printed nothing.
        if (yo && impreso)
            yo->mostrarExito(QStringLiteral("Cierre reimpreso exitosamente"), 4000);
    } catch (const std::exception &e) {
        if (yo)
            yo->mostrarAviso(QStringLiteral("Error al imprimir: ") + servidor::textoDe(e), 4000);
    }
}
