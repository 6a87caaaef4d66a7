#pragma once
// Printable documents as PDF bytes: a page format and one column of
// elements (texts, rows, boxes, rules, spaces, Code 128 barcodes), all
// measured in points (1/72 inch). Documents are laid out once and come out
// as the bytes that the print service, a file or a link takes.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace pdf {

// One page format. A page whose height is 0 grows with its content.
struct Pagina {
    double ancho = 0;
    double alto = 0;
    QMarginsF margenes;

    bool altoVariable() const { return alto <= 0; }
};

// Receipt roll 80 mm wide (226.77 pt), 8 pt margins, height of its content.
Pagina paginaRollo80();
// Receipt roll 72 mm wide (204.09 pt), 4 pt margins, height of its content.
Pagina paginaRollo72();
// 80 x 150 mm (226.77 x 425.20 pt), 8 pt margins.
Pagina paginaCierre80x150();
// Letter, 612 x 792 pt, one-inch margins.
Pagina paginaCarta();

enum class Alineacion { izquierda, centro, derecha };

struct EstiloTexto {
    double tamano = 10;
    bool negrita = false;
    QColor color = QColor(Qt::black);
};

// The frame of a box: border, fill, rounded corners and inner margins.
struct Marco {
    double borde = 0;                    // border width; 0: none
    QColor colorBorde = QColor(Qt::black);
    std::optional<QColor> relleno;
    double radio = 0;
    double margenH = 0;                  // inner margin left and right
    double margenV = 0;                  // inner margin top and bottom
    bool anchoCompleto = false;          // takes the whole width given to it
};

class Nodo;
struct Celda;

// One element of a document. Cheap to copy; never changes once made.
//
// Widths: an element has a natural width (a text's longest line, a box's
// content plus its frame); rules, barcodes, full-width boxes and rows with
// shared cells take all the width they are given. A column places each
// child by the child's own alignment, else by the column's.
class Elemento {
public:
    // A text; "\n" breaks lines and a text wider than its room wraps.
    static Elemento texto(const QString &texto, const EstiloTexto &estilo = {});
    static Elemento espacio(double alto);
    // A horizontal rule across the width, in the middle of `alto` (0: its
    // own thickness).
    static Elemento regla(double grosor = 1, const QColor &color = QColor(Qt::black), double alto = 0);
    static Elemento columna(const QList<Elemento> &hijos, Alineacion alineacion = Alineacion::centro);
    // Cells side by side, centred on the row's height.
    static Elemento fila(const QList<Celda> &celdas);
    // The content takes the box's whole inner width.
    static Elemento caja(const Elemento &contenido, const Marco &marco);
    // A Code 128 barcode of `datos` across the width, without text under it.
    // Raises when the data cannot be encoded.
    static Elemento codigoBarras128(const QString &datos, double alto);
    // A table across the width: `filas` of texts, the first `encabezado` of
    // them a header that a continued table repeats on every page. Lines of
    // `borde` points frame the table and part all rows and columns; every
    // cell keeps `margen` points around its text, which sits at its top left.
    // Each column's share of the width follows the natural width of its
    // widest cell, margins included.
    static Elemento tabla(const QList<QList<Elemento>> &filas, double borde, double margen, int encabezado = 1);

    // The same element placed at the given side of its column or cell.
    Elemento alineado(Alineacion alineacion) const;

    const Nodo &nodo() const { return *nodo_; }
    std::optional<Alineacion> alineacion() const { return alineacion_; }

private:
    friend class Nodo;
    explicit Elemento(std::shared_ptr<const Nodo> nodo) : nodo_(std::move(nodo)) {}
    std::shared_ptr<const Nodo> nodo_;
    std::optional<Alineacion> alineacion_;
};

// A cell of a row: a fixed width, a share of what the fixed and natural
// cells leave, or the natural width of its element.
struct Celda {
    enum class Ancho { fijo, parte, natural };

    Elemento elemento;
    Ancho ancho = Ancho::parte;
    double valor = 1;

    static Celda fija(double puntos, const Elemento &e) { return {e, Ancho::fijo, puntos}; }
    static Celda parte(const Elemento &e, double partes = 1) { return {e, Ancho::parte, partes}; }
    static Celda natural(const Elemento &e) { return {e, Ancho::natural, 0}; }
};

// The family the documents are written in (Roboto, carried by the program).
QString familiaPredeterminada();

// One page of the format holding `contenido` at the full width of its text
// area; a content taller than a fixed page is cut at its foot. The document
// carries no title, author or subject. Raises when the PDF cannot be made.
QByteArray generarPdf(const Pagina &pagina, const Elemento &contenido, const QString &familia = {});

// As many pages of the format as the content needs: the content is cut
// between the children of its columns and between the rows of its tables
// (whose header rows start every continued page). An element that cannot be
// cut and is taller than a page is cut at the page's foot. A page with
// variable height gives one page, as generarPdf does.
QByteArray generarPaginas(const Pagina &pagina, const Elemento &contenido, const QString &familia = {});

// The natural size of `contenido` laid out at `ancho` points.
QSizeF medir(const Elemento &contenido, double ancho, const QString &familia = {});

}  // namespace pdf
