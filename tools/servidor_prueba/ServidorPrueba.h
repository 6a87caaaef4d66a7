#pragma once
// A stand-in for the application server, listening on 127.0.0.1. Each path
// answers a scripted reply (status, headers, body bytes, optional delay) and
// every request is recorded exactly as it arrived, so tests can assert the
// bytes the client sent and drive the client through every kind of reply.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib { class Server; }

namespace prueba {

// Holds the replies that carry it until the test opens it, so a test can look
// at a screen while its request is on its way, for as long as it needs,
// whatever the machine's load. Requests are recorded as they arrive; only the
// reply waits.
class Compuerta {
public:
    void abrir();  // lets every held reply go, and every later one at once
    int retenidas() const;  // requests held here right now
    int llegadas() const;   // requests that reached it, held or let go

private:
    friend class ServidorPrueba;
    void pasar();  // on the server's thread: waits until open
    mutable std::mutex mutex_;
    std::condition_variable cambio_;
    bool abierta_ = false;
    int retenidas_ = 0;
    int llegadas_ = 0;
};

struct Respuesta {
    int estado = 200;
    // Sent as Content-Type; empty sends no Content-Type at all.
    std::string tipoContenido = "application/json";
    std::string cuerpo;
    std::chrono::milliseconds demora{0};
    std::vector<std::pair<std::string, std::string>> cabeceras;
    // Announce the whole body, send only its first half and drop the
    // connection: a reply cut off in transit.
    bool cortarCuerpo = false;
    // Compress the body when the request accepts it (brotli or gzip). Off by
    // default: compressing large sample replies costs far more time than
    // sending them on a local connection.
    bool comprimir = false;
    // Held until the test opens it (a stopping server opens it too).
    std::shared_ptr<Compuerta> compuerta{};

    static Respuesta json(std::string cuerpo, int estado = 200);
    // The same reply, held at the gate.
    Respuesta retenida(std::shared_ptr<Compuerta> c) &&;
};

// One part of a multipart/form-data body, as it arrived.
struct ParteRegistrada {
    std::string nombre;
    std::string archivo;  // the file name of the part's header
    std::string tipo;
    std::string contenido;
};

struct PeticionRegistrada {
    std::string metodo;
    std::string ruta;      // path without the query
    std::string consulta;  // raw query text as sent, without "?"
    std::multimap<std::string, std::string> cabeceras;  // names lower-cased
    std::string cuerpo;   // empty for a multipart body
    std::vector<ParteRegistrada> partes;  // a multipart body's parts, in order

    std::string cabecera(const std::string &nombre) const;  // "" when absent
    bool tieneCabecera(const std::string &nombre) const;
};

class ServidorPrueba {
public:
    ServidorPrueba();  // starts listening before it returns
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba &) = delete;
    ServidorPrueba &operator=(const ServidorPrueba &) = delete;

    int puerto() const { return puerto_; }
    std::string base() const;  // "http://127.0.0.1:<port>"

    // Scripted replies by path ("/quimora/login.php"). A queue, when given,
    // is consumed first; the fixed reply answers once the queue is empty.
    void responder(const std::string &ruta, Respuesta r);
    void encolar(const std::string &ruta, Respuesta r);
    // The next request to the path that `cual` accepts (any, when empty) is
    // held at the gate, and answered as scripted once it opens: a test holds
    // a reply it does not script itself (a sample reply, say).
    void retenerSiguiente(const std::string &ruta, std::shared_ptr<Compuerta> compuerta,
                          std::function<bool(const PeticionRegistrada &)> cual = {});

    // Sample replies from a folder: "<script>.json" answers "/quimora/<script>"
    // (and "<sub>__<script>.json" answers "/quimora/<sub>/<script>"). A file
    // "<script>.<key>=<value>.json" wins when the request's JSON body, form
    // body or query holds that key with that value.
    void cargarMuestras(const std::filesystem::path &carpeta);

    std::vector<PeticionRegistrada> peticiones() const;
    std::vector<PeticionRegistrada> peticionesA(const std::string &ruta) const;
    void olvidarPeticiones();
    // Paths that were asked for with no scripted reply (answered 404), in
    // the order they came; a test that did not expect them sent more than it
    // scripted.
    std::vector<std::string> sinGuion() const;
    void olvidarSinGuion();
    // Opens every gate a request has reached (a test that ends holding one).
    void abrirCompuertas();

    // The program mode: serve until the process ends.
    void esperar();

private:
    // Replies are held shared and never copied per request: a sample of
    // tens of megabytes would otherwise be copied twice for every request.
    using Compartida = std::shared_ptr<const Respuesta>;
    struct Muestra { std::string clave, valor, metodo; Compartida respuesta; };
    void cargarCarpeta(const std::filesystem::path &carpeta, const std::string &prefijo);
    Compartida elegir(const PeticionRegistrada &p);

    std::unique_ptr<httplib::Server> servidor_;
    std::thread hilo_;
    int puerto_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable parada_;
    bool parando_ = false;
    std::map<std::string, Compartida> fijas_;
    std::map<std::string, std::deque<Compartida>> colas_;
    std::map<std::string, std::vector<Muestra>> muestras_;
    std::vector<PeticionRegistrada> registro_;
    std::vector<std::string> sinGuion_;
    std::vector<std::shared_ptr<Compuerta>> compuertas_;  // opened when the server stops
    struct Espera { std::shared_ptr<Compuerta> compuerta; std::function<bool(const PeticionRegistrada &)> cual; };
    std::map<std::string, std::deque<Espera>> esperas_;
};

}  // namespace prueba
