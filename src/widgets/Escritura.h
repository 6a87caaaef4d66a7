#pragma once
// One write the user starts (a sale, a payment, a deposit, a save...). Every
// write goes through one of these, so that none can be sent twice or end
// untruthfully:
//  - from the user's confirmation until the reply, the controls that would
//    start it again are disabled (a button may show a busy text), whatever
//    the screen does to them meanwhile, and its dialog cannot be dismissed;
//  - a second start while it runs sends nothing, also from another screen
//    or dialog that carries the same key (the same write reopened);
//  - while the figures it depends on have not loaded, its controls are
//    disabled too;
//  - an outcome that is unknown (time-out, connection lost after sending)
//    reloads what the write changes, exactly as a success would, and holds
//    the write as while it ran until that reload has answered or failed:
//    the user sees whether it was stored before he can send it again;
//  - when the screen is gone by the time the reply arrives, nothing of it is
//    touched: the write still runs to its end, and its caller gets nothing.
//
//   auto r = co_await movimiento_.enviar(&DataSource::registrarMovimientoCaja, usuario, tipo, monto, concepto);
//   if (!r) co_return;           // already running, or the screen is gone
//   ... show what *r says ...
//
// The write is handed over as its request function and the arguments to
// call it with: a request goes out the moment its coroutine is called, so
// Escritura calls it only once it knows the write may start. A write of
// several requests is one coroutine function of its own. It is never a
// lambda: the compiler we build with destroys a lambda (or any braced
// aggregate) made inside an awaited expression twice.

#include "servidor/Desenlace.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QDialog;
class QWidget;

class Escritura : public QObject {
    Q_OBJECT
public:
    // Lives as long as `dueno` (the screen or dialog that ends the write).
    explicit Escritura(QObject *dueno);
    ~Escritura() override;

    // The controls that start this write (its button, Enter's field, the
    // buttons that open its dialog, the pickers whose selection it is sent
    // for). Disabled while it runs or while its figures are not loaded.
    Escritura &bloquear(std::initializer_list<QWidget *> controles);
    // The button shows `texto` while the write runs, its own text after.
    Escritura &textoOcupado(QAbstractButton *boton, const QString &texto);
    // While the write runs the dialog ignores Escape and its close box.
    // Its cancel button belongs among the blocked controls.
    Escritura &dialogo(QDialog *dialogo);
    // A reload of what a write changes, as recargaDe makes it.
    using Recarga = std::function<QCoro::Task<>()>;
    // Reloads what the write changes; run after an unknown outcome (the
    // screen already reloads after a success by its own rules). The write
    // stays held, its key too, until the reload's task ends. The task is
    // a request coroutine of the screen (never a coroutine lambda with
    // captures: this object may go before the task ends). A write takes the
    // reload set when it starts: an object whose writes reload different
    // things sets it before each.
    Escritura &recargar(Recarga recarga);
    // The write's failure message says itself to check before repeating
    // it: `frase` ends every failure message of the write, and the general
    // sentence of an unknown outcome is not added after it.
    Escritura &avisoPropio(const QString &frase);
    // The failure message `texto` of this write followed by its own
    // sentence, or, when it has none, after an unknown outcome, by the
    // general one.
    QString mensajeFalla(const QString &texto, bool incierto) const;
    // Writes with the same key are one write: while one runs, every other
    // with that key holds its controls and sends nothing. A key names the
    // action and the selection it writes to ("caja/deposito/12").
    Escritura &clave(const QString &clave);

    // The figures the write depends on have loaded. Until then (or after
    // their load failed) its controls are disabled. Ready by default.
    void setDatosListos(bool listos);
    bool datosListos() const { return listos_; }

    // This write, or another with its key, is running.
    bool enCurso() const;

    // Starts the write once, calling `funcion(args...)`, and answers its
    // result. Answers nothing, without calling it, when it is already
    // running; answers nothing when the owner is gone by the time it ends.
    // A failure it raises is raised again to a caller that is still there.
    // A write that answers nothing answers true when it ended and its owner
    // is still there. A reply map marked by the request core as a failure of
    // unknown outcome, or a raised one, reloads (recargar): the result is
    // answered at once, and the write stays running until the reload ends.
    template<typename F, typename... A>
    auto enviar(F funcion, A &&...args);

    // How many writes with this key run in the program now.
    static int enCursoConClave(const QString &clave);

signals:
    // The write started or ended (its controls changed with it).
    void enCursoCambiado(bool enCurso);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    template<typename T>
    static QCoro::Task<std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>>
    acabar(QCoro::Task<T> tarea, QPointer<Escritura> yo, QString clave);
    // Starts the hold; false when it is already running.
    bool comenzar();
    // Ends the hold of the write started with `clave`, whether or not this
    // object still exists.
    static void soltarClave(const QString &clave);
    // Ends the write: after an unknown outcome once its reload has ended.
    static void terminar(QPointer<Escritura> yo, const QString &clave, bool incierto);
    static QCoro::Task<> terminarTrasRecarga(QCoro::Task<> recarga, QPointer<Escritura> yo, QString clave);
    void soltar();
    void aplicar();
    bool retenido() const;

    struct Control {
        QPointer<QWidget> widget;
        bool deseado = true;  // the enabled state the screen last asked for
    };
    struct Ocupado {
        QPointer<QAbstractButton> boton;
        QString texto;
        QString propio;
    };
    QList<Control> controles_;
    QList<Ocupado> ocupados_;
    // Held as a plain object: events reach the filter while the dialog is
    // being destroyed, when it is no longer a QDialog.
    QPointer<QObject> dialogo_;
    Recarga recarga_;
    Recarga recargaEnviada_;  // the reload of the write running
    QString avisoPropio_;
    QString clave_;
    QString claveEnviada_;
    bool propia_ = false;  // this object's write is running
    bool listos_ = true;
    bool aplicando_ = false;
    bool sujetos_ = false;  // the controls are held disabled now
};

namespace escritura_detalle {

// Whether a write's result marks an unknown outcome: a reply map marked by
// the request core, or a result of a write's own type for which its file
// declares `bool desenlaceIncierto(const Tipo &)` beside the type.
template<typename T>
bool incierto(const T &valor) {
    if constexpr (std::is_same_v<T, servidor::Json>)
        return servidor::desenlaceIncierto(valor);
    else if constexpr (requires { desenlaceIncierto(valor); })
        return desenlaceIncierto(valor);
    else
        return false;
}

// Its arguments are copied into the coroutine: nothing of the caller needs
// to outlive it.
template<typename O, typename F, typename... A>
QCoro::Task<> recargarSiSigue(QPointer<O> objeto, F funcion, A... args) {
    if (objeto)
        co_await std::invoke(funcion, objeto.data(), args...);
}

}  // namespace escritura_detalle

// A reload for Escritura::recargar: the request coroutine `funcion` of
// `objeto` with `args`, or nothing once the object is gone.
//   movimiento_->recargar(recargaDe(this, &CajaDelDiaScreen::_cargarDatosCaja, true));
template<typename O, typename F, typename... A>
Escritura::Recarga recargaDe(O *objeto, F funcion, A... args) {
    return [objeto = QPointer<O>(objeto), funcion, args...] {
        return escritura_detalle::recargarSiSigue(objeto, funcion, args...);
    };
}

template<typename T>
using ResultadoEscritura = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

// Not a coroutine itself: the request function is called here, outside any
// coroutine frame.
template<typename F, typename... A>
auto Escritura::enviar(F funcion, A &&...args) {
    static_assert(std::is_pointer_v<F> || std::is_member_function_pointer_v<F>,
                  "a write is a request function and its arguments, never a lambda");
    using T = typename std::invoke_result_t<F, A...>::value_type;
    using Resultado = ResultadoEscritura<T>;
    if (!comenzar())
        return [](Resultado nada) -> QCoro::Task<Resultado> { co_return nada; }(Resultado{});
    QPointer<Escritura> yo(this);
    QString clave = claveEnviada_;
    QCoro::Task<T> tarea = std::invoke(funcion, std::forward<A>(args)...);
    return acabar<T>(std::move(tarea), std::move(yo), std::move(clave));
}

template<typename T>
QCoro::Task<ResultadoEscritura<T>> Escritura::acabar(QCoro::Task<T> tarea, QPointer<Escritura> yo, QString clave) {
    constexpr bool sinValor = std::is_void_v<T>;
    using Valor = std::conditional_t<sinValor, bool, T>;
    std::optional<Valor> valor;
    std::exception_ptr error;
    bool dudoso = false;
    try {
        if constexpr (sinValor) {
            co_await std::move(tarea);
            valor = true;
        } else {
            valor = co_await std::move(tarea);
            dudoso = escritura_detalle::incierto(*valor);
        }
    } catch (const std::exception &e) {
        error = std::current_exception();
        dudoso = servidor::desenlaceIncierto(e);
    } catch (...) {
        error = std::current_exception();
    }
    terminar(yo, clave, dudoso);
    if (!yo)
        co_return {};
    if (error)
        std::rethrow_exception(error);
    if constexpr (sinValor)
        co_return true;
    else
        co_return std::move(valor);
}
