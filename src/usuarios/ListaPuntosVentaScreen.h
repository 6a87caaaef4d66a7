#pragma once
// Every point of sale with its state badges, six state filters, and the way
// to create, edit and delete points of sale.

#include "registros/Registros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QStringList>

#include <array>

class Escritura;
class Progreso;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace puntos_venta {

// The six filters, in their order on screen.
enum Filtro { Activos, Inactivos, Bloqueados, NoBloqueados, Independientes, NoIndependientes };
using Filtros = std::array<bool, 6>;
const QStringList &nombresFiltros();

// The points that pass all three tests (activity, block, independence), in order.
QList<PuntoVenta> filtrar(const QList<PuntoVenta> &todos, const Filtros &filtros);
// "3 de 10 registros".
QString contador(qsizetype mostrados, qsizetype cargados);
// The badges of a card, in order: wide and compact layouts differ.
QStringList insignias(const PuntoVenta &p, bool compacta);
// "Límite: $5000.0 L".
QString textoLimite(double limite);
// "Creado: 5/3/2025".
QString textoCreado(const QDateTime &fecha);

}  // namespace puntos_venta

class ListaPuntosVentaScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ListaPuntosVentaScreen(QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    bool compacta() const { return compacta_; }
    const QList<PuntoVenta> &puntos() const { return puntos_; }
    QList<PuntoVenta> mostrados() const { return puntos_venta::filtrar(puntos_, filtros_); }

    QCoro::Task<> _cargarPuntosVenta();
    void _editPuntoVenta(const PuntoVenta &p);
    QCoro::Task<> _deletePuntoVenta(qint64 id);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _abrirFormulario(std::optional<PuntoVenta> p);
    void _reconstruir();
    QWidget *_buildPuntoVentaCard(const PuntoVenta &p);

    QList<PuntoVenta> puntos_;
    bool cargando_ = true;
    bool cerrada_ = false;
    bool compacta_ = false;
    int columnasChips_ = 6;
    quint64 ultimaCarga_ = 0;
    puntos_venta::Filtros filtros_{true, true, true, true, true, true};

    QScrollArea *scroll_ = nullptr;
    Progreso *progreso_ = nullptr;
    QWidget *tarjeta_ = nullptr;
    QVBoxLayout *cabecera_ = nullptr;
    QLabel *titulo_ = nullptr;
    QLabel *contador_ = nullptr;
    QList<QPushButton *> chips_;
    QGridLayout *rejillaChips_ = nullptr;
    QVBoxLayout *filas_ = nullptr;
    QPushButton *nuevo_ = nullptr;
    Escritura *eliminacion_ = nullptr;  // a point's deletion, one at a time
    // Follows the save of the form this list opened: after an unknown
    // outcome the form closes at once, and the list's ways to open a form
    // stay held until the list has been read again.
    Escritura *formulario_ = nullptr;
};
