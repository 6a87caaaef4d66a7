#pragma once
// Small pieces the draw screens share: cards, pills, the alert dialogs and
// reading a typed whole number.

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace piezasSorteos {

// A white card with a thin border and rounded corners.
QFrame *tarjeta(QWidget *padre, const QString &nombre = QStringLiteral("tarjetaSorteo"));
// A rounded coloured pill with white bold text.
QLabel *pildora(const QString &texto, const QColor &fondo, QWidget *padre);
// A full-width button filled with `fondo`; its text is its accessible name.
QPushButton *botonLleno(const QString &texto, const char *fondo, QWidget *padre);

// The error alert: a red sign, the title, the message and one "OK". The
// caller does not wait for it.
void mostrarAlertaError(QWidget *padre, const QString &titulo, const QString &mensaje);
// The same with a blue information sign.
void mostrarAlertaInfo(QWidget *padre, const QString &titulo, const QString &mensaje);

// A confirmation: one line per text, a gap, the question in bold, then
// "Cancelar" and the confirming button. Answers true only for the latter.
struct Confirmacion {
    QString objeto;     // the dialog's object name
    QString titulo;
    QPixmap signo;
    QStringList lineas;
    QString pregunta;
    QString confirmar;
    const char *fondo;  // the confirming button's colour
};
QCoro::Task<bool> confirmar(QWidget *padre, Confirmacion c);

// A typed whole number in decimal, a leading "+" or "-" accepted.
std::optional<long long> leerEntero(const QString &texto);
// The failure text of a number that does not read.
QString textoNumeroInvalido(const QString &texto);

}  // namespace piezasSorteos
