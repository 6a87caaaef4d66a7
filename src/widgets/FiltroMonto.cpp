#include "widgets/FiltroMonto.h"

#include <QLineEdit>

QString FiltroMonto::patronDosDecimales() { return QStringLiteral("^\\d*\\.?\\d{0,2}"); }

FiltroMonto::FiltroMonto(const QString &patron, QObject *padre, Modo modo)
    : QValidator(padre), patron_(QRegularExpression::anchoredPattern(patron)), inicio_(patron), modo_(modo) {}

QValidator::State FiltroMonto::validate(QString &texto, int &pos) const {
    if (patron_.match(texto).hasMatch())
        return Acceptable;
    if (modo_ == Modo::Rechazar)
        return Invalid;
    const QRegularExpressionMatch m =
        inicio_.match(texto, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    const qsizetype largo = m.hasMatch() ? m.capturedLength(0) : 0;
    texto.truncate(largo);
    pos = qMin(pos, int(largo));
    return Acceptable;
}

FiltroMonto *FiltroMonto::instalar(QLineEdit *campo, const QString &patron, Modo modo) {
    auto *filtro = new FiltroMonto(patron, campo, modo);
    campo->setValidator(filtro);
    return filtro;
}
