/*
 * Lays out the day's cash-box screen: a "Caja Actual" tab of cards, a deliveries tab and a
 * closings history tab, and drives every load and write for whichever user's box is shown. On
 * first show it reads the active draw schedules. It then reads either the points of sale and their
 * users, for roles that manage the box, or the signed-in user's own box. Box and user loads number
 * themselves, and a reply overtaken by a later load or by a change of shown user is dropped.
 * Openings, deposits and withdrawals, closes and loan grants each go through an Escritura that
 * locks its buttons and pickers and reloads the box. After each change _actualizarVista pushes all
 * state into the widgets, and resizeEvent re-places the cards for three width bands.
 */
#include "caja/CajaDelDiaScreen.h"

#include "caja/DataSourceCaja.h"
#include "caja/DialogosCaja.h"
#include "caja/EntregasTab.h"
#include "caja/HistorialCierresTab.h"
#include "caja/PiezasCaja.h"
#include "platform/Reloj.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "shell/Rutas.h"
#include "widgets/Accesibles.h"
#include "widgets/Escritura.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace caja;
using servidor::Json;
namespace trazos = piezasCaja::trazos;

namespace {

// Accent colours shared by card titles, action buttons and amount rows; each value is reused
// wherever a title and its button or row should match.
const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kNaranja(0xFB, 0x8C, 0x00);
const QColor kAzul(0x1E, 0x88, 0xE5);
const QColor kMorado(0x8E, 0x24, 0xAA);
const QColor kAzulOscuro(0x0D, 0x47, 0xA1);

// The reply's "error" as text, or the fallback.
QString errorDe(const Json &r, const QString &porDefecto = QStringLiteral("Error desconocido")) {
    // A missing or null "error" key yields porDefecto; any other value, text or not, is rendered
    // through lector::textoDeValor.
    const auto e = r.find("error");
    return e == r.end() || e->is_null() ? porDefecto : lector::textoDeValor(*e);
}

// The id of a user map (checked when the list was read).
qint64 idDe(const Json &u) { return u.at("id").get<qint64>(); }

// The map's "usuario" as text, or an empty string when the key is missing or null; the picker then
// shows a blank entry and the header shows "--".
QString nombreDe(const Json &u) {
    const auto n = u.find("usuario");
    return n == u.end() || n->is_null() ? QString() : lector::textoDeValor(*n);
}

// What every write of the box reloads after an unknown outcome: the box,
// its load failure shown.
Escritura::Recarga recargaCaja(CajaDelDiaScreen *pantalla) {
    return recargaDe(pantalla, &CajaDelDiaScreen::_cargarDatosCaja, true);
}

}  // namespace

// Only builds widgets; no data is read until alMostrarPrimeraVez. The selectors card is built
// before the opening and actions cards so that comboPuntoVenta_ and comboUsuario_ already exist
// when those cards' Escritura objects are told to lock them. For roles that cannot manage the box
// the combos are never created, which is why _actualizarVista tests comboPuntoVenta_ before
// touching them.
CajaDelDiaScreen::CajaDelDiaScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), roles_(RolesCaja::de(user)) {
    setObjectName(QStringLiteral("CajaDelDiaScreen"));
    // Until a box or a picked user is loaded, the header names the signed-in user as vendor.
    datosCaja_.vendedor = user_.usuario;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new BarraAplicacion(QStringLiteral("Caja del Día"), this);
    // _refrescar acts on whichever tab is current, so this one button serves both the box and the
    // deliveries.
    auto *refrescar = barra->agregarAccion(QString(), QStringLiteral("Actualizar"));
    refrescar->setIcon(iconos::icono(QStringLiteral("actualizar"), Qt::white));
    refrescar->setObjectName(QStringLiteral("refrescar"));
    connect(refrescar, &QToolButton::clicked, this, &CajaDelDiaScreen::_refrescar);
    col->addWidget(barra);

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("pestanasCaja"));
    pestanas_->setDocumentMode(true);

    // "Caja Actual": the waiting ring, or the cards in a scrolling column.
    cajaActual_ = new QStackedWidget(pestanas_);
    // Page 0 of cajaActual_ is this waiting ring and page 1 the scrolling cards; _actualizarVista
    // chooses between them from cargando().
    auto *espera = new QWidget(cajaActual_);
    auto *ec = new QVBoxLayout(espera);
    auto *anillo = new Progreso(espera, QColor(0x15, 0x65, 0xC0), 36);
    anillo->setAccessibleName(QStringLiteral("Cargando caja"));
    ec->addWidget(anillo, 0, Qt::AlignCenter);
    cajaActual_->addWidget(espera);
    desplazamiento_ = new QScrollArea(cajaActual_);
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setFrameShape(QFrame::NoFrame);
    desplazamiento_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *fondo = new QWidget(desplazamiento_);
    fondo->setObjectName(QStringLiteral("fondoCaja"));
    fondo->setStyleSheet(QStringLiteral("#fondoCaja { background: #F5F6FA; }"));
    // The content column takes the spare width itself (stretch 1 against the two 0 stretches);
    // once _colocarTarjetas caps it at 1400 px on desktop widths, the side stretches take the
    // remainder and centre it.
    auto *centro = new QHBoxLayout(fondo);
    centro->setContentsMargins(0, 0, 0, 0);
    columnaContenido_ = new QWidget(fondo);
    pila_ = new QVBoxLayout(columnaContenido_);
    pila_->setSpacing(16);
    centro->addStretch(0);
    centro->addWidget(columnaContenido_, 1);
    centro->addStretch(0);
    if (puedeGestionarCaja()) {
        tarjetaSelectores_ = _buildSelectoresAdmin(columnaContenido_);
        pila_->addWidget(tarjetaSelectores_);
    }
    // The header card is stacked right away, but the four cards built next are only created here;
    // _colocarTarjetas puts them into rejilla_ according to the width band.
    pila_->addWidget(_buildHeaderCard(columnaContenido_));
    tarjetaApertura_ = _buildAperturaCard(columnaContenido_);
    tarjetaAcciones_ = _buildAccionesCard(columnaContenido_);
    tarjetaResumen_ = _buildResumenCard(columnaContenido_);
    tarjetaBalance_ = _buildBalanceCard(columnaContenido_);
    // The grid sits between the header card and the movements card in the vertical stack.
    rejilla_ = new QGridLayout;
    rejilla_->setSpacing(16);
    pila_->addLayout(rejilla_);
    pila_->addWidget(_buildTransactionHistory(columnaContenido_));
    pila_->addStretch(1);
    desplazamiento_->setWidget(fondo);
    cajaActual_->addWidget(desplazamiento_);
    pestanas_->addTab(cajaActual_, QIcon(iconos::pixmapDeTrazo(QLatin1String(trazos::billetera), 18, QColor(0x42, 0x42, 0x42))),
                      QStringLiteral("Caja Actual"));

    // "Entregas": the independent vendors' deliveries.
    entregasTab_ = new EntregasTab(this, pestanas_);
    // The form's delivery record: sent once, over its draw's loaded figures.
    entrega_ = new Escritura(this);
    // Locks only the deliveries tab's register button; whether its data is ready is decided in
    // _actualizarDatosListos.
    entrega_->bloquear({entregasTab_->botonRegistrar()});
    comision_ = new Escritura(this);
    pestanas_->addTab(entregasTab_, iconos::icono(QStringLiteral("lista")), QStringLiteral("Entregas"));

    // "Historial": every closing the role may see, or the seller's own.
    QWidget *historial = puedeGestionarCaja() ? new HistorialCierresTab(user_, pestanas_)
                                              : new HistorialCierresTabVendedor(user_, pestanas_);
    pestanas_->addTab(historial, QIcon(iconos::pixmapDeTrazo(QLatin1String(trazos::historial), 18, QColor(0x42, 0x42, 0x42))),
                      QStringLiteral("Historial"));
    col->addWidget(pestanas_, 1);
    connect(pestanas_, &QTabWidget::currentChanged, this, &CajaDelDiaScreen::_alCambiarPestana);

    // The cards enter rejilla_ only through _colocarTarjetas, and resizeEvent calls it only when
    // the band changes, so without this call the grid would stay empty until the width crossed a
    // band.
    _colocarTarjetas();
    // First pass over the widgets; while iniciado_ is still false, cargando() keeps the waiting
    // ring on screen.
    _actualizarVista();
}

// When a point of sale has been picked, its flag decides; otherwise (a seller's own screen, or no
// point loaded yet) the signed-in user's own flag does.
bool CajaDelDiaScreen::_esVendedorIndependiente() const {
    if (puntoVentaSeleccionado_)
        return puntoVentaSeleccionado_->independiente;
    return user_.independiente;
}

// True before the first data load starts and while the point, user, box or draw load runs. The
// period load (cargandoPeriodo_) is not part of it, so the cards stay visible while deliveries
// load.
bool CajaDelDiaScreen::cargando() const {
    // An opening or a close shows the waiting ring until it ends.
    const bool escribe = (apertura_ && apertura_->enCurso()) || (cierre_ && cierre_->enCurso());
    return !iniciado_ || cargandoPuntos_ || cargandoUsuarios_ || cargandoCaja_ || cargandoSorteo_ || escribe;
}

// ---- Loads ----------------------------------------------------------------

void CajaDelDiaScreen::alMostrarPrimeraVez() {
    // Set directly instead of through _fijarUsuarioMostrado, so nothing is cleared here; when the
    // users list later picks this same id, _fijarUsuarioMostrado sees no change and keeps the box
    // already loaded.
    usuarioSeleccionadoId_ = user_.idusuario;
    fechaSeleccionada_ = reloj::ahora();
    // The task is not awaited; the coroutine carries on by itself and checks its QPointer after
    // each suspension.
    _inicializarApp();
}

// Draws are read first so that sorteoSeleccionado_ is set before the box load, which only reads a
// draw's figures when one is selected.
QCoro::Task<> CajaDelDiaScreen::_inicializarApp() {
    QPointer<CajaDelDiaScreen> self(this);
    co_await _cargarSorteosYSeleccionarPrimero();
    // The screen may have been destroyed while the schedules were awaited; after that no member
    // may be touched.
    if (!self)
        co_return;
    co_await _inicializarDatos();
}

QCoro::Task<> CajaDelDiaScreen::_cargarSorteosYSeleccionarPrimero() {
    QPointer<CajaDelDiaScreen> self(this);
    co_await _cargarSorteos();
    if (!self)
        co_return;
    // With no active draw the box still loads; only a console trace records the empty list.
    if (sorteos_.isEmpty())
        trazaConsola(QStringLiteral("No hay sorteos disponibles"));
}

// Keeps only schedules whose activo equals 1 and selects the first. If the request throws, the
// earlier list and selection stay and only a console trace records it. An empty active list leaves
// sorteoSeleccionado_ as it was.
QCoro::Task<> CajaDelDiaScreen::_cargarSorteos() {
    QPointer<CajaDelDiaScreen> self(this);
    try {
        const QList<HorarioSorteo> horarios = co_await DataSource::obtenerHorariosSorteo();
        if (!self)
            co_return;
        sorteos_.clear();
        for (const HorarioSorteo &h : horarios)
            if (h.activo == 1)
                sorteos_.append(h);
        if (!sorteos_.isEmpty())
            sorteoSeleccionado_ = sorteos_.first();
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error cargando sorteos: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> CajaDelDiaScreen::_inicializarDatos() {
    QPointer<CajaDelDiaScreen> self(this);
    // Set before the first load so cargando() now depends on the load flags alone; each branch
    // raises its own flag before its first suspension, so the ring does not flicker off in
    // between.
    iniciado_ = true;
    // Managers go through points of sale and users, which end in a box load; everyone else loads
    // the box of the id set in alMostrarPrimeraVez.
    if (puedeGestionarCaja())
        co_await _cargarPuntosVenta();
    else
        co_await _cargarDatosCaja();
    if (!self)
        co_return;
    // For an independent vendor whose box came back open, the week's deliveries are read once the
    // box load has ended.
    if (_esVendedorIndependiente() && cajaAbierta_)
        co_await _cargarEntregasSemana();
    if (self)
        _actualizarVista();
}

// Raises cargandoPuntos_, reads the points, selects the user's own point or else the first, fills
// the combo and then loads that point's users. On failure it lowers the flag, shows the message
// and leaves the earlier list in place.
QCoro::Task<> CajaDelDiaScreen::_cargarPuntosVenta() {
    QPointer<CajaDelDiaScreen> self(this);
    cargandoPuntos_ = true;
    _actualizarVista();
    QList<PuntoVenta> puntos;
    try {
        puntos = co_await DataSource::obtenerPuntosVenta();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        cargandoPuntos_ = false;
        mostrarInfo(QStringLiteral("Error cargando puntos de venta: ") + servidor::textoDe(e));
        _actualizarVista();
        co_return;
    }
    if (!self)
        co_return;
    cargandoPuntos_ = false;
    puntosVenta_ = puntos;
    puntoVentaSeleccionado_.reset();
    // Every point whose id equals the user's own is assigned in turn, so with duplicate ids the
    // last one is kept, while the combo below marks the first entry carrying that id.
    for (const PuntoVenta &p : puntosVenta_)
        if (p.id && *p.id == user_.puntoVentaId)
            puntoVentaSeleccionado_ = p;
    // A user whose point is missing from the list starts on the first point; an empty list leaves
    // no point selected.
    if (!puntoVentaSeleccionado_ && !puntosVenta_.isEmpty())
        puntoVentaSeleccionado_ = puntosVenta_.first();
    {
        // Signals are blocked while the list is cleared and refilled, so none of its index changes
        // reaches any listener.
        const QSignalBlocker bloqueo(comboPuntoVenta_);
        comboPuntoVenta_->clear();
        int actual = -1;
        for (int i = 0; i < puntosVenta_.size(); ++i) {
            comboPuntoVenta_->addItem(puntosVenta_[i].nombre);
            if (puntoVentaSeleccionado_ && puntosVenta_[i].id == puntoVentaSeleccionado_->id && actual < 0)
                actual = i;
        }
        // An index of -1 leaves the combo blank when no point was selected.
        comboPuntoVenta_->setCurrentIndex(actual);
    }
    _actualizarVista();
    // A point without id asks for the users of point 0.
    if (puntoVentaSeleccionado_)
        co_await _cargarUsuariosPuntoVenta(puntoVentaSeleccionado_->id.value_or(0));
}

// Numbered like the box load: only the reply for the point picked last is applied, it picks the
// signed-in user or else the first user, shows that user's box through _fijarUsuarioMostrado and
// then loads it.
QCoro::Task<> CajaDelDiaScreen::_cargarUsuariosPuntoVenta(qint64 puntoVentaId) {
    QPointer<CajaDelDiaScreen> self(this);
    // Each call takes a new number. For example, picking point A then point B gives A's call 1 and
    // B's call 2; if A's reply arrives last, it fails the numero check and is dropped.
    const int numero = ++cargaUsuarios_;
    cargandoUsuarios_ = true;
    _actualizarVista();
    QList<Json> usuarios;
    try {
        usuarios = co_await DataSource::obtenerUsuariosPorPuntoVenta(puntoVentaId);
    } catch (const std::exception &e) {
        if (!self || numero != cargaUsuarios_)
            co_return;
        cargandoUsuarios_ = false;
        // With no user in the picker nobody's box stays on screen: an opening
        // would otherwise go to the point of sale just picked for a user of another.
        _fijarUsuarioMostrado(std::nullopt);
        mostrarInfo(QStringLiteral("Error cargando usuarios: ") + servidor::textoDe(e));
        _actualizarVista();
        co_return;
    }
    // Only the users of the point of sale picked last are offered.
    if (!self || numero != cargaUsuarios_)
        co_return;
    cargandoUsuarios_ = false;
    usuariosPuntoVenta_ = usuarios;
    usuarioSeleccionado_.reset();
    // As with the points, each user with the signed-in id is assigned in turn, so the last match
    // is kept; without a match the first user is shown.
    for (const Json &u : usuariosPuntoVenta_)
        if (idDe(u) == user_.idusuario)
            usuarioSeleccionado_ = u;
    if (!usuarioSeleccionado_ && !usuariosPuntoVenta_.isEmpty())
        usuarioSeleccionado_ = usuariosPuntoVenta_.first();
    {
        const QSignalBlocker bloqueo(comboUsuario_);
        // Rebuilt under a blocked signal like the points combo; -1 leaves it blank for a point
        // without users.
        comboUsuario_->clear();
        int actual = -1;
        for (int i = 0; i < usuariosPuntoVenta_.size(); ++i) {
            comboUsuario_->addItem(nombreDe(usuariosPuntoVenta_[i]));
            if (usuarioSeleccionado_ && idDe(usuariosPuntoVenta_[i]) == idDe(*usuarioSeleccionado_) && actual < 0)
                actual = i;
        }
        comboUsuario_->setCurrentIndex(actual);
    }
    // A point of sale without users leaves nobody's box on screen.
    _fijarUsuarioMostrado(usuarioSeleccionado_ ? std::optional<qint64>(idDe(*usuarioSeleccionado_)) : std::nullopt);
    _actualizarVista();
    // Ends in a box load for the user just chosen; with nobody shown, _cargarDatosCaja returns at
    // once.
    co_await _cargarDatosCaja();
}

// Comparing optionals: nullopt equals nullopt, and an id equals only the same id, so picking the
// shown user again keeps his loaded box and period untouched.
void CajaDelDiaScreen::_fijarUsuarioMostrado(std::optional<qint64> id) {
    if (id == usuarioSeleccionadoId_) {
        return;
    }
    usuarioSeleccionadoId_ = id;
    // Another user's box starts empty; any box load still on its way is for
    // the user shown before and is dropped.
    ++cargaCaja_;
    cargandoCaja_ = false;
    cajaAbierta_ = false;
    datosCaja_ = DatosCaja{};
    // The newly shown user's name, or empty (shown as "--") when nobody is shown.
    datosCaja_.vendedor = id ? _nombreMostrado() : QString();
    movimientos_.clear();
    // So does his period: one vendor's rows, totals and draw figures never
    // show (or get written back) under another's name.
    ++cargaEntregas_;
    cargandoPeriodo_ = false;
    cajaEsperaPeriodo_ = false;
    ++cargaSorteo_;
    cargandoSorteo_ = false;
    entregas_.clear();
    totales_ = Json::object();
    // Draw figures go back to their initial values, and the flags below mark period and draw as
    // not yet known, so a delivery cannot be recorded until both are loaded again.
    datosSorteo_ = entregas::datosSorteoIniciales();
    esAutomatico_ = true;
    cobraComision_ = false;
    esIndependiente_ = false;
    periodoConocido_ = false;
    sorteoListo_ = false;
    // Amounts typed by hand for the previous vendor are dropped too.
    _limpiarMontosManuales();
}

QString CajaDelDiaScreen::_nombreMostrado() const {
    // The picked user's name when a user map is held, otherwise the signed-in user's.
    return usuarioSeleccionado_ ? nombreDe(*usuarioSeleccionado_) : user_.usuario;
}

// Does nothing when no user is shown. It reads the summary of the shown user, applies it only when
// "success" is true, and for an independent vendor's open box it also refreshes his balance and
// period. It then reads the draw's figures and finally lowers cargandoCaja_ if no later load has
// started. avisarFalla only decides whether a read failure is shown; the failure text is kept in
// fallaCargaCaja_ either way.
QCoro::Task<> CajaDelDiaScreen::_cargarDatosCaja(bool avisarFalla) {
    if (!usuarioSeleccionadoId_)
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    const qint64 usuario = *usuarioSeleccionadoId_;
    // The user and load number are captured before suspending, so the checks after the await
    // compare against what was asked, not what is shown now.
    const int numero = ++cargaCaja_;
    cargandoCaja_ = true;
    // Cleared up front so that, after this call, fallaCargaCaja_ holds only this load's failure,
    // or nothing.
    fallaCargaCaja_.clear();
    _actualizarVista();
    const Json r = co_await DataSource::obtenerResumenCaja(usuario);
    // A reply is applied only while its user is shown and no later load of
    // the box has started.
    if (!self || numero != cargaCaja_ || usuarioSeleccionadoId_ != usuario)
        co_return;
    bool aplicada = false;
    try {
        const auto exito = r.find("success");
        // A missing or non-boolean "success" throws and is handled like any read failure in the
        // catch below.
        if (exito == r.end() || !exito->is_boolean())
            throw servidor::Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        if (exito->get<bool>()) {
            ResumenCaja resumen = leerResumenCaja(r, _nombreMostrado());
            // For a closed box only the vendor name is taken; the other figures in datosCaja_ stay
            // as they were.
            cajaAbierta_ = resumen.abierta;
            if (resumen.abierta) {
                datosCaja_ = resumen.datos;
                movimientos_ = resumen.movimientos;
            } else {
                datosCaja_.vendedor = resumen.datos.vendedor;
            }
            aplicada = true;
        } else {
            // A false "success" shows the server's error but leaves fallaCargaCaja_ empty and
            // aplicada false, so no period or draw figures are read.
            mostrarInfo(errorDe(r));
        }
    } catch (const std::exception &e) {
        // Kept for callers that check it after awaiting, such as _ejecutarCierreCaja, which passes
        // avisarFalla false and reports the failure itself.
        fallaCargaCaja_ = servidor::textoDe(e);
        if (avisarFalla)
            mostrarInfo(QStringLiteral("Error cargando datos: ") + fallaCargaCaja_);
    }
    if (aplicada) {
        _actualizarVista();
        // An independent vendor's box shows his balance and the figures of
        // his whole period; then the form's draw is read again.
        if (_esVendedorIndependiente() && cajaAbierta_) {
            co_await _actualizarSaldoIndependiente();
            if (!self || usuarioSeleccionadoId_ != usuario)
                co_return;
            // The period is read only when no totals are held yet, so a refresh of the same
            // vendor's box does not read the week again.
            if (totales_.empty())
                co_await _cargarEntregasSemana();
            if (!self || usuarioSeleccionadoId_ != usuario)
                co_return;
            _sincronizarDatosConEntregas();
            // If this is still the latest box load and the period load is still running, the box
            // marks that it is waiting for that period.
            if (numero == cargaCaja_ && cargandoPeriodo_)
                cajaEsperaPeriodo_ = true;
        }
        // The draw's figures are read whenever a draw is selected, independent vendor or not.
        if (sorteoSeleccionado_)
            co_await _cargarDatosSorteo();
        if (!self)
            co_return;
    }
    // Only the latest load lowers the flag, so an older load ending late does not hide the ring of
    // a newer one.
    if (numero == cargaCaja_)
        cargandoCaja_ = false;
    _actualizarVista();
}

void CajaDelDiaScreen::_refrescar() {
    // Index 0 reloads the box and index 1 the week's deliveries; other indices do nothing here.
    if (pestanas_->currentIndex() == 0)
        _cargarDatosCaja();
    else if (pestanas_->currentIndex() == 1)
        _recargarEntregasSemana();
}

// ---- Pickers ----------------------------------------------------------------

void CajaDelDiaScreen::_elegirPuntoVenta(int indice) {
    // Also guards the -1 an empty combo can report. The shown user id is kept until the new
    // point's users arrive; _cargarUsuariosPuntoVenta then moves it to the picked user or to
    // nobody.
    if (indice < 0 || indice >= puntosVenta_.size())
        return;
    puntoVentaSeleccionado_ = puntosVenta_[indice];
    usuarioSeleccionado_.reset();
    usuariosPuntoVenta_.clear();
    comboUsuario_->clear();
    _actualizarVista();
    // A point without id asks for the users of point 0, the same as on the first load.
    _cargarUsuariosPuntoVenta(puntoVentaSeleccionado_->id.value_or(0));
}

void CajaDelDiaScreen::_elegirUsuario(int indice) {
    if (indice < 0 || indice >= usuariosPuntoVenta_.size())
        return;
    // The chosen map is kept whole, so the loan dialog and _nombreMostrado can read its name.
    usuarioSeleccionado_ = usuariosPuntoVenta_[indice];
    _fijarUsuarioMostrado(idDe(*usuarioSeleccionado_));
    // Set again because _fijarUsuarioMostrado returns early when the same user is picked twice,
    // leaving the name as it was.
    datosCaja_.vendedor = _nombreMostrado();
    // The box is reloaded even when the same user is picked again, so picking a user also works as
    // a refresh.
    _cargarDatosCaja();
}

// ---- Opening ----------------------------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_abrirCaja() {
    // An independent vendor opens through his own dialog; every other box opens from the typed
    // amount.
    if (_esVendedorIndependiente())
        co_await _mostrarDialogoAperturaCajaIndependiente();
    else
        co_await _abrirCajaNormal();
}

qint64 CajaDelDiaScreen::_puntoVentaParaEnvio() const {
    // The picked point when it has an id, otherwise the signed-in user's own point.
    return puntoVentaSeleccionado_ && puntoVentaSeleccionado_->id ? *puntoVentaSeleccionado_->id : user_.puntoVentaId;
}

QCoro::Task<> CajaDelDiaScreen::_abrirCajaNormal() {
    // Text that montoApertura cannot turn into an amount stops the opening before anything is
    // sent.
    const std::optional<double> monto = montoApertura(montoApertura_->text());
    if (!monto) {
        mostrarInfo(QStringLiteral("Ingrese un monto válido"));
        co_return;
    }
    if (!usuarioSeleccionadoId_)
        co_return;
    // Managers open the shown user's box; anyone else can only send their own id.
    const qint64 usuario = puedeGestionarCaja() ? *usuarioSeleccionadoId_ : user_.idusuario;
    // Only a manager opening someone else's box sends the picked point. For example, manager 7
    // showing user 12 at point 3 sends point 3 and user 12, while showing himself he sends user 7
    // with his own puntoVentaId.
    const qint64 puntoVenta =
        puedeGestionarCaja() && *usuarioSeleccionadoId_ != user_.idusuario ? _puntoVentaParaEnvio() : user_.puntoVentaId;
    const double montoInicial = *monto;
    // Keyed by the user the opening is for, e.g. "caja/apertura/12".
    apertura_->clave(QStringLiteral("caja/apertura/%1").arg(usuario));
    const auto r = co_await apertura_->enviar(&DataSource::aperturarCaja, puntoVenta, usuario, montoInicial);
    // An empty result ends the opening here with no message.
    if (!r)
        co_return;
    if (servidor::exito(*r)) {
        // The field is cleared and the box reloaded before the message, so the message appears
        // over the opened box.
        montoApertura_->clear();
        QPointer<CajaDelDiaScreen> self(this);
        co_await _cargarDatosCaja();
        if (!self)
            co_return;
        mostrarInfo(QStringLiteral("Caja aperturada exitosamente"));
        co_return;
    }
    // An opening that may have been stored was followed by a reload already.
    mostrarInfo(_textoFallaEscritura(*r));
}

// The server's error, or "Error desconocido", followed by a notice when
// servidor::desenlaceIncierto says the write's outcome is unknown.
QString CajaDelDiaScreen::_textoFallaEscritura(const Json &respuesta) {
    QString mensaje = errorDe(respuesta);
    if (servidor::desenlaceIncierto(respuesta))
        mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
    return mensaje;
}

// ---- Deposits and withdrawals --------------------------------------------

void CajaDelDiaScreen::_mostrarModalTransaccion(const QString &tipo) {
    // The dialog starts with the last typed amount and concept; its wide layout is chosen from the
    // same 600 px limit that resizeEvent uses for the mobile band.
    auto *d = new DialogoMovimiento(tipo, montoMovimiento_, conceptoMovimiento_, width() >= 600, this);
    // The drafts are kept on the screen, so a dialog cancelled and opened again shows what was
    // typed.
    connect(d, &DialogoMovimiento::textosCambiados, this, [this](const QString &m, const QString &c) {
        montoMovimiento_ = m;
        conceptoMovimiento_ = c;
    });
    // The task is not awaited; the dialog pointer is passed on so the posting can lock and later
    // close that same dialog.
    connect(d, &DialogoMovimiento::confirmado, this, [this, tipo, d] { _procesarTransaccion(tipo, d); });
    mostrarDialogo(d);
}

// Checks the typed amount against the current balance, posts it for the shown user while the
// dialog is locked, and on success clears the drafts, closes the dialog and reloads the box.
QCoro::Task<> CajaDelDiaScreen::_procesarTransaccion(QString tipo, DialogoMovimiento *dialogo) {
    QPointer<DialogoMovimiento> d(dialogo);
    // The dialog may already be gone, and with no user shown there is no box to post to.
    if (!d || !usuarioSeleccionadoId_)
        co_return;
    // The amount the user reads in the field is the one checked and posted.
    const QString texto = d->monto()->text();
    const QString concepto = d->concepto()->text();
    // chequearMovimiento gives no amount on a failed check; its rojo flag chooses between an error
    // and a plain notice for the same text.
    const ChequeoMovimiento c = chequearMovimiento(tipo, texto, datosCaja_.saldoActual);
    if (!c.monto) {
        if (c.rojo)
            mostrarError(c.error);
        else
            mostrarInfo(c.error);
        co_return;
    }
    // The user is fixed before suspending; the pickers stay locked for the whole posting.
    const qint64 usuario = *usuarioSeleccionadoId_;
    const double monto = *c.monto;
    // The posted concept is built from the kind and the typed text by conceptoMovimiento, not sent
    // as typed.
    const QString conceptoEnviado = conceptoMovimiento(tipo, concepto);
    // The dialog stays until the posting ends: its buttons, Enter, Escape
    // and its close box start nothing meanwhile.
    movimiento_->bloquear({d->botonConfirmar(), d->botonCancelar()}).dialogo(d);
    const auto r = co_await movimiento_->enviar(&DataSource::registrarMovimientoCaja, usuario, tipo, monto, conceptoEnviado);
    if (!r)
        co_return;
    if (servidor::exito(*r)) {
        // The drafts are cleared only on success, so a rejected posting keeps them for the next
        // try.
        montoMovimiento_.clear();
        conceptoMovimiento_.clear();
        if (d)
            d->accept();
        QPointer<CajaDelDiaScreen> self(this);
        co_await _cargarDatosCaja();
        if (!self)
            co_return;
        mostrarInfo(nombreTipo(tipo) + QStringLiteral(" registrado exitosamente"));
        co_return;
    }
    // The write ended by a reload already when it may have been stored.
    mostrarInfo(_textoFallaEscritura(*r));
}

// ---- Close -------------------------------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_cerrarCaja() {
    // A close already being sent is not started again.
    if (cierre_->enCurso())
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    // The dialog gets the box figures as last loaded.
    auto *d = new DialogoCierre(datosCaja_, this);
    QPointer<DialogoCierre> guardia(d);
    const int resultado = co_await mostrarDialogo(d);
    // The screen or the dialog may have been destroyed while the dialog was open; a rejected
    // dialog sends nothing.
    if (!self || !guardia || resultado != QDialog::Accepted)
        co_return;
    // The count and notes are read through guardia before anything else suspends, while the dialog
    // still exists.
    co_await _ejecutarCierreCaja(guardia->conteo(), guardia->observaciones());
}

QCoro::Task<> CajaDelDiaScreen::_ejecutarCierreCaja(std::optional<double> conteo, QString observaciones) {
    if (!usuarioSeleccionadoId_)
        co_return;
    const qint64 usuario = *usuarioSeleccionadoId_;
    // Keyed by the user whose box is closed, e.g. "caja/cierre/12".
    cierre_->clave(QStringLiteral("caja/cierre/%1").arg(usuario));
    const auto r = co_await cierre_->enviar(&DataSource::cerrarCaja, usuario, observaciones, conteo);
    if (!r)
        co_return;
    if (servidor::exito(*r)) {
        // The box is closed on the server: a reply that cannot be read, or a
        // reload that fails, is reported as such and the screen shows what
        // it last loaded.
        QPointer<CajaDelDiaScreen> self(this);
        QString falla;
        std::optional<ResultadoCierre> resultado;
        try {
            const auto data = r->find("data");
            // A reply without "data" hands a null value to leerResultadoCierre; if reading throws,
            // its text becomes the failure and the reload below is skipped.
            resultado = leerResultadoCierre(data == r->end() ? Json() : *data);
        } catch (const std::exception &e) {
            falla = servidor::textoDe(e);
        }
        if (resultado) {
            // Reloaded without its own notice, so a failed reload is reported once, through the
            // error below.
            co_await _cargarDatosCaja(false);
            if (!self)
                co_return;
            // Empty after a successful reload, so the result dialog follows.
            falla = fallaCargaCaja_;
        }
        if (!falla.isEmpty()) {
            mostrarError(QStringLiteral("Error cerrando caja: ") + falla);
            co_return;
        }
        mostrarDialogo(new DialogoResultadoCierre(*resultado, this));
        co_return;
    }
    // The view is refreshed before the error so the close button reflects the ended write.
    _actualizarVista();
    mostrarError(_textoFallaEscritura(*r));
}

// ---- Loan --------------------------------------------------------------------

QCoro::Task<> CajaDelDiaScreen::_mostrarDialogoOtorgarPrestamoIndependiente() {
    // Only a picked user map, held by managers alone, names whom the loan goes to.
    if (!usuarioSeleccionado_) {
        mostrarInfo(QStringLiteral("Seleccione un vendedor primero"));
        co_return;
    }
    // A grant already being sent is not started again.
    if (otorgamiento_->enCurso())
        co_return;
    QPointer<CajaDelDiaScreen> self(this);
    auto *d = new DialogoPrestamo(nombreDe(*usuarioSeleccionado_), this);
    QPointer<DialogoPrestamo> guardia(d);
    const int resultado = co_await mostrarDialogo(d);
    // Besides the screen and dialog checks, the shown user may have been cleared while the dialog
    // was open.
    if (!self || !guardia || resultado != QDialog::Accepted || !usuarioSeleccionadoId_)
        co_return;
    const QString observaciones = guardia->observaciones();
    // Point, vendor and amounts are read before sending, and the pickers stay locked while it
    // runs.
    const qint64 puntoVenta = _puntoVentaParaEnvio();
    const qint64 vendedor = *usuarioSeleccionadoId_;
    const double cuota = guardia->cuota();
    const double total = guardia->total();
    // Keyed by the vendor receiving the loan, e.g. "caja/prestamo/12".
    otorgamiento_->clave(QStringLiteral("caja/prestamo/%1").arg(vendedor));
    const auto r = co_await otorgamiento_->enviar(&DataSource::otorgarPrestamoIndependiente, observaciones, puntoVenta,
                                                  vendedor, cuota, total);
    if (!r)
        co_return;
    if (servidor::exito(*r)) {
        const auto m = r->find("message");
        // The server's "message" when present and not null, otherwise a fixed text.
        mostrarExito(m == r->end() || m->is_null() ? QStringLiteral("Préstamo otorgado") : lector::textoDeValor(*m));
    } else {
        mostrarInfo(_textoFallaEscritura(*r));
    }
}

// ---- Cards -------------------------------------------------------------------

QWidget *CajaDelDiaScreen::_buildSelectoresAdmin(QWidget *padre) {
    // Built only for roles that manage the box; its two combos drive _elegirPuntoVenta and
    // _elegirUsuario.
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    auto *titulo = new QLabel(QStringLiteral("Seleccionar Punto de Venta y Usuario"), t);
    titulo->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    col->addWidget(titulo);
    comboPuntoVenta_ = new QComboBox(t);
    comboPuntoVenta_->setObjectName(QStringLiteral("comboPuntoVenta"));
    comboUsuario_ = new QComboBox(t);
    comboUsuario_->setObjectName(QStringLiteral("comboUsuario"));
    // Kept as a member so _colocarTarjetas can stack the two fields vertically on the mobile band.
    filaSelectores_ = new QBoxLayout(QBoxLayout::LeftToRight);
    filaSelectores_->setSpacing(16);
    filaSelectores_->addWidget(piezasCaja::campo(t, QStringLiteral("Punto de Venta"), comboPuntoVenta_), 1);
    filaSelectores_->addWidget(piezasCaja::campo(t, QStringLiteral("Usuario/Vendedor"), comboUsuario_), 1);
    col->addLayout(filaSelectores_);
    // Connected to activated, which Qt emits only for a user's choice, so the programmatic refills
    // in the load methods never start a load.
    connect(comboPuntoVenta_, &QComboBox::activated, this, &CajaDelDiaScreen::_elegirPuntoVenta);
    connect(comboUsuario_, &QComboBox::activated, this, &CajaDelDiaScreen::_elegirUsuario);
    return t;
}

QWidget *CajaDelDiaScreen::_buildHeaderCard(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col, 20);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(14);
    auto *icono = new QLabel(t);
    icono->setPixmap(iconos::pixmapDeTrazo(QLatin1String(trazos::billetera), 40, QColor(0x15, 0x65, 0xC0)));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    // Kept as a member because _colocarTarjetas resizes its font per band.
    tituloCabecera_ = new QLabel(QStringLiteral("Control de Caja"), t);
    tituloCabecera_->setWordWrap(true);
    QLabel *titulo = tituloCabecera_;
    fechaHoy_ = new QLabel(t);
    fechaHoy_->setObjectName(QStringLiteral("fechaCaja"));
    vendedor_ = new QLabel(t);
    // Plain text, so a user name is never read as markup.
    vendedor_->setTextFormat(Qt::PlainText);
    vendedor_->setObjectName(QStringLiteral("vendedorCaja"));
    for (QLabel *l : {fechaHoy_, vendedor_}) {
        l->setStyleSheet(QStringLiteral("color: #616161;"));
        l->setWordWrap(true);
    }
    textos->addWidget(titulo);
    textos->addWidget(fechaHoy_);
    textos->addWidget(vendedor_);
    // _actualizarVista reaches this frame as estado_->parentWidget() and styles it through this
    // object name, so estado_ must stay its direct child.
    auto *insignia = new QFrame(t);
    insignia->setObjectName(QStringLiteral("insigniaEstado"));
    auto *fi = new QHBoxLayout(insignia);
    fi->setContentsMargins(12, 6, 12, 6);
    estadoIcono_ = new QLabel(insignia);
    estado_ = new QLabel(insignia);
    estado_->setObjectName(QStringLiteral("estadoCaja"));
    fi->addWidget(estadoIcono_);
    fi->addWidget(estado_);
    fila->addWidget(icono, 0, Qt::AlignTop);
    fila->addLayout(textos, 1);
    fila->addWidget(insignia, 0, Qt::AlignTop);
    col->addLayout(fila);
    return t;
}

QWidget *CajaDelDiaScreen::_buildAperturaCard(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    col->addLayout(piezasCaja::titulo(t, QLatin1String(trazos::play), QStringLiteral("Estado de Caja"), kVerde));
    // Face 0 shows an open box's figures and face 1 the opening form; _actualizarVista switches
    // them from cajaAbierta_.
    caraApertura_ = new QStackedWidget(t);

    auto *abierta = new QWidget(caraApertura_);
    auto *ca = new QVBoxLayout(abierta);
    ca->setContentsMargins(0, 0, 0, 0);
    horaApertura_ = piezasCaja::filaMonto(ca, abierta, QStringLiteral("Hora apertura:"), QColor(0x21, 0x21, 0x21), 10);
    montoInicial_ = piezasCaja::filaMonto(ca, abierta, QStringLiteral("Monto inicial:"), QColor(0x21, 0x21, 0x21), 10);
    QVBoxLayout *cs = nullptr;
    auto *marco = piezasCaja::cajaTenida(abierta, kVerde, &cs);
    // filaMonto returns the amount label of its row, which _actualizarVista fills.
    saldoActual_ = piezasCaja::filaMonto(cs, marco, QStringLiteral("Saldo actual:"), QColor(0x2E, 0x7D, 0x32), 11, true);
    ca->addWidget(marco);
    ca->addStretch(1);
    caraApertura_->addWidget(abierta);

    auto *cerrada = new QWidget(caraApertura_);
    auto *cc = new QVBoxLayout(cerrada);
    cc->setContentsMargins(0, 0, 0, 0);
    montoApertura_ = new QLineEdit(cerrada);
    montoApertura_->setObjectName(QStringLiteral("montoApertura"));
    // Asks touch keyboards for numbers; the text is still checked by montoApertura when sent.
    montoApertura_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    cc->addWidget(piezasCaja::campo(cerrada, QStringLiteral("Monto de Apertura"), montoApertura_, true));
    abrirCaja_ = piezasCaja::botonAccion(cerrada, QStringLiteral("Abrir Caja"), kVerde, QLatin1String(trazos::candadoAbierto));
    cc->addWidget(abrirCaja_);
    cc->addStretch(1);
    caraApertura_->addWidget(cerrada);
    col->addWidget(caraApertura_);
    // An opening runs once for the user it is sent for: its button, Enter in
    // the amount and the pickers wait for it, and for its draw schedules and
    // period dialog while it is being prepared.
    apertura_ = new Escritura(this);
    apertura_->bloquear({abrirCaja_, montoApertura_, comboPuntoVenta_, comboUsuario_}).recargar(recargaCaja(this));
    // An opening's running state feeds cargando(), so the view is refreshed whenever it starts or
    // ends.
    connect(apertura_, &Escritura::enCursoCambiado, this, [this] { _actualizarVista(); });
    connect(abrirCaja_, &QPushButton::clicked, this, [this] { _abrirCaja(); });
    // The button's enabled state is the gate, so Enter obeys every rule that disabled the button.
    connect(montoApertura_, &QLineEdit::returnPressed, this, [this] {
        if (abrirCaja_->isEnabled())
            _abrirCaja();
    });
    return t;
}

QWidget *CajaDelDiaScreen::_buildAccionesCard(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    col->addLayout(piezasCaja::titulo(t, QLatin1String(trazos::rayo), QStringLiteral("Acciones Rápidas"), kNaranja));
    // Shown only to users who are neither admin nor digitador; _actualizarVista sets the
    // visibility of both notes.
    notaSoloAdmin_ = piezasCaja::nota(t, QStringLiteral("Solo administradores pueden realizar estas acciones."),
                                      QColor(0xE6, 0x51, 0x00));
    notaSoloAdmin_->setObjectName(QStringLiteral("notaSoloAdmin"));
    notaPlanilla_ = piezasCaja::nota(t, QStringLiteral("Los ajustes/retiros se registran desde la tabla de planilla"),
                                     QColor(0x15, 0x65, 0xC0));
    notaPlanilla_->setObjectName(QStringLiteral("notaPlanilla"));
    col->addWidget(notaSoloAdmin_);
    col->addWidget(notaPlanilla_);
    depositar_ = piezasCaja::botonAccion(t, QStringLiteral("Depositar"), kVerde, QLatin1String(trazos::masCirculo));
    retirar_ = piezasCaja::botonAccion(t, QStringLiteral("Retirar"), kNaranja, QLatin1String(trazos::menosCirculo));
    cerrar_ = piezasCaja::botonAccion(t, QStringLiteral("Cerrar Caja"), kRojo, QLatin1String(trazos::candado));
    prestamo_ = piezasCaja::botonAccion(t, QStringLiteral("Otorgar Préstamo"), kMorado, QLatin1String(trazos::dinero));
    resumenPv_ = piezasCaja::botonAccion(t, QStringLiteral("Resumen Punto de Venta"), kAzulOscuro,
                                         QLatin1String(trazos::tienda));
    // All five buttons stack in one column; _actualizarVista decides which are visible and
    // enabled.
    for (QPushButton *b : {depositar_, retirar_, cerrar_, prestamo_, resumenPv_})
        col->addWidget(b);
    col->addStretch(1);
    // A deposit or withdrawal runs alone: neither button, nor the pickers
    // whose user it is posted for, start anything until it ends.
    movimiento_ = new Escritura(this);
    movimiento_->bloquear({depositar_, retirar_, comboPuntoVenta_, comboUsuario_}).recargar(recargaCaja(this));
    // So do a close and a loan grant, each for the user it is sent for.
    cierre_ = new Escritura(this);
    cierre_->bloquear({cerrar_, comboPuntoVenta_, comboUsuario_}).recargar(recargaCaja(this));
    otorgamiento_ = new Escritura(this);
    otorgamiento_->bloquear({prestamo_, comboPuntoVenta_, comboUsuario_}).recargar(recargaCaja(this));
    // A close's running state feeds cargando(); both close and grant refresh the view when they
    // start or end.
    for (Escritura *e : {cierre_, otorgamiento_})
        connect(e, &Escritura::enCursoCambiado, this, [this] { _actualizarVista(); });
    connect(depositar_, &QPushButton::clicked, this, [this] { _mostrarModalTransaccion(TipoMovimientoCaja::deposito); });
    connect(retirar_, &QPushButton::clicked, this, [this] { _mostrarModalTransaccion(TipoMovimientoCaja::retiro); });
    connect(cerrar_, &QPushButton::clicked, this, [this] { _cerrarCaja(); });
    connect(prestamo_, &QPushButton::clicked, this, [this] { _mostrarDialogoOtorgarPrestamoIndependiente(); });
    // Defaults to the signed-in user's point; a manager with a picked point opens that one, using
    // id 0 if it has none.
    connect(resumenPv_, &QPushButton::clicked, this, [this] {
        qint64 id = user_.puntoVentaId;
        QString nombre = user_.puntoVentaNombre;
        if (puedeGestionarCaja() && puntoVentaSeleccionado_) {
            id = puntoVentaSeleccionado_->id.value_or(0);
            nombre = puntoVentaSeleccionado_->nombre;
        }
        if (auto *n = navegador())
            n->apilar(Rutas::resumenPuntoVentaScreen(user_, id, nombre));
    });
    return t;
}

QWidget *CajaDelDiaScreen::_buildResumenCard(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    col->addLayout(piezasCaja::titulo(t, QStringLiteral("M4 20V4 M4 20h16 M8 16v-4 M12 16V8 M16 16v-6"),
                                      QStringLiteral("Resumen del Día"), kAzul));
    // Each call returns the amount label of a row; _actualizarVista fills it and steps its font
    // size down with the row's label.
    vendido_ = piezasCaja::filaMonto(col, t, QStringLiteral("Vendido"), kVerde);
    premios_ = piezasCaja::filaMonto(col, t, QStringLiteral("Premios"), kRojo);
    retiros_ = piezasCaja::filaMonto(col, t, QStringLiteral("Retiros"), kNaranja);
    depositos_ = piezasCaja::filaMonto(col, t, QStringLiteral("Depósitos"), kAzul);
    col->addStretch(1);
    return t;
}

QWidget *CajaDelDiaScreen::_buildBalanceCard(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    col->addLayout(piezasCaja::titulo(t, QLatin1String(trazos::balanza), QStringLiteral("Balance Final"), kMorado));
    QVBoxLayout *cb = nullptr;
    auto *marco = piezasCaja::cajaTenida(t, QColor(0x39, 0x49, 0xAB), &cb);
    // "Balance Neto" and its amount read as one text.
    auto *lectura = new LecturaUnica(marco);
    auto *cl = new QVBoxLayout(lectura);
    cl->setContentsMargins(0, 0, 0, 0);
    // Matches the spacing of the tinted box, so the pair looks like the box's other rows.
    cl->setSpacing(cb->spacing());
    auto *etiqueta = new QLabel(QStringLiteral("Balance Neto"), lectura);
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setStyleSheet(QStringLiteral("color: #616161;"));
    balanceNeto_ = new QLabel(lectura);
    balanceNeto_->setObjectName(QStringLiteral("balanceNeto"));
    balanceNeto_->setAlignment(Qt::AlignCenter);
    // The amount can be selected and copied with the mouse.
    balanceNeto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    balanceNeto_->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #283593;"));
    cl->addWidget(etiqueta);
    cl->addWidget(balanceNeto_);
    cb->addWidget(lectura);
    col->addWidget(marco);
    reporteAhorros_ = piezasCaja::botonAccion(t, QStringLiteral("Reporte de ahorros"), QColor(0x00, 0x89, 0x7B),
                                              QLatin1String(trazos::alcancia));
    reportePrestamos_ = piezasCaja::botonAccion(t, QStringLiteral("Reporte de prestamos"), QColor(0x5E, 0x35, 0xB1),
                                                QLatin1String(trazos::reporte));
    col->addWidget(reporteAhorros_);
    col->addWidget(reportePrestamos_);
    col->addStretch(1);
    // Both reports open for the signed-in user; _actualizarVista shows them only to admins and
    // coordinators.
    connect(reporteAhorros_, &QPushButton::clicked, this, [this] {
        if (auto *n = navegador())
            n->apilar(Rutas::reporteAhorrosScreen(user_));
    });
    connect(reportePrestamos_, &QPushButton::clicked, this, [this] {
        if (auto *n = navegador())
            n->apilar(Rutas::reportesPrestamosIndependientesScreen(user_));
    });
    return t;
}

QWidget *CajaDelDiaScreen::_buildTransactionHistory(QWidget *padre) {
    QVBoxLayout *col = nullptr;
    auto *t = piezasCaja::tarjeta(padre, &col);
    col->addLayout(piezasCaja::titulo(t, QLatin1String(trazos::historial), QStringLiteral("Movimientos del Día"),
                                      QColor(0x42, 0x42, 0x42)));
    // Page 0 is the empty notice, page 1 the table for wider bands and page 2 the list for the
    // mobile band; _actualizarMovimientos picks one.
    areaMovimientos_ = new QStackedWidget(t);
    auto *vacio = new QLabel(QStringLiteral("No hay movimientos registrados"), areaMovimientos_);
    vacio->setObjectName(QStringLiteral("sinMovimientos"));
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setStyleSheet(QStringLiteral("color: #9E9E9E; padding: 20px;"));
    areaMovimientos_->addWidget(vacio);

    // Four columns: time, kind, concept and amount.
    tablaMovimientos_ = new QTableWidget(0, 4, areaMovimientos_);
    tablaMovimientos_->setObjectName(QStringLiteral("tablaMovimientos"));
    tablaMovimientos_->setAccessibleName(QStringLiteral("Movimientos del Día"));
    tablaMovimientos_->setHorizontalHeaderLabels({QStringLiteral("Hora"), QStringLiteral("Tipo"), QStringLiteral("Concepto"),
                                                  QStringLiteral("Monto")});
    tablaMovimientos_->verticalHeader()->hide();
    tablaMovimientos_->verticalHeader()->setDefaultSectionSize(40);
    tablaMovimientos_->setShowGrid(false);
    tablaMovimientos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablaMovimientos_->setSelectionMode(QAbstractItemView::NoSelection);
    tablaMovimientos_->setWordWrap(false);
    tablaMovimientos_->setTextElideMode(Qt::ElideRight);
    // The height stays at 400 px however many rows there are.
    tablaMovimientos_->setFixedHeight(400);
    auto *cabecera = tablaMovimientos_->horizontalHeader();
    cabecera->setSectionResizeMode(QHeaderView::Interactive);
    // _anchosTabla sizes the first three columns; the last one stretches over what is left.
    cabecera->setStretchLastSection(true);
    // Resizes of the table reach eventFilter, which resizes the columns.
    tablaMovimientos_->installEventFilter(this);
    cabecera->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F5F5; font-weight: bold; padding: 8px;"
                                           " border: none; border-bottom: 1px solid #E0E0E0; }"));
    if (auto *h = tablaMovimientos_->horizontalHeaderItem(3))
        h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tablaMovimientos_->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid #E0E0E0; border-radius: 6px; }"
                                                    "QTableWidget::item { border-bottom: 1px solid #EEEEEE; padding: 4px; }"));
    areaMovimientos_->addWidget(tablaMovimientos_);

    listaMovimientos_ = new QWidget(areaMovimientos_);
    listaMovimientos_->setObjectName(QStringLiteral("listaMovimientos"));
    // The layout takes listaMovimientos_ as its parent and is reached again through layout() when
    // the list is rebuilt.
    new QVBoxLayout(listaMovimientos_);
    listaMovimientos_->layout()->setContentsMargins(0, 0, 0, 0);
    areaMovimientos_->addWidget(listaMovimientos_);
    col->addWidget(areaMovimientos_);
    return t;
}

// ---- Arrangement ------------------------------------------------------------

void CajaDelDiaScreen::resizeEvent(QResizeEvent *e) {
    // Bands: below 600 px is Movil, below 1200 px Tableta, otherwise Escritorio; e.g. 800 px is
    // Tableta.
    Pantalla::resizeEvent(e);
    const int w = e->size().width();
    const Anchura nueva = w < 600 ? Anchura::Movil : w < 1200 ? Anchura::Tableta : Anchura::Escritorio;
    // Work is done only on a change of band, since only the band decides where the cards sit and
    // whether movements show as a table or a list.
    if (nueva != anchura_) {
        anchura_ = nueva;
        _colocarTarjetas();
        _actualizarMovimientos();
    }
    // The deliveries tab is told on every resize, not only on band changes.
    entregasTab_->actualizar();
}

void CajaDelDiaScreen::_colocarTarjetas() {
    // Margins are 16 px on the mobile band and 24 px otherwise.
    const int margen = anchura_ == Anchura::Movil ? 16 : 24;
    tituloCabecera_->setStyleSheet(
        QStringLiteral("font-size: %1pt; font-weight: bold;").arg(anchura_ == Anchura::Movil ? 13 : 16));
    pila_->setContentsMargins(margen, margen, margen, margen);
    columnaContenido_->setMaximumWidth(anchura_ == Anchura::Escritorio ? 1400 : QWIDGETSIZE_MAX);
    if (filaSelectores_)
        filaSelectores_->setDirection(anchura_ == Anchura::Movil ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Every card is taken out first so none is left in an old cell when it is put back.
    for (QWidget *w : {tarjetaApertura_, tarjetaAcciones_, tarjetaResumen_, tarjetaBalance_})
        rejilla_->removeWidget(w);
    // Stretch factors are reset so the previous band's columns do not keep growing.
    for (int c = 0; c < 3; ++c)
        rejilla_->setColumnStretch(c, 0);
    // Each card fills one column and the given number of rows, aligned to the top of its cell.
    const auto poner = [this](QWidget *w, int f, int c, int filas = 1) { rejilla_->addWidget(w, f, c, filas, 1, Qt::AlignTop); };
    switch (anchura_) {
    case Anchura::Movil:
        poner(tarjetaApertura_, 0, 0);
        poner(tarjetaAcciones_, 1, 0);
        poner(tarjetaResumen_, 2, 0);
        poner(tarjetaBalance_, 3, 0);
        rejilla_->setColumnStretch(0, 1);
        break;
    case Anchura::Tableta:
        poner(tarjetaApertura_, 0, 0);
        poner(tarjetaAcciones_, 0, 1);
        poner(tarjetaResumen_, 1, 0);
        poner(tarjetaBalance_, 1, 1);
        rejilla_->setColumnStretch(0, 1);
        rejilla_->setColumnStretch(1, 1);
        break;
    case Anchura::Escritorio:
        // Two thirds for opening and actions side by side, one third for the
        // summary above the balance.
        poner(tarjetaApertura_, 0, 0, 2);
        poner(tarjetaAcciones_, 0, 1, 2);
        poner(tarjetaResumen_, 0, 2);
        poner(tarjetaBalance_, 1, 2);
        // Three equal columns, so the opening and actions cards get two thirds between them.
        for (int c = 0; c < 3; ++c)
            rejilla_->setColumnStretch(c, 1);
        break;
    }
}

// ---- State into widgets -----------------------------------------------------

void CajaDelDiaScreen::_actualizarDatosListos() {
    // The opening has its data ready unless it is still being prepared.
    if (apertura_)
        apertura_->setDatosListos(!preparandoApertura_);
    // A delivery is recorded over its draw's figures and the period's rows.
    if (entrega_)
        entrega_->setDatosListos(periodoConocido_ && sorteoListo_ && !cargandoPeriodo_ && !cargandoSorteo_);
}

// Writes every piece of state into the widgets and is safe to call at any time. It runs after each
// load step and each write's state change, and ends by refreshing the deliveries tab and the
// movements area.
void CajaDelDiaScreen::_actualizarVista() {
    _actualizarDatosListos();
    // The pickers stay on the vendor a delivery write was sent for until it
    // has reloaded his period and box.
    if (comboPuntoVenta_) {
        // Both pickers are locked while any delivery write is being sent.
        comboPuntoVenta_->setEnabled(entregasEnviandose_ == 0);
        comboUsuario_->setEnabled(entregasEnviandose_ == 0);
    }
    // The ring stays until every load and any opening or close has ended.
    cajaActual_->setCurrentIndex(cargando() ? 0 : 1);
    const bool hayUsuario = usuarioSeleccionadoId_.has_value();
    // Today's date from the system clock, as day/month/year.
    fechaHoy_->setText(QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    vendedor_->setText(QStringLiteral("Vendedor: ") + (datosCaja_.vendedor.isEmpty() ? QStringLiteral("--") : datosCaja_.vendedor));
    const QColor colorEstado = cajaAbierta_ ? QColor(0x2E, 0x7D, 0x32) : QColor(0xC6, 0x28, 0x28);
    estado_->setText(cajaAbierta_ ? QStringLiteral("ABIERTA") : QStringLiteral("CERRADA"));
    estado_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colorEstado.name()));
    estadoIcono_->setPixmap(iconos::pixmapDeTrazo(QLatin1String(cajaAbierta_ ? trazos::candadoAbierto : trazos::candado), 18, colorEstado));
    auto *insignia = estado_->parentWidget();
    // The badge background is the status colour at alpha 26 of 255, about 10%, with a solid border
    // of the same colour.
    insignia->setStyleSheet(QStringLiteral("#insigniaEstado { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                .arg(QColor(colorEstado.red(), colorEstado.green(), colorEstado.blue(), 26).name(QColor::HexArgb),
                                     colorEstado.name()));

    // Face 0 shows the open box, face 1 the opening form.
    caraApertura_->setCurrentIndex(cajaAbierta_ ? 0 : 1);
    horaApertura_->setText(datosCaja_.horaApertura ? *datosCaja_.horaApertura : QStringLiteral("--"));
    montoInicial_->setText(formatearMonto(datosCaja_.montoInicial));
    saldoActual_->setText(formatearMonto(datosCaja_.saldoActual));
    // A shown user is needed, and it must be the signed-in user unless the role manages the box.
    const bool puedeAbrir =
        hayUsuario && (*usuarioSeleccionadoId_ == user_.idusuario || puedeGestionarCaja());
    montoApertura_->setEnabled(puedeAbrir);
    abrirCaja_->setEnabled(puedeAbrir);

    notaSoloAdmin_->setVisible(!esAdmin() && !esDigitador());
    // The ledger note appears only to a digitador whose box is independent, as last loaded.
    notaPlanilla_->setVisible(esDigitador() && esIndependiente_);
    const bool abierta = cajaAbierta_ && hayUsuario;
    // Deposits and withdrawals need an open box, a managing role and a box that is not an
    // independent vendor's.
    const bool mueve = abierta && puedeGestionarCaja() && !_esVendedorIndependiente();
    depositar_->setEnabled(mueve);
    retirar_->setEnabled(mueve);
    cerrar_->setEnabled(abierta && puedeGestionarCaja());
    // The loan button is visible only to an admin who is not a digitador and has a picked user,
    // and usable only on an open box.
    prestamo_->setVisible(esAdmin() && !esDigitador() && usuarioSeleccionado_.has_value());
    prestamo_->setEnabled(abierta);
    // Visible to admins, digitadores and coordinators, and usable only on an open box.
    resumenPv_->setVisible(esAdmin() || esDigitador() || esCoordinador());
    resumenPv_->setEnabled(abierta);

    // Amount rows use 10 pt on the mobile band and 11 pt otherwise.
    const int puntos = anchura_ == Anchura::Movil ? 10 : 11;
    // Rewrites an existing "font-size: Npt" in the label's style; a label whose style has no font
    // size is left unchanged.
    const auto tamano = [puntos](QLabel *l) {
        QString s = l->styleSheet();
        s.replace(QRegularExpression(QStringLiteral("font-size: \\d+pt")), QStringLiteral("font-size: %1pt").arg(puntos));
        l->setStyleSheet(s);
    };
    const auto monto = [&tamano](QLabel *l, double v) {
        l->setText(formatearMonto(v));
        tamano(l);
        // The row's label steps down with its amount.
        if (auto *fila = l->parentWidget())
            for (auto *e : fila->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (e != l)
                    tamano(e);
    };
    monto(vendido_, datosCaja_.totalVendido);
    monto(premios_, datosCaja_.totalPremiosPagados);
    monto(retiros_, datosCaja_.retirosCaja);
    monto(depositos_, datosCaja_.depositosCaja);
    // The net balance is derived by DatosCaja from the figures shown above it.
    balanceNeto_->setText(formatearMonto(datosCaja_.balanceNeto()));
    // Reports need admin or the user's coordinador flag, and an open box to be usable.
    const bool reportes = esAdmin() || user_.coordinador;
    reporteAhorros_->setVisible(reportes);
    reportePrestamos_->setVisible(reportes);
    reporteAhorros_->setEnabled(abierta);
    reportePrestamos_->setEnabled(abierta);

    entregasTab_->actualizar();
    _actualizarMovimientos();
}

void CajaDelDiaScreen::_actualizarMovimientos() {
    // An empty list shows the notice on every band; otherwise the mobile band gets the list and
    // the others get the table.
    if (movimientos_.isEmpty()) {
        areaMovimientos_->setCurrentIndex(0);
    } else if (anchura_ == Anchura::Movil) {
        _buildTransactionList();
        areaMovimientos_->setCurrentIndex(2);
    } else {
        _buildTransactionTable();
        areaMovimientos_->setCurrentIndex(1);
    }
    // Pages other than the current one are Ignored in size, so the stack's height follows the page
    // on show.
    for (int i = 0; i < areaMovimientos_->count(); ++i) {
        QWidget *w = areaMovimientos_->widget(i);
        w->setSizePolicy(QSizePolicy::Preferred, i == areaMovimientos_->currentIndex() ? QSizePolicy::Preferred
                                                                                        : QSizePolicy::Ignored);
    }
    // The table keeps its own fixed height, above its default size hint,
    // and scrolls its rows inside it.
    const QWidget *actual = areaMovimientos_->currentWidget();
    areaMovimientos_->setFixedHeight(qMax(actual->sizeHint().height(), actual->minimumHeight()));
}

// Sets the row count and then fills every cell, so each call puts fresh items into all the rows.
void CajaDelDiaScreen::_buildTransactionTable() {
    tablaMovimientos_->setRowCount(int(movimientos_.size()));
    // Columns are sized before the rows are filled, from the viewport's width at this moment.
    _anchosTabla();
    for (int i = 0; i < movimientos_.size(); ++i) {
        const Movimiento &m = movimientos_[i];
        auto *hora = new QTableWidgetItem(m.hora.isEmpty() ? QStringLiteral("--") : m.hora);
        tablaMovimientos_->setItem(i, 0, hora);
        const QColor color = colorTipo(m.tipo);
        auto *chip = new QLabel(m.tipo);
        chip->setTextFormat(Qt::PlainText);
        chip->setAlignment(Qt::AlignCenter);
        chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; font-weight: bold;"
                                           " font-size: 8pt; padding: 3px 8px; margin: 7px 12px; }")
                                .arg(color.name(), QColor(color.red(), color.green(), color.blue(), 26).name(QColor::HexArgb)));
        // The chip shows the kind; the cell keeps it for assistive technology.
        auto *tipo = new QTableWidgetItem;
        tipo->setData(Qt::AccessibleTextRole, m.tipo);
        tablaMovimientos_->setItem(i, 1, tipo);
        // The label chip is laid over the cell; the item under it carries the kind's text for
        // assistive technology.
        tablaMovimientos_->setCellWidget(i, 1, chip);
        tablaMovimientos_->setItem(i, 2, new QTableWidgetItem(m.concepto.isEmpty() ? QStringLiteral("--") : m.concepto));
        auto *monto = new QTableWidgetItem(textoMontoMovimiento(m.monto));
        monto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Positive amounts are green; zero and negative amounts are red.
        monto->setForeground(m.monto > 0 ? QColor(0x1B, 0x5E, 0x20) : QColor(0xB7, 0x1C, 0x1C));
        QFont f = monto->font();
        f.setBold(true);
        monto->setFont(f);
        tablaMovimientos_->setItem(i, 3, monto);
    }
}

void CajaDelDiaScreen::_anchosTabla() {
    // "Concepto" twice as wide as each of the others.
    const int ancho = qMax(300, tablaMovimientos_->viewport()->width());
    for (int c = 0; c < 3; ++c)
        tablaMovimientos_->setColumnWidth(c, ancho * (c == 2 ? 2 : 1) / 5);
}

bool CajaDelDiaScreen::eventFilter(QObject *objeto, QEvent *evento) {
    // Keeps the column proportions whenever the table itself is resized.
    if (objeto == tablaMovimientos_ && evento->type() == QEvent::Resize)
        _anchosTabla();
    return Pantalla::eventFilter(objeto, evento);
}

void CajaDelDiaScreen::_buildTransactionList() {
    auto *col = static_cast<QVBoxLayout *>(listaMovimientos_->layout());
    // Each old row and separator is taken out of the layout; its widget is deleted later and its
    // layout item at once.
    while (QLayoutItem *item = col->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (int i = 0; i < movimientos_.size(); ++i) {
        const Movimiento &m = movimientos_[i];
        // A separator line goes between rows, never before the first.
        if (i > 0) {
            auto *linea = new QFrame(listaMovimientos_);
            linea->setFrameShape(QFrame::HLine);
            linea->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
            col->addWidget(linea);
        }
        auto *fila = new QWidget(listaMovimientos_);
        fila->setObjectName(QStringLiteral("movimiento"));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(4, 6, 4, 6);
        const QColor color = colorTipo(m.tipo);
        auto *insignia = new QLabel(fila);
        insignia->setFixedSize(36, 36);
        insignia->setAlignment(Qt::AlignCenter);
        // The badge shows the kind's icon in its colour on a round background of that colour at
        // about 10% alpha.
        insignia->setPixmap(iconos::pixmapDeTrazo(trazoTipo(m.tipo), 20, color));
        insignia->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;")
                                    .arg(QColor(color.red(), color.green(), color.blue(), 26).name(QColor::HexArgb)));
        auto *textos = new QVBoxLayout;
        textos->setSpacing(0);
        auto *titulo = new QLabel(m.concepto.isEmpty() ? QStringLiteral("--") : m.concepto, fila);
        titulo->setTextFormat(Qt::PlainText);
        // Subtitle is the time, or "--", then a dot and the kind.
        auto *sub = new QLabel((m.hora.isEmpty() ? QStringLiteral("--") : m.hora) + QStringLiteral(" • ") + m.tipo, fila);
        sub->setTextFormat(Qt::PlainText);
        sub->setStyleSheet(QStringLiteral("color: #757575; font-size: 8pt;"));
        textos->addWidget(titulo);
        textos->addWidget(sub);
        auto *monto = new QLabel(textoMontoMovimiento(m.monto), fila);
        monto->setTextFormat(Qt::PlainText);
        // As in the table, only positive amounts are green and zero or less is red.
        monto->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(m.monto > 0 ? "#1B5E20" : "#B71C1C"));
        h->addWidget(insignia);
        h->addLayout(textos, 1);
        h->addWidget(monto);
        col->addWidget(fila);
    }
}
