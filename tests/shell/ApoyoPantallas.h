#pragma once
// Helpers for screen tests: a navigator window on the stand-in server, users
// built from login replies, and widgets found the way a user names them.

#include "Apoyo.h"

#include "registros/UserModel.h"
#include "shell/Navegador.h"
#include "shell/Pantalla.h"
#include "widgets/BarraMensajes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QWidget>

namespace apoyo {

// The widget of kind W under `raiz` whose accessible name is `nombre`.
template<typename W>
W *porNombre(QObject *raiz, const QString &nombre) {
    for (W *w : raiz->findChildren<W *>())
        if (w->accessibleName() == nombre)
            return w;
    return nullptr;
}

// The class a screen stands for: a placeholder names it as its object name.
inline QString nombreDePantalla(const QWidget *p) {
    if (!p)
        return {};
    return p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
}

// A login reply's user: role, id and the module flags set to "SI".
inline UserModel usuarioDe(const std::string &tipo, qint64 id, std::initializer_list<const char *> si = {}) {
    Json j = {{"idusuario", id},        {"usuario", "ana"},      {"punto_venta_id", 1},
              {"punto_venta_nombre", "Punto Central"}, {"tipo_usuario", tipo}};
    for (const char *k : si)
        j[k] = "SI";
    return UserModel::fromJson(j);
}

// One window with the screen stack and its message bar.
class ConNavegador : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        nav = std::make_unique<Navegador>();
        nav->resize(1250, 800);
    }
    void TearDown() override {
        // Screens go only once every load they sent has landed: one closed
        // with a load on its way is a case of its own, and a request still
        // on its way could miss the check for requests nobody scripted.
        EXPECT_TRUE(esperarReposo());
        nav.reset();
        ConServidor::TearDown();
    }
    void mostrar(Pantalla *p) {
        nav->apilar(p);
        nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(nav.get()));
    }
    // The screen in place of every open one, once the loads of those have
    // landed (see TearDown).
    void reemplazarTodo(Pantalla *p) {
        ASSERT_TRUE(esperarReposo());
        nav->reemplazarTodo(p);
        nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(nav.get()));
    }
    // The screen in place of every open one, once its own loads have landed.
    template<typename P>
    P *abrirEnLugar(P *p) {
        reemplazarTodo(p);
        EXPECT_TRUE(esperarReposo());
        return p;
    }
    // Every lottery menu builds its sale screen at once, and that screen
    // loads the next draw, the server time, the prize table and the open
    // draws; the screens its tiles open load their own data. Tests that open
    // them answer all of it with the sample replies.
    void responderConMuestras() { servidor->cargarMuestras(QUIMORA_MUESTRAS); }
    BarraMensajes *barra() const { return nav->mensajes(); }
    bool esperarBarra(const QString &texto, int ms = 5000) const {
        return QTest::qWaitFor([&] { return barra()->visibleAhora() && barra()->texto() == texto; }, ms);
    }
    // The open dialog of that object name, once it shows.
    QDialog *esperarDialogo(const QString &nombre, int ms = 5000) const {
        QDialog *d = nullptr;
        const bool visto = QTest::qWaitFor(
            [&] {
                d = nav->findChild<QDialog *>(nombre);
                return d && d->isVisible();
            },
            ms);
        return visto ? d : nullptr;
    }

    std::unique_ptr<Navegador> nav;
};

}  // namespace apoyo
