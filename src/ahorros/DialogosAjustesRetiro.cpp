/*
 * Provides two families of dialogs over a draw's cash movements, each with a coordinated and an
 * independent subclass that supply only the server calls, the money format and the keys.
 * DialogoEntradaAjuste builds a deposit or withdrawal form, validates it in guardar and sends the
 * subclass's enviar through an Escritura keyed by vendor kind, ids and date.
 * DialogoMovimientosSorteo loads the subclass's listar on its first show and turns the reply into
 * MovimientoSorteo rows through leer. It totals them in cents and deletes one row through borrar
 * after a confirmation. Both keep reject closed while a write runs, and on an uncertain outcome
 * both close through cerrarTrasIncierto, which waits for the reload given to recargarCon.
 */
#include "ahorros/DialogosAjustesRetiro.h"

#include "afiliados/DataSourceAfiliados.h"
#include "ahorros/PiezasAhorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "shell/Navegador.h"
#include "widgets/Escritura.h"
#include "widgets/Accesibles.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using servidor::Json;

namespace ahorros {

namespace {

// Green marks deposits and a non-negative cash box, and red marks withdrawals and a negative cash
// box. Blue marks a net total of zero or more and orange a negative one. Gray is used for
// unselected signs and the form's close button.
const QColor verde(0x2E, 0x7D, 0x32);
const QColor rojo(0xC6, 0x28, 0x28);
const QColor azul(0x15, 0x65, 0xC0);
const QColor naranja(0xEF, 0x6C, 0x00);
const QColor gris(0x75, 0x75, 0x75);

// The outlines of this file's own signs.
const QString flechaAbajo = QStringLiteral("M12 4v16 M6 14l6 6l6-6");
const QString flechaArriba = QStringLiteral("M12 20V4 M6 10l6-6l6 6");
const QString masCirculo = QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M12 8v8 M8 12h8");
const QString menosCirculo = QStringLiteral("M12 21a9 9 0 1 0 0-18a9 9 0 0 0 0 18z M8 12h8");
const QString billete = QStringLiteral("M3 7h18v10H3z M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z");
const QString billeteTachado = QStringLiteral("M3 7h18v10H3z M12 15a3 3 0 1 0 0-6a3 3 0 0 0 0 6z M3 3l18 18");
const QString papelera = QStringLiteral("M4 7h16 M10 11v6 M14 11v6 M6 7l1 13h10l1-13 M9 7V4h6v3");

// Renders an outline as a 24-pixel icon in the given colour; _elegirTipo calls it again to
// recolour the signs when the type changes.
QIcon signo(const QString &trazo, const QColor &color) { return QIcon(iconos::pixmapDeTrazo(trazo, 24, color)); }

// The "#RRGGBB" form that the style sheets below insert through arg.
QString colorCss(const QColor &c) { return c.name(QColor::HexRgb); }

// Digits first, then at most one point and two decimals.
const QString patronMonto = QStringLiteral("^\\d+\\.?\\d{0,2}");
// Counted in QString units. For example, pasting until the field holds 250 characters keeps only
// the first 200.
constexpr int kMaxDescripcion = 200;

// The reply's "error" text as afiliados::textoRespuesta gives it, with no fallback; each caller
// supplies its own when the text is empty.
QString textoError(const Json &r) { return afiliados::textoRespuesta(r, "error"); }

// After an unknown outcome: with the opener's reload handed to the write, the
// dialog stays held until the write has ended, its reload with it, and then
// closes Rejected; without one it closes Accepted at once and the opener
// reloads.
void cerrarTrasIncierto(QDialog *d, Escritura *e, bool conRecarga) {
    if (!conRecarga) {
        d->accept();
        return;
    }
    // The write, and the reload inside it, have already ended, so the dialog can close at once.
    if (!e->enCurso()) {
        d->done(QDialog::Rejected);
        return;
    }
    // Otherwise the dialog waits for the write to report that it is no longer running. The
    // connection is owned by d, so it goes away with the dialog.
    QObject::connect(e, &Escritura::enCursoCambiado, d, [d](bool enCurso) {
        if (!enCurso)
            d->done(QDialog::Rejected);
    });
}

}  // namespace

// ---------------------------------------------------------------- entry

DialogoEntradaAjuste::DialogoEntradaAjuste(const QString &hora, const QString &nombreSorteo, double cajaAntes,
                                           QString (*lempiras)(double), const QString &prefijo, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dialogoAjusteRetiro"));
    // Both the title and the placeholder change with the type, and the width stays fixed while
    // they do.
    setFixedWidth(500);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 18, 24, 18);
    col->setSpacing(14);

    auto *cabecera = new QHBoxLayout;
    flecha_ = new QLabel(this);
    cabecera->addWidget(flecha_);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    titulo_ = new QLabel(this);
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setObjectName(QStringLiteral("tituloDialogo"));
    QFont f = titulo_->font();
    // The title is drawn 1.35 times the base size and demi-bold, the same heading used by the
    // movements list.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setWeight(QFont::DemiBold);
    titulo_->setFont(f);
    textos->addWidget(titulo_);
    auto *sub = new QLabel(hora + QStringLiteral(" - ") + nombreSorteo, this);
    sub->setTextFormat(Qt::PlainText);
    sub->setStyleSheet(QStringLiteral("color: #757575;"));
    textos->addWidget(sub);
    cabecera->addLayout(textos, 1);
    cerrar_ = botonCerrar(this, gris);
    connect(cerrar_, &QToolButton::clicked, this, &DialogoEntradaAjuste::reject);
    cabecera->addWidget(cerrar_, 0, Qt::AlignTop);
    col->addLayout(cabecera);

    // The sign of the cash box before the movement picks the tone; zero counts as green. For
    // example, a cash box of -50 gets a red border and a pink background.
    const QColor tono = cajaAntes >= 0 ? verde : rojo;
    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaAntes"));
    caja->setStyleSheet(QStringLiteral("#cajaAntes { border: 1px solid %1; border-radius: 8px; background: %2; }")
                            .arg(colorCss(tono), tono == verde ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFEBEE")));
    auto *filaCaja = new QHBoxLayout(caja);
    filaCaja->setContentsMargins(12, 10, 12, 10);
    filaCaja->addWidget(new QLabel(QStringLiteral("Caja antes del movimiento:"), caja), 1);
    auto *montoCaja = new QLabel(lempiras(cajaAntes), caja);
    montoCaja->setTextFormat(Qt::PlainText);
    montoCaja->setObjectName(QStringLiteral("montoCaja"));
    montoCaja->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 13pt;").arg(colorCss(tono)));
    filaCaja->addWidget(montoCaja);
    col->addWidget(caja);

    auto *segmentos = new QHBoxLayout;
    segmentos->setSpacing(0);
    // Exclusive, so exactly one of the two segments stays checked.
    tipos_ = new QButtonGroup(this);
    tipos_->setExclusive(true);
    auto segmento = [&](const QString &texto, const QString &trazo) {
        auto *b = new QPushButton(signo(trazo, gris), texto, this);
        b->setCheckable(true);
        b->setAccessibleName(texto);
        b->setMinimumHeight(36);
        b->setCursor(Qt::PointingHandCursor);
        tipos_->addButton(b);
        segmentos->addWidget(b, 1);
        return b;
    };
    // The deposit segment stands for TipoAjusteRetiro::AJUSTE; that is the type sent for a
    // deposit.
    deposito_ = segmento(QStringLiteral("Depósito"), masCirculo);
    retiro_ = segmento(QStringLiteral("Retiro"), menosCirculo);
    // Toggled, not clicked: the keyboard and assistive technology pick a
    // segment too.
    connect(deposito_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            _elegirTipo(TipoAjusteRetiro::AJUSTE);
    });
    connect(retiro_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            _elegirTipo(TipoAjusteRetiro::RETIRO);
    });
    col->addLayout(segmentos);

    auto *etMonto = new QLabel(QStringLiteral("Monto"), this);
    col->addWidget(etMonto);
    auto *filaMonto = new QHBoxLayout;
    filaMonto->setSpacing(6);
    // The prefix is shown without spaces. For example, "L. " becomes "L." and "L " becomes "L".
    auto *pre = new QLabel(prefijo.trimmed(), this);
    pre->setTextFormat(Qt::PlainText);
    pre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    filaMonto->addWidget(pre);
    monto_ = new QLineEdit(this);
    monto_->setAccessibleName(QStringLiteral("Monto"));
    monto_->setPlaceholderText(QStringLiteral("0.00"));
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    monto_->setMinimumHeight(34);
    // The pattern accepts digits, an optional point and up to two decimals at the start. For
    // example, in "12.345" only "12.34" matches.
    FiltroMonto::instalar(monto_, patronMonto, FiltroMonto::Modo::ConservarInicio);
    // Starts with no icon; _elegirTipo fills it with the banknote sign in the type's colour.
    iconoMonto_ = monto_->addAction(QIcon(), QLineEdit::LeadingPosition);
    etMonto->setBuddy(monto_);
    filaMonto->addWidget(monto_, 1);
    col->addLayout(filaMonto);
    // Stays hidden until _fallaCampo gives it a text; guardar hides it again at the start of each
    // attempt.
    errorMonto_ = new QLabel(this);
    errorMonto_->setTextFormat(Qt::PlainText);
    errorMonto_->setObjectName(QStringLiteral("errorMonto"));
    errorMonto_->setStyleSheet(QStringLiteral("color: #C62828;"));
    errorMonto_->hide();
    col->addWidget(errorMonto_);

    auto *etDesc = new QLabel(QStringLiteral("Descripción (opcional)"), this);
    col->addWidget(etDesc);
    descripcion_ = new QPlainTextEdit(this);
    descripcion_->setAccessibleName(QStringLiteral("Descripción (opcional)"));
    // Tab moves focus to the next control instead of inserting a tab character.
    descripcion_->setTabChangesFocus(true);
    descripcion_->setFixedHeight(descripcion_->fontMetrics().lineSpacing() * 3 + 16);
    etDesc->setBuddy(descripcion_);
    col->addWidget(descripcion_);
    contador_ = new QLabel(this);
    contador_->setAlignment(Qt::AlignRight);
    contador_->setStyleSheet(QStringLiteral("color: #757575; font-size: 8pt;"));
    col->addWidget(contador_);
    // The field refuses more than its maximum, as a single-line field would.
    connect(descripcion_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = descripcion_->toPlainText();
        if (t.size() > kMaxDescripcion) {
            QTextCursor c = descripcion_->textCursor();
            const int pos = qMin(c.position(), kMaxDescripcion);
            descripcion_->setPlainText(t.left(kMaxDescripcion));
            c = descripcion_->textCursor();
            c.setPosition(pos);
            descripcion_->setTextCursor(c);
            return;
        }
        contador_->setText(QStringLiteral("%1/%2").arg(t.size()).arg(kMaxDescripcion));
    });
    contador_->setText(QStringLiteral("0/%1").arg(kMaxDescripcion));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    cancelar_ = botonDialogo(this, QStringLiteral("Cancelar"));
    guardar_ = botonDialogo(this, QStringLiteral("Guardar"), "#2E7D32");
    connect(cancelar_, &QPushButton::clicked, this, &DialogoEntradaAjuste::reject);
    // The returned task is not kept; guardar runs on its own until it finishes.
    connect(guardar_, &QPushButton::clicked, this, [this] { guardar(); });
    botones->addWidget(cancelar_);
    botones->addWidget(guardar_);
    col->addLayout(botones);
    // The field's own decoration is not a button a person needs to name.
    for (QToolButton *b : monto_->findChildren<QToolButton *>())
        b->setAccessibleName(QStringLiteral("Monto"));

    // Called only after guardar_, iconoMonto_ and descripcion_ exist, because _elegirTipo restyles
    // each of them.
    _elegirTipo(TipoAjusteRetiro::AJUSTE);
    // The dialog stays, and its buttons wait, until the server answers.
    escritura_ = new Escritura(this);
    escritura_->bloquear({cancelar_, guardar_, cerrar_}).dialogo(this);
}

// An empty Recarga sets conRecarga_ to false. After an uncertain save, cerrarTrasIncierto then
// accepts at once instead of waiting for a reload.
void DialogoEntradaAjuste::recargarCon(Escritura::Recarga recarga) {
    conRecarga_ = static_cast<bool>(recarga);
    escritura_->recargar(std::move(recarga));
}

// Each subclass calls this from its constructor with its ids and date, so two dialogs for the same
// draw share one key.
void DialogoEntradaAjuste::fijarClave(const QString &sorteo) {
    escritura_->clave(QStringLiteral("ajustes-retiro/guardar/") + sorteo);
}

void DialogoEntradaAjuste::_elegirTipo(const QString &tipo) {
    tipo_ = tipo;
    const bool deposito = tipo == TipoAjusteRetiro::AJUSTE;
    const QColor tono = deposito ? verde : rojo;
    {
        // The blockers keep setChecked from emitting toggled, which would call _elegirTipo again.
        const QSignalBlocker bDeposito(deposito_);
        const QSignalBlocker bRetiro(retiro_);
        deposito_->setChecked(deposito);
        retiro_->setChecked(!deposito);
    }
    // %1 is the checked background and %2 the text and border colour of that segment.
    const QString segmento = QStringLiteral(
        "QPushButton { border: 1px solid #BDBDBD; padding: 6px; background: white; color: #424242; }"
        "QPushButton:checked { background: %1; color: %2; border-color: %2; font-weight: bold; }");
    deposito_->setStyleSheet(segmento.arg(QStringLiteral("#E8F5E9"), colorCss(verde)));
    retiro_->setStyleSheet(segmento.arg(QStringLiteral("#FFEBEE"), colorCss(rojo)));
    deposito_->setIcon(signo(masCirculo, deposito ? verde : gris));
    retiro_->setIcon(signo(menosCirculo, deposito ? gris : rojo));
    flecha_->setPixmap(iconos::pixmapDeTrazo(deposito ? flechaAbajo : flechaArriba, 28, tono));
    const QString titulo = deposito ? QStringLiteral("Registrar Depósito") : QStringLiteral("Registrar Retiro");
    titulo_->setText(titulo);
    setWindowTitle(titulo);
    iconoMonto_->setIcon(signo(deposito ? billete : billeteTachado, tono));
    descripcion_->setPlaceholderText(deposito ? QStringLiteral("Ej: Depósito para cubrir déficit")
                                              : QStringLiteral("Ej: Retiro para gastos operativos"));
    guardar_->setIcon(signo(deposito ? masCirculo : menosCirculo, Qt::white));
    // When disabled while saving, the button keeps the type's hue, lightened by 140.
    guardar_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                           " padding: 6px 16px; font-weight: bold; }"
                                           "QPushButton:disabled { background: %2; }")
                                .arg(colorCss(tono), colorCss(tono.lighter(140))));
}

void DialogoEntradaAjuste::reject() {
    // Refuses to close while a save is being prepared or the write is still running, so its answer
    // is not lost.
    if (!guardando_ && !escritura_->enCurso())
        QDialog::reject();
}

// Also switches the button text to "Guardando..." so the wait is visible on the button itself.
void DialogoEntradaAjuste::_fijarGuardando(bool si) {
    guardando_ = si;
    cancelar_->setEnabled(!si);
    guardar_->setEnabled(!si);
    cerrar_->setEnabled(!si);
    guardar_->setText(si ? QStringLiteral("Guardando...") : QStringLiteral("Guardar"));
}

void DialogoEntradaAjuste::_fallaCampo(const QString &texto) {
    errorMonto_->setText(texto);
    errorMonto_->show();
}

QCoro::Task<> DialogoEntradaAjuste::guardar() {
    // A second press during a save does nothing.
    if (guardando_)
        co_return;
    errorMonto_->hide();
    const QString texto = monto_->text().trimmed();
    if (texto.isEmpty()) {
        _fallaCampo(QStringLiteral("Ingresa el monto"));
        co_return;
    }
    // Zero is refused along with unreadable text. For example, "0" and "0.00" both give 0 cents
    // and report "Monto inválido".
    const std::optional<double> monto = montos::leerMonto(texto);
    if (!monto || montos::aCentavos(*monto) <= 0) {
        _fallaCampo(QStringLiteral("Monto inválido"));
        co_return;
    }
    const QString d = descripcion_->toPlainText().trimmed();
    // A description left empty or made only of spaces is passed as no value.
    const std::optional<QString> descripcion = d.isEmpty() ? std::nullopt : std::optional<QString>(d);
    // A save under the same key that is still running, from this dialog or another one, ends this
    // attempt without any message.
    if (escritura_->enCurso())
        co_return;
    const QString tipo = tipo_;
    const double valor = *monto;
    _fijarGuardando(true);
    // Checked after the await: if the dialog is destroyed while the request is away, nothing else
    // runs.
    QPointer<DialogoEntradaAjuste> self(this);
    Json r;
    QString falla;
    try {
        // A thrown exception becomes the failure text instead of escaping the coroutine.
        const auto enviado = co_await escritura_->enviar(&DialogoEntradaAjuste::enviar, this, tipo, valor, descripcion);
        if (!enviado)
            co_return;
        r = *enviado;
    } catch (const std::exception &e) {
        falla = servidor::textoDe(e);
    }
    if (!self)
        co_return;
    _fijarGuardando(false);
    // If the dialog is already hidden, no message is shown.
    if (!isVisible())
        co_return;
    bool aceptado = false;
    if (falla.isEmpty()) {
        try {
            // "success" must be a boolean in an object; otherwise lector throws, and the text is
            // shown after "Error: ".
            aceptado = lector::booleano(lector::objeto(r), "success");
        } catch (const std::exception &e) {
            falla = servidor::textoDe(e);
        }
    }
    if (!falla.isEmpty()) {
        mostrarError(this, QStringLiteral("Error: ") + falla);
    } else if (aceptado) {
        mostrarExito(this, afiliados::textoRespuesta(r, "message", QStringLiteral("Guardado exitosamente")));
        accept();
    } else if (servidor::desenlaceIncierto(r)) {
        // It may be stored: the draw's cash is read again before the user
        // can check and repeat it.
        mostrarError(this, afiliados::textoFallaEscritura(r, QStringLiteral("Error desconocido")));
        // Whether the dialog closes now or after the reload depends on whether recargarCon gave
        // one.
        cerrarTrasIncierto(this, escritura_, conRecarga_);
    } else {
        // A plain refusal keeps the dialog open with everything as typed, so the user can correct
        // it and save again.
        mostrarError(this, afiliados::textoRespuesta(r, "error", QStringLiteral("Error desconocido")));
    }
}

DialogoAjusteRetiro::DialogoAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, QString fecha, const QString &hora,
                                         const QString &nombreSorteo, double caja, QWidget *parent)
    : DialogoEntradaAjuste(hora, nombreSorteo, caja, &formatCurrency, QStringLiteral("L "), parent),
      coordinadorId_(coordinadorId), sorteoId_(sorteoId), fecha_(std::move(fecha)) {
    // For example, coordinador 7 and sorteo 3 give "ajustes-retiro/guardar/coordinado/7/3/"
    // followed by the date.
    fijarClave(QStringLiteral("coordinado/%1/%2/%3").arg(coordinadorId_).arg(sorteoId_).arg(fecha_));
}

QCoro::Task<Json> DialogoAjusteRetiro::enviar(QString tipo, double monto, std::optional<QString> descripcion) {
    // The coordinated call also sends "CAJA", which the independent call does not take.
    co_return co_await DataSource::insertarAjusteRetiro(coordinadorId_, sorteoId_, fecha_, tipo, monto,
                                                        std::move(descripcion), QStringLiteral("CAJA"));
}

DialogoAjusteRetiroIndependiente::DialogoAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId, QString fecha,
                                                                   const QString &sorteoHora,
                                                                   const QString &sorteoNombre, double cajaAcumulada,
                                                                   QWidget *parent)
    : DialogoEntradaAjuste(sorteoHora, sorteoNombre, cajaAcumulada, &formatearMonto, QStringLiteral("L. "), parent),
      vendedorId_(vendedorId), sorteoId_(sorteoId), fecha_(std::move(fecha)) {
    // The "independiente" prefix keeps this key apart from a coordinated key with the same
    // numbers.
    fijarClave(QStringLiteral("independiente/%1/%2/%3").arg(vendedorId_).arg(sorteoId_).arg(fecha_));
}

QCoro::Task<Json> DialogoAjusteRetiroIndependiente::enviar(QString tipo, double monto,
                                                          std::optional<QString> descripcion) {
    co_return co_await DataSource::insertarAjusteRetiroIndependiente(vendedorId_, sorteoId_, fecha_, tipo, monto,
                                                                     std::move(descripcion));
}

// ---------------------------------------------------------------- list

TotalesMovimientos totalesMovimientos(const QList<MovimientoSorteo> &lista) {
    // The totals are summed in whole cents. For example, deposits of 100.50 and 50.25 and one
    // withdrawal of 20 give 15075 and 2000 cents, so the net is 130.75. A row flagged as neither
    // deposit nor withdrawal adds to neither total.
    std::int64_t depositos = 0;
    std::int64_t retiros = 0;
    for (const MovimientoSorteo &m : lista) {
        if (m.deposito)
            depositos += montos::aCentavos(m.monto);
        else if (m.retiro)
            retiros += montos::aCentavos(m.monto);
    }
    return {montos::deCentavos(depositos), montos::deCentavos(retiros), montos::deCentavos(depositos - retiros)};
}

DialogoMovimientosSorteo::DialogoMovimientosSorteo(const QString &hora, const QString &nombreSorteo,
                                                   QString (*lempiras)(double), QWidget *parent)
    : QDialog(parent), lempiras_(lempiras) {
    setObjectName(QStringLiteral("dialogoVerAjustesRetiros"));
    setWindowTitle(QStringLiteral("Ajustes y Retiros"));
    setFixedWidth(600);
    // The width is fixed at 600; the height starts at 520 and can grow with the list up to 700.
    setMaximumHeight(700);
    resize(600, 520);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);

    auto *cabecera = new QFrame(this);
    cabecera->setObjectName(QStringLiteral("cabeceraMovimientos"));
    cabecera->setStyleSheet(QStringLiteral("#cabeceraMovimientos { background: #1565C0; } QLabel { color: white; }"));
    auto *filaCab = new QHBoxLayout(cabecera);
    filaCab->setContentsMargins(18, 14, 12, 14);
    auto *icono = new QLabel(cabecera);
    icono->setPixmap(iconos::pixmap(QStringLiteral("lista"), 26, Qt::white));
    filaCab->addWidget(icono);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QLabel(QStringLiteral("Ajustes y Retiros"), cabecera);
    titulo->setObjectName(QStringLiteral("tituloDialogo"));
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setWeight(QFont::DemiBold);
    titulo->setFont(f);
    textos->addWidget(titulo);
    auto *subtitulo = new QLabel(hora + QStringLiteral(" - ") + nombreSorteo, cabecera);
    subtitulo->setTextFormat(Qt::PlainText);
    textos->addWidget(subtitulo);
    filaCab->addLayout(textos, 1);
    cerrar_ = botonCerrar(cabecera, Qt::white);
    connect(cerrar_, &QToolButton::clicked, this, &DialogoMovimientosSorteo::reject);
    filaCab->addWidget(cerrar_, 0, Qt::AlignTop);
    col->addWidget(cabecera);

    auto *totales = new QFrame(this);
    totales->setObjectName(QStringLiteral("totalesMovimientos"));
    totales->setStyleSheet(QStringLiteral("#totalesMovimientos { background: #F5F5F5; }"));
    auto *filaTot = new QHBoxLayout(totales);
    filaTot->setContentsMargins(12, 12, 12, 12);
    // Each total reads as one text with its title ("Neto: L1,249.50").
    auto resumen = [&](const QString &etiqueta, const QString &objeto, const QPixmap &pm, const QColor &tono) {
        auto *marco = new LecturaUnica(totales);
        auto *c = new QVBoxLayout(marco);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(2);
        auto *arriba = new QHBoxLayout;
        arriba->addStretch();
        auto *s = new QLabel(marco);
        s->setPixmap(pm);
        arriba->addWidget(s);
        auto *e = new QLabel(etiqueta, marco);
        e->setTextFormat(Qt::PlainText);
        e->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(tono)));
        arriba->addWidget(e);
        arriba->addStretch();
        c->addLayout(arriba);
        auto *v = new QLabel(marco);
        v->setObjectName(objeto);
        v->setAlignment(Qt::AlignCenter);
        c->addWidget(v);
        filaTot->addWidget(marco, 1);
        return v;
    };
    depositos_ = resumen(QStringLiteral("Depósitos"), QStringLiteral("totalDepositos"),
                         iconos::pixmapDeTrazo(flechaAbajo, 16, verde), verde);
    retiros_ = resumen(QStringLiteral("Retiros"), QStringLiteral("totalRetiros"),
                       iconos::pixmapDeTrazo(flechaArriba, 16, rojo), rojo);
    neto_ = resumen(QStringLiteral("Neto"), QStringLiteral("totalNeto"), iconos::pixmap(QStringLiteral("calculadora"), 16, azul),
                    azul);
    col->addWidget(totales);

    // The page order matters, because _mostrar picks pages by index: 0 is the wait, 1 the empty
    // notice and 2 the scrolling list.
    cuerpo_ = new QStackedWidget(this);
    auto *espera = new QWidget(cuerpo_);
    auto *ce = new QVBoxLayout(espera);
    ce->addStretch();
    ce->addWidget(new Progreso(espera), 0, Qt::AlignCenter);
    ce->addStretch();
    cuerpo_->addWidget(espera);
    auto *vacio = new QWidget(cuerpo_);
    auto *cv = new QVBoxLayout(vacio);
    cv->addStretch();
    auto *bandeja = new QLabel(vacio);
    bandeja->setPixmap(iconos::pixmap(QStringLiteral("bandeja"), 56, QColor(0xBD, 0xBD, 0xBD)));
    cv->addWidget(bandeja, 0, Qt::AlignCenter);
    auto *sin = new QLabel(QStringLiteral("No hay movimientos registrados"), vacio);
    sin->setStyleSheet(QStringLiteral("color: #757575;"));
    cv->addWidget(sin, 0, Qt::AlignCenter);
    cv->addStretch();
    cuerpo_->addWidget(vacio);
    auto *scroll = new QScrollArea(cuerpo_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // lista_ holds the cards; filas_ is emptied and refilled on every _mostrar.
    lista_ = new QWidget(scroll);
    filas_ = new QVBoxLayout(lista_);
    filas_->setContentsMargins(16, 12, 16, 12);
    filas_->setSpacing(8);
    scroll->setWidget(lista_);
    cuerpo_->addWidget(scroll);
    col->addWidget(cuerpo_, 1);

    auto *regla = new QFrame(this);
    regla->setFrameShape(QFrame::HLine);
    regla->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    col->addWidget(regla);
    auto *pie = new QHBoxLayout;
    pie->setContentsMargins(16, 10, 16, 0);
    pie->addStretch();
    cerrarPie_ = botonDialogo(this, QStringLiteral("Cerrar"));
    connect(cerrarPie_, &QPushButton::clicked, this, &DialogoMovimientosSorteo::reject);
    pie->addWidget(cerrarPie_);
    col->addLayout(pie);
    // At this point the totals come from the still-empty list; the first real load starts in
    // showEvent.
    _mostrar();
}

void DialogoMovimientosSorteo::reject() {
    // escritura_ is created only by the first deletion, so it may not exist yet.
    if (!eliminando_ && !(escritura_ && escritura_->enCurso()))
        QDialog::reject();
}

void DialogoMovimientosSorteo::recargarCon(Escritura::Recarga recarga) {
    // The reload is kept for the Escritura that the first deletion creates, and handed on at once
    // if that Escritura already exists.
    recarga_ = std::move(recarga);
    if (escritura_)
        escritura_->recargar(recarga_);
}

void DialogoMovimientosSorteo::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    // Loads only on the first show; showing the dialog again does not reload it.
    if (!cargado_) {
        cargado_ = true;
        cargarMovimientos();
    }
}

QCoro::Task<> DialogoMovimientosSorteo::cargarMovimientos() {
    QPointer<DialogoMovimientosSorteo> self(this);
    // Each load takes a new number, and a reply that arrives after a newer load has started is
    // dropped. For example, if load 1 is still waiting when load 2 begins, carga_ becomes 2 and
    // load 1 returns with n = 1, so it stops.
    const quint64 n = ++carga_;
    cargando_ = true;
    _mostrar();
    const Json r = co_await listar();
    if (!self || n != carga_)
        co_return;
    QString falla;
    try {
        // When leer gives no list, the previous rows stay, empty before the first load, and the
        // error text is kept for the message.
        if (const auto l = leer(r))
            movimientos_ = *l;
        else
            falla = textoError(r).isEmpty() ? QStringLiteral("Error desconocido") : textoError(r);
    } catch (const std::exception &e) {
        // A reply that cannot be read is reported with the text of the exception after "Error: ".
        falla = QStringLiteral("Error: ") + servidor::textoDe(e);
    }
    // A refusal is said too: an empty list would read as "no movements".
    if (!falla.isEmpty() && isVisible())
        mostrarError(this, falla);
    // cargando_ is cleared only by the load that is still current; a dropped reply leaves it for
    // the newer load.
    cargando_ = false;
    _mostrar();
}

void DialogoMovimientosSorteo::_mostrar() {
    const TotalesMovimientos t = totalesMovimientos(movimientos_);
    auto grande = [](QLabel *l, const QString &texto, const QColor &tono) {
        l->setText(texto);
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 15pt;").arg(colorCss(tono)));
    };
    grande(depositos_, lempiras_(t.depositos), verde);
    grande(retiros_, lempiras_(t.retiros), rojo);
    // The net total is blue when its cents are zero or more and orange when they are below zero.
    grande(neto_, lempiras_(t.neto), montos::aCentavos(t.neto) >= 0 ? azul : naranja);

    // This removes every card and the trailing stretch. deleteLater lets each card go once control
    // returns to the event loop.
    while (QLayoutItem *item = filas_->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (cargando_) {
        cuerpo_->setCurrentIndex(0);
        return;
    }
    if (movimientos_.isEmpty()) {
        cuerpo_->setCurrentIndex(1);
        return;
    }
    // The index is passed, not the row, because each card's delete button refers to the row by its
    // position.
    for (int i = 0; i < movimientos_.size(); ++i)
        filas_->addWidget(_tarjeta(i));
    // The stretch keeps the cards packed at the top when there are only a few.
    filas_->addStretch();
    cuerpo_->setCurrentIndex(2);
}

QWidget *DialogoMovimientosSorteo::_tarjeta(int indice) {
    const MovimientoSorteo &m = movimientos_.at(indice);
    // Any row that is not a deposit is drawn red.
    const QColor tono = m.deposito ? verde : rojo;
    auto *t = new QFrame(lista_);
    t->setObjectName(QStringLiteral("tarjetaMovimiento"));
    t->setStyleSheet(QStringLiteral("#tarjetaMovimiento { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto *fila = new QHBoxLayout(t);
    fila->setContentsMargins(12, 10, 8, 10);
    fila->setSpacing(12);
    auto *insignia = new QLabel(t);
    insignia->setFixedSize(36, 36);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setPixmap(iconos::pixmapDeTrazo(m.deposito ? flechaAbajo : flechaArriba, 20, tono));
    insignia->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;")
                                .arg(m.deposito ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFEBEE")));
    fila->addWidget(insignia);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *tipo = new QLabel(m.tipoTexto, t);
    tipo->setTextFormat(Qt::PlainText);
    tipo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    textos->addWidget(tipo);
    // The description line appears only when there is text to show.
    if (m.descripcion && !m.descripcion->isEmpty()) {
        auto *d = new QLabel(*m.descripcion, t);
        d->setTextFormat(Qt::PlainText);
        d->setWordWrap(true);
        textos->addWidget(d);
    }
    auto *cuando = new QLabel(fechaHoraMovimiento(m.createdAt), t);
    cuando->setTextFormat(Qt::PlainText);
    cuando->setStyleSheet(QStringLiteral("color: #757575; font-size: 8pt;"));
    textos->addWidget(cuando);
    fila->addLayout(textos, 1);
    auto *monto = new QLabel(lempiras_(m.monto), t);
    monto->setTextFormat(Qt::PlainText);
    monto->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colorCss(tono)));
    fila->addWidget(monto);
    auto *borrar = new QToolButton(t);
    borrar->setIcon(signo(papelera, rojo));
    borrar->setAutoRaise(true);
    borrar->setToolTip(QStringLiteral("Eliminar"));
    borrar->setAccessibleName(QStringLiteral("Eliminar"));
    borrar->setCursor(Qt::PointingHandCursor);
    // While a deletion runs, the redraw at the start of eliminarMovimiento rebuilds every card
    // with its delete button disabled.
    borrar->setEnabled(!eliminando_);
    // The position is captured here, and eliminarMovimiento checks it against the current list
    // before using it.
    connect(borrar, &QToolButton::clicked, this, [this, indice] { eliminarMovimiento(indice); });
    fila->addWidget(borrar);
    // The movement's deletion running from a list opened before shows here
    // as a held button. Made after the button, the card deletes it last.
    (new Escritura(t))->clave(claveEliminar(m.id)).bloquear({borrar});
    return t;
}

QString DialogoMovimientosSorteo::claveEliminar(qint64 id) const {
    // The class name keeps coordinated and independent ids apart. For example, id 15 in the
    // coordinated list gives "ajustes-retiro/ahorros::DialogoVerAjustesRetiros/eliminar/15".
    return QStringLiteral("ajustes-retiro/%1/eliminar/%2").arg(QLatin1String(metaObject()->className())).arg(id);
}

QCoro::Task<> DialogoMovimientosSorteo::eliminarMovimiento(int indice) {
    // Also ignores a position that no longer falls inside the list.
    if (eliminando_ || indice < 0 || indice >= movimientos_.size())
        co_return;
    // Copied, because the list can be reloaded or redrawn while the confirmation is open.
    const MovimientoSorteo m = movimientos_.at(indice);
    QPointer<DialogoMovimientosSorteo> self(this);
    auto *c = new ConfirmacionDialog(QStringLiteral("Confirmar eliminación"), pregunta(m), QStringLiteral("Eliminar"),
                                     QStringLiteral("Cancelar"), {}, {}, this);
    c->setObjectName(QStringLiteral("confirmarEliminacionMovimiento"));
    c->botonConfirmar()->setStyleSheet(QStringLiteral(
        "QPushButton { background: #C62828; color: white; border: none; border-radius: 6px; padding: 6px 16px; }"));
    // Waits for the answer to the confirmation without blocking the event loop.
    const int respuesta = co_await mostrarDialogo(c);
    // Checked again after the wait: the dialog may be gone, the answer may be a refusal, or
    // another deletion may have started in the meantime.
    if (!self || respuesta != QDialog::Accepted || eliminando_)
        co_return;
    if (!escritura_) {
        // The list stays, its close buttons waiting, until the deletion ends.
        escritura_ = new Escritura(this);
        escritura_->bloquear({cerrar_, cerrarPie_}).dialogo(this).recargar(recarga_);
    }
    // One key per movement: the list opened again deletes nothing of it
    // while this deletion runs.
    escritura_->clave(claveEliminar(m.id));
    // A deletion of this same row still running from another list ends this attempt without any
    // message.
    if (escritura_->enCurso())
        co_return;
    const qint64 id = m.id;
    // Set before the redraw, so the new cards are built with their delete buttons disabled.
    eliminando_ = true;
    _mostrar();
    // borrar is the subclass's own server call for the row's id.
    const auto enviado = co_await escritura_->enviar(&DialogoMovimientosSorteo::borrar, this, id);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    eliminando_ = false;
    if (!isVisible())
        co_return;
    if (servidor::exito(r)) {
        mostrarExito(this, QStringLiteral("Eliminado exitosamente"), 4000);
        // After a deletion the list closes Accepted instead of reloading itself.
        accept();
        co_return;
    }
    const QString error = textoError(r);
    // For example, an error "No encontrado" gives "Error: Exception: No encontrado", and an empty
    // error gives "Error: Exception".
    const QString texto = QStringLiteral("Error: Exception") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    if (servidor::desenlaceIncierto(r)) {
        // It may be gone: the draw's cash is read again before the user can
        // check and repeat it.
        mostrarError(this, texto + QStringLiteral(" ") + servidor::avisoDesenlaceIncierto());
        // The reload was stored in recarga_, so its presence decides how the list closes.
        cerrarTrasIncierto(this, escritura_, static_cast<bool>(recarga_));
        co_return;
    }
    mostrarError(this, texto);
    // The redraw brings the delete buttons back, because eliminando_ is now false.
    _mostrar();
}

namespace {

// Maps the records of either vendor kind onto the common row. T must offer id, tipoTexto(),
// esAjuste(), esRetiro(), monto, descripcion and createdAt. When leerMovimientos gives no records,
// the result is empty too.
template<typename T>
std::optional<QList<MovimientoSorteo>> comoMovimientos(const Json &respuesta) {
    const auto registros = leerMovimientos<T>(respuesta);
    if (!registros)
        return std::nullopt;
    QList<MovimientoSorteo> out;
    for (const T &r : *registros)
        out.append({r.id, r.tipoTexto(), r.esAjuste(), r.esRetiro(), r.monto, r.descripcion, r.createdAt});
    return out;
}

}  // namespace

DialogoVerAjustesRetiros::DialogoVerAjustesRetiros(qint64 coordinadorId, qint64 sorteoId, QString fecha,
                                                   const QString &hora, const QString &nombreSorteo, QWidget *parent)
    : DialogoMovimientosSorteo(hora, nombreSorteo, &formatCurrency, parent), coordinadorId_(coordinadorId),
      sorteoId_(sorteoId), fecha_(std::move(fecha)) {}

QCoro::Task<Json> DialogoVerAjustesRetiros::listar() {
    co_return co_await DataSource::listarAjustesRetirosPorSorteo(coordinadorId_, sorteoId_, fecha_);
}

std::optional<QList<MovimientoSorteo>> DialogoVerAjustesRetiros::leer(const Json &respuesta) const {
    return comoMovimientos<AjusteRetiro>(respuesta);
}

QCoro::Task<Json> DialogoVerAjustesRetiros::borrar(qint64 id) { co_return co_await DataSource::eliminarAjusteRetiro(id); }

QString DialogoVerAjustesRetiros::pregunta(const MovimientoSorteo &m) const {
    // For example, a "Retiro" of 150 asks "¿Eliminar este retiro de Lps 150.00?".
    return QStringLiteral("¿Eliminar este %1 de Lps %2?").arg(m.tipoTexto.toLower(), QString::number(m.monto, 'f', 2));
}

DialogoVerAjustesRetirosIndependiente::DialogoVerAjustesRetirosIndependiente(qint64 vendedorId, qint64 sorteoId,
                                                                             QString fecha, const QString &sorteoHora,
                                                                             const QString &sorteoNombre,
                                                                             QWidget *parent)
    : DialogoMovimientosSorteo(sorteoHora, sorteoNombre, &formatearMonto, parent), vendedorId_(vendedorId),
      sorteoId_(sorteoId), fecha_(std::move(fecha)) {}

QCoro::Task<Json> DialogoVerAjustesRetirosIndependiente::listar() {
    co_return co_await DataSource::listarAjustesRetirosIndependientePorSorteo(vendedorId_, sorteoId_, fecha_);
}

std::optional<QList<MovimientoSorteo>> DialogoVerAjustesRetirosIndependiente::leer(const Json &respuesta) const {
    return comoMovimientos<AjusteRetiroIndependiente>(respuesta);
}

QCoro::Task<Json> DialogoVerAjustesRetirosIndependiente::borrar(qint64 id) {
    co_return co_await DataSource::eliminarAjusteRetiroIndependiente(id);
}

QString DialogoVerAjustesRetirosIndependiente::pregunta(const MovimientoSorteo &m) const {
    // Unlike the coordinated list, the amount in the question is written with formatearNumero.
    return QStringLiteral("¿Eliminar este %1 de L. %2?").arg(m.tipoTexto.toLower(), formatearNumero(m.monto));
}

}  // namespace ahorros
