// Test main: one QApplication for the whole program, offscreen unless the
// environment asks for another platform, and preferences kept away from
// the user's own and from every other test program: ctest runs many at
// once, and a shared settings file would let one test read what another
// just wrote.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "widgets/Accesibles.h"
#include "widgets/BarraMensajes.h"

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir hogar;
    if (!hogar.isValid())
        return 2;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, hogar.filePath(QString::fromLatin1(variable)).toLocal8Bit());
    QApplication app(argc, argv);
    // What assistive technology reads is in place from the start, as the
    // program has it in place from its first screen on.
    accesibles::instalar();
    QApplication::setOrganizationName(QStringLiteral("QuimoraPruebas"));
    QApplication::setApplicationName(QStringLiteral("QuimoraPruebas"));
    // A message stays until the test or the user closes it: how long it shows
    // is reading time, which a loaded machine could use up before a check.
    BarraMensajes::fijarCaducidad(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
