/*
 * Placeholder screen for a module that is absent from the build: an app bar titled with the
 * module's name over a centred, wrapping notice, with the screen's object name set to the screen
 * it stands for.
 */
#include "shell/PantallaPendiente.h"

#include <QLabel>
#include <QVBoxLayout>

PantallaPendiente::PantallaPendiente(const QString &pantalla, const QString &modulo, QWidget *parent)
    : Pantalla(parent), modulo_(modulo) {
    setObjectName(pantalla);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new BarraAplicacion(modulo, this));
    auto *texto = new QLabel(QStringLiteral("El módulo «%1» todavía no está disponible en esta versión.").arg(modulo), this);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    col->addWidget(texto, 1);
}
