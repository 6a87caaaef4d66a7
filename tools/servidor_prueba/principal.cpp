// quimora-servidor-prueba: serves the sample replies so the client can be
// tried without the real application server.
//   quimora-servidor-prueba [--muestras DIR] [--archivo-puerto FILE]
// Prints the base address on its first line.
#include "ServidorPrueba.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
    std::string muestras = MUESTRAS_POR_DEFECTO;
    std::string archivoPuerto;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--muestras") == 0 && i + 1 < argc)
            muestras = argv[++i];
        else if (std::strcmp(argv[i], "--archivo-puerto") == 0 && i + 1 < argc)
            archivoPuerto = argv[++i];
    }
    prueba::ServidorPrueba servidor;
    servidor.cargarMuestras(muestras);
    std::cout << servidor.base() << std::endl;
    if (!archivoPuerto.empty())
        std::ofstream(archivoPuerto) << servidor.base() << "\n";
    servidor.esperar();
    return 0;
}
