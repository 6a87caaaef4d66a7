#pragma once
// The pieces of a menu of modules: tiles in a grid of fixed shape, rows in a
// list, the greeting header and the faint background grid.

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// Paints a square grid 50 px apart over the given area: vertical lines
// first, then horizontal ones, white at 2 % opacity, 1 px wide.
void pintarPatronFondo(QPainter &p, const QSize &area);

// One module tile: icon on its accent colour, title and subtitle. Under the
// mouse it grows to 1.05 times its size over 200 ms.
class TarjetaMenu : public QWidget {
    Q_OBJECT
public:
    TarjetaMenu(QString titulo, QString subtitulo, QString icono, QColor color, bool compacta, QWidget *parent = nullptr);
    QString titulo() const { return titulo_; }
    double escala() const { return escala_; }

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void animarA(double destino);
    QString titulo_, subtitulo_, icono_;
    QColor color_;
    bool compacta_;
    double escala_ = 1.0;
    QVariantAnimation *animacion_;
};

// Lays tiles in a fixed number of columns with a fixed width/height ratio.
class RejillaMenu : public QWidget {
    Q_OBJECT
public:
    RejillaMenu(int columnas, double proporcion, int espacio, QWidget *parent = nullptr);
    void agregar(QWidget *w);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    int columnas() const { return columnas_; }
    double proporcion() const { return proporcion_; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void colocar();
    int columnas_;
    double proporcion_;
    int espacio_;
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
