/*
 * Screen for sales reports over a date range, optionally for one vendor. The constructor builds
 * three cards: filters, a four-figure financial summary and per-vendor detail; _disponer arranges
 * the date and figure grids by window width. Vendors load when the screen is first shown, and the
 * generate button awaits the data source. A counter bumped on each filter change lets a generation
 * drop an answer whose filters moved while it waited. Any filter change hides the shown report,
 * and PDF export uses the last report with the dates it was asked for. Every coroutine checks a
 * QPointer and cerrada_ after each await before touching the screen.
 */
#include "reportes/ReportesScreen.h"

#include "platform/ImpresionPdf.h"
#include "platform/Reloj.h"
#include "registros/LectorJson.h"
#include "reportes/DataSourceReportes.h"
#include "reportes/ReporteVentasPdf.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Columna.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using servidor::Json;

namespace reportes {

// Sets the edited end and drags the other one along so desde never passes hasta. With desde on day
// 10 and hasta on day 12, picking day 15 for desde moves hasta to day 15 too. Picking day 8 for
// hasta moves desde back to day 8.
std::pair<QDateTime, QDateTime> arrastrarFechas(QDateTime desde, QDateTime hasta, bool esDesde, const QDateTime &elegida) {
    if (esDesde) {
        desde = elegida;
        if (hasta < desde)
            hasta = desde;
    } else {
        hasta = elegida;
        if (desde > hasta)
            desde = hasta;
    }
    return {desde, hasta};
}

}  // namespace reportes

namespace {

// The card's body layout is handed back through cuerpo, so callers add their content below the
// bold plain-text title.
QFrame *tarjeta(const QString &titulo, QVBoxLayout *&cuerpo, QWidget *padre) {
    auto *f = tarjetaBlanca(padre, QStringLiteral("tarjetaReporte"));
    cuerpo = new QVBoxLayout(f);
    cuerpo->setContentsMargins(16, 16, 16, 16);
    cuerpo->setSpacing(12);
    auto *t = new QLabel(titulo, f);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #263238;"));
    cuerpo->addWidget(t);
    return f;
}

// Shows only the date part; the time of day is dropped.
QString fechaCampo(const QDateTime &d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

ReportesScreen::ReportesScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("ReportesScreen"));
    // Coroutines resuming after the screen was closed read this flag and stop.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    // Both ends start at the current moment, so the first report covers today.
    desde_ = hasta_ = reloj::ahora();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Reportes de Ventas"), this));
    QScrollArea *scroll = nullptr;
    // columnaDesplazable hands back the scroll area through scroll. The cast below needs the
    // column's layout to be a QVBoxLayout.
    columna_ = columnaDesplazable(1400, scroll);
    col->addWidget(scroll, 1);
    auto *v = static_cast<QVBoxLayout *>(columna_->layout());

    // Filters.
    QVBoxLayout *cf = nullptr;
    v->addWidget(tarjeta(QStringLiteral("Filtros de Reporte"), cf, columna_));
    // Left empty here; _disponer places the two date fields according to the width.
    rejillaFechas_ = new QGridLayout;
    rejillaFechas_->setSpacing(12);
    // Builds a labelled calendar button and stores it through boton. esDesde is captured so a
    // click opens the picker for that end of the range.
    auto campoFecha = [this](const QString &etiqueta, QPushButton *&boton, bool esDesde) {
        auto *marco = new QWidget(columna_);
        auto *vv = new QVBoxLayout(marco);
        vv->setContentsMargins(0, 0, 0, 0);
        vv->setSpacing(3);
        auto *et = new QLabel(etiqueta, marco);
        et->setTextFormat(Qt::PlainText);
        et->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
        vv->addWidget(et);
        boton = new QPushButton(iconos::icono(QStringLiteral("calendario"), QColor(0x15, 0x65, 0xC0)), QString(), marco);
        boton->setAccessibleName(etiqueta);
        boton->setMinimumHeight(40);
        boton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: 1px solid #BDBDBD;"
                                            " border-radius: 6px; background: white; }"));
        connect(boton, &QPushButton::clicked, this, [this, esDesde] { _seleccionarFecha(esDesde); });
        vv->addWidget(boton);
        return marco;
    };
    marcoDesde_ = campoFecha(QStringLiteral("Desde"), fechaDesde_, true);
    marcoHasta_ = campoFecha(QStringLiteral("Hasta"), fechaHasta_, false);
    cf->addLayout(rejillaFechas_);

    auto *etVendedor = new QLabel(QStringLiteral("Filtrar por vendedor"), columna_);
    etVendedor->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    cf->addWidget(etVendedor);
    vendedor_combo_ = new QComboBox(columna_);
    vendedor_combo_->setAccessibleName(QStringLiteral("Filtrar por vendedor"));
    vendedor_combo_->setPlaceholderText(QStringLiteral("Todos los vendedores"));
    vendedor_combo_->setMinimumHeight(38);
    // Index 0 always means all vendors, so vendor i of vendedores_ sits at combo index i + 1.
    vendedor_combo_->addItem(QStringLiteral("Todos los vendedores"));
    etVendedor->setBuddy(vendedor_combo_);
    connect(vendedor_combo_, &QComboBox::activated, this, [this](int i) {
        // Index 0, or any index past the list, clears the vendor filter. Index 2 picks
        // vendedores_[1]. A choice also invalidates the shown report.
        vendedor_ = i <= 0 || i > vendedores_.size() ? std::nullopt : std::optional(vendedores_[i - 1].id);
        _filtrosCambiados();
    });
    cf->addWidget(vendedor_combo_);

    auto *botones = new QHBoxLayout;
    generar_ = new QPushButton(QStringLiteral("Generar Reporte"), columna_);
    generar_->setAccessibleName(QStringLiteral("Generar Reporte"));
    generar_->setMinimumHeight(44);
    generar_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold;"
                                           " border-radius: 8px; } QPushButton:disabled { background: #90A4AE; }"));
    // A layout inside the button lets the spinner sit over its left edge while a report is
    // generating.
    auto *hg = new QHBoxLayout(generar_);
    hg->setContentsMargins(16, 0, 0, 0);
    progreso_ = new Progreso(generar_, Qt::white, 18);
    hg->addWidget(progreso_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    progreso_->hide();
    connect(generar_, &QPushButton::clicked, this, [this] { _generarReporte(); });
    botones->addWidget(generar_, 1);
    pdf_ = new QPushButton(iconos::icono(QStringLiteral("imprimir"), Qt::white), QStringLiteral("PDF"), columna_);
    pdf_->setAccessibleName(QStringLiteral("PDF"));
    pdf_->setMinimumHeight(44);
    pdf_->setStyleSheet(QStringLiteral("QPushButton { background: #C62828; color: white; font-weight: bold;"
                                       " border-radius: 8px; padding: 0 16px; }"));
    connect(pdf_, &QPushButton::clicked, this, [this] { _exportarPDF(); });
    botones->addWidget(pdf_);
    cf->addLayout(botones);

    // Summary.
    QVBoxLayout *cr = nullptr;
    // The four captions must keep the order of the figures that _actualizar writes into valores_.
    resumen_ = tarjeta(QStringLiteral("Resumen Financiero"), cr, columna_);
    rejillaCifras_ = new QGridLayout;
    rejillaCifras_->setSpacing(12);
    const QList<QPair<QString, QString>> cifras = {{QStringLiteral("Total Vendido"), QStringLiteral("#2E7D32")},
                                                   {QStringLiteral("Premios Pagados"), QStringLiteral("#C62828")},
                                                   {QStringLiteral("Premios Pendientes"), QStringLiteral("#EF6C00")},
                                                   {QStringLiteral("Ganancia Neta"), QStringLiteral("#1565C0")}};
    for (const auto &[caption, color] : cifras) {
        auto *c = new QFrame(resumen_);
        c->setObjectName(QStringLiteral("cifra"));
        c->setStyleSheet(QStringLiteral("#cifra { border: 1px solid %1; border-radius: 8px; }").arg(color));
        auto *vc = new QVBoxLayout(c);
        auto *t = new QLabel(caption, c);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(QStringLiteral("color: #546E7A;"));
        auto *val = new QLabel(c);
        val->setObjectName(QStringLiteral("valorCifra"));
        val->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: %1;").arg(color));
        vc->addWidget(t);
        vc->addWidget(val);
        // cifras_ and valores_ run in parallel, one entry per caption.
        cifras_.append(c);
        valores_.append(val);
    }
    cr->addLayout(rejillaCifras_);
    v->addWidget(resumen_);

    // Vendors.
    QVBoxLayout *cd = nullptr;
    detalle_ = tarjeta(QStringLiteral("Detalle de Ventas"), cd, columna_);
    filasDetalle_ = new QVBoxLayout;
    filasDetalle_->setSpacing(0);
    cd->addLayout(filasDetalle_);
    v->addWidget(detalle_);

    // dispuesta_ is still false, so this first call always lays out. _actualizar hides the cards,
    // since no report exists yet.
    _disponer();
    _actualizar();
}

// The vendor list is requested on first show rather than at construction.
void ReportesScreen::alMostrarPrimeraVez() { _cargarVendedores(); }

void ReportesScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _disponer();
}

void ReportesScreen::_disponer() {
    const bool ancha = width() > 1200;
    // Re-laying out only happens when the width crosses the 1200 px threshold, not on every
    // resize.
    if (dispuesta_ && ancha == ancha_)
        return;
    dispuesta_ = true;
    ancha_ = ancha;
    rejillaFechas_->removeWidget(marcoDesde_);
    rejillaFechas_->removeWidget(marcoHasta_);
    rejillaFechas_->addWidget(marcoDesde_, 0, 0);
    // Wide: Desde at (0,0) and Hasta at (0,1). Narrow: Hasta drops to (1,0), below Desde.
    rejillaFechas_->addWidget(marcoHasta_, ancha_ ? 0 : 1, ancha_ ? 1 : 0);
    rejillaFechas_->setColumnStretch(1, ancha_ ? 1 : 0);
    rejillaFechas_->setColumnStretch(0, 1);
    for (QWidget *c : cifras_)
        rejillaCifras_->removeWidget(c);
    for (int i = 0; i < cifras_.size(); ++i)
        rejillaCifras_->addWidget(cifras_[i], ancha_ ? 0 : i / 2, ancha_ ? i : i % 2);
    for (int c = 0; c < 4; ++c)
        rejillaCifras_->setColumnStretch(c, ancha_ || c < 2 ? 1 : 0);
}

void ReportesScreen::_actualizar() {
    fechaDesde_->setText(fechaCampo(desde_));
    fechaHasta_->setText(fechaCampo(hasta_));
    // Disabled while generating; _generarReporte also refuses to start a second request.
    generar_->setEnabled(!generando_);
    generar_->setText(generando_ ? QStringLiteral("Generando...") : QStringLiteral("Generar Reporte"));
    progreso_->setVisible(generando_);
    const bool visible = reporteVisible();
    pdf_->setVisible(visible);
    resumen_->setVisible(visible);
    detalle_->setVisible(visible);
    // Without a visible report the PDF button and both cards stay hidden, and the figure labels
    // keep whatever they showed before.
    if (!visible)
        return;
    const reportes::ReporteData &r = *reporte_;
    const double cifras[] = {r.totalVendido, r.premiosPagados, r.premiosPendientes, r.gananciaNeta};
    for (int i = 0; i < 4; ++i)
        valores_[i]->setText(reportes::montoReporte(cifras[i]));
}

void ReportesScreen::_mostrarDetalle() {
    // Empties the detail rows. Each widget is hidden at once and deleted later through the event
    // loop, while the layout item is deleted here.
    while (filasDetalle_->count()) {
        auto *item = filasDetalle_->takeAt(0);
        if (auto *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto &ventas = reporte_->ventasPorVendedor;
    // A report with no vendors shows a single centred message instead of rows.
    if (ventas.isEmpty()) {
        auto *vacio = new QLabel(QStringLiteral("No hay ventas en el período seleccionado"), detalle_);
        vacio->setObjectName(QStringLiteral("sinVentas"));
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setStyleSheet(QStringLiteral("color: #78909C; padding: 16px;"));
        filasDetalle_->addWidget(vacio);
        return;
    }
    for (const reportes::VentaVendedor &v : ventas) {
        auto *fila = new QFrame(detalle_);
        fila->setObjectName(QStringLiteral("filaVendedor"));
        fila->setStyleSheet(QStringLiteral("#filaVendedor { border-bottom: 1px solid #ECEFF1; }"));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(4, 8, 4, 8);
        auto *icono = new QLabel(fila);
        icono->setPixmap(iconos::pixmap(QStringLiteral("vendedor"), 28, QColor(0x15, 0x65, 0xC0)));
        h->addWidget(icono);
        auto *t = new QVBoxLayout;
        t->setSpacing(0);
        auto *nombre = new QLabel(v.vendedor, fila);
        nombre->setObjectName(QStringLiteral("nombreVendedor"));
        nombre->setTextFormat(Qt::PlainText);
        nombre->setStyleSheet(QStringLiteral("font-weight: 600; color: #263238;"));
        auto *boletos = new QLabel(reportes::boletosVendidos(v.totalBoletos), fila);
        boletos->setTextFormat(Qt::PlainText);
        boletos->setObjectName(QStringLiteral("boletosVendedor"));
        boletos->setStyleSheet(QStringLiteral("color: #78909C;"));
        t->addWidget(nombre);
        t->addWidget(boletos);
        h->addLayout(t, 1);
        auto *monto = new QLabel(reportes::montoReporte(v.totalVentas), fila);
        monto->setTextFormat(Qt::PlainText);
        monto->setObjectName(QStringLiteral("montoVendedor"));
        monto->setStyleSheet(QStringLiteral("font-weight: bold; color: #2E7D32;"));
        h->addWidget(monto);
        filasDetalle_->addWidget(fila);
    }
}

void ReportesScreen::_aplicarFecha(bool esDesde, const QDateTime &fecha) {
    std::tie(desde_, hasta_) = reportes::arrastrarFechas(desde_, hasta_, esDesde, fecha);
    _filtrosCambiados();
}

void ReportesScreen::_filtrosCambiados() {
    // A generation in flight compares its snapshot of this counter to detect the change. Clearing
    // visibility hides the old figures and the PDF button until a new report arrives.
    ++filtros_;
    reporteVisible_ = false;
    _actualizar();
}

QCoro::Task<> ReportesScreen::_seleccionarFecha(bool esDesde) {
    // Tracks whether the screen is destroyed while the picker is open.
    QPointer<ReportesScreen> self(this);
    const QDateTime actual = esDesde ? desde_ : hasta_;
    OpcionesFecha op;
    op.inicial = actual.date();
    op.primero = QDate(2020, 1, 1);
    // The picker can go up to tomorrow by the program's clock.
    op.ultimo = reloj::hoy().addDays(1);
    op.nombre = esDesde ? QStringLiteral("Desde") : QStringLiteral("Hasta");
    const auto elegida = co_await seleccionarFecha(this, op);
    // Dismissing the picker gives no date, and nothing changes.
    if (!self || cerrada_ || !elegida)
        co_return;
    // The chosen day is stored at midnight; reports only use its date.
    _aplicarFecha(esDesde, QDateTime(*elegida, QTime(0, 0)));
}

QCoro::Task<> ReportesScreen::_cargarVendedores() {
    QPointer<ReportesScreen> self(this);
    const Json r = co_await DataSource::obtenerVendedores();
    if (!self || cerrada_)
        co_return;
    try {
        // An unsuccessful answer leaves the previous list and the combo untouched.
        if (!lector::booleano(r, "success"))
            co_return;
        QList<reportes::Vendedor> lista;
        for (const Json &e : lector::lista(r.at("data")))
            lista.append(reportes::Vendedor::fromJson(e));
        // All entries are parsed before anything is replaced, so a parse error leaves the old list
        // and combo as they were.
        vendedores_ = std::move(lista);
        const int elegido = vendedor_combo_->currentIndex();
        vendedor_combo_->clear();
        vendedor_combo_->addItem(QStringLiteral("Todos los vendedores"));
        for (const reportes::Vendedor &v : vendedores_)
            vendedor_combo_->addItem(v.nombre, v.id);
        // Keeps the previous choice, clamped to the new length: index 5 with three vendors now
        // becomes 3. Index 0 stays at all vendors.
        vendedor_combo_->setCurrentIndex(elegido <= 0 ? 0 : std::min(elegido, int(vendedores_.size())));
    } catch (const std::exception &e) {
        // Failures are only traced; the user sees no dialog.
        trazaConsola(QStringLiteral("Error cargando vendedores: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> ReportesScreen::_generarReporte() {
    // Ignores clicks while a request is already out.
    if (generando_)
        co_return;
    QPointer<ReportesScreen> self(this);
    generando_ = true;
    _actualizar();
    // Snapshots the filter counter and both dates before awaiting, so the answer is checked
    // against, and tied to, the filters it was asked for.
    const int filtros = filtros_;
    const QDate desde = desde_.date();
    const QDate hasta = hasta_.date();
    // vendedor_ left empty requests all vendors.
    const Json r = co_await DataSource::generarReporte(reportes::fechaReporte(desde), reportes::fechaReporte(hasta), vendedor_);
    if (!self || cerrada_)
        co_return;
    if (filtros != filtros_) {
        // The user picked other filters meanwhile: these figures answer the
        // old ones, so they are dropped and the next generation asks anew.
        generando_ = false;
        _actualizar();
        co_return;
    }
    QString error;
    try {
        if (lector::booleano(r, "success")) {
            reporte_ = reportes::ReporteData::fromJson(r.at("data"));
            // The PDF prints these dates, the ones the figures answer, not whatever the fields
            // show later.
            desdeReporte_ = desde;
            hastaReporte_ = hasta;
            reporteVisible_ = true;
        } else {
            // Uses the server's error text, or a default when there is none.
            error = lector::textoO(r, "error", QStringLiteral("Error al generar reporte"));
        }
    } catch (const std::exception &e) {
        error = QStringLiteral("No se pudo generar el reporte: ") + servidor::textoDe(e);
    }
    // Reset on both success and failure, and before any dialog is awaited, so the button is
    // enabled again behind the dialog.
    generando_ = false;
    _actualizar();
    if (reporteVisible())
        _mostrarDetalle();
    if (!error.isEmpty())
        co_await _showErrorDialog(error);
}

// Shows the message as selectable plain text with a single OK that accepts the dialog. The
// coroutine finishes when the awaited dialog does.
QCoro::Task<> ReportesScreen::_showErrorDialog(QString mensaje) {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoError"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Error"), iconos::pixmap(QStringLiteral("error"), 24, QColor(0xD3, 0x2F, 0x2F)));
    auto *texto = new QLabel(mensaje, d);
    texto->setTextFormat(Qt::PlainText);
    texto->setObjectName(QStringLiteral("mensajeError"));
    texto->setWordWrap(true);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    a.cuerpo->addWidget(texto);
    auto *ok = botonDialogo(d, QStringLiteral("OK"));
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    a.botones->addWidget(ok);
    co_await mostrarDialogo(d);
}

QCoro::Task<> ReportesScreen::_exportarPDF() {
    // Nothing is exported without a visible report; the PDF button is hidden in that case anyway.
    if (!reporteVisible())
        co_return;
    QPointer<ReportesScreen> self(this);
    try {
        // Builds the bytes from the stored report and its own dates, then hands them to the
        // current print service.
        const QByteArray bytes = reportes::reporteVentasPdf(*reporte_, desdeReporte_, hastaReporte_);
        auto servicio = ServicioImpresionPdf::actual();
        co_await servicio->imprimir(this, bytes);
    } catch (const std::exception &e) {
        // Laying out or printing failed: the screen stays as it was.
        trazaConsola(QStringLiteral("❌ No se pudo imprimir el reporte: ") + servidor::textoDe(e));
    }
}
