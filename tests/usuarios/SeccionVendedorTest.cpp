// The vendor's own prize table and limits inside the editing form: loading
// what is stored, the two switches, both copies with their confirmations,
// the whole-number rule of prizes, the limit editor and the two saves.
#include "ApoyoUsuarios.h"
#include "CasosPremio.h"

#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioVendedor.h"

#include "comun/Accesibilidad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>

using namespace usuarios_prueba;
using apoyo::CasoPremio;
using apoyo::casosPremio;
using apoyo::kPremioNoValido;

namespace {

// The default user is a vendor with id 4 at point 2, and it is active; in the second test, point 1
// or the digitador type leaves the vendor section hidden.
const std::string vendedor = R"({"idusuario": 4, "usuario": "carlos", "telefono": "4444", "tipo_usuario": "vendedor",
  "punto_venta_id": 2, "activo": 1})";

// The fixture remembers the form opened last in pantalla, so tests can reach controls that belong
// to the whole form, such as the point combo or the type radios.
class SeccionVendedorPrueba : public ConUsuarios {
protected:
    // The user reply is queued before the screen with id 4 is built, so it is ready when the
    // screen loads. EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in
    // functions that return void. Each call replaces pantalla with the new screen.
    SeccionVendedor *abrir(const std::string &usuario = vendedor) {
        responderUsuario(usuario);
        auto *p = new EditarUsuarioScreen(4);
        mostrar(p);
        // The user, then what the vendor has stored for the section.
        EXPECT_TRUE(esperarReposo());
        EXPECT_TRUE(!p->ocupado() && p->usuarioCargado());
        pantalla = p;
        return p->seccionVendedor();
    }
    // Returns the body of the last request sent to a script, or an empty string when there was
    // none. A test that expected a request then fails on the comparison instead of reading back()
    // of an empty list.
    std::string ultimo(const char *script) const {
        const auto p = peticionesA(script);
        return p.empty() ? std::string() : p.back().cuerpo;
    }
    // Keeps only the prize of each pair and drops the bet, so whole tables can be compared as one
    // list.
    QList<double> premios(SeccionVendedor *s) const {
        QList<double> out;
        for (const auto &p : s->premios())
            out.append(p.second);
        return out;
    }
    EditarUsuarioScreen *pantalla = nullptr;
};

// Builds the expected save body: 100 entries for numbers 0 to 99, each with usuario_id 4 and the
// limit the callback gives. For example, a callback that returns 100.5 for 7 gives
// {"usuario_id":4,"numero":7,"limite":100.5}.
Json limites100(std::function<double(int)> limite) {
    Json l = Json::array();
    for (int n = 0; n < 100; ++n)
        l.push_back(Json::object({{"usuario_id", 4}, {"numero", n}, {"limite", limite(n)}}));
    return Json::object({{"limites", l}});
}

}  // namespace

TEST_F(SeccionVendedorPrueba, LoadsWhatIsStoredAndSavesIt) {
    // Two prize rows are stored, and limits only for 7 and 99. Every other number shows the
    // default 500.00, as limite08 does below.
    responderJson("obtener_configuracion_premios_usuario.php",
                  R"({"success": true, "tiene_configuracion": true, "configuracion": [{"apuesta": 5, "premio": 375}, {"apuesta": 10, "premio": 750}]})");
    responderJson("listar_limites_numeros_usuario.php",
                  R"({"success": true, "tiene_configuracion": true, "limites": [{"numero": 7, "limite": 100.5}, {"numero": 99, "limite": 0}]})");
    SeccionVendedor *s = abrir();
    EXPECT_TRUE(s->usarLimitesPersonalizados());
    EXPECT_TRUE(s->usarConfigPersonalizada());
    EXPECT_EQ(premios(s), (QList<double>{375, 750}));
    EXPECT_EQ(ultimo("obtener_configuracion_premios_usuario.php"), R"({"usuario_id":4})");
    // Limits are shown with two decimals, so the stored 100.5 reads "100.50".
    EXPECT_EQ(hijo<QLineEdit>(s, "limite07")->text(), "100.50");
    EXPECT_EQ(hijo<QLineEdit>(s, "limite08")->text(), "500.00");
    EXPECT_EQ(sinNombreAccesible(s), QStringList());
    // The second tab is walked as well, since its controls only count once that page is shown.
    s->findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_EQ(sinNombreAccesible(s), QStringList());

    // Emptying a field keeps that number's limit.
    auto *campo = hijo<QLineEdit>(s, "limite07");
    // The field for 7 is emptied, yet the expected body still sends 100.5 for 7. The stored 0 for
    // 99 is also kept and is not replaced by 500.
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    hijo(s, "guardarLimites")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Límites personalizados guardados exitosamente")));
    EXPECT_EQ(ultimo("guardar_limites_numeros_usuario.php"),
              limites100([](int n) { return n == 7 ? 100.5 : n == 99 ? 0.0 : 500.0; }).dump());

    hijo(s, "guardarPremios")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Configuración de premios guardada exitosamente")));
    EXPECT_EQ(ultimo("guardar_configuracion_premios_usuario.php"),
              R"({"usuario_id":4,"configuracion":[{"apuesta":5,"premio":375},{"apuesta":10,"premio":750}]})");

    // A reply with success false gives the error bar instead of the success text.
    responderJson("guardar_limites_numeros_usuario.php", R"({"success": false})");
    hijo(s, "guardarLimites")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al guardar límites")));
}

TEST_F(SeccionVendedorPrueba, NothingStoredOrNoIndependentVendorLeavesBothOff) {
    // An empty limits list leaves limits off even though tiene_configuracion is true.
    responderJson("listar_limites_numeros_usuario.php", R"({"success": true, "tiene_configuracion": true, "limites": []})");
    SeccionVendedor *s = abrir();
    // The list is asked for exactly once while loading.
    EXPECT_EQ(peticionesA("listar_limites_numeros_usuario.php").size(), 1u);
    EXPECT_FALSE(s->usarConfigPersonalizada());
    EXPECT_FALSE(s->usarLimitesPersonalizados());
    QStringList subtitulos;
    for (QLabel *l : s->findChildren<QLabel *>())
        subtitulos << l->text();
    EXPECT_TRUE(subtitulos.contains("Usando configuración del punto de venta"));
    EXPECT_TRUE(subtitulos.contains("Usando límites del punto de venta"));
    // The first form is closed before the log is cleared.
    pantalla->cerrarCon();

    // Clearing the request log means the check at the end only counts requests made after this
    // point.
    servidor->olvidarPeticiones();
    abrir(R"({"idusuario": 4, "usuario": "carlos", "tipo_usuario": "vendedor", "punto_venta_id": 1, "activo": 1})");
    EXPECT_FALSE(pantalla->seccionVendedor()->isVisibleTo(pantalla));
    // A digitador at point 2 is also hidden, which shows that both the type and the point decide
    // the section.
    abrir(R"({"idusuario": 4, "usuario": "carlos", "tipo_usuario": "digitador", "punto_venta_id": 2, "activo": 1})");
    EXPECT_FALSE(pantalla->seccionVendedor()->isVisibleTo(pantalla));
    // Choosing Vendedor shows it with its state, without asking for it again.
    hijo<QRadioButton>(pantalla, "tipo_vendedor")->click();
    EXPECT_TRUE(pantalla->seccionVendedor()->isVisibleTo(pantalla));
    ASSERT_TRUE(esperarReposo());
    // Switching the type shows the section from the state loaded at open, and no prize request is
    // sent again.
    EXPECT_TRUE(peticionesA("obtener_configuracion_premios_usuario.php").empty());
}

TEST_F(SeccionVendedorPrueba, SwitchingPrizesOnReadsThePointOrFallsBackWithAWord) {
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 5, "premio": 400}, {"apuesta": 10, "premio": 800}]})");
    SeccionVendedor *s = abrir();
    auto *usar = hijo<QCheckBox>(s, "usarPremios");
    // Ticking the box fetches the point's table from the v2 script, with the stored point and the
    // user in the query.
    usar->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(s->premios().size(), 2);
    EXPECT_EQ(peticionesA("obtener_configuracion_premios_v2.php").back().consulta, "punto_venta_id=2&usuario_id=4");
    // Unticking clears the table.
    usar->click();
    EXPECT_TRUE(s->premios().isEmpty());

    // The multiplier is emptied before the fetch fails. The error text goes to the bar and the
    // default table stands in: 70 times each bet, for example 5 times 70 gives 350, the same list
    // tablaPorDefecto(70) gives.
    responderJson("obtener_configuracion_premios_v2.php", R"({"success": false, "error": "Sin tabla"})");
    hijo<QLineEdit>(s, "multiplicador")->setText(QString());
    usar->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Sin tabla")));
    EXPECT_EQ(premios(s), (QList<double>{350, 700, 1050, 1400, 1750, 2100, 2800, 3500, 7000, 35000}));
    // Applying 80 recomputes from the bets, so the first bet of 5 becomes 400. Applying does not
    // save anything.
    hijo<QLineEdit>(s, "multiplicador")->setText(QStringLiteral("80"));
    hijo(s, "aplicarMultiplicador")->click();
    EXPECT_EQ(s->premios().first().second, 400);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("guardar_configuracion_premios_usuario.php").empty());
}

TEST_F(SeccionVendedorPrueba, CopyingPrizesAsksFirstAndUsesTheChosenPoint) {
    SeccionVendedor *s = abrir();
    // Index 2 is point 3, as the query checked below shows. Copying uses the point chosen in the
    // form, not the stored point 2.
    hijo<QComboBox>(pantalla, "puntoVenta")->setCurrentIndex(2);  // another independent point, not saved
    hijo(s, "copiarPremios")->click();
    auto *d = esperarDialogo(QStringLiteral("copiarPremiosDialogo"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(sinNombreAccesible(d), QStringList());
    // Declining the confirmation sends no request.
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarPremiosDialogo"), false));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("obtener_configuracion_premios_v2.php").empty());

    // A successful reply with no configuracion gives a message and leaves the personal switch off.
    responderJson("obtener_configuracion_premios_v2.php", R"({"success": true})");
    hijo(s, "copiarPremios")->click();
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarPremiosDialogo"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("No hay configuración de premios en el punto de venta")));
    EXPECT_FALSE(s->usarConfigPersonalizada());
    EXPECT_EQ(peticionesA("obtener_configuracion_premios_v2.php").back().consulta, "punto_venta_id=3&usuario_id=4");

    // A table with fractions is still copied and turns the switch on. It is only refused when
    // saved.
    responderJson("obtener_configuracion_premios_v2.php",
                  R"({"success": true, "configuracion": [{"apuesta": 7.5, "premio": 350.75}, {"apuesta": 10, "premio": 700}]})");
    hijo(s, "copiarPremios")->click();
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarPremiosDialogo"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Configuración de premios copiada del punto de venta")));
    EXPECT_TRUE(s->usarConfigPersonalizada());

    // A table that still holds a fraction is not sent.
    hijo(s, "guardarPremios")->click();
    // The message names the first fractional bet, 7.5, formatted as L.7.50.
    EXPECT_TRUE(esperarBarra(QStringLiteral("La apuesta L.7.50 tiene decimales; solo se guardan montos enteros")));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("guardar_configuracion_premios_usuario.php").empty());
}

TEST_F(SeccionVendedorPrueba, ThePrizeDialogRefusesFractions) {
    // The point has no table of its own: the default one stands in.
    responderJson("obtener_configuracion_premios_v2.php", R"({"success": true})");
    SeccionVendedor *s = abrir();
    hijo<QCheckBox>(s, "usarPremios")->click();
    ASSERT_TRUE(esperarReposo());
    // The default table has 10 rows.
    ASSERT_EQ(s->premios().size(), 10);
    // Opens the editor of the first row, types the text and presses Guardar or Cancelar. It
    // returns the error shown if the dialog stayed open, an empty string if the dialog closed, and
    // "sin diálogo" if no dialog appeared. QPointer turns null once the dialog is deleted.
    const auto editar = [&](const QString &texto, bool aceptar) {
        s->findChildren<QPushButton *>(QStringLiteral("editarPremio")).first()->click();
        QPointer<QDialog> d = esperarDialogo(QStringLiteral("editarPremio"));
        if (!d)
            return QString(QStringLiteral("sin diálogo"));
        EXPECT_EQ(sinNombreAccesible(d), QStringList());
        hijo<QLineEdit>(d, "campoPremio")->setText(texto);
        // The error label is fetched before the click, because a dialog that accepts may be
        // deleted right after it.
        auto *error = hijo<QLabel>(d, "errorPremio");
        porNombre<QPushButton>(d, aceptar ? QStringLiteral("Guardar") : QStringLiteral("Cancelar"))->click();
        // Either the dialog closed or it kept itself open with a reason.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible() || (error && !error->isHidden()); }));
        QString e;
        if (d && d->isVisible()) {
            e = error && !error->isHidden() ? error->text() : QString();
            // Rejecting closes a dialog that refused the text, so the next call finds a fresh one.
            d->reject();
        }
        // A closed dialog is deleted, so the next one found is the new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }));
        return e;
    };
    // 350.75 is refused as a fraction and the prize stays 350.
    EXPECT_EQ(editar(QStringLiteral("350.75"), true), "El premio debe ser un número entero");
    EXPECT_EQ(s->premios().first().second, 350);
    // Only a whole number of zero or more is a prize the sale can read back;
    // text that is not a number closes the dialog and changes nothing.
    double premio = 350;
    // For each case, Toma sets the new expected prize and Rechaza expects the fraction text or
    // kPremioNoValido. Any other outcome expects no error and an unchanged prize.
    for (const CasoPremio &c : casosPremio()) {
        SCOPED_TRACE(c.texto);
        const QString rechazo = c.fin != CasoPremio::Rechaza ? QString()
                                : c.fraccion                 ? QStringLiteral("El premio debe ser un número entero")
                                                             : QString::fromUtf8(kPremioNoValido);
        EXPECT_EQ(editar(QString::fromUtf8(c.texto), true), rechazo);
        if (c.fin == CasoPremio::Toma)
            premio = c.premio;
        EXPECT_EQ(s->premios().first().second, premio);
    }
    // The cases must leave 420, so the steps below start from a known prize.
    ASSERT_EQ(premio, 420);
    EXPECT_EQ(editar(QStringLiteral("350"), true), "");
    // Cancelling with 420 keeps 350. Accepting it then sets 420, and the bet stays 5.
    EXPECT_EQ(editar(QStringLiteral("420"), false), "");
    EXPECT_EQ(s->premios().first().second, 350);
    EXPECT_EQ(editar(QStringLiteral("420"), true), "");
    EXPECT_EQ(s->premios().first().second, 420);
    EXPECT_EQ(s->premios().first().first, 5);
}

TEST_F(SeccionVendedorPrueba, LimitsApplyToAllAndCopyFromThePoint) {
    SeccionVendedor *s = abrir();
    // Turning limits on fills all 100 numbers.
    hijo<QCheckBox>(s, "usarLimites")->click();
    EXPECT_EQ(s->limites().size(), 100);
    auto *todos = hijo<QLineEdit>(s, "limiteTodos");
    struct Caso {
        const char *texto, *mensaje;
    };
    // An empty field and "." are refused with their own messages. "0" is applied to every number,
    // so 42 then holds 0 and shows "0.00".
    for (const Caso &c : {Caso{"", "Ingrese un valor para aplicar a todos"}, Caso{".", "Ingrese un número válido (mayor o igual a 0)"},
                          Caso{"0", "Límite aplicado a todos los números"}}) {
        todos->setText(QString::fromUtf8(c.texto));
        hijo(s, "aplicarTodos")->click();
        EXPECT_TRUE(esperarBarra(QString::fromUtf8(c.mensaje))) << c.texto;
    }
    EXPECT_EQ(s->limites().value(42), 0);
    EXPECT_EQ(hijo<QLineEdit>(s, "limite42")->text(), "0.00");

    hijo(s, "copiarLimites")->click();
    // Declining sends no request to listar_limites.php.
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarLimitesDialogo"), false));
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("listar_limites.php").empty());

    // The reply holds only 13, yet 42 goes back from 0 to 500. The copy replaces every limit and
    // does not merge with the current ones.
    responderJson("listar_limites.php", R"({"success": true, "limites": [{"numero": 13, "limite": 50}]})");
    hijo(s, "copiarLimites")->click();
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarLimitesDialogo"), true));
    EXPECT_TRUE(esperarBarra(QStringLiteral("Límites copiados del punto de venta")));
    EXPECT_EQ(ultimo("listar_limites.php"), R"({"accion":"listar","punto_venta_id":2})");
    EXPECT_EQ(s->limites().value(13), 50);
    EXPECT_EQ(s->limites().value(42), 500);

    // An HTTP 500 gives a nested error text and leaves the limits as they were, so 13 is still 50.
    responderJson("listar_limites.php", "{}", 500);
    hijo(s, "copiarLimites")->click();
    ASSERT_TRUE(responderConfirmacion(QStringLiteral("copiarLimitesDialogo"), true));
    EXPECT_TRUE(esperarBarra(
        QStringLiteral("Error al copiar límites: Exception: Error de conexión: Exception: Error del servidor: 500")));
    EXPECT_EQ(s->limites().value(13), 50);

    // Off and on again: all 500, and the vendor's scripts are not asked.
    hijo<QCheckBox>(s, "usarLimites")->click();
    // Off empties the limits. On again gives 500 for every number, and the vendor's list script is
    // still asked only the one time it was asked at load.
    EXPECT_TRUE(s->limites().isEmpty());
    hijo<QCheckBox>(s, "usarLimites")->click();
    EXPECT_EQ(s->limites().value(13), 500);
    ASSERT_TRUE(esperarReposo());
    EXPECT_EQ(peticionesA("listar_limites_numeros_usuario.php").size(), 1u);
}
