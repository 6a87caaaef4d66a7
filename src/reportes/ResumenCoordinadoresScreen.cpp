/*
 * Shows, for the period picked in the app bar, the server's summary of coordinators split into
 * groups, one group at a time. _cargar fetches the summary into grupos_, and _redibujar rebuilds
 * the shown group on every change: a table of coordinator lines with totals, then four closing
 * cards from the group's totals. The stacked body has three pages: waiting, no data and the group.
 * cargando_ counts the loads and balance actions still pending, so the waiting page stays up until
 * all of them finish. Actions are recorded through a dialog and the Escritura in accion_, and a
 * successful one reloads the summary.
 */
#include "reportes/ResumenCoordinadoresScreen.h"

#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "reportes/DialogoHistorialAcciones.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using servidor::Json;
using namespace reportes;

namespace {

// Draw labels. The period filter's sorteoInicio and sorteoFin are 1-based positions in this list,
// so sorteo 1 reads "AM 11:00".
const QStringList kSorteos{QStringLiteral("AM 11:00"), QStringLiteral("MD 3:00"), QStringLiteral("PM 9:00")};
// Besides styling, kRojo marks an error for _snack, which compares a background against it to
// choose between the error and the success message.
const char *kVerde = "#2E7D32";
const char *kRojo = "#C62828";
const char *kMorado = "#6A1B9A";

double num(const Json &o, const char *clave) { return ahorro::_toDouble(o, clave); }

// Never fails on a missing key or a non-object: both answer a null Json, so callers can read
// nested fields without checking each level.
Json valor(const Json &o, const char *clave) {
    if (!o.is_object())
        return Json();
    const auto it = o.find(clave);
    return it == o.end() ? Json() : *it;
}

// Only a JSON string yields text. A number, a null or a missing key yields an empty QString, so a
// numeric name is shown blank.
QString texto(const Json &o, const char *clave) {
    const Json v = valor(o, clave);
    return v.is_string() ? lector::q(v.get<std::string>()) : QString();
}

// Only a JSON integer above zero counts as an id: 0, -3, 12.5 or the string "12" all answer
// nullopt, which disables the actions of that line.
std::optional<qint64> idPositivo(const Json &o, const char *clave) {
    const Json v = valor(o, clave);
    if (!v.is_number_integer() || v.get<qint64>() <= 0)
        return std::nullopt;
    return v.get<qint64>();
}

// The sign is judged on the amount after montos::aCentavos, the same conversion the cards and
// chips use, not on the raw double.
bool negativo(double v) { return montos::aCentavos(v) < 0; }

// Plain text keeps server-supplied names from being read as rich text; derecha right-aligns the
// amount columns.
QLabel *celda(const QString &t, QWidget *padre, const QString &estilo = {}, bool derecha = false) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

// Only the first ten characters are parsed as yyyy-MM-dd, so a timestamp with a time part still
// works. Anything unparseable shows "--".
QString diaMes(const QString &t) {
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM")) : QStringLiteral("--");
}

}  // namespace

namespace reportes {

// Converts the JSON value with ahorro::_toDouble and formats it with formatearMonto; the history
// dialog is also handed this function as its formatter.
QString fmtResumen(const Json &v) { return formatearMonto(ahorro::_toDouble(v)); }

// The sums are done on the integer results of montos::aCentavos and converted back once per card.
// With b=100000, n=5000, p=30000 and a=20000, the cards hold 105000, 75000, 20000 and 55000 before
// montos::deCentavos. The second and fourth cards turn red only when their sum is below zero; zero
// keeps green or teal.
QList<CardCierre> cardsCierre(const Json &totales) {
    const std::int64_t b = montos::aCentavos(num(totales, "balance_reserva"));
    const std::int64_t n = montos::aCentavos(num(totales, "acciones_neto"));
    const std::int64_t p = montos::aCentavos(num(totales, "total_planilla"));
    const std::int64_t a = montos::aCentavos(num(totales, "total_ahorros"));
    const QColor rojo(kRojo);
    return {
        {QStringLiteral("Balance Actual"), QStringLiteral("Balance + Acciones"), montos::deCentavos(b + n), QColor(0x30, 0x3F, 0x9F)},
        {QStringLiteral("Saldo Cierre de Semana"), QStringLiteral("Balance Actual − Planilla"), montos::deCentavos(b + n - p),
         b + n - p >= 0 ? QColor(kVerde) : rojo},
        {QStringLiteral("Ahorro"), QStringLiteral("Total ahorros generados"), montos::deCentavos(a), QColor(0xEF, 0x6C, 0x00)},
        {QStringLiteral("Disponible Cierre de Semana"), QStringLiteral("Saldo Cierre − Ahorro"), montos::deCentavos(b + n - p - a),
         b + n - p - a >= 0 ? QColor(0x00, 0x89, 0x7B) : rojo},
    };
}

// A null or missing fecha_inicio means the line has no dates and yields "--". Otherwise each end
// is shown as day/month, and a missing fecha_fin shows "--" only for that half.
QString fechasLinea(const Json &linea) {
    if (valor(linea, "fecha_inicio").is_null())
        return QStringLiteral("--");
    return diaMes(texto(linea, "fecha_inicio")) + QStringLiteral(" - ") + diaMes(texto(linea, "fecha_fin"));
}

}  // namespace reportes

// accion_ is handed _cargar through recargaDe; the uncertain-outcome branch of _ejecutarAccion
// relies on that reload.
ResumenCoordinadoresScreen::ResumenCoordinadoresScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    accion_ = new Escritura(this);
    accion_->recargar(recargaDe(this, &ResumenCoordinadoresScreen::_cargar));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    barra_ = new BarraAplicacion(QStringLiteral("Resumen Global Coordinadores"), this);
    periodo_ = new ControlesPeriodo(barra_, {kSorteos, 1, true, false}, this);
    // A new period changes both the title line and the query, so the title is redrawn before the
    // load starts.
    connect(periodo_, &ControlesPeriodo::cambiado, this, [this] {
        _redibujarFiltro();
        _cargar();
    });
    QToolButton *refrescar = barra_->agregarAccion(QStringLiteral("Actualizar"), QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargar(); });
    raiz->addWidget(barra_);

    pestanas_ = new QTabBar(this);
    pestanas_->setExpanding(true);
    pestanas_->setDrawBase(false);
    pestanas_->setStyleSheet(QStringLiteral("QTabBar { background: #1565C0; } QTabBar::tab { color: rgba(255,255,255,150); padding: 8px 24px; "
                                            "background: #1565C0; border: none; } QTabBar::tab:selected { color: white; font-weight: bold; "
                                            "border-bottom: 3px solid white; }"));
    // Only two tabs ever exist. Their texts start from titulos_, and _cargar replaces them with
    // the first two group names.
    pestanas_->addTab(titulos_[0]);
    pestanas_->addTab(titulos_[1]);
    pestanas_->setAccessibleName(QStringLiteral("Grupos"));
    // tabBarClicked reports -1 for a click outside any tab, and that click is ignored.
    connect(pestanas_, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            elegirGrupo(i);
    });
    raiz->addWidget(pestanas_);

    // Page order matters: _redibujar selects the pages by index, 0 for waiting, 1 for no data and
    // 2 for the group.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ev = new QVBoxLayout(espera);
    ev->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);
    auto *sinDatos = celda(QStringLiteral("Sin datos"), cuerpo_, QStringLiteral("color: #757575; font-size: 13pt;"));
    sinDatos->setObjectName(QStringLiteral("sinDatos"));
    sinDatos->setAlignment(Qt::AlignCenter);
    cuerpo_->addWidget(sinDatos);
    scroll_ = new QScrollArea(cuerpo_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    cuerpo_->addWidget(scroll_);
    raiz->addWidget(cuerpo_, 1);
    // Draws the title and the initial body before any data exists; the first load waits for
    // alMostrarPrimeraVez.
    _redibujarFiltro();
    _redibujar();
}

void ResumenCoordinadoresScreen::alMostrarPrimeraVez() {
    // The pending count restarts at zero right before the first load, which then raises it to one
    // and shows the waiting page.
    cargando_ = 0;
    _cargar();
}

// Answers -1 when there are no groups. A selection past the list falls back to 0, so with one
// group and seleccionado_ at 1 the first group is shown.
int ResumenCoordinadoresScreen::grupoMostrado() const {
    if (grupos_.isEmpty())
        return -1;
    return seleccionado_ < grupos_.size() ? seleccionado_ : 0;
}

void ResumenCoordinadoresScreen::_snack(const QString &texto, const QColor &fondo) {
    // Colour equality picks the path: kRojo goes to mostrarError, and any other background goes to
    // a 4-second success message in that colour.
    if (fondo == QColor(QLatin1String(kRojo)))
        mostrarError(texto);
    else
        ::mostrarExito(this, texto, 4000, fondo);
}

QCoro::Task<> ResumenCoordinadoresScreen::_cargar() {
    // Each call takes a ticket from carga_ and raises cargando_. If loads 1 and 2 are both pending
    // and 1 answers first, 1 is dropped, cargando_ falls from 2 to 1, and the waiting page stays
    // up until 2 answers.
    const quint64 n = ++carga_;
    ++cargando_;
    _redibujar();
    QPointer<ResumenCoordinadoresScreen> self(this);
    const Json r = co_await DataSource::obtenerResumenCoordinadores(filtro().consulta());
    // A screen destroyed during the request returns without touching any member.
    if (!self)
        co_return;
    --cargando_;
    // Of two loads, the one started last is the one shown.
    if (n != carga_) {
        _redibujar();
        co_return;
    }
    try {
        // On failure, grupos_ and the titles keep the previous load and only the error is shown.
        // On success, an absent or null "grupos" empties the list and leads to the no-data page.
        if (lector::exito(r)) {
            const Json &d = lector::datosObjeto(r);
            QList<Json> grupos;
            const auto g = d.find("grupos");
            if (g != d.end() && !g->is_null())
                for (const Json &e : lector::lista(*g))
                    grupos.append(e);
            grupos_ = grupos;
            // A selection past the groups now sent falls back to the first group.
            if (seleccionado_ >= grupos_.size())
                seleccionado_ = 0;
            // Only the first two groups name a tab, and an empty name leaves the previous title in
            // place.
            for (int i = 0; i < std::min<int>(grupos_.size(), 2); ++i) {
                const QString nombre = texto(grupos_[i], "nombre");
                if (!nombre.isEmpty())
                    titulos_[i] = nombre;
            }
        } else {
            const QString error = texto(r, "error");
            mostrarError(error.isEmpty() ? QStringLiteral("No se pudo cargar el resumen") : error);
        }
    } catch (const std::exception &e) {
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    _redibujar();
}

void ResumenCoordinadoresScreen::elegirGrupo(int indice) {
    // Any index is stored here; grupoMostrado clamps it when drawing.
    seleccionado_ = indice;
    _redibujar();
}

void ResumenCoordinadoresScreen::_redibujarFiltro() {
    const FiltroPeriodoResumen &periodo = filtro();
    QString t = QStringLiteral("Resumen Global Coordinadores");
    // The second title line exists only for an active period, which is the only case where
    // fechaInicio and fechaFin are read.
    if (periodo.activo()) {
        const QString f = QStringLiteral("dd/MM/yy");
        t += QLatin1Char('\n') + periodo.fechaInicio->toString(f) + QStringLiteral(" – ") + periodo.fechaFin->toString(f) +
             QStringLiteral("  |  ") + kSorteos[periodo.sorteoInicio - 1] + QStringLiteral(" → ") + kSorteos[periodo.sorteoFin - 1];
    }
    barra_->setTitulo(t);
}

void ResumenCoordinadoresScreen::_redibujar() {
    // Tabs appear only with two or more groups. The third group onward has no tab and cannot be
    // picked from this bar.
    pestanas_->setVisible(grupos_.size() >= 2);
    pestanas_->setTabText(0, titulos_[0]);
    pestanas_->setTabText(1, titulos_[1]);
    const int mostrado = grupoMostrado();
    // The tab is synced only when the shown group has a tab.
    if (mostrado >= 0 && mostrado < 2)
        pestanas_->setCurrentIndex(mostrado);
    // While anything is pending, the old content is left in place behind the waiting page.
    if (cargando_ > 0) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    // The old group widget is hidden at once and destroyed by deleteLater from the event loop, so
    // a click handler running inside it is not destroyed under itself.
    if (QWidget *viejo = scroll_->takeWidget()) {
        viejo->hide();
        viejo->deleteLater();
    }
    if (grupos_.isEmpty()) {
        cuerpo_->setCurrentIndex(1);
        return;
    }
    // The group is built without a parent; setWidget makes the scroll area its owner.
    scroll_->setWidget(_buildGrupo(grupos_[mostrado], nullptr));
    cuerpo_->setCurrentIndex(2);
}

QWidget *ResumenCoordinadoresScreen::_buildGrupo(const Json &grupo, QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("grupo"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 12, 16, 16);
    v->setSpacing(14);
    const QString nombre = texto(grupo, "nombre");
    if (!nombre.isEmpty()) {
        auto *cab = celda(nombre, w, QStringLiteral("font-weight: bold; font-size: 15pt; color: #1565C0;"));
        cab->setObjectName(QStringLiteral("nombreGrupo"));
        v->addWidget(cab);
    }
    v->addWidget(_buildTabla(grupo, w));
    // A missing or non-object "totales" becomes an empty object before the cards read it.
    const Json t = valor(grupo, "totales");
    v->addWidget(_buildSaldoCierre(t.is_object() ? t : Json::object(), w));
    v->addStretch();
    return w;
}

// Builds a ten-column grid in a horizontally scrolling frame: one row per entry of
// "coordinadores", then a totals row from "totales".
QWidget *ResumenCoordinadoresScreen::_buildTabla(const Json &grupo, QWidget *padre) {
    auto *marco = new QScrollArea(padre);
    marco->setObjectName(QStringLiteral("tablaCoordinadores"));
    marco->setFrameShape(QFrame::NoFrame);
    // Vertical scrolling is left to the outer scroll_. The minimum height set at the end keeps the
    // whole table visible.
    marco->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tabla = new QFrame;
    tabla->setObjectName(QStringLiteral("tabla"));
    tabla->setStyleSheet(QStringLiteral("#tabla { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *g = new QGridLayout(tabla);
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(6);
    const char *columnas[] = {"Coordinador", "Fecha", "Recibió", "Entregó", "Balance", "Saldo", "Planilla", "Ahorro", "Disponible", "Acciones"};
    // Headers 2 to 8 are the amount columns and align right like their cells.
    for (int c = 0; c < 10; ++c)
        g->addWidget(celda(QString::fromUtf8(columnas[c]), tabla, QStringLiteral("font-weight: bold; color: #616161;"), c >= 2 && c <= 8), 0, c);
    int r = 1;
    const Json lineas = valor(grupo, "coordinadores");
    // A missing or non-array "coordinadores" yields no rows, leaving just the header and the
    // totals.
    for (const Json &l : lineas.is_array() ? lineas : Json::array()) {
        auto *nombre = new QWidget(tabla);
        auto *nh = new QHBoxLayout(nombre);
        nh->setContentsMargins(0, 0, 0, 0);
        nh->addWidget(celda(texto(l, "nombre"), nombre));
        const Json estado = valor(l, "estado");
        // A null or missing estado counts as open and shows an orange "A"; any string other than
        // "abierta" shows a green "C".
        const bool abierta = estado.is_null() || (estado.is_string() && estado.get<std::string>() == "abierta");
        auto *badge = celda(abierta ? QStringLiteral("A") : QStringLiteral("C"), nombre,
                            QStringLiteral("background: %1; color: white; border-radius: 4px; padding: 0 5px; font-weight: bold;")
                                .arg(abierta ? QStringLiteral("#EF6C00") : QLatin1String(kVerde)));
        badge->setObjectName(QStringLiteral("estado"));
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        nh->addWidget(badge, 0, Qt::AlignVCenter);
        nh->addStretch();
        g->addWidget(nombre, r, 0);
        g->addWidget(celda(fechasLinea(l), tabla), r, 1);
        g->addWidget(celda(fmtResumen(valor(l, "total_depositos")), tabla, {}, true), r, 2);
        const double retiros = num(l, "total_retiros");
        // A retiros amount that is zero or negative in cents shows "--" instead of an amount.
        g->addWidget(celda(montos::aCentavos(retiros) > 0 ? fmtResumen(valor(l, "total_retiros")) : QStringLiteral("--"), tabla, {}, true), r, 3);
        g->addWidget(celda(fmtResumen(valor(l, "balance_reserva")), tabla, QStringLiteral("font-weight: bold;"), true), r, 4);
        g->addWidget(celda(fmtResumen(valor(l, "saldo_caja")), tabla, {}, true), r, 5);
        g->addWidget(celda(fmtResumen(valor(l, "total_planilla")), tabla, {}, true), r, 6);
        g->addWidget(celda(fmtResumen(valor(l, "total_ahorros")), tabla, {}, true), r, 7);
        // The disponible pill is red only below zero; zero shows green.
        const bool dispNeg = negativo(num(l, "disponible"));
        auto *disp = celda(fmtResumen(valor(l, "disponible")), tabla,
                           QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 2px 8px;")
                               .arg(QLatin1String(dispNeg ? kRojo : kVerde)),
                           true);
        disp->setObjectName(QStringLiteral("disponible"));
        disp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        g->addWidget(disp, r, 8, Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(_buildCeldaAccionesResumen(l, tabla), r, 9);
        ++r;
    }
    const Json t0 = valor(grupo, "totales");
    const Json t = t0.is_object() ? t0 : Json::object();
    // The background frame is created before the totals labels and spans all ten columns, so the
    // later labels sit on top of it.
    auto *fondo = new QFrame(tabla);
    fondo->setStyleSheet(QStringLiteral("background: #E3F2FD; border-radius: 4px;"));
    g->addWidget(fondo, r, 0, 1, 10);
    const QString neg = QStringLiteral("font-weight: bold;");
    auto *tt = celda(QStringLiteral("TOTALES"), tabla, neg);
    g->addWidget(tt, r, 0);
    // Column 1 of the totals row stays empty; the loop then fills columns 2 to 7 in the order of
    // claves.
    g->addWidget(celda(QString(), tabla), r, 1);
    const char *claves[] = {"total_depositos", "total_retiros", "balance_reserva", "saldo_caja", "total_planilla", "total_ahorros"};
    for (int i = 0; i < 6; ++i) {
        auto *c = celda(fmtResumen(valor(t, claves[i])), tabla, neg, true);
        c->setObjectName(QStringLiteral("totales_") + QLatin1String(claves[i]));
        g->addWidget(c, r, 2 + i);
    }
    auto *td = celda(fmtResumen(valor(t, "disponible")), tabla,
                     QStringLiteral("font-weight: bold; color: %1;").arg(QLatin1String(negativo(num(t, "disponible")) ? kRojo : kVerde)), true);
    td->setObjectName(QStringLiteral("totales_disponible"));
    g->addWidget(td, r, 8);
    const double netoT = num(t, "acciones_neto");
    // A zero acciones_neto total shows a grey "--" instead of an amount.
    const bool hay = montos::aCentavos(netoT) != 0;
    auto *ta = celda(hay ? fmtResumen(valor(t, "acciones_neto")) : QStringLiteral("--"), tabla,
                     QStringLiteral("font-weight: bold; color: %1;").arg(hay ? QLatin1String(kMorado) : QStringLiteral("#9E9E9E")), true);
    ta->setObjectName(QStringLiteral("totales_acciones_neto"));
    g->addWidget(ta, r, 9);
    // Stretching the row below the totals keeps the rows packed at the top.
    g->setRowStretch(r + 1, 1);
    marco->setWidget(tabla);
    marco->setWidgetResizable(true);
    // Table height plus the horizontal scroll bar's height plus 4 pixels, so the bar never covers
    // the last row.
    marco->setMinimumHeight(tabla->sizeHint().height() + marco->horizontalScrollBar()->sizeHint().height() + 4);
    return marco;
}

QWidget *ResumenCoordinadoresScreen::_buildCeldaAccionesResumen(const Json &linea, QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("celdaAcciones"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    const QString nombre = texto(linea, "nombre");
    // Actions and history name a coordinator and a payroll: a line without both has neither.
    const bool conIds = idPositivo(linea, "coordinador_id") && idPositivo(linea, "planilla_id");
    // The "+" button is always shown, but it is grey and disabled for a line without both ids.
    auto *mas = new QToolButton(w);
    mas->setText(QStringLiteral("+"));
    mas->setToolTip(QStringLiteral("Registrar acción"));
    mas->setAccessibleName(QStringLiteral("Registrar acción ") + nombre);
    mas->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1; border-radius: 12px; font-weight: bold; min-width: 24px; }")
                           .arg(conIds ? QStringLiteral("#1565C0") : QStringLiteral("#BDBDBD")));
    mas->setEnabled(conIds);
    // linea is captured by value, so the handler keeps its JSON after _redibujar discards this
    // widget and _cargar replaces grupos_.
    connect(mas, &QToolButton::clicked, this, [this, linea] { _mostrarDialogoAccion(linea); });
    h->addWidget(mas);
    const double neto = num(linea, "acciones_neto");
    // The history chip appears only when acciones_neto is non-zero in cents. It is red when
    // negative and purple when positive.
    if (montos::aCentavos(neto) != 0) {
        auto *chip = new QToolButton(w);
        chip->setObjectName(QStringLiteral("chipHistorial"));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QString color = QLatin1String(negativo(neto) ? kRojo : kMorado);
        chip->setIcon(iconos::icono(QStringLiteral("reloj"), QColor(color)));
        chip->setText(fmtResumen(valor(linea, "acciones_neto")));
        chip->setToolTip(QStringLiteral("Ver historial"));
        chip->setAccessibleName(QStringLiteral("Ver historial ") + nombre);
        chip->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 1px solid %1; border-radius: 10px; padding: 1px 6px; }").arg(color));
        chip->setEnabled(conIds);
        connect(chip, &QToolButton::clicked, this, [this, linea] { _verHistorialAcciones(linea); });
        h->addWidget(chip);
    }
    h->addStretch();
    return w;
}

// Lays the four cards of cardsCierre out two per row: card i goes to row i/2, column i%2, so the
// fourth card lands at row 1, column 1.
QWidget *ResumenCoordinadoresScreen::_buildSaldoCierre(const Json &totales, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    int i = 0;
    for (const CardCierre &c : cardsCierre(totales)) {
        auto *card = new QFrame(w);
        card->setObjectName(QStringLiteral("cardResumen"));
        card->setStyleSheet(QStringLiteral("#cardResumen { background: white; border: 2px solid %1; border-radius: 10px; }").arg(c.color.name()));
        auto *v = new QVBoxLayout(card);
        v->addWidget(celda(c.titulo, card, QStringLiteral("font-weight: bold; color: %1;").arg(c.color.name())));
        v->addWidget(celda(c.caption, card, QStringLiteral("color: #757575; font-size: 9pt;")));
        auto *m = celda(formatearMonto(c.valor), card, QStringLiteral("font-weight: bold; font-size: 15pt; color: %1;").arg(c.color.name()));
        // The amount label takes the card's title as its object name.
        m->setObjectName(c.titulo);
        v->addWidget(m);
        g->addWidget(card, i / 2, i % 2);
        ++i;
    }
    return w;
}

QCoro::Task<> ResumenCoordinadoresScreen::_mostrarDialogoAccion(Json linea) {
    const std::optional<qint64> coordinador = idPositivo(linea, "coordinador_id");
    const std::optional<qint64> planilla = idPositivo(linea, "planilla_id");
    // Returns before any dialog when either id is missing or not positive.
    if (!coordinador || !planilla)
        co_return;
    DialogoAccionSaldo::Opciones op;
    op.tipoElegible = true;
    op.titulo = QStringLiteral("Registrar Acción");
    op.nombre = texto(linea, "nombre");
    op.pistaDeposito = QStringLiteral("Ej: ingreso recibido para cubrir premios");
    op.pistaRetiro = QStringLiteral("Ej: retiro para gastos operativos");
    op.colorDeposito = kVerde;
    op.colorRetiro = kRojo;
    auto *d = new DialogoAccionSaldo(op, this);
    // Both the dialog and the screen may be gone after the await. The chosen type, amount and
    // concept are read only if both still exist and the dialog was accepted.
    QPointer<DialogoAccionSaldo> guardia(d);
    QPointer<ResumenCoordinadoresScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || !guardia || res != QDialog::Accepted)
        co_return;
    co_await _ejecutarAccion(*coordinador, *planilla, guardia->tipo(), guardia->monto(), guardia->concepto());
}

QCoro::Task<> ResumenCoordinadoresScreen::_ejecutarAccion(qint64 coordinadorId, qint64 planillaId, QString tipo, double monto,
                                                          QString concepto) {
    const qint64 registradoPor = user_.idusuario;
    // One action on the payroll's balance at a time: the table waits for it.
    accion_->clave(QStringLiteral("reportes/coordinador/%1/%2/accion").arg(coordinadorId).arg(planillaId));
    if (accion_->enCurso())
        co_return;
    // This action's own count keeps the waiting page up across the reload below, because _cargar's
    // closing redraw still sees it.
    ++cargando_;
    _redibujar();
    const auto respuesta = co_await accion_->enviar(&DataSource::registrarAccionResumenCoordinador, coordinadorId, planillaId,
                                                    tipo, monto, concepto, registradoPor);
    if (!respuesta)
        co_return;
    QPointer<ResumenCoordinadoresScreen> self(this);
    const Json &r = *respuesta;
    const bool deposito = tipo == kDeposito;
    if (servidor::exito(r)) {
        // The message waits for the reload; if the screen is destroyed meanwhile, nothing else
        // runs.
        co_await _cargar();
        if (!self)
            co_return;
        // A deposit's message goes in green as a success. A withdrawal's message goes in kRojo,
        // which _snack routes through mostrarError.
        _snack(deposito ? QStringLiteral("Depósito registrado — saldo cierre actualizado")
                        : QStringLiteral("Retiro registrado — saldo cierre actualizado"),
               QColor(QLatin1String(deposito ? kVerde : kRojo)));
    } else {
        const QString error = texto(r, "error");
        const QString t = error.isEmpty() ? QStringLiteral("Error al registrar") : error;
        if (servidor::desenlaceIncierto(r)) {
            // The summary reloads through the write, which holds until then.
            _snack(t + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto(), QColor(QLatin1String(kRojo)));
        } else {
            _snack(t, QColor(QLatin1String(kRojo)));
        }
    }
    // Releasing this action's count lets the redraw replace the waiting page with the reloaded
    // group.
    --cargando_;
    _redibujar();
}

// Opens the action history of the line, formatting amounts with fmtResumen, and reloads the
// summary only when the dialog is accepted.
QCoro::Task<> ResumenCoordinadoresScreen::_verHistorialAcciones(Json linea) {
    const std::optional<qint64> coordinador = idPositivo(linea, "coordinador_id");
    const std::optional<qint64> planilla = idPositivo(linea, "planilla_id");
    if (!coordinador || !planilla)
        co_return;
    auto *d = new DialogoHistorialAcciones(*coordinador, *planilla, texto(linea, "nombre"), fmtResumen, this);
    QPointer<ResumenCoordinadoresScreen> self(this);
    const int res = co_await mostrarDialogo(d);
    if (!self || res != QDialog::Accepted)
        co_return;
    co_await _cargar();
}
