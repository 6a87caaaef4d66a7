/*
 * Accessible interfaces for list views, scroll areas and tool buttons that check every index,
 * child and point against what the widget holds at the moment of the question. A list view becomes
 * a table whose items are CeldaLista objects, one per position, made through Hijas and reading the
 * model anew each time, so an item never keeps a stale row. Selection asked for from the table
 * (selectRow and the like) or from an item's toggle goes through elegirLinea or
 * CeldaLista::elegir, both bound by the view's selection mode and behaviour. interfazPara at the
 * end is the factory entry that hands out all three kinds.
 */
#include "widgets/AccesiblesAcotados.h"

#include "widgets/Accesibles.h"

#include <QAbstractScrollArea>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <utility>

namespace {

// A scroll area: its viewport, then the containers of its scroll bars and its
// corner widget while they show. Their number changes as the content grows
// or shrinks, so an index read a moment ago may already be past the end.
class AreaDesplazable : public QAccessibleWidget {
public:
    // The children are not kept: partes() is rebuilt at every question, so counts and indices
    // always match the current layout.
    explicit AreaDesplazable(QAbstractScrollArea *a) : QAccessibleWidget(a, QAccessible::Client) {}
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }

    // The order is viewport, horizontal bar container, vertical bar container, corner widget, with
    // hidden ones skipped; with only the vertical bar and the corner showing that is viewport 0,
    // vertical container 1, corner 2.
    QWidgetList partes() const {
        QWidgetList p;
        if (QWidget *v = area()->viewport())
            p << v;
        // The bar's parent widget is listed, not the bar itself, so the child is the container
        // that holds the bar.
        for (const QScrollBar *barra : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
            if (barra && barra->isVisible())
                p << barra->parentWidget();
        if (QWidget *esquina = area()->cornerWidget(); esquina && esquina->isVisible())
            p << esquina;
        return p;
    }

    // An area that has lost its viewport would have no first part, so it reads as invalid.
    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }
    int childCount() const override { return static_cast<int>(partes().size()); }
    QAccessibleInterface *child(int i) const override {
        const QWidgetList p = partes();
        // The index is checked against the list just built, so one read before a bar hid gives
        // null instead of reading past the end.
        return i >= 0 && i < p.size() ? QAccessible::queryAccessibleInterface(p.at(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        // Only interfaces with an object can be among the parts; null or an objectless child is
        // not found, and indexOf gives -1 for any widget not listed.
        if (!hijo || !hijo->object())
            return -1;
        return static_cast<int>(partes().indexOf(qobject_cast<QWidget *>(hijo->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        if (!area()->isVisible())
            return nullptr;
        // x and y are screen coordinates, so each part's rectangle is moved to global position
        // before the test; the first part holding the point wins, the viewport before the bars.
        for (QWidget *p : partes())
            if (QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(p);
        return nullptr;
    }
};

// The position of the character a single '&' marks in a button's text ("&&"
// stands for an ampersand), or -1.
qsizetype marcaDeAtajo(const QString &texto) {
    // After a "&&" the search resumes two places on, so the second ampersand of a pair is never
    // taken as a marker; in "Guardar && &Salir" the pair at 8 is skipped, the '&' at 11 is found
    // and 12 is returned. A '&' as the last character marks nothing.
    for (qsizetype k = texto.indexOf(QLatin1Char('&')); k != -1 && k + 1 < texto.size();
         k = texto.indexOf(QLatin1Char('&'), k + 2)) {
        if (texto.at(k + 1) != QLatin1Char('&'))
            return k + 1;
    }
    return -1;
}

// A tool button: a push button or a check box, or a menu button when it has a
// menu. Its one child is its menu when it is a split button (the menu opens
// from an arrow of its own); otherwise it has none, and the menu is not
// answered for an index either.
class BotonHerramienta : public QAccessibleWidget {
public:
    explicit BotonHerramienta(QToolButton *b) : QAccessibleWidget(b) {
        // Checkable buttons register toggled(bool), others clicked(), as the signal
        // QAccessibleWidget uses for the button's controller relations.
        addControllingSignal(b->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }
    QToolButton *boton() const { return static_cast<QToolButton *>(widget()); }
    // Only a button with a menu in MenuButtonPopup mode is split; childCount() and child() both
    // rest on this test, so they always agree.
    bool dividido() const { return boton()->menu() && boton()->popupMode() == QToolButton::MenuButtonPopup; }

    QAccessible::Role role() const override {
        if (!boton()->menu())
            return boton()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
        // With a menu, DelayedPopup reads as a drop-down button; InstantPopup and MenuButtonPopup
        // both read as a menu button.
        return boton()->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown
                                                                 : QAccessible::ButtonMenu;
    }
    QString text(QAccessible::Text t) const override {
        QString texto;
        const QString propio = boton()->text();
        // The accessible name wins when set; otherwise the visible text loses its marker '&' and
        // each "&&" becomes "&", so "&Guardar && salir" reads "Guardar & salir".
        if (t == QAccessible::Name) {
            texto = boton()->accessibleName();
            if (texto.isEmpty()) {
                texto = propio;
                if (const qsizetype k = marcaDeAtajo(texto); k != -1)
                    texto.remove(k - 1, 1);
                texto.replace(QStringLiteral("&&"), QStringLiteral("&"));
            }
        } else if (t == QAccessible::Accelerator) {
            // The accelerator is the platform's text for Alt followed by the marked character, the
            // G of "&Guardar" here.
            if (const qsizetype k = marcaDeAtajo(propio); k != -1)
                texto = QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + propio.at(k);
        }
        // An empty result, including any other kind of text, falls back to what QAccessibleWidget
        // reports.
        return texto.isEmpty() ? QAccessibleWidget::text(t) : texto;
    }
    QAccessible::State state() const override {
        // Each flag is OR-ed onto the base state, so nothing the base class sets is ever cleared
        // here.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = s.checkable || boton()->isCheckable();
        s.checked = s.checked || boton()->isChecked();
        s.pressed = s.pressed || boton()->isDown();
        s.hotTracked = s.hotTracked || boton()->autoRaise();
        s.hasPopup = s.hasPopup || boton()->menu();
        return s;
    }
    // A hidden button reports an empty rectangle at the origin.
    QRect rect() const override { return boton()->isVisible() ? QAccessibleWidget::rect() : QRect(0, 0, 0, 0); }

    int childCount() const override { return dividido() ? 1 : 0; }
    QAccessibleInterface *child(int i) const override {
        // Only index 0 of a split button answers; any other index, or any index of another button,
        // gives null.
        return i == 0 && dividido() ? QAccessible::queryAccessibleInterface(boton()->menu()) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList nombres;
        // A disabled button offers no actions at all.
        if (!boton()->isEnabled())
            return nombres;
        if (boton()->menu())
            nombres << showMenuAction();
        if (boton()->popupMode() != QToolButton::InstantPopup) {
            // ButtonMenu here can only be a split button, since InstantPopup was ruled out above;
            // its own action is opening the menu, while other buttons toggle when checkable and
            // are pressed otherwise, followed by the base class's actions.
            if (role() == QAccessible::ButtonMenu)
                nombres << showMenuAction();
            else
                nombres << (boton()->isCheckable() ? toggleAction() : pressAction());
            nombres << QAccessibleWidget::actionNames();
        }
        return nombres;
    }
    void doAction(const QString &accion) override {
        // Actions on a disabled button do nothing, matching the empty list actionNames() gives for
        // it.
        if (!boton()->isEnabled())
            return;
        if (accion == pressAction()) {
            boton()->click();
        } else if (accion == showMenuAction()) {
            // An instant-popup button does not open its menu through this action.
            if (boton()->popupMode() != QToolButton::InstantPopup) {
                boton()->setDown(true);
                boton()->showMenu();
            }
        } else if (accion == toggleAction()) {
            boton()->toggle();
        } else {
            QAccessibleWidget::doAction(accion);
        }
    }
    QStringList keyBindingsForAction(const QString &accion) const override {
        // Only pressing has a key binding: the button's shortcut in portable text.
        return accion == pressAction() ? QStringList{boton()->shortcut().toString()} : QStringList{};
    }
};

// Selects or unselects a whole row (or column) of a list view as the view's
// selection mode and behaviour allow; false where they do not.
bool elegirLinea(QAbstractItemView *vista, Qt::Orientation o, int n, bool seleccionar) {
    // Without a model or a selection model nothing can be chosen, so the call reports false.
    QAbstractItemModel *m = vista->model();
    QItemSelectionModel *s = vista->selectionModel();
    if (!m || !s)
        return false;
    // Horizontal stands for a row and Vertical for a column; line n is found through its first
    // cell, (n, 0) or (0, n) under the root.
    const bool porFila = o == Qt::Horizontal;
    const QModelIndex raiz = vista->rootIndex();
    const QModelIndex i = porFila ? m->index(n, 0, raiz) : m->index(0, n, raiz);
    // An n outside the model, or an empty model, gives an invalid index and false.
    if (!i.isValid())
        return false;
    const auto elegida = [&](int k) { return porFila ? s->isRowSelected(k, raiz) : s->isColumnSelected(k, raiz); };
    const auto elegidas = [&] { return porFila ? s->selectedRows().size() : s->selectedColumns().size(); };
    const QItemSelectionModel::SelectionFlags lineas =
        porFila ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
    const auto propia = porFila ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
    const auto ajena = porFila ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;

    if (seleccionar) {
        // A view that selects only the other kind of line never selects this one.
        if (vista->selectionBehavior() == ajena)
            return false;
        switch (vista->selectionMode()) {
        case QAbstractItemView::NoSelection:
            return false;
        case QAbstractItemView::SingleSelection:
            // One item at a time allows a whole line only when the view selects lines of this kind
            // or the line has a single cell; with item behaviour and three columns a row is
            // refused.
            if (vista->selectionBehavior() != propia && (porFila ? m->columnCount(raiz) : m->rowCount(raiz)) > 1)
                return false;
            // Single selection replaces what was chosen rather than adding to it.
            vista->clearSelection();
            break;
        case QAbstractItemView::ContiguousSelection:
            // When neither neighbour is chosen the new line could not join the rest, so the
            // selection starts anew; past the last line isRowSelected is simply false.
            if ((n == 0 || !elegida(n - 1)) && !elegida(n + 1))
                vista->clearSelection();
            break;
        default:
            break;
        }
        // The Rows or Columns flag widens the single index to its whole line.
        s->select(i, QItemSelectionModel::Select | lineas);
        return true;
    }

    // By default only this line goes.
    QItemSelection quitar(i, i);
    switch (vista->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        // Once one is chosen, a person cannot leave none chosen either.
        if (elegidas() == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection:
        // The last chosen line stays; otherwise, with rows 2 to 5 chosen and row 3 unselected,
        // rows 3 to the last are dropped and row 2 remains.
        if (elegidas() == 1)
            return false;
        // Chosen on both sides: the part past this one goes, so what stays is contiguous.
        if ((n == 0 || elegida(n - 1)) && elegida(n + 1))
            quitar = QItemSelection(i, porFila ? m->index(m->rowCount(raiz) - 1, 0, raiz)
                                               : m->index(0, m->columnCount(raiz) - 1, raiz));
        break;
    default:
        break;
    }
    s->select(quitar, QItemSelectionModel::Deselect | lineas);
    return true;
}

// One item of a list view, standing for a row and column of its model: a
// list item named by its text, which its action selects or unselects.
class CeldaLista : public accesibles::Hoja,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    // Only the position is kept, not a persistent index, so the item reads whatever the model
    // holds there when asked.
    CeldaLista(QListView *vista, int fila, int columna) : vista_(vista), fila_(fila), columna_(columna) {}

    const QListView *vista() const { return vista_; }
    QModelIndex indice() const {
        // The QPointer turns null once the view is destroyed, so the index is invalid then, as it
        // is without a model or for a position past the end.
        return vista_ && vista_->model() ? vista_->model()->index(fila_, columna_, vista_->rootIndex())
                                         : QModelIndex();
    }

    bool isValid() const override { return indice().isValid(); }
    QAccessibleInterface *parent() const override {
        return vista_ ? QAccessible::queryAccessibleInterface(vista_.data()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const QModelIndex i = indice();
        if (!i.isValid())
            return {};
        if (t == QAccessible::Name) {
            // AccessibleTextRole is preferred; an empty one falls back to the displayed text.
            const QString nombre = i.data(Qt::AccessibleTextRole).toString();
            return nombre.isEmpty() ? i.data(Qt::DisplayRole).toString() : nombre;
        }
        return t == QAccessible::Description ? i.data(Qt::AccessibleDescriptionRole).toString() : QString();
    }
    QRect rect() const override {
        const QModelIndex i = indice();
        if (!i.isValid())
            return {};
        // visualRect is in viewport coordinates; adding the viewport's offset within the view and
        // the view's global position gives screen coordinates, and a null rectangle is returned
        // unmoved.
        QRect r = vista_->visualRect(i);
        if (!r.isNull())
            r.translate(vista_->viewport()->mapTo(vista_, QPoint(0, 0)) + vista_->mapToGlobal(QPoint(0, 0)));
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // An item out of the view's sight reads as not shown, as Qt's own items do.
    QAccessible::State state() const override {
        QAccessible::State s;
        const QModelIndex i = indice();
        if (!i.isValid()) {
            s.invalid = true;
            return s;
        }
        // Hidden means the item's screen rectangle does not meet the view's.
        s.invisible = !QRect(vista_->mapToGlobal(QPoint(0, 0)), vista_->size()).intersects(rect());
        const QItemSelectionModel *seleccion = vista_->selectionModel();
        s.selected = isSelected();
        s.focused = seleccion && seleccion->currentIndex() == i;
        const QVariant marca = i.data(Qt::CheckStateRole);
        s.checked = marca.toInt() == Qt::Checked;
        const Qt::ItemFlags f = i.flags();
        // Checkable needs both the user-checkable flag and check-state data in the model.
        s.checkable = f.testFlag(Qt::ItemIsUserCheckable) && marca.isValid();
        // Only selectable items are focusable; the multi and extended flags follow the view's
        // mode.
        if (f.testFlag(Qt::ItemIsSelectable)) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = vista_->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = vista_->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (tipo == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &accion) override {
        // An item whose position is gone ignores the toggle.
        if (accion == toggleAction() && isValid())
            elegir(!isSelected());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    bool isSelected() const override {
        const QModelIndex i = indice();
        return i.isValid() && vista_->selectionModel() && vista_->selectionModel()->isSelected(i);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return columna_; }
    int rowIndex() const override { return fila_; }
    // A position no longer in the list spans nothing.
    int columnExtent() const override { return isValid() ? 1 : 0; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // The item selected or unselected as the view's mode allows; where the
    // view selects whole rows or columns, the whole row or column.
    void elegir(bool si) {
        QItemSelectionModel *s = vista_->selectionModel();
        const QAbstractItemView::SelectionMode modo = vista_->selectionMode();
        // A view without a selection model or one that allows no selection leaves everything as it
        // was.
        if (!s || modo == QAbstractItemView::NoSelection)
            return;
        // Row or column behaviour hands the whole line to elegirLinea with this item's row or
        // column.
        if (vista_->selectionBehavior() == QAbstractItemView::SelectRows) {
            elegirLinea(vista_, Qt::Horizontal, fila_, si);
            return;
        }
        if (vista_->selectionBehavior() == QAbstractItemView::SelectColumns) {
            elegirLinea(vista_, Qt::Vertical, columna_, si);
            return;
        }
        if (si) {
            // In single selection choosing an item replaces the one already chosen.
            if (modo == QAbstractItemView::SingleSelection)
                vista_->clearSelection();
            s->select(indice(), QItemSelectionModel::Select);
            return;
        }
        // Where a person cannot leave nothing selected, the last one stays.
        const bool varias =
            modo == QAbstractItemView::MultiSelection || modo == QAbstractItemView::ExtendedSelection;
        // Multi and extended modes always let an item go; the other modes only while another index
        // stays selected.
        if (varias || s->selectedIndexes().size() > 1)
            s->select(indice(), QItemSelectionModel::Deselect);
    }

    QPointer<QListView> vista_;
    int fila_;
    int columna_;
};

// A list view: its items in the model's order, row by row.
class ListaConCeldas : public QAccessibleObject, public QAccessibleTableInterface {
public:
    // QAccessibleObject gives no widget-based text, state or rectangle, so all of these are worked
    // out below.
    explicit ListaConCeldas(QListView *v) : QAccessibleObject(v) {}
    QListView *vista() const { return static_cast<QListView *>(object()); }
    QAbstractItemModel *modelo() const { return vista()->model(); }
    QItemSelectionModel *seleccion() const { return vista()->selectionModel(); }
    QModelIndex raiz() const { return vista()->rootIndex(); }

    // The item at (fila, columna), made once and kept; the one for every
    // position outside the list is invalid and spans nothing.
    QAccessibleInterface *celda(int fila, int columna) const {
        // Every out-of-range position maps to the key (-1, -1), so in a list of 3 rows and 1
        // column cellAt(7, 0) and cellAt(-2, 5) give the same invalid item instead of a new one
        // each.
        if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount())
            fila = columna = -1;
        return celdas_.de(std::make_pair(fila, columna), [&] { return new CeldaLista(vista(), fila, columna); });
    }

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        return t == QAccessible::Description ? vista()->accessibleDescription() : vista()->accessibleName();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QListView *v = vista();
        s.invisible = !v->testAttribute(Qt::WA_WState_Visible);
        s.focusable = v->focusPolicy() != Qt::NoFocus;
        s.focused = v->hasFocus();
        s.disabled = !v->isEnabled();
        // Moving, resizing and activity only apply when the list is a window of its own.
        if (v->isWindow()) {
            s.movable = v->windowFlags().testFlag(Qt::WindowSystemMenuHint);
            s.sizeable = v->minimumSize() != v->maximumSize();
            s.active = v->isActiveWindow();
        }
        return s;
    }
    QRect rect() const override {
        if (!isValid() || !vista()->isVisible())
            return {};
        return {vista()->mapToGlobal(QPoint(0, 0)), vista()->size()};
    }
    // A combo box's list reads as the combo box's child, not its popup's.
    QAccessibleInterface *parent() const override {
        // A list without a parent, or an invalid one, is placed under the application's interface.
        QObject *padre = isValid() ? vista()->parent() : nullptr;
        if (!padre)
            return QAccessible::queryAccessibleInterface(qApp);
        // The container is a private Qt class, so it is recognised by its class name.
        if (qstrcmp(padre->metaObject()->className(), "QComboBoxPrivateContainer") == 0 && padre->parent())
            padre = padre->parent();
        return QAccessible::queryAccessibleInterface(padre);
    }
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    // Children run row by row: with 3 columns child 7 is row 2, column 1.
    int childCount() const override { return isValid() ? rowCount() * columnCount() : 0; }
    QAccessibleInterface *child(int i) const override {
        // Bounding by childCount() also keeps the division below from running when there are no
        // columns.
        if (i < 0 || i >= childCount())
            return nullptr;
        return celda(i / columnCount(), i % columnCount());
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        // Any interface may be asked about; only a still-valid item of this same view gets a
        // position.
        auto *c = dynamic_cast<const CeldaLista *>(hijo);
        if (!isValid() || !c || c->vista() != vista() || !c->isValid())
            return -1;
        return c->rowIndex() * columnCount() + c->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        if (!isValid())
            return nullptr;
        // Screen coordinates go to the view and then to its viewport, where indexAt works; only
        // items directly under the root are answered.
        const QPoint enVista = vista()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = vista()->indexAt(vista()->viewport()->mapFrom(vista(), enVista));
        return i.isValid() && i.parent() == raiz() ? celda(i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        const QModelIndex i = isValid() ? vista()->currentIndex() : QModelIndex();
        return i.isValid() && i.parent() == raiz() ? celda(i.row(), i.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Whatever the row and column, a cell: the bridge reads it unchecked.
    QAccessibleInterface *cellAt(int fila, int columna) const override { return celda(fila, columna); }
    // Selected indices under another parent are not items of this list and are skipped.
    QList<QAccessibleInterface *> selectedCells() const override {
        QList<QAccessibleInterface *> c;
        if (isValid() && seleccion())
            for (const QModelIndex &i : seleccion()->selectedIndexes())
                if (i.parent() == raiz())
                    c << celda(i.row(), i.column());
        return c;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QString columnDescription(int columna) const override {
        return isValid() && modelo() ? modelo()->headerData(columna, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int fila) const override {
        return isValid() && modelo() ? modelo()->headerData(fila, Qt::Vertical).toString() : QString();
    }
    int columnCount() const override { return isValid() && modelo() ? modelo()->columnCount(raiz()) : 0; }
    int rowCount() const override { return isValid() && modelo() ? modelo()->rowCount(raiz()) : 0; }
    QList<int> selectedColumns() const override {
        QList<int> e;
        for (const QModelIndex &i : isValid() && seleccion() ? seleccion()->selectedColumns() : QModelIndexList())
            e << i.column();
        return e;
    }
    QList<int> selectedRows() const override {
        QList<int> e;
        for (const QModelIndex &i : isValid() && seleccion() ? seleccion()->selectedRows() : QModelIndexList())
            e << i.row();
        return e;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    bool isColumnSelected(int columna) const override {
        return isValid() && seleccion() && seleccion()->isColumnSelected(columna, raiz());
    }
    bool isRowSelected(int fila) const override {
        return isValid() && seleccion() && seleccion()->isRowSelected(fila, raiz());
    }
    bool selectRow(int fila) override { return isValid() && elegirLinea(vista(), Qt::Horizontal, fila, true); }
    bool selectColumn(int columna) override { return isValid() && elegirLinea(vista(), Qt::Vertical, columna, true); }
    bool unselectRow(int fila) override { return isValid() && elegirLinea(vista(), Qt::Horizontal, fila, false); }
    bool unselectColumn(int columna) override {
        return isValid() && elegirLinea(vista(), Qt::Vertical, columna, false);
    }
    // Items stand for positions, not for the model's rows: what a change moved is read anew.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Mutable because const lookups such as child() and cellAt() create items on first use.
    mutable accesibles::Hijas<std::pair<int, int>> celdas_;
};

}  // namespace

namespace accesiblesAcotados {

// Each attempt compares the exact class name, so at most one matches; QScrollArea and
// QAbstractScrollArea each need their own entry for the same interface, and null leaves the object
// to whatever else Qt tries.
QAccessibleInterface *interfazPara(const QString &clase, QObject *objeto) {
    QAccessibleInterface *i = accesibles::interfazPara<QListView, ListaConCeldas>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<QScrollArea, AreaDesplazable>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<QAbstractScrollArea, AreaDesplazable>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<QToolButton, BotonHerramienta>(clase, objeto);
    return i;
}

}  // namespace accesiblesAcotados
