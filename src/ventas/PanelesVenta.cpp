/*
 * Builds the sale panes shown beside the cart: the number pane with an on-screen keypad, the
 * amount pane with amount tiles, a draw checklist and its total, and a three-step progress bar.
 * PanelNumero and PanelMontos connect estadoCambiado to their refrescar and pass the call down to
 * Calculadora, RejillaMontos and ListaSorteos, which all read MainLotteryScreen::estado(). No
 * widget here edits the state; each click or toggle is forwarded as a call to a pantalla method
 * such as _handleNumberInput, _elegirMonto or _marcarSorteo. FormaPanel::Pagina lays a pane out as
 * a step page with navigation buttons and a progress bar; the other forms build a white card.
 */
#include "ventas/PanelesVenta.h"

#include "widgets/Iconos.h"
#include "ventas/MainLotteryScreen.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

using venta::montoL;

namespace {

const QString verde = QStringLiteral("#2E7D32");
const QString azulMarca = QStringLiteral("#1565C0");

// Makes a bold wrapped heading; PlainText keeps the string from being read as rich text.
QLabel *titulo(const QString &texto, int px, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: bold; color: #263238;").arg(px));
    l->setWordWrap(true);
    return l;
}

// Orange AL AZAR button whose click calls pantalla->_alAzar. The screen is the connection's
// context, so the connection goes away with the screen.
QPushButton *botonAlAzar(MainLotteryScreen *pantalla, QWidget *padre) {
    auto *b = new QPushButton(iconos::icono(QStringLiteral("dado"), Qt::white), QStringLiteral("AL AZAR"), padre);
    b->setAccessibleName(QStringLiteral("AL AZAR"));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #F57C00; color: white; font-weight: bold; font-size: 14px;"
                                    " border-radius: 16px; padding: 8px 16px; } QPushButton:hover { background: #EF6C00; }"));
    QObject::connect(b, &QPushButton::clicked, pantalla, [pantalla] { pantalla->_alAzar(); });
    return b;
}

// A white card that holds a pane.
QWidget *tarjeta(QWidget *padre, const char *nombre) {
    auto *w = new QWidget(padre);
    w->setObjectName(QLatin1String(nombre));
    w->setAttribute(Qt::WA_StyledBackground);
    // The style sheet selects the card by its object name, so the white background and radius
    // apply to the card itself and not to its child widgets.
    w->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(QLatin1String(nombre)));
    return w;
}

}  // namespace

// Page button, also used by the cart panel: white text and icon on the given background, at least
// 48 px high, grey when disabled. iconoDespues switches the layout direction so the icon sits
// after the text, as CONTINUAR uses it.
QPushButton *botonPagina(const QString &texto, const QString &icono, const QString &fondo, QWidget *padre,
                         bool iconoDespues) {
    auto *b = new QPushButton(iconos::icono(icono, Qt::white), texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(48);
    b->setIconSize(QSize(20, 20));
    if (iconoDespues)
        b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 15px;"
                                    " border-radius: 8px; padding: 10px; } QPushButton:disabled { background: #BDBDBD; }")
                         .arg(fondo));
    return b;
}

// ---- Keypad ----

TeclaCalculadora::TeclaCalculadora(const QString &texto, const QString &fondo, const QString &colorTexto, QWidget *padre)
    : QPushButton(texto, padre) {
    setAccessibleName(texto);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);  // the keypad answers clicks only
    // Expanding in both directions lets the grid stretch the keys to fill the card; 28×28 is the
    // smallest a key may get.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(28, 28);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; border-radius: 10px;"
                                 " border: 1px solid #E0E0E0; } QPushButton:pressed { background: #CFD8DC; }")
                      .arg(fondo, colorTexto));
}

// Takes 55 % of the height or 40 % of the width, whichever is smaller, with 10 px as the floor.
// Example: a key 80 wide and 60 high gives min(33, 32) = 32, which the cap brings to 30. A key 50
// wide and 40 high gives min(22, 20) = 20.
void TeclaCalculadora::resizeEvent(QResizeEvent *e) {
    QPushButton::resizeEvent(e);
    // 30 at most; smaller keys get a label that fits them.
    QFont f = font();
    int px = std::min(30, std::max(10, std::min(height() * 55 / 100, width() * 40 / 100)));
    f.setPixelSize(px);
    setFont(f);
}

// Places a number display above a 4×4 grid of keys. Each key sends its own label text to
// pantalla->_handleNumberInput, so the meaning of every key is left to the screen. espacio sets
// the grid spacing, and espacio plus 4 sets the gap between the display and the grid.
Calculadora::Calculadora(MainLotteryScreen *pantalla, int espacio, QWidget *padre) : QWidget(padre), pantalla_(pantalla) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(espacio + 4);
    pantallaNumero_ = new QLabel(this);
    pantallaNumero_->setObjectName(QStringLiteral("pantallaNumero"));
    pantallaNumero_->setAlignment(Qt::AlignCenter);
    pantallaNumero_->setMinimumHeight(56);
    pantallaNumero_->setStyleSheet(QStringLiteral("#pantallaNumero { background: #263238; color: white; font-size: 38px;"
                                                  " font-weight: bold; border-radius: 10px; letter-spacing: 4px; }"));
    col->addWidget(pantallaNumero_);

    auto *rejilla = new QGridLayout;
    rejilla->setSpacing(espacio);
    struct Tecla {
        const char *texto;
        const char *fondo;
        const char *color;
    };
    // Rows are listed as they appear on screen; a null texto marks an empty cell, so only the
    // first cell of the last row holds a key.
    static const Tecla teclas[4][4] = {
        {{"7", "white", "#263238"}, {"8", "white", "#263238"}, {"9", "white", "#263238"}, {"C", "#D32F2F", "white"}},
        {{"4", "white", "#263238"}, {"5", "white", "#263238"}, {"6", "white", "#263238"}, {"⌫", "#F57C00", "white"}},
        {{"1", "white", "#263238"}, {"2", "white", "#263238"}, {"3", "white", "#263238"}, {"OK", "#2E7D32", "white"}},
        {{"0", "white", "#263238"}, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}},
    };
    for (int fila = 0; fila < 4; ++fila) {
        rejilla->setRowStretch(fila, 1);
        for (int c = 0; c < 4; ++c) {
            rejilla->setColumnStretch(c, 1);
            const Tecla &t = teclas[fila][c];
            // Empty cells get an expanding placeholder so that every cell of the equally stretched
            // rows and columns is occupied.
            if (!t.texto) {
                auto *vacio = new QWidget(this);
                vacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                rejilla->addWidget(vacio, fila, c);
                continue;
            }
            // fromUtf8 because one label is not ASCII; the colors are ASCII and go through
            // QLatin1String.
            const QString texto = QString::fromUtf8(t.texto);
            auto *b = new TeclaCalculadora(texto, QLatin1String(t.fondo), QLatin1String(t.color), this);
            // texto is captured by value, so each key keeps its own label.
            connect(b, &QPushButton::clicked, pantalla_, [p = pantalla_, texto] { p->_handleNumberInput(texto); });
            rejilla->addWidget(b, fila, c);
        }
    }
    col->addLayout(rejilla, 1);
    refrescar();
}

QString Calculadora::textoPantalla() const { return pantallaNumero_->text(); }

// Shows the selected number padded to two digits, e.g. 5 as "05", or "00" when none is selected;
// the accessible name carries the same text.
void Calculadora::refrescar() {
    const auto &n = pantalla_->estado()._selectedNumber;
    const QString texto = n ? QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0')) : QStringLiteral("00");
    pantallaNumero_->setText(texto);
    pantallaNumero_->setAccessibleName(QStringLiteral("Número ") + texto);
}

// ---- Amounts ----

RejillaMontos::RejillaMontos(MainLotteryScreen *pantalla, bool compacta, QWidget *padre)
    : QWidget(padre), pantalla_(pantalla), compacta_(compacta) {
    // Creates one button per entry of _availableAmounts(), in the same order; refrescar relies on
    // tiles_[i] matching _availableAmounts()[i]. colocar positions the buttons, not a layout.
    for (double monto : _availableAmounts()) {
        auto *b = new QPushButton(montoL(monto), this);
        b->setAccessibleName(montoL(monto));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, pantalla_, [p = pantalla_, monto] { p->_elegirMonto(monto); });
        tiles_.append(b);
    }
    // The compact grid fills the height it is given; the wide one prefers the height that follows
    // from its width.
    if (compacta_)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refrescar();
}

// The compact grid ignores this call and keeps 2 columns. updateGeometry makes the parent layout
// ask again for the size hint, and colocar then places the tiles again.
void RejillaMontos::fijarColumnas(int columnas) {
    if (compacta_ || columnas == columnas_)
        return;
    columnas_ = columnas;
    updateGeometry();
    colocar();
}

// Rows are the tile count divided by columns_, rounded up; tiles are 4.5 times as wide as high,
// with 8 px gaps. Example: 10 tiles in 3 columns at 400 px give 4 rows of (400 − 16) / 3 = 128 px
// tiles, each 28.4 high, so 4 × 28.4 + 3 × 8 ≈ 138.
int RejillaMontos::heightForWidth(int ancho) const {
    if (compacta_)
        return QWidget::heightForWidth(ancho);
    const int filas = (static_cast<int>(tiles_.size()) + columnas_ - 1) / columnas_;
    const double tileAncho = (ancho - 8.0 * (columnas_ - 1)) / columnas_;
    return static_cast<int>(filas * (tileAncho / 4.5) + 8 * (filas - 1) + 0.5);
}

QSize RejillaMontos::sizeHint() const {
    // The compact grid has five rows separated by four 6 px gaps, hence the + 24; the minimum
    // below uses the same sum with 28 px rows.
    if (compacta_)
        return {240, 5 * 44 + 24};
    return {400, heightForWidth(400)};
}

QSize RejillaMontos::minimumSizeHint() const {
    if (compacta_)
        return {160, 5 * 28 + 24};
    return {160, heightForWidth(160)};
}

void RejillaMontos::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    colocar();
}

// Places each tile by hand in row-major order. Compact means 2 columns, 6 px gaps and the height,
// less four gaps, split into 5 rows. Wide means columns_ columns, 8 px gaps and the height taken
// from the 4.5 ratio. The font is 42 % of the tile height within 11–18 px, so a 28.4 px tile gets
// 11 px.
void RejillaMontos::colocar() {
    const int cols = compacta_ ? 2 : columnas_;
    const int espacio = compacta_ ? 6 : 8;
    const double w = (width() - espacio * (cols - 1.0)) / cols;
    const double h = compacta_ ? (height() - 24.0) / 5.0 : w / 4.5;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int fila = i / cols;
        const int c = i % cols;
        // x and y come from the column and row in doubles, so each tile is rounded once and the
        // rounding does not build up along a row.
        const double x = c * (w + espacio);
        const double y = fila * (h + espacio);
        tiles_[i]->setGeometry(QRectF(x, y, w, h).toRect());
        QFont f = tiles_[i]->font();
        f.setPixelSize(std::clamp(static_cast<int>(h * 0.42), 11, 18));
        f.setBold(true);
        tiles_[i]->setFont(f);
    }
}

// Gives the tile whose amount equals the selected one a dark style and, in the wide grid, a drop
// shadow; the other tiles get the light style. Setting a new effect replaces and deletes the
// previous one, and nullptr removes it, so repeated refreshes leave at most one shadow per tile.
void RejillaMontos::refrescar() {
    const double elegido = pantalla_->estado()._selectedAmount;
    for (int i = 0; i < tiles_.size(); ++i) {
        const bool marcado = _availableAmounts()[i] == elegido;
        tiles_[i]->setStyleSheet(marcado ? QStringLiteral("QPushButton { background: #263238; color: white; border-radius: 8px;"
                                                          " border: 2px solid #263238; }")
                                         : QStringLiteral("QPushButton { background: #F5F7F8; color: #263238; border-radius: 8px;"
                                                          " border: 1px solid #CFD8DC; } QPushButton:hover { background: #ECEFF1; }"));
        tiles_[i]->setProperty("marcado", marcado);
        if (!compacta_) {
            if (marcado) {
                auto *sombra = new QGraphicsDropShadowEffect(tiles_[i]);
                sombra->setBlurRadius(14);
                sombra->setOffset(0, 4);
                sombra->setColor(QColor(0, 0, 0, 90));
                tiles_[i]->setGraphicsEffect(sombra);
            } else {
                tiles_[i]->setGraphicsEffect(nullptr);
            }
        }
    }
}

// ---- Draw checklist ----

FilaSorteo::FilaSorteo(const QString &etiqueta, QWidget *padre) : QAbstractButton(padre) {
    setText(etiqueta);
    setAccessibleName(etiqueta);
    setToolTip(etiqueta);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FilaSorteo::sizeHint() const {
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    // The width is the bold 14 px label plus 40 for the box area on the left and a margin on the
    // right; the height is fixed at 34.
    return {QFontMetrics(f).horizontalAdvance(text()) + 40, 34};
}

QSize FilaSorteo::minimumSizeHint() const { return {60, 34}; }

void FilaSorteo::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool marcada = isChecked();
    // Adds a faint overlay while the mouse is over the row.
    if (underMouse())
        p.fillRect(rect(), QColor(0, 0, 0, 10));
    // The 20×20 box sits 6 px from the left, centred vertically.
    const QRectF caja(6, (height() - 20) / 2.0, 20, 20);
    const QColor azul(0x19, 0x76, 0xD2);
    if (marcada) {
        QPainterPath camino;
        camino.addRoundedRect(caja, 4, 4);
        p.fillPath(camino, azul);
        QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // The three points trace the check mark inside the box.
        const QPointF a(caja.left() + 4.5, caja.center().y()), b(caja.left() + 8.5, caja.bottom() - 5),
            c(caja.right() - 4, caja.top() + 5);
        p.drawPolyline(QList<QPointF>{a, b, c});
    } else {
        p.setPen(QPen(QColor(0x75, 0x75, 0x75), 2));
        p.drawRoundedRect(caja.adjusted(1, 1, -1, -1), 3, 3);
    }
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(marcada);
    p.setFont(f);
    p.setPen(marcada ? QColor(0x0D, 0x47, 0xA1) : QColor(0x42, 0x42, 0x42));
    // The text starts at 34, past the box, and is elided on the right when wider than the row.
    const QRect zona(34, 0, width() - 38, height());
    p.drawText(zona, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, zona.width()));
}

ListaSorteos::ListaSorteos(MainLotteryScreen *pantalla, bool enLinea, QWidget *padre)
    : QWidget(padre), pantalla_(pantalla) {
    // enLinea lays the rows side by side; otherwise they are stacked with tighter spacing.
    if (enLinea)
        filas_ = new QHBoxLayout(this);
    else
        filas_ = new QVBoxLayout(this);
    filas_->setContentsMargins(0, 0, 0, 0);
    filas_->setSpacing(enLinea ? 8 : 2);
    refrescar();
}

// Rebuilds the rows only when the list of draws changes, compared by key and label, so a refresh
// that changes only the selection keeps the widgets. Each row's check state is then set from
// _sorteosSeleccionados.
void ListaSorteos::refrescar() {
    const EstadoVenta &e = pantalla_->estado();
    QStringList claves;
    for (const SorteoDisponible &s : e._sorteosDisponibles)
        claves << s.uniqueKey + QLatin1Char('\n') + s.label;
    if (claves != claves_) {
        claves_ = claves;
        // Old rows are destroyed later through the event loop, since a toggled signal from one of
        // them may have led to this refresh.
        while (QLayoutItem *item = filas_->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        for (const SorteoDisponible &s : e._sorteosDisponibles) {
            auto *fila = new FilaSorteo(s.label, this);
            fila->setProperty("clave", s.uniqueKey);
            // Toggled, not clicked: the keyboard, the accessibility action and
            // setChecked all change the box without a click.
            connect(fila, &QAbstractButton::toggled, pantalla_,
                    [p = pantalla_, clave = s.uniqueKey](bool marcada) { p->_marcarSorteo(clave, marcada); });
            filas_->addWidget(fila, 1);
            // Rows created after the list is already visible need show() to appear.
            fila->show();
        }
    }
    for (int i = 0; i < filas_->count(); ++i)
        if (auto *fila = qobject_cast<FilaSorteo *>(filas_->itemAt(i)->widget())) {
            // Blocking signals keeps this sync from emitting toggled and calling _marcarSorteo
            // back for a change that came from the state.
            const QSignalBlocker bloqueo(fila);
            fila->setChecked(e._sorteosSeleccionados.contains(fila->property("clave").toString()));
        }
}

// ---- Progress bar ----

BarraProgresoVenta::BarraProgresoVenta(int etapa, QWidget *padre) : QWidget(padre), etapa_(etapa) {
    // etapa counts out of 3, so step 2 reads "2/3".
    setAccessibleName(QStringLiteral("%1/3").arg(etapa));
    setFixedHeight(30);
}

void BarraProgresoVenta::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista(0, 0, width(), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRoundedRect(pista, 4, 4);
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    // A green fill over the grey track grows with the step: at 300 px wide, step 2 fills 200 px.
    // The caption sits in the 20 px below the 8 px track.
    p.drawRoundedRect(QRectF(0, 0, width() * etapa_ / 3.0, 8), 4, 4);
    p.setPen(QColor(0x61, 0x61, 0x61));
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(0, 10, width(), 20), Qt::AlignCenter, QStringLiteral("%1/3").arg(etapa_));
}

// ---- Number panel ----

PanelNumero::PanelNumero(MainLotteryScreen *pantalla, FormaPanel forma, QWidget *padre)
    : QWidget(padre), pantalla_(pantalla) {
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    // The page form holds the heading, the hint and AL AZAR, a keypad in a 400 px high card, ATRÁS
    // and CONTINUAR, then the step-1 bar.
    if (forma == FormaPanel::Pagina) {
        auto *col = new QVBoxLayout;
        col->setSpacing(14);
        auto *cabeza = new QHBoxLayout;
        auto *textos = new QVBoxLayout;
        textos->addWidget(titulo(QStringLiteral("Regular - Seleccione 1 Número"), 20, this));
        auto *pista = new QLabel(QStringLiteral("Ingrese el número (00-99) usando la calculadora o seleccione AL AZAR."), this);
        pista->setWordWrap(true);
        pista->setStyleSheet(QStringLiteral("color: #616161; font-size: 13px;"));
        textos->addWidget(pista);
        cabeza->addLayout(textos, 1);
        cabeza->addWidget(botonAlAzar(pantalla_, this), 0, Qt::AlignVCenter);
        col->addLayout(cabeza);
        auto *caja = tarjeta(this, "cajaCalculadora");
        caja->setFixedHeight(400);
        auto *cajaCol = new QVBoxLayout(caja);
        cajaCol->setContentsMargins(12, 12, 12, 12);
        calculadora_ = new Calculadora(pantalla_, 4, caja);
        cajaCol->addWidget(calculadora_);
        col->addWidget(caja);
        auto *botones = new QHBoxLayout;
        botones->setSpacing(12);
        auto *atras = botonPagina(QStringLiteral("ATRÁS"), QStringLiteral("atras"), QStringLiteral("#78909C"), this);
        continuar_ = botonPagina(QStringLiteral("CONTINUAR"), QStringLiteral("adelante"), azulMarca, this, true);
        // CONTINUAR moves to step 2; refrescar enables it only once a number is selected.
        connect(continuar_, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_irAPaso(2); });
        botones->addWidget(atras, 1);
        botones->addWidget(continuar_, 1);
        col->addLayout(botones);
        col->addWidget(new BarraProgresoVenta(1, this));
        exterior->addLayout(col);
    } else {
        // The card form holds a heading with AL AZAR and a keypad that takes the remaining height.
        auto *caja = tarjeta(this, "panelNumero");
        auto *col = new QVBoxLayout(caja);
        col->setContentsMargins(16, 14, 16, 16);
        col->setSpacing(12);
        auto *cabeza = new QHBoxLayout;
        cabeza->addWidget(titulo(QStringLiteral("Seleccione Número"), 18, caja), 1);
        cabeza->addWidget(botonAlAzar(pantalla_, caja));
        col->addLayout(cabeza);
        calculadora_ = new Calculadora(pantalla_, 6, caja);
        col->addWidget(calculadora_, 1);
        exterior->addWidget(caja);
    }
    connect(pantalla_, &MainLotteryScreen::estadoCambiado, this, &PanelNumero::refrescar);
    refrescar();
}

void PanelNumero::refrescar() {
    calculadora_->refrescar();
    // continuar_ is created only in the Pagina form.
    if (continuar_)
        continuar_->setEnabled(pantalla_->estado()._selectedNumber.has_value());
}

// ---- Amount panel ----

PanelMontos::PanelMontos(MainLotteryScreen *pantalla, FormaPanel forma, QWidget *padre)
    : QWidget(padre), pantalla_(pantalla), forma_(forma) {
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    // The page form holds a wide amount grid whose columns follow the window width, the draw list
    // in a card, ANTERIOR back to step 1, the add-to-cart button and the step-2 bar. It has no
    // warning or total labels.
    if (forma == FormaPanel::Pagina) {
        auto *col = new QVBoxLayout;
        col->setSpacing(14);
        col->addWidget(titulo(QStringLiteral("Monto de la apuesta"), 20, this));
        auto *pista = new QLabel(QStringLiteral("Selecciona cuanto deseas invertir en tu jugada."), this);
        pista->setStyleSheet(QStringLiteral("color: #616161; font-size: 13px;"));
        pista->setWordWrap(true);
        col->addWidget(pista);
        rejilla_ = new RejillaMontos(pantalla_, false, this);
        col->addWidget(rejilla_);
        auto *caja = tarjeta(this, "cajaSorteosPagina");
        auto *cajaCol = new QVBoxLayout(caja);
        cajaCol->setContentsMargins(8, 8, 8, 8);
        sorteos_ = new ListaSorteos(pantalla_, false, caja);
        cajaCol->addWidget(sorteos_);
        col->addWidget(caja);
        auto *botones = new QHBoxLayout;
        botones->setSpacing(12);
        auto *anterior = botonPagina(QStringLiteral("ANTERIOR"), QStringLiteral("atras"), QStringLiteral("#78909C"), this);
        connect(anterior, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_irAPaso(1); });
        auto *adicionar = botonPagina(QStringLiteral("Adicionar al carro"), QStringLiteral("carrito"), verde, this);
        connect(adicionar, &QPushButton::clicked, pantalla_, [p = pantalla_] { p->_addToCart(); });
        botones->addWidget(anterior, 1);
        botones->addWidget(adicionar, 1);
        col->addLayout(botones);
        col->addWidget(new BarraProgresoVenta(2, this));
        exterior->addLayout(col);
    } else {
        auto *caja = tarjeta(this, "panelMontos");
        auto *col = new QVBoxLayout(caja);
        col->setContentsMargins(16, 14, 16, 16);
        col->setSpacing(10);
        col->addWidget(titulo(QStringLiteral("Monto de Apuesta"), 18, caja));
        rejilla_ = new RejillaMontos(pantalla_, true, caja);
        col->addWidget(rejilla_, 1);

        auto *cajaSorteos = new QWidget(caja);
        cajaSorteos->setObjectName(QStringLiteral("cajaSorteos"));
        cajaSorteos->setAttribute(Qt::WA_StyledBackground);
        cajaSorteos->setStyleSheet(QStringLiteral("#cajaSorteos { background: #F5F7F8; border: 1px solid #E0E0E0;"
                                                  " border-radius: 8px; }"));
        auto *sCol = new QVBoxLayout(cajaSorteos);
        sCol->setContentsMargins(10, 8, 10, 8);
        sCol->setSpacing(4);
        auto *encabezado = new QLabel(QStringLiteral("Seleccione sorteo(s):"), cajaSorteos);
        encabezado->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px; color: #37474F;"));
        sCol->addWidget(encabezado);
        // Tableta puts the draws in one row; the other card forms stack them.
        sorteos_ = new ListaSorteos(pantalla_, forma == FormaPanel::Tableta, cajaSorteos);
        sCol->addWidget(sorteos_);
        // aviso_, cuenta_ and total_ are created only in this form, so refrescar tests aviso_
        // alone before touching all three.
        aviso_ = new QLabel(QStringLiteral("Debe seleccionar al menos un sorteo"), cajaSorteos);
        aviso_->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
        sCol->addWidget(aviso_);
        col->addWidget(cajaSorteos);

        auto *cajaTotal = new QWidget(caja);
        cajaTotal->setObjectName(QStringLiteral("cajaTotal"));
        cajaTotal->setAttribute(Qt::WA_StyledBackground);
        cajaTotal->setStyleSheet(QStringLiteral("#cajaTotal { background: #263238; border-radius: 8px; }"
                                                "#cajaTotal QLabel { color: white; }"));
        auto *tFila = new QHBoxLayout(cajaTotal);
        tFila->setContentsMargins(14, 8, 14, 8);
        auto *tCol = new QVBoxLayout;
        tCol->setSpacing(0);
        auto *etTotal = new QLabel(QStringLiteral("Total:"), cajaTotal);
        etTotal->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold;"));
        cuenta_ = new QLabel(cajaTotal);
        cuenta_->setObjectName(QStringLiteral("cuentaSorteos"));
        cuenta_->setStyleSheet(QStringLiteral("font-size: 12px; color: #B0BEC5;"));
        tCol->addWidget(etTotal);
        tCol->addWidget(cuenta_);
        tFila->addLayout(tCol);
        tFila->addStretch();
        total_ = new QLabel(cajaTotal);
        total_->setObjectName(QStringLiteral("totalLinea"));
        total_->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #A5D6A7;"));
        tFila->addWidget(total_);
        col->addWidget(cajaTotal);
        exterior->addWidget(caja);
    }
    connect(pantalla_, &MainLotteryScreen::estadoCambiado, this, &PanelMontos::refrescar);
    refrescar();
}

// Passes the state to the grid and the list and, in the card form, updates the warning, the draw
// count and the total.
void PanelMontos::refrescar() {
    const EstadoVenta &e = pantalla_->estado();
    if (forma_ == FormaPanel::Pagina)
        rejilla_->fijarColumnas(venta::columnasMontos(pantalla_->tamanoVentana().width() - 40));
    rejilla_->refrescar();
    sorteos_->refrescar();
    if (aviso_) {
        const int n = static_cast<int>(e._sorteosSeleccionados.size());
        aviso_->setVisible(n == 0);
        cuenta_->setText(QStringLiteral("%1 sorteo(s)").arg(n));
        // The total is the amount per draw times the number of draws, e.g. 500 × 3 = 1500; with no
        // draws it is 0 and the warning is shown.
        total_->setText(montoL(e._selectedAmount * n));
        total_->setAccessibleName(QStringLiteral("Total ") + total_->text());
    }
}
