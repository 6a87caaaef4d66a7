/*
 * Turns a reply's error into text for display and rebuilds a card list, choosing which page of its
 * state stack shows. Both are free helpers that share no state.
 */
#include "indicadores/ListaIndicadores.h"

#include <QLayoutItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace indicadores {

QString textoError(const servidor::Json &r, const QString &porDefecto) {
    const auto it = r.find("error");
    if (it == r.end() || it->is_null())
        return porDefecto;
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

void llenarLista(QStackedWidget *pila, QVBoxLayout *filas, bool cargando, int cuantos,
                 const std::function<QWidget *(int)> &tarjeta) {
    // Each old card is deleted together with its layout item. This includes the earlier stretch,
    // whose widget is null.
    while (QLayoutItem *it = filas->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    if (cargando || cuantos == 0) {
        pila->setCurrentIndex(cargando ? 0 : 1);
        return;
    }
    for (int i = 0; i < cuantos; ++i)
        filas->addWidget(tarjeta(i));
    filas->addStretch(1);
    pila->setCurrentIndex(2);
}

}  // namespace indicadores
