#pragma once
// Reading PDF documents back in tests: page sizes, text, the page as an
// image on white, and the barcodes a scanner program finds on it.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace lectura_pdf {

class Pdf {
public:
    explicit Pdf(const QByteArray &bytes) {
        buffer_.setData(bytes);
        buffer_.open(QIODevice::ReadOnly);
        documento_.load(&buffer_);
    }
    bool valido() const { return documento_.status() == QPdfDocument::Status::Ready; }
    int paginas() const { return documento_.pageCount(); }
    QSizeF tamano(int pagina = 0) const { return documento_.pagePointSize(pagina); }
    QString texto(int pagina = 0) { return documento_.getAllText(pagina).text(); }

    // The page at `dpi` dots per inch, flattened on white paper.
    QImage imagen(int pagina = 0, double dpi = 200) {
        const QSize px = (tamano(pagina) * dpi / 72.0).toSize();
        const QImage dibujada = documento_.render(pagina, px);
        QImage blanca(px, QImage::Format_RGB32);
        blanca.fill(Qt::white);
        QPainter p(&blanca);
        p.drawImage(0, 0, dibujada);
        return blanca;
    }

private:
    QBuffer buffer_;
    QPdfDocument documento_;
};

// The scanner program, when installed.
inline QString zbarimg() { return QStandardPaths::findExecutable(QStringLiteral("zbarimg")); }

// The Code 128 data a scanner reads in `imagen`; none when it reads nothing.
inline std::optional<QString> leerCode128(const QImage &imagen) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("pagina.png"));
    if (!imagen.save(ruta))
        return std::nullopt;
    QProcess p;
    p.start(zbarimg(), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                        QStringLiteral("-Scode128.enable"), ruta});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace lectura_pdf
