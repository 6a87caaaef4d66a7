/*
 * Builds the affiliated-members menu. Width tables choose the grid layout and the card
 * measurements. _getMenuOptions keeps the options the user's role allows, and each one becomes a
 * hand-painted TarjetaAfiliados whose hover animation blends it toward its accent colour. The
 * screen rebuilds its whole scrolled content when the window width crosses a sizing step, and
 * ejecutar maps a card's action string to a pushed route or an action.
 */
#include "afiliados/VendedoresAmbulantesMenuScreen.h"

#include "afiliados/IconosAfiliados.h"
#include "platform/Actualizador.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Columna.h"
#include "widgets/Iconos.h"
#include "widgets/TarjetaMenu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Every threshold is strictly greater-than, so a width of exactly 1200 takes the >900 step and a
// width of 600 or less takes the last one.
DisposicionAfiliados disposicionAfiliados(int w) {
    if (w > 1600)
        return {4, 16, 1.4, 32};
    if (w > 1200)
        return {3, 16, 1.5, 32};
    if (w > 900)
        return {3, 14, 1.6, 24};
    if (w > 800)
        return {2, 12, 1.3, 24};
    if (w > 600)
        return {2, 12, 1.3, 20};
    return {2, 10, 1.1, 16};
}

// Uses the same strict steps as the layout table; _reconstruir uses the icon size from this table
// as part of its rebuild key.
MedidasTarjetaAfiliados medidasTarjetaAfiliados(int w) {
    if (w > 1200)
        return {34, 15, 16};
    if (w > 900)
        return {30, 14, 14};
    if (w > 600)
        return {28, 13, 12};
    return {26, 12, 10};
}

namespace afiliados {

// The comparison ignores case, unlike the "digitador" test below, which must match exactly.
bool isAdmin(const UserModel &u) { return u.tipoUsuario.toLower() == QLatin1String("admin"); }

// The master user id passes even when that user is not an admin.
bool canAccessAhorros(const UserModel &u) { return u.idusuario == idUsuarioMaster || isAdmin(u); }

QList<OpcionMenuAfiliados> _getMenuOptions(const UserModel &u) {
    const bool master = u.idusuario == idUsuarioMaster;
    const bool digitador = u.tipoUsuario == QLatin1String("digitador");
    QList<OpcionMenuAfiliados> o;
    // Appends only when si is true, so the order of the calls below is the order the cards appear
    // in. The texts are read as UTF-8 so accented titles keep their letters.
    auto agregar = [&o](bool si, const char *titulo, const char *icono, QColor color, const char *accion) {
        if (si)
            o.append({QString::fromUtf8(titulo), QString::fromUtf8(icono), color, QString::fromUtf8(accion)});
    };
    agregar(master || isAdmin(u), "Coordinadores y Vendedores", "personas", QColor(0x19, 0x76, 0xD2), "coordinadores");
    agregar(true, "Registro de Ventas", "terminal", QColor(0x38, 0x8E, 0x3C), "registro_ventas");
    agregar(true, "Planillas Semanales", "portapapeles", QColor(0x7B, 0x1F, 0xA2), "planillas");
    // Registering a draw needs both the "digitador" type and registrarSorteo being exactly "SI".
    agregar(digitador && u.registrarSorteo == QLatin1String("SI"), "Registrar Sorteo", "dado", QColor(0x15, 0x65, 0xC0),
            "registrar_sorteo");
    agregar(digitador, "Caja del dia (independientes)", "cartera", QColor(0x63, 0x66, 0xF1), "caja");
    agregar(digitador, "Buscar Actualizaciones", "actualizar", QColor(0x64, 0x74, 0x8B), "actualizar");
    agregar(digitador, "Cerrar sesion", "salir", QColor(0xFF, 0x00, 0x00), "cerrar_sesion");
    agregar(canAccessAhorros(u), "Ahorro Individual", "alcancia", QColor(0xF5, 0x7C, 0x00), "ahorro_individual");
    agregar(master, "Ahorros Globales", "dinero", QColor(0xFF, 0xA0, 0x00), "ahorros_globales");
    agregar(master, "Reporte de Préstamos", "apreton", QColor(0xD3, 0x2F, 0x2F), "reporte_prestamos");
    agregar(master, "Resumen global", "grafica", QColor(0x94, 0x94, 0x8B, 253), "resumen_global");
    agregar(master, "Buscar Actualizaciones", "actualizar", QColor(0x64, 0x74, 0x8B), "actualizar");
    return o;
}

}  // namespace afiliados

TarjetaAfiliados::TarjetaAfiliados(const OpcionMenuAfiliados &opcion, const MedidasTarjetaAfiliados &medidas,
                                   QWidget *parent)
    : QWidget(parent), opcion_(opcion), medidas_(medidas), animacion_(new QVariantAnimation(this)) {
    setAccessibleName(opcion.titulo);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    animacion_->setDuration(250);
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        avance_ = v.toDouble();
        update();
    });
}

void TarjetaAfiliados::fijarEncima(bool e) {
    // Repeated enter or leave events are ignored. A reversal restarts from the current avance_, so
    // leaving mid-animation fades back from where it is instead of jumping.
    if (e == encima_)
        return;
    encima_ = e;
    animacion_->stop();
    animacion_->setStartValue(avance_);
    animacion_->setEndValue(e ? 1.0 : 0.0);
    animacion_->start();
}

void TarjetaAfiliados::enterEvent(QEnterEvent *) { fijarEncima(true); }
void TarjetaAfiliados::leaveEvent(QEvent *) { fijarEncima(false); }

void TarjetaAfiliados::mouseReleaseEvent(QMouseEvent *e) {
    // Emits only when the left button is released inside the card, so pressing and then dragging
    // off cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit pulsada();
}

void TarjetaAfiliados::keyPressEvent(QKeyEvent *e) {
    // Return, Enter and Space activate the card; other keys go to QWidget so focus navigation
    // still works.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        emit pulsada();
    else
        QWidget::keyPressEvent(e);
}

namespace {
// Interpolates each channel linearly, alpha included: t 0 gives a, t 1 gives b, and 0.5 gives the
// midpoint.
QColor mezcla(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
}  // namespace

void TarjetaAfiliados::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = avance_;
    const QColor acento = opcion_.color;
    const int r = TarjetaMenu::relleno;
    const QRectF caja = QRectF(rect()).adjusted(r, r, -r, -r);
    // The shadow grows and takes the accent colour.
    const int capas = 4 + int(4 * t);
    for (int i = capas; i > 0; --i) {
        QColor s = mezcla(QColor(0, 0, 0), acento, t);
        // Outer layers are fainter: at rest with 4 layers, i 4 gives 0.05 × (1 − 4/5) = 0.01 and i
        // 1 gives 0.05 × 0.8 = 0.04; every layer is shifted 2 px down.
        s.setAlphaF((0.05 + 0.05 * t) * (1.0 - double(i) / (capas + 1)));
        p.setPen(Qt::NoPen);
        p.setBrush(s);
        p.drawRoundedRect(caja.adjusted(-i, -i + 2, i, i + 2), 16 + i, 16 + i);
    }
    const QColor borde = mezcla(QColor(0xE0, 0xE0, 0xE0), acento, t);
    p.setPen(QPen(borde, 2));
    p.setBrush(mezcla(Qt::white, acento, t));
    p.drawRoundedRect(caja, 16, 16);
    // A dotted ring inside the border marks keyboard focus.
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(caja.adjusted(3, 3, -3, -3), 13, 13);
    }

    // As the card fills with its accent, the icon and bar turn from the accent to white and the
    // text from dark to white, so they stay readable.
    const QColor frente = mezcla(acento, Qt::white, t);
    const QColor textoColor = mezcla(QColor(0x21, 0x21, 0x21), Qt::white, t);
    const MedidasTarjetaAfiliados &m = medidas_;
    QFont f = font();
    f.setPixelSize(m.titulo + 3);
    f.setBold(true);
    const QFontMetricsF fm(f);
    const double anchoTexto = caja.width() - 2 * m.relleno;
    // The title is cut to at most two lines at the bold font, which is three pixels larger than
    // m.titulo.
    const QStringList lineas = lineasRecortadas(opcion_.titulo, f, anchoTexto, 2);
    const double teja = m.icono + 20;
    // The block is the tile, a 10 px gap, the text lines, an 8 px gap and the 4 px bar; it is
    // centred vertically, e.g. an icon of 34 gives a 54 px tile and 54 + 10 + 2h + 12 for two
    // lines of height h.
    const double alto = teja + 10 + lineas.size() * fm.height() + 8 + 4;
    double y = caja.center().y() - alto / 2;
    const QRectF rTeja(caja.center().x() - teja / 2, y, teja, teja);
    QColor fondoTeja = acento;
    fondoTeja.setAlphaF(0.12 + 0.08 * t);
    // Past halfway the tile switches from the tinted accent to 20% white, because the card behind
    // it is now mostly accent.
    if (t > 0.5)
        fondoTeja = QColor(255, 255, 255, int(255 * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(fondoTeja);
    p.drawRoundedRect(rTeja, 12, 12);
    p.drawPixmap(QPointF(rTeja.center().x() - m.icono / 2.0, rTeja.center().y() - m.icono / 2.0),
                 afiliados::pixmap(opcion_.icono, m.icono, frente));
    y += teja + 10;
    p.setFont(f);
    p.setPen(textoColor);
    for (const QString &l : lineas) {
        p.drawText(QRectF(caja.left() + m.relleno, y, anchoTexto, fm.height()), Qt::AlignCenter, l);
        y += fm.height();
    }
    y += 8;
    // The bar grows from 20 px at rest to 32 px when fully hovered.
    const double barra = 20 + 12 * t;
    p.setPen(Qt::NoPen);
    p.setBrush(frente);
    p.drawRoundedRect(QRectF(caja.center().x() - barra / 2, y, barra, 4), 2, 2);
}

VendedoresAmbulantesMenuScreen::VendedoresAmbulantesMenuScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), opciones_(afiliados::_getMenuOptions(user)) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Pushed over the lottery menu it goes back there; as a "digitador"'s
    // home it has nothing below it.
    auto *barra = new BarraAplicacion(QStringLiteral("Vendedores Afiliados"), this,
                                      user_.tipoUsuario != QLatin1String("digitador"));
    col->addWidget(barra);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #F5F7FA; }"));
    col->addWidget(scroll_, 1);
    // Forced so the first build happens even if the stored layout already equals the one computed
    // for this width.
    _reconstruir(true);
}

QList<TarjetaAfiliados *> VendedoresAmbulantesMenuScreen::tarjetas() const {
    // Cards are found under the current scroll content; before any content exists the list is
    // empty.
    return scroll_->widget() ? scroll_->widget()->findChildren<TarjetaAfiliados *>() : QList<TarjetaAfiliados *>{};
}

void VendedoresAmbulantesMenuScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    // Runs on every resize, but _reconstruir returns early unless the sizing step changes.
    _reconstruir(false);
}

namespace {

QWidget *tarjetaTexto(QWidget *padre, const QString &icono, const QColor &color, QWidget *textos) {
    auto *t = new QWidget(padre);
    t->setObjectName(QStringLiteral("tarjetaTexto"));
    t->setAttribute(Qt::WA_StyledBackground);
    t->setStyleSheet(QStringLiteral("#tarjetaTexto { background: white; border: 1px solid #E0E0E0; border-radius: 14px; }"));
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(16, 14, 16, 14);
    fila->setSpacing(14);
    auto *i = new QLabel(t);
    i->setPixmap(iconos::pixmap(icono, 30, color));
    fila->addWidget(i);
    // The given widget is reparented into the card and takes the remaining width next to the 30 px
    // icon.
    textos->setParent(t);
    fila->addWidget(textos, 1);
    return t;
}

}  // namespace

void VendedoresAmbulantesMenuScreen::_reconstruir(bool forzar) {
    // The window's width is used rather than the screen's own, falling back to the screen's when
    // there is no window.
    const int w = window() ? window()->width() : width();
    const DisposicionAfiliados d = disposicionAfiliados(w);
    const MedidasTarjetaAfiliados m = medidasTarjetaAfiliados(w);
    const int paso = m.icono;
    // The content is rebuilt only across a step: 1000 → 1100 keeps it, while 1000 → 1250 rebuilds
    // it because both the layout and the icon size change.
    if (!forzar && d == disposicion_ && paso == pasoMedidas_)
        return;
    disposicion_ = d;
    pasoMedidas_ = paso;

    auto *contenido = new QWidget;
    auto *exterior = new QVBoxLayout(contenido);
    exterior->setContentsMargins(0, 0, 0, 16);
    auto *columna = new QWidget(contenido);
    auto *col = new QVBoxLayout(columna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *saludo = new QWidget;
    auto *saludoCol = new QVBoxLayout(saludo);
    saludoCol->setContentsMargins(0, 0, 0, 0);
    auto *hola = new QLabel(QStringLiteral("¡Bienvenido, ") + user_.usuario + QStringLiteral("!"), saludo);
    hola->setTextFormat(Qt::PlainText);
    hola->setObjectName(QStringLiteral("saludo"));
    hola->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15pt;"));
    auto *sub = new QLabel(QStringLiteral("Gestión de vendedores afiliados"), saludo);
    sub->setStyleSheet(QStringLiteral("color: #616161;"));
    saludoCol->addWidget(hola);
    saludoCol->addWidget(sub);

    // The grid leaves room around each card for its shadow: the page's side
    // margin is the grid's own.
    auto *rejilla = new RejillaMenu({d.columnas, d.proporcion, d.margen, d.espacio}, columna);
    rejilla->fijarEncabezado(tarjetaTexto(rejilla, QStringLiteral("persona"), QColor(0x19, 0x76, 0xD2), saludo));
    for (const OpcionMenuAfiliados &o : opciones_) {
        auto *t = new TarjetaAfiliados(o, m, rejilla);
        // The option is captured by value so the connection keeps its own copy after the loop
        // variable is gone.
        connect(t, &TarjetaAfiliados::pulsada, this, [this, o] { ejecutar(o); });
        rejilla->agregar(t);
    }
    col->addWidget(rejilla);

    auto *pieTexto = new QLabel(QStringLiteral("Selecciona una opción para comenzar la gestión"));
    pieTexto->setStyleSheet(QStringLiteral("color: #616161;"));
    pieTexto->setWordWrap(true);
    auto *pie = new QHBoxLayout;
    // The footer uses the grid's margin so its card lines up with the cards above.
    pie->setContentsMargins(d.margen, 0, d.margen, 0);
    pie->addWidget(tarjetaTexto(columna, QStringLiteral("info"), QColor(0x75, 0x75, 0x75), pieTexto));
    col->addLayout(pie);

    exterior->addLayout(filaCentrada(columna, 1200));
    exterior->addStretch();
    scroll_->setWidget(contenido);  // releases the former content
}

void VendedoresAmbulantesMenuScreen::ejecutar(const OpcionMenuAfiliados &o) {
    // Without a navigator no option does anything; an action string not listed below is also
    // ignored.
    Navegador *n = navegador();
    if (!n)
        return;
    const QString &a = o.accion;
    if (a == QLatin1String("actualizar")) {
        Actualizador::instancia().comprobarAhora(this);
    } else if (a == QLatin1String("cerrar_sesion")) {
        _cerrarSesion();
    } else if (a == QLatin1String("coordinadores")) {
        n->apilar(Rutas::coordinadoresVendedoresScreen());
    } else if (a == QLatin1String("registro_ventas")) {
        n->apilar(Rutas::registroVentasScreen());
    } else if (a == QLatin1String("planillas")) {
        n->apilar(Rutas::planillasSemananalesScreen());
    } else if (a == QLatin1String("registrar_sorteo")) {
        n->apilar(Rutas::registrarSorteoScreen(user_));
    } else if (a == QLatin1String("caja")) {
        n->apilar(Rutas::cajaDelDiaScreen(user_));
    } else if (a == QLatin1String("ahorro_individual")) {
        n->apilar(Rutas::ahorroIndividualScreen(user_));
    } else if (a == QLatin1String("ahorros_globales")) {
        n->apilar(Rutas::ahorrosGlobalesScreen(user_));
    } else if (a == QLatin1String("reporte_prestamos")) {
        n->apilar(Rutas::reportesPrestamosScreen(user_));
    } else if (a == QLatin1String("resumen_global")) {
        n->apilar(Rutas::resumenCoordinadoresScreen(user_));
    }
}

void VendedoresAmbulantesMenuScreen::_cerrarSesion() {
    // Reached only through ejecutar, which has already checked that navegador() is not null; the
    // stack is replaced first, so the message shows over the login screen.
    Navegador *n = navegador();
    n->reemplazarTodo(Rutas::loginScreen(AppFlavor::quimora));
    n->mensajes()->mostrar(QStringLiteral("Sesión cerrada correctamente"), BarraMensajes::Exito, 2000);
}
