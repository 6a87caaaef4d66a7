/*
 * Builds the deliveries tab of the day-box screen and refreshes it from that screen's state. The
 * widgets keep no figures of their own: actualizar reads everything from the CajaDelDiaScreen each
 * time it runs. The constructor stacks three faces: the not-independent notice, a loading ring,
 * and a scrollable workspace of header, delivery form, table and weekly totals. actualizar picks
 * the face, fills the header and form, and passes one ContextoEntregas to the TablaEntregas and
 * the TotalesSemanales. User actions run the other way: buttons, the combo, the check box and the
 * typed fields call methods of the screen. Writes started in the table report their start and end
 * to the screen.
 */
#include "caja/EntregasTab.h"

#include "caja/CajaDelDiaScreen.h"
#include "caja/PiezasCaja.h"
#include "caja/TablaEntregas.h"
#include "caja/TotalesSemanales.h"
#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "widgets/Accesibles.h"
#include "widgets/Escritura.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using servidor::Json;
using ahorro::_toDouble;
namespace trazos = piezasCaja::trazos;

namespace caja {

namespace {

using piezasCaja::etiqueta;

// The tab's palette for icons and accents. kNaranja also marks a negative amount to hand in and
// the debt card.
const QColor kAzul(0x1E, 0x88, 0xE5);
const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kNaranja(0xFB, 0x8C, 0x00);
const QColor kMorado(0x8E, 0x24, 0xAA);
const QColor kGris(0x75, 0x75, 0x75);
// Stroke paths for iconos::pixmapDeTrazo. kCalendario is drawn again on every form refresh, with a
// colour that follows the user's rights.
const char *const kCalendario = "M4 5h16v16H4z M4 10h16 M8 3v4 M16 3v4";
const char *const kDescarga = "M12 3v12 M7 10l5 5l5-5 M5 21h14";
const char *const kFlecha = "M7 10l5 5l5-5";

// lado is passed as the size of the drawn pixmap. The label holds no other content.
QLabel *icono(const QString &trazo, const QColor &color, QWidget *padre, int lado = 22) {
    auto *l = new QLabel(padre);
    l->setPixmap(iconos::pixmapDeTrazo(trazo, lado, color));
    return l;
}

// The short day/month used in the draw summary's title.
QString ddMM(const QDate &d) { return d.toString(QStringLiteral("dd/MM")); }

QString numero(double v) { return formatearNumero(v); }

}  // namespace

// The order of the pages in caras_ matters. actualizar switches by index: 0 for the notice, 1 for
// the loading ring and 2 for the workspace.
EntregasTab::EntregasTab(CajaDelDiaScreen *pantalla, QWidget *padre) : QWidget(padre), pantalla_(pantalla) {
    setObjectName(QStringLiteral("entregasTab"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    caras_ = new QStackedWidget(this);
    col->addWidget(caras_);

    // Not an independent vendor.
    auto *ajena = new QWidget(caras_);
    auto *ca = new QVBoxLayout(ajena);
    ca->addStretch(1);
    ca->addWidget(icono(QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 11v6 M12 7h.01"), kGris, ajena, 48), 0,
                  Qt::AlignCenter);
    textoEntregas_ = etiqueta(QStringLiteral("Este módulo es solo para vendedores independientes"), ajena,
                           QStringLiteral("color: #757575; font-size: 12pt;"));
    textoEntregas_->setObjectName(QStringLiteral("textoEntregas"));
    textoEntregas_->setAlignment(Qt::AlignCenter);
    ca->addWidget(textoEntregas_);
    ca->addStretch(1);
    caras_->addWidget(ajena);

    // Waiting.
    auto *espera = new QWidget(caras_);
    auto *ce = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 36);
    anillo->setAccessibleName(QStringLiteral("Cargando entregas"));
    ce->addWidget(anillo, 0, Qt::AlignCenter);
    caras_->addWidget(espera);

    // The workspace, centred and at most 1400 wide on a desktop window.
    auto *desplazamiento = new QScrollArea(caras_);
    desplazamiento->setObjectName(QStringLiteral("desplazamientoEntregas"));
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    // Scrolling is vertical only. With widgetResizable the background widget follows the
    // viewport's width.
    desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *fondo = new QWidget(desplazamiento);
    fondo->setObjectName(QStringLiteral("fondoEntregas"));
    fondo->setStyleSheet(QStringLiteral("#fondoEntregas { background: #F5F6FA; }"));
    auto *centro = new QHBoxLayout(fondo);
    centro->setContentsMargins(0, 0, 0, 0);
    // columna_ holds the stack. Its maximum width is set again on every actualizar, depending on
    // the screen's width.
    columna_ = new QWidget(fondo);
    pila_ = new QVBoxLayout(columna_);
    pila_->setSpacing(16);
    centro->addWidget(columna_, 1);
    // Nothing is added to this slot in the constructor. It sits first in the stack, above the
    // header.
    ranuraSelectores_ = new QVBoxLayout;
    ranuraSelectores_->setContentsMargins(0, 0, 0, 8);
    pila_->addLayout(ranuraSelectores_);
    // The stack runs: selector slot, header, form, table, totals. The stretch after them keeps
    // short content at the top.
    pila_->addWidget(_buildHeaderSemana(columna_));
    pila_->addWidget(_buildFormularioEntrega(columna_));
    pila_->addWidget(_buildTablaEntregas(columna_));
    totales_ = new TotalesSemanales(columna_);
    pila_->addWidget(totales_);
    pila_->addStretch(1);
    desplazamiento->setWidget(fondo);
    caras_->addWidget(desplazamiento);
}

// ---- Header -------------------------------------------------------------------

QWidget *EntregasTab::_buildHeaderSemana(QWidget *padre) {
    auto *t = piezasCaja::tarjeta(padre, nullptr);
    t->setObjectName(QStringLiteral("tarjetaCaja"));
    // The card's existing layout is deleted before a QHBoxLayout is set on it, because a QWidget
    // accepts a new layout only when it has none.
    delete t->layout();
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(16, 16, 16, 16);
    fila->addWidget(icono(QLatin1String(kCalendario), kAzul, t, 32), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(etiqueta(QStringLiteral("Periodo Actual"), t, QStringLiteral("font-size: 14pt; font-weight: bold;")));
    rango_ = etiqueta({}, t, QStringLiteral("color: #757575;"));
    rango_->setObjectName(QStringLiteral("rangoPeriodo"));
    vendedor_ = etiqueta({}, t, QStringLiteral("color: #757575;"));
    vendedor_->setObjectName(QStringLiteral("vendedorPeriodo"));
    registrados_ = etiqueta({}, t, QStringLiteral("font-size: 9pt; font-weight: bold; color: #1E88E5;"));
    registrados_->setObjectName(QStringLiteral("sorteosRegistrados"));
    col->addWidget(rango_);
    col->addWidget(vendedor_);
    col->addWidget(registrados_);
    fila->addLayout(col, 1);
    exportar_ = new QToolButton(t);
    exportar_->setObjectName(QStringLiteral("exportarExcel"));
    exportar_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(kDescarga), 22, kVerde)));
    exportar_->setIconSize(QSize(22, 22));
    exportar_->setToolTip(QStringLiteral("Exportar a Excel"));
    exportar_->setAccessibleName(QStringLiteral("Exportar a Excel"));
    exportar_->setAutoRaise(true);
    connect(exportar_, &QToolButton::clicked, this, &EntregasTab::_exportar);
    actualizar_ = new QToolButton(t);
    actualizar_->setObjectName(QStringLiteral("actualizarEntregas"));
    actualizar_->setIcon(iconos::icono(QStringLiteral("actualizar")));
    actualizar_->setIconSize(QSize(22, 22));
    actualizar_->setToolTip(QStringLiteral("Actualizar"));
    actualizar_->setAccessibleName(QStringLiteral("Actualizar"));
    actualizar_->setAutoRaise(true);
    // Refresh asks the screen to reload the period and does not redraw anything here itself.
    connect(actualizar_, &QToolButton::clicked, this, [this] { pantalla_->_recargarEntregasSemana(); });
    fila->addWidget(exportar_, 0, Qt::AlignTop);
    fila->addWidget(actualizar_, 0, Qt::AlignTop);
    return t;
}

// ---- Form ---------------------------------------------------------------------

QWidget *EntregasTab::_buildFormularioEntrega(QWidget *padre) {
    QVBoxLayout *exterior = nullptr;
    // tarjeta fills exterior with its inner layout. Its margins are zeroed because each page of
    // caraFormulario_ sets its own 16 px margins.
    auto *t = piezasCaja::tarjeta(padre, &exterior);
    exterior->setContentsMargins(0, 0, 0, 0);
    // There are two pages: 0 is the closed-box notice and 1 is the form. _actualizarFormulario
    // picks one from cajaAbierta.
    caraFormulario_ = new QStackedWidget(t);
    exterior->addWidget(caraFormulario_);

    auto *cerrada = new QWidget(caraFormulario_);
    auto *cc = new QHBoxLayout(cerrada);
    cc->setContentsMargins(16, 16, 16, 16);
    cc->addWidget(icono(QLatin1String(trazos::candado), kGris, cerrada));
    auto *aviso = etiqueta(QStringLiteral("La caja debe estar abierta para registrar entregas"), cerrada,
                        QStringLiteral("color: #616161; font-size: 11pt;"));
    aviso->setObjectName(QStringLiteral("avisoCajaCerrada"));
    cc->addWidget(aviso, 1);
    caraFormulario_->addWidget(cerrada);

    auto *form = new QWidget(caraFormulario_);
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    col->addLayout(piezasCaja::titulo(form, QLatin1String(trazos::dinero), QStringLiteral("Registrar Entrega por Sorteo"),
                                      kVerde));

    // Date and draw.
    filaFechaSorteo_ = new QBoxLayout(QBoxLayout::LeftToRight);
    filaFechaSorteo_->setSpacing(10);
    fecha_ = new QPushButton(form);
    fecha_->setObjectName(QStringLiteral("fechaSorteo"));
    fecha_->setAccessibleName(QStringLiteral("Fecha del Sorteo"));
    fecha_->setMinimumHeight(56);
    // The date button is laid out like a field. Its labels are made transparent to the mouse, so a
    // click anywhere on it reaches the button.
    auto *cf = new QHBoxLayout(fecha_);
    cf->setContentsMargins(12, 6, 12, 6);
    // Its pixmap is set in _actualizarFormulario, which finds this label by the object name
    // "iconoFecha".
    auto *iconoFecha = new QLabel(fecha_);
    iconoFecha->setObjectName(QStringLiteral("iconoFecha"));
    iconoFecha->setAttribute(Qt::WA_TransparentForMouseEvents);
    cf->addWidget(iconoFecha);
    auto *tf = new QVBoxLayout;
    tf->setSpacing(0);
    auto *capFecha = etiqueta(QStringLiteral("Fecha del Sorteo"), fecha_, QStringLiteral("color: #757575; font-size: 9pt;"));
    capFecha->setAttribute(Qt::WA_TransparentForMouseEvents);
    fechaTexto_ = etiqueta({}, fecha_, QStringLiteral("font-size: 11pt; font-weight: 600;"));
    fechaTexto_->setObjectName(QStringLiteral("fechaSorteoTexto"));
    fechaTexto_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tf->addWidget(capFecha);
    tf->addWidget(fechaTexto_);
    cf->addLayout(tf, 1);
    fechaFlecha_ = icono(QLatin1String(kFlecha), kAzul, fecha_, 18);
    fechaFlecha_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cf->addWidget(fechaFlecha_);
    connect(fecha_, &QPushButton::clicked, this, &EntregasTab::_elegirFechaSorteo);
    filaFechaSorteo_->addWidget(fecha_, 1);

    sorteo_ = new QComboBox(form);
    sorteo_->setObjectName(QStringLiteral("comboSorteo"));
    sorteo_->setMinimumHeight(36);
    // activated fires only on a user's choice, never on the setCurrentIndex of a refresh. The
    // index is a position in the screen's sorteos list, because the items are added in that order.
    connect(sorteo_, &QComboBox::activated, this, [this](int i) { pantalla_->_elegirSorteo(i); });
    filaFechaSorteo_->addWidget(piezasCaja::campo(form, QStringLiteral("Horario del Sorteo"), sorteo_, false, {},
                                                  QLatin1String(trazos::historial)),
                                1);
    col->addLayout(filaFechaSorteo_);

    // Figures of the draw.
    QVBoxLayout *cr = nullptr;
    // cajaTenida returns the tinted card and fills cr with its inner layout.
    resumen_ = piezasCaja::cajaTenida(form, kAzul, &cr, QStringLiteral("resumenSorteo"));
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->addWidget(icono(QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 11v6 M12 7h.01"), kAzul, resumen_, 18));
    tituloResumen_ = etiqueta({}, resumen_, QStringLiteral("font-weight: bold;"));
    tituloResumen_->setObjectName(QStringLiteral("tituloResumenSorteo"));
    filaTitulo->addWidget(tituloResumen_, 1);
    cr->addLayout(filaTitulo);
    // The amount widgets returned here get their texts on every form refresh.
    vendido_ = piezasCaja::filaMonto(cr, resumen_, QStringLiteral("Vendido:"), kVerde);
    premios_ = piezasCaja::filaMonto(cr, resumen_, QStringLiteral("Premios:"), kRojo);
    auto *linea = new QFrame(resumen_);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #BBDEFB;"));
    cr->addWidget(linea);
    // Its colour is restyled on each refresh as well, according to the sign of the amount.
    debe_ = piezasCaja::filaMonto(cr, resumen_, QStringLiteral("Debe Entregar:"), kAzul, 11, true);
    col->addWidget(resumen_);

    // Typed figures and commission.
    filaManualComision_ = new QBoxLayout(QBoxLayout::LeftToRight);
    filaManualComision_->setSpacing(10);
    QVBoxLayout *cm = nullptr;
    manual_ = piezasCaja::cajaTenida(form, kNaranja, &cm, QStringLiteral("ingresoManual"));
    auto *tm = new QHBoxLayout;
    tm->addWidget(icono(QLatin1String(trazos::nota), kNaranja, manual_, 18));
    tm->addWidget(etiqueta(QStringLiteral("Ingreso Manual - Punto NO automático"), manual_, QStringLiteral("font-weight: bold;")), 1);
    cm->addLayout(tm);
    camposManuales_ = new QBoxLayout(QBoxLayout::LeftToRight);
    camposManuales_->setSpacing(10);
    // Both typed amounts share one setup: numeric input hints, a two-decimal filter, and a
    // recalculation of the amount due.
    const auto campoMonto = [this](const QString &nombre) {
        auto *e = new QLineEdit(manual_);
        e->setObjectName(nombre);
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px; }"));
        FiltroMonto::instalar(e, FiltroMonto::patronDosDecimales(), FiltroMonto::Modo::ConservarInicio);
        // This uses textEdited, which fires only on user edits, so a setText from code does not
        // start a recalculation.
        connect(e, &QLineEdit::textEdited, this, [this] { pantalla_->_recalcularDebeEntregar(); });
        return e;
    };
    ventaManual_ = campoMonto(QStringLiteral("ventaManual"));
    premiosManual_ = campoMonto(QStringLiteral("premiosManual"));
    camposManuales_->addWidget(
        piezasCaja::campo(manual_, QStringLiteral("Venta Total*"), ventaManual_, true, QStringLiteral("Total vendido en este sorteo")), 1);
    camposManuales_->addWidget(piezasCaja::campo(manual_, QStringLiteral("Premios Total*"), premiosManual_, true,
                                                 QStringLiteral("Total de premios pagados")),
                               1);
    cm->addLayout(camposManuales_);
    filaManualComision_->addWidget(manual_, 1);

    QVBoxLayout *cc2 = nullptr;
    comision_ = piezasCaja::cajaTenida(form, kMorado, &cc2, QStringLiteral("cajaComision"));
    cobra_ = new QCheckBox(QStringLiteral("¿Cobra comisión en este sorteo?"), comision_);
    cobra_->setObjectName(QStringLiteral("cobraComision"));
    cobra_->setAccessibleName(QStringLiteral("¿Cobra comisión en este sorteo?"));
    cobra_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Acts on the state, whoever changed it: a click, the keyboard or assistive technology.
    connect(cobra_, &QCheckBox::toggled, this, [this](bool v) { pantalla_->_cambiarCobraComision(v); });
    cc2->addWidget(cobra_);
    cc2->addWidget(piezasCaja::nota(comision_, QStringLiteral("Si marca esta opción, la comisión se descuenta del monto a entregar")));
    // Holds the divider and the commission amount. It is shown only while the screen's
    // cobraComision is on.
    filaComision_ = new QWidget(comision_);
    auto *fc = new QVBoxLayout(filaComision_);
    fc->setContentsMargins(0, 0, 0, 0);
    auto *lc = new QFrame(filaComision_);
    lc->setFrameShape(QFrame::HLine);
    lc->setStyleSheet(QStringLiteral("color: #E1BEE7;"));
    fc->addWidget(lc);
    // The commission line reads as one text: its label, then its amount.
    auto *lecturaComision = new LecturaUnica(filaComision_);
    auto *fcm = new QHBoxLayout(lecturaComision);
    fcm->setContentsMargins(0, 0, 0, 0);
    fcm->setSpacing(fc->spacing());
    fcm->addWidget(icono(QLatin1String(trazos::dinero), kMorado, lecturaComision, 18));
    fcm->addWidget(etiqueta(QStringLiteral("Comisión a cobrar:"), lecturaComision, QStringLiteral("font-weight: bold;")), 1);
    montoComision_ = etiqueta({}, lecturaComision, QStringLiteral("font-size: 12pt; font-weight: bold; color: #8E24AA;"));
    montoComision_->setObjectName(QStringLiteral("montoComision"));
    fcm->addWidget(montoComision_);
    fc->addWidget(lecturaComision);
    cc2->addWidget(filaComision_);
    filaManualComision_->addWidget(comision_, 1);
    col->addLayout(filaManualComision_);

    // Debt carried.
    QVBoxLayout *cd = nullptr;
    // The debt card is hidden unless the period's deuda_acumulada is above 0.
    deuda_ = piezasCaja::cajaTenida(form, kNaranja, &cd, QStringLiteral("cajaDeuda"));
    auto *fd = new QHBoxLayout;
    auto *senal = new QLabel(deuda_);
    senal->setPixmap(iconos::pixmap(QStringLiteral("aviso"), 20, kNaranja));
    fd->addWidget(senal);
    // The debt reads as one text: its label, then its amount.
    auto *lecturaDeuda = new LecturaUnica(deuda_);
    auto *td = new QVBoxLayout(lecturaDeuda);
    td->setContentsMargins(0, 0, 0, 0);
    td->setSpacing(fd->spacing());
    td->addWidget(etiqueta(QStringLiteral("Deuda Acumulada"), lecturaDeuda, QStringLiteral("font-weight: bold;")));
    montoDeuda_ = etiqueta({}, lecturaDeuda, QStringLiteral("font-size: 12pt; font-weight: bold; color: #EF6C00;"));
    montoDeuda_->setObjectName(QStringLiteral("montoDeuda"));
    td->addWidget(montoDeuda_);
    fd->addWidget(lecturaDeuda, 1);
    cd->addLayout(fd);
    col->addWidget(deuda_);

    // Whether it is enabled is decided on each refresh. pista_ below explains why it is off.
    registrar_ = piezasCaja::botonAccion(form, QStringLiteral("Registrar Entrega del Sorteo"), kVerde, QLatin1String(trazos::check));
    registrar_->setObjectName(QStringLiteral("registrarEntrega"));
    connect(registrar_, &QPushButton::clicked, this, [this] { pantalla_->_registrarEntregaDiaria(); });
    col->addWidget(registrar_);
    pista_ = etiqueta({}, form, QStringLiteral("color: #EF6C00; font-size: 9pt;"));
    pista_->setObjectName(QStringLiteral("pistaRegistro"));
    pista_->setAlignment(Qt::AlignCenter);
    col->addWidget(pista_);
    caraFormulario_->addWidget(form);
    return t;
}

// ---- Table --------------------------------------------------------------------

QWidget *EntregasTab::_buildTablaEntregas(QWidget *padre) {
    // The table goes into the stack directly, with no card around it.
    tabla_ = new TablaEntregas(padre);
    // The table's writes are finished by the screen: the busy page, then
    // the period and the box read again, then the message.
    connect(tabla_, &TablaEntregas::escrituraIniciada, this, [this] { pantalla_->_iniciarEscrituraEntregas(); });
    connect(tabla_, &TablaEntregas::escrituraTerminada, this,
            [this](const entregas::FinCambio &fin) { pantalla_->_terminarEscrituraEntregas(fin); });
    // After a row's dialog, the table's reload goes through the screen's
    // _recargarEntregasTrasDialogo.
    tabla_->recargarCon(recargaDe(pantalla_, &CajaDelDiaScreen::_recargarEntregasTrasDialogo));
    return tabla_;
}

// ---- State into widgets -------------------------------------------------------

void EntregasTab::actualizar() {
    const CajaDelDiaScreen &p = *pantalla_;
    // The checks run in order. A non-independent vendor sees the notice even during a load, and
    // the loading face leaves the workspace as it was, without refreshing it.
    if (!p._esVendedorIndependiente()) {
        caras_->setCurrentIndex(0);
        return;
    }
    if (p.cargandoEntregas()) {
        caras_->setCurrentIndex(1);
        return;
    }
    caras_->setCurrentIndex(2);
    // The width comes from the screen, not from this tab. Under 600 px the margins are 12,
    // otherwise 24. From 1200 px the column is capped at 1400, so a 1600 px screen gets a 1400 px
    // column, while a 1000 px screen lets the column fill it.
    const int ancho = p.width();
    const bool movil = ancho < 600;
    const int margen = movil ? 12 : 24;
    pila_->setContentsMargins(margen, margen, margen, margen);
    columna_->setMaximumWidth(ancho >= 1200 ? 1400 : QWIDGETSIZE_MAX);
    _actualizarHeader();
    _actualizarFormulario();
    // One context is built per refresh and shared by the table and the totals, so both show the
    // same period.
    const entregas::ContextoEntregas ctx = p.contextoEntregas();
    tabla_->mostrar(ctx);
    totales_->mostrar(ctx);
}

void EntregasTab::_actualizarHeader() {
    const CajaDelDiaScreen &p = *pantalla_;
    // With no rows this still gives a Monday-to-Sunday range for the header.
    const entregas::LimitesPeriodo l = entregas::limitesPeriodo(p.entregas(), reloj::hoy());
    rango_->setText(l.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                    l.fin.toString(QStringLiteral("dd/MM/yyyy")));
    vendedor_->setText(QStringLiteral("Vendedor: ") + p.datosCaja().vendedor);
    // With no rows, both the count and the export button hide.
    const bool hayFilas = !p.entregas().isEmpty();
    registrados_->setVisible(hayFilas);
    registrados_->setText(QString::number(p.entregas().size()) + QStringLiteral(" sorteos registrados"));
    exportar_->setVisible(hayFilas);
}

void EntregasTab::_actualizarFormulario() {
    const CajaDelDiaScreen &p = *pantalla_;
    // A closed box shows only the notice page; the form's widgets are still refreshed below.
    caraFormulario_->setCurrentIndex(p.cajaAbierta() ? 1 : 0);
    // This is the same 600 px threshold as in actualizar. From 600 the three rows run side by
    // side; below it they stack.
    const bool ancho = p.width() >= 600;
    const bool gestiona = p.puedeGestionarCaja();
    filaFechaSorteo_->setDirection(ancho ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    filaManualComision_->setDirection(ancho ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    camposManuales_->setDirection(ancho ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);

    const QDate dia = p.fechaSeleccionada().date();
    fechaTexto_->setText(entregas::fechaLarga(dia));
    // Without management rights the date button is disabled, loses its arrow and turns grey. The
    // icon label is found by name because no member keeps it.
    fecha_->setEnabled(gestiona);
    fechaFlecha_->setVisible(gestiona);
    if (auto *ic = fecha_->findChild<QLabel *>(QStringLiteral("iconoFecha")))
        ic->setPixmap(iconos::pixmapDeTrazo(QLatin1String(kCalendario), 22, gestiona ? kAzul : kGris));
    fecha_->setStyleSheet(QStringLiteral("QPushButton#fechaSorteo { background: %1; border: 1px solid #BDBDBD; border-radius: 8px; "
                                         "text-align: left; } QPushButton#fechaSorteo:focus { border: 2px solid #1E88E5; }")
                              .arg(gestiona ? QStringLiteral("white") : QStringLiteral("#EEEEEE")));

    {
        // The combo is rebuilt on every refresh with its signals blocked. actual keeps the first
        // item whose id matches the selected draw. It stays -1, leaving nothing shown, when no
        // draw is selected or none matches.
        const QSignalBlocker b(sorteo_);
        sorteo_->clear();
        int actual = -1;
        const auto &sorteos = p.sorteos();
        for (int i = 0; i < sorteos.size(); ++i) {
            sorteo_->addItem(iconos::icono(QStringLiteral("reloj")),
                             sorteos[i].nombre + QStringLiteral(" - ") + sorteos[i].horaFormateada());
            if (p.sorteoSeleccionado() && sorteos[i].id == p.sorteoSeleccionado()->id && actual < 0)
                actual = i;
        }
        sorteo_->setCurrentIndex(actual);
    }

    const bool haySorteo = p.sorteoSeleccionado().has_value();
    const Json &d = p.datosSorteo();
    // Without a draw the summary hides, but its amounts are still written from datosSorteo.
    resumen_->setVisible(haySorteo);
    if (haySorteo)
        tituloResumen_->setText(QStringLiteral("Sorteo ") + p.sorteoSeleccionado()->nombre + QStringLiteral(" - ") + ddMM(dia));
    vendido_->setText(formatearMonto(_toDouble(d, "totalVendido")));
    premios_->setText(formatearMonto(_toDouble(d, "totalPremios")));
    const double debe = _toDouble(d, "debeEntregar");
    debe_->setText(formatearMonto(debe));
    // 0 or more shows blue; a negative amount, such as −50.00, shows orange.
    debe_->setStyleSheet(QStringLiteral("font-size: 11pt; font-weight: bold; color: %1;").arg((debe >= 0 ? kAzul : kNaranja).name()));

    // The typed-figures card needs a draw that is not automatic. The commission card needs a draw,
    // management rights and a commission set up in the totals.
    manual_->setVisible(haySorteo && !p.esAutomatico());
    comision_->setVisible(haySorteo && gestiona && entregas::tieneComisionConfigurada(p.totales()));
    {
        // The box shows the screen's state: setting it is no person's toggle.
        const QSignalBlocker quieto(cobra_);
        cobra_->setChecked(p.cobraComision());
    }
    // The amount row follows the screen's flag even while its card is hidden. The commission is
    // recomputed by the screen on every refresh.
    filaComision_->setVisible(p.cobraComision());
    montoComision_->setText(QStringLiteral("L. ") + numero(p._calcularComisionSorteo()));

    // The amount is read leniently, and the card hides at 0 or below.
    const double deuda = _toDouble(p.totales(), "deuda_acumulada");
    deuda_->setVisible(deuda > 0);
    montoDeuda_->setText(QStringLiteral("L. ") + numero(deuda));

    // Managing, not loading and having a draw are all needed. The same rights and draw decide the
    // hint below.
    registrar_->setEnabled(gestiona && !p.cargandoEntregas() && haySorteo);
    pista_->setVisible(!gestiona || !haySorteo);
    // When both hold, the missing draw takes precedence over the missing rights. The text is set
    // even while the hint is hidden.
    pista_->setText(!haySorteo ? QStringLiteral("Seleccione un sorteo primero")
                               : QStringLiteral("Solo administradores y digitadores pueden registrar entregas"));
}

// Both header actions hand straight over to the screen, which owns the picker and the export.
void EntregasTab::_elegirFechaSorteo() { pantalla_->_elegirFechaConSelector(); }

void EntregasTab::_exportar() { pantalla_->_exportarEntregasAExcel(); }

}  // namespace caja
