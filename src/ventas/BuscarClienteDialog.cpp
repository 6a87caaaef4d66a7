/*
 * Builds the client picker: a blue header with a close button, a search box, a "Nuevo Cliente"
 * button, and a body in which a spinner, an empty message or a scrolling list of client cards is
 * visible at a time, over a footer with the count. The first showEvent starts a single
 * asynchronous load of the user's point-of-sale clients. Typing refilters that loaded list
 * locally, and every change goes through _actualizarLista, which rebuilds all cards. A card click
 * stores the client and accepts, while "Nuevo Cliente" sets a flag and rejects. elegirCliente runs
 * the dialog, reads both results while the object still lives, and opens the clients register when
 * it was asked for.
 */
#include "ventas/BuscarClienteDialog.h"

#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "shell/Pantalla.h"
#include "shell/Rutas.h"
#include "ventas/ClientesScreen.h"
#include "ventas/DataSourceClientes.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor azul(0x15, 0x65, 0xC0);

// Texts on a client's card let the clicks through to the card.
QLabel *etiqueta(const QString &texto, const QString &estilo, QWidget *padre) {
    QLabel *l = literal::etiqueta(texto, padre, estilo);
    // The card is a QPushButton; letting presses through the labels makes a click on the name or
    // phone text press the card itself.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

BuscarClienteDialog::BuscarClienteDialog(const UserModel &user, QWidget *parent) : QDialog(parent), user_(user) {
    setObjectName(QStringLiteral("buscarClienteDialog"));
    setWindowTitle(QStringLiteral("Buscar Cliente"));
    setStyleSheet(QStringLiteral("#buscarClienteDialog { background: white; }"));
    // A load that completes after the dialog has closed checks this flag and leaves the widgets
    // alone.
    connect(this, &QDialog::finished, this, [this] { cerrado_ = true; });

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Header band: icon, title and the close button.
    auto *cabecera = new QWidget(this);
    cabecera->setObjectName(QStringLiteral("cabeceraBuscar"));
    cabecera->setAttribute(Qt::WA_StyledBackground);
    cabecera->setStyleSheet(QStringLiteral("#cabeceraBuscar { background: #1565C0; }"));
    auto *filaCab = new QHBoxLayout(cabecera);
    filaCab->setContentsMargins(16, 10, 8, 10);
    auto *lupa = new QLabel(cabecera);
    lupa->setPixmap(iconos::pixmap(QStringLiteral("buscar"), 22, Qt::white));
    filaCab->addWidget(lupa);
    auto *titulo = new QLabel(QStringLiteral("Buscar Cliente"), cabecera);
    titulo->setStyleSheet(QStringLiteral("color: white; font-size: 14pt; font-weight: bold;"));
    filaCab->addWidget(titulo, 1);
    auto *cerrar = new QToolButton(cabecera);
    cerrar->setObjectName(QStringLiteral("botonCerrar"));
    cerrar->setText(QStringLiteral("✕"));
    cerrar->setAccessibleName(QStringLiteral("Cerrar"));
    cerrar->setToolTip(QStringLiteral("Cerrar"));
    cerrar->setAutoRaise(true);
    cerrar->setCursor(Qt::PointingHandCursor);
    cerrar->setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 14pt; border: none; padding: 2px 8px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,0.15); border-radius: 4px; }"));
    // Closing this way leaves elegido_ empty, so the caller gets nothing.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    filaCab->addWidget(cerrar);
    col->addWidget(cabecera);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(16, 14, 16, 10);
    cuerpo->setSpacing(10);
    col->addLayout(cuerpo, 1);

    buscar_ = clientes::crearBuscador(QStringLiteral("Buscar por nombre, identidad o teléfono..."), 38, this);
    connect(buscar_, &QLineEdit::textChanged, this, &BuscarClienteDialog::_filtrarClientes);
    cuerpo->addWidget(buscar_);

    auto *nuevo = new QPushButton(QIcon(clientes::persona(24, Qt::white, clientes::Marca::Mas)),
                                  QStringLiteral("Nuevo Cliente"), this);
    nuevo->setObjectName(QStringLiteral("botonNuevoCliente"));
    nuevo->setAccessibleName(QStringLiteral("Nuevo Cliente"));
    // With autoDefault off, Enter in the search box does not press this button as the dialog's
    // default.
    nuevo->setAutoDefault(false);
    nuevo->setIconSize(QSize(20, 20));
    nuevo->setMinimumHeight(40);
    nuevo->setCursor(Qt::PointingHandCursor);
    nuevo->setStyleSheet(QStringLiteral("QPushButton { background: #388E3C; color: white; font-weight: bold;"
                                        " border-radius: 8px; padding: 6px 12px; }"
                                        "QPushButton:hover { background: #43A047; }"));
    connect(nuevo, &QPushButton::clicked, this, [this] {
        // The flag is set before reject so elegirCliente can read it once the dialog has finished.
        nuevoCliente_ = true;
        reject();
    });
    cuerpo->addWidget(nuevo);

    progreso_ = new Progreso(this, azul, 30);
    progreso_->setObjectName(QStringLiteral("cargandoLista"));
    progreso_->setAccessibleName(QStringLiteral("Cargando clientes"));
    progreso_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cuerpo->addWidget(progreso_, 1);

    // crearVacio hands back its text label through textoVacio_, which must be set before the first
    // _actualizarLista writes to it.
    vacio_ = clientes::crearVacio(clientes::persona(56, QColor(0xBD, 0xBD, 0xBD), clientes::Marca::Tachada),
                                  textoVacio_, this);
    vacio_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cuerpo->addWidget(vacio_, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    auto *contenido = new QWidget;
    filas_ = new QVBoxLayout(contenido);
    filas_->setContentsMargins(0, 0, 4, 0);
    filas_->setSpacing(6);
    // The stretch stays as the layout's last item; cards are inserted ahead of it and
    // vaciar(filas_, 1) keeps it, so cards pack at the top.
    filas_->addStretch(1);
    scroll->setWidget(contenido);
    cuerpo->addWidget(scroll, 1);
    // The whole scroll area is shown or hidden as the list, against the spinner and the empty
    // message.
    lista_ = scroll;

    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("pieBuscar"));
    banda->setAttribute(Qt::WA_StyledBackground);
    banda->setStyleSheet(QStringLiteral("#pieBuscar { background: #F5F5F5; border-top: 1px solid #E0E0E0; }"));
    auto *filaPie = new QHBoxLayout(banda);
    filaPie->setContentsMargins(16, 8, 16, 8);
    pie_ = new QLabel(banda);
    pie_->setObjectName(QStringLiteral("pie"));
    pie_->setStyleSheet(QStringLiteral("color: #616161;"));
    filaPie->addWidget(pie_);
    col->addWidget(banda);

    // Before any load, this first refresh shows the empty message and "0 clientes encontrados"
    // until showEvent starts the load.
    _ajustarTamano();
    _actualizarLista();
}

void BuscarClienteDialog::_ajustarTamano() {
    // Without a parent window the dialog keeps its default size.
    const QWidget *ventana = parentWidget() ? parentWidget()->window() : nullptr;
    if (!ventana)
        return;
    const QSize s = ventana->size();
    // A 1024x768 window gives a 500x576 dialog; a 480x800 window gives 432x600, nine tenths of its
    // width.
    resize(s.width() > 600 ? 500 : s.width() * 9 / 10, s.height() * 3 / 4);
}

void BuscarClienteDialog::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    // The search box takes the focus on every show, but only the first show starts a load.
    buscar_->setFocus();
    if (!cargaIniciada_) {
        cargaIniciada_ = true;
        _cargarClientes();
    }
}

QCoro::Task<> BuscarClienteDialog::_cargarClientes() {
    QPointer<BuscarClienteDialog> self(this);
    cargando_ = true;
    _actualizarLista();
    try {
        // The first argument is the state filter; the clients screen passes 1 for its "Activos"
        // chip.
        QList<Cliente> lista = co_await DataSource::listarClientes(1, user_.puntoVentaId, user_.idusuario);
        // A dialog destroyed or already closed during the await drops the result and touches no
        // member.
        if (!self || self->cerrado_)
            co_return;
        // Text typed during the load takes effect at its next change.
        todos_ = std::move(lista);
        mostrados_ = todos_;
    } catch (const std::exception &e) {
        if (!self || self->cerrado_)
            co_return;
        // The dialog has no message bar of its own: the window's shows under it.
        mostrarError(this, QStringLiteral("Error al cargar clientes: ") + servidor::textoDe(e));
    }
    // Success and failure both end here; after a failure the lists keep whatever they held before,
    // which on the first load is nothing.
    cargando_ = false;
    _actualizarLista();
}

void BuscarClienteDialog::_filtrarClientes(const QString &texto) {
    // false leaves e-mail out of the match, so only name, identity and phone are searched.
    mostrados_ = clientes::filtrar(todos_, texto, false);
    _actualizarLista();
}

QWidget *BuscarClienteDialog::_crearTarjeta(const Cliente &c) {
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("tarjetaCliente"));
    // Each card carries the id of its client as a dynamic property.
    b->setProperty("clienteId", c.id);
    b->setAccessibleName(c.nombre);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("#tarjetaCliente { background: white; border: 1px solid #E6E9ED; border-radius: 10px;"
                                    " text-align: left; }"
                                    "#tarjetaCliente:hover, #tarjetaCliente:focus { border-color: #1565C0; background: #F5F9FF; }"));
    auto *fila = new QHBoxLayout(b);
    fila->setContentsMargins(12, 8, 10, 8);
    fila->setSpacing(12);
    auto *avatar = clientes::crearAvatar(c.nombre, azul, 40, b);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    fila->addWidget(avatar);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(etiqueta(c.nombre, QStringLiteral("font-weight: bold; font-size: 11pt; color: #263238;"), b));
    textos->addWidget(etiqueta(QStringLiteral("ID: ") + c.identidad, QStringLiteral("color: #616161;"), b));
    textos->addWidget(etiqueta(QStringLiteral("Tel: ") + c.telefono, QStringLiteral("color: #616161;"), b));
    fila->addLayout(textos, 1);
    fila->addWidget(etiqueta(QStringLiteral("›"), QStringLiteral("color: #9E9E9E; font-size: 20pt;"), b));
    // A QPushButton sizes itself from its own text and icon, not from a child layout, so the
    // height comes from the layout's hint.
    b->setMinimumHeight(fila->sizeHint().height());
    // The lambda holds its own copy of the client, so the chosen record outlives the rebuilt card
    // list.
    connect(b, &QPushButton::clicked, this, [this, c] {
        elegido_ = c;
        accept();
    });
    return b;
}

void BuscarClienteDialog::_actualizarLista() {
    const int n = int(mostrados_.size());
    // One client gives "1 cliente encontrado"; zero or two give "0 clientes encontrados" and "2
    // clientes encontrados".
    pie_->setText(QString::number(n) + QStringLiteral(" cliente") + (n == 1 ? QString() : QStringLiteral("s"))
                  + QStringLiteral(" encontrado") + (n == 1 ? QString() : QStringLiteral("s")));
    // Keeps one item, the trailing stretch, and removes every card.
    clientes::vaciar(filas_, 1);
    progreso_->setVisible(cargando_);
    vacio_->setVisible(!cargando_ && mostrados_.isEmpty());
    lista_->setVisible(!cargando_ && !mostrados_.isEmpty());
    // An empty search box means nothing is loaded at all; any text means the filter matched
    // nothing.
    textoVacio_->setText(buscar_->text().isEmpty() ? QStringLiteral("No hay clientes registrados")
                                                   : QStringLiteral("No se encontraron clientes"));
    // No cards are built while loading; the spinner alone is visible.
    if (cargando_)
        return;
    int i = 0;
    for (const Cliente &c : mostrados_)
        filas_->insertWidget(i++, _crearTarjeta(c));
}

// user is taken by value so it stays valid across the awaits, and guardiaPadre tells whether padre
// survived the dialog.
QCoro::Task<std::optional<Cliente>> elegirCliente(QWidget *padre, UserModel user) {
    QPointer<QWidget> guardiaPadre(padre);
    auto *d = new BuscarClienteDialog(user, padre);
    QPointer<BuscarClienteDialog> dialogo(d);
    co_await mostrarDialogo(d);
    // The dialog is released later on the event loop; its answer is read now.
    if (!dialogo)
        co_return std::nullopt;
    const std::optional<Cliente> elegido = dialogo->clienteElegido();
    // The register opens only when the seller asked for it and the parent still exists; a parent
    // with no Navegador opens nothing.
    if (dialogo->pidioNuevoCliente() && guardiaPadre) {
        if (auto *navegador = Navegador::de(guardiaPadre))
            navegador->apilar(Rutas::clientesScreen(user));
    }
    // After "Nuevo Cliente" the dialog was rejected without a choice, so this is empty in that
    // case.
    co_return elegido;
}
