#pragma once
// The desktop update client: reads an appcast feed (RSS items with a version
// and a download enclosure), compares the newest version with the program's
// and shows its own dialogs. It never runs anything it downloads: when an
// update exists it offers the download link.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QTimer;
class QWidget;

struct VersionPublicada {
    QString version;       // machine version ("1.46.0")
    QString titulo;        // item title, may be empty
    QUrl descarga;         // enclosure url
    QUrl notas;            // release notes link, may be empty
};

struct LecturaAppcast {
    bool legible = false;                    // false: not well-formed XML
    std::optional<VersionPublicada> ultima;  // the newest item with a version
};
// Reads an appcast feed. An item's version is its sparkle:version element,
// else the sparkle:version attribute of its enclosure; the newest wins.
LecturaAppcast leerAppcast(const QByteArray &xml);
// Compares dotted versions part by part, numerically ("1.10" > "1.9"; a
// missing part counts as 0; a part's trailing letters are ignored); -1, 0 or 1.
int compararVersiones(const QString &a, const QString &b);
// Whether the download link of a feed item may be handed to the browser:
// only http and https links are.
bool enlaceDescargaValido(const QUrl &enlace);

class Actualizador : public QObject {
    Q_OBJECT
public:
    // The one update client of the process.
    static Actualizador &instancia();

    void setFeedUrl(const QString &url);
    void setIntervaloComprobacion(int segundos);
    // Checks now, in the foreground: tells the user the outcome either way.
    QCoro::Task<> comprobarAhora(QWidget *padre);

    QString feedUrl() const { return feed_; }
    int intervalo() const { return intervalo_; }
    QString versionActual() const;

private:
    Actualizador();
    QCoro::Task<> comprobar(QWidget *padre, bool primerPlano);
    QString feed_;
    int intervalo_ = 0;
    QTimer *temporizador_;
    QNetworkAccessManager *red_ = nullptr;
    bool comprobando_ = false;
    // Set when the user asks while a scheduled check runs: that check then
    // reports its outcome to the user as well.
    bool informarPendiente_ = false;
    QPointer<QWidget> ventanaPendiente_;
};
