/*
 * Runs the spreadsheet export as one coroutine: the data check, the builder filling a workbook,
 * encoding, the save dialog, the write and the closing message. Every failure inside the try,
 * whether from the builder, encoding, dialog or write, ends as one red bar. Every message after an
 * await is shown only while the screen still lives.
 */
#include "platform/GuardarExcel.h"

#include "platform/Escritorio.h"
#include "platform/Falla.h"

#include <QFileInfo>

namespace excel {

namespace {
QString textoCancelada() { return QStringLiteral("Exportación cancelada"); }
}  // namespace


QCoro::Task<void> guardarExcel(QPointer<QWidget> pantalla, Avisos avisos, Opciones opciones, Constructor construir) {
    // Checked before the waiting flag is set, so this early return leaves nothing to undo.
    if (opciones.hayDatos && !opciones.hayDatos()) {
        avisos.aviso(QStringLiteral("No hay datos para exportar"), 4000);
        co_return;
    }
    avisos.esperando(true);
    // Held across the awaits below, so the file is written by the same service that showed the
    // dialog.
    const auto escritorio = ServicioEscritorio::actual();
    try {
        xlsx::Libro libro;
        xlsx::Hoja *hoja = opciones.nombreHoja.isEmpty() ? nullptr : &libro.agregarHoja(opciones.nombreHoja);
        co_await construir(libro, hoja);
        const QByteArray bytes = libro.codificar();
        // An empty encoding becomes a failure; with the default text the bar reads "Error al
        // exportar: Exception: Error al generar el archivo".
        if (bytes.isEmpty())
            throw servidor::Falla::mensaje(opciones.textoFallaCodificacion);

        QStringList extensiones;
        extensiones << QStringLiteral("xlsx");
        auto ruta = co_await escritorio->elegirArchivoGuardar(pantalla, opciones.titulo, opciones.nombrePropuesto,
                                                              extensiones);
        if (!ruta) {
            if (pantalla) {
                if (opciones.cancelarComoError)
                    avisos.error(textoCancelada());
                else
                    avisos.aviso(textoCancelada(), 4000);
            }
        } else {
            // Case-sensitive: "informe.XLSX" becomes "informe.XLSX.xlsx".
            if (opciones.completarExtension && !ruta->endsWith(QLatin1String(".xlsx")))
                ruta->append(QLatin1String(".xlsx"));
            escritorio->escribirArchivo(*ruta, bytes);
            if (pantalla) {
                const QString texto = QStringLiteral("Excel guardado en: ") + *ruta;
                if (opciones.ofrecerCarpeta) {
                    const QString carpeta = QFileInfo(*ruta).absolutePath();
                    // The action captures the service and the folder by value, so it still works
                    // after this coroutine has ended.
                    avisos.exitoConAccion(texto, QStringLiteral("Abrir carpeta"),
                                          [escritorio, carpeta] { escritorio->abrirCarpeta(carpeta); });
                } else {
                    avisos.exito(texto, 3000);
                }
            }
        }
    } catch (const std::exception &e) {
        if (pantalla)
            avisos.error(QStringLiteral("Error al exportar: ") + servidor::textoDe(e));
    }
    if (pantalla)
        avisos.esperando(false);
}

}  // namespace excel
