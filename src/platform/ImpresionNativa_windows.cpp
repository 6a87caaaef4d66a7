/*
 * Lists and feeds Windows spooler printers through the wide-character API, converting names
 * between UTF-8 and UTF-16 at the edges. A raw job opens the printer, starts one document of type
 * RAW with one page, writes the bytes, and then ends the page and the document. The printer handle
 * is closed on every return through Manija.
 */
#include "platform/ImpresionNativa.h"

#include <windows.h>
#include <winspool.h>

#include <stdexcept>

namespace impresion_nativa {

namespace {

std::wstring ancho(const std::string &utf8) {
    if (utf8.empty())
        return {};
    // The first pass only measures; the explicit length means no terminator is counted or written.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring r(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
    return r;
}

std::string utf8(const wchar_t *texto) {
    if (!texto || !*texto)
        return {};
    // With length -1 the conversion reads up to the NUL and counts it in n.
    const int n = WideCharToMultiByte(CP_UTF8, 0, texto, -1, nullptr, 0, nullptr, nullptr);
    std::string r(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto, -1, r.data(), n, nullptr, nullptr);
    r.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));  // without the final NUL
    return r;
}

// Closes the printer handle on every way out.
struct Manija {
    HANDLE h = nullptr;
    ~Manija() {
        if (h)
            ClosePrinter(h);
    }
};

}  // namespace

std::vector<std::string> listarImpresoras() {
    const DWORD banderas = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD necesario = 0;
    DWORD cantidad = 0;
    // The first call only learns the buffer size; level 4 carries just names and attributes.
    EnumPrintersW(banderas, nullptr, 4, nullptr, 0, &necesario, &cantidad);
    // A needed size of 0 means there are no printers, answered as an empty list.
    if (necesario == 0)
        return {};
    std::vector<BYTE> memoria(necesario);
    if (!EnumPrintersW(banderas, nullptr, 4, memoria.data(), necesario, &necesario, &cantidad))
        throw std::runtime_error("No se pudo consultar las impresoras: error " + std::to_string(GetLastError()));
    // The buffer holds the structures followed by the strings they point to, so the names stay
    // valid while memoria lives.
    const auto *info = reinterpret_cast<const PRINTER_INFO_4W *>(memoria.data());
    std::vector<std::string> nombres;
    nombres.reserve(cantidad);
    for (DWORD i = 0; i < cantidad; ++i)
        nombres.push_back(utf8(info[i].pPrinterName));
    return nombres;
}

bool enviarCrudo(const std::string &impresora, const std::string &trabajo, const std::string &datos) {
    std::wstring nombre = ancho(impresora);
    std::wstring titulo = ancho(trabajo);
    std::wstring tipo = L"RAW";
    Manija manija;
    if (!OpenPrinterW(nombre.data(), &manija.h, nullptr))
        return false;
    DOC_INFO_1W documento{};
    documento.pDocName = titulo.data();
    documento.pOutputFile = nullptr;
    documento.pDatatype = tipo.data();
    if (StartDocPrinterW(manija.h, 1, reinterpret_cast<LPBYTE>(&documento)) == 0)
        return false;
    bool ok = StartPagePrinter(manija.h) != FALSE;
    DWORD escritos = 0;
    if (ok && !datos.empty()) {
        // A short write counts as failure: 100 bytes with 60 written answers false.
        ok = WritePrinter(manija.h, const_cast<char *>(datos.data()), static_cast<DWORD>(datos.size()), &escritos) !=
                 FALSE &&
             escritos == datos.size();
    }
    if (ok)
        ok = EndPagePrinter(manija.h) != FALSE;
    // The document is ended even after a failed page or write, so the started job is closed.
    const bool cerrado = EndDocPrinter(manija.h) != FALSE;
    return ok && cerrado;
}

}  // namespace impresion_nativa
