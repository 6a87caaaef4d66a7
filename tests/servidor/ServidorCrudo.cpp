/*
 * Listens on a free loopback port and, for each complete HTTP request it reads, plays back the
 * script's byte steps at their cumulative delays and then optionally hangs up, recording every
 * request and how many arrived on each connection. The constructor wires each new connection to a
 * readyRead handler and a disconnected handler. These share a pending-bytes buffer and a
 * closed-by-us flag through shared pointers. base() gives the address clients should use, and
 * respuesta() builds a Content-Length reply for use in scripts.
 */
#include "ServidorCrudo.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

ServidorCrudo::ServidorCrudo(Guion guion) : guion_(std::move(guion)) {
    // Port 0 lets the system pick a free port, which base() reads back.
    servidor_.listen(QHostAddress::LocalHost, 0);
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = servidor_.nextPendingConnection()) {
            // The index is captured so this connection's readyRead counts into its own slot.
            const int indice = conexiones++;
            peticionesPorConexion.append(0);
            auto pendiente = std::make_shared<QByteArray>();
            // Shared with both handlers, so disconnected can tell our own hang-up from the
            // client's.
            auto cerradaPorNosotros = std::make_shared<bool>(false);
            connect(s, &QTcpSocket::disconnected, this, [this, s, cerradaPorNosotros] {
                if (!*cerradaPorNosotros)
                    ++cerradasPorElCliente;
                // deleteLater defers deletion to the event loop, because the socket is still
                // emitting this signal.
                s->deleteLater();
            });
            connect(s, &QTcpSocket::readyRead, this, [this, s, pendiente, indice, cerradaPorNosotros] {
                pendiente->append(s->readAll());
                // Every whole request (head plus Content-Length bytes) gets the script.
                for (;;) {
                    const qsizetype fin = pendiente->indexOf("\r\n\r\n");
                    if (fin < 0)
                        return;
                    qsizetype largo = 0;
                    for (const QByteArray &linea : pendiente->left(fin).split('\n'))
                        if (linea.toLower().startsWith("content-length:"))
                            largo = linea.mid(15).trimmed().toLongLong();
                    // Returns to wait for more bytes while the body is incomplete; the buffer
                    // keeps what has arrived.
                    if (pendiente->size() < fin + 4 + largo)
                        return;
                    peticiones.append(pendiente->left(fin + 4 + largo));
                    pendiente->remove(0, fin + 4 + largo);
                    ++peticionesPorConexion[indice];
                    // Delays add up: steps {0, a} and {400, b} write at 0 ms and 400 ms after the
                    // request.
                    int t = 0;
                    // The QPointer becomes null if the socket is deleted before a timer fires, so
                    // late writes are skipped.
                    QPointer<QTcpSocket> socket(s);
                    for (const Paso &paso : guion_.pasos) {
                        t += paso.demoraMs;
                        QTimer::singleShot(t, s, [socket, bytes = paso.bytes] {
                            if (socket)
                                socket->write(bytes);
                        });
                    }
                    if (guion_.cerrar) {
                        QTimer::singleShot(t, s, [socket, cerradaPorNosotros] {
                            if (!socket)
                                return;
                            *cerradaPorNosotros = true;
                            // flush pushes any buffered bytes out before the hang-up.
                            socket->flush();
                            socket->disconnectFromHost();
                        });
                    }
                }
            });
        }
    });
}

QString ServidorCrudo::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort()); }

QByteArray ServidorCrudo::respuesta(const QByteArray &cuerpo, const QByteArray &extra) {
    // The length comes from the body's size, and extra must end in its own CRLF because the blank
    // line follows directly.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(cuerpo.size())
        + "\r\n" + extra + "\r\n" + cuerpo;
}
