#pragma once
// The cart panel: the lines of the ticket being prepared, their total, and
// the ways on: back to the keypad, or to the payment.

#include <QWidget>

class MainLotteryScreen;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ChipCliente;
struct CartItem;

class PanelCarrito : public QWidget {
    Q_OBJECT
public:
    PanelCarrito(MainLotteryScreen *pantalla, QWidget *padre);
    void refrescar();

    QScrollArea *_cartScrollController() const { return pagina_; }
    QScrollArea *_cartListScrollController() const { return lista_; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *crearLinea(const CartItem &l, int indice, QWidget *padre);
    void irAlFinal();
    void ajustarCaja();

    MainLotteryScreen *pantalla_;
    QPushButton *vaciar_;
    QScrollArea *pagina_;
    QScrollArea *lista_;
    QWidget *lineas_;
    QVBoxLayout *lineasCol_;
    QLabel *vacio_;
    QWidget *franja_;
    QLabel *apuesta_;
    QLabel *cuenta_;
    QLabel *total_;
    QPushButton *pagar_;
    ChipCliente *cliente_;
    QString firma_;  // the cart the lines were built for
};
