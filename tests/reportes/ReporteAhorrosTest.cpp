// The savings report of independent vendors: rows read leniently, the year
// list, grouping by point of sale, the query by role, the running numbers,
// the totals with and without a point filter, and the row actions by role
// and window width.
#include "Accesibilidad.h"
#include "reportes/ApoyoReportes.h"
#include "shell/ApoyoPantallas.h"

#include "ahorros/AhorroIndependienteDetalleScreen.h"
#include "platform/Reloj.h"
#include "reportes/DataSourceResumenes.h"
#include "reportes/ReporteAhorrosScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;
using namespace reportes;

namespace {

TEST(ReporteAhorros, RowsYearsGroupsAndCounts) {
    // Numbers and numeric text are both read, while an amount that is not numeric, like
    // promedio_semanal "x", reads as 0.
    const FilaAhorro a = FilaAhorro::fromJson(json(
        R"({"idusuario": "22", "vendedor": "Lucía", "punto_venta": "zona", "semanas_trabajadas": "45", "total_ahorrado": "1500.5", "promedio_semanal": "x", "ahorro_semanal": 250})"));
    EXPECT_EQ(a.idusuario, std::optional<qint64>(22));
    EXPECT_DOUBLE_EQ(a.totalAhorrado, 1500.5);
    EXPECT_DOUBLE_EQ(a.promedioSemanal, 0);
    EXPECT_DOUBLE_EQ(a.ahorroSemanal, 250);
    // A non-integer id leaves the id empty, a null vendor becomes "Sin nombre", a numeric point
    // becomes its text "7", and a missing point becomes "Sin punto".
    const FilaAhorro b = FilaAhorro::fromJson(json(R"({"idusuario": "x", "vendedor": null, "punto_venta": 7})"));
    EXPECT_FALSE(b.idusuario);
    EXPECT_EQ(b.vendedor, "Sin nombre");
    EXPECT_EQ(b.puntoVenta, "7");
    EXPECT_EQ(FilaAhorro::fromJson(json("{}")).puntoVenta, "Sin punto");

    // The current year and the four before it, newest first: from 2026-01-01 the list is 2026 to
    // 2022.
    EXPECT_EQ(aniosReporte(QDate(2026, 1, 1)), (QList<int>{2026, 2025, 2024, 2023, 2022}));

    QList<FilaAhorro> filas;
    // Points differing only by case or accent, each row saving 0.1 and named by its position, so
    // the two "zona" rows are vendors "0" and "4".
    for (const char *p : {"zona", "Zona", "Ávila", "Sin punto", "zona", "Zeta"}) {
        FilaAhorro f;
        f.puntoVenta = QString::fromUtf8(p);
        f.totalAhorrado = 0.1;
        f.vendedor = QString::number(filas.size());
        filas.append(f);
    }
    // Names are distinct and kept apart by case, in the order shown: uppercase before lowercase
    // and "Ávila" last.
    EXPECT_EQ(puntosDisponibles(filas), (QStringList{"Sin punto", "Zeta", "Zona", "zona", "Ávila"}));
    // Groups follow that order, so index 3 is "zona" with rows 0 and 4 in input order; its total
    // 0.1 + 0.1 is compared with EXPECT_DOUBLE_EQ because the float sum is not exactly 0.2.
    const QList<GrupoPV> g = agruparPorPunto(filas);
    ASSERT_EQ(g.size(), 5);
    EXPECT_EQ(g[3].puntoVenta, "zona");
    ASSERT_EQ(g[3].filas.size(), 2);
    EXPECT_EQ(g[3].filas[0].vendedor, "0");
    EXPECT_EQ(g[3].filas[1].vendedor, "4");
    EXPECT_DOUBLE_EQ(g[3].total(), 0.2);
    // Filtering matches the point with case, so "Zona" picks one row; no point keeps all six.
    EXPECT_EQ(filtrarPorPunto(filas, QStringLiteral("Zona")).size(), 1);
    EXPECT_EQ(filtrarPorPunto(filas, std::nullopt).size(), 6);
    // The singular is used only for exactly 1; 0 takes the plural.
    EXPECT_EQ(cuentaVendedores(1), "1 vendedor");
    EXPECT_EQ(cuentaVendedores(12), "12 vendedores");
    EXPECT_EQ(cuentaVendedores(0), "0 vendedores");
}

class DatosAhorros : public ConServidor {};

TEST_F(DatosAhorros, QueryTimeLimitAndFailures) {
    responderJson("obtener_reporte_ahorros_independientes.php", R"({"success": true, "vendedores": []})");
    // Without a point the query carries only the year; with point 4 it adds punto_venta_id.
    esperar(DataSource::obtenerReporteAhorrosIndependientes(2026, std::nullopt));
    esperar(DataSource::obtenerReporteAhorrosIndependientes(2025, 4));
    const auto p = peticionesA("obtener_reporte_ahorros_independientes.php");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].consulta, "anio=2026");
    EXPECT_EQ(p[1].consulta, "anio=2025&punto_venta_id=4");
    struct Caso {
        prueba::Respuesta r;
        const char *error;
    };
    prueba::Respuesta malos = prueba::Respuesta::json("{\"success\": true, \"x\": \"\xE9\"}");
    // Failures come back as a success false answer rather than an exception: a 404 gives "Error
    // del servidor", while the array body and the third body give errors beginning "Error: ".
    const Caso casos[] = {
        {prueba::Respuesta::json("{}", 404), "Error del servidor"},
        {prueba::Respuesta::json("[]"), "Error: "},
        {malos, "Error: "},
    };
    for (const Caso &c : casos) {
        responder("obtener_reporte_ahorros_independientes.php", c.r);
        const Json r = esperar(DataSource::obtenerReporteAhorrosIndependientes(2026, std::nullopt));
        EXPECT_EQ(r["success"], false);
        EXPECT_EQ(QString::fromStdString(r["error"].get<std::string>()).startsWith(QString::fromUtf8(c.error)), true) << r.dump();
    }
}

// Three "Zona" rows sum 14400 + 4500.5 + 100 = 19,000.50, one "zona" row has 11250, and the last
// row has no point, id "x" and a total "abc" that reads as 0; the server totals 99999 and "7"
// differ from the row sums, so a shown figure reveals its source.
const char *kReporte = R"({"success": true, "vendedores": [
  {"idusuario": 21, "vendedor": "Carlos", "punto_venta": "Zona", "semanas_trabajadas": 48, "total_ahorrado": "14400", "promedio_semanal": 300, "ahorro_semanal": 300},
  {"idusuario": "22", "vendedor": "Lucía", "punto_venta": "zona", "semanas_trabajadas": "45.4", "total_ahorrado": 11250, "promedio_semanal": 250, "ahorro_semanal": 250},
  {"idusuario": 23, "vendedor": "Marvin", "punto_venta": "Zona", "semanas_trabajadas": 30, "total_ahorrado": 4500.5, "promedio_semanal": 150, "ahorro_semanal": 150},
  {"idusuario": 24, "vendedor": "Ana", "punto_venta": "Zona", "semanas_trabajadas": 3, "total_ahorrado": 100, "promedio_semanal": 1, "ahorro_semanal": 1},
  {"idusuario": "x", "vendedor": null, "semanas_trabajadas": 12, "total_ahorrado": "abc"}],
 "totales": {"total_ahorrado": 99999, "total_vendedores": "7"}})";

class PantallaAhorros : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // The fixed clock makes 2026 the current year for the year list and the first query;
        // TearDown clears it for later tests.
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        responderJson("obtener_reporte_ahorros_independientes.php", kReporte);
    }
    void TearDown() override {
        reloj::fijar({});
        ConNavegador::TearDown();
    }
    ReporteAhorrosScreen *abrir(const UserModel &u, int ancho = 1250) {
        // The navigator is sized before the screen is shown because the row layout switches at a
        // width of 600, as the row actions test shows.
        nav->resize(ancho, 800);
        auto *s = new ReporteAhorrosScreen(u, nullptr);
        mostrar(s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        // Rows added to a shown screen show on a posted event.
        EXPECT_TRUE(esperarReposo());
        return s;
    }
    // Labels of that object name visible within w; hidden ones are left out, so a missing card
    // gives an empty list.
    static QStringList textos(QWidget *w, const QString &nombre) {
        QStringList out;
        for (QLabel *l : w->findChildren<QLabel *>(nombre))
            if (l->isVisibleTo(w))
                out << l->text();
        return out;
    }
    // A vendor with the coordinator mark and point 2; the query test shows the screen then asks
    // only for that point.
    static UserModel coordinador() {
        UserModel u = usuarioDe("vendedor", 30);
        u.coordinador = true;
        u.puntoVentaId = 2;
        return u;
    }
};

TEST_F(PantallaAhorros, QueryByRoleYearListAndRunningNumbersAcrossGroups) {
    auto *s = abrir(usuarioDe("administrador", 1));
    abrir(coordinador());
    const auto p = peticionesA("obtener_reporte_ahorros_independientes.php");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].consulta, "anio=2026");
    EXPECT_EQ(p[1].consulta, "anio=2026&punto_venta_id=2");
    nav->cerrar(nav->actual());
    QComboBox *anio = porNombre<QComboBox>(s, QStringLiteral("Año"));
    QStringList anios;
    for (int i = 0; i < anio->count(); ++i)
        anios << anio->itemText(i);
    EXPECT_EQ(anios, (QStringList{"2026", "2025", "2024", "2023", "2022"}));
    // Groups "Sin punto", "Zona" (three), "zona": numbers go on across them.
    EXPECT_EQ(textos(s, QStringLiteral("grupoPunto")), (QStringList{"Sin punto", "Zona", "zona"}));
    EXPECT_EQ(textos(s, QStringLiteral("grupoTotal")), (QStringList{"L. 0.00", "L. 19,000.50", "L. 11,250.00"}));
    EXPECT_EQ(textos(s, QStringLiteral("numero")), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(textos(s, QStringLiteral("cuentaTabla")), QStringList{"5 vendedores"});
    EXPECT_TRUE(sinNombreAccesible(nav.get()).isEmpty()) << sinNombreAccesible(nav.get()).join(QLatin1Char('\n')).toStdString();
}

TEST_F(PantallaAhorros, TotalsComeFromTheServerUnfilteredAndFromTheRowsFiltered) {
    auto *s = abrir(usuarioDe("administrador", 1));
    struct Caso {
        std::optional<QString> punto;
        const char *titulo, *total, *vendedores, *tabla, *cuenta;
    };
    // Unfiltered, the totals come from the server's totales; filtered, they are summed from that
    // point's rows and the titles name the point.
    const Caso casos[] = {
        {std::nullopt, "Resumen General - 2026", "L. 99,999.00", "7", "Ahorros por Vendedor", "5 vendedores"},
        {QStringLiteral("Zona"), "Resumen — Zona (2026)", "L. 19,000.50", "3", "Ahorros — Zona", "3 vendedores"},
        {QStringLiteral("zona"), "Resumen — zona (2026)", "L. 11,250.00", "1", "Ahorros — zona", "1 vendedor"},
    };
    for (const Caso &c : casos) {
        s->elegirPunto(c.punto);
        ASSERT_TRUE(esperarReposo());  // new rows show on a posted event
        EXPECT_EQ(textos(s, QStringLiteral("tituloTotales")), QStringList{QString::fromUtf8(c.titulo)});
        EXPECT_EQ(textos(s, QStringLiteral("totalAhorrado")), QStringList{QString::fromUtf8(c.total)});
        EXPECT_EQ(textos(s, QStringLiteral("totalVendedores")), QStringList{QString::fromUtf8(c.vendedores)});
        EXPECT_EQ(textos(s, QStringLiteral("tituloTabla")), QStringList{QString::fromUtf8(c.tabla)});
        EXPECT_EQ(textos(s, QStringLiteral("cuentaTabla")), QStringList{QString::fromUtf8(c.cuenta)});
    }
    EXPECT_EQ(peticionesA("obtener_reporte_ahorros_independientes.php").size(), 1u) << "a point only filters";
}

TEST_F(PantallaAhorros, FilterResetsOnAYearChangeAndWhenItsPointIsGone) {
    auto *s = abrir(usuarioDe("administrador", 1));
    s->elegirPunto(QStringLiteral("zona"));
    // Reloading the same data keeps the filter because "zona" is still among the points.
    esperar(s->_cargarReporteAhorros());
    EXPECT_EQ(s->puntoVentaFiltro(), std::optional<QString>(QStringLiteral("zona"))) << "still there: kept";
    // The new data holds only "Zona", so the case-sensitive "zona" filter no longer matches and
    // resets to all points.
    responderJson("obtener_reporte_ahorros_independientes.php",
                  R"({"success": true, "vendedores": [{"idusuario": 1, "vendedor": "A", "punto_venta": "Zona"}]})");
    esperar(s->_cargarReporteAhorros());
    EXPECT_FALSE(s->puntoVentaFiltro()) << "gone: back to Todos";
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(textos(s, QStringLiteral("tituloTotales")).isEmpty()) << "no totals, no totals card";
    s->elegirPunto(QStringLiteral("Zona"));
    s->elegirAnio(2024);
    EXPECT_FALSE(s->puntoVentaFiltro());
    EXPECT_EQ(porNombre<QComboBox>(s, QStringLiteral("Punto de Venta"))->currentText(), "Todos");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
    EXPECT_EQ(peticionesA("obtener_reporte_ahorros_independientes.php").back().consulta, "anio=2024");
    // A failed load keeps what was shown and says why.
    struct Caso {
        const char *respuesta;
        int estado;
        const char *mensaje;
    };
    // The last case has vendedores as an object, which gives an error beginning "Error: " rather
    // than a fixed message.
    const Caso casos[] = {{R"({"success": false, "error": "Año cerrado"})", 200, "Año cerrado"},
                          {R"({"success": false})", 200, "Error cargando datos"},
                          {"{}", 500, "Error del servidor"},
                          {R"({"success": true, "vendedores": {}})", 200, nullptr}};
    for (const Caso &c : casos) {
        responderJson("obtener_reporte_ahorros_independientes.php", c.respuesta, c.estado);
        // The bar is hidden first so the wait sees this case's message and not the previous one.
        barra()->ocultar();
        esperar(s->_cargarReporteAhorros());
        // The single row from the last good load remains after each failed load.
        EXPECT_EQ(s->vendedores().size(), 1) << c.respuesta;
        if (c.mensaje)
            EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << barra()->texto().toStdString();
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->texto().startsWith(QLatin1String("Error: ")); }));
    }
}

TEST_F(PantallaAhorros, RowActionsByRoleAndWidth) {
    struct Caso {
        bool coord;
        int ancho;
        bool tabla, retirar;
    };
    // From 600 up rows form a table with a detail button, plus a withdrawal button for
    // non-coordinators; below 600 rows are cards, push buttons named after the vendor, with no
    // tool buttons.
    const Caso casos[] = {{false, 600, true, true}, {true, 600, true, false}, {false, 599, false, false}, {true, 599, false, false}};
    for (const Caso &c : casos) {
        auto *s = abrir(c.coord ? coordinador() : usuarioDe("administrador", 1), c.ancho);
        // Waits until the screen has taken the new width before looking for controls.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->formaAncha() == (c.ancho >= 600); }));
        ASSERT_TRUE(esperarReposo());
        const bool hayTabla = s->findChild<QWidget *>(QStringLiteral("tablaAhorros")) != nullptr;
        EXPECT_EQ(hayTabla, c.tabla) << c.ancho;
        EXPECT_EQ(porNombre<QToolButton>(s, QStringLiteral("Ver detalle Carlos")) != nullptr, c.tabla) << c.ancho;
        EXPECT_EQ(porNombre<QToolButton>(s, QStringLiteral("Retirar ahorro Carlos")) != nullptr, c.retirar) << c.coord << c.ancho;
        if (!c.tabla) {
            QPushButton *card = porNombre<QPushButton>(s, QStringLiteral("Carlos"));
            ASSERT_TRUE(card);
            EXPECT_TRUE(card->isEnabled());
        }
        // A row whose id is no integer offers nothing that needs it.
        if (c.tabla)
            EXPECT_FALSE(porNombre<QToolButton>(s, QStringLiteral("Ver detalle Sin nombre"))->isEnabled());
        else
            EXPECT_FALSE(porNombre<QPushButton>(s, QStringLiteral("Sin nombre"))->isEnabled());
        EXPECT_TRUE(sinNombreAccesible(s).isEmpty()) << sinNombreAccesible(s).join(QLatin1Char('\n')).toStdString();
        // Closed so the next case opens a fresh screen at its own width.
        nav->cerrar(s);
    }
}

TEST_F(PantallaAhorros, OpensTheSavingsScreenAndTheWithdrawalWithTheRowsFiguresAndReloadsOnTrue) {
    // Both endpoints answer so the savings screen and the withdrawal can complete.
    responderJson("ahorros_crud_independientes.php", R"({"success": true, "data": []})");
    responderJson("retirar_ahorro_vendedor.php", R"({"success": true})");
    auto *s = abrir(usuarioDe("administrador", 5));
    s->elegirAnio(2025);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
    ASSERT_TRUE(esperarReposo());
    // Report requests counted since the last olvidarPeticiones call.
    const auto reportes = [&] { return peticionesA("obtener_reporte_ahorros_independientes.php").size(); };
    // The savings screen: the row's id read from its text, name, weekly amount and the report's year.
    for (bool cambio : {false, true}) {
        servidor->olvidarPeticiones();
        porNombre<QToolButton>(s, QStringLiteral("Ver detalle Lucía"))->click();
        auto *d = qobject_cast<AhorroIndependienteDetalleScreen *>(nav->actual());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->anioSeleccionado(), 2025);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peticionesA("ahorros_crud_independientes.php").empty() && !d->cargando(); }));
        const Json b = json(peticionesA("ahorros_crud_independientes.php")[0].cuerpo);
        // Lucía's id came as the text "22" and is sent as the integer 22, with the chosen year
        // 2025.
        EXPECT_EQ(b.value("usuario_id", Json()), 22);
        EXPECT_EQ(b.value("anio", Json()), 2025);
        auto *semanal = d->findChild<QLabel *>(QStringLiteral("ahorroSemanal"));
        ASSERT_TRUE(semanal);
        // The row's weekly 250 is shown with two decimals.
        EXPECT_TRUE(semanal->text().contains(QLatin1String("250.00"))) << semanal->text().toStdString();
        nav->cerrar(d, cambio ? QVariant(true) : QVariant());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->cargando(); }));
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(reportes(), cambio ? 1u : 0u) << "reloads only after a change";
    }
    // The reload keeps the year chosen on the report, 2025.
    EXPECT_EQ(peticionesA("obtener_reporte_ahorros_independientes.php").back().consulta, "anio=2025");
    // The withdrawal: the row's total saved as the balance, the logged-in user as its author.
    for (bool retira : {false, true}) {
        servidor->olvidarPeticiones();
        porNombre<QToolButton>(s, QStringLiteral("Retirar ahorro Carlos"))->click();
        QPointer<QDialog> d = esperarDialogo(QStringLiteral("dialogoRetiroAhorro"));
        ASSERT_TRUE(d);
        // The balance shown is Carlos's total saved, 14400, in the report's money format.
        EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("saldo"))->text().contains(QLatin1String("L. 14,400.00")));
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        if (retira) {
            porNombre<QLineEdit>(d, QStringLiteral("Monto a Retirar *"))->setText(QStringLiteral("100"));
            porNombre<QPlainTextEdit>(d, QStringLiteral("Motivo del Retiro *"))->setPlainText(QStringLiteral("Emergencia"));
            porNombre<QPushButton>(d, QStringLiteral("Retirar"))->click();
            // A successful withdrawal reloads the report once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return reportes() == 1 && !s->cargando(); }));
            const Json b = json(peticionesA("retirar_ahorro_vendedor.php")[0].cuerpo);
            EXPECT_EQ(b.value("vendedor_id", Json()), 21);
            // The vendor id comes from the row, 21, and registrado_por from the logged-in
            // administrator, 5.
            EXPECT_EQ(b.value("registrado_por", Json()), 5);
        } else {
            porNombre<QPushButton>(d, QStringLiteral("Cancelar"))->click();
            // The QPointer turns null if the dialog is deleted, so a deleted or merely hidden
            // dialog both count as closed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }));
            ASSERT_TRUE(esperarReposo());
            EXPECT_EQ(reportes(), 0u);
        }
    }
}

}  // namespace
