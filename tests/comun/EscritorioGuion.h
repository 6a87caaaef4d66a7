#pragma once
// A stand-in desktop for the export tests: its save dialog answers what the
// test scripted, files are kept in memory and opened folders are recorded.

#include "platform/Escritorio.h"
#include "platform/Falla.h"

#include <QMap>
#include <QStringList>

#include <optional>

// A desktop whose save dialog answers what the test scripted.
class EscritorioGuion : public ServicioEscritorio {
public:
    std::optional<QString> respuesta;
    std::optional<QString> fallaEscritura;
    QMap<QString, QByteArray> archivos;
    QStringList carpetasAbiertas;
    struct Pedido {
        QString titulo, nombre;
        QStringList extensiones;
    };
    QList<Pedido> dialogos;

    void escribirArchivo(const QString &ruta, const QByteArray &datos) override {
        if (fallaEscritura)
            throw servidor::Falla::plataforma(*fallaEscritura);
        archivos[ruta] = datos;
    }
    std::optional<QString> carpetaDescargas() override { return std::nullopt; }
    QString carpetaDocumentos() override { return QStringLiteral("/documentos"); }
    bool puedeAbrirUrl(const QUrl &) override { return false; }
    bool abrirUrl(const QUrl &) override { return false; }
    QCoro::Task<std::optional<QString>> elegirArchivoGuardar(QWidget *, QString titulo, QString nombre,
                                                            QStringList extensiones) override {
        dialogos.append({titulo, nombre, extensiones});
        co_return respuesta;
    }
    bool abrirCarpeta(const QString &carpeta) override {
        carpetasAbiertas << carpeta;
        return true;
    }
};
