#pragma once
// The sales report of a period: dates, a vendor filter, the financial
// summary and each vendor's sales as the server computes them, and the
// printable document of the report on screen.

#include "reportes/RegistrosReportes.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>

#include <optional>
#include <utility>

class Progreso;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace reportes {

// A picked date moves the other one when the period would turn around:
// a start after the end drags the end to it, an end before the start drags
// the start. Answers {start, end}.
std::pair<QDateTime, QDateTime> arrastrarFechas(QDateTime desde, QDateTime hasta, bool esDesde, const QDateTime &elegida);

}  // namespace reportes

class ReportesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ReportesScreen(QWidget *parent = nullptr);

    const QDateTime &desde() const { return desde_; }
    const QDateTime &hasta() const { return hasta_; }
    bool reporteVisible() const { return reporteVisible_ && reporte_.has_value(); }
    bool generando() const { return generando_; }
    const std::optional<reportes::ReporteData> &reporte() const { return reporte_; }
    const QList<reportes::Vendedor> &vendedores() const { return vendedores_; }

    // A date picked for the start (true) or the end (false).
    void _aplicarFecha(bool esDesde, const QDateTime &fecha);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> _cargarVendedores();
    QCoro::Task<> _seleccionarFecha(bool esDesde);
    QCoro::Task<> _generarReporte();
    QCoro::Task<> _exportarPDF();
    QCoro::Task<> _showErrorDialog(QString mensaje);
    void _actualizar();
    void _mostrarDetalle();
    void _disponer();

    // The filters changed: a generation still running belongs to the old
    // ones and its figures are not shown.
    void _filtrosCambiados();

    QDateTime desde_;
    QDateTime hasta_;
    std::optional<qint64> vendedor_;
    // Counts the changes of filters, so a reply knows whether it still
    // answers the filters on screen.
    int filtros_ = 0;
    // The period the report on screen was requested for; its PDF prints it.
    QDate desdeReporte_;
    QDate hastaReporte_;
    QList<reportes::Vendedor> vendedores_;
    std::optional<reportes::ReporteData> reporte_;
    bool generando_ = false;
    bool reporteVisible_ = false;
    bool cerrada_ = false;
    bool ancha_ = false;
    bool dispuesta_ = false;

    QPushButton *fechaDesde_ = nullptr;
    QPushButton *fechaHasta_ = nullptr;
    QWidget *marcoDesde_ = nullptr;
    QWidget *marcoHasta_ = nullptr;
    QGridLayout *rejillaFechas_ = nullptr;
    QComboBox *vendedor_combo_ = nullptr;
    QPushButton *generar_ = nullptr;
    Progreso *progreso_ = nullptr;
    QPushButton *pdf_ = nullptr;
    QWidget *resumen_ = nullptr;
    QGridLayout *rejillaCifras_ = nullptr;
    QList<QWidget *> cifras_;
    QList<QLabel *> valores_;
    QWidget *detalle_ = nullptr;
    QVBoxLayout *filasDetalle_ = nullptr;
    QWidget *columna_ = nullptr;
};
