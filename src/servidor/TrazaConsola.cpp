/*
 * Writes each diagnostic line to standard output as UTF-8, flushing at once.
 */
#include "servidor/TrazaConsola.h"

#include <cstdio>

void trazaConsola(const QString &linea) {
    std::fprintf(stdout, "%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}
