#pragma once
// The frame of a history dialog that lists on its first showing and lets
// entries be deleted: however it is closed (Escape, the cross, "Cerrar"),
// its result says whether anything changed (Accepted) or not (Rejected), so
// its opener knows when to reload.

#include <QDialog>

class DialogoHistorial : public QDialog {
public:
    using QDialog::QDialog;

    bool cambiado() const { return cambiado_; }
    void reject() override { done(cambiado_ ? QDialog::Accepted : QDialog::Rejected); }

protected:
    void marcarCambio() { cambiado_ = true; }
    // Starts the first listing; called once, when the dialog first shows.
    virtual void alAbrir() = 0;
    void showEvent(QShowEvent *e) override {
        QDialog::showEvent(e);
        if (!abierto_) {
            abierto_ = true;
            alAbrir();
        }
    }

private:
    bool cambiado_ = false;
    bool abierto_ = false;
};
