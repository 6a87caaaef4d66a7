#include "platform/ImpresionCruda.h"

#include "platform/EnHilo.h"
#include "platform/ImpresionNativa.h"
#include "servidor/Falla.h"

#include <stdexcept>

namespace {

class ImpresionDelSistema : public ServicioImpresionCruda {
public:
    QCoro::Task<QStringList> impresoras() override {
        std::vector<std::string> nombres;
        try {
            nombres = co_await enHilo([] { return impresion_nativa::listarImpresoras(); });
        } catch (const std::runtime_error &e) {
            throw servidor::Falla::plataforma(QString::fromUtf8(e.what()));
        }
        QStringList lista;
        for (const auto &n : nombres)
            lista.append(QString::fromStdString(n));
        co_return lista;
    }

    QCoro::Task<bool> enviar(QString impresora, QByteArray datos, QString trabajo) override {
        co_return co_await enHilo([n = impresora.toStdString(), t = trabajo.toStdString(), d = datos.toStdString()] {
            return impresion_nativa::enviarCrudo(n, t, d);
        });
    }
};

}  // namespace

std::shared_ptr<ServicioImpresionCruda> ServicioImpresionCruda::delSistema() {
    return std::make_shared<ImpresionDelSistema>();
}
