/*
 * Keeps the main window's screen stack in two places that must stay in step: the list pila_, which
 * holds push order, and the QStackedWidget, which shows one screen at a time. Screens are pushed
 * with apilar and removed only through descartar, which also rejects their dialogs, emits the
 * cerrada signal and schedules deletion. cerrar, reemplazar and reemplazarTodo each pop through
 * descartar before showing what is left or pushing the new screen. The free mostrar* functions
 * find the navigator from any widget and post to its message bar.
 */
#include "shell/Navegador.h"

#include "shell/Pantalla.h"
#include "widgets/BarraMensajes.h"

#include <QDialog>
#include <QStackedWidget>
#include <QVBoxLayout>

// The stack gets stretch 1 so screens take all spare height, and the message bar sits under it at
// its own size hint.
Navegador::Navegador(QWidget *parent) : QWidget(parent) {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    stack_ = new QStackedWidget(this);
    col->addWidget(stack_, 1);
    mensajes_ = new BarraMensajes(this);
    col->addWidget(mensajes_);
}

// Walks up the parent chain from w itself, so the nearest navigator wins; a widget not yet placed
// under one gets nullptr.
Navegador *Navegador::de(const QWidget *w) {
    for (auto *p = w; p; p = p->parentWidget())
        if (auto *n = qobject_cast<const Navegador *>(p))
            return const_cast<Navegador *>(n);
    return nullptr;
}

// The list and the stacked widget are updated together; focus moves to the new screen so keyboard
// input reaches it at once.
void Navegador::apilar(Pantalla *p) {
    pila_.append(p);
    stack_->addWidget(p);
    stack_->setCurrentWidget(p);
    p->setFocus();
}

// The caller has already taken p out of pila_. The signal is emitted before deleteLater, so slots
// on cerrada can still read p; actual deletion waits for the event loop.
void Navegador::descartar(Pantalla *p, const QVariant &resultado) {
    // Dialogs opened over the screen close with it.
    for (auto *d : p->findChildren<QDialog *>())
        d->reject();
    stack_->removeWidget(p);
    p->hide();
    emit p->cerrada(resultado);
    p->deleteLater();
}

// A screen not in the stack is ignored. Example: stack [A, B, C], cerrar(B, r): i = 1, C is
// discarded with an empty result, then B with r, and A is shown.
void Navegador::cerrar(Pantalla *p, const QVariant &resultado) {
    const int i = pila_.indexOf(p);
    if (i < 0)
        return;
    while (pila_.size() > i + 1)
        descartar(pila_.takeLast(), {});
    descartar(pila_.takeLast(), resultado);
    if (!pila_.isEmpty())
        stack_->setCurrentWidget(pila_.last());
}

// On an empty stack this only pushes.
void Navegador::reemplazar(Pantalla *p) {
    if (!pila_.isEmpty())
        descartar(pila_.takeLast(), {});
    apilar(p);
}

void Navegador::reemplazarTodo(Pantalla *p) {
    while (!pila_.isEmpty())
        descartar(pila_.takeLast(), {});
    apilar(p);
}

// Returns nullptr when the stack is empty.
Pantalla *Navegador::actual() const { return pila_.isEmpty() ? nullptr : pila_.last(); }

namespace {
// Does nothing when desde has no navigator among its parents.
void mostrarEn(const QWidget *desde, const QString &texto, BarraMensajes::Tipo tipo, int ms, const QColor &fondo = {}) {
    if (auto *n = Navegador::de(desde))
        n->mensajes()->mostrar(texto, tipo, ms, fondo);
}
}  // namespace

void mostrarError(const QWidget *desde, const QString &texto, int ms) { mostrarEn(desde, texto, BarraMensajes::Error, ms); }
void mostrarExito(const QWidget *desde, const QString &texto, int ms, const QColor &fondo) {
    mostrarEn(desde, texto, BarraMensajes::Exito, ms, fondo);
}
void mostrarAviso(const QWidget *desde, const QString &texto, int ms) { mostrarEn(desde, texto, BarraMensajes::Aviso, ms); }
void mostrarInfo(const QWidget *desde, const QString &texto, int ms) { mostrarEn(desde, texto, BarraMensajes::Info, ms); }
