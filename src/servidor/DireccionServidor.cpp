/*
 * Holds the server base address in a function-local static with a local default, and trims it
 * whenever it is set.
 */
#include "servidor/DireccionServidor.h"

namespace {
QString &urlGlobal() {
    static QString url = QStringLiteral("http://127.0.0.1:8080");
    return url;
}
}  // namespace

QString url_global() { return urlGlobal(); }

void setUrlGlobal(const QString &url) {
    QString limpia = url.trimmed();
    while (limpia.endsWith(QLatin1Char('/')))
        limpia.chop(1);
    urlGlobal() = limpia;
}
