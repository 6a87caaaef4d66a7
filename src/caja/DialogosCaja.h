#pragma once
// The dialogs of the day box: a deposit or withdrawal, the close with its
// count, the close result, and the loan grant. Each only gathers and shows;
// the screen checks, sends and reloads.

#include "caja/ModeloCaja.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace caja {

// "Depositar Dinero" / "Retirar Dinero". The inputs start with the texts the
// screen keeps and report every edit, so a cancelled text comes back next time.
class DialogoMovimiento : public QDialog {
    Q_OBJECT
public:
    DialogoMovimiento(const QString &tipo, const QString &monto, const QString &concepto, bool ancho,
                      QWidget *padre);
    QLineEdit *monto() const { return monto_; }
    QLineEdit *concepto() const { return concepto_; }
    QPushButton *botonConfirmar() const { return confirmar_; }
    QPushButton *botonCancelar() const { return cancelar_; }

signals:
    void confirmado();
    void textosCambiados(const QString &monto, const QString &concepto);

private:
    QLineEdit *monto_;
    QLineEdit *concepto_;
    QPushButton *confirmar_;
    QPushButton *cancelar_;
};

// "Cerrar Caja": the day's figures, the system balance, an optional count and
// remarks. A count that does not read keeps it open with a message.
class DialogoCierre : public QDialog {
    Q_OBJECT
public:
    DialogoCierre(const DatosCaja &datos, QWidget *padre);
    std::optional<double> conteo() const { return conteo_; }
    QString observaciones() const;
    QLineEdit *campoConteo() const { return conteoCampo_; }
    QPlainTextEdit *campoObservaciones() const { return observaciones_; }

private:
    QLineEdit *conteoCampo_;
    QPlainTextEdit *observaciones_;
    std::optional<double> conteo_;
};

// "Caja Cerrada": the difference, the closing id and the savings outcome.
class DialogoResultadoCierre : public QDialog {
    Q_OBJECT
public:
    DialogoResultadoCierre(const ResultadoCierre &r, QWidget *padre);
};

// "Otorgar Préstamo" to the picked vendor.
class DialogoPrestamo : public QDialog {
    Q_OBJECT
public:
    DialogoPrestamo(const QString &vendedor, QWidget *padre);
    double total() const;
    double cuota() const;
    QString observaciones() const;
    int semanas() const { return semanas_; }
    QLineEdit *campoTotal() const { return total_; }
    QLineEdit *campoCuota() const { return cuota_; }
    QPlainTextEdit *campoObservaciones() const { return observaciones_; }
    QLabel *lineaSemanas() const { return lineaSemanas_; }

    // Both amount inputs keep only digits, one point and two decimals, and
    // never start with a point.
    static QString patronMonto();

private:
    void calcularSemanas();
    void otorgar();

    QLineEdit *total_;
    QLineEdit *cuota_;
    QPlainTextEdit *observaciones_;
    QWidget *cajaSemanas_;
    QLabel *lineaSemanas_;
    int semanas_ = 0;
};

}  // namespace caja
