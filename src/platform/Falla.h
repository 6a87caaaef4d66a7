#pragma once
// Failures of server requests and of reading their replies.
//
// Every failure carries the text that a screen shows. A failure the program
// raises itself with a message reads "Exception: " + message; failures that
// come from the platform (no connection, time-out, malformed bytes or JSON,
// a value of the wrong shape) carry their own description. Families that
// embed another failure embed this full text, prefix included.
//
// Printing, files and documents raise these failures too, so they live on the
// lowest floor; they keep the server's namespace, where most of them arise.

#include <QString>

#include <exception>
#include <string>

namespace servidor {

class Falla : public std::exception {
public:
    // A failure raised by the program with a message of its own.
    static Falla mensaje(const QString &mensaje) { return Falla(QStringLiteral("Exception: ") + mensaje); }
    // A failure that comes from the platform, with its own wording.
    static Falla plataforma(const QString &texto) { return Falla(texto); }

    const QString &texto() const noexcept { return texto_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

    // The request may have been stored although it failed: it timed out, or
    // the connection was lost after the request went out. A failure that
    // wraps another keeps this mark.
    bool desenlaceIncierto() const noexcept { return incierto_; }
    Falla &&conDesenlaceIncierto(bool incierto = true) && {
        incierto_ = incierto;
        return std::move(*this);
    }

protected:
    explicit Falla(QString texto) : texto_(std::move(texto)), utf8_(texto_.toStdString()) {}

private:
    QString texto_;
    std::string utf8_;
    bool incierto_ = false;
};

// The reply arrived with a status other than 200; its body was not read.
class FallaEstado : public Falla {
public:
    explicit FallaEstado(int codigo)
        : Falla(QStringLiteral("HTTP ") + QString::number(codigo)), codigo_(codigo) {}
    int codigo() const noexcept { return codigo_; }

private:
    int codigo_;
};

// The request's time limit passed before the whole reply arrived, or the
// reply's body stopped arriving. Its outcome is always unknown.
class FallaTiempo : public Falla {
public:
    explicit FallaTiempo(const QString &texto) : Falla(texto) { std::move(*this).conDesenlaceIncierto(); }
};

// The text of any exception as a screen shows it.
QString textoDe(const std::exception &e);

}  // namespace servidor
