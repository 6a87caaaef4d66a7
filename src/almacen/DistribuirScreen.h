/*
 * Declares the distribution screen as a Pantalla that holds the loaded branches and warehouse
 * supplies, the chosen date and one quantity field per supply id. It gives public access to its
 * widgets and to its loading, date-picking and sending coroutines. The selected lines come out as
 * Item pairs of supply id and quantity, and the send goes through one Escritura.
 */
#pragma once
// "Distribuir Insumos": sends supplies from the central warehouse to one
// branch in a single distribution. The user picks the active branch, the
// date and optional notes, types a quantity beside each supply, confirms,
// and the server books it or answers its reasons for refusing.

#include "almacen/RegistrosAlmacen.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QMap>

class QBoxLayout;
class Escritura;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class DistribuirScreen : public Pantalla {
    Q_OBJECT
public:
    explicit DistribuirScreen(const UserModel &user, QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    bool enviando() const;
    bool esAnchaAhora() const;
    const QList<almacen::Sucursal> &sucursales() const { return sucursales_; }
    const QList<almacen::InsumoAlmacen> &insumos() const { return insumos_; }
    std::optional<almacen::Sucursal> sucursalSeleccionada() const;
    QDate fecha() const { return fecha_; }
    QComboBox *selectorSucursal() const { return sucursal_; }
    QPlainTextEdit *notas() const { return notas_; }
    // Looks the field up by supply id; an id without a field yields a null pointer, since
    // QMap::value returns a default-constructed value.
    QLineEdit *cantidad(qint64 insumoId) const { return cantidades_.value(insumoId); }
    QLabel *contador() const { return contador_; }
    QPushButton *botonDistribuir() const { return distribuir_; }
    QPushButton *botonFecha() const { return botonFecha_; }
    QPushButton *botonReintentar() const { return reintentar_; }

    QCoro::Task<> _cargar();
    // One line to send: the warehouse supply id and the quantity typed beside it.
    struct Item {
        qint64 almInsumoId;
        double cantidad;
    };
    QList<Item> _itemsSeleccionados() const;
    QCoro::Task<> _elegirFecha();
    QCoro::Task<> _distribuir();

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void disponer();
    void construirLista();
    void actualizarContador();
    UserModel user_;
    QList<almacen::Sucursal> sucursales_;
    QList<almacen::InsumoAlmacen> insumos_;
    QDate fecha_;
    // Keyed by supply id, so each supply has at most one quantity field.
    QMap<qint64, QLineEdit *> cantidades_;
    // Starts true: the screen counts as loading from construction.
    bool cargando_ = true;
    int cargaActual_ = 0;

    QStackedWidget *cuerpo_;
    QStackedWidget *pie_;
    QWidget *espera_;
    QPushButton *reintentar_;
    QScrollArea *scrollExterior_;
    QBoxLayout *disposicion_;
    QWidget *panel_;
    QScrollArea *scrollLista_;
    QWidget *lista_;
    QVBoxLayout *filasLista_;
    QComboBox *sucursal_;
    QPushButton *botonFecha_;
    QPlainTextEdit *notas_;
    QLabel *contador_;
    QPushButton *distribuir_;
    Escritura *envio_;  // the distribution sent
};
