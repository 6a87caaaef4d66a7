#pragma once
// The savings screens' tests: the sample replies and a clock fixed at
// 14/12/2026 10:00.

#include "afiliados/ApoyoAfiliados.h"
#include "platform/Reloj.h"

#include "ahorros/AhorroRegistros.h"

namespace apoyo {

inline const QDateTime hoyAhorros(QDate(2026, 12, 14), QTime(10, 0));

class ConAhorros : public ConAfiliados {
protected:
    void SetUp() override {
        ConAfiliados::SetUp();
        reloj::fijar([] { return hoyAhorros; });
    }
    void TearDown() override {
        reloj::fijar({});
        ConAfiliados::TearDown();
    }
};

}  // namespace apoyo
