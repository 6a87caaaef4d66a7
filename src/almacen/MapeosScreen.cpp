/*
 * Branches load first and fill the left list; picking one loads that branch's mappings and its own
 * supplies, and `redibujar` rebuilds the whole screen from the state flags. `cargaActual_` tags
 * each branch load and each import, so a reply that arrives after a newer one has started is
 * dropped. Imports and deletions go through their own `Escritura`, which holds the controls they
 * touch while the write runs and reloads the selected branch when the outcome is unknown.
 * `NuevoMapeoDialog` receives copies of the loaded lists, and the screen reloads the branch once
 * the dialog is accepted.
 */
#include "almacen/MapeosScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Progreso.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace almacen;
namespace ds = almacen_datasource;

namespace {

// Page indices of `derecha_`: the constructor adds the pages in exactly this order, and
// `redibujar` and `textoPanelDerecho` pick pages by these values, so the two must change together.
enum PaginaDerecha { SinSucursal, Espera, Vacia, Lista };

}  // namespace

namespace almacen {

// The combos list the supplies in the same order as the stored lists, so a combo index is also the
// index into `insumosAlmacen_` or `insumosSucursal_` that `_guardar` reads.
NuevoMapeoDialog::NuevoMapeoDialog(QList<InsumoAlmacen> almacen, QList<InsumoSucursal> propios, Sucursal sucursal,
                                   QWidget *parent)
    : QDialog(parent), insumosAlmacen_(std::move(almacen)), insumosSucursal_(std::move(propios)),
      sucursal_(std::move(sucursal)) {
    setObjectName(QStringLiteral("NuevoMapeoDialog"));
    const ArmazonDialogo a = armarDialogo(this, QStringLiteral("Nuevo Mapeo"));
    // Each call adds a label and then its combo to the dialog body, so fields appear in call
    // order; the buddy sends the label's keyboard shortcut to the combo.
    auto combo = [&](const QString &etiqueta) {
        auto *l = new QLabel(etiqueta, this);
        l->setTextFormat(Qt::PlainText);
        auto *c = new QComboBox(this);
        c->setAccessibleName(etiqueta);
        c->setPlaceholderText(QStringLiteral("Seleccionar..."));
        l->setBuddy(c);
        a.cuerpo->addWidget(l);
        a.cuerpo->addWidget(c);
        return c;
    };
    almacen_ = combo(QStringLiteral("Insumo (almacén)"));
    for (const InsumoAlmacen &i : insumosAlmacen_)
        almacen_->addItem(i.nombre);
    // No selection at first, so the placeholder shows and `_guardar` refuses until both combos are
    // chosen.
    almacen_->setCurrentIndex(-1);
    sucursalCombo_ = combo(QStringLiteral("Insumo en ") + sucursal_.nombre);
    for (const InsumoSucursal &i : insumosSucursal_)
        sucursalCombo_->addItem(i.nombre);
    sucursalCombo_->setCurrentIndex(-1);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), "#546E7A");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar_);
    error_ = lineaError(a.cuerpo, this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardar(); });
    // The pair picked is the pair sent.
    escritura_ = escrituraDeDialogo(this, guardar_, cancelar, QStringLiteral("almacen/mapeo/") + QString::number(sucursal_.id));
    // The key carries the branch id, so a second dialog for the same branch sends nothing while
    // the first one's save runs. Holding the combos keeps the choice fixed until the save ends.
    escritura_->bloquear({almacen_, sucursalCombo_});
}

// Leaves without sending while the save button is held, when either combo is unselected (-1), or
// when an index falls outside its list. The dialog closes only when the send yields a value that
// is true. A false result or an empty one leaves the dialog open. A thrown failure shows the red
// line only when the outcome is unknown.
QCoro::Task<> NuevoMapeoDialog::_guardar() {
    const int a = almacen_->currentIndex();
    const int s = sucursalCombo_->currentIndex();
    if (!guardar_->isEnabled() || a < 0 || s < 0 || a >= insumosAlmacen_.size() || s >= insumosSucursal_.size())
        co_return;
    const qint64 almInsumo = insumosAlmacen_[a].id;
    const qint64 sucursal = sucursal_.id;
    const qint64 local = insumosSucursal_[s].idinvInsumo;
    // An error from an earlier attempt is cleared before the new one.
    error_->hide();
    try {
        const auto ok = co_await escritura_->enviar(&ds::saveMapping, almInsumo, sucursal, local);
        if (ok && *ok)
            accept();
    } catch (const std::exception &e) {
        avisarFallaEscritura(error_, e);
    }
}

}  // namespace almacen

MapeosScreen::MapeosScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("MapeosScreen"));
    BarraAplicacion *barra = barraAlmacen(this, QStringLiteral("Mapeos de Insumos"), color::azulGris);
    importar_ = accionIcono(barra, QStringLiteral("descargar"), QStringLiteral("Importar desde sucursal"));
    nuevo_ = accionIcono(barra, QStringLiteral("mas"), QStringLiteral("Nuevo Mapeo"));
    // The action is shown only while a branch is selected, and the check also covers a click that
    // arrives without one.
    connect(importar_, &QToolButton::clicked, this, [this] {
        if (sucursalSel_)
            _importar(*sucursalSel_);
    });
    connect(nuevo_, &QToolButton::clicked, this, [this] { _abrirMapeo(); });
    QVBoxLayout *col = columnaPantalla(this, barra);

    // `redibujar` shows page 0 while `cargando_` is set and page 1 otherwise, so `espera` must be
    // added before `panes`.
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    (new QVBoxLayout(espera))->addWidget(new Progreso(espera, color::azulGris, 32), 0, Qt::AlignCenter);
    auto *panes = new QWidget(pila_);
    auto *fila = new QHBoxLayout(panes);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);

    auto *izquierda = new QWidget(panes);
    izquierda->setFixedWidth(220);
    auto *colIzq = new QVBoxLayout(izquierda);
    colIzq->setContentsMargins(0, 12, 0, 0);
    auto *titulo = new QLabel(QStringLiteral("Sucursales"), izquierda);
    QFont b = titulo->font();
    b.setBold(true);
    titulo->setFont(b);
    titulo->setContentsMargins(12, 0, 0, 4);
    modeloSucursales_ = new QStandardItemModel(this);
    panel_ = new QListView(izquierda);
    panel_->setAccessibleName(QStringLiteral("Sucursales"));
    panel_->setModel(modeloSucursales_);
    panel_->setItemDelegate(new DelegadoTarjeta(panel_));
    panel_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel_->setFrameShape(QFrame::NoFrame);
    titulo->setBuddy(panel_);
    colIzq->addWidget(titulo);
    colIzq->addWidget(panel_, 1);
    // Rows match `sucursales_` because `redibujar` rebuilds the model from it; the bound check
    // guards a click on a row that no longer exists. The load's task is not awaited.
    connect(panel_, &QListView::clicked, this, [this](const QModelIndex &i) {
        if (i.row() < sucursales_.size())
            _seleccionarSucursal(sucursales_[i.row()]);
    });
    auto *divisor = new QFrame(panes);
    divisor->setFrameShape(QFrame::VLine);
    divisor->setStyleSheet(QStringLiteral("color: #E0E0E0;"));

    // The pages are added in `PaginaDerecha` order: text, spinner, empty state, list.
    derecha_ = new QStackedWidget(panes);
    derecha_->addWidget(textoCentrado(QStringLiteral("Selecciona una sucursal"), derecha_));
    auto *esperaDer = new QWidget(derecha_);
    (new QVBoxLayout(esperaDer))->addWidget(new Progreso(esperaDer, color::azulGris, 28), 0, Qt::AlignCenter);
    derecha_->addWidget(esperaDer);
    auto *vacia = new QWidget(derecha_);
    auto *colVacia = new QVBoxLayout(vacia);
    colVacia->addStretch(1);
    colVacia->addWidget(textoCentrado(QStringLiteral("Sin mapeos. Puedes importar desde la sucursal."), vacia));
    importarVacio_ = new QPushButton(QStringLiteral("Importar insumos"), vacia);
    importarVacio_->setAccessibleName(importarVacio_->text());
    importarVacio_->setIcon(QIcon(icono(QStringLiteral("descargar"), 18, color::azulGris)));
    connect(importarVacio_, &QPushButton::clicked, this, [this] {
        if (sucursalSel_)
            _importar(*sucursalSel_);
    });
    colVacia->addWidget(importarVacio_, 0, Qt::AlignCenter);
    colVacia->addStretch(1);
    derecha_->addWidget(vacia);
    // `redibujar` fills `filas_` with one row per mapping; the scroll area resizes `lista_` to fit
    // them.
    auto *scroll = new QScrollArea(derecha_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(scroll);
    filas_ = new QVBoxLayout(lista_);
    filas_->setContentsMargins(8, 8, 8, 8);
    filas_->setSpacing(0);
    scroll->setWidget(lista_);
    derecha_->addWidget(scroll);

    fila->addWidget(izquierda);
    fila->addWidget(divisor);
    fila->addWidget(derecha_, 1);
    pila_->addWidget(espera);
    pila_->addWidget(panes);
    col->addWidget(pila_, 1);
    // While an import or a deletion runs, the branch it writes to stays
    // selected and neither starts again; after an unknown outcome the branch
    // shows what the server now has.
    const auto recargarSucursal = recargaDe(this, &MapeosScreen::_recargarSucursal);
    // The key is the same for every branch, so only one import is sent at a time from any screen
    // that uses it.
    importacion_ = new Escritura(this);
    importacion_->bloquear({importar_, importarVacio_, nuevo_, panel_, lista_})
        .clave(QStringLiteral("almacen/importar"))
        .recargar(recargarSucursal);
    // Unlike the import, a deletion does not hold the new-mapping action.
    borrado_ = new Escritura(this);
    borrado_->bloquear({lista_, panel_, importar_, importarVacio_}).recargar(recargarSucursal);
    // `cargando_` starts true, so the waiting page shows until `_init` finishes.
    redibujar();
}

void MapeosScreen::alMostrarPrimeraVez() { _init(); }

// Both lists are kept only when both requests succeed. A failure is logged and `cargando_` stays
// true, so the spinner remains. The `QPointer` notices if the screen is destroyed while a request
// is awaited.
QCoro::Task<> MapeosScreen::_init() {
    QPointer<MapeosScreen> self(this);
    try {
        // Both requests are on their way before either is awaited.
        auto sucursales = ds::getSucursales();
        auto insumos = ds::getInsumos(true);
        QList<Sucursal> s = co_await std::move(sucursales);
        QList<InsumoAlmacen> i = co_await std::move(insumos);
        if (!self)
            co_return;
        sucursales_ = std::move(s);
        insumosAlmacen_ = std::move(i);
        cargando_ = false;
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
        co_return;
    }
    redibujar();
}

QCoro::Task<> MapeosScreen::_recargarSucursal() {
    if (sucursalSel_)
        co_await _seleccionarSucursal(*sucursalSel_);
}

// The selection and the spinner change at once; the lists are replaced only by the latest load.
// For example, choosing A (carga 1) and then B (carga 2) drops A's reply, because 1 != 2. On
// failure `cargandoMapeos_` stays true, so the spinner and the disabled actions remain until a
// branch is chosen again. `sucursalDeInsumos_` changes only here, on success, so it always names
// the branch whose supplies are loaded.
QCoro::Task<> MapeosScreen::_seleccionarSucursal(Sucursal s) {
    const int carga = ++cargaActual_;
    sucursalSel_ = s;
    cargandoMapeos_ = true;
    redibujar();
    QPointer<MapeosScreen> self(this);
    try {
        auto mapeos = ds::getMappings(s.id);
        auto propios = ds::getInsumosSucursal(s.id);
        QList<InsumoMapping> m = co_await std::move(mapeos);
        QList<InsumoSucursal> p = co_await std::move(propios);
        // A reply for a branch no longer selected is dropped.
        if (!self || carga != cargaActual_)
            co_return;
        mapeos_ = std::move(m);
        insumosSucursal_ = std::move(p);
        sucursalDeInsumos_ = s;
        cargandoMapeos_ = false;
        redibujar();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
}

// `confirmado` lives in the coroutine frame, so the dialog's callback can set it while the
// coroutine is suspended. The loading check is repeated after the dialog because a branch load may
// have started while it was open.
QCoro::Task<> MapeosScreen::_importar(Sucursal s) {
    if (cargandoMapeos_)
        co_return;
    QPointer<MapeosScreen> self(this);
    bool confirmado = false;
    auto *confirmacion = new ConfirmacionDialog(
        QStringLiteral("Importar insumos"),
        QStringLiteral("Esto importará todos los insumos de ") + s.nombre
            + QStringLiteral(" al catálogo maestro y creará mapeos automáticos. ¿Continuar?"),
        QStringLiteral("Importar"), QStringLiteral("Cancelar"), [&confirmado] { confirmado = true; }, [] {}, this);
    confirmacion->setObjectName(QStringLiteral("ConfirmarImportacion"));
    co_await mostrarDialogo(confirmacion);
    if (!self || !confirmado || cargandoMapeos_)
        co_return;
    // Raising the counter makes any branch load already in flight drop its reply.
    const int carga = ++cargaActual_;
    cargandoMapeos_ = true;
    redibujar();
    const qint64 sucursalId = s.id;
    bool ok = false;
    try {
        const auto r = co_await importacion_->enviar(&ds::importarInsumos, sucursalId);
        if (!r)
            co_return;
        ok = *r;
    } catch (const std::exception &e) {
        // The pane keeps its indicator until a branch is selected again,
        // unless the import may have been stored: then the branch reloaded.
        const QString falla = servidor::textoDe(e);
        trazaConsola(QStringLiteral("Error: ") + falla);
        if (servidor::desenlaceIncierto(e))
            mostrarError(QStringLiteral("Error: ") + falla + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        co_return;
    }
    // Reloads only when no newer load or import has started. A false result clears the spinner
    // under the same condition.
    if (ok) {
        mostrarInfo(QStringLiteral("Importación completada"), 4000);
        if (carga == cargaActual_)
            co_await _seleccionarSucursal(s);
        if (!self)
            co_return;
    } else if (carga == cargaActual_) {
        cargandoMapeos_ = false;
    }
    redibujar();
}

// The dialog is built for `sucursalDeInsumos_` rather than the selection, so the supplies it
// offers and the branch id it sends agree. An unknown outcome reloads that same branch. After an
// accept, the current selection is reloaded.
QCoro::Task<> MapeosScreen::_abrirMapeo() {
    if (!sucursalSel_ || cargandoMapeos_ || !sucursalDeInsumos_)
        co_return;
    QPointer<MapeosScreen> self(this);
    const Sucursal sucursal = *sucursalDeInsumos_;
    auto *d = new NuevoMapeoDialog(insumosAlmacen_, insumosSucursal_, sucursal, this);
    d->escritura()->recargar(recargaDe(this, &MapeosScreen::_seleccionarSucursal, sucursal));
    const int r = co_await mostrarDialogo(d);
    if (self && r == QDialog::Accepted && sucursalSel_)
        _seleccionarSucursal(*sucursalSel_);
}

// A successful deletion reloads the selected branch. A failure is logged and shown only when the
// outcome is unknown; `borrado_` then takes care of the reload.
QCoro::Task<> MapeosScreen::_eliminar(qint64 id) {
    bool ok = false;
    try {
        const auto r = co_await borrado_->enviar(&ds::deleteMapping, id);
        if (!r)
            co_return;
        ok = *r;
    } catch (const std::exception &e) {
        const QString falla = servidor::textoDe(e);
        trazaConsola(QStringLiteral("Error: ") + falla);
        if (servidor::desenlaceIncierto(e))
            mostrarError(QStringLiteral("Error: ") + falla + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
    }
    if (ok && sucursalSel_)
        _seleccionarSucursal(*sucursalSel_);
}

// Only the two text pages have text; the spinner and the list answer empty.
QString MapeosScreen::textoPanelDerecho() const {
    switch (derecha_->currentIndex()) {
    case SinSucursal: return QStringLiteral("Selecciona una sucursal");
    case Vacia: return QStringLiteral("Sin mapeos. Puedes importar desde la sucursal.");
    default: return {};
    }
}

// The branch model is rebuilt on every call. The mapping rows are rebuilt only when the list page
// is about to show, so the early returns leave the old rows in place behind another page.
void MapeosScreen::redibujar() {
    pila_->setCurrentIndex(cargando_ ? 0 : 1);
    importar_->setVisible(sucursalSel_.has_value());
    nuevo_->setVisible(sucursalSel_.has_value());
    importar_->setEnabled(!cargandoMapeos_);
    nuevo_->setEnabled(!cargandoMapeos_);
    importarVacio_->setEnabled(!cargandoMapeos_);

    // Clearing the model also drops the view's current index; the loop after the rows restores it
    // for the selected branch.
    modeloSucursales_->clear();
    for (const Sucursal &s : sucursales_) {
        auto *item = new QStandardItem(s.nombre);
        item->setData(s.nombre, RolTitulo);
        item->setData(s.dbNombre, RolSubtitulo);
        item->setData(QStringLiteral("tienda"), RolIcono);
        item->setData(color::azulGris, RolColorIcono);
        if (sucursalSel_ && s.id == sucursalSel_->id) {
            QColor tinte = color::azulGris;
            tinte.setAlphaF(0.10);
            item->setBackground(tinte);
        }
        modeloSucursales_->appendRow(item);
    }
    for (int r = 0; r < sucursales_.size(); ++r)
        if (sucursalSel_ && sucursales_[r].id == sucursalSel_->id)
            panel_->setCurrentIndex(modeloSucursales_->index(r, 0));

    if (!sucursalSel_) {
        derecha_->setCurrentIndex(SinSucursal);
        return;
    }
    if (cargandoMapeos_) {
        derecha_->setCurrentIndex(Espera);
        return;
    }
    if (mapeos_.isEmpty()) {
        derecha_->setCurrentIndex(Vacia);
        return;
    }
    // This also removes the stretch added after the last rebuild. A spacer item has no widget, and
    // deleting its null widget does nothing.
    while (QLayoutItem *it = filas_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    for (const InsumoMapping &m : mapeos_) {
        auto *fila = new QFrame(lista_);
        fila->setObjectName(QStringLiteral("filaMapeo"));
        fila->setStyleSheet(QStringLiteral("#filaMapeo { border-bottom: 1px solid #E0E0E0; }"));
        auto *h = new QHBoxLayout(fila);
        auto *textos = new QVBoxLayout;
        auto *insumo = new QLabel(m.nombreInsumo, fila);
        insumo->setTextFormat(Qt::PlainText);
        textos->addWidget(insumo);
        auto *sub = new QLabel(QStringLiteral("ID local: ") + QString::number(m.idinvInsumoLocal) + QStringLiteral(" • ")
                                   + m.unidad,
                               fila);
        sub->setTextFormat(Qt::PlainText);
        sub->setStyleSheet(QStringLiteral("color: #757575;"));
        textos->addWidget(sub);
        h->addLayout(textos, 1);
        auto *borrar = new QToolButton(fila);
        borrar->setIcon(QIcon(icono(QStringLiteral("borrar"), 20, color::rojo)));
        borrar->setAccessibleName(QStringLiteral("Eliminar ") + m.nombreInsumo);
        borrar->setToolTip(QStringLiteral("Eliminar"));
        borrar->setAutoRaise(true);
        // Each button captures its mapping's id by value, so it does not depend on `mapeos_`
        // staying unchanged.
        connect(borrar, &QToolButton::clicked, this, [this, id = m.id] { _eliminar(id); });
        h->addWidget(borrar);
        filas_->addWidget(fila);
    }
    filas_->addStretch(1);
    derecha_->setCurrentIndex(Lista);
}
