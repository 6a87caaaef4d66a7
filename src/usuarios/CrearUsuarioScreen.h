#pragma once
// "Crear Usuario": a new user of the lottery network. Closes with true
// after the user was created.

#include "usuarios/UsuarioFormulario.h"

class CrearUsuarioScreen : public FormularioUsuario {
    Q_OBJECT
public:
    explicit CrearUsuarioScreen(QWidget *parent = nullptr);

    QCoro::Task<> _cargarPuntosVenta();
    QCoro::Task<> _crearUsuario();

protected:
    void alMostrarPrimeraVez() override;
    void guardar() override { _crearUsuario(); }
};
