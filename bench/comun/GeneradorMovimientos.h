#pragma once
// Card movements at any scale for the benchmarks, the same for the same seed:
// a database with the demo's masters and open sale coupons, a share of them
// already collected by their issuer (same account, card and amount), and the
// issuers' settlement text files for credits not yet received.

#include <QString>
#include <vector>

#include "CreditoPendiente.h"

class GeneradorMovimientos {
public:
    explicit GeneradorMovimientos(quint64 semilla) : semilla_(semilla) {}

    // Creates `ruta` (replacing it) with the schema, the masters, `ventas`
    // unreconciled sale coupons and, for `porcentajeCobrado` percent of them,
    // an unreconciled collection that matches it.
    void Base(const QString& ruta, int ventas, int porcentajeCobrado) const;

    // `cantidad` settled credits spread over the card accounts.
    std::vector<CreditoPendiente> Creditos(int cantidad) const;

    // Writes the credits into settlement files in `carpeta`; returns the
    // path list the settlement window keeps.
    static QString ArchivosLiquidacion(const QString& carpeta,
                                       const std::vector<CreditoPendiente>& creditos);

private:
    quint64 semilla_;
};
