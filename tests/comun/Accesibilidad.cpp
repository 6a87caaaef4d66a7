#include "Accesibilidad.h"

#include "widgets/Accesibles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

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
    case QAccessible::ListItem:  // painted list items read by their name alone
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

// What a client holding an index from a moment ago may ask: a child just
// past the end, well past it and before the start, and a table's cells
// outside it, read as the platform's bridge reads them (it takes the cell it
// is given without checking it). Each must be answered as about nothing.
void preguntarFueraDeRango(QAccessibleInterface *i) {
    const int hijos = i->childCount();
    for (const int k : {hijos, hijos + 15, -1})
        if (QAccessibleInterface *h = i->child(k))
            ADD_FAILURE() << "child(" << k << ") de " << describir(i).toStdString() << ", con " << hijos
                          << " hijos, da " << describir(h).toStdString();
    QAccessibleTableInterface *tabla = i->tableInterface();
    if (!tabla)
        return;
    const int filas = tabla->rowCount();
    const int columnas = tabla->columnCount();
    QList<std::pair<int, int>> fuera = {{-1, -1}, {filas, 0}, {0, columnas}};
    // A cell asked by its index in the table, as the bridge turns it into a row and column.
    if (columnas > 0)
        for (const int indice : {-1, filas * columnas})
            fuera.append({indice / columnas, indice % columnas});
    for (const auto &[fila, columna] : fuera) {
        QAccessibleInterface *celda = tabla->cellAt(fila, columna);
        QAccessibleTableCellInterface *c = celda ? celda->tableCellInterface() : nullptr;
        if (!c)
            ADD_FAILURE() << "cellAt(" << fila << ", " << columna << ") de " << describir(i).toStdString()
                          << " no da una celda";
        else if (c->rowExtent() != 0 || c->columnExtent() != 0 || c->isSelected())
            ADD_FAILURE() << "cellAt(" << fila << ", " << columna << ") de " << describir(i).toStdString()
                          << " abarca " << c->rowExtent() << "x" << c->columnExtent()
                          << (c->isSelected() ? " y está elegida" : "");
    }
}

// Each shown interface the tree from `i` reaches, once, in tree order; every
// interface reached, shown or not, is also asked what is not there.
void recorrer(QAccessibleInterface *i, const std::function<void(QAccessibleInterface *)> &visitar,
              QSet<QAccessible::Id> &vistos, int profundidad = 0) {
    if (!i || !i->isValid() || profundidad > 200)
        return;
    const QAccessible::Id id = QAccessible::uniqueId(i);
    if (vistos.contains(id))
        return;
    vistos.insert(id);
    preguntarFueraDeRango(i);
    if (i->state().invisible)
        return;
    visitar(i);
    for (int n = 0; n < i->childCount(); ++n)
        recorrer(i->child(n), visitar, vistos, profundidad + 1);
}

// Every object the tree from `i` reaches, hidden parts left out.
void alcanzados(QAccessibleInterface *i, QSet<const QObject *> &objetos, QSet<QAccessible::Id> &vistos) {
    recorrer(
        i,
        [&objetos](QAccessibleInterface *x) {
            if (QObject *o = x->object())
                objetos.insert(o);
        },
        vistos);
}

// The text a label shows, as plain text, with blanks collapsed.
QString textoVisible(const QLabel *l) {
    QString t = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        t = QTextDocumentFragment::fromHtml(t).toPlainText();
    return t.remove(QLatin1Char('&')).simplified();
}

bool soloSimbolos(const QString &t) {
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

const LecturaUnica *lecturaQueLoContiene(const QWidget *w, const QWidget *raiz) {
    for (const QWidget *p = w->parentWidget(); p && p != raiz->parentWidget(); p = p->parentWidget())
        if (auto *l = qobject_cast<const LecturaUnica *>(p))
            return l;
    return nullptr;
}

// A label drawn inside a button the tree reaches, whose name or description
// carries the label's text (a glyph needs none): a tool button has no
// children in the tree, and assistive technology reads the label through it.
bool leidoPorSuBoton(const QLabel *l, const QSet<const QObject *> &alcanzados, const QWidget *raiz) {
    for (const QWidget *p = l->parentWidget(); p && p != raiz->parentWidget(); p = p->parentWidget()) {
        auto *b = qobject_cast<const QAbstractButton *>(p);
        if (!b)
            continue;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(const_cast<QAbstractButton *>(b));
        if (!alcanzados.contains(b) || !i)
            return false;
        const QString texto = textoVisible(l);
        const QString lectura = (i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Description)).simplified();
        return soloSimbolos(texto) || lectura.contains(texto);
    }
    return false;
}

// Parts Qt builds inside its own composite controls and reaches in its own way.
bool esInterno(const QWidget *w) {
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QCalendarWidget *>(p) || qobject_cast<const QScrollBar *>(p))
            return true;
    // A view's own corner button stands beside its viewport, not in it.
    if (qobject_cast<const QAbstractItemView *>(w->parentWidget()))
        return true;
    return w->objectName().startsWith(QLatin1String("qt_"));
}

bool esControl(const QWidget *w) {
    return (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
            || (qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w)));
}

QString nombrar(const QWidget *w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QLatin1Char('#') + w->objectName();
    if (auto *l = qobject_cast<const QLabel *>(w))
        d += QStringLiteral(" \"%1\"").arg(textoVisible(l).left(40));
    else if (!w->accessibleName().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(w->accessibleName());
    else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(b->text().left(40));
    if (const QWidget *p = w->parentWidget())
        d += QStringLiteral(" en %1 \"%2\"").arg(QString::fromLatin1(p->metaObject()->className()), p->objectName());
    return d;
}

// The visible widgets of the window of `raiz` under it.
QList<QWidget *> visiblesBajo(QWidget *raiz) {
    QList<QWidget *> v;
    for (QWidget *w : raiz->findChildren<QWidget *>())
        if (w->window() == raiz->window() && w->isVisible())
            v << w;
    return v;
}

}  // namespace

QStringList fueraDelArbol(QWidget *raiz) {
    QSet<const QObject *> objetos;
    QSet<QAccessible::Id> vistos;
    alcanzados(QAccessible::queryAccessibleInterface(raiz), objetos, vistos);
    QStringList fuera;
    for (QWidget *w : visiblesBajo(raiz)) {
        if (objetos.contains(w) || esInterno(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (textoVisible(l).isEmpty() || lecturaQueLoContiene(l, raiz) || leidoPorSuBoton(l, objetos, raiz))
                continue;
        } else if (!esControl(w)) {
            continue;
        }
        fuera << nombrar(w);
    }
    return fuera;
}

QStringList sinLectura(QWidget *raiz) {
    QStringList faltan;
    for (QWidget *w : visiblesBajo(raiz)) {
        auto *l = qobject_cast<QLabel *>(w);
        if (!l)
            continue;
        const QString texto = textoVisible(l);
        if (texto.isEmpty() || soloSimbolos(texto))
            continue;
        QString lectura;
        if (const LecturaUnica *u = lecturaQueLoContiene(l, raiz)) {
            lectura = u->lectura();
        } else if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(l)) {
            lectura = i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Value);
        }
        if (!lectura.simplified().contains(texto))
            faltan << nombrar(l) + QStringLiteral(" se lee \"%1\"").arg(lectura.simplified());
    }
    return faltan;
}

QStringList faltasDeAccesibilidad(QWidget *raiz) {
    return sinNombreAccesible(raiz) + fueraDelArbol(raiz) + sinLectura(raiz);
}

// The check boxes and switches a person can toggle, in a stable order.
QList<QAbstractButton *> interruptores(QWidget *raiz) {
    QList<QAbstractButton *> b;
    for (QAbstractButton *w : raiz->findChildren<QAbstractButton *>())
        if (w->isCheckable() && w->isVisible() && w->isEnabled() && !qobject_cast<QTabBar *>(w->parentWidget()))
            b << w;
    return b;
}

namespace {

QString estadoDe(const QWidget *w) {
    QString e = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName()
                + QLatin1Char(' ') + w->accessibleName();
    if (auto *l = qobject_cast<const QLabel *>(w))
        e += QStringLiteral(" texto=") + l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        e += QStringLiteral(" texto=") + b->text() + (b->isChecked() ? QStringLiteral(" marcado") : QString());
    else if (auto *c = qobject_cast<const QLineEdit *>(w))
        e += QStringLiteral(" texto=") + c->text();
    else if (auto *c = qobject_cast<const QComboBox *>(w))
        e += QStringLiteral(" texto=") + c->currentText();
    if (!w->isEnabled())
        e += QStringLiteral(" inactivo");
    return e;
}

}  // namespace

// What the person sees in every open window, one line per visible widget.
Huella huella() {
    Huella h;
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        if (!ventana->isVisible())
            continue;
        ++h[QStringLiteral("ventana ") + estadoDe(ventana)];
        for (QWidget *w : ventana->findChildren<QWidget *>())
            if (w->isVisible())
                ++h[estadoDe(w)];
    }
    return h;
}

// What changed between two looks: the lines gone and the lines come.
QStringList cambios(const Huella &antes, const Huella &despues) {
    QStringList c;
    for (const auto &[linea, n] : antes) {
        const auto it = despues.find(linea);
        for (int k = it == despues.end() ? 0 : it->second; k < n; ++k)
            c << QStringLiteral("- ") + linea;
    }
    for (const auto &[linea, n] : despues) {
        const auto it = antes.find(linea);
        for (int k = it == antes.end() ? 0 : it->second; k < n; ++k)
            c << QStringLiteral("+ ") + linea;
    }
    return c;
}

// Dialogs and menus the toggle opened, closed as a person who cancels.
void cerrarVentanasAbiertas(QWidget *principal) {
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        if (ventana == principal || !ventana->isVisible())
            continue;
        if (auto *d = qobject_cast<QDialog *>(ventana))
            d->reject();
        else
            ventana->close();
    }
}

void compararClicYAccion(int cuantos, const EfectoDeAlternar &efecto) {
    for (int k = 0; k < cuantos; ++k) {
        QString nombre;
        QString nombreAccion;
        const QStringList clic = efecto(k, false, nombre);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QStringList accion = efecto(k, true, nombreAccion);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_EQ(nombre, nombreAccion);
        EXPECT_EQ(accion, clic);
    }
}

bool alternarPorAccion(QAbstractButton *b) {
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
    QAccessibleActionInterface *acciones = i ? i->actionInterface() : nullptr;
    if (!acciones || !acciones->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    acciones->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

QStringList sinNombreAccesible(QWidget *raiz) {
    QStringList faltan;
    QSet<QAccessible::Id> vistos;
    recorrer(
        QAccessible::queryAccessibleInterface(raiz),
        [&faltan](QAccessibleInterface *i) {
            if (debeTenerNombre(i->role()) && i->text(QAccessible::Name).trimmed().isEmpty())
                faltan << describir(i);
        },
        vistos);
    return faltan;
}

}  // namespace apoyo
