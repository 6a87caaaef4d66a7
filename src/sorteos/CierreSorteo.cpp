/*
 * Produces a draw's closing in two forms: an 80 x 150 mm PDF as bytes, for a new closing or a
 * reprint, and an on-screen dialog with the same figures. The PDF builders put pdf::Elemento
 * pieces into one column and pass it to pdf::generarPdf. The new closing takes its draw, date and
 * numbers from a FormularioCierre, while the reprint takes them from a stored SorteoRealizado.
 * Both documents and the dialog format money through cierre::monto. They read times from
 * cierre::ahora, which uses one process-wide clock that fijarReloj can replace.
 */
#include "sorteos/CierreSorteo.h"

#include "platform/DocumentoPdf.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace cierre {

namespace {

// The function-local static is created on first use and stays empty until fijarReloj stores a
// clock. Every caller in the process shares it.
std::function<QDateTime()> &relojActual() {
    static std::function<QDateTime()> r;
    return r;
}

using pdf::Alineacion;
using pdf::Celda;
using pdf::Elemento;

// Aggregate initialisation, so the order must match pdf::EstiloTexto: size, then bold, then
// colour.
pdf::EstiloTexto estilo(double tamano, bool negrita = false, const QColor &color = QColor(Qt::black)) {
    return {tamano, negrita, color};
}

// The label and the value get the same size-10 style and weight. The label sits in a Celda::parte
// cell aligned left, and the value in a Celda::natural cell.
Elemento lineaPdf(const QString &etiqueta, const QString &valor, bool negrita = false) {
    return Elemento::fila({Celda::parte(Elemento::texto(etiqueta, estilo(10, negrita)).alineado(Alineacion::izquierda)),
                           Celda::natural(Elemento::texto(valor, estilo(10, negrita)))});
}

// The frame has a 2-point border, radius 8 and 8 of margin on each side. Its label sits above the
// number at size 24 in bold.
Elemento cajaNumero(const QString &numero) {
    pdf::Marco m;
    m.borde = 2;
    m.radio = 8;
    m.margenH = m.margenV = 8;
    return Elemento::caja(Elemento::columna({Elemento::texto(QStringLiteral("Número Ganador:"), estilo(10)),
                                             Elemento::texto(numero, estilo(24, true))}),
                          m);
}

// The one `divisor` value is copied into the column twice, once above "Ganancia" and once above
// "Saldo en caja". Those two lines are the bold ones.
Elemento cajaMontos(const DatosCierreSorteo &d) {
    pdf::Marco m;
    m.borde = 0.5;
    m.colorBorde = QColor(0xBD, 0xBD, 0xBD);
    m.radio = 4;
    m.margenH = m.margenV = 8;
    m.anchoCompleto = true;
    const Elemento divisor = Elemento::regla(0.5, QColor(0xBD, 0xBD, 0xBD), 8);
    return Elemento::caja(Elemento::columna({lineaPdf(QStringLiteral("Monto Vendido:"), monto(d.montoVendido)),
                                             Elemento::espacio(4),
                                             lineaPdf(QStringLiteral("Monto a Pagar:"), monto(d.montoPremios)),
                                             divisor, lineaPdf(QStringLiteral("Ganancia:"), monto(d.ganancia), true),
                                             divisor,
                                             lineaPdf(QStringLiteral("Saldo en caja:"), monto(d.saldoCaja), true)}),
                          m);
}

// The list is spliced into the document's column with `<<`. Its trailing 8-point space separates
// the address from "N°".
QList<Elemento> cabecera(const DatosCierreSorteo &d) {
    return {Elemento::texto(d.puntoVentaNombre, estilo(12, true)),
            Elemento::texto(QStringLiteral("Código: ") + d.puntoVentaCodigo, estilo(10)),
            Elemento::texto(d.puntoVentaDireccion, estilo(9)), Elemento::espacio(8)};
}

}  // namespace

// An empty function, such as one made from nullptr, makes ahora() fall back to the system clock on
// its next call.
void fijarReloj(std::function<QDateTime()> reloj) { relojActual() = std::move(reloj); }

// Emptiness is checked on every call, so a clock set or cleared with fijarReloj takes effect
// immediately.
QDateTime ahora() { return relojActual() ? relojActual()() : QDateTime::currentDateTime(); }

// Example: 1234.5 gives "L1234.50" and -3 gives "L-3.00".
QString monto(double valor) { return QStringLiteral("L") + QString::number(valor, 'f', 2); }

// Each part is inserted without padding. Draw 7 on day 5 of month 3 gives "CIERRE-7-53" followed
// by the year's digits.
QString codigoCierre(qint64 sorteoId, const QDate &fecha) {
    return QStringLiteral("CIERRE-%1-%2%3%4").arg(sorteoId).arg(fecha.day()).arg(fecha.month()).arg(fecha.year());
}

// The moment is in milliseconds, so two reprints of the same record made at different instants get
// different codes.
QString codigoReimpresion(qint64 registroId, const QDateTime &momento) {
    return QStringLiteral("REIMP-%1-%2").arg(registroId).arg(momento.toMSecsSinceEpoch());
}

// "N°" is the last four digits of the moment in milliseconds: …1234567 gives "4567", and …1230042
// gives "42" with no leading zeros. "Fecha" comes from the form, but "Hora" comes from `momento`.
// The winning number goes through dosDigitos, while the extra number is printed as typed. The
// barcode encodes codigoCierre of the form's draw id and date.
QByteArray documentoCierreSorteo(const DatosCierreSorteo &d, const FormularioCierre &f, const QDateTime &momento) {
    QList<Elemento> col;
    col << Elemento::texto(QStringLiteral("CIERRE DE SORTEO"), estilo(16, true)) << Elemento::espacio(8)
        << Elemento::regla() << cabecera(d)
        << Elemento::texto(QStringLiteral("N°: ") + QString::number(momento.toMSecsSinceEpoch() % 10000), estilo(11))
        << Elemento::texto(QStringLiteral("Fecha: ") + f.fecha.toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(" Hora: ") + momento.toString(QStringLiteral("HH:mm")),
                           estilo(10))
        << Elemento::espacio(8)
        << cajaNumero(dosDigitos(f.numeroGanador) + QStringLiteral(" + ") + f.numeroExtra) << Elemento::espacio(12)
        << cajaMontos(d) << Elemento::espacio(8)
        << Elemento::texto(QStringLiteral("Conserve este documento"), estilo(8)) << Elemento::espacio(8)
        << Elemento::codigoBarras128(codigoCierre(f.sorteo.id, f.fecha), 25);
    // The whole document is one column laid out on the closing page format and returned as PDF
    // bytes.
    return pdf::generarPdf(pdf::paginaCierre80x150(), Elemento::columna(col));
}

// This reprint differs from a new closing in several ways. "N°" is the stored record id, the
// original date comes from fechaSorteo and the hour from fechaRegistro. A grey line gives the
// reprint moment, and two red marks label it as a copy. A missing extra number prints as an empty
// string after " + ".
QByteArray documentoCierreReimpresion(const DatosCierreSorteo &d, const SorteoRealizado &s, const QDateTime &momento) {
    const QColor rojo(0xD3, 0x2F, 0x2F);
    QList<Elemento> col;
    col << Elemento::texto(QStringLiteral("CIERRE DE SORTEO"), estilo(16, true))
        << Elemento::texto(QStringLiteral("*** REIMPRESIÓN ***"), estilo(10, true, rojo)) << Elemento::espacio(8)
        << Elemento::regla() << cabecera(d)
        << Elemento::texto(QStringLiteral("N°: ") + QString::number(s.id), estilo(11))
        << Elemento::texto(QStringLiteral("Fecha original: ") + s.fechaSorteo.toString(QStringLiteral("dd/MM/yyyy")),
                           estilo(10))
        << Elemento::texto(QStringLiteral("Hora registro: ") + s.fechaRegistro.toString(QStringLiteral("HH:mm")),
                           estilo(10))
        << Elemento::texto(QStringLiteral("Reimpreso: ") + momento.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                           estilo(9, false, QColor(0x75, 0x75, 0x75)))
        << Elemento::espacio(8)
        << cajaNumero(dosDigitos(s.numeroGanador) + QStringLiteral(" + ") + s.numeroExtra.value_or(QString()))
        << Elemento::espacio(12) << cajaMontos(d) << Elemento::espacio(8)
        << Elemento::texto(QStringLiteral("Documento reimpreso - Conserve el original"), estilo(8, false, rojo))
        << Elemento::espacio(8) << Elemento::codigoBarras128(codigoReimpresion(s.id, momento), 25);
    return pdf::generarPdf(pdf::paginaCierre80x150(), Elemento::columna(col));
}

// The number is used as typed, without dosDigitos, so "5" stays "5" in the job name.
QString trabajoCierre(const FormularioCierre &f) {
    return QStringLiteral("Cierre_Sorteo_") + f.sorteo.nombre + QStringLiteral("_") + f.numeroGanador;
}

// The middle part is whatever SorteoRealizado::titulo() returns, followed by the stored winning
// number.
QString trabajoReimpresion(const SorteoRealizado &s) {
    return QStringLiteral("Cierre_Reimp_") + s.titulo() + QStringLiteral("_") + s.numeroGanador;
}

}  // namespace cierre

namespace {

// Plain text keeps names and addresses from the data from being read as rich text. A style sheet
// is set only when one is given.
QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &css = {}) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!css.isEmpty())
        l->setStyleSheet(css);
    return l;
}

// The line colour comes from the style sheet's `color`, which a QFrame line uses for drawing.
QFrame *divisor(QWidget *padre) {
    auto *f = new QFrame(padre);
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return f;
}

// A row: the label at the left, the value at the right, both in one style.
QWidget *linea(QWidget *padre, const QString &etiquetaTexto, const QString &valor, bool negrita = false,
               const char *color = "#212121") {
    // The value label's object name is the label text, so a finder can reach it, for example
    // findChild<QLabel*>("Ganancia:"). The stretch between the two labels pushes the value to the
    // right edge.
    auto *w = new QWidget(padre);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 2, 0, 2);
    // Example: bold with "#2E7D32" gives "color: #2E7D32; font-weight: bold;". When not bold, the
    // second argument is empty and only the colour is set.
    const QString css = QStringLiteral("color: %1; %2").arg(QLatin1String(color),
                                                            negrita ? QStringLiteral("font-weight: bold;") : QString());
    auto *e = new QLabel(etiquetaTexto, w);
    e->setTextFormat(Qt::PlainText);
    e->setStyleSheet(css);
    auto *v = new QLabel(valor, w);
    v->setTextFormat(Qt::PlainText);
    v->setStyleSheet(css);
    v->setObjectName(etiquetaTexto);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fila->addWidget(e);
    fila->addStretch();
    fila->addWidget(v);
    return w;
}

}  // namespace

CierreSorteoDialog::CierreSorteoDialog(DatosCierreSorteo d, QString sorteo, QString numeroGanador,
                                       QString numeroExtra, QDate fecha, bool esReimpresion, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CierreSorteoDialog"));
    const QString titulo = esReimpresion ? QStringLiteral("Reimprimir Cierre") : QStringLiteral("Cierre de Sorteo");
    setWindowTitle(titulo);
    // Without a parent, a width of 1000 is assumed, which gives the 450 width. A 400-pixel window
    // gives 400 × 0.9 = 360.
    const int anchoPantalla = parent ? parent->window()->width() : 1000;
    setFixedWidth(anchoPantalla > 600 ? 450 : static_cast<int>(anchoPantalla * 0.9));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 18);
    col->setSpacing(12);

    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(this);
    icono->setPixmap(iconos::pixmap(QStringLiteral("reporte"), 28, QColor(0x38, 0x8E, 0x3C)));
    auto *t = new QLabel(titulo, this);
    t->setTextFormat(Qt::PlainText);
    t->setObjectName(QStringLiteral("tituloDialogo"));
    t->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    auto *x = new QToolButton(this);
    x->setIcon(iconos::icono(QStringLiteral("anular")));
    x->setAccessibleName(QStringLiteral("Cerrar ventana"));
    x->setToolTip(QStringLiteral("Cerrar ventana"));
    x->setAutoRaise(true);
    // The close icon rejects, just as "Cerrar" does.
    connect(x, &QToolButton::clicked, this, &QDialog::reject);
    cab->addWidget(icono);
    cab->addWidget(t, 1);
    cab->addWidget(x);
    col->addLayout(cab);

    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaCierre"));
    caja->setStyleSheet(QStringLiteral("#cajaCierre { border: 1px solid #BDBDBD; border-radius: 8px; }"));
    auto *cc = new QVBoxLayout(caja);
    cc->setContentsMargins(14, 12, 14, 12);
    cc->setSpacing(4);
    cc->addWidget(etiqueta(d.puntoVentaNombre, caja, QStringLiteral("font-weight: bold; font-size: 12pt;")));
    cc->addWidget(etiqueta(QStringLiteral("Código: ") + d.puntoVentaCodigo, caja));
    cc->addWidget(etiqueta(d.puntoVentaDireccion, caja, QStringLiteral("color: #616161;")));
    cc->addWidget(divisor(caja));
    cc->addWidget(etiqueta(QStringLiteral("Sorteo: ") + sorteo, caja));
    // The date is the one passed in, but the hour is read from cierre::ahora() once, at
    // construction, so a fixed clock makes this text predictable.
    cc->addWidget(etiqueta(fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                               + cierre::ahora().toString(QStringLiteral("HH:mm")),
                           caja, QStringLiteral("color: #616161;")));
    auto *numero = new QFrame(caja);
    numero->setObjectName(QStringLiteral("cajaNumero"));
    numero->setStyleSheet(QStringLiteral("#cajaNumero { background: #FFF8E1; border: 1px solid #FFB300; "
                                         "border-radius: 8px; }"));
    auto *nc = new QVBoxLayout(numero);
    nc->addWidget(etiqueta(QStringLiteral("Número Ganador:"), numero, QStringLiteral("color: #795548;")));
    // The numbers are shown exactly as the caller passes them; no two-digit formatting happens
    // here.
    auto *n = etiqueta(numeroGanador + QStringLiteral(" + ") + numeroExtra, numero,
                       QStringLiteral("color: #FF8F00; font-size: 24pt; font-weight: bold;"));
    n->setObjectName(QStringLiteral("numeroCierre"));
    nc->addWidget(n);
    cc->addWidget(numero);
    cc->addWidget(linea(caja, QStringLiteral("Monto Vendido:"), cierre::monto(d.montoVendido)));
    cc->addWidget(divisor(caja));
    cc->addWidget(linea(caja, QStringLiteral("Monto a Pagar:"), cierre::monto(d.montoPremios)));
    cc->addWidget(divisor(caja));
    cc->addWidget(linea(caja, QStringLiteral("Ganancia:"), cierre::monto(d.ganancia), true, "#2E7D32"));
    cc->addWidget(divisor(caja));
    cc->addWidget(linea(caja, QStringLiteral("Saldo en caja:"), cierre::monto(d.saldoCaja), true, "#1565C0"));
    auto *totales = new QFrame(caja);
    totales->setObjectName(QStringLiteral("totalesCierre"));
    totales->setStyleSheet(QStringLiteral("#totalesCierre { background: #E3F2FD; border-radius: 6px; }"));
    auto *tc = new QVBoxLayout(totales);
    tc->addWidget(etiqueta(QStringLiteral("%1 boletos • %2 números").arg(d.totalBoletos).arg(d.totalNumeros), totales));
    // The suffix gives "1 ganador", "0 ganadores" and "3 ganadores".
    auto *g = etiqueta(QString::number(d.totalGanadores) + QStringLiteral(" ganador")
                           + (d.totalGanadores == 1 ? QString() : QStringLiteral("es")),
                       totales);
    g->setObjectName(QStringLiteral("ganadoresCierre"));
    tc->addWidget(g);
    cc->addWidget(totales);
    col->addWidget(caja);

    auto *botones = new QHBoxLayout;
    cerrar_ = botonDialogo(this, QStringLiteral("Cerrar"));
    imprimir_ = botonDialogo(this, QStringLiteral("Imprimir"), "#388E3C", iconos::icono(QStringLiteral("imprimir"), Qt::white));
    connect(cerrar_, &QPushButton::clicked, this, &QDialog::reject);
    // "Imprimir" only accepts the dialog; the printing is left to whoever checks for Accepted.
    connect(imprimir_, &QPushButton::clicked, this, &QDialog::accept);
    botones->addWidget(cerrar_, 1);
    botones->addWidget(imprimir_, 1);
    col->addLayout(botones);
}
