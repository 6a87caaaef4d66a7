/*
 * Shows the cart held in MainLotteryScreen's state as one scrolling page. The page has a green
 * header with the client chip, an empty button and a close button, then a white card with summary
 * rows, the cart lines, a total, and buttons to go back or to pay. The constructor builds the
 * fixed widgets once and connects estadoCambiado to refrescar. refrescar rebuilds the line widgets
 * only when the cart's signature changes, then updates visibility, texts and the list height.
 * Every click is forwarded to a MainLotteryScreen method; the panel only reads the cart.
 */
#include "ventas/PanelCarrito.h"

#include "ventas/BarraVerde.h"
#include "ventas/MainLotteryScreen.h"
#include "ventas/PanelesVenta.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/TextoLiteral.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using venta::montoL;

namespace {

using literal::etiqueta;

// Builds a white rounded pill button whose text and icon share the given color, owned by the
// parent. It is used for Vaciar in the header and for Ir al final in the hint strip.
QPushButton *pildora(const QString &texto, const QString &icono, const QString &color, QWidget *padre) {
    auto *b = new QPushButton(iconos::icono(icono, QColor(color)), texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; font-weight: bold; font-size: 13px;"
                                    " border-radius: 12px; padding: 5px 12px; } QPushButton:hover { background: #F1F8E9; }")
                         .arg(color));
    return b;
}

// Shared label styles: estiloTexto for the grey captions, estiloValor for the bold values beside
// them.
const QString estiloTexto = QStringLiteral("font-size: 14px; color: #424242;");
const QString estiloValor = QStringLiteral("font-size: 14px; color: #212121; font-weight: bold;");

}  // namespace

PanelCarrito::PanelCarrito(MainLotteryScreen *pantalla, QWidget *padre) : QWidget(padre), pantalla_(pantalla) {
    setObjectName(QStringLiteral("panelCarrito"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Green header.
    auto *cabeza = new QWidget(this);
    cabeza->setObjectName(QStringLiteral("cabezaCarrito"));
    // Without WA_StyledBackground a plain QWidget does not paint the #cabezaCarrito background
    // from its style sheet.
    cabeza->setAttribute(Qt::WA_StyledBackground);
    cabeza->setStyleSheet(QStringLiteral("#cabezaCarrito { background: #2E7D32; }"
                                         "#cabezaCarrito QToolButton { border: none; border-radius: 16px; }"
                                         "#cabezaCarrito QToolButton:hover { background: rgba(255,255,255,0.2); }"));
    auto *fila = new QHBoxLayout(cabeza);
    fila->setContentsMargins(20, 14, 14, 14);
    fila->setSpacing(10);
    auto *diaria = etiqueta(QStringLiteral("DIARIA"), cabeza,
                            QStringLiteral("background: white; color: #2E7D32; font-weight: bold; font-size: 14px;"
                                           " border-radius: 12px; padding: 4px 14px;"));
    fila->addWidget(diaria);
    cliente_ = new ChipCliente(pantalla_, cabeza);
    fila->addWidget(cliente_);
    fila->addStretch();
    vaciar_ = pildora(QStringLiteral("Vaciar"), QStringLiteral("barrer"), QStringLiteral("#D32F2F"), cabeza);
    // The screen is the connection's context object, so the connection is dropped if pantalla_ is
    // destroyed; the lambda only forwards the click.
    connect(vaciar_, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_vaciarCarrito(); });
    fila->addWidget(vaciar_);
    auto *cerrar = new QToolButton(cabeza);
    cerrar->setIcon(iconos::icono(QStringLiteral("cerrar"), Qt::white));
    cerrar->setIconSize(QSize(22, 22));
    cerrar->setFixedSize(34, 34);
    cerrar->setAccessibleName(QStringLiteral("Cerrar carrito"));
    cerrar->setToolTip(QStringLiteral("Cerrar carrito"));
    cerrar->setCursor(Qt::PointingHandCursor);
    // Closing here and CONTINUAR COMPRA below both call _volverDelCarrito, so the two exits behave
    // alike.
    connect(cerrar, &QToolButton::clicked, pantalla_, [p = pantalla_] { p->_volverDelCarrito(); });
    fila->addWidget(cerrar);
    col->addWidget(cabeza);

    // The page, which scrolls as a whole.
    pagina_ = new QScrollArea(this);
    pagina_->setObjectName(QStringLiteral("paginaCarrito"));
    // widgetResizable lets contenido follow the viewport width, so the page scrolls vertically as
    // one piece.
    pagina_->setWidgetResizable(true);
    pagina_->setFrameShape(QFrame::NoFrame);
    pagina_->setStyleSheet(QStringLiteral("#paginaCarrito, #paginaCarrito > QWidget > QWidget { background: #F5F5F5; }"));
    // Created without a parent; pagina_->setWidget at the end of the constructor takes ownership
    // of it.
    auto *contenido = new QWidget;
    auto *pcol = new QVBoxLayout(contenido);
    pcol->setContentsMargins(20, 20, 20, 20);
    pcol->setSpacing(12);

    auto *tarjeta = new QWidget(contenido);
    tarjeta->setObjectName(QStringLiteral("tarjetaCarrito"));
    tarjeta->setAttribute(Qt::WA_StyledBackground);
    tarjeta->setStyleSheet(QStringLiteral("#tarjetaCarrito { background: white; border-radius: 12px; }"));
    // A Maximum vertical policy keeps the card no taller than its contents, so the stretch at the
    // end of pcol takes the leftover height.
    tarjeta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *tcol = new QVBoxLayout(tarjeta);
    tcol->setContentsMargins(18, 16, 18, 16);
    tcol->setSpacing(10);

    auto *f1 = new QHBoxLayout;
    f1->addWidget(etiqueta(QStringLiteral("Tipo de jugada: "), tarjeta, estiloTexto));
    f1->addWidget(etiqueta(QStringLiteral("Regular"), tarjeta, estiloValor));
    f1->addStretch();
    f1->addWidget(etiqueta(QStringLiteral("Sorteos: "), tarjeta, estiloTexto));
    f1->addWidget(etiqueta(QStringLiteral("1"), tarjeta, estiloValor));
    tcol->addLayout(f1);
    auto *f2 = new QHBoxLayout;
    f2->addWidget(etiqueta(QStringLiteral("Apuesta: "), tarjeta, estiloTexto));
    // apuesta_, cuenta_ and total_ start empty and get their text in refrescar.
    apuesta_ = etiqueta({}, tarjeta, estiloValor);
    apuesta_->setObjectName(QStringLiteral("apuestaCarrito"));
    f2->addWidget(apuesta_);
    f2->addStretch();
    tcol->addLayout(f2);
    auto *f3 = new QHBoxLayout;
    f3->addWidget(etiqueta(QStringLiteral("Números seleccionados:"), tarjeta, estiloTexto));
    f3->addStretch();
    cuenta_ = etiqueta({}, tarjeta, estiloValor);
    cuenta_->setObjectName(QStringLiteral("cuentaCarrito"));
    f3->addWidget(cuenta_);
    tcol->addLayout(f3);

    // More than ten lines: a hint and a jump to the end of the page.
    franja_ = new QWidget(tarjeta);
    franja_->setObjectName(QStringLiteral("franjaDesliza"));
    franja_->setAttribute(Qt::WA_StyledBackground);
    franja_->setStyleSheet(QStringLiteral("#franjaDesliza { background: #E3F2FD; border-radius: 8px; }"));
    auto *ffila = new QHBoxLayout(franja_);
    ffila->setContentsMargins(10, 4, 6, 4);
    auto *info = new QLabel(franja_);
    info->setPixmap(iconos::pixmap(QStringLiteral("info"), 16, QColor(0x19, 0x76, 0xD2)));
    ffila->addWidget(info);
    ffila->addWidget(etiqueta(QStringLiteral("Desliza para ver todos"), franja_,
                              QStringLiteral("color: #1565C0; font-size: 13px;")),
                     1);
    auto *alFinal = pildora(QStringLiteral("Ir al final"), QStringLiteral("abajo"), QStringLiteral("#1565C0"), franja_);
    // This scrolls pagina_, the outer page, and not the inner list lista_.
    connect(alFinal, &QPushButton::clicked, this, &PanelCarrito::irAlFinal);
    ffila->addWidget(alFinal);
    tcol->addWidget(franja_);

    lista_ = new QScrollArea(tarjeta);
    lista_->setObjectName(QStringLiteral("listaCarrito"));
    lista_->setWidgetResizable(true);
    // With the vertical bar always on, the viewport width does not change when the list starts to
    // scroll, so the lines keep their width. The horizontal bar is off because the lines follow
    // the viewport width.
    lista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setStyleSheet(QStringLiteral(
        "#listaCarrito { border: 1px solid #E0E0E0; border-radius: 8px; background: white; }"
        "#listaCarrito > QWidget > QWidget { background: white; }"
        "#listaCarrito QScrollBar:vertical { width: 10px; background: #F5F5F5; margin: 4px 2px; border-radius: 3px; }"
        "#listaCarrito QScrollBar::handle:vertical { background: #B0BEC5; border-radius: 3px; min-height: 28px; }"
        "#listaCarrito QScrollBar::add-line:vertical, #listaCarrito QScrollBar::sub-line:vertical { height: 0; }"
        "#listaCarrito QScrollBar::add-page:vertical, #listaCarrito QScrollBar::sub-page:vertical { background: none; }"));
    // lineas_ holds one widget per cart line plus a trailing stretch; lista_ owns it after
    // setWidget.
    lineas_ = new QWidget;
    lineasCol_ = new QVBoxLayout(lineas_);
    lineasCol_->setContentsMargins(8, 8, 8, 8);
    lineasCol_->setSpacing(6);
    lista_->setWidget(lineas_);
    tcol->addWidget(lista_);
    // vacio_ and lista_ are shown alternately by refrescar, depending on whether the cart is
    // empty.
    vacio_ = etiqueta(QStringLiteral("Tu carrito está vacío"), tarjeta,
                      QStringLiteral("color: #9E9E9E; font-size: 15px; padding: 30px;"));
    vacio_->setAlignment(Qt::AlignCenter);
    tcol->addWidget(vacio_);

    auto *ftotal = new QHBoxLayout;
    ftotal->addWidget(etiqueta(QStringLiteral("Total"), tarjeta,
                               QStringLiteral("font-size: 18px; font-weight: bold; color: #212121;")));
    ftotal->addStretch();
    total_ = etiqueta({}, tarjeta, QStringLiteral("font-size: 20px; font-weight: bold; color: #2E7D32;"));
    total_->setObjectName(QStringLiteral("totalCarrito"));
    ftotal->addWidget(total_);
    tcol->addLayout(ftotal);
    pcol->addWidget(tarjeta);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(12);
    auto *continuar = botonPagina(QStringLiteral("CONTINUAR COMPRA"), QStringLiteral("atras"), QStringLiteral("#1565C0"),
                                  contenido);
    connect(continuar, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_volverDelCarrito(); });
    pagar_ = botonPagina(QStringLiteral("PROCEDER AL PAGO"), QStringLiteral("tarjeta"), QStringLiteral("#2E7D32"), contenido);
    connect(pagar_, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_showCheckoutDialog(); });
    pantalla_->escrituraVenta()->bloquear({pagar_});
    botones->addWidget(continuar, 1);
    botones->addWidget(pagar_, 1);
    pcol->addLayout(botones);
    pcol->addStretch();
    pagina_->setWidget(contenido);
    col->addWidget(pagina_, 1);

    // The panel refreshes on every state change; the direct call fills it from the state at
    // construction time.
    connect(pantalla_, &MainLotteryScreen::estadoCambiado, this, &PanelCarrito::refrescar);
    refrescar();
}

// Builds one cart line: a round badge with the number, the line's simbolo, its value, a remove
// button and a row of chips, one per sorteo label. indice is captured by value into the remove
// button's lambda, so it points at the right line only while the widgets match the cart they were
// built from. refrescar rebuilds them whenever the signature changes.
QWidget *PanelCarrito::crearLinea(const CartItem &l, int indice, QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("lineaCarrito"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#lineaCarrito { background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(10, 8, 8, 8);
    col->setSpacing(6);
    auto *fila = new QHBoxLayout;
    // Pads to two digits: numeroJugado 7 gives "07", while 42 stays "42".
    const QString numero = QStringLiteral("%1").arg(l.numeroJugado, 2, 10, QLatin1Char('0'));
    auto *insignia = etiqueta(numero, w,
                              QStringLiteral("background: #1565C0; color: white; font-weight: bold; font-size: 15px;"
                                             " border-radius: 18px;"));
    // A 36×36 size with an 18 px radius draws the badge as a circle.
    insignia->setFixedSize(36, 36);
    insignia->setAlignment(Qt::AlignCenter);
    fila->addWidget(insignia);
    fila->addWidget(etiqueta(l.simbolo, w, QStringLiteral("font-size: 15px; font-weight: bold; color: #263238;")), 1);
    auto *valor = etiqueta(montoL(l.valor()), w,
                           QStringLiteral("background: #E8F5E9; color: #2E7D32; font-weight: bold;"
                                          " font-size: 14px; border-radius: 12px; padding: 3px 10px;"));
    fila->addWidget(valor);
    auto *quitar = new QToolButton(w);
    quitar->setIcon(iconos::icono(QStringLiteral("quitar"), QColor(0xD3, 0x2F, 0x2F)));
    quitar->setIconSize(QSize(22, 22));
    quitar->setAutoRaise(true);
    quitar->setCursor(Qt::PointingHandCursor);
    // Naming the button after the number tells screen-reader users which line it removes.
    quitar->setAccessibleName(QStringLiteral("Quitar ") + numero);
    quitar->setToolTip(QStringLiteral("Quitar del carrito"));
    connect(quitar, &QToolButton::clicked, pantalla_, [p = pantalla_, indice] { p->_quitarLinea(indice); });
    fila->addWidget(quitar);
    col->addLayout(fila);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(4);
    // The 44 px indent moves the chips to the right of the badge column.
    chips->addSpacing(44);
    for (const QString &s : l.sorteoLabels)
        chips->addWidget(etiqueta(s, w,
                                  QStringLiteral("background: #E3F2FD; color: #1565C0; font-size: 11px;"
                                                 " border-radius: 8px; padding: 2px 8px;")));
    chips->addStretch();
    col->addLayout(chips);
    return w;
}

// Brings the panel in line with pantalla_->estado(). The line widgets are rebuilt only if the
// signature differs from firma_, so a state change that leaves the cart alone keeps the existing
// widgets. Visibility, texts, the pay button and the list height are set on every call.
void PanelCarrito::refrescar() {
    const EstadoVenta &e = pantalla_->estado();
    const int n = static_cast<int>(e._cart.size());
    QString firma;
    for (const CartItem &l : e._cart)
        firma += QStringLiteral("%1/%2/%3;").arg(l.numeroJugado).arg(l.montoPorSorteo).arg(l.sorteoLabels.join(u','));
    if (firma != firma_) {
        firma_ = firma;
        // takeAt(0) also removes the stretch left by the previous build; its widget() is null, so
        // only the item is deleted. deleteLater defers destruction to the event loop, so a line
        // whose own remove button led to this refresh is not destroyed while its signal is still
        // being delivered.
        while (QLayoutItem *item = lineasCol_->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        for (int i = 0; i < n; ++i) {
            QWidget *linea = crearLinea(e._cart[i], i, lineas_);
            lineasCol_->addWidget(linea);
            // Widgets added to a parent that is already visible stay hidden until they are shown
            // explicitly.
            linea->show();
        }
        // The trailing stretch keeps the lines packed at the top when they are shorter than the
        // list.
        lineasCol_->addStretch();
    }
    vaciar_->setVisible(n > 0);
    // The scroll hint appears only from 11 lines on.
    franja_->setVisible(n > 10);
    lista_->setVisible(n > 0);
    vacio_->setVisible(n == 0);
    apuesta_->setText(montoL(e.cartTotal()));
    // For example, 3 lines show "3 números"; an empty cart clears the text while vacio_ is shown
    // instead.
    cuenta_->setText(n > 0 ? QStringLiteral("%1 números").arg(n) : QString());
    total_->setText(montoL(e.cartTotal()));
    // Payment is possible only with at least one line.
    pagar_->setEnabled(n > 0);
    cliente_->refrescar();
    // This runs last because the list height depends on the lines just built.
    ajustarCaja();
}

// Example: a window 800 high gives a cap of 360, so lines whose hint is 500 get 360 and scroll,
// and lines of 30 get the floor of 60. The extra 2 px match the list's 1 px border on each side.
void PanelCarrito::ajustarCaja() {
    // The lines take the height they need, at most 45 % of the window's.
    const int maximo = static_cast<int>(pantalla_->tamanoVentana().height() * 0.45);
    const int necesario = lineas_->sizeHint().height() + 2;
    lista_->setFixedHeight(std::max(60, std::min(maximo, necesario)));
}

void PanelCarrito::resizeEvent(QResizeEvent *e) {
    // The cap is recomputed on resize because it depends on the window height read from the
    // screen.
    QWidget::resizeEvent(e);
    ajustarCaja();
}

// Animates the page's vertical scrollbar from its current value to its maximum over 500 ms with an
// ease-in-out curve. It returns early when the page has nothing to scroll. Each animation is
// parented to the panel and deletes itself when it stops.
void PanelCarrito::irAlFinal() {
    QScrollBar *barra = pagina_->verticalScrollBar();
    if (barra->maximum() <= barra->minimum())
        return;
    auto *animacion = new QPropertyAnimation(barra, "value", this);
    animacion->setDuration(500);
    animacion->setEasingCurve(QEasingCurve::InOutCubic);
    animacion->setStartValue(barra->value());
    animacion->setEndValue(barra->maximum());
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}
