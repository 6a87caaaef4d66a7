#pragma once
// What the two weekly summaries share: the optional period they narrow to
// (two days and the first and last draw) and the dialog that registers a
// deposit or a withdrawal on a weekly closing balance.

#include "reportes/DataSourceResumenes.h"
#include "widgets/SelectorRangoFechas.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class BarraAplicacion;
class QComboBox;
class QLabel;
class QToolButton;
class QLineEdit;
class QPushButton;

namespace reportes {

inline const QString kDeposito = QStringLiteral("DEPOSITO");
inline const QString kRetiro = QStringLiteral("RETIRO");

// The period of a summary. Active while both days are set; the draws 1, 2
// and 3 are the day's 11:00, 15:00 and 21:00 draws.
struct FiltroPeriodoResumen {
    std::optional<QDate> fechaInicio;
    std::optional<QDate> fechaFin;
    int sorteoInicio = 1;
    int sorteoFin = 3;

    bool activo() const { return fechaInicio && fechaFin; }
    // What the request carries: all four keys while active, none otherwise.
    std::optional<PeriodoConsulta> consulta() const;
    // The range to preselect in the picker.
    std::optional<RangoFechas> rango() const;

    // A picked range; with reiniciarSorteos the draws go back to 1 and 3.
    void elegirRango(const RangoFechas &r, bool reiniciarSorteos);
    // Back to the live figures; with reiniciarSorteos the draws too.
    void limpiar(bool reiniciarSorteos);
};

// A typed amount the action accepts: it reads as a number and is more than
// 0 in whole cents. Blanks around it are ignored; a thousands comma, a sign
// or an empty field do not read.
std::optional<double> montoAccionValido(const QString &texto);

// The period controls of a summary's title bar: the two draw lists and the
// way back to the live figures, shown while a period is set, then the
// range picker's button. Every change of the period announces `cambiado`,
// on which the screen reloads.
class ControlesPeriodo : public QObject {
    Q_OBJECT
public:
    struct Opciones {
        QStringList etiquetas;        // the draws 1, 2 and 3 in the screen's words
        int diasTrasHoy = 0;          // the last day the picker offers, after today
        bool reiniciarSorteos = false;  // a picked range or a clearing sets the draws to 1 and 3
        bool periodoEnBoton = false;  // the clearing button reads the period "dd/MM - dd/MM"
    };
    ControlesPeriodo(BarraAplicacion *barra, Opciones op, QWidget *pantalla);

    const FiltroPeriodoResumen &filtro() const { return filtro_; }
    QCoro::Task<> seleccionarRango();
    // What confirming the picker does.
    void aplicarRango(const RangoFechas &rango);
    void limpiar();
    void elegirSorteo(bool inicio, int sorteo);

signals:
    void cambiado();

private:
    void _redibujar();

    Opciones op_;
    QWidget *pantalla_;
    FiltroPeriodoResumen filtro_;
    QWidget *controles_;
    QComboBox *sorteoInicio_;
    QComboBox *sorteoFin_;
    QToolButton *limpiar_;
};

// The dialog that asks for the amount and the note of an action. Without a
// kind choice it registers the kind it was opened with.
class DialogoAccionSaldo : public QDialog {
    Q_OBJECT
public:
    struct Opciones {
        QString tipo = kDeposito;       // the kind preselected (or fixed)
        bool tipoElegible = false;      // two buttons to choose the kind
        bool filtrarMonto = false;      // drop what a two-decimal amount cannot hold
        QString titulo;                 // the title of a dialog with a kind choice
        QString nombre;                 // the vendor or coordinator the action is for
        QString pistaDeposito;          // the note's hint for each kind
        QString pistaRetiro;
        const char *colorDeposito = "#388E3C";
        const char *colorRetiro = "#F57C00";
    };
    explicit DialogoAccionSaldo(Opciones op, QWidget *parent = nullptr);

    QString tipo() const { return tipo_; }
    // Set once the dialog was accepted.
    double monto() const { return monto_; }
    // The note without its surrounding blanks.
    QString concepto() const;

    QLineEdit *campoMonto() const { return campoMonto_; }
    QLineEdit *campoConcepto() const { return campoConcepto_; }
    QPushButton *botonRegistrar() const { return registrar_; }
    void elegirTipo(const QString &tipo);

private:
    void _registrar();
    void _redibujar();

    Opciones op_;
    QString tipo_;
    double monto_ = 0;
    QLabel *titulo_ = nullptr;
    QPushButton *botonDeposito_ = nullptr;
    QPushButton *botonRetiro_ = nullptr;
    QLabel *franja_ = nullptr;
    QLineEdit *campoMonto_ = nullptr;
    QLineEdit *campoConcepto_ = nullptr;
    QPushButton *registrar_ = nullptr;
};

}  // namespace reportes
