/*
 * Shows one coordinator's weekly payroll. It loads the detail from the server into detalle_ and
 * rebuilds the whole body from it whenever the busy count, tab, chosen view, totals fold or width
 * arrangement changes. The members' pay is worked out separately by an asynchronous calculation
 * and dropped into the consolidated block through consolidado_, so the rest of the detail shows
 * before the loan queries finish. Closing the payroll and booking a draw's delivered or received
 * cash go through Escritura objects, each of which reloads the detail through cargarDetalle. Every
 * busy period must raise and lower ocupado_ in pairs, since each change of it rebuilds the body.
 */
#include "afiliados/DetallePlanillaScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "afiliados/PlanillaDataSource.h"
#include "afiliados/SemanaVendedor.h"
#include "servidor/AjustesRetiro.h"
#include "platform/GuardarExcel.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "servidor/Familias.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "widgets/Escritura.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using ahorro::_toDouble;
using afiliados::DisposicionDetalle;
using servidor::Json;

namespace {

const char *kRetiro = "#E64A19";    // withdrawals: "Entregó"
const char *kDeposito = "#00796B";  // deposits: "Recibió"
const char *kVerde = colores::verde;
const char *kRojo = colores::rojo;
const char *kGris = "#9E9E9E";
const char *kNaranja = colores::naranja;
const char *kAzul = colores::azul;
const char *kMorado = "#7B1FA2";

QString dinero(double v) { return formatCurrency(v); }
// Signs are judged in cents, so an amount such as 0.004, which is 0 cents, counts as neither
// positive nor negative and shows in the neutral colour.
bool positivo(double v) { return montos::aCentavos(v) > 0; }
bool negativo(double v) { return montos::aCentavos(v) < 0; }

// Names and notes from the server show as written; the few texts laid out
// with markup of our own ask for it.
using literal::etiqueta;

// Example: color("#9E9E9E") gives "color: #9E9E9E;", and with `negrita` it appends " font-weight:
// bold;".
QString color(const char *c, bool negrita = false) {
    return QStringLiteral("color: %1;%2").arg(QLatin1String(c), negrita ? QStringLiteral(" font-weight: bold;") : QString());
}

// Icons of this screen that the shared set lacks.
QIcon iconoTrazo(const char *trazo, const QColor &c) {
    // One pixmap per common size, so Qt can pick a sharp one for 16, 24 and 32 pixel buttons
    // instead of scaling a single image.
    QIcon i;
    for (int lado : {16, 24, 32})
        i.addPixmap(iconos::pixmapDeTrazo(QLatin1String(trazo), lado, c));
    return i;
}
// Path strings handed to iconoTrazo and iconos::pixmapDeTrazo.
const char *kDescarga = "M12 4v11 M7 10l5 5 5-5 M5 20h14";
const char *kEscritorio = "M3 4h18v12H3z M8 20h8 M12 16v4";
const char *kMovil = "M7 2h10v20H7z M11 18h2";
const char *kFlechaArriba = "M12 19V5 M6 11l6-6 6 6";
const char *kFlechaAbajo = "M12 5v14 M6 13l6 6 6-6";
const char *kHistorial = "M4 12a8 8 0 1 0 3-6.2 M4 4v4h4 M12 8v4l3 2";
const char *kMas = "M12 5v14 M5 12h14";
const char *kLapiz = "M4 20h4L19 9l-4-4L4 16z M14 6l4 4";
const char *kTabla = "M3 5h18v14H3z M3 10h18 M3 15h18 M9 5v14";
const char *kAsignacion = "M9 4h6v3H9z M7 5H5v16h14V5h-2 M8 12l2 2 4-4";

// Accepts only string values: a number such as "hora": 930, a null, or an absent key all give
// `porDefecto`. textoPlano is the reader for values that may be numbers.
QString textoO(const Json &o, const char *clave, const QString &porDefecto = {}) {
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? lector::q(it->get<std::string>()) : porDefecto;
}

// The value as the server sent it: 15 -> "15", 17.5 -> "17.5", "15.00" stays.
QString textoPlano(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? QString() : lector::textoDeValor(*it);
}

// The tolerant readers let a part of the detail with the wrong kind show as empty, instead of
// raising in the middle of a rebuild.
const Json &objetoO(const Json &d, const char *clave) { return afiliados::objetoDe(d, clave, true); }
const Json &listaO(const Json &d, const char *clave) { return afiliados::listaDe(d, clave, true); }


// A small grey caption over the amount in the given colour, bold. It is used for the four figures
// of a member card.
QWidget *metrica(const QString &etiqueta, double valor, const char *c, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(literal::etiqueta(etiqueta, w, QStringLiteral("color: #757575; font-size: 9pt;")));
    v->addWidget(literal::etiqueta(dinero(valor), w, color(c, true)));
    return w;
}

}  // namespace

namespace afiliados {

// Fixed two decimals after "L" with no grouping: 1234.5 gives "L1234.50".
QString montoSimple(double monto) { return QStringLiteral("L") + QString::number(monto, 'f', 2); }

// Only "RETIRO" selects the withdrawal colour, title and wording. Any other `tipo` is shown as a
// receipt; the screen passes "AJUSTE" for that column.
DialogoEntregoRecibio::DialogoEntregoRecibio(const Json &sorteo, QString tipo, QWidget *parent) : QDialog(parent) {
    const bool retiro = tipo == QLatin1String("RETIRO");
    const char *c = retiro ? kRetiro : kDeposito;
    const QString titulo = retiro ? QStringLiteral("Registrar Entrega") : QStringLiteral("Registrar Recibo");
    setObjectName(QStringLiteral("dialogoEntregoRecibio"));
    auto armazon = armarDialogo(this, titulo, iconos::pixmapDeTrazo(QLatin1String(retiro ? kFlechaArriba : kFlechaAbajo), 22, QColor(QLatin1String(c))));
    auto *cuerpo = armazon.cuerpo;

    auto *info = new QFrame(this);
    info->setStyleSheet(QStringLiteral("background: #F5F5F5; border-radius: 6px;"));
    auto *fi = new QHBoxLayout(info);
    auto *izq = new QVBoxLayout;
    izq->addWidget(etiqueta(QStringLiteral("Jornada ") + textoPlano(sorteo, "jornada") + QStringLiteral(" — ") +
                                textoO(sorteo, "hora"),
                            info, QStringLiteral("font-weight: bold;")));
    izq->addWidget(etiqueta(textoO(sorteo, "fecha"), info, QStringLiteral("color: #616161;")));
    fi->addLayout(izq, 1);
    auto *der = new QVBoxLayout;
    const double caja = _toDouble(sorteo, "caja");
    der->addWidget(etiqueta(QStringLiteral("Caja actual:"), info, QStringLiteral("color: #616161; font-size: 9pt;")), 0, Qt::AlignRight);
    // The draw's current cash, red when below zero cents and green otherwise.
    der->addWidget(etiqueta(dinero(caja), info, color(negativo(caja) ? kRojo : kVerde, true)), 0, Qt::AlignRight);
    fi->addLayout(der);
    cuerpo->addWidget(info);

    const QColor tinte = QColor(QLatin1String(c));
    // The type's colour at alpha 30 behind the warning, with the full colour for the text.
    cuerpo->addWidget(etiqueta(retiro ? QStringLiteral("Este monto REDUCIRÁ la caja") : QStringLiteral("Este monto AUMENTARÁ la caja"), this,
                               QStringLiteral("background: rgba(%1, %2, %3, 30); color: %4; padding: 8px; border-radius: 6px;")
                                   .arg(tinte.red()).arg(tinte.green()).arg(tinte.blue()).arg(QLatin1String(c))));

    auto *lm = etiqueta(QStringLiteral("Monto *"), this);
    cuerpo->addWidget(lm);
    auto *filaMonto = new QHBoxLayout;
    filaMonto->addWidget(etiqueta(QStringLiteral("L. "), this));
    monto_campo_ = new QLineEdit(this);
    monto_campo_->setAccessibleName(QStringLiteral("Monto *"));
    // Only a hint to input methods; the typed text is still checked in _confirmar.
    monto_campo_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The buddy ties the label to the field for mnemonics and assistive technology.
    lm->setBuddy(monto_campo_);
    filaMonto->addWidget(monto_campo_, 1);
    cuerpo->addLayout(filaMonto);

    auto *ld = etiqueta(QStringLiteral("Descripción (opcional)"), this);
    cuerpo->addWidget(ld);
    descripcion_ = new QLineEdit(this);
    descripcion_->setAccessibleName(QStringLiteral("Descripción (opcional)"));
    descripcion_->setPlaceholderText(retiro ? QStringLiteral("Ej: pago de premios") : QStringLiteral("Ej: ingreso de venta recibida"));
    ld->setBuddy(descripcion_);
    cuerpo->addWidget(descripcion_);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    confirmar_ = botonDialogo(this, titulo, c);
    // Confirm goes through _confirmar rather than straight to accept, so a bad amount keeps the
    // dialog open.
    connect(confirmar_, &QPushButton::clicked, this, [this] { _confirmar(); });
    armazon.botones->addWidget(cancelar);
    armazon.botones->addWidget(confirmar_);
    monto_campo_->setFocus();
}

// Trimmed; an empty description is allowed.
QString DialogoEntregoRecibio::descripcion() const { return descripcion_->text().trimmed(); }

void DialogoEntregoRecibio::_confirmar() {
    const auto m = montos::leerMonto(monto_campo_->text());
    // Rejects text montos cannot read, and any amount of zero cents or less, such as "0" or "-5".
    // The notice goes to the parent widget when there is one, and the dialog stays open.
    if (!m || montos::aCentavos(*m) <= 0) {
        mostrarInfo(parentWidget() ? parentWidget() : this, QStringLiteral("Ingrese un monto válido"), 4000);
        return;
    }
    // Stores the parsed amount as read, then accepts, so monto() holds a positive value after
    // Accepted.
    monto_ = *m;
    accept();
}

// Only asks; accepting leaves the close itself to the screen.
DialogoCerrarPlanilla::DialogoCerrarPlanilla(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialogoCerrarPlanilla"));
    auto armazon = armarDialogo(this, QStringLiteral("Cerrar Planilla"), iconos::pixmap(QStringLiteral("candado"), 22, QColor(QLatin1String(kNaranja))));
    auto *c = armazon.cuerpo;
    c->addWidget(etiqueta(QStringLiteral("¿Estás seguro de cerrar esta planilla?"), this, QStringLiteral("font-weight: bold;")));
    auto *info = etiqueta(QStringLiteral("<b>ⓘ Al cerrar la planilla:</b><br>"
                                         "• Se confirmarán los ahorros SOLO de vendedores que vendieron esta semana<br>"
                                         "• Vendedores sin ventas o con comisión insuficiente NO recibirán ahorro<br>"
                                         "• Esta acción no se puede deshacer"),
                          this, QStringLiteral("background: #E3F2FD; padding: 10px; border-radius: 6px;"));
    info->setTextFormat(Qt::RichText);
    info->setWordWrap(true);
    c->addWidget(info);
    auto *aviso = etiqueta(QStringLiteral("⚠ Los montos de ahorro mostrados son proyectados. Al cerrar se confirman como reales."), this,
                           QStringLiteral("background: #FFF3E0; padding: 10px; border-radius: 6px;"));
    aviso->setWordWrap(true);
    c->addWidget(aviso);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *cerrar = botonDialogo(this, QStringLiteral("Cerrar Planilla"), kNaranja, iconos::icono(QStringLiteral("candado"), Qt::white));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    armazon.botones->addWidget(cancelar);
    armazon.botones->addWidget(cerrar);
}

// `r` is the close reply. A non-object reply shows an empty message and no lists.
DialogoPlanillaCerrada::DialogoPlanillaCerrada(const Json &r, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialogoPlanillaCerrada"));
    auto armazon = armarDialogo(this, QStringLiteral("Planilla Cerrada"), iconos::pixmap(QStringLiteral("check"), 22, QColor(QLatin1String(kVerde))));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(scroll);
    auto *v = new QVBoxLayout(contenido);
    // Each shown widget also appends its plain text to lineas_, in display order, so the list
    // mirrors what the dialog shows.
    const auto agregar = [&](QWidget *w, const QString &linea) {
        v->addWidget(w);
        lineas_ << linea;
    };
    const QString mensaje = r.is_object() ? textoO(r, "message") : QString();
    auto *m = etiqueta(mensaje, contenido);
    m->setWordWrap(true);
    agregar(m, mensaje);
    const Json &datos = r.is_object() ? objetoO(r, "data") : Json::object();
    const Json &con = listaO(datos, "vendedores_con_ahorro");
    const Json &sin = listaO(datos, "vendedores_sin_ahorro");
    // A section and its heading appear only when its list has entries.
    if (!con.empty()) {
        agregar(etiqueta(QStringLiteral("Ahorros generados:"), contenido, QStringLiteral("font-weight: bold;")),
                QStringLiteral("Ahorros generados:"));
        for (const Json &e : con) {
            auto *fila = new QWidget(contenido);
            auto *h = new QHBoxLayout(fila);
            h->setContentsMargins(0, 0, 0, 0);
            const QString nombre = QStringLiteral("✅ ") + textoO(e, "nombre");
            const QString cantidad = montoSimple(_toDouble(e, "monto"));
            h->addWidget(etiqueta(nombre, fila), 1);
            h->addWidget(etiqueta(cantidad, fila, color(kVerde, true)));
            agregar(fila, nombre + QStringLiteral("  ") + cantidad);
        }
    }
    if (!sin.empty()) {
        agregar(etiqueta(QStringLiteral("Sin ahorro:"), contenido, QStringLiteral("font-weight: bold;")), QStringLiteral("Sin ahorro:"));
        for (const Json &e : sin) {
            const QString nombre = QStringLiteral("❌ ") + textoO(e, "nombre");
            agregar(etiqueta(nombre, contenido), nombre);
            // The reason is indented with spaces under the name and shown smaller and grey.
            const QString razon = QStringLiteral("   ") + textoO(e, "razon");
            agregar(etiqueta(razon, contenido, QStringLiteral("color: #757575; font-size: 9pt;")), razon);
        }
    }
    v->addStretch();
    scroll->setWidget(contenido);
    armazon.cuerpo->addWidget(scroll);
    auto *entendido = botonDialogo(this, QStringLiteral("Entendido"), kVerde);
    connect(entendido, &QPushButton::clicked, this, &QDialog::accept);
    armazon.botones->addWidget(entendido);
    resize(460, 420);
}

}  // namespace afiliados

using namespace afiliados;

// The detail is absent until the first load, so the body built at the end of the constructor shows
// the no-detail text until alMostrarPrimeraVez starts the load.
DetallePlanillaScreen::DetallePlanillaScreen(PlanillaSemanal planilla, QWidget *parent)
    : Pantalla(parent), planilla_(std::move(planilla)) {
    setObjectName(QStringLiteral("DetallePlanillaScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    barra_ = new BarraAplicacion(QString(), this);
    // The title is rich text, so the coordinator's name is HTML-escaped before it goes in.
    barra_->setTituloMarcado(QStringLiteral("Planilla Semana %1<br><span style=\"font-size: 9pt; color: rgba(255,255,255,190);\">%2</span>")
                                 .arg(planilla_.semana)
                                 .arg(planilla_.coordinadorNombre.value_or(QString()).toHtmlEscaped()));
    estadoBadge_ = new QLabel(barra_);
    estadoBadge_->setObjectName(QStringLiteral("estadoPlanilla"));
    barra_->acciones()->addWidget(estadoBadge_);
    cerrarBoton_ = barra_->agregarAccion(QString(), QStringLiteral("Cerrar Planilla (confirmar ahorros)"));
    cerrarBoton_->setIcon(iconos::icono(QStringLiteral("candado"), Qt::white));
    connect(cerrarBoton_, &QToolButton::clicked, this, [this] { confirmarCerrarPlanilla(); });
    // The close goes out once, over a detail that loaded: the lock stays
    // disabled while the detail loads or after its load failed, and from
    // the confirmation until the server answers.
    cierre_ = new Escritura(this);
    // The close write is keyed by the payroll's id and names cargarDetalle as its reload.
    cierre_->bloquear({cerrarBoton_})
        .clave(QStringLiteral("planilla/cerrar/%1").arg(planilla_.id))
        .recargar(recargaDe(this, &DetallePlanillaScreen::cargarDetalle));
    // The lock starts disabled; only a successful load enables it.
    cierre_->setDatosListos(false);
    // A booking of a draw's cash runs alone; its cells are rebuilt while the
    // screen is busy, so Escritura itself refuses a second start.
    entregoRecibio_ = new Escritura(this);
    // The cash bookings are keyed by the coordinator's id rather than by the payroll's.
    entregoRecibio_->clave(QStringLiteral("planilla/ajuste/%1").arg(planilla_.coordinadorId))
        .recargar(recargaDe(this, &DetallePlanillaScreen::cargarDetalle));
    exportarBoton_ = barra_->agregarAccion(QString(), QStringLiteral("Exportar a Excel"));
    exportarBoton_->setIcon(iconoTrazo(kDescarga, Qt::white));
    connect(exportarBoton_, &QToolButton::clicked, this, [this] { exportarAExcel(); });
    vistaBoton_ = barra_->agregarAccion(QString(), QStringLiteral("Cambiar vista"));
    connect(vistaBoton_, &QToolButton::clicked, this, [this] { cambiarVista(); });
    col->addWidget(barra_);
    cuerpo_ = new QVBoxLayout;
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(cuerpo_, 1);
    _actualizarBarra();
    _reconstruir();
}

// The first load waits until the screen is first shown.
void DetallePlanillaScreen::alMostrarPrimeraVez() { cargarDetalle(); }

void DetallePlanillaScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Rebuilds only when the arrangement actually changes, not on every resize step.
    const auto d = disposicionDetalle(window()->width(), width(), vistaElegida_, vistaMovil_);
    if (d != disposicion_)
        _reconstruir();
}

// A counter, so overlapping busy periods keep the progress view until the last one ends. For
// example, a close raises it to 1, the reload inside it goes to 2 and back to 1, and the spinner
// stays. Every change rebuilds the body and discards its widgets.
void DetallePlanillaScreen::_ocupar(bool si) {
    ocupado_ += si ? 1 : -1;
    _reconstruir();
}

void DetallePlanillaScreen::_actualizarBarra() {
    // Any state other than "abierta" shows CERRADA and hides the lock.
    const bool abierta = estadoPlanilla_ == QLatin1String("abierta");
    estadoBadge_->setText(abierta ? QStringLiteral("ABIERTA") : QStringLiteral("CERRADA"));
    estadoBadge_->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 3px 8px; border-radius: 8px;")
                                    .arg(QLatin1String(abierta ? kNaranja : kVerde)));
    cerrarBoton_->setVisible(abierta);
    // The icon shows the view that a press would switch to.
    vistaBoton_->setIcon(iconoTrazo(vistaMovil_ ? kEscritorio : kMovil, Qt::white));
}

QCoro::Task<> DetallePlanillaScreen::cargarDetalle() {
    // Numbers this load, so a slower, older reply can be recognised later.
    const quint64 n = ++cargas_;
    _ocupar(true);
    // Disables the close while the load runs; only a successful load enables it again.
    cierre_->setDatosListos(false);
    QPointer<DetallePlanillaScreen> self(this);
    Json r;
    try {
        r = co_await DataSource::obtenerDetalleSemanal(planilla_.coordinadorId, planilla_.fechaInicio, planilla_.fechaFin);
    } catch (const std::exception &e) {
        // A thrown failure becomes a failure map, so one path below handles both kinds.
        r = servidor::mapaFalla(servidor::textoDe(e));
    }
    // The screen may have been destroyed while waiting; nothing of it may be touched then.
    if (!self)
        co_return;
    // Of two overlapping loads the screen keeps the one started last.
    if (n == cargas_) {
        const auto it = r.find("success");
        if (it == r.end() || !it->is_boolean()) {
            mostrarError(QStringLiteral("Error: Exception: La respuesta no indica si tuvo éxito"));
        } else if (it->get<bool>()) {
            const auto d = r.find("data");
            // A "data" that is not an object still counts as loaded: the screen shows empty lists
            // instead of the no-detail text.
            detalle_ = d != r.end() && d->is_object() ? *d : Json::object();
            // A missing or non-string state is taken as open.
            estadoPlanilla_ = textoO(*detalle_, "estado_planilla", QStringLiteral("abierta"));
            cierre_->setDatosListos(true);
            // Every successful load restarts the pay calculation for the new detail.
            _calcularPagos();
        } else {
            // On failure detalle_ keeps any detail from an earlier load, and the close stays
            // disabled.
            mostrarError(afiliados::textoRespuesta(r, "error", QStringLiteral("Error desconocido")));
        }
        _actualizarBarra();
    }
    // Lowered even for a superseded load, so each raise at the top is matched.
    _ocupar(false);
}

void DetallePlanillaScreen::_calcularPagos() {
    // Numbers this calculation, so only the latest one stores its result.
    const quint64 n = ++calculos_;
    // With no result the consolidated block shows a spinner on its next fill.
    pagos_.reset();
    const Json detalle = *detalle_;
    const QString inicio = planilla_.fechaInicio;
    const QString fin = planilla_.fechaFin;
    QPointer<DetallePlanillaScreen> self(this);
    // Values are passed as coroutine parameters, which are copied into the coroutine frame,
    // instead of being captured. The lambda object itself is a temporary that is destroyed right
    // after this call, while the coroutine is still suspended.
    [](QPointer<DetallePlanillaScreen> self, quint64 n, Json detalle, QString inicio, QString fin) -> QCoro::Task<> {
        std::optional<ResultadoPagos> r;
        // Named, not a temporary of the awaited call: the compiler would
        // destroy a temporary closure of a co_await expression twice.
        ConsultaAbonos consulta = [inicio, fin](qint64 id) {
            return DataSource::obtenerPagosPrestamoSemanaVendedor(id, inicio, fin);
        };
        try {
            r = co_await calcularPagos(detalle, std::move(consulta));
        } catch (const std::exception &) {
            // A malformed detail: the block keeps waiting, the rest stays usable.
        }
        // A result is dropped when the screen is gone, when a newer calculation started, or when
        // the detail raised. Only the consolidated block is refilled, not the whole body.
        if (!self || n != self->calculos_ || !r)
            co_return;
        self->pagos_ = std::move(r);
        self->_rellenarConsolidado();
    }(self, n, detalle, inicio, fin);
}

// Each tab change rebuilds the body with the selected tab.
void DetallePlanillaScreen::seleccionarPestana(int p) {
    pestana_ = p;
    _reconstruir();
}

void DetallePlanillaScreen::cambiarVista() {
    // The first press fixes the choice, and from then on the window width no longer decides
    // narrowness. Starting from the desktop view, the first press gives the mobile one.
    vistaElegida_ = true;
    vistaMovil_ = !vistaMovil_;
    _actualizarBarra();
    _reconstruir();
}

void DetallePlanillaScreen::alternarTotales() {
    totalesAbiertos_ = !totalesAbiertos_;
    _reconstruir();
}

void DetallePlanillaScreen::_reconstruir() {
    // The arrangement is stored so resizeEvent can tell when it changes.
    disposicion_ = disposicionDetalle(window()->width(), width(), vistaElegida_, vistaMovil_);
    if (contenido_) {
        // The old content is hidden at once but deleted later, because this can run from a signal
        // of a widget inside it, such as a tab button's toggled. Deleting it now would destroy the
        // sender during the emit.
        contenido_->hide();
        contenido_->deleteLater();
    }
    QWidget *w = nullptr;
    // Precedence: busy, then no detail, then the mobile tabs, then the two panels side by side.
    if (ocupado_ > 0) {
        w = new QWidget(this);
        auto *v = new QVBoxLayout(w);
        v->addWidget(new Progreso(w), 0, Qt::AlignCenter);
    } else if (!detalle_) {
        w = new QWidget(this);
        auto *v = new QVBoxLayout(w);
        v->addWidget(etiqueta(QStringLiteral("No se pudo cargar el detalle"), w, QStringLiteral("color: #616161; font-size: 12pt;")), 0,
                     Qt::AlignCenter);
    } else if (disposicion_ == DisposicionDetalle::Movil) {
        w = new QWidget(this);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto *pestanas = new QHBoxLayout;
        pestanas->setSpacing(0);
        const QStringList nombres{QStringLiteral("Generales"), QStringLiteral("Planilla")};
        for (int i = 0; i < 2; ++i) {
            auto *b = new QPushButton(nombres[i], w);
            b->setObjectName(QStringLiteral("pestana") + nombres[i]);
            b->setAccessibleName(nombres[i]);
            b->setCheckable(true);
            // The checked state is set before the toggled connection is made, so building the tabs
            // does not itself select a tab.
            b->setChecked(i == pestana_);
            b->setFlat(true);
            b->setStyleSheet(i == pestana_ ? QStringLiteral("QPushButton { color: #1565C0; font-weight: bold; border: none; "
                                                            "border-bottom: 3px solid #1565C0; padding: 10px; }")
                                           : QStringLiteral("QPushButton { color: #757575; border: none; "
                                                            "border-bottom: 3px solid transparent; padding: 10px; }"));
            // Toggled, not clicked: the keyboard and assistive technology
            // switch tabs too.
            connect(b, &QPushButton::toggled, this, [this, i] { seleccionarPestana(i); });
            pestanas->addWidget(b, 1);
        }
        v->addLayout(pestanas);
        auto *linea = new QFrame(w);
        linea->setFrameShape(QFrame::HLine);
        v->addWidget(linea);
        if (pestana_ == 0) {
            v->addWidget(_buildTablaGenerales(), 1);
        } else {
            auto *fila = new QHBoxLayout;
            auto *columna = _buildPlanillaRovedo();
            // Caps the member column at 800 on a wide phone-style view.
            columna->setMaximumWidth(800);
            fila->addWidget(columna, 1);
            v->addLayout(fila, 1);
        }
    } else {
        w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        const bool escritorio = disposicion_ == DisposicionDetalle::Escritorio;
        // The draw table takes 3 parts to 2 on desktop and 2 parts to 1 on tablet.
        h->addWidget(_buildTablaGenerales(), escritorio ? 3 : 2);
        auto *linea = new QFrame(w);
        linea->setFrameShape(QFrame::VLine);
        h->addWidget(linea);
        h->addWidget(_buildPlanillaRovedo(), escritorio ? 2 : 1);
    }
    contenido_ = w;
    cuerpo_->addWidget(w);
    w->show();
}

QWidget *DetallePlanillaScreen::_buildTablaGenerales() {
    // Built without a parent; the layout that receives it adopts it.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("tablaGenerales"));
    auto *v = new QVBoxLayout(panel);
    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(panel);
    icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(kTabla), 20, QColor(0x15, 0x65, 0xC0)));
    cab->addWidget(icono);
    cab->addWidget(etiqueta(QStringLiteral("Tabla General - 21 Sorteos"), panel, QStringLiteral("font-weight: bold; font-size: 12pt;")));
    cab->addStretch();
    v->addLayout(cab);

    auto *scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    auto *tabla = new QWidget(scroll);
    tabla->setStyleSheet(QStringLiteral("background: white;"));
    auto *g = new QGridLayout(tabla);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(4);
    const QStringList titulos{QStringLiteral("Jorn."), QStringLiteral("Hora"), QStringLiteral("Num"), QStringLiteral("Venta"),
                              QStringLiteral("Premio"), QStringLiteral("Entreg."), QStringLiteral("Faltó"), QStringLiteral("Pagó"),
                              QStringLiteral("Pend."), QStringLiteral("Saldo"), QStringLiteral("Entregó"), QStringLiteral("Recibió"),
                              QStringLiteral("Caja"), QStringLiteral("Acciones")};
    for (int i = 0; i < titulos.size(); ++i) {
        const char *c = i == 10 ? kRetiro : i == 11 ? kDeposito : "#212121";
        auto *l = etiqueta(titulos[i], tabla, color(c, true));
        // Only the money columns 3 to 9 are right-aligned in the header.
        g->addWidget(l, 0, i, (i >= 3 && i <= 9) ? Qt::AlignRight : Qt::AlignLeft);
    }
    const auto num = [&](int f, int col, double valor, const char *c, bool negrita = false) {
        g->addWidget(etiqueta(dinero(valor), tabla, color(c, negrita)), f, col, Qt::AlignRight | Qt::AlignVCenter);
    };
    // A cash pill: red with a light red fill below zero cents, green otherwise, including zero.
    // `grande` gives the totals row more padding and a bigger font.
    const auto badge = [&](int f, int col, double valor, bool grande) {
        const char *c = negativo(valor) ? kRojo : kVerde;
        g->addWidget(etiqueta(dinero(valor), tabla,
                              QStringLiteral("color: %1; font-weight: bold; background: %2; padding: %3; border-radius: 6px;%4")
                                  .arg(QLatin1String(c), negativo(valor) ? QStringLiteral("#FFEBEE") : QStringLiteral("#E8F5E9"),
                                       grande ? QStringLiteral("6px 10px") : QStringLiteral("2px 6px"),
                                       grande ? QStringLiteral(" font-size: 11pt;") : QString())),
                     f, col, Qt::AlignRight | Qt::AlignVCenter);
    };
    const Json &d = *detalle_;
    const Json &sorteos = listaO(d, "sorteos_generales");
    int f = 1;
    // `f` and `i` advance together, even past a non-object draw. Row f stays i + 1, and the index
    // given to each cell's buttons matches the draw's position that _sorteo reads back.
    for (size_t i = 0; i < sorteos.size(); ++i, ++f) {
        const Json &s = sorteos[i];
        if (!s.is_object())
            continue;
        g->addWidget(etiqueta(textoPlano(s, "jornada"), tabla), f, 0);
        g->addWidget(etiqueta(textoO(s, "hora"), tabla), f, 1);
        g->addWidget(etiqueta(textoO(s, "numero_ganador", QStringLiteral("-")), tabla,
                              QStringLiteral("background: #EDE7F6; color: #4A148C; font-weight: bold; padding: 2px 6px; border-radius: 8px;")),
                     f, 2, Qt::AlignLeft);
        num(f, 3, _toDouble(s, "total_venta"), "#212121");
        const double premio = _toDouble(s, "total_premios");
        num(f, 4, premio, positivo(premio) ? kNaranja : kGris);
        num(f, 5, _toDouble(s, "total_entregado"), kAzul);
        const double falto = _toDouble(s, "total_falto");
        num(f, 6, falto, positivo(falto) ? kRojo : kGris, positivo(falto));
        const double pago = _toDouble(s, "total_pago");
        num(f, 7, pago, positivo(pago) ? kVerde : kGris);
        const double pend = _toDouble(s, "saldo_pendiente");
        // Pending is red when owed, green when below zero, and grey at zero, always bold.
        num(f, 8, pend, positivo(pend) ? kRojo : negativo(pend) ? kVerde : kGris, true);
        const double saldo = _toDouble(s, "saldo");
        num(f, 9, saldo, negativo(saldo) ? kRojo : kVerde, true);
        // The "Entregó" column books a "RETIRO" and the "Recibió" column an "AJUSTE".
        g->addWidget(_celdaEntregoRecibio(int(i), s, QStringLiteral("RETIRO")), f, 10);
        g->addWidget(_celdaEntregoRecibio(int(i), s, QStringLiteral("AJUSTE")), f, 11);
        badge(f, 12, _toDouble(s, "caja"), false);
        g->addWidget(_celdaAcciones(int(i), s), f, 13);
    }
    // The totals line, on a light amber band behind the whole row.
    auto *banda = new QFrame(tabla);
    banda->setStyleSheet(QStringLiteral("background: #FFF8E1; border-radius: 4px;"));
    // The band spans all 14 columns. It is added before the totals labels, so as the older sibling
    // it is painted beneath them.
    g->addWidget(banda, f, 0, 1, 14);
    const Json &tg = objetoO(d, "totales_general");
    // The label's background is transparent so the band shows through.
    g->addWidget(etiqueta(QStringLiteral("TOTALES"), tabla, QStringLiteral("font-weight: bold; background: transparent;")), f, 0);
    num(f, 3, _toDouble(tg, "total_venta"), "#212121", true);
    num(f, 4, _toDouble(tg, "total_premios"), kNaranja, true);
    num(f, 6, _toDouble(tg, "total_falto"), kRojo, true);
    num(f, 7, _toDouble(tg, "total_pago"), kVerde, true);
    const double pendFinal = _toDouble(tg, "saldo_pendiente_final");
    num(f, 8, pendFinal, positivo(pendFinal) ? kRojo : kVerde, true);
    const double retiros = totalRetirosSemana(d);
    const double ajustes = totalAjustesSemana(d);
    // A week without withdrawals shows "--" instead of 0.
    if (positivo(retiros))
        num(f, 10, retiros, kRetiro, true);
    else
        g->addWidget(etiqueta(QStringLiteral("--"), tabla, color(kGris, true)), f, 10, Qt::AlignRight);
    if (positivo(ajustes))
        num(f, 11, ajustes, kDeposito, true);
    else
        g->addWidget(etiqueta(QStringLiteral("--"), tabla, color(kGris, true)), f, 11, Qt::AlignRight);
    badge(f, 12, _toDouble(tg, "caja_final"), true);
    // The stretch row below the totals and the empty column 14 push the table to the top left.
    g->setRowStretch(f + 1, 1);
    g->setColumnStretch(14, 1);
    scroll->setWidget(tabla);
    v->addWidget(scroll, 1);
    return panel;
}

// The buttons capture the draw's index, not the draw itself. A click reads the draw again from the
// current detail through _sorteo.
QWidget *DetallePlanillaScreen::_celdaEntregoRecibio(int indice, const Json &sorteo, const QString &tipo) {
    const bool retiro = tipo == QLatin1String("RETIRO");
    const char *c = retiro ? kRetiro : kDeposito;
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    const QString jornada = textoPlano(sorteo, "jornada");
    auto *b = new QToolButton(w);
    b->setIcon(iconoTrazo(retiro ? kFlechaArriba : kFlechaAbajo, QColor(QLatin1String(c))));
    const QString accion = retiro ? QStringLiteral("Registrar Entrega") : QStringLiteral("Registrar Recibo");
    b->setToolTip(accion);
    b->setAccessibleName(accion + QStringLiteral(", jornada ") + jornada);
    // Object names carry the index, for example "entrega_3" or "recibo_3".
    b->setObjectName(QStringLiteral("%1_%2").arg(retiro ? QStringLiteral("entrega") : QStringLiteral("recibo")).arg(indice));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, indice, tipo] { mostrarDialogoEntregoRecibio(indice, tipo); });
    h->addWidget(b);
    // The amount shown comes from "entrego" or "recibio", and the history button appears only when
    // it is above zero cents.
    const double cantidad = _toDouble(sorteo, retiro ? "entrego" : "recibio");
    if (positivo(cantidad)) {
        auto *historial = new QToolButton(w);
        historial->setIcon(iconoTrazo(kHistorial, QColor(QLatin1String(c))));
        historial->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        historial->setText(dinero(cantidad));
        historial->setToolTip(QStringLiteral("Ver historial"));
        historial->setAccessibleName(QStringLiteral("Ver historial, jornada ") + jornada);
        historial->setObjectName(QStringLiteral("historial%1_%2").arg(retiro ? QStringLiteral("Entrega") : QStringLiteral("Recibo")).arg(indice));
        historial->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(c)));
        historial->setAutoRaise(true);
        connect(historial, &QToolButton::clicked, this, [this, indice] { verAjustesRetirosSorteo(indice); });
        h->addWidget(historial);
    }
    h->addStretch();
    return w;
}

QWidget *DetallePlanillaScreen::_celdaAcciones(int indice, const Json &sorteo) {
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    const QString jornada = textoPlano(sorteo, "jornada");
    auto *agregar = new QToolButton(w);
    agregar->setIcon(iconoTrazo(kMas, QColor(0x15, 0x65, 0xC0)));
    agregar->setToolTip(QStringLiteral("Agregar ajuste/retiro"));
    agregar->setAccessibleName(QStringLiteral("Agregar ajuste/retiro, jornada ") + jornada);
    agregar->setObjectName(QStringLiteral("agregarAjuste_%1").arg(indice));
    agregar->setAutoRaise(true);
    connect(agregar, &QToolButton::clicked, this, [this, indice] { mostrarDialogoAjusteRetiro(indice); });
    h->addWidget(agregar);
    const auto tiene = sorteo.find("tiene_movimientos");
    // The chip appears only when "tiene_movimientos" is the boolean true.
    if (tiene != sorteo.end() && tiene->is_boolean() && tiene->get<bool>()) {
        // Net movement in cents: ajustes 200 and retiros 350.50 give −150.50.
        const double neto = montos::deCentavos(montos::aCentavos(_toDouble(sorteo, "ajustes")) -
                                               montos::aCentavos(_toDouble(sorteo, "retiros")));
        auto *chip = new QToolButton(w);
        chip->setIcon(iconoTrazo(kLapiz, QColor(QLatin1String(kNaranja))));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setText(dinero(neto));
        chip->setAccessibleName(QStringLiteral("Movimientos %1, jornada %2").arg(dinero(neto), jornada));
        chip->setObjectName(QStringLiteral("neto_%1").arg(indice));
        chip->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: #FFF3E0; border-radius: 8px; padding: 2px 6px;")
                                .arg(QLatin1String(kNaranja)));
        connect(chip, &QToolButton::clicked, this, [this, indice] { verAjustesRetirosSorteo(indice); });
        h->addWidget(chip);
    }
    h->addStretch();
    return w;
}

QWidget *DetallePlanillaScreen::_buildPlanillaRovedo() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("planillaRovedo"));
    // Without this attribute a plain QWidget does not paint its style-sheet background.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#planillaRovedo { background: white; }"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *cab = new QWidget(panel);
    cab->setAttribute(Qt::WA_StyledBackground);
    cab->setStyleSheet(QStringLiteral("background: #E8F5E9;"));
    auto *ch = new QHBoxLayout(cab);
    auto *icono = new QLabel(cab);
    icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(kAsignacion), 20, QColor(0x2E, 0x7D, 0x32)));
    ch->addWidget(icono);
    ch->addWidget(etiqueta(QStringLiteral("Planilla ") + planilla_.coordinadorNombre.value_or(QString()), cab,
                           QStringLiteral("font-weight: bold; font-size: 12pt; color: #1B5E20;")),
                  1);
    v->addWidget(cab);

    auto *scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *l = new QVBoxLayout(lista);
    l->setSpacing(10);
    const Json &d = *detalle_;
    // Rows that are not objects are skipped.
    for (const Json &fila : listaO(d, "vendedores_planilla"))
        if (fila.is_object())
            l->addWidget(_buildVendedorPlanillaCard(fila));
    const Json &totales = objetoO(d, "totales");
    l->addWidget(_buildTotalesCard(totales));
    // An empty placeholder that _rellenarConsolidado fills now and again when the pay result
    // arrives. consolidado_ points at the one in the newest rebuild.
    auto *consolidado = new QWidget(lista);
    consolidado->setObjectName(QStringLiteral("consolidado"));
    new QVBoxLayout(consolidado);
    consolidado->layout()->setContentsMargins(0, 0, 0, 0);
    l->addWidget(consolidado);
    consolidado_ = consolidado;
    l->addWidget(_buildSaldoCelvanoCard(totales));
    l->addStretch();
    scroll->setWidget(lista);
    v->addWidget(scroll, 1);
    _rellenarConsolidado();
    return panel;
}

QWidget *DetallePlanillaScreen::_buildTotalesCard(const Json &t) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("totalesCard"));
    card->setStyleSheet(QStringLiteral("#totalesCard { background: #1565C0; border-radius: 10px; } QLabel { color: white; }"));
    auto *v = new QVBoxLayout(card);
    // The closing cash comes from "totales_general", not from the "totales" passed in.
    const double caja = _toDouble(objetoO(*detalle_, "totales_general"), "caja_final");
    auto *cabecera = new QPushButton(card);
    cabecera->setObjectName(QStringLiteral("cabeceraTotales"));
    cabecera->setFlat(true);
    cabecera->setCheckable(true);
    cabecera->setChecked(totalesAbiertos_);
    cabecera->setAccessibleName(QStringLiteral("TOTALES SEMANALES"));
    cabecera->setIcon(iconos::icono(QStringLiteral("calculadora"), Qt::white));
    // The arrow shows the fold state, and the closing cash is visible even when folded.
    cabecera->setText(QStringLiteral("TOTALES SEMANALES   %1\nCaja: %2").arg(totalesAbiertos_ ? QStringLiteral("▴") : QStringLiteral("▾"), dinero(caja)));
    cabecera->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; text-align: left; border: none; padding: 4px; }"));
    // The header's own state says open or closed, whatever toggled it.
    connect(cabecera, &QPushButton::toggled, this, [this](bool abiertos) {
        if (abiertos != totalesAbiertos_)
            alternarTotales();
    });
    v->addWidget(cabecera);
    // Folded, the card is only its header.
    if (!totalesAbiertos_)
        return card;
    const auto fila = [&](const QString &etiqueta, double valor, bool negrita = false) {
        auto *h = new QHBoxLayout;
        const QString estilo = negrita ? QStringLiteral("font-weight: bold; font-size: 12pt;") : QString();
        h->addWidget(literal::etiqueta(etiqueta, card, estilo), 1);
        h->addWidget(literal::etiqueta(dinero(valor), card, estilo));
        v->addLayout(h);
    };
    fila(QStringLiteral("Total Ventas"), _toDouble(t, "total_ventas"));
    fila(QStringLiteral("Total Premios"), _toDouble(t, "total_premios"));
    // The percentage is printed as the server sent it, for example "15" or "17.5".
    fila(QStringLiteral("Total Comisiones (") + textoPlano(t, "porcentaje_comision") + QStringLiteral("%)"),
         _toDouble(t, "total_comisiones"));
    const double ahorros = _toDouble(t, "total_ahorros");
    // Savings, loan instalments and salary rows appear only when above zero cents.
    if (positivo(ahorros))
        fila(QStringLiteral("Total Ahorros"), ahorros);
    if (positivo(_toDouble(t, "total_cuotas_prestamos")))
        fila(QStringLiteral("Cuotas Préstamos"), _toDouble(t, "total_cuotas_prestamos"));
    if (positivo(_toDouble(t, "salario_coordinador")))
        fila(QStringLiteral("Salario Coordinador"), _toDouble(t, "salario_coordinador"));
    auto *sep = new QFrame(card);
    sep->setFrameShape(QFrame::HLine);
    sep->setStyleSheet(QStringLiteral("color: rgba(255,255,255,120);"));
    v->addWidget(sep);
    fila(QStringLiteral("Saldo en Caja al Cierre"), caja, true);
    // The company-saving box repeats the total savings and appears only when they are above zero.
    if (positivo(ahorros)) {
        auto *caja_ = new QFrame(card);
        caja_->setObjectName(QStringLiteral("cajaAhorroCelvano"));
        caja_->setStyleSheet(QStringLiteral("#cajaAhorroCelvano { background: rgba(255,255,255,40); border-radius: 6px; }"));
        auto *h = new QHBoxLayout(caja_);
        auto *ic = new QLabel(caja_);
        ic->setPixmap(iconos::pixmapDeTrazo(QStringLiteral("M5 11a7 5 0 0 1 13-2h2v4h-2a7 5 0 0 1-3 3v3h-3v-2h-2v2H7v-3a6 5 0 0 1-2-5z"), 18, Qt::white));
        h->addWidget(ic);
        h->addWidget(etiqueta(QStringLiteral("Ahorro Celvano"), caja_), 1);
        h->addWidget(etiqueta(dinero(ahorros), caja_, QStringLiteral("font-weight: bold;")));
        v->addWidget(caja_);
    }
    return card;
}

QWidget *DetallePlanillaScreen::_buildVendedorPlanillaCard(const Json &fila) {
    const bool coordinador = esFilaCoordinador(fila);
    auto *card = new TarjetaPulsable;
    card->setObjectName(QStringLiteral("tarjetaMiembro"));
    card->setStyleSheet(coordinador ? QStringLiteral("#tarjetaMiembro { background: #F3E5F5; border: 2px solid #7B1FA2; border-radius: 10px; }")
                                    : QStringLiteral("#tarjetaMiembro { background: white; border: 1px solid #BDBDBD; border-radius: 10px; }"));
    if (coordinador) {
        auto *sombra = new QGraphicsDropShadowEffect(card);
        sombra->setBlurRadius(12);
        sombra->setOffset(0, 3);
        sombra->setColor(QColor(0, 0, 0, 60));
        card->setGraphicsEffect(sombra);
    }
    // The card and its button capture their own copy of the row, so a click still works after a
    // reload has replaced the detail.
    const Json copia = fila;
    card->alPulsar = [this, copia] { _verDetalleVendedor(copia); };
    auto *v = new QVBoxLayout(card);
    auto *cab = new QHBoxLayout;
    const QString nombre = textoO(fila, "nombre");
    cab->addWidget(etiqueta(nombre, card, coordinador ? QStringLiteral("font-weight: bold; font-size: 12pt;") : QStringLiteral("font-weight: bold;")));
    if (coordinador)
        cab->addWidget(etiqueta(QStringLiteral("COORDINADOR"), card,
                                QStringLiteral("background: #7B1FA2; color: white; font-size: 8pt; font-weight: bold; padding: 2px 6px; border-radius: 6px;")));
    cab->addStretch();
    auto *ver = new QToolButton(card);
    ver->setText(QStringLiteral("›"));
    ver->setToolTip(QStringLiteral("Ver detalle"));
    ver->setAccessibleName(QStringLiteral("Ver detalle de ") + nombre);
    ver->setAutoRaise(true);
    connect(ver, &QToolButton::clicked, this, [this, copia] { _verDetalleVendedor(copia); });
    cab->addWidget(ver);
    v->addLayout(cab);
    auto *g = new QGridLayout;
    // The commission caption uses the week's percentage from "totales" for every member.
    const QString porcentaje = textoPlano(objetoO(*detalle_, "totales"), "porcentaje_comision");
    const double pendiente = _toDouble(fila, "pendiente");
    g->addWidget(metrica(QStringLiteral("Suma"), _toDouble(fila, "suma"), kVerde, card), 0, 0);
    g->addWidget(metrica(QStringLiteral("Comisión ") + porcentaje + QStringLiteral("%"), _toDouble(fila, "comision_15"), kAzul, card), 0, 1);
    g->addWidget(metrica(QStringLiteral("Pendiente"), pendiente, positivo(pendiente) ? kNaranja : kGris, card), 1, 0);
    g->addWidget(metrica(QStringLiteral("Viejo"), _toDouble(fila, "viejo"), kGris, card), 1, 1);
    v->addLayout(g);
    const double ahorro = _toDouble(fila, "ahorro");
    if (positivo(ahorro)) {
        // While the payroll is open the saving is labelled projected, and after closing it is
        // labelled confirmed, in a different shade.
        const bool abierta = estadoPlanilla_ == QLatin1String("abierta");
        const char *c = abierta ? "#FFA000" : kNaranja;
        auto *h = new QHBoxLayout;
        auto *ic = new QLabel(card);
        ic->setPixmap(iconos::pixmapDeTrazo(QStringLiteral("M5 11a7 5 0 0 1 13-2h2v4h-2a7 5 0 0 1-3 3v3h-3v-2h-2v2H7v-3a6 5 0 0 1-2-5z"), 16,
                                            QColor(QLatin1String(c))));
        h->addWidget(ic);
        h->addWidget(etiqueta(abierta ? QStringLiteral("Ahorro Proyectado") : QStringLiteral("Ahorro Confirmado"), card, color(c)), 1);
        h->addWidget(etiqueta(dinero(ahorro), card, color(c, true)));
        v->addLayout(h);
    }
    return card;
}

void DetallePlanillaScreen::_rellenarConsolidado() {
    if (!consolidado_)
        return;
    auto *caja = consolidado_->layout();
    // Clears the previous content. Widgets are deleted later and layout items at once.
    while (caja->count() > 0) {
        QLayoutItem *it = caja->takeAt(0);
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    QWidget *padre = consolidado_;
    // Until the calculation answers, only a spinner shows.
    if (!pagos_) {
        auto *espera = new Progreso(padre);
        caja->addWidget(espera);
        caja->setAlignment(Qt::AlignHCenter);
        // Children added to a parent that is already visible stay hidden until shown explicitly.
        espera->show();
        return;
    }
    // A failed loan read replaces both blocks with its text, so no understated balance is shown.
    if (pagos_->falla) {
        auto *l = etiqueta(QStringLiteral("No se pudieron obtener los abonos de préstamos: ") + *pagos_->falla, padre,
                           QStringLiteral("background: #FFEBEE; color: #C62828; padding: 10px; border-radius: 8px;"));
        l->setObjectName(QStringLiteral("fallaAbonos"));
        l->setWordWrap(true);
        caja->addWidget(l);
        l->show();
        return;
    }
    const QList<PagoDisponible> &filas = pagos_->filas;
    // "RESUMEN CONSOLIDADO"
    auto *resumen = new QFrame(padre);
    resumen->setObjectName(QStringLiteral("resumenConsolidado"));
    resumen->setStyleSheet(QStringLiteral("#resumenConsolidado { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *rv = new QVBoxLayout(resumen);
    rv->addWidget(etiqueta(QStringLiteral("☰ RESUMEN CONSOLIDADO"), resumen, QStringLiteral("font-weight: bold; color: #283593;")));
    auto *scroll = new QScrollArea(resumen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tabla = new QWidget(scroll);
    auto *g = new QGridLayout(tabla);
    g->setSpacing(0);
    const QStringList titulos{QStringLiteral("Nombre"), QStringLiteral("Pago"), QStringLiteral("Ahorro"), QStringLiteral("Abono Préstamo")};
    const auto celda = [&](int f, int c, const QString &t, const QString &estilo) {
        auto *l = etiqueta(t, tabla, estilo + QStringLiteral(" padding: 0 8px;"));
        l->setMinimumHeight(40);
        l->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        g->addWidget(l, f, c);
        return l;
    };
    for (int i = 0; i < 4; ++i)
        celda(0, i, titulos[i], QStringLiteral("background: #E8EAF6; font-weight: bold;"));
    // Pay, saving and loan sums are kept in cents for the totals row and the balance lines.
    std::int64_t sp = 0, sa = 0, sl = 0;
    int f = 1;
    for (const auto &p : filas) {
        const QString fondo = p.esCoordinador ? QStringLiteral("background: #F3E5F5;") : QString();
        // The coordinator's mark is markup of our own: the name beside it is escaped.
        const QString marca = p.esCoordinador ? QStringLiteral("  <span style=\"background: #7B1FA2; color: white;\">&nbsp;C&nbsp;</span>") : QString();
        // The name is escaped and then joined to the coordinator's mark, because the cell is rich
        // text.
        QLabel *nombre = celda(f, 0, p.nombre.toHtmlEscaped() + marca, fondo + (p.esCoordinador ? QStringLiteral(" font-weight: bold;") : QString()));
        nombre->setTextFormat(Qt::RichText);
        celda(f, 1, dinero(p.pago), fondo + QStringLiteral(" color: %1; font-weight: bold;").arg(QLatin1String(kVerde)));
        celda(f, 2, positivo(p.ahorro) ? dinero(p.ahorro) : QStringLiteral("-"), fondo + color(positivo(p.ahorro) ? kNaranja : kGris));
        celda(f, 3, positivo(p.abonoPrestamo) ? dinero(p.abonoPrestamo) : QStringLiteral("-"),
              fondo + color(positivo(p.abonoPrestamo) ? kAzul : kGris));
        sp += montos::aCentavos(p.pago);
        sa += montos::aCentavos(p.ahorro);
        sl += montos::aCentavos(p.abonoPrestamo);
        ++f;
    }
    const QString ambar = QStringLiteral("background: #FFF8E1; font-weight: bold;");
    celda(f, 0, QStringLiteral("TOTALES"), ambar);
    celda(f, 1, dinero(montos::deCentavos(sp)), ambar + color(kVerde));
    celda(f, 2, dinero(montos::deCentavos(sa)), ambar + color(kNaranja));
    celda(f, 3, dinero(montos::deCentavos(sl)), ambar + color(kAzul));
    g->setColumnStretch(0, 1);
    scroll->setWidget(tabla);
    // The minimum height fits the whole table, so its vertical scrolling stays off.
    scroll->setMinimumHeight(tabla->sizeHint().height() + 4);
    rv->addWidget(scroll);
    caja->addWidget(resumen);

    // "BALANCE FINAL"
    const Json &t = objetoO(*detalle_, "totales");
    const double cajaFinal = _toDouble(objetoO(*detalle_, "totales_general"), "caja_final");
    const double empresa = _toDouble(t, "ahorro_empresa");
    auto *balance = new QFrame(padre);
    balance->setObjectName(QStringLiteral("balanceFinal"));
    balance->setStyleSheet(QStringLiteral("#balanceFinal { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *bv = new QVBoxLayout(balance);
    auto *bt = new QHBoxLayout;
    auto *ic = new QLabel(balance);
    ic->setPixmap(iconos::pixmap(QStringLiteral("calculadora"), 18, QColor(0x28, 0x35, 0x93)));
    bt->addWidget(ic);
    bt->addWidget(etiqueta(QStringLiteral("BALANCE FINAL"), balance, QStringLiteral("font-weight: bold; color: #283593;")), 1);
    bv->addLayout(bt);
    // The minus sign is added to the text only; the value passed stays positive.
    const auto linea = [&](const QString &etiqueta, double valor, const char *c, bool isNegative) {
        auto *h = new QHBoxLayout;
        h->addWidget(literal::etiqueta(etiqueta, balance), 1);
        h->addWidget(literal::etiqueta((isNegative ? QStringLiteral("-") : QString()) + dinero(valor), balance, color(c, true)));
        bv->addLayout(h);
    };
    linea(QStringLiteral("Saldo Caja Cierre"), cajaFinal, kAzul, false);
    if (positivo(empresa))
        linea(QStringLiteral("Ahorro Celvano"), empresa, kMorado, true);
    // Pays and group savings always show, even at zero. Loan payments show only when their sum is
    // above zero cents.
    linea(QStringLiteral("Pagos Disponibles"), montos::deCentavos(sp), kRojo, true);
    linea(QStringLiteral("Ahorros Grupo"), montos::deCentavos(sa), kRojo, true);
    if (sl > 0)
        linea(QStringLiteral("Abono a Préstamos"), montos::deCentavos(sl), kRojo, true);
    auto *sep = new QFrame(balance);
    sep->setFrameShape(QFrame::HLine);
    bv->addWidget(sep);
    // Example: closing cash 1000, no company saving, pays 600, savings 50 and loan payments 100
    // give 250.00, shown green. Below zero cents the band turns red with the falling arrow.
    const double saldo = saldoFinalPlanilla(cajaFinal, empresa, filas);
    const bool bajo = negativo(saldo);
    auto *banda = etiqueta(QStringLiteral("%1  SALDO FINAL").arg(bajo ? QStringLiteral("↘") : QStringLiteral("↗")), balance);
    auto *bandaFila = new QFrame(balance);
    bandaFila->setObjectName(QStringLiteral("saldoFinal"));
    bandaFila->setStyleSheet(QStringLiteral("#saldoFinal { background: %1; border-radius: 8px; } QLabel { color: white; font-weight: bold; font-size: 12pt; }")
                                 .arg(QLatin1String(bajo ? kRojo : kVerde)));
    auto *bh = new QHBoxLayout(bandaFila);
    // The label is moved into the band's frame so the frame's white-text rule applies to it.
    banda->setParent(bandaFila);
    bh->addWidget(banda, 1);
    auto *cifra = etiqueta(dinero(saldo), bandaFila);
    cifra->setObjectName(QStringLiteral("cifraSaldoFinal"));
    bh->addWidget(cifra);
    bv->addWidget(bandaFila);
    caja->addWidget(balance);
    // Both blocks were added to a visible placeholder, so they must be shown explicitly.
    resumen->show();
    balance->show();
}

QWidget *DetallePlanillaScreen::_buildSaldoCelvanoCard(const Json &t) {
    // The server's figure is shown as sent. The formula line below is fixed text, and only the
    // deduction lines depend on values.
    const double v = _toDouble(t, "saldo_celvano");
    const bool bajo = negativo(v);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("saldoCelvano"));
    card->setStyleSheet(QStringLiteral("#saldoCelvano { background: %1; border-radius: 10px; } QLabel { color: white; }")
                            .arg(QLatin1String(bajo ? kRojo : kVerde)));
    auto *col = new QVBoxLayout(card);
    col->addWidget(etiqueta((bajo ? QStringLiteral("↘ ") : QStringLiteral("↗ ")) + QStringLiteral("SALDO DISPONIBLE CELVANO"), card,
                            QStringLiteral("font-weight: bold;")));
    auto *cifra = etiqueta(dinero(v), card, QStringLiteral("font-weight: bold; font-size: 20pt;"));
    cifra->setObjectName(QStringLiteral("cifraCelvano"));
    col->addWidget(cifra);
    col->addWidget(etiqueta(QStringLiteral("Ventas - Comisiones - Premios - Ahorros - Salario"), card, QStringLiteral("font-size: 9pt;")));
    const double ahorros = _toDouble(t, "total_ahorros");
    const double salario = _toDouble(t, "salario_coordinador");
    // The deductions box appears only when savings or the salary are above zero cents.
    if (positivo(ahorros) || positivo(salario)) {
        auto *caja = new QFrame(card);
        caja->setObjectName(QStringLiteral("cajaDeducciones"));
        caja->setStyleSheet(QStringLiteral("#cajaDeducciones { background: rgba(255,255,255,45); border-radius: 6px; }"));
        auto *cv = new QVBoxLayout(caja);
        cv->addWidget(etiqueta(QStringLiteral("ⓘ Deducciones:"), caja, QStringLiteral("font-weight: bold;")));
        if (positivo(ahorros))
            cv->addWidget(etiqueta(QStringLiteral("• Ahorros:") + dinero(ahorros), caja));
        if (positivo(salario))
            cv->addWidget(etiqueta(QStringLiteral("• Salario Coordinador: ") + dinero(salario), caja));
        col->addWidget(caja);
    }
    return card;
}

QCoro::Task<> DetallePlanillaScreen::confirmarCerrarPlanilla() {
    QPointer<DetallePlanillaScreen> self(this);
    auto *d = new DialogoCerrarPlanilla(this);
    // The open dialog is kept in dialogo_.
    dialogo_ = d;
    const int r = co_await mostrarDialogo(d);
    // Nothing is sent unless the screen still exists and the user accepted.
    if (!self || r != QDialog::Accepted)
        co_return;
    co_await ejecutarCerrarPlanilla();
}

QCoro::Task<> DetallePlanillaScreen::ejecutarCerrarPlanilla() {
    QPointer<DetallePlanillaScreen> self(this);
    // The id is copied before awaiting.
    const qint64 planillaId = planilla_.id;
    _ocupar(true);
    const auto enviado = co_await cierre_->enviar(&DataSource::cerrarPlanilla, planillaId);
    // An empty result means no reply to handle: the busy count is lowered, when the screen still
    // exists, and the close ends.
    if (!enviado) {
        if (self)
            _ocupar(false);
        co_return;
    }
    const Json r = *enviado;
    const auto exito = r.is_object() ? r.find("success") : r.end();
    if (exito == r.end() || !exito->is_boolean()) {
        mostrarError(QStringLiteral("Error: Exception: La respuesta no indica si tuvo éxito"));
    } else if (exito->get<bool>()) {
        // The state flips locally before the reload, so the badge and lock change at once.
        estadoPlanilla_ = QStringLiteral("cerrada");
        _actualizarBarra();
        _reconstruir();
        co_await cargarDetalle();
        if (!self)
            co_return;
        // The loaded state decides the badge; a failed reload keeps "cerrada".
        auto *d = new DialogoPlanillaCerrada(r, this);
        dialogo_ = d;
        // The busy count is lowered before the summary dialog, so the rebuilt detail shows behind
        // it.
        _ocupar(false);
        co_await mostrarDialogo(d);
        co_return;
    } else {
        // A close whose answer was lost reloaded the detail already.
        mostrarError(afiliados::textoFallaEscritura(r, QStringLiteral("Error al cerrar planilla")));
    }
    _ocupar(false);
}

QCoro::Task<> DetallePlanillaScreen::exportarAExcel() {
    QPointer<DetallePlanillaScreen> self(this);
    excel::Avisos avisos;
    // Every callback holds a QPointer and does nothing once the screen is gone during the save.
    avisos.esperando = [self](bool si) {
        if (self)
            self->_ocupar(si);
    };
    avisos.aviso = [self](const QString &t, int ms) {
        if (self)
            self->mostrarInfo(t, ms);
    };
    avisos.error = [self](const QString &t) {
        if (self)
            self->mostrarError(t);
    };
    avisos.exito = [self](const QString &t, int ms) {
        if (self)
            self->mostrarExito(t, ms);
    };
    excel::Opciones o;
    o.titulo = QStringLiteral("Guardar Planilla Excel");
    o.nombrePropuesto = nombreArchivoPlanilla(planilla_.semana, planilla_.coordinadorNombre);
    o.textoFallaCodificacion = QStringLiteral("Error al generar el archivo Excel");
    o.cancelarComoError = true;
    o.completarExtension = true;
    o.ofrecerCarpeta = false;
    // The export uses a copy of the detail taken now. With no detail a null Json is passed, which
    // llenarLibroPlanilla rejects with "No hay detalle cargado".
    const Json detalle = detalle_ ? *detalle_ : Json();
    excel::Constructor construir = [detalle](xlsx::Libro &libro, xlsx::Hoja *) -> QCoro::Task<void> {
        llenarLibroPlanilla(libro, detalle);
        co_return;
    };
    co_await excel::guardarExcel(this, std::move(avisos), std::move(o), std::move(construir));
}

QCoro::Task<> DetallePlanillaScreen::mostrarDialogoEntregoRecibio(int indice, QString tipo) {
    // The draw is read by its index from the current detail; a stale or out-of-range index does
    // nothing.
    const auto elegido = _sorteo(indice);
    if (!elegido)
        co_return;
    const Json sorteo = *elegido;
    QPointer<DetallePlanillaScreen> self(this);
    auto *d = new DialogoEntregoRecibio(sorteo, tipo, this);
    dialogo_ = d;
    // The amount and description are read when accepted fires, into a pair shared by the
    // connection and this coroutine, so they are available after the await.
    auto datos = std::make_shared<std::pair<double, QString>>();
    connect(d, &QDialog::accepted, this, [d, datos] { *datos = {d->monto(), d->descripcion()}; });
    const int r = co_await mostrarDialogo(d);
    if (!self || r != QDialog::Accepted)
        co_return;
    co_await ejecutarEntregoRecibio(datos->second, sorteo, tipo, datos->first);
}

std::optional<Json> DetallePlanillaScreen::_sorteo(int indice) const {
    if (!detalle_)
        return std::nullopt;
    const Json &sorteos = listaO(*detalle_, "sorteos_generales");
    // Negative, out-of-range, or non-object entries give nothing. Otherwise a copy of the draw is
    // returned, independent of later reloads.
    if (indice < 0 || size_t(indice) >= sorteos.size() || !sorteos[size_t(indice)].is_object())
        return std::nullopt;
    return sorteos[size_t(indice)];
}

void DetallePlanillaScreen::_verDetalleVendedor(const Json &fila) {
    SemanaVendedor semana;
    const auto id = fila.find("vendedor_id");
    // A missing or non-integer id becomes 0.
    semana.vendedorId = id != fila.end() && id->is_number_integer() ? id->get<qint64>() : 0;
    semana.nombre = textoO(fila, "nombre");
    semana.fechaInicio = planilla_.fechaInicio;
    semana.fechaFin = planilla_.fechaFin;
    semana.porcentajeComision = planilla_.porcentajeComision;
    semana.ahorro = _toDouble(fila, "ahorro");
    semana.sorteoInicialId = planilla_.sorteoInicialId;
    semana.sorteoFinalId = planilla_.sorteoFinalId;
    semana.esCoordinador = esFilaCoordinador(fila);
    if (semana.esCoordinador && detalle_) {
        const Json &totales = objetoO(*detalle_, "totales");
        // The salary is passed only when "totales" has the key, and only for the coordinator's
        // row.
        if (totales.contains("salario_coordinador"))
            semana.salarioCoordinador = _toDouble(totales, "salario_coordinador");
    }
    const auto genera = fila.find("genera_comision");
    // "genera_comision" is passed only when it is an integer.
    if (genera != fila.end() && genera->is_number_integer())
        semana.generaComision = genera->get<qint64>();
    // Nothing is awaited: the detail does not reload when the week closes.
    if (auto *n = navegador())
        n->apilar(semanaVendedorScreen(semana));
}

QCoro::Task<> DetallePlanillaScreen::ejecutarEntregoRecibio(QString descripcion, Json sorteo, QString tipo, double monto) {
    QPointer<DetallePlanillaScreen> self(this);
    const qint64 coordinadorId = planilla_.coordinadorId;
    // Every booking from this screen uses the origin "RESERVA".
    const QString origen = QStringLiteral("RESERVA");
    _ocupar(true);
    try {
        // Any exception from reading the draw or from the send ends in the catch below as an
        // "Error: " message.
        const qint64 sorteoId = lector::entero(sorteo, "sorteo_id");
        const QString fecha = lector::texto(sorteo, "fecha");
        const auto enviado = co_await entregoRecibio_->enviar(&DataSource::insertarAjusteRetiro, coordinadorId, sorteoId,
                                                              fecha, tipo, monto, descripcion, origen);
        if (!enviado) {
            if (self)
                _ocupar(false);
            co_return;
        }
        const Json r = *enviado;
        const auto exito = r.is_object() ? r.find("success") : r.end();
        if (exito == r.end() || !exito->is_boolean())
            throw servidor::Falla::mensaje(QStringLiteral("La respuesta no indica si tuvo éxito"));
        if (exito->get<bool>()) {
            // The detail is reloaded before the success notice, so the cash the notice mentions is
            // already current.
            co_await cargarDetalle();
            if (!self)
                co_return;
            const bool retiro = tipo == QLatin1String("RETIRO");
            ::mostrarExito(this,
                           retiro ? QStringLiteral("Entrega registrada — caja actualizada")
                                  : QStringLiteral("Recibo registrado — caja actualizada"),
                           4000, QColor(QLatin1String(retiro ? kRetiro : kDeposito)));
        } else {
            // A booking whose answer was lost reloaded the cash already.
            mostrarError(afiliados::textoFallaEscritura(r, QStringLiteral("Error al registrar")));
        }
    } catch (const std::exception &e) {
        if (self)
            mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // Every path that reaches here lowers the busy count once. The early return above lowers it on
    // its own.
    if (self)
        _ocupar(false);
}

// Opens the add dialog for the draw at `indice`.
QCoro::Task<> DetallePlanillaScreen::mostrarDialogoAjusteRetiro(int indice) { return _dialogoMovimientos(indice, true); }

// Opens the history view for the same draw, through the same path as the add dialog.
QCoro::Task<> DetallePlanillaScreen::verAjustesRetirosSorteo(int indice) { return _dialogoMovimientos(indice, false); }

QCoro::Task<> DetallePlanillaScreen::_dialogoMovimientos(int indice, bool agregar) {
    const auto elegido = _sorteo(indice);
    if (!elegido)
        co_return;
    const Json &s = *elegido;
    const auto id = s.find("sorteo_id");
    // A missing or non-integer draw id is passed as 0.
    const qint64 sorteoId = id != s.end() && id->is_number_integer() ? id->get<qint64>() : 0;
    QPointer<DetallePlanillaScreen> self(this);
    // After an unknown outcome the dialog's write reloads the detail itself.
    auto recarga = recargaDe(this, &DetallePlanillaScreen::cargarDetalle);
    QDialog *d = agregar ? Rutas::dialogoAjusteRetiro(planilla_.coordinadorId, sorteoId, textoO(s, "fecha"),
                                                      textoO(s, "hora"), textoO(s, "nombre_sorteo"),
                                                      _toDouble(s, "caja"), this, recarga)
                         : Rutas::dialogoVerAjustesRetiros(planilla_.coordinadorId, sorteoId, textoO(s, "fecha"),
                                                           textoO(s, "hora"), textoO(s, "nombre_sorteo"), this,
                                                           recarga);
    // Stored like the other dialogs in dialogo_.
    dialogo_ = d;
    // Either dialog answers Accepted when it changed the draw's cash.
    const int r = co_await mostrarDialogo(d);
    // A change reloads the detail; a cancel or rejection leaves it as it is.
    if (self && r == QDialog::Accepted)
        co_await cargarDetalle();
}
