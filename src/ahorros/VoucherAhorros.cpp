/*
 * Turns one DatosVoucher into three renderings of the same savings history: raw receipt-printer
 * bytes, a roll-page PDF, and an on-screen widget inside a preview dialog. All three read a
 * record's period and amount through the same helpers, so a record with a bad date or amount
 * raises in any of them. mostrarPreviewVoucher drives the flow: it stamps the time, shows the
 * preview and, on acceptance, restamps the time and calls imprimirVoucher. imprimirVoucher picks a
 * printer and sends the PDF or the raw bytes. Failures become a message on the screen if it still
 * exists.
 */
#include "ahorros/VoucherAhorros.h"
#include "platform/Reloj.h"

#include "ahorros/AhorroRegistros.h"
#include "ahorros/PiezasAhorro.h"
#include "platform/DocumentoPdf.h"
#include "platform/ImpresionCruda.h"
#include "platform/ImpresionPdf.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Pantalla.h"
#include "ventas/GeneradorEscPos.h"
#include "ventas/SeleccionImpresora.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/TextoLiteral.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using servidor::Falla;
using servidor::Json;

namespace ahorros {

namespace {

const QString kTitulo = QStringLiteral("HISTORIAL DE AHORROS");
const QString kPie = QStringLiteral("Este documento es solo informativo");

// Two decimal places after "L" with no thousands separator.
QString dinero(std::int64_t centavos) { return QStringLiteral("L") + QString::number(montos::deCentavos(centavos), 'f', 2); }

double montoDe(const Json &r) { return lector::decimalDeTextoRequerido(lector::objeto(r), "monto_ahorro"); }

// Only the first ten characters are parsed as an ISO date, so a value with a time part still
// reads. The result keeps day and month only, and unreadable text raises a platform failure that
// quotes the whole value.
QString fechaCorta(const Json &r, const char *clave) {
    const QString t = valorTexto(r, clave);
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        throw Falla::plataforma(QStringLiteral("FormatException: fecha no válida: \"%1\"").arg(t));
    return d.toString(QStringLiteral("dd/MM"));
}

QString textoFecha(const DatosVoucher &d) { return QStringLiteral("Fecha: ") + d.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

QString lineaSemanal(const DatosVoucher &d) {
    return QStringLiteral("Ahorro semanal: L") + QString::number(d.ahorroSemanal, 'f', 2);
}

}  // namespace

QString periodoVoucher(const Json &r) { return fechaCorta(r, "fecha_inicio") + QLatin1Char('-') + fechaCorta(r, "fecha_fin"); }

QString lineaVoucher(DatosVoucher::Forma forma, int posicion, const Json &r) {
    // Fixed widths keep the receipt columns aligned. The position is padded to 2 and the amount to
    // 7. Independent records give the period 16 characters; weekly ones give "S" plus the week 4
    // and the period 13. The period is 11 characters ("dd/MM-dd/MM"), so both forms line up.
    // Justifying only pads and never cuts, so a longer value shifts the later columns.
    const QString pos = QString::number(posicion).rightJustified(2);
    const QString monto = dinero(montos::aCentavos(montoDe(r))).rightJustified(7);
    if (forma == DatosVoucher::Forma::independiente)
        return pos + QLatin1Char(' ') + periodoVoucher(r).leftJustified(16) + QLatin1Char(' ') + monto;
    const QString semana = (QStringLiteral("S") + valorTexto(r, "semana")).leftJustified(4);
    return pos + QLatin1Char(' ') + semana + QLatin1Char(' ') + periodoVoucher(r).leftJustified(13) + QLatin1Char(' ') + monto;
}

std::int64_t totalVoucher(const Json &registros) {
    // Amounts are added as integer cents, so the total is an exact integer sum of the per-record
    // values.
    std::int64_t total = 0;
    for (const Json &r : lector::lista(registros))
        total += montos::aCentavos(montoDe(r));
    return total;
}

QString trabajoVoucher(const DatosVoucher &d) {
    return QStringLiteral("Historial_Ahorros_") + d.vendedor + QLatin1Char('_') + QString::number(d.anio);
}

QByteArray bytesVoucher(const DatosVoucher &d) {
    // The total and every line are built before the generator starts, so a bad record raises
    // before any printer bytes exist.
    const std::int64_t total = totalVoucher(d.registros);
    QStringList lineas;
    int i = 0;
    // Positions count from 1, following the records' order in the list.
    for (const Json &r : d.registros)
        lineas << lineaVoucher(d.forma, ++i, r);
    // The two header strings differ only in spacing, matching the period widths that lineaVoucher
    // uses for each form.
    const QString cabecera = d.forma == DatosVoucher::Forma::independiente ? QStringLiteral("#  Período          Monto")
                                                                           : QStringLiteral("#  Período         Monto");
    // The bytes run in this order: title, vendor, year, print time, column header, one centred
    // line per record, the total, the weekly amount and the footer, then a paper cut.
    GeneradorEscPos g;
    g.texto(kTitulo, estiloTitulo).separador().avance(1);
    g.texto(d.vendedor.toUpper(), estiloNegrita)
        .texto(QStringLiteral("Año: ") + QString::number(d.anio), estiloCentrado)
        .texto(textoFecha(d), estiloCentrado);
    g.avance(1).separador().avance(1);
    g.texto(cabecera, estiloNegrita).separador();
    for (const QString &l : lineas)
        g.texto(l, estiloCentrado);
    g.avance(1).separador().avance(1);
    g.texto(QStringLiteral("TOTAL AHORRADO"), estiloNegrita).texto(dinero(total), estiloTitulo);
    g.separador().avance(1);
    g.texto(lineaSemanal(d), estiloCentrado).avance(1);
    g.texto(kPie, estiloCentrado).avance(2).corte();
    return g.bytes();
}

QByteArray pdfVoucher(const DatosVoucher &d) {
    using pdf::Alineacion;
    using pdf::Celda;
    using pdf::Elemento;
    auto estilo = [](double tamano, bool negrita = false, QColor color = QColor(Qt::black)) {
        return pdf::EstiloTexto{tamano, negrita, color};
    };
    const std::int64_t total = totalVoucher(d.registros);
    const QColor gris(0xBD, 0xBD, 0xBD);
    // Every row has a fixed 15-wide number cell, a shared period cell and a fixed 40-wide amount
    // cell, right-aligned and always bold. The header row bolds its first two cells too.
    auto fila = [&](const QString &a, const QString &b, const QString &c, bool cabecera) {
        return Elemento::fila({Celda::fija(15, Elemento::texto(a, estilo(7, cabecera))),
                               Celda::parte(Elemento::texto(b, estilo(7, cabecera))),
                               Celda::fija(40, Elemento::texto(c, estilo(7, true)).alineado(Alineacion::derecha))});
    };
    QList<Elemento> col;
    col << Elemento::texto(kTitulo, estilo(14, true)) << Elemento::regla(1, gris, 6) << Elemento::espacio(5)
        << Elemento::texto(d.vendedor.toUpper(), estilo(11, true))
        << Elemento::texto(QStringLiteral("Año: ") + QString::number(d.anio), estilo(9))
        << Elemento::texto(textoFecha(d), estilo(8)) << Elemento::espacio(8) << Elemento::regla(1, gris, 6)
        << Elemento::espacio(5);
    col << Elemento::espacio(4) << fila(QStringLiteral("#"), QStringLiteral("Período"), QStringLiteral("Monto"), true)
        << Elemento::espacio(4) << Elemento::regla(1, QColor(0xE0, 0xE0, 0xE0));
    int i = 0;
    // In the PDF both forms show only the period, without the week that the weekly receipt lines
    // carry.
    for (const Json &r : d.registros) {
        pdf::Marco m;
        // i is tested before it is incremented, so the first record (i = 0) gets the light fill
        // and the second gets white.
        m.relleno = i % 2 == 0 ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white);
        m.margenV = 2;
        m.anchoCompleto = true;
        ++i;
        col << Elemento::caja(fila(QString::number(i), periodoVoucher(r), dinero(montos::aCentavos(montoDe(r))), false), m)
            << Elemento::espacio(2);
    }
    // The total sits in a bordered, rounded, full-width green box.
    pdf::Marco caja;
    caja.borde = 1;
    caja.colorBorde = QColor(0xA5, 0xD6, 0xA7);
    caja.relleno = QColor(0xE8, 0xF5, 0xE9);
    caja.radio = 4;
    caja.margenH = 8;
    caja.margenV = 8;
    caja.anchoCompleto = true;
    col << Elemento::espacio(8) << Elemento::regla(1, gris, 6) << Elemento::espacio(5)
        << Elemento::caja(Elemento::fila({Celda::parte(Elemento::texto(QStringLiteral("TOTAL AHORRADO:"), estilo(10, true))),
                                          Celda::natural(Elemento::texto(dinero(total), estilo(12, true)))}),
                          caja)
        << Elemento::espacio(10) << Elemento::texto(lineaSemanal(d), estilo(7)) << Elemento::espacio(5)
        << Elemento::texto(kPie, estilo(6, false, QColor(0x75, 0x75, 0x75)));
    // The whole column is laid out on the page that paginaRollo80 returns.
    return pdf::generarPdf(pdf::paginaRollo80(), Elemento::columna(col));
}

namespace {

using literal::etiqueta;

// A gray filled frame of fixed height, used as a horizontal rule.
QFrame *regla(QWidget *padre, int grosor = 1) {
    auto *f = new QFrame(padre);
    f->setFixedHeight(grosor);
    f->setStyleSheet(QStringLiteral("background: #9E9E9E;"));
    return f;
}

// The on-screen voucher: the same content as the PDF.
QWidget *vistaVoucher(const DatosVoucher &d) {
    auto *hoja = new QFrame;
    hoja->setObjectName(QStringLiteral("hojaVoucher"));
    // The sheet has a fixed width of 300 and a white background, whatever the dialog's size.
    hoja->setFixedWidth(300);
    hoja->setStyleSheet(QStringLiteral("#hojaVoucher { background: white; } QLabel { color: black; }"));
    auto *v = new QVBoxLayout(hoja);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(4);
    auto *t = etiqueta(kTitulo, hoja, QStringLiteral("font-weight: bold; font-size: 13pt; color: #2E7D32;"));
    v->addWidget(t, 0, Qt::AlignHCenter);
    auto *corta = regla(hoja, 2);
    corta->setFixedWidth(60);
    v->addWidget(corta, 0, Qt::AlignHCenter);
    v->addWidget(etiqueta(d.vendedor.toUpper(), hoja, QStringLiteral("font-weight: bold;")), 0, Qt::AlignHCenter);
    v->addWidget(etiqueta(QStringLiteral("Año: ") + QString::number(d.anio), hoja), 0, Qt::AlignHCenter);
    v->addWidget(etiqueta(textoFecha(d), hoja), 0, Qt::AlignHCenter);
    v->addWidget(regla(hoja));
    // Each row is a styled widget added straight to the sheet's layout, with a 30-wide number
    // label, a stretching period label and an amount label at least 60 wide.
    auto fila = [&](const QString &a, const QString &b, const QString &c, bool negrita, const QString &fondo) {
        auto *w = new QWidget(hoja);
        w->setObjectName(QStringLiteral("filaVoucher"));
        w->setAttribute(Qt::WA_StyledBackground);
        w->setStyleSheet(QStringLiteral("#filaVoucher { background: %1; }").arg(fondo));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(2, 3, 2, 3);
        const QString css = negrita ? QStringLiteral("font-weight: bold;") : QString();
        auto *la = etiqueta(a, w, css);
        la->setFixedWidth(30);
        h->addWidget(la);
        h->addWidget(etiqueta(b, w, css), 1);
        auto *lc = etiqueta(c, w, QStringLiteral("font-weight: bold;"));
        // Only data rows name their amount label "montoVoucher"; the header row's amount label is
        // left unnamed.
        lc->setObjectName(negrita ? QString() : QStringLiteral("montoVoucher"));
        lc->setMinimumWidth(60);
        lc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(lc);
        v->addWidget(w);
    };
    fila(QStringLiteral("#"), QStringLiteral("Período"), QStringLiteral("Monto"), true, QStringLiteral("transparent"));
    v->addWidget(regla(hoja));
    int i = 0;
    for (const Json &r : d.registros) {
        // The fill alternates starting with "#EEEEEE" on the first record, as the PDF starts with
        // its light fill.
        const QString fondo = i % 2 == 0 ? QStringLiteral("#EEEEEE") : QStringLiteral("white");
        ++i;
        fila(QString::number(i), periodoVoucher(r), dinero(montos::aCentavos(montoDe(r))), false, fondo);
    }
    v->addWidget(regla(hoja, 2));
    auto *caja = new QFrame(hoja);
    caja->setObjectName(QStringLiteral("totalVoucher"));
    caja->setStyleSheet(QStringLiteral("#totalVoucher { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 4px; }"));
    auto *hc = new QHBoxLayout(caja);
    hc->addWidget(etiqueta(QStringLiteral("TOTAL AHORRADO:"), caja, QStringLiteral("font-weight: bold;")), 1);
    auto *total = etiqueta(dinero(totalVoucher(d.registros)), caja, QStringLiteral("font-weight: bold;"));
    // The total label is named so it can be found by object name; its text comes from the same
    // cent sum as the PDF's.
    total->setObjectName(QStringLiteral("totalAhorrado"));
    hc->addWidget(total);
    v->addWidget(caja);
    v->addWidget(etiqueta(lineaSemanal(d), hoja));
    v->addWidget(etiqueta(kPie, hoja, QStringLiteral("font-size: 8pt; color: #757575;")), 0, Qt::AlignHCenter);
    return hoja;
}

}  // namespace

QDialog *crearPreviewVoucher(QWidget *padre, const DatosVoucher &d) {
    // The dialog is parented to padre and returned unshown. The close button and Cancelar reject
    // it; only Imprimir accepts it.
    auto *dlg = new QDialog(padre);
    dlg->setObjectName(QStringLiteral("previewVoucher"));
    dlg->setWindowTitle(QStringLiteral("Preview - Historial de Ahorros"));
    dlg->resize(400, 600);
    auto *col = new QVBoxLayout(dlg);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *cab = new QWidget(dlg);
    cab->setObjectName(QStringLiteral("cabeceraPreview"));
    cab->setAttribute(Qt::WA_StyledBackground);
    cab->setStyleSheet(QStringLiteral("#cabeceraPreview { background: #1565C0; } #cabeceraPreview QLabel { color: white; font-weight: bold; }"));
    auto *h = new QHBoxLayout(cab);
    h->setContentsMargins(16, 8, 8, 8);
    h->addWidget(new QLabel(QStringLiteral("Preview - Historial de Ahorros"), cab), 1);
    auto *cerrar = new QToolButton(cab);
    cerrar->setIcon(iconos::icono(QStringLiteral("cerrar"), Qt::white));
    cerrar->setAccessibleName(QStringLiteral("Cerrar"));
    cerrar->setToolTip(QStringLiteral("Cerrar"));
    cerrar->setAutoRaise(true);
    QObject::connect(cerrar, &QToolButton::clicked, dlg, &QDialog::reject);
    h->addWidget(cerrar);
    col->addWidget(cab);

    auto *scroll = new QScrollArea(dlg);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #EEEEEE; border: none; }"));
    // fondo is created without a parent; setWidget hands it to the scroll area.
    auto *fondo = new QWidget;
    auto *fv = new QVBoxLayout(fondo);
    fv->addWidget(vistaVoucher(d), 0, Qt::AlignHCenter | Qt::AlignTop);
    // The stretch keeps the sheet at the top when the dialog is taller than the voucher.
    fv->addStretch();
    scroll->setWidget(fondo);
    col->addWidget(scroll, 1);

    auto *pie = new QHBoxLayout;
    pie->setContentsMargins(16, 10, 16, 12);
    pie->addStretch();
    auto *cancelar = botonDialogo(dlg, QStringLiteral("Cancelar"));
    QObject::connect(cancelar, &QPushButton::clicked, dlg, &QDialog::reject);
    auto *imprimir = botonDialogo(dlg, QStringLiteral("Imprimir"), "#1976D2", iconos::icono(QStringLiteral("imprimir"), Qt::white));
    QObject::connect(imprimir, &QPushButton::clicked, dlg, &QDialog::accept);
    pie->addWidget(cancelar);
    pie->addWidget(imprimir);
    col->addLayout(pie);
    return dlg;
}

QCoro::Task<VoucherImpreso> imprimirVoucher(QWidget *padre, DatosVoucher d) {
    // If padre is destroyed while a printer is being chosen, guardia.data() passes null to the PDF
    // service.
    QPointer<QWidget> guardia(padre);
    // Independent vouchers select their printer with porNombreTermicaOPos; weekly ones use
    // porNombre.
    const ReglaPdf regla = d.forma == DatosVoucher::Forma::independiente ? ReglaPdf::porNombreTermicaOPos : ReglaPdf::porNombre;
    const ImpresoraRecibo impresora = co_await seleccionarImpresoraRecibo(regla);
    if (impresora.esPdf) {
        const QByteArray documento = pdfVoucher(d);
        // A PDF printer gets the PDF document under the job name from trabajoVoucher.
        co_await ServicioImpresionPdf::actual()->imprimir(guardia.data(), documento, trabajoVoucher(d));
        co_return VoucherImpreso::pdf;
    }
    const QByteArray bytes = bytesVoucher(d);
    // Any other printer gets the raw bytes by name, and a false result from enviar becomes a Falla
    // with a fixed message.
    if (!co_await ServicioImpresionCruda::actual()->enviar(impresora.nombre, bytes, trabajoVoucher(d)))
        throw Falla::mensaje(QStringLiteral("Fallo al imprimir"));
    co_return VoucherImpreso::recibo;
}

QCoro::Task<> mostrarPreviewVoucher(Pantalla *pantalla, DatosVoucher d) {
    // With no records, no preview opens and no message is shown.
    if (d.registros.empty())
        co_return;
    QPointer<Pantalla> self(pantalla);
    QString falla;
    try {
        // The preview shows the time it was opened.
        d.fecha = reloj::ahora();
        QDialog *vista = crearPreviewVoucher(pantalla, d);
        // A rejected preview, or a screen destroyed while it was open, ends the flow without a
        // message.
        if (co_await mostrarDialogo(vista) != QDialog::Accepted || !self)
            co_return;
        // The time is stamped again, so the printed voucher carries the moment of printing rather
        // than when the preview opened.
        d.fecha = reloj::ahora();
        const VoucherImpreso r = co_await imprimirVoucher(pantalla, d);
        if (self)
            self->mostrarExito(r == VoucherImpreso::recibo ? QStringLiteral("Voucher impreso correctamente")
                                                           : QStringLiteral("Voucher generado correctamente"));
        co_return;
    } catch (const std::exception &e) {
        // Failures while building the preview (bad record dates or amounts), choosing the printer
        // or printing all end up as one text here.
        falla = QStringLiteral("Error al imprimir: ") + servidor::textoDe(e);
    }
    // The text is logged even when the screen is gone; the message bar is used only if it still
    // exists.
    trazaConsola(falla);
    if (self)
        self->mostrarError(falla);
}

}  // namespace ahorros
