// The independent vendor's half of the cash box: the opening with a sales
// period, the period's rows and totals, the delivery form's draw, its
// commission and the registration of a delivery.
#include "caja/CajaDelDiaScreen.h"

#include "caja/DataSourceCaja.h"
#include "caja/DialogoPeriodoIndependiente.h"
#include "caja/EntregasTab.h"
#include "caja/LibroEntregas.h"
#include "platform/Reloj.h"
#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/SelectorFecha.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

using servidor::Json;
using ahorro::_toDouble;

namespace {

// Returns the reply's error as text, or the default when "error" is missing or null; for example,
// {"success":false} gives porDefecto.
QString errorO(const Json &r, const QString &porDefecto) {
    const auto e = r.find("error");
    return e == r.end() || e->is_null() ? porDefecto : lector::textoDeValor(*e);
}

// Formats a date as yyyy-MM-dd, the form every date sent in this file uses.
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// "success" must be a boolean; anything else is a reply that cannot be read.
bool exitoLeido(const Json &r) {
    const auto e = r.find("success");
    if (e == r.end() || !e->is_boolean())
        throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
    return e->get<bool>();
}

// An opening with a sales period: the box, then the period's sheet. Both go
// out even when the screen is left between them.
struct AperturaConPeriodo {
    Json apertura;
    Json planilla;  // null when the opening failed
};

// Either request may have been stored without the screen knowing: the write
// holds its controls until the box has been read again.
bool desenlaceIncierto(const AperturaConPeriodo &a) {
    return servidor::desenlaceIncierto(a.apertura) || servidor::desenlaceIncierto(a.planilla);
}

// The strings are taken by value so they outlive the suspension between the two requests. The
// sheet is requested only after a successful opening; otherwise planilla stays null.
QCoro::Task<AperturaConPeriodo> aperturarConPeriodo(qint64 puntoVenta, qint64 vendedor, double monto, QString desde,
                                                    QString hasta, qint64 sorteoInicial, qint64 sorteoFinal) {
    AperturaConPeriodo a;
    a.apertura = co_await DataSource::aperturarCaja(puntoVenta, vendedor, monto);
    if (servidor::exito(a.apertura))
        a.planilla = co_await DataSource::generarPlanillaIndependiente(vendedor, puntoVenta, desde, hasta, sorteoInicial,
                                                                      sorteoFinal);
    co_return a;
}

}  // namespace

// Collects what the delivery tab's helpers read into one value. With no vendor selected,
// vendedorId is 0, and the selected user's name is set only when its "usuario" field is present
// and not null.
entregas::ContextoEntregas CajaDelDiaScreen::contextoEntregas() const {
    entregas::ContextoEntregas c;
    c.entregas = entregas_;
    c.totales = totales_;
    c.vendedorId = usuarioSeleccionadoId_.value_or(0);
    c.usuarioId = user_.idusuario;
    c.puedeGestionar = puedeGestionarCaja();
    c.cobraComision = cobraComision_;
    c.vendedor = datosCaja_.vendedor;
    if (usuarioSeleccionado_) {
        const auto u = usuarioSeleccionado_->find("usuario");
        if (u != usuarioSeleccionado_->end() && !u->is_null())
            c.usuarioSeleccionado = lector::textoDeValor(*u);
    }
    c.anchoVentana = width();
    return c;
}

// ---- The tab follows the current page ----------------------------------------

void CajaDelDiaScreen::_alCambiarPestana(int indice) {
    // The selectors card heads whichever of the two box tabs is shown.
    if (tarjetaSelectores_) {
        // Inserting the card into the other container moves it, so it heads one tab at a time; any
        // other index leaves it where it is.
        if (indice == 1)
            entregasTab_->ranuraSelectores()->insertWidget(0, tarjetaSelectores_);
        else if (indice == 0)
            pila_->insertWidget(0, tarjetaSelectores_);
    }
    // Every switch to tab 1 for an independent vendor reloads the period.
    if (indice == 1 && _esVendedorIndependiente())
        _cargarEntregasSemana();
}

// ---- Period -----------------------------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_cargarEntregasSemana() {
    // With no vendor selected, nothing loads and no flag changes.
    if (!usuarioSeleccionadoId_)
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const int numero = ++cargaEntregas_;
    cargandoPeriodo_ = true;
    // Until this load ends the rows on screen may not be the server's.
    periodoConocido_ = false;
    // The view refreshes before the request, so the loading state is visible while it waits.
    _actualizarVista();
    const Json r = co_await DataSource::obtenerEntregasSemana(vendedor);
    // Only the load started last, for the vendor still shown, is applied.
    if (!self || numero != cargaEntregas_ || usuarioSeleccionadoId_ != vendedor)
        co_return;
    try {
        // After a failed reply or a read error, the earlier rows stay but periodoConocido_ remains
        // false, which keeps _autoRegistrarComision from recording.
        if (servidor::exito(r)) {
            entregas::PeriodoEntregas p = entregas::leerPeriodo(r);
            entregas_ = std::move(p.entregas);
            totales_ = std::move(p.totales);
            periodoConocido_ = true;
        } else {
            mostrarInfo(errorO(r, QStringLiteral("Error cargando entregas")));
        }
    } catch (const std::exception &e) {
        mostrarInfo(QStringLiteral("Error: ") + servidor::textoDe(e));
    }
    cargandoPeriodo_ = false;
    // Clears cajaEsperaPeriodo_ and, if it was set, copies the new period totals into the box now
    // that they are loaded.
    if (std::exchange(cajaEsperaPeriodo_, false))
        _sincronizarDatosConEntregas();
    _actualizarVista();
}

QCoro::Task<> CajaDelDiaScreen::_recargarEntregasSemana() {
    // The rows are emptied first, so stale rows do not show while the reload runs.
    entregas_.clear();
    co_await _cargarEntregasSemana();
}

void CajaDelDiaScreen::_sincronizarDatosConEntregas() {
    // Without period totals, or for a vendor who is not independent, the box totals are left as
    // they are.
    if (totales_.empty() || !_esVendedorIndependiente())
        return;
    // The period's total_vendido and total_premios replace the box's totals for sales and prizes
    // paid.
    datosCaja_.totalVendido = _toDouble(totales_, "total_vendido");
    datosCaja_.totalPremiosPagados = _toDouble(totales_, "total_premios");
    _actualizarVista();
}

QCoro::Task<> CajaDelDiaScreen::_actualizarSaldoIndependiente() {
    if (!usuarioSeleccionadoId_)
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const Json r = co_await DataSource::obtenerSaldoCajaActual(vendedor);
    if (!self || usuarioSeleccionadoId_ != vendedor)
        co_return;
    try {
        if (servidor::exito(r)) {
            datosCaja_.saldoActual = lector::montoOCero(r, "saldo_actual");
            const auto i = r.find("es_independiente");
            // es_independiente counts only as a real true boolean; a missing, null or non-boolean
            // value reads as false.
            esIndependiente_ = i != r.end() && i->is_boolean() && i->get<bool>();
            _actualizarVista();
        }
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error actualizando saldo: ") + servidor::textoDe(e));
    }
}

// ---- The form's draw ----------------------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_cargarDatosSorteo() {
    if (!sorteoSeleccionado_ || !usuarioSeleccionadoId_)
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const qint64 sorteo = sorteoSeleccionado_->id;
    const QDate dia = fechaSeleccionada_.date();
    const int numero = ++cargaSorteo_;
    cargandoSorteo_ = true;
    // sorteoListo_ drops at once, so the form cannot use the previous draw's figures while this
    // draw loads.
    sorteoListo_ = false;
    _actualizarVista();
    const Json r = co_await DataSource::obtenerDatosSorteo(iso(dia), sorteo, vendedor);
    if (!self)
        co_return;
    // A reply counts only while its vendor, draw and day are still the form's.
    const bool vigente = numero == cargaSorteo_ && usuarioSeleccionadoId_ == vendedor && sorteoSeleccionado_ &&
                         sorteoSeleccionado_->id == sorteo && fechaSeleccionada_.date() == dia;
    if (vigente) {
        try {
            if (servidor::exito(r)) {
                const auto data = r.find("data");
                // A reply without an object in "data" is thrown, and it only reaches the trace.
                if (data == r.end() || !data->is_object())
                    throw servidor::Falla::plataforma(QStringLiteral("La respuesta no trae \"data\""));
                lector::exigirMontos(*data);
                datosSorteo_ = *data;
                sorteoListo_ = true;
                esAutomatico_ = entregas::esAutomatico(datosSorteo_);
                // Amounts typed for an earlier draw are cleared unless the new data marks this
                // draw as manual.
                if (!entregas::esManual(datosSorteo_))
                    _limpiarMontosManuales();
                // Whether commission is charged is decided per vendor. When it is, the amount due
                // is recomputed and an automatic commission record may be attempted.
                cobraComision_ = entregas::cobraComisionAutomatica(vendedor);
                if (cobraComision_) {
                    _recalcularDebeEntregar();
                    _autoRegistrarComision();
                }
            }
        } catch (const std::exception &e) {
            trazaConsola(QStringLiteral("Error cargando datos del sorteo: ") + servidor::textoDe(e));
        }
    }
    // Only the latest load clears the flag, so an older reply arriving late does not end a newer
    // load's waiting state.
    if (numero == cargaSorteo_)
        cargandoSorteo_ = false;
    _actualizarVista();
}

void CajaDelDiaScreen::_limpiarMontosManuales() {
    if (!entregasTab_)
        return;
    entregasTab_->ventaManual()->clear();
    entregasTab_->premiosManual()->clear();
}

void CajaDelDiaScreen::_elegirSorteo(int indice) {
    // An index outside the list, such as -1, changes nothing.
    if (indice < 0 || indice >= sorteos_.size())
        return;
    sorteoSeleccionado_ = sorteos_[indice];
    // The manual amounts are cleared before the new draw's data is requested.
    _limpiarMontosManuales();
    _actualizarVista();
    _cargarDatosSorteo();
}

void CajaDelDiaScreen::_elegirFecha(const QDate &dia) {
    if (!dia.isValid())
        return;
    // The day is stored at midnight, and the draw load uses only its date.
    fechaSeleccionada_ = QDateTime(dia, QTime(0, 0));
    _actualizarVista();
    _cargarDatosSorteo();
}

QCoro::Task<> CajaDelDiaScreen::_elegirFechaConSelector() {
    if (!puedeGestionarCaja())
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    // The picker is bounded by the limits computed from the period's rows and today, and it opens
    // on the current day clamped into those limits.
    const entregas::LimitesPeriodo l = entregas::limitesPeriodo(entregas_, reloj::hoy());
    OpcionesFecha o;
    o.primero = l.inicio;
    o.ultimo = l.fin;
    o.inicial = l.acotar(fechaSeleccionada_.date());
    o.titulo = QStringLiteral("Seleccionar fecha del sorteo");
    o.nombre = QStringLiteral("Fecha del Sorteo");
    const auto dia = co_await seleccionarFecha(this, o);
    if (self && dia)
        _elegirFecha(*dia);
}

void CajaDelDiaScreen::_cambiarCobraComision(bool valor) {
    // Switching the commission on or off recomputes the amount due right away.
    cobraComision_ = valor;
    _recalcularDebeEntregar();
}

double CajaDelDiaScreen::_calcularComisionSorteo() const {
    // The base is the draw's sold total. In manual mode a non-empty typed sale replaces it, and
    // unreadable text counts as 0. The period's porcentaje_comision is then applied to that base.
    double base = _toDouble(datosSorteo_, "totalVendido");
    if (!esAutomatico_ && entregasTab_) {
        const QString venta = entregasTab_->ventaManual()->text();
        if (!venta.isEmpty())
            base = montos::leerMonto(venta).value_or(0.0);
    }
    return entregas::comisionSorteo(base, _toDouble(totales_, "porcentaje_comision"));
}

void CajaDelDiaScreen::_recalcularDebeEntregar() {
    // Automatic mode keeps the draw's own totals. In manual mode the typed sale and prizes replace
    // them, and an empty or unreadable field counts as 0.
    double venta = _toDouble(datosSorteo_, "totalVendido");
    double premios = _toDouble(datosSorteo_, "totalPremios");
    if (!esAutomatico_ && entregasTab_) {
        venta = montos::leerMonto(entregasTab_->ventaManual()->text()).value_or(0.0);
        premios = montos::leerMonto(entregasTab_->premiosManual()->text()).value_or(0.0);
    }
    // The sale is stored first, so the commission is taken on the sale the
    // form now shows and not on the one before this change.
    datosSorteo_["totalVendido"] = venta;
    datosSorteo_["totalPremios"] = premios;
    // Without commission the amount due is computed with a commission of 0.
    const double comision = cobraComision_ ? _calcularComisionSorteo() : 0.0;
    datosSorteo_["debeEntregar"] = entregas::debeEntregar(venta, premios, comision);
    _actualizarVista();
}

QCoro::Task<> CajaDelDiaScreen::_autoRegistrarComision() {
    if (!sorteoSeleccionado_ || !puedeGestionarCaja() || !usuarioSeleccionadoId_)
        co_return;
    // Whether this draw has its record already is known only from the
    // period's rows as the server last sent them: while they load, or after
    // their load failed, nothing is recorded.
    if (!periodoConocido_ || cargandoPeriodo_)
        co_return;
    // A draw with no sales gets no record.
    if (_toDouble(datosSorteo_, "totalVendido") <= 0)
        co_return;
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const qint64 sorteo = sorteoSeleccionado_->id;
    const QString fecha = iso(fechaSeleccionada_.date());
    // If a row for this draw and day is already in the loaded period, nothing is recorded again.
    if (entregas::existeEntregaDelSorteo(entregas_, sorteo, fecha))
        co_return;
    // One automatic record per vendor, draw and day at a time; the key stays
    // until the reloads that follow it are done, since they load the same
    // draw again.
    const QString clave = QStringLiteral("%1|%2|%3").arg(vendedor).arg(sorteo).arg(fecha);
    // The key joins vendor, draw and date; for example, vendor 12 and draw 3 give "12|3|" followed
    // by the date.
    if (comisionesEnCurso_.contains(clave))
        co_return;
    // This is the same per-vendor key that _registrarEntregaDiaria gives entrega_, and it is set
    // before enCurso is asked.
    comision_->clave(entregas::claveEscrituraEntregas(vendedor));
    if (comision_->enCurso())
        co_return;
    comisionesEnCurso_.insert(clave);
    QPointer<CajaDelDiaScreen> self(this);
    const double comision = _calcularComisionSorteo();
    // The automatic record delivers 0 and leaves the sale and prizes empty, sending only the
    // commission.
    const double entregado = 0;
    const std::optional<double> sinMonto;
    const qint64 registradoPor = user_.idusuario;
    try {
        const auto r = co_await comision_->enviar(&DataSource::registrarEntregaDiaria, vendedor, sorteo, fecha, entregado,
                                                  sinMonto, sinMonto, comision, registradoPor);
        // With no result, or with the screen gone, nothing is reloaded.
        if (!r || !self)
            co_return;
        // A record that may have been stored is read back like one that was.
        const bool recargar = servidor::exito(*r) || servidor::desenlaceIncierto(*r);
        // If another vendor was selected meanwhile, the reload is skipped.
        if (recargar && usuarioSeleccionadoId_ == vendedor) {
            co_await _cargarEntregasSemana();
            if (self)
                co_await _cargarDatosCaja();
        }
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error auto-registrando comisión: ") + servidor::textoDe(e));
    }
    // The key is removed only while the screen exists, because the set belongs to it.
    if (self)
        comisionesEnCurso_.remove(clave);
}

QCoro::Task<> CajaDelDiaScreen::_registrarEntregaDiaria() {
    // Nothing is sent without a draw and a vendor, without the right to manage the box, while the
    // tab is loading, or before the form's data is ready.
    if (!sorteoSeleccionado_ || !usuarioSeleccionadoId_ || !puedeGestionarCaja() || cargandoEntregas() ||
        !entrega_->datosListos())
        co_return;
    std::optional<double> venta;
    std::optional<double> premios;
    if (!esAutomatico_) {
        venta = montos::leerMonto(entregasTab_->ventaManual()->text());
        premios = montos::leerMonto(entregasTab_->premiosManual()->text());
        // In manual mode both fields must read as amounts; an empty Premios, for example, stops
        // the send with a message.
        if (!venta || !premios) {
            mostrarInfo(QStringLiteral("Debe ingresar Venta y Premios manualmente"));
            co_return;
        }
    }
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const HorarioSorteo sorteo = *sorteoSeleccionado_;
    const QDate dia = fechaSeleccionada_.date();
    const QString fecha = iso(dia);
    const double entregado = 0;
    const double comision = cobraComision_ ? _calcularComisionSorteo() : 0.0;
    const qint64 registradoPor = user_.idusuario;
    entrega_->clave(entregas::claveEscrituraEntregas(vendedor));
    if (entrega_->enCurso())
        co_return;
    // The tab's write counters go up only after the in-flight check has passed.
    _iniciarEscrituraEntregas();
    const auto r = co_await entrega_->enviar(&DataSource::registrarEntregaDiaria, vendedor, sorteo.id, fecha, entregado,
                                             venta, premios, comision, registradoPor);
    if (!r)
        co_return;
    entregas::FinCambio fin;
    try {
        // On success the typed amounts and the draw's figures return to their starting values, and
        // the period and box are reloaded.
        if (exitoLeido(*r)) {
            _limpiarMontosManuales();
            datosSorteo_ = entregas::datosSorteoIniciales();
            fin.recargar = true;
            fin.tono = entregas::FinCambio::Exito;
            fin.mensaje = QStringLiteral("Entrega registrada: ") + sorteo.nombre + QStringLiteral(" - ") +
                          dia.toString(QStringLiteral("dd/MM"));
        } else {
            const auto e = r->find("error");
            // An "error" that is present, not null and not text makes the reply unreadable, and it
            // goes to the catch.
            if (e != r->end() && !e->is_null() && !e->is_string())
                throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"error\" no es un texto"));
            fin.mensaje = errorO(*r, QStringLiteral("Error"));
            // A record that may have been stored: the period and the box are
            // read again before the user decides whether to repeat it.
            if (servidor::desenlaceIncierto(*r)) {
                fin.recargar = true;
                fin.mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
            }
        }
    } catch (const std::exception &e) {
        // The catch replaces the outcome with a plain error message. An uncertain outcome still
        // reloads and appends its warning.
        fin = {};
        fin.mensaje = QStringLiteral("Error: ") + servidor::textoDe(e);
        if (servidor::desenlaceIncierto(*r)) {
            fin.recargar = true;
            fin.mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        }
    }
    co_await _terminarEscrituraEntregas(fin);
}

// ---- Writes of the tab ----------------------------------------------------------

void CajaDelDiaScreen::_iniciarEscrituraEntregas() {
    // escriturasEntregas_ counts every operation that holds the tab, while entregasEnviandose_
    // counts only deliveries being sent; the Excel export raises only the first.
    ++escriturasEntregas_;
    ++entregasEnviandose_;
    _actualizarVista();
}

QCoro::Task<> CajaDelDiaScreen::_terminarEscrituraEntregas(entregas::FinCambio fin) {
    QPointer<CajaDelDiaScreen> self(this);
    // The period reloads before the box, and both finish before the message, so the message
    // appears over current data. If the screen is destroyed in between, the rest is skipped.
    if (fin.recargar) {
        co_await _cargarEntregasSemana();
        if (!self)
            co_return;
        co_await _cargarDatosCaja();
        if (!self)
            co_return;
    }
    if (!fin.mensaje.isEmpty()) {
        // When fin.fondo is a valid colour, even an error or info message is shown through
        // mostrarExito with that background.
        switch (fin.tono) {
        case entregas::FinCambio::Exito:
            ::mostrarExito(this, fin.mensaje, 4000, fin.fondo);
            break;
        case entregas::FinCambio::Error:
            if (fin.fondo.isValid())
                ::mostrarExito(this, fin.mensaje, 4000, fin.fondo);
            else
                mostrarError(fin.mensaje);
            break;
        case entregas::FinCambio::Info:
            if (fin.fondo.isValid())
                ::mostrarExito(this, fin.mensaje, 4000, fin.fondo);
            else
                mostrarInfo(fin.mensaje);
            break;
        }
    }
    // Each counter is lowered only while it is above 0, so an end without a matching start cannot
    // make it negative.
    if (escriturasEntregas_ > 0)
        --escriturasEntregas_;
    if (entregasEnviandose_ > 0)
        --entregasEnviandose_;
    _actualizarVista();
}

QCoro::Task<> CajaDelDiaScreen::_recargarEntregasTrasDialogo() {
    // Holds the tab, reloads the period and then the box, and releases the tab, showing no
    // message.
    _iniciarEscrituraEntregas();
    entregas::FinCambio fin;
    fin.recargar = true;
    co_await _terminarEscrituraEntregas(fin);
}

QCoro::Task<> CajaDelDiaScreen::_exportarEntregasAExcel() {
    // There is nothing to export when the list is empty or still loading.
    if (entregas_.isEmpty() || cargandoEntregas())
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    // The tab waits while the workbook is built and saved, cancel and error included.
    ++escriturasEntregas_;
    _actualizarVista();
    co_await entregas::exportarEntregasAExcel(this, contextoEntregas());
    if (!self)
        co_return;
    // This is reached only while the screen exists, so the decrement never touches a destroyed
    // screen.
    --escriturasEntregas_;
    _actualizarVista();
}

// ---- The opening with a sales period --------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_mostrarDialogoAperturaCajaIndependiente() {
    // A click while the period dialog is being prepared, or while an opening is in flight, is
    // ignored.
    if (preparandoApertura_ || apertura_->enCurso())
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    // Text that montoApertura cannot read as an amount stops here with a message, before anything
    // is requested.
    const std::optional<double> monto = caja::montoApertura(montoApertura_->text());
    if (!monto) {
        mostrarInfo(QStringLiteral("Ingrese un monto válido"));
        co_return;
    }
    // From the click until the period dialog closes, Abrir Caja and the
    // pickers wait: a second click would open a second dialog and a second box.
    struct Preparando {
        QPointer<CajaDelDiaScreen> p;
        explicit Preparando(CajaDelDiaScreen *s) : p(s) {
            p->preparandoApertura_ = true;
            p->_actualizarVista();
        }
        // The destructor clears the flag on every way out of the coroutine, early returns
        // included, and it skips the screen if the screen is already gone.
        ~Preparando() {
            if (p) {
                p->preparandoApertura_ = false;
                p->_actualizarVista();
            }
        }
    };
    // Wrapping the guard in std::optional lets reset end it before the opening itself starts.
    std::optional<Preparando> preparando(std::in_place, this);
    const DataSource::HorariosPeriodo horarios = co_await DataSource::horariosDelPeriodo();
    if (!self)
        co_return;
    if (!horarios.error.isEmpty()) {
        mostrarInfo(horarios.error);
        co_return;
    }
    QList<HorarioSorteo> activos;
    // Only schedules whose activo equals 1 are offered in the dialog.
    for (const HorarioSorteo &h : horarios.horarios)
        if (h.activo == 1)
            activos.append(h);
    if (activos.isEmpty()) {
        mostrarInfo(QStringLiteral("No hay horarios de sorteo configurados"));
        co_return;
    }
    auto *d = new caja::DialogoPeriodoIndependiente(*monto, _nombreMostrado(), activos, reloj::hoy(), this);
    QPointer<caja::DialogoPeriodoIndependiente> guardia(d);
    const int resultado = co_await mostrarDialogo(d);
    if (!self || !guardia || resultado != QDialog::Accepted)
        co_return;
    // The choices are read right after the dialog closes, before the next suspension, while
    // guardia still holds the dialog.
    const QDate fechaFinal = guardia->fechaFinal();
    const QDate fechaInicial = guardia->fechaInicial();
    const HorarioSorteo sorteoFinal = guardia->sorteoFinal();
    const HorarioSorteo sorteoInicial = guardia->sorteoInicial();
    // The opening holds the controls from here on.
    preparando.reset();
    co_await _ejecutarAperturaCajaIndependiente(fechaFinal, fechaInicial, sorteoFinal, sorteoInicial, *monto);
}

QCoro::Task<> CajaDelDiaScreen::_ejecutarAperturaCajaIndependiente(QDate fechaFinal, QDate fechaInicial,
                                                                   HorarioSorteo sorteoFinal, HorarioSorteo sorteoInicial,
                                                                   double montoInicial) {
    if (!usuarioSeleccionadoId_)
        co_return;
    // A manager opens the selected vendor's box; any other user opens only their own. The sale
    // point comes from _puntoVentaParaEnvio only when a manager acts for another user.
    const qint64 vendedor = puedeGestionarCaja() ? *usuarioSeleccionadoId_ : user_.idusuario;
    const qint64 puntoVenta =
        puedeGestionarCaja() && *usuarioSeleccionadoId_ != user_.idusuario ? _puntoVentaParaEnvio() : user_.puntoVentaId;
    const QString desde = iso(fechaInicial);
    const QString hasta = iso(fechaFinal);
    const qint64 primero = sorteoInicial.id;
    const qint64 ultimo = sorteoFinal.id;
    // The key is per vendor; for example, vendor 12 uses "caja/apertura/12".
    apertura_->clave(QStringLiteral("caja/apertura/%1").arg(vendedor));
    const auto r = co_await apertura_->enviar(&aperturarConPeriodo, puntoVenta, vendedor, montoInicial, desde, hasta,
                                              primero, ultimo);
    if (!r)
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    const Json &apertura = r->apertura;
    if (!servidor::exito(apertura)) {
        // A failed opening ends here with its error, and no sheet was requested.
        QString mensaje = QStringLiteral("Error: Exception: ") + errorO(apertura, QStringLiteral("Error al aperturar caja"));
        // An opening that may have been stored: the write reloads the box and
        // holds its controls until the reload has answered.
        if (servidor::desenlaceIncierto(apertura))
            mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        mostrarError(mensaje);
        co_return;
    }
    const Json &planilla = r->planilla;
    const bool generada = servidor::exito(planilla);
    // The typed amount is cleared only when the sheet was generated too, so it stays in place when
    // the sheet failed.
    if (generada)
        montoApertura_->clear();
    // The box is open whatever the sheet answered: the screen shows it so,
    // and a second try does not meet the server's refusal of a second box.
    co_await _cargarDatosCaja();
    if (!self)
        co_return;
    // The period reload comes after the box reload, so the rows match the box that was just
    // opened.
    co_await _cargarEntregasSemana();
    if (!self)
        co_return;
    if (generada) {
        // total_sorteos is shown as the server sent it; a missing field shows as "null".
        const auto total = planilla.find("total_sorteos");
        mostrarExito(QStringLiteral("Caja aperturada. Planilla de ") +
                     (total == planilla.end() ? QStringLiteral("null") : lector::textoDeValor(*total)) +
                     QStringLiteral(" sorteos generada"));
    } else {
        QString mensaje = QStringLiteral("Error: Exception: ") + errorO(planilla, QStringLiteral("Error al generar planilla"));
        if (servidor::desenlaceIncierto(planilla))
            mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        mostrarError(mensaje);
    }
}
