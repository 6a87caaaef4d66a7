#pragma once
// The closings history of the day box: one card per closing, an optional
// filter by day, and the closing's detail on a tap. Administrators and
// data-entry clerks read every closing they may see; a seller his own.

#include "registros/UserModel.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class HistorialCierresTab : public QWidget {
    Q_OBJECT
public:
    explicit HistorialCierresTab(const UserModel &user, QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    const QList<servidor::Json> &cierres() const { return cierres_; }
    std::optional<QDate> fecha() const { return fecha_; }

    QCoro::Task<> _cargarHistorial();
    // A picked day becomes the filter; none removes it. Either way the list loads again.
    void _fijarFecha(std::optional<QDate> dia);
    void _verDetalleCierre(qint64 idCierre);

protected:
    // The seller's form asks for his own closings and never names the point of sale.
    HistorialCierresTab(const UserModel &user, bool soloPropios, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> _seleccionarFecha();
    void _mostrarFilas();
    QWidget *_buildCierreCard(const servidor::Json &fila);

    UserModel user_;
    bool soloPropios_;
    bool cargado_ = false;
    bool cargando_ = false;
    int carga_ = 0;
    std::optional<QDate> fecha_;
    QList<servidor::Json> cierres_;

    QPushButton *botonFecha_;
    QToolButton *limpiar_;
    QStackedWidget *cuerpo_;
    QWidget *lista_;
    QVBoxLayout *columna_;
};

class HistorialCierresTabVendedor : public HistorialCierresTab {
    Q_OBJECT
public:
    explicit HistorialCierresTabVendedor(const UserModel &user, QWidget *parent = nullptr);
};
