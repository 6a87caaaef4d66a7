#pragma once
// Stand-ins for the printing, file and link services, installed for the
// life of a test, with the preferences in a temporary file.

#include "platform/Escritorio.h"
#include "platform/ImpresionCruda.h"
#include "platform/ImpresionPdf.h"
#include "platform/Preferencias.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace falsos {

struct TrabajoCrudo {
    QString impresora;
    QByteArray datos;
    QString trabajo;
    qint64 ms = 0;  // since the stand-in was made
};

class ImpresoraCruda : public ServicioImpresionCruda {
public:
    QStringList lista;
    std::optional<QString> fallaLista;  // the listing raises this text
    QList<bool> respuestas;             // one per job in order; missing: accepted
    QList<TrabajoCrudo> trabajos;
    int consultas = 0;
    std::function<void()> alEnviar;  // runs as each job is handed over

    ImpresoraCruda() { reloj.start(); }

    QCoro::Task<QStringList> impresoras() override {
        ++consultas;
        if (fallaLista)
            throw std::runtime_error(fallaLista->toStdString());
        co_return QStringList(lista);  // a plain "co_return lista;" would move the member out
    }
    QCoro::Task<bool> enviar(QString impresora, QByteArray datos, QString trabajo) override {
        trabajos.append({impresora, datos, trabajo, reloj.elapsed()});
        const qsizetype i = trabajos.size() - 1;
        if (alEnviar)
            alEnviar();
        co_return i < respuestas.size() ? respuestas[i] : true;
    }

private:
    QElapsedTimer reloj;
};

struct TrabajoPdf {
    QPointer<QWidget> padre;
    QByteArray pdf;
    QString trabajo;
};

class ImpresoraPdf : public ServicioImpresionPdf {
public:
    QList<TrabajoPdf> trabajos;
    // The user cancels the print dialog: nothing is printed.
    bool cancela = false;
    int dialogos = 0;  // print dialogs shown, cancelled ones included
    QCoro::Task<bool> imprimir(QWidget *padre, QByteArray pdf, QString nombreTrabajo) override {
        ++dialogos;
        if (cancela)
            co_return false;
        trabajos.append({padre, pdf, nombreTrabajo});
        co_return true;
    }
};

class Escritorio : public ServicioEscritorio {
public:
    std::optional<QString> descargas = QStringLiteral("/descargas");
    QString documentos = QStringLiteral("/documentos");
    bool puedeAbrir = true;
    std::optional<QString> fallaEscritura;
    QMap<QString, QByteArray> archivos;
    QList<QUrl> abiertas;

    void escribirArchivo(const QString &ruta, const QByteArray &datos) override {
        if (fallaEscritura)
            throw std::runtime_error(fallaEscritura->toStdString());
        archivos[ruta] = datos;
    }
    std::optional<QString> carpetaDescargas() override { return descargas; }
    QString carpetaDocumentos() override { return documentos; }
    bool puedeAbrirUrl(const QUrl &) override { return puedeAbrir; }
    bool abrirUrl(const QUrl &url) override {
        abiertas.append(url);
        return true;
    }
};

// Installs fresh stand-ins and an empty preference store for each test.
class ConFalsos : public ::testing::Test {
protected:
    void SetUp() override {
        Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
        ServicioImpresionCruda::fijar(cruda);
        ServicioImpresionPdf::fijar(pdf);
        ServicioEscritorio::fijar(escritorio);
    }
    void TearDown() override {
        ServicioImpresionCruda::fijar(nullptr);
        ServicioImpresionPdf::fijar(nullptr);
        ServicioEscritorio::fijar(nullptr);
    }

    QTemporaryDir carpeta;
    std::shared_ptr<ImpresoraCruda> cruda = std::make_shared<ImpresoraCruda>();
    std::shared_ptr<ImpresoraPdf> pdf = std::make_shared<ImpresoraPdf>();
    std::shared_ptr<Escritorio> escritorio = std::make_shared<Escritorio>();
};

}  // namespace falsos
