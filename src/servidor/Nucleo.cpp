#include "servidor/Nucleo.h"

#include "shell/Constans.h"

#include <qcoro/qcoronetworkreply.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

namespace servidor {

namespace {

double &escala() {
    static double e = 1.0;
    return e;
}

QNetworkAccessManager &gestor() {
    static QPointer<QNetworkAccessManager> g;
    if (!g)
        g = new QNetworkAccessManager(QCoreApplication::instance());
    return *g;
}

bool esNoReservado(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

QByteArray codificarComponente(const QString &s) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (char c : s.toUtf8()) {
        if (esNoReservado(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

QString direccion(const Peticion &p) {
    QString consulta;
    if (!p.consulta.isEmpty())
        consulta = p.consultaCodificada ? QString::fromLatin1(codificarFormulario(p.consulta))
                                        : consultaConcatenada(p.consulta);
    if (p.base.isEmpty())
        return urlEndpoint(p.script, consulta).toString(QUrl::FullyEncoded);
    QString url = p.base + QLatin1Char('/') + p.script;
    if (!consulta.isEmpty())
        url += QLatin1Char('?') + consulta;
    return url;
}

// The "charset" parameter of a Content-Type, lower-cased, or empty.
QByteArray charsetDe(const QByteArray &tipo) {
    for (const QByteArray &parte : tipo.split(';')) {
        const qsizetype igual = parte.indexOf('=');
        if (igual > 0 && parte.left(igual).trimmed().toLower() == "charset") {
            QByteArray v = parte.mid(igual + 1).trimmed().toLower();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

bool esAscii(const QByteArray &charset) {
    static const QByteArrayList alias = {"us-ascii", "ascii", "us", "iso646-us", "ansi_x3.4-1968", "iso-ir-6",
                                         "cp367", "ibm367", "csascii"};
    return alias.contains(charset);
}

QString utf8Estricto(const QByteArray &cuerpo) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = dec.decode(cuerpo);
    if (dec.hasError())
        throw Falla::plataforma(QStringLiteral("FormatException: secuencia UTF-8 inválida en la respuesta"));
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

}  // namespace

void fijarEscalaDeLimites(double e) { escala() = e; }

QUrl urlEndpoint(const QString &script, const QString &consulta) {
    QString url = Constans::url_global() + QStringLiteral("/quimora/") + script;
    if (!consulta.isEmpty())
        url += QLatin1Char('?') + consulta;
    return QUrl(url);
}

QByteArray codificarFormulario(const Pares &pares) {
    QByteArray out;
    for (const auto &[k, v] : pares) {
        if (!out.isEmpty())
            out += '&';
        out += codificarComponente(k) + '=' + codificarComponente(v);
    }
    return out;
}

QString consultaConcatenada(const Pares &pares) {
    QStringList partes;
    for (const auto &[k, v] : pares)
        partes << k + QLatin1Char('=') + v;
    return partes.join(QLatin1Char('&'));
}

QCoro::Task<RespuestaCruda> enviar(Peticion p) {
    QNetworkRequest req{QUrl(direccion(p), QUrl::TolerantMode)};
    QByteArray cuerpo;
    if (p.json) {
        req.setRawHeader("Content-Type", "application/json; charset=utf-8");
        cuerpo = QByteArray::fromStdString(p.json->dump());
    } else if (p.formulario) {
        req.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        cuerpo = codificarFormulario(*p.formulario);
    }
    for (const auto &[nombre, valor] : p.cabeceras)
        req.setRawHeader(nombre, valor);

    // A bodiless GET goes out as a plain GET (no Content-Length of its own).
    QNetworkReply *reply = p.metodo == "GET" && cuerpo.isEmpty() ? gestor().get(req)
                                                                 : gestor().sendCustomRequest(req, p.metodo, cuerpo);
    if (p.limite) {
        const auto limite = std::chrono::milliseconds(
            std::max<long long>(1, static_cast<long long>(p.limite->count() * escala())));
        const bool termino = co_await qCoro(reply).waitForFinished(limite);
        if (!termino) {
            // Not aborted: the late reply is simply ignored.
            QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
            throw FallaTiempo(p.textoTiempoAgotado.isEmpty()
                                  ? QStringLiteral("TimeoutException: el servidor no respondió en %1 s")
                                        .arg(p.limite->count() / 1000.0)
                                  : QStringLiteral("Exception: ") + p.textoTiempoAgotado);
        }
    } else {
        co_await qCoro(reply).waitForFinished();
    }
    reply->deleteLater();

    const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status at all, or a transport failure after the status line (the
    // connection dropped before the last byte): the reply is incomplete and
    // must never pass for a success.
    const QNetworkReply::NetworkError error = reply->error();
    const bool errorDeTransporte = error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
    if (!estado.isValid() || errorDeTransporte)
        throw Falla::plataforma(QStringLiteral("ClientException: ") + reply->errorString());
    RespuestaCruda r;
    r.estado = estado.toInt();
    r.tipoContenido = reply->rawHeader("Content-Type");
    r.cuerpo = reply->readAll();
    co_return r;
}

QString decodificar(const RespuestaCruda &r, Decodificacion modo) {
    if (modo == Decodificacion::Utf8Estricto)
        return utf8Estricto(r.cuerpo);
    const QByteArray charset = charsetDe(r.tipoContenido);
    if (charset == "utf-8" || charset == "utf8")
        return utf8Estricto(r.cuerpo);
    if (esAscii(charset)) {
        for (char c : r.cuerpo)
            if (static_cast<unsigned char>(c) > 127)
                throw Falla::plataforma(QStringLiteral("FormatException: byte no ASCII en la respuesta"));
        return QString::fromLatin1(r.cuerpo);
    }
    if (charset.isEmpty() && r.tipoContenido.split(';').first().trimmed().toLower() == "application/json")
        return utf8Estricto(r.cuerpo);
    // ISO-8859-1: named, or nothing usable declared.
    return QString::fromLatin1(r.cuerpo);
}

Json parsear(const QString &texto) {
    try {
        return Json::parse(texto.toStdString());
    } catch (const Json::exception &e) {
        throw Falla::plataforma(QStringLiteral("FormatException: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Json> obtenerJson(Peticion p) {
    const RespuestaCruda r = co_await enviar(p);
    if (r.estado != 200)
        throw FallaEstado(r.estado);
    co_return parsear(decodificar(r, p.decodificacion));
}

}  // namespace servidor
