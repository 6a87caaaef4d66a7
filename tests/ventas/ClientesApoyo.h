#pragma once
// Support for the clients register and client picker tests: a window with
// its navigator and message bar over the stand-in server, and the sample
// clients every test starts from.

#include "Apoyo.h"

#include "registros/UserModel.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace clientes_prueba {

using apoyo::Json;

// Six clients of point of sale 1, in the server's order.
inline const char *listaClientes = R"({"success": true, "clientes": [
  {"id": 11, "nombre": "Ana María Rodríguez", "identidad": "0801-1990-12345", "telefono": "9876-5432",
   "correo": "ana@correo.hn", "activo": true, "fecha_registro": "2026-01-12 09:15:00"},
  {"id": 12, "nombre": "CARLOS MEJÍA", "identidad": "0501-1985-04321", "telefono": "3344-1122",
   "correo": "", "activo": true, "fecha_registro": "2026-02-03 14:40:00"},
  {"id": 13, "nombre": "José Núñez", "identidad": "", "telefono": "+504 9988-7766",
   "correo": "jose@ejemplo.org", "activo": true, "fecha_registro": "2026-03-21 11:05:00"},
  {"id": 14, "nombre": "Lucía Fernández", "identidad": "0301-2001-00987", "telefono": "8877-6655",
   "correo": "lucia@correo.hn", "activo": false, "fecha_registro": "2026-04-02 16:30:00"},
  {"id": 15, "nombre": "Pedro", "identidad": "", "telefono": "9123-4567",
   "correo": "", "activo": true, "fecha_registro": "2026-05-18 08:00:00"},
  {"id": 16, "nombre": "", "identidad": "1804", "telefono": "3210-9876",
   "correo": "", "activo": false, "fecha_registro": "2026-06-09 10:20:00"}]})";

inline const char *puntosVenta = R"([
  {"id": 1, "nombre": "Punto Central", "codigo": "PV00001", "telefono": "1", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 100, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"},
  {"id": 2, "nombre": "Sucursal Norte", "codigo": "PV00002", "telefono": "2", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 100, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"}])";

// A reply that a list load and a change both accept.
inline const char *exitoVacio = R"({"success": true, "clientes": []})";

inline UserModel usuario(qint64 puntoVentaId = 1) {
    UserModel u;
    u.idusuario = 7;
    u.usuario = QStringLiteral("vendedor");
    u.puntoVentaId = puntoVentaId;
    u.puntoVentaNombre = QStringLiteral("Punto Central");
    u.clientes = QStringLiteral("SI");
    return u;
}

class ConVentana : public apoyo::ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        ventana = std::make_unique<Navegador>();
        ventana->resize(1000, 800);
        ventana->show();
    }
    void TearDown() override {
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ConServidor::TearDown();
    }

    // The replies to "clientes.php" in the order the requests arrive.
    void encolarClientes(const std::string &cuerpo, int estado = 200) {
        servidor->encolar("/quimora/clientes.php", prueba::Respuesta::json(cuerpo, estado));
    }
    // The same, held until the test opens the returned gate.
    std::shared_ptr<prueba::Compuerta> retenerClientes(const std::string &cuerpo, int estado = 200) {
        return retener("clientes.php", prueba::Respuesta::json(cuerpo, estado));
    }
    std::vector<Json> cuerposClientes() const {
        std::vector<Json> out;
        for (const auto &p : peticionesA("clientes.php"))
            out.push_back(Json::parse(p.cuerpo));
        return out;
    }
    // Waits until `n` requests to "clientes.php" have reached the server.
    bool esperarPeticiones(size_t n) {
        return QTest::qWaitFor([&] { return peticionesA("clientes.php").size() >= n; }, 5000);
    }

    BarraMensajes *barra() const { return ventana->mensajes(); }
    QString mensaje() const { return barra()->visibleAhora() ? barra()->texto() : QString(); }
    bool esperarMensaje() {
        return QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000);
    }

    template<typename W>
    W *hijo(const QWidget *w, const char *nombre) const {
        auto *h = w->findChild<W *>(QString::fromLatin1(nombre));
        if (!h)
            ADD_FAILURE() << "no se encontró " << nombre;
        return h;
    }
    // The texts of the visible widgets of a kind named `nombre`, in layout order.
    QStringList textos(const QWidget *w, const char *nombre) const {
        // A layout shows the widgets added to it through a posted call.
        QCoreApplication::sendPostedEvents();
        QStringList out;
        for (auto *l : w->findChildren<QLabel *>(QString::fromLatin1(nombre)))
            if (l->isVisibleTo(w))
                out << l->text();
        return out;
    }

    std::unique_ptr<Navegador> ventana;
};

}  // namespace clientes_prueba
