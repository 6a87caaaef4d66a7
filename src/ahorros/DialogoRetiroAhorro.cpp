/*
 * Collects an amount and a reason for an early withdrawal from a vendor's savings and checks them
 * against the balance the dialog was opened with. It then sends retirarAhorroVendedor through an
 * Escritura, which holds the dialog's controls and is keyed by the vendor's id. On success the
 * dialog accepts and shows the confirmation over its parent. On an uncertain outcome it also
 * accepts, and the error gains the warning text. Any other refusal shows the server's error and
 * leaves the dialog open for another try. reject refuses to close while procesando_ is set or the
 * write is running.
 */
#include "ahorros/DialogoRetiroAhorro.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "ahorros/DataSourceAhorros.h"
#include "ahorros/PiezasAhorro.h"
#include "registros/Montos.h"
#include "shell/Navegador.h"
#include "servidor/Desenlace.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/Iconos.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <cmath>

using servidor::Json;

namespace {

// A sign at the start of a box or a field.
QLabel *signoAlInicio(const QString &icono, const QColor &color, QWidget *padre) {
    // Builds a 20-pixel sign in the given colour; the caller places it in a row aligned to the
    // top.
    auto *l = new QLabel(padre);
    l->setPixmap(iconos::pixmap(icono, 20, color));
    return l;
}

}  // namespace

QString DialogoRetiroAhorro::lempiras(double monto) {
    // The English locale fixes the separators, comma for thousands and point for decimals,
    // whatever the system's locale is.
    return QStringLiteral("L. ") + QLocale(QLocale::English).toString(monto, 'f', 2);
}

DialogoRetiroAhorro::DialogoRetiroAhorro(qint64 idusuario, const QString &vendedor, double saldoDisponible,
                                         qint64 registradoPor, QWidget *parent)
    : QDialog(parent), idusuario_(idusuario), saldo_(saldoDisponible), registradoPor_(registradoPor) {
    setObjectName(QStringLiteral("dialogoRetiroAhorro"));
    setMaximumWidth(500);
    const ArmazonDialogo a = armarDialogo(this, QStringLiteral("Retiro de Ahorro"),
                                          afiliados::pixmap(QStringLiteral("alcancia"), 26, QColor(0xF5, 0x7C, 0x00)));
    QToolButton *cerrar = ahorros::cerrarEnCabecera(this);
    auto *nombre = new QLabel(vendedor, this);
    // Plain text, so a vendor name with markup characters is shown as typed.
    nombre->setTextFormat(Qt::PlainText);
    nombre->setStyleSheet(QStringLiteral("color: #757575;"));
    a.cuerpo->addWidget(nombre);

    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaSaldo"));
    caja->setStyleSheet(QStringLiteral("#cajaSaldo { background: #FFF3E0; border: 1px solid #FFB74D; border-radius: 8px; }"));
    auto *filaSaldo = new QHBoxLayout(caja);
    filaSaldo->setContentsMargins(12, 10, 12, 10);
    filaSaldo->setSpacing(10);
    filaSaldo->addWidget(signoAlInicio(QStringLiteral("info"), QColor(0xE6, 0x51, 0x00), caja), 0, Qt::AlignTop);
    auto *saldo = new QLabel(QStringLiteral("Saldo disponible:\n") + lempiras(saldo_), caja);
    saldo->setTextFormat(Qt::PlainText);
    saldo->setObjectName(QStringLiteral("saldo"));
    saldo->setStyleSheet(QStringLiteral("color: #E65100; font-weight: bold; font-size: 14pt;"));
    filaSaldo->addWidget(saldo, 1);
    a.cuerpo->addWidget(caja);

    auto *lm = new QLabel(QStringLiteral("Monto a Retirar *"), this);
    a.cuerpo->addWidget(lm);
    auto *fila = new QHBoxLayout;
    fila->addWidget(ahorros::prefijoMonto(QStringLiteral("$ "), this));
    monto_ = new QLineEdit(this);
    monto_->setAccessibleName(QStringLiteral("Monto a Retirar *"));
    // Only a hint to on-screen keyboards; nothing is filtered while typing. Every check happens in
    // _registrarRetiro.
    monto_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    monto_->addAction(iconos::icono(QStringLiteral("dinero")), QLineEdit::LeadingPosition);
    lm->setBuddy(monto_);
    fila->addWidget(monto_, 1);
    auto *todo = new QToolButton(this);
    todo->setToolTip(QStringLiteral("Retirar todo"));
    todo->setAccessibleName(QStringLiteral("Retirar todo"));
    todo->setText(QStringLiteral("Todo"));
    // Writes the whole balance with two decimals. For example, a balance of 1234.5 becomes
    // "1234.50", which passes the decimals check and does not exceed the balance in cents.
    connect(todo, &QToolButton::clicked, this, [this] { monto_->setText(QString::number(saldo_, 'f', 2)); });
    fila->addWidget(todo);
    a.cuerpo->addLayout(fila);

    auto *lr = new QLabel(QStringLiteral("Motivo del Retiro *"), this);
    a.cuerpo->addWidget(lr);
    motivo_ = new QPlainTextEdit(this);
    motivo_->setAccessibleName(QStringLiteral("Motivo del Retiro *"));
    motivo_->setPlaceholderText(QStringLiteral("Explica la razón del retiro anticipado"));
    // Room for three lines of text plus 16 pixels of frame and margin.
    motivo_->setFixedHeight(motivo_->fontMetrics().lineSpacing() * 3 + 16);
    lr->setBuddy(motivo_);
    auto *filaMotivo = new QHBoxLayout;
    filaMotivo->addWidget(signoAlInicio(QStringLiteral("reporte"), QColor(0x61, 0x61, 0x61), this), 0, Qt::AlignTop);
    filaMotivo->addWidget(motivo_, 1);
    a.cuerpo->addLayout(filaMotivo);

    cancelar_ = botonDialogo(this, QStringLiteral("Cancelar"));
    retirar_ = botonDialogo(this, QStringLiteral("Retirar"), "#F57C00", iconos::icono(QStringLiteral("check"), Qt::white));
    connect(cancelar_, &QPushButton::clicked, this, &DialogoRetiroAhorro::reject);
    connect(retirar_, &QPushButton::clicked, this, [this] { _registrarRetiro(); });
    a.botones->addWidget(cancelar_, 1);
    a.botones->addWidget(retirar_, 1);
    // One withdrawal of this vendor's savings at a time, in this dialog or
    // one opened again for him.
    retiro_ = new Escritura(this);
    // The key carries the vendor's id, so a second dialog for the same vendor finds the write
    // already running and holds its own controls.
    retiro_->bloquear({retirar_, cancelar_, cerrar, todo, monto_, motivo_})
        .dialogo(this)
        .clave(QStringLiteral("ahorros/retiro-independiente/%1").arg(idusuario));
    ahorros::anilloOcupado(retirar_, retiro_);
    // The field's own decorations are not buttons a person needs to name.
    for (QToolButton *b : monto_->findChildren<QToolButton *>())
        b->setAccessibleName(QStringLiteral("Monto"));
}

void DialogoRetiroAhorro::reject() {
    // Both flags are checked: procesando_ covers the time before the Escritura takes the request,
    // and enCurso covers a write still running.
    if (!procesando_ && !retiro_->enCurso())
        QDialog::reject();
}

// Shown over the parent when there is one, so the message is still visible after this dialog has
// closed.
void DialogoRetiroAhorro::_mensaje(const QString &texto) { ::mostrarInfo(parentWidget() ? parentWidget() : this, texto); }

void DialogoRetiroAhorro::_fijarProcesando(bool si) { procesando_ = si; }

QCoro::Task<> DialogoRetiroAhorro::_registrarRetiro() {
    // A second press while one withdrawal is being prepared is ignored.
    if (procesando_)
        co_return;
    const QString texto = monto_->text().trimmed();
    bool ok = false;
    const double monto = texto.toDouble(&ok);
    // More than two decimals cannot be lempiras and cents.
    static const QRegularExpression masDeDos(QStringLiteral("\\.\\d{3,}$"));
    // !(monto > 0) rejects zero and negative amounts. For example, "10.505" is refused by the
    // decimals check, while "10.50" passes.
    if (!ok || !std::isfinite(monto) || !(monto > 0) || masDeDos.match(texto).hasMatch()) {
        _mensaje(QStringLiteral("Ingrese un monto válido"));
        co_return;
    }
    // Both sides are compared in cents from montos::aCentavos, not as doubles. For example, with a
    // balance of 500, typing 500.00 passes and 500.01 is refused.
    if (montos::aCentavos(monto) > montos::aCentavos(saldo_)) {
        _mensaje(QStringLiteral("Saldo insuficiente. Disponible: ") + lempiras(saldo_));
        co_return;
    }
    // A reason made only of spaces or line breaks counts as empty.
    const QString motivo = motivo_->toPlainText().trimmed();
    if (motivo.isEmpty()) {
        _mensaje(QStringLiteral("Debe especificar el motivo del retiro"));
        co_return;
    }
    // The ids are copied into locals before the coroutine suspends at the await.
    const qint64 vendedor = idusuario_;
    const qint64 registradoPor = registradoPor_;
    _fijarProcesando(true);
    QPointer<DialogoRetiroAhorro> self(this);
    // A QPointer, so the success message is skipped if the parent is destroyed while the request
    // is away.
    QPointer<QWidget> padre(parentWidget());
    const auto enviado = co_await retiro_->enviar(&DataSource::retirarAhorroVendedor, vendedor, monto, motivo, registradoPor);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    // Cleared before accept, so reject and the guard at the top no longer see the dialog as busy.
    _fijarProcesando(false);
    if (servidor::exito(r)) {
        // The dialog closes first, and the success message then appears on the parent.
        accept();
        if (padre)
            ::mostrarExito(padre, QStringLiteral("Retiro registrado: ") + lempiras(monto));
        co_return;
    }
    // When the reply carries no "error" text, the fallback text is shown instead.
    QString error = afiliados::textoRespuesta(r, "error", QStringLiteral("Error al registrar retiro"));
    if (servidor::desenlaceIncierto(r)) {
        // The withdrawal may be stored: the dialog leaves, the report shows
        // the balance as it is now, and the user checks before repeating.
        error += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        accept();
    }
    // For an uncertain outcome the dialog has already accepted; the message still reaches the user
    // over the parent.
    _mensaje(error);
}
