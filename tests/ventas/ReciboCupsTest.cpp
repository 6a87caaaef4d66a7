// A ticket printed through a real CUPS scheduler reaches the printer's
// device byte for byte.
#include "../platform/CupsPrivado.h"
#include "Apoyo.h"
#include "EscPosDatos.h"

#include "platform/ImpresionCruda.h"
#include "platform/Preferencias.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "ventas/ReciboBoleto.h"

using apoyo::esperar;

namespace {

class ReciboCups : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences go to a file in the temporary folder, so each test starts without a
        // preferred printer or copies count.
        Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
        ServicioImpresionCruda::fijar(nullptr);  // the system's spooler
        pantalla = new QWidget(&nav);
    }
    QTemporaryDir carpeta;
    Navegador nav;
    QWidget *pantalla = nullptr;
};

TEST_F(ReciboCups, TwoCopiesArriveUnchangedAtTheDevice) {
    cups_privado::Cupsd cupsd;
    // The test is skipped when a private scheduler can't be started; of its two queues, the one
    // named in the preference is used.
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Microsoft_Print_to_PDF")));
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Recibo-80")));
    Preferencias prefs;
    prefs.escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("Recibo-80"));
    prefs.escribirEntero(clavesPreferencia::numeroCopiasTicket, 2);

    const auto m = escpos_datos::boletoDeMuestra();
    esperar(_imprimirBoleto(pantalla, m.contexto, m.numero, m.lineas, m.respuesta));

    // The device's two jobs must equal copies 1 and 2 of 2 as generated, and together match the
    // golden file, compared in readable form.
    const QList<QByteArray> recibidos = cupsd.trabajos(2);
    ASSERT_EQ(recibidos.size(), 2);
    EXPECT_EQ(recibidos[0], reciboBoletoEscPos(m.contexto, m.numero, m.lineas, m.respuesta, 1, 2));
    EXPECT_EQ(recibidos[1], reciboBoletoEscPos(m.contexto, m.numero, m.lineas, m.respuesta, 2, 2));
    EXPECT_EQ(escpos_datos::legible(recibidos[0] + recibidos[1]),
              escpos_datos::legible(escpos_datos::leerGolden(QStringLiteral("boleto_dos_copias.escpos"))));
    EXPECT_EQ(nav.mensajes()->texto(), "2 boletos impresos correctamente");
}

TEST_F(ReciboCups, QueueThatRefusesJobsFailsTheFirstCopy) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("POS-58")));
    bool ok = false;
    // cupsreject makes the only queue refuse jobs, so the very first copy fails and the error
    // names it.
    cupsd.herramienta(QStringLiteral("cupsreject"), {QStringLiteral("POS-58")}, &ok);
    ASSERT_TRUE(ok);

    const auto m = escpos_datos::boletoDeMuestra();
    esperar(_imprimirBoleto(pantalla, m.contexto, m.numero, m.lineas, m.respuesta));
    EXPECT_EQ(nav.mensajes()->texto(), "Error al imprimir: Exception: Fallo en copia 1");
    EXPECT_EQ(nav.mensajes()->tipo(), BarraMensajes::Error);
}

}  // namespace
