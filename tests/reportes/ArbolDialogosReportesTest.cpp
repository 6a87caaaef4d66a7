// What assistive technology reaches in every dialog of the reports, opened
// with sample data: every control named and in the tree, every figure read
// with its label, and every switch doing through its accessibility action
// exactly what a click does.
#include "ArbolDialogos.h"

#include "reportes/AccionSaldoCierre.h"
#include "reportes/DialogoHistorialAcciones.h"

#include <functional>

using namespace apoyo;
using namespace reportes;

namespace {

DialogoAccionSaldo::Opciones accion(bool elegible) {
    DialogoAccionSaldo::Opciones op;
    op.tipoElegible = elegible;
    op.tipo = elegible ? kDeposito : kRetiro;
    op.titulo = QStringLiteral("Registrar Acción");
    op.nombre = QStringLiteral("Rosa");
    op.pistaDeposito = QStringLiteral("Motivo del depósito");
    op.pistaRetiro = QStringLiteral("Motivo del retiro");
    return op;
}

std::vector<DialogoDeMuestra> dialogos() {
    return {
        {"AccionConTipo", [](QWidget *p) { return new DialogoAccionSaldo(accion(true), p); }},
        {"AccionFija", [](QWidget *p) { return new DialogoAccionSaldo(accion(false), p); }},
        {"HistorialAcciones",
         [](QWidget *p) {
             const DialogoHistorialAcciones::Formato formato = [](const servidor::Json &v) {
                 return QStringLiteral("L. ") + QString::fromStdString(v.dump());
             };
             return new DialogoHistorialAcciones(1, 12, QStringLiteral("Rosa"), formato, p);
         },
         [](QDialog *d) { return !static_cast<DialogoHistorialAcciones *>(d)->cargando(); },
         {{"acciones_resumen_coordinador_crud.php", "acciones_resumen_coordinador_crud.php.accion=listar.json"}}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Reportes, ArbolDialogos, ::testing::ValuesIn(dialogos()), nombreDeDialogo);
