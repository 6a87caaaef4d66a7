#include "widgets/ConfirmacionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmacionDialog::ConfirmacionDialog(QString titulo, QString mensaje, QString textoConfirmar, QString textoCancelar,
                                       std::function<void()> alConfirmar, std::function<void()> alCancelar,
                                       QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(titulo);
    setFixedWidth(300);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(14);

    auto *etTitulo = new QLabel(titulo, this);
    etTitulo->setAlignment(Qt::AlignCenter);
    etTitulo->setWordWrap(true);
    QFont f = etTitulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setWeight(QFont::DemiBold);
    etTitulo->setFont(f);
    col->addWidget(etTitulo);

    auto *etMensaje = new QLabel(mensaje, this);
    etMensaje->setAlignment(Qt::AlignCenter);
    etMensaje->setWordWrap(true);
    col->addWidget(etMensaje);

    auto *fila = new QHBoxLayout;
    cancelar_ = new QPushButton(textoCancelar, this);
    cancelar_->setAccessibleName(textoCancelar);
    cancelar_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px 14px; }"));
    confirmar_ = new QPushButton(textoConfirmar, this);
    confirmar_->setAccessibleName(textoConfirmar);
    confirmar_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #D32F2F; color: white; border-radius: 6px; padding: 6px 14px; }"));
    fila->addStretch();
    fila->addWidget(cancelar_);
    fila->addStretch();
    fila->addWidget(confirmar_);
    fila->addStretch();
    col->addLayout(fila);

    connect(cancelar_, &QPushButton::clicked, this, [this, alCancelar] {
        if (alCancelar)
            alCancelar();
        respuesta_ = false;
        done(QDialog::Rejected);
    });
    connect(confirmar_, &QPushButton::clicked, this, [this, alConfirmar] {
        if (alConfirmar)
            alConfirmar();
        respuesta_ = true;
        done(QDialog::Accepted);
    });
}
