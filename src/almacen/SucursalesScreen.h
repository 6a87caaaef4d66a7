#pragma once
// "Sucursales": the branches of the chain that the warehouse supplies, with
// their own database names and active state; creates and edits branches.
// Every save sends the branch as active.

#include "almacen/RegistrosAlmacen.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class Escritura;
class QLabel;

namespace almacen {

// "Nueva Sucursal" / "Editar Sucursal"; while its request runs the dialog
// stays and its buttons are disabled.
class FormularioSucursalDialog : public QDialog {
    Q_OBJECT
public:
    FormularioSucursalDialog(std::optional<Sucursal> s, QWidget *parent = nullptr);
    QLineEdit *nombre() const { return nombre_; }
    QLineEdit *dbNombre() const { return dbNombre_; }
    QPushButton *guardar() const { return guardar_; }
    QLabel *error() const { return error_; }
    // The save; the screen tells it what to reload when its outcome is unknown.
    Escritura *escritura() const { return escritura_; }
    QCoro::Task<> _guardar();

private:
    std::optional<Sucursal> s_;
    QLineEdit *nombre_, *dbNombre_;
    QPushButton *guardar_;
    QLabel *error_;
    Escritura *escritura_;
};

}  // namespace almacen

class SucursalesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit SucursalesScreen(QWidget *parent = nullptr);
    bool cargando() const { return cargando_; }
    const QList<almacen::Sucursal> &sucursales() const { return sucursales_; }
    QWidget *listaTarjetas() const { return lista_; }

    QCoro::Task<> _cargar();
    QCoro::Task<> _abrirFormulario(std::optional<almacen::Sucursal> s = std::nullopt);

protected:
    void alMostrarPrimeraVez() override;

private:
    void redibujar();
    QList<almacen::Sucursal> sucursales_;
    bool cargando_ = true;
    int cargaActual_ = 0;
    QStackedWidget *pila_;
    QWidget *lista_;
    QVBoxLayout *filas_;
};
