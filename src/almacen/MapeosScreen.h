#pragma once
// "Mapeos de Insumos": ties warehouse supplies to a branch's own supplies.
// Pick a branch on the left, see its mappings on the right, create one,
// delete one, or import all of the branch's supplies into the master
// catalogue with automatic mappings. While a branch load or an import runs
// the new mapping and the import wait, and a new mapping always pairs with
// the branch whose supplies its dialog lists.

#include "almacen/RegistrosAlmacen.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

class Escritura;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QVBoxLayout;

namespace almacen {

// "Nuevo Mapeo": one warehouse supply and one supply of the given branch.
class NuevoMapeoDialog : public QDialog {
    Q_OBJECT
public:
    NuevoMapeoDialog(QList<InsumoAlmacen> almacen, QList<InsumoSucursal> propios, Sucursal sucursal,
                     QWidget *parent = nullptr);
    QComboBox *insumoAlmacen() const { return almacen_; }
    QComboBox *insumoSucursal() const { return sucursalCombo_; }
    QPushButton *guardar() const { return guardar_; }
    QLabel *error() const { return error_; }
    // The save; the screen tells it what to reload when its outcome is unknown.
    Escritura *escritura() const { return escritura_; }
    QCoro::Task<> _guardar();

private:
    QList<InsumoAlmacen> insumosAlmacen_;
    QList<InsumoSucursal> insumosSucursal_;
    Sucursal sucursal_;
    QComboBox *almacen_, *sucursalCombo_;
    QPushButton *guardar_;
    QLabel *error_;
    Escritura *escritura_;
};

}  // namespace almacen

class MapeosScreen : public Pantalla {
    Q_OBJECT
public:
    explicit MapeosScreen(QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    bool cargandoMapeos() const { return cargandoMapeos_; }
    std::optional<almacen::Sucursal> sucursalSel() const { return sucursalSel_; }
    const QList<almacen::Sucursal> &sucursales() const { return sucursales_; }
    const QList<almacen::InsumoMapping> &mapeos() const { return mapeos_; }
    const QList<almacen::InsumoSucursal> &insumosSucursal() const { return insumosSucursal_; }
    QToolButton *accionImportar() const { return importar_; }
    QToolButton *accionNuevo() const { return nuevo_; }
    QPushButton *botonImportarVacio() const { return importarVacio_; }
    QListView *panelSucursales() const { return panel_; }
    QWidget *listaMapeos() const { return lista_; }
    QString textoPanelDerecho() const;

    QCoro::Task<> _init();
    QCoro::Task<> _seleccionarSucursal(almacen::Sucursal s);
    // The selected branch loaded again, if one is selected.
    QCoro::Task<> _recargarSucursal();
    QCoro::Task<> _importar(almacen::Sucursal s);
    QCoro::Task<> _abrirMapeo();
    QCoro::Task<> _eliminar(qint64 id);

protected:
    void alMostrarPrimeraVez() override;

private:
    void redibujar();
    bool cargando_ = true;
    bool cargandoMapeos_ = false;
    int cargaActual_ = 0;
    QList<almacen::Sucursal> sucursales_;
    QList<almacen::InsumoAlmacen> insumosAlmacen_;
    std::optional<almacen::Sucursal> sucursalSel_;
    QList<almacen::InsumoMapping> mapeos_;
    QList<almacen::InsumoSucursal> insumosSucursal_;
    std::optional<almacen::Sucursal> sucursalDeInsumos_;  // whose supplies insumosSucursal_ holds

    QToolButton *importar_, *nuevo_;
    QStackedWidget *pila_, *derecha_;
    QStandardItemModel *modeloSucursales_;
    QListView *panel_;
    QPushButton *importarVacio_;
    QWidget *lista_;
    QVBoxLayout *filas_;
    Escritura *importacion_;  // the branch's supplies imported
    Escritura *borrado_;      // one mapping deleted
};
