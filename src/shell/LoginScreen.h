#pragma once
// The first screen and the one every log-out returns to: user name and
// password, checked by the server, then the menu that fits the user's role
// and this screen's flavour.

#include "registros/UserModel.h"
#include "shell/Configuracion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

class LoginScreen : public Pantalla {
    Q_OBJECT
public:
    explicit LoginScreen(AppFlavor flavor, QWidget *parent = nullptr);

    AppFlavor flavor() const { return flavor_; }
    bool cargando() const { return loading_; }

    // The screen a user lands on after logging in here; nullptr when this
    // flavour does not admit the user.
    static Pantalla *destinoPara(AppFlavor flavor, const UserModel &user);

    QCoro::Task<> _login();

protected:
    void alMostrarPrimeraVez() override;

private:
    void _loadSavedUsername();
    // Stores the remembered name; raises only when the store itself fails.
    void _saveUsername(const QString &usuario);
    void _fixCorruptedPreferences(class Preferencias &prefs);
    void _emergencySave(const QString &usuario);
    bool _validar();
    void _setLoading(bool loading);

    AppFlavor flavor_;
    QLineEdit *usuario_;
    QLineEdit *clave_;
    QLabel *errorUsuario_;
    QLabel *errorClave_;
    QAction *verClave_;
    QCheckBox *recordarme_;
    QPushButton *iniciar_;
    QWidget *progreso_;
    bool showPassword_ = false;
    bool loading_ = false;
};
