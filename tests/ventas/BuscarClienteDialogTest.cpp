// The client picker as the sale screen uses it: what it asks the server,
// the client it hands back, closing without a choice, its search and its
// failure message.
#include "ClientesApoyo.h"

#include "shell/Pantalla.h"
#include "ventas/BuscarClienteDialog.h"
#include "ventas/ClientesScreen.h"

#include <QPointer>
#include <QToolButton>

using namespace apoyo;
using namespace clientes_prueba;

namespace {

// The picker's answer, once it has given one.
struct Eleccion {
    bool lista = false;
    // The client stays empty when the picker closes without a choice. lista tells that case apart
    // from a picker still open.
    std::optional<Cliente> cliente;
};

class BuscarCliente : public ConVentana {
protected:
    void SetUp() override {
        ConVentana::SetUp();
        venta = new Pantalla;
        // The sale screen is stacked first, so the picker opens over it and the screen depth
        // starts at one.
        ventana->apilar(venta);
    }

    // Opens the picker over the sale screen the way the sale screen does.
    std::shared_ptr<Eleccion> elegir(UserModel u = usuario()) {
        auto e = std::make_shared<Eleccion>();
        // The returned task is not kept. The dialog is looked up right after this call, so the
        // test relies on the coroutine running up to its first wait at once. The shared_ptr is
        // copied into the coroutine, so the answer outlives this scope.
        [](QWidget *padre, UserModel u, std::shared_ptr<Eleccion> e) -> QCoro::Task<> {
            e->cliente = co_await elegirCliente(padre, u);
            e->lista = true;
        }(venta, u, e);
        // A QPointer turns null once the dialog is destroyed, which the late-reply test checks.
        dialogo = venta->findChild<BuscarClienteDialog *>();
        EXPECT_TRUE(dialogo);
        return e;
    }
    bool cargado() {
        // It waits first for the request and then for loading to end, up to 5000 ms each. The null
        // check covers a dialog that has already closed.
        return esperarPeticiones(1) && QTest::qWaitFor([&] { return dialogo && !dialogo->cargando(); }, 5000);
    }
    bool respondida(const std::shared_ptr<Eleccion> &e) {
        return QTest::qWaitFor([&] { return e->lista; }, 5000);
    }
    QList<QPushButton *> tarjetas() {
        QCoreApplication::sendPostedEvents();  // a layout shows what is added to it through a posted call
        QList<QPushButton *> out;
        // Only the buttons named "tarjetaCliente" count as cards, so the dialog's other buttons
        // are left out.
        for (auto *b : dialogo->findChildren<QPushButton *>(QStringLiteral("tarjetaCliente")))
            out << b;
        return out;
    }
    QStringList nombres() {
        QStringList out;
        // Each card's accessible name is its client's name.
        for (auto *b : tarjetas())
            out << b->accessibleName();
        return out;
    }

    Pantalla *venta = nullptr;
    QPointer<BuscarClienteDialog> dialogo;
};

}  // namespace

TEST_F(BuscarCliente, AsksOnlyForTheActiveClientsOfTheUsersPointOfSale) {
    responderJson("clientes.php", listaClientes);
    auto e = elegir(usuario(3));
    ASSERT_TRUE(cargado());
    const auto p = peticionesA("clientes.php");
    ASSERT_EQ(p.size(), 1u);
    // The body is compared byte for byte: only active clients (filtro_activo 1), the point of sale
    // taken from the user (3), and user 7.
    EXPECT_EQ(p[0].cuerpo, R"({"accion":"listar","filtro_activo":1,"punto_venta_id":3,"user_id":7})");
    // The picker does not ask for points of sale.
    EXPECT_TRUE(peticionesA("puntos_venta.php").empty());
    // Whatever the server sends is listed: the picker filters nothing itself.
    EXPECT_EQ(nombres().size(), 6);
    EXPECT_EQ(hijo<QLabel>(dialogo, "pie")->text(), "6 clientes encontrados");
    // The search field takes the focus as soon as the list loads.
    EXPECT_TRUE(dialogo->findChild<QLineEdit *>(QStringLiteral("buscar"))->hasFocus());
}

TEST_F(BuscarCliente, HandsBackTheChosenClientWithEveryField) {
    responderJson("clientes.php", listaClientes);
    const Json enviados = json(listaClientes)["clientes"];
    // Two different cards are picked in turn, each from a freshly opened picker.
    for (int i : {2, 4}) {
        SCOPED_TRACE(i);
        auto e = elegir();
        ASSERT_TRUE(cargado());
        tarjetas().at(i)->click();
        ASSERT_TRUE(respondida(e));
        ASSERT_TRUE(e->cliente.has_value());
        // The returned client converts back to the exact object the server sent, so no field is
        // lost on the way.
        EXPECT_EQ(e->cliente->toJson(), enviados[size_t(i)]);
        EXPECT_EQ(e->cliente->telefono.toStdString(), enviados[size_t(i)]["telefono"]);
        // After the choice the sale screen is on top again.
        EXPECT_EQ(ventana->actual(), venta);
        // Requests are cleared so that cargado() in the next round waits for that round's own
        // request.
        servidor->olvidarPeticiones();
    }
}

TEST_F(BuscarCliente, ClosedWithoutChoosingHandsBackNothing) {
    struct Caso {
        const char *nombre;
        std::function<void(BuscarClienteDialog *)> cerrar;
        bool abreRegistro;
    };
    const std::vector<Caso> casos = {
        {"close button", [](BuscarClienteDialog *d) { d->findChild<QToolButton *>(QStringLiteral("botonCerrar"))->click(); },
         false},
        {"Escape", [](BuscarClienteDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"new client",
         [](BuscarClienteDialog *d) { d->findChild<QPushButton *>(QStringLiteral("botonNuevoCliente"))->click(); }, true},
    };
    // Both replies are ready, so the register opened by the third case finds its answers.
    responderJson("puntos_venta.php", puntosVenta);
    responderJson("clientes.php", listaClientes);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        auto e = elegir();
        ASSERT_TRUE(cargado());
        c.cerrar(dialogo);
        ASSERT_TRUE(respondida(e));
        EXPECT_FALSE(e->cliente.has_value());
        auto *registro = qobject_cast<ClientesScreen *>(ventana->actual());
        EXPECT_EQ(registro != nullptr, c.abreRegistro);
        if (registro) {
            // The register opens for the same user over the sale screen.
            EXPECT_TRUE(QTest::qWaitFor([&] { return peticionesA("clientes.php").size() == 2; }, 5000));
            EXPECT_EQ(Json::parse(peticionesA("clientes.php").back().cuerpo)["filtro_activo"], nullptr);
            // The depth counts the sale screen and the register. The picker is not counted as a
            // stacked screen.
            EXPECT_EQ(ventana->profundidad(), 2);
            // The register is closed so that each case starts from the sale screen alone.
            ventana->cerrar(registro);
        }
    }
}

TEST_F(BuscarCliente, SearchMatchesNameIdentityOrPhoneButNotEmail) {
    struct Caso {
        QString texto;
        QStringList nombres;
        QString pie;
    };
    // Matching ignores case, digits can match identity or phone, and the text is not trimmed.
    // "1804" finds the client whose name is empty, and the footer switches between singular and
    // plural.
    const std::vector<Caso> casos = {
        {"ana", {"Ana María Rodríguez"}, "1 cliente encontrado"},
        {"carlos", {"CARLOS MEJÍA"}, "1 cliente encontrado"},  // case aside
        {"correo.hn", {}, "0 clientes encontrados"},           // e-mail is not searched
        {"99", {"Ana María Rodríguez", "José Núñez"}, "2 clientes encontrados"},
        {"pedro ", {}, "0 clientes encontrados"},               // a trailing blank counts
        {"1804", {""}, "1 cliente encontrado"},
        {"", {"Ana María Rodríguez", "CARLOS MEJÍA", "José Núñez", "Lucía Fernández", "Pedro", ""},
         "6 clientes encontrados"},
    };
    responderJson("clientes.php", listaClientes);
    auto e = elegir();
    ASSERT_TRUE(cargado());
    auto *buscar = hijo<QLineEdit>(dialogo, "buscar");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        buscar->setText(c.texto);
        EXPECT_EQ(nombres(), c.nombres);
        EXPECT_EQ(hijo<QLabel>(dialogo, "pie")->text(), c.pie);
        // The empty-text label appears only when no card is shown.
        EXPECT_EQ(textos(dialogo, "textoVacio"),
                  c.nombres.isEmpty() ? QStringList{"No se encontraron clientes"} : QStringList{});
    }
    // All searching is local, and typing sends no further request.
    EXPECT_EQ(peticionesA("clientes.php").size(), 1u);
}

TEST_F(BuscarCliente, CardsShowIdentityAndPhoneEvenWhenEmpty) {
    responderJson("clientes.php", listaClientes);
    auto e = elegir();
    ASSERT_TRUE(cargado());
    hijo<QLineEdit>(dialogo, "buscar")->setText("José");
    const auto t = tarjetas();
    ASSERT_EQ(t.size(), 1);
    QStringList lineas;
    for (auto *l : t[0]->findChildren<QLabel *>())
        lineas << l->text();
    // Empty fields still get their labels. The card shows the initial letter, the name, "ID: "
    // with nothing after it, the phone, and the arrow.
    EXPECT_EQ(lineas, QStringList({"J", "José Núñez", "ID: ", "Tel: +504 9988-7766", "›"}));
}

TEST_F(BuscarCliente, TextTypedDuringTheLoadAppliesAtItsNextChange) {
    auto lista = retenerClientes(listaClientes);
    auto e = elegir();
    // The reply is held back until abrir(), so the dialog stays in its loading state.
    ASSERT_TRUE(esperarRetenidas(*lista));
    hijo<QLineEdit>(dialogo, "buscar")->setText("pedro");
    EXPECT_TRUE(dialogo->cargando());
    lista->abrir();
    ASSERT_TRUE(cargado());
    // "pedro" was typed during the load, so it does not filter the list that arrives; all six
    // clients show.
    EXPECT_EQ(nombres().size(), 6);
    hijo<QLineEdit>(dialogo, "buscar")->setText("pedr");
    // The first change after loading applies the text, so "pedr" leaves only Pedro.
    EXPECT_EQ(nombres(), QStringList{"Pedro"});
}

TEST_F(BuscarCliente, AFailedLoadIsShownBeneathAndTheDialogStaysUsable) {
    responderJson("clientes.php", "{}", 500);
    auto e = elegir();
    ASSERT_TRUE(cargado());
    EXPECT_TRUE(esperarMensaje());
    // The failure text nests the server's text inside the picker's own prefix.
    EXPECT_EQ(mensaje(), "Error al cargar clientes: Exception: Error de conexión: Exception: Error del servidor: 500");
    EXPECT_EQ(barra()->tipo(), BarraMensajes::Error);
    // A failed load shows "No hay clientes registrados", not the text for a search without
    // matches.
    EXPECT_EQ(textos(dialogo, "textoVacio"), QStringList{"No hay clientes registrados"});
    EXPECT_EQ(hijo<QLabel>(dialogo, "pie")->text(), "0 clientes encontrados");
    // The dialog stays open after the failure and can still be closed by hand.
    EXPECT_FALSE(e->lista);
    hijo<QToolButton>(dialogo, "botonCerrar")->click();
    ASSERT_TRUE(respondida(e));
    EXPECT_FALSE(e->cliente.has_value());
}

TEST_F(BuscarCliente, AReplyAfterTheDialogClosedTouchesNothing) {
    auto fallo = retenerClientes("{}", 500);
    auto e = elegir();
    ASSERT_TRUE(esperarRetenidas(*fallo));
    QTest::keyClick(dialogo, Qt::Key_Escape);
    ASSERT_TRUE(respondida(e));
    EXPECT_FALSE(e->cliente.has_value());
    // The held failure arrives only after the picker has closed. It must show no message, and by
    // then the dialog has been destroyed.
    fallo->abrir();
    ASSERT_TRUE(esperarReposo());
    EXPECT_FALSE(barra()->visibleAhora()) << mensaje().toStdString();
    EXPECT_TRUE(dialogo.isNull());
}
