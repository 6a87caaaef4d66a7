/*
 * Reads the server's loan and payment maps into text, numbers, dates and progress figures, and
 * builds the widgets that the loan reports share. `texto` is the basic reader; `numero`, `entero`,
 * `avance` and the date helpers all work on its result. `TarjetaPrestamo` lays out one loan from
 * those readings. For an active loan it passes `avance`'s fill and colour to a `BarraAvance` to
 * paint. Its buttons emit signals that carry the card's own copy of the loan, and the screen
 * holding the card acts on them. `selectorFiltro`, `llenarEstados` and `panelFiltros` build the
 * filter row a screen places above its cards.
 */
#include "ahorros/ReportesPrestamosPiezas.h"

#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "widgets/Iconos.h"
#include "widgets/TextoLiteral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace prestamos {

namespace {

// The palette used by the cards, the amounts and the buttons; on the independent report the card
// darkens the amount colours through `tono`.
const QColor kVerde(0x38, 0x8E, 0x3C);
const QColor kAzul(0x19, 0x76, 0xD2);
const QColor kNaranja(0xF5, 0x7C, 0x00);
const QColor kMorado(0x7B, 0x1F, 0xA2);
const QColor kTeal(0x00, 0x79, 0x6B);
const QColor kNaranjaProfundo(0xE6, 0x4A, 0x19);
const QColor kGris(0x75, 0x75, 0x75);

using literal::etiqueta;

// A grey title above the amount formatted by `formatCurrency`. The name given to the amount label
// lets it be looked up by object name.
QWidget *parMonto(const QString &titulo, double monto, const QColor &color, const QString &nombre, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(etiqueta(titulo, w, QStringLiteral("color: #757575; font-size: 11px;")));
    auto *m = etiqueta(formatCurrency(monto), w,
                       QStringLiteral("color: %1; font-weight: bold; font-size: 14px;").arg(color.name()));
    m->setObjectName(nombre);
    v->addWidget(m);
    return w;
}

// A filled button has the colour as its background with a white icon and white text. An outlined
// button uses the colour for its border, text and icon. The outline's 1px border plus 5px/11px
// padding gives the same size as the filled button's 6px/12px padding.
QPushButton *boton(const QString &texto, const QString &icono, const QColor &color, bool relleno, QWidget *padre) {
    auto *b = new QPushButton(iconos::icono(icono, relleno ? QColor(Qt::white) : color), texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(relleno ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px;"
                                              " padding: 6px 12px; }")
                                   .arg(color.name())
                             : QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 4px;"
                                              " padding: 5px 11px; background: transparent; }")
                                   .arg(color.name()));
    return b;
}

// Only the first ten characters are parsed, so a "yyyy-MM-dd HH:mm:ss" text gives its day. A
// shorter text gives an invalid QDate.
QDate diaDeTexto(const QString &t) {
    if (t.size() < 10)
        return {};
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// A non-object map, or a key that is missing or null, gives "". A JSON string is returned as is;
// any other value is returned as its JSON dump, so the number 12.5 gives "12.5" and true gives
// "true".
QString texto(const Json &mapa, const char *clave) {
    if (!mapa.is_object())
        return {};
    const auto it = mapa.find(clave);
    if (it == mapa.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// The text is trimmed before parsing, so " 250.75 " reads 250.75. Text that does not parse, and
// infinite or NaN results, give 0.
double numero(const Json &mapa, const char *clave) {
    bool ok = false;
    const double v = texto(mapa, clave).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// The text is tried as a whole number first and then as a decimal. A decimal with a fraction, such
// as "10.5", gives 0 instead of being truncated.
qint64 entero(const Json &mapa, const char *clave) {
    const QString t = texto(mapa, clave).trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok)
        return v;
    // A whole number written with a point ("10.0") still counts.
    const double d = t.toDouble(&ok);
    return ok && std::isfinite(d) && d == std::floor(d) ? static_cast<qint64>(d) : 0;
}

// For example, 6 of 8 weeks gives a ratio of 0.75, which is coloured kVerde and shows "75.0%
// completado". 10 of 8 gives a ratio of 1.25: the fill is clamped to 1 and the text to 100.0. The
// weeks line uses the raw texts, so absent fields show " /  semanas".
Avance avance(const Json &prestamo) {
    Avance a;
    const qint64 pagadas = entero(prestamo, "semanas_pagadas");
    const qint64 total = entero(prestamo, "total_semanas");
    a.razon = total < 1 ? 0.0 : static_cast<double>(pagadas) / static_cast<double>(total);
    a.relleno = std::clamp(a.razon, 0.0, 1.0);
    a.color = a.razon >= 0.75 ? kVerde : a.razon >= 0.5 ? kAzul : kNaranja;
    a.porcentaje = QString::number(std::clamp(a.razon * 100.0, 0.0, 100.0), 'f', 1) + QStringLiteral("% completado");
    a.semanas = texto(prestamo, "semanas_pagadas") + QStringLiteral(" / ") + texto(prestamo, "total_semanas") +
                QStringLiteral(" semanas");
    return a;
}

// A `tipo` that is not a string reads as "", and so does any unknown kind; both fall to "Abono
// manual". The independent report has four labelled kinds, and the other reports have two.
TipoPago tipoPago(const Json &tipo, bool independiente) {
    const QString t = tipo.is_string() ? QString::fromStdString(tipo.get<std::string>()) : QString();
    if (independiente) {
        if (t == QLatin1String("cuota_automatica"))
            return {QStringLiteral("Cuota automática"), QColor(0x0D, 0x47, 0xA1), QStringLiteral("actualizar")};
        if (t == QLatin1String("cuota_semanal"))
            return {QStringLiteral("Cuota semanal"), QColor(0x4A, 0x14, 0x8C), QStringLiteral("calendario")};
        if (t == QLatin1String("primer_pago"))
            return {QStringLiteral("Primer pago"), QColor(0x00, 0x4D, 0x40), QStringLiteral("estrella")};
        return {QStringLiteral("Abono manual"), QColor(0x1B, 0x5E, 0x20), QStringLiteral("dinero")};
    }
    if (t == QLatin1String("cuota_semanal"))
        return {QStringLiteral("Cuota semanal"), kAzul, QStringLiteral("calendario")};
    return {QStringLiteral("Abono manual"), kVerde, QStringLiteral("dinero")};
}

QString textoFechaPago(const QString &fecha) {
    // A text shorter than ten characters cannot hold a day and is shown unchanged.
    if (fecha.size() < 10)
        return fecha;
    const QDate d = diaDeTexto(fecha);
    // A ten-character head that is not a day is shown as it came.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : fecha;
}

// An invalid or too-short date text starts the edit on `reloj::hoy()`.
QDate fechaInicialEdicion(const QString &fecha) {
    const QDate d = diaDeTexto(fecha);
    return d.isValid() ? d : reloj::hoy();
}

// Three forms are tried in order: a plain ISO date, an ISO date-time, then a date and time
// separated by a space. If none reads, the trimmed text is shown after "Inicio: ".
QString textoInicio(const Json &prestamo) {
    const QString t = texto(prestamo, "fecha_solicitud").trimmed();
    if (t.isEmpty())
        return QStringLiteral("Inicio: -");
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        d = dt.isValid() ? dt.date() : QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
    }
    return QStringLiteral("Inicio: ") + (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t);
}

// An icon and label header sits above the combo in its own column. The label uses plain text so
// its text is never read as rich text. The label is the combo's buddy, and the column takes
// `estiramiento` as its share of the row.
QComboBox *selectorFiltro(QBoxLayout *fila, const QString &etiqueta, const QString &icono, int estiramiento,
                          QWidget *padre) {
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    auto *cab = new QHBoxLayout;
    auto *ic = new QLabel(padre);
    ic->setPixmap(iconos::pixmap(icono, 16, kGris));
    cab->addWidget(ic);
    auto *l = new QLabel(etiqueta, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #616161;"));
    cab->addWidget(l, 1);
    col->addLayout(cab);
    auto *c = new QComboBox(padre);
    c->setAccessibleName(etiqueta);
    l->setBuddy(c);
    col->addWidget(c);
    fila->addLayout(col, estiramiento);
    return c;
}

// The item data holds the state code the server is asked for; `elegirEstado` reads it back. The
// first item's code matches the screen's initial filter.
void llenarEstados(QComboBox *c) {
    c->addItem(QStringLiteral("Activos"), QStringLiteral("activo"));
    c->addItem(QStringLiteral("Pagados"), QStringLiteral("pagado"));
    c->addItem(QStringLiteral("Todos"), QStringLiteral("todos"));
}

// `fila` is an out-parameter: the caller receives the row layout it must add the selectors to. The
// object-name selector keeps the white background off the child widgets.
QWidget *panelFiltros(QWidget *padre, QBoxLayout *&fila) {
    auto *panel = new QFrame(padre);
    panel->setObjectName(QStringLiteral("panelFiltros"));
    panel->setStyleSheet(QStringLiteral("#panelFiltros { background: white; }"));
    fila = new QHBoxLayout(panel);
    fila->setContentsMargins(16, 12, 16, 12);
    fila->setSpacing(16);
    return panel;
}

// ---- Card ----------------------------------------------------------------------

TarjetaPrestamo::TarjetaPrestamo(const Json &prestamo, Vista vista, QWidget *parent)
    : QFrame(parent), prestamo_(prestamo) {
    // The stylesheet is scoped by object name so the border and radius apply to the card frame
    // alone and not to the labels inside it.
    setObjectName(QStringLiteral("tarjetaPrestamo"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#tarjetaPrestamo { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);

    // Only the exact text "activo" counts as active. Any other state uses the second badge style
    // and has no progress block and no Abonar button.
    const QString estado = texto(prestamo, "estado");
    const bool activo = estado == QLatin1String("activo");

    // Header.
    auto *cab = new QHBoxLayout;
    auto *titulos = new QVBoxLayout;
    auto *nombre = etiqueta(texto(prestamo, "vendedor_nombre"), this,
                            QStringLiteral("font-weight: bold; font-size: %1px;").arg(vista.independiente ? 17 : 15));
    nombre->setObjectName(QStringLiteral("vendedorPrestamo"));
    titulos->addWidget(nombre);
    if (vista.independiente) {
        auto *inicio = new QHBoxLayout;
        auto *ic = new QLabel(this);
        ic->setPixmap(iconos::pixmap(QStringLiteral("calendario"), 14, kGris));
        inicio->addWidget(ic);
        auto *ti = etiqueta(textoInicio(prestamo), this, QStringLiteral("color: #616161; font-size: 12px;"));
        ti->setObjectName(QStringLiteral("inicioPrestamo"));
        inicio->addWidget(ti);
        inicio->addStretch();
        titulos->addLayout(inicio);
    }
    const auto obs = prestamo.is_object() ? prestamo.find("observaciones") : prestamo.end();
    // "Sin concepto" is shown only when the key is missing or null; an empty string shows an empty
    // label.
    const bool sinConcepto = !prestamo.is_object() || obs == prestamo.end() || obs->is_null();
    auto *concepto = etiqueta(sinConcepto ? QStringLiteral("Sin concepto") : texto(prestamo, "observaciones"), this,
                              QStringLiteral("font-style: italic; color: #616161;"));
    concepto->setObjectName(QStringLiteral("conceptoPrestamo"));
    titulos->addWidget(concepto);
    cab->addLayout(titulos, 1);
    auto *insignia = etiqueta(estado.toUpper(), this,
                              activo ? QStringLiteral("background: #FFE0B2; color: #E65100; border-radius: 10px;"
                                                      " padding: 3px 10px; font-weight: bold;")
                                     : QStringLiteral("background: #C8E6C9; color: #1B5E20; border-radius: 10px;"
                                                      " padding: 3px 10px; font-weight: bold;"));
    insignia->setObjectName(QStringLiteral("estadoPrestamo"));
    cab->addWidget(insignia, 0, Qt::AlignTop);
    v->addLayout(cab);

    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    v->addWidget(linea);

    // Amounts: a darker shade on the independent report.
    const auto tono = [&](const QColor &c) { return vista.independiente ? c.darker(130) : c; };
    auto *g = new QGridLayout;
    g->addWidget(parMonto(QStringLiteral("Préstamo Total"), numero(prestamo, "monto_total"), tono(kAzul),
                          QStringLiteral("montoTotal"), this), 0, 0);
    g->addWidget(parMonto(QStringLiteral("Cuota Semanal"), numero(prestamo, "monto_cuota_semanal"), tono(kMorado),
                          QStringLiteral("montoCuota"), this), 0, 1);
    g->addWidget(parMonto(QStringLiteral("Pagado"), numero(prestamo, "monto_pagado"), tono(kVerde),
                          QStringLiteral("montoPagado"), this), 1, 0);
    g->addWidget(parMonto(QStringLiteral("Saldo"), numero(prestamo, "saldo_pendiente"), tono(kNaranja),
                          QStringLiteral("montoSaldo"), this), 1, 1);
    v->addLayout(g);

    // The progress block (weeks, bar and percentage) exists only for an active loan.
    if (activo) {
        const Avance a = avance(prestamo);
        auto *fila = new QHBoxLayout;
        fila->addWidget(etiqueta(QStringLiteral("Progreso"), this, QStringLiteral("font-weight: 600;")));
        fila->addStretch();
        auto *sem = etiqueta(a.semanas, this, QStringLiteral("color: #616161;"));
        sem->setObjectName(QStringLiteral("semanasPrestamo"));
        fila->addWidget(sem);
        v->addLayout(fila);
        auto *barra = new BarraAvance(a.relleno, a.color, this);
        barra->setObjectName(QStringLiteral("barraAvance"));
        v->addWidget(barra);
        auto *pct = etiqueta(a.porcentaje, this, QStringLiteral("color: #616161; font-size: 12px;"));
        pct->setObjectName(QStringLiteral("porcentajePrestamo"));
        v->addWidget(pct);
    }

    auto *acciones = new QHBoxLayout;
    acciones->addStretch();
    historial_ = boton(QStringLiteral("Historial"), QStringLiteral("reloj"), kAzul, false, this);
    acciones->addWidget(historial_);
    // The lambdas emit the stored copy `prestamo_`, which lives as long as the card, rather than
    // the constructor's reference.
    connect(historial_, &QPushButton::clicked, this, [this] { emit historialPedido(prestamo_); });
    if (vista.esMaster) {
        restructurar_ = boton(QStringLiteral("Restructurar"), QStringLiteral("engrane"), kNaranjaProfundo, false, this);
        acciones->addWidget(restructurar_);
        connect(restructurar_, &QPushButton::clicked, this, [this] { emit restructurarPedido(prestamo_); });
    }
    // Abonar needs an active loan and is left out only for a coordinator on the independent
    // report; a coordinator on the other report still gets it.
    if (activo && !(vista.independiente && vista.esCoordinador)) {
        abonar_ = boton(QStringLiteral("Abonar"), QStringLiteral("dinero"), kVerde, true, this);
        acciones->addWidget(abonar_);
        connect(abonar_, &QPushButton::clicked, this, [this] { emit abonarPedido(prestamo_); });
    }
    v->addLayout(acciones);
}

BarraAvance::BarraAvance(double relleno, QColor color, QWidget *parent)
    : QWidget(parent), relleno_(relleno), color_(std::move(color)) {
    // The height is fixed at 8px while the width follows the layout.
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A grey track is drawn over the whole widget, then the fill is drawn over the width times
// `relleno`. For example, a width of 200 and a `relleno` of 0.375 give a 75px fill. A radius of 4
// is half the height, so both ends are round. A fill of zero draws the track alone.
void BarraAvance::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRoundedRect(r, 4, 4);
    if (relleno_ > 0) {
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * relleno_, r.height()), 4, 4);
    }
}

}  // namespace prestamos
