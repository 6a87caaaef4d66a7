/*
 * Builds the sale screen's modal dialogs on one base. DialogoVenta lays out a title row, a body
 * column and a right-aligned button row. Its agregar* methods append texts, tinted boxes and
 * buttons, and each button ends the dialog with a fixed result. The free functions assemble the
 * cart, checkout, refusal, duplication and cancellation questions from those pieces and return
 * them unshown, for the caller to open and read the result. DialogoNumeroBoleto adds a
 * ticket-number field: every submission, by button, Enter or a RelojVenta timer, is checked
 * against abierto_ and buscando_ before the trimmed text is stored. BarreraProgreso holds at most
 * one spinner dialog that the seller cannot dismiss.
 */
#include "ventas/DialogosVenta.h"

#include "registros/LectorJson.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/Accesibles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using venta::montoL;
using venta::textoCampo;

// Everything built here is parented to the dialog, so deleting it frees its labels, layouts and
// buttons. The body and button row are kept as members so the agregar* methods and subclasses can
// append to them later.
DialogoVenta::DialogoVenta(QWidget *padre, const QString &nombre, const QString &icono, const QString &colorIcono,
                           const QString &titulo)
    : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setMinimumWidth(380);
    setStyleSheet(QStringLiteral("QDialog { background: white; } QLabel { font-size: 14px; color: #212121; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(14);
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    auto *signo = new QLabel(this);
    signo->setPixmap(iconos::pixmap(icono, 28, QColor(colorIcono)));
    auto *t = new QLabel(titulo, this);
    t->setTextFormat(Qt::PlainText);
    t->setObjectName(QStringLiteral("tituloDialogo"));
    t->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    t->setWordWrap(true);
    filaTitulo->addWidget(signo);
    filaTitulo->addWidget(t, 1);
    col->addLayout(filaTitulo);
    // The body sits between the title row and the buttons, and each agregar* call appends to its
    // end, so texts and boxes appear in the order they are added.
    cuerpo_ = new QVBoxLayout;
    cuerpo_->setSpacing(8);
    col->addLayout(cuerpo_);
    filaBotones_ = new QWidget(this);
    auto *botones = new QHBoxLayout(filaBotones_);
    botones->setContentsMargins(0, 6, 0, 0);
    // The stretch goes in first, so each button added later is pushed to the right, in the order
    // of adding.
    botones->addStretch();
    col->addWidget(filaBotones_);
}

// Plain text, so markup characters in the text are shown literally. The label is returned so
// callers can name it or keep it to hide it later. An empty estilo keeps the dialog-wide QLabel
// style.
QLabel *DialogoVenta::agregarTexto(const QString &texto, const QString &estilo) {
    auto *l = new QLabel(texto, this);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    cuerpo_->addWidget(l);
    return l;
}

QVBoxLayout *DialogoVenta::agregarCaja(const QString &fondo, const QString &icono, const QString &colorIcono,
                                       const QString &encabezado, const QString &texto, const QString &estiloTexto) {
    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaDialogo"));
    // The style uses the frame's object name as an ID selector, so the background and border apply
    // to the box only and not to the labels inside it.
    caja->setStyleSheet(QStringLiteral("#cajaDialogo { background: %1; border: 1px solid %2; border-radius: 8px; }")
                            .arg(fondo, colorIcono));
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(12, 10, 12, 10);
    auto *fila = new QHBoxLayout;
    auto *signo = new QLabel(caja);
    signo->setPixmap(iconos::pixmap(icono, 20, QColor(colorIcono)));
    fila->addWidget(signo, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    if (!encabezado.isEmpty()) {
        auto *e = new QLabel(encabezado, caja);
        e->setTextFormat(Qt::PlainText);
        e->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(colorIcono));
        textos->addWidget(e);
    }
    auto *l = new QLabel(texto, caja);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!estiloTexto.isEmpty())
        l->setStyleSheet(estiloTexto);
    textos->addWidget(l);
    fila->addLayout(textos, 1);
    col->addLayout(fila);
    cuerpo_->addWidget(caja);
    // Returns the box's own column, not the body, so a caller can add rows inside the box under
    // its text, as the duplication dialog does with the draw labels.
    return col;
}

QPushButton *DialogoVenta::agregarBoton(const QString &texto, int resultado, const QString &fondo) {
    auto *b = new QPushButton(texto, filaBotones_);
    b->setAccessibleName(texto);
    // With auto-default off no button becomes the dialog's default, so Enter in a field presses
    // nothing; DialogoNumeroBoleto wires Enter itself.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    if (fondo.isEmpty())
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 14px; border: none; color: #424242; font-size: 14px; }"
                                        "QPushButton:hover { background: #EEEEEE; border-radius: 6px; }"));
    else
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 6px 16px;"
                                        " font-size: 14px; font-weight: bold; }"
                                        "QPushButton:disabled { background: #BDBDBD; }")
                             .arg(fondo));
    filaBotones_->layout()->addWidget(b);
    // The click calls the virtual done(), so an override such as DialogoNumeroBoleto::done runs. A
    // result of 0 equals QDialog::Rejected, the code Escape also produces.
    connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    return b;
}

DialogoVenta *dialogoVaciarCarrito(QWidget *padre, int lineas, double total) {
    auto *d = new DialogoVenta(padre, QStringLiteral("dialogoVaciarCarrito"), QStringLiteral("barrer"),
                               QStringLiteral("#F57C00"), QStringLiteral("Vaciar Carrito"));
    d->agregarTexto(QStringLiteral("¿Está seguro que desea eliminar todos los %1 números del carrito?").arg(lineas));
    d->agregarTexto(QStringLiteral("Total a eliminar: ") + montoL(total), QStringLiteral("font-weight: bold;"));
    d->agregarBoton(QStringLiteral("Cancelar"), 0);
    d->agregarBoton(QStringLiteral("Sí, Vaciar"), 1, QStringLiteral("#D32F2F"));
    return d;
}

DialogoVenta *dialogoCheckout(QWidget *padre, int lineas, double total) {
    auto *d = new DialogoVenta(padre, QStringLiteral("dialogoCheckout"), QStringLiteral("tarjeta"),
                               QStringLiteral("#2E7D32"), QStringLiteral("Proceder al Pago"));
    d->agregarTexto(QStringLiteral("Items en carrito: %1").arg(lineas));
    d->agregarTexto(QStringLiteral("Total a pagar: ") + montoL(total),
                    QStringLiteral("font-size: 18px; font-weight: bold; color: #2E7D32;"));
    d->agregarTexto(QStringLiteral("¿Confirmas tu compra?"));
    d->agregarBoton(QStringLiteral("Cancelar"), 0);
    d->agregarBoton(QStringLiteral("Confirmar Pago"), 1, QStringLiteral("#2E7D32"));
    return d;
}

DialogoVenta *dialogoRechazo(QWidget *padre, const venta::Rechazo &r) {
    auto *d = new DialogoVenta(padre, QStringLiteral("dialogoRechazo"), r.icono, r.color, r.titulo);
    d->agregarTexto(r.mensaje)->setObjectName(QStringLiteral("mensajeRechazo"));
    d->agregarBoton(QStringLiteral("Entendido"), 0, r.color);
    return d;
}

DialogoVenta *dialogoConfirmarDuplicacion(QWidget *padre, const servidor::Json &boleto, int numeros,
                                          const QStringList &etiquetas, int lineasCarrito) {
    auto *d = new DialogoVenta(padre, QStringLiteral("dialogoConfirmarDuplicacion"), QStringLiteral("aviso"),
                               QStringLiteral("#F57C00"), QStringLiteral("Confirmar Duplicación"));
    const double total = lector::decimalDeTexto(boleto, "total_pagado", QStringLiteral("0"));
    d->agregarTexto(QStringLiteral("Boleto a duplicar: ") + textoCampo(boleto, "numero_boleto"));
    d->agregarTexto(QStringLiteral("Fecha original: ") + textoCampo(boleto, "fecha"));
    d->agregarTexto(QStringLiteral("Total original: ") + montoL(total));
    d->agregarTexto(QStringLiteral("Números: %1").arg(numeros));
    QVBoxLayout *caja = d->agregarCaja(QStringLiteral("#E3F2FD"), QStringLiteral("info"), QStringLiteral("#1976D2"),
                                       QStringLiteral("IMPORTANTE"),
                                       QStringLiteral("Los números se agregarán para los sorteos actualmente seleccionados:"));
    // These labels are created without a parent; adding their row to the box's layout makes the
    // box their parent.
    for (const QString &e : etiquetas) {
        auto *fila = new QHBoxLayout;
        auto *marca = new QLabel;
        marca->setPixmap(iconos::pixmap(QStringLiteral("check"), 16, QColor(0x2E, 0x7D, 0x32)));
        fila->addSpacing(28);
        fila->addWidget(marca);
        auto *l = new QLabel(e);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        fila->addWidget(l, 1);
        caja->addLayout(fila);
    }
    // The warning that the cart will be emptied appears only when the cart already has lines.
    if (lineasCarrito > 0)
        d->agregarCaja(QStringLiteral("#FFF3E0"), QStringLiteral("aviso"), QStringLiteral("#F57C00"),
                       QStringLiteral("ADVERTENCIA"),
                       QStringLiteral("Su carrito actual tiene %1 números. Al duplicar este boleto, se eliminará todo el "
                                      "contenido actual del carrito.")
                           .arg(lineasCarrito));
    d->agregarTexto(QStringLiteral("¿Desea continuar?"), QStringLiteral("font-weight: bold;"));
    d->agregarBoton(QStringLiteral("Cancelar"), 0);
    d->agregarBoton(QStringLiteral("Confirmar Duplicación"), 1, QStringLiteral("#1976D2"));
    return d;
}

DialogoVenta *dialogoConfirmarAnulacion(QWidget *padre, const QString &texto) {
    auto *d = new DialogoVenta(padre, QStringLiteral("dialogoConfirmarAnulacion"), QStringLiteral("aviso"),
                               QStringLiteral("#D32F2F"), QStringLiteral("Confirmar Anulación"));
    d->agregarTexto(QStringLiteral("¿Está seguro que desea anular el boleto?"));
    d->agregarTexto(QStringLiteral("Boleto: ") + texto, QStringLiteral("font-weight: bold;"));
    d->agregarCaja(QStringLiteral("#FFEBEE"), QStringLiteral("aviso"), QStringLiteral("#D32F2F"), {},
                   QStringLiteral("Esta acción NO se puede deshacer."), QStringLiteral("font-weight: bold; color: #C62828;"));
    d->agregarBoton(QStringLiteral("No, Cancelar"), 0);
    d->agregarBoton(QStringLiteral("Sí, Anular Boleto"), 1, QStringLiteral("#D32F2F"));
    return d;
}

// anular picks every difference between the two uses: icon, colours, title, the warning box, the
// prompt, the placeholder and the confirm button.
DialogoNumeroBoleto::DialogoNumeroBoleto(QWidget *padre, bool anular, std::shared_ptr<RelojVenta> reloj)
    : DialogoVenta(padre, QStringLiteral("dialogoNumeroBoleto"), anular ? QStringLiteral("cancelar") : QStringLiteral("copiar"),
                   anular ? QStringLiteral("#D32F2F") : QStringLiteral("#7B1FA2"),
                   anular ? QStringLiteral("Anular Boleto") : QStringLiteral("Repetir Boleto")),
      reloj_(std::move(reloj)) {
    if (anular)
        agregarCaja(QStringLiteral("#FFEBEE"), QStringLiteral("aviso"), QStringLiteral("#D32F2F"), {},
                    QStringLiteral("Esta acción no se puede deshacer. El boleto será marcado como anulado."),
                    QStringLiteral("color: #C62828;"));
    agregarTexto(anular ? QStringLiteral("Introduzca el número de boleto a anular:")
                        : QStringLiteral("Introduzca el número de boleto:"));

    auto *etiqueta = new QLabel(QStringLiteral("Número de Boleto"), this);
    etiqueta->setStyleSheet(QStringLiteral("font-size: 12px; color: #616161;"));
    cuerpo_->addWidget(etiqueta);
    auto *filaCampo = new QHBoxLayout;
    campo_ = new QLineEdit(this);
    campo_->setAccessibleName(QStringLiteral("Número de Boleto"));
    etiqueta->setBuddy(campo_);
    campo_->setPlaceholderText(anular ? QStringLiteral("Ej: 60, 00060 o TKT-20250918-00060")
                                      : QStringLiteral("Ej: 46, 00046 o TKT-20250917-00046"));
    accesibles::iconoAlInicio(campo_, iconos::icono(QStringLiteral("qr"), QColor(0x61, 0x61, 0x61)));
    campo_->setMinimumHeight(40);
    campo_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #9E9E9E; border-radius: 6px; padding: 4px 8px;"
                                         " font-size: 16px; } QLineEdit:focus { border: 2px solid #1976D2; }"));
    // Wide enough for the whole example beside the QR icon, the padding and the border.
    campo_->ensurePolished();
    // ensurePolished first applies the stylesheet's 16 px font, so this measures the placeholder
    // in the font it is drawn in.
    campo_->setMinimumWidth(campo_->fontMetrics().horizontalAdvance(campo_->placeholderText()) + 60);
    filaCampo->addWidget(campo_, 1);
    // The spinner and the searching text stay hidden until an auto-submit sets buscando_;
    // actualizarControles shows both together.
    girando_ = new Progreso(this, anular ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x19, 0x76, 0xD2), 16);
    girando_->setAccessibleName(QStringLiteral("Buscando boleto"));
    girando_->hide();
    filaCampo->addWidget(girando_);
    cuerpo_->addLayout(filaCampo);
    agregarTexto(QStringLiteral("Solo el número final es suficiente"), QStringLiteral("font-size: 12px; color: #757575;"));
    buscandoTexto_ = agregarTexto(QStringLiteral("Buscando boleto..."),
                                  QStringLiteral("font-style: italic; color: %1;")
                                      .arg(anular ? QStringLiteral("#D32F2F") : QStringLiteral("#1976D2")));
    buscandoTexto_->hide();

    cancelar_ = agregarBoton(QStringLiteral("Cancelar"), QDialog::Rejected);
    confirmar_ = anular ? agregarBoton(QStringLiteral("Anular Boleto"), QDialog::Accepted, QStringLiteral("#D32F2F"))
                        : agregarBoton(QStringLiteral("Repetir"), QDialog::Accepted, QStringLiteral("#7B1FA2"));
    // The confirm button submits through enviar(), not through its plain result.
    disconnect(confirmar_, &QPushButton::clicked, this, nullptr);
    // Without the disconnect, the older connection would run first: done(Accepted) clears
    // abierto_, enviar then returns early, and the dialog closes with enviado_ unset.
    connect(confirmar_, &QPushButton::clicked, this, &DialogoNumeroBoleto::enviar);
    connect(campo_, &QLineEdit::textChanged, this, &DialogoNumeroBoleto::alCambiar);
    connect(campo_, &QLineEdit::returnPressed, this, &DialogoNumeroBoleto::enviar);
    campo_->setFocus();
    // Sets the starting state: with the field empty, the confirm button starts disabled.
    actualizarControles();
}

void DialogoNumeroBoleto::alCambiar(const QString &texto) {
    // Resetting the timer on each change restarts the wait, so only resting text fires: typing "4"
    // then "46" drops the first timer and schedules one for "46".
    temporizador_.reset();
    actualizarControles();
    const QString t = texto.trimmed();
    if (t.isEmpty() || buscando_)
        return;
    // No delay from esperaAutoEnvio leaves only the button and Enter to submit this text.
    if (const auto espera = venta::esperaAutoEnvio(t)) {
        temporizador_ = reloj_->programar(*espera, [this, t] {
            // Checked again when the timer fires: a closed dialog, a submission under way, or text
            // that no longer equals the captured t each cancel it.
            if (!abierto_ || buscando_ || campo_->text().trimmed() != t)
                return;
            // Unlike enviar, the auto-submit sets buscando_ and refreshes the controls before
            // accepting, which disables the field and buttons and shows the spinner.
            buscando_ = true;
            actualizarControles();
            enviado_ = t;
            accept();
        });
    }
}

// Shared by the confirm button and Enter. Dropping the pending timer before accepting keeps the
// same text from being submitted a second time by the auto-submit.
void DialogoNumeroBoleto::enviar() {
    const QString t = campo_->text().trimmed();
    if (t.isEmpty() || buscando_ || !abierto_)
        return;
    temporizador_.reset();
    enviado_ = t;
    accept();
}

// Recomputes every control from buscando_ and the trimmed text, so it must run after either
// changes; text of only spaces counts as empty.
void DialogoNumeroBoleto::actualizarControles() {
    const bool vacio = campo_->text().trimmed().isEmpty();
    campo_->setEnabled(!buscando_);
    confirmar_->setEnabled(!buscando_ && !vacio);
    cancelar_->setEnabled(!buscando_);
    buscandoTexto_->setVisible(buscando_);
    girando_->setVisible(buscando_);
}

void DialogoNumeroBoleto::done(int r) {
    // Every way of closing cancels a pending auto-submit first.
    abierto_ = false;
    temporizador_.reset();
    QDialog::done(r);
}

void BarreraProgreso::abrir(QWidget *padre) {
    // Closing first keeps at most one barrier per BarreraProgreso.
    cerrar();
    // Not dismissable: Escape and the close button do nothing.
    class Barrera : public QDialog {
    public:
        using QDialog::QDialog;
        void reject() override {}
    };
    auto *d = new Barrera(padre, Qt::FramelessWindowHint | Qt::Dialog);
    d->setObjectName(QStringLiteral("barreraProgreso"));
    // Frameless and translucent, so only the spinner shows over the parent window.
    d->setAttribute(Qt::WA_TranslucentBackground);
    auto *col = new QVBoxLayout(d);
    auto *p = new Progreso(d, QColor(0x2E, 0x7D, 0x32), 40);
    p->setAccessibleName(QStringLiteral("Procesando"));
    col->addWidget(p);
    // Window-modal and opened with open(), which returns at once: padre's window is blocked while
    // the caller carries on.
    d->setWindowModality(Qt::WindowModal);
    d->open();
    // A QPointer, so if the dialog is destroyed elsewhere, for instance with its parent, abierta()
    // turns false and cerrar() does nothing.
    dialogo_ = d;
}

void BarreraProgreso::cerrar() {
    if (dialogo_) {
        QDialog *d = dialogo_;
        // The member is cleared before done(0), so a nested call to cerrar() finds nothing. done()
        // still closes the dialog because only reject() is disabled. deleteLater defers the
        // deletion to the event loop.
        dialogo_ = nullptr;
        d->done(0);
        d->deleteLater();
    }
}
