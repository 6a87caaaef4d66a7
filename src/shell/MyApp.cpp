#include "shell/MyApp.h"

#include "shell/Fuentes.h"
#include "shell/LoginScreen.h"
#include "shell/Modulo.h"
#include "shell/Navegador.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

void aplicarTema(QApplication &app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    pal.setColor(QPalette::Highlight, QColor(0x19, 0x76, 0xD2));
    pal.setColor(QPalette::Button, QColor(0xF5, 0xF5, 0xF5));
    pal.setColor(QPalette::Link, QColor(0x19, 0x76, 0xD2));
    app.setPalette(pal);
    QFont f(QStringLiteral("Roboto"));
    f.setPointSizeF(10.5);
    app.setFont(f);
    app.setEffectEnabled(Qt::UI_AnimateCombo, true);

    // Standard texts in Spanish when the system asks for Spanish, English otherwise.
    const QLocale sistema;
    if (sistema.language() == QLocale::Spanish && !app.findChild<QTranslator *>(QStringLiteral("traduccionQt"))) {
        auto *t = new QTranslator(&app);
        t->setObjectName(QStringLiteral("traduccionQt"));
        if (t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(t);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    } else {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
}

MyApp::MyApp(AppFlavor flavor, QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quimora"));
    navegador_ = new Navegador(this);
    setCentralWidget(navegador_);
    navegador_->apilar(new LoginScreen(flavor));
    resize(1280, 800);
}

std::unique_ptr<MyApp> arrancar(const QStringList &argumentos) {
    const OpcionesInicio opciones = leerOpcionesInicio(argumentos);
    Configuracion::resolverServidor(opciones);
    Configuracion::cargarVendedoresComisionAutomatica();
    // The feed is the server address at start, whatever the address is later.
    const QString feed = Configuracion::direccionFeed();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        aplicarTema(*app);
    // The window lays out text as it is built.
    fuentes::esperarConfiguracion();
    auto ventana = std::make_unique<MyApp>(opciones.indicadores ? AppFlavor::indicadores : AppFlavor::quimora);
    // The update client lives past the login: it gets its feed and its
    // schedule once the rest of the program is there.
    modulo::alCargar(ventana.get(), [feed](const EnlacesModulo &enlaces) {
        enlaces.programarActualizaciones(feed, Configuracion::intervaloActualizacionSegundos);
    });
    return ventana;
}
