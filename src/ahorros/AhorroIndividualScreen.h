#pragma once
// The savings of one vendor of a coordinator's team for one year: the
// summary, the weekly records the payrolls produced and the withdrawals;
// an authorised user withdraws early, corrects or deletes a weekly record.

#include "ahorros/AhorroRegistros.h"
#include "ahorros/PiezasAhorro.h"
#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

class Escritura;

class QBoxLayout;
class QComboBox;
class QDialog;
class QFrame;
class QPushButton;
class QScrollArea;
class QWidget;

namespace ahorros {

// How a withdrawal line reads: colour, sign and amount text.
struct ClaseRetiro {
    enum Tipo { Retiro, AjusteSuma, AjusteResta } tipo;
    QString color;   // "#RRGGBB"
    QString monto;   // "-L100.00" / "+L25.00"
};
ClaseRetiro clasificarRetiro(const RetiroAhorro &r);

}  // namespace ahorros

class AhorroIndividualScreen : public Pantalla {
    Q_OBJECT
public:
    explicit AhorroIndividualScreen(const UserModel &user, QWidget *parent = nullptr);

    const QList<Coordinador> &coordinadores() const { return coordinadores_; }
    const QList<VendedorAfiliado> &vendedores() const { return vendedores_; }
    const std::optional<Coordinador> &coordinadorSeleccionado() const { return coordinadorSel_; }
    const std::optional<VendedorAfiliado> &vendedorSeleccionado() const { return vendedorSel_; }
    const std::optional<ahorros::AhorroVendedor> &ahorro() const { return ahorro_; }
    const QList<ahorros::RetiroAhorro> &retiros() const { return retiros_; }
    const servidor::Json &historialGeneracion() const { return historial_; }
    int anioSeleccionado() const { return anio_; }
    bool cargando() const { return cargando_; }
    bool disposicionAncha() const { return ancha_; }
    bool puedeRetirar() const;
    // The floating "Retirar Ahorro" shows.
    bool ofreceRetiro() const;

    QCoro::Task<> cargarCoordinadores();
    QCoro::Task<> cargarVendedores();
    QCoro::Task<> cargarAhorro();
    QCoro::Task<> mostrarDialogoRetiro();
    QCoro::Task<> _editarMontoAhorro(servidor::Json registro);
    QCoro::Task<> _confirmarEliminacionHistorial(servidor::Json registro);
    // The history voucher of the weekly records shown.
    QCoro::Task<> _mostrarPreviewVoucher();

    void seleccionarAnio(int anio);
    void seleccionarCoordinador(int indice);
    void seleccionarVendedor(int indice);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _actualizar();
    void _llenarCombos();
    void _trasEscritura(const servidor::Json &r, const QString &exito, const QString &falla, qint64 vendedor, int anio);
    // The balance shown is the loaded one of the vendor and year selected.
    bool _datosDeLaSeleccion() const;
    // The dialog's buttons and the pickers held while its write runs.
    void _prepararEscritura(QDialog *d, qint64 vendedor);
    QCoro::Task<bool> _enviarRetiro(QPointer<QDialog> d, qint64 vendedor, int anio, ahorros::PedidoRetiro pedido);
    QCoro::Task<bool> _enviarMonto(QPointer<QDialog> d, qint64 vendedor, int anio, qint64 historialId, double monto);
    QCoro::Task<bool> _enviarEliminacion(QPointer<QDialog> d, qint64 vendedor, int anio, qint64 historialId);
    QWidget *_buildPanelContenido();

    UserModel user_;
    QList<Coordinador> coordinadores_;
    QList<VendedorAfiliado> vendedores_;
    std::optional<Coordinador> coordinadorSel_;
    std::optional<VendedorAfiliado> vendedorSel_;
    std::optional<ahorros::AhorroVendedor> ahorro_;
    QList<ahorros::RetiroAhorro> retiros_;
    servidor::Json historial_ = servidor::Json::array();
    int anio_;
    bool cargando_ = false;
    bool ancha_ = true;
    quint64 cargaCoordinadores_ = 0, cargaVendedores_ = 0, cargaAhorro_ = 0;

    QWidget *cuerpo_ = nullptr;
    QWidget *panelFiltros_ = nullptr;
    QWidget *filtrosMobile_ = nullptr;
    QFrame *divisor_ = nullptr;
    QComboBox *anioAncho_ = nullptr, *anioEstrecho_ = nullptr;
    QComboBox *coordAncho_ = nullptr, *coordEstrecho_ = nullptr;
    QComboBox *vendAncho_ = nullptr, *vendEstrecho_ = nullptr;
    QWidget *bloqueCoordAncho_ = nullptr, *bloqueCoordEstrecho_ = nullptr;
    QWidget *bloqueVendAncho_ = nullptr, *bloqueVendEstrecho_ = nullptr;
    QWidget *sinVendedores_ = nullptr;
    QScrollArea *contenido_ = nullptr;
    QPushButton *retirar_ = nullptr;
    // The vendor and year whose savings were loaded last.
    std::optional<std::pair<qint64, int>> ahorroDe_;
    Escritura *escritura_ = nullptr;  // withdrawal and record changes
    Escritura *seleccion_ = nullptr;  // holds the pickers meanwhile
};
