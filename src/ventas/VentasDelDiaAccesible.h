#pragma once
// What assistive technology reads of the day's sales list. The cards are only
// painted, so each one gets an interface of its own: a list item named by its
// head (number, vendor, lines, "ANULADO", amount, time), expanded or
// collapsed, with an action that opens or closes it and, while open, its
// data rows, its buttons, its heading and its lines as children.

#include <QModelIndex>

class QAccessibleInterface;
class VentasDelDiaLista;

namespace ventasDelDiaAccesible {

// Lets the list and the buttons of an open card answer with these
// interfaces; the first call does it, the others do nothing.
void instalar();

// The interface of the card at `indice` of `lista`; the list registers and keeps it.
QAccessibleInterface *crearTarjeta(VentasDelDiaLista *lista, const QModelIndex &indice);

}  // namespace ventasDelDiaAccesible
