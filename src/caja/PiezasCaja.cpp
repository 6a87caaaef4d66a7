/*
 * Builds the small widgets of the cash box's cards and dialogs: white cards and tinted boxes that
 * hand back their column through an out-pointer, title rows, label-and-value rows, coloured action
 * buttons and labelled inputs. Each widget is created with a Qt parent (the given widget or a
 * frame made here), which owns it. A returned layout has no parent until the caller adds it
 * somewhere. Labels are set to plain text, so text with tags shows as written. filaMonto builds on
 * filaLeida, and campo adds its help line through nota.
 */
#include "caja/PiezasCaja.h"
#include "widgets/CampoEtiquetado.h"

#include "widgets/Accesibles.h"
#include "widgets/Iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace piezasCaja {

QFrame *tarjeta(QWidget *padre, QVBoxLayout **columna, int margen) {
    auto *t = new QFrame(padre);
    t->setObjectName(QStringLiteral("tarjetaCaja"));
    // The rule selects by object name, so the border and radius apply to the card itself and not
    // to QFrames placed inside it.
    t->setStyleSheet(QStringLiteral("#tarjetaCaja { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *col = new QVBoxLayout(t);
    col->setContentsMargins(margen, margen, margen, margen);
    col->setSpacing(10);
    // A null columna is allowed. The column is still created as the card's layout.
    if (columna)
        *columna = col;
    return t;
}

// The icon and text labels are parented to padre, but the row layout has none until the caller
// adds it to a layout.
QHBoxLayout *titulo(QWidget *padre, const QString &trazo, const QString &texto, const QColor &color, int lado) {
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    auto *icono = new QLabel(padre);
    icono->setPixmap(iconos::pixmapDeTrazo(trazo, lado, color));
    auto *t = new QLabel(texto, padre);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #212121;"));
    fila->addWidget(icono);
    fila->addWidget(t, 1);
    return fila;
}

std::pair<QLabel *, QLabel *> filaLeida(QVBoxLayout *columna, QWidget *padre, const QString &etiqueta) {
    auto *marco = new LecturaUnica(padre);
    auto *fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 0);
    // The row copies the column's spacing, so the gap between label and value matches the gap
    // between rows.
    fila->setSpacing(columna->spacing());
    auto *e = new QLabel(etiqueta, marco);
    e->setTextFormat(Qt::PlainText);
    auto *v = new QLabel(marco);
    v->setTextFormat(Qt::PlainText);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's stretch of 1 pushes the value to the right edge of the row.
    fila->addWidget(e, 1);
    fila->addWidget(v);
    columna->addWidget(marco);
    return {e, v};
}

// Builds on filaLeida and only styles the two labels. The label's font size follows puntos, and
// the amount's colour goes in by its #rrggbb name.
QLabel *filaMonto(QVBoxLayout *columna, QWidget *padre, const QString &etiqueta, const QColor &color, int puntos,
                  bool etiquetaNegrita) {
    const auto [e, v] = filaLeida(columna, padre, etiqueta);
    // For a label that is not bold, the second argument is empty, so the sheet carries only the
    // font size.
    e->setStyleSheet(QStringLiteral("font-size: %1pt; %2").arg(puntos).arg(etiquetaNegrita ? "font-weight: bold;" : ""));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setStyleSheet(QStringLiteral("font-size: %1pt; font-weight: bold; color: %2;").arg(puntos).arg(color.name()));
    return v;
}

QPushButton *botonAccion(QWidget *padre, const QString &texto, const QColor &color, const QString &trazo) {
    auto *b = new QPushButton(texto, padre);
    b->setAccessibleName(texto);
    // The drawing is always white at 20 px, whatever the button's colour.
    b->setIcon(QIcon(iconos::pixmapDeTrazo(trazo, 20, Qt::white)));
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    // The disabled rule sets a grey fill in place of the button's colour, so a disabled button
    // reads the same in any colour.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                    " padding: 8px 14px; font-weight: bold; font-size: 11pt; }"
                                    "QPushButton:focus { border: 2px solid rgba(0,0,0,0.35); }"
                                    "QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }")
                         .arg(color.name()));
    return b;
}

QWidget *campo(QWidget *padre, const QString &etiqueta, QWidget *entrada, bool prefijoMoneda, const QString &ayuda,
               const QString &trazo) {
    QVBoxLayout *col = nullptr;
    // campoEtiquetado hands back its inner column through `col`. The input, and the help line if
    // any, are added to that column.
    QWidget *w = campoEtiquetado(etiqueta, entrada, padre, {}, &col);
    if (prefijoMoneda || !trazo.isEmpty()) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(6);
        auto *p = new QLabel(w);
        // With both a currency prefix and a drawing, only the "L. " text shows and the drawing is
        // not used.
        if (prefijoMoneda)
            p->setText(QStringLiteral("L. "));
        else
            p->setPixmap(iconos::pixmapDeTrazo(trazo, 20, QColor(0x75, 0x75, 0x75)));
        p->setStyleSheet(QStringLiteral("color: #424242; font-weight: bold;"));
        fila->addWidget(p);
        // The input takes the row's stretch, so the prefix keeps its own width.
        fila->addWidget(entrada, 1);
        col->addLayout(fila);
    } else {
        col->addWidget(entrada);
    }
    if (!ayuda.isEmpty())
        col->addWidget(nota(w, ayuda));
    return w;
}

QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &estilo) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // An empty style leaves the label on its inherited style.
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

QLabel *nota(QWidget *padre, const QString &texto, const QColor &color) {
    auto *l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 9pt;").arg(color.name()));
    return l;
}

// Like tarjeta, but the fill and border are the given colour at alpha 0.1 and 0.3, and the box is
// styled under the object name given.
QFrame *cajaTenida(QWidget *padre, const QColor &color, QVBoxLayout **columna, const QString &nombre) {
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    QColor fondo = color;
    fondo.setAlphaF(0.1);
    QColor borde = color;
    borde.setAlphaF(0.3);
    // The colours are written as HexArgb names, #AARRGGBB, which keep the alpha; a plain name()
    // would drop it. The selector uses `nombre`, so boxes with different names can sit inside one
    // another without sharing a rule.
    f->setStyleSheet(QStringLiteral("#%3 { background: %1; border: 1px solid %2; border-radius: 8px; }")
                         .arg(fondo.name(QColor::HexArgb), borde.name(QColor::HexArgb), nombre));
    auto *col = new QVBoxLayout(f);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(6);
    if (columna)
        *columna = col;
    return f;
}

}  // namespace piezasCaja
