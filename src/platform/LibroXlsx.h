#pragma once
// A spreadsheet workbook (XLSX) built in memory and encoded to bytes: named
// sheets, text and number cells addressed by row and column (both from 0),
// a few cell styles and column widths.

#include <QByteArray>
#include <QList>
#include <QString>

#include <list>
#include <map>
#include <variant>

namespace xlsx {

enum class Alineacion { Ninguna, Izquierda, Centro };

struct Estilo {
    bool negrita = false;
    quint32 colorLetra = 0;  // 0xAARRGGBB; 0 keeps the default colour
    quint32 relleno = 0;     // 0xAARRGGBB solid fill; 0 is none
    double tamanoLetra = 0;  // points; 0 keeps the default size
    Alineacion alineacion = Alineacion::Ninguna;

    bool operator==(const Estilo &) const = default;
};

// "#4CAF50" (or "4CAF50") as ARGB with alpha FF; "FF4CAF50" as given.
quint32 colorArgb(const QString &texto);

inline constexpr int kSinEstilo = -1;

class Hoja {
public:
    explicit Hoja(QString nombre) : nombre_(std::move(nombre)) {}

    void texto(int fila, int columna, const QString &valor, int estilo = kSinEstilo);
    void numero(int fila, int columna, double valor, int estilo = kSinEstilo);
    void anchoColumna(int columna, double caracteres);

    const QString &nombre() const { return nombre_; }

    struct Celda {
        std::variant<QString, double> valor;
        int estilo = kSinEstilo;
    };
    const std::map<std::pair<int, int>, Celda> &celdas() const { return celdas_; }
    const std::map<int, double> &anchos() const { return anchos_; }

private:
    QString nombre_;
    std::map<std::pair<int, int>, Celda> celdas_;
    std::map<int, double> anchos_;
};

class Libro {
public:
    // Adds a sheet at the end; the reference stays valid while the workbook lives.
    Hoja &agregarHoja(const QString &nombre);
    // The id of the style, made once for equal settings.
    int estilo(const Estilo &e);

    const std::list<Hoja> &hojas() const { return hojas_; }

    // The workbook as XLSX bytes; empty when it cannot be encoded. The
    // encoder writes a file in a private temporary folder, which is removed
    // in every case.
    QByteArray codificar() const;

private:
    std::list<Hoja> hojas_;
    QList<Estilo> estilos_;
};

}  // namespace xlsx
