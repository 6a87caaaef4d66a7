#include "widgets/BarraMensajes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

BarraMensajes::BarraMensajes(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barraMensajes"));
    setAttribute(Qt::WA_StyledBackground);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 8, 10);
    etiqueta_ = new QLabel(this);
    etiqueta_->setWordWrap(true);
    etiqueta_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiqueta_->setObjectName(QStringLiteral("textoMensaje"));
    fila->addWidget(etiqueta_, 1);
    auto *cerrar = new QToolButton(this);
    cerrar->setText(QStringLiteral("✕"));
    cerrar->setAccessibleName(QStringLiteral("Cerrar mensaje"));
    cerrar->setAutoRaise(true);
    fila->addWidget(cerrar);
    connect(cerrar, &QToolButton::clicked, this, &BarraMensajes::ocultar);
    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    connect(temporizador_, &QTimer::timeout, this, &BarraMensajes::ocultar);
    hide();
}

void BarraMensajes::mostrar(const QString &texto, Tipo tipo, int ms) {
    tipo_ = tipo;
    const char *fondo = tipo == Error ? colores::rojo
        : tipo == Exito               ? colores::verde
        : tipo == Aviso               ? colores::naranja
                                      : colores::azul;
    setStyleSheet(QStringLiteral("#barraMensajes { background: %1; } #barraMensajes QLabel, "
                                 "#barraMensajes QToolButton { color: white; font-size: 11pt; }")
                      .arg(QLatin1String(fondo)));
    etiqueta_->setText(texto);
    setAccessibleName(texto);
    show();
    temporizador_->start(ms);
}

void BarraMensajes::ocultar() {
    temporizador_->stop();
    hide();
}

QString BarraMensajes::texto() const { return etiqueta_->text(); }

int BarraMensajes::duracion() const { return temporizador_->interval(); }
