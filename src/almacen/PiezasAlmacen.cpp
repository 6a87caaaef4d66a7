/*
 * These helpers give the warehouse screens a shared look and shared behaviour. A replaceable clock
 * lets tests fix the current time. Icons are looked up first among local outline paths, then in
 * the shared icon set under a mapped name, and otherwise fall back to "caja". The remaining
 * functions build the coloured title bar, labelled fields, dialog writes with their red error line
 * and failure reporting, reformat date texts, and paint list rows as cards from the `RolTarjeta`
 * roles.
 */
#include "almacen/PiezasAlmacen.h"

#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace almacen {

namespace {

// A function-local static exists before its first use from any caller. It starts empty, and
// `ahora` then reads the system clock.
std::function<QDateTime()> &reloj() {
    static std::function<QDateTime()> r;
    return r;
}

// 24 x 24 outline paths of the warehouse's own signs.
QString trazo(const QString &nombre) {
    // Built once. An unknown name yields an empty string, which `icono` reads as "not one of
    // ours".
    static const QHash<QString, QString> t = {
        {QStringLiteral("insumos"), QStringLiteral("M3 7l9-4 9 4v10l-9 4-9-4z M3 7l9 4 9-4 M12 11v10")},
        {QStringLiteral("camion"), QStringLiteral("M2 6h11v10H2z M13 10h4l3 3v3h-7z M6 18a2 2 0 1 0 0.01 0 M17 18a2 2 0 1 0 0.01 0")},
        {QStringLiteral("historial"), QStringLiteral("M12 3a9 9 0 1 1-8.5 6 M3 4v5h5 M12 7v5l3 3")},
        {QStringLiteral("enlace"), QStringLiteral("M10 14a4 4 0 0 0 6 0l3-3a4 4 0 0 0-6-6l-1 1 M14 10a4 4 0 0 0-6 0l-3 3a4 4 0 0 0 6 6l1-1")},
        {QStringLiteral("mas"), QStringLiteral("M12 5v14 M5 12h14")},
        {QStringLiteral("descargar"), QStringLiteral("M12 4v11 M7 10l5 5 5-5 M5 20h14")},
        {QStringLiteral("borrar"), QStringLiteral("M5 7h14 M10 7V4h4v3 M7 7l1 13h8l1-13 M10 11v6 M14 11v6")},
        {QStringLiteral("notas"), QStringLiteral("M6 3h9l4 4v14H6z M9 11h7 M9 15h7")},
        {QStringLiteral("efectivo"), QStringLiteral("M3 7h18v10H3z M12 12m-2 0a2 2 0 1 0 4 0a2 2 0 1 0-4 0")},
        {QStringLiteral("transferencia"), QStringLiteral("M4 8h14l-3-3 M20 16H6l3 3")},
        {QStringLiteral("check"), QStringLiteral("M12 3a9 9 0 1 0 0.01 0 M8 12l3 3 5-6")},
        {QStringLiteral("rango"), QStringLiteral("M4 6h16v14H4z M4 10h16 M8 3v5 M16 3v5 M8 14h8")},
        {QStringLiteral("hoy"), QStringLiteral("M4 6h16v14H4z M4 10h16 M8 3v5 M16 3v5 M11 14h3v3h-3z")},
    };
    return t.value(nombre);
}

// Only the listed names go to the shared set unchanged, and "recibo" goes as "reporte". Any other
// name yields empty, so `icono` draws "caja": for instance "camion" never reaches here, while an
// unlisted name such as "xyz" ends as "caja".
QString nombreDelJuego(const QString &nombre) {
    if (nombre == QLatin1String("tienda") || nombre == QLatin1String("grafica") || nombre == QLatin1String("actualizar")
        || nombre == QLatin1String("buscar") || nombre == QLatin1String("calendario") || nombre == QLatin1String("dinero")
        || nombre == QLatin1String("editar"))
        return nombre;
    if (nombre == QLatin1String("recibo"))
        return QStringLiteral("reporte");
    return {};
}

}  // namespace

// The installed function is used when one is set. `fijarReloj` with an empty function brings back
// the system clock.
QDateTime ahora() { return reloj() ? reloj()() : QDateTime::currentDateTime(); }
QDate hoy() { return ahora().date(); }
void fijarReloj(std::function<QDateTime()> r) { reloj() = std::move(r); }

int anchoVentana(const QWidget *w) { return w->window() ? w->window()->width() : w->width(); }

// The local paths win over the shared set for the same name.
QPixmap icono(const QString &nombre, int lado, const QColor &c) {
    const QString propio = trazo(nombre);
    if (!propio.isEmpty())
        return iconos::pixmapDeTrazo(propio, lado, c);
    return iconos::pixmap(nombreDelJuego(nombre).isEmpty() ? QStringLiteral("caja") : nombreDelJuego(nombre), lado, c);
}

// The rule is appended to the screen's existing style sheet, so calling this twice for one screen
// appends it twice. `c.name()` gives a colour in "#rrggbb" form.
BarraAplicacion *barraAlmacen(Pantalla *pantalla, const QString &titulo, const QColor &c) {
    auto *barra = new BarraAplicacion(titulo, pantalla);
    // The common bar's own colour gives way to the screen's: its style goes,
    // and the screen styles the bar by a name of its own.
    barra->setStyleSheet(QString());
    barra->setObjectName(QStringLiteral("barraAlmacen"));
    pantalla->setStyleSheet(pantalla->styleSheet()
                            + QStringLiteral("#barraAlmacen { background: %1; } "
                                             "#barraAlmacen QLabel, #barraAlmacen QToolButton { color: white; }")
                                  .arg(c.name()));
    return barra;
}

// The empty text leaves only the 22 px white icon; `nombre` goes to the bar as the action's name.
QToolButton *accionIcono(BarraAplicacion *barra, const QString &nombreIcono, const QString &nombre) {
    QToolButton *b = barra->agregarAccion(QString(), nombre);
    b->setIcon(QIcon(icono(nombreIcono, 22, Qt::white)));
    b->setIconSize(QSize(22, 22));
    return b;
}

QVBoxLayout *columnaPantalla(Pantalla *pantalla, BarraAplicacion *barra) {
    auto *col = new QVBoxLayout(pantalla);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(barra);
    return col;
}

QLineEdit *campoEtiquetado(QVBoxLayout *col, QWidget *padre, const QString &etiqueta, const QString &valor) {
    auto *l = new QLabel(etiqueta, padre);
    l->setTextFormat(Qt::PlainText);
    auto *e = new QLineEdit(valor, padre);
    l->setBuddy(e);
    e->setAccessibleName(etiqueta);
    col->addWidget(l);
    col->addWidget(e);
    return e;
}

// The write is parented to the dialog and so is destroyed with it.
Escritura *escrituraDeDialogo(QDialog *dialogo, QPushButton *confirmar, QPushButton *cancelar, const QString &clave) {
    auto *e = new Escritura(dialogo);
    e->bloquear({confirmar, cancelar}).dialogo(dialogo).clave(clave);
    return e;
}

QLabel *lineaError(QVBoxLayout *cuerpo, QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #C62828;"));
    l->hide();
    cuerpo->addWidget(l);
    return l;
}

// Always logs. The red line shows only when the outcome is unknown and a line was given; a null
// `linea` just logs.
bool avisarFallaEscritura(QLabel *linea, const std::exception &falla) {
    const QString texto = servidor::textoDe(falla);
    trazaConsola(QStringLiteral("Error: ") + texto);
    const bool incierto = servidor::desenlaceIncierto(falla);
    if (incierto && linea) {
        linea->setText(QStringLiteral("Error: ") + texto + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        linea->show();
    }
    return incierto;
}

// Tries, in order, full ISO date-time, a date and time separated by a space, and an ISO date alone
// at midnight. If all three fail, the QDate is invalid, so the QDateTime is too and the original
// text comes back unchanged.
QString diaDeFechaHora(const QString &texto) {
    QDateTime d = QDateTime::fromString(texto, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(texto, Qt::ISODate), QTime(0, 0));
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

QLabel *textoCentrado(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// Two text lines plus 36 px of padding; the width follows the view.
QSize DelegadoTarjeta::sizeHint(const QStyleOptionViewItem &op, const QModelIndex &) const {
    return QSize(op.rect.width(), op.fontMetrics.height() * 2 + 36);
}

// The card is inset 8 px on each side and 4 px at top and bottom. The trailing zone is measured
// first, as wide as the wider of its two texts and ending 14 px from the right edge: texts of 40
// and 60 px give a 60 px zone. The title area runs from 14 px after the icon to 12 px before that
// zone, and both left texts are elided to it. Each column's first line is bottom-aligned in the
// upper half and its second line is top-aligned in the lower half.
void DelegadoTarjeta::paint(QPainter *p, const QStyleOptionViewItem &op, const QModelIndex &i) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF tarjeta = QRectF(op.rect).adjusted(8, 4, -8, -4);
    QPainterPath borde;
    borde.addRoundedRect(tarjeta, 8, 8);
    p->fillPath(borde, (op.state & QStyle::State_Selected) ? QColor(0xE3, 0xF2, 0xFD) : QColor(Qt::white));
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawPath(borde);

    const bool resaltado = i.data(RolResaltado).toBool();
    const QColor colorIcono = i.data(RolColorIcono).value<QColor>();
    const int lado = 26;
    const QRectF zonaIcono(tarjeta.left() + 14, tarjeta.center().y() - lado / 2.0, lado, lado);
    // Without a valid icon colour the icon is drawn in `color::azul`.
    p->drawPixmap(zonaIcono.topLeft(), icono(i.data(RolIcono).toString(), lado, colorIcono.isValid() ? colorIcono : color::azul));

    QFont f = op.font;
    const QFontMetrics fm(f);
    QFont grande = f;
    grande.setBold(true);
    grande.setPointSizeF(f.pointSizeF() * 1.3);
    QFont pequena = f;
    pequena.setPointSizeF(f.pointSizeF() * 0.85);

    // Trailing values first: the text takes what they leave.
    const QString derecha = i.data(RolDerecha).toString();
    const QString derechaPequena = i.data(RolDerechaPequena).toString();
    const int anchoDerecha = std::max(QFontMetrics(grande).horizontalAdvance(derecha),
                                      QFontMetrics(pequena).horizontalAdvance(derechaPequena));
    const QRectF zonaDerecha(tarjeta.right() - 14 - anchoDerecha, tarjeta.top(), anchoDerecha, tarjeta.height());
    QColor colorDerecha = i.data(RolColorDerecha).value<QColor>();
    // A colour the row gives wins; otherwise red when the row is highlighted, dark grey when not.
    if (!colorDerecha.isValid())
        colorDerecha = resaltado ? color::rojo : QColor(0x21, 0x21, 0x21);
    p->setFont(grande);
    p->setPen(colorDerecha);
    p->drawText(zonaDerecha.adjusted(0, 6, 0, -tarjeta.height() / 2 + 2), Qt::AlignRight | Qt::AlignBottom, derecha);
    p->setFont(pequena);
    p->setPen(color::gris);
    p->drawText(zonaDerecha.adjusted(0, tarjeta.height() / 2 + 2, 0, -6), Qt::AlignRight | Qt::AlignTop, derechaPequena);

    const QRectF texto(zonaIcono.right() + 14, tarjeta.top(), zonaDerecha.left() - zonaIcono.right() - 26, tarjeta.height());
    QFont titulo = f;
    titulo.setWeight(QFont::DemiBold);
    p->setFont(titulo);
    p->setPen(QColor(0x21, 0x21, 0x21));
    p->drawText(texto.adjusted(0, 6, 0, -tarjeta.height() / 2 + 2), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetrics(titulo).elidedText(i.data(RolTitulo).toString(), Qt::ElideRight, int(texto.width())));
    p->setFont(f);
    p->setPen(color::gris);
    p->drawText(texto.adjusted(0, tarjeta.height() / 2 + 2, 0, -6), Qt::AlignLeft | Qt::AlignTop,
                fm.elidedText(i.data(RolSubtitulo).toString(), Qt::ElideRight, int(texto.width())));
    // Restoring the painter undoes the font, pen and hints for the next item.
    p->restore();
}

}  // namespace almacen
