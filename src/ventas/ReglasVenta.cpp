#include "ventas/ReglasVenta.h"

#include "registros/Formatos.h"
#include "registros/LectorJson.h"

#include <cmath>

namespace venta {

EntradaNumero aplicarTecla(EntradaNumero e, const QString &tecla) {
    if (tecla == QLatin1String("C"))
        return {};
    if (tecla == QStringLiteral("⌫")) {
        if (e.digitos.isEmpty())
            return e;
        e.digitos.chop(1);
        if (e.digitos.isEmpty()) {
            e.numero.reset();
        } else if (const int n = e.digitos.toInt(); n >= 0 && n <= 99) {
            e.numero = n;
        }
        return e;
    }
    if (tecla.size() == 1 && tecla.at(0).isDigit() && tecla.at(0).unicode() < 128) {
        e.digitos = e.digitos.size() < 2 ? e.digitos + tecla : tecla;
        if (const int n = e.digitos.toInt(); n >= 0 && n <= 99)
            e.numero = n;
        return e;
    }
    return e;
}

int numeroAlAzar(qint64 msDesdeEpoch) {
    const qint64 r = msDesdeEpoch % 100;
    return static_cast<int>(r < 0 ? r + 100 : r);
}

QDateTime proximaHoraSorteo(const QDateTime &ahora) {
    // Candidates on the same calendar date and in the same time representation as `ahora`.
    const auto a = [&ahora](int hora) {
        QDateTime c = ahora;
        c.setTime(QTime(hora, 0));
        return c;
    };
    for (int hora : {11, 15, 21}) {
        if (const QDateTime c = a(hora); c > ahora)
            return c;
    }
    return a(11).addSecs(86400);
}

Disposicion elegirDisposicion(int ancho, int alto, int paso) {
    if (paso == 4)
        return Disposicion::Carrito;
    if (ancho >= 600 && ancho <= 2500 && alto > ancho && alto > 1080)
        return Disposicion::Alta;
    if (ancho >= 700)
        return Disposicion::Ancha;
    return Disposicion::Estrecha;
}

FormaBarra elegirFormaBarra(int ancho) {
    if (ancho < 600)
        return FormaBarra::Movil;
    if (ancho > 600 && ancho < 800)
        return FormaBarra::Tableta;
    return FormaBarra::Escritorio;
}

int columnasMontos(int ancho) {
    if (ancho > 1000)
        return 4;
    if (ancho > 600)
        return 3;
    return 2;
}

QString montoL(double monto, int decimales) {
    const double factor = std::pow(10.0, decimales);
    double redondeado = std::round(monto * factor) / factor;
    if (redondeado == 0.0)
        redondeado = 0.0;
    return QStringLiteral("L.") + QString::number(redondeado, 'f', decimales);
}

std::optional<std::chrono::milliseconds> esperaAutoEnvio(const QString &t) {
    if (t.isEmpty())
        return std::nullopt;
    bool entero = false;
    t.toLongLong(&entero);
    if (entero)
        return std::chrono::milliseconds(1500);
    if (t.size() > 14)
        return std::chrono::milliseconds(800);
    return std::nullopt;
}

QString textoCampo(const servidor::Json &o, const char *clave, const QString &porDefecto) {
    if (!o.is_object())
        return porDefecto;
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return porDefecto;
    return lector::textoDeValor(*it);
}

Rechazo rechazoPara(const servidor::Json &r) {
    const QString tipo = textoCampo(r, "tipo");
    if (tipo == QLatin1String("INACTIVO"))
        return {QStringLiteral("Punto de venta inactivo"), textoCampo(r, "error"), QStringLiteral("tienda"),
                QStringLiteral("#D32F2F")};
    if (tipo == QLatin1String("BLOQUEADO"))
        return {QStringLiteral("Punto de venta bloqueado"),
                QStringLiteral("El punto de venta está temporalmente bloqueado para ventas"), QStringLiteral("candado"),
                QStringLiteral("#F57C00")};
    if (tipo == QLatin1String("LIMITE_EXCEDIDO")) {
        const double vendido = lector::decimalDeTexto(r, "vendido_hoy", QStringLiteral("0"));
        const double limite = lector::decimalDeTexto(r, "limite_diario", QStringLiteral("0"));
        return {QStringLiteral("Límite de ventas alcanzado"),
                QStringLiteral("Has alcanzado el límite de ventas diario permitido\n\nVendido hoy: L.")
                    + formatearNumero(vendido) + QStringLiteral("\nLímite diario: L.") + formatearNumero(limite),
                QStringLiteral("dinero-tachado"), QStringLiteral("#7B1FA2")};
    }
    return {QStringLiteral("No se puede vender"), textoCampo(r, "error"), QStringLiteral("error"),
            QStringLiteral("#D32F2F")};
}

QString mensajeCreacionFallida(const QString &error) {
    static const QString marca = QStringLiteral("ya alcanzaron su límite diario");
    static const QString frase = QStringLiteral("Los siguientes números ya alcanzaron su límite diario: ");
    if (!error.contains(marca))
        return error;
    QString numeros = error;
    numeros.remove(frase);
    return QStringLiteral("No se pudo crear el boleto. Los siguientes números ya alcanzaron su límite diario:\n")
        + numeros;
}

}  // namespace venta
