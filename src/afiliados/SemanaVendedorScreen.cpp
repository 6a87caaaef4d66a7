/*
 * Shows one member's payroll week. On first show it loads the draw schedules, and the whole
 * schedule too when a period's edge draw is missing from the daily list. It then loads his sales
 * and the held draws, turns them into rows and totals with filasSemana and totalesSemana, and
 * builds a table. A stacked widget switches between a spinner, an empty notice and the scrolled
 * content. The pay summary card is rebuilt from scratch each time the loan payments or the active
 * loan arrive, and a generation counter drops replies to older requests. The export copies the
 * week and its rows, then asks for the loan payments again while the workbook is built.
 */
#include "afiliados/SemanaVendedorScreen.h"
#include "platform/Reloj.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/DetallePlanilla.h"
#include "afiliados/PlanillaDataSource.h"
#include "afiliados/PlanillasSemanalesScreen.h"
#include "platform/GuardarExcel.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/Montos.h"
#include "registros/PeriodoPlanilla.h"
#include "servidor/DataSource.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using servidor::Json;

namespace afiliados {

// The screen is created without a parent, so whoever receives the pointer must give it one or
// delete it.
Pantalla *semanaVendedorScreen(const SemanaVendedor &semana) { return new DetalleVendedorSemanalScreen(semana); }

namespace {

// Pixel widths of the seven columns (Jorn., Hora, Num, Venta, Premio, Faltó, Pagó). celda and
// _construirTabla index into this array, and the table's minimum width is summed from it, so a new
// column needs a width here.
const int anchos[] = {80, 64, 64, 120, 120, 120, 120};

const QString ojo = QStringLiteral("ojo");
const QString ojoTachado = QStringLiteral("ojo-tachado");
// A stroke path drawn by iconos::pixmapDeTrazo for the export button.
const QString descarga = QStringLiteral("M12 4v11 M7 10l5 5l5-5 M5 20h14");

// Turns a yyyy-MM-dd day into the given format; a string that does not parse comes back unchanged
// rather than empty.
QString diaCorto(const QString &iso, const char *formato) {
    const QDate d = QDate::fromString(iso, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QLatin1String(formato)) : iso;
}

// Columns 3 and up hold amounts and are right-aligned; the rest are left-aligned. Plain text keeps
// names and numbers from being read as rich text.
QLabel *celda(QWidget *padre, int columna, const QString &texto, const QString &estilo = {}) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFixedWidth(anchos[columna]);
    l->setAlignment((columna >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

// An amount of a draw row: coloured above 0, "L0.00" in grey otherwise.
QLabel *celdaMonto(QWidget *padre, int columna, double monto, const char *color, bool negrita = false) {
    // The test is in cents, so zero and negative amounts alike show as a grey "L0.00" rather than
    // their own value.
    if (montos::aCentavos(monto) <= 0)
        return celda(padre, columna, QStringLiteral("L0.00"), QStringLiteral("color: #9E9E9E;"));
    return celda(padre, columna, formatCurrency(monto),
                 QStringLiteral("color: %1;%2").arg(QLatin1String(color), negrita ? QStringLiteral(" font-weight: bold;")
                                                                                  : QString()));
}

// The object name scopes the stylesheet, so the background and bottom border apply to the row
// frame and do not cascade onto its labels.
QFrame *filaTabla(QWidget *padre, const QString &fondo) {
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("filaSemana"));
    f->setStyleSheet(QStringLiteral("#filaSemana { background: %1; border-bottom: 1px solid #E0E0E0; }").arg(fondo));
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(8, 6, 8, 6);
    h->setSpacing(8);
    return f;
}

}  // namespace

// The stack pages must stay in this order (0 spinner, 1 "No hay datos", 2 scroll area), because
// _mostrar selects them by index.
DetalleVendedorSemanalScreen::DetalleVendedorSemanalScreen(SemanaVendedor semana, QWidget *parent)
    : Pantalla(parent), semana_(std::move(semana)) {
    setObjectName(QStringLiteral("DetalleVendedorSemanalScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(semana_.nombre + QStringLiteral("\nSemana: ") +
                                          diaCorto(semana_.fechaInicio, "dd/MM") + QStringLiteral(" - ") +
                                          diaCorto(semana_.fechaFin, "dd/MM/yyyy"),
                                      this);
    // alternar_ has to exist before the _mostrar call at the end of the constructor, which sets
    // its icon and tooltip.
    alternar_ = barra->agregarAccion(QString(), QStringLiteral("Ocultar resumen"));
    alternar_->setIconSize(QSize(22, 22));
    connect(alternar_, &QToolButton::clicked, this, [this] { _alternarResumen(); });
    auto *exportar = barra->agregarAccion(QString(), QStringLiteral("Exportar a Excel"));
    exportar->setIcon(QIcon(iconos::pixmapDeTrazo(descarga, 22, Qt::white)));
    exportar->setIconSize(QSize(22, 22));
    connect(exportar, &QToolButton::clicked, this, [this] { exportarAExcel(); });
    col->addWidget(barra);

    estados_ = new QStackedWidget(this);
    auto *cargando = new QWidget(estados_);
    auto *lc = new QVBoxLayout(cargando);
    lc->addStretch();
    lc->addWidget(new Progreso(cargando), 0, Qt::AlignCenter);
    lc->addStretch();
    estados_->addWidget(cargando);
    auto *vacio = new QLabel(QStringLiteral("No hay datos"), estados_);
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setStyleSheet(QStringLiteral("color: #757575; font-size: 13pt;"));
    estados_->addWidget(vacio);
    auto *scroll = new QScrollArea(estados_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lienzo = new QWidget(scroll);
    contenido_ = new QVBoxLayout(lienzo);
    contenido_->setContentsMargins(16, 16, 16, 16);
    contenido_->setSpacing(16);
    // This stretch stays last: the table is inserted at index 0 and the summary card just before
    // the stretch, so both stay packed at the top.
    contenido_->addStretch();
    scroll->setWidget(lienzo);
    estados_->addWidget(scroll);
    col->addWidget(estados_, 1);
    // Nothing has loaded yet and esperando_ is false, so this first shows the "No hay datos" page
    // until loading begins on first show.
    _mostrar();
}

// The load task is started without being awaited; it runs on its own and drives the page through
// _fijarEsperando.
void DetalleVendedorSemanalScreen::alMostrarPrimeraVez() { cargarDetalleVendedor(); }

void DetalleVendedorSemanalScreen::_fijarEsperando(bool si) {
    esperando_ = si;
    _mostrar();
}

// The eye icon and tooltip follow resumen_. The page is the spinner while waiting, otherwise the
// empty notice or the table depending on filas_. The card is visible only when the summary is on
// and totals exist.
void DetalleVendedorSemanalScreen::_mostrar() {
    alternar_->setIcon(iconos::icono(resumen_ ? ojoTachado : ojo, Qt::white));
    const QString texto = resumen_ ? QStringLiteral("Ocultar resumen") : QStringLiteral("Mostrar resumen");
    alternar_->setToolTip(texto);
    alternar_->setAccessibleName(texto);
    if (esperando_)
        estados_->setCurrentIndex(0);
    else
        estados_->setCurrentIndex(filas_.isEmpty() ? 1 : 2);
    if (resumenCard_)
        resumenCard_->setVisible(resumen_ && totales_.has_value());
}

QCoro::Task<> DetalleVendedorSemanalScreen::cargarDetalleVendedor() {
    // The screen can be destroyed while a request is pending, so self is checked after every
    // co_await; once it is null, no member may be touched.
    QPointer<DetalleVendedorSemanalScreen> self(this);
    _fijarEsperando(true);
    // Stays false on any error, so the previous table and totals are left as they were and no
    // summary is requested.
    bool cargado = false;
    try {
        const auto horarios = co_await DataSource::listarHorariosSorteo();
        if (!self)
            co_return;
        // A period may start or end on a draw the daily list leaves out (a
        // suspended one); the whole schedule places it.
        const auto fuera = [&horarios](std::optional<qint64> id) {
            // True only when an id is given and the daily list does not hold it (indiceDeSorteo is
            // negative); a missing id never needs the whole schedule.
            return id && planilla::indiceDeSorteo(horarios.datos, *id) < 0;
        };
        DataSource::HorariosPeriodo completos;
        // The whole schedule is fetched only when the daily list succeeded and at least one edge
        // id is outside it; otherwise completos keeps its default and is passed on as is.
        if (horarios.exito() && (fuera(semana_.sorteoInicialId) || fuera(semana_.sorteoFinalId))) {
            completos = co_await DataSource::horariosDelPeriodo();
            if (!self)
                co_return;
        }
        // The daily list's failure is reported first, then the whole schedule's; in either case no
        // rows are built.
        if (!horarios.exito()) {
            mostrarError(QStringLiteral("Error al cargar horarios"));
        } else if (!completos.error.isEmpty()) {
            mostrarError(completos.error);
        } else {
            // A failed sales reply does not stop the load: an empty sales list is passed instead,
            // so every row shows zero sales.
            const auto ventas = co_await DataSource::listarVentasPorVendedor(semana_.vendedorId, semana_.fechaInicio,
                                                                            semana_.fechaFin);
            if (!self)
                co_return;
            const Json realizados =
                co_await DataSource::obtenerSorteosRealizadosSemana(semana_.fechaInicio, semana_.fechaFin);
            if (!self)
                co_return;
            // filasSemana and sorteosRealizadosDe raise on an edge id that cannot be placed or on
            // a malformed held-draws reply; those errors land in the catch below.
            const QList<FilaSorteoSemana> filas = filasSemana(
                horarios.datos, QDate::fromString(semana_.fechaInicio, QStringLiteral("yyyy-MM-dd")),
                QDate::fromString(semana_.fechaFin, QStringLiteral("yyyy-MM-dd")), semana_.sorteoInicialId,
                semana_.sorteoFinalId, ventas.exito() ? ventas.datos : QList<VentaVendedorAfiliado>(),
                sorteosRealizadosDe(realizados), completos.horarios);
            filas_ = filas;
            // The totals are always taken from the same rows just stored, so the table and its
            // totals row agree.
            totales_ = totalesSemana(filas_);
            cargado = true;
        }
    } catch (const std::exception &e) {
        // The exception may surface after the screen is gone, so self is checked before showing
        // anything.
        if (!self)
            co_return;
        const QString texto = servidor::textoDe(e);
        trazaConsola(QStringLiteral("Error detallado: ") + texto);
        mostrarError(QStringLiteral("Error: ") + texto);
    }
    // The summary figures are requested here only when the summary is on; otherwise they wait
    // until _alternarResumen turns it on.
    if (cargado) {
        _construirTabla();
        if (resumen_)
            _pedirCifrasResumen();
    }
    // Reached on success and on error alike, so the spinner always goes away unless the screen was
    // destroyed.
    _fijarEsperando(false);
}

void DetalleVendedorSemanalScreen::_construirTabla() {
    // Removes the previous table so a reload does not stack a second one; on the first build the
    // pointer is null and the delete does nothing.
    delete tabla_;
    tabla_ = new QWidget;
    tabla_->setObjectName(QStringLiteral("tablaSemana"));
    auto *t = new QVBoxLayout(tabla_);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(0);
    auto *cab = filaTabla(tabla_, QStringLiteral("#ECEFF1"));
    const QStringList titulos = {QStringLiteral("Jorn."), QStringLiteral("Hora"),   QStringLiteral("Num"),
                                 QStringLiteral("Venta"), QStringLiteral("Premio"), QStringLiteral("Faltó"),
                                 QStringLiteral("Pagó")};
    // The seven titles line up with the seven widths in anchos, which celda indexes by c.
    for (int c = 0; c < titulos.size(); ++c)
        cab->layout()->addWidget(celda(cab, c, titulos[c], QStringLiteral("font-weight: bold;")));
    // The cast holds because filaTabla always installs a QHBoxLayout.
    static_cast<QHBoxLayout *>(cab->layout())->addStretch();
    t->addWidget(cab);
    for (const FilaSorteoSemana &f : filas_) {
        // A row with sales above zero cents gets a white background; rows with none are greyed.
        auto *fila = filaTabla(tabla_, montos::aCentavos(f.venta) > 0 ? QStringLiteral("white") : QStringLiteral("#F5F5F5"));
        auto *h = static_cast<QHBoxLayout *>(fila->layout());
        h->addWidget(celda(fila, 0, QString::number(f.jornada)));
        h->addWidget(celda(fila, 1, f.hora));
        auto *numero = new QWidget(fila);
        numero->setFixedWidth(anchos[2]);
        auto *hn = new QHBoxLayout(numero);
        hn->setContentsMargins(0, 0, 0, 0);
        // A "-" number marks a draw without a winning number and is drawn as a grey tag instead of
        // a blue one.
        const bool sinNumero = f.numero == QStringLiteral("-");
        auto *tag = new QLabel(f.numero, numero);
        tag->setTextFormat(Qt::PlainText);
        tag->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 1px 6px;")
                               .arg(sinNumero ? QStringLiteral("#E0E0E0") : QStringLiteral("#1565C0"),
                                    sinNumero ? QStringLiteral("#616161") : QStringLiteral("white")));
        hn->addWidget(tag);
        hn->addStretch();
        h->addWidget(numero);
        h->addWidget(celdaMonto(fila, 3, f.venta, "#2E7D32", true));
        h->addWidget(celdaMonto(fila, 4, f.premio, "#EF6C00"));
        h->addWidget(celdaMonto(fila, 5, f.falto, "#C62828"));
        h->addWidget(celdaMonto(fila, 6, f.pago, "#1565C0"));
        h->addStretch();
        t->addWidget(fila);
    }
    if (totales_) {
        auto *tot = filaTabla(tabla_, QStringLiteral("#FFE082"));
        auto *h = static_cast<QHBoxLayout *>(tot->layout());
        const QString negrita = QStringLiteral("font-weight: bold;");
        h->addWidget(celda(tot, 0, QStringLiteral("TOTALES"), negrita));
        h->addWidget(celda(tot, 1, QString()));
        h->addWidget(celda(tot, 2, QString()));
        h->addWidget(celda(tot, 3, formatCurrency(totales_->venta), negrita));
        h->addWidget(celda(tot, 4, formatCurrency(totales_->premio), negrita));
        h->addWidget(celda(tot, 5, formatCurrency(totales_->falto), negrita));
        h->addWidget(celda(tot, 6, formatCurrency(totales_->pago), negrita));
        h->addStretch();
        t->addWidget(tot);
    }
    // 8+8 row margins plus 7 gaps of 8 between the seven cells and the stretch, plus the widths:
    // 16 + 56 + 688 = 760 pixels.
    int ancho = 16 + 8 * 7;
    for (int a : anchos)
        ancho += a;
    tabla_->setMinimumWidth(ancho);
    // The table is created without a parent; inserting it at index 0 reparents it onto the scroll
    // area's canvas, above the card and the stretch.
    contenido_->insertWidget(0, tabla_);
}

void DetalleVendedorSemanalScreen::_alternarResumen() {
    resumen_ = !resumen_;
    // Each time the summary is turned on, the loan figures are requested afresh, but only once
    // totals exist; turning it off only hides the card.
    if (resumen_ && totales_)
        _pedirCifrasResumen();
    _mostrar();
}

void DetalleVendedorSemanalScreen::_pedirCifrasResumen() {
    // Bumping the generation makes any reply to an earlier request drop itself. Clearing the
    // figures makes the card show a spinner until the new replies land.
    const quint64 g = ++generacion_;
    abonos_.reset();
    abonosFalla_.clear();
    prestamo_.reset();
    _buildResumenPagoCard();
    // Both requests start without being awaited; each one rebuilds the card when its reply
    // arrives, so the card is built up to three times.
    _obtenerTotalAbonosPrestamos(g);
    _cargarPrestamo(g);
}

QCoro::Task<> DetalleVendedorSemanalScreen::_obtenerTotalAbonosPrestamos(quint64 generacion) {
    QPointer<DetalleVendedorSemanalScreen> self(this);
    const Json r = co_await DataSource::obtenerPagosPrestamoSemanaVendedor(semana_.vendedorId, semana_.fechaInicio,
                                                                          semana_.fechaFin);
    // A newer _pedirCifrasResumen has bumped generacion_, so this reply is stale and must not
    // overwrite the newer one.
    if (!self || generacion != generacion_)
        co_return;
    const LecturaAbonos l = leerAbonos(r);
    // On failure abonos_ stays empty and the failure text is stored, so the card shows that text
    // in place of the pay.
    if (l.total) {
        abonos_ = *l.total;
    } else {
        trazaConsola(QStringLiteral("Error obteniendo abonos préstamos: ") + l.error);
        abonosFalla_ = textoFallaAbonos(l.error);
    }
    _buildResumenPagoCard();
}

QCoro::Task<> DetalleVendedorSemanalScreen::_cargarPrestamo(quint64 generacion) {
    QPointer<DetalleVendedorSemanalScreen> self(this);
    std::optional<PrestamoActivo> prestamo;
    try {
        const Json lista = co_await DataSource::listarPrestamosPorVendedor(semana_.vendedorId);
        if (!self)
            co_return;
        if (auto activo = primerPrestamoActivo(lista)) {
            const Json pagos =
                co_await DataSource::obtenerPagosPrestamoSemana(activo->first, semana_.fechaInicio, semana_.fechaFin);
            if (!self)
                co_return;
            // A failed payments reply counts as 0 paid this week rather than an error; the loan is
            // still shown.
            activo->second.abonadoSemana = servidor::exito(pagos) ? ahorro::_toDouble(pagos, "total") : 0;
            prestamo = activo->second;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        trazaConsola(QStringLiteral("Error cargando préstamo: ") + servidor::textoDe(e));
    }
    // Checked after the catch too, so a stale request that failed cannot clear the loan a newer
    // request already set.
    if (generacion != generacion_)
        co_return;
    prestamo_ = prestamo;
    _buildResumenPagoCard();
}

void DetalleVendedorSemanalScreen::_buildResumenRow(QVBoxLayout *col, const QString &etiqueta, const QString &valor,
                                                    const char *color, bool isBold, bool isLarge) {
    auto *fila = new QHBoxLayout;
    const QString estilo = QStringLiteral("%1%2").arg(isBold ? QStringLiteral("font-weight: bold;") : QString(),
                                                     isLarge ? QStringLiteral(" font-size: 14pt;") : QString());
    // The labels take the parent of the layout they join.
    auto *e = new QLabel(etiqueta);
    e->setStyleSheet(estilo);
    fila->addWidget(e, 1);
    auto *v = new QLabel(valor);
    // Naming the value label after the row's text lets it be found with findChild by that text.
    v->setObjectName(etiqueta);
    v->setStyleSheet(estilo + (color ? QStringLiteral(" color: %1;").arg(QLatin1String(color)) : QString()));
    fila->addWidget(v);
    col->addLayout(fila);
}

void DetalleVendedorSemanalScreen::_buildResumenPagoCard() {
    // Without totals there is nothing to compute the pay from, so no card is built.
    if (!totales_)
        return;
    // The card is always rebuilt whole rather than patched, so each reply only has to set its
    // member and call this method.
    delete resumenCard_;
    resumenCard_ = new QFrame;
    resumenCard_->setObjectName(QStringLiteral("resumenPago"));
    resumenCard_->setMaximumWidth(560);
    resumenCard_->setStyleSheet(
        QStringLiteral("#resumenPago { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *col = new QVBoxLayout(resumenCard_);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(6);
    auto separador = [&] {
        auto *s = new QFrame(resumenCard_);
        s->setFrameShape(QFrame::HLine);
        s->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        col->addWidget(s);
    };

    auto *cab = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("RESUMEN DE PAGO"), resumenCard_);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    cab->addWidget(titulo);
    if (semana_.esCoordinador) {
        auto *tag = new QLabel(QStringLiteral("COORDINADOR"), resumenCard_);
        tag->setStyleSheet(QStringLiteral("background: #6A1B9A; color: white; border-radius: 4px; padding: 1px 6px;"
                                          " font-size: 8pt; font-weight: bold;"));
        cab->addWidget(tag);
    }
    cab->addStretch();
    auto *nombreVendedor = new QLabel(semana_.nombre, resumenCard_);
    nombreVendedor->setTextFormat(Qt::PlainText);
    cab->addWidget(nombreVendedor);
    col->addLayout(cab);
    separador();

    const TotalesSemana &t = *totales_;
    // While the loan payments are unknown, 0 is passed, but the available pay computed from it is
    // shown only once abonos_ is set.
    const PagoSemana p = pagoSemana(semana_, t, abonos_.value_or(0));
    const auto dinero = &formatCurrency;
    // p.conSalario marks a coordinator with a salary, which is what lets
    // *semana_.salarioCoordinador be read here and for the income total.
    if (p.conSalario)
        _buildResumenRow(col, QStringLiteral("Salario Base Semanal"), dinero(*semana_.salarioCoordinador), "#6A1B9A",
                         true);
    if (p.muestraComision)
        _buildResumenRow(col, QStringLiteral("Comisión (%1%)").arg(porcentaje(semana_.porcentajeComision)),
                         dinero(p.comision), "#2E7D32");
    if (montos::aCentavos(t.pago) > 0)
        _buildResumenRow(col, QStringLiteral("Abono"), dinero(t.pago), "#1565C0");
    _buildResumenRow(col, QStringLiteral("Pendiente Real"), dinero(p.pendienteReal), "#EF6C00", true);
    _buildResumenRow(col, QStringLiteral("Pendiente"), dinero(t.falto), "#EF6C00");
    if (montos::aCentavos(semana_.ahorro) > 0)
        _buildResumenRow(col, QStringLiteral("Ahorro"), dinero(semana_.ahorro), "#E65100");
    if (abonos_ && montos::aCentavos(*abonos_) > 0)
        _buildResumenRow(col, QStringLiteral("Abono Préstamo"), dinero(*abonos_), "#1565C0");
    separador();
    // Summed in cents to avoid float drift, e.g. 1500.10 + 200.20 → 150010 + 20020 = 170030 cents
    // → 1700.30.
    if (p.conSalario)
        _buildResumenRow(col, QStringLiteral("Total Ingresos"),
                         dinero(montos::deCentavos(montos::aCentavos(*semana_.salarioCoordinador) +
                                                   montos::aCentavos(p.comision))),
                         "#2E7D32", true);
    const QString etiquetaPago = semana_.esCoordinador ? QStringLiteral("Pago Total Disponible")
                                                       : QStringLiteral("Pago Disponible");
    if (abonos_) {
        // Blue when the pay is zero or above, red when it is negative.
        _buildResumenRow(col, etiquetaPago, dinero(p.disponible), montos::aCentavos(p.disponible) >= 0 ? "#1565C0" : "#C62828",
                         true, true);
    } else {
        // Without the loan payments the pay is unknown: no figure.
        auto *fila = new QHBoxLayout;
        auto *e = new QLabel(etiquetaPago, resumenCard_);
        e->setTextFormat(Qt::PlainText);
        e->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
        fila->addWidget(e, 1);
        // An empty failure text means the reply is still pending, so a spinner is shown; otherwise
        // the failure text takes the figure's place.
        if (abonosFalla_.isEmpty()) {
            fila->addWidget(new Progreso(resumenCard_, QColor(0x15, 0x65, 0xC0), 18));
        } else {
            auto *falla = new QLabel(abonosFalla_, resumenCard_);
            falla->setTextFormat(Qt::PlainText);
            falla->setObjectName(QStringLiteral("fallaAbonos"));
            falla->setWordWrap(true);
            falla->setStyleSheet(QStringLiteral("color: #C62828;"));
            fila->addWidget(falla, 2);
        }
        col->addLayout(fila);
    }
    _buildSeccionPrestamo(col);
    // The card goes just before the trailing stretch, which puts it below the table.
    contenido_->insertWidget(contenido_->count() - 1, resumenCard_);
    resumenCard_->setVisible(resumen_);
}

void DetalleVendedorSemanalScreen::_buildSeccionPrestamo(QVBoxLayout *col) {
    // The loan section is added only when an active loan was found and its reply belongs to the
    // current generation.
    if (!prestamo_)
        return;
    auto *caja = new QFrame(resumenCard_);
    caja->setObjectName(QStringLiteral("prestamoActivo"));
    caja->setStyleSheet(QStringLiteral("#prestamoActivo { background: #FFF8E1; border: 1px solid #FFE082; border-radius: 8px; }"));
    auto *c = new QVBoxLayout(caja);
    auto *cab = new QHBoxLayout;
    auto *icono = new QLabel(caja);
    icono->setPixmap(iconos::pixmap(QStringLiteral("dinero"), 18, QColor(0xEF, 0x6C, 0x00)));
    cab->addWidget(icono);
    auto *titulo = new QLabel(QStringLiteral("PRÉSTAMO ACTIVO"), caja);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cab->addWidget(titulo, 1);
    c->addLayout(cab);
    _buildResumenRow(c, QStringLiteral("Préstamo Total"), formatCurrency(prestamo_->montoTotal), nullptr);
    _buildResumenRow(c, QStringLiteral("Abonado Esta Semana"), formatCurrency(prestamo_->abonadoSemana),
                     "#2E7D32", true);
    _buildResumenRow(c, QStringLiteral("Saldo Pendiente"), formatCurrency(prestamo_->saldoPendiente),
                     "#EF6C00", true);
    col->addSpacing(6);
    col->addWidget(caja);
}

QCoro::Task<> DetalleVendedorSemanalScreen::exportarAExcel() {
    QPointer<DetalleVendedorSemanalScreen> self(this);
    // Each notice goes through the guarded pointer, so messages that arrive after the screen
    // closes are dropped.
    excel::Avisos avisos{
        .esperando = [self](bool si) { if (self) self->_fijarEsperando(si); },
        .aviso = [self](const QString &t, int ms) { if (self) self->mostrarInfo(t, ms); },
        .error = [self](const QString &t) { if (self) self->mostrarError(t); },
        .exito = [self](const QString &t, int ms) { if (self) self->mostrarExito(t, ms); },
        .exitoConAccion =
            [self](const QString &t, const QString &accion, std::function<void()> alUsar) {
                if (self && self->navegador())
                    self->navegador()->mensajes()->mostrarConAccion(t, BarraMensajes::Exito, accion, std::move(alUsar));
            },
    };
    excel::Opciones opciones;
    opciones.titulo = QStringLiteral("Guardar reporte de vendedor");
    opciones.nombrePropuesto = nombreLibroSemana(semana_.nombre, reloj::ahora());
    opciones.nombreHoja = QStringLiteral("Detalle Vendedor");
    // The export is offered only when there are rows and totals.
    opciones.hayDatos = [this] { return !filas_.isEmpty() && totales_.has_value(); };
    // The week and rows are copied into the builder, so the workbook does not depend on the screen
    // still existing while it is written.
    const SemanaVendedor s = semana_;
    const QList<FilaSorteoSemana> filas = filas_;
    auto construir = [s, filas](xlsx::Libro &libro, xlsx::Hoja *hoja) -> QCoro::Task<void> {
        // The pay cannot be written without the loan payments.
        const double abonos =
            abonosDe(co_await DataSource::obtenerPagosPrestamoSemanaVendedor(s.vendedorId, s.fechaInicio, s.fechaFin));
        llenarLibroSemana(libro, *hoja, s, filas, abonos);
    };
    co_await excel::guardarExcel(QPointer<QWidget>(this), std::move(avisos), std::move(opciones), std::move(construir));
}

}  // namespace afiliados
