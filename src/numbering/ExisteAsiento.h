#pragma once
// Look-up of an accounting entry of the suite by its voucher reference.

#include <QString>

class Sesion;

// True when MV_ASIENTOS holds a line with that voucher reference (and that
// account, when one is given); `asiento` then reads "mm - nnnnnn" (operating
// month and entry number). Purchase orders ("OC") never have an entry.
bool ExisteAsiento(Sesion& sesion, const QString& tc, const QString& sucursal,
                   const QString& numero, const QString& letra, QString& asiento,
                   const QString& cuenta = {});
