// The message bars stack, so a failure shown just before a success stays readable.
#include "Apoyo.h"

#include "widgets/BarraMensajes.h"

#include <QScopeGuard>

TEST(BarraMensajes, AFailureFollowedAtOnceByASuccessStaysVisibleForItsOwnTime) {
    // The tests' messages stay until closed; this one is about their time.
    BarraMensajes::fijarCaducidad(true);
    const auto alSalir = qScopeGuard([] { BarraMensajes::fijarCaducidad(false); });
    BarraMensajes barra;
    // The success's time is far beyond any stall of a loaded machine, so the
    // failure's short one is always the first to run out.
    barra.mostrar(QStringLiteral("❌ Error al imprimir"), BarraMensajes::Aviso, 120);
    barra.mostrar(QStringLiteral("Boleto TKT-1 creado exitosamente!"), BarraMensajes::Exito, 600000);
    EXPECT_EQ(barra.textos(), (QStringList{QStringLiteral("❌ Error al imprimir"),
                                          QStringLiteral("Boleto TKT-1 creado exitosamente!")}));
    EXPECT_EQ(barra.texto(), QStringLiteral("Boleto TKT-1 creado exitosamente!"));
    EXPECT_EQ(barra.tipo(), BarraMensajes::Exito);
    // The failure leaves after its own duration; the success stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra.textos().size() == 1; }, 10000));
    EXPECT_EQ(barra.texto(), QStringLiteral("Boleto TKT-1 creado exitosamente!"));
    EXPECT_EQ(barra.duracion(), 600000);
}

TEST(BarraMensajes, RepeatsRestartTheirTimeAndTheOldestGivesWay) {
    BarraMensajes barra;
    barra.mostrar(QStringLiteral("uno"), BarraMensajes::Error, 5000);
    barra.mostrar(QStringLiteral("uno"), BarraMensajes::Error, 7000);
    EXPECT_EQ(barra.textos(), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(barra.duracion(), 7000);
    for (const char *t : {"dos", "tres", "cuatro"})
        barra.mostrar(QString::fromLatin1(t), BarraMensajes::Info, 5000);
    EXPECT_EQ(barra.textos(), (QStringList{QStringLiteral("dos"), QStringLiteral("tres"), QStringLiteral("cuatro")}));
    barra.ocultar();
    EXPECT_FALSE(barra.visibleAhora());
    EXPECT_EQ(barra.texto(), QString());
}
