/*
 * Accepts the field's text only when the whole of it matches the pattern, so a keystroke that
 * breaks the match is refused; the cursor is left as it is.
 */
#include "widgets/FiltroMonto.h"

#include <QLineEdit>

QString FiltroMonto::patronDosDecimales() { return QStringLiteral("^\\d*\\.?\\d{0,2}"); }

FiltroMonto::FiltroMonto(const QString &patron, QObject *padre)
    : QValidator(padre), patron_(QRegularExpression::anchoredPattern(patron)) {}

QValidator::State FiltroMonto::validate(QString &texto, int &) const {
    return patron_.match(texto).hasMatch() ? Acceptable : Invalid;
}

FiltroMonto *FiltroMonto::instalar(QLineEdit *campo, const QString &patron) {
    auto *filtro = new FiltroMonto(patron, campo);
    campo->setValidator(filtro);
    return filtro;
}
