// The program's start exactly as its main() does it, up to the first painted
// login window.
#include "InformeArranque.h"

#include "shell/Fuentes.h"
#include "shell/MyApp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    fuentes::adelantarConfiguracion();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QuimoraBench"));
    QApplication::setApplicationName(QStringLiteral("QuimoraBench"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMORA_VERSION));
    const std::unique_ptr<MyApp> ventana = arrancar(app.arguments());
    informarAlPrimerPintado(ventana.get());
    ventana->show();
    return app.exec();
}
