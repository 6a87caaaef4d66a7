/*
 * Lays out documents made of Elemento trees and renders them to PDF bytes. Each Nodo subclass
 * reports a natural width, its height at a given width and how it paints into a rectangle; columns
 * and tables can also be cut at a height. A Medidor measures fonts against a QPdfWriter at 72 dpi,
 * so every unit is a point and measuring matches drawing. generarPdf draws one page, grown to fit
 * when its height is variable. generarPaginas repeatedly cuts the content at the printable height
 * and carries the rest to new pages, and tables repeat their header rows on each page.
 */
#include "platform/DocumentoPdf.h"

#include "platform/Falla.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace pdf {

namespace {

// 72 points per inch over 25.4 mm per inch: an 80 mm roll is about 226.8 points wide.
constexpr double puntosPorMilimetro = 72.0 / 25.4;
// Marks nodes that fill any width they are given; anchoEn's min turns it into the width of the
// room.
constexpr double infinito = std::numeric_limits<double>::infinity();

// Lays out against the PDF device, so what is measured is what is drawn.
struct Medidor {
    // The device the fonts are measured against; the same writer is painted on later.
    const QPaintDevice *dispositivo;
    QString familia;

    QFont fuente(const EstiloTexto &e) const {
        QFont f(familia);
        f.setPointSizeF(e.tamano);
        f.setBold(e.negrita);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(true);
        return f;
    }
    // Metrics are asked for again and again while a document is laid out;
    // each style's are made once.
    const QFontMetricsF &metricas(const EstiloTexto &e) const {
        // The key is size and boldness only, since colour does not change metrics; the family is
        // not in the key, because each Medidor has a single family.
        const std::pair<double, bool> clave{e.tamano, e.negrita};
        auto it = cache.find(clave);
        if (it == cache.end())
            it = cache.emplace(clave, QFontMetricsF(fuente(e), const_cast<QPaintDevice *>(dispositivo))).first;
        return it->second;
    }
    // Mutable so that the const metricas can fill it. A std::map keeps existing entries in place,
    // so returned references stay valid after later insertions.
    mutable std::map<std::pair<double, bool>, QFontMetricsF> cache;
};

Qt::Alignment comoQt(Alineacion a) {
    switch (a) {
    case Alineacion::izquierda:
        return Qt::AlignLeft;
    case Alineacion::centro:
        return Qt::AlignHCenter;
    case Alineacion::derecha:
        return Qt::AlignRight;
    }
    // Reached only for values outside the enumeration.
    return Qt::AlignLeft;
}

// Where a child of width `w` sits in a room of width `total`.
double desplazamiento(Alineacion a, double total, double w) {
    // A centred child of width 150 in a room of 200 sits at 25; because anchoEn caps w, the offset
    // is not negative.
    switch (a) {
    case Alineacion::izquierda:
        return 0;
    case Alineacion::centro:
        return (total - w) / 2;
    case Alineacion::derecha:
        return total - w;
    }
    return 0;
}

}  // namespace

class Nodo {
public:
    virtual ~Nodo() = default;
    // Infinite for elements that take all the width they are given.
    virtual double anchoNatural(const Medidor &m) const = 0;
    virtual double alto(const Medidor &m, double ancho) const = 0;
    // `alineacion` is where the element sits in its parent; a text aligns
    // its own lines the same way.
    virtual void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion alineacion) const = 0;

    // Splits the element, laid out at `ancho`, into a first part at most
    // `disponible` tall and the rest. None when it cannot be cut there.
    // With `forzar` (the top of a fresh page) the first part must not be
    // empty, even if it ends up taller than `disponible`.
    using Corte = std::pair<Elemento, Elemento>;
    // Leaves cannot be split, so a column holding one either moves it whole or, when forced, keeps
    // it whole.
    virtual std::optional<Corte> cortar(const Medidor &, double, double, bool) const { return std::nullopt; }

protected:
    // Lets subclasses build an Elemento from a new node; NodoTabla uses it for the parts of a cut
    // table.
    static Elemento envolver(std::shared_ptr<const Nodo> nodo) { return Elemento(std::move(nodo)); }
};

namespace {

// The width an element takes in a room of `ancho`.
double anchoEn(const Elemento &e, const Medidor &m, double ancho) {
    // A text 120 wide in a room of 200 takes 120, while a rule (infinite) takes all 200.
    return std::min(e.nodo().anchoNatural(m), ancho);
}

class NodoTexto : public Nodo {
public:
    NodoTexto(QString t, EstiloTexto e) : texto_(std::move(t)), estilo_(std::move(e)) {}

    // The widest explicit line, measured without wrapping: "ab\nabcd" measures "abcd".
    double anchoNatural(const Medidor &m) const override {
        const QFontMetricsF &fm = m.metricas(estilo_);
        double w = 0;
        for (const QString &linea : texto_.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(linea));
        return w;
    }
    double alto(const Medidor &m, double ancho) const override {
        const QFontMetricsF &fm = m.metricas(estilo_);
        // A very tall bounding box keeps the height from being clipped; left alignment is used
        // because alignment does not change the height.
        return fm.boundingRect(QRectF(0, 0, ancho, 1e6), banderas(m, ancho, Alineacion::izquierda), texto_).height();
    }
    void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion a) const override {
        p.setFont(m.fuente(estilo_));
        p.setPen(estilo_.color);
        // Uses the same wrap decision as alto, so the painted lines match the measured height.
        p.drawText(r, banderas(m, r.width(), a), texto_);
    }

private:
    // Wrapping only when the text does not fit: a line measured to fit must
    // never wrap on a rounding difference.
    int banderas(const Medidor &m, double ancho, Alineacion a) const {
        int f = static_cast<int>(comoQt(a) | Qt::AlignTop);
        // The 0.01 tolerance: a text with a natural width of 100.004 in a room of 100 stays on one
        // line, because 100.01 is not below 100.004.
        if (ancho + 0.01 < anchoNatural(m))
            f |= Qt::TextWordWrap;
        return f;
    }
    QString texto_;
    EstiloTexto estilo_;
};

class NodoEspacio : public Nodo {
public:
    explicit NodoEspacio(double a) : alto_(a) {}
    // Zero natural width, so a space never widens the column that holds it.
    double anchoNatural(const Medidor &) const override { return 0; }
    double alto(const Medidor &, double) const override { return alto_; }
    void pintar(QPainter &, const Medidor &, const QRectF &, Alineacion) const override {}

private:
    double alto_;
};

class NodoRegla : public Nodo {
public:
    // A height of 0 or less falls back to the thickness. With thickness 1 and height 6, the line
    // is drawn (6-1)/2 = 2.5 below the top.
    NodoRegla(double g, QColor c, double a) : grosor_(g), color_(std::move(c)), alto_(a > 0 ? a : g) {}
    double anchoNatural(const Medidor &) const override { return infinito; }
    double alto(const Medidor &, double) const override { return alto_; }
    void pintar(QPainter &p, const Medidor &, const QRectF &r, Alineacion) const override {
        const double y = r.top() + (alto_ - grosor_) / 2;
        p.fillRect(QRectF(r.left(), y, r.width(), grosor_), color_);
    }

private:
    double grosor_;
    QColor color_;
    double alto_;
};

class NodoColumna : public Nodo {
public:
    NodoColumna(QList<Elemento> h, Alineacion a) : hijos_(std::move(h)), alineacion_(a) {}

    // The widest child; an infinite child makes the whole column infinite.
    double anchoNatural(const Medidor &m) const override {
        double w = 0;
        for (const auto &h : hijos_)
            w = std::max(w, h.nodo().anchoNatural(m));
        return w;
    }
    double alto(const Medidor &m, double ancho) const override {
        double total = 0;
        // Each child is measured at its own capped width, just as pintar lays it out.
        for (const auto &h : hijos_)
            total += h.nodo().alto(m, anchoEn(h, m, ancho));
        return total;
    }
    void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion) const override {
        double y = r.top();
        for (const auto &h : hijos_) {
            const double w = anchoEn(h, m, r.width());
            const double a = h.nodo().alto(m, w);
            // A child's own alignment overrides the column's.
            const Alineacion al = h.alineacion().value_or(alineacion_);
            h.nodo().pintar(p, m, QRectF(r.left() + desplazamiento(al, r.width(), w), y, w, a), al);
            y += a;
        }
    }
    // Finds the first child that overflows and returns none if every child fits. With 100
    // available and children 40, 50 and 30 tall, the third starts at 90: it is split into the 10
    // left if it can be; otherwise it moves whole to the rest, and the first part holds the first
    // two. Only when forced and that child is the first is it kept whole, so a fresh page is never
    // empty. Both parts keep the column's alignment and the split child's own.
    std::optional<Corte> cortar(const Medidor &m, double ancho, double disponible, bool forzar) const override {
        double y = 0;
        qsizetype i = 0;
        for (; i < hijos_.size(); ++i) {
            const double a = hijos_[i].nodo().alto(m, anchoEn(hijos_[i], m, ancho));
            if (y + a > disponible)
                break;
            y += a;
        }
        if (i == hijos_.size())
            return std::nullopt;
        QList<Elemento> cabe = hijos_.mid(0, i);
        QList<Elemento> resto = hijos_.mid(i + 1);
        const Elemento &h = hijos_[i];
        const bool obligado = forzar && i == 0;
        if (auto parte = h.nodo().cortar(m, anchoEn(h, m, ancho), disponible - y, obligado)) {
            const auto al = h.alineacion();
            cabe.append(al ? parte->first.alineado(*al) : parte->first);
            resto.prepend(al ? parte->second.alineado(*al) : parte->second);
        } else if (obligado) {
            cabe.append(h);
        } else {
            resto.prepend(h);
        }
        // Nothing fits and nothing could be split, so the caller must move the whole column on.
        if (cabe.isEmpty())
            return std::nullopt;
        return Corte(Elemento::columna(cabe, alineacion_), Elemento::columna(resto, alineacion_));
    }

private:
    QList<Elemento> hijos_;
    Alineacion alineacion_;
};

class NodoFila : public Nodo {
public:
    explicit NodoFila(QList<Celda> c) : celdas_(std::move(c)) {}

    // Any share cell makes the row take all the width; otherwise fixed widths plus the cells'
    // natural widths are summed.
    double anchoNatural(const Medidor &m) const override {
        double w = 0;
        for (const auto &c : celdas_) {
            switch (c.ancho) {
            case Celda::Ancho::parte:
                return infinito;
            case Celda::Ancho::fijo:
                w += c.valor;
                break;
            case Celda::Ancho::natural:
                w += c.elemento.nodo().anchoNatural(m);
                break;
            }
        }
        return w;
    }
    // A row is as tall as its tallest cell.
    double alto(const Medidor &m, double ancho) const override {
        const QList<double> anchos = repartir(m, ancho);
        double a = 0;
        for (int i = 0; i < celdas_.size(); ++i)
            a = std::max(a, celdas_[i].elemento.nodo().alto(m, anchoEn(celdas_[i].elemento, m, anchos[i])));
        return a;
    }
    void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion) const override {
        const QList<double> anchos = repartir(m, r.width());
        double x = r.left();
        for (int i = 0; i < celdas_.size(); ++i) {
            const Elemento &e = celdas_[i].elemento;
            const double w = anchoEn(e, m, anchos[i]);
            const double a = e.nodo().alto(m, w);
            const Alineacion al = e.alineacion().value_or(Alineacion::izquierda);
            // Each cell is centred vertically within the row's rectangle.
            const double y = r.top() + (r.height() - a) / 2;
            e.nodo().pintar(p, m, QRectF(x + desplazamiento(al, anchos[i], w), y, w, a), al);
            // x advances by the cell's allotted width, not its drawn width, so the cells stay in
            // their slots.
            x += anchos[i];
        }
    }

private:
    // Fixed cells first, natural ones next, shares split what is left.
    QList<double> repartir(const Medidor &m, double ancho) const {
        QList<double> anchos(celdas_.size(), 0.0);
        double usado = 0;
        double partes = 0;
        for (int i = 0; i < celdas_.size(); ++i) {
            const Celda &c = celdas_[i];
            if (c.ancho == Celda::Ancho::fijo)
                anchos[i] = c.valor;
            else if (c.ancho == Celda::Ancho::natural)
                anchos[i] = std::min(c.elemento.nodo().anchoNatural(m), std::max(0.0, ancho - usado));
            else
                partes += c.valor;
            usado += anchos[i];
        }
        const double resto = std::max(0.0, ancho - usado);
        for (int i = 0; i < celdas_.size(); ++i)
            if (celdas_[i].ancho == Celda::Ancho::parte && partes > 0)
                anchos[i] = resto * celdas_[i].valor / partes;
        return anchos;
    }
    QList<Celda> celdas_;
};

class NodoCaja : public Nodo {
public:
    NodoCaja(Elemento c, Marco m) : contenido_(std::move(c)), marco_(std::move(m)) {}

    double anchoNatural(const Medidor &m) const override {
        if (marco_.anchoCompleto)
            return infinito;
        // Adds margin and border on both sides: a margin of 6 and a border of 1 add 14.
        return contenido_.nodo().anchoNatural(m) + 2 * (marco_.margenH + marco_.borde);
    }
    double alto(const Medidor &m, double ancho) const override {
        return contenido_.nodo().alto(m, interior(ancho)) + 2 * (marco_.margenV + marco_.borde);
    }
    void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion) const override {
        // The border lies inside the box's own rectangle.
        const double b = marco_.borde;
        // A stroke is centred on its path, so the shape is inset by half the border to keep it
        // within r: a border of 2 insets 1.
        const QRectF trazo = r.adjusted(b / 2, b / 2, -b / 2, -b / 2);
        QPainterPath forma;
        forma.addRoundedRect(trazo, marco_.radio, marco_.radio);
        if (marco_.relleno)
            p.fillPath(forma, *marco_.relleno);
        if (b > 0) {
            QPen lapiz(marco_.colorBorde, b);
            lapiz.setJoinStyle(Qt::MiterJoin);
            p.strokePath(forma, lapiz);
        }
        const double dx = marco_.margenH + b;
        const double dy = marco_.margenV + b;
        const QRectF dentro = r.adjusted(dx, dy, -dx, -dy);
        // The content is centred in the box unless it carries its own alignment.
        const Alineacion al = contenido_.alineacion().value_or(Alineacion::centro);
        contenido_.nodo().pintar(p, m, dentro, al);
    }

private:
    // Clamped at 0 for boxes narrower than their margins and border.
    double interior(double ancho) const { return std::max(0.0, ancho - 2 * (marco_.margenH + marco_.borde)); }
    Elemento contenido_;
    Marco marco_;
};

class NodoCodigoBarras : public Nodo {
public:
    // Encodes the data as Code 128 through zint, with no human-readable text, into vector
    // rectangles measured in modules. A failure to create or encode throws a Falla; the symbol is
    // freed before throwing.
    NodoCodigoBarras(const QString &datos, double alto) : alto_(alto) {
        zint_symbol *s = ZBarcode_Create();
        if (!s)
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo crear el código de barras"));
        s->symbology = BARCODE_CODE128;
        s->show_hrt = 0;
        s->input_mode = UNICODE_MODE;
        const QByteArray utf8 = datos.toUtf8();
        const int r = ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                        static_cast<int>(utf8.size()), 0);
        // zint's return codes below ZINT_ERROR are warnings and still produce a symbol.
        if (r >= ZINT_ERROR || !s->vector) {
            // The error text is copied before the symbol holding it is deleted.
            const QString error = QString::fromUtf8(s->errtxt);
            ZBarcode_Delete(s);
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo crear el código de barras: ") + error);
        }
        anchoModulos_ = s->vector->width;
        for (const zint_vector_rect *b = s->vector->rectangles; b; b = b->next)
            barras_.append({b->x, b->width});
        ZBarcode_Delete(s);
    }
    double anchoNatural(const Medidor &) const override { return infinito; }
    double alto(const Medidor &, double) const override { return alto_; }
    void pintar(QPainter &p, const Medidor &, const QRectF &r, Alineacion) const override {
        if (anchoModulos_ <= 0)
            return;
        // Stretches the bars to the given width: 100 modules in 200 points gives 2 points per
        // module. The bars use alto_, not the rectangle's height.
        const double escala = r.width() / anchoModulos_;
        for (const auto &[x, w] : barras_)
            p.fillRect(QRectF(r.left() + x * escala, r.top(), w * escala, alto_), Qt::black);
    }

private:
    double alto_;
    double anchoModulos_ = 0;
    QList<std::pair<double, double>> barras_;  // x and width, in modules
};

// Shared by every part of a table, so the parts agree on column widths and row heights.
struct DatosTabla {
    QList<QList<Elemento>> filas;
    double borde = 1;
    double margen = 0;
    // encabezado is the number of leading rows repeated at the top of each part; columnas is the
    // length of the longest row.
    int encabezado = 0;
    int columnas = 0;
    // The column widths for the last width asked: every part of a continued
    // table measures all of its rows, so the columns line up page after page.
    mutable double anchoCalculado = -1;
    mutable QList<double> anchos;
    // Each row's height at those widths, and their running sums.
    mutable QList<double> altos;
    mutable QList<double> sumas;  // sumas[i]: rows 0..i-1
};

class NodoTabla : public Nodo {
public:
    // A part shows rows [desde, hasta) beneath the header rows.
    NodoTabla(std::shared_ptr<const DatosTabla> d, int desde, int hasta) : d_(std::move(d)), desde_(desde), hasta_(hasta) {}

    double anchoNatural(const Medidor &) const override { return infinito; }
    double alto(const Medidor &m, double ancho) const override {
        anchos(m, ancho);
        const auto &s = d_->sumas;
        // One border (half at the top, half at the bottom), then the header rows, then this part's
        // rows. With sums 0, 20, 30, 45, one header row and rows 1 to 3, that is borde + 20 + 25.
        return d_->borde + s[d_->encabezado] + s[hasta_] - s[desde_];
    }
    void pintar(QPainter &p, const Medidor &m, const QRectF &r, Alineacion) const override {
        const QList<double> &w = anchos(m, r.width());
        const double b = d_->borde;
        QPen lapiz(Qt::black, b);
        lapiz.setCapStyle(Qt::SquareCap);
        // Lines are offset by half the border, so the pen stays inside the rectangle.
        double y = r.top() + b / 2;
        const double izquierda = r.left() + b / 2;
        const double derecha = r.right() - b / 2;
        QList<double> yLineas{y};
        for (int f : filas()) {
            const double a = d_->altos[f];
            double x = izquierda;
            for (int c = 0; c < d_->columnas; ++c) {
                // A row shorter than the table leaves its last cells empty; the grid is still
                // drawn there.
                if (c < d_->filas[f].size()) {
                    const Elemento &e = d_->filas[f][c];
                    const double dentro = std::max(0.0, w[c] - 2 * d_->margen);
                    const double ew = anchoEn(e, m, dentro);
                    // Cells are painted at their top-left corner inside the margin and aligned
                    // left, whatever their own alignment.
                    e.nodo().pintar(p, m, QRectF(x + d_->margen, y + d_->margen, ew, e.nodo().alto(m, ew)),
                                    Alineacion::izquierda);
                }
                x += w[c];
            }
            y += a;
            yLineas.append(y);
        }
        if (b <= 0)
            return;
        p.setPen(lapiz);
        for (double yl : yLineas)
            p.drawLine(QPointF(izquierda, yl), QPointF(derecha, yl));
        double x = izquierda;
        // columnas + 1 vertical lines, covering the outer edges.
        for (int c = 0; c <= d_->columnas; ++c) {
            p.drawLine(QPointF(x, yLineas.first()), QPointF(x, yLineas.last()));
            if (c < d_->columnas)
                x += w[c];
        }
    }
    // Adds body rows while they fit under the header. With 100 available, a border of 1, a 20 tall
    // header and 30 tall rows, y goes 21, 51, 81, and the next row would reach 111, so two rows go
    // first. When forced, one row is taken even if it does not fit. If no row is taken, or all of
    // them are, there is no cut.
    std::optional<Corte> cortar(const Medidor &m, double ancho, double disponible, bool forzar) const override {
        anchos(m, ancho);
        double y = d_->borde + d_->sumas[d_->encabezado];
        int hasta = desde_;
        while (hasta < hasta_ && y + d_->altos[hasta] <= disponible)
            y += d_->altos[hasta++];
        if (hasta == desde_ && forzar && hasta < hasta_)
            ++hasta;
        if (hasta == desde_ || hasta == hasta_)
            return std::nullopt;
        return Corte(envolver(std::make_shared<NodoTabla>(d_, desde_, hasta)),
                     envolver(std::make_shared<NodoTabla>(d_, hasta, hasta_)));
    }

private:
    // The header rows, then this part's own rows.
    QList<int> filas() const {
        QList<int> out;
        for (int f = 0; f < d_->encabezado; ++f)
            out.append(f);
        for (int f = desde_; f < hasta_; ++f)
            out.append(f);
        return out;
    }
    const QList<double> &anchos(const Medidor &m, double ancho) const {
        // Cached by exact width; any other width recomputes the columns and every row's height.
        if (d_->anchoCalculado == ancho)
            return d_->anchos;
        QList<double> natural(d_->columnas, 0.0);
        for (const auto &fila : d_->filas)
            for (int c = 0; c < fila.size(); ++c)
                natural[c] = std::max(natural[c], fila[c].nodo().anchoNatural(m) + 2 * d_->margen);
        double suma = 0;
        for (double n : natural)
            suma += n;
        // One border width is left out, half on each side.
        const double util = std::max(0.0, ancho - d_->borde);
        d_->anchos = QList<double>(d_->columnas, d_->columnas ? util / d_->columnas : 0.0);
        if (suma > 0)
            for (int c = 0; c < d_->columnas; ++c)
                d_->anchos[c] = util * natural[c] / suma;
        d_->anchoCalculado = ancho;
        d_->altos.clear();
        d_->sumas = {0.0};
        for (int f = 0; f < d_->filas.size(); ++f) {
            d_->altos.append(altoFila(m, d_->anchos, f));
            d_->sumas.append(d_->sumas.back() + d_->altos.back());
        }
        return d_->anchos;
    }
    double altoFila(const Medidor &m, const QList<double> &w, int f) const {
        double a = 0;
        const auto &fila = d_->filas[f];
        for (int c = 0; c < fila.size(); ++c) {
            const double dentro = std::max(0.0, w[c] - 2 * d_->margen);
            a = std::max(a, fila[c].nodo().alto(m, anchoEn(fila[c], m, dentro)));
        }
        // A row is its tallest cell plus the top and bottom margins.
        return a + 2 * d_->margen;
    }

    std::shared_ptr<const DatosTabla> d_;
    int desde_;
    int hasta_;
};

// A device to measure on before the real document exists.
struct Lienzo {
    // Declared before escritor, so it exists when the writer is built on it and outlives the
    // writer.
    QBuffer buffer;
    QPdfWriter escritor;
    Lienzo() : escritor(&buffer) {
        buffer.open(QIODevice::WriteOnly);
        // At 72 dpi one device unit is one point, the unit every Nodo works in.
        escritor.setResolution(72);
        escritor.setTitle(QString());
        escritor.setCreator(QString());
    }
};

// Sets the page size (in points) on the writer and starts painting on it.
void empezar(Lienzo &lienzo, QPainter &p, double ancho, double alto) {
    // Points are converted to millimetres; ExactMatch keeps the custom size instead of letting it
    // snap to a standard one.
    const QPageSize tamano(QSizeF(ancho / puntosPorMilimetro, alto / puntosPorMilimetro), QPageSize::Millimeter,
                           QString(), QPageSize::ExactMatch);
    lienzo.escritor.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF()));
    if (!p.begin(&lienzo.escritor))
        throw servidor::Falla::mensaje(QStringLiteral("No se pudo generar el documento PDF"));
    p.setRenderHint(QPainter::Antialiasing);
}

}  // namespace

// Roll pages pass 0 as the height.
Pagina paginaRollo80() {
    return {80 * puntosPorMilimetro, 0, QMarginsF(8, 8, 8, 8)};
}
Pagina paginaRollo72() {
    return {72 * puntosPorMilimetro, 0, QMarginsF(4, 4, 4, 4)};
}
Pagina paginaCierre80x150() {
    return {80 * puntosPorMilimetro, 150 * puntosPorMilimetro, QMarginsF(8, 8, 8, 8)};
}
// Letter size in points, 8.5 by 11 inches, with one-inch margins.
Pagina paginaCarta() { return {612, 792, QMarginsF(72, 72, 72, 72)}; }

Elemento Elemento::texto(const QString &texto, const EstiloTexto &estilo) {
    return Elemento(std::make_shared<NodoTexto>(texto, estilo));
}
Elemento Elemento::espacio(double alto) { return Elemento(std::make_shared<NodoEspacio>(alto)); }
Elemento Elemento::regla(double grosor, const QColor &color, double alto) {
    return Elemento(std::make_shared<NodoRegla>(grosor, color, alto));
}
Elemento Elemento::columna(const QList<Elemento> &hijos, Alineacion alineacion) {
    return Elemento(std::make_shared<NodoColumna>(hijos, alineacion));
}
Elemento Elemento::fila(const QList<Celda> &celdas) { return Elemento(std::make_shared<NodoFila>(celdas)); }
Elemento Elemento::caja(const Elemento &contenido, const Marco &marco) {
    return Elemento(std::make_shared<NodoCaja>(contenido, marco));
}
Elemento Elemento::codigoBarras128(const QString &datos, double alto) {
    return Elemento(std::make_shared<NodoCodigoBarras>(datos, alto));
}

Elemento Elemento::tabla(const QList<QList<Elemento>> &filas, double borde, double margen, int encabezado) {
    auto d = std::make_shared<DatosTabla>();
    d->filas = filas;
    d->borde = borde;
    d->margen = margen;
    // The header count is clamped to the row count: 5 with 3 rows gives 3, leaving no body rows.
    d->encabezado = std::clamp(encabezado, 0, int(filas.size()));
    for (const auto &f : filas)
        d->columnas = std::max(d->columnas, int(f.size()));
    const int desde = d->encabezado;
    const int total = int(filas.size());
    // The first part covers every body row; cortar makes the later parts.
    return Elemento(std::make_shared<NodoTabla>(std::move(d), desde, total));
}

Elemento Elemento::alineado(Alineacion alineacion) const {
    // The copy shares the node and differs only in alignment.
    Elemento e = *this;
    e.alineacion_ = alineacion;
    return e;
}

// Roboto comes from the system's fonts (the fonts-roboto package here, the
// installer's fonts on Windows).
QString familiaPredeterminada() { return QStringLiteral("Roboto"); }

// Measures on a throwaway writer. The width is the natural width capped at ancho, so a rule or a
// table reports the full ancho.
QSizeF medir(const Elemento &contenido, double ancho, const QString &familia) {
    Lienzo lienzo;
    const Medidor m{&lienzo.escritor, familia.isEmpty() ? familiaPredeterminada() : familia, {}};
    const double w = std::min(contenido.nodo().anchoNatural(m), ancho);
    return {w, contenido.nodo().alto(m, w)};
}

QByteArray generarPdf(const Pagina &pagina, const Elemento &contenido, const QString &familia) {
    Lienzo lienzo;
    const Medidor m{&lienzo.escritor, familia.isEmpty() ? familiaPredeterminada() : familia, {}};
    const double anchoTexto = pagina.ancho - pagina.margenes.left() - pagina.margenes.right();
    const double altoContenido = contenido.nodo().alto(m, anchoTexto);
    // A variable-height page is the content's height plus the top and bottom margins; a fixed page
    // keeps its height.
    const double alto = pagina.altoVariable() ? altoContenido + pagina.margenes.top() + pagina.margenes.bottom()
                                              : pagina.alto;

    QPainter p;
    empezar(lienzo, p, pagina.ancho, alto);
    const QRectF area(pagina.margenes.left(), pagina.margenes.top(), anchoTexto,
                      alto - pagina.margenes.top() - pagina.margenes.bottom());
    // On a fixed page, content taller than the area is clipped, not carried over; generarPaginas
    // carries it over.
    if (!pagina.altoVariable())
        p.setClipRect(area);
    // Painted at its measured height; unaligned content is centred.
    contenido.nodo().pintar(p, m, QRectF(area.topLeft(), QSizeF(anchoTexto, altoContenido)),
                            contenido.alineacion().value_or(Alineacion::centro));
    p.end();
    lienzo.buffer.close();
    return lienzo.buffer.data();
}

// Each pass cuts what overflows the area, forcing a non-empty first part, paints that part and
// keeps the rest for the next page. When nothing needs cutting, or the content cannot be cut, the
// remainder is painted clipped and the loop ends. A table 2.5 areas tall fills two pages and ends
// on a third.
QByteArray generarPaginas(const Pagina &pagina, const Elemento &contenido, const QString &familia) {
    if (pagina.altoVariable())
        return generarPdf(pagina, contenido, familia);
    Lienzo lienzo;
    const Medidor m{&lienzo.escritor, familia.isEmpty() ? familiaPredeterminada() : familia, {}};
    const double anchoTexto = pagina.ancho - pagina.margenes.left() - pagina.margenes.right();
    const double altoArea = pagina.alto - pagina.margenes.top() - pagina.margenes.bottom();
    QPainter p;
    empezar(lienzo, p, pagina.ancho, pagina.alto);
    const QRectF area(pagina.margenes.left(), pagina.margenes.top(), anchoTexto, altoArea);
    const Alineacion al = contenido.alineacion().value_or(Alineacion::centro);
    auto pintarPagina = [&](const Elemento &e) {
        // The clip is set again for each page so nothing spills into the margins.
        p.setClipRect(area);
        e.nodo().pintar(p, m, QRectF(area.topLeft(), QSizeF(anchoTexto, e.nodo().alto(m, anchoTexto))), al);
    };
    Elemento actual = contenido;
    for (bool primera = true;; primera = false) {
        // The first page already exists once painting begins; each later pass opens a new one, and
        // a failure throws.
        if (!primera && !lienzo.escritor.newPage())
            throw servidor::Falla::mensaje(QStringLiteral("No se pudo generar el documento PDF"));
        std::optional<Nodo::Corte> corte;
        if (actual.nodo().alto(m, anchoTexto) > altoArea)
            corte = actual.nodo().cortar(m, anchoTexto, altoArea, true);
        if (!corte) {
            pintarPagina(actual);
            break;
        }
        pintarPagina(corte->first);
        actual = corte->second;
    }
    p.end();
    lienzo.buffer.close();
    return lienzo.buffer.data();
}

}  // namespace pdf
