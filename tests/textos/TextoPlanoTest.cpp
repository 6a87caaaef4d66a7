// Names and notes the server sends show as written on every screen that shows
// them: a name that looks like markup neither turns bold nor breaks the line,
// in labels that show it alone and in the rows the program lays out with its
// own markup around it.
#include "shell/ApoyoPantallas.h"

#include "afiliados/DetallePlanillaScreen.h"
#include "afiliados/PlanillaRegistros.h"
#include "reportes/DialogoHistorialAcciones.h"
#include "reportes/ResumenCoordinadoresScreen.h"
#include "reportes/ResumenPuntoVentaScreen.h"
#include "usuarios/DialogoAccionesPuntoVenta.h"
#include "usuarios/ListaUsuariosScreen.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/TextoLiteral.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

using namespace apoyo;

namespace {

const QString kNombre = QStringLiteral("<b>x</b><br>y");

// What a reader sees of a label: its markup rendered when the label takes
// its text as markup.
QString textoVisible(const QLabel *l) {
    const bool marcado = l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (!marcado)
        return l->text();
    QTextDocument d;
    d.setHtml(l->text());
    return d.toPlainText();
}

// The labels under a screen that carry the name, as sent or escaped into
// markup, and what those of them that do not show it as written show.
struct Lectura {
    int conNombre = 0;
    QStringList mal;
};

Lectura leer(const QWidget *raiz) {
    Lectura r;
    for (const QLabel *l : raiz->findChildren<QLabel *>()) {
        if (!l->text().contains(QStringLiteral("x</b>")) && !l->text().contains(QStringLiteral("x&lt;/b&gt;")))
            continue;
        ++r.conNombre;
        if (!textoVisible(l).contains(kNombre))
            r.mal << textoVisible(l);
    }
    return r;
}

std::string leerMuestra(const char *nombre) {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/") + QLatin1String(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// One action of the closing balance whose note is the name.
std::string accionConNota() {
    Json accion = json(R"({"id": 5, "tipo": "DEPOSITO", "monto": 500, "fecha_hora": "2026-12-14 09:00:00"})");
    accion["concepto"] = kNombre.toStdString();
    Json r = json(R"({"success": true})");
    r["data"] = Json::array({accion});
    return r.dump();
}

class TextoPlano;

// A screen opened with the name in the server's replies: what shows it, and
// how many labels of those carry it at least.
struct Caso {
    const char *pantalla;
    QList<QPointer<QWidget>> (TextoPlano::*abrir)();
    int etiquetas;
};

class TextoPlano : public ConNavegador, public ::testing::WithParamInterface<Caso> {
protected:
    // Shows the summary, then the history its button opens, both loaded.
    template<typename Historial, typename Resumen>
    QList<QPointer<QWidget>> conHistorial(Resumen *s, const QString &boton, const QString &dialogo) {
        mostrar(s);
        EXPECT_TRUE(QTest::qWaitFor([s] { return !s->cargando(); }));
        auto *ver = porNombre<QToolButton>(s, boton);
        if (!ver)
            return {s};
        ver->click();
        QPointer<Historial> d = qobject_cast<Historial *>(esperarDialogo(dialogo));
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d && !d->cargando() && d->acciones().size() == 1; }));
        return {s, d.data()};
    }

public:
    // The user list, and the question before switching the user off.
    QList<QPointer<QWidget>> listaUsuarios() {
        Json u = json(R"({"idusuario": 4, "telefono": "4444", "punto_venta_id": 2, "activo": 1, "tipo_usuario": "vendedor"})");
        u["usuario"] = kNombre.toStdString();
        u["punto_venta_nombre"] = kNombre.toStdString();
        responderJson("lista_usuarios.php", Json::array({u}).dump());
        responderJson("puntos_venta.php", "[]");
        servidor->responder("/quimora/indicadores/ubicaciones_crud.php", prueba::Respuesta::json("[]"));
        auto *p = new ListaUsuariosScreen;
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->usuariosMostrados().size() == 1; }));
        auto *estado = p->findChild<QPushButton *>(QStringLiteral("estadoUsuario"));
        if (!estado)
            return {p};
        estado->click();
        return {p, esperarDialogo(QStringLiteral("confirmarEstado"))};
    }
    // The point of sale's summary and the actions history of its vendor.
    QList<QPointer<QWidget>> accionesPuntoVenta() {
        Json resumen = json(R"({"success": true, "data": {"vendedores": [{"usuario_id": 21, "id_apertura": 301, "acciones_pv": 500}],
            "totales": {}, "saldo_punto_venta": 0, "total_ahorros": 0, "acciones_pv": 0, "balance_semanal": 0}})");
        resumen["data"]["vendedores"][0]["usuario"] = kNombre.toStdString();
        responderJson("obtener_resumen_punto_venta.php", resumen.dump());
        responderJson("listar_acciones_punto_venta.php", accionConNota());
        return conHistorial<DialogoAccionesPuntoVenta>(new ResumenPuntoVentaScreen(usuarioDe("coordinador", 31), 3, kNombre),
                                                       QStringLiteral("Ver historial de acciones ") + kNombre,
                                                       QStringLiteral("dialogoAccionesPuntoVenta"));
    }
    // The coordinators' summary and the actions history of a coordinator.
    QList<QPointer<QWidget>> accionesCoordinador() {
        Json linea = json(R"({"coordinador_id": 1, "planilla_id": 12, "acciones_neto": 500})");
        linea["nombre"] = kNombre.toStdString();
        Json grupos = json(R"({"success": true, "data": {"grupos": [{"nombre": "Limón", "totales": {}}]}})");
        grupos["data"]["grupos"][0]["coordinadores"] = Json::array({linea});
        responderJson("planillas_crud.php", grupos.dump());
        responderJson("acciones_resumen_coordinador_crud.php", accionConNota());
        return conHistorial<DialogoHistorialAcciones>(new ResumenCoordinadoresScreen(usuarioDe("administrador", 1)),
                                                      QStringLiteral("Ver historial ") + kNombre,
                                                      QStringLiteral("dialogoHistorialAcciones"));
    }
    // A payroll whose coordinator and members all bear the name: its title,
    // the members' cards and the consolidated table, where the coordinator's
    // row adds a mark of its own beside the name.
    QList<QPointer<QWidget>> planilla() {
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        Json detalle = json(leerMuestra("planillas_crud.php.accion=obtener_detalle_semanal.json"));
        for (Json &m : detalle["data"]["vendedores_planilla"])
            m["nombre"] = kNombre.toStdString();
        servidor->encolar("/quimora/planillas_crud.php", prueba::Respuesta::json(detalle.dump()));
        Json lista = json(leerMuestra("planillas_crud.php.accion=listar.json"));
        lista["data"][0]["coordinador_nombre"] = kNombre.toStdString();
        auto *p = new DetallePlanillaScreen(afiliados::PlanillaSemanal::fromJson(lista["data"][0]));
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([p] { return p->detalle() && !p->cargando() && p->pagos(); }));
        EXPECT_NE(p->findChild<QWidget *>(QStringLiteral("resumenConsolidado")), nullptr);
        return {p};
    }
};

// A tooltip renders what looks like markup: a name or note goes in so that it
// reads as written, on its own lines; any other text goes in unchanged.
TEST(AyudaLiteral, ATooltipShowsTheTextAsWritten) {
    for (const QString &t : {kNombre, QStringLiteral("Pagó <i>tarde</i>\ny &amp; más"), QStringLiteral("<p>nota</p>")}) {
        const QString ayuda = ayudaLiteral(t);
        ASSERT_TRUE(Qt::mightBeRichText(ayuda)) << t.toStdString();
        QTextDocument d;
        d.setHtml(ayuda);
        EXPECT_EQ(d.toPlainText(), t);
    }
    for (const QString &t : {QStringLiteral("Pagó en efectivo"), QStringLiteral("a < b, 3 > 2"), QString()})
        EXPECT_EQ(ayudaLiteral(t), t);
}

TEST_P(TextoPlano, NamesFromTheServerShowAsWritten) {
    const Caso &c = GetParam();
    const QList<QPointer<QWidget>> raices = (this->*c.abrir)();
    int etiquetas = 0;
    for (const QPointer<QWidget> &r : raices) {
        ASSERT_FALSE(r.isNull()) << c.pantalla;
        const Lectura l = leer(r);
        etiquetas += l.conNombre;
        EXPECT_EQ(l.mal, QStringList()) << c.pantalla << " " << nombreDePantalla(r).toStdString();
    }
    EXPECT_GE(etiquetas, c.etiquetas) << c.pantalla;
    // The dialogs close unanswered: nothing is sent.
    for (const QPointer<QWidget> &r : raices)
        if (auto *d = qobject_cast<QDialog *>(r.data()))
            d->reject();
    ASSERT_TRUE(esperarReposo());
}

// The user list shows the name and the point of sale's, and its question the
// name; the summaries show the vendor's or coordinator's name, their history
// that name and the action's note; the payroll shows it in its title, in each
// member's card and in each row of its consolidated table.
INSTANTIATE_TEST_SUITE_P(Pantallas, TextoPlano,
                         ::testing::Values(Caso{"ListaUsuarios", &TextoPlano::listaUsuarios, 3},
                                           Caso{"AccionesPuntoVenta", &TextoPlano::accionesPuntoVenta, 4},
                                           Caso{"AccionesCoordinador", &TextoPlano::accionesCoordinador, 3},
                                           Caso{"Planilla", &TextoPlano::planilla, 4}),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.pantalla); });

}  // namespace
