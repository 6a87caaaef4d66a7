#pragma once
// The root application: theme, standard-dialog translations and the one
// window whose home screen is the login.

#include "shell/Configuracion.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class Navegador;
class QApplication;

// Applies the theme (blue, Roboto body text) and the Spanish texts of the
// standard dialogs when the system asks for Spanish.
void aplicarTema(QApplication &app);

class MyApp;

// The start-up steps, in order: the server address from the arguments (or
// the environment, or the settings file), the theme and the root window, not
// yet shown; the update client's feed and its hourly schedule follow once the
// rest of the program is loaded (at once where it is linked in).
std::unique_ptr<MyApp> arrancar(const QStringList &argumentos);

class MyApp : public QMainWindow {
    Q_OBJECT
public:
    explicit MyApp(AppFlavor flavor = AppFlavor::quimora, QWidget *parent = nullptr);
    Navegador *navegador() const { return navegador_; }

private:
    Navegador *navegador_;
};
