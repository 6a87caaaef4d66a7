// The dialogs of the coordinators and vendors screen: each checks its inputs
// while open, closes, sends one request and reports on the screen.
#include "afiliados/CoordinadoresVendedoresScreen.h"

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/IconosAfiliados.h"
#include "afiliados/PiezasAfiliados.h"
#include "registros/Ahorro.h"
#include "registros/Formatos.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "widgets/Escritura.h"
#include "widgets/BarraMensajes.h"
#include "widgets/Dialogos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Iconos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace afiliados;
using servidor::Json;

namespace {

// Matches a leading run of digits, an optional point and at most two decimals. It is anchored only
// at the start, so for "12.345" the match is "12.34" and for ".5" there is no match.
const QString patronMonto = QStringLiteral("^\\d+\\.?\\d{0,2}");

// A labelled input: the label is its buddy and its accessible name; the icon
// before it and the suffix after it are plain pictures and text.
QLineEdit *campo(QDialog *d, QVBoxLayout *col, const QString &etiqueta, const QString &texto, const QString &ayuda = {},
                 bool monto = false, const QString &icono = {}, const QString &sufijo = {}) {
    // The label text is plain text, so a field name with markup characters shows as written.
    auto *l = new QLabel(etiqueta, d);
    l->setTextFormat(Qt::PlainText);
    auto *e = new QLineEdit(texto, d);
    // The label text also becomes the object name and the accessible name, so two inputs with the
    // same label in one dialog share both names.
    e->setObjectName(etiqueta);
    e->setAccessibleName(etiqueta);
    e->setMinimumHeight(32);
    // As the buddy, the label hands keyboard focus to this input when its mnemonic is used.
    l->setBuddy(e);
    col->addWidget(l);
    // The row holds the optional icon, the input and the optional suffix, and it sits below the
    // label in the caller's column.
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    if (!icono.isEmpty()) {
        auto *i = new QLabel(d);
        // The icon is a fixed 20-pixel grey picture beside the input, not part of it.
        i->setPixmap(afiliados::pixmap(icono, 20, QColor(0x75, 0x75, 0x75)));
        fila->addWidget(i);
    }
    // A stretch factor of 1 gives the input all spare width, so the icon and the suffix keep their
    // natural size.
    fila->addWidget(e, 1);
    if (!sufijo.isEmpty())
        fila->addWidget(new QLabel(sufijo, d));
    col->addLayout(fila);
    // Only amount fields get the pattern filter and the numeric input hint; name and phone fields
    // accept any text.
    if (monto) {
        FiltroMonto::instalar(e, patronMonto, FiltroMonto::Modo::ConservarInicio);
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    // The help text goes under the input row in small grey type, and only when one is given.
    if (!ayuda.isEmpty()) {
        auto *a = new QLabel(ayuda, d);
        a->setTextFormat(Qt::PlainText);
        a->setWordWrap(true);
        a->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        col->addWidget(a);
    }
    // Every widget made here is parented to the dialog, so they all go away with it.
    return e;
}

// Builds a rounded, coloured, word-wrapped notice. It is plain text unless the caller switches it,
// as the limit dialog does for its bulleted information.
QLabel *nota(const QString &texto, const QString &fondo, const QString &color, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 10px;").arg(fondo, color));
    return l;
}

// Builds a bold, word-wrapped plain-text label, used for vendor names and section titles.
QLabel *negrita(const QString &texto, QWidget *padre) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// Runs an action whenever the watched widget is resized.
class FiltroMover : public QObject {
public:
    // The filter is parented to the object it watches, so it is deleted together with that widget.
    FiltroMover(QObject *padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override {
        // Show is handled as well as Resize, so the action also runs when the widget first appears
        // at its real size.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            f_();
        // Returning false lets the widget still receive and handle the event itself.
        return false;
    }

private:
    std::function<void()> f_;
};

// A loan map's amount, sent as a number or as its text; 0 when it is neither.
double montoDe(const Json &m, const char *clave) {
    // An entry that is not an object, such as a null or a number in the list, counts as 0.
    if (!m.is_object())
        return 0;
    // A missing, null or unreadable field also gives 0. For example, "monto_pagado": "150.5" gives
    // 150.5.
    return lector::decimalDeTextoONulo(m, clave).value_or(0);
}

// The outcome of a write on the screen: green with the reply's "message" and
// the reloads, or red with its "error". A write whose outcome is unknown has
// reloaded through its Escritura (recargar), which holds it meanwhile.
void informar(Pantalla *p, const Json &r, const QString &errorPorDefecto, const std::function<void()> &recargar,
              const QString &exitoFijo = {}) {
    // A fixed success text, when given, replaces the reply's "message"; otherwise the message is
    // used, with a generic sentence as fallback.
    if (servidor::exito(r)) {
        p->mostrarExito(exitoFijo.isEmpty() ? textoRespuesta(r, "message", QStringLiteral("Operación realizada correctamente"))
                                            : exitoFijo);
    } else {
        // Without a caller default, an unreadable failure falls back to "Error desconocido".
        p->mostrarError(textoFallaEscritura(r, errorPorDefecto.isEmpty() ? QStringLiteral("Error desconocido") : errorPorDefecto));
    }
    // A reload runs only after a success and only when one is given; a failed write leaves the
    // lists as they were.
    if (servidor::exito(r) && recargar)
        recargar();
}

}  // namespace

// With no coordinator the dialog creates one; with one it edits it. The inputs start from that
// coordinator's values or from the defaults 15% and 0.00.
QCoro::Task<> CoordinadoresVendedoresScreen::mostrarDialogoCoordinador(std::optional<Coordinador> c) {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoCoordinador"));
    const ArmazonDialogo a = armarDialogo(d, c ? QStringLiteral("Editar Coordinador") : QStringLiteral("Nuevo Coordinador"));
    auto *nombre = campo(d, a.cuerpo, QStringLiteral("Nombre *"), c ? c->nombre : QString());
    auto *telefono = campo(d, a.cuerpo, QStringLiteral("Teléfono *"), c ? c->telefono : QString(), {}, false,
                           QStringLiteral("telefono"));
    // The commission starts at "15" for a new coordinator, and its help text states the 15–20%
    // range.
    auto *comision = campo(d, a.cuerpo, QStringLiteral("Comisión (%) *"),
                           c ? textoComision(c->porcentajeComision) : QStringLiteral("15"), QStringLiteral("Entre 15% y 20%"), true,
                           {}, QStringLiteral("%"));
    // The base salary is shown with two decimals, so 1200 shows as "1200.00".
    auto *salario = campo(d, a.cuerpo, QStringLiteral("Salario Base (L)"),
                          c ? QString::number(c->salarioBase, 'f', 2) : QStringLiteral("0.00"),
                          QStringLiteral("Salario fijo mensual del coordinador"), true, QStringLiteral("dinero"));
    // The OK button reads "Guardar" when editing and "Crear" when creating.
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, c ? QStringLiteral("Guardar") : QStringLiteral("Crear"), colores::azul);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    // Cancel rejects the dialog, so the awaited result is not Accepted and nothing is sent.
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    // The values are copied out of the inputs when OK is clicked. After the dialog returns, the
    // coroutine needs only this shared struct, not the widgets.
    struct Valores {
        QString nombre, telefono;
        double comision = 15, salario = 0;
    };
    // The struct is shared between the click handler and the coroutine, and it lives as long as
    // either of them.
    auto v = std::make_shared<Valores>();
    // A validation error is shown on the screen and the dialog stays open; only valid input
    // accepts it.
    connect(ok, &QPushButton::clicked, d, [=, this] {
        v->nombre = nombre->text().trimmed();
        v->telefono = telefono->text().trimmed();
        // An empty commission reads as the given default of 15, and an empty salary reads as 0.
        v->comision = leerOPorDefecto(comision->text(), 15);
        v->salario = leerOPorDefecto(salario->text(), 0);
        // revisarCoordinador returns a message only when a rule fails, and that message decides
        // whether the dialog may close.
        if (auto e = revisarCoordinador(v->nombre, v->telefono, v->comision)) {
            mostrarError(*e);
            return;
        }
        d->accept();
    });
    // The screen can be destroyed while the dialog is open; the guarded pointer becomes null then,
    // and the task stops without touching members.
    QPointer<CoordinadoresVendedoresScreen> self(this);
    // Cancelling, or losing the screen, ends the task before any request is made.
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self)
        co_return;
    // Each branch awaits on its own statement: an await inside a conditional
    // expression is not safe with every compiler.
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::cargarCoordinadores));
    // Both branches store into one optional, so the await stays a statement of its own.
    std::optional<Json> enviado;
    if (c)
        enviado = co_await escritura_->enviar(&DataSource::editarCoordinador, c->id, v->nombre, v->telefono, v->comision, v->salario);
    else
        enviado = co_await escritura_->enviar(&DataSource::crearCoordinador, v->nombre, v->telefono, v->comision, v->salario);
    // An empty result means no reply to report; per the comment above informar, the reload
    // registered just before then handles the lists.
    if (!enviado)
        co_return;
    // The reply is copied out of the optional before it is reported.
    const Json r = *enviado;
    // On success only the coordinator list reloads.
    informar(this, r, {}, [this] { cargarCoordinadores(); });
}

// The confirmation text warns that deleting a coordinator also removes its vendors; only a yes
// goes on to the request.
QCoro::Task<> CoordinadoresVendedoresScreen::confirmarEliminarCoordinador(Coordinador c) {
    QPointer<CoordinadoresVendedoresScreen> self(this);
    const bool si = co_await confirmarEliminacion(this, QStringLiteral("dialogoEliminarCoordinador"),
                                                  QStringLiteral("¿Estás seguro de eliminar al coordinador \"") + c.nombre
                             + QStringLiteral("\"?\n\nEsto también eliminará todos sus vendedores asociados."));
    // A "no", or a screen destroyed while the question was open, sends nothing.
    if (!si || !self)
        co_return;
    // The coordinator list is the reload to run if the delete's outcome is unknown.
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::cargarCoordinadores));
    // Only the coordinator's id is sent.
    const auto enviado = co_await escritura_->enviar(&DataSource::eliminarCoordinador, c.id);
    if (!enviado)
        co_return;
    // The reply is copied out of the optional before it is reported.
    const Json r = *enviado;
    // If the deleted coordinator is the selected one, the selection and its vendor list are
    // cleared and the view refreshed before the list reloads. Otherwise the screen would keep
    // showing vendors of a coordinator that no longer exists.
    informar(this, r, {}, [this, id = c.id] {
        if (seleccionado_ && seleccionado_->id == id) {
            seleccionado_.reset();
            vendedores_.clear();
            _actualizar();
        }
        cargarCoordinadores();
    });
}

// With no vendor the dialog creates one in the selected coordinator's team; with one it edits that
// vendor.
QCoro::Task<> CoordinadoresVendedoresScreen::mostrarDialogoVendedor(std::optional<VendedorAfiliado> ve) {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoVendedor"));
    const ArmazonDialogo a = armarDialogo(d, ve ? QStringLiteral("Editar Vendedor") : QStringLiteral("Nuevo Vendedor"));
    auto *nombre = campo(d, a.cuerpo, QStringLiteral("Nombre *"), ve ? ve->nombre : QString());
    auto *telefono = campo(d, a.cuerpo, QStringLiteral("Teléfono *"), ve ? ve->telefono : QString(), {}, false,
                           QStringLiteral("telefono"));
    auto *ahorro = new QCheckBox(QStringLiteral("¿Tiene ahorro?"), d);
    ahorro->setAccessibleName(QStringLiteral("¿Tiene ahorro?"));
    ahorro->setIcon(afiliados::icono(QStringLiteral("alcancia"), QColor(0xF5, 0x7C, 0x00)));
    // The boxes start checked only when the stored flag is exactly 1; any other value leaves them
    // unchecked.
    ahorro->setChecked(ve && ve->tieneAhorro == 1);
    auto *empresa = new QCheckBox(QStringLiteral("¿Es empresa?"), d);
    empresa->setAccessibleName(QStringLiteral("¿Es empresa?"));
    empresa->setIcon(iconos::icono(QStringLiteral("tienda"), QColor(0x19, 0x76, 0xD2)));
    empresa->setChecked(ve && ve->esEmpresa == 1);
    a.cuerpo->addWidget(ahorro);
    a.cuerpo->addWidget(empresa);
    // The savings amount sits in its own container, so its label, input and help text hide and
    // show together.
    auto *cajaAhorro = new QWidget(d);
    auto *colAhorro = new QVBoxLayout(cajaAhorro);
    colAhorro->setContentsMargins(0, 0, 0, 0);
    // For a new vendor the weekly savings amount starts at "0.00".
    auto *monto = campo(d, colAhorro, QStringLiteral("Monto de Ahorro Semanal *"),
                        ve ? QString::number(ve->montoAhorro, 'f', 2) : QStringLiteral("0.00"),
                        QStringLiteral("Se descuenta de la comisión cada semana"), true, QStringLiteral("dinero"));
    a.cuerpo->addWidget(cajaAhorro);
    // The amount section starts visible only if the vendor already has savings.
    cajaAhorro->setVisible(ahorro->isChecked());
    // Hidden, the input keeps its text.
    connect(ahorro, &QCheckBox::toggled, cajaAhorro, [cajaAhorro, d](bool on) {
        // The dialog is resized after each toggle, so it shrinks when the section hides and grows
        // when it shows.
        cajaAhorro->setVisible(on);
        d->adjustSize();
    });
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, ve ? QStringLiteral("Guardar") : QStringLiteral("Crear"), colores::azul);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    struct Valores {
        QString nombre, telefono;
        bool ahorro = false, empresa = false;
        double monto = 0;
    };
    auto v = std::make_shared<Valores>();
    // The OK click reads every input, validates, and accepts only when nothing is wrong.
    connect(ok, &QPushButton::clicked, d, [=, this] {
        v->nombre = nombre->text().trimmed();
        v->telefono = telefono->text().trimmed();
        v->ahorro = ahorro->isChecked();
        v->empresa = empresa->isChecked();
        // Without savings the amount sent is 0, whatever the hidden input still holds.
        v->monto = v->ahorro ? leerOPorDefecto(monto->text(), 0) : 0;
        // The savings amount is validated together with the checkbox state, so a check can depend
        // on whether savings are on.
        if (auto e = revisarVendedor(v->nombre, v->telefono, v->ahorro, v->monto)) {
            mostrarError(*e);
            return;
        }
        d->accept();
    });
    QPointer<CoordinadoresVendedoresScreen> self(this);
    // The selected coordinator is copied before the dialog opens, so a new vendor goes to the team
    // that was selected at that moment, even if the selection changes meanwhile.
    const std::optional<Coordinador> equipo = seleccionado_;
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self)
        co_return;
    // Creating with no team selected sends nothing; editing does not need a team.
    if (!ve && !equipo)
        co_return;
    // Vendor writes reload both lists, because coordinators show their vendors' data.
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::_recargarAmbos));
    std::optional<Json> enviado;
    if (ve)
        enviado = co_await escritura_->enviar(&DataSource::editarVendedorAfiliado, ve->id, v->nombre, v->telefono, v->ahorro, v->monto, v->empresa);
    else
        enviado = co_await escritura_->enviar(&DataSource::crearVendedorAfiliado, v->nombre, v->telefono, equipo->id, v->ahorro, v->monto, v->empresa);
    if (!enviado)
        co_return;
    // The reply is copied out of the optional before it is reported.
    const Json r = *enviado;
    // On success both lists reload.
    informar(this, r, {}, [this] { _recargarAmbos(); });
}

// Edits one vendor's minimum payment limit. The vendor's name, balance and blocked state appear
// above the input.
QCoro::Task<> CoordinadoresVendedoresScreen::mostrarDialogoLimitePago(VendedorAfiliado ve) {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoLimitePago"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Configurar Límite de Pago"),
                                          afiliados::pixmap(QStringLiteral("bloqueo"), 26, QColor(0xF5, 0x7C, 0x00)));
    a.cuerpo->addWidget(negrita(QStringLiteral("Vendedor: ") + ve.nombre, d));
    auto *saldo = new QLabel(QStringLiteral("Saldo actual: ") + formatCurrency(ve.saldoActual), d);
    saldo->setTextFormat(Qt::PlainText);
    saldo->setObjectName(QStringLiteral("saldoActual"));
    // A positive balance in whole cents shows red and zero or less shows green. Comparing cents
    // means a balance of 0.001 counts as zero.
    saldo->setStyleSheet(montos::aCentavos(ve.saldoActual) > 0 ? QStringLiteral("color: #D32F2F;") : QStringLiteral("color: #388E3C;"));
    a.cuerpo->addWidget(saldo);
    // The blocked warning appears only when the flag is exactly 1.
    if (ve.bloqueado == 1) {
        auto *b = nota(QStringLiteral("⚠ Vendedor BLOQUEADO"), QStringLiteral("#FFEBEE"), QStringLiteral("#C62828"), d);
        b->setObjectName(QStringLiteral("avisoBloqueado"));
        b->setStyleSheet(b->styleSheet() + QStringLiteral(" border: 1px solid #D32F2F; font-weight: bold;"));
        a.cuerpo->addWidget(b);
    }
    auto *linea = new QFrame(d);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    a.cuerpo->addWidget(linea);
    a.cuerpo->addWidget(negrita(QStringLiteral("Límite Mínimo de Pago Disponible:"), d));
    // The input starts from the vendor's current limit, with two decimals.
    auto *limite = campo(d, a.cuerpo, QStringLiteral("Pago Mínimo (L)"), QString::number(ve.limitePagoMinimo, 'f', 2),
                         QStringLiteral("Si el pago disponible queda menor a esto, se bloqueará"), true, QStringLiteral("dinero"));
    // The clear button at the input's end puts the default back.
    auto *restablecer = new QToolButton(limite);
    // The button is a child of the input, so it draws over the input's right edge.
    restablecer->setIcon(iconos::icono(QStringLiteral("anular"), QColor(0x75, 0x75, 0x75)));
    restablecer->setAccessibleName(QStringLiteral("Restablecer a 500.00"));
    restablecer->setToolTip(QStringLiteral("Restablecer a 500.00"));
    restablecer->setCursor(Qt::ArrowCursor);
    restablecer->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    restablecer->setFixedSize(24, 24);
    // A 26-pixel right text margin keeps typed text from running under the 24-pixel button.
    limite->setTextMargins(0, 0, 26, 0);
    // The button sits 28 pixels from the right edge and is centred vertically. For a 200×32 input
    // it goes to (172, 4).
    auto colocar = [limite, restablecer] { restablecer->move(limite->width() - 28, (limite->height() - 24) / 2); };
    // The button is placed again on each resize and show, so it follows the input's width.
    limite->installEventFilter(new FiltroMover(limite, colocar));
    // The reset button only rewrites the text; nothing is sent until the dialog is saved.
    connect(restablecer, &QToolButton::clicked, limite, [limite] { limite->setText(QStringLiteral("500.00")); });
    auto *informacion = nota(QStringLiteral("<b>Información:</b><br>"
                                           "• El Pago Disponible = Comisión - Pendiente - Ahorro - Abonos Préstamo<br>"
                                           "• Si el Pago Disponible queda por debajo del límite, el vendedor se bloqueará<br>"
                                           "• Un vendedor bloqueado NO puede registrar nuevas ventas<br>"
                                           "• Se desbloqueará automáticamente cuando su Pago Disponible suba del límite"),
                            QStringLiteral("#E3F2FD"), QStringLiteral("#0D47A1"), d);
    // Rich text is needed because the notice uses bold and line-break tags.
    informacion->setTextFormat(Qt::RichText);
    a.cuerpo->addWidget(informacion);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, QStringLiteral("Guardar"), colores::azul);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    // The default of 500 is used when the dialog's value cannot be read.
    auto valor = std::make_shared<double>(500);
    // This dialog accepts on OK without a validation step; an empty input becomes 500.
    connect(ok, &QPushButton::clicked, d, [=] {
        *valor = leerOPorDefecto(limite->text(), 500);
        d->accept();
    });
    QPointer<CoordinadoresVendedoresScreen> self(this);
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self)
        co_return;
    // On an unknown outcome only the vendor list reloads.
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::cargarVendedores));
    const auto enviado = co_await escritura_->enviar(&DataSource::actualizarLimitePagoMinimo, ve.id, *valor);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    // Success always shows the fixed message, not the reply's message.
    informar(this, r, QStringLiteral("Error al actualizar límite"), [this] { cargarVendedores(); },
             QStringLiteral("Límite de pago actualizado correctamente"));
}

// Moves a vendor to another coordinator, chosen from the destinations computed from the loaded
// coordinators and the current selection.
QCoro::Task<> CoordinadoresVendedoresScreen::mostrarDialogoCambiarEquipo(VendedorAfiliado ve) {
    const QList<Coordinador> destinos = destinosCambioEquipo(coordinadores_, seleccionado_);
    // With no destination the dialog is never built, and only an error is shown.
    if (destinos.isEmpty()) {
        mostrarError(QStringLiteral("No hay otros coordinadores disponibles"));
        co_return;
    }
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoCambiarEquipo"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Cambiar de Equipo"));
    auto *caja = new QFrame(d);
    caja->setObjectName(QStringLiteral("cajaVendedor"));
    caja->setStyleSheet(QStringLiteral("#cajaVendedor { background: #F5F5F5; border-radius: 8px; }"));
    auto *fila = new QHBoxLayout(caja);
    // The avatar shows the name's first letter in upper case, or "?" for an empty name.
    auto *avatar = new QLabel(ve.nombre.isEmpty() ? QStringLiteral("?") : ve.nombre.left(1).toUpper(), caja);
    avatar->setTextFormat(Qt::PlainText);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: #1976D2; color: white; font-weight: bold; border-radius: 20px;"));
    fila->addWidget(avatar);
    auto *textos = new QVBoxLayout;
    textos->addWidget(negrita(ve.nombre, caja));
    // "-" stands for the current team when no coordinator is selected.
    auto *equipoActual = new QLabel(QStringLiteral("Equipo actual: ") + (seleccionado_ ? seleccionado_->nombre : QStringLiteral("-")), caja);
    equipoActual->setTextFormat(Qt::PlainText);
    textos->addWidget(equipoActual);
    fila->addLayout(textos, 1);
    a.cuerpo->addWidget(caja);
    auto *mover = new QLabel(QStringLiteral("↓ Mover a"), d);
    mover->setAlignment(Qt::AlignCenter);
    a.cuerpo->addWidget(mover);
    auto *etiqueta = new QLabel(QStringLiteral("Nuevo Coordinador *"), d);
    auto *combo = new QComboBox(d);
    combo->setAccessibleName(QStringLiteral("Nuevo Coordinador *"));
    etiqueta->setBuddy(combo);
    // The items are added in the same order as destinos, so a combo index is also a destinos
    // index, which the send later relies on.
    for (const Coordinador &c : destinos)
        combo->addItem(iconos::icono(QStringLiteral("personas")), textoCoordinadorConCupo(c));
    // The placeholder text and index -1 start the combo with no coordinator chosen.
    combo->setPlaceholderText(QStringLiteral("Selecciona un coordinador"));
    combo->setCurrentIndex(-1);
    a.cuerpo->addWidget(etiqueta);
    a.cuerpo->addWidget(combo);
    a.cuerpo->addWidget(nota(QStringLiteral("ℹ Las ventas desde la planilla activa del nuevo coordinador en adelante serán reasignadas."),
                             QStringLiteral("#E3F2FD"), QStringLiteral("#0D47A1"), d));
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, QStringLiteral("Mover"), colores::azul);
    // Move stays disabled until a coordinator is chosen.
    ok->setEnabled(false);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    // Enabling follows the index, so returning to -1 disables the button again.
    connect(combo, &QComboBox::currentIndexChanged, ok, [ok](int i) { ok->setEnabled(i >= 0); });
    // The chosen index is shared with the coroutine; it stays -1 unless OK is clicked with a
    // selection.
    auto elegido = std::make_shared<int>(-1);
    connect(ok, &QPushButton::clicked, d, [=] {
        *elegido = combo->currentIndex();
        // A click without a selection leaves the dialog open.
        if (*elegido >= 0)
            d->accept();
    });
    QPointer<CoordinadoresVendedoresScreen> self(this);
    // A negative index also ends the task, so destinos is never indexed with -1.
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self || *elegido < 0)
        co_return;
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::_recargarAmbos));
    // The vendor's id and the chosen destination's id are sent.
    const auto enviado = co_await escritura_->enviar(&DataSource::cambiarCoordinadorVendedor, ve.id, destinos.at(*elegido).id);
    if (!enviado)
        co_return;
    // The reply is copied out of the optional before it is reported.
    const Json r = *enviado;
    informar(this, r, QStringLiteral("Error al cambiar equipo"), [this] { _recargarAmbos(); });
}

// Deletes one vendor after a yes/no question naming it.
QCoro::Task<> CoordinadoresVendedoresScreen::confirmarEliminarVendedor(VendedorAfiliado ve) {
    QPointer<CoordinadoresVendedoresScreen> self(this);
    const bool si = co_await confirmarEliminacion(this, QStringLiteral("dialogoEliminarVendedor"),
                                                  QStringLiteral("¿Estás seguro de eliminar al vendedor \"") + ve.nombre + QStringLiteral("\"?"));
    // A "no", or a screen destroyed while the question was open, sends nothing.
    if (!si || !self)
        co_return;
    // Both lists reload on an unknown outcome, as with the other vendor writes.
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::_recargarAmbos));
    const auto enviado = co_await escritura_->enviar(&DataSource::eliminarVendedorAfiliado, ve.id);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    // On success both lists reload.
    informar(this, r, {}, [this] { _recargarAmbos(); });
}

// Grants a loan to a vendor in the selected coordinator's team. A note under the inputs shows the
// number of weeks.
QCoro::Task<> CoordinadoresVendedoresScreen::mostrarDialogoOtorgarPrestamo(VendedorAfiliado ve) {
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoOtorgarPrestamo"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Otorgar Préstamo"));
    a.cuerpo->addWidget(negrita(QStringLiteral("Vendedor: ") + ve.nombre, d));
    auto *total = campo(d, a.cuerpo, QStringLiteral("Monto Total del Préstamo *"), QString(),
                        QStringLiteral("Ejemplo: 2000 o 3000"), true, QStringLiteral("dinero"));
    auto *cuota = campo(d, a.cuerpo, QStringLiteral("Cuota Semanal *"), QString(),
                        QStringLiteral("Ejemplo: 500, 1000 o 1500"), true, QStringLiteral("calculadora"));
    // The weeks note stays hidden until the amounts give a positive count.
    auto *semanas = nota(QString(), QStringLiteral("#E8F5E9"), QStringLiteral("#1B5E20"), d);
    semanas->setObjectName(QStringLiteral("notaSemanas"));
    semanas->setStyleSheet(semanas->styleSheet() + QStringLiteral(" font-weight: bold;"));
    semanas->hide();
    a.cuerpo->addWidget(semanas);
    auto *etiquetaObs = new QLabel(QStringLiteral("Observaciones"), d);
    auto *obs = new QPlainTextEdit(d);
    obs->setAccessibleName(QStringLiteral("Observaciones"));
    // Tab moves focus to the next control instead of typing a tab character into the notes.
    obs->setTabChangesFocus(true);
    // The notes box is sized to two text lines plus 16 pixels.
    obs->setFixedHeight(obs->fontMetrics().lineSpacing() * 2 + 16);
    etiquetaObs->setBuddy(obs);
    a.cuerpo->addWidget(etiquetaObs);
    a.cuerpo->addWidget(obs);
    // The week count is recomputed on every edit of either amount; empty inputs read as 0.
    auto calcular = [=] {
        const auto n = ahorro::calcularSemanas(leerOPorDefecto(total->text(), 0), leerOPorDefecto(cuota->text(), 0));
        semanas->setText(QStringLiteral("📅 Se pagará en ") + QString::number(n) + QStringLiteral(" semanas"));
        // A count of 0 or less hides the note; it does not show "0 semanas".
        semanas->setVisible(n > 0);
    };
    connect(total, &QLineEdit::textChanged, d, calcular);
    connect(cuota, &QLineEdit::textChanged, d, calcular);
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, QStringLiteral("Otorgar Préstamo"), colores::verde);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    struct Valores {
        double total = 0, cuota = 0;
        QString obs;
    };
    auto v = std::make_shared<Valores>();
    // The notes are trimmed, and the amounts are read at click time before validation.
    connect(ok, &QPushButton::clicked, d, [=, this] {
        v->total = leerOPorDefecto(total->text(), 0);
        v->cuota = leerOPorDefecto(cuota->text(), 0);
        v->obs = obs->toPlainText().trimmed();
        // The total and the weekly payment are checked together; an error keeps the dialog open.
        if (auto e = revisarPrestamo(v->total, v->cuota)) {
            mostrarError(*e);
            return;
        }
        d->accept();
    });
    QPointer<CoordinadoresVendedoresScreen> self(this);
    // The team is copied before the dialog opens; without one the loan is never sent.
    const std::optional<Coordinador> equipo = seleccionado_;
    // Cancelling, losing the screen or having no selected team ends the task before any request.
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self || !equipo)
        co_return;
    // Nothing on this screen shows a vendor's loans.
    escritura_->recargar({});
    // The request carries the vendor, the team, both amounts and the notes.
    const auto enviado = co_await escritura_->enviar(&DataSource::otorgarPrestamo, ve.id, equipo->id, v->total, v->cuota, v->obs);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    // Neither reply branch reloads anything, matching the empty reload registered above.
    informar(this, r, {}, {});
}

// Fetches the vendor's loans first and only then builds a read-only dialog with one card per loan.
QCoro::Task<> CoordinadoresVendedoresScreen::verPrestamosPorVendedor(VendedorAfiliado ve) {
    QPointer<CoordinadoresVendedoresScreen> self(this);
    const Json r = co_await DataSource::listarPrestamosPorVendedor(ve.id);
    // The screen may have been destroyed while the list was loading; nothing is built then.
    if (!self)
        co_return;
    // A failed fetch shows an error instead of an empty dialog.
    if (!servidor::exito(r)) {
        mostrarError(QStringLiteral("Error al cargar préstamos"));
        co_return;
    }
    const auto it = r.find("data");
    // A missing or non-array "data" is treated as no loans.
    const Json lista = it != r.end() && it->is_array() ? *it : Json::array();
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoPrestamos"));
    const ArmazonDialogo a = armarDialogo(d, QStringLiteral("Préstamos de ") + ve.nombre);
    // An empty list shows a single sentence in place of the cards.
    if (lista.empty()) {
        auto *t = new QLabel(QStringLiteral("No tiene préstamos registrados"), d);
        t->setObjectName(QStringLiteral("sinPrestamos"));
        a.cuerpo->addWidget(t);
    } else {
        auto *scroll = new QScrollArea(d);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The content has no parent until it is set into the scroll area, which then owns it.
        auto *contenido = new QWidget;
        auto *col = new QVBoxLayout(contenido);
        for (const Json &p : lista) {
            auto *tarjeta = new QFrame(contenido);
            tarjeta->setObjectName(QStringLiteral("tarjetaPrestamo"));
            tarjeta->setStyleSheet(QStringLiteral("#tarjetaPrestamo { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }"));
            auto *fila = new QHBoxLayout(tarjeta);
            auto *textos = new QVBoxLayout;
            // Each amount falls back to 0 when absent, so a card still shows L 0.00 rather than
            // failing.
            textos->addWidget(negrita(QStringLiteral("Préstamo de ") + formatCurrency(montoDe(p, "monto_total")), tarjeta));
            textos->addWidget(new QLabel(QStringLiteral("Cuota: ") + formatCurrency(montoDe(p, "monto_cuota_semanal"))
                                             + QStringLiteral("/semana"),
                                         tarjeta));
            textos->addWidget(new QLabel(QStringLiteral("Pagado: ") + formatCurrency(montoDe(p, "monto_pagado")), tarjeta));
            textos->addWidget(new QLabel(QStringLiteral("Pendiente: ") + formatCurrency(montoDe(p, "saldo_pendiente")), tarjeta));
            fila->addLayout(textos, 1);
            // A non-object entry has no state and gets the grey chip.
            const QString estado = p.is_object() ? textoRespuesta(p, "estado") : QString();
            // "activo" is orange, "pagado" is green, and any other state, including empty, is
            // grey.
            const QString fondo = estado == QLatin1String("activo") ? QStringLiteral("#F57C00")
                : estado == QLatin1String("pagado")                  ? QStringLiteral("#388E3C")
                                                                     : QStringLiteral("#9E9E9E");
            // The chip shows the state in upper case.
            auto *chip = new QLabel(estado.toUpper(), tarjeta);
            chip->setTextFormat(Qt::PlainText);
            chip->setObjectName(QStringLiteral("estadoPrestamo"));
            chip->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 2px 8px; font-size: 8pt; font-weight: bold;").arg(fondo));
            fila->addWidget(chip, 0, Qt::AlignTop);
            col->addWidget(tarjeta);
        }
        col->addStretch();
        scroll->setWidget(contenido);
        // The scroll area is as tall as its content plus 8, capped at 420. A 300-pixel list gives
        // 308, and a 900-pixel list gives 420 and scrolls.
        scroll->setMinimumHeight(qMin(420, contenido->sizeHint().height() + 8));
        a.cuerpo->addWidget(scroll);
    }
    auto *cerrar = botonDialogo(d, QStringLiteral("Cerrar"));
    a.botones->addWidget(cerrar);
    // Close accepts the dialog; the result is not used.
    connect(cerrar, &QPushButton::clicked, d, &QDialog::accept);
    // The task ends only when the dialog closes.
    co_await mostrarDialogo(d);
}

// Asks before switching a vendor between active and inactive; the wording, icon and button colour
// follow the current state.
QCoro::Task<> CoordinadoresVendedoresScreen::confirmarToggleActivo(VendedorAfiliado ve) {
    // Only a flag of exactly 1 counts as active; any other value offers activation.
    const bool activo = ve.activo == 1;
    auto *d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogoToggleActivo"));
    const ArmazonDialogo a = armarDialogo(
        d, activo ? QStringLiteral("Inactivar Vendedor") : QStringLiteral("Activar Vendedor"),
        activo ? iconos::pixmap(QStringLiteral("reloj"), 26, QColor(0xF5, 0x7C, 0x00))
               : iconos::pixmap(QStringLiteral("info"), 26, QColor(0x38, 0x8E, 0x3C)));
    auto *t = new QLabel(QStringLiteral("¿Confirmas ") + (activo ? QStringLiteral("inactivar") : QStringLiteral("activar"))
                             + QStringLiteral(" a \"") + ve.nombre + QStringLiteral("\"?"),
                         d);
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    a.cuerpo->addWidget(t);
    // The warning about sales appears only when inactivating.
    if (activo) {
        auto *aviso = nota(QStringLiteral("⚠ El vendedor no podrá registrar ventas mientras esté inactivo. Sus datos e historial se conservan."),
                           QStringLiteral("#FFF3E0"), QStringLiteral("#E65100"), d);
        aviso->setObjectName(QStringLiteral("avisoInactivar"));
        a.cuerpo->addWidget(aviso);
    }
    auto *cancelar = botonDialogo(d, QStringLiteral("Cancelar"));
    auto *ok = botonDialogo(d, activo ? QStringLiteral("Inactivar") : QStringLiteral("Activar"),
                            activo ? colores::naranja : colores::verde);
    a.botones->addWidget(cancelar);
    a.botones->addWidget(ok);
    connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QPointer<CoordinadoresVendedoresScreen> self(this);
    if (co_await mostrarDialogo(d) != QDialog::Accepted || !self)
        co_return;
    escritura_->recargar(recargaDe(this, &CoordinadoresVendedoresScreen::cargarVendedores));
    // Only the vendor's id is sent; which state results is decided by the request itself.
    const auto enviado = co_await escritura_->enviar(&DataSource::toggleActivoVendedor, ve.id);
    if (!enviado)
        co_return;
    const Json r = *enviado;
    // On success the vendor list reloads.
    informar(this, r, QStringLiteral("Error al cambiar estado"), [this] { cargarVendedores(); });
}
