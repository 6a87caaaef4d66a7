/*
 * Gives each painted ticket card of the day's sales list an accessibility interface of its own,
 * and replaces the interfaces of the list and of an open card's button box. The list answers for
 * its rows by asking VentasDelDiaLista::tarjetaAccesible, which hands back Tarjeta objects built
 * by crearTarjeta. A Tarjeta numbers its children by slot: three data rows, the button box, the
 * heading, then one slot per played line. Its parts read their text and rectangles from the ticket
 * and the delegate on every call. Rectangles come in viewport coordinates and are mapped to the
 * screen before they are returned.
 */
#include "ventas/VentasDelDiaAccesible.h"

#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaTarjeta.h"
#include "widgets/Accesibles.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace {

// The slots of an open card, in reading order (as VentasDelDiaDelegado::partes).
constexpr int kDatos = 3;
// Slot 3 is the live BotonesBoleto widget rather than a ParteTarjeta; slots 0 to 2 are the entries
// of tarjetaBoleto::datos, and slot kPrimeraLinea + k is line k of the ticket.
constexpr int kBotones = 3;
constexpr int kTitulo = 4;
constexpr int kPrimeraLinea = 5;

class Tarjeta;

// A painted piece of an open card: a data row, the heading or a line.
class ParteTarjeta : public accesibles::Hoja {
public:
    ParteTarjeta(const Tarjeta *tarjeta, int parte) : tarjeta_(tarjeta), parte_(parte) {}
    int parte() const { return parte_; }
    const Tarjeta *tarjeta() const { return tarjeta_; }

    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override {
        return parte_ == kTitulo ? QAccessible::Heading : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    const Tarjeta *tarjeta_;  // the card owns its parts: it outlives them
    int parte_;
};

// One ticket card. Its children exist while it is open.
class Tarjeta : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Tarjeta(VentasDelDiaLista *lista, const QModelIndex &indice) : lista_(lista), indice_(indice) {}

    VentasDelDiaLista *lista() const { return lista_; }
    const QPersistentModelIndex &indice() const { return indice_; }
    // Read from the model on each call, so the state follows toggles made by mouse or keyboard
    // without this interface being told.
    bool abierta() const { return indice_.data(VentasDelDiaModelo::ExpandidoRol).toBool(); }
    const BoletoV2 &boleto() const { return lista_->delegado()->boleto(indice_); }
    // The row's rectangle in viewport coordinates; enPantalla turns it into screen coordinates.
    QRect fila() const { return lista_->visualRect(indice_); }
    // The card's rectangle `r` (in the list's viewport) on the screen.
    QRect enPantalla(const QRect &r) const { return {lista_->viewport()->mapToGlobal(r.topLeft()), r.size()}; }

    // The slot of each child, in order; the buttons' slot only while they stand on the card.
    QList<int> ranuras() const {
        QList<int> r;
        // A collapsed or stale card has no children at all.
        if (!isValid() || !abierta())
            return r;
        // For a ticket with 2 lines, total is 7 and the slots are 0 to 6; without buttons for this
        // row slot 3 is dropped, leaving 6 children with the heading at index 3.
        const int total = kPrimeraLinea + static_cast<int>(boleto().detalles.size());
        for (int i = 0; i < total; ++i)
            if (i != kBotones || lista_->botones(indice_))
                r.append(i);
        return r;
    }

    bool isValid() const override { return lista_ && indice_.isValid() && indice_.model() == lista_->model(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return lista_ ? lista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return lista_ ? QAccessible::queryAccessibleInterface(lista_.data()) : nullptr;
    }
    int childCount() const override { return static_cast<int>(ranuras().size()); }
    // Child indexes are positions in ranuras(), not slots: the two differ from slot 3 on whenever
    // the buttons are absent.
    QAccessibleInterface *child(int i) const override {
        const QList<int> r = ranuras();
        if (i < 0 || i >= r.size())
            return nullptr;
        if (r[i] == kBotones)
            return QAccessible::queryAccessibleInterface(lista_->botones(indice_));
        // Other parts come from partes_ under their slot, with the lambda supplying a new
        // ParteTarjeta for it.
        return partes_.de(r[i], [&] { return new ParteTarjeta(this, r[i]); });
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        if (!hijo)
            return -1;
        int ranura = -1;
        // A part of another card, or the button box of another row, leaves the slot at -1, which
        // indexOf then returns as -1.
        if (auto *p = dynamic_cast<const ParteTarjeta *>(hijo); p && p->tarjeta() == this)
            ranura = p->parte();
        else if (hijo->object() && hijo->object() == lista_->botones(indice_))
            ranura = kBotones;
        return static_cast<int>(ranuras().indexOf(ranura));
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // A linear scan; x and y are screen coordinates, the same space that each child's rect()
        // returns.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *h = child(i); h && h->rect().contains(x, y))
                return h;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return tarjetaBoleto::cabeza(boleto());
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return isValid() ? enPantalla(fila()) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // A card whose row has left the model, or whose list is gone, reports only invalid.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool abiertaAhora = abierta();
        s.focusable = true;
        s.focused = lista_->hasFocus() && lista_->currentIndex() == indice_;
        s.expandable = true;
        s.expanded = abiertaAhora;
        s.collapsed = !abiertaAhora;
        s.invisible = !lista_->isVisible();
        // fila() and the visible region are both in viewport coordinates, so a row scrolled out of
        // sight is offscreen even while the list is shown.
        s.offscreen = !lista_->viewport()->visibleRegion().intersects(fila());
        return s;
    }
    // Only the action interface is offered; every other interface type gets null.
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction(), setFocusAction()}; }
    void doAction(const QString &accion) override {
        if (!isValid())
            return;
        if (accion == toggleAction()) {
            lista_->alternar(indice_);
        } else if (accion == setFocusAction()) {
            // The current index moves before the list takes focus, so the list's focusChild() then
            // answers with this card.
            lista_->setCurrentIndex(indice_);
            lista_->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString &accion) const override {
        // Only the toggle action has key bindings.
        return accion == toggleAction() ? QStringList{QStringLiteral("Return"), QStringLiteral("Space")} : QStringList{};
    }

private:
    QPointer<VentasDelDiaLista> lista_;
    QPersistentModelIndex indice_;
    // Mutable because child() is const yet may create parts.
    mutable accesibles::Hijas<int> partes_;
};

// Checked against ranuras(), so a part stops answering once its card closes or its line slot lies
// past the ticket's current number of lines.
bool ParteTarjeta::isValid() const { return tarjeta_->isValid() && tarjeta_->ranuras().contains(parte_); }

QWindow *ParteTarjeta::window() const { return tarjeta_->window(); }

// The const_cast is there only because parent() must return a non-const pointer; the card is not
// changed through it.
QAccessibleInterface *ParteTarjeta::parent() const { return const_cast<Tarjeta *>(tarjeta_); }

QString ParteTarjeta::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    const BoletoV2 &b = tarjeta_->boleto();
    // Slots 0 to 2 index datos(), which has exactly three entries.
    if (parte_ < kDatos)
        return tarjetaBoleto::datos(b).at(parte_);
    if (parte_ == kTitulo)
        return QStringLiteral("Números Jugados");
    // Slot 5 reads detalles[0], slot 6 reads detalles[1], and so on; the isValid() check above
    // keeps the index inside detalles.
    return tarjetaBoleto::lecturaLinea(b.detalles.at(parte_ - kPrimeraLinea));
}

QRect ParteTarjeta::rect() const {
    if (!isValid())
        return {};
    // The delegate lays the card out again on each call and gives one viewport rectangle per slot;
    // a slot beyond that list gets an empty rectangle.
    const QList<QRect> partes = tarjeta_->lista()->delegado()->partes(tarjeta_->fila(), tarjeta_->indice());
    return parte_ < partes.size() ? tarjeta_->enPantalla(partes.at(parte_)) : QRect();
}

// The list: one child per card in sight order, painted or not.
class ListaAccesible : public QAccessibleWidget {
public:
    explicit ListaAccesible(VentasDelDiaLista *lista) : QAccessibleWidget(lista, QAccessible::List) {}
    VentasDelDiaLista *lista() const { return static_cast<VentasDelDiaLista *>(widget()); }

    // One child per row of whatever model the list shows; with no model there are no children.
    int childCount() const override { return lista()->model() ? lista()->model()->rowCount() : 0; }
    QAccessibleInterface *child(int i) const override { return lista()->tarjetaAccesible(i); }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        auto *t = dynamic_cast<const Tarjeta *>(hijo);
        // Only a live card of this very list maps to its row.
        return t && t->lista() == lista() && t->isValid() ? t->indice().row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // Qt passes screen coordinates, while indexAt works in the viewport's coordinates.
        const QModelIndex i = lista()->indexAt(lista()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? child(i.row()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        const QModelIndex i = lista()->currentIndex();
        // There is no focus child while the list lacks keyboard focus, even when it has a current
        // row.
        return lista()->hasFocus() && i.isValid() ? child(i.row()) : nullptr;
    }
};

// The buttons of an open card belong to that card, not to the list's viewport.
class BotonesAccesibles : public QAccessibleWidget {
public:
    explicit BotonesAccesibles(BotonesBoleto *b) : QAccessibleWidget(b, QAccessible::Grouping) {}
    QAccessibleInterface *parent() const override {
        auto *b = static_cast<BotonesBoleto *>(widget());
        // The box sits in the viewport, whose parent is the list; a box with an invalid index, or
        // one not under a list, keeps its widget parent.
        auto *lista = b->parentWidget() ? qobject_cast<VentasDelDiaLista *>(b->parentWidget()->parentWidget()) : nullptr;
        if (lista && b->indice().isValid())
            return lista->tarjetaAccesible(b->indice().row());
        return QAccessibleWidget::parent();
    }
};

QAccessibleInterface *fabrica(const QString &clase, QObject *objeto) {
    QAccessibleInterface *i = accesibles::interfazPara<VentasDelDiaLista, ListaAccesible>(clase, objeto);
    // The list is tried first, and the button box only when the object is not a list.
    return i ? i : accesibles::interfazPara<BotonesBoleto, BotonesAccesibles>(clase, objeto);
}

}  // namespace

namespace ventasDelDiaAccesible {

// Qt keeps one copy of a factory however often it is installed.
void instalar() { QAccessible::installFactory(fabrica); }

QAccessibleInterface *crearTarjeta(VentasDelDiaLista *lista, const QModelIndex &indice) {
    // Each call makes a fresh object; the header says the list registers and keeps it.
    return new Tarjeta(lista, indice);
}

}  // namespace ventasDelDiaAccesible
