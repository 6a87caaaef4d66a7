#pragma once
// The sample ticket of the golden receipt and the golden file format.
//
// Golden files hold receipt bytes as readable text: printable ASCII stands
// for itself, every other byte (and the backslash) is written \xHH. For
// reading, the file breaks its lines after each line feed, or after the
// style reset that follows it; those breaks are not bytes of the receipt.

#include "ventas/ReciboBoleto.h"

#include <QFile>
#include <QString>

#include <ostream>

#include "Apoyo.h"

namespace escpos_datos {

inline QString legible(const QByteArray &bytes) {
    static const QByteArray reinicio("\x1B\x45\x00\x1B\x2D\x00\x1D\x21\x00\x1D\x42\x00\x1B\x61\x00", 15);
    QString s;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        if (u >= 0x20 && u < 0x7F && u != '\\')
            s.append(QLatin1Char(bytes[i]));
        else
            s.append(QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper());
        if (u != 0x0A)
            continue;
        if (bytes.mid(i + 1, reinicio.size()) == reinicio) {
            s.append(legible(reinicio).trimmed());
            i += reinicio.size();
        }
        s.append(QLatin1Char('\n'));
    }
    return s;
}

inline QByteArray desdeLegible(const QString &texto) {
    QByteArray b;
    const QByteArray t = texto.toLatin1();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '\n' || t[i] == '\r')
            continue;
        if (t[i] == '\\' && i + 3 < t.size() && t[i + 1] == 'x') {
            b.append(static_cast<char>(t.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 3;
        } else {
            b.append(t[i]);
        }
    }
    return b;
}

inline QString rutaGolden(const QString &nombre) { return QStringLiteral(QUIMORA_DATOS_PRUEBA "/") + nombre; }

inline QByteArray leerGolden(const QString &nombre) {
    QFile f(rutaGolden(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return desdeLegible(QString::fromLatin1(f.readAll()));
}

struct BoletoMuestra {
    ContextoRecibo contexto;
    QString numero;
    QList<CartItem> lineas;
    servidor::Json respuesta;
};

// Two sets of draws (so the lines are grouped), an accented symbol, a prize
// from the table and one worked out per lempira.
inline BoletoMuestra boletoDeMuestra() {
    BoletoMuestra m;
    m.contexto.user.idusuario = 27;
    m.contexto.configuracionPremios = {{5, 350}, {10, 700}, {20, 1400}};
    m.contexto.configuracionCargada = true;
    m.numero = QStringLiteral("TKT-20250918-00060");
    const QString matutino = QStringLiteral("Matutino 11:00");
    const QString vespertino = QStringLiteral("Vespertino 15:00");
    m.lineas = {
        {15, QStringLiteral("Ratón"), 10, {1}, {matutino}},
        {7, QStringLiteral("Navaja"), 5, {1, 2}, {matutino, vespertino}},
        {3, QStringLiteral("Muerto"), 2.5, {1}, {matutino}},
    };
    m.respuesta = servidor::Json::parse(
        R"({"success": true, "numero_boleto": "TKT-20250918-00060", "fecha": "2025-09-18 10:42:07"})");
    return m;
}

}  // namespace escpos_datos
