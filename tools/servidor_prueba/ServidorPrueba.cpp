/*
 * Runs an HTTP server on a free loopback port, on its own thread, that answers every request from
 * scripted replies and records each request for the test to inspect. A reply is chosen from a
 * per-path queue first, then from a fixed reply, then from samples loaded from a folder whose file
 * names encode the path, the method and a body or query key. Compuerta objects hold a request's
 * worker until they are opened, either attached to a reply or queued per path to catch the next
 * matching request. One mutex guards all the shared tables, and the waits on gates happen outside
 * it. The destructor opens every gate before stopping the server.
 */
#include "ServidorPrueba.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace prueba {

namespace {

// Lowercases through unsigned char so negative chars never reach tolower. Header names are stored
// lowercased, which makes lookups ignore case.
std::string minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Reads the whole file in binary mode, so pictures come back byte for byte.
std::string leerArchivo(const std::filesystem::path &ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Decodes form encoding: '+' becomes a space and "%XY" becomes the byte with hex value XY, so
// "a%3Db+c" gives "a=b c".
std::string decodificarPorcentaje(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Does "key=value" appear among the pairs of a form or query text?
bool parContiene(const std::string &texto, const std::string &clave, const std::string &valor) {
    std::istringstream in(texto);
    std::string par;
    while (std::getline(in, par, '&')) {
        auto igual = par.find('=');
        if (igual == std::string::npos)
            continue;
        if (decodificarPorcentaje(par.substr(0, igual)) == clave
            && decodificarPorcentaje(par.substr(igual + 1)) == valor)
            return true;
    }
    return false;
}

// A deliberately small matcher for a flat JSON body: "key": "value" or "key": value.
bool jsonContiene(const std::string &cuerpo, const std::string &clave, const std::string &valor) {
    const std::string k = "\"" + clave + "\"";
    // Each occurrence of the quoted key is tried, so a key that also appears as a value elsewhere
    // does not stop the search.
    for (auto pos = cuerpo.find(k); pos != std::string::npos; pos = cuerpo.find(k, pos + 1)) {
        auto i = pos + k.size();
        while (i < cuerpo.size() && std::isspace(static_cast<unsigned char>(cuerpo[i])))
            ++i;
        // The match only counts where the quoted text is followed by a colon, meaning it is a key
        // and not a value.
        if (i >= cuerpo.size() || cuerpo[i] != ':')
            continue;
        ++i;
        while (i < cuerpo.size() && std::isspace(static_cast<unsigned char>(cuerpo[i])))
            ++i;
        // A quoted string value: key id, value 5 matches "id": "5".
        if (cuerpo.compare(i, valor.size() + 2, "\"" + valor + "\"") == 0)
            return true;
        // A bare value such as a number or true must end at the body's end, a comma, a brace or a
        // space, so the value 5 does not match 55.
        if (cuerpo.compare(i, valor.size(), valor) == 0) {
            auto fin = i + valor.size();
            if (fin >= cuerpo.size() || cuerpo[fin] == ',' || cuerpo[fin] == '}'
                || std::isspace(static_cast<unsigned char>(cuerpo[fin])))
                return true;
        }
    }
    return false;
}

}  // namespace

Respuesta Respuesta::json(std::string cuerpo, int estado) {
    Respuesta r;
    r.estado = estado;
    r.cuerpo = std::move(cuerpo);
    return r;
}

// Rvalue-qualified, so it is used on a temporary in a chain: it attaches the gate and moves the
// reply out.
Respuesta Respuesta::retenida(std::shared_ptr<Compuerta> c) && {
    compuerta = std::move(c);
    return std::move(*this);
}

// The flag is set under the lock and the waiters are notified after the lock is released. Each
// waiter in pasar then wakes and sees the flag.
void Compuerta::abrir() {
    {
        std::lock_guard lock(mutex_);
        abierta_ = true;
    }
    cambio_.notify_all();
}

// The number of requests blocked at the gate right now.
int Compuerta::retenidas() const {
    std::lock_guard lock(mutex_);
    return retenidas_;
}

// The total number of requests that have ever reached the gate, including those already let
// through.
int Compuerta::llegadas() const {
    std::lock_guard lock(mutex_);
    return llegadas_;
}

// Counts the arrival and blocks until the gate is open; an already opened gate lets the caller
// through at once.
void Compuerta::pasar() {
    std::unique_lock lock(mutex_);
    ++llegadas_;
    ++retenidas_;
    cambio_.wait(lock, [this] { return abierta_; });
    --retenidas_;
}

// A missing header yields an empty string, the same as an empty header; tieneCabecera tells the
// two apart.
std::string PeticionRegistrada::cabecera(const std::string &nombre) const {
    auto it = cabeceras.find(minusculas(nombre));
    return it == cabeceras.end() ? std::string() : it->second;
}

bool PeticionRegistrada::tieneCabecera(const std::string &nombre) const {
    return cabeceras.count(minusculas(nombre)) > 0;
}

// From this size on a reply's body is sent from the shared reply itself.
constexpr size_t kCuerpoGrande = 64 * 1024;

ServidorPrueba::ServidorPrueba() : servidor_(std::make_unique<httplib::Server>()) {
    // Shared by every method. The body comes in as a separate argument because POST reads it by
    // hand.
    auto manejar = [this](const httplib::Request &req, httplib::Response &res, const std::string &cuerpo,
                          std::vector<ParteRegistrada> partes) {
        PeticionRegistrada p;
        p.metodo = req.method;
        p.ruta = req.path;
        // The query is everything after the first '?' of the raw target, left undecoded.
        auto q = req.target.find('?');
        if (q != std::string::npos)
            p.consulta = req.target.substr(q + 1);
        for (const auto &[k, v] : req.headers)
            p.cabeceras.emplace(minusculas(k), v);
        p.cuerpo = cuerpo;
        p.partes = std::move(partes);

        Compartida elegida;
        std::shared_ptr<Compuerta> espera;
        {
            // One lock covers recording, choosing and taking a wait, so concurrent requests use up
            // queued replies and waits one at a time.
            std::lock_guard lock(mutex_);
            registro_.push_back(p);
            elegida = elegir(p);
            if (!elegida)
                sinGuion_.push_back(p.ruta);
            if (elegida && elegida->compuerta) {
                // Once stopping has begun, a newly reached gate is opened at once so the request
                // cannot hold up shutdown.
                if (parando_)
                    elegida->compuerta->abrir();
                // Remembered so that abrirCompuertas and the destructor can open it.
                compuertas_.push_back(elegida->compuerta);
            }
            if (auto e = esperas_.find(p.ruta); e != esperas_.end()) {
                auto &cola = e->second;
                // Takes the first wait with no filter or whose filter accepts the request. It is
                // erased, so each wait catches one request only.
                const auto cual = std::find_if(cola.begin(), cola.end(), [&](const Espera &x) { return !x.cual || x.cual(p); });
                if (cual != cola.end()) {
                    espera = cual->compuerta;
                    cola.erase(cual);
                    if (parando_)
                        espera->abrir();
                    compuertas_.push_back(espera);
                }
            }
        }
        // Blocks only after the lock is released, so other requests keep being served meanwhile.
        if (espera)
            espera->pasar();
        if (!elegida) {
            res.status = 404;
            res.set_content("{\"success\":false,\"error\":\"sin respuesta de prueba para " + p.ruta + "\"}",
                            "application/json");
            return;
        }
        const Respuesta &r = *elegida;
        // The gate belongs to the shared reply, so every request that gets this reply waits at it.
        if (r.compuerta)
            r.compuerta->pasar();
        if (r.demora.count() > 0) {
            std::unique_lock lock(mutex_);
            // The delay ends early once the destructor sets parando_ and notifies parada_.
            parada_.wait_for(lock, r.demora, [this] { return parando_; });
        }
        if (!r.comprimir) {
            // The library compresses whatever the request accepts; without
            // the header it sends the body as it is. (The request object is
            // the library's own, writable one, handed over read-only.)
            const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        }
        res.status = r.estado;
        for (const auto &[k, v] : r.cabeceras)
            res.set_header(k, v);
        if (r.cortarCuerpo) {
            // The provider writes half of the announced length and gives up,
            // which makes the server drop the connection.
            res.set_content_provider(r.cuerpo.size(), r.tipoContenido,
                                     [elegida](size_t, size_t, httplib::DataSink &sink) {
                                         sink.write(elegida->cuerpo.data(), elegida->cuerpo.size() / 2);
                                         return false;
                                     });
            return;
        }
        // From 64 KiB upwards a typed, uncompressed body is streamed in slices; a 100 KiB PNG, for
        // example, goes out this way.
        if (r.cuerpo.size() >= kCuerpoGrande && !r.comprimir && !r.tipoContenido.empty()) {
            // A big body goes out straight from the shared reply, with its length.
            res.set_content_provider(r.cuerpo.size(), r.tipoContenido,
                                     [elegida](size_t desde, size_t cuantos, httplib::DataSink &sink) {
                                         return sink.write(elegida->cuerpo.data() + desde, cuantos);
                                     });
            return;
        }
        // A smaller body is copied into the response.
        res.body = r.cuerpo;
        if (!r.tipoContenido.empty())
            res.set_header("Content-Type", r.tipoContenido);
    };
    // Held and delayed replies each keep a worker busy; enough workers that a
    // test holding many never starves the requests that follow.
    servidor_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // One request per connection, so stopping never waits on an idle keep-alive.
    servidor_->set_keep_alive_max_count(1);
    servidor_->set_tcp_nodelay(true);
    // Passes the body the library has already read, and no parts.
    auto simple = [manejar](const httplib::Request &req, httplib::Response &res) { manejar(req, res, req.body, {}); };
    servidor_->Get(".*", simple);
    // A POST is read by hand so a multipart body keeps its parts in the order sent.
    servidor_->Post(".*", [manejar](const httplib::Request &req, httplib::Response &res,
                                    const httplib::ContentReader &leer) {
        std::string cuerpo;
        std::vector<ParteRegistrada> partes;
        if (req.is_multipart_form_data()) {
            leer(
                [&](const httplib::MultipartFormData &f) {
                    // Each new part starts with empty content; the chunks that follow are appended
                    // to the last part, which keeps the parts in the order sent.
                    partes.push_back({f.name, f.filename, f.content_type, {}});
                    return true;
                },
                [&](const char *datos, size_t n) {
                    partes.back().contenido.append(datos, n);
                    return true;
                });
        } else {
            leer([&](const char *datos, size_t n) {
                cuerpo.append(datos, n);
                return true;
            });
        }
        manejar(req, res, cuerpo, std::move(partes));
    });
    servidor_->Put(".*", simple);
    servidor_->Delete(".*", simple);

    // Binds to loopback on a free port, and a result of zero or less means it failed.
    puerto_ = servidor_->bind_to_any_port("127.0.0.1");
    if (puerto_ <= 0)
        throw std::runtime_error("el servidor de prueba no pudo abrir un puerto");
    // listen_after_bind blocks, so it runs on its own thread until stop is called.
    hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
    // Stopping a server that has not started listening yet can hang: wait for it.
    while (!servidor_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Under the lock, marks stopping and opens every gate, then wakes the delays. That way no worker
// is still blocked when the server stops and the thread is joined.
ServidorPrueba::~ServidorPrueba() {
    {
        std::lock_guard lock(mutex_);
        parando_ = true;
        for (const auto &c : compuertas_)
            c->abrir();
    }
    parada_.notify_all();
    servidor_->stop();
    if (hilo_.joinable())
        hilo_.join();
}

std::string ServidorPrueba::base() const {
    return "http://127.0.0.1:" + std::to_string(puerto_);
}

void ServidorPrueba::responder(const std::string &ruta, Respuesta r) {
    std::lock_guard lock(mutex_);
    // Replaces any fixed reply for the path. Requests already being served keep their own shared
    // copy.
    fijas_[ruta] = std::make_shared<const Respuesta>(std::move(r));
}

void ServidorPrueba::encolar(const std::string &ruta, Respuesta r) {
    std::lock_guard lock(mutex_);
    // Queued replies are used once each, in order, before the path's fixed reply is considered.
    colas_[ruta].push_back(std::make_shared<const Respuesta>(std::move(r)));
}

void ServidorPrueba::retenerSiguiente(const std::string &ruta, std::shared_ptr<Compuerta> compuerta,
                                      std::function<bool(const PeticionRegistrada &)> cual) {
    std::lock_guard lock(mutex_);
    // Each call queues one wait, and each wait catches one request whose filter is empty or
    // accepts it.
    esperas_[ruta].push_back({std::move(compuerta), std::move(cual)});
}

void ServidorPrueba::cargarMuestras(const std::filesystem::path &carpeta) {
    std::lock_guard lock(mutex_);
    // Holds the lock for the whole recursive load, with every sample placed under the "/quimora/"
    // prefix.
    cargarCarpeta(carpeta, "/quimora/");
}

void ServidorPrueba::cargarCarpeta(const std::filesystem::path &carpeta, const std::string &prefijo) {
    for (const auto &entrada : std::filesystem::directory_iterator(carpeta)) {
        // A subfolder answers the scripts of the server folder of its name.
        if (entrada.is_directory()) {
            // A subfolder extends the prefix with its own name.
            cargarCarpeta(entrada.path(), prefijo + entrada.path().filename().string() + "/");
            continue;
        }
        if (!entrada.is_regular_file())
            continue;
        // A picture is served as it is, at its own path.
        if (const auto ext = entrada.path().extension(); ext == ".jpg" || ext == ".png") {
            Respuesta r;
            r.cuerpo = leerArchivo(entrada.path());
            r.tipoContenido = ext == ".jpg" ? "image/jpeg" : "image/png";
            Muestra m;
            m.respuesta = std::make_shared<const Respuesta>(std::move(r));
            // A picture is keyed by its full file name, extension included.
            muestras_[prefijo + entrada.path().filename().string()].push_back(std::move(m));
            continue;
        }
        if (entrada.path().extension() != ".json")
            continue;
        // For example, the stem "caja__saldo.php.POST.id=5" becomes "caja/saldo.php.POST.id=5",
        // and the steps below split that into the path "caja/saldo.php", the method POST, the key
        // id and the value 5.
        std::string nombre = entrada.path().stem().string();  // without ".json"
        // "<sub>__<script>" maps to "<sub>/<script>".
        std::string ruta;
        for (size_t i = 0; i < nombre.size(); ++i) {
            if (nombre.compare(i, 2, "__") == 0) {
                ruta += '/';
                ++i;
            } else {
                ruta += nombre[i];
            }
        }
        Respuesta r = Respuesta::json(leerArchivo(entrada.path()));
        r.tipoContenido = "application/json; charset=utf-8";
        Muestra m;
        m.respuesta = std::make_shared<const Respuesta>(std::move(r));
        // "<script>.php.<key>=<value>": a reply chosen by one request value;
        // "<script>.php.<METHOD>" and "<script>.php.<METHOD>.<key>=<value>"
        // also choose by the request method (GET, POST, PUT, DELETE).
        auto php = ruta.find(".php.");
        if (php != std::string::npos) {
            auto condicion = ruta.substr(php + 5);
            ruta = ruta.substr(0, php + 4);
            for (const char *metodo : {"GET", "POST", "PUT", "DELETE"}) {
                const std::string mt = metodo;
                // The method must be the whole condition or be followed by a dot, so a condition
                // such as "GETX" is not read as GET.
                if (condicion == mt || condicion.rfind(mt + ".", 0) == 0) {
                    m.metodo = mt;
                    condicion = condicion.size() > mt.size() ? condicion.substr(mt.size() + 1) : std::string();
                    break;
                }
            }
            // A condition without '=' gives no key; the sample then matches any request that fits
            // its method.
            auto igual = condicion.find('=');
            if (igual != std::string::npos) {
                m.clave = condicion.substr(0, igual);
                m.valor = condicion.substr(igual + 1);
            }
        }
        auto &lista = muestras_[prefijo + ruta];
        lista.push_back(std::move(m));
        // The most specific sample is tried first: a key and a method, a key,
        // a method, then the plain one.
        std::stable_sort(lista.begin(), lista.end(), [](const Muestra &a, const Muestra &b) {
            // Weights: key and method 3, key alone 2, method alone 1, plain 0. The sort is stable,
            // so samples of equal weight keep the order they were loaded in.
            auto peso = [](const Muestra &x) { return (x.clave.empty() ? 0 : 2) + (x.metodo.empty() ? 0 : 1); };
            return peso(a) > peso(b);
        });
    }
}

ServidorPrueba::Compartida ServidorPrueba::elegir(const PeticionRegistrada &p) {
    // Called with mutex_ held. A queued reply is taken off its queue; an emptied queue stays in
    // the map and falls through to the later sources.
    if (auto cola = colas_.find(p.ruta); cola != colas_.end() && !cola->second.empty()) {
        Compartida r = std::move(cola->second.front());
        cola->second.pop_front();
        return r;
    }
    if (auto fija = fijas_.find(p.ruta); fija != fijas_.end())
        return fija->second;
    if (auto m = muestras_.find(p.ruta); m != muestras_.end()) {
        for (const auto &muestra : m->second) {
            if (!muestra.metodo.empty() && muestra.metodo != p.metodo)
                continue;
            // A sample with a key matches when key=value appears in a JSON body, in a form body or
            // in the query.
            if (muestra.clave.empty() || jsonContiene(p.cuerpo, muestra.clave, muestra.valor)
                || parContiene(p.cuerpo, muestra.clave, muestra.valor)
                || parContiene(p.consulta, muestra.clave, muestra.valor))
                return muestra.respuesta;
        }
    }
    return nullptr;
}

std::vector<PeticionRegistrada> ServidorPrueba::peticiones() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so callers read it without holding the lock.
    return registro_;
}

std::vector<PeticionRegistrada> ServidorPrueba::peticionesA(const std::string &ruta) const {
    std::lock_guard lock(mutex_);
    std::vector<PeticionRegistrada> out;
    std::copy_if(registro_.begin(), registro_.end(), std::back_inserter(out),
                 [&](const PeticionRegistrada &p) { return p.ruta == ruta; });
    return out;
}

void ServidorPrueba::olvidarPeticiones() {
    std::lock_guard lock(mutex_);
    registro_.clear();
}

std::vector<std::string> ServidorPrueba::sinGuion() const {
    std::lock_guard lock(mutex_);
    return sinGuion_;
}

void ServidorPrueba::abrirCompuertas() {
    std::lock_guard lock(mutex_);
    for (const auto &c : compuertas_)
        c->abrir();
}

void ServidorPrueba::olvidarSinGuion() {
    std::lock_guard lock(mutex_);
    sinGuion_.clear();
}

// Returns only after the listening thread has ended, that is, once the server has stopped.
void ServidorPrueba::esperar() {
    if (hilo_.joinable())
        hilo_.join();
}

}  // namespace prueba
