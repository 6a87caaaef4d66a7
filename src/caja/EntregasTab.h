#pragma once
// The "Entregas" tab of the cash box: for an independent vendor, the period
// header, the delivery form of one draw, the deliveries table and the weekly
// totals; for anyone else one line saying the tab is not theirs. The tab owns
// its widgets only: every figure lives in the screen, which rebuilds the tab
// through actualizar() whenever it changes.

#include <QWidget>

class CajaDelDiaScreen;
class QCheckBox;
class QComboBox;
class QFrame;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace caja {

class TablaEntregas;
class TotalesSemanales;

class EntregasTab : public QWidget {
    Q_OBJECT
public:
    EntregasTab(CajaDelDiaScreen *pantalla, QWidget *padre);

    // Shows the screen's current state.
    void actualizar();
    // Where the screen puts its selectors card while this tab is current.
    QVBoxLayout *ranuraSelectores() const { return ranuraSelectores_; }
    // The typed sales and prizes of a draw whose figures are not automatic.
    QLineEdit *ventaManual() const { return ventaManual_; }
    QLineEdit *premiosManual() const { return premiosManual_; }
    // The form's button that records the draw's delivery.
    QPushButton *botonRegistrar() const { return registrar_; }
    // The deliveries table of the period.
    TablaEntregas *tabla() const { return tabla_; }

private:
    QWidget *_buildHeaderSemana(QWidget *padre);
    QWidget *_buildFormularioEntrega(QWidget *padre);
    QWidget *_buildTablaEntregas(QWidget *padre);
    void _actualizarHeader();
    void _actualizarFormulario();
    void _elegirFechaSorteo();
    void _exportar();

    CajaDelDiaScreen *pantalla_;
    QStackedWidget *caras_ = nullptr;     // not independent / waiting / content
    QLabel *textoEntregas_ = nullptr;
    QWidget *columna_ = nullptr;
    QVBoxLayout *pila_ = nullptr;
    QVBoxLayout *ranuraSelectores_ = nullptr;

    // Header.
    QLabel *rango_ = nullptr;
    QLabel *vendedor_ = nullptr;
    QLabel *registrados_ = nullptr;
    QToolButton *exportar_ = nullptr;
    QToolButton *actualizar_ = nullptr;

    // Form.
    QStackedWidget *caraFormulario_ = nullptr;  // closed-box notice / form
    QBoxLayout *filaFechaSorteo_ = nullptr;
    QPushButton *fecha_ = nullptr;
    QLabel *fechaTexto_ = nullptr;
    QLabel *fechaFlecha_ = nullptr;
    QComboBox *sorteo_ = nullptr;
    QFrame *resumen_ = nullptr;
    QLabel *tituloResumen_ = nullptr;
    QLabel *vendido_ = nullptr;
    QLabel *premios_ = nullptr;
    QLabel *debe_ = nullptr;
    QBoxLayout *filaManualComision_ = nullptr;
    QFrame *manual_ = nullptr;
    QBoxLayout *camposManuales_ = nullptr;
    QLineEdit *ventaManual_ = nullptr;
    QLineEdit *premiosManual_ = nullptr;
    QFrame *comision_ = nullptr;
    QCheckBox *cobra_ = nullptr;
    QWidget *filaComision_ = nullptr;
    QLabel *montoComision_ = nullptr;
    QFrame *deuda_ = nullptr;
    QLabel *montoDeuda_ = nullptr;
    QPushButton *registrar_ = nullptr;
    QLabel *pista_ = nullptr;

    TablaEntregas *tabla_ = nullptr;
    TotalesSemanales *totales_ = nullptr;
};

}  // namespace caja
