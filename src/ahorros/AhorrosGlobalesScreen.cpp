/*
 * Loads every vendor's savings record of one year, filters them by coordinator and vendor text,
 * groups the survivors by coordinator and shows them under the year's bank totals, with a
 * per-group button that delivers that coordinator's savings. The constructor builds every widget
 * once, and _actualizar redraws from the state alone: ahorros_, totales_, anio_, cargando_ and the
 * two search strings. cargarAhorros brackets each request with cargando_ and drops any reply that
 * a later request has overtaken, using the counter carga_. A delivery goes from entregarAhorros,
 * which builds the confirmation dialog, to _enviarEntrega, which sends it and then reloads.
 */
#include "ahorros/AhorrosGlobalesScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "ahorros/DataSourceAhorros.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "widgets/Escritura.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

using servidor::Json;
using namespace ahorros;

namespace ahorros {

namespace {

// An empty search matches every record, even one with no name; otherwise a missing name never
// matches, and both sides are lower-cased, so "ana" matches "Mariana".
bool contiene(const std::optional<QString> &nombre, const QString &busqueda) {
    if (busqueda.isEmpty())
        return true;
    return nombre && nombre->toLower().contains(busqueda.toLower());
}

// Each figure goes through montos::aCentavos into an integer accumulator, and only the final total
// comes back through montos::deCentavos; an empty list gives deCentavos(0).
template<typename F>
double suma(const QList<AhorroVendedor> &l, F campo) {
    std::int64_t c = 0;
    for (const AhorroVendedor &a : l)
        c += montos::aCentavos(campo(a));
    return montos::deCentavos(c);
}

}  // namespace

// Keeps the input order, and a record must pass both searches; with both strings empty the result
// is a copy of every record.
QList<AhorroVendedor> filtrarAhorros(const QList<AhorroVendedor> &ahorros, const QString &coordinador,
                                     const QString &vendedor) {
    QList<AhorroVendedor> out;
    for (const AhorroVendedor &a : ahorros)
        if (contiene(a.coordinadorNombre, coordinador) && contiene(a.vendedorNombre, vendedor))
            out.append(a);
    return out;
}

// The three totals cover only the records in this group, and the group holds only records that
// passed the searches, so they can differ from the server's bank totals shown above.
double GrupoAhorros::ahorrado() const { return suma(registros, [](const auto &a) { return a.totalAhorrado; }); }
double GrupoAhorros::retirado() const { return suma(registros, [](const auto &a) { return a.montoRetirado; }); }
double GrupoAhorros::disponible() const { return suma(registros, [](const auto &a) { return a.saldoDisponible; }); }

// The singular form is used only for exactly one record; zero gives "0 vendedores".
QString GrupoAhorros::resumen() const {
    const int n = static_cast<int>(registros.size());
    return QString::number(n) + (n == 1 ? QStringLiteral(" vendedor") : QStringLiteral(" vendedores")) +
           QStringLiteral(" • Disponible: ") + formatCurrency(disponible());
}

// Groups are keyed by coordinadorId, not by name, so every record with the same id lands in one
// group whatever name it carries. The group keeps the name of its first record, or "Sin
// coordinador" when that record has none. Each record costs a linear search over the groups found
// so far.
QList<GrupoAhorros> agruparAhorros(const QList<AhorroVendedor> &ahorros) {
    QList<GrupoAhorros> grupos;
    for (const AhorroVendedor &a : ahorros) {
        auto it = std::find_if(grupos.begin(), grupos.end(), [&](const GrupoAhorros &g) { return g.coordinadorId == a.coordinadorId; });
        if (it == grupos.end()) {
            GrupoAhorros g;
            g.coordinadorId = a.coordinadorId;
            g.nombre = a.coordinadorNombre.value_or(QStringLiteral("Sin coordinador"));
            grupos.append(g);
            // The group just appended is the last element; the iterator is taken again after
            // append, since end() pointed past the old last element.
            it = grupos.end() - 1;
        }
        it->registros.append(a);
    }
    return grupos;
}

}  // namespace ahorros

namespace {

// Returns the amount label and hands back the new column through col; the caller adds
// col->parentWidget(), the container created here, to its row. The amount label takes the caption
// as its object name, so it can be looked up by it.
QLabel *miniTotal(QWidget *padre, QVBoxLayout *&col, const QString &etiqueta, const QString &color, double monto) {
    auto *w = new QWidget(padre);
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(etiqueta, w);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    auto *m = new QLabel(formatCurrency(monto), w);
    m->setTextFormat(Qt::PlainText);
    m->setObjectName(etiqueta);
    m->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color));
    col->addWidget(l);
    col->addWidget(m);
    return m;
}

// The avatar shows the name's first letter upper-cased, or "V" when the name is missing or empty,
// while the name label falls back to "Sin nombre".
QWidget *filaAhorro(const AhorroVendedor &a, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(8, 6, 8, 6);
    const QString nombre = a.vendedorNombre.value_or(QString());
    auto *av = new QLabel(nombre.isEmpty() ? QStringLiteral("V") : nombre.left(1).toUpper(), w);
    av->setTextFormat(Qt::PlainText);
    av->setFixedSize(34, 34);
    av->setAlignment(Qt::AlignCenter);
    av->setStyleSheet(QStringLiteral("background: #FFE0B2; color: #E65100; border-radius: 17px; font-weight: bold;"));
    h->addWidget(av);
    auto *col = new QVBoxLayout;
    auto *n = new QLabel(a.vendedorNombre.value_or(QStringLiteral("Sin nombre")), w);
    n->setTextFormat(Qt::PlainText);
    n->setObjectName(QStringLiteral("vendedor"));
    n->setStyleSheet(QStringLiteral("font-weight: bold;"));
    col->addWidget(n);
    auto *s = new QLabel(QStringLiteral("Ahorro semanal: ") + formatCurrency(a.montoSemanal.value_or(0)), w);
    s->setTextFormat(Qt::PlainText);
    s->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(s);
    h->addLayout(col, 1);
    // Captures w and h by reference, so every chip lands on this row in the order it is called.
    auto chip = [&](const QString &t, const char *fondo, const char *color, const char *nombreObjeto) {
        auto *c = new QLabel(t, w);
        c->setTextFormat(Qt::PlainText);
        c->setObjectName(QString::fromLatin1(nombreObjeto));
        c->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 8px; font-weight: bold;")
                             .arg(QLatin1String(fondo), QLatin1String(color)));
        h->addWidget(c);
    };
    chip(QStringLiteral("+ ") + formatCurrency(a.totalAhorrado), "#E8F5E9", "#2E7D32", "chipAhorrado");
    // The red chip appears only when montos::aCentavos of the withdrawn amount is positive, so a
    // zero or negative withdrawal shows only the green one.
    if (montos::aCentavos(a.montoRetirado) > 0)
        chip(QStringLiteral("- ") + formatCurrency(a.montoRetirado), "#FFEBEE", "#C62828", "chipRetirado");
    auto *d = new QLabel(QStringLiteral("Disponible: ") + formatCurrency(a.saldoDisponible), w);
    d->setTextFormat(Qt::PlainText);
    d->setStyleSheet(QStringLiteral("color: #1565C0; font-weight: bold;"));
    h->addWidget(d);
    return w;
}

}  // namespace

// anio_ is set in the initializer list because the year combo below is filled from it.
AhorrosGlobalesScreen::AhorrosGlobalesScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), anio_(anioActual()) {
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    pila_ = new QStackedWidget(this);
    raiz->addWidget(pila_);
    // What a user who may not enter sees until the screen closes.
    pila_->addWidget(afiliados::centrado(new Progreso(pila_), pila_));

    auto *pagina = new QWidget(pila_);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    auto *barra = new BarraAplicacion(QStringLiteral("Ahorros Globales"), this);
    QToolButton *refrescar = barra->agregarAccion(QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    connect(refrescar, &QToolButton::clicked, this, [this] { cargarAhorros(); });
    col->addWidget(barra);
    auto *contenido = new QVBoxLayout;
    contenido->setContentsMargins(16, 12, 16, 12);
    col->addLayout(contenido, 1);

    totalesCard_ = new QFrame(pagina);
    totalesCard_->setObjectName(QStringLiteral("totalesBanco"));
    totalesCard_->setStyleSheet(QStringLiteral("#totalesBanco { background: #4A148C; border-radius: 12px; } QLabel { color: white; }"));
    auto *tv = new QVBoxLayout(totalesCard_);
    totalesTitulo_ = new QLabel(totalesCard_);
    totalesTitulo_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    tv->addWidget(totalesTitulo_);
    auto *th = new QHBoxLayout;
    // Each pair holds a caption and the address of the member that must receive its value label;
    // writing through that address sets totalAhorrado_, totalRetirado_ and totalDisponible_. Each
    // value label takes its caption as object name.
    for (auto [et, destino] : {std::pair{"Total Ahorrado", &totalAhorrado_}, std::pair{"Total Retirado", &totalRetirado_},
                               std::pair{"Disponible", &totalDisponible_}}) {
        auto *c = new QVBoxLayout;
        c->addWidget(new QLabel(QString::fromUtf8(et), totalesCard_));
        *destino = new QLabel(totalesCard_);
        (*destino)->setObjectName(QString::fromUtf8(et));
        (*destino)->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
        c->addWidget(*destino);
        th->addLayout(c, 1);
    }
    tv->addLayout(th);
    contenido->addWidget(totalesCard_);

    auto *filtros = new QHBoxLayout;
    auto *la = new QLabel(QStringLiteral("Año"), pagina);
    anioCombo_ = new QComboBox(pagina);
    anioCombo_->setAccessibleName(QStringLiteral("Año"));
    la->setBuddy(anioCombo_);
    // With anio_ = Y the combo lists Y down to Y-4, each item carrying the year as an int in its
    // data.
    for (int i = 0; i < 5; ++i)
        anioCombo_->addItem(QString::number(anio_ - i), anio_ - i);
    // activated fires only on a user's choice, so the setCurrentIndex in _actualizar never starts
    // another load.
    connect(anioCombo_, &QComboBox::activated, this, [this](int i) { seleccionarAnio(anioCombo_->itemData(i).toInt()); });
    filtros->addWidget(la);
    filtros->addWidget(anioCombo_);
    auto busca = [&](const QString &nombre) {
        auto *e = new QLineEdit(pagina);
        e->setPlaceholderText(nombre);
        e->setAccessibleName(nombre);
        e->setClearButtonEnabled(true);
        // setClearButtonEnabled creates the clear button as a QToolButton child, which is why it
        // can be named here, after that call.
        for (QToolButton *b : e->findChildren<QToolButton *>())
            b->setAccessibleName(QStringLiteral("Limpiar ") + nombre.toLower());
        filtros->addWidget(e, 1);
        return e;
    };
    buscaCoord_ = busca(QStringLiteral("Buscar coordinador"));
    buscaVend_ = busca(QStringLiteral("Buscar vendedor"));
    // textChanged sends the typed text into buscarCoordinador and buscarVendedor, which also serve
    // callers outside the field.
    connect(buscaCoord_, &QLineEdit::textChanged, this, &AhorrosGlobalesScreen::buscarCoordinador);
    connect(buscaVend_, &QLineEdit::textChanged, this, &AhorrosGlobalesScreen::buscarVendedor);
    contenido->addLayout(filtros);
    mostrando_ = new QLabel(pagina);
    mostrando_->setObjectName(QStringLiteral("mostrando"));
    mostrando_->setStyleSheet(QStringLiteral("color: #757575;"));
    contenido->addWidget(mostrando_);

    // _actualizar switches cuerpo_ by index: 0 is the progress indicator, 1 the scrolled list and
    // 2 the empty notice, so this add order must stay.
    cuerpo_ = new QStackedWidget(pagina);
    cuerpo_->addWidget(afiliados::centrado(new Progreso(cuerpo_), cuerpo_));
    lista_ = new QScrollArea(cuerpo_);
    lista_->setWidgetResizable(true);
    lista_->setFrameShape(QFrame::NoFrame);
    cuerpo_->addWidget(lista_);
    auto *vacio = new QWidget(cuerpo_);
    auto *vl = new QVBoxLayout(vacio);
    vl->addStretch();
    auto *ic = new QLabel(vacio);
    ic->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 56, QColor(0xBD, 0xBD, 0xBD)));
    vl->addWidget(ic, 0, Qt::AlignHCenter);
    vacio_ = new QLabel(vacio);
    vacio_->setObjectName(QStringLiteral("vacio"));
    vl->addWidget(vacio_, 0, Qt::AlignHCenter);
    vl->addStretch();
    cuerpo_->addWidget(vacio);
    contenido->addWidget(cuerpo_, 1);
    pila_->addWidget(pagina);
    // Page 0 is the progress page for users who are not Master, page 1 the savings page.
    pila_->setCurrentIndex(user_.esMaster() ? 1 : 0);
    seleccion_ = new Escritura(this);
    // entregarAhorros later gives this same object the key of each delivery it opens.
    seleccion_->bloquear({anioCombo_});
    // cargando_ is still false here, so before the first load the empty notice for anio_ is shown
    // and the totals card stays hidden.
    _actualizar();
}

// Only a Master user triggers a load; any other user never sends a request from this screen.
void AhorrosGlobalesScreen::alMostrarPrimeraVez() {
    if (user_.esMaster()) {
        cargarAhorros();
        return;
    }
    // Closed through the navigator once its first frame is up; nothing is sent.
    QPointer<AhorrosGlobalesScreen> self(this);
    // A zero-delay single shot runs after the current event finishes, and the QPointer makes the
    // callback do nothing if the screen has already been destroyed.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->mostrarError(QStringLiteral("Solo el usuario Master puede acceder"), 4000);
        self->cerrarCon();
    });
}

// Recomputed on every call from the stored records and searches; nothing is cached.
QList<AhorroVendedor> AhorrosGlobalesScreen::ahorrosFiltrados() const {
    return filtrarAhorros(ahorros_, busquedaCoordinador_, busquedaVendedor_);
}

// Every state change ends here, and the whole list is rebuilt each time, so expanded groups close
// again after a keystroke, a load or a year change.
void AhorrosGlobalesScreen::_actualizar() {
    totalesCard_->setVisible(totales_.has_value());
    if (totales_) {
        totalesTitulo_->setText(QStringLiteral("TOTALES EN BANCO - ") + QString::number(anio_));
        totalAhorrado_->setText(formatCurrency(::ahorro::_toDouble(*totales_, "total_ahorrado")));
        totalRetirado_->setText(formatCurrency(::ahorro::_toDouble(*totales_, "total_retirado")));
        totalDisponible_->setText(formatCurrency(::ahorro::_toDouble(*totales_, "total_disponible")));
    }
    // findData gives -1 when anio_ is not among the five years, and Qt clears the combo's
    // selection for that index.
    anioCombo_->setCurrentIndex(anioCombo_->findData(anio_));
    const QList<AhorroVendedor> filtrados = ahorrosFiltrados();
    // "Mostrando n de m" appears only when the searches hide at least one record.
    mostrando_->setVisible(filtrados.size() != ahorros_.size());
    mostrando_->setText(QStringLiteral("Mostrando %1 de %2 registros").arg(filtrados.size()).arg(ahorros_.size()));
    // takeWidget detaches the old list from the scroll area, and deleteLater leaves its deletion
    // to the event loop.
    if (QWidget *viejo = lista_->takeWidget())
        viejo->deleteLater();
    // Loading wins over everything else: the progress page shows even when records from a previous
    // load are still held.
    if (cargando_) {
        cuerpo_->setCurrentIndex(0);
    } else if (!filtrados.isEmpty()) {
        lista_->setWidget(_buildListaAhorros());
        cuerpo_->setCurrentIndex(1);
    } else {
        vacio_->setText(QStringLiteral("No hay ahorros registrados en ") + QString::number(anio_));
        cuerpo_->setCurrentIndex(2);
    }
}

// The returned widget has no parent until the caller passes it to QScrollArea::setWidget, which
// takes ownership.
QWidget *AhorrosGlobalesScreen::_buildListaAhorros() {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setSpacing(10);
    for (const GrupoAhorros &g : agruparAhorros(ahorrosFiltrados())) {
        auto *card = new QFrame(w);
        card->setObjectName(QStringLiteral("grupo"));
        card->setStyleSheet(QStringLiteral("#grupo { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
        auto *cv = new QVBoxLayout(card);
        auto *cab = new QHBoxLayout;
        auto *av = new QLabel(g.nombre.isEmpty() ? QStringLiteral("C") : g.nombre.left(1).toUpper(), card);
        av->setTextFormat(Qt::PlainText);
        av->setFixedSize(40, 40);
        av->setAlignment(Qt::AlignCenter);
        av->setStyleSheet(QStringLiteral("background: #7B1FA2; color: white; border-radius: 20px; font-weight: bold;"));
        cab->addWidget(av);
        auto *tc = new QVBoxLayout;
        auto *n = new QLabel(g.nombre, card);
        n->setTextFormat(Qt::PlainText);
        n->setObjectName(QStringLiteral("nombreGrupo"));
        n->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
        tc->addWidget(n);
        auto *r = new QLabel(g.resumen(), card);
        r->setTextFormat(Qt::PlainText);
        r->setObjectName(QStringLiteral("resumenGrupo"));
        r->setStyleSheet(QStringLiteral("color: #616161;"));
        tc->addWidget(r);
        cab->addLayout(tc, 1);
        auto *entregar = new QPushButton(afiliados::icono(QStringLiteral("cartera"), QColor(0x7B, 0x1F, 0xA2)),
                                         QStringLiteral("Entregar ahorros"), card);
        entregar->setAccessibleName(QStringLiteral("Entregar ahorros ") + g.nombre);
        const qint64 id = g.coordinadorId;
        // Only the coordinator id travels to entregarAhorros, captured by value so the button
        // keeps working after the group list is gone.
        connect(entregar, &QPushButton::clicked, this, [this, id] { entregarAhorros(id); });
        cab->addWidget(entregar);
        auto *expandir = new QToolButton(card);
        expandir->setCheckable(true);
        expandir->setAutoRaise(true);
        expandir->setIcon(iconos::icono(QStringLiteral("expandir")));
        expandir->setAccessibleName(QStringLiteral("Ver vendedores de ") + g.nombre);
        expandir->setToolTip(expandir->accessibleName());
        cab->addWidget(expandir);
        cv->addLayout(cab);
        // Built when first opened: a long year never builds rows nobody looks at.
        auto *detalle = new QWidget(card);
        detalle->setObjectName(QStringLiteral("detalleGrupo"));
        detalle->hide();
        auto *dv = new QVBoxLayout(detalle);
        dv->setContentsMargins(0, 0, 0, 0);
        cv->addWidget(detalle);
        // The group is copied into the lambda because agruparAhorros returns a temporary list that
        // ends with this loop.
        const GrupoAhorros grupo = g;
        // detalle is the connection's context, so the connection ends when the card is destroyed
        // together with the list.
        connect(expandir, &QToolButton::toggled, detalle, [detalle, dv, grupo, expandir](bool abierto) {
            expandir->setIcon(iconos::icono(abierto ? QStringLiteral("contraer") : QStringLiteral("expandir")));
            // An empty layout means the group is opened for the first time; later toggles only
            // show or hide the rows already built.
            if (abierto && dv->count() == 0) {
                auto *franja = new QFrame(detalle);
                franja->setStyleSheet(QStringLiteral("background: #F3E5F5; border-radius: 8px;"));
                auto *fh = new QHBoxLayout(franja);
                QVBoxLayout *c = nullptr;
                miniTotal(franja, c, QStringLiteral("Ahorrado"), QStringLiteral("#2E7D32"), grupo.ahorrado());
                fh->addWidget(c->parentWidget());
                miniTotal(franja, c, QStringLiteral("Retirado"), QStringLiteral("#C62828"), grupo.retirado());
                fh->addWidget(c->parentWidget());
                miniTotal(franja, c, QStringLiteral("Disponible"), QStringLiteral("#1565C0"), grupo.disponible());
                fh->addWidget(c->parentWidget());
                dv->addWidget(franja);
                for (const AhorroVendedor &a : grupo.registros) {
                    dv->addWidget(filaAhorro(a, detalle));
                    auto *linea = new QFrame(detalle);
                    linea->setFrameShape(QFrame::HLine);
                    linea->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
                    dv->addWidget(linea);
                }
            }
            detalle->setVisible(abierto);
        });
        v->addWidget(card);
    }
    v->addStretch();
    return w;
}

// Every call takes a new number from carga_, and a reply is used only if no newer call has begun
// and the screen still exists. Example: year A starts call 1 and year B starts call 2; if A's
// reply comes last, 1 != carga_ and it is dropped, while cargando_ stays true until B's reply
// resets it. The year is copied before the suspension because anio_ can change during it.
QCoro::Task<> AhorrosGlobalesScreen::cargarAhorros() {
    const quint64 n = ++carga_;
    const int anio = anio_;
    cargando_ = true;
    _actualizar();
    QPointer<AhorrosGlobalesScreen> self(this);
    auto r = co_await DataSource::listarTodosAhorros(anio);
    if (!self || n != carga_)
        co_return;
    if (r.exito()) {
        ahorros_ = r.datos;
        const Json &t = r.mapa["totales"];
        // A null "totales" hides the totals card in _actualizar.
        totales_ = t.is_null() ? std::nullopt : std::optional<Json>(t);
        // anioCargado_ records which year ahorros_ belongs to; entregarAhorros compares it with
        // anio_.
        anioCargado_ = anio;
    } else {
        mostrarError(afiliados::textoRespuesta(r.mapa, "error", QStringLiteral("Error al cargar ahorros")));
        // Another year's groups must not stand for the year now chosen.
        if (anioCargado_ != anio) {
            // On a failed reload of the same year the previous records and totals stay on screen.
            ahorros_.clear();
            totales_.reset();
            anioCargado_ = anio;
        }
    }
    cargando_ = false;
    _actualizar();
}

// Returns at once while loading or when the records shown belong to another year than the one
// selected. The dialog is parented to the screen, and the Escritura created for it is parented to
// the dialog, so it goes away with the dialog.
QCoro::Task<> AhorrosGlobalesScreen::entregarAhorros(qint64 coordinadorId) {
    // Only over the year on screen, loaded.
    if (cargando_ || anioCargado_ != anio_)
        co_return;
    const int anio = anio_;
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("confirmarEntrega"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Confirmar entrega"));
    a.cuerpo->addWidget(new QLabel(QStringLiteral("¿Desea entregar todos los ahorros de este coordinador?"), d));
    auto *no = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *si = botonDialogo(d, QStringLiteral("Sí, entregar"), "#7B1FA2");
    // The confirmation stays until the delivery ends; the same delivery
    // asked again, or another year picked, waits for it.
    const QString clave = QStringLiteral("ahorros/entrega/%1/%2").arg(anio).arg(coordinadorId);
    auto *e = new Escritura(d);
    e->bloquear({no, si}).dialogo(d).clave(clave).recargar(recargaDe(this, &AhorrosGlobalesScreen::cargarAhorros));
    seleccion_->clave(clave);
    // The QPointer lets _enviarEntrega see that the dialog has been destroyed before its click was
    // handled.
    QPointer<QDialog> g(d);
    connect(no, &QPushButton::clicked, d, &QDialog::reject);
    // The year captured here is the one on screen when the dialog opened, not whatever anio_ holds
    // when Sí is pressed.
    connect(si, &QPushButton::clicked, this, [this, g, e, anio, coordinadorId] { _enviarEntrega(g, e, anio, coordinadorId); });
    a.botones->addWidget(no);
    a.botones->addWidget(si);
    co_await mostrarDialogo(d);
}

// Returns without sending when the dialog is gone; when enviar yields no result the dialog stays
// open and nothing further happens. The user's id and name are read before the suspension.
QCoro::Task<> AhorrosGlobalesScreen::_enviarEntrega(QPointer<QDialog> d, Escritura *e, int anio, qint64 coordinadorId) {
    if (!d)
        co_return;
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r = co_await e->enviar(&DataSource::entregarAhorrosCoordinador, anio, coordinadorId, usuarioId, usuario);
    if (!r)
        co_return;
    if (d)
        d->accept();
    // The server's "message" is preferred; only when it is empty does the failure text for the
    // reply, with "Error" as fallback, take its place.
    QString t = afiliados::textoRespuesta(*r, "message");
    if (t.isEmpty())
        t = afiliados::textoFallaEscritura(*r, QStringLiteral("Error"));
    mostrarInfo(t);
    // After an unknown outcome the write has reloaded already.
    if (!servidor::desenlaceIncierto(*r))
        cargarAhorros();
}

// No reload is skipped when the year is the same one; the display changes through the first
// _actualizar inside cargarAhorros.
void AhorrosGlobalesScreen::seleccionarAnio(int anio) {
    anio_ = anio;
    cargarAhorros();
}

// The comparison leaves the field alone when the call came from typing in it, and fills it when
// the call came from elsewhere; the resulting textChanged comes back here with equal text and
// stops.
void AhorrosGlobalesScreen::buscarCoordinador(const QString &t) {
    busquedaCoordinador_ = t;
    if (buscaCoord_->text() != t)
        buscaCoord_->setText(t);
    _actualizar();
}

void AhorrosGlobalesScreen::buscarVendedor(const QString &t) {
    busquedaVendedor_ = t;
    if (buscaVend_->text() != t)
        buscaVend_->setText(t);
    _actualizar();
}
