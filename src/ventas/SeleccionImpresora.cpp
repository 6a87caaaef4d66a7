#include "ventas/SeleccionImpresora.h"

#include "platform/ImpresionCruda.h"
#include "platform/Preferencias.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"

namespace {

bool contienePdf(const QString &nombre) { return nombre.toLower().contains(QLatin1String("pdf")); }

bool pareceTermica(const QString &nombre, ReglaPdf regla) {
    const QString n = nombre.toLower();
    if (regla == ReglaPdf::porNombreTermicaOPos)
        return n.contains(QLatin1String("thermal")) || n.contains(QLatin1String("pos"));
    for (const char *clave : {"custom", "p3l", "thermal", "pos", "receipt"})
        if (n.contains(QLatin1String(clave)))
            return true;
    return false;
}

ImpresoraRecibo elegida(const QString &nombre, bool esPdf) {
    trazaConsola(QStringLiteral("🖨️ IMPRESORA FINAL: ") + nombre);
    return {nombre, esPdf};
}

}  // namespace

ImpresoraRecibo elegirImpresoraRecibo(const QStringList &impresoras, const std::optional<QString> &configurada,
                                      ReglaPdf regla) {
    if (impresoras.isEmpty())
        throw servidor::Falla::mensaje(regla == ReglaPdf::porNombreTermicaOPos
                                           ? QStringLiteral("No se encontraron impresoras")
                                           : QStringLiteral("No se encontraron impresoras instaladas"));
    const bool porNombre = regla != ReglaPdf::recibo;

    if (configurada && !configurada->isEmpty() && impresoras.contains(*configurada, Qt::CaseSensitive)) {
        trazaConsola(QStringLiteral("✅ Usando impresora CONFIGURADA: ") + *configurada);
        return elegida(*configurada, contienePdf(*configurada));
    }

    trazaConsola(QStringLiteral("⚠️ No hay impresora configurada, buscando automáticamente..."));
    for (const QString &nombre : impresoras) {
        if (pareceTermica(nombre, regla)) {
            trazaConsola(QStringLiteral("✅ Impresora térmica encontrada: ") + nombre);
            return elegida(nombre, porNombre && contienePdf(nombre));
        }
    }

    if (!porNombre) {
        for (const QString &nombre : impresoras) {
            if (contienePdf(nombre)) {
                trazaConsola(QStringLiteral("📄 Usando PDF para preview"));
                return elegida(nombre, true);
            }
        }
    }

    const QString primera = impresoras.first();
    trazaConsola(QStringLiteral("⚠️ Usando primera impresora disponible: ") + primera);
    return elegida(primera, porNombre && contienePdf(primera));
}

QCoro::Task<ImpresoraRecibo> seleccionarImpresoraRecibo(ReglaPdf regla) {
    const std::optional<QString> configurada = Preferencias().texto(clavesPreferencia::impresoraBoletos);
    auto servicio = ServicioImpresionCruda::actual();
    const QStringList impresoras = co_await servicio->impresoras();
    co_return elegirImpresoraRecibo(impresoras, configurada, regla);
}
