#pragma once
// The side drawer of the sale screen on windows up to 1200 wide. No control
// opens it: a drag from the screen's left edge pulls it out. Every entry
// only closes it.

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

class CajonLateral : public QWidget {
    Q_OBJECT
public:
    explicit CajonLateral(QWidget *pantalla);
    ~CajonLateral() override;

    void abrir();
    void cerrar();
    bool abierto() const { return abierto_; }
    // Follows the screen's size.
    void ajustar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QWidget *panel_;
    QPointer<QWidget> borde_;  // the strip at the left edge that starts the drag
    QPropertyAnimation *animacion_;
    bool abierto_ = false;
    int inicioArrastre_ = -1;
};
