#pragma once
// Creates a point of sale, or edits one: name, code (generated, editable),
// phone, address, manager, daily sales limit and the four switches the
// server applies to sales. Closes with true after a save.

#include "registros/Registros.h"
#include "shell/Pantalla.h"
#include "usuarios/PuntoVentaReglas.h"

#include <qcoro/qcorotask.h>

#include <optional>

class Progreso;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Escritura;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class CrearPuntoVentaScreen : public Pantalla {
    Q_OBJECT
public:
    explicit CrearPuntoVentaScreen(std::optional<PuntoVenta> puntoVenta = std::nullopt, QWidget *parent = nullptr,
                                   puntos_venta::RelojMs reloj = puntos_venta::relojDelSistema());

    bool editando() const { return editando_; }
    bool guardando() const { return guardando_; }
    bool estrecha() const { return estrecha_; }
    // The save; the screen that opened the form tells it what to reload
    // when its outcome is unknown.
    Escritura *escritura() const { return guardado_; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Campo {
        QWidget *marco = nullptr;
        QLabel *error = nullptr;
    };
    struct Interruptor {
        QCheckBox *caja = nullptr;
        QLabel *subtitulo = nullptr;
        QLabel *icono = nullptr;
    };

    void _generateCode();
    void _cargarDatosEdicion();
    QCoro::Task<> _savePointOfSale();
    QWidget *_buildEstadoField();
    Campo _campo(const QString &etiqueta, QWidget *entrada);
    Interruptor _interruptor(QVBoxLayout *col, const QString &titulo);
    void _actualizarInterruptores();
    void _actualizarDisposicion();
    void _actualizarGuardando();
    bool _validar();

    std::optional<PuntoVenta> registro_;
    bool editando_ = false;
    std::optional<qint64> id_;
    puntos_venta::RelojMs reloj_;
    bool guardando_ = false;
    bool cerrada_ = false;
    bool estrecha_ = false;
    bool dispuesta_ = false;

    QLineEdit *nombre_ = nullptr;
    QLineEdit *codigo_ = nullptr;
    QLineEdit *telefono_ = nullptr;
    QPlainTextEdit *direccion_ = nullptr;
    QLineEdit *encargado_ = nullptr;
    QLineEdit *limite_ = nullptr;
    QToolButton *generar_ = nullptr;
    Campo cNombre_, cCodigo_, cTelefono_, cDireccion_, cEncargado_, cLimite_;
    QWidget *estados_ = nullptr;
    Interruptor activo_, independiente_, automatico_, bloqueado_;
    QGridLayout *rejilla_ = nullptr;
    QPushButton *cancelar_ = nullptr;
    QPushButton *guardar_ = nullptr;
    Escritura *guardado_ = nullptr;  // the create or edit
    Progreso *progreso_ = nullptr;
};
