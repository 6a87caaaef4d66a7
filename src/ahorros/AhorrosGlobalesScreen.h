#pragma once
// Every street vendor's savings of one year, grouped by coordinator, with
// the bank totals, a search by coordinator and by vendor, and the delivery
// of all savings of one coordinator's team. Master user only.

#include "ahorros/AhorroRegistros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>

#include <optional>

class Escritura;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace ahorros {

// The records that pass both searches (lower-cased containment, as typed).
QList<AhorroVendedor> filtrarAhorros(const QList<AhorroVendedor> &ahorros, const QString &coordinador,
                                     const QString &vendedor);

// One coordinator's records, in order of first appearance; sums in cents.
struct GrupoAhorros {
    qint64 coordinadorId = 0;
    QString nombre;
    QList<AhorroVendedor> registros;
    double ahorrado() const;
    double retirado() const;
    double disponible() const;
    // "1 vendedor • Disponible: L..." / "n vendedores • Disponible: L...".
    QString resumen() const;
};
QList<GrupoAhorros> agruparAhorros(const QList<AhorroVendedor> &ahorros);

}  // namespace ahorros

class AhorrosGlobalesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit AhorrosGlobalesScreen(const UserModel &user, QWidget *parent = nullptr);

    const QList<ahorros::AhorroVendedor> &listaAhorros() const { return ahorros_; }
    QList<ahorros::AhorroVendedor> ahorrosFiltrados() const;
    const std::optional<servidor::Json> &totales() const { return totales_; }
    int anioSeleccionado() const { return anio_; }
    bool cargando() const { return cargando_; }

    QCoro::Task<> cargarAhorros();
    QCoro::Task<> entregarAhorros(qint64 coordinadorId);
    void seleccionarAnio(int anio);
    void buscarCoordinador(const QString &t);
    void buscarVendedor(const QString &t);

protected:
    void alMostrarPrimeraVez() override;

private:
    void _actualizar();
    QCoro::Task<> _enviarEntrega(QPointer<QDialog> d, Escritura *e, int anio, qint64 coordinadorId);
    QWidget *_buildListaAhorros();

    UserModel user_;
    QList<ahorros::AhorroVendedor> ahorros_;
    std::optional<servidor::Json> totales_;
    int anio_;
    int anioCargado_ = 0;
    QString busquedaCoordinador_, busquedaVendedor_;
    bool cargando_ = false;
    quint64 carga_ = 0;

    QStackedWidget *pila_ = nullptr;
    QWidget *totalesCard_ = nullptr;
    QLabel *totalesTitulo_ = nullptr;
    QLabel *totalAhorrado_ = nullptr, *totalRetirado_ = nullptr, *totalDisponible_ = nullptr;
    QComboBox *anioCombo_ = nullptr;
    Escritura *seleccion_ = nullptr;  // holds the year while a delivery runs
    QLineEdit *buscaCoord_ = nullptr, *buscaVend_ = nullptr;
    QLabel *mostrando_ = nullptr;
    QStackedWidget *cuerpo_ = nullptr;
    QScrollArea *lista_ = nullptr;
    QLabel *vacio_ = nullptr;
};
