// The deliveries table and cards: the form by width, the cells and totals
// worked out from the rows, what each role may press, and a row's write
// ending in the tab's two signals.

#include "Accesibilidad.h"
#include "ApoyoCaja.h"

#include "caja/DialogosEntregas.h"
#include "caja/TablaEntregas.h"
#include "platform/Reloj.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace apoyo;
using entregas::ContextoEntregas;
using entregas::FinCambio;

namespace {

// Three draws: two on Monday (today), one on Tuesday, then Monday again.
const std::string kFilas = R"([
  {"id": 501, "jornada": 1, "fecha": "2026-12-14", "sorteo_id": 1, "sorteo_nombre": "Mañana", "sorteo_hora": "11:00",
   "numero_ganador": 7, "total_vendido": 1000, "total_premios": 1200, "saldo": -200, "debe_entregar": -200,
   "entregado": 0, "falto": 0, "comision_cobrada": 70, "pendiente": 0, "total_abonos": 0, "total_ajustes": 100,
   "total_retiros": 100, "total_deposito_premio": 0, "deuda_acumulada": 0, "caja_acumulada": 800},
  {"id": 502, "jornada": 2, "fecha": "2026-12-14", "sorteo_id": 2, "sorteo_nombre": "Tarde", "sorteo_hora": null,
   "numero_ganador": null, "total_vendido": "500", "total_premios": 500, "saldo": 0, "debe_entregar": 500,
   "entregado": 300, "falto": 200, "comision_cobrada": 0, "pendiente": 500, "total_abonos": 200, "total_ajustes": 0,
   "total_retiros": 0, "total_deposito_premio": 0, "deuda_acumulada": 200, "caja_acumulada": 1100},
  {"id": 503, "jornada": 3, "fecha": "2026-12-15", "sorteo_id": 3, "sorteo_nombre": "Noche", "sorteo_hora": "21:00",
   "numero_ganador": "23", "total_vendido": 200, "total_premios": 0, "saldo": 200, "debe_entregar": 200,
   "entregado": 0, "falto": 200, "comision_cobrada": null, "pendiente": null, "total_abonos": null,
   "total_ajustes": 0, "total_retiros": 0, "total_deposito_premio": "150", "deuda_acumulada": 400,
   "caja_acumulada": -50},
  {"id": 504, "jornada": 4, "fecha": "2026-12-14", "sorteo_id": 1, "sorteo_nombre": "Mañana", "sorteo_hora": "11:00",
   "numero_ganador": null, "total_vendido": 0, "total_premios": 0, "saldo": 0, "debe_entregar": 0, "entregado": 0,
   "falto": 0, "total_deposito_premio": 0, "deuda_acumulada": 400, "caja_acumulada": -50}])";

// Drives caja::TablaEntregas through mostrar with the rows of kFilas and checks what it builds: a
// wide table from 600 pixels up and cards below that, the totals row or summary, and which buttons
// each role gets. The fixture fixes the clock to Monday 14 December 2026 at noon, so "today" means
// rows 501, 502 and 504, and shows the widget inside a Pantalla. The write cases first stub the
// server with responderJson. They then click a row button, drive the dialog it opens, and read the
// escrituraIniciada and escrituraTerminada spies together with the recorded request body.
class TablaEntregasPrueba : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        // The clock must be fixed before any mostrar call, because the weekday, HOY and light-blue
        // checks compare row dates against it; TearDown clears it again.
        reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
        pantalla = new Pantalla;
        auto *c = new QVBoxLayout(pantalla);
        tabla = new caja::TablaEntregas(pantalla);
        c->addWidget(tabla);
        mostrar(pantalla);
    }
    void TearDown() override {
        // Lets queued work such as deleting replaced content finish, so leftovers from one case
        // cannot reach the next; the clock is reset only afterwards.
        EXPECT_TRUE(esperarReposo());
        reloj::fijar({});
        ConNavegador::TearDown();
    }
    // Builds a fresh context on every call: each row of filas goes into entregas, commission is 10
    // percent, and the seller and user are 20 and 1, which the request bodies below echo. gestiona
    // decides whether action buttons appear, and ancho picks table or cards and the size band.
    ContextoEntregas contexto(int ancho, bool gestiona, const std::string &filas = kFilas) {
        ContextoEntregas c;
        for (const Json &f : json(filas))
            c.entregas.append(f);
        c.totales = json(R"({"porcentaje_comision": 10})");
        c.vendedorId = 20;
        c.usuarioId = 1;
        c.puedeGestionar = gestiona;
        c.vendedor = QStringLiteral("luis");
        c.anchoVentana = ancho;
        return c;
    }
    // Joins the cell item's text with the text of every label in its cell widget, so a widget cell
    // reads as one string, such as "L. 300.00Abonado: 200"; an empty cell gives an empty string.
    QString celda(int r, int c) const {
        auto *it = tabla->tabla()->item(r, c);
        QString t = it ? it->text() : QString();
        if (QWidget *w = tabla->tabla()->cellWidget(r, c))
            for (QLabel *l : w->findChildren<QLabel *>())
                t += l->text();
        return t;
    }
    // Only buttons visible within the table count, so those in replaced content still waiting to
    // be deleted are skipped; passing QAbstractButton gathers every kind.
    QStringList nombres(const char *clase) const {
        QStringList r;
        for (QAbstractButton *b : tabla->findChildren<QAbstractButton *>())
            if (b->inherits(clase) && b->isVisibleTo(tabla))
                r << b->accessibleName();
        return r;
    }
    // A part of the content shown now (a replaced one is hidden until it goes).
    bool visible(const char *nombre) const {
        for (QWidget *w : tabla->findChildren<QWidget *>(QString::fromLatin1(nombre)))
            if (w->isVisibleTo(tabla))
                return true;
        return false;
    }
    Pantalla *pantalla = nullptr;
    caja::TablaEntregas *tabla = nullptr;
};

TEST_F(TablaEntregasPrueba, FormByWidthAndTheEmptyPeriod) {
    // Widths 599 and 320 are below the cut-off and must give cards; 600 is the first width that
    // gives the table.
    const std::pair<int, bool> anchos[] = {{599, false}, {600, true}, {1280, true}, {320, false}};
    for (const auto &[ancho, esTabla] : anchos) {
        tabla->mostrar(contexto(ancho, true));
        // tabla() returns the table only in the wide form and is null while cards are shown.
        EXPECT_EQ(tabla->tabla() != nullptr, esTabla) << ancho;
        EXPECT_EQ(visible("tarjetasEntregas"), !esTabla) << ancho;
        EXPECT_EQ(visible("tablaEntregasAncha"), esTabla) << ancho;
    }
    for (int ancho : {599, 1280}) {
        // An empty row list must give the empty-period label in both forms, with no table and no
        // summary.
        tabla->mostrar(contexto(ancho, true, "[]"));
        ASSERT_TRUE(esperarReposo());  // the replaced content is gone
        auto *vacio = tabla->findChild<QLabel *>(QStringLiteral("sinEntregas"));
        ASSERT_TRUE(vacio);
        EXPECT_EQ(vacio->text(), QStringLiteral("No hay entregas registradas esta semana"));
        EXPECT_EQ(tabla->tabla(), nullptr);
        EXPECT_FALSE(visible("resumenTotal"));
        EXPECT_FALSE(visible("tablaEntregasAncha"));
    }
}

TEST_F(TablaEntregasPrueba, TableCellsRunningBalanceAndTotalsRow) {
    tabla->mostrar(contexto(1280, true));
    QTableWidget *t = tabla->tabla();
    ASSERT_TRUE(t);
    // Four data rows plus the totals row.
    ASSERT_EQ(t->rowCount(), 5);
    ASSERT_EQ(t->columnCount(), 13);
    QStringList titulos;
    for (int c = 0; c < 13; ++c)
        titulos << t->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, QStringList({"Jorn.", "Fecha", "Hora", "Num", "Venta", "Premio", "Saldo", "Acumulado",
                                    "Entregó", "Recibió", "Pend.", "Caja", "Acciones"}));
    // Money columns are right-aligned; only the horizontal alignment bits are compared.
    EXPECT_EQ(t->horizontalHeaderItem(4)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Weekday once per run of a date, again when the date comes back.
    EXPECT_EQ(celda(0, 1), QStringLiteral("LUNES"));
    // Row 1 has the same date as row 0, so its date cell is blank; row 3 comes back to 14 December
    // after Tuesday, so LUNES appears again.
    EXPECT_EQ(celda(1, 1), QString());
    EXPECT_EQ(celda(2, 1), QStringLiteral("MARTES"));
    EXPECT_EQ(celda(3, 1), QStringLiteral("LUNES"));
    // A null sorteo_hora or numero_ganador reads "--"; the winning number given as the string "23"
    // is shown as is.
    EXPECT_EQ(celda(1, 2), QStringLiteral("--"));
    EXPECT_EQ(celda(0, 3), QStringLiteral("7"));
    EXPECT_EQ(celda(1, 3), QStringLiteral("--"));
    EXPECT_EQ(celda(2, 3), QStringLiteral("23"));
    // First row falls; equal sales and prizes rise.
    EXPECT_EQ(celda(0, 7), QStringLiteral("▼ L. -200.00"));
    // Running total traced: row 0 sells 1000 against 1200 in prizes and reaches -200; row 1 sells
    // 500 against 500, so it stays at -200 with the rising arrow; row 2 adds 200 and reaches 0.
    EXPECT_EQ(celda(1, 7), QStringLiteral("▲ L. -200.00"));
    EXPECT_EQ(celda(2, 7), QStringLiteral("▲ L. 0.00"));
    // Caja shows the row's own caja_acumulada, which is -50 for row 2, and paints a negative
    // amount red.
    EXPECT_EQ(celda(2, 11), QStringLiteral("L. -50.00"));
    EXPECT_EQ(t->item(2, 11)->foreground().color(), QColor(0xE5, 0x39, 0x35));
    // Row 0 sold 1000, so its sales cell must not use the grey kept for zero sales.
    EXPECT_EQ(t->item(0, 4)->foreground().color() != QColor(0x9E, 0x9E, 0x9E), true);  // sales above 0
    EXPECT_EQ(t->item(3, 4)->foreground().color(), QColor(0x9E, 0x9E, 0x9E));           // no sales: grey
    // Today's rows on light blue, the others plain.
    EXPECT_EQ(t->item(0, 0)->background().color(), QColor(0xE3, 0xF2, 0xFD));
    // Row 2 is dated 15 December, the day after the fixed clock, so it has no brush.
    EXPECT_EQ(t->item(2, 0)->background().style(), Qt::NoBrush);

    EXPECT_EQ(celda(4, 0), QStringLiteral("TOTALES"));
    // Sales add to 1000 + "500" + 200 + 0 = 1700, so a numeric string counts as its number; prizes
    // add to 1200 + 500 = 1700.
    EXPECT_EQ(celda(4, 4), QStringLiteral("L. 1,700.00"));
    EXPECT_EQ(celda(4, 5), QStringLiteral("L. 1,700.00"));
    // The totals Acumulado is the final running total: -200 + 0 + 200 + 0 = 0.
    EXPECT_EQ(celda(4, 7), QStringLiteral("L. 0.00"));
    // Only row 502 delivered, 300 in all; row 503's string "150" in total_deposito_premio gives
    // the 150 under Recibió.
    EXPECT_EQ(celda(4, 8), QStringLiteral("L. 300.00"));
    EXPECT_EQ(celda(4, 9), QStringLiteral("L. 150.00"));
    EXPECT_EQ(celda(4, 10), QStringLiteral("L. 400.00"));  // the last row's debt, not a sum
    EXPECT_EQ(celda(4, 11), QStringLiteral("L. -50.00"));  // the last row's box
    EXPECT_EQ(celda(4, 12), QString());                    // adjustments cancel out: no chip
    // The totals row has its own pale yellow background, apart from today's light blue.
    EXPECT_EQ(t->item(4, 0)->background().color(), QColor(0xFF, 0xF8, 0xE1));

    // Without deposits the "Recibió" total reads "--".
    tabla->mostrar(contexto(1280, true, R"([{"fecha": "2026-12-16", "total_ajustes": 50}])"));
    EXPECT_EQ(celda(1, 9), QStringLiteral("--"));
    // With no retiros to offset them, the 50 in adjustments shows as the totals action chip.
    EXPECT_EQ(celda(1, 12), QStringLiteral("L. 50.00"));
}

TEST_F(TablaEntregasPrueba, CellsAndActionsByRole) {
    tabla->mostrar(contexto(1280, true));
    const QStringList gestor = nombres("QAbstractButton");
    // With management rights, every data row gets an add-adjustment button.
    EXPECT_EQ(gestor.count(QStringLiteral("Agregar depósito/retiro")), 4);
    EXPECT_EQ(gestor.count(QStringLiteral("Ver depósitos y retiros L.0")), 1);  // 100 in, 100 out
    // Rows 501, 503 and 504 have entregado 0 and get the register button; row 502 shows its 300 as
    // a button instead.
    EXPECT_EQ(gestor.count(QStringLiteral("Registrar entrega")), 3);
    EXPECT_TRUE(gestor.contains(QStringLiteral("Entregó L. 300.00")));
    // Row 502 owes 500 pending less 200 in abonos, so 300 is on its button; the other three rows
    // get the add button.
    EXPECT_EQ(gestor.count(QStringLiteral("Agregar pendiente")), 3);
    EXPECT_TRUE(gestor.contains(QStringLiteral("Pendiente L. 300.00, abonado 200")));
    // Row 503's 150 prize deposit becomes a button, and the other three rows offer a new deposit.
    EXPECT_EQ(gestor.count(QStringLiteral("Depósito para premio")), 3);
    EXPECT_TRUE(gestor.contains(QStringLiteral("Recibió L. 150.00")));
    // Row 0's comision_cobrada of 70 shows as a chip in its actions cell.
    EXPECT_EQ(celda(0, 12).contains(QStringLiteral("Com: L.70")), true);
    // Every control in the managed table must carry an accessible name; on failure the message
    // lists those without one.
    EXPECT_TRUE(sinNombreAccesible(tabla).isEmpty()) << sinNombreAccesible(tabla).join(QLatin1Char('\n')).toStdString();

    tabla->mostrar(contexto(1280, false));
    ASSERT_TRUE(esperarReposo());  // the replaced content is gone
    // Without management rights, no button of any kind may stay visible.
    EXPECT_TRUE(nombres("QAbstractButton").isEmpty()) << nombres("QAbstractButton").join(QLatin1Char(',')).toStdString();
    // A zero delivery reads "--", and one with an amount shows it as plain text.
    EXPECT_EQ(celda(0, 8), QStringLiteral("--"));
    EXPECT_EQ(celda(1, 8), QStringLiteral("L. 300.00"));
    // The pending cell joins the remaining 300 with a second label for the 200 paid, and celda
    // reads the two together.
    EXPECT_EQ(celda(1, 10), QStringLiteral("L. 300.00Abonado: 200"));
    EXPECT_EQ(celda(0, 10), QStringLiteral("--"));
    EXPECT_EQ(celda(2, 9), QStringLiteral("L. 150.00"));
    // Viewers still see the commission chip.
    EXPECT_TRUE(celda(0, 12).contains(QStringLiteral("Com: L.70")));
}

TEST_F(TablaEntregasPrueba, SizesFollowTheWindowBands) {
    // Each case gives the width, the row height and the header height. 600 and 768 share the
    // smallest band, and in every listed case the header is four pixels taller than the row.
    const std::tuple<int, int, int> casos[] = {{600, 32, 36}, {768, 32, 36}, {1200, 40, 44}, {1280, 48, 52}, {1500, 56, 60}};
    for (const auto &[ancho, fila, titulo] : casos) {
        tabla->mostrar(contexto(ancho, true));
        EXPECT_EQ(tabla->tabla()->verticalHeader()->defaultSectionSize(), fila) << ancho;
        EXPECT_EQ(tabla->tabla()->horizontalHeader()->maximumHeight(), titulo) << ancho;
        int total = 0;
        for (int c = 0; c < 13; ++c)
            total += tabla->tabla()->columnWidth(c);
        // Even at 600 wide, the columns must add up to at least 1000 pixels.
        EXPECT_GE(total, 1000) << ancho;
    }
    // A resize within one band keeps the table drawn; new figures or another band draw it again.
    tabla->mostrar(contexto(1250, true));
    // 1250 and 1400 are expected to fall in one band, so the same table object must survive; 1441
    // is expected in another band, so the table is rebuilt.
    QTableWidget *antes = tabla->tabla();
    tabla->mostrar(contexto(1400, true));
    EXPECT_EQ(tabla->tabla(), antes);
    tabla->mostrar(contexto(1441, true));
    EXPECT_NE(tabla->tabla(), antes);
    antes = tabla->tabla();
    auto otra = contexto(1441, true);
    // Raising row 0's entregado from 0 to 5 at the same width must still rebuild the table; the
    // total then reads 300 + 5 = 305.
    otra.entregas[0]["entregado"] = 5;
    tabla->mostrar(otra);
    EXPECT_NE(tabla->tabla(), antes);
    EXPECT_EQ(tabla->tabla()->item(4, 8)->text(), QStringLiteral("L. 305.00"));
}

TEST_F(TablaEntregasPrueba, CardsShowEveryWeekdayTodayAndTheSummary) {
    // 599 is the widest width that still gives cards.
    tabla->mostrar(contexto(599, true));
    ASSERT_TRUE(esperarReposo());
    // One card per data row; the totals go to the separate summary frame.
    const auto tarjetas = tabla->findChildren<QFrame *>(QStringLiteral("tarjetaEntrega"));
    ASSERT_EQ(tarjetas.size(), 4);
    const auto textos = [](QWidget *w) {
        QStringList r;
        for (QLabel *l : w->findChildren<QLabel *>())
            r << l->text();
        return r;
    };
    EXPECT_TRUE(textos(tarjetas[1]).contains(QStringLiteral("LUNES")));  // shown on every card
    // Only cards dated on the clock's day carry the HOY tag; card 2 falls on Tuesday.
    EXPECT_TRUE(textos(tarjetas[0]).contains(QStringLiteral("HOY")));
    EXPECT_FALSE(textos(tarjetas[2]).contains(QStringLiteral("HOY")));
    EXPECT_TRUE(textos(tarjetas[0]).contains(QStringLiteral("N° Ganador: 7")));
    // Card 1's null winning number gives no winner chip at all, and its date line shows the date
    // day first, with "--" for the missing hour.
    EXPECT_EQ(tarjetas[1]->findChild<QLabel *>(QStringLiteral("chipGanador")), nullptr);
    EXPECT_TRUE(textos(tarjetas[1]).contains(QStringLiteral("14/12/2026  •  --")));
    // Commission card in place of "Caja", and "Caja" then below the cells.
    EXPECT_EQ(cifra(tarjetas[0], QStringLiteral("Comisión"))->text(), QStringLiteral("L. 70.00"));
    EXPECT_EQ(cifra(tarjetas[0], QStringLiteral("Caja"))->text(), QStringLiteral("L. 800.00"));
    // Card 1's comision_cobrada is 0, so it has no Comisión figure; its Acumulado is the running
    // total, -200, unchanged from card 0.
    EXPECT_EQ(cifra(tarjetas[1], QStringLiteral("Comisión")), nullptr);
    EXPECT_EQ(cifra(tarjetas[1], QStringLiteral("Acumulado"))->text(), QStringLiteral("L. -200.00"));

    auto *resumen = tabla->findChild<QFrame *>(QStringLiteral("resumenTotal"));
    ASSERT_TRUE(resumen);
    // Tile values from kFilas: sold and prizes are both 1700, delivered is 300, faltó is 0 + 200 +
    // 200 + 0 = 400 and received is 150. Deuda Final 400 and Caja Final -50 match the last row.
    const std::pair<const char *, const char *> tiles[] = {
        {"Total Vendido", "L. 1,700.00"}, {"Total Premios", "L. 1,700.00"}, {"Total Entregado", "L. 300.00"},
        {"Total Faltó", "L. 400.00"},     {"Acumulado Final", "L. 0.00"},    {"Total Recibió", "L. 150.00"},
        {"Deuda Final", "L. 400.00"},     {"Caja Final", "L. -50.00"}};
    for (const auto &[etiqueta, valor] : tiles) {
        auto *l = cifra(resumen, QString::fromUtf8(etiqueta));
        ASSERT_TRUE(l) << etiqueta;
        EXPECT_EQ(l->text(), QString::fromUtf8(valor)) << etiqueta;
    }
    // The 100 in adjustments and the 100 in retiros cancel out, so there is no Total Acciones
    // tile.
    EXPECT_EQ(cifra(resumen, QStringLiteral("Total Acciones")), nullptr);
    // Cards have their own push buttons, one per row, whose caption capitalises Depósito and
    // Retiro.
    EXPECT_EQ(nombres("QPushButton").count(QStringLiteral("Agregar Depósito/Retiro")), 4);
    EXPECT_TRUE(sinNombreAccesible(tabla).isEmpty()) << sinNombreAccesible(tabla).join(QLatin1Char('\n')).toStdString();

    // One viewer row with 50 in adjustments: the summary shows 0.00 received where the table
    // showed "--", and the Total Acciones tile now appears.
    tabla->mostrar(contexto(599, false, R"([{"fecha": "2026-12-16", "total_ajustes": 50}])"));
    ASSERT_TRUE(esperarReposo());  // the replaced content is gone
    resumen = tabla->findChild<QFrame *>(QStringLiteral("resumenTotal"));
    EXPECT_EQ(cifra(resumen, QStringLiteral("Total Recibió"))->text(), QStringLiteral("L. 0.00"));
    EXPECT_EQ(cifra(resumen, QStringLiteral("Total Acciones"))->text(), QStringLiteral("L. 50.00"));
    EXPECT_TRUE(nombres("QAbstractButton").isEmpty());
}

TEST_F(TablaEntregasPrueba, APendingEntryRunsBetweenTheTabsTwoSignals) {
    // The stub answers success for the pending endpoint, so the write should ask for a reload.
    responderJson("registrar_pendiente_independiente.php", R"({"success": true})");
    tabla->mostrar(contexto(1280, true));
    // The spies are attached after mostrar, so they count only signals from the clicked write.
    QSignalSpy inicio(tabla, &caja::TablaEntregas::escrituraIniciada);
    QSignalSpy fin(tabla, &caja::TablaEntregas::escrituraTerminada);
    // This is row 502's pending button; its name carries the 300 still owed.
    porNombre<QAbstractButton>(tabla, QStringLiteral("Pendiente L. 300.00, abonado 200"))->click();
    QPointer<caja::DialogoPendiente> d = qobject_cast<caja::DialogoPendiente *>(esperarDialogo(QStringLiteral("dialogoPendiente")));
    ASSERT_TRUE(d);
    // botonPegar fills in the amount; the request body below shows it as 300, the remaining
    // pending.
    d->botonPegar()->click();
    d->botonRegistrar()->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    // One write gives exactly one start and one end, and the end carries a FinCambio payload.
    ASSERT_EQ(fin.size(), 1);
    EXPECT_EQ(inicio.size(), 1);
    const auto f = fin.at(0).at(0).value<FinCambio>();
    EXPECT_TRUE(f.recargar);
    EXPECT_EQ(f.mensaje, QStringLiteral("Abono de L. 300.00 registrado"));
    // The body ties the payment to entry 502 and seller 20 from the context, with type ABONO and
    // an empty description.
    EXPECT_EQ(peticionesA("registrar_pendiente_independiente.php").at(0).cuerpo,
              R"({"entrega_id":502,"vendedor_id":20,"monto":300.0,"tipo":"ABONO","descripcion":""})");

    // A cancelled dialog starts nothing.
    porNombre<QAbstractButton>(tabla, QStringLiteral("Pendiente L. 300.00, abonado 200"))->click();
    QPointer<caja::DialogoPendiente> otro = qobject_cast<caja::DialogoPendiente *>(esperarDialogo(QStringLiteral("dialogoPendiente")));
    ASSERT_TRUE(otro);
    otro->reject();
    ASSERT_TRUE(esperarFinDialogo(otro));
    // Rejecting the dialog must emit no start, so the count stays at 1 from the first write.
    EXPECT_EQ(inicio.size(), 1);
}

TEST_F(TablaEntregasPrueba, PrizeDepositAndThePerDrawDialogsReloadOnlyWhenTheyChangedSomething) {
    tabla->mostrar(contexto(1280, true));
    QSignalSpy inicio(tabla, &caja::TablaEntregas::escrituraIniciada);
    QSignalSpy fin(tabla, &caja::TablaEntregas::escrituraTerminada);

    // A reply with success false must still end the write, but without a reload.
    responderJson("insertar_ajuste_retiro_independiente.php", R"({"success": false})");
    porNombre<QAbstractButton>(tabla, QStringLiteral("Depósito para premio"))->click();
    QPointer<caja::DialogoDepositoPremio> d =
        qobject_cast<caja::DialogoDepositoPremio *>(esperarDialogo(QStringLiteral("dialogoDepositoPremio")));
    ASSERT_TRUE(d);
    d->campoMonto()->setText(QStringLiteral("250"));
    // A description of only spaces goes out as the default "Depósito para premio", as the body
    // check below shows.
    d->campoDescripcion()->setText(QStringLiteral("  "));
    d->botonRegistrar()->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    ASSERT_EQ(fin.size(), 1);
    auto f = fin.at(0).at(0).value<FinCambio>();
    EXPECT_FALSE(f.recargar);
    EXPECT_EQ(f.mensaje, QStringLiteral("Error al registrar"));
    EXPECT_EQ(f.tono, FinCambio::Info);  // the ordinary bar
    // Rows 501 and 504 both hold sorteo 1 on 2026-12-14, and those are the values sent.
    const auto ps = peticionesA("insertar_ajuste_retiro_independiente.php");
    ASSERT_EQ(ps.size(), 1u);
    const Json cuerpo = json(ps[0].cuerpo);
    EXPECT_EQ(cuerpo["vendedor_id"], 20);
    EXPECT_EQ(cuerpo["sorteo_id"], 1);
    EXPECT_EQ(cuerpo["fecha"], "2026-12-14");
    EXPECT_EQ(cuerpo["tipo"], "DEPOSITO_PREMIO");
    EXPECT_EQ(cuerpo["monto"], 250.0);
    EXPECT_EQ(cuerpo["descripcion"], "Depósito para premio");

    responderJson("insertar_ajuste_retiro_independiente.php", R"({"success": true})");
    porNombre<QAbstractButton>(tabla, QStringLiteral("Depósito para premio"))->click();
    d = qobject_cast<caja::DialogoDepositoPremio *>(esperarDialogo(QStringLiteral("dialogoDepositoPremio")));
    ASSERT_TRUE(d);
    // In the message, 1234.5 comes back with a thousands separator and two decimals.
    d->campoMonto()->setText(QStringLiteral("1234.5"));
    d->botonRegistrar()->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    ASSERT_EQ(fin.size(), 2);
    f = fin.at(1).at(0).value<FinCambio>();
    EXPECT_TRUE(f.recargar);
    EXPECT_EQ(f.mensaje, QStringLiteral("Depósito de L. 1,234.50 registrado"));
    // A successful deposit ends with a teal bar, while a delivery uses indigo.
    EXPECT_EQ(f.fondo, QColor(0x00, 0x89, 0x7B));
    EXPECT_EQ(inicio.size(), 2);

    // The per-draw list closed without a change reloads nothing; a dialog that answers true reloads.
    responderJson("listar_ajustes_retiros_independiente.php", R"({"success": true, "data": []})");
    // Row 503's received button opens the per-draw list, and the stub returns an empty list for
    // it.
    porNombre<QAbstractButton>(tabla, QStringLiteral("Recibió L. 150.00"))->click();
    QPointer<QDialog> lista = esperarDialogo(QStringLiteral("dialogoVerAjustesRetiros"));
    ASSERT_TRUE(lista);
    ASSERT_TRUE(esperarReposo());  // its list has been read
    lista->reject();
    ASSERT_TRUE(esperarFinDialogo(lista));
    // Rejecting the list starts no write.
    EXPECT_EQ(inicio.size(), 2);
    porNombre<QAbstractButton>(tabla, QStringLiteral("Agregar depósito/retiro"))->click();
    QPointer<QDialog> ajuste = esperarDialogo(QStringLiteral("dialogoAjusteRetiro"));
    ASSERT_TRUE(ajuste);
    ASSERT_TRUE(esperarReposo());  // whatever it reads on showing has been read
    // Accepting the adjustment dialog counts as a change: one start, and one end that asks for a
    // reload and has no message of its own.
    ajuste->accept();
    ASSERT_TRUE(esperarFinDialogo(ajuste));
    ASSERT_EQ(fin.size(), 3);
    EXPECT_EQ(inicio.size(), 3);
    f = fin.at(2).at(0).value<FinCambio>();
    EXPECT_TRUE(f.recargar);
    EXPECT_TRUE(f.mensaje.isEmpty());
}

TEST_F(TablaEntregasPrueba, RowDeliverySendsTheTypedAmountWithTheRoundedCommission) {
    responderJson("registrar_entrega_diaria.php", R"({"success": true})");
    // cobraComision makes the delivery send a commission; 7 percent of row 503's 1100 exercises
    // the rounding.
    auto c = contexto(1280, true);
    c.cobraComision = true;
    c.totales = json(R"({"porcentaje_comision": 7})");
    c.entregas[2]["total_vendido"] = 1100;  // 7 % is 77.00000000000001 unrounded
    tabla->mostrar(c);
    QSignalSpy inicio(tabla, &caja::TablaEntregas::escrituraIniciada);
    QSignalSpy fin(tabla, &caja::TablaEntregas::escrituraTerminada);
    // Collects only the visible register buttons; mas[1] is taken as row 503, the middle one of
    // rows 501, 503 and 504.
    const auto botones = tabla->findChildren<QAbstractButton *>();
    QList<QAbstractButton *> mas;
    for (QAbstractButton *b : botones)
        if (b->accessibleName() == QStringLiteral("Registrar entrega") && b->isVisibleTo(tabla))
            mas << b;
    ASSERT_EQ(mas.size(), 3);
    mas[1]->click();  // the third row: nothing delivered yet
    QPointer<caja::DialogoRegistrarEntrega> d =
        qobject_cast<caja::DialogoRegistrarEntrega *>(esperarDialogo(QStringLiteral("dialogoRegistrarEntrega")));
    ASSERT_TRUE(d);
    // A row with nothing delivered opens the dialog with an empty amount.
    EXPECT_EQ(d->campoMonto()->text(), QString());
    // keyClicks types the amount key by key, as a user would, so the field's own input handling
    // runs.
    QTest::keyClicks(d->campoMonto(), QStringLiteral("150.5"));
    d->botonRegistrar()->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    ASSERT_EQ(fin.size(), 1);
    EXPECT_EQ(inicio.size(), 1);
    const auto f = fin.at(0).at(0).value<FinCambio>();
    EXPECT_TRUE(f.recargar);
    // The message gives the amount, then row 503's draw name and date.
    EXPECT_EQ(f.mensaje, QStringLiteral("Entrega de L. 150.50 registrada · Noche 2026-12-15"));
    EXPECT_EQ(f.fondo, QColor(0x39, 0x49, 0xAB));
    // The body carries entregado as the typed 150.5, abono 0, null manual sales and prize, the
    // commission rounded to 77.0, and registrado_por as user 1.
    EXPECT_EQ(peticionesA("registrar_entrega_diaria.php").at(0).cuerpo,
              R"({"vendedor_id":20,"sorteo_id":3,"fecha":"2026-12-15","entregado":150.5,"abono":0,"venta_manual":null,)"
              R"("premio_manual":null,"comision_cobrada":77.0,"observaciones":"","registrado_por":1})");

    // With the switch off the commission goes as 0, also for a row that shows one.
    c.cobraComision = false;
    tabla->mostrar(c);
    // Row 502's delivered button reopens the delivery with its 300 filled in as 300.00.
    porNombre<QAbstractButton>(tabla, QStringLiteral("Entregó L. 300.00"))->click();
    d = qobject_cast<caja::DialogoRegistrarEntrega *>(esperarDialogo(QStringLiteral("dialogoRegistrarEntrega")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->campoMonto()->text(), QStringLiteral("300.00"));
    // The failure stub is set before register is clicked, so this second request fails.
    responderJson("registrar_entrega_diaria.php", R"({"success": false})");
    d->botonRegistrar()->click();
    ASSERT_TRUE(esperarFinDialogo(d));
    ASSERT_EQ(fin.size(), 2);
    const auto g = fin.at(1).at(0).value<FinCambio>();
    EXPECT_FALSE(g.recargar);
    EXPECT_EQ(g.mensaje, QStringLiteral("Error al registrar"));
    // A failed delivery ends with the Error tone, while the failed prize deposit ended with Info.
    EXPECT_EQ(g.tono, FinCambio::Error);
    // The second recorded request must carry a zero commission.
    EXPECT_NE(peticionesA("registrar_entrega_diaria.php").at(1).cuerpo.find(R"("comision_cobrada":0.0)"), std::string::npos);
}


}  // namespace
