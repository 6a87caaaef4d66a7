/*
 * Runs the sale screen: the keypad, amounts and chosen draws build cart lines in e_, and the
 * checkout turns the cart into one ticket. The constructor starts four loads together: next-draw
 * text, draw timer, prize table and open draws. Each load holds a QPointer and a generation
 * counter, so a reply that arrives after the screen is gone, or after a newer load of its kind, is
 * dropped. Every change to e_ ends in _refrescar. _refrescar rebuilds the content only when the
 * arrangement, bar form or narrow step changes, then places it and emits estadoCambiado so the
 * panels redraw from e_.
 */
#include "ventas/MainLotteryScreen.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "servidor/Familias.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "ventas/BarraVerde.h"
#include "ventas/BuscarClienteDialog.h"
#include "ventas/CajonLateral.h"
#include "ventas/DataSourceVentas.h"
#include "ventas/DialogosVenta.h"
#include "ventas/PanelCarrito.h"
#include "ventas/PanelesVenta.h"
#include "ventas/TablaSimbolos.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScopeGuard>
#include <QVBoxLayout>

using servidor::exito;
using servidor::Json;
using servidor::textoDe;
using venta::Disposicion;
using venta::FormaBarra;
using venta::textoCampo;

namespace {
// 3 h = 10,800,000 ms, checked by scheduleNextSorteoUpdate against _lastServerSync.
constexpr qint64 msResincronizar = 3LL * 3600 * 1000;  // more than this since the last sync: sync first
// 15 min = 900,000 ms, checked by _validarConfiguracionActualizada against
// _configuracionCargadaEn. A table loaded at 10:00 is reused at 10:14 and reloaded at 10:16.
constexpr qint64 msTablaFresca = 15LL * 60 * 1000;     // a prize table at most this old is not reloaded
}  // namespace

// Builds one open draw from a server entry. uniqueKey is what the selection list stores and
// compares; id and label are what a cart line carries to the server and the receipt.
SorteoDisponible SorteoDisponible::fromJson(const Json &j) {
    lector::objeto(j);
    SorteoDisponible s;
    s.uniqueKey = textoCampo(j, "unique_key");
    s.id = lector::enteroDeTexto(j, "id");
    s.label = textoCampo(j, "label");
    return s;
}

MainLotteryScreen::MainLotteryScreen(const UserModel &user, QWidget *parent, std::shared_ptr<RelojVenta> reloj)
    : QWidget(parent), user_(user), reloj_(std::move(reloj)) {
    // The client picker starts as elegirCliente; because it is a public member, the picker can be
    // swapped before _buscarCliente runs.
    elegirClienteDialogo = elegirCliente;
    setObjectName(QStringLiteral("mainLotteryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mainLotteryScreen { background: #EEF1F4; }"));
    // marco_ holds whatever _buildMainContent builds; _colocar sizes and centres it by hand rather
    // than through a layout on the screen.
    marco_ = new QWidget(this);
    auto *col = new QVBoxLayout(marco_);
    col->setContentsMargins(0, 0, 0, 0);
    // Both Escrituras exist before the first _refrescar, because the panels it builds reach them
    // through escrituraVenta and escrituraAnulacion.
    venta_ = new Escritura(this);
    anulacion_ = new Escritura(this);
    // Builds the first content from the empty state, so the screen shows something before any
    // reply arrives.
    _refrescar();

    // Started together; their replies land in any order.
    _pedirProximoSorteo();
    // No sync has run yet, so this first call always syncs the clock before it computes the wait
    // to the next draw.
    scheduleNextSorteoUpdate();
    _cargarConfiguracionInicial();
    _cargarSorteosDisponibles();
}

// The pending draw timer goes with the screen; no refresh, sync or schedule runs afterwards.
MainLotteryScreen::~MainLotteryScreen() = default;

// Uses the top-level window's size, not this widget's, so the arrangement follows the whole
// window.
QSize MainLotteryScreen::tamanoVentana() const { return window()->size(); }

// ---------------------------------------------------------------- loads

QCoro::Task<> MainLotteryScreen::_cargarSorteosDisponibles() {
    QPointer<MainLotteryScreen> self(this);
    // Each call bumps genSorteos_; only the reply whose gen still matches is applied.
    const int gen = ++genSorteos_;
    const Json r = co_await DataSource::obtenerSorteosDisponibles();
    // A failed reply leaves the previous draws and selection as they were.
    if (!self || gen != genSorteos_ || !exito(r))
        co_return;
    try {
        const Json lista = r.value("sorteos", Json());
        QList<SorteoDisponible> sorteos;
        for (const Json &s : lector::lista(lista))
            sorteos.append(SorteoDisponible::fromJson(s));
        // Keeps only the previously chosen keys that the new list still offers. For example,
        // chosen {A, C} with new list {B, C} leaves {C}.
        QStringList elegidos;
        for (const QString &clave : std::as_const(e_._sorteosSeleccionados))
            if (std::any_of(sorteos.cbegin(), sorteos.cend(), [&](const SorteoDisponible &s) { return s.uniqueKey == clave; }))
                elegidos << clave;
        // If no chosen draw survives, the first offered draw is selected: chosen {A} with new list
        // {B, C} becomes {B}. An empty list leaves nothing selected.
        if (elegidos.isEmpty() && !sorteos.isEmpty())
            elegidos << sorteos.first().uniqueKey;
        // Assigned only after every entry parsed, so a parse error caught below leaves the old
        // draws and selection whole.
        e_._sorteosDisponibles = sorteos;
        e_._sorteosSeleccionados = elegidos;
        _refrescar();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error cargando sorteos: ") + textoDe(e));
    }
}

// Has no catch of its own, so a broken entry raises to the caller. _cargarConfiguracionInicial
// logs it, and the checkout's catch reports it.
QCoro::Task<> MainLotteryScreen::_cargarConfiguracionPremios() {
    QPointer<MainLotteryScreen> self(this);
    const int gen = ++genConfig_;
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(user_.puntoVentaId, user_.idusuario);
    if (!self || gen != genConfig_ || !exito(r))
        co_return;
    // Builds a table from bet to prize, one pair per entry of the configuracion list.
    const Json entradas = r.value("configuracion", Json());
    ConfiguracionPremios tabla;
    for (const Json &entrada : lector::lista(entradas)) {
        lector::objeto(entrada);
        tabla.insert(static_cast<int>(lector::entero(entrada, "apuesta")), static_cast<int>(lector::entero(entrada, "premio")));
    }
    e_._configuracionPremios = tabla;
    e_._configuracionCargada = true;
    // The timestamp from reloj_ is what the 15-minute freshness check compares against.
    e_._configuracionCargadaEn = reloj_->ahora();
    _refrescar();
}

// Wraps the first table load so an error at startup is only logged.
QCoro::Task<> MainLotteryScreen::_cargarConfiguracionInicial() {
    try {
        co_await _cargarConfiguracionPremios();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error cargando configuración de premios: ") + textoDe(e));
    }
}

// ---------------------------------------------------------------- server clock and draw timer

QCoro::Task<> MainLotteryScreen::syncWithServer() {
    QPointer<MainLotteryScreen> self(this);
    const int gen = ++genSync_;
    // t0 is taken before the request, so the offset also includes the request's travel time.
    const QDateTime t0 = reloj_->ahora();
    try {
        servidor::Peticion p = servidor::Peticion::get(QStringLiteral("hora_servidor.php"));
        const Json r = co_await servidor::obtenerJson(std::move(p));
        if (!self || gen != genSync_)
            co_return;
        const QDateTime hora = lector::fechaHora(lector::objeto(r), "datetime");
        // Offset = server time minus local send time. For example, t0 10:00:00.000 and server
        // 10:00:02.500 give +2500 ms, which getSyncedNow adds to every local reading.
        e_._serverTimeOffset = t0.msecsTo(hora);
        e_._lastServerSync = reloj_->ahora();
    } catch (const servidor::FallaEstado &) {
        // Another status changes nothing and is not reported.
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("⚠️ Error sincronizando hora: ") + textoDe(e));
    }
}

// Local clock shifted by the last measured offset; with no sync yet, the offset is whatever e_
// starts with.
QDateTime MainLotteryScreen::getSyncedNow() const { return reloj_->ahora().addMSecs(e_._serverTimeOffset); }

QCoro::Task<> MainLotteryScreen::scheduleNextSorteoUpdate() {
    QPointer<MainLotteryScreen> self(this);
    // Syncs first when the clock was never synced or the last sync is more than 3 h old.
    if (!e_._lastServerSync || e_._lastServerSync->msecsTo(reloj_->ahora()) > msResincronizar) {
        co_await syncWithServer();
        if (!self)
            co_return;
    }
    const QDateTime ahora = getSyncedNow();
    // Waits from synced now to the next draw time. For example, 10:45:00 with a next draw at
    // 11:00:00 gives 900,000 ms.
    const qint64 espera = ahora.msecsTo(venta::proximaHoraSorteo(ahora));
    // Replaces the held timer, so only the latest schedule is kept. The callback captures this,
    // and the timer is owned by the screen.
    _sorteoTimer = reloj_->programar(std::chrono::milliseconds(espera), [this] { _alVencerTemporizador(); });
}

QCoro::Task<> MainLotteryScreen::_alVencerTemporizador() {
    QPointer<MainLotteryScreen> self(this);
    // Refreshes the next-draw text and open draws before the slower clock sync.
    _updateProximoSorteo();
    co_await syncWithServer();  // every draw time re-aligns the clock
    if (!self)
        co_return;
    // This call skips a second sync unless the one just made failed and the last good sync is over
    // 3 h old.
    co_await scheduleNextSorteoUpdate();
}

// Any failure raises out to _pedirProximoSorteo, which turns it into a Fallo state.
QCoro::Task<QString> MainLotteryScreen::fetchData() { co_return co_await DataSource::obtenerProximoSorteo(); }

void MainLotteryScreen::_updateProximoSorteo() {
    _pedirProximoSorteo();
    _cargarSorteosDisponibles();
}

QCoro::Task<> MainLotteryScreen::_pedirProximoSorteo() {
    QPointer<MainLotteryScreen> self(this);
    const int gen = ++genProximo_;
    // Clears the old text and redraws first, so the panels show a waiting state while the request
    // runs.
    e_._proximoSorteoData = {};
    _refrescar();
    ProximoSorteoTexto nuevo;
    try {
        // Success stores Listo with the text; an exception stores Fallo with the error text.
        // Either way, the result is applied only if this is still the latest request.
        QString texto = co_await fetchData();
        nuevo.estado = ProximoSorteoTexto::Listo;
        nuevo.texto = std::move(texto);
    } catch (const std::exception &e) {
        nuevo.estado = ProximoSorteoTexto::Fallo;
        nuevo.texto = textoDe(e);
    }
    if (!self || gen != genProximo_)
        co_return;
    e_._proximoSorteoData = nuevo;
    _refrescar();
}

// ---------------------------------------------------------------- keypad, amounts and draws

void MainLotteryScreen::_handleNumberInput(const QString &tecla) {
    // "OK" with no number does nothing. With a number, it hands off to _addToCart, which reports
    // its own refusal.
    if (tecla == QLatin1String("OK")) {
        if (!e_._selectedNumber)
            return;
        _addToCart();
        // Cleared whether the line was taken or refused.
        e_._numberInput.clear();
        e_._selectedNumber.reset();
        _refrescar();
        return;
    }
    // Every other key goes through venta::aplicarTecla, which returns both the typed digits and
    // the number they make, if any.
    const venta::EntradaNumero r = venta::aplicarTecla({e_._numberInput, e_._selectedNumber}, tecla);
    e_._numberInput = r.digitos;
    e_._selectedNumber = r.numero;
    _refrescar();
}

void MainLotteryScreen::_alAzar() {
    // The current time in ms since the epoch is the only input numeroAlAzar gets here.
    e_._selectedNumber = venta::numeroAlAzar(reloj_->ahora().toMSecsSinceEpoch());
    _refrescar();
}

void MainLotteryScreen::_elegirMonto(double monto) {
    e_._selectedAmount = monto;
    _refrescar();
}

void MainLotteryScreen::_alternarSorteo(const QString &clave) {
    if (e_._sorteosSeleccionados.contains(clave))
        e_._sorteosSeleccionados.removeAll(clave);
    else
        e_._sorteosSeleccionados.append(clave);
    _refrescar();
}

// Toggles only when the state differs, so marking an already-chosen draw as chosen adds no
// duplicate key.
void MainLotteryScreen::_marcarSorteo(const QString &clave, bool marcado) {
    if (e_._sorteosSeleccionados.contains(clave) != marcado)
        _alternarSorteo(clave);
}

void MainLotteryScreen::_irAPaso(int paso) {
    // The step decides the arrangement in _refrescar, and in the narrow arrangement also which
    // page is built.
    e_._currentStep = paso;
    _refrescar();
}

void MainLotteryScreen::_volverDelCarrito() {
    e_._currentStep = 1;
    e_._selectedNumber.reset();
    e_._numberInput.clear();
    _refrescar();
}

// ---------------------------------------------------------------- cart and checkout

void MainLotteryScreen::_addToCart() {
    // Refuses with a 4-second error when no number is picked or no draw is chosen; state stays
    // untouched.
    if (!e_._selectedNumber) {
        mostrarError(this, QStringLiteral("Debe seleccionar un número"), 4000);
        return;
    }
    if (e_._sorteosSeleccionados.isEmpty()) {
        mostrarError(this, QStringLiteral("Debe seleccionar al menos un sorteo"), 4000);
        return;
    }
    CartItem linea;
    linea.numeroJugado = *e_._selectedNumber;
    linea.simbolo = simboloDe(linea.numeroJugado, QStringLiteral("Símbolo"));
    linea.montoPorSorteo = e_._selectedAmount;
    // Keys that match no open draw are skipped, so a line can carry fewer draw ids than there are
    // selected keys.
    for (const QString &clave : std::as_const(e_._sorteosSeleccionados)) {
        if (const SorteoDisponible *s = e_.sorteo(clave)) {
            linea.sorteoIds << s->id;
            linea.sorteoLabels << s->label;
        }
    }
    // After the line is added, the entry is cleared, the amount returns to 5.0 and the step to 1.
    // The draw selection is kept for the next line.
    e_._cart.append(linea);
    e_._numberInput.clear();
    e_._selectedNumber.reset();
    e_._selectedAmount = 5.0;
    e_._currentStep = 1;
    _refrescar();
    mostrarExito(this, QStringLiteral("Agregado al carrito exitosamente!"), 2000);
}

void MainLotteryScreen::_quitarLinea(int indice) {
    // Out-of-range indexes are ignored.
    if (indice < 0 || indice >= e_._cart.size())
        return;
    e_._cart.removeAt(indice);
    _refrescar();
}

QCoro::Task<> MainLotteryScreen::_vaciarCarrito() {
    // An empty cart opens no dialog.
    if (e_._cart.isEmpty())
        co_return;
    QPointer<MainLotteryScreen> self(this);
    const int r = co_await mostrarDialogo(dialogoVaciarCarrito(this, static_cast<int>(e_._cart.size()), cartTotal()));
    // Only a dialog result of 1 counts as confirmation; any other result, or a screen gone during
    // the dialog, leaves the cart.
    if (!self || r != 1)
        co_return;
    e_._cart.clear();
    _refrescar();
    mostrarAviso(this, QStringLiteral("Carrito vaciado exitosamente"), 2000);
}

QCoro::Task<> MainLotteryScreen::_showCheckoutDialog() {
    if (e_._cart.isEmpty())
        co_return;
    QPointer<MainLotteryScreen> self(this);
    // Result 1 confirms the sale; anything else ends here with the cart kept.
    const int r = co_await mostrarDialogo(dialogoCheckout(this, static_cast<int>(e_._cart.size()), cartTotal()));
    if (!self || r != 1)
        co_return;
    co_await _processPayment();
}

QCoro::Task<bool> MainLotteryScreen::_validarConfiguracionActualizada() {
    // A table loaded within 15 min is reused and its loaded flag returned without a request. A
    // table never loaded has no timestamp, so it always reloads.
    if (e_._configuracionCargadaEn && e_._configuracionCargadaEn->msecsTo(reloj_->ahora()) <= msTablaFresca)
        co_return e_._configuracionCargada;
    QPointer<MainLotteryScreen> self(this);
    // A thrown error from the reload reaches the caller. A failed reply just leaves the previous
    // flag.
    co_await _cargarConfiguracionPremios();
    // False if the screen went away during the reload.
    co_return self && e_._configuracionCargada;
}

QCoro::Task<> MainLotteryScreen::_mostrarRechazo(Json respuesta) {
    // The rejection dialog text comes from venta::rechazoPara on the validation reply.
    co_await mostrarDialogo(dialogoRechazo(this, venta::rechazoPara(respuesta)));
}

QCoro::Task<> MainLotteryScreen::_processPayment() {
    // One sale at a time, from the confirmation on: a second would sell the cart twice.
    if (pagando_ || venta_->enCurso())
        co_return;
    QPointer<MainLotteryScreen> self(this);
    pagando_ = true;
    // The guard clears pagando_ on every exit, including throws, but only while the screen still
    // exists.
    const auto soltar = qScopeGuard([self] {
        if (self)
            self->pagando_ = false;
    });
    // The progress barrier covers each server wait. It is closed before any dialog or message, so
    // those are not hidden under it.
    BarreraProgreso barrera;
    barrera.abrir(this);
    try {
        // A table that still does not load leaves the receipt's prizes at 0; it does not stop the sale.
        co_await _validarConfiguracionActualizada();
        if (!self)
            co_return;
        // The point of sale must be accepted by the server before any ticket is sent; a refusal
        // shows the rejection dialog and keeps the cart.
        const Json validacion = co_await DataSource::validarPuntoVenta(user_.puntoVentaId);
        if (!self)
            co_return;
        barrera.cerrar();
        if (!exito(validacion)) {
            co_await _mostrarRechazo(validacion);
            co_return;
        }

        barrera.abrir(this);
        // The cart is copied before sending, so the receipt prints exactly the lines sent even
        // after the cart is cleared below.
        const QList<CartItem> enviadas = e_._cart;
        const qint64 vendedor = user_.idusuario;
        const qint64 punto = user_.puntoVentaId;
        const auto enviada = co_await venta_->enviar(&DataSource::crearBoletoMultiple, vendedor, punto, enviadas);
        // An empty result from the Escritura ends the sale here with no message of its own.
        if (!enviada || !self)
            co_return;
        const Json &r = *enviada;
        barrera.cerrar();
        if (!exito(r)) {
            QString texto = venta::mensajeCreacionFallida(textoCampo(r, "error"));
            // When the reply marks the outcome as uncertain, the uncertainty notice is added to
            // the error text.
            if (servidor::desenlaceIncierto(r))
                texto += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
            mostrarError(this, texto, 5000);
            co_return;
        }
        const QString numero = textoCampo(r, "numero_boleto");
        // The cart is cleared only after the server confirms the ticket.
        e_._cart.clear();
        e_._currentStep = 1;
        _refrescar();
        // The receipt takes the current prize table, its loaded flag and the selected client. The
        // client stays selected after the sale.
        ContextoRecibo contexto{user_, e_._configuracionPremios, e_._configuracionCargada, e_._clienteSeleccionado};
        co_await imprimirBoleto(this, std::move(contexto), numero, enviadas, r);
        if (!self)
            co_return;
        mostrarExito(this, QStringLiteral("Boleto ") + numero + QStringLiteral(" creado exitosamente!"), 3000);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // The barrier is closed before the error so the message is visible.
        barrera.cerrar();
        mostrarError(this, QStringLiteral("Error de red: ") + textoDe(e), 4000);
    }
}

QCoro::Task<> MainLotteryScreen::_buscarCliente() {
    QPointer<MainLotteryScreen> self(this);
    // Goes through elegirClienteDialogo; a cancelled pick leaves the current client.
    const std::optional<Cliente> c = co_await elegirClienteDialogo(this, user_);
    if (!self || !c)
        co_return;
    e_._clienteSeleccionado = c;
    _refrescar();
    mostrarExito(this, QStringLiteral("Cliente seleccionado: ") + c->nombre, 4000);
}

void MainLotteryScreen::_quitarCliente() {
    e_._clienteSeleccionado.reset();
    _refrescar();
}

// ---------------------------------------------------------------- duplication and cancellation

QCoro::Task<std::optional<QString>> MainLotteryScreen::_pedirNumeroBoleto(bool anular) {
    // The dialog gets the clock and whether it is for a cancellation.
    auto *d = new DialogoNumeroBoleto(this, anular, reloj_);
    auto enviado = std::make_shared<std::optional<QString>>();
    // The entered number is copied out when the dialog finishes into a holder shared by the lambda
    // and this coroutine. After the await, only the holder is read, not d.
    connect(d, &QDialog::finished, this, [d, enviado] { *enviado = d->enviado(); });
    co_await mostrarDialogo(d);
    co_return *enviado;
}

QCoro::Task<> MainLotteryScreen::_duplicarBoleto() {
    // A duplication already running makes this a no-op before any dialog opens.
    if (e_._isDuplicating)
        co_return;
    QPointer<MainLotteryScreen> self(this);
    const std::optional<QString> texto = co_await _pedirNumeroBoleto(false);
    if (self && texto)
        co_await _procesarDuplicarBoleto(*texto);
}

QCoro::Task<> MainLotteryScreen::_anularBoleto() {
    // Only master users can cancel, and only one cancellation runs at a time.
    if (!user_.esMaster() || e_._isCancelling)
        co_return;
    QPointer<MainLotteryScreen> self(this);
    const std::optional<QString> texto = co_await _pedirNumeroBoleto(true);
    if (self && texto)
        co_await _procesarAnularBoleto(*texto);
}

QCoro::Task<> MainLotteryScreen::_procesarDuplicarBoleto(QString texto) {
    if (e_._isDuplicating)
        co_return;
    QPointer<MainLotteryScreen> self(this);
    // The flag goes up, and the screen redraws, before the first request. The flag is lowered at
    // the end on every path where the screen survives, including errors.
    e_._isDuplicating = true;
    _refrescar();
    try {
        const Json r = co_await DataSource::obtenerDatosBoleto(texto);
        if (!self)
            co_return;
        if (!exito(r)) {
            // A failed lookup shows the server's error, or "Boleto no encontrado" when it gives
            // none.
            mostrarError(this, textoCampo(r, "error", QStringLiteral("Boleto no encontrado")), 3000);
        } else {
            const Json numeros = lector::lista(r.value("numeros", Json()));
            const Json boleto = r.value("boleto", Json::object());
            // With no open draws known yet, they are loaded once before the duplicate is offered.
            if (e_._sorteosDisponibles.isEmpty()) {
                co_await _cargarSorteosDisponibles();
                if (!self)
                    co_return;
            }
            if (e_._sorteosDisponibles.isEmpty()) {
                mostrarAviso(this, QStringLiteral("No hay sorteos disponibles en este momento"), 3000);
            } else {
                // Labels of the currently chosen draws, in the order of the open-draw list, shown
                // in the confirmation.
                QStringList elegidas;
                for (const SorteoDisponible &s : std::as_const(e_._sorteosDisponibles))
                    if (e_._sorteosSeleccionados.contains(s.uniqueKey))
                        elegidas << s.label;
                // The dialog gets the ticket, its number of lines, the chosen draws and the
                // current cart size, since confirming replaces that cart.
                const int confirmado = co_await mostrarDialogo(dialogoConfirmarDuplicacion(
                    this, boleto, static_cast<int>(numeros.size()), elegidas, static_cast<int>(e_._cart.size())));
                if (!self)
                    co_return;
                if (confirmado == 1) {
                    if (e_._sorteosSeleccionados.isEmpty()) {
                        mostrarAviso(this, QStringLiteral("Debe seleccionar al menos un sorteo antes de duplicar"), 3000);
                    } else {
                        QList<qint64> ids;
                        QStringList etiquetas;
                        for (const QString &clave : std::as_const(e_._sorteosSeleccionados)) {
                            // Keys no longer offered are skipped. If none remain, nothing is
                            // duplicated.
                            if (const SorteoDisponible *s = e_.sorteo(clave)) {
                                ids << s->id;
                                etiquetas << s->label;
                            }
                        }
                        if (ids.isEmpty()) {
                            mostrarError(this, QStringLiteral("Error al obtener sorteos seleccionados"), 3000);
                        } else {
                            // Every line is read before the cart changes, so a broken line leaves the cart whole.
                            QList<CartItem> lineas;
                            for (const Json &n : numeros) {
                                lector::objeto(n);
                                CartItem l;
                                // Each line keeps its number and amount per draw but takes the
                                // draws chosen now, not the old ticket's.
                                l.numeroJugado = static_cast<int>(lector::entero(n, "numero_jugado"));
                                l.simbolo = simboloDe(l.numeroJugado, QStringLiteral("Simbolo"));
                                l.montoPorSorteo = lector::decimalDeTexto(n, "monto_por_sorteo", QStringLiteral("null"));
                                l.sorteoIds = ids;
                                l.sorteoLabels = etiquetas;
                                lineas.append(l);
                            }
                            // Replaces the whole cart, not appends to it.
                            e_._cart = lineas;
                            _refrescar();
                            mostrarExito(this,
                                         QStringLiteral("Boleto duplicado exitosamente: %1 números cargados para %2")
                                             .arg(lineas.size())
                                             .arg(etiquetas.join(QStringLiteral(", "))),
                                         3000);
                            // Jumps to step 4 after the message, with a second redraw for the new
                            // step.
                            e_._currentStep = 4;
                            _refrescar();
                        }
                    }
                }
            }
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        trazaConsola(QStringLiteral("Error en _procesarDuplicarBoleto: ") + textoDe(e));
        mostrarError(this, QStringLiteral("Error al duplicar boleto: ") + textoDe(e), 3000);
    }
    if (!self)
        co_return;
    e_._isDuplicating = false;
    _refrescar();
}

QCoro::Task<> MainLotteryScreen::_procesarAnularBoleto(QString texto) {
    if (e_._isCancelling)
        co_return;
    QPointer<MainLotteryScreen> self(this);
    // The flag is raised before the confirmation dialog, so a second request is refused while the
    // dialog is still open.
    e_._isCancelling = true;
    _refrescar();
    try {
        const int confirmado = co_await mostrarDialogo(dialogoConfirmarAnulacion(this, texto));
        if (!self)
            co_return;
        if (confirmado == 1) {
            // The same ticket's cancellation from the day's sales waits for this one.
            anulacion_->clave(QStringLiteral("ventas/anular/") + texto.trimmed());
            const qint64 usuario = user_.idusuario;
            const auto enviada = co_await anulacion_->enviar(&DataSource::anularBoleto, texto, usuario);
            if (!self)
                co_return;
            // An empty result from the Escritura only lowers the flag, with no message.
            if (!enviada) {
                e_._isCancelling = false;
                _refrescar();
                co_return;
            }
            const Json &r = *enviada;
            // An uncertain outcome is checked first, so its notice wins over the success and
            // failure texts.
            if (servidor::desenlaceIncierto(r))
                mostrarError(this,
                             textoCampo(r, "error", QStringLiteral("Error al anular boleto")) + QLatin1Char(' ')
                                 + servidor::avisoDesenlaceIncierto(),
                             3000);
            else if (exito(r))
                // Shown on red on purpose: a cancelled ticket is money taken back.
                mostrarError(this,
                             QStringLiteral("Boleto ") + textoCampo(r, "numero_boleto")
                                 + QStringLiteral(" anulado exitosamente. Monto: L.") + textoCampo(r, "monto_anulado"),
                             4000);
            else
                mostrarError(this, textoCampo(r, "error", QStringLiteral("Error al anular boleto")), 3000);
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        trazaConsola(QStringLiteral("Error en _procesarAnularBoleto: ") + textoDe(e));
        mostrarError(this, QStringLiteral("Error al anular boleto: ") + textoDe(e), 3000);
    }
    if (!self)
        co_return;
    e_._isCancelling = false;
    _refrescar();
}

// ---------------------------------------------------------------- layout

void MainLotteryScreen::_refrescar() {
    const QSize v = tamanoVentana();
    // The arrangement depends on the window's width, height and the current step.
    const Disposicion d = venta::elegirDisposicion(v.width(), v.height(), e_._currentStep);
    FormaBarra f = FormaBarra::Escritorio;
    // Alta always uses the tablet bar and Carrito keeps Escritorio. The others choose by width,
    // capped at the content's maximum width.
    if (d == Disposicion::Alta)
        f = FormaBarra::Tableta;
    else if (d != Disposicion::Carrito)
        f = venta::elegirFormaBarra(std::min(v.width(), venta::anchoMaximoContenido));
    // The step counts only in the narrow arrangement. Elsewhere it is 0, so changing steps there
    // rebuilds nothing.
    const int paso = d == Disposicion::Estrecha ? e_._currentStep : 0;
    // Rebuilds only when nothing is built yet or the arrangement, bar form or narrow step changed.
    // Otherwise the existing panels just redraw on estadoCambiado.
    if (!contenido_ || d != disposicion_ || f != forma_ || paso != pasoConstruido_) {
        disposicion_ = d;
        forma_ = f;
        pasoConstruido_ = paso;
        if (contenido_) {
            contenido_->hide();
            contenido_->deleteLater();  // it may hold the button being clicked
        }
        contenido_ = _buildMainContent();
        marco_->layout()->addWidget(contenido_);
        contenido_->show();
    }
    // The side drawer is created or deleted whenever conCajon's answer for the window width flips.
    if (venta::conCajon(v.width()) != (cajon_ != nullptr)) {
        if (cajon_) {
            delete cajon_;
            cajon_ = nullptr;
        } else {
            cajon_ = new CajonLateral(this);
        }
    }
    // Placement and the signal run on every call, even when nothing was rebuilt.
    _colocar();
    emit estadoCambiado();
}

void MainLotteryScreen::_colocar() {
    // Wider than 1200: the content is centred and at most 1400 wide.
    const int ancho = tamanoVentana().width() > 1200 ? std::min(width(), venta::anchoMaximoContenido) : width();
    // With a 1400 cap, a 1600-wide screen gets a 1400-wide frame at x = 100. A narrower window
    // gets the full width at x = 0.
    marco_->setGeometry((width() - ancho) / 2, 0, ancho, height());
    // The drawer fits itself after the frame moves.
    if (cajon_)
        cajon_->ajustar();
}

void MainLotteryScreen::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    // A resize can change arrangement or bar form, so it runs the full refresh.
    _refrescar();
}

void MainLotteryScreen::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // The window's size at first show can differ from the size at construction, so the layout is
    // refreshed again.
    _refrescar();
}

namespace {
// The green band the bar stands on, the whole width of the content.
QWidget *bandaVerde(MainLotteryScreen *pantalla, FormaBarra forma, int margenX, int margenY, QWidget *padre) {
    auto *banda = new QWidget(padre);
    banda->setObjectName(QStringLiteral("bandaVerde"));
    banda->setAttribute(Qt::WA_StyledBackground);
    banda->setStyleSheet(QStringLiteral("#bandaVerde { background: #2E7D32; }"));
    auto *col = new QVBoxLayout(banda);
    col->setContentsMargins(margenX, margenY, margenX, margenY);
    col->addWidget(new BarraVerde(pantalla, forma, banda));
    return banda;
}
}  // namespace

// The responsive bar uses the current bar form and 20 px margins on every side.
QWidget *MainLotteryScreen::_buildGreenBarResponsive(QWidget *padre) { return bandaVerde(this, forma_, 20, 20, padre); }

// The narrow arrangement shows one page at a time under the bar: amounts on step 2, the number
// keypad on any other step.
QWidget *MainLotteryScreen::_buildMainPanel() {
    auto *w = new QWidget(marco_);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(_buildGreenBarResponsive(w));
    auto *desplazamiento = new QScrollArea(w);
    desplazamiento->setObjectName(QStringLiteral("paginaVenta"));
    // The page stretches to the area's width and scrolls only vertically.
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazamiento->setStyleSheet(QStringLiteral("#paginaVenta, #paginaVenta > QWidget > QWidget { background: #EEF1F4; }"));
    auto *pagina = new QWidget;
    auto *pcol = new QVBoxLayout(pagina);
    pcol->setContentsMargins(20, 20, 20, 20);
    if (e_._currentStep == 2)
        pcol->addWidget(new PanelMontos(this, FormaPanel::Pagina, pagina));
    else
        pcol->addWidget(new PanelNumero(this, FormaPanel::Pagina, pagina));
    // The stretch keeps the panel at the top when the page is taller than it.
    pcol->addStretch();
    desplazamiento->setWidget(pagina);
    col->addWidget(desplazamiento, 1);
    return w;
}

QWidget *MainLotteryScreen::_buildMainContent() {
    // The cart arrangement shows only the cart panel; the narrow one shows the single-page panel.
    if (disposicion_ == Disposicion::Carrito)
        return new PanelCarrito(this, marco_);
    if (disposicion_ == Disposicion::Estrecha)
        return _buildMainPanel();

    auto *w = new QWidget(marco_);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Alta stacks the keypad and amounts vertically with stretch 40:50 under a tablet bar with
    // 16/14 px margins.
    if (disposicion_ == Disposicion::Alta) {
        col->addWidget(bandaVerde(this, FormaBarra::Tableta, 16, 14, w));
        auto *cuerpo = new QVBoxLayout;
        cuerpo->setContentsMargins(20, 20, 20, 20);
        cuerpo->setSpacing(20);
        cuerpo->addWidget(new PanelNumero(this, FormaPanel::Tableta, w), 40);
        cuerpo->addWidget(new PanelMontos(this, FormaPanel::Tableta, w), 50);
        col->addLayout(cuerpo, 1);
    } else {
        // The wide arrangement puts the keypad and amounts side by side with stretch 3:2.
        col->addWidget(_buildGreenBarResponsive(w));
        auto *cuerpo = new QHBoxLayout;
        cuerpo->setContentsMargins(20, 20, 20, 20);
        cuerpo->setSpacing(20);
        cuerpo->addWidget(new PanelNumero(this, FormaPanel::Compacto, w), 3);
        cuerpo->addWidget(new PanelMontos(this, FormaPanel::Compacto, w), 2);
        col->addLayout(cuerpo, 1);
    }
    return w;
}
