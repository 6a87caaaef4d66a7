/*
 * Defines the entry table the login shell reaches through quimora_enlaces: user validation, the
 * post-login destination and update scheduling. The table is a function-local static, so every
 * call answers the same address.
 */
#include "shell/Modulo.h"

#include "platform/Actualizador.h"
#include "servidor/DataSource.h"
#include "shell/Rutas.h"

namespace {

// In the full flavour, digitador and reportador get their own menus and any other role gets the
// main menu. The indicators flavour admits only users with indicadores "SI" or a reportador, admin
// or administrador role, and answers nullptr otherwise.
Pantalla *destinoPara(AppFlavor flavor, const UserModel &user) {
    const QString &rol = user.tipoUsuario;
    if (flavor == AppFlavor::quimora) {
        if (rol == QLatin1String("digitador"))
            return Rutas::vendedoresAmbulantesMenuScreen(user);
        if (rol == QLatin1String("reportador"))
            return Rutas::indicadoresMenuScreen(user, AppFlavor::quimora);
        return Rutas::quimoraMenuScreen(user);
    }
    const bool admitido = user.indicadores == QLatin1String("SI") || rol == QLatin1String("reportador")
        || rol == QLatin1String("admin") || rol == QLatin1String("administrador");
    if (!admitido)
        return nullptr;
    if (rol == QLatin1String("reportador"))
        return Rutas::indicadoresMenuScreen(user, AppFlavor::indicadores);
    return Rutas::indicadoresAppMenuScreen(user);
}

void programarActualizaciones(const QString &feed, int segundos) {
    Actualizador &actualizador = Actualizador::instancia();
    actualizador.setFeedUrl(feed);
    actualizador.setIntervaloComprobacion(segundos);
}

}  // namespace

extern "C" Q_DECL_EXPORT const EnlacesModulo *quimora_enlaces() {
    static const EnlacesModulo enlaces{&DataSource::validarUsuario, &destinoPara, &programarActualizaciones};
    return &enlaces;
}
