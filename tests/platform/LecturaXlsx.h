/*
 * Turns workbook bytes into plain structs for test assertions. leer writes the bytes to a
 * temporary file, and parte pulls single XML members out of it with unzip -p. The members are
 * parsed in a fixed order: shared strings, then styles, then the sheet list, then each sheet. The
 * order matters because each cell resolves its text through the shared-string list and its style
 * through the cellXfs list built earlier. LibroLeido keeps its per-sheet cell and width maps at
 * the same index as the sheet name in hojas, and celda looks up one cell by its reference.
 */
#pragma once
// Reads back a workbook the program encoded: sheet names in order, each
// cell's kind (text or number), value and style (bold, colours, size,
// alignment), by unpacking the file with the system's unzip.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QFile>

namespace lectura_xlsx {

// The style as resolved for a cell: the font's properties, plus the fill colour and horizontal
// alignment of the cell's cellXfs entry.
struct EstiloLeido {
    bool negrita = false;
    QString colorLetra;  // "FFFFFFFF", empty when default
    QString relleno;     // "FF4CAF50", empty when none
    double tamano = 0;
    QString alineacion;
};

struct CeldaLeida {
    bool esTexto = false;
    QString texto;
    double numero = 0;
    EstiloLeido estilo;
};

struct LibroLeido {
    QStringList hojas;
    QList<QMap<QString, CeldaLeida>> celdas;  // per sheet, by reference ("A1")
    // Keys are 0-based column indexes, derived from each col element's 1-based min.
    QList<QMap<int, double>> anchos;          // per sheet, by column from 0
    bool valido = false;

    // Answers nullptr when the sheet has no such cell; hoja must be below hojas.size(), since
    // celdas[hoja] is not range-checked here.
    const CeldaLeida *celda(int hoja, const QString &ref) const {
        const auto it = celdas[hoja].find(ref);
        return it == celdas[hoja].end() ? nullptr : &*it;
    }
};

// Extracts one archive member to standard output; if the member is missing, unzip fails or the 10
// s wait ends, it answers whatever was read, possibly nothing, and the XML loops below then find
// no elements.
inline QByteArray parte(const QString &zip, const QString &nombre) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, nombre});
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

inline LibroLeido leer(const QByteArray &bytes) {
    LibroLeido libro;
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("l.xlsx"));
    QFile f(zip);
    // If the temporary file cannot be written, the empty book is answered with valido false.
    if (!f.open(QIODevice::WriteOnly))
        return libro;
    f.write(bytes);
    f.close();

    // compartidos is indexed by the order of si elements, which is what a cell of type s holds as
    // its value.
    QStringList compartidos;
    {
        QXmlStreamReader x(parte(zip, QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro) {
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                compartidos << actual;
                dentro = false;
            }
        }
    }
    QList<EstiloLeido> fuentes, xfs;
    QStringList rellenos;
    {
        QXmlStreamReader x(parte(zip, QStringLiteral("xl/styles.xml")));
        QString seccion;
        EstiloLeido fuente;
        QString relleno;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                // seccion records which list is being read; cellStyleXfs is tracked only so that
                // its xf elements are not taken as cellXfs entries.
                if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs") ||
                    n == QLatin1String("cellStyleXfs"))
                    seccion = n.toString();
                else if (seccion == QLatin1String("fonts") && n == QLatin1String("font"))
                    fuente = {};
                else if (seccion == QLatin1String("fonts") && n == QLatin1String("b"))
                    fuente.negrita = true;
                else if (seccion == QLatin1String("fonts") && n == QLatin1String("sz"))
                    fuente.tamano = x.attributes().value(QLatin1String("val")).toDouble();
                else if (seccion == QLatin1String("fonts") && n == QLatin1String("color"))
                    fuente.colorLetra = x.attributes().value(QLatin1String("rgb")).toString();
                else if (seccion == QLatin1String("fills") && n == QLatin1String("fill"))
                    relleno.clear();
                else if (seccion == QLatin1String("fills") && n == QLatin1String("fgColor"))
                    relleno = x.attributes().value(QLatin1String("rgb")).toString();
                else if (seccion == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                    // fontId and fillId index the lists built earlier in this same pass; an id
                    // past their end gives the default style or no fill, and a missing attribute
                    // reads as 0.
                    const int fi = x.attributes().value(QLatin1String("fontId")).toInt();
                    const int ri = x.attributes().value(QLatin1String("fillId")).toInt();
                    EstiloLeido e = fi < fuentes.size() ? fuentes[fi] : EstiloLeido{};
                    e.relleno = ri < rellenos.size() ? rellenos[ri] : QString();
                    xfs << e;
                } else if (seccion == QLatin1String("cellXfs") && n == QLatin1String("alignment") && !xfs.isEmpty())
                    xfs.last().alineacion = x.attributes().value(QLatin1String("horizontal")).toString();
            } else if (x.isEndElement()) {
                // font and fill end tags add the finished entry; any other end tag matching the
                // current section name closes that section.
                if (seccion == QLatin1String("fonts") && n == QLatin1String("font"))
                    fuentes << fuente;
                else if (seccion == QLatin1String("fills") && n == QLatin1String("fill"))
                    rellenos << relleno;
                else if (n == seccion)
                    seccion.clear();
            }
        }
    }
    {
        QXmlStreamReader x(parte(zip, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            // Sheet names are kept in workbook order; each sheet's file is then found by its
            // position, not by its name.
            if (x.isStartElement() && x.name() == QLatin1String("sheet"))
                libro.hojas << x.attributes().value(QLatin1String("name")).toString();
        }
    }
    for (int h = 0; h < libro.hojas.size(); ++h) {
        QMap<QString, CeldaLeida> celdas;
        QMap<int, double> anchos;
        // For example, the second name (h = 1) is read from xl/worksheets/sheet2.xml.
        QXmlStreamReader x(parte(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(h + 1)));
        QString ref, tipo;
        CeldaLeida c;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("col")) {
                const int desde = x.attributes().value(QLatin1String("min")).toInt();
                // Only min is used, so a col element that spans several columns records its width
                // for the first of them only; min 1 is stored under key 0.
                anchos[desde - 1] = x.attributes().value(QLatin1String("width")).toDouble();
            } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
                ref = x.attributes().value(QLatin1String("r")).toString();
                tipo = x.attributes().value(QLatin1String("t")).toString();
                c = {};
                // A cell without s reads 0 and takes the first cellXfs entry; an index past the
                // list leaves the default style.
                const int s = x.attributes().value(QLatin1String("s")).toInt();
                if (s < xfs.size())
                    c.estilo = xfs[s];
            } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                if (tipo == QLatin1String("s")) {
                    c.esTexto = true;
                    c.texto = compartidos.value(v.toInt());
                } else {
                    c.numero = v.toDouble();
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                // The cell is stored at its end tag, so a cell without v keeps its style, empty
                // text and number 0.
                celdas[ref] = c;
            }
        }
        libro.celdas << celdas;
        libro.anchos << anchos;
    }
    // The book counts as valid once at least one sheet name was found, even when the sheet files
    // themselves were unreadable.
    libro.valido = !libro.hojas.isEmpty();
    return libro;
}

}  // namespace lectura_xlsx
