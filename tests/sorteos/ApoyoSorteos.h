#pragma once
// A window on the stand-in server with stand-in printers, and the alert
// dialogs of the draw screens found by their titles.

#include "../shell/ApoyoPantallas.h"
#include "../ventas/ReciboFalsos.h"

#include "Accesibilidad.h"

#include <QMessageBox>

namespace sorteos_prueba {

using namespace apoyo;

class PantallaSorteos : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        ServicioImpresionCruda::fijar(cruda);
        ServicioImpresionPdf::fijar(pdf);
    }
    void TearDown() override {
        ServicioImpresionCruda::fijar(nullptr);
        ServicioImpresionPdf::fijar(nullptr);
        ConNavegador::TearDown();
    }

    // The visible alert with this title, once it shows.
    QMessageBox *esperarAlerta(const QString &titulo, int ms = 5000) const {
        QMessageBox *encontrada = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QMessageBox *m : nav->findChildren<QMessageBox *>())
                    if (m->isVisible() && m->windowTitle() == titulo)
                        encontrada = m;
                return encontrada != nullptr;
            },
            ms);
        return encontrada;
    }
    // Titles of every visible alert.
    QStringList alertas() const {
        QStringList t;
        for (QMessageBox *m : nav->findChildren<QMessageBox *>())
            if (m->isVisible())
                t << m->windowTitle();
        return t;
    }
    void cerrarAlertas() {
        for (QMessageBox *m : nav->findChildren<QMessageBox *>())
            if (m->isVisible())
                m->done(QMessageBox::Ok);
        QCoreApplication::processEvents();
    }
    // A body as sent, read as JSON.
    Json cuerpo(const std::string &script, size_t i = 0) const { return json(peticionesA(script).at(i).cuerpo); }

    std::shared_ptr<falsos::ImpresoraCruda> cruda = std::make_shared<falsos::ImpresoraCruda>();
    std::shared_ptr<falsos::ImpresoraPdf> pdf = std::make_shared<falsos::ImpresoraPdf>();
};

}  // namespace sorteos_prueba
