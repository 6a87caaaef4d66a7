/*
 * Rewrites the text to its ASCII digits alone and always accepts it, so typing or pasting is never
 * refused; digits of other scripts pass isDigit but are dropped.
 */
#include "widgets/FiltroDigitos.h"

#include <QLineEdit>

FiltroDigitos::FiltroDigitos(QObject *padre) : QValidator(padre) {}

QValidator::State FiltroDigitos::validate(QString &texto, int &pos) const {
    QString limpio;
    int nuevaPos = 0;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i).isDigit() && texto.at(i).unicode() < 128) {
            limpio.append(texto.at(i));
            // Counts the kept digits before the cursor: "1a|2" (pos 2) becomes "1|2" (pos 1).
            if (i < pos)
                ++nuevaPos;
        }
    }
    texto = limpio;
    pos = nuevaPos;
    return Acceptable;
}

FiltroDigitos *FiltroDigitos::instalar(QLineEdit *campo) {
    auto *f = new FiltroDigitos(campo);
    campo->setValidator(f);
    return f;
}
