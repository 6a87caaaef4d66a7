#pragma once
// A tiny HTTP server on 127.0.0.1 that answers with scripted raw bytes, for
// what the stand-in server cannot do: hang up after reading a request, cut a
// chunked body in the middle of a chunk, stall a body, or keep a connection
// open for more requests. It counts connections and requests as they arrive.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class ServidorCrudo : public QObject {
public:
    struct Paso {
        int demoraMs = 0;  // after the previous step (the first: after the request)
        QByteArray bytes;
    };
    struct Guion {
        QList<Paso> pasos;
        bool cerrar = true;  // hang up after the last step; else keep the connection open
    };

    explicit ServidorCrudo(Guion guion);

    // "http://127.0.0.1:<port>"
    QString base() const;

    int conexiones = 0;
    int cerradasPorElCliente = 0;
    QList<QByteArray> peticiones;                 // each request's head and body, in arrival order
    QList<int> peticionesPorConexion;             // one entry per connection

    // A complete reply with a Content-Length, kept alive.
    static QByteArray respuesta(const QByteArray &cuerpo, const QByteArray &extra = {});

private:
    Guion guion_;
    QTcpServer servidor_;
};
