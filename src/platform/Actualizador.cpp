/*
 * Reads appcast feeds, compares dotted versions and runs update checks with their dialogs. The
 * single Actualizador fetches the feed, parses it with leerAppcast and compares the newest item
 * with QUIMORA_VERSION. Checks come from comprobarAhora in the foreground, or from the timer set
 * by setIntervaloComprobacion in the background. Only one check runs at a time; a foreground
 * request made meanwhile is passed to the running check through informarPendiente_ and
 * ventanaPendiente_. A newer version always opens a dialog, while errors and "up to date" are
 * shown only when a foreground request is involved.
 */
#include "platform/Actualizador.h"

#include "platform/EsperaDialogo.h"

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
// Namespace URI that both the version element and the enclosure's version attribute must carry to
// be read.
constexpr auto kSparkle = "http://www.andymatuschak.org/xml-namespaces/sparkle";
}

// Streams through the XML, keeping only the current item and the best one so far. A version
// element sets the version outright, while the enclosure attribute only fills an empty one, so the
// element wins whatever their order. Titles and links outside an item are ignored. An item without
// a version never competes, and a later item must be strictly newer to replace the best, so a tie
// keeps the first.
LecturaAppcast leerAppcast(const QByteArray &xml) {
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
    // Any XML error throws away everything read so far and returns legible as false.
    if (r.hasError())
        return {};
    return {true, mejor};
}

namespace {
// The number a version part starts with: "10" -> 10, "0-beta" -> 0.
int numeroDeParte(const QStringList &partes, qsizetype i) {
    // A missing part counts as 0, so "1.2" and "1.2.0" compare equal.
    if (i >= partes.size())
        return 0;
    const QString &p = partes[i];
    qsizetype n = 0;
    while (n < p.size() && p[n].isDigit())
        ++n;
    // A part with no leading digits gives an empty text and so 0: "rc1" reads as 0.
    return p.left(n).toInt();
}
}  // namespace

// Walks as many parts as the longer version has. For "2.0-rc1" against "2", it compares 2 with 2,
// then 0 with the missing part's 0, and returns 0.
int compararVersiones(const QString &a, const QString &b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int x = numeroDeParte(pa, i);
        const int y = numeroDeParte(pb, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

Actualizador &Actualizador::instancia() {
    // Created on first use, without a parent, and never deleted.
    static Actualizador *a = new Actualizador;
    return *a;
}

Actualizador::Actualizador() : temporizador_(new QTimer(this)) {
    // A timed check runs in the background on whatever window is active when the timer fires.
    connect(temporizador_, &QTimer::timeout, this, [this] { comprobar(QApplication::activeWindow(), false); });
}

QString Actualizador::versionActual() const { return QStringLiteral(QUIMORA_VERSION); }

void Actualizador::setFeedUrl(const QString &url) { feed_ = url; }

void Actualizador::setIntervaloComprobacion(int segundos) {
    intervalo_ = segundos;
    // The interval is in seconds and the timer in milliseconds; starting again restarts the count,
    // and zero or less stops timed checks.
    if (segundos > 0)
        temporizador_->start(segundos * 1000);
    else
        temporizador_->stop();
}

QCoro::Task<> Actualizador::comprobarAhora(QWidget *padre) { co_await comprobar(padre, true); }

QCoro::Task<> Actualizador::comprobar(QWidget *padre, bool primerPlano) {
    // Without a feed URL nothing is checked and nothing is shown, even for a foreground request.
    if (feed_.isEmpty())
        co_return;
    if (comprobando_) {
        // A check is already on its way; it reports to the user as well.
        if (primerPlano) {
            informarPendiente_ = true;
            ventanaPendiente_ = padre;
        }
        co_return;
    }
    comprobando_ = true;
    informarPendiente_ = false;
    ventanaPendiente_ = nullptr;
    // The window may close while the feed is read.
    QPointer<QWidget> ventana(padre);
    // The network manager is created on the first check and reused afterwards.
    if (!red_)
        red_ = new QNetworkAccessManager(this);
    QNetworkReply *reply = red_->get(QNetworkRequest(QUrl(feed_)));
    // The reply gets 30 seconds; if it has not finished by then, it is aborted and reported as no
    // response.
    const bool termino = co_await qCoro(reply).waitForFinished(std::chrono::seconds(30));
    LecturaAppcast lectura;
    QString error;
    if (!termino) {
        reply->abort();
        error = QStringLiteral("El servidor de actualizaciones no respondió.");
    } else {
        const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The HTTP status is checked first, so a 404 reports its code. A status of 0 means no HTTP
        // answer and falls through to the network error. Only after both is the body parsed.
        if (estado > 0 && estado != 200)
            error = QStringLiteral("No se pudo leer el canal de actualizaciones: el servidor respondió %1.").arg(estado);
        else if (reply->error() != QNetworkReply::NoError)
            error = QStringLiteral("No se pudo conectar con el servidor de actualizaciones.");
        else if (!(lectura = leerAppcast(reply->readAll())).legible)
            error = QStringLiteral("El canal de actualizaciones no se pudo leer.");
    }
    reply->deleteLater();
    comprobando_ = false;
    const bool informar = primerPlano || informarPendiente_;
    // Uses the caller's window if it still exists, else the window of a foreground request that
    // arrived meanwhile, else no parent.
    QWidget *p = ventana ? ventana.data() : ventanaPendiente_.data();
    informarPendiente_ = false;
    ventanaPendiente_ = nullptr;

    const std::optional<VersionPublicada> &publicada = lectura.ultima;
    // A failed check leaves lectura without an item, so this dialog opens only for a readable feed
    // with a strictly newer version, whether in the background or the foreground.
    if (publicada && compararVersiones(publicada->version, versionActual()) > 0) {
        auto *caja = new QMessageBox(QMessageBox::Information, QStringLiteral("Actualización disponible"),
                                     QStringLiteral("Hay una nueva versión disponible: %1 (tienes la %2).\n\n"
                                                    "Descárgala e instálala para actualizar el programa.")
                                         .arg(publicada->version, versionActual()),
                                     QMessageBox::NoButton, p);
        caja->setObjectName(QStringLiteral("actualizacionDisponible"));
        caja->setTextFormat(Qt::PlainText);
        auto *descargar = caja->addButton(QStringLiteral("Descargar"), QMessageBox::AcceptRole);
        caja->addButton(QStringLiteral("Más tarde"), QMessageBox::RejectRole);
        QPointer<QMessageBox> guardia(caja);
        const QUrl enlace = publicada->descarga;
        co_await mostrarDialogo(caja);
        // Only a web link is handed to the browser; nothing downloaded is run here.
        if (guardia && guardia->clickedButton() == descargar && enlaceDescargaValido(enlace))
            QDesktopServices::openUrl(enlace);
    } else if (informar) {
        if (!error.isEmpty())
            co_await mostrarMensaje(p, QMessageBox::Warning, QStringLiteral("Buscar actualizaciones"), error);
        else
            co_await mostrarMensaje(p, QMessageBox::Information, QStringLiteral("Buscar actualizaciones"),
                                    QStringLiteral("Ya tienes la versión más reciente (%1).").arg(versionActual()));
    }
}

bool enlaceDescargaValido(const QUrl &enlace) {
    return enlace.isValid() && (enlace.scheme() == QLatin1String("https") || enlace.scheme() == QLatin1String("http"));
}
