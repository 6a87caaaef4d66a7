/*
 * Builds the green bar of the sale screen: a cart button with a line count and total, repeat and
 * client-search buttons, a void button only for master users, a chip for the attached client, and
 * the next-draw text. The BarraVerde constructor picks one of three layouts from FormaBarra and
 * wires every click to a MainLotteryScreen method. It connects estadoCambiado to refrescar, which
 * rereads the screen's estado() and updates each widget. BotonBarra paints its own rounded
 * background and swaps its icon for a spinner while busy. The next-draw area is a stack whose
 * pages are selected by index, so their order of creation matters.
 */
#include "ventas/BarraVerde.h"

#include "widgets/Iconos.h"
#include "ventas/MainLotteryScreen.h"
#include "widgets/Escritura.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using venta::FormaBarra;
using venta::montoL;

namespace {

const QString rojo = QStringLiteral("#E53935");
const QString morado = QStringLiteral("#8E24AA");
const QString azul = QStringLiteral("#1E88E5");
const QString verdeOscuro = QStringLiteral("#2E7D32");

// The object-name selector limits the style rule to this one label, and the fixed size policy
// keeps the badge at its text size in every layout.
QLabel *insigniaDiaria(QWidget *padre) {
    auto *l = new QLabel(QStringLiteral("DIARIA"), padre);
    l->setObjectName(QStringLiteral("insigniaDiaria"));
    l->setStyleSheet(QStringLiteral("#insigniaDiaria { background: white; color: #2E7D32; font-weight: bold; font-size: 14px;"
                                    " border-radius: 12px; padding: 4px 14px; }"));
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

}  // namespace

// ---- Cart icon ----

IconoCarrito::IconoCarrito(int lado, QColor color, QWidget *padre) : QWidget(padre), lado_(lado), color_(color) {
    // Clicks pass through the icon to the BotonBarra that holds it, so the whole button stays
    // clickable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Fixed at its own size hint so layouts neither stretch nor squeeze the drawing.
    setFixedSize(sizeHint());
}

// Stores the count without a range check and schedules a repaint; paintEvent draws the number
// exactly as given.
void IconoCarrito::fijarCuenta(int cuenta) {
    cuenta_ = cuenta;
    update();
}

void IconoCarrito::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The cart picture is drawn 6 px down, which leaves the top strip for the count badge.
    p.drawPixmap(0, 6, iconos::pixmap(QStringLiteral("carrito"), lado_, color_));
    const QString texto = QString::number(cuenta_);
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The badge is at least 16 px wide, so a 16x16 rect with radius 8 makes a circle for short
    // counts. It widens to the text advance plus 6 px: a text 20 px wide gives a 26 px pill.
    const int d = std::max(16, QFontMetrics(f).horizontalAdvance(texto) + 6);
    // The badge is anchored to the top-right corner, overlapping the picture.
    const QRectF circulo(width() - d, 0, d, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD3, 0x2F, 0x2F));
    p.drawRoundedRect(circulo, 8, 8);
    p.setPen(Qt::white);
    p.drawText(circulo, Qt::AlignCenter, texto);
}

// ---- Bar button ----

BotonBarra::BotonBarra(Forma forma, const QString &icono, const QString &etiqueta, const QString &fondo,
                       const QString &colorTexto, int ladoIcono, int pxTexto, QWidget *padre, IconoCarrito *iconoCarrito)
    : QAbstractButton(padre), fondo_(fondo) {
    setAccessibleName(etiqueta);
    setCursor(Qt::PointingHandCursor);
    // A Pildora places the icon beside the label in a row; any other form stacks the icon above
    // the label.
    QBoxLayout *caja = forma == Pildora ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                        : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    caja->setContentsMargins(forma == Pildora ? 12 : 6, 6, forma == Pildora ? 14 : 6, 6);
    caja->setSpacing(forma == Pildora ? 6 : 3);
    // When a cart icon is passed, the icono name is ignored. The cart widget is reparented into
    // the button, which then owns it even though it was created without a parent.
    if (iconoCarrito) {
        iconoCarrito->setParent(this);
        icono_ = iconoCarrito;
    } else {
        auto *l = new QLabel(this);
        l->setPixmap(iconos::pixmap(icono, ladoIcono, QColor(colorTexto)));
        l->setFixedSize(ladoIcono, ladoIcono);
        icono_ = l;
    }
    icono_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The spinner is 4 px smaller than the icon but never below 10 px. For example, 16 gives 12
    // and 20 gives 16.
    girando_ = new Progreso(this, QColor(colorTexto), std::max(10, ladoIcono - 4));
    // The spinner's box takes the larger of the icon's hint and the icon side in each dimension,
    // so swapping the two in fijarCargando does not shift the label.
    girando_->setFixedSize(icono_->sizeHint().expandedTo(QSize(ladoIcono, ladoIcono)));
    girando_->hide();
    etiqueta_ = new QLabel(etiqueta, this);
    etiqueta_->setTextFormat(Qt::PlainText);
    etiqueta_->setAttribute(Qt::WA_TransparentForMouseEvents);
    etiqueta_->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; background: transparent;")
                                 .arg(colorTexto)
                                 .arg(pxTexto));
    // Centring is on the cross axis: vertical for a row (Pildora), horizontal for a column.
    const Qt::Alignment centro = forma == Pildora ? Qt::AlignVCenter : Qt::AlignHCenter;
    caja->addWidget(icono_, 0, centro);
    caja->addWidget(girando_, 0, centro);
    caja->addWidget(etiqueta_, 0, centro);
    // Pills keep their natural width, while boxes expand to share the row equally with their
    // stretch of 1.
    setSizePolicy(forma == Pildora ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// While busy, the icon is replaced by the spinner and the button is disabled, so a second click
// cannot start the same action again.
void BotonBarra::fijarCargando(bool cargando) {
    cargando_ = cargando;
    icono_->setVisible(!cargando);
    girando_->setVisible(cargando);
    setEnabled(!cargando);
}

void BotonBarra::fijarEtiqueta(const QString &etiqueta) { etiqueta_->setText(etiqueta); }
QString BotonBarra::etiqueta() const { return etiqueta_->text(); }

// The hint comes from the inner layout, because QAbstractButton has no content of its own to size
// by.
QSize BotonBarra::sizeHint() const { return layout()->sizeHint(); }

void BotonBarra::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c(fondo_);
    // A background starting with "rgba" is a marker, not a colour. It is always painted as white
    // at alpha 56, a translucent layer over the bar.
    if (fondo_.startsWith(QLatin1String("rgba")))
        c = QColor(255, 255, 255, 56);
    // Hover lightening applies only to an enabled button. Pressing darkens afterwards, so hover
    // and press combine.
    if (underMouse() && isEnabled())
        c = c.lighter(112);
    if (isDown())
        c = c.darker(110);
    QPainterPath camino;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is half the height but at most 10. A 30 px button (29 after the inset) gets 10; a
    // 16 px one gets 7.5, a full pill end.
    const double radio = std::min(r.height() / 2, 10.0);
    camino.addRoundedRect(r, radio, radio);
    p.fillPath(camino, c);
}

// ---- Attached client ----

namespace {
// A label that gives up width when the bar is short of it, cutting its text
// with an ellipsis instead of pushing the window wider.
class EtiquetaRecortada : public QLabel {
public:
    using QLabel::QLabel;
    // The full text is kept in completo_ and shown whole in the tooltip. updateGeometry makes
    // layouts reread sizeHint before the text is cut to fit.
    void fijarTexto(const QString &t) {
        setTextFormat(Qt::PlainText);
        completo_ = t;
        setToolTip(ayudaLiteral(t));
        updateGeometry();
        recortar();
    }
    // A minimum of 40 px lets the layout squeeze the name almost away instead of widening the bar.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }
    // The preferred width is the whole text plus 4 px.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(completo_) + 4, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *e) override {
        QLabel::resizeEvent(e);
        recortar();
    }

private:
    // The cut is at the current width but never beyond 240 px. A name wider than that is always
    // shortened, even when space is free.
    void recortar() { setText(fontMetrics().elidedText(completo_, Qt::ElideRight, std::min(width(), 240))); }
    QString completo_;
};
}  // namespace

ChipCliente::ChipCliente(MainLotteryScreen *pantalla, QWidget *padre) : QWidget(padre), pantalla_(pantalla) {
    setObjectName(QStringLiteral("chipCliente"));
    setAttribute(Qt::WA_StyledBackground);
    // All colours are scoped to the chip's object name, so they do not reach the rest of the bar.
    setStyleSheet(QStringLiteral("#chipCliente { background: white; border-radius: 10px; }"
                                 "#chipCliente QLabel { color: #1565C0; font-size: 13px; }"
                                 "#chipCliente QToolButton { border: none; border-radius: 10px; }"
                                 "#chipCliente QToolButton:hover { background: #E3F2FD; }"));
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 3, 4, 3);
    fila->setSpacing(6);
    auto *icono = new QLabel(this);
    icono->setPixmap(iconos::pixmap(QStringLiteral("persona"), 16, QColor(0x15, 0x65, 0xC0)));
    fila->addWidget(icono);
    nombre_ = new EtiquetaRecortada(this);
    nombre_->setObjectName(QStringLiteral("nombreCliente"));
    fila->addWidget(nombre_);
    auto *quitar = new QToolButton(this);
    quitar->setIcon(iconos::icono(QStringLiteral("cerrar"), QColor(0x15, 0x65, 0xC0)));
    quitar->setIconSize(QSize(14, 14));
    quitar->setAccessibleName(QStringLiteral("Quitar cliente"));
    quitar->setToolTip(QStringLiteral("Quitar cliente"));
    quitar->setCursor(Qt::PointingHandCursor);
    fila->addWidget(quitar);
    // A Maximum policy means the chip never grows past its hint but can shrink down to the label's
    // 40 px minimum.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumHeight(26);
    // The screen is the connection's context, so the slot is dropped if the screen goes away
    // first.
    connect(quitar, &QToolButton::clicked, pantalla_, [p = pantalla_] { p->_quitarCliente(); });
    // The first refresh sets the initial visibility, hiding the chip when no client is selected.
    refrescar();
}

// Returns the whole "Cliente: …" text set in refrescar, not the shortened label text.
QString ChipCliente::nombre() const { return nombre_->accessibleName(); }

void ChipCliente::refrescar() {
    const auto &c = pantalla_->estado()._clienteSeleccionado;
    // Without a selected client the chip is hidden and its text becomes empty.
    setVisible(c.has_value());
    const QString texto = c ? QStringLiteral("Cliente: ") + c->nombre : QString();
    static_cast<EtiquetaRecortada *>(nombre_)->fijarTexto(texto);
    nombre_->setAccessibleName(texto);
}

// ---- The bar ----

QWidget *BarraVerde::crearTextoProximo() {
    // Page order is fixed: 0 waiting, 1 error, 2 text. refrescar switches pages by these indexes.
    // Each constructor branch calls this exactly once.
    proximo_ = new QStackedWidget(this);
    proximo_->setObjectName(QStringLiteral("proximoSorteo"));
    const int lado = forma_ == FormaBarra::Movil ? 16 : 20;
    auto *espera = new QWidget(proximo_);
    auto *eFila = new QHBoxLayout(espera);
    eFila->setContentsMargins(0, 0, 0, 0);
    auto *girando = new Progreso(espera, Qt::white, lado);
    girando->setAccessibleName(QStringLiteral("Cargando próximo sorteo"));
    eFila->addStretch();
    eFila->addWidget(girando);
    proximo_->addWidget(espera);

    // The desktop shows the error as wrapped red text. The other forms show only an error icon,
    // and refrescar puts the message in its tooltip.
    if (forma_ == FormaBarra::Escritorio) {
        proximoError_ = new QLabel(proximo_);
        proximoError_->setTextFormat(Qt::PlainText);
        proximoError_->setWordWrap(true);
        proximoError_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        proximoError_->setStyleSheet(QStringLiteral("color: #FFCDD2; font-size: 13px; font-weight: bold;"));
        proximo_->addWidget(proximoError_);
    } else {
        proximoError_ = new QLabel(proximo_);
        proximoError_->setTextFormat(Qt::PlainText);
        proximoError_->setPixmap(iconos::pixmap(QStringLiteral("error"), 22, QColor(0xFF, 0xCD, 0xD2)));
        proximoError_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        proximo_->addWidget(proximoError_);
    }
    proximoTexto_ = new QLabel(proximo_);
    proximoTexto_->setTextFormat(Qt::PlainText);
    proximoTexto_->setObjectName(QStringLiteral("textoProximoSorteo"));
    proximoTexto_->setWordWrap(true);
    proximoTexto_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    proximoTexto_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: %1px;")
                                     .arg(forma_ == FormaBarra::Movil ? 13 : 15));
    proximo_->addWidget(proximoTexto_);
    // The area expands to take the width left in its row, where it is added with stretch 1.
    proximo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return proximo_;
}

BarraVerde::BarraVerde(MainLotteryScreen *pantalla, FormaBarra forma, QWidget *padre)
    : QWidget(padre), pantalla_(pantalla), forma_(forma) {
    setObjectName(QStringLiteral("barraVerde"));
    // The role is read once. anular_ exists only for master users and stays null otherwise, which
    // is why every use checks it.
    const bool master = pantalla_->user().esMaster();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // Run after the layout branch, when carrito_, repetir_ and any anular_ exist. The void button
    // is also handed to the screen's escrituraAnulacion().
    const auto conectar = [this] {
        connect(carrito_, &QAbstractButton::clicked, pantalla_, [p = pantalla_] { p->_irAPaso(4); });
        if (anular_) {
            connect(anular_, &QAbstractButton::clicked, pantalla_, [p = pantalla_] { p->_anularBoleto(); });
            pantalla_->escrituraAnulacion()->bloquear({anular_});
        }
        connect(repetir_, &QAbstractButton::clicked, pantalla_, [p = pantalla_] { p->_duplicarBoleto(); });
    };
    // Client-search buttons are not stored. Their only link to the screen is the click handler
    // connected here.
    const auto botonCliente = [this](BotonBarra::Forma f, int lado, int px) {
        auto *b = new BotonBarra(f, QStringLiteral("persona-buscar"), QStringLiteral("Cliente"), azul,
                                 QStringLiteral("white"), lado, px, this);
        connect(b, &QAbstractButton::clicked, pantalla_, [p = pantalla_] { p->_buscarCliente(); });
        return b;
    };

    // The attached client: beside the buttons on the desktop bar, under them elsewhere.
    cliente_ = new ChipCliente(pantalla_, this);
    if (forma_ == FormaBarra::Escritorio) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(10);
        fila->addWidget(insigniaDiaria(this));
        fila->addSpacing(12);
        // Created without a parent; the BotonBarra constructor reparents it into the cart button.
        iconoCarrito_ = new IconoCarrito(20, Qt::white, nullptr);
        // "L.0.00" is only shown until refrescar writes the cart total with two decimals.
        carrito_ = new BotonBarra(BotonBarra::Pildora, {}, QStringLiteral("L.0.00"), QStringLiteral("rgba"),
                                  QStringLiteral("white"), 16, 13, this, iconoCarrito_);
        fila->addWidget(carrito_);
        if (master) {
            anular_ = new BotonBarra(BotonBarra::Pildora, QStringLiteral("cancelar"), QStringLiteral("Anular"), rojo,
                                     QStringLiteral("white"), 16, 13, this);
            fila->addWidget(anular_);
        }
        repetir_ = new BotonBarra(BotonBarra::Pildora, QStringLiteral("copiar"), QStringLiteral("Repetir"), morado,
                                  QStringLiteral("white"), 16, 13, this);
        fila->addWidget(repetir_);
        fila->addWidget(botonCliente(BotonBarra::Pildora, 16, 13));
        fila->addWidget(cliente_);
        fila->addStretch();
        fila->addWidget(crearTextoProximo(), 1);
        col->addLayout(fila);
    } else if (forma_ == FormaBarra::Tableta) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(insigniaDiaria(this));
        fila->addWidget(crearTextoProximo(), 1);
        col->addLayout(fila);
        auto *botones = new QHBoxLayout;
        botones->setSpacing(8);
        iconoCarrito_ = new IconoCarrito(20, Qt::white, nullptr);
        // The tablet cart label stays "Carrito", because refrescar rewrites the label only for
        // Escritorio and Movil.
        carrito_ = new BotonBarra(BotonBarra::Caja, {}, QStringLiteral("Carrito"), QStringLiteral("rgba"),
                                  QStringLiteral("white"), 20, 12, this, iconoCarrito_);
        botones->addWidget(carrito_, 1);
        if (master) {
            anular_ = new BotonBarra(BotonBarra::Caja, QStringLiteral("cancelar"), QStringLiteral("Anular"), rojo,
                                     QStringLiteral("white"), 20, 12, this);
            botones->addWidget(anular_, 1);
        }
        repetir_ = new BotonBarra(BotonBarra::Caja, QStringLiteral("copiar"), QStringLiteral("Repetir"), morado,
                                  QStringLiteral("white"), 20, 12, this);
        botones->addWidget(repetir_, 1);
        botones->addWidget(botonCliente(BotonBarra::Caja, 20, 12), 1);
        col->addLayout(botones);
    } else {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(8);
        fila->addWidget(insigniaDiaria(this));
        iconoCarrito_ = new IconoCarrito(18, QColor(verdeOscuro), nullptr);
        carrito_ = new BotonBarra(BotonBarra::Pildora, {}, QStringLiteral("L.0"), QStringLiteral("white"), verdeOscuro,
                                  18, 13, this, iconoCarrito_);
        fila->addWidget(carrito_);
        fila->addWidget(crearTextoProximo(), 1);
        col->addLayout(fila);
        auto *botones = new QHBoxLayout;
        botones->setSpacing(8);
        if (master) {
            anular_ = new BotonBarra(BotonBarra::Caja, QStringLiteral("cancelar"), QStringLiteral("Anular"), rojo,
                                     QStringLiteral("white"), 18, 11, this);
            botones->addWidget(anular_, 1);
        }
        repetir_ = new BotonBarra(BotonBarra::Caja, QStringLiteral("copiar"), QStringLiteral("Duplicar"), morado,
                                  QStringLiteral("white"), 18, 11, this);
        botones->addWidget(repetir_, 1);
        botones->addWidget(botonCliente(BotonBarra::Caja, 18, 11), 1);
        col->addLayout(botones);
    }
    carrito_->setObjectName(QStringLiteral("botonCarrito"));
    conectar();

    if (forma_ != FormaBarra::Escritorio)
        col->addWidget(cliente_, 0, Qt::AlignLeft);

    // Every state change of the screen repaints the whole bar; the direct call sets the initial
    // values.
    connect(pantalla_, &MainLotteryScreen::estadoCambiado, this, &BarraVerde::refrescar);
    refrescar();
}

void BarraVerde::refrescar() {
    const EstadoVenta &e = pantalla_->estado();
    const int lineas = static_cast<int>(e._cart.size());
    // An empty cart hides the button entirely; its badge count still follows the line count.
    carrito_->setVisible(lineas > 0);
    iconoCarrito_->fijarCuenta(lineas);
    // The desktop label shows the total with 2 decimals, Movil with 0, and Tableta keeps its fixed
    // label.
    if (forma_ == FormaBarra::Escritorio)
        carrito_->fijarEtiqueta(montoL(e.cartTotal(), 2));
    else if (forma_ == FormaBarra::Movil)
        carrito_->fijarEtiqueta(montoL(e.cartTotal(), 0));
    carrito_->setAccessibleName(QStringLiteral("Carrito"));
    // The description uses montoL's default formatting, whichever form the bar has.
    carrito_->setAccessibleDescription(QStringLiteral("%1 números, %2").arg(lineas).arg(montoL(e.cartTotal())));
    if (anular_)
        anular_->fijarCargando(e._isCancelling);
    repetir_->fijarCargando(e._isDuplicating);
    cliente_->refrescar();

    const ProximoSorteoTexto &p = e._proximoSorteoData;
    switch (p.estado) {
    case ProximoSorteoTexto::Pendiente:
        proximo_->setCurrentIndex(0);
        proximo_->setAccessibleName(QStringLiteral("Cargando próximo sorteo"));
        break;
    case ProximoSorteoTexto::Fallo:
        // A failure keeps the message visible on the desktop. Elsewhere it is reachable only
        // through the icon's tooltip and the accessible names.
        if (forma_ == FormaBarra::Escritorio)
            proximoError_->setText(QStringLiteral("Error: ") + p.texto);
        else
            proximoError_->setToolTip(ayudaLiteral(QStringLiteral("Error: ") + p.texto));
        proximoError_->setAccessibleName(QStringLiteral("Error: ") + p.texto);
        proximo_->setAccessibleName(QStringLiteral("Error: ") + p.texto);
        proximo_->setCurrentIndex(1);
        break;
    case ProximoSorteoTexto::Listo:
        proximoTexto_->setText(p.texto);
        proximo_->setAccessibleName(p.texto);
        proximo_->setCurrentIndex(2);
        break;
    }
}
