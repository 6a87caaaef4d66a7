/*
 * Prepares a day's tickets for the list: the tickets, their upper-case search keys in the same
 * order, and a summary that leaves out cancelled tickets.
 */
#include "ventas/FilasVentas.h"

#include "registros/Montos.h"
#include "ventas/VentasDelDiaModelo.h"

ResumenVentas ResumenVentas::de(const QList<BoletoV2> &boletos) {
    ResumenVentas r;
    // Summed in whole cents and converted once, so many two-decimal totals add up without
    // floating-point drift.
    std::int64_t centavos = 0;
    for (const BoletoV2 &b : boletos) {
        if (b.anulado())
            continue;
        centavos += montos::aCentavos(b.totalPagado);
        ++r.boletos;
        r.numeros += static_cast<int>(b.detalles.size());
    }
    r.totalVendido = montos::deCentavos(centavos);
    return r;
}

QString ResumenVentas::promedioTexto() const {
    return tarjetaBoleto::monto(boletos == 0 ? 0.0 : totalVendido / boletos);
}

FilasVentas FilasVentas::de(QList<BoletoV2> boletos) {
    FilasVentas f;
    f.claves.reserve(boletos.size());
    for (const BoletoV2 &b : boletos)
        f.claves.append(clave(b.numeroBoleto));
    // The summary is taken before the move below empties the argument.
    f.resumen = ResumenVentas::de(boletos);
    f.boletos = std::move(boletos);
    return f;
}
