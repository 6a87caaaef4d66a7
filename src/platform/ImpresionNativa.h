#pragma once
// The operating system's printer spooler. Free of Qt so that the file of
// each system compiles on its own (the Windows one is checked with a cross
// compiler). Calls block: callers run them off the event loop.

#include <string>
#include <vector>

namespace impresion_nativa {

// The installed printers by name (UTF-8), in the order the system reports
// them. Raises std::runtime_error when the spooler cannot be asked.
std::vector<std::string> listarImpresoras();

// Sends `datos` unchanged to `impresora` as one raw job titled `trabajo`;
// answers whether the spooler accepted the whole job.
bool enviarCrudo(const std::string &impresora, const std::string &trabajo, const std::string &datos);

}  // namespace impresion_nativa
