/*
 * Builds the sales-settings dialogs: a draw-time picker, a prize editor, an amount entry and the
 * per-number limits editor, plus the routine that opens the limits editor. The limits dialog keeps
 * one row per number, with its text field in `campos_` and its number in `numeros_` at the same
 * index. `elegirPunto` and `recargarLimites` reload the rows for a point and share the `carga_`
 * counter, so only the newest load can apply its result. `guardarLimites` checks every row, then
 * sends them through the `Escritura` under a key for the current point. `cargando_` and
 * `guardando_` keep a save from starting while a load or another save runs.
 */
#include "sorteos/LotterySettingsDialogos.h"

#include "servidor/DataSource.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "sorteos/DataSourceConfiguracion.h"
#include "sorteos/LotterySettingsReglas.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace ajustesVenta;

namespace {

// The plain dark bar for load failures and refusals.
const QColor grisBarra(0x32, 0x32, 0x32);

// Reuses the success bar with a grey colour, so load failures and refusals show neither as a
// success nor as an error.
void mostrarNeutral(const QWidget *desde, const QString &texto, int ms = 4000) {
    mostrarExito(desde, texto, ms, grisBarra);
}

// A labelled text field with a prefix before it and a help line under it.
QLineEdit *campoConEtiqueta(QWidget *padre, QVBoxLayout *col, const QString &etiqueta, const QString &prefijo,
                            const QString &ayuda = {}) {
    auto *l = new QLabel(etiqueta, padre);
    l->setTextFormat(Qt::PlainText);
    col->addWidget(l);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(4);
    fila->addWidget(new QLabel(prefijo, padre));
    auto *campo = new QLineEdit(padre);
    campo->setAccessibleName(etiqueta);
    campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The buddy ties the label to the field, so activating the label focuses the field.
    l->setBuddy(campo);
    fila->addWidget(campo, 1);
    col->addLayout(fila);
    // The help line is added only when text is given; the prize editor passes none.
    if (!ayuda.isEmpty()) {
        auto *a = new QLabel(ayuda, padre);
        a->setTextFormat(Qt::PlainText);
        a->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        col->addWidget(a);
    }
    return campo;
}

}  // namespace

DialogoHoraSorteo::DialogoHoraSorteo(const QTime &inicial, QWidget *parent) : QDialog(parent) {
    auto [cuerpo, botones] = armarDialogo(this, QStringLiteral("Hora del sorteo"));
    auto *fila = new QHBoxLayout;
    auto crear = [this, fila](const QString &etiqueta, int maximo, int valor) {
        auto *l = new QLabel(etiqueta, this);
        l->setTextFormat(Qt::PlainText);
        auto *s = new QSpinBox(this);
        s->setRange(0, maximo);
        s->setValue(valor);
        // With wrapping on, stepping up from 23 hours goes to 0 and from 59 minutes to 0.
        s->setWrapping(true);
        s->setAccessibleName(etiqueta);
        s->setMinimumWidth(80);
        l->setBuddy(s);
        fila->addWidget(l);
        fila->addWidget(s);
        return s;
    };
    horas_ = crear(QStringLiteral("Horas"), 23, inicial.hour());
    fila->addSpacing(12);
    minutos_ = crear(QStringLiteral("Minutos"), 59, inicial.minute());
    fila->addStretch(1);
    cuerpo->addLayout(fila);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    auto *aceptar = botonDialogo(this, QStringLiteral("Aceptar"), colores::azul);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    aceptar->setDefault(true);
}

// Seconds are always zero; both spin boxes hold only valid values, so the time is always valid.
QTime DialogoHoraSorteo::hora() const { return QTime(horas_->value(), minutos_->value()); }

DialogoEditarPremio::DialogoEditarPremio(double monto, double premio, QWidget *parent) : QDialog(parent) {
    auto [cuerpo, botones] = armarDialogo(this, QStringLiteral("Editar Premio para L.") + dosDecimales(monto));
    // Only this field is built here; the bet amount appears only in the title.
    campo_ = campoConEtiqueta(this, cuerpo, QStringLiteral("Premio"), QStringLiteral("L."));
    campo_->setText(textoDecimal(premio));
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), colores::azul);
    botones->addWidget(cancelar);
    botones->addWidget(guardar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] {
        // A text that is not a number closes the dialog and changes nothing;
        // the sale reads prizes as whole numbers, so any other number is
        // refused here.
        if (leerDecimal(campo_->text()) && !this->premio()) {
            mostrarError(this, QStringLiteral("El premio debe ser un número entero no negativo"));
            return;
        }
        accept();
    });
    guardar_->setDefault(true);
}

std::optional<double> DialogoEditarPremio::premio() const {
    const auto v = leerDecimal(campo_->text());
    // Accepts only whole numbers from 0 to 2^53, the range where a double holds every integer
    // exactly: "100" gives 100, while "12.5", "-1" and text that is not a number give nothing.
    if (!v || std::trunc(*v) != *v || *v < 0 || *v > 9007199254740992.0)
        return std::nullopt;
    return v;
}

DialogoAgregarMonto::DialogoAgregarMonto(QWidget *parent) : QDialog(parent) {
    auto [cuerpo, botones] = armarDialogo(this, QStringLiteral("Agregar Nuevo Monto"));
    campo_ = campoConEtiqueta(this, cuerpo, QStringLiteral("Monto"), QStringLiteral("L."),
                              QStringLiteral("Debe ser múltiplo de 5"));
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    agregar_ = botonDialogo(this, QStringLiteral("Agregar"), colores::azul);
    botones->addWidget(cancelar);
    botones->addWidget(agregar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(agregar_, &QPushButton::clicked, this, [this] {
        const auto v = leerDecimal(campo_->text());
        // A rejected amount leaves the dialog open without any message; `monto_` is set only once
        // an amount passes.
        if (!v || !montoPermitidoValido(*v))
            return;
        monto_ = *v;
        accept();
    });
    agregar_->setDefault(true);
}

DialogoLimitesNumeros::DialogoLimitesNumeros(QList<PuntoVenta> puntos, qint64 puntoId, QList<NumerosLimite> limites,
                                             QWidget *parent)
    : QDialog(parent), puntos_(std::move(puntos)), puntoId_(puntoId) {
    setObjectName(QStringLiteral("DialogoLimitesNumeros"));
    auto [cuerpo, botones] = armarDialogo(this, QStringLiteral("Límites de números"));
    setMinimumWidth(420);

    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaPunto"));
    caja->setStyleSheet(QStringLiteral("#cajaPunto { background: #E3F2FD; border-radius: 8px; }"));
    auto *filaPunto = new QHBoxLayout(caja);
    filaPunto->setContentsMargins(10, 8, 10, 8);
    auto *icono = new QLabel(caja);
    icono->setPixmap(iconos::pixmap(QStringLiteral("tienda"), 22, QColor(colores::azul)));
    filaPunto->addWidget(icono);
    auto *etiqueta = new QLabel(QStringLiteral("Punto de Venta:"), caja);
    etiqueta->setStyleSheet(QStringLiteral("font-weight: bold;"));
    filaPunto->addWidget(etiqueta);
    selector_ = new QComboBox(caja);
    selector_->setAccessibleName(QStringLiteral("Punto de Venta"));
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selector_->setMinimumContentsLength(18);
    etiqueta->setBuddy(selector_);
    for (const PuntoVenta &p : puntos_)
        selector_->addItem(p.nombre, QVariant::fromValue(p.id.value_or(0)));
    fijarSelector(puntoId_);
    filaPunto->addWidget(selector_, 1);
    cuerpo->addWidget(caja);

    auto linea = [this] {
        auto *l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        l->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        return l;
    };
    cuerpo->addWidget(linea());
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMinimumHeight(320);
    filas_ = new QWidget(area);
    colFilas_ = new QVBoxLayout(filas_);
    colFilas_->setContentsMargins(0, 0, 6, 0);
    colFilas_->setSpacing(6);
    area->setWidget(filas_);
    cuerpo->addWidget(area, 1);
    cuerpo->addWidget(linea());
    mostrarFilas(limites);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), colores::azul,
                            iconos::icono(QStringLiteral("bandeja"), Qt::white));
    botones->addWidget(cancelar);
    botones->addWidget(guardar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] { guardarLimites(); });
    // `activated` fires only on a user's choice, so `fijarSelector` moving the selection does not
    // start a load.
    connect(selector_, &QComboBox::activated, this, [this](int i) { elegirPunto(i); });
    guardado_ = new Escritura(this);
    guardado_->bloquear({guardar_, cancelar, selector_}).dialogo(this);
}

void DialogoLimitesNumeros::fijarSelector(qint64 id) {
    // An id not in the list makes `findData` return -1, which leaves no item selected.
    const QSignalBlocker bloqueo(selector_);
    selector_->setCurrentIndex(selector_->findData(QVariant::fromValue(id)));
}

void DialogoLimitesNumeros::mostrarFilas(const QList<NumerosLimite> &limites) {
    // This also removes the trailing stretch from the last call, which has no widget and is only
    // deleted.
    while (QLayoutItem *item = colFilas_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    campos_.clear();
    numeros_.clear();
    for (const NumerosLimite &l : limites) {
        auto *fila = new QWidget(filas_);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        // Numbers are padded to two digits: 7 shows as "07", while 123 stays "123".
        const QString numero = QStringLiteral("%1").arg(l.numero, 2, 10, QLatin1Char('0'));
        auto *cuadro = new QLabel(numero, fila);
        cuadro->setTextFormat(Qt::PlainText);
        cuadro->setFixedSize(40, 32);
        cuadro->setAlignment(Qt::AlignCenter);
        cuadro->setStyleSheet(
            QStringLiteral("background: #263238; color: white; font-weight: bold; border-radius: 6px;"));
        h->addWidget(cuadro);
        auto *etiqueta = new QLabel(QStringLiteral("Límite"), fila);
        etiqueta->setStyleSheet(QStringLiteral("color: #616161; font-size: 9pt;"));
        h->addWidget(etiqueta);
        h->addWidget(new QLabel(QStringLiteral("L. "), fila));
        auto *campo = new QLineEdit(textoDecimal(l.limite), fila);
        campo->setAccessibleName(QStringLiteral("Límite ") + numero);
        campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        etiqueta->setBuddy(campo);
        h->addWidget(campo, 1);
        colFilas_->addWidget(fila);
        // `campos_` and `numeros_` grow together, so index i of one always matches index i of the
        // other.
        campos_.append(campo);
        numeros_.append(l.numero);
    }
    colFilas_->addStretch(1);
}

QCoro::Task<> DialogoLimitesNumeros::elegirPunto(int indice) {
    // Also the point whose rows show is read again: a load still running for
    // another point is dropped, and the rows must be what the server holds
    // for the point a save writes them under.
    const qint64 id = selector_->itemData(indice).toLongLong();
    QPointer<DialogoLimitesNumeros> yo(this);
    // Each load takes a new generation; a reply whose generation is no longer current is dropped
    // once it arrives.
    const int carga = ++carga_;
    cargando_ = true;
    guardar_->setEnabled(false);
    QString error;
    QList<NumerosLimite> limites;
    try {
        limites = co_await DataSource::listarLimitesNumeros(id);
    } catch (const std::exception &e) {
        error = servidor::textoDe(e);
    }
    // A stale load also leaves `cargando_` and the button alone, since the newer load owns them.
    if (!yo || carga != carga_)
        co_return;
    cargando_ = false;
    // Saving comes back only if no save started while this load ran.
    guardar_->setEnabled(!guardando_);
    if (!error.isEmpty()) {
        mostrarNeutral(this, QStringLiteral("Error al cargar límites: ") + error);
        // On failure the selector goes back to the point whose rows are still shown, so a save
        // cannot store them under the newly chosen point.
        fijarSelector(puntoId_);
        co_return;
    }
    puntoId_ = id;
    mostrarFilas(limites);
}

QCoro::Task<> DialogoLimitesNumeros::guardarLimites() {
    // A save during a load could store old rows under the new point; a second save while one runs
    // would write twice.
    if (cargando_ || guardando_)
        co_return;
    // Every row is stored or none: a row that does not read as a limit of
    // zero or more is named, never left out of the save.
    QList<DataSource::LimiteNumero> lista;
    QStringList malas;
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        const auto v = leerDecimal(campos_[i]->text());
        if (v && *v >= 0)
            lista.append({numeros_[i], *v, puntoId_});
        else
            malas.append(QStringLiteral("%1").arg(numeros_[i], 2, 10, QLatin1Char('0')));
    }
    if (!malas.isEmpty()) {
        mostrarError(this, QStringLiteral("Límites inválidos en los números: ") + malas.join(QStringLiteral(", ")));
        co_return;
    }
    // The key and the reload both take the point as it is now, so a later change of point does not
    // redirect this write or its reload.
    guardado_->clave(QStringLiteral("ajustes/limites/%1").arg(puntoId_))
        .recargar(recargaDe(this, &DialogoLimitesNumeros::recargarLimites, puntoId_));
    QPointer<DialogoLimitesNumeros> yo(this);
    // The screen is taken before the send, because the success bar must appear on it after
    // `accept()` has closed the dialog.
    QPointer<QWidget> pantalla(parentWidget());
    guardando_ = true;
    guardar_->setEnabled(false);
    QString error;
    bool incierto = false;
    bool enviada = false;
    try {
        enviada = co_await guardado_->enviar(&DataSource::guardarLimitesNumeros, lista);
    } catch (const std::exception &e) {
        // A thrown send still counts as sent, so its error is shown below instead of the save
        // ending silently.
        enviada = true;
        error = servidor::textoDe(e);
        incierto = servidor::desenlaceIncierto(e);
    }
    if (!yo)
        co_return;
    guardando_ = false;
    guardar_->setEnabled(!cargando_);
    // When the write reports it was not sent, the dialog stays open without a message.
    if (!enviada)
        co_return;
    if (error.isEmpty()) {
        accept();
        if (pantalla)
            mostrarExito(pantalla, QStringLiteral("Límites guardados correctamente"));
        co_return;
    }
    if (!incierto) {
        mostrarError(this, QStringLiteral("Error al guardar: ") + error);
        co_return;
    }
    // The limits may be stored: they have reloaded through the write.
    mostrarError(this, QStringLiteral("Error al guardar: ") + error + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
}

// Runs as the reload of a save and reads the given point without changing `puntoId_` or the
// selector.
QCoro::Task<> DialogoLimitesNumeros::recargarLimites(qint64 id) {
    QPointer<DialogoLimitesNumeros> yo(this);
    const int carga = ++carga_;
    cargando_ = true;
    guardar_->setEnabled(false);
    QList<NumerosLimite> limites;
    bool ok = true;
    try {
        limites = co_await DataSource::listarLimitesNumeros(id);
    } catch (const std::exception &) {
        // A failed reload keeps the rows already shown and shows no message.
        ok = false;
    }
    if (!yo || carga != carga_)
        co_return;
    cargando_ = false;
    guardar_->setEnabled(true);
    if (ok)
        mostrarFilas(limites);
}

QCoro::Task<> mostrarDialogoLimites(QWidget *pantalla) {
    // The screen may close during either wait below; each step checks the guard before using it.
    QPointer<QWidget> guardia(pantalla);
    QList<PuntoVenta> puntos;
    QList<NumerosLimite> limites;
    qint64 id = 0;
    try {
        for (const PuntoVenta &p : co_await DataSource::obtenerPuntosVenta())
            if (p.id)  // a point never stored has no limits to edit
                puntos.append(p);
        if (!guardia)
            co_return;
        if (puntos.isEmpty()) {
            mostrarNeutral(guardia, QStringLiteral("No hay puntos de venta disponibles"));
            co_return;
        }
        // The limits editor opens on the first stored point, with that point's limits already
        // loaded.
        id = *puntos.first().id;
        limites = co_await DataSource::listarLimitesNumeros(id);
    } catch (const std::exception &e) {
        if (guardia)
            mostrarNeutral(guardia, QStringLiteral("Error al cargar límites: ") + servidor::textoDe(e));
        co_return;
    }
    if (!guardia)
        co_return;
    // The dialog is parented to the screen, so it is freed along with that screen.
    auto *dialogo = new DialogoLimitesNumeros(std::move(puntos), id, std::move(limites), guardia);
    co_await mostrarDialogo(dialogo);
}
