#include "Accesibilidad.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QSet>
#include <QWidget>

namespace apoyo {

namespace {

bool debeTenerNombre(QAccessible::Role rol) {
    switch (rol) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString describir(QAccessibleInterface *i) {
    QString texto = QStringLiteral("rol %1").arg(int(i->role()));
    if (QObject *o = i->object()) {
        texto += QStringLiteral(" %1").arg(QString::fromLatin1(o->metaObject()->className()));
        if (!o->objectName().isEmpty())
            texto += QStringLiteral(" \"%1\"").arg(o->objectName());
        if (QObject *padre = o->parent())
            texto += QStringLiteral(" en %1 \"%2\"")
                         .arg(QString::fromLatin1(padre->metaObject()->className()), padre->objectName());
    }
    const QString valor = i->text(QAccessible::Value);
    if (!valor.isEmpty())
        texto += QStringLiteral(" valor \"%1\"").arg(valor);
    return texto;
}

void recorrer(QAccessibleInterface *i, QStringList &faltan, QSet<QAccessible::Id> &vistos, int profundidad) {
    if (!i || !i->isValid() || profundidad > 200)
        return;
    const QAccessible::Id id = QAccessible::uniqueId(i);
    if (vistos.contains(id))
        return;
    vistos.insert(id);
    if (i->state().invisible)
        return;
    if (debeTenerNombre(i->role()) && i->text(QAccessible::Name).trimmed().isEmpty())
        faltan << describir(i);
    for (int n = 0; n < i->childCount(); ++n)
        recorrer(i->child(n), faltan, vistos, profundidad + 1);
}

}  // namespace

QStringList sinNombreAccesible(QWidget *raiz) {
    QStringList faltan;
    QSet<QAccessible::Id> vistos;
    recorrer(QAccessible::queryAccessibleInterface(raiz), faltan, vistos, 0);
    return faltan;
}

}  // namespace apoyo
