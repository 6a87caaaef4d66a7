/*
 * Builds a vendor's configuration card with two tabs, prizes and per-number limits, each with a
 * switch choosing between the point of sale's values and the vendor's own. The state lives in
 * `premios_` (bet/prize pairs), `limites_` (number to limit) and the flags `usarPremios_` and
 * `usarLimites_`. Handlers change that state first and then call the `_pintar*` methods, which
 * rebuild the widgets from it. `_cargarConfiguracionExistente` fills the state for the loaded
 * user, the copy buttons fetch the point's values after a confirmation, and the saves go through
 * two `Escritura` objects that reload with the same loader. Each coroutine holds a `QPointer` and
 * checks `vivo()` after every await before touching members.
 */
#include "usuarios/UsuarioVendedor.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "servidor/TrazaConsola.h"
#include "shell/Navegador.h"
#include "usuarios/UsuarioPiezas.h"
#include "ventas/DataSourceVentas.h"
#include "widgets/ConfirmacionDialog.h"
#include "widgets/Dialogos.h"
#include "widgets/Escritura.h"
#include "widgets/FiltroMonto.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using servidor::Json;

namespace usuarios {

namespace {
// This limit is shown, saved and copied for any number 00–99 that has no value of its own.
constexpr double limitePorDefecto = 500;

// For example, 1500 becomes "L.1500.00".
QString dinero(double v) { return QStringLiteral("L.") + QString::number(v, 'f', 2); }

// The value is whole when truncation leaves it unchanged: 25 passes and 25.5 fails. NaN never
// equals itself, so it fails too.
bool entero(double v) { return std::trunc(v) == v; }

// A prize the sale can read back: whole, not negative, and small enough to
// travel as a whole number without being cut to something else.
bool premioValido(double v) { return entero(v) && v >= 0 && v <= 9007199254740992.0; }

// A typed number of any sign; none when the text does not read as one.
std::optional<double> numeroEscrito(const QString &t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// A bet already in the table keeps its position and takes the new prize. When the server lists a
// bet twice, the last prize wins.
void poner(QList<ParPremio> &tabla, double apuesta, double premio) {
    for (ParPremio &p : tabla)
        if (p.first == apuesta) {
            p.second = premio;
            return;
        }
    tabla.append({apuesta, premio});
}
}  // namespace

// For example, a multiplier of 70 gives (5, 350), (10, 700) and so on up to (500, 35000).
QList<ParPremio> tablaPorDefecto(double multiplicador) {
    QList<ParPremio> t;
    for (double a : {5, 10, 15, 20, 25, 30, 40, 50, 100, 500})
        t.append({a, multiplicador * a});
    return t;
}

// Pairs are checked in table order and the first failure's message is returned; an empty string
// means every pair passed. The third check catches negatives and values beyond 2⁵³, which the
// decimal checks let through.
QString fraccionEnTabla(const QList<ParPremio> &tabla) {
    for (const auto &[apuesta, premio] : tabla) {
        if (!entero(apuesta))
            return QStringLiteral("La apuesta %1 tiene decimales; solo se guardan montos enteros").arg(dinero(apuesta));
        if (!entero(premio))
            return QStringLiteral("El premio %1 de la apuesta %2 tiene decimales; solo se guardan premios enteros")
                .arg(dinero(premio), dinero(apuesta));
        if (!premioValido(premio) || !premioValido(apuesta))
            return QStringLiteral("El premio debe ser un número entero no negativo");
    }
    return {};
}

// Each element's "apuesta" and "premio" fields go through `poner`, so repeated bets collapse into
// one row.
QList<ParPremio> paresDeRespuesta(const Json &lista) {
    QList<ParPremio> t;
    for (const Json &e : lector::lista(lista))
        poner(t, lector::numero(e, "apuesta"), lector::numero(e, "premio"));
    return t;
}

}  // namespace usuarios

using namespace usuarios;

SeccionVendedor::SeccionVendedor(qint64 usuarioId, std::function<bool()> abierta, QWidget *parent)
    : QWidget(parent), usuarioId_(usuarioId), abierta_(std::move(abierta)) {
    setObjectName(QStringLiteral("seccionVendedor"));
    QWidget *tarjeta = nullptr;
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *v = seccion(tarjeta, QStringLiteral("Configuración de Vendedor"), QStringLiteral("vendedor"), this);
    raiz->addWidget(tarjeta);
    auto *nota = new QLabel(QStringLiteral("Este vendedor puede tener su propia configuración de premios y límites, o usar la del punto de venta"), tarjeta);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #616161;"));
    v->addWidget(nota);
    pestanas_ = new QTabWidget(tarjeta);
    // The height is fixed so that each tab's own scroll area handles long content, such as the 100
    // limit rows, instead of the card growing.
    pestanas_->setFixedHeight(460);
    v->addWidget(pestanas_);

    const auto botonAzul = [](const QString &texto, QWidget *padre) {
        auto *b = new QPushButton(texto, padre);
        b->setAccessibleName(texto);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(36);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold; border-radius: 6px; padding: 6px 14px; }"
                                        "QPushButton:hover { background: #1976D2; }"));
        return b;
    };
    const auto botonCopiar = [](QWidget *padre) {
        auto *b = new QPushButton(icono(QStringLiteral("copiar"), QColor(0x15, 0x65, 0xC0)), QStringLiteral("Copiar del Punto de Venta"), padre);
        b->setAccessibleName(QStringLiteral("Copiar del Punto de Venta"));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #1565C0; color: #1565C0; border-radius: 6px; padding: 6px 12px; background: white; }"));
        return b;
    };

    // One tab: its copy button, its switch and the editor the switch shows.
    struct Pestana {
        QPushButton *copiar;
        Interruptor interruptor;
        QWidget *editor;
        QVBoxLayout *columna;
    };
    // Each tab is a scroll area holding the copy button, the switch row and an editor widget.
    // `objeto` names the controls, for example "copiarPremios" and "usarPremios". The returned
    // column is the editor's layout, which the caller fills.
    const auto pestana = [this, botonCopiar](const QString &titulo, const QString &objeto, const QString &interruptorTitulo,
                                             const QString &si, const QString &no) {
        // The scroll area and its inner widget start without a parent; `setWidget` and `addTab`
        // take ownership of them.
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *w = new QWidget;
        scroll->setWidget(w);
        pestanas_->addTab(scroll, titulo);
        auto *col = new QVBoxLayout(w);
        col->setSpacing(8);
        Pestana p{botonCopiar(w), interruptor(interruptorTitulo, w, si, no), new QWidget(w), nullptr};
        p.copiar->setObjectName(QStringLiteral("copiar") + objeto);
        p.interruptor.caja->setObjectName(QStringLiteral("usar") + objeto);
        col->addWidget(p.copiar, 0, Qt::AlignLeft);
        col->addWidget(p.interruptor.fila);
        col->addWidget(p.editor);
        col->addStretch(1);
        p.columna = new QVBoxLayout(p.editor);
        p.columna->setContentsMargins(0, 0, 0, 0);
        return p;
    };

    // Prizes.
    {
        const Pestana t = pestana(QStringLiteral("Configuración de Premios"), QStringLiteral("Premios"),
                                  QStringLiteral("Usar configuración personalizada"),
                                  QStringLiteral("Este vendedor tiene su propia configuración"),
                                  QStringLiteral("Usando configuración del punto de venta"));
        QPushButton *copiar = t.copiar;
        interruptorPremios_ = t.interruptor.caja;
        subtituloPremios_ = t.interruptor.subtitulo;
        editorPremios_ = t.editor;
        QVBoxLayout *ve = t.columna;
        auto *fm = new QHBoxLayout;
        auto *et = new QLabel(QStringLiteral("Multiplicador Global"), editorPremios_);
        // The field starts from the current `multiplicador_`, so the text and the value agree
        // before any edit.
        campoMultiplicador_ = new QLineEdit(usuarios::textoDecimal(multiplicador_), editorPremios_);
        campoMultiplicador_->setObjectName(QStringLiteral("multiplicador"));
        campoMultiplicador_->setAccessibleName(QStringLiteral("Multiplicador Global"));
        campoMultiplicador_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        et->setBuddy(campoMultiplicador_);
        auto *sufijo = new QLabel(QStringLiteral("x"), editorPremios_);
        QPushButton *aplicar = botonAzul(QStringLiteral("Aplicar"), editorPremios_);
        aplicar->setObjectName(QStringLiteral("aplicarMultiplicador"));
        fm->addWidget(et);
        fm->addWidget(campoMultiplicador_, 1);
        fm->addWidget(sufijo);
        fm->addWidget(aplicar);
        ve->addLayout(fm);
        auto *cab = new QHBoxLayout;
        // The empty third header sits over the edit-button column, and all three share stretch 1
        // like the rows below, so the columns line up.
        for (const char *t : {"Apuesta", "Premio", ""}) {
            auto *l = new QLabel(QString::fromUtf8(t), editorPremios_);
            l->setTextFormat(Qt::PlainText);
            l->setStyleSheet(QStringLiteral("font-weight: bold;"));
            cab->addWidget(l, 1);
        }
        ve->addLayout(cab);
        filasPremios_ = new QVBoxLayout;
        ve->addLayout(filasPremios_);
        QPushButton *guardar = botonAzul(QStringLiteral("Guardar Configuración de Premios"), editorPremios_);
        guardar->setObjectName(QStringLiteral("guardarPremios"));
        ve->addWidget(guardar);

        connect(copiar, &QPushButton::clicked, this, [this] { _copiarPremiosDelPunto(); });
        // Toggled, not clicked, so the keyboard and assistive technology
        // switch it too; the screen's own repaint of the state is no change.
        connect(interruptorPremios_, &QCheckBox::toggled, this, [this](bool on) {
            if (on == usarPremios_)
                return;
            // Turning the switch on loads the point's table as a starting point; turning it off
            // clears the table, so the editor shows no rows.
            usarPremios_ = on;
            if (on) {
                // The loading coroutine is not awaited. The repaint below shows the current table,
                // and the coroutine repaints again once the point's answer arrives.
                _cargarConfigBasePremios();
            } else {
                premios_.clear();
            }
            _pintarInterruptores();
            _pintarPremios();
        });
        connect(campoMultiplicador_, &QLineEdit::textChanged, this, [this](const QString &t) {
            // Unreadable text falls back to 70 rather than keeping the previous value, so clearing
            // the field and pressing Aplicar builds the table at 70×.
            multiplicador_ = numeroEscrito(t).value_or(70);
        });
        connect(aplicar, &QPushButton::clicked, this, [this] { _aplicarMultiplicador(); });
        connect(guardar, &QPushButton::clicked, this, [this] { _guardarConfigPremiosUsuario(); });
        // Saves go through this object, which is given the four controls of the tab and a reload
        // that reruns `_cargarConfiguracionExistente`.
        guardadoPremios_ = new Escritura(this);
        guardadoPremios_->bloquear({guardar, interruptorPremios_, copiar, aplicar})
            .recargar(recargaDe(this, &SeccionVendedor::_cargarConfiguracionExistente));
    }

    // Limits.
    {
        const Pestana t = pestana(QStringLiteral("Límites por Número"), QStringLiteral("Limites"),
                                  QStringLiteral("Usar límites personalizados"),
                                  QStringLiteral("Este vendedor tiene sus propios límites"),
                                  QStringLiteral("Usando límites del punto de venta"));
        QPushButton *copiar = t.copiar;
        interruptorLimites_ = t.interruptor.caja;
        subtituloLimites_ = t.interruptor.subtitulo;
        editorLimites_ = t.editor;
        QVBoxLayout *ve = t.columna;
        auto *ft = new QHBoxLayout;
        auto *et = new QLabel(QStringLiteral("Valor para todos los números"), editorLimites_);
        auto *prefijo = new QLabel(QStringLiteral("L. "), editorLimites_);
        limiteTodos_ = new QLineEdit(editorLimites_);
        limiteTodos_->setObjectName(QStringLiteral("limiteTodos"));
        limiteTodos_->setAccessibleName(QStringLiteral("Valor para todos los números"));
        limiteTodos_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        FiltroMonto::instalar(limiteTodos_, FiltroMonto::patronDosDecimales());
        et->setBuddy(limiteTodos_);
        QPushButton *aplicar = botonAzul(QStringLiteral("Aplicar a todos"), editorLimites_);
        aplicar->setObjectName(QStringLiteral("aplicarTodos"));
        ft->addWidget(et);
        ft->addWidget(prefijo);
        ft->addWidget(limiteTodos_, 1);
        ft->addWidget(aplicar);
        ve->addLayout(ft);
        // One row per number from 00 to 99. The loop variable is captured so that each field
        // writes only its own key.
        for (int n = 0; n < 100; ++n) {
            auto *fila = new QHBoxLayout;
            // The number is zero-padded to two digits, so 7 shows as "07"; the field's object name
            // and accessible name use the same padding.
            auto *insig = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), editorLimites_);
            insig->setTextFormat(Qt::PlainText);
            insig->setFixedSize(36, 26);
            insig->setAlignment(Qt::AlignCenter);
            insig->setStyleSheet(QStringLiteral("background: #1565C0; color: white; font-weight: bold; border-radius: 6px;"));
            auto *etL = new QLabel(QStringLiteral("Límite"), editorLimites_);
            auto *pre = new QLabel(QStringLiteral("L. "), editorLimites_);
            auto *campo = new QLineEdit(editorLimites_);
            campo->setObjectName(QStringLiteral("limite%1").arg(n, 2, 10, QLatin1Char('0')));
            campo->setAccessibleName(QStringLiteral("Límite %1").arg(n, 2, 10, QLatin1Char('0')));
            campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            etL->setBuddy(campo);
            fila->addWidget(insig);
            fila->addWidget(etL);
            fila->addWidget(pre);
            fila->addWidget(campo, 1);
            ve->addLayout(fila);
            camposLimite_.append(campo);
            // `textEdited` fires only for typing, not for the `setText` calls in `_pintarLimites`,
            // so repainting does not write back into `limites_`. Text that does not read as a
            // number leaves the stored limit as it was.
            connect(campo, &QLineEdit::textEdited, this, [this, n](const QString &t) {
                if (const auto v = numeroEscrito(t))
                    limites_[n] = *v;
            });
        }
        QPushButton *guardar = botonAzul(QStringLiteral("Guardar Límites Personalizados"), editorLimites_);
        guardar->setObjectName(QStringLiteral("guardarLimites"));
        ve->addWidget(guardar);

        connect(copiar, &QPushButton::clicked, this, [this] { _copiarLimitesDelPunto(); });
        // This follows the same pattern as the prize switch. Turning it on fills defaults
        // synchronously through `_cargarLimitesBase`; turning it off empties the map, so every
        // field shows 500.00.
        connect(interruptorLimites_, &QCheckBox::toggled, this, [this](bool on) {
            if (on == usarLimites_)
                return;
            usarLimites_ = on;
            if (on)
                _cargarLimitesBase();
            else
                limites_.clear();
            _pintarInterruptores();
            _pintarLimites();
        });
        connect(aplicar, &QPushButton::clicked, this, [this] { _aplicarLimiteATodos(); });
        connect(guardar, &QPushButton::clicked, this, [this] { _guardarLimitesUsuario(); });
        guardadoLimites_ = new Escritura(this);
        guardadoLimites_->bloquear({guardar, interruptorLimites_, copiar, aplicar})
            .recargar(recargaDe(this, &SeccionVendedor::_cargarConfiguracionExistente));
    }
    // Both flags start false, so the switches are drawn off and the editors hidden until a load or
    // a toggle sets them.
    _pintarInterruptores();
    _pintarPremios();
    _pintarLimites();
}

void SeccionVendedor::_pintarInterruptores() {
    // `setChecked` emits `toggled` only when the state changes, and the handlers then find their
    // flag already equal and return.
    interruptorPremios_->setChecked(usarPremios_);
    interruptorLimites_->setChecked(usarLimites_);
    editorPremios_->setVisible(usarPremios_);
    editorLimites_->setVisible(usarLimites_);
}

void SeccionVendedor::_pintarPremios() {
    // Each row is taken out of the layout and hidden at once, then deleted only when control
    // returns to the event loop. The rows' edit buttons connect to this object, so their
    // connections end with them.
    while (filasPremios_->count() > 0) {
        QLayoutItem *item = filasPremios_->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < premios_.size(); ++i) {
        auto *fila = new QWidget(editorPremios_);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto *a = new QLabel(dinero(premios_[i].first), fila);
        a->setTextFormat(Qt::PlainText);
        auto *p = new QLabel(dinero(premios_[i].second), fila);
        p->setTextFormat(Qt::PlainText);
        p->setObjectName(QStringLiteral("premio"));
        p->setStyleSheet(QStringLiteral("color: #388E3C; font-weight: bold;"));
        auto *lapiz = new QPushButton(icono(QStringLiteral("editar"), QColor(0x15, 0x65, 0xC0)), QString(), fila);
        lapiz->setObjectName(QStringLiteral("editarPremio"));
        lapiz->setAccessibleName(QStringLiteral("Editar premio de ") + dinero(premios_[i].first));
        lapiz->setToolTip(lapiz->accessibleName());
        lapiz->setFlat(true);
        h->addWidget(a, 1);
        h->addWidget(p, 1);
        h->addWidget(lapiz, 1, Qt::AlignLeft);
        filasPremios_->addWidget(fila);
        // The row index is captured by value; because the rows are rebuilt after every change to
        // `premios_`, each index matches its row.
        connect(lapiz, &QPushButton::clicked, this, [this, i] { _editarPremio(i); });
    }
}

void SeccionVendedor::_pintarLimites() {
    // Numbers without an entry show the default. For example, an empty map shows "500.00" in all
    // 100 fields.
    for (int n = 0; n < camposLimite_.size(); ++n)
        camposLimite_[n]->setText(QString::number(limites_.value(n, limitePorDefecto), 'f', 2));
}

// Does nothing until `cargado_` holds a user. It fetches the prizes and then the limits in turn.
// Each part replaces the state and turns its switch on only when the reply succeeds,
// `tiene_configuracion` is exactly true, and the list is a non-empty array; otherwise the current
// state is kept.
QCoro::Task<> SeccionVendedor::_cargarConfiguracionExistente() {
    if (!cargado_)
        co_return;
    QPointer<SeccionVendedor> self(this);
    // The id is read before the first await, so both requests ask about the same user.
    const qint64 id = *cargado_;
    try {
        const Json p = co_await DataSource::obtenerConfiguracionPremiosUsuario(id);
        if (!self || !vivo())
            co_return;
        const auto lista = p.find("configuracion");
        // Comparing with `Json(true)` means that 1 or "true" in the reply do not count as having a
        // configuration.
        if (servidor::exito(p) && p.value("tiene_configuracion", Json()) == Json(true) && lista != p.end()
            && lista->is_array() && !lista->empty()) {
            premios_ = paresDeRespuesta(*lista);
            usarPremios_ = true;
        }
        const Json l = co_await DataSource::listarLimitesNumerosUsuario(id);
        if (!self || !vivo())
            co_return;
        const auto limites = l.find("limites");
        if (servidor::exito(l) && l.value("tiene_configuracion", Json()) == Json(true) && limites != l.end()
            && limites->is_array() && !limites->empty()) {
            QMap<int, double> m;
            for (const Json &e : *limites)
                m[static_cast<int>(lector::entero(e, "numero"))] = lector::numero(e, "limite");
            limites_ = m;
            usarLimites_ = true;
        }
    } catch (const std::exception &e) {
        // An exception in the prize request skips the limits request, but the repaint below still
        // runs with whatever state was reached.
        trazaConsola(QStringLiteral("Error cargando configuración existente: ") + servidor::textoDe(e));
    }
    if (!self || !vivo())
        co_return;
    _pintarInterruptores();
    _pintarPremios();
    _pintarLimites();
}

// Gives the prize switch a starting table from the point of sale. Without a point it does nothing,
// so `premios_` stays empty.
QCoro::Task<> SeccionVendedor::_cargarConfigBasePremios() {
    if (!puntoVenta_)
        co_return;
    QPointer<SeccionVendedor> self(this);
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(*puntoVenta_, usuarioId_);
    if (!self || !vivo())
        co_return;
    try {
        const auto lista = r.find("configuracion");
        // A successful reply with a "configuracion" field replaces the table, even when that list
        // is empty. Any other reply falls back to the multiplier table below.
        if (servidor::exito(r) && lista != r.end()) {
            premios_ = paresDeRespuesta(*lista);
        } else {
            _aplicarMultiplicador();
            // The point's own table could not be read: the defaults stand in,
            // and the administrator is told so before saving them.
            if (!servidor::exito(r)) {
                const auto e = r.find("error");
                // A missing or null "error" gives the generic message; otherwise the error's own
                // text is shown.
                mostrarError(this, e == r.end() || e->is_null() ? QStringLiteral("No se pudo leer la configuración del punto de venta")
                                                                : lector::textoDeValor(*e));
            }
        }
    } catch (const std::exception &e) {
        const QString t = QStringLiteral("Error al cargar configuración base: ") + servidor::textoDe(e);
        mostrarError(this, t);
        trazaConsola(t);
    }
    // The repaint runs after an exception too, showing whatever `premios_` holds.
    _pintarPremios();
}

void SeccionVendedor::_aplicarMultiplicador() {
    // Replaces the whole table, including hand-edited prizes, with the ten default bets times the
    // current multiplier.
    premios_ = tablaPorDefecto(multiplicador_);
    _pintarPremios();
}

// The bet is remembered before the dialog is awaited, and the update afterwards matches rows by
// bet rather than by index, so it still lands correctly if the table was rebuilt while the dialog
// was open.
QCoro::Task<> SeccionVendedor::_editarPremio(int fila) {
    if (fila < 0 || fila >= premios_.size())
        co_return;
    QPointer<SeccionVendedor> self(this);
    const double apuesta = premios_[fila].first;
    auto *dialogo = new QDialog(this);
    dialogo->setObjectName(QStringLiteral("editarPremio"));
    ArmazonDialogo a = armarDialogo(dialogo, QStringLiteral("Editar Premio para ") + dinero(apuesta));
    auto *fc = new QHBoxLayout;
    auto *et = new QLabel(QStringLiteral("Premio"), dialogo);
    auto *pre = new QLabel(QStringLiteral("L."), dialogo);
    auto *campo = new QLineEdit(lector::textoDeValor(Json(premios_[fila].second)), dialogo);
    campo->setObjectName(QStringLiteral("campoPremio"));
    campo->setAccessibleName(QStringLiteral("Premio"));
    campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    et->setBuddy(campo);
    fc->addWidget(et);
    fc->addWidget(pre);
    fc->addWidget(campo, 1);
    a.cuerpo->addLayout(fc);
    QLabel *error = lineaError(dialogo);
    error->setObjectName(QStringLiteral("errorPremio"));
    a.cuerpo->addWidget(error);
    QPushButton *cancelar = botonDialogo(dialogo, QStringLiteral("Cancelar"));
    QPushButton *guardar = botonDialogo(dialogo, QStringLiteral("Guardar"), "#1565C0");
    a.botones->addWidget(cancelar);
    a.botones->addWidget(guardar);
    // The result is shared between the button's lambda and this coroutine, so it outlives the
    // lambda's frame and can be read after the dialog closes.
    auto valor = std::make_shared<std::optional<double>>();
    connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    connect(guardar, &QPushButton::clicked, dialogo, [dialogo, campo, error, valor] {
        const auto v = numeroEscrito(campo->text());
        // A text that is not a number closes the dialog and changes nothing.
        // Prizes are stored whole: a fraction would be cut on the way.
        if (v && !entero(*v)) {
            fijarError(error, QStringLiteral("El premio debe ser un número entero"));
            return;
        }
        // Whole numbers reach this check, so it rejects negatives and values beyond 2⁵³.
        if (v && !premioValido(*v)) {
            fijarError(error, QStringLiteral("El premio debe ser un número entero no negativo"));
            return;
        }
        *valor = v;
        dialogo->accept();
    });
    const int r = co_await mostrarDialogo(dialogo);
    // An empty result, from text that is not a number, ends here without changing the table.
    if (!self || !vivo() || r != QDialog::Accepted || !*valor)
        co_return;
    // Every row with this bet takes the new prize.
    for (ParPremio &p : premios_)
        if (p.first == apuesta)
            p.second = **valor;
    _pintarPremios();
}

QCoro::Task<bool> SeccionVendedor::_confirmarCopia(QString titulo, QString texto, QString objeto) {
    QPointer<SeccionVendedor> self(this);
    auto *dialogo = new ConfirmacionDialog(titulo, texto, QStringLiteral("Copiar"), QStringLiteral("Cancelar"), {}, {}, this);
    dialogo->setObjectName(objeto);
    const int respuesta = co_await mostrarDialogo(dialogo);
    // The result is false when the widget has gone, `vivo()` fails, or the dialog was not
    // accepted.
    co_return self && vivo() && respuesta == QDialog::Accepted;
}

QCoro::Task<> SeccionVendedor::_copiarPremiosDelPunto() {
    if (!puntoVenta_)
        co_return;
    QPointer<SeccionVendedor> self(this);
    const bool copiar = co_await _confirmarCopia(QStringLiteral("Copiar Premios"),
                                                 QStringLiteral("¿Desea copiar la configuración de premios del punto de venta? Esto sobrescribirá los valores actuales."),
                                                 QStringLiteral("copiarPremiosDialogo"));
    // `puntoVenta_` is checked again because it can change while the confirmation is open.
    if (!self || !copiar || !puntoVenta_)
        co_return;
    const Json r = co_await DataSource::obtenerConfiguracionPremiosV2(*puntoVenta_, usuarioId_);
    if (!self || !vivo())
        co_return;
    try {
        const auto lista = r.find("configuracion");
        // A successful copy also turns the prize switch on, so the copied table becomes the
        // vendor's own and the editor is shown.
        if (servidor::exito(r) && lista != r.end()) {
            premios_ = paresDeRespuesta(*lista);
            usarPremios_ = true;
            _pintarInterruptores();
            _pintarPremios();
            mostrarExito(this, QStringLiteral("Configuración de premios copiada del punto de venta"));
        } else {
            mostrarError(this, QStringLiteral("No hay configuración de premios en el punto de venta"));
        }
    } catch (const std::exception &e) {
        mostrarError(this, QStringLiteral("Error al copiar premios: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> SeccionVendedor::_guardarConfigPremiosUsuario() {
    if (!cargado_) {
        mostrarError(this, QStringLiteral("Usuario no cargado"));
        co_return;
    }
    // The whole table is checked before anything is sent, and only the first failing pair's
    // message is shown.
    if (const QString fraccion = fraccionEnTabla(premios_); !fraccion.isEmpty()) {
        mostrarError(this, fraccion);
        co_return;
    }
    QPointer<SeccionVendedor> self(this);
    const qint64 usuario = *cargado_;
    // The table is copied so that edits made during the send do not change what is sent.
    const QList<ParPremio> tabla = premios_;
    try {
        const auto ok = co_await guardadoPremios_->enviar(&DataSource::guardarConfiguracionPremiosUsuario, usuario, tabla);
        // An empty result from `enviar` ends quietly; only a present result shows success or
        // failure.
        if (!ok || !self || !vivo())
            co_return;
        if (*ok)
            mostrarExito(this, QStringLiteral("Configuración de premios guardada exitosamente"));
        else
            mostrarError(this, QStringLiteral("Error al guardar configuración de premios"));
    } catch (const std::exception &) {
        // The table may be stored: what the server holds reloads through the
        // write, which holds until then.
        if (!self || !vivo())
            co_return;
        mostrarError(this, QStringLiteral("Error al guardar configuración de premios") + QLatin1Char(' ')
                               + servidor::avisoDesenlaceIncierto());
    }
}

// Fills 00–99 with the default, not with the point's values; those come only through the copy
// button. Without a point, `limites_` is left as it was.
void SeccionVendedor::_cargarLimitesBase() {
    if (!puntoVenta_)
        return;
    limites_.clear();
    for (int n = 0; n < 100; ++n)
        limites_[n] = limitePorDefecto;
}

void SeccionVendedor::_aplicarLimiteATodos() {
    const QString t = limiteTodos_->text().trimmed();
    if (t.isEmpty()) {
        mostrarError(this, QStringLiteral("Ingrese un valor para aplicar a todos"));
        return;
    }
    const auto v = numeroEscrito(t);
    // "abc" and "-1" are rejected, while "0" and "12.5" are accepted.
    if (!v || *v < 0) {
        mostrarError(this, QStringLiteral("Ingrese un número válido (mayor o igual a 0)"));
        return;
    }
    // All 100 limits are overwritten, including any typed by hand.
    for (int n = 0; n < 100; ++n)
        limites_[n] = *v;
    _pintarLimites();
    mostrarExito(this, QStringLiteral("Límite aplicado a todos los números"));
}

QCoro::Task<> SeccionVendedor::_copiarLimitesDelPunto() {
    if (!puntoVenta_)
        co_return;
    QPointer<SeccionVendedor> self(this);
    const bool copiar = co_await _confirmarCopia(QStringLiteral("Copiar Límites"),
                                                 QStringLiteral("¿Desea copiar los límites del punto de venta? Esto sobrescribirá los valores actuales."),
                                                 QStringLiteral("copiarLimitesDialogo"));
    if (!self || !copiar || !puntoVenta_)
        co_return;
    try {
        const QList<NumerosLimite> lista = co_await DataSource::listarLimitesNumeros(*puntoVenta_);
        if (!self || !vivo())
            co_return;
        QMap<int, double> m;
        // Defaults are set first, and the point's entries then overwrite them. For example, if the
        // point lists only 7 at 200, then 07 becomes 200 and every other number 500.
        for (int n = 0; n < 100; ++n)
            m[n] = limitePorDefecto;
        for (const NumerosLimite &x : lista)
            m[static_cast<int>(x.numero)] = x.limite;
        limites_ = m;
        usarLimites_ = true;
        _pintarInterruptores();
        _pintarLimites();
        mostrarExito(this, QStringLiteral("Límites copiados del punto de venta"));
    } catch (const std::exception &e) {
        if (!self || !vivo())
            co_return;
        mostrarError(this, QStringLiteral("Error al copiar límites: ") + servidor::textoDe(e));
    }
}

QCoro::Task<> SeccionVendedor::_guardarLimitesUsuario() {
    if (!cargado_) {
        mostrarError(this, QStringLiteral("Usuario no cargado"));
        co_return;
    }
    QList<QPair<int, double>> entradas;
    // Exactly 100 pairs, 00 to 99, are always sent, with the default filling gaps; keys outside
    // that range are left out.
    for (int n = 0; n < 100; ++n)
        entradas.append({n, limites_.value(n, limitePorDefecto)});
    QPointer<SeccionVendedor> self(this);
    const qint64 usuario = *cargado_;
    try {
        const auto ok = co_await guardadoLimites_->enviar(&DataSource::guardarLimitesNumerosUsuario, usuario, entradas);
        if (!ok || !self || !vivo())
            co_return;
        if (*ok)
            mostrarExito(this, QStringLiteral("Límites personalizados guardados exitosamente"));
        else
            mostrarError(this, QStringLiteral("Error al guardar límites"));
    } catch (const std::exception &) {
        // The limits may be stored: what the server holds reloads through the
        // write, which holds until then.
        if (!self || !vivo())
            co_return;
        mostrarError(this, QStringLiteral("Error al guardar límites") + QLatin1Char(' ') + servidor::avisoDesenlaceIncierto());
    }
}
