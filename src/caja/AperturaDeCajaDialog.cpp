/*
 * Builds a fixed-width dialog with a read-only field showing today's date, an amount field and a
 * Guardar button. Every user edit of the amount goes through filtrar, which is compared against
 * the last accepted text. The whole amount is selected when the dialog opens, when the field gets
 * focus and when it is clicked. Guardar opens a confirmation holding a lambda that passes the
 * amount to the callback. This dialog accepts only when the confirmation's answer is true.
 */
#include "caja/AperturaDeCajaDialog.h"

#include "caja/PiezasCaja.h"
#include "platform/Reloj.h"
#include "registros/Montos.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Iconos.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

AperturaDeCajaDialog::Edicion AperturaDeCajaDialog::filtrar(const QString &previo, const QString &nuevo) {
    QString t;
    // Keeps only digits and points, in their order; for example, "1a2.5" becomes "12.5".
    for (const QChar c : nuevo)
        if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            t.append(c);
    // A second point refuses the whole edit and returns the previous text. For example, previo
    // "12.5" with nuevo "12.5." gives back "12.5".
    if (t.count(QLatin1Char('.')) > 1)
        return {previo, false};
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // More than two decimals are cut, and alFinal asks for the caret at the end. For "3.456",
    // punto is 1 and 5-1-1 = 3 > 2, so left(4) gives "3.45".
    if (punto >= 0 && t.size() - punto - 1 > 2)
        return {t.left(punto + 3), true};
    // Otherwise the filtered text stands and the caller keeps the caret near where it was.
    return {t, false};
}

AperturaDeCajaDialog::AperturaDeCajaDialog(std::function<void(double)> callback, QWidget *parent)
    : QDialog(parent), callback_(std::move(callback)) {
    setObjectName(QStringLiteral("aperturaDeCajaDialog"));
    setWindowTitle(QStringLiteral("Apertura de caja"));
    setFixedWidth(400);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(10);

    auto *filaTitulo = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Apertura de caja"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    cerrar_ = new QToolButton(this);
    cerrar_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::cerrar), 20, QColor(0x42, 0x42, 0x42))));
    cerrar_->setAccessibleName(QStringLiteral("Cerrar"));
    cerrar_->setToolTip(QStringLiteral("Cerrar"));
    cerrar_->setAutoRaise(true);
    filaTitulo->addWidget(titulo, 1);
    filaTitulo->addWidget(cerrar_);
    col->addLayout(filaTitulo);

    // Today's date comes from reloj, is formatted as yyyy-MM-dd, and cannot be edited.
    fecha_ = new QLineEdit(reloj::hoy().toString(QStringLiteral("yyyy-MM-dd")), this);
    fecha_->setReadOnly(true);
    fecha_->setStyleSheet(QStringLiteral("QLineEdit { background: #EEEEEE; color: #424242; border: 1px solid #D6D6D6;"
                                         " border-radius: 6px; padding: 6px 8px; }"));
    col->addWidget(piezasCaja::campo(this, QStringLiteral("Fecha actual"), fecha_));

    monto_ = new QLineEdit(QStringLiteral("0.00"), this);
    monto_->setAlignment(Qt::AlignCenter);
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    monto_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16pt; padding: 6px; }"));
    // This filter is what selects the whole amount on click and on focus.
    monto_->installEventFilter(this);
    col->addWidget(piezasCaja::campo(this, QStringLiteral("Monto"), monto_));
    // previo_ starts as "0.00", so even the first refused edit has a text to fall back to.
    previo_ = monto_->text();
    // textEdited fires only for user edits, not for setText, so replacing the text inside this
    // handler does not call it again.
    connect(monto_, &QLineEdit::textEdited, this, [this](const QString &nuevo) {
        const Edicion e = filtrar(previo_, nuevo);
        // The text is replaced only when the filter changed it. After a cut the caret goes to the
        // end; otherwise it keeps its old position, clamped to the new length.
        if (e.texto != nuevo) {
            const int cursor = monto_->cursorPosition();
            monto_->setText(e.texto);
            monto_->setCursorPosition(e.alFinal ? int(e.texto.size()) : qMin(cursor, int(e.texto.size())));
        }
        // Recording the accepted text makes a later refused edit return to this text and not to an
        // older one.
        previo_ = e.texto;
    });

    guardar_ = new QPushButton(QStringLiteral("Guardar"), this);
    guardar_->setAccessibleName(QStringLiteral("Guardar"));
    guardar_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::guardar), 20, Qt::white)));
    guardar_->setMinimumHeight(42);
    guardar_->setStyleSheet(QStringLiteral("QPushButton { background: #D32F2F; color: white; border: none;"
                                           " border-radius: 8px; font-weight: bold; font-size: 11pt; }"
                                           "QPushButton:focus { border: 2px solid rgba(0,0,0,0.35); }"));
    col->addSpacing(6);
    col->addWidget(guardar_);

    connect(cerrar_, &QToolButton::clicked, this, &QDialog::reject);
    connect(guardar_, &QPushButton::clicked, this, [this] { _guardar(); });
    monto_->setFocus();
    // The selection waits for the next event-loop pass, after focus handling that could move the
    // caret. The QPointer skips it if the field is gone by then.
    QTimer::singleShot(0, monto_, [m = QPointer<QLineEdit>(monto_)] {
        if (m)
            m->selectAll();
    });
}

// The event is passed on unchanged, so the field still handles its own click and focus after the
// deferred selection is queued.
bool AperturaDeCajaDialog::eventFilter(QObject *objeto, QEvent *evento) {
    // A tap on the amount selects all of it, so a new amount replaces the old.
    if (objeto == monto_ && (evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::FocusIn))
        QTimer::singleShot(0, monto_, [m = QPointer<QLineEdit>(monto_)] {
            if (m)
                m->selectAll();
        });
    return QDialog::eventFilter(objeto, evento);
}

QCoro::Task<> AperturaDeCajaDialog::_guardar() {
    QPointer<AperturaDeCajaDialog> self(this);
    // The lambda reads the field when it runs; text that does not read as an amount passes 0 to
    // the callback.
    auto *confirmacion = new ConfirmacionDialog(
        QStringLiteral("Confirmar transacción"), QStringLiteral("¿Estan correctos los datos?"), QStringLiteral("Afirmativo"),
        QStringLiteral("Negativo"),
        [this] {
            if (callback_)
                callback_(montos::leerMonto(monto_->text()).value_or(0));
        },
        {}, this);
    confirmacion->setObjectName(QStringLiteral("confirmacionApertura"));
    QPointer<ConfirmacionDialog> guardia(confirmacion);
    co_await mostrarDialogo(confirmacion);
    // Either dialog may have been destroyed during the await, so both are checked before use.
    if (!self || !guardia)
        co_return;
    // Only a true answer accepts. A false or missing answer leaves this dialog open so the amount
    // can be corrected.
    if (guardia->respuesta() == std::optional<bool>(true))
        accept();
}
