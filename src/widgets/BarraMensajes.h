#pragma once
// The message bars at the foot of the window: each message is one readable
// line of text on a coloured band that hides itself after its duration.
// A new message stacks under the ones still showing instead of replacing
// them, so a failure reported just before a success is still read.

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class BarraMensajes : public QWidget {
    Q_OBJECT
public:
    enum Tipo { Error, Exito, Aviso, Info };
    explicit BarraMensajes(QWidget *parent = nullptr);
    ~BarraMensajes() override;

    // `fondo` replaces the kind's colour where a screen asks for its own shade.
    void mostrar(const QString &texto, Tipo tipo, int ms = 4000, const QColor &fondo = {});
    // A message with one action button (its label in white) that stays until
    // the user closes it or uses the action; using it also closes it.
    void mostrarConAccion(const QString &texto, Tipo tipo, const QString &accion, std::function<void()> alUsar);
    // Hides every message.
    void ocultar();

    // The newest message still showing.
    QString texto() const;
    Tipo tipo() const;
    QColor fondo() const;  // the newest message's background
    bool visibleAhora() const { return !filas_.isEmpty(); }
    // How long the newest message stays, in milliseconds.
    int duracion() const;
    // Every message showing, oldest first.
    QStringList textos() const;

    // At most this many messages show at once; the oldest gives way.
    static constexpr int maximoVisibles = 3;

    // Whether messages hide themselves after their duration (the default).
    // Tests turn it off: how long a message stays is the reader's time, and a
    // loaded machine could let it pass before the test has read it.
    static void fijarCaducidad(bool caducan);

private:
    struct Fila;
    void agregar(const QString &texto, Tipo tipo, int ms, const QColor &fondo, const QString &accion,
                 std::function<void()> alUsar);
    void quitar(QWidget *fila);
    QVBoxLayout *columna_;
    QList<Fila *> filas_;
};

// The colours shared by bars and screens.
namespace colores {
inline constexpr const char *rojo = "#D32F2F";
inline constexpr const char *verde = "#388E3C";
inline constexpr const char *naranja = "#F57C00";
inline constexpr const char *azul = "#1976D2";
}  // namespace colores
