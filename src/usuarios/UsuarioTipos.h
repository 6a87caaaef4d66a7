#pragma once
// The vocabulary the two user forms share: the four user types, the eleven
// modules with the profile each type switches on, the payment scheme of a
// vendor of an independent point of sale and the checks of the form fields.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace usuarios {

// The four types in the order of the choice; the value is what is sent.
enum class TipoUsuario { vendedor, digitador, administrador, reportador };
const QList<TipoUsuario> &tiposUsuario();
QString valorTipo(TipoUsuario t);
QString etiquetaTipo(TipoUsuario t);
// The description under a type's label; the digitador's reads differently
// below 600 pixels, and the editing form describes the reportador its way.
QString descripcionTipo(TipoUsuario t, bool estrecha, bool edicion);

// A stored type as the editing form shows it: the four exact words give
// their type; "digitador" too. Any other text (an "admin", another case,
// an empty text) is kept as it is, so saving does not change it.
std::optional<TipoUsuario> tipoDeTexto(const QString &tipo);

struct ModuloAcceso {
    QString clave;
    QString nombre;
    QString descripcion;
    QString icono;
    bool habilitado = false;
};
// The eleven modules in their fixed order, every one off.
QList<ModuloAcceso> inicializarModulos();
// Every module set by the type's profile.
void aplicarPerfil(QList<ModuloAcceso> &modulos, TipoUsuario tipo);
// Module key -> "SI"/"NO".
QMap<QString, QString> mapaBanderas(const QList<ModuloAcceso> &modulos);

// The payment of a vendor of an independent point of sale, from the three
// fields read as numbers.
struct Pago {
    QString tipoPago;
    std::optional<double> porcentajeComision;
    std::optional<double> salarioFijo;
    double ahorroSemanal = 0;
};
Pago derivarPago(double comision, double salario, double ahorro);

// Field checks: the message under the field, or "" when it passes.
QString validarNombreUsuario(const QString &t);    // creation: required, 3 characters
QString validarClave(const QString &t);            // required, 6 characters
QString validarRequerido(const QString &t);
QString validarCorreo(const QString &t);
QString validarComision(const QString &t);         // 0 to 100
QString validarMontoNoNegativo(const QString &t);  // salary and savings

// A stored amount shown in the form: its decimal text when above 0 (or,
// with conCero, whenever present), else "0.00".
QString textoMontoGuardado(const std::optional<double> &v, bool conCero);

}  // namespace usuarios
