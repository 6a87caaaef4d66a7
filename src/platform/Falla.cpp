/*
 * Gives a Falla's own screen text, else the exception's what() read as UTF-8.
 */
#include "platform/Falla.h"

namespace servidor {

QString textoDe(const std::exception &e) {
    if (auto f = dynamic_cast<const Falla *>(&e))
        return f->texto();
    return QString::fromUtf8(e.what());
}

}  // namespace servidor
