// What assistive technology reaches in every dialog of the cash box, opened
// with sample figures: every control named and in the tree, every figure read
// with its label, and every check box doing through its accessibility action
// exactly what a click does.
#include "ArbolDialogos.h"

#include "caja/AperturaDeCajaDialog.h"
#include "caja/DialogoPeriodoIndependiente.h"
#include "caja/DialogosCaja.h"
#include "caja/DialogosEntregas.h"
#include "registros/Ahorro.h"

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

// Builds one draw with its hour on the dot and minutes at zero, so the three draws offered to the
// period dialog read as 11:00, 15:00 and 21:00.
HorarioSorteo sorteo(qint64 id, const char *nombre, int hora) {
    HorarioSorteo s;
    s.id = id;
    s.nombre = QString::fromLatin1(nombre);
    s.hora = QTime(hora, 0);
    return s;
}

// Each entry pairs a name with a factory that creates one dialog under the parent it is given. The
// suite calls the factory, so each test gets its own fresh dialog built from the same sample
// figures.
std::vector<DialogoDeMuestra> dialogos() {
    return {
        {"Apertura", [](QWidget *p) { return new AperturaDeCajaDialog([](double) {}, p); }},
        {"PeriodoIndependiente",
         [](QWidget *p) {
             const QList<HorarioSorteo> sorteos{sorteo(1, "Mañana", 11), sorteo(2, "Tarde", 15), sorteo(3, "Noche", 21)};
             return new caja::DialogoPeriodoIndependiente(500, QStringLiteral("luis"), sorteos, QDate(2026, 12, 14), p);
         }},
        {"Deposito",
         [](QWidget *p) {
             // The deposit opens with an amount, a concept and the flag set, and the withdrawal
             // below opens blank with the flag clear, so both starting states of the movement
             // dialog are covered.
             return new caja::DialogoMovimiento(caja::TipoMovimientoCaja::deposito, QStringLiteral("50"),
                                                QStringLiteral("Cambio"), true, p);
         }},
        {"Retiro",
         [](QWidget *p) {
             return new caja::DialogoMovimiento(caja::TipoMovimientoCaja::retiro, QString(), QString(), false, p);
         }},
        {"Cierre",
         [](QWidget *p) {
             // Every figure is nonzero and different, so a label bound to the wrong figure shows a
             // wrong amount.
             caja::DatosCaja d;
             d.totalVendido = 1000;
             d.totalPremiosPagados = 300;
             d.retirosCaja = 100;
             d.depositosCaja = 50;
             d.saldoActual = 2150.5;
             return new caja::DialogoCierre(d, p);
         }},
        {"ResultadoCierre",
         [](QWidget *p) {
             caja::ResultadoCierre r;
             // A negative difference together with a confirmed saving and its amount gives the
             // result dialog its fullest layout to check.
             r.diferencia = -25.5;
             r.idCierre = QStringLiteral("77");
             r.ahorro = ahorro::EstadoAhorro::Confirmado;
             r.montoAhorro = 40;
             return new caja::DialogoResultadoCierre(r, p);
         }},
        {"Prestamo", [](QWidget *p) { return new caja::DialogoPrestamo(QStringLiteral("luis"), p); }},
        {"RegistrarEntrega",
         [](QWidget *p) {
             // "entregado" arrives as text while the other amounts are numbers, so the dialog is
             // built from a reply with mixed value types.
             return new caja::DialogoRegistrarEntrega(
                 json(R"({"sorteo_nombre": "Tarde", "sorteo_hora": "15:00", "fecha": "2026-12-14",
                          "debe_entregar": 500, "entregado": "300", "deuda_acumulada": 120})"),
                 p);
         }},
        {"PendienteNuevo",
         [](QWidget *p) {
             // Pending 0 here and pending 500 in the next entry are the two rows that
             // tipoInicialPendiente sorts as Pendiente and Abono, so both opening modes of the
             // dialog are reached.
             return new caja::DialogoPendiente(json(R"({"id": 41, "pendiente": 0, "caja_acumulada": 1000})"), p);
         }},
        {"PendienteAbono",
         [](QWidget *p) {
             return new caja::DialogoPendiente(
                 json(R"({"id": 41, "pendiente": 500, "total_abonos": 200, "caja_acumulada": 1000})"), p);
         }},
        {"DepositoPremio",
         [](QWidget *p) {
             return new caja::DialogoDepositoPremio(
                 json(R"({"id": 41, "sorteo_nombre": "Tarde", "fecha": "2026-12-14", "total_premios": 800})"), p);
         }},
    };
}

}  // namespace

// gtest builds the list from dialogos() once, when the suite is registered, and runs the
// ArbolDialogos checks once per entry, with test names from nombreDeDialogo.
INSTANTIATE_TEST_SUITE_P(Caja, ArbolDialogos, ::testing::ValuesIn(dialogos()), nombreDeDialogo);
