#pragma once
// Installation settings, apart from the user's preferences: the server base
// address and the update feed address.
//
// The server address comes from the command line (--server URL), else the
// environment (QUIMORA_SERVER_URL), else the settings file. The update feed
// has a setting of its own; without one it is the server address at start
// + "/quimora/updates/appcast.xml".

#include <QString>
#include <QList>
#include <QStringList>

#include <QMetaType>

enum class AppFlavor { quimora, indicadores };
Q_DECLARE_METATYPE(AppFlavor)

struct OpcionesInicio {
    QString servidor;           // empty: not given
    bool indicadores = false;   // start in the indicators flavour
};

OpcionesInicio leerOpcionesInicio(const QStringList &argumentos);

class Configuracion {
public:
    // Resolves and applies the server address; answers it.
    static QString resolverServidor(const OpcionesInicio &op);
    static QString direccionFeed();
    static QString archivo();
    // Where the settings file lives (tests point it at a temporary file).
    static void fijarArchivo(const QString &ruta);
    // The warehouse's own base address ("almacen/base"); without one, the
    // server address at start + "/quimora/almacen".
    static QString baseAlmacen();
    // The host of the messaging link's web send page.
    static QString hostMensajeria();
    // The vendors whose every draw load takes and records the commission
    // ("entregas/vendedores_comision_automatica", ids separated by commas;
    // 32 and 33 when unset). Read once, at start; tests may replace it.
    static QList<qint64> vendedoresComisionAutomatica();
    static void cargarVendedoresComisionAutomatica();
    static void fijarVendedoresComisionAutomatica(QList<qint64> ids);
    static constexpr int intervaloActualizacionSegundos = 3600;
};
