/*
 * Gives the program's desktop services on this system: saving bytes to a file, finding the
 * downloads and documents folders, checking and opening web links, and choosing a file to save or
 * open. Both file choices build a name filter from the extensions, set up a file dialog and hand
 * it to eleccion. eleccion shows the dialog without a nested loop, awaits its end and answers the
 * first chosen path or nothing.
 */
#include "platform/Escritorio.h"

#include "platform/EsperaDialogo.h"
#include "platform/Falla.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

class EscritorioDelSistema : public ServicioEscritorio {
public:
    void escribirArchivo(const QString &ruta, const QByteArray &datos) override {
        // Makes the parent folders first so a file can be saved into a new folder. mkpath's result
        // goes unchecked; a folder that cannot be made shows up as the open failure below.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // Written aside and renamed over the old file, so a failed write
        // never leaves half a document behind.
        QSaveFile archivo(ruta);
        // A write shorter than datos counts as a failure. commit runs only when open and write
        // both succeeded, and the error raised names the path and Qt's reason.
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size() || !archivo.commit())
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo guardar el archivo ") + ruta + QStringLiteral(": ") +
                                           archivo.errorString());
    }

    std::optional<QString> carpetaDescargas() override {
        const QString ruta = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // An empty location means the platform gives no downloads folder, so callers get nullopt
        // rather than an empty path.
        if (ruta.isEmpty())
            return std::nullopt;
        return ruta;
    }

    QString carpetaDocumentos() override {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }

    bool puedeAbrirUrl(const QUrl &url) override {
        // Only http and https links pass, so "mailto:" or "file:" links answer false before any
        // platform check.
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // The free desktops hand links to the browser through xdg-open.
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
        // On the other platforms every valid http or https link is reported as openable.
        return true;
#endif
    }

    bool abrirUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

namespace {

// Opens the file dialog without a nested loop and answers the one file chosen.
QCoro::Task<std::optional<QString>> eleccion(QPointer<QFileDialog> dialogo, QWidget *padre) {
    dialogo->setWindowModality(padre ? Qt::WindowModal : Qt::ApplicationModal);
    dialogo->open();
    // A dialog destroyed with its window while open ends the wait too.
    const int resultado = co_await esperarFinDialogo(dialogo.data());
    // A null QPointer means the dialog was destroyed during the wait, so it must not be touched.
    if (!dialogo)
        co_return std::nullopt;
    // deleteLater defers destruction to the event loop, so selectedFiles below still reads a live
    // dialog.
    dialogo->deleteLater();
    const QStringList elegidos = dialogo->selectedFiles();
    // A rejected dialog, no selection or an empty first entry all answer nullopt.
    if (resultado != QDialog::Accepted || elegidos.isEmpty() || elegidos.first().isEmpty())
        co_return std::nullopt;
    co_return elegidos.first();
}

}  // namespace

std::shared_ptr<ServicioEscritorio> ServicioEscritorio::delSistema() { return std::make_shared<EscritorioDelSistema>(); }

QCoro::Task<std::optional<QString>> ServicioEscritorio::elegirArchivoGuardar(QWidget *padre, QString titulo,
                                                                            QString nombrePropuesto,
                                                                            QStringList extensiones) {
    QStringList patrones;
    // Each extension becomes a pattern, so {"pdf","csv"} gives the filter "*.pdf *.csv".
    for (const QString &e : std::as_const(extensiones))
        patrones << QStringLiteral("*.") + e;
    // The dialog starts in the documents folder with the proposed name, so "cierre.pdf" starts at
    // that folder's "cierre.pdf".
    const QString inicio = QDir(carpetaDocumentos()).filePath(nombrePropuesto);
    // Held by a QPointer so that eleccion can tell whether closing the parent window destroyed the
    // dialog.
    QPointer<QFileDialog> dialogo = new QFileDialog(padre, titulo, inicio, patrones.join(QLatin1Char(' ')));
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->selectFile(nombrePropuesto);
    co_return co_await eleccion(dialogo, padre);
}

QCoro::Task<std::optional<QString>> ServicioEscritorio::elegirArchivoAbrir(QWidget *padre, QString titulo,
                                                                          QStringList extensiones) {
    QStringList patrones;
    for (const QString &e : std::as_const(extensiones))
        patrones << QStringLiteral("*.") + e;
    QPointer<QFileDialog> dialogo = new QFileDialog(padre, titulo, QString(), patrones.join(QLatin1Char(' ')));
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile limits the choice to a single file that already exists.
    dialogo->setFileMode(QFileDialog::ExistingFile);
    co_return co_await eleccion(dialogo, padre);
}

bool ServicioEscritorio::abrirCarpeta(const QString &carpeta) {
    // Handed to the desktop's file manager as a link, never through a command line.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
}
