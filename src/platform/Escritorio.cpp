#include "platform/Escritorio.h"

#include "servidor/Falla.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

class EscritorioDelSistema : public ServicioEscritorio {
public:
    void escribirArchivo(const QString &ruta, const QByteArray &datos) override {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // Written aside and renamed over the old file, so a failed write
        // never leaves half a document behind.
        QSaveFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size() || !archivo.commit())
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo guardar el archivo ") + ruta + QStringLiteral(": ") +
                                           archivo.errorString());
    }

    std::optional<QString> carpetaDescargas() override {
        const QString ruta = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (ruta.isEmpty())
            return std::nullopt;
        return ruta;
    }

    QString carpetaDocumentos() override {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }

    bool puedeAbrirUrl(const QUrl &url) override {
        if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // The free desktops hand links to the browser through xdg-open.
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
        return true;
#endif
    }

    bool abrirUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

std::shared_ptr<ServicioEscritorio> ServicioEscritorio::delSistema() { return std::make_shared<EscritorioDelSistema>(); }
