#pragma once
// The green bar of the sale screen in its desktop, tablet and mobile forms:
// the game badge, the cart button, "Anular" (Master user only), the repeat
// button, "Cliente", the attached client, and the next-draw text.

#include "ventas/ReglasVenta.h"

#include <QAbstractButton>
#include <QWidget>

class MainLotteryScreen;
class Progreso;
class QLabel;
class QStackedWidget;

// The cart icon with the red count badge on its top right.
class IconoCarrito : public QWidget {
    Q_OBJECT
public:
    IconoCarrito(int lado, QColor color, QWidget *padre);
    void fijarCuenta(int cuenta);
    int cuenta() const { return cuenta_; }
    QSize sizeHint() const override { return {lado_ + 10, lado_ + 6}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int lado_;
    QColor color_;
    int cuenta_ = 0;
};

// One action button of the bar: a small pill (icon beside the label) or a
// box (icon above the label). While loading, a spinner stands in for the
// icon and clicks do nothing.
class BotonBarra : public QAbstractButton {
    Q_OBJECT
public:
    enum Forma { Pildora, Caja };
    BotonBarra(Forma forma, const QString &icono, const QString &etiqueta, const QString &fondo,
               const QString &colorTexto, int ladoIcono, int pxTexto, QWidget *padre, IconoCarrito *iconoCarrito = nullptr);
    void fijarCargando(bool cargando);
    bool cargando() const { return cargando_; }
    void fijarEtiqueta(const QString &etiqueta);
    QString etiqueta() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString fondo_;
    QWidget *icono_;
    Progreso *girando_;
    QLabel *etiqueta_;
    bool cargando_ = false;
};

// The attached client's name with a control that detaches it.
class ChipCliente : public QWidget {
    Q_OBJECT
public:
    ChipCliente(MainLotteryScreen *pantalla, QWidget *padre);
    void refrescar();
    QString nombre() const;

private:
    MainLotteryScreen *pantalla_;
    QLabel *nombre_;
};

class BarraVerde : public QWidget {
    Q_OBJECT
public:
    BarraVerde(MainLotteryScreen *pantalla, venta::FormaBarra forma, QWidget *padre);
    void refrescar();
    venta::FormaBarra forma() const { return forma_; }

private:
    QWidget *crearTextoProximo();

    MainLotteryScreen *pantalla_;
    venta::FormaBarra forma_;
    BotonBarra *carrito_ = nullptr;
    IconoCarrito *iconoCarrito_ = nullptr;
    BotonBarra *anular_ = nullptr;
    BotonBarra *repetir_ = nullptr;
    ChipCliente *cliente_ = nullptr;
    QStackedWidget *proximo_ = nullptr;
    QLabel *proximoTexto_ = nullptr;
    QLabel *proximoError_ = nullptr;
};
