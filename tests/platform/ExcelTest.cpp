// Proposed file names, the workbook encoder read back, and the save flow of
// the exports against a stand-in desktop.

#include "Apoyo.h"
#include "LecturaXlsx.h"
#include "EscritorioGuion.h"

#include "platform/Escritorio.h"
#include "platform/GuardarExcel.h"
#include "platform/NombreArchivo.h"
#include "platform/Falla.h"
#include "widgets/BarraMensajes.h"

#include <QDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(NombreArchivo, ReplacesWhatAFileNameCannotHoldAndKeepsTheRest) {
    // Path separators, reserved punctuation and control characters (tab, newline, DEL) each become
    // "_", while accented letters, spaces and dots stay, so "../../etc" keeps its dots; the
    // no-blanks variant also turns each blank into "_", two spaces into two underscores; an empty
    // name stays empty.
    const std::tuple<QString, QString, QString> casos[] = {
        // input, safe, safe without blanks
        {QStringLiteral("Ana María"), QStringLiteral("Ana María"), QStringLiteral("Ana_María")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("x\ty\nz\u007F"), QStringLiteral("x_y_z_"), QStringLiteral("x_y_z_")},
        {QStringLiteral("../../etc"), QStringLiteral(".._.._etc"), QStringLiteral(".._.._etc")},
        {QStringLiteral("Luis  Paz"), QStringLiteral("Luis  Paz"), QStringLiteral("Luis__Paz")},
        {QString(), QString(), QString()},
    };
    for (const auto &[entrada, seguro, sinBlancos] : casos) {
        EXPECT_EQ(nombreArchivoSeguro(entrada), seguro) << entrada.toStdString();
        EXPECT_EQ(nombreArchivoSinBlancos(entrada), sinBlancos) << entrada.toStdString();
    }
}

TEST(LibroXlsx, ReadsBackSheetsInOrderCellKindsStylesAndWidths) {
    xlsx::Libro libro;
    auto &a = libro.agregarHoja(QStringLiteral("Tabla General"));
    auto &b = libro.agregarHoja(QStringLiteral("Planilla Rovedo"));
    xlsx::Estilo encabezado;
    encabezado.negrita = true;
    // colorArgb adds an opaque alpha, so "#FFFFFF" reads back as "FFFFFFFF".
    encabezado.colorLetra = xlsx::colorArgb(QStringLiteral("#FFFFFF"));
    encabezado.relleno = xlsx::colorArgb(QStringLiteral("#4CAF50"));
    encabezado.alineacion = xlsx::Alineacion::Centro;
    xlsx::Estilo enfasis;
    enfasis.negrita = true;
    enfasis.tamanoLetra = 12;
    enfasis.alineacion = xlsx::Alineacion::Izquierda;
    const int titulo = libro.estilo(encabezado);
    const int grande = libro.estilo(enfasis);
    // Registering an equal style again returns the same index instead of a new one.
    EXPECT_EQ(libro.estilo(enfasis), grande);
    // Rows and columns count from zero: (0, 0) is A1, (1, 3) is D2, (5, 1) is B6 and (2, 3) is D3.
    a.texto(0, 0, QStringLiteral("Jornada"), titulo);
    a.numero(1, 0, 3);
    a.numero(1, 3, 1234.5);
    a.texto(1, 2, QStringLiteral("Número ñ"));
    a.anchoColumna(0, 25);
    b.texto(5, 1, QStringLiteral("-12.50"), grande);
    // An empty text still writes a blank cell that carries its style.
    b.texto(2, 3, QString(), grande);

    const auto leido = lectura_xlsx::leer(libro.codificar());
    ASSERT_TRUE(leido.valido);
    EXPECT_EQ(leido.hojas, QStringList({QStringLiteral("Tabla General"), QStringLiteral("Planilla Rovedo")}));

    const auto *a1 = leido.celda(0, QStringLiteral("A1"));
    ASSERT_TRUE(a1);
    EXPECT_TRUE(a1->esTexto);
    EXPECT_EQ(a1->texto, QStringLiteral("Jornada"));
    EXPECT_TRUE(a1->estilo.negrita);
    EXPECT_EQ(a1->estilo.colorLetra, QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(a1->estilo.relleno, QStringLiteral("FF4CAF50"));
    EXPECT_EQ(a1->estilo.alineacion, QStringLiteral("center"));

    const auto *a2 = leido.celda(0, QStringLiteral("A2"));
    ASSERT_TRUE(a2);
    EXPECT_FALSE(a2->esTexto);
    EXPECT_EQ(a2->numero, 3);
    EXPECT_FALSE(a2->estilo.negrita);
    EXPECT_TRUE(a2->estilo.relleno.isEmpty());
    EXPECT_EQ(leido.celda(0, QStringLiteral("D2"))->numero, 1234.5);
    EXPECT_EQ(leido.celda(0, QStringLiteral("C2"))->texto, QStringLiteral("Número ñ"));
    // anchos[0] holds the first sheet's column widths; value(0) is column A's, within 1 of the
    // width set.
    EXPECT_NEAR(leido.anchos[0].value(0), 25, 1);

    const auto *b6 = leido.celda(1, QStringLiteral("B6"));
    ASSERT_TRUE(b6);
    EXPECT_TRUE(b6->esTexto);
    EXPECT_EQ(b6->texto, QStringLiteral("-12.50"));
    EXPECT_EQ(b6->estilo.tamano, 12);
    EXPECT_EQ(b6->estilo.alineacion, QStringLiteral("left"));
    const auto *d3 = leido.celda(1, QStringLiteral("D3"));
    ASSERT_TRUE(d3);  // an empty text keeps its style on a blank cell
    EXPECT_TRUE(d3->estilo.negrita);
    // Nothing was written at A1 of the second sheet, so no cell comes back.
    EXPECT_EQ(leido.celda(1, QStringLiteral("A1")), nullptr);
}

TEST(LibroXlsx, EncodingLeavesNoTemporaryFolderBehindAndFailsEmpty) {
    QTemporaryDir tmp;
    const QByteArray antes = qgetenv("TMPDIR");
    // Pointing TMPDIR at a fresh folder makes any working folder left by codificar visible in the
    // check below.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    {
        // Both books live in this block, so they are destroyed before the folder is inspected.
        xlsx::Libro bueno;
        bueno.agregarHoja(QStringLiteral("Hoja")).texto(0, 0, QStringLiteral("x"));
        EXPECT_FALSE(bueno.codificar().isEmpty());
        xlsx::Libro malo;  // a sheet name the format cannot hold
        malo.agregarHoja(QStringLiteral("Nombre [no] válido"));
        // Brackets in the sheet name make codificar return an empty array instead of throwing.
        EXPECT_TRUE(malo.codificar().isEmpty());
    }
    EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // An earlier empty value is restored by unsetting TMPDIR.
    if (antes.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
}

class GuardarExcelFlujo : public ::testing::Test {
protected:
    // Every test installs the scripted desktop, which records dialogs, written files and opened
    // folders, and TearDown clears it again.
    void SetUp() override { ServicioEscritorio::fijar(escritorio); }
    void TearDown() override { ServicioEscritorio::fijar(nullptr); }

    excel::Avisos avisos() {
        // Every notice is recorded as "kind:text[:extra]" in mensajes, the waiting flag goes to
        // esperas, and the action of exitoConAccion is kept so a test can run it.
        return {
            .esperando = [this](bool e) { esperas << e; },
            .aviso = [this](const QString &t, int ms) { mensajes << QStringLiteral("aviso:%1:%2").arg(t).arg(ms); },
            .error = [this](const QString &t) { mensajes << QStringLiteral("error:") + t; },
            .exito = [this](const QString &t, int ms) { mensajes << QStringLiteral("exito:%1:%2").arg(t).arg(ms); },
            .exitoConAccion =
                [this](const QString &t, const QString &accion, std::function<void()> f) {
                    mensajes << QStringLiteral("accion:%1:%2").arg(t, accion);
                    accionBarra = std::move(f);
                },
        };
    }
    excel::Constructor llenar(bool *llamado = nullptr) {
        // The builder flags through llamado that it ran and writes "Vendedor:" at A1 when it is
        // given a sheet.
        return [llamado](xlsx::Libro &, xlsx::Hoja *hoja) -> QCoro::Task<void> {
            if (llamado)
                *llamado = true;
            if (hoja)
                hoja->texto(0, 0, QStringLiteral("Vendedor:"));
            co_return;
        };
    }

    std::shared_ptr<EscritorioGuion> escritorio = std::make_shared<EscritorioGuion>();
    QWidget pantalla;
    QList<bool> esperas;
    QStringList mensajes;
    std::function<void()> accionBarra;
};

TEST_F(GuardarExcelFlujo, WritesTheChosenPathAndOffersItsFolder) {
    // The scripted save dialog answers with this path; an empty optional stands for a cancelled
    // dialog.
    escritorio->respuesta = QStringLiteral("/tmp/sal/Detalle.xlsx");
    excel::Opciones o;
    o.titulo = QStringLiteral("Guardar reporte de vendedor");
    o.nombrePropuesto = QStringLiteral("Detalle_Ana_20250106_083000.xlsx");
    o.nombreHoja = QStringLiteral("Detalle Vendedor");
    o.hayDatos = [] { return true; };
    // apoyo::esperar runs the save coroutine to its end before the checks.
    apoyo::esperar(excel::guardarExcel(&pantalla, avisos(), o, llenar()));
    ASSERT_EQ(escritorio->dialogos.size(), 1);
    EXPECT_EQ(escritorio->dialogos[0].titulo, QStringLiteral("Guardar reporte de vendedor"));
    EXPECT_EQ(escritorio->dialogos[0].nombre, QStringLiteral("Detalle_Ana_20250106_083000.xlsx"));
    EXPECT_EQ(escritorio->dialogos[0].extensiones, QStringList{QStringLiteral("xlsx")});
    ASSERT_TRUE(escritorio->archivos.contains(QStringLiteral("/tmp/sal/Detalle.xlsx")));
    const auto leido = lectura_xlsx::leer(escritorio->archivos.first());
    EXPECT_EQ(leido.hojas, QStringList{QStringLiteral("Detalle Vendedor")});
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("accion:Excel guardado en: /tmp/sal/Detalle.xlsx:Abrir carpeta")});
    // Waiting is switched on before the work and off after it, once each.
    EXPECT_EQ(esperas, (QList<bool>{true, false}));
    ASSERT_TRUE(accionBarra);
    // Running the bar's action opens the saved file's folder.
    accionBarra();
    EXPECT_EQ(escritorio->carpetasAbiertas, QStringList{QStringLiteral("/tmp/sal")});
}

TEST_F(GuardarExcelFlujo, OutcomesOfEachStep) {
    struct Caso {
        const char *nombre;
        bool hayDatos;
        std::optional<QString> respuesta;
        std::optional<QString> fallaEscritura;
        bool variante;  // the payroll's: red cancel, ".xlsx" appended, 3 s bar
        bool hojaValida;
        QStringList mensajes;
        QStringList escritos;
    };
    // An invalid sheet name makes encoding fail, which is reported with this text.
    const QString fallaCod = QStringLiteral("error:Error al exportar: Exception: Error al generar el archivo");
    const Caso casos[] = {
        {"sin datos", false, {}, {}, false, true, {QStringLiteral("aviso:No hay datos para exportar:4000")}, {}},
        {"cancelado", true, std::nullopt, {}, false, true, {QStringLiteral("aviso:Exportación cancelada:4000")}, {}},
        {"cancelado variante", true, std::nullopt, {}, true, true, {QStringLiteral("error:Exportación cancelada")}, {}},
        {"extensión añadida", true, QStringLiteral("/x/p"), {}, true, true,
         {QStringLiteral("exito:Excel guardado en: /x/p.xlsx:3000")}, {QStringLiteral("/x/p.xlsx")}},
        {"mayúsculas no cuentan", true, QStringLiteral("/x/p.XLSX"), {}, true, true,
         {QStringLiteral("exito:Excel guardado en: /x/p.XLSX.xlsx:3000")}, {QStringLiteral("/x/p.XLSX.xlsx")}},
        {"sin extensión se escribe igual", true, QStringLiteral("/x/p"), {}, false, true,
         {QStringLiteral("accion:Excel guardado en: /x/p:Abrir carpeta")}, {QStringLiteral("/x/p")}},
        {"escritura fallida", true, QStringLiteral("/x/p.xlsx"), QStringLiteral("Permiso denegado"), false, true,
         {QStringLiteral("error:Error al exportar: Permiso denegado")}, {}},
        {"codificación fallida", true, QStringLiteral("/x/p.xlsx"), {}, false, false, {fallaCod}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh desktop per case keeps files and dialogs from earlier cases out of the
        // comparisons.
        escritorio = std::make_shared<EscritorioGuion>();
        ServicioEscritorio::fijar(escritorio);
        escritorio->respuesta = c.respuesta;
        escritorio->fallaEscritura = c.fallaEscritura;
        mensajes.clear();
        esperas.clear();
        bool llamado = false;
        excel::Opciones o;
        o.titulo = QStringLiteral("t");
        o.nombrePropuesto = QStringLiteral("n.xlsx");
        o.nombreHoja = c.hojaValida ? QStringLiteral("Hoja") : QStringLiteral("[mala]");
        o.hayDatos = [&c] { return c.hayDatos; };
        o.cancelarComoError = c.variante;
        o.completarExtension = c.variante;
        o.ofrecerCarpeta = !c.variante;
        apoyo::esperar(excel::guardarExcel(&pantalla, avisos(), o, llenar(&llamado)));
        EXPECT_EQ(mensajes, c.mensajes);
        EXPECT_EQ(escritorio->archivos.keys(), c.escritos);
        // The builder runs whenever there is data, even when the dialog is then cancelled, because
        // it runs before the dialog is shown.
        EXPECT_EQ(llamado, c.hayDatos);
        const QList<bool> esperadas = c.hayDatos ? QList<bool>{true, false} : QList<bool>{};
        EXPECT_EQ(esperas, esperadas);
    }
}

TEST_F(GuardarExcelFlujo, AFailingBuilderIsReportedAndNothingIsAsked) {
    excel::Constructor falla = [](xlsx::Libro &, xlsx::Hoja *) -> QCoro::Task<void> {
        // The failure's text follows "Error al exportar: ", and since the builder runs first, no
        // save dialog is ever opened.
        throw servidor::Falla::plataforma(QStringLiteral("Connection refused"));
        co_return;
    };
    excel::Opciones o;
    o.titulo = QStringLiteral("t");
    apoyo::esperar(excel::guardarExcel(&pantalla, avisos(), o, falla));
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("error:Error al exportar: Connection refused")});
    EXPECT_TRUE(escritorio->dialogos.isEmpty());
    EXPECT_EQ(esperas, (QList<bool>{true, false}));
}

TEST(BarraMensajesAccion, StaysUntilUsedAndUsingItRunsTheActionOnce) {
    BarraMensajes barra;
    int usos = 0;
    barra.mostrarConAccion(QStringLiteral("Excel guardado en: /x"), BarraMensajes::Exito, QStringLiteral("Abrir carpeta"),
                           [&usos] { ++usos; });
    // A duration of 0 and no active timer mean the bar stays until its action is used.
    EXPECT_EQ(barra.duracion(), 0);
    // Nothing is counting down to hide it.
    for (const QTimer *t : barra.findChildren<QTimer *>())
        EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(barra.visibleAhora());
    // The action button is found by its object name, and its accessible name repeats the action's
    // label.
    QToolButton *accion = barra.findChild<QToolButton *>(QStringLiteral("accionMensaje"));
    ASSERT_TRUE(accion);
    EXPECT_EQ(accion->accessibleName(), QStringLiteral("Abrir carpeta"));
    accion->click();
    // One click runs the action exactly once and hides the bar.
    EXPECT_EQ(usos, 1);
    EXPECT_FALSE(barra.visibleAhora());
}

}  // namespace
