#pragma once
// Files and links on the user's desktop: writing a file of bytes, the
// downloads and documents folders, opening a web link in the default
// browser, the save dialog and opening a folder in the file manager.

#include "platform/Intercambiable.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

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

    // The save dialog over `padre`: the title, the proposed file name (in the
    // documents folder) and the allowed extensions ("xlsx"). Answers the
    // chosen path, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> elegirArchivoGuardar(QWidget *padre, QString titulo,
                                                                    QString nombrePropuesto, QStringList extensiones);
    // The open dialog over `padre` for one existing file with one of the
    // extensions ("jpg"). Answers the chosen path, or none when cancelled.
    virtual QCoro::Task<std::optional<QString>> elegirArchivoAbrir(QWidget *padre, QString titulo,
                                                                  QStringList extensiones);
    // Shows the folder in the desktop's file manager without waiting for it;
    // answers whether it was handed over.
    virtual bool abrirCarpeta(const QString &carpeta);

    static std::shared_ptr<ServicioEscritorio> delSistema();
};
