// The test's side of the program's accessibility, over a local socket: one
// JSON object a line each way, one answer for each order.
//   {"orden":"arbol"}                           -> {"nodos":[{"padre":-1,"rol":"Window","nombre":"…",
//                                                   "valor":"…","visible":true,"activo":true}, …]}
//   {"orden":"escribir","nombre":N,"texto":T}   -> {"hecho":true}  the first visible editable named N
//   {"orden":"pulsar","nombre":N}               -> {"hecho":true}  the first visible, enabled control named N
// Nodes come in depth-first order from the application's interface; "padre"
// is the index of the node's parent. Orders run on the program's own thread,
// between its events, as the platform's bridge answers its clients.
#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMetaEnum>

#include <functional>

namespace {

// Runs `visitar` on every node, parents first, until it answers true.
bool recorrer(QAccessibleInterface *nodo, int padre, int &cuenta,
              const std::function<bool(QAccessibleInterface *, int padre, int indice)> &visitar) {
    // A tree that refers back to itself must not make the walk endless.
    if (!nodo || !nodo->isValid() || cuenta >= 20000)
        return false;
    const int indice = cuenta++;
    if (visitar(nodo, padre, indice))
        return true;
    for (int i = 0, n = nodo->childCount(); i < n; ++i)
        if (recorrer(nodo->child(i), indice, cuenta, visitar))
            return true;
    return false;
}

bool recorrer(const std::function<bool(QAccessibleInterface *, int, int)> &visitar) {
    int cuenta = 0;
    return recorrer(QAccessible::queryAccessibleInterface(QCoreApplication::instance()), -1, cuenta, visitar);
}

QJsonObject arbol() {
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    QJsonArray nodos;
    recorrer([&](QAccessibleInterface *nodo, int padre, int) {
        const QAccessible::State estado = nodo->state();
        nodos.append(QJsonObject{
            {QStringLiteral("padre"), padre},
            {QStringLiteral("rol"), QString::fromLatin1(roles.valueToKey(nodo->role()))},
            {QStringLiteral("nombre"), nodo->text(QAccessible::Name)},
            {QStringLiteral("valor"), nodo->text(QAccessible::Value)},
            {QStringLiteral("visible"), !estado.invisible},
            {QStringLiteral("activo"), !estado.disabled},
        });
        return false;
    });
    return {{QStringLiteral("nodos"), nodos}};
}

bool escribir(const QString &nombre, const QString &texto) {
    return recorrer([&](QAccessibleInterface *nodo, int, int) {
        if (nodo->text(QAccessible::Name) != nombre || nodo->state().invisible || !nodo->editableTextInterface())
            return false;
        nodo->setText(QAccessible::Value, texto);
        return true;
    });
}

bool pulsar(const QString &nombre) {
    return recorrer([&](QAccessibleInterface *nodo, int, int) {
        const QAccessible::State estado = nodo->state();
        QAccessibleActionInterface *acciones = nodo->actionInterface();
        if (nodo->text(QAccessible::Name) != nombre || estado.invisible || estado.disabled || !acciones ||
            !acciones->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        acciones->doAction(QAccessibleActionInterface::pressAction());
        return true;
    });
}

QJsonObject responder(const QJsonObject &orden) {
    const QString que = orden.value(QStringLiteral("orden")).toString();
    const QString nombre = orden.value(QStringLiteral("nombre")).toString();
    if (que == QLatin1String("arbol"))
        return arbol();
    if (que == QLatin1String("escribir"))
        return {{QStringLiteral("hecho"), escribir(nombre, orden.value(QStringLiteral("texto")).toString())}};
    if (que == QLatin1String("pulsar"))
        return {{QStringLiteral("hecho"), pulsar(nombre)}};
    return {{QStringLiteral("error"), QStringLiteral("orden desconocida: ") + que}};
}

class Puente : public QAccessibleBridge {
public:
    Puente() {
        const QString ruta = qEnvironmentVariable("PUENTE_ACCESIBLE");
        if (ruta.isEmpty())
            return;
        // Owned by the application: it lives as long as there is a tree to read.
        auto *conexion = new QLocalSocket(QCoreApplication::instance());
        QObject::connect(conexion, &QLocalSocket::readyRead, conexion, [conexion] {
            while (conexion->canReadLine()) {
                const QJsonObject orden = QJsonDocument::fromJson(conexion->readLine()).object();
                conexion->write(QJsonDocument(responder(orden)).toJson(QJsonDocument::Compact) + '\n');
                conexion->flush();
            }
        });
        conexion->connectToServer(ruta);
    }
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *) override {}
};

}  // namespace

class PuenteAccesible : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "puente_accesible.json")
public:
    QAccessibleBridge *create(const QString &) override { return new Puente; }
};

#include "PuenteAccesible.moc"
