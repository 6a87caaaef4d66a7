/*
 * Sets up fonts before QApplication exists and the application identity that QSettings uses, then
 * shows the window from arrancar and runs the event loop.
 */
#include "shell/Fuentes.h"
#include "shell/MyApp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    fuentes::adelantarConfiguracion();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quimora"));
    QApplication::setApplicationName(QStringLiteral("Quimora"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMORA_VERSION));
    const std::unique_ptr<MyApp> ventana = arrancar(app.arguments());
    ventana->show();
    return app.exec();
}
