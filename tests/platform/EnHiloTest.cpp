// A call handed to its own thread and still running when the program ends
// finishes before the program does: the test starts its own program again,
// running only itself, where it starts such a call and returns at once.
#include "platform/EnHilo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr char kMarca[] = "EN_HILO_MARCA";

// Long beside the time a program takes to end, so that without the wait the
// program is gone before the call writes its mark.
constexpr auto kTrabajo = std::chrono::milliseconds(700);

// Inside the program started by the test: starts the call and returns. The
// task is dropped: the program goes on to its end, as one whose window was
// closed while the call ran.
void empezarLlamadaYSalir(const QString &marca) {
    auto llamada = [marca] {
        std::this_thread::sleep_for(kTrabajo);
        QFile f(marca);
        return f.open(QIODevice::WriteOnly) && f.write("hecho") == 5;
    };
    enHilo(std::move(llamada));
}

}  // namespace

TEST(EnHilo, ACallStillRunningWhenTheProgramEndsFinishesFirst) {
    if (const QString marca = qEnvironmentVariable(kMarca); !marca.isEmpty()) {
        empezarLlamadaYSalir(marca);
        return;
    }
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString marca = carpeta.filePath(QStringLiteral("marca"));
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kMarca), marca);
    programa.setProcessEnvironment(entorno);
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=EnHilo.ACallStillRunningWhenTheProgramEndsFinishesFirst")});
    ASSERT_TRUE(programa.waitForFinished(60000));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the program ended before the call did";
    EXPECT_EQ(f.readAll(), QByteArray("hecho"));
}
