// A call handed to its own thread and still running when the program ends
// finishes before the program does: the test starts its own program again,
// running only itself, where it starts a call that runs until the program
// starts to end, and returns at once.
#include "platform/EnHilo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr char kMarca[] = "EN_HILO_MARCA";

// The program started by the test, as it ends. Qt runs the routines of an
// ending application last added first, so in the order added: the check
// first, then (at the program's first call on a thread) the wait for the
// calls, then the release; they run release, wait, check.
QSemaphore empezarFin;
std::atomic<bool> terminada{false};
QString marcaDelHijo;

// The program has started to end: the call may go on.
void soltarLlamada() { empezarFin.release(); }

// Last of the three: whether the call had ended by then goes to the mark.
void anotarSiTermino() {
    QFile f(marcaDelHijo);
    if (f.open(QIODevice::WriteOnly))
        f.write(terminada ? "hecho" : "sin terminar");
}

// Inside the program started by the test: a call that runs until the program
// starts to end, and the routines above; then the test returns, and the
// program ends, as one whose window was closed while the call ran.
void empezarLlamadaYSalir(const QString &marca) {
    marcaDelHijo = marca;
    qAddPostRoutine(anotarSiTermino);
    enHilo([] {
        empezarFin.acquire();
        terminada = true;
        return true;
    });
    qAddPostRoutine(soltarLlamada);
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
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the program did not reach its end";
    EXPECT_EQ(f.readAll(), QByteArray("hecho"));
}
