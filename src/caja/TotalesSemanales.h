#pragma once
// The card "Resumen Semanal" at the foot of the deliveries tab: the period's
// totals, the debt carried and the vendor's pay. Every figure but three is
// the server's; the client adds the prize deposits received, the final box
// balance and the balance left after the pay.

#include "caja/EntregasDatos.h"

#include <QWidget>

class QVBoxLayout;

namespace caja {

// What the card derives from the totals and the rows, in whole cents.
struct CalculoPago {
    QString tipoPago;        // "comision" when the totals carry none
    double totalRecibido = 0;  // sum of the rows' prize deposits
    double prestamo = 0;       // the loan payments when confirmed, else the projected instalment
    double aPagar = 0;
    double saldoCajaFinal = 0; // "caja_acumulada" of the last row; 0 without rows
    double saldoFinal = 0;     // saldoCajaFinal - aPagar
    double primerTermino = 0;  // "salario_fijo" for that scheme, else "comision_disponible"
    QString formula;           // "L. a - L. b - L. c [- L. d] = L. e"
};
CalculoPago calcularPago(const entregas::TotalesEntregas &totales, const QList<entregas::EntregaDiaria> &entregas);

class TotalesSemanales : public QWidget {
    Q_OBJECT
public:
    explicit TotalesSemanales(QWidget *padre = nullptr);
    // Builds the card anew; nothing shows while the totals are empty.
    void mostrar(const entregas::ContextoEntregas &ctx);

private:
    QVBoxLayout *columna_;
};

}  // namespace caja
