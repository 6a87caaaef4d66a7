/*
 * Paints each row of a QListView as a card described by a FilaTarjeta, with no child widgets.
 * ModeloTarjetas holds the rows and hands views only their accessible name. DelegadoTarjetas reads
 * each row straight from the model to size and paint it. ListaTarjetas wires the two together and
 * turns clicks and keys into the activada and menuPedido signals. sizeHint and paint measure the
 * heading and lines the same way, and the menu corner is found by zonaMenu on the same
 * margin-shrunk box in painting and in hit testing.
 */
#include "afiliados/ListaTarjetas.h"

#include "afiliados/IconosAfiliados.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// ListaTarjetas also uses margenTarjeta to rebuild the card box for hit testing, so it has to
// match the margin that paint applies.
constexpr int margenTarjeta = 6;   // around each card
constexpr int relleno = 12;        // inside a card
constexpr int avatarLado = 40;

// Works on a copy of the base font, so a segment with escala 1.5 on a 10 pt base draws at 15 pt
// without touching the base.
QFont fuente(const QFont &base, const Segmento &s) {
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * s.escala);
    f.setBold(s.negrita);
    return f;
}

// A line is as tall as its tallest font, with 6 px more for a chip. Columns add one base-font row
// for the labels, and a box adds 12 px to match paint's 6 px inset above and below. Example: base
// 16, a chip segment 18+6=24, columns +16, box +12 gives 52.
int altoLinea(const QFont &base, const LineaTarjeta &l) {
    int h = QFontMetrics(base).height();
    for (const Segmento &s : l.segmentos)
        h = qMax(h, QFontMetrics(fuente(base, s)).height() + (s.fondo.isValid() ? 6 : 0));
    if (l.columnas)
        h += QFontMetrics(base).height();
    return h + (l.caja.isValid() ? 12 : 0);
}

// Draws the segments left to right from x; answers the x after them. Only
// the segment that reaches past the limit is cut, with an ellipsis.
int pintarSegmentos(QPainter *p, const QFont &base, const QList<Segmento> &segs, int x, int y, int alto, int limite) {
    for (const Segmento &s : segs) {
        p->setFont(fuente(base, s));
        const QFontMetrics fm = p->fontMetrics();
        const int iconoLado = s.icono.isEmpty() ? 0 : fm.height();
        const int chip = s.fondo.isValid() ? 8 : 0;
        // The space before the text is the chip's 8 px left padding plus, with an icon, a square
        // one font-height wide and a 4 px gap. The chip's right padding is reserved as well.
        const int delante = chip + (iconoLado ? iconoLado + 4 : 0);
        const int disponible = limite - x - delante - chip;
        // Once no more than one average character fits, this segment and every later one are
        // skipped.
        if (disponible <= fm.averageCharWidth())
            break;
        const QString texto = fm.horizontalAdvance(s.texto) <= disponible ? s.texto
                                                                          : fm.elidedText(s.texto, Qt::ElideRight, disponible);
        const int total = delante + fm.horizontalAdvance(texto) + chip;
        if (s.fondo.isValid()) {
            p->setPen(Qt::NoPen);
            p->setBrush(s.fondo);
            // The chip is the text height plus 6, centred in the line. With alto 30 and a font 16
            // high, it spans y+4 to y+26.
            p->drawRoundedRect(QRect(x, y + (alto - fm.height() - 6) / 2, total, fm.height() + 6), 8, 8);
        }
        int cx = x + chip;
        if (iconoLado) {
            p->drawPixmap(cx, y + (alto - iconoLado) / 2, afiliados::pixmap(s.icono, iconoLado, s.color));
            cx += iconoLado + 4;
        }
        p->setPen(s.color);
        // The text rectangle reaches the limit, so the vertical centring matches the chip even
        // after elision.
        p->drawText(QRect(cx, y, limite - cx, alto), Qt::AlignVCenter | Qt::AlignLeft, texto);
        // Segments are separated by 6 px. The returned x includes this trailing gap.
        x += total + 6;
    }
    return x;
}

}  // namespace

// The list is flat: only the invisible root has rows.
int ModeloTarjetas::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

QVariant ModeloTarjetas::data(const QModelIndex &indice, int rol) const {
    if (!indice.isValid() || indice.row() >= filas_.size())
        return {};
    // Both roles return nombreAccesible, because the delegate draws from fila() rather than from
    // data().
    if (rol == Qt::DisplayRole || rol == Qt::AccessibleTextRole)
        return filas_.at(indice.row()).nombreAccesible;
    return {};
}

void ModeloTarjetas::setFilas(QList<FilaTarjeta> filas) {
    // A full reset makes views discard their indexes and cached sizes, since any row may differ in
    // content and height.
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

DelegadoTarjetas::DelegadoTarjetas(ModeloTarjetas *modelo, QObject *padre) : QStyledItemDelegate(padre), modelo_(modelo) {}

// A 32 px square set 4 px in from the card's top-right corner. With caja.right() 400 and top 10,
// it spans x 364 to 395 and y 14 to 45.
QRect DelegadoTarjetas::zonaMenu(const QRect &caja) {
    return QRect(caja.right() - 36, caja.top() + 4, 32, 32);
}

QSize DelegadoTarjetas::sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const {
    // fila() uses at(), so the index must name an existing row.
    const FilaTarjeta &f = modelo_->fila(indice.row());
    const QFont base = opcion.font;
    int h = 0;
    for (const Segmento &s : f.cabecera)
        h = qMax(h, QFontMetrics(fuente(base, s)).height() + (s.fondo.isValid() ? 6 : 0));
    for (const LineaTarjeta &l : f.lineas)
        h += altoLinea(base, l) + 4;
    h = qMax(h, avatarLado);
    return {opcion.rect.width(), h + 2 * relleno + 2 * margenTarjeta};
}

void DelegadoTarjetas::paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const {
    const FilaTarjeta &f = modelo_->fila(indice.row());
    const QFont base = opcion.font;
    // save and restore keep the opacity, brush and fonts from carrying over into the next item the
    // view paints.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setOpacity(f.opacidad);
    const QRect caja = opcion.rect.adjusted(margenTarjeta, margenTarjeta, -margenTarjeta, -margenTarjeta);
    QColor fondo = f.seleccionada ? QColor(0xE3, 0xF2, 0xFD) : f.fondo;
    p->setPen(QPen(f.seleccionada ? QColor(0x90, 0xCA, 0xF9) : QColor(0xE0, 0xE0, 0xE0), 1));
    p->setBrush(fondo);
    // The half-pixel inset puts the 1 px antialiased border on whole pixels.
    p->drawRoundedRect(QRectF(caja).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QColor barra = f.seleccionada ? QColor(0x19, 0x76, 0xD2) : f.barra;
    if (barra.isValid()) {
        p->setPen(Qt::NoPen);
        p->setBrush(barra);
        p->drawRoundedRect(QRect(caja.left(), caja.top(), 4, caja.height()), 2, 2);
    }
    if (opcion.state & QStyle::State_HasFocus) {
        p->setPen(QPen(QColor(0x15, 0x65, 0xC0), 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(caja).adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
    }
    int x = caja.left() + relleno;
    int y = caja.top() + relleno;
    // When the card has a menu, 30 px on the right are kept free for the "⋮" glyph, so text elides
    // before it.
    const int derecha = caja.right() - relleno - (f.conMenu ? 30 : 0);
    if (!f.avatar.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(f.colorAvatar);
        const QRect a(x, y, avatarLado, avatarLado);
        p->drawEllipse(a);
        QFont fa = base;
        fa.setBold(true);
        fa.setPointSizeF(base.pointSizeF() * 1.3);
        p->setFont(fa);
        p->setPen(Qt::white);
        p->drawText(a, Qt::AlignCenter, f.avatar);
        // x is not reset after the avatar, so the heading and every line start 12 px right of the
        // badge.
        x += avatarLado + 12;
    }
    int hCab = 0;
    for (const Segmento &s : f.cabecera)
        hCab = qMax(hCab, QFontMetrics(fuente(base, s)).height() + (s.fondo.isValid() ? 6 : 0));
    pintarSegmentos(p, base, f.cabecera, x, y, hCab, derecha);
    y += hCab;
    for (const LineaTarjeta &l : f.lineas) {
        const int alto = altoLinea(base, l);
        // The 4 px gap before each line matches sizeHint's +4 per line.
        y += 4;
        QRect zona(x, y, derecha - x, alto);
        if (l.caja.isValid()) {
            p->setPen(Qt::NoPen);
            p->setBrush(l.caja);
            p->drawRoundedRect(zona, 6, 6);
            zona.adjust(8, 6, -8, -6);
        }
        if (l.columnas && !l.segmentos.isEmpty()) {
            // Columns are equal shares by integer division, each drawn 6 px narrower as a gap. A
            // 300 px area with 3 segments gives 100 px columns with 94 px of text.
            const int ancho = zona.width() / int(l.segmentos.size());
            const int hEtiqueta = QFontMetrics(base).height();
            for (int i = 0; i < l.segmentos.size(); ++i) {
                const Segmento &s = l.segmentos[i];
                // partes.value returns an empty string for a missing part, so a text without "\n"
                // shows only the grey label and no value.
                const QStringList partes = s.texto.split(QLatin1Char('\n'));
                QFont fe = base;
                fe.setPointSizeF(base.pointSizeF() * 0.85);
                p->setFont(fe);
                p->setPen(QColor(0x75, 0x75, 0x75));
                const QRect col(zona.left() + i * ancho, zona.top(), ancho - 6, zona.height());
                p->drawText(QRect(col.left(), col.top(), col.width(), hEtiqueta), Qt::AlignLeft | Qt::AlignVCenter,
                            partes.value(0));
                p->setFont(fuente(base, s));
                p->setPen(s.color);
                p->drawText(QRect(col.left(), col.top() + hEtiqueta, col.width(), col.height() - hEtiqueta),
                            Qt::AlignLeft | Qt::AlignVCenter, partes.value(1));
            }
        } else {
            pintarSegmentos(p, base, l.segmentos, zona.left(), zona.top(), zona.height(), zona.right());
        }
        y += alto;
    }
    if (f.conMenu) {
        const QRect m = zonaMenu(caja);
        QFont fm = base;
        fm.setBold(true);
        fm.setPointSizeF(base.pointSizeF() * 1.4);
        p->setFont(fm);
        p->setPen(QColor(0x61, 0x61, 0x61));
        p->drawText(m, Qt::AlignCenter, QStringLiteral("⋮"));
    }
    p->restore();
}

// The model and delegate are parented to the list, which therefore owns them.
ListaTarjetas::ListaTarjetas(const QString &nombre, QWidget *padre) : QListView(padre), modelo_(new ModeloTarjetas(this)) {
    setObjectName(nombre);
    setAccessibleName(nombre);
    setModel(modelo_);
    setItemDelegate(new DelegadoTarjetas(modelo_, this));
    // Cards differ in height, so the view scrolls per pixel, keeps uniform sizes off and asks
    // sizeHint for each row. Selection is shown through FilaTarjeta::seleccionada, not by the
    // view.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void ListaTarjetas::resizeEvent(QResizeEvent *e) {
    QListView::resizeEvent(e);
    // A new layout makes every row ask sizeHint again with the new width.
    scheduleDelayedItemsLayout();
}

void ListaTarjetas::mouseReleaseEvent(QMouseEvent *e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    // Only a left-button release over a card is handled here. Anything else goes to the base
    // class.
    if (e->button() != Qt::LeftButton || !i.isValid()) {
        QListView::mouseReleaseEvent(e);
        return;
    }
    setCurrentIndex(i);
    const QRect caja = visualRect(i).adjusted(margenTarjeta, margenTarjeta, -margenTarjeta, -margenTarjeta);
    // The hit test rebuilds the card box exactly as paint does. The menu opens at the corner's
    // bottom-left in global coordinates.
    if (modelo_->fila(i.row()).conMenu && DelegadoTarjetas::zonaMenu(caja).contains(e->position().toPoint()))
        emit menuPedido(i.row(), viewport()->mapToGlobal(DelegadoTarjetas::zonaMenu(caja).bottomLeft()));
    else
        emit activada(i.row());
}

void ListaTarjetas::keyPressEvent(QKeyEvent *e) {
    const QModelIndex i = currentIndex();
    // Return, Enter and Space activate the current row like a click. Other keys keep the view's
    // navigation.
    if (i.isValid() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        emit activada(i.row());
        return;
    }
    QListView::keyPressEvent(e);
}

void ListaTarjetas::contextMenuEvent(QContextMenuEvent *e) {
    // A mouse-triggered menu uses the card under the pointer, a keyboard one the current card.
    // Rows without a menu emit nothing.
    QModelIndex i = e->reason() == QContextMenuEvent::Mouse ? indexAt(e->pos()) : currentIndex();
    if (i.isValid() && modelo_->fila(i.row()).conMenu) {
        const QRect caja = visualRect(i).adjusted(margenTarjeta, margenTarjeta, -margenTarjeta, -margenTarjeta);
        emit menuPedido(i.row(), viewport()->mapToGlobal(DelegadoTarjetas::zonaMenu(caja).bottomLeft()));
    }
}
