#include "ventas/SeleccionImpresora.h"

#include "platform/ImpresionCruda.h"
#include "platform/Preferencias.h"
#include "servidor/Falla.h"
#include "shell/Constans.h"

namespace {

bool contienePdf(const QString &nombre) { return nombre.toLower().contains(QLatin1String("pdf")); }

bool pareceTermica(const QString &nombre) {
    const QString n = nombre.toLower();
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
        throw servidor::Falla::mensaje(QStringLiteral("No se encontraron impresoras instaladas"));
    const bool porNombre = regla == ReglaPdf::porNombre;

    if (configurada && !configurada->isEmpty() && impresoras.contains(*configurada, Qt::CaseSensitive)) {
        trazaConsola(QStringLiteral("✅ Usando impresora CONFIGURADA: ") + *configurada);
        return elegida(*configurada, contienePdf(*configurada));
    }

    trazaConsola(QStringLiteral("⚠️ No hay impresora configurada, buscando automáticamente..."));
    for (const QString &nombre : impresoras) {
        if (pareceTermica(nombre)) {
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
