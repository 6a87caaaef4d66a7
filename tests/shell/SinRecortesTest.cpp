// Every screen, opened with the sample replies at the window sizes our
// points of sale use, shows all it holds: no visible widget sticks out of
// its parent unless a scroll bar of an enclosing scroll area reaches it, and
// no scroll area hides content behind a scroll bar it never shows. Each tab
// of a screen is looked at too. With QUIMORA_CAPTURAS set to a folder (and
// under xvfb-run for real pixels) it also saves what each screen shows.
#include "PantallasDeMuestra.h"

#include "widgets/Progreso.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <functional>

using namespace apoyo;

namespace {

// A widget as a failure names it: its kind, its names and where it stands.
QString describir(const QWidget *w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QLatin1Char('#') + w->objectName();
    if (!w->accessibleName().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(w->accessibleName());
    else if (auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(l->text().left(30));
    else if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        d += QStringLiteral(" \"%1\"").arg(b->text().left(30));
    const QRect g = w->geometry();
    return d + QStringLiteral(" [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// The user can bring the overflowing side into view with that scroll bar.
bool seAlcanza(const QScrollBar *barra, Qt::ScrollBarPolicy politica) {
    return politica != Qt::ScrollBarAlwaysOff && barra->maximum() > barra->minimum();
}

// What the user cannot see nor scroll to, under `raiz`, one line each.
QStringList recortes(QWidget *raiz) {
    QStringList hallados;
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisible())
            continue;
        // Content a scroll area holds beyond a scroll bar it never shows.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum())
                hallados << describir(w) + QStringLiteral(" holds %1 px more to the right and cannot scroll to them")
                                               .arg(area->horizontalScrollBar()->maximum());
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
                hallados << describir(w) + QStringLiteral(" holds %1 more below and cannot scroll to them")
                                               .arg(area->verticalScrollBar()->maximum());
        }
        const QWidget *padre = w->parentWidget();
        const QRect g = w->geometry();
        const QRect dentro = padre->rect();
        // A widget of no size shows nothing to cut.
        if (g.isEmpty() || dentro.contains(g))
            continue;
        const bool fueraX = g.left() < dentro.left() || g.right() > dentro.right();
        const bool fueraY = g.top() < dentro.top() || g.bottom() > dentro.bottom();
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(padre->parentWidget());
            area && area->viewport() == padre
            && (!fueraX || seAlcanza(area->horizontalScrollBar(), area->horizontalScrollBarPolicy()))
            && (!fueraY || seAlcanza(area->verticalScrollBar(), area->verticalScrollBarPolicy())))
            continue;
        hallados << describir(w) + QStringLiteral(" is cut by ") + describir(padre);
    }
    return hallados;
}

}  // namespace

class SinRecortes : public ConPantallasDeMuestra, public ::testing::WithParamInterface<PantallaMuestra> {
protected:
    void SetUp() override {
        ConPantallasDeMuestra::SetUp();
        capturas = qEnvironmentVariable("QUIMORA_CAPTURAS");
        if (!capturas.isEmpty())
            QDir().mkpath(capturas);
    }
    void capturar(const QString &nombre) const {
        if (!capturas.isEmpty())
            nav->grab().save(capturas + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    QString capturas;
};

TEST_P(SinRecortes, EverythingShownCanBeSeenOrScrolledTo) {
    const PantallaMuestra &caso = GetParam();
    for (const QSize tam : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        const QString medida = QStringLiteral("%1x%2").arg(tam.width()).arg(tam.height());
        SCOPED_TRACE(medida.toStdString());
        abrir(caso.crear(), tam);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(recortes(nav.get()), QStringList());
        const QString nombre = QString::fromLatin1(caso.nombre) + QLatin1Char('_') + medida;
        capturar(nombre);
        recorrerPestanas([&](const QString &pestana) {
            EXPECT_EQ(recortes(nav.get()), QStringList());
            capturar(nombre + pestana);
        });
        ASSERT_FALSE(HasFatalFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Todas, SinRecortes, ::testing::ValuesIn(todasLasPantallas()), nombreDeMuestra);

// The check itself, on small windows that cut (or scroll to) a tall child
// the way a screen could.
TEST(RecortesDetectados, ACutNeedsAScrollBarThatReachesIt) {
    struct Caso {
        const char *nombre;
        std::function<QWidget *(QWidget *)> armar;  // answers the widget that must be reached
        bool cortado;
    };
    const auto alto = [](QWidget *padre) {
        auto *w = new QLabel(QStringLiteral("alto"), padre);
        w->setObjectName(QStringLiteral("alto"));
        w->setFixedSize(200, 400);
        return w;
    };
    const auto enArea = [alto](QWidget *raiz, Qt::ScrollBarPolicy vertical) {
        auto *area = new QScrollArea(raiz);
        area->setGeometry(0, 0, 300, 200);
        area->setVerticalScrollBarPolicy(vertical);
        area->setWidget(alto(nullptr));
        return area->widget();
    };
    const QList<Caso> casos = {
        {"a box smaller than its child", [alto](QWidget *raiz) {
             auto *caja = new QFrame(raiz);
             caja->setGeometry(0, 0, 300, 192);
             return alto(caja);
         }, true},
        {"a scroll area that scrolls to it",
         [enArea](QWidget *raiz) { return enArea(raiz, Qt::ScrollBarAsNeeded); }, false},
        {"a scroll area without its vertical bar",
         [enArea](QWidget *raiz) { return enArea(raiz, Qt::ScrollBarAlwaysOff); }, true},
        {"a box inside a scroll area that scrolls", [enArea](QWidget *raiz) {
             QWidget *contenido = enArea(raiz, Qt::ScrollBarAsNeeded);
             auto *caja = new QFrame(contenido);
             caja->setGeometry(0, 0, 200, 100);
             auto *dentro = new QLabel(QStringLiteral("dentro"), caja);
             dentro->setGeometry(0, 50, 200, 100);
             return static_cast<QWidget *>(dentro);
         }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget raiz;
        raiz.resize(320, 240);
        QWidget *objetivo = c.armar(&raiz);
        raiz.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&raiz));
        // A scroll area learns its range once its content is laid out.
        if (auto *area = raiz.findChild<QScrollArea *>()) {
            ASSERT_TRUE(QTest::qWaitFor([area] { return area->verticalScrollBar()->maximum() > 0; }, 5000));
        }
        ASSERT_TRUE(objetivo->isVisible());
        EXPECT_EQ(!recortes(&raiz).isEmpty(), c.cortado) << recortes(&raiz).join(QLatin1Char('\n')).toStdString();
    }
}
