#pragma once
// The input filter of whole-number fields: the field keeps only the digits
// of what is typed or pasted, so "1a2" becomes "12".

#include <QValidator>

class QLineEdit;

class FiltroDigitos : public QValidator {
    Q_OBJECT
public:
    explicit FiltroDigitos(QObject *padre = nullptr);
    State validate(QString &texto, int &pos) const override;

    // Installs the filter on the field (owned by the field).
    static FiltroDigitos *instalar(QLineEdit *campo);
};
