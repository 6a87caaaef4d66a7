/*
 * Shows four statistics pages on one screen: popular numbers, sales per point of sale, past
 * winners and a general summary. All four share one set of filters: a period chip and, for master
 * users, a point-of-sale and draw picker. Any filter change goes through _cargarDatos. It
 * snapshots the filters, fetches the four datasets one after another, and keeps them only if no
 * later load started meanwhile. _mostrarFiguras then rebuilds every page from the stored JSON.
 * Non-master users are fixed to their own point of sale and get an info line instead of the
 * pickers.
 */
#include "ventas/NumerosPopularesScreen.h"

#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "platform/Falla.h"
#include "ventas/DataSourceVentasDia.h"
#include "ventas/VentasDelDiaPiezas.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

using servidor::Json;

namespace numerosPopulares {

// Period key and label pairs. The key is sent in the filter and names each chip as "periodo_" plus
// key, which elegirPeriodo matches against.
const QList<QPair<QString, QString>> &periodos() {
    static const QList<QPair<QString, QString>> p = {
        {QStringLiteral("hoy"), QStringLiteral("Hoy")},
        {QStringLiteral("semana"), QStringLiteral("Esta Semana")},
        {QStringLiteral("mes"), QStringLiteral("Este Mes")},
        {QStringLiteral("trimestre"), QStringLiteral("Trimestre")},
        {QStringLiteral("año"), QStringLiteral("Este Año")},
    };
    return p;
}

QString numero(const Json &v) {
    // Pads to two digits on the left: 7 becomes "07", null becomes "00", and 123 stays "123".
    return (v.is_null() ? QString() : lector::textoDeValor(v)).rightJustified(2, QLatin1Char('0'));
}

// Accepts a number or numeric text, trimmed. Anything else, or text that does not parse, counts as
// 0.
QString dinero(const Json &v, int decimales) {
    double monto = 0;
    if (v.is_number())
        monto = v.get<double>();
    else if (v.is_string())
        monto = QString::fromStdString(v.get<std::string>()).trimmed().toDouble();
    return QStringLiteral("L.") + formatearNumero(monto, decimales);
}

QString texto(const Json &o, const char *clave, const QString &siFalta) {
    // A non-object, a missing key or a null value all give siFalta.
    if (!o.is_object())
        return siFalta;
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? siFalta : lector::textoDeValor(*it);
}

// Value over the largest value, kept within 0 to 1. For example, 30 of 120 gives 0.25. A largest
// value of 0 or less gives 0, never a division.
double fraccion(double valor, double mayor) { return mayor > 0 ? std::clamp(valor / mayor, 0.0, 1.0) : 0.0; }

// Two columns under 600 px, so width 0 never divides. Otherwise width / 200: 600 gives 3, 1000
// gives 5.
int columnasResumen(int ancho) { return ancho < 600 ? 2 : ancho / 200; }

}  // namespace numerosPopulares

namespace {

using namespace numerosPopulares;
using literal::etiqueta;

// Returns a reference to one static null for a non-object or a missing key, so callers can always
// test or read the result.
const Json &valor(const Json &o, const char *clave) {
    static const Json nulo;
    if (!o.is_object())
        return nulo;
    const auto it = o.find(clave);
    return it == o.end() ? nulo : *it;
}

double numeroDe(const Json &o, const char *clave) {
    const Json &v = valor(o, clave);
    if (v.is_number())
        return v.get<double>();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()).toDouble() : 0.0;
}

QLabel *encabezado(const QString &t, QWidget *padre) {
    return etiqueta(t, padre, QStringLiteral("font-size: 14pt; font-weight: bold; color: #212121;"));
}

using piezasVentas::tarjeta;

QLabel *icono(const QString &nombre, int lado, const QColor &color, QWidget *padre) {
    // A fixed square of the given side showing one tinted icon.
    auto *l = new QLabel(padre);
    l->setPixmap(iconos::pixmap(nombre, lado, color));
    l->setFixedSize(lado, lado);
    return l;
}

// An icon on a round coloured badge.
QLabel *insignia(const QString &nombre, const QColor &fondo, const QColor &color, QWidget *padre) {
    auto *l = new QLabel(padre);
    // The 21 px radius on a 42 px square makes the badge a circle.
    l->setFixedSize(42, 42);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(iconos::pixmap(nombre, 22, color));
    l->setStyleSheet(QStringLiteral("background: %1; border-radius: 21px;").arg(fondo.name()));
    return l;
}

QLabel *cajaNumero(const QString &t, const QColor &fondo, const QColor &color, QWidget *padre) {
    auto *l = new QLabel(t, padre);
    // Plain text, so whatever the server sends is never read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFixedSize(50, 50);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; font-size: 16pt; font-weight: bold;")
                         .arg(fondo.name(), color.name()));
    return l;
}

// A card holding one row; answers the card and the row to fill.
std::pair<QFrame *, QHBoxLayout *> tarjetaFila(QWidget *padre) {
    // Fixed margins and spacing give every row card the same padding.
    QFrame *t = tarjeta(padre);
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(12, 10, 14, 10);
    fila->setSpacing(12);
    return {t, fila};
}

// The middle of a card's row: its first line in bold, the others in grey;
// it takes the spare width.
void lineasTarjeta(QHBoxLayout *fila, QWidget *t, const QStringList &lineas) {
    auto *medio = new QVBoxLayout;
    medio->setSpacing(1);
    for (qsizetype i = 0; i < lineas.size(); ++i)
        medio->addWidget(etiqueta(lineas[i], t,
                                  i == 0 ? QStringLiteral("font-weight: bold; font-size: 11pt;")
                                         : QStringLiteral("color: #616161;")));
    // Stretch 1 lets the text column take the width the badge and amount leave.
    fila->addLayout(medio, 1);
}

// An amount over its caption, at the right of a card.
QVBoxLayout *columnaMonto(const QString &monto, const QString &leyenda, const QString &color, QWidget *padre) {
    // Both lines are right-aligned so amounts line up down the page.
    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(1);
    auto *m = etiqueta(monto, padre, QStringLiteral("font-weight: bold; font-size: 12pt; color: %1;").arg(color));
    m->setAlignment(Qt::AlignRight);
    auto *l = etiqueta(leyenda, padre, QStringLiteral("color: #757575; font-size: 9pt;"));
    l->setAlignment(Qt::AlignRight);
    derecha->addWidget(m);
    derecha->addWidget(l);
    return derecha;
}

// A tab's page: the heading, then `cuerpo` fills it.
QWidget *hoja(const QString &titulo, QVBoxLayout *&col) {
    // The page has no parent yet; setWidget on a tab's scroll area takes it later.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("hoja"));
    w->setStyleSheet(QStringLiteral("#hoja { background: #F5F6FA; }"));
    col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(encabezado(titulo, w));
    return w;
}

// A horizontal bar filled from the left to a fraction.
class BarraDistribucion : public QWidget {
public:
    // Fixed to at least 12 px high, it stretches horizontally with its grid column.
    BarraDistribucion(double fraccion, QWidget *padre) : QWidget(padre), fraccion_(fraccion) {
        setMinimumHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    double fraccion() const { return fraccion_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        // The track is inset 1 px top and bottom; the blue fill covers width × fraction from the
        // left. A fraction of 0 draws the grey track only.
        const QRectF r = QRectF(rect()).adjusted(0, 1, 0, -1);
        p.drawRoundedRect(r, 5, 5);
        if (fraccion_ > 0) {
            p.setBrush(QColor(0x1E, 0x88, 0xE5));
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * fraccion_, r.height()), 5, 5);
        }
    }

private:
    double fraccion_;
};

// The summary cards: two columns below 600 px, else one per 200 px; each
// card 1.2 times as wide as it is high, 12 px apart.
class RejillaResumen : public QWidget {
public:
    // Cells are placed by hand in resizeEvent rather than through a layout.
    explicit RejillaResumen(QWidget *padre) : QWidget(padre) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void agregar(QWidget *w) {
        // The cell is reparented here so it is positioned inside this grid.
        w->setParent(this);
        celdas_.append(w);
    }
    bool hasHeightForWidth() const override { return true; }
    // Rows round up. For example, 5 cells at width 500 make 2 columns and 244 px cells, 203 px
    // high; 3 rows give 3 × 203 + 2 × 12 = 633. No cells give 0.
    int heightForWidth(int ancho) const override {
        const int columnas = columnasResumen(ancho);
        const int filas = static_cast<int>((celdas_.size() + columnas - 1) / columnas);
        return filas * alto(ancho) + qMax(0, filas - 1) * kHueco;
    }
    // The preferred size is the height the cells need at 600 px.
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }

protected:
    // At width 1000: 5 columns, cells (1000 − 4 × 12) / 5 = 190 wide and 158 high, placed 202 px
    // apart. updateGeometry makes the parent ask heightForWidth again.
    void resizeEvent(QResizeEvent *) override {
        const int columnas = columnasResumen(width());
        const int ancho = celda(width());
        for (int i = 0; i < celdas_.size(); ++i)
            celdas_[i]->setGeometry((i % columnas) * (ancho + kHueco), (i / columnas) * (alto(width()) + kHueco), ancho,
                                    alto(width()));
        updateGeometry();
    }

private:
    static constexpr int kHueco = 12;
    static int celda(int ancho) {
        const int c = columnasResumen(ancho);
        // At least 1 px, however narrow the grid.
        return qMax(1, (ancho - (c - 1) * kHueco) / c);
    }
    // Height is the cell width divided by 1.2, truncated.
    static int alto(int ancho) { return static_cast<int>(celda(ancho) / 1.2); }
    QList<QWidget *> celdas_;
};

// The point-of-sale entries: a shop icon, the name and, for an inactive
// point, a small "Inactivo" tag.
class DelegadoPuntoVenta : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The role under which _llenarPuntosVenta stores whether a point is inactive.
    static constexpr int rolInactivo = Qt::UserRole + 2;

    void paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &i) const override {
        const bool inactivo = i.data(rolInactivo).toBool();
        QStyleOptionViewItem o = opcion;
        if (inactivo)
            o.rect.setRight(o.rect.right() - 70);
        QStyledItemDelegate::paint(p, o, i);
        if (!inactivo)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QFont f = opcion.font;
        f.setPointSizeF(f.pointSizeF() * 0.8);
        // The tag is 60 × 18, 66 px from the item's right edge and vertically centred, drawn in a
        // font 0.8 times the item's size.
        const QRect tag(opcion.rect.right() - 66, opcion.rect.center().y() - 9, 60, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xEE, 0xEE, 0xEE));
        p->drawRoundedRect(tag, 4, 4);
        p->setFont(f);
        p->setPen(QColor(0x61, 0x61, 0x61));
        p->drawText(tag, Qt::AlignCenter, QStringLiteral("Inactivo"));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        // Inactive items ask for 70 px more width; every item is at least 28 px high.
        return QSize(s.width() + (i.data(rolInactivo).toBool() ? 70 : 0), qMax(s.height(), 28));
    }
};

}  // namespace

NumerosPopularesScreen::NumerosPopularesScreen(const UserModel &user, QWidget *parent) : Pantalla(parent), user_(user) {
    setObjectName(QStringLiteral("NumerosPopularesScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Números Populares"), this));

    // The tabs sit in the app bar's colour, under its title.
    auto *franja = new QWidget(this);
    franja->setObjectName(QStringLiteral("franjaPestanas"));
    franja->setAttribute(Qt::WA_StyledBackground);
    franja->setStyleSheet(QStringLiteral(
        "#franjaPestanas { background: #1565C0; }"
        "#franjaPestanas QTabBar::tab { color: #BBDEFB; padding: 8px 24px; background: transparent; font-weight: bold;"
        " border-bottom: 3px solid transparent; }"
        "#franjaPestanas QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"));
    auto *filaPestanas = new QHBoxLayout(franja);
    filaPestanas->setContentsMargins(8, 0, 8, 0);
    pestanas_ = new QTabBar(franja);
    pestanas_->setObjectName(QStringLiteral("pestanas"));
    pestanas_->setAccessibleName(QStringLiteral("Pestañas"));
    pestanas_->setExpanding(true);
    pestanas_->setDrawBase(false);
    for (const QString &t : {QStringLiteral("Populares"), QStringLiteral("Estadísticas"), QStringLiteral("Ganadores"),
                             QStringLiteral("Resumen")})
        pestanas_->addTab(t);
    auto *centroPestanas = new QWidget(franja);
    // The tabs are capped at 1400 px, the same width as the centred content column below.
    centroPestanas->setMaximumWidth(1400);
    auto *cp = new QHBoxLayout(centroPestanas);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->addWidget(pestanas_);
    filaPestanas->addWidget(centroPestanas);
    col->addWidget(franja);

    auto *fondo = new QWidget(this);
    fondo->setObjectName(QStringLiteral("fondoPopulares"));
    fondo->setAttribute(Qt::WA_StyledBackground);
    fondo->setStyleSheet(QStringLiteral("#fondoPopulares { background: #F5F6FA; }"));
    QVBoxLayout *pila = piezasVentas::columnaCentrada(fondo, 1400);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    QWidget *columna = pila->parentWidget();
    pila->addWidget(_buildFiltersSection());

    // Page 0 of the stack is the waiting page and page 1 holds the four tab pages. _mostrarFiguras
    // switches between them by loading_.
    contenido_ = new QStackedWidget(columna);
    contenido_->addWidget(piezasVentas::paginaEspera(contenido_, QStringLiteral("Cargando")));
    paginas_ = new QStackedWidget(contenido_);
    // One scroll area per tab, in tab order; hojas_[i] is the page tab i shows.
    for (int i = 0; i < 4; ++i) {
        auto *area = new QScrollArea(paginas_);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        hojas_.append(area);
        paginas_->addWidget(area);
    }
    contenido_->addWidget(paginas_);
    pila->addWidget(contenido_, 1);
    col->addWidget(fondo, 1);
    connect(pestanas_, &QTabBar::currentChanged, paginas_, &QStackedWidget::setCurrentIndex);

    // A non-master user is pinned to their own point of sale before any data is loaded.
    if (!esMaster())
        puntoVentaSeleccionado_ = user_.puntoVentaId;
    // Builds the four pages from empty data so the tabs are never blank before the first load.
    _mostrarFiguras();
}

QPushButton *NumerosPopularesScreen::_buildPeriodChip(const QString &clave, const QString &etiquetaChip,
                                                      QWidget *padre) {
    auto *chip = new QPushButton(etiquetaChip, padre);
    chip->setObjectName(QStringLiteral("periodo_") + clave);
    chip->setAccessibleName(etiquetaChip);
    chip->setCheckable(true);
    // The chip for the current period starts checked.
    chip->setChecked(clave == periodo_);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: #424242; border: 1px solid #BDBDBD; border-radius: 15px;"
        " padding: 5px 14px; }"
        "QPushButton:checked { background: #1565C0; color: white; border-color: #1565C0; font-weight: bold; }"
        "QPushButton:focus { border: 2px solid #0D47A1; }"));
    // Toggled, not clicked: the keyboard and assistive technology check a
    // chip without clicking it.
    connect(chip, &QPushButton::toggled, this, [this, clave](bool elegido) {
        // Only the chip becoming checked loads data. The chip the exclusive group unchecks emits
        // false and is ignored.
        if (elegido)
            elegirPeriodo(clave);
    });
    return chip;
}

QWidget *NumerosPopularesScreen::_buildFiltersSection() {
    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("filtros"));
    area->setStyleSheet(QStringLiteral("#filtros { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *col = new QVBoxLayout(area);
    col->setContentsMargins(16, 10, 16, 10);
    col->setSpacing(8);

    auto *fila = new QHBoxLayout;
    fila->addWidget(etiqueta(QStringLiteral("Período: "), area, QStringLiteral("font-weight: bold; color: #424242;")));
    auto *chipsArea = new QScrollArea(area);
    chipsArea->setFrameShape(QFrame::NoFrame);
    chipsArea->setWidgetResizable(true);
    chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipsArea->setFixedHeight(44);
    chipsArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *chips = new QWidget(chipsArea);
    auto *filaChips = new QHBoxLayout(chips);
    filaChips->setContentsMargins(0, 2, 0, 2);
    auto *grupo = new QButtonGroup(this);
    // Exclusive, so checking one chip unchecks the one that was checked.
    grupo->setExclusive(true);
    for (const auto &[clave, etiquetaChip] : periodos()) {
        QPushButton *chip = _buildPeriodChip(clave, etiquetaChip, chips);
        grupo->addButton(chip);
        chips_.append(chip);
        filaChips->addWidget(chip);
    }
    filaChips->addStretch(1);
    chipsArea->setWidget(chips);
    fila->addWidget(chipsArea, 1);
    col->addLayout(fila);

    if (esMaster()) {
        auto *linea = new QFrame(area);
        linea->setFrameShape(QFrame::HLine);
        linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        col->addWidget(linea);
        auto *rejilla = new QGridLayout;
        rejilla->setHorizontalSpacing(8);
        auto *lpv = etiqueta(QStringLiteral("Punto de Venta: "), area, QStringLiteral("font-weight: bold; color: #424242;"));
        rejilla->addWidget(lpv, 0, 0);
        // Page 0 of this small stack is a spinner row and page 1 is the combo. _llenarPuntosVenta
        // switches between them.
        auto *pv = new QStackedWidget(area);
        esperaPuntosVenta_ = new Progreso(pv, QColor(0x15, 0x65, 0xC0), 18);
        esperaPuntosVenta_->setAccessibleName(QStringLiteral("Cargando puntos de venta"));
        auto *esperaFila = new QWidget(pv);
        auto *ef = new QHBoxLayout(esperaFila);
        ef->setContentsMargins(0, 0, 0, 0);
        ef->addWidget(esperaPuntosVenta_);
        ef->addStretch(1);
        comboPuntoVenta_ = new QComboBox(pv);
        comboPuntoVenta_->setObjectName(QStringLiteral("filtroPuntoVenta"));
        comboPuntoVenta_->setAccessibleName(QStringLiteral("Punto de Venta"));
        comboPuntoVenta_->setPlaceholderText(QStringLiteral("Seleccione un punto de venta"));
        comboPuntoVenta_->setItemDelegate(new DelegadoPuntoVenta(comboPuntoVenta_));
        comboPuntoVenta_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        comboPuntoVenta_->setMinimumContentsLength(24);
        comboPuntoVenta_->setMinimumHeight(32);
        lpv->setBuddy(comboPuntoVenta_);
        pv->addWidget(esperaFila);
        pv->addWidget(comboPuntoVenta_);
        pv->setCurrentIndex(1);
        pv->setMaximumWidth(480);
        rejilla->addWidget(pv, 0, 1, Qt::AlignLeft);
        connect(comboPuntoVenta_, &QComboBox::activated, this, [this](int i) {
            const QVariant id = comboPuntoVenta_->itemData(i);
            elegirPuntoVenta(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
        });

        auto *ls = etiqueta(QStringLiteral("Sorteo:               "), area,
                            QStringLiteral("font-weight: bold; color: #424242;"));
        rejilla->addWidget(ls, 1, 0);
        comboSorteo_ = new QComboBox(area);
        comboSorteo_->setObjectName(QStringLiteral("filtroSorteo"));
        comboSorteo_->setAccessibleName(QStringLiteral("Sorteo"));
        comboSorteo_->setMinimumContentsLength(24);
        comboSorteo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        comboSorteo_->setMinimumHeight(32);
        ls->setBuddy(comboSorteo_);
        rejilla->addWidget(comboSorteo_, 1, 1, Qt::AlignLeft);
        rejilla->setColumnStretch(1, 1);
        connect(comboSorteo_, &QComboBox::activated, this, [this](int i) {
            const QVariant id = comboSorteo_->itemData(i);
            elegirSorteo(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
        });
        col->addLayout(rejilla);
        // Both combos are filled now with the lists as they stand, empty until the loads finish.
        _llenarPuntosVenta();
        _llenarSorteos();
    } else {
        auto *info = new QHBoxLayout;
        info->addWidget(icono(QStringLiteral("info"), 16, QColor(0x19, 0x76, 0xD2), area));
        info->addWidget(etiqueta(QStringLiteral("Viendo datos de su punto de venta"), area, QStringLiteral("color: #1565C0;")),
                        1);
        col->addLayout(info);
    }
    return area;
}

void NumerosPopularesScreen::alMostrarPrimeraVez() {
    // Only master users load the point-of-sale list. The draws and data load for everyone, started
    // without waiting for each other.
    if (esMaster())
        _cargarPuntosVenta();
    _cargarSorteos();
    _cargarDatos();
}

void NumerosPopularesScreen::elegirPeriodo(const QString &clave) {
    for (QPushButton *chip : chips_) {
        // Checked under a signal blocker, so setting the chips here does not re-enter
        // elegirPeriodo through toggled.
        const QSignalBlocker bloqueo(chip);
        chip->setChecked(chip->objectName() == QStringLiteral("periodo_") + clave);
    }
    // Picking the current period again loads nothing.
    if (clave == periodo_)
        return;
    periodo_ = clave;
    _cargarDatos();
}

void NumerosPopularesScreen::elegirPuntoVenta(std::optional<qint64> id) {
    // Every point-of-sale or draw pick reloads the data, even when the same value is picked again.
    puntoVentaSeleccionado_ = id;
    _cargarDatos();
}

void NumerosPopularesScreen::elegirSorteo(std::optional<qint64> id) {
    sorteoSeleccionado_ = id;
    _cargarDatos();
}

QCoro::Task<> NumerosPopularesScreen::_cargarDatos() {
    QPointer<NumerosPopularesScreen> self(this);
    // Each load bumps cargaActual_; a load whose number is no longer current drops its results.
    const int carga = ++cargaActual_;
    loading_ = true;
    // Shows the waiting page until this load ends.
    contenido_->setCurrentIndex(0);
    // The filters as they stand now: a later change starts a load of its own,
    // and only that one may show its figures.
    const DataSource::FiltroEstadisticas filtro{periodo_, puntoVentaSeleccionado_, sorteoSeleccionado_};
    const auto vigente = [&] { return self && carga == cargaActual_; };
    try {
        // The four requests run one after another. All four results are kept only once every one
        // of them has arrived.
        Json numeros = co_await DataSource::obtenerNumerosPopulares(filtro);
        if (!vigente())
            co_return;
        Json estadisticas = co_await DataSource::obtenerEstadisticasVentas(filtro);
        if (!vigente())
            co_return;
        Json ganadores = co_await DataSource::obtenerHistorialGanadores(filtro);
        if (!vigente())
            co_return;
        Json resumen = co_await DataSource::obtenerResumenGeneral(filtro);
        if (!vigente())
            co_return;
        // The stored datasets change only here, so a failed load keeps the previous figures.
        numeros_ = std::move(numeros);
        estadisticas_ = std::move(estadisticas);
        ganadores_ = std::move(ganadores);
        resumen_ = std::move(resumen);
        loading_ = false;
        _mostrarFiguras();
    } catch (const std::exception &e) {
        if (!vigente())
            co_return;
        loading_ = false;
        _mostrarFiguras();
        // After a failure, the previous figures are shown again before the error.
        mostrarError(QStringLiteral("Error al cargar datos: ") + servidor::textoDe(e), 3000);
    }
}

QCoro::Task<> NumerosPopularesScreen::_cargarPuntosVenta() {
    QPointer<NumerosPopularesScreen> self(this);
    loadingPuntosVenta_ = true;
    // Shows the spinner while the list loads.
    _llenarPuntosVenta();
    try {
        QList<PuntoVenta> puntos = co_await DataSource::obtenerPuntosVenta();
        if (!self)
            co_return;
        puntosVenta_ = std::move(puntos);
        loadingPuntosVenta_ = false;
        puntoVentaSeleccionado_.reset();
        _llenarPuntosVenta();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        loadingPuntosVenta_ = false;
        _llenarPuntosVenta();
        mostrarError(QStringLiteral("Error al cargar puntos de venta: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> NumerosPopularesScreen::_cargarSorteos() {
    QPointer<NumerosPopularesScreen> self(this);
    try {
        QList<HorarioSorteo> horarios = co_await DataSource::obtenerHorariosSorteo();
        if (!self)
            co_return;
        // The draw list is stored and shown in the combo. The selected draw is kept when the list
        // still has it.
        horarios_ = std::move(horarios);
        _llenarSorteos();
    } catch (const std::exception &) {
        // Not reported: the draw filter then offers only "Todos los sorteos".
    }
}

void NumerosPopularesScreen::_llenarPuntosVenta() {
    // Non-master users have no combo, so there is nothing to fill.
    if (!comboPuntoVenta_)
        return;
    // The combo's parent is the small stack built in _buildFiltersSection.
    auto *pila = static_cast<QStackedWidget *>(comboPuntoVenta_->parentWidget());
    pila->setCurrentIndex(loadingPuntosVenta_ ? 0 : 1);
    // Blocked so clearing and refilling emit no index signals.
    const QSignalBlocker bloqueo(comboPuntoVenta_);
    comboPuntoVenta_->clear();
    comboPuntoVenta_->addItem(QStringLiteral("Todos los puntos de venta"));
    for (const PuntoVenta &p : puntosVenta_) {
        comboPuntoVenta_->addItem(iconos::icono(QStringLiteral("tienda"), p.activo ? QColor(0x43, 0xA0, 0x47)
                                                                                         : QColor(0x9E, 0x9E, 0x9E)),
                                  p.nombre, p.id ? QVariant(*p.id) : QVariant());
        comboPuntoVenta_->setItemData(comboPuntoVenta_->count() - 1, !p.activo, DelegadoPuntoVenta::rolInactivo);
        // Inactive points get an accessible name ending in "(Inactivo)", since the tag is only
        // painted.
        if (!p.activo)
            comboPuntoVenta_->setItemData(comboPuntoVenta_->count() - 1, p.nombre + QStringLiteral(" (Inactivo)"),
                                          Qt::AccessibleTextRole);
    }
    int actual = 0;
    for (int i = 1; i < comboPuntoVenta_->count(); ++i)
        if (puntoVentaSeleccionado_ && comboPuntoVenta_->itemData(i).toLongLong() == *puntoVentaSeleccionado_)
            actual = i;
    comboPuntoVenta_->setCurrentIndex(actual);
}

void NumerosPopularesScreen::_llenarSorteos() {
    if (!comboSorteo_)
        return;
    const QSignalBlocker bloqueo(comboSorteo_);
    comboSorteo_->clear();
    comboSorteo_->addItem(QStringLiteral("Todos los sorteos"));
    int actual = 0;
    for (const HorarioSorteo &h : horarios_) {
        // Each entry reads as the formatted time, a space, then the draw name, with the draw id as
        // data.
        comboSorteo_->addItem(formatearHora(h.hora) + QStringLiteral(" ") + h.nombre, h.id);
        if (sorteoSeleccionado_ && *sorteoSeleccionado_ == h.id)
            actual = comboSorteo_->count() - 1;
    }
    comboSorteo_->setCurrentIndex(actual);
}

void NumerosPopularesScreen::_mostrarFiguras() {
    // All four pages are rebuilt from the stored JSON each time, even the one not on screen.
    contenido_->setCurrentIndex(loading_ ? 0 : 1);
    _construirPopulares();
    _construirEstadisticas();
    _construirGanadores();
    _construirResumen();
}

void NumerosPopularesScreen::_construirPopulares() {
    QVBoxLayout *col;
    QWidget *w = hoja(QStringLiteral("Números Más Jugados"), col);
    // Rank comes from the order the server sends; nothing is sorted here.
    int posicion = 0;
    for (const Json &n : numeros_) {
        ++posicion;
        const auto [t, fila] = tarjetaFila(w);
        t->setAccessibleName(QStringLiteral("Número ") + numero(valor(n, "numero")));
        struct Insignia {
            const char *icono;
            QColor fondo;
        };
        // Ranks 1 to 3 get the trophy, medal and badge on gold, silver and orange with white
        // icons. Every later rank gets the trend icon on light blue with a blue icon.
        const Insignia i = posicion == 1   ? Insignia{"trofeo", QColor(0xFF, 0xC1, 0x07)}
                           : posicion == 2 ? Insignia{"medalla", QColor(0xB0, 0xBE, 0xC5)}
                           : posicion == 3 ? Insignia{"insignia", QColor(0xFF, 0x98, 0x00)}
                                           : Insignia{"tendencia", QColor(0xB3, 0xE5, 0xFC)};
        fila->addWidget(insignia(QLatin1String(i.icono), i.fondo, posicion <= 3 ? Qt::white : QColor(0x02, 0x77, 0xBD), t));
        fila->addWidget(cajaNumero(numero(valor(n, "numero")), QColor(0xE3, 0xF2, 0xFD), QColor(0x15, 0x65, 0xC0), t));
        lineasTarjeta(fila, t,
                      {texto(n, "simbolo"), QStringLiteral("Jugado ") + texto(n, "veces_jugado") + QStringLiteral(" veces"),
                       texto(n, "porcentaje") + QStringLiteral("% del total")});
        fila->addLayout(columnaMonto(dinero(valor(n, "monto_total"), 2), QStringLiteral("apostado"),
                                     QStringLiteral("#2E7D32"), t));
        col->addWidget(t);
    }
    col->addStretch(1);
    // Replaces the first tab's page.
    hojas_[0]->setWidget(w);
}

void NumerosPopularesScreen::_construirEstadisticas() {
    QVBoxLayout *col;
    QWidget *w = hoja(QStringLiteral("Estadísticas de Ventas por Punto"), col);
    // First pass finds the most tickets sold, so the top point's bar is full. For example, 120 and
    // 30 give bars of 1.0 and 0.25.
    double mayor = 0;
    for (const Json &e : estadisticas_)
        mayor = std::max(mayor, numeroDe(e, "boletos_vendidos"));
    for (const Json &e : estadisticas_) {
        const auto [t, fila] = tarjetaFila(w);
        fila->addWidget(insignia(QStringLiteral("tienda"), QColor(0xE3, 0xF2, 0xFD), QColor(0x15, 0x65, 0xC0), t));
        lineasTarjeta(fila, t, {texto(e, "punto_venta"), texto(e, "boletos_vendidos") + QStringLiteral(" boletos vendidos")});
        fila->addWidget(etiqueta(dinero(valor(e, "monto_total"), 2), t,
                                 QStringLiteral("font-weight: bold; font-size: 12pt; color: #2E7D32;")));
        col->addWidget(t);
    }
    auto *caja = tarjeta(w);
    auto *cajaCol = new QVBoxLayout(caja);
    cajaCol->setContentsMargins(14, 12, 14, 14);
    cajaCol->addWidget(etiqueta(QStringLiteral("Distribución de Ventas"), caja,
                                QStringLiteral("font-weight: bold; font-size: 12pt;")));
    // With no statistics, the distribution card says so instead of showing bars.
    if (estadisticas_.empty()) {
        cajaCol->addWidget(etiqueta(QStringLiteral("No hay datos disponibles"), caja, QStringLiteral("color: #757575;")));
    } else {
        auto *rejilla = new QGridLayout;
        rejilla->setHorizontalSpacing(10);
        int f = 0;
        for (const Json &e : estadisticas_) {
            rejilla->addWidget(etiqueta(texto(e, "punto_venta"), caja), f, 0);
            // The bar's accessible name is the point's name, so assistive technology can tell the
            // bars apart.
            auto *barra = new BarraDistribucion(fraccion(numeroDe(e, "boletos_vendidos"), mayor), caja);
            barra->setObjectName(QStringLiteral("barraDistribucion"));
            barra->setAccessibleName(texto(e, "punto_venta"));
            rejilla->addWidget(barra, f, 1);
            rejilla->addWidget(etiqueta(texto(e, "boletos_vendidos"), caja, QStringLiteral("color: #424242;")), f, 2);
            ++f;
        }
        // The bar column takes the spare width between the name and the count.
        rejilla->setColumnStretch(1, 1);
        cajaCol->addLayout(rejilla);
    }
    col->addWidget(caja);
    col->addStretch(1);
    hojas_[1]->setWidget(w);
}

void NumerosPopularesScreen::_construirGanadores() {
    QVBoxLayout *col;
    QWidget *w = hoja(QStringLiteral("Historial de Números Ganadores"), col);
    for (const Json &g : ganadores_) {
        const auto [t, fila] = tarjetaFila(w);
        // Winning numbers sit on a gold box with white text, unlike the blue boxes on the popular
        // page.
        fila->addWidget(cajaNumero(numero(valor(g, "numero")), QColor(0xFF, 0xC1, 0x07), Qt::white, t));
        lineasTarjeta(fila, t,
                      {texto(g, "simbolo"), texto(g, "fecha") + QStringLiteral(" - ") + texto(g, "sorteo"),
                       texto(g, "ganadores") + QStringLiteral(" ganadores")});
        fila->addLayout(columnaMonto(dinero(valor(g, "premio_total"), 2), QStringLiteral("en premios"),
                                     QStringLiteral("#E65100"), t));
        col->addWidget(t);
    }
    col->addStretch(1);
    hojas_[2]->setWidget(w);
}

void NumerosPopularesScreen::_construirResumen() {
    QVBoxLayout *col;
    QWidget *w = hoja(QStringLiteral("Resumen General"), col);
    auto *rejilla = new RejillaResumen(w);
    struct Celda {
        const char *titulo;
        QString valor;
        const char *icono;
        QColor color;
    };
    const Json &r = resumen_;
    // Missing totals show "0" for tickets and an amount of 0 for money; the summary amounts use no
    // decimals.
    const QList<Celda> celdas = {
        {"Total Boletos", texto(r, "total_boletos", QStringLiteral("0")), "boleto", QColor(0x15, 0x65, 0xC0)},
        {"Total Ventas", dinero(valor(r, "total_ventas"), 0), "dinero", QColor(0x2E, 0x7D, 0x32)},
        {"Premios Pagados", dinero(valor(r, "total_premios"), 0), "premio", QColor(0xE6, 0x51, 0x00)},
        {"Ganancia Neta", dinero(valor(r, "ganancia_neta"), 0), "tendencia", QColor(0x6A, 0x1B, 0x9A)},
        {"Promedio por Sorteo", dinero(valor(r, "promedio_por_sorteo"), 0), "calculadora", QColor(0x00, 0x83, 0x8F)},
    };
    for (const Celda &c : celdas) {
        auto *t = tarjeta(rejilla);
        t->setAccessibleName(QLatin1String(c.titulo));
        auto *tc = new QVBoxLayout(t);
        tc->setContentsMargins(8, 8, 8, 8);
        tc->addStretch(1);
        tc->addWidget(icono(QLatin1String(c.icono), 30, c.color, t), 0, Qt::AlignCenter);
        // Each value is coloured like its icon.
        auto *v = etiqueta(c.valor, t, QStringLiteral("font-size: 16pt; font-weight: bold; color: %1;").arg(c.color.name()));
        v->setObjectName(QStringLiteral("valorResumen"));
        v->setAlignment(Qt::AlignCenter);
        auto *ti = etiqueta(QLatin1String(c.titulo), t, QStringLiteral("color: #616161;"));
        ti->setAlignment(Qt::AlignCenter);
        ti->setWordWrap(true);
        tc->addWidget(v);
        tc->addWidget(ti);
        tc->addStretch(1);
        rejilla->agregar(t);
    }
    col->addWidget(rejilla);

    auto *caja = tarjeta(w);
    auto *cajaCol = new QVBoxLayout(caja);
    cajaCol->setContentsMargins(14, 12, 14, 14);
    cajaCol->addWidget(etiqueta(QStringLiteral("Datos Adicionales"), caja, QStringLiteral("font-weight: bold; font-size: 12pt;")));
    // A null or missing number shows "--"; otherwise it is padded, so 5 reads "05". The average
    // per ticket keeps 2 decimals.
    const QList<QPair<QString, QString>> datos = {
        {QStringLiteral("Número más jugado:"),
         valor(r, "numero_mas_jugado").is_null() ? QStringLiteral("--") : numero(valor(r, "numero_mas_jugado"))},
        {QStringLiteral("Número menos jugado:"),
         valor(r, "numero_menos_jugado").is_null() ? QStringLiteral("--") : numero(valor(r, "numero_menos_jugado"))},
        {QStringLiteral("Promedio por boleto:"), dinero(valor(r, "promedio_por_boleto"), 2)},
    };
    for (const auto &[nombre, dato] : datos) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(etiqueta(nombre, caja, QStringLiteral("color: #616161;")), 1);
        auto *v = etiqueta(dato, caja, QStringLiteral("font-weight: bold;"));
        v->setObjectName(QStringLiteral("datoAdicional"));
        fila->addWidget(v);
        cajaCol->addLayout(fila);
    }
    col->addWidget(caja);
    col->addStretch(1);
    // Replaces the fourth tab's page.
    hojas_[3]->setWidget(w);
}
