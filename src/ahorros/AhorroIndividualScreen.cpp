/*
 * Shows one vendor's savings for a chosen year: pick the year, then a coordinator, then one of
 * that coordinator's vendors, and the screen shows a summary, the weekly records and the
 * withdrawals. Loading runs as a chain started on first show. cargarCoordinadores picks the first
 * coordinator and calls cargarVendedores, which picks the first vendor and calls cargarAhorro.
 * Each loader bumps its own counter, so a reply that a newer load has overtaken is dropped. Every
 * change of state goes through _actualizar, which rebuilds the layout, refills the pickers and
 * replaces the content panel. Withdrawals, edits and deletions go through escritura_, which blocks
 * the dialog buttons, while seleccion_ holds the pickers under the same per-vendor key; a
 * successful write reloads the savings.
 */
#include "ahorros/AhorroIndividualScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "ahorros/DataSourceAhorros.h"
#include "ahorros/VoucherAhorros.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "widgets/Escritura.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

using servidor::Json;
using namespace ahorros;

namespace ahorros {

// The sign shown is the opposite of the stored amount's sign, judged on the cents value.
// Non-manual entries are always red withdrawals: 100 reads "-L100.00" and -100 reads "+L100.00".
// Manual adjustments split on the sign: -25 gives AjusteSuma, blue, "+L25.00", while 25 gives
// AjusteResta, orange, "-L25.00".
ClaseRetiro clasificarRetiro(const RetiroAhorro &r) {
    const bool negativo = montos::aCentavos(r.montoRetirado) < 0;
    const QString absoluto = dosDecimales(std::abs(r.montoRetirado));
    if (!r.esAjusteManual())
        return {ClaseRetiro::Retiro, QStringLiteral("#D32F2F"), (negativo ? QStringLiteral("+L") : QStringLiteral("-L")) + absoluto};
    if (negativo)
        return {ClaseRetiro::AjusteSuma, QStringLiteral("#1976D2"), QStringLiteral("+L") + absoluto};
    return {ClaseRetiro::AjusteResta, QStringLiteral("#F57C00"), QStringLiteral("-L") + absoluto};
}

namespace {

// Builds the four text lines (week, period, amount, payroll) that the edit and delete dialogs show
// for a weekly record. The caller supplies the amount label, so each dialog can word it
// differently.
QStringList lineasRegistro(const Json &r, const QString &montoEtiqueta) {
    return {QStringLiteral("Semana: ") + valorTexto(r, "semana"), QStringLiteral("Período: ") + periodoSemana(r),
            montoEtiqueta + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")),
            QStringLiteral("Planilla: #") + valorTexto(r, "planilla_id")};
}

// The same warning appears in both the edit dialog and the delete dialog for a weekly record.
const QString notaSaldo = QStringLiteral("Esto actualizará automáticamente el saldo total del vendedor");

}  // namespace

}  // namespace ahorros

namespace {

// Plain text format, so names taken from server data are never read as rich text.
QLabel *titulo(const QString &t, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    return l;
}

// A labelled choice: the label is the box's buddy and accessible name.
QWidget *bloqueCombo(const QString &etiqueta, QComboBox *&combo, QWidget *padre) {
    auto *b = new QWidget(padre);
    auto *v = new QVBoxLayout(b);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *l = titulo(etiqueta, b);
    combo = new QComboBox(b);
    combo->setAccessibleName(etiqueta);
    l->setBuddy(combo);
    v->addWidget(l);
    v->addWidget(combo);
    return b;
}

}  // namespace

// Both filter sets, the wide side panel and the narrow strip, are built up front. _actualizar then
// shows one of them and sets the body's direction.
AhorroIndividualScreen::AhorroIndividualScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), anio_(anioActual()) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Ahorro Individual"), this));
    cuerpo_ = new QWidget(this);
    // A generic QBoxLayout is used because _actualizar switches its direction between
    // left-to-right and top-to-bottom.
    auto *caja = new QBoxLayout(QBoxLayout::LeftToRight, cuerpo_);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    col->addWidget(cuerpo_, 1);

    // Wide filters: header, then the year, coordinator and vendor sections.
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(350);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 16, 16, 16);
    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(w);
    icono->setPixmap(iconos::pixmap(QStringLiteral("lista"), 20, QColor(0x19, 0x76, 0xD2)));
    cab->addWidget(icono);
    auto *filtros = new QLabel(QStringLiteral("Filtros"), w);
    filtros->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    cab->addWidget(filtros, 1);
    v->addLayout(cab);
    v->addWidget(bloqueCombo(QStringLiteral("Año"), anioAncho_, w));
    v->addSpacing(24);
    v->addWidget(titulo(QStringLiteral("Coordinador"), w));
    QComboBox *tmp = nullptr;
    bloqueCoordAncho_ = bloqueCombo(QStringLiteral("Coordinador"), tmp, w);
    coordAncho_ = tmp;
    // The block's own label is hidden because a section title was already added just above it. The
    // label stays as the box's buddy and keeps its accessible name.
    bloqueCoordAncho_->layout()->itemAt(0)->widget()->hide();
    v->addWidget(bloqueCoordAncho_);
    v->addSpacing(24);
    v->addWidget(titulo(QStringLiteral("Vendedor"), w));
    // Shown instead of the vendor picker while the loaded vendor list is empty.
    sinVendedores_ = new QLabel(QStringLiteral("No hay vendedores"), w);
    sinVendedores_->setObjectName(QStringLiteral("sinVendedores"));
    sinVendedores_->setStyleSheet(QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 12px; color: #757575;"));
    v->addWidget(sinVendedores_);
    bloqueVendAncho_ = bloqueCombo(QStringLiteral("Vendedor"), tmp, w);
    vendAncho_ = tmp;
    bloqueVendAncho_->layout()->itemAt(0)->widget()->hide();
    v->addWidget(bloqueVendAncho_);
    v->addStretch();
    scroll->setWidget(w);
    panelFiltros_ = scroll;

    // Narrow filters.
    filtrosMobile_ = new QWidget(cuerpo_);
    auto *fm = new QVBoxLayout(filtrosMobile_);
    fm->setContentsMargins(12, 8, 12, 8);
    fm->addWidget(bloqueCombo(QStringLiteral("Año"), anioEstrecho_, filtrosMobile_));
    bloqueCoordEstrecho_ = bloqueCombo(QStringLiteral("Coordinador"), coordEstrecho_, filtrosMobile_);
    bloqueVendEstrecho_ = bloqueCombo(QStringLiteral("Vendedor"), vendEstrecho_, filtrosMobile_);
    fm->addWidget(bloqueCoordEstrecho_);
    fm->addWidget(bloqueVendEstrecho_);

    divisor_ = new QFrame(cuerpo_);
    divisor_->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    contenido_ = new QScrollArea(cuerpo_);
    contenido_->setWidgetResizable(true);
    contenido_->setFrameShape(QFrame::NoFrame);
    // The Ignored horizontal policy keeps the content's width hint from widening the window, so
    // the panel shrinks with the screen.
    contenido_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    caja->addWidget(panelFiltros_);
    caja->addWidget(filtrosMobile_);
    caja->addWidget(divisor_);
    caja->addWidget(contenido_, 1);

    // Each year box holds the current year and the four before it, with the year as item data. If
    // the current year is Y, the items are Y down to Y-4.
    for (QComboBox *c : {anioAncho_, anioEstrecho_}) {
        for (int i = 0; i < 5; ++i)
            c->addItem(QString::number(anio_ - i), anio_ - i);
        // The code connects to activated, not currentIndexChanged, so only a user's pick triggers
        // a load. The clear and refill in _llenarCombos never start a reload.
        connect(c, &QComboBox::activated, this, [this, c](int i) { seleccionarAnio(c->itemData(i).toInt()); });
    }
    for (QComboBox *c : {coordAncho_, coordEstrecho_})
        connect(c, &QComboBox::activated, this, &AhorroIndividualScreen::seleccionarCoordinador);
    for (QComboBox *c : {vendAncho_, vendEstrecho_})
        connect(c, &QComboBox::activated, this, &AhorroIndividualScreen::seleccionarVendedor);

    // The button is a direct child of the screen, not part of a layout. _actualizar and
    // resizeEvent place it by hand, floating over the content.
    retirar_ = new QPushButton(QStringLiteral("Retirar Ahorro"), this);
    retirar_->setAccessibleName(QStringLiteral("Retirar Ahorro"));
    retirar_->setCursor(Qt::PointingHandCursor);
    retirar_->setStyleSheet(QStringLiteral("QPushButton { background: #F57C00; color: white; border: none; border-radius: 22px;"
                                           " padding: 12px 20px; font-weight: bold; }"));
    connect(retirar_, &QPushButton::clicked, this, [this] { mostrarDialogoRetiro(); });
    // A withdrawal is offered over the balance of the vendor and year shown,
    // once they loaded. While a write of the vendor runs (its dialog stays
    // open until it ends), the pickers keep the selection it was sent for.
    escritura_ = new Escritura(this);
    // Blocks the floating button while a write runs and reloads the savings through cargarAhorro.
    escritura_->bloquear({retirar_}).recargar(recargaDe(this, &AhorroIndividualScreen::cargarAhorro));
    // Stays false until cargarAhorro finishes a load in which all three requests succeed.
    escritura_->setDatosListos(false);
    seleccion_ = new Escritura(this);
    seleccion_->bloquear({anioAncho_, anioEstrecho_, coordAncho_, coordEstrecho_, vendAncho_, vendEstrecho_});
    // The first paint uses the default wide layout and empty lists. The real layout follows on the
    // first resize.
    _actualizar();
}

bool AhorroIndividualScreen::puedeRetirar() const { return ahorros::puedeRetirar(user_); }

// Also needs a loaded summary whose available balance is above zero cents.
bool AhorroIndividualScreen::ofreceRetiro() const {
    // A withdrawal is booked to the current year, so it is offered only while
    // that year's balance is the one shown.
    return puedeRetirar() && ahorro_ && montos::aCentavos(ahorro_->saldoDisponible) > 0 && anio_ == anioActual();
}

// Starts the whole load chain the first time the screen is shown.
void AhorroIndividualScreen::alMostrarPrimeraVez() { cargarCoordinadores(); }

// The breakpoint is 900 px. Going from 1000 to 800 crosses it and rebuilds everything through
// _actualizar. A resize within the same side only moves the floating button, keeping it 24 px from
// the bottom-right corner.
void AhorroIndividualScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    const bool ancha = width() > 900;
    if (ancha != ancha_) {
        ancha_ = ancha;
        _actualizar();
    } else {
        retirar_->adjustSize();
        retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
    }
}

// Year boxes are selected by item data. Coordinator and vendor boxes are cleared and refilled in
// list order, and index -1 leaves a box blank when nothing matches the selection by id.
void AhorroIndividualScreen::_llenarCombos() {
    for (QComboBox *c : {anioAncho_, anioEstrecho_})
        c->setCurrentIndex(c->findData(anio_));
    // A generic lambda, so one body serves both coordinators and vendors; both only need nombre
    // and id.
    auto llenar = [](QComboBox *c, const auto &lista, const auto &sel) {
        c->clear();
        int actual = -1;
        for (int i = 0; i < lista.size(); ++i) {
            c->addItem(lista[i].nombre);
            if (sel && sel->id == lista[i].id)
                actual = i;
        }
        c->setCurrentIndex(actual);
    };
    llenar(coordAncho_, coordinadores_, coordinadorSel_);
    llenar(coordEstrecho_, coordinadores_, coordinadorSel_);
    llenar(vendAncho_, vendedores_, vendedorSel_);
    llenar(vendEstrecho_, vendedores_, vendedorSel_);
}

// Recomputes the whole view from the fields. Every selection change and every load step calls it,
// so it must stay cheap enough to repeat.
void AhorroIndividualScreen::_actualizar() {
    auto *caja = static_cast<QBoxLayout *>(cuerpo_->layout());
    caja->setDirection(ancha_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    panelFiltros_->setVisible(ancha_);
    filtrosMobile_->setVisible(!ancha_);
    if (ancha_) {
        // The divisor is a 1 px vertical line beside the side panel when wide, and a 1 px
        // horizontal line under the filter strip when narrow.
        divisor_->setMinimumSize(1, 0);
        divisor_->setMaximumSize(1, QWIDGETSIZE_MAX);
    } else {
        divisor_->setMinimumSize(0, 1);
        divisor_->setMaximumSize(QWIDGETSIZE_MAX, 1);
    }
    _llenarCombos();
    // The coordinator picker appears only once a coordinator is selected. The vendor picker also
    // needs a non-empty vendor list.
    bloqueCoordAncho_->setVisible(coordinadorSel_.has_value());
    bloqueCoordEstrecho_->setVisible(coordinadorSel_.has_value());
    sinVendedores_->setVisible(vendedores_.isEmpty());
    bloqueVendAncho_->setVisible(!vendedores_.isEmpty() && vendedorSel_.has_value());
    bloqueVendEstrecho_->setVisible(!vendedores_.isEmpty() && vendedorSel_.has_value());

    // The old panel is taken back from the scroll area and deleted later, so a widget of it that
    // is still handling an event is not destroyed during that event.
    QWidget *viejo = contenido_->takeWidget();
    if (viejo)
        viejo->deleteLater();
    contenido_->setWidget(_buildPanelContenido());

    // The button is resized and moved again here because its visibility and the screen size may
    // both have changed. raise keeps it above the freshly set content.
    retirar_->setVisible(ofreceRetiro());
    retirar_->adjustSize();
    retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
    retirar_->raise();
}

// While loading, the panel holds only a spinner. With no vendor selected it shows a prompt.
// Otherwise it shows the vendor card, the summary (or an empty-year card), the weekly history and
// the withdrawals.
QWidget *AhorroIndividualScreen::_buildPanelContenido() {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("panelContenido"));
    auto *v = new QVBoxLayout(w);
    // The bottom margin of 80 keeps the last rows clear of the floating button, which sits 24 px
    // from the bottom.
    v->setContentsMargins(16, 16, 16, 80);
    v->setSpacing(12);
    if (cargando_) {
        v->addWidget(afiliados::centrado(new Progreso(w), w));
        return w;
    }
    if (!vendedorSel_) {
        auto *l = new QLabel(QStringLiteral("Selecciona un vendedor"), w);
        l->setObjectName(QStringLiteral("seleccionaVendedor"));
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 11pt;"));
        v->addWidget(afiliados::centrado(l, w));
        return w;
    }
    v->addWidget(tarjetaVendedor(vendedorSel_->nombre, vendedorSel_->montoAhorro));
    if (ahorro_)
        v->addWidget(tarjetaResumen(formatCurrency(ahorro_->totalAhorrado),
                                    formatCurrency(ahorro_->montoRetirado),
                                    formatCurrency(ahorro_->saldoDisponible)));
    else
        v->addWidget(tarjetaSinAhorros(anio_, QStringLiteral("Los ahorros se generan automáticamente al crear planillas semanales")));
    if (!historial_.empty()) {
        QPushButton *imprimir = nullptr;
        // tarjetaAhorro fills imprimir through its out parameter, so the print button is ready to
        // connect on the next line.
        QWidget *t = tarjetaAhorro(QStringLiteral("Historial de Ahorros Generados"), &imprimir);
        connect(imprimir, &QPushButton::clicked, this, [this] { _mostrarPreviewVoucher(); });
        for (const Json &r : historial_) {
            // The badge reads "S" plus the week number, with the year on a second line.
            auto *badge = new QLabel(QStringLiteral("S") + valorTexto(r, "semana") + QLatin1Char('\n') + valorTexto(r, "anio"), t);
            badge->setTextFormat(Qt::PlainText);
            badge->setAlignment(Qt::AlignCenter);
            badge->setStyleSheet(QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 8px; padding: 4px 8px; font-weight: bold;"));
            // Edit and delete are only given for users who may withdraw. Otherwise both functions
            // are left empty.
            std::function<void()> editar, eliminar;
            if (puedeRetirar()) {
                // The record is captured by value because a reload replaces historial_ while the
                // row's buttons still exist.
                editar = [this, r] { _editarMontoAhorro(r); };
                eliminar = [this, r] { _confirmarEliminacionHistorial(r); };
            }
            filaRegistro(t, badge, periodoSemana(r), QStringLiteral("Planilla #") + valorTexto(r, "planilla_id"),
                         QStringLiteral("+L") + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")),
                         QStringLiteral("montoSemana"), std::move(editar), std::move(eliminar));
        }
        v->addWidget(t);
    }
    if (!retiros_.isEmpty()) {
        QWidget *t = tarjetaAhorro(QStringLiteral("Historial de Retiros"));
        for (const RetiroAhorro &r : retiros_) {
            const ClaseRetiro c = clasificarRetiro(r);
            const QString nombreIcono = c.tipo == ClaseRetiro::Retiro       ? QStringLiteral("dinero")
                                        : c.tipo == ClaseRetiro::AjusteSuma ? QStringLiteral("mas")
                                                                            : QStringLiteral("menos");
            // Minus adjustments draw a stroke path. The other two kinds use named icons, all
            // tinted with the class colour.
            const QPixmap icono = c.tipo == ClaseRetiro::AjusteResta
                                      ? iconos::pixmapDeTrazo(QStringLiteral("M5 12h14"), 24, QColor(c.color))
                                      : afiliados::pixmap(nombreIcono, 24, QColor(c.color));
            filaRetiro(t, icono, r.fechaRetiro, r.motivo, r.autorizadoPorNombre, c.monto, c.color);
        }
        v->addWidget(t);
    }
    v->addStretch();
    return w;
}

// The counter and the QPointer let a late reply be dropped: the screen may be gone, or a newer
// call may have bumped the counter. A failed reply is dropped silently, with no error shown.
QCoro::Task<> AhorroIndividualScreen::cargarCoordinadores() {
    const quint64 n = ++cargaCoordinadores_;
    QPointer<AhorroIndividualScreen> self(this);
    auto r = co_await DataSource::listarCoordinadores();
    if (!self || n != cargaCoordinadores_ || !r.exito())
        co_return;
    coordinadores_ = r.datos;
    const bool seguir = !coordinadores_.isEmpty();
    // Selects the first coordinator by default and then goes on to its vendors. An empty list
    // stops the chain.
    if (seguir)
        coordinadorSel_ = coordinadores_.first();
    _actualizar();
    if (seguir)
        cargarVendedores();
}

// Does nothing without a selected coordinator. The id is read before the await, so the request is
// for the coordinator selected at call time.
QCoro::Task<> AhorroIndividualScreen::cargarVendedores() {
    if (!coordinadorSel_)
        co_return;
    const quint64 n = ++cargaVendedores_;
    QPointer<AhorroIndividualScreen> self(this);
    auto r = co_await DataSource::listarVendedoresPorCoordinador(coordinadorSel_->id);
    if (!self || n != cargaVendedores_ || !r.exito())
        co_return;
    vendedores_ = r.datos;
    const bool seguir = !vendedores_.isEmpty();
    // Selects the first vendor by default and then loads its savings. An empty list leaves the "No
    // hay vendedores" note showing.
    if (seguir)
        vendedorSel_ = vendedores_.first();
    _actualizar();
    if (seguir)
        cargarAhorro();
}

// Vendor, year and coordinator are copied before the first await, so all three requests and the
// final ahorroDe_ describe the same selection even if the user changes it meanwhile.
QCoro::Task<> AhorroIndividualScreen::cargarAhorro() {
    if (!vendedorSel_)
        co_return;
    const quint64 n = ++cargaAhorro_;
    const qint64 vendedor = vendedorSel_->id;
    const int anio = anio_;
    escritura_->setDatosListos(false);
    const std::optional<qint64> coordinador = coordinadorSel_ ? std::optional<qint64>(coordinadorSel_->id) : std::nullopt;
    cargando_ = true;
    _actualizar();
    QPointer<AhorroIndividualScreen> self(this);
    // Checked after each await. A newer cargarAhorro, or the screen's destruction, abandons this
    // run without touching the fields.
    auto vigente = [&] { return self && n == cargaAhorro_; };

    // A refusal empties what it would have replaced, so nothing of another
    // vendor or year stays on screen, and says why.
    auto a = co_await DataSource::obtenerAhorroVendedor(vendedor, anio);
    if (!vigente())
        co_return;
    // A failed summary clears the old one, so no other vendor's balance stays visible.
    ahorro_ = a.exito() ? a.datos : std::nullopt;
    if (!a.exito())
        mostrarError(afiliados::textoRespuesta(a.mapa, "error", QStringLiteral("Error desconocido")));
    // Repaints now so the button's visibility follows the new summary. The panel keeps its spinner
    // because cargando_ is still set.
    _actualizar();

    auto r = co_await DataSource::historialRetirosAhorro(vendedor, anio);
    if (!vigente())
        co_return;
    if (r.exito()) {
        retiros_ = r.datos;
    } else {
        retiros_.clear();
        mostrarError(afiliados::textoRespuesta(r.mapa, "error", QStringLiteral("Error desconocido")));
    }

    auto g = co_await DataSource::historialGeneracionAhorros(vendedor, anio, coordinador);
    if (!vigente())
        co_return;
    if (servidor::exito(g)) {
        // A successful reply without an array under "data" counts as an empty history.
        historial_ = g.contains("data") && g["data"].is_array() ? g["data"] : Json::array();
    } else {
        historial_ = Json::array();
        mostrarError(afiliados::textoRespuesta(g, "error", QStringLiteral("Error desconocido")));
    }
    cargando_ = false;
    // The withdrawal checks this balance: it is offered only when the whole
    // of the vendor's year loaded.
    ahorroDe_ = std::make_pair(vendedor, anio);
    // Writes are allowed only when the summary, the withdrawals and the history all loaded.
    escritura_->setDatosListos(a.exito() && r.exito() && servidor::exito(g));
    _actualizar();
}

// The voucher uses the selected vendor's name and weekly amount, the year shown, and the weekly
// records currently on screen.
QCoro::Task<> AhorroIndividualScreen::_mostrarPreviewVoucher() {
    if (!vendedorSel_)
        co_return;
    DatosVoucher d;
    d.forma = DatosVoucher::Forma::semanal;
    d.vendedor = vendedorSel_->nombre;
    d.anio = anio_;
    d.ahorroSemanal = vendedorSel_->montoAhorro;
    d.registros = historial_;
    co_await mostrarPreviewVoucher(this, std::move(d));
}

// Marks the data unready before reloading, so no withdrawal runs against the previous year's
// balance.
void AhorroIndividualScreen::seleccionarAnio(int anio) {
    anio_ = anio;
    escritura_->setDatosListos(false);
    _actualizar();
    cargarAhorro();
}

// The index check rejects the -1 that an empty or cleared box can report. The vendor is reset so
// the old team's vendor never shows under the new coordinator.
void AhorroIndividualScreen::seleccionarCoordinador(int indice) {
    if (indice < 0 || indice >= coordinadores_.size())
        return;
    coordinadorSel_ = coordinadores_[indice];
    vendedorSel_.reset();
    escritura_->setDatosListos(false);
    _actualizar();
    cargarVendedores();
}

void AhorroIndividualScreen::seleccionarVendedor(int indice) {
    if (indice < 0 || indice >= vendedores_.size())
        return;
    vendedorSel_ = vendedores_[indice];
    escritura_->setDatosListos(false);
    _actualizar();
    cargarAhorro();
}

// All five conditions must hold. For example, once vendor 7 of year Y has loaded, switching to
// vendor 9 sets cargando_ and leaves ahorroDe_ at (7, Y), so this returns false until vendor 9's
// load completes.
bool AhorroIndividualScreen::_datosDeLaSeleccion() const {
    return vendedorSel_ && ahorro_ && !cargando_ && escritura_->datosListos() &&
           ahorroDe_ == std::make_pair(vendedorSel_->id, anio_);
}

// Both Escrituras get the same per-vendor key, for example "ahorros/vendedor/42". The dialog's
// confirm and cancel buttons are then blocked for the write, and the dialog is tied to it.
void AhorroIndividualScreen::_prepararEscritura(QDialog *d, qint64 vendedor) {
    const QString clave = QStringLiteral("ahorros/vendedor/%1").arg(vendedor);
    escritura_->clave(clave);
    seleccion_->clave(clave);
    escritura_->bloquear({botonConfirmar(d), botonCancelar(d)}).dialogo(d);
}

QCoro::Task<> AhorroIndividualScreen::mostrarDialogoRetiro() {
    // Only over the balance of the vendor and year on screen, loaded.
    if (!_datosDeLaSeleccion() || !ofreceRetiro())
        co_return;
    // The balance, vendor and year are taken when the dialog opens. The send lambda carries them,
    // so the request goes to the vendor and year the dialog showed.
    const double saldo = ahorro_->saldoDisponible;
    const qint64 vendedor = vendedorSel_->id;
    const int anio = anio_;
    QDialog *d = crearDialogoRetiro(this, QStringLiteral("Saldo disponible: L") + dosDecimales(saldo),
                                    QStringLiteral("Explica la razón del retiro anticipado"), true);
    // A guarded pointer, so the send can tell the dialog was destroyed before the user confirmed.
    QPointer<QDialog> dialogo(d);
    EnvioDialogo<PedidoRetiro> enviar = [this, dialogo, vendedor, anio](PedidoRetiro p) {
        return _enviarRetiro(dialogo, vendedor, anio, std::move(p));
    };
    co_await pedirRetiro(d, saldo, std::move(enviar));
}

// Returns false when the dialog is gone or the write gave no response. Otherwise it reports the
// outcome and returns true.
QCoro::Task<bool> AhorroIndividualScreen::_enviarRetiro(QPointer<QDialog> d, qint64 vendedor, int anio,
                                                       PedidoRetiro pedido) {
    if (!d)
        co_return false;
    _prepararEscritura(d, vendedor);
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r = co_await escritura_->enviar(&DataSource::registrarRetiroAhorro, vendedor, pedido.monto, pedido.motivo,
                                              usuarioId, usuario);
    if (!r)
        co_return false;
    _trasEscritura(*r, afiliados::textoRespuesta(*r, "message"), {}, vendedor, anio);
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

QCoro::Task<> AhorroIndividualScreen::_editarMontoAhorro(Json registro) {
    if (!vendedorSel_)
        co_return;
    const qint64 vendedor = vendedorSel_->id;
    const int anio = anio_;
    // The record id is read from text, falling back to "0" when the field is missing.
    const qint64 historialId = lector::enteroDeTextoO(registro, "id", QStringLiteral("0"));
    QDialog *d = crearDialogoEditarAhorro(this, lineasRegistro(registro, QStringLiteral("Monto actual: L")), notaSaldo);
    QPointer<QDialog> dialogo(d);
    EnvioDialogo<double> enviar = [this, dialogo, vendedor, anio, historialId](double monto) {
        return _enviarMonto(dialogo, vendedor, anio, historialId, monto);
    };
    co_await pedirNuevoMonto(d, std::move(enviar));
}

QCoro::Task<bool> AhorroIndividualScreen::_enviarMonto(QPointer<QDialog> d, qint64 vendedor, int anio,
                                                      qint64 historialId, double monto) {
    if (!d)
        co_return false;
    _prepararEscritura(d, vendedor);
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r =
        co_await escritura_->enviar(&DataSource::actualizarMontoAhorro, historialId, usuarioId, usuario, monto);
    if (!r)
        co_return false;
    _trasEscritura(*r, QStringLiteral("Ahorro actualizado correctamente"), QStringLiteral("Error al actualizar"), vendedor,
                   anio);
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

QCoro::Task<> AhorroIndividualScreen::_confirmarEliminacionHistorial(Json registro) {
    if (!vendedorSel_)
        co_return;
    const qint64 vendedor = vendedorSel_->id;
    const int anio = anio_;
    const qint64 historialId = lector::enteroDeTextoO(registro, "id", QStringLiteral("0"));
    QDialog *d = crearDialogoEliminarAhorro(this, lineasRegistro(registro, QStringLiteral("Monto: L")), notaSaldo);
    QPointer<QDialog> dialogo(d);
    // The confirmation's bool carries nothing; only the captured record id is sent.
    EnvioDialogo<bool> enviar = [this, dialogo, vendedor, anio, historialId](bool) {
        return _enviarEliminacion(dialogo, vendedor, anio, historialId);
    };
    co_await confirmarEliminacion(d, std::move(enviar));
}

QCoro::Task<bool> AhorroIndividualScreen::_enviarEliminacion(QPointer<QDialog> d, qint64 vendedor, int anio,
                                                            qint64 historialId) {
    if (!d)
        co_return false;
    _prepararEscritura(d, vendedor);
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r =
        co_await escritura_->enviar(&DataSource::eliminarRegistroHistorialAhorro, historialId, usuarioId, usuario);
    if (!r)
        co_return false;
    _trasEscritura(*r, QStringLiteral("Registro eliminado correctamente"), QStringLiteral("Error al eliminar"), vendedor,
                   anio);
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

// Shows the server's success text or a failure text. Only a success reloads, and only if the
// vendor and year still match the ones the write was for.
void AhorroIndividualScreen::_trasEscritura(const Json &r, const QString &exito, const QString &falla, qint64 vendedor,
                                            int anio) {
    if (servidor::exito(r))
        mostrarExito(exito);
    else
        mostrarError(afiliados::textoFallaEscritura(r, falla));
    // A write whose outcome is unknown has reloaded through its Escritura. The
    // pickers were held, so the selection is still the one the write was sent
    // for.
    if (servidor::exito(r) && vendedorSel_ && vendedorSel_->id == vendedor && anio_ == anio)
        cargarAhorro();
}
