#pragma once
// The number and amount panels of the sale screen in their three forms: the
// pages of the narrow arrangement (one at a time), the compact panes of the
// wide arrangement and the tablet panes of the tall one.

#include <QAbstractButton>
#include <QList>
#include <QPushButton>
#include <QWidget>

class MainLotteryScreen;
class QLabel;
class QHBoxLayout;
class QBoxLayout;

enum class FormaPanel { Pagina, Compacto, Tableta };

// One key of the keypad; its label grows to 30 and shrinks to fit the key.
class TeclaCalculadora : public QPushButton {
    Q_OBJECT
public:
    TeclaCalculadora(const QString &texto, const QString &fondo, const QString &colorTexto, QWidget *padre);

protected:
    void resizeEvent(QResizeEvent *e) override;
};

// The display and the 4 x 4 keypad.
class Calculadora : public QWidget {
    Q_OBJECT
public:
    Calculadora(MainLotteryScreen *pantalla, int espacio, QWidget *padre);
    void refrescar();
    QString textoPantalla() const;

private:
    MainLotteryScreen *pantalla_;
    QLabel *pantallaNumero_;
};

// The amount tiles. The page form takes its columns from the width it is
// given and tiles 4.5 times as wide as high; the pane form fills its space in
// 2 columns and 5 rows.
class RejillaMontos : public QWidget {
    Q_OBJECT
public:
    RejillaMontos(MainLotteryScreen *pantalla, bool compacta, QWidget *padre);
    void refrescar();
    void fijarColumnas(int columnas);
    int columnas() const { return columnas_; }
    bool hasHeightForWidth() const override { return !compacta_; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void colocar();
    MainLotteryScreen *pantalla_;
    bool compacta_;
    int columnas_ = 2;
    QList<QPushButton *> tiles_;
};

// One draw of the checklist: a check box and its label, cut with an ellipsis
// when it does not fit.
class FilaSorteo : public QAbstractButton {
    Q_OBJECT
public:
    FilaSorteo(const QString &etiqueta, QWidget *padre);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The open draws, ticked as chosen: stacked rows, or side by side.
class ListaSorteos : public QWidget {
    Q_OBJECT
public:
    ListaSorteos(MainLotteryScreen *pantalla, bool enLinea, QWidget *padre);
    void refrescar();

private:
    MainLotteryScreen *pantalla_;
    QBoxLayout *filas_;
    QStringList claves_;  // the draws the rows were built for
};

// The thin bar of the three sale stages.
class BarraProgresoVenta : public QWidget {
    Q_OBJECT
public:
    BarraProgresoVenta(int etapa, QWidget *padre);
    QSize sizeHint() const override { return {200, 30}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int etapa_;
};

// Number page, or number pane.
class PanelNumero : public QWidget {
    Q_OBJECT
public:
    PanelNumero(MainLotteryScreen *pantalla, FormaPanel forma, QWidget *padre);
    void refrescar();

private:
    MainLotteryScreen *pantalla_;
    Calculadora *calculadora_;
    QPushButton *continuar_ = nullptr;
};

// Amount page, or amount pane.
class PanelMontos : public QWidget {
    Q_OBJECT
public:
    PanelMontos(MainLotteryScreen *pantalla, FormaPanel forma, QWidget *padre);
    void refrescar();

private:
    MainLotteryScreen *pantalla_;
    FormaPanel forma_;
    RejillaMontos *rejilla_;
    ListaSorteos *sorteos_;
    QLabel *aviso_ = nullptr;
    QLabel *cuenta_ = nullptr;
    QLabel *total_ = nullptr;
};

// A full-width button of the pages: icon and label, in a colour.
QPushButton *botonPagina(const QString &texto, const QString &icono, const QString &fondo, QWidget *padre,
                         bool iconoDespues = false);
