/*
 * Builds the side drawer as an overlay child that covers its parent, dims it, and holds a
 * fixed-width white panel of menu buttons. A separate thin strip on the parent's left edge watches
 * for a drag: a press there and a move at least 40 px to the right calls abrir, which shows the
 * overlay, takes the focus and slides the panel in. Escape, a click beside the panel or any menu
 * entry calls cerrar, which slides the panel out; the overlay hides only when that animation
 * finishes. ajustar must run whenever the parent is resized so that overlay, panel and strip match
 * its size.
 */
#include "ventas/CajonLateral.h"

#include "widgets/Iconos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The panel is 304 px wide and the edge strip 20 px; a drag must move at least 40 px rightward to
// open.
constexpr int anchoPanel = 304;
constexpr int anchoBorde = 20;   // where a drag from the edge may start
constexpr int arrastreMinimo = 40;

}  // namespace

CajonLateral::CajonLateral(QWidget *pantalla) : QWidget(pantalla) {
    setObjectName(QStringLiteral("cajonLateral"));
    setFocusPolicy(Qt::StrongFocus);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panelCajon"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    // The "elegida" dynamic property selects the highlighted style for the current entry.
    panel_->setStyleSheet(QStringLiteral(
        "#panelCajon { background: white; }"
        "#panelCajon QPushButton { text-align: left; border: none; padding: 12px 18px; font-size: 14px; color: #37474F; }"
        "#panelCajon QPushButton:hover { background: #F5F5F5; }"
        "#panelCajon QPushButton[elegida=\"true\"] { background: #E3F2FD; color: #1565C0; font-weight: bold; }"));
    auto *col = new QVBoxLayout(panel_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *cabeza = new QWidget(panel_);
    cabeza->setObjectName(QStringLiteral("cabezaCajon"));
    cabeza->setAttribute(Qt::WA_StyledBackground);
    cabeza->setStyleSheet(QStringLiteral("#cabezaCajon { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                         " stop:0 #1565C0, stop:1 #42A5F5); }"));
    cabeza->setMinimumHeight(150);
    auto *ccol = new QVBoxLayout(cabeza);
    ccol->setContentsMargins(18, 24, 18, 18);
    auto *marca = new QLabel(QStringLiteral("Pexa"), cabeza);
    marca->setStyleSheet(QStringLiteral("background: #FB8C00; color: white; font-weight: bold; font-size: 18px;"
                                        " border-radius: 6px; padding: 4px 12px;"));
    marca->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ccol->addWidget(marca);
    ccol->addStretch();
    auto *saludo = new QHBoxLayout;
    auto *persona = new QLabel(cabeza);
    persona->setPixmap(iconos::pixmap(QStringLiteral("persona"), 22, Qt::white));
    saludo->addWidget(persona);
    auto *hola = new QLabel(QStringLiteral("¡Hola Verosqui!"), cabeza);
    hola->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    saludo->addWidget(hola, 1);
    ccol->addLayout(saludo);
    col->addWidget(cabeza);

    struct Entrada {
        const char *icono;
        const char *texto;
    };
    // The chosen entry gets a blue icon and the others grey; every button only closes the drawer.
    const auto agregar = [this, col](const Entrada &e, bool elegida) {
        const QString texto = QString::fromUtf8(e.texto);
        auto *b = new QPushButton(iconos::icono(QLatin1String(e.icono),
                                                     elegida ? QColor(0x15, 0x65, 0xC0) : QColor(0x54, 0x6E, 0x7A)),
                                  texto, panel_);
        b->setIconSize(QSize(22, 22));
        b->setAccessibleName(texto);
        b->setProperty("elegida", elegida);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, &CajonLateral::cerrar);
        col->addWidget(b);
    };
    agregar({"dado", "LOTERÍA"}, true);
    for (const Entrada &e : {Entrada{"balon", "DEPORTES"}, Entrada{"juegos", "GAMING"}, Entrada{"ayuda", "CENTRO DE AYUDA"},
                             Entrada{"info", "SOBRE NOSOTROS"}})
        agregar(e, false);
    auto *divisor = new QWidget(panel_);
    divisor->setFixedHeight(1);
    divisor->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    col->addSpacing(6);
    col->addWidget(divisor);
    col->addSpacing(6);
    for (const Entrada &e : {Entrada{"play", "JUGAR TODO"}, Entrada{"control", "JUEGOS"}, Entrada{"preguntas", "PREGUNTAS FRECUENTES"}})
        agregar(e, false);
    col->addStretch();

    animacion_ = new QPropertyAnimation(panel_, "pos", this);
    animacion_->setDuration(220);
    animacion_->setEasingCurve(QEasingCurve::OutCubic);
    // When the drawer is reopened before the closing animation ends, abierto_ is true again and
    // the overlay stays.
    connect(animacion_, &QPropertyAnimation::finished, this, [this] {
        if (!abierto_)
            hide();
    });

    // The strip belongs to the screen, not to the drawer, so it stays visible and catches drags
    // while the drawer is hidden.
    borde_ = new QWidget(pantalla);
    borde_->setObjectName(QStringLiteral("bordeCajon"));
    borde_->setCursor(Qt::OpenHandCursor);
    borde_->installEventFilter(this);
    borde_->show();
    hide();
    ajustar();
}

// The screen owns the strip, so the drawer deletes it by hand; if it is already gone, the QPointer
// reads null and the delete does nothing.
CajonLateral::~CajonLateral() { delete borde_; }

void CajonLateral::ajustar() {
    QWidget *p = parentWidget();
    setGeometry(p->rect());
    // Closed, the panel sits fully off the left edge: at height 700 it lies at (-304, 0, 304,
    // 700).
    panel_->setGeometry(abierto_ ? 0 : -anchoPanel, 0, anchoPanel, p->height());
    borde_->setGeometry(0, 0, anchoBorde, p->height());
    // The strip is raised above the screen's other children so it keeps getting presses; the
    // drawer itself is raised only while open.
    borde_->raise();
    if (abierto_)
        raise();
}

void CajonLateral::abrir() {
    if (abierto_)
        return;
    abierto_ = true;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // Focus lets keyPressEvent see Escape.
    setFocus();
    animacion_->stop();
    // Opening always starts from fully hidden, even when a close was still running.
    animacion_->setStartValue(QPoint(-anchoPanel, 0));
    animacion_->setEndValue(QPoint(0, 0));
    animacion_->start();
}

void CajonLateral::cerrar() {
    if (!abierto_)
        return;
    abierto_ = false;
    animacion_->stop();
    // Closing starts from wherever the panel is, so a close during the opening slide goes back
    // smoothly.
    animacion_->setStartValue(panel_->pos());
    animacion_->setEndValue(QPoint(-anchoPanel, 0));
    animacion_->start();
}

bool CajonLateral::eventFilter(QObject *o, QEvent *e) {
    if (o == borde_) {
        if (e->type() == QEvent::MouseButtonPress) {
            // x is in strip coordinates; the press grabs the mouse, so later moves still reach the
            // strip beyond its 20 px.
            inicioArrastre_ = static_cast<QMouseEvent *>(e)->position().toPoint().x();
            return true;
        }
        if (e->type() == QEvent::MouseMove && inicioArrastre_ >= 0) {
            // A press at x 5 opens on a move to x 45 or beyond; -1 then stops a second open during
            // the same drag.
            if (static_cast<QMouseEvent *>(e)->position().toPoint().x() - inicioArrastre_ >= arrastreMinimo) {
                inicioArrastre_ = -1;
                abrir();
            }
            // Strip events are all consumed, so nothing beneath the strip sees them.
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            inicioArrastre_ = -1;
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void CajonLateral::mousePressEvent(QMouseEvent *e) {
    // A click on the dimmed screen beside the panel closes the drawer.
    if (!panel_->geometry().contains(e->position().toPoint()))
        cerrar();
}

void CajonLateral::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape)
        cerrar();
    else
        QWidget::keyPressEvent(e);
}

void CajonLateral::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Fills the whole overlay with translucent black; the panel child paints white over its own
    // part.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}
