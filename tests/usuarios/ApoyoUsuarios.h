#pragma once
// Shared by the user screen tests: a window on the stand-in server with a
// few users, points of sale and locations, and helpers to press buttons.
#include "shell/ApoyoPantallas.h"

#include "servidor/Nucleo.h"
#include "MensajesRetenidos.h"
#include "widgets/BarraMensajes.h"
#include "widgets/ConfirmacionDialog.h"

#include <QPushButton>
#include <QTimer>

namespace usuarios_prueba {

using namespace apoyo;

inline const char *usuariosLista = R"([
  {"idusuario": 1, "usuario": "master", "telefono": "2222", "punto_venta_id": 1, "activo": 1, "tipo_usuario": "administrador"},
  {"idusuario": 2, "usuario": "admin", "telefono": "3333", "punto_venta_id": 1, "activo": 1, "tipo_usuario": "admin"},
  {"idusuario": 4, "usuario": "carlos", "telefono": "4444", "correo": "c@x.hn", "punto_venta_id": 2, "activo": 1,
   "tipo_usuario": "vendedor", "ventas_del_dia": "SI"},
  {"idusuario": 5, "usuario": "dina", "telefono": "5555", "punto_venta_id": 1, "activo": 0, "tipo_usuario": "digitador"}
])";

inline const char *puntosVenta = R"([
  {"id": 1, "nombre": "Punto Central", "codigo": "PV00001", "telefono": "1", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 1000, "activo": 1, "independiente": 0, "fecha_creacion": "2026-01-05 08:00:00"},
  {"id": 2, "nombre": "Sucursal Norte", "codigo": "PV00002", "telefono": "2", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 1000, "activo": 1, "independiente": 1, "fecha_creacion": "2026-01-05 08:00:00"},
  {"id": 3, "nombre": "Sucursal Sur", "codigo": "PV00003", "telefono": "3", "direccion": "d", "encargado": "e",
   "limite_venta_diario": 1000, "activo": 1, "independiente": 1, "fecha_creacion": "2026-01-05 08:00:00"}
])";

inline const char *ubicaciones = R"([{"id": 7, "nombre": "Tavendra Centro", "activo": 1}, {"id": 8, "nombre": "Tavendra Norte", "activo": 1}])";

// A stored vendor of the independent point "Sucursal Norte".
inline const std::string vendedorNorte = R"({"idusuario": 4, "usuario": "carlos", "telefono": "4444", "correo": null,
  "tipo_usuario": "vendedor", "punto_venta_id": 2, "activo": 1, "ventas_del_dia": "SI", "caja_del_dia": "SI",
  "porcentaje_comision": "15", "salario_fijo": 0, "ahorro_semanal": "0", "automatico": 1, "coordinador": 0})";

class ConUsuarios : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
        responderJson("lista_usuarios.php", usuariosLista);
        responderJson("puntos_venta.php", puntosVenta);
        responderUbicaciones(prueba::Respuesta::json(ubicaciones));
        for (const char *s : {"crear_usuario.php", "actualizar_usuario.php", "cambiar_estado_usuario.php",
                              "guardar_configuracion_premios_usuario.php", "guardar_limites_numeros_usuario.php"})
            responderJson(s, R"({"success": true})");
        responderJson("obtener_configuracion_premios_usuario.php", R"({"success": true, "tiene_configuracion": false})");
        responderJson("listar_limites_numeros_usuario.php", R"({"success": true, "tiene_configuracion": false})");
    }
    void responderUbicaciones(prueba::Respuesta r) {
        servidor->responder("/quimora/indicadores/ubicaciones_crud.php", std::move(r));
    }
    size_t pedidasUbicaciones() const { return servidor->peticionesA("/quimora/indicadores/ubicaciones_crud.php").size(); }
    // The answer to a stored user by id.
    void responderUsuario(const std::string &usuario) {
        responderJson("obtener_usuario.php", R"({"success": true, "usuario": )" + usuario + "}");
    }
    // The card of user `id` in the list under `lista`, once it shows: a card
    // added to the shown list shows on a later turn of the event loop.
    QWidget *tarjetaDeUsuario(QWidget *lista, qint64 id) {
        QWidget *encontrada = nullptr;
        const bool vista = QTest::qWaitFor([&] {
            for (QWidget *w : lista->findChildren<QWidget *>(QStringLiteral("tarjetaLista")))
                if (w->property("idusuario").toLongLong() == id && w->isVisible())
                    encontrada = w;
            return encontrada != nullptr;
        }, 5000);
        return vista ? encontrada : nullptr;
    }
    // Presses a confirmation's yes or no once it shows.
    bool responderConfirmacion(const QString &nombre, bool si) {
        auto *d = qobject_cast<ConfirmacionDialog *>(esperarDialogo(nombre));
        if (!d)
            return false;
        (si ? d->botonConfirmar() : d->botonCancelar())->click();
        return true;
    }
};

template<typename W = QPushButton>
W *hijo(QObject *raiz, const char *nombre) {
    return raiz->findChild<W *>(QString::fromLatin1(nombre));
}

}  // namespace usuarios_prueba
