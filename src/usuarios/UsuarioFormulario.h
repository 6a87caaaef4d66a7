#pragma once
// The form the creation and the editing of a user share: "Información
// Básica", "Configuración" with the type choice, location, marks, point of
// sale and the payment box of an independent vendor, "Permisos de Acceso"
// with the module grid, and the two buttons. It arranges itself in one
// column below 600 pixels and in two from there.

#include "indicadores/IndicadoresDataSource.h"
#include "registros/Registros.h"
#include "shell/Pantalla.h"
#include "usuarios/DataSourceUsuarios.h"
#include "usuarios/UsuarioTipos.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Progreso;
class SeccionVendedor;
class Escritura;

class FormularioUsuario : public Pantalla {
    Q_OBJECT
public:
    bool ocupado() const { return ocupado_; }
    bool estrecha() const { return estrecha_; }
    // The type as it will be sent.
    const QString &tipo() const { return tipo_; }
    const QList<usuarios::ModuloAcceso> &modulos() const { return modulos_; }
    bool pagoVisible() const;
    // A write whose outcome is unknown happened: the opener reloads whatever
    // way the form closes.
    bool posibleCambio() const { return posibleCambio_; }
    // The back arrow reports it as Cancelar does.
    QVariant resultadoAlVolver() const override { return posibleCambio_ ? QVariant(true) : QVariant(); }

protected:
    explicit FormularioUsuario(bool edicion, QWidget *parent = nullptr);
    void resizeEvent(QResizeEvent *e) override;

    struct Campo {
        QWidget *marco = nullptr;
        QLineEdit *edicion = nullptr;
        QLabel *error = nullptr;
        QLabel *ayuda = nullptr;
    };

    // Whether the screen is still open: a reply after it closed changes nothing.
    bool abierta() const { return !cerrada_; }
    void fijarOcupado(bool o);
    void mostrarFormulario(bool formulario);

    // Choices and their effects.
    void elegirTipo(const QString &valor, bool conPerfil);
    // A stored type none of the four choices names: shown as a fifth choice.
    void mostrarTipoGuardado(const QString &texto);
    void fijarPuntosVenta(const QList<PuntoVenta> &lista, std::optional<qint64> elegido, bool primero);
    void fijarUbicaciones(const QList<Ubicacion> &lista, std::optional<qint64> elegido);
    std::optional<PuntoVenta> puntoVentaElegido() const;
    void actualizarVisibilidad();
    void pintarModulos();

    // Runs every check of the fields present; false when one fails.
    bool validar();
    // The values common to both requests.
    usuarios::DatosUsuario datos() const;

    // A save that raised: the red bar with the prefix; after an unknown
    // outcome it also says to check, and the opener will reload.
    void fallaAlGuardar(const QString &prefijo, const std::exception &e);

    virtual void guardar() = 0;
    virtual void alCambiarVisibilidad() {}

    bool edicion_;
    bool ocupado_ = false;
    bool cerrada_ = false;
    bool estrecha_ = false;
    bool dispuesta_ = false;
    bool posibleCambio_ = false;
    QString tipo_ = QStringLiteral("vendedor");
    QList<usuarios::ModuloAcceso> modulos_;
    QList<PuntoVenta> puntosVenta_;
    QList<Ubicacion> ubicaciones_;
    std::optional<qint64> ubicacionId_;

    BarraAplicacion *barra_ = nullptr;
    QStackedWidget *cuerpo_ = nullptr;
    QVBoxLayout *columna_ = nullptr;
    Campo nombre_, clave_, telefono_, correo_, comision_, salario_, ahorro_;
    QToolButton *ojo_ = nullptr;
    QCheckBox *cambiarClave_ = nullptr;
    QWidget *bloqueClave_ = nullptr;
    QGridLayout *rejillaBasica_ = nullptr;

    QWidget *grupoTipo_ = nullptr;
    QVBoxLayout *dentroGrupo_ = nullptr;
    QButtonGroup *botonesTipo_ = nullptr;
    QList<QRadioButton *> radios_;
    QList<QLabel *> descripciones_;
    QWidget *opcionGuardada_ = nullptr;
    QRadioButton *radioGuardado_ = nullptr;
    QString tipoGuardado_;
    QWidget *bloqueUbicacion_ = nullptr;
    QComboBox *ubicacion_ = nullptr;
    QLabel *errorUbicacion_ = nullptr;
    QWidget *filaAutomatico_ = nullptr;
    QWidget *filaCoordinador_ = nullptr;
    QCheckBox *automatico_ = nullptr;
    QCheckBox *coordinador_ = nullptr;
    QVBoxLayout *izquierda_ = nullptr;
    QBoxLayout *columnasConfig_ = nullptr;
    QComboBox *puntoVenta_ = nullptr;
    QLabel *errorPuntoVenta_ = nullptr;
    QWidget *cajaPago_ = nullptr;
    QWidget *tarjetaPermisos_ = nullptr;
    QGridLayout *rejillaModulos_ = nullptr;
    QList<QWidget *> tarjetasModulo_;
    QList<QCheckBox *> casillas_;
    QBoxLayout *filaBotones_ = nullptr;
    QPushButton *cancelar_ = nullptr;
    QPushButton *principal_ = nullptr;
    Progreso *progresoPrincipal_ = nullptr;
    SeccionVendedor *seccionVendedor_ = nullptr;
    // The create or update: while it runs neither button nor the back arrow
    // starts it again or leaves the form.
    Escritura *guardado_ = nullptr;

private:
    void _construir();
    Campo _campo(const QString &etiqueta, const QString &objeto, const QString &icono, QWidget *padre);
    void _actualizarDisposicion(bool forzar = false);
};
