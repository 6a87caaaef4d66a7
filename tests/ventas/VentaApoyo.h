#pragma once
// The sale screen in a window of its own, against the stand-in server, on a
// clock the test moves by hand.

#include "Apoyo.h"
#include "RelojFalso.h"

#include "registros/UserModel.h"
#include "shell/Navegador.h"
#include "ventas/MainLotteryScreen.h"
#include "widgets/BarraMensajes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

namespace venta_prueba {

UserModel vendedor();  // id 7, point of sale 1
UserModel master();    // id 1

// 2025-09-17 10:00:00, local time.
QDateTime inicio();

class ConPantallaVenta : public apoyo::ConServidor {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the screen in a window of this size and waits for its first loads.
    MainLotteryScreen *crear(const UserModel &u = vendedor(), QSize tam = {1024, 768}, bool esperarCargas = true);
    void esperarCargas();
    void redimensionar(QSize tam);

    // A visible button of the window (or of `raiz`) by its accessible name.
    QAbstractButton *boton(const QString &nombre, QWidget *raiz = nullptr) const;
    void pulsar(const QString &nombre, QWidget *raiz = nullptr);
    void teclear(const QStringList &teclas);
    // A dialog that is open now (waits a little for it).
    QDialog *dialogo(const QString &nombre, int ms = 3000) const;
    bool hayDialogo(const QString &nombre) const;
    QString tituloDe(QDialog *d) const;

    QString mensaje() const;
    BarraMensajes::Tipo tipoMensaje() const;
    bool barreraAbierta() const { return hayDialogo(QStringLiteral("barreraProgreso")); }

    const EstadoVenta &estado() const { return pantalla->estado(); }

    // The piece of this kind in the content shown now (a replaced content may
    // linger hidden until it is deleted).
    template<class T>
    T *actual() const {
        for (T *w : pantalla->findChildren<T *>())
            if (w->parentWidget() && w->parentWidget()->isVisibleTo(pantalla))
                return w;
        return nullptr;
    }

    // Adds one line through the screen: number, amount and the draws by key.
    void agregarLinea(int numero, double monto, const QStringList &sorteos);

    std::shared_ptr<RelojFalso> reloj;
    QPointer<Navegador> ventana;
    QPointer<MainLotteryScreen> pantalla;
};

}  // namespace venta_prueba
