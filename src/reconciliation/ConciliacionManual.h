#pragma once
// The manual marking (F7): the operator ticks open sale coupons in the lookup
// list and they are marked reconciled by hand, without a counterpart.

#include <QStringList>
#include <QVariantList>
#include <functional>

class Sesion;

class ConciliacionManual {
public:
    ConciliacionManual(Sesion& sesion, std::function<void()> recargar);

    // Asks the lookup list for the coupons, then marks them.
    void Ejecutar();
    // Marks the coupons whose IDs are given (after the question); values that
    // are not whole numbers are ignored. Only coupons still open are marked:
    // those another station reconciled since they were listed are named to
    // the operator and left as they are.
    void Marcar(const QVariantList& elegidos);

private:
    // The open sale coupons among `ids`.
    QStringList Abiertos(const QStringList& ids);
    void AvisarFalla();

    Sesion& sesion_;
    std::function<void()> recargar_;
};
