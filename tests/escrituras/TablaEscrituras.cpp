// Every write of the program, one row each: it goes out once whatever the
// user tries while it runs, and a reply lost on its way back reloads what it
// changes and says to check before repeating; until that reload has
// answered, the write is not offered again.
#include "escrituras/TablaEscrituras.h"

#include "servidor/Desenlace.h"
#include "servidor/Nucleo.h"
#include "widgets/BarraMensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace apoyo;

QList<QWidget *> MesaEscrituras::raices() const {
    // The navigator always comes first, then every other visible top-level widget, such as dialogs
    // and message boxes shown as their own windows; hidden top-levels are left out.
    QList<QWidget *> r{nav.get()};
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != nav.get() && w->isVisible())
            r.append(w);
    return r;
}

QString MesaEscrituras::nombreDe(const QWidget *w) {
    // An accessible name takes precedence over a button's text; a widget that is not a button and
    // has no accessible name gets an empty name.
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return {};
}

QDialog *MesaEscrituras::dialogoVisible() const {
    // An active modal widget that is a dialog wins; otherwise the last visible dialog in the order
    // of the roots and their children is taken as the one on top.
    if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return d;
    QDialog *ultimo = nullptr;
    for (QWidget *raiz : raices())
        for (QDialog *d : raiz->findChildren<QDialog *>())
            if (d->isVisible())
                ultimo = d;
    return ultimo;
}

void MesaEscrituras::pulsar(const QString &nombre) const {
    auto *b = control<QAbstractButton>(nombre);
    // A missing control fails the test, yet a hidden one is not clicked, as a user could not click
    // it.
    ASSERT_NE(b, nullptr) << nombre.toStdString();
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

void MesaEscrituras::enter(QWidget *w) const {
    // With no widget given, the focused widget receives Return; when nothing has focus no key is
    // sent.
    if (!w)
        w = QApplication::focusWidget();
    if (w)
        QTest::keyClick(w, Qt::Key_Return);
}

void MesaEscrituras::cerrarDialogo() const {
    if (QDialog *d = dialogoVisible()) {
        QTest::keyClick(d, Qt::Key_Escape);
        // QPointer turns null if the dialog is destroyed while Escape is handled, so close is
        // called only on a dialog that still exists and still shows.
        QPointer<QDialog> g(d);
        if (g && g->isVisible())
            g->close();
    }
}

bool MesaEscrituras::avisaComprobar(const QString &propio, int ms) const {
    // An empty sentence means servidor::avisoDesenlaceIncierto(). The lambda polls for up to ms
    // milliseconds (5000 by default) through message bars, visible labels and message boxes in
    // every root.
    const QString aviso = propio.isEmpty() ? servidor::avisoDesenlaceIncierto() : propio;
    return QTest::qWaitFor(
        [&] {
            for (QWidget *raiz : raices()) {
                for (BarraMensajes *b : raiz->findChildren<BarraMensajes *>())
                    for (const QString &t : b->textos())
                        if (t.contains(aviso))
                            return true;
                for (QLabel *l : raiz->findChildren<QLabel *>())
                    if (l->isVisible() && l->text().contains(aviso))
                        return true;
                // findChildren does not include the root itself, so a message box shown as its own
                // window is checked separately.
                if (auto *m = qobject_cast<QMessageBox *>(raiz); m && m->text().contains(aviso))
                    return true;
                for (QMessageBox *m : raiz->findChildren<QMessageBox *>())
                    if (m->isVisible() && m->text().contains(aviso))
                        return true;
            }
            return false;
        },
        ms);
}

bool MesaEscrituras::ofrecida(const std::vector<QString> &nombres) const {
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *raiz : raices())
        for (QWidget *w : raiz->findChildren<QWidget *>()) {
            // A control counts only when it shows, is enabled and is named one of nombres; while a
            // modal widget is active it must also belong to that modal's window. With the checkout
            // dialog modal, its "Confirmar Pago" counts but the "Carrito" behind it does not.
            if (!w->isVisible() || !w->isEnabled() || std::find(nombres.begin(), nombres.end(), nombreDe(w)) == nombres.end())
                continue;
            if (!modal || w->window() == modal)
                return true;
        }
    return false;
}

void MesaEscrituras::cerrarMensajes() const {
    for (QWidget *raiz : raices()) {
        QList<QMessageBox *> mensajes = raiz->findChildren<QMessageBox *>();
        // The root itself is added for the same reason as in avisaComprobar.
        if (auto *m = qobject_cast<QMessageBox *>(raiz))
            mensajes.append(m);
        for (QMessageBox *m : mensajes)
            if (m->isVisible())
                m->reject();
    }
    // Processing events lets the rejected boxes close before the caller checks what is offered.
    QCoreApplication::processEvents();
}

UserModel administrador() {
    UserModel u;
    u.idusuario = 5;
    u.usuario = QStringLiteral("ana");
    u.tipoUsuario = QStringLiteral("administrador");
    u.puntoVentaId = 1;
    u.puntoVentaNombre = QStringLiteral("Central");
    return u;
}

QPushButton *botonDe(QDialog *d, const QString &nombre) {
    // A null dialog gives nullptr, and the first button whose accessible name or text matches is
    // returned.
    if (!d)
        return nullptr;
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->accessibleName() == nombre || b->text() == nombre)
            return b;
    return nullptr;
}

std::function<bool(const prueba::PeticionRegistrada &)> conAccion(const std::string &accion) {
    return [accion](const prueba::PeticionRegistrada &p) {
        // Four forms match, in the body or the query: JSON with no space after the colon, JSON
        // with one space, a form string that starts with accion=…, or one with &accion=…. With
        // "crear", {"accion":"crear"}, "accion=crear&x=1" and "x=1&accion=crear" all match.
        const std::string json = "\"accion\":\"" + accion + "\"";
        const std::string json2 = "\"accion\": \"" + accion + "\"";
        const std::string par = "accion=" + accion;
        for (const std::string &t : {p.cuerpo, p.consulta})
            if (t.find(json) != std::string::npos || t.find(json2) != std::string::npos
                || t.rfind(par, 0) == 0 || t.find("&" + par) != std::string::npos)
                return true;
        return false;
    };
}

namespace {

std::vector<FilaEscritura> todas() {
    std::vector<FilaEscritura> t;
    // Each subsystem's list is a temporary vector, so its rows are moved into one list, in this
    // fixed order of subsystems.
    for (auto lista : {escriturasVentas, escriturasSorteos, escriturasCaja, escriturasUsuarios, escriturasReportes,
                       escriturasAfiliados, escriturasAhorros, escriturasAlmacen, escriturasIndicadores})
        for (FilaEscritura &f : lista())
            t.push_back(std::move(f));
    return t;
}

// The test's name from the action the user sees: letters and digits only.
std::string nombreDePrueba(const ::testing::TestParamInfo<FilaEscritura> &i) {
    std::string n;
    bool mayuscula = true;
    // NFD decomposition splits accented letters into a base letter and a non-spacing mark. ASCII
    // letters and digits are kept, with the first of each word uppercased; marks are skipped
    // without starting a new word, and any other character does start one. "Ventas del Día ·
    // Anular Boleto" becomes "VentasDelDiaAnularBoleto".
    for (QChar c : QString::fromStdString(i.param.accion).normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            n += mayuscula ? static_cast<char>(std::toupper(c.toLatin1())) : c.toLatin1();
            mayuscula = false;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            mayuscula = true;
        }
    }
    return n;
}

// The reply is held until the test has tried every route, then the
// connection drops halfway through it: the write may have been stored.
Respuesta perdida() {
    Respuesta r = Respuesta::json(R"({"success": true, "mensaje": "ok", "message": "ok"})");
    // The reply claims success, but cortarCuerpo cuts its body, so the program cannot tell whether
    // the write was stored.
    r.cortarCuerpo = true;
    return r;
}

}  // namespace

class Escrituras : public MesaEscrituras, public ::testing::WithParamInterface<FilaEscritura> {};

TEST_P(Escrituras, GoesOutOnceAndALostReplyReloadsAndWarns) {
    const FilaEscritura &fila = GetParam();
    responderConMuestras();
    fila.preparar(*this);
    // The helpers' ASSERTs return only from the helper, so HasFatalFailure stops the test itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarReposo());
    // The requests made while preparing are forgotten, so every count below starts at the
    // confirmation.
    servidor->olvidarPeticiones();

    // retener holds the write's next request and answers it with the lost reply only when the gate
    // opens; the routes are tried in the meantime.
    auto puerta = retener(fila.script, perdida());
    fila.confirmar(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarRetenidas(*puerta)) << "the confirmation sent no " << fila.script;

    for (const RutaRepetida &ruta : fila.rutas) {
        // SCOPED_TRACE adds the route's name to any failure inside it.
        SCOPED_TRACE(ruta.nombre);
        ruta.intentar(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    puerta->abrir();
    ASSERT_TRUE(esperarReposo());
    const auto enviadas = peticionesA(fila.script);
    // Without esLaEscritura every request to the script counts; with it only the requests it
    // accepts, and exactly one may have gone out.
    const auto veces = std::count_if(enviadas.begin(), enviadas.end(), [&](const PeticionRegistrada &p) {
        return !fila.esLaEscritura || fila.esLaEscritura(p);
    });
    EXPECT_EQ(veces, 1) << "sent again while it ran";
    for (const std::string &r : fila.recargas) {
        // A reload from the write's own script must be a request other
        // than the write, or the write itself would pass for it.
        const auto leidas = peticionesA(r);
        const bool releida = std::any_of(leidas.begin(), leidas.end(), [&](const PeticionRegistrada &p) {
            // A reload to another script counts as soon as any request reached it; on the write's
            // own script it counts only through a filter that rejects it. The client rows use
            // conAccion, so a listing of clientes.php without "accion" passes as the reload.
            return r != fila.script || (fila.esLaEscritura && !fila.esLaEscritura(p));
        });
        EXPECT_TRUE(releida) << r << " was not reloaded after the lost reply";
    }
    EXPECT_TRUE(avisaComprobar(fila.avisoPropio)) << "no word to check before repeating";
}

TEST_P(Escrituras, AfterALostReplyTheWriteWaitsForItsReload) {
    const FilaEscritura &fila = GetParam();
    // Rows that name no controls are skipped, since neither "not offered" nor "offered again" can
    // be checked.
    if (fila.ofrecen.empty())
        GTEST_SKIP() << "the row names no control that offers the write yet";
    responderConMuestras();
    fila.preparar(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarReposo());
    ASSERT_TRUE(ofrecida(fila.ofrecen)) << "the write is not offered before it runs";
    servidor->olvidarPeticiones();

    // The write's reply is lost; the first request of each reload after it
    // waits until the test lets it go, answered as the samples answer it.
    auto escritura = retener(fila.script, perdida());
    std::vector<std::shared_ptr<prueba::Compuerta>> recargas;
    std::vector<std::function<bool(const PeticionRegistrada &)>> delaRecarga;
    for (const std::string &r : fila.recargas) {
        // Each reload script gets a gate that holds its next request; on the write's own script
        // the filter keeps the write itself from being caught as the reload.
        auto c = std::make_shared<prueba::Compuerta>();
        std::function<bool(const PeticionRegistrada &)> cual;
        if (r == fila.script && fila.esLaEscritura)
            cual = [es = fila.esLaEscritura](const PeticionRegistrada &p) { return !es(p); };
        servidor->retenerSiguiente("/quimora/" + r, c, cual);
        recargas.push_back(c);
        // delaRecarga keeps the same filter, or accepts every request when there is none, for
        // picking the held requests out of the log later.
        delaRecarga.push_back(cual ? cual : [](const PeticionRegistrada &) { return true; });
    }
    // The reload's requests on their way while it is held, with how many
    // times the routes tried sent each again: the write's reload runs once,
    // none of them is sent a second time but by a route (a dialog reopened
    // loads what it shows).
    struct DeLaRecarga {
        std::string script;
        PeticionRegistrada peticion;
        long porRutas = 0;
    };
    std::vector<DeLaRecarga> retenidasRecarga;
    // Two requests count as the same when method, query and body all match.
    const auto vecesPedida = [&](const std::string &script, const PeticionRegistrada &p) {
        const auto enviadas = peticionesA(script);
        return std::count_if(enviadas.begin(), enviadas.end(), [&](const PeticionRegistrada &q) {
            return q.metodo == p.metodo && q.consulta == p.consulta && q.cuerpo == p.cuerpo;
        });
    };
    fila.confirmar(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarRetenidas(*escritura)) << "the confirmation sent no " << fila.script;
    // The write is let go as soon as it is held, so its lost reply starts the reload; in the first
    // test it stays held through the routes.
    escritura->abrir();

    const auto vecesEnviada = [&] {
        const auto enviadas = peticionesA(fila.script);
        return std::count_if(enviadas.begin(), enviadas.end(), [&](const PeticionRegistrada &p) {
            return !fila.esLaEscritura || fila.esLaEscritura(p);
        });
    };
    if (!recargas.empty()) {
        // A reload of several requests may send them one after another: the
        // first that reaches its gate holds it.
        const auto retenidas = [&] {
            int n = 0;
            for (const auto &c : recargas)
                n += c->retenidas();
            return n;
        };
        // Up to 15 s are allowed for a reload to reach its gate.
        ASSERT_TRUE(QTest::qWaitFor([&] { return retenidas() > 0; }, 15000)) << "nothing was reloaded";
        // Only held reloads are on their way, and what the lost reply started
        // has run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return servidor::peticionesEnCurso() == retenidas(); }));
        // Events are processed so that what the lost reply started has reached the screen before
        // its state is read.
        QCoreApplication::processEvents();
        for (size_t i = 0; i < fila.recargas.size(); ++i)
            for (const PeticionRegistrada &p : peticionesA(fila.recargas[i]))
                if (delaRecarga[i](p))
                    retenidasRecarga.push_back({fila.recargas[i], p, -vecesPedida(fila.recargas[i], p)});
        // A modal message box, such as the warning after the lost reply, would hide every control
        // from ofrecida, so closing it makes "not offered" a real finding.
        cerrarMensajes();
        EXPECT_FALSE(ofrecida(fila.ofrecen)) << "offered again before the reload answered";
        for (const RutaRepetida &ruta : fila.rutas) {
            SCOPED_TRACE(ruta.nombre);
            ruta.intentar(*this);
            ASSERT_FALSE(HasFatalFailure());
        }
        for (DeLaRecarga &r : retenidasRecarga)
            r.porRutas += vecesPedida(r.script, r.peticion);
        EXPECT_EQ(vecesEnviada(), 1) << "sent again before the reload answered";
        // Every gate opens at once, answered as the sample replies answer.
        for (auto &c : recargas)
            c->abrir();
    }
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Messages are closed on each poll, since more may appear once the reload answers.
        cerrarMensajes();
        return ofrecida(fila.ofrecen);
    })) << "not offered once the reload answered";
    EXPECT_EQ(vecesEnviada(), 1);
    ASSERT_TRUE(esperarReposo());
    for (const DeLaRecarga &r : retenidasRecarga)
        EXPECT_EQ(vecesPedida(r.script, r.peticion) - r.porRutas, 1)
            << r.script << "?" << r.peticion.consulta << " " << r.peticion.cuerpo << " was reloaded twice";
}

// Each row becomes one instance of both tests, named by nombreDePrueba; PrintTo in the header
// prints the row by its action.
INSTANTIATE_TEST_SUITE_P(Todas, Escrituras, ::testing::ValuesIn(todas()), nombreDePrueba);
