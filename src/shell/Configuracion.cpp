/*
 * Reads start-up options from the arguments and installation settings from an INI file, and opens
 * that file again on each lookup, so a path set with fijarArchivo counts from the next call. The
 * server address is chosen by precedence and applied through setUrlGlobal. The feed and warehouse
 * addresses fall back to url_global() at call time, so they follow whatever address was applied
 * before. The commission vendor list is a function-local static that loading or tests replace.
 */
#include "shell/Configuracion.h"

#include "servidor/DireccionServidor.h"

#include <QSettings>
#include <QStandardPaths>

OpcionesInicio leerOpcionesInicio(const QStringList &argumentos) {
    OpcionesInicio op;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        if (a == QLatin1String("--server") && i + 1 < argumentos.size())
            op.servidor = argumentos[++i];
        else if (a.startsWith(QLatin1String("--server=")))
            op.servidor = a.mid(9);
        else if (a == QLatin1String("--indicadores"))
            op.indicadores = true;
    }
    return op;
}

namespace {
// Empty until fijarArchivo sets it; while empty, archivo() answers the standard per-application
// config folder.
QString &rutaFijada() {
    static QString r;
    return r;
}
}  // namespace

QString Configuracion::archivo() {
    if (!rutaFijada().isEmpty())
        return rutaFijada();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/configuracion.ini");
}

void Configuracion::fijarArchivo(const QString &ruta) { rutaFijada() = ruta; }

QString Configuracion::resolverServidor(const OpcionesInicio &op) {
    QString url = op.servidor;
    if (url.isEmpty())
        url = qEnvironmentVariable("QUIMORA_SERVER_URL");
    if (url.isEmpty())
        url = QSettings(archivo(), QSettings::IniFormat).value(QStringLiteral("servidor/url_global")).toString();
    // Only a non-empty address is applied; when all three sources are empty, the address already
    // set is answered unchanged.
    if (!url.isEmpty())
        setUrlGlobal(url);
    return url_global();
}

QString Configuracion::direccionFeed() {
    const QString propia =
        QSettings(archivo(), QSettings::IniFormat).value(QStringLiteral("actualizaciones/feed")).toString();
    return propia.isEmpty() ? url_global() + QStringLiteral("/quimora/updates/appcast.xml") : propia;
}

QString Configuracion::hostMensajeria() {
    const QString propio =
        QSettings(archivo(), QSettings::IniFormat).value(QStringLiteral("mensajeria/host")).toString();
    return propio.isEmpty() ? QStringLiteral("https://web.whatsapp.com") : propio;
}

QString Configuracion::baseAlmacen() {
    const QString propia = QSettings(archivo(), QSettings::IniFormat).value(QStringLiteral("almacen/base")).toString();
    return propia.isEmpty() ? url_global() + QStringLiteral("/quimora/almacen") : propia;
}

namespace {
QList<qint64> &comisionAutomatica() {
    static QList<qint64> ids{32, 33};
    return ids;
}
}  // namespace

QList<qint64> Configuracion::vendedoresComisionAutomatica() { return comisionAutomatica(); }

void Configuracion::fijarVendedoresComisionAutomatica(QList<qint64> ids) { comisionAutomatica() = std::move(ids); }

// A missing key keeps the current list. A present key replaces it with whatever parses, so "32, x,
// 40" gives 32 and 40, and "x" gives an empty list.
void Configuracion::cargarVendedoresComisionAutomatica() {
    const QVariant valor = QSettings(archivo(), QSettings::IniFormat)
                               .value(QStringLiteral("entregas/vendedores_comision_automatica"));
    if (!valor.isValid())
        return;
    // QSettings answers a list for "32, 33" and a text for a single id.
    const QStringList partes = valor.typeId() == QMetaType::QStringList
                                   ? valor.toStringList()
                                   : valor.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<qint64> ids;
    for (const QString &p : partes) {
        bool ok = false;
        const qint64 id = p.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    comisionAutomatica() = ids;
}
