#pragma once
// The ticket sale screen of the "JUGAR" tab: a number keyed or taken at
// random, an amount and the open draws make a cart line; the cart becomes one
// ticket once the server has accepted the point of sale. The screen keeps a
// clock aligned with the server's and refreshes its next-draw text and open
// draws at 11:00, 15:00 and 21:00. Nothing a failure does empties the cart.

#include "registros/UserModel.h"
#include "ventas/EstadoVenta.h"
#include "ventas/ReciboBoleto.h"
#include "ventas/ReglasVenta.h"
#include "ventas/RelojVenta.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Escritura;

class CajonLateral;

class MainLotteryScreen : public QWidget {
    Q_OBJECT
public:
    // What the checkout hands the receipt to, and how a client is picked;
    // tests put their own in place.
    using ImprimirBoleto = std::function<QCoro::Task<>(QWidget *, ContextoRecibo, QString, QList<CartItem>,
                                                       servidor::Json)>;
    using ElegirCliente = std::function<QCoro::Task<std::optional<Cliente>>(QWidget *, UserModel)>;

    // Starts the loads, the clock sync and the draw timer at once.
    explicit MainLotteryScreen(const UserModel &user, QWidget *parent = nullptr,
                               std::shared_ptr<RelojVenta> reloj = RelojVenta::sistema());
    ~MainLotteryScreen() override;

    const UserModel &user() const { return user_; }
    const EstadoVenta &estado() const { return e_; }
    RelojVenta &reloj() const { return *reloj_; }
    double cartTotal() const { return e_.cartTotal(); }

    ImprimirBoleto imprimirBoleto = _imprimirBoleto;
    ElegirCliente elegirClienteDialogo;

    // Loads.
    QCoro::Task<> _cargarSorteosDisponibles();
    QCoro::Task<> _cargarConfiguracionPremios();  // raises on a broken table

    // Server clock and draw timer.
    QCoro::Task<> syncWithServer();
    QDateTime getSyncedNow() const;
    QCoro::Task<> scheduleNextSorteoUpdate();
    QCoro::Task<QString> fetchData();
    void _updateProximoSorteo();

    // Keypad, amounts and draws.
    void _handleNumberInput(const QString &tecla);
    void _alAzar();
    void _elegirMonto(double monto);
    void _alternarSorteo(const QString &clave);
    // The draw becomes chosen or not, whatever it was.
    void _marcarSorteo(const QString &clave, bool marcado);
    void _irAPaso(int paso);
    // The cart panel's close icon and "CONTINUAR COMPRA": back to the keypad, the entry cleared.
    void _volverDelCarrito();

    // Cart and checkout.
    void _addToCart();
    void _quitarLinea(int indice);
    QCoro::Task<> _vaciarCarrito();
    QCoro::Task<> _showCheckoutDialog();
    QCoro::Task<bool> _validarConfiguracionActualizada();
    QCoro::Task<> _processPayment();
    QCoro::Task<> _buscarCliente();
    void _quitarCliente();

    // Duplication and cancellation.
    QCoro::Task<> _duplicarBoleto();
    QCoro::Task<> _procesarDuplicarBoleto(QString texto);
    QCoro::Task<> _anularBoleto();
    QCoro::Task<> _procesarAnularBoleto(QString texto);

    // The arrangement now shown, for the window's size and the step.
    venta::Disposicion disposicion() const { return disposicion_; }
    venta::FormaBarra formaBarra() const { return forma_; }
    CajonLateral *cajon() const { return cajon_; }
    // The sale and the cancellation: the panels hand them the buttons that start them.
    Escritura *escrituraVenta() const { return venta_; }
    Escritura *escrituraAnulacion() const { return anulacion_; }
    QSize tamanoVentana() const;

signals:
    // Any change the screen shows; the pieces on screen redraw themselves.
    void estadoCambiado();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void _refrescar();
    void _colocar();
    QWidget *_buildMainContent();
    QWidget *_buildGreenBarResponsive(QWidget *padre);
    QWidget *_buildMainPanel();
    QCoro::Task<> _pedirProximoSorteo();
    QCoro::Task<> _cargarConfiguracionInicial();
    QCoro::Task<> _alVencerTemporizador();
    QCoro::Task<> _mostrarRechazo(servidor::Json respuesta);
    QCoro::Task<std::optional<QString>> _pedirNumeroBoleto(bool anular);

    UserModel user_;
    std::shared_ptr<RelojVenta> reloj_;
    EstadoVenta e_;
    std::unique_ptr<TemporizadorVenta> _sorteoTimer;

    // Each kind of load counts its starts; a reply is applied only when no
    // later load of its kind has started meanwhile.
    int genSorteos_ = 0;
    int genConfig_ = 0;
    int genProximo_ = 0;
    int genSync_ = 0;

    QWidget *marco_ = nullptr;      // holds the content, centred on wide windows
    QPointer<QWidget> contenido_;
    CajonLateral *cajon_ = nullptr;
    venta::Disposicion disposicion_ = venta::Disposicion::Ancha;
    venta::FormaBarra forma_ = venta::FormaBarra::Escritorio;
    int pasoConstruido_ = 0;        // the page shown by the narrow arrangement
    Escritura *venta_ = nullptr;
    Escritura *anulacion_ = nullptr;
    bool pagando_ = false;  // from the checkout's confirmation to the sale's end
};
