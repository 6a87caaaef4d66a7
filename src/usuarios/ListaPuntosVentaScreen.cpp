/*
 * Shows every point of sale as a clickable card under a heading with a count, six toggle chips
 * that filter by activity, block and independence, and a floating button to create a new point.
 * _cargarPuntosVenta fills puntos_ from the data source. Every change of data, filter or width
 * then goes through _reconstruir, which rebuilds the heading, the chip grid and all rows from
 * puntos_ and filtros_. Loads are numbered in ultimaCarga_ so only the newest writes the list, and
 * cerrada_ stops late coroutines from touching a closed screen. Two Escritura objects, one for
 * deletions and one for the form's save, are handed the buttons to bloquear and reload the list
 * through _cargarPuntosVenta.
 */
#include "usuarios/ListaPuntosVentaScreen.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "usuarios/CrearPuntoVentaScreen.h"
#include "usuarios/DataSourcePuntosVenta.h"
#include "usuarios/PuntoVentaReglas.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/TextoLiteral.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using servidor::Json;

namespace puntos_venta {

// The order matches the Filtro enum, so index i names chip i and filtros_[i]. The constructor
// builds exactly six chips from this list.
const QStringList &nombresFiltros() {
    static const QStringList n = {QStringLiteral("Activos"),       QStringLiteral("Inactivos"),
                                  QStringLiteral("Bloqueados"),    QStringLiteral("No bloqueados"),
                                  QStringLiteral("Independientes"), QStringLiteral("No independientes")};
    return n;
}

QList<PuntoVenta> filtrar(const QList<PuntoVenta> &todos, const Filtros &f) {
    QList<PuntoVenta> out;
    for (const PuntoVenta &p : todos)
        if ((p.activo ? f[Activos] : f[Inactivos]) && (p.bloqueado ? f[Bloqueados] : f[NoBloqueados])
            && (p.independiente ? f[Independientes] : f[NoIndependientes]))
            out.append(p);
    return out;
}

// mostrados is the filtered count and cargados the loaded count.
QString contador(qsizetype mostrados, qsizetype cargados) {
    return QString::number(mostrados) + QStringLiteral(" de ") + QString::number(cargados) + QStringLiteral(" registros");
}

// Compact puts the activity badge before Independiente, wide puts Independiente first, and the
// block badge always comes last. Example: an active, blocked, independent point gives ACTIVO,
// Independiente, BLOQUEADO when compact and Independiente, ACTIVO, BLOQUEADO when wide.
QStringList insignias(const PuntoVenta &p, bool compacta) {
    const QString actividad = p.activo ? QStringLiteral("ACTIVO") : QStringLiteral("INACTIVO");
    const QString bloqueo = p.bloqueado ? QStringLiteral("BLOQUEADO") : QStringLiteral("DESBLOQUEADO");
    QStringList out;
    if (compacta) {
        out << actividad;
        if (p.independiente)
            out << QStringLiteral("Independiente");
    } else {
        if (p.independiente)
            out << QStringLiteral("Independiente");
        out << actividad;
    }
    out << bloqueo;
    return out;
}

QString textoLimite(double limite) { return QStringLiteral("Límite: $") + textoDecimal(limite) + QStringLiteral(" L"); }

// arg() of an int adds no padding, so single-digit days and months stay one digit.
QString textoCreado(const QDateTime &fecha) {
    const QDate d = fecha.date();
    return QStringLiteral("Creado: %1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

}  // namespace puntos_venta

namespace {

// The key of the save of a form opened from the list: one form shows at a time.
const QString claveFormulario = QStringLiteral("puntos_venta/formulario");

// verde fills the tile of an active point; gris fills an inactive point's tile and draws the
// empty-state icon.
const QColor verde(0x38, 0x8E, 0x3C);
const QColor gris(0x9E, 0x9E, 0x9E);

// Picks the background and text pair by exact badge text. Any other text, which from insignias()
// can only be DESBLOQUEADO, keeps the first pair. Compact badges use 7pt and wide ones 8pt.
QString estiloInsignia(const QString &texto, bool compacta) {
    struct Tono {
        const char *fondo, *letra;
    };
    Tono t{"#E3F2FD", "#1565C0"};
    if (texto == QLatin1String("Independiente"))
        t = {"#FFF8E1", "#F57F17"};
    else if (texto == QLatin1String("ACTIVO"))
        t = {"#E8F5E9", "#2E7D32"};
    else if (texto == QLatin1String("INACTIVO"))
        t = {"#EEEEEE", "#616161"};
    else if (texto == QLatin1String("BLOQUEADO"))
        t = {"#FFEBEE", "#C62828"};
    return QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 1px 6px; font-weight: bold; font-size: %3pt;")
        .arg(QLatin1String(t.fondo), QLatin1String(t.letra))
        .arg(compacta ? 7 : 8);
}

// A card that opens its point for editing when clicked.
class TarjetaPunto : public QFrame {
public:
    TarjetaPunto(std::function<void()> alPulsar, QWidget *padre) : QFrame(padre), alPulsar_(std::move(alPulsar)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Fires only for a left-button release that ends inside the card, so a press dragged off the
    // card does nothing. The event is still passed on to QFrame afterwards.
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            alPulsar_();
        QFrame::mouseReleaseEvent(e);
    }

private:
    std::function<void()> alPulsar_;
};

// An icon drawn from an outline path and one line of text after it.
QWidget *linea(const QString &trazo, const QString &texto, QWidget *padre, bool recortable = true) {
    // With recortable false, as for code and phone, the label keeps its natural width. With true,
    // the label can shrink below its text and carries the full text as a tooltip.
    auto *w = new QWidget(padre);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto *i = new QLabel(w);
    i->setPixmap(iconos::pixmapDeTrazo(trazo, 16, QColor(0x78, 0x90, 0x9C)));
    h->addWidget(i);
    auto *l = new QLabel(texto, w);
    l->setStyleSheet(QStringLiteral("color: #546E7A;"));
    l->setTextFormat(Qt::PlainText);
    // A long address is cut at the card's edge rather than widening the list.
    if (recortable) {
        // An Ignored horizontal policy drops the text's size hint, so the label can be narrower
        // than its text.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setToolTip(ayudaLiteral(texto));
    }
    h->addWidget(l, 1);
    return w;
}

// Outline paths that pixmapDeTrazo draws at 16 px in front of each info line of a card.
const QString trazoCodigo = QStringLiteral("M8 7l-5 5 5 5M16 7l5 5-5 5");
const QString trazoTelefono = QStringLiteral("M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2");
const QString trazoPersona = QStringLiteral("M12 12a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM4 21a8 8 0 0 1 16 0");
const QString trazoLugar = QStringLiteral("M12 21s-7-6.5-7-12a7 7 0 0 1 14 0c0 5.5-7 12-7 12zM12 11.5a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5z");

// A missing key or a JSON null gives porDefecto; any other value is turned into text by
// lector::textoDeValor.
QString textoDe(const Json &r, const char *clave, const QString &porDefecto) {
    const auto it = r.find(clave);
    return it == r.end() || it->is_null() ? porDefecto : lector::textoDeValor(*it);
}

}  // namespace

// cargando_ starts true, so the _reconstruir at the end shows only the progress indicator until
// alMostrarPrimeraVez starts the first load.
ListaPuntosVentaScreen::ListaPuntosVentaScreen(QWidget *parent) : Pantalla(parent) {
    setObjectName(QStringLiteral("ListaPuntosVentaScreen"));
    // Set once on close and checked by every coroutine after each await, so a late reply never
    // rebuilds a closed screen.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Puntos de Venta"), this);
    auto *recargar = barra->agregarAccion(QStringLiteral("Recargar"));
    recargar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    // The text is cleared so only the icon shows, while the tooltip and accessible name keep the
    // label.
    recargar->setText(QString());
    recargar->setToolTip(QStringLiteral("Recargar"));
    recargar->setAccessibleName(QStringLiteral("Recargar"));
    connect(recargar, &QToolButton::clicked, this, [this] { _cargarPuntosVenta(); });
    col->addWidget(barra);

    auto *cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpoPuntos"));
    cuerpo->setStyleSheet(QStringLiteral("#cuerpoPuntos { background: #F4F6F9; }"));
    auto *vc = new QVBoxLayout(cuerpo);
    vc->setContentsMargins(16, 16, 16, 16);
    progreso_ = new Progreso(cuerpo, QColor(0x15, 0x65, 0xC0), 36);
    vc->addWidget(progreso_, 0, Qt::AlignCenter);

    tarjeta_ = new QFrame(cuerpo);
    tarjeta_->setObjectName(QStringLiteral("tarjetaPuntos"));
    tarjeta_->setStyleSheet(QStringLiteral("#tarjetaPuntos { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *vt = new QVBoxLayout(tarjeta_);
    vt->setContentsMargins(16, 16, 16, 16);
    cabecera_ = new QVBoxLayout;
    titulo_ = new QLabel(QStringLiteral("Puntos de Venta Registrados"), tarjeta_);
    titulo_->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #263238;"));
    titulo_->setWordWrap(true);
    contador_ = new QLabel(tarjeta_);
    contador_->setObjectName(QStringLiteral("contadorPuntos"));
    contador_->setStyleSheet(QStringLiteral("color: #607D8B;"));
    vt->addLayout(cabecera_);

    auto *filtros = new QVBoxLayout;
    filtros->setSpacing(6);
    auto *etFiltros = new QLabel(QStringLiteral("Filtros:"), tarjeta_);
    etFiltros->setStyleSheet(QStringLiteral("font-weight: 600;"));
    filtros->addWidget(etFiltros);
    auto *chipsW = new QWidget(tarjeta_);
    // With an Ignored width, the chips' combined minimum width cannot force the card wider;
    // resizeEvent picks the column count instead.
    chipsW->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rejillaChips_ = new QGridLayout(chipsW);
    rejillaChips_->setContentsMargins(0, 0, 0, 0);
    rejillaChips_->setSpacing(6);
    // All six chips start checked to match filtros_, which starts all true. Each toggle writes
    // only its own slot, then rebuilds the list.
    for (int i = 0; i < 6; ++i) {
        auto *chip = new QPushButton(puntos_venta::nombresFiltros()[i], chipsW);
        chip->setCheckable(true);
        chip->setChecked(true);
        chip->setAccessibleName(puntos_venta::nombresFiltros()[i]);
        QFont negrita = chip->font();
        negrita.setBold(true);
        // The width is measured in bold because the checked style is bold, so a chip does not need
        // to grow when it is checked.
        chip->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(chip->text()) + 34);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #BDBDBD; border-radius: 12px;"
                                           " padding: 3px 12px; } QPushButton:checked { background: #E3F2FD;"
                                           " border-color: #1565C0; color: #0D47A1; font-weight: bold; }"));
        connect(chip, &QPushButton::toggled, this, [this, i](bool on) {
            filtros_[i] = on;
            _reconstruir();
        });
        chips_.append(chip);
    }
    filtros->addWidget(chipsW, 1);
    vt->addLayout(filtros);

    scroll_ = new QScrollArea(tarjeta_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list widget has no parent here; setWidget hands it to the scroll area.
    auto *lista = new QWidget;
    lista->setObjectName(QStringLiteral("listaPuntos"));
    lista->setStyleSheet(QStringLiteral("#listaPuntos { background: white; }"));
    filas_ = new QVBoxLayout(lista);
    // The 64 px bottom margin leaves space after the last card, so the floating Nuevo Punto button
    // does not cover it when scrolled to the end.
    filas_->setContentsMargins(0, 8, 0, 64);
    filas_->setSpacing(0);
    scroll_->setWidget(lista);
    vt->addWidget(scroll_, 1);
    vc->addWidget(tarjeta_, 1);
    col->addWidget(cuerpo, 1);

    nuevo_ = new QPushButton(iconos::icono(QStringLiteral("tienda"), Qt::white), QStringLiteral("Nuevo Punto"), this);
    nuevo_->setAccessibleName(QStringLiteral("Nuevo Punto"));
    nuevo_->setMinimumHeight(48);
    nuevo_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold;"
                                         " border-radius: 24px; padding: 0 20px; }"));
    connect(nuevo_, &QPushButton::clicked, this, [this] { _abrirFormulario(std::nullopt); });
    // This writer shares claveFormulario with the form's own writer, set in _abrirFormulario, and
    // is given nuevo_ to bloquear.
    formulario_ = new Escritura(this);
    formulario_->clave(claveFormulario).bloquear({nuevo_});
    _reconstruir();
}

// The first load waits until the screen is shown rather than running in the constructor.
void ListaPuntosVentaScreen::alMostrarPrimeraVez() { _cargarPuntosVenta(); }

// nuevo_ sits in no layout, so each resize places it by hand 24 px from the bottom-right corner
// and raises it above the list.
void ListaPuntosVentaScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    nuevo_->adjustSize();
    nuevo_->move(width() - nuevo_->width() - 24, height() - nuevo_->height() - 24);
    nuevo_->raise();
    // Example: at 750 px wide, compacta is false and there are 3 columns, so the six chips take
    // two rows. At 500 px there are 2 columns and three rows.
    const bool compacta = width() < 600;
    // The chips take the rows the width allows; they never hold the window wide.
    const int columnas = compacta ? 2 : width() < 900 ? 3 : 6;
    // Rebuilds only when the layout mode changes, because _reconstruir recreates every card.
    if (compacta != compacta_ || columnas != columnasChips_) {
        compacta_ = compacta;
        columnasChips_ = columnas;
        _reconstruir();
    }
}

// Rebuilds everything that depends on cargando_, compacta_, columnasChips_, puntos_ and filtros_.
// It swaps the spinner and the card, re-lays the heading, re-grids the chips, and deletes and
// recreates every row.
void ListaPuntosVentaScreen::_reconstruir() {
    progreso_->setVisible(cargando_);
    tarjeta_->setVisible(!cargando_);
    // Heading and count: side by side when wide, stacked when compact.
    while (cabecera_->count())
        delete cabecera_->takeAt(0);
    // The loop above deletes only layout items and any old nested row layout. titulo_ and
    // contador_ remain children of tarjeta_ and are added again here.
    if (compacta_) {
        cabecera_->addWidget(titulo_);
        cabecera_->addWidget(contador_);
    } else {
        auto *h = new QHBoxLayout;
        h->addWidget(titulo_, 1);
        h->addWidget(contador_);
        cabecera_->addLayout(h);
    }
    // Filtered once, and used for both the count and the rows.
    const QList<PuntoVenta> mostrados = this->mostrados();
    contador_->setText(puntos_venta::contador(mostrados.size(), puntos_.size()));
    // The chips: one row when wide, two rows of three when compact.
    for (int i = 0; i < chips_.size(); ++i) {
        // Chip i goes to row i / columns and column i % columns. Example: with 3 columns, chip 4
        // lands at row 1, column 1.
        rejillaChips_->removeWidget(chips_[i]);
        rejillaChips_->addWidget(chips_[i], i / columnasChips_, i % columnasChips_);
    }
    // Only the first column past the chips stretches, which keeps the chips packed to the left.
    // Looping to 7 clears any stretch left from an earlier column count of 2, 3 or 6.
    for (int c = 0; c < 7; ++c)
        rejillaChips_->setColumnStretch(c, c == columnasChips_ ? 1 : 0);
    // Each old row is hidden at once, and its deletion waits for the event loop.
    while (filas_->count()) {
        auto *item = filas_->takeAt(0);
        if (auto *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // While loading, the rows stay empty and the card is hidden.
    if (cargando_)
        return;
    if (mostrados.isEmpty()) {
        auto *vacio = new QWidget;
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(0, 32, 0, 32);
        auto *icono = new QLabel(vacio);
        icono->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 56, gris));
        v->addWidget(icono, 0, Qt::AlignHCenter);
        // Tells "nothing loaded" apart from "everything filtered out", since each case shows
        // different text.
        const bool ninguno = puntos_.isEmpty();
        auto *t = new QLabel(ninguno ? QStringLiteral("No hay puntos de venta registrados")
                                     : QStringLiteral("No hay puntos de venta que coincidan con los filtros"),
                             vacio);
        t->setObjectName(QStringLiteral("textoVacio"));
        t->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: #546E7A;"));
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        auto *s = new QLabel(ninguno ? QStringLiteral("Cree el primer punto de venta usando el botón \"Nuevo Punto\"")
                                     : QStringLiteral("Modifique los filtros para ver más resultados"),
                             vacio);
        s->setObjectName(QStringLiteral("subtextoVacio"));
        s->setStyleSheet(QStringLiteral("color: #78909C;"));
        s->setWordWrap(true);
        s->setAlignment(Qt::AlignCenter);
        v->addWidget(t);
        v->addWidget(s);
        filas_->addWidget(vacio);
    } else {
        // A divider goes between cards, never before the first.
        for (qsizetype i = 0; i < mostrados.size(); ++i) {
            if (i > 0) {
                auto *div = new QFrame;
                div->setFrameShape(QFrame::HLine);
                div->setStyleSheet(QStringLiteral("color: #ECEFF1;"));
                filas_->addWidget(div);
            }
            filas_->addWidget(_buildPuntoVentaCard(mostrados[i]));
        }
    }
    // The trailing stretch keeps a short list at the top of the scroll area.
    filas_->addStretch(1);
}

// The card is built without a parent, and filas_->addWidget reparents it. The lambdas capture a
// copy of p, so edit and delete act on the point as it was at this rebuild.
QWidget *ListaPuntosVentaScreen::_buildPuntoVentaCard(const PuntoVenta &p) {
    auto *card = new TarjetaPunto([this, p] { _editPuntoVenta(p); }, nullptr);
    card->setObjectName(QStringLiteral("tarjetaPunto"));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(8, 10, 4, 10);
    h->setSpacing(12);
    auto *tile = new QLabel(card);
    tile->setFixedSize(compacta_ ? 40 : 48, compacta_ ? 40 : 48);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(iconos::pixmap(QStringLiteral("tienda"), compacta_ ? 22 : 28, Qt::white));
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg((p.activo ? verde : gris).name()));
    h->addWidget(tile, 0, Qt::AlignTop);

    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    auto *nombre = new QLabel(p.nombre, card);
    nombre->setObjectName(QStringLiteral("nombrePunto"));
    nombre->setTextFormat(Qt::PlainText);
    nombre->setWordWrap(true);
    // Limits the name to two lines plus 4 px; a longer name is cut off.
    nombre->setMaximumHeight(nombre->fontMetrics().lineSpacing() * 2 + 4);
    nombre->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #263238;"));
    v->addWidget(nombre);
    auto *badges = new QHBoxLayout;
    badges->setSpacing(6);
    for (const QString &b : puntos_venta::insignias(p, compacta_)) {
        auto *l = new QLabel(b, card);
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QStringLiteral("insignia"));
        l->setStyleSheet(estiloInsignia(b, compacta_));
        badges->addWidget(l);
    }
    badges->addStretch(1);
    v->addLayout(badges);
    auto *codigoTel = new QHBoxLayout;
    codigoTel->setSpacing(16);
    codigoTel->addWidget(linea(trazoCodigo, p.codigo, card, false));
    codigoTel->addWidget(linea(trazoTelefono, p.telefono, card, false));
    codigoTel->addStretch(1);
    v->addLayout(codigoTel);
    v->addWidget(linea(trazoPersona, p.encargado, card));
    v->addWidget(linea(trazoLugar, p.direccion, card));
    auto *limite = new QLabel(puntos_venta::textoLimite(p.limiteVentaDiario), card);
    limite->setTextFormat(Qt::PlainText);
    limite->setObjectName(QStringLiteral("limitePunto"));
    limite->setStyleSheet(QStringLiteral("color: #1565C0; font-weight: 600;"));
    auto *creado = new QLabel(puntos_venta::textoCreado(p.fechaCreacion), card);
    creado->setTextFormat(Qt::PlainText);
    creado->setObjectName(QStringLiteral("creadoPunto"));
    creado->setStyleSheet(QStringLiteral("color: #90A4AE;"));
    if (compacta_) {
        v->addWidget(limite);
        v->addWidget(creado);
    } else {
        auto *f = new QHBoxLayout;
        f->addWidget(limite);
        f->addStretch(1);
        f->addWidget(creado);
        v->addLayout(f);
    }
    h->addLayout(v, 1);

    auto *menuBoton = new QToolButton(card);
    menuBoton->setText(QStringLiteral("⋮"));
    // The accessible name includes the point's name so each row's button can be told apart.
    menuBoton->setAccessibleName(QStringLiteral("Opciones de ") + p.nombre);
    menuBoton->setToolTip(QStringLiteral("Opciones"));
    menuBoton->setAutoRaise(true);
    // InstantPopup opens the menu on the first click, with no separate arrow.
    menuBoton->setPopupMode(QToolButton::InstantPopup);
    menuBoton->setStyleSheet(QStringLiteral("QToolButton { font-size: 16pt; padding: 2px 8px; border: none; }"
                                            "QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(menuBoton);
    auto *editar = menu->addAction(iconos::icono(QStringLiteral("lista")), QStringLiteral("Editar"));
    editar->setObjectName(QStringLiteral("accionEditar"));
    auto *eliminar = menu->addAction(iconos::icono(QStringLiteral("anular"), QColor(0xD3, 0x2F, 0x2F)), QStringLiteral("Eliminar"));
    eliminar->setObjectName(QStringLiteral("accionEliminar"));
    menuBoton->setMenu(menu);
    connect(editar, &QAction::triggered, this, [this, p] { _editPuntoVenta(p); });
    const qint64 id = p.id.value_or(0);
    connect(eliminar, &QAction::triggered, this, [this, id] { _deletePuntoVenta(id); });
    // Whichever runs first creates the deletion writer, this code or _deletePuntoVenta. Both give
    // it the same reload through _cargarPuntosVenta.
    if (!eliminacion_) {
        eliminacion_ = new Escritura(this);
        eliminacion_->recargar(recargaDe(this, &ListaPuntosVentaScreen::_cargarPuntosVenta));
    }
    // Each rebuild hands the new card's menu button to both writers.
    eliminacion_->bloquear({menuBoton});
    formulario_->bloquear({menuBoton});
    h->addWidget(menuBoton, 0, Qt::AlignTop);
    return card;
}

// Numbers the load, shows the spinner and awaits the data source. A successful result replaces
// puntos_ only if this is still the newest load and the screen is open. Example: if load 1 returns
// after load 2 has started, 1 != 2, so it returns at once and load 2 later clears the spinner.
QCoro::Task<> ListaPuntosVentaScreen::_cargarPuntosVenta() {
    // The screen may be destroyed during an await; self becomes null then and is checked before
    // any member is read.
    QPointer<ListaPuntosVentaScreen> self(this);
    const quint64 carga = ++ultimaCarga_;
    cargando_ = true;
    _reconstruir();
    try {
        QList<PuntoVenta> lista = co_await DataSource::obtenerPuntosVenta();
        // Of two overlapping loads, the one started last owns the list.
        if (!self || cerrada_ || carga != ultimaCarga_)
            co_return;
        puntos_ = std::move(lista);
    } catch (const std::exception &e) {
        if (!self || cerrada_ || carga != ultimaCarga_)
            co_return;
        mostrarError(QStringLiteral("Error al cargar puntos de venta: ") + servidor::textoDe(e));
    }
    cargando_ = false;
    _reconstruir();
}

// nullopt opens an empty form to create a point, and a value opens that point for editing. The
// form's writer gets the list's key and the same reload. A true close result reloads the list
// unless the save is still in course.
void ListaPuntosVentaScreen::_abrirFormulario(std::optional<PuntoVenta> p) {
    auto *form = new CrearPuntoVentaScreen(std::move(p));
    form->escritura()->clave(claveFormulario).recargar(recargaDe(this, &ListaPuntosVentaScreen::_cargarPuntosVenta));
    QPointer<ListaPuntosVentaScreen> self(this);
    connect(form, &Pantalla::cerrada, this, [self](const QVariant &r) {
        // A save of unknown outcome is still held: the list reloads through it.
        if (self && !self->cerrada_ && r.toBool() && !self->formulario_->enCurso())
            self->_cargarPuntosVenta();
    });
    // With no navigator to push onto, the form is discarded.
    if (auto *n = navegador())
        n->apilar(form);
    else
        form->deleteLater();
}

void ListaPuntosVentaScreen::_editPuntoVenta(const PuntoVenta &p) { _abrirFormulario(p); }

// Asks for confirmation, then sends the deletion through eliminacion_. On success it shows the
// server's message or a default and awaits a reload. An uncertain outcome shows the error with a
// warning and leaves the reload to the writer. Any other failure shows just the error.
QCoro::Task<> ListaPuntosVentaScreen::_deletePuntoVenta(qint64 id) {
    QPointer<ListaPuntosVentaScreen> self(this);
    auto *dialogo = new ConfirmacionDialog(QStringLiteral("Confirmar eliminación"),
                                           QStringLiteral("¿Está seguro de que desea eliminar este punto de venta?"),
                                           QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), {}, {}, this);
    dialogo->setObjectName(QStringLiteral("confirmarEliminacion"));
    const int respuesta = co_await mostrarDialogo(dialogo);
    // Closing the dialog or cancelling ends the coroutine without sending anything.
    if (!self || cerrada_ || respuesta != QDialog::Accepted)
        co_return;
    if (!eliminacion_) {
        eliminacion_ = new Escritura(this);
        eliminacion_->recargar(recargaDe(this, &ListaPuntosVentaScreen::_cargarPuntosVenta));
    }
    // An empty result leaves nothing to report here, so the coroutine ends silently.
    const auto enviada = co_await eliminacion_->enviar(&DataSource::eliminarPuntoVenta, id);
    if (!enviada || !self || cerrada_)
        co_return;
    const Json &r = *enviada;
    // The response decides success through servidor::exito, not the transport alone.
    if (servidor::exito(r)) {
        mostrarAviso(textoDe(r, "mensaje", QStringLiteral("Punto de venta eliminado")));
        // Awaited, so this coroutine ends only after the list has been rebuilt.
        co_await _cargarPuntosVenta();
        co_return;
    }
    const QString error = textoDe(r, "error", QStringLiteral("Error al eliminar"));
    if (servidor::desenlaceIncierto(r)) {
        // The list reloads through the deletion, which holds until then.
        mostrarError(error + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
        co_return;
    }
    mostrarError(error);
}
