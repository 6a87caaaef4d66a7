#pragma once
// The desktop update client: reads an appcast feed (RSS items with a version
// and a download enclosure), compares the newest version with the program's
// and shows its own dialogs. It never runs anything it downloads: when an
// update exists it offers the download link.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QTimer;
class QWidget;

struct VersionPublicada {
    QString version;       // machine version ("1.46.0")
    QString titulo;        // item title, may be empty
    QUrl descarga;         // enclosure url
    QUrl notas;            // release notes link, may be empty
};

// The newest item of an appcast feed; nullopt when it lists none.
std::optional<VersionPublicada> leerAppcast(const QByteArray &xml);
// Compares dotted versions numerically ("1.10" > "1.9"); -1, 0 or 1.
int compararVersiones(const QString &a, const QString &b);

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
    bool comprobando_ = false;
};
