// The printer and copies chosen on the settings screen are what the sale's
// ticket print uses: three copies reach a real CUPS queue.
#include "../platform/CupsPrivado.h"
#include "Apoyo.h"
#include "ventas/EscPosDatos.h"

#include "platform/ImpresionCruda.h"
#include "shell/Navegador.h"
#include "sorteos/LotterySettingsScreen.h"
#include "widgets/BarraMensajes.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace apoyo;

class ConfiguracionCups : public ConServidor {};

TEST_F(ConfiguracionCups, ChosenPrinterAndCopiesReachTheQueue) {
    cups_privado::Cupsd cupsd;
    INICIAR_CUPS_O_SALTAR(cupsd);
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("HP_LaserJet")));
    ASSERT_TRUE(cupsd.agregarCola(QStringLiteral("Recibo-80")));
    ServicioImpresionCruda::fijar(nullptr);  // the system's spooler
    servidor->cargarMuestras(QUIMORA_MUESTRAS);

    Navegador nav;
    nav.resize(1000, 800);
    auto *ajustes = new LotterySettingsScreen;
    nav.apilar(ajustes);
    nav.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ajustes->impresorasDisponibles().contains(QStringLiteral("Recibo-80")); }));
    // The screen's loads land before it closes.
    ASSERT_TRUE(esperarReposo());
    const int i = static_cast<int>(ajustes->impresorasDisponibles().indexOf(QStringLiteral("Recibo-80")));
    ajustes->selectorImpresora()->setCurrentIndex(i);
    emit ajustes->selectorImpresora()->activated(i);
    QTest::mouseClick(ajustes->botonMasCopias(), Qt::LeftButton);
    QTest::mouseClick(ajustes->botonMasCopias(), Qt::LeftButton);
    QTest::mouseClick(ajustes->botonGuardarImpresora(), Qt::LeftButton);
    EXPECT_EQ(nav.mensajes()->texto(), QStringLiteral("Configuración de impresora guardada"));
    nav.cerrar(ajustes);

    // The seller's ticket on the same workstation.
    auto *venta = new QWidget(&nav);
    const auto m = escpos_datos::boletoDeMuestra();
    esperar(_imprimirBoleto(venta, m.contexto, m.numero, m.lineas, m.respuesta));
    const QList<QByteArray> recibidos = cupsd.trabajos(3);
    ASSERT_EQ(recibidos.size(), 3);
    for (int copia = 1; copia <= 3; ++copia)
        EXPECT_EQ(recibidos[copia - 1], reciboBoletoEscPos(m.contexto, m.numero, m.lineas, m.respuesta, copia, 3));
}
