#pragma once
// A private CUPS scheduler for tests: its own configuration, spool and
// socket in a temporary folder, and raw queues whose device is a capture
// backend that keeps every job's bytes in a file of its own. The client
// library is pointed at it through CUPS_SERVER while it runs.

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>

namespace cups_privado {

class Cupsd {
public:
    // Starts the scheduler; answers why it could not start, or "".
    QString iniciar() {
        const QString cupsd = programa(QStringLiteral("cupsd"));
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd is not installed (package cups-daemon)");
        if (programa(QStringLiteral("lpadmin")).isEmpty())
            return QStringLiteral("lpadmin is not installed (package cups-client)");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        // Keep the socket path short: local sockets allow about 100 bytes.
        base_ = dir_.path();
        for (const char *sub : {"conf", "bin/backend", "spool", "cache", "state", "log", "trabajos"})
            QDir().mkpath(base_ + QLatin1Char('/') + QLatin1String(sub));
        // The scheduler runs its helpers through cups-exec in ServerBin.
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), base_ + QStringLiteral("/bin/daemon"));
        socket_ = base_ + QStringLiteral("/cups.sock");

        escribir(QStringLiteral("conf/cups-files.conf"),
                 QStringLiteral("ServerRoot %1/conf\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                                "RequestRoot %1/spool\nTempDir %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                "ServerKeychain %1/state/ssl\nPrintcap %1/state/printcap\n"
                                "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                     .arg(base_));
        escribir(QStringLiteral("conf/cupsd.conf"),
                 QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                     .arg(socket_));
        // The backend answers discovery with nothing and copies each job
        // (its file argument, else its input) to trabajos/<job id>.bin.
        const QString backend = base_ + QStringLiteral("/bin/backend/captura");
        escribir(QStringLiteral("bin/backend/captura"),
                 QStringLiteral("#!/bin/sh\n[ $# -eq 0 ] && exit 0\n"
                                "destino=\"%1/trabajos/$1.bin\"\n"
                                "if [ -n \"$6\" ]; then cat \"$6\" > \"$destino.tmp\"; else cat > \"$destino.tmp\"; fi\n"
                                "mv \"$destino.tmp\" \"$destino\"\nexit 0\n")
                     .arg(base_));
        // Run as its owner: a backend readable by others would run as "lp".
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        proceso_.setProcessChannelMode(QProcess::MergedChannels);
        // The scheduler goes with the test program even when that crashes.
        proceso_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        proceso_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), base_ + QStringLiteral("/conf/cupsd.conf"),
                               QStringLiteral("-s"), base_ + QStringLiteral("/conf/cups-files.conf")});
        if (!proceso_.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + proceso_.errorString();
        // Ready once its socket takes a connection (or stopped trying).
        bool conectado = false;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                if (proceso_.state() != QProcess::Running)
                    return true;
                QLocalSocket s;
                s.connectToServer(socket_);
                conectado = s.waitForConnected(200);
                return conectado;
            },
            15000));
        if (proceso_.state() != QProcess::Running)
            return QStringLiteral("cupsd stopped at once: ") + QString::fromLocal8Bit(proceso_.readAll()) +
                   leer(QStringLiteral("log/error_log"));
        if (!conectado)
            return QStringLiteral("cupsd did not open its socket in time: ") + leer(QStringLiteral("log/error_log"));
        anterior_ = qgetenv("CUPS_SERVER");
        habiaAnterior_ = qEnvironmentVariableIsSet("CUPS_SERVER");
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        // The client library keeps the server and its connection per thread;
        // the calling thread (where the print dialog prints) must let go of an
        // earlier scheduler's.
        cupsSetServer(socket_.toLocal8Bit().constData());
        return {};
    }

    ~Cupsd() {
        if (proceso_.state() != QProcess::NotRunning) {
            proceso_.terminate();
            if (!proceso_.waitForFinished(5000)) {
                proceso_.kill();
                proceso_.waitForFinished(2000);
            }
        }
        if (habiaAnterior_)
            qputenv("CUPS_SERVER", anterior_);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // Runs a CUPS command-line tool against this scheduler; answers its output.
    QString herramienta(const QString &nombre, const QStringList &args, bool *ok = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(env);
        p.start(programa(nombre), args);
        const bool fin = p.waitForFinished(15000);
        if (ok)
            *ok = fin && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromLocal8Bit(p.readAll());
    }

    // A raw queue named `nombre` whose jobs land in the capture folder.
    bool agregarCola(const QString &nombre) {
        bool ok = false;
        const QString salida = herramienta(QStringLiteral("lpadmin"),
                                           {QStringLiteral("-p"), nombre, QStringLiteral("-E"), QStringLiteral("-v"),
                                            QStringLiteral("captura:/"), QStringLiteral("-m"), QStringLiteral("raw")},
                                           &ok);
        if (!ok)
            ADD_FAILURE() << "lpadmin: " << salida.toStdString();
        return ok;
    }

    // The bytes of every captured job, in job order, once `cantidad` have
    // arrived (or what arrived within the time limit).
    QList<QByteArray> trabajos(int cantidad, int ms = 15000) {
        const QDir d(base_ + QStringLiteral("/trabajos"));
        static_cast<void>(QTest::qWaitFor([&] { return d.entryList({QStringLiteral("*.bin")}, QDir::Files).size() >= cantidad; }, ms));
        QList<std::pair<int, QByteArray>> lista;
        for (const QString &f : d.entryList({QStringLiteral("*.bin")}, QDir::Files)) {
            QFile archivo(d.filePath(f));
            archivo.open(QIODevice::ReadOnly);
            lista.append({f.section(QLatin1Char('.'), 0, 0).toInt(), archivo.readAll()});
        }
        std::sort(lista.begin(), lista.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<QByteArray> bytes;
        for (auto &[id, b] : lista)
            bytes.append(b);
        return bytes;
    }

    const QString &socket() const { return socket_; }

private:
    static QString programa(const QString &nombre) {
        return QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                       QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }
    void escribir(const QString &relativa, const QString &texto) {
        QFile f(base_ + QLatin1Char('/') + relativa);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toUtf8());
    }
    QString leer(const QString &relativa) const {
        QFile f(base_ + QLatin1Char('/') + relativa);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/cupsq-XXXXXX")};
    QString base_;
    QString socket_;
    QProcess proceso_;
    QByteArray anterior_;
    bool habiaAnterior_ = false;
};

// Starts a private scheduler for a test. Only a user other than root may
// lack the rights to run one: such a test is skipped with the reason; as
// root (so in CI) a scheduler that does not start fails the test.
#define INICIAR_CUPS_O_SALTAR(cupsd)                                                                    \
    do {                                                                                                \
        const QString motivo = (cupsd).iniciar();                                                       \
        if (!motivo.isEmpty()) {                                                                        \
            if (::geteuid() == 0)                                                                       \
                FAIL() << "the private CUPS scheduler did not start: " << motivo.toStdString();         \
            GTEST_SKIP() << "cupsd cannot run as this user: " << motivo.toStdString();                  \
        }                                                                                               \
    } while (false)

}  // namespace cups_privado
