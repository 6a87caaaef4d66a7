#pragma once
// What assistive technology (screen readers, UI automation) reads of pieces
// that Qt alone leaves unreadable or misleading:
// - tab bars tell which tab is selected, and select one by their action;
// - a menu grid lists its tiles in the order they stand on screen, whatever
//   tile was last raised under the mouse, and each tile or row of a menu is
//   a button that its action presses;
// - a LecturaUnica frame reads as one text ("Total Vendido: L1,384.50")
//   instead of its separate labels;
// - an icon at the start of a text field is a plain picture, not a button
//   without a name, and a field's clear button carries a name;
// - a table's cells hold the controls placed in them (setCellWidget,
//   setIndexWidget), so those are reached, named and operated like any other;
// - tables, list views, scroll areas and tool buttons answer a question about
//   a cell or a child that is not there (an index a client read before the
//   content changed) as about nothing, where Qt's own would read past the end
//   or hand over a tool button's menu it does not count as a child.

#include <QAccessibleInterface>
#include <QFrame>
#include <QString>

#include <map>

class QIcon;
class QLineEdit;

namespace accesibles {

// Puts these interfaces in place; the first call does it, the others do
// nothing. Every screen calls it when built.
void instalar();

// For an accessibility factory: a new I for `objeto` when `clase` (one class
// of the object's ancestry, as Qt asks) is exactly W, else none.
template<typename W, typename I>
QAccessibleInterface *interfazPara(const QString &clase, QObject *objeto) {
    if (clase != QLatin1String(W::staticMetaObject.className()))
        return nullptr;
    auto *w = qobject_cast<W *>(objeto);
    return w ? new I(w) : nullptr;
}

// An interface without an object and without children of its own: a tab, a
// list item, a painted part.
class Hoja : public QAccessibleInterface {
public:
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
};

// The interfaces without an object of their own (cells, tabs, painted parts)
// that an interface hands out as its children: each made once for its key,
// registered with Qt, made again if Qt has let it go, and deleted with its
// owner.
template<typename Clave>
class Hijas {
public:
    Hijas() = default;
    Hijas(const Hijas &) = delete;
    Hijas &operator=(const Hijas &) = delete;
    ~Hijas() {
        for (const auto &[clave, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }
    // The child for `clave`, made by `crear()` the first time.
    template<typename Crear>
    QAccessibleInterface *de(const Clave &clave, Crear crear) {
        if (const auto hecha = ids_.find(clave); hecha != ids_.end())
            if (QAccessibleInterface *i = QAccessible::accessibleInterface(hecha->second))
                return i;
        QAccessibleInterface *i = crear();
        ids_[clave] = QAccessible::registerAccessibleInterface(i);
        return i;
    }

private:
    std::map<Clave, QAccessible::Id> ids_;
};

// A picture at the start of the field, outside its text, that takes no
// clicks and no focus.
void iconoAlInicio(QLineEdit *campo, const QIcon &icono);

// Turns the field's clear button on, under the name `nombre`.
void botonLimpiar(QLineEdit *campo, const QString &nombre);

}  // namespace accesibles

// A frame of several labels that assistive technology reads as one text:
// the text set with fijarLectura(), or else the texts of its visible labels
// in the order they were made, the first as the title of the others
// ("Vendido" and "L. 2,480.00" read "Vendido: L. 2,480.00").
class LecturaUnica : public QFrame {
    Q_OBJECT
public:
    explicit LecturaUnica(QWidget *parent = nullptr);
    QString lectura() const;
    void fijarLectura(const QString &texto);

private:
    QString lectura_;
};
