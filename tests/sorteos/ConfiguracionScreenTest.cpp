// The settings screen against the stand-in server: the cut-off, the prize
// table with its loads and saves, the allowed amounts, the per-number limits
// dialog, the printer section, the reset, the layout and what assistive
// technology can name.
#include "ApoyoSorteos.h"
#include "CasosPremio.h"

#include "platform/Preferencias.h"
#include "shell/Navegador.h"
#include "sorteos/LotterySettingsDialogos.h"
#include "sorteos/LotterySettingsScreen.h"
#include "widgets/BarraMensajes.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace sorteos_prueba;
using apoyo::CasoPremio;
using apoyo::casosPremio;
using apoyo::kPremioNoValido;

namespace {

// The server's list of points of sale. The first entry (id 1) is the one selected at opening, and
// index 1 in the selector is id 2.
const char *dosPuntos = R"([
 {"id": 1, "nombre": "Punto Central", "codigo": "PV00001", "telefono": "", "direccion": "", "encargado": "",
  "limite_venta_diario": 10000, "activo": 1, "bloqueado": 0, "independiente": 0, "automatico": 1,
  "fecha_creacion": "2026-01-05 08:00:00", "fecha_actualizacion": null},
 {"id": 2, "nombre": "Sucursal Norte", "codigo": "PV00002", "telefono": "", "direccion": "", "encargado": "",
  "limite_venta_diario": 8000, "activo": 1, "bloqueado": 0, "independiente": 0, "automatico": 0,
  "fecha_creacion": "2026-01-05 08:00:00", "fecha_actualizacion": null}])";
// A stored prize table of 5→360 and 10→720. Its values differ from the ×70 defaults, so a loaded
// table cannot be mistaken for the default one.
const char *tablaUno = R"({"success": true, "data": [{"apuesta": 5, "premio": 360}, {"apuesta": 10, "premio": 720}]})";

// The visible dialog of that kind over `padre`, or none.
template<typename D>
D *dialogoVisible(QWidget *padre) {
    // findChildren searches the whole tree under padre. A dialog that is hidden but not yet
    // deleted is skipped, and the first visible one wins.
    for (D *c : padre->findChildren<D *>())
        if (c->isVisible())
            return c;
    return nullptr;
}

// The same, waiting for it to open.
template<typename D>
D *dialogoAbierto(QWidget *padre) {
    // Waits up to 5000 ms and then searches again, since the lambda's result is not kept.
    return QTest::qWaitFor([&] { return dialogoVisible<D>(padre) != nullptr; }, 5000) ? dialogoVisible<D>(padre) : nullptr;
}

// Uses qWaitFor's default timeout. It is also true at once when no dialog of that kind was ever
// open.
template<typename D>
bool dialogoCerrado(QWidget *padre) {
    return QTest::qWaitFor([&] { return dialogoVisible<D>(padre) == nullptr; });
}

// Field texts in their on-screen order, so a dialog's rows can be compared in one check.
QStringList textos(const QList<QLineEdit *> &campos) {
    QStringList out;
    for (QLineEdit *c : campos)
        out << c->text();
    return out;
}

// Clearing first leaves exactly the given text. keyClicks sends real key events, so the screen's
// text-change handlers run as they would for a user.
void escribir(QLineEdit *campo, const QString &texto) {
    campo->clear();
    QTest::keyClicks(campo, texto);
}

}  // namespace

// Each test gets fixed server replies for every script the screen reads at opening, and a printer
// service from falsos::ImpresoraCruda listing one receipt printer and one other printer. Tests
// override single replies before or after calling abrir.
class Configuracion : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        impresora = std::make_shared<falsos::ImpresoraCruda>();
        impresora->lista = {QStringLiteral("Custom P3L"), QStringLiteral("HP LaserJet")};
        // The printer service is set process-wide. TearDown clears it so the next test starts
        // without it.
        ServicioImpresionCruda::fijar(impresora);
        responderJson("puntos_venta.php", dosPuntos);
        responderJson("horarios_sorteo.php", R"([{"id": 1, "hora": "11:00:00", "nombre": "Mañana", "activo": 1},
                                                 {"id": 2, "hora": "00:10", "nombre": "Noche", "activo": 0}])");
        // A cut-off of 5 minutes, unlike the 2-minute value shown when this load fails.
        responderJson("obtener_cierre_ventas.php", R"({"success": true, "data": {"time": 5}})");
        responderJson("obtener_configuracion_premios.php", tablaUno);
        responderJson("actualizar_cierre_ventas.php", R"({"success": true})");
        responderJson("guardar_configuracion_premios.php", R"({"success": true})");
    }
    void TearDown() override {
        // nav is null in a test that never opened the screen, and deleting null does nothing.
        delete nav;
        ServicioImpresionCruda::fijar(nullptr);
        ConServidor::TearDown();
    }
    // Builds the navigator at the given width and 800 high, stacks the screen and shows it. It
    // then waits until the three loading flags clear and exactly one request has gone to each of
    // the cut-off and draw-time scripts. Tests read pantalla only after this returns.
    LotterySettingsScreen *abrir(int ancho = 1000) {
        nav = new Navegador;
        nav->resize(ancho, 800);
        // Created before the screen exists, so messages from the opening loads are also recorded.
        vistos = new MensajesVistos(nav->mensajes());
        pantalla = new LotterySettingsScreen;
        nav->apilar(pantalla);
        nav->show();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !pantalla->cargandoPuntosVenta() && !pantalla->cargandoPremios() && !pantalla->cargandoImpresoras()
                && peticionesA("obtener_cierre_ventas.php").size() == 1 && peticionesA("horarios_sorteo.php").size() == 1;
        }));
        // The cut-off and the draw times land too.
        EXPECT_TRUE(esperarReposo());
        return pantalla;
    }
    bool esperarMensaje(const QString &texto) const { return vistos->esperar(texto); }
    // The kind and time of the latest message with this text.
    std::optional<BarraMensajes::Tipo> tipoDe(const QString &texto) const {
        const auto *m = vistos->buscar(texto);
        return m ? m->tipo : std::nullopt;
    }
    // -1 marks that no such message exists, a value no real duration takes.
    int duracionDe(const QString &texto) const {
        const auto *m = vistos->buscar(texto);
        return m ? m->ms : -1;
    }
    // In Qt, setCurrentIndex alone does not emit activated, which fires only on user choice.
    // Emitting it here runs the screen's reaction to a user pick.
    void elegirPunto(int i) {
        pantalla->selectorPuntoVenta()->setCurrentIndex(i);
        emit pantalla->selectorPuntoVenta()->activated(i);
    }
    // Every recorded body sent to the script, parsed as JSON, in send order.
    std::vector<Json> cuerpos(const char *script) const {
        std::vector<Json> c;
        for (const auto &p : peticionesA(script))
            c.push_back(json(p.cuerpo));
        return c;
    }

    // Shared with the service through fijar, so a test can change its list or its failure after
    // SetUp.
    std::shared_ptr<falsos::ImpresoraCruda> impresora;
    Navegador *nav = nullptr;
    LotterySettingsScreen *pantalla = nullptr;
    // QPointer reads as null if the object is destroyed, instead of dangling.
    QPointer<MensajesVistos> vistos;
};

// Everything shown comes from SetUp's replies. The cut-off is 5, the first point is selected, its
// table is requested with punto_venta_id=1, the other fields hold defaults, and no message
// appears.
TEST_F(Configuracion, OpensWithTheServersValues) {
    abrir();
    EXPECT_EQ(pantalla->minutosCierre(), 5);
    EXPECT_EQ(pantalla->campoMinutos()->text(), QStringLiteral("5"));
    // Server order kept, inactive draws shown too.
    EXPECT_EQ(pantalla->filasHorarios(), (QStringList{QStringLiteral("11:00 AM"), QStringLiteral("12:10 AM")}));
    // 11:00 minus 5 minutes is 10:55 AM, and 0:10 minus 5 minutes is 0:05, shown as 12:05 AM.
    EXPECT_EQ(pantalla->lineasCierre(), (QStringList{QStringLiteral("Sorteo 11:00 AM → Cierre 10:55 AM"),
                                                     QStringLiteral("Sorteo 12:10 AM → Cierre 12:05 AM")}));
    EXPECT_EQ(pantalla->selectorPuntoVenta()->currentText(), QStringLiteral("Punto Central (PV00001)"));
    EXPECT_EQ(pantalla->filasPremios(), (QStringList{QStringLiteral("L.5.00 | L.360.00"), QStringLiteral("L.10.00 | L.720.00")}));
    ASSERT_EQ(peticionesA("obtener_configuracion_premios.php").size(), 1u);
    EXPECT_EQ(peticionesA("obtener_configuracion_premios.php")[0].consulta, "punto_venta_id=1");
    // The multiplier, bet limits and daily limit appear through textoDecimal. The 10 chips are the
    // default allowed amounts.
    EXPECT_EQ(pantalla->campoMultiplicador()->text(), QStringLiteral("70.0"));
    EXPECT_EQ(pantalla->campoMinBet()->text(), QStringLiteral("5.0"));
    EXPECT_EQ(pantalla->campoMaxBet()->text(), QStringLiteral("500.0"));
    EXPECT_EQ(pantalla->campoDailyLimit()->text(), QStringLiteral("10000.0"));
    EXPECT_EQ(pantalla->chips().size(), 10);
    // An empty list means that no opening load failed or warned.
    EXPECT_TRUE(vistos->textos().isEmpty()) << vistos->textos().join(QLatin1Char('\n')).toStdString();
}

// Each case types into the minutes field and presses save. It then checks the message text, kind
// and duration, and either the exact body sent or that nothing was sent.
TEST_F(Configuracion, CutOffFieldAndSave) {
    struct Caso {
        const char *tecleado;
        const char *respuesta;  // nullptr: nothing may be sent
        int estado;
        const char *barra;
        BarraMensajes::Tipo tipo;
        int ms;
    };
    // Successes last 2000 ms, warnings 4000 and errors 3000. A reply of success:false with status
    // 200 and a reply with status 500 both count as failures, each with its own text.
    const std::vector<Caso> casos = {
        {"15", R"({"success": true})", 200, "Tiempo de cierre actualizado a 15 minutos", BarraMensajes::Exito, 2000},
        {"0", R"({"success": true})", 200, "Tiempo de cierre actualizado a 0 minutos", BarraMensajes::Exito, 2000},
        {"60", R"({"success": true})", 200, "Tiempo de cierre actualizado a 60 minutos", BarraMensajes::Exito, 2000},
        // What the field shows is what is saved, or nothing is.
        {"75", nullptr, 0, "El tiempo debe estar entre 0 y 60 minutos", BarraMensajes::Aviso, 4000},
        {"-1", nullptr, 0, "El tiempo debe estar entre 0 y 60 minutos", BarraMensajes::Aviso, 4000},
        {"abc", nullptr, 0, "El tiempo debe estar entre 0 y 60 minutos", BarraMensajes::Aviso, 4000},
        {"", nullptr, 0, "El tiempo debe estar entre 0 y 60 minutos", BarraMensajes::Aviso, 4000},
        {"20", R"({"success": false})", 200, "Error al guardar: Exception: No se pudo actualizar", BarraMensajes::Error, 3000},
        {"20", "{}", 500, "Error al guardar: Exception: Error: Exception: Error al actualizar tiempo de cierre",
         BarraMensajes::Error, 3000},
    };
    abrir();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        // Forgetting messages and requests per case keeps each check to the current case only.
        vistos->olvidar();
        servidor->olvidarPeticiones();
        // Cases without a reply keep the earlier one, but they must send nothing at all.
        if (c.respuesta)
            responderJson("actualizar_cierre_ventas.php", c.respuesta, c.estado);
        escribir(pantalla->campoMinutos(), QString::fromUtf8(c.tecleado));
        QTest::mouseClick(pantalla->botonGuardarCierre(), Qt::LeftButton);
        EXPECT_TRUE(esperarMensaje(QString::fromUtf8(c.barra)));
        EXPECT_EQ(tipoDe(QString::fromUtf8(c.barra)), c.tipo);
        EXPECT_EQ(duracionDe(QString::fromUtf8(c.barra)), c.ms);
        // Lets any request in flight finish before the requests are counted.
        ASSERT_TRUE(esperarReposo());
        const auto enviadas = peticionesA("actualizar_cierre_ventas.php");
        if (c.respuesta) {
            ASSERT_EQ(enviadas.size(), 1u);
            // The body is {"time":N} with the typed digits and no spaces.
            EXPECT_EQ(enviadas[0].cuerpo, std::string(R"({"time":)") + c.tecleado + "}");
        } else {
            EXPECT_TRUE(enviadas.empty());
        }
        // The waiting dialog is gone in every outcome.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Found by objectName. A dialog that is absent or hidden both count as closed.
            auto *d = pantalla->findChild<QDialog *>(QStringLiteral("esperaCierre"));
            return !d || !d->isVisible();
        }));
    }
    // Valid typing moves the example at once; invalid typing leaves it.
    escribir(pantalla->campoMinutos(), QStringLiteral("30"));
    // 30 minutes from 12:10 AM wraps back to 11:40 PM.
    EXPECT_EQ(pantalla->lineasCierre().last(), QStringLiteral("Sorteo 12:10 AM → Cierre 11:40 PM"));
    escribir(pantalla->campoMinutos(), QStringLiteral("abc"));
    // Unreadable text keeps the last valid value, 30, instead of resetting it.
    EXPECT_EQ(pantalla->minutosCierre(), 30);
    EXPECT_EQ(pantalla->lineasCierre().last(), QStringLiteral("Sorteo 12:10 AM → Cierre 11:40 PM"));
}

// A server value of 90 is shown and used for the examples (11:00 minus 90 minutes is 9:30 AM).
// Saving it is refused as outside 0 to 60, so no request is made.
TEST_F(Configuracion, ServerCutOffAboveAnHourShowsAndIsRefused) {
    responderJson("obtener_cierre_ventas.php", R"({"success": true, "data": {"time": 90}})");
    abrir();
    EXPECT_EQ(pantalla->campoMinutos()->text(), QStringLiteral("90"));
    EXPECT_EQ(pantalla->lineasCierre().first(), QStringLiteral("Sorteo 11:00 AM → Cierre 9:30 AM"));
    QTest::mouseClick(pantalla->botonGuardarCierre(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("El tiempo debe estar entre 0 y 60 minutos")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("actualizar_cierre_ventas.php").empty());
}

// Every opening load fails. The screen falls back to a 2-minute cut-off, a placeholder line
// instead of examples, the no-printers notice and the default table.
TEST_F(Configuracion, FailedLoadsAtOpening) {
    responderJson("obtener_cierre_ventas.php", "{}", 500);
    responderJson("horarios_sorteo.php", "{}", 500);
    responderJson("puntos_venta.php", "{}", 500);
    impresora->fallaLista = QStringLiteral("sin servicio");
    abrir();
    // Only the points-of-sale failure is checked by its text.
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Error al cargar puntos de venta: Exception: Error al obtener puntos de venta: 500")));
    EXPECT_EQ(pantalla->minutosCierre(), 2);
    EXPECT_EQ(pantalla->lineasCierre(), QStringList{QStringLiteral("No hay horarios de sorteo configurados")});
    EXPECT_TRUE(pantalla->avisoSinImpresoras()->isVisible());
    // The whole default table: 10 rows at multiplier 70.
    EXPECT_EQ(pantalla->configuracionPremios(), ajustesVenta::tablaPorDefecto());
    // No point of sale: saving the table is refused.
    QTest::mouseClick(pantalla->botonGuardarPremios(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Debe seleccionar un punto de venta")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("guardar_configuracion_premios.php").empty());
}

// Covers loading per point, the multiplier, prize editing, adding and removing amounts, and the
// save, in that order, each step building on the table the previous one left.
TEST_F(Configuracion, PrizeTableRules) {
    abrir();
    // Another point whose stored table is empty: the rows stay and the
    // allowed amounts are recomputed on top of them.
    responder("obtener_configuracion_premios.php", Respuesta::json(R"({"success": true, "data": []})"));
    // Index 1 is id 2. Point 1's rows (5 and 10) are recomputed at 70 and the eight other allowed
    // amounts are appended, giving 10 rows.
    elegirPunto(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargandoPremios(); }));
    EXPECT_EQ(peticionesA("obtener_configuracion_premios.php").back().consulta, "punto_venta_id=2");
    ASSERT_EQ(pantalla->filasPremios().size(), 10);
    EXPECT_EQ(pantalla->filasPremios().first(), QStringLiteral("L.5.00 | L.350.00"));
    EXPECT_EQ(pantalla->filasPremios().last(), QStringLiteral("L.500.00 | L.35000.00"));

    // Back to a stored table, which replaces every row.
    responderJson("obtener_configuracion_premios.php",
                  R"({"success": true, "data": [{"apuesta": 5, "premio": 360}, {"apuesta": 7, "premio": 490}]})");
    // Back to id 1. Its 7 row is not an allowed amount but stays as stored, and no allowed rows
    // are added.
    elegirPunto(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargandoPremios(); }));
    EXPECT_EQ(pantalla->filasPremios(), (QStringList{QStringLiteral("L.5.00 | L.360.00"), QStringLiteral("L.7.00 | L.490.00")}));

    // "Aplicar" with letters uses 70; with 0 zeroes only the allowed amounts.
    escribir(pantalla->campoMultiplicador(), QStringLiteral("x"));
    // Unreadable multiplier text falls back to 70.
    EXPECT_EQ(pantalla->multiplier(), 70);
    escribir(pantalla->campoMultiplicador(), QStringLiteral("0"));
    // Applying 0 sets the allowed 5 row to 0, keeps 7 at 490, and appends 10 and the other allowed
    // amounts at 0.
    QTest::mouseClick(pantalla->botonAplicar(), Qt::LeftButton);
    EXPECT_EQ(pantalla->filasPremios().mid(0, 3), (QStringList{QStringLiteral("L.5.00 | L.0.00"), QStringLiteral("L.7.00 | L.490.00"),
                                                               QStringLiteral("L.10.00 | L.0.00")}));
    // Restores 70, so the amount added later is priced at 35×70.
    escribir(pantalla->campoMultiplicador(), QStringLiteral("70"));

    // Editing a prize: a whole number of zero or more is taken; text that is
    // not a number closes the dialog and changes nothing; any other number
    // keeps the dialog open with its refusal.
    QTest::mouseClick(pantalla->botonesEditarPremio().first(), Qt::LeftButton);
    auto *d = dialogoAbierto<DialogoEditarPremio>(pantalla);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Editar Premio para L.5.00"));
    // sinNombreAccesible lists controls lacking an accessible name, and it must list none.
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    // This first opening only checks the title and names. Rejecting it changes nothing.
    d->reject();
    // The expected first row. It starts at 0 from the apply and changes only when a case is taken.
    QString fila = QStringLiteral("L.5.00 | L.0.00");
    // Each case gives a text and its outcome: Toma is taken, Rechaza is refused, and any other
    // outcome closes the dialog unchanged.
    for (const CasoPremio &c : casosPremio()) {
        SCOPED_TRACE(c.texto);
        vistos->olvidar();
        QTest::mouseClick(pantalla->botonesEditarPremio().first(), Qt::LeftButton);
        QPointer<DialogoEditarPremio> editar = dialogoAbierto<DialogoEditarPremio>(pantalla);
        ASSERT_TRUE(editar);
        escribir(editar->campo(), QString::fromUtf8(c.texto));
        // The field must keep the typed text as it is, so the refusal comes from the save and not
        // from input filtering.
        EXPECT_EQ(editar->campo()->text(), QString::fromUtf8(c.texto));
        QTest::mouseClick(editar->guardar(), Qt::LeftButton);
        if (c.fin == CasoPremio::Rechaza) {
            EXPECT_TRUE(esperarMensaje(QString::fromUtf8(kPremioNoValido)));
            EXPECT_TRUE(editar->isVisible());
            // A refusal leaves the dialog open, so it is closed here before waiting for its
            // deletion.
            editar->reject();
        }
        // Waiting until the QPointer is null makes sure this dialog is deleted, not just hidden,
        // before the next case opens a new one.
        ASSERT_TRUE(esperarDestruccion(editar));
        if (c.fin != CasoPremio::Rechaza) {
            // Taken and unchanged outcomes show no message.
            EXPECT_EQ(vistos->textos(), QStringList());
        }
        if (c.fin == CasoPremio::Toma)
            fila = QStringLiteral("L.5.00 | L.") + QString::number(c.premio, 'f', 2);
        EXPECT_EQ(pantalla->filasPremios().first(), fila);
    }
    // The last case taken in casosPremio leaves 420.
    EXPECT_EQ(fila, QStringLiteral("L.5.00 | L.420.00"));
    QTest::mouseClick(pantalla->botonesEditarPremio().first(), Qt::LeftButton);
    QPointer<DialogoEditarPremio> editar = dialogoAbierto<DialogoEditarPremio>(pantalla);
    ASSERT_TRUE(editar);
    escribir(editar->campo(), QStringLiteral("40"));
    QTest::mouseClick(editar->guardar(), Qt::LeftButton);
    ASSERT_TRUE(esperarDestruccion(editar));
    EXPECT_EQ(pantalla->filasPremios().first(), QStringLiteral("L.5.00 | L.40.00"));

    // Adding 35: a bad amount keeps the dialog open; 35 lands between 30 and
    // 40 and its row at the end of the table.
    QTest::mouseClick(pantalla->botonAgregarMonto(), Qt::LeftButton);
    auto *agregar = dialogoAbierto<DialogoAgregarMonto>(pantalla);
    ASSERT_TRUE(agregar);
    EXPECT_TRUE(sinNombreAccesible(agregar).isEmpty());
    // 12 (not allowed), a negative, letters and zero are each refused while the dialog stays open.
    for (const QString &malo : {QStringLiteral("12"), QStringLiteral("-5"), QStringLiteral("x"), QStringLiteral("0")}) {
        escribir(agregar->campo(), malo);
        QTest::mouseClick(agregar->agregar(), Qt::LeftButton);
        EXPECT_TRUE(agregar->isVisible()) << malo.toStdString();
    }
    escribir(agregar->campo(), QStringLiteral("35"));
    QTest::mouseClick(agregar->agregar(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->chips().contains(QStringLiteral("L.35")); }));
    // Chips follow the sorted amounts, so L.35 sits right after L.30.
    EXPECT_EQ(pantalla->chips().indexOf(QStringLiteral("L.35")), pantalla->chips().indexOf(QStringLiteral("L.30")) + 1);
    // The new row, 35×70 = 2450, goes at the end of the table, not in sorted place.
    EXPECT_EQ(pantalla->filasPremios().last(), QStringLiteral("L.35.00 | L.2450.00"));

    // Removing L.500 removes its row too.
    const int i500 = static_cast<int>(pantalla->chips().indexOf(QStringLiteral("L.500")));
    QTest::mouseClick(pantalla->botonesQuitarMonto()[i500], Qt::LeftButton);
    EXPECT_FALSE(pantalla->chips().contains(QStringLiteral("L.500")));
    // The 500 row held 0 after the apply with 0.
    EXPECT_FALSE(pantalla->filasPremios().contains(QStringLiteral("L.500.00 | L.0.00")));

    // The save sends exactly the rows shown, other amounts included.
    servidor->olvidarPeticiones();
    QTest::mouseClick(pantalla->botonGuardarPremios(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Configuración de premios guardada exitosamente")));
    // The bodies sent, parsed as JSON.
    const auto enviados = cuerpos("guardar_configuracion_premios.php");
    ASSERT_EQ(enviados.size(), 1u);
    // Point id 1 is still selected after elegirPunto(0).
    EXPECT_EQ(enviados[0]["punto_venta_id"], 1);
    EXPECT_EQ(enviados[0]["configuraciones"].size(), static_cast<size_t>(pantalla->filasPremios().size()));
    // Amounts and prizes go out as doubles (5.0). The first row carries the edited 40.
    EXPECT_EQ(enviados[0]["configuraciones"][0].dump(), R"({"apuesta":5.0,"premio":40.0})");
    EXPECT_EQ(enviados[0]["configuraciones"][1].dump(), R"({"apuesta":7.0,"premio":490.0})");
    EXPECT_EQ(enviados[0]["configuraciones"].back().dump(), R"({"apuesta":35.0,"premio":2450.0})");
}

TEST_F(Configuracion, LastChosenPointsTableWinsAndAFailedLoadBlocksTheSave) {
    abrir();
    // Point 2 answers late; point 1, chosen after it, answers first.
    auto tarde = retener("obtener_configuracion_premios.php",
                         Respuesta::json(R"({"success": true, "data": [{"apuesta": 5, "premio": 111}]})"));
    servidor->encolar("/quimora/obtener_configuracion_premios.php",
                      Respuesta::json(R"({"success": true, "data": [{"apuesta": 5, "premio": 222}]})"));
    elegirPunto(1);
    // Waits until point 2's request has reached the server and is being held.
    ASSERT_TRUE(esperarRetenidas(*tarde));
    EXPECT_EQ(peticionesA("obtener_configuracion_premios.php").back().consulta, "punto_venta_id=2");
    // Saving is disabled while the selected point's table is loading.
    EXPECT_FALSE(pantalla->botonGuardarPremios()->isEnabled());
    elegirPunto(0);
    // Three requests in all: the opening one, point 2 and point 1.
    ASSERT_TRUE(esperarPeticiones("obtener_configuracion_premios.php", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pantalla->cargandoPremios(); }));
    EXPECT_EQ(pantalla->filasPremios(), QStringList{QStringLiteral("L.5.00 | L.222.00")});
    // The late reply lands and is dropped.
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(pantalla->filasPremios(), QStringList{QStringLiteral("L.5.00 | L.222.00")});
    // Enabled again because the selected point's load succeeded.
    EXPECT_TRUE(pantalla->botonGuardarPremios()->isEnabled());

    // A failed load keeps the rows, says so, and blocks the save until a
    // load of the selected point succeeds.
    responderJson("obtener_configuracion_premios.php", "{}", 500);
    elegirPunto(1);
    const QString fallaCarga =
        QStringLiteral("Error al cargar configuración: Exception: Error: Exception: Error al cargar configuración de premios");
    EXPECT_TRUE(esperarMensaje(fallaCarga));
    // A failed load is a warning, not an error.
    EXPECT_EQ(tipoDe(fallaCarga), BarraMensajes::Aviso);
    EXPECT_EQ(pantalla->filasPremios(), QStringList{QStringLiteral("L.5.00 | L.222.00")});
    EXPECT_FALSE(pantalla->botonGuardarPremios()->isEnabled());
    servidor->olvidarPeticiones();
    // Calling the slot directly checks the guard inside the save itself, not only the disabled
    // button.
    pantalla->_guardarConfiguracionPremios();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("guardar_configuracion_premios.php").empty());
    responderJson("obtener_configuracion_premios.php", tablaUno);
    elegirPunto(1);
    // A successful reload of the selected point lifts the block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->botonGuardarPremios()->isEnabled(); }));

    // A refusal of the save is a failure.
    responderJson("guardar_configuracion_premios.php", R"({"success": false})");
    QTest::mouseClick(pantalla->botonGuardarPremios(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Error al guardar: Exception: No se pudo actualizar")));
    // The save goes to the point now selected, id 2.
    EXPECT_EQ(cuerpos("guardar_configuracion_premios.php").back()["punto_venta_id"], 2);
    responderJson("guardar_configuracion_premios.php", "{}", 500);
    QTest::mouseClick(pantalla->botonGuardarPremios(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Error al guardar: Exception: Error: Exception: Error al guardar configuración")));
}

// A point without an id sends no table request. Saving stays enabled but is refused with the
// selection message.
TEST_F(Configuracion, APointWithoutIdLoadsNothingAndIsNotSaved) {
    responderJson("puntos_venta.php", R"([{"nombre": "Sin guardar", "codigo": "PV00009", "telefono": "", "direccion": "", "encargado": "",
  "limite_venta_diario": 0, "activo": 1, "bloqueado": 0, "independiente": 0, "automatico": 0,
  "fecha_creacion": "2026-01-05 08:00:00", "fecha_actualizacion": null}])");
    abrir();
    EXPECT_TRUE(peticionesA("obtener_configuracion_premios.php").empty());
    EXPECT_TRUE(pantalla->botonGuardarPremios()->isEnabled());
    QTest::mouseClick(pantalla->botonGuardarPremios(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Debe seleccionar un punto de venta")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("guardar_configuracion_premios.php").empty());
}

TEST_F(Configuracion, PerNumberLimitsDialog) {
    responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 7, "limite": 300}, {"numero": 5, "limite": 500}, {"numero": 42, "limite": 250.5}]})");
    abrir();
    QTest::mouseClick(pantalla->botonLimites(), Qt::LeftButton);
    auto *d = dialogoAbierto<DialogoLimitesNumeros>(pantalla);
    ASSERT_TRUE(d);
    EXPECT_TRUE(sinNombreAccesible(d).isEmpty()) << sinNombreAccesible(d).join(QLatin1Char('\n')).toStdString();
    // The list request names accion "listar" and the first point's id.
    EXPECT_EQ(json(peticionesA("listar_limites.php")[0].cuerpo), json(R"({"accion":"listar","punto_venta_id":1})"));
    // Numbers are kept in the server's order, not sorted.
    EXPECT_EQ(d->numeros(), (QList<qint64>{7, 5, 42}));
    // Limits show through textoDecimal, so 250.5 keeps its fraction.
    EXPECT_EQ(textos(d->campos()), (QStringList{QStringLiteral("300.0"), QStringLiteral("500.0"), QStringLiteral("250.5")}));
    // The accessible name pads the number to two digits.
    EXPECT_EQ(d->campos()[1]->accessibleName(), QStringLiteral("Límite 05"));

    // Another point: its list replaces the rows wholly; "Guardar" waits for it.
    auto lista = retener("listar_limites.php", Respuesta::json(R"({"success": true, "limites": [{"numero": 1, "limite": 100}]})"));
    d->selector()->setCurrentIndex(1);
    emit d->selector()->activated(1);
    ASSERT_TRUE(esperarRetenidas(*lista));
    EXPECT_FALSE(d->guardar()->isEnabled());
    lista->abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->guardar()->isEnabled(); }));
    EXPECT_EQ(d->puntoSeleccionado(), 2);
    EXPECT_EQ(d->numeros(), QList<qint64>{1});

    // A failed load puts the selector back on the point whose rows show.
    servidor->encolar("/quimora/listar_limites.php", Respuesta::json("{}", 500));
    d->selector()->setCurrentIndex(0);
    emit d->selector()->activated(0);
    EXPECT_TRUE(esperarMensaje(
        QStringLiteral("Error al cargar límites: Exception: Error de conexión: Exception: Error del servidor: 500")));
    EXPECT_EQ(d->selector()->currentIndex(), 1);
    EXPECT_EQ(d->puntoSeleccionado(), 2);
    EXPECT_EQ(d->numeros(), QList<qint64>{1});

    // A failed save keeps the dialog and its texts.
    escribir(d->campos()[0], QStringLiteral("150"));
    // Saving uses the same script with accion "guardar". A success:false reply shows its error
    // text.
    servidor->encolar("/quimora/listar_limites.php", Respuesta::json(R"({"success": false, "error": "Sin permiso"})"));
    QTest::mouseClick(d->guardar(), Qt::LeftButton);
    const QString fallaGuardar = QStringLiteral("Error al guardar: Exception: Error de conexión: Exception: Sin permiso");
    EXPECT_TRUE(esperarMensaje(fallaGuardar));
    EXPECT_EQ(tipoDe(fallaGuardar), BarraMensajes::Error);
    EXPECT_TRUE(d->isVisible());
    // The edited text survives so the user can retry.
    EXPECT_EQ(d->campos()[0]->text(), QStringLiteral("150"));

    // Saved under the point shown; the dialog closes.
    servidor->olvidarPeticiones();
    servidor->encolar("/quimora/listar_limites.php", Respuesta::json(R"({"success": true})"));
    QTest::mouseClick(d->guardar(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Límites guardados correctamente")));
    EXPECT_EQ(tipoDe(QStringLiteral("Límites guardados correctamente")), BarraMensajes::Exito);
    EXPECT_TRUE(dialogoCerrado<DialogoLimitesNumeros>(pantalla));
    ASSERT_EQ(peticionesA("listar_limites.php").size(), 1u);
    // Each row carries the id of the point shown, here 2.
    EXPECT_EQ(peticionesA("listar_limites.php")[0].cuerpo,
              R"({"accion":"guardar","limites":[{"numero":1,"limite":150.0,"punto_venta_id":2}]})");
}

TEST_F(Configuracion, PerNumberLimitsLateReplyForAnAbandonedPointIsDropped) {
    responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 7, "limite": 300}]})");
    abrir();
    QTest::mouseClick(pantalla->botonLimites(), Qt::LeftButton);
    auto *d = dialogoAbierto<DialogoLimitesNumeros>(pantalla);
    ASSERT_TRUE(d);
    auto tarde = retener("listar_limites.php", Respuesta::json(R"({"success": true, "limites": [{"numero": 1, "limite": 100}]})"));
    d->selector()->setCurrentIndex(1);
    emit d->selector()->activated(1);
    ASSERT_TRUE(esperarRetenidas(*tarde));
    EXPECT_FALSE(d->guardar()->isEnabled());
    // Back to the point whose rows show, before the other answers: its
    // limits are read again, and "Guardar" waits for them.
    auto vuelta = retener("listar_limites.php", Respuesta::json(R"({"success": true, "limites": [{"numero": 7, "limite": 350}]})"));
    d->selector()->setCurrentIndex(0);
    emit d->selector()->activated(0);
    ASSERT_TRUE(esperarRetenidas(*vuelta));
    EXPECT_FALSE(d->guardar()->isEnabled());
    EXPECT_EQ(json(peticionesA("listar_limites.php").back().cuerpo), json(R"({"accion":"listar","punto_venta_id":1})"));
    vuelta->abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->guardar()->isEnabled(); }));
    // Point 2's reply lands after point 1's and is dropped, so the fresh 350 stays.
    tarde->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(d->guardar()->isEnabled());
    EXPECT_EQ(d->puntoSeleccionado(), 1);
    EXPECT_EQ(d->numeros(), QList<qint64>{7});
    EXPECT_EQ(textos(d->campos()), QStringList{QStringLiteral("350.0")});
    EXPECT_EQ(d->selector()->currentIndex(), 0);

    // The save writes the rows just read under that point.
    servidor->olvidarPeticiones();
    servidor->encolar("/quimora/listar_limites.php", Respuesta::json(R"({"success": true})"));
    QTest::mouseClick(d->guardar(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Límites guardados correctamente")));
    ASSERT_EQ(peticionesA("listar_limites.php").size(), 1u);
    EXPECT_EQ(peticionesA("listar_limites.php")[0].cuerpo,
              R"({"accion":"guardar","limites":[{"numero":7,"limite":350.0,"punto_venta_id":1}]})");
}

// Both rows are edited to bad values before the first save.
TEST_F(Configuracion, PerNumberLimitsSaveRefusesUnreadableOrNegativeRows) {
    responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 7, "limite": 300}, {"numero": 8, "limite": 400}]})");
    abrir();
    QTest::mouseClick(pantalla->botonLimites(), Qt::LeftButton);
    auto *d = dialogoAbierto<DialogoLimitesNumeros>(pantalla);
    ASSERT_TRUE(d);
    escribir(d->campos()[0], QStringLiteral("abc"));
    escribir(d->campos()[1], QStringLiteral("-10"));
    servidor->olvidarPeticiones();
    responderJson("listar_limites.php", R"({"success": true})");
    // Nothing is stored while a row does not read as a limit: the rows are named.
    QTest::mouseClick(d->guardar(), Qt::LeftButton);
    // The bad rows are named by their padded numbers, separated by commas. Nothing is sent and the
    // dialog stays open.
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Límites inválidos en los números: 07, 08")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("listar_limites.php").empty());
    EXPECT_TRUE(d->isVisible());

    escribir(d->campos()[0], QStringLiteral("150"));
    // Zero counts as a valid limit and is sent as 0.0.
    escribir(d->campos()[1], QStringLiteral("0"));
    QTest::mouseClick(d->guardar(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Límites guardados correctamente")));
    ASSERT_EQ(peticionesA("listar_limites.php").size(), 1u);
    EXPECT_EQ(peticionesA("listar_limites.php")[0].cuerpo,
              R"({"accion":"guardar","limites":[{"numero":7,"limite":150.0,"punto_venta_id":1},{"numero":8,"limite":0.0,"punto_venta_id":1}]})");
}

// The dialog must not open when there is no point of sale or when the limits load fails.
TEST_F(Configuracion, PerNumberLimitsDialogDoesNotOpenWhenLoadsFail) {
    struct Caso {
        const char *puntos;
        int estadoLimites;
        const char *barra;
    };
    const std::vector<Caso> casos = {
        {"[]", 200, "No hay puntos de venta disponibles"},
        {dosPuntos, 500, "Error al cargar límites: Exception: Error de conexión: Exception: Error del servidor: 500"},
    };
    abrir();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.barra);
        // Replies are set per case, since opening the dialog reads the points again.
        responderJson("puntos_venta.php", c.puntos);
        responderJson("listar_limites.php", R"({"success": true, "limites": []})", c.estadoLimites);
        QTest::mouseClick(pantalla->botonLimites(), Qt::LeftButton);
        EXPECT_TRUE(esperarMensaje(QString::fromUtf8(c.barra)));
        ASSERT_TRUE(esperarReposo());
        // No dialog object exists at all, not merely a hidden one.
        EXPECT_FALSE(pantalla->findChild<DialogoLimitesNumeros *>());
    }
}

TEST_F(Configuracion, PrinterSection) {
    {
        Preferencias p;
        p.escribirTexto(clavesPreferencia::impresoraBoletos, QStringLiteral("Vieja"));
        p.escribirEntero(clavesPreferencia::numeroCopiasTicket, 7);
    }
    impresora->lista = {QStringLiteral("EPSON THERMAL"), QStringLiteral("Pos-58"), QStringLiteral("HP LaserJet")};
    abrir();
    // A stored printer no longer installed shows no choice; a count above 5
    // shows as it is, with only the minus button enabled.
    EXPECT_EQ(pantalla->selectorImpresora()->currentIndex(), -1);
    EXPECT_EQ(pantalla->textoCopias()->text(), QStringLiteral("7 copias"));
    EXPECT_TRUE(pantalla->botonMenosCopias()->isEnabled());
    // The count of 7 is above 5, so plus is disabled while minus stays enabled.
    EXPECT_FALSE(pantalla->botonMasCopias()->isEnabled());
    // Receipt printers by name, in lower case.
    QList<bool> recibo;
    for (int i = 0; i < pantalla->selectorImpresora()->count(); ++i)
        recibo << pantalla->selectorImpresora()->itemData(i, Qt::UserRole).toBool();
    EXPECT_EQ(recibo, (QList<bool>{true, true, false}));

    // Saving without a new choice writes the stored name again.
    QTest::mouseClick(pantalla->botonGuardarImpresora(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Configuración de impresora guardada")));
    EXPECT_EQ(duracionDe(QStringLiteral("Configuración de impresora guardada")), 2000);
    EXPECT_EQ(Preferencias().texto(clavesPreferencia::impresoraBoletos), QStringLiteral("Vieja"));

    // The stepper stays within 1 to 5.
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(pantalla->botonMenosCopias(), Qt::LeftButton);
    EXPECT_EQ(pantalla->numeroCopias(), 1);
    EXPECT_EQ(pantalla->textoCopias()->text(), QStringLiteral("1 copia"));
    EXPECT_FALSE(pantalla->botonMenosCopias()->isEnabled());
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(pantalla->botonMasCopias(), Qt::LeftButton);
    EXPECT_EQ(pantalla->numeroCopias(), 5);
    EXPECT_FALSE(pantalla->botonMasCopias()->isEnabled());
    QTest::mouseClick(pantalla->botonMenosCopias(), Qt::LeftButton);
    // Two clicks down from 5 leave 3, which the next save stores.
    QTest::mouseClick(pantalla->botonMenosCopias(), Qt::LeftButton);

    // Index 1 is "Pos-58".
    pantalla->selectorImpresora()->setCurrentIndex(1);
    emit pantalla->selectorImpresora()->activated(1);
    vistos->olvidar();
    QTest::mouseClick(pantalla->botonGuardarImpresora(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Configuración de impresora guardada")));
    EXPECT_EQ(Preferencias().texto(clavesPreferencia::impresoraBoletos), QStringLiteral("Pos-58"));
    EXPECT_EQ(Preferencias().entero(clavesPreferencia::numeroCopiasTicket), 3);

    // A store that refuses the write says so.
    QFile bloqueo(carpeta.filePath(QStringLiteral("bloqueo")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("bloqueo/preferencias.ini")));
    vistos->olvidar();
    QTest::mouseClick(pantalla->botonGuardarImpresora(), Qt::LeftButton);
    const QString fallaImpresora = QStringLiteral("Error al guardar la configuración de impresora");
    EXPECT_TRUE(esperarMensaje(fallaImpresora));
    EXPECT_EQ(tipoDe(fallaImpresora), BarraMensajes::Error);
    EXPECT_EQ(duracionDe(fallaImpresora), 3000);
}

// With no printers listed, the save stores only the copy count.
TEST_F(Configuracion, PrinterSaveWithNothingChosenWritesOnlyTheCopies) {
    impresora->lista = {};
    abrir();
    EXPECT_TRUE(pantalla->avisoSinImpresoras()->isVisible());
    // The list can be read again.
    impresora->lista = {QStringLiteral("Custom P3L")};
    // The refresh reads the service's list again, which now holds one printer.
    QTest::mouseClick(pantalla->botonActualizarImpresoras(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->selectorImpresora()->isVisible(); }));
    QTest::mouseClick(pantalla->botonMasCopias(), Qt::LeftButton);
    QTest::mouseClick(pantalla->botonGuardarImpresora(), Qt::LeftButton);
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Configuración de impresora guardada")));
    // No name is written, so the key reads as nullopt. One click up left the count at 2.
    EXPECT_EQ(Preferencias().texto(clavesPreferencia::impresoraBoletos), std::nullopt);
    EXPECT_EQ(Preferencias().entero(clavesPreferencia::numeroCopiasTicket), 2);
}

TEST_F(Configuracion, DrawTimesEditing) {
    abrir();
    // Opens the draw-time dialog through the button, sets its hour and minute spin boxes, then
    // accepts or rejects it and waits for its deletion.
    auto elegirHora = [&](QAbstractButton *boton, QTime hora, bool aceptar = true) {
        QTest::mouseClick(boton, Qt::LeftButton);
        auto *d = dialogoAbierto<DialogoHoraSorteo>(pantalla);
        ASSERT_TRUE(d);
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        d->horas()->setValue(hora.hour());
        d->minutos()->setValue(hora.minute());
        QPointer<DialogoHoraSorteo> dialogo(d);
        aceptar ? d->accept() : d->reject();
        ASSERT_TRUE(esperarDestruccion(dialogo));
    };
    // 11:00 AM, 12:10 AM as the server sent them; an addition sorts the list.
    elegirHora(pantalla->botonAgregarHorario(), QTime(8, 30));
    EXPECT_EQ(pantalla->filasHorarios(),
              (QStringList{QStringLiteral("12:10 AM"), QStringLiteral("8:30 AM"), QStringLiteral("11:00 AM")}));
    // Row 2 (11:00) becomes 7:15 and the list is sorted again.
    elegirHora(pantalla->botonesEditarHora()[2], QTime(7, 15));
    EXPECT_EQ(pantalla->filasHorarios(),
              (QStringList{QStringLiteral("12:10 AM"), QStringLiteral("7:15 AM"), QStringLiteral("8:30 AM")}));
    // A duplicate 8:30 is accepted, growing the list to 4. The rejected 23:00 adds nothing.
    elegirHora(pantalla->botonAgregarHorario(), QTime(8, 30));
    elegirHora(pantalla->botonAgregarHorario(), QTime(23, 0), false);
    EXPECT_EQ(pantalla->filasHorarios().size(), 4);
    // One closing example per draw time.
    EXPECT_EQ(pantalla->lineasCierre().size(), 4);
    // Removes through the first button until none is left. The last row remains, and its remove
    // button disappears while its edit button stays.
    while (pantalla->botonesQuitarHora().size() > 0)
        QTest::mouseClick(pantalla->botonesQuitarHora()[0], Qt::LeftButton);
    EXPECT_EQ(pantalla->filasHorarios().size(), 1);
    EXPECT_EQ(pantalla->botonesEditarHora().size(), 1);
}

TEST_F(Configuracion, ResetAndTheSaveAction) {
    abrir();
    // Opens the reset confirmation, found by objectName, presses the button with the given text
    // and waits for the dialog's deletion.
    auto restablecer = [&](const QString &boton) {
        QTest::mouseClick(pantalla->accionRestablecer(), Qt::LeftButton);
        QDialog *d = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            d = pantalla->findChild<QDialog *>(QStringLiteral("dialogoRestablecer"));
            return d && d->isVisible();
        }));
        EXPECT_TRUE(sinNombreAccesible(d).isEmpty());
        QPointer<QDialog> dialogo(d);
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == boton)
                QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(esperarDestruccion(dialogo));
    };
    // Amount 35 added earlier, a multiplier of 10 and changed limits.
    escribir(pantalla->campoMultiplicador(), QStringLiteral("10"));
    // An empty max bet falls back to 500.
    escribir(pantalla->campoMaxBet(), QString());
    EXPECT_EQ(pantalla->maxBet(), 500);
    escribir(pantalla->campoMinBet(), QStringLiteral("7"));
    escribir(pantalla->campoMinutos(), QStringLiteral("30"));
    QTest::mouseClick(pantalla->botonAgregarMonto(), Qt::LeftButton);
    auto *agregar = dialogoAbierto<DialogoAgregarMonto>(pantalla);
    ASSERT_TRUE(agregar);
    escribir(agregar->campo(), QStringLiteral("35"));
    QTest::mouseClick(agregar->agregar(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->chips().contains(QStringLiteral("L.35")); }));
    // With multiplier 10, the new row is 35×10 = 350.
    EXPECT_EQ(pantalla->filasPremios().last(), QStringLiteral("L.35.00 | L.350.00"));

    // Cancelar changes neither the multiplier nor the cut-off.
    restablecer(QStringLiteral("Cancelar"));
    EXPECT_EQ(pantalla->multiplier(), 10);
    EXPECT_EQ(pantalla->minutosCierre(), 30);

    // Restablecer brings back three draws (9 AM, 3 PM, 9 PM), a 2-minute cut-off, multiplier 70
    // and min bet 5. The added 35 stays, and rows are recomputed at 70: 35→2450 and 5→350.
    restablecer(QStringLiteral("Restablecer"));
    EXPECT_TRUE(esperarMensaje(QStringLiteral("Configuración restablecida")));
    EXPECT_EQ(tipoDe(QStringLiteral("Configuración restablecida")), BarraMensajes::Info);
    EXPECT_EQ(pantalla->filasHorarios(),
              (QStringList{QStringLiteral("9:00 AM"), QStringLiteral("3:00 PM"), QStringLiteral("9:00 PM")}));
    EXPECT_EQ(pantalla->lineasCierre(), (QStringList{QStringLiteral("Sorteo 9:00 AM → Cierre 8:58 AM"),
                                                     QStringLiteral("Sorteo 3:00 PM → Cierre 2:58 PM"),
                                                     QStringLiteral("Sorteo 9:00 PM → Cierre 8:58 PM")}));
    EXPECT_EQ(pantalla->campoMinutos()->text(), QStringLiteral("2"));
    EXPECT_EQ(pantalla->multiplier(), 70);
    EXPECT_EQ(pantalla->minBet(), 5);
    EXPECT_EQ(pantalla->campoMinBet()->text(), QStringLiteral("5.0"));
    EXPECT_TRUE(pantalla->chips().contains(QStringLiteral("L.35")));
    EXPECT_TRUE(pantalla->filasPremios().contains(QStringLiteral("L.35.00 | L.2450.00")));
    EXPECT_EQ(pantalla->filasPremios().first(), QStringLiteral("L.5.00 | L.350.00"));

    // The title bar's save stores nothing and says so.
    servidor->olvidarPeticiones();
    vistos->olvidar();
    QTest::mouseClick(pantalla->accionGuardar(), Qt::LeftButton);
    const QString aviso = QStringLiteral(
        "Cada sección se guarda con su propio botón; horarios, multiplicador, montos y límites de apuesta no se guardan");
    EXPECT_TRUE(esperarMensaje(aviso));
    EXPECT_EQ(tipoDe(aviso), BarraMensajes::Info);
    ASSERT_TRUE(esperarReposo());
    // No request of any kind reaches the server.
    EXPECT_TRUE(servidor->peticiones().empty());
}

// In these cases, two columns appear only above 1200 wide. The margin is 16 at 800, 20 at 801 and
// 1200, and 24 at 1201.
TEST_F(Configuracion, LayoutByWidth) {
    struct Caso {
        int ancho;
        bool dos;
        int margen;
    };
    abrir(800);
    // The last case, 801 after 1201, checks that narrowing the window returns to one column.
    for (const Caso &c : {Caso{800, false, 16}, Caso{1200, false, 20}, Caso{1201, true, 24}, Caso{801, false, 20}}) {
        SCOPED_TRACE(c.ancho);
        nav->resize(c.ancho, 800);
        // The resize reaches the screen through the navigator's layout, so the test waits for the
        // width to match.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla->width() == c.ancho; }));
        ASSERT_EQ(pantalla->width(), c.ancho);
        EXPECT_EQ(pantalla->dosColumnas(), c.dos);
        EXPECT_EQ(pantalla->margen(), c.margen);
    }
}

// Each of the four panel buttons must stack its administration screen on top, and closing it must
// return to this screen.
TEST_F(Configuracion, PanelsOpenTheAdministrationScreens) {
    // What the administration screens load comes from the sample replies.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    abrir();
    const QStringList esperadas = {QStringLiteral("CrearPuntoVentaScreen"), QStringLiteral("ListaPuntosVentaScreen"),
                                   QStringLiteral("CrearUsuarioScreen"), QStringLiteral("ListaUsuariosScreen")};
    ASSERT_EQ(pantalla->botonesPaneles().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(pantalla->botonesPaneles()[i], Qt::LeftButton);
        // Each panel pushes exactly one screen on top of the settings screen.
        ASSERT_EQ(nav->profundidad(), 2);
        EXPECT_EQ(nav->actual()->objectName(), esperadas[i]);
        // Its loads land before it closes.
        ASSERT_TRUE(esperarReposo());
        nav->cerrar(nav->actual());
        EXPECT_EQ(nav->actual(), pantalla);
    }
}

// Checked at both a one-column width (800) and a two-column width (1300).
TEST_F(Configuracion, EveryControlHasAName) {
    for (int ancho : {800, 1300}) {
        abrir(ancho);
        EXPECT_TRUE(sinNombreAccesible(pantalla).isEmpty()) << sinNombreAccesible(pantalla).join(QLatin1Char('\n')).toStdString();
        // Nulling after the delete keeps the next abrir and TearDown from deleting it twice.
        delete nav;
        nav = nullptr;
        servidor->olvidarPeticiones();
    }
}
