#pragma once
// The day's tickets as a list model (one row per ticket, in reply order),
// the summary of the day and the texts a ticket card shows.

#include "ventas/BoletoV2.h"
#include "ventas/FilasVentas.h"

#include <QAbstractListModel>
#include <QSet>
#include <QSortFilterProxyModel>

class VentasDelDiaModelo : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rol {
        NumeroRol = Qt::UserRole + 1,  // the ticket number, what the search looks at
        ExpandidoRol,                  // the card shows its body
        IdRol,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol) override;

    // A new reply: every card starts collapsed. The rows given up are freed
    // off the window's thread (thousands of them take a while).
    void setFilas(FilasVentas filas);
    void setBoletos(QList<BoletoV2> boletos) { setFilas(FilasVentas::de(std::move(boletos))); }
    const QList<BoletoV2> &boletos() const { return filas_.boletos; }
    const BoletoV2 &boleto(int fila) const { return filas_.boletos.at(fila); }
    // The ticket's number as the search compares it.
    const QString &clave(int fila) const { return filas_.claves.at(fila); }
    const ResumenVentas &resumen() const { return filas_.resumen; }
    // The rows whose card is open, in order.
    QList<int> filasExpandidas() const;

    // The ticket with this id becomes a cancelled copy of itself; false when
    // it is no longer in the list.
    bool marcarAnulado(qint64 id);

signals:
    void boletosCambiados();

private:
    FilasVentas filas_;
    QSet<qint64> expandidos_;
};

// The tickets whose number holds the searched text, whatever its case. The
// text is compared against each row's prepared key, and a new search reaches
// the view as one reset.
class FiltroVentas : public QSortFilterProxyModel {
    Q_OBJECT
public:
    FiltroVentas(VentasDelDiaModelo *modelo, QObject *parent);
    void buscar(const QString &texto);

protected:
    bool filterAcceptsRow(int fila, const QModelIndex &padre) const override;

private:
    VentasDelDiaModelo *modelo_;
    QString aguja_;
};

namespace tarjetaBoleto {

// The badge: the last four characters of a number longer than six, else the whole number.
QString insignia(const QString &numeroBoleto);
// vendedorNombre + " • " + n + " número" (+ "s" from two lines on).
QString subtitulo(const BoletoV2 &b);
// "L." + the amount per draw + " x " + draws + " sorteo" (+ "s" from two on).
QString detalleLinea(const DetalleBoleto &d);
// "L." + the amount with two decimals and no grouping.
QString monto(double valor);
// A time of day in the interface's short form (24 h in Spanish, AM/PM in English).
QString horaLocal(const QTime &hora);
// "Boleto #" + the number.
QString titulo(const BoletoV2 &b);
// The head as one text, in the order it is painted: title, subtitle,
// "ANULADO" when cancelled, amount and time.
QString cabeza(const BoletoV2 &b);
// The three rows at the top of an open card: point of sale, vendor, date.
QStringList datos(const BoletoV2 &b);
// A line's number, two digits.
QString numeroLinea(const DetalleBoleto &d);
// A line as one text: number, symbol, amount per draw and line total.
QString lecturaLinea(const DetalleBoleto &d);

}  // namespace tarjetaBoleto
