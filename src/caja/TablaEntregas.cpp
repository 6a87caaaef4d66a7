/*
 * Draws one vendor's per-draw delivery rows for the period inside a card. The rows become either a
 * 13-column QTableWidget or a column of per-draw cards, chosen by formaTabla on the window width,
 * and both end in totals. mostrar stores the ContextoEntregas and calls reconstruir, which
 * replaces the whole card, only when the figures or the size band change. Amount cells become
 * pressable frames or plus buttons for users who manage the box. Those open dialogs in coroutines,
 * and the dialogs' writes go through escribir, which keys an Escritura by vendor and reports
 * escrituraIniciada / escrituraTerminada so the owner can reload. Running balances and totals come
 * from acumulados and totalesPeriodo.
 */
#include "caja/TablaEntregas.h"

#include "caja/CalculosEntregas.h"
#include "caja/DialogosEntregas.h"
#include "ahorros/DialogosAjustesRetiro.h"
#include "caja/PiezasCaja.h"
#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "registros/Montos.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Accesibles.h"
#include "widgets/Iconos.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace caja {

using servidor::Json;
using namespace entregas;
using entregas::ContextoEntregas;
using entregas::FinCambio;

namespace {

// The shared palette of the cells, chips and tiles. kFondoHoy tints today's rows and kFondoTotales
// tints the totals line.
const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kAzul(0x1E, 0x88, 0xE5);
const QColor kIndigo(0x39, 0x49, 0xAB);
const QColor kNaranja(0xFB, 0x8C, 0x00);
const QColor kTeal(0x00, 0x89, 0x7B);
const QColor kMorado(0x8E, 0x24, 0xAA);
const QColor kGris(0x9E, 0x9E, 0x9E);
const QColor kGrisClaro(0xBD, 0xBD, 0xBD);
const QColor kFondoHoy(0xE3, 0xF2, 0xFD);
const QColor kFondoTotales(0xFF, 0xF8, 0xE1);

const char *const kTrazoTabla = "M3 4h18v16H3z M3 10h18 M3 15h18 M9 4v16";
const char *const kTrazoRecibo = "M6 3h12v18l-3-2l-3 2l-3-2l-3 2z M9 8h6 M9 12h6";
const char *const kTrazoMas = "M12 5v14 M5 12h14";
const char *const kTrazoEditar = "M4 20h4L19 9l-4-4L4 16z";
const char *const kTrazoMoneda = "M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 7v10 M9 10h5a1.5 1.5 0 0 1 0 3h-4a1.5 1.5 0 0 0 0 3h5";
const char *const kTrazoArriba = "M12 20V4 M6 10l6-6l6 6";
const char *const kTrazoAbajo = "M12 4v16 M6 14l6 6l6-6";

// Keeps the colour's RGB and replaces its alpha with `alfa`, on a 0–255 scale. rgba writes that
// alpha as the integer, in the form style sheets take.
QColor tenue(const QColor &c, int alfa) { return QColor(c.red(), c.green(), c.blue(), alfa); }
QString rgba(const QColor &c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The size is in pixels, not points. The transparent background lets the label sit on tinted
// frames and today's row without a box of its own.
QLabel *texto(QWidget *padre, const QString &t, const QColor &color, int px, bool negrita = false) {
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; %3 background: transparent;")
                         .arg(color.name())
                         .arg(px)
                         .arg(negrita ? QStringLiteral("font-weight: bold;") : QString()));
    return l;
}

// A small rounded chip: the text in its colour on a tint of it.
QLabel *chip(QWidget *padre, const QString &t, const QColor &color, int px, int fondo = 31, int borde = 102) {
    // The fill and border are the chip's own colour at alpha 31 and 102 of 255 by default. The
    // radius follows the font: px 12 gives (12 + 6) / 2 = 9 px.
    auto *l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    // A radius above half the chip's height would square the corners.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: bold; background: %3; "
                                    "border: 1px solid %4; border-radius: %5px; padding: 2px 8px; }")
                         .arg(color.name())
                         .arg(px)
                         .arg(rgba(tenue(color, fondo)), rgba(tenue(color, borde)))
                         .arg((px + 6) / 2));
    return l;
}

// A framed value that opens something when pressed: its lines are drawn by
// labels that let the press through to the button.
QPushButton *botonMarco(QWidget *padre, const QList<QLabel *> &lineas, const QColor &color, const QString &nombre,
                        int fondo = 25) {
    // Each line is reparented into the button and made transparent to mouse events, so a press on
    // the text reaches the button. The minimum height starts at 4 and adds each line's hint, and
    // the minimum width is the inner layout's hint, so the button is never smaller than its lines.
    // Hover raises the fill's alpha by 30.
    auto *b = new QPushButton(padre);
    b->setAccessibleName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; padding: 2px 6px; }"
                                    "QPushButton:hover { background: %3; }")
                         .arg(rgba(tenue(color, fondo)), rgba(tenue(color, 120)), rgba(tenue(color, fondo + 30))));
    auto *c = new QVBoxLayout(b);
    c->setContentsMargins(6, 2, 6, 2);
    c->setSpacing(0);
    int alto = 4;
    for (QLabel *l : lineas) {
        l->setParent(b);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->addWidget(l);
        alto += l->sizeHint().height();
    }
    b->setMinimumHeight(alto);
    b->setMinimumWidth(c->sizeHint().width());
    return b;
}

// The same lines in a frame that does nothing.
QFrame *marco(QWidget *padre, const QList<QLabel *> &lineas, const QColor &color, int fondo = 25) {
    // This frame has no hover, no press and no accessible name. Its lines are not made
    // transparent, since nothing here handles a press.
    auto *f = new QFrame(padre);
    f->setObjectName(QStringLiteral("marcoCelda"));
    f->setStyleSheet(QStringLiteral("#marcoCelda { background: %1; border: 1px solid %2; border-radius: 6px; }")
                         .arg(rgba(tenue(color, fondo)), rgba(tenue(color, 120))));
    auto *c = new QVBoxLayout(f);
    c->setContentsMargins(6, 2, 6, 2);
    c->setSpacing(0);
    for (QLabel *l : lineas) {
        l->setParent(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->addWidget(l);
    }
    return f;
}

// A small tinted square with a plus sign.
QToolButton *botonMas(QWidget *padre, const QColor &color, const QString &nombre, int lado = 26) {
    // Fixed square, 26 px by default. The tooltip and the accessible name share the same text.
    auto *b = new QToolButton(padre);
    b->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(kTrazoMas), 16, color)));
    b->setAccessibleName(nombre);
    b->setToolTip(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(lado, lado);
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 6px; }")
                         .arg(rgba(tenue(color, 30)), rgba(tenue(color, 110))));
    return b;
}

// A cell's content placed at the left or the right of its cell.
QWidget *alineada(QWidget *contenido, bool derecha, QWidget *padre) {
    // The stretch goes before the content to push it right, or after it to keep it left. The
    // translucent wrapper lets the item's background underneath (today, totals) show through.
    auto *w = new QWidget(padre);
    w->setAttribute(Qt::WA_TranslucentBackground);
    auto *f = new QHBoxLayout(w);
    f->setContentsMargins(2, 0, 2, 0);
    if (derecha)
        f->addStretch(1);
    contenido->setParent(w);
    f->addWidget(contenido, 0, Qt::AlignVCenter);
    if (!derecha)
        f->addStretch(1);
    return w;
}

// The result of _responsiveValue is converted with int(), which truncates it rather than rounding.
int tamano(int ancho, double a, double b, double c, double d) { return int(_responsiveValue(ancho, a, b, c, d)); }

}  // namespace

// reconstruir runs once with the context as constructed, before any mostrar, so the widget has a
// card from the start.
TablaEntregas::TablaEntregas(QWidget *padre) : QWidget(padre), escritura_(new Escritura(this)) {
    setObjectName(QStringLiteral("tablaEntregas"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    reconstruir();
}

namespace {
// The form and the size band a width is drawn with.
int banda(int ancho) { return (formaTabla(ancho) ? 10 : 0) + (ancho > 1440 ? 3 : ancho > 1200 ? 2 : ancho > 768 ? 1 : 0); }

// Compares the listed fields and leaves the width out. The width is judged by banda in mostrar
// instead.
bool mismasCifras(const ContextoEntregas &a, const ContextoEntregas &b) {
    return a.entregas == b.entregas && a.totales == b.totales && a.vendedorId == b.vendedorId &&
           a.usuarioId == b.usuarioId && a.puedeGestionar == b.puedeGestionar && a.cobraComision == b.cobraComision &&
           a.vendedor == b.vendedor && a.usuarioSeleccionado == b.usuarioSeleccionado;
}
}  // namespace

// The new width's band is compared with the band of the width held so far, since anchoVentana()
// still reads the old context here. A rebuild needs no existing card to compare. contexto_ is
// stored even when nothing is redrawn, so later dialogs use the newest ids and permissions.
void TablaEntregas::mostrar(const ContextoEntregas &contexto) {
    // A resize within the same band changes nothing drawn: the rows stay as they are.
    const bool igual = contenido_ && mismasCifras(contexto, contexto_) && banda(contexto.anchoVentana) == banda(anchoVentana());
    contexto_ = contexto;
    if (!igual)
        reconstruir();
}

// A positive width in the context wins. Otherwise the top-level window's width is used, falling
// back to this widget's own.
int TablaEntregas::anchoVentana() const {
    if (contexto_.anchoVentana > 0)
        return contexto_.anchoVentana;
    return window() ? window()->width() : width();
}

void TablaEntregas::reconstruir() {
    // The old card is hidden at once and destroyed later through the event loop, so a rebuild set
    // off from one of its own buttons does not delete that button while its signal is still
    // running.
    if (contenido_) {
        contenido_->hide();
        contenido_->deleteLater();
    }
    // Only the wide form sets tabla_ again. After a rebuild into cards or the empty message it
    // stays null.
    tabla_ = nullptr;
    QVBoxLayout *c = nullptr;
    auto *card = piezasCaja::tarjeta(this, &c);
    contenido_ = card;
    // With no rows there is neither a title nor totals, only a centred icon and message.
    if (contexto_.entregas.isEmpty()) {
        auto *fila = new QHBoxLayout;
        auto *icono = new QLabel(card);
        icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(kTrazoRecibo), 28, kGris));
        auto *t = texto(card, QStringLiteral("No hay entregas registradas esta semana"), QColor(0x75, 0x75, 0x75), 14);
        t->setObjectName(QStringLiteral("sinEntregas"));
        fila->addStretch(1);
        fila->addWidget(icono);
        fila->addWidget(t);
        fila->addStretch(1);
        c->addLayout(fila);
    } else {
        c->addLayout(piezasCaja::titulo(card, QLatin1String(kTrazoTabla), QStringLiteral("Entregas de la Semana"), kIndigo));
        c->addWidget(formaTabla(anchoVentana()) ? _buildTablaEntregasDesktop(card) : _buildTablaEntregasMobile(card));
    }
    columna_->addWidget(card);
    card->show();
}

// ---- Cells -------------------------------------------------------------------

namespace {
// What one amount cell of a row shows: with an amount, its framed lines
// (pressable by those who manage the box); without one, a plus that records
// it for them and "--" for everyone else.
struct Celda {
    QList<QLabel *> lineas;  // empty: nothing recorded
    QColor color;
    int fondo = 25;
    QString nombre;          // of the framed amount, for assistive tools
    // abrir runs when the framed amount is pressed and agregar when the plus is. Only a user who
    // manages the box gets either of them.
    std::function<void()> abrir;
    QString nombreMas;
    std::function<void()> agregar;
    QColor colorVacio;
    // The pixel size of the "--" shown to others when the cell is empty.
    int px = 12;
};

// There are four cases: a framed amount that can be pressed, a plain frame, a plus button, or
// "--". Whichever is built gets the same object name. The connection uses the button as context,
// so the lambda goes away with it.
QWidget *celda(QWidget *padre, const Celda &c, bool gestiona, const char *objeto) {
    QWidget *w;
    if (!c.lineas.isEmpty() && gestiona) {
        auto *b = botonMarco(padre, c.lineas, c.color, c.nombre, c.fondo);
        QObject::connect(b, &QPushButton::clicked, b, c.abrir);
        w = b;
    } else if (!c.lineas.isEmpty()) {
        w = marco(padre, c.lineas, c.color, c.fondo);
    } else if (gestiona) {
        auto *b = botonMas(padre, c.color, c.nombreMas);
        QObject::connect(b, &QToolButton::clicked, b, c.agregar);
        w = b;
    } else {
        w = texto(padre, QStringLiteral("--"), c.colorVacio, c.px);
    }
    w->setObjectName(QString::fromLatin1(objeto));
    return w;
}
}  // namespace

// An amount of zero cents or less counts as nothing recorded, so a managing user sees the plus
// instead. Both the press and the plus open the same dialog, with the row copied into the lambda.
// The line labels are made without a parent; the frame or button in celda takes them.
QWidget *TablaEntregas::_buildCeldaEntrega(const Json &fila, QWidget *padre) {
    Celda c;
    c.px = tamano(anchoVentana(), 12, 10, 9, 14);
    const double entregado = monto(fila, "entregado");
    if (montos::aCentavos(entregado) > 0)
        c.lineas << texto(nullptr, formatearMonto(entregado), kIndigo, c.px, true);
    c.color = kIndigo;
    c.fondo = 30;
    c.nombre = QStringLiteral("Entregó ") + formatearMonto(entregado);
    c.abrir = c.agregar = [this, fila] { _mostrarDialogoRegistrarEntrega(fila); };
    c.nombreMas = QStringLiteral("Registrar entrega");
    c.colorVacio = kGrisClaro;
    return celda(padre, c, contexto_.puedeGestionar, "celdaEntrega");
}

// Lines are drawn only when "pendiente" is positive, and the figure shown is saldoPendiente of the
// row. The colour turns green once that balance is zero cents or less, and it stays orange
// otherwise and for the plus.
QWidget *TablaEntregas::_buildCeldaPendiente(const Json &fila, QWidget *padre) {
    const int ancho = anchoVentana();
    Celda c;
    c.px = tamano(ancho, 11, 10, 9, 13);
    const double abonos = monto(fila, "total_abonos");
    const double saldo = saldoPendiente(fila);
    c.color = kNaranja;
    if (montos::aCentavos(monto(fila, "pendiente")) > 0) {
        c.color = montos::aCentavos(saldo) > 0 ? kNaranja : kVerde;
        c.lineas << texto(nullptr, formatearMonto(saldo), c.color, c.px, true);
        c.nombre = QStringLiteral("Pendiente ") + formatearMonto(saldo);
        // The "Abonado" line and its part of the spoken name are added only when payments exceed
        // zero cents. It is drawn smaller, with its own size from tamano.
        if (montos::aCentavos(abonos) > 0) {
            c.lineas << texto(nullptr, QStringLiteral("Abonado: ") + formatearNumero(abonos, 0), kVerde,
                              tamano(ancho, 9, 8, 7, 10));
            c.nombre += QStringLiteral(", abonado ") + formatearNumero(abonos, 0);
        }
    }
    c.abrir = c.agregar = [this, fila] { _mostrarDialogoPendiente(fila); };
    c.nombreMas = QStringLiteral("Agregar pendiente");
    c.colorVacio = kGris;
    return celda(padre, c, contexto_.puedeGestionar, "celdaPendiente");
}

QWidget *TablaEntregas::_buildCeldaDeposito(const Json &fila, QWidget *padre) {
    Celda c;
    c.px = tamano(anchoVentana(), 12, 10, 9, 14);
    const double deposito = monto(fila, "total_deposito_premio");
    if (montos::aCentavos(deposito) > 0)
        c.lineas << texto(nullptr, formatearMonto(deposito), kTeal, c.px, true);
    c.color = kTeal;
    c.nombre = QStringLiteral("Recibió ") + formatearMonto(deposito);
    // A draw with deposits opens its list of movements; one without, a new prize deposit.
    c.abrir = [this, fila] { _verAjustesRetirosSorteo(fila); };
    c.agregar = [this, fila] { _mostrarDialogoDepositoPremio(fila); };
    c.nombreMas = QStringLiteral("Depósito para premio");
    c.colorVacio = kGris;
    return celda(padre, c, contexto_.puedeGestionar, "celdaDeposito");
}

// `tarjeta` picks the card form: a full-width text button, and no commission chip, since the card
// shows commission as a tile. In the table, a user who cannot manage the box sees only the
// commission chip, when there is one.
QWidget *TablaEntregas::_buildAcciones(const Json &fila, QWidget *padre, bool tarjeta) {
    auto *w = new QWidget(padre);
    w->setAttribute(Qt::WA_TranslucentBackground);
    auto *f = new QHBoxLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(6);
    const int px = tarjeta ? 12 : tamano(anchoVentana(), 11, 10, 9, 12);
    if (contexto_.puedeGestionar) {
        if (tarjeta) {
            auto *b = new QPushButton(QStringLiteral("Agregar Depósito/Retiro"), w);
            b->setObjectName(QStringLiteral("agregarAjuste"));
            b->setAccessibleName(b->text());
            b->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(kTrazoMas), 16, kIndigo)));
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1; "
                                            "border-radius: 6px; padding: 6px; }")
                                 .arg(kIndigo.name()));
            connect(b, &QPushButton::clicked, this, [this, fila] { _mostrarDialogoAjusteRetiro(fila); });
            f->addWidget(b, 1);
        } else {
            auto *b = botonMas(w, kIndigo, QStringLiteral("Agregar depósito/retiro"));
            b->setObjectName(QStringLiteral("agregarAjuste"));
            connect(b, &QToolButton::clicked, this, [this, fila] { _mostrarDialogoAjusteRetiro(fila); });
            f->addWidget(b);
        }
        // The chip shows the net of adjustments minus withdrawals, in cents. Example: ajustes 300
        // and retiros 450 give 30000 - 45000 = -15000 cents, shown as -150.00. It appears when
        // either of the two is positive, even if the net is zero.
        if (montos::aCentavos(monto(fila, "total_ajustes")) > 0 || montos::aCentavos(monto(fila, "total_retiros")) > 0) {
            const double neto = montos::deCentavos(montos::aCentavos(monto(fila, "total_ajustes")) -
                                                   montos::aCentavos(monto(fila, "total_retiros")));
            auto *b = new QPushButton(QIcon(iconos::pixmapDeTrazo(QLatin1String(kTrazoEditar), 14, kNaranja)),
                                      montoChip(neto), w);
            b->setObjectName(QStringLiteral("chipAjustes"));
            b->setAccessibleName(QStringLiteral("Ver depósitos y retiros ") + montoChip(neto));
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2px; font-weight: bold; background: %3; "
                                            "border: 1px solid %4; border-radius: 10px; padding: 2px 8px; }")
                                 .arg(kNaranja.darker(115).name())
                                 .arg(px)
                                 .arg(rgba(tenue(kNaranja, 31)), rgba(tenue(kNaranja, 102))));
            connect(b, &QPushButton::clicked, this, [this, fila] { _verAjustesRetirosSorteo(fila); });
            f->addWidget(b);
        }
    }
    // The commission chip comes only in the table, and only when the commission kept is above zero
    // cents.
    if (!tarjeta && montos::aCentavos(monto(fila, "comision_cobrada")) > 0) {
        // A coin drawn before the text: it shows no action, it only tells the commission kept.
        auto *c = new QFrame(w);
        c->setObjectName(QStringLiteral("chipComision"));
        c->setStyleSheet(QStringLiteral("#chipComision { background: %1; border: 1px solid %2; border-radius: 10px; }")
                             .arg(rgba(tenue(kMorado, 31)), rgba(tenue(kMorado, 102))));
        auto *fc = new QHBoxLayout(c);
        fc->setContentsMargins(6, 1, 8, 1);
        fc->setSpacing(3);
        auto *moneda = new QLabel(c);
        moneda->setPixmap(iconos::pixmapDeTrazo(QLatin1String(kTrazoMoneda), px + 2, kMorado));
        fc->addWidget(moneda);
        fc->addWidget(texto(c, QStringLiteral("Com: ") + montoChip(monto(fila, "comision_cobrada")), kMorado, px, true));
        f->addWidget(c);
    }
    // In the table, the trailing stretch keeps the buttons and chips packed to the left of the
    // cell.
    if (!tarjeta)
        f->addStretch(1);
    return w;
}

// ---- The wide table ------------------------------------------------------------

QWidget *TablaEntregas::_buildTablaEntregasDesktop(QWidget *padre) {
    // Every size comes from tamano for the current width, so one band always draws with the same
    // sizes. The table gets one row per delivery plus one for totals.
    const int ancho = anchoVentana();
    const int pxTitulo = tamano(ancho, 13, 10, 9, 14);
    const int px = tamano(ancho, 12, 10, 9, 14);
    const int espacio = tamano(ancho, 10, 4, 2, 18);
    const int margen = tamano(ancho, 8, 4, 2, 18);
    const int alto = tamano(ancho, 48, 40, 32, 56);
    const int altoTitulo = tamano(ancho, 52, 44, 36, 60);
    const QList<Json> &filas = contexto_.entregas;
    // The running balances, totals and day flags are worked out once from the same row order and
    // indexed by r, so each one matches its row.
    const QList<Acumulado> acumulado = acumulados(filas);
    const TotalesPeriodo t = totalesPeriodo(filas);
    const QList<bool> conDia = muestraDia(filas);
    const QDate hoy = reloj::hoy();

    auto *tabla = new QTableWidget(int(filas.size()) + 1, 13, padre);
    tabla_ = tabla;
    tabla->setObjectName(QStringLiteral("tablaEntregasAncha"));
    tabla->setAccessibleName(QStringLiteral("Entregas de la Semana"));
    const char *const titulos[] = {"Jorn.", "Fecha", "Hora", "Num", "Venta", "Premio", "Saldo",
                                   "Acumulado", "Entregó", "Recibió", "Pend.", "Caja", "Acciones"};
    // One alignment per column, shared by the header and every cell. Only the date, the time and
    // the actions sit to the left.
    const bool derecha[] = {true, false, false, true, true, true, true, true, true, true, true, true, false};
    for (int c = 0; c < 13; ++c) {
        auto *h = new QTableWidgetItem(QString::fromUtf8(titulos[c]));
        h->setTextAlignment((derecha[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        tabla->setHorizontalHeaderItem(c, h);
    }
    // No editing, selection or focus, so presses go to the cell widgets and rows never highlight.
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionMode(QAbstractItemView::NoSelection);
    tabla->setFocusPolicy(Qt::NoFocus);
    tabla->setShowGrid(false);
    tabla->verticalHeader()->hide();
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla->verticalHeader()->setDefaultSectionSize(alto);
    tabla->horizontalHeader()->setFixedHeight(altoTitulo);
    tabla->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { font-weight: bold; font-size: %1px; background: #F5F5F5; border: none; "
                       "border-bottom: 1px solid #E0E0E0; padding: 0 %2px; }")
            .arg(pxTitulo)
            .arg(espacio / 2 + 2));
    tabla->setStyleSheet(QStringLiteral("QTableWidget { border: none; background: white; font-size: %1px; }").arg(px));
    // The vertical bar is off because the table's height is fixed below to fit every row. Only the
    // horizontal bar can show.
    tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabla->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabla->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The table is dragged sideways with the mouse as well as by touch.
    QScroller::grabGesture(tabla->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties propiedades = QScroller::scroller(tabla->viewport())->scrollerProperties();
    // Overshoot is off in both directions, so a drag stops at the table's edges instead of
    // springing past them.
    propiedades.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                                QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    propiedades.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                                QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(tabla->viewport())->setScrollerProperties(propiedades);

    // Each item carries its own font at px, so the width measurement below uses the font the text
    // is drawn with. An invalid colour such as QColor() leaves the default background.
    const auto item = [&](int r, int c, const QString &txt, const QColor &color, bool negrita, const QColor &fondo) {
        auto *it = new QTableWidgetItem(txt);
        it->setTextAlignment((derecha[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        it->setForeground(color);
        QFont f = tabla->font();
        f.setPixelSize(px);
        f.setBold(negrita);
        it->setFont(f);
        if (fondo.isValid())
            it->setBackground(fondo);
        tabla->setItem(r, c, it);
    };
    // An empty item is laid under each cell widget, so the row's background colour still fills the
    // cell. The widget is wrapped by alineada, which makes the table its parent.
    const auto widget = [&](int r, int c, QWidget *w, const QColor &fondo) {
        item(r, c, QString(), Qt::black, false, fondo);
        tabla->setCellWidget(r, c, alineada(w, derecha[c], tabla));
    };
    const QColor oscuro(0x21, 0x21, 0x21);

    for (int r = 0; r < filas.size(); ++r) {
        const Json &f = filas[r];
        const QColor fondo = esHoy(f, hoy) ? kFondoHoy : QColor();
        item(r, 0, textoDe(f, "jornada"), oscuro, true, fondo);
        // Only the rows muestraDia marks get the day chip. The others keep a blank cell with the
        // row's background.
        if (conDia[r]) {
            const QString dia = diaSemana(fecha(f));
            widget(r, 1, chip(nullptr, dia, _getColorDia(dia), px), fondo);
        } else {
            item(r, 1, QString(), oscuro, false, fondo);
        }
        item(r, 2, textoDe(f, "sorteo_hora", QStringLiteral("--")), oscuro, false, fondo);
        const QString numero = textoDe(f, "numero_ganador");
        // Presence is tested on the raw JSON, so an absent or null number shows "--" in grey
        // whatever textoDe answers.
        const bool hayNumero = f.contains("numero_ganador") && !f["numero_ganador"].is_null();
        widget(r, 3, chip(nullptr, hayNumero ? numero : QStringLiteral("--"), hayNumero ? kAzul : kGris, px), fondo);
        const double venta = monto(f, "total_vendido"), premio = monto(f, "total_premios");
        item(r, 4, formatearMonto(venta), montos::aCentavos(venta) > 0 ? kVerde.darker(110) : kGris, false, fondo);
        item(r, 5, formatearMonto(premio), montos::aCentavos(premio) > 0 ? kRojo : kGris, false, fondo);
        item(r, 6, formatearMonto(monto(f, "saldo")), kAzul.darker(110), false, fondo);
        // The arrow and colour come from acumulado[r].sube. The value is written without a sign of
        // its own beyond what formatearMonto gives.
        item(r, 7, (acumulado[r].sube ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + formatearMonto(acumulado[r].valor),
             acumulado[r].sube ? kVerde.darker(110) : kRojo, true, fondo);
        widget(r, 8, _buildCeldaEntrega(f, nullptr), fondo);
        widget(r, 9, _buildCeldaDeposito(f, nullptr), fondo);
        widget(r, 10, _buildCeldaPendiente(f, nullptr), fondo);
        const double caja = monto(f, "caja_acumulada");
        // A box of exactly zero cents counts as non-negative and shows in indigo.
        item(r, 11, formatearMonto(caja), montos::aCentavos(caja) >= 0 ? kIndigo : kRojo, true, fondo);
        widget(r, 12, _buildAcciones(f, nullptr, false), fondo);
    }

    const int r = int(filas.size());
    // These totals cells, Saldo among them, have no figure but still need an item to carry the
    // totals background.
    for (int c : {1, 2, 3, 6})
        item(r, c, QString(), oscuro, false, kFondoTotales);
    item(r, 0, QStringLiteral("TOTALES"), oscuro, true, kFondoTotales);
    item(r, 4, formatearMonto(t.vendido), kVerde.darker(110), true, kFondoTotales);
    item(r, 5, formatearMonto(t.premios), kRojo, true, kFondoTotales);
    item(r, 7, formatearMonto(t.acumuladoFinal), montos::aCentavos(t.acumuladoFinal) >= 0 ? kVerde.darker(110) : kRojo,
         true, kFondoTotales);
    item(r, 8, formatearMonto(t.entregado), kIndigo, true, kFondoTotales);
    // A prize-deposit total of zero cents shows "--" rather than 0.00.
    item(r, 9, montos::aCentavos(t.depositoPremio) > 0 ? formatearMonto(t.depositoPremio) : QStringLiteral("--"), kTeal,
         true, kFondoTotales);
    item(r, 10, formatearMonto(t.deudaFinal), montos::aCentavos(t.deudaFinal) > 0 ? kNaranja : kVerde.darker(110), true,
         kFondoTotales);
    // The box total is a chip with a border at alpha 200, stronger than the default 102, and named
    // so it can be found.
    auto *cajaFinal = chip(nullptr, formatearMonto(t.cajaFinal), montos::aCentavos(t.cajaFinal) >= 0 ? kVerde.darker(110) : kRojo,
                           px, 25, 200);
    cajaFinal->setObjectName(QStringLiteral("totalCaja"));
    widget(r, 11, cajaFinal, kFondoTotales);
    // The actions total appears only when the net is not zero cents. Otherwise a blank item keeps
    // the background.
    if (montos::aCentavos(t.netoAcciones) != 0) {
        auto *neto = chip(nullptr, formatearMonto(t.netoAcciones), kNaranja.darker(115), px);
        neto->setObjectName(QStringLiteral("totalAcciones"));
        widget(r, 12, neto, kFondoTotales);
    } else {
        item(r, 12, QString(), oscuro, false, kFondoTotales);
    }

    // Columns as wide as their content plus the band's spacing, together at
    // least 1000. The chips are measured once their style sheets apply.
    QFont fuenteTitulo = tabla->font();
    fuenteTitulo.setPixelSize(pxTitulo);
    fuenteTitulo.setBold(true);
    int total = 0;
    // Each column starts at its header's text width plus 12. It then widens to the widest item
    // text plus 12 and the widest cell widget's size hint, and last gets the band's spacing.
    for (int c = 0; c < 13; ++c) {
        int ancho = QFontMetrics(fuenteTitulo).horizontalAdvance(tabla->horizontalHeaderItem(c)->text()) + 12;
        for (int r = 0; r < tabla->rowCount(); ++r)
            if (QTableWidgetItem *it = tabla->item(r, c); it && !it->text().isEmpty())
                ancho = std::max(ancho, QFontMetrics(it->font()).horizontalAdvance(it->text()) + 12);
        for (int r = 0; r < tabla->rowCount(); ++r)
            if (QWidget *w = tabla->cellWidget(r, c)) {
                w->ensurePolished();
                for (QWidget *hijo : w->findChildren<QWidget *>())
                    hijo->ensurePolished();
                // The layout is invalidated after polishing, so the size hint is worked out again
                // with the children's styled sizes.
                if (w->layout())
                    w->layout()->invalidate();
                ancho = std::max(ancho, w->sizeHint().width());
            }
        // Every column gets `espacio`, and the first and last also get `margen`. With espacio 10
        // and margen 8, the first column gains 18 and a middle one 10.
        const int extra = espacio + (c == 0 || c == 12 ? margen : 0);
        tabla->setColumnWidth(c, ancho + extra);
        total += tabla->columnWidth(c);
    }
    // Any shortfall is spread evenly, plus one. For a total of 935: (1000 - 935) / 13 + 1 = 6 per
    // column, 78 in all, giving 1013. The division is floored, so the sum always reaches at least
    // 1000.
    if (total < 1000) {
        const int resto = (1000 - total) / 13 + 1;
        for (int c = 0; c < 13; ++c)
            tabla->setColumnWidth(c, tabla->columnWidth(c) + resto);
    }
    tabla->horizontalHeader()->setStretchLastSection(true);
    // Header, every row, the frame on both sides and room for the horizontal scroll bar, plus 2.
    // For a 52 px header and 6 rows of 48: 52 + 288 + frames + bar extent + 2.
    tabla->setFixedHeight(altoTitulo + alto * tabla->rowCount() + 2 * tabla->frameWidth() +
                          tabla->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    return tabla;
}

// ---- Cards -------------------------------------------------------------------------

namespace {

// One tile of a card: an icon and a label above the amount, read as one text.
QFrame *tile(QWidget *padre, const QString &etiqueta, const QColor &color, const QString &trazo, const QString &valor) {
    // LecturaUnica makes the tile read as one text. The value label is named "valor:" plus the
    // label so it can be found per figure, and it can be selected with the mouse.
    auto *f = new LecturaUnica(padre);
    f->setObjectName(QStringLiteral("tile"));
    f->setStyleSheet(QStringLiteral("#tile { background: %1; border-radius: 8px; }").arg(rgba(tenue(color, 20))));
    auto *c = new QVBoxLayout(f);
    c->setContentsMargins(8, 6, 8, 6);
    c->setSpacing(2);
    auto *cab = new QHBoxLayout;
    auto *i = new QLabel(f);
    i->setPixmap(iconos::pixmapDeTrazo(trazo, 14, color));
    cab->addWidget(i);
    cab->addWidget(texto(f, etiqueta, QColor(0x61, 0x61, 0x61), 11), 1);
    c->addLayout(cab);
    auto *v = texto(f, valor, color.darker(110), 14, true);
    v->setObjectName(QStringLiteral("valor:") + etiqueta);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c->addWidget(v);
    return f;
}

}  // namespace

// One figure of a draw card, read from the row.
static QFrame *_buildInfoCardMobile(QWidget *padre, const QString &etiqueta, const Json &valor, const QColor &color,
                                    const QString &trazo) {
    // The raw JSON value (null when the key is absent, from the valor lambda) is turned into a
    // number by ahorro::_toDouble before formatting.
    return tile(padre, etiqueta, color, trazo, formatearMonto(ahorro::_toDouble(valor)));
}
// The same tile for a figure the card works out.
static QFrame *_buildInfoCardMobileCustom(QWidget *padre, const QString &etiqueta, const QColor &color,
                                          const QString &trazo, double monto) {
    return tile(padre, etiqueta, color, trazo, formatearMonto(monto));
}
// One tile of the summary box.
static QFrame *_buildTotalCardMobile(QWidget *padre, const QString &etiqueta, const QColor &color, const QString &trazo,
                                     double monto) {
    return tile(padre, etiqueta, color, trazo, formatearMonto(monto));
}

// Each row becomes a card, followed by one summary box. Today's card gets a blue border and a
// "HOY" badge. Unlike the table, every card shows its day chip.
QWidget *TablaEntregas::_buildTablaEntregasMobile(QWidget *padre) {
    const QList<Json> &filas = contexto_.entregas;
    const QList<Acumulado> acumulado = acumulados(filas);
    const TotalesPeriodo t = totalesPeriodo(filas);
    const QDate hoy = reloj::hoy();
    const QString dinero = QLatin1String(piezasCaja::trazos::dinero);

    auto *w = new QWidget(padre);
    w->setObjectName(QStringLiteral("tarjetasEntregas"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // The key is checked before `f[k]`, so an absent key gives a null Json rather than a lookup of
    // a missing key.
    const auto valor = [](const Json &f, const char *k) { return f.contains(k) ? f[k] : Json(); };
    for (int r = 0; r < filas.size(); ++r) {
        const Json &f = filas[r];
        const bool esDeHoy = esHoy(f, hoy);
        auto *card = new QFrame(w);
        card->setObjectName(QStringLiteral("tarjetaEntrega"));
        card->setStyleSheet(esDeHoy ? QStringLiteral("#tarjetaEntrega { background: #E3F2FD; border: 2px solid #1E88E5; border-radius: 10px; }")
                                    : QStringLiteral("#tarjetaEntrega { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
        auto *c = new QVBoxLayout(card);
        c->setContentsMargins(12, 10, 12, 10);
        c->setSpacing(8);
        auto *cab = new QHBoxLayout;
        cab->addWidget(texto(card, QStringLiteral("Jornada ") + textoDe(f, "jornada"), QColor(0x21, 0x21, 0x21), 15, true));
        const QString dia = diaSemana(fecha(f));
        cab->addWidget(chip(card, dia, _getColorDia(dia), 11));
        cab->addStretch(1);
        if (esDeHoy) {
            auto *hoyBadge = new QLabel(QStringLiteral("HOY"), card);
            hoyBadge->setObjectName(QStringLiteral("insigniaHoy"));
            hoyBadge->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: #1E88E5; border-radius: 8px; padding: 2px 8px;"));
            cab->addWidget(hoyBadge);
        }
        c->addLayout(cab);
        c->addWidget(texto(card, fecha(f).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  •  ") +
                                     textoDe(f, "sorteo_hora", QStringLiteral("--")),
                           QColor(0x75, 0x75, 0x75), 12));
        // The winner chip is added only when the key is present and not null. Otherwise the card
        // has no line for it.
        if (f.contains("numero_ganador") && !f["numero_ganador"].is_null()) {
            auto *n = chip(card, QStringLiteral("N° Ganador: ") + textoDe(f, "numero_ganador"), kAzul, 12);
            n->setObjectName(QStringLiteral("chipGanador"));
            auto *fn = new QHBoxLayout;
            fn->addWidget(n);
            fn->addStretch(1);
            c->addLayout(fn);
        }
        // The grid is three rows of two tiles. The sixth tile is the commission when one was kept;
        // otherwise it is the box.
        auto *rejilla = new QGridLayout;
        rejilla->setSpacing(6);
        rejilla->addWidget(_buildInfoCardMobile(card, QStringLiteral("Vendido"), valor(f, "total_vendido"), kVerde, dinero), 0, 0);
        rejilla->addWidget(_buildInfoCardMobile(card, QStringLiteral("Premio"), valor(f, "total_premios"), kRojo,
                                                QLatin1String(piezasCaja::trazos::bajada)), 0, 1);
        rejilla->addWidget(_buildInfoCardMobile(card, QStringLiteral("Saldo"), valor(f, "saldo"), kAzul,
                                                QLatin1String(piezasCaja::trazos::balanza)), 1, 0);
        rejilla->addWidget(_buildInfoCardMobileCustom(card, QStringLiteral("Acumulado"), acumulado[r].sube ? kVerde : kRojo,
                                                      QLatin1String(acumulado[r].sube ? kTrazoArriba : kTrazoAbajo),
                                                      acumulado[r].valor), 1, 1);
        rejilla->addWidget(_buildInfoCardMobile(card, QStringLiteral("Debe Entregar"), valor(f, "debe_entregar"), kAzul,
                                                QLatin1String(piezasCaja::trazos::pago)), 2, 0);
        const bool conComision = montos::aCentavos(monto(f, "comision_cobrada")) > 0;
        if (conComision)
            rejilla->addWidget(_buildInfoCardMobileCustom(card, QStringLiteral("Comisión"), kMorado, QLatin1String(kTrazoMoneda),
                                                          monto(f, "comision_cobrada")), 2, 1);
        else
            rejilla->addWidget(_buildInfoCardMobile(card, QStringLiteral("Caja"), valor(f, "caja_acumulada"), kIndigo,
                                                    QLatin1String(piezasCaja::trazos::billetera)), 2, 1);
        c->addLayout(rejilla);

        auto *celdas = new QHBoxLayout;
        // Each cell's title sits over its content, and every cell takes an equal share of the row.
        // The content is reparented to the card.
        const auto celda = [&](const QString &titulo, QWidget *contenido) {
            auto *v = new QVBoxLayout;
            v->setSpacing(2);
            v->addWidget(texto(card, titulo, QColor(0x75, 0x75, 0x75), 11), 0, Qt::AlignHCenter);
            contenido->setParent(card);
            v->addWidget(contenido, 0, Qt::AlignHCenter);
            celdas->addLayout(v, 1);
        };
        celda(QStringLiteral("Entregó"), _buildCeldaEntrega(f, card));
        celda(QStringLiteral("Depósito"), _buildCeldaDeposito(f, card));
        celda(QStringLiteral("Pendiente"), _buildCeldaPendiente(f, card));
        c->addLayout(celdas);
        // When the commission took the grid's sixth tile, the box tile is moved under the cells so
        // it still shows.
        if (conComision)
            c->addWidget(_buildInfoCardMobile(card, QStringLiteral("Caja"), valor(f, "caja_acumulada"), kIndigo,
                                              QLatin1String(piezasCaja::trazos::billetera)));
        // In the card form the actions row is added only for users who manage the box, so others
        // get no empty row.
        if (contexto_.puedeGestionar)
            c->addWidget(_buildAcciones(f, card, true));
        col->addWidget(card);
    }

    auto *resumen = new QFrame(w);
    resumen->setObjectName(QStringLiteral("resumenTotal"));
    resumen->setStyleSheet(QStringLiteral("#resumenTotal { background: #FFF8E1; border: 2px solid #FFB300; border-radius: 10px; }"));
    auto *rc = new QVBoxLayout(resumen);
    rc->addWidget(texto(resumen, QStringLiteral("RESUMEN TOTAL SEMANAL"), QColor(0xE6, 0x51, 0x00), 14, true));
    auto *g = new QGridLayout;
    g->setSpacing(6);
    struct Tile {
        const char *etiqueta;
        double monto;
        QColor color;
        const char *trazo;
    };
    // Eight tiles always show, and a ninth is added when the net of actions is not zero cents. The
    // final running balance switches colour by its sign in cents.
    QList<Tile> tiles{
        {"Total Vendido", t.vendido, kVerde, piezasCaja::trazos::dinero},
        {"Total Premios", t.premios, kRojo, piezasCaja::trazos::bajada},
        {"Total Entregado", t.entregado, kIndigo, piezasCaja::trazos::pago},
        {"Total Faltó", t.falto, kNaranja, kTrazoAbajo},
        {"Acumulado Final", t.acumuladoFinal, montos::aCentavos(t.acumuladoFinal) >= 0 ? kVerde : kRojo, kTrazoArriba},
        {"Total Recibió", t.depositoPremio, kTeal, kTrazoRecibo},
        {"Deuda Final", t.deudaFinal, kNaranja, piezasCaja::trazos::balanza},
        {"Caja Final", t.cajaFinal, kIndigo, piezasCaja::trazos::billetera},
    };
    if (montos::aCentavos(t.netoAcciones) != 0)
        tiles.append({"Total Acciones", t.netoAcciones, kNaranja, kTrazoEditar});
    // Tiles are laid two per row with i / 2 and i % 2, so the ninth lands alone at row 4, column
    // 0.
    for (int i = 0; i < tiles.size(); ++i)
        g->addWidget(_buildTotalCardMobile(resumen, QString::fromUtf8(tiles[i].etiqueta), tiles[i].color,
                                           QLatin1String(tiles[i].trazo), tiles[i].monto),
                     i / 2, i % 2);
    rc->addLayout(g);
    col->addWidget(resumen);
    return w;
}

// ---- The row's dialogs and writes -------------------------------------------------

template<typename F, typename... A>
QCoro::Task<> TablaEntregas::escribir(qint64 vendedorId, F funcion, A... args) {
    // The key is set before the in-progress test. While a write runs, another call that finds it
    // in progress returns at once, emitting neither signal.
    escritura_->clave(claveEscrituraEntregas(vendedorId));
    if (escritura_->enCurso())
        co_return;
    QPointer<TablaEntregas> self(this);
    // The start is announced before the await. The end signal below is only sent when enviar
    // answers an outcome and this widget still exists.
    emit escrituraIniciada();
    // The write's own function reports an unknown outcome in what it answers
    // (the tab reloads on it), so the write object reloads nothing itself.
    const std::optional<FinCambio> fin = co_await escritura_->enviar(funcion, args...);
    if (fin && self)
        emit self->escrituraTerminada(*fin);
}

// Permission is checked again here, since the stored context can change between a cell being built
// and pressed. The vendor id is taken before the dialog opens, so the write goes to the vendor the
// row belongs to. The dialog is held by QPointer, and its type and amount are read only if it
// survived the wait and was accepted.
QCoro::Task<> TablaEntregas::_mostrarDialogoPendiente(Json fila) {
    if (!contexto_.puedeGestionar)
        co_return;
    QPointer<TablaEntregas> self(this);
    const qint64 vendedor = contexto_.vendedorId;
    QPointer<DialogoPendiente> d = new DialogoPendiente(fila, this);
    const int r = co_await mostrarDialogo(d);
    if (r != QDialog::Accepted || !d || !self)
        co_return;
    const TipoPendiente tipo = d->tipo();
    const double monto = d->monto();
    co_await escribir(vendedor, &escribirPendiente, vendedor, fila, tipo, monto);
}

// A per-draw dialog that changed something: the tab reloads, with no message of its own.
void TablaEntregas::recargarTrasDialogo() {
    // Sends the same pair of signals a write would, back to back, with recargar set so the owner
    // reloads.
    emit escrituraIniciada();
    FinCambio fin;
    fin.recargar = true;
    emit escrituraTerminada(fin);
}

QCoro::Task<> TablaEntregas::_mostrarDialogoRegistrarEntrega(Json fila) {
    if (!contexto_.puedeGestionar)
        co_return;
    QPointer<TablaEntregas> self(this);
    // The row belongs to the vendor shown when the dialog opened.
    const ContextoEntregas c = contexto_;
    QPointer<DialogoRegistrarEntrega> d = new DialogoRegistrarEntrega(fila, this);
    const int r = co_await mostrarDialogo(d);
    if (r != QDialog::Accepted || !d || !self)
        co_return;
    const double entregado = d->monto();
    // The commission is worked out from the row, the period's "porcentaje_comision" and
    // cobraComision of the copy taken before the dialog, not from the current context.
    const double comision = comisionFila(fila, monto(c.totales, "porcentaje_comision"), c.cobraComision);
    co_await escribir(c.vendedorId, &escribirEntregaFila, c.vendedorId, c.usuarioId, fila, comision, entregado);
}

// Same pattern as the pending dialog: permission first, the vendor taken before the wait, and the
// amount and description read only from a dialog that is still alive and was accepted.
QCoro::Task<> TablaEntregas::_mostrarDialogoDepositoPremio(Json fila) {
    if (!contexto_.puedeGestionar)
        co_return;
    QPointer<TablaEntregas> self(this);
    const qint64 vendedor = contexto_.vendedorId;
    QPointer<DialogoDepositoPremio> d = new DialogoDepositoPremio(fila, this);
    const int r = co_await mostrarDialogo(d);
    if (r != QDialog::Accepted || !d || !self)
        co_return;
    const double cantidad = d->monto();
    const QString descripcion = d->descripcion();
    co_await escribir(vendedor, &escribirDepositoPremio, vendedor, fila, cantidad, descripcion);
}

namespace {
// The draw of a row as the per-draw dialogs take it; none when the row
// does not carry an integer "sorteo_id" and a text "fecha".
struct SorteoFila {
    qint64 id;
    QString fecha, hora, nombre;
};
// Only "sorteo_id" and "fecha" go through lector's strict readers. When reading fails, the error
// is shown from `desde` and no draw is answered, so the dialog never opens.
std::optional<SorteoFila> sorteoFila(const Json &fila, QWidget *desde) {
    try {
        return SorteoFila{lector::entero(fila, "sorteo_id"), lector::texto(fila, "fecha"), textoDe(fila, "sorteo_hora"),
                          textoDe(fila, "sorteo_nombre")};
    } catch (const std::exception &e) {
        mostrarError(desde, QStringLiteral("Error: ") + servidor::textoDe(e));
        return std::nullopt;
    }
}
}  // namespace

// The dialog gets the table's reload hook through recargarCon. When it is accepted, the tab
// reloads through recargarTrasDialogo; the dialog itself is not read after the wait.
QCoro::Task<> TablaEntregas::_verAjustesRetirosSorteo(Json fila) {
    if (!contexto_.puedeGestionar)
        co_return;
    const auto s = sorteoFila(fila, this);
    if (!s)
        co_return;
    QPointer<TablaEntregas> self(this);
    auto *d = new ahorros::DialogoVerAjustesRetirosIndependiente(contexto_.vendedorId, s->id, s->fecha, s->hora, s->nombre,
                                                                 this);
    d->recargarCon(recarga_);
    const int r = co_await mostrarDialogo(d);
    if (r == QDialog::Accepted && self)
        recargarTrasDialogo();
}

// Opens the add dialog for the row's draw and passes it the row's "caja_acumulada". As with the
// list dialog, acceptance only triggers the reload.
QCoro::Task<> TablaEntregas::_mostrarDialogoAjusteRetiro(Json fila) {
    if (!contexto_.puedeGestionar)
        co_return;
    const auto s = sorteoFila(fila, this);
    if (!s)
        co_return;
    QPointer<TablaEntregas> self(this);
    auto *d = new ahorros::DialogoAjusteRetiroIndependiente(contexto_.vendedorId, s->id, s->fecha, s->hora, s->nombre,
                                                            monto(fila, "caja_acumulada"), this);
    d->recargarCon(recarga_);
    const int r = co_await mostrarDialogo(d);
    if (r == QDialog::Accepted && self)
        recargarTrasDialogo();
}

}  // namespace caja
