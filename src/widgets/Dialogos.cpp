#include "widgets/Dialogos.h"

#include <qcoro/qcorosignal.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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

ArmazonDialogo armarDialogo(QDialog *dialogo, const QString &titulo, const QPixmap &signo) {
    dialogo->setWindowTitle(titulo);
    dialogo->setMinimumWidth(380);
    auto *col = new QVBoxLayout(dialogo);
    col->setContentsMargins(24, 20, 24, 18);
    col->setSpacing(14);
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    if (!signo.isNull()) {
        auto *s = new QLabel(dialogo);
        s->setObjectName(QStringLiteral("signoDialogo"));
        s->setPixmap(signo);
        filaTitulo->addWidget(s);
    }
    auto *t = new QLabel(titulo, dialogo);
    t->setTextFormat(Qt::PlainText);
    t->setObjectName(QStringLiteral("tituloDialogo"));
    QFont f = t->font();
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setWeight(QFont::DemiBold);
    t->setFont(f);
    filaTitulo->addWidget(t, 1);
    col->addLayout(filaTitulo);
    auto *cuerpo = new QVBoxLayout;
    cuerpo->setSpacing(10);
    col->addLayout(cuerpo);
    col->addSpacing(4);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    botones->addStretch();
    col->addLayout(botones);
    return {cuerpo, botones};
}

QPushButton *botonDialogo(QWidget *padre, const QString &texto, const char *fondo, const QIcon &icono) {
    auto *b = new QPushButton(icono, texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(34);
    if (fondo)
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                        " padding: 6px 16px; font-weight: bold; }"
                                        "QPushButton:hover { background: %1; border: 2px solid rgba(0,0,0,0.18); }"
                                        "QPushButton:focus { border: 2px solid rgba(0,0,0,0.3); }")
                             .arg(QLatin1String(fondo)));
    else
        b->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #BDBDBD; border-radius: 6px;"
                                        " padding: 6px 16px; }"
                                        "QPushButton:hover { background: #F5F5F5; }"
                                        "QPushButton:focus { border: 1px solid #1976D2; }"));
    return b;
}

#include "Dialogos.moc"

QDialogButtonBox *botonesCancelarAceptar(QDialog *dialogo) {
    auto *botones = new QDialogButtonBox(dialogo);
    auto *cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setAccessibleName(QStringLiteral("Cancelar"));
    auto *aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setAccessibleName(QStringLiteral("Aceptar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botones;
}
