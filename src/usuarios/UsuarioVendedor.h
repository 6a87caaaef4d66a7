#pragma once
// The section of the editing form where a vendor of an independent point of
// sale gets a prize table and per-number limits of his own. Both are stored
// only by the section's two save buttons; turning a switch off changes only
// the screen.

#include "usuarios/DataSourceUsuarios.h"

#include <qcoro/qcorotask.h>

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class Escritura;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace usuarios {

// The default table: the ten fixed amounts, each times the multiplier.
QList<ParPremio> tablaPorDefecto(double multiplicador);
// The first amount or prize that is not a whole number, or not one of 0 or
// more the sale can read back, as the message that refuses the save; "" when
// every one is.
QString fraccionEnTabla(const QList<ParPremio> &tabla);
// Prize pairs of a reply list, in order; a repeated amount keeps its first place.
QList<ParPremio> paresDeRespuesta(const servidor::Json &lista);

}  // namespace usuarios

class SeccionVendedor : public QWidget {
    Q_OBJECT
public:
    // `abierta` says whether the screen that hosts the section is still open.
    SeccionVendedor(qint64 usuarioId, std::function<bool()> abierta, QWidget *parent = nullptr);

    // What the hosting form holds: the loaded user and the chosen point of sale.
    void fijarUsuarioCargado(std::optional<qint64> id) { cargado_ = id; }
    void fijarPuntoVenta(std::optional<qint64> id) { puntoVenta_ = id; }

    QCoro::Task<> _cargarConfiguracionExistente();
    QCoro::Task<> _cargarConfigBasePremios();
    void _aplicarMultiplicador();
    QCoro::Task<> _editarPremio(int fila);
    QCoro::Task<> _copiarPremiosDelPunto();
    QCoro::Task<> _guardarConfigPremiosUsuario();
    void _cargarLimitesBase();
    void _aplicarLimiteATodos();
    QCoro::Task<> _copiarLimitesDelPunto();
    QCoro::Task<> _guardarLimitesUsuario();

    bool usarConfigPersonalizada() const { return usarPremios_; }
    bool usarLimitesPersonalizados() const { return usarLimites_; }
    const QList<usuarios::ParPremio> &premios() const { return premios_; }
    const QMap<int, double> &limites() const { return limites_; }
    double multiplicador() const { return multiplicador_; }

private:
    // Asks before a copy overwrites the tab; true only for "Copiar".
    QCoro::Task<bool> _confirmarCopia(QString titulo, QString texto, QString objeto);
    void _pintarPremios();
    void _pintarLimites();
    void _pintarInterruptores();
    bool vivo() const { return abierta_(); }

    qint64 usuarioId_;
    std::function<bool()> abierta_;
    std::optional<qint64> cargado_;
    std::optional<qint64> puntoVenta_;

    bool usarPremios_ = false;
    QList<usuarios::ParPremio> premios_;
    double multiplicador_ = 70;
    bool usarLimites_ = false;
    QMap<int, double> limites_;

    QTabWidget *pestanas_ = nullptr;
    QCheckBox *interruptorPremios_ = nullptr;
    QLabel *subtituloPremios_ = nullptr;
    QWidget *editorPremios_ = nullptr;
    QLineEdit *campoMultiplicador_ = nullptr;
    QVBoxLayout *filasPremios_ = nullptr;
    QCheckBox *interruptorLimites_ = nullptr;
    QLabel *subtituloLimites_ = nullptr;
    QWidget *editorLimites_ = nullptr;
    QLineEdit *limiteTodos_ = nullptr;
    QList<QLineEdit *> camposLimite_;
    Escritura *guardadoPremios_ = nullptr;
    Escritura *guardadoLimites_ = nullptr;
};
