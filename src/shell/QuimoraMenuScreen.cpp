/*
 * Main menu screen: a two-tab bar switches between a card menu of the sections the user may open
 * and the ticket-selling screen. The card list is filtered once by permissions, then rebuilt into
 * a grid or a single column whenever the body's size calls for a different arrangement. Switching
 * to the selling tab first asks the server whether the user's cash box is open, showing a ring
 * beside the tab meanwhile and returning to the menu on refusal, on a closed box or on error. Taps
 * on cards are matched by title to screen builders, and log-out replaces the whole stack with a
 * fresh login screen.
 */
#include "shell/QuimoraMenuScreen.h"

#include "platform/Actualizador.h"
#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "ventas/DataSourceVentas.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Columna.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TarjetaMenu.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// Checks run top to bottom and the first match wins, so a tall window wins over every width test:
// 1700×1200 takes the first return, not the one for 1600. 1300×800 takes the 1200 branch; any
// width of 600 or less gets a default-built value.
DisposicionMenu elegirDisposicionMenu(int w, int h) {
    if (w > 700 && h > 1100)
        return {true, 2, 1.7, 20, 24};
    if (w >= 1600)
        return {true, 4, 1.6, 20, 24};
    if (w >= 1200)
        return {true, 4, 2.0, 16, 15};
    if (w >= 900)
        return {true, 3, 2.1, 16, 16};
    if (w > 700)
        return {true, 2, 2.0, 16, 16};
    if (w > 600)
        return {true, 2, 2.0, 12, 12};
    return {};
}

namespace {

// A light diagonal gradient under a faint square grid, 50 px apart.
class FondoMenu : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient runs from the top-left to the bottom-right corner, so it stretches with the
    // widget; the pattern is painted over it.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0xE3, 0xF2, 0xFD));
        g.setColorAt(1, QColor(0xF3, 0xE5, 0xF5));
        p.fillRect(rect(), g);
        pintarPatronFondo(p, size());
    }
};

}  // namespace

// The items must be filtered before _reconstruirContenido builds cards from them at the end of the
// constructor.
QuimoraMenuScreen::QuimoraMenuScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    _inicializarMenuItems();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // App bar: the point of sale and the version, centred; the log-out menu at the right.
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraMenu"));
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setStyleSheet(QStringLiteral("#barraMenu { background: #1565C0; } #barraMenu QLabel { color: white; }"
                                        "#barraMenu QToolButton { color: white; border: none; font-size: 16pt; padding: 0 8px; }"
                                        "#barraMenu QToolButton:hover { background: rgba(255,255,255,0.15); border-radius: 4px; }"
                                        "#barraMenu QToolButton::menu-indicator { image: none; width: 0; }"
                                        "#barraMenu QTabBar::tab { color: #BBDEFB; padding: 8px 28px; background: transparent;"
                                        " font-weight: bold; border-bottom: 3px solid transparent; }"
                                        "#barraMenu QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"));
    auto *barraCol = new QVBoxLayout(barra);
    barraCol->setContentsMargins(8, 6, 8, 0);
    barraCol->setSpacing(2);
    auto *filaTitulo = new QHBoxLayout;
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(0);
    auto *nombre = new QLabel(user_.puntoVentaNombre, barra);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    nombre->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(QStringLiteral("v1.45.8"), barra);
    version->setStyleSheet(QStringLiteral("font-size: 8pt; color: rgba(255,255,255,0.7);"));
    version->setAlignment(Qt::AlignCenter);
    titulos->addWidget(nombre);
    titulos->addWidget(version);
    auto *opciones = new QToolButton(barra);
    opciones->setText(QStringLiteral("⋮"));
    opciones->setAccessibleName(QStringLiteral("Opciones"));
    opciones->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(opciones);
    auto *salir = menu->addAction(iconos::icono(QStringLiteral("salir"), QColor(0xD3, 0x2F, 0x2F)),
                                  QStringLiteral("Cerrar Sesión"));
    connect(salir, &QAction::triggered, this, [this] { _mostrarDialogoCerrarSesion(); });
    opciones->setMenu(menu);
    // A spacer as wide as the options button on the left balances the button on the right, keeping
    // the names centred in the bar.
    filaTitulo->addSpacing(opciones->sizeHint().width());
    filaTitulo->addLayout(titulos, 1);
    filaTitulo->addWidget(opciones);
    barraCol->addLayout(filaTitulo);

    pestanas_ = new QTabBar(barra);
    pestanas_->addTab(QStringLiteral("MENÚ"));
    pestanas_->addTab(QStringLiteral("JUGAR"));
    pestanas_->setAccessibleName(QStringLiteral("Pestañas"));
    pestanas_->setExpanding(true);
    pestanas_->setDrawBase(false);
    pestanas_->setFocusPolicy(Qt::NoFocus);
    // The ring stands right after the label "JUGAR" while the box is checked.
    indicador_ = new Progreso(pestanas_, Qt::white, 14);
    indicador_->setObjectName(QStringLiteral("verificandoCaja"));
    indicador_->setAccessibleName(QStringLiteral("Verificando caja"));
    indicador_->hide();
    pestanas_->installEventFilter(this);  // no tab change by the mouse wheel; the ring follows the tab
    barraCol->addWidget(pestanas_);
    col->addWidget(barra);
    // Changes made by _mostrarPestana set cambioPropio_ and are skipped here, so only user clicks
    // start a cash-box check.
    connect(pestanas_, &QTabBar::currentChanged, this, [this](int i) {
        if (!cambioPropio_)
            _onTabChanged(i);
    });

    // Both tab contents live together; only one is visible.
    cuerpo_ = new QStackedWidget(this);
    // Watched for resizes so the menu arrangement follows the body's size.
    cuerpo_->installEventFilter(this);
    fondoMenu_ = new FondoMenu(cuerpo_);
    auto *fondoCol = new QVBoxLayout(fondoMenu_);
    fondoCol->setContentsMargins(0, 0, 0, 0);
    desplazamiento_ = new QScrollArea(fondoMenu_);
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setFrameShape(QFrame::NoFrame);
    desplazamiento_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    fondoCol->addWidget(desplazamiento_);
    cuerpo_->addWidget(fondoMenu_);
    venta_ = Rutas::mainLotteryScreen(user_, cuerpo_);
    cuerpo_->addWidget(venta_);
    col->addWidget(cuerpo_, 1);
    _reconstruirContenido();
}

// Card order follows this list, since _inicializarMenuItems keeps it. The titles must match those
// in _handleMenuTap's table letter for letter, accents included, or a tap does nothing.
QList<MenuItem> QuimoraMenuScreen::todasLasEntradas() {
    const QColor gris(0x54, 0x6E, 0x7A);
    return {
        {QStringLiteral("Ventas del Día"), QStringLiteral("grafica"), QColor(0x1E, 0x88, 0xE5),
         QStringLiteral("Consulta ventas y números vendidos"), QStringLiteral("ventas_del_dia")},
        {QStringLiteral("Registrar Sorteo"), QStringLiteral("trofeo"), QColor(0x43, 0xA0, 0x47),
         QStringLiteral("Registra números ganadores y calcula premios"), QStringLiteral("registrar_sorteo")},
        {QStringLiteral("Números Populares"), QStringLiteral("estrella"), QColor(0xFB, 0x8C, 0x00),
         QStringLiteral("Ver números más jugados y estadísticas"), QStringLiteral("numeros_populares")},
        {QStringLiteral("Reportes"), QStringLiteral("reporte"), QColor(0x8E, 0x24, 0xAA),
         QStringLiteral("Reportes de ventas y ganancias"), QStringLiteral("reportes_pv")},
        {QStringLiteral("Numeros vendidos"), QStringLiteral("lista"), QColor(0x00, 0x89, 0x7B),
         QStringLiteral("Ver cuanto se ha vendido por nro y su limite"), QStringLiteral("proximos_sorteos")},
        {QStringLiteral("Clientes Ganadores"), QStringLiteral("premio"), QColor(0xE5, 0x39, 0x35),
         QStringLiteral("Gestionar pagos de premios"), QStringLiteral("clientes_ganadores")},
        {QStringLiteral("Caja del Día"), QStringLiteral("caja"), QColor(0x6D, 0x4C, 0x41),
         QStringLiteral("Control de ingresos y egresos"), QStringLiteral("caja_del_dia")},
        {QStringLiteral("Configuración"), QStringLiteral("engrane"), gris,
         QStringLiteral("Horarios de sorteos y configuración general"), QStringLiteral("configuracion")},
        {QStringLiteral("Registro de clientes"), QStringLiteral("personas"), gris,
         QStringLiteral("Gestiona clientes y sus datos"), QStringLiteral("clientes")},
        {QStringLiteral("Buscar actualizaciones"), QStringLiteral("actualizar"), gris,
         QStringLiteral("Busca actualizaciones pendientes"), QStringLiteral("actualizaciones")},
        {QStringLiteral("Afiliados"), QStringLiteral("personas"), QColor(0x39, 0x49, 0xAB),
         QStringLiteral("Vendedores ambulantes"), QStringLiteral("afiliados")},
    };
}

// Keys in the list defer to the user's own permission; the update check is open to all; affiliates
// need an administrator, a digitador or a master user; any other key is refused.
bool QuimoraMenuScreen::_tienePermiso(const UserModel &user, const QString &clave) {
    static const QStringList banderas = {
        QStringLiteral("ventas_del_dia"), QStringLiteral("registrar_sorteo"), QStringLiteral("numeros_populares"),
        QStringLiteral("reportes_pv"),    QStringLiteral("proximos_sorteos"), QStringLiteral("clientes_ganadores"),
        QStringLiteral("caja_del_dia"),   QStringLiteral("configuracion"),    QStringLiteral("usuarios"),
        QStringLiteral("clientes"),
    };
    if (banderas.contains(clave))
        return user.tienePermiso(clave);
    if (clave == QLatin1String("actualizaciones"))
        return true;
    if (clave == QLatin1String("afiliados"))
        return user.tipoUsuario == QLatin1String("administrador") || user.tipoUsuario == QLatin1String("digitador")
            || user.esMaster();
    return false;
}

// Runs once, so a change in permissions shows only on a new menu screen; each rebuild reuses
// items_.
void QuimoraMenuScreen::_inicializarMenuItems() {
    for (const MenuItem &m : todasLasEntradas())
        if (_tienePermiso(user_, m.clave))
            items_.append(m);
}

int QuimoraMenuScreen::contenidoVisible() const { return cuerpo_->currentIndex(); }

// The ring is placed before it appears, so it never shows at a stale position.
void QuimoraMenuScreen::_setChecking(bool c) {
    checking_ = c;
    _colocarIndicador();
    indicador_->setVisible(c);
}

// Places the ring just right of the centred text of tab 1, measured in bold to match the
// stylesheet. Example: tab centre x = 300 and text width 60 give x = 300 + 30 + 8 = 338,
// vertically centred on the tab.
void QuimoraMenuScreen::_colocarIndicador() {
    const QRect tab = pestanas_->tabRect(1);
    QFont f = pestanas_->font();
    f.setBold(true);
    const int texto = QFontMetrics(f).horizontalAdvance(pestanas_->tabText(1));
    const QSize lado = indicador_->sizeHint();
    indicador_->setGeometry(tab.center().x() + texto / 2 + 8, tab.center().y() - lado.height() / 2, lado.width(),
                            lado.height());
}

// The flag is held only around setCurrentIndex, so the currentChanged signal it fires is ignored;
// otherwise showing tab 1 would run the check again.
void QuimoraMenuScreen::_mostrarPestana(int indice) {
    cambioPropio_ = true;
    pestanas_->setCurrentIndex(indice);
    cambioPropio_ = false;
    cuerpo_->setCurrentIndex(indice);
}

void QuimoraMenuScreen::_volverAMenu() { _mostrarPestana(0); }

// On tab 1 the bar already shows "JUGAR" but the body stays on the menu until the check succeeds.
QCoro::Task<> QuimoraMenuScreen::_onTabChanged(int indice) {
    if (indice == 0) {
        cuerpo_->setCurrentIndex(0);
        co_return;
    }
    _setChecking(true);
    // Administrators are turned away before any server call.
    if (user_.tipoUsuario == QLatin1String("administrador")) {
        mostrarError(QStringLiteral("Solamente usuario vendedor puede vender"), 3000);
        _setChecking(false);
        _volverAMenu();
        co_return;
    }
    // The screen may be deleted while awaiting (a log-out discards it), so every resume checks the
    // guard before touching members.
    QPointer<QuimoraMenuScreen> self(this);
    try {
        const bool abierta = co_await DataSource::verificarCajaAbierta(user_.idusuario);
        if (!self)
            co_return;
        _setChecking(false);
        if (abierta) {
            // The tab bar may have gone back to "MENÚ" meanwhile; bar and
            // content always agree.
            _mostrarPestana(1);
        } else {
            // The return to the menu comes before the dialog, so the menu is what lies under it.
            _volverAMenu();
            co_await _mostrarDialogoCajaNoAbierta();
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // servidor::textoDe turns the exception into the text appended to the message.
        _setChecking(false);
        _volverAMenu();
        mostrarError(QStringLiteral("Error al verificar caja: ") + servidor::textoDe(e), 3000);
    }
}

namespace {

// Closes only through its buttons: Escape and the window's close button do
// nothing. A program-made reject (the log-out discarding every dialog) still
// closes it.
class DialogoSoloBotones : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Escape is accepted and dropped, so QDialog never turns it into a reject.
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    // Close requests arriving while the dialog is visible are ignored.
    void closeEvent(QCloseEvent *e) override {
        if (isVisible())
            e->ignore();
        else
            QDialog::closeEvent(e);
    }
};

}  // namespace

// The buttons end the dialog with done(0) or done(1), and the result is compared with 1 to choose
// whether to open the cash-box screen.
QCoro::Task<> QuimoraMenuScreen::_mostrarDialogoCajaNoAbierta() {
    auto *d = new DialogoSoloBotones(this);
    d->setObjectName(QStringLiteral("dialogoCajaNoAbierta"));
    // Removing the close hint adds to DialogoSoloBotones' own blocking of Escape and close events.
    d->setWindowFlags(d->windowFlags() & ~Qt::WindowCloseButtonHint);
    const ArmazonDialogo a =
        armarDialogo(d, QStringLiteral("Caja no abierta"), iconos::pixmap(QStringLiteral("aviso"), 28, QColor(0xF5, 0x7C, 0x00)));
    a.cuerpo->addWidget(new QLabel(QStringLiteral("Debes abrir caja antes de poder vender boletos."), d));
    auto *caja = new QFrame(d);
    caja->setObjectName(QStringLiteral("avisoCaja"));
    caja->setStyleSheet(QStringLiteral("#avisoCaja { background: #E3F2FD; border-radius: 8px; }"));
    auto *filaInfo = new QHBoxLayout(caja);
    filaInfo->setContentsMargins(12, 10, 12, 10);
    filaInfo->setSpacing(10);
    auto *info = new QLabel(caja);
    info->setPixmap(iconos::pixmap(QStringLiteral("info"), 20, QColor(0x19, 0x76, 0xD2)));
    filaInfo->addWidget(info, 0, Qt::AlignTop);
    auto *textoInfo = new QLabel(QStringLiteral("Ve al menú \"Caja del Día\" para abrir tu caja del día."), caja);
    textoInfo->setWordWrap(true);
    textoInfo->setStyleSheet(QStringLiteral("color: #0D47A1;"));
    filaInfo->addWidget(textoInfo, 1);
    a.cuerpo->addWidget(caja);
    auto *entendido = botonDialogo(d, QStringLiteral("Entendido"));
    auto *abrir = botonDialogo(d, QStringLiteral("Abrir Caja"), colores::azul, iconos::icono(QStringLiteral("caja"), Qt::white));
    // As the default button, "Abrir Caja" answers the Enter key.
    abrir->setDefault(true);
    a.botones->addWidget(entendido);
    a.botones->addWidget(abrir);
    connect(entendido, &QPushButton::clicked, d, [d] { d->done(0); });
    connect(abrir, &QPushButton::clicked, d, [d] { d->done(1); });

    // The screen may be gone once the dialog returns, so the guard is checked before user_ and
    // navegador() are used.
    QPointer<QuimoraMenuScreen> self(this);
    const int r = co_await mostrarDialogo(d);
    if (self && r == 1)
        if (Navegador *n = navegador())
            n->apilar(Rutas::cajaDelDiaScreen(user_));
}

// Table built once, on the first tap. Entries whose route takes no user are wrapped to fit the
// common signature; a title with no match does nothing.
void QuimoraMenuScreen::_handleMenuTap(const QString &titulo) {
    struct Destino {
        const char *titulo;
        std::function<Pantalla *(const UserModel &)> crear;
    };
    static const QList<Destino> destinos = {
        {"Ventas del Día", Rutas::ventasDelDiaScreen},
        {"Registrar Sorteo", Rutas::registrarSorteoScreen},
        {"Números Populares", Rutas::numerosPopularesScreen},
        {"Reportes", [](const UserModel &) { return Rutas::reportesScreen(); }},
        {"Numeros vendidos", Rutas::reportePVScreen},
        {"Clientes Ganadores", Rutas::pagarPremiosScreen},
        {"Caja del Día", Rutas::cajaDelDiaScreen},
        {"Configuración", [](const UserModel &) { return Rutas::lotterySettingsScreen(); }},
        {"Registro de clientes", Rutas::clientesScreen},
        {"Afiliados", Rutas::vendedoresAmbulantesMenuScreen},
    };
    // The update check is handled apart from the table, since it opens no screen.
    if (titulo == QLatin1String("Buscar actualizaciones")) {
        Actualizador::instancia().comprobarAhora(this);
        return;
    }
    for (const Destino &d : destinos) {
        if (titulo == QString::fromUtf8(d.titulo)) {
            navegador()->apilar(d.crear(user_));
            return;
        }
    }
}

// The user name goes into a plain-text label, so characters in it are never read as markup.
QCoro::Task<> QuimoraMenuScreen::_mostrarDialogoCerrarSesion() {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoCerrarSesion"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Cerrar Sesión"));
    auto *texto = new QLabel(QStringLiteral("¿Estás seguro de que deseas cerrar sesión, ") + user_.usuario + QStringLiteral("?"), d);
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    a.cuerpo->addWidget(texto);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *cerrar = botonDialogo(d, QStringLiteral("Cerrar Sesión"), colores::rojo);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(cerrar);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    connect(cerrar, &QPushButton::clicked, d, &QDialog::accept);

    // Only an accept by a still-living screen logs out.
    QPointer<QuimoraMenuScreen> self(this);
    const int r = co_await mostrarDialogo(d);
    if (self && r == QDialog::Accepted)
        _cerrarSesion();
}

// reemplazarTodo discards this screen too, but n is the navigator, which stays, so its message bar
// can still show the notice.
void QuimoraMenuScreen::_cerrarSesion() {
    Navegador *n = navegador();
    if (!n)
        return;
    n->reemplazarTodo(Rutas::loginScreen(AppFlavor::quimora));
    n->mensajes()->mostrar(QStringLiteral("Sesión cerrada correctamente"), BarraMensajes::Exito, 2000);
}

// Wheel events on the tab bar are consumed, so scrolling over it never switches tabs; everything
// else passes on to the base class.
bool QuimoraMenuScreen::eventFilter(QObject *o, QEvent *e) {
    if (o == pestanas_ && e->type() == QEvent::Wheel)
        return true;
    if (o == pestanas_ && e->type() == QEvent::Resize)
        _colocarIndicador();
    // The arrangement follows the space below the tab bar.
    if (o == cuerpo_ && e->type() == QEvent::Resize)
        _reconstruirContenido();
    return Pantalla::eventFilter(o, e);
}

// Skips rebuilding when the arrangement is unchanged, unless the scroll area has no content yet,
// as on the first call from the constructor.
void QuimoraMenuScreen::_reconstruirContenido() {
    const QSize espacio = cuerpo_->size();
    const DisposicionMenu nueva = elegirDisposicionMenu(espacio.width(), espacio.height());
    if (nueva == disposicion_ && desplazamiento_->widget())
        return;
    disposicion_ = nueva;
    auto *contenido = new QWidget;
    auto *exterior = new QVBoxLayout(contenido);
    exterior->setContentsMargins(0, 0, 0, 0);

    if (disposicion_.cuadricula) {
        // Margins under 16 count as compact; the arrangement for widths from 601 to 700 gives 12
        // and is the only one below 16.
        const bool compacto = disposicion_.margen < 16;
        auto *rejilla = new RejillaMenu(
            {disposicion_.columnas, disposicion_.proporcion, disposicion_.margen, disposicion_.espacio}, contenido);
        rejilla->fijarEncabezado(crearEncabezadoMenu(user_.usuario, compacto, rejilla));
        for (const MenuItem &m : items_) {
            // Cards get a wider look when the proportion exceeds 1.6; each card captures its own
            // title for _handleMenuTap.
            auto *t = new TarjetaMenu(m.titulo, m.subtitulo, m.icono, m.color, disposicion_.proporcion > 1.6, rejilla);
            connect(t, &TarjetaMenu::pulsada, this, [this, titulo = m.titulo] { _handleMenuTap(titulo); });
            rejilla->agregar(t);
        }
        // The grid is centred and capped at 1400 px, so very wide windows leave margins at the
        // sides.
        exterior->addLayout(filaCentrada(rejilla, 1400));
    } else {
        auto *columna = new QWidget(contenido);
        auto *col = new QVBoxLayout(columna);
        col->setContentsMargins(12, 12, 12, 12);
        col->setSpacing(8);
        col->addWidget(crearEncabezadoLista(user_.usuario, columna));
        for (const MenuItem &m : items_) {
            auto *f = new FilaMenu(m.titulo, m.subtitulo, m.icono, m.color, columna);
            connect(f, &FilaMenu::pulsada, this, [this, titulo = m.titulo] { _handleMenuTap(titulo); });
            col->addWidget(f);
        }
        exterior->addLayout(filaCentrada(columna, 1400));
    }
    // The stretch keeps short content at the top of the scroll area.
    exterior->addStretch();
    desplazamiento_->setWidget(contenido);  // deletes the former content
}
