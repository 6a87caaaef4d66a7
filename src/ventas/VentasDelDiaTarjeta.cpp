/*
 * Draws each sold ticket as a card in a custom list, and lets the user open a card to see its
 * details and action buttons. Card geometry comes from fixed pixel sizes: disponer places the
 * rects the delegate paints into, and alturaDe sums the same parts into a height.
 * VentasDelDiaDelegado maps proxied indexes back to the ticket model, paints cards, toggles them
 * on a head click and supplies BotonesBoleto editors that forward reprint and cancel requests.
 * VentasDelDiaLista replaces the list view's per-row layout with counted geometry: it caches the
 * row count, each open row's height and the total height, sets that as its own fixed height, and
 * keeps persistent button editors open only on expanded cards. Structural model changes mark the
 * cache stale and defer one full adjustment, while dataChanged updates only the rows it names.
 */
#include "ventas/VentasDelDiaTarjeta.h"

#include "widgets/Iconos.h"
#include "ventas/VentasDelDiaAccesible.h"
#include "ventas/VentasDelDiaModelo.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHueco = 5;      // above and below each card
// Pixel sizes of the card's parts. disponer and alturaDe both read these, but each also writes its
// own literal gaps (8, 10, 6 and the +1 under the head), so a change to one spacing has to be made
// in both.
constexpr int kCabeza = 70;
constexpr int kInsignia = 44;
constexpr int kDerecha = 104;  // amount and time
constexpr int kChevron = 26;
constexpr int kFilaInfo = 24;
constexpr int kBoton = 36;
constexpr int kTituloLineas = 30;
constexpr int kLinea = 50;
constexpr int kMargen = 14;

const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kGris(0x9E, 0x9E, 0x9E);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kTexto(0x21, 0x21, 0x21);
const QColor kTextoSuave(0x75, 0x75, 0x75);
const QColor kAzul(0x15, 0x65, 0xC0);

// With a cancel button the two buttons stack with an 8-pixel gap, which matches BotonesBoleto's
// column spacing, for example 2 * 36 + 8 = 80. Without one the area is a single button of 36.
int alturaBotones(bool conAnular) { return conAnular ? 2 * kBoton + 8 : kBoton; }

// The rects of one card in the view's coordinates. Only the head rects are filled for a closed
// card; info, botones, tituloLineas and lineas are set only when the card is laid out as expanded.
struct Disposicion {
    QRect tarjeta, cabeza, insignia, textos, derecha, chevron;
    QRect info[3];
    QRect botones, tituloLineas;
    QList<QRect> lineas;
};

// The head is laid out from the right. The chevron sits 6 pixels in from the card's right edge,
// the amount and time column sits left of it, and the texts take what remains after the badge,
// with the width clamped at 0. For a 400-wide row at x = 0 the card is 399 wide, the chevron
// starts at 366, the amount at 262, and the texts run from 71 with a width of 183.
Disposicion disponer(const QRect &fila, qsizetype lineas, bool expandido, bool conAnular) {
    Disposicion d;
    d.tarjeta = fila.adjusted(0, kHueco, -1, -kHueco);
    d.cabeza = QRect(d.tarjeta.left(), d.tarjeta.top(), d.tarjeta.width(), kCabeza);
    d.insignia = QRect(d.cabeza.left() + kMargen, d.cabeza.center().y() - kInsignia / 2 + 1, kInsignia, kInsignia);
    d.chevron = QRect(d.cabeza.right() - kChevron - 6, d.cabeza.top(), kChevron, kCabeza);
    d.derecha = QRect(d.chevron.left() - kDerecha, d.cabeza.top() + 12, kDerecha, kCabeza - 24);
    d.textos = QRect(d.insignia.right() + 14, d.cabeza.top() + 12,
                     qMax(0, d.derecha.left() - d.insignia.right() - 22), kCabeza - 24);
    // Callers that need the buttons or the number lines (partes, updateEditorGeometry) always pass
    // expandido as true, even for a card drawn closed.
    if (!expandido)
        return d;
    // bottom() is the head's last pixel, so +1 moves to the first pixel below it, and 8 more
    // leaves a gap.
    int y = d.cabeza.bottom() + 1 + 8;
    const int izq = d.tarjeta.left() + kMargen + 2;
    const int ancho = d.tarjeta.width() - 2 * kMargen - 4;
    for (QRect &r : d.info) {
        r = QRect(izq, y, ancho, kFilaInfo);
        y += kFilaInfo;
    }
    y += 8;
    d.botones = QRect(izq, y, ancho, alturaBotones(conAnular));
    y += d.botones.height() + 10;
    d.tituloLineas = QRect(izq, y, ancho, kTituloLineas);
    y += kTituloLineas;
    // One rect per played number, each 6 pixels shorter than its kLinea step so neighbouring lines
    // have a visible gap.
    for (qsizetype i = 0; i < lineas; ++i) {
        d.lineas.append(QRect(izq, y, ancho, kLinea - 6));
        y += kLinea;
    }
    return d;
}

// A closed card is 5 + 70 + 5 = 80 whatever its lines. An open card with a cancel button and 2
// lines adds 1 + 8 + 72 + 8 + 80 + 10 + 30 + 100 + 6 = 315, giving 395. Without the cancel button
// the buttons take 36 instead of 80, giving 351.
int alturaDe(qsizetype lineas, bool expandido, bool conAnular) {
    int h = kHueco + kCabeza + kHueco;
    if (expandido)
        h += 1 + 8 + 3 * kFilaInfo + 8 + alturaBotones(conAnular) + 10 + kTituloLineas
            + static_cast<int>(lineas) * kLinea + 6;
    return h;
}

// Scales the base font's point size and sets or clears bold, for example 0.9 for small text and
// 1.05 for titles.
QFont fuente(const QFont &base, qreal escala, bool negrita = false) {
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * escala);
    f.setBold(negrita);
    return f;
}

// The text is elided to the rect's width, so long text ends in an ellipsis instead of spilling
// into the next part.
void texto(QPainter *p, const QRect &r, const QString &t, const QFont &f, const QColor &c,
           Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    p->setFont(f);
    p->setPen(c);
    p->drawText(r, static_cast<int>(a), QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
}

// A small rounded tag with its text; answers its width.
int etiqueta(QPainter *p, QPoint origen, int alto, const QString &t, const QFont &f, const QColor &fondo,
             const QColor &color) {
    // 6 pixels of padding on each side of the text. The caller gets the width back so it can place
    // what follows.
    const int ancho = QFontMetrics(f).horizontalAdvance(t) + 12;
    const QRect r(origen.x(), origen.y(), ancho, alto);
    p->setPen(Qt::NoPen);
    p->setBrush(fondo);
    p->drawRoundedRect(r, 4, 4);
    p->setFont(f);
    p->setPen(color);
    p->drawText(r, Qt::AlignCenter, t);
    return ancho;
}

// The text inside the circle is inset by 2 pixels on each side and elided like any other text.
void circulo(QPainter *p, const QRect &r, const QColor &fondo, const QString &t, const QFont &f,
             const QColor &color) {
    p->setPen(Qt::NoPen);
    p->setBrush(fondo);
    p->drawEllipse(r);
    texto(p, r.adjusted(2, 0, -2, 0), t, f, color, Qt::AlignCenter);
}

}  // namespace

namespace {

// A full-width button of an open card, in its colour, darker under the
// pointer and framed when it has the focus.
QPushButton *botonTarjeta(const QString &nombre, const QString &color, const QString &oscuro, const QString &foco,
                          QWidget *padre) {
    // The style sheet fills %1 with the normal colour, %2 with the hover colour and %3 with the
    // focus border. The disabled look is fixed grey for every button.
    auto *b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setMinimumHeight(kBoton);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                    " font-weight: bold; }"
                                    "QPushButton:hover { background: %2; }"
                                    "QPushButton:focus { border: 2px solid %3; }"
                                    "QPushButton:disabled { background: #BDBDBD; color: #616161; }")
                         .arg(color, oscuro, foco));
    return b;
}

}  // namespace

// Reimprimir is always built, anular only when conAnular is set. Both buttons report id_, which
// mostrar sets, and both are filtered so that Return and Enter click them.
BotonesBoleto::BotonesBoleto(bool conAnular, QWidget *parent) : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    reimprimir_ = botonTarjeta(QStringLiteral("reimprimir"), QStringLiteral("#1976D2"), QStringLiteral("#1565C0"),
                               QStringLiteral("#0D47A1"), this);
    reimprimir_->setIcon(iconos::icono(QStringLiteral("imprimir"), Qt::white));
    reimprimir_->setText(QStringLiteral("Reimprimir Boleto"));
    reimprimir_->setAccessibleName(QStringLiteral("Reimprimir Boleto"));
    col->addWidget(reimprimir_);
    reimprimir_->installEventFilter(this);
    // The lambda reads id_ at click time, not at connect time, so the editor reports whichever
    // ticket mostrar last gave it.
    connect(reimprimir_, &QPushButton::clicked, this, [this] { emit reimprimirPedido(id_); });
    if (conAnular) {
        anular_ = botonTarjeta(QStringLiteral("anular"), QStringLiteral("#E53935"), QStringLiteral("#C62828"),
                               QStringLiteral("#8E0000"), this);
        col->addWidget(anular_);
        anular_->installEventFilter(this);
        connect(anular_, &QPushButton::clicked, this, [this] { emit anularPedido(id_); });
    }
}

// Return or Enter on either button clicks it if enabled and is consumed either way. Consuming it
// keeps the key from travelling up to the list, where Return and Enter open or close the current
// card.
bool BotonesBoleto::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        auto *boton = qobject_cast<QPushButton *>(objeto);
        if (boton && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            if (boton->isEnabled())
                boton->animateClick();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Without a cancel button only the index and id are kept. For a ticket already cancelled the
// button reads "Boleto Anulado", shows a grey icon and is disabled.
void BotonesBoleto::mostrar(const QModelIndex &indice, qint64 id, bool anulado) {
    indice_ = indice;
    id_ = id;
    if (!anular_)
        return;
    const QString t = anulado ? QStringLiteral("Boleto Anulado") : QStringLiteral("Anular Boleto");
    anular_->setText(t);
    anular_->setAccessibleName(t);
    anular_->setIcon(iconos::icono(QStringLiteral("anular"), anulado ? QColor(0x61, 0x61, 0x61) : Qt::white));
    anular_->setEnabled(!anulado);
}

// conAnular decides both whether editors get a cancel button and the buttons area's height, so
// paint, heights and editor geometry all agree.
VentasDelDiaDelegado::VentasDelDiaDelegado(const VentasDelDiaModelo *modelo, bool conAnular, QObject *parent)
    : QStyledItemDelegate(parent), modelo_(modelo), conAnular_(conAnular) {}

namespace {

// The source row behind a (possibly proxied) index.
int filaFuente(const QModelIndex &i) {
    QModelIndex m = i;
    while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(m.model()))
        m = proxy->mapToSource(m);
    return m.row();
}

}  // namespace

const BoletoV2 &VentasDelDiaDelegado::boleto(const QModelIndex &indice) const {
    return modelo_->boleto(filaFuente(indice));
}

// The open card's inner rects in a fixed order: three info rows, the buttons, the lines title,
// then one rect per played number. They are always computed as expanded, whatever the card's
// state.
QList<QRect> VentasDelDiaDelegado::partes(const QRect &fila, const QModelIndex &indice) const {
    const Disposicion d = disponer(fila, boleto(indice).detalles.size(), true, conAnular_);
    QList<QRect> r = {d.info[0], d.info[1], d.info[2], d.botones, d.tituloLineas};
    return r + d.lineas;
}

// Open or closed comes from the model's ExpandidoRol, so the model is the only record of which
// cards are open.
int VentasDelDiaDelegado::altura(const QModelIndex &indice) const {
    const BoletoV2 &b = boleto(indice);
    return alturaDe(b.detalles.size(), indice.data(VentasDelDiaModelo::ExpandidoRol).toBool(), conAnular_);
}

// Closed cards ignore lines and buttons, so this is 80 for every card.
int VentasDelDiaDelegado::alturaCerrada() const { return alturaDe(0, false, conAnular_); }

// Maps the ticket model's expanded rows up to the view's model. It returns nothing if the view's
// model cannot be reached from the ticket model through proxies alone. Rows a proxy filters out
// map to invalid indexes and are dropped.
QList<QModelIndex> VentasDelDiaDelegado::abiertas(const QAbstractItemModel *vista) const {
    QList<QModelIndex> r;
    const QList<int> filas = modelo_->filasExpandidas();
    if (filas.isEmpty())
        return r;
    // The proxies between the tickets and the view, from the tickets up.
    QList<const QAbstractProxyModel *> cadena;
    const QAbstractItemModel *m = vista;
    while (m && m != modelo_) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m);
        if (!proxy)
            return r;
        cadena.prepend(proxy);
        m = proxy->sourceModel();
    }
    // A null model here means the proxy chain ended without reaching the ticket model.
    if (!m)
        return r;
    // Each index is mapped through the proxies in order, starting from the one nearest the
    // tickets.
    for (int f : filas) {
        QModelIndex i = modelo_->index(f);
        for (const QAbstractProxyModel *proxy : cadena)
            i = proxy->mapFromSource(i);
        if (i.isValid())
            r.append(i);
    }
    // A sorting proxy can reorder the rows, and medir and filaEn walk the open rows by view row.
    std::sort(r.begin(), r.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return r;
}

QSize VentasDelDiaDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &indice) const {
    return QSize(kAnchoMinimo, altura(indice));
}

// A focused card gets a 2-pixel blue border. The hover tint applies only to closed cards.
void VentasDelDiaDelegado::paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const {
    const BoletoV2 &b = boleto(indice);
    const bool expandido = indice.data(VentasDelDiaModelo::ExpandidoRol).toBool();
    const Disposicion d = disponer(opcion.rect, b.detalles.size(), expandido, conAnular_);
    const QFont &base = opcion.font;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool foco = opcion.state.testFlag(QStyle::State_HasFocus);
    p->setPen(QPen(foco ? kAzul : QColor(0xE0, 0xE0, 0xE0), foco ? 2 : 1));
    p->setBrush(opcion.state.testFlag(QStyle::State_MouseOver) && !expandido ? QColor(0xF7, 0xFA, 0xFF) : Qt::white);
    // The half-pixel inset keeps a 1-pixel pen on whole pixels, so the border looks crisp.
    p->drawRoundedRect(QRectF(d.tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // Head.
    circulo(p, d.insignia, b.estado == BoletoV2::estadoActivo ? kVerde : kGris, tarjetaBoleto::insignia(b.numeroBoleto),
            fuente(base, 0.9, true), Qt::white);
    // The subtitle sits 4 pixels below the title's measured height.
    const QFont titulo = fuente(base, 1.05, true);
    const int altoTitulo = QFontMetrics(titulo).height();
    texto(p, QRect(d.textos.left(), d.textos.top(), d.textos.width(), altoTitulo), tarjetaBoleto::titulo(b), titulo,
          kTexto);
    const QFont pequena = fuente(base, 0.9);
    const QFont tag = fuente(base, 0.75, true);
    const QRect sub(d.textos.left(), d.textos.top() + altoTitulo + 4, d.textos.width(), QFontMetrics(pequena).height());
    const QString subtitulo = tarjetaBoleto::subtitulo(b);
    // Room kept for the ANULADO tag: etiqueta draws it 12 pixels wider than its text, and it
    // starts 8 pixels after the subtitle, hence +20.
    const int anchoTag = b.anulado() ? QFontMetrics(tag).horizontalAdvance(QStringLiteral("ANULADO")) + 20 : 0;
    // A little slack: the text's advance is rounded, and eliding works on the exact width.
    const int anchoSub =
        qMin(QFontMetrics(pequena).horizontalAdvance(subtitulo) + 3, qMax(0, sub.width() - anchoTag));
    // The subtitle is drawn only as wide as it needs, so the tag follows the text directly instead
    // of sitting at the far right.
    texto(p, QRect(sub.left(), sub.top(), anchoSub, sub.height()), subtitulo, pequena, kTextoSuave);
    if (b.anulado())
        etiqueta(p, QPoint(sub.left() + anchoSub + 8, sub.top()), sub.height(), QStringLiteral("ANULADO"), tag, kRojo,
                 Qt::white);
    // The amount sits on top and the local time under it, both right-aligned against the chevron.
    const QFont montoF = fuente(base, 1.05, true);
    const QRect arriba(d.derecha.left(), d.derecha.top(), d.derecha.width(), QFontMetrics(montoF).height());
    texto(p, arriba, tarjetaBoleto::monto(b.totalPagado), montoF, kAzul, Qt::AlignRight | Qt::AlignVCenter);
    texto(p, QRect(d.derecha.left(), arriba.bottom() + 4, d.derecha.width(), QFontMetrics(pequena).height()),
          tarjetaBoleto::horaLocal(b.hora), pequena, kTextoSuave, Qt::AlignRight | Qt::AlignVCenter);
    const QPixmap chevron = iconos::pixmap(expandido ? QStringLiteral("contraer") : QStringLiteral("expandir"),
                                                 18, kTextoSuave);
    // The 18-pixel chevron is centred in its column, hence the offset of 9.
    p->drawPixmap(d.chevron.center().x() - 9, d.chevron.center().y() - 9, chevron);

    // The separator is drawn on the head's last pixel row, kMargen in from each side.
    if (expandido) {
        p->setPen(QColor(0xEE, 0xEE, 0xEE));
        p->drawLine(d.tarjeta.left() + kMargen, d.cabeza.bottom(), d.tarjeta.right() - kMargen, d.cabeza.bottom());
        // The three strings are paired by index with the shop, vendor and calendar icons.
        const QStringList info = tarjetaBoleto::datos(b);
        const QStringList iconosInfo = {QStringLiteral("tienda"), QStringLiteral("vendedor"),
                                        QStringLiteral("calendario")};
        for (int i = 0; i < 3; ++i) {
            const QRect &r = d.info[i];
            p->drawPixmap(r.left(), r.center().y() - 8, iconos::pixmap(iconosInfo[i], 16, kTextoSuave));
            texto(p, r.adjusted(24, 0, 0, 0), info[i], base, kTexto);
        }
        texto(p, d.tituloLineas, QStringLiteral("Números Jugados"), fuente(base, 1.0, true), kTexto);
        const QFont numero = fuente(base, 1.0, true);
        // d.lineas was built from b.detalles.size(), so each index has a matching detail.
        for (qsizetype i = 0; i < d.lineas.size(); ++i) {
            const DetalleBoleto &l = b.detalles.at(i);
            const QRect &r = d.lineas.at(i);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0xF5, 0xF7, 0xFA));
            p->drawRoundedRect(r, 8, 8);
            circulo(p, QRect(r.left() + 8, r.center().y() - 16, 32, 32), QColor(0xE3, 0xF2, 0xFD),
                    tarjetaBoleto::numeroLinea(l), numero, kAzul);
            const QString total = tarjetaBoleto::monto(l.total());
            const int anchoTotal = QFontMetrics(tag).horizontalAdvance(total) + 16;
            const int izq = r.left() + 50;
            // The text column starts 50 pixels into the line, past the number circle, and ends 12
            // pixels before the total's tag, clamped at 0.
            const int ancho = qMax(0, r.right() - anchoTotal - 12 - izq);
            const int alto = QFontMetrics(base).height();
            // The symbol sits just above the line's centre and the detail just below it.
            texto(p, QRect(izq, r.center().y() - alto, ancho, alto), QStringLiteral("Símbolo: ") + l.simbolo,
                  fuente(base, 1.0, true), kTexto);
            texto(p, QRect(izq, r.center().y() + 1, ancho, alto), tarjetaBoleto::detalleLinea(l), pequena,
                  kTextoSuave);
            etiqueta(p, QPoint(r.right() - anchoTotal - 8, r.center().y() - 11), 22, total, fuente(base, 0.9, true),
                     QColor(0xE8, 0xF5, 0xE9), QColor(0x2E, 0x7D, 0x32));
        }
    }
    p->restore();
}

// Each open card gets its own BotonesBoleto. Its requests are forwarded through the delegate's
// signals, so the screen connects to the delegate once instead of to every editor.
QWidget *VentasDelDiaDelegado::createEditor(QWidget *padre, const QStyleOptionViewItem &,
                                            const QModelIndex &) const {
    auto *botones = new BotonesBoleto(conAnular_, padre);
    connect(botones, &BotonesBoleto::reimprimirPedido, this, &VentasDelDiaDelegado::reimprimirPedido);
    connect(botones, &BotonesBoleto::anularPedido, this, &VentasDelDiaDelegado::anularPedido);
    return botones;
}

// Refreshes the editor's id and cancelled state from the ticket, so a cancellation shows on the
// buttons when the editor data is set again.
void VentasDelDiaDelegado::setEditorData(QWidget *editor, const QModelIndex &indice) const {
    if (auto *botones = qobject_cast<BotonesBoleto *>(editor)) {
        const BoletoV2 &b = boleto(indice);
        botones->mostrar(indice, b.id, b.anulado());
    }
}

// The editor covers exactly the buttons area, which paint leaves empty.
void VentasDelDiaDelegado::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opcion,
                                                const QModelIndex &indice) const {
    const BoletoV2 &b = boleto(indice);
    editor->setGeometry(disponer(opcion.rect, b.detalles.size(), true, conAnular_).botones);
}

// Only a left-button release inside the head toggles the card, and that event is consumed. The
// head is the same open or closed, so a closed, zero-line layout is enough; clicks elsewhere pass
// on.
bool VentasDelDiaDelegado::editorEvent(QEvent *evento, QAbstractItemModel *, const QStyleOptionViewItem &opcion,
                                       const QModelIndex &indice) {
    if (evento->type() != QEvent::MouseButtonRelease)
        return false;
    auto *m = static_cast<QMouseEvent *>(evento);
    const QRect cabeza = disponer(opcion.rect, 0, false, conAnular_).cabeza;
    if (m->button() == Qt::LeftButton && cabeza.contains(m->position().toPoint())) {
        emit alternar(indice);
        return true;
    }
    return false;
}

// The interfaces go in place before the base is built: Qt makes and keeps a
// widget's interface at its first announcement, construction included.
VentasDelDiaLista::VentasDelDiaLista(VentasDelDiaDelegado *delegado, QWidget *parent)
    : QListView((ventasDelDiaAccesible::instalar(), parent)), delegado_(delegado) {
    // Edit triggers are off because the button editors are opened only as persistent editors, by
    // ajustar and ajustarFilas.
    setItemDelegate(delegado);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    // The list never scrolls itself: fijarAltura grows it to the height of all its cards, and
    // verArea asks the container to show a card.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(Adjust);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setAccessibleName(QStringLiteral("Boletos"));
    connect(delegado, &VentasDelDiaDelegado::alternar, this, &VentasDelDiaLista::alternar);
}

// No reorder event is sent for a list that is being destroyed.
VentasDelDiaLista::~VentasDelDiaLista() { olvidarAccesibles(false); }

// Structural changes drop the cached measure and the accessible cards, then defer one full
// adjustment. dataChanged updates only the rows it names. A new model is adjusted at once.
void VentasDelDiaLista::setModel(QAbstractItemModel *modelo) {
    QListView::setModel(modelo);
    // Cards open, close, come and go: the height and the open cards' buttons follow.
    const auto filasCambiadas = [this] {
        medido_ = false;
        olvidarAccesibles();
        ajustarLuego();
    };
    connect(modelo, &QAbstractItemModel::modelReset, this, filasCambiadas);
    connect(modelo, &QAbstractItemModel::rowsInserted, this, filasCambiadas);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, filasCambiadas);
    connect(modelo, &QAbstractItemModel::layoutChanged, this, filasCambiadas);
    connect(modelo, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &desde, const QModelIndex &hasta) { ajustarFilas(desde.row(), hasta.row()); });
    medido_ = false;
    olvidarAccesibles();
    ajustar();
}

BotonesBoleto *VentasDelDiaLista::botones(const QModelIndex &indice) const {
    return qobject_cast<BotonesBoleto *>(indexWidget(indice));
}

// Each card's interface is cached by row as a registered id. It is rebuilt if that id no longer
// resolves, and rows outside the model give null.
QAccessibleInterface *VentasDelDiaLista::tarjetaAccesible(int fila) {
    if (!model() || fila < 0 || fila >= model()->rowCount())
        return nullptr;
    if (const auto id = accesibles_.value(fila))
        if (QAccessibleInterface *i = QAccessible::accessibleInterface(id))
            return i;
    auto *i = ventasDelDiaAccesible::crearTarjeta(this, model()->index(fila, 0));
    accesibles_.insert(fila, QAccessible::registerAccessibleInterface(i));
    return i;
}

// Deletes every cached card interface. The ObjectReorder event tells assistive technology that the
// list's children changed.
void VentasDelDiaLista::olvidarAccesibles(bool avisar) {
    const auto ids = accesibles_.values();
    accesibles_.clear();
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
    if (avisar && QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&e);
    }
}

// Flips ExpandidoRol through the model and makes the card current. Any pending deferred adjustment
// runs now, so the rect sent by verArea below reflects the new height. The state-change event sets
// both the expanded and collapsed flags to mark which states changed.
void VentasDelDiaLista::alternar(const QModelIndex &indice) {
    if (!indice.isValid() || !model())
        return;
    const bool abrir = !indice.data(VentasDelDiaModelo::ExpandidoRol).toBool();
    model()->setData(indice, abrir, VentasDelDiaModelo::ExpandidoRol);
    setCurrentIndex(indice);
    if (pendiente_)
        ajustar();
    if (QAccessible::isActive()) {
        QAccessible::State cambio;
        cambio.expanded = true;
        cambio.collapsed = true;
        QAccessibleStateChangeEvent estado(tarjetaAccesible(indice.row()), cambio);
        QAccessible::updateAccessibility(&estado);
        QAccessibleEvent hijos(tarjetaAccesible(indice.row()), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&hijos);
    }
    if (abrir)
        emit verArea(visualRect(indice).translated(viewport()->pos()));
}

// Gives the current height: a pending adjustment runs first, then the measure is rebuilt if stale.
int VentasDelDiaLista::alturaTotal() {
    if (pendiente_)
        ajustar();
    medir();
    return alturaTotal_;
}

// Rebuilds the cache lazily; it is const, so the fields it fills are mutable. The total is rows
// times the closed height, plus each open card's extra height. With 10 rows and one open card of
// 395 that is 800 + 315 = 1115.
void VentasDelDiaLista::medir() const {
    if (medido_)
        return;
    medido_ = true;
    QAbstractItemModel *m = model();
    filas_ = m ? m->rowCount(rootIndex()) : 0;
    abiertas_.clear();
    const int cerrada = delegado_->alturaCerrada();
    alturaTotal_ = filas_ * cerrada;
    for (const QModelIndex &i : delegado_->abiertas(m)) {
        const int h = delegado_->altura(i);
        abiertas_.insert(i.row(), h);
        alturaTotal_ += h - cerrada;
    }
}

// A row's top is its index times the closed height, plus the extra height of open rows above it.
// With row 2 open at 395, row 5 starts at 400 + 315 = 715.
int VentasDelDiaLista::arriba(int fila) const {
    const int cerrada = delegado_->alturaCerrada();
    int y = fila * cerrada;
    for (auto it = abiertas_.cbegin(); it != abiertas_.cend() && it.key() < fila; ++it)
        y += it.value() - cerrada;
    return y;
}

// Walks the open rows in order, tracking how far they push later rows down. With row 2 open at
// 395, it covers y from 160 to 554. y = 500 gives row 2, and y = 600 gives (600 - 315) / 80 = 3. A
// y past the last card gives -1.
int VentasDelDiaLista::filaEn(int y) const {
    if (y < 0)
        return -1;
    const int cerrada = delegado_->alturaCerrada();
    int extra = 0;  // what the open cards above `y` add to their closed height
    for (auto it = abiertas_.cbegin(); it != abiertas_.cend(); ++it) {
        const int inicio = it.key() * cerrada + extra;
        if (y < inicio)
            break;
        if (y < inicio + it.value())
            return it.key();
        extra += it.value() - cerrada;
    }
    const int fila = (y - extra) / cerrada;
    return fila < filas_ ? fila : -1;
}

// Indexes from another model, parent or column get an empty rect. Heights come from the cache, not
// from asking the delegate.
QRect VentasDelDiaLista::visualRect(const QModelIndex &indice) const {
    if (!indice.isValid() || indice.model() != model() || indice.parent() != rootIndex()
        || indice.column() != modelColumn())
        return {};
    medir();
    if (indice.row() >= filas_)
        return {};
    // Cards are as wide as the list, as a list view lays out its rows.
    return QRect(0, arriba(indice.row()), qMax(viewport()->width(), VentasDelDiaDelegado::kAnchoMinimo),
                 abiertas_.value(indice.row(), delegado_->alturaCerrada()));
}

// A hit needs the point's x inside the card as well, not just its y.
QModelIndex VentasDelDiaLista::indexAt(const QPoint &punto) const {
    if (!model())
        return {};
    medir();
    const int fila = filaEn(punto.y());
    if (fila < 0)
        return {};
    const QModelIndex i = model()->index(fila, modelColumn(), rootIndex());
    return visualRect(i).contains(punto) ? i : QModelIndex();
}

void VentasDelDiaLista::doItemsLayout() {
    // Places come from the counted geometry: no pass over the rows.
    QAbstractItemView::doItemsLayout();
}

// The scroll ranges are kept at zero, so the view's offsets stay 0, as visualRect and arriba
// assume.
void VentasDelDiaLista::updateGeometries() {
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

// With no current card any move lands on row 0. Actions not listed keep the current row.
QModelIndex VentasDelDiaLista::moveCursor(CursorAction accion, Qt::KeyboardModifiers) {
    if (!model())
        return {};
    medir();
    if (filas_ == 0)
        return {};
    const QModelIndex actual = currentIndex();
    int fila = 0;
    if (actual.isValid()) {
        switch (accion) {
        case MoveUp:
        case MovePrevious:
            fila = qMax(actual.row() - 1, 0);
            break;
        case MoveDown:
        case MoveNext:
            fila = qMin(actual.row() + 1, filas_ - 1);
            break;
        case MoveHome:
        case MovePageUp:
            fila = 0;
            break;
        case MoveEnd:
        case MovePageDown:
            // The whole list is its own page: a page goes to the end.
            fila = filas_ - 1;
            break;
        default:
            fila = actual.row();
            break;
        }
    }
    return model()->index(fila, modelColumn(), rootIndex());
}

// Joins the rects of every selected row.
QRegion VentasDelDiaLista::visualRegionForSelection(const QItemSelection &seleccion) const {
    QRegion region;
    for (const QItemSelectionRange &rango : seleccion)
        for (int f = rango.top(); f <= rango.bottom(); ++f)
            region += visualRect(model()->index(f, modelColumn(), rootIndex()));
    return region;
}

// The hovered card is held as a persistent index so it follows row moves. paintEvent compares each
// card against it to set the hover state.
bool VentasDelDiaLista::viewportEvent(QEvent *e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        bajoPuntero_ = indexAt(static_cast<QHoverEvent *>(e)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        bajoPuntero_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(e);
}

// Builds each card's style state the way a list view does, but only for the cards the repainted
// area crosses. Painting starts at the card under the area's top and stops at the first card that
// starts below its bottom.
void VentasDelDiaLista::paintEvent(QPaintEvent *e) {
    QAbstractItemModel *m = model();
    if (!m)
        return;
    medir();
    QPainter pintor(viewport());
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    const QStyle::State estado = opcion.state;
    const QModelIndex actual = currentIndex();
    const bool enfoque = (hasFocus() || viewport()->hasFocus()) && actual.isValid();
    const QRect zona = e->rect();
    // Only the cards the painted area crosses.
    const int primera = filaEn(qMax(zona.top(), 0));
    // The area starts below the last card, so there is nothing to paint.
    if (primera < 0)
        return;
    for (int f = primera; f < filas_; ++f) {
        const QModelIndex i = m->index(f, modelColumn(), rootIndex());
        opcion.rect = visualRect(i);
        if (opcion.rect.top() > zona.bottom())
            break;
        opcion.state = estado;
        if (selectionModel() && selectionModel()->isSelected(i))
            opcion.state |= QStyle::State_Selected;
        // Disabled items get the disabled palette only while the view itself is enabled.
        if (estado.testFlag(QStyle::State_Enabled)) {
            const bool activa = m->flags(i).testFlag(Qt::ItemIsEnabled);
            opcion.state.setFlag(QStyle::State_Enabled, activa);
            opcion.palette.setCurrentColorGroup(activa ? QPalette::Normal : QPalette::Disabled);
        }
        if (enfoque && actual == i) {
            opcion.state |= QStyle::State_HasFocus;
            if (state() == EditingState)
                opcion.state |= QStyle::State_Editing;
        }
        opcion.state.setFlag(QStyle::State_MouseOver, i == bajoPuntero_);
        itemDelegateForIndex(i)->paint(&pintor, opcion, i);
    }
}

// Merges a burst of model signals into one ajustar on the next event-loop pass. If ajustar ran
// earlier it has cleared pendiente_, so the timer then does nothing.
void VentasDelDiaLista::ajustarLuego() {
    if (pendiente_)
        return;
    pendiente_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pendiente_)
            ajustar();
    });
}

// Opens or closes a card's persistent editor and keeps conBotones_ in step; it does nothing if the
// editor is already in the wanted state.
void VentasDelDiaLista::sincronizarBotones(const QModelIndex &indice, bool abierto) {
    if (abierto == isPersistentEditorOpen(indice))
        return;
    if (abierto) {
        openPersistentEditor(indice);
        conBotones_.append(QPersistentModelIndex(indice));
    } else {
        closePersistentEditor(indice);
        conBotones_.removeAll(QPersistentModelIndex(indice));
    }
}

// Full rebuild: re-measures, then reconciles the editors. Still-valid indexes whose cards remain
// open are kept, valid closed ones have their editors closed, and invalid ones are only dropped
// from the list. Then every open row is given its buttons.
void VentasDelDiaLista::ajustar() {
    pendiente_ = false;
    medido_ = false;
    medir();
    // Buttons of cards that are gone or closed go first; there are only a few.
    const QList<QPersistentModelIndex> antes = std::exchange(conBotones_, {});
    for (const QPersistentModelIndex &p : antes)
        if (p.isValid() && p.data(VentasDelDiaModelo::ExpandidoRol).toBool())
            conBotones_.append(p);
        else if (p.isValid())
            closePersistentEditor(p);
    for (auto it = abiertas_.cbegin(); it != abiertas_.cend(); ++it)
        sincronizarBotones(model()->index(it.key(), modelColumn(), rootIndex()), true);
    fijarAltura();
}

// Fast path for changed rows. It falls back to a deferred full adjustment when one is already
// pending, there is no model, the measure is stale, or a row lies past the counted rows.
void VentasDelDiaLista::ajustarFilas(int primera, int ultima) {
    QAbstractItemModel *m = model();
    if (pendiente_ || !m || !medido_ || ultima >= filas_) {
        ajustarLuego();
        return;
    }
    const int cerrada = delegado_->alturaCerrada();
    bool cambio = false;
    for (int f = primera; f <= ultima; ++f) {
        // Column 0, as the model's rows are read elsewhere through modelColumn, whose default is
        // 0.
        const QModelIndex i = m->index(f, 0);
        const bool abierta = i.data(VentasDelDiaModelo::ExpandidoRol).toBool();
        const int h = abierta ? delegado_->altura(i) : cerrada;
        const int antes = abiertas_.value(f, cerrada);
        if (abierta)
            abiertas_.insert(f, h);
        else
            abiertas_.remove(f);
        // Only a real height change alters the total and calls for a new fixed height.
        if (h != antes) {
            alturaTotal_ += h - antes;
            cambio = true;
        }
        sincronizarBotones(i, abierta);
    }
    if (cambio)
        fijarAltura();
}

// The item layout runs at once so the open cards' editors move to their new rects straight away.
// alturaCambiada is emitted only when the height differs from the one last announced.
void VentasDelDiaLista::fijarAltura() {
    setFixedHeight(qMax(alturaTotal_, 1));
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    // The cards below a card that opened or closed moved.
    viewport()->update();
    ordenarTabulacion();
    if (alturaTotal_ != alturaAvisada_) {
        alturaAvisada_ = alturaTotal_;
        emit alturaCambiada();
    }
}

// Only editors that are still the index widget of their card count; a closed editor can remain a
// child of the viewport until it is deleted. They are sorted by row, then chained after the list:
// reprint, then cancel if present.
void VentasDelDiaLista::ordenarTabulacion() {
    // The buttons of the open cards come right after the list, card by card,
    // wherever in the window's chain they were made.
    QList<BotonesBoleto *> abiertas;
    for (BotonesBoleto *b : viewport()->findChildren<BotonesBoleto *>(Qt::FindDirectChildrenOnly))
        if (b->indice().isValid() && botones(b->indice()) == b)
            abiertas.append(b);
    std::sort(abiertas.begin(), abiertas.end(),
              [](BotonesBoleto *a, BotonesBoleto *b) { return a->indice().row() < b->indice().row(); });
    QWidget *anterior = this;
    for (BotonesBoleto *b : abiertas) {
        for (QWidget *w : {static_cast<QWidget *>(b->reimprimir()), static_cast<QWidget *>(b->anular())}) {
            if (!w)
                continue;
            setTabOrder(anterior, w);
            anterior = w;
        }
    }
}

// Return, Enter and Space open or close the current card instead of reaching the list view's own
// handling.
void VentasDelDiaLista::keyPressEvent(QKeyEvent *e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        && currentIndex().isValid()) {
        alternar(currentIndex());
        return;
    }
    QListView::keyPressEvent(e);
}

void VentasDelDiaLista::currentChanged(const QModelIndex &actual, const QModelIndex &anterior) {
    // As a list view tells assistive technology, with the row as the card's
    // place (the list view's own count of places knows nothing of these rows).
    if (QAccessible::isActive() && actual.isValid() && hasFocus()) {
        QAccessibleEvent foco(this, QAccessible::Focus);
        foco.setChild(actual.row());
        QAccessible::updateAccessibility(&foco);
    }
    QAbstractItemView::currentChanged(actual, anterior);
    // Moving to a card by keyboard asks the container to bring it into view, in the coordinates of
    // the viewport's parent.
    if (actual.isValid())
        emit verArea(visualRect(actual).translated(viewport()->pos()));
}
