#pragma once
// "Editar Usuario": an existing user's phone, e-mail, password (only on
// request), type, point of sale, marks, location, payment and modules, and,
// for a vendor of an independent point of sale, his own prize table and
// limits. Closes with true after a successful save.

#include "usuarios/UsuarioFormulario.h"

class EditarUsuarioScreen : public FormularioUsuario {
    Q_OBJECT
public:
    explicit EditarUsuarioScreen(qint64 usuarioId, QWidget *parent = nullptr);

    const std::optional<Usuario> &usuarioCargado() const { return usuario_; }
    SeccionVendedor *seccionVendedor() const { return seccionVendedor_; }

    QCoro::Task<> _cargarDatosIniciales();
    QCoro::Task<> _actualizarUsuario();

protected:
    void alMostrarPrimeraVez() override;
    void guardar() override { _actualizarUsuario(); }
    void alCambiarVisibilidad() override;

private:
    void _llenar(const Usuario &u);

    qint64 usuarioId_;
    std::optional<Usuario> usuario_;
};
