/*
 * Serves fixed JSON replies from SetUp for coordinators, vendors, coordinated loans, independent
 * vendors and their loans, so the loan report screens open against known data. abrir forgets
 * earlier requests, creates a screen for a user, keeps it in pantalla and waits until it has
 * loaded cards. base, ids, cuerpos and esperarListas then read that screen and the recorded
 * requests. encolarJson puts a one-off reply ahead of the fixed ones, and cerrarPantalla closes
 * the screen before the next one is opened.
 */
#pragma once
// The loan reports on the stand-in server: sample loans, payments and
// vendors, the screens opened for a user, and a clock fixed at 14/12/2026
// 10:00.

#include "platform/Reloj.h"
#include "shell/ApoyoPantallas.h"

#include "ahorros/ReportesPrestamosIndependientesScreen.h"
#include "ahorros/ReportesPrestamosScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace apoyo {

// vendedorId is pasted in raw, so callers pass a number ("7"), a quoted string ("\"7\"") or null.
// For example, prestamoJson(4, "7", "pagado") gives loan 4 of vendor 7 with state pagado and saldo
// 500.00.
inline std::string prestamoJson(int id, const std::string &vendedorId, const std::string &estado = "activo",
                                const std::string &saldo = "500.00") {
    return R"({"id": )" + std::to_string(id) + R"(, "vendedor_nombre": "Vendedor )" + std::to_string(id) +
           R"(", "vendedor_afiliado_id": )" + vendedorId + R"(, "monto_total": "1000.00", "monto_cuota_semanal": "100.00",
      "monto_pagado": "500.00", "saldo_pendiente": ")" + saldo + R"(", "semanas_pagadas": 5, "total_semanas": 10,
      "estado": ")" + estado + R"(", "observaciones": "Compra de carreta", "fecha_solicitud": "2025-01-06"})";
}

// Joins the rows with commas inside a success envelope; an empty vector gives "data": [].
inline std::string listaPrestamos(const std::vector<std::string> &filas) {
    std::string s = R"({"success": true, "data": [)";
    for (size_t i = 0; i < filas.size(); ++i)
        s += (i ? "," : "") + filas[i];
    return s + "]}";
}

// The two payments differ in shape: the amount as a string and as a number, a date with and
// without a time, and a null tipo_pago next to one that is set.
inline const char *const kPagos = R"({"success": true, "data": [
    {"id": 31, "monto_pago": "100.00", "fecha_pago": "2024-03-05 14:20:00", "tipo_pago": "cuota_semanal", "observaciones": null},
    {"id": 32, "monto_pago": 50, "fecha_pago": "2024-03-12", "tipo_pago": null, "observaciones": "Pagó en efectivo"}]})";

// The name is always "ana" and the type always admin; only the id, the coordinator flag and the
// point of sale vary.
inline UserModel usuarioPrestamos(qint64 id, bool coordinador = false, qint64 pv = 3) {
    UserModel u;
    u.idusuario = id;
    u.usuario = QStringLiteral("ana");
    u.tipoUsuario = QStringLiteral("admin");
    u.puntoVentaId = pv;
    u.coordinador = coordinador;
    return u;
}

class ConPrestamos : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        responderJson("coordinadores_crud.php", R"({"success": true, "data": [
            {"id": 1, "nombre": "Carlos", "telefono": "1", "porcentaje_comision": 15, "salario_base": 0, "activo": 1},
            {"id": 2, "nombre": "Diana", "telefono": "2", "porcentaje_comision": 15, "salario_base": 0, "activo": 1}]})");
        // Vendors 7 and 8 both belong to coordinator 1.
        responderJson("vendedores_afiliados_crud.php", R"({"success": true, "data": [
            {"id": 7, "nombre": "Siete", "telefono": "1", "coordinador_id": 1, "coordinador_nombre": "Carlos", "es_coordinador": 0,
             "tiene_ahorro": 0, "monto_ahorro": "0.00", "bloqueado": 0, "genera_comision": 1, "es_empresa": 0,
             "limite_pago_minimo": "500.00", "limite_deuda": "0.00", "saldo_actual": "0.00", "activo": 1},
            {"id": 8, "nombre": "Ocho", "telefono": "2", "coordinador_id": 1, "coordinador_nombre": "Carlos", "es_coordinador": 0,
             "tiene_ahorro": 0, "monto_ahorro": "0.00", "bloqueado": 0, "genera_comision": 1, "es_empresa": 0,
             "limite_pago_minimo": "500.00", "limite_deuda": "0.00", "saldo_actual": "0.00", "activo": 1}]})");
        // Vendor 7 has loan 1 with a numeric vendor id, loan 2 with a string id and the paid loan
        // 4; vendor 8 has loan 3.
        responderJson("prestamos_crud.php", listaPrestamos({prestamoJson(1, "7"), prestamoJson(2, "\"7\""),
                                                            prestamoJson(3, "8"), prestamoJson(4, "7", "pagado")}));
        responderJson("listar_vendedores_independientes.php",
                      R"({"success": true, "data": [{"idusuario": 20, "usuario": "Iris"}, {"idusuario": 21, "usuario": "Jorge"}]})");
        // Independent loans carry a null vendor id; one is active and one is paid.
        responderJson("listar_prestamos_independientes.php",
                      listaPrestamos({prestamoJson(11, "null"), prestamoJson(12, "null", "pagado")}));
    }

    void TearDown() override {
        reloj::fijar({});
        ConNavegador::TearDown();
    }

    template<typename S>
    S *abrir(const UserModel &u) {
        // Forgetting earlier requests first means the counts in cuerpos cover only this screen's
        // requests.
        servidor->olvidarPeticiones();
        auto *s = new S(u);
        pantalla = s;
        mostrar(s);
        // Uses EXPECT rather than ASSERT, so the screen is returned even when the wait times out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->cargando() && !s->tarjetas().isEmpty(); }));
        return s;
    }
    ReportesPrestamosScreen *abrirCoordinados(qint64 id = 1) { return abrir<ReportesPrestamosScreen>(usuarioPrestamos(id)); }
    ReportesPrestamosIndependientesScreen *abrirIndependientes(qint64 id = 1, bool coordinador = false) {
        return abrir<ReportesPrestamosIndependientesScreen>(usuarioPrestamos(id, coordinador));
    }
    // Returns null when the screen is gone or is not a ReportesPrestamosBase, and ids dereferences
    // that result.
    ReportesPrestamosBase *base() const { return qobject_cast<ReportesPrestamosBase *>(pantalla.data()); }

    // The request bodies sent to the coordinated loans script with this "accion".
    std::vector<Json> cuerpos(const std::string &accion) const {
        std::vector<Json> r;
        for (const auto &p : peticionesA("prestamos_crud.php")) {
            // Bodies without "accion" read as "" and are skipped unless an empty accion is asked
            // for.
            Json j = json(p.cuerpo);
            if (j.value("accion", "") == accion)
                r.push_back(j);
        }
        return r;
    }
    // The ids of the loans on screen.
    std::vector<qint64> ids() const {
        std::vector<qint64> r;
        for (const Json &p : base()->prestamos())
            r.push_back(p["id"].get<qint64>());
        return r;
    }
    bool esperarListas(size_t n, const std::string &accion = "listar_activos") const {
        // Uses >= so that extra list requests don't make the wait fail.
        return QTest::qWaitFor([&] { return cuerpos(accion).size() >= n && !base()->cargando(); });
    }

    template<typename W>
    W *en(QWidget *d, const QString &nombre) const {
        W *w = porNombre<W>(d, nombre);
        // A missing widget is reported by name, but null is still returned to the caller.
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }

    // A reply for the next request to the script only; the fixed one answers after it.
    void encolarJson(const std::string &script, const std::string &cuerpo) {
        // The queued reply is registered under the "/quimora/" path prefix.
        servidor->encolar("/quimora/" + script, Respuesta::json(cuerpo));
    }

    // Closes the report on screen and clears the message bar.
    void cerrarPantalla() {
        // The screen may already be closed; the wait then clears the bar only once the screen is
        // destroyed.
        if (pantalla)
            nav->cerrar(pantalla);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla.isNull(); }));
        barra()->ocultar();
    }

    // The QPointer becomes null when the screen is deleted, which cerrarPantalla waits for.
    QPointer<Pantalla> pantalla;
};

}  // namespace apoyo
