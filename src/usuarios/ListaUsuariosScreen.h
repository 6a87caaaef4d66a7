#pragma once
// "Gestión de Usuarios": every user with counts of all, active and inactive
// ones, a search and two filters over the loaded list, and from each card the
// editing form or the switch between active and inactive. The Master user
// (id 1) can be neither edited nor switched from here.

#include "registros/Registros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

class Escritura;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace usuarios {

struct Conteo {
    int total = 0;
    int activos = 0;    // activo 1
    int inactivos = 0;  // activo 0; any other value is neither
};
Conteo contar(const QList<Usuario> &lista);

// The loaded users that pass the search (name and e-mail case aside, phone
// as typed), the type ("todos" or the exact stored type) and the state
// ("todos", "activo", "inactivo"), in their order.
QList<Usuario> filtrarUsuarios(const QList<Usuario> &lista, const QString &busqueda, const QString &tipo,
                               const QString &estado);

}  // namespace usuarios

class ListaUsuariosScreen : public Pantalla {
    Q_OBJECT
public:
    explicit ListaUsuariosScreen(QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    const QList<Usuario> &usuariosMostrados() const { return mostrados_; }
    bool estrecha() const { return estrecha_; }

    QCoro::Task<> _cargarUsuarios();
    // Takes the user by value: a reload or a re-layout while the confirmation
    // shows deletes the card whose button holds the one it was started with.
    QCoro::Task<> _confirmarCambioEstado(Usuario u);
    void _navegarAEditarUsuario(const Usuario &u);
    void _navegarACrearUsuario();

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    Escritura *_escrituraEstado();
    Escritura *cambioEstado_ = nullptr;  // a user's switch between active and inactive
    void _aplicarFiltros();
    void _actualizarDisposicion(bool forzar = false);
    void _pintarConteo();
    void _pintarTarjetas();
    QWidget *_tarjeta(const Usuario &u);
    bool abierta() const { return !cerrada_; }

    QList<Usuario> cargados_;
    QList<Usuario> mostrados_;
    QString busqueda_;
    QString filtroTipo_ = QStringLiteral("todos");
    QString filtroEstado_ = QStringLiteral("todos");
    bool cargando_ = false;
    bool cerrada_ = false;
    bool estrecha_ = false;
    bool dispuesta_ = false;
    quint64 ultimaCarga_ = 0;

    QStackedWidget *cuerpo_ = nullptr;
    QGridLayout *conteo_ = nullptr;
    QLabel *numeros_[3] = {};
    QWidget *piezasConteo_[3] = {};
    QGridLayout *filtros_ = nullptr;
    QLineEdit *buscar_ = nullptr;
    QComboBox *tipo_ = nullptr;
    QComboBox *estado_ = nullptr;
    QWidget *piezasFiltro_[3] = {};
    QWidget *vacio_ = nullptr;
    QVBoxLayout *tarjetas_ = nullptr;
    QPushButton *crear_ = nullptr;
};
