/*
 * Shows the weekly report of one location: a combo filled once from the server's location list,
 * Desde and Hasta date buttons, and "Actualizar". _cargarReporte fetches a ResumenSemanal for the
 * selected location and rango_, keeps only the newest reply, and rebuilds the content. The content
 * is also rebuilt when the width class changes: two columns on the desktop (header, summary and
 * cash cards on the left; day cards and chart on the right) or one column otherwise. The cash card
 * records withdrawals through RetiroSaldoDialog and deletes them after a confirmation. Both writes
 * go through Escritura objects that block the stack while running and reload afterwards, and the
 * selector controls follow whether either write is in progress.
 */
#include "indicadores/ReporteSemanalScreen.h"

#include "indicadores/PiezasReportes.h"
#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Columna.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/SelectorFecha.h"
#include "widgets/TextoLiteral.h"

#include <QAreaSeries>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplineSeries>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

using piezasReportes::etiqueta;

namespace {

const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kAzul(0x15, 0x65, 0xC0);
const QColor kMorado(0x6A, 0x1B, 0x9A);
const QColor kNaranja(0xFF, 0x98, 0x00);
const QColor kRojo(0xD3, 0x2F, 0x2F);
const QColor kGris(0x75, 0x75, 0x75);

// iso gives the request format; dma gives the day shown on buttons and in the header.
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString dma(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A day text as the server writes it ("2026-12-14", maybe with a time).
QDate leerDia(const QString &texto) {
    // Tries a plain ISO day first, then a day and a time separated by a space, by turning the
    // space into 'T'. Text that fits neither gives an invalid QDate, and callers then show the raw
    // text.
    QDate d = QDate::fromString(texto, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(QString(texto).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate).date();
    return d;
}

QFrame *divisor(QWidget *padre) {
    auto *l = new QFrame(padre);
    l->setFrameShape(QFrame::HLine);
    l->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return l;
}

// A label and its amount on one line; the amount carries the row's name for tests and readers.
QWidget *filaResumen(const QString &texto, double monto, QWidget *padre, const QColor &color = {}, bool negrita = false) {
    auto *w = new QWidget(padre);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->addWidget(etiqueta(texto, w, 10), 1);
    QLabel *valor = etiqueta(piezasReportes::montoL(monto), w, 10, negrita ? QFont::Bold : QFont::DemiBold, color);
    // The value label is named after its row text so it can be found by that text.
    valor->setObjectName(texto);
    fila->addWidget(valor);
    return w;
}

QLabel *insignia(const QString &texto, double porcentaje, QWidget *padre) {
    // The badge colours come from the achievement tier of porcentaje.
    const auto c = ReporteSemanalScreen::coloresLogro(porcentaje);
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-weight: bold;")
                         .arg(c.texto.name(), c.fondo.name()));
    return l;
}

// One decimal place; for example, 87.26 gives "87.3%".
QString porcentaje(double p) { return QString::number(p, 'f', 1) + QLatin1Char('%'); }

// White card with a vertical layout already set, with 14 and 12 margins and 6 spacing; columnaDe
// relies on that layout.
QFrame *tarjeta(QWidget *padre, const QString &nombre) {
    QFrame *t = tarjetaBlanca(padre, nombre);
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);
    return t;
}

// The static_cast is valid only for frames made by tarjeta.
QVBoxLayout *columnaDe(QFrame *t) { return static_cast<QVBoxLayout *>(t->layout()); }

// A short coloured bar and its name, for the chart's own legend.
QWidget *leyenda(const QColor &color, const QString &texto, QWidget *padre) {
    auto *w = new QWidget(padre);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    auto *barra = new QFrame(w);
    barra->setFixedSize(16, 3);
    barra->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(color.name()));
    fila->addWidget(barra);
    fila->addWidget(etiqueta(texto, w, 9));
    return w;
}

// The withdrawal form: day, amount and notes. "Guardar" accepts only a
// filled amount that reads as a number above 0.
class RetiroSaldoDialog : public QDialog {
public:
    // hoy is the day shown first; primero and ultimo bound the day picker.
    RetiroSaldoDialog(const QDate &hoy, const QDate &primero, const QDate &ultimo, QWidget *padre)
        : QDialog(padre), fecha_(hoy), primero_(primero), ultimo_(ultimo) {
        setObjectName(QStringLiteral("RetiroSaldoDialog"));
        ArmazonDialogo a = armarDialogo(this, QStringLiteral("Registrar Retiro de Saldo"));
        // The label's buddy is the field, so the label's shortcut moves focus to it.
        auto campo = [&](const QString &texto, QWidget *w) {
            auto *l = new QLabel(texto, this);
            l->setTextFormat(Qt::PlainText);
            l->setBuddy(w);
            a.cuerpo->addWidget(l);
            a.cuerpo->addWidget(w);
        };
        botonFecha_ = new QPushButton(this);
        botonFecha_->setAccessibleName(QStringLiteral("Fecha del retiro"));
        botonFecha_->setIcon(iconos::icono(QStringLiteral("calendario"), kVerde));
        botonFecha_->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
        campo(QStringLiteral("Fecha del retiro"), botonFecha_);
        monto_ = new QLineEdit(this);
        monto_->setAccessibleName(QStringLiteral("Monto retirado"));
        // Only an input hint is set; no validator limits the text, so the amount is checked in
        // validar when "Guardar" is pressed.
        monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        monto_->setPlaceholderText(QStringLiteral("L 0.00"));
        campo(QStringLiteral("Monto retirado"), monto_);
        aviso_ = new QLabel(this);
        aviso_->setTextFormat(Qt::PlainText);
        aviso_->setObjectName(QStringLiteral("avisoMonto"));
        aviso_->setStyleSheet(QStringLiteral("color: %1;").arg(kRojo.name()));
        aviso_->hide();
        a.cuerpo->addWidget(aviso_);
        notas_ = new QLineEdit(this);
        notas_->setAccessibleName(QStringLiteral("Notas (opcional)"));
        campo(QStringLiteral("Notas (opcional)"), notas_);
        a.botones->addStretch(1);
        QPushButton *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
        QPushButton *guardar = botonDialogo(this, QStringLiteral("Guardar"), "#2E7D32");
        a.botones->addWidget(cancelar);
        a.botones->addWidget(guardar);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(guardar, &QPushButton::clicked, this, [this] {
            if (validar())
                accept();
        });
        connect(botonFecha_, &QPushButton::clicked, this, [this] { elegirFecha(); });
        mostrarFecha();
    }

    QDate fecha() const { return fecha_; }
    // Unreadable text gives 0. The caller reads this only after the dialog was accepted, which
    // requires validar to have passed.
    double monto() const { return montos::leerMonto(monto_->text()).value_or(0); }
    QString notas() const { return notas_->text().trimmed(); }

private:
    // Empty text gives "Ingresa el monto". Text that leerMonto cannot read, or whose aCentavos
    // value is 0 or less (such as "0" or "-5"), gives "Monto inválido".
    bool validar() {
        const QString t = monto_->text().trimmed();
        const std::optional<double> m = montos::leerMonto(t);
        QString aviso;
        if (t.isEmpty())
            aviso = QStringLiteral("Ingresa el monto");
        else if (!m || montos::aCentavos(*m) <= 0)
            aviso = QStringLiteral("Monto inválido");
        // A passing check clears and hides any earlier warning.
        aviso_->setText(aviso);
        aviso_->setVisible(!aviso.isEmpty());
        return aviso.isEmpty();
    }
    void mostrarFecha() { botonFecha_->setText(dma(fecha_)); }
    // If the picker is cancelled or the dialog is gone, the current date stays as it is.
    QCoro::Task<> elegirFecha() {
        QPointer<RetiroSaldoDialog> self(this);
        // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
        OpcionesFecha opciones{fecha_, primero_, ultimo_, QStringLiteral("Fecha del retiro"), QStringLiteral("Fecha del retiro")};
        const auto elegida = co_await seleccionarFecha(this, std::move(opciones));
        if (!self || !elegida)
            co_return;
        fecha_ = *elegida;
        mostrarFecha();
    }

    QDate fecha_, primero_, ultimo_;
    QPushButton *botonFecha_;
    QLineEdit *monto_;
    QLineEdit *notas_;
    QLabel *aviso_;
};

}  // namespace

RangoFechas ReporteSemanalScreen::rangoPorDefecto(const QDate &hoy) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. On a Wednesday (3) the range goes back 2
    // days to Monday; on a Sunday it goes back 6. It ends on the Sunday six days later.
    const QDate lunes = hoy.addDays(-(hoy.dayOfWeek() - 1));
    return {lunes, lunes.addDays(6)};
}

// Replaces one end of the range. Only if that leaves the range inverted is the other end moved to
// make a seven-day span. For example, a range from the 1st to the 7th with a new desde of the 10th
// gives the 10th to the 16th. A valid range is kept at any length.
RangoFechas ReporteSemanalScreen::ajustarRango(const RangoFechas &actual, const QDate &elegido, bool inicio) {
    RangoFechas r = actual;
    if (inicio) {
        r.desde = elegido;
        if (r.hasta < r.desde)
            r.hasta = r.desde.addDays(6);
    } else {
        r.hasta = elegido;
        if (r.hasta < r.desde)
            r.desde = r.hasta.addDays(-6);
    }
    return r;
}

QDate ReporteSemanalScreen::ultimoDiaElegible(const QDate &hoy) {
    // The later of a fixed day and the Sunday that ends the current week.
    return std::max(QDate(2030, 1, 1), rangoPorDefecto(hoy).hasta);
}

// Three tiers: 100 or more, at least 70, and below 70; for example, 69.9 falls into the last tier.
// Each tier returns a text colour and its background.
ReporteSemanalScreen::ColoresLogro ReporteSemanalScreen::coloresLogro(double p) {
    if (p >= 100)
        return {QColor(0x2E, 0x7D, 0x32), QColor(0xC8, 0xE6, 0xC9)};
    if (p >= 70)
        return {QColor(0xEF, 0x6C, 0x00), QColor(0xFF, 0xE0, 0xB2)};
    return {QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCD, 0xD2)};
}

QString ReporteSemanalScreen::tituloDia(const QString &fecha) {
    const QDate d = leerDia(fecha);
    if (!d.isValid())
        return fecha;
    static const char *const dias[] = {"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb"};
    // dayOfWeek % 7 sends Sunday (7) to 0, "Dom", and Monday (1) to "Lun". Text that is not a day
    // is returned unchanged.
    return QString::fromUtf8(dias[d.dayOfWeek() % 7]) + QLatin1Char(' ') + d.toString(QStringLiteral("dd/MM"));
}

ReporteSemanalScreen::ReporteSemanalScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("ReporteSemanalScreen"));
    rango_ = rangoPorDefecto(reloj::hoy());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BarraAplicacion *barra = piezasReportes::barraReporte(this, QStringLiteral("Reporte Semanal"), kVerde);
    col->addWidget(barra);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panelControles"));
    controles_ = new QBoxLayout(QBoxLayout::LeftToRight, panel_);
    ubicacion_ = new QComboBox(panel_);
    ubicacion_->setAccessibleName(QStringLiteral("Ubicación"));
    ubicacion_->setMinimumWidth(200);
    // activated fires only on a user's choice. The index is checked against ubicaciones_, which
    // fills the combo in the same order.
    connect(ubicacion_, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= ubicaciones_.size())
            return;
        seleccionada_ = ubicaciones_[i];
        _cargarReporte();
    });
    // Builds the Desde or Hasta button; inicio says which end of the range it picks.
    auto boton = [this](bool inicio) {
        auto *b = new QPushButton(panel_);
        b->setAccessibleName(inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta"));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, inicio] { _seleccionarFecha(inicio); });
        return b;
    };
    desde_ = boton(true);
    hasta_ = boton(false);
    flecha_ = new QLabel(QStringLiteral("→"), panel_);
    actualizar_ = piezasReportes::botonActualizar(panel_, kVerde);
    connect(actualizar_, &QPushButton::clicked, this, [this] { _cargarReporte(); });
    col->addWidget(panel_);

    pila_ = piezasReportes::pilaEstados(this, kVerde);
    col->addWidget(pila_, 1);
    // Each Escritura reruns _cargarReporte after its write.
    const auto recargar = recargaDe(this, &ReporteSemanalScreen::_cargarReporte);
    retiro_ = new Escritura(this);
    retiro_->bloquear({pila_}).recargar(recargar);
    // Withdrawals stay unavailable until a report has loaded, as _mostrarDialogRetiro checks
    // datosListos.
    retiro_->setDatosListos(false);
    eliminacion_ = new Escritura(this);
    eliminacion_->bloquear({pila_}).recargar(recargar);
    selectores_ = new Escritura(this);
    selectores_->bloquear({ubicacion_, desde_, hasta_, actualizar_});
    // selectores_ is marked ready only while neither write is in progress, so the selector
    // controls follow both writes.
    for (Escritura *e : {retiro_, eliminacion_})
        connect(e, &Escritura::enCursoCambiado, this,
                [this] { selectores_->setDatosListos(!retiro_->enCurso() && !eliminacion_->enCurso()); });
    disponerControles();
    mostrarEstado();
}

bool ReporteSemanalScreen::escritorio() const { return piezasReportes::esEscritorio(this); }

QChartView *ReporteSemanalScreen::grafica() const {
    return contenido_ ? contenido_->findChild<QChartView *>() : nullptr;
}

// Locations are loaded first; _cargarUbicaciones then loads the report for the first one.
void ReporteSemanalScreen::alMostrarPrimeraVez() { _cargarUbicaciones(); }

void ReporteSemanalScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disponerControles();
    // Existing content is rebuilt only when the width class differs from the one it was built for,
    // as recorded in escritorioConstruido_.
    if (contenido_ && escritorioConstruido_ != escritorio())
        construirContenido();
}

void ReporteSemanalScreen::disponerControles() {
    const bool ancho = escritorio();
    // The controls are reworked only when the width class changes.
    if (controlesEscritorio_ == ancho)
        return;
    controlesEscritorio_ = ancho;
    // The desktop keeps every control in one white row with "Actualizar";
    // the narrow layout stacks them on a green panel without it.
    while (controles_->count() > 0) {
        // Deleting a layout item does not delete its widget, so ubicacion_, desde_, hasta_,
        // flecha_ and actualizar_ survive and are added again below. The nested date row is
        // emptied and dropped with it.
        QLayoutItem *it = controles_->takeAt(0);
        if (it->layout())
            while (it->layout()->count() > 0)
                delete it->layout()->takeAt(0);
        delete it;
    }
    // A new date row is built on each rework, since the old one was deleted above.
    auto *fechas = new QHBoxLayout;
    fechas->addWidget(desde_, 1);
    fechas->addWidget(flecha_);
    fechas->addWidget(hasta_, 1);
    if (ancho) {
        controles_->setDirection(QBoxLayout::LeftToRight);
        controles_->setContentsMargins(24, 12, 24, 12);
        controles_->addStretch(1);
        controles_->addWidget(ubicacion_, 2);
        controles_->addLayout(fechas, 3);
        controles_->addWidget(actualizar_);
        controles_->addStretch(1);
        panel_->setStyleSheet(QStringLiteral(
            "#panelControles { background: white; border-bottom: 1px solid #E0E0E0; }"
            "#panelControles QPushButton[accessibleName=\"Desde\"], #panelControles QPushButton[accessibleName=\"Hasta\"]"
            " { background: #F5F5F5; border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px 10px; text-align: left; }"));
        flecha_->setStyleSheet(QStringLiteral("color: #757575;"));
    } else {
        controles_->setDirection(QBoxLayout::TopToBottom);
        controles_->setContentsMargins(16, 8, 16, 12);
        controles_->addWidget(ubicacion_);
        controles_->addLayout(fechas);
        panel_->setStyleSheet(QStringLiteral(
            "#panelControles { background: %1; }"
            "#panelControles QComboBox { color: white; background: transparent; border: 1px solid rgba(255,255,255,0.6);"
            " border-radius: 6px; padding: 6px; font-weight: bold; }"
            "#panelControles QComboBox QAbstractItemView { color: black; background: white; }"
            "#panelControles QPushButton { color: white; background: rgba(255,255,255,0.15);"
            " border: 1px solid rgba(255,255,255,0.5); border-radius: 6px; padding: 6px 10px; text-align: left; }")
                                  .arg(kVerde.name()));
        flecha_->setStyleSheet(QStringLiteral("color: white;"));
    }
    // In the narrow layout actualizar_ is not added back to the layout, and it is hidden here.
    actualizar_->setVisible(ancho);
    const QIcon calendario = iconos::icono(QStringLiteral("calendario"), ancho ? kVerde : QColor(Qt::white));
    desde_->setIcon(calendario);
    hasta_->setIcon(calendario);
}

void ReporteSemanalScreen::mostrarEstado() {
    // The button texts take two lines, the end's name above the day, and are refreshed on every
    // state change.
    desde_->setText(QStringLiteral("Desde\n") + dma(rango_.desde));
    hasta_->setText(QStringLiteral("Hasta\n") + dma(rango_.hasta));
    if (cargando_)
        pila_->setCurrentIndex(0);
    else if (!reporte_)
        pila_->setCurrentIndex(1);
    else
        pila_->setCurrentWidget(contenido_);
}

// Runs once, on the first showing.
QCoro::Task<> ReporteSemanalScreen::_cargarUbicaciones() {
    QPointer<ReporteSemanalScreen> self(this);
    try {
        QList<Ubicacion> lista = co_await IndicadoresDataSource::listarUbicaciones(true);
        if (!self)
            co_return;
        ubicaciones_ = std::move(lista);
    } catch (const std::exception &e) {
        // Nothing is shown: the list stays empty and the body at "Sin datos".
        trazaConsola(QStringLiteral("Error cargando ubicaciones: ") + servidor::textoDe(e));
        co_return;
    }
    // The combo is refilled from the list and the first location is selected. With an empty list
    // nothing is selected, and _cargarReporte returns at once.
    ubicacion_->clear();
    for (const Ubicacion &u : ubicaciones_)
        ubicacion_->addItem(u.nombre);
    if (!ubicaciones_.isEmpty()) {
        seleccionada_ = ubicaciones_.first();
        ubicacion_->setCurrentIndex(0);
    }
    co_await _cargarReporte();
}

QCoro::Task<> ReporteSemanalScreen::_cargarReporte() {
    // Nothing loads until a location is selected.
    if (!seleccionada_)
        co_return;
    const int carga = ++cargaActual_;
    cargando_ = true;
    // A withdrawal cannot start while the report is loading.
    retiro_->setDatosListos(false);
    mostrarEstado();
    QPointer<ReporteSemanalScreen> self(this);
    try {
        ResumenSemanal r = co_await IndicadoresDataSource::reporteSemanal(seleccionada_->id, iso(rango_.desde), iso(rango_.hasta));
        // Only the load started last is shown.
        if (!self || carga != cargaActual_)
            co_return;
        reporte_ = std::move(r);
        cargando_ = false;
        construirContenido();
        retiro_->setDatosListos(true);
    } catch (const std::exception &e) {
        if (!self || carga != cargaActual_)
            co_return;
        cargando_ = false;
        mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    mostrarEstado();
}

QCoro::Task<> ReporteSemanalScreen::_seleccionarFecha(bool inicio) {
    QPointer<ReporteSemanalScreen> self(this);
    const QString nombre = inicio ? QStringLiteral("Desde") : QStringLiteral("Hasta");
    // Bound before the wait: the names are heap strings, and the compiler
    // destroys a braced temporary inside an awaited expression twice.
    OpcionesFecha opciones{inicio ? rango_.desde : rango_.hasta, QDate(2024, 1, 1), ultimoDiaElegible(reloj::hoy()), nombre,
                           nombre};
    const auto elegida = co_await seleccionarFecha(this, std::move(opciones));
    if (!self || !elegida)
        co_return;
    // ajustarRango may move the other end too, when the range would otherwise be inverted.
    rango_ = ajustarRango(rango_, *elegida, inicio);
    mostrarEstado();
    co_await _cargarReporte();
}

// Does nothing without a report. A new content widget is built for the current width class and
// swapped into the stack.
void ReporteSemanalScreen::construirContenido() {
    if (!reporte_)
        return;
    const bool ancho = escritorio();
    // Records the width class so resizeEvent can tell when a rebuild is needed.
    escritorioConstruido_ = ancho;
    auto *nuevo = new QWidget(pila_);
    nuevo->setObjectName(QStringLiteral("contenidoSemanal"));
    auto *fuera = new QVBoxLayout(nuevo);
    fuera->setContentsMargins(0, 0, 0, 0);
    const bool sinRegistros = reporte_->registros.isEmpty();
    auto vacio = [](QWidget *padre) {
        QLabel *l = etiqueta(QStringLiteral("No hay registros en este rango de fechas"), padre, 0, QFont::Normal, kGris);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(80);
        return l;
    };
    if (ancho) {
        auto *centro = new QWidget(nuevo);
        auto *fila = new QHBoxLayout(centro);
        fila->setContentsMargins(16, 16, 16, 0);
        fila->setSpacing(16);
        QScrollArea *izquierda = nullptr;
        // The left column is capped at 320 inside a scroll area fixed at 340.
        QWidget *colIzq = columnaDesplazable(320, izquierda);
        colIzq->layout()->setContentsMargins(0, 0, 0, 16);
        izquierda->setFixedWidth(340);
        auto *li = static_cast<QVBoxLayout *>(colIzq->layout());
        li->addWidget(cabecera(colIzq, true));
        li->addWidget(tarjetaResumen(colIzq));
        li->addWidget(tarjetaSaldoCaja(colIzq));
        QScrollArea *derecha = nullptr;
        // A cap of 10000 lets the right column take the width the row gives it.
        QWidget *colDer = columnaDesplazable(10000, derecha);
        colDer->layout()->setContentsMargins(0, 0, 0, 16);
        auto *ld = static_cast<QVBoxLayout *>(colDer->layout());
        ld->setSpacing(8);
        // With no daily records, a message replaces both the day cards and the chart.
        if (sinRegistros) {
            ld->addWidget(vacio(colDer));
        } else {
            for (const RegistroDiario &r : reporte_->registros)
                ld->addWidget(tarjetaDia(r, colDer));
            ld->addWidget(graficaLineas(colDer));
        }
        fila->addWidget(izquierda);
        fila->addWidget(derecha, 1);
        // The two columns sit in a row centred at a width of up to 1100.
        fuera->addLayout(filaCentrada(centro, 1100));
    } else {
        QScrollArea *area = nullptr;
        QWidget *c = columnaDesplazable(100000, area);
        auto *l = static_cast<QVBoxLayout *>(c->layout());
        l->setSpacing(12);
        l->addWidget(cabecera(c, false));
        l->addWidget(tarjetaResumen(c));
        l->addWidget(tarjetaSaldoCaja(c));
        if (sinRegistros) {
            l->addWidget(vacio(c));
        } else {
            // The narrow layout puts the chart before the day cards; the desktop layout puts it
            // after them.
            l->addWidget(graficaLineas(c));
            for (const RegistroDiario &r : reporte_->registros)
                l->addWidget(tarjetaDia(r, c));
        }
        fuera->addWidget(area);
    }
    piezasReportes::mostrarContenido(pila_, contenido_, nuevo);
    contenido_ = nuevo;
    // Selects the new content in the stack, unless a load is running.
    mostrarEstado();
}

QWidget *ReporteSemanalScreen::cabecera(QWidget *padre, bool ancho) const {
    auto *caja = new QFrame(padre);
    caja->setObjectName(QStringLiteral("cabeceraSemanal"));
    caja->setStyleSheet(QStringLiteral("#cabeceraSemanal { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 10px; }"));
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(14, 10, 14, 10);
    const QString rango = dma(rango_.desde) + QStringLiteral(" – ") + dma(rango_.hasta);
    // The desktop shows the name and the range on two lines; the narrow layout joins them with a
    // bullet and wraps.
    if (ancho) {
        col->addWidget(etiqueta(reporte_->ubicacionNombre, caja, 12, QFont::Bold, kVerde));
        col->addWidget(etiqueta(rango, caja, 10, QFont::Normal, kVerde));
    } else {
        QLabel *l = etiqueta(reporte_->ubicacionNombre + QStringLiteral("  •  ") + rango, caja, 10, QFont::Bold, kVerde);
        l->setWordWrap(true);
        col->addWidget(l);
    }
    return caja;
}

QFrame *ReporteSemanalScreen::tarjetaResumen(QWidget *padre) const {
    const ResumenSemanal &r = *reporte_;
    QFrame *t = tarjeta(padre, QStringLiteral("tarjetaResumen"));
    QVBoxLayout *col = columnaDe(t);
    col->addWidget(etiqueta(QStringLiteral("Resumen del Período"), t, 11, QFont::Bold));
    col->addWidget(filaResumen(QStringLiteral("Venta Total"), r.ventaTotalCaja, t, kAzul));
    col->addWidget(filaResumen(QStringLiteral("Transferencia"), r.transferencia, t));
    col->addWidget(filaResumen(QStringLiteral("Efectivo Cajero"), r.efectivoCajero, t));
    // The Meta row and the Logro badge appear only when the goal is above 0.
    if (r.meta > 0) {
        col->addWidget(divisor(t));
        col->addWidget(filaResumen(QStringLiteral("Meta"), r.meta, t, kMorado));
        auto *logro = new QWidget(t);
        auto *fila = new QHBoxLayout(logro);
        fila->setContentsMargins(0, 2, 0, 2);
        fila->addWidget(etiqueta(QStringLiteral("Logro"), logro, 10), 1);
        QLabel *b = insignia(porcentaje(r.logroPorcentaje), r.logroPorcentaje, logro);
        b->setObjectName(QStringLiteral("Logro"));
        fila->addWidget(b);
        col->addWidget(logro);
    }
    col->addWidget(divisor(t));
    col->addWidget(filaResumen(QStringLiteral("Promedio Diario"), r.promedioDiario, t, {}, true));
    auto *dias = new QWidget(t);
    auto *fila = new QHBoxLayout(dias);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->addWidget(etiqueta(QStringLiteral("Días registrados"), dias, 10), 1);
    QLabel *n = etiqueta(QString::number(r.diasRegistrados), dias, 10, QFont::Bold);
    n->setObjectName(QStringLiteral("Días registrados"));
    fila->addWidget(n);
    col->addWidget(dias);
    return t;
}

// Not const, because the button is connected to this screen.
QFrame *ReporteSemanalScreen::tarjetaSaldoCaja(QWidget *padre) {
    const ResumenSemanal &r = *reporte_;
    QFrame *t = tarjeta(padre, QStringLiteral("tarjetaSaldoCaja"));
    QVBoxLayout *col = columnaDe(t);
    auto *titulo = new QHBoxLayout;
    auto *cartera = new QLabel(t);
    cartera->setPixmap(iconos::pixmap(QStringLiteral("dinero"), 22, kVerde));
    titulo->addWidget(cartera);
    titulo->addWidget(etiqueta(QStringLiteral("Saldo en Caja"), t, 11, QFont::Bold), 1);
    col->addLayout(titulo);
    auto *registrar = new QPushButton(QStringLiteral("Registrar Retiro"), t);
    registrar->setAccessibleName(QStringLiteral("Registrar Retiro"));
    registrar->setIcon(iconos::icono(QStringLiteral("abajo"), Qt::white));
    registrar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                            " padding: 8px; font-weight: bold; }")
                                 .arg(kRojo.name()));
    connect(registrar, &QPushButton::clicked, this, [this] { _mostrarDialogRetiro(); });
    col->addWidget(registrar);
    col->addWidget(divisor(t));
    col->addWidget(filaResumen(QStringLiteral("Efectivo acumulado"), r.efectivoCajero, t, kAzul));
    col->addWidget(filaResumen(QStringLiteral("Total retiros"), r.totalRetiros, t, kRojo));
    col->addWidget(divisor(t));
    auto *saldo = new QHBoxLayout;
    saldo->addWidget(etiqueta(QStringLiteral("Saldo disponible"), t, 11, QFont::DemiBold), 1);
    // The sign is judged in cents, so a tiny negative that aCentavos turns into 0 counts as
    // positive.
    const bool positivo = montos::aCentavos(r.saldoDisponible) >= 0;
    QLabel *valor = etiqueta(piezasReportes::montoL(r.saldoDisponible), t, 14, QFont::Bold,
                             positivo ? QColor(0x2E, 0x7D, 0x32) : QColor(0xD3, 0x2F, 0x2F));
    valor->setObjectName(QStringLiteral("Saldo disponible"));
    saldo->addWidget(valor);
    col->addLayout(saldo);
    // The list of recorded withdrawals appears only when there is at least one.
    if (!r.retiros.isEmpty()) {
        col->addWidget(etiqueta(QStringLiteral("Retiros registrados"), t, 8, QFont::Normal, kGris));
        for (const RetiroSaldo &x : r.retiros)
            col->addWidget(filaRetiro(x, t));
    }
    return t;
}

QWidget *ReporteSemanalScreen::filaRetiro(const RetiroSaldo &r, QWidget *padre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("filaRetiro"));
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    auto *signo = new QLabel(w);
    signo->setPixmap(iconos::pixmap(QStringLiteral("abajo"), 16, kRojo));
    fila->addWidget(signo);
    const QDate d = leerDia(r.fecha);
    // Shown as dd/MM/yy when the text reads as a day, otherwise as the raw text.
    fila->addWidget(etiqueta(d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : r.fecha, w, 9));
    // The notes take the free width, cut with an ellipsis, so the amount stays at the right.
    QLabel *notas = etiqueta(QString(), w, 9, QFont::Normal, kGris);
    notas->setObjectName(QStringLiteral("notasRetiro"));
    notas->setMinimumWidth(10);
    // With the Ignored policy, a long note does not widen the row.
    notas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The tooltip keeps the full notes that the label may cut.
    notas->setToolTip(ayudaLiteral(r.notas));
    notas->setProperty("completo", r.notas);
    fila->addWidget(notas, 1);
    QLabel *monto = etiqueta(QStringLiteral("- ") + piezasReportes::montoL(r.monto), w, 9, QFont::DemiBold, kRojo);
    monto->setObjectName(QStringLiteral("montoRetiro"));
    fila->addWidget(monto);
    auto *quitar = new QToolButton(w);
    quitar->setAutoRaise(true);
    quitar->setIcon(iconos::icono(QStringLiteral("cerrar"), kGris));
    quitar->setIconSize(QSize(14, 14));
    quitar->setAccessibleName(QStringLiteral("Eliminar retiro de ") + piezasReportes::montoL(r.monto));
    quitar->setToolTip(QStringLiteral("Eliminar retiro"));
    // r is captured by value because a reload rebuilds the content and deletes this row.
    connect(quitar, &QToolButton::clicked, this, [this, r] { _confirmarEliminarRetiro(r); });
    fila->addWidget(quitar);
    // The elided text follows the width the row gets.
    class Recorte : public QObject {
    public:
        // Parented to the label, so the filter is deleted along with it.
        explicit Recorte(QLabel *l) : QObject(l), l_(l) { l->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Resize)
                l_->setText(l_->fontMetrics().elidedText(l_->property("completo").toString(), Qt::ElideRight, l_->width()));
            // Returning false lets the label handle the resize as usual.
            return false;
        }

    private:
        QLabel *l_;
    };
    new Recorte(notas);
    return w;
}

QFrame *ReporteSemanalScreen::tarjetaDia(const RegistroDiario &r, QWidget *padre) const {
    QFrame *t = tarjeta(padre, QStringLiteral("tarjetaDia"));
    QVBoxLayout *col = columnaDe(t);
    // The checkable header opens and closes the detail below it through its toggled signal.
    auto *cabeza = new QToolButton(t);
    cabeza->setObjectName(QStringLiteral("cabezaDia"));
    cabeza->setCheckable(true);
    cabeza->setAutoRaise(true);
    cabeza->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    cabeza->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                         "QToolButton:focus { border: 1px dotted #9E9E9E; }"));
    const QString titulo = tituloDia(r.fecha);
    const QString subtitulo = QStringLiteral("Venta: ") + piezasReportes::montoL(r.ventaTotalCaja);
    cabeza->setAccessibleName(titulo);
    cabeza->setAccessibleDescription(subtitulo);
    auto *fila = new QHBoxLayout(cabeza);
    fila->setContentsMargins(4, 4, 4, 4);
    auto *textos = new QVBoxLayout;
    textos->addWidget(etiqueta(titulo, cabeza, 10, QFont::Bold));
    textos->addWidget(etiqueta(subtitulo, cabeza, 9, QFont::Normal, kAzul));
    fila->addLayout(textos, 1);
    auto *flecha = new QLabel(cabeza);
    flecha->setPixmap(iconos::pixmap(QStringLiteral("expandir"), 18, kGris));
    fila->addWidget(flecha);
    // The header takes at least the height of its inner row of texts and arrow.
    cabeza->setMinimumHeight(fila->sizeHint().height());
    col->addWidget(cabeza);

    auto *detalle = new QWidget(t);
    detalle->setObjectName(QStringLiteral("detalleDia"));
    auto *filas = new QVBoxLayout(detalle);
    filas->setContentsMargins(6, 0, 6, 4);
    auto agregar = [&](const QString &texto, double valor, const QColor &color = {}) {
        auto *w = new QWidget(detalle);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 1, 0, 1);
        h->addWidget(etiqueta(texto, w, 9, QFont::Normal, kGris), 1);
        QLabel *v = etiqueta(piezasReportes::montoL(valor), w, 9, QFont::DemiBold, color);
        v->setObjectName(texto);
        h->addWidget(v);
        filas->addWidget(w);
    };
    agregar(QStringLiteral("Transferencia"), r.transferencia);
    agregar(QStringLiteral("Efectivo Cajero"), r.efectivoCajero);
    agregar(QStringLiteral("Entregas Saldo"), r.entregasSaldo);
    // Worked out in whole cents. For example, a sale of 1500.00 and 1200.50 in cash give 29950
    // cents, shown as 299.50; 0 or more is green and below 0 is red.
    const std::int64_t balance = montos::aCentavos(r.ventaTotalCaja) - montos::aCentavos(r.efectivoCajero);
    agregar(QStringLiteral("Balance del Día"), montos::deCentavos(balance),
            balance >= 0 ? QColor(0x2E, 0x7D, 0x32) : QColor(0xD3, 0x2F, 0x2F));
    // Optional figures get a row only when the record has them.
    if (r.inventarioInicio)
        agregar(QStringLiteral("Inventario Inicio"), *r.inventarioInicio);
    if (r.inventarioFinal)
        agregar(QStringLiteral("Inventario Final"), *r.inventarioFinal);
    if (r.saldoAnterior)
        agregar(QStringLiteral("Saldo Anterior"), *r.saldoAnterior);
    // Details start closed.
    detalle->hide();
    col->addWidget(detalle);
    connect(cabeza, &QToolButton::toggled, detalle, &QWidget::setVisible);
    connect(cabeza, &QToolButton::toggled, flecha, [flecha](bool abierto) {
        flecha->setPixmap(iconos::pixmap(abierto ? QStringLiteral("contraer") : QStringLiteral("expandir"), 18, kGris));
    });
    return t;
}

QFrame *ReporteSemanalScreen::graficaLineas(QWidget *padre) const {
    const ResumenSemanal &r = *reporte_;
    QFrame *t = tarjeta(padre, QStringLiteral("tarjetaGrafica"));
    QVBoxLayout *col = columnaDe(t);
    const bool conMeta = r.meta > 0;
    // The weekly goal spread evenly over seven days; for example, 7000 gives 1000 per day.
    const double metaDiaria = r.meta / 7;

    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(etiqueta(QStringLiteral("Ventas por Día"), t, 11, QFont::Bold));
    if (conMeta) {
        QLabel *b = insignia(QStringLiteral("Logro: ") + porcentaje(r.logroPorcentaje), r.logroPorcentaje, t);
        b->setObjectName(QStringLiteral("insigniaLogro"));
        cabeza->addWidget(b);
    }
    cabeza->addStretch(1);
    cabeza->addWidget(leyenda(kAzul, QStringLiteral("Venta"), t));
    if (conMeta)
        cabeza->addWidget(leyenda(kNaranja, QStringLiteral("Meta diaria"), t));
    col->addLayout(cabeza);

    QChart *g = piezasReportes::graficaLimpia();
    const int n = int(r.registros.size());
    auto *venta = new QSplineSeries;
    venta->setName(QStringLiteral("Venta"));
    // A straight-line copy of the sales that forms the upper edge of the fill; the QAreaSeries has
    // no lower series.
    auto *bajoVenta = new QLineSeries;
    double minimo = 0, maximo = 0;
    for (int i = 0; i < n; ++i) {
        const double y = r.registros[i].ventaTotalCaja;
        venta->append(i, y);
        bajoVenta->append(i, y);
        minimo = std::min(minimo, y);
        maximo = std::max(maximo, y);
    }
    auto *area = new QAreaSeries(bajoVenta);
    area->setName(QStringLiteral("Área venta"));
    QColor relleno = kAzul;
    relleno.setAlphaF(0.08);
    area->setBrush(relleno);
    area->setPen(Qt::NoPen);
    // The area is added first and the sales line last.
    g->addSeries(area);
    QLineSeries *meta = nullptr;
    if (conMeta) {
        meta = new QLineSeries;
        meta->setName(QStringLiteral("Meta diaria"));
        for (int i = 0; i < n; ++i)
            meta->append(i, metaDiaria);
        QPen p(kNaranja, 2);
        p.setDashPattern({2.5, 2.5});  // 5 on, 5 off at width 2
        meta->setPen(p);
        meta->setPointsVisible(false);
        g->addSeries(meta);
        minimo = std::min(minimo, metaDiaria);
        maximo = std::max(maximo, metaDiaria);
    }
    QPen pv(kAzul, 2.5);
    venta->setPen(pv);
    venta->setPointsVisible(true);
    venta->setMarkerSize(6);
    g->addSeries(venta);

    auto *ejeX = new QCategoryAxis;
    piezasReportes::estilizarEje(ejeX, 10, false);
    ejeX->setStartValue(-1);
    // One record has no span of its own; half a step each side keeps its point inside.
    if (n > 1)
        ejeX->setRange(0, n - 1);
    else
        ejeX->setRange(-0.5, 0.5);
    for (int i = 0; i < n; ++i) {
        const QDate d = leerDia(r.registros[i].fecha);
        // Each label sits at the index of its record; a record without a readable day gets an
        // empty label.
        piezasReportes::etiquetar(ejeX, d.isValid() ? d.toString(QStringLiteral("dd/MM")) : QString(), i);
    }
    QCategoryAxis *ejeY = piezasReportes::ejeValores(minimo, maximo);
    g->addAxis(ejeX, Qt::AlignBottom);
    g->addAxis(ejeY, Qt::AlignLeft);
    // Every series, the fill included, shares both axes.
    for (QAbstractSeries *s : g->series()) {
        s->attachAxis(ejeX);
        s->attachAxis(ejeY);
    }
    QChartView *vista = piezasReportes::vistaGrafica(g, 220 + 28, t);

    // Hovering any series shows every series' value at that day.
    const QList<RegistroDiario> registros = r.registros;
    auto ayuda = [vista, registros, conMeta, metaDiaria](const QPointF &p, bool dentro) {
        if (!dentro || registros.isEmpty()) {
            QToolTip::hideText();
            return;
        }
        // The hovered x is rounded to the nearest record index and clamped; for example, 2.4 gives
        // 2 and -0.3 gives 0.
        const int i = std::clamp(int(std::lround(p.x())), 0, int(registros.size()) - 1);
        QString texto = piezasReportes::textoAyuda(kAzul, {QStringLiteral("Venta"), piezasReportes::montoL(registros[i].ventaTotalCaja)});
        if (conMeta)
            texto += piezasReportes::textoAyuda(kNaranja, {QStringLiteral("Meta"), piezasReportes::montoL(metaDiaria)});
        QToolTip::showText(QCursor::pos(), texto, vista);
    };
    // Only the sales and goal lines are connected; hovering the fill alone shows no tooltip.
    connect(venta, &QXYSeries::hovered, vista, ayuda);
    if (meta)
        connect(meta, &QXYSeries::hovered, vista, ayuda);
    col->addWidget(vista);
    return t;
}

void ReporteSemanalScreen::falloEscritura(const std::exception &e) {
    // The message adds the uncertain-outcome notice only when servidor::desenlaceIncierto says so.
    QString mensaje = QStringLiteral("Error: ") + servidor::textoDe(e);
    // The write may have been stored: it reloaded what the server now holds.
    if (servidor::desenlaceIncierto(e))
        mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
    mostrarError(mensaje);
}

QCoro::Task<> ReporteSemanalScreen::_mostrarDialogRetiro() {
    // The dialog opens only with a location, no withdrawal in progress, and a loaded report.
    if (!seleccionada_ || retiro_->enCurso() || !retiro_->datosListos())
        co_return;
    QPointer<ReporteSemanalScreen> self(this);
    const QDate hoy = reloj::hoy();
    // Days can be chosen from the range start up to the range end, or up to today if the range
    // ends later.
    auto *d = new RetiroSaldoDialog(hoy, rango_.desde, rango_.hasta > hoy ? hoy : rango_.hasta, this);
    QPointer<RetiroSaldoDialog> dialogo(d);
    const int resultado = co_await mostrarDialogo(d);
    // Either pointer being null, or any result other than Accepted, ends the task without writing.
    if (!self || !dialogo || resultado != QDialog::Accepted)
        co_return;
    // The values are copied out of the dialog before the next await.
    const QString fecha = iso(dialogo->fecha());
    const double monto = dialogo->monto();
    const QString notas = dialogo->notas();
    // seleccionada_ is checked again after the dialog's wait.
    if (!seleccionada_)
        co_return;
    const qint64 ubicacionId = seleccionada_->id;
    const qint64 usuarioId = user_.idusuario;
    // The write key depends on the location.
    retiro_->clave(QStringLiteral("indicadores/retiro/") + QString::number(ubicacionId));
    try {
        const auto respuesta = co_await retiro_->enviar(&IndicadoresDataSource::registrarRetiro, ubicacionId, fecha, monto,
                                                        usuarioId, notas);
        // An empty result ends the task without a message.
        if (!respuesta)
            co_return;
        const servidor::Json &resp = *respuesta;
        const auto exito = resp.find("success");
        // Only a boolean "success" that is true counts as stored, and it triggers the reload.
        // Otherwise the message is the "error" value (a string, or other value rendered as text),
        // or "Error al guardar", with the uncertain-outcome notice when the reply calls for it.
        if (exito != resp.end() && exito->is_boolean() && exito->get<bool>()) {
            co_await _cargarReporte();
            co_return;
        }
        const auto error = resp.find("error");
        QString texto;
        if (error != resp.end() && !error->is_null())
            texto = error->is_string() ? QString::fromStdString(error->get<std::string>()) : lector::textoDeValor(*error);
        mostrarError((texto.isEmpty() ? QStringLiteral("Error al guardar") : texto)
                     + (servidor::desenlaceIncierto(resp) ? QLatin1Char(' ') + servidor::avisoDesenlaceIncierto()
                                                          : QString()));
    } catch (const std::exception &e) {
        falloEscritura(e);
    }
}

// The withdrawal is taken by value, since the row that called this is deleted when the list
// reloads.
QCoro::Task<> ReporteSemanalScreen::_confirmarEliminarRetiro(RetiroSaldo retiro) {
    QPointer<ReporteSemanalScreen> self(this);
    auto *c = new ConfirmacionDialog(QStringLiteral("Eliminar retiro"),
                                     QStringLiteral("¿Eliminar retiro de L ") + formatearNumero(retiro.monto) + QLatin1Char('?'),
                                     QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    c->setObjectName(QStringLiteral("EliminarRetiro"));
    QPointer<ConfirmacionDialog> dialogo(c);
    co_await mostrarDialogo(c);
    // Only an explicit true answer goes on to delete.
    if (!self || !dialogo || dialogo->respuesta() != true)
        co_return;
    const qint64 id = retiro.id;
    // The write key depends on the withdrawal's id.
    eliminacion_->clave(QStringLiteral("indicadores/retiro/eliminar/") + QString::number(id));
    try {
        // The reply is not examined: a refusal shows in the reloaded list.
        const auto respuesta = co_await eliminacion_->enviar(&IndicadoresDataSource::eliminarRetiro, id);
        if (!respuesta)
            co_return;
        co_await _cargarReporte();
    } catch (const std::exception &e) {
        falloEscritura(e);
    }
}
