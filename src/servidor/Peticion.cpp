/*
 * Builds Peticion values: static factories set the script, the method and the kind of body, and
 * rvalue-qualified modifiers change a temporary and hand it on so calls chain. The fields set here
 * are read by enviar and decodificar.
 */
#include "servidor/Peticion.h"

namespace servidor {

Peticion Peticion::get(const QString &script, Pares consulta) {
    Peticion p;
    p.script = script;
    p.consulta = std::move(consulta);
    return p;
}

// Same as get, except that the query is form-encoded when the address is built.
Peticion Peticion::getCodificada(const QString &script, Pares consulta) {
    Peticion p = get(script, std::move(consulta));
    p.consultaCodificada = true;
    return p;
}

Peticion Peticion::postJson(const QString &script, Json cuerpo) {
    Peticion p;
    p.script = script;
    p.metodo = "POST";
    p.json = std::move(cuerpo);
    return p;
}

Peticion Peticion::postFormulario(const QString &script, Pares campos) {
    Peticion p;
    p.script = script;
    p.metodo = "POST";
    p.formulario = std::move(campos);
    return p;
}

Peticion Peticion::postMultiparte(const QString &script, Multiparte cuerpo) {
    Peticion p;
    p.script = script;
    p.metodo = "POST";
    p.multiparte = std::move(cuerpo);
    return p;
}

// enviar still sends a POST, with an empty body and an empty Content-Type.
Peticion Peticion::postSinCuerpo(const QString &script) {
    Peticion p;
    p.script = script;
    p.metodo = "POST";
    return p;
}

// Callable only on a temporary: Peticion::get(...).utf8().conLimite(...) chains; a named request
// needs std::move first.
Peticion &&Peticion::utf8() && {
    decodificacion = Decodificacion::Utf8Estricto;
    return std::move(*this);
}

Peticion &&Peticion::conLimite(std::chrono::milliseconds l) && {
    limite = l;
    return std::move(*this);
}

Peticion &&Peticion::conCabecera(QByteArray nombre, QByteArray valor) && {
    // Appended, never replaced here; when enviar builds the list, the last header of a name wins.
    cabeceras.append({std::move(nombre), std::move(valor)});
    return std::move(*this);
}

Peticion &&Peticion::tipoJson() && {
    return std::move(*this).conCabecera("Content-Type", "application/json");
}

Peticion &&Peticion::opcional(const QString &clave, const std::optional<QString> &valor) && {
    // An absent value adds no pair at all, not an empty one.
    if (valor)
        consulta.append({clave, *valor});
    return std::move(*this);
}

}  // namespace servidor
