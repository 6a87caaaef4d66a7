/*
 * Holds the day's tickets as a flat list model and, through FiltroVentas, a filtered view of them.
 * Whether each card is open is kept here as a set of ticket ids, read and written through
 * ExpandidoRol. Because of that, the open state follows a ticket through filtering and is dropped
 * only when setFilas installs a new reply. The tarjetaBoleto functions build the texts that both
 * the painted card and the accessibility interfaces read.
 */
#include "ventas/VentasDelDiaModelo.h"

#include <QLocale>
#include <QThreadPool>

int VentasDelDiaModelo::rowCount(const QModelIndex &padre) const {
    // A flat list: any valid parent has no children.
    return padre.isValid() ? 0 : static_cast<int>(filas_.boletos.size());
}

QVariant VentasDelDiaModelo::data(const QModelIndex &indice, int rol) const {
    if (!indice.isValid() || indice.row() >= filas_.boletos.size())
        return {};
    const BoletoV2 &b = filas_.boletos.at(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case NumeroRol:
        return b.numeroBoleto;
    case Qt::AccessibleTextRole:
        return tarjetaBoleto::cabeza(b);
    case ExpandidoRol:
        // Keyed by id, not by row, so a card's state holds however the filter hides or shows rows.
        return expandidos_.contains(b.id);
    case IdRol:
        return b.id;
    default:
        return {};
    }
}

bool VentasDelDiaModelo::setData(const QModelIndex &indice, const QVariant &valor, int rol) {
    if (rol != ExpandidoRol || !indice.isValid() || indice.row() >= filas_.boletos.size())
        return false;
    const qint64 id = filas_.boletos.at(indice.row()).id;
    if (valor.toBool())
        expandidos_.insert(id);
    else
        expandidos_.remove(id);
    // Only ExpandidoRol is announced as changed.
    emit dataChanged(indice, indice, {ExpandidoRol});
    return true;
}

void VentasDelDiaModelo::setFilas(FilasVentas filas) {
    beginResetModel();
    // After the swap, filas holds the old rows, which are freed below once the reset is done.
    std::swap(filas_, filas);
    // Cleared inside the reset, so no view ever sees the old ids alongside the new rows.
    expandidos_.clear();
    endResetModel();
    emit boletosCambiados();
    // Thousands of rows take a while to free: a pool thread does it. A few
    // are freed here, sooner than a pool thread could be woken for them.
    constexpr qsizetype kFilasParaLiberarAparte = 4096;
    // With fewer than 4096 rows, the old ones are freed here when filas goes out of scope.
    if (filas.boletos.size() >= kFilasParaLiberarAparte)
        QThreadPool::globalInstance()->start([viejas = std::move(filas)]() mutable { viejas = {}; });
}

QList<int> VentasDelDiaModelo::filasExpandidas() const {
    QList<int> r;
    if (expandidos_.isEmpty())
        return r;
    for (qsizetype i = 0; i < filas_.boletos.size(); ++i)
        if (expandidos_.contains(filas_.boletos[i].id))
            r.append(static_cast<int>(i));
    return r;
}

bool VentasDelDiaModelo::marcarAnulado(qint64 id) {
    QList<BoletoV2> &boletos = filas_.boletos;
    for (qsizetype i = 0; i < boletos.size(); ++i) {
        // Only the first ticket with this id is marked.
        if (boletos[i].id != id)
            continue;
        boletos[i] = boletos[i].conEstado(BoletoV2::estadoAnulado);
        // The summary is recomputed from the whole list, so the day's totals reflect the
        // cancellation.
        filas_.resumen = ResumenVentas::de(boletos);
        const QModelIndex m = index(static_cast<int>(i));
        // No roles are named, so every role of the row counts as changed; the head text changes
        // too.
        emit dataChanged(m, m);
        emit boletosCambiados();
        return true;
    }
    return false;
}

FiltroVentas::FiltroVentas(VentasDelDiaModelo *modelo, QObject *parent)
    : QSortFilterProxyModel(parent), modelo_(modelo) {
    setSourceModel(modelo);
}

void FiltroVentas::buscar(const QString &texto) {
    // Filtering in place reaches the view as one removal or insertion per
    // run of hidden or shown tickets, each costing a pass over the whole
    // list: thousands of scattered matches made a keystroke take seconds.
    // Detached, the new filter arrives as one reset. (Open cards stay open:
    // that lives in the tickets' model.)
    setSourceModel(nullptr);
    // The search text goes through the same key function as the rows, so both sides are compared
    // in one form.
    aguja_ = FilasVentas::clave(texto);
    setSourceModel(modelo_);
}

bool FiltroVentas::filterAcceptsRow(int fila, const QModelIndex &) const {
    // fila is a source row; an empty needle shows every ticket.
    return aguja_.isEmpty() || modelo_->clave(fila).contains(aguja_);
}

namespace tarjetaBoleto {

QString insignia(const QString &numeroBoleto) {
    // "12345678" gives "5678", while "123456" stays whole.
    return numeroBoleto.size() > 6 ? numeroBoleto.right(4) : numeroBoleto;
}

QString subtitulo(const BoletoV2 &b) {
    const qsizetype n = b.detalles.size();
    // n = 1 gives "1 número", n = 2 gives "2 números", and n = 0 gives "0 número".
    return b.vendedorNombre + QStringLiteral(" • ") + QString::number(n) + QStringLiteral(" número")
        + (n >= 2 ? QStringLiteral("s") : QString());
}

QString detalleLinea(const DetalleBoleto &d) {
    return monto(d.montoPorSorteo) + QStringLiteral(" x ") + QString::number(d.cantidadSorteos)
        + QStringLiteral(" sorteo") + (d.cantidadSorteos >= 2 ? QStringLiteral("s") : QString());
}

// 1234.5 gives "L.1234.50".
QString monto(double valor) { return QStringLiteral("L.") + QString::number(valor, 'f', 2); }

QString horaLocal(const QTime &hora) { return QLocale().toString(hora, QLocale::ShortFormat); }

QString titulo(const BoletoV2 &b) { return QStringLiteral("Boleto #") + b.numeroBoleto; }

QString cabeza(const BoletoV2 &b) {
    QStringList partes = {titulo(b), subtitulo(b)};
    if (b.anulado())
        partes << QStringLiteral("ANULADO");
    partes << monto(b.totalPagado) << horaLocal(b.hora);
    return partes.join(QStringLiteral(", "));
}

QStringList datos(const BoletoV2 &b) {
    return {QStringLiteral("Punto de Venta: ") + b.puntoVentaNombre, QStringLiteral("Vendedor: ") + b.vendedorNombre,
            QStringLiteral("Fecha: ") + b.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ")
                + horaLocal(b.hora)};
}

// 7 gives "07"; the width only pads, so 123 stays "123".
QString numeroLinea(const DetalleBoleto &d) { return QStringLiteral("%1").arg(d.numeroJugado, 2, 10, QLatin1Char('0')); }

QString lecturaLinea(const DetalleBoleto &d) {
    return numeroLinea(d) + QStringLiteral(", Símbolo: ") + d.simbolo + QStringLiteral(", ") + detalleLinea(d)
        + QStringLiteral(", ") + monto(d.total());
}

}  // namespace tarjetaBoleto
