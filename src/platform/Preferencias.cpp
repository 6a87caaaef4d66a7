/*
 * Keeps preferences in an INI file through QSettings, opened once per instance at the path that
 * archivo() gives at construction. Reads give nullopt when a key is absent or its value does not
 * convert. Each write, removal or clear is synced to disk at once and answers whether QSettings
 * then reports no error.
 */
#include "platform/Preferencias.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// A function-local static, so the override exists before any Preferencias is built; empty means
// the standard configuration folder.
QString &rutaFijada() {
    static QString r;
    return r;
}
}  // namespace

QString Preferencias::archivo() {
    if (!rutaFijada().isEmpty())
        return rutaFijada();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferencias.ini");
}

void Preferencias::fijarArchivo(const QString &ruta) { rutaFijada() = ruta; }

Preferencias::Preferencias() {
    // archivo() is read only here, so fijarArchivo must run before construction to affect this
    // instance.
    QDir().mkpath(QFileInfo(archivo()).absolutePath());
    ajustes_ = std::make_unique<QSettings>(archivo(), QSettings::IniFormat);
}

Preferencias::~Preferencias() = default;

QStringList Preferencias::claves() const { return ajustes_->allKeys(); }

std::optional<QString> Preferencias::texto(const QString &clave) const {
    const QVariant v = ajustes_->value(clave);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<int> Preferencias::entero(const QString &clave) const {
    const QVariant v = ajustes_->value(clave);
    bool ok = false;
    // An absent key gives an invalid QVariant whose toInt fails, so it needs no separate check; a
    // stored text "12" reads 12.
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<bool> Preferencias::booleano(const QString &clave) const {
    const QVariant v = ajustes_->value(clave);
    if (!v.isValid())
        return std::nullopt;
    // Only true or false, in any letter case, count; a stored "1" or "yes" gives nullopt.
    const QString t = v.toString().toLower();
    if (t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("false"))
        return false;
    return std::nullopt;
}

bool Preferencias::guardar() {
    ajustes_->sync();
    return ajustes_->status() == QSettings::NoError;
}

bool Preferencias::escribirTexto(const QString &clave, const QString &valor) {
    ajustes_->setValue(clave, valor);
    return guardar();
}

bool Preferencias::escribirEntero(const QString &clave, int valor) {
    ajustes_->setValue(clave, valor);
    return guardar();
}

bool Preferencias::escribirBooleano(const QString &clave, bool valor) {
    ajustes_->setValue(clave, valor);
    return guardar();
}

bool Preferencias::quitar(const QString &clave) {
    ajustes_->remove(clave);
    return guardar();
}

bool Preferencias::vaciar() {
    ajustes_->clear();
    return guardar();
}
