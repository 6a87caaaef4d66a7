/*
 * Builds the small styled widgets and dialogs that the draw screens share, and reads typed whole
 * numbers. Each widget helper creates a child of padre and styles it through a stylesheet. The two
 * alerts hand their sign straight to mostrarMensaje. confirmar fills the body and button row that
 * armarDialogo returns, then awaits mostrarDialogo and turns its result into a bool.
 */
#include "sorteos/PiezasSorteos.h"

#include "widgets/Dialogos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace piezasSorteos {

QFrame *tarjeta(QWidget *padre, const QString &nombre) {
    auto *t = new QFrame(padre);
    t->setObjectName(nombre);
    // The selector names the object, so the border and radius reach this frame only and not the
    // frames nested inside it; nombre must match the object name set above.
    t->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }")
                         .arg(nombre));
    return t;
}

QLabel *pildora(const QString &texto, const QColor &fondo, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    // Plain text means a text holding markup is shown as typed, never rendered.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 10px; "
                                    "padding: 3px 10px;")
                         .arg(fondo.name()));
    return l;
}

QPushButton *botonLleno(const QString &texto, const char *fondo, QWidget *padre) {
    auto *b = new QPushButton(texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                    " padding: 8px 16px; font-weight: bold; }"
                                    "QPushButton:disabled { background: #BDBDBD; color: #F5F5F5; }"
                                    "QPushButton:focus { border: 2px solid rgba(0,0,0,0.3); }")
                         .arg(QLatin1String(fondo)));
    return b;
}

void mostrarAlertaError(QWidget *padre, const QString &titulo, const QString &mensaje) {
    mostrarMensaje(padre, QMessageBox::Critical, titulo, mensaje);
}

void mostrarAlertaInfo(QWidget *padre, const QString &titulo, const QString &mensaje) {
    mostrarMensaje(padre, QMessageBox::Information, titulo, mensaje);
}

QCoro::Task<bool> confirmar(QWidget *padre, Confirmacion c) {
    auto *d = new QDialog(padre);
    d->setObjectName(c.objeto);
    const ArmazonDialogo a = armarDialogo(d, c.titulo, c.signo);
    for (const QString &l : c.lineas) {
        auto *renglon = new QLabel(l, d);
        renglon->setTextFormat(Qt::PlainText);
        a.cuerpo->addWidget(renglon);
    }
    a.cuerpo->addSpacing(8);
    auto *pregunta = new QLabel(c.pregunta, d);
    pregunta->setTextFormat(Qt::PlainText);
    pregunta->setStyleSheet(QStringLiteral("font-weight: bold;"));
    a.cuerpo->addWidget(pregunta);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *si = botonDialogo(d, c.confirmar, c.fondo);
    // Escape and the window's close button also end in reject, so every way out except the
    // confirming button yields false.
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(si, &QPushButton::clicked, d, &QDialog::accept);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(si);
    co_return co_await mostrarDialogo(d) == QDialog::Accepted;
}

std::optional<long long> leerEntero(const QString &texto) {
    // The anchors demand the whole text: "12", "+7" and "-3" pass, while "", " 5" and "5a" fail
    // here.
    static const QRegularExpression patron(QStringLiteral("^[+-]?[0-9]+$"));
    if (!patron.match(texto).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits that pass the pattern can still overflow a long long, e.g. "99999999999999999999"; ok
    // is then false and the result is nullopt.
    const long long v = texto.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

QString textoNumeroInvalido(const QString &texto) {
    // For "x" this gives FormatException: número inválido: "x", with the text in double quotes.
    return QStringLiteral("FormatException: número inválido: \"") + texto + QStringLiteral("\"");
}

}  // namespace piezasSorteos
