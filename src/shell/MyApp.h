#pragma once
// The root application: theme, standard-dialog translations and the one
// window whose home screen is the login.

#include "shell/Configuracion.h"

#include <QMainWindow>

class Navegador;
class QApplication;

// Applies the theme (blue, Roboto body text) and the Spanish texts of the
// standard dialogs when the system asks for Spanish.
void aplicarTema(QApplication &app);

class MyApp : public QMainWindow {
    Q_OBJECT
public:
    explicit MyApp(AppFlavor flavor = AppFlavor::quimora, QWidget *parent = nullptr);
    Navegador *navegador() const { return navegador_; }

private:
    Navegador *navegador_;
};
