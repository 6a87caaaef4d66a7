// Every write of the program, one row each: it goes out once whatever the
// user tries while it runs, and a reply lost on its way back reloads what it
// changes and says to check before repeating.
#include "escrituras/TablaEscrituras.h"

#include "servidor/Desenlace.h"
#include "widgets/BarraMensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace apoyo;

QList<QWidget *> MesaEscrituras::raices() const {
    QList<QWidget *> r{nav.get()};
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != nav.get() && w->isVisible())
            r.append(w);
    return r;
}

QString MesaEscrituras::nombreDe(const QWidget *w) {
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return {};
}

QDialog *MesaEscrituras::dialogoVisible() const {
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
    ASSERT_NE(b, nullptr) << nombre.toStdString();
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
}

void MesaEscrituras::enter(QWidget *w) const {
    if (!w)
        w = QApplication::focusWidget();
    if (w)
        QTest::keyClick(w, Qt::Key_Return);
}

void MesaEscrituras::cerrarDialogo() const {
    if (QDialog *d = dialogoVisible()) {
        QTest::keyClick(d, Qt::Key_Escape);
        QPointer<QDialog> g(d);
        if (g && g->isVisible())
            g->close();
    }
}

bool MesaEscrituras::avisaComprobar(int ms) const {
    const QString aviso = servidor::avisoDesenlaceIncierto();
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
    if (!d)
        return nullptr;
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->accessibleName() == nombre || b->text() == nombre)
            return b;
    return nullptr;
}

std::function<bool(const prueba::PeticionRegistrada &)> conAccion(const std::string &accion) {
    return [accion](const prueba::PeticionRegistrada &p) {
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
    r.cortarCuerpo = true;
    return r;
}

}  // namespace

class Escrituras : public MesaEscrituras, public ::testing::WithParamInterface<FilaEscritura> {};

TEST_P(Escrituras, GoesOutOnceAndALostReplyReloadsAndWarns) {
    const FilaEscritura &fila = GetParam();
    responderConMuestras();
    fila.preparar(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarReposo());
    servidor->olvidarPeticiones();

    auto puerta = retener(fila.script, perdida());
    fila.confirmar(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(esperarRetenidas(*puerta)) << "the confirmation sent no " << fila.script;

    for (const RutaRepetida &ruta : fila.rutas) {
        SCOPED_TRACE(ruta.nombre);
        ruta.intentar(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    puerta->abrir();
    ASSERT_TRUE(esperarReposo());
    const auto enviadas = peticionesA(fila.script);
    const auto veces = std::count_if(enviadas.begin(), enviadas.end(), [&](const PeticionRegistrada &p) {
        return !fila.esLaEscritura || fila.esLaEscritura(p);
    });
    EXPECT_EQ(veces, 1) << "sent again while it ran";
    for (const std::string &r : fila.recargas) {
        // A reload from the write's own script must be a request other
        // than the write, or the write itself would pass for it.
        const auto leidas = peticionesA(r);
        const bool releida = std::any_of(leidas.begin(), leidas.end(), [&](const PeticionRegistrada &p) {
            return r != fila.script || (fila.esLaEscritura && !fila.esLaEscritura(p));
        });
        EXPECT_TRUE(releida) << r << " was not reloaded after the lost reply";
    }
    EXPECT_TRUE(avisaComprobar()) << "no word to check before repeating";
}

INSTANTIATE_TEST_SUITE_P(Todas, Escrituras, ::testing::ValuesIn(todas()), nombreDePrueba);
