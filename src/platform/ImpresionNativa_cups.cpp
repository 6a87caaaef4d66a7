/*
 * Lists and feeds CUPS print queues through the default scheduler connection. A raw job is
 * created, opened as one raw document, written and finished. The job is cancelled when its
 * document cannot start, or when writing fails but finishing succeeds.
 */
#include "platform/ImpresionNativa.h"

#include <cups/cups.h>

#include <stdexcept>

namespace impresion_nativa {

std::vector<std::string> listarImpresoras() {
    cups_dest_t *destinos = nullptr;
    const int cantidad = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    const ipp_status_t estado = cupsLastError();
    // No destination with an error status means the scheduler was not
    // reached; "not found" is the scheduler's answer for "no printers".
    if (cantidad == 0 && estado > IPP_STATUS_OK_EVENTS_COMPLETE && estado != IPP_STATUS_ERROR_NOT_FOUND)
        throw std::runtime_error(std::string("No se pudo consultar las impresoras: ") + cupsLastErrorString());
    std::vector<std::string> nombres;
    for (int i = 0; i < cantidad; ++i)
        if (!destinos[i].instance)  // instances are option sets of a listed queue
            nombres.emplace_back(destinos[i].name);
    cupsFreeDests(cantidad, destinos);
    return nombres;
}

bool enviarCrudo(const std::string &impresora, const std::string &trabajo, const std::string &datos) {
    const char *cola = impresora.c_str();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, cola, trabajo.c_str(), 0, nullptr);
    // cupsCreateJob answers 0 when the queue refuses the job, and then there is nothing to cancel.
    if (id == 0)
        return false;
    // The final 1 marks this document as the job's last, so finishing it closes the job.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, cola, id, trabajo.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, cola, id, 0);
        return false;
    }
    bool escrito = true;
    // Empty data writes nothing and finishes an empty document.
    if (!datos.empty())
        escrito = cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.data(), datos.size()) == HTTP_STATUS_CONTINUE;
    const bool cerrado = cupsFinishDocument(CUPS_HTTP_DEFAULT, cola) == IPP_STATUS_OK;
    // A job whose bytes did not all go out is cancelled, so a partial job does not stay queued.
    if (!escrito && cerrado)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, cola, id, 0);
    return escrito && cerrado;
}

}  // namespace impresion_nativa
