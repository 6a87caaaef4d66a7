#pragma once
// One member's payroll week: a row per draw of the period, the totals, the
// pay summary with his active loan, and the export to a workbook.

#include "afiliados/SemanaVendedorDatos.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <optional>

class QFrame;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace afiliados {

class DetalleVendedorSemanalScreen : public Pantalla {
    Q_OBJECT
public:
    explicit DetalleVendedorSemanalScreen(SemanaVendedor semana, QWidget *parent = nullptr);

    // Loads the draw rows and totals; run once when the screen first shows.
    QCoro::Task<> cargarDetalleVendedor();
    QCoro::Task<> exportarAExcel();

    const QList<FilaSorteoSemana> &filas() const { return filas_; }
    const std::optional<TotalesSemana> &totales() const { return totales_; }
    bool esperando() const { return esperando_; }
    bool resumenVisible() const { return resumen_; }
    // The loan payments of the summary: none while they are read or when
    // they failed (then abonosFalla() says why).
    std::optional<double> abonos() const { return abonos_; }
    const QString &abonosFalla() const { return abonosFalla_; }
    const std::optional<PrestamoActivo> &prestamo() const { return prestamo_; }

protected:
    void alMostrarPrimeraVez() override;

private:
    void _fijarEsperando(bool si);
    void _mostrar();
    void _construirTabla();
    void _buildResumenPagoCard();
    void _buildSeccionPrestamo(QVBoxLayout *col);
    void _buildResumenRow(QVBoxLayout *col, const QString &etiqueta, const QString &valor, const char *color,
                          bool isBold = false, bool isLarge = false);
    void _alternarResumen();
    // Asks anew for the loan figures the summary shows.
    void _pedirCifrasResumen();
    QCoro::Task<> _obtenerTotalAbonosPrestamos(quint64 generacion);
    QCoro::Task<> _cargarPrestamo(quint64 generacion);

    SemanaVendedor semana_;
    QList<FilaSorteoSemana> filas_;
    std::optional<TotalesSemana> totales_;
    bool esperando_ = false;
    bool resumen_ = true;
    std::optional<double> abonos_;
    QString abonosFalla_;
    std::optional<PrestamoActivo> prestamo_;
    quint64 generacion_ = 0;

    QToolButton *alternar_;
    QStackedWidget *estados_;
    QWidget *tabla_ = nullptr;
    QVBoxLayout *contenido_;
    QFrame *resumenCard_ = nullptr;
};

}  // namespace afiliados
