#pragma once
// Card movements at any scale for the benchmarks, the same for the same seed,
// shaped like a real register: sales spread over the period and written in
// the order they happened (each collection on its credit date), every coupon
// number distinct, several card accounts and stores, a few sales never paid
// and a few paid one cent off, so that the automatic pass leaves them open.

#include <QDate>
#include <QString>
#include <vector>

#include "CreditoPendiente.h"

// The shape of a generated register.
struct FormaRegistro {
    // Rows to write, sales and collections together (when positive); the
    // sales are as many as that takes.
    qint64 Movimientos = 0;
    // Sales to write, when `Movimientos` is not given.
    qint64 Ventas = 0;
    int Cuentas = 20;
    int Locales = 10;
    QDate Desde{2026, 1, 1};
    int Meses = 12;
    // Shares of the sales, in percent: never collected, and collected one cent off.
    int PorcentajeSinCobro = 3;
    int PorcentajeCentavo = 2;
};

class GeneradorMovimientos {
public:
    explicit GeneradorMovimientos(quint64 semilla) : semilla_(semilla) {}

    // Creates `ruta` (replacing it) with the schema, the masters, `ventas`
    // unreconciled sale coupons and, for `porcentajeCobrado` percent of them,
    // an unreconciled collection of the same account and card: for the
    // realistic share of them (2 % of the sales) one cent off, so that it does
    // not match, and otherwise of the same amount.
    void Base(const QString& ruta, int ventas, int porcentajeCobrado) const;

    // Creates `ruta` (replacing it) with the schema, the masters (with the
    // shape's accounts and stores) and the movements of `forma`. Returns the
    // rows written.
    qint64 Registro(const QString& ruta, const FormaRegistro& forma) const;

    // `cantidad` settled credits spread over the card accounts, their sales in
    // date order over a year, every coupon distinct.
    std::vector<CreditoPendiente> Creditos(int cantidad) const;

    // Writes the credits into settlement files in `carpeta`; returns the
    // path list the settlement window keeps.
    static QString ArchivosLiquidacion(const QString& carpeta,
                                       const std::vector<CreditoPendiente>& creditos);

    // The code of card account `indice` (0-based) of a generated register.
    static QString Cuenta(int indice);

private:
    quint64 semilla_;
};
