#pragma once
// Lets a seller choose one client of their point of sale for the sale in
// progress.

#include "registros/Registros.h"
#include "registros/UserModel.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QList>

#include <optional>

class Progreso;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The active clients of the user's own point of sale, searched locally.
// Closes with a chosen client, or with nothing (close button, "Nuevo
// Cliente", Escape).
class BuscarClienteDialog : public QDialog {
    Q_OBJECT
public:
    explicit BuscarClienteDialog(const UserModel &user, QWidget *parent = nullptr);

    // The client of the card the seller chose: the loaded record itself.
    const std::optional<Cliente> &clienteElegido() const { return elegido_; }
    // The seller asked for the clients register.
    bool pidioNuevoCliente() const { return nuevoCliente_; }

    bool cargando() const { return cargando_; }
    const QList<Cliente> &clientesMostrados() const { return mostrados_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<> _cargarClientes();
    void _filtrarClientes(const QString &texto);
    void _actualizarLista();
    QWidget *_crearTarjeta(const Cliente &c);
    void _ajustarTamano();

    UserModel user_;
    QList<Cliente> todos_;
    QList<Cliente> mostrados_;
    bool cargando_ = false;
    bool cargaIniciada_ = false;
    bool cerrado_ = false;
    bool nuevoCliente_ = false;
    std::optional<Cliente> elegido_;

    QLineEdit *buscar_ = nullptr;
    Progreso *progreso_ = nullptr;
    QWidget *vacio_ = nullptr;
    QLabel *textoVacio_ = nullptr;
    QWidget *lista_ = nullptr;
    QVBoxLayout *filas_ = nullptr;
    QLabel *pie_ = nullptr;
};

// Opens the client picker over `padre` and answers the chosen client, or
// nothing when the seller closes it without choosing. "Nuevo Cliente" closes
// it with nothing and opens the clients register in the window of `padre`.
QCoro::Task<std::optional<Cliente>> elegirCliente(QWidget *padre, UserModel user);
