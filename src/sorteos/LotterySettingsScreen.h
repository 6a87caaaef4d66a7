/*
 * Declares the settings screen as a Pantalla subclass that keeps every section's values as plain
 * members and exposes them through const getters, next to getters for the controls themselves. The
 * actions come in two kinds: QCoro::Task<> coroutines, which can suspend while awaiting, and plain
 * void calls. Private builder methods return one widget per section, and a private family of
 * refrescar methods, one per section, sits beside them. aplicarDisposicion receives a width, and
 * dosColumnas_ reports the resulting choice between one and two columns.
 */
#pragma once
// "Configuración del Sistema": the sales cut-off stored on the server, each
// point of sale's prize table, the allowed bet amounts, the per-number
// limits, the receipt printer and copies kept in the preferences, and the
// draw times and bet limits held while the screen is open. Each section
// stores its own settings with its own button.

#include "registros/Registros.h"
#include "shell/Pantalla.h"
#include "sorteos/LotterySettingsReglas.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// Forward declarations are enough because the class holds only pointers to these types, so code
// that uses the returned controls must include their headers itself.
class Escritura;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class LotterySettingsScreen : public Pantalla {
    Q_OBJECT
public:
    // With a parent, Qt's object tree deletes the screen along with that parent; with the default
    // nullptr, the caller owns it.
    explicit LotterySettingsScreen(QWidget *parent = nullptr);

    // State, as the sections show it.
    const QList<HorarioSorteo> &drawTimes() const { return drawTimes_; }
    int minutosCierre() const { return minutosCierre_; }
    const QStringList &impresorasDisponibles() const { return impresorasDisponibles_; }
    // An empty optional means no printer is chosen; the getter returns a reference to the member,
    // so it is valid only while the screen lives.
    const std::optional<QString> &impresoraSeleccionada() const { return impresoraSeleccionada_; }
    int numeroCopias() const { return numeroCopias_; }
    // These flags report loads in progress. cargandoPuntosVenta_ starts true, while the printer
    // and prize flags start false.
    bool cargandoImpresoras() const { return cargandoImpresoras_; }
    const ajustesVenta::TablaPremios &configuracionPremios() const { return configuracionPremios_; }
    const QList<PuntoVenta> &puntosVenta() const { return puntosVenta_; }
    const std::optional<PuntoVenta> &puntoVentaSeleccionado() const { return puntoVentaSeleccionado_; }
    bool cargandoPuntosVenta() const { return cargandoPuntosVenta_; }
    bool cargandoPremios() const { return cargandoPremios_; }
    // Money values are doubles, with defaults of multiplier 70, bets from 5 to 500 and a daily
    // limit of 10000.
    double multiplier() const { return multiplier_; }
    const QList<double> &allowedAmounts() const { return allowedAmounts_; }
    double minBet() const { return minBet_; }
    double maxBet() const { return maxBet_; }
    double dailyLimit() const { return dailyLimit_; }

    // The layout the width chose.
    bool dosColumnas() const { return dosColumnas_; }
    int margen() const;

    // The controls, for the tests and the accessibility walk.
    QLineEdit *campoMinutos() const { return campoMinutos_; }
    QPushButton *botonGuardarCierre() const { return botonGuardarCierre_; }
    // These text getters are defined out of line and return a QStringList by value, unlike the
    // control getters, which hand out member pointers.
    QStringList lineasCierre() const;
    QComboBox *selectorPuntoVenta() const { return selectorPunto_; }
    QLineEdit *campoMultiplicador() const { return campoMultiplicador_; }
    QPushButton *botonAplicar() const { return botonAplicar_; }
    QPushButton *botonGuardarPremios() const { return botonGuardarPremios_; }
    // The sample row pairs an amount with its prize, and it matches the default multiplier: 5.00 ×
    // 70 = 350.00.
    QStringList filasPremios() const;  // "L.5.00 | L.350.00"
    // List getters return QList copies, so a list a caller holds does not follow later changes to
    // the member lists.
    QList<QToolButton *> botonesEditarPremio() const { return botonesEditarPremio_; }
    QLineEdit *campoMinBet() const { return campoMinBet_; }
    QLineEdit *campoMaxBet() const { return campoMaxBet_; }
    QLineEdit *campoDailyLimit() const { return campoDailyLimit_; }
    QStringList chips() const;
    QList<QToolButton *> botonesQuitarMonto() const { return botonesQuitarMonto_; }
    QPushButton *botonAgregarMonto() const { return botonAgregarMonto_; }
    QPushButton *botonLimites() const { return botonLimites_; }
    QComboBox *selectorImpresora() const { return selectorImpresora_; }
    QLabel *avisoSinImpresoras() const { return avisoSinImpresoras_; }
    QToolButton *botonMenosCopias() const { return menosCopias_; }
    QToolButton *botonMasCopias() const { return masCopias_; }
    QLabel *textoCopias() const { return textoCopias_; }
    QPushButton *botonGuardarImpresora() const { return botonGuardarImpresora_; }
    QPushButton *botonActualizarImpresoras() const { return botonActualizarImpresoras_; }
    QList<QToolButton *> botonesEditarHora() const { return botonesEditarHora_; }
    QList<QToolButton *> botonesQuitarHora() const { return botonesQuitarHora_; }
    QStringList filasHorarios() const;
    QPushButton *botonAgregarHorario() const { return botonAgregarHorario_; }
    QToolButton *accionGuardar() const { return accionGuardar_; }
    QToolButton *accionRestablecer() const { return accionRestablecer_; }
    QList<QPushButton *> botonesPaneles() const { return botonesPaneles_; }

    // The sections' actions.
    QCoro::Task<> _guardarCierreVentas();
    QCoro::Task<> _guardarConfiguracionPremios();
    // Takes the point's id as qint64, the same type premiosDe_ holds.
    QCoro::Task<> _cargarConfiguracionPremios(qint64 puntoVentaId);
    QCoro::Task<> _cargarImpresorasDisponibles();
    void _guardarConfiguracionImpresora();
    void _updatePrizesFromMultiplier();
    void elegirPuntoVenta(int indice);
    void elegirImpresora(int indice);
    void cambiarCopias(int delta);
    QCoro::Task<> _resetToDefaults();
    void _saveSettings();
    QCoro::Task<> _addDrawTime();
    // Draw times are addressed by an int position, while prizes and amounts are addressed by their
    // double value, so these calls cannot tell two equal amounts apart.
    QCoro::Task<> _editDrawTime(int posicion);
    void _removeDrawTime(int posicion);
    QCoro::Task<> _editPrize(double monto);
    QCoro::Task<> _addAllowedAmount();
    void quitarMonto(double monto);

protected:
    // Overrides of Pantalla's first-show hook and of QWidget's resize event.
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _cargarConfiguracionImpresora();
    QCoro::Task<> cargarHorarios();
    QCoro::Task<> cargarPuntosVenta();
    QCoro::Task<> cargarCierre();

    QFrame *_buildSectionCard(QWidget *contenido, const QString &icono, const QString &titulo);
    QWidget *_buildDrawTimesSection();
    // The two std::function arguments each produce a Pantalla when invoked, so building this panel
    // does not construct either screen.
    QWidget *panelAdministracion(const QString &explicacion, const QString &textoNuevo, std::function<Pantalla *()> nueva,
                                 const QString &textoLista, std::function<Pantalla *()> lista, const QString &icono,
                                 const QString &titulo);
    QWidget *_buildCreateSalePoint();
    QWidget *_buildCreateUserPanel();
    QWidget *_buildClosureSection();
    QWidget *_buildPrinterConfigSection();
    QWidget *_buildPrizeSection();
    QWidget *_buildLimitsSection();
    void aplicarDisposicion(int ancho);

    void refrescarHorarios();
    void refrescarCierre();
    void refrescarPuntos();
    void refrescarPremios();
    void refrescarBotonPremios();
    void refrescarMontos();
    void refrescarImpresoras();
    void refrescarCopias();
    void ordenarHorarios();

    // State.
    QList<HorarioSorteo> drawTimes_;
    // Defaults: a 2-minute cut-off, one copy, and the ajustesVenta default prize table and amount
    // list. They hold until something assigns new values.
    int minutosCierre_ = 2;
    QStringList impresorasDisponibles_;
    std::optional<QString> impresoraSeleccionada_;
    int numeroCopias_ = 1;
    bool cargandoImpresoras_ = false;
    // An int kept beside the cargandoImpresoras_ flag, paralleling cargaPremios_ and
    // cargandoPremios_ for prizes.
    int cargaImpresoras_ = 0;
    ajustesVenta::TablaPremios configuracionPremios_ = ajustesVenta::tablaPorDefecto();
    QList<PuntoVenta> puntosVenta_;
    std::optional<PuntoVenta> puntoVentaSeleccionado_;
    bool cargandoPuntosVenta_ = true;
    // The prize table on screen belongs to the selected point only once a
    // load of that point succeeded; until then it is not saved.
    int cargaPremios_ = 0;
    bool cargandoPremios_ = false;
    // Empty until a prize load has succeeded; per the note above, only then does the table count
    // as belonging to a point.
    std::optional<qint64> premiosDe_;
    double multiplier_ = 70;
    QList<double> allowedAmounts_ = ajustesVenta::montosPorDefecto();
    double minBet_ = 5;
    double maxBet_ = 500;
    double dailyLimit_ = 10000;
    bool guardandoCierre_ = false;

    // Layout.
    bool dosColumnas_ = false;
    QScrollArea *area_ = nullptr;
    QWidget *lienzo_ = nullptr;
    QHBoxLayout *filaColumnas_ = nullptr;
    QWidget *colIzq_ = nullptr;
    QWidget *colDer_ = nullptr;
    // Together with colIzq_ and colDer_, these are the widgets the layout distributes when
    // dosColumnas_ changes.
    QList<QWidget *> tarjetas_;  // in one-column order

    // Controls.
    QVBoxLayout *filasHorarios_ = nullptr;
    QList<QToolButton *> botonesEditarHora_;
    QList<QToolButton *> botonesQuitarHora_;
    QList<QLabel *> etiquetasHora_;
    QPushButton *botonAgregarHorario_ = nullptr;
    QLineEdit *campoMinutos_ = nullptr;
    QVBoxLayout *ejemploCierre_ = nullptr;
    QList<QLabel *> lineasCierre_;
    QPushButton *botonGuardarCierre_ = nullptr;
    // Stacked widgets let the printer and point sections switch between alternative pages in
    // place, such as a list versus a notice.
    QStackedWidget *pilaImpresoras_ = nullptr;
    QComboBox *selectorImpresora_ = nullptr;
    QLabel *avisoSinImpresoras_ = nullptr;
    QPushButton *botonActualizarImpresoras_ = nullptr;
    QToolButton *menosCopias_ = nullptr;
    QToolButton *masCopias_ = nullptr;
    QLabel *textoCopias_ = nullptr;
    QPushButton *botonGuardarImpresora_ = nullptr;
    QStackedWidget *pilaPuntos_ = nullptr;
    QComboBox *selectorPunto_ = nullptr;
    QLineEdit *campoMultiplicador_ = nullptr;
    QPushButton *botonAplicar_ = nullptr;
    QGridLayout *tablaPremios_ = nullptr;
    QWidget *cuerpoTabla_ = nullptr;
    QList<QToolButton *> botonesEditarPremio_;
    QStringList filasPremios_;
    QPushButton *botonGuardarPremios_ = nullptr;
    QLineEdit *campoMinBet_ = nullptr;
    QLineEdit *campoMaxBet_ = nullptr;
    QLineEdit *campoDailyLimit_ = nullptr;
    QWidget *chipsMontos_ = nullptr;
    QList<QToolButton *> botonesQuitarMonto_;
    QStringList chips_;
    QPushButton *botonAgregarMonto_ = nullptr;
    QPushButton *botonLimites_ = nullptr;
    // Filled by the administration panels built through panelAdministracion.
    QList<QPushButton *> botonesPaneles_;
    Escritura *guardadoCierre_ = nullptr;   // the sales cut-off
    Escritura *guardadoPremios_ = nullptr;  // a point's prize table
    // Screen-level tool buttons, separate from the per-section save buttons above.
    QToolButton *accionGuardar_ = nullptr;
    QToolButton *accionRestablecer_ = nullptr;
};
