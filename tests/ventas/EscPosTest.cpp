// The receipt byte stream: each operation, each style, and a whole ticket
// of two copies against its reviewed golden file.
#include "EscPosDatos.h"

#include "ventas/GeneradorEscPos.h"
#include "ventas/ReciboBoleto.h"

#include <gtest/gtest.h>

namespace {

// ESC @, the printer initialise command. A fresh generator holds exactly these two bytes (see the
// first test), so each expectation below is inicio followed by what the operation appends.
const QByteArray inicio("\x1B\x40", 2);
// The 15-byte reset that ends every text line. It sets bold, underline, size, reverse and
// alignment back to zero, and it is the same byte run after which escpos_datos::legible breaks
// golden lines.
const QByteArray reinicio("\x1B\x45\x00\x1B\x2D\x00\x1D\x21\x00\x1D\x42\x00\x1B\x61\x00", 15);

// Expected command bytes written as hex text, e.g. hex("1b420107") gives the four bytes 1B 42 01
// 07.
QByteArray hex(const char *texto) { return QByteArray::fromHex(texto); }

// The style bytes that open a line: alignment, bold, no underline, size, reverse.
QByteArray apertura(int a, int b, int s, int r) {
    QByteArray x;
    // Each setting is a three-byte command whose last byte is the parameter, and underline always
    // gets 0. Example: apertura(1, 1, 0x10, 0) is 1B 61 01, 1B 45 01, 1B 2D 00, 1D 21 10, 1D 42
    // 00.
    for (int v : {0x1B, 0x61, a, 0x1B, 0x45, b, 0x1B, 0x2D, 0, 0x1D, 0x21, s, 0x1D, 0x42, r})
        x.append(static_cast<char>(v));
    return x;
}

TEST(GeneradorEscPos, CreationSendsOnlyTheInitialiseCommand) {
    EXPECT_EQ(GeneradorEscPos().bytes(), inicio);
}

TEST(GeneradorEscPos, EachStyleOpensItsLineWithItsBytesAndEveryLineEndsWithTheReset) {
    struct Caso {
        const char *nombre;
        EstiloRecibo estilo;
        QByteArray apertura;
    };
    const Caso casos[] = {
        {"predeterminado", estiloPredeterminado, apertura(0, 0, 0x00, 0)},
        {"titulo", estiloTitulo, apertura(1, 1, 0x10, 0)},
        {"negrita", estiloNegrita, apertura(1, 1, 0x00, 0)},
        {"centrado", estiloCentrado, apertura(1, 0, 0x00, 0)},
        {"copia", estiloCopia, apertura(1, 1, 0x00, 1)},
        {"monto", estiloMonto, apertura(1, 1, 0x30, 0)},
    };
    for (const auto &c : casos) {
        GeneradorEscPos g;
        g.texto(QStringLiteral("AB"), c.estilo);
        // A styled line is its opening, the text, CR LF and the reset, so no style carries over to
        // the next line.
        EXPECT_EQ(g.bytes(), inicio + c.apertura + "AB\r\n" + reinicio) << c.nombre;
    }
    GeneradorEscPos sinEstilo;
    sinEstilo.texto(QStringLiteral("AB"));
    EXPECT_EQ(sinEstilo.bytes(), inicio + apertura(0, 0, 0, 0) + "AB\r\n" + reinicio) << "sin estilo";
}

TEST(GeneradorEscPos, OperationsAppendTheirBytesInCallOrder) {
    struct Caso {
        const char *nombre;
        std::function<void(GeneradorEscPos &)> operar;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"separador", [](GeneradorEscPos &g) { g.separador(); },
         apertura(0, 0, 0, 0) + QByteArray(48, '-') + "\r\n" + reinicio},
        {"avance 3", [](GeneradorEscPos &g) { g.avance(3); }, "\n\n\n"},
        {"avance 0", [](GeneradorEscPos &g) { g.avance(0); }, ""},
        {"crudo", [](GeneradorEscPos &g) { g.crudo({0x1B, 0x61, 0x01, 0x00, 0xFF}); }, hex("1b610100ff")},
        {"pitido", [](GeneradorEscPos &g) { g.pitido(); }, hex("1b420107")},
        {"corte", [](GeneradorEscPos &g) { g.corte(); }, hex("1d56011d564101")},
        {"codigo QR", [](GeneradorEscPos &g) { g.codigoQr(QStringLiteral("AB")); },
         hex("1d286b0500315030") + "AB" + hex("1d286b0300314306") + hex("1d286b0300314501") +
             hex("1d286b0300315130")},
        {"en orden", [](GeneradorEscPos &g) { g.corte().pitido().avance(1); }, hex("1d56011d564101") + hex("1b420107") + "\n"},
    };
    for (const auto &c : casos) {
        GeneradorEscPos g;
        c.operar(g);
        // Compared as spaced hex so a failure prints readable bytes instead of raw control
        // characters.
        EXPECT_EQ(g.bytes().toHex(' '), (inicio + c.esperado).toHex(' ')) << c.nombre;
    }
}

TEST(GeneradorEscPos, QrStoreLengthCountsUtf8BytesPlusThreeInLowAndHighByte) {
    struct Caso {
        QString datos;
        QByteArray longitud;  // pL pH
    };
    // pL pH is the UTF-8 length plus 3, low byte first: 18 + 3 = 21 = 15 00; 253 + 3 = 256 = 00
    // 01; 300 + 3 = 303 = 0x12F = 2F 01.
    const Caso casos[] = {
        {QStringLiteral("TKT-20250918-00060"), hex("1500")},  // 18 characters
        {QString(), hex("0300")},
        {QStringLiteral("ñ"), hex("0500")},                  // two UTF-8 bytes
        {QString(253, QLatin1Char('x')), hex("0001")},       // 256 carries into the high byte
        {QString(300, QLatin1Char('x')), hex("2f01")},
    };
    for (const auto &c : casos) {
        GeneradorEscPos g;
        g.codigoQr(c.datos);
        // After skipping ESC @, the first 8 bytes are GS ( k, then pL pH, then 31 50 30; the data
        // follows unchanged.
        const QByteArray b = g.bytes().mid(inicio.size());
        EXPECT_EQ(b.left(8).toHex(), (hex("1d286b") + c.longitud + hex("315030")).toHex()) << c.datos.size();
        EXPECT_EQ(b.mid(8, c.datos.toUtf8().size()), c.datos.toUtf8());
    }
}

TEST(GeneradorEscPos, TextTravelsAsUtf8WithoutCharacterTable) {
    GeneradorEscPos g;
    g.texto(QStringLiteral("Año"));
    EXPECT_EQ(g.bytes().toHex(' '), (inicio + apertura(0, 0, 0, 0) + hex("41c3b16f") + "\r\n" + reinicio).toHex(' '));
    EXPECT_FALSE(g.bytes().contains(QByteArray("\x1B\x74", 2)));  // no ESC t
}

TEST(ReciboBoletoEscPos, TwoCopyTicketMatchesTheReviewedGoldenFile) {
    const auto golden = escpos_datos::leerGolden(QStringLiteral("boleto_dos_copias.escpos"));
    // leerGolden returns an empty array when the file cannot be opened, so this stops the test
    // instead of comparing against nothing.
    ASSERT_FALSE(golden.isEmpty());
    const auto caso = escpos_datos::boletoDeMuestra();
    const QByteArray impreso = reciboBoletoEscPos(caso.contexto, caso.numero, caso.lineas, caso.respuesta, 1, 2) +
                               reciboBoletoEscPos(caso.contexto, caso.numero, caso.lineas, caso.respuesta, 2, 2);
    // Compared through legible so a mismatch shows as readable lines split at each line feed.
    EXPECT_EQ(escpos_datos::legible(impreso), escpos_datos::legible(golden));
}

}  // namespace
