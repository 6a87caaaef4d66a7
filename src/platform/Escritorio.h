#pragma once
// Files and links on the user's desktop: writing a file of bytes, the
// downloads and documents folders, and opening a web link in the default
// browser.

#include "platform/Intercambiable.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class ServicioEscritorio : public Intercambiable<ServicioEscritorio> {
public:
    virtual ~ServicioEscritorio() = default;

    // Writes `datos` to `ruta`, replacing a file of that name (the folder is
    // created when missing). Raises when the file cannot be written.
    virtual void escribirArchivo(const QString &ruta, const QByteArray &datos) = 0;
    // The user's downloads folder; none when the system has none.
    virtual std::optional<QString> carpetaDescargas() = 0;
    // The user's documents folder.
    virtual QString carpetaDocumentos() = 0;
    // Whether the system has a browser for the link.
    virtual bool puedeAbrirUrl(const QUrl &url) = 0;
    // Opens the link in the default browser; answers whether it was handed over.
    virtual bool abrirUrl(const QUrl &url) = 0;

    static std::shared_ptr<ServicioEscritorio> delSistema();
};
