#pragma once
// What the loan reports read from the server's loan and payment maps, and
// the loan card they show. Numbers arrive as JSON numbers or as numeric
// texts; both read the same.

#include "servidor/Peticion.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QString>

class QBoxLayout;
class QComboBox;
class QPushButton;

namespace prestamos {

using servidor::Json;

// The text form of a value: a text as it is, a number as written, null or
// absent as "".
QString texto(const Json &mapa, const char *clave);
// A decimal or whole number read from the text form; 0 when it does not read.
double numero(const Json &mapa, const char *clave);
qint64 entero(const Json &mapa, const char *clave);

// The weekly progress of an active loan.
struct Avance {
    double razon = 0;        // weeks paid / weeks due; 0 with fewer than one week due
    double relleno = 0;      // the bar's fill, the ratio kept within 0..1
    QColor color;            // green from 0.75, blue from 0.5, else orange (on the ratio as is)
    QString porcentaje;      // "37.5% completado"
    QString semanas;         // "3 / 10 semanas"
};
Avance avance(const Json &prestamo);

// A payment kind: its label, colour and icon name.
struct TipoPago {
    QString etiqueta;
    QColor color;
    QString icono;
};
TipoPago tipoPago(const Json &tipo, bool independiente);

// A payment's date as shown: the first ten characters "yyyy-MM-dd" as
// "dd/MM/yyyy"; a shorter text unchanged.
QString textoFechaPago(const QString &fecha);
// The day an edit starts on: the payment's own, or today for a short text.
QDate fechaInicialEdicion(const QString &fecha);
// "Inicio: dd/MM/yyyy" of an independent loan; the text as it came when it
// is not a date, "Inicio: -" when there is none.
QString textoInicio(const Json &prestamo);

// A filter selector under its label, added to the row with its stretch;
// the label is its accessible name.
QComboBox *selectorFiltro(QBoxLayout *fila, const QString &etiqueta, const QString &icono, int estiramiento,
                          QWidget *padre);
// The state filter's items: "Activos", "Pagados", "Todos".
void llenarEstados(QComboBox *c);
// The panel the filters stand on.
QWidget *panelFiltros(QWidget *padre, QBoxLayout *&fila);

// Who looks at the card, and on which report.
struct Vista {
    bool independiente = false;
    bool esMaster = false;
    bool esCoordinador = false;
};

// One loan: header with the state badge, the four amounts, the progress of
// an active loan and the actions the viewer may take.
class TarjetaPrestamo : public QFrame {
    Q_OBJECT
public:
    TarjetaPrestamo(const Json &prestamo, Vista vista, QWidget *parent = nullptr);
    const Json &prestamo() const { return prestamo_; }
    // The actions shown; none is hidden only to be shown later.
    QPushButton *botonHistorial() const { return historial_; }
    QPushButton *botonRestructurar() const { return restructurar_; }
    QPushButton *botonAbonar() const { return abonar_; }

signals:
    void historialPedido(const servidor::Json &prestamo);
    void restructurarPedido(const servidor::Json &prestamo);
    void abonarPedido(const servidor::Json &prestamo);

private:
    Json prestamo_;
    QPushButton *historial_ = nullptr;
    QPushButton *restructurar_ = nullptr;
    QPushButton *abonar_ = nullptr;
};

// The bar of the progress block, drawn with rounded ends on a grey track.
class BarraAvance : public QWidget {
    Q_OBJECT
public:
    BarraAvance(double relleno, QColor color, QWidget *parent = nullptr);
    double relleno() const { return relleno_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {120, 8}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double relleno_;
    QColor color_;
};

}  // namespace prestamos
