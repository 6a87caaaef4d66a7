#pragma once
// "Préstamos - Vendedores Independientes": the loans of independent
// vendors, granted from the cash box. A coordinator sees only the active
// loans of his own point of sale, without filters and without "Abonar".

#include "ahorros/ReportesPrestamosBase.h"

#include <optional>

class QComboBox;

class ReportesPrestamosIndependientesScreen : public ReportesPrestamosBase {
    Q_OBJECT
public:
    explicit ReportesPrestamosIndependientesScreen(const UserModel &user, QWidget *parent = nullptr);

    bool esCoordinador() const { return user_.coordinador; }
    QCoro::Task<> cargarDatosIniciales();
    QCoro::Task<> cargarVendedores();
    QCoro::Task<> cargarPrestamos() override;

    // The selectors, as a user works them (vendor index 0 is "Todos los vendedores").
    void elegirVendedor(int indice);
    void elegirEstado(int indice);

    const QList<servidor::Json> &vendedores() const { return vendedores_; }
    const std::optional<servidor::Json> &vendedorSeleccionado() const { return vendedorSeleccionado_; }
    const QString &estadoFiltro() const { return estadoFiltro_; }
    QComboBox *selectorVendedor() const { return vendedor_; }
    QComboBox *selectorEstado() const { return estado_; }

protected:
    void alMostrarPrimeraVez() override;
    QCoro::Task<servidor::Json> pedirAbono(qint64 prestamoId, double monto, QString fecha, QString obs) override;
    QCoro::Task<servidor::Json> pedirRestructura(qint64 prestamoId, DataSource::CambiosPrestamo c) override;
    QCoro::Task<servidor::Json> pedirHistorial(qint64 prestamoId) override;
    QCoro::Task<servidor::Json> pedirEliminarPago(qint64 pagoId) override;
    QCoro::Task<servidor::Json> pedirEditarPago(qint64 pagoId, double monto, QString fecha, QString tipo,
                                                QString obs) override;

private:
    QWidget *_buildFiltros();
    void llenarVendedores();

    QList<servidor::Json> vendedores_;
    std::optional<servidor::Json> vendedorSeleccionado_;
    QString estadoFiltro_ = QStringLiteral("activo");
    QComboBox *vendedor_ = nullptr;
    QComboBox *estado_ = nullptr;
};
