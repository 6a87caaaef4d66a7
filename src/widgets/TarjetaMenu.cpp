#include "widgets/TarjetaMenu.h"

#include "widgets/Iconos.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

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
    setAttribute(Qt::WA_Hover);
    animacion_->setDuration(200);
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        escala_ = v.toDouble();
        update();
    });
}

void TarjetaMenu::animarA(double destino) {
    animacion_->stop();
    animacion_->setStartValue(escala_);
    animacion_->setEndValue(destino);
    animacion_->start();
}

void TarjetaMenu::enterEvent(QEnterEvent *) { animarA(1.05); }
void TarjetaMenu::leaveEvent(QEvent *) { animarA(1.0); }

void TarjetaMenu::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit pulsada();
}

void TarjetaMenu::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
        emit pulsada();
    else
        QWidget::keyPressEvent(e);
}

void TarjetaMenu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn at 1/1.05 of the cell so the hover growth stays inside it.
    const double base = 1.0 / 1.05;
    const double s = base * escala_;
    const QRectF celda = rect();
    const QSizeF tam(celda.width() * s, celda.height() * s);
    QRectF r(celda.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);

    const bool encima = escala_ > 1.001;
    // Shadow in the accent colour, larger under the pointer.
    for (int i = encima ? 8 : 4; i > 0; --i) {
        QColor sombra = color_;
        sombra.setAlpha(encima ? 10 : 6);
        p.setPen(Qt::NoPen);
        p.setBrush(sombra);
        p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), 16 + i, 16 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(hasFocus() ? QPen(color_, 2) : Qt::NoPen);
    p.drawRoundedRect(r, 16, 16);

    const double lado = compacta_ ? std::min(r.height() * 0.34, 44.0) : std::min(r.height() * 0.38, 56.0);
    const double margen = compacta_ ? 8 : 12;
    QRectF cajaIcono(r.center().x() - lado / 2, r.top() + margen, lado, lado);
    QColor fondo = color_;
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(cajaIcono, lado / 4, lado / 4);
    const int ladoIcono = qRound(lado * 0.6);
    p.drawPixmap(QPointF(cajaIcono.center().x() - ladoIcono / 2.0, cajaIcono.center().y() - ladoIcono / 2.0),
                 iconos::pixmap(icono_, ladoIcono, Qt::white));

    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(compacta_ ? 10.5 : 12);
    p.setFont(f);
    p.setPen(QColor(0x21, 0x21, 0x21));
    const double yTitulo = cajaIcono.bottom() + (compacta_ ? 4 : 8);
    QRectF cajaTitulo(r.left() + 8, yTitulo, r.width() - 16, QFontMetricsF(f).height() + 2);
    p.drawText(cajaTitulo, Qt::AlignHCenter | Qt::AlignTop, titulo_);

    QFont fs = font();
    fs.setPointSizeF(compacta_ ? 8.5 : 9.5);
    p.setFont(fs);
    p.setPen(QColor(0x75, 0x75, 0x75));
    const QFontMetricsF m(fs);
    QRectF cajaSub(r.left() + 10, cajaTitulo.bottom() + 2, r.width() - 20, m.height() * 2 + 2);
    // At most two lines, cut with an ellipsis.
    QString texto = subtitulo_;
    const QRectF usado = m.boundingRect(cajaSub, Qt::AlignHCenter | Qt::TextWordWrap, texto);
    if (usado.height() > cajaSub.height())
        texto = m.elidedText(texto, Qt::ElideRight, cajaSub.width() * 2 - m.averageCharWidth() * 4);
    p.drawText(cajaSub, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, texto);
}

RejillaMenu::RejillaMenu(int columnas, double proporcion, int espacio, QWidget *parent)
    : QWidget(parent), columnas_(columnas), proporcion_(proporcion), espacio_(espacio) {
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void RejillaMenu::agregar(QWidget *w) {
    w->setParent(this);
    hijos_.append(w);
    updateGeometry();
}

int RejillaMenu::heightForWidth(int w) const {
    const int filas = (hijos_.size() + columnas_ - 1) / columnas_;
    if (filas == 0)
        return 0;
    const double anchoCelda = (w - espacio_ * (columnas_ - 1)) / double(columnas_);
    const double altoCelda = anchoCelda / proporcion_;
    return qRound(filas * altoCelda + (filas - 1) * espacio_);
}

QSize RejillaMenu::sizeHint() const { return {600, heightForWidth(600)}; }

void RejillaMenu::resizeEvent(QResizeEvent *) { colocar(); }

void RejillaMenu::colocar() {
    const double anchoCelda = (width() - espacio_ * (columnas_ - 1)) / double(columnas_);
    const double altoCelda = anchoCelda / proporcion_;
    for (int i = 0; i < hijos_.size(); ++i) {
        const int fila = i / columnas_, columna = i % columnas_;
        hijos_[i]->setGeometry(qRound(columna * (anchoCelda + espacio_)), qRound(fila * (altoCelda + espacio_)),
                               qRound(anchoCelda), qRound(altoCelda));
    }
    if (height() != heightForWidth(width()))
        updateGeometry();
}

FilaMenu::FilaMenu(const QString &titulo, const QString &subtitulo, const QString &icono, const QColor &color,
                   QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("filaMenu"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#filaMenu { background: white; border-radius: 10px; }"));
    setAccessibleName(titulo);
    setAccessibleDescription(subtitulo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 10, 12, 10);
    auto *ic = new QLabel(this);
    QColor tinte = color;
    tinte.setAlpha(38);
    ic->setFixedSize(44, 44);
    ic->setAlignment(Qt::AlignCenter);
    ic->setPixmap(iconos::pixmap(icono, 26, color));
    ic->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 10px;")
                          .arg(tinte.red()).arg(tinte.green()).arg(tinte.blue()).arg(tinte.alpha()));
    fila->addWidget(ic);
    auto *textos = new QVBoxLayout;
    auto *t = new QLabel(titulo, this);
    t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *s = new QLabel(subtitulo, this);
    s->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    s->setWordWrap(true);
    textos->addWidget(t);
    textos->addWidget(s);
    fila->addLayout(textos, 1);
    auto *chevron = new QLabel(QStringLiteral("›"), this);
    chevron->setStyleSheet(QStringLiteral("font-size: 18pt; color: #9E9E9E;"));
    fila->addWidget(chevron);
}

void FilaMenu::mouseReleaseEvent(QMouseEvent *e) {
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
    hola->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1pt;").arg(compacto ? 13 : 16));
    auto *bienvenida = new QLabel(QStringLiteral("Bienvenido al sistema de lotería"), tarjeta);
    bienvenida->setStyleSheet(QStringLiteral("color: #616161; font-size: %1pt;").arg(compacto ? 9 : 11));
    textos->addWidget(hola);
    textos->addWidget(bienvenida);
    fila->addLayout(textos, 1);
    auto *enLinea = new QLabel(QStringLiteral("● En línea"), tarjeta);
    enLinea->setStyleSheet(QStringLiteral("background: #E8F5E9; color: #2E7D32; border-radius: 10px; padding: 4px 10px; "
                                          "font-weight: bold;"));
    fila->addWidget(enLinea);
    return tarjeta;
}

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
    hola->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    textos->addWidget(hola);
    textos->addWidget(new QLabel(QStringLiteral("Sistema de Lotería"), w));
    fila->addLayout(textos, 1);
    return w;
}
