#pragma once
// The per-user preferences store: text, integer and boolean values by key.
// It keeps only the remembered user name and the receipt-printer settings;
// the server address lives elsewhere so that clearing preferences never
// loses it.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

class Preferencias {
public:
    Preferencias();
    ~Preferencias();

    QStringList claves() const;
    std::optional<QString> texto(const QString &clave) const;
    std::optional<int> entero(const QString &clave) const;
    std::optional<bool> booleano(const QString &clave) const;

    // Each write answers whether it reached the store.
    bool escribirTexto(const QString &clave, const QString &valor);
    bool escribirEntero(const QString &clave, int valor);
    bool escribirBooleano(const QString &clave, bool valor);
    bool quitar(const QString &clave);
    bool vaciar();

    // Where the store lives (tests point it at a temporary file).
    static QString archivo();
    static void fijarArchivo(const QString &ruta);

private:
    bool guardar();
    std::unique_ptr<QSettings> ajustes_;
};

// The preference keys of the program.
namespace clavesPreferencia {
inline const QString savedUsername = QStringLiteral("saved_username");
inline const QString backupUsername = QStringLiteral("backup_username");
inline const QString rememberMe = QStringLiteral("remember_me");
inline const QString impresoraBoletos = QStringLiteral("impresora_boletos");
inline const QString numeroCopiasTicket = QStringLiteral("numero_copias_ticket");
}  // namespace clavesPreferencia
