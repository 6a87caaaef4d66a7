/*
 * Provides the period filter for reports and the balance-action dialog. FiltroPeriodoResumen holds
 * an optional date range plus a start and end draw number. ControlesPeriodo owns one, edits it
 * from toolbar widgets and emits cambiado after each change so the screen can requery through
 * consulta or rango. DialogoAccionSaldo asks for a deposit or withdrawal amount and an optional
 * concept, and accepts only an amount montoAccionValido approves, leaving it in monto_.
 */
#include "reportes/AccionSaldoCierre.h"

#include "platform/Reloj.h"
#include "registros/Montos.h"
#include "shell/Pantalla.h"
#include "shell/Navegador.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/TextoLiteral.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace reportes {

// Both dates are dereferenced once activo() has passed, so activo() must be false whenever either
// date is unset. The dates go out as yyyy-MM-dd text together with the two draw numbers.
std::optional<PeriodoConsulta> FiltroPeriodoResumen::consulta() const {
    if (!activo())
        return std::nullopt;
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return PeriodoConsulta{fechaInicio->toString(iso), fechaFin->toString(iso), sorteoInicio, sorteoFin};
}

std::optional<RangoFechas> FiltroPeriodoResumen::rango() const {
    if (!activo())
        return std::nullopt;
    return RangoFechas{*fechaInicio, *fechaFin};
}

// With reiniciarSorteos a new range also puts the draw span back to 1 through 3; without it the
// chosen draws carry over.
void FiltroPeriodoResumen::elegirRango(const RangoFechas &r, bool reiniciarSorteos) {
    fechaInicio = r.desde;
    fechaFin = r.hasta;
    if (reiniciarSorteos) {
        sorteoInicio = 1;
        sorteoFin = 3;
    }
}

// Clearing drops both dates, and the draw numbers are reset by the same rule as in elegirRango.
void FiltroPeriodoResumen::limpiar(bool reiniciarSorteos) {
    fechaInicio.reset();
    fechaFin.reset();
    if (reiniciarSorteos) {
        sorteoInicio = 1;
        sorteoFin = 3;
    }
}

// Accepts only text that montos::leerMonto parses and whose montos::aCentavos value is above zero,
// so empty, unreadable, zero and negative amounts all give nullopt.
std::optional<double> montoAccionValido(const QString &texto) {
    const std::optional<double> m = montos::leerMonto(texto);
    if (!m || montos::aCentavos(*m) <= 0)
        return std::nullopt;
    return m;
}

ControlesPeriodo::ControlesPeriodo(BarraAplicacion *barra, Opciones op, QWidget *pantalla)
    : QObject(pantalla), op_(std::move(op)), pantalla_(pantalla) {
    controles_ = new QWidget(barra);
    auto *h = new QHBoxLayout(controles_);
    h->setContentsMargins(0, 0, 0, 0);
    // Each combo lists op_.etiquetas with item data i + 1, so draw numbers are 1-based. findData
    // then selects the filter's current number; a number with no item gives -1 and leaves the
    // combo with no selection.
    auto combo = [&](int sorteo, const QString &nombre) {
        auto *c = new QComboBox(controles_);
        c->setAccessibleName(nombre);
        c->setToolTip(nombre);
        for (int i = 0; i < op_.etiquetas.size(); ++i)
            c->addItem(op_.etiquetas[i], i + 1);
        c->setCurrentIndex(c->findData(sorteo));
        return c;
    };
    sorteoInicio_ = combo(filtro_.sorteoInicio, QStringLiteral("Sorteo inicial"));
    sorteoFin_ = combo(filtro_.sorteoFin, QStringLiteral("Sorteo final"));
    h->addWidget(sorteoInicio_);
    h->addWidget(new QLabel(QStringLiteral("→"), controles_));
    h->addWidget(sorteoFin_);
    // activated fires only on a user's choice, not on the setCurrentIndex calls in _redibujar, so
    // redrawing never feeds back into elegirSorteo.
    connect(sorteoInicio_, &QComboBox::activated, this, [this](int i) { elegirSorteo(true, sorteoInicio_->itemData(i).toInt()); });
    connect(sorteoFin_, &QComboBox::activated, this, [this](int i) { elegirSorteo(false, sorteoFin_->itemData(i).toInt()); });
    limpiar_ = new QToolButton(controles_);
    limpiar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With periodoEnBoton the button gets no text here; _redibujar fills it with the period once a
    // range is active.
    if (!op_.periodoEnBoton) {
        limpiar_->setText(QStringLiteral("✕"));
        limpiar_->setToolTip(QStringLiteral("Volver a tiempo real"));
        limpiar_->setAccessibleName(QStringLiteral("Volver a tiempo real"));
    }
    connect(limpiar_, &QToolButton::clicked, this, &ControlesPeriodo::limpiar);
    h->addWidget(limpiar_);
    // controles_ sits in the bar, but _redibujar hides it while no range is active, leaving the
    // calendar action to start one.
    barra->acciones()->addWidget(controles_);
    QToolButton *rango = barra->agregarAccion(QStringLiteral("Filtrar por fechas"), QStringLiteral("Filtrar por fechas"));
    rango->setIcon(iconos::icono(QStringLiteral("calendario"), Qt::white));
    connect(rango, &QToolButton::clicked, this, [this] { seleccionarRango(); });
    _redibujar();
}

// The picker opens on the current range, if any, and its upper bound is today moved by
// op_.diasTrasHoy days.
QCoro::Task<> ControlesPeriodo::seleccionarRango() {
    OpcionesRango op;
    op.inicial = filtro_.rango();
    op.primero = QDate(2024, 1, 1);
    op.ultimo = reloj::hoy().addDays(op_.diasTrasHoy);
    // The await can outlast this object, so the QPointer is checked on resumption before any
    // member is touched. A cancelled picker gives no range and changes nothing.
    QPointer<ControlesPeriodo> self(this);
    const std::optional<RangoFechas> r = co_await seleccionarRangoFechas(pantalla_, op);
    if (!self || !r)
        co_return;
    aplicarRango(*r);
}

// Every change runs filter, then redraw, then cambiado, so slots connected to cambiado see the
// updated filter and matching widgets.
void ControlesPeriodo::aplicarRango(const RangoFechas &rango) {
    filtro_.elegirRango(rango, op_.reiniciarSorteos);
    _redibujar();
    emit cambiado();
}

void ControlesPeriodo::limpiar() {
    filtro_.limpiar(op_.reiniciarSorteos);
    _redibujar();
    emit cambiado();
}

void ControlesPeriodo::elegirSorteo(bool inicio, int sorteo) {
    (inicio ? filtro_.sorteoInicio : filtro_.sorteoFin) = sorteo;
    _redibujar();
    emit cambiado();
}

// Resyncs every widget from the filter. The combos are reselected even while hidden, so they are
// already right when a range appears.
void ControlesPeriodo::_redibujar() {
    controles_->setVisible(filtro_.activo());
    sorteoInicio_->setCurrentIndex(sorteoInicio_->findData(filtro_.sorteoInicio));
    sorteoFin_->setCurrentIndex(sorteoFin_->findData(filtro_.sorteoFin));
    // In button mode the clear button reads as the period in dd/MM form followed by ✕, and its
    // accessible name states that period.
    if (op_.periodoEnBoton && filtro_.activo()) {
        const QString dm = QStringLiteral("dd/MM");
        const QString periodo = filtro_.fechaInicio->toString(dm) + QStringLiteral(" - ") + filtro_.fechaFin->toString(dm);
        limpiar_->setText(periodo + QStringLiteral("  ✕"));
        limpiar_->setAccessibleName(QStringLiteral("Quitar período ") + periodo);
        limpiar_->setToolTip(QStringLiteral("Quitar período"));
    }
}

namespace {

QString palabra(const QString &tipo) { return tipo == kDeposito ? QStringLiteral("Depósito") : QStringLiteral("Retiro"); }

}  // namespace

DialogoAccionSaldo::DialogoAccionSaldo(Opciones op, QWidget *parent) : QDialog(parent), op_(std::move(op)), tipo_(op_.tipo) {
    setObjectName(QStringLiteral("dialogoAccionSaldo"));
    setMinimumWidth(380);
    const ArmazonDialogo a = armarDialogo(this, QString());
    if (auto *vacio = findChild<QLabel *>(QStringLiteral("tituloDialogo")))
        vacio->hide();
    // The frame's own title line is replaced by one that follows the kind.
    titulo_ = new QLabel(this);
    titulo_->setObjectName(QStringLiteral("tituloAccion"));
    titulo_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setMaximumWidth(460);
    a.cuerpo->addWidget(titulo_);
    // Only when the kind may be chosen does the dialog get the name line, the two toggle buttons
    // and the coloured strip. Otherwise botonDeposito_, botonRetiro_ and franja_ are never
    // created, and _redibujar touches them only on that same branch.
    if (op_.tipoElegible) {
        auto *nombre = new QLabel(op_.nombre, this);
        nombre->setTextFormat(Qt::PlainText);
        nombre->setObjectName(QStringLiteral("nombreAccion"));
        nombre->setStyleSheet(QStringLiteral("color: #757575;"));
        a.cuerpo->addWidget(nombre);
        a.cuerpo->addWidget(new QLabel(QStringLiteral("Tipo de movimiento:"), this));
        auto *fila = new QHBoxLayout;
        botonDeposito_ = new QPushButton(QStringLiteral("↓ Depósito"), this);
        botonDeposito_->setAccessibleName(QStringLiteral("Depósito"));
        botonRetiro_ = new QPushButton(QStringLiteral("↑ Retiro"), this);
        botonRetiro_->setAccessibleName(QStringLiteral("Retiro"));
        for (QPushButton *b : {botonDeposito_, botonRetiro_}) {
            b->setCheckable(true);
            b->setMinimumHeight(38);
            fila->addWidget(b, 1);
        }
        // A toggle of either, by click, keyboard or assistive technology, picks its kind.
        connect(botonDeposito_, &QPushButton::toggled, this, [this] { elegirTipo(kDeposito); });
        // The buttons are not exclusive on their own: toggling either one, even unchecking the
        // chosen one, calls elegirTipo, and _redibujar then checks only the button of tipo_.
        connect(botonRetiro_, &QPushButton::toggled, this, [this] { elegirTipo(kRetiro); });
        a.cuerpo->addLayout(fila);
        franja_ = new QLabel(this);
        franja_->setObjectName(QStringLiteral("franjaTipo"));
        a.cuerpo->addWidget(franja_);
    }
    auto *lm = new QLabel(QStringLiteral("Monto *"), this);
    a.cuerpo->addWidget(lm);
    campoMonto_ = new QLineEdit(this);
    campoMonto_->setAccessibleName(QStringLiteral("Monto *"));
    campoMonto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // With filtrarMonto the field is held by FiltroMonto to the two-decimal pattern; without it
    // any text can be typed and only _registrar judges it.
    if (op_.filtrarMonto)
        FiltroMonto::instalar(campoMonto_, FiltroMonto::patronDosDecimales(), FiltroMonto::Modo::ConservarInicio);
    lm->setBuddy(campoMonto_);
    auto *filaMonto = new QHBoxLayout;
    filaMonto->setSpacing(4);
    auto *prefijo = new QLabel(QStringLiteral("L. "), this);
    prefijo->setStyleSheet(QStringLiteral("color: #616161; font-weight: bold;"));
    filaMonto->addWidget(prefijo);
    filaMonto->addWidget(campoMonto_, 1);
    a.cuerpo->addLayout(filaMonto);
    auto *lc = new QLabel(QStringLiteral("Concepto (opcional)"), this);
    a.cuerpo->addWidget(lc);
    campoConcepto_ = new QLineEdit(this);
    campoConcepto_->setAccessibleName(QStringLiteral("Concepto (opcional)"));
    lc->setBuddy(campoConcepto_);
    a.cuerpo->addWidget(campoConcepto_);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    registrar_ = new QPushButton(this);
    registrar_->setMinimumHeight(34);
    registrar_->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(registrar_, &QPushButton::clicked, this, &DialogoAccionSaldo::_registrar);
    connect(campoMonto_, &QLineEdit::returnPressed, this, &DialogoAccionSaldo::_registrar);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(registrar_);
    _redibujar();
    // Focus is set from the event loop once construction has finished, not directly in the
    // constructor.
    QTimer::singleShot(0, campoMonto_, [c = campoMonto_] { c->setFocus(); });
}

QString DialogoAccionSaldo::concepto() const { return campoConcepto_->text().trimmed(); }

void DialogoAccionSaldo::elegirTipo(const QString &tipo) {
    tipo_ = tipo;
    _redibujar();
}

void DialogoAccionSaldo::_redibujar() {
    const bool deposito = tipo_ == kDeposito;
    const char *color = deposito ? op_.colorDeposito : op_.colorRetiro;
    if (op_.tipoElegible) {
        titulo_->setText(op_.titulo);
        auto estilo = [&](QPushButton *b, bool elegido, const char *propio) {
            {
                // The buttons show the kind chosen: marking them is no person's toggle.
                const QSignalBlocker quieto(b);
                b->setChecked(elegido);
            }
            b->setStyleSheet(elegido ? QStringLiteral("QPushButton { border: 3px solid %1; color: %1; font-weight: bold;"
                                                      " border-radius: 8px; background: white; }")
                                           .arg(QLatin1String(propio))
                                     : QStringLiteral("QPushButton { border: 1px solid #BDBDBD; color: #9E9E9E;"
                                                      " border-radius: 8px; background: white; }"));
        };
        estilo(botonDeposito_, deposito, op_.colorDeposito);
        estilo(botonRetiro_, !deposito, op_.colorRetiro);
        franja_->setText(deposito ? QStringLiteral("Aumenta el Saldo Cierre") : QStringLiteral("Reduce el Saldo Cierre"));
        franja_->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 6px; padding: 6px;")
                                   .arg(QLatin1String(color)));
    } else {
        // The title is sign, kind and name, e.g. "+ Depósito — " followed by the name. It is
        // elided at titulo_'s 460-pixel maximum width, and the full text goes to the tooltip.
        const QString completo = (deposito ? QStringLiteral("+ ") : QStringLiteral("− ")) + palabra(tipo_) +
                                 QStringLiteral(" — ") + op_.nombre;
        titulo_->setText(titulo_->fontMetrics().elidedText(completo, Qt::ElideRight, titulo_->maximumWidth()));
        titulo_->setToolTip(ayudaLiteral(completo));
        titulo_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt; color: %1;").arg(QLatin1String(color)));
    }
    // The window title, concept hint and register button text all follow tipo_, so a change of
    // kind updates every label at once.
    setWindowTitle(palabra(tipo_));
    campoConcepto_->setPlaceholderText(deposito ? op_.pistaDeposito : op_.pistaRetiro);
    registrar_->setText(QStringLiteral("Registrar ") + palabra(tipo_));
    registrar_->setAccessibleName(registrar_->text());
    registrar_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                             " padding: 6px 14px; font-weight: bold; }")
                                  .arg(QLatin1String(color)));
}

void DialogoAccionSaldo::_registrar() {
    // An invalid amount shows an error over the parent, or over this dialog when it has none, and
    // keeps the dialog open. A valid amount is stored in monto_ before accept, so callers can read
    // it after exec returns.
    const std::optional<double> m = montoAccionValido(campoMonto_->text());
    if (!m) {
        ::mostrarError(parentWidget() ? parentWidget() : this, QStringLiteral("Ingrese un monto válido"), 4000);
        return;
    }
    monto_ = *m;
    accept();
}

}  // namespace reportes
