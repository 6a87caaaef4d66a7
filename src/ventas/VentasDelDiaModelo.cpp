#include "ventas/VentasDelDiaModelo.h"

#include <QLocale>

ResumenVentas ResumenVentas::de(const QList<BoletoV2> &boletos) {
    ResumenVentas r;
    for (const BoletoV2 &b : boletos) {
        if (b.anulado())
            continue;
        r.totalVendido += b.totalPagado;
        ++r.boletos;
        r.numeros += static_cast<int>(b.detalles.size());
    }
    return r;
}

QString ResumenVentas::promedioTexto() const {
    return tarjetaBoleto::monto(boletos == 0 ? 0.0 : totalVendido / boletos);
}

int VentasDelDiaModelo::rowCount(const QModelIndex &padre) const {
    return padre.isValid() ? 0 : static_cast<int>(boletos_.size());
}

QVariant VentasDelDiaModelo::data(const QModelIndex &indice, int rol) const {
    if (!indice.isValid() || indice.row() >= boletos_.size())
        return {};
    const BoletoV2 &b = boletos_.at(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case NumeroRol:
        return b.numeroBoleto;
    case Qt::AccessibleTextRole:
        return tarjetaBoleto::cabeza(b);
    case ExpandidoRol:
        return expandidos_.contains(b.id);
    case IdRol:
        return b.id;
    default:
        return {};
    }
}

bool VentasDelDiaModelo::setData(const QModelIndex &indice, const QVariant &valor, int rol) {
    if (rol != ExpandidoRol || !indice.isValid() || indice.row() >= boletos_.size())
        return false;
    const qint64 id = boletos_.at(indice.row()).id;
    if (valor.toBool())
        expandidos_.insert(id);
    else
        expandidos_.remove(id);
    emit dataChanged(indice, indice, {ExpandidoRol});
    return true;
}

void VentasDelDiaModelo::setBoletos(QList<BoletoV2> boletos) {
    beginResetModel();
    boletos_ = std::move(boletos);
    expandidos_.clear();
    endResetModel();
    emit boletosCambiados();
}

bool VentasDelDiaModelo::marcarAnulado(qint64 id) {
    for (qsizetype i = 0; i < boletos_.size(); ++i) {
        if (boletos_[i].id != id)
            continue;
        boletos_[i] = boletos_[i].conEstado(BoletoV2::estadoAnulado);
        const QModelIndex m = index(static_cast<int>(i));
        emit dataChanged(m, m);
        emit boletosCambiados();
        return true;
    }
    return false;
}

namespace tarjetaBoleto {

QString insignia(const QString &numeroBoleto) {
    return numeroBoleto.size() > 6 ? numeroBoleto.right(4) : numeroBoleto;
}

QString subtitulo(const BoletoV2 &b) {
    const qsizetype n = b.detalles.size();
    return b.vendedorNombre + QStringLiteral(" • ") + QString::number(n) + QStringLiteral(" número")
        + (n >= 2 ? QStringLiteral("s") : QString());
}

QString detalleLinea(const DetalleBoleto &d) {
    return monto(d.montoPorSorteo) + QStringLiteral(" x ") + QString::number(d.cantidadSorteos)
        + QStringLiteral(" sorteo") + (d.cantidadSorteos >= 2 ? QStringLiteral("s") : QString());
}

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

QString numeroLinea(const DetalleBoleto &d) { return QStringLiteral("%1").arg(d.numeroJugado, 2, 10, QLatin1Char('0')); }

QString lecturaLinea(const DetalleBoleto &d) {
    return numeroLinea(d) + QStringLiteral(", Símbolo: ") + d.simbolo + QStringLiteral(", ") + detalleLinea(d)
        + QStringLiteral(", ") + monto(d.total());
}

}  // namespace tarjetaBoleto
