/*
 * Lists a coordinator's weekly payrolls for a chosen year as clickable cards. It also hosts the
 * dialog that picks a period before asking the server to generate one. On first show the screen
 * loads the coordinators, selects the first and loads that coordinator's payrolls. Choosing
 * another coordinator or year clears the list and reloads it. Generation and deletion go through
 * an Escritura that blocks the body while a write runs, and _trasEscritura reloads after a
 * success. After every change, _actualizar rebuilds the combos, the cards and the visible page
 * from the screen's state. At 600 pixels or narrower, the filters move above the list.
 */
#include "afiliados/PlanillasSemanalesScreen.h"
#include "platform/Reloj.h"

#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PiezasAfiliados.h"
#include "afiliados/PlanillaDataSource.h"
#include "platform/GuardarExcel.h"
#include "registros/Formatos.h"
#include "servidor/DataSource.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "widgets/Escritura.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"
#include "widgets/TextoLiteral.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;

namespace afiliados {

// Weekday name followed by day/month/year, always in the Spanish locale whatever the system locale
// is.
QString fechaLarga(const QDate &d) {
    return QLocale(QStringLiteral("es_ES")).toString(d, QStringLiteral("dddd, dd/MM/yyyy"));
}

// A draw's label: its name, a dash and its hour as formatearHora renders it.
QString nombreSorteo(const HorarioSorteo &h) { return h.nombre + QStringLiteral(" - ") + formatearHora(h.hora); }

QLabel *etiqueta(const QString &texto, QWidget *padre, const char *estilo) {
    return literal::etiqueta(texto, padre, QLatin1String(estilo));
}

// Up to 15 significant digits, with ".0" added to whole values. For example, 10 becomes "10.0"
// while 12.5 stays "12.5". An exponent form such as "1e+20" is left alone.
QString porcentaje(double p) {
    QString t = QString::number(p, 'g', 15);
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

// Builds the period form. It has a start-day button, a combo of initial draws, and read-only
// labels for the computed final day, final draw, validity and total. The closing _actualizar fills
// every label from the starting state, and Generar stays disabled until the period is valid.
DialogoGenerarPlanilla::DialogoGenerarPlanilla(Coordinador coordinador, QList<HorarioSorteo> horarios, QDate hoy,
                                               QWidget *parent)
    : QDialog(parent), coordinador_(std::move(coordinador)), horarios_(std::move(horarios)), fechaInicial_(hoy) {
    setObjectName(QStringLiteral("dialogoGenerarPlanilla"));
    auto armazon = armarDialogo(this, QStringLiteral("Generar Planilla Semanal"));
    auto *c = armazon.cuerpo;
    c->addWidget(etiqueta(QStringLiteral("Coordinador: ") + coordinador_.nombre, this, "font-weight: bold;"));

    c->addWidget(etiqueta(QStringLiteral("Fecha Inicial"), this, "color: #616161;"));
    fechaInicialBoton_ = new QPushButton(this);
    fechaInicialBoton_->setAccessibleName(QStringLiteral("Fecha Inicial"));
    // The task returned by elegirFechaInicial is not awaited; the picker runs on its own and
    // reports back through cambiarFechaInicial.
    connect(fechaInicialBoton_, &QPushButton::clicked, this, [this] { elegirFechaInicial(); });
    c->addWidget(fechaInicialBoton_);

    auto *hint = etiqueta(QStringLiteral("Sorteo Inicial"), this, "color: #616161;");
    c->addWidget(hint);
    sorteoInicial_ = new QComboBox(this);
    for (const auto &h : std::as_const(horarios_))
        sorteoInicial_->addItem(nombreSorteo(h));
    sorteoInicial_->setAccessibleName(QStringLiteral("Sorteo Inicial"));
    hint->setBuddy(sorteoInicial_);
    // activated fires only on a user choice, so the setCurrentIndex call in _actualizar does not
    // come back here.
    connect(sorteoInicial_, &QComboBox::activated, this, [this](int i) { cambiarSorteoInicial(i); });
    c->addWidget(sorteoInicial_);

    c->addWidget(etiqueta(QStringLiteral("── 21 sorteos después ──"), this, "color: #757575;"));
    c->addWidget(etiqueta(QStringLiteral("Fecha Final  ·  Automático"), this, "color: #616161;"));
    fechaFinal_ = etiqueta({}, this);
    c->addWidget(fechaFinal_);
    sorteoFinal_ = etiqueta({}, this);
    c->addWidget(sorteoFinal_);
    c->addWidget(etiqueta(QStringLiteral("Sorteo Final (Automático)  ·  Automático"), this, "color: #616161;"));
    estado_ = etiqueta({}, this);
    estado_->setObjectName(QStringLiteral("estadoPeriodo"));
    c->addWidget(estado_);
    auto *fila = new QHBoxLayout;
    total_ = etiqueta({}, this);
    fila->addWidget(total_);
    fila->addStretch();
    fila->addWidget(etiqueta(QStringLiteral("(3 sorteos/día)"), this, "color: #757575;"));
    c->addLayout(fila);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    generar_ = botonDialogo(this, QStringLiteral("Generar"), "#7B1FA2");
    connect(generar_, &QPushButton::clicked, this, &QDialog::accept);
    armazon.botones->addWidget(cancelar);
    armazon.botones->addWidget(generar_);
    _actualizar();
}

// Invalid days are ignored, so the period always starts from a real date.
void DialogoGenerarPlanilla::cambiarFechaInicial(const QDate &dia) {
    if (!dia.isValid())
        return;
    fechaInicial_ = dia;
    _actualizar();
}

void DialogoGenerarPlanilla::cambiarSorteoInicial(int indice) {
    // Out-of-range indices are ignored, including -1 from an empty combo, so indiceInicial_ always
    // names an existing draw.
    if (indice < 0 || indice >= horarios_.size())
        return;
    indiceInicial_ = indice;
    _actualizar();
}

QCoro::Task<> DialogoGenerarPlanilla::elegirFechaInicial() {
    // The dialog may be destroyed while the date picker is open. The QPointer lets the code after
    // the wait detect that.
    QPointer<DialogoGenerarPlanilla> self(this);
    OpcionesFecha o;
    o.inicial = fechaInicial_;
    o.primero = QDate(2020, 1, 1);
    // The picker allows days from a fixed first day up to 365 days after today's clock.
    o.ultimo = reloj::ahora().date().addDays(365);
    o.nombre = QStringLiteral("Fecha Inicial");
    const auto dia = co_await seleccionarFecha(this, o);
    if (self && dia)
        cambiarFechaInicial(*dia);
}

// Reads the current state without recomputing it. QList::value answers a default-constructed
// HorarioSorteo for an index out of range, such as a negative indiceFinal, so no out-of-range
// access can occur. The screen calls this only on accept, which needs a valid period.
SolicitudPlanilla DialogoGenerarPlanilla::solicitud() const {
    SolicitudPlanilla s;
    s.coordinadorId = coordinador_.id;
    // Written as "yyyy-MM-dd", the day form the server's payroll calls take.
    s.fechaInicio = fechaInicial_.toString(QStringLiteral("yyyy-MM-dd"));
    s.fechaFin = periodo_.fechaFinal.toString(QStringLiteral("yyyy-MM-dd"));
    s.sorteoInicialId = horarios_.value(indiceInicial_).id;
    s.sorteoFinalId = horarios_.value(periodo_.indiceFinal).id;
    return s;
}

QString DialogoGenerarPlanilla::textoEstado() const { return estado_->text(); }

void DialogoGenerarPlanilla::_actualizar() {
    // Recomputes the period from the draw count, the start day and the start index. Every label
    // below derives from periodo_, so each input change must end here.
    periodo_ = planilla::calcularPeriodo(int(horarios_.size()), fechaInicial_, indiceInicial_);
    fechaInicialBoton_->setText(fechaLarga(fechaInicial_));
    // Keeps the combo in step with indiceInicial_, including the first fill from the constructor.
    sorteoInicial_->setCurrentIndex(indiceInicial_);
    fechaFinal_->setText(fechaLarga(periodo_.fechaFinal));
    // A negative indiceFinal leaves the final-draw label blank instead of indexing horarios_ out
    // of range.
    sorteoFinal_->setText(periodo_.indiceFinal >= 0 ? nombreSorteo(horarios_[periodo_.indiceFinal]) : QString());
    const bool valido = periodo_.valido();
    estado_->setText(valido ? QStringLiteral("✔ Planilla válida - 21 sorteos")
                            : QStringLiteral("⚠ Error: %1 sorteos (debe ser 21)").arg(periodo_.total));
    estado_->setStyleSheet(valido ? QStringLiteral("background: #E8F5E9; color: #2E7D32; padding: 8px;")
                                  : QStringLiteral("background: #FFEBEE; color: #C62828; padding: 8px;"));
    total_->setText(QStringLiteral("Total: %1 sorteos").arg(periodo_.total));
    // Generar follows validity, so this button can accept only a valid period.
    generar_->setEnabled(valido);
}

}  // namespace afiliados

using afiliados::PlanillaSemanal;
using afiliados::etiqueta;


// Builds both filter layouts up front, the side panel and the top row of fields. It also builds a
// stacked area with loading, empty and list pages. _actualizarDisposicion then shows only the
// filter set that fits the width.
PlanillasSemanalesScreen::PlanillasSemanalesScreen(QWidget *parent)
    : Pantalla(parent), anio_(reloj::ahora().date().year()) {
    setObjectName(QStringLiteral("PlanillasSemananalesScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Planillas Semanales"), this));

    auto *cuerpoW = new QWidget(this);
    cuerpo_ = new QBoxLayout(QBoxLayout::LeftToRight, cuerpoW);
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(cuerpoW, 1);
    // One payroll generated or deleted at a time: while it runs, the pickers
    // (whose coordinator and year it reloads) and the buttons wait.
    escritura_ = new Escritura(this);
    escritura_->bloquear({cuerpoW}).recargar(recargaDe(this, &PlanillasSemanalesScreen::cargarPlanillas));

    panelFiltros_ = new QWidget(this);
    panelFiltros_->setFixedWidth(300);
    auto *f = new QVBoxLayout(panelFiltros_);
    auto *filtros = panelFiltros_;
    f->addWidget(etiqueta(QStringLiteral("Filtros"), filtros, "font-weight: bold; font-size: 13pt;"));
    auto *lc = etiqueta(QStringLiteral("Coordinador"), filtros);
    f->addWidget(lc);
    cargandoCoordinadoresEtiqueta_ = etiqueta(QStringLiteral("Cargando…"), filtros);
    f->addWidget(cargandoCoordinadoresEtiqueta_);
    coordinador_ = new QComboBox(filtros);
    coordinador_->setAccessibleName(QStringLiteral("Coordinador"));
    lc->setBuddy(coordinador_);
    connect(coordinador_, &QComboBox::activated, this, [this](int i) { seleccionarCoordinador(i); });
    f->addWidget(coordinador_);
    auto *la = etiqueta(QStringLiteral("Año"), filtros);
    f->addWidget(la);
    anioCombo_ = new QComboBox(filtros);
    anioCombo_->setAccessibleName(QStringLiteral("Año"));
    la->setBuddy(anioCombo_);
    f->addWidget(anioCombo_);
    f->addStretch();
    cuerpo_->addWidget(panelFiltros_);

    // Narrow: each choice in a field whose label sits inside it.
    filtrosArriba_ = new QWidget(this);
    auto *fa = new QHBoxLayout(filtrosArriba_);
    // Makes one framed field with its caption inside and answers the combo. Each frame joins the
    // top row with equal stretch, so the two fields share the width.
    const auto campo = [this, fa](const QString &nombre) {
        auto *marco = new QFrame(filtrosArriba_);
        marco->setObjectName(QStringLiteral("campoFiltro"));
        marco->setStyleSheet(QStringLiteral("#campoFiltro { border: 1px solid #BDBDBD; border-radius: 6px; }"));
        auto *v = new QVBoxLayout(marco);
        v->setContentsMargins(8, 2, 8, 4);
        v->setSpacing(0);
        auto *l = etiqueta(nombre, marco, "color: #757575; font-size: 8pt;");
        v->addWidget(l);
        auto *combo = new QComboBox(marco);
        combo->setAccessibleName(nombre);
        combo->setFrame(false);
        l->setBuddy(combo);
        v->addWidget(combo);
        fa->addWidget(marco, 1);
        return combo;
    };
    coordinadorArriba_ = campo(QStringLiteral("Coordinador"));
    connect(coordinadorArriba_, &QComboBox::activated, this, [this](int i) { seleccionarCoordinador(i); });
    anioArriba_ = campo(QStringLiteral("Año"));
    // Both year combos list five years counting down from the current one, each item carrying its
    // year as data. A choice in either combo goes to seleccionarAnio, and _actualizar then syncs
    // the other through findData.
    for (QComboBox *c : {anioCombo_, anioArriba_}) {
        for (int a = anio_; a > anio_ - 5; --a)
            c->addItem(QString::number(a), a);
        // c is captured by value per loop pass, so each lambda reads its own combo's data.
        connect(c, &QComboBox::activated, this, [this, c](int i) { seleccionarAnio(c->itemData(i).toInt()); });
    }
    cuerpo_->addWidget(filtrosArriba_);
    divisor_ = new QFrame(this);
    divisor_->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    cuerpo_->addWidget(divisor_);

    auto *panelW = new QWidget(this);
    // The list does not hold the window wide: it narrows with it.
    panelW->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *panel = new QVBoxLayout(panelW);
    cuerpo_->addWidget(panelW, 1);
    auto *cabecera = new QHBoxLayout;
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(etiqueta(QStringLiteral("Planillas Generadas"), this, "font-weight: bold; font-size: 13pt;"));
    subtitulo_ = etiqueta({}, this, "color: #616161;");
    titulos->addWidget(subtitulo_);
    cabecera->addLayout(titulos, 1);
    auto *refrescar = new QToolButton(this);
    refrescar->setText(QStringLiteral("⟳"));
    refrescar->setToolTip(QStringLiteral("Actualizar"));
    refrescar->setAccessibleName(QStringLiteral("Actualizar"));
    // The manual refresh reloads only the payrolls, not the coordinators.
    connect(refrescar, &QToolButton::clicked, this, [this] { cargarPlanillas(); });
    cabecera->addWidget(refrescar);
    panel->addLayout(cabecera);

    // Page order matters, because _actualizar picks pages by index: 0 for loading, 1 for empty and
    // 2 for the card list.
    estados_ = new QStackedWidget(this);
    auto *cargando = new QWidget(estados_);
    auto *lcarga = new QVBoxLayout(cargando);
    lcarga->addStretch();
    lcarga->addWidget(new Progreso(cargando), 0, Qt::AlignCenter);
    lcarga->addStretch();
    estados_->addWidget(cargando);
    auto *vacio = new QWidget(estados_);
    auto *lv = new QVBoxLayout(vacio);
    lv->addStretch();
    lv->addWidget(etiqueta(QStringLiteral("🗎"), vacio, "font-size: 48pt; color: #BDBDBD;"), 0, Qt::AlignCenter);
    lv->addWidget(etiqueta(QStringLiteral("No hay planillas generadas"), vacio, "font-size: 13pt;"), 0, Qt::AlignCenter);
    lv->addWidget(etiqueta(QStringLiteral("Crea una nueva planilla semanal"), vacio, "color: #757575;"), 0,
                  Qt::AlignCenter);
    lv->addStretch();
    estados_->addWidget(vacio);
    auto *scroll = new QScrollArea(estados_);
    scroll->setWidgetResizable(true);
    auto *contenido = new QWidget(scroll);
    lista_ = new QVBoxLayout(contenido);
    // This trailing stretch keeps the cards at the top. _actualizar removes everything before it
    // and inserts new cards ahead of it.
    lista_->addStretch();
    scroll->setWidget(contenido);
    estados_->addWidget(scroll);
    panel->addWidget(estados_, 1);

    auto *nueva = new QPushButton(QStringLiteral("+ Nueva Planilla"), this);
    nueva->setAccessibleName(QStringLiteral("Nueva Planilla"));
    nueva->setObjectName(QStringLiteral("nuevaPlanilla"));
    nueva->setStyleSheet(QStringLiteral("background: #7B1FA2; color: white; padding: 10px 18px; border-radius: 18px;"));
    connect(nueva, &QPushButton::clicked, this, [this] { mostrarDialogoGenerarPlanilla(); });
    panel->addWidget(nueva, 0, Qt::AlignRight);
    _actualizar();
}

// Coordinators load on first show, not in the constructor.
void PlanillasSemanalesScreen::alMostrarPrimeraVez() { cargarCoordinadores(); }

void PlanillasSemanalesScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _actualizarDisposicion();
}

// At 600 pixels wide or narrower, the filters move above the list.
bool PlanillasSemanalesScreen::filtrosArriba() const { return width() <= 600; }

// The side panel is 350 pixels wide above a window width of 1200, and 300 otherwise.
int PlanillasSemanalesScreen::anchoFiltros() const { return width() > 1200 ? 350 : 300; }

void PlanillasSemanalesScreen::_actualizarDisposicion() {
    const bool arriba = filtrosArriba();
    cuerpo_->setDirection(arriba ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    panelFiltros_->setVisible(!arriba);
    panelFiltros_->setFixedWidth(anchoFiltros());
    filtrosArriba_->setVisible(arriba);
    // The divisor becomes a 1-pixel line, horizontal when the filters sit on top and vertical when
    // they sit beside the list.
    divisor_->setMinimumSize(arriba ? 0 : 1, arriba ? 1 : 0);
    divisor_->setMaximumSize(arriba ? QWIDGETSIZE_MAX : 1, arriba ? 1 : QWIDGETSIZE_MAX);
}

QCoro::Task<> PlanillasSemanalesScreen::cargarCoordinadores() {
    // The loading label shows during the fetch. A failed load only clears the flag and leaves the
    // lists as they were.
    cargandoCoordinadores_ = true;
    _actualizar();
    QPointer<PlanillasSemanalesScreen> self(this);
    auto r = co_await DataSource::listarCoordinadores();
    // The screen may be destroyed during the wait. Nothing after this line may touch members
    // unless self is still alive.
    if (!self)
        co_return;
    cargandoCoordinadores_ = false;
    if (r.exito()) {
        coordinadores_ = r.datos;
        if (!coordinadores_.isEmpty()) {
            // The first coordinator is selected automatically; an empty result leaves no
            // selection, which hides the combos and the subtitle.
            coordinadorSel_ = coordinadores_.first();
            cargarPlanillas();
        }
    }
    _actualizar();
}

QCoro::Task<> PlanillasSemanalesScreen::cargarPlanillas() {
    // With no coordinator selected there is nothing to load, and the counters stay untouched.
    if (!coordinadorSel_)
        co_return;
    // n tags this load, and cargandoPlanillas_ counts loads still in flight. For example, after
    // two quick loads the tag counter is 2. The first reply brings the in-flight count down to 1
    // and is discarded because its n is 1, so the spinner stays until the second reply arrives.
    const quint64 n = ++cargaPlanillas_;
    ++cargandoPlanillas_;
    _actualizar();
    QPointer<PlanillasSemanalesScreen> self(this);
    auto r = co_await DataSource::listarPlanillas(coordinadorSel_->id, anio_);
    if (!self)
        co_return;
    --cargandoPlanillas_;
    // Of two overlapping loads the list shows the one started last.
    if (n == cargaPlanillas_ && r.exito())
        planillas_ = r.datos;
    // A failed load leaves planillas_ unchanged. After a coordinator or year change, that means
    // the list that was just cleared.
    _actualizar();
}

void PlanillasSemanalesScreen::seleccionarCoordinador(int indice) {
    if (indice < 0 || indice >= coordinadores_.size())
        return;
    // Out-of-range indices are ignored. A valid index copies the coordinator, so later changes to
    // coordinadores_ do not affect the selection.
    coordinadorSel_ = coordinadores_[indice];
    // The old team's payrolls must not stay under the new name.
    planillas_.clear();
    cargarPlanillas();
}

void PlanillasSemanalesScreen::seleccionarAnio(int anio) {
    anio_ = anio;
    // Cleared so that the previous year's cards do not stay on screen while the new year loads.
    planillas_.clear();
    cargarPlanillas();
}

QCoro::Task<> PlanillasSemanalesScreen::mostrarDialogoGenerarPlanilla() {
    if (!coordinadorSel_) {
        mostrarError(QStringLiteral("Selecciona un coordinador primero"));
        co_return;
    }
    // Copied before any wait, so a selection change made while the dialog is open does not alter
    // this request.
    const Coordinador coordinador = *coordinadorSel_;
    QPointer<PlanillasSemanalesScreen> self(this);
    // The period rule counts every draw of the day, suspended ones included.
    const DataSource::HorariosPeriodo horarios = co_await DataSource::horariosDelPeriodo();
    if (!self)
        co_return;
    if (!horarios.error.isEmpty()) {
        mostrarError(horarios.error);
        co_return;
    }
    // The dialog needs at least one draw to offer, so an empty schedule stops here with a message.
    if (horarios.horarios.isEmpty()) {
        mostrarError(QStringLiteral("No hay horarios de sorteo configurados"));
        co_return;
    }
    // Today's clock date seeds the start day.
    auto *dialogo = new afiliados::DialogoGenerarPlanilla(coordinador, horarios.horarios, reloj::ahora().date(), this);
    dialogo_ = dialogo;
    auto solicitud = std::make_shared<afiliados::SolicitudPlanilla>();
    // The request is captured on accepted, while the dialog still exists. It goes into a shared
    // holder that the coroutine reads after the wait without touching dialogo.
    connect(dialogo, &QDialog::accepted, this, [dialogo, solicitud] { *solicitud = dialogo->solicitud(); });
    const int respuesta = co_await mostrarDialogo(dialogo);
    // Both the screen's survival and an accept are required before writing; Cancelar ends here
    // with no request.
    if (!self || respuesta != QDialog::Accepted)
        co_return;
    const auto enviado = co_await escritura_->enviar(&DataSource::generarPlanilla, solicitud->coordinadorId, solicitud->fechaInicio,
                                                        solicitud->fechaFin, solicitud->sorteoInicialId,
                                                        solicitud->sorteoFinalId);
    // Only a reply that is present is reported here. An empty result needs no message from this
    // screen.
    if (!enviado)
        co_return;
    const Json r = *enviado;
    _trasEscritura(r, QStringLiteral("Planilla generada"), QStringLiteral("Error al generar planilla"));
}

QCoro::Task<> PlanillasSemanalesScreen::confirmarEliminar(PlanillaSemanal planilla) {
    QPointer<PlanillasSemanalesScreen> self(this);
    auto *dialogo = new ConfirmacionDialog(QStringLiteral("Confirmar eliminación"),
                                           QStringLiteral("¿Eliminar la planilla de la semana %1?").arg(planilla.semana),
                                           QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    dialogo->setObjectName(QStringLiteral("confirmarEliminacion"));
    const int respuesta = co_await mostrarDialogo(dialogo);
    if (!self || respuesta != QDialog::Accepted)
        co_return;
    // Uses the id captured in the card's copy of the payroll, not a fresh lookup in planillas_.
    const auto enviado = co_await escritura_->enviar(&DataSource::eliminarPlanilla, planilla.id);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    _trasEscritura(r, QStringLiteral("Planilla eliminada"), QStringLiteral("Error al eliminar planilla"));
}

void PlanillasSemanalesScreen::_trasEscritura(const Json &r, const QString &exito, const QString &error) {
    // On success, shows the server's "message" or the fallback text, then reloads the list.
    if (servidor::exito(r)) {
        mostrarExito(afiliados::textoRespuesta(r, "message", exito));
        cargarPlanillas();
        return;
    }
    // A write of unknown outcome has reloaded through its Escritura.
    mostrarError(afiliados::textoFallaEscritura(r, error));
}

void PlanillasSemanalesScreen::verDetallePlanilla(const PlanillaSemanal &p) {
    // Nothing reloads on the way back: a payroll closed there shows
    // "Abierta" until the next refresh.
    if (auto *n = navegador())
        n->apilar(new DetallePlanillaScreen(p));
}

// The card is created without a parent. Inserting it into lista_ in _actualizar reparents it under
// the scroll content.
QWidget *PlanillasSemanalesScreen::_tarjeta(const PlanillaSemanal &p) {
    auto *t = new afiliados::TarjetaPulsable;
    // p is captured by value, so the card opens the payroll as it was when the card was built.
    t->alPulsar = [this, p] { verDetallePlanilla(p); };
    t->setObjectName(QStringLiteral("tarjetaPlanilla"));
    t->setFrameShape(QFrame::StyledPanel);
    t->setStyleSheet(QStringLiteral("#tarjetaPlanilla { background: white; border-radius: 8px; }"));
    auto *v = new QVBoxLayout(t);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(etiqueta(QStringLiteral("Semana %1 - %2").arg(p.semana).arg(p.anio), t,
                               "background: #EDE7F6; color: #4A148C; padding: 3px 8px; border-radius: 10px;"));
    const bool cerrada = p.cerrada();
    arriba->addWidget(etiqueta(cerrada ? QStringLiteral("🔒 Cerrada") : QStringLiteral("🔓 Abierta"), t,
                               cerrada ? "background: #E8F5E9; color: #2E7D32; padding: 3px 8px; border-radius: 10px;"
                                       : "background: #FFF3E0; color: #E65100; padding: 3px 8px; border-radius: 10px;"));
    arriba->addStretch();
    auto *menu = new QToolButton(t);
    menu->setText(QStringLiteral("⋮"));
    menu->setAccessibleName(QStringLiteral("Opciones de la semana %1").arg(p.semana));
    menu->setPopupMode(QToolButton::InstantPopup);
    auto *m = new QMenu(menu);
    m->addAction(QStringLiteral("Ver detalle"), this, [this, p] { verDetallePlanilla(p); });
    // The task returned by confirmarEliminar is not awaited; it runs on its own from the menu
    // action.
    m->addAction(QStringLiteral("Eliminar"), this, [this, p] { confirmarEliminar(p); });
    menu->setMenu(m);
    arriba->addWidget(menu);
    v->addLayout(arriba);

    const QLocale en(QStringLiteral("en_US"));
    // Dates that do not parse fall back to the raw texts. Valid dates use English month
    // abbreviations: day and month for the start, day, month and year for the end.
    const QDate ini = QDate::fromString(p.fechaInicio, QStringLiteral("yyyy-MM-dd"));
    const QDate fin = QDate::fromString(p.fechaFin, QStringLiteral("yyyy-MM-dd"));
    const QString periodo = ini.isValid() && fin.isValid()
        ? en.toString(ini, QStringLiteral("dd/MMM")) + QStringLiteral(" - ") + en.toString(fin, QStringLiteral("dd/MMM/yyyy"))
        : p.fechaInicio + QStringLiteral(" - ") + p.fechaFin;
    v->addWidget(etiqueta(periodo, t, "font-weight: bold;"));

    auto *rejilla = new QGridLayout;
    // Each figure takes two grid rows, caption at row f*2 and amount at f*2+1. For example,
    // monto(1, 1, ...) puts its caption on row 2 and its amount on row 3 of column 1.
    const auto monto = [&](int f, int c, const QString &titulo, double valor, const char *color) {
        rejilla->addWidget(etiqueta(titulo, t, "color: #757575; font-size: 9pt;"), f * 2, c);
        rejilla->addWidget(etiqueta(formatCurrency(valor), t), f * 2 + 1, c);
        // Looks the amount back up through its grid cell to give it the colour and bold weight,
        // which the caption does not get.
        rejilla->itemAtPosition(f * 2 + 1, c)->widget()->setStyleSheet(
            QStringLiteral("font-weight: bold; color: %1;").arg(QLatin1String(color)));
    };
    monto(0, 0, QStringLiteral("Total Ventas"), p.totalVentas, "#2E7D32");
    monto(0, 1, QStringLiteral("Premios"), p.totalPremios, "#EF6C00");
    monto(1, 0, QStringLiteral("Comisiones"), p.totalComisiones, "#1565C0");
    monto(1, 1, QStringLiteral("Saldo Celvano"), p.saldoCelvano, "#6A1B9A");
    v->addLayout(rejilla);

    auto *pie = new QHBoxLayout;
    // A missing vendor count shows as 0.
    pie->addWidget(etiqueta(QStringLiteral("👥 %1 vendedores").arg(p.totalVendedores.value_or(0)), t));
    pie->addStretch();
    pie->addWidget(etiqueta(QStringLiteral("Comisión: ") + afiliados::porcentaje(p.porcentajeComision) +
                                QStringLiteral("%"),
                            t));
    v->addLayout(pie);
    return t;
}

// Rebuilds the view from state on every call. Both coordinator combos are refilled and reselected
// by id, and every card is recreated.
void PlanillasSemanalesScreen::_actualizar() {
    cargandoCoordinadoresEtiqueta_->setVisible(cargandoCoordinadores_);
    for (QComboBox *combo : {coordinador_, coordinadorArriba_}) {
        // Clearing and refilling does not emit activated, so this step never triggers a reload.
        combo->clear();
        for (const auto &c : std::as_const(coordinadores_))
            combo->addItem(c.nombre);
        if (coordinadorSel_) {
            for (int i = 0; i < coordinadores_.size(); ++i)
                if (coordinadores_[i].id == coordinadorSel_->id)
                    combo->setCurrentIndex(i);
        }
    }
    // The side combo stays hidden while coordinators load, and the top field shows whenever a
    // coordinator is selected.
    coordinador_->setVisible(!cargandoCoordinadores_ && coordinadorSel_.has_value());
    coordinadorArriba_->parentWidget()->setVisible(coordinadorSel_.has_value());
    for (QComboBox *combo : {anioCombo_, anioArriba_})
        combo->setCurrentIndex(combo->findData(anio_));
    subtitulo_->setText(coordinadorSel_ ? coordinadorSel_->nombre : QString());
    subtitulo_->setVisible(coordinadorSel_.has_value());

    // Removes every item except the final stretch. deleteLater defers destroying the old cards
    // until control returns to the event loop.
    while (lista_->count() > 1) {
        QLayoutItem *item = lista_->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (int i = 0; i < planillas_.size(); ++i)
        lista_->insertWidget(i, _tarjeta(planillas_[i]));
    // A load in flight shows the spinner page even when older cards exist. Otherwise an empty list
    // shows page 1 and any cards show page 2.
    estados_->setCurrentIndex(cargandoPlanillas_ > 0 ? 0 : planillas_.isEmpty() ? 1 : 2);
    _actualizarDisposicion();
}
