/*
 * Lists the central warehouse's supplies and lets the user create, edit and restock them. The
 * screen loads all supplies with getInsumos, filters them locally by the search text into
 * mostrados_, and rebuilds one QStandardItemModel from that list. A table with per-row action
 * buttons shows the model in wide windows and a card list in narrow ones. The form dialog saves
 * through saveInsumo and the stock dialog through entradaStock, each via an Escritura bound to its
 * buttons. An accepted dialog makes the screen reload, and the screen also hands each dialog its
 * _cargar as the reload for failed or unknown outcomes.
 */
#include "almacen/InsumosAlmacenScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Progreso.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace almacen;
namespace ds = almacen_datasource;

namespace {

// Width threshold that decides between table and list.
constexpr int kUmbral = 900;

// A decimal written with its point, as the field starts: 5 -> "5.0".
QString decimalConPunto(double v) {
    // Gives the shortest text that reads back as the same double; ".0" is added only when there is
    // neither a point nor an exponent, so 2.5 stays "2.5" and an exponent form is left as is.
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

}  // namespace

namespace almacen {

FormularioInsumoDialog::FormularioInsumoDialog(std::optional<InsumoAlmacen> ins, QWidget *parent)
    : QDialog(parent), ins_(std::move(ins)) {
    setObjectName(QStringLiteral("FormularioInsumoDialog"));
    // The optional supply chooses the mode: present means edit, with its values pre-filled; absent
    // means a new supply with a minimum of "0".
    const ArmazonDialogo a = armarDialogo(this, ins_ ? QStringLiteral("Editar Insumo") : QStringLiteral("Nuevo Insumo"));
    nombre_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Nombre *"), ins_ ? ins_->nombre : QString());
    unidad_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Unidad (ej: kg, unid)"), ins_ ? ins_->unidad : QString());
    codigo_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Código (opcional)"), ins_ ? ins_->codigo : QString());
    minimo_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Stock mínimo"),
                    ins_ ? decimalConPunto(ins_->stockMinimo) : QStringLiteral("0"));
    minimo_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), "#1E88E5");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar_);
    error_ = lineaError(a.cuerpo, this);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardar(); });
    // The write is keyed by the supply id, or by "nuevo" for a new supply.
    escritura_ = escrituraDeDialogo(this, guardar_, cancelar,
                                    QStringLiteral("almacen/insumo/")
                                        + (ins_ ? QString::number(ins_->id) : QStringLiteral("nuevo")));
}

QCoro::Task<> FormularioInsumoDialog::_guardar() {
    // Drops presses while the save button is disabled, which covers a second press during a
    // running request.
    if (!guardar_->isEnabled())
        co_return;
    // An empty id is sent for a new supply, the existing id for an edit.
    std::optional<qint64> id;
    if (ins_)
        id = ins_->id;
    const QString nombre = nombre_->text().trimmed();
    const QString unidad = unidad_->text().trimmed();
    const QString codigo = codigo_->text().trimmed();
    // The minimum goes through leerCantidad; the other fields are sent trimmed.
    const double minimo = leerCantidad(minimo_->text());
    // A previous error is hidden before each attempt.
    error_->hide();
    try {
        const auto ok = co_await escritura_->enviar(&ds::saveInsumo, id, nombre, unidad, codigo, minimo);
        // Closes as Accepted only on a present, true result; any other result keeps the dialog
        // open.
        if (ok && *ok)
            accept();
    } catch (const std::exception &e) {
        // The failure is shown on the dialog's error line, and the dialog stays open.
        avisarFallaEscritura(error_, e);
    }
}

EntradaStockDialog::EntradaStockDialog(InsumoAlmacen ins, std::function<QCoro::Task<>()> alFallar, QWidget *parent)
    : QDialog(parent), ins_(std::move(ins)), alFallar_(std::move(alFallar)) {
    setObjectName(QStringLiteral("EntradaStockDialog"));
    const ArmazonDialogo a = armarDialogo(this, QStringLiteral("Entrada de stock"));
    auto *nombre = new QLabel(ins_.nombre, this);
    nombre->setTextFormat(Qt::PlainText);
    QFont f = nombre->font();
    f.setPixelSize(15);
    nombre->setFont(f);
    a.cuerpo->addWidget(nombre);
    // The label carries the supply's unit; the field starts empty.
    cantidad_ = campoEtiquetado(a.cuerpo, this, QStringLiteral("Cantidad a agregar (") + ins_.unidad + QStringLiteral(")"), {});
    cantidad_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    error_ = new QLabel(this);
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #C62828;"));
    error_->hide();
    a.cuerpo->addWidget(error_);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    agregar_ = botonDialogo(this, QStringLiteral("Agregar"), "#43A047");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(agregar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(agregar_, &QPushButton::clicked, this, [this] { _agregar(); });
    connect(cantidad_, &QLineEdit::returnPressed, this, [this] { _agregar(); });
    cantidad_->setFocus();
    // The field too: Enter in it books the entry.
    escritura_ = escrituraDeDialogo(this, agregar_, cancelar, QStringLiteral("almacen/entrada/") + QString::number(ins_.id));
    // The key above holds the supply id, so every entry dialog of one supply uses the same key;
    // the quantity field is also passed to bloquear, and alFallar_ becomes the reload.
    escritura_->bloquear({cantidad_}).recargar(alFallar_).avisoPropio(
        QStringLiteral(". Revisa el stock antes de repetir la entrada."));
}

QCoro::Task<> EntradaStockDialog::_agregar() {
    // Enter in the field calls this directly, so the button's disabled state is checked here
    // rather than relied on.
    if (!agregar_->isEnabled())
        co_return;
    const double cantidad = leerCantidad(cantidad_->text());
    // A quantity of zero or less returns without a message.
    if (cantidad <= 0)
        co_return;
    const qint64 id = ins_.id;
    error_->hide();
    std::optional<bool> ok;
    QString falla;
    bool incierto = false;
    try {
        ok = co_await escritura_->enviar(&ds::entradaStock, id, cantidad);
        // An empty result ends here without any message.
        if (!ok)
            co_return;
    } catch (const std::exception &e) {
        falla = servidor::textoDe(e);
        // Records whether the failure leaves it unknown whether the entry was booked; mensajeFalla
        // and the reload below depend on it.
        incierto = servidor::desenlaceIncierto(e);
        trazaConsola(QStringLiteral("Error: ") + falla);
    }
    // A true result closes the dialog as Accepted, and the screen then reloads.
    if (ok && *ok) {
        accept();
        co_return;
    }
    // Only an exception produces the message; a false result leaves the dialog open as it is.
    if (!falla.isEmpty()) {
        // The entry may have been booked before the connection broke.
        error_->setText(escritura_->mensajeFalla(QStringLiteral("Error: ") + falla, incierto));
        error_->show();
        // An unknown outcome has reloaded already.
        if (alFallar_ && !incierto)
            alFallar_();
    }
}

}  // namespace almacen

InsumosAlmacenScreen::InsumosAlmacenScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("InsumosAlmacenScreen"));
    BarraAplicacion *barra = barraAlmacen(this, QStringLiteral("Insumos — Almacén"), color::azul);
    connect(accionIcono(barra, QStringLiteral("actualizar"), QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            [this] { _cargar(); });
    connect(accionIcono(barra, QStringLiteral("mas"), QStringLiteral("Nuevo insumo")), &QToolButton::clicked, this,
            [this] { _abrirFormulario(); });
    QVBoxLayout *col = columnaPantalla(this, barra);

    busqueda_ = new QLineEdit(this);
    busqueda_->setPlaceholderText(QStringLiteral("Buscar insumo..."));
    busqueda_->setAccessibleName(QStringLiteral("Buscar insumo"));
    auto *filaBusqueda = new QHBoxLayout;
    filaBusqueda->setContentsMargins(12, 12, 12, 8);
    auto *lupa = new QLabel(this);
    lupa->setPixmap(icono(QStringLiteral("buscar"), 18, color::gris));
    filaBusqueda->addWidget(lupa);
    filaBusqueda->addWidget(busqueda_);
    col->addLayout(filaBusqueda);
    // Typing only refilters the loaded supplies; it sends no request.
    connect(busqueda_, &QLineEdit::textChanged, this, [this] { redibujar(); });

    // One model feeds both views, so the table and the card list show the same rows.
    modelo_ = new QStandardItemModel(this);
    pila_ = new QStackedWidget(this);
    auto *espera = new QWidget(pila_);
    auto *centro = new QVBoxLayout(espera);
    centro->addWidget(new Progreso(espera, color::azul, 32), 0, Qt::AlignCenter);
    tabla_ = new QTableView(pila_);
    tabla_->setAccessibleName(QStringLiteral("Insumos"));
    tabla_->setModel(modelo_);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->verticalHeader()->hide();
    tabla_->horizontalHeader()->setStretchLastSection(true);
    lista_ = new QListView(pila_);
    lista_->setAccessibleName(QStringLiteral("Insumos"));
    lista_->setModel(modelo_);
    // The list shows column 0, whose item carries the title, subtitle, right-hand texts, highlight
    // and icon roles set for the cards.
    lista_->setModelColumn(0);
    lista_->setItemDelegate(new DelegadoTarjeta(lista_));
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSpacing(2);
    lista_->setContextMenuPolicy(Qt::CustomContextMenu);
    lista_->setStyleSheet(QStringLiteral("QListView { background: #FAFAFA; border: none; }"));
    // Model rows follow mostrados_ in order, so the row number picks the supply; the bound check
    // skips rows outside that list.
    connect(lista_, &QListView::clicked, this, [this](const QModelIndex &i) {
        if (i.row() < mostrados_.size())
            _abrirEntrada(mostrados_[i.row()]);
    });
    // A long press (or the context menu) edits the supply.
    connect(lista_, &QListView::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex i = lista_->indexAt(p);
        if (i.isValid() && i.row() < mostrados_.size())
            _abrirFormulario(mostrados_[i.row()]);
    });
    // Page order: 0 spinner, 1 table, 2 card list.
    pila_->addWidget(espera);
    pila_->addWidget(tabla_);
    pila_->addWidget(lista_);
    col->addWidget(pila_, 1);
    // Shows the spinner, since cargando_ starts true.
    redibujar();
}

void InsumosAlmacenScreen::alMostrarPrimeraVez() { _cargar(); }

void InsumosAlmacenScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // While loading the spinner stays; otherwise the width picks table or list.
    if (!cargando_)
        pila_->setCurrentWidget(muestraTabla() ? static_cast<QWidget *>(tabla_) : lista_);
}

bool InsumosAlmacenScreen::muestraTabla() const { return esAncha(anchoVentana(this), kUmbral); }

QList<InsumoAlmacen> InsumosAlmacenScreen::_filtrados() const {
    // Matching is a lower-cased substring test on name or code, so "har" finds "Harina"; an empty
    // query returns every supply.
    const QString q = busqueda_->text().toLower();
    if (q.isEmpty())
        return insumos_;
    QList<InsumoAlmacen> out;
    for (const InsumoAlmacen &i : insumos_)
        if (i.nombre.toLower().contains(q) || i.codigo.toLower().contains(q))
            out.append(i);
    return out;
}

QCoro::Task<> InsumosAlmacenScreen::_cargar() {
    // Each call takes a new number; a reply is stored only if it belongs to the latest call and
    // the screen still exists.
    const int carga = ++cargaActual_;
    cargando_ = true;
    redibujar();
    QPointer<InsumosAlmacenScreen> self(this);
    try {
        QList<InsumoAlmacen> lista = co_await ds::getInsumos();
        if (!self || carga != cargaActual_)
            co_return;
        insumos_ = std::move(lista);
        cargando_ = false;
        redibujar();
    } catch (const std::exception &e) {
        // The indicator stays; the refresh button tries again.
        trazaConsola(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
}

void InsumosAlmacenScreen::redibujar() {
    if (cargando_) {
        pila_->setCurrentIndex(0);
        return;
    }
    // mostrados_ is refreshed here so clicks and row actions index the same list the model is
    // built from.
    mostrados_ = _filtrados();
    // clear() also drops the header labels, so they are set again on every rebuild.
    modelo_->clear();
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Código"), QStringLiteral("Unidad"),
                                        QStringLiteral("Disponible"), QStringLiteral("Stock mín."),
                                        QStringLiteral("Acciones")});
    for (const InsumoAlmacen &i : mostrados_) {
        // A supply that stockBajo reports gets a red icon and a bold red available quantity.
        const bool bajo = stockBajo(i);
        auto *nombre = new QStandardItem(i.nombre);
        QFont medio = font();
        medio.setWeight(QFont::Medium);
        nombre->setFont(medio);
        // The roles below carry the card view's texts, highlight and icon on the same item the
        // table shows as Nombre.
        nombre->setData(i.nombre, RolTitulo);
        nombre->setData(i.unidad + QStringLiteral(" • Cód: ") + i.codigo, RolSubtitulo);
        nombre->setData(formatoCantidad(i.disponible), RolDerecha);
        nombre->setData(QStringLiteral("mín: ") + formatoCantidad(i.stockMinimo), RolDerechaPequena);
        nombre->setData(bajo, RolResaltado);
        nombre->setData(QStringLiteral("insumos"), RolIcono);
        nombre->setData(bajo ? color::rojo : color::azul, RolColorIcono);
        auto *disponible = new QStandardItem(formatoCantidad(i.disponible));
        disponible->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (bajo) {
            QFont negrita = font();
            negrita.setBold(true);
            disponible->setFont(negrita);
            disponible->setForeground(color::rojo);
        }
        auto *minimo = new QStandardItem(formatoCantidad(i.stockMinimo));
        minimo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The last column gets an empty item as the cell that holds the action buttons.
        modelo_->appendRow({nombre, new QStandardItem(i.codigo), new QStandardItem(i.unidad), disponible, minimo,
                            new QStandardItem});
    }
    // The row actions of the table.
    for (int r = 0; r < mostrados_.size(); ++r) {
        auto *celda = new QWidget(tabla_);
        auto *fila = new QHBoxLayout(celda);
        fila->setContentsMargins(4, 0, 4, 0);
        auto *entrada = new QToolButton(celda);
        entrada->setIcon(QIcon(icono(QStringLiteral("mas"), 18, color::verde)));
        entrada->setToolTip(QStringLiteral("Entrada de stock"));
        entrada->setAccessibleName(QStringLiteral("Entrada de stock"));
        entrada->setAutoRaise(true);
        auto *editar = new QToolButton(celda);
        editar->setIcon(QIcon(icono(QStringLiteral("editar"), 18, QColor(0x42, 0x42, 0x42))));
        editar->setToolTip(QStringLiteral("Editar"));
        editar->setAccessibleName(QStringLiteral("Editar"));
        editar->setAutoRaise(true);
        fila->addWidget(entrada);
        fila->addWidget(editar);
        fila->addStretch(1);
        // Copied by value into the lambdas, so each button keeps its supply even after mostrados_
        // is rebuilt.
        const InsumoAlmacen ins = mostrados_[r];
        connect(entrada, &QToolButton::clicked, this, [this, ins] { _abrirEntrada(ins); });
        connect(editar, &QToolButton::clicked, this, [this, ins] { _abrirFormulario(ins); });
        // Column 5 is Acciones.
        tabla_->setIndexWidget(modelo_->index(r, 5), celda);
    }
    // Column 0 stretches and the rest fit their contents; these modes are set after the rows are
    // added, on each rebuild.
    tabla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 6; ++c)
        tabla_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    pila_->setCurrentWidget(muestraTabla() ? static_cast<QWidget *>(tabla_) : lista_);
}

QCoro::Task<> InsumosAlmacenScreen::_abrirFormulario(std::optional<InsumoAlmacen> ins) {
    QPointer<InsumosAlmacenScreen> self(this);
    auto *d = new FormularioInsumoDialog(std::move(ins), this);
    // An unknown save outcome reloads the screen through this hook.
    d->escritura()->recargar(recargaDe(this, &InsumosAlmacenScreen::_cargar));
    const int r = co_await mostrarDialogo(d);
    // A reload follows only an accepted dialog on a screen that still exists.
    if (self && r == QDialog::Accepted)
        _cargar();
}

QCoro::Task<> InsumosAlmacenScreen::_abrirEntrada(InsumoAlmacen ins) {
    QPointer<InsumosAlmacenScreen> self(this);
    // The screen's _cargar becomes the dialog's alFallar, which it runs after a failed entry.
    auto *d = new EntradaStockDialog(std::move(ins), recargaDe(this, &InsumosAlmacenScreen::_cargar), this);
    const int r = co_await mostrarDialogo(d);
    if (self && r == QDialog::Accepted)
        _cargar();
}
