/*
 * Implements raw printing on top of the Qt-free spooler calls, running each blocking call through
 * enHilo and turning its result into Qt types.
 */
#include "platform/ImpresionCruda.h"

#include "platform/EnHilo.h"
#include "platform/Falla.h"
#include "platform/ImpresionNativa.h"

#include <stdexcept>

namespace {

class ImpresionDelSistema : public ServicioImpresionCruda {
public:
    QCoro::Task<QStringList> impresoras() override {
        std::vector<std::string> nombres;
        try {
            auto tarea = enHilo([] { return impresion_nativa::listarImpresoras(); });
            nombres = co_await std::move(tarea);
        } catch (const std::runtime_error &e) {
            // The spooler's message is kept as platform text, so the screen shows it without the
            // "Exception: " prefix.
            throw servidor::Falla::plataforma(QString::fromUtf8(e.what()));
        }
        QStringList lista;
        for (const auto &n : nombres)
            lista.append(QString::fromStdString(n));
        co_return lista;
    }

    QCoro::Task<bool> enviar(QString impresora, QByteArray datos, QString trabajo) override {
        // Built in its own statement: GCC 12 mishandles owning temporaries
        // inside a co_await expression.
        auto envio = [n = impresora.toStdString(), t = trabajo.toStdString(), d = datos.toStdString()] {
            return impresion_nativa::enviarCrudo(n, t, d);
        };
        // The moved lambda owns std::string copies of the name, title and bytes, which is the form
        // the Qt-free spooler call takes.
        auto tarea = enHilo(std::move(envio));
        co_return co_await std::move(tarea);
    }
};

}  // namespace

std::shared_ptr<ServicioImpresionCruda> ServicioImpresionCruda::delSistema() {
    // A new instance each call; Intercambiable::actual keeps the one in use.
    return std::make_shared<ImpresionDelSistema>();
}
