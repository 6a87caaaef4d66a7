/*
 * Supplies Qt's accessibility layer with interfaces of its own for tab bars, menu grids,
 * LecturaUnica frames, menu tiles and rows, and table views, and hands every other class to
 * accesiblesAcotados. A tab bar's children are one Pestana per tab and then its direct child
 * buttons; a table's children are a grid of CeldaTabla: the corner, the column headers, then each
 * row led by its row header. Child interfaces are kept by the parent's Hijas member under a key
 * (tab index, or kind, row and column) and stand for positions, so they read the view again on
 * every call. LecturaUnica's constructor installs the factory before its base is built, and its
 * spoken text is either set by hand or joined from its visible labels. Two helpers put an icon at
 * the start of a line edit and name its clear button.
 */
#include "widgets/Accesibles.h"

#include "widgets/AccesiblesAcotados.h"
#include "widgets/TarjetaMenu.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QWindow>

#include <tuple>

namespace {

// One tab of a tab bar: a page tab named by its text, selected when current.
class Pestana : public accesibles::Hoja, public QAccessibleActionInterface {
public:
    // The bar is held through a QPointer, so the tab turns invalid once the bar is destroyed; the
    // index is fixed, so after tabs move the same object reads whichever tab now holds it.
    Pestana(QTabBar *barra, int indice) : barra_(barra), indice_(indice) {}

    // For example, when a bar drops from 4 tabs to 3, the interface kept for index 3 reports
    // invalid and every reader below returns empty.
    bool isValid() const override { return barra_ && indice_ < barra_->count(); }
    QWindow *window() const override { return barra_ ? barra_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return barra_ ? QAccessible::queryAccessibleInterface(barra_.data()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return QString(barra_->tabText(indice_)).remove(QLatin1Char('&'));
        if (t == QAccessible::Description)
            return barra_->tabToolTip(indice_);
        return {};
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        // tabRect is in the bar's coordinates; accessibility rectangles are in screen coordinates,
        // hence the mapping of the top-left corner.
        const QRect r = barra_->tabRect(indice_);
        return {barra_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = barra_->currentIndex() == indice_;
        s.disabled = !barra_->isTabEnabled(indice_);
        // A tab counts as invisible when the whole bar is hidden as well as when the tab itself
        // is.
        s.invisible = !barra_->isVisible() || !barra_->isTabVisible(indice_);
        s.focusable = barra_->focusPolicy() != Qt::NoFocus;
        // Only the current tab is ever focused, and only while the bar itself holds focus.
        s.focused = s.focusable && barra_->hasFocus() && s.selected;
        return s;
    }
    // Only the action interface is offered; every other interface type gets nullptr.
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &accion) override {
        // Pressing a disabled tab, or one whose index the bar no longer has, does nothing.
        if (accion == pressAction() && isValid() && barra_->isTabEnabled(indice_))
            barra_->setCurrentIndex(indice_);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    int indice() const { return indice_; }
    const QTabBar *barra() const { return barra_; }

private:
    QPointer<QTabBar> barra_;
    int indice_;
};

// A tab bar: its tabs, then its own buttons (the scroll arrows).
class BarraPestanas : public QAccessibleWidget {
public:
    // The bar itself is a page tab list; its QAccessibleWidget base still supplies name, state and
    // geometry.
    explicit BarraPestanas(QTabBar *b) : QAccessibleWidget(b, QAccessible::PageTabList) {}
    QTabBar *barra() const { return static_cast<QTabBar *>(widget()); }
    QList<QAbstractButton *> botones() const {
        return barra()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    }

    // With 5 tabs and 2 scroll arrows the bar reports 7 children: indexes 0 to 4 are tabs, 5 and 6
    // the buttons.
    int childCount() const override { return barra()->count() + static_cast<int>(botones().size()); }
    QAccessibleInterface *child(int i) const override {
        if (i < 0)
            return nullptr;
        if (i >= barra()->count()) {
            const auto b = botones();
            // Buttons are numbered after the tabs: with 5 tabs, child 6 gives j = 1, the second
            // button.
            const int j = i - barra()->count();
            return j < b.size() ? QAccessible::queryAccessibleInterface(b.at(j)) : nullptr;
        }
        // pestanas_ is asked for the interface kept under index i, with the lambda that makes a
        // Pestana for that index.
        return pestanas_.de(i, [&] { return new Pestana(barra(), i); });
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        // A Pestana from another bar, or one whose index has gone, is not a child here.
        if (auto *p = dynamic_cast<const Pestana *>(hijo))
            return p->barra() == barra() && p->isValid() ? p->indice() : -1;
        // A button is placed after all tabs; anything that is neither a tab of this bar nor one of
        // its buttons gives -1.
        const int j = hijo ? static_cast<int>(botones().indexOf(qobject_cast<QAbstractButton *>(hijo->object()))) : -1;
        return j < 0 ? -1 : barra()->count() + j;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // tabAt wants a point in the bar's coordinates; a point over no tab falls back to the base
        // lookup, which finds child widgets such as the arrows.
        const int i = barra()->tabAt(barra()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : QAccessibleWidget::childAt(x, y);
    }

private:
    mutable accesibles::Hijas<int> pestanas_;
};

// A menu grid: header and tiles in the order they stand on screen.
class RejillaOrdenada : public QAccessibleWidget {
public:
    // The children are whatever RejillaMenu::enOrden returns, asked anew on every call, so the
    // read order follows the screen order rather than creation order.
    explicit RejillaOrdenada(RejillaMenu *r) : QAccessibleWidget(r) {}
    QList<QWidget *> orden() const { return static_cast<RejillaMenu *>(widget())->enOrden(); }
    int childCount() const override { return static_cast<int>(orden().size()); }
    QAccessibleInterface *child(int i) const override {
        const auto o = orden();
        return i >= 0 && i < o.size() ? QAccessible::queryAccessibleInterface(o.at(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        return hijo ? static_cast<int>(orden().indexOf(qobject_cast<QWidget *>(hijo->object()))) : -1;
    }
};

// A LecturaUnica frame: one static text, no children.
class TextoUnico : public QAccessibleWidget {
public:
    // Static text with no children, so the labels inside the frame are not read one by one but
    // through lectura() as one name.
    explicit TextoUnico(LecturaUnica *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<LecturaUnica *>(widget())->lectura() : QString();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// A menu tile or row: a button named by its title, pressed by its action.
class Pulsable : public QAccessibleWidget {
public:
    // Tiles and rows read as buttons whatever widget class they are.
    explicit Pulsable(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
    // Press comes first, ahead of whatever actions the base widget interface lists.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &accion) override {
        // Press calls the widget's "pulsada" through the meta-object by name, so each widget given
        // this interface must declare it as a slot or invokable method.
        if (accion == pressAction())
            QMetaObject::invokeMethod(widget(), "pulsada");
        else
            QAccessibleWidget::doAction(accion);
    }
};

// A table: header row, then the rows of cells, each row led by its row
// header, as Qt lays out a table's children (the view's focus events count
// on that order). A control placed in a cell is that cell's one child, so
// it is reached, named and operated like any other control.
class TablaConCeldas;

class CeldaTabla : public QAccessibleInterface,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    // Which part of the table the cell stands for; headers use -1 for the axis they lack, the
    // corner uses -1 for both.
    enum Clase { Dato, EncabezadoColumna, EncabezadoFila, Esquina };

    CeldaTabla(QTableView *vista, Clase clase, int fila, int columna)
        : vista_(vista), clase_(clase), fila_(fila), columna_(columna) {}

    Clase clase() const { return clase_; }
    const QTableView *vista() const { return vista_; }
    // Only data cells map to a model index, taken under the view's root index and looked up fresh
    // each time, so a cell keeps meaning a position, not an item.
    QModelIndex indice() const {
        return clase_ == Dato && vista_ && vista_->model()
                   ? vista_->model()->index(fila_, columna_, vista_->rootIndex())
                   : QModelIndex();
    }
    // The control placed in the cell, if any.
    QWidget *control() const {
        const QModelIndex i = indice();
        // indexWidget gives the widget placed in the cell with setIndexWidget, or nullptr.
        return i.isValid() ? vista_->indexWidget(i) : nullptr;
    }

    bool isValid() const override {
        if (!vista_ || !vista_->model())
            return false;
        const QAbstractItemModel *m = vista_->model();
        // Both bounds are checked against the current model so a kept cell goes invalid once rows
        // or columns shrink below it.
        const bool fila = fila_ >= 0 && fila_ < m->rowCount(vista_->rootIndex());
        const bool columna = columna_ >= 0 && columna_ < m->columnCount(vista_->rootIndex());
        switch (clase_) {
        case Dato:
            return fila && columna;
        case EncabezadoColumna:
            return columna;
        case EncabezadoFila:
            return fila;
        case Esquina:
            return true;
        }
        return false;
    }
    // Cells have no QObject behind them; their identity comes from the table's cache.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return vista_ ? vista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return vista_ ? QAccessible::queryAccessibleInterface(vista_.data()) : nullptr;
    }
    // A cell has a child only while a control sits in it; the control's own interface is that
    // child.
    int childCount() const override { return control() ? 1 : 0; }
    QAccessibleInterface *child(int i) const override {
        QWidget *w = i == 0 ? control() : nullptr;
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        QWidget *w = control();
        return w && hijo && hijo->object() == w ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QAccessibleInterface *h = child(0);
        // Only a point inside the control's rectangle returns it; elsewhere the cell has no child
        // there.
        return h && h->rect().contains(x, y) ? h : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QAbstractItemModel *m = vista_->model();
        if (clase_ == Dato) {
            const QModelIndex i = indice();
            if (t == QAccessible::Name) {
                // The accessible text role wins; an empty one falls back to what the cell
                // displays, and the description likewise falls back to the tooltip.
                const QString nombre = i.data(Qt::AccessibleTextRole).toString();
                return nombre.isEmpty() ? i.data(Qt::DisplayRole).toString() : nombre;
            }
            if (t == QAccessible::Description) {
                const QString d = i.data(Qt::AccessibleDescriptionRole).toString();
                return d.isEmpty() ? i.data(Qt::ToolTipRole).toString() : d;
            }
            return {};
        }
        // Headers give only a name, from the model's header data; the corner gives no text at all.
        if (t != QAccessible::Name || clase_ == Esquina)
            return {};
        return clase_ == EncabezadoColumna ? m->headerData(columna_, Qt::Horizontal).toString()
                                           : m->headerData(fila_, Qt::Vertical).toString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        QRect r;
        // Each kind is measured in the widget it sits in (viewport, either header, or the view
        // itself) before the one mapping to screen coordinates at the end.
        const QWidget *base = vista_->viewport();
        switch (clase_) {
        case Dato:
            r = vista_->visualRect(indice());
            break;
        case EncabezadoColumna:
            base = vista_->horizontalHeader();
            r = QRect(vista_->horizontalHeader()->sectionViewportPosition(columna_), 0,
                      vista_->horizontalHeader()->sectionSize(columna_), base->height());
            break;
        case EncabezadoFila:
            base = vista_->verticalHeader();
            r = QRect(0, vista_->verticalHeader()->sectionViewportPosition(fila_), base->width(),
                      vista_->verticalHeader()->sectionSize(fila_));
            break;
        case Esquina:
            base = vista_;
            // The corner is the area where the two headers meet, inset by the frame: as wide as
            // the row header and as tall as the column header.
            r = QRect(vista_->frameWidth(), vista_->frameWidth(), vista_->verticalHeader()->width(),
                      vista_->horizontalHeader()->height());
            break;
        }
        return {base->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        switch (clase_) {
        case Dato:
            return QAccessible::Cell;
        case EncabezadoColumna:
            return QAccessible::ColumnHeader;
        case EncabezadoFila:
            return QAccessible::RowHeader;
        case Esquina:
            break;
        }
        // The corner has no role of its own and is read as a pane.
        return QAccessible::Pane;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Hidden rows hide data cells and row headers, hidden columns hide data cells and column
        // headers; a hidden header hides its own cells and, either one, the corner.
        const bool filaOculta = clase_ != EncabezadoColumna && clase_ != Esquina && vista_->isRowHidden(fila_);
        const bool columnaOculta = clase_ != EncabezadoFila && clase_ != Esquina && vista_->isColumnHidden(columna_);
        bool encabezadoOculto = false;
        if (clase_ == EncabezadoColumna || clase_ == Esquina)
            encabezadoOculto = vista_->horizontalHeader()->isHidden();
        if (clase_ == EncabezadoFila || clase_ == Esquina)
            encabezadoOculto = encabezadoOculto || vista_->verticalHeader()->isHidden();
        s.invisible = !vista_->isVisible() || filaOculta || columnaOculta || encabezadoOculto;
        // Headers and the corner stop here; selection, focus and check state belong to data cells
        // only.
        if (clase_ != Dato)
            return s;
        const QModelIndex i = indice();
        // Offscreen means the cell's rectangle lies wholly outside the viewport, as when scrolled
        // away.
        s.offscreen = !vista_->viewport()->rect().intersects(vista_->visualRect(i));
        const Qt::ItemFlags f = i.flags();
        s.selectable = f.testFlag(Qt::ItemIsSelectable);
        s.selected = isSelected();
        s.focusable = vista_->focusPolicy() != Qt::NoFocus;
        s.focused = vista_->hasFocus() && vista_->currentIndex() == i;
        s.disabled = !f.testFlag(Qt::ItemIsEnabled);
        s.readOnly = !f.testFlag(Qt::ItemIsEditable);
        if (f.testFlag(Qt::ItemIsUserCheckable)) {
            s.checkable = true;
            // The check state is stored as an int in the model and cast back to Qt::CheckState.
            const auto marca = static_cast<Qt::CheckState>(i.data(Qt::CheckStateRole).toInt());
            s.checked = marca == Qt::Checked;
            s.checkStateMixed = marca == Qt::PartiallyChecked;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        // Headers offer no actions; only data cells get the action interface.
        if (tipo == QAccessible::ActionInterface && clase_ == Dato)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // The cell's own actions: its check mark toggled, and the cell made current.
    QStringList actionNames() const override {
        if (!isValid())
            return {};
        QStringList a;
        // Toggle is listed only for checkable cells; making the cell current is always offered.
        if (indice().flags().testFlag(Qt::ItemIsUserCheckable))
            a << toggleAction();
        a << setFocusAction();
        return a;
    }
    void doAction(const QString &accion) override {
        if (!isValid())
            return;
        const QModelIndex i = indice();
        if (accion == toggleAction() && i.flags().testFlag(Qt::ItemIsUserCheckable)) {
            // A partly checked cell counts as not checked, so toggling it makes it Checked; a
            // Checked one becomes Unchecked.
            const bool marcada = static_cast<Qt::CheckState>(i.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
            vista_->model()->setData(i, int(marcada ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
        } else if (accion == setFocusAction()) {
            // The cell becomes current before focus moves, so the view's focus reports this cell.
            vista_->setCurrentIndex(i);
            vista_->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // Headers and the corner never count as selected, since they have no model index.
    bool isSelected() const override {
        const QModelIndex i = indice();
        return i.isValid() && vista_->selectionModel() && vista_->selectionModel()->isSelected(i);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return columna_; }
    int rowIndex() const override { return fila_; }
    // A position no longer in the table spans nothing.
    int columnExtent() const override { return isValid() ? 1 : 0; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    // The table is the view's interface, the same one parent() returns.
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<QTableView> vista_;
    Clase clase_;
    int fila_;
    int columna_;
};

class TablaConCeldas : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The view reads as a table; the table interface is added through interface_cast.
    explicit TablaConCeldas(QTableView *v) : QAccessibleWidget(v, QAccessible::Table) {}
    QTableView *vista() const { return static_cast<QTableView *>(widget()); }
    QModelIndex raiz() const { return vista()->rootIndex(); }

    // The cell of a kind at (fila, columna), made once and kept.
    QAccessibleInterface *celda(CeldaTabla::Clase clase, int fila, int columna) const {
        // The key is (kind, row, column), so asking twice for the same position gives the same
        // interface.
        return celdas_.de(std::make_tuple(int(clase), fila, columna),
                          [&] { return new CeldaTabla(vista(), clase, fila, columna); });
    }

    void *interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this)
                                                   : QAccessibleWidget::interface_cast(tipo);
    }

    // One extra row for the column headers and one extra column for the row headers: 3 rows by 2
    // columns give 4 × 3 = 12 children.
    int childCount() const override { return vista()->model() ? (rowCount() + 1) * (columnCount() + 1) : 0; }
    QAccessibleInterface *child(int i) const override {
        if (i < 0 || i >= childCount())
            return nullptr;
        // With 2 columns each grid row is 3 wide: child 3 gives row 0, column -1, the first row
        // header; child 4 gives the data cell (0, 0).
        const int fila = i / (columnCount() + 1) - 1;
        const int columna = i % (columnCount() + 1) - 1;
        if (fila < 0)
            return columna < 0 ? celda(CeldaTabla::Esquina, -1, -1) : celda(CeldaTabla::EncabezadoColumna, -1, columna);
        return columna < 0 ? celda(CeldaTabla::EncabezadoFila, fila, -1) : celda(CeldaTabla::Dato, fila, columna);
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        auto *c = dynamic_cast<const CeldaTabla *>(hijo);
        if (!c || c->vista() != vista() || !c->isValid())
            return -1;
        const int fila = c->clase() == CeldaTabla::Dato || c->clase() == CeldaTabla::EncabezadoFila ? c->rowIndex() : -1;
        const int columna =
            c->clase() == CeldaTabla::Dato || c->clase() == CeldaTabla::EncabezadoColumna ? c->columnIndex() : -1;
        // The inverse of child(): the first row header gives (0 + 1) × 3 + (-1) + 1 = 3 in a
        // 2-column table.
        return (fila + 1) * (columnCount() + 1) + columna + 1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // Only data cells are found by position; a point over a header or outside the viewport
        // gives nullptr.
        const QModelIndex i = vista()->indexAt(vista()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? celda(CeldaTabla::Dato, i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        const QModelIndex i = vista()->currentIndex();
        // The current cell is the focus child only while the view has focus.
        return vista()->hasFocus() && i.isValid() ? celda(CeldaTabla::Dato, i.row(), i.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Whatever the row and column, a cell: the bridge reads it unchecked. The
    // one for every position outside the table is invalid and spans nothing.
    QAccessibleInterface *cellAt(int fila, int columna) const override {
        const bool dentro = fila >= 0 && fila < rowCount() && columna >= 0 && columna < columnCount();
        // Every position outside the table shares the one cell kept under (Dato, -1, -1), which
        // never becomes valid.
        return dentro ? celda(CeldaTabla::Dato, fila, columna) : celda(CeldaTabla::Dato, -1, -1);
    }
    QList<QAccessibleInterface *> selectedCells() const override {
        QList<QAccessibleInterface *> c;
        // Selected indexes under any parent other than the view's root are left out.
        if (vista()->selectionModel())
            for (const QModelIndex &i : vista()->selectionModel()->selectedIndexes())
                if (i.parent() == raiz())
                    c << celda(CeldaTabla::Dato, i.row(), i.column());
        return c;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QString columnDescription(int columna) const override {
        return vista()->model() ? vista()->model()->headerData(columna, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int fila) const override {
        return vista()->model() ? vista()->model()->headerData(fila, Qt::Vertical).toString() : QString();
    }
    int columnCount() const override { return vista()->model() ? vista()->model()->columnCount(raiz()) : 0; }
    int rowCount() const override { return vista()->model() ? vista()->model()->rowCount(raiz()) : 0; }
    // Rows and columns are tested one by one against the selection model, which costs one call per
    // row or column.
    QList<int> selectedColumns() const override { return elegidas(columnCount(), &TablaConCeldas::isColumnSelected); }
    QList<int> selectedRows() const override { return elegidas(rowCount(), &TablaConCeldas::isRowSelected); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    bool isColumnSelected(int columna) const override {
        return vista()->selectionModel() && vista()->selectionModel()->isColumnSelected(columna, raiz());
    }
    bool isRowSelected(int fila) const override {
        return vista()->selectionModel() && vista()->selectionModel()->isRowSelected(fila, raiz());
    }
    bool selectRow(int fila) override { return seleccionar(fila, -1, true); }
    bool selectColumn(int columna) override { return seleccionar(-1, columna, true); }
    bool unselectRow(int fila) override { return seleccionar(fila, -1, false); }
    bool unselectColumn(int columna) override { return seleccionar(-1, columna, false); }
    // Cells stand for positions, not for items: what a change moved is read anew.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // The rows or columns, of `cuantas`, that `elegida` tells are selected.
    QList<int> elegidas(int cuantas, bool (TablaConCeldas::*elegida)(int) const) const {
        QList<int> e;
        for (int k = 0; k < cuantas; ++k)
            if ((this->*elegida)(k))
                e << k;
        return e;
    }
    // A whole row or column selected or unselected, as the view allows.
    bool seleccionar(int fila, int columna, bool si) {
        QItemSelectionModel *s = vista()->selectionModel();
        // Nothing is selected when the view has no selection model or model, or does not allow
        // selection.
        if (!s || !vista()->model() || vista()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        // A negative row means a column is meant; a row past the end, or a column outside the
        // table, is refused.
        const bool esFila = fila >= 0;
        if ((esFila && fila >= rowCount()) || (!esFila && (columna < 0 || columna >= columnCount())))
            return false;
        // The range spans the whole row or column: row 2 of a 3 × 4 table runs from (2, 0) to (2,
        // 3).
        const QModelIndex primero = vista()->model()->index(esFila ? fila : 0, esFila ? 0 : columna, raiz());
        const QModelIndex ultimo = vista()->model()->index(esFila ? fila : rowCount() - 1,
                                                           esFila ? columnCount() - 1 : columna, raiz());
        QItemSelectionModel::SelectionFlags f = si ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // In single selection the earlier selection is cleared first, so selecting a row replaces
        // what was selected.
        if (si && (vista()->selectionMode() == QAbstractItemView::SingleSelection))
            f |= QItemSelectionModel::Clear;
        s->select(QItemSelection(primero, ultimo), f);
        return true;
    }

    // Kept per table; the key is (kind as int, row, column).
    mutable accesibles::Hijas<std::tuple<int, int, int>> celdas_;
};

QList<QAccessibleInterface *> CeldaTabla::columnHeaderCells() const {
    // Headers come from the parent table's cache, so a data cell and the table hand out the same
    // header interface.
    auto *t = vista_ ? dynamic_cast<TablaConCeldas *>(parent()) : nullptr;
    return t && clase_ == Dato ? QList<QAccessibleInterface *>{t->celda(EncabezadoColumna, -1, columna_)}
                               : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> CeldaTabla::rowHeaderCells() const {
    auto *t = vista_ ? dynamic_cast<TablaConCeldas *>(parent()) : nullptr;
    return t && clase_ == Dato ? QList<QAccessibleInterface *>{t->celda(EncabezadoFila, fila_, -1)}
                               : QList<QAccessibleInterface *>{};
}

// Tries each widget class in turn and returns the first interface made; classes none of them take
// go to accesiblesAcotados, and a null result leaves the object to Qt's other factories and its
// own interfaces.
QAccessibleInterface *fabrica(const QString &clase, QObject *objeto) {
    QAccessibleInterface *i = accesibles::interfazPara<QTabBar, BarraPestanas>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<RejillaMenu, RejillaOrdenada>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<LecturaUnica, TextoUnico>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<TarjetaMenu, Pulsable>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<FilaMenu, Pulsable>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<QTableView, TablaConCeldas>(clase, objeto);
    if (!i)
        i = accesiblesAcotados::interfazPara(clase, objeto);
    return i;
}

// Keeps the picture at the start of its field, centred in height.
class IconoCampo : public QLabel {
public:
    // The icon is 16 pixels square and sits 6 pixels from the field's left edge.
    static constexpr int lado = 16;
    static constexpr int margen = 6;

    // The label is a child of the field; mouse events pass through to the field and it never takes
    // focus.
    IconoCampo(QLineEdit *campo, const QIcon &icono) : QLabel(campo) {
        setPixmap(icono.pixmap(lado, lado));
        setFixedSize(lado, lado);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The label watches its field so it is placed again whenever the field is resized or
        // shown.
        campo->installEventFilter(this);
        colocar();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override {
        if (objeto == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            colocar();
        return QLabel::eventFilter(objeto, e);
    }

private:
    // A field 30 pixels high puts the icon at y = (30 - 16) / 2 = 7.
    void colocar() { move(margen, (parentWidget()->height() - lado) / 2); }
};

}  // namespace

namespace accesibles {

// Qt keeps one copy of a factory however often it is installed.
void instalar() { QAccessible::installFactory(fabrica); }

void iconoAlInicio(QLineEdit *campo, const QIcon &icono) {
    // The label is owned by the field as its parent, so nothing keeps the pointer.
    new IconoCampo(campo, icono);
    const QMargins m = campo->textMargins();
    // The left text margin becomes 16 + 6 = 22, where the icon ends, so typed text starts after
    // it; the other margins are kept.
    campo->setTextMargins(IconoCampo::lado + IconoCampo::margen, m.top(), m.right(), m.bottom());
}

void botonLimpiar(QLineEdit *campo, const QString &nombre) {
    // Enabling the clear button makes the line edit create its action, so it can be found by name
    // just below.
    campo->setClearButtonEnabled(true);
    // The clear button is a tool button built from this action: it takes the action's text as its name.
    if (auto *limpiar = campo->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"))) {
        limpiar->setText(nombre);
        limpiar->setToolTip(nombre);
    }
}

}  // namespace accesibles

// The interfaces go in place before the base is built: Qt makes and keeps a
// widget's interface at its first announcement, construction included.
LecturaUnica::LecturaUnica(QWidget *parent) : QFrame((accesibles::instalar(), parent)) {}

// A text set through fijarLectura wins over the labels.
QString LecturaUnica::lectura() const {
    if (!lectura_.isEmpty())
        return lectura_;
    QStringList textos;
    // findChildren searches recursively by default, so labels nested deeper in the frame count
    // too, in the order it returns them.
    for (const QLabel *l : findChildren<QLabel *>()) {
        QString t = l->text();
        // Rich text, declared or guessed, is turned into plain text so markup is not read aloud.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
            t = QTextDocumentFragment::fromHtml(t).toPlainText();
        t = t.simplified();
        // isVisibleTo is judged relative to this frame, so labels are still read while the frame
        // itself is hidden.
        if (l->isVisibleTo(this) && !t.isEmpty())
            textos << t;
    }
    // No label gives an empty string; one label is read as it is.
    if (textos.size() < 2)
        return textos.join(QString());
    // The first text is a title: "Total", "12", "pesos" read "Total: 12 pesos", and a title
    // already ending in ':' gets only a space.
    const QString titulo = textos.takeFirst();
    return titulo + (titulo.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": "))
           + textos.join(QLatin1Char(' '));
}

void LecturaUnica::fijarLectura(const QString &texto) {
    // Setting the same text again announces nothing.
    if (texto == lectura_)
        return;
    lectura_ = texto;
    // The name change is announced only while an assistive client is active; setting an empty text
    // makes lectura() fall back to the labels.
    if (QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}
