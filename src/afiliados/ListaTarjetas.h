#pragma once
// A list of cards that are painted, not built: the view asks only for the
// rows in sight, so a team of any size or a long day of sales costs the same
// to show. A card is a description (avatar, heading with badges, lines of
// coloured text, optional boxes and columns); a click on it activates the
// row, a click on its "⋮" corner (or the menu key) asks for the row's menu.

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

struct Segmento {
    Segmento() = default;
    Segmento(QString t, QColor c = QColor(0x42, 0x42, 0x42), bool n = false, double e = 1.0, QColor f = {}, QString i = {})
        : texto(std::move(t)), color(c), negrita(n), escala(e), fondo(f), icono(std::move(i)) {}
    QString texto;
    QColor color = QColor(0x42, 0x42, 0x42);
    bool negrita = false;
    double escala = 1.0;
    QColor fondo;    // a chip when valid
    QString icono;   // an icon before the text
};

struct LineaTarjeta {
    LineaTarjeta(QList<Segmento> s = {}, bool c = false, QColor k = {}) : segmentos(std::move(s)), columnas(c), caja(k) {}
    QList<Segmento> segmentos;
    // Each segment takes an equal column; a segment's text "label\nvalue"
    // shows a small grey label over the value.
    bool columnas = false;
    QColor caja;  // a tinted box behind the line when valid
};

struct FilaTarjeta {
    QString avatar;        // the letter in the round badge; empty: no badge
    QColor colorAvatar;
    QList<Segmento> cabecera;
    QList<LineaTarjeta> lineas;
    QColor fondo = Qt::white;
    QColor barra;          // a bar on the left edge when valid
    double opacidad = 1.0;
    bool seleccionada = false;
    bool conMenu = false;
    QString nombreAccesible;  // what assistive technology reads for the row
};

class ModeloTarjetas : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    void setFilas(QList<FilaTarjeta> filas);
    const QList<FilaTarjeta> &filas() const { return filas_; }
    const FilaTarjeta &fila(int i) const { return filas_.at(i); }

private:
    QList<FilaTarjeta> filas_;
};

class DelegadoTarjetas : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoTarjetas(ModeloTarjetas *modelo, QObject *padre);
    void paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
    QSize sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;
    // The "⋮" corner of a card drawn in `caja`.
    static QRect zonaMenu(const QRect &caja);

private:
    ModeloTarjetas *modelo_;
};

class ListaTarjetas : public QListView {
    Q_OBJECT
public:
    ListaTarjetas(const QString &nombre, QWidget *padre);
    ModeloTarjetas *modelo() const { return modelo_; }
    void setFilas(QList<FilaTarjeta> filas) { modelo_->setFilas(std::move(filas)); }

signals:
    void activada(int fila);
    void menuPedido(int fila, const QPoint &global);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    ModeloTarjetas *modelo_;
};
