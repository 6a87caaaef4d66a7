// The rest of the program is a module in the executable's own folder, loaded
// by its full path the first time an entry is needed: which file is loaded
// never depends on the run path of whoever calls dlopen (a sanitizer's
// interceptor is such a caller) nor on where the program was installed.
#include "shell/Modulo.h"
#include "widgets/PrimerPintado.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <dlfcn.h>

namespace modulo {

namespace {

constexpr char kModulo[] = "libquimora_pantallas.so";

// The program cannot go on: the user reads why, and the program ends with an
// error once the message is closed. The message is not waited on here, so no
// event loop runs inside the caller's.
void avisarYTerminar(const QString &texto) {
    qCritical().noquote() << texto;
    auto *aviso = new QMessageBox(QMessageBox::Critical, QStringLiteral("Quimora"), texto, QMessageBox::Ok);
    // dlerror's text names files and may hold anything.
    aviso->setTextFormat(Qt::PlainText);
    aviso->setAttribute(Qt::WA_DeleteOnClose);
    aviso->setWindowModality(Qt::ApplicationModal);
    QObject::connect(aviso, &QMessageBox::finished, qApp, [] { QCoreApplication::exit(EXIT_FAILURE); });
    aviso->show();
}

const EnlacesModulo *cargar() {
    const QString ruta = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kModulo));
    void *biblioteca = dlopen(QFile::encodeName(ruta).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!biblioteca) {
        avisarYTerminar(QStringLiteral("No se pudo cargar %1:\n%2").arg(ruta, QString::fromLocal8Bit(dlerror())));
        return nullptr;
    }
    using Entrada = const EnlacesModulo *(*)();
    auto entrada = reinterpret_cast<Entrada>(dlsym(biblioteca, "quimora_enlaces"));
    if (!entrada) {
        avisarYTerminar(QStringLiteral("%1 no tiene la entrada quimora_enlaces:\n%2")
                            .arg(ruta, QString::fromLocal8Bit(dlerror())));
        return nullptr;
    }
    return entrada();
}

}  // namespace

const EnlacesModulo *enlaces() {
    static const EnlacesModulo *const cargados = cargar();
    return cargados;
}

void alCargar(QWidget *ventana, std::function<void(const EnlacesModulo &)> listo) {
    // On the next turn of the event loop, after the first paint has reached the screen.
    new PrimerPintado(ventana, [ventana, listo = std::move(listo)] {
        QTimer::singleShot(0, ventana, [listo] {
            if (const EnlacesModulo *cargados = enlaces())
                listo(*cargados);
        });
    });
}

}  // namespace modulo
