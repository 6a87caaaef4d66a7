#pragma once
// The small yes/no dialog of a transaction. Each button first runs its own
// action and then closes the dialog with its answer; Escape closes it with
// no answer and runs neither action.

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

class ConfirmacionDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmacionDialog(QString titulo, QString mensaje, QString textoConfirmar, QString textoCancelar,
                       std::function<void()> alConfirmar, std::function<void()> alCancelar,
                       QWidget *parent = nullptr);

    // true when confirmed, false when refused, none when dismissed.
    std::optional<bool> respuesta() const { return respuesta_; }
    QPushButton *botonConfirmar() const { return confirmar_; }
    QPushButton *botonCancelar() const { return cancelar_; }

private:
    std::optional<bool> respuesta_;
    QPushButton *confirmar_;
    QPushButton *cancelar_;
};
