#pragma once
// What a prize editor of the settings screen and of a vendor's own prize
// table does with the typed text, case by case: a whole number of 0 or more
// becomes the prize; text that is not a number closes the editor and changes
// nothing; any other number is one the sale cannot read back, refused while
// the editor stays open.

#include <vector>

namespace apoyo {

struct CasoPremio {
    enum Fin { Toma, Cierra, Rechaza };
    const char *texto;
    Fin fin;
    double premio = 0;       // Toma: the new prize
    bool fraccion = false;   // Rechaza: refused for its decimals
};

inline const std::vector<CasoPremio> &casosPremio() {
    static const std::vector<CasoPremio> casos = {
        {"abc", CasoPremio::Cierra},
        {"", CasoPremio::Cierra},
        {"-5", CasoPremio::Rechaza},
        {"1e19", CasoPremio::Rechaza},
        {"2.5", CasoPremio::Rechaza, 0, true},
        {"0", CasoPremio::Toma, 0},
        {"420", CasoPremio::Toma, 420},
    };
    return casos;
}

inline const char *const kPremioNoValido = "El premio debe ser un número entero no negativo";

}  // namespace apoyo
