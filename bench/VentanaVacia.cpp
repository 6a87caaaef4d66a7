// The baseline of the start-up figure: a bare Qt Widgets window of the same
// size, shown and painted once. With "--texto" it holds one label, the least a
// window that shows any text does: it sets up the system's fonts, which the
// bare window never needs.
#include "InformeArranque.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(1280, 800);
    if (app.arguments().contains(QStringLiteral("--texto")))
        (new QVBoxLayout(&ventana))->addWidget(new QLabel(QStringLiteral("Usuario")));
    informarAlPrimerPintado(&ventana);
    ventana.show();
    return app.exec();
}
