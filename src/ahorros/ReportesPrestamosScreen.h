/*
 * Declares the screen's state: the cached coordinator and vendor lists, the optional selections,
 * the state filter and the vendor load counter. Getters expose that state and the three selectors
 * read-only. The loaders return tasks that a caller may await or drop.
 */
#pragma once
// "Reporte de Préstamos": the loans of vendors who work under coordinators,
// filtered by coordinator, vendor and state. The server filters by
// coordinator and state; the vendor filter is applied to its reply.

#include "ahorros/ReportesPrestamosBase.h"
#include "registros/Registros.h"

#include <optional>

class QComboBox;

class ReportesPrestamosScreen : public ReportesPrestamosBase {
    Q_OBJECT
public:
    explicit ReportesPrestamosScreen(const UserModel &user, QWidget *parent = nullptr);

    // Starts the coordinator and loan loads together and finishes when both are done.
    QCoro::Task<> cargarDatosIniciales();
    QCoro::Task<> cargarCoordinadores();
    QCoro::Task<> cargarVendedores();
    // Overrides the base's reload, so the base's own refreshes also apply the current filters.
    QCoro::Task<> cargarPrestamos() override;

    // The selectors, as a user works them (index 0 is "Todos").
    void elegirCoordinador(int indice);
    void elegirVendedor(int indice);
    void elegirEstado(int indice);

    // The getters return references into the screen, valid only while it lives, and they show
    // later changes.
    const QList<Coordinador> &coordinadores() const { return coordinadores_; }
    const QList<VendedorAfiliado> &vendedores() const { return vendedores_; }
    const std::optional<Coordinador> &coordinadorSeleccionado() const { return coordinadorSeleccionado_; }
    const std::optional<VendedorAfiliado> &vendedorSeleccionado() const { return vendedorSeleccionado_; }
    const QString &estadoFiltro() const { return estadoFiltro_; }
    QComboBox *selectorCoordinador() const { return coordinador_; }
    QComboBox *selectorVendedor() const { return vendedor_; }
    QComboBox *selectorEstado() const { return estado_; }

protected:
    // Runs once when the screen is first shown and starts the initial loads.
    void alMostrarPrimeraVez() override;
    QCoro::Task<servidor::Json> pedirAbono(qint64 prestamoId, double monto, QString fecha, QString obs) override;
    QCoro::Task<servidor::Json> pedirRestructura(qint64 prestamoId, DataSource::CambiosPrestamo c) override;
    QCoro::Task<servidor::Json> pedirHistorial(qint64 prestamoId) override;
    QCoro::Task<servidor::Json> pedirEliminarPago(qint64 pagoId) override;
    QCoro::Task<servidor::Json> pedirEditarPago(qint64 pagoId, double monto, QString fecha, QString tipo,
                                                QString obs) override;

private:
    QWidget *_buildFiltros();
    void llenarCoordinadores();
    void llenarVendedores();

    QList<Coordinador> coordinadores_;
    QList<VendedorAfiliado> vendedores_;
    std::optional<Coordinador> coordinadorSeleccionado_;
    std::optional<VendedorAfiliado> vendedorSeleccionado_;
    // The first loan load sends "activo" until a state is chosen.
    QString estadoFiltro_ = QStringLiteral("activo");
    // Raised by each vendor load and each coordinator choice; a vendor reply is used only if it
    // still matches.
    int cargaVendedores_ = 0;
    QComboBox *coordinador_ = nullptr;
    QComboBox *vendedor_ = nullptr;
    QComboBox *estado_ = nullptr;
};
