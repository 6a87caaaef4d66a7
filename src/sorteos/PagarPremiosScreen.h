/*
 * Declares the prize-payment screen. It holds the full pending and paid lists, their
 * search-filtered copies, and the loading and payment flags that `_actualizar` turns into the
 * visible pages. The load, point-of-sale choice and payment entry points are public, along with
 * read-only accessors for that state. Card builders, receipt printing and the redraw stay private.
 */
#pragma once
// "Pagar Premios": the winning ticket lines within the user's reach, pending
// and paid, with a search by ticket number; a pending line is paid after a
// cash-box check and a confirmation, and sellers get a printed receipt.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"
#include "sorteos/RegistrosSorteo.h"

#include <qcoro/qcorotask.h>

#include <optional>

class Escritura;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class QWidget;

class PagarPremiosScreen : public Pantalla {
    Q_OBJECT
public:
    explicit PagarPremiosScreen(const UserModel &user, QWidget *parent = nullptr);

    // Chosen on each resize; it sets the margins, the column cap and the card sizes.
    enum class Disposicion { escritorio, tableta, movil };
    // From 1024 desktop, from 600 tablet, else mobile.
    static Disposicion disposicionPara(int ancho);
    Disposicion disposicion() const { return disposicion_; }

    // Role tests: the Master user; "administrador" exactly; either of them or "digitador".
    bool _esMaster() const { return user_.esMaster(); }
    bool _esAdmin() const { return user_.tipoUsuario == QLatin1String("administrador"); }
    bool _esAdministrador() const;

    // The full lists come from the last successful load; the filtered lists also follow the search
    // text.
    const QList<PremioGanador> &pendientes() const { return _premiosPendientes; }
    const QList<PremioGanador> &pagados() const { return _premiosPagados; }
    const QList<PremioGanador> &pendientesFiltrados() const { return _pendientesFiltrados; }
    const QList<PremioGanador> &pagadosFiltrados() const { return _pagadosFiltrados; }
    double totalPendiente() const { return _totalPendiente; }
    bool cargandoPremios() const { return _cargandoPremios; }
    bool cargandoPuntosVenta() const { return _cargandoPuntosVenta; }
    bool pagando() const { return pagando_; }

    QCoro::Task<> _cargarPremios();
    QCoro::Task<> _cargarPuntosVenta();
    QCoro::Task<> _marcarComoPagado(PremioGanador premio);
    void _elegirPuntoVenta(int indice);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> _procesarPago(PremioGanador premio);
    QCoro::Task<> _generarYMostrarRecibo(servidor::Json recibo, PremioGanador premio);
    QCoro::Task<> _generarReciboWindows(servidor::Json recibo, PremioGanador premio);
    QCoro::Task<> _generarReciboPDF(servidor::Json recibo, PremioGanador premio);
    QWidget *_buildHeader();
    QWidget *_buildPuntoVentaSelector();
    QWidget *_buildPremioCard(const PremioGanador &p, bool pendiente, QWidget *padre);
    void _filtrar(const QString &texto);
    void _actualizar();
    void _llenarLista(QVBoxLayout *columna, const QList<PremioGanador> &lista, bool pendiente);
    void _showErrorDialog(const QString &titulo, const QString &mensaje);

    // A copy of the user, read for role tests, seller and point-of-sale ids, and the payer's name
    // on receipts.
    UserModel user_;
    QList<PremioGanador> _premiosPendientes;
    QList<PremioGanador> _premiosPagados;
    QList<PremioGanador> _pendientesFiltrados;
    QList<PremioGanador> _pagadosFiltrados;
    QList<PuntoVenta> _puntosVenta;
    // Empty means all points of sale; index 0 in the combo.
    std::optional<PuntoVenta> _puntoVentaSeleccionado;
    bool _cargandoPuntosVenta = false;
    bool _cargandoPremios = false;
    double _totalPendiente = 0;
    // True from a PAGAR tap until that payment finishes; while set, every PAGAR button is
    // disabled.
    bool pagando_ = false;
    Escritura *pago_ = nullptr;  // a line's payment and its receipt record
    // Turn number of the latest prize load; older replies are ignored.
    int consultaPremios_ = 0;
    // Stays escritorio until the first resize event sets it.
    Disposicion disposicion_ = Disposicion::escritorio;

    QWidget *contenido_ = nullptr;
    QLabel *total_ = nullptr;
    QLabel *insigniaPendientes_ = nullptr;
    QWidget *selector_ = nullptr;
    QStackedWidget *pilaSelector_ = nullptr;
    QComboBox *comboPuntoVenta_ = nullptr;
    QLineEdit *_busquedaController = nullptr;
    QTabBar *tabs_ = nullptr;
    QStackedWidget *paginas_ = nullptr;
    QVBoxLayout *columnaPendientes_ = nullptr;
    QVBoxLayout *columnaPagados_ = nullptr;
};
