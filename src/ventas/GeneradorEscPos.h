#pragma once
// The ESC/POS byte stream of one printed receipt, and the six line styles
// every receipt of the program is written with.
//
// One generator per printed copy: create it, append in reading order, take
// the bytes once. Texts travel as UTF-8 without a character-table command.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

struct EstiloRecibo {
    enum class Alineacion : std::uint8_t { izquierda = 0, centro = 1 };
    // The GS ! byte: 0x10 doubles the width, 0x30 quadruples it; the height
    // stays normal in both.
    enum class Tamano : std::uint8_t { normal = 0x00, grande = 0x10, extraGrande = 0x30 };

    Alineacion alineacion = Alineacion::izquierda;
    bool negrita = false;
    Tamano tamano = Tamano::normal;
    bool inverso = false;
};

inline constexpr EstiloRecibo estiloPredeterminado{};
inline constexpr EstiloRecibo estiloTitulo{EstiloRecibo::Alineacion::centro, true, EstiloRecibo::Tamano::grande, false};
inline constexpr EstiloRecibo estiloNegrita{EstiloRecibo::Alineacion::centro, true, EstiloRecibo::Tamano::normal, false};
inline constexpr EstiloRecibo estiloCentrado{EstiloRecibo::Alineacion::centro, false, EstiloRecibo::Tamano::normal,
                                             false};
inline constexpr EstiloRecibo estiloCopia{EstiloRecibo::Alineacion::centro, true, EstiloRecibo::Tamano::normal, true};
inline constexpr EstiloRecibo estiloMonto{EstiloRecibo::Alineacion::centro, true, EstiloRecibo::Tamano::extraGrande,
                                          false};

class GeneradorEscPos {
public:
    // Starts the buffer with the printer's initialise command.
    GeneradorEscPos();

    // One line in the given style; the line ends by resetting every style
    // setting, so nothing carries over to the next line.
    GeneradorEscPos &texto(const QString &linea, const EstiloRecibo &estilo = estiloPredeterminado);
    // A line of 48 "-" in the default style.
    GeneradorEscPos &separador();
    // n line feeds.
    GeneradorEscPos &avance(int n = 1);
    // A QR code of `datos` (module size 6, error correction byte 01).
    GeneradorEscPos &codigoQr(const QString &datos);
    // Bytes appended unchanged.
    GeneradorEscPos &crudo(std::initializer_list<std::uint8_t> valores);
    GeneradorEscPos &pitido();
    GeneradorEscPos &corte();

    const QByteArray &bytes() const { return buffer_; }

    static constexpr int anchoLinea = 48;

private:
    void agregar(std::initializer_list<std::uint8_t> valores);
    QByteArray buffer_;
};
