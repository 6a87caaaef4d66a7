#include "platform/Actualizador.h"
#include "shell/Configuracion.h"
#include "shell/MyApp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quimora"));
    QApplication::setApplicationName(QStringLiteral("Quimora"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMORA_VERSION));

    const OpcionesInicio opciones = leerOpcionesInicio(app.arguments());
    Configuracion::resolverServidor(opciones);

    // The update client gets its feed and its schedule before the first screen.
    Actualizador &actualizador = Actualizador::instancia();
    actualizador.setFeedUrl(Configuracion::direccionFeed());
    actualizador.setIntervaloComprobacion(Configuracion::intervaloActualizacionSegundos);

    aplicarTema(app);
    MyApp ventana(opciones.indicadores ? AppFlavor::indicadores : AppFlavor::quimora);
    ventana.show();
    return app.exec();
}
