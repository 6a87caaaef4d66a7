/*
 * Keeps cells, column widths and shared styles in memory and encodes them to xlsx bytes with
 * libxlsxwriter. Styles are deduplicated into indices that the cells store. codificar turns each
 * index into a format in the same order, writes every sheet to a file in a temporary folder and
 * reads that file back. Any failure answers an empty array.
 */
#include "platform/LibroXlsx.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace xlsx {

// "#000000" gives 0xFF000000 because six digits get full alpha, which codificar treats as set and
// writes as black. Text that is not hex gives 0, which codificar treats as no colour.
quint32 colorArgb(const QString &texto) {
    QString h = texto.trimmed();
    if (h.startsWith(QLatin1Char('#')))
        h.remove(0, 1);
    bool ok = false;
    quint32 v = h.toUInt(&ok, 16);
    if (!ok)
        return 0;
    if (h.size() <= 6)
        v |= 0xFF000000u;
    return v;
}

void Hoja::texto(int fila, int columna, const QString &valor, int estilo) {
    // A later write to the same cell replaces its value and style.
    celdas_[{fila, columna}] = Celda{valor, estilo};
}

void Hoja::numero(int fila, int columna, double valor, int estilo) {
    celdas_[{fila, columna}] = Celda{valor, estilo};
}

void Hoja::anchoColumna(int columna, double caracteres) { anchos_[columna] = caracteres; }

Hoja &Libro::agregarHoja(const QString &nombre) { return hojas_.emplace_back(nombre); }

int Libro::estilo(const Estilo &e) {
    // Equal styles share one index, so the formats created in codificar follow this list's order.
    const auto i = estilos_.indexOf(e);
    if (i >= 0)
        return int(i);
    estilos_.append(e);
    return int(estilos_.size() - 1);
}

QByteArray Libro::codificar() const {
    QTemporaryDir carpeta;  // removed with everything in it when this ends
    if (!carpeta.isValid())
        return {};
    const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
    const QByteArray rutaLocal = QFile::encodeName(ruta);

    // workbook_new takes a file path, so it is given the temporary path in the local file-name
    // encoding.
    lxw_workbook *libro = workbook_new(rutaLocal.constData());
    if (!libro)
        return {};
    bool bien = true;
    std::vector<lxw_format *> formatos;
    for (const Estilo &e : estilos_) {
        lxw_format *f = workbook_add_format(libro);
        if (e.negrita)
            format_set_bold(f);
        // Colours pass as RGB; the alpha byte is dropped.
        if (e.colorLetra)
            format_set_font_color(f, e.colorLetra & 0xFFFFFFu);
        if (e.relleno) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, e.relleno & 0xFFFFFFu);
        }
        if (e.tamanoLetra > 0)
            format_set_font_size(f, e.tamanoLetra);
        if (e.alineacion == Alineacion::Izquierda)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (e.alineacion == Alineacion::Centro)
            format_set_align(f, LXW_ALIGN_CENTER);
        formatos.push_back(f);
    }
    const auto formato = [&](int id) -> lxw_format * {
        // An id outside the list, negative or too large, gets no format, and the cell keeps the
        // default style.
        return id >= 0 && id < int(formatos.size()) ? formatos[size_t(id)] : nullptr;
    };

    for (const Hoja &h : hojas_) {
        const QByteArray nombre = h.nombre().toUtf8();
        lxw_worksheet *hoja = workbook_add_worksheet(libro, nombre.constData());
        if (!hoja) {
            bien = false;
            break;
        }
        for (const auto &[columna, ancho] : h.anchos())
            worksheet_set_column(hoja, lxw_col_t(columna), lxw_col_t(columna), ancho, nullptr);
        for (const auto &[pos, celda] : h.celdas()) {
            const auto fila = lxw_row_t(pos.first);
            const auto col = lxw_col_t(pos.second);
            lxw_error r = LXW_NO_ERROR;
            if (const auto *t = std::get_if<QString>(&celda.valor)) {
                const QByteArray u = t->toUtf8();
                // Empty text is written as a blank, which keeps the cell's format.
                r = u.isEmpty() ? worksheet_write_blank(hoja, fila, col, formato(celda.estilo))
                                : worksheet_write_string(hoja, fila, col, u.constData(), formato(celda.estilo));
            } else {
                r = worksheet_write_number(hoja, fila, col, std::get<double>(celda.valor), formato(celda.estilo));
            }
            if (r != LXW_NO_ERROR)
                bien = false;
        }
    }
    // The workbook is closed even after a failure so that libxlsxwriter frees it; any failure then
    // answers empty.
    if (workbook_close(libro) != LXW_NO_ERROR || !bien)
        return {};
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return archivo.readAll();
}

}  // namespace xlsx
