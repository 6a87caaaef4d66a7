/*
 * Builds and sends one HTTP request through libcurl on a thread of its own, then turns the reply
 * bytes into text and JSON. enviar turns a Peticion into an Envio on the window's thread (address,
 * body, headers, scaled inactivity) and starts a QThread that runs transferir and the optional
 * reading. A Carrera lets whichever ends first, that thread or the time-limit timer, settle the
 * one shared promise that the coroutine awaits. transferir shares a Recepcion with the curl
 * callbacks, which collect the body, the final Content-Type and the time of the last byte.
 * decodificar, parsear and obtenerJson finish the path to Json; the scale and the in-flight count
 * are process-wide state.
 */
#include "servidor/Nucleo.h"

#include "servidor/DireccionServidor.h"

#include "platform/EnHilo.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace servidor {

namespace {

// A function-local static, so the factor is 1.0 until fijarEscalaDeLimites sets it; both the
// method's time limit and the body inactivity are multiplied by it.
double &escala() {
    static double e = 1.0;
    return e;
}

// Tested byte by byte on UTF-8, so every byte of a multibyte character falls outside these ranges
// and is escaped.
bool esNoReservado(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// "a b" gives "a+b"; "é" is the UTF-8 bytes C3 A9 and gives "%C3%A9". An empty string gives empty
// bytes.
QByteArray codificarComponente(const QString &s) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (char c : s.toUtf8()) {
        if (esNoReservado(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // Cast to unsigned first, so a byte above 0x7F is not shifted as a negative char.
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

// Two address rules: without a base, the shared endpoint under url_global(), fully encoded by
// QUrl; with a base, the text is joined as it is. The query is form-encoded or joined raw, as
// consultaCodificada says.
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
    // "text/html; Charset=\"UTF-8\"" yields "utf-8": the name matches in any case and the quotes
    // are stripped. A lone '"' is kept, since stripping needs two characters.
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
    // Compared with the charset already lower-cased by charsetDe.
    static const QByteArrayList alias = {"us-ascii", "ascii", "us", "iso646-us", "ansi_x3.4-1968", "iso-ir-6",
                                         "cp367", "ibm367", "csascii"};
    return alias.contains(charset);
}

QString utf8Estricto(const QByteArray &cuerpo) {
    // Stateless, so the whole body is judged in one call and an invalid sequence raises instead of
    // being replaced. A leading byte-order mark is then dropped so the parser sees the JSON
    // itself.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = dec.decode(cuerpo);
    if (dec.hasError())
        throw Falla::plataforma(QStringLiteral("FormatException: secuencia UTF-8 inválida en la respuesta"));
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

// A reply body during which no byte arrives for this long fails as a
// time-out. The wait for the first byte has no limit: the server may still be
// storing a write.
constexpr std::chrono::milliseconds kInactividadCuerpo{60000};

QString textoTiempo(const QString &propio, const QString &porDefecto) {
    // An empty own text gives "TimeoutException: " + the default; a text set on the request
    // replaces the default and is marked "Exception: " instead.
    return propio.isEmpty() ? QStringLiteral("TimeoutException: ") + porDefecto : QStringLiteral("Exception: ") + propio;
}

// A multipart body ready for the transfer: the file is opened (and its
// length known) before the request starts, and read while it goes out.
struct EnvioMultiparte {
    QList<QPair<QByteArray, QByteArray>> campos;
    QByteArray nombreParte;
    QByteArray nombreArchivo;
    QByteArray tipo;
    // Owned here so the file stays open while curl reads it through leerArchivo.
    std::unique_ptr<QFile> archivo;
    // The size taken when the file was opened; curl is told the part has this many bytes.
    qint64 tamano = 0;
};

// Everything the transfer needs, made on the window's thread.
struct Envio {
    QByteArray url;
    QByteArray metodo;
    QByteArray cuerpo;
    std::optional<EnvioMultiparte> multiparte;
    QByteArrayList cabeceras;  // "Name: value"
    // Already multiplied by the scale when enviar fills it.
    std::chrono::milliseconds inactividad{};
    QString textoTiempoAgotado;
};

// Settles the promise once. The first caller of resolver, from the transfer thread or the timer,
// flips the atomic flag; every later caller returns without touching the promise. Held by
// shared_ptr so it lives as long as either side.
struct Carrera {
    std::atomic_bool resuelta{false};
    QPromise<RespuestaCruda> promesa;

    template<typename F>
    void resolver(F &&hacer) {
        if (resuelta.exchange(true))
            return;
        hacer(promesa);
        promesa.finish();
    }
};

// What the callbacks of one transfer share (all on the transfer's thread).
struct Recepcion {
    using Reloj = std::chrono::steady_clock;
    std::chrono::milliseconds inactividad{};
    QByteArray cuerpo;
    QByteArray tipoContenido;
    int estadoBloque = 0;        // status of the header block being read
    bool cabecerasListas = false; // a final status line and its headers arrived
    // Set only by alAvanzar when it aborts for silence, so transferir can tell that abort from
    // other transport failures.
    bool inactiva = false;
    // Refreshed by each header line and each body chunk.
    Reloj::time_point ultimoByte = Reloj::now();
};

size_t alRecibirCuerpo(char *datos, size_t tam, size_t n, void *usuario) {
    auto *r = static_cast<Recepcion *>(usuario);
    // Returning the full count tells curl every byte was taken; a smaller count would abort the
    // transfer.
    r->cuerpo.append(datos, static_cast<qsizetype>(tam * n));
    r->ultimoByte = Recepcion::Reloj::now();
    return tam * n;
}

size_t alRecibirCabecera(char *datos, size_t tam, size_t n, void *usuario) {
    auto *r = static_cast<Recepcion *>(usuario);
    const QByteArray linea = QByteArray(datos, static_cast<qsizetype>(tam * n)).trimmed();
    r->ultimoByte = Recepcion::Reloj::now();
    if (linea.startsWith("HTTP/")) {
        // A new header block: an interim reply, a redirect or the final one.
        const QByteArrayList partes = linea.split(' ');
        // "HTTP/1.1 302 Found" gives 302; a line with no second part gives 0. Clearing the type
        // keeps only the last block's Content-Type.
        r->estadoBloque = partes.size() > 1 ? partes[1].toInt() : 0;
        r->tipoContenido.clear();
    } else if (linea.isEmpty()) {
        // Only a block of status 200 or more arms the inactivity check; a "100 Continue" block
        // leaves it off.
        if (r->estadoBloque >= 200)
            r->cabecerasListas = true;
    } else {
        // A line without a colon gives an empty name and matches neither header.
        const qsizetype dos = linea.indexOf(':');
        const QByteArray nombre = dos > 0 ? linea.left(dos).trimmed() : QByteArray();
        if (nombre.compare("content-type", Qt::CaseInsensitive) == 0) {
            r->tipoContenido = linea.mid(dos + 1).trimmed();
        } else if (nombre.compare("content-length", Qt::CaseInsensitive) == 0 && r->estadoBloque >= 200) {
            // The body's room is made once: a reply of megabytes grown piece
            // by piece is copied over and over. (A length beyond reason is
            // not trusted with memory up front.)
            constexpr qint64 kReservaMaxima = 256LL * 1024 * 1024;
            bool ok = false;
            const qint64 largo = linea.mid(dos + 1).trimmed().toLongLong(&ok);
            // "Content-Length: 5000" reserves 5000 bytes; a claimed 1 GB reserves 256 MB. A length
            // that is not a number, or not above the current room, leaves the buffer as it is.
            if (ok && largo > r->cuerpo.capacity())
                r->cuerpo.reserve(static_cast<qsizetype>(std::min(largo, kReservaMaxima)));
        }
    }
    return tam * n;
}

int alAvanzar(void *usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto *r = static_cast<Recepcion *>(usuario);
    // Silence counts only after the final headers, so the wait for the first byte stays unbounded.
    // The nonzero return makes curl_easy_perform fail; transferir reads inactiva first to report a
    // time-out.
    if (r->cabecerasListas && Recepcion::Reloj::now() - r->ultimoByte > r->inactividad) {
        r->inactiva = true;
        return 1;  // abort the transfer
    }
    return 0;
}

// Failures of the transport after the request went out: the server may have
// received it in full and stored it before the connection broke.
bool perdidaTrasEnviar(CURLcode c) {
    // Failures while receiving or mid-stream; connect and resolve errors are not listed, so they
    // read as never delivered. transferir also requires bytes to have been sent.
    switch (c) {
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

size_t leerArchivo(char *destino, size_t tam, size_t n, void *usuario) {
    auto *f = static_cast<QFile *>(usuario);
    // A read error aborts the upload; 0 at the end of the file tells curl the part is complete.
    const qint64 leidos = f->read(destino, static_cast<qint64>(tam * n));
    return leidos < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(leidos);
}

// Lets curl rewind the file part, as when it sends the body again after a redirect; only absolute
// positions are supported.
int buscarEnArchivo(void *usuario, curl_off_t posicion, int origen) {
    auto *f = static_cast<QFile *>(usuario);
    if (origen != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return f->seek(static_cast<qint64>(posicion)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

// The text fields in order, then the file part streamed from the open file.
Mime armarMultiparte(CURL *c, const EnvioMultiparte &m) {
    // The file part keeps a pointer to m.archivo, so the EnvioMultiparte must outlive the
    // transfer.
    Mime mime(curl_mime_init(c), curl_mime_free);
    for (const auto &[nombre, valor] : m.campos) {
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        curl_mime_name(parte, nombre.constData());
        curl_mime_data(parte, valor.constData(), static_cast<size_t>(valor.size()));
    }
    curl_mimepart *parte = curl_mime_addpart(mime.get());
    curl_mime_name(parte, m.nombreParte.constData());
    curl_mime_filename(parte, m.nombreArchivo.constData());
    curl_mime_type(parte, m.tipo.constData());
    curl_mime_data_cb(parte, static_cast<curl_off_t>(m.tamano), leerArchivo, buscarEnArchivo, nullptr,
                      m.archivo.get());
    return mime;
}

void iniciarCurl() {
    static std::once_flag una;
    // The global setup runs once per process, before the first easy handle, whichever thread
    // arrives first.
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One blocking exchange on a connection of its own, closed afterwards; never
// repeated. No reply at all, a reply cut off, and a body that stops arriving
// raise; any status is returned as it came.
RespuestaCruda transferir(const Envio &e) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h)
        throw Falla::plataforma(QStringLiteral("ClientException: no se pudo preparar la petición"));
    CURL *c = h.get();
    Recepcion rec;
    rec.inactividad = e.inactividad;

    curl_slist *lista = nullptr;
    for (const QByteArray &cab : e.cabeceras)
        lista = curl_slist_append(lista, cab.constData());
    // A body goes out for any method but GET, and for a GET that carries bytes; multipart is left
    // out because curl writes its own type with the boundary.
    const bool conCuerpo = !e.multiparte && (e.metodo != "GET" || !e.cuerpo.isEmpty());
    const bool tieneTipo = std::any_of(e.cabeceras.begin(), e.cabeceras.end(),
                                       [](const QByteArray &cab) { return cab.toLower().startsWith("content-type:"); });
    if (conCuerpo && !tieneTipo)
        lista = curl_slist_append(lista, "Content-Type:");  // no form type of curl's own
    lista = curl_slist_append(lista, "Expect:");               // the body goes out at once
    // With FRESH_CONNECT and FORBID_REUSE below, each exchange opens and closes its own
    // connection.
    lista = curl_slist_append(lista, "Connection: close");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(lista, curl_slist_free_all);

    curl_easy_setopt(c, CURLOPT_URL, e.url.constData());
    // curl runs here off the main thread, so it must not use signals for its internal time-outs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    // An empty proxy turns proxies off, including those named in environment variables.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mozilla/5.0");
    // The empty string offers every encoding curl supports; the body reaches alRecibirCuerpo
    // already decoded.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    // Each redirect brings its own header block, which alRecibirCabecera starts over on.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get());
    // Declared outside the branch so the form outlives curl_easy_perform.
    Mime mime(nullptr, curl_mime_free);
    if (e.multiparte) {
        mime = armarMultiparte(c, *e.multiparte);
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else if (e.metodo == "GET" && e.cuerpo.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl does not copy these bytes; e.cuerpo must stay alive until the transfer ends, which
        // the caller's reference ensures.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, e.cuerpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(e.cuerpo.size()));
        // A PUT or DELETE keeps POST's body handling but sends its own verb.
        if (e.metodo != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, e.metodo.constData());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, alRecibirCuerpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &rec);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, alRecibirCabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &rec);
    // Without this the transfer-info callback is never called and the inactivity check never runs.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, alAvanzar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &rec);

    const CURLcode codigo = curl_easy_perform(c);
    // Checked before the code: the abort from alAvanzar also ends with an error code, which would
    // otherwise read as an ordinary client failure.
    if (rec.inactiva)
        throw FallaTiempo(textoTiempo(e.textoTiempoAgotado,
                                      QStringLiteral("la respuesta dejó de llegar durante %1 s")
                                          .arg(std::chrono::duration<double>(e.inactividad).count())));
    if (codigo != CURLE_OK) {
        long enviados = 0;
        // Zero bytes sent means the request never left, so its outcome is known and the plain
        // failure below applies.
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &enviados);
        // The library's short description: the same failure reads the same
        // each time (its detailed message carries ports and timings).
        const QString detalle = QString::fromUtf8(curl_easy_strerror(codigo));
        if (enviados > 0 && perdidaTrasEnviar(codigo))
            throw Falla::plataforma(QStringLiteral("ClientException: conexión perdida después de enviar la petición (")
                                    + detalle + QLatin1Char(')'))
                .conDesenlaceIncierto();
        throw Falla::plataforma(QStringLiteral("ClientException: ") + detalle);
    }
    // No transport error: any status, 404 or 500 included, goes back for the caller to judge.
    // After followed redirects this is the last reply's status.
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    RespuestaCruda r;
    r.estado = static_cast<int>(estado);
    r.tipoContenido = std::move(rec.tipoContenido);
    r.cuerpo = std::move(rec.cuerpo);
    return r;
}

}  // namespace

// A limit scaled below 1 ms is raised to 1 ms where it is used.
void fijarEscalaDeLimites(double e) { escala() = e; }

// Script "x.php" with query "a=1" gives url_global() + "/quimora/x.php?a=1".
QUrl urlEndpoint(const QString &script, const QString &consulta) {
    QString url = url_global() + QStringLiteral("/quimora/") + script;
    if (!consulta.isEmpty())
        url += QLatin1Char('?') + consulta;
    return QUrl(url);
}

// {{"q","a b"},{"n","ñ"}} gives "q=a+b&n=%C3%B1"; an empty list gives empty bytes.
QByteArray codificarFormulario(const Pares &pares) {
    QByteArray out;
    for (const auto &[k, v] : pares) {
        if (!out.isEmpty())
            out += '&';
        out += codificarComponente(k) + '=' + codificarComponente(v);
    }
    return out;
}

// Nothing is escaped: {"a","1&b=2"} gives "a=1&b=2", which the server reads as two parameters.
QString consultaConcatenada(const Pares &pares) {
    QStringList partes;
    for (const auto &[k, v] : pares)
        partes << k + QLatin1Char('=') + v;
    return partes.join(QLatin1Char('&'));
}

namespace {
// Touched only on the window's thread, so a plain int suffices.
int enCurso = 0;  // window's thread only

struct EnCurso {
    EnCurso() { ++enCurso; }
    ~EnCurso() { --enCurso; }
    EnCurso(const EnCurso &) = delete;
    EnCurso &operator=(const EnCurso &) = delete;
};
}  // namespace

int peticionesEnCurso() { return enCurso; }

QCoro::Task<RespuestaCruda> enviar(Peticion p, LecturaEnHilo leer) {
    // Counted for the coroutine's whole life: an early raise below, such as a file that will not
    // open, also decrements it.
    const EnCurso cuenta;
    iniciarCurl();
    auto envio = std::make_shared<Envio>();
    envio->url = direccion(p).toUtf8();
    envio->metodo = p.metodo;
    // The style's headers first; the request's own headers are applied over them below.
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    if (p.json) {
        cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        envio->cuerpo = QByteArray::fromStdString(p.json->dump());
    } else if (p.formulario) {
        cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8")));
        envio->cuerpo = codificarFormulario(*p.formulario);
    } else if (p.multiparte) {
        EnvioMultiparte m;
        for (const auto &[k, v] : p.multiparte->campos)
            m.campos.append({k.toUtf8(), v.toUtf8()});
        m.nombreParte = p.multiparte->nombreParte;
        m.nombreArchivo = p.multiparte->nombreArchivo;
        m.tipo = p.multiparte->tipo;
        m.archivo = std::make_unique<QFile>(p.multiparte->ruta);
        // Opened here, before any thread starts, so a missing file raises at once with its path
        // and reason.
        if (!m.archivo->open(QIODevice::ReadOnly))
            throw Falla::plataforma(QStringLiteral("PathNotFoundException: no se pudo abrir el archivo \"%1\" (%2)")
                                        .arg(p.multiparte->ruta, m.archivo->errorString()));
        m.tamano = m.archivo->size();
        envio->multiparte = std::move(m);
    }
    // A header named again replaces the one before it (the login sets its
    // own Content-Type over the style's).
    for (const auto &[nombre, valor] : p.cabeceras) {
        // Matched in any case: a request's "content-type" replaces the style's "Content-Type".
        cabeceras.removeIf([&](const auto &c) { return c.first.compare(nombre, Qt::CaseInsensitive) == 0; });
        cabeceras.append({nombre, valor});
    }
    for (const auto &[nombre, valor] : cabeceras)
        envio->cabeceras.append(nombre + ": " + valor);
    // 60000 ms at a test scale of 0.001 gives 60 ms.
    envio->inactividad = std::chrono::milliseconds(
        std::max<long long>(1, static_cast<long long>(kInactividadCuerpo.count() * escala())));
    envio->textoTiempoAgotado = p.textoTiempoAgotado;

    // Whichever ends first settles the call: the transfer on its thread, or
    // the method's time limit on the window's thread. The transfer is not
    // aborted when the limit passes; its late reply is dropped.
    auto carrera = std::make_shared<Carrera>();
    // The future is taken and the promise started before the thread exists, so no result can
    // arrive unseen.
    QFuture<RespuestaCruda> futuro = carrera->promesa.future();
    carrera->promesa.start();
    // The thread holds carrera and envio by shared_ptr, so if the timer wins and this coroutine
    // ends, what the thread reads and writes is still alive.
    QThread *hilo = QThread::create([carrera, envio, leer = std::move(leer)] {
        try {
            RespuestaCruda r = transferir(*envio);
            // The reading runs on the transfer thread; anything it raises reaches the catch and
            // becomes this call's failure.
            if (leer)
                r.leido = leer(r);
            carrera->resolver([&](QPromise<RespuestaCruda> &pr) { pr.addResult(std::move(r)); });
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            carrera->resolver([&](QPromise<RespuestaCruda> &pr) { pr.setException(e); });
        }
    });
    // The thread object deletes itself when its run ends, even if nobody awaits the result any
    // more.
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();

    // Without a limit only the transfer settles the call.
    if (p.limite) {
        const auto limite = std::chrono::milliseconds(
            std::max<long long>(1, static_cast<long long>(p.limite->count() * escala())));
        const QString texto = textoTiempo(p.textoTiempoAgotado,
                                          QStringLiteral("el servidor no respondió en %1 s").arg(p.limite->count() / 1000.0));
        // The application is the context, so the timer fires on its thread even after this
        // coroutine has ended.
        QTimer::singleShot(limite, QCoreApplication::instance(), [carrera, texto] {
            const auto e = std::make_exception_ptr(FallaTiempo(texto));
            carrera->resolver([&](QPromise<RespuestaCruda> &pr) { pr.setException(e); });
        });
    }
    co_return co_await en_hilo::esperar(std::move(futuro));
}

// Order of choice: the request's strict mode, a declared UTF-8, a declared ASCII, then undeclared
// JSON under CharsetDeclarado, else Latin-1. Bytes C3 A9 under "text/html" become "Ã©"; under
// "application/json" with CharsetDeclarado they become "é".
QString decodificar(const RespuestaCruda &r, Decodificacion modo) {
    if (modo == Decodificacion::Utf8Estricto)
        return utf8Estricto(r.cuerpo);
    const QByteArray charset = charsetDe(r.tipoContenido);
    if (charset == "utf-8" || charset == "utf8")
        return utf8Estricto(r.cuerpo);
    if (esAscii(charset)) {
        // A single byte above 127, such as E9, fails the whole reply.
        for (char c : r.cuerpo)
            if (static_cast<unsigned char>(c) > 127)
                throw Falla::plataforma(QStringLiteral("FormatException: byte no ASCII en la respuesta"));
        return QString::fromLatin1(r.cuerpo);
    }
    if (charset.isEmpty() && modo == Decodificacion::CharsetDeclarado && r.tipoContenido.split(';').first().trimmed().toLower() == "application/json")
        return utf8Estricto(r.cuerpo);
    // ISO-8859-1: named, or nothing usable declared.
    return QString::fromLatin1(r.cuerpo);
}

Json parsear(const QString &texto) {
    try {
        // toStdString gives UTF-8; a parse error keeps the parser's message after
        // "FormatException: ".
        return Json::parse(texto.toStdString());
    } catch (const Json::exception &e) {
        throw Falla::plataforma(QStringLiteral("FormatException: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Json> obtenerJson(Peticion p) {
    const RespuestaCruda r = co_await enviar(p);
    // The status is judged before decoding, so a 500 with an HTML body raises FallaEstado rather
    // than a format failure.
    if (r.estado != 200)
        throw FallaEstado(r.estado);
    co_return parsear(decodificar(r, p.decodificacion));
}

}  // namespace servidor
