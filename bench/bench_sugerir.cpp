// The workbench's "Sugerir" at its largest: 30 candidates.
//
// 1. No group adds up (every subset is looked at): the search against the
//    goal of one second, and against the plain search that tries the 2^30
//    subsets one by one (Gray order, one addition per subset), timed once
//    for reference (--sin-referencia leaves it out).
// 2. A group adds up, with a tolerance and many amounts and dates alike.
// 3. The same from a list of 2,000 rows: choosing the 30 nearest, then the
//    search.
//
//   bench_sugerir [--sin-referencia]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "SugerenciaGrupo.h"

namespace {

using Movimiento = SugerenciaGrupo::Movimiento;

const QDateTime Base(QDate(2026, 11, 15), QTime(12, 0));

// Amounts in whole even cents: a target of an odd number of cents is never
// reached, so every subset is looked at.
std::vector<Movimiento> Generar(int cantidad, quint32 semilla, int centavosDistintos) {
    QRandomGenerator azar(semilla);
    std::vector<Movimiento> movimientos;
    for (int i = 0; i < cantidad; ++i) {
        Movimiento m;
        m.Cuenta = QStringLiteral("TJ01");
        m.Fecha = Base.addSecs(60 * (azar.bounded(20 * 24 * 60) - 10 * 24 * 60));
        m.Importe = Moneda::DesdeDiezmilesimos(200 * (1 + azar.bounded(centavosDistintos)));
        movimientos.push_back(m);
    }
    return movimientos;
}

Movimiento Marcado(std::int64_t centavos) {
    return {QStringLiteral("TJ01"), Base, Moneda::DesdeDiezmilesimos(100 * centavos)};
}

double MedianaMs(const std::function<void()>& trabajo, int veces) {
    std::vector<double> tiempos;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        tiempos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

// Every subset in Gray order: one movement in or out per step.
int BusquedaCompleta(const Movimiento& marcado, const std::vector<Movimiento>& otros,
                     Moneda tolerancia) {
    const std::vector<int> indices = SugerenciaGrupo::Candidatos(marcado, otros);
    const int n = static_cast<int>(indices.size());
    std::vector<std::int64_t> importes;
    for (const int i : indices)
        importes.push_back(otros[static_cast<std::size_t>(i)].Importe.Diezmilesimos());
    const std::int64_t objetivo = marcado.Importe.Diezmilesimos();
    const std::int64_t margen = tolerancia.Diezmilesimos();
    std::int64_t suma = 0;
    std::uint64_t gris = 0;
    int halladas = 0;
    for (std::uint64_t paso = 1; paso < (std::uint64_t(1) << n); ++paso) {
        const int bit = std::countr_zero(paso);
        gris ^= std::uint64_t(1) << bit;
        suma += (gris >> bit & 1) ? importes[bit] : -importes[bit];
        const std::int64_t diferencia = suma - objetivo;
        halladas += diferencia <= margen && -diferencia <= margen;
    }
    return halladas;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    const bool conReferencia = !aplicacion.arguments().contains(QStringLiteral("--sin-referencia"));
    constexpr double MetaMs = 1000;

    const std::vector<Movimiento> treinta = Generar(30, 7, 5000);
    const Movimiento imposible = Marcado(123457);
    std::optional<SugerenciaGrupo::Grupo> resultado;
    const double sinGrupo =
        MedianaMs([&] { resultado = SugerenciaGrupo::Buscar(imposible, treinta, Moneda()); }, 15);
    std::printf("sugerir, 30 candidatos, ningún grupo: %.1f ms (%s); meta %.0f ms, "
                "proporción %.3f\n",
                sinGrupo, resultado ? "hallado: ERROR" : "ninguno", MetaMs, sinGrupo / MetaMs);
    if (conReferencia) {
        QElapsedTimer reloj;
        reloj.start();
        const int halladas = BusquedaCompleta(imposible, treinta, Moneda());
        const double completa = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        std::printf("  referencia: búsqueda de los 2^30 subconjuntos uno por uno: %.0f ms "
                    "(%d grupos); la búsqueda tarda %.4f de ella\n",
                    completa, halladas, sinGrupo / completa);
    }

    // Few distinct amounts: thousands of groups add up, the nearest must win.
    const std::vector<Movimiento> parecidos = Generar(30, 9, 40);
    const double conGrupo = MedianaMs(
        [&] {
            resultado =
                SugerenciaGrupo::Buscar(Marcado(501), parecidos, Moneda::DesdeDiezmilesimos(500));
        },
        15);
    std::printf("sugerir, 30 candidatos, con grupo (tolerancia 0.05): %.1f ms (%d movimientos); "
                "meta %.0f ms, proporción %.3f\n",
                conGrupo, resultado ? static_cast<int>(resultado->Filas.size()) : 0, MetaMs,
                conGrupo / MetaMs);

    const std::vector<Movimiento> lista = Generar(2000, 11, 5000);
    const double desdeLista =
        MedianaMs([&] { resultado = SugerenciaGrupo::Buscar(imposible, lista, Moneda()); }, 15);
    std::printf("sugerir desde una lista de 2000 filas (elige las 30 más cercanas): %.1f ms; "
                "meta %.0f ms, proporción %.3f\n",
                desdeLista, MetaMs, desdeLista / MetaMs);
    return 0;
}
