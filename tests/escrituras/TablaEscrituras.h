#pragma once
// The table of every write of the program. Each row names a write by the
// action the user sees, brings its screen to the moment just before the
// confirmation, confirms, and lists every other route that could send the
// same write again while it runs (the same button, Enter in a field,
// Cancelar or Escape and reopening, another button that opens it). The
// table then checks, for every row alike: exactly one request reached the
// stand-in server, and the reply, lost on its way back, reloaded what the
// write changes and told the user to check before repeating. And: while
// that reload's reply is still on its way, the write is not offered again
// (none of its controls can be used, no route sends it), and once the
// reload has answered it is.
//
// A new write gets a row in its subsystem's list below; a write without a
// row stands out in the table's names.

#include "shell/ApoyoPantallas.h"

#include <QDialog>
#include <QPushButton>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class MesaEscrituras;

struct RutaRepetida {
    std::string nombre;  // "Enter en el monto", "Cancelar y volver a abrir"
    std::function<void(MesaEscrituras &)> intentar;
};

struct FilaEscritura {
    std::string accion;  // "Caja del Día · Depositar"
    std::string script;  // the write's request, "registrar_movimiento.php"
    // The screen open with the sample replies (and whatever else the row
    // scripts), the form filled: the next step is the confirmation.
    std::function<void(MesaEscrituras &)> preparar;
    std::function<void(MesaEscrituras &)> confirmar;
    std::vector<RutaRepetida> rutas;
    // Requests sent again after the write's reply was lost: what it changes.
    std::vector<std::string> recargas;
    // Which requests to the script are this write, where the script also
    // answers loads ("accion" in the body, the method). Empty: all of them.
    // The write's reply is held and lost only when it is the first request
    // to the script after the confirmation.
    std::function<bool(const prueba::PeticionRegistrada &)> esLaEscritura = {};
    // The controls that offer the write, by accessible name or text: its
    // dialog's confirming button and the control that starts it or opens
    // its dialog ("Confirmar Depósito", "Depositar").
    std::vector<QString> ofrecen = {};
    // The sentence that ends the failure of a write whose screen says its
    // own word to check before repeating; empty: the general sentence.
    QString avisoPropio = {};

    FilaEscritura ofrecidaPor(std::vector<QString> controles) && {
        ofrecen = std::move(controles);
        return std::move(*this);
    }
    FilaEscritura conAvisoPropio(QString frase) && {
        avisoPropio = std::move(frase);
        return std::move(*this);
    }
};

// A filter for esLaEscritura: the request carries "accion": `accion` in its
// JSON or form body, or in its query.
std::function<bool(const prueba::PeticionRegistrada &)> conAccion(const std::string &accion);

class MesaEscrituras : public apoyo::ConNavegador {
public:
    using ConNavegador::esperarDialogo;
    using ConNavegador::mostrar;
    using ConNavegador::responderConMuestras;
    using apoyo::ConServidor::peticionesA;
    using apoyo::ConServidor::responder;
    using apoyo::ConServidor::responderJson;
    using apoyo::ConServidor::servidor;
    Navegador *navegador() const { return nav.get(); }

    // The button (or any widget) whose accessible name or text is `nombre`,
    // anywhere in the window or its dialogs; the visible one first.
    template<typename W = QWidget>
    W *control(const QString &nombre) const {
        W *oculto = nullptr;
        for (QWidget *raiz : raices())
            for (W *w : raiz->findChildren<W *>()) {
                if (nombreDe(w) != nombre)
                    continue;
                if (w->isVisible())
                    return w;
                if (!oculto)
                    oculto = w;
            }
        return oculto;
    }
    // The dialog on top, if any shows.
    QDialog *dialogoVisible() const;
    // Clicks it if it can be clicked, as a user would.
    void pulsar(const QString &nombre) const;
    // Enter in the field (or the focused widget of the dialog on top).
    void enter(QWidget *w) const;
    // Escape on the dialog on top, then its close box.
    void cerrarDialogo() const;

    // The sentence that says to check before repeating (`aviso`, or the
    // general one when empty) shows somewhere in the window or its dialogs.
    bool avisaComprobar(const QString &aviso = {}, int ms = 5000) const;
    // One of the controls of these names shows, can be used and is not
    // behind a modal dialog: a user can start the write with it.
    bool ofrecida(const std::vector<QString> &nombres) const;
    // Closes every message box that shows, as a user does once he read it.
    void cerrarMensajes() const;

private:
    QList<QWidget *> raices() const;
    static QString nombreDe(const QWidget *w);
};

// The administrator the rows act as: user 5 at point of sale 1, whose box
// the sample replies hold open.
UserModel administrador();

// The dialog's button whose accessible name or text is `nombre`.
QPushButton *botonDe(QDialog *d, const QString &nombre);

// The administrator on the deliveries tab of the independent point's first
// vendor, his period and the form's draw loaded from the replies scripted.
void abrirEntregasIndependiente(MesaEscrituras &m);

// The screen of that kind in the window.
template<typename P>
P *pantalla(MesaEscrituras &m) {
    return m.navegador()->findChild<P *>();
}

// Each subsystem's writes.
std::vector<FilaEscritura> escriturasVentas();
std::vector<FilaEscritura> escriturasSorteos();
std::vector<FilaEscritura> escriturasCaja();
std::vector<FilaEscritura> escriturasUsuarios();
std::vector<FilaEscritura> escriturasReportes();
std::vector<FilaEscritura> escriturasAfiliados();
std::vector<FilaEscritura> escriturasAhorros();
std::vector<FilaEscritura> escriturasAlmacen();
std::vector<FilaEscritura> escriturasIndicadores();

// Failure output names the row by its action.
inline void PrintTo(const FilaEscritura &f, std::ostream *os) { *os << f.accion; }
