#pragma once
// A screen of the main window's stack. It loads its data the first time it
// is shown, reports through the window's message bar and, when it closes,
// hands its result to whoever opened it.

#include <QPointer>
#include <QVariant>
#include <QWidget>

class Navegador;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;

class Pantalla : public QWidget {
    Q_OBJECT
public:
    explicit Pantalla(QWidget *parent = nullptr);

    Navegador *navegador() const;

    // The window's message bars: red errors, green successes, orange warnings.
    void mostrarError(const QString &texto, int ms = 4000);
    void mostrarExito(const QString &texto, int ms = 4000);
    void mostrarAviso(const QString &texto, int ms = 4000);
    void mostrarInfo(const QString &texto, int ms = 4000);

    // Closes this screen with a result for its opener.
    void cerrarCon(const QVariant &resultado = {});
    // What the back arrow hands to the opener: nothing, unless the screen
    // has something to report.
    virtual QVariant resultadoAlVolver() const { return {}; }

signals:
    void cerrada(const QVariant &resultado);

protected:
    // Runs once, when the screen is first shown; starts its loads.
    virtual void alMostrarPrimeraVez() {}
    void showEvent(QShowEvent *e) override;

private:
    bool mostrada_ = false;
};

// The bar at the top of an ordinary screen: back arrow, title, actions.
class BarraAplicacion : public QWidget {
    Q_OBJECT
public:
    BarraAplicacion(const QString &titulo, Pantalla *pantalla, bool conAtras = true);
    QToolButton *agregarAccion(const QString &texto, const QString &descripcion = {});
    QHBoxLayout *acciones() const { return acciones_; }
    // The title shows as written; names in it never turn into markup.
    void setTitulo(const QString &titulo);
    // A title the screen lays out with its own markup; every datum in it
    // comes escaped.
    void setTituloMarcado(const QString &html);

private:
    QLabel *titulo_;
    QHBoxLayout *acciones_;
};
