/*
 * Lists every user as a card, with total, active and inactive counts, a text search and type and
 * state filters. From the list you can open the create and edit screens, or switch a user's active
 * state after a confirmation. _cargarUsuarios fills cargados_, and _pintarConteo counts it.
 * _aplicarFiltros derives mostrados_ from it and the three filter values, and _pintarTarjetas
 * rebuilds the cards from mostrados_. _actualizarDisposicion re-grids the counts and filters and
 * rebuilds the cards when the width crosses 600 px. Loads are numbered so only the newest reaches
 * the screen, and one shared Escritura carries every state switch and reloads through
 * _cargarUsuarios.
 */
#include "usuarios/ListaUsuariosScreen.h"

#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/DataSourceUsuarios.h"
#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioPiezas.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Columna.h"
#include "widgets/ConfirmacionDialog.h"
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

namespace usuarios {

// activo is compared with 1 and 0 exactly, so any other value counts toward total but neither
// bucket. Example: activo values 1, 0 and 2 give total 3, activos 1 and inactivos 1.
Conteo contar(const QList<Usuario> &lista) {
    Conteo c;
    c.total = lista.size();
    for (const Usuario &u : lista) {
        c.activos += u.activo == 1;
        c.inactivos += u.activo == 0;
    }
    return c;
}

QList<Usuario> filtrarUsuarios(const QList<Usuario> &lista, const QString &busqueda, const QString &tipo,
                               const QString &estado) {
    const QString b = busqueda.toLower();
    QList<Usuario> out;
    for (const Usuario &u : lista) {
        const bool texto = busqueda.isEmpty() || u.usuario.toLower().contains(b) || u.telefono.contains(busqueda)
                           || (u.correo && u.correo->toLower().contains(b));
        const bool deTipo = tipo == QLatin1String("todos") || tipo == u.tipoUsuario;
        const bool deEstado = estado == QLatin1String("todos") || (estado == QLatin1String("activo") && u.activo == 1)
                              || (estado == QLatin1String("inactivo") && u.activo == 0);
        if (texto && deTipo && deEstado)
            out.append(u);
    }
    return out;
}

}  // namespace usuarios

namespace {

// azul, verde and rojo color the count tiles, badges and buttons; gris marks inactive avatars and
// the empty-state icon.
const QColor azul(0x15, 0x65, 0xC0);
const QColor verde(0x38, 0x8E, 0x3C);
const QColor rojo(0xD3, 0x2F, 0x2F);
const QColor gris(0x9E, 0x9E, 0x9E);

// The ID selector styles only the frame itself, so the labels inside do not inherit its border.
QFrame *tarjetaBlanca(QWidget *padre) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("tarjetaLista"));
    f->setStyleSheet(QStringLiteral("#tarjetaLista { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    return f;
}

// Returns the tile and writes its number label to numero, so the caller can update the count
// later.
QWidget *piezaConteo(const QString &etiqueta, const QString &icono, const QColor &color, QLabel *&numero, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->setSpacing(2);
    auto *ic = new QLabel(w);
    ic->setPixmap(usuarios::pixmapIcono(icono, 28, color));
    numero = new QLabel(QStringLiteral("0"), w);
    numero->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: %1;").arg(color.name()));
    auto *et = new QLabel(etiqueta, w);
    et->setTextFormat(Qt::PlainText);
    et->setStyleSheet(QStringLiteral("color: #616161;"));
    for (QLabel *l : {ic, numero, et}) {
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    return w;
}

// Returns the text label so the caller can elide or limit it.
QLabel *etiquetaCon(const QString &icono, const QString &texto, QWidget *padre, QHBoxLayout *fila) {
    auto *ic = new QLabel(padre);
    ic->setPixmap(usuarios::pixmapIcono(icono, 16, QColor(0x75, 0x75, 0x75)));
    auto *t = new QLabel(texto, padre);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("color: #616161;"));
    fila->addWidget(ic);
    fila->addWidget(t);
    return t;
}

// Counts the true entries in permisos. Example: permisos true, false, true gives 2.
int modulosConAcceso(const Usuario &u) {
    int n = 0;
    for (bool b : u.permisos)
        n += b;
    return n;
}

}  // namespace

// cuerpo_ holds the waiting page at index 0 and the scrollable column added by paginaDesplazable
// at index 1. The column is shown first, with zero counts and the empty state, until
// alMostrarPrimeraVez starts the load.
ListaUsuariosScreen::ListaUsuariosScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("ListaUsuariosScreen"));
    // Set once on close.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Gestión de Usuarios"), this);
    QToolButton *refrescar = barra->agregarAccion(QString(), QStringLiteral("Actualizar"));
    refrescar->setIcon(usuarios::icono(QStringLiteral("actualizar"), Qt::white));
    connect(refrescar, &QToolButton::clicked, this, [this] { _cargarUsuarios(); });
    col->addWidget(barra);

    cuerpo_ = new QStackedWidget(this);
    col->addWidget(cuerpo_, 1);
    cuerpo_->addWidget(usuarios::paginaEspera(cuerpo_));

    auto *columna = new QWidget;
    auto *v = new QVBoxLayout(columna);
    // The 80 px bottom margin is the 56 px create button plus its 24 px gap, so the button does
    // not cover the last card.
    v->setContentsMargins(16, 16, 16, 80);
    v->setSpacing(12);
    usuarios::paginaDesplazable(cuerpo_, columna, 1200);
    cuerpo_->setCurrentIndex(1);

    // Counts.
    auto *cConteo = tarjetaBlanca(columna);
    // The tiles are placed in this grid later by _actualizarDisposicion, not here.
    conteo_ = new QGridLayout(cConteo);
    piezasConteo_[0] = piezaConteo(QStringLiteral("Total Usuarios"), QStringLiteral("personas"), azul, numeros_[0], cConteo);
    piezasConteo_[1] = piezaConteo(QStringLiteral("Activos"), QStringLiteral("check"), verde, numeros_[1], cConteo);
    piezasConteo_[2] = piezaConteo(QStringLiteral("Inactivos"), QStringLiteral("anular"), rojo, numeros_[2], cConteo);
    // Names by index: tile 0 is total, 1 activos, 2 inactivos.
    for (int i = 0; i < 3; ++i)
        numeros_[i]->setObjectName(QStringList{QStringLiteral("total"), QStringLiteral("activos"), QStringLiteral("inactivos")}[i]);
    v->addWidget(cConteo);

    // Filters.
    auto *cFiltros = tarjetaBlanca(columna);
    auto *vf = new QVBoxLayout(cFiltros);
    auto *tf = new QLabel(QStringLiteral("Filtros"), cFiltros);
    tf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    vf->addWidget(tf);
    filtros_ = new QGridLayout;
    filtros_->setHorizontalSpacing(12);
    vf->addLayout(filtros_);
    buscar_ = new QLineEdit(cFiltros);
    buscar_->setObjectName(QStringLiteral("buscarUsuario"));
    buscar_->setPlaceholderText(QStringLiteral("Buscar usuario"));
    buscar_->setAccessibleName(QStringLiteral("Buscar usuario"));
    buscar_->setMinimumHeight(34);
    usuarios::iconoEnCampo(buscar_, QStringLiteral("buscar"));
    // Refilters on every keystroke.
    connect(buscar_, &QLineEdit::textChanged, this, [this](const QString &t) {
        busqueda_ = t;
        _aplicarFiltros();
    });
    // Each option carries display text and a data value. The filters read the data, so changing
    // the visible text (as done for "Admin") does not change what is filtered.
    const auto combo = [&](const QString &etiqueta, QComboBox *&c, const QList<QPair<QString, QString>> &opciones) {
        auto *w = new QWidget(cFiltros);
        auto *h = new QVBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        auto *et = new QLabel(etiqueta, w);
        et->setTextFormat(Qt::PlainText);
        c = new QComboBox(w);
        c->setAccessibleName(etiqueta);
        c->setMinimumHeight(34);
        for (const auto &[texto, valor] : opciones)
            c->addItem(texto, valor);
        et->setBuddy(c);
        h->addWidget(et);
        h->addWidget(c);
        return w;
    };
    // These three widgets are what _actualizarDisposicion moves in the filter grid: the search
    // field itself, and each combo together with its label.
    piezasFiltro_[0] = buscar_;
    piezasFiltro_[1] = combo(QStringLiteral("Tipo"), tipo_,
                             {{QStringLiteral("Todos"), QStringLiteral("todos")},
                              {QStringLiteral("Vendedor"), QStringLiteral("vendedor")},
                              {QStringLiteral("Administrador"), QStringLiteral("administrador")}});
    piezasFiltro_[2] = combo(QStringLiteral("Estado"), estado_,
                             {{QStringLiteral("Todos"), QStringLiteral("todos")},
                              {QStringLiteral("Activos"), QStringLiteral("activo")},
                              {QStringLiteral("Inactivos"), QStringLiteral("inactivo")}});
    tipo_->setObjectName(QStringLiteral("filtroTipo"));
    estado_->setObjectName(QStringLiteral("filtroEstado"));
    // Stores the option's data value, such as "vendedor", not its visible text.
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this] {
        filtroTipo_ = tipo_->currentData().toString();
        _aplicarFiltros();
    });
    connect(estado_, &QComboBox::currentIndexChanged, this, [this] {
        filtroEstado_ = estado_->currentData().toString();
        _aplicarFiltros();
    });
    v->addWidget(cFiltros);

    // Cards or the empty state.
    vacio_ = new QWidget(columna);
    // Shown whenever mostrados_ is empty, whether no users are loaded or none match the filters.
    vacio_->setObjectName(QStringLiteral("vacioUsuarios"));
    auto *vv = new QVBoxLayout(vacio_);
    auto *icv = new QLabel(vacio_);
    icv->setPixmap(usuarios::pixmapIcono(QStringLiteral("personas"), 64, gris));
    auto *t1 = new QLabel(QStringLiteral("No se encontraron usuarios"), vacio_);
    t1->setStyleSheet(QStringLiteral("font-size: 13pt; color: #616161;"));
    auto *t2 = new QLabel(QStringLiteral("Ajusta los filtros o crea un nuevo usuario"), vacio_);
    t2->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    for (QLabel *l : {icv, t1, t2})
        vv->addWidget(l, 0, Qt::AlignHCenter);
    v->addWidget(vacio_);
    // Emptied and refilled by _pintarTarjetas.
    tarjetas_ = new QVBoxLayout;
    tarjetas_->setSpacing(10);
    v->addLayout(tarjetas_);
    v->addStretch(1);

    // Placed by resizeEvent, not by a layout.
    crear_ = new QPushButton(QStringLiteral("+"), this);
    crear_->setObjectName(QStringLiteral("crearUsuario"));
    crear_->setAccessibleName(QStringLiteral("Crear usuario"));
    crear_->setToolTip(QStringLiteral("Crear usuario"));
    crear_->setFixedSize(56, 56);
    crear_->setCursor(Qt::PointingHandCursor);
    crear_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-size: 24pt; border-radius: 28px; }"
                                         "QPushButton:hover { background: #1976D2; }"));
    connect(crear_, &QPushButton::clicked, this, [this] { _navegarACrearUsuario(); });

    // forzar makes the first layout run regardless of the current width.
    _actualizarDisposicion(true);
    _pintarConteo();
    _pintarTarjetas();
}

// The first load waits until the screen is first shown.
void ListaUsuariosScreen::alMostrarPrimeraVez() { _cargarUsuarios(); }

// Keeps the create button 24 px from the bottom-right corner and above the list, then checks
// whether the layout mode has changed.
void ListaUsuariosScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    crear_->move(width() - crear_->width() - 24, height() - crear_->height() - 24);
    crear_->raise();
    _actualizarDisposicion();
}

// Returns early unless forced, laid out for the first time, or the narrow flag changed. Example:
// 599 px is narrow and 600 px is wide, so crossing that boundary re-grids everything and rebuilds
// the cards.
void ListaUsuariosScreen::_actualizarDisposicion(bool forzar) {
    const bool estrecha = width() < 600;
    if (!forzar && estrecha == estrecha_ && dispuesta_)
        return;
    dispuesta_ = true;
    estrecha_ = estrecha;
    for (QWidget *w : piezasConteo_)
        conteo_->removeWidget(w);
    if (estrecha_) {
        // Narrow: the total spans both columns of row 0, with active and inactive side by side
        // below it.
        conteo_->addWidget(piezasConteo_[0], 0, 0, 1, 2);
        conteo_->addWidget(piezasConteo_[1], 1, 0);
        conteo_->addWidget(piezasConteo_[2], 1, 1);
    } else {
        for (int i = 0; i < 3; ++i)
            conteo_->addWidget(piezasConteo_[i], 0, i);
    }
    for (QWidget *w : piezasFiltro_)
        filtros_->removeWidget(w);
    // Clears the stretch of every column first, so a stretch from the other layout does not
    // linger.
    for (int c = 0; c < 4; ++c)
        filtros_->setColumnStretch(c, 0);
    if (estrecha_) {
        filtros_->addWidget(piezasFiltro_[0], 0, 0, 1, 2);
        filtros_->addWidget(piezasFiltro_[1], 1, 0);
        filtros_->addWidget(piezasFiltro_[2], 1, 1);
        filtros_->setColumnStretch(0, 1);
        filtros_->setColumnStretch(1, 1);
    } else {
        // Bottom alignment lines the search field up with the combos, whose labels sit above them.
        filtros_->addWidget(piezasFiltro_[0], 0, 0, Qt::AlignBottom);
        filtros_->addWidget(piezasFiltro_[1], 0, 1);
        filtros_->addWidget(piezasFiltro_[2], 0, 2);
        filtros_->setColumnStretch(0, 2);
        filtros_->setColumnStretch(1, 1);
        filtros_->setColumnStretch(2, 1);
    }
    // Item 2 is the administrator option. Only its text is shortened when narrow; its data stays
    // "administrador".
    tipo_->setItemText(2, estrecha_ ? QStringLiteral("Admin") : QStringLiteral("Administrador"));
    // Cards are rebuilt because their inner layout depends on estrecha_.
    _pintarTarjetas();
}

// Shows the waiting page and awaits the users. The error is kept as text so one check after the
// await covers both paths. A stale or closed load returns there, and the newest load restores page
// 1. Example: if load 1 finishes after load 2 has started, it returns and load 2 finishes the
// work.
QCoro::Task<> ListaUsuariosScreen::_cargarUsuarios() {
    QPointer<ListaUsuariosScreen> self(this);
    const quint64 carga = ++ultimaCarga_;
    cargando_ = true;
    cuerpo_->setCurrentIndex(0);
    QString error;
    QList<Usuario> lista;
    try {
        lista = co_await DataSource::obtenerUsuarios();
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
    }
    // Only the load started last speaks.
    if (!self || !abierta() || carga != ultimaCarga_)
        co_return;
    cargando_ = false;
    cuerpo_->setCurrentIndex(1);
    // On error cargados_ keeps the previous list, so counts and cards stay as they were.
    if (!error.isEmpty()) {
        mostrarError(QStringLiteral("Error al cargar usuarios: ") + error);
        co_return;
    }
    // Counts use every loaded user, and the cards then use the filtered subset.
    cargados_ = lista;
    _pintarConteo();
    _aplicarFiltros();
}

void ListaUsuariosScreen::_aplicarFiltros() {
    mostrados_ = usuarios::filtrarUsuarios(cargados_, busqueda_, filtroTipo_, filtroEstado_);
    _pintarTarjetas();
}

// Counts come from cargados_, so the filters never change the totals.
void ListaUsuariosScreen::_pintarConteo() {
    const usuarios::Conteo c = usuarios::contar(cargados_);
    numeros_[0]->setText(QString::number(c.total));
    numeros_[1]->setText(QString::number(c.activos));
    numeros_[2]->setText(QString::number(c.inactivos));
}

// Old cards are hidden at once and deleted later by the event loop. The empty state shows only
// when no card will follow.
void ListaUsuariosScreen::_pintarTarjetas() {
    while (tarjetas_->count() > 0) {
        QLayoutItem *item = tarjetas_->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    vacio_->setVisible(mostrados_.isEmpty());
    for (const Usuario &u : mostrados_)
        tarjetas_->addWidget(_tarjeta(u));
}

// The card is built without a parent and is reparented when added to tarjetas_. The button lambdas
// capture a copy of u, so they act on the user as loaded.
QWidget *ListaUsuariosScreen::_tarjeta(const Usuario &u) {
    const bool activo = u.activo == 1;
    const bool admin = u.tipoUsuario == QLatin1String("administrador");
    auto *f = tarjetaBlanca(nullptr);
    f->setObjectName(QStringLiteral("tarjetaLista"));
    f->setProperty("idusuario", u.idusuario);
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(12);
    h->addWidget(usuarios::avatar(u.usuario, activo ? azul : gris, f), 0, Qt::AlignTop);
    auto *info = new QVBoxLayout;
    info->setSpacing(4);
    h->addLayout(info, 1);
    auto *nombre = new QLabel(u.usuario, f);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    auto *insignias = new QHBoxLayout;
    insignias->setSpacing(6);
    // Narrow shows ADMIN or VENDEDOR by the admin flag alone. Wide shows tipoUsuario in upper
    // case, whatever its value.
    const QString tipoTexto = estrecha_ ? (admin ? QStringLiteral("ADMIN") : QStringLiteral("VENDEDOR")) : u.tipoUsuario.toUpper();
    auto *bTipo = usuarios::insignia(tipoTexto, admin ? rojo : azul, f);
    bTipo->setObjectName(QStringLiteral("insigniaTipo"));
    auto *bEstado = usuarios::insignia(activo ? QStringLiteral("ACTIVO") : QStringLiteral("INACTIVO"), activo ? verde : rojo, f);
    bEstado->setObjectName(QStringLiteral("insigniaEstado"));
    const QString modulos = QString::number(modulosConAcceso(u)) + QStringLiteral(" módulos con acceso");

    auto *editar = new QPushButton(f);
    editar->setObjectName(QStringLiteral("editarUsuario"));
    auto *estado = new QPushButton(f);
    estado->setObjectName(QStringLiteral("estadoUsuario"));
    const QString textoEstado = activo ? QStringLiteral("Desactivar") : QStringLiteral("Activar");
    const QColor colorEstado = activo ? rojo : verde;
    const QString iconoEstado = activo ? QStringLiteral("persona-off") : QStringLiteral("persona");
    for (QPushButton *b : {editar, estado})
        b->setCursor(Qt::PointingHandCursor);

    // Narrow stacks the details under the name and puts text buttons in a row at the bottom. Wide
    // keeps the name and badges on one line and puts flat 36 px icon buttons in a column at the
    // right.
    if (estrecha_) {
        info->addWidget(nombre);
        insignias->addWidget(bTipo);
        insignias->addWidget(bEstado);
        insignias->addStretch(1);
        info->addLayout(insignias);
        auto *l1 = new QHBoxLayout;
        etiquetaCon(QStringLiteral("tienda"), u.puntoVentaNombre, f, l1);
        l1->addStretch(1);
        info->addLayout(l1);
        auto *l2 = new QHBoxLayout;
        etiquetaCon(QStringLiteral("telefono"), u.telefono, f, l2);
        if (u.correo) {
            QLabel *c = etiquetaCon(QStringLiteral("correo"), *u.correo, f, l2);
            c->setMaximumWidth(180);
            // The maximum width and elidedText use the same 180 px, so a long email ends in an
            // ellipsis.
            c->setText(c->fontMetrics().elidedText(*u.correo, Qt::ElideRight, 180));
        }
        l2->addStretch(1);
        info->addLayout(l2);
        auto *l3 = new QHBoxLayout;
        etiquetaCon(QStringLiteral("escudo"), modulos, f, l3);
        l3->addStretch(1);
        info->addLayout(l3);
        auto *botones = new QHBoxLayout;
        editar->setText(QStringLiteral("Editar"));
        editar->setIcon(usuarios::icono(QStringLiteral("editar"), azul));
        editar->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #1565C0; color: #1565C0; border-radius: 6px; padding: 6px; background: white; }"));
        estado->setText(textoEstado);
        estado->setIcon(usuarios::icono(iconoEstado, Qt::white));
        estado->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 6px; }").arg(colorEstado.name()));
        botones->addWidget(editar, 1);
        botones->addWidget(estado, 1);
        info->addLayout(botones);
    } else {
        insignias->addWidget(nombre);
        insignias->addWidget(bTipo);
        insignias->addWidget(bEstado);
        insignias->addStretch(1);
        info->addLayout(insignias);
        auto *pv = new QLabel(u.puntoVentaNombre, f);
        pv->setTextFormat(Qt::PlainText);
        // Gives "phone • email", or the phone and a trailing space when there is no email.
        auto *contacto = new QLabel(u.telefono + QStringLiteral(" ") + (u.correo ? QStringLiteral("• ") + *u.correo : QString()), f);
        contacto->setTextFormat(Qt::PlainText);
        auto *mod = new QLabel(modulos, f);
        mod->setTextFormat(Qt::PlainText);
        for (QLabel *l : {pv, contacto, mod}) {
            l->setStyleSheet(QStringLiteral("color: #616161;"));
            info->addWidget(l);
        }
        auto *botones = new QVBoxLayout;
        editar->setIcon(usuarios::icono(QStringLiteral("editar"), azul));
        editar->setToolTip(QStringLiteral("Editar usuario"));
        estado->setIcon(usuarios::icono(iconoEstado, colorEstado));
        estado->setToolTip(textoEstado + QStringLiteral(" usuario"));
        for (QPushButton *b : {editar, estado}) {
            b->setFlat(true);
            b->setFixedSize(36, 36);
            b->setIconSize(QSize(22, 22));
            botones->addWidget(b);
        }
        h->addLayout(botones);
    }
    // Accessible names follow the visible text when narrow and the tooltip when wide.
    editar->setAccessibleName(estrecha_ ? QStringLiteral("Editar") : QStringLiteral("Editar usuario"));
    estado->setAccessibleName(estrecha_ ? textoEstado : textoEstado + QStringLiteral(" usuario"));
    connect(editar, &QPushButton::clicked, this, [this, u] { _navegarAEditarUsuario(u); });
    connect(estado, &QPushButton::clicked, this, [this, u] { _confirmarCambioEstado(u); });
    // Every rebuilt card's state button is handed to the one shared writer.
    _escrituraEstado()->bloquear({estado});
    return f;
}

// User 1 is refused before any dialog. The dialog names the action in upper case. After
// acceptance, the new state is sent as 0 for an active user or 1 for an inactive one, followed by
// a success message and a reload. Example: an active user gets "Confirmar DESACTIVAR" and sends 0.
QCoro::Task<> ListaUsuariosScreen::_confirmarCambioEstado(Usuario u) {
    if (u.idusuario == 1) {
        mostrarError(QStringLiteral("El usuario Master no se puede desactivar"));
        co_return;
    }
    QPointer<ListaUsuariosScreen> self(this);
    const bool activo = u.activo == 1;
    const QString accion = activo ? QStringLiteral("desactivar") : QStringLiteral("activar");
    auto *dialogo = new ConfirmacionDialog(QStringLiteral("Confirmar ") + accion.toUpper(),
                                           QStringLiteral("¿Estás seguro de que deseas ") + accion + QStringLiteral(" al usuario \"")
                                               + u.usuario + QStringLiteral("\"?"),
                                           accion.toUpper(), QStringLiteral("Cancelar"), {}, {}, this);
    dialogo->setObjectName(QStringLiteral("confirmarEstado"));
    // Only activation gets the green confirm button; deactivation keeps the dialog's own style.
    if (!activo)
        dialogo->botonConfirmar()->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 6px 14px; }")
                                                     .arg(QLatin1String(colores::verde)));
    const int respuesta = co_await mostrarDialogo(dialogo);
    if (!self || !abierta() || respuesta != QDialog::Accepted)
        co_return;
    const qint64 id = u.idusuario;
    const int nuevo = activo ? 0 : 1;
    try {
        // A false result leaves nothing to report, so the coroutine ends silently.
        const bool enviada = co_await _escrituraEstado()->enviar(&DataSource::cambiarEstadoUsuario, id, nuevo);
        if (!enviada || !self || !abierta())
            co_return;
        mostrarExito(QStringLiteral("Estado del usuario actualizado correctamente"));
        // Not awaited: the coroutine ends while the reload runs.
        _cargarUsuarios();
    } catch (const std::exception &e) {
        if (!self || !abierta())
            co_return;
        QString texto = QStringLiteral("Error al cambiar estado del usuario: ") + servidor::textoDe(e);
        // The switch may have been stored: the list reloads through the write,
        // which holds until then.
        if (servidor::desenlaceIncierto(e))
            texto += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        // The message always carries the exception text, plus the uncertain-outcome warning when
        // that applies.
        mostrarError(texto);
    }
}

// Created on first use with its reload, and then shared by every card and every switch.
Escritura *ListaUsuariosScreen::_escrituraEstado() {
    // One switch at a time: every row's button waits for it.
    if (!cambioEstado_) {
        cambioEstado_ = new Escritura(this);
        cambioEstado_->recargar(recargaDe(this, &ListaUsuariosScreen::_cargarUsuarios));
    }
    return cambioEstado_;
}

// User 1 is refused before the edit screen is built.
void ListaUsuariosScreen::_navegarAEditarUsuario(const Usuario &u) {
    if (u.idusuario == 1) {
        mostrarError(QStringLiteral("El usuario Master no se puede editar"));
        return;
    }
    auto *p = new EditarUsuarioScreen(u.idusuario);
    QPointer<ListaUsuariosScreen> self(this);
    connect(p, &Pantalla::cerrada, this, [self](const QVariant &r) {
        // Reloads only for a result that is exactly a bool true; other types, such as an int 1,
        // are ignored.
        if (self && self->abierta() && r.typeId() == QMetaType::Bool && r.toBool())
            self->_cargarUsuarios();
    });
    navegador()->apilar(p);
}

void ListaUsuariosScreen::_navegarACrearUsuario() {
    auto *p = new CrearUsuarioScreen();
    QPointer<ListaUsuariosScreen> self(this);
    connect(p, &Pantalla::cerrada, this, [self](const QVariant &r) {
        // Unlike editing, any valid result reloads, even false; only an empty QVariant skips the
        // reload.
        if (self && self->abierta() && r.isValid())
            self->_cargarUsuarios();
    });
    navegador()->apilar(p);
}
