#pragma once
// The daily indicators' own menu, and the indicators application's home
// menu that leads to it and to the warehouse. Neither holds state: the
// options come from the user alone and are rebuilt from him.

#include "registros/UserModel.h"
#include "shell/Configuracion.h"
#include "shell/Pantalla.h"

#include <QColor>
#include <QList>

#include <functional>

class QGridLayout;
class QToolButton;
class QWidget;

struct OpcionMenuIndicadores {
    QString titulo;
    QString subtitulo;
    QString icono;
    QColor color;
    std::function<void()> accion;
};

class IndicadoresMenuScreen : public Pantalla {
    Q_OBJECT
public:
    // conAtras: opened on top of the application menu, so back leads there.
    IndicadoresMenuScreen(const UserModel &user, AppFlavor flavor, bool conAtras = false, QWidget *parent = nullptr);

    // Exact comparisons of the type, case and all; the Master id gives nothing.
    static bool esReportador(const UserModel &u);
    static bool esAdministrador(const UserModel &u);

    AppFlavor flavor() const { return flavor_; }
    const QList<OpcionMenuIndicadores> &opciones() const { return opciones_; }
    QList<QToolButton *> tarjetas() const { return tarjetas_; }
    // Wider than 1200: wrapping fixed cards; else a two-column grid.
    bool escritorio() const { return escritorio_; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void disponer();

    UserModel user_;
    AppFlavor flavor_;
    QList<OpcionMenuIndicadores> opciones_;
    QList<QToolButton *> tarjetas_;
    QWidget *zona_ = nullptr;
    QGridLayout *rejilla_ = nullptr;
    bool escritorio_ = false;
    int columnas_ = 0;
};

class IndicadoresAppMenuScreen : public Pantalla {
    Q_OBJECT
public:
    explicit IndicadoresAppMenuScreen(const UserModel &user, QWidget *parent = nullptr);

    // The type "admin" or "administrador" exactly, or the Master user.
    static bool isAdmin(const UserModel &u);
    static bool puedeIndicadores(const UserModel &u);
    static bool puedeAlmacen(const UserModel &u);

    const QList<OpcionMenuIndicadores> &entradas() const { return entradas_; }
    QList<QToolButton *> tarjetas() const { return tarjetas_; }

private:
    UserModel user_;
    QList<OpcionMenuIndicadores> entradas_;
    QList<QToolButton *> tarjetas_;
};
