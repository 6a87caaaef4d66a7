/*
 * Builds the shared pieces of the program's small dialogs. `armarDialogo` installs a vertical
 * layout on the dialog: a title row, an empty body, a little space, and a button row. It returns
 * the body and the button row for the caller to fill. `botonDialogo` makes a styled push button
 * whose text is also its accessible name. `botonesCancelarAceptar` makes a standard button box
 * wired to the dialog's accept and reject.
 */
#include "widgets/Dialogos.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ArmazonDialogo armarDialogo(QDialog *dialogo, const QString &titulo, const QPixmap &signo) {
    dialogo->setWindowTitle(titulo);
    dialogo->setMinimumWidth(380);
    // Passing the dialog to the layout's constructor installs this column as the dialog's layout.
    auto *col = new QVBoxLayout(dialogo);
    col->setContentsMargins(24, 20, 24, 18);
    col->setSpacing(14);
    auto *filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    // A null pixmap leaves the title row without a sign label.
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
    // The weight of 1 lets the title take the width left after the sign.
    filaTitulo->addWidget(t, 1);
    col->addLayout(filaTitulo);
    auto *cuerpo = new QVBoxLayout;
    cuerpo->setSpacing(10);
    col->addLayout(cuerpo);
    col->addSpacing(4);
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    // The stretch goes in first, so every button the caller adds afterwards lines up at the right.
    botones->addStretch();
    col->addLayout(botones);
    return {cuerpo, botones};
}

QPushButton *botonDialogo(QWidget *padre, const QString &texto, const char *fondo, const QIcon &icono) {
    auto *b = new QPushButton(icono, texto, padre);
    b->setAccessibleName(texto);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(34);
    // With a colour, hover keeps the same fill and adds a dark translucent border. Without one,
    // the button is white with a grey outline and a blue focus border.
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

QDialogButtonBox *botonesCancelarAceptar(QDialog *dialogo) {
    auto *botones = new QDialogButtonBox(dialogo);
    // The roles drive the box's `accepted` and `rejected` signals. The box orders the two buttons
    // by the platform's convention, not by the order they are added in.
    auto *cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setAccessibleName(QStringLiteral("Cancelar"));
    auto *aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setAccessibleName(QStringLiteral("Aceptar"));
    // Routing through `reject` means a subclass's `reject` override also runs for "Cancelar".
    QObject::connect(botones, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botones;
}
