#pragma once
// Raw printing: the installed printers by name, and a byte array sent to
// one of them unchanged (the spooler's raw data type). Receipt printers are
// driven this way with ESC/POS bytes.

#include "platform/Intercambiable.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

class ServicioImpresionCruda : public Intercambiable<ServicioImpresionCruda> {
public:
    virtual ~ServicioImpresionCruda() = default;

    // The installed printers, in the order the system reports them. Raises
    // when the system cannot be asked.
    virtual QCoro::Task<QStringList> impresoras() = 0;

    // Sends `datos` to `impresora` as one raw job titled `trabajo`; answers
    // whether the job was accepted.
    virtual QCoro::Task<bool> enviar(QString impresora, QByteArray datos, QString trabajo) = 0;

    // The system's spooler; the slow calls run off the event loop.
    static std::shared_ptr<ServicioImpresionCruda> delSistema();
};
