#pragma once
// The manual marking (F7): the operator ticks open sale coupons in the lookup
// list and they are marked reconciled by hand, without a counterpart.

#include <QVariantList>
#include <functional>

class Sesion;

class ConciliacionManual {
public:
    ConciliacionManual(Sesion& sesion, std::function<void()> recargar);

    // Asks the lookup list for the coupons, then marks them.
    void Ejecutar();
    // Marks the coupons whose IDs are given (after the question); values that
    // are not whole numbers are ignored.
    void Marcar(const QVariantList& elegidos);

private:
    Sesion& sesion_;
    std::function<void()> recargar_;
};
