/*
 * Builds two card menus from the logged-in user: the indicators menu, whose options depend on
 * whether the user's type is reporter or administrator, and the application's home menu, whose
 * entries depend on admin status and the user's indicator and warehouse flags. Each option pairs a
 * title, subtitle, icon name and colour with an action, and each constructor fills its option list
 * first and then makes one tool-button card per option, in the same order. Actions either stack a
 * new screen on the screen's navigator or log out by replacing the whole stack with a login
 * screen. The indicators menu re-lays its cards on every resize.
 */
#include "indicadores/IndicadoresMenuScreen.h"

#include "indicadores/ReporteMensualScreen.h"
#include "indicadores/ReporteSemanalScreen.h"

#include "shell/Navegador.h"
#include "shell/PantallaPendiente.h"
#include "shell/Rutas.h"
#include "widgets/Iconos.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor acento(0x1E, 0x6F, 0xB8);

// Title and greeting share one rich-text label; both are HTML-escaped, so a user name containing
// '<' or '&' shows as typed instead of being read as markup.
QWidget *banner(const QString &titulo, const UserModel &u, QWidget *padre) {
    auto *b = new QLabel(QStringLiteral("<b style='font-size:18pt'>%1</b><br>Bienvenido, %2")
                             .arg(titulo.toHtmlEscaped(), u.usuario.toHtmlEscaped()),
                         padre);
    b->setTextFormat(Qt::RichText);
    b->setStyleSheet(QStringLiteral("background:#1E6FB8; color:white; border-radius:12px; padding:16px;"));
    return b;
}

// The whole card is the button; its title is its accessible name. Grid
// cards put the icon above the centred texts, list cards beside them.
QToolButton *tarjeta(const OpcionMenuIndicadores &o, bool enLinea, QWidget *padre) {
    auto *b = new QToolButton(padre);
    b->setAccessibleName(o.titulo);
    b->setAccessibleDescription(o.subtitulo);
    b->setToolTip(o.subtitulo);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(iconos::icono(o.icono, o.color));
    b->setIconSize(QSize(36, 36));
    b->setToolButtonStyle(enLinea ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The newline puts the subtitle on a second line under the title in both styles; only list
    // cards get the trailing chevron.
    b->setText(enLinea ? o.titulo + QStringLiteral("\n") + o.subtitulo + QStringLiteral("   ›")
                       : o.titulo + QStringLiteral("\n") + o.subtitulo);
    // %1 is the option's colour, used only for the hover border; %2 is the font size, 11pt for
    // list cards and 9pt for grid cards.
    b->setStyleSheet(QStringLiteral("QToolButton{background:white; border:1px solid #DDD; border-radius:12px;"
                                    " padding:8px; font-size:%2;}"
                                    "QToolButton:hover{border-color:%1;}")
                         .arg(o.color.name(), enLinea ? QStringLiteral("11pt") : QStringLiteral("9pt")));
    // The action is copied into the lambda, so the click runs the option's own function; the
    // connection's context is padre, so Qt drops it when that widget is destroyed.
    QObject::connect(b, &QToolButton::clicked, padre, [accion = o.accion] { accion(); });
    return b;
}

// Without a navigator nothing would own the new screen, so it is deleted here instead.
void abrir(Pantalla *desde, Pantalla *p) {
    if (Navegador *n = desde->navegador())
        n->apilar(p);
    else
        delete p;
}

// Log-out replaces the whole stack with a login screen of the given flavour; without a navigator
// the click does nothing.
void salir(Pantalla *desde, AppFlavor flavor) {
    if (Navegador *n = desde->navegador())
        n->reemplazarTodo(Rutas::loginScreen(flavor));
}

}  // namespace

bool IndicadoresMenuScreen::esReportador(const UserModel &u) { return u.tipoUsuario == QLatin1String("reportador"); }
bool IndicadoresMenuScreen::esAdministrador(const UserModel &u) {
    return u.tipoUsuario == QLatin1String("admin") || u.tipoUsuario == QLatin1String("administrador");
}

IndicadoresMenuScreen::IndicadoresMenuScreen(const UserModel &user, AppFlavor flavor, bool conAtras, QWidget *parent)
    : Pantalla(parent), user_(user), flavor_(flavor) {
    setObjectName(QStringLiteral("IndicadoresMenuScreen"));
    // The flavour its log-out rebuilds the login with, readable from outside.
    setProperty("flavor", QVariant::fromValue(flavor));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Indicadores"), this, conAtras));

    const bool reportador = esReportador(user_);
    // pendiente(name, title) makes an action that opens a placeholder screen carrying that name;
    // the char pointer captured in the lambda stays valid because every call passes a string
    // literal.
    auto pendiente = [this](const char *pantalla, const QString &titulo) {
        return [this, pantalla, titulo] { abrir(this, new PantallaPendiente(QString::fromLatin1(pantalla), titulo)); };
    };
    // The type test is exact, so reporters get only entering and reviewing their own records, and
    // every other type gets the two reports and the full history instead.
    if (reportador) {
        opciones_.append({QStringLiteral("Ingresar Registro"), QStringLiteral("Registrar ventas del día"),
                          QStringLiteral("calculadora"), QColor(0x2E, 0x7D, 0x32),
                          pendiente("IngresarRegistroScreen", QStringLiteral("Ingresar Registro"))});
        opciones_.append({QStringLiteral("Mis Registros"), QStringLiteral("Ver y corregir mis ingresos"),
                          QStringLiteral("lista"), QColor(0x15, 0x65, 0xC0),
                          pendiente("HistorialRegistrosScreen", QStringLiteral("Mis Registros"))});
    } else {
        opciones_.append({QStringLiteral("Reporte Semanal"), QStringLiteral("Ver indicadores por semana"),
                          QStringLiteral("grafica"), QColor(0x15, 0x65, 0xC0),
                          [this] { abrir(this, new ReporteSemanalScreen(user_)); }});
        opciones_.append({QStringLiteral("Reporte Mensual"), QStringLiteral("Indicadores globales del mes"),
                          QStringLiteral("tendencia"), QColor(0x6A, 0x1B, 0x9A),
                          [this] { abrir(this, new ReporteMensualScreen); }});
        opciones_.append({QStringLiteral("Historial de Ingresos"), QStringLiteral("Ver registros e imágenes"),
                          QStringLiteral("reloj"), QColor(0xEF, 0x6C, 0x00),
                          pendiente("HistorialRegistrosScreen", QStringLiteral("Historial de Ingresos"))});
    }
    // "admin" and "administrador" can never also be "reportador", so this card follows the three
    // report cards.
    if (esAdministrador(user_))
        opciones_.append({QStringLiteral("Configurar Ubicaciones"), QStringLiteral("Gestionar Batalla, Limón, Ruta..."),
                          QStringLiteral("engrane"), QColor(0x45, 0x5A, 0x64),
                          pendiente("UbicacionesConfigScreen", QStringLiteral("Ubicaciones"))});
    // Only reporters get a log-out card, and it is always their last option.
    if (reportador)
        opciones_.append({QStringLiteral("Cerrar Sesión"), QStringLiteral("Salir de la aplicación"),
                          QStringLiteral("salir"), QColor(0xD3, 0x2F, 0x2F), [this] { salir(this, flavor_); }});

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(scroll);
    auto *cc = new QVBoxLayout(contenido);
    cc->setContentsMargins(16, 16, 16, 16);
    cc->addWidget(banner(QStringLiteral("Módulo Indicadores"), user_, contenido));
    zona_ = new QWidget(contenido);
    rejilla_ = new QGridLayout(zona_);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    // The card zone is centred, and the stretch below keeps the cards at the top when the content
    // is shorter than the view.
    cc->addWidget(zona_, 0, Qt::AlignHCenter);
    cc->addStretch();
    scroll->setWidget(contenido);
    col->addWidget(scroll, 1);
    // Cards are made in option order, so tarjetas_[i] runs opciones_[i]; disponer then places and
    // sizes them.
    for (const OpcionMenuIndicadores &o : opciones_)
        tarjetas_.append(tarjeta(o, false, zona_));
    disponer();
}

void IndicadoresMenuScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disponer();
}

void IndicadoresMenuScreen::disponer() {
    // Desktop means wider than 1200, so width() - 32 always exceeds 1100 and disponible is 1100,
    // giving (1100 + 20) / 240 = 4 columns: four 220-wide cards and three 20-wide gaps take 940.
    const bool escritorio = width() > 1200;
    // Desktop: 220 x 160 cards in rows that wrap inside at most 1100; else two columns.
    const int disponible = qMin(1100, width() - 32);
    const int columnas = escritorio ? qMax(1, (disponible + 20) / 240) : 2;
    // Nothing to redo when the mode and column count match the last layout and every card is in
    // the grid; columnas_ starts at 0 and columnas is at least 1, so the first call always lays
    // out.
    if (escritorio == escritorio_ && columnas == columnas_ && rejilla_->count() == tarjetas_.size())
        return;
    escritorio_ = escritorio;
    columnas_ = columnas;
    const int espacio = escritorio ? 20 : 12;
    rejilla_->setSpacing(espacio);
    // Cards are taken out first so that each goes back into exactly one cell at its new row and
    // column.
    for (QToolButton *t : tarjetas_)
        rejilla_->removeWidget(t);
    // Narrow example: width 800 gives (800 - 32 - 12) / 2 = 378 wide and int(378 / 1.2) = 315
    // high; the width never goes below 120.
    const int ancho = escritorio ? 220 : qMax(120, (width() - 32 - espacio) / 2);
    const int alto = escritorio ? 160 : int(ancho / 1.2);
    for (int i = 0; i < tarjetas_.size(); ++i) {
        tarjetas_[i]->setFixedSize(ancho, alto);
        tarjetas_[i]->setIconSize(escritorio ? QSize(44, 44) : QSize(34, 34));
        // Row-major placement: with 2 columns, card 3 lands in row 1, column 1.
        rejilla_->addWidget(tarjetas_[i], i / columnas, i % columnas);
    }
}

bool IndicadoresAppMenuScreen::isAdmin(const UserModel &u) {
    return IndicadoresMenuScreen::esAdministrador(u) || u.idusuario == idUsuarioMaster;
}
// Indicator access goes to admins, to users whose indicadores flag is exactly "SI", or to
// reporters.
bool IndicadoresAppMenuScreen::puedeIndicadores(const UserModel &u) {
    return isAdmin(u) || u.indicadores == QLatin1String("SI") || IndicadoresMenuScreen::esReportador(u);
}
// Warehouse access goes to admins or to users whose almacen flag is exactly "SI".
bool IndicadoresAppMenuScreen::puedeAlmacen(const UserModel &u) {
    return isAdmin(u) || u.almacen == QLatin1String("SI");
}

IndicadoresAppMenuScreen::IndicadoresAppMenuScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("IndicadoresAppMenuScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Indicadores Semanales"), this, false));

    // Entries are chosen once, here, from the user; they are not rebuilt afterwards.
    if (puedeIndicadores(user_))
        entradas_.append({QStringLiteral("Indicadores Semanales"), QStringLiteral("Reportes de ventas por ubicación"),
                          QStringLiteral("grafica"), QColor(0x15, 0x65, 0xC0), [this] {
                              // The indicators menu opened from here gets the quimora flavour,
                              // which its own log-out passes to the login screen, and a back arrow
                              // leading here.
                              abrir(this, new IndicadoresMenuScreen(user_, AppFlavor::quimora, true));
                          }});
    if (puedeAlmacen(user_))
        entradas_.append({QStringLiteral("Almacén"), QStringLiteral("Distribución de insumos"), QStringLiteral("bandeja"),
                          QColor(0x2E, 0x7D, 0x32), [this] { abrir(this, Rutas::almacenMenuScreen(user_)); }});
    // Log-out is in every case present and last, and rebuilds the login with the indicators
    // flavour.
    entradas_.append({QStringLiteral("Cerrar Sesión"), QStringLiteral("Salir de la aplicación"), QStringLiteral("salir"),
                      QColor(0xD3, 0x2F, 0x2F), [this] { salir(this, AppFlavor::indicadores); }});

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(scroll);
    auto *fuera = new QHBoxLayout(contenido);
    auto *centro = new QWidget(contenido);
    // Cards stack in one column at most 600 wide, each at least 72 high.
    centro->setMaximumWidth(600);
    auto *cc = new QVBoxLayout(centro);
    cc->setSpacing(12);
    cc->addWidget(banner(QStringLiteral("Indicadores Semanales"), user_, centro));
    for (const OpcionMenuIndicadores &o : entradas_) {
        QToolButton *t = tarjeta(o, true, centro);
        t->setMinimumHeight(72);
        tarjetas_.append(t);
        cc->addWidget(t);
    }
    cc->addStretch();
    fuera->addWidget(centro);
    scroll->setWidget(contenido);
    col->addWidget(scroll, 1);
}
