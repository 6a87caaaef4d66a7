// The creation and editing forms: how each loads (one after the other,
// or all three together) and fails, the field checks, the payment box, the
// type choice with a kept stored type, the password on request, and the
// exact body each save sends.
#include "ApoyoUsuarios.h"

#include "usuarios/CrearUsuarioScreen.h"
#include "usuarios/UsuarioEdicion.h"
#include "usuarios/UsuarioVendedor.h"

#include "comun/Accesibilidad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace usuarios_prueba;

namespace {

// A stored user whose type "admin" is none of the four radio choices, so the form shows it through
// tipo_guardado. Its ind_ubicacion_id comes as a string and later goes back as ind_ubicacion_id=8
// when the user is switched to reporter.
const std::string adminGuardado = R"({"idusuario": 2, "usuario": "admin", "telefono": "3333", "correo": "a@q.hn",
  "tipo_usuario": "admin", "punto_venta_id": 1, "activo": 1, "ventas_del_dia": "SI", "configuracion": "SI",
  "ind_ubicacion_id": "8"})";

// Helpers that open each form and wait for its loads to settle, so each test starts from an idle,
// filled form.
class Formularios : public ConUsuarios {
protected:
    // The EXPECTs mark the test failed but still return the form, so the caller goes on with
    // whatever loaded.
    CrearUsuarioScreen *abrirCreacion() {
        auto *p = new CrearUsuarioScreen;
        mostrar(p);
        EXPECT_TRUE(esperarReposo());
        EXPECT_FALSE(p->ocupado());
        return p;
    }
    // The user reply is queued before the screen is built, because the form asks for the user
    // while it opens.
    EditarUsuarioScreen *abrirEdicion(qint64 id, const std::string &usuario) {
        responderUsuario(usuario);
        auto *p = new EditarUsuarioScreen(id);
        mostrar(p);
        // The user, then a vendor's own prizes and limits.
        EXPECT_TRUE(esperarReposo());
        // Both must hold: a form whose user failed to load also ends idle, as the editing failure
        // test shows.
        EXPECT_TRUE(!p->ocupado() && p->usuarioCargado());
        return p;
    }
    // setText is not validated by the line edit's validator, unlike the typed input at keyClicks
    // below. So values such as "100.01" or "." reach the form's own save checks.
    static void escribir(QWidget *p, const char *campo, const QString &texto) { hijo<QLineEdit>(p, campo)->setText(texto); }
    // The error label is the field name plus "Error", e.g. "campoClave" gives "campoClaveError". A
    // missing or hidden label gives empty text, so a comparison fails both when no error shows and
    // when another one does.
    static QString error(QWidget *p, const char *campo) {
        auto *l = hijo<QLabel>(p, (std::string(campo) + "Error").c_str());
        return l && !l->isHidden() ? l->text() : QString();
    }
    // Body of the latest request to the script, or an empty string when none was made, so a body
    // comparison fails instead of reading an empty list.
    std::string cuerpo(const char *script) const {
        const auto p = peticionesA(script);
        return p.empty() ? std::string() : p.back().cuerpo;
    }
};

// Builds the module part of a body: the 14 keys in this fixed order, "=SI" for listed names and
// "=NO" for the rest; listed names that match no key are ignored. Example: flags({"almacen"})
// gives "&usuarios=NO&reportes_pv=NO…&indicadores=NO&almacen=SI". The order matters because bodies
// are compared as exact strings.
std::string flags(std::initializer_list<const char *> si) {
    std::string out;
    for (const char *k : {"usuarios", "reportes_pv", "ventas_del_dia", "registrar_sorteo", "numeros_populares",
                          "proximos_sorteos", "clientes_ganadores", "caja_del_dia", "configuracion", "caja_general",
                          "reportes_generales", "clientes", "indicadores", "almacen"}) {
        bool on = false;
        for (const char *s : si)
            on = on || std::string(s) == k;
        out += std::string("&") + k + (on ? "=SI" : "=NO");
    }
    return out;
}

}  // namespace

// Creation loads in sequence: the locations are asked only after the points reply. After that,
// each failure leaves both combos empty and the save blocked.
TEST_F(Formularios, CreationLoadsPointsThenLocationsAndSaysWhatFailed) {
    auto puntos = retener("puntos_venta.php", prueba::Respuesta::json(puntosVenta));
    auto *p = new CrearUsuarioScreen;
    mostrar(p);
    // With the points reply held, the form stays busy and the zero count shows the second request
    // has not gone out yet.
    ASSERT_TRUE(esperarRetenidas(*puntos));
    EXPECT_TRUE(p->ocupado());
    EXPECT_EQ(pedidasUbicaciones(), 0u);  // not before the points arrived
    puntos->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->ocupado());
    EXPECT_EQ(pedidasUbicaciones(), 1u);
    // Locations are asked with action=listar_activas, and each combo shows its first entry once
    // both replies are in.
    EXPECT_EQ(servidor->peticionesA("/quimora/indicadores/ubicaciones_crud.php")[0].consulta, "action=listar_activas");
    EXPECT_EQ(hijo<QComboBox>(p, "puntoVenta")->currentText(), "Punto Central");
    EXPECT_EQ(hijo<QComboBox>(p, "ubicacion")->currentText(), "Tavendra Centro");
    p->cerrarCon();

    struct Caso {
        const char *nombre;
        int estadoPuntos;
        const char *ubicaciones;
        const char *texto;
        size_t pedidas;
    };
    // The first case is a 500 on points, which stops before the locations (0 requests) and reports
    // the status. The second case gets 200 points and then an error object for the locations (1
    // request). Its bar text is only checked up to "Error al cargar datos: ".
    const Caso casos[] = {
        {"points 500", 500, ubicaciones, "Error al cargar datos: Exception: Error al obtener puntos de venta: 500", 0},
        {"locations broken", 200, R"({"error": "x"})", "Error al cargar datos: ", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Recorded requests are cleared so pedidasUbicaciones counts only this case's form.
        servidor->olvidarPeticiones();
        responderJson("puntos_venta.php", puntosVenta, c.estadoPuntos);
        responderUbicaciones(prueba::Respuesta::json(c.ubicaciones));
        auto *q = new CrearUsuarioScreen;
        mostrar(q);
        ASSERT_TRUE(esperarReposo());
        EXPECT_TRUE(!q->ocupado() && barra()->visibleAhora());
        EXPECT_TRUE(barra()->texto().startsWith(QString::fromUtf8(c.texto))) << barra()->texto().toStdString();
        EXPECT_EQ(pedidasUbicaciones(), c.pedidas);
        EXPECT_EQ(hijo<QComboBox>(q, "puntoVenta")->count(), 0);
        EXPECT_EQ(hijo<QComboBox>(q, "ubicacion")->count(), 0);
        // With no points loaded, the save stops at the point check, and the check after the loop
        // confirms no crear_usuario request was made.
        hijo(q, "botonPrincipal")->click();
        EXPECT_EQ(error(q, "puntoVenta"), "Selecciona un punto de venta");
        q->cerrarCon();
        // The bar is hidden so the next case's visibleAhora reflects only its own message.
        barra()->ocultar();
    }
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("crear_usuario.php").empty());
}

TEST_F(Formularios, CreationChecksEveryFieldAndSendsNothingUntilTheyPass) {
    CrearUsuarioScreen *p = abrirCreacion();
    // Index 1 is the independent point, and choosing it shows the payment box, so the commission,
    // salary and saving checks run too.
    hijo<QComboBox>(p, "puntoVenta")->setCurrentIndex(1);  // independent: the payment box shows
    ASSERT_TRUE(p->pagoVisible());
    struct Caso {
        const char *campo;
        const char *texto;
        const char *mensaje;
    };
    // Each case breaks one field of an otherwise valid set. "12345" is one character short of 6.
    // "100.01" fails while the baseline "100" passes, so the upper bound 100 is itself accepted.
    const Caso casos[] = {
        {"campoUsuario", "", "Este campo es requerido"}, {"campoUsuario", "ab", "Mínimo 3 caracteres"},
        {"campoClave", "", "Este campo es requerido"},   {"campoClave", "12345", "Mínimo 6 caracteres"},
        {"campoTelefono", "", "Este campo es requerido"}, {"campoCorreo", "ana.hn", "Correo inválido"},
        {"campoComision", "", "Ingrese 0.00 si no aplica"}, {"campoComision", "100.01", "Debe estar entre 0 y 100"},
        {"campoSalario", ".", "Ingrese un número válido"}, {"campoAhorro", "", "Ingrese 0.00 si no aplica"},
    };
    // A baseline that passes every check: the phone "abc" is accepted, so it only has to be
    // non-empty, and an empty mail is accepted too.
    const auto validos = [p] {
        escribir(p, "campoUsuario", QStringLiteral("ana"));
        escribir(p, "campoClave", QStringLiteral("123456"));
        escribir(p, "campoTelefono", QStringLiteral("abc"));
        escribir(p, "campoCorreo", QString());
        escribir(p, "campoComision", QStringLiteral("100"));
        escribir(p, "campoSalario", QStringLiteral("0.00"));
        escribir(p, "campoAhorro", QStringLiteral("0.00"));
    };
    for (const Caso &c : casos) {
        // Resetting first leaves only the case's own field invalid.
        validos();
        escribir(p, c.campo, QString::fromUtf8(c.texto));
        hijo(p, "botonPrincipal")->click();
        EXPECT_EQ(error(p, c.campo), QString::fromUtf8(c.mensaje)) << c.campo << " " << c.texto;
    }
    ASSERT_TRUE(esperarReposo());
    // None of the refused saves may have reached the server.
    EXPECT_TRUE(peticionesA("crear_usuario.php").empty());

    // The input filter keeps two decimals at most.
    auto *comision = hijo<QLineEdit>(p, "campoComision");
    // keyClicks goes through the validator: the third decimal and the letter are refused, which
    // leaves "12.34".
    comision->clear();
    QTest::keyClicks(comision, QStringLiteral("12.345x"));
    EXPECT_EQ(comision->text(), "12.34");

    // A reporter without any active location.
    responderUbicaciones(prueba::Respuesta::json("[]"));
    // The empty location list is queued before opening, because the locations are asked while the
    // form opens.
    CrearUsuarioScreen *q = abrirCreacion();
    hijo<QRadioButton>(q, "tipo_reportador")->click();
    escribir(q, "campoUsuario", QStringLiteral("ana"));
    escribir(q, "campoClave", QStringLiteral("123456"));
    escribir(q, "campoTelefono", QStringLiteral("1"));
    hijo(q, "botonPrincipal")->click();
    EXPECT_EQ(error(q, "ubicacion"), "Selecciona una ubicación");
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("crear_usuario.php").empty());
}

TEST_F(Formularios, CreatesAnIndependentVendorWithCommission) {
    CrearUsuarioScreen *p = abrirCreacion();
    // The starting type is vendedor, yet no module is on until a type is clicked.
    EXPECT_EQ(p->tipo(), "vendedor");
    for (const auto &m : p->modulos())
        EXPECT_FALSE(m.habilitado) << m.clave.toStdString();  // no profile on opening
    hijo<QComboBox>(p, "puntoVenta")->setCurrentIndex(1);
    // Going to administrador and back to vendedor, then ticking almacen and coordinador, ends with
    // ventas_del_dia, proximos_sorteos and almacen on and coordinador=1 in the body.
    hijo<QRadioButton>(p, "tipo_administrador")->click();
    hijo<QRadioButton>(p, "tipo_vendedor")->click();
    hijo<QCheckBox>(p, "modulo_almacen")->click();
    hijo<QCheckBox>(p, "coordinador")->click();
    escribir(p, "campoUsuario", QStringLiteral("luis ñ"));
    escribir(p, "campoClave", QStringLiteral("clave&1"));
    escribir(p, "campoTelefono", QStringLiteral("9999"));
    escribir(p, "campoComision", QStringLiteral("15"));
    escribir(p, "campoAhorro", QStringLiteral("300.50"));
    // Every control under the navigator must carry an accessible name.
    EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());
    hijo(p, "botonPrincipal")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Usuario creado exitosamente")));
    // The body is form-encoded: the space becomes "+", "ñ" its percent-encoded UTF-8 bytes and "&"
    // becomes %26. Commission "15" goes as 15.0 and saving "300.50" as 300.5. With no salary
    // typed, tipo_pago is comision and no salario_fijo key is sent.
    EXPECT_EQ(cuerpo("crear_usuario.php"),
              "usuario=luis+%C3%B1&clave=clave%261&telefono=9999&correo=&tipo_usuario=vendedor&punto_venta_id=2"
              "&automatico=0&coordinador=1"
                  + flags({"ventas_del_dia", "proximos_sorteos", "almacen"})
                  + "&tipo_pago=comision&porcentaje_comision=15.0&ahorro_semanal=300.5");
    // A successful save leaves the form.
    EXPECT_NE(nav->actual(), p);

    // The same form for a reporter sends the location and no payment.
    CrearUsuarioScreen *q = abrirCreacion();
    hijo<QComboBox>(q, "puntoVenta")->setCurrentIndex(1);
    hijo<QRadioButton>(q, "tipo_reportador")->click();
    EXPECT_FALSE(q->pagoVisible());
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // pick would. Index 1 is sent as ind_ubicacion_id=8.
    hijo<QComboBox>(q, "ubicacion")->setCurrentIndex(1);
    emit hijo<QComboBox>(q, "ubicacion")->activated(1);
    escribir(q, "campoUsuario", QStringLiteral("rep"));
    escribir(q, "campoClave", QStringLiteral("123456"));
    escribir(q, "campoTelefono", QStringLiteral("1"));
    hijo(q, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    // Two, because the vendor created above counts too.
    EXPECT_EQ(peticionesA("crear_usuario.php").size(), 2u);
    // The reporter body has no payment keys, puts the location right after coordinador and before
    // the module flags, and has every module off.
    EXPECT_EQ(cuerpo("crear_usuario.php"),
              "usuario=rep&clave=123456&telefono=1&correo=&tipo_usuario=reportador&punto_venta_id=2&automatico=0"
              "&coordinador=0&ind_ubicacion_id=8" + flags({}));
}

TEST_F(Formularios, FailedCreationKeepsTheFormAndItsInput) {
    // The server answers with success false. Its error text appears in the bar after "Exception:
    // ", and the form stays open, idle and keeps its input.
    responderJson("crear_usuario.php", R"({"success": false, "error": "El usuario ya existe"})");
    CrearUsuarioScreen *p = abrirCreacion();
    escribir(p, "campoUsuario", QStringLiteral("ana"));
    escribir(p, "campoClave", QStringLiteral("123456"));
    escribir(p, "campoTelefono", QStringLiteral("1"));
    hijo(p, "botonPrincipal")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al crear usuario: Exception: El usuario ya existe")));
    EXPECT_EQ(nav->actual(), p);
    EXPECT_FALSE(p->ocupado());
    EXPECT_EQ(hijo<QLineEdit>(p, "campoUsuario")->text(), "ana");
}

TEST_F(Formularios, DigitadorDescriptionFollowsTheWidth) {
    for (bool edicion : {false, true}) {
        // The same width check runs on the creation form and on the editing form for user 4.
        Pantalla *p = edicion ? static_cast<Pantalla *>(abrirEdicion(4, vendedorNorte)) : abrirCreacion();
        const auto descripcion = [p] {
            auto *radio = hijo<QRadioButton>(p, "tipo_digitador");
            // The description is the first QLabel under the radio's parent widget.
            return radio->parentWidget()->findChildren<QLabel *>().first()->text();
        };
        // At 599 pixels wide the text is the singular "venta", and at 600 it is "ventas". qWaitFor
        // allows for the resize being handled later, and naming is rechecked at each width.
        nav->resize(599, 900);
        EXPECT_TRUE(QTest::qWaitFor([&] { return descripcion() == "Ingresa venta de vendedores"; }, 2000));
        EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());
        nav->resize(600, 900);
        EXPECT_TRUE(QTest::qWaitFor([&] { return descripcion() == "Ingresa ventas de vendedores"; }, 2000));
        EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());
        p->cerrarCon();
    }
}

TEST_F(Formularios, EditingLoadsThreeRequestsTogetherAndShowsTheFirstFailure) {
    auto puntos = retener("puntos_venta.php", prueba::Respuesta::json(puntosVenta));
    auto lugares = std::make_shared<prueba::Compuerta>();
    // The locations are queued on their full path with their own gate, so they stay held like the
    // points.
    servidor->encolar("/quimora/indicadores/ubicaciones_crud.php", prueba::Respuesta::json(ubicaciones).retenida(lugares));
    // A failure with no error text: the bar then reads "Usuario no encontrado".
    responderJson("obtener_usuario.php", R"({"success": false})");
    auto *p = new EditarUsuarioScreen(4);
    mostrar(p);
    // All three are asked while the points and the locations are still held.
    ASSERT_TRUE(esperarRetenidas(*puntos));
    ASSERT_TRUE(esperarRetenidas(*lugares));
    // The user request is made while the points and locations are still held, so the three go out
    // together, not one after another.
    ASSERT_TRUE(esperarPeticiones("obtener_usuario.php"));
    EXPECT_TRUE(p->ocupado());
    puntos->abrir();
    lugares->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(p->ocupado());
    // Only the user failure is reported, since the points and locations succeeded.
    EXPECT_TRUE(esperarBarra(QStringLiteral("Error al cargar datos del usuario: Exception: Usuario no encontrado")));
    EXPECT_EQ(peticionesA("obtener_usuario.php")[0].consulta, "user_id=4");
    EXPECT_FALSE(p->usuarioCargado());
    // Even the points that did arrive are not put in the combo once the user fails.
    EXPECT_EQ(hijo<QComboBox>(p, "puntoVenta")->count(), 0);
    // With no user loaded, the empty user field blocks the save.
    hijo(p, "botonPrincipal")->click();
    EXPECT_EQ(error(p, "campoUsuario"), "Este campo es requerido");
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("actualizar_usuario.php").empty());
}

TEST_F(Formularios, EditingFillsTheStoredUserAndSendsItBack) {
    EditarUsuarioScreen *p = abrirEdicion(4, vendedorNorte);
    EXPECT_EQ(hijo<QLineEdit>(p, "campoUsuario")->text(), "carlos");
    // The user name is shown but cannot be edited, and it is sent back unchanged as
    // usuario=carlos.
    EXPECT_TRUE(hijo<QLineEdit>(p, "campoUsuario")->isReadOnly());
    EXPECT_EQ(hijo<QLineEdit>(p, "campoComision")->text(), "15.0");
    EXPECT_EQ(hijo<QLineEdit>(p, "campoSalario")->text(), "0.00");
    EXPECT_EQ(hijo<QLineEdit>(p, "campoAhorro")->text(), "0.0");
    EXPECT_EQ(hijo<QComboBox>(p, "puntoVenta")->currentText(), "Sucursal Norte");
    EXPECT_TRUE(hijo<QCheckBox>(p, "modulo_caja_del_dia")->isChecked());
    // The automatico box is ticked from the stored user and goes back as automatico=1.
    EXPECT_TRUE(hijo<QCheckBox>(p, "automatico")->isChecked());
    EXPECT_TRUE(p->pagoVisible());
    EXPECT_TRUE(p->seccionVendedor()->isVisibleTo(p));
    EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());

    // The password goes only while asked for, and only when long enough.
    auto *cambiar = hijo<QCheckBox>(p, "cambiarClave");
    // Ticking cambiarClave makes the password count, and five characters are refused.
    cambiar->click();
    escribir(p, "campoClave", QStringLiteral("12345"));
    hijo(p, "botonPrincipal")->click();
    EXPECT_EQ(error(p, "campoClave"), "Mínimo 6 caracteres");
    escribir(p, "campoClave", QStringLiteral("secreta"));
    // Unticking clears the field, so "secreta" is never sent and the body has no clave key.
    cambiar->click();
    EXPECT_EQ(hijo<QLineEdit>(p, "campoClave")->text(), "");
    // Salary 3000 with commission 15 gives tipo_pago=mixto with salario_fijo=3000.0, and the
    // loaded saving goes as 0.0.
    escribir(p, "campoSalario", QStringLiteral("3000"));
    hijo(p, "botonPrincipal")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Usuario actualizado exitosamente")));
    EXPECT_EQ(nav->profundidad(), 0);
    EXPECT_EQ(cuerpo("actualizar_usuario.php"),
              "user_id=4&usuario=carlos&telefono=4444&correo=&tipo_usuario=vendedor&punto_venta_id=2&automatico=1"
              "&coordinador=0" + flags({"ventas_del_dia", "caja_del_dia"})
                  + "&tipo_pago=mixto&porcentaje_comision=15.0&salario_fijo=3000.0&ahorro_semanal=0.0");

    // Another point that is not independent drops the payment keys; a new password goes.
    p = abrirEdicion(4, vendedorNorte);
    // Index 0 hides the vendor section. The body then carries punto_venta_id=1, no payment keys,
    // and clave at the end.
    hijo<QComboBox>(p, "puntoVenta")->setCurrentIndex(0);
    EXPECT_FALSE(p->seccionVendedor()->isVisibleTo(p));
    hijo<QCheckBox>(p, "cambiarClave")->click();
    escribir(p, "campoClave", QStringLiteral("nueva123"));
    hijo(p, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    // Two, because the first edit's save counts too. Depth 0 shows the form was left after each
    // save.
    EXPECT_TRUE(peticionesA("actualizar_usuario.php").size() == 2 && nav->profundidad() == 0);
    EXPECT_EQ(cuerpo("actualizar_usuario.php"),
              "user_id=4&usuario=carlos&telefono=4444&correo=&tipo_usuario=vendedor&punto_venta_id=1&automatico=1"
              "&coordinador=0" + flags({"ventas_del_dia", "caja_del_dia"}) + "&clave=nueva123");
}

TEST_F(Formularios, AStoredTypeOutsideTheFourIsKeptUntilAnotherIsPicked) {
    EditarUsuarioScreen *p = abrirEdicion(2, adminGuardado);
    // The extra radio holds the stored type: it is visible, checked and labelled with the raw
    // value, and tipo() returns that value.
    auto *guardado = hijo<QRadioButton>(p, "tipo_guardado");
    ASSERT_TRUE(guardado->isVisibleTo(p));
    EXPECT_TRUE(guardado->isChecked());
    EXPECT_EQ(guardado->text(), "admin");
    EXPECT_EQ(p->tipo(), "admin");
    EXPECT_EQ(sinNombreAccesible(nav.get()), QStringList());
    escribir(p, "campoTelefono", QStringLiteral("3334"));
    hijo(p, "botonPrincipal")->click();
    EXPECT_TRUE(esperarBarra(QStringLiteral("Usuario actualizado exitosamente")));
    EXPECT_EQ(nav->profundidad(), 0);
    // tipo_usuario=admin goes back unchanged with the stored modules, and "@" in the mail is sent
    // as %40.
    EXPECT_EQ(cuerpo("actualizar_usuario.php"),
              "user_id=2&usuario=admin&telefono=3334&correo=a%40q.hn&tipo_usuario=admin&punto_venta_id=1&automatico=0"
              "&coordinador=0" + flags({"ventas_del_dia", "configuracion"}));

    // Picking one of the four applies its profile and sends it; a reporter keeps the stored location.
    p = abrirEdicion(2, adminGuardado);
    // Switching to reporter applies its profile, which turns every module off, and selects the
    // location from the stored ind_ubicacion_id.
    hijo<QRadioButton>(p, "tipo_reportador")->click();
    EXPECT_EQ(hijo<QComboBox>(p, "ubicacion")->currentText(), "Tavendra Norte");
    hijo(p, "botonPrincipal")->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(peticionesA("actualizar_usuario.php").size() == 2 && nav->profundidad() == 0);
    // In the editing body the location goes after the module flags, the reverse of the creation
    // body.
    EXPECT_EQ(cuerpo("actualizar_usuario.php"),
              "user_id=2&usuario=admin&telefono=3333&correo=a%40q.hn&tipo_usuario=reportador&punto_venta_id=1"
              "&automatico=0&coordinador=0" + flags({}) + "&ind_ubicacion_id=8");

    // "digitador" itself is one of the four.
    p = abrirEdicion(5, R"({"idusuario": 5, "usuario": "dina", "punto_venta_id": 1, "activo": 1, "tipo_usuario": "digitador"})");
    // A minimal stored user: a type among the four checks its own radio and leaves tipo_guardado
    // hidden.
    EXPECT_TRUE(hijo<QRadioButton>(p, "tipo_digitador")->isChecked());
    EXPECT_FALSE(hijo<QRadioButton>(p, "tipo_guardado")->isVisibleTo(p));
}
