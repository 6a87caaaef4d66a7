/*
 * Builds the login form inside a scroll area over a gradient and checks the fields locally. It
 * then sends them to the server through the loaded module's validarUsuario. On success it replaces
 * itself in the navigator with the screen the module picks for the user, after storing the
 * remembered name. The module entries are looked up in _login and destinoPara; when they are
 * unavailable, both give up without a message of their own. The saved name is restored on the
 * first show, and every preference step is traced to the console.
 */
#include "shell/LoginScreen.h"

#include "platform/Preferencias.h"
#include "platform/Falla.h"
#include "servidor/TrazaConsola.h"
#include "shell/Modulo.h"
#include "shell/Navegador.h"
#include "widgets/Columna.h"
#include "widgets/Iconos.h"
#include "widgets/Progreso.h"
#include "widgets/Accesibles.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Error labels start hidden and show plain text only, so characters that look like markup appear
// literally; _validar fills them and toggles their visibility.
QLabel *etiquetaError(QWidget *padre) {
    auto *l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 9pt;"));
    l->hide();
    return l;
}

// The visible label becomes the field's accessible name, while the hint stays a placeholder that
// vanishes once text is typed; the icon sits at the field's start.
QLineEdit *campo(QWidget *padre, const QString &etiqueta, const QString &pista, const QString &icono) {
    auto *e = new QLineEdit(padre);
    e->setPlaceholderText(pista);
    e->setAccessibleName(etiqueta);
    accesibles::iconoAlInicio(e, iconos::icono(icono));
    e->setMinimumHeight(40);
    return e;
}

}  // namespace

// The canvas under the scroll area is resizable, so it fills the viewport, and the two equal
// stretches around the centred row split the spare height.
LoginScreen::LoginScreen(AppFlavor flavor, QWidget *parent) : Pantalla(parent), flavor_(flavor) {
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(scroll);

    auto *lienzo = new QWidget;
    lienzo->setObjectName(QStringLiteral("fondoLogin"));
    lienzo->setStyleSheet(QStringLiteral("#fondoLogin { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                         "stop:0 #1565C0, stop:1 #42A5F5); }"));
    scroll->setWidget(lienzo);
    auto *centro = new QVBoxLayout(lienzo);
    centro->setContentsMargins(16, 24, 16, 24);

    // Centred both ways, at most 600 wide; the scroll area takes over when
    // the window is shorter than the form.
    auto *columna = new QWidget(lienzo);
    // The Maximum vertical policy keeps the column at its content height, so the stretches above
    // and below take the leftover space.
    columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *col = new QVBoxLayout(columna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    centro->addStretch(1);
    centro->addLayout(filaCentrada(columna, 600));
    centro->addStretch(1);

    // 1. Badge, 2. title.
    auto *insignia = new QLabel(columna);
    insignia->setFixedSize(96, 96);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setPixmap(iconos::pixmap(QStringLiteral("boleto"), 52, QColor(0x15, 0x65, 0xC0)));
    // A radius of half the 96-pixel side turns the white badge into a circle.
    insignia->setStyleSheet(QStringLiteral("background: white; border-radius: 48px;"));
    insignia->setAccessibleName(QStringLiteral("Boleto"));
    col->addWidget(insignia, 0, Qt::AlignHCenter);
    auto *titulo = new QLabel(QStringLiteral("Daltrix"), columna);
    titulo->setStyleSheet(QStringLiteral("color: white; font-size: 28pt; font-weight: bold;"));
    col->addWidget(titulo, 0, Qt::AlignHCenter);
    auto *subtitulo = new QLabel(QStringLiteral("Sistema de Gestión"), columna);
    subtitulo->setStyleSheet(QStringLiteral("color: #E3F2FD; font-size: 13pt;"));
    col->addWidget(subtitulo, 0, Qt::AlignHCenter);

    // 3. The form card.
    auto *tarjeta = new QFrame(columna);
    tarjeta->setObjectName(QStringLiteral("tarjetaLogin"));
    tarjeta->setStyleSheet(QStringLiteral("#tarjetaLogin { background: white; border-radius: 14px; }"));
    auto *form = new QVBoxLayout(tarjeta);
    form->setContentsMargins(28, 28, 28, 28);
    form->setSpacing(6);

    auto *etUsuario = new QLabel(QStringLiteral("Usuario"), tarjeta);
    usuario_ = campo(tarjeta, QStringLiteral("Usuario"), QStringLiteral("Ingresa tu usuario"), QStringLiteral("persona"));
    etUsuario->setBuddy(usuario_);
    errorUsuario_ = etiquetaError(tarjeta);
    errorUsuario_->setObjectName(QStringLiteral("errorUsuario"));
    form->addWidget(etUsuario);
    form->addWidget(usuario_);
    form->addWidget(errorUsuario_);
    form->addSpacing(8);

    auto *etClave = new QLabel(QStringLiteral("Contraseña"), tarjeta);
    clave_ = campo(tarjeta, QStringLiteral("Contraseña"), QStringLiteral("Ingresa tu contraseña"), QStringLiteral("candado"));
    clave_->setEchoMode(QLineEdit::Password);
    etClave->setBuddy(clave_);
    // The eye at the field's end: an open eye while the text shows, a crossed
    // one while it is hidden.
    verClave_ = clave_->addAction(iconos::icono(QStringLiteral("ojo-tachado")), QLineEdit::TrailingPosition);
    verClave_->setObjectName(QStringLiteral("verClave"));
    verClave_->setText(QStringLiteral("Mostrar contraseña"));
    verClave_->setToolTip(QStringLiteral("Mostrar contraseña"));
    errorClave_ = etiquetaError(tarjeta);
    errorClave_->setObjectName(QStringLiteral("errorClave"));
    form->addWidget(etClave);
    form->addWidget(clave_);
    form->addWidget(errorClave_);
    // One flag drives the echo mode, the icon and the action's text and tooltip, so the four
    // always change together.
    connect(verClave_, &QAction::triggered, this, [this] {
        showPassword_ = !showPassword_;
        clave_->setEchoMode(showPassword_ ? QLineEdit::Normal : QLineEdit::Password);
        verClave_->setIcon(iconos::icono(showPassword_ ? QStringLiteral("ojo") : QStringLiteral("ojo-tachado")));
        const QString texto = showPassword_ ? QStringLiteral("Ocultar contraseña") : QStringLiteral("Mostrar contraseña");
        verClave_->setText(texto);
        verClave_->setToolTip(texto);
    });

    recordarme_ = new QCheckBox(QStringLiteral("Recordarme"), tarjeta);
    recordarme_->setAccessibleName(QStringLiteral("Recordarme"));
    form->addSpacing(4);
    form->addWidget(recordarme_);
    form->addSpacing(8);

    // The button shows a progress ring instead of its text while loading.
    auto *marcoBoton = new QWidget(tarjeta);
    marcoBoton->setFixedHeight(46);
    auto *pilaBoton = new QStackedLayout(marcoBoton);
    // StackAll keeps every child shown together. The ring, added first, becomes the current widget
    // and lies over the button. It stays hidden until _setLoading shows it while the button is
    // disabled and text-less.
    pilaBoton->setStackingMode(QStackedLayout::StackAll);
    iniciar_ = new QPushButton(QStringLiteral("INICIAR SESIÓN"), marcoBoton);
    iniciar_->setAccessibleName(QStringLiteral("INICIAR SESIÓN"));
    iniciar_->setMinimumHeight(44);
    iniciar_->setCursor(Qt::PointingHandCursor);
    iniciar_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1565C0; color: white; font-weight: bold; border-radius: 8px; }"
        "QPushButton:disabled { background: #90CAF9; }"));
    progreso_ = new Progreso(marcoBoton, Qt::white);
    progreso_->setAccessibleName(QStringLiteral("Iniciando sesión"));
    pilaBoton->addWidget(progreso_);
    pilaBoton->addWidget(iniciar_);
    progreso_->hide();
    form->addWidget(marcoBoton);
    col->addWidget(tarjeta);

    // 4. Forgotten password.
    auto *olvido = new QPushButton(QStringLiteral("¿Olvidaste tu contraseña?"), columna);
    olvido->setAccessibleName(QStringLiteral("¿Olvidaste tu contraseña?"));
    olvido->setFlat(true);
    olvido->setCursor(Qt::PointingHandCursor);
    olvido->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; }"));
    col->addWidget(olvido, 0, Qt::AlignHCenter);
    connect(olvido, &QPushButton::clicked, this,
            [this] { mostrarInfo(QStringLiteral("Contacta al administrador del sistema"), 4000); });

    // Enter in the password field submits like the button, while Enter in the user field only
    // moves focus to the password.
    connect(iniciar_, &QPushButton::clicked, this, [this] { _login(); });
    connect(clave_, &QLineEdit::returnPressed, this, [this] { _login(); });
    connect(usuario_, &QLineEdit::returnPressed, clave_, qOverload<>(&QWidget::setFocus));
}

// Runs on the first show, so the saved name is in place before focus is chosen: with a restored
// name, focus goes straight to the password.
void LoginScreen::alMostrarPrimeraVez() {
    _loadSavedUsername();
    (usuario_->text().isEmpty() ? usuario_ : clave_)->setFocus();
}

void LoginScreen::_loadSavedUsername() {
    Preferencias prefs;
    const auto guardado = prefs.texto(clavesPreferencia::savedUsername);
    // The name is restored only when remember-me is stored as true and a name exists; a missing
    // flag counts as false.
    if (prefs.booleano(clavesPreferencia::rememberMe).value_or(false) && guardado) {
        usuario_->setText(*guardado);
        recordarme_->setChecked(true);
    }
}

// Both fields are checked on every call, so both labels update together. An empty password gets
// the empty message, not the length one. Example: user empty and password "abc" give two errors
// and false; "ana" and "abcdef" give true. Length counts QString characters.
bool LoginScreen::_validar() {
    QString eUsuario, eClave;
    if (usuario_->text().isEmpty())
        eUsuario = QStringLiteral("Por favor ingresa tu usuario");
    if (clave_->text().isEmpty())
        eClave = QStringLiteral("Por favor ingresa tu contraseña");
    else if (clave_->text().size() < 6)
        eClave = QStringLiteral("La contraseña debe tener al menos 6 caracteres");
    errorUsuario_->setText(eUsuario);
    errorUsuario_->setVisible(!eUsuario.isEmpty());
    errorClave_->setText(eClave);
    errorClave_->setVisible(!eClave.isEmpty());
    return eUsuario.isEmpty() && eClave.isEmpty();
}

// Clearing the text leaves the button blank under the ring; loading_ also makes _login ignore a
// second submit while one is running.
void LoginScreen::_setLoading(bool loading) {
    loading_ = loading;
    iniciar_->setEnabled(!loading);
    iniciar_->setText(loading ? QString() : QStringLiteral("INICIAR SESIÓN"));
    progreso_->setVisible(loading);
}

// Also answers nullptr when the module entries could not be loaded.
Pantalla *LoginScreen::destinoPara(AppFlavor flavor, const UserModel &user) {
    const EnlacesModulo *enlaces = modulo::enlaces();
    return enlaces ? enlaces->destinoPara(flavor, user) : nullptr;
}

// A coroutine: the screen can be destroyed while the server call is awaited, so the QPointer is
// checked after resuming, before any member is touched.
QCoro::Task<> LoginScreen::_login() {
    if (loading_)
        co_return;
    if (!_validar())
        co_return;
    // Without the rest of the program the user has been told already, and it is ending.
    const EnlacesModulo *enlaces = modulo::enlaces();
    if (!enlaces)
        co_return;
    _setLoading(true);
    QPointer<LoginScreen> self(this);
    try {
        const auto validarUsuario = enlaces->validarUsuario;
        // The field texts are read before suspending; the result carries either a user or an
        // optional error text.
        const UserValidationResult r = co_await validarUsuario(usuario_->text(), clave_->text());
        if (!self)
            co_return;
        // Without a user, the server's error is shown, or a generic text when none came; loading
        // is cleared at the end.
        if (!r.user) {
            mostrarError(QStringLiteral("Login fallido: ") + r.error.value_or(QStringLiteral("Error desconocido")));
        } else {
            // A failure while storing preferences is shown and traced, but the login still goes on
            // to its destination.
            try {
                _saveUsername(usuario_->text());
            } catch (const std::exception &e) {
                const QString texto = QStringLiteral("Error guardando preferencias: ") + servidor::textoDe(e);
                trazaConsola(texto);
                mostrarError(texto);
            }
            // Loading is cleared before navigating because the return skips the final reset.
            // Without a navigator, no one would own the new screen, so it is deleted here.
            if (Pantalla *destino = destinoPara(flavor_, *r.user)) {
                _setLoading(false);
                if (Navegador *n = navegador())
                    n->reemplazar(destino);
                else
                    delete destino;
                co_return;
            }
            // The role is not admitted by this flavour, so the user stays here and the button is
            // re-enabled below.
            mostrarError(QStringLiteral("No tienes acceso a esta aplicación"));
        }
    } catch (const std::exception &e) {
        // Exceptions thrown during validation land here too; after the screen is gone, nothing is
        // shown or reset.
        if (!self)
            co_return;
        mostrarAviso(QStringLiteral("Error inesperado: ") + servidor::textoDe(e));
    }
    // Reached after every failure, whether reported by a message or by an exception.
    _setLoading(false);
}

// More than 10 stored keys empties the whole store, remembered name and flag included, before
// saving: 11 keys empty it, 10 keep it. A failed emptying is only traced, never raised to the
// caller.
void LoginScreen::_fixCorruptedPreferences(Preferencias &prefs) {
    try {
        const QStringList claves = prefs.claves();
        trazaConsola(QStringLiteral("Keys existentes: [") + claves.join(QStringLiteral(", ")) + QLatin1Char(']'));
        if (claves.size() > 10) {
            trazaConsola(QStringLiteral("⚠️ Demasiadas preferencias (%1): se vacía el almacén").arg(claves.size()));
            if (!prefs.vaciar())
                throw std::runtime_error("no se pudo vaciar el almacén de preferencias");
        }
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("Error en fixCorruptedPreferences: ") + servidor::textoDe(e));
    }
}

// With remember-me checked, the name is written, then the key is removed and written once more,
// and finally it goes under the backup key. The flag is written whether checked or not, so
// unchecking stops the restoring on the next start without erasing the stored name.
void LoginScreen::_saveUsername(const QString &usuario) {
    try {
        Preferencias prefs;
        _fixCorruptedPreferences(prefs);
        if (recordarme_->isChecked()) {
            bool ok = prefs.escribirTexto(clavesPreferencia::savedUsername, usuario);
            trazaConsola(QStringLiteral("Método 1 - Resultado: ") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
            if (ok) {
                trazaConsola(QStringLiteral("✅ Username guardado en saved_username"));
            } else {
                prefs.quitar(clavesPreferencia::savedUsername);
                ok = prefs.escribirTexto(clavesPreferencia::savedUsername, usuario);
                trazaConsola(QStringLiteral("Método 2 - Resultado: ") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
                if (ok) {
                    trazaConsola(QStringLiteral("✅ Username guardado en saved_username"));
                } else {
                    prefs.escribirTexto(clavesPreferencia::backupUsername, usuario);
                    trazaConsola(QStringLiteral("✅ Username guardado en backup_username"));
                }
            }
        }
        // A failed flag write raises into the handler below, which passes the name to
        // _emergencySave.
        if (!prefs.escribirBooleano(clavesPreferencia::rememberMe, recordarme_->isChecked()))
            throw std::runtime_error("no se pudo escribir remember_me");
    } catch (const std::exception &e) {
        trazaConsola(QStringLiteral("💥 Falla del almacén de preferencias: ") + servidor::textoDe(e));
        _emergencySave(usuario);
    }
}

// Only traces the name to the console; nothing is stored.
void LoginScreen::_emergencySave(const QString &usuario) {
    trazaConsola(QStringLiteral("🚨 GUARDADO DE EMERGENCIA: ") + usuario);
}
