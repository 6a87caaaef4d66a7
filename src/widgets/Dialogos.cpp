#include "widgets/Dialogos.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

QCoro::Task<int> mostrarDialogo(QDialog *dialogo) {
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QDialog> guardia(dialogo);
    dialogo->setWindowModality(Qt::WindowModal);
    dialogo->open();
    const int resultado = co_await qCoro(dialogo, &QDialog::finished);
    if (guardia)
        guardia->deleteLater();
    co_return resultado;
}

QCoro::Task<QMessageBox::StandardButton> mostrarMensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
                                                       const QString &texto, QMessageBox::StandardButtons botones) {
    auto *caja = new QMessageBox(icono, titulo, texto, botones, padre);
    QPointer<QMessageBox> guardia(caja);
    caja->setWindowModality(Qt::WindowModal);
    caja->open();
    co_await qCoro(caja, &QDialog::finished);
    QMessageBox::StandardButton boton = QMessageBox::NoButton;
    if (guardia) {
        if (auto *b = guardia->clickedButton())
            boton = guardia->standardButton(b);
        guardia->deleteLater();
    }
    co_return boton;
}
