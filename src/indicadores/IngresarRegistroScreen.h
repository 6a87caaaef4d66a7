#pragma once
// A location's figures for one day, entered or corrected, with an optional
// photograph of the closing that goes up after the record is saved.

#include "indicadores/IndicadoresDataSource.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <QDate>

#include <optional>

class Escritura;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QGridLayout;
class QWidget;

class IngresarRegistroScreen : public Pantalla {
    Q_OBJECT
public:
    // Without a day it starts on today. `ubicacionDeRegistro`: opened from a
    // record of the history, the record's location, which a user without an
    // assigned location starts on.
    IngresarRegistroScreen(const UserModel &user, std::optional<QDate> fecha = std::nullopt,
                           std::optional<qint64> ubicacionDeRegistro = std::nullopt, QWidget *parent = nullptr);

    // The cash text for a sales and a transfer text: their difference with
    // two decimals when above 0, else empty.
    static QString efectivoPara(const QString &venta, const QString &transferencia);

    QDate fecha() const { return fecha_; }
    std::optional<Ubicacion> ubicacionSeleccionada() const;
    const QList<Ubicacion> &ubicaciones() const { return ubicaciones_; }
    bool cargando() const { return cargando_; }
    bool guardando() const;
    QString imagen() const { return imagen_; }
    bool escritorio() const { return escritorio_; }

    QComboBox *campoUbicacion() const { return ubicacion_; }
    QToolButton *campoFecha() const { return fechaBoton_; }
    QLineEdit *campoVenta() const { return venta_; }
    QLineEdit *campoTransferencia() const { return transferencia_; }
    QLineEdit *campoEfectivo() const { return efectivo_; }
    QLineEdit *campoSaldo() const { return saldo_; }
    QToolButton *tarjetaImagen() const { return tarjetaImagen_; }
    QPushButton *botonGuardar() const { return guardar_; }
    // The checks shown under the sales field and the location.
    QString errorVenta() const;
    QString errorUbicacion() const;

    // Chooses the day and loads that day's record.
    void elegirFecha(const QDate &dia);
    // Attaches (or, with an empty path, removes) the closing photograph.
    void adjuntarImagen(const QString &ruta);
    QCoro::Task<> _guardar();
    QCoro::Task<> _mostrarOpcionesImagen();

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> cargarUbicaciones();
    QCoro::Task<> cargarRegistro(bool primera);
    QCoro::Task<> seleccionarImagen();
    QCoro::Task<> seleccionarFecha();
    void calcularEfectivo();
    void limpiarCampos();
    void mostrarCargando(bool si);
    void pintarImagen();
    void disponer();

    UserModel user_;
    std::optional<qint64> ubicacionDeRegistro_;
    QDate fecha_;
    QList<Ubicacion> ubicaciones_;
    bool cargando_ = false;
    bool escritorio_ = false;
    QString imagen_;
    int cargaRegistro_ = 0;

    QStackedWidget *pila_;
    QComboBox *ubicacion_;
    QLabel *errorUbicacion_;
    QToolButton *fechaBoton_;
    QLineEdit *venta_;
    QLabel *errorVenta_;
    QLineEdit *transferencia_;
    QLineEdit *efectivo_;
    QLineEdit *saldo_;
    QToolButton *tarjetaImagen_;
    QPushButton *guardar_;
    QWidget *formulario_;
    QGridLayout *rejilla_;
    QWidget *cardUbicacion_;
    QWidget *cardVentas_;
    QWidget *cardSaldo_;
    // The day's save, held while its figures load or failed to, and the
    // pickers it is sent for, held while it runs.
    Escritura *guardado_;
    Escritura *seleccion_;
};
