/*
 * Builds the warehouse menu: six option cards drawn by OpcionCard in a centred grid, each opening
 * one warehouse screen when clicked. Each card's click passes its title to _navegar, which matches
 * it against the same literal titles listed in kOpciones, so renaming an entry in one place
 * requires the same change in the other. On every resize colocar recomputes the column count and
 * card height. It re-inserts the cards into the grid only when the column count changes; card
 * height is refreshed each time.
 */
#include "almacen/AlmacenMenuScreen.h"

#include "almacen/PiezasAlmacen.h"
#include "shell/Navegador.h"
#include "almacen/DistribuirScreen.h"
#include "almacen/HistorialDistribucionesScreen.h"
#include "almacen/InsumosAlmacenScreen.h"
#include "almacen/MapeosScreen.h"
#include "almacen/SucursalReporteScreen.h"
#include "almacen/SucursalesScreen.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace almacen;

namespace {

// Static description of one menu entry; titulo and subtitulo are read as UTF-8 and icono as
// Latin-1 when the cards are built.
struct Opcion {
    const char *titulo;
    const char *subtitulo;
    const char *icono;
    QColor color;
};

// Order here is the card order in the grid, filled row by row; each titulo is also the key that
// _navegar compares against.
const Opcion kOpciones[] = {
    {"Insumos", "Catálogo y stock del almacén central", "insumos", color::azul},
    {"Distribuir", "Enviar insumos a una sucursal", "camion", color::verde},
    {"Historial", "Registro de distribuciones", "historial", color::morado},
    {"Sucursales", "Gestionar sucursales Tavendra", "tienda", color::teal},
    {"Mapeos", "Vincular insumos almacén ↔ sucursal", "enlace", color::azulGris},
    {"Reportes", "Ventas e insumos en tiempo real", "grafica", color::naranja},
};

// kAnchoMaximo caps the grid width; kExtension is the card width aimed for and, with kEspacio,
// picks the column count; kProporcion is each card's width over its height.
constexpr int kAnchoMaximo = 900;
constexpr int kMargen = 16;
constexpr int kEspacio = 12;
constexpr int kExtension = 280;
constexpr double kProporcion = 1.6;

}  // namespace

OpcionCard::OpcionCard(QString titulo, QString subtitulo, QString icono, QColor color, QWidget *parent)
    : QAbstractButton(parent), titulo_(std::move(titulo)), subtitulo_(std::move(subtitulo)), icono_(std::move(icono)),
      color_(color) {
    setText(titulo_);
    setAccessibleName(titulo_);
    setAccessibleDescription(subtitulo_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void OpcionCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased 1 px border is not clipped at the widget edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath borde;
    borde.addRoundedRect(r, 12, 12);
    // Hover or press turns the fill grey; focus shows only as the border taking the card's colour.
    p.fillPath(borde, underMouse() || isDown() ? QColor(0xF5, 0xF5, 0xF5) : QColor(Qt::white));
    p.setPen(hasFocus() ? color_ : QColor(0xE0, 0xE0, 0xE0));
    p.drawPath(borde);

    // A 50×50 square 16 px from the left, centred vertically; the 26 px icon is offset by 13 so it
    // sits in the middle of the square.
    const QRectF cuadro(r.left() + 16, r.center().y() - 25, 50, 50);
    QPainterPath tinte;
    tinte.addRoundedRect(cuadro, 12, 12);
    QColor fondo = color_;
    fondo.setAlphaF(0.12);
    p.fillPath(tinte, fondo);
    p.drawPixmap(QPointF(cuadro.center().x() - 13, cuadro.center().y() - 13), icono(icono_, 26, color_));

    // The text area starts 14 px right of the square and keeps 14 px free on the right, which is
    // why 28 is subtracted from the width.
    const QRectF texto(cuadro.right() + 14, r.top() + 8, r.right() - cuadro.right() - 28, r.height() - 16);
    QFont ft = font();
    ft.setPixelSize(15);
    ft.setBold(true);
    QFont fs = font();
    fs.setPixelSize(11);
    const QFontMetrics mt(ft), ms(fs);
    // The subtitle wraps to at most two lines.
    QStringList lineas;
    QString actual;
    for (const QString &palabra : subtitulo_.split(QLatin1Char(' '))) {
        const QString prueba = actual.isEmpty() ? palabra : actual + QLatin1Char(' ') + palabra;
        // A word starts a new line only when the current line already has text, so a single word
        // wider than the area stays on its own line instead of leaving an empty one.
        if (ms.horizontalAdvance(prueba) > texto.width() && !actual.isEmpty()) {
            lineas << actual;
            actual = palabra;
        } else {
            actual = prueba;
        }
    }
    if (!actual.isEmpty())
        lineas << actual;
    // Past two lines the rest is dropped and " …" is appended to the second line before eliding it
    // to the width, so the cut is marked even when that line fit.
    if (lineas.size() > 2) {
        lineas = lineas.mid(0, 2);
        lineas[1] = ms.elidedText(lineas[1] + QStringLiteral(" …"), Qt::ElideRight, int(texto.width()));
    }
    // Title, a 4 px gap and the subtitle lines form one block centred vertically in the text area.
    const double alto = mt.height() + 4 + lineas.size() * ms.height();
    double y = texto.center().y() - alto / 2;
    p.setFont(ft);
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRectF(texto.left(), y, texto.width(), mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(titulo_, Qt::ElideRight, int(texto.width())));
    y += mt.height() + 4;
    p.setFont(fs);
    p.setPen(color::gris);
    for (const QString &l : lineas) {
        p.drawText(QRectF(texto.left(), y, texto.width(), ms.height()), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += ms.height();
    }
}

// The grid widget sits between two stretches in a row; with stretch 1000 it takes nearly all the
// width up to kAnchoMaximo, and once it is capped the side stretches centre it.
AlmacenMenuScreen::AlmacenMenuScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("AlmacenMenuScreen"));
    QVBoxLayout *col = columnaPantalla(this, barraAlmacen(this, QStringLiteral("Almacén Central"), color::azul));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *lienzo = new QWidget(scroll);
    auto *fila = new QHBoxLayout(lienzo);
    fila->setContentsMargins(0, 0, 0, 0);
    rejilla_ = new QWidget(lienzo);
    rejilla_->setMaximumWidth(kAnchoMaximo);
    grid_ = new QGridLayout(rejilla_);
    grid_->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    grid_->setSpacing(kEspacio);
    fila->addStretch(1);
    fila->addWidget(rejilla_, 1000);
    fila->addStretch(1);
    scroll->setWidget(lienzo);
    col->addWidget(scroll, 1);

    for (const Opcion &o : kOpciones) {
        auto *card = new OpcionCard(QString::fromUtf8(o.titulo), QString::fromUtf8(o.subtitulo),
                                    QString::fromLatin1(o.icono), o.color, rejilla_);
        // The title is copied into the lambda, so each click carries its own card's title to
        // _navegar.
        connect(card, &QAbstractButton::clicked, this, [this, t = card->titulo()] { _navegar(t); });
        opciones_.append(card);
    }
    // columnas_ starts at 0, so this first call always places the cards in the grid.
    colocar();
}

// Screen width capped at kAnchoMaximo, minus both margins; it can go negative on a very narrow
// screen, which colocar clamps to 1.
int AlmacenMenuScreen::anchoRejilla() const { return std::min(kAnchoMaximo, width()) - 2 * kMargen; }

void AlmacenMenuScreen::colocar() {
    const int ancho = std::max(1, anchoRejilla());
    // Columns are rounded up, so cards can be narrower than kExtension. Width 900 gives ancho 868
    // and 868/292 ≈ 2.97, so 3 columns of (868 − 24)/3 = 281 px at height 281/1.6 = 175. Width 400
    // gives ancho 368 and 2 columns of 178 px at height 111.
    const int columnas = std::max(1, int(std::ceil(double(ancho) / (kExtension + kEspacio))));
    const int anchoCelda = (ancho - (columnas - 1) * kEspacio) / columnas;
    const int altoCelda = int(anchoCelda / kProporcion);
    for (OpcionCard *c : opciones_)
        c->setFixedHeight(altoCelda);
    if (columnas == columnas_)
        return;
    columnas_ = columnas;
    for (OpcionCard *c : opciones_)
        grid_->removeWidget(c);
    for (int i = 0; i < opciones_.size(); ++i)
        grid_->addWidget(opciones_[i], i / columnas, i % columnas);
    // Only the used columns stretch; the rest get 0, so columns left over from a wider layout take
    // no space.
    for (int c = 0; c < 6; ++c)
        grid_->setColumnStretch(c, c < columnas ? 1 : 0);
    // Row 6 lies past the last row the six cards can fill (rows 0 to 5 at one column), so extra
    // height collects below the cards.
    grid_->setRowStretch(6, 1);
}

void AlmacenMenuScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    colocar();
}

void AlmacenMenuScreen::_navegar(const QString &titulo) {
    Pantalla *destino = nullptr;
    if (titulo == QLatin1String("Insumos"))
        destino = new InsumosAlmacenScreen;
    else if (titulo == QLatin1String("Distribuir"))
        destino = new DistribuirScreen(user_);
    else if (titulo == QLatin1String("Historial"))
        destino = new HistorialDistribucionesScreen;
    else if (titulo == QLatin1String("Sucursales"))
        destino = new SucursalesScreen;
    else if (titulo == QLatin1String("Mapeos"))
        destino = new MapeosScreen;
    else if (titulo == QLatin1String("Reportes"))
        destino = new SucursalReporteScreen;
    // Nothing is pushed when the title matches no option or the screen has no navigator.
    if (destino && navegador())
        navegador()->apilar(destino);
}
