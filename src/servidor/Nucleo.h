#pragma once
// The one request core under every DataSource method: the address rule, the
// request styles, sending with an optional time limit, and reply decoding.

#include "platform/Falla.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QUrl>

#include <any>
#include <functional>

namespace servidor {

// url_global() + "/quimora/" + script, with the query for a GET.
QUrl urlEndpoint(const QString &script, const QString &consulta = {});

// Standard form encoding of a URL query: unreserved characters as they are,
// blank as "+", everything else as percent-escaped UTF-8 bytes.
QByteArray codificarFormulario(const Pares &pares);
// The ConsultaConcatenada text: "k=v" pairs joined by "&", values as they are.
QString consultaConcatenada(const Pares &pares);

struct RespuestaCruda {
    int estado = 0;
    QByteArray tipoContenido;
    QByteArray cuerpo;
    // What the reading given to enviar made of the reply (empty without one).
    std::any leido;
};

// Reads a reply where it arrived, off the window's thread. What it raises
// is raised by enviar.
using LecturaEnHilo = std::function<std::any(const RespuestaCruda &)>;

// Sends the request and waits for the whole reply. No reply at all (no
// connection, host not found) and a passed time limit raise a Falla; any
// status is returned as it came. A big reply can be read by `leer` on the
// transfer's own thread as soon as it is complete, which spares the window's
// thread a wake-up and a hand-over to another thread.
QCoro::Task<RespuestaCruda> enviar(Peticion p, LecturaEnHilo leer = {});

// Turns the body into text as the request says; bytes invalid in the chosen
// encoding raise a Falla.
QString decodificar(const RespuestaCruda &r, Decodificacion modo);

// Parses JSON; integers and decimals keep their kinds. A parse failure raises.
Json parsear(const QString &texto);

// send + status 200 (else FallaEstado) + decode + parse.
QCoro::Task<Json> obtenerJson(Peticion p);

// Tests shorten every time limit by this factor so waiting stays cheap.
void fijarEscalaDeLimites(double escala);

// Requests sent and not yet settled (replied, failed or timed out). A request
// stops counting in the same turn of the event loop in which its awaiting
// code resumes, so tests wait on this instead of on the clock.
int peticionesEnCurso();

}  // namespace servidor
