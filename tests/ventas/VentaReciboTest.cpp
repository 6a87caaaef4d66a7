// A sale made on the screen's own buttons, from the keypad to the checkout,
// ends on paper: the ticket reaches a private CUPS queue byte for byte, the
// print dialog as a PDF, or the client's phone as a saved PDF and a link.
#include "../platform/CupsPrivado.h"
#include "../platform/LecturaPdf.h"
#include "ReciboFalsos.h"
#include "VentaApoyo.h"

#include "platform/Preferencias.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

using namespace venta_prueba;

namespace {

const QString numeroBoleto = QStringLiteral("TKT-20250917-00046");
const std::string respuestaCreacion =
    R"({"success": true, "numero_boleto": "TKT-20250917-00046", "fecha": "2025-09-17 10:05:00"})";
const QString colaRecibo = QStringLiteral("Recibo-80");
const QString colaPdf = QStringLiteral("Microsoft_Print_to_PDF");

// Writes the shared PDF for real (into a temporary downloads folder) and
// only records the links it is asked to open.
class EscritorioEnDisco : public falsos::Escritorio {
public:
    void escribirArchivo(const QString &ruta, const QByteArray &datos) override {
        falsos::Escritorio::escribirArchivo(ruta, datos);
        ServicioEscritorio::delSistema()->escribirArchivo(ruta, datos);
    }
};

// What every printed form of the sold ticket reads: the server's number and
// date, the seller, both draws, each line's amount for its two draws with the
// prize from the table (or prorated from L.5 = L.350), and the total.
const char *const partesDelBoleto[] = {
    "TKT-20250917-00046", "Fecha: 2025-09-17 10:05:00", "Vendedor: 0007", "Sorteos Mañana y Tarde",
    "Ratón",              "L.20",                       "L.1400",         "Navaja",
    "L.40",               "L.2800",                     "TOTAL: L.60.00",
};

}  // namespace

class VentaRecibo : public ConPantallaVenta {
protected:
    void SetUp() override {
        ConPantallaVenta::SetUp();
        responderJson("crear_boleto.php", respuestaCreacion);
        INICIAR_CUPS_O_SALTAR(cupsd);
        ASSERT_TRUE(cupsd.agregarCola(colaPdf));
        ASSERT_TRUE(cupsd.agregarCola(colaRecibo));
        ServicioImpresionCruda::fijar(nullptr);  // the system's spooler, which now reaches the private one
        escritorio->descargas = descargas.path();
        ServicioImpresionPdf::fijar(dialogoPdf);
        ServicioEscritorio::fijar(escritorio);
    }
    void TearDown() override {
        ConPantallaVenta::TearDown();
        ServicioImpresionPdf::fijar(nullptr);
        ServicioEscritorio::fijar(nullptr);
    }

    static void preferir(const QString &impresora, int copias) {
        Preferencias prefs;
        prefs.escribirTexto(clavesPreferencia::impresoraBoletos, impresora);
        prefs.escribirEntero(clavesPreferencia::numeroCopiasTicket, copias);
    }

    // The screen with the real receipt behind its checkout.
    void abrir() {
        crear();
        pantalla->imprimirBoleto = _imprimirBoleto;
    }

    // 15 for L.10 and 07 for L.20, both for "Mañana" and "Tarde", keyed and
    // paid on the screen's buttons. Answers the cart as it was sent.
    QList<CartItem> venderDosLineas() {
        for (const auto &[sorteo, elegido] : {std::pair{"Mañana", true}, {"Tarde", true}, {"Noche", false}})
            if (boton(QString::fromUtf8(sorteo))->isChecked() != elegido)
                pulsar(QString::fromUtf8(sorteo));
        teclear({"1", "5"});
        pulsar("L.10.00");
        pulsar("OK");
        teclear({"0", "7"});
        pulsar("L.20.00");
        pulsar("OK");
        const QList<CartItem> carrito = estado()._cart;
        EXPECT_EQ(carrito.size(), 2);
        pulsar("Carrito");
        pulsar("PROCEDER AL PAGO");
        QDialog *d = dialogo("dialogoCheckout");
        EXPECT_NE(d, nullptr);
        if (d)
            pulsar("Confirmar Pago", d);
        EXPECT_TRUE(QTest::qWaitFor([this] { return ventana->mensajes()->texto() == creado(); }, 10000))
            << ventana->mensajes()->textos().join(" | ").toStdString();
        EXPECT_TRUE(estado()._cart.isEmpty());
        return carrito;
    }

    // What the checkout hands the receipt for that sale.
    ContextoRecibo contexto() const {
        return {vendedor(), estado()._configuracionPremios, estado()._configuracionCargada,
                estado()._clienteSeleccionado};
    }
    static QString creado() { return QStringLiteral("Boleto ") + numeroBoleto + QStringLiteral(" creado exitosamente!"); }

    cups_privado::Cupsd cupsd;
    QTemporaryDir descargas;
    std::shared_ptr<falsos::ImpresoraPdf> dialogoPdf = std::make_shared<falsos::ImpresoraPdf>();
    std::shared_ptr<EscritorioEnDisco> escritorio = std::make_shared<EscritorioEnDisco>();
};

TEST_F(VentaRecibo, TwoCopiesOfTheSoldTicketArriveAtTheReceiptQueueUnchanged) {
    preferir(colaRecibo, 2);
    abrir();
    const QList<CartItem> lineas = venderDosLineas();
    // Read while both are up: the print's own message leaves after its two
    // seconds, however long the queue then takes.
    const QStringList mensajes = ventana->mensajes()->textos();
    EXPECT_EQ(mensajes.mid(mensajes.size() - 2), QStringList({"2 boletos impresos correctamente", creado()}));
    EXPECT_EQ(tipoMensaje(), BarraMensajes::Exito);

    const QList<QByteArray> recibidos = cupsd.trabajos(2);
    ASSERT_EQ(recibidos.size(), 2);
    const servidor::Json respuesta = apoyo::json(respuestaCreacion);
    for (int k = 1; k <= 2; ++k) {
        const QByteArray &copia = recibidos[k - 1];
        EXPECT_EQ(copia, reciboBoletoEscPos(contexto(), numeroBoleto, lineas, respuesta, k, 2)) << k;
        for (const char *parte : partesDelBoleto)
            EXPECT_TRUE(copia.contains(parte)) << k << ": " << parte;
        EXPECT_EQ(copia.contains("*** COPIA 1 ***"), k == 2);
        EXPECT_EQ(copia.contains(QByteArray("\x1B\x42\x01\x07", 4)), k == 2) << "only the last copy beeps";
    }
    EXPECT_TRUE(recibidos[0].contains(lineaRecibo(15, QStringLiteral("Ratón"), 20, 1400).toUtf8()));
    EXPECT_TRUE(recibidos[0].contains(lineaRecibo(7, QStringLiteral("Navaja"), 40, 2800).toUtf8()));

    EXPECT_TRUE(dialogoPdf->trabajos.isEmpty());
    EXPECT_TRUE(escritorio->archivos.isEmpty());
}

TEST_F(VentaRecibo, WithAPdfPrinterTheTicketGoesToThePrintDialogOrToTheClientsPhone) {
    struct Caso {
        const char *nombre;
        std::optional<QString> telefono;  // none: no client attached
        bool dialogo;                     // else saved and linked
    };
    const Caso casos[] = {
        {"sin cliente", std::nullopt, true},
        {"cliente con teléfono", QStringLiteral("9876-5432"), false},
        {"cliente sin teléfono", QString(), true},
    };
    preferir(colaPdf, 2);
    abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogoPdf->trabajos.clear();
        escritorio->archivos.clear();
        escritorio->abiertas.clear();
        if (c.telefono) {
            Cliente cliente;
            cliente.id = 3;
            cliente.nombre = QStringLiteral("Ana María Rodríguez");
            cliente.telefono = *c.telefono;
            pantalla->elegirClienteDialogo = [cliente](QWidget *, UserModel) -> QCoro::Task<std::optional<Cliente>> {
                co_return cliente;
            };
            pulsar("Cliente");
            ASSERT_TRUE(estado()._clienteSeleccionado);
        }
        venderDosLineas();

        QByteArray enviado;
        if (c.dialogo) {
            ASSERT_EQ(dialogoPdf->trabajos.size(), 1);
            EXPECT_EQ(dialogoPdf->trabajos[0].trabajo, QStringLiteral("Boleto_") + numeroBoleto);
            EXPECT_EQ(dialogoPdf->trabajos[0].padre, pantalla);
            EXPECT_TRUE(escritorio->archivos.isEmpty());
            EXPECT_TRUE(escritorio->abiertas.isEmpty());
            enviado = dialogoPdf->trabajos[0].pdf;
        } else {
            const QString ruta = descargas.filePath(QStringLiteral("Boleto_") + numeroBoleto + QStringLiteral(".pdf"));
            QFile guardado(ruta);
            ASSERT_TRUE(guardado.open(QIODevice::ReadOnly)) << ruta.toStdString();
            enviado = guardado.readAll();
            ASSERT_EQ(escritorio->abiertas.size(), 1);
            EXPECT_EQ(escritorio->abiertas[0].toString(QUrl::FullyEncoded),
                      QStringLiteral("https://web.whatsapp.com/send?phone=50498765432&text=Hola!%20Aqu%C3%AD%20est%C3%A1"
                                     "%20tu%20boleto%20TKT-20250917-00046"));
            EXPECT_TRUE(ventana->mensajes()->textos().contains(QStringLiteral("WhatsApp Web abierto. PDF guardado en:\n") + ruta));
            EXPECT_TRUE(dialogoPdf->trabajos.isEmpty());
        }

        ASSERT_TRUE(enviado.startsWith("%PDF-"));
        lectura_pdf::Pdf pdf(enviado);
        ASSERT_TRUE(pdf.valido());
        EXPECT_EQ(pdf.paginas(), 1);
        EXPECT_NEAR(pdf.tamano().width(), 226.77, 0.5) << "an 80 mm roll";
        const QString texto = pdf.texto();
        for (const char *parte : partesDelBoleto)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
    }
    EXPECT_TRUE(cupsd.trabajos(0).isEmpty()) << "nothing goes raw to a PDF printer";
}

TEST_F(VentaRecibo, ThePrintDialogPrintsTheTicketOnItsOwnEightyMillimetrePage) {
    preferir(colaPdf, 1);
    ServicioImpresionPdf::fijar(nullptr);  // the system's print dialog
    abrir();
    // The seller confirms the dialog as it comes, on whichever queue it offers.
    QString trabajo;
    QTimer confirmar;
    QObject::connect(&confirmar, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QPrintDialog *>(w); d && d->isVisible()) {
                trabajo = d->printer()->docName();
                d->accept();
            }
    });
    confirmar.start(20);
    const QList<CartItem> lineas = venderDosLineas();
    confirmar.stop();
    EXPECT_EQ(trabajo, QStringLiteral("Boleto_") + numeroBoleto);

    const QList<QByteArray> recibidos = cupsd.trabajos(1);
    ASSERT_EQ(recibidos.size(), 1);
    lectura_pdf::Pdf impreso(recibidos[0]);
    ASSERT_TRUE(impreso.valido()) << recibidos[0].left(16).toStdString();
    ASSERT_EQ(impreso.paginas(), 1);
    lectura_pdf::Pdf boleto(reciboBoletoPdf(contexto(), numeroBoleto, lineas, apoyo::json(respuestaCreacion)));
    EXPECT_NEAR(impreso.tamano().width(), 226.77, 1.5) << "the roll's width, not the queue's default paper";
    EXPECT_NEAR(impreso.tamano().height(), boleto.tamano().height(), 1.5);
    if (lectura_pdf::zbarimg().isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed; the printed barcode was not scanned";
    EXPECT_EQ(lectura_pdf::leerCode128(impreso.imagen(0, 300)), std::optional<QString>(numeroBoleto));
}
