#pragma once
// The administrators' list of sales locations: create, edit (name,
// description, weekly goal, active flag) and delete.

#include "indicadores/IndicadoresDataSource.h"
#include "shell/Pantalla.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class Escritura;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

struct DatosUbicacion {
    QString nombre;       // trimmed
    QString descripcion;  // trimmed
    bool activo = true;
    double meta = 0;      // a text that does not read gives 0
};

// The create/edit dialog. "Guardar" with a blank name reports it on the
// screen and stays open; otherwise the dialog closes and hands what was typed
// to `alGuardar`.
class UbicacionDialog : public QDialog {
    Q_OBJECT
public:
    UbicacionDialog(std::optional<Ubicacion> ubicacion, Pantalla *pantalla,
                    std::function<void(const DatosUbicacion &)> alGuardar);

    // The goal as the field shows it when editing: two decimals, no grouping; empty for no goal.
    static QString textoMeta(double meta);
    // The goal field read as a number; blank or unreadable text is 0.
    static double leerMeta(const QString &texto);

    QLineEdit *nombre() const { return nombre_; }
    QLineEdit *descripcion() const { return descripcion_; }
    QLineEdit *meta() const { return meta_; }
    QCheckBox *activa() const { return activa_; }  // none when creating
    QPushButton *guardar() const { return guardar_; }

private:
    std::optional<Ubicacion> ubicacion_;
    Pantalla *pantalla_;
    std::function<void(const DatosUbicacion &)> alGuardar_;
    QLineEdit *nombre_;
    QLineEdit *descripcion_;
    QLineEdit *meta_;
    QCheckBox *activa_ = nullptr;
    QPushButton *guardar_;
};

class UbicacionesConfigScreen : public Pantalla {
    Q_OBJECT
public:
    explicit UbicacionesConfigScreen(QWidget *parent = nullptr);

    const QList<Ubicacion> &ubicaciones() const { return ubicaciones_; }
    bool cargando() const { return cargando_; }
    bool escritorio() const { return escritorio_; }

    QCoro::Task<> _cargar();
    // Opens the create dialog (none) or the edit dialog of that location.
    void _abrirDialogo(std::optional<Ubicacion> ubicacion = std::nullopt);
    QCoro::Task<> _eliminar(Ubicacion ubicacion);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> guardar(std::optional<Ubicacion> editada, DatosUbicacion datos);
    // After a failed write: the message, with the word to check when it may
    // have been stored (the write has reloaded then).
    void fallaEscritura(const std::exception &e);
    void redibujar();
    QWidget *tarjeta(const Ubicacion &u, QWidget *padre);

    QList<Ubicacion> ubicaciones_;
    bool cargando_ = false;
    bool escritorio_ = false;
    int cargaActual_ = 0;
    QToolButton *nuevaBarra_;
    QToolButton *nuevaFlotante_;
    QWidget *centro_;
    QLabel *banner_;
    QStackedWidget *pila_;
    QLabel *vacio_;
    QWidget *lista_;
    QVBoxLayout *filas_;
    // A location saved or deleted: one at a time, the list and the new
    // buttons held meanwhile.
    Escritura *escritura_;
};
