/*
 * Loads the day box's closings from the server and shows them as a scrolling list of cards, with
 * an optional day filter in a bar above. The first show, the date picker, the clear button and the
 * refresh button all lead to _cargarHistorial. Each load shows the waiting page, awaits the data
 * source, keeps the rows in cierres_ and calls _mostrarFilas, which rebuilds every card and picks
 * the empty page or the list. A card whose row has a readable id opens a DetalleCierreScreen on
 * the navigator. The soloPropios_ form asks a different endpoint and never adds the point-of-sale
 * line.
 */
#include "caja/HistorialCierresTab.h"

#include "caja/DataSourceCaja.h"
#include "caja/DetalleCierreScreen.h"
#include "caja/ModeloCaja.h"
#include "caja/PiezasCaja.h"
#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "shell/Navegador.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;

namespace {

// A closing card: the whole card is one button that opens the detail.
class TarjetaCierre : public QAbstractButton {
public:
    // The card keeps a fixed height, so inside the scroll column it stays at its content's height
    // and does not stretch.
    explicit TarjetaCierre(QWidget *padre) : QAbstractButton(padre) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The card's size follows the layout the card builder sets on it; without a layout it falls
    // back to the button's own hints.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // A focused card gets a 2 px blue border and a hovered one a light grey fill. The rect is
    // inset by one pixel so the wider pen is not clipped at the widget's edge.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? QColor(0x19, 0x76, 0xD2) : QColor(0xE0, 0xE0, 0xE0), hasFocus() ? 2 : 1));
        p.setBrush(underMouse() ? QColor(0xFA, 0xFA, 0xFA) : Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// An amount chip: the label over "L." and the amount, in the chip's colour.
QWidget *infoChip(QWidget *padre, const QString &etiqueta, const QColor &color, double monto) {
    QVBoxLayout *c = nullptr;
    // cajaTenida hands back the tinted box and, through c, the column layout that the label and
    // amount go into.
    auto *chip = piezasCaja::cajaTenida(padre, color, &c);
    // The name is "chip" plus the label without spaces, so "Saldo Final" gives "chipSaldoFinal".
    // The sheet's "#cajaTenida" selector is then renamed to match, so the tint still applies to
    // this renamed chip and only to it.
    chip->setObjectName(QStringLiteral("chip") + QString(etiqueta).remove(QLatin1Char(' ')));
    chip->setStyleSheet(chip->styleSheet().replace(QStringLiteral("#cajaTenida"), QLatin1Char('#') + chip->objectName()));
    c->setSpacing(2);
    c->setContentsMargins(10, 6, 10, 6);
    auto *e = new QLabel(etiqueta, chip);
    e->setTextFormat(Qt::PlainText);
    e->setStyleSheet(QStringLiteral("color: %1; font-size: 8pt;").arg(color.name()));
    auto *v = new QLabel(caja::montoPunto(monto), chip);
    v->setTextFormat(Qt::PlainText);
    v->setObjectName(QStringLiteral("monto"));
    v->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    c->addWidget(e);
    c->addWidget(v);
    return chip;
}

}  // namespace

// The public form, used for administrators and clerks, passes soloPropios as false.
HistorialCierresTab::HistorialCierresTab(const UserModel &user, QWidget *parent) : HistorialCierresTab(user, false, parent) {}

// The seller form passes true, which changes both the endpoint and the card contents.
HistorialCierresTabVendedor::HistorialCierresTabVendedor(const UserModel &user, QWidget *parent)
    : HistorialCierresTab(user, true, parent) {}

HistorialCierresTab::HistorialCierresTab(const UserModel &user, bool soloPropios, QWidget *parent)
    : QWidget(parent), user_(user), soloPropios_(soloPropios) {
    setObjectName(soloPropios ? QStringLiteral("HistorialCierresTabVendedor") : QStringLiteral("HistorialCierresTab"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraFiltro"));
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setStyleSheet(QStringLiteral("#barraFiltro { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(16, 10, 16, 10);
    botonFecha_ = new QPushButton(iconos::icono(QStringLiteral("calendario"), QColor(0x19, 0x76, 0xD2)),
                                  QStringLiteral("Seleccionar Fecha"), barra);
    botonFecha_->setObjectName(QStringLiteral("botonFecha"));
    botonFecha_->setAccessibleName(botonFecha_->text());
    botonFecha_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #1976D2; color: #1976D2; border-radius: 6px;"
                                              " padding: 6px 14px; background: white; }"
                                              "QPushButton:focus { border: 2px solid #1976D2; }"));
    // The clear button stays hidden until a day is set; _fijarFecha shows or hides it with the
    // filter.
    limpiar_ = new QToolButton(barra);
    limpiar_->setObjectName(QStringLiteral("limpiarFiltro"));
    limpiar_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::cerrar), 18, QColor(0x61, 0x61, 0x61))));
    limpiar_->setToolTip(QStringLiteral("Limpiar filtro"));
    limpiar_->setAccessibleName(QStringLiteral("Limpiar filtro"));
    limpiar_->setAutoRaise(true);
    limpiar_->hide();
    auto *actualizar = new QToolButton(barra);
    actualizar->setObjectName(QStringLiteral("actualizarHistorial"));
    actualizar->setIcon(iconos::icono(QStringLiteral("actualizar"), QColor(0x61, 0x61, 0x61)));
    actualizar->setToolTip(QStringLiteral("Actualizar"));
    actualizar->setAccessibleName(QStringLiteral("Actualizar"));
    actualizar->setAutoRaise(true);
    fila->addWidget(botonFecha_);
    fila->addWidget(limpiar_);
    fila->addStretch(1);
    fila->addWidget(actualizar);
    col->addWidget(barra);

    // The page order is fixed: 0 waiting, 1 empty, 2 list. _cargarHistorial and _mostrarFilas
    // switch pages by these indices.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ec = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 32);
    anillo->setAccessibleName(QStringLiteral("Cargando cierres"));
    ec->addWidget(anillo, 0, Qt::AlignCenter);
    cuerpo_->addWidget(espera);

    auto *vacio = new QWidget(cuerpo_);
    auto *vc = new QVBoxLayout(vacio);
    vc->addStretch(1);
    auto *icono = new QLabel(vacio);
    icono->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 64, QColor(0xBD, 0xBD, 0xBD)));
    icono->setAlignment(Qt::AlignCenter);
    auto *texto = new QLabel(QStringLiteral("No hay cierres registrados"), vacio);
    texto->setObjectName(QStringLiteral("sinCierres"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 12pt;"));
    vc->addWidget(icono);
    vc->addWidget(texto);
    vc->addStretch(1);
    cuerpo_->addWidget(vacio);

    auto *desplazamiento = new QScrollArea(cuerpo_);
    // A resizable scroll widget makes the card column follow the viewport's width.
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(desplazamiento);
    lista_->setObjectName(QStringLiteral("listaCierres"));
    columna_ = new QVBoxLayout(lista_);
    columna_->setSpacing(10);
    desplazamiento->setWidget(lista_);
    cuerpo_->addWidget(desplazamiento);
    // The tab starts on the empty page; the first show replaces it with the waiting page.
    cuerpo_->setCurrentIndex(1);
    col->addWidget(cuerpo_, 1);

    // Picking a day and clearing the filter both end in _fijarFecha, which reloads; refresh
    // reloads with the current filter.
    connect(botonFecha_, &QPushButton::clicked, this, [this] { _seleccionarFecha(); });
    connect(limpiar_, &QToolButton::clicked, this, [this] { _fijarFecha(std::nullopt); });
    connect(actualizar, &QToolButton::clicked, this, [this] { _cargarHistorial(); });
}

// Only the first show loads. Later shows keep the list as it was, and only the refresh button or a
// filter change loads it again.
void HistorialCierresTab::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!cargado_) {
        cargado_ = true;
        _cargarHistorial();
    }
}

// Card margins shrink on narrow widths: at 480 px wide they are 12, at 600 px and above they are
// 16.
void HistorialCierresTab::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    const int m = e->size().width() < 600 ? 12 : 16;
    columna_->setContentsMargins(m, m, m, m);
}

QCoro::Task<> HistorialCierresTab::_cargarHistorial() {
    // self turns null if the tab is destroyed while the request is awaited, so nothing after the
    // await touches a dead widget.
    QPointer<HistorialCierresTab> self(this);
    // Of two loads that overlap, the one started last is shown: its rows
    // belong to the filter on the button.
    const int numero = ++carga_;
    cargando_ = true;
    cuerpo_->setCurrentIndex(0);
    std::optional<QString> fecha;
    // With no filter, fecha stays empty and the request is not limited to one day.
    if (fecha_)
        fecha = fecha_->toString(QStringLiteral("yyyy-MM-dd"));
    Json r;
    if (soloPropios_)
        r = co_await DataSource::obtenerHistorialCierresUsuario(fecha, user_.idusuario);
    else
        r = co_await DataSource::obtenerHistorialCierres(fecha, user_.esMaster() ? 0 : user_.idusuario);
    // A destroyed tab, or a newer load that raised carga_, drops this reply; that newer load then
    // sets the page and the flag.
    if (!self || numero != carga_)
        co_return;
    try {
        if (servidor::exito(r)) {
            QList<Json> filas;
            // Every row must pass exigirMontos. If one throws, the catch shows the error and
            // cierres_ keeps the previous rows, because it is assigned only after the loop ends.
            for (const Json &f : lector::lista(r.at("data"))) {
                lector::exigirMontos(f);
                filas.append(f);
            }
            cierres_ = filas;
        } else {
            // The server's "error" value is shown if present and not null; otherwise a generic
            // text is shown.
            const auto e = r.find("error");
            mostrarInfo(this, e != r.end() && !e->is_null() ? lector::textoDeValor(*e) : QStringLiteral("Error desconocido"));
        }
    } catch (const std::exception &e) {
        mostrarInfo(this, QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    // On success and on failure alike the list is redrawn, so a failed load shows the earlier rows
    // again and does not stay on the spinner.
    cargando_ = false;
    _mostrarFilas();
}

void HistorialCierresTab::_mostrarFilas() {
    // This empties the whole column, cards and the trailing stretch alike. Widgets are left to the
    // event loop to delete, and the layout items are freed at once.
    while (QLayoutItem *item = columna_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const Json &f : cierres_)
        columna_->addWidget(_buildCierreCard(f));
    // The trailing stretch keeps the cards packed at the top when they do not fill the view.
    columna_->addStretch(1);
    // No rows shows the empty page (1); any rows shows the list (2).
    cuerpo_->setCurrentIndex(cierres_.isEmpty() ? 1 : 2);
}

QWidget *HistorialCierresTab::_buildCierreCard(const Json &fila) {
    auto *t = new TarjetaCierre(lista_);
    t->setObjectName(QStringLiteral("tarjetaCierre"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(6);
    auto *arriba = new QHBoxLayout;
    auto *icono = new QLabel(t);
    icono->setPixmap(iconos::pixmap(QStringLiteral("calendario"), 18, QColor(0x19, 0x76, 0xD2)));
    const QString fecha = caja::fechaCierre(fila);
    auto *f = new QLabel(fecha, t);
    f->setTextFormat(Qt::PlainText);
    f->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    // A missing or null key yields an empty string, so the labels never show the text of a null.
    const auto texto = [&](const char *clave) {
        const auto it = fila.find(clave);
        return it == fila.end() || it->is_null() ? QString() : lector::textoDeValor(*it);
    };
    auto *hora = new QLabel(texto("hora_cierre"), t);
    hora->setTextFormat(Qt::PlainText);
    hora->setStyleSheet(QStringLiteral("color: #757575;"));
    arriba->addWidget(icono);
    arriba->addWidget(f, 1);
    arriba->addWidget(hora);
    col->addLayout(arriba);
    const QString usuario = texto("nombre_usuario");
    auto *quien = new QLabel(QStringLiteral("Usuario: ") + usuario, t);
    quien->setTextFormat(Qt::PlainText);
    col->addWidget(quien);
    const QString punto = texto("punto_venta");
    // The point-of-sale line appears only in the non-seller form, for a master user, and when the
    // row holds a non-null value.
    if (!soloPropios_ && user_.esMaster() && fila.contains("punto_venta") && !fila["punto_venta"].is_null()) {
        auto *pv = new QLabel(QStringLiteral("Punto de Venta: ") + punto, t);
        pv->setTextFormat(Qt::PlainText);
        pv->setObjectName(QStringLiteral("puntoVentaCierre"));
        pv->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        col->addWidget(pv);
    }
    auto *linea = new QFrame(t);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    col->addWidget(linea);
    auto *chips = new QHBoxLayout;
    // The main chip shows the row's saldo_sistema under the label "Saldo Final".
    chips->addWidget(infoChip(t, QStringLiteral("Saldo Final"), QColor(0x19, 0x76, 0xD2), ahorro::_toDouble(fila, "saldo_sistema")));
    // chipDiferencia may give nothing, and then only the balance chip shows. A sobrante is green
    // and anything else red.
    if (const auto d = caja::chipDiferencia(fila))
        chips->addWidget(infoChip(t, d->etiqueta, d->sobrante ? QColor(0x38, 0x8E, 0x3C) : QColor(0xD3, 0x2F, 0x2F), d->monto));
    chips->addStretch(1);
    col->addLayout(chips);
    t->setAccessibleName(QStringLiteral("Cierre del ") + fecha + QStringLiteral(", ") + usuario);
    // Without a parseable id the card is disabled and gets no click handler, so it cannot open an
    // empty detail.
    const auto id = lector::enteroDeTextoSiSePuede(fila, "idCierre");
    t->setEnabled(id.has_value());
    if (id)
        connect(t, &QAbstractButton::clicked, this, [this, v = *id] { _verDetalleCierre(v); });
    return t;
}

QCoro::Task<> HistorialCierresTab::_seleccionarFecha() {
    QPointer<HistorialCierresTab> self(this);
    OpcionesFecha o;
    // The picker opens on the current filter, or on today when there is none. The latest day it
    // allows is today.
    o.inicial = fecha_.value_or(QDate::currentDate());
    o.primero = QDate(2020, 1, 1);
    o.ultimo = QDate::currentDate();
    const std::optional<QDate> dia = co_await seleccionarFecha(this, o);
    // A cancelled picker or a destroyed tab leaves the filter and the list as they were.
    if (!self || !dia)
        co_return;
    _fijarFecha(*dia);
}

void HistorialCierresTab::_fijarFecha(std::optional<QDate> dia) {
    fecha_ = dia;
    // The button shows the chosen day as day/month/year; clearing the filter restores its prompt,
    // and the accessible name follows.
    botonFecha_->setText(dia ? dia->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Seleccionar Fecha"));
    botonFecha_->setAccessibleName(botonFecha_->text());
    limpiar_->setVisible(dia.has_value());
    _cargarHistorial();
}

void HistorialCierresTab::_verDetalleCierre(qint64 idCierre) {
    // Without a navigator above this tab, the tap does nothing.
    if (auto *n = Navegador::de(this))
        n->apilar(new DetalleCierreScreen(idCierre));
}
