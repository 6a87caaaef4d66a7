/*
 * Builds the three dialogs that act on one delivery row (record a delivery, manage a pending
 * amount, send money for a prize) and the coroutines that send each accepted amount to the server.
 * Each dialog reads its figures from the row's JSON, checks the typed amount when its main button
 * is pressed, and keeps the accepted value in montoAceptado_ before accept(). Any other outcome
 * leaves the dialog open with a four-second message. The write coroutines take the row, the vendor
 * id and the amount, and await the matching DataSource call. Their reply, or a failure to send,
 * goes through finDeEscritura or falla into a FinCambio that carries the message, the tone, the
 * background color and whether the figures are read again.
 */
#include "caja/DialogosEntregas.h"

#include "servidor/AjustesRetiro.h"
#include "caja/DataSourcePendiente.h"
#include "caja/EntregasDatos.h"
#include "caja/PiezasCaja.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "shell/Navegador.h"
#include "widgets/Accesibles.h"
#include "widgets/CampoEtiquetado.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace caja {

using servidor::Json;
using namespace entregas;
using entregas::FinCambio;

namespace {

// Each dialog kind keeps one tint for its heading, title icon and main button: indigo for
// deliveries, orange for pending, teal for the prize deposit. Green, orange and red also mark
// figures by their sign.
const QColor kIndigo(0x39, 0x49, 0xAB);
const QColor kAzul(0x1E, 0x88, 0xE5);
const QColor kNaranja(0xFB, 0x8C, 0x00);
const QColor kVerde(0x43, 0xA0, 0x47);
const QColor kRojo(0xE5, 0x39, 0x35);
const QColor kTeal(0x00, 0x89, 0x7B);

// Vector path strings drawn by iconos::pixmapDeTrazo: the incomplete-delivery warning, the paste
// button, the pending and payment arrows, and the deposit title icon.
const char *const kTrazoAviso = "M12 3l10 18H2z M12 10v5 M12 18h.01";
const char *const kTrazoPegar = "M8 4h8v3H8z M6 5H4v16h16V5h-2";
const char *const kTrazoBajar = "M12 4v16 M6 14l6 6l6-6";
const char *const kTrazoSubir = "M12 20V4 M6 10l6-6l6 6";
const char *const kTrazoDescarga = "M12 4v12 M6 10l6 6l6-6 M4 20h16";

// The draw line of a dialog's heading: name, time and date.
QString lineaSorteo(const Json &fila, const QString &union_) {
    // The separator is placed between the fields, so " · " gives "name · time · date".
    // DialogoDepositoPremio passes " - " instead.
    return textoDe(fila, "sorteo_nombre") + union_ + textoDe(fila, "sorteo_hora") + union_ + textoDe(fila, "fecha");
}

// A tinted heading box with an information mark before the draw line.
QFrame *cabecera(QWidget *padre, const QColor &color, const QString &linea, QVBoxLayout **columna) {
    // cajaTenida hands back the box's inner column in c. It is passed out through columna so a
    // dialog can add its figure row under the draw line. The deposit dialog passes nullptr because
    // it adds nothing there.
    QVBoxLayout *c = nullptr;
    auto *caja = piezasCaja::cajaTenida(padre, color, &c);
    auto *fila = new QHBoxLayout;
    auto *icono = new QLabel(caja);
    icono->setPixmap(iconos::pixmap(QStringLiteral("info"), 20, color));
    auto *t = new QLabel(linea, caja);
    t->setTextFormat(Qt::PlainText);
    t->setObjectName(QStringLiteral("lineaSorteo"));
    t->setWordWrap(true);
    // The line is drawn in the tint at 1/1.3 of its brightness (QColor::darker(130)) on the tint's
    // own pale box.
    t->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color.darker(130).name()));
    fila->addWidget(icono);
    fila->addWidget(t, 1);
    c->addLayout(fila);
    if (columna)
        *columna = c;
    return caja;
}

// An amount input labelled above, "L. " before it, an optional button after
// it and a help line under it; the label names the input.
struct CampoMonto {
    QWidget *marco;
    QLabel *etiqueta;
    QLabel *ayuda;
};
CampoMonto armarCampoMonto(QWidget *padre, const QString &etiqueta, QLineEdit *entrada, const QString &ayuda,
                      QToolButton *boton = nullptr) {
    QVBoxLayout *col = nullptr;
    // campoEtiquetado returns the field's column in col. The entry is then laid out in a new row
    // after the "L. " prefix, with an optional trailing button, and the help note goes under that
    // row.
    QWidget *w = campoEtiquetado(etiqueta, entrada, padre, {}, &col);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    auto *p = new QLabel(QStringLiteral("L. "), w);
    p->setStyleSheet(QStringLiteral("color: #424242; font-weight: bold;"));
    fila->addWidget(p);
    fila->addWidget(entrada, 1);
    if (boton)
        fila->addWidget(boton);
    col->addLayout(fila);
    auto *a = piezasCaja::nota(w, ayuda);
    col->addWidget(a);
    // The label is taken as a direct QLabel child of the frame. DialogoPendiente keeps it so it
    // can rewrite the label text when the option changes. The help note is returned as well so its
    // text can be set later.
    return {w, w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), a};
}

// The button shows only an icon, so descripcion is used as both its tooltip and its accessible
// name.
QToolButton *crearBotonPegar(QWidget *padre, const QString &descripcion, const QColor &color) {
    auto *b = new QToolButton(padre);
    b->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(kTrazoPegar), 20, color)));
    b->setToolTip(descripcion);
    b->setAccessibleName(descripcion);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

// Every amount entry gets the two-decimal pattern. Only the delivery entry passes a mode other
// than the default Rechazar.
QLineEdit *entradaMonto(QWidget *padre, FiltroMonto::Modo modo = FiltroMonto::Modo::Rechazar) {
    auto *e = new QLineEdit(padre);
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FiltroMonto::instalar(e, FiltroMonto::patronDosDecimales(), modo);
    return e;
}

// Fixed two decimals with a point: 1500 gives "1500.00" and 12.5 gives "12.50".
QString dosDecimales(double v) { return QString::number(v, 'f', 2); }

}  // namespace

// One figure of a summary row, a small grey caption over a bold, selectable amount in the given
// color. The value label's object name is "valor:" plus the caption, for example "valor:Debe
// Entregar", so each figure can be found by name.
QWidget *_buildResumenDialogoRow(QWidget *padre, const QString &etiqueta, const QColor &color, double monto) {
    auto *w = new LecturaUnica(padre);
    auto *c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    auto *e = new QLabel(etiqueta, w);
    e->setTextFormat(Qt::PlainText);
    e->setStyleSheet(QStringLiteral("color: #757575; font-size: 8pt;"));
    auto *v = new QLabel(formatearMonto(monto), w);
    v->setTextFormat(Qt::PlainText);
    v->setObjectName(QStringLiteral("valor:") + etiqueta);
    v->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(color.name()));
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c->addWidget(e);
    c->addWidget(v);
    return w;
}

// ---- "Registrar Entrega" ---------------------------------------------------

DialogoRegistrarEntrega::DialogoRegistrarEntrega(const Json &fila, QWidget *padre) : QDialog(padre) {
    setObjectName(QStringLiteral("dialogoRegistrarEntrega"));
    // debe_ is kept because the edit and paste handlers and refrescar compare the typed amount
    // against it.
    debe_ = entregas::monto(fila, "debe_entregar");
    const double entregado = entregas::monto(fila, "entregado");
    const double deuda = entregas::monto(fila, "deuda_acumulada");
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Registrar Entrega"),
                                    iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::pago), 26, kIndigo));
    QVBoxLayout *c = nullptr;
    a.cuerpo->addWidget(cabecera(this, kIndigo, lineaSorteo(fila, QStringLiteral(" · ")), &c));
    auto *cifras = new QHBoxLayout;
    cifras->addWidget(_buildResumenDialogoRow(this, QStringLiteral("Debe Entregar"), kAzul, debe_));
    // The accumulated debt is compared in cents: orange when above zero, green otherwise.
    cifras->addWidget(_buildResumenDialogoRow(this, QStringLiteral("Deuda Acum."),
                                              montos::aCentavos(deuda) > 0 ? kNaranja : kVerde, deuda));
    c->addLayout(cifras);

    monto_ = entradaMonto(this, FiltroMonto::Modo::ConservarInicio);
    monto_->setObjectName(QStringLiteral("montoEntregado"));
    // The entry is prefilled only when something was already delivered. Otherwise it starts empty.
    if (montos::aCentavos(entregado) > 0)
        monto_->setText(dosDecimales(entregado));
    pegar_ = crearBotonPegar(this, QStringLiteral("Pegar monto completo"), kIndigo);
    a.cuerpo->addWidget(
        armarCampoMonto(this, QStringLiteral("Monto Entregado *"), monto_, QStringLiteral("Lo que entregó al coordinador"), pegar_)
            .marco);

    // A read-only mirror of what is still owed. It starts from pendienteInicialEntrega and then
    // follows each edit through estadoEntrega(...).faltante.
    pendiente_ = new QLineEdit(this);
    pendiente_->setObjectName(QStringLiteral("pendienteEntrega"));
    pendiente_->setReadOnly(true);
    pendiente_->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    pendiente_->setText(dosDecimales(pendienteInicialEntrega(debe_, entregado)));
    a.cuerpo->addWidget(armarCampoMonto(this, QStringLiteral("Pendiente"), pendiente_, QStringLiteral("Calculado automáticamente")).marco);

    // refrescar rewrites this box's text, icon and colors. The "#cajaEstado" ID selector keeps its
    // border and background from reaching the labels inside it.
    auto *caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaEstado"));
    auto *fila2 = new QHBoxLayout(caja);
    iconoEstado_ = new QLabel(caja);
    estado_ = new QLabel(caja);
    estado_->setTextFormat(Qt::PlainText);
    estado_->setObjectName(QStringLiteral("estadoEntrega"));
    estado_->setWordWrap(true);
    fila2->addWidget(iconoEstado_);
    fila2->addWidget(estado_, 1);
    cajaEstado_ = caja;
    a.cuerpo->addWidget(caja);
    setMinimumWidth(440);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    registrar_ = botonDialogo(this, QStringLiteral("Registrar"), "#3949AB",
                              QIcon(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::check), 18, Qt::white)));
    a.botones->addWidget(cancelar);
    a.botones->addWidget(registrar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(registrar_, &QPushButton::clicked, this, &DialogoRegistrarEntrega::registrar);
    // textEdited fires only on typing, not on setText. That is why the paste handler updates
    // pendiente_ and calls refrescar itself.
    connect(monto_, &QLineEdit::textEdited, this, [this] {
        pendiente_->setText(dosDecimales(estadoEntrega(monto_->text(), debe_).faltante));
        refrescar();
    });
    // Paste fills in the whole amount owed, so the pending figure is set straight to zero without
    // recomputing it.
    connect(pegar_, &QToolButton::clicked, this, [this] {
        monto_->setText(dosDecimales(debe_));
        pendiente_->setText(QStringLiteral("0.00"));
        refrescar();
    });
    // Runs once so the status box matches a prefilled amount before the dialog shows.
    refrescar();
    monto_->setFocus();
}

// Recomputes the status from the current text and stores completo_. It shows a green check when
// the delivery is complete and an orange warning otherwise. The box background is the same color
// at alpha 25 of 255, written #AARRGGBB: for the green, "#1943a047".
void DialogoRegistrarEntrega::refrescar() {
    const EstadoEntrega e = estadoEntrega(monto_->text(), debe_);
    completo_ = e.completa;
    const QColor color = e.completa ? kVerde : kNaranja;
    estado_->setText(e.texto);
    estado_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.darker(120).name()));
    iconoEstado_->setPixmap(e.completa ? iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::check), 20, color)
                                       : iconos::pixmapDeTrazo(QLatin1String(kTrazoAviso), 20, color));
    cajaEstado_->setStyleSheet(QStringLiteral("#cajaEstado { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                   .arg(QColor(color.red(), color.green(), color.blue(), 25).name(QColor::HexArgb),
                                        color.name()));
}

// Only an amount that montoEntregaFila can read is accepted. Whether the delivery is complete does
// not block acceptance.
void DialogoRegistrarEntrega::registrar() {
    const auto m = montoEntregaFila(monto_->text());
    if (!m) {
        mostrarInfo(this, QStringLiteral("Ingrese un monto válido"), 4000);
        return;
    }
    montoAceptado_ = *m;
    accept();
}

// ---- "Gestionar Pendiente" -------------------------------------------------

DialogoPendiente::DialogoPendiente(const Json &fila, QWidget *padre) : QDialog(padre), fila_(fila) {
    setObjectName(QStringLiteral("dialogoPendiente"));
    // saldo_ drives the Abonar option, the paste button and the help line. tipo_ starts from the
    // row and changes only through elegir.
    saldo_ = saldoPendiente(fila);
    tipo_ = tipoInicialPendiente(fila);
    const double pendiente = entregas::monto(fila, "pendiente");
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Gestionar Pendiente"),
                                    iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::billetera), 26, kNaranja));
    QVBoxLayout *c = nullptr;
    a.cuerpo->addWidget(cabecera(this, kNaranja, lineaSorteo(fila, QStringLiteral(" · ")), &c));
    auto *cifras = new QHBoxLayout;
    cifras->addWidget(_buildResumenDialogoRow(this, QStringLiteral("Pendiente actual"), kNaranja, pendiente));
    cifras->addWidget(_buildResumenDialogoRow(this, QStringLiteral("Total abonado"), kVerde, entregas::monto(fila, "total_abonos")));
    // The balance shows red while any cents remain and green at zero or below.
    cifras->addWidget(_buildResumenDialogoRow(this, QStringLiteral("Saldo pendiente"),
                                              montos::aCentavos(saldo_) > 0 ? kRojo : kVerde, saldo_));
    c->addLayout(cifras);

    auto *opciones = new QHBoxLayout;
    // Each option shows a title and a caption on two lines. Screen readers get the title as the
    // name and the caption as the description.
    const auto opcion = [this](const QString &texto, const QString &leyenda, const char *trazo, const QColor &color) {
        auto *b = new QPushButton(texto + QLatin1Char('\n') + leyenda, this);
        b->setAccessibleName(texto);
        b->setAccessibleDescription(leyenda);
        b->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(trazo), 22, color)));
        b->setMinimumHeight(54);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    opcionPendiente_ = opcion(QStringLiteral("Agregar Pendiente"), QStringLiteral("Caja baja"), kTrazoBajar, kNaranja);
    opcionPendiente_->setObjectName(QStringLiteral("opcionPendiente"));
    opcionAbono_ = opcion(QStringLiteral("Abonar"), QStringLiteral("Caja sube"), kTrazoSubir, kVerde);
    opcionAbono_->setObjectName(QStringLiteral("opcionAbono"));
    opciones->addWidget(opcionPendiente_);
    opciones->addWidget(opcionAbono_);
    a.cuerpo->addLayout(opciones);

    monto_ = entradaMonto(this);
    monto_->setObjectName(QStringLiteral("montoPendiente"));
    // When the row has a positive pending amount it is prefilled, matching the Pendiente option's
    // own prefill in elegir.
    if (montos::aCentavos(pendiente) > 0)
        monto_->setText(dosDecimales(pendiente));
    pegar_ = crearBotonPegar(this, QStringLiteral("Pegar saldo pendiente"), kVerde);
    // The help text starts empty because refrescar fills it for whichever option is chosen.
    const CampoMonto campo = armarCampoMonto(this, QStringLiteral("Monto Pendiente *"), monto_, QString(), pegar_);
    etiqueta_ = campo.etiqueta;
    ayuda_ = campo.ayuda;
    ayuda_->setObjectName(QStringLiteral("ayudaPendiente"));
    a.cuerpo->addWidget(campo.marco);
    vista_ = new QLabel(this);
    vista_->setObjectName(QStringLiteral("vistaPrevia"));
    a.cuerpo->addWidget(vista_);
    setMinimumWidth(460);

    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    registrar_ = botonDialogo(this, QStringLiteral("Registrar Pendiente"), "#FB8C00");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(registrar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(registrar_, &QPushButton::clicked, this, &DialogoPendiente::registrar);
    connect(opcionPendiente_, &QPushButton::clicked, this, [this] { elegir(TipoPendiente::Pendiente); });
    connect(opcionAbono_, &QPushButton::clicked, this, [this] {
        // Nothing is left to pay: the option stays as it is.
        if (montos::aCentavos(saldo_) > 0)
            elegir(TipoPendiente::Abono);
    });
    // Paste puts the remaining balance in the entry, which is the most a payment can cover.
    connect(pegar_, &QToolButton::clicked, this, [this] {
        monto_->setText(dosDecimales(saldo_));
        refrescar();
    });
    // textChanged, unlike textEdited, also fires on setText and clear, so elegir and paste refresh
    // the preview as well. Explicit refrescar calls still cover the case where the text does not
    // change and no signal fires.
    connect(monto_, &QLineEdit::textChanged, this, &DialogoPendiente::refrescar);
    refrescar();
    monto_->setFocus();
}

// Switching to Pendiente restores the row's current pending amount, or empty when there is none.
// Switching to Abono clears the entry for a new amount. Focus returns to the entry either way.
void DialogoPendiente::elegir(TipoPendiente t) {
    tipo_ = t;
    const double pendiente = entregas::monto(fila_, "pendiente");
    if (t == TipoPendiente::Pendiente)
        monto_->setText(montos::aCentavos(pendiente) > 0 ? dosDecimales(pendiente) : QString());
    else
        monto_->clear();
    refrescar();
    monto_->setFocus();
}

// Restyles both options so the chosen one is filled and the other outlined. It then retitles the
// label, help line and main button for the chosen type and recomputes the preview.
void DialogoPendiente::refrescar() {
    const bool pendiente = tipo_ == TipoPendiente::Pendiente;
    const bool sinSaldo = montos::aCentavos(saldo_) <= 0;
    const auto estilo = [](QPushButton *b, bool elegida, const QColor &color, bool gris) {
        const QColor borde = gris ? QColor(0xBD, 0xBD, 0xBD) : color;
        b->setStyleSheet(elegida ? QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1; "
                                                  "border-radius: 8px; font-weight: bold; padding: 6px; }")
                                       .arg(color.name())
                                 : QStringLiteral("QPushButton { background: white; color: %1; border: 2px solid %2; "
                                                  "border-radius: 8px; padding: 6px; }")
                                       .arg(gris ? QStringLiteral("#9E9E9E") : color.darker(120).name(), borde.name()));
    };
    estilo(opcionPendiente_, pendiente, kNaranja, false);
    // The Abonar outline turns grey only when nothing is owed and Pendiente is chosen. For
    // example, with a balance of 0 the border is #BDBDBD and the text #9E9E9E.
    estilo(opcionAbono_, !pendiente, kVerde, sinSaldo && pendiente);
    // etiqueta_ comes from a child lookup in armarCampoMonto and may be null. The entry's
    // accessible name is still set either way.
    if (etiqueta_)
        etiqueta_->setText(pendiente ? QStringLiteral("Monto Pendiente *") : QStringLiteral("Monto Abono *"));
    monto_->setAccessibleName(pendiente ? QStringLiteral("Monto Pendiente *") : QStringLiteral("Monto Abono *"));
    ayuda_->setText(pendiente ? QStringLiteral("Reemplaza el pendiente actual")
                              : QStringLiteral("Máximo: L. ") + formatearNumero(saldo_));
    // Paste appears only in payment mode and only while a balance remains to paste.
    pegar_->setVisible(!pendiente && !sinSaldo);
    registrar_->setText(pendiente ? QStringLiteral("Registrar Pendiente") : QStringLiteral("Registrar Abono"));
    registrar_->setAccessibleName(registrar_->text());
    registrar_->setIcon(QIcon(iconos::pixmapDeTrazo(QLatin1String(pendiente ? kTrazoBajar : kTrazoSubir), 18, Qt::white)));
    registrar_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                                             "padding: 8px 16px; font-weight: bold; }")
                                  .arg((pendiente ? kNaranja : kVerde).name()));
    // cajaTrasEntrada returns the box total that would follow from this type, row and text. When
    // it has no value, for example on unreadable text, the preview is hidden.
    const auto caja = cajaTrasEntrada(tipo_, fila_, monto_->text());
    vista_->setVisible(caja.has_value());
    if (caja) {
        vista_->setText((pendiente ? QStringLiteral("↓") : QStringLiteral("↑")) + QStringLiteral(" Caja quedará en L. ") +
                        formatearNumero(*caja));
        vista_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg((pendiente ? kNaranja : kVerde).darker(110).name()));
    }
}

// An empty rejection text means the amount is accepted. The following line dereferences leerMonto
// without a check, so rechazoPendiente must reject any text that does not read.
void DialogoPendiente::registrar() {
    const QString rechazo = rechazoPendiente(tipo_, fila_, monto_->text());
    if (!rechazo.isEmpty()) {
        mostrarInfo(this, rechazo, 4000);
        return;
    }
    // The amount is stored after a round trip through cents, as DialogoDepositoPremio also does.
    montoAceptado_ = montos::deCentavos(montos::aCentavos(*montos::leerMonto(monto_->text())));
    accept();
}

// ---- "Depósito para Premio" ------------------------------------------------

DialogoDepositoPremio::DialogoDepositoPremio(const Json &fila, QWidget *padre) : QDialog(padre) {
    setObjectName(QStringLiteral("dialogoDepositoPremio"));
    ArmazonDialogo a = armarDialogo(this, QStringLiteral("Depósito para Premio"),
                                    iconos::pixmapDeTrazo(QLatin1String(kTrazoDescarga), 26, kTeal));
    // nullptr: this heading has no figures under the draw line.
    a.cuerpo->addWidget(cabecera(this, kTeal, lineaSorteo(fila, QStringLiteral(" - ")), nullptr));
    monto_ = entradaMonto(this);
    monto_->setObjectName(QStringLiteral("montoDeposito"));
    a.cuerpo->addWidget(armarCampoMonto(this, QStringLiteral("Monto enviado al vendedor *"), monto_,
                                   QStringLiteral("Dinero enviado para cubrir el premio"))
                            .marco);
    descripcion_ = new QLineEdit(this);
    descripcion_->setObjectName(QStringLiteral("descripcionDeposito"));
    a.cuerpo->addWidget(piezasCaja::campo(this, QStringLiteral("Descripción (opcional)"), descripcion_, false,
                                          QStringLiteral("Ej: envío para premio sorteo noche")));
    setMinimumWidth(420);
    auto *cancelar = botonDialogo(this, QStringLiteral("Cancelar"));
    registrar_ = botonDialogo(this, QStringLiteral("Registrar"), "#00897B",
                              QIcon(iconos::pixmapDeTrazo(QLatin1String(piezasCaja::trazos::check), 18, Qt::white)));
    a.botones->addWidget(cancelar);
    a.botones->addWidget(registrar_);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(registrar_, &QPushButton::clicked, this, &DialogoDepositoPremio::registrar);
    monto_->setFocus();
}

// The description is passed through descripcionDeposito here, and escribirDepositoPremio applies
// it again before sending.
QString DialogoDepositoPremio::descripcion() const { return descripcionDeposito(descripcion_->text()); }

// Rejects text that does not read and any amount of zero or fewer cents.
void DialogoDepositoPremio::registrar() {
    const auto m = montos::leerMonto(monto_->text());
    if (!m || montos::aCentavos(*m) <= 0) {
        mostrarInfo(this, QStringLiteral("Ingrese un monto válido"), 4000);
        return;
    }
    montoAceptado_ = montos::deCentavos(montos::aCentavos(*m));
    accept();
}

// ---- The writes ------------------------------------------------------------

namespace {
// A write that fails before its request goes out (a row that does not read).
FinCambio falla(const QString &texto, bool rojo) {
    FinCambio fin;
    fin.tono = rojo ? FinCambio::Error : FinCambio::Info;
    fin.mensaje = texto;
    return fin;
}
}  // namespace

// The tone starts as Error or Info from t.rojo. A true "success" gives a reload, the success text,
// the Exito tone and the success background. Otherwise the server's error text is shown. Any
// std::exception thrown while reading the reply becomes "Error: " plus its text.
FinCambio finDeEscritura(const Json &respuesta, const TextosEscritura &t) {
    FinCambio fin;
    fin.tono = t.rojo ? FinCambio::Error : FinCambio::Info;
    try {
        if (lector::booleano(respuesta, "success")) {
            fin.recargar = true;
            fin.mensaje = t.exito;
            fin.tono = FinCambio::Exito;
            fin.fondo = t.colorExito;
            return fin;
        }
        // Only a string "error" field is shown. A missing one, or one of another JSON type, falls
        // back to t.sinError.
        fin.mensaje = respuesta.contains("error") && respuesta["error"].is_string()
                          ? lector::q(respuesta["error"].get<std::string>())
                          : t.sinError;
        // The write may have been stored: the figures are read again, as
        // after a success, and the user checks them before repeating it.
        if (servidor::desenlaceIncierto(respuesta)) {
            fin.recargar = true;
            fin.mensaje += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
        }
    } catch (const std::exception &e) {
        fin.mensaje = QStringLiteral("Error: ") + servidor::textoDe(e);
    }
    return fin;
}

// The row is taken by value, so the coroutine frame holds its own copy across the co_await. A
// throw while reading "id" or during the request returns a red falla. Success text example: a
// payment of 200 reads "Abono de L. " plus formatearNumero(200) plus " registrado".
QCoro::Task<FinCambio> escribirPendiente(qint64 vendedorId, Json fila, TipoPendiente tipo, double monto) {
    const bool pendiente = tipo == TipoPendiente::Pendiente;
    TextosEscritura t;
    t.exito = (pendiente ? QStringLiteral("Pendiente de L. ") : QStringLiteral("Abono de L. ")) + formatearNumero(monto) +
              QStringLiteral(" registrado");
    t.colorExito = pendiente ? kNaranja : kVerde;
    t.sinError = QStringLiteral("Error al procesar");
    Json respuesta;
    try {
        const qint64 id = lector::entero(fila, "id");
        respuesta = co_await DataSource::registrarPendienteIndependiente(id, textoTipo(tipo), vendedorId, monto);
    } catch (const std::exception &e) {
        co_return falla(QStringLiteral("Error: ") + servidor::textoDe(e), true);
    }
    co_return finDeEscritura(respuesta, t);
}

// t.rojo is false, so both a failed send and an unsuccessful reply are shown in the Info tone, not
// the Error tone. The adjustment is sent with the type "DEPOSITO_PREMIO" for the row's draw id and
// date.
QCoro::Task<FinCambio> escribirDepositoPremio(qint64 vendedorId, Json fila, double monto, QString descripcion) {
    TextosEscritura t;
    t.exito = QStringLiteral("Depósito de L. ") + formatearNumero(monto) + QStringLiteral(" registrado");
    t.colorExito = kTeal;
    t.sinError = QStringLiteral("Error al registrar");
    t.rojo = false;
    Json respuesta;
    try {
        const qint64 sorteo = lector::entero(fila, "sorteo_id");
        const QString fecha = lector::texto(fila, "fecha");
        respuesta = co_await DataSource::insertarAjusteRetiroIndependiente(
            vendedorId, sorteo, fecha, QStringLiteral("DEPOSITO_PREMIO"), monto, descripcionDeposito(descripcion));
    } catch (const std::exception &e) {
        co_return falla(QStringLiteral("Error: ") + servidor::textoDe(e), false);
    }
    co_return finDeEscritura(respuesta, t);
}

// The success text names the draw and date after the amount. The draw id and date are read from
// the row, and the commission and acting user id are sent along with the amount.
QCoro::Task<FinCambio> escribirEntregaFila(qint64 vendedorId, qint64 usuarioId, Json fila, double comision,
                                           double monto) {
    TextosEscritura t;
    t.exito = QStringLiteral("Entrega de L. ") + formatearNumero(monto) + QStringLiteral(" registrada · ") +
              textoDe(fila, "sorteo_nombre") + QLatin1Char(' ') + textoDe(fila, "fecha");
    t.colorExito = kIndigo;
    t.sinError = QStringLiteral("Error al registrar");
    Json respuesta;
    try {
        const qint64 sorteo = lector::entero(fila, "sorteo_id");
        const QString fecha = lector::texto(fila, "fecha");
        respuesta = co_await DataSource::registrarEntregaDiaria(vendedorId, sorteo, fecha, monto, std::nullopt,
                                                                std::nullopt, comision, usuarioId);
    } catch (const std::exception &e) {
        co_return falla(QStringLiteral("Error: ") + servidor::textoDe(e), true);
    }
    co_return finDeEscritura(respuesta, t);
}

}  // namespace caja
