#pragma once
// What the two indicators reports share: their money text, the short
// amounts of a chart's value axis, the plain look of their charts
// (horizontal grid only, light grey lines at the bottom and the left), their
// coloured bar, their body of states and the width that picks their layout.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class BarraAplicacion;
class Pantalla;
class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace piezasReportes {

// "L " and the amount as "#,##0.00": 1234.5 -> "L 1,234.50".
QString montoL(double monto);

// A value axis label: 1000 or more in thousands with "k" (12,600 -> "13k"),
// below that the whole number (850 -> "850").
QString abrevY(double valor);

// A category axis needs distinct labels; repeated ones (two empty dates, two
// cut names alike) are told apart by invisible marks, which this removes.
QString sinMarcas(QString etiqueta);
// Appends a label placed on the value `en`, distinct from those already there.
void etiquetar(QCategoryAxis *eje, const QString &etiqueta, double en);
// Every label of the axis in order, without the invisible marks.
QStringList etiquetas(QCategoryAxis *eje);

// The value axis for data between `minimo` and `maximo`: a round range with
// its ticks labelled by `abrevY`, light grey horizontal grid lines.
QCategoryAxis *ejeValores(double minimo, double maximo);

// A chart without title, legend or background margins; the caller adds series and axes.
QChart *graficaLimpia();
// Styles an axis as the reports draw it: light grey line, labels of the given size.
void estilizarEje(QCategoryAxis *eje, int puntos, bool rejilla);
// The chart in a view of fixed plot height, antialiased.
QChartView *vistaGrafica(QChart *grafica, int alto, QWidget *padre);

// A tooltip text: centred, bold, size 11, in the colour given, lines apart.
QString textoAyuda(const QColor &color, const QStringList &lineas);

// The soft grey of grid and border lines.
QColor grisLinea();

// The desktop layout is for windows wider than 1200; 1200 itself is narrow.
bool esEscritorio(const QWidget *w);

// The screen's title bar in its own colour.
BarraAplicacion *barraReporte(Pantalla *pantalla, const QString &titulo, const QColor &color);

// The body's states: page 0 a progress ring, page 1 "Sin datos"; the
// report's content joins it through `mostrarContenido`.
QStackedWidget *pilaEstados(QWidget *padre, const QColor &color);
// Shows `nuevo` in place of `viejo` (null the first time), which goes.
void mostrarContenido(QStackedWidget *pila, QWidget *viejo, QWidget *nuevo);

// The filled "Actualizar" button of the desktop controls.
QPushButton *botonActualizar(QWidget *padre, const QColor &color);

// A label of the given size (0: the default), weight and colour.
QLabel *etiqueta(const QString &texto, QWidget *padre, int puntos = 0, QFont::Weight peso = QFont::Normal,
                 const QColor &color = {});

}  // namespace piezasReportes
