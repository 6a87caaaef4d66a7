// The reprint of a sold ticket: its pure rules, its receipt bytes against a
// reviewed golden file, and the whole flow from a day's-sales card against
// the stand-in server and stand-in printers.
#include "../platform/LecturaPdf.h"
#include "Accesibilidad.h"
#include "Apoyo.h"
#include "EscPosDatos.h"
#include "ReciboFalsos.h"

#include "platform/Preferencias.h"
#include "shell/Navegador.h"
#include "ventas/GeneradorEscPos.h"
#include "ventas/ReciboBoleto.h"
#include "ventas/ReimpresionBoleto.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"
#include "widgets/BarraMensajes.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>

using namespace apoyo;

namespace {

// Amounts come as text and as numbers, and the morning draw is written two ways, so after cleaning
// the lines form two draw groups plus one line without a draw.
const Json kBoleto = Json::parse(R"J({"numero_boleto": "TKT-20250918-00060", "fecha": "2025-09-18 10:05:00",
                                      "vendedor_id": 7, "total_pagado": "45.00"})J");
// Two draws (so the lines are grouped), one line without a draw, amounts as text and number.
const Json kNumeros = Json::parse(R"J([
  {"numero_jugado": 7, "simbolo": "Navaja", "monto_total": "30.00", "sorteos_nombres": "Matutino (11:00)"},
  {"numero_jugado": 23, "simbolo": "Mono", "monto_total": 10, "sorteos_nombres": "Noche (21:00)"},
  {"numero_jugado": 5, "simbolo": "Embarazada", "monto_total": 5},
  {"numero_jugado": 31, "simbolo": "Alacrán", "monto_total": 15, "sorteos_nombres": "Matutino (11:00 AM)"}])J");
// Amounts missing from this table prorate at 350/5 = 70 per unit: Navaja's 30 pays 2100, while
// Mono's 10 takes the table's 700.
const ConfiguracionPremios kTabla = {{5, 350}, {10, 700}};

// Returns only the bytes texto adds for one line, by cutting off the prefix a fresh generator
// already holds; the cancelled-mark test splices such a line into a receipt.
QByteArray lineaEscPos(const QString &texto, const EstiloRecibo &estilo) {
    GeneradorEscPos g;
    const QByteArray inicio = g.bytes();
    return g.texto(texto, estilo).bytes().mid(inicio.size());
}

}  // namespace

TEST(Reimpresion, DrawNamesLoseTheirParenthesisedParts) {
    // Each parenthesised part goes with the spaces before it, a comma list keeps its commas, an
    // unclosed parenthesis is left as written and an empty name stays empty.
    const std::vector<std::pair<QString, QString>> casos = {
        {"Matutino (11:00)", "Matutino"},
        {"Matutino (11:00 AM)", "Matutino"},
        {"Mañana (11:00), Tarde (15:00)", "Mañana, Tarde"},
        {"Noche", "Noche"},
        {"Noche  (21:00)(extra)", "Noche"},
        {"Sin cerrar (21:00", "Sin cerrar (21:00"},
        {"", ""},
    };
    for (const auto &[entrada, limpio] : casos)
        EXPECT_EQ(limpiarNombreSorteo(entrada), limpio) << entrada.toStdString();
}

TEST(Reimpresion, LinesGroupByCleanedDrawName) {
    struct Caso {
        const char *nombre;
        std::string numeros;
        bool unico;
        QStringList grupos;  // "name:count"
        QString sorteos;
    };
    // Each group is written as name and line count; in these cases grupoUnico is true only when
    // one named draw is left after cleaning, even beside a line without a draw, which goes to "Sin
    // sorteo".
    const std::vector<Caso> casos = {
        {"three lines, one draw",
         R"J([{"numero_jugado": 1, "monto_total": 5, "sorteos_nombres": "Noche (21:00)"},
              {"numero_jugado": 2, "monto_total": 5, "sorteos_nombres": "Noche (21:00)"},
              {"numero_jugado": 3, "monto_total": 5, "sorteos_nombres": "Noche (21:00)"}])J",
         true, {"Noche:3"}, "Sorteo Noche"},
        {"two writings of one draw",
         R"J([{"numero_jugado": 1, "monto_total": 5, "sorteos_nombres": "Matutino (11:00)"},
              {"numero_jugado": 2, "monto_total": 5, "sorteos_nombres": "Matutino (11:00 AM)"}])J",
         true, {"Matutino:2"}, "Sorteo Matutino"},
        {"a line without draw beside one draw",
         R"J([{"numero_jugado": 1, "monto_total": 5, "sorteos_nombres": "Noche (21:00)"},
              {"numero_jugado": 2, "monto_total": 5}])J",
         true, {"Noche:1", "Sin sorteo:1"}, "Sorteo Noche"},
        {"grouping forced by a second draw", kNumeros.dump(), false,
         {"Matutino:2", "Noche:1", "Sin sorteo:1"}, "Sorteos Matutino y Noche"},
        {"no draw named at all", R"J([{"numero_jugado": 1, "monto_total": 5}])J", false, {"Sin sorteo:1"},
         "Sin sorteos especificados"},
        {"no lines", "[]", false, {}, "Sin sorteos especificados"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The third argument false leaves the ticket not cancelled; d.sorteos feeds the same draws
        // text as the sale receipt.
        const DatosReimpresion d = DatosReimpresion::leer(kBoleto, json(c.numeros), false);
        EXPECT_EQ(d.grupoUnico, c.unico);
        QStringList grupos;
        for (const GrupoReimpresion &g : d.grupos)
            grupos << g.nombre + QStringLiteral(":") + QString::number(g.lineas.size());
        EXPECT_EQ(grupos, c.grupos);
        EXPECT_EQ(obtenerSorteosDelBoleto(d.sorteos), c.sorteos);
    }
}

TEST(Reimpresion, ContentThatCannotBePrintedFails) {
    // Each case lacks a value the receipt needs or has it of the wrong type, and leer must throw
    // instead of returning a partial ticket.
    const std::vector<std::pair<const char *, std::pair<Json, Json>>> casos = {
        {"line amount not a number", {kBoleto, json(R"([{"numero_jugado": 1, "monto_total": "diez"}])")}},
        {"line amount absent", {kBoleto, json(R"([{"numero_jugado": 1}])")}},
        {"total absent", {json(R"({"numero_boleto": "T"})"), json("[]")}},
        {"numbers not a list", {kBoleto, json(R"({"numero_jugado": 1})")}},
    };
    for (const auto &[nombre, datos] : casos) {
        SCOPED_TRACE(nombre);
        EXPECT_THROW(DatosReimpresion::leer(datos.first, datos.second, false), std::exception);
    }
}

TEST(Reimpresion, ReprintCode) {
    struct Caso {
        std::optional<QString> numero;
        QDate dia;
        QString codigo;
    };
    // "R", the number stripped to ASCII letters, digits and underscores, then "_" and the day as
    // two-digit year, month and day; a stripped number over 20 characters keeps its last 15, and
    // no number gives "SINNUMERO", so hyphenated "A-B-C-DEFGHIJKLMNOPQRST" strips to 20 and stays
    // whole.
    const std::vector<Caso> casos = {
        {QStringLiteral("TKT-20250918-00060"), QDate(2025, 9, 20), "RTKT2025091800060_250920"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QDate(2025, 1, 2), "RKLMNOPQRSTUVWXY_250102"},  // 25: last 15
        {QStringLiteral("A-B-C-DEFGHIJKLMNOPQRST"), QDate(2025, 1, 2), "RABCDEFGHIJKLMNOPQRST_250102"},  // 20 stay
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"), QDate(2025, 1, 2), "RGHIJKLMNOPQRSTU_250102"},  // 21: last 15
        {QStringLiteral("Ñu_01 é"), QDate(2026, 12, 14), "Ru_01_261214"},
        {std::nullopt, QDate(2026, 12, 14), "RSINNUMERO_261214"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(codigoReimpresion(c.numero, c.dia), c.codigo) << c.numero.value_or("<none>").toStdString();
}

TEST(Reimpresion, ReceiptBytesMatchTheReviewedGolden) {
    const DatosReimpresion d = DatosReimpresion::leer(kBoleto, kNumeros, false);
    // The fixed reprint moment makes the bytes repeatable; legible turns both into readable text
    // so a mismatch shows where they differ.
    const QByteArray impreso = reimpresionEscPos(d, kTabla, true, QDateTime(QDate(2025, 9, 20), QTime(16, 45)));
    const QByteArray golden = escpos_datos::leerGolden(QStringLiteral("reimpresion_agrupada.escpos"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(escpos_datos::legible(impreso), escpos_datos::legible(golden));
}

TEST(Reimpresion, ACancelledTicketCarriesItsMark) {
    const QDateTime ahora(QDate(2025, 9, 20), QTime(16, 45));
    const QByteArray normal = reimpresionEscPos(DatosReimpresion::leer(kBoleto, kNumeros, false), kTabla, true, ahora);
    const QByteArray anulado = reimpresionEscPos(DatosReimpresion::leer(kBoleto, kNumeros, true), kTabla, true, ahora);
    // The same receipt with one more line, "ANULADO" in the banner's style, right under the banner.
    const qsizetype tras = GeneradorEscPos().bytes().size() + lineaEscPos(QStringLiteral("*** REIMPRESIÓN ***"), estiloCopia).size();
    QByteArray esperado = normal;
    esperado.insert(tras, lineaEscPos(QStringLiteral("ANULADO"), estiloCopia));
    EXPECT_EQ(escpos_datos::legible(anulado), escpos_datos::legible(esperado));

    // The PDF carries the mark only when the ticket is cancelled.
    lectura_pdf::Pdf pdf(reimpresionPdf(DatosReimpresion::leer(kBoleto, kNumeros, true), kTabla, true, ahora.date()));
    ASSERT_TRUE(pdf.valido());
    EXPECT_TRUE(pdf.texto().contains(QStringLiteral("ANULADO")));
    lectura_pdf::Pdf sinMarca(reimpresionPdf(DatosReimpresion::leer(kBoleto, kNumeros, false), kTabla, true, ahora.date()));
    EXPECT_FALSE(sinMarca.texto().contains(QStringLiteral("ANULADO")));
}

TEST(Reimpresion, PdfOnA72MillimetreRoll) {
    lectura_pdf::Pdf pdf(reimpresionPdf(DatosReimpresion::leer(kBoleto, kNumeros, false), kTabla, true, QDate(2025, 9, 20)));
    ASSERT_TRUE(pdf.valido());
    EXPECT_EQ(pdf.paginas(), 1);
    // 204.09 points is 72 mm (72 / 25.4 × 72); since the lines are grouped, the one without a draw
    // shows under its own "Sin sorteo" heading.
    EXPECT_NEAR(pdf.tamano().width(), 204.09, 0.5);
    const QString t = pdf.texto();
    for (const QString &esperado :
         {QStringLiteral("REIMPRESIÓN"), QStringLiteral("BOLETO: TKT-20250918-00060"), QStringLiteral("Reimp: 20/09/25"),
          QStringLiteral("Vendedor: 0007"), QStringLiteral("VALIDO PARA:"), QStringLiteral("Sorteos Matutino y Noche"),
          QStringLiteral("Sorteo(s): Sin sorteo"), QStringLiteral("L.2100"), QStringLiteral("TOTAL: L.45.00"),
          QStringLiteral("Boleto reimpreso - Valido con original"), QStringLiteral("RTKT2025091800060_250920")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    // Here a missing zbarimg leaves the barcode unchecked without skipping the test.
    if (!lectura_pdf::zbarimg().isEmpty()) {
        EXPECT_EQ(lectura_pdf::leerCode128(pdf.imagen()), QStringLiteral("RTKT2025091800060_250920"));
    }
}

// The flow from a card of the day's sales, with stand-in printers.
class ReimpresionFlujo : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        ServicioImpresionCruda::fijar(cruda);
        ServicioImpresionPdf::fijar(pdf);
        cruda->lista = {QStringLiteral("POS-80")};
        responderJson("puntos_venta.php", "[]");
        responderJson("horarios_sorteo.php", "[]");
        responderJson("vendedores.php", "[]");
        // The screen's own first table: what a failed ticket table must not fall back to.
        responderJson("obtener_configuracion_premios_v2.php",
                      R"({"success": true, "configuracion": [{"apuesta": 10, "premio": 9999}]})");
        responderJson("ventas_del_dia.php", R"([{"id": 1, "numero_boleto": "TKT-20250918-00060", "fecha": "2025-09-18",
            "hora": "10:05", "vendedor_id": 7, "total_pagado": 45, "punto_venta_id": 3, "estado": 1, "detalles": []}])");
        Json r = Json::object();
        r["success"] = true;
        r["boleto"] = kBoleto;
        r["numeros"] = kNumeros;
        responderJson("obtener_boleto_completo.php", r.dump());
    }
    void TearDown() override {
        // nav goes first, while the print services are still installed, and only then are they
        // unset.
        delete nav;
        ServicioImpresionCruda::fijar(nullptr);
        ServicioImpresionPdf::fijar(nullptr);
        ConServidor::TearDown();
    }
    void abrir() {
        nav = new Navegador;
        pantalla = new VentasDelDiaScreen(usuarioMaster());
        nav->apilar(pantalla);
        nav->show();
        // Waits until the model holds the one sale and the screen's prize table has loaded, so the
        // card and its button exist.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->modelo()->rowCount() == 1 && pantalla->configuracionCargada(); }));
    }
    static UserModel usuarioMaster() {
        UserModel u;
        u.idusuario = 1;
        u.tipoUsuario = QStringLiteral("administrador");
        return u;
    }
    // Starts the reprint from the card's button; answers the confirmation
    // dialog, or none when no dialog came.
    QDialog *reimprimir() {
        // The card at row 0 is expanded so its buttons exist before the reprint button is clicked.
        pantalla->lista()->alternar(pantalla->boletosFiltrados()->index(0, 0));
        pantalla->lista()->viewport()->findChild<BotonesBoleto *>()->reimprimir()->click();
        QDialog *d = nullptr;
        (void)QTest::qWaitFor([&] {
            return (d = pantalla->findChild<QDialog *>(QStringLiteral("confirmacionBoleto"))) || !mensaje().isEmpty();
        });
        return d;
    }
    void responderDialogo(QDialog *d, const char *boton) { d->findChild<QPushButton *>(QLatin1String(boton))->click(); }
    QString mensaje() const { return nav->mensajes()->visibleAhora() ? nav->mensajes()->texto() : QString(); }
    bool esperarMensaje() { return QTest::qWaitFor([&] { return !mensaje().isEmpty(); }); }

    std::shared_ptr<falsos::ImpresoraCruda> cruda = std::make_shared<falsos::ImpresoraCruda>();
    std::shared_ptr<falsos::ImpresoraPdf> pdf = std::make_shared<falsos::ImpresoraPdf>();
    Navegador *nav = nullptr;
    VentasDelDiaScreen *pantalla = nullptr;
};

TEST_F(ReimpresionFlujo, OneCopyOnTheReceiptPrinter) {
    // The copies preference is 3, yet a reprint sends one job; the table answer is set before
    // opening, so both the screen's and the ticket's requests get kTabla.
    Preferencias().escribirEntero(clavesPreferencia::numeroCopiasTicket, 3);
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 350}, {"apuesta": 10, "premio": 700}]})");
    abrir();
    QDialog *d = reimprimir();
    ASSERT_NE(d, nullptr);
    // The dialog must pass the accessibility checks, and its labels, joined with "|", must show
    // ticket, date, total, count of numbers and the reprint warning.
    EXPECT_EQ(apoyo::faltasDeAccesibilidad(d), QStringList());
    const QString textos = [&] {
        QStringList l;
        for (auto *e : d->findChildren<QLabel *>())
            l << e->text();
        return l.join('|');
    }();
    for (const QString &t : {QStringLiteral("Boleto: TKT-20250918-00060"), QStringLiteral("Fecha: 18/09/2025"),
                             QStringLiteral("Total: L.45.00"), QStringLiteral("Números: 4"),
                             QStringLiteral("Esta será una reimpresión del boleto original")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    responderDialogo(d, "aceptar");
    ASSERT_TRUE(esperarMensaje());
    EXPECT_EQ(mensaje(), "Boleto reimpreso exitosamente");
    // The success message carries the green background.
    EXPECT_EQ(nav->mensajes()->fondo(), QColor(0x10, 0xB9, 0x81));
    ASSERT_EQ(cruda->trabajos.size(), 1);
    EXPECT_EQ(cruda->trabajos[0].impresora, "POS-80");
    // The job is named "Boleto_Reimp_" plus the number, and the lines show Navaja's 30 at 2100 and
    // Mono's 10 at 700.
    EXPECT_EQ(cruda->trabajos[0].trabajo, "Boleto_Reimp_TKT-20250918-00060");
    const QByteArray &b = cruda->trabajos[0].datos;
    EXPECT_TRUE(b.contains(lineaRecibo(7, QStringLiteral("Navaja"), 30, 2100).toUtf8()));
    EXPECT_TRUE(b.contains(lineaRecibo(23, QStringLiteral("Mono"), 10, 700).toUtf8()));
    EXPECT_TRUE(b.contains(QByteArray("\x1B\x42\x01\x07", 4)));  // the beep
    EXPECT_FALSE(b.contains("ANULADO"));
    // The table of the ticket's point of sale and seller, kept by the screen.
    const auto tablas = peticionesA("obtener_configuracion_premios_v2.php");
    // The last table request carries the sale's point of sale and seller, the screen keeps that
    // table afterwards, and the ticket request sends only the number.
    EXPECT_EQ(tablas.back().consulta, "punto_venta_id=3&usuario_id=7");
    EXPECT_EQ(pantalla->configuracionPremios(), kTabla);
    EXPECT_EQ(json(peticionesA("obtener_boleto_completo.php")[0].cuerpo), json(R"({"numero_boleto": "TKT-20250918-00060"})"));
}

TEST_F(ReimpresionFlujo, PrintingOutcomes) {
    struct Caso {
        const char *nombre;
        QStringList impresoras;
        QList<bool> respuestas;
        int estadoTabla;  // status of the ticket's prize table
        bool anulado;
        QString mensaje;
        int crudos, pdfs;
        QString lineaEsperada;  // a line the raw receipt carries
    };
    const std::vector<Caso> casos = {
        {"printer refuses", {"POS-80"}, {false}, 200, false, "Error al reimprimir: Exception: Fallo en copia 1", 1, 0, {}},
        {"no printer", {}, {}, 200, false, "Error al reimprimir: Exception: No se encontraron impresoras instaladas", 0,
         0, {}},
        {"PDF printer", {"Microsoft Print to PDF"}, {}, 200, false, "Boleto reimpreso exitosamente", 0, 1, {}},
        {"ticket's table fails: prizes 0, not the screen's", {"POS-80"}, {}, 500, false,
         "Boleto reimpreso exitosamente", 1, 0, lineaRecibo(23, QStringLiteral("Mono"), 10, 0)},
        {"cancelled ticket", {"POS-80"}, {}, 200, true, "Boleto reimpreso exitosamente", 1, 0, QStringLiteral("ANULADO")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cruda->lista = c.impresoras;
        cruda->respuestas = c.respuestas;
        cruda->trabajos.clear();
        pdf->trabajos.clear();
        responderJson("obtener_configuracion_premios_v2.php",
                      R"({"success": true, "configuracion": [{"apuesta": 10, "premio": 9999}]})");
        responderJson("ventas_del_dia.php",
                      std::string(R"([{"id": 1, "numero_boleto": "TKT-20250918-00060", "fecha": "2025-09-18",
            "hora": "10:05", "vendedor_id": 7, "total_pagado": 45, "punto_venta_id": 3, "detalles": [], "estado": )") +
                          (c.anulado ? "0" : "1") + "}]");
        abrir();
        // Failing the table only after abrir lets the screen load its 9999 table first, so the
        // ticket's failed request must give prizes of 0, not 9999.
        if (c.estadoTabla != 200)
            responderJson("obtener_configuracion_premios_v2.php", "{}", c.estadoTabla);
        QDialog *d = reimprimir();
        ASSERT_NE(d, nullptr);
        responderDialogo(d, "aceptar");
        ASSERT_TRUE(esperarMensaje());
        EXPECT_EQ(mensaje(), c.mensaje);
        EXPECT_EQ(cruda->trabajos.size(), c.crudos);
        EXPECT_EQ(pdf->trabajos.size(), c.pdfs);
        if (!c.lineaEsperada.isEmpty() && !cruda->trabajos.isEmpty()) {
            EXPECT_TRUE(cruda->trabajos[0].datos.contains(c.lineaEsperada.toUtf8()));
        }
        // A PDF printer gets the reprint PDF, named like the raw job.
        if (c.pdfs == 1) {
            EXPECT_EQ(pdf->trabajos[0].trabajo, "Boleto_Reimp_TKT-20250918-00060");
            EXPECT_TRUE(lectura_pdf::Pdf(pdf->trabajos[0].pdf).texto().contains(QStringLiteral("REIMPRESIÓN")));
        }
        // A reply fast enough is handled before the click returns: the
        // progress dialog it closed goes on the next deferred delete.
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(pantalla->findChild<QDialog *>(QStringLiteral("dialogoProgreso")), nullptr);
        // Ends this case's screen; the null pointer keeps TearDown from deleting it again.
        delete nav;
        nav = nullptr;
    }
}

TEST_F(ReimpresionFlujo, TicketReplyFailuresAndCancel) {
    struct Caso {
        const char *nombre;
        prueba::Respuesta respuesta;
        bool dialogo;        // the confirmation comes, and is answered with `boton`
        const char *boton;
        QString mensaje;     // a prefix when it ends in "…"; "" for no message
    };
    // When the ticket fetch or its numbers list fails, no confirmation comes; a line amount that
    // is no number passes the confirmation and fails after aceptar; cancelling shows no message.
    const std::vector<Caso> casos = {
        {"status 500", prueba::Respuesta::json("{}", 500), false, nullptr,
         "Error de conexión: Exception: Error del servidor: 500"},
        {"not found", prueba::Respuesta::json(R"({"success": false, "error": "Boleto no encontrado"})"), false, nullptr,
         "Boleto no encontrado"},
        {"refused without text", prueba::Respuesta::json(R"({"success": false})"), false, nullptr,
         "Error al obtener datos del boleto"},
        {"no success key", prueba::Respuesta::json(R"({"boleto": {}})"), false, nullptr, "Error al reimprimir: …"},
        {"numbers not a list", prueba::Respuesta::json(R"({"success": true, "boleto": {}, "numeros": 3})"), false, nullptr,
         "Error al reimprimir: …"},
        {"a line amount that is no number",
         prueba::Respuesta::json(R"({"success": true, "boleto": {"total_pagado": 5},
                                     "numeros": [{"numero_jugado": 1, "monto_total": "x"}]})"),
         true, "aceptar", "Error al reimprimir: …"},
        {"cancelled by the user", prueba::Respuesta::json(R"({"success": true, "boleto": {}, "numeros": []})"), true,
         "cancelar", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responder("obtener_boleto_completo.php", c.respuesta);
        abrir();
        QDialog *d = reimprimir();
        EXPECT_EQ(d != nullptr, c.dialogo);
        if (d)
            responderDialogo(d, c.boton);
        // An empty expected message waits for idle and checks that nothing shows; one ending in
        // "…" is checked as a prefix, only its start being fixed.
        if (c.mensaje.isEmpty()) {
            ASSERT_TRUE(esperarReposo());
            EXPECT_EQ(mensaje(), "");
        } else {
            ASSERT_TRUE(esperarMensaje());
            if (c.mensaje.endsWith(QStringLiteral("…"))) {
                EXPECT_TRUE(mensaje().startsWith(c.mensaje.chopped(1))) << mensaje().toStdString();
            } else {
                EXPECT_EQ(mensaje(), c.mensaje);
            }
        }
        // No case sends a raw job, and each shown message is an error.
        EXPECT_TRUE(cruda->trabajos.isEmpty());
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(nav->mensajes()->tipo(), BarraMensajes::Error);
        }
        // A reply fast enough is handled before the click returns: the
        // progress dialog it closed goes on the next deferred delete.
        ASSERT_TRUE(esperarReposo());
        EXPECT_EQ(pantalla->findChild<QDialog *>(QStringLiteral("dialogoProgreso")), nullptr);
        delete nav;
        nav = nullptr;
    }
}
