#pragma once
// The coordinators and their teams of affiliated vendors: both lists, the
// coordinator and vendor dialogs, the loan grant and a vendor's loans, and
// the switch between active and inactive.

#include "registros/Registros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <optional>

class Escritura;

class ListaTarjetas;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
struct FilaTarjeta;

namespace afiliados {

// The team cap, shown in the labels and applied by the vendors' "Nuevo".
inline constexpr int maximoVendedores = 40;

// A number in its shortest form that reads back the same, whole ones with
// ".0": 15 -> "15.0", 17.5 -> "17.5".
QString textoComision(double valor);
// A typed amount, or `porDefecto` when the text is not a number.
double leerOPorDefecto(const QString &texto, double porDefecto);

// The form checks, in their order; the refusal text or nothing.
std::optional<QString> revisarCoordinador(const QString &nombre, const QString &telefono, double comision);
std::optional<QString> revisarVendedor(const QString &nombre, const QString &telefono, bool tieneAhorro,
                                       double montoAhorro);
std::optional<QString> revisarPrestamo(double total, double cuota);

// A vendor row's menu: (value, label) in order; a divider is ("-", "").
QList<QPair<QString, QString>> entradasMenuVendedor(const VendedorAfiliado &v);
// The coordinators a vendor can move to: every loaded one but the selected.
QList<Coordinador> destinosCambioEquipo(const QList<Coordinador> &todos, const std::optional<Coordinador> &seleccionado);
// "name (n/40)".
QString textoCoordinadorConCupo(const Coordinador &c);

FilaTarjeta filaCoordinador(const Coordinador &c, bool seleccionado);
FilaTarjeta filaVendedor(const VendedorAfiliado &v);

}  // namespace afiliados

class CoordinadoresVendedoresScreen : public Pantalla {
    Q_OBJECT
public:
    explicit CoordinadoresVendedoresScreen(QWidget *parent = nullptr);

    const QList<Coordinador> &coordinadores() const { return coordinadores_; }
    const QList<VendedorAfiliado> &vendedores() const { return vendedores_; }
    const std::optional<Coordinador> &coordinadorSeleccionado() const { return seleccionado_; }
    bool cargandoCoordinadores() const { return cargandoCoordinadores_; }
    bool cargandoVendedores() const { return cargandoVendedores_; }
    bool mostrarInactivos() const { return mostrarInactivos_; }
    QList<VendedorAfiliado> vendedoresFiltrados() const;
    bool estrecha() const { return estrecha_; }

    QCoro::Task<> cargarCoordinadores();
    QCoro::Task<> cargarVendedores();
    // A tap on a coordinator row or a choice in the narrow drop-down.
    void seleccionarCoordinador(const Coordinador &c);
    void alternarInactivos();

    QCoro::Task<> mostrarDialogoCoordinador(std::optional<Coordinador> coordinador = {});
    QCoro::Task<> confirmarEliminarCoordinador(Coordinador c);
    QCoro::Task<> mostrarDialogoVendedor(std::optional<VendedorAfiliado> vendedor = {});
    QCoro::Task<> mostrarDialogoLimitePago(VendedorAfiliado v);
    QCoro::Task<> mostrarDialogoCambiarEquipo(VendedorAfiliado v);
    QCoro::Task<> confirmarEliminarVendedor(VendedorAfiliado v);
    QCoro::Task<> mostrarDialogoOtorgarPrestamo(VendedorAfiliado v);
    QCoro::Task<> verPrestamosPorVendedor(VendedorAfiliado v);
    QCoro::Task<> confirmarToggleActivo(VendedorAfiliado v);
    // Runs a vendor menu entry by its value.
    void accionVendedor(const QString &valor, const VendedorAfiliado &v);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _actualizar();
    void _actualizarDisposicion();
    void _menuCoordinador(int fila, const QPoint &donde);
    void _menuVendedor(int fila, const QPoint &donde);
    // Both reloads of a change to a team, started together.
    QCoro::Task<> _recargarAmbos();

    QList<Coordinador> coordinadores_;
    QList<VendedorAfiliado> vendedores_;
    std::optional<Coordinador> seleccionado_;
    bool cargandoCoordinadores_ = false;
    bool cargandoVendedores_ = false;
    bool mostrarInactivos_ = false;
    bool estrecha_ = false;
    quint64 cargaCoordinadores_ = 0;  // the newest load of each kind; older replies are dropped
    quint64 cargaVendedores_ = 0;
    QList<VendedorAfiliado> mostrados_;

    QBoxLayout *cuerpo_ = nullptr;
    Escritura *escritura_ = nullptr;  // every write of the screen
    QWidget *panelCoordinadores_ = nullptr;
    QFrame *divisor_ = nullptr;
    QStackedWidget *pilaCoordinadores_ = nullptr;
    ListaTarjetas *listaCoordinadores_ = nullptr;
    QWidget *bloqueEstrecho_ = nullptr;
    QComboBox *comboCoordinador_ = nullptr;
    QLabel *subtituloVendedores_ = nullptr;
    QPushButton *interruptorInactivos_ = nullptr;
    QPushButton *nuevoVendedor_ = nullptr;
    QStackedWidget *pilaVendedores_ = nullptr;
    QLabel *textoVendedores_ = nullptr;
    QLabel *vacioVendedores_ = nullptr;
    ListaTarjetas *listaVendedores_ = nullptr;
};
