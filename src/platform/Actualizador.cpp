#include "platform/Actualizador.h"

#include "widgets/Dialogos.h"

#include <qcoro/qcoronetworkreply.h>

#include <QApplication>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QXmlStreamReader>

namespace {
constexpr auto kSparkle = "http://www.andymatuschak.org/xml-namespaces/sparkle";
}

std::optional<VersionPublicada> leerAppcast(const QByteArray &xml) {
    QXmlStreamReader r(xml);
    std::optional<VersionPublicada> mejor;
    VersionPublicada actual;
    bool enItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto nombre = r.name();
            if (nombre == QLatin1String("item")) {
                enItem = true;
                actual = {};
            } else if (enItem && nombre == QLatin1String("title")) {
                actual.titulo = r.readElementText().trimmed();
            } else if (enItem && nombre == QLatin1String("releaseNotesLink")) {
                actual.notas = QUrl(r.readElementText().trimmed());
            } else if (enItem && nombre == QLatin1String("version") && r.namespaceUri() == QLatin1String(kSparkle)) {
                actual.version = r.readElementText().trimmed();
            } else if (enItem && nombre == QLatin1String("enclosure")) {
                const auto at = r.attributes();
                actual.descarga = QUrl(at.value(QLatin1String("url")).toString());
                const auto v = at.value(QLatin1String(kSparkle), QLatin1String("version"));
                if (!v.isEmpty() && actual.version.isEmpty())
                    actual.version = v.toString();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("item")) {
            enItem = false;
            if (!actual.version.isEmpty() && (!mejor || compararVersiones(actual.version, mejor->version) > 0))
                mejor = actual;
        }
    }
    if (r.hasError())
        return std::nullopt;
    return mejor;
}

int compararVersiones(const QString &a, const QString &b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int x = i < pa.size() ? pa[i].toInt() : 0;
        const int y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

Actualizador &Actualizador::instancia() {
    static Actualizador *a = new Actualizador;
    return *a;
}

Actualizador::Actualizador() : temporizador_(new QTimer(this)) {
    connect(temporizador_, &QTimer::timeout, this, [this] { comprobar(QApplication::activeWindow(), false); });
}

QString Actualizador::versionActual() const { return QStringLiteral(QUIMORA_VERSION); }

void Actualizador::setFeedUrl(const QString &url) { feed_ = url; }

void Actualizador::setIntervaloComprobacion(int segundos) {
    intervalo_ = segundos;
    if (segundos > 0)
        temporizador_->start(segundos * 1000);
    else
        temporizador_->stop();
}

QCoro::Task<> Actualizador::comprobarAhora(QWidget *padre) { co_await comprobar(padre, true); }

QCoro::Task<> Actualizador::comprobar(QWidget *padre, bool primerPlano) {
    if (comprobando_ || feed_.isEmpty())
        co_return;
    comprobando_ = true;
    QPointer<QWidget> guardia(padre);
    static QNetworkAccessManager *red = new QNetworkAccessManager(this);
    QNetworkReply *reply = red->get(QNetworkRequest(QUrl(feed_)));
    const bool termino = co_await qCoro(reply).waitForFinished(std::chrono::seconds(30));
    std::optional<VersionPublicada> publicada;
    QString error;
    if (!termino) {
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        error = QStringLiteral("El servidor de actualizaciones no respondió.");
    } else {
        reply->deleteLater();
        const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || estado != 200)
            error = QStringLiteral("No se pudo leer el canal de actualizaciones: ") + reply->errorString();
        else
            publicada = leerAppcast(reply->readAll());
    }
    comprobando_ = false;
    QWidget *p = guardia ? guardia.data() : nullptr;
    if (publicada && compararVersiones(publicada->version, versionActual()) > 0) {
        auto *caja = new QMessageBox(QMessageBox::Information, QStringLiteral("Actualización disponible"),
                                     QStringLiteral("Hay una nueva versión disponible: %1 (tienes la %2).\n\n"
                                                    "Descárgala e instálala para actualizar el programa.")
                                         .arg(publicada->version, versionActual()),
                                     QMessageBox::NoButton, p);
        auto *descargar = caja->addButton(QStringLiteral("Descargar"), QMessageBox::AcceptRole);
        caja->addButton(QStringLiteral("Más tarde"), QMessageBox::RejectRole);
        const QUrl enlace = publicada->descarga;
        co_await mostrarDialogo(caja);
        if (caja->clickedButton() == descargar && enlace.isValid())
            QDesktopServices::openUrl(enlace);
    } else if (primerPlano) {
        if (!error.isEmpty())
            co_await mostrarMensaje(p, QMessageBox::Warning, QStringLiteral("Buscar actualizaciones"), error);
        else
            co_await mostrarMensaje(p, QMessageBox::Information, QStringLiteral("Buscar actualizaciones"),
                                    QStringLiteral("Ya tienes la versión más reciente (%1).").arg(versionActual()));
    }
}
