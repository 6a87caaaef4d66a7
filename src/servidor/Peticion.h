#pragma once
// One request to the application server, described declaratively: the
// script, the request style, its keys, the reply decoding and the time limit.

#include "registros/Json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace servidor {

// The reply map: "success", "error"/"message"/"mensaje", "data" and the script's own keys.
using RespuestaServidor = Json;

using Pares = QList<QPair<QString, QString>>;

// A multipart/form-data body: text fields in order, then one file part whose
// bytes are read from the file on disk while the request goes out.
struct Multiparte {
    Pares campos;
    QByteArray nombreParte;   // the file part's name
    QString ruta;             // the file to send
    QByteArray nombreArchivo; // as the part's header carries it, already escaped
    QByteArray tipo = "application/octet-stream";
};

enum class Decodificacion {
    Utf8Estricto,     // UTF-8 whatever the reply declares; bad bytes fail
    CharsetDeclarado, // the reply's charset; application/json means UTF-8; else ISO-8859-1
    CharsetOLatin1,   // the reply's charset; ISO-8859-1 when it names none, application/json too
};

struct Peticion {
    QString script;  // file name under the project folder, "crear_boleto.php"
    QByteArray metodo = "GET";
    // The query: written as plain text (ConsultaConcatenada) or form-encoded
    // from the pairs (ConsultaCodificada).
    Pares consulta;
    bool consultaCodificada = false;
    std::optional<Json> json;        // PeticionJson body
    std::optional<Pares> formulario; // PeticionFormulario body
    std::optional<Multiparte> multiparte;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    Decodificacion decodificacion = Decodificacion::CharsetDeclarado;
    std::optional<std::chrono::milliseconds> limite;
    QString textoTiempoAgotado;      // the message when the limit passes, if the method has one
    QString base;                    // another base address (warehouse, indicators); empty: urlEndpoint

    // GET; ConsultaConcatenada when pairs are given.
    static Peticion get(const QString &script, Pares consulta = {});
    // GET with ConsultaCodificada.
    static Peticion getCodificada(const QString &script, Pares consulta);
    // PeticionJson: POST with a JSON object body.
    static Peticion postJson(const QString &script, Json cuerpo);
    // PeticionFormulario: POST form-encoded.
    static Peticion postFormulario(const QString &script, Pares campos);
    // A multipart/form-data POST (the transport chooses the boundary).
    static Peticion postMultiparte(const QString &script, Multiparte cuerpo);
    // A POST without a body (add .tipoJson() for the JSON content type).
    static Peticion postSinCuerpo(const QString &script);

    Peticion &&utf8() &&;
    Peticion &&conLimite(std::chrono::milliseconds l) &&;
    Peticion &&conCabecera(QByteArray nombre, QByteArray valor) &&;
    Peticion &&tipoJson() &&;  // the header "Content-Type: application/json" on a GET
    // An optional query key: appended after the others when it has a value,
    // left out entirely (no "&key=") when it has none.
    Peticion &&opcional(const QString &clave, const std::optional<QString> &valor) &&;
};

}  // namespace servidor
