/*
 * Builds the scrollable sales-settings screen out of seven section cards: draw times, points of
 * sale, users, sales cut-off, receipt printer, prizes and limits. The cards are stacked in one
 * column, or split over two columns when the screen is wider than 1200 px. Each section keeps its
 * values in members and has a refrescar method that rebuilds its widgets from them; handlers
 * change the members, then call the matching refresh. Server data loads when the screen is first
 * shown, through coroutines that check a QPointer after every await. The printer and prize loads
 * also carry a counter, so only the latest reply is applied. The cut-off and the prize table are
 * sent through Escritura writes that hold their controls, and the printer choice goes to local
 * preferences.
 */
#include "sorteos/LotterySettingsScreen.h"

#include "platform/ImpresionCruda.h"
#include "platform/Preferencias.h"
#include "servidor/DataSource.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "sorteos/DataSourceConfiguracion.h"
#include "sorteos/LotterySettingsDialogos.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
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

#include <algorithm>
#include <functional>
#include <tuple>

using namespace ajustesVenta;

namespace {

// Outline paths of the few icons the shared set lacks.
const QString trazoGuardar = QStringLiteral(
    "M17 3H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V7l-4-4z M7 3v5h8V3 M7 21v-7h10v7");
const QString trazoEditar = QStringLiteral("M4 20h4L19 9l-4-4L4 16v4z M14 6l4 4");
const QString trazoQuitar = QStringLiteral("M6 6l12 12 M18 6L6 18");
const QString trazoMas = QStringLiteral("M12 5v14 M5 12h14");
const QString trazoMenos = QStringLiteral("M5 12h14");
const QString trazoBorrar = QStringLiteral("M4 7h16 M9 7V4h6v3 M6 7l1 13h10l1-13 M10 11v6 M14 11v6");

const QColor grisBarra(0x32, 0x32, 0x32);
const QColor verdeOscuro(0x2E, 0x7D, 0x32);

// Labels are plain text, so names containing markup show literally; word wrap lets long help lines
// fit narrow cards.
QLabel *texto(const QString &t, QWidget *padre, const QString &estilo = QStringLiteral("color: #616161;")) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(estilo);
    return l;
}

// A button that stretches across its column at a fixed height of at least 38 px, built on the
// shared dialog button.
QPushButton *botonAncho(const QString &t, QWidget *padre, const char *fondo = colores::azul, const QIcon &icono = {}) {
    QPushButton *b = botonDialogo(padre, t, fondo, icono);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(38);
    return b;
}

// A flat icon button whose tooltip and accessible name are the same text. The rows pass texts such
// as "Editar horario 9:00 AM", so each button can be told apart.
QToolButton *botonIcono(const QString &trazo, const QColor &color, const QString &nombre, QWidget *padre) {
    auto *b = new QToolButton(padre);
    b->setIcon(QIcon(iconos::pixmapDeTrazo(trazo, 20, color)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setAccessibleName(nombre);
    b->setToolTip(nombre);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A labelled field with a prefix or suffix, its label as its accessible name.
QLineEdit *campo(QWidget *padre, QVBoxLayout *col, const QString &etiqueta, const QString &prefijo,
                 const QString &sufijo = {}, const QString &ayuda = {}) {
    // The label becomes the field's buddy further down, so its mnemonic moves focus into the
    // field.
    auto *l = new QLabel(etiqueta, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #424242;"));
    col->addWidget(l);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(4);
    if (!prefijo.isEmpty())
        fila->addWidget(new QLabel(prefijo, padre));
    auto *e = new QLineEdit(padre);
    e->setAccessibleName(etiqueta);
    // Asks on-screen keyboards for a numeric layout; any text can still be typed.
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    e->setMinimumHeight(30);
    l->setBuddy(e);
    fila->addWidget(e, 1);
    if (!sufijo.isEmpty())
        fila->addWidget(new QLabel(sufijo, padre));
    col->addLayout(fila);
    if (!ayuda.isEmpty())
        col->addWidget(texto(ayuda, padre, QStringLiteral("color: #757575; font-size: 9pt;")));
    return e;
}

// An orange notice in a box.
QLabel *avisoNaranja(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(
        QStringLiteral("background: #FFF3E0; color: #E65100; border: 1px solid #FFB74D; border-radius: 6px; padding: 10px;"));
    return l;
}

// A page holding a centred progress ring.
QWidget *paginaEspera(const QString &nombre, QWidget *padre) {
    // Used as page 0 of the printer and point-of-sale stacks, and their refresh methods select it
    // by that index.
    auto *espera = new QWidget(padre);
    auto *eh = new QHBoxLayout(espera);
    auto *anillo = new Progreso(espera);
    anillo->setAccessibleName(nombre);
    eh->addWidget(anillo, 0, Qt::AlignCenter);
    return espera;
}

// Takes items from the front until the layout is empty. Widgets are deleted later, not at once,
// because a rebuild can run from a click on a button inside the layout being emptied. Nested
// layouts are emptied recursively before their item is deleted.
void vaciar(QLayout *l) {
    while (QLayoutItem *item = l->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *sub = item->layout())
            vaciar(sub);
        delete item;
    }
}

}  // namespace

// Cards are built before any refresh runs, because refrescarHorarios also fills the cut-off
// example, which belongs to the closure card built later.
LotterySettingsScreen::LotterySettingsScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("LotterySettingsScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Configuración del Sistema"), this);
    accionGuardar_ = barra->agregarAccion(QString(), QStringLiteral("Guardar configuración"));
    accionGuardar_->setIcon(QIcon(iconos::pixmapDeTrazo(trazoGuardar, 22, Qt::white)));
    accionRestablecer_ = barra->agregarAccion(QString(), QStringLiteral("Restablecer configuración"));
    accionRestablecer_->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    connect(accionGuardar_, &QToolButton::clicked, this, [this] { _saveSettings(); });
    connect(accionRestablecer_, &QToolButton::clicked, this, [this] { _resetToDefaults(); });
    col->addWidget(barra);

    area_ = new QScrollArea(this);
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lienzo_ = new QWidget(area_);
    lienzo_->setObjectName(QStringLiteral("lienzoAjustes"));
    lienzo_->setStyleSheet(QStringLiteral("#lienzoAjustes { background: #F5F6FA; }"));
    auto *exterior = new QHBoxLayout(lienzo_);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *centro = new QWidget(lienzo_);
    centro->setObjectName(QStringLiteral("centroAjustes"));
    exterior->addStretch(0);
    exterior->addWidget(centro, 1);
    exterior->addStretch(0);
    filaColumnas_ = new QHBoxLayout(centro);
    filaColumnas_->setSpacing(24);
    colIzq_ = new QWidget(centro);
    colDer_ = new QWidget(centro);
    for (QWidget *c : {colIzq_, colDer_}) {
        auto *v = new QVBoxLayout(c);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(24);
        filaColumnas_->addWidget(c, 1, Qt::AlignTop);
    }
    // The order of this list fixes the layout: in two-column mode cards 5 and 6 (prizes and
    // limits) go to the right column.
    tarjetas_ = {_buildDrawTimesSection(), _buildCreateSalePoint(), _buildCreateUserPanel(), _buildClosureSection(),
                 _buildPrinterConfigSection(), _buildPrizeSection(), _buildLimitsSection()};
    area_->setWidget(lienzo_);
    col->addWidget(area_, 1);
    // The first call places the cards even when the mode matches the default, since both columns
    // are still empty.
    aplicarDisposicion(width());

    // Every section is drawn from its member defaults here; server values arrive later, from
    // alMostrarPrimeraVez.
    refrescarHorarios();
    refrescarCierre();
    refrescarPuntos();
    refrescarPremios();
    refrescarMontos();
    refrescarImpresoras();
    refrescarCopias();
}

// 24 px in two-column mode; otherwise 20 px above 800 px wide and 16 px below.
int LotterySettingsScreen::margen() const {
    if (dosColumnas_)
        return 24;
    return width() > 800 ? 20 : 16;
}

void LotterySettingsScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    aplicarDisposicion(e->size().width());
}

void LotterySettingsScreen::aplicarDisposicion(int ancho) {
    const bool dos = ancho > 1200;
    auto *izq = static_cast<QVBoxLayout *>(colIzq_->layout());
    auto *der = static_cast<QVBoxLayout *>(colDer_->layout());
    // Cards move only when the column mode changes or on the first call, so a normal resize only
    // updates margins and the width cap.
    if (dos != dosColumnas_ || izq->count() + der->count() == 0) {
        dosColumnas_ = dos;
        for (QWidget *t : tarjetas_) {
            izq->removeWidget(t);
            der->removeWidget(t);
        }
        for (int i = 0; i < tarjetas_.size(); ++i)
            (dos && i >= 5 ? der : izq)->addWidget(tarjetas_[i]);
        colDer_->setVisible(dos);
    }
    auto *centro = colIzq_->parentWidget();
    const int m = margen();
    filaColumnas_->setContentsMargins(m, m, m, m);
    // In two columns the centre is capped at 1500 px, and the zero-stretch spacers beside it share
    // the leftover width.
    centro->setMaximumWidth(dos ? 1500 : QWIDGETSIZE_MAX);
}

QFrame *LotterySettingsScreen::_buildSectionCard(QWidget *contenido, const QString &icono, const QString &titulo) {
    auto *t = new QFrame(this);
    t->setObjectName(QStringLiteral("tarjetaAjustes"));
    // The style is scoped to the card's object name so that its border and radius do not spread to
    // the widgets inside it.
    t->setStyleSheet(QStringLiteral("#tarjetaAjustes { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(18, 16, 18, 18);
    col->setSpacing(12);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(10);
    auto *i = new QLabel(t);
    i->setPixmap(iconos::pixmap(icono, 24, QColor(colores::azul)));
    fila->addWidget(i);
    auto *l = new QLabel(titulo, t);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: #212121;"));
    fila->addWidget(l, 1);
    col->addLayout(fila);
    // Content is built without a parent and adopted here, which gives the card ownership of it.
    contenido->setParent(t);
    col->addWidget(contenido);
    return t;
}

// ---- Draw times ----

QWidget *LotterySettingsScreen::_buildDrawTimesSection() {
    // Each builder returns its content through _buildSectionCard, which reparents this widget into
    // the card.
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(QStringLiteral("Configure los horarios en que se realizan los sorteos diarios"), w));
    filasHorarios_ = new QVBoxLayout;
    filasHorarios_->setSpacing(4);
    col->addLayout(filasHorarios_);
    botonAgregarHorario_ = botonAncho(QStringLiteral("Agregar Horario"), w);
    connect(botonAgregarHorario_, &QPushButton::clicked, this, [this] { _addDrawTime(); });
    col->addWidget(botonAgregarHorario_);
    return _buildSectionCard(w, QStringLiteral("reloj"), QStringLiteral("Horarios de Sorteo"));
}

// Rebuilds every time row from drawTimes_. Each row's buttons capture its index, which stays valid
// because every change to the list ends in this rebuild. The cut-off example is rebuilt too, since
// it depends on both the times and minutosCierre_.
void LotterySettingsScreen::refrescarHorarios() {
    vaciar(filasHorarios_);
    botonesEditarHora_.clear();
    botonesQuitarHora_.clear();
    etiquetasHora_.clear();
    auto *padre = botonAgregarHorario_->parentWidget();
    for (int i = 0; i < drawTimes_.size(); ++i) {
        const QString hora = formatTime(drawTimes_[i].hora);
        auto *fila = new QWidget(padre);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto *ic = new QLabel(fila);
        ic->setPixmap(iconos::pixmap(QStringLiteral("reloj"), 20, QColor(0x61, 0x61, 0x61)));
        h->addWidget(ic);
        auto *l = new QLabel(hora, fila);
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("font-size: 11pt;"));
        h->addWidget(l, 1);
        etiquetasHora_.append(l);
        auto *editar = botonIcono(trazoEditar, QColor(colores::azul), QStringLiteral("Editar horario ") + hora, fila);
        connect(editar, &QToolButton::clicked, this, [this, i] { _editDrawTime(i); });
        h->addWidget(editar);
        botonesEditarHora_.append(editar);
        // Remove buttons appear only when there are two or more times, matching the guard in
        // _removeDrawTime.
        if (drawTimes_.size() > 1) {
            auto *quitar = botonIcono(trazoBorrar, QColor(colores::rojo), QStringLiteral("Eliminar horario ") + hora, fila);
            connect(quitar, &QToolButton::clicked, this, [this, i] { _removeDrawTime(i); });
            h->addWidget(quitar);
            botonesQuitarHora_.append(quitar);
        }
        filasHorarios_->addWidget(fila);
    }
    // The cut-off example lists the same times.
    vaciar(ejemploCierre_);
    lineasCierre_.clear();
    // Relies on the closure card having been built, because campoMinutos_ gives the parent for the
    // example lines.
    auto *caja = campoMinutos_->parentWidget();
    if (drawTimes_.isEmpty()) {
        auto *l = texto(QStringLiteral("No hay horarios de sorteo configurados"), caja);
        ejemploCierre_->addWidget(l);
        lineasCierre_.append(l);
    }
    for (const HorarioSorteo &h : drawTimes_) {
        auto *l = texto(lineaCierre(h.hora, minutosCierre_), caja, QStringLiteral("color: #424242;"));
        ejemploCierre_->addWidget(l);
        lineasCierre_.append(l);
    }
}

// Returns the displayed time texts, in display order.
QStringList LotterySettingsScreen::filasHorarios() const {
    QStringList out;
    for (QLabel *l : etiquetasHora_)
        out << l->text();
    return out;
}

QStringList LotterySettingsScreen::lineasCierre() const {
    QStringList out;
    for (QLabel *l : lineasCierre_)
        out << l->text();
    return out;
}

// Sorts by minute of the day, ignoring seconds; the stable sort keeps equal times in their current
// order.
void LotterySettingsScreen::ordenarHorarios() {
    std::stable_sort(drawTimes_.begin(), drawTimes_.end(), [](const HorarioSorteo &a, const HorarioSorteo &b) {
        return a.hora.hour() * 60 + a.hora.minute() < b.hora.hour() * 60 + b.hora.minute();
    });
}

// The screen or the dialog may be destroyed while the dialog is open, so both guards are checked
// before anything is read. A new time gets id 0, the label "Mañana" and the value 1, whatever its
// hour.
QCoro::Task<> LotterySettingsScreen::_addDrawTime() {
    QPointer<LotterySettingsScreen> yo(this);
    auto *d = new DialogoHoraSorteo(QTime(12, 0), this);
    QPointer<DialogoHoraSorteo> dialogo(d);
    const int r = co_await mostrarDialogo(d);
    if (!yo || !dialogo || r != QDialog::Accepted)
        co_return;
    drawTimes_.append(HorarioSorteo{0, dialogo->hora(), QStringLiteral("Mañana"), 1});
    ordenarHorarios();
    refrescarHorarios();
}

// The index is checked again after the dialog closes, because a load that finished meanwhile may
// have shortened the list.
QCoro::Task<> LotterySettingsScreen::_editDrawTime(int posicion) {
    if (posicion < 0 || posicion >= drawTimes_.size())
        co_return;
    QPointer<LotterySettingsScreen> yo(this);
    auto *d = new DialogoHoraSorteo(drawTimes_[posicion].hora, this);
    QPointer<DialogoHoraSorteo> dialogo(d);
    const int r = co_await mostrarDialogo(d);
    if (!yo || !dialogo || r != QDialog::Accepted || posicion >= drawTimes_.size())
        co_return;
    // The edited entry keeps its id but takes the same fixed label and value as a new one.
    drawTimes_[posicion] = HorarioSorteo{drawTimes_[posicion].id, dialogo->hora(), QStringLiteral("Mañana"), 1};
    ordenarHorarios();
    refrescarHorarios();
}

// At least one time always remains: the last one cannot be removed.
void LotterySettingsScreen::_removeDrawTime(int posicion) {
    if (posicion < 0 || posicion >= drawTimes_.size() || drawTimes_.size() <= 1)
        return;
    drawTimes_.removeAt(posicion);
    refrescarHorarios();
}

// ---- Administration panels ----

QWidget *LotterySettingsScreen::panelAdministracion(const QString &explicacion, const QString &textoNuevo,
                                                   std::function<Pantalla *()> nueva, const QString &textoLista,
                                                   std::function<Pantalla *()> lista, const QString &icono,
                                                   const QString &titulo) {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(explicacion, w));
    // The screens open on top of this one; what they change is not reloaded here.
    using Boton = std::tuple<QString, std::function<Pantalla *()>, const char *>;
    for (const Boton &boton : {Boton{textoNuevo, nueva, colores::azul}, Boton{textoLista, lista, nullptr}}) {
        auto *b = botonAncho(std::get<0>(boton), w, std::get<2>(boton));
        // The factory is called on every click, so each click opens a new screen instance.
        connect(b, &QPushButton::clicked, this, [this, abrir = std::get<1>(boton)] {
            if (auto *n = navegador())
                n->apilar(abrir());
        });
        col->addWidget(b);
        botonesPaneles_ << b;
    }
    return _buildSectionCard(w, icono, titulo);
}

QWidget *LotterySettingsScreen::_buildCreateSalePoint() {
    return panelAdministracion(
        QStringLiteral("Configure todos los puntos de venta necesarios"), QStringLiteral("Agregar nuevo punto de venta"),
        [] { return Rutas::crearPuntoVentaScreen(std::nullopt); }, QStringLiteral("Listado de puntos de venta"),
        [] { return Rutas::listaPuntosVentaScreen(); }, QStringLiteral("tienda"), QStringLiteral("Puntos de venta"));
}

QWidget *LotterySettingsScreen::_buildCreateUserPanel() {
    return panelAdministracion(QStringLiteral("Configure todos los usuarios necesarios"),
                               QStringLiteral("Agregar nuevo usuario"), [] { return Rutas::crearUsuarioScreen(); },
                               QStringLiteral("Listado de usuarios"), [] { return Rutas::listaUsuariosScreen(); },
                               QStringLiteral("persona"), QStringLiteral("Crear Nuevo usuario"));
}

// ---- Sales cut-off ----

QWidget *LotterySettingsScreen::_buildClosureSection() {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(QStringLiteral("Configure cuántos minutos antes del sorteo se deben cerrar las ventas"), w));
    campoMinutos_ = campo(w, col, QStringLiteral("Minutos antes del cierre"), {}, QStringLiteral("minutos"),
                          QStringLiteral("Valor entre 0 y 60 minutos"));
    // textEdited fires only on typing, not on setText in refrescarCierre, so a refresh cannot loop
    // back here. Invalid text leaves minutosCierre_ as it was: typing "75" keeps the example at
    // the previous minutes.
    connect(campoMinutos_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (const auto m = leerMinutosCierre(t)) {
            minutosCierre_ = *m;
            refrescarHorarios();
        }
    });
    auto *caja = new QFrame(w);
    caja->setObjectName(QStringLiteral("ejemploCierre"));
    caja->setStyleSheet(QStringLiteral("#ejemploCierre { background: #FFF3E0; border-radius: 8px; }"));
    auto *cc = new QVBoxLayout(caja);
    cc->setContentsMargins(12, 10, 12, 10);
    cc->addWidget(texto(QStringLiteral("Ejemplo de cierre:"), caja, QStringLiteral("font-weight: bold; color: #E65100;")));
    ejemploCierre_ = new QVBoxLayout;
    cc->addLayout(ejemploCierre_);
    col->addWidget(caja);
    botonGuardarCierre_ = botonAncho(QStringLiteral("Guardar Tiempo de Cierre"), w, colores::naranja);
    connect(botonGuardarCierre_, &QPushButton::clicked, this, [this] { _guardarCierreVentas(); });
    // The write under this key holds the button and the field while a save is pending. After an
    // unknown outcome it reloads the value through cargarCierre.
    guardadoCierre_ = new Escritura(this);
    guardadoCierre_->clave(QStringLiteral("ajustes/cierre"))
        .bloquear({botonGuardarCierre_, campoMinutos_})
        .recargar(recargaDe(this, &LotterySettingsScreen::cargarCierre));
    col->addWidget(botonGuardarCierre_);
    return _buildSectionCard(w, QStringLiteral("reloj"), QStringLiteral("Cierre de Ventas"));
}

void LotterySettingsScreen::refrescarCierre() { campoMinutos_->setText(QString::number(minutosCierre_)); }

// A failed load is only logged; the field keeps the value it was already showing.
QCoro::Task<> LotterySettingsScreen::cargarCierre() {
    QPointer<LotterySettingsScreen> yo(this);
    try {
        const int minutos = co_await DataSource::obtenerCierreVentas();
        if (!yo)
            co_return;
        minutosCierre_ = minutos;
        refrescarCierre();
        refrescarHorarios();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al cargar cierre de ventas: ") + servidor::textoDe(e));
    }
}

// The text is validated before the busy flag is checked, so invalid input is always reported, even
// during a save. The example updates to the new minutes before the request goes out.
QCoro::Task<> LotterySettingsScreen::_guardarCierreVentas() {
    // What the field shows is what is saved.
    const auto minutos = leerMinutosCierre(campoMinutos_->text());
    if (!minutos) {
        mostrarAviso(QStringLiteral("El tiempo debe estar entre 0 y 60 minutos"));
        co_return;
    }
    if (guardandoCierre_)
        co_return;
    guardandoCierre_ = true;
    minutosCierre_ = *minutos;
    refrescarHorarios();
    QPointer<LotterySettingsScreen> yo(this);
    // A modal, frameless wait ring covers the screen while the request is out.
    auto *espera = new QDialog(this);
    espera->setObjectName(QStringLiteral("esperaCierre"));
    espera->setWindowFlag(Qt::FramelessWindowHint);
    espera->setModal(true);
    auto *ev = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(colores::azul), 36);
    anillo->setAccessibleName(QStringLiteral("Guardando"));
    ev->addWidget(anillo, 0, Qt::AlignCenter);
    // Escape must not close it: it goes when the save ends.
    connect(espera, &QDialog::rejected, espera, [espera] { espera->show(); });
    QPointer<QDialog> guardiaEspera(espera);
    espera->show();

    QString error;
    bool incierto = false;
    bool enviada = true;
    // enviar gives no value when nothing was sent, which is silent; it gives false for a refusal,
    // which shows a generic message, and true for success. An exception carries the message, and
    // the code checks whether the outcome is unknown.
    try {
        const int enviados = *minutos;
        const auto ok = co_await guardadoCierre_->enviar(&DataSource::actualizarCierreVentas, enviados);
        enviada = ok.has_value();
        if (ok && !*ok)
            error = servidor::Falla::mensaje(QStringLiteral("No se pudo actualizar")).texto();
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
        incierto = servidor::desenlaceIncierto(e);
    }
    if (guardiaEspera) {
        // The re-show handler is disconnected first, so closing the wait dialog cannot bring it
        // back.
        guardiaEspera->disconnect(guardiaEspera);
        guardiaEspera->hide();
        guardiaEspera->deleteLater();
    }
    // The busy flag is cleared only while the screen still exists; nothing here touches members of
    // a destroyed screen.
    if (!yo)
        co_return;
    guardandoCierre_ = false;
    if (!enviada)
        co_return;
    if (error.isEmpty()) {
        // The message shows the minutes that were sent, not the field's current text.
        mostrarExito(QStringLiteral("Tiempo de cierre actualizado a %1 minutos").arg(*minutos), 2000);
        co_return;
    }
    if (incierto) {
        // The time reloads through the write, which holds until then.
        mostrarError(QStringLiteral("Error al guardar: ") + error + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto(), 6000);
        co_return;
    }
    // A plain failure shows for 3 s; an unknown outcome shows for 6 s along with its extra notice.
    mostrarError(QStringLiteral("Error al guardar: ") + error, 3000);
}

// ---- Receipt printer ----

QWidget *LotterySettingsScreen::_buildPrinterConfigSection() {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(QStringLiteral("Configure la impresora predeterminada para los boletos"), w));
    // Page order matters: 0 is waiting, 1 is the no-printer notice and 2 is the selector, as used
    // by refrescarImpresoras.
    pilaImpresoras_ = new QStackedWidget(w);
    QWidget *espera = paginaEspera(QStringLiteral("Cargando impresoras"), pilaImpresoras_);
    avisoSinImpresoras_ =
        avisoNaranja(QStringLiteral("⚠ No se encontraron impresoras. Por favor, instale una impresora."), pilaImpresoras_);
    auto *elegir = new QWidget(pilaImpresoras_);
    auto *ec = new QVBoxLayout(elegir);
    ec->setContentsMargins(0, 0, 0, 0);
    auto *et = new QLabel(QStringLiteral("Impresora para Boletos"), elegir);
    ec->addWidget(et);
    auto *fila = new QHBoxLayout;
    auto *ic = new QLabel(elegir);
    ic->setPixmap(iconos::pixmap(QStringLiteral("imprimir"), 20));
    fila->addWidget(ic);
    selectorImpresora_ = new QComboBox(elegir);
    selectorImpresora_->setAccessibleName(QStringLiteral("Impresora para Boletos"));
    selectorImpresora_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selectorImpresora_->setMinimumContentsLength(16);
    selectorImpresora_->setMinimumHeight(32);
    et->setBuddy(selectorImpresora_);
    // activated fires only on a user choice, not when refrescarImpresoras sets the index, so a
    // refresh never changes the stored choice.
    connect(selectorImpresora_, &QComboBox::activated, this, [this](int i) { elegirImpresora(i); });
    fila->addWidget(selectorImpresora_, 1);
    ec->addLayout(fila);
    ec->addWidget(texto(QStringLiteral("Seleccione la impresora Custom P3L o similar"), elegir,
                        QStringLiteral("color: #757575; font-size: 9pt;")));
    pilaImpresoras_->addWidget(espera);
    pilaImpresoras_->addWidget(avisoSinImpresoras_);
    pilaImpresoras_->addWidget(elegir);
    col->addWidget(pilaImpresoras_);

    botonActualizarImpresoras_ = botonAncho(QStringLiteral("Actualizar Lista de Impresoras"), w, nullptr,
                                            iconos::icono(QStringLiteral("actualizar")));
    connect(botonActualizarImpresoras_, &QPushButton::clicked, this, [this] { _cargarImpresorasDisponibles(); });
    col->addWidget(botonActualizarImpresoras_);

    col->addWidget(texto(QStringLiteral("Número de Copias del Boleto"), w, QStringLiteral("font-weight: bold; color: #212121;")));
    col->addWidget(texto(QStringLiteral("Una copia para el cliente, las demás para control interno"), w));
    auto *paso = new QHBoxLayout;
    menosCopias_ = botonIcono(trazoMenos, QColor(colores::rojo), QStringLiteral("Menos copias"), w);
    masCopias_ = botonIcono(trazoMas, QColor(colores::verde), QStringLiteral("Más copias"), w);
    textoCopias_ = new QLabel(w);
    textoCopias_->setAlignment(Qt::AlignCenter);
    textoCopias_->setMinimumWidth(90);
    textoCopias_->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold;"));
    connect(menosCopias_, &QToolButton::clicked, this, [this] { cambiarCopias(-1); });
    connect(masCopias_, &QToolButton::clicked, this, [this] { cambiarCopias(1); });
    paso->addStretch(1);
    paso->addWidget(menosCopias_);
    paso->addWidget(textoCopias_);
    paso->addWidget(masCopias_);
    paso->addStretch(1);
    col->addLayout(paso);
    col->addWidget(texto(QStringLiteral("Máximo 5 copias permitidas. Se imprimirán de forma consecutiva."), w,
                         QStringLiteral("color: #757575; font-size: 9pt;")));
    botonGuardarImpresora_ = botonAncho(QStringLiteral("Guardar Configuración de Impresora"), w, colores::verde);
    connect(botonGuardarImpresora_, &QPushButton::clicked, this, [this] { _guardarConfiguracionImpresora(); });
    col->addWidget(botonGuardarImpresora_);
    return _buildSectionCard(w, QStringLiteral("imprimir"), QStringLiteral("Configuración de Impresora"));
}

// The stored printer name may be absent; the copy count defaults to 1 when none is stored.
void LotterySettingsScreen::_cargarConfiguracionImpresora() {
    Preferencias pref;
    impresoraSeleccionada_ = pref.texto(clavesPreferencia::impresoraBoletos);
    numeroCopias_ = pref.entero(clavesPreferencia::numeroCopiasTicket).value_or(1);
    refrescarImpresoras();
    refrescarCopias();
}

// Each call takes a new number, so a later refresh click supersedes an earlier one and the older
// reply is dropped. When the query fails, the previous list is kept and the waiting page is
// closed.
QCoro::Task<> LotterySettingsScreen::_cargarImpresorasDisponibles() {
    QPointer<LotterySettingsScreen> yo(this);
    const int carga = ++cargaImpresoras_;
    cargandoImpresoras_ = true;
    refrescarImpresoras();
    std::optional<QStringList> lista;
    try {
        lista = co_await ServicioImpresionCruda::actual()->impresoras();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error al cargar impresoras: ") + servidor::textoDe(e));
    }
    if (!yo || carga != cargaImpresoras_)
        co_return;
    if (lista)
        impresorasDisponibles_ = *lista;
    cargandoImpresoras_ = false;
    refrescarImpresoras();
}

// Signals are blocked while the combo is cleared and refilled. Each entry stores its
// receipt-printer flag under Qt::UserRole.
void LotterySettingsScreen::refrescarImpresoras() {
    const QSignalBlocker bloqueo(selectorImpresora_);
    selectorImpresora_->clear();
    for (const QString &n : impresorasDisponibles_) {
        const bool recibo = esImpresoraRecibo(n);
        selectorImpresora_->addItem(recibo ? iconos::icono(QStringLiteral("boleto"), QColor(colores::verde))
                                           : iconos::icono(QStringLiteral("imprimir"), QColor(colores::azul)),
                                    n);
        selectorImpresora_->setItemData(selectorImpresora_->count() - 1, recibo, Qt::UserRole);
    }
    // A stored name that is not installed shows no choice.
    selectorImpresora_->setCurrentIndex(
        impresoraSeleccionada_ ? static_cast<int>(impresorasDisponibles_.indexOf(*impresoraSeleccionada_)) : -1);
    pilaImpresoras_->setCurrentIndex(cargandoImpresoras_ ? 0 : (impresorasDisponibles_.isEmpty() ? 1 : 2));
}

void LotterySettingsScreen::elegirImpresora(int indice) {
    if (indice >= 0 && indice < impresorasDisponibles_.size())
        impresoraSeleccionada_ = impresorasDisponibles_[indice];
}

// Keeps the count between 1 and 5: at 5, +1 leaves it at 5, and at 1, -1 leaves it at 1.
void LotterySettingsScreen::cambiarCopias(int delta) {
    if ((delta < 0 && numeroCopias_ > 1) || (delta > 0 && numeroCopias_ < 5))
        numeroCopias_ += delta;
    refrescarCopias();
}

void LotterySettingsScreen::refrescarCopias() {
    textoCopias_->setText(ajustesVenta::textoCopias(numeroCopias_));
    menosCopias_->setEnabled(numeroCopias_ > 1);
    masCopias_->setEnabled(numeroCopias_ < 5);
}

// The printer name is written only when one is chosen; the copy count is always written.
void LotterySettingsScreen::_guardarConfiguracionImpresora() {
    Preferencias pref;
    bool ok = true;
    if (impresoraSeleccionada_)
        ok = pref.escribirTexto(clavesPreferencia::impresoraBoletos, *impresoraSeleccionada_);
    // The write comes before "&& ok", so the copy count is saved even when the printer write
    // failed.
    ok = pref.escribirEntero(clavesPreferencia::numeroCopiasTicket, numeroCopias_) && ok;
    if (ok)
        mostrarExito(QStringLiteral("Configuración de impresora guardada"), 2000);
    else
        mostrarError(QStringLiteral("Error al guardar la configuración de impresora"), 3000);
}

// ---- Prize table ----

QWidget *LotterySettingsScreen::_buildPrizeSection() {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(QStringLiteral("Configure los premios que se pagan por cada monto de apuesta"), w));

    // Same page layout as the printer stack: 0 is waiting, 1 is no points and 2 is the selector.
    pilaPuntos_ = new QStackedWidget(w);
    QWidget *espera = paginaEspera(QStringLiteral("Cargando puntos de venta"), pilaPuntos_);
    QLabel *sinPuntos =
        avisoNaranja(QStringLiteral("No hay puntos de venta disponibles. Por favor, cree uno primero."), pilaPuntos_);
    auto *elegir = new QWidget(pilaPuntos_);
    auto *ec = new QVBoxLayout(elegir);
    ec->setContentsMargins(0, 0, 0, 0);
    auto *et = new QLabel(QStringLiteral("Punto de Venta"), elegir);
    ec->addWidget(et);
    selectorPunto_ = new QComboBox(elegir);
    selectorPunto_->setAccessibleName(QStringLiteral("Punto de Venta"));
    selectorPunto_->setMinimumHeight(32);
    selectorPunto_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selectorPunto_->setMinimumContentsLength(16);
    et->setBuddy(selectorPunto_);
    connect(selectorPunto_, &QComboBox::activated, this, [this](int i) { elegirPuntoVenta(i); });
    ec->addWidget(selectorPunto_);
    pilaPuntos_->addWidget(espera);
    pilaPuntos_->addWidget(sinPuntos);
    pilaPuntos_->addWidget(elegir);
    col->addWidget(pilaPuntos_);

    auto *filaMult = new QHBoxLayout;
    auto *cm = new QVBoxLayout;
    campoMultiplicador_ = campo(w, cm, QStringLiteral("Multiplicador Global"), {}, QStringLiteral("x"));
    campoMultiplicador_->setText(textoDecimal(multiplier_));
    // textChanged also fires on setText, so a reset that sets the field updates the member too;
    // unreadable text counts as 70.
    connect(campoMultiplicador_, &QLineEdit::textChanged, this,
            [this](const QString &t) { multiplier_ = leerDecimal(t).value_or(70); });
    filaMult->addLayout(cm, 1);
    botonAplicar_ = botonDialogo(w, QStringLiteral("Aplicar"), colores::azul);
    connect(botonAplicar_, &QPushButton::clicked, this, [this] { _updatePrizesFromMultiplier(); });
    filaMult->addWidget(botonAplicar_, 0, Qt::AlignBottom);
    col->addLayout(filaMult);

    auto *cabecera = new QWidget(w);
    cabecera->setObjectName(QStringLiteral("cabeceraPremios"));
    cabecera->setStyleSheet(QStringLiteral("#cabeceraPremios { background: #E3F2FD; border-radius: 6px; }"));
    auto *ch = new QHBoxLayout(cabecera);
    ch->setContentsMargins(10, 6, 10, 6);
    ch->addWidget(texto(QStringLiteral("Apuesta"), cabecera, QStringLiteral("font-weight: bold;")), 1);
    ch->addWidget(texto(QStringLiteral("Premio"), cabecera, QStringLiteral("font-weight: bold;")), 1);
    ch->addSpacing(32);
    col->addWidget(cabecera);
    auto *area = new QScrollArea(w);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMaximumHeight(300);
    area->setMinimumHeight(120);
    cuerpoTabla_ = new QWidget(area);
    tablaPremios_ = new QGridLayout(cuerpoTabla_);
    tablaPremios_->setContentsMargins(10, 4, 10, 4);
    tablaPremios_->setColumnStretch(0, 1);
    tablaPremios_->setColumnStretch(1, 1);
    area->setWidget(cuerpoTabla_);
    col->addWidget(area);

    botonGuardarPremios_ = botonAncho(QStringLiteral("Guardar Configuración de Premios"), w, colores::verde);
    connect(botonGuardarPremios_, &QPushButton::clicked, this, [this] { _guardarConfiguracionPremios(); });
    col->addWidget(botonGuardarPremios_);
    return _buildSectionCard(w, QStringLiteral("premio"), QStringLiteral("Configuración de Premios"));
}

// Refills the combo from puntosVenta_ and keeps the selection by matching both id and code. Since
// the id is optional, the code helps tell apart points without one. No match leaves the combo
// empty.
void LotterySettingsScreen::refrescarPuntos() {
    const QSignalBlocker bloqueo(selectorPunto_);
    selectorPunto_->clear();
    for (const PuntoVenta &p : puntosVenta_)
        selectorPunto_->addItem(p.nombre + QStringLiteral(" (") + p.codigo + QLatin1Char(')'));
    int actual = -1;
    if (puntoVentaSeleccionado_)
        for (int i = 0; i < puntosVenta_.size(); ++i)
            if (puntosVenta_[i].id == puntoVentaSeleccionado_->id && puntosVenta_[i].codigo == puntoVentaSeleccionado_->codigo) {
                actual = i;
                break;
            }
    selectorPunto_->setCurrentIndex(actual);
    pilaPuntos_->setCurrentIndex(cargandoPuntosVenta_ ? 0 : (puntosVenta_.isEmpty() ? 1 : 2));
}

// Rebuilds the table in its stored order. Each edit button captures its amount rather than its
// row, so the edit finds the right row even after the table is reordered. Example row text: amount
// 5 with prize 350 gives "L.5.00 | L.350.00".
void LotterySettingsScreen::refrescarPremios() {
    vaciar(tablaPremios_);
    botonesEditarPremio_.clear();
    filasPremios_.clear();
    int fila = 0;
    for (const auto &[monto, premio] : configuracionPremios_) {
        const QString apuesta = QStringLiteral("L.") + dosDecimales(monto);
        const QString pago = QStringLiteral("L.") + dosDecimales(premio);
        tablaPremios_->addWidget(texto(apuesta, cuerpoTabla_, QStringLiteral("color: #212121;")), fila, 0);
        tablaPremios_->addWidget(texto(pago, cuerpoTabla_, QStringLiteral("color: #2E7D32; font-weight: bold;")), fila, 1);
        auto *editar = botonIcono(trazoEditar, QColor(colores::azul), QStringLiteral("Editar premio ") + apuesta, cuerpoTabla_);
        const double m = monto;
        connect(editar, &QToolButton::clicked, this, [this, m] { _editPrize(m); });
        tablaPremios_->addWidget(editar, fila, 2);
        botonesEditarPremio_.append(editar);
        filasPremios_ << apuesta + QStringLiteral(" | ") + pago;
        ++fila;
    }
    // A stretch after the last row pushes the rows to the top of the scroll area.
    tablaPremios_->setRowStretch(fila, 1);
}

QStringList LotterySettingsScreen::filasPremios() const { return filasPremios_; }

void LotterySettingsScreen::refrescarBotonPremios() {
    // With no stored point selected the button stays enabled, and the save handler answers with a
    // notice. Otherwise the button waits until this point's table has loaded.
    const bool conId = puntoVentaSeleccionado_ && puntoVentaSeleccionado_->id;
    botonGuardarPremios_->setEnabled(!conId || (!cargandoPremios_ && premiosDe_ == puntoVentaSeleccionado_->id));
}

// On success the first point is selected and its table is loaded without awaiting. On failure the
// waiting page is closed and the error is shown.
QCoro::Task<> LotterySettingsScreen::cargarPuntosVenta() {
    QPointer<LotterySettingsScreen> yo(this);
    try {
        QList<PuntoVenta> puntos = co_await DataSource::obtenerPuntosVenta();
        if (!yo)
            co_return;
        puntosVenta_ = std::move(puntos);
        cargandoPuntosVenta_ = false;
        if (!puntosVenta_.isEmpty()) {
            puntoVentaSeleccionado_ = puntosVenta_.first();
            refrescarPuntos();
            if (puntoVentaSeleccionado_->id)
                _cargarConfiguracionPremios(*puntoVentaSeleccionado_->id);
        }
        refrescarPuntos();
        refrescarBotonPremios();
    } catch (const std::exception &e) {
        if (!yo)
            co_return;
        cargandoPuntosVenta_ = false;
        refrescarPuntos();
        mostrarError(QStringLiteral("Error al cargar puntos de venta: ") + servidor::textoDe(e));
    }
}

// Only user choices arrive here, through activated. A point with an id starts a table load; a
// point without one cancels any load in flight.
void LotterySettingsScreen::elegirPuntoVenta(int indice) {
    if (indice < 0 || indice >= puntosVenta_.size())
        return;
    puntoVentaSeleccionado_ = puntosVenta_[indice];
    if (puntoVentaSeleccionado_->id) {
        _cargarConfiguracionPremios(*puntoVentaSeleccionado_->id);
    } else {
        // Nothing to load for a point never stored; a pending load is dropped.
        ++cargaPremios_;
        cargandoPremios_ = false;
        refrescarBotonPremios();
    }
}

// Each call takes a new number, and only the reply that still matches is applied. A failed load
// clears premiosDe_, so saving stays blocked until a load for the selected point succeeds.
QCoro::Task<> LotterySettingsScreen::_cargarConfiguracionPremios(qint64 puntoVentaId) {
    QPointer<LotterySettingsScreen> yo(this);
    const int carga = ++cargaPremios_;
    cargandoPremios_ = true;
    refrescarBotonPremios();
    QString error;
    TablaPremios tabla;
    try {
        tabla = co_await DataSource::obtenerConfiguracionPremios(puntoVentaId);
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
    }
    // A reply for a point no longer selected is dropped.
    if (!yo || carga != cargaPremios_)
        co_return;
    cargandoPremios_ = false;
    if (!error.isEmpty()) {
        premiosDe_.reset();
        refrescarBotonPremios();
        mostrarAviso(QStringLiteral("Error al cargar configuración: ") + error);
        co_return;
    }
    premiosDe_ = puntoVentaId;
    // An empty reply leaves the rows already on screen and gives each allowed amount its prize
    // from the multiplier. Rows for amounts that are not allowed are kept as they are.
    if (tabla.isEmpty()) {
        _updatePrizesFromMultiplier();
    } else {
        configuracionPremios_ = std::move(tabla);
        refrescarPremios();
    }
    refrescarBotonPremios();
}

// Sets the prize of every allowed amount to amount × multiplier; with the default multiplier of
// 70, amount 10 gets 700.
void LotterySettingsScreen::_updatePrizesFromMultiplier() {
    aplicarMultiplicador(configuracionPremios_, allowedAmounts_, multiplier_);
    refrescarPremios();
}

// The prize is looked up by amount; a removed amount makes the click do nothing. An accepted
// dialog with no number (premio() empty) changes nothing.
QCoro::Task<> LotterySettingsScreen::_editPrize(double monto) {
    const auto it = std::find_if(configuracionPremios_.cbegin(), configuracionPremios_.cend(),
                                 [monto](const auto &f) { return f.first == monto; });
    if (it == configuracionPremios_.cend())
        co_return;
    QPointer<LotterySettingsScreen> yo(this);
    auto *d = new DialogoEditarPremio(monto, it->second, this);
    QPointer<DialogoEditarPremio> dialogo(d);
    const int r = co_await mostrarDialogo(d);
    if (!yo || !dialogo || r != QDialog::Accepted)
        co_return;
    if (const auto premio = dialogo->premio()) {
        fijarPremio(configuracionPremios_, monto, *premio);
        refrescarPremios();
    }
}

// The save needs a stored point whose table has finished loading for that same point. This keeps
// one point's table from being written under another point's id.
QCoro::Task<> LotterySettingsScreen::_guardarConfiguracionPremios() {
    if (!puntoVentaSeleccionado_ || !puntoVentaSeleccionado_->id) {
        mostrarAviso(QStringLiteral("Debe seleccionar un punto de venta"));
        co_return;
    }
    const qint64 id = *puntoVentaSeleccionado_->id;
    if (cargandoPremios_ || premiosDe_ != id)
        co_return;
    QPointer<LotterySettingsScreen> yo(this);
    // The write is created once. The reload target is set on every save, because the point's id
    // can differ between saves.
    if (!guardadoPremios_) {
        guardadoPremios_ = new Escritura(this);
        guardadoPremios_->bloquear({botonGuardarPremios_, selectorPunto_, botonAplicar_, botonAgregarMonto_});
    }
    // The table may be stored: after an unknown outcome the write holds until
    // the point's table has reloaded (the point picker is held meanwhile).
    guardadoPremios_->recargar(recargaDe(this, &LotterySettingsScreen::_cargarConfiguracionPremios, id));
    // A copy is sent, so edits made during the request do not change what is stored.
    const DataSource::TablaPremios tabla = configuracionPremios_;
    QString error;
    bool incierto = false;
    try {
        const auto ok = co_await guardadoPremios_->enviar(&DataSource::guardarConfiguracionPremios, id, tabla);
        if (!ok)
            co_return;
        if (!*ok)
            error = servidor::Falla::mensaje(QStringLiteral("No se pudo actualizar")).texto();
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
        incierto = servidor::desenlaceIncierto(e);
    }
    if (!yo)
        co_return;
    if (error.isEmpty()) {
        mostrarExito(QStringLiteral("Configuración de premios guardada exitosamente"));
        co_return;
    }
    if (incierto) {
        mostrarError(QStringLiteral("Error al guardar: ") + error + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto(), 6000);
        co_return;
    }
    mostrarError(QStringLiteral("Error al guardar: ") + error);
}

// ---- Limits and allowed amounts ----

QWidget *LotterySettingsScreen::_buildLimitsSection() {
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(texto(QStringLiteral("Configure los límites mínimos y máximos del sistema"), w));
    botonLimites_ = botonAncho(QStringLiteral("Editar Límites por Número"), w, colores::azul,
                               iconos::icono(QStringLiteral("lista"), Qt::white));
    // The coroutine is started without awaiting; it opens the limits dialog itself and reports its
    // own failures.
    connect(botonLimites_, &QPushButton::clicked, this, [this] { mostrarDialogoLimites(this); });
    col->addWidget(botonLimites_);

    auto *lado = new QHBoxLayout;
    lado->setSpacing(16);
    auto *cMin = new QVBoxLayout;
    auto *cMax = new QVBoxLayout;
    campoMinBet_ = campo(w, cMin, QStringLiteral("Apuesta Mínima"), QStringLiteral("L."));
    campoMaxBet_ = campo(w, cMax, QStringLiteral("Apuesta Máxima"), QStringLiteral("L."));
    lado->addLayout(cMin, 1);
    lado->addLayout(cMax, 1);
    col->addLayout(lado);
    campoDailyLimit_ = campo(w, col, QStringLiteral("Límite Diario de Ventas"), QStringLiteral("L."), {},
                             QStringLiteral("Máximo monto que se puede vender por día"));
    campoMinBet_->setText(textoDecimal(minBet_));
    campoMaxBet_->setText(textoDecimal(maxBet_));
    campoDailyLimit_->setText(textoDecimal(dailyLimit_));
    // Unreadable text falls back to 5, 500 and 10000; these values are kept on the screen only.
    connect(campoMinBet_, &QLineEdit::textChanged, this, [this](const QString &t) { minBet_ = leerDecimal(t).value_or(5); });
    connect(campoMaxBet_, &QLineEdit::textChanged, this, [this](const QString &t) { maxBet_ = leerDecimal(t).value_or(500); });
    connect(campoDailyLimit_, &QLineEdit::textChanged, this,
            [this](const QString &t) { dailyLimit_ = leerDecimal(t).value_or(10000); });

    col->addWidget(texto(QStringLiteral("Montos de Apuesta Permitidos:"), w, QStringLiteral("font-weight: bold; color: #212121;")));
    chipsMontos_ = new QWidget(w);
    // The grid is owned by chipsMontos_ and reached again through layout() in refrescarMontos.
    new QGridLayout(chipsMontos_);
    chipsMontos_->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(chipsMontos_);
    botonAgregarMonto_ = botonDialogo(w, QStringLiteral("Agregar Monto"), colores::verde,
                                      QIcon(iconos::pixmapDeTrazo(trazoMas, 18, Qt::white)));
    connect(botonAgregarMonto_, &QPushButton::clicked, this, [this] { _addAllowedAmount(); });
    col->addWidget(botonAgregarMonto_, 0, Qt::AlignLeft);
    return _buildSectionCard(w, QStringLiteral("candado"), QStringLiteral("Límites y Configuración General"));
}

// Lays the chips out five per row. Example: the ten default amounts fill two rows, and index 7
// lands at row 1, column 2. A remove button appears only when at least two amounts exist.
void LotterySettingsScreen::refrescarMontos() {
    auto *rejilla = static_cast<QGridLayout *>(chipsMontos_->layout());
    vaciar(rejilla);
    botonesQuitarMonto_.clear();
    chips_.clear();
    constexpr int porFila = 5;
    for (int i = 0; i < allowedAmounts_.size(); ++i) {
        const double monto = allowedAmounts_[i];
        const QString t = textoChip(monto);
        auto *chip = new QFrame(chipsMontos_);
        chip->setObjectName(QStringLiteral("chipMonto"));
        chip->setStyleSheet(QStringLiteral("#chipMonto { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 14px; }"));
        auto *h = new QHBoxLayout(chip);
        h->setContentsMargins(12, 2, 4, 2);
        h->setSpacing(2);
        h->addWidget(texto(t, chip, QStringLiteral("color: #1B5E20; font-weight: bold;")));
        if (allowedAmounts_.size() >= 2) {
            auto *quitar = botonIcono(trazoQuitar, verdeOscuro, QStringLiteral("Quitar ") + t, chip);
            quitar->setIconSize(QSize(14, 14));
            connect(quitar, &QToolButton::clicked, this, [this, monto] { quitarMonto(monto); });
            h->addWidget(quitar);
            botonesQuitarMonto_.append(quitar);
        } else {
            h->addSpacing(8);
        }
        rejilla->addWidget(chip, i / porFila, i % porFila);
        chips_ << t;
    }
}

QStringList LotterySettingsScreen::chips() const { return chips_; }

// The last allowed amount cannot be removed. Removing an amount also drops its prize row, so both
// views are rebuilt.
void LotterySettingsScreen::quitarMonto(double monto) {
    if (allowedAmounts_.size() < 2)
        return;
    ajustesVenta::quitarMonto(allowedAmounts_, configuracionPremios_, monto);
    refrescarMontos();
    refrescarPremios();
}

// The dialog accepts only positive multiples of 5. An amount that is already allowed changes
// nothing; a new one gets amount × the current multiplier as its prize.
QCoro::Task<> LotterySettingsScreen::_addAllowedAmount() {
    QPointer<LotterySettingsScreen> yo(this);
    auto *d = new DialogoAgregarMonto(this);
    QPointer<DialogoAgregarMonto> dialogo(d);
    const int r = co_await mostrarDialogo(d);
    if (!yo || !dialogo || r != QDialog::Accepted)
        co_return;
    if (agregarMonto(allowedAmounts_, configuracionPremios_, dialogo->monto(), multiplier_)) {
        refrescarMontos();
        refrescarPremios();
    }
}

// ---- Opening, reset and save ----

void LotterySettingsScreen::alMostrarPrimeraVez() {
    // Preferences are read first so the stored printer name is ready when the printer list
    // arrives. The four loads that follow are started without awaiting and run side by side.
    _cargarConfiguracionImpresora();
    _cargarImpresorasDisponibles();
    cargarHorarios();
    cargarPuntosVenta();
    cargarCierre();
}

// A failed load leaves the list as it was and shows no message.
QCoro::Task<> LotterySettingsScreen::cargarHorarios() {
    QPointer<LotterySettingsScreen> yo(this);
    try {
        QList<HorarioSorteo> lista = co_await DataSource::obtenerHorariosSorteo();
        if (!yo)
            co_return;
        drawTimes_ = std::move(lista);
        refrescarHorarios();
    } catch (const std::exception &) {
        // Not reported: the section then offers only "Agregar Horario".
    }
}

// Only a confirmed reset applies. It restores the three default times, a 2-minute cut-off, the
// multiplier and the bet limits, and reprices every allowed amount at 70. The list of allowed
// amounts is left as it is, and nothing is sent to the server.
QCoro::Task<> LotterySettingsScreen::_resetToDefaults() {
    QPointer<LotterySettingsScreen> yo(this);
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoRestablecer"));
    auto [cuerpo, botones] = armarDialogo(d, QStringLiteral("Restablecer Configuración"));
    cuerpo->addWidget(texto(QStringLiteral("¿Está seguro que desea restablecer toda la configuración a los valores por defecto?"), d,
                            QStringLiteral("color: #424242;")));
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *restablecer = botonDialogo(d, QStringLiteral("Restablecer"), colores::rojo);
    botones->addWidget(cancelar);
    botones->addWidget(restablecer);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    connect(restablecer, &QPushButton::clicked, d, &QDialog::accept);
    const int r = co_await mostrarDialogo(d);
    if (!yo || r != QDialog::Accepted)
        co_return;
    drawTimes_ = {HorarioSorteo{1, QTime(9, 0), QStringLiteral("Mañana"), 1},
                  HorarioSorteo{2, QTime(15, 0), QStringLiteral("Tarde"), 1},
                  HorarioSorteo{3, QTime(21, 0), QStringLiteral("Noche"), 1}};
    minutosCierre_ = 2;
    // The fields show the restored values; their change handlers store them.
    campoMultiplicador_->setText(textoDecimal(70));
    campoMinBet_->setText(textoDecimal(5));
    campoMaxBet_->setText(textoDecimal(500));
    campoDailyLimit_->setText(textoDecimal(10000));
    multiplier_ = 70;
    minBet_ = 5;
    maxBet_ = 500;
    dailyLimit_ = 10000;
    // Runs after multiplier_ is set to 70, so every allowed amount is repriced at 70; for example,
    // 20 becomes 1400.
    aplicarMultiplicador(configuracionPremios_, allowedAmounts_, multiplier_);
    refrescarCierre();
    refrescarHorarios();
    refrescarPremios();
    mostrarInfo(QStringLiteral("Configuración restablecida"));
}

// Only shows which settings each section saves on its own; this button stores nothing.
void LotterySettingsScreen::_saveSettings() {
    // Nothing is stored here: each section has its own save button.
    mostrarInfo(QStringLiteral("Cada sección se guarda con su propio botón; horarios, multiplicador, montos y límites de "
                               "apuesta no se guardan"));
}
