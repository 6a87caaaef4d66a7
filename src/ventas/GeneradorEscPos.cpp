/*
 * Appends ESC/POS commands and UTF-8 text to one byte buffer; each public method adds one piece
 * and returns the generator, so calls chain in printing order.
 */
#include "ventas/GeneradorEscPos.h"

namespace {
constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t GS = 0x1D;
}  // namespace

GeneradorEscPos::GeneradorEscPos() { agregar({ESC, 0x40}); }

void GeneradorEscPos::agregar(std::initializer_list<std::uint8_t> valores) {
    for (std::uint8_t v : valores)
        buffer_.append(static_cast<char>(v));
}

GeneradorEscPos &GeneradorEscPos::texto(const QString &linea, const EstiloRecibo &estilo) {
    // Every style setting is written before the text, so a line never depends on what the previous
    // one left.
    agregar({ESC, 'a', static_cast<std::uint8_t>(estilo.alineacion)});
    agregar({ESC, 'E', static_cast<std::uint8_t>(estilo.negrita ? 1 : 0)});
    agregar({ESC, '-', 0});
    agregar({GS, '!', static_cast<std::uint8_t>(estilo.tamano)});
    agregar({GS, 'B', static_cast<std::uint8_t>(estilo.inverso ? 1 : 0)});
    buffer_.append(linea.toUtf8());
    agregar({0x0D, 0x0A});
    agregar({ESC, 'E', 0, ESC, '-', 0, GS, '!', 0, GS, 'B', 0, ESC, 'a', 0});
    return *this;
}

// Uses texto, so the separator gets the same setup, line end and reset as any other line.
GeneradorEscPos &GeneradorEscPos::separador() { return texto(QString(anchoLinea, QLatin1Char('-'))); }

GeneradorEscPos &GeneradorEscPos::avance(int n) {
    for (int i = 0; i < n; ++i)
        agregar({0x0A});
    return *this;
}

GeneradorEscPos &GeneradorEscPos::codigoQr(const QString &datos) {
    const QByteArray utf8 = datos.toUtf8();
    // The length counts the three bytes that follow it plus the data, written low byte first: 10
    // bytes of UTF-8 give 13, written as 13 then 0.
    const int largo = static_cast<int>(utf8.size()) + 3;
    agregar({GS, '(', 'k', static_cast<std::uint8_t>(largo & 0xFF), static_cast<std::uint8_t>((largo >> 8) & 0xFF), 0x31,
             0x50, 0x30});
    buffer_.append(utf8);
    agregar({GS, '(', 'k', 0x03, 0x00, 0x31, 0x43, 0x06});
    agregar({GS, '(', 'k', 0x03, 0x00, 0x31, 0x45, 0x01});
    agregar({GS, '(', 'k', 0x03, 0x00, 0x31, 0x51, 0x30});
    return *this;
}

GeneradorEscPos &GeneradorEscPos::crudo(std::initializer_list<std::uint8_t> valores) {
    agregar(valores);
    return *this;
}

GeneradorEscPos &GeneradorEscPos::pitido() {
    agregar({ESC, 'B', 0x01, 0x07});
    return *this;
}

GeneradorEscPos &GeneradorEscPos::corte() {
    agregar({GS, 'V', 0x01, GS, 'V', 0x41, 0x01});
    return *this;
}
