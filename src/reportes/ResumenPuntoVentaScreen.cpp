/*
 * Shows the closing summary of one point of sale: a load fetches vendor rows, totals and four
 * point-wide figures for the period's query, stores them in members, and _redibujar rebuilds the
 * whole scroll content from those members. A three-page stack switches between spinner, empty
 * message and content, driven by the cargando_ counter that loads and writes raise and lower,
 * while carga_ numbers loads so only the newest result is stored. The window width picks table or
 * card layouts and where the actions card sits. Deposit and withdrawal buttons open a dialog, send
 * through the Escritura keyed per point of sale and then reload; a history dialog opens per vendor
 * and box opening.
 */
#include "reportes/ResumenPuntoVentaScreen.h"

#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "usuarios/DialogoAccionesPuntoVenta.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

using servidor::Json;
using namespace reportes;

namespace reportes {

// The sign is chosen from montos::aCentavos of the amount, while the digits come from
// formatearNumero of its absolute value; for -150.5 the text is "-L. " followed by
// formatearNumero(150.5). An amount of zero cents counts as positive and gets "+L. ".
QString montoConSigno(double monto) {
    const std::int64_t c = montos::aCentavos(monto);
    return (c < 0 ? QStringLiteral("-L. ") : QStringLiteral("+L. ")) + formatearNumero(std::fabs(monto));
}

// Only an amount negative in cents is written by hand, as "-L. " plus the absolute value; zero and
// positive amounts go through formatearMonto unchanged.
QString balanceVendedor(double monto) {
    return montos::aCentavos(monto) < 0 ? QStringLiteral("-L. ") + formatearNumero(std::fabs(monto)) : formatearMonto(monto);
}

// The line only joins the three given figures as text; nothing here adds them, and the third
// figure is whatever the caller passes.
QString lineaFormula(double saldoPuntoVenta, double saldoCierre, double balanceSemanal) {
    return QStringLiteral("L.") + formatearNumero(saldoPuntoVenta) + QStringLiteral(" + L.") + formatearNumero(saldoCierre) +
           QStringLiteral(" = L.") + formatearNumero(balanceSemanal);
}

}  // namespace reportes

namespace {

const char *kVerde = "#2E7D32";
const char *kRojo = "#C62828";
const char *kNaranja = "#EF6C00";

// Every amount read from a server object goes through ahorro::_toDouble by key.
double num(const Json &o, const char *clave) { return ahorro::_toDouble(o, clave); }

// Sign and zero tests compare whole cents, so they agree with how montoConSigno and
// balanceVendedor pick their signs.
bool negativo(double v) { return montos::aCentavos(v) < 0; }
bool cero(double v) { return montos::aCentavos(v) == 0; }

// A missing key or JSON null gives an empty string, which callers use to fall back to default
// messages; strings convert directly and any other value goes through lector::textoDeValor.
QString texto(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return {};
    return it->is_string() ? lector::q(it->get<std::string>()) : lector::textoDeValor(*it);
}

// Only a JSON integer counts: a missing key, null, a string or a fractional number gives nullopt,
// which disables the history button and stops an action before it is sent.
std::optional<qint64> entero(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

// Plain text format keeps a vendor name or server message from being read as rich text.
QLabel *etiqueta(const QString &t, QWidget *padre, const QString &estilo = {}, Qt::Alignment al = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(al);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

// The style uses the object name as an ID selector, so border and background apply to the frame
// and not to every child; callers reach the returned layout through f->layout() to add content
// under the optional title.
QFrame *tarjeta(QWidget *padre, const QString &titulo = {}) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("tarjeta"));
    f->setStyleSheet(QStringLiteral("#tarjeta { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(14, 12, 14, 12);
    if (!titulo.isEmpty())
        v->addWidget(etiqueta(titulo, f, QStringLiteral("font-weight: bold; font-size: 12pt; color: #1565C0;")));
    return f;
}

const Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;

// Green for a good value, otherwise the given bad color: red unless orange is passed, as the
// action figures do.
QString colorDe(bool bueno, const char *malo = kRojo) { return QLatin1String(bueno ? kVerde : malo); }

// A small box: a caption over an amount.
QWidget *cajita(QWidget *padre, const QString &caption, const QString &monto, const QString &color = QStringLiteral("#212121")) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("cajita"));
    f->setStyleSheet(QStringLiteral("#cajita { background: #F5F5F5; border-radius: 8px; }"));
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(8, 6, 8, 6);
    v->addWidget(etiqueta(caption, f, QStringLiteral("color: #757575; font-size: 9pt;")));
    auto *m = etiqueta(monto, f, QStringLiteral("font-weight: bold; color: %1;").arg(color));
    // The amount label is named after its caption, so a box can be found by its caption text.
    m->setObjectName(caption);
    v->addWidget(m);
    return f;
}

}  // namespace

// Builds the bar, the period controls and a three-page stack: index 0 the progress spinner, 1 the
// empty message, 2 the scroll area; _redibujar relies on these indices.
ResumenPuntoVentaScreen::ResumenPuntoVentaScreen(const UserModel &user, qint64 puntoVentaId, const QString &puntoVentaNombre,
                                                 QWidget *parent)
    : Pantalla(parent), user_(user), puntoVentaId_(puntoVentaId), puntoVentaNombre_(puntoVentaNombre) {
    // The write object gets _cargarResumen as its reload, so a write can refresh the summary
    // through it.
    accion_ = new Escritura(this);
    accion_->recargar(recargaDe(this, &ResumenPuntoVentaScreen::_cargarResumen));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Resumen - ") + puntoVentaNombre_, this);

    // The three draw names are handed to the period controls; any period change reloads the
    // summary through cambiado.
    periodo_ = new ControlesPeriodo(barra, {{QStringLiteral("11am"), QStringLiteral("3pm"), QStringLiteral("9pm")}, 0, false, true},
                                    this);
    connect(periodo_, &ControlesPeriodo::cambiado, this, [this] { _cargarResumen(); });
    QToolButton *refrescar = barra->agregarAccion(QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    refrescar->setToolTip(QString());
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargarResumen(); });
    raiz->addWidget(barra);

    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ev = new QVBoxLayout(espera);
    ev->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);
    cuerpo_->addWidget(_buildVacio(cuerpo_));
    scroll_ = new QScrollArea(cuerpo_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cuerpo_->addWidget(scroll_);
    raiz->addWidget(cuerpo_, 1);
    _redibujar();
}

// Coordinators, by user type or by flag, may only view; both the buttons' enabled state and
// _mostrarDialogoAccion check this.
bool ResumenPuntoVentaScreen::accionesPermitidas() const {
    return user_.tipoUsuario != QLatin1String("coordinador") && !user_.coordinador;
}

// Resetting the counter to zero before the first load lets that load's own increment and decrement
// bring it back to zero, so the spinner page leaves once data arrives.
void ResumenPuntoVentaScreen::alMostrarPrimeraVez() {
    cargando_ = 0;
    _cargarResumen();
}

// Width 700 or more selects the table form of the closing table; width minus the 32 px of side
// margins at 600 or more puts the actions card in the summary row. At 650 px the table becomes
// cards but the summary row stays. Content is rebuilt only when one of these flags flips, not on
// every resize.
void ResumenPuntoVentaScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    const bool ancha = e->size().width() >= 700;
    const bool enFila = e->size().width() - 32 >= 600;
    if (ancha != ancha_ || enFila != resumenEnFila_) {
        ancha_ = ancha;
        resumenEnFila_ = enFila;
        _redibujar();
    }
}

void ResumenPuntoVentaScreen::_mostrarError(const QString &texto) { mostrarError(texto); }

QCoro::Task<> ResumenPuntoVentaScreen::_cargarResumen() {
    // carga_ numbers this load and cargando_ counts loads and writes in flight; the redraw shows
    // the spinner while cargando_ is above zero.
    const quint64 n = ++carga_;
    ++cargando_;
    _redibujar();
    // The screen can be destroyed while the request awaits; the guard stops any member access
    // after that.
    QPointer<ResumenPuntoVentaScreen> self(this);
    const Json r = co_await DataSource::obtenerResumenPuntoVenta(puntoVentaId_, filtro().consulta());
    if (!self)
        co_return;
    // The count drops before the staleness test, so a superseded load still releases its share of
    // the spinner even though its data is thrown away.
    --cargando_;
    // Of two loads, the one started last is the one shown.
    if (n != carga_) {
        _redibujar();
        co_return;
    }
    try {
        if (lector::exito(r)) {
            // Rows and totals are parsed into locals and stored only after parsing finishes, so an
            // exception from the reader leaves the previous figures in place. A null or missing
            // vendedores gives an empty list and so the empty page; a non-object totales becomes
            // an empty object.
            const Json &d = lector::datosObjeto(r);
            QList<Json> filas;
            const auto v = d.find("vendedores");
            if (v != d.end() && !v->is_null())
                for (const Json &f : lector::lista(*v))
                    filas.append(lector::objeto(f));
            const auto t = d.find("totales");
            Json totales = t != d.end() && t->is_object() ? *t : Json::object();
            vendedores_ = filas;
            totales_ = std::move(totales);
            saldoPuntoVenta_ = num(d, "saldo_punto_venta");
            totalAhorros_ = num(d, "total_ahorros");
            accionesPv_ = num(d, "acciones_pv");
            balanceSemanal_ = num(d, "balance_semanal");
        } else {
            // On a failed response the stored figures are kept and only a message shows; an empty
            // or missing error text becomes "Error desconocido".
            const QString error = texto(r, "error");
            _mostrarError(error.isEmpty() ? QStringLiteral("Error desconocido") : error);
        }
    } catch (const std::exception &e) {
        _mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // The redraw runs after success, failure and exception alike, so a finished load leaves the
    // spinner page unless another load or write is still counted.
    _redibujar();
}

void ResumenPuntoVentaScreen::_redibujar() {
    // While anything is in flight only the page switches; the old content stays built underneath.
    if (cargando_ > 0) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    // Old content is hidden at once and deleted later through the event loop, so a widget whose
    // signal led here is not destroyed while that signal runs.
    if (QWidget *viejo = scroll_->takeWidget()) {
        viejo->hide();
        viejo->deleteLater();
    }
    // With no vendor rows the empty page shows even if totals were received.
    if (vendedores_.isEmpty()) {
        cuerpo_->setCurrentIndex(1);
        return;
    }
    // Content is rebuilt from the stored members every time; the flags ancha_ and resumenEnFila_
    // decide which variants are built.
    auto *contenido = new QWidget;
    auto *fuera = new QHBoxLayout(contenido);
    fuera->setContentsMargins(16, 12, 16, 16);
    auto *col = new QVBoxLayout;
    col->setSpacing(14);
    fuera->addLayout(col);
    col->addWidget(_buildTitulo(contenido));
    col->addWidget(_buildTablaUno(contenido));
    col->addWidget(_buildTablaDos(contenido));
    col->addWidget(_buildResumenFinal(contenido));
    col->addStretch();
    scroll_->setWidget(contenido);
    cuerpo_->setCurrentIndex(2);
}

QWidget *ResumenPuntoVentaScreen::_buildVacio(QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->addStretch();
    auto *ic = new QLabel(w);
    ic->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 64, QColor(0xBD, 0xBD, 0xBD)));
    v->addWidget(ic, 0, Qt::AlignHCenter);
    v->addWidget(etiqueta(QStringLiteral("No hay vendedores independientes"), w,
                          QStringLiteral("font-size: 13pt; color: #616161;"), Qt::AlignCenter));
    v->addWidget(etiqueta(QStringLiteral("con caja activa en este punto de venta"), w, QStringLiteral("color: #9E9E9E;"),
                          Qt::AlignCenter));
    v->addStretch();
    return w;
}

QWidget *ResumenPuntoVentaScreen::_buildTitulo(QWidget *padre) {
    auto *f = tarjeta(padre);
    auto *h = new QHBoxLayout;
    auto *v = new QVBoxLayout;
    v->addWidget(etiqueta(QStringLiteral("Cuadros de Cierre"), f, QStringLiteral("font-weight: bold; font-size: 15pt;")));
    v->addWidget(etiqueta(puntoVentaNombre_, f, QStringLiteral("color: #616161;")));
    h->addLayout(v, 1);
    const QString dmy = QStringLiteral("dd/MM/yyyy");
    // With the period filter active the title shows its start and end days in blue; otherwise
    // today's date from reloj::hoy in grey.
    QLabel *fecha = filtro().activo()
                        ? etiqueta(filtro().fechaInicio->toString(dmy) + QStringLiteral(" — ") + filtro().fechaFin->toString(dmy), f,
                                   QStringLiteral("font-weight: bold; color: #1565C0;"))
                        : etiqueta(reloj::hoy().toString(dmy), f, QStringLiteral("color: #757575;"));
    fecha->setObjectName(QStringLiteral("fechaResumen"));
    h->addWidget(fecha);
    qobject_cast<QVBoxLayout *>(f->layout())->addLayout(h);
    return f;
}

QWidget *ResumenPuntoVentaScreen::_buildTablaUno(QWidget *padre) {
    auto *f = tarjeta(padre, QStringLiteral("Planilla y Ahorro"));
    f->setObjectName(QStringLiteral("tarjeta"));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(12);
    const QString cab = QStringLiteral("font-weight: bold; color: #616161;");
    g->addWidget(etiqueta(QStringLiteral("Usuario"), f, cab), 0, 0);
    g->addWidget(etiqueta(QStringLiteral("Planilla"), f, cab, kDerecha), 0, 1);
    g->addWidget(etiqueta(QStringLiteral("Ahorro"), f, cab, kDerecha), 0, 2);
    int r = 1;
    // Row 0 holds the headers, so vendor i lands on grid row i + 1 and the totals row follows the
    // last vendor.
    for (const Json &v : vendedores_) {
        g->addWidget(etiqueta(texto(v, "usuario"), f), r, 0);
        g->addWidget(etiqueta(formatearMonto(num(v, "planilla")), f, {}, kDerecha), r, 1);
        g->addWidget(etiqueta(formatearMonto(num(v, "ahorro")), f, {}, kDerecha), r, 2);
        ++r;
    }
    const QString neg = QStringLiteral("font-weight: bold;");
    // The totals row reads the server's totales object; it is not summed from the rows shown.
    g->addWidget(etiqueta(QStringLiteral("TOTALES"), f, neg), r, 0);
    auto *tp = etiqueta(formatearMonto(num(totales_, "planilla")), f, neg, kDerecha);
    tp->setObjectName(QStringLiteral("totalPlanilla"));
    g->addWidget(tp, r, 1);
    auto *ta = etiqueta(formatearMonto(num(totales_, "ahorro")), f, neg, kDerecha);
    ta->setObjectName(QStringLiteral("totalAhorro"));
    g->addWidget(ta, r, 2);
    for (int c = 0; c < 3; ++c)
        g->setColumnStretch(c, 1);
    qobject_cast<QVBoxLayout *>(f->layout())->addLayout(g);
    return f;
}

QWidget *ResumenPuntoVentaScreen::_buildTablaDos(QWidget *padre) {
    return ancha_ ? _buildTablaDosDesktop(padre) : _buildTablaDosCards(padre);
}

// conTooltip selects the compact form for the wide table, a colored +, − or ⊘ glyph with a
// tooltip, against labeled colored buttons for cards. When accionesPermitidas is false the buttons
// still show, grey, marked ⊘ and disabled.
QWidget *ResumenPuntoVentaScreen::_buildCeldaAccionesPV(const Json &fila, QWidget *padre, bool conTooltip) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("celdaAcciones"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    const QString nombre = texto(fila, "usuario");
    const bool permitido = accionesPermitidas();
    auto boton = [&](const QString &tipo) {
        const bool deposito = tipo == kDeposito;
        auto *b = new QToolButton(w);
        const QString tip = deposito ? QStringLiteral("Registrar Depósito") : QStringLiteral("Registrar Retiro");
        if (conTooltip) {
            b->setText(permitido ? (deposito ? QStringLiteral("+") : QStringLiteral("−")) : QStringLiteral("⊘"));
            b->setToolTip(tip);
            b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; font-size: 14pt; }")
                                 .arg(permitido ? QLatin1String(deposito ? kVerde : kNaranja) : QStringLiteral("#9E9E9E")));
        } else {
            b->setText((permitido ? QString() : QStringLiteral("⊘ ")) + (deposito ? QStringLiteral("Depósito") : QStringLiteral("Retiro")));
            b->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1; border-radius: 6px; padding: 4px 10px; }")
                                 .arg(permitido ? QLatin1String(deposito ? kVerde : kNaranja) : QStringLiteral("#BDBDBD")));
        }
        b->setAccessibleName(tip + QStringLiteral(" ") + nombre);
        b->setEnabled(permitido);
        // fila is captured by value, so the handler keeps its own copy of the row after a redraw
        // deletes this widget and replaces the stored rows.
        connect(b, &QToolButton::clicked, this, [this, tipo, fila] { _mostrarDialogoAccion(tipo, fila); });
        h->addWidget(b);
    };
    boton(kDeposito);
    boton(kRetiro);
    // The history button appears only when the vendor's acciones_pv is non-zero in cents; its text
    // is the signed net, orange when negative and green otherwise.
    const double neto = num(fila, "acciones_pv");
    if (!cero(neto)) {
        auto *hist = new QToolButton(w);
        hist->setObjectName(QStringLiteral("historialAcciones"));
        hist->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QString color = QLatin1String(negativo(neto) ? kNaranja : kVerde);
        hist->setIcon(iconos::icono(QStringLiteral("reloj"), QColor(color)));
        hist->setText(montoConSigno(neto));
        hist->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(color));
        hist->setAccessibleName(QStringLiteral("Ver historial de acciones ") + nombre);
        if (conTooltip)
            hist->setToolTip(QStringLiteral("Ver historial de acciones"));
        // The history lists by vendor and box opening: without both it has nothing to ask for.
        hist->setEnabled(entero(fila, "usuario_id") && entero(fila, "id_apertura"));
        connect(hist, &QToolButton::clicked, this, [this, fila] { _verHistorialAcciones(fila); });
        h->addWidget(hist);
    }
    return w;
}

QWidget *ResumenPuntoVentaScreen::_buildTablaDosDesktop(QWidget *padre) {
    auto *f = tarjeta(padre, QStringLiteral("Cuadro de Cierre"));
    f->setObjectName(QStringLiteral("tarjeta"));
    f->setProperty("forma", QStringLiteral("tabla"));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(12);
    const QString cab = QStringLiteral("font-weight: bold; color: #616161;");
    // Six columns; the first header is left-aligned and the rest right-aligned to sit over their
    // amounts.
    const char *columnas[] = {"Usuario", "Entregado", "Recibido", "Saldo Cierre", "Balance", "Acciones PV"};
    for (int c = 0; c < 6; ++c)
        g->addWidget(etiqueta(QString::fromUtf8(columnas[c]), f, cab, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : kDerecha), 0, c);
    int r = 1;
    for (const Json &v : vendedores_) {
        g->addWidget(etiqueta(texto(v, "usuario"), f), r, 0);
        g->addWidget(etiqueta(formatearMonto(num(v, "total_entregado")), f, {}, kDerecha), r, 1);
        g->addWidget(etiqueta(formatearMonto(num(v, "recibido")), f, {}, kDerecha), r, 2);
        g->addWidget(etiqueta(formatearMonto(num(v, "saldo_cierre")), f, {}, kDerecha), r, 3);
        // Vendor balances use balanceVendedor, so a negative one reads "-L. " with the absolute
        // value in red, and zero or positive reads in green.
        const double b = num(v, "balance");
        auto *bl = etiqueta(balanceVendedor(b), f, QStringLiteral("color: %1;").arg(colorDe(!negativo(b))), kDerecha);
        bl->setObjectName(QStringLiteral("balanceVendedor"));
        g->addWidget(bl, r, 4);
        g->addWidget(_buildCeldaAccionesPV(v, f, true), r, 5);
        ++r;
    }
    const QString neg = QStringLiteral("font-weight: bold;");
    g->addWidget(etiqueta(QStringLiteral("TOTALES"), f, neg), r, 0);
    g->addWidget(etiqueta(formatearMonto(num(totales_, "total_entregado")), f, neg, kDerecha), r, 1);
    g->addWidget(etiqueta(formatearMonto(num(totales_, "recibido")), f, neg, kDerecha), r, 2);
    g->addWidget(etiqueta(formatearMonto(num(totales_, "saldo_cierre")), f, neg, kDerecha), r, 3);
    // The totals balance goes through formatearMonto directly rather than balanceVendedor, colored
    // by the same cents test.
    const double tb = num(totales_, "balance");
    auto *tbl = etiqueta(formatearMonto(tb), f, QStringLiteral("font-weight: bold; color: %1;").arg(colorDe(!negativo(tb))), kDerecha);
    tbl->setObjectName(QStringLiteral("balanceTotales"));
    g->addWidget(tbl, r, 4);
    // A net of actions that is zero in cents shows "--"; otherwise the signed amount, orange when
    // negative.
    auto *ta = etiqueta(cero(accionesPv_) ? QStringLiteral("--") : montoConSigno(accionesPv_), f,
                        QStringLiteral("font-weight: bold; color: %1;").arg(colorDe(!negativo(accionesPv_), kNaranja)), kDerecha);
    ta->setObjectName(QStringLiteral("accionesTotales"));
    g->addWidget(ta, r, 5);
    // The name column weighs 3 and the four amount columns 2; the actions column gets no stretch
    // and keeps its natural width.
    g->setColumnStretch(0, 3);
    for (int c = 1; c < 5; ++c)
        g->setColumnStretch(c, 2);
    qobject_cast<QVBoxLayout *>(f->layout())->addLayout(g);
    return f;
}

QWidget *ResumenPuntoVentaScreen::_buildTablaDosCards(QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setProperty("forma", QStringLiteral("tarjetas"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(etiqueta(QStringLiteral("Cuadro de Cierre"), w, QStringLiteral("font-weight: bold; font-size: 12pt; color: #1565C0;")));
    // Builds the same 2×2 grid of boxes for a vendor row or for the totals, from whichever object
    // it is given: Entregado and Recibido on top, Saldo Cierre and Balance below, the balance
    // colored by sign.
    auto cuatro = [](QWidget *p, const Json &o) {
        auto *g = new QGridLayout;
        g->addWidget(cajita(p, QStringLiteral("Entregado"), formatearMonto(num(o, "total_entregado"))), 0, 0);
        g->addWidget(cajita(p, QStringLiteral("Recibido"), formatearMonto(num(o, "recibido"))), 0, 1);
        g->addWidget(cajita(p, QStringLiteral("Saldo Cierre"), formatearMonto(num(o, "saldo_cierre"))), 1, 0);
        const double b = num(o, "balance");
        g->addWidget(cajita(p, QStringLiteral("Balance"), formatearMonto(b), colorDe(!negativo(b))), 1, 1);
        return g;
    };
    // Each vendor gets its own card titled by name, tagged with a vendedor property, holding the
    // four boxes and the labeled action buttons.
    for (const Json &fila : vendedores_) {
        auto *c = tarjeta(w, texto(fila, "usuario"));
        c->setProperty("vendedor", texto(fila, "usuario"));
        auto *cv = qobject_cast<QVBoxLayout *>(c->layout());
        cv->addLayout(cuatro(c, fila));
        cv->addWidget(_buildCeldaAccionesPV(fila, c, false));
        v->addWidget(c);
    }
    auto *t = tarjeta(w, QStringLiteral("TOTALES"));
    qobject_cast<QVBoxLayout *>(t->layout())->addLayout(cuatro(t, totales_));
    v->addWidget(t);
    v->addWidget(_buildResumenCompacto(w));
    return w;
}

// Boxes fill a two-column grid at row i/2, column i%2. Acciones PV is added only when non-zero in
// cents, which moves Balance Semanal: with three boxes it sits at row 1 column 0, with four at row
// 1 column 1.
QWidget *ResumenPuntoVentaScreen::_buildResumenCompacto(QWidget *padre) {
    auto *f = tarjeta(padre, QStringLiteral("Resumen del Punto de Venta"));
    auto *cv = qobject_cast<QVBoxLayout *>(f->layout());
    auto *g = new QGridLayout;
    QList<QWidget *> cajas{cajita(f, QStringLiteral("Saldo PV"), formatearMonto(saldoPuntoVenta_)),
                           cajita(f, QStringLiteral("Total Ahorros"), formatearMonto(totalAhorros_))};
    if (!cero(accionesPv_))
        cajas << cajita(f, QStringLiteral("Acciones PV"), formatearMonto(accionesPv_), colorDe(!negativo(accionesPv_), kNaranja));
    cajas << cajita(f, QStringLiteral("Balance Semanal"), formatearMonto(balanceSemanal_), colorDe(!negativo(balanceSemanal_)));
    for (int i = 0; i < cajas.size(); ++i)
        g->addWidget(cajas[i], i / 2, i % 2);
    cv->addLayout(g);
    // The formula takes Saldo Cierre from the totals, beside the stored point balance and weekly
    // balance.
    auto *formula = etiqueta(lineaFormula(saldoPuntoVenta_, num(totales_, "saldo_cierre"), balanceSemanal_), f);
    formula->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cv->addWidget(formula);
    // The closing band is green for a weekly balance that is zero or positive in cents and red
    // when negative.
    auto *banda = etiqueta(QStringLiteral("BALANCE SEMANAL  ") + formatearMonto(balanceSemanal_), f,
                           QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 6px; padding: 8px;")
                               .arg(colorDe(!negativo(balanceSemanal_))));
    cv->addWidget(banda);
    return f;
}

// Saldo Punto de Venta and Total Ahorros always fill the first row; Acciones PV only appears when
// non-zero in cents.
QWidget *ResumenPuntoVentaScreen::_buildResumenFinal(QWidget *padre) {
    auto *f = tarjeta(padre, QStringLiteral("Resumen del Punto de Venta"));
    f->setObjectName(QStringLiteral("tarjeta"));
    auto *cv = qobject_cast<QVBoxLayout *>(f->layout());
    auto card = [&](const QString &caption, const QString &monto, const QString &color, const QString &nombre) {
        auto *c = new QFrame(f);
        c->setObjectName(QStringLiteral("cardResumen"));
        c->setStyleSheet(QStringLiteral("#cardResumen { background: #F5F5F5; border-radius: 8px; }"));
        auto *v = new QVBoxLayout(c);
        v->addWidget(etiqueta(caption, c, QStringLiteral("color: #757575;")));
        auto *m = etiqueta(monto, c, QStringLiteral("font-weight: bold; font-size: 13pt; color: %1;").arg(color));
        m->setObjectName(nombre);
        v->addWidget(m);
        return c;
    };
    auto *g = new QGridLayout;
    g->addWidget(card(QStringLiteral("Saldo Punto de Venta"), formatearMonto(saldoPuntoVenta_), QStringLiteral("#212121"),
                      QStringLiteral("saldoPuntoVenta")),
                 0, 0);
    g->addWidget(card(QStringLiteral("Total Ahorros"), formatearMonto(totalAhorros_), QStringLiteral("#212121"),
                      QStringLiteral("totalAhorros")),
                 0, 1);
    if (!cero(accionesPv_)) {
        const bool pos = !negativo(accionesPv_);
        // The sign prefix is chosen by the cents test and placed before formatearMonto of the raw
        // amount.
        QWidget *a = card(QStringLiteral("Acciones PV"), (pos ? QStringLiteral("+ ") : QStringLiteral("− ")) + formatearMonto(accionesPv_),
                          colorDe(pos, kNaranja), QStringLiteral("accionesPv"));
        // With room for a row the actions card becomes a third column; otherwise it spans both
        // columns of a second row.
        if (resumenEnFila_)
            g->addWidget(a, 0, 2);
        else
            g->addWidget(a, 1, 0, 1, 2);
    }
    cv->addLayout(g);
    auto *formula = etiqueta(lineaFormula(saldoPuntoVenta_, num(totales_, "saldo_cierre"), balanceSemanal_), f);
    formula->setObjectName(QStringLiteral("formula"));
    formula->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cv->addWidget(formula);
    auto *banda = new QFrame(f);
    banda->setObjectName(QStringLiteral("bandaBalance"));
    // The band takes green or red from the weekly balance's sign in cents; the QLabel rule turns
    // all its texts white.
    banda->setStyleSheet(QStringLiteral("#bandaBalance { background: %1; border-radius: 8px; } QLabel { color: white; }")
                             .arg(colorDe(!negativo(balanceSemanal_))));
    auto *bh = new QHBoxLayout(banda);
    auto *bv = new QVBoxLayout;
    bv->addWidget(etiqueta(QStringLiteral("BALANCE SEMANAL"), banda, QStringLiteral("font-weight: bold;")));
    bv->addWidget(etiqueta(QStringLiteral("Saldo PV + Saldo Cierre"), banda, QStringLiteral("font-size: 9pt;")));
    bh->addLayout(bv, 1);
    auto *bm = etiqueta(formatearMonto(balanceSemanal_), banda, QStringLiteral("font-weight: bold; font-size: 15pt;"));
    bm->setObjectName(QStringLiteral("balanceSemanal"));
    bh->addWidget(bm);
    cv->addWidget(banda);
    return f;
}

QCoro::Task<> ResumenPuntoVentaScreen::_mostrarDialogoAccion(QString tipo, Json fila) {
    // Checked again here because a call can reach this method without going through a button's
    // enabled state.
    if (!accionesPermitidas())
        co_return;
    // The options carry the type, the vendor name as shown, a hint for each type and the
    // withdrawal color; filtrarMonto is passed on to the dialog.
    DialogoAccionSaldo::Opciones op;
    op.tipo = tipo;
    op.filtrarMonto = true;
    op.nombre = texto(fila, "usuario");
    op.pistaDeposito = QStringLiteral("Ej: abono extra del coordinador");
    op.pistaRetiro = QStringLiteral("Ej: descuento por error");
    op.colorRetiro = kNaranja;
    auto *d = new DialogoAccionSaldo(op, this);
    // Both the dialog and the screen are guarded across the modal wait; amount and concept are
    // read from the dialog only if both survive and it closed accepted.
    QPointer<DialogoAccionSaldo> guardia(d);
    QPointer<ResumenPuntoVentaScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || !guardia || res != QDialog::Accepted)
        co_return;
    co_await _ejecutarAccion(guardia->concepto(), tipo, fila, guardia->monto());
}

QCoro::Task<> ResumenPuntoVentaScreen::_ejecutarAccion(QString concepto, QString tipo, Json fila, double monto) {
    // The vendor must have an integer usuario_id; without one a composed error shows and nothing
    // is sent.
    const std::optional<qint64> vendedor = entero(fila, "usuario_id");
    if (!vendedor) {
        _mostrarError(QStringLiteral("Error: ") + servidor::Falla::mensaje(QStringLiteral("la fila no tiene \"usuario_id\"")).texto());
        co_return;
    }
    const qint64 puntoVenta = puntoVentaId_;
    const qint64 vendedorId = *vendedor;
    const qint64 registradoPor = user_.idusuario;
    // One action on the point's balances at a time: the table waits for it.
    accion_->clave(QStringLiteral("reportes/puntoVenta/%1/accion").arg(puntoVenta));
    // While a write under this key is running, a second request returns with no message, so a
    // double click sends a single action.
    if (accion_->enCurso())
        co_return;
    // The raised counter keeps the spinner up through the write and the reload that follows,
    // because _cargarResumen's own redraw still sees cargando_ above zero; the decrement at the
    // end returns to the content.
    ++cargando_;
    _redibujar();
    const auto respuesta =
        co_await accion_->enviar(&DataSource::registrarAccionPuntoVenta, puntoVenta, vendedorId, tipo, monto, concepto, registradoPor);
    if (!respuesta)
        co_return;
    QPointer<ResumenPuntoVentaScreen> self(this);
    const Json &r = *respuesta;
    const bool deposito = tipo == kDeposito;
    const auto s = r.find("success");
    // Success needs a boolean true in "success"; the summary reloads before the message so it
    // appears over fresh figures, and a missing message falls back to a default per type, shown in
    // green or orange.
    if (s != r.end() && s->is_boolean() && s->get<bool>()) {
        co_await _cargarResumen();
        if (!self)
            co_return;
        QString m = texto(r, "message");
        if (m.isEmpty())
            m = deposito ? QStringLiteral("Depósito registrado") : QStringLiteral("Retiro registrado");
        ::mostrarExito(this, m, 4000, QColor(QLatin1String(deposito ? colores::verde : colores::naranja)));
    } else if (s != r.end() && s->is_boolean()) {
        // A boolean false is a server refusal, shown with its error text or "Error al registrar",
        // plus an uncertainty notice when servidor::desenlaceIncierto judges the outcome unknown.
        const QString error = texto(r, "error");
        const QString t = error.isEmpty() ? QStringLiteral("Error al registrar") : error;
        if (servidor::desenlaceIncierto(r)) {
            // The summary reloads through the write, which holds until then.
            _mostrarError(t + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        } else {
            _mostrarError(t);
        }
    } else {
        // Any answer without a boolean "success" is reported as malformed.
        _mostrarError(QStringLiteral("Error: ") + servidor::Falla::mensaje(QStringLiteral("respuesta sin \"success\"")).texto());
    }
    --cargando_;
    _redibujar();
}

QCoro::Task<> ResumenPuntoVentaScreen::_verHistorialAcciones(Json fila) {
    // Follows the history button's enabled rule: without both integer ids no dialog opens. The
    // summary reloads only if the dialog closes accepted.
    const std::optional<qint64> usuarioId = entero(fila, "usuario_id");
    const std::optional<qint64> apertura = entero(fila, "id_apertura");
    if (!usuarioId || !apertura)
        co_return;
    auto *d = new DialogoAccionesPuntoVenta(*usuarioId, *apertura, texto(fila, "usuario"), this);
    QPointer<ResumenPuntoVentaScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || res != QDialog::Accepted)
        co_return;
    co_await _cargarResumen();
}
