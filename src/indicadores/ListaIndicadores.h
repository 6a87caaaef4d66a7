#pragma once
// What the indicators screens share around their replies and lists.

#include "platform/Falla.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>

#include <functional>

class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace indicadores {

// A reply's "error" as text (other JSON kinds in their JSON form); the
// default when it is absent or null.
QString textoError(const servidor::Json &respuesta, const QString &porDefecto);

// Fills a list area whose stack holds the waiting indicator (0), the empty
// text (1) and the scrolling cards (2): the old cards go, and while loading
// or when there is nothing, no card is made.
void llenarLista(QStackedWidget *pila, QVBoxLayout *filas, bool cargando, int cuantos,
                 const std::function<QWidget *(int)> &tarjeta);

// Awaits a list load of the screen. Its result replaces `destino` only when
// `carga` is still the screen's newest load (`actual`); a failure then shows
// "Error: " + its text and keeps what was there. Answers whether the load is
// still the newest one of a screen that is still open; the references are
// read only then.
template<typename T>
QCoro::Task<bool> cargaVigente(Pantalla *pantalla, const int &actual, int carga, QCoro::Task<T> tarea, T &destino) {
    QPointer<Pantalla> abierta(pantalla);
    try {
        T valor = co_await std::move(tarea);
        if (!abierta || carga != actual)
            co_return false;
        destino = std::move(valor);
    } catch (const std::exception &e) {
        if (!abierta || carga != actual)
            co_return false;
        pantalla->mostrarError(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    co_return true;
}

}  // namespace indicadores
