#pragma once
// Helpers of the street vendors' screen tests: the sample replies, requests
// counted by operation, and dialogs driven the way a user names their parts.

#include "shell/ApoyoPantallas.h"

#include "servidor/Nucleo.h"
#include "MensajesRetenidos.h"
#include "widgets/BarraMensajes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace apoyo {

class ConAfiliados : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        new MensajesRetenidos(barra());
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
    }
    // The requests to the script whose "accion" is the given one.
    std::vector<Json> cuerpos(const std::string &script, const std::string &accion) const {
        std::vector<Json> out;
        for (const auto &p : peticionesA(script)) {
            const Json j = Json::parse(p.cuerpo.empty() ? "{}" : p.cuerpo);
            if (j.value("accion", "") == accion)
                out.push_back(j);
        }
        return out;
    }
    size_t cuantas(const std::string &script, const std::string &accion) const { return cuerpos(script, accion).size(); }
    // The next reply of the script, whatever it is asked.
    void encolarJson(const std::string &script, const std::string &cuerpo, int estado = 200) {
        servidor->encolar("/quimora/" + script, prueba::Respuesta::json(cuerpo, estado));
    }
public:
    void escribir(QDialog *d, const QString &campo, const QString &texto) {
        auto *e = porNombre<QLineEdit>(d, campo);
        ASSERT_NE(e, nullptr) << campo.toStdString();
        e->selectAll();
        e->del();
        QTest::keyClicks(e, texto);
    }
    void pulsar(QWidget *d, const QString &boton) {
        auto *b = porNombre<QPushButton>(d, boton);
        ASSERT_NE(b, nullptr) << boton.toStdString();
        b->click();
    }
};

}  // namespace apoyo
