#pragma once
// The ticket cards of the day's sales: a list view that paints only the
// cards in sight, so thousands of tickets cost nothing until they scroll
// into view. A card's head is always painted; a click on it (or Enter/Space)
// opens the body. The buttons of an open card are real buttons, laid over
// the painted card. Assistive technology reads the painted cards through
// interfaces of their own (VentasDelDiaAccesible.h).

#include <QAccessible>
#include <QHash>
#include <QListView>
#include <QMap>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class VentasDelDiaModelo;
struct BoletoV2;
class QPushButton;

// The buttons of an open card: "Reimprimir Boleto" for everyone and, for
// the Master user, "Anular Boleto" (or "Boleto Anulado", disabled).
class BotonesBoleto : public QWidget {
    Q_OBJECT
public:
    BotonesBoleto(bool conAnular, QWidget *parent);
    void mostrar(const QModelIndex &indice, qint64 id, bool anulado);
    QPushButton *reimprimir() const { return reimprimir_; }
    QPushButton *anular() const { return anular_; }
    // The card these buttons stand on.
    QModelIndex indice() const { return indice_; }

protected:
    // Enter and Return press the focused button, as Space does.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

signals:
    void reimprimirPedido(qint64 id);
    void anularPedido(qint64 id);

private:
    qint64 id_ = 0;
    QPersistentModelIndex indice_;
    QPushButton *reimprimir_;
    QPushButton *anular_ = nullptr;
};

class VentasDelDiaDelegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `modelo` holds the tickets behind whatever proxy the view shows.
    VentasDelDiaDelegado(const VentasDelDiaModelo *modelo, bool conAnular, QObject *parent);

    void paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
    QSize sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opcion,
                              const QModelIndex &indice) const override;
    bool editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcion,
                     const QModelIndex &indice) override;

    // The height of a card, open or closed; it does not depend on the width.
    int altura(const QModelIndex &indice) const;
    // Every closed card is this tall, whatever its ticket.
    int alturaCerrada() const;
    // The cards too narrow a list still keeps this wide.
    static constexpr int kAnchoMinimo = 200;
    // The open cards as indexes of `vista` (the tickets' model or a proxy over it), in order.
    QList<QModelIndex> abiertas(const QAbstractItemModel *vista) const;
    // The parts of the open card in row `fila`, in reading order: the three
    // data rows, the buttons, the heading of the lines, then one per line.
    QList<QRect> partes(const QRect &fila, const QModelIndex &indice) const;
    const BoletoV2 &boleto(const QModelIndex &indice) const;

signals:
    void alternar(const QModelIndex &indice);
    void reimprimirPedido(qint64 id);
    void anularPedido(qint64 id);

private:
    const VentasDelDiaModelo *modelo_;
    bool conAnular_;
};

// The list of cards. It never scrolls by itself: it takes the height of all
// its cards and lives inside the screen's scrolling column, which decides
// what is in sight. Closed cards are all one height, so a card's place is
// worked out from its row and the few open cards above it: the list never
// measures its thousands of rows one by one, not for a new reply, a search
// or a card that opens.
class VentasDelDiaLista : public QListView {
    Q_OBJECT
public:
    VentasDelDiaLista(VentasDelDiaDelegado *delegado, QWidget *parent);
    ~VentasDelDiaLista() override;

    // Opens or closes the card's body.
    void alternar(const QModelIndex &indice);
    // The height of every card together, as the list stands now.
    int alturaTotal();
    void setModel(QAbstractItemModel *modelo) override;
    VentasDelDiaDelegado *delegado() const { return delegado_; }
    // The buttons of the open card at `indice`, or none.
    BotonesBoleto *botones(const QModelIndex &indice) const;
    // The accessible interface of the card in row `fila`, made when first asked for.
    QAccessibleInterface *tarjetaAccesible(int fila);

    QRect visualRect(const QModelIndex &indice) const override;
    QModelIndex indexAt(const QPoint &punto) const override;
    // The screen's column brings cards into sight (verArea), not the list.
    void scrollTo(const QModelIndex &, ScrollHint) override {}
    void doItemsLayout() override;

signals:
    // The area (in this widget's coordinates) that should come into sight.
    void verArea(const QRect &area);
    // The list took a new height: a card opened or closed, cards came or went.
    void alturaCambiada();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection &seleccion) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    // Finds the open cards again and takes the height they make. Rows that
    // come and go (a new reply, a search) only mark the list for one such
    // pass, made on a later turn or as soon as a place or the height is asked for.
    void ajustar();
    // The rows and the open cards' heights as the model stands now, when
    // rows came or went since they were last counted.
    void medir() const;
    // The top of row `fila`, and the row at height `y` (or -1).
    int arriba(int fila) const;
    int filaEn(int y) const;
    void ordenarTabulacion();
    // The cards' interfaces stand for rows: when rows come, go or move they
    // are dropped, and assistive technology is told unless `avisar` is false.
    void olvidarAccesibles(bool avisar = true);
    void ajustarLuego();
    // A card that changed: its height and its buttons, nothing else.
    void ajustarFilas(int primera, int ultima);
    void fijarAltura();
    void sincronizarBotones(const QModelIndex &indice, bool abierto);

    VentasDelDiaDelegado *delegado_;
    // The counted geometry: rows, open cards (row -> height) and the height of all.
    mutable bool medido_ = false;
    mutable int filas_ = 0;
    mutable QMap<int, int> abiertas_;
    mutable int alturaTotal_ = 0;
    QPersistentModelIndex bajoPuntero_;  // the card under the pointer
    QHash<int, QAccessible::Id> accesibles_;
    bool pendiente_ = false;
    QList<QPersistentModelIndex> conBotones_;  // the cards whose buttons are open
    int alturaAvisada_ = 0;  // the height last announced by alturaCambiada
};
