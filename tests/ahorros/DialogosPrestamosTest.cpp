// The payment, restructure, history and payment-edit dialogs of the loan
// reports, driven through the cards as a user would.
#include "ApoyoPrestamos.h"
#include "Accesibilidad.h"
#include "reportes/ApoyoReportes.h"

#include "ahorros/ReportesPrestamosDialogos.h"
#include "registros/Montos.h"
#include "widgets/ConfirmacionDialog.h"

#include <QCalendarWidget>
#include <QLabel>

using namespace apoyo;
using namespace prestamos;

class DialogosPrestamos : public ConPrestamos {
protected:
    // Clicks the pay button of the card at index tarjeta (the first by default) and returns
    // whatever esperarDialogo finds under the name dialogoAbono, so callers assert it is non-null
    // before touching it.
    QDialog *abrirAbono(int tarjeta = 0) {
        base()->tarjetas().at(tarjeta)->botonAbonar()->click();
        return esperarDialogo(QStringLiteral("dialogoAbono"));
    }
    // Same pattern for the history button. Loading the history goes through a request, so a reply
    // must be set up before calling this, as each test does.
    QDialog *abrirHistorial(int tarjeta = 0) {
        base()->tarjetas().at(tarjeta)->botonHistorial()->click();
        return esperarDialogo(QStringLiteral("dialogoHistorial"));
    }
    // Empties the line edit first, then types key by key rather than setting the text, so the
    // field's input filtering applies to every character. AmountFieldsDropWhatTheyCannotHold
    // depends on this.
    void teclear(QDialog *d, const QString &campo, const QString &texto) {
        auto *e = en<QLineEdit>(d, campo);
        e->clear();
        QTest::keyClicks(e, texto);
    }
    // Polls until no dialog of that name is found under nav, or the one found is hidden, so it
    // accepts both a deleted dialog and a merely hidden one. It returns false if the dialog is
    // still showing when qWaitFor times out.
    bool cerrado(const QString &nombre) const {
        return QTest::qWaitFor([&] {
            auto *d = nav->findChild<QDialog *>(nombre);
            return !d || !d->isVisible();
        });
    }
    // The picker a date field opens: its first and last day.
    std::pair<QDate, QDate> limitesDelSelector(QDialog *d, const QString &campo) {
        // A click on the field opens a calendar popup. It is looked up as a child of the dialog
        // and waited on until visible.
        auto *f = en<CampoFecha>(d, campo);
        QTest::mouseClick(f, Qt::LeftButton);
        QCalendarWidget *c = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            c = d->findChild<QCalendarWidget *>();
            return c && c->isVisible();
        }));
        // If the calendar never showed, the EXPECT above has already failed. A pair of null dates
        // is returned so that the caller's comparison fails instead of dereferencing null.
        if (!c)
            return {};
        // The bounds are read before the popup is closed, and the popup is closed through its own
        // window so the dialog is left as it was before the click.
        const std::pair<QDate, QDate> r{c->minimumDate(), c->maximumDate()};
        c->window()->close();
        return r;
    }
};

// Each case opens a fresh report, types the amount and remark and presses Registrar Abono. A
// refused case must show its message, keep the dialog open and send nothing. An accepted case must
// close the dialog and send the trimmed remark.
TEST_F(DialogosPrestamos, PaymentChecks) {
    struct Caso {
        bool independiente;
        const char *monto;
        const char *observaciones;
        const char *refusal;        // empty: sent
        // The independent dialog sends "Abono manual" when the remark is blank, while the
        // coordinated one sends an empty string.
        const char *obsEnviadas;
    };
    // Only the independent cases check the balance. 500.01 is refused and 500 passes there, while
    // the coordinated 750.5 goes through unchecked.
    const Caso casos[] = {
        {false, "", "", "Ingresa un monto válido", ""},
        {false, "0", "", "Ingresa un monto válido", ""},
        {false, "0.00", "", "Ingresa un monto válido", ""},
        {false, "500", "", nullptr, ""},
        {false, "750.5", "  hola  ", nullptr, "hola"},  // above the balance: sent as it is
        {true, "0", "", "Ingresa un monto válido", ""},
        {true, "500.01", "", "El monto no puede ser mayor al saldo pendiente", ""},
        {true, "500", "", nullptr, "Abono manual"},
        {true, "20", " en caja ", nullptr, "en caja"},
    };
    for (const Caso &c : casos) {
        // The trace label, e.g. "500.01 independent", names the failing case.
        SCOPED_TRACE(std::string(c.monto) + (c.independiente ? " independent" : ""));
        if (c.independiente)
            abrirIndependientes();
        else
            abrirCoordinados();
        // Coordinated payments share prestamos_crud.php with the list loads, so further down they
        // are told apart by the body's accion.
        const std::string script = c.independiente ? "abonar_prestamo_independiente.php" : "prestamos_crud.php";
        // A reply is set up only for the cases that are expected to reach the server.
        if (!c.refusal)
            encolarJson(script, R"({"success": true, "message": "Abono aplicado"})");
        QDialog *d = abrirAbono();
        ASSERT_NE(d, nullptr);
        // Every control must have an accessible name. On failure the ones without a name are
        // printed.
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
        teclear(d, QStringLiteral("Monto del Abono *"), QString::fromUtf8(c.monto));
        en<QPlainTextEdit>(d, QStringLiteral("Observaciones"))->setPlainText(QString::fromUtf8(c.observaciones));
        en<QPushButton>(d, QStringLiteral("Registrar Abono"))->click();
        if (c.refusal) {
            EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.refusal)));
            EXPECT_TRUE(d->isVisible());
            ASSERT_TRUE(esperarReposo());
            // For independents, any request to the script counts as a send. For coordinated loans
            // only abonar bodies count, because the list loads hit the same script.
            EXPECT_TRUE(c.independiente ? peticionesA(script).empty() : cuerpos("abonar").empty());
            // The dialog must be gone before the screen is closed, so the next case does not find
            // a leftover dialogoAbono.
            d->reject();
            ASSERT_TRUE(cerrado(QStringLiteral("dialogoAbono")));
            cerrarPantalla();
            continue;
        }
        ASSERT_TRUE(cerrado(QStringLiteral("dialogoAbono")));
        EXPECT_TRUE(esperarBarra(QStringLiteral("Abono aplicado")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peticionesA(script).empty(); }));
        Json cuerpo;
        // Keeps the last matching body: the last request to the independent script, or the last
        // coordinated body whose accion is abonar.
        for (const auto &p : peticionesA(script))
            if (!c.independiente ? json(p.cuerpo).value("accion", "") == "abonar" : true)
                cuerpo = json(p.cuerpo);
        // The expected figure is read from the same text by montos::leerMonto, so "750.5" must
        // arrive as the double 750.5.
        EXPECT_EQ(cuerpo["monto_abono"].get<double>(), montos::leerMonto(QString::fromUtf8(c.monto)).value());
        EXPECT_EQ(cuerpo["observaciones"], c.obsEnviadas);
        // The unchanged date field sends today, which it shows as 14/12/2026, in yyyy-MM-dd form.
        EXPECT_EQ(cuerpo["fecha_pago"], "2026-12-14");
        // 1 and 11 are the ids of the first card in the coordinated and independent lists.
        EXPECT_EQ(cuerpo["prestamo_id"], c.independiente ? 11 : 1);
        // The list reloads with the server's figures.
        if (c.independiente) {
            // The first list request came from opening the screen. A second one shows the screen
            // reloaded after the payment.
            EXPECT_TRUE(QTest::qWaitFor([&] { return peticionesA("listar_prestamos_independientes.php").size() == 2; }));
        } else {
            EXPECT_TRUE(esperarListas(2));
        }
        cerrarPantalla();
    }
}

// The amount field accepts digits and a single point with at most two decimals. Other keystrokes
// are dropped as they are typed.
TEST_F(DialogosPrestamos, AmountFieldsDropWhatTheyCannotHold) {
    abrirCoordinados();
    QDialog *d = abrirAbono();
    ASSERT_NE(d, nullptr);
    teclear(d, QStringLiteral("Monto del Abono *"), QStringLiteral("12.345"));
    // The third decimal of "12.345" is refused, which leaves "12.34".
    EXPECT_EQ(en<QLineEdit>(d, QStringLiteral("Monto del Abono *"))->text(), "12.34");
    teclear(d, QStringLiteral("Monto del Abono *"), QStringLiteral("a1.5.2"));
    // "a1.5.2": the letter and the second point are refused, so the digits join up as "1.52".
    EXPECT_EQ(en<QLineEdit>(d, QStringLiteral("Monto del Abono *"))->text(), "1.52");
    // The payment date: from 1 January 2020 to today.
    EXPECT_EQ(limitesDelSelector(d, QStringLiteral("Fecha del Abono *")),
              std::make_pair(QDate(2020, 1, 1), QDate(2026, 12, 14)));
    // The date field starts on today, shown as dd/MM/yyyy.
    EXPECT_EQ(en<QLineEdit>(d, QStringLiteral("Fecha del Abono *"))->text(), "14/12/2026");
    d->reject();
}

// The body always holds accion and prestamo_id. Every other field is sent only if it is non-empty
// after editing, and a field left untouched sends the figure the dialog was prefilled with.
TEST_F(DialogosPrestamos, RestructureSendsOnlyTheFiguresGiven) {
    struct Caso {
        const char *nombre;
        std::function<void(QDialog *)> editar;
        std::string cuerpo;
    };
    const Caso casos[] = {
        {"untouched",
         [](QDialog *) {},
         R"({"accion":"restructurar","prestamo_id":1,"monto_total":1000.0,"monto_cuota_semanal":100.0,"total_semanas":10,"saldo_pendiente":500.0,"monto_pagado":500.0,"semanas_pagadas":5,"observaciones":"Compra de carreta"})"},
        {"every field cleared",
         [this](QDialog *d) {
             // Clears every line edit of the dialog, whatever its name.
             for (auto *e : d->findChildren<QLineEdit *>())
                 e->clear();
             // A remark made only of blanks counts as none, so observaciones is left out.
             en<QPlainTextEdit>(d, QStringLiteral("Concepto / Observaciones"))->setPlainText("   ");
         },
         R"({"accion":"restructurar","prestamo_id":1})"},
        {"some fields",
         [this](QDialog *d) {
             for (auto *e : d->findChildren<QLineEdit *>())
                 e->clear();
             // The x is refused, so 12 is sent as an integer.
             teclear(d, QStringLiteral("Total de Semanas"), QStringLiteral("1x2"));
             // The remark is a QPlainTextEdit, not a QLineEdit, so the clearing loop skips it and
             // the prefilled concept is still sent.
             teclear(d, QStringLiteral("Saldo Pendiente"), QStringLiteral("250.5"));
         },
         R"({"accion":"restructurar","prestamo_id":1,"total_semanas":12,"saldo_pendiente":250.5,"observaciones":"Compra de carreta"})"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto *s = abrirCoordinados();
        encolarJson("prestamos_crud.php", R"({"success": true})");
        s->tarjetas().at(0)->botonRestructurar()->click();
        QDialog *d = esperarDialogo(QStringLiteral("dialogoRestructurar"));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
        c.editar(d);
        en<QPushButton>(d, QStringLiteral("Guardar Cambios"))->click();
        EXPECT_TRUE(esperarBarra(QStringLiteral("Préstamo restructurado correctamente")));
        ASSERT_EQ(cuerpos("restructurar").size(), 1u);
        // Compared as dumped text, so key order and number form (1000.0 against 10) must match,
        // not just the values.
        EXPECT_EQ(cuerpos("restructurar")[0].dump(), c.cuerpo);
        // On success the list is loaded again, which makes it the second list load.
        EXPECT_TRUE(esperarListas(2));
        cerrarPantalla();
    }
}

// A false success shows the server's error, or "Error al restructurar" when the server gives none.
// The dialog closes in both cases.
TEST_F(DialogosPrestamos, RestructureFailures) {
    auto *s = abrirCoordinados();
    const std::pair<std::string, QString> casos[] = {
        {R"({"success": false})", QStringLiteral("Error al restructurar")},
        {R"({"success": false, "error": "Préstamo bloqueado"})", QStringLiteral("Préstamo bloqueado")},
    };
    for (const auto &[respuesta, texto] : casos) {
        encolarJson("prestamos_crud.php", respuesta);
        s->tarjetas().at(0)->botonRestructurar()->click();
        QDialog *d = esperarDialogo(QStringLiteral("dialogoRestructurar"));
        ASSERT_NE(d, nullptr);
        en<QPushButton>(d, QStringLiteral("Guardar Cambios"))->click();
        EXPECT_TRUE(esperarBarra(texto));
        ASSERT_TRUE(cerrado(QStringLiteral("dialogoRestructurar")));
    }
    // Nothing changed on the server: the list is not reloaded.
    ASSERT_TRUE(esperarReposo());
    // Only the list load from opening the screen exists, since neither failure triggered a reload.
    EXPECT_EQ(cuerpos("listar_activos").size(), 1u);
}

TEST_F(DialogosPrestamos, HistoryRows) {
    abrirCoordinados();
    // A failed history load shows a message and opens no dialog at all.
    encolarJson("prestamos_crud.php", R"({"success": false, "error": "No existe"})");
    base()->tarjetas().at(0)->botonHistorial()->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al cargar historial")));
    EXPECT_EQ(nav->findChild<QDialog *>(QStringLiteral("dialogoHistorial")), nullptr);

    encolarJson("prestamos_crud.php", kPagos);
    QDialog *d = abrirHistorial();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    // The total carries the L prefix and two decimals.
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("totalPagado"))->text(), "Total pagado: L500.00");
    // Rows are gathered by the object names of their labels, in child order, which must match the
    // order of the reply's rows.
    QStringList fechas, tipos, montos;
    for (auto *l : d->findChildren<QLabel *>(QStringLiteral("fechaPago")))
        fechas << l->text();
    for (auto *l : d->findChildren<QLabel *>(QStringLiteral("tipoPago")))
        tipos << l->text();
    for (auto *l : d->findChildren<QLabel *>(QStringLiteral("montoPago")))
        montos << l->text();
    EXPECT_EQ(fechas, QStringList({"05/03/2024", "12/03/2024"}));
    EXPECT_EQ(tipos, QStringList({"Cuota semanal", "Abono manual"}));
    EXPECT_EQ(montos, QStringList({"L100.00", "L50.00"}));
    EXPECT_EQ(d->findChildren<QToolButton *>().size(), 4);  // edit and delete on each, for the Master
    // The request holds only the action and the first card's id. It is compared as parsed JSON, so
    // key order does not matter here.
    EXPECT_TRUE(json(peticionesA("prestamos_crud.php").back().cuerpo) == json(R"({"accion":"obtener_historial","prestamo_id":1})"));
    d->reject();
    ASSERT_TRUE(cerrado(QStringLiteral("dialogoHistorial")));

    // Any other user reads only; a remark shows as a note, not a button.
    cerrarPantalla();
    // The list is answered with a single loan of vendor "7" before the screen is opened as user 5,
    // a viewer without the Master's buttons.
    responderJson("prestamos_crud.php", listaPrestamos({prestamoJson(1, "7")}));
    abrirCoordinados(5);
    encolarJson("prestamos_crud.php", kPagos);
    d = abrirHistorial();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChildren<QToolButton *>().isEmpty());
    // Exactly one row of kPagos has a remark. It appears as a label whose tooltip carries the
    // text.
    const auto notas = d->findChildren<QLabel *>(QStringLiteral("notaPago"));
    ASSERT_EQ(notas.size(), 1);
    EXPECT_EQ(notas[0]->toolTip(), "Pagó en efectivo");
    d->reject();
}

// Runs the delete flow for both reports. Independents use their own history and delete scripts,
// while coordinated loans use prestamos_crud.php with an accion.
TEST_F(DialogosPrestamos, DeletingAPayment) {
    for (const bool independiente : {false, true}) {
        SCOPED_TRACE(independiente ? "independent" : "coordinated");
        if (independiente) {
            abrirIndependientes();
            responderJson("obtener_historial_pagos_independiente.php", kPagos);
            responderJson("eliminar_pago_prestamo_independiente.php", R"({"success": true})");
        } else {
            abrirCoordinados();
            encolarJson("prestamos_crud.php", kPagos);
        }
        QDialog *d = abrirHistorial();
        ASSERT_NE(d, nullptr);
        // Cancelling keeps the history open and sends nothing.
        porNombre<QToolButton>(d, QStringLiteral("Eliminar pago"))->click();
        auto *c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmarEliminarPago")));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(sinNombreAccesible(c).isEmpty());
        // preguntaEliminar is called directly with the first row's amount and date. The
        // independent text adds a second line about the balance.
        const QString pregunta = DialogoHistorialPagos::preguntaEliminar(json(R"({"monto_pago": "100.00", "fecha_pago": "2024-03-05 14:20:00"})"), independiente);
        EXPECT_EQ(pregunta, independiente ? "¿Eliminar pago de L100.00 del 05/03/2024?\nEsto ajustará el saldo del préstamo."
                                          : "¿Eliminar pago de L100.00 del 05/03/2024?");
        // Cancelling closes only the confirmation. The history stays open with nothing sent.
        c->botonCancelar()->click();
        ASSERT_TRUE(cerrado(QStringLiteral("confirmarEliminarPago")));
        EXPECT_TRUE(d->isVisible());

        // The coordinated delete reply is set up only for the confirmed attempt.
        if (!independiente)
            encolarJson("prestamos_crud.php", R"({"success": true})");
        porNombre<QToolButton>(d, QStringLiteral("Eliminar pago"))->click();
        c = qobject_cast<ConfirmacionDialog *>(esperarDialogo(QStringLiteral("confirmarEliminarPago")));
        ASSERT_NE(c, nullptr);
        c->botonConfirmar()->click();
        // Confirming closes the history dialog too.
        ASSERT_TRUE(cerrado(QStringLiteral("dialogoHistorial")));
        EXPECT_TRUE(esperarBarra(QStringLiteral("Pago eliminado")));
        if (independiente) {
            const auto ps = peticionesA("eliminar_pago_prestamo_independiente.php");
            ASSERT_EQ(ps.size(), 1u);
            // The independent body carries only pago_id (31, from the first row). The coordinated
            // one adds accion.
            EXPECT_EQ(ps[0].cuerpo, R"({"pago_id":31})");
            EXPECT_TRUE(QTest::qWaitFor([&] { return peticionesA("listar_prestamos_independientes.php").size() == 2; }));
        } else {
            ASSERT_EQ(cuerpos("eliminar_pago").size(), 1u);
            EXPECT_EQ(cuerpos("eliminar_pago")[0].dump(), R"({"accion":"eliminar_pago","pago_id":31})");
            EXPECT_TRUE(esperarListas(2));
        }
        cerrarPantalla();
    }
}

// Opens the editor from the first history row and checks the prefilled fields and the date bound.
// A zero amount must be refused before the save is checked.
TEST_F(DialogosPrestamos, EditingAPayment) {
    struct Caso {
        const char *nombre;
        bool independiente;
        int fila;                  // which payment of kPagos-like replies
        const char *tipoPago;      // the payment's own kind
        const char *tipoMostrado;  // what the selector starts on
        // The kind the save is expected to send.
        const char *tipoEnviado;
    };
    // A coordinated row without a kind starts on Abono manual. Independent rows keep their kind,
    // including primer_pago.
    const Caso casos[] = {
        {"coordinated weekly", false, 0, "cuota_semanal", "Cuota semanal", "cuota_semanal"},
        {"coordinated without kind", false, 0, nullptr, "Abono manual", "abono_manual"},
        {"independent weekly keeps its kind", true, 0, "cuota_semanal", "Cuota semanal", "cuota_semanal"},
        {"independent first payment", true, 0, "primer_pago", "Primer pago", "primer_pago"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Json pagos = json(kPagos);
        // Overwrites the first row's tipo_pago with the case's kind, or with JSON null, before the
        // reply is set up.
        pagos["data"][0]["tipo_pago"] = c.tipoPago ? Json(c.tipoPago) : Json(nullptr);
        const std::string historial = c.independiente ? "obtener_historial_pagos_independiente.php" : "prestamos_crud.php";
        const std::string edicion = c.independiente ? "editar_pago_prestamo_independiente.php" : "prestamos_crud.php";
        if (c.independiente)
            abrirIndependientes();
        else
            abrirCoordinados();
        encolarJson(historial, pagos.dump());
        QDialog *h = abrirHistorial();
        ASSERT_NE(h, nullptr);
        // Set up before the editor opens. For coordinated loans this is the same script the
        // history came from.
        encolarJson(edicion, R"({"success": true})");
        porNombre<QToolButton>(h, QStringLiteral("Editar pago"))->click();
        QDialog *d = esperarDialogo(QStringLiteral("dialogoEditarPago"));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
        // Prefilled from the first row: the amount with two decimals and the date as dd/MM/yyyy
        // without its time.
        EXPECT_EQ(en<QLineEdit>(d, QStringLiteral("Monto *"))->text(), "100.00");
        EXPECT_EQ(en<QLineEdit>(d, QStringLiteral("Fecha *"))->text(), "05/03/2024");
        EXPECT_EQ(en<QComboBox>(d, QStringLiteral("Tipo de pago"))->currentText(), c.tipoMostrado);
        EXPECT_EQ(en<QPlainTextEdit>(d, QStringLiteral("Observaciones"))->toPlainText(), "");
        // Here the picker's last day is 15/12/2026, one day past the payment dialog's bound of
        // 14/12/2026.
        EXPECT_EQ(limitesDelSelector(d, QStringLiteral("Fecha *")).second, QDate(2026, 12, 15));

        // A zero amount is refused and the dialog stays.
        teclear(d, QStringLiteral("Monto *"), QStringLiteral("0"));
        en<QPushButton>(d, QStringLiteral("Guardar"))->click();
        EXPECT_TRUE(esperarBarra(QStringLiteral("Monto inválido")));
        EXPECT_TRUE(d->isVisible());

        teclear(d, QStringLiteral("Monto *"), QStringLiteral("120.5"));
        en<QPlainTextEdit>(d, QStringLiteral("Observaciones"))->setPlainText(QStringLiteral(" corregido "));
        en<QPushButton>(d, QStringLiteral("Guardar"))->click();
        EXPECT_TRUE(esperarBarra(QStringLiteral("Pago actualizado")));
        Json cuerpo;
        // Keeps the last edit body: any request to the independent edit script, or a coordinated
        // body whose accion is editar_pago.
        for (const auto &p : peticionesA(edicion))
            if (c.independiente || json(p.cuerpo).value("accion", "") == "editar_pago")
                cuerpo = json(p.cuerpo);
        // The date goes back as yyyy-MM-dd without its time, and the remark is trimmed.
        Json esperado = json(R"({"pago_id":31,"monto":120.5,"fecha_pago":"2024-03-05"})");
        esperado["tipo_pago"] = c.tipoEnviado;
        esperado["observaciones"] = "corregido";
        if (!c.independiente) {
            // The dump keeps insertion order, so accion has to come first. update then appends the
            // other keys after it in esperado's order.
            Json conAccion = {{"accion", "editar_pago"}};
            conAccion.update(esperado);
            esperado = conAccion;
        }
        EXPECT_EQ(cuerpo.dump(), esperado.dump());
        cerrarPantalla();
    }
}
