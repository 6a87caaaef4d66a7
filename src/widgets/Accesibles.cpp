#include "widgets/Accesibles.h"

#include "widgets/TarjetaMenu.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QWindow>

namespace {

// One tab of a tab bar: a page tab named by its text, selected when current.
class Pestana : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Pestana(QTabBar *barra, int indice) : barra_(barra), indice_(indice) {}

    bool isValid() const override { return barra_ && indice_ < barra_->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return barra_ ? barra_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return barra_ ? QAccessible::queryAccessibleInterface(barra_.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return QString(barra_->tabText(indice_)).remove(QLatin1Char('&'));
        if (t == QAccessible::Description)
            return barra_->tabToolTip(indice_);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = barra_->tabRect(indice_);
        return {barra_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = barra_->currentIndex() == indice_;
        s.disabled = !barra_->isTabEnabled(indice_);
        s.invisible = !barra_->isVisible() || !barra_->isTabVisible(indice_);
        s.focusable = barra_->focusPolicy() != Qt::NoFocus;
        s.focused = s.focusable && barra_->hasFocus() && s.selected;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &accion) override {
        if (accion == pressAction() && isValid() && barra_->isTabEnabled(indice_))
            barra_->setCurrentIndex(indice_);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    int indice() const { return indice_; }
    const QTabBar *barra() const { return barra_; }

private:
    QPointer<QTabBar> barra_;
    int indice_;
};

// A tab bar: its tabs, then its own buttons (the scroll arrows).
class BarraPestanas : public QAccessibleWidget {
public:
    explicit BarraPestanas(QTabBar *b) : QAccessibleWidget(b, QAccessible::PageTabList) {}
    ~BarraPestanas() override {
        for (QAccessible::Id id : std::as_const(pestanas_))
            QAccessible::deleteAccessibleInterface(id);
    }
    QTabBar *barra() const { return static_cast<QTabBar *>(widget()); }
    QList<QAbstractButton *> botones() const {
        return barra()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    }

    int childCount() const override { return barra()->count() + static_cast<int>(botones().size()); }
    QAccessibleInterface *child(int i) const override {
        if (i < 0)
            return nullptr;
        if (i >= barra()->count()) {
            const auto b = botones();
            const int j = i - barra()->count();
            return j < b.size() ? QAccessible::queryAccessibleInterface(b.at(j)) : nullptr;
        }
        if (const QAccessible::Id id = pestanas_.value(i))
            if (QAccessibleInterface *p = QAccessible::accessibleInterface(id))
                return p;
        auto *p = new Pestana(barra(), i);
        pestanas_.insert(i, QAccessible::registerAccessibleInterface(p));
        return p;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        if (auto *p = dynamic_cast<const Pestana *>(hijo))
            return p->barra() == barra() && p->isValid() ? p->indice() : -1;
        const int j = hijo ? static_cast<int>(botones().indexOf(qobject_cast<QAbstractButton *>(hijo->object()))) : -1;
        return j < 0 ? -1 : barra()->count() + j;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const int i = barra()->tabAt(barra()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : QAccessibleWidget::childAt(x, y);
    }

private:
    mutable QHash<int, QAccessible::Id> pestanas_;
};

// A menu grid: header and tiles in the order they stand on screen.
class RejillaOrdenada : public QAccessibleWidget {
public:
    explicit RejillaOrdenada(RejillaMenu *r) : QAccessibleWidget(r) {}
    QList<QWidget *> orden() const { return static_cast<RejillaMenu *>(widget())->enOrden(); }
    int childCount() const override { return static_cast<int>(orden().size()); }
    QAccessibleInterface *child(int i) const override {
        const auto o = orden();
        return i >= 0 && i < o.size() ? QAccessible::queryAccessibleInterface(o.at(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *hijo) const override {
        return hijo ? static_cast<int>(orden().indexOf(qobject_cast<QWidget *>(hijo->object()))) : -1;
    }
};

// A LecturaUnica frame: one static text, no children.
class TextoUnico : public QAccessibleWidget {
public:
    explicit TextoUnico(LecturaUnica *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<LecturaUnica *>(widget())->lectura() : QString();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// A menu tile or row: a button named by its title, pressed by its action.
class Pulsable : public QAccessibleWidget {
public:
    explicit Pulsable(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &accion) override {
        if (accion == pressAction())
            QMetaObject::invokeMethod(widget(), "pulsada");
        else
            QAccessibleWidget::doAction(accion);
    }
};

QAccessibleInterface *fabrica(const QString &clase, QObject *objeto) {
    QAccessibleInterface *i = accesibles::interfazPara<QTabBar, BarraPestanas>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<RejillaMenu, RejillaOrdenada>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<LecturaUnica, TextoUnico>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<TarjetaMenu, Pulsable>(clase, objeto);
    if (!i)
        i = accesibles::interfazPara<FilaMenu, Pulsable>(clase, objeto);
    return i;
}

// Keeps the picture at the start of its field, centred in height.
class IconoCampo : public QLabel {
public:
    static constexpr int lado = 16;
    static constexpr int margen = 6;

    IconoCampo(QLineEdit *campo, const QIcon &icono) : QLabel(campo) {
        setPixmap(icono.pixmap(lado, lado));
        setFixedSize(lado, lado);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        campo->installEventFilter(this);
        colocar();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override {
        if (objeto == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            colocar();
        return QLabel::eventFilter(objeto, e);
    }

private:
    void colocar() { move(margen, (parentWidget()->height() - lado) / 2); }
};

}  // namespace

namespace accesibles {

// Qt keeps one copy of a factory however often it is installed.
void instalar() { QAccessible::installFactory(fabrica); }

void iconoAlInicio(QLineEdit *campo, const QIcon &icono) {
    new IconoCampo(campo, icono);
    const QMargins m = campo->textMargins();
    campo->setTextMargins(IconoCampo::lado + IconoCampo::margen, m.top(), m.right(), m.bottom());
}

void botonLimpiar(QLineEdit *campo, const QString &nombre) {
    campo->setClearButtonEnabled(true);
    // The clear button is a tool button built from this action: it takes the action's text as its name.
    if (auto *limpiar = campo->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"))) {
        limpiar->setText(nombre);
        limpiar->setToolTip(nombre);
    }
}

}  // namespace accesibles

// The interfaces go in place before the base is built: Qt makes and keeps a
// widget's interface at its first announcement, construction included.
LecturaUnica::LecturaUnica(QWidget *parent) : QFrame((accesibles::instalar(), parent)) {}

QString LecturaUnica::lectura() const {
    if (!lectura_.isEmpty())
        return lectura_;
    QStringList textos;
    for (const QLabel *l : findChildren<QLabel *>()) {
        QString t = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
            t = QTextDocumentFragment::fromHtml(t).toPlainText();
        t = t.simplified();
        if (l->isVisibleTo(this) && !t.isEmpty())
            textos << t;
    }
    if (textos.size() < 2)
        return textos.join(QString());
    const QString titulo = textos.takeFirst();
    return titulo + (titulo.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": "))
           + textos.join(QLatin1Char(' '));
}

void LecturaUnica::fijarLectura(const QString &texto) {
    if (texto == lectura_)
        return;
    lectura_ = texto;
    if (QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}
