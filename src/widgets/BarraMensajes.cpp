/*
 * Shows a stack of messages at the foot of the window. Each message is a row widget holding a
 * plain-text label, an optional action button, a close button and a single-shot timer. `filas_`
 * keeps one `Fila` record per row, oldest first, in the same order as the rows in the column
 * layout. `agregar` builds a row or refreshes an existing one, and `quitar` is the only place that
 * removes one. The accessors read the last record, which is the newest, and the bar hides itself
 * whenever no row remains.
 */
#include "widgets/BarraMensajes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// One record per visible row. The record is allocated with new and deleted in `quitar` or the
// destructor. The widgets belong to the bar through Qt parenting. `fondo` keeps the resolved
// colour so `fondo()` can answer it.
struct BarraMensajes::Fila {
    QWidget *widget;
    QLabel *etiqueta;
    QTimer *temporizador;
    Tipo tipo;
    QColor fondo;
};

namespace {
// A process-wide switch read by every bar. Turning it off stops timers from starting; their
// interval is still set.
bool &caducan() {
    static bool c = true;
    return c;
}

// An `ms` of zero or less stops the timer, so the message stays until it is closed. This is how
// `mostrarConAccion`'s 0 keeps its message. The interval is set even when timers do not run, so
// `duracion()` still reports it.
void ponerEnHora(QTimer *t, int ms) {
    if (ms <= 0) {
        t->stop();
        return;
    }
    t->setInterval(ms);
    if (caducan())
        t->start();
}
}  // namespace

void BarraMensajes::fijarCaducidad(bool c) { caducan() = c; }

BarraMensajes::BarraMensajes(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barraMensajes"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(1);
    hide();
}

// Only the records are deleted here. The row widgets are children of the bar and go with it.
BarraMensajes::~BarraMensajes() { qDeleteAll(filas_); }

void BarraMensajes::mostrar(const QString &texto, Tipo tipo, int ms, const QColor &fondoPropio) {
    agregar(texto, tipo, ms, fondoPropio, {}, {});
}

void BarraMensajes::mostrarConAccion(const QString &texto, Tipo tipo, const QString &accion,
                                     std::function<void()> alUsar) {
    agregar(texto, tipo, 0, {}, accion, std::move(alUsar));
}

void BarraMensajes::agregar(const QString &texto, Tipo tipo, int ms, const QColor &fondoPropio, const QString &accion,
                            std::function<void()> alUsar) {
    // The same message again only restarts its time.
    for (Fila *f : std::as_const(filas_)) {
        // A repeat is matched on text and kind only. It moves to the end, so the accessors report
        // it, and its timer restarts with the new `ms`. Its colour and action button stay as first
        // built.
        if (f->etiqueta->text() == texto && f->tipo == tipo) {
            filas_.removeOne(f);
            filas_.append(f);
            columna_->removeWidget(f->widget);
            columna_->addWidget(f->widget);
            ponerEnHora(f->temporizador, ms);
            return;
        }
    }
    // Makes room before adding. With 3 rows showing, the oldest is removed and the new one becomes
    // the third.
    while (filas_.size() >= maximoVisibles)
        quitar(filas_.first()->widget);

    // A valid custom colour wins. Otherwise the kind picks the colour, and `Info` falls through to
    // blue.
    const QString fondo = fondoPropio.isValid() ? fondoPropio.name()
        : QLatin1String(tipo == Error     ? colores::rojo
                        : tipo == Exito   ? colores::verde
                        : tipo == Aviso   ? colores::naranja
                                          : colores::azul);
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("mensaje"));
    w->setAttribute(Qt::WA_StyledBackground);
    // The sheet is set on this row only. It colours the row and makes its label and buttons white.
    w->setStyleSheet(QStringLiteral("#mensaje { background: %1; } #mensaje QLabel, "
                                    "#mensaje QToolButton { color: white; font-size: 11pt; }")
                         .arg(fondo));
    w->setAccessibleName(texto);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(16, 10, 8, 10);
    auto *etiqueta = new QLabel(texto, w);
    // The text is shown literally and is never read as rich text.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiqueta->setObjectName(QStringLiteral("textoMensaje"));
    fila->addWidget(etiqueta, 1);
    if (!accion.isEmpty()) {
        auto *boton = new QToolButton(w);
        boton->setText(accion);
        boton->setAccessibleName(accion);
        boton->setAutoRaise(true);
        boton->setObjectName(QStringLiteral("accionMensaje"));
        boton->setStyleSheet(QStringLiteral("font-weight: bold;"));
        fila->addWidget(boton);
        // The row is removed before the action runs. An action that shows the same text again
        // therefore gets a fresh row instead of refreshing the one being removed.
        connect(boton, &QToolButton::clicked, this, [this, w, alUsar = std::move(alUsar)] {
            quitar(w);
            if (alUsar)
                alUsar();
        });
    }
    auto *cerrar = new QToolButton(w);
    cerrar->setText(QStringLiteral("✕"));
    cerrar->setAccessibleName(QStringLiteral("Cerrar mensaje"));
    cerrar->setAutoRaise(true);
    fila->addWidget(cerrar);
    auto *temporizador = new QTimer(w);
    temporizador->setSingleShot(true);
    connect(temporizador, &QTimer::timeout, this, [this, w] { quitar(w); });
    connect(cerrar, &QToolButton::clicked, this, [this, w] { quitar(w); });

    // The record's colour comes from the resolved name, so a custom shade and a kind's colour are
    // stored alike.
    filas_.append(new Fila{w, etiqueta, temporizador, tipo, QColor(fondo)});
    columna_->addWidget(w);
    // The bar itself may be hidden from an earlier empty state.
    show();
    ponerEnHora(temporizador, ms);
}

// A widget that is no longer listed is ignored. This happens when the timer and the close button
// both ask for the same row.
void BarraMensajes::quitar(QWidget *w) {
    for (int i = 0; i < filas_.size(); ++i) {
        if (filas_[i]->widget == w) {
            delete filas_.takeAt(i);
            columna_->removeWidget(w);
            w->hide();
            // Deletion is deferred because `quitar` usually runs inside a signal emitted by a
            // button of this very row.
            w->deleteLater();
            break;
        }
    }
    if (filas_.isEmpty())
        hide();
}

// Repeats `quitar` on the oldest row until none remain. The last call hides the bar.
void BarraMensajes::ocultar() {
    while (!filas_.isEmpty())
        quitar(filas_.first()->widget);
}

// When no message shows, the accessors answer defaults: an empty text, `Info`, an invalid colour
// and 0.
QString BarraMensajes::texto() const { return filas_.isEmpty() ? QString() : filas_.last()->etiqueta->text(); }

BarraMensajes::Tipo BarraMensajes::tipo() const { return filas_.isEmpty() ? Info : filas_.last()->tipo; }

QColor BarraMensajes::fondo() const { return filas_.isEmpty() ? QColor() : filas_.last()->fondo; }

// This is the last positive `ms` given to the row. An action message never sets one, so its timer
// keeps the default interval of 0.
int BarraMensajes::duracion() const { return filas_.isEmpty() ? 0 : filas_.last()->temporizador->interval(); }

QStringList BarraMensajes::textos() const {
    QStringList t;
    for (const Fila *f : filas_)
        t << f->etiqueta->text();
    return t;
}
