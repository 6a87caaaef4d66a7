/*
 * Builds and drives the user form shared by the creating and editing screens. The constructor
 * fills in the module list, builds every widget in _construir, and then creates a writer that
 * disables the main, Cancel and back buttons while a save runs. The type radios go through
 * elegirTipo, which may apply a module profile, and then through actualizarVisibilidad. That step
 * checks the right radio, shows the location block and the payment box, and calls the subclass
 * hook. A width of 600 switches between one-column and two-column layouts, and validar and datos
 * read the form back out, in that order, when saving.
 */
#include "usuarios/UsuarioFormulario.h"

#include "registros/Montos.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"
#include "usuarios/UsuarioPiezas.h"
#include "usuarios/UsuarioVendedor.h"
#include "widgets/Columna.h"
#include "widgets/Escritura.h"
#include "widgets/FiltroMonto.h"
#include "widgets/Progreso.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace usuarios;

namespace {

// Tints for the type, module and payment icons, and for the password eye.
const QColor azul(0x15, 0x65, 0xC0);
const QColor tinta(0x60, 0x7D, 0x8B);

// A module tile: a click anywhere on it ticks or unticks its box.
class TarjetaModulo : public QFrame {
public:
    // The tile's checkbox lives inside it. A click on the box itself is taken by the box and never
    // reaches the tile.
    TarjetaModulo(QCheckBox *caja, QWidget *padre) : QFrame(padre), caja_(caja) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override {
        // Acts on release inside the tile, so pressing and then dragging out cancels. click()
        // toggles the box and emits its signals as a real click would.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            caja_->click();
    }

private:
    QCheckBox *caja_;
};

QString iconoTipo(TipoUsuario t, bool edicion) {
    switch (t) {
    case TipoUsuario::vendedor: return QStringLiteral("persona");
    case TipoUsuario::digitador: return QStringLiteral("teclado");
    case TipoUsuario::administrador: return QStringLiteral("admin");
    // Only the reporter's icon differs between the creating and editing forms.
    case TipoUsuario::reportador: return edicion ? QStringLiteral("tienda") : QStringLiteral("grafica");
    }
    // Reached only for a value outside the four named types, and answers an empty icon name.
    return {};
}

// The layouts are torn down and rebuilt on each switch between narrow and wide, so a widget is
// removed only where it is actually present.
void sacar(QLayout *l, QWidget *w) {
    if (l->indexOf(w) >= 0)
        l->removeWidget(w);
}

}  // namespace

FormularioUsuario::FormularioUsuario(bool edicion, QWidget *parent) : Pantalla(parent), edicion_(edicion) {
    // cerrada_ is what abierta() answers. Coroutines check it after each await so they don't touch
    // a closed screen.
    connect(this, &Pantalla::cerrada, this, [this] { cerrada_ = true; });
    // Must come before _construir, which builds one tile for each module.
    modulos_ = inicializarModulos();
    _construir();
    // Created after _construir because it locks widgets that _construir makes.
    guardado_ = new Escritura(this);
    guardado_->bloquear({principal_, cancelar_});
    // The back button is found among the bar's tool buttons by its accessible name, "Atrás".
    for (QToolButton *b : barra_->findChildren<QToolButton *>())
        if (b->accessibleName() == QStringLiteral("Atrás"))
            guardado_->bloquear({b});
    // Every form starts with zero amounts. The editing screen overwrites them with the stored
    // values.
    comision_.edicion->setText(QStringLiteral("0.00"));
    salario_.edicion->setText(QStringLiteral("0.00"));
    ahorro_.edicion->setText(QStringLiteral("0.00"));
    // Forced, because no layout exists yet to compare the width against.
    _actualizarDisposicion(true);
    actualizarVisibilidad();
    pintarModulos();
}

// Builds a column with a caption, the line edit, a help line that starts hidden and an error line.
// The error line's object name is the field's name plus "Error", so "campoTelefono" gets
// "campoTelefonoError".
FormularioUsuario::Campo FormularioUsuario::_campo(const QString &etiqueta, const QString &objeto, const QString &icono,
                                                   QWidget *padre) {
    Campo c;
    c.marco = new QWidget(padre);
    auto *v = new QVBoxLayout(c.marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto *et = new QLabel(etiqueta, c.marco);
    et->setTextFormat(Qt::PlainText);
    et->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    c.edicion = new QLineEdit(c.marco);
    c.edicion->setObjectName(objeto);
    c.edicion->setAccessibleName(etiqueta);
    c.edicion->setMinimumHeight(36);
    iconoEnCampo(c.edicion, icono);
    // The caption is tied to the edit as its buddy, so the two go together for focus.
    et->setBuddy(c.edicion);
    c.ayuda = new QLabel(c.marco);
    c.ayuda->setTextFormat(Qt::PlainText);
    c.ayuda->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    c.ayuda->hide();
    c.error = lineaError(c.marco);
    c.error->setObjectName(objeto + QStringLiteral("Error"));
    v->addWidget(et);
    v->addWidget(c.edicion);
    v->addWidget(c.ayuda);
    v->addWidget(c.error);
    return c;
}

// The body is a two-page stack: page 0 shows the waiting indicator and page 1 the scrollable form.
// mostrarFormulario depends on that order.
void FormularioUsuario::_construir() {
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    barra_ = new BarraAplicacion(edicion_ ? QStringLiteral("Editar Usuario ") : QStringLiteral("Crear Usuario"), this);
    col->addWidget(barra_);
    cuerpo_ = new QStackedWidget(this);
    col->addWidget(cuerpo_, 1);
    cuerpo_->addWidget(usuarios::paginaEspera(cuerpo_));
    auto *columna = new QWidget;
    columna_ = new QVBoxLayout(columna);
    columna_->setContentsMargins(16, 16, 16, 24);
    columna_->setSpacing(14);
    paginaDesplazable(cuerpo_, columna, 800);

    // Información Básica.
    QWidget *tBasica = nullptr;
    QVBoxLayout *vb = seccion(tBasica, QStringLiteral("Información Básica"), QStringLiteral("persona"), columna);
    rejillaBasica_ = new QGridLayout;
    rejillaBasica_->setHorizontalSpacing(14);
    rejillaBasica_->setVerticalSpacing(8);
    vb->addLayout(rejillaBasica_);
    nombre_ = _campo(QStringLiteral("Nombre de Usuario*"), QStringLiteral("campoUsuario"), QStringLiteral("persona"), tBasica);
    bloqueClave_ = new QWidget(tBasica);
    auto *vc = new QVBoxLayout(bloqueClave_);
    vc->setContentsMargins(0, 0, 0, 0);
    if (edicion_) {
        // A user's name can't change once created, so editing shows it greyed and read-only with a
        // help line.
        nombre_.edicion->setReadOnly(true);
        nombre_.edicion->setStyleSheet(QStringLiteral("QLineEdit { background: #EEEEEE; color: #757575; }"));
        nombre_.ayuda->setText(QStringLiteral("No se puede cambiar el nombre de usuario"));
        nombre_.ayuda->show();
        // The checkbox exists only in the editing form. Every use of it is guarded by edicion_ or
        // comes from editing-only code.
        cambiarClave_ = new QCheckBox(QStringLiteral("Cambiar contraseña"), bloqueClave_);
        cambiarClave_->setObjectName(QStringLiteral("cambiarClave"));
        cambiarClave_->setAccessibleName(QStringLiteral("Cambiar contraseña"));
        vc->addWidget(cambiarClave_);
    }
    clave_ = _campo(edicion_ ? QStringLiteral("Nueva Contraseña*") : QStringLiteral("Contraseña*"), QStringLiteral("campoClave"),
                    QStringLiteral("candado"), bloqueClave_);
    clave_.edicion->setEchoMode(QLineEdit::Password);
    ojo_ = new QToolButton(clave_.marco);
    ojo_->setObjectName(QStringLiteral("verClave"));
    ojo_->setCursor(Qt::PointingHandCursor);
    ojo_->setAutoRaise(true);
    ojo_->setCheckable(true);
    {
        // The eye sits right of the field, on the field's own row.
        auto *v = static_cast<QVBoxLayout *>(clave_.marco->layout());
        // Moves the edit into a row together with the eye, at the edit's old place in the column,
        // so the help and error lines stay below it.
        const int i = v->indexOf(clave_.edicion);
        auto *fila = new QHBoxLayout;
        fila->setSpacing(2);
        v->removeWidget(clave_.edicion);
        fila->addWidget(clave_.edicion, 1);
        fila->addWidget(ojo_);
        v->insertLayout(i, fila);
    }
    // The icon and the name give the action to take. A hidden password shows "ojo" and "Mostrar
    // contraseña".
    const auto pintarOjo = [this] {
        const bool oculta = clave_.edicion->echoMode() == QLineEdit::Password;
        ojo_->setIcon(usuarios::icono(oculta ? QStringLiteral("ojo") : QStringLiteral("ojo-tachado"), tinta));
        ojo_->setAccessibleName(oculta ? QStringLiteral("Mostrar contraseña") : QStringLiteral("Ocultar contraseña"));
        ojo_->setToolTip(ojo_->accessibleName());
    };
    pintarOjo();
    // The eye's state says shown or hidden, whatever toggled it.
    connect(ojo_, &QToolButton::toggled, this, [this, pintarOjo](bool visible) {
        // A checked eye means the password is shown in plain text.
        clave_.edicion->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
        pintarOjo();
    });
    vc->addWidget(clave_.marco);
    telefono_ = _campo(QStringLiteral("Teléfono*"), QStringLiteral("campoTelefono"), QStringLiteral("telefono"), tBasica);
    telefono_.edicion->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    correo_ = _campo(QStringLiteral("Correo (Opcional)"), QStringLiteral("campoCorreo"), QStringLiteral("correo"), tBasica);
    correo_.edicion->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    columna_->addWidget(tBasica);

    if (edicion_) {
        clave_.marco->hide();
        connect(cambiarClave_, &QCheckBox::toggled, this, [this](bool on) {
            clave_.marco->setVisible(on);
            // Unticking clears the text and its error. A hidden password is then neither validated
            // nor sent.
            if (!on) {
                clave_.edicion->clear();
                fijarError(clave_.error, QString());
            }
        });
    }

    // Configuración.
    QWidget *tConfig = nullptr;
    QVBoxLayout *vcfg = seccion(tConfig, QStringLiteral("Configuración"), QStringLiteral("engrane"), columna);
    // A plain box layout, so _actualizarDisposicion can stack the two columns when the form is
    // narrow.
    columnasConfig_ = new QBoxLayout(QBoxLayout::LeftToRight);
    columnasConfig_->setSpacing(16);
    vcfg->addLayout(columnasConfig_);
    auto *wIzq = new QWidget(tConfig);
    izquierda_ = new QVBoxLayout(wIzq);
    izquierda_->setContentsMargins(0, 0, 0, 0);
    auto *wDer = new QWidget(tConfig);
    auto *derecha = new QVBoxLayout(wDer);
    derecha->setContentsMargins(0, 0, 0, 0);
    columnasConfig_->addWidget(wIzq, 1);
    columnasConfig_->addWidget(wDer, 1);

    auto *captionTipo = new QLabel(QStringLiteral("Tipo de Usuario"), wIzq);
    captionTipo->setStyleSheet(QStringLiteral("font-weight: 600; color: #455A64;"));
    izquierda_->addWidget(captionTipo);
    grupoTipo_ = new QFrame(wIzq);
    grupoTipo_->setObjectName(QStringLiteral("grupoTipo"));
    grupoTipo_->setStyleSheet(QStringLiteral("#grupoTipo { border: 1px solid #CFD8DC; border-radius: 8px; }"));
    dentroGrupo_ = new QVBoxLayout(grupoTipo_);
    dentroGrupo_->setContentsMargins(8, 6, 8, 6);
    dentroGrupo_->setSpacing(2);
    izquierda_->addWidget(grupoTipo_);
    botonesTipo_ = new QButtonGroup(this);
    // Builds one row with a radio and a description line below it, and hands both back through the
    // reference parameters. All radios share one button group, which is exclusive by default, so
    // checking one unchecks the rest.
    const auto opcion = [this](const QString &icono, const QString &etiqueta, QRadioButton *&radio, QLabel *&descripcion) {
        auto *w = new QWidget(grupoTipo_);
        auto *g = new QGridLayout(w);
        g->setContentsMargins(2, 2, 2, 2);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(0);
        radio = new QRadioButton(etiqueta, w);
        radio->setAccessibleName(etiqueta);
        radio->setIcon(usuarios::icono(icono, azul));
        descripcion = new QLabel(w);
        descripcion->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
        g->addWidget(radio, 0, 0);
        g->addWidget(descripcion, 1, 0);
        g->setColumnStretch(0, 1);
        dentroGrupo_->addWidget(w);
        botonesTipo_->addButton(radio);
        return w;
    };
    // radios_ and descripciones_ keep the order of tiposUsuario(). actualizarVisibilidad and
    // _actualizarDisposicion find them by that index.
    for (TipoUsuario t : tiposUsuario()) {
        QRadioButton *r = nullptr;
        QLabel *d = nullptr;
        opcion(iconoTipo(t, edicion_), etiquetaTipo(t), r, d);
        r->setObjectName(QStringLiteral("tipo_") + valorTipo(t));
        d->setText(descripcionTipo(t, false, edicion_));
        radios_.append(r);
        descripciones_.append(d);
        // Checked by a click, the arrow keys or assistive technology alike.
        connect(r, &QRadioButton::toggled, this, [this, t](bool elegido) {
            if (elegido)
                elegirTipo(valorTipo(t), true);
        });
    }
    if (edicion_) {
        QLabel *d = nullptr;
        // An extra radio for a stored type that matches none of the four. Its text is set by
        // mostrarTipoGuardado.
        opcionGuardada_ = opcion(QStringLiteral("persona"), QString(), radioGuardado_, d);
        radioGuardado_->setObjectName(QStringLiteral("tipo_guardado"));
        d->setText(QStringLiteral("Tipo guardado; se conserva al actualizar"));
        opcionGuardada_->hide();
        connect(radioGuardado_, &QRadioButton::toggled, this, [this](bool elegido) {
            if (elegido)
                elegirTipo(tipoGuardado_, false);
        });
    }

    bloqueUbicacion_ = new QWidget(wIzq);
    auto *vu = new QVBoxLayout(bloqueUbicacion_);
    vu->setContentsMargins(0, 4, 0, 0);
    vu->setSpacing(3);
    const QString etUbicacion = edicion_ ? QStringLiteral("Ubicación asignada") : QStringLiteral("Ubicación *");
    auto *lu = new QLabel(etUbicacion, bloqueUbicacion_);
    lu->setTextFormat(Qt::PlainText);
    lu->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    ubicacion_ = new QComboBox(bloqueUbicacion_);
    ubicacion_->setObjectName(QStringLiteral("ubicacion"));
    ubicacion_->setAccessibleName(etUbicacion);
    ubicacion_->setMinimumHeight(34);
    lu->setBuddy(ubicacion_);
    errorUbicacion_ = lineaError(bloqueUbicacion_);
    errorUbicacion_->setObjectName(QStringLiteral("ubicacionError"));
    vu->addWidget(lu);
    vu->addWidget(ubicacion_);
    vu->addWidget(errorUbicacion_);
    // The editing form puts the location inside the type group, while the creating form puts it in
    // the left column.
    if (edicion_)
        dentroGrupo_->addWidget(bloqueUbicacion_);
    else
        izquierda_->addWidget(bloqueUbicacion_);
    // activated fires only on a user's choice. fijarUbicaciones sets ubicacionId_ itself, and the
    // combo's indexes follow ubicaciones_ because both are filled in the same order.
    connect(ubicacion_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < ubicaciones_.size())
            ubicacionId_ = ubicaciones_[i].id;
    });

    Interruptor ia = interruptor(QStringLiteral("Automático?"), wIzq);
    Interruptor ic = interruptor(edicion_ ? QStringLiteral("Coordinador?") : QStringLiteral("coordinador?"), wIzq);
    filaAutomatico_ = ia.fila;
    filaCoordinador_ = ic.fila;
    automatico_ = ia.caja;
    coordinador_ = ic.caja;
    automatico_->setObjectName(QStringLiteral("automatico"));
    coordinador_->setObjectName(QStringLiteral("coordinador"));
    izquierda_->addWidget(filaAutomatico_);
    izquierda_->addWidget(filaCoordinador_);

    auto *lpv = new QLabel(QStringLiteral("Punto de Venta*"), wDer);
    lpv->setStyleSheet(QStringLiteral("color: #455A64; font-weight: 600;"));
    puntoVenta_ = new QComboBox(wDer);
    puntoVenta_->setObjectName(QStringLiteral("puntoVenta"));
    puntoVenta_->setAccessibleName(QStringLiteral("Punto de Venta*"));
    puntoVenta_->setMinimumHeight(34);
    lpv->setBuddy(puntoVenta_);
    errorPuntoVenta_ = lineaError(wDer);
    errorPuntoVenta_->setObjectName(QStringLiteral("puntoVentaError"));
    derecha->addWidget(lpv);
    derecha->addWidget(puntoVenta_);
    derecha->addWidget(errorPuntoVenta_);
    // Whether the payment box shows depends on the chosen point being independent.
    // fijarPuntosVenta blocks this signal while it refills the list.
    connect(puntoVenta_, &QComboBox::currentIndexChanged, this, [this] { actualizarVisibilidad(); });

    // The payment box of a vendor of an independent point of sale.
    auto *caja = new QFrame(wDer);
    caja->setObjectName(QStringLiteral("cajaPago"));
    caja->setStyleSheet(QStringLiteral("#cajaPago { background: #E3F2FD; border: 1px solid #90CAF9; border-radius: 8px; }"));
    cajaPago_ = caja;
    auto *vp = new QVBoxLayout(caja);
    vp->setContentsMargins(10, 8, 10, 10);
    const auto linea = [caja](const QString &icono, const QString &texto, bool negrita) {
        auto *h = new QHBoxLayout;
        auto *i = new QLabel(caja);
        i->setPixmap(pixmapIcono(icono, 18, azul));
        auto *t = new QLabel(texto, caja);
        t->setTextFormat(Qt::PlainText);
        t->setWordWrap(true);
        if (negrita)
            t->setStyleSheet(QStringLiteral("font-weight: bold; color: #0D47A1;"));
        h->addWidget(i);
        h->addWidget(t, 1);
        return h;
    };
    vp->addLayout(linea(QStringLiteral("info"), QStringLiteral("Este vendedor pertenece a un punto independiente"), true));
    // Each amount field shows its help line and a hint, and takes input only through FiltroMonto's
    // two-decimal pattern.
    const auto monto = [this, caja](Campo &c, const QString &etiqueta, const QString &objeto, const QString &icono,
                                    const QString &ayuda, const QString &pista) {
        c = _campo(etiqueta, objeto, icono, caja);
        c.ayuda->setText(ayuda);
        c.ayuda->show();
        c.edicion->setPlaceholderText(pista);
        c.edicion->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        FiltroMonto::instalar(c.edicion, FiltroMonto::patronDosDecimales());
    };
    monto(comision_, QStringLiteral("% Comisión"), QStringLiteral("campoComision"), QStringLiteral("porcentaje"),
          QStringLiteral("Porcentaje por cada venta (puede ser 0)"), QStringLiteral("Ej: 15.00 (o 0.00 si no aplica)"));
    monto(salario_, QStringLiteral("Salario Semanal Fijo"), QStringLiteral("campoSalario"), QStringLiteral("dinero"),
          QStringLiteral("Monto fijo semanal (puede ser 0)"), QStringLiteral("Ej: 3000.00 (o 0.00 si no aplica)"));
    monto(ahorro_, QStringLiteral("Ahorro"), QStringLiteral("campoAhorro"), QStringLiteral("cartera"),
          QStringLiteral("Ahorro semanal"), QStringLiteral("Ej: 300.00"));
    vp->addWidget(comision_.marco);
    vp->addWidget(salario_.marco);
    vp->addLayout(linea(QStringLiteral("bombilla"), QStringLiteral("Puede tener ambos: salario base + comisión"), false));
    vp->addLayout(linea(QStringLiteral("dinero"), QStringLiteral("Ahorro semanal"), true));
    vp->addWidget(ahorro_.marco);
    derecha->addWidget(caja);
    derecha->addStretch(1);
    izquierda_->addStretch(1);
    columna_->addWidget(tConfig);

    if (edicion_) {
        // Filled in by the editing screen, which knows the user's id.
        seccionVendedor_ = nullptr;
    }

    // Permisos de Acceso.
    QVBoxLayout *vm = seccion(tarjetaPermisos_, QStringLiteral("Permisos de Acceso"), QStringLiteral("escudo"), columna);
    auto *intro = new QLabel(QStringLiteral("Selecciona los módulos a los que este usuario tendrá acceso:"), tarjetaPermisos_);
    intro->setWordWrap(true);
    vm->addWidget(intro);
    rejillaModulos_ = new QGridLayout;
    rejillaModulos_->setSpacing(8);
    vm->addLayout(rejillaModulos_);
    // i is captured by value and indexes modulos_, tarjetasModulo_ and casillas_ alike. All three
    // are filled in the same order, one entry per module.
    for (int i = 0; i < modulos_.size(); ++i) {
        const ModuloAcceso &m = modulos_[i];
        auto *casilla = new QCheckBox;
        auto *t = new TarjetaModulo(casilla, tarjetaPermisos_);
        t->setObjectName(QStringLiteral("tarjetaModulo"));
        // Reparented to the tile after the tile exists, because the tile needs the box at
        // construction.
        casilla->setParent(t);
        casilla->setObjectName(QStringLiteral("modulo_") + m.clave);
        casilla->setAccessibleName(m.nombre);
        auto *g = new QGridLayout(t);
        g->setContentsMargins(10, 8, 10, 8);
        auto *ic = new QLabel(t);
        ic->setPixmap(pixmapIcono(m.icono, 24, azul));
        auto *nombre = new QLabel(m.nombre, t);
        nombre->setTextFormat(Qt::PlainText);
        nombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto *desc = new QLabel(m.descripcion, t);
        desc->setTextFormat(Qt::PlainText);
        desc->setWordWrap(true);
        desc->setStyleSheet(QStringLiteral("color: #616161; font-size: 9pt;"));
        g->addWidget(ic, 0, 0, 2, 1, Qt::AlignTop);
        g->addWidget(nombre, 0, 1);
        g->addWidget(desc, 1, 1);
        g->addWidget(casilla, 0, 2, 2, 1, Qt::AlignVCenter);
        g->setColumnStretch(1, 1);
        tarjetasModulo_.append(t);
        casillas_.append(casilla);
        connect(casilla, &QCheckBox::toggled, this, [this, i](bool on) {
            // The box is the source of each module's flag. Toggling it also restyles the tile:
            // tinted blue when enabled, grey when not.
            modulos_[i].habilitado = on;
            tarjetasModulo_[i]->setStyleSheet(on ? QStringLiteral("#tarjetaModulo { background: #E3F2FD; border: 1px solid #1565C0; border-radius: 8px; }")
                                                 : QStringLiteral("#tarjetaModulo { background: #FAFAFA; border: 1px solid #E0E0E0; border-radius: 8px; }"));
        });
    }
    columna_->addWidget(tarjetaPermisos_);

    // Buttons.
    filaBotones_ = new QBoxLayout(QBoxLayout::LeftToRight);
    filaBotones_->setSpacing(10);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), columna);
    cancelar_->setObjectName(QStringLiteral("botonCancelar"));
    cancelar_->setAccessibleName(QStringLiteral("Cancelar"));
    cancelar_->setMinimumHeight(42);
    cancelar_->setCursor(Qt::PointingHandCursor);
    cancelar_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #BDBDBD; border-radius: 8px; background: white; }"
                                            "QPushButton:hover { background: #F5F5F5; }"));
    // Closes with true only after a save whose outcome was uncertain, so the caller can reload.
    // Otherwise it closes with an empty value.
    connect(cancelar_, &QPushButton::clicked, this, [this] { cerrarCon(posibleCambio_ ? QVariant(true) : QVariant()); });
    auto *marco = new QWidget(columna);
    marco->setFixedHeight(42);
    auto *pila = new QStackedLayout(marco);
    // Both widgets show at once in the same place. fijarOcupado raises the spinner over the button
    // and empties the button's text while busy.
    pila->setStackingMode(QStackedLayout::StackAll);
    const QString textoPrincipal = edicion_ ? QStringLiteral("Actualizar Usuario") : QStringLiteral("Crear Usuario");
    principal_ = new QPushButton(textoPrincipal, marco);
    principal_->setObjectName(QStringLiteral("botonPrincipal"));
    principal_->setAccessibleName(textoPrincipal);
    principal_->setCursor(Qt::PointingHandCursor);
    principal_->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold; border-radius: 8px; }"
                                             "QPushButton:hover { background: #1976D2; } QPushButton:disabled { background: #90CAF9; }"));
    progresoPrincipal_ = new Progreso(marco, Qt::white, 20);
    progresoPrincipal_->setAccessibleName(QStringLiteral("Guardando"));
    progresoPrincipal_->hide();
    pila->addWidget(progresoPrincipal_);
    pila->addWidget(principal_);
    // Each subclass implements the save. The editing screen, for example, runs _actualizarUsuario.
    connect(principal_, &QPushButton::clicked, this, [this] { guardar(); });
    filaBotones_->addWidget(cancelar_, 1);
    filaBotones_->addWidget(marco, 1);
    columna_->addLayout(filaBotones_);
}

void FormularioUsuario::resizeEvent(QResizeEvent *e) {
    Pantalla::resizeEvent(e);
    _actualizarDisposicion();
}

void FormularioUsuario::_actualizarDisposicion(bool forzar) {
    // Below 600 pixels the form is narrow. A width of 599 is narrow and 600 is wide, and going
    // from 700 to 650 redoes nothing, because only crossing the threshold or a forced call
    // rebuilds.
    const bool estrecha = width() < 600;
    if (!forzar && dispuesta_ && estrecha == estrecha_)
        return;
    dispuesta_ = true;
    estrecha_ = estrecha;
    for (QWidget *w : {nombre_.marco, bloqueClave_, telefono_.marco, correo_.marco})
        sacar(rejillaBasica_, w);
    // Column 1 loses its stretch first, since the narrow layout leaves it empty.
    rejillaBasica_->setColumnStretch(1, 0);
    if (estrecha_) {
        rejillaBasica_->addWidget(nombre_.marco, 0, 0);
        rejillaBasica_->addWidget(bloqueClave_, 1, 0);
        rejillaBasica_->addWidget(telefono_.marco, 2, 0);
        rejillaBasica_->addWidget(correo_.marco, 3, 0);
    } else {
        rejillaBasica_->addWidget(nombre_.marco, 0, 0, Qt::AlignTop);
        rejillaBasica_->addWidget(bloqueClave_, 0, 1, Qt::AlignTop);
        rejillaBasica_->addWidget(telefono_.marco, 1, 0);
        rejillaBasica_->addWidget(correo_.marco, 1, 1);
        rejillaBasica_->setColumnStretch(1, 1);
    }
    rejillaBasica_->setColumnStretch(0, 1);
    columnasConfig_->setDirection(estrecha_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The editing form keeps its two marks inside the type group when wide,
    // the coordinator first.
    if (edicion_) {
        // Both rows are taken out of both possible layouts before being placed again, whichever
        // layout held them before.
        sacar(dentroGrupo_, filaAutomatico_);
        sacar(dentroGrupo_, filaCoordinador_);
        sacar(izquierda_, filaAutomatico_);
        sacar(izquierda_, filaCoordinador_);
        if (estrecha_) {
            // The two rows go right after the type group, in their own order.
            const int i = izquierda_->indexOf(grupoTipo_) + 1;
            izquierda_->insertWidget(i, filaAutomatico_);
            izquierda_->insertWidget(i + 1, filaCoordinador_);
        } else {
            dentroGrupo_->addWidget(filaCoordinador_);
            dentroGrupo_->addWidget(filaAutomatico_);
        }
    }
    const QList<TipoUsuario> &tipos = tiposUsuario();
    for (int i = 0; i < tipos.size(); ++i)
        descripciones_[i]->setText(descripcionTipo(tipos[i], estrecha_, edicion_));
    for (QWidget *t : tarjetasModulo_)
        sacar(rejillaModulos_, t);
    const int columnas = estrecha_ ? 1 : 2;
    // Five tiles in the wide layout land at (0,0), (0,1), (1,0), (1,1) and (2,0). In the narrow
    // layout tile i sits at row i, column 0.
    for (int i = 0; i < tarjetasModulo_.size(); ++i)
        rejillaModulos_->addWidget(tarjetasModulo_[i], i / columnas, i % columnas);
    filaBotones_->setDirection(estrecha_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void FormularioUsuario::fijarOcupado(bool o) {
    ocupado_ = o;
    principal_->setEnabled(!o);
    // The label is restored from the accessible name, which keeps the button's text while the
    // button is empty.
    principal_->setText(o ? QString() : principal_->accessibleName());
    progresoPrincipal_->setVisible(o);
    if (o)
        progresoPrincipal_->raise();
}

void FormularioUsuario::mostrarFormulario(bool formulario) { cuerpo_->setCurrentIndex(formulario ? 1 : 0); }

void FormularioUsuario::elegirTipo(const QString &valor, bool conPerfil) {
    // Picking the type already chosen changes nothing.
    if (valor == tipo_)
        return;
    tipo_ = valor;
    if (conPerfil) {
        // A type outside the four has no profile, so the modules stay as they are.
        if (const auto t = tipoDeTexto(valor)) {
            aplicarPerfil(modulos_, *t);
            pintarModulos();
        }
    }
    actualizarVisibilidad();
}

void FormularioUsuario::mostrarTipoGuardado(const QString &texto) {
    tipoGuardado_ = texto;
    // radioGuardado_ exists only in the editing form. An empty stored type reads "(sin tipo)".
    radioGuardado_->setText(texto.isEmpty() ? QStringLiteral("(sin tipo)") : texto);
    radioGuardado_->setAccessibleName(radioGuardado_->text());
    opcionGuardada_->show();
}

void FormularioUsuario::fijarPuntosVenta(const QList<PuntoVenta> &lista, std::optional<qint64> elegido, bool primero) {
    puntosVenta_ = lista;
    QSignalBlocker b(puntoVenta_);
    puntoVenta_->clear();
    int indice = -1;
    for (int i = 0; i < lista.size(); ++i) {
        puntoVenta_->addItem(lista[i].nombre);
        // Takes the first point whose id equals the chosen one. A point without an id never
        // matches.
        if (indice < 0 && elegido && lista[i].id == elegido)
            indice = i;
    }
    // primero overrides the match. With ids [3, 7] and chosen 7, the index is 1 without primero
    // and 0 with it. Index -1 leaves nothing chosen, which validar reports.
    if (primero && !lista.isEmpty())
        indice = 0;
    puntoVenta_->setCurrentIndex(indice);
}

void FormularioUsuario::fijarUbicaciones(const QList<Ubicacion> &lista, std::optional<qint64> elegido) {
    ubicaciones_ = lista;
    // Keeps the given id even when no location in the list carries it, in which case the combo
    // stays at -1.
    ubicacionId_ = elegido;
    QSignalBlocker b(ubicacion_);
    ubicacion_->clear();
    int indice = -1;
    for (int i = 0; i < lista.size(); ++i) {
        ubicacion_->addItem(lista[i].nombre);
        if (indice < 0 && elegido && lista[i].id == *elegido)
            indice = i;
    }
    ubicacion_->setCurrentIndex(indice);
}

std::optional<PuntoVenta> FormularioUsuario::puntoVentaElegido() const {
    const int i = puntoVenta_->currentIndex();
    // -1 from an empty combo, or an index past the loaded list, gives no point.
    if (i < 0 || i >= puntosVenta_.size())
        return std::nullopt;
    return puntosVenta_[i];
}

bool FormularioUsuario::pagoVisible() const {
    const auto pv = puntoVentaElegido();
    // Needs all three: a chosen point, a point marked independent, and the vendor type.
    return pv && pv->independiente && tipo_ == QLatin1String("vendedor");
}

void FormularioUsuario::actualizarVisibilidad() {
    // The radio that shows the type: one of the four, or the kept text.
    // Shown, not chosen: the type is already set.
    const auto t = tipoDeTexto(tipo_);
    if (t) {
        QRadioButton *r = radios_[tiposUsuario().indexOf(*t)];
        // Signals are blocked so that checking the radio doesn't call elegirTipo again and apply a
        // profile over the current modules.
        const QSignalBlocker bloqueo(r);
        r->setChecked(true);
    } else if (radioGuardado_) {
        const QSignalBlocker bloqueo(radioGuardado_);
        radioGuardado_->setChecked(true);
    }
    // The location block is for reporters only.
    bloqueUbicacion_->setVisible(tipo_ == QLatin1String("reportador"));
    cajaPago_->setVisible(pagoVisible());
    // Runs last, after the payment box's visibility is known, since the editing screen's hook uses
    // pagoVisible().
    alCambiarVisibilidad();
}

void FormularioUsuario::pintarModulos() {
    for (int i = 0; i < modulos_.size(); ++i) {
        casillas_[i]->setChecked(modulos_[i].habilitado);
        // setChecked emits nothing when the state doesn't change, so toggled is sent by hand. That
        // keeps every tile's style and every flag in modulos_ matching the box.
        emit casillas_[i]->toggled(modulos_[i].habilitado);
    }
}

bool FormularioUsuario::validar() {
    // Every check runs and sets its own error line, so all errors show at once instead of stopping
    // at the first one.
    bool ok = true;
    const auto fijar = [&ok](const Campo &c, const QString &m) {
        fijarError(c.error, m);
        ok = ok && m.isEmpty();
    };
    // When editing, the read-only name only has to be present.
    fijar(nombre_, edicion_ ? validarRequerido(nombre_.edicion->text()) : validarNombreUsuario(nombre_.edicion->text()));
    // The password is checked when creating, or when editing with "Cambiar contraseña" ticked.
    if (!edicion_ || cambiarClave_->isChecked())
        fijar(clave_, validarClave(clave_.edicion->text()));
    else
        fijarError(clave_.error, QString());
    fijar(telefono_, validarRequerido(telefono_.edicion->text()));
    fijar(correo_, validarCorreo(correo_.edicion->text()));
    // A location is required only when creating a reporter. Editing shows the assigned location
    // without requiring one.
    const QString mUbicacion = !edicion_ && tipo_ == QLatin1String("reportador") && ubicacion_->currentIndex() < 0
                                   ? QStringLiteral("Selecciona una ubicación")
                                   : QString();
    fijarError(errorUbicacion_, mUbicacion);
    ok = ok && mUbicacion.isEmpty();
    const QString mPv = puntoVentaElegido() ? QString() : QStringLiteral("Selecciona un punto de venta");
    fijarError(errorPuntoVenta_, mPv);
    ok = ok && mPv.isEmpty();
    if (pagoVisible()) {
        fijar(comision_, validarComision(comision_.edicion->text()));
        fijar(salario_, validarMontoNoNegativo(salario_.edicion->text()));
        fijar(ahorro_, validarMontoNoNegativo(ahorro_.edicion->text()));
    } else {
        for (const Campo *c : {&comision_, &salario_, &ahorro_})
            fijarError(c->error, QString());
    }
    return ok;
}

DatosUsuario FormularioUsuario::datos() const {
    DatosUsuario d;
    d.usuario = nombre_.edicion->text();
    d.telefono = telefono_.edicion->text();
    // An empty e-mail stays unset rather than being sent as an empty text.
    if (!correo_.edicion->text().isEmpty())
        d.correo = correo_.edicion->text();
    d.tipoUsuario = tipo_;
    if (const auto pv = puntoVentaElegido())
        d.puntoVentaId = pv->id.value_or(0);
    d.automatico = automatico_->isChecked();
    d.coordinador = coordinador_->isChecked();
    // Only reporters carry a location id.
    if (tipo_ == QLatin1String("reportador"))
        d.indUbicacionId = ubicacionId_;
    d.permisos = mapaBanderas(modulos_);
    if (pagoVisible()) {
        // An amount leerMonto can't read counts as 0. The payment fields are sent only while the
        // payment box applies.
        const auto leer = [](const Campo &c) { return montos::leerMonto(c.edicion->text()).value_or(0); };
        const Pago p = derivarPago(leer(comision_), leer(salario_), leer(ahorro_));
        d.tipoPago = p.tipoPago;
        d.porcentajeComision = p.porcentajeComision;
        d.salarioFijo = p.salarioFijo;
        d.ahorroSemanal = p.ahorroSemanal;
    }
    return d;
}

void FormularioUsuario::fallaAlGuardar(const QString &prefijo, const std::exception &e) {
    QString texto = prefijo + servidor::textoDe(e);
    // When the server's outcome is uncertain, the notice is added to the message. posibleCambio_
    // also makes Cancel close with true.
    if (servidor::desenlaceIncierto(e)) {
        posibleCambio_ = true;
        texto += QLatin1Char(' ') + servidor::avisoDesenlaceIncierto();
    }
    mostrarError(texto);
}
