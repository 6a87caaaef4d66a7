#pragma once
// The small dialogs of the sales settings: a time of day for a draw, a
// prize, a new allowed amount, and the per-number limits of a point of sale.

#include "registros/Registros.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTime>

#include <optional>

class Escritura;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// Hours and minutes of a draw.
class DialogoHoraSorteo : public QDialog {
    Q_OBJECT
public:
    DialogoHoraSorteo(const QTime &inicial, QWidget *parent);
    QTime hora() const;
    QSpinBox *horas() const { return horas_; }
    QSpinBox *minutos() const { return minutos_; }

private:
    QSpinBox *horas_;
    QSpinBox *minutos_;
};

// One prize of the table. "Guardar" closes on a whole prize of 0 or more and
// on text that is no number, which changes nothing (premio() is then none);
// any other number keeps the dialog open with its refusal.
class DialogoEditarPremio : public QDialog {
    Q_OBJECT
public:
    DialogoEditarPremio(double monto, double premio, QWidget *parent);
    std::optional<double> premio() const;
    QLineEdit *campo() const { return campo_; }
    QPushButton *guardar() const { return guardar_; }

private:
    QLineEdit *campo_;
    QPushButton *guardar_;
};

// A new allowed amount: closes only with a positive multiple of 5.
class DialogoAgregarMonto : public QDialog {
    Q_OBJECT
public:
    explicit DialogoAgregarMonto(QWidget *parent);
    double monto() const { return monto_; }
    QLineEdit *campo() const { return campo_; }
    QPushButton *agregar() const { return agregar_; }

private:
    QLineEdit *campo_;
    QPushButton *agregar_;
    double monto_ = 0;
};

// The per-number limits of one point of sale. The rows always belong to the
// point the selector shows: choosing a point (also the one shown) replaces
// them with that point's list as the server holds it, or, when its load
// fails, the selector goes back to the point whose rows are shown.
class DialogoLimitesNumeros : public QDialog {
    Q_OBJECT
public:
    DialogoLimitesNumeros(QList<PuntoVenta> puntos, qint64 puntoId, QList<NumerosLimite> limites, QWidget *parent);

    qint64 puntoSeleccionado() const { return puntoId_; }
    QComboBox *selector() const { return selector_; }
    QPushButton *guardar() const { return guardar_; }
    QList<QLineEdit *> campos() const { return campos_; }
    QList<qint64> numeros() const { return numeros_; }

    QCoro::Task<> elegirPunto(int indice);
    QCoro::Task<> guardarLimites();
    // What the server holds for the point now, after a save of unknown outcome.
    QCoro::Task<> recargarLimites(qint64 id);

private:
    void mostrarFilas(const QList<NumerosLimite> &limites);
    void fijarSelector(qint64 id);

    QList<PuntoVenta> puntos_;
    qint64 puntoId_;
    int carga_ = 0;          // only the point chosen last may fill the rows
    bool cargando_ = false;
    bool guardando_ = false;
    QComboBox *selector_;
    QWidget *filas_;
    QVBoxLayout *colFilas_;
    QList<QLineEdit *> campos_;
    QList<qint64> numeros_;
    QPushButton *guardar_;
    // The save: the dialog, its point and its buttons stay until it ends.
    Escritura *guardado_;
};

// Loads the points of sale and the first point's limits and opens the
// dialog (not awaited); failures show on the screen's bars.
QCoro::Task<> mostrarDialogoLimites(QWidget *pantalla);
