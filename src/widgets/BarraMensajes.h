#pragma once
// The message bar at the foot of the window: one readable line of text on a
// coloured band that hides itself after its duration.

#include <QWidget>

class QLabel;
class QTimer;

class BarraMensajes : public QWidget {
    Q_OBJECT
public:
    enum Tipo { Error, Exito, Aviso, Info };
    explicit BarraMensajes(QWidget *parent = nullptr);

    void mostrar(const QString &texto, Tipo tipo, int ms = 4000);
    void ocultar();

    QString texto() const;
    Tipo tipo() const { return tipo_; }
    bool visibleAhora() const { return !isHidden(); }
    // How long the bar shown last stays, in milliseconds.
    int duracion() const;

private:
    QLabel *etiqueta_;
    QTimer *temporizador_;
    Tipo tipo_ = Info;
};

// The colours shared by bars and screens.
namespace colores {
inline constexpr const char *rojo = "#D32F2F";
inline constexpr const char *verde = "#388E3C";
inline constexpr const char *naranja = "#F57C00";
inline constexpr const char *azul = "#1976D2";
}  // namespace colores
