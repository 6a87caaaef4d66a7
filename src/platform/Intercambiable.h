#pragma once
// A platform service that the program reaches through one shared instance:
// the system's own by default, a stand-in once tests install one.

#include <memory>

template<typename Servicio>
class Intercambiable {
public:
    // The service in use; callers keep the pointer across their awaits so a
    // swap in between never pulls it from under them.
    static std::shared_ptr<Servicio> actual() {
        auto &r = ranura();
        if (!r)
            r = Servicio::delSistema();
        return r;
    }
    // Installs `servicio`; nullptr brings back the system's own.
    static void fijar(std::shared_ptr<Servicio> servicio) { ranura() = std::move(servicio); }

private:
    static std::shared_ptr<Servicio> &ranura() {
        static std::shared_ptr<Servicio> r;
        return r;
    }
};
