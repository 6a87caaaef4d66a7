// The per-draw movement dialogs, both twins: entry of a deposit or
// withdrawal, and the list of a draw's movements with deletion.
#include "Accesibilidad.h"
#include "afiliados/ApoyoAfiliados.h"
#include "reportes/ApoyoReportes.h"

#include "ahorros/DialogosAjustesRetiro.h"
#include "servidor/Desenlace.h"
#include "servidor/Nucleo.h"
#include "shell/Rutas.h"
#include "widgets/Accesibles.h"
#include "widgets/Dialogos.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

const char *insertarCoordinado = "ajustes_retiros_crud.php";
const char *insertarIndependiente = "insertar_ajuste_retiro_independiente.php";

class DialogosAjustes : public ConAfiliados {
protected:
    // Opens the dialog over a screen and awaits its end in `resultado`.
    template<typename D>
    D *abrir(D *d) {
        // Reset first so that cerrado() waits for this dialog's end and not for a code left by the
        // dialog before it.
        resultado = -1;
        // The coroutine gets the dialog and the result slot as parameters, not captures, because a
        // coroutine lambda's captures live in the temporary lambda object, which is gone once this
        // statement ends. The task is not awaited, so abrir returns while the dialog is open, and
        // `resultado` gets the end code only when mostrarDialogo finishes.
        [](QDialog *d, int *r) -> QCoro::Task<> { *r = co_await mostrarDialogo(d); }(d, &resultado);
        // A dialog that never shows is only reported, not fatal, so the caller still gets the
        // pointer back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 3000));
        return d;
    }
    Pantalla *pantalla() {
        // The screen is made and shown once per test, on first use, and every dialog after that
        // opens over the same one.
        if (!p_) {
            p_ = new Pantalla;
            mostrar(p_);
        }
        return p_;
    }
    // Each twin gets its own ids: coordinator 1 or seller 30, both with draw 2. `caja` is the cash
    // figure shown before the movement. An empty `recarga` gives the dialog no opener reload.
    QDialog *entrada(bool independiente, double caja = 1000, Rutas::Recarga recarga = {}) {
        auto *d = independiente ? Rutas::dialogoAjusteRetiroIndependiente(30, 2, "2026-12-07", "15:00", "Tarde", caja,
                                                                           pantalla(), recarga)
                                : Rutas::dialogoAjusteRetiro(1, 2, "2026-12-07", "15:00", "Tarde", caja, pantalla(),
                                                             recarga);
        return abrir(d);
    }
    QDialog *lista(bool independiente, Rutas::Recarga recarga = {}) {
        auto *d = independiente ? Rutas::dialogoVerAjustesRetirosIndependiente(30, 2, "2026-12-07", "15:00", "Tarde",
                                                                               pantalla(), recarga)
                                : Rutas::dialogoVerAjustesRetiros(1, 2, "2026-12-07", "15:00", "Tarde", pantalla(),
                                                                  recarga);
        // A list is handed back only after its first load ends, up to 5 s, so the totals and rows
        // read afterwards come from the reply.
        abrir(d);
        // Both twins are expected to be this class, since its loading flag is what the wait reads.
        auto *m = qobject_cast<ahorros::DialogoMovimientosSorteo *>(d);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m->cargando(); }, 5000));
        return d;
    }
    QString errorCampo(QDialog *d) {
        auto *l = d->findChild<QLabel *>("errorMonto");
        // A hidden label counts as no error, even if it still holds old text.
        return l->isVisible() ? l->text() : QString();
    }
    QString titulo(QDialog *d) { return d->findChild<QLabel *>("tituloDialogo")->text(); }
    // A total's figure, by the title it is read with.
    static QLabel *figura(QDialog *d, const char *titulo) {
        const QString t = QString::fromUtf8(titulo);
        // Any title other than the two named ones maps to the net figure.
        const QString objeto = t == QStringLiteral("Depósitos") ? QStringLiteral("totalDepositos")
                               : t == QStringLiteral("Retiros") ? QStringLiteral("totalRetiros")
                                                                : QStringLiteral("totalNeto");
        auto *l = d->findChild<QLabel *>(objeto);
        auto *marco = l ? qobject_cast<LecturaUnica *>(l->parentWidget()) : nullptr;
        // Besides the figure, the enclosing LecturaUnica must read the title, a colon and the
        // figure. For example, "Retiros" over "L250.50" must read "Retiros: L250.50".
        EXPECT_TRUE(marco && marco->lectura() == t + QStringLiteral(": ") + l->text()) << titulo;
        return l;
    }
    QString total(QDialog *d, const char *titulo) { return figura(d, titulo)->text(); }
    QStringList textosVisibles(QDialog *d) {
        // Rows added to a shown dialog show on a posted event.
        EXPECT_TRUE(esperarReposo());
        QStringList out;
        // isVisibleTo(d) judges visibility relative to the dialog. Labels with empty text are
        // skipped.
        for (QLabel *l : d->findChildren<QLabel *>())
            if (l->isVisibleTo(d) && !l->text().isEmpty())
                out << l->text();
        return out;
    }
    bool cerrado(int esperado) {
        // Passes only when the last opened dialog ended with this code within 5 s.
        return QTest::qWaitFor([&] { return resultado == esperado; }, 5000);
    }
    void llenar(QDialog *d, const QString &monto, const QString &descripcion) {
        escribir(d, "Monto", monto);
        porNombre<QPlainTextEdit>(d, QString::fromUtf8("Descripción (opcional)"))->setPlainText(descripcion);
    }
    // Answers the open confirmation with the given button.
    void confirmar(const QString &boton) {
        // The confirmation is found by its object name. A failed ASSERT here leaves only this
        // helper, not the calling test.
        QDialog *c = esperarDialogo("confirmarEliminacionMovimiento");
        ASSERT_NE(c, nullptr);
        pulsar(c, boton);
    }
    QToolButton *eliminar(QDialog *d, int i) {
        EXPECT_TRUE(esperarReposo());
        QList<QToolButton *> bs;
        // Delete buttons are found by accessible name. The i-th one follows findChildren order,
        // and null is returned when there are fewer than i+1.
        for (QToolButton *b : d->findChildren<QToolButton *>())
            if (b->accessibleName() == "Eliminar" && b->isVisibleTo(d))
                bs << b;
        return i < bs.size() ? bs[i] : nullptr;
    }
    // A reply that does not come while the test runs: only the time limit
    // ends its call.
    Respuesta sinRespuesta(const char *cuerpo) { return Respuesta::json(cuerpo).retenida(nunca); }

    // -1 stands for a dialog that has not ended yet.
    int resultado = -1;
    Pantalla *p_ = nullptr;
    // One gate per fixture, shared by every reply that sinRespuesta builds.
    std::shared_ptr<prueba::Compuerta> nunca = std::make_shared<prueba::Compuerta>();
};

}  // namespace

TEST_F(DialogosAjustes, AmountIsFilteredAndCheckedOnlyOnSave) {
    auto *d = entrada(false);
    // Every control must carry an accessible name. The failure message lists those that lack one.
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
    auto *monto = porNombre<QLineEdit>(d, "Monto");
    const struct {
        const char *tecleado, *queda;
    } filtros[] = {{"12.345", "12.34"}, {"1a2", "12"}, {"12,5", "125"}, {".5", "5"}, {"0.5", "0.5"}, {"1..2", "1.2"}};
    for (const auto &f : filtros) {
        escribir(d, "Monto", f.tecleado);
        EXPECT_EQ(monto->text(), f.queda) << f.tecleado;
    }
    // Typing alone never shows the amount error. It shows only on save.
    EXPECT_TRUE(errorCampo(d).isEmpty());
    const struct {
        const char *monto, *error;
    } refusals[] = {{"", "Ingresa el monto"}, {"0", "Monto inválido"}, {"0.00", "Monto inválido"}, {"0.", "Monto inválido"}};
    for (const auto &r : refusals) {
        escribir(d, "Monto", r.monto);
        pulsar(d, "Guardar");
        EXPECT_EQ(errorCampo(d), QString::fromUtf8(r.error)) << r.monto;
        EXPECT_TRUE(d->isVisible());
    }
    // A refused save sends no insert request.
    EXPECT_TRUE(cuerpos(insertarCoordinado, "insertar").empty());
}

TEST_F(DialogosAjustes, BothTwinsSendTheChosenKindWithTheirOwnEmptyDescription) {
    struct Caso {
        bool independiente;
        bool retiro;
        const char *descripcion;
        const char *cuerpo;
    } casos[] = {
        {false, true, "   ",
         R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07","tipo":"RETIRO","monto":5000.0,"descripcion":"","origen":"CAJA"})"},
        {false, false, "  Cubre déficit ",
         R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07","tipo":"AJUSTE","monto":5000.0,"descripcion":"Cubre déficit","origen":"CAJA"})"},
        {true, true, "",
         R"({"vendedor_id":30,"sorteo_id":2,"fecha":"2026-12-07","tipo":"RETIRO","monto":5000.0,"descripcion":null})"},
        {true, false, " \n ",
         R"({"vendedor_id":30,"sorteo_id":2,"fecha":"2026-12-07","tipo":"AJUSTE","monto":5000.0,"descripcion":null})"},
    };
    for (const auto &c : casos) {
        const char *script = c.independiente ? insertarIndependiente : insertarCoordinado;
        // Requests add up over the loop, so each case counts only the one request its own save
        // adds.
        const size_t antes = peticionesA(script).size();
        // Cash well below the withdrawal: it is sent all the same.
        auto *d = entrada(c.independiente, 1000);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        llenar(d, "5000", QString::fromUtf8(c.descripcion));
        if (c.retiro)
            pulsar(d, "Retiro");
        pulsar(d, "Guardar");
        // The dialog ends as Accepted once the insert succeeds.
        EXPECT_TRUE(cerrado(QDialog::Accepted)) << c.cuerpo;
        const auto ps = peticionesA(script);
        ASSERT_EQ(ps.size(), antes + 1);
        EXPECT_EQ(ps.back().cuerpo, c.cuerpo);
    }
    // The samples' own messages show over the screen.
    EXPECT_TRUE(esperarBarra("Ajuste registrado"));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
}

TEST_F(DialogosAjustes, SwitchingKindKeepsWhatWasTypedAndRelabels) {
    auto *d = entrada(true, -20);
    // The independent entry opens on the deposit kind.
    EXPECT_EQ(titulo(d), QString::fromUtf8("Registrar Depósito"));
    llenar(d, "12.5", "Para gastos");
    // Switching kind changes the title, the placeholder and the checked button, and keeps the
    // amount and description as typed.
    pulsar(d, "Retiro");
    EXPECT_EQ(titulo(d), "Registrar Retiro");
    EXPECT_EQ(porNombre<QLineEdit>(d, "Monto")->text(), "12.5");
    EXPECT_EQ(porNombre<QPlainTextEdit>(d, QString::fromUtf8("Descripción (opcional)"))->toPlainText(), "Para gastos");
    EXPECT_EQ(porNombre<QPlainTextEdit>(d, QString::fromUtf8("Descripción (opcional)"))->placeholderText(),
              "Ej: Retiro para gastos operativos");
    EXPECT_TRUE(porNombre<QPushButton>(d, "Retiro")->isChecked());
    EXPECT_FALSE(porNombre<QPushButton>(d, QString::fromUtf8("Depósito"))->isChecked());
    // The cash before, in each twin's money, red when already negative.
    auto *caja = d->findChild<QLabel *>("montoCaja");
    // The independent twin writes "L. " before a negative figure. The coordinated one below writes
    // "L" with thousands separators, giving "L1,000.00" for 1000.
    EXPECT_EQ(caja->text(), "L. -20.00");
    EXPECT_TRUE(caja->styleSheet().contains("#c62828"));
    // A second entry opens over the same screen while the first one is still shown.
    auto *otro = entrada(false, 1000);
    EXPECT_EQ(otro->findChild<QLabel *>("montoCaja")->text(), "L1,000.00");
    EXPECT_TRUE(otro->findChild<QLabel *>("montoCaja")->styleSheet().contains("#2e7d32"));
    // The description holds at most 200 characters.
    auto *desc = porNombre<QPlainTextEdit>(otro, QString::fromUtf8("Descripción (opcional)"));
    // 250 characters put in give 200 left.
    desc->setPlainText(QString(250, 'x'));
    EXPECT_EQ(desc->toPlainText().size(), 200);
}

TEST_F(DialogosAjustes, RepliesDecideHowTheEntryEnds) {
    struct Caso {
        const char *nombre;
        bool independiente;
        int estado;
        const char *cuerpo;
        const char *mensaje;
        bool error, cierra;
    } casos[] = {
        {"success without message", false, 200, R"({"success": true})", "Guardado exitosamente", false, true},
        {"refusal without error", false, 200, R"({"success": false})", "Error desconocido", true, false},
        {"refusal", true, 200, R"({"success": false, "error": "Sorteo cerrado"})", "Sorteo cerrado", true, false},
        {"bad status, coordinated", false, 500, "{}", "Error en servidor", true, false},
        {"bad status, independent", true, 503, "{}", "Error del servidor: 503", true, false},
        {"success not a boolean", false, 200, R"({"success": 1})", "", true, false},
    };
    for (const auto &c : casos) {
        // The bar is hidden first, so a message left by the case before cannot satisfy this case's
        // wait.
        barra()->ocultar();
        auto *d = entrada(c.independiente);
        // The reply is queued before saving, so the save meets it.
        encolarJson(c.independiente ? insertarIndependiente : insertarCoordinado, c.cuerpo, c.estado);
        llenar(d, "75", "x");
        pulsar(d, "Guardar");
        if (c.cierra) {
            EXPECT_TRUE(cerrado(QDialog::Accepted)) << c.nombre;
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 5000)) << c.nombre;
            EXPECT_TRUE(d->isVisible()) << c.nombre;
            // After a failed save, the dialog is back to idle with the amount kept and the save
            // button enabled, so the user can send it again.
            EXPECT_FALSE(qobject_cast<ahorros::DialogoEntradaAjuste *>(d)->guardando());
            EXPECT_EQ(porNombre<QLineEdit>(d, "Monto")->text(), "75") << c.nombre;
            EXPECT_TRUE(porNombre<QPushButton>(d, "Guardar")->isEnabled());
        }
        // An empty expected message means only the TypeError prefix is checked.
        if (*c.mensaje)
            EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << c.nombre;
        else
            EXPECT_TRUE(barra()->texto().startsWith("Error: TypeError")) << barra()->texto().toStdString();
        EXPECT_EQ(barra()->tipo() == BarraMensajes::Error, c.error) << c.nombre;
        // Dialogs that stayed open are closed before the next case opens its own.
        if (!c.cierra)
            d->reject();
    }
}

TEST_F(DialogosAjustes, WhileSavingItCannotBeLeftAndAnUnknownOutcomeReloads) {
    servidor::fijarEscalaDeLimites(0.01);  // the independent 10 s become 0.1 s
    auto *d = entrada(true);
    // Only the time limit can end this save.
    responder(insertarIndependiente, sinRespuesta(R"({"success": true})"));
    llenar(d, "40", "");
    pulsar(d, "Guardar");
    auto *dlg = qobject_cast<ahorros::DialogoEntradaAjuste *>(d);
    // The saving state begins with the click itself, before any reply.
    ASSERT_TRUE(dlg->guardando());
    auto *guardar = porNombre<QPushButton>(d, "Guardar");
    ASSERT_NE(guardar, nullptr);
    // While saving, the button reads "Guardando..." and every way out is disabled.
    EXPECT_EQ(guardar->text(), "Guardando...");
    EXPECT_FALSE(guardar->isEnabled());
    EXPECT_FALSE(porNombre<QPushButton>(d, "Cancelar")->isEnabled());
    EXPECT_FALSE(porNombre<QToolButton>(d, "Cerrar")->isEnabled());
    // Neither Escape nor a direct reject() closes the dialog while the write runs.
    QTest::keyClick(d, Qt::Key_Escape);
    d->reject();
    EXPECT_TRUE(d->isVisible());
    // The time-out may have stored it: the opener reloads, the user checks first.
    EXPECT_TRUE(cerrado(QDialog::Accepted));
    // The time-out is reported as an error whose text ends with the uncertain-outcome notice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000));
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    EXPECT_TRUE(barra()->texto().startsWith("Error: ")) << barra()->texto().toStdString();
    EXPECT_TRUE(barra()->texto().endsWith(servidor::avisoDesenlaceIncierto())) << barra()->texto().toStdString();

    // The coordinated twin with no time limit: cancelling is free again once idle.
    auto *c = entrada(false);
    // With nothing running, Cancel closes the dialog as Rejected.
    pulsar(c, "Cancelar");
    EXPECT_TRUE(cerrado(QDialog::Rejected));
}

namespace {

// An opener's reload of the draw's cash: counts its runs and reads the
// coordinated list, whose reply the test holds.
QCoro::Task<> recargaContada(int *veces) {
    // The run is counted before the await, so a reload whose reply is held still counts.
    ++*veces;
    co_await DataSource::listarAjustesRetirosPorSorteo(1, 2, QStringLiteral("2026-12-07"));
}

}  // namespace

TEST_F(DialogosAjustes, AnUnknownOutcomeHoldsTheDialogUntilTheOpenersReloadHasEnded) {
    for (const bool esLista : {false, true}) {
        SCOPED_TRACE(esLista ? "list" : "entry");
        // The full limit applies while the dialog opens, so that its own load does not time out.
        servidor::fijarEscalaDeLimites(1.0);
        int veces = 0;
        auto recarga = std::make_shared<prueba::Compuerta>();
        // The coordinated list's reply is held behind `recarga`. This is the read the opener's
        // reload makes.
        responder(insertarCoordinado, Respuesta::json(R"({"success": true, "data": []})").retenida(recarga));
        // `veces` is captured by reference and lives for the whole loop iteration, which outlasts
        // the dialog.
        const Rutas::Recarga recargar = [&veces] { return recargaContada(&veces); };
        QDialog *d = esLista ? lista(true, recargar) : entrada(true, 1000, recargar);
        // Only the write runs against the shortened limit.
        servidor::fijarEscalaDeLimites(0.01);
        barra()->ocultar();
        if (esLista) {
            responder("eliminar_ajuste_retiro_independiente.php", sinRespuesta(R"({"success": true})"));
            eliminar(d, 0)->click();
            confirmar("Eliminar");
        } else {
            responder(insertarIndependiente, sinRespuesta(R"({"success": true})"));
            llenar(d, "40", "");
            pulsar(d, "Guardar");
        }
        // The held reply being reached shows that the write timed out and the opener's reload
        // started.
        ASSERT_TRUE(esperarRetenidas(*recarga));
        // Only the held reload is on its way, and what the lost reply started has run.
        ASSERT_TRUE(QTest::qWaitFor([] { return servidor::peticionesEnCurso() == 1; }));
        // Lets the posted error message reach the bar.
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000));
        EXPECT_TRUE(barra()->texto().endsWith(servidor::avisoDesenlaceIncierto())) << barra()->texto().toStdString();
        // While the draw's cash is read again the dialog stays, as while its
        // write ran: it cannot be left nor the write started again.
        QTest::keyClick(d, Qt::Key_Escape);
        d->reject();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        // -1 means the dialog has not ended at all.
        EXPECT_EQ(resultado, -1);
        QStringList usables;
        // Every visible, enabled button whose accessible name is one of these four counts as a way
        // out or a way to write again.
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(d) && b->isEnabled() &&
                QStringList{"Guardar", "Cancelar", "Cerrar", "Eliminar"}.contains(b->accessibleName()))
                usables << b->accessibleName();
        EXPECT_TRUE(usables.isEmpty()) << usables.join(", ").toStdString();
        // Then it closes, and the opener, which reloaded through it, reloads
        // nothing more.
        recarga->abrir();
        EXPECT_TRUE(cerrado(QDialog::Rejected));
        // The reload ran once, through the dialog, and not again on close.
        EXPECT_EQ(veces, 1);
    }
}

TEST_F(DialogosAjustes, ListsShowEachTwinsLabelsMoneyAndTotals) {
    struct Caso {
        bool independiente;
        const char *depositos, *retiros, *neto;
        QStringList textos;
    } casos[] = {
        {false, "L1,500.00", "L250.50", "L1,249.50",
         {QString::fromUtf8("Depósito"), QString::fromUtf8("Depósito para cubrir déficit"), "07/12/2026 10:42",
          "Retiro", "07/12/2026 12:05", "L1,500.00", "L250.50", "15:00 - Tarde"}},
        {true, "L. 700.00", "L. 150.25", "L. 549.75",
         {QString::fromUtf8("Depósito Premio"), "Ajuste", "Retiro", "L. 500.00", "L. 200.00", "07/12/2026 15:35",
          "Retiro para gastos operativos"}},
    };
    for (const auto &c : casos) {
        auto *d = lista(c.independiente);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join('\n').toStdString();
        EXPECT_EQ(total(d, "Depósitos"), c.depositos);
        EXPECT_EQ(total(d, "Retiros"), c.retiros);
        EXPECT_EQ(total(d, "Neto"), c.neto);
        const QStringList vistos = textosVisibles(d);
        for (const QString &t : c.textos)
            EXPECT_TRUE(vistos.contains(t)) << t.toStdString();
        // With movements loaded, the empty-state text is absent.
        EXPECT_FALSE(vistos.contains("No hay movimientos registrados"));
        // Closing with "Cerrar" ends the dialog as Rejected.
        pulsar(d, "Cerrar");
        EXPECT_TRUE(cerrado(QDialog::Rejected));
    }
    // Across both cases, the independent list was asked for once, with seller, draw and date. The
    // coordinated list was asked for once, through the CRUD script with action
    // "listar_por_sorteo".
    const auto ps = peticionesA("listar_ajustes_retiros_independiente.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].cuerpo, R"({"vendedor_id":30,"sorteo_id":2,"fecha":"2026-12-07"})");
    EXPECT_EQ(cuerpos("ajustes_retiros_crud.php", "listar_por_sorteo").size(), 1u);
}

TEST_F(DialogosAjustes, EmptyRefusedAndUnreadableLists) {
    struct Caso {
        const char *nombre;
        bool independiente;
        int estado;
        const char *cuerpo;
        const char *mensaje;  // "" for no message; a prefix ends in "*"
        const char *neto;
    } casos[] = {
        {"empty", false, 200, R"({"success": true})", "", "L0.00"},
        {"empty independent", true, 200, R"({"success": true, "data": []})", "", "L. 0.00"},
        {"refusal is said", false, 200, R"({"success": false, "error": "Sin permiso"})", "Sin permiso", "L0.00"},
        {"bad status", true, 500, "{}", "Error del servidor", "L. 0.00"},
        {"id as text, independent", true, 200,
         R"({"success": true, "data": [{"id": "12", "vendedor_id": 30, "sorteo_id": 2, "fecha": "f", "tipo": "AJUSTE", "monto": 5, "created_at": "x"}]})",
         "Error: TypeError*", "L. 0.00"},
        {"success not a boolean", false, 200, R"({"success": "si", "data": []})", "Error: TypeError*", "L0.00"},
    };
    for (const auto &c : casos) {
        barra()->ocultar();
        encolarJson(c.independiente ? "listar_ajustes_retiros_independiente.php" : "ajustes_retiros_crud.php",
                    c.cuerpo, c.estado);
        auto *d = lista(c.independiente);
        // Refused and unreadable replies show the empty state too, not old rows.
        EXPECT_TRUE(textosVisibles(d).contains("No hay movimientos registrados")) << c.nombre;
        EXPECT_EQ(total(d, "Neto"), c.neto) << c.nombre;
        EXPECT_TRUE(figura(d, "Neto")->styleSheet().contains("#1565c0")) << c.nombre;
        const QString m = QString::fromUtf8(c.mensaje);
        if (m.isEmpty()) {
            // With no message expected, the test waits until all is idle and then checks that the
            // bar stayed hidden.
            ASSERT_TRUE(esperarReposo());
            EXPECT_FALSE(barra()->visibleAhora()) << c.nombre;
        } else if (m.endsWith('*')) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra()->visibleAhora(); }, 3000)) << c.nombre;
            // The trailing "*" is cut off, so "Error: TypeError*" checks the prefix "Error:
            // TypeError".
            EXPECT_TRUE(barra()->texto().startsWith(m.chopped(1))) << barra()->texto().toStdString();
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        } else {
            EXPECT_TRUE(esperarBarra(m)) << c.nombre;
            EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        }
        // Each case's dialog is closed before the next case opens its own.
        d->reject();
        EXPECT_TRUE(cerrado(QDialog::Rejected));
    }
}

TEST_F(DialogosAjustes, NegativeNetShowsInOrange) {
    // AJUSTE 100 counts as a deposit. RETIRO "250", given as text, still counts as 250 withdrawn.
    // DEPOSITO_PREMIO 900 counts toward neither total.
    encolarJson("ajustes_retiros_crud.php",
                R"({"success": true, "data": [
                    {"id": 1, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha": "f", "tipo": "AJUSTE", "monto": 100, "created_at": "2026-12-07 10:00:00"},
                    {"id": 2, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha": "f", "tipo": "RETIRO", "monto": "250", "created_at": "2026-12-07 11:00:00"},
                    {"id": 3, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha": "f", "tipo": "DEPOSITO_PREMIO", "monto": 900, "created_at": "2026-12-07 12:00:00"}]})");
    auto *d = lista(false);
    EXPECT_EQ(total(d, "Depósitos"), "L100.00");
    EXPECT_EQ(total(d, "Retiros"), "L250.00");
    // 100 − 250 = −150, and the minus sign goes before the "L".
    EXPECT_EQ(total(d, "Neto"), "-L150.00");
    EXPECT_TRUE(figura(d, "Neto")->styleSheet().contains("#ef6c00"));
    // A kind outside the list is shown, labelled "Retiro", and counted nowhere.
    EXPECT_EQ(textosVisibles(d).count("Retiro"), 2);
    // The uncounted row still shows its amount.
    EXPECT_TRUE(textosVisibles(d).contains("L900.00"));
}

TEST_F(DialogosAjustes, DeletionAsksWithEachTwinsWordingAndClosesOnSuccess) {
    struct Caso {
        bool independiente;
        int indice;
        const char *pregunta;
        const char *script;
        const char *cuerpo;
    } casos[] = {
        {false, 0, "¿Eliminar este depósito de Lps 1500.00?", "ajustes_retiros_crud.php", R"({"accion":"eliminar","id":41})"},
        {false, 1, "¿Eliminar este retiro de Lps 250.50?", "ajustes_retiros_crud.php", R"({"accion":"eliminar","id":42})"},
        {true, 0, "¿Eliminar este depósito premio de L. 500.00?", "eliminar_ajuste_retiro_independiente.php", R"({"id":7})"},
        {true, 1, "¿Eliminar este ajuste de L. 200.00?", "eliminar_ajuste_retiro_independiente.php", R"({"id":8})"},
    };
    for (const auto &c : casos) {
        auto *d = lista(c.independiente);
        const size_t antes = peticionesA(c.script).size();
        // Cancelling deletes nothing and keeps the dialog.
        eliminar(d, c.indice)->click();
        // QPointer turns null if the confirmation is deleted after it closes, and the wait below
        // counts that as closed.
        QPointer<QDialog> conf = esperarDialogo("confirmarEliminacionMovimiento");
        ASSERT_TRUE(conf);
        EXPECT_TRUE(sinNombreAccesible(conf).isEmpty());
        EXPECT_TRUE(textosVisibles(conf).contains(QString::fromUtf8(c.pregunta))) << textosVisibles(conf).join("|").toStdString();
        pulsar(conf, "Cancelar");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !conf || !conf->isVisible(); }));
        ASSERT_TRUE(esperarReposo());
        EXPECT_TRUE(d->isVisible());
        // Cancelling sends no deletion request.
        EXPECT_EQ(peticionesA(c.script).size(), antes) << c.pregunta;

        // The bar is hidden so that the success message checked below is this deletion's own.
        barra()->ocultar();
        eliminar(d, c.indice)->click();
        confirmar("Eliminar");
        // A successful deletion closes the list as Accepted.
        EXPECT_TRUE(cerrado(QDialog::Accepted)) << c.pregunta;
        EXPECT_TRUE(esperarBarra("Eliminado exitosamente"));
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Exito);
        ASSERT_EQ(peticionesA(c.script).size(), antes + 1);
        EXPECT_EQ(peticionesA(c.script).back().cuerpo, c.cuerpo);
    }
}

TEST_F(DialogosAjustes, AFailedDeletionKeepsTheListAndAnUnknownOutcomeCloses) {
    struct Caso {
        bool independiente;
        int estado;
        const char *cuerpo;
        const char *mensaje;
    } casos[] = {
        {false, 500, "{}", "Error: Exception: Error en servidor"},
        {false, 200, R"({"success": false})", "Error: Exception"},
        {true, 404, "{}", "Error: Exception: Error del servidor"},
        {true, 200, R"({"success": false, "error": "Ya cerrado"})", "Error: Exception: Ya cerrado"},
    };
    for (const auto &c : casos) {
        auto *d = lista(c.independiente);
        // The movements are counted before the attempt, to check that a failure removes none.
        const int antes = qobject_cast<ahorros::DialogoMovimientosSorteo *>(d)->movimientos().size();
        encolarJson(c.independiente ? "eliminar_ajuste_retiro_independiente.php" : "ajustes_retiros_crud.php", c.cuerpo,
                    c.estado);
        barra()->ocultar();
        eliminar(d, 0)->click();
        confirmar("Eliminar");
        EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << c.mensaje << " / " << barra()->texto().toStdString();
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(qobject_cast<ahorros::DialogoMovimientosSorteo *>(d)->movimientos().size(), antes);
        // The row's delete button is enabled again, so the user can retry.
        EXPECT_TRUE(eliminar(d, 0)->isEnabled());
        d->reject();
        EXPECT_TRUE(cerrado(QDialog::Rejected));
    }

    auto *d = lista(true);
    // Only the deletion runs against the shortened limit: a listing under it
    // could give up too on a busy machine.
    servidor::fijarEscalaDeLimites(0.01);
    responder("eliminar_ajuste_retiro_independiente.php", sinRespuesta(R"({"success": true})"));
    // The third row's button, of the three in the sample independent list.
    QToolButton *borrar = eliminar(d, 2);
    ASSERT_NE(borrar, nullptr);
    borrar->click();
    confirmar("Eliminar");
    // A deletion that timed out still closes the list as Accepted.
    EXPECT_TRUE(cerrado(QDialog::Accepted));
    // The timed-out error is wrapped once more by the deletion's Exception text, and it ends with
    // the uncertain-outcome notice.
    EXPECT_TRUE(barra()->texto().startsWith("Error: Exception: Error: ")) << barra()->texto().toStdString();
    EXPECT_TRUE(barra()->texto().endsWith(servidor::avisoDesenlaceIncierto()));
}

// A list opened again while a movement's deletion runs shows that
// movement's button held, and only that one, until the deletion ends.
TEST_F(DialogosAjustes, AListOpenedAgainHoldsTheMovementBeingDeleted) {
    auto *primera = lista(true);
    // The deletion's reply is a refusal, held until the gate opens.
    auto puerta = retener("eliminar_ajuste_retiro_independiente.php", Respuesta::json(R"({"success": false})"));
    eliminar(primera, 0)->click();
    confirmar("Eliminar");
    // The deletion is now in flight and waiting on the gate.
    ASSERT_TRUE(esperarRetenidas(*puerta));

    // Not eliminar(): it waits for every request to settle, the held one too.
    auto *segunda = lista(true);
    // Same search as eliminar(), but without waiting for idle.
    const auto botones = [segunda] {
        QList<QToolButton *> bs;
        for (QToolButton *b : segunda->findChildren<QToolButton *>())
            if (b->accessibleName() == "Eliminar" && b->isVisibleTo(segunda))
                bs << b;
        return bs;
    };
    // The second list must have loaded its three rows before the buttons are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return botones().size() == 3; }));
    // Only the button of the movement being deleted from the first list is held. The next row's
    // stays usable.
    EXPECT_FALSE(botones()[0]->isEnabled());
    EXPECT_TRUE(botones()[1]->isEnabled());

    // Opening the gate lets the refusal through, so the movement stays and its button is enabled
    // again.
    puerta->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(botones()[0]->isEnabled());
    // One deletion request in all. The second list sent none of its own.
    EXPECT_EQ(peticionesA("eliminar_ajuste_retiro_independiente.php").size(), 1u);
}

// The four dialogs on the sample replies, as a user meets them. With
// QUIMORA_CAPTURAS set to a folder (and under xvfb-run) it saves them.
TEST_F(DialogosAjustes, WalkThroughTheFourDialogs) {
    // With the variable empty, the walk still runs its checks but saves no images.
    const QString carpeta = qEnvironmentVariable("QUIMORA_CAPTURAS");
    auto captura = [&](QWidget *w, const char *nombre) {
        if (carpeta.isEmpty())
            return;
        QDir().mkpath(carpeta);
        // Waits for idle before grabbing, so that rows shown on a posted event are painted.
        EXPECT_TRUE(esperarReposo());
        w->grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
    };
    // The coordinated entry opens on a deposit, is captured, and is then saved as a withdrawal.
    auto *d = entrada(false, 1250.75);
    captura(d, "ajuste_deposito");
    llenar(d, "300", "Retiro para gastos operativos");
    pulsar(d, "Retiro");
    pulsar(d, "Guardar");
    EXPECT_TRUE(cerrado(QDialog::Accepted));
    // The independent entry, with negative cash, is left showing the empty-amount error for its
    // capture.
    auto *i = entrada(true, -80);
    escribir(i, "Monto", "");
    pulsar(i, "Guardar");
    EXPECT_EQ(errorCampo(i), "Ingresa el monto");
    captura(i, "ajuste_independiente_caja_negativa");
    i->reject();
    EXPECT_TRUE(cerrado(QDialog::Rejected));
    for (bool independiente : {false, true}) {
        auto *l = lista(independiente);
        // The sample lists hold two coordinated and three independent movements.
        EXPECT_EQ(qobject_cast<ahorros::DialogoMovimientosSorteo *>(l)->movimientos().size(), independiente ? 3 : 2);
        captura(l, independiente ? "movimientos_independiente" : "movimientos_coordinador");
        // The confirmation is captured and then cancelled, so nothing is deleted.
        eliminar(l, 0)->click();
        QDialog *c = esperarDialogo("confirmarEliminacionMovimiento");
        ASSERT_NE(c, nullptr);
        captura(c, independiente ? "confirmar_independiente" : "confirmar_coordinador");
        pulsar(c, "Cancelar");
        l->reject();
        EXPECT_TRUE(cerrado(QDialog::Rejected));
    }
}
