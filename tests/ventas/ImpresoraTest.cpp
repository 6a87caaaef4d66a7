// The choice of the receipt printer from the preference and the installed
// printers.
#include "Apoyo.h"
#include "ReciboFalsos.h"

#include "ventas/SeleccionImpresora.h"

using apoyo::esperar;
using apoyo::textoFalla;

namespace {

// The fixture supplies cruda: lista is the installed printer list the selection reads, consultas
// counts those reads, and fallaLista makes the read fail with that text.
class Impresora : public falsos::ConFalsos {};

TEST_F(Impresora, ChoiceFollowsPreferenceKeywordsPdfAndListOrder) {
    struct Caso {
        const char *nombre;
        std::optional<QString> preferencia;
        QStringList lista;
        ReglaPdf regla;
        QString esperada;  // empty: the choice fails
        bool esPdf;
    };
    const QString pdf = QStringLiteral("Microsoft Print to PDF");
    // Under ReglaPdf::recibo the cases fix this order. First comes a preference matching an
    // installed name exactly, case included. Else the first name holding a receipt keyword wins,
    // even as a substring, and it is reported as not PDF even if its name says PDF. Else the PDF
    // printer wins, else the first name. Under porNombre there is no PDF step and esPdf comes from
    // the name alone, so Receipt PDF Writer counts as PDF there.
    const Caso casos[] = {
        {"sin impresoras", std::nullopt, {}, ReglaPdf::recibo, {}, false},
        {"sin impresoras aunque haya preferencia", QStringLiteral("POS-80"), {}, ReglaPdf::recibo, {}, false},
        {"configurada sin palabra clave gana a una PDF anterior", QStringLiteral("Oficina"), {pdf, QStringLiteral("Oficina")},
         ReglaPdf::recibo, QStringLiteral("Oficina"), false},
        {"configurada con otra capitalizacion no cuenta", QStringLiteral("oficina"),
         {QStringLiteral("Oficina"), pdf}, ReglaPdf::recibo, pdf, true},
        {"configurada PDF en cualquier capitalizacion", QStringLiteral("Mi PdF Virtual"),
         {QStringLiteral("POS-80"), QStringLiteral("Mi PdF Virtual")}, ReglaPdf::recibo, QStringLiteral("Mi PdF Virtual"), true},
        {"configurada ya no instalada busca sola", QStringLiteral("Vieja"),
         {QStringLiteral("Fax"), QStringLiteral("XP-58 Thermal")}, ReglaPdf::recibo, QStringLiteral("XP-58 Thermal"), false},
        {"preferencia vacia busca sola", QString(), {QStringLiteral("Fax"), QStringLiteral("CUSTOM TG2480")},
         ReglaPdf::recibo, QStringLiteral("CUSTOM TG2480"), false},
        {"termica despues de una PDF", std::nullopt, {pdf, QStringLiteral("POS-80")}, ReglaPdf::recibo,
         QStringLiteral("POS-80"), false},
        {"palabra clave gana aunque diga PDF", std::nullopt, {QStringLiteral("Receipt PDF Writer")}, ReglaPdf::recibo,
         QStringLiteral("Receipt PDF Writer"), false},
        {"la primera termica de la lista", std::nullopt,
         {QStringLiteral("Fax"), QStringLiteral("Epson P3L"), QStringLiteral("POS-58")}, ReglaPdf::recibo,
         QStringLiteral("Epson P3L"), false},
        {"palabra clave como subcadena", std::nullopt, {QStringLiteral("Fax"), QStringLiteral("Compositor")},
         ReglaPdf::recibo, QStringLiteral("Compositor"), false},
        {"sin termica la PDF", std::nullopt, {QStringLiteral("Fax"), pdf}, ReglaPdf::recibo, pdf, true},
        {"ni termica ni PDF la primera", std::nullopt, {QStringLiteral("Fax"), QStringLiteral("HP LaserJet")},
         ReglaPdf::recibo, QStringLiteral("Fax"), false},
        {"voucher: sin busqueda de PDF", std::nullopt, {QStringLiteral("Fax"), pdf}, ReglaPdf::porNombre,
         QStringLiteral("Fax"), false},
        {"voucher: PDF por nombre aunque sea termica", std::nullopt, {QStringLiteral("Receipt PDF Writer")},
         ReglaPdf::porNombre, QStringLiteral("Receipt PDF Writer"), true},
        {"voucher: la primera es PDF", std::nullopt, {pdf, QStringLiteral("Fax")}, ReglaPdf::porNombre, pdf, true},
        {"voucher: configurada", QStringLiteral("Oficina"), {QStringLiteral("POS-80"), QStringLiteral("Oficina")},
         ReglaPdf::porNombre, QStringLiteral("Oficina"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias prefs;
        // Preferences outlive the object (the next test writes through a temporary Preferencias
        // and the selection reads it back), so each case starts by clearing what the last one
        // wrote.
        prefs.vaciar();
        if (c.preferencia)
            prefs.escribirTexto(clavesPreferencia::impresoraBoletos, *c.preferencia);
        // Setting lista replaces the whole installed list for this case.
        cruda->lista = c.lista;
        // An empty list fails with the same message whether or not a preference is set.
        if (c.esperada.isEmpty()) {
            EXPECT_EQ(textoFalla(seleccionarImpresoraRecibo(c.regla)),
                      "Exception: No se encontraron impresoras instaladas");
            continue;
        }
        const ImpresoraRecibo r = esperar(seleccionarImpresoraRecibo(c.regla));
        EXPECT_EQ(r.nombre, c.esperada);
        EXPECT_EQ(r.esPdf, c.esPdf);
    }
}

// Nothing is kept between calls. The second call sees the new preference; the third sees Oficina
// gone and falls back to Fax; the list is queried once per call.
TEST_F(Impresora, ReadsPreferenceAndListAnewAtEveryCall) {
    cruda->lista = {QStringLiteral("Fax"), QStringLiteral("Oficina")};
    EXPECT_EQ(esperar(seleccionarImpresoraRecibo()).nombre, "Fax");
    Preferencias().escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("Oficina"));
    EXPECT_EQ(esperar(seleccionarImpresoraRecibo()).nombre, "Oficina");
    cruda->lista = {QStringLiteral("Fax")};
    EXPECT_EQ(esperar(seleccionarImpresoraRecibo()).nombre, "Fax");
    EXPECT_EQ(cruda->consultas, 3);
}

// The list failure text is passed on as is, not replaced by the no-printers message.
TEST_F(Impresora, ListFailureReachesTheCallerUnchanged) {
    cruda->fallaLista = QStringLiteral("spooler detenido");
    EXPECT_EQ(textoFalla(seleccionarImpresoraRecibo()), "spooler detenido");
}

}  // namespace
