/*
 * Shows one independent vendor's savings for one year by fetching the generation history and then
 * the withdrawal history, summing both into a ResumenAhorro in cents, and rebuilding the whole
 * scroll body from those fields on every change. Each load takes a number from an increasing
 * counter, so a reply that arrives after a newer load started, or after the screen is gone, is
 * dropped. Withdrawals, amount edits and deletions are sent through escritura_, which holds the
 * dialog's buttons and the withdrawal button while the write runs. Every write reply passes
 * through _trasEscritura, which reports the outcome, marks cambios_ and reloads on success. The
 * withdrawal button floats over the scroll area and is placed by hand on each rebuild and resize.
 */
#include "ahorros/AhorroIndependienteDetalleScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "ahorros/AhorroRegistros.h"
#include "ahorros/DataSourceAhorros.h"
#include "ahorros/PiezasAhorro.h"
#include "ahorros/VoucherAhorros.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

using servidor::Falla;
using servidor::Json;
using namespace ahorros;

namespace ahorros {

ResumenAhorro calcularResumen(const Json &generacion, const Json &retiros) {
    auto sumar = [](const Json &lista, const char *clave) {
        std::int64_t centavos = 0;
        for (const Json &r : lector::lista(lista))
            centavos += montos::aCentavos(lector::decimalDeTextoRequerido(lector::objeto(r), clave));
        return centavos;
    };
    ResumenAhorro s;
    s.totalAhorrado = sumar(generacion, "monto_ahorro");
    s.totalRetirado = sumar(retiros, "monto");
    s.saldoDisponible = s.totalAhorrado - s.totalRetirado;
    return s;
}

}  // namespace ahorros

namespace {

// The records of a history reply. A refusal fails the load as a malformed
// reply does: an empty history would overstate the balance.
Json registros(const Json &r) {
    // A refusal throws with the server's "error" text, or "Error desconocido" when there is none,
    // so _cargarDatos handles it like any other failed load.
    if (!lector::booleano(r, "success"))
        throw Falla::plataforma(afiliados::textoRespuesta(r, "error", QStringLiteral("Error desconocido")));
    Json data = r.contains("data") ? r["data"] : Json();
    // The result is discarded; the call is made for the check lector::objeto applies to each
    // entry, so a bad entry fails the load here rather than while rows are built.
    for (const Json &e : lector::lista(data))
        lector::objeto(e);
    return data;
}

QString lineaPeriodo(const Json &r) { return QStringLiteral("Período: ") + periodoSemana(r); }

// The three lines shown in the edit and delete dialogs: the period, the given label with the
// amount to two decimals, and the opening number.
QStringList lineasRegistro(const Json &r, const QString &montoEtiqueta) {
    return {lineaPeriodo(r), montoEtiqueta + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")),
            QStringLiteral("Apertura: #") + valorTexto(r, "apertura_id")};
}

}  // namespace

AhorroIndependienteDetalleScreen::AhorroIndependienteDetalleScreen(const UserModel &user, qint64 idusuario,
                                                                   const QString &vendedor, double ahorroSemanal,
                                                                   int anio, QWidget *parent)
    : Pantalla(parent), user_(user), idusuario_(idusuario), vendedor_(vendedor), ahorroSemanal_(ahorroSemanal),
      anio_(anio) {
    // The scroll area takes all the stretch under the app bar. retirar_ is a child of the screen
    // but stays out of this layout, so it floats and is positioned by hand.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new BarraAplicacion(QStringLiteral("Ahorro - ") + vendedor_, this));
    contenido_ = new QScrollArea(this);
    contenido_->setWidgetResizable(true);
    contenido_->setFrameShape(QFrame::NoFrame);
    col->addWidget(contenido_, 1);

    retirar_ = new QPushButton(iconos::icono(QStringLiteral("quitar"), Qt::white), QStringLiteral("Retirar Ahorro"), this);
    retirar_->setAccessibleName(QStringLiteral("Retirar Ahorro"));
    retirar_->setCursor(Qt::PointingHandCursor);
    retirar_->setStyleSheet(QStringLiteral("QPushButton { background: #F57C00; color: white; border: none; border-radius: 22px;"
                                           " padding: 12px 20px; font-weight: bold; }"));
    connect(retirar_, &QPushButton::clicked, this, [this] { _mostrarDialogoRetiro(); });
    // A withdrawal is offered over the year shown once it loaded. While a
    // write of this vendor runs (its dialog stays open until it ends), the
    // year picker keeps the year it was sent for.
    const QString clave = QStringLiteral("ahorros/independiente/%1").arg(idusuario);
    escritura_ = new Escritura(this);
    // Both Escrituras share one key per vendor, so a write on this vendor also holds the year
    // picker that seleccion_ guards. The withdrawal button stays held until a load has completed.
    escritura_->bloquear({retirar_}).clave(clave).recargar(recargaDe(this, &AhorroIndependienteDetalleScreen::_cargarDatos));
    escritura_->setDatosListos(false);
    seleccion_ = new Escritura(this);
    seleccion_->clave(clave);
    // Builds a first body before any load. At that point cargando_ is false and both lists are
    // empty, so it shows the year, vendor and "no savings" cards until alMostrarPrimeraVez starts
    // the load.
    _actualizar();
}

bool AhorroIndependienteDetalleScreen::puedeGestionar() const { return ahorros::puedeRetirar(user_); }

bool AhorroIndependienteDetalleScreen::ofreceRetiro() const {
    // A withdrawal is booked to the current year, so it is offered only while
    // that year's balance is the one shown.
    return puedeGestionar() && resumen_ && resumen_->saldoDisponible > 0 && anio_ == anioActual();
}

// Answers true only after a change; otherwise it answers an invalid QVariant, which the opener
// sees as nothing to reload.
QVariant AhorroIndependienteDetalleScreen::resultadoAlVolver() const { return cambios_ ? QVariant(true) : QVariant(); }

void AhorroIndependienteDetalleScreen::alMostrarPrimeraVez() { _cargarDatos(); }

void AhorroIndependienteDetalleScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    retirar_->adjustSize();
    // The layout does not place the floating button, so each resize moves it back to 24 px from
    // the bottom-right corner.
    retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
}

void AhorroIndependienteDetalleScreen::_actualizar() {
    // The old body is deleted later rather than now, because a rebuild can start from the year
    // combo's own activated signal, and deleting the combo at once would destroy it during that
    // signal's delivery.
    QWidget *viejo = contenido_->takeWidget();
    if (viejo)
        viejo->deleteLater();
    contenido_->setWidget(_buildCuerpo());
    // Hidden during a load and whenever ofreceRetiro refuses.
    retirar_->setVisible(!cargando_ && ofreceRetiro());
    retirar_->adjustSize();
    retirar_->move(width() - retirar_->width() - 24, height() - retirar_->height() - 24);
    retirar_->raise();
}

QWidget *AhorroIndependienteDetalleScreen::_buildCuerpo() {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cuerpo"));
    auto *fuera = new QHBoxLayout(w);
    // The 80 px bottom margin lets the last card scroll clear of the floating button.
    fuera->setContentsMargins(16, 16, 16, 80);
    if (cargando_) {
        fuera->addWidget(afiliados::centrado(new Progreso(w), w));
        return w;
    }
    auto *columna = new QWidget(w);
    // Caps the content at 1000 px; the stretches on either side centre it in wider windows.
    columna->setMaximumWidth(1000);
    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    fuera->addStretch();
    fuera->addWidget(columna, 1000);
    fuera->addStretch();

    // Year: the current one and the four before it; a year given from
    // outside that range is listed too, so the choice shows what is loaded.
    {
        QWidget *t = tarjetaAhorro();
        auto *fila = new QHBoxLayout;
        auto *ic = new QLabel(t);
        ic->setPixmap(iconos::pixmap(QStringLiteral("lista"), 20, QColor(0x19, 0x76, 0xD2)));
        fila->addWidget(ic);
        auto *l = new QLabel(QStringLiteral("Año:"), t);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        fila->addWidget(l);
        auto *combo = new QComboBox(t);
        combo->setAccessibleName(QStringLiteral("Año:"));
        l->setBuddy(combo);
        QList<int> anios;
        for (int i = 0; i < 5; ++i)
            anios << anioActual() - i;
        if (!anios.contains(anio_)) {
            anios << anio_;
            // Sorting descending puts an outside year in its place. For example, with current year
            // Y and anio_ at Y-7, the list reads Y through Y-4 and then Y-7; an anio_ of Y+1 goes
            // first.
            std::sort(anios.begin(), anios.end(), std::greater<>());
        }
        for (int a : anios)
            combo->addItem(QString::number(a), a);
        combo->setCurrentIndex(combo->findData(anio_));
        // Uses activated, which Qt emits only on user choice, so the setCurrentIndex above does
        // not start a reload.
        connect(combo, &QComboBox::activated, this, [this, combo](int i) { seleccionarAnio(combo->itemData(i).toInt()); });
        // The combo is created anew on each rebuild, so it has to be registered with seleccion_
        // again each time.
        seleccion_->bloquear({combo});
        fila->addWidget(combo);
        fila->addStretch();
        // Relies on the card from tarjetaAhorro having a QVBoxLayout; the cast is not checked.
        static_cast<QVBoxLayout *>(t->layout())->addLayout(fila);
        v->addWidget(t);
    }
    v->addWidget(tarjetaVendedor(vendedor_, ahorroSemanal_));
    if (resumen_)
        v->addWidget(tarjetaResumen(formatearMonto(montos::deCentavos(resumen_->totalAhorrado)),
                                    formatearMonto(montos::deCentavos(resumen_->totalRetirado)),
                                    formatearMonto(montos::deCentavos(resumen_->saldoDisponible))));
    if (!generacion_.empty()) {
        QPushButton *imprimir = nullptr;
        QWidget *t = tarjetaAhorro(QStringLiteral("Historial de Ahorros Generados"), &imprimir);
        // The print button appears only with generation records, and the voucher holds those
        // records alone.
        connect(imprimir, &QPushButton::clicked, this, [this] { _mostrarPreviewVoucher(); });
        for (const Json &r : generacion_) {
            auto *ic = new QLabel(t);
            ic->setPixmap(iconos::pixmap(QStringLiteral("calendario"), 22, QColor(0x19, 0x76, 0xD2)));
            // A user who cannot manage records gets rows with empty edit and delete callbacks.
            std::function<void()> editar, eliminar;
            if (puedeGestionar()) {
                // The record is captured by copy, so the callback still has it after a rebuild
                // destroys this row.
                editar = [this, r] { _editarMontoAhorro(r); };
                eliminar = [this, r] { _confirmarEliminacionHistorial(r); };
            }
            filaRegistro(t, ic, periodoSemana(r), QStringLiteral("Apertura #") + valorTexto(r, "apertura_id"),
                         QStringLiteral("+L") + dosDecimales(::ahorro::_toDouble(r, "monto_ahorro")),
                         QStringLiteral("montoGenerado"), std::move(editar), std::move(eliminar));
        }
        v->addWidget(t);
    } else {
        v->addWidget(tarjetaSinAhorros(anio_));
    }
    // Withdrawals have no empty-state card; the section is simply left out.
    if (!retiros_.empty()) {
        QWidget *t = tarjetaAhorro(QStringLiteral("Historial de Retiros"));
        const QPixmap icono = afiliados::pixmap(QStringLiteral("dinero"), 24, QColor(0xD3, 0x2F, 0x2F));
        for (const Json &r : retiros_)
            filaRetiro(t, icono, valorTexto(r, "fecha"), valorTexto(r, "motivo"), valorTexto(r, "autorizado_por"),
                       QStringLiteral("-L") + dosDecimales(::ahorro::_toDouble(r, "monto")), QStringLiteral("#D32F2F"));
        v->addWidget(t);
    }
    v->addStretch();
    return w;
}

QCoro::Task<> AhorroIndependienteDetalleScreen::_cargarDatos() {
    // Each load takes the next number. vigente fails once a newer load has started or the screen
    // is destroyed, and a stale load then returns without touching any state.
    const quint64 n = ++carga_;
    // The year is fixed for both requests, so one load never mixes two years.
    const int anio = anio_;
    cargando_ = true;
    // Withdrawals stay held until both histories of this load have arrived. After a failed load
    // they remain held.
    escritura_->setDatosListos(false);
    _actualizar();
    QPointer<AhorroIndependienteDetalleScreen> self(this);
    auto vigente = [&] { return self && n == carga_; };
    try {
        const Json g = co_await DataSource::historialGeneracionAhorrosIndependiente(idusuario_, anio);
        if (!vigente())
            co_return;
        Json generacion = registros(g);
        const Json r = co_await DataSource::historialRetirosAhorroIndependiente(idusuario_, anio);
        if (!vigente())
            co_return;
        Json retiros = registros(r);
        // The lists and the summary are replaced together, only after both replies pass, so they
        // always belong to anioResumen_.
        resumen_ = calcularResumen(generacion, retiros);
        anioResumen_ = anio;
        generacion_ = std::move(generacion);
        retiros_ = std::move(retiros);
        escritura_->setDatosListos(true);
    } catch (const Falla &e) {
        if (!vigente())
            co_return;
        trazaConsola(QStringLiteral("💥 Exception: ") + e.texto());
        mostrarError(QStringLiteral("Error: ") + e.texto());
        // A failure empties both lists. The summary is kept only when it already belongs to the
        // chosen year: if year Y is shown and loading Y-1 fails, anioResumen_ (Y) differs from
        // anio_ (Y-1) and the summary is dropped. A failed reload of Y keeps it.
        generacion_ = Json::array();
        retiros_ = Json::array();
        // The summary of another year than the one chosen would read as its.
        if (anioResumen_ != anio_)
            resumen_.reset();
    }
    // Reached only by the current load; a stale one returned above and leaves cargando_ to the
    // newer load.
    cargando_ = false;
    _actualizar();
}

QCoro::Task<> AhorroIndependienteDetalleScreen::_mostrarPreviewVoucher() {
    DatosVoucher d;
    d.forma = DatosVoucher::Forma::independiente;
    d.vendedor = vendedor_;
    d.anio = anio_;
    d.ahorroSemanal = ahorroSemanal_;
    d.registros = generacion_;
    co_await mostrarPreviewVoucher(this, std::move(d));
}

void AhorroIndependienteDetalleScreen::seleccionarAnio(int anio) {
    // anio_ changes before the load, so the rebuilt combo already shows the chosen year while the
    // spinner runs.
    anio_ = anio;
    _cargarDatos();
}

void AhorroIndependienteDetalleScreen::_prepararEscritura(QDialog *d) {
    escritura_->bloquear({botonConfirmar(d), botonCancelar(d)}).dialogo(d);
}

QCoro::Task<> AhorroIndependienteDetalleScreen::_mostrarDialogoRetiro() {
    // Only over the balance of the year on screen, loaded.
    if (!resumen_ || cargando_ || !escritura_->datosListos() || anioResumen_ != anio_)
        co_return;
    // The balance is turned from cents back into currency, both for the dialog text and for
    // pedirRetiro.
    const double saldo = montos::deCentavos(resumen_->saldoDisponible);
    QDialog *d = crearDialogoRetiro(this, QStringLiteral("Saldo disponible: ") + formatearMonto(saldo));
    // Held through a QPointer so that, if the dialog is gone by the time the send runs,
    // _enviarRetiro returns false without sending.
    QPointer<QDialog> dialogo(d);
    EnvioDialogo<PedidoRetiro> enviar = [this, dialogo](PedidoRetiro p) { return _enviarRetiro(dialogo, std::move(p)); };
    co_await pedirRetiro(d, saldo, std::move(enviar));
}

QCoro::Task<bool> AhorroIndependienteDetalleScreen::_enviarRetiro(QPointer<QDialog> d, PedidoRetiro pedido) {
    if (!d)
        co_return false;
    _prepararEscritura(d);
    const qint64 vendedor = idusuario_;
    const qint64 adminId = user_.idusuario;
    const QString admin = user_.usuario;
    const auto r = co_await escritura_->enviar(&DataSource::registrarRetiroAhorroIndependiente, vendedor, pedido.monto,
                                              pedido.motivo, adminId, admin);
    // With no reply object there is nothing to report, and false goes back to the dialog's send.
    if (!r)
        co_return false;
    _trasEscritura(*r, afiliados::textoRespuesta(*r, "message", QStringLiteral("Retiro registrado")),
                   QStringLiteral("Error al registrar retiro"));
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

QCoro::Task<> AhorroIndependienteDetalleScreen::_editarMontoAhorro(Json registro) {
    // A record without "id" gives 0.
    const qint64 historialId = lector::enteroDeTextoO(registro, "id", QStringLiteral("0"));
    QDialog *d = crearDialogoEditarAhorro(this, lineasRegistro(registro, QStringLiteral("Monto actual: L")),
                                          QStringLiteral("Esto actualizará el historial de ahorros"));
    QPointer<QDialog> dialogo(d);
    EnvioDialogo<double> enviar = [this, dialogo, historialId](double monto) {
        return _enviarMonto(dialogo, historialId, monto);
    };
    co_await pedirNuevoMonto(d, std::move(enviar));
}

QCoro::Task<bool> AhorroIndependienteDetalleScreen::_enviarMonto(QPointer<QDialog> d, qint64 historialId, double monto) {
    if (!d)
        co_return false;
    _prepararEscritura(d);
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r = co_await escritura_->enviar(&DataSource::actualizarMontoAhorroIndependientes, historialId, usuarioId,
                                              usuario, monto);
    if (!r)
        co_return false;
    _trasEscritura(*r, QStringLiteral("Ahorro actualizado correctamente"), QStringLiteral("Error al actualizar"));
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

QCoro::Task<> AhorroIndependienteDetalleScreen::_confirmarEliminacionHistorial(Json registro) {
    const qint64 historialId = lector::enteroDeTextoO(registro, "id", QStringLiteral("0"));
    QDialog *d = crearDialogoEliminarAhorro(this, lineasRegistro(registro, QStringLiteral("Monto: L")),
                                            QStringLiteral("Esto actualizará automáticamente el saldo total"));
    QPointer<QDialog> dialogo(d);
    EnvioDialogo<bool> enviar = [this, dialogo, historialId](bool) { return _enviarEliminacion(dialogo, historialId); };
    co_await confirmarEliminacion(d, std::move(enviar));
}

QCoro::Task<bool> AhorroIndependienteDetalleScreen::_enviarEliminacion(QPointer<QDialog> d, qint64 historialId) {
    if (!d)
        co_return false;
    _prepararEscritura(d);
    const qint64 usuarioId = user_.idusuario;
    const QString usuario = user_.usuario;
    const auto r = co_await escritura_->enviar(&DataSource::eliminarRegistroHistorialAhorroIndependiente, historialId,
                                              usuarioId, usuario);
    if (!r)
        co_return false;
    _trasEscritura(*r, QStringLiteral("Registro eliminado correctamente"), QStringLiteral("Error al eliminar"));
    // The write ended, however: the dialog leaves and the screen tells.
    co_return true;
}

void AhorroIndependienteDetalleScreen::_trasEscritura(const Json &r, const QString &exito, const QString &falla) {
    // Success shows the given message. Otherwise the error comes from textoFallaEscritura, with
    // the given text as its fallback.
    if (servidor::exito(r))
        mostrarExito(exito);
    else
        mostrarError(afiliados::textoFallaEscritura(r, falla));
    // A write whose outcome is unknown may have been stored: it has reloaded
    // through its Escritura; the opener is told as after a success.
    if (afiliados::recargarTrasEscritura(r))
        cambios_ = true;
    // Only a success reloads here; the unknown-outcome reload already ran through escritura_'s
    // recargar hook.
    if (servidor::exito(r))
        _cargarDatos();
}
