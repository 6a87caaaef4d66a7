#pragma once
// The sale screen's dialogs: the yes/no questions of the cart, the checkout,
// duplication and cancellation, the point-of-sale refusal, the ticket-number
// dialog with its auto-submit, and the progress barrier of the checkout.

#include "ventas/ReglasVenta.h"
#include "ventas/RelojVenta.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Progreso;

// A dialog with an icon and a title in its first row, a body and a row of
// buttons. Each button ends the dialog with its own result; Escape ends it
// with 0, like a "no".
class DialogoVenta : public QDialog {
    Q_OBJECT
public:
    DialogoVenta(QWidget *padre, const QString &nombre, const QString &icono, const QString &colorIcono,
                 const QString &titulo);

    QLabel *agregarTexto(const QString &texto, const QString &estilo = {});
    // A tinted box with an icon, an optional bold heading and a text.
    QVBoxLayout *agregarCaja(const QString &fondo, const QString &icono, const QString &colorIcono,
                             const QString &encabezado, const QString &texto, const QString &estiloTexto = {});
    // `fondo` empty: a plain button.
    QPushButton *agregarBoton(const QString &texto, int resultado, const QString &fondo = {});

protected:
    QVBoxLayout *cuerpo_;
    QWidget *filaBotones_;
};

// "Vaciar Carrito": 1 empties the cart.
DialogoVenta *dialogoVaciarCarrito(QWidget *padre, int lineas, double total);
// "Proceder al Pago": 1 confirms the payment.
DialogoVenta *dialogoCheckout(QWidget *padre, int lineas, double total);
// The point of sale may not sell now.
DialogoVenta *dialogoRechazo(QWidget *padre, const venta::Rechazo &r);
// "Confirmar Duplicación": 1 confirms. `etiquetas`: the chosen open draws.
DialogoVenta *dialogoConfirmarDuplicacion(QWidget *padre, const servidor::Json &boleto, int numeros,
                                          const QStringList &etiquetas, int lineasCarrito);
// "Confirmar Anulación": 1 confirms.
DialogoVenta *dialogoConfirmarAnulacion(QWidget *padre, const QString &texto);

// Asks for a ticket number, typed or scanned. It submits by its button, by
// Enter, or by itself once the text rests: 1.5 s for a number, 0.8 s for a
// long scanned code.
class DialogoNumeroBoleto : public DialogoVenta {
    Q_OBJECT
public:
    DialogoNumeroBoleto(QWidget *padre, bool anular, std::shared_ptr<RelojVenta> reloj);

    QLineEdit *campo() const { return campo_; }
    QPushButton *botonConfirmar() const { return confirmar_; }
    bool buscando() const { return buscando_; }
    bool autoEnvioPendiente() const { return temporizador_ != nullptr; }
    // The trimmed text submitted, once submitted.
    std::optional<QString> enviado() const { return enviado_; }

    void done(int r) override;

private:
    void alCambiar(const QString &texto);
    void enviar();
    void actualizarControles();

    std::shared_ptr<RelojVenta> reloj_;
    std::unique_ptr<TemporizadorVenta> temporizador_;
    QLineEdit *campo_;
    QPushButton *confirmar_;
    QPushButton *cancelar_;
    QLabel *buscandoTexto_;
    Progreso *girando_;
    bool buscando_ = false;
    bool abierto_ = true;
    std::optional<QString> enviado_;
};

// A spinner over the window that the seller cannot dismiss; it closes when
// its guard says so or goes.
class BarreraProgreso {
public:
    BarreraProgreso() = default;
    ~BarreraProgreso() { cerrar(); }
    BarreraProgreso(const BarreraProgreso &) = delete;
    BarreraProgreso &operator=(const BarreraProgreso &) = delete;

    void abrir(QWidget *padre);
    void cerrar();
    bool abierta() const { return !dialogo_.isNull(); }

private:
    QPointer<QDialog> dialogo_;
};
