#pragma once
// What the two loan reports share: the list of loan cards with its waiting
// and empty states, and the payment, restructuring and payment-history
// flows behind each card. Each report brings its own filters, loader and
// requests.

#include "ahorros/DataSourcePrestamos.h"
#include "ahorros/ReportesPrestamosDialogos.h"
#include "ahorros/ReportesPrestamosPiezas.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>

#include <functional>

class Escritura;
class QDialog;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class ReportesPrestamosBase : public Pantalla {
    Q_OBJECT
public:
    bool cargando() const { return cargando_; }
    const QList<servidor::Json> &prestamos() const { return prestamos_; }
    QList<prestamos::TarjetaPrestamo *> tarjetas() const;
    bool esMaster() const { return user_.esMaster(); }

    // Reloads the loans from the current filters; a later call wins over
    // one still waiting.
    virtual QCoro::Task<> cargarPrestamos() = 0;

    QCoro::Task<> mostrarDialogoAbono(servidor::Json prestamo);
    QCoro::Task<> mostrarDialogoRestructurar(servidor::Json prestamo);
    QCoro::Task<> verHistorialPagos(servidor::Json prestamo);
    QCoro::Task<> _mostrarDialogoEditarPago(servidor::Json pago, servidor::Json prestamo);

protected:
    ReportesPrestamosBase(const UserModel &user, bool independiente, const QString &titulo, const QString &textoVacio,
                          QWidget *parent);

    // The report's own requests.
    virtual QCoro::Task<servidor::Json> pedirAbono(qint64 prestamoId, double monto, QString fecha, QString obs) = 0;
    virtual QCoro::Task<servidor::Json> pedirRestructura(qint64 prestamoId, DataSource::CambiosPrestamo c) = 0;
    virtual QCoro::Task<servidor::Json> pedirHistorial(qint64 prestamoId) = 0;
    virtual QCoro::Task<servidor::Json> pedirEliminarPago(qint64 pagoId) = 0;
    virtual QCoro::Task<servidor::Json> pedirEditarPago(qint64 pagoId, double monto, QString fecha, QString tipo,
                                                        QString obs) = 0;
    virtual prestamos::Vista vista() const;

    // The column under the title where a report puts its filters.
    QVBoxLayout *columna() const { return columna_; }
    // Waits for a loans request already sent and shows its rows (those that
    // `conservar` keeps, when given), or its failure in the red bar. Only the
    // newest load applies: a reply overtaken by a later choice is dropped.
    QCoro::Task<> recibirPrestamos(QCoro::Task<servidor::Json> peticion,
                                   std::function<bool(const servidor::Json &)> conservar = {});

    UserModel user_;
    bool independiente_;

private:
    // Shows the outcome of a write and reloads the list when it may have
    // changed it.
    void concluirEscritura(const servidor::Json &r, const QString &exito, const QString &errorPorDefecto);
    static void cerrarTrasEscritura(QDialog *d);
    // The write of a dialog that stays open while it runs, under `clave`.
    Escritura *escrituraDe(prestamos::DialogoEnvio *d, const QString &clave);
    QString claveDe(const char *accion, qint64 id) const;
    QCoro::Task<> _enviarAbono(QPointer<prestamos::DialogoAbonoPrestamo> d, Escritura *e, qint64 id);
    QCoro::Task<> _enviarRestructura(QPointer<prestamos::DialogoRestructurarPrestamo> d, Escritura *e, qint64 id);
    QCoro::Task<> _enviarEdicionPago(QPointer<prestamos::DialogoEditarPago> d, Escritura *e, qint64 id);
    QCoro::Task<> _enviarEliminacionPago(QPointer<prestamos::DialogoHistorialPagos> d, Escritura *e, qint64 id);
    void actualizarLista();
    void fijarPrestamos(QList<servidor::Json> filas);

    QVBoxLayout *columna_ = nullptr;
    QStackedWidget *pila_ = nullptr;
    QWidget *lista_ = nullptr;
    QVBoxLayout *listaColumna_ = nullptr;
    bool cargando_ = false;
    int generacion_ = 0;
    QList<servidor::Json> prestamos_;
};
