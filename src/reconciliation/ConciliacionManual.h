#pragma once
// The manual marking (F7): the operator ticks open sale coupons in the lookup
// list and they are marked reconciled by hand, without a counterpart.

#include <functional>

class Sesion;

class ConciliacionManual {
public:
    ConciliacionManual(Sesion& sesion, std::function<void()> recargar);

    void Ejecutar();

private:
    Sesion& sesion_;
    std::function<void()> recargar_;
};
