#pragma once
// The program past its login: the menus and screens, the server client, the
// printing, the charts and the documents, with the libraries they bring. The
// program starts with the login alone and loads the rest once the login is on
// screen; builds that link everything in reach the same entries directly.

#include "registros/UserModel.h"
#include "shell/Configuracion.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>

class Pantalla;
class QWidget;

struct EnlacesModulo {
    QCoro::Task<UserValidationResult> (*validarUsuario)(QString usuario, QString clave);
    // The screen a user lands on after logging in; nullptr when the flavour
    // does not admit the user.
    Pantalla *(*destinoPara)(AppFlavor flavor, const UserModel &user);
    // The update client's feed and its check interval.
    void (*programarActualizaciones)(const QString &feed, int segundos);
};

namespace modulo {

// The entries; the first call loads the rest of the program when it is not
// linked in. nullptr when it could not be loaded: the user has been told so
// and the program ends once the message is closed.
const EnlacesModulo *enlaces();

// Hands the entries to `listo` once the rest of the program is there: at
// once when it is linked in, else after `ventana` has been painted for the
// first time, so that loading it never delays the login on screen. Never
// called when the rest could not be loaded.
void alCargar(QWidget *ventana, std::function<void(const EnlacesModulo &)> listo);

}  // namespace modulo

// The entries as the rest of the program defines them.
extern "C" const EnlacesModulo *quimora_enlaces();
