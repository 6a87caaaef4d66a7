// The clients register as a user works it: the form, the list with its
// filter and search, edit and delete, the messages shown, the point-of-sale
// guard, overlapping loads and replies that land after the screen closed.
#include "ClientesApoyo.h"

#include "servidor/Nucleo.h"
#include "ventas/ClientesScreen.h"
#include "widgets/ConfirmacionDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QPointer>

using namespace apoyo;
using namespace clientes_prueba;

namespace {

// abrir stacks a ClientesScreen on the navigator. Unless the test fixed its own reply, it first
// answers puntos_venta.php with the two sample points. puntosFijados_ remembers that choice.
class ClientesPantalla : public ConVentana {
protected:
    // Opens the register for the user; waits for `listas` list loads to finish.
    ClientesScreen *abrir(UserModel u = usuario(), size_t listas = 1) {
        // The default points reply is given only when neither a request to puntos_venta.php has
        // been logged nor fijarPuntos was called. A failing reply chosen by the test is therefore
        // left alone.
        if (peticionesA("puntos_venta.php").empty() && !puntosFijados_)
            responderJson("puntos_venta.php", puntosVenta);
        auto *p = new ClientesScreen(u);
        ventana->apilar(p);
        // Pass listas 0 for screens that cannot list, such as those without a usable point of
        // sale. quieta would otherwise wait out its timeout for requests that never come.
        if (listas > 0) {
            EXPECT_TRUE(quieta(p, listas));
        }
        return p;
    }
    void fijarPuntos(const std::string &cuerpo, int estado = 200) {
        responderJson("puntos_venta.php", cuerpo, estado);
        puntosFijados_ = true;
    }
    // Waits until `n` requests reached "clientes.php" and nothing is loading.
    bool quieta(ClientesScreen *p, size_t n) {
        // The request count is cumulative since the last olvidarPeticiones, not per screen. Both
        // conditions are needed: a counted request may still be awaiting its reply, and cargando
        // alone can be false before the request has even left.
        return esperarPeticiones(n) && QTest::qWaitFor([&] { return !p->cargando(); }, 5000);
    }

    QLineEdit *campo(ClientesScreen *p, const char *nombre) { return hijo<QLineEdit>(p, nombre); }
    void llenar(ClientesScreen *p, const QString &nombre, const QString &identidad, const QString &telefono,
                const QString &correo) {
        campo(p, "campoNombre")->setText(nombre);
        campo(p, "campoIdentidad")->setText(identidad);
        campo(p, "campoTelefono")->setText(telefono);
        campo(p, "campoCorreo")->setText(correo);
    }
    QStringList formulario(ClientesScreen *p) {
        return {campo(p, "campoNombre")->text(), campo(p, "campoIdentidad")->text(), campo(p, "campoTelefono")->text(),
                campo(p, "campoCorreo")->text()};
    }
    // The message under a field, "" when it shows none.
    QString errorDe(ClientesScreen *p, const char *campo) {
        // A label that is hidden counts as no message, whatever text it still holds from an
        // earlier validation.
        auto *l = hijo<QLabel>(p, campo);
        return l && l->isVisibleTo(p) ? l->text() : QString();
    }
    void pulsar(ClientesScreen *p, const char *boton) { hijo<QAbstractButton>(p, boton)->click(); }
    QStringList nombres(ClientesScreen *p) { return textos(p, "nombreCliente"); }
    // Cards are matched by their clienteId property, so these lookups do not depend on list order
    // or on the search filter.
    QFrame *tarjeta(ClientesScreen *p, qint64 id) {
        for (auto *t : p->findChildren<QFrame *>(QStringLiteral("tarjetaCliente")))
            if (t->property("clienteId").toLongLong() == id)
                return t;
        ADD_FAILURE() << "no hay tarjeta del cliente " << id;
        return nullptr;
    }
    void menu(ClientesScreen *p, qint64 id, const char *accion) {
        // The card's QAction is triggered directly, and no menu is shown. When the card is
        // missing, tarjeta has already recorded the failure and nothing is triggered.
        if (auto *t = tarjeta(p, id))
            t->findChild<QAction *>(QString::fromLatin1(accion))->trigger();
    }
    // Keeps the bodies whose "accion" equals the given one, in the order the requests arrived.
    std::vector<Json> cuerposCon(const std::string &accion) {
        std::vector<Json> out;
        for (const Json &c : cuerposClientes())
            if (c["accion"] == accion)
                out.push_back(c);
        return out;
    }

private:
    bool puntosFijados_ = false;
};

}  // namespace

// All cases run on one screen, so each one counts creates before and after itself. Blank fields of
// spaces or tabs count as empty. Name and phone are required, identity is never checked, and the
// e-mail is optional but needs an "@" when given. A failed validation sends nothing and leaves the
// typed texts in place.
TEST_F(ClientesPantalla, FormValidationDecidesWhatIsSent) {
    struct Caso {
        const char *nombre;
        QString campos[4];  // name, identity, phone, e-mail
        QString errores[3]; // under name, phone, e-mail
        const char *cuerpo;  // what is sent; nullptr: nothing
    };
    const QString requerido = QStringLiteral("Este campo es requerido");
    const std::vector<Caso> casos = {
        {"all empty", {"", "", "", ""}, {requerido, requerido, ""}, nullptr},
        {"blank name", {"   ", "", "9999", ""}, {requerido, "", ""}, nullptr},
        {"blank phone", {"Ana", "", " \t ", ""}, {"", requerido, ""}, nullptr},
        {"e-mail without at sign", {"Ana", "", "9999", "ana.correo.hn"}, {"", "", "Ingrese un correo válido"}, nullptr},
        {"texts are trimmed, a blank e-mail travels empty", {"  Ana Peña ", " 0801 ", " 9999-0000 ", "   "}, {"", "", ""},
         R"({"accion":"crear","nombre":"Ana Peña","identidad":"0801","telefono":"9999-0000","correo":"","activo":true,"user_id":7,"punto_venta_id":1})"},
        {"an at sign is enough", {"Ana", "", "9999", "a@b"}, {"", "", ""},
         R"({"accion":"crear","nombre":"Ana","identidad":"","telefono":"9999","correo":"a@b","activo":true,"user_id":7,"punto_venta_id":1})"},
    };
    // The standing empty-success reply serves both the create and the reload that follows it.
    responderJson("clientes.php", exitoVacio);
    ClientesScreen *p = abrir();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const size_t antes = cuerposCon("crear").size();
        llenar(p, c.campos[0], c.campos[1], c.campos[2], c.campos[3]);
        pulsar(p, "botonGuardar");
        // In the failing cases no request leaves, so this wait ends at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
        EXPECT_EQ(errorDe(p, "campoNombreError"), c.errores[0]);
        EXPECT_EQ(errorDe(p, "campoTelefonoError"), c.errores[1]);
        EXPECT_EQ(errorDe(p, "campoCorreoError"), c.errores[2]);
        const auto creados = cuerposCon("crear");
        if (!c.cuerpo) {
            EXPECT_EQ(creados.size(), antes);
            // The name field still holds exactly what was typed, surrounding spaces included.
            EXPECT_EQ(formulario(p)[0], c.campos[0]);  // nothing is lost
        } else {
            ASSERT_EQ(creados.size(), antes + 1);
            // The last request is not a create. A list reload was therefore sent after the
            // successful create.
            EXPECT_EQ(peticionesA("clientes.php").back().cuerpo.find("crear"), std::string::npos);  // a reload followed
            EXPECT_EQ(creados.back().dump(), c.cuerpo);
        }
    }
}

// Each case opens a fresh screen and holds the save reply. While it is held, cargando is true and
// the save button is disabled; both return once the message appears. Success empties the form,
// turns the switch back to Activo and reloads. A refusal or failure keeps the form, the Inactivo
// switch and the six listed clients.
TEST_F(ClientesPantalla, SaveOutcomesAsTheUserSeesThem) {
    struct Caso {
        const char *nombre;
        const char *respuesta;
        int estado;
        QString mensaje;  // whole text, or its beginning when `prefijo`
        BarraMensajes::Tipo tipo;
        bool exito;  // the form empties and the list reloads
        bool prefijo = false;
    };
    const std::vector<Caso> casos = {
        {"created with its message", R"({"success": true, "mensaje": "Cliente registrado"})", 200,
         "Cliente registrado", BarraMensajes::Exito, true},
        {"created without message", R"({"success": true})", 200, "Operación exitosa", BarraMensajes::Exito, true},
        {"refused", R"({"success": false, "error": "Teléfono duplicado"})", 200, "Teléfono duplicado",
         BarraMensajes::Error, false},
        {"refused without error", R"({"success": false})", 200, "Error desconocido", BarraMensajes::Error, false},
        {"success that is not a boolean", R"({"success": "true"})", 200, "Error: TypeError", BarraMensajes::Error,
         false, true},
        {"server error", "{}", 500, "Error: Exception: Error de conexión: Exception: Error del servidor: 500",
         BarraMensajes::Error, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The log is cleared per case, so the "crear" at(0) and the listar counts of 1 or 2 belong
        // to this case's screen only.
        servidor->olvidarPeticiones();
        encolarClientes(listaClientes);
        ClientesScreen *p = abrir();
        llenar(p, "Ana", "0801", "9999", "");
        // The switch starts at Activo. One click makes the new client inactive, which the sent
        // body must show as activo false.
        hijo<QAbstractButton>(p, "interruptorEstado")->click();  // a client created inactive
        EXPECT_EQ(hijo<QLabel>(p, "textoEstado")->text(), "Inactivo");
        auto guardado = retenerClientes(c.respuesta, c.estado);
        // The reload after a success takes this empty list. An empty name list afterwards proves
        // that the reload's reply was displayed.
        if (c.exito)
            encolarClientes(R"({"success": true, "clientes": []})");
        // Hiding the bar makes esperarMensaje wait for this save's message rather than an earlier
        // one.
        barra()->ocultar();
        pulsar(p, "botonGuardar");
        ASSERT_TRUE(esperarRetenidas(*guardado));
        EXPECT_TRUE(p->cargando());
        EXPECT_FALSE(hijo<QPushButton>(p, "botonGuardar")->isEnabled());
        guardado->abrir();
        EXPECT_TRUE(esperarMensaje());
        EXPECT_FALSE(p->cargando());
        EXPECT_TRUE(hijo<QPushButton>(p, "botonGuardar")->isEnabled());
        if (c.prefijo)
            EXPECT_TRUE(mensaje().startsWith(c.mensaje)) << mensaje().toStdString();
        else
            EXPECT_EQ(mensaje(), c.mensaje);
        EXPECT_EQ(barra()->tipo(), c.tipo);
        EXPECT_EQ(cuerposCon("crear").at(0)["activo"], false);
        if (c.exito) {
            EXPECT_EQ(formulario(p), QStringList({"", "", "", ""}));
            EXPECT_EQ(hijo<QLabel>(p, "textoEstado")->text(), "Activo");
            // The initial load plus the reload after the create.
            EXPECT_EQ(cuerposCon("listar").size(), 2u);  // the green message came after the reload
            EXPECT_TRUE(nombres(p).isEmpty());
        } else {
            EXPECT_EQ(formulario(p), QStringList({"Ana", "0801", "9999", ""}));
            EXPECT_EQ(hijo<QLabel>(p, "textoEstado")->text(), "Inactivo");
            EXPECT_EQ(cuerposCon("listar").size(), 1u);
            EXPECT_EQ(nombres(p).size(), 6);
        }
        // The screen is closed so that the next case's abrir starts from a new one.
        ventana->cerrar(p);
    }
}

// Editing client 14 loads its four texts and its inactive state into the form and switches the
// title and button texts. The update body carries id and activo but neither punto_venta_id nor
// user_id, and the phone " 1111 " is sent trimmed. After success the form returns to "Nuevo
// Cliente" with nothing being edited.
TEST_F(ClientesPantalla, EditingFillsTheFormAndUpdatesWithoutPointOfSaleOrUser) {
    encolarClientes(listaClientes);
    ClientesScreen *p = abrir();
    EXPECT_FALSE(hijo<QPushButton>(p, "botonCancelar")->isVisibleTo(p));

    menu(p, 14, "accionEditar");
    EXPECT_EQ(formulario(p), QStringList({"Lucía Fernández", "0301-2001-00987", "8877-6655", "lucia@correo.hn"}));
    EXPECT_EQ(hijo<QLabel>(p, "textoEstado")->text(), "Inactivo");
    EXPECT_EQ(hijo<QLabel>(p, "tituloFormulario")->text(), "Editar Cliente");
    EXPECT_EQ(hijo<QPushButton>(p, "botonGuardar")->text(), "Actualizar Cliente");
    EXPECT_TRUE(hijo<QPushButton>(p, "botonCancelar")->isVisibleTo(p));

    // Cancel returns to create mode with an empty form and the switch on.
    pulsar(p, "botonCancelar");
    EXPECT_EQ(formulario(p), QStringList({"", "", "", ""}));
    EXPECT_EQ(hijo<QLabel>(p, "textoEstado")->text(), "Activo");
    EXPECT_EQ(hijo<QPushButton>(p, "botonGuardar")->text(), "Crear Cliente");
    EXPECT_FALSE(p->clienteEditado().has_value());

    menu(p, 14, "accionEditar");
    campo(p, "campoTelefono")->setText(" 1111 ");
    // Two replies in arrival order: the first answers the update, the second answers the reload
    // after it.
    encolarClientes(R"({"success": true, "mensaje": "Cliente actualizado"})");
    encolarClientes(listaClientes);
    pulsar(p, "botonGuardar");
    EXPECT_TRUE(esperarMensaje());
    EXPECT_EQ(mensaje(), "Cliente actualizado");
    const auto actualizados = cuerposCon("actualizar");
    ASSERT_EQ(actualizados.size(), 1u);
    EXPECT_EQ(actualizados[0].dump(),
              R"({"accion":"actualizar","id":14,"nombre":"Lucía Fernández","identidad":"0301-2001-00987","telefono":"1111","correo":"lucia@correo.hn","activo":false})");
    EXPECT_EQ(hijo<QLabel>(p, "tituloFormulario")->text(), "Nuevo Cliente");
    EXPECT_FALSE(p->clienteEditado().has_value());
}

// Client 11 is put in edit mode first, so each case can check that a delete, whether or not it
// succeeds, leaves the form editing client 11. Only a successful delete reloads the list.
TEST_F(ClientesPantalla, DeleteAsksFirstAndLeavesTheFormAlone) {
    struct Caso {
        const char *nombre;
        const char *respuesta;
        int estado;
        QString mensaje;
        BarraMensajes::Tipo tipo;
        bool recarga;
    };
    const std::vector<Caso> casos = {
        {"deleted", R"({"success": true})", 200, "Cliente eliminado exitosamente", BarraMensajes::Exito, true},
        {"refused", R"({"success": false, "error": "Tiene boletos"})", 200, "Tiene boletos", BarraMensajes::Error, false},
        {"refused without error", R"({"success": false})", 200, "Error al eliminar", BarraMensajes::Error, false},
        {"server error", "{}", 500, "Error: Exception: Error de conexión: Exception: Error del servidor: 500",
         BarraMensajes::Error, false},
    };
    encolarClientes(listaClientes);
    ClientesScreen *p = abrir();
    menu(p, 11, "accionEditar");

    // Cancelling the confirmation sends nothing.
    menu(p, 11, "accionEliminar");
    // The confirmation dialog is a child of the screen. Cancelling it must send nothing, which
    // esperarReposo lets the request log settle to show.
    auto *dialogo = p->findChild<ConfirmacionDialog *>();
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->windowTitle(), "Confirmar eliminación");
    dialogo->botonCancelar()->click();
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(cuerposCon("eliminar").empty());

    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const size_t listas = cuerposCon("listar").size();
        encolarClientes(c.respuesta, c.estado);
        if (c.recarga)
            encolarClientes(listaClientes);
        barra()->ocultar();
        menu(p, 11, "accionEliminar");
        // The QPointer goes null if the dialog is destroyed. Flushing deferred deletes at the end
        // of each case means the next case's findChild meets only the newly opened dialog.
        QPointer<ConfirmacionDialog> d = p->findChild<ConfirmacionDialog *>();
        ASSERT_TRUE(d);
        d->botonConfirmar()->click();
        EXPECT_TRUE(esperarMensaje());
        EXPECT_EQ(mensaje(), c.mensaje);
        EXPECT_EQ(barra()->tipo(), c.tipo);
        EXPECT_EQ(cuerposCon("eliminar").back().dump(), R"({"accion":"eliminar","id":11})");
        // The list count grows by one only when the case expects a reload.
        EXPECT_EQ(cuerposCon("listar").size(), listas + (c.recarga ? 1 : 0));
        // The form still edits the client, whatever became of it.
        EXPECT_EQ(formulario(p)[0], "Ana María Rodríguez");
        ASSERT_TRUE(p->clienteEditado().has_value());
        EXPECT_EQ(p->clienteEditado()->id, 11);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientesPantalla, StatusChipsReloadWithTheirFilterAndKeepTheSearch) {
    struct Caso {
        const char *chip;
        Json filtro;
        std::optional<int> estado;
    };
    const std::vector<Caso> casos = {
        {"chipActivos", 1, 1},
        {"chipInactivos", 0, 0},
        {"chipInactivos", 0, 0},  // the chosen chip reloads too
        {"chipTodos", nullptr, std::nullopt},
    };
    responderJson("clientes.php", listaClientes);
    ClientesScreen *p = abrir();
    EXPECT_EQ(cuerposClientes().at(0).dump(), R"({"accion":"listar","filtro_activo":null,"punto_venta_id":1,"user_id":7})");
    hijo<QLineEdit>(p, "buscar")->setText("ana");
    // Only one chip is checked after each press. filtroEstado follows the chip: 1 for active, 0
    // for inactive, no value for all.
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].chip);
        pulsar(p, casos[i].chip);
        EXPECT_TRUE(quieta(p, i + 2));
        const Json cuerpo = cuerposClientes().back();
        ASSERT_TRUE(cuerpo.contains("filtro_activo"));
        EXPECT_EQ(cuerpo["filtro_activo"], casos[i].filtro);
        EXPECT_EQ(p->filtroEstado(), casos[i].estado);
        for (const char *chip : {"chipTodos", "chipActivos", "chipInactivos"})
            EXPECT_EQ(hijo<QPushButton>(p, chip)->isChecked(), std::string(chip) == casos[i].chip) << chip;
        EXPECT_EQ(nombres(p), QStringList({"Ana María Rodríguez"}));
    }
}

// Searching filters the loaded list in place, with no new request. It matches name, identity,
// phone and e-mail, ignores case but not accents, and keeps server order. "99" matches Ana through
// "1990" in her identity and José through "9988" in his phone. " " is not trimmed, so only clients
// with a space in some field remain, which excludes Pedro and client 16.
TEST_F(ClientesPantalla, SearchKeepsMatchingClientsInServerOrder) {
    struct Caso {
        QString texto;
        QStringList nombres;
    };
    const std::vector<Caso> casos = {
        {"", {"Ana María Rodríguez", "CARLOS MEJÍA", "José Núñez", "Lucía Fernández", "Pedro", ""}},
        {"ANA", {"Ana María Rodríguez"}},  // case aside; "Fernández" holds "án", not "an"
        {"carlos", {"CARLOS MEJÍA"}},
        {"mejia", {}},                      // accents are not folded
        {"ejemplo.org", {"José Núñez"}},   // the e-mail is searched
        {"99", {"Ana María Rodríguez", "José Núñez"}},  // identity and phone
        {" ", {"Ana María Rodríguez", "CARLOS MEJÍA", "José Núñez", "Lucía Fernández"}},  // not trimmed
        {"pedro", {"Pedro"}},
    };
    responderJson("clientes.php", listaClientes);
    ClientesScreen *p = abrir();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        hijo<QLineEdit>(p, "buscar")->setText(c.texto);
        EXPECT_EQ(nombres(p), c.nombres);
        // The counter counts the clients currently shown, for example "1 registros" for one match.
        // The empty text appears only when nothing matches.
        EXPECT_EQ(hijo<QLabel>(p, "contador")->text(), QString::number(c.nombres.size()) + " registros");
        EXPECT_EQ(textos(p, "textoVacio"),
                  c.nombres.isEmpty() ? QStringList{"No se encontraron clientes"} : QStringList{});
    }
    EXPECT_EQ(peticionesA("clientes.php").size(), 1u);  // searching asks the server nothing
}

// Each card shows the name's first letter, or "?" for client 16, whose name is empty. Empty
// identity or e-mail lines are left out. A wide page joins the details into one label, and a
// narrow page gives each detail its own label. Widths of 1000 and 560 put the screen on either
// side of its narrow threshold.
TEST_F(ClientesPantalla, CardsShowWhatEachClientHas) {
    struct Caso {
        qint64 id;
        QString inicial;
        QString insignia;
        QStringList anchas;     // detail lines on a wide page
        QStringList estrechas;  // on a narrow page
    };
    const std::vector<Caso> casos = {
        {11, "A", "ACTIVO", {"📋 0801-1990-12345  •  📞 9876-5432  •  📧 ana@correo.hn"},
         {"📋 0801-1990-12345", "📞 9876-5432", "📧 ana@correo.hn"}},
        {13, "J", "ACTIVO", {"📞 +504 9988-7766  •  📧 jose@ejemplo.org"}, {"📞 +504 9988-7766", "📧 jose@ejemplo.org"}},
        {14, "L", "INACTIVO", {"📋 0301-2001-00987  •  📞 8877-6655  •  📧 lucia@correo.hn"},
         {"📋 0301-2001-00987", "📞 8877-6655", "📧 lucia@correo.hn"}},
        {15, "P", "ACTIVO", {"📞 9123-4567"}, {"📞 9123-4567"}},
        {16, "?", "INACTIVO", {"📋 1804  •  📞 3210-9876"}, {"📋 1804", "📞 3210-9876"}},
    };
    responderJson("clientes.php", listaClientes);
    ClientesScreen *p = abrir();
    for (bool estrecha : {false, true}) {
        ventana->resize(estrecha ? 560 : 1000, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->estrecha() == estrecha; }));
        for (const auto &c : casos) {
            SCOPED_TRACE(c.id);
            QFrame *t = tarjeta(p, c.id);
            ASSERT_TRUE(t);
            QStringList detalles;
            for (auto *l : t->findChildren<QLabel *>(QStringLiteral("detalleCliente")))
                detalles << l->text();
            EXPECT_EQ(detalles, estrecha ? c.estrechas : c.anchas);
            EXPECT_EQ(t->findChild<QLabel *>(QStringLiteral("insigniaEstado"))->text(), c.insignia);
            bool conInicial = false;
            for (auto *l : t->findChildren<QLabel *>())
                conInicial = conInicial || l->text() == c.inicial;
            EXPECT_TRUE(conInicial);
        }
    }
}

// Only one full list is queued, so each chip press receives that case's failing reply. The six
// clients loaded first must stay shown, and the message wraps the load error after "Error al
// cargar clientes: ". The count i + 2 is the first load plus i + 1 chip loads.
TEST_F(ClientesPantalla, AFailedLoadKeepsTheListAndSaysWhy) {
    struct Caso {
        const char *nombre;
        const char *respuesta;
        int estado;
        QString mensaje;
        bool prefijo = false;
    };
    const std::vector<Caso> casos = {
        {"server error", "{}", 500,
         "Error al cargar clientes: Exception: Error de conexión: Exception: Error del servidor: 500"},
        {"refused", R"({"success": false, "error": "Sin permiso"})", 200,
         "Error al cargar clientes: Exception: Error de conexión: Exception: Sin permiso"},
        {"success missing", R"({"clientes": []})", 200, "Error al cargar clientes: Exception: Error de conexión: TypeError",
         true},
    };
    encolarClientes(listaClientes);
    ClientesScreen *p = abrir();
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        encolarClientes(casos[i].respuesta, casos[i].estado);
        barra()->ocultar();
        pulsar(p, "chipActivos");
        EXPECT_TRUE(quieta(p, i + 2));
        EXPECT_TRUE(esperarMensaje());
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        if (casos[i].prefijo)
            EXPECT_TRUE(mensaje().startsWith(casos[i].mensaje)) << mensaje().toStdString();
        else
            EXPECT_EQ(mensaje(), casos[i].mensaje);
        EXPECT_EQ(nombres(p).size(), 6);
    }
}

// A new client must go to the point of sale it was saved under; without one
// selected the save is refused instead of landing under another.
TEST_F(ClientesPantalla, WithoutAPointOfSaleNothingIsListedOrCreated) {
    // There are two ways to have no point of sale: the points request fails, or the user's point 9
    // is not among points 1 and 2. In both, no list request is sent. A save is refused with an
    // error while the typed name is kept, and a chip press is refused without a request.
    struct Caso {
        const char *nombre;
        const char *puntos;
        int estado;
        qint64 puntoUsuario;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"points of sale fail", "[]", 500, 1,
         "No se pudieron cargar los puntos de venta: Exception: Error al obtener puntos de venta: 500"},
        {"the user's point of sale is not listed", puntosVenta, 200, 9,
         "No se pudieron cargar los puntos de venta: Exception: el punto de venta 9 no está en la lista"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        // Fixing the points reply before abrir keeps abrir's default from applying. abrir is then
        // told to wait for no list load.
        fijarPuntos(c.puntos, c.estado);
        responderJson("clientes.php", exitoVacio);
        barra()->ocultar();
        ClientesScreen *p = abrir(usuario(c.puntoUsuario), 0);
        EXPECT_TRUE(esperarMensaje());
        EXPECT_EQ(mensaje(), c.mensaje);
        EXPECT_EQ(textos(p, "textoVacio"), QStringList{"No hay clientes registrados"});

        barra()->ocultar();
        llenar(p, "Ana", "", "9999", "");
        pulsar(p, "botonGuardar");
        // The message is read straight after the click with no wait, so the refusal is shown
        // synchronously.
        EXPECT_EQ(mensaje(), "Selecciona un punto de venta antes de guardar el cliente");
        EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
        EXPECT_EQ(formulario(p)[0], "Ana");

        pulsar(p, "chipActivos");
        EXPECT_EQ(mensaje(), "Error al cargar clientes: no hay un punto de venta seleccionado");
        ASSERT_TRUE(esperarReposo());
        EXPECT_TRUE(peticionesA("clientes.php").empty());
        ventana->cerrar(p);
    }
}

// User point 9 is not listed, so the combo starts with no selection (index -1). The first Down key
// picks index 0, "Punto Central" with id 1, and loads. The second picks id 2, and the create is
// then sent under 2. Four requests are counted: two loads, the create and the reload after it.
TEST_F(ClientesPantalla, APointOfSaleChosenFromTheKeyboardIsListedAndCreatedUnder) {
    responderJson("clientes.php", exitoVacio);
    ClientesScreen *p = abrir(usuario(9), 0);
    EXPECT_TRUE(esperarMensaje());
    auto *combo = hijo<QComboBox>(p, "puntoVenta");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(quieta(p, 1));
    EXPECT_EQ(cuerposClientes().back()["punto_venta_id"], 1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Sucursal Norte");
    EXPECT_TRUE(quieta(p, 2));
    EXPECT_EQ(cuerposClientes().back()["punto_venta_id"], 2);

    llenar(p, "Ana", "", "9999", "");
    pulsar(p, "botonGuardar");
    EXPECT_TRUE(quieta(p, 4));
    const auto creados = cuerposCon("crear");
    ASSERT_EQ(creados.size(), 1u);
    EXPECT_EQ(creados[0]["punto_venta_id"], 2);
}

// Two chip loads are held and released in both orders. Only the newer "Inactivos" load may fill
// the list or end cargando. The older reply is ignored whether it lands first or last, and it
// shows no message.
TEST_F(ClientesPantalla, TheLoadStartedLastOwnsTheList) {
    const char *soloAna = R"({"success": true, "clientes": [{"id": 11, "nombre": "Ana", "identidad": "", "telefono": "1",
                             "correo": "", "activo": true, "fecha_registro": "x"}]})";
    const char *soloPedro = R"({"success": true, "clientes": [{"id": 15, "nombre": "Pedro", "identidad": "", "telefono": "2",
                               "correo": "", "activo": false, "fecha_registro": "x"}]})";
    for (bool viejaLenta : {true, false}) {
        SCOPED_TRACE(viejaLenta ? "the older load answers last" : "the newer load answers last");
        servidor->olvidarPeticiones();
        encolarClientes(listaClientes);
        ClientesScreen *p = abrir();
        auto vieja = retenerClientes(soloAna);
        auto nueva = retenerClientes(soloPedro);
        pulsar(p, "chipActivos");
        ASSERT_TRUE(esperarRetenidas(*vieja));
        pulsar(p, "chipInactivos");
        ASSERT_TRUE(esperarRetenidas(*nueva));
        (viejaLenta ? nueva : vieja)->abrir();
        // The first reply has been handled once only the held one is out.
        ASSERT_TRUE(QTest::qWaitFor([] { return servidor::peticionesEnCurso() == 1; }));
        if (viejaLenta) {
            EXPECT_FALSE(p->cargando());
            EXPECT_EQ(nombres(p), QStringList{"Pedro"});
        } else {
            EXPECT_TRUE(p->cargando());  // the older reply neither shows nor ends the wait
        }
        (viejaLenta ? vieja : nueva)->abrir();
        ASSERT_TRUE(esperarReposo());
        EXPECT_FALSE(p->cargando());
        EXPECT_EQ(nombres(p), QStringList{"Pedro"});
        EXPECT_FALSE(barra()->visibleAhora());
        ventana->cerrar(p);
    }
}

// For a list load, a save and a delete, the reply is held, the screen is closed, and then the
// reply is released. No message may appear, and the QPointer must be null, which proves the screen
// is already destroyed.
TEST_F(ClientesPantalla, AReplyAfterTheScreenClosedTouchesNothing) {
    struct Caso {
        const char *nombre;
        const char *respuesta;
        int estado;
        std::function<void(ClientesScreen *)> empezar;
    };
    const std::vector<Caso> casos = {
        {"list load", "{}", 500, [this](ClientesScreen *p) { pulsar(p, "chipActivos"); }},
        {"save", R"({"success": false, "error": "no"})", 200,
         [this](ClientesScreen *p) {
             llenar(p, "Ana", "", "9999", "");
             pulsar(p, "botonGuardar");
         }},
        {"delete", "{}", 500,
         [this](ClientesScreen *p) {
             menu(p, 11, "accionEliminar");
             p->findChild<ConfirmacionDialog *>()->botonConfirmar()->click();
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        encolarClientes(listaClientes);
        QPointer<ClientesScreen> p = abrir();
        auto respuesta = retenerClientes(c.respuesta, c.estado);
        c.empezar(p);
        ASSERT_TRUE(esperarRetenidas(*respuesta));
        ventana->cerrar(p);
        respuesta->abrir();
        ASSERT_TRUE(esperarReposo());
        EXPECT_FALSE(barra()->visibleAhora()) << mensaje().toStdString();
        EXPECT_TRUE(p.isNull());
    }
}

// Closing the screen while the delete confirmation is still open must not send the delete.
TEST_F(ClientesPantalla, ClosingWithTheConfirmationOpenDeletesNothing) {
    encolarClientes(listaClientes);
    ClientesScreen *p = abrir();
    menu(p, 11, "accionEliminar");
    ASSERT_TRUE(p->findChild<ConfirmacionDialog *>());
    ventana->cerrar(p);
    ASSERT_TRUE(esperarReposo());
    EXPECT_TRUE(cuerposCon("eliminar").empty());
}
