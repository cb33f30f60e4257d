#include "SugerenciaGrupo.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <numeric>
#include <tuple>

namespace {

// A century: farther than any two movements of one register, and small
// enough that thirty of them still add up in 64 bits.
constexpr std::int64_t DistanciaLejana = std::int64_t(100) * 366 * 24 * 3600;
// Amounts whose sum over every candidate still fits in 64 bits.
constexpr std::int64_t LimiteImporte = std::numeric_limits<std::int64_t>::max() / 64;

// What decides between two groups that add up.
struct Clave {
    std::int64_t Distancia = 0;
    int Cantidad = 0;
    std::uint64_t Mascara = 0; // bit i: the i-th nearest candidate

    bool operator<(const Clave& o) const {
        return std::tie(Distancia, Cantidad, Mascara) <
               std::tie(o.Distancia, o.Cantidad, o.Mascara);
    }
};

// Sum, distance and size of every subset of one half of the candidates,
// indexed by its bit mask.
struct Mitad {
    std::vector<std::int64_t> Suma;
    std::vector<std::int64_t> Distancia;
    std::vector<int> Cantidad;

    Mitad(const std::vector<std::int64_t>& importes, const std::vector<std::int64_t>& distancias,
          int desde, int cuantos) {
        const std::size_t total = std::size_t(1) << cuantos;
        Suma.assign(total, 0);
        Distancia.assign(total, 0);
        Cantidad.assign(total, 0);
        for (std::size_t mascara = 1; mascara < total; ++mascara) {
            const int bit = std::countr_zero(mascara);
            const std::size_t resto = mascara & (mascara - 1);
            Suma[mascara] = Suma[resto] + importes[desde + bit];
            Distancia[mascara] = Distancia[resto] + distancias[desde + bit];
            Cantidad[mascara] = Cantidad[resto] + 1;
        }
    }
    std::size_t Tamano() const { return Suma.size(); }
};

bool ImporteManejable(Moneda importe) {
    const std::int64_t valor = importe.Diezmilesimos();
    return valor <= LimiteImporte && valor >= -LimiteImporte;
}

} // namespace

std::int64_t SugerenciaGrupo::DistanciaEntre(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid())
        return DistanciaLejana;
    const std::int64_t segundos = a.secsTo(b);
    return std::min(segundos < 0 ? -segundos : segundos, DistanciaLejana);
}

std::vector<int> SugerenciaGrupo::Candidatos(const Movimiento& marcado,
                                             const std::vector<Movimiento>& otros) {
    std::vector<std::pair<std::int64_t, int>> porCercania;
    const QString cuenta = marcado.Cuenta.trimmed();
    for (int i = 0; i < static_cast<int>(otros.size()); ++i) {
        const Movimiento& otro = otros[static_cast<std::size_t>(i)];
        if (otro.Cuenta.trimmed().compare(cuenta, Qt::CaseInsensitive) != 0 ||
            !ImporteManejable(otro.Importe))
            continue;
        porCercania.emplace_back(DistanciaEntre(marcado.Fecha, otro.Fecha), i);
    }
    std::stable_sort(porCercania.begin(), porCercania.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> indices;
    for (const auto& [distancia, indice] : porCercania) {
        if (static_cast<int>(indices.size()) == MaximoCandidatos)
            break;
        indices.push_back(indice);
    }
    return indices;
}

// Meet in the middle: the subsets of each half of the candidates, the second
// half sorted by sum; for each subset of the first half, the subsets of the
// second whose sums complete the amount form one window of that order, and
// a sliding minimum gives the best of them.
std::optional<SugerenciaGrupo::Grupo> SugerenciaGrupo::Buscar(const Movimiento& marcado,
                                                              const std::vector<Movimiento>& otros,
                                                              Moneda tolerancia) {
    if (!ImporteManejable(marcado.Importe))
        return std::nullopt;
    const std::vector<int> indices = Candidatos(marcado, otros);
    const int n = static_cast<int>(indices.size());
    if (n == 0)
        return std::nullopt;
    std::vector<std::int64_t> importes;
    std::vector<std::int64_t> distancias;
    for (const int i : indices) {
        importes.push_back(otros[static_cast<std::size_t>(i)].Importe.Diezmilesimos());
        distancias.push_back(
            DistanciaEntre(marcado.Fecha, otros[static_cast<std::size_t>(i)].Fecha));
    }
    const int bajos = n / 2;
    const Mitad a(importes, distancias, 0, bajos);
    const Mitad b(importes, distancias, bajos, n - bajos);

    const std::int64_t objetivo = marcado.Importe.Diezmilesimos();
    const std::int64_t margen =
        std::clamp<std::int64_t>(tolerancia.Diezmilesimos(), 0, LimiteImporte);

    std::vector<std::uint32_t> ordenB(b.Tamano());
    std::iota(ordenB.begin(), ordenB.end(), 0u);
    std::sort(ordenB.begin(), ordenB.end(), [&b](std::uint32_t x, std::uint32_t y) {
        return std::tie(b.Suma[x], x) < std::tie(b.Suma[y], y);
    });
    std::vector<std::uint32_t> ordenA(a.Tamano());
    std::iota(ordenA.begin(), ordenA.end(), 0u);
    std::sort(ordenA.begin(), ordenA.end(), [&a](std::uint32_t x, std::uint32_t y) {
        return std::tie(a.Suma[y], x) < std::tie(a.Suma[x], y);
    });

    const auto claveB = [&b](std::uint32_t m) { return Clave{b.Distancia[m], b.Cantidad[m], m}; };
    std::optional<Clave> mejor;
    const auto considerar = [&](std::uint32_t ma, std::uint32_t mb) {
        const Clave clave{a.Distancia[ma] + b.Distancia[mb], a.Cantidad[ma] + b.Cantidad[mb],
                          (std::uint64_t(mb) << bajos) | ma};
        if (!mejor || clave < *mejor)
            mejor = clave;
    };

    // Positions of ordenB in the window, their keys rising from the front.
    std::deque<std::size_t> ventana;
    std::size_t desde = 0;
    std::size_t hasta = 0;
    for (const std::uint32_t ma : ordenA) {
        // The first half's sums fall, so both ends of the window only rise.
        const std::int64_t menor = objetivo - margen - a.Suma[ma];
        const std::int64_t mayor = objetivo + margen - a.Suma[ma];
        for (; hasta < ordenB.size() && b.Suma[ordenB[hasta]] <= mayor; ++hasta) {
            const Clave nueva = claveB(ordenB[hasta]);
            while (!ventana.empty() && !(claveB(ordenB[ventana.back()]) < nueva))
                ventana.pop_back();
            ventana.push_back(hasta);
        }
        for (; desde < hasta && b.Suma[ordenB[desde]] < menor; ++desde) {
        }
        while (!ventana.empty() && ventana.front() < desde)
            ventana.pop_front();
        if (ma != 0) {
            if (!ventana.empty())
                considerar(ma, ordenB[ventana.front()]);
            continue;
        }
        // Nothing from the first half: the empty group is no suggestion.
        for (std::size_t p = desde; p < hasta; ++p)
            if (ordenB[p] != 0)
                considerar(0, ordenB[p]);
    }
    if (!mejor)
        return std::nullopt;
    Grupo grupo;
    grupo.Distancia = mejor->Distancia;
    for (int bit = 0; bit < n; ++bit)
        if (mejor->Mascara & (std::uint64_t(1) << bit)) {
            const int fila = indices[static_cast<std::size_t>(bit)];
            grupo.Filas.push_back(fila);
            grupo.Suma += otros[static_cast<std::size_t>(fila)].Importe;
        }
    return grupo;
}
