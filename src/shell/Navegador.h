#pragma once
// The stack of screens of the one main window: push a screen, pop it with a
// result, or replace the whole stack (the log-out). Message bars live at the
// foot of the window, under every screen.

#include <QColor>
#include <QList>
#include <QVariant>
#include <QWidget>

class BarraMensajes;
class Pantalla;
class QStackedWidget;

// The window's message bars, reached from any widget it shows: red errors,
// green successes, orange warnings, blue information. Nothing is shown when
// the widget is no longer in a window.
void mostrarError(const QWidget *desde, const QString &texto, int ms = 4000);
void mostrarExito(const QWidget *desde, const QString &texto, int ms = 4000, const QColor &fondo = {});
void mostrarAviso(const QWidget *desde, const QString &texto, int ms = 4000);
void mostrarInfo(const QWidget *desde, const QString &texto, int ms = 4000);

class Navegador : public QWidget {
    Q_OBJECT
public:
    explicit Navegador(QWidget *parent = nullptr);

    // The navigator that shows this widget (or its screen).
    static Navegador *de(const QWidget *w);

    void apilar(Pantalla *p);
    // Closes p (and any screen above it), handing the result to its opener.
    void cerrar(Pantalla *p, const QVariant &resultado = {});
    // The new screen takes the place of the top one.
    void reemplazar(Pantalla *p);
    // Every open screen and dialog goes; p becomes the only screen.
    void reemplazarTodo(Pantalla *p);

    Pantalla *actual() const;
    int profundidad() const { return pila_.size(); }
    BarraMensajes *mensajes() const { return mensajes_; }

private:
    void descartar(Pantalla *p, const QVariant &resultado);
    QStackedWidget *stack_;
    BarraMensajes *mensajes_;
    QList<Pantalla *> pila_;
};
