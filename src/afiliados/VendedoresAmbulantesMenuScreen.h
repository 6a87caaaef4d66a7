#pragma once
// The street vendors' menu: a greeting, a grid of option cards that depends
// on the user's role, and a footer hint. A "digitador" lands here at login,
// so for that user it also offers the update check and the log-out.

#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <QColor>
#include <QList>

class QScrollArea;
class QVariantAnimation;

struct OpcionMenuAfiliados {
    QString titulo;
    QString icono;
    QColor color;
    QString accion;  // what a tap does: a screen's name, "actualizar" or "cerrar_sesion"
};

// The grid's shape by the window's width.
struct DisposicionAfiliados {
    int columnas;
    int espacio;
    double proporcion;  // card width / height
    int margen;         // the page's side margin
    bool operator==(const DisposicionAfiliados &) const = default;
};
DisposicionAfiliados disposicionAfiliados(int anchoVentana);

// The card's icon size, title size and padding, in four steps by window width.
struct MedidasTarjetaAfiliados {
    int icono;
    int titulo;
    int relleno;
};
MedidasTarjetaAfiliados medidasTarjetaAfiliados(int anchoVentana);

namespace afiliados {
// "admin" in any letter case; "administrador" does not pass.
bool isAdmin(const UserModel &u);
bool canAccessAhorros(const UserModel &u);
QList<OpcionMenuAfiliados> _getMenuOptions(const UserModel &u);
}  // namespace afiliados

// One option card: fills with its accent colour under the pointer, every
// change running as a 250 ms transition; a click or Enter/Space runs it.
class TarjetaAfiliados : public QWidget {
    Q_OBJECT
public:
    TarjetaAfiliados(const OpcionMenuAfiliados &opcion, const MedidasTarjetaAfiliados &medidas, QWidget *parent);
    bool encima() const { return encima_; }
    double avance() const { return avance_; }  // 0 at rest, 1 fully hovered
    const OpcionMenuAfiliados &opcion() const { return opcion_; }

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void fijarEncima(bool e);
    OpcionMenuAfiliados opcion_;
    MedidasTarjetaAfiliados medidas_;
    bool encima_ = false;
    double avance_ = 0;
    QVariantAnimation *animacion_;
};

class VendedoresAmbulantesMenuScreen : public Pantalla {
    Q_OBJECT
public:
    explicit VendedoresAmbulantesMenuScreen(const UserModel &user, QWidget *parent = nullptr);

    const QList<OpcionMenuAfiliados> &opciones() const { return opciones_; }
    DisposicionAfiliados disposicion() const { return disposicion_; }
    QList<TarjetaAfiliados *> tarjetas() const;
    void ejecutar(const OpcionMenuAfiliados &opcion);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void _reconstruir(bool forzar);
    void _cerrarSesion();

    UserModel user_;
    QList<OpcionMenuAfiliados> opciones_;
    DisposicionAfiliados disposicion_{0, 0, 0, 0};
    int pasoMedidas_ = -1;
    QScrollArea *scroll_;
};
