#pragma once
// The lottery main menu: the "MENÚ" tab lists the modules the user's flags
// allow; the "JUGAR" tab hosts the sale screen, guarded by role and by the
// seller's open cash box.

#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>

class QStackedWidget;
class QTabBar;
class QScrollArea;
class QGridLayout;
class QVBoxLayout;

struct MenuItem {
    QString titulo;
    QString icono;
    QColor color;
    QString subtitulo;
    QString clave;
};

// How the menu content is arranged for the space below the tab bar.
struct DisposicionMenu {
    bool cuadricula = false;  // false: a list
    int columnas = 0;
    double proporcion = 0;    // tile width / height
    int margen = 0;
    int espacio = 0;
    bool operator==(const DisposicionMenu &) const = default;
};
DisposicionMenu elegirDisposicionMenu(int ancho, int alto);

class QuimoraMenuScreen : public Pantalla {
    Q_OBJECT
public:
    explicit QuimoraMenuScreen(const UserModel &user, QWidget *parent = nullptr);

    const QList<MenuItem> &entradas() const { return items_; }
    static QList<MenuItem> todasLasEntradas();
    static bool _tienePermiso(const UserModel &user, const QString &clave);

    QTabBar *pestanas() const { return pestanas_; }
    // 0: the menu content is shown, 1: the sale screen.
    int contenidoVisible() const;
    bool verificando() const { return checking_; }
    QWidget *pantallaVenta() const { return venta_; }
    DisposicionMenu disposicion() const { return disposicion_; }

    void _handleMenuTap(const QString &titulo);
    void _cerrarSesion();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void _inicializarMenuItems();
    QCoro::Task<> _onTabChanged(int indice);
    QCoro::Task<> _mostrarDialogoCajaNoAbierta();
    QCoro::Task<> _mostrarDialogoCerrarSesion();
    void _volverAMenu();
    void _mostrarPestana(int indice);
    void _setChecking(bool c);
    void _colocarIndicador();
    void _reconstruirContenido();

    UserModel user_;
    QList<MenuItem> items_;
    QTabBar *pestanas_;
    QStackedWidget *cuerpo_;
    QWidget *fondoMenu_;
    QScrollArea *desplazamiento_;
    QWidget *venta_;
    QWidget *indicador_;
    DisposicionMenu disposicion_;
    bool checking_ = false;
    bool cambioPropio_ = false;
};
