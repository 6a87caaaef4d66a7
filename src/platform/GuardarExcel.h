#pragma once
// The save flow of the program's spreadsheet exports: check that there is
// something to export, build and encode the workbook while the screen waits,
// ask for a file in the save dialog, write it and offer to open its folder.
// Exports that differ in a step say so through their options.

#include "platform/LibroXlsx.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace excel {

// What the flow shows on its screen.
struct Avisos {
    std::function<void(bool)> esperando;                 // the screen's waiting flag
    std::function<void(const QString &, int ms)> aviso;  // a plain message bar
    std::function<void(const QString &)> error;          // the red message bar
    std::function<void(const QString &, int ms)> exito;  // the green message bar, timed
    // The green bar with one action that stays until closed or used.
    std::function<void(const QString &, const QString &accion, std::function<void()>)> exitoConAccion;
};

struct Opciones {
    QString titulo;           // of the save dialog
    QString nombrePropuesto;  // already cleaned (nombreArchivoSinBlancos)
    QString nombreHoja;       // the first sheet, handed to the builder; empty adds none
    std::function<bool()> hayDatos;  // none: no check
    QString textoFallaCodificacion = QStringLiteral("Error al generar el archivo");
    bool cancelarComoError = false;   // "Exportación cancelada" in red instead of a plain bar
    bool completarExtension = false;  // append ".xlsx" to a path without it (exact case)
    bool ofrecerCarpeta = true;       // "Abrir carpeta" on the success bar, else a 3 s bar
};

// Fills the workbook; may await requests. The sheet named in the options
// comes first, already added (nullptr when none was asked for).
using Constructor = std::function<QCoro::Task<void>(xlsx::Libro &, xlsx::Hoja *)>;

// Runs the flow. Messages and the waiting flag are touched only while
// `pantalla` lives.
QCoro::Task<void> guardarExcel(QPointer<QWidget> pantalla, Avisos avisos, Opciones opciones, Constructor construir);

}  // namespace excel
