/*
 * Draws the program's menu: hand-painted TarjetaMenu tiles that grow by 5% under the pointer,
 * RejillaMenu laying an optional header and the tiles out in fixed columns, stylesheet-styled
 * FilaMenu rows, and builders for two greeting headers. RejillaMenu gives each tile a widget
 * larger than its cell by TarjetaMenu::relleno on every side; the tile recovers the cell with
 * celda(), paints it scaled by escala_, and tests hover and clicks against that drawn rectangle.
 * At rest a mask limits the tile to its cell plus half of espacioMinimo; hovering lifts the mask
 * and raises the tile over its neighbours.
 */
#include "widgets/TarjetaMenu.h"

#include "widgets/Iconos.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QVBoxLayout>

// Faint white grid lines every 50 pixels at alpha round(255·0.02) = 5: a 120 x 80 area gets
// verticals at 0, 50 and 100 and horizontals at 0 and 50. save and restore keep the caller's pen.
void pintarPatronFondo(QPainter &p, const QSize &area) {
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.02)), 1));
    for (int x = 0; x < area.width(); x += 50)
        p.drawLine(x, 0, x, area.height());
    for (int y = 0; y < area.height(); y += 50)
        p.drawLine(0, y, area.width(), y);
    p.restore();
}

TarjetaMenu::TarjetaMenu(QString titulo, QString subtitulo, QString icono, QColor color, bool compacta, QWidget *parent)
    : QWidget(parent), titulo_(std::move(titulo)), subtitulo_(std::move(subtitulo)), icono_(std::move(icono)),
      color_(color), compacta_(compacta), animacion_(new QVariantAnimation(this)) {
    setAccessibleName(titulo_);
    setAccessibleDescription(subtitulo_);
    setToolTip(subtitulo_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Delivers moves without a pressed button, which the hover test in mouseMoveEvent needs
    // because hover is decided inside the widget, not on entering it.
    setMouseTracking(true);
    animacion_->setDuration(200);
    // Each step of the 200 ms animation stores its value in escala_ and repaints.
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        escala_ = v.toDouble();
        update();
    });
}

QRectF TarjetaMenu::celda() const {
    // The widget rect less relleno on each side, which is the cell RejillaMenu assigned.
    return QRectF(rect()).adjusted(relleno, relleno, -relleno, -relleno);
}

QRectF TarjetaMenu::rectoDibujado() const {
    // The cell scaled about its centre: a 200 x 100 cell at 1.05 becomes 210 x 105, 5 pixels wider
    // on each side and 2.5 taller above and below.
    const QRectF c = celda();
    const QSizeF tam(c.width() * escala_, c.height() * escala_);
    return {c.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
}

void TarjetaMenu::fijarEncima(bool encima) {
    // Repeated moves in the same state stop here, so the animation is not restarted on every mouse
    // move.
    if (encima == encima_)
        return;
    encima_ = encima;
    if (encima) {
        // The grown tile and its shadow spread over the gap around its cell.
        clearMask();
        raise();
    } else {
        setMask(QRegion(celda().toAlignedRect().adjusted(-espacioMinimo / 2, -espacioMinimo / 2, espacioMinimo / 2,
                                                         espacioMinimo / 2)));
    }
    animacion_->stop();
    // Starts from the current scale, so leaving halfway through the growth shrinks back from there
    // instead of jumping.
    animacion_->setStartValue(escala_);
    animacion_->setEndValue(encima ? 1.05 : 1.0);
    animacion_->start();
}

void TarjetaMenu::resizeEvent(QResizeEvent *) {
    // At rest the tile answers the mouse only over its own cell, so the part
    // of the widget that reaches into the gap never hides a neighbour.
    if (!encima_)
        setMask(QRegion(celda().toAlignedRect().adjusted(-espacioMinimo / 2, -espacioMinimo / 2, espacioMinimo / 2,
                                                         espacioMinimo / 2)));
}

// Hover counts only over the drawn tile, not the padding; since the drawn tile grows while
// hovered, a pointer near its edge stays hovered until it leaves the grown outline.
void TarjetaMenu::enterEvent(QEnterEvent *e) { fijarEncima(rectoDibujado().contains(e->position())); }
void TarjetaMenu::mouseMoveEvent(QMouseEvent *e) { fijarEncima(rectoDibujado().contains(e->position())); }
void TarjetaMenu::leaveEvent(QEvent *) { fijarEncima(false); }

void TarjetaMenu::mouseReleaseEvent(QMouseEvent *e) {
    // Only the release position is tested: a left press in the padding released over the tile
    // still counts.
    if (e->button() == Qt::LeftButton && rectoDibujado().contains(e->position()))
        emit pulsada();
}

void TarjetaMenu::keyPressEvent(QKeyEvent *e) {
    // Return, keypad Enter and Space activate a focused tile; other keys go to QWidget, which
    // passes them on to the parent.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        emit pulsada();
    else
        QWidget::keyPressEvent(e);
}

void TarjetaMenu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rectoDibujado();

    // Shadow in the accent colour, larger under the pointer.
    const bool grande = escala_ > 1.001;
    // Stacked translucent layers, each i pixels wider on every side and 3 lower, darken towards
    // the tile: at rest 4 layers of alpha 7, the outermost reaching 4 pixels out, 1 above and 7
    // below. Any scale above 1.001 switches at once to 9 layers of alpha 12.
    const int capas = grande ? 9 : 4;
    p.setPen(Qt::NoPen);
    for (int i = capas; i > 0; --i) {
        QColor sombra = color_;
        sombra.setAlpha(grande ? 12 : 7);
        p.setBrush(sombra);
        p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), 16 + i, 16 + i);
    }
    p.setBrush(Qt::white);
    // Keyboard focus shows as a 2-pixel accent border.
    p.setPen(hasFocus() ? QPen(color_, 2) : Qt::NoPen);
    p.drawRoundedRect(r, 16, 16);

    // Icon, title and subtitle as one block, centred in the tile.
    const double lado = compacta_ ? std::min(r.height() * 0.34, 44.0) : std::min(r.height() * 0.36, 56.0);
    // The icon box lado is a share of the tile's height with a cap: a 150-pixel tile gives min(51,
    // 44) = 44 when compact and min(54, 56) = 54 otherwise.
    const double hueco = compacta_ ? 6 : 10;
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(compacta_ ? 11 : 13);
    const QFontMetricsF mt(f);
    QFont fs = font();
    fs.setPointSizeF(compacta_ ? 9 : 10);
    const QFontMetricsF ms(fs);
    // Text keeps 12 pixels from each side of the tile.
    const double anchoTexto = r.width() - 24;
    const QStringList lineas = lineasRecortadas(subtitulo_, fs, anchoTexto, 2);
    // Block height: icon box, gap, title line, 2 pixels, and one line spacing per subtitle line;
    // starting half of it above the centre centres the block vertically.
    const double alto = lado + hueco + mt.height() + 2 + lineas.size() * ms.lineSpacing();
    double y = r.center().y() - alto / 2;

    QRectF cajaIcono(r.center().x() - lado / 2, y, lado, lado);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawRoundedRect(cajaIcono, lado / 4, lado / 4);
    // The white glyph takes 60% of the coloured box and is centred in it.
    const int ladoIcono = qRound(lado * 0.6);
    p.drawPixmap(QPointF(cajaIcono.center().x() - ladoIcono / 2.0, cajaIcono.center().y() - ladoIcono / 2.0),
                 iconos::pixmap(icono_, ladoIcono, Qt::white));
    y += lado + hueco;

    p.setFont(f);
    p.setPen(QColor(0x21, 0x21, 0x21));
    // The title stays on one line, cut with an ellipsis when wider than the text width.
    p.drawText(QRectF(r.left() + 12, y, anchoTexto, mt.height()), Qt::AlignHCenter | Qt::AlignTop,
               mt.elidedText(titulo_, Qt::ElideRight, anchoTexto));
    y += mt.height() + 2;

    p.setFont(fs);
    p.setPen(QColor(0x75, 0x75, 0x75));
    for (const QString &linea : lineas) {
        p.drawText(QRectF(r.left() + 12, y, anchoTexto, ms.height()), Qt::AlignHCenter | Qt::AlignTop, linea);
        y += ms.lineSpacing();
    }
}

// Wraps at word boundaries and keeps at most maxLineas lines, each trimmed; blank or
// whitespace-only text gives no lines.
QStringList lineasRecortadas(const QString &texto, const QFont &fuente, double ancho, int maxLineas) {
    QStringList lineas;
    if (texto.trimmed().isEmpty())
        return lineas;
    QTextLayout disposicion(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    for (;;) {
        QTextLine l = disposicion.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(ancho);
        // With maxLineas 2 the first line is kept as wrapped and the second takes all remaining
        // text, elided; with 1 the first line is already the elided rest, and with 0 this never
        // holds and every wrapped line is kept.
        if (lineas.size() == maxLineas - 1) {
            // The last line allowed takes the rest of the text, cut with an ellipsis.
            const QString resto = texto.mid(l.textStart()).trimmed();
            lineas.append(QFontMetricsF(fuente).elidedText(resto, Qt::ElideRight, ancho));
            break;
        }
        lineas.append(texto.mid(l.textStart(), l.textLength()).trimmed());
    }
    disposicion.endLayout();
    return lineas;
}

RejillaMenu::RejillaMenu(const DisposicionRejilla &d, QWidget *parent) : QWidget(parent), d_(d) {
    // Height-for-width makes a parent layout ask heightForWidth for the height a given width
    // needs.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void RejillaMenu::fijarEncabezado(QWidget *w) {
    w->setParent(this);
    encabezado_ = w;
    updateGeometry();
}

void RejillaMenu::agregar(QWidget *w) {
    w->setParent(this);
    hijos_.append(w);
    updateGeometry();
}

// Header first, then the tiles in the order they were added.
QList<QWidget *> RejillaMenu::enOrden() const {
    QList<QWidget *> o;
    if (encabezado_)
        o.append(encabezado_);
    return o + hijos_;
}

int RejillaMenu::altoEncabezado(int ancho) const {
    if (!encabezado_)
        return 0;
    // Header height at the given width plus the gap below it; 0 with no header.
    const int h = encabezado_->hasHeightForWidth() ? encabezado_->heightForWidth(ancho) : encabezado_->sizeHint().height();
    return h + d_.espacio;
}

QSizeF RejillaMenu::tamCelda(int ancho) const {
    // e.g. width 600, margen 16, espacio 12, 3 columns and proporcion 1.5: interior 568, cell
    // width (568 − 24) / 3 ≈ 181.3, height ≈ 120.9.
    const double interior = ancho - 2.0 * d_.margen;
    const double w = (interior - d_.espacio * (d_.columnas - 1)) / double(d_.columnas);
    return {w, w / d_.proporcion};
}

int RejillaMenu::heightForWidth(int ancho) const {
    // Rows round up: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows; no tiles adds no cell height.
    const int filas = (int(hijos_.size()) + d_.columnas - 1) / d_.columnas;
    const double celdas = filas == 0 ? 0 : filas * tamCelda(ancho).height() + (filas - 1) * d_.espacio;
    // The header is measured at the interior width, as in colocar, so both compute the same
    // height.
    return qRound(2 * d_.margen + altoEncabezado(ancho - 2 * d_.margen) + celdas);
}

QSize RejillaMenu::sizeHint() const { return {600, heightForWidth(600)}; }

void RejillaMenu::resizeEvent(QResizeEvent *) { colocar(); }

void RejillaMenu::colocar() {
    const int interior = width() - 2 * d_.margen;
    int y = d_.margen;
    if (encabezado_) {
        const int alto = altoEncabezado(interior) - d_.espacio;
        encabezado_->setGeometry(d_.margen, y, interior, alto);
        y += alto + d_.espacio;
    }
    const QSizeF celda = tamCelda(width());
    const int r = TarjetaMenu::relleno;
    for (int i = 0; i < hijos_.size(); ++i) {
        // Row-major placement: tile i sits in row i / columnas and column i % columnas, below the
        // header.
        const int fila = i / d_.columnas, columna = i % d_.columnas;
        const QRectF c(d_.margen + columna * (celda.width() + d_.espacio), y + fila * (celda.height() + d_.espacio),
                       celda.width(), celda.height());
        // Each tile's widget reaches past its cell so that its hover growth
        // and shadow have room.
        hijos_[i]->setGeometry(c.toAlignedRect().adjusted(-r, -r, r, r));
    }
    // When the height differs from what this width needs, the parent is asked to lay out again;
    // the resulting resize calls colocar once more, and it settles once the two agree.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

FilaMenu::FilaMenu(const QString &titulo, const QString &subtitulo, const QString &icono, const QColor &color,
                   QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("filaMenu"));
    // A plain QWidget subclass paints stylesheet backgrounds only with this attribute; WA_Hover
    // enables the :hover rule.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    // The rules select #filaMenu, so the labels inside take neither the row's background nor its
    // border.
    setStyleSheet(QStringLiteral("#filaMenu { background: white; border-radius: 10px; border: 1px solid transparent; }"
                                 "#filaMenu:hover { background: #F5F9FF; border: 1px solid #BBDEFB; }"
                                 "#filaMenu:focus { border: 1px solid #1976D2; }"));
    setAccessibleName(titulo);
    setAccessibleDescription(subtitulo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 10, 12, 10);
    auto *ic = new QLabel(this);
    QColor tinte = color;
    // The icon tile is the accent colour at alpha 38 of 255.
    tinte.setAlpha(38);
    ic->setFixedSize(44, 44);
    ic->setAlignment(Qt::AlignCenter);
    ic->setPixmap(iconos::pixmap(icono, 26, color));
    ic->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 10px;")
                          .arg(tinte.red()).arg(tinte.green()).arg(tinte.blue()).arg(tinte.alpha()));
    fila->addWidget(ic);
    auto *textos = new QVBoxLayout;
    auto *t = new QLabel(titulo, this);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *s = new QLabel(subtitulo, this);
    s->setTextFormat(Qt::PlainText);
    s->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    s->setWordWrap(true);
    textos->addWidget(t);
    textos->addWidget(s);
    // Stretch 1 gives the text column the spare width, pushing the chevron to the right edge.
    fila->addLayout(textos, 1);
    auto *chevron = new QLabel(QStringLiteral("›"), this);
    chevron->setStyleSheet(QStringLiteral("font-size: 18pt; color: #9E9E9E;"));
    fila->addWidget(chevron);
}

void FilaMenu::mouseReleaseEvent(QMouseEvent *e) {
    // A left release anywhere inside the row counts, whereas the tile tests its drawn rectangle.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit pulsada();
}

void FilaMenu::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        emit pulsada();
    else
        QWidget::keyPressEvent(e);
}

QWidget *crearEncabezadoMenu(const QString &usuario, bool compacto, QWidget *parent) {
    auto *tarjeta = new QWidget(parent);
    tarjeta->setObjectName(QStringLiteral("encabezadoMenu"));
    tarjeta->setAttribute(Qt::WA_StyledBackground);
    tarjeta->setStyleSheet(QStringLiteral("#encabezadoMenu { background: white; border-radius: 14px; }"));
    auto *fila = new QHBoxLayout(tarjeta);
    // Compact and full sizes: margins 10 or 18, badge 40 or 54 pixels, glyph 24 or 32 (integer
    // 60%), corner radius 10 or 13.
    const int m = compacto ? 10 : 18;
    fila->setContentsMargins(m, m, m, m);
    fila->setSpacing(compacto ? 10 : 16);
    auto *insignia = new QLabel(tarjeta);
    const int lado = compacto ? 40 : 54;
    insignia->setFixedSize(lado, lado);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setPixmap(iconos::pixmap(QStringLiteral("boleto"), lado * 6 / 10, Qt::white));
    insignia->setStyleSheet(QStringLiteral("background: #1565C0; border-radius: %1px;").arg(lado / 4));
    fila->addWidget(insignia);
    auto *textos = new QVBoxLayout;
    auto *hola = new QLabel(QStringLiteral("¡Hola, ") + usuario + QStringLiteral("!"), tarjeta);
    // Plain text, so the user name is shown as typed rather than read as markup.
    hola->setTextFormat(Qt::PlainText);
    hola->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1pt;").arg(compacto ? 13 : 16));
    auto *bienvenida = new QLabel(QStringLiteral("Bienvenido al sistema de lotería"), tarjeta);
    bienvenida->setStyleSheet(QStringLiteral("color: #616161; font-size: %1pt;").arg(compacto ? 9 : 11));
    textos->addWidget(hola);
    textos->addWidget(bienvenida);
    fila->addLayout(textos, 1);
    auto *enLinea = new QLabel(QStringLiteral("En línea"), tarjeta);
    enLinea->setStyleSheet(QStringLiteral("background: #E8F5E9; color: #2E7D32; border-radius: 10px; padding: 4px 10px; "
                                          "font-weight: bold;"));
    fila->addWidget(enLinea, 0, Qt::AlignVCenter);
    return tarjeta;
}

// A lighter header with fixed sizes: a 40-pixel badge with a 24-pixel glyph beside the greeting.
QWidget *crearEncabezadoLista(const QString &usuario, QWidget *parent) {
    auto *w = new QWidget(parent);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(4, 4, 4, 8);
    auto *insignia = new QLabel(w);
    insignia->setFixedSize(40, 40);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setPixmap(iconos::pixmap(QStringLiteral("boleto"), 24, Qt::white));
    insignia->setStyleSheet(QStringLiteral("background: #1565C0; border-radius: 10px;"));
    fila->addWidget(insignia);
    auto *textos = new QVBoxLayout;
    auto *hola = new QLabel(QStringLiteral("¡Hola, ") + usuario + QStringLiteral("!"), w);
    hola->setTextFormat(Qt::PlainText);
    hola->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    textos->addWidget(hola);
    textos->addWidget(new QLabel(QStringLiteral("Sistema de Lotería"), w));
    fila->addLayout(textos, 1);
    return w;
}
