#pragma once
// The daily records of a period with their closing photographs: a
// reporter's own records, which he opens to correct, or everybody's, of all
// locations or one, read only. A photograph opens full screen.

#include "indicadores/IndicadoresDataSource.h"
#include "registros/UserModel.h"
#include "shell/Pantalla.h"

#include <QDate>
#include <QGraphicsView>

#include <optional>

class MiniaturasHistorial;
class QComboBox;
class QGraphicsPixmapItem;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The photograph, fitted whole at first; the wheel zooms around the pointer
// and dragging pans.
class VisorImagen : public QGraphicsView {
    Q_OBJECT
public:
    explicit VisorImagen(QWidget *parent = nullptr);
    void mostrar(const QPixmap &imagen);
    void ajustar();  // the whole picture in view
    double escala() const;
    void zoom(double factor);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QGraphicsPixmapItem *item_ = nullptr;
    bool ajustada_ = true;  // still fitted: follows the window's size
};

class ImagenFullScreen : public Pantalla {
    Q_OBJECT
public:
    // `imagenCierre`: the stored path of the photograph on the server.
    explicit ImagenFullScreen(const QString &imagenCierre, QWidget *parent = nullptr);
    QString url() const { return url_; }
    VisorImagen *visor() const { return visor_; }
    QLabel *aviso() const { return aviso_; }

protected:
    void alMostrarPrimeraVez() override;

private:
    QCoro::Task<> cargar();
    QString imagenCierre_;
    QString url_;
    QStackedWidget *pila_;
    VisorImagen *visor_;
    QLabel *aviso_;
};

class HistorialRegistrosScreen : public Pantalla {
    Q_OBJECT
public:
    HistorialRegistrosScreen(const UserModel &user, bool esReportador, QWidget *parent = nullptr);

    bool esReportador() const { return esReportador_; }
    QDate fechaInicio() const { return fechaInicio_; }
    QDate fechaFin() const { return fechaFin_; }
    // The last day the pickers offer: 1 January 2030, or the default
    // period's last day when that is later.
    QDate ultimoDia() const;
    const QList<Ubicacion> &ubicaciones() const { return ubicaciones_; }
    const QList<RegistroConUsuario> &registros() const { return registros_; }
    // Loading, or still making the cards of a long list.
    bool cargando() const;
    bool escritorio() const { return escritorio_; }
    QString nombreUbicacionAsignada() const;

    QComboBox *filtroUbicacion() const { return filtro_; }
    QPushButton *botonRefrescar() const { return refrescar_; }
    QToolButton *botonDesde() const { return desde_; }
    QToolButton *botonHasta() const { return hasta_; }
    // The card widgets shown, in list order.
    QList<QWidget *> tarjetas() const { return tarjetas_; }

    void fijarPeriodo(const QDate &inicio, const QDate &fin);
    // Picks "Todas las ubicaciones" (none) or a location.
    void elegirUbicacion(std::optional<qint64> id);
    QCoro::Task<> _cargarRegistros();
    void _verImagen(const RegistroConUsuario &r);
    void _abrirEdicion(const RegistroConUsuario &r);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<> cargarUbicaciones();
    QCoro::Task<> seleccionarFecha(bool inicio);
    QWidget *tarjeta(const RegistroConUsuario &r, QWidget *padre);
    QWidget *tileImagen(const RegistroConUsuario &r, QWidget *padre);
    void redibujar();
    QWidget *agregarTarjeta();
    void alTurno();
    void pintarFiltros();
    void disponer();

    UserModel user_;
    bool esReportador_;
    QDate fechaInicio_;
    QDate fechaFin_;
    QDate finPorDefecto_;
    QList<Ubicacion> ubicaciones_;
    std::optional<qint64> ubicacionFiltro_;
    QList<RegistroConUsuario> registros_;
    bool cargando_ = false;
    bool escritorio_ = false;
    int cargaActual_ = 0;

    QWidget *filtros_;
    QGridLayout *rejillaFiltros_;
    QComboBox *filtro_ = nullptr;
    QLabel *ubicacionFija_ = nullptr;
    QWidget *campoUbicacion_;
    QToolButton *desde_;
    QToolButton *hasta_;
    QLabel *flecha_;
    QPushButton *refrescar_;
    QStackedWidget *pila_;
    QWidget *lista_;
    QVBoxLayout *columnaLista_;
    // The cards of the list shown, in a group of their own; the groups of
    // lists replaced, hidden, wait to be deleted a few cards at a time.
    QWidget *grupo_ = nullptr;
    QVBoxLayout *filas_ = nullptr;
    int siguiente_ = 0;  // the next record whose card is to be made
    QList<QWidget *> porSoltar_;
    QTimer *turno_;
    QList<QWidget *> tarjetas_;
    // The photographs of this opening of the screen, kept across lists.
    MiniaturasHistorial *miniaturas_;
};
