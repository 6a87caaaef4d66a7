/*
 * Lets the user send quantities of warehouse supplies to one branch. _cargar fetches branches and
 * active supplies together, keeps the active branches for the combo box and rebuilds one quantity
 * field per supply; a counter tracks how many fields hold a positive amount. _distribuir validates
 * the choice, asks for confirmation and sends through the Escritura envio_, which locks the form
 * while it runs. Success clears the form and reloads; a refusal in the server's reply is shown as
 * a warning. disponer switches the form between side-by-side and stacked at a 900 px window width.
 */
#include "almacen/DistribuirScreen.h"

#include "almacen/AlmacenDataSource.h"
#include "almacen/PiezasAlmacen.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "servidor/Familias.h"
#include "servidor/TrazaConsola.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Progreso.h"
#include "widgets/SelectorFecha.h"

#include <qcoro/qcorotask.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QHash>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

using namespace almacen;
namespace ds = almacen_datasource;

namespace {

// Window width at which esAnchaAhora chooses the side-by-side layout.
constexpr int kUmbral = 900;

// Bold heading set to plain text, so a heading's text is never read as markup.
QLabel *encabezado(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QCoro::Task<std::pair<QList<Sucursal>, QList<InsumoAlmacen>>> ambos(QCoro::Task<QList<Sucursal>> a,
                                                                     QCoro::Task<QList<InsumoAlmacen>> b) {
    // Both requests are on their way before either is awaited.
    auto s = co_await std::move(a);
    // A failure of either request reaches the caller as an exception; a failure of the first one
    // propagates before the second is awaited.
    auto i = co_await std::move(b);
    co_return std::make_pair(std::move(s), std::move(i));
}

}  // namespace

DistribuirScreen::DistribuirScreen(const UserModel &user, QWidget *parent)
    : Pantalla(parent), user_(user), fecha_(hoy()) {
    setObjectName(QStringLiteral("DistribuirScreen"));
    QVBoxLayout *col = columnaPantalla(this, barraAlmacen(this, QStringLiteral("Distribuir Insumos"), color::verde));

    // cuerpo_ has two pages: espera_, a spinner plus a retry button shown only after a failed
    // load, and scrollExterior_ with the form. _cargar switches between them.
    cuerpo_ = new QStackedWidget(this);
    espera_ = new QWidget(cuerpo_);
    auto *colEspera = new QVBoxLayout(espera_);
    colEspera->addStretch(1);
    colEspera->addWidget(new Progreso(espera_, color::verde, 32), 0, Qt::AlignCenter);
    reintentar_ = new QPushButton(QStringLiteral("Reintentar"), espera_);
    reintentar_->setAccessibleName(reintentar_->text());
    reintentar_->hide();
    colEspera->addWidget(reintentar_, 0, Qt::AlignCenter);
    colEspera->addStretch(1);
    // Retry runs a full _cargar, which hides the button again before fetching.
    connect(reintentar_, &QPushButton::clicked, this, [this] { _cargar(); });

    // Panel: branch, date, notes and the count of selected supplies.
    panel_ = new QWidget;
    auto *p = new QVBoxLayout(panel_);
    p->setContentsMargins(16, 16, 16, 16);
    p->setSpacing(8);
    auto *etSucursal = encabezado(QStringLiteral("Sucursal destino"), panel_);
    sucursal_ = new QComboBox(panel_);
    sucursal_->setPlaceholderText(QStringLiteral("Seleccionar..."));
    sucursal_->setAccessibleName(QStringLiteral("Sucursal destino"));
    etSucursal->setBuddy(sucursal_);
    p->addWidget(etSucursal);
    p->addWidget(sucursal_);
    p->addSpacing(8);
    auto *etFecha = encabezado(QStringLiteral("Fecha"), panel_);
    botonFecha_ = new QPushButton(panel_);
    botonFecha_->setIcon(QIcon(icono(QStringLiteral("calendario"), 18, color::verde)));
    botonFecha_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px; border: 1px solid #BDBDBD; border-radius: 6px; background: white; }"));
    etFecha->setBuddy(botonFecha_);
    p->addWidget(etFecha);
    p->addWidget(botonFecha_);
    connect(botonFecha_, &QPushButton::clicked, this, [this] { _elegirFecha(); });
    p->addSpacing(8);
    auto *etNotas = encabezado(QStringLiteral("Notas (opcional)"), panel_);
    notas_ = new QPlainTextEdit(panel_);
    notas_->setPlaceholderText(QStringLiteral("Observaciones..."));
    notas_->setAccessibleName(QStringLiteral("Notas (opcional)"));
    // The notes field is three text lines tall plus 16 px.
    notas_->setFixedHeight(notas_->fontMetrics().lineSpacing() * 3 + 16);
    // Tab moves focus out of the notes instead of inserting a tab character.
    notas_->setTabChangesFocus(true);
    etNotas->setBuddy(notas_);
    p->addWidget(etNotas);
    p->addWidget(notas_);
    p->addSpacing(8);
    auto *caja = new QFrame(panel_);
    caja->setObjectName(QStringLiteral("cajaContador"));
    caja->setStyleSheet(QStringLiteral("#cajaContador { background: #E8F5E9; border-radius: 8px; }"));
    auto *filaCaja = new QHBoxLayout(caja);
    auto *check = new QLabel(caja);
    check->setPixmap(icono(QStringLiteral("check"), 20, color::verde));
    contador_ = new QLabel(caja);
    filaCaja->addWidget(check);
    filaCaja->addWidget(contador_, 1);
    p->addWidget(caja);
    p->addStretch(1);

    scrollLista_ = new QScrollArea;
    scrollLista_->setWidgetResizable(true);
    scrollLista_->setFrameShape(QFrame::NoFrame);
    lista_ = new QWidget(scrollLista_);
    filasLista_ = new QVBoxLayout(lista_);
    filasLista_->setContentsMargins(12, 12, 12, 12);
    filasLista_->setSpacing(6);
    scrollLista_->setWidget(lista_);

    scrollExterior_ = new QScrollArea(cuerpo_);
    scrollExterior_->setWidgetResizable(true);
    scrollExterior_->setFrameShape(QFrame::NoFrame);
    auto *contenedor = new QWidget(scrollExterior_);
    disposicion_ = new QBoxLayout(QBoxLayout::LeftToRight, contenedor);
    disposicion_->setContentsMargins(0, 0, 0, 0);
    disposicion_->setSpacing(0);
    auto *divisor = new QFrame(contenedor);
    divisor->setObjectName(QStringLiteral("divisor"));
    divisor->setStyleSheet(QStringLiteral("#divisor { background: #E0E0E0; }"));
    divisor->setFixedSize(1, 1);
    // panel_ and scrollLista_ were built without a parent and are adopted here by the container
    // that disposicion_ arranges.
    panel_->setParent(contenedor);
    scrollLista_->setParent(contenedor);
    disposicion_->addWidget(panel_);
    disposicion_->addWidget(divisor);
    disposicion_->addWidget(scrollLista_, 1);
    scrollExterior_->setWidget(contenedor);
    cuerpo_->addWidget(espera_);
    cuerpo_->addWidget(scrollExterior_);
    col->addWidget(cuerpo_, 1);

    pie_ = new QStackedWidget(this);
    distribuir_ = new QPushButton(QStringLiteral("Distribuir"), pie_);
    distribuir_->setAccessibleName(QStringLiteral("Distribuir"));
    distribuir_->setIcon(QIcon(icono(QStringLiteral("camion"), 20, Qt::white)));
    distribuir_->setStyleSheet(QStringLiteral("QPushButton { background: #43A047; color: white; font-weight: bold; padding: 12px; border: none; }"));
    connect(distribuir_, &QPushButton::clicked, this, [this] { _distribuir(); });
    auto *barraProgreso = new QProgressBar(pie_);
    // A range of 0 to 0 makes the bar indeterminate.
    barraProgreso->setRange(0, 0);
    barraProgreso->setTextVisible(false);
    barraProgreso->setFixedHeight(4);
    barraProgreso->setAccessibleName(QStringLiteral("Enviando"));
    pie_->addWidget(distribuir_);
    pie_->addWidget(barraProgreso);
    auto *filaPie = new QHBoxLayout;
    filaPie->setContentsMargins(12, 8, 12, 12);
    filaPie->addWidget(pie_);
    col->addLayout(filaPie);
    // Fixing the footer's height to the button's keeps it from shrinking to the 4 px bar while a
    // send runs.
    pie_->setFixedHeight(distribuir_->sizeHint().height());

    botonFecha_->setText(fecha_.toString(QStringLiteral("dd/MM/yyyy")));
    botonFecha_->setAccessibleName(QStringLiteral("Fecha"));
    // A distribution goes out once and only over the branches and supplies
    // that loaded; what it sends (branch, day, quantities, notes) stays as
    // sent until it ends, and the footer shows it running.
    envio_ = new Escritura(this);
    envio_->bloquear({distribuir_, sucursal_, botonFecha_, notas_, lista_})
        .clave(QStringLiteral("almacen/distribuir"))
        .recargar(recargaDe(this, &DistribuirScreen::_cargar))
        .avisoPropio(QStringLiteral(". Revisa el historial antes de enviar de nuevo."));
    // Sending stays refused until _cargar has filled in branches and supplies.
    envio_->setDatosListos(false);
    // Page 1 is the progress bar and page 0 the Distribuir button.
    connect(envio_, &Escritura::enCursoCambiado, this, [this](bool si) { pie_->setCurrentIndex(si ? 1 : 0); });
    actualizarContador();
    disponer();
}

bool DistribuirScreen::enviando() const { return envio_->enCurso(); }

// Data is fetched the first time the screen is shown, not at construction.
void DistribuirScreen::alMostrarPrimeraVez() { _cargar(); }

bool DistribuirScreen::esAnchaAhora() const { return esAncha(anchoVentana(this), kUmbral); }

void DistribuirScreen::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    disponer();
}

void DistribuirScreen::disponer() {
    // Item 1 is the divider because the panel, divider and list were added in that order.
    auto *divisor = disposicion_->itemAt(1)->widget();
    // Side by side: a 320 px panel and a 1 px full-height divider. Only the list scrolls, so the
    // outer area never shows a vertical bar.
    if (esAnchaAhora()) {
        disposicion_->setDirection(QBoxLayout::LeftToRight);
        panel_->setFixedWidth(320);
        divisor->setFixedSize(1, QWIDGETSIZE_MAX);
        divisor->setMinimumHeight(1);
        scrollExterior_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollLista_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollLista_->setMinimumHeight(0);
    } else {
        disposicion_->setDirection(QBoxLayout::TopToBottom);
        // Stacked: resetting both width limits undoes the panel's fixed 320 px, and the divider
        // becomes a full-width 1 px line.
        panel_->setMinimumWidth(0);
        panel_->setMaximumWidth(QWIDGETSIZE_MAX);
        divisor->setFixedHeight(1);
        divisor->setMinimumWidth(0);
        divisor->setMaximumWidth(QWIDGETSIZE_MAX);
        scrollExterior_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The list grows to its full height and the one column scrolls.
        scrollLista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollLista_->setMinimumHeight(lista_->sizeHint().height());
    }
}

std::optional<Sucursal> DistribuirScreen::sucursalSeleccionada() const {
    // The combo box is filled from sucursales_ in the same order, so its index addresses that
    // list. Index -1 (placeholder shown) or one outside the list yields no branch.
    const int i = sucursal_->currentIndex();
    if (i < 0 || i >= sucursales_.size())
        return std::nullopt;
    return sucursales_[i];
}

QCoro::Task<> DistribuirScreen::_cargar() {
    // Each load takes a new number. After the wait, the result is dropped if the screen is gone or
    // a later load has started, so only the newest load writes to the form.
    const int carga = ++cargaActual_;
    cargando_ = true;
    envio_->setDatosListos(false);
    reintentar_->hide();
    cuerpo_->setCurrentWidget(espera_);
    QPointer<DistribuirScreen> self(this);
    try {
        // getInsumos(true) asks only for active supplies; both requests run at once.
        auto [sucursales, insumos] = co_await ambos(ds::getSucursales(), ds::getInsumos(true));
        if (!self || carga != cargaActual_)
            co_return;
        sucursales_.clear();
        // Inactive branches are dropped here, so they are never offered and never addressed by the
        // combo box's index.
        for (const Sucursal &s : sucursales)
            if (s.activo)
                sucursales_.append(s);
        insumos_ = std::move(insumos);
    } catch (const std::exception &e) {
        if (!self || carga != cargaActual_)
            co_return;
        const QString t = servidor::textoDe(e);
        trazaConsola(QStringLiteral("Error: ") + t);
        mostrarError(QStringLiteral("Error: ") + t);
        // On failure the waiting page stays up with the retry button, and envio_ stays without
        // data, so nothing can be sent.
        reintentar_->show();
        co_return;
    }
    // The combo box is refilled only after a fresh result has been stored.
    sucursal_->clear();
    for (const Sucursal &s : sucursales_)
        sucursal_->addItem(s.nombre);
    // The first branch is preselected; with no branches, index -1 leaves the placeholder showing.
    sucursal_->setCurrentIndex(sucursales_.isEmpty() ? -1 : 0);
    construirLista();
    cargando_ = false;
    envio_->setDatosListos(true);
    cuerpo_->setCurrentWidget(scrollExterior_);
    actualizarContador();
    // Laid out again because the rebuilt list changes the minimum height the stacked layout gives
    // it.
    disponer();
}

void DistribuirScreen::construirLista() {
    // A reload keeps the quantities typed (after a failed send they are
    // still the user's to check).
    QHash<qint64, QString> escritas;
    // Typed text is keyed by supply id and read only from fields that still exist, so a supply
    // that no longer loads loses its text.
    for (auto it = cantidades_.cbegin(); it != cantidades_.cend(); ++it)
        if (it.value())
            escritas.insert(it.key(), it.value()->text());
    // Removes every item, including the trailing stretch from the previous build, and deletes each
    // card with its children.
    while (QLayoutItem *it = filasLista_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    cantidades_.clear();
    for (const InsumoAlmacen &i : insumos_) {
        auto *tarjeta = new QFrame(lista_);
        tarjeta->setObjectName(QStringLiteral("tarjetaInsumo"));
        tarjeta->setStyleSheet(QStringLiteral("#tarjetaInsumo { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        auto *fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(14, 8, 10, 8);
        auto *textos = new QVBoxLayout;
        auto *nombre = new QLabel(i.nombre, tarjeta);
        nombre->setTextFormat(Qt::PlainText);
        QFont f = nombre->font();
        f.setWeight(QFont::DemiBold);
        nombre->setFont(f);
        auto *disp = new QLabel(QStringLiteral("Disponible: ") + formatoCantidad(i.disponible) + QLatin1Char(' ') + i.unidad,
                                tarjeta);
        disp->setTextFormat(Qt::PlainText);
        disp->setObjectName(QStringLiteral("disponible"));
        // The available amount turns red when stockBajo holds for the supply.
        disp->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(stockBajo(i) ? color::rojo.name() : color::gris.name()));
        textos->addWidget(nombre);
        textos->addWidget(disp);
        fila->addLayout(textos, 1);
        auto *cantidad = new QLineEdit(tarjeta);
        cantidad->setPlaceholderText(QStringLiteral("0"));
        cantidad->setAlignment(Qt::AlignCenter);
        cantidad->setFixedWidth(110);
        cantidad->setAccessibleName(QStringLiteral("Cantidad de ") + i.nombre);
        cantidad->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        auto *unidad = new QLabel(i.unidad, tarjeta);
        unidad->setTextFormat(Qt::PlainText);
        unidad->setStyleSheet(QStringLiteral("color: #757575;"));
        fila->addWidget(cantidad);
        fila->addWidget(unidad);
        // Every edit recounts the selected supplies.
        connect(cantidad, &QLineEdit::textChanged, this, [this] { actualizarContador(); });
        // Restores the text typed before the reload, or leaves the field empty for a supply that
        // is new.
        cantidad->setText(escritas.value(i.id));
        cantidades_.insert(i.id, cantidad);
        filasLista_->addWidget(tarjeta);
    }
    filasLista_->addStretch(1);
}

QList<DistribuirScreen::Item> DistribuirScreen::_itemsSeleccionados() const {
    QList<Item> out;
    // Walks insumos_ rather than the hash, so items come out in catalogue order; a field whose
    // amount does not read as above zero is left out.
    for (const InsumoAlmacen &i : insumos_) {
        const QLineEdit *e = cantidades_.value(i.id);
        const double c = e ? leerCantidad(e->text()) : 0;
        if (c > 0)
            out.append({i.id, c});
    }
    return out;
}

void DistribuirScreen::actualizarContador() {
    contador_->setText(QString::number(_itemsSeleccionados().size()) + QStringLiteral(" insumo(s) seleccionados"));
}

QCoro::Task<> DistribuirScreen::_elegirFecha() {
    QPointer<DistribuirScreen> self(this);
    // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
    OpcionesFecha opciones{fecha_, QDate(2024, 1, 1), hoy(), QStringLiteral("Fecha de distribución"), QStringLiteral("Fecha")};
    // The picker opens at the current date and allows days from 1 January 2024 through today.
    const auto elegida = co_await seleccionarFecha(this, std::move(opciones));
    // If the picker is cancelled or the screen is gone, the date stays as it was.
    if (!self || !elegida)
        co_return;
    fecha_ = *elegida;
    botonFecha_->setText(fecha_.toString(QStringLiteral("dd/MM/yyyy")));
}

QCoro::Task<> DistribuirScreen::_distribuir() {
    // A click during a send, or before data has loaded, is ignored.
    if (envio_->enCurso() || !envio_->datosListos())
        co_return;
    const std::optional<Sucursal> destino = sucursalSeleccionada();
    if (!destino) {
        mostrarInfo(QStringLiteral("Selecciona una sucursal"));
        co_return;
    }
    const QList<Item> items = _itemsSeleccionados();
    if (items.isEmpty()) {
        mostrarInfo(QStringLiteral("Agrega al menos un insumo con cantidad > 0"));
        co_return;
    }
    QPointer<DistribuirScreen> self(this);
    bool confirmado = false;
    // The confirm callback only sets a flag in this coroutine's frame; the send itself happens
    // after the dialog has been awaited.
    auto *confirmacion = new ConfirmacionDialog(
        QStringLiteral("Confirmar distribución"),
        QStringLiteral("Se enviarán ") + QString::number(items.size()) + QStringLiteral(" insumo(s) a ") + destino->nombre
            + QStringLiteral(". ¿Confirmar?"),
        QStringLiteral("Distribuir"), QStringLiteral("Cancelar"), [&confirmado] { confirmado = true; }, [] {}, this);
    confirmacion->setObjectName(QStringLiteral("ConfirmarDistribucion"));
    co_await mostrarDialogo(confirmacion);
    // Checked again after the dialog, because while it was open the screen may have closed, a
    // reload may have started or another send may have begun.
    if (!self || !confirmado || envio_->enCurso() || !envio_->datosListos())
        co_return;

    // What the confirmation named is what goes out.
    QList<ds::ItemDistribucion> lineas;
    for (const Item &i : items)
        lineas.append({i.almInsumoId, i.cantidad});
    const qint64 sucursalId = destino->id;
    const qint64 usuarioId = user_.idusuario;
    // The server receives the date as yyyy-MM-dd and the notes trimmed.
    const QString fecha = fecha_.toString(QStringLiteral("yyyy-MM-dd"));
    const QString notas = notas_->toPlainText().trimmed();
    servidor::Json r;
    QString falla;
    bool incierto = false;
    try {
        // envio_ runs ds::distribuir with these values and locks the form meanwhile; an empty
        // result returns without any message from this method.
        const auto respuesta = co_await envio_->enviar(&ds::distribuir, sucursalId, usuarioId, fecha, notas, lineas);
        if (!respuesta)
            co_return;
        r = *respuesta;
    } catch (const std::exception &e) {
        falla = servidor::textoDe(e);
        // Recorded so that mensajeFalla can word a failure with an unknown outcome differently
        // from a plain one, alongside the hint set through avisoPropio.
        incierto = servidor::desenlaceIncierto(e);
    }
    if (!falla.isEmpty()) {
        // The distribution may have been booked before the connection broke.
        trazaConsola(QStringLiteral("Error: ") + falla);
        mostrarError(envio_->mensajeFalla(QStringLiteral("Error: ") + falla, incierto), 6000);
        co_return;
    }
    if (servidor::exito(r)) {
        // Clearing each field emits textChanged, so the counter drops back to zero.
        for (QLineEdit *e : cantidades_)
            e->clear();
        notas_->clear();
        mostrarExito(QStringLiteral("Distribución registrada exitosamente"));
        // The reload is started, not awaited, so branches and available stock are fetched again.
        _cargar();
        co_return;
    }
    QString mensaje;
    // A refusal's text comes from an "errores" array, one entry per line with non-string entries
    // written as JSON; otherwise from an "error" field; otherwise a generic message.
    const auto errores = r.find("errores");
    if (errores != r.end() && errores->is_array()) {
        QStringList lineasError;
        for (const auto &e : *errores)
            lineasError << (e.is_string() ? QString::fromStdString(e.get<std::string>()) : QString::fromStdString(e.dump()));
        mensaje = lineasError.join(QLatin1Char('\n'));
    } else if (const auto error = r.find("error"); error != r.end()) {
        mensaje = error->is_string() ? QString::fromStdString(error->get<std::string>()) : QString::fromStdString(error->dump());
    } else {
        mensaje = QStringLiteral("Error desconocido");
    }
    co_await mostrarMensaje(this, QMessageBox::Warning, QStringLiteral("Error en distribución"), mensaje);
}
