#include "platform/EsperaDialogo.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Announces the end of a dialog once: when it finishes, or when it is
// destroyed while still open.
class FinDialogo : public QObject {
    Q_OBJECT
public:
    explicit FinDialogo(QDialog *d) {
        connect(d, &QDialog::finished, this, &FinDialogo::fin);
        // Destroyed with the screen under it: answer once that destruction
        // is over, so the awaiting code finds its screen gone.
        connect(d, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, [this] { emit fin(QDialog::Rejected); }); });
    }
signals:
    void fin(int resultado);
};

}  // namespace

QCoro::Task<int> mostrarDialogo(QDialog *dialogo) {
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QDialog> guardia(dialogo);
    dialogo->setWindowModality(Qt::WindowModal);
    dialogo->open();
    const int resultado = co_await esperarFinDialogo(dialogo);
    if (guardia)
        guardia->deleteLater();
    co_return resultado;
}

QCoro::Task<int> esperarFinDialogo(QDialog *dialogo) {
    auto aviso = std::make_unique<FinDialogo>(dialogo);
    const int resultado = co_await qCoro(aviso.get(), &FinDialogo::fin);
    co_return resultado;
}

QCoro::Task<QMessageBox::StandardButton> mostrarMensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
                                                       const QString &texto, QMessageBox::StandardButtons botones) {
    auto *caja = new QMessageBox(icono, titulo, texto, botones, padre);
    caja->setTextFormat(Qt::PlainText);
    QPointer<QMessageBox> guardia(caja);
    co_await mostrarDialogo(caja);
    QMessageBox::StandardButton boton = QMessageBox::NoButton;
    if (guardia) {
        if (auto *b = guardia->clickedButton())
            boton = guardia->standardButton(b);
    }
    co_return boton;
}

#include "EsperaDialogo.moc"
