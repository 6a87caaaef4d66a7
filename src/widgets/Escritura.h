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
//    reloads what the write changes, exactly as a success would;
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
    // Reloads what the write changes; run after an unknown outcome (the
    // screen already reloads after a success by its own rules).
    Escritura &recargar(std::function<void()> recarga);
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
    // unknown outcome, or a raised one, reloads (recargar).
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
    void terminar(bool incierto);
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
    std::function<void()> recarga_;
    QString clave_;
    QString claveEnviada_;
    bool propia_ = false;  // this object's write is running
    bool listos_ = true;
    bool aplicando_ = false;
    bool sujetos_ = false;  // the controls are held disabled now
};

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
            if constexpr (std::is_same_v<T, servidor::Json>)
                dudoso = servidor::desenlaceIncierto(*valor);
        }
    } catch (const std::exception &e) {
        error = std::current_exception();
        dudoso = servidor::desenlaceIncierto(e);
    } catch (...) {
        error = std::current_exception();
    }
    soltarClave(clave);
    if (!yo)
        co_return {};
    yo->terminar(dudoso);
    if (!yo)
        co_return {};
    if (error)
        std::rethrow_exception(error);
    if constexpr (sinValor)
        co_return true;
    else
        co_return std::move(valor);
}
