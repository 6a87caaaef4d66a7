#pragma once
// The pieces of a menu of modules: tiles in a grid of fixed shape, rows in a
// list, the greeting header and the faint background grid.

#include <QColor>
#include <QList>
#include <QWidget>

class QFont;
class QPainter;
class QVariantAnimation;

// Paints a square grid 50 px apart over the given area: vertical lines
// first, then horizontal ones, white at 2 % opacity, 1 px wide.
void pintarPatronFondo(QPainter &p, const QSize &area);

// The text broken into lines of at most `ancho` pixels; past `maxLineas`
// the last line ends with an ellipsis.
QStringList lineasRecortadas(const QString &texto, const QFont &fuente, double ancho, int maxLineas);

// One module tile: icon on its accent colour, title and subtitle. The widget
// reaches `relleno` pixels past its grid cell on every side; the tile itself
// fills the cell, and under the mouse it grows to 1.05 times its size over
// 200 ms, with a larger shadow in its accent colour, over the gap around it.
class TarjetaMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int relleno = 14;
    // The smallest gap between two cells of any menu grid.
    static constexpr int espacioMinimo = 12;

    TarjetaMenu(QString titulo, QString subtitulo, QString icono, QColor color, bool compacta, QWidget *parent = nullptr);
    QString titulo() const { return titulo_; }
    double escala() const { return escala_; }
    bool compacta() const { return compacta_; }
    // The grid cell, in the widget's coordinates.
    QRectF celda() const;

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    QRectF rectoDibujado() const;
    void fijarEncima(bool encima);
    QString titulo_, subtitulo_, icono_;
    QColor color_;
    bool compacta_;
    bool encima_ = false;
    double escala_ = 1.0;
    QVariantAnimation *animacion_;
};

struct DisposicionRejilla {
    int columnas;
    double proporcion;  // cell width / height
    int margen;         // around the header and the grid
    int espacio;        // between header and grid, and between cells
};

// The grid arrangement of a menu: a header across the top, then the tiles
// in a fixed number of columns with a fixed width/height ratio.
class RejillaMenu : public QWidget {
    Q_OBJECT
public:
    explicit RejillaMenu(const DisposicionRejilla &d, QWidget *parent = nullptr);
    void fijarEncabezado(QWidget *w);
    void agregar(QWidget *w);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    const DisposicionRejilla &disposicion() const { return d_; }
    // The header, then the tiles, as they stand on screen (hover raises a
    // tile above the others, which reorders the widget's children).
    QList<QWidget *> enOrden() const;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void colocar();
    int altoEncabezado(int ancho) const;
    QSizeF tamCelda(int ancho) const;
    DisposicionRejilla d_;
    QWidget *encabezado_ = nullptr;
    QList<QWidget *> hijos_;
};

// One module in the list arrangement.
class FilaMenu : public QWidget {
    Q_OBJECT
public:
    FilaMenu(const QString &titulo, const QString &subtitulo, const QString &icono, const QColor &color,
             QWidget *parent = nullptr);

signals:
    void pulsada();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
};

QWidget *crearEncabezadoMenu(const QString &usuario, bool compacto, QWidget *parent);
QWidget *crearEncabezadoLista(const QString &usuario, QWidget *parent);
