#pragma once
// The card "Entregas de la Semana" of the "Entregas" tab: the period's
// delivery rows of an independent vendor with their running balance and
// totals, as a 13-column table from 600 wide on and as one card per draw
// below. It keeps nothing of its own between updates: every figure is
// worked out again from the rows it is given. Its cells open the dialogs of
// a row (delivery, pending amount, prize deposit, deposits and withdrawals)
// for administrators and data-entry clerks.

#include "caja/EntregasDatos.h"
#include "servidor/Peticion.h"
#include "widgets/Escritura.h"

#include <qcoro/qcorotask.h>

#include <QWidget>


class QTableWidget;
class QVBoxLayout;

namespace caja {

class TablaEntregas : public QWidget {
    Q_OBJECT
public:
    explicit TablaEntregas(QWidget *padre = nullptr);

    // Shows these figures; the tab calls it on every rebuild (data or width).
    void mostrar(const entregas::ContextoEntregas &contexto);
    const entregas::ContextoEntregas &contexto() const { return contexto_; }

    // The width the sizes follow: the one given, else the window's.
    int anchoVentana() const;

    // The wide table, when it is the form shown.
    QTableWidget *tabla() const { return tabla_; }

    // The cells of a row, as the table and the cards place them.
    QWidget *_buildCeldaEntrega(const servidor::Json &fila, QWidget *padre);
    QWidget *_buildCeldaPendiente(const servidor::Json &fila, QWidget *padre);
    QWidget *_buildCeldaDeposito(const servidor::Json &fila, QWidget *padre);

    // What the cells and actions open; each completes when its dialog has
    // closed and its write ended.
    QCoro::Task<> _mostrarDialogoRegistrarEntrega(servidor::Json fila);
    QCoro::Task<> _mostrarDialogoPendiente(servidor::Json fila);
    QCoro::Task<> _mostrarDialogoDepositoPremio(servidor::Json fila);
    QCoro::Task<> _verAjustesRetirosSorteo(servidor::Json fila);
    QCoro::Task<> _mostrarDialogoAjusteRetiro(servidor::Json fila);
    // How the tab reloads the period and the box. The per-draw dialogs hand
    // it to their write, which runs it after an unknown outcome and holds
    // the dialog until it ends. Unset, such a dialog answers Accepted and
    // the table asks the tab to reload through its two signals.
    void recargarCon(Escritura::Recarga recarga) { recarga_ = std::move(recarga); }

signals:
    // A write starts: the tab waits until it has been told how it ended.
    void escrituraIniciada();
    // The write ended: the tab reloads when asked, then shows the message.
    void escrituraTerminada(const entregas::FinCambio &fin);

private:
    void reconstruir();
    QWidget *_buildTablaEntregasDesktop(QWidget *padre);
    QWidget *_buildTablaEntregasMobile(QWidget *padre);
    QWidget *_buildAcciones(const servidor::Json &fila, QWidget *padre, bool tarjeta);
    // Runs a write of the vendor's deliveries between the two signals, once:
    // while one runs, none other of that vendor starts. Nothing is emitted
    // once the table is gone.
    template<typename F, typename... A>
    QCoro::Task<> escribir(qint64 vendedorId, F funcion, A... args);
    void recargarTrasDialogo();

    entregas::ContextoEntregas contexto_;
    Escritura::Recarga recarga_;
    Escritura *escritura_;
    QVBoxLayout *columna_;
    QWidget *contenido_ = nullptr;
    QTableWidget *tabla_ = nullptr;
};

}  // namespace caja
