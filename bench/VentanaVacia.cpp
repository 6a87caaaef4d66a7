// The baseline of the start-up figure: a bare Qt Widgets window of the same
// size, shown and painted once.
#include "InformeArranque.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(1280, 800);
    informarAlPrimerPintado(&ventana);
    ventana.show();
    return app.exec();
}
