// Raw printing through a real CUPS scheduler: the printer list as the
// system reports it, and bytes that reach the device unchanged.
#include "Apoyo.h"
#include "CupsPrivado.h"

#include "platform/ImpresionCruda.h"

using apoyo::esperar;

namespace {

// The queue names mix case and punctuation on purpose, so the list from impresoras must equal
// lpstat -e output line for line, in the same order and spelling.
TEST(ImpresionCrudaCups, ListsTheQueuesInTheSystemsOrderAndSendsEveryByteUnchanged) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    for (const char *cola : {"Zeta_POS", "alfa-termica", "Medio"})
        ASSERT_TRUE(cupsd.agregarCola(QString::fromLatin1(cola)));
    auto servicio = ServicioImpresionCruda::delSistema();

    const QStringList lista = esperar(servicio->impresoras());
    bool ok = false;
    // SkipEmptyParts drops the empty piece after the final newline, so only queue names are
    // compared.
    const QStringList delSistema =
        cupsd.herramienta(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &ok).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lista, delSistema);
    // Besides matching lpstat, exactly three entries shows that every added queue is listed and
    // nothing else is.
    EXPECT_EQ(lista.size(), 3);

    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(static_cast<char>(i));
    // grande is 300 * 1024 = 307200 bytes; the i / 256 term shifts each 256-byte block by one,
    // e.g. i = 256 gives (1792 + 1) & 0xFF = 1, so no two blocks are identical.
    QByteArray grande;
    for (int i = 0; i < 300 * 1024; ++i)
        grande.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
    EXPECT_TRUE(esperar(servicio->enviar(QStringLiteral("alfa-termica"), todos, QStringLiteral("Boleto_1"))));
    EXPECT_TRUE(esperar(servicio->enviar(QStringLiteral("Medio"), grande, QStringLiteral("Boleto_2"))));
    // The test relies on trabajos answering the jobs in the order they were sent: index 0 is the
    // small job and index 1 the large one.
    const QList<QByteArray> recibidos = cupsd.trabajos(2);
    ASSERT_EQ(recibidos.size(), 2);
    EXPECT_EQ(recibidos[0], todos);
    EXPECT_EQ(recibidos[1], grande);
}

TEST(ImpresionCrudaCups, UnknownOrRefusingPrinterAnswersFalse) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Cerrada")));
    bool ok = false;
    // cupsreject keeps the queue in place but refuses new jobs, so this case differs from the
    // unknown name in the first send.
    cupsd.herramienta(QStringLiteral("cupsreject"), {QStringLiteral("Cerrada")}, &ok);
    ASSERT_TRUE(ok);
    auto servicio = ServicioImpresionCruda::delSistema();
    EXPECT_FALSE(esperar(servicio->enviar(QStringLiteral("NoExiste"), "x", QStringLiteral("t"))));
    EXPECT_FALSE(esperar(servicio->enviar(QStringLiteral("Cerrada"), "x", QStringLiteral("t"))));
    // With zero jobs expected, an empty list shows that neither refused send delivered anything.
    EXPECT_TRUE(cupsd.trabajos(0).isEmpty());
}

// A scheduler without added queues must list nothing.
TEST(ImpresionCrudaCups, SchedulerWithoutQueuesListsNothing) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    EXPECT_TRUE(esperar(ServicioImpresionCruda::delSistema()->impresoras()).isEmpty());
}

}  // namespace
