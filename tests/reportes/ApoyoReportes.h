#pragma once
// Helpers of the report and savings screen tests: a task left running while
// the test answers the dialog it opens, the settled point after code that a
// closed dialog resumes later, and every message a bar has shown.

#include "Apoyo.h"
#include "servidor/Nucleo.h"

#include <QChildEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace apoyo {

// Starts the task on the event loop; the flag turns true once it has ended,
// whether it returned or raised.
template<typename T>
std::shared_ptr<bool> lanzar(QCoro::Task<T> &&tarea) {
    auto fin = std::make_shared<bool>(false);
    [](QCoro::Task<T> t, std::shared_ptr<bool> f) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
        *f = true;
    }(std::move(tarea), fin);
    return fin;
}

// The shown dialog of that object name under `raiz`, once it shows; a
// closed one of the same name still waiting for deletion is passed over.
inline QDialog *esperarDialogoEn(QObject *raiz, const QString &nombre, int ms = 15000) {
    QDialog *d = nullptr;
    const bool visto = QTest::qWaitFor(
        [&] {
            d = nullptr;
            for (QDialog *x : raiz->findChildren<QDialog *>(nombre))
                if (x->isVisible())
                    d = x;
            return d != nullptr;
        },
        ms);
    return visto ? d : nullptr;
}

// The texts of every message the bar showed while this lived, in order, even
// those its own timer has hidden since.
class RegistroMensajes : public QObject {
public:
    explicit RegistroMensajes(QWidget *barra) : barra_(barra) { barra->installEventFilter(this); }
    const QStringList &textos() const { return textos_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        // Each message is a child of the bar that carries its text as its
        // name and shows once it is complete.
        if (o == barra_ && e->type() == QEvent::ChildAdded) {
            if (QObject *hijo = static_cast<QChildEvent *>(e)->child(); hijo->isWidgetType())
                hijo->installEventFilter(this);
        } else if (o != barra_ && e->type() == QEvent::Show && o->objectName() == QLatin1String("mensaje")) {
            const bool visto = std::any_of(vistos_.cbegin(), vistos_.cend(), [o](const QPointer<QObject> &v) { return v == o; });
            if (!visto) {
                vistos_.append(o);
                textos_.append(static_cast<QWidget *>(o)->accessibleName());
            }
        }
        return false;
    }

private:
    QPointer<QWidget> barra_;
    QList<QPointer<QObject>> vistos_;
    QStringList textos_;
};

}  // namespace apoyo
