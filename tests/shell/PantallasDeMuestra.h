#pragma once
// Every screen of the program, opened with the stand-in's sample replies.
// The walks that look at all of them (what is cut off, what assistive
// technology reads) share this list and this fixture.

#include "ApoyoPantallas.h"

#include <QPointer>
#include <QSize>
#include <QTabBar>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace apoyo {

// The users of the sample logins: "admin" (every module, point of sale 1,
// whose box the samples hold open), "vendedor" and "luis", the independent
// seller.
UserModel usuarioMuestra(const char *nombre);

struct PantallaMuestra {
    const char *nombre;
    std::function<Pantalla *()> crear;
};
// Failure output names the screen.
inline void PrintTo(const PantallaMuestra &p, std::ostream *os) { *os << p.nombre; }
inline std::string nombreDeMuestra(const ::testing::TestParamInfo<PantallaMuestra> &i) {
    return std::string(i.param.nombre);
}

std::vector<PantallaMuestra> todasLasPantallas();

}  // namespace apoyo

// A window on the sample replies, the warehouse clock on the samples' day and
// no installed setting redirecting the indicators or the warehouse.
class ConPantallasDeMuestra : public apoyo::ConNavegador {
protected:
    void SetUp() override;
    void TearDown() override;
    // The screen as it stands once its loads have ended: a reply can land a
    // few turns of the event loop after the last request settled, and what
    // is still loading shows its ring meanwhile.
    [[nodiscard]] bool esperarCarga() const;
    // `p` in place of every screen, in a window of that size, once the
    // screen spans the window and its loads have ended.
    void abrir(Pantalla *p, QSize tam);
    // Each tab of the screen's visible tab bars other than the current one,
    // chosen in turn as the user would, and `mirar` run once its loads end.
    void recorrerPestanas(const std::function<void(const QString &pestana)> &mirar);
};
