#pragma once
// "Insumos — Almacén": the catalogue of the central warehouse's supplies.
// Lists every supply with its stock and minimum, marks the low ones, finds
// supplies by name or code, creates and edits supplies and books stock
// entries. Wide windows show a table, narrow ones a list of cards; both show
// the one model of the selected supplies.

#include "almacen/RegistrosAlmacen.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <functional>
#include <optional>

class Escritura;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace almacen {

// "Nuevo Insumo" / "Editar Insumo". "Guardar" saves and closes the dialog
// (Accepted) when the server takes it. While the request runs the dialog
// stays, its buttons disabled, so one press creates one supply.
class FormularioInsumoDialog : public QDialog {
    Q_OBJECT
public:
    FormularioInsumoDialog(std::optional<InsumoAlmacen> ins, QWidget *parent = nullptr);
    QLineEdit *nombre() const { return nombre_; }
    QLineEdit *unidad() const { return unidad_; }
    QLineEdit *codigo() const { return codigo_; }
    QLineEdit *stockMinimo() const { return minimo_; }
    QPushButton *guardar() const { return guardar_; }
    QLabel *error() const { return error_; }
    // The save; the screen tells it what to reload when its outcome is unknown.
    Escritura *escritura() const { return escritura_; }
    QCoro::Task<> _guardar();

private:
    std::optional<InsumoAlmacen> ins_;
    QLineEdit *nombre_, *unidad_, *codigo_, *minimo_;
    QPushButton *guardar_;
    QLabel *error_;
    Escritura *escritura_;
};

// "Entrada de stock" for one supply. "Agregar" books the quantity; a
// quantity of 0 or less does nothing. While the entry runs the dialog stays
// and neither it nor another entry dialog of the supply books it again. A
// failed entry may have been booked: the dialog says to check the stock, and
// `alFallar` lets the screen reload.
class EntradaStockDialog : public QDialog {
    Q_OBJECT
public:
    EntradaStockDialog(InsumoAlmacen ins, std::function<QCoro::Task<>()> alFallar, QWidget *parent = nullptr);
    QLineEdit *cantidad() const { return cantidad_; }
    QPushButton *agregar() const { return agregar_; }
    QLabel *error() const { return error_; }
    QCoro::Task<> _agregar();

private:
    InsumoAlmacen ins_;
    std::function<QCoro::Task<>()> alFallar_;
    QLineEdit *cantidad_;
    QPushButton *agregar_;
    QLabel *error_;
    Escritura *escritura_;
};

}  // namespace almacen

class InsumosAlmacenScreen : public Pantalla {
    Q_OBJECT
public:
    explicit InsumosAlmacenScreen(QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    const QList<almacen::InsumoAlmacen> &insumos() const { return insumos_; }
    QList<almacen::InsumoAlmacen> _filtrados() const;
    bool muestraTabla() const;
    QLineEdit *busqueda() const { return busqueda_; }
    QTableView *tabla() const { return tabla_; }
    QListView *lista() const { return lista_; }
    QStandardItemModel *modelo() const { return modelo_; }

    QCoro::Task<> _cargar();
    QCoro::Task<> _abrirFormulario(std::optional<almacen::InsumoAlmacen> ins = std::nullopt);
    QCoro::Task<> _abrirEntrada(almacen::InsumoAlmacen ins);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void redibujar();
    QList<almacen::InsumoAlmacen> insumos_;
    QList<almacen::InsumoAlmacen> mostrados_;
    bool cargando_ = true;
    int cargaActual_ = 0;
    QLineEdit *busqueda_;
    QStackedWidget *pila_;
    QStandardItemModel *modelo_;
    QTableView *tabla_;
    QListView *lista_;
};
