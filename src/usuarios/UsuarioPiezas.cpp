/*
 * Builds the small widgets that the user screens share. These are a switch-styled check box,
 * icons, a white section card, a waiting page, a scrolling page, badges, an initial avatar, switch
 * rows, a field icon and a red error line. Icons are looked up first in a local table of outline
 * paths and otherwise in the shared `iconos` set. `seccion` passes back the card and returns the
 * column beneath its header, so the caller adds the card to its own layout and fills the column.
 * `lineaError` creates the message label that `fijarError` later fills or hides.
 */
#include "usuarios/UsuarioPiezas.h"

#include "widgets/Columna.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QHash>
#include <QVBoxLayout>

namespace usuarios {

namespace {

// A check box drawn as a sliding switch: a track and a round knob that sits
// right (blue) when on and left (grey) when off.
class CajaInterruptor : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // The size is fixed because the painting assumes it. At 46×26 the track is inset 2 pixels at
    // the sides and 6 at the top and bottom, and the knob is 22 across.
    QSize sizeHint() const override { return {46, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Returning true makes a press anywhere in the widget toggle it. The switch has no text or
    // indicator area of its own for the base class to test against.
    bool hitButton(const QPoint &) const override { return true; }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        // At 46×26 the track is the rectangle (2, 6, 42, 14), and a corner radius of half its
        // height, 7, rounds both ends into a pill.
        const QRectF via(2, 6, width() - 4, height() - 12);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(0x90, 0xCA, 0xF9) : QColor(0xCF, 0xD8, 0xDC));
        p.drawRoundedRect(via, via.height() / 2, via.height() / 2);
        // The knob is 26 − 4 = 22 across. When on it sits at x = 46 − 22 − 2 = 22, flush against
        // the right; when off it sits at x = 2.
        const qreal d = height() - 4;
        p.setBrush(on ? QColor(0x15, 0x65, 0xC0) : QColor(0xFA, 0xFA, 0xFA));
        p.setPen(on ? Qt::NoPen : QPen(QColor(0x9E, 0x9E, 0x9E), 1));
        p.drawEllipse(QRectF(on ? width() - d - 2 : 2, 2, d, d));
        // This override paints everything, so the keyboard focus cue is drawn here as a dashed
        // frame half a pixel inside the widget.
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1, Qt::DashLine));
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
};

// The function-local static is built on the first call and shared by every later call. Each name
// maps to outline path data, which `pixmapIcono` hands to `iconos::pixmapDeTrazo`.
const QHash<QString, QString> &trazosPropios() {
    static const QHash<QString, QString> t = {
        {QStringLiteral("telefono"), QStringLiteral("M5 3h4l2 5-3 2a11 11 0 0 0 6 6l2-3 5 2v4a2 2 0 0 1-2 2A17 17 0 0 1 3 5a2 2 0 0 1 2-2z")},
        {QStringLiteral("correo"), QStringLiteral("M3 5h18v14H3z M3 6l9 7 9-7")},
        {QStringLiteral("escudo"), QStringLiteral("M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z")},
        {QStringLiteral("persona-off"), QStringLiteral("M12 12a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M4 21c0-4 4-6 8-6s8 2 8 6 M3 3l18 18")},
        {QStringLiteral("teclado"), QStringLiteral("M2 6h20v12H2z M6 10h0 M10 10h0 M14 10h0 M18 10h0 M7 14h10")},
        {QStringLiteral("porcentaje"), QStringLiteral("M19 5L5 19 M7 9a2 2 0 1 0 0-4a2 2 0 0 0 0 4z M17 19a2 2 0 1 0 0-4a2 2 0 0 0 0 4z")},
        {QStringLiteral("cartera"), QStringLiteral("M3 7h16v12H3z M3 7l12-4v4 M16 13h3")},
        {QStringLiteral("bombilla"), QStringLiteral("M9 18h6 M10 21h4 M12 3a6 6 0 0 0-3 11v2h6v-2a6 6 0 0 0-3-11z")},
        {QStringLiteral("ubicacion"), QStringLiteral("M12 21s-7-6-7-11a7 7 0 0 1 14 0c0 5-7 11-7 11z M12 12a2 2 0 1 0 0-4a2 2 0 0 0 0 4z")},
        {QStringLiteral("admin"), QStringLiteral("M10 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8z M3 20c0-4 3-6 7-6 M18 15a2 2 0 1 0 0 4a2 2 0 0 0 0-4z M18 12v1 M18 21v1 M15 17h-1 M22 17h-1")},
        {QStringLiteral("guardar"), QStringLiteral("M5 3h11l3 3v15H5z M8 3v5h7V3 M8 14h8v7H8z")},
    };
    return t;
}
}  // namespace

QPixmap pixmapIcono(const QString &nombre, int lado, const QColor &color) {
    const auto it = trazosPropios().find(nombre);
    // A name in the local table wins over the shared set; any other name, including an unknown
    // one, goes to `iconos::pixmap`.
    return it == trazosPropios().end() ? iconos::pixmap(nombre, lado, color) : iconos::pixmapDeTrazo(*it, lado, color);
}

QIcon icono(const QString &nombre, const QColor &color) {
    QIcon i;
    // Four pixmap sizes are added so that `QIcon` can pick the nearest one for each place it is
    // shown instead of scaling a single image.
    for (int lado : {16, 24, 32, 48})
        i.addPixmap(pixmapIcono(nombre, lado, color));
    return i;
}

// `tarjeta` receives the new frame, which the caller must place in its own layout. The returned
// layout already holds the header row, so widgets added to it appear under the title.
QVBoxLayout *seccion(QWidget *&tarjeta, const QString &titulo, const QString &icono, QWidget *padre) {
    auto *f = new QFrame(padre);
    // The rule targets the frame by object name, so the white background and border do not spread
    // to the labels inside it.
    f->setObjectName(QStringLiteral("seccionUsuario"));
    f->setStyleSheet(QStringLiteral("#seccionUsuario { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(16, 14, 16, 16);
    v->setSpacing(10);
    auto *cabecera = new QHBoxLayout;
    auto *ic = new QLabel(f);
    ic->setPixmap(pixmapIcono(icono, 22, QColor(0x15, 0x65, 0xC0)));
    auto *t = new QLabel(titulo, f);
    // Plain text keeps any markup in the title from being interpreted.
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #263238;"));
    cabecera->addWidget(ic);
    cabecera->addWidget(t, 1);
    v->addLayout(cabecera);
    tarjeta = f;
    return v;
}

QWidget *paginaEspera(QWidget *padre) {
    auto *espera = new QWidget(padre);
    auto *v = new QVBoxLayout(espera);
    auto *prog = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 40);
    prog->setAccessibleName(QStringLiteral("Cargando"));
    v->addWidget(prog, 0, Qt::AlignCenter);
    return espera;
}

void paginaDesplazable(QStackedWidget *pila, QWidget *columna, int ancho) {
    auto *scroll = new QScrollArea(pila);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pila->addWidget(scroll);
    // The canvas is created without a parent; `setWidget` gives it to the scroll area, and
    // `setWidgetResizable` makes it follow the viewport's width.
    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("lienzoUsuarios"));
    lienzo->setStyleSheet(QStringLiteral("#lienzoUsuarios { background: #F4F6F9; }"));
    scroll->setWidget(lienzo);
    // `columna` is moved onto the canvas before the layout is built, and `filaCentrada` lays it
    // out centred within `ancho`.
    columna->setParent(lienzo);
    auto *v = new QVBoxLayout(lienzo);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(filaCentrada(columna, ancho));
    // The stretch keeps a short column at the top instead of spreading it over the page's height.
    v->addStretch(1);
}

QLabel *insignia(const QString &texto, const QColor &color, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    // `color.name()` yields "#rrggbb" text for the style sheet's background.
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 8pt; font-weight: bold;"
                                    " border-radius: 6px; padding: 1px 6px;")
                         .arg(color.name()));
    return l;
}

QLabel *avatar(const QString &nombre, const QColor &color, QWidget *padre) {
    // An empty name shows "U"; otherwise the first character is upper-cased, so "maria" becomes
    // "M".
    auto *l = new QLabel(nombre.isEmpty() ? QStringLiteral("U") : nombre.left(1).toUpper(), padre);
    l->setTextFormat(Qt::PlainText);
    l->setFixedSize(44, 44);
    l->setAlignment(Qt::AlignCenter);
    // A border radius of 22, half of the 44-pixel side, makes the label a circle.
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 17px; border-radius: 22px;")
                         .arg(color.name()));
    return l;
}

Interruptor interruptor(const QString &titulo, QWidget *padre, const QString &textoSi, const QString &textoNo) {
    Interruptor i;
    i.fila = new QWidget(padre);
    auto *h = new QHBoxLayout(i.fila);
    h->setContentsMargins(0, 2, 0, 2);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    auto *t = new QLabel(titulo, i.fila);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // The subtitle starts with `textoNo` to match the switch's initial unchecked state.
    i.subtitulo = new QLabel(textoNo, i.fila);
    i.subtitulo->setTextFormat(Qt::PlainText);
    i.subtitulo->setStyleSheet(QStringLiteral("color: #757575;"));
    textos->addWidget(t);
    textos->addWidget(i.subtitulo);
    i.caja = new CajaInterruptor(i.fila);
    i.caja->setAccessibleName(titulo);
    i.caja->setCursor(Qt::PointingHandCursor);
    // As the caption's buddy, the switch receives focus through the caption's mnemonic.
    t->setBuddy(i.caja);
    h->addLayout(textos, 1);
    h->addWidget(i.caja);
    // Because `toggled` also fires on `setChecked` from code, the subtitle follows every change of
    // state. The texts are captured by value, and the connection ends with the label it is bound
    // to.
    QObject::connect(i.caja, &QCheckBox::toggled, i.subtitulo,
                     [s = i.subtitulo, textoSi, textoNo](bool on) { s->setText(on ? textoSi : textoNo); });
    return i;
}

void iconoEnCampo(QLineEdit *campo, const QString &icono) {
    // The layout is installed on the line edit itself, so the label is drawn over the field's left
    // edge rather than beside it.
    auto *h = new QHBoxLayout(campo);
    h->setContentsMargins(8, 0, 0, 0);
    auto *l = new QLabel(campo);
    l->setPixmap(pixmapIcono(icono, 16, QColor(0x60, 0x7D, 0x8B)));
    // The icon ignores the mouse, so clicks on it still reach the field underneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(l);
    h->addStretch(1);
    // The 26-pixel text margin clears the 8-pixel layout margin, the 16-pixel icon and a 2-pixel
    // gap, so typed text never starts under the icon.
    campo->setTextMargins(26, 0, 0, 0);
}

QLabel *lineaError(QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 9pt;"));
    l->setWordWrap(true);
    // The line stays hidden until `fijarError` receives non-empty text.
    l->hide();
    return l;
}

void fijarError(QLabel *linea, const QString &texto) {
    linea->setText(texto);
    // An empty text hides the line, so a validator's empty result can be passed straight in to
    // clear a previous message.
    linea->setVisible(!texto.isEmpty());
}

}  // namespace usuarios
