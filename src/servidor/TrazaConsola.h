#pragma once
// Diagnostics of the program.

#include <QString>

// A diagnostic line on the console; nothing is written to a file.
void trazaConsola(const QString &linea);
