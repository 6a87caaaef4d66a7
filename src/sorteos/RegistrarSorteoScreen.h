#pragma once
// "Gestión de Sorteos": the result of one of the day's three draws is
// entered, its winners previewed and registered, the draw closed with its
// document and its booking into the open cash box; the "Historial" tab lists
// the registered draws, reverts one (Master user) or reprints its closing.

#include "registros/UserModel.h"
#include "shell/Pantalla.h"
#include "sorteos/CierreSorteo.h"
#include "sorteos/RegistrosSorteo.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <optional>

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class Escritura;

class RegistrarSorteoScreen : public Pantalla {
    Q_OBJECT
public:
    explicit RegistrarSorteoScreen(const UserModel &user, QWidget *parent = nullptr);

    enum class Disposicion { escritorio, tableta, movil };
    // Above 1200 desktop, above 800 tablet, else mobile.
    static Disposicion disposicionPara(int ancho);
    Disposicion disposicion() const { return disposicion_; }

    const QList<Ganador> &ganadores() const { return _ganadores; }
    bool calculando() const { return _calculando; }
    bool sorteoRegistrado() const { return _sorteoRegistrado; }
    bool premiosCalculados() const { return _premiosCalculados; }
    const QList<SorteoRealizado> &historial() const { return _historialSorteos; }
    bool cargandoHistorial() const { return _cargandoHistorial; }
    QDateTime fechaSeleccionada() const { return _fechaSeleccionada; }

    QCoro::Task<> calcularPremios();
    QCoro::Task<> confirmarSorteo();
    QCoro::Task<> _procesarSorteo();
    QCoro::Task<> realizarCierre();
    QCoro::Task<> _cargarHistorialSorteos();
    QCoro::Task<> _confirmarRevertirSorteo(SorteoRealizado s);
    QCoro::Task<> _reimprimirSorteo(SorteoRealizado s);
    void _limpiarFormulario();
    // A picked day: a different moment becomes the form date and empties the winners.
    void _aplicarFecha(const QDate &dia);
    void _aplicarFechaDesde(const QDate &dia);
    void _aplicarFechaHasta(const QDate &dia);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *_buildRegistrarTab();
    QWidget *_buildFormulario();
    QWidget *_buildResultados();
    QWidget *_buildSuccessCard();
    QWidget *_buildHistorialTab();
    QWidget *_buildGanadorCard(const Ganador &g, QWidget *padre);
    QWidget *_buildHistorialCard(const SorteoRealizado &s, QWidget *padre);
    void _actualizarEstado();
    void _actualizarResultados();
    void _actualizarHistorial();
    void _aplicarDisposicion(int ancho);
    void _olvidarPreview();
    void _buscarConPausa(const QString &texto);
    QCoro::Task<> _seleccionarFecha();
    QCoro::Task<> _seleccionarFechaDesde();
    QCoro::Task<> _seleccionarFechaHasta();
    QCoro::Task<> _mostrarCierreSorteo(servidor::Json respuesta, cierre::FormularioCierre f);
    QCoro::Task<> _registrarMovimiento(DatosCierreSorteo datos, cierre::FormularioCierre f);
    void _showErrorDialog(const QString &titulo, const QString &mensaje);
    void _showInfoDialog(const QString &titulo, const QString &mensaje);

    UserModel user_;
    std::optional<SorteoConfig> _sorteoSeleccionado;
    QList<Ganador> _ganadores;
    bool _calculando = false;
    bool _sorteoRegistrado = false;
    QDateTime _fechaSeleccionada;
    QDateTime _fechaDesde;
    QDateTime _fechaHasta;
    QList<SorteoRealizado> _historialSorteos;
    bool _cargandoHistorial = false;
    bool _premiosCalculados = false;
    int consultaHistorial_ = 0;
    int pausaBusqueda_ = 0;
    Disposicion disposicion_ = Disposicion::escritorio;

    QTabWidget *tabs_ = nullptr;
    QToolButton *accionNuevo_ = nullptr;
    QWidget *tarjetaExito_ = nullptr;
    QLabel *lineaExito_ = nullptr;
    QBoxLayout *columnas_ = nullptr;
    QWidget *formulario_ = nullptr;
    QWidget *resultados_ = nullptr;
    QPushButton *botonFecha_ = nullptr;
    QComboBox *comboSorteo_ = nullptr;
    QLineEdit *_numeroGanadorController = nullptr;
    QLineEdit *_numeroExtraController = nullptr;
    QPushButton *botonCalcular_ = nullptr;
    QPushButton *botonRegistrar_ = nullptr;
    QPushButton *botonNuevo_ = nullptr;
    QLabel *pildoraGanadores_ = nullptr;
    QFrame *cajaTotal_ = nullptr;
    QLabel *totalPremios_ = nullptr;
    QWidget *listaGanadores_ = nullptr;
    QVBoxLayout *columnaGanadores_ = nullptr;
    QWidget *sinResultados_ = nullptr;
    QPushButton *botonCierre_ = nullptr;

    QLineEdit *_busquedaController = nullptr;
    QPushButton *botonDesde_ = nullptr;
    QPushButton *botonHasta_ = nullptr;
    QStackedWidget *areaHistorial_ = nullptr;
    QVBoxLayout *columnaHistorial_ = nullptr;

    Escritura *registro_ = nullptr;   // the draw's registration
    Escritura *movimiento_ = nullptr; // the closing's booking into the cash box
    Escritura *reversion_ = nullptr;  // a registered draw's revert
    // What the registration sent: the success card and the closing show it.
    QString numeroRegistrado_;
    QString extraRegistrado_;
};
