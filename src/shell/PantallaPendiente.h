#pragma once
// Stands in for a module whose screens are not in this build yet.

#include "shell/Pantalla.h"

class PantallaPendiente : public Pantalla {
    Q_OBJECT
public:
    // `pantalla` names the screen it stands for; `modulo` is what users read.
    PantallaPendiente(const QString &pantalla, const QString &modulo, QWidget *parent = nullptr);
    QString modulo() const { return modulo_; }

private:
    QString modulo_;
};
