/*
 * Builds the dialog that sets where an independent vendor's sales period starts and shows where it
 * ends. The initial amount and the vendor are only displayed. The start day comes from the date
 * picker and the start draw from the combo box, and each change passes through cambiarFechaInicial
 * or cambiarSorteoInicial into _actualizar. _actualizar recomputes periodo_ with
 * planilla::calcularPeriodo from the draw count, the start day and the start index. It then
 * rewrites every label and enables "Aperturar Caja" only for a valid period, and the accessors
 * read the chosen values after the dialog closes.
 */
#include "caja/DialogoPeriodoIndependiente.h"

#include "caja/EntregasDatos.h"
#include "caja/PiezasCaja.h"
#include "registros/Formatos.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/SelectorFecha.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace caja {

namespace {

using piezasCaja::etiqueta;

// A draw's label: its name and its formatted hour joined by " - ". It is used for the combo items
// and for the final draw.
QString nombreSorteo(const HorarioSorteo &h) { return h.nombre + QStringLiteral(" - ") + h.horaFormateada(); }

// A small blue "Auto" tag that marks the end fields as computed rather than entered.
QLabel *chipAuto(QWidget *padre) {
    auto *l = new QLabel(QStringLiteral("Auto"), padre);
    l->setStyleSheet(QStringLiteral("background: #E3F2FD; color: #1565C0; border-radius: 8px; padding: 2px 8px; font-size: 8pt;"));
    return l;
}

const char *const kCalendario = "M4 5h16v16H4z M4 10h16 M8 3v4 M16 3v4";

}  // namespace

DialogoPeriodoIndependiente::DialogoPeriodoIndependiente(double montoInicial, const QString &vendedor,
                                                         QList<HorarioSorteo> sorteos, QDate hoy, QWidget *parent)
    : QDialog(parent), sorteos_(std::move(sorteos)), hoy_(hoy), fechaInicial_(hoy) {
    setObjectName(QStringLiteral("dialogoPeriodoIndependiente"));
    setMinimumWidth(420);
    auto armazon = armarDialogo(this, QStringLiteral("Aperturar Caja - Periodo de Ventas"));
    auto *c = armazon.cuerpo;

    QVBoxLayout *cm = nullptr;
    auto *monto = piezasCaja::cajaTenida(this, QColor(0x43, 0xA0, 0x47), &cm);
    auto *fm = new QHBoxLayout;
    auto *icono = new QLabel(monto);
    icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::billetera), 24, QColor(0x2E, 0x7D, 0x32)));
    fm->addWidget(icono);
    auto *tm = new QVBoxLayout;
    tm->addWidget(etiqueta(QStringLiteral("Monto Inicial"), monto, QStringLiteral("color: #616161;")));
    auto *valor = etiqueta(formatearMonto(montoInicial), monto, QStringLiteral("font-size: 14pt; font-weight: bold; color: #2E7D32;"));
    valor->setObjectName(QStringLiteral("montoInicialPeriodo"));
    tm->addWidget(valor);
    fm->addLayout(tm, 1);
    cm->addLayout(fm);
    c->addWidget(monto);
    auto *v = etiqueta(QStringLiteral("Vendedor: ") + vendedor, this, QStringLiteral("font-weight: bold;"));
    v->setObjectName(QStringLiteral("vendedorPeriodo"));
    c->addWidget(v);

    c->addWidget(etiqueta(QStringLiteral("Fecha Inicial"), this, QStringLiteral("color: #616161;")));
    fechaInicialBoton_ = new QPushButton(this);
    fechaInicialBoton_->setObjectName(QStringLiteral("fechaInicial"));
    fechaInicialBoton_->setAccessibleName(QStringLiteral("Fecha Inicial"));
    fechaInicialBoton_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(kCalendario), 20, QColor(0x1E, 0x88, 0xE5))));
    fechaInicialBoton_->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
    connect(fechaInicialBoton_, &QPushButton::clicked, this, [this] { elegirFechaInicial(); });
    c->addWidget(fechaInicialBoton_);

    auto *pista = etiqueta(QStringLiteral("Sorteo Inicial"), this, QStringLiteral("color: #616161;"));
    c->addWidget(pista);
    sorteoInicial_ = new QComboBox(this);
    sorteoInicial_->setObjectName(QStringLiteral("sorteoInicial"));
    sorteoInicial_->setAccessibleName(QStringLiteral("Sorteo Inicial"));
    pista->setBuddy(sorteoInicial_);
    // The combo items follow the order of sorteos_, so a combo index is also an index into
    // sorteos_.
    for (const HorarioSorteo &h : std::as_const(sorteos_))
        sorteoInicial_->addItem(iconos::icono(QStringLiteral("play")), nombreSorteo(h));
    // QComboBox emits activated only on a user's choice, not on the setCurrentIndex call in
    // _actualizar, so _actualizar never triggers itself.
    connect(sorteoInicial_, &QComboBox::activated, this, [this](int i) { cambiarSorteoInicial(i); });
    c->addWidget(sorteoInicial_);

    c->addWidget(etiqueta(QStringLiteral("── 21 sorteos después ──"), this, QStringLiteral("color: #757575;")));
    auto *filaFin = new QHBoxLayout;
    auto *tf = new QVBoxLayout;
    tf->addWidget(etiqueta(QStringLiteral("Fecha Final"), this, QStringLiteral("color: #616161;")));
    fechaFinal_ = etiqueta({}, this, QStringLiteral("font-weight: 600;"));
    fechaFinal_->setObjectName(QStringLiteral("fechaFinal"));
    tf->addWidget(fechaFinal_);
    filaFin->addLayout(tf, 1);
    filaFin->addWidget(chipAuto(this));
    c->addLayout(filaFin);
    auto *filaSorteo = new QHBoxLayout;
    auto *ts = new QVBoxLayout;
    sorteoFinal_ = etiqueta({}, this, QStringLiteral("font-weight: 600;"));
    sorteoFinal_->setObjectName(QStringLiteral("sorteoFinal"));
    ts->addWidget(sorteoFinal_);
    ts->addWidget(etiqueta(QStringLiteral("Sorteo Final"), this, QStringLiteral("color: #616161;")));
    filaSorteo->addLayout(ts, 1);
    filaSorteo->addWidget(chipAuto(this));
    c->addLayout(filaSorteo);

    estado_ = etiqueta({}, this);
    estado_->setObjectName(QStringLiteral("estadoPeriodo"));
    c->addWidget(estado_);
    auto *filaTotal = new QHBoxLayout;
    total_ = etiqueta({}, this);
    total_->setObjectName(QStringLiteral("totalPeriodo"));
    filaTotal->addWidget(total_);
    filaTotal->addStretch();
    filaTotal->addWidget(etiqueta(QStringLiteral("(3 sorteos/día)"), this, QStringLiteral("color: #757575;")));
    c->addLayout(filaTotal);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    aperturar_ = botonDialogo(this, QStringLiteral("Aperturar Caja"), "#2E7D32");
    aperturar_->setObjectName(QStringLiteral("aperturarCaja"));
    connect(aperturar_, &QPushButton::clicked, this, &QDialog::accept);
    armazon.botones->addWidget(cancelar);
    armazon.botones->addWidget(aperturar_);
    // Fills every label and sets the button for the starting period before the dialog is shown.
    _actualizar();
}

void DialogoPeriodoIndependiente::cambiarFechaInicial(const QDate &dia) {
    // An invalid date is ignored, and the last start day is kept.
    if (!dia.isValid())
        return;
    fechaInicial_ = dia;
    _actualizar();
}

void DialogoPeriodoIndependiente::cambiarSorteoInicial(int indice) {
    // An index outside sorteos_, such as -1, is ignored.
    if (indice < 0 || indice >= sorteos_.size())
        return;
    indiceInicial_ = indice;
    _actualizar();
}

QCoro::Task<> DialogoPeriodoIndependiente::elegirFechaInicial() {
    // The guard covers the dialog being destroyed while the picker is open.
    QPointer<DialogoPeriodoIndependiente> self(this);
    OpcionesFecha o;
    o.inicial = fechaInicial_;
    o.primero = QDate(2020, 1, 1);
    // The picker allows days from a fixed earliest day up to one year after hoy_.
    o.ultimo = hoy_.addDays(365);
    o.nombre = QStringLiteral("Fecha Inicial");
    const auto dia = co_await seleccionarFecha(this, o);
    // A cancelled picker gives no day and changes nothing.
    if (self && dia)
        cambiarFechaInicial(*dia);
}

void DialogoPeriodoIndependiente::_actualizar() {
    periodo_ = planilla::calcularPeriodo(int(sorteos_.size()), fechaInicial_, indiceInicial_);
    fechaInicialBoton_->setText(entregas::fechaLarga(fechaInicial_));
    // Keeps the combo in step when the index was changed through cambiarSorteoInicial rather than
    // by the user.
    sorteoInicial_->setCurrentIndex(indiceInicial_);
    fechaFinal_->setText(entregas::fechaLarga(periodo_.fechaFinal));
    // A negative indiceFinal leaves the final draw blank instead of reading sorteos_.
    sorteoFinal_->setText(periodo_.indiceFinal >= 0 ? nombreSorteo(sorteos_[periodo_.indiceFinal]) : QString());
    // valido() decides both the message and whether the box may open. An invalid period shows its
    // own count, as in "⚠ Error: 20 sorteos (debe ser 21)".
    const bool valido = periodo_.valido();
    estado_->setText(valido ? QStringLiteral("✔ Periodo válido - 21 sorteos")
                            : QStringLiteral("⚠ Error: %1 sorteos (debe ser 21)").arg(periodo_.total));
    estado_->setStyleSheet(valido ? QStringLiteral("background: #E8F5E9; color: #2E7D32; padding: 8px; border-radius: 6px;")
                                  : QStringLiteral("background: #FFEBEE; color: #C62828; padding: 8px; border-radius: 6px;"));
    total_->setText(QStringLiteral("Total: %1 sorteos").arg(periodo_.total));
    aperturar_->setEnabled(valido);
}

}  // namespace caja
