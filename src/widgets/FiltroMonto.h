#pragma once
// The input filter of amount fields: the field keeps only what matches the
// pattern as the user types (the pattern is anchored at the start and must
// match the whole text), so letters, a second point or a third decimal never
// appear in it.

#include <QRegularExpression>
#include <QValidator>

class QLineEdit;

class FiltroMonto : public QValidator {
    Q_OBJECT
public:
    // Two decimals at most: "^\d*\.?\d{0,2}".
    static QString patronDosDecimales();

    explicit FiltroMonto(const QString &patron = patronDosDecimales(), QObject *padre = nullptr);
    State validate(QString &texto, int &pos) const override;

    // Installs a filter with the pattern on the field (owned by the field).
    static FiltroMonto *instalar(QLineEdit *campo, const QString &patron = patronDosDecimales());

private:
    QRegularExpression patron_;
};
