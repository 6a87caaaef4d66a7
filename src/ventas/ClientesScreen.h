#pragma once
// The clients register of a point of sale: a form that creates or edits a
// client above the list of the point of sale's clients, with a status filter
// and a text search over the loaded list.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <optional>

class Progreso;
class Escritura;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QAbstractButton;
class QBoxLayout;

// Helpers that the register and the client picker share.
namespace clientes {

// Keeps, in order, the clients whose name, identity or phone (and e-mail when
// asked) hold the text as a plain substring, case aside. The text is taken as
// typed: no trimming, no accent folding. An empty text keeps every client.
QList<Cliente> filtrar(const QList<Cliente> &todos, const QString &texto, bool conCorreo);

// The first character of the name in upper case, "?" for an empty name.
QString inicial(const QString &nombre);

// A round badge with the name's initial on the given colour.
QLabel *crearAvatar(const QString &nombre, const QColor &color, int lado, QWidget *padre);

// A person outline, alone, with a plus sign (a new client) or crossed out (none found).
enum class Marca { Ninguna, Mas, Tachada };
QPixmap persona(int lado, const QColor &color, Marca marca = Marca::Ninguna);

// The search field of a client list: a magnifier, the hint (also its
// accessible name) and a button that empties it.
QLineEdit *crearBuscador(const QString &pista, int alto, QWidget *padre);

// The empty state of a client list: an icon above a text named "textoVacio".
QWidget *crearVacio(const QPixmap &icono, QLabel *&texto, QWidget *padre);

// Takes the widgets out of a layout and releases them, keeping its last
// `conservar` items. A card may still have its menu open when this runs.
void vaciar(QBoxLayout *filas, int conservar = 0);

// A small icon drawn from a text glyph ("☎", "✉", "✎"), tinted.
QIcon iconoGlifo(const QString &glifo, const QColor &color, bool negrita = false);

}  // namespace clientes

// The messages under the form's fields; empty where the field is valid.
struct ErroresCliente {
    QString nombre;
    QString telefono;
    QString correo;
    bool valido() const { return nombre.isEmpty() && telefono.isEmpty() && correo.isEmpty(); }
};
ErroresCliente validarCliente(const QString &nombre, const QString &telefono, const QString &correo);

class ClientesScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ClientesScreen(const UserModel &user, QWidget *parent = nullptr);

    bool cargando() const { return cargandoLista_ || guardando_; }
    const QList<Cliente> &clientesMostrados() const { return mostrados_; }
    const std::optional<Cliente> &clienteEditado() const { return editado_; }
    std::optional<int> filtroEstado() const { return filtroEstado_; }
    bool estrecha() const { return estrecha_; }

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Campo {
        QLineEdit *edicion = nullptr;
        QLabel *error = nullptr;
        QWidget *marco = nullptr;
    };

    QCoro::Task<> _cargarPuntosVenta();
    QCoro::Task<> _cargarClientes();
    void _filtrarClientes();
    void _editarCliente(const Cliente &c);
    QCoro::Task<> _eliminarCliente(qint64 id);
    QCoro::Task<> _guardarCliente();
    void _limpiarFormulario();
    void _elegirFiltro(std::optional<int> filtro);

    QWidget *_buildFormulario();
    QWidget *_buildListaClientes();
    QWidget *_buildClienteCard(const Cliente &c);
    Campo _crearCampo(const QString &etiqueta, const QString &nombreObjeto, const QIcon &icono, QWidget *padre);

    // Whether the screen is still open: a reply that lands after it closed is dropped.
    bool abierta() const { return !cerrada_; }
    void _actualizarDisposicion();
    void _actualizarFormulario();
    void _actualizarEstado();
    void _actualizarLista();
    void _actualizarChips();
    void _mostrarErrores(const ErroresCliente &errores);

    UserModel user_;

    bool activo_ = true;
    bool cargandoLista_ = false;
    bool guardando_ = false;
    bool cerrada_ = false;
    bool estrecha_ = false;
    quint64 ultimaCarga_ = 0;  // the newest list load; older replies are dropped
    QList<Cliente> todos_;
    QList<Cliente> mostrados_;
    std::optional<Cliente> editado_;
    std::optional<int> filtroEstado_;
    QList<PuntoVenta> puntosVenta_;
    std::optional<PuntoVenta> seleccionado_;

    QScrollArea *scroll_ = nullptr;
    QVBoxLayout *columna_ = nullptr;
    QLabel *tituloFormulario_ = nullptr;
    QLabel *iconoFormulario_ = nullptr;
    Campo nombre_, identidad_, telefono_, correo_;
    QGridLayout *rejillaCampos_ = nullptr;
    QComboBox *puntoVenta_ = nullptr;
    QLabel *iconoEstado_ = nullptr;
    QLabel *textoEstado_ = nullptr;
    QAbstractButton *interruptor_ = nullptr;
    QPushButton *cancelar_ = nullptr;
    QPushButton *guardar_ = nullptr;
    Progreso *progresoGuardar_ = nullptr;
    Escritura *guardado_ = nullptr;     // a client's create or update
    Escritura *eliminacion_ = nullptr;  // a client's deletion

    QLabel *contador_ = nullptr;
    QPushButton *chipTodos_ = nullptr;
    QPushButton *chipActivos_ = nullptr;
    QPushButton *chipInactivos_ = nullptr;
    QLineEdit *buscar_ = nullptr;
    Progreso *progresoLista_ = nullptr;
    QWidget *vacio_ = nullptr;
    QLabel *textoVacio_ = nullptr;
    QWidget *tarjetas_ = nullptr;
    QVBoxLayout *filasTarjetas_ = nullptr;
};
