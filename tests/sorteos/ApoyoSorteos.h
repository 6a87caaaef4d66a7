#pragma once
// A window on the stand-in server with stand-in printers, the alert dialogs
// of the draw screens found by their titles, and the messages of the bar as
// they appeared.

#include "../shell/ApoyoPantallas.h"
#include "../ventas/ReciboFalsos.h"

#include "Accesibilidad.h"

#include <QChildEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace sorteos_prueba {

using namespace apoyo;

// Waits until the object is destroyed. A dialog shown through mostrarDialogo
// goes once the code awaiting it has run, so this is the point after which
// what that code did can be asserted.
template<typename T>
[[nodiscard]] bool esperarDestruccion(const QPointer<T> &objeto, int ms = 5000) {
    return QTest::qWaitFor([&] { return objeto.isNull(); }, ms);
}

// Every message the bar put up, read as it appeared. The bar takes a message
// down on its own timer, so on a slow machine a test that reads the bar later
// may find it gone; it reads this record instead. A message shown again while
// it still shows only restarts its time and is not recorded again: a test
// that repeats one calls olvidar() first.
class MensajesVistos : public QObject {
public:
    struct Mensaje {
        QString texto;
        std::optional<BarraMensajes::Tipo> tipo;  // known when it was the newest
        int ms = 0;                               // how long it was to stay
    };

    explicit MensajesVistos(BarraMensajes *barra) : QObject(barra), barra_(barra) { barra->installEventFilter(this); }

    QStringList textos() const {
        QStringList t;
        for (const Mensaje &m : lista_)
            t << m.texto;
        return t;
    }
    // The latest message with this text, or none.
    const Mensaje *buscar(const QString &texto) const {
        for (qsizetype i = lista_.size() - 1; i >= 0; --i)
            if (lista_[i].texto == texto)
                return &lista_[i];
        return nullptr;
    }
    [[nodiscard]] bool esperar(const QString &texto, int ms = 5000) const {
        return QTest::qWaitFor([&] { return buscar(texto) != nullptr; }, ms);
    }
    // Hides the bar and forgets what it showed, so a message shown again is
    // seen again.
    void olvidar() {
        barra_->ocultar();
        lista_.clear();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == barra_ && e->type() == QEvent::ChildAdded) {
            // The row is still being built: read it once the bar is done with
            // it, which is long before its own timer can take it down.
            QPointer<QObject> fila(static_cast<QChildEvent *>(e)->child());
            QMetaObject::invokeMethod(this, [this, fila] { anotar(fila); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void anotar(QObject *fila) {
        auto *w = qobject_cast<QWidget *>(fila);
        if (!w || w->objectName() != QStringLiteral("mensaje"))
            return;
        auto *etiqueta = w->findChild<QLabel *>(QStringLiteral("textoMensaje"));
        if (!etiqueta)
            return;
        auto *reloj = w->findChild<QTimer *>();
        Mensaje m{etiqueta->text(), std::nullopt, reloj ? reloj->interval() : 0};
        // The bar tells only its newest message's kind.
        const QLayout *columna = barra_->layout();
        if (columna && columna->count() > 0 && columna->itemAt(columna->count() - 1)->widget() == w)
            m.tipo = barra_->tipo();
        lista_.append(m);
    }

    BarraMensajes *barra_;
    QList<Mensaje> lista_;
};

// The first draw of the list chosen on the registration screen, with 7 and
// "+1" typed as its winning numbers.
template<typename Registrar>
void llenarSorteo(Registrar *p) {
    auto *combo = p->template findChild<QComboBox *>(QStringLiteral("comboSorteo"));
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    p->template findChild<QLineEdit *>(QStringLiteral("numeroGanador"))->setText(QStringLiteral("7"));
    p->template findChild<QLineEdit *>(QStringLiteral("numeroExtra"))->setText(QStringLiteral("+1"));
}

class PantallaSorteos : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        ServicioImpresionCruda::fijar(cruda);
        ServicioImpresionPdf::fijar(pdf);
        vistos = new MensajesVistos(barra());
    }
    void TearDown() override {
        ServicioImpresionCruda::fijar(nullptr);
        ServicioImpresionPdf::fijar(nullptr);
        ConNavegador::TearDown();
    }

    // The visible alert with this title, once it shows.
    QMessageBox *esperarAlerta(const QString &titulo, int ms = 5000) const {
        QMessageBox *encontrada = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QMessageBox *m : nav->findChildren<QMessageBox *>())
                    if (m->isVisible() && m->windowTitle() == titulo)
                        encontrada = m;
                return encontrada != nullptr;
            },
            ms);
        return encontrada;
    }
    // Titles of every visible alert.
    QStringList alertas() const {
        QStringList t;
        for (QMessageBox *m : nav->findChildren<QMessageBox *>())
            if (m->isVisible())
                t << m->windowTitle();
        return t;
    }
    // Closes every visible alert and waits until the code that showed each
    // one has seen it closed.
    void cerrarAlertas() {
        QList<QPointer<QMessageBox>> cerradas;
        for (QMessageBox *m : nav->findChildren<QMessageBox *>())
            if (m->isVisible()) {
                cerradas << m;
                m->done(QMessageBox::Ok);
            }
        for (const auto &m : cerradas)
            EXPECT_TRUE(esperarDestruccion(m));
    }
    // The message the bar put up with this text, once it has.
    bool esperarMensaje(const QString &texto, int ms = 5000) const { return vistos->esperar(texto, ms); }

    // A body as sent, read as JSON.
    Json cuerpo(const std::string &script, size_t i = 0) const { return json(peticionesA(script).at(i).cuerpo); }

    std::shared_ptr<falsos::ImpresoraCruda> cruda = std::make_shared<falsos::ImpresoraCruda>();
    std::shared_ptr<falsos::ImpresoraPdf> pdf = std::make_shared<falsos::ImpresoraPdf>();
    QPointer<MensajesVistos> vistos;
};

}  // namespace sorteos_prueba
