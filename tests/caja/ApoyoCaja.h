#pragma once
// The day box screen on the stand-in server: replies of a box, the screen
// opened for a user, and its controls found by their names.

#include "shell/ApoyoPantallas.h"

#include "caja/CajaDelDiaScreen.h"
#include "servidor/Nucleo.h"
#include "widgets/Accesibles.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace apoyo {

// The figure read with the label `titulo`: the last label of the first frame
// read as one text (LecturaUnica) under `raiz` that holds a label so titled.
inline QLabel *cifra(QObject *raiz, const QString &titulo) {
    for (LecturaUnica *f : raiz->findChildren<LecturaUnica *>()) {
        const QList<QLabel *> etiquetas = f->findChildren<QLabel *>();
        for (QLabel *e : etiquetas)
            if (e->text() == titulo && e != etiquetas.last())
                return etiquetas.last();
    }
    return nullptr;
}

// A day box reply: open with these figures and movements, or not open.
inline std::string cajaAbierta(const std::string &ventas = "1000", const std::string &saldo = "100",
                               const std::string &movimientos = "[]") {
    return R"({"success": true, "data": {"apertura": {"estado": "abierta", "hora": "08:00:00", "montoinicial": 500,
      "saldo_actual": )" + saldo + R"(, "idApertura": 3}, "resumen": {"total_ventas": )" + ventas +
           R"(, "total_premios": 300, "total_retiros": 100, "total_depositos": 50}, "movimientos": )" + movimientos + "}}";
}
inline const char *const kCajaCerrada = R"({"success": true, "data": {"apertura": {"estado": "cerrada"}}})";

inline UserModel usuarioCaja(qint64 id, const QString &tipo, qint64 pv = 1, const QString &nombre = QStringLiteral("ana"),
                             bool independiente = false, bool coordinador = false) {
    UserModel u;
    u.idusuario = id;
    u.usuario = nombre;
    u.tipoUsuario = tipo;
    u.puntoVentaId = pv;
    u.puntoVentaNombre = QStringLiteral("Central");
    u.independiente = independiente;
    u.coordinador = coordinador;
    return u;
}

inline std::string puntoVenta(int id, const std::string &nombre, bool independiente) {
    return R"({"id": )" + std::to_string(id) + R"(, "nombre": ")" + nombre + R"(", "codigo": "PV0000)" + std::to_string(id) +
           R"(", "telefono": "1", "direccion": "d", "encargado": "e", "limite_venta_diario": 100, "activo": 1,
             "fecha_creacion": "2026-01-05 08:00:00", "independiente": )" + (independiente ? "1" : "0") + "}";
}
inline std::string puntosVenta(bool primeroIndependiente = false, bool segundoIndependiente = true) {
    return "[" + puntoVenta(1, "Central", primeroIndependiente) + "," + puntoVenta(2, "Norte", segundoIndependiente) + "]";
}

// A dialog shown through mostrarDialogo goes only once the code awaiting it
// has resumed: waits for that, then for whatever that code sent to settle.
// The point after which "closing it started nothing" can be asserted.
template<typename D>
[[nodiscard]] bool esperarFinDialogo(const QPointer<D> &d) {
    return QTest::qWaitFor([&] { return d.isNull(); }) && esperarReposo();
}

// Waits until every request the program sent has settled but the `n` held at
// the gate: the point to look at a screen while only those are on their way.
[[nodiscard]] inline bool esperarTodoMenos(const prueba::Compuerta &c, int n = 1, int ms = 15000) {
    if (!esperarRetenidas(c, n, ms) || !QTest::qWaitFor([&] { return servidor::peticionesEnCurso() == n; }, ms))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}

// Lays out now, parents first, every layout under `w` that waits for its
// layout request, so positions can be compared without waiting on the loop.
inline void disponerAhora(QWidget *w) {
    if (QLayout *l = w->layout())
        l->activate();
    for (QWidget *h : w->findChildren<QWidget *>())
        if (QLayout *l = h->layout())
            l->activate();
}

class ConCaja : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        responderJson("horarios_sorteo.php", R"([{"id": 1, "hora": "11:00", "nombre": "Mañana", "activo": 1}])");
        // Every open box reads its selected draw's figures too; an independent
        // vendor's also reads his balance and his period.
        responderJson("obtener_datos_sorteo.php",
                      R"({"success": true, "data": {"totalVendido": 0, "totalPremios": 0, "debeEntregar": 0}})");
        responderJson("obtener_saldo_caja_actual.php", R"({"success": true, "saldo_actual": "100", "es_independiente": true})");
        responderJson("obtener_entregas_semana.php", R"({"success": true, "data": {"entregas": [], "totales": {}}})");
        responderJson("puntos_venta.php", puntosVenta());
        responderJson("usuarios_por_punto_venta.php", R"([{"id": 7, "usuario": "ana"}, {"id": 8, "usuario": "beto"}])");
        responderJson("resumen_dia.php", cajaAbierta());
        responderJson("obtener_historial_cierres.php", R"({"success": true, "data": []})");
        responderJson("obtener_historial_cierres_usuario.php", R"({"success": true, "data": []})");
    }

    // The screen is never left with its loads on their way.
    void TearDown() override {
        EXPECT_TRUE(esperarReposo());
        ConNavegador::TearDown();
    }

    // Opens the screen and waits until every request of the opening has
    // settled (but the one a test holds at `retenida`); by then it shows its box.
    CajaDelDiaScreen *abrir(const UserModel &u, int ancho = 1250, const prueba::Compuerta *retenida = nullptr) {
        servidor->olvidarPeticiones();
        nav->resize(ancho, 900);
        pantalla = new CajaDelDiaScreen(u);
        mostrar(pantalla);
        EXPECT_TRUE(retenida ? esperarTodoMenos(*retenida) : esperarReposo());
        EXPECT_FALSE(pantalla->cargando());
        return pantalla;
    }
    // Closes the screen once nothing it sent is still on its way.
    void cerrar() {
        EXPECT_TRUE(esperarReposo());
        nav->cerrar(pantalla);
    }
    QPushButton *boton(const QString &nombre) const { return porNombre<QPushButton>(pantalla.data(), nombre); }
    QString etiqueta(const char *nombre) const {
        auto *l = pantalla->findChild<QLabel *>(QString::fromLatin1(nombre));
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
    QString monto(const QString &nombre) const {
        auto *l = cifra(pantalla.data(), nombre);
        return l ? l->text() : QStringLiteral("<ninguno>");
    }
    std::vector<std::string> consultasCaja() const {
        std::vector<std::string> c;
        for (const auto &p : peticionesA("resumen_dia.php"))
            c.push_back(p.consulta);
        return c;
    }
    // After an action whose requests went out at once: waits until they and
    // the loads they started have settled, and the screen is loading nothing.
    bool esperarCalma() const {
        return esperarReposo() && QTest::qWaitFor([&] { return !pantalla->cargando(); });
    }
    // Picks an entry of a picker as a user does.
    void elegir(const char *combo, int indice) {
        auto *c = pantalla->findChild<QComboBox *>(QString::fromLatin1(combo));
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(indice);
        emit c->activated(indice);
    }

    QPointer<CajaDelDiaScreen> pantalla;
};

}  // namespace apoyo
