/*
 * Base of every screen in the navigator stack, plus the app bar that ordinary screens place at
 * their top. A screen finds its navigator by walking its parents, so it can report messages and
 * close itself only once it has been pushed. The first showEvent triggers the one-time
 * alMostrarPrimeraVez hook. The bar's back button closes its screen with whatever the screen's
 * resultadoAlVolver returns, and it is through cerrarCon that the navigator hands that value to
 * the opener's cerrada slot.
 */
#include "shell/Pantalla.h"

#include "shell/Navegador.h"
#include "widgets/Accesibles.h"
#include "widgets/Iconos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

// Before any piece is built: Qt keeps the interface it makes for a widget at
// its first announcement.
Pantalla::Pantalla(QWidget *parent) : QWidget(parent) { accesibles::instalar(); }

// Null until the screen is pushed onto a navigator, and again after it leaves one.
Navegador *Pantalla::navegador() const { return Navegador::de(this); }

// Shown again after a screen above is closed, the flag keeps the hook from running a second time.
void Pantalla::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        alMostrarPrimeraVez();
    }
}

// The qualified name reaches the free function in Navegador.h instead of recursing into this
// member.
void Pantalla::mostrarError(const QString &texto, int ms) { ::mostrarError(this, texto, ms); }

void Pantalla::mostrarExito(const QString &texto, int ms) { ::mostrarExito(this, texto, ms); }

void Pantalla::mostrarAviso(const QString &texto, int ms) { ::mostrarAviso(this, texto, ms); }

void Pantalla::mostrarInfo(const QString &texto, int ms) { ::mostrarInfo(this, texto, ms); }

// A screen outside any navigator ignores the call, so its cerrada signal is never emitted.
void Pantalla::cerrarCon(const QVariant &resultado) {
    if (auto *n = navegador())
        n->cerrar(this, resultado);
}

// The bar is a child of the screen, and the stylesheet is scoped by object name so its colours do
// not leak into the screen's other widgets.
BarraAplicacion::BarraAplicacion(const QString &titulo, Pantalla *pantalla, bool conAtras) : QWidget(pantalla) {
    setObjectName(QStringLiteral("barraAplicacion"));
    setAttribute(Qt::WA_StyledBackground);
    // The bar's buttons stay see-through; focus and hover show as a light veil,
    // so the white icon never sits on a white panel (the back button has the
    // focus when a screen opens).
    setStyleSheet(QStringLiteral("#barraAplicacion { background: #1565C0; } "
                                 "#barraAplicacion QLabel, #barraAplicacion QToolButton { color: white; } "
                                 "#barraAplicacion QToolButton { background: transparent; border: 1px solid transparent; "
                                 "border-radius: 4px; padding: 3px; } "
                                 "#barraAplicacion QToolButton:hover { background: rgba(255, 255, 255, 40); } "
                                 "#barraAplicacion QToolButton:focus { border-color: rgba(255, 255, 255, 160); }"));
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 8, 12, 8);
    fila->setSpacing(8);
    if (conAtras) {
        auto *atras = new QToolButton(this);
        atras->setIcon(iconos::icono(QStringLiteral("atras"), Qt::white));
        atras->setIconSize(QSize(22, 22));
        atras->setAccessibleName(QStringLiteral("Atrás"));
        atras->setToolTip(QStringLiteral("Atrás"));
        atras->setAutoRaise(true);
        // The screen is the connection's context, so the connection goes away with it;
        // resultadoAlVolver is virtual, so subclasses decide what back hands over.
        connect(atras, &QToolButton::clicked, pantalla, [pantalla] { pantalla->cerrarCon(pantalla->resultadoAlVolver()); });
        fila->addWidget(atras);
    }
    titulo_ = new QLabel(titulo, this);
    titulo_->setTextFormat(Qt::PlainText);
    QFont f = titulo_->font();
    // 1.3 times the label's inherited size; for a 10.5 pt base font that is 13.65 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    titulo_->setFont(f);
    fila->addWidget(titulo_, 1);
    // Callers can add their own widgets here through acciones(), next to those made by
    // agregarAccion.
    acciones_ = new QHBoxLayout;
    fila->addLayout(acciones_);
}

// With an empty description the visible text doubles as accessible name and tooltip.
QToolButton *BarraAplicacion::agregarAccion(const QString &texto, const QString &descripcion) {
    auto *b = new QToolButton(this);
    b->setText(texto);
    b->setAccessibleName(descripcion.isEmpty() ? texto : descripcion);
    b->setToolTip(descripcion.isEmpty() ? texto : descripcion);
    b->setAutoRaise(true);
    acciones_->addWidget(b);
    return b;
}

// Resets the format as well, so a title set earlier with setTituloMarcado does not leave the label
// parsing markup.
void BarraAplicacion::setTitulo(const QString &titulo) {
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setText(titulo);
}

void BarraAplicacion::setTituloMarcado(const QString &html) {
    titulo_->setTextFormat(Qt::RichText);
    titulo_->setText(html);
}
